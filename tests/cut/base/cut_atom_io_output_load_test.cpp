// A pin's output load and input transition time from the settings of its design.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_pad.h"
#include "hdb/big_time.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"

namespace {

constexpr DEV_IO_STANDARD_ENUM STANDARD = DEV_IO_STANDARD_LVCMOS18;
// This equals -INT_MAX, one above the smallest 32-bit int, so a comparison with INT_MIN would not
// match it.
constexpr int NO_TRANSITION_TIME = -2147483647;

// The current design: a pin "pin" of the standard whose output term is "pin_out", with
// settings made to them.
class PIN_DESIGN : public testing::Test {
 protected:
  PIN_DESIGN() {
    // The functions under test are given a pin and a flag but no namespace, so m_ns has to be the
    // current one before any setting is looked up.
    hdb_set_current_namespace(&m_ns);
    NETLIST_BUILDER::out(pin, DB_OPORT_PAD_DATAOUT)->set_instance_name(m_ns.get_name_table()->create_path("pin_out"));
    EXPECT_TRUE(cga_current_interface()->set_enum_data(pin, CGA_ENUM_IO_STANDARD, STANDARD));
  }
  // The destructor body runs before the members are destroyed, so the current namespace is cleared
  // while m_ns still exists and no dangling pointer is left for the next test.
  ~PIN_DESIGN() override { hdb_set_current_namespace(nullptr); }

  // Returns the option so that a caller can add a rise or fall argument to it. EXPECT_NE does not
  // end the test, so after a failed assignment the caller goes on with a null option.
  HDB_OPTION* assign(ACF_VARIABLE_TYPE_ENUM variable, std::string const& value, std::string const& target) {
    std::string error;
    HDB_OPTION* option = m_ns.get_assignments().add_assignment(variable, value, target, {}, &error);
    EXPECT_NE(option, nullptr) << error;
    return option;
  }
  // Files the load under a section named after an I/O standard, below the top section. The
  // assignment has no target; the section's name alone ties it to pins.
  void default_load(std::string const& section, std::string const& value) {
    m_ns.get_top_section()
        ->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, section)
        ->get_assignments()
        .add_assignment(ACF_VARIABLE_OUTPUT_PIN_LOAD, value);
  }

  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
  // Members are initialised in the order of declaration: the builder needs the netlist and the
  // name table, and the pin below needs the builder.
  NETLIST_BUILDER m_build{m_netlist.get(), m_ns.get_name_table()};
  CDB_ATOM_NODE* pin = m_build.named(m_netlist->create_node(CDB_ATOM_WYVREL_IO_PAD_ENUM), "pin");
};

TEST_F(PIN_DESIGN, TheOutputTermsLoadWhenThePinHasNone) {
  assign(ACF_VARIABLE_OUTPUT_PIN_LOAD, "7", "pin_out");
  EXPECT_EQ(CUT_ATOM_IO::get_io_output_load(pin, false), 7);
  // Zero is a real setting, not a missing one: the pin's 0 hides the 7 that its output term still
  // has.
  assign(ACF_VARIABLE_OUTPUT_PIN_LOAD, "0", "pin");
  EXPECT_EQ(CUT_ATOM_IO::get_io_output_load(pin, false), 0);
  assign(ACF_VARIABLE_OUTPUT_SECONDARY_LOAD, "-2", "pin");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_output_load(pin, true)),
            "Invalid value for OUTPUT_SECONDARY_LOAD option - needs to be a non-negative number");
}

TEST_F(PIN_DESIGN, TheStandardsDefaultLoadTheLastOneFound) {
  default_load(dstr_get_user_string(DEV_IO_STANDARD_LVCMOS12), "9");
  default_load(dstr_get_user_string(STANDARD), "4");
  default_load(dstr_get_user_string(STANDARD), "6");
  // The pin uses LVCMOS18, so the 9 for LVCMOS12 is passed over, and of the two values for its own
  // standard the later 6 replaces the 4.
  EXPECT_EQ(CUT_ATOM_IO::get_io_output_load(pin, false), 6);
  // The secondary load has no defaults: no section is looked at.
  default_load("FOO", "1");
  EXPECT_EQ(CUT_ATOM_IO::get_io_output_load(pin, true), -1);
  // The matching sections were added before FOO, yet the lookup still fails on it: the search does
  // not end at the first match, and an unknown section name is an error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_output_load(pin, false)),
            "Invalid I/O Standard FOO found in I/O assignment");
}

