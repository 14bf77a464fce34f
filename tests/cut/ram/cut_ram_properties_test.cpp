/*
 * Exercises the RAM helpers of CUT_RAM_UTIL on atoms built for each test, checking bit counts,
 * width ratios, ROM detection, LUT-RAM records, file names, speeds and placement. A test writes
 * parameters and modes onto an atom, connects or grounds its input terms where that matters, and
 * then compares the derived value. Refused input is checked by the exact text of the internal
 * error, so rewording a checked condition in the helpers breaks these tests. Some results also
 * depend on the current device, a global state that CURRENT_PART sets up and tears down by scope.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_term.h"
#include "cfg_test_value.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

// The current device for the life of the object.
struct CURRENT_PART {
  explicit CURRENT_PART(char const* name) {
    // EXPECT is used because gtest's ASSERT macros return from the function and so do not compile
    // in a constructor. A failed creation is reported with the part name and the test runs on.
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string(name))) << name;
  }
  // No handle is kept: this destroys whichever device is current at that moment, so two of these
  // objects alive in one scope end in two destroy calls.
  ~CURRENT_PART() { DMGR_UTILITY::destroy_device(); }
};

// Both addresses are inclusive, so {6, 16, 0, 0} is a port 64 words deep and 16 bits wide that
// addresses one word.
struct PORT_SHAPE {
  unsigned address_width, data_width, first_address, last_address;
};

struct CutRamPropertiesTest : RamTest {
  // gtest builds a new fixture object for each test, so every test starts with an atom that
  // carries no modes or widths from another one.
  CDB_ATOM_NODE* ram = per_port_ram();

  void shape(CDB_ATOM_NODE* node, CDB_RAM_PORT_ENUM port, PORT_SHAPE s) {
    CUT_RAM_UTIL::set_address_width(node, port, s.address_width);
    CUT_RAM_UTIL::set_data_width(node, port, s.data_width);
    CUT_RAM_UTIL::set_first_address(node, port, s.first_address);
    CUT_RAM_UTIL::set_last_address(node, port, s.last_address);
  }
  // set_ram_mode adds a flag to those the port already has and does not replace them. Calling this
  // twice on one node therefore accumulates modes; clear_ram_mode takes a flag away again.
  void mode(CDB_ATOM_NODE* node, CDB_RAM_FLAG_ENUM a, CDB_RAM_FLAG_ENUM b) {
    CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_A, a);
    CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_B, b);
  }
  // Reuses the term if the port has one, so a test can ground a port and later drive the same term
  // by naming the port again.
  static CDB_ATOM_ITERM* in(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* term = node->get_input_term_by_type(port);
    return term ? term : node->create_input_term(port);
  }
  // Each call makes a new logic cell, and its output serves as a driver that is not a constant.
  CDB_ATOM_OTERM* signal() { return atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM)->create_output_term(DB_COMB_OUT); }
};

TEST_F(CutRamPropertiesTest, TrueDualPortBitsCrossCheckTheAddressedWords) {
  mode(ram, CDB_RAM_BIDIR_DUAL_PORT, CDB_RAM_BIDIR_DUAL_PORT);
  // The size comes from depth times width: 2^6 * 16 and 2^7 * 8 are both 1024. The cross-check
  // looks at the addressed words instead: 16 * 1 on port A equals 8 * 2 on port B.
  shape(ram, CDB_RAM_PORT_A, {6, 16, 0, 0});
  shape(ram, CDB_RAM_PORT_B, {7, 8, 0, 1});
  EXPECT_EQ(CUT_RAM_UTIL::get_num_rambits(ram), 1024u);
  // Only the last address changes, so both depths still give 1024 bits, but port B now addresses 8
  // * 3 = 24 bits against 16 on port A.
  shape(ram, CDB_RAM_PORT_B, {7, 8, 0, 2});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_num_rambits(ram)),
            "porta_data_width * (porta_last_address - porta_first_address + 1) == portb_data_width * "
            "(portb_last_address - portb_first_address + 1)");
}

TEST_F(CutRamPropertiesTest, SimpleDualPortBitsMustAgreeWhenBothPortsSpanAddresses) {
  mode(ram, CDB_RAM_DUAL_PORT, CDB_RAM_DUAL_PORT);
  // Here the whole ports are compared: 2^9 * 32 = 16384 and 2^10 * 16 = 16384. Doubling port B's
  // width below makes it 32768, and the sizes no longer agree.
  shape(ram, CDB_RAM_PORT_A, {9, 32, 0, 511});
  shape(ram, CDB_RAM_PORT_B, {10, 16, 0, 1023});
  EXPECT_EQ(CUT_RAM_UTIL::get_num_rambits(ram), 16384u);
  shape(ram, CDB_RAM_PORT_B, {10, 32, 0, 1023});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_num_rambits(ram)), "porta_rambits == portb_rambits");

  // The two ports have the same shape, so the refusal can come only from port B lacking the
  // dual-port flag that port A has.
  CDB_ATOM_NODE* half_dual = per_port_ram();
  CUT_RAM_UTIL::set_ram_mode(half_dual, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT);
  shape(half_dual, CDB_RAM_PORT_A, {1, 1, 0, 1});
  shape(half_dual, CDB_RAM_PORT_B, {1, 1, 0, 1});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_num_rambits(half_dual)),
            "ram_mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_DUAL_PORT)");
}

// ROM and single-port RAMs, and RAMs of no dual mode, take the larger port's bits
// without a cross-check; the depth's shift is taken modulo 32.
TEST_F(CutRamPropertiesTest, OtherModesTakeTheLargerPortAndShiftModulo32) {
  for (CDB_RAM_FLAG_ENUM const flag : {CDB_RAM_ROM, CDB_RAM_SINGLE_PORT, CDB_RAM_QUAD_PORT}) {
    CDB_ATOM_NODE* node = per_port_ram();
    CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_A, flag);
    shape(node, CDB_RAM_PORT_A, {4, 8, 0, 15});
    // Address width 33 shifts by 1, giving 2 * 3 = 6 bits, so port A's 16 * 8 = 128 wins. Below,
    // 38 shifts by 6, giving 64 * 5 = 320, and port B wins.
    shape(node, CDB_RAM_PORT_B, {33, 3, 0, 0});
    EXPECT_EQ(CUT_RAM_UTIL::get_num_rambits(node), 128u) << flag;
    shape(node, CDB_RAM_PORT_B, {38, 5, 0, 0});
    EXPECT_EQ(CUT_RAM_UTIL::get_num_rambits(node), 320u) << flag;
  }
}

TEST_F(CutRamPropertiesTest, EmulatedRatioComparesDataAndLogicalWidths) {
  struct CASE {
    unsigned da, db, la, lb, ratio;
  };
  CURRENT_PART part("WYV-A5-F484-C6");
  // The ratio is the logical width ratio over the data width ratio: 16/1 over 16/2 is 2, and 64/4
  // over 32/8 is 4. Equal data widths give 1 although the logical widths differ sixteenfold, and a
  // data width of zero also gives 1 instead of a division by zero.
  for (CASE const& c : std::vector<CASE>{{16, 2, 16, 1, 2}, {8, 32, 4, 64, 4}, {8, 8, 4, 64, 1}, {0, 8, 4, 64, 1}}) {
    CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT);
    CUT_RAM_UTIL::set_data_width(ram, CDB_RAM_PORT_A, c.da);
    CUT_RAM_UTIL::set_data_width(ram, CDB_RAM_PORT_B, c.db);
    CUT_RAM_UTIL::set_logical_width(ram, CDB_RAM_PORT_A, c.la);
    CUT_RAM_UTIL::set_logical_width(ram, CDB_RAM_PORT_B, c.lb);
    EXPECT_EQ(CUT_RAM_UTIL::get_emulated_ratio(ram), c.ratio) << c.da << " " << c.db;
  }
  // Back to the widths of the first row, whose ratio is 2. Each 1 expected below is then due to
  // the setting, the mode or the part, and not to the widths.
  CUT_RAM_UTIL::set_data_width(ram, CDB_RAM_PORT_A, 16);
  CUT_RAM_UTIL::set_data_width(ram, CDB_RAM_PORT_B, 2);
  CUT_RAM_UTIL::set_logical_width(ram, CDB_RAM_PORT_A, 16);
  CUT_RAM_UTIL::set_logical_width(ram, CDB_RAM_PORT_B, 1);
  {
    // The inner block ends the setting's life; if it outlived the block, the ratio of 2 expected
    // further down would not come back.
    CFG_TEST_VALUE const skip("cut_skip_ram_emulated_ratio", "on");
    EXPECT_EQ(CUT_RAM_UTIL::get_emulated_ratio(ram), 1u);
  }
  // The single-port flag joins the dual-port flag still set from the loop and is enough to force
  // 1. Clearing it leaves dual port alone, and the ratio is 2 again.
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_SINGLE_PORT);
  EXPECT_EQ(CUT_RAM_UTIL::get_emulated_ratio(ram), 1u);
  CUT_RAM_UTIL::clear_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_SINGLE_PORT);
  EXPECT_EQ(CUT_RAM_UTIL::get_emulated_ratio(ram), 2u);
  // Becomes the current device while the first part object is still alive. Atom and widths are
  // unchanged, so the drop from 2 to 1 comes from the device.
  CURRENT_PART keeps_widths("FRE-M621-F256-C16");
  EXPECT_EQ(CUT_RAM_UTIL::get_emulated_ratio(ram), 1u);
}

TEST_F(CutRamPropertiesTest, ARamIsAnIntrinsicRomWhenNoPortCanWrite) {
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT);
  EXPECT_TRUE(CUT_RAM_UTIL::is_intrinsic_rom(ram)) << "no write enable";
  // A write enable tied to GND counts the same as a missing one; only a real driver, as connected
  // next, makes the RAM writable.
  in(ram, DB_IPORT_90)->set_gnd();
  EXPECT_TRUE(CUT_RAM_UTIL::is_intrinsic_rom(ram));
  in(ram, DB_IPORT_90)->insert_fanin(signal());
  EXPECT_FALSE(CUT_RAM_UTIL::is_intrinsic_rom(ram));

  // The core registers on enable 0 of a block of four enables: held at GND it stops
  // every write unless the port bypasses its input enable.
  CDB_ATOM_NODE* four = per_port_ram(CDB_ATOM_FREYAMO_RAM_ENUM);
  CUT_RAM_UTIL::set_ram_mode(four, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT);
  // The write enable is driven first, so the atom would be writable. That leaves the grounded
  // clock enable as the sole reason for the ROM result.
  in(four, DB_IPORT_90)->insert_fanin(signal());
  CUT_RAM_UTIL::set_ram_mode(four, CDB_RAM_PORT_A, CDB_RAM_CORE_CE0);
  in(four, DB_IPORT_CLOCK_ENABLE0)->set_gnd();
  EXPECT_TRUE(CUT_RAM_UTIL::is_intrinsic_rom(four));
  CUT_RAM_UTIL::set_ram_mode(four, CDB_RAM_PORT_A, CDB_RAM_INPUT_CE_BYPASS);
  EXPECT_FALSE(CUT_RAM_UTIL::is_intrinsic_rom(four));

  // A true dual port is a ROM only when neither port writes; a ROM always is; a RAM
  // of no operation mode never is.
  CDB_ATOM_NODE* tdp = per_port_ram();
  mode(tdp, CDB_RAM_BIDIR_DUAL_PORT, CDB_RAM_BIDIR_DUAL_PORT);
  // DB_IPORT_90 has no term on this atom, so the outcome turns on DB_IPORT_102 alone: driven means
  // writable, grounded means ROM.
  in(tdp, DB_IPORT_102)->insert_fanin(signal());
  EXPECT_FALSE(CUT_RAM_UTIL::is_intrinsic_rom(tdp));
  in(tdp, DB_IPORT_102)->set_gnd();
  EXPECT_TRUE(CUT_RAM_UTIL::is_intrinsic_rom(tdp));
  CDB_ATOM_NODE* rom = per_port_ram();
  CUT_RAM_UTIL::set_ram_mode(rom, CDB_RAM_PORT_A, CDB_RAM_ROM);
  EXPECT_TRUE(CUT_RAM_UTIL::is_intrinsic_rom(rom));
  EXPECT_FALSE(CUT_RAM_UTIL::is_intrinsic_rom(per_port_ram()));
}

// The address width is the base-2 logarithm of the depth, so 5 stands for 32 words. An id of -1 is
// the answer when no record fits, which is not an internal error: 64 words of 9 bits are within
// the limits but have no record.
struct FkCase {
  unsigned address_width, data_width;
  bool clocked, writable;
  int id;  // in dev_fk_records.def
};

TEST_F(CutRamPropertiesTest, LutRamsMatchTheirStructuredAsicRecordByDepthAndWidth) {
  DEV_FK_INFO const fk_info;
  for (FkCase const& c : std::vector<FkCase>{
           {5, 7, true, false, 2},    // "HRAM_D32_W7" missing, then "HRAM_D32_W7_FLIP_Y"
           {3, 10, true, false, 1},   // depth 8 looks up depth 16
           {3, 10, false, true, 1},   // writable without a clock
           {2, 4, false, false, 4},   // a ROM record
           {6, 9, true, false, -1}}) {
    CDB_ATOM_NODE* lutram = atom(CDB_ATOM_KESTRAMO_LUTRAM_ENUM);
    store().set_uint_data(lutram, CGA_UINT_ADDRESS_WIDTH, c.address_width);
    store().set_uint_data(lutram, CGA_UINT_DATA_WIDTH, c.data_width);
    // With the writable argument false, a driven clock is what makes the LUT-RAM count as written;
    // without either, the lookup goes to a ROM record.
    if (c.clocked) in(lutram, DB_CLOCK0)->insert_fanin(signal());
    EXPECT_EQ(CUT_RAM_UTIL::get_fk_id_from_atom_properties(&fk_info, lutram, c.writable), c.id) << c.address_width;
    // An enable held at GND makes the clock write nothing.
    if (c.clocked && !c.writable && c.id != -1) {
      in(lutram, DB_IPORT_CLOCK_ENABLE0)->set_gnd();
      // Only a different answer is required, since losing the clock may lead to another record or
      // to none.
      EXPECT_NE(CUT_RAM_UTIL::get_fk_id_from_atom_properties(&fk_info, lutram, false), c.id);
    }
  }
}

TEST_F(CutRamPropertiesTest, StructuredAsicLookupsRefuseWhatNoRecordCanHold) {
  DEV_FK_INFO const fk_info;
  struct CASE {
    unsigned address_width, data_width;
    char const* error;
  };
  // Address width 7 means 128 words, over the limit of 64. Width 40 must fail as well, and would
  // do so even if the shift wrapped modulo 32, as 2^8 is 256. The width limit depends on the
  // depth: 20 bits are reported at depth 8, but 10 at depth 64.
  for (CASE const& c : std::vector<CASE>{{0, 4, "addr_width >= 1"},
                                         {7, 4, "ram_depth <= 64"},
                                         {40, 4, "ram_depth <= 64"},
                                         {3, 0, "data_width >= 1"},
                                         {3, 21, "data_width <= 20"},
                                         {6, 11, "data_width <= 10"}}) {
    CDB_ATOM_NODE* lutram = atom(CDB_ATOM_KESTRAMO_LUTRAM_ENUM);
    store().set_uint_data(lutram, CGA_UINT_ADDRESS_WIDTH, c.address_width);
    store().set_uint_data(lutram, CGA_UINT_DATA_WIDTH, c.data_width);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_fk_id_from_atom_properties(&fk_info, lutram, true)), c.error);
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_fk_id_from_atom_properties(&fk_info, ram, true)),
            "get_fk_id_from_atom_properties() called for non LUTRAM atom");
  // This atom is no LUT-RAM either, yet the error names the table: the null check on fk_info comes
  // before the check of the atom's type.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_fk_id_from_atom_properties(nullptr, ram, true)), "fk_info != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_fk_id_from_atom_properties(&fk_info, nullptr, true)), "atom != 0");
}

TEST_F(CutRamPropertiesTest, TheFileNameIsPerPortOnlyOnPerPortElementsOfTheNewerTypes) {
  store().set_string_data(ram, CGA_STRING_INIT_FILE_2, "per_port.mif");
  // Both names are set on purpose, so the result shows which parameter takes precedence and not
  // merely which one is present.
  store().set_string_data(ram, CGA_STRING_INIT_FILE, "single.mif");
  EXPECT_EQ(CUT_RAM_UTIL::get_mif_filename(ram), "per_port.mif");
  CDB_ATOM_NODE* wyvrel = per_port_ram(CDB_ATOM_WYVREL_RAM_ENUM);
  store().set_string_data(wyvrel, CGA_STRING_INIT_FILE, "wyvrel.mif");
  EXPECT_EQ(CUT_RAM_UTIL::get_mif_filename(wyvrel), "wyvrel.mif");
  CDB_ATOM_NODE* plain = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  store().set_string_data(plain, CGA_STRING_INIT_FILE, "plain.mif");
  EXPECT_EQ(CUT_RAM_UTIL::get_mif_filename(plain), "plain.mif");
  // An atom that is not a RAM yields an empty name and no internal error.
  EXPECT_EQ(CUT_RAM_UTIL::get_mif_filename(atom(CDB_ATOM_DUSKAVEL_MAC_ENUM)), "");
}

// The three numbers before fmax are cast to their enums when they are applied. An fmax of 0 is an
// ordinary return value here, distinct from the internal errors tested further down.
struct LpFmaxCase {
  char const* part;
  CDB_RAM_FLAG_ENUM mode;
  bool use_ecc;
  unsigned ecc_pipeline, feed_through, unoc;
  unsigned fmax;
};

TEST_F(CutRamPropertiesTest, LowPowerFmaxFollowsSpeedGradeAndOperation) {
  // Rows that differ in one field show its effect: on the WYV part, dual port gives 540 with unoc
  // 1 and 0 with unoc 0. Quad port still gives 400 with unoc 0, so that value alone does not force
  // 0.
  for (LpFmaxCase const& c : std::vector<LpFmaxCase>{
           {"FRE-M621-F256-C12", CDB_RAM_BIDIR_DUAL_PORT, false, 0, 0, 1, 357},
           {"FRE-M620-F256-C26", CDB_RAM_DUAL_PORT, false, 0, 1, 1, 400},
           {"WYV-A5-F484-C6", CDB_RAM_DUAL_PORT, false, 0, 0, 1, 540},
           {"WYV-A5-F484-C6", CDB_RAM_DUAL_PORT, false, 0, 0, 0, 0},
           {"WYV-A5-F484-C6", CDB_RAM_QUAD_PORT, false, 0, 0, 0, 400},
           {"FRE-M621-F256-C1", CDB_RAM_DUAL_PORT, false, 0, 0, 1, 680},
           {"FRE-M621-F256-C1", CDB_RAM_ROM, true, 0, 0, 1, 850},
           {"FRE-M621-F256-C1", CDB_RAM_DUAL_PORT, true, 1, 0, 1, 500},
           {"FRE-M620-F256-C16", CDB_RAM_BIDIR_DUAL_PORT, false, 0, 0, 1, 445},
           {"FRE-M621-F256-C16", CDB_RAM_BIDIR_DUAL_PORT, false, 0, 0, 1, 290},
           {"FRE-M620-F256-C21", CDB_RAM_DUAL_PORT, false, 0, 0, 1, 375}}) {
    // Declared inside the loop body so that each row's device is destroyed before the next row
    // creates its own.
    CURRENT_PART part(c.part);
    CDB_ATOM_NODE* node = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
    CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_A, c.mode);
    if (c.use_ecc) CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_USE_ECC);
    CUT_RAM_UTIL::set_ecc_pipeline_stage_enabled(node, static_cast<CDB_ECC_PIPELINE_STAGE_ENABLED_ENUM>(c.ecc_pipeline));
    CUT_RAM_UTIL::set_mixed_port_feed_through_mode(node, static_cast<CDB_RAM_FEED_THROUGH_MODE_ENUM>(c.feed_through));
    CUT_RAM_UTIL::set_enable_unoc(node, static_cast<CDB_ENABLE_UNOC_ENUM>(c.unoc));
    EXPECT_EQ(CUT_RAM_UTIL::get_lp_fmax(node), c.fmax) << c.part << " " << c.mode;
  }
}

TEST_F(CutRamPropertiesTest, LowPowerFmaxRefusesUnlistedSpeedsAndModes) {
  // The atom has no mode yet either, so this also shows that the device is checked before the
  // mode. It needs a start without a current device; one left over from an earlier test would
  // change the message.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_lp_fmax(ram)), "current_device != NULL");
  {
    CURRENT_PART part("FRE-M621-F256-C16");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_lp_fmax(ram)), "Invalid Operation Mode");
  }
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT);
  // The mode is valid by now, so what fails is the lookup of this part's speed.
  CURRENT_PART unlisted("WYV-A5-F780-I7");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_lp_fmax(ram)),
            "Cut ram util fail to configure device speed for low power.");
}

TEST_F(CutRamPropertiesTest, EachInputRegisterHasItsObservableOutput) {
  struct CASE {
    DB_INPUT_PORT_TYPE input;
    char const* name;
    DB_OUTPUT_PORT_TYPE output;
  };
  for (CASE const& c : std::vector<CASE>{{DB_IPORT_103, "portb_re_reg", DB_OPORT_120},
                                         {DB_IPORT_PORT_A_ADDRESS, "porta_address_reg", DB_OPORT_123},
                                         {DB_IPORT_174, "portb_bytena_reg", DB_OPORT_126}}) {
    // Starts with other text to prove that the call replaces the name and does not append to it.
    std::string name = "old";
    EXPECT_EQ(CUT_RAM_UTIL::get_observable_port_type(c.input, name), c.output);
    EXPECT_EQ(name, c.name);
  }
  std::string name;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_observable_port_type(DB_CLOCK0, name)),
            "Unknown input port for RAM when calling get_observable_port_type()");
}

TEST_F(CutRamPropertiesTest, TheUniqueIdOfAPlacedRamIsKeptAtItsBlock) {
  DEV_DEVICE device(DEV_PART_MANAGER::get_part_enum_by_string("FRE-M620-F256-C16"));
  // The placement data must be loaded before get_place_info is used; ASSERT stops the test here
  // because everything below reads it.
  ASSERT_TRUE(device.get_die_info()->load(DEV_DIE_INFO_PLACE, ""));
  DYGR_PLACE_INFO const* place = device.get_die_info()->get_place_info();
  ram->set_location(DEV_ELEMENT_MEDIUM_EAB, 2);
  std::uint32_t const gid = CUT_RAM_UTIL::get_ram_uid_location(&device, ram);
  EXPECT_EQ(gid, place->get_gid_of_site(DEV_ELEMENT_MEDIUM_EAB, 2));
  EXPECT_EQ(place->get_element_enum(gid), DEV_ELEMENT_MEDIUM_EAB);
  // Without a location the answer is the illegal id, not an internal error, so callers have to
  // compare against it.
  ram->unplace();
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_uid_location(&device, ram), DEV_ILLEGAL_GLOBAL_ID);
}

TEST_F(CutRamPropertiesTest, UserParametersNameTheLogicalRamAndAddThePortFlags) {
  HDB_NAME_TABLE names;
  HDB_INSTANCE_NAME* logical = names.create_path("top|mem");
  // Set before the call to show that set_user_parameters adds its flags to port A's mode and keeps
  // what was there.
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_REG_ADDRESS);
  CUT_RAM_UTIL::set_user_parameters(*ram->as_dynamic(), logical, "contents.mif", {CDB_RAM_DUAL_PORT},
                                    {CDB_RAM_DUAL_PORT, CDB_RAM_INPUT_CLOCK1});
  unsigned id = 0;
  EXPECT_TRUE(store().get_hdbid_data(ram, CGA_HDBID_LOGICAL_NAME_ID, &id));
  EXPECT_EQ(id, logical->get_id());
  std::string file;
  EXPECT_TRUE(store().get_string_data(ram, CGA_STRING_INIT_FILE, &file));
  EXPECT_EQ(file, "contents.mif");
  // No argument asks for this feed-through mode; set_user_parameters leaves the atom with it.
  EXPECT_EQ(CUT_RAM_UTIL::get_mixed_port_feed_through_mode(ram), CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(ram, CDB_RAM_PORT_A), (CUT_RAM_MODE{CDB_RAM_REG_ADDRESS, CDB_RAM_DUAL_PORT}));
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(ram, CDB_RAM_PORT_B), (CUT_RAM_MODE{CDB_RAM_DUAL_PORT, CDB_RAM_INPUT_CLOCK1}));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_user_parameters(*atom(CDB_ATOM_DUSKAVEL_MAC_ENUM)->as_dynamic(),
                                                                  logical, "", {}, {})),
            "res");
}

}  // namespace
