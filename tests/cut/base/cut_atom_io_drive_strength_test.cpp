/*
 * Checks how CUT_ATOM_IO settles an output pin's current strength, alone and against its
 * termination, and how it turns the result into the pull-up and pull-down words of a device pad.
 * The tests build descriptors and pads in memory and go on changing them between calls, so an
 * expectation often depends on the changes made earlier in the same test. LOCATED_PIN supplies a
 * pin and a descriptor that accepts two strengths, and DRIVEN_PIN adds the driving buffer and the
 * bit tables. Broken preconditions are checked by comparing the text of the internal error.
 */
#include <gtest/gtest.h>

#include <string>

#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_dstr.h"
#include "dev/dev_pad.h"
#include "internal_error_catcher.h"
#include "pseudo_diff_fixture.h"
#include "stdout_capture.h"

namespace {

using namespace pseudo_diff_fixture;
using OCT = DEV_OCT_IMPEDANCE_MATCHING_ENUM;
using STRENGTH = DEV_CURRENT_STRENGTH_ENUM;

// The standard that the pads' descriptors are built for. DEV_IO_STANDARD_PSEUDO_LVDS25 plays the
// mismatch: no pad in these tests holds a descriptor for it.
constexpr DEV_IO_STANDARD_ENUM STANDARD = DEV_IO_STANDARD_LVDS25;

OCT named(char const* name) { return dstr_get_dev_oct_impedance_matching_enum_by_string(name); }

// Converts the setting to a plain int at the return, because the table records hold ints and a
// non-constant enum value inside braces could count as a narrowing conversion.
int oct_field(char const* name) { return named(name); }

// A descriptor with the default strength 7 (6 mA) and no default termination.
DEV_IO_STANDARD_DESC defaulted_desc() {
  DEV_IO_STANDARD_DESC desc(STANDARD);
  // Only the default strength gets a value. The minimum, the maximum and the default output
  // termination stay unset, and the tests rely on those gaps until they fill them.
  desc.set_int_data(DEV_IO_STANDARD_DESC_INT_DEFAULT_CURRENT_STRENGTH, DEV_CURRENT_STRENGTH_6MA);
  return desc;
}

// Translates the symbolic strengths by three routes: straight from a descriptor, from a pad that
// looks the descriptor up by standard, and through a family's utility object.
TEST(CutAtomIoDriveStrength, SymbolicStrengthsTakeTheStandardsValues) {
  DEV_IO_STANDARD_DESC desc = defaulted_desc();
  desc.set_int_data(DEV_IO_STANDARD_DESC_INT_MINIMUM_CURRENT_STRENGTH, DEV_CURRENT_STRENGTH_2MA);
  EXPECT_EQ(CUT_ATOM_IO::translate_current_strength_type_common(&desc, DEV_CURRENT_STRENGTH_DEFAULT),
            DEV_CURRENT_STRENGTH_6MA);
  EXPECT_EQ(CUT_ATOM_IO::translate_current_strength_type_common(&desc, DEV_CURRENT_STRENGTH_MINIMUM),
            DEV_CURRENT_STRENGTH_2MA);
  // The descriptor has no maximum, so the symbol comes back untranslated and does not turn into
  // the default of 6 mA.
  EXPECT_EQ(CUT_ATOM_IO::translate_current_strength_type_common(&desc, DEV_CURRENT_STRENGTH_MAXIMUM),
            DEV_CURRENT_STRENGTH_MAXIMUM);
  EXPECT_EQ(CUT_ATOM_IO::translate_current_strength_type_common(&desc, DEV_CURRENT_STRENGTH_12MA),
            DEV_CURRENT_STRENGTH_12MA);
  // A null descriptor is an internal error on this route, whereas the pad route below accepts a
  // null pad and returns the symbol unchanged.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::translate_current_strength_type_common(nullptr, DEV_CURRENT_STRENGTH_DEFAULT)),
            "NULL != std_desc");

