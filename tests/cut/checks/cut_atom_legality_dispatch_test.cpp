// The second-level dispatch of the visitor core reaches each family visitor: unnamed
// atoms without a current device stop in the visitor (or the facade it builds) of
// their type, and each DSP kind's skip switch stops only that kind.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_atom_legality_impl.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

struct CASE {
  CDB_ATOM_TYPE type;
  char const* error;     // the internal error of its visitor on an unnamed atom
  char const* skip;      // the switch that skips its check, if any
};

constexpr char const* NO_NAME = "instance_name!=0";
constexpr char const* MAC_NO_DEVICE = "dev_device != NULL";
constexpr char const* FACADE_NO_DEVICE = "dev_device != nullptr";

constexpr CASE CASES[] = {
    {CDB_ATOM_DUSKAVEL_MAC_ENUM, MAC_NO_DEVICE, "skip_mac_legality_checks"},
    {CDB_ATOM_WYVREL_MAC_ENUM, MAC_NO_DEVICE, "skip_mac_legality_checks"},
    {CDB_ATOM_KESTRAMO_MAC_ENUM, MAC_NO_DEVICE, "skip_mac_legality_checks"},
    {CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, FACADE_NO_DEVICE, "skip_fp_mac_legality_checks"},
    {CDB_ATOM_WYVREL_FP_MAC_ENUM, FACADE_NO_DEVICE, "skip_fp_mac_legality_checks"},
    {CDB_ATOM_KESTRAMO_FP_MAC_ENUM, FACADE_NO_DEVICE, "skip_fp_mac_legality_checks"},
    {CDB_ATOM_WYVREL_DSP_PRIME_ENUM, FACADE_NO_DEVICE, "skip_dsp_prime_legality_checks"},
    {CDB_ATOM_KESTRAMO_DSP_PRIME_ENUM, FACADE_NO_DEVICE, "skip_dsp_prime_legality_checks"},
    {CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, NO_NAME, "cut_dont_run_vv_lcell_check"},
    {CDB_ATOM_DUSKAVEL_UIB_WDRC_ENUM, NO_NAME, nullptr},
    {CDB_ATOM_DUSKAVEL_UIB_RDRC_ENUM, NO_NAME, nullptr},
    {CDB_ATOM_DUSKAVEL_PRBLOCK_ENUM, NO_NAME, "cut_skip_du_prblock_check"},
    {CDB_ATOM_DUSKAVEL_VSBLOCK_ENUM, NO_NAME, "cut_skip_du_vsblock_check"},
    {CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM, "has no instance name", "cut_dont_run_wy_lm_check"},
};

std::string internal_error_of(CDB_ATOM_NODE* atom) {
  CUT_ATOM_LEGALITY_VISITOR_CORE impl{DEV_FAMILY_DUSKAVEL, boost::none};
  std::string error;
  stdout_of([&] { error = INTERNAL_ERROR_TEXT(impl.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER)); });
  return error;
}

TEST(AtomLegalityDispatch, EachTypeReachesItsVisitor) {
  CDB_ATOM_NETLIST netlist;
  for (CASE const& c : CASES) {
    std::string const error = internal_error_of(netlist.create_node(c.type));
    EXPECT_NE(error.find(c.error), std::string::npos) << c.type << ": " << error;
  }
}

TEST(AtomLegalityDispatch, EachSkipSwitchStopsTheVisitorsOfItsKindOnly) {
  CDB_ATOM_NETLIST netlist;
  for (CASE const& skipped : CASES) {
    if (!skipped.skip) continue;
    CFG_TEST_VALUE const skip(skipped.skip, "on");
    for (CASE const& c : CASES) {
      std::string const error = internal_error_of(netlist.create_node(c.type));
      bool const stopped = c.skip && std::string(c.skip) == skipped.skip;
      EXPECT_EQ(error.empty(), stopped) << skipped.skip << " with type " << c.type << ": " << error;
    }
  }
}

}  // namespace
