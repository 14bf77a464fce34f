// Renumbering the clock inputs of clock buffers and clock selects: the select lines
// rewired to constants, old lines or new tables so each setting selects the same clock.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "current_device.h"
#include "cut_clkbuf_util.h"
#include "cut_clkbuf_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "numbered_name.h"

namespace {

using U = CUT_CLKBUF_UTIL;
using NB = NETLIST_BUILDER;

// A table of one input repeated over the six inputs of the family's cells.
constexpr std::uint64_t INVERSE_OF_DATA_A = 0x5555555555555555ull;

// The first argument is the number of table entries, two for one input and 64 for six, and the
// second is the input to change. Inverting input 1 of 0b0110 swaps entries 0 and 1 with 2 and 3,
// giving 0b1001. Tying input 0 of it to 1 keeps entries 1 and 3, which are 1 and 0, giving 0b01. A
// table of no entries gives 0, and the full 64 must not lose bits.
TEST(CutClkbufLutMask, InvertedAndConstantInputs) {
  struct CASE {
    std::uint64_t seen, expected;
  } const cases[] = {
      {cut_clkbuf_find_lut_mask_for_inverted_input(2, 0, 0b01), 0b10},
      {cut_clkbuf_find_lut_mask_for_inverted_input(4, 1, 0b0110), 0b1001},
      {cut_clkbuf_find_lut_mask_for_inverted_input(0, 0, 0b01), 0},
      {cut_clkbuf_find_lut_mask_for_constant_input(4, 0, 0b0110, true), 0b01},
      {cut_clkbuf_find_lut_mask_for_constant_input(4, 0, 0b0110, false), 0b10},
      {cut_clkbuf_find_lut_mask_for_constant_input(4, 1, 0b0110, true), 0b01},
      {cut_clkbuf_find_lut_mask_for_constant_input(0, 0, 0b0110, true), 0},
      {cut_clkbuf_find_lut_mask_for_inverted_input(64, 5, ~std::uint64_t{0}), ~std::uint64_t{0}},
  };
  for (auto const& c : cases) EXPECT_EQ(c.seen, c.expected);
}

// A clock buffer (four clock inputs, two select lines, no inversion on them) and a
// clock select (the same ports, inverting its select lines), on the current device.
class CutClkbufRemap : public ::testing::Test {
 protected:
  CDB_ATOM_NODE* lcell(std::string const& name) { return m_builder.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name); }
  CDB_ATOM_OTERM* signal(std::string const& name) { return NB::out(lcell(name), DB_COMB_OUT); }
  CDB_ATOM_ITERM* line(CDB_ATOM_NODE* atom, unsigned short b) { return NB::in(atom, DB_CLOCK_SELECT, b); }
  // Looks the terminal up by its present index, so after a remapping the same index can answer
  // another terminal.
  CDB_ATOM_ITERM* inclk(CDB_ATOM_NODE* atom, unsigned short i) { return atom->get_input_term_by_type(DB_IN_CLK, i); }
  // Clock inputs 0 to 3 driven by clocks c0 to c3.
  void drive_inclks(CDB_ATOM_NODE* atom) {
    for (unsigned short i = 0; i < 4; ++i) NB::connect(signal(numbered("c", i)), NB::in(atom, DB_IN_CLK, i));
  }
  // A missing terminal and one without a driver both answer null.
  CDB_ATOM_OTERM* source_of(CDB_ATOM_ITERM const* term) { return term ? term->get_source() : nullptr; }
  // The cells a remapping made, into the netlist that owns the rest.
  void adopt(std::list<CDB_ATOM_NODE*> const& cells) {
    // A remapping hands its new cells back without placing them in the netlist; until this is done
    // nothing there owns them.
    for (CDB_ATOM_NODE* cell : cells) m_builder.top()->add_node(cell);
  }

  CURRENT_DEVICE const m_device{"DUS-D4-F484-C6"};
  NETLIST_BUILDER m_builder;
  CDB_ATOM_NODE* buf = m_builder.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "buf");
  CDB_ATOM_NODE* sel = m_builder.atom(CDB_ATOM_DUSKAVEL_CLKSELECT_ENUM, "sel");
  // Starts at a value that is no count, so that an expected 0 shows the call wrote it.
  int lut_count = -1;
  // After a call that modifies, this holds the cells of that call alone; earlier ones are not kept
  // in it.
  std::list<CDB_ATOM_NODE*> cells;
};

