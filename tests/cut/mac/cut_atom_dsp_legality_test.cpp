// The legality visitors of the DSP blocks: the facade's answer is the verdict, the
// skip switches keep the visitor core's, and the fixed-point test hooks run apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_atom_legality_impl.h"
#include "cut_debug_output.h"
#include "dsp_prime_fixture.h"
#include "gen/gen_log.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "tst/tst.h"

namespace {

using dsp_prime_fixture::DSP_PRIME_NETLIST;
using dsp_prime_fixture::error_ids;

bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// A Wyvrel tensor DSP block that its facade finds legal, checked by a Wyvrel front end
// (which runs the bus-width check).
class TensorDspVisitor : public testing::Test {
 protected:
  TensorDspVisitor() { DSP_PRIME_NETLIST::terms(m_atom, DB_DATA_IN, 64); }
  std::string check() {
    return stdout_of([&] { m_legal = m_impl.check_atom(m_atom, RBCGEN_FLOW_TYPE_MAPPER); });
  }

  CURRENT_DEVICE const m_device{"WYV-B7-F1152-I6"};
  DSP_PRIME_NETLIST m_net;
  CDB_ATOM_NODE* m_atom = m_net.wy_block("t", CDB_DSP_PRIME_DSP_MODE_SCALAR_FP32);
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_WYVREL, boost::none};
  bool m_legal = false;
};

TEST_F(TensorDspVisitor, TheFacadesAnswerOverwritesTheBusWidthVerdict) {
  ASSERT_TRUE(m_impl.is_bus_width_check_on());
  DSP_PRIME_NETLIST::terms(m_atom, DB_IPORT_MODE_SWITCH, 3);  // MODE_SWITCH is 2 bits wide
  std::string const text = check();
  EXPECT_EQ(error_ids(text), std::vector{15332}) << text;
  EXPECT_TRUE(m_legal);
}

TEST_F(TensorDspVisitor, AFailingBlockFailsUnlessItsSkipSwitchIsOn) {
  DSP_PRIME_NETLIST::disconnect(m_atom, DB_IPORT_3059);
  std::string const text = check();
  EXPECT_EQ(error_ids(text), std::vector{17858}) << text;
  EXPECT_FALSE(m_legal);
  CFG_TEST_VALUE const skip("skip_dsp_prime_legality_checks", "on");
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal) << "the visitor core's verdict";
}

TEST_F(TensorDspVisitor, ASkippedBlockKeepsTheVisitorCoresFailure) {
  DSP_PRIME_NETLIST::disconnect(m_atom, DB_IPORT_3059);
  DSP_PRIME_NETLIST::terms(m_atom, DB_IPORT_MODE_SWITCH, 3);
  CFG_TEST_VALUE const skip("skip_dsp_prime_legality_checks", "on");
  std::string const text = check();
  EXPECT_EQ(error_ids(text), std::vector{15332}) << text;
  EXPECT_FALSE(m_legal);
}

TEST(FloatingPointDspVisitor, ASkippedBlockKeepsTheVisitorCoresVerdict) {
  CURRENT_DEVICE const device{"DUS-D4-F484-C6"};
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* atom = n.atom(CDB_ATOM_DUSKAVEL_FP_MAC_ENUM, "fp");
  CUT_ATOM_LEGALITY_VISITOR_CORE impl{DEV_FAMILY_DUSKAVEL, boost::none};
  CFG_TEST_VALUE const skip("skip_fp_mac_legality_checks", "on");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(impl.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER)); }), "");
}

// A Duskavel fixed-point DSP block in a mode its basic utility refuses (error 11944),
// with the DSP debug file written to a project directory of its own.
class FixedPointDspVisitor : public testing::Test {
 protected:
  FixedPointDspVisitor() { gen_set_current_revision(m_dir.path().string(), "top"); }
  ~FixedPointDspVisitor() override {
    gen_set_current_revision("", "");
    tst_reset();
  }
  std::string check() {
    return stdout_of([&] { m_legal = m_impl.check_atom(m_atom, RBCGEN_FLOW_TYPE_MAPPER); });
  }
  bool dump_written() const { return std::filesystem::exists(m_dir.path() / "mac_basic_util.util_dump"); }

  TEMP_DIR const m_dir;
  CURRENT_DEVICE const m_device{"DUS-D4-F484-C6"};
  basic_mac_fixture::BASIC_MAC_NETLIST m_net{CDB_ATOM_DUSKAVEL_MAC_ENUM};
  CDB_ATOM_NODE* m_atom = m_net.block("m", CDB_MAC_MODE_MODE_0);
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_DUSKAVEL, boost::none};
  bool m_legal = false;
};

TEST_F(FixedPointDspVisitor, TheFacadeDecidesAndWithErrorPostingOffItsMessagesAreDebugLines) {
  EXPECT_EQ(error_ids(check()), std::vector{11944});
  EXPECT_FALSE(m_legal);
  m_impl.m_dont_post_error_messages = true;
  CUT_DEBUG_OUTPUT const debug;
  std::string const text = check();
  EXPECT_EQ(error_ids(text), std::vector<int>{}) << text;
  EXPECT_TRUE(has(text, "Debug (CUT): atom check failure: ")) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(FixedPointDspVisitor, ASkippedBlockKeepsTheCoresVerdictAndTheHooksStillRun) {
  CFG_TEST_VALUE const skip("skip_mac_legality_checks", "on");
  EXPECT_EQ(check(), "");
  EXPECT_TRUE(m_legal);
  EXPECT_FALSE(dump_written()) << "no hook is on";
  ASSERT_TRUE(tst_set_value("General Section", "MAC_UNIFIED_BASIC_UTIL_TEST", "On"));
  check();
  EXPECT_TRUE(dump_written()) << "the basic hook made the utilities with the debug flag on";
  EXPECT_TRUE(m_legal);
}

TEST_F(FixedPointDspVisitor, TheHooksRunOnlyForALegalBlock) {
  ASSERT_TRUE(tst_set_value("General Section", "MAC_UNIFIED_BASIC_UTIL_TEST", "ON"));
  ASSERT_TRUE(tst_set_value("General Section", "MAC_UNIFIED_PREADDER_UTIL_TEST", "on"));
  check();
  EXPECT_FALSE(m_legal);
  EXPECT_FALSE(dump_written());
}

}  // namespace
