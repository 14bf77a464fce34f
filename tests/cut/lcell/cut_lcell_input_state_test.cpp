// Input-state snapshots of logic cells and the masks re-expressed after their data
// terms moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_lcell_util_sys.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"

namespace {

using STATE = std::unique_ptr<CUT_LCELL_UTIL::INPUT_STATE>;
using lcell_fixture::CELLS;

// Maps 0 to 7 onto data a to h, which relies on the port enumerators being consecutive.
DB_INPUT_PORT_TYPE data_port(unsigned k) { return DB_INPUT_PORT_TYPE(DB_DATA_A + k); }

// Mode switches of a test cell.
enum MODE : unsigned { LUT = 0, EXT = 1, SHARED = 2, ARITH = 4 };

// Most tests follow one sequence: make a cell, take a snapshot of its input terms, move the terms,
// then ask for the mask that fits the new places. The snapshot has to come before the move, since
// it is the sole record of where each term used to sit.
class CutLcellInputState : public testing::Test {
 protected:
  // A cell with a driven term at each port and the modes given; an arithmetic cell's
  // sum output drives a load.
  CDB_ATOM_NODE* make_cell(CDB_ATOM_TYPE type, std::uint64_t mask, std::vector<DB_INPUT_PORT_TYPE> const& ports,
                           unsigned modes = LUT) {
    CDB_ATOM_NODE* cell = m_cells.cell(mask, type);
    for (DB_INPUT_PORT_TYPE port : ports) m_cells.drive(cell, port);
    // The modes are bits and may be combined: ARITH | SHARED gives an adder that also has the
    // shared arithmetic bit. Extended and shared modes are bits on the atom, while arithmetic mode
    // follows from a used sum output.
    if (modes & EXT) cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
    if (modes & SHARED) cell->set_bit(CDB_ATOM_BITS_SHARED_ARITH);
    if (modes & ARITH) m_cells.load(cell, DB_SUM_OUT);
    return cell;
  }

  CELLS m_cells;
};

struct MOVE {
  DB_INPUT_PORT_TYPE from, to;
};

// Moves the terms at once: each term that sat at `from` now sits at `to`.
void move_terms(CDB_ATOM_NODE* cell, std::vector<MOVE> const& moves) {
  std::vector<CDB_ATOM_ITERM*> terms;
  // All terms are looked up before the first one moves. In a swap of a and b, looking up b after a
  // had moved there could return the term of a again.
  for (MOVE const& move : moves) terms.push_back(cell->get_input_term_by_type(move.from, 0));
  for (std::size_t k = 0; k < moves.size(); ++k) cell->replace_input_term_by_type(terms[k], moves[k].to);
}

TEST_F(CutLcellInputState, SnapshotHoldsTheTermOfEachDataPort) {
  CDB_ATOM_NODE* cell = make_cell(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, 0, {DB_DATA_A, DB_DATA_B, DB_DATA_H});
  STATE state;
  CUT_LCELL_UTIL::get_input_state(cell, state);
  ASSERT_TRUE(state);
  // The state type is the number of the cell's atom type, and the update after a rotation compares
  // the two. Duskavel cells give 9 further down.
  EXPECT_EQ(state->get_state_type(), 45);
  // The number of places depends on the cell kind: eight for Wyvrel, a to h, and seven for
  // Duskavel, a to g.
  auto const* wyvrel = dynamic_cast<LCELL_COMB_INPUT_STATE<8> const*>(state.get());
  ASSERT_TRUE(wyvrel);
  for (unsigned k = 0; k < 8; ++k) EXPECT_EQ(wyvrel->m_iterms[k], cell->get_input_term_by_type(data_port(k), 0)) << k;
  EXPECT_TRUE(wyvrel->m_iterms[7] && wyvrel->m_iterms[0] && wyvrel->m_iterms[1]);
  // Terms sit at a, b and h, so 8 - 3 = 5 places must be null.
  EXPECT_EQ(std::count(wyvrel->m_iterms.begin(), wyvrel->m_iterms.end(), nullptr), 5);

  CUT_LCELL_UTIL::get_input_state(m_cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM), state);
  EXPECT_EQ(state.get(), wyvrel) << "a flip-flop leaves the snapshot in place";