  DEV_PAD pad;
  pad.add_io_standard_desc(&desc);
  EXPECT_EQ(CUT_ATOM_IO::translate_current_strength_type_common_for_new_families(STANDARD, DEV_CURRENT_STRENGTH_DEFAULT, &pad),
            DEV_CURRENT_STRENGTH_6MA);
  // The pad holds no descriptor for this standard, so there is nothing to translate with and the
  // symbol is returned as it came.
  EXPECT_EQ(CUT_ATOM_IO::translate_current_strength_type_common_for_new_families(DEV_IO_STANDARD_PSEUDO_LVDS25,
                                                                               DEV_CURRENT_STRENGTH_DEFAULT, &pad),
            DEV_CURRENT_STRENGTH_DEFAULT);
  EXPECT_EQ(CUT_ATOM_IO::translate_current_strength_type_common_for_new_families(STANDARD, DEV_CURRENT_STRENGTH_DEFAULT,
                                                                               nullptr),
            DEV_CURRENT_STRENGTH_DEFAULT);
  // The family's utility answers through the same translation.
  DESIGN design(WYVREL);
  EXPECT_EQ(design.io().translate_current_strength_type(STANDARD, DEV_CURRENT_STRENGTH_DEFAULT, &pad),
            DEV_CURRENT_STRENGTH_6MA);
}

// Feeds pairs of strength and termination to resolve_drive_strength, which rewrites both through
// its pointers and returns whether the pair ended up consistent. In the rows a strength of 0 is
// unset, 1 default, 2 minimum and 3 maximum; a termination of 0 is unset, 1 is off and 22 is a
// setting that is on.
TEST(CutAtomIoDriveStrength, StrengthSettledAgainstTheOutputTermination) {
  DEV_IO_STANDARD_DESC const defaulted = defaulted_desc();
  DEV_IO_STANDARD_DESC with_maximum = defaulted_desc();
  with_maximum.set_int_data(DEV_IO_STANDARD_DESC_INT_MAXIMUM_CURRENT_STRENGTH, DEV_CURRENT_STRENGTH_16MA);
  DEV_IO_STANDARD_DESC with_termination = defaulted_desc();
  with_termination.set_int_data(DEV_IO_STANDARD_DESC_INT_DEFAULT_OUTPUT_OCT, 22);
  // Has neither a default strength nor a default termination, so a pair of unset values cannot be
  // settled from it.
  DEV_IO_STANDARD_DESC const bare(STANDARD);
  struct CASE {
    char const* name;
    DEV_IO_STANDARD_DESC const* desc;
    // Enum numbers, not milliamps: 6 mA is 7 and 16 mA is 14 in the rows below.
    int strength, oct;
    bool consistent;
    int strength_after, oct_after;
  };
  for (CASE const& c : {
           // A default termination wins over a default strength: from (0, 0), with_termination
           // gives (0, 22), although it also holds strength 7. A termination that is on turns an
           // unset strength into 1, not 7, and only a termination that is off lets 7 through. An
           // explicit strength switches an unset termination off, so (12, 0) becomes (12, 1).
           // Together with termination 22 it is a conflict: the call returns false and leaves both
           // values alone. A minimum or maximum without a value falls back to 1.
           CASE{"both unset: default strength", &defaulted, 0, 0, true, 7, 0},
           CASE{"both unset: default termination first", &with_termination, 0, 0, true, 0, 22},
           CASE{"default strength, unset termination", &with_termination, 1, 0, true, 1, 22},
           CASE{"both unset, no defaults", &bare, 0, 0, false, 0, 0},
           CASE{"unset strength, termination set", &defaulted, 0, 22, true, 1, 22},
           CASE{"default strength, termination set", &defaulted, 1, 22, true, 1, 22},
           CASE{"unset strength, termination off", &defaulted, 0, 1, true, 7, 1},
           CASE{"default strength, termination off, no default", &bare, 1, 1, true, 1, 1},
           CASE{"maximum, termination off", &with_maximum, 3, 1, true, 14, 1},
           CASE{"maximum without a value", &defaulted, 3, 1, true, 1, 1},
           CASE{"minimum without a value", &bare, 2, 1, true, 1, 1},
           CASE{"explicit strength, unset termination", &defaulted, 12, 0, true, 12, 1},
           CASE{"explicit strength and termination", &defaulted, 12, 22, false, 12, 22},
       }) {
    SCOPED_TRACE(c.name);
    // Fresh copies for each row, since the call overwrites both and the row's inputs must stay as
    // written.
    auto strength = static_cast<STRENGTH>(c.strength);
    auto oct = static_cast<OCT>(c.oct);
    EXPECT_EQ(CUT_ATOM_IO::resolve_drive_strength(c.desc, &strength, &oct), c.consistent);
    EXPECT_EQ(strength, c.strength_after);
    EXPECT_EQ(oct, c.oct_after);
  }
  STRENGTH strength = DEV_CURRENT_STRENGTH_INVALID;
  OCT oct = DEV_OCT_IMPEDANCE_MATCHING_INVALID;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::resolve_drive_strength(nullptr, &strength, &oct)), "desc != NULL");
}

