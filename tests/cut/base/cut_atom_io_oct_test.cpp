/*
 * Checks how CUT_ATOM_IO classifies termination settings, translates them between calibrated and
 * non-calibrated forms, and maps them to descriptor flags, ohm values and transceiver selections.
 * The first tests work on bare enum values; the later ones store settings on atoms. There a pad is
 * just the point of access: its terminations are kept on the connected buffers. Values without a
 * meaning are answered in two ways, by a neutral result such as false, -1 or INVALID, or by an
 * internal error, and the tests fix which applies where.
 */
#include <gtest/gtest.h>

#include <string>

#include "base_fixture.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dev/dev_pad.h"
#include "internal_error_catcher.h"
#include "pseudo_diff_fixture.h"

namespace {

using namespace base_fixture;
using OCT = DEV_OCT_IMPEDANCE_MATCHING_ENUM;

// A value the catalogue has no setting for; setting 0 ("INVALID") is a catalogue row.
constexpr auto OUT_OF_RANGE = static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(77);

OCT named(char const* name) { return dstr_get_dev_oct_impedance_matching_enum_by_string(name); }

// Each row gives the expected series, parallel and calibrated answers for one setting.
TEST(CutAtomIoOct, ClassificationByName) {
  struct CASE {
    char const* name;
    bool series, parallel, calibrated;
  };
  // SERIES_40_OHMS is not classed as series in spite of its name, while plain SERIES is.
  // DIFFERENTIAL belongs to neither group.
  for (CASE const& c : {CASE{"SERIES_34_OHMS_WITHOUT_CALIBRATION", true, false, false},
                        CASE{"SERIES_50_OHMS_WITH_CALIBRATION", true, false, true},
                        CASE{"SERIES_40_OHMS", false, false, false}, CASE{"SERIES", true, false, false},
                        CASE{"PARALLEL", false, true, false}, CASE{"PARALLEL_50_OHM_WITH_CALIBRATION", false, true, true},
                        CASE{"PARALLEL_120_OHM_WITHOUT_CALIBRATION", false, true, false},
                        CASE{"DIFFERENTIAL", false, false, false}, CASE{"INVALID", false, false, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CUT_ATOM_IO::is_series_oct(named(c.name)), c.series);
    EXPECT_EQ(CUT_ATOM_IO::is_parallel_oct(named(c.name)), c.parallel);
    EXPECT_EQ(CUT_ATOM_IO::is_calibrated_oct(named(c.name)), c.calibrated);
  }
  // A value outside the catalogue is answered with false and causes no error.
  EXPECT_FALSE(CUT_ATOM_IO::is_series_oct(OUT_OF_RANGE));
}

// Runs over the whole catalogue, so a value that wrongly joins a set is caught as well as one that
// is missing from it. For example, 23 must be a 50-ohm setting and 24 a 25-ohm one.
TEST(CutAtomIoOct, RoleSetsByNumber) {
  for (int value = 0; value < DEV_OCT_IMPEDANCE_MATCHING_MAX; ++value) {
    SCOPED_TRACE(value);
    auto const oct = static_cast<OCT>(value);
    EXPECT_EQ(CUT_ATOM_IO::is_25_ohm_oct(oct), value == 5 || value == 21 || value == 24);
    EXPECT_EQ(CUT_ATOM_IO::is_50_ohm_oct(oct), value == 9 || value == 22 || value == 23 || value == 28);
    // The range includes both ends, 33 and 36, and holds the same four values that the transceiver
    // selections 0 to 3 map to further down.
    EXPECT_EQ(CUT_ATOM_IO::is_gxb_oct(oct), value >= 33 && value <= 36);
    EXPECT_EQ(CUT_ATOM_IO::is_hssi_only_oct_impedance(oct), CUT_ATOM_IO::is_gxb_oct(oct));
    EXPECT_EQ(CUT_ATOM_IO::is_differential_oct(oct), value == 4);
  }
}

// Out-of-range input quietly gives INVALID, but a catalogued setting that has no twin in the
// requested direction is an internal error.
TEST(CutAtomIoOct, SeriesTwinsAndTheirRefusals) {
  EXPECT_EQ(CUT_ATOM_IO::translate_to_calibrated_oct(named("SERIES_34_OHMS_WITHOUT_CALIBRATION")),
            named("SERIES_34_OHMS_WITH_CALIBRATION"));
  EXPECT_EQ(CUT_ATOM_IO::translate_to_non_calibrated_oct(named("SERIES_50_OHMS_WITH_CALIBRATION")),
            named("SERIES_50_OHMS_WITHOUT_CALIBRATION"));
  // The bare setting, which the classification above does not count as series, is still accepted
  // as a source here.
  EXPECT_EQ(CUT_ATOM_IO::translate_to_non_calibrated_oct(named("SERIES_40_OHMS")),
            named("SERIES_40_OHMS_WITHOUT_CALIBRATION"));
  EXPECT_EQ(CUT_ATOM_IO::translate_to_calibrated_oct(OUT_OF_RANGE), DEV_OCT_IMPEDANCE_MATCHING_INVALID);
  EXPECT_EQ(CUT_ATOM_IO::translate_to_non_calibrated_oct(OUT_OF_RANGE), DEV_OCT_IMPEDANCE_MATCHING_INVALID);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::translate_to_calibrated_oct(named("PARALLEL_50_OHM_WITH_CALIBRATION"))),
            "Unknow OCT value: PARALLEL_50_OHM_WITH_CALIBRATION");
  // A setting that is already calibrated is refused and not returned unchanged, so callers have to
  // check before they translate.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::translate_to_calibrated_oct(named("SERIES_50_OHMS_WITH_CALIBRATION"))),
            "Unknow OCT value: SERIES_50_OHMS_WITH_CALIBRATION");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::translate_to_non_calibrated_oct(named("GXB_85_OHMS"))),
            "Unknown calibrated series OCT: GXB_85_OHMS");
}

