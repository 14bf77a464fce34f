/*
 * Checks the CUT_RAM_UTIL accessors against the parameter store behind them. Many tests write
 * through one side and read through the other, so a wrong id shows up even where a setter and its
 * getter agree. One table of per-port members drives three tests, since those members differ only
 * in their ids and refusal texts. The atoms come from a fixture whose netlist lives for one test,
 * and a DSP atom stands for an atom that refuses the parameters. The last tests use no atoms: they
 * check a family predicate and a query on the current device.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

// Refusal texts are compared for equality, so both strings must match the raised messages
// character for character. They differ only in the word Generic, and which of the two a member
// raises can change with the path and with reading or writing.
std::string const NOT_SUPPORTED = "CUT_RAM_UTIL does not support the target device family";
std::string const GENERIC_NOT_SUPPORTED = "CUT_RAM_UTIL Generic does not support the target device family";

using PORT_GETTER = unsigned (*)(CDB_ATOM_NODE const*, CDB_RAM_PORT_ENUM);
using PORT_SETTER = void (*)(CDB_ATOM_NODE*, CDB_RAM_PORT_ENUM, unsigned);

// A per-port member pair with the ids it uses, and the texts of its refusals on the
// single path and on the per-port path.
struct PORT_MEMBER {
  // Put in the trace of each loop pass, so a failure tells which member it belongs to.
  char const* name;
  PORT_GETTER get;
  PORT_SETTER set;
  // False for a member that has only the port pair. Its single id is then a mere placeholder and
  // its two single-path texts are empty, so a test has to look at this flag before it uses them.
  bool has_single;
  CGA_UINT_DATA_ENUM single;
  CGA_UINT_DATA_ENUM port_a;
  CGA_UINT_DATA_ENUM port_b;
  // The single texts apply to an atom off the per-port element. A member that has only the pair
  // takes the per-port path there too, and so raises its per-port text.
  std::string get_single, get_per_port, set_single, set_per_port;
};

// Fills the first three fields of a row, so name, get and set must stay first and in this order in
// PORT_MEMBER. MEMBER(data_width), for instance, gives the text "data_width" and the addresses of
// get_data_width and set_data_width.
#define MEMBER(name) #name, &CUT_RAM_UTIL::get_##name, &CUT_RAM_UTIL::set_##name
// These short names must be defined after the strings they refer to and before the table: globals
// of one source file are initialized in order of definition, and the table copies the texts while
// it is built.
std::string const& T1 = NOT_SUPPORTED;
std::string const& T2 = GENERIC_NOT_SUPPORTED;
// The four texts that end a row are, in order, single read, per-port read, single write and
// per-port write. The data_width row, T2, T1, T2, T2, therefore expects the text without Generic
// only for a read on the per-port path.
std::vector<PORT_MEMBER> const PORT_MEMBERS = {
    {MEMBER(logical_depth), true, CGA_UINT_LOGICAL_RAM_DEPTH, CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH,
     CGA_UINT_PORT_B_LOGICAL_RAM_DEPTH, T1, T1, T1, T1},
    {MEMBER(logical_width), true, CGA_UINT_LOGICAL_RAM_WIDTH, CGA_UINT_PORT_A_LOGICAL_RAM_WIDTH,
     CGA_UINT_PORT_B_LOGICAL_RAM_WIDTH, T1, T1, T1, T1},
    {MEMBER(address_width), true, CGA_UINT_ADDRESS_WIDTH, CGA_UINT_PORT_A_ADDRESS_WIDTH,
     CGA_UINT_PORT_B_ADDRESS_WIDTH, T1, T1, T1, T1},
    {MEMBER(address2_width), false, {}, CGA_UINT_PORT_A_ADDRESS2_WIDTH, CGA_UINT_PORT_B_ADDRESS2_WIDTH, "", T1, "",
     T1},
    {MEMBER(byte_enable_mask_width), true, CGA_UINT_BYTE_ENABLE_MASK_WIDTH, CGA_UINT_PORT_A_BYTE_ENABLE_MASK_WIDTH,
     CGA_UINT_PORT_B_BYTE_ENABLE_MASK_WIDTH, T1, T1, T1, T1},
    {MEMBER(data_width), true, CGA_UINT_DATA_WIDTH, CGA_UINT_PORT_A_DATA_WIDTH, CGA_UINT_PORT_B_DATA_WIDTH, T2, T1,
     T2, T2},
    {MEMBER(data_width_mode), false, {}, CGA_UINT_PORT_A_DATA_WIDTH_MODE, CGA_UINT_PORT_B_DATA_WIDTH_MODE, "", T2,
     "", T2},
    {MEMBER(first_address), true, CGA_UINT_FIRST_ADDRESS, CGA_UINT_PORT_A_FIRST_ADDRESS,
     CGA_UINT_PORT_B_FIRST_ADDRESS, T2, T1, T1, T1},
    {MEMBER(first_bit_number), true, CGA_UINT_FIRST_BIT_NUMBER, CGA_UINT_PORT_A_FIRST_BIT_NUMBER,
     CGA_UINT_PORT_B_FIRST_BIT_NUMBER, T2, T1, T1, T1},
    {MEMBER(last_address), true, CGA_UINT_LAST_ADDRESS, CGA_UINT_PORT_A_LAST_ADDRESS, CGA_UINT_PORT_B_LAST_ADDRESS,
     T2, T1, T1, T2},
};
#undef MEMBER

using CutRamUtilTest = RamTest;

// The two stored widths differ, so the answer tells which id was read. Asking for both ports gives
// port B's 18, because only port A selects the port-A id.
TEST_F(CutRamUtilTest, PerPortElementReadsThePortsPairOtherRamsTheSingleValue) {
  CDB_ATOM_NODE* per_port = per_port_ram();
  store().set_uint_data(per_port, CGA_UINT_PORT_A_LOGICAL_RAM_WIDTH, 36);
  store().set_uint_data(per_port, CGA_UINT_PORT_B_LOGICAL_RAM_WIDTH, 18);
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_width(per_port, CDB_RAM_PORT_A), 36u);
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_width(per_port, CDB_RAM_PORT_B), 18u);
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_width(per_port, CDB_RAM_PORT_BOTH), 18u);

  // The 36 under the port-A id is a decoy: off the per-port element a written single value wins,
  // so both ports answer 9.
  CDB_ATOM_NODE* single = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  store().set_uint_data(single, CGA_UINT_LOGICAL_RAM_WIDTH, 9);
  store().set_uint_data(single, CGA_UINT_PORT_A_LOGICAL_RAM_WIDTH, 36);
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_width(single, CDB_RAM_PORT_A), 9u);
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_width(single, CDB_RAM_PORT_B), 9u);
}

// Each member writes and reads its own ids: the single one unless the atom is per-port
// (or the member has only the pair), the port-A id for port A, the port-B id otherwise.
TEST_F(CutRamUtilTest, EachPortMemberUsesItsIds) {
  // Each pass creates its own atoms, so a value written for one member cannot satisfy the check of
  // another.
  for (PORT_MEMBER const& m : PORT_MEMBERS) {
    SCOPED_TRACE(m.name);
    CDB_ATOM_NODE* per_port = per_port_ram();
    m.set(per_port, CDB_RAM_PORT_A, 11);
    m.set(per_port, CDB_RAM_PORT_B, 22);
    EXPECT_EQ(stored_uint(per_port, m.port_a), 11u);
    EXPECT_EQ(stored_uint(per_port, m.port_b), 22u);
    // Reading for both ports must take the same branch as port B and give 22, not port A's 11.
    EXPECT_EQ(m.get(per_port, CDB_RAM_PORT_BOTH), 22u);

    CDB_ATOM_NODE* single = atom(CDB_ATOM_WYVREL_RAM_ENUM);
    m.set(single, CDB_RAM_PORT_B, 33);
    // With a single id, the write for port B lands there and a read for port A sees the same 33.
    // With only the pair, 33 goes to the port-B id, and port A, never written, reads 0.
    EXPECT_EQ(stored_uint(single, m.has_single ? m.single : m.port_b), 33u);
    EXPECT_EQ(m.get(single, CDB_RAM_PORT_A), m.has_single ? 33u : 0u);
  }
}

// A RAM that never had its element's form written reads the other form its design
// gives: a block RAM given per-port values, a per-port RAM given one value.
TEST_F(CutRamUtilTest, EachPortMemberReadsTheOtherFormWhenItsOwnWasNeverWritten) {
  for (PORT_MEMBER const& m : PORT_MEMBERS) {
    if (!m.has_single) continue;
    SCOPED_TRACE(m.name);
    CDB_ATOM_NODE* block = atom(CDB_ATOM_WYVREL_RAM_ENUM);
    // With only port A written, port B answers port A's 16 as well. Once port B has its own 8,
    // that value takes over for port B.
    store().set_uint_data(block, m.port_a, 16);
    EXPECT_EQ(m.get(block, CDB_RAM_PORT_A), 16u);
    EXPECT_EQ(m.get(block, CDB_RAM_PORT_B), 16u);
    store().set_uint_data(block, m.port_b, 8);
    EXPECT_EQ(m.get(block, CDB_RAM_PORT_B), 8u);
    // A written zero still counts as written: the single value 0 now hides the 16 of port A. The
    // fallback thus depends on whether the atom's own form is defined, not on whether it is
    // nonzero.
    store().set_uint_data(block, m.single, 0);
    EXPECT_EQ(m.get(block, CDB_RAM_PORT_A), 0u);

    CDB_ATOM_NODE* per_port = per_port_ram();
    // The same rule in the other direction: the single 4 answers for port B until port B's own
    // value 2 is written.
    store().set_uint_data(per_port, m.single, 4);
    EXPECT_EQ(m.get(per_port, CDB_RAM_PORT_B), 4u);
    store().set_uint_data(per_port, m.port_b, 2);
    EXPECT_EQ(m.get(per_port, CDB_RAM_PORT_B), 2u);
  }
}

// The texts of refused reads and writes on each path: a LUT-RAM keeps only single
// values, so on the per-port element it refuses every pair; a DSP block keeps none.
TEST_F(CutRamUtilTest, RefusedPortMembersRaiseTheTextOfThePathTaken) {
  // Being on the per-port element sends this atom down the per-port path for every member, while
  // the DSP atom below takes the single path wherever a member has one.
  CDB_ATOM_NODE* no_pairs = per_port_ram(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  CDB_ATOM_NODE* no_values = atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  for (PORT_MEMBER const& m : PORT_MEMBERS) {
    SCOPED_TRACE(m.name);
    // INTERNAL_ERROR_TEXT runs the call and gives the text of the internal error it raised, so an
    // accessor that accepted the atom would fail the comparison too.
    EXPECT_EQ(INTERNAL_ERROR_TEXT(m.get(no_pairs, CDB_RAM_PORT_A)), m.get_per_port);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(m.set(no_pairs, CDB_RAM_PORT_B, 1)), m.set_per_port);
    // A member with only the pair has no single path to refuse on. For address2_width the DSP atom
    // therefore gives T1, and for data_width_mode T2, both taken from the per-port column.
    EXPECT_EQ(INTERNAL_ERROR_TEXT(m.get(no_values, CDB_RAM_PORT_A)), m.has_single ? m.get_single : m.get_per_port);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(m.set(no_values, CDB_RAM_PORT_A, 1)), m.has_single ? m.set_single : m.set_per_port);
  }
}

// The DSP atom has none of these parameters, so every getter must answer with a default of its
// own. The defaults are not uniform: the mixed-port mode reads 2, several enables read 1 and the
// clears read 0, so one shared fallback value would not do.
TEST_F(CutRamUtilTest, AbsentEnumeratedParametersReadAsTheirDefaults) {
  CDB_ATOM_NODE* dsp = atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  EXPECT_EQ(CUT_RAM_UTIL::get_block_type(dsp), CDB_RAM_BLOCK_TYPE_AUTO);
  EXPECT_EQ(CUT_RAM_UTIL::get_target_block_type(dsp), CDB_RAM_BLOCK_TYPE_AUTO);
  EXPECT_EQ(CUT_RAM_UTIL::get_physical_port(dsp), CDB_RAM_PORT_UNKNOWN);
  EXPECT_EQ(CUT_RAM_UTIL::get_content_view(dsp), CDB_RAM_PORT_UNKNOWN);
  EXPECT_EQ(CUT_RAM_UTIL::get_mixed_port_feed_through_mode(dsp), 2u);
  EXPECT_EQ(CUT_RAM_UTIL::get_ecc_pipeline_stage_enabled(dsp), 1u);
  EXPECT_EQ(CUT_RAM_UTIL::get_enable_ecc_encoder_bypass(dsp), 1u);
  EXPECT_EQ(CUT_RAM_UTIL::get_enable_force_to_zero(dsp), 1u);
  EXPECT_EQ(CUT_RAM_UTIL::get_enable_coherent_read(dsp), 1u);
  EXPECT_EQ(CUT_RAM_UTIL::get_optimization_option(dsp), 0u);
  EXPECT_EQ(CUT_RAM_UTIL::get_port_a_rdaddress_clear(dsp), 0u);
  EXPECT_EQ(CUT_RAM_UTIL::get_port_b_rdaddress_clear(dsp), 0u);
  EXPECT_EQ(CUT_RAM_UTIL::get_enable_unoc(dsp), 1u);
  EXPECT_EQ(CUT_RAM_UTIL::get_enable_unoc_place_contiguous(dsp), 0u);
  EXPECT_EQ(CUT_RAM_UTIL::get_port_a_address_clear(dsp), 0u);
  EXPECT_EQ(CUT_RAM_UTIL::get_port_b_address_clear(dsp), 0u);
  EXPECT_EQ(CUT_RAM_UTIL::get_data_interleave_width_in_bits(dsp), 0u);
  EXPECT_EQ(CUT_RAM_UTIL::get_data_interleave_offset_in_bits(dsp), 0u);
}

// A RAM's block type never written reads as AUTO, though the store answers an unwritten
// enumeration with 0 (the small block); one written reads as written, small included.
TEST_F(CutRamUtilTest, AnUnwrittenBlockTypeIsAuto) {
  CDB_ATOM_NODE* unwritten = atom(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  EXPECT_EQ(CUT_RAM_UTIL::get_block_type(unwritten), CDB_RAM_BLOCK_TYPE_AUTO);
  for (CDB_RAM_BLOCK_TYPE_ENUM type : {CDB_RAM_BLOCK_TYPE_SMALL, CDB_RAM_BLOCK_TYPE_MEDIUM, CDB_RAM_BLOCK_TYPE_AUTO}) {
    // A new atom for each type, so that the value read can only come from the write in this pass.
    CDB_ATOM_NODE* ram = atom(CDB_ATOM_DUSKAVEL_RAM_ENUM);
    CUT_RAM_UTIL::set_block_type(ram, type);
    EXPECT_EQ(CUT_RAM_UTIL::get_block_type(ram), type);
  }
}

// Every enumerated setter writes its id (read back through its getter) and names
// itself when the store refuses.
TEST_F(CutRamUtilTest, EnumeratedSettersWriteTheirIdAndNameThemselvesWhenRefused) {
  // The setters take different enumeration types, so they are wrapped to share one signature: set
  // writes the value 1 cast to the right type, and get widens the answer to unsigned.
  struct CASE {
    char const* name;
    std::function<void(CDB_ATOM_NODE*)> set;
    std::function<unsigned(CDB_ATOM_NODE const*)> get;
  };
// The name is used three times: as text for the expected message and to form the setter and the
// getter. Each expansion ends with a comma, which lets the expansions follow one another in an
// initializer list.
#define CASE_OF(name, type) \
  {#name, [](CDB_ATOM_NODE* a) { CUT_RAM_UTIL::set_##name(a, type(1)); }, \
   [](CDB_ATOM_NODE const* a) -> unsigned { return CUT_RAM_UTIL::get_##name(a); }},
  // The list macro applies CASE_OF to each of its entries, so a parameter added there is tested
  // here without further work. The content view is not taken from that list and is appended by
  // hand.
  std::vector<CASE> const cases = {CUT_RAM_UTIL_ENUM_PARAMETERS(CASE_OF) CASE_OF(content_view, CDB_RAM_PORT_ENUM)};
#undef CASE_OF
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  CDB_ATOM_NODE* dsp = atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(ram);
    EXPECT_EQ(c.get(ram), 1u);
    // The expected text is built from the case's name: content_view must raise
    // "CUT_RAM_UTIL::set_content_view() does not support target device family".
    EXPECT_EQ(INTERNAL_ERROR_TEXT(c.set(dsp)),
              std::string("CUT_RAM_UTIL::set_") + c.name + "() does not support target device family");
  }
}

// Port B is stored as 1 for all three atoms, but the id that holds it depends on the atom type:
// two use the content view id, the third uses the init file layout id.
TEST_F(CutRamUtilTest, ContentViewIdFollowsTheAtomType) {
  CDB_ATOM_NODE* wyvrel = atom(CDB_ATOM_WYVREL_RAM_ENUM);
  CDB_ATOM_NODE* duskavel = atom(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  CDB_ATOM_NODE* kestramo = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  for (CDB_ATOM_NODE* node : {wyvrel, duskavel, kestramo}) CUT_RAM_UTIL::set_content_view(node, CDB_RAM_PORT_B);
  EXPECT_EQ(stored_enum(wyvrel, CGA_ENUM_CONTENT_VIEW), 1);
  EXPECT_EQ(stored_enum(duskavel, CGA_ENUM_CONTENT_VIEW), 1);
  EXPECT_EQ(stored_enum(kestramo, CGA_ENUM_INIT_FILE_LAYOUT), 1);
  // Finding the value under the layout id is not enough; the setter must not have written the
  // content view id as well.
  EXPECT_FALSE(store().is_defined(kestramo, CGA_KIND_ENUM, CGA_ENUM_CONTENT_VIEW));
}

TEST_F(CutRamUtilTest, BistEnableIsReadAndWrittenOnlyWithTheSwitchOn) {
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  CDB_ATOM_NODE* dsp = atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  // The stored encoding runs against intuition: 0 stands for enabled and 1 for disabled. The value
  // is put straight into the store, so the reads below do not depend on the setter.
  store().set_enum_data(ram, CGA_ENUM_BIST_ENA, 0);
  {
    // The inner block ends the life of this setting before the one that turns the switch on is
    // created.
    CFG_TEST_VALUE const off("m20k_allow_use_of_bist_feature", "off");
    // With the switch off the stored 0 is not consulted and the answer is false; with it on, the
    // same 0 reads as true.
    EXPECT_EQ(CUT_RAM_UTIL::get_bist_ena(ram), CDB_BIST_ENA_FALSE);
    // Had this write reached the store, the value would have become 1, so the 0 found next shows
    // that it was dropped.
    CUT_RAM_UTIL::set_bist_ena(ram, CDB_BIST_ENA_FALSE);
    EXPECT_EQ(stored_enum(ram, CGA_ENUM_BIST_ENA), 0);
    // A dropped write never gets as far as the store's refusal, so even the DSP atom raises
    // nothing here. With the switch on, the same call raises the setter's text.
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_bist_ena(dsp, CDB_BIST_ENA_TRUE)), "");
  }
  CFG_TEST_VALUE const on("m20k_allow_use_of_bist_feature", "on");
  EXPECT_EQ(CUT_RAM_UTIL::get_bist_ena(ram), CDB_BIST_ENA_TRUE);
  EXPECT_EQ(CUT_RAM_UTIL::get_bist_ena(dsp), CDB_BIST_ENA_FALSE);
  CUT_RAM_UTIL::set_bist_ena(ram, CDB_BIST_ENA_FALSE);
  EXPECT_EQ(stored_enum(ram, CGA_ENUM_BIST_ENA), 1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_bist_ena(dsp, CDB_BIST_ENA_TRUE)),
            "CUT_RAM_UTIL::set_bist_ena() does not support target device family");
}

TEST_F(CutRamUtilTest, InterleaveSettersWriteTheirIdsAndNameThemselvesWhenRefused) {
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_FREYAMO_RAM_ENUM);
  // The two values differ, so width and offset ids that were exchanged would be noticed. The
  // offset is read straight from the store, which checks the id itself.
  CUT_RAM_UTIL::set_data_interleave_width_in_bits(ram, 8);
  CUT_RAM_UTIL::set_data_interleave_offset_in_bits(ram, 3);
  EXPECT_EQ(CUT_RAM_UTIL::get_data_interleave_width_in_bits(ram), 8u);
  EXPECT_EQ(stored_uint(ram, CGA_UINT_DATA_INTERLEAVE_OFFSET_IN_BITS), 3u);

  CDB_ATOM_NODE* dsp = atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_data_interleave_width_in_bits(dsp, 1)),
            "CUT_RAM_UTIL::set_data_interleave_width_in_bits() does not support target device family");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_data_interleave_offset_in_bits(dsp, 1)),
            "CUT_RAM_UTIL::set_data_interleave_offset_in_bits() does not support target device family");
}

// An atom without content reads as empty, also right after another atom's content was read.
TEST_F(CutRamUtilTest, ContentReadsBackAndIsEmptyWithoutOne) {
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  // Seventy bits do not fit in one 64-bit word, and the first and last are set, so a lost tail or
  // a changed length makes the comparison fail.
  KTL_BOOL_VECTOR content(70);
  content.set(0);
  content.set(69);
  CUT_RAM_UTIL::set_content(ram, content);
  EXPECT_EQ(CUT_RAM_UTIL::get_content(ram), content);

  CDB_ATOM_NODE* dsp = atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  EXPECT_TRUE(CUT_RAM_UTIL::get_content(dsp).empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_content(dsp, content)),
            "CUT_RAM_UTIL::set_content() does not support target device family");
}

// The test creates no output terms on either atom, so the answer must come from the atom type and
// not from what is connected: 2 for the first, 0 for the second.
TEST_F(CutRamUtilTest, EccStatusWidthIsThePortMapsWidthOfTheOutput) {
  EXPECT_EQ(CUT_RAM_UTIL::get_eccstatus_width(atom(CDB_ATOM_KESTRAMO_RAM_ENUM)), 2u);
  EXPECT_EQ(CUT_RAM_UTIL::get_eccstatus_width(atom(CDB_ATOM_DUSKAVEL_RAM_ENUM)), 0u);
}

// Value 23 is the one refused, and its neighbour 22 is accepted, which fixes the lower edge of the
// exclusion. The predicate needs neither an atom nor a device, hence no fixture.
TEST(CutRamUtilFamilies, EveryFamilyButOneUsesTheLayer) {
  EXPECT_FALSE(CUT_RAM_UTIL::family_uses_cut_ram_util(static_cast<DEV_FAMILY_ENUM>(23)));
  EXPECT_TRUE(CUT_RAM_UTIL::family_uses_cut_ram_util(DEV_FAMILY_KESTRAMO));
  EXPECT_TRUE(CUT_RAM_UTIL::family_uses_cut_ram_util(static_cast<DEV_FAMILY_ENUM>(22)));
}

struct CutRamUtilRkDevice : testing::Test {
  // The current device is global state. Destroying it here rather than in the test body also
  // covers a test that an ASSERT ends early, so no device is carried over into the next test.
  ~CutRamUtilRkDevice() override { DMGR_UTILITY::destroy_device(); }
};

// Neighbouring part numbers answer differently, true for M620 and false for M621, so the answer
// has to come from the base device looked up for the part and not from a span of part names.
TEST_F(CutRamUtilRkDevice, ChosenByTheCurrentPartsBaseDevice) {
  struct CASE {
    char const* part;
    bool rk;
  };
  for (CASE const c : {CASE{"FRE-M620-F256-C16", true}, CASE{"FRE-M621-F256-C16", false},
                       CASE{"FRE-M622-F256-C16", true}, CASE{"FRE-M627-F256-C16", true},
                       CASE{"FRE-M628-F256-C16", false}}) {
    SCOPED_TRACE(c.part);
    // The query takes no argument and looks at the current device, so a failed creation must end
    // the test; going on would question the device of the previous pass.
    ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string(c.part)));
    EXPECT_EQ(CUT_RAM_UTIL::is_rk_device(), c.rk);
  }
}

// Creating the device succeeds, so the error comes from the query itself: it quotes the condition
// that failed instead of answering false for such a part.
TEST_F(CutRamUtilRkDevice, APartWithoutBaseDeviceIsAnInternalError) {
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A7-F780-C5")));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::is_rk_device()), "base_device != DEV_DEVICE_INVALID");
}

}  // namespace
