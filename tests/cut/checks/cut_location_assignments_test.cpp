/*
 * Runs the validation of location, region and I/O standard assignments on a small chip and
 * compares the posted text word for word. Each test adds settings to the fixture's two atoms or to
 * names that no atom carries, then calls validate, which returns the verdict along with the
 * captured output. Since whole texts are compared, the order of the message groups and of the
 * nodes within them is tested too. Configuration switches decide between warnings and errors and
 * whether settings in sections count.
 */
#include <gtest/gtest.h>

#include <string>

#include "cfg_test_value.h"
#include "checks_fixture.h"
#include "cut_util_sys.h"
#include "hdb/hdb_section.h"

namespace {

using checks_fixture::CHIP;

struct RESULT {
  // Stays true when only warnings are posted, and turns false once bad locations are reported as
  // errors.
  bool ok;
  std::string out;  // what was posted
};

RESULT validate(CHIP& chip) {
  testing::internal::CaptureStdout();
  bool const ok = CUT_UTIL::validate_location_assignments(chip.entry());
  return {ok, testing::internal::GetCapturedStdout()};
}

// Atoms "a" (output term "a_o") and "b"; settings are added by each test.
class LocationAssignments : public testing::Test {
 protected:
  LocationAssignments() {
    chip.lcell("a")->create_output_term(DB_COMB_OUT)->set_instance_name(chip.name("a_o"));
    chip.lcell("b");
  }
  // Target comes before value here, the reverse of add_assignment, so that tests which don't care
  // about the value can leave it out.
  void set(ACF_VARIABLE_TYPE_ENUM variable, std::string const& target, std::string const& value = "X") {
    chip.settings().add_assignment(variable, value, target);
  }
  // Puts a setting into an instance section below the chip's top section instead of into
  // chip.settings(), which set() writes to.
  HDB_ASGN_CONTAINER& instance_section() {
    return chip.ns().get_chip()->get_top_section()->add_section(HDB_SECTION_TYPE_INSTANCE, "")->get_assignments();
  }

  CHIP chip;
};

TEST_F(LocationAssignments, AssignmentsReachingNodesPostNothing) {
  set(ACF_VARIABLE_LOCATION, "a");
  set(ACF_VARIABLE_LOCATION, "a_o");
  set(ACF_VARIABLE_IO_STANDARD, "b");
  RESULT const result = validate(chip);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.out, "");
}

TEST_F(LocationAssignments, MissingNodesAreOneWarningListingEachTargetOnceInOrder) {
  set(ACF_VARIABLE_LOCATION, "zz");
  set(ACF_VARIABLE_LOCATION, "a");
  set(ACF_VARIABLE_LOCATION, "gone");
  set(ACF_VARIABLE_LOCATION, "gone");
  set(ACF_VARIABLE_LOCATION, "|");
  set(ACF_VARIABLE_LOCATION, "B");  // byte-wise: before "gone"
  // Six settings give three lines: "a" reaches an atom, "|" is passed over without a message, and
  // the two for "gone" merge. The rest are sorted by byte value, so "B" (0x42) precedes "gone"
  // (0x67) and "zz" (0x7A).
  RESULT const result = validate(chip);
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.out,
            "Warning (15705): Ignored locations or region assignments to the following nodes\n"
            "    Warning (15706): Node \"B\" is assigned to location or region, but does not exist in design\n"
            "    Warning (15706): Node \"gone\" is assigned to location or region, but does not exist in design\n"
            "    Warning (15706): Node \"zz\" is assigned to location or region, but does not exist in design\n");
}

TEST_F(LocationAssignments, WithTheErrorSwitchLocationsAreErrorsAndIoStandardsStayWarnings) {
  CFG_TEST_VALUE const errors("cmp_error_on_bad_assignment", "on");
  set(ACF_VARIABLE_LOCATION, "gone");
  set(ACF_VARIABLE_IO_STANDARD, "z_io");
  set(ACF_VARIABLE_IO_STANDARD, "y_io");
  // The I/O standard group is posted before the location group, and it keeps the order in which
  // the settings were added: z_io stays ahead of y_io, where sorting would swap them.
  RESULT const result = validate(chip);
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.out,
            "Warning (15709): Ignored I/O standard assignments to the following nodes\n"
            "    Warning (15710): Ignored I/O standard assignment to node \"z_io\"\n"
            "    Warning (15710): Ignored I/O standard assignment to node \"y_io\"\n"
            "Error (15707): Ignored locations or region assignments to the following nodes\n"
            "    Error (15708): Node \"gone\" is assigned to location or region, but does not exist in design\n");
}