  // This call replaces the snapshot, so the pointer `wyvrel` is dangling from here on.
  CUT_LCELL_UTIL::get_input_state(make_cell(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, 0, {DB_DATA_G}), state);
  ASSERT_TRUE(dynamic_cast<LCELL_COMB_INPUT_STATE<7> const*>(state.get()));
  EXPECT_EQ(state->get_state_type(), 9);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_input_state(nullptr, state)), "lcell_comb");
}

TEST_F(CutLcellInputState, SnapshotFromAListNeedsOneTermPerDataPort) {
  CDB_ATOM_NODE* cell = make_cell(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, 0, {DB_DATA_A, DB_DATA_B});
  CDB_ATOM_ITERM* a = cell->get_input_term_by_type(DB_DATA_A, 0);
  CDB_ATOM_ITERM* b = cell->get_input_term_by_type(DB_DATA_B, 0);
  // The order differs from the cell's real ports on purpose: b is listed first although it sits at
  // data b. The snapshot must keep the list as given rather than look the terms up again. Seven
  // entries match the seven data ports.
  std::vector<CDB_ATOM_ITERM*> listed = {b, nullptr, a, nullptr, nullptr, nullptr, nullptr};
  STATE state;
  CUT_LCELL_UTIL::get_input_state(cell, listed, state);
  auto const* duskavel = dynamic_cast<LCELL_COMB_INPUT_STATE<7> const*>(state.get());
  ASSERT_TRUE(duskavel);
  EXPECT_TRUE(std::equal(listed.begin(), listed.end(), duskavel->m_iterms.begin()));

  // An eighth entry is one too many for this cell kind.
  listed.push_back(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_input_state(cell, listed, state)),
            "lcell_comb_state->m_iterms.size () == iterms.size ()");
  // The refused call must leave the earlier snapshot in place, so the sizes are compared before
  // the caller's state is replaced.
  EXPECT_EQ(state.get(), duskavel);
}

TEST_F(CutLcellInputState, MasksAreNeverUpdatedFromAMap) {
  // Null and atoms that are not logic cells are let through quietly. A logic cell raises the
  // error, whatever its mask.
  CUT_LCELL_UTIL::update_lutmask_from_lutmask_map(nullptr);
  CUT_LCELL_UTIL::update_lutmask_from_lutmask_map(m_cells.netlist().create_node(CDB_ATOM_DUSKAVEL_RAM_ENUM));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::update_lutmask_from_lutmask_map(m_cells.cell(0))),
            "CUT_LCELL_UTIL_ROTATION::update_lutmask_from_lutmask_map unexpectedly called");
}

// A cell, its terms moved after the snapshot, and the mask (or refusal) that follows.
struct ROTATION_CASE {
  char const* name;
  CDB_ATOM_TYPE type;
  unsigned modes;
  std::uint64_t mask;
  // Ports that get a driven term before the snapshot. A port listed here without a move keeps its
  // term, and data ports not listed are absent inputs.
  std::vector<DB_INPUT_PORT_TYPE> ports;
  std::vector<MOVE> moves;
  // Left at 0 in the cases that are refused, where it is not read.
  std::uint64_t expected;  // the mask after, when no error
  std::string error;       // "%d" stands for the cell's id
};

constexpr CDB_ATOM_TYPE DU = CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM;
constexpr CDB_ATOM_TYPE WY = CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
// Entry i is 1 when bit 0 of i is set and bit 1 is clear, which holds for entry 1 of each group of
// four: binary 0010. After a and b swap places it is entry 2, hence 0x4 in each digit.
constexpr std::uint64_t A_AND_NOT_B = 0x2222222222222222;