// Maps a setting to the descriptor flag that tells whether a standard supports it. Calibration
// makes no difference for the series settings: flags go by resistance. A setting without a flag
// gives -1.
TEST(CutAtomIoOct, DescriptorFlagsOfSettings) {
  EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(named("SERIES_34_OHMS_WITHOUT_CALIBRATION")),
            DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_34_OHM);
  EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(named("SERIES_50_OHMS_WITH_CALIBRATION")),
            DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES_50_OHM);
  EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(named("PARALLEL_240_OHM_WITH_CALIBRATION")),
            DEV_IO_STANDARD_DESC_BOOL_OCT_PARALLEL_240_OHM);
  EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(DEV_OCT_IMPEDANCE_MATCHING_DIFFERENTIAL),
            DEV_IO_STANDARD_DESC_BOOL_OCT_DIFFERENTIAL);
  EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(DEV_OCT_IMPEDANCE_MATCHING_SERIES),
            DEV_IO_STANDARD_DESC_BOOL_OCT_SERIES);
  EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(OUT_OF_RANGE), -1);
  EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(DEV_OCT_IMPEDANCE_MATCHING_INVALID), -1);
  // The answer for this setting depends on the loaded device, which is why it is tried on two
  // parts.
  OCT const non_calibrated_parallel = named("PARALLEL_50_OHM_WITHOUT_CALIBRATION");
  for (char const* part : {"DUS-D4-F484-C6", "KES-K3-F484-C7"}) {
    SCOPED_TRACE(part);
    ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string(part)));
    // Asks the device itself, so the expectation follows the part: with the tile the 50-ohm
    // parallel flag is expected, without it -1.
    bool const io96b = CUT_ATOM_IO::device_has_tile(CUT_ATOM_IO::TILE_IO96B);
    EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(non_calibrated_parallel),
              io96b ? DEV_IO_STANDARD_DESC_BOOL_OCT_PARALLEL_50_OHM : -1);
    EXPECT_EQ(CUT_ATOM_IO::translate_dev_oct_to_dev_io_std_desc_oct(DEV_OCT_IMPEDANCE_MATCHING_OFF), -1);
    // The device is global, so each round removes its own before the next part is created.
    DMGR_UTILITY::destroy_device();
  }
}

// Gets the resistance out of a setting, either as text or as a number.
TEST(CutAtomIoOct, ResistanceOfSeriesAndParallelSettings) {
  std::string value;
  CUT_ATOM_IO::get_oct_value_string(named("SERIES_34_OHMS_WITHOUT_CALIBRATION"), &value);
  EXPECT_EQ(value, "34");
  EXPECT_EQ(CUT_ATOM_IO::get_oct_value(named("PARALLEL_120_OHM_WITH_CALIBRATION")), 120);
  // The text form reports a value it cannot read as the word INVALID; the numeric form below turns
  // that same word into an internal error.
  CUT_ATOM_IO::get_oct_value_string(OUT_OF_RANGE, &value);
  EXPECT_EQ(value, "INVALID");
  // No number can be had for these, not even for SERIES_40_OHMS, whose name contains one.
  for (char const* name : {"SERIES_40_OHMS", "SERIES", "PARALLEL", "OFF", "INVALID"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_oct_value(named(name))), "oct_value != \"INVALID\"");
  }
}