// A pin "p" of the standard on a device pad "PIN_A1" whose descriptor takes 4 and 12 mA.
struct LOCATED_PIN : DESIGN {
  LOCATED_PIN() : DESIGN(WYVREL) {
    // Runs after the member initialisers, so p, desc and pad_data already exist here.
    set_standard(p, STANDARD);
    // 8 mA is left out on purpose of the set, which makes it the strength that the location test
    // expects to be refused.
    desc.set_current_set({DEV_CURRENT_STRENGTH_4MA, DEV_CURRENT_STRENGTH_12MA});
    // The pad sees later changes to desc: the tables that DRIVEN_PIN sets on desc afterwards are
    // found through pad_data. The descriptor therefore has to live as long as the pad is used.
    pad_data.add_io_standard_desc(&desc);
    pad_data.set_string_data(DEV_PAD_STRING_NAME, "PIN_A1");
  }
  // Can call pad() in its initialiser because the DESIGN base is fully constructed before any
  // member.
  CDB_ATOM_NODE* p = pad("p");
  // Declared before pad_data, so the pad that refers to it is destroyed first.
  DEV_IO_STANDARD_DESC desc{STANDARD};
  DEV_PAD pad_data;
};

// Asks whether a pin may use a strength at a given pad, first on an ordinary pad and then on the
// same pad marked as input only.
TEST(CutAtomIoDriveStrength, LocationSupportOfTheStrength) {
  LOCATED_PIN pin;
  // Checks the answer inside the capture and returns what was printed, so one call covers both the
  // result and the message. An empty string means the call stayed silent.
  auto supported = [&](CDB_ATOM_NODE const* atom, STRENGTH strength, bool expected) {
    return stdout_of([&] { EXPECT_EQ(CUT_ATOM_IO::is_drive_strength_supported(atom, strength, &pin.pad_data), expected); });
  };
  EXPECT_EQ(supported(pin.p, DEV_CURRENT_STRENGTH_12MA, true), "");
  // The symbol passes although the descriptor's set lists just 4 and 12 mA.
  EXPECT_EQ(supported(pin.p, DEV_CURRENT_STRENGTH_DEFAULT, true), "");
  EXPECT_NE(supported(pin.p, DEV_CURRENT_STRENGTH_8MA, false)
                .find("Error (15712): Pin top|p does not support I/O standard 2.5-V LVDS with Current Strength 8mA for "
                      "location PIN_A1"),
            std::string::npos);
  // The strength that was just refused for the pin is accepted for a core cell, without a message:
  // the check does not restrict atoms that are not pins.
  EXPECT_EQ(supported(pin.core("cell"), DEV_CURRENT_STRENGTH_8MA, true), "");

  // Stays set for the rest of the test. From here on the refusal is about direction, so even 12
  // mA, accepted above, fails with a different message.
  pin.pad_data.set_bool_data(DEV_PAD_BOOL_IS_INPUT_ONLY, true);
  EXPECT_NE(supported(pin.p, DEV_CURRENT_STRENGTH_12MA, false)
                .find("Error (15713): Can't place output or bidirectional pin top|p in input pin location PIN_A1"),
            std::string::npos);
  // An input pin drives nothing, so the input-only pad does not rule it out.
  CDB_ATOM_NODE* input = pin.pad("i", CDB_ATOM_BITS_INPUT);
  pin.set_standard(input, STANDARD);
  EXPECT_EQ(supported(input, DEV_CURRENT_STRENGTH_12MA, true), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_drive_strength_supported(nullptr, DEV_CURRENT_STRENGTH_12MA, &pin.pad_data)),
            "io_atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_drive_strength_supported(pin.p, DEV_CURRENT_STRENGTH_12MA, nullptr)),
            "io_pad != NULL");
}

