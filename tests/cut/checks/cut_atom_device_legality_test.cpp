// The visitor core's device-level checks: atoms of a resource the current device
// lacks, the silicon revision of transceiver atoms, and the die information query.
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_silicon_rev.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_legality_impl.h"
#include "cut_debug_output.h"
#include "cut_device_information_util_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

char const* const INCOMPATIBLE = "is not compatible with current device";

// Two logic cells mapped onto a transceiver channel.
class DeviceIp : public testing::Test {
 protected:
  DeviceIp() {
    for (CDB_ATOM_NODE* atom : {m_first, m_second}) atom->set_device_element({DEV_ELEMENT_HSSI_CHANNEL});
  }
  // The return value is the captured standard output, so the verdict comes back through the
  // pointer; one call lets a test look at both.
  std::string check(CDB_ATOM_NODE* atom, bool* legal) {
    return stdout_of([&] { *legal = m_impl.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER); });
  }

  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_first = m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "first");
  CDB_ATOM_NODE* m_second = m_n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "second");
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_WYVREL, boost::none};
};

TEST_F(DeviceIp, TheFirstAtomOfAMissingResourceIsReportedOnceAlsoWithErrorPostingOff) {
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  // Precondition of the test: were the channel element present on this part, there would be
  // nothing to report and the expectations below would prove nothing.
  ASSERT_EQ(device.device().get_basic_info()->get_element_by_enum(DEV_ELEMENT_HSSI_CHANNEL), nullptr);
  m_impl.m_dont_post_error_messages = true;
  // The stored verdict is set to true by hand, so that the expectations below can tell it apart
  // from the return value: the failing check answers false but leaves is_legal() as it is.
  m_impl.set_legal(true);
  bool legal = true;
  std::string const first = check(m_first, &legal);
  EXPECT_TRUE(has(first, "Error (19448): The atom < first > is not compatible with current device < WYV-A5-F484-C6 >. "
                         "Please either change the IP or select a compatible device."))
      << first;
  EXPECT_FALSE(legal);
  EXPECT_TRUE(m_impl.is_legal()) << "the verdict is left as it was";
  EXPECT_TRUE(m_impl.m_device_ip_reported);
  // The second atom is mapped onto the same missing element. The flag raised by the first report
  // is what keeps it quiet, so the report comes once per visitor core and not once per atom.
  EXPECT_EQ(check(m_second, &legal), "");
  EXPECT_TRUE(legal) << "the second atom gets its normal checks";
}

TEST_F(DeviceIp, NothingIsRejectedWithoutADeviceOrWithoutItsPowerSupplyInformation) {
  bool legal = false;
  // No current device exists yet. The variable starts as false, so the true expected next has to
  // come from the call.
  EXPECT_EQ(check(m_first, &legal), "");
  EXPECT_TRUE(legal);
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  DMGR_UTILITY::get_current_device()->get_power_supply_info()->set_uninitialized_for_test();
  // Just the incompatibility text is ruled out here, not output as such, because with a device
  // present the other checks may print something of their own.
  EXPECT_FALSE(has(check(m_first, &legal), INCOMPATIBLE));
  EXPECT_TRUE(legal);
  EXPECT_FALSE(m_impl.m_device_ip_reported);
}

TEST(DieInformation, TheCurrentDevicesDieOrNull) {
  // The null case has to come first, since a current device exists from the next statement to the
  // end of the test.
  EXPECT_EQ(CUT_DEVICE_INFORMATION_UTIL::get_valid_device_dygr_die_info(), nullptr);
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  EXPECT_EQ(CUT_DEVICE_INFORMATION_UTIL::get_valid_device_dygr_die_info(),
            DMGR_UTILITY::get_current_device()->get_die_info());
  EXPECT_NE(CUT_DEVICE_INFORMATION_UTIL::get_valid_device_dygr_die_info(), nullptr);
}