// The selections do not follow the enum's order: 0, 1 and 2 count down from 35 to 33, and 3 goes
// to 36. Selection 4 is off, and 5, the first value past the end, is INVALID.
TEST(CutAtomIoOct, TransceiverTerminationSelections) {
  EXPECT_EQ(to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(0), 35);
  EXPECT_EQ(to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(1), 34);
  EXPECT_EQ(to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(2), 33);
  EXPECT_EQ(to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(3), 36);
  EXPECT_EQ(to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(4), DEV_OCT_IMPEDANCE_MATCHING_OFF);
  EXPECT_EQ(to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(5), DEV_OCT_IMPEDANCE_MATCHING_INVALID);
}

// On the dynamic buffer type the strength shares the TERMINATION parameter with the termination
// settings, so writing one replaces the other.
TEST(CutAtomIoOct, DriveCurrentKeptInTheTerminationOfDynamicOutputBuffers) {
  NETLIST netlist;
  CDB_ATOM_NODE* obuf = netlist.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
  CUT_ATOM_IO::set_current_strength_oct(obuf, DEV_CURRENT_STRENGTH_12MA);
  EXPECT_STREQ(obuf->as_dynamic()->get_enum_parameter_value(KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>("TERMINATION")).cname(),
               "TERMINATION_12MA");
  EXPECT_EQ(CUT_ATOM_IO::get_current_strength_oct(obuf), DEV_CURRENT_STRENGTH_12MA);
  // This strength is not kept: the parameter goes to TERMINATION_SERIES_OFF, the 12 mA stored
  // before is lost, and reading gives INVALID.
  CUT_ATOM_IO::set_current_strength_oct(obuf, DEV_CURRENT_STRENGTH_3MA);
  EXPECT_STREQ(obuf->as_dynamic()->get_enum_parameter_value(KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>("TERMINATION")).cname(),
               "TERMINATION_SERIES_OFF");
  EXPECT_EQ(CUT_ATOM_IO::get_current_strength_oct(obuf), DEV_CURRENT_STRENGTH_INVALID);

  // On this buffer type the write has no visible effect: it raises no error, but the strength
  // cannot be read back.
  CDB_ATOM_NODE* older = netlist.atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, "older");
  CUT_ATOM_IO::set_current_strength_oct(older, DEV_CURRENT_STRENGTH_12MA);
  EXPECT_EQ(CUT_ATOM_IO::get_current_strength_oct(older), DEV_CURRENT_STRENGTH_INVALID);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_current_strength_oct(nullptr)), "atom");
}

// Stores the RZQ number and the RZQ cycles as named parameters on a buffer and reads them back as
// numbers, with -1 for one that was never set.
TEST(CutAtomIoOct, RzqIdAndCycle) {
  NETLIST netlist;
  CDB_ATOM_NODE* ibuf = netlist.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
  EXPECT_EQ(CUT_ATOM_IO::get_rzq_id(ibuf), -1);
  CUT_ATOM_IO::set_rzq_id(ibuf, CUT_ATOM_IO::ENUM_VALUE_SYMBOL("RZQ_ID_RZQ1"));
  EXPECT_EQ(CUT_ATOM_IO::get_rzq_id(ibuf), 1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::set_rzq_id(netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad"),
                                                        CUT_ATOM_IO::ENUM_VALUE_SYMBOL("RZQ_ID_RZQ0"))),
            "atom->is_io_ibuf() || atom->is_io_obuf()");

  // Both strings are composed from the arguments: pin 3 and "A" give the parameter
  // PIN3_A_RZQ_CYCLE, and its value is that name followed by _CYCLE1. Reading returns the number
  // at the end, 1.
  CUT_ATOM_IO::set_rzq_cycle(ibuf, 3, "A", "CYCLE1");
  EXPECT_STREQ(ibuf->as_dynamic()->get_enum_parameter_value(KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>("PIN3_A_RZQ_CYCLE")).cname(),
               "PIN3_A_RZQ_CYCLE_CYCLE1");
  EXPECT_EQ(CUT_ATOM_IO::get_rzq_cycle(ibuf, 3, "A"), 1);
  // A negative pin number is not rejected; its sign simply becomes part of the name,
  // PIN-2_A_RZQ_CYCLE.
  CUT_ATOM_IO::set_rzq_cycle(ibuf, -2, "A", "CYCLE0");
  EXPECT_EQ(CUT_ATOM_IO::get_rzq_cycle(ibuf, -2, "A"), 0);
  EXPECT_FALSE(ibuf->as_dynamic()->get_enum_parameter_value(KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>("PIN-2_A_RZQ_CYCLE")).is_null());
  // The letter is part of the key, so what was stored for "A" is not found under "B".
  EXPECT_EQ(CUT_ATOM_IO::get_rzq_cycle(ibuf, 3, "B"), -1);
}