// An output pin "p" driven by buffer "b", on a device pad whose descriptor has bit tables.
struct DRIVEN_PIN : LOCATED_PIN {
  DRIVEN_PIN() {
    connect(b, POS, p, PAD_IN);
    // The two tables use different bases, so a swap of the pull-up and pull-down words would show:
    // record 1 gives 11 in one and 21 in the other.
    desc.set_2d_int_data(DEV_IO_STANDARD_DESC_2D_INT_PULLUP_BIT_SETTINGS_FOR_DRIVE_STRENGTH, table(10));
    desc.set_2d_int_data(DEV_IO_STANDARD_DESC_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_DRIVE_STRENGTH, table(20));
  }
  // Records (strength, termination, bits): bits by strength with termination off, and
  // by the non-calibrated 50-ohm series twin and by off.
  static DEV_2D_INT table(int base) {
    // With base 10 the four records carry 11, -1, 12 and 13. The -1 record stands before the
    // usable one for 12 mA, so a lookup that stopped at the first matching strength would return
    // no bits. The last record has strength 0 and is found by its termination instead.
    return {{DEV_CURRENT_STRENGTH_4MA, 1, base + 1},
            {DEV_CURRENT_STRENGTH_12MA, 1, -1},
            {DEV_CURRENT_STRENGTH_12MA, 1, base + 2},
            {0, oct_field("SERIES_50_OHMS_WITHOUT_CALIBRATION"), base + 3}};
  }
  // Returns the (pull-up, pull-down) words for the pin on its own pad, with no valid programming
  // mode. Both start at 99, a value no table holds, so an output that was never written would
  // stand out. The optional flag receives the call's result, which is true when programming
  // settings supplied the words.
  std::pair<int, int> words(STRENGTH strength, bool* programming = nullptr) {
    int up = 99, down = 99;
    bool const used = io().setup_bitlevel_drive_strengths(p, &pad_data, strength, CDB_MGR_PROGRAMMING_MODE_INVALID, &up, &down);
    if (programming) *programming = used;
    return {up, down};
  }
  CDB_ATOM_NODE* b = obuf("b");
};

// Follows the choice between the two kinds of table key: by strength while the termination is off,
// by termination once one is set on the pin's buffer.
TEST(CutAtomIoDriveStrength, DriverWordsByStrengthOrTermination) {
  DRIVEN_PIN pin;
  int up = 0, down = 0;
  CUT_ATOM_IO::setup_bitlevel_drive_strengths(&pin.pad_data, STANDARD, DEV_CURRENT_STRENGTH_12MA, &up, &down);
  EXPECT_EQ(up, 12);  // the first record of the strength with bits
  EXPECT_EQ(down, 22);
  EXPECT_EQ(pin.words(DEV_CURRENT_STRENGTH_4MA), std::make_pair(11, 21));

  // With a termination set, the requested 4 mA no longer selects the record. The tables list just
  // the non-calibrated setting, so the calibrated one is translated to its twin first, and the
  // result is 10 + 3 and 20 + 3.
  pin.io().set_output_oct_type(pin.p, named("SERIES_50_OHMS_WITH_CALIBRATION"));
  EXPECT_EQ(pin.io().get_output_oct_type(pin.p), named("SERIES_50_OHMS_WITH_CALIBRATION"));
  EXPECT_EQ(pin.words(DEV_CURRENT_STRENGTH_4MA), std::make_pair(13, 23));  // the twin's record
  // This setting has a non-calibrated twin, but the tables have no record for it. The lookup fails
  // with an error naming both settings and does not fall back to the strength.
  pin.io().set_output_oct_type(pin.p, named("SERIES_34_OHMS_WITH_CALIBRATION"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.words(DEV_CURRENT_STRENGTH_4MA)),
            std::string("While processing oct_type: ") + dstr_get_user_string(named("SERIES_34_OHMS_WITH_CALIBRATION")) +
                ", unable to find drive strenght bits for uncalibrated oct type:  " +
                dstr_get_user_string(named("SERIES_34_OHMS_WITHOUT_CALIBRATION")));
  // Switching the termination off brings the lookup by strength back; without this line the 34-ohm
  // setting would still decide. No record exists for 8 mA, which is an error too.
  pin.io().set_output_oct_type(pin.p, DEV_OCT_IMPEDANCE_MATCHING_OFF);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.words(DEV_CURRENT_STRENGTH_8MA)), "setting != OPEN_SETTING");

  // Through the descriptor, with the pin's own strength.
  pin.io().set_current_strength_type(pin.p, DEV_CURRENT_STRENGTH_12MA);
  // This overload takes no strength argument and reads the one stored on the pin, 12 mA from the
  // line above.
  pin.io().setup_bitlevel_drive_strengths(&pin.desc, pin.p, &up, &down);
  EXPECT_EQ(std::make_pair(up, down), std::make_pair(12, 22));
  // The descriptor passed in has to be for the pin's own standard.
  DEV_IO_STANDARD_DESC other(DEV_IO_STANDARD_PSEUDO_LVDS25);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.io().setup_bitlevel_drive_strengths(&other, pin.p, &up, &down)),
            "iostd_desc->get_io_standard_enum() == get_atom_io_std_using_cga(atom)");
}