// In the Duskavel adder, F0 reads d where F2 reads f. Swapping those terms exchanges the two
// tables and inverts them: F0 becomes ~0x1234 = 0xEDCB and F2 becomes ~0x5678 = 0xA987, with
// quarters 1 and 3 set to zero. Swapping b and d turns F0 from 0xCCCC into 0xFF00, but is refused
// if F2 reads b, since F2 has no d input to follow it to.
std::vector<ROTATION_CASE> const& rotation_cases() {
  // For a Wyvrel cell in extended mode, c and d matter to the low half alone, so their swap turns
  // 0xF0F0F0F0 into 0xFF00FF00 there and leaves the high half as it was; f and g do the same to
  // the high half. Moving a or e changes both halves. In the Wyvrel adder, swapping a and b turns
  // 0xAAAA into 0xCCCC in quarter 0 and the reverse in quarter 1, and the top 32 bits come out
  // zero.
  static std::vector<ROTATION_CASE> const cases = {
      // Duskavel cell in LUT mode.
      {"du a-b", DU, LUT, A_AND_NOT_B, {DB_DATA_A, DB_DATA_B}, {{DB_DATA_A, DB_DATA_B}, {DB_DATA_B, DB_DATA_A}},
       0x4444444444444444, ""},
      {"du c to g", DU, LUT, 0xF0F0F0F0F0F0F0F0, {DB_DATA_C}, {{DB_DATA_C, DB_DATA_G}}, 0xF0F0F0F0F0F0F0F0, ""},
      {"du ext c-g", DU, EXT, 0xF0F0F0F0F0F0F0F0, {DB_DATA_C, DB_DATA_G},
       {{DB_DATA_C, DB_DATA_G}, {DB_DATA_G, DB_DATA_C}}, 0, "C & G swap not allowed in extended LUT mode"},
      {"du ext a-c", DU, EXT, 0xF0F0F0F0F0F0F0F0, {DB_DATA_A, DB_DATA_C},
       {{DB_DATA_A, DB_DATA_C}, {DB_DATA_C, DB_DATA_A}}, 0,
       "An lcell comb in extended_lut mode has had its datac or datag inputs illegally rotated"},
      {"du ext e to f", DU, EXT, 0, {DB_DATA_E}, {{DB_DATA_E, DB_DATA_F}}, 0,
       "An lcell comb in extended_lut mode has had its datae input illegally rotated"},
      {"du a to g", DU, LUT, 0, {DB_DATA_A}, {{DB_DATA_A, DB_DATA_G}}, 0, "i == datac"},
      // b xor d, with b and d absent, becomes a xor b: the free places 0 and 1 go to b and d.
      {"du absent inputs", DU, LUT, 0x33CC33CC33CC33CC, {DB_DATA_A, DB_DATA_C}, {{DB_DATA_A, DB_DATA_D}},
       0x6666666666666666, ""},
      // Duskavel adder: F0 is quarter 0, F2 quarter 2.
      {"du adder d-f", DU, ARITH, 0xFFFF1234FFFF5678, {DB_DATA_D, DB_DATA_F},
       {{DB_DATA_D, DB_DATA_F}, {DB_DATA_F, DB_DATA_D}}, 0x0000A9870000EDCB, ""},
      {"du shared adder d-f", DU, ARITH | SHARED, 0xFFFF1234FFFF5678, {DB_DATA_D, DB_DATA_F},
       {{DB_DATA_D, DB_DATA_F}, {DB_DATA_F, DB_DATA_D}}, 0,
       "Lcell comb which uses its adder has illegally swapped dataf (with datad in shared mode)"},
      {"du adder b-d", DU, ARITH, 0x0000AAAA0000CCCC, {DB_DATA_B, DB_DATA_D},
       {{DB_DATA_B, DB_DATA_D}, {DB_DATA_D, DB_DATA_B}}, 0x0000AAAA0000FF00, ""},
      {"du adder b-d, F2 reads b", DU, ARITH, 0x0000CCCC0000CCCC, {DB_DATA_B, DB_DATA_D},
       {{DB_DATA_B, DB_DATA_D}, {DB_DATA_D, DB_DATA_B}}, 0, "Lcell comb adder F2 lutmask independency error"},
      {"du adder a-f, F0 reads a", DU, ARITH, 0x000000000000AAAA, {DB_DATA_A, DB_DATA_F},
       {{DB_DATA_A, DB_DATA_F}, {DB_DATA_F, DB_DATA_A}}, 0, "Lcell comb adder F0 lutmask independency error"},
      {"du adder e-a", DU, ARITH, 0, {DB_DATA_A, DB_DATA_E}, {{DB_DATA_A, DB_DATA_E}, {DB_DATA_E, DB_DATA_A}}, 0,
       "Lcell comb in adder mode has illegally swapped datae"},
      {"du shared adder a to f", DU, ARITH | SHARED, 0, {DB_DATA_A}, {{DB_DATA_A, DB_DATA_F}}, 0,
       "Lcell comb with shareout has illegally swapped dataa"},
      // Wyvrel cell in LUT mode.
      {"wy a-b", WY, LUT, A_AND_NOT_B, {DB_DATA_A, DB_DATA_B}, {{DB_DATA_A, DB_DATA_B}, {DB_DATA_B, DB_DATA_A}},
       0x4444444444444444, ""},
      // a & !b with only a present, a now at c: b takes place 0, giving c & !a.
      {"wy absent inputs", WY, LUT, A_AND_NOT_B, {DB_DATA_A}, {{DB_DATA_A, DB_DATA_C}}, 0x5050505050505050, ""},
      {"wy a to h", WY, LUT, 0, {DB_DATA_A}, {{DB_DATA_A, DB_DATA_H}}, 0,
       "Unexpected input rotation on lcell %d. DATA_G and DATA_H are not expected to be used when lcell is not in "
       "extended mode."},
      // Wyvrel cell in extended-LUT mode: halves over a, b, c, d, e and a, b, f, g, e.
      {"wy ext a-e", WY, EXT, 0xAAAAAAAAAAAAAAAA, {DB_DATA_A, DB_DATA_E},
       {{DB_DATA_A, DB_DATA_E}, {DB_DATA_E, DB_DATA_A}}, 0xFFFF0000FFFF0000, ""},
      {"wy ext c-d", WY, EXT, 0xF0F0F0F0F0F0F0F0, {DB_DATA_C, DB_DATA_D},
       {{DB_DATA_C, DB_DATA_D}, {DB_DATA_D, DB_DATA_C}}, 0xF0F0F0F0FF00FF00, ""},
      {"wy ext f-g", WY, EXT, 0xF0F0F0F0F0F0F0F0, {DB_DATA_F, DB_DATA_G},
       {{DB_DATA_F, DB_DATA_G}, {DB_DATA_G, DB_DATA_F}}, 0xFF00FF00F0F0F0F0, ""},
      {"wy ext a-c", WY, EXT, 0, {DB_DATA_A, DB_DATA_C}, {{DB_DATA_A, DB_DATA_C}, {DB_DATA_C, DB_DATA_A}}, 0,
       "Illegal port rotation on atom #%d"},
      {"wy ext h to a", WY, EXT, 0, {DB_DATA_H}, {{DB_DATA_H, DB_DATA_A}}, 0, "Illegal port rotation on atom #%d"},
      // Wyvrel adder: quarters 0 and 1 over a to d, the rest dropped.
      {"wy adder a-b", WY, ARITH, 0x12345678CCCCAAAA, {DB_DATA_A, DB_DATA_B},
       {{DB_DATA_A, DB_DATA_B}, {DB_DATA_B, DB_DATA_A}}, 0x00000000AAAACCCC, ""},
      {"wy adder b to e", WY, ARITH, 0, {DB_DATA_B}, {{DB_DATA_B, DB_DATA_E}}, 0,
       "Atom #%d is using data inputs outside the DATA_A to DATA_D range"},
      {"wy adder e to a", WY, ARITH, 0, {DB_DATA_E}, {{DB_DATA_E, DB_DATA_A}}, 0,
       "Atom #%d has moved a data input from DATA_E to DATA_H into the DATA_A to DATA_D range"},
  };
  return cases;
}