// Entry i of the mapping is the new index of old clock input i, so {0, 1, 2, 3} must leave both
// select lines and all four clocks in place, at no cost in cells.
TEST_F(CutClkbufRemap, TheIdentityKeepsEachLineOnItsOwnSignal) {
  CDB_ATOM_OTERM* a = signal("a");
  CDB_ATOM_OTERM* b = signal("b");
  NB::connect(a, line(buf, 0));
  NB::connect(b, line(buf, 1));
  drive_inclks(buf);
  EXPECT_TRUE(U::remap_inclks_and_clkselects(buf, {0, 1, 2, 3}, &lut_count, &cells, true));
  EXPECT_EQ(lut_count, 0);
  EXPECT_TRUE(cells.empty());
  EXPECT_EQ(source_of(line(buf, 0)), a);
  EXPECT_EQ(source_of(line(buf, 1)), b);
  EXPECT_FALSE(line(buf, 0)->is_inverted());
  for (unsigned short i = 0; i < 4; ++i) EXPECT_EQ(source_of(inclk(buf, i))->get_atom()->get_string_hpath(), numbered("c", i));
}

// Swapping inputs 0 and 1 makes new bit 0 the inverse of old bit 0. The clock select can invert at
// its port; the clock buffer cannot and needs a cell holding a table.
TEST_F(CutClkbufRemap, SwappingTwoInputsInvertsTheLineOrTakesATable) {
  CDB_ATOM_OTERM* s = signal("s");
  NB::connect(s, line(sel, 0));
  NB::connect(s, line(buf, 0));
  std::vector<int> const swap = {1, 0};

  EXPECT_TRUE(U::remap_inclks_and_clkselects(sel, swap, nullptr, nullptr, true)) << "the select port inverts";
  EXPECT_EQ(source_of(line(sel, 0)), s);
  EXPECT_TRUE(line(sel, 0)->is_inverted());
  // Both new indexes, 0 and 1, have bit 1 clear, so the second line is tied low.
  EXPECT_TRUE(line(sel, 1)->is_logical_gnd());

  // A remapping that needs a cell is refused when the caller gives no counter for it; the clock
  // select above needed none and passed without one.
  EXPECT_FALSE(U::remap_inclks_and_clkselects(buf, swap, nullptr, nullptr, false)) << "a table, nowhere to count it";
  EXPECT_TRUE(U::remap_inclks_and_clkselects(buf, swap, &lut_count, nullptr, false));
  EXPECT_EQ(lut_count, 1);
  EXPECT_EQ(source_of(line(buf, 0)), s) << "nothing changes without modify";

  // This call must really change the buffer; the tests below would read an empty list if it
  // failed, hence the assertion that stops the test.
  ASSERT_TRUE(U::remap_inclks_and_clkselects(buf, swap, &lut_count, &cells, true));
  adopt(cells);
  ASSERT_EQ(cells.size(), 1u);
  CDB_ATOM_NODE* table = cells.front();
  EXPECT_EQ(source_of(line(buf, 0))->get_atom(), table);
  EXPECT_FALSE(line(buf, 0)->is_inverted());
  EXPECT_EQ(source_of(table->get_input_term_by_type(DB_DATA_A)), s);
  EXPECT_EQ(table->get_input_term_by_type(DB_DATA_B), nullptr) << "one input";
  EXPECT_EQ(table->get_lutmask(), INVERSE_OF_DATA_A);
}

// A new line is worked out only over the inputs that are mapped. When its bit is the same for all
// of them, a constant does and no cell is made.
TEST_F(CutClkbufRemap, LinesWhoseBitNeverChangesAreTiedToConstants) {
  CDB_ATOM_OTERM* a = signal("a");
  NB::connect(a, line(buf, 0));
  // 0 -> 1, 1 -> 3: bit 0 always set, bit 1 follows old bit 0.
  ASSERT_TRUE(U::remap_inclks_and_clkselects(buf, {1, 3}, &lut_count, &cells, true));
  EXPECT_TRUE(line(buf, 0)->is_logical_vcc());
  EXPECT_EQ(source_of(line(buf, 1)), a);
  // 0 -> 0, 1 -> 2: bit 0 always clear.
  ASSERT_TRUE(U::remap_inclks_and_clkselects(buf, {0, 2}, &lut_count, &cells, true));
  EXPECT_TRUE(line(buf, 0)->is_logical_gnd());
  EXPECT_EQ(lut_count, 0);

  // A mapping that keeps no clock input, whether empty or all -1, is refused.
  EXPECT_FALSE(U::remap_inclks_and_clkselects(buf, {}, &lut_count, &cells, false));
  EXPECT_FALSE(U::remap_inclks_and_clkselects(buf, {-1, -1, -1, -1}, &lut_count, &cells, false));
}