// Covers records of the wrong size, one table without the other, and no tables at all. The outcome
// of the last case depends on the overload that is called.
TEST(CutAtomIoDriveStrength, MalformedOrMissingTables) {
  DRIVEN_PIN pin;
  int up = 0, down = 0;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::setup_bitlevel_drive_strengths(&pin.pad_data, DEV_IO_STANDARD_PSEUDO_LVDS25,
                                                                          DEV_CURRENT_STRENGTH_4MA, &up, &down)),
            "NULL != iostd_desc");
  // Replaces the pull-up table with a record of two values; the lookup insists on the three-value
  // form that table() builds.
  pin.desc.set_2d_int_data(DEV_IO_STANDARD_DESC_2D_INT_PULLUP_BIT_SETTINGS_FOR_DRIVE_STRENGTH, {{4, 1}});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(pin.words(DEV_CURRENT_STRENGTH_4MA)), "data_entry.size() == CURRENT_STRENGTH_RECORD_SIZE");

  // The two tables belong together: a descriptor with pull-up bits and no pull-down bits is an
  // internal error, not a half answer.
  DEV_IO_STANDARD_DESC up_only(STANDARD);
  up_only.set_2d_int_data(DEV_IO_STANDARD_DESC_2D_INT_PULLUP_BIT_SETTINGS_FOR_DRIVE_STRENGTH, DRIVEN_PIN::table(10));
  DEV_PAD pad;
  pad.add_io_standard_desc(&up_only);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                CUT_ATOM_IO::setup_bitlevel_drive_strengths(&pad, STANDARD, DEV_CURRENT_STRENGTH_4MA, &up, &down)),
            "iostd_desc->is_valid_2d_int_enum( DEV_IO_STANDARD_DESC_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_DRIVE_STRENGTH)");
  DEV_IO_STANDARD_DESC no_tables(STANDARD);
  // Marker values: the descriptor overload has to leave them untouched when there are no tables.
  up = down = 5;
  pin.io().setup_bitlevel_drive_strengths(&no_tables, pin.p, &up, &down);
  EXPECT_EQ(std::make_pair(up, down), std::make_pair(5, 5));  // nothing written

  DEV_PAD bare_pad;
  bare_pad.add_io_standard_desc(&no_tables);
  // With the same empty descriptor, the pad overload does write: it returns false and sets both
  // words to -1.
  EXPECT_FALSE(pin.io().setup_bitlevel_drive_strengths(pin.p, &bare_pad, DEV_CURRENT_STRENGTH_4MA,
                                                       CDB_MGR_PROGRAMMING_MODE_INVALID, &up, &down));
  EXPECT_EQ(std::make_pair(up, down), std::make_pair(-1, -1));
}