// The id exists once the cell has been made, so the table holds a placeholder that is filled in
// here. One placeholder at most is replaced, and text without one comes back unchanged.
std::string with_id(std::string text, CDB_ATOM_NODE const* cell) {
  auto const at = text.find("%d");
  if (at != std::string::npos) text.replace(at, 2, std::to_string(cell->get_id()));
  return text;
}

TEST_F(CutLcellInputState, MaskFollowsTheTermsOrTheMoveIsRefused) {
  for (ROTATION_CASE const& c : rotation_cases()) {
    SCOPED_TRACE(c.name);
    CDB_ATOM_NODE* cell = make_cell(c.type, c.mask, c.ports, c.modes);
    STATE state;
    // Taken while the terms are still at their first ports. Taken after the move, it would match
    // the cell and show no rotation.
    CUT_LCELL_UTIL::get_input_state(cell, state);
    move_terms(cell, c.moves);
    // A copy apart from the cell's own mask, because the three-argument form works on the mask it
    // is passed.
    CDB_LUTMASK mask(6, c.mask);
    // An empty text means that no internal error was raised, so one comparison serves both the
    // accepted and the refused moves.
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(cell, mask, state)),
              with_id(c.error, cell));
    // After a refusal the mask must still hold its first value, with no partly rotated result left
    // in it.
    EXPECT_EQ(mask.get_value(), c.error.empty() ? c.expected : c.mask) << std::hex << mask.get_value();
    EXPECT_EQ(cell->get_lutmask(), c.mask) << "the three-argument form leaves the cell's mask";
  }
}