TEST_F(CutClkbufRemap, ATableOverTheLinesWithASource) {
  CDB_ATOM_OTERM* x = signal("x");
  NB::connect(x, line(buf, 0));
  line(buf, 1)->set_vcc();
  // Old index 0 goes to 0, 1 to 3, 2 to 1 and 3 to 2. New bit 0 is thus the exclusive or of the
  // old bits, which needs a table, and new bit 1 equals old bit 0, which needs only rewiring.
  std::vector<int> const mapping = {0, 3, 1, 2};
  std::string const before = buf->dump();
  ASSERT_TRUE(U::remap_inclks_and_clkselects(buf, mapping, &lut_count, nullptr, false));
  EXPECT_EQ(lut_count, 1);
  // A call without modify answers and counts but leaves the buffer as it was.
  EXPECT_EQ(buf->dump(), before);

  ASSERT_TRUE(U::remap_inclks_and_clkselects(buf, mapping, &lut_count, &cells, true));
  adopt(cells);
  ASSERT_EQ(cells.size(), 1u);
  CDB_ATOM_NODE* table = cells.front();
  EXPECT_EQ(table->get_lutmask(), INVERSE_OF_DATA_A) << "line 1 at VCC leaves the inverse of x";
  EXPECT_EQ(source_of(table->get_input_term_by_type(DB_DATA_A)), x);
  EXPECT_EQ(source_of(line(buf, 0))->get_atom(), table);
  EXPECT_EQ(source_of(line(buf, 1)), x) << "new bit 1 is old bit 0";
  EXPECT_EQ(table->get_instance_name(),
            HDB_INSTANCE_NAME::find_synthesized_name(buf->get_instance_name(), ""));
}

// The mapping is applied twice to the same buffer, so the second cell finds the first synthesized
// name taken and must get the suffix _1.
TEST_F(CutClkbufRemap, TwoTablesOfOneBufferNeverShareAName) {
  CDB_ATOM_OTERM* x = signal("x");
  NB::connect(x, line(buf, 0));
  line(buf, 1)->set_vcc();
  std::vector<int> const mapping = {0, 3, 1, 2};
  ASSERT_TRUE(U::remap_inclks_and_clkselects(buf, mapping, &lut_count, &cells, true));
  adopt(cells);
  CDB_ATOM_NODE* first = cells.front();
  // Now both lines have a source: the second table takes both.
  ASSERT_TRUE(U::remap_inclks_and_clkselects(buf, mapping, &lut_count, &cells, true));
  adopt(cells);
  ASSERT_EQ(cells.size(), 1u);
  CDB_ATOM_NODE* second = cells.front();
  EXPECT_NE(second->get_instance_name(), first->get_instance_name());
  EXPECT_EQ(second->get_instance_name(),
            HDB_INSTANCE_NAME::find_synthesized_name(buf->get_instance_name(), "_1"));
  EXPECT_EQ(source_of(second->get_input_term_by_type(DB_DATA_A))->get_atom(), first);
  EXPECT_EQ(source_of(second->get_input_term_by_type(DB_DATA_B)), x);
}

// Old input 1 goes to 0 and old input 2 to 3. Input 0 is marked -1 and input 3 lies past the end
// of the mapping; both count as not mapped.
TEST_F(CutClkbufRemap, InputsNotMappedMoveToFreeIndexesAndLoseTheirDrivers) {
  drive_inclks(sel);
  // The terminals are held by pointer, because the remapping moves the terminals themselves to new
  // indexes and a later lookup by index would find others.
  CDB_ATOM_ITERM* old0 = inclk(sel, 0);
  CDB_ATOM_ITERM* old1 = inclk(sel, 1);
  CDB_ATOM_ITERM* old3 = inclk(sel, 3);
  std::string const before = sel->dump();
  ASSERT_TRUE(U::remap_inclks_and_clkselects(sel, {-1, 0, 3}, &lut_count, &cells, false));
  EXPECT_EQ(sel->dump(), before);

  ASSERT_TRUE(U::remap_inclks_and_clkselects(sel, {-1, 0, 3}, &lut_count, &cells, true));
  EXPECT_EQ(inclk(sel, 0), old1);
  EXPECT_EQ(source_of(old1)->get_atom()->get_string_hpath(), "c1");
  EXPECT_EQ(source_of(inclk(sel, 3))->get_atom()->get_string_hpath(), "c2");
  EXPECT_EQ(inclk(sel, 1), old0) << "the lowest free index";
  EXPECT_EQ(inclk(sel, 2), old3);
  // An input that is not mapped can no longer be selected, so its clock is disconnected.
  for (CDB_ATOM_ITERM const* moved : {old0, old3}) EXPECT_FALSE(moved->is_connected(true));
  EXPECT_EQ(old3->get_port_index(), 2);
}