// Walks through the sources that can override the ordinary tables: the pad's programming tables, a
// strength named by the pad, and full drive for a reserved pin tied to ground. Flags and
// reservations set on the way stay in force for the later steps.
TEST(CutAtomIoDriveStrength, ProgrammingPadsAndConstantDrivenReservedPins) {
  DRIVEN_PIN pin;
  auto const mode = static_cast<CDB_MGR_PROGRAMMING_MODE_ENUM>(1);
  // Records are (mode, standard, bits). The mode 2 record comes first, so the lookup has to match
  // the mode: mode 1 yields 41 and 51, and the requested 4 mA, worth 11 and 21, plays no part.
  pin.pad_data.set_2d_int_data(DEV_PAD_2D_INT_PULLUP_BIT_SETTINGS_FOR_PROGRAMMING_IO, {{2, STANDARD, 40}, {1, STANDARD, 41}});
  pin.pad_data.set_2d_int_data(DEV_PAD_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_PROGRAMMING_IO, {{1, STANDARD, 51}});
  int up = 0, down = 0;
  pin.pad_data.set_bool_data(DEV_PAD_BOOL_IS_PROGRAMMING_IO, true);
  EXPECT_TRUE(pin.io().setup_bitlevel_drive_strengths(pin.p, &pin.pad_data, DEV_CURRENT_STRENGTH_4MA, mode, &up, &down));
  EXPECT_EQ(std::make_pair(up, down), std::make_pair(41, 51));

  // Boolean 131 makes only reserved programming pins count; others still find the tables.
  pin.pad_data.set_bool_data(DEV_PAD_BOOL_IS_RESERVED_PROGRAMMING_IO, true);
  // Starts as true so that the false checked below must have come from the call.
  bool programming = true;
  EXPECT_EQ(pin.words(DEV_CURRENT_STRENGTH_4MA, &programming), std::make_pair(11, 21));  // mode 0 has no record
  EXPECT_FALSE(programming);
  // Now that the pin itself is reserved for JTAG, the programming tables count again.
  pin.io().set_reserved_as(pin.p, CDB_IO_RESERVED_TYPE_JTAG);
  EXPECT_TRUE(pin.io().setup_bitlevel_drive_strengths(pin.p, &pin.pad_data, DEV_CURRENT_STRENGTH_4MA, mode, &up, &down));
  EXPECT_EQ(std::make_pair(up, down), std::make_pair(41, 51));

  // A programming pad without its own tables uses the one named standard and strength.
  DEV_PAD named_pad;
  named_pad.add_io_standard_desc(&pin.desc);
  named_pad.set_bool_data(DEV_PAD_BOOL_IS_PROGRAMMING_IO, true);
  // The record names a standard and a strength, and that strength replaces the requested one: 12
  // mA gives 12 and 22, where the caller's 4 mA would give 11 and 21.
  named_pad.set_2d_int_data(DEV_PAD_2D_INT_DRIVE_STRENGTH_IO_STANDARD, {{STANDARD, DEV_CURRENT_STRENGTH_12MA}});
  EXPECT_TRUE(pin.io().setup_bitlevel_drive_strengths(pin.p, &named_pad, DEV_CURRENT_STRENGTH_4MA, mode, &up, &down));
  EXPECT_EQ(std::make_pair(up, down), std::make_pair(12, 22));
  // Exactly one record is required, so an empty list is an error and not a reason to use the
  // caller's strength.
  named_pad.set_2d_int_data(DEV_PAD_2D_INT_DRIVE_STRENGTH_IO_STANDARD, {});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                pin.io().setup_bitlevel_drive_strengths(pin.p, &named_pad, DEV_CURRENT_STRENGTH_4MA, mode, &up, &down)),
            "1 == size");

  // A user-reserved pin whose buffer is fed by GND drives fully when no table answers.
  DEV_IO_STANDARD_DESC no_tables(STANDARD);
  DEV_PAD bare_pad;
  bare_pad.add_io_standard_desc(&no_tables);
  // Replaces the JTAG reservation made above. The reservation and the grounded buffer input go
  // together here; in the test before, an unreserved pin on a pad without tables got -1 for both
  // words.
  pin.io().set_reserved_as(pin.p, 1);
  DESIGN::in(pin.b, DATA)->set_gnd();
  EXPECT_FALSE(pin.io().setup_bitlevel_drive_strengths(pin.p, &bare_pad, DEV_CURRENT_STRENGTH_4MA, mode, &up, &down));
  EXPECT_EQ(std::make_pair(up, down), std::make_pair(255, 255));

  DEV_PAD down_only;
  // The mere presence of the pull-down table trips the check, although it is empty and the pad is
  // not marked as a programming pad.
  down_only.set_2d_int_data(DEV_PAD_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_PROGRAMMING_IO, {});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                pin.io().setup_bitlevel_drive_strengths(pin.p, &down_only, DEV_CURRENT_STRENGTH_4MA, mode, &up, &down)),
            "! pad->is_valid_2d_int_enum(DEV_PAD_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_PROGRAMMING_IO)");
  // Given neither a buffer nor a standard. The call returns false and keeps the 7s, even though
  // this pad does have programming tables.
  CDB_ATOM_NODE* lone = pin.pad("lone");
  up = down = 7;
  EXPECT_FALSE(pin.io().setup_bitlevel_drive_strengths(lone, &pin.pad_data, DEV_CURRENT_STRENGTH_4MA, mode, &up, &down));
  EXPECT_EQ(std::make_pair(up, down), std::make_pair(7, 7));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                pin.io().setup_bitlevel_drive_strengths(pin.b, &pin.pad_data, DEV_CURRENT_STRENGTH_4MA, mode, &up, &down)),
            "atom->is_io_pad()");
}

}  // namespace
