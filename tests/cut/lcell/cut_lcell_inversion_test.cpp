/*
 * Folds inversions on a LUT cell's terms into its mask and checks that the logic stays the same.
 * The fixture builds one cell per case and turns on the solver's debug line, so captured stdout
 * tells which path ran: silence means a direct flip of the main mask, one line means the solver.
 * Where a solver may move bits between masks, FUNCTIONS compares the outputs' truth tables instead
 * of mask values. The predicates that only ask whether an inversion would fold are tested beside
 * the calls that fold it. Misuse is checked by the exact error text.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_lcell_sub_lut.h"
#include "cut_lcell_util_sys.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"
#include "msg/msg_system.h"

namespace {

using lcell_fixture::CELLS;
using namespace cut_sub_lut;

constexpr char const* FAMILY_ERROR = "Family not supported in CUT_LCELL_UTIL";
// Counting the hex digits makes the mask read all six inputs: a and b select one of the
// complements of c, d, e and f. Inverting whichever of the six therefore changes the value, so an
// omitted flip can't pass unnoticed.
constexpr std::uint64_t MASK = 0x0123456789ABCDEFull;

// Bits tested with &, so EXT and SHARED could be combined; PLAIN sets neither.
enum MODE : unsigned { PLAIN = 0, EXT = 1, SHARED = 2 };

// The tables of the cell's used outputs under its masks.
struct FUNCTIONS {
  CUT_GEN_LUTMASK comb{NUM_LUT_VARIABLES}, sum{NUM_LUT_VARIABLES}, carry{NUM_LUT_VARIABLES}, share{NUM_LUT_VARIABLES};
  CELL_STATE state;

  // A snapshot of the cell at this moment. Build the expected tables before folding and the actual
  // ones after it.
  explicit FUNCTIONS(CDB_ATOM_NODE* cell) : state(read_cell_state(cell)) {
    generate_full_lutmasks(cell, comb, sum, carry, share, state.comb, state.sum, state.carry, state.share,
                           state.extended, state.shared);
  }
  // An inverted input is seen by each output that reads it, so the flip goes to all four tables,
  // used or not.
  void invert(DB_INPUT_PORT_TYPE port) {
    int const var = static_cast<int>(CUT_LCELL_UTIL::get_input_index(port));
    for (CUT_GEN_LUTMASK* table : {&comb, &sum, &carry, &share}) table->invert_input(var);
  }
  // The state of the object it is called on picks the tables to compare. Tables of unused outputs
  // may differ freely, as a solver has no reason to keep them.
  void expect_used_equal(FUNCTIONS const& other) const {
    if (state.comb) { EXPECT_TRUE(comb == other.comb); }
    if (state.sum) { EXPECT_TRUE(sum == other.sum); }
    if (state.carry) { EXPECT_TRUE(carry == other.carry); }
    if (state.share) { EXPECT_TRUE(share == other.share); }
  }
};

// Cells with the debug switch of the solver's users and the library's debug lines on,
// so that a solve shows as its debug line.
class CutLcellInversion : public testing::Test {
 protected:
  // The settings fields are constructed before gtest calls SetUp, so this reload already runs
  // under their values.
  void SetUp() override { msg_reload_debug_settings(); }
  void TearDown() override { msg_reload_debug_settings(); }

  // An output counts as used through its load, so the list of used outputs decides, together with
  // the mode bits, which path the library takes.
  CDB_ATOM_NODE* cell(CDB_WYSIWYG_TYPE type, std::initializer_list<DB_OUTPUT_PORT_TYPE> used, unsigned modes,
                      std::uint64_t mask = MASK) {
    CDB_ATOM_NODE* atom = m_cells.cell(mask, type);
    for (DB_OUTPUT_PORT_TYPE port : used) m_cells.load(atom, port);
    if (modes & EXT) atom->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
    if (modes & SHARED) atom->set_bit(CDB_ATOM_BITS_SHARED_ARITH);
    return atom;
  }
  CDB_ATOM_ITERM* inverted(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* iterm = m_cells.drive(atom, port);
    iterm->set_invert(true);
    return iterm;
  }

  CFG_TEST_VALUE m_debug{"debug_msg_modules", "CUT:2"};
  CFG_TEST_VALUE m_report{"cut_lcell_util_report_msg", "on"};
  CELLS m_cells;
};

// The elapsed time and the flag columns are matched by form only. Both what and result go into the
// pattern unescaped, so they must hold no regex metacharacters.
bool is_remap_line(std::string const& out, CDB_ATOM_NODE const* cell, std::string const& what, char const* result) {
  std::regex const line("Debug \\(CUT\\): CUT_LCELL_UTIL Test: atom = " + std::to_string(cell->get_id()) +
                        ", lutmask_remap: " + what + " - " + result +
                        "  [0-9]+\\.[0-9]{7} s  \\(comb,sum,cout,shrout\\) = \\([* ],[* ],[* ],[* ]\\)  "
                        "\\(ext,shr\\) = \\([* ],[* ]\\)\n");
  // A full match, not a search: a second debug line, or other text around the first, makes it
  // false.
  return std::regex_match(out, line);
}

struct DUSKAVEL_CASE {
  char const* name;
  // The lists only refer to their arrays, which live as long as the static table because its
  // braces initialise them directly. A case filled from a temporary list would be left dangling.
  std::initializer_list<DB_OUTPUT_PORT_TYPE> used;
  unsigned modes;
  // Must not be empty: the predicate test asks about the first port.
  std::initializer_list<DB_INPUT_PORT_TYPE> inverted;
  bool solved;  // by the sub-LUT solver rather than a flip of the main mask
};

// The path depends on the used outputs as well as the port: input a folds directly for the adder
// alone, but through the solver once comb and share are both used.
DUSKAVEL_CASE const duskavel_cases[] = {
    {"plain LUT, input a", {DB_COMB_OUT}, PLAIN, {DB_DATA_A}, false},
    {"plain LUT, input d", {DB_COMB_OUT}, PLAIN, {DB_DATA_D}, false},
    {"plain LUT, inputs b and f", {DB_COMB_OUT}, PLAIN, {DB_DATA_B, DB_DATA_F}, false},
    {"adder, input a", {DB_SUM_OUT, DB_CARRY_OUT}, PLAIN, {DB_DATA_A}, false},
    {"adder, input d", {DB_SUM_OUT}, PLAIN, {DB_DATA_D}, true},
    {"comb and share, input a", {DB_COMB_OUT, DB_SHARE_OUT}, PLAIN, {DB_DATA_A}, true},
    {"comb and adder, input c", {DB_COMB_OUT, DB_SUM_OUT}, PLAIN, {DB_DATA_C}, true},
    {"extended LUT, input g", {DB_COMB_OUT}, EXT, {DB_DATA_G}, true},
};

TEST_F(CutLcellInversion, DuskavelInputsFoldOnTheDirectOrTheSolverPath) {
  for (DUSKAVEL_CASE const& c : duskavel_cases) {
    SCOPED_TRACE(c.name);
    CDB_ATOM_NODE* atom = cell(CDB_DUSKAVEL_LCELL_COMB_ENUM, c.used, c.modes);
    std::vector<CDB_ATOM_ITERM*> terms;
    // Taken before the terms are inverted, then flipped by hand for each port. For b and f that is
    // two flips on different index bits, so their order doesn't matter.
    FUNCTIONS expected(atom);
    for (DB_INPUT_PORT_TYPE port : c.inverted) {
      terms.push_back(inverted(atom, port));
      expected.invert(port);
    }
    testing::internal::CaptureStdout();
    CUT_LCELL_UTIL::process_inverted_lut_inputs(atom);
    std::string const out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.empty(), !c.solved) << out;
    if (c.solved) { EXPECT_TRUE(is_remap_line(out, atom, "inversions", "success")) << out; }
    // A flag left set would apply the inversion twice, once in the mask and once at the term.
    for (CDB_ATOM_ITERM const* iterm : terms) EXPECT_FALSE(iterm->is_inverted());
    FUNCTIONS(atom).expect_used_equal(expected);
  }
}

TEST_F(CutLcellInversion, DuskavelPredicateAnswersQuicklyOrAsksTheSolver) {
  for (DUSKAVEL_CASE const& c : duskavel_cases) {
    SCOPED_TRACE(c.name);
    CDB_ATOM_NODE* atom = cell(CDB_DUSKAVEL_LCELL_COMB_ENUM, c.used, c.modes);
    // The term is driven but not inverted: the predicate is asked about an inversion that might be
    // made.
    CDB_ATOM_ITERM* asked = m_cells.drive(atom, *c.inverted.begin());
    testing::internal::CaptureStdout();
    EXPECT_TRUE(CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(asked));
    std::string const out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.empty(), !c.solved) << out;
    // The label differs from the one a real fold prints, so a query can't be mistaken for a remap.
    if (c.solved) { EXPECT_TRUE(is_remap_line(out, atom, "inversion_test", "success")) << out; }
    EXPECT_FALSE(asked->is_inverted());
    // Even a successful solve is only a trial here: neither the flag nor the mask may change.
    EXPECT_EQ(atom->get_lutmask(), MASK);
  }
}

TEST_F(CutLcellInversion, HighInputsOnSharedArithmeticNeedTheGeneralPath) {
  CDB_ATOM_NODE* atom = cell(CDB_DUSKAVEL_LCELL_COMB_ENUM, {DB_COMB_OUT}, SHARED);
  CDB_ATOM_ITERM* iterm = inverted(atom, DB_DATA_D);
  std::string const expected = "Can't absorb these particular LUT input inversions on arith comb modes using this "
                               "code path: should the more general case be used? Atom  (" +
                               std::to_string(atom->get_id()) + ")";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::process_inverted_lut_inputs(atom)), expected);
  // The refusal comes before a change is made, so the inversion is still on the term for a more
  // general path to handle.
  EXPECT_TRUE(iterm->is_inverted());
  EXPECT_EQ(atom->get_lutmask(), MASK);
}

TEST_F(CutLcellInversion, WyvrelPlainCellsFlipTheirMainMask) {
  CDB_ATOM_NODE* atom = cell(CDB_WYVREL_LCELL_COMB_ENUM, {DB_COMB_OUT}, PLAIN);
  CDB_ATOM_ITERM* a = inverted(atom, DB_DATA_A);
  CDB_ATOM_ITERM* f = inverted(atom, DB_DATA_F);
  // Data g is not read by the main mask: its flag clears alone.
  CDB_ATOM_ITERM* g = inverted(atom, DB_DATA_G);
  CDB_ATOM_ITERM* c = m_cells.drive(atom, DB_DATA_C);
  CUT_LCELL_UTIL::process_inverted_lut_inputs(atom);
  // Index 0 is data a, which swaps neighbouring bits, and index 5 is data f, which swaps the
  // 32-bit halves. Together they turn MASK into 0x4657CEDF02138A9B.
  CDB_LUTMASK expected(6, MASK);
  expected.invert_input(0);
  expected.invert_input(5);
  EXPECT_EQ(atom->get_lutmask(), expected.get_value());
  for (CDB_ATOM_ITERM const* iterm : {a, f, g, c}) EXPECT_FALSE(iterm->is_inverted());
}

TEST_F(CutLcellInversion, WyvrelComplexModesRefuseInvertedInputs) {
  for (auto [used, modes] : {std::pair{DB_COMB_OUT, EXT}, std::pair{DB_SUM_OUT, PLAIN}}) {
    CDB_ATOM_NODE* atom = cell(CDB_WYVREL_LCELL_COMB_ENUM, {used}, modes);
    // With no inverted input the same cell passes untouched, so it is the inversion and not the
    // mode alone that raises the error. This call must precede the inversion below.
    CUT_LCELL_UTIL::process_inverted_lut_inputs(atom);
    EXPECT_EQ(atom->get_lutmask(), MASK);
    inverted(atom, DB_DATA_B);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::process_inverted_lut_inputs(atom)),
              "Can't absorb LUT input inversions on complex lcell comb modes for now");
  }
}

// Data h is accepted although the six-input mask doesn't read it, in line with data g above, whose
// flag simply clears. A connected carry in rules out even a cell with only its combinational
// output used.
TEST_F(CutLcellInversion, WyvrelPredicateNeedsAPlainLutInput) {
  struct CASE {
    char const* name;
    DB_OUTPUT_PORT_TYPE used;
    unsigned modes;
    DB_INPUT_PORT_TYPE port;
    bool carry_in, answer;
  } const cases[] = {
      {"plain", DB_COMB_OUT, PLAIN, DB_DATA_E, false, true},
      {"data h", DB_COMB_OUT, PLAIN, DB_DATA_H, false, true},
      {"not a LUT input", DB_COMB_OUT, PLAIN, DB_IPORT_CLEAR, false, false},
      {"arithmetic", DB_CARRY_OUT, PLAIN, DB_DATA_A, false, false},
      {"carry in connected", DB_COMB_OUT, PLAIN, DB_DATA_A, true, false},
      {"extended", DB_COMB_OUT, EXT, DB_DATA_A, false, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    CDB_ATOM_NODE* atom = cell(CDB_WYVREL_LCELL_COMB_ENUM, {c.used}, c.modes);
    if (c.carry_in) m_cells.drive(atom, DB_CARRY_IN);
    EXPECT_EQ(CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(m_cells.drive(atom, c.port)), c.answer);
  }
}

TEST_F(CutLcellInversion, OnlyASoleCombinationalOutputFoldsItsInversion) {
  CDB_ATOM_NODE* atom = cell(CDB_DUSKAVEL_LCELL_COMB_ENUM, {DB_COMB_OUT}, PLAIN);
  CDB_ATOM_OTERM* comb = atom->get_output_term_by_type(DB_COMB_OUT, 0);
  EXPECT_TRUE(CUT_LCELL_UTIL::oterm_inversion_may_be_absorbed_by_lut(comb));
  comb->set_invert(true);
  CUT_LCELL_UTIL::process_inverted_lut_output(atom);
  // An output inversion complements the whole mask, here to 0xFEDCBA9876543210.
  EXPECT_EQ(atom->get_lutmask(), ~MASK);
  EXPECT_FALSE(comb->is_inverted());

  // Complementing the mask now would also alter the carry. The predicate refuses, and the fold
  // leaves both mask and flag alone without an error; the mask is still ~MASK from the first fold.
  m_cells.load(atom, DB_CARRY_OUT);
  EXPECT_FALSE(CUT_LCELL_UTIL::oterm_inversion_may_be_absorbed_by_lut(comb));
  comb->set_invert(true);
  CUT_LCELL_UTIL::process_inverted_lut_output(atom);
  EXPECT_EQ(atom->get_lutmask(), ~MASK);
  EXPECT_TRUE(comb->is_inverted());

  // Being the sole used output isn't enough: the share output doesn't qualify.
  CDB_ATOM_NODE* share_only = cell(CDB_WYVREL_LCELL_COMB_ENUM, {DB_SHARE_OUT}, PLAIN);
  EXPECT_FALSE(CUT_LCELL_UTIL::oterm_inversion_may_be_absorbed_by_lut(
      share_only->get_output_term_by_type(DB_SHARE_OUT, 0)));
}

TEST_F(CutLcellInversion, MisuseIsAnInternalError) {
  CDB_ATOM_NODE* other = cell(CDB_VELTRONA_II_LCELL_COMB_ENUM, {DB_COMB_OUT}, PLAIN);
  // A register has no LUT, so it reaches the atom type check, while the cell above is a LUT of
  // another family and reaches the family check.
  CDB_ATOM_NODE* ff = m_cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_ITERM* ff_in = ff->create_input_term(DB_DATA_IN);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::process_inverted_lut_inputs(other)), FAMILY_ERROR);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::process_inverted_lut_output(other)), FAMILY_ERROR);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(m_cells.drive(other, DB_DATA_A))),
            FAMILY_ERROR);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::process_inverted_lut_inputs(nullptr)),
            "CUT_LCELL_UTIL::process_inverted_lut_inputs(..) was passed a null atom pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::process_inverted_lut_inputs(ff)),
            "CUT_LCELL_UTIL::process_inverted_lut_inputs(..) called for non- lcell or lcell_comb atom");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(ff_in)),
            "CUT_LCELL_UTIL::iterm_inversion_may_be_absorbed_by_lut(..) called for input of non- lcell or "
            "lcell_comb atom");
  // The output functions report the bare failed condition, unlike the worded messages of the input
  // ones. Rewriting such a condition in the library changes the text expected here.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::oterm_inversion_may_be_absorbed_by_lut(nullptr)), "oterm != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::process_inverted_lut_output(nullptr)), "atom != 0");
}

}  // namespace