TEST_F(LocationAssignments, EmptyRegionsAreListedAfterMissingNodes) {
  set(ACF_VARIABLE_EMPTY_PLACE_REGION, "a");   // reaches a: empty region
  instance_section().add_assignment(ACF_VARIABLE_PLACE_REGION, "R", "a");   // reaches a
  instance_section().add_assignment(ACF_VARIABLE_PLACE_REGION, "R", "c");   // missing
  // Atom b has no other setting, so its line in the result comes from this empty region alone.
  instance_section().add_assignment(ACF_VARIABLE_EMPTY_PLACE_REGION, "R", "b");
  // The switch changes more than the severity: the message numbers differ, and the error text
  // reads "an empty location" where the warning reads "empty location".
  struct CASE {
    char const* error_switch;
    bool ok;
    std::string out;
  };
  CASE const cases[] = {
      {"off", true,
       "Warning (15705): Ignored locations or region assignments to the following nodes\n"
       "    Warning (15706): Node \"c\" is assigned to location or region, but does not exist in design\n"
       "    Warning (22931): Node \"a\" is assigned to empty location or region. Such assignments are ignored.\n"
       "    Warning (22931): Node \"b\" is assigned to empty location or region. Such assignments are ignored.\n"},
      {"on", false,
       "Error (15707): Ignored locations or region assignments to the following nodes\n"
       "    Error (15708): Node \"c\" is assigned to location or region, but does not exist in design\n"
       "    Error (22932): Node \"a\" is assigned to an empty location or region. Such assignments are ignored.\n"
       "    Error (22932): Node \"b\" is assigned to an empty location or region. Such assignments are ignored.\n"},
  };
  // Both rounds validate the same chip and expect the same nodes, so a validation must leave the
  // assignments as it found them. The switch value is set anew inside the loop.
  for (CASE const& c : cases) {
    CFG_TEST_VALUE const errors("cmp_error_on_bad_assignment", c.error_switch);
    RESULT const result = validate(chip);
    EXPECT_EQ(result.ok, c.ok) << c.error_switch;
    EXPECT_EQ(result.out, c.out) << c.error_switch;
  }
}

TEST_F(LocationAssignments, WithoutSectionChecksOnlyLocationsAreMissing) {
  CFG_TEST_VALUE const sections("assignment_check_section_options_for_individual_nodes_only", "off");
  set(ACF_VARIABLE_PLACE_REGION, "gone_region");
  set(ACF_VARIABLE_LOCATION, "gone");
  set(ACF_VARIABLE_IO_STANDARD, "gone_io");
  // No atom is called c. With section checks on, a setting like this one is reported as missing,
  // as in the empty-region test; here it must stay silent, and so must the place region on
  // gone_region.
  instance_section().add_assignment(ACF_VARIABLE_PLACE_REGION, "R", "c");
  RESULT const result = validate(chip);
  EXPECT_EQ(result.out,
            "Warning (15709): Ignored I/O standard assignments to the following nodes\n"
            "    Warning (15710): Ignored I/O standard assignment to node \"gone_io\"\n"
            "Warning (15705): Ignored locations or region assignments to the following nodes\n"
            "    Warning (15706): Node \"gone\" is assigned to location or region, but does not exist in design\n");
}

TEST_F(LocationAssignments, WirepeekPinsAreExemptFromLocationChecksOnly) {
  set(ACF_VARIABLE_PIN_RESERVATION, "wp", "As input tri-stated");
  set(ACF_VARIABLE_LOCATION, "wp");
  set(ACF_VARIABLE_IO_STANDARD, "wp");
  // No atom is called wp either. The pin reservation keeps its location out of the missing list,
  // but the I/O standard is still reported as ignored.
  RESULT const result = validate(chip);
  EXPECT_EQ(result.out,
            "Warning (15709): Ignored I/O standard assignments to the following nodes\n"
            "    Warning (15710): Ignored I/O standard assignment to node \"wp\"\n");
}

TEST_F(LocationAssignments, OnlyAtomsTheFlattenedWalkYieldsMarkAssignments) {
  chip.lcell("u1|inner", chip.box("u1"));
  // The atom exists, yet its location is reported as missing, because the walk passes over hidden
  // atoms.
  chip.lcell("h")->set_hidden(true);
  set(ACF_VARIABLE_LOCATION, "u1");        // a box with contents
  set(ACF_VARIABLE_LOCATION, "u1|inner");  // reached
  set(ACF_VARIABLE_LOCATION, "h");         // hidden
  // Of the three targets only u1|inner is marked as reached. The box u1 is replaced by its
  // contents in the flattened walk, so a location on the box itself counts as missing.
  RESULT const result = validate(chip);
  EXPECT_EQ(result.out,
            "Warning (15705): Ignored locations or region assignments to the following nodes\n"
            "    Warning (15706): Node \"h\" is assigned to location or region, but does not exist in design\n"
            "    Warning (15706): Node \"u1\" is assigned to location or region, but does not exist in design\n");
}

}  // namespace