TEST_F(CutClkbufRemap, AnImpossibleRemappingChangesNothing) {
  NB::connect(signal("a"), line(buf, 0));
  NB::connect(signal("b"), line(buf, 1));
  drive_inclks(buf);
  // New line 0 would take old line 1; new line 1 needs a table, with nowhere to count it.
  std::vector<int> const mapping = {0, 2, 3, 1};
  std::string const before = buf->dump();
  EXPECT_FALSE(U::remap_inclks_and_clkselects(buf, mapping, nullptr, nullptr, false));
  // With modify set, an impossible remapping is an internal error and not an answer of false, so
  // callers ask without modify first.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::remap_inclks_and_clkselects(buf, mapping, nullptr, nullptr, true)),
            "!modify || result");
  EXPECT_EQ(buf->dump(), before);
  EXPECT_FALSE(U::remap_inclks_and_clkselects(buf, {1, 1}, &lut_count, &cells, false)) << "one index twice";
  EXPECT_FALSE(U::remap_inclks_and_clkselects(buf, {4}, &lut_count, &cells, false)) << "no clock input 4";
  // A counter is given this time but no list to hand the new cell back in, which is an error when
  // modifying. The buffer must still be unchanged afterwards.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(U::remap_inclks_and_clkselects(buf, {0, 2, 3, 1}, &lut_count, nullptr, true)),
            "inserted_lcells != NULL");
  EXPECT_EQ(buf->dump(), before);
}

// Making a table cell depends on the current device, so without one the buffer's swap is refused,
// while the clock select's, done by inversion, still succeeds.
TEST_F(CutClkbufRemap, ATableNeedsACurrentDevice) {
  NB::connect(signal("s"), line(buf, 0));
  DMGR_UTILITY::destroy_device();
  EXPECT_FALSE(U::remap_inclks_and_clkselects(buf, {1, 0}, &lut_count, &cells, false));
  EXPECT_TRUE(U::remap_inclks_and_clkselects(sel, {1, 0}, &lut_count, &cells, false)) << "no table";
  // The part that m_device was made with is current again before the fixture is taken down.
  EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6")));
}

TEST_F(CutClkbufRemap, RemappingNeedsABufferWithClockInputsAndSelectLines) {
  // A clock buffer by type, but of a kind without select lines, so it passes the first check and
  // fails at the search for the select port.
  CDB_ATOM_NODE* single = m_builder.named(m_builder.top()->create_node(CDB_DUSKAVEL_CLKBUF_10000_ENUM), "single");
  std::pair<std::string, std::string> const cases[] = {
      {INTERNAL_ERROR_TEXT(U::remap_inclks_and_clkselects(nullptr, {}, nullptr, nullptr, false)),
       "atom != NULL && (atom->is_clkbuf() || atom->is_clkselect())"},
      {INTERNAL_ERROR_TEXT(U::remap_inclks_and_clkselects(lcell("cell"), {}, nullptr, nullptr, false)),
       "atom != NULL && (atom->is_clkbuf() || atom->is_clkselect())"},
      {INTERNAL_ERROR_TEXT(U::remap_inclks_and_clkselects(single, {}, nullptr, nullptr, false)),
       "port_map.port_type_index == DB_CLOCK_SELECT"},
      {INTERNAL_ERROR_TEXT(U::remap_inclks_and_clkselects(buf, {0, 1, 2, 3, 4}, nullptr, nullptr, false)),
       "MEM_STATIC_CAST(int, new_inclk_mappings.size()) <= max_inclks"},
      {INTERNAL_ERROR_TEXT(cut_clkbuf_insert_iterm_fanin(nullptr, nullptr, false)),
       "iterm != NULL && source_signal != NULL"},
      {INTERNAL_ERROR_TEXT(cut_clkbuf_create_unordered_iterm(nullptr, DB_IN_CLK, 0)), "atom != NULL"},
  };
  // Five mappings for four clock inputs is an internal error, unlike an index out of range or used
  // twice, which the tests above see answered with false.
  for (auto const& [seen, expected] : cases) EXPECT_EQ(seen, expected);
}

}  // namespace