// Every permutation of data a to f in LUT mode: each signal keeps its effect on the
// output.
TEST_F(CutLcellInputState, LutModeKeepsTheFunctionOfEverySignal) {
  // With all six inputs present there are no free places to fill, so the new mask is fully
  // determined by the move.
  constexpr std::uint64_t MASK = 0x9AC3F00D5EB71264;
  std::vector<DB_INPUT_PORT_TYPE> const ports = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F};
  for (CDB_ATOM_TYPE type : {DU, WY}) {
    // Has to start in ascending order, because next_permutation stops after the last ordering.
    // From here it goes through all 720.
    std::array<unsigned, 6> to = {0, 1, 2, 3, 4, 5};
    do {
      CDB_ATOM_NODE* cell = make_cell(type, MASK, ports);
      STATE state;
      CUT_LCELL_UTIL::get_input_state(cell, state);
      std::vector<MOVE> moves;
      // Signals that keep their port are listed as well, as moves onto themselves.
      for (unsigned k = 0; k < 6; ++k) moves.push_back({data_port(k), data_port(to[k])});
      move_terms(cell, moves);
      // The form without a mask argument reads and writes the mask of the cell itself.
      CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(cell, state);
      CDB_LUTMASK const after(6, cell->get_lutmask());
      for (unsigned signals = 0; signals < 64; ++signals) {
        unsigned moved = 0;
        // Builds the table index seen after the move: the value of signal k now arrives at place
        // to[k]. With a and b swapped, signals = 1 gives moved = 2, so entry 2 of the new mask
        // must equal entry 1 of the old one.
        for (unsigned k = 0; k < 6; ++k) moved |= ((signals >> k) & 1u) << to[k];
        ASSERT_EQ(after.get_output(moved), CDB_LUTMASK(6, MASK).get_output(signals)) << type << " " << signals;
      }
    } while (std::next_permutation(to.begin(), to.end()));
  }
}

