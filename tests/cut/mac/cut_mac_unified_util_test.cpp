// The DSP facade: the effective family, the utilities it has made, the observable
// ports, the forwarded queries and the legality check's order and posting mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "cut_debug_output.h"
#include "cut_mac_unified_util_sys.h"
#include "gen/gen_log.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "test_compilation.h"

namespace {

using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

TEST(CutMacUnifiedUtil, DevicesWithTheDspOfThePreviousFamilyUseFamily52) {
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_INVALID), DEV_FAMILY_KESTRAMO);
  // KES-K5 has device trait 39.
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_KES_K5),
            DEV_FAMILY_WYVREL);
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_KES_K3),
            DEV_FAMILY_KESTRAMO);
}

// Facades built with the DSP debug file on; the file's text after each.
class CutMacUnifiedUtilClasses : public testing::Test {
 protected:
  ~CutMacUnifiedUtilClasses() override { gen_set_current_revision("", ""); }
  // A compilation sets the project of its own, so the project is set at each call.
  std::string classes_made(DEV_FAMILY_ENUM family) {
    gen_set_current_revision(dir.path().string(), "top");
    CFG_TEST_VALUE const dump("dump_mac_unified_util", "on");
    CUT_MAC_UNIFIED_UTIL const facade(family);
    return read_file_text(dir.path() / "mac_basic_util.util_dump");
  }

  TEMP_DIR const dir;
};

// Each new basic utility empties the file, so it ends with the chain-out utility's, made last.
TEST_F(CutMacUnifiedUtilClasses, TheCompiledPartChoosesTheClasses) {
  EXPECT_EQ(classes_made(DEV_FAMILY_KESTRAMO), "Creating CUT_MAC_KE_BASIC_UTIL\nCreating CUT_MAC_KE_CHAINOUT_UTIL\n");
  TEST_COMPILATION compilation;
  compilation.facade().set_part(DEV_PART_KES_K5_F780_I6);
  EXPECT_EQ(classes_made(DEV_FAMILY_KESTRAMO), "Creating CUT_MAC_WY_BASIC_UTIL\nCreating CUT_MAC_WY_CHAINOUT_UTIL\n");
  compilation.facade().set_part(DEV_PART_GENERIC);
  EXPECT_EQ(classes_made(DEV_FAMILY_KESTRAMO), "Creating CUT_MAC_KE_BASIC_UTIL\nCreating CUT_MAC_KE_CHAINOUT_UTIL\n");
}

TEST_F(CutMacUnifiedUtilClasses, FamiliesWithoutUtilities) {
  for (int family : {0, 7, 8}) {
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UNIFIED_UTIL(static_cast<DEV_FAMILY_ENUM>(family))),
              "Family Not supported")
        << family;
  }
}

TEST(CutMacUnifiedUtil, TheCurrentDevicesFamily) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{})),
            "dev_device != NULL");
  CURRENT_DEVICE const device{"DUS-D4-F484-C6"};
  CUT_MAC_UNIFIED_UTIL const facade(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{});
  EXPECT_EQ(facade.get_mac_clk_param_type(), CUT_MAC_CLK_PARAM_TYPE_CLOCK);
}

TEST(CutMacUnifiedUtil, ObservablePorts) {
  CUT_MAC_UNIFIED_UTIL const facade(DEV_FAMILY_WYVREL);
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    unsigned short stage;
    int observing;
  } const cases[] = {
      {DB_IPORT_BZ, 2, 4579},     {DB_IPORT_COEFSELB, 0, 4554}, {DB_IPORT_3207, 0, 4559},
      {DB_IPORT_AY, 1, 4563},     {DB_IPORT_SCANIN, 1, 4563},   {DB_IPORT_AX, 0, 140},
      {DB_IPORT_LOADCONST, 2, 4585}, {DB_IPORT_FY, 1, 4879},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(facade.get_observable_port_type(c.port, c.stage), c.observing) << c.port << " " << c.stage;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.get_observable_port_type(DB_IPORT_CHAININ, 0)), "Unhandled input port");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.get_observable_port_type(DB_IPORT_3207, 1)), "Unhandled input port");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.get_observable_port_type(DB_IPORT_AX, 3)), "Unhandled pipeline stage");
}

TEST(CutMacUnifiedUtil, QueriesReachTheFamilyUtilities) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* dsp = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  CUT_MAC_UNIFIED_UTIL wyvrel(DEV_FAMILY_WYVREL);
  EXPECT_EQ(wyvrel.get_clear_type(dsp), CDB_MAC_CLEAR_TYPE_NONE);
  wyvrel.set_clear_type(dsp, CDB_MAC_CLEAR_TYPE_SCLR);
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_KESTRAMO).get_clear_type(dsp), CDB_MAC_CLEAR_TYPE_SCLR);
  wyvrel.set_basic_mode(dsp, CDB_MAC_MODE_M27X27);
  EXPECT_EQ(wyvrel.get_basic_mode(dsp), CDB_MAC_MODE_M27X27);
  EXPECT_EQ(wyvrel.get_num_of_mult_elements(dsp), 1u);
  wyvrel.set_operand_sources(dsp, 0, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_PREADDER);
  EXPECT_TRUE(wyvrel.is_preadder_used(dsp));
  EXPECT_FALSE(wyvrel.is_coefficient_used(dsp));
  wyvrel.set_input_port_clock(dsp, DB_IPORT_AX, CDB_MAC_CLK_ENUM(1), 0);
  EXPECT_EQ(wyvrel.get_input_port_clock(dsp, DB_IPORT_AX), CDB_MAC_CLK_ENUM(1));
  EXPECT_TRUE(wyvrel.is_input_port_registered(dsp, DB_IPORT_AX));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(wyvrel.get_input_port_clock(dsp, DB_IPORT_AX, 32768)), "stage >= 0")
      << "a stage reaches the basic utility as a signed 16-bit value";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_DUSKAVEL).get_clear_type(dsp)),
            "The DSP on this family do not support this function");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(wyvrel.get_clear_type(static_cast<CDB_ATOM_NODE const*>(nullptr))),
            "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
}

// Family 54 blocks in m18x18_full taking x and y from the inputs.
class CutMacUnifiedUtilLegality : public testing::Test {
 protected:
  CDB_ATOM_NODE* block(CDB_MAC_MODE_ENUM mode) {
    CDB_ATOM_NODE* atom = net.block("m", mode);
    net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_INPUT);
    net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_INPUT);
    return atom;
  }

  CURRENT_DEVICE device{"DUS-D4-F484-C6"};
  basic_mac_fixture::BASIC_MAC_NETLIST net{CDB_ATOM_DUSKAVEL_MAC_ENUM};
  CUT_MAC_UNIFIED_UTIL facade{DEV_FAMILY_DUSKAVEL};
};

TEST_F(CutMacUnifiedUtilLegality, TheFirstFailingUtilityEndsTheCheck) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_MODE_0);
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_EQ(message_ids(output), IDS{11944}) << output;
}

TEST_F(CutMacUnifiedUtilLegality, DontPostModeReachesTheCommonUtilitysCheck) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_FULL);
  net.set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, 2u);
  NETLIST_BUILDER::in(atom, DB_IPORT_AY, 0)->set_vcc();
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); })), IDS{15336}) << "AY[1] floats";
  facade.set_dont_post_error_messages(true);
  CUT_DEBUG_OUTPUT const debug;
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_EQ(message_ids(output), IDS{});
  EXPECT_EQ(output.rfind("Debug (CUT): atom check failure: ", 0), 0u) << output;
}

}  // namespace