TEST_F(PIN_DESIGN, WithoutAnyLoadOrNamesToAskBy) {
  EXPECT_EQ(CUT_ATOM_IO::get_io_output_load(pin, false), -1);
  // Only the output term loses its name here. The pin keeps its own until the next step, so the
  // first error comes from the term and the second from the pin.
  pin->get_primary_oterm()->set_instance_name(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_output_load(pin, false)), "iname != 0");
  pin->set_instance_name(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_input_transition_time(pin, true)), "iname != 0");
}

TEST_F(PIN_DESIGN, TransitionTimesByQualifier) {
  int const two_ns = BIG_TIME("2 ns").convert_to_tsm_delay();
  int const three_ns = BIG_TIME("3 ns").convert_to_tsm_delay();
  EXPECT_EQ(CUT_ATOM_IO::get_io_input_transition_time(pin, true), NO_TRANSITION_TIME);
  // The flag of get_io_input_transition_time picks the edge: false sees an option marked FALL, and
  // true sees one marked RISE.
  HDB_OPTION* fall = assign(ACF_VARIABLE_INPUT_TRANSITION_TIME, "2 ns", "pin_out");
  m_ns.get_assignments().set_argument_value(fall, ACF_ARGUMENT_FALL, "ON");
  EXPECT_EQ(CUT_ATOM_IO::get_io_input_transition_time(pin, false), two_ns);
  EXPECT_EQ(CUT_ATOM_IO::get_io_input_transition_time(pin, true), NO_TRANSITION_TIME);
  // A plain assignment on the pin itself wins whatever the edge.
  HDB_OPTION* rise = assign(ACF_VARIABLE_INPUT_TRANSITION_TIME, "2 ns", "pin");
  m_ns.get_assignments().set_argument_value(rise, ACF_ARGUMENT_RISE, "ON");
  EXPECT_EQ(CUT_ATOM_IO::get_io_input_transition_time(pin, true), two_ns);
  // The fall time on "pin_out" is still assigned but no longer found: once the pin has an
  // assignment of its own, even for the other edge, the output term is not consulted.
  EXPECT_EQ(CUT_ATOM_IO::get_io_input_transition_time(pin, false), NO_TRANSITION_TIME);
  assign(ACF_VARIABLE_INPUT_TRANSITION_TIME, "3 ns", "pin");
  EXPECT_EQ(CUT_ATOM_IO::get_io_input_transition_time(pin, true), three_ns);
  EXPECT_EQ(CUT_ATOM_IO::get_io_input_transition_time(pin, false), three_ns);
}

TEST(CutAtomIoOutputLoad, ReportingDefaultLoadOfAStandard) {
  // This call has to come before CURRENT_DEVICE is made, because it checks the error raised when
  // there is no pad information.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_std_reporting_default_output_load(STANDARD)), "pad_info != 0");
  CURRENT_DEVICE const device;
  DEV_PAD_INFO const* pads = device.device().get_pad_info();
  DEV_IO_STANDARD_DESC const* desc = pads->get_default_desc_for_io_standard(STANDARD);
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_io_std_reporting_default_output_load(STANDARD)),
            "Can't determine default io load");
  // The lookup hands out a const description, so the cast lets the test write the load into the
  // device's own data, where the next call reads it.
  const_cast<DEV_IO_STANDARD_DESC*>(desc)->set_int_data(DEV_IO_STANDARD_DESC_INT_DEFAULT_OUTPUT_LOAD, 5);
  EXPECT_EQ(CUT_ATOM_IO::get_io_std_reporting_default_output_load(STANDARD), 5);
}

}  // namespace
