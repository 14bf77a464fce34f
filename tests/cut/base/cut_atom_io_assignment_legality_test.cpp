/*
 * Runs the check of pin settings on a small compilation and compares the report tables and posted
 * messages it leaves behind. The fixture makes the compilation's namespace current and empties the
 * report; a test then adds pins and settings, calls check() and reads the outcome with rows(). The
 * report, the current namespace and the current device are global, so a test that checks more than
 * once clears the report in between. Changes made through default_desc() act on the current device
 * and give its standards the choices a test needs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acf/acf_variables.h"
#include "base_fixture.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_assignment_legality_sys.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "msg/msg_post.h"
#include "netlist_builder.h"
#include "rdb/rdb_table.h"
#include "stdout_capture.h"
#include "test_compilation.h"

namespace {

using ROWS = std::vector<std::vector<std::string>>;
// These names are the keys by which rows() finds the tables in the report.
char const* const WARNINGS = "I/O Assignment Warnings";
char const* const ERRORS = "I/O Assignment Errors";

// A compilation of the family's typical device whose pins are made with settings.
class LEGALITY : public testing::Test {
 protected:
  // The report is cleared on the way in as well as on the way out, so a test does not depend on
  // what ran before it.
  explicit LEGALITY(DEV_FAMILY_ENUM family = DEV_FAMILY_KESTRAMO) : m_compilation(family) {
    m_compilation.facade().set_family(family);
    hdb_set_current_namespace(ns());
    rdb_clear_report();
  }
  // The namespace belongs to m_compilation, which is destroyed after this body, so the global
  // pointer is reset first.
  ~LEGALITY() override {
    hdb_set_current_namespace(nullptr);
    rdb_clear_report();
  }

  HDB_NAMESPACE* ns() { return m_compilation.facade().get_design_namespace(); }
  // A pin of the netlist named by its output terminal, with its direction bit.
  CDB_ATOM_NODE* pin(std::string const& name, CDB_ATOM_BITS_ENUM direction) {
    // The atom kind is the same in every test, even where the family is changed. The output
    // terminal takes the pad's own name, so a setting aimed at that name can fit either of them.
    CDB_ATOM_NODE* pad = m_builder.atom(CDB_ATOM_KESTRAMO_IO_PAD_ENUM, name);
    pad->set_bit(direction);
    NETLIST_BUILDER::out(pad, DB_OPORT_PAD_DATAOUT)->set_instance_name(pad->get_instance_name());
    return pad;
  }
  // An empty target makes a setting for the whole design, as the default standard is used below. A
  // failed ASSERT leaves only this helper, and the calling test runs on.
  void set(ACF_VARIABLE_TYPE_ENUM variable, std::string const& value, std::string const& target = {}) {
    std::string error;
    ASSERT_NE(ns()->get_assignments().add_assignment(variable, value, target, {}, &error), nullptr) << error;
  }
  // The device's default descriptor of a standard, to give it data the device lacks.
  static DEV_IO_STANDARD_DESC* default_desc(DEV_IO_STANDARD_ENUM standard) {
    // The device gives out constant data, so the cast is what allows a test to write to it. The
    // pointer belongs to the device that is current now and must be fetched again after a change
    // of device.
    return const_cast<DEV_IO_STANDARD_DESC*>(
        DMGR_UTILITY::get_current_device()->get_pad_info()->get_default_desc_for_io_standard(standard));
  }
  // Warnings alone leave the result true; it is false when an error was found.
  bool check() { return CUT_ATOM_IO_ASSIGNMENT_LEGALITY::check_legality(&m_compilation.facade(), m_compilation.netlist()); }
  // The report table's rows below its heading; empty when it was not made.
  static ROWS rows(char const* table_name) {
    // The cast gives null both for a missing object and for one that is not a table, so either
    // case reads as no rows.
    auto const* table = dynamic_cast<RDB_TABLE_OBJECT const*>(rdb_get_report().find_object(table_name));
    if (!table) return {};
    ROWS texts = table->get_texts();
    EXPECT_EQ(texts.front(), (std::vector<std::string>{"Pin Name", "Reason"}));
    return ROWS(texts.begin() + 1, texts.end());
  }

  // Declared before the builder, which is initialised from its netlist and names.
  TEST_COMPILATION m_compilation;
  NETLIST_BUILDER m_builder{m_compilation.netlist(), m_compilation.names()};
};

// A default standard is enough for an input and an output pin on the unmodified device. With the
// switch off, even a load section that fails the check in a later test is passed over, and no
// utility object is left.
TEST_F(LEGALITY, CompletePinsBuildNoTableAndTheSwitchTurnsTheCheckOff) {
  pin("in", CDB_ATOM_BITS_INPUT);
  pin("out", CDB_ATOM_BITS_OUTPUT);
  set(ACF_VARIABLE_DEFAULT_IO_STANDARD, "1.8 V");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(check()); }), "");
  EXPECT_EQ(rdb_get_report().get_objects().size(), 0u);

  CFG_TEST_VALUE const off("enable_cut_atom_io_assignment_legality", "off");
  pin("bare", CDB_ATOM_BITS_INPUT);
  ns()->get_top_section()->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, "FOO");
  EXPECT_TRUE(check());
  EXPECT_EQ(rdb_get_report().get_objects().size(), 0u);
  EXPECT_EQ(CUT_ATOM_IO_ASSIGNMENT_LEGALITY::get_utility(), nullptr);
}

TEST_F(LEGALITY, MissingSettingsOfAnOutputPinWhoseStandardAllowsTerminationAndTwoSlewRates) {
  DEV_IO_STANDARD_DESC* desc = default_desc(DEV_IO_STANDARD_LVCMOS18);
  // The standard now offers a series termination and, on the next line, a choice of two slew
  // rates, so a pin that sets neither has two things missing.
  desc->set_bool_data(DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_34_OHM, true);
  desc->set_2d_int_data(DEV_IO_STANDARD_DESC_2D_INT_SLEW_RATES, {{0, 1}});
  pin("pin", CDB_ATOM_BITS_OUTPUT);
  set(ACF_VARIABLE_IO_STANDARD, "1.8 V", "pin");
  std::string const out = stdout_of([&] { EXPECT_TRUE(check()); });
  EXPECT_EQ(rows(WARNINGS), (ROWS{{"pin", "Missing termination setting and slew rate"}}));
  EXPECT_EQ(rows(ERRORS), ROWS{});
  EXPECT_NE(out.find("Some pins have incomplete I/O assignments"), std::string::npos) << out;

  // Without this, the table of the previous check would still be in the report when the next one
  // is read.
  rdb_clear_report();
  set(ACF_VARIABLE_CURRENT_STRENGTH, "8mA", "pin");
  stdout_of([&] { EXPECT_TRUE(check()); });
  // A current strength settles the termination question, so only the slew rate is still named.
  EXPECT_EQ(rows(WARNINGS), (ROWS{{"pin", "Missing slew rate"}}));

  rdb_clear_report();
  set(ACF_VARIABLE_SLEW_RATE, "1", "pin");
  EXPECT_TRUE(check());
  EXPECT_EQ(rdb_get_report().get_objects().size(), 0u);
}

TEST_F(LEGALITY, DefaultDescriptorsFollowTheCurrentDevice) {
  DEV_IO_STANDARD_DESC* desc = default_desc(DEV_IO_STANDARD_LVCMOS18);
  desc->set_bool_data(DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_34_OHM, true);
  pin("pin", CDB_ATOM_BITS_OUTPUT);
  set(ACF_VARIABLE_IO_STANDARD, "1.8 V", "pin");
  set(ACF_VARIABLE_SLEW_RATE, "1", "pin");
  stdout_of([&] { EXPECT_TRUE(check()); });
  EXPECT_EQ(rows(WARNINGS), (ROWS{{"pin", "Missing termination setting"}}));
  rdb_clear_report();
  // The altered descriptor belonged to the device replaced here. The second check has to read the
  // new device's data, so an answer remembered from the first would show up as a warning.
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_KES_K5_F780_I6));
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(check()); }), "") << "the new device's standard takes no termination";
  EXPECT_EQ(rdb_get_report().get_objects().size(), 0u);
}

TEST_F(LEGALITY, DriveStrengthIsNamedSoOutsideTheTerminationFamily) {
  m_compilation.facade().set_family(DEV_FAMILY_WYVREL);
  DEV_IO_STANDARD_DESC* desc = default_desc(DEV_IO_STANDARD_LVCMOS18);
  // The real value of 8 mA is what makes a choice necessary. Later the set holds only the minimum
  // and the maximum, and nothing is asked for.
  desc->set_current_set({DEV_CURRENT_STRENGTH_MINIMUM, DEV_CURRENT_STRENGTH_8MA});
  pin("pin", CDB_ATOM_BITS_OUTPUT);
  set(ACF_VARIABLE_IO_STANDARD, "1.8 V", "pin");
  stdout_of([&] { EXPECT_TRUE(check()); });
  EXPECT_EQ(rows(WARNINGS), (ROWS{{"pin", "Missing drive strength"}}));
  rdb_clear_report();
  desc->set_current_set({DEV_CURRENT_STRENGTH_MAXIMUM, DEV_CURRENT_STRENGTH_MINIMUM});
  EXPECT_TRUE(check()) << "the symbolic strengths alone ask for none";
  EXPECT_EQ(rdb_get_report().get_objects().size(), 0u);
}

// The input has no setting at all and gets a warning; the output has a slew rate but no standard,
// which is an error and makes the check fail.
TEST_F(LEGALITY, PinsWithoutAnyAssignmentAndWithoutAStandard) {
  pin("in", CDB_ATOM_BITS_INPUT);
  pin("out", CDB_ATOM_BITS_OUTPUT);
  set(ACF_VARIABLE_SLEW_RATE, "1", "out");
  std::string const posted = stdout_of([&] { EXPECT_FALSE(check()); });
  EXPECT_EQ(rows(WARNINGS),
            (ROWS{{"in", "Incomplete set of assignments. Missing I/O standard, drive strength and slew rate assignments"}}));
  EXPECT_EQ(rows(ERRORS), (ROWS{{"out", "Missing I/O standard"}}));
  EXPECT_NE(posted.find("Error (15715): One or more pins are missing I/O standard assignments\n"
                        "    Error (15716): Pin out is missing an I/O standard assignment"),
            std::string::npos)
      << posted;
}

// The same single setting that causes an error for an output pin leaves an input pin without any
// message or row.
TEST_F(LEGALITY, AnInputPinMissingOnlyItsStandardGetsNothing) {
  pin("in", CDB_ATOM_BITS_INPUT);
  set(ACF_VARIABLE_SLEW_RATE, "1", "in");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(check()); }), "");
  EXPECT_EQ(rdb_get_report().get_objects().size(), 0u);
}

TEST_F(LEGALITY, AnOutputLoadSectionNamedAfterNoStandardFailsTheCheck) {
  pin("in", CDB_ATOM_BITS_INPUT);
  set(ACF_VARIABLE_DEFAULT_IO_STANDARD, "1.8 V");
  // This name is a known standard and draws no message, as the exact comparison of the output
  // shows; only FOO is reported.
  ns()->get_top_section()->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, "1.8 V");
  ns()->get_top_section()->add_section(HDB_SECTION_TYPE_OUTPUT_PIN_LOAD, "FOO");
  std::string const posted = stdout_of([&] { EXPECT_FALSE(check()); });
  EXPECT_EQ(posted, "Error (21152): Unknown OUTPUT_PIN_LOAD section \"FOO\"\n");
  EXPECT_EQ(rdb_get_report().get_objects().size(), 0u);
}

TEST_F(LEGALITY, ReservedAndComplementPinsAreSkipped) {
  CDB_ATOM_NODE* reserved = pin("reserved", CDB_ATOM_BITS_OUTPUT);
  ASSERT_TRUE(cga_current_interface()->set_enum_data(reserved, CGA_ENUM_IO_RESERVED_TYPE, CDB_IO_RESERVED_TYPE_PROGRAMMING));
  // A pad counts as the complement half of a pair when it feeds the DB_NDATA input of a buffer.
  // Neither this pad nor the reserved one has settings, so both would be reported if they were not
  // skipped.
  CDB_ATOM_NODE* neg = pin("neg", CDB_ATOM_BITS_INPUT);
  CDB_ATOM_NODE* buffer = m_builder.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ibuf");
  NETLIST_BUILDER::connect(neg->get_output_term_by_type(DB_OPORT_PAD_DATAOUT), NETLIST_BUILDER::in(buffer, DB_NDATA));
  // The object is created directly to ask about single atoms, so the test must also destroy it at
  // its end.
  CUT_ATOM_IO_ASSIGNMENT_LEGALITY* checker = CUT_ATOM_IO_ASSIGNMENT_LEGALITY::create_utility(&m_compilation.facade());
  EXPECT_TRUE(checker->is_legal(reserved));
  EXPECT_TRUE(checker->is_legal(neg));
  EXPECT_EQ(rdb_get_report().get_objects().size(), 0u);
  // The buffer is no pin, and asking about it is an internal error and not a false answer.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(checker->is_legal(buffer)), "atom->is_pin()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(checker->post()), "Functionality not yet implemented");
  CUT_ATOM_IO_ASSIGNMENT_LEGALITY::destroy_utility();
}

// A family whose missing standards are warnings.
class WARNING_FAMILY : public LEGALITY {
 protected:
  // Only the family differs from the base fixture; the helpers and the clean-up are shared.
  WARNING_FAMILY() : LEGALITY(DEV_FAMILY_FREYAMO) {}
};

// The same pin and setting are an error in the family of the base fixture. Here the row moves to
// the warnings and the check still passes.
TEST_F(WARNING_FAMILY, AMissingStandardOfAnOutputPinIsAWarning) {
  pin("out", CDB_ATOM_BITS_OUTPUT);
  set(ACF_VARIABLE_SLEW_RATE, "1", "out");
  stdout_of([&] { EXPECT_TRUE(check()); });
  EXPECT_EQ(rows(WARNINGS), (ROWS{{"out", "Missing I/O standard"}}));
  EXPECT_EQ(rows(ERRORS), ROWS{});
}

TEST_F(WARNING_FAMILY, APinOfTheOlderLayoutIsChecked) {
  // The helper pin() creates another atom kind, so the direction and the terminal's name are set
  // by hand in the same way.
  CDB_ATOM_NODE* old = m_builder.atom(CDB_ATOM_FREYAMO_IO_ENUM, "old");
  old->set_bit(CDB_ATOM_BITS_INPUT);
  NETLIST_BUILDER::out(old, DB_OPORT_PAD_DATAOUT)->set_instance_name(old->get_instance_name());
  set(ACF_VARIABLE_DEFAULT_IO_STANDARD, "1.8 V");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(check()); }), "");
  EXPECT_EQ(rows(WARNINGS), ROWS{});
  EXPECT_EQ(rows(ERRORS), ROWS{});
}

}  // namespace