TEST_F(CutLcellInputState, NothingChangesWithoutTermsOrForOtherAtoms) {
  constexpr std::uint64_t MASK = 0x0123456789ABCDEF;
  for (CDB_ATOM_TYPE type : {DU, WY}) {
    // Adding 0u turns the enumerators into unsigned, since the braced list needs one type for all
    // its elements.
    for (unsigned modes : {0u, 0u + EXT, 0u + ARITH, ARITH | SHARED}) {
      CDB_ATOM_NODE* cell = make_cell(type, MASK, {}, modes);
      STATE state;
      CUT_LCELL_UTIL::get_input_state(cell, state);
      CDB_LUTMASK mask(6, MASK);
      CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(cell, mask, state);
      CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(cell, state);
      // With no terms, the mask stays whole even for the Wyvrel adder, which otherwise clears the
      // top 32 bits when it rebuilds the mask.
      EXPECT_EQ(mask.get_value(), MASK) << type << " " << modes;
      EXPECT_EQ(cell->get_lutmask(), MASK) << type << " " << modes;
    }
  }
  STATE empty, taken;
  CDB_LUTMASK mask(6, MASK);
  // A filled snapshot for the flip-flop call below, so that it is the kind of atom, and not a
  // missing snapshot, that leaves the mask alone.
  CUT_LCELL_UTIL::get_input_state(make_cell(WY, MASK, {DB_DATA_A}), taken);
  // A null snapshot means that nothing is known about earlier places, and the call returns without
  // a change or an error.
  CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(m_cells.cell(MASK), mask, empty);
  CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(m_cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM),
                                                           mask, taken);
  EXPECT_EQ(mask.get_value(), MASK);
  // The cell is checked before the snapshot: the same empty snapshot was accepted above, but a
  // null cell is still an error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(nullptr, mask, empty)),
            "lcell_comb");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(nullptr, empty)),
            "lcell_comb");
}

// A snapshot can be applied only to the kind of cell it came from, as the two kinds have seven and
// eight places. The text names the type expected for the cell passed in, not the type of the
// snapshot.
TEST_F(CutLcellInputState, SnapshotOfAnotherCellKindIsRefused) {
  CDB_ATOM_NODE* wyvrel = make_cell(WY, 0, {DB_DATA_A});
  CDB_ATOM_NODE* duskavel = make_cell(DU, 0, {DB_DATA_A});
  STATE of_wyvrel, of_duskavel;
  CUT_LCELL_UTIL::get_input_state(wyvrel, of_wyvrel);
  CUT_LCELL_UTIL::get_input_state(duskavel, of_duskavel);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(duskavel, of_wyvrel)),
            "CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM == initial_state->get_state_type ()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(wyvrel, of_duskavel)),
            "CDB_ATOM_WYVREL_LCELL_COMB_ENUM == initial_state->get_state_type ()");
}

TEST_F(CutLcellInputState, WyvrelAdderTermsOutsideAToD) {
  CDB_ATOM_NODE* cell = make_cell(WY, 0xAAAA, {DB_DATA_B}, ARITH);
  // An unconnected term moved into e to h is not read.
  CDB_ATOM_ITERM* idle = cell->create_input_term(DB_DATA_C);
  STATE state;
  CUT_LCELL_UTIL::get_input_state(cell, state);
  // Moved after the snapshot, so the cell now has a term outside a to d. It has no source, and the
  // range rule does not count it.
  cell->replace_input_term_by_type(idle, DB_DATA_F);
  CDB_LUTMASK mask(6, 0xAAAA);
  CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(cell, mask, state);
  // Data b has not moved, so the table stays as it was.
  EXPECT_EQ(mask.get_value(), 0xAAAAu);

  // Now the driven term leaves the a to d range as well. The snapshot still dates from before both
  // moves.
  move_terms(cell, {{DB_DATA_B, DB_DATA_E}});
  // With this setting on, the message about inputs outside a to d is not raised, but the move is
  // still refused further on with a different error. The setting is held by a local object, so it
  // has to stay in scope during the call.
  CFG_TEST_VALUE skip("cdb_atom_wyvrel_skip_arithmetic_assert", "on");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::update_lutmask_after_rotation_from_state(cell, mask, state)),
            "unexpected code reached");
}

}  // namespace