// A CDR PLL "cdr" on a device whose silicon revision is C.
class SiliconRevision : public testing::Test {
 protected:
  CDB_ATOM_NODE* transceiver(CDB_SILICON_REV_ENUM revision, CDB_ATOM_TYPE type = CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM) {
    CDB_ATOM_NODE* atom = m_n.atom(type, "cdr");
    cga_current_interface()->set_enum_data(atom, CGA_ENUM_SILICON_REV, revision);
    return atom;
  }
  std::string check(CDB_ATOM_NODE* atom) {
    return stdout_of([&] { m_legal = m_impl.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER); });
  }

  NETLIST_BUILDER m_n;
  CUT_ATOM_LEGALITY_VISITOR_CORE m_impl{DEV_FAMILY_DUSKAVEL, boost::none};
  // Starts as false, so a test that expects true after check() also proves that check_atom()
  // answered.
  bool m_legal = false;
};

// The part name is written into the text, so a test that compares with it must make
// DUS-M941-U484-I6 the current device.
char const* const MISMATCH =
    "Project target device \"DUS-M941-U484-I6\" does not match device specified in the generated IP core. "
    "Regenerate the IP core so the target device for the IP core and the project is the same.";

TEST_F(SiliconRevision, AMatchingRevisionPassesSilently) {
  CURRENT_DEVICE const device("DUS-M941-U484-I6");
  EXPECT_EQ(check(transceiver(CDB_SILICON_REV_DU_REV_C)), "");
  EXPECT_TRUE(m_legal);
}

TEST_F(SiliconRevision, AMismatchIsAnErrorWithItsDebugLine) {
  CURRENT_DEVICE const device("DUS-M941-U484-I6");
  // The debug line appears with debug output on; the numbered error is expected in the same
  // captured text.
  CUT_DEBUG_OUTPUT const debug;
  std::string const text = check(transceiver(CDB_SILICON_REV_DU_REV_A));
  EXPECT_TRUE(has(text, "Legality check: The silicion revision of atom doesn't match the current device!")) << text;
  EXPECT_TRUE(has(text, std::string("Error (16168): ") + MISMATCH)) << text;
  EXPECT_FALSE(m_legal);
}

TEST_F(SiliconRevision, TheSwitchesMakeAMismatchAnInternalErrorOrSkipTheCheck) {
  CURRENT_DEVICE const device("DUS-M941-U484-I6");
  CDB_ATOM_NODE* atom = transceiver(CDB_SILICON_REV_DU_REV_A);
  {
    // The inner block ends this setting before the skip switch is tried, so each switch is tested
    // without the other.
    CFG_TEST_VALUE const internal("d10_silicon_revision_legality_errmsg_on", "on");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(m_impl.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER)),
              "Legality Check: The silicion revision of atom doesn't match the current device, "
              "part=DUS-M941-U484-I6,atom_name=cdr");
  }
  CFG_TEST_VALUE const skip("skip_d10_silicon_revision_legality", "on");
  // It is the same revision A atom that raised the internal error above, so the silence and the
  // legal verdict come from the skip switch.
  EXPECT_EQ(check(atom), "");
  EXPECT_TRUE(m_legal);
}

// Such an atom names no revision the transceiver utility knows.
TEST_F(SiliconRevision, AnAtomWithoutARevisionIsNotCompared) {
  CURRENT_DEVICE const device("DUS-M941-U484-I6");
  // The atom is made directly and not through transceiver(), which would give it a revision.
  EXPECT_EQ(check(m_n.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx")), "");
  EXPECT_TRUE(m_legal);
}

TEST_F(SiliconRevision, OtherAtomTypesAreNotExamined) {
  CURRENT_DEVICE const device("DUS-M941-U484-I6");
  CDB_ATOM_NODE* select = m_n.top()->create_node(CDB_ATOM_DUSKAVEL_CMU_FPLL_REFCLK_SELECT_ENUM);
  EXPECT_EQ(check(select), "") << "not even its instance name is asked for";
  EXPECT_TRUE(m_legal);
}

// The compilation facade's instance always exists; without a facade the part stays
// unknown and the check does nothing.
TEST_F(SiliconRevision, WithoutADeviceOrACompilationNothingHappens) {
  // Revision A is the one that fails on the revision C device in the tests above; here it passes
  // because there is no device to compare it with.
  EXPECT_EQ(check(transceiver(CDB_SILICON_REV_DU_REV_A)), "");
  EXPECT_TRUE(m_legal);
}

}  // namespace