// An output pin "p" of a 2.5-V LVDS standard, driven by buffer "b", on device pad "PIN_A1".
struct TERMINATED_PIN : pseudo_diff_fixture::DESIGN {
  TERMINATED_PIN() : DESIGN(pseudo_diff_fixture::WYVREL) {
    // The buffer's output has to reach the pad's input, because that connection is how the
    // termination set on the pad finds the buffer.
    connect(b, pseudo_diff_fixture::POS, p, pseudo_diff_fixture::PAD_IN);
    set_standard(p, DEV_IO_STANDARD_LVDS25);
    device_pad.set_string_data(DEV_PAD_STRING_NAME, "PIN_A1");
  }
  CDB_ATOM_NODE* p = pad("p");
  CDB_ATOM_NODE* b = obuf("b");
  // No standard descriptor is attached to this pad, so the settings accepted in the tests are not
  // accepted because of a descriptor flag.
  DEV_PAD device_pad;
};

// Checks a setting against the pad's kind, and that the quiet argument suppresses the message
// without changing the answer.
TEST(CutAtomIoOct, SupportOfTheSettingAtThePinsPad) {
  TERMINATED_PIN pin;
  OCT const series_50 = named("SERIES_50_OHMS_WITH_CALIBRATION");
  auto supported = [&](OCT oct, bool quiet, bool expected) {
    return stdout_of([&] { EXPECT_EQ(CUT_ATOM_IO::is_oct_supported(pin.p, oct, &pin.device_pad, quiet), expected); });
  };
  EXPECT_EQ(supported(series_50, false, true), "");
  // Refused without a message even though quiet is false.
  EXPECT_EQ(supported(DEV_OCT_IMPEDANCE_MATCHING_INVALID, false, false), "");
  pin.device_pad.set_bool_data(DEV_PAD_BOOL_IS_HSSI_TX, true);  // a transceiver pad takes only its own settings
  EXPECT_EQ(supported(series_50, true, false), "");
  EXPECT_NE(supported(series_50, false, false)
                .find(std::string("Error (15711): Pin top|p does not support I/O standard 2.5-V LVDS with Termination "
                                  "setting ") +
                      dstr_get_user_string(series_50) + " for location PIN_A1"),
            std::string::npos);
  // The transceiver setting passes on the very pad that has just refused the 50-ohm one.
  EXPECT_EQ(supported(named("GXB_100_OHMS"), false, true), "");
  // A core cell gets false here, without a message, unlike is_drive_strength_supported, which
  // accepts such an atom.
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(CUT_ATOM_IO::is_oct_supported(pin.core("cell"), series_50, &pin.device_pad, false)); }),
            "");
  // The upper limit is exclusive. At the lower end INVALID is still allowed and just answered with
  // false, while -1 is an internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_oct_supported(pin.p, DEV_OCT_IMPEDANCE_MATCHING_MAX, &pin.device_pad, true)),
            "oct_enum < DEV_OCT_IMPEDANCE_MATCHING_MAX");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_oct_supported(pin.p, static_cast<OCT>(-1), &pin.device_pad, true)),
            "oct_enum >= DEV_OCT_IMPEDANCE_MATCHING_INVALID");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_oct_supported(nullptr, series_50, &pin.device_pad, true)), "io_atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_oct_supported(pin.p, series_50, nullptr, true)), "io_pad != NULL");
}

// Sets the termination through the pad and reads it from the buffer, to show where it is kept.
TEST(CutAtomIoOct, PadTerminationsLiveOnItsBuffers) {
  TERMINATED_PIN pin;
  CUT_ATOM_IO& io = pin.io();
  OCT const series_50 = named("SERIES_50_OHMS_WITH_CALIBRATION");
  io.set_output_oct_type(pin.p, series_50);
  EXPECT_EQ(io.get_oct_type(pin.b), series_50);
  EXPECT_EQ(io.get_output_oct_type(pin.p), series_50);
  EXPECT_EQ(io.get_input_oct_type(pin.p), DEV_OCT_IMPEDANCE_MATCHING_OFF);  // no input buffer
  // Reading and writing differ when the buffer is absent: the read above answers OFF, but a write
  // has nowhere to store the value and fails.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_input_oct_type(pin.p, series_50)), "atom != NULL");
  // The pad-level calls accept pad atoms only; a buffer has to be read with get_oct_type, as
  // above.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.get_output_oct_type(pin.b)), "pad->is_io_pad()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.get_input_oct_type(nullptr)), "pad->is_io_pad()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_output_oct_type(pin.b, series_50)), "pad != 0 && pad->is_io_pad()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io.set_output_oct_type(nullptr, series_50)), "pad != 0 && pad->is_io_pad()");
}

}  // namespace
