/*
 * Checks functions that work on the mode flags and input terms of a RAM atom: rewiring its clock
 * enables, recognizing a true dual-port RAM that behaves as a swapped simple dual-port one, and
 * choosing its write modes. A test describes the RAM by flags per port and by connected terms,
 * calls the function, then reads both back, because rewiring has to change flags and terms in
 * step. In the rewiring tests, enables 0 and 2 serve clock 0, and enables 1 and 3 serve clock 1.
 * Each test runs with a device that the fixture creates and destroys.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "cdb/cdb_atom_term.h"
#include "cut_ram_util_sys.h"
#include "cut_ram_write_mode.h"
#include "dev/dev_part_manager.h"
#include "dsym/dsym.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

// The RAMs of the rewiring rules have four clock enables, as the Freyamo RAM does.
struct CutRamOlderFamilyTest : RamTest {
  // Created after the base fixture's netlist, which it needs, and before the constructor body
  // creates the device.
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_FREYAMO_RAM_ENUM);

  // EXPECT is used because the ASSERT macros return from the function, which a constructor does
  // not allow. If the device cannot be created, the test body still runs, but the test is reported
  // as failed.
  CutRamOlderFamilyTest() {
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6")));
  }
  // A destructor body runs before members and bases are destroyed, so the device goes first and
  // the netlist with its atoms after it.
  ~CutRamOlderFamilyTest() override { DMGR_UTILITY::destroy_device(); }

  // Returns the existing term or creates it, so a test can name the same port repeatedly and keep
  // working on one term.
  static CDB_ATOM_ITERM* in(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* term = node->get_input_term_by_type(port);
    return term ? term : node->create_input_term(port);
  }
  // Every call makes a new cell with its own output, so two signals never share a pointer and a
  // test can tell drivers apart by comparing addresses.
  CDB_ATOM_OTERM* signal() { return atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM)->create_output_term(DB_COMB_OUT); }
  static void flags(CDB_ATOM_NODE* node, CDB_RAM_PORT_ENUM port, std::initializer_list<CDB_RAM_FLAG_ENUM> set) {
    CUT_RAM_UTIL::set_ram_mode(node, port, CUT_RAM_MODE(set));
  }
  // A missing term counts as having no source, so a check for an expected driver fails cleanly
  // instead of dereferencing null.
  static CDB_ATOM_OTERM* source_of(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM const* term = node->get_input_term_by_type(port);
    return term ? term->get_source() : nullptr;
  }
};

// Both answer false even with a null first argument, and without raising an internal error.
TEST_F(CutRamOlderFamilyTest, OmbriskIiLegalityStubsRefuseEverything) {
  EXPECT_FALSE(cut_ombriskii_post_mapping_ram_is_legal(nullptr, ram, true));
  EXPECT_FALSE(cut_ombriskii_post_routing_ram_is_legal(nullptr, ram, false));
}

TEST_F(CutRamOlderFamilyTest, ATrueDualPortThatNeverWritesPortAWithPortBUnreadIsASwappedSimpleDualPort) {
  CUT_RAM_UTIL::set_block_type(ram, CDB_RAM_BLOCK_TYPE_MEDIUM);
  // The question may only be asked of a RAM whose port A is true dual-port. Without that flag the
  // call raises an error that quotes the condition, and with it the same atom gets an answer.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(ram)),
            "CUT_RAM_UTIL::ram_mode_is(meab_atom, CDB_RAM_PORT_A, CDB_RAM_BIDIR_DUAL_PORT)");
  flags(ram, CDB_RAM_PORT_A, {CDB_RAM_BIDIR_DUAL_PORT});
  EXPECT_FALSE(cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(ram)) << "no write enable";
  // Tying the term to ground is what shows that port A never writes. A RAM without the term, as in
  // the check before, does not qualify.
  in(ram, DB_IPORT_90)->set_gnd();
  EXPECT_TRUE(cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(ram));
  // An output term that exists but has no fanout still counts as unread; the first reader attached
  // to it turns the answer to false.
  CDB_ATOM_OTERM* port_b_out = ram->create_output_term(DB_PORT_B_DATA_OUT);
  EXPECT_TRUE(cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(ram)) << "an unread output";
  port_b_out->insert_fanout(in(atom(CDB_ATOM_DUSKAVEL_FF_ENUM), DB_DATA_IN));
  EXPECT_FALSE(cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(ram));

  CDB_ATOM_NODE* writing = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  CUT_RAM_UTIL::set_block_type(writing, CDB_RAM_BLOCK_TYPE_AUTO);
  flags(writing, CDB_RAM_PORT_A, {CDB_RAM_BIDIR_DUAL_PORT});
  // Here a register drives the write enable, so port A can write and the RAM is an ordinary true
  // dual-port one.
  in(writing, DB_IPORT_90)->insert_fanin(atom(CDB_ATOM_DUSKAVEL_FF_ENUM)->create_output_term(DB_REG_OUT));
  EXPECT_FALSE(cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(writing));
  CUT_RAM_UTIL::set_block_type(writing, CDB_RAM_BLOCK_TYPE_LARGE);
  // The block type is checked as well: automatic was accepted above, while large raises an error.
  // Only the presence of a text is tested, not its wording.
  EXPECT_NE(INTERNAL_ERROR_TEXT(cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(writing)), "");
}

TEST_F(CutRamOlderFamilyTest, AMissingTermIsMadeWithTheSourcePortsConnection) {
  CDB_ATOM_OTERM* driver = signal();
  in(ram, DB_IPORT_CLOCK_ENABLE0)->insert_fanin(driver);
  // The inversion is part of the connection: a copy that took only the driver would enable the
  // registers at the opposite level.
  in(ram, DB_IPORT_CLOCK_ENABLE0)->set_invert(true);
  CDB_ATOM_ITERM* made = cut_create_iterm_from_input_if_necessary(ram, DB_IPORT_CLOCK_ENABLE2, DB_IPORT_CLOCK_ENABLE0);
  // The following checks dereference the new term, so a null result has to end the test here.
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(ram->get_input_term_by_type(DB_IPORT_CLOCK_ENABLE2), made);
  EXPECT_EQ(made->get_port_type(), DB_IPORT_CLOCK_ENABLE2);
  EXPECT_TRUE(made->is_used_as(DB_IPORT_CLOCK_ENABLE2));
  EXPECT_EQ(made->get_source(), driver);
  EXPECT_TRUE(made->is_inverted());
  // The connection is copied, not moved: the source port must still have its driver afterwards.
  EXPECT_EQ(ram->get_input_term_by_type(DB_IPORT_CLOCK_ENABLE0)->get_source(), driver);

  // An existing term is answered as it is; a term made from an unconnected port is
  // unconnected, one made from a tie carries it.
  EXPECT_EQ(cut_create_iterm_from_input_if_necessary(ram, DB_IPORT_CLOCK_ENABLE2, DB_CLOCK1), made);
  EXPECT_EQ(made->get_source(), driver);
  // Creates the clock 1 term without a driver, so the next call finds a source term that exists
  // but is not connected.
  in(ram, DB_CLOCK1);
  EXPECT_FALSE(cdb_is_connected(cut_create_iterm_from_input_if_necessary(ram, DB_IPORT_CLOCK_ENABLE3, DB_CLOCK1)));
  in(ram, DB_IPORT_CLOCK_ENABLE1)->set_gnd();
  EXPECT_TRUE(cut_create_iterm_from_input_if_necessary(ram, DB_IPORT_369, DB_IPORT_CLOCK_ENABLE1)->is_logical_gnd());

  // A null atom and the out-of-range port type are refused with texts of their own, so a caller
  // can tell which argument was wrong.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_iterm_from_input_if_necessary(nullptr, DB_CLOCK0, DB_CLOCK1)),
            "cut_create_iterm_from_input_if_necessary() is called with null atom pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_iterm_from_input_if_necessary(
                ram, dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), DB_CLOCK1)),
            "cut_create_iterm_from_input_if_necessary() is called with invalid port type");
}

// Clock 0's input registers on enable 0, its core registers on none: enable 2 takes
// enable 0's driver and the input registers; a second call finds nothing to do.
TEST_F(CutRamOlderFamilyTest, InputRegistersMoveToTheSecondEnableDrivenLikeTheFirst) {
  // Both rules must agree on this case, and each gets a new atom because the first call changes
  // the flags and terms it works on.
  for (auto rewire : {&cut_rewire_enable_for_vt3_rams, &cut_rewire_enable_for_vt4_rams}) {
    CDB_ATOM_NODE* node = atom(CDB_ATOM_FREYAMO_RAM_ENUM);
    flags(node, CDB_RAM_PORT_A, {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE0});
    CDB_ATOM_OTERM* driver = signal();
    in(node, DB_IPORT_CLOCK_ENABLE0)->insert_fanin(driver);
    EXPECT_TRUE(rewire(node));
    EXPECT_EQ(source_of(node, DB_IPORT_CLOCK_ENABLE2), driver);
    // The input flag goes from enable 0 to enable 2 and no core flag appears: core registers
    // without an enable must stay without one.
    EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(node, CDB_RAM_PORT_A),
              (CUT_RAM_MODE{CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE2}));
    // The return value says whether something changed. With the input registers already on enable
    // 2, the rule must leave the atom alone.
    EXPECT_FALSE(rewire(node));
  }
}

TEST_F(CutRamOlderFamilyTest, SharedInputAndCoreEnablesMoveTogether) {
  // Unlike the case before, the core registers use enable 0 too, so both flags have to change to
  // enable 2 and keep the same driver.
  flags(ram, CDB_RAM_PORT_A, {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE0, CDB_RAM_CORE_CE0});
  CDB_ATOM_OTERM* driver = signal();
  in(ram, DB_IPORT_CLOCK_ENABLE0)->insert_fanin(driver);
  EXPECT_TRUE(cut_rewire_enable_for_vt3_rams(ram));
  EXPECT_EQ(source_of(ram, DB_IPORT_CLOCK_ENABLE2), driver);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(ram, CDB_RAM_PORT_A),
            (CUT_RAM_MODE{CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE2, CDB_RAM_CORE_CE2}));
  EXPECT_FALSE(cut_rewire_enable_for_vt3_rams(ram));

  // Registers without any enable get enable 2 tied to VCC.
  CDB_ATOM_NODE* free_running = atom(CDB_ATOM_FREYAMO_RAM_ENUM);
  // No flag names an enable, so these registers always run. Afterwards the flags do name enable 2,
  // and the tie to VCC is what keeps the behaviour the same.
  flags(free_running, CDB_RAM_PORT_A, {CDB_RAM_REG_ADDRESS});
  EXPECT_TRUE(cut_rewire_enable_for_vt4_rams(free_running));
  EXPECT_TRUE(free_running->get_input_term_by_type(DB_IPORT_CLOCK_ENABLE2)->is_logical_vcc());
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(free_running, CDB_RAM_PORT_A),
            (CUT_RAM_MODE{CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE2, CDB_RAM_CORE_CE2}));
}

// Core registers on enable 2 with unenabled input registers: only the Veltrona III
// rule moves the core to enable 0, and only while the output registers have no enable.
TEST_F(CutRamOlderFamilyTest, ACoreOnTheSecondEnableMovesOnlyOnVeltronaIiiWithoutOutputEnable) {
  // Builds a new atom per call, since a successful rewire alters it. The argument adds output
  // registers on enable 0, the condition that has to block the move.
  auto core_on_second_enable = [&](bool output_enable) {
    CDB_ATOM_NODE* node = atom(CDB_ATOM_FREYAMO_RAM_ENUM);
    flags(node, CDB_RAM_PORT_A, {CDB_RAM_REG_ADDRESS, CDB_RAM_CORE_CE2});
    if (output_enable) flags(node, CDB_RAM_PORT_A, {CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CE0});
    in(node, DB_IPORT_CLOCK_ENABLE2)->insert_fanin(signal());
    return node;
  };
  CDB_ATOM_NODE* vt4 = core_on_second_enable(false);
  // The mode is kept so that the refusal can be checked in full: a rule that answers false must
  // also leave the flags untouched.
  CUT_RAM_MODE const before = CUT_RAM_UTIL::get_ram_mode(vt4, CDB_RAM_PORT_A);
  EXPECT_FALSE(cut_rewire_enable_for_vt4_rams(vt4));
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(vt4, CDB_RAM_PORT_A), before);
  EXPECT_FALSE(cut_rewire_enable_for_vt3_rams(core_on_second_enable(true)));

  CDB_ATOM_NODE* vt3 = core_on_second_enable(false);
  // The driver has to be fetched before the call, because the rewire disconnects enable 2.
  CDB_ATOM_OTERM* driver = source_of(vt3, DB_IPORT_CLOCK_ENABLE2);
  EXPECT_TRUE(cut_rewire_enable_for_vt3_rams(vt3));
  EXPECT_EQ(source_of(vt3, DB_IPORT_CLOCK_ENABLE0), driver);
  EXPECT_FALSE(cdb_is_connected(vt3->get_input_term_by_type(DB_IPORT_CLOCK_ENABLE2)));
  // The core registers keep their driver, now on enable 0. The input registers, which had no
  // enable, are assigned to enable 2, whose term is left unconnected.
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(vt3, CDB_RAM_PORT_A),
            (CUT_RAM_MODE{CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE2, CDB_RAM_CORE_CE0}));
}

TEST_F(CutRamOlderFamilyTest, InputOnTheFirstAndCoreOnTheSecondEnableSwapTheirTerms) {
  flags(ram, CDB_RAM_PORT_A, {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE0, CDB_RAM_CORE_CE2});
  CDB_ATOM_ITERM* first = in(ram, DB_IPORT_CLOCK_ENABLE0);
  CDB_ATOM_ITERM* second = in(ram, DB_IPORT_CLOCK_ENABLE2);
  first->insert_fanin(signal());
  second->insert_fanin(signal());
  // The vt4 rule is tried first on the same atom; its refusal must leave the flags and terms as
  // they were, or the swap below would start from another state.
  EXPECT_FALSE(cut_rewire_enable_for_vt4_rams(ram));
  EXPECT_TRUE(cut_rewire_enable_for_vt3_rams(ram));
  // The term objects themselves change places, so each keeps its own driver. The port each is used
  // as must follow, or lookup by port and the term's own record would disagree.
  EXPECT_EQ(ram->get_input_term_by_type(DB_IPORT_CLOCK_ENABLE2), first);
  EXPECT_EQ(ram->get_input_term_by_type(DB_IPORT_CLOCK_ENABLE0), second);
  EXPECT_TRUE(first->is_used_as(DB_IPORT_CLOCK_ENABLE2));
  EXPECT_TRUE(second->is_used_as(DB_IPORT_CLOCK_ENABLE0));
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(ram, CDB_RAM_PORT_A),
            (CUT_RAM_MODE{CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE2, CDB_RAM_CORE_CE0}));
}

// The two clocks are treated separately: clock 0 moves from enable 0 to 2 and clock 1 from enable
// 1 to 3, each with its own driver. Port B has no core enable flag and must not gain one.
TEST_F(CutRamOlderFamilyTest, PortBOnClockOneIsRewiredOnItsOwnEnables) {
  flags(ram, CDB_RAM_PORT_A, {CDB_RAM_DUAL_PORT, CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE0, CDB_RAM_CORE_CE0});
  flags(ram, CDB_RAM_PORT_B, {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1, CDB_RAM_INPUT_CE1});
  in(ram, DB_IPORT_CLOCK_ENABLE0)->insert_fanin(signal());
  CDB_ATOM_OTERM* clock1_enable = signal();
  in(ram, DB_IPORT_CLOCK_ENABLE1)->insert_fanin(clock1_enable);
  EXPECT_TRUE(cut_rewire_enable_for_vt3_rams(ram));
  EXPECT_EQ(source_of(ram, DB_IPORT_CLOCK_ENABLE3), clock1_enable);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(ram, CDB_RAM_PORT_A),
            (CUT_RAM_MODE{CDB_RAM_DUAL_PORT, CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE2, CDB_RAM_CORE_CE2}));
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(ram, CDB_RAM_PORT_B),
            (CUT_RAM_MODE{CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1, CDB_RAM_INPUT_CE3}));
  EXPECT_FALSE(cut_rewire_enable_for_vt3_rams(ram));
}

// Neither port has the clock 1 flag, so both run on clock 0, yet port A's inputs use enable 0 and
// port B's use enable 2. One clock cannot be rewired for both, so the call raises an error instead
// of choosing.
TEST_F(CutRamOlderFamilyTest, PortsSharingAClockMustShareItsEnables) {
  flags(ram, CDB_RAM_PORT_A, {CDB_RAM_DUAL_PORT, CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE0});
  flags(ram, CDB_RAM_PORT_B, {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CE2});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_rewire_enable_for_vt3_rams(ram)),
            "clk0_input_enable == CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_PORT_B_ADDRESS)");
}

// One row of the write-mode table: the flags of each port, the feed-through setting between the
// ports, and the mode expected for each. The text is printed with a failed check, since the rows
// share one loop.
struct WRITE_MODE_CASE {
  char const* what;
  std::vector<CDB_RAM_FLAG_ENUM> a, b;
  CDB_RAM_FEED_THROUGH_MODE_ENUM feed_through;
  CDB_RAM_FLAG_ENUM write_a, write_b;
};

// OLD and NEW are settings for reads through the other port, while OLD_DATA and NEW_DATA are flags
// for reads through the same port. The names are close, but they belong in different columns.
constexpr auto OLD = CDB_RAM_FEED_THROUGH_MODE_OLD_DATA;
constexpr auto NEW = CDB_RAM_FEED_THROUGH_MODE_NEW_DATA;
constexpr auto DONT_CARE = CDB_RAM_FEED_THROUGH_MODE_DONT_CARE;
constexpr auto M1 = CDB_RAM_WRITE_MODE_1;
constexpr auto M2 = CDB_RAM_WRITE_MODE_2;
constexpr auto M3 = CDB_RAM_WRITE_MODE_3;
constexpr auto TDP = CDB_RAM_BIDIR_DUAL_PORT;
constexpr auto SDP = CDB_RAM_DUAL_PORT;
constexpr auto NEW_DATA = CDB_RAM_SAME_PORT_NEW_DATA;
constexpr auto OLD_DATA = CDB_RAM_SAME_PORT_OLD_DATA;

// The mode is chosen per port: with old data between the ports, a true dual-port RAM whose port B
// alone reads new data gets mode 3 on A and mode 2 on B. The same flag can also count differently
// by RAM mode: with the don't-care setting, old data gives mode 3 on a single-port RAM but mode 1
// on a simple dual-port one.
TEST_F(CutRamOlderFamilyTest, WriteModesFollowTheReadDuringWriteSettings) {
  for (WRITE_MODE_CASE const& c : std::vector<WRITE_MODE_CASE>{
           {"intrinsic ROM", {CDB_RAM_ROM}, {}, OLD, M1, M1},
           {"single port, new data", {CDB_RAM_SINGLE_PORT, NEW_DATA}, {}, OLD, M1, M1},
           {"single port, old data", {CDB_RAM_SINGLE_PORT, OLD_DATA}, {OLD_DATA}, DONT_CARE, M3, M3},
           {"true dual, B new data, old mixed", {TDP}, {TDP, NEW_DATA}, OLD, M3, M2},
           {"true dual, A new data, old mixed", {TDP, NEW_DATA}, {TDP}, OLD, M2, M3},
           {"true dual, both new data, old mixed", {TDP, NEW_DATA}, {TDP, NEW_DATA}, OLD, M2, M2},
           {"true dual, A new data, new mixed", {TDP, NEW_DATA}, {TDP}, NEW, M2, M3},
           {"simple dual, don't care", {SDP}, {SDP}, DONT_CARE, M1, M1},
           {"simple dual, old data, don't care", {SDP, OLD_DATA}, {SDP, OLD_DATA}, DONT_CARE, M1, M1},
           {"true dual, old data", {TDP, OLD_DATA}, {TDP, OLD_DATA}, NEW, M3, M3},
           {"true dual, B on clock 1 with old data", {TDP}, {TDP, CDB_RAM_INPUT_CLOCK1, OLD_DATA}, NEW, M1, M3},
       }) {
    CDB_ATOM_NODE* node = atom(CDB_ATOM_WYVREL_RAM_ENUM);
    // Flags are set one at a time and must add up: a port listed with TDP and NEW_DATA has to end
    // with both before the mode is chosen.
    for (CDB_RAM_FLAG_ENUM flag : c.a) CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_A, flag);
    for (CDB_RAM_FLAG_ENUM flag : c.b) CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_B, flag);
    CUT_RAM_UTIL::set_mixed_port_feed_through_mode(node, c.feed_through);
    // Both terms are driven in every row, so the rows differ only in their flags and their
    // feed-through setting.
    in(node, DB_IPORT_90)->insert_fanin(signal());
    in(node, DB_IPORT_102)->insert_fanin(signal());
    cut_ram_set_write_mode(node);
    EXPECT_EQ(CUT_RAM_UTIL::get_write_mode(node, CDB_RAM_PORT_A), c.write_a) << c.what;
    EXPECT_EQ(CUT_RAM_UTIL::get_write_mode(node, CDB_RAM_PORT_B), c.write_b) << c.what;
  }
}

TEST_F(CutRamOlderFamilyTest, WriteModesAreAddedToTheNewerFamiliesRamsOnly) {
  // Mode 3 is set beforehand to show that the function adds its choice without clearing an earlier
  // one: the ROM ends with modes 1 and 3 together.
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, {CDB_RAM_ROM, CDB_RAM_WRITE_MODE_3});
  cut_ram_set_write_mode(ram);
  EXPECT_EQ(CUT_RAM_UTIL::get_ram_mode(ram, CDB_RAM_PORT_A),
            (CUT_RAM_MODE{CDB_RAM_ROM, CDB_RAM_WRITE_MODE_1, CDB_RAM_WRITE_MODE_3}));

  for (CDB_ATOM_TYPE const type : {CDB_ATOM_DUSKAVEL_RAM_ENUM, CDB_ATOM_FREYAMO_RAM_ENUM}) {
    CDB_ATOM_NODE* node = atom(type);
    CUT_RAM_UTIL::set_ram_mode(node, CDB_RAM_PORT_A, CDB_RAM_ROM);
    cut_ram_set_write_mode(node);
    // Only port A was marked as ROM, but port B has to receive mode 1 as well.
    EXPECT_EQ(CUT_RAM_UTIL::get_write_mode(node, CDB_RAM_PORT_B), CDB_RAM_WRITE_MODE_1) << type;
  }
  CDB_ATOM_NODE* lutram = atom(CDB_ATOM_KESTRAMO_LUTRAM_ENUM);
  CUT_RAM_UTIL::set_ram_mode(lutram, CDB_RAM_PORT_A, CDB_RAM_ROM);
  cut_ram_set_write_mode(lutram);
  // The LUT-RAM is skipped without an error, and its mode reads as unknown because no write-mode
  // flag was added.
  EXPECT_EQ(CUT_RAM_UTIL::get_write_mode(lutram, CDB_RAM_PORT_A), CDB_RAM_FLAG_UNKNOWN);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_ram_set_write_mode(nullptr)), "atom != NULL");
}

}  // namespace
