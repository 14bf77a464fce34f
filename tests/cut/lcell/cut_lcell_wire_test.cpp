// Wire, inverter and constant cells, router-created wire walks, the logic type at an
// output and plain LUT outputs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cut_lcell_util_sys.h"
#include "internal_error_catcher.h"
#include "lcell_fixture.h"

using lcell_fixture::CELLS;
using lcell_fixture::input_mask;

namespace {

// A mask with 64 ones, the constant-one function. Its complement, zero, is the constant-zero
// function.
constexpr std::uint64_t k_all = ~std::uint64_t{0};

// One row for both the wire and the inverter test: the cell to build and the input expected back.
// The answer is an int so that k_none fits beside the port numbers.
struct PASS_CASE {
  char const* name;
  std::uint64_t mask;
  std::vector<DB_INPUT_PORT_TYPE> driven;
  bool loaded;
  int answer;  // the port passed through, or k_none
};

constexpr int k_none = -1;

// Creates terms just for the listed ports, so an input missing from the row has no term at all. An
// unloaded cell keeps its idle combinational output.
CDB_ATOM_NODE* make_cell(CELLS& cells, PASS_CASE const& c) {
  CDB_ATOM_NODE* cell = cells.cell(c.mask);
  for (DB_INPUT_PORT_TYPE port : c.driven) cells.drive(cell, port);
  if (c.loaded) cells.load(cell);
  return cell;
}

// Turns a null answer into k_none, so one comparison covers both the found port and the case of no
// port.
int port_of(CDB_ATOM_ITERM const* iterm) { return iterm ? iterm->get_port_type() : k_none; }

// A cell is a wire when its mask equals that of one connected input, at most one of data a to f is
// connected, and neither a carry chain nor a driving sum output is involved. So mask 0xF0F0...
// with data c is a wire, but not once data a is connected too, although the mask ignores a. Data g
// is outside the six counted inputs and does not disturb the answer, and the cell need not drive
// anything.
TEST(LcellWire, PassThroughCells) {
  CELLS cells;
  PASS_CASE const cases[] = {
      {"only data c, mask of c", 0xF0F0F0F0F0F0F0F0ull, {DB_DATA_C}, true, DB_DATA_C},
      {"data c and data a, mask of c", 0xF0F0F0F0F0F0F0F0ull, {DB_DATA_C, DB_DATA_A}, true, k_none},
      {"data a, driving nothing", 0xAAAAAAAAAAAAAAAAull, {DB_DATA_A}, false, DB_DATA_A},
      {"data f", input_mask(5), {DB_DATA_F}, true, DB_DATA_F},
      {"data a inverted", 0x5555555555555555ull, {DB_DATA_A}, true, k_none},
      {"mask of an unconnected input", 0xCCCCCCCCCCCCCCCCull, {DB_DATA_A}, true, k_none},
      {"data a with carry-in", 0xAAAAAAAAAAAAAAAAull, {DB_DATA_A, DB_CARRY_IN}, true, k_none},
      {"data a and data g", 0xAAAAAAAAAAAAAAAAull, {DB_DATA_A, DB_DATA_G}, true, DB_DATA_A},
  };
  for (PASS_CASE const& c : cases) {
    CDB_ATOM_NODE* cell = make_cell(cells, c);
    EXPECT_EQ(port_of(CUT_LCELL_UTIL::get_wire_lut_iterm(cell)), c.answer) << c.name;
    EXPECT_EQ(CUT_LCELL_UTIL::atom_is_wire_lut(cell), c.answer != k_none) << c.name;
  }
  CDB_ATOM_NODE* arithmetic = cells.cell(0xAAAAAAAAAAAAAAAAull);
  cells.drive(arithmetic, DB_DATA_A);
  // The same mask and input that pass in the table fail here because the sum output drives
  // something.
  cells.load(arithmetic, DB_SUM_OUT);
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_wire_lut(arithmetic));
  // Created directly from the netlist and given no combinational output term, without which there
  // is nothing to pass the input to.
  CDB_ATOM_NODE* no_comb_out = cells.netlist().create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  cells.drive(no_comb_out, DB_DATA_A);
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_wire_lut(no_comb_out));
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_wire_lut(cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM)));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_wire_lut_iterm(nullptr)),
            "CUT_LCELL_UTIL::get_wire_lut_iterm(..) was passed a null atom pointer");
}

// The Fermold flow's cells pass their one used input through as Duskavel cells do.
TEST(LcellWire, FermoldCellsAreReadAsDuskavelCells) {
  CELLS cells;
  for (CDB_WYSIWYG_TYPE type : {CDB_FERMOLD_LCELL_COMB_ENUM, CDB_FERMOLD_II_LCELL_COMB_ENUM}) {
    CDB_ATOM_NODE* wire = cells.cell(0xF0F0F0F0F0F0F0F0ull, type);
    CDB_ATOM_ITERM const* data_c = cells.drive(wire, DB_DATA_C);
    EXPECT_EQ(CUT_LCELL_UTIL::get_wire_lut_iterm(wire), data_c);
    // The mask still reads data c alone; it is the second connected input that ends the wire.
    cells.drive(wire, DB_DATA_A);
    EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_wire_lut(wire)) << "two used inputs";
    CDB_ATOM_NODE* carry = cells.cell(0xAAAAAAAAAAAAAAAAull, type);
    cells.drive(carry, {DB_DATA_A, DB_CARRY_IN});
    EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_wire_lut(carry)) << "in a carry chain";
  }
}

// An inverter is tested by looser and stricter rules than a wire. Other connected inputs are
// allowed, so not a with data b connected still inverts a, but the combinational output must drive
// something. The mask must be the complement of a connected input's mask: not a is ~0xAAAA =
// 0x5555 in each 16 bits.
TEST(LcellInverter, InvertingCells) {
  CELLS cells;
  PASS_CASE const cases[] = {
      {"data a and b, not a", 0x5555555555555555ull, {DB_DATA_A, DB_DATA_B}, true, DB_DATA_A},
      {"not a, driving nothing", 0x5555555555555555ull, {DB_DATA_A}, false, k_none},
      {"not c", ~input_mask(2), {DB_DATA_C}, true, DB_DATA_C},
      {"not a with carry-in", 0x5555555555555555ull, {DB_DATA_A, DB_CARRY_IN}, true, k_none},
      {"mask of a", 0xAAAAAAAAAAAAAAAAull, {DB_DATA_A}, true, k_none},
      {"not of an unconnected input", ~input_mask(1), {DB_DATA_A}, true, k_none},
  };
  for (PASS_CASE const& c : cases) {
    CDB_ATOM_NODE* cell = make_cell(cells, c);
    EXPECT_EQ(port_of(CUT_LCELL_UTIL::get_inverter_lut_iterm(cell)), c.answer) << c.name;
    EXPECT_EQ(CUT_LCELL_UTIL::atom_is_inverter_lut(cell), c.answer != k_none) << c.name;
  }
  // An arithmetic cell outside a carry chain may still invert.
  CDB_ATOM_NODE* arithmetic = cells.cell(0x5555555555555555ull);
  cells.drive(arithmetic, DB_DATA_A);
  cells.load(arithmetic);
  // A driving sum output rules out a wire but not an inverter; for inverters the carry chain is
  // what counts.
  cells.load(arithmetic, DB_SUM_OUT);
  EXPECT_TRUE(CUT_LCELL_UTIL::atom_is_inverter_lut(arithmetic));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_inverter_lut(nullptr)),
            "CUT_LCELL_UTIL::atom_is_inverter_lut(..) was passed a null atom pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_inverter_lut_iterm(nullptr)),
            "CUT_LCELL_UTIL::atom_is_inverter_lut(..) was passed a null atom pointer");
}

TEST(LcellWire, RoutingAndRouterCreatedMarks) {
  CELLS cells;
  // Gives three equal wires, so the differing answers below come from the marks alone.
  auto const wire = [&cells] {
    CDB_ATOM_NODE* cell = cells.cell(0xAAAAAAAAAAAAAAAAull);
    cells.drive(cell, DB_DATA_A);
    return cell;
  };
  CDB_ATOM_NODE* plain = wire();
  CDB_ATOM_NODE* user = wire();
  user->set_user_lcell(true);
  CDB_ATOM_NODE* inserted = wire();
  inserted->set_user_inserted(true);
  // The term overload must agree with the atom overload for the same cell.
  EXPECT_TRUE(CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(plain));
  EXPECT_TRUE(CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(plain->get_output_term_by_type(DB_COMB_OUT, 0)));
  // A wire counts as routing only when it is neither a user cell nor inserted by the user; either
  // mark alone is enough to exclude it.
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(user));
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(inserted));

  // Asked before and after setting the bit: being a wire does not imply the mark.
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_router_created_wire(plain));
  plain->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
  EXPECT_TRUE(CUT_LCELL_UTIL::atom_is_router_created_wire(plain));
  // The opposite half of the rule: 0x8 is a AND b, which is no wire, so the mark alone does not
  // make this cell a router-created wire.
  CDB_ATOM_NODE* marked_gate = cells.cell(0x8888888888888888ull);
  cells.drive(marked_gate, DB_DATA_A);
  marked_gate->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_router_created_wire(marked_gate));

  // The casts choose between the atom and the term overload; a bare nullptr would be ambiguous.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(static_cast<CDB_ATOM_NODE*>(nullptr))),
            "CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(..) was passed a null atom pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(static_cast<CDB_ATOM_OTERM*>(nullptr))),
            "CUT_LCELL_UTIL::atom_is_wire_lut_used_for_routing(..) was passed a null oterm pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::atom_is_router_created_wire(nullptr)),
            "CUT_LCELL_UTIL::atom_is_router_created_wire(..) was passed a null atom pointer");
}

// Router-created wires: each passes data a through.
class RouterWires : public testing::Test {
 protected:
  // Passing null leaves data a without a term. A ring needs this, as its first wire has to exist
  // before the output that will drive it.
  CDB_ATOM_NODE* router_wire(CDB_ATOM_OTERM* from) {
    CDB_ATOM_NODE* wire = cells.cell(0xAAAAAAAAAAAAAAAAull);
    wire->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
    if (from) CELLS::drive_from(from, wire, DB_DATA_A);
    return wire;
  }
  // The forward walk takes and returns output terms, the backward walk input terms; these two
  // helpers name the matching ends of a wire.
  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom) { return atom->get_output_term_by_type(DB_COMB_OUT, 0); }
  static CDB_ATOM_ITERM* data_a(CDB_ATOM_NODE* atom) { return atom->get_input_term_by_type(DB_DATA_A, 0); }

  CELLS cells;
};

// The chain is source, first, second, end. Forward from the source, the walk returns the output of
// second, the last one before an ordinary load. Backward from the end, it returns data a of first,
// the input whose driver is no longer a router-created wire.
TEST_F(RouterWires, WalksSeeThroughAChain) {
  CDB_ATOM_NODE* first = router_wire(cells.source_out());
  CDB_ATOM_NODE* second = router_wire(out(first));
  CDB_ATOM_ITERM* end = cells.load(second);
  EXPECT_EQ(CUT_LCELL_UTIL::get_oterm_from_non_router_created_wire(cells.source_out()), out(second));
  EXPECT_EQ(CUT_LCELL_UTIL::get_iterm_from_non_router_created_wire(end), data_a(first));
  // Ends of the walks: an output that drives nothing, an input driven by no wire.
  CDB_ATOM_OTERM* idle = out(cells.cell(0));
  EXPECT_EQ(CUT_LCELL_UTIL::get_oterm_from_non_router_created_wire(idle), idle);
  EXPECT_EQ(CUT_LCELL_UTIL::get_iterm_from_non_router_created_wire(data_a(first)), data_a(first));
  // A null input term is passed straight back, unlike the predicates above, where null is an
  // internal error.
  EXPECT_EQ(CUT_LCELL_UTIL::get_iterm_from_non_router_created_wire(nullptr), nullptr);
}

// Neither a tied nor an open input has a driving wire to step to, so the walk must return the term
// it was given.
TEST_F(RouterWires, WalksBackwardStopAtConstantsAndOpenInputs) {
  CDB_ATOM_NODE* cell = cells.cell(0);
  CDB_ATOM_ITERM* tied = CELLS::tie(cell, DB_DATA_A, true);
  CDB_ATOM_ITERM* open = CELLS::input(cell, DB_DATA_B);
  EXPECT_EQ(CUT_LCELL_UTIL::get_iterm_from_non_router_created_wire(tied), tied);
  EXPECT_EQ(CUT_LCELL_UTIL::get_iterm_from_non_router_created_wire(open), open);
}

TEST_F(RouterWires, WalksStopOnARing) {
  CDB_ATOM_NODE* first = router_wire(nullptr);
  CDB_ATOM_NODE* second = router_wire(out(first));
  // Closes the ring, which is possible only now that both outputs exist.
  CELLS::drive_from(out(second), first, DB_DATA_A);
  // In a ring each step finds another router-created wire, so the walks need an end of their own.
  // From first they go on to second and stop there, as the next step would lead back to the start.
  EXPECT_EQ(CUT_LCELL_UTIL::get_oterm_from_non_router_created_wire(out(first)), out(second));
  EXPECT_EQ(CUT_LCELL_UTIL::get_iterm_from_non_router_created_wire(data_a(first)), data_a(second));
}

// NONE means the cell has no such term, while OPEN means the term exists without a source. HIGH
// and LOW are constants, and DRIVEN is a signal from another cell.
enum TIE { NONE, HIGH, LOW, DRIVEN, OPEN };

struct CONSTANT_CASE {
  std::uint64_t mask;
  TIE a;
  TIE b;
  bool vcc;
  bool gnd;
};

// NONE matches no branch, so no term is created.
void set_input(CELLS& cells, CDB_ATOM_NODE* cell, DB_INPUT_PORT_TYPE port, TIE tie) {
  if (tie == HIGH || tie == LOW) CELLS::tie(cell, port, tie == HIGH);
  if (tie == DRIVEN) cells.drive(cell, port);
  if (tie == OPEN) CELLS::input(cell, port);
}

// Inputs tied high are put into the mask: a XOR b (0x6 = 0110) with both high reads bit 3, which
// is 0, so ground. With a tied low, the plain mask of a gives ground; the other rows with a low
// input expect neither answer. A mask that depends on a driven, open or absent input is not
// constant either.
TEST(LcellConstant, CombinationalOutputs) {
  CELLS cells;
  CONSTANT_CASE const cases[] = {
      {k_all, NONE, NONE, true, false},
      {0, NONE, NONE, false, true},
      {0x8888888888888888ull, HIGH, LOW, false, false},
      {0x8888888888888888ull, HIGH, HIGH, true, false},
      {0xAAAAAAAAAAAAAAAAull, HIGH, NONE, true, false},
      {0xAAAAAAAAAAAAAAAAull, HIGH, HIGH, true, false},
      {0xAAAAAAAAAAAAAAAAull, LOW, NONE, false, true},
      {0xAAAAAAAAAAAAAAAAull, DRIVEN, NONE, false, false},
      {0xAAAAAAAAAAAAAAAAull, NONE, HIGH, false, false},
      {0xAAAAAAAAAAAAAAAAull, OPEN, NONE, false, false},
      {0x5555555555555555ull, HIGH, NONE, false, true},
      {0x5555555555555555ull, HIGH, HIGH, false, true},
      {0x6666666666666666ull, HIGH, HIGH, false, true},
      {0x6666666666666666ull, HIGH, LOW, false, false},
      {0x5555555555555555ull, LOW, NONE, false, false},
  };
  for (CONSTANT_CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mask << " a " << c.a << " b " << c.b);
    // Built anew for each row, since ties and loads stay on a cell.
    CDB_ATOM_NODE* cell = cells.cell(c.mask);
    set_input(cells, cell, DB_DATA_A, c.a);
    set_input(cells, cell, DB_DATA_B, c.b);
    cells.load(cell);
    CDB_ATOM_OTERM const* out = cell->get_output_term_by_type(DB_COMB_OUT, 0);
    EXPECT_EQ(CUT_LCELL_UTIL::oterm_is_comb_vcc(out), c.vcc);
    EXPECT_EQ(CUT_LCELL_UTIL::oterm_is_comb_gnd(out), c.gnd);
  }
}

TEST(LcellConstant, OnlyDrivingCombinationalOutputs) {
  CELLS cells;
  // The mask is constant one, yet the output drives nothing, so it is not reported as a supply.
  CDB_ATOM_NODE* idle = cells.cell(k_all);
  EXPECT_FALSE(CUT_LCELL_UTIL::oterm_is_comb_vcc(idle->get_output_term_by_type(DB_COMB_OUT, 0)));
  // A zero mask with a load, but on the sum output: these tests look at combinational outputs
  // alone, whatever the mask says.
  CDB_ATOM_NODE* sum = cells.cell(0);
  cells.load(sum, DB_SUM_OUT);
  EXPECT_FALSE(CUT_LCELL_UTIL::oterm_is_comb_gnd(sum->get_output_term_by_type(DB_SUM_OUT, 0)));
  CDB_ATOM_NODE* ff = cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  cells.load(ff, DB_REG_OUT);
  EXPECT_FALSE(CUT_LCELL_UTIL::oterm_is_comb_gnd(ff->get_output_term_by_type(DB_REG_OUT, 0)));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::oterm_is_comb_vcc(nullptr)),
            "CUT_LCELL_UTIL::oterm_is_comb_vcc(..) was passed a null oterm pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::oterm_is_comb_gnd(nullptr)),
            "CUT_LCELL_UTIL::oterm_is_comb_gnd(..) was passed a null oterm pointer");
}

TEST(LcellConstant, ConstantCellCandidates) {
  CELLS cells;
  struct CASE {
    char const* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; what
    // they need comes in through the parameters.
    void (*spoil)(CELLS&, CDB_ATOM_NODE*);
    bool candidate;
  };
  CASE const cases[] = {
      {"plain", [](CELLS&, CDB_ATOM_NODE*) {}, true},
      {"user cell", [](CELLS&, CDB_ATOM_NODE* cell) { cell->set_user_lcell(true); }, false},
      {"carry chain", [](CELLS& c, CDB_ATOM_NODE* cell) { c.drive(cell, DB_CARRY_IN); }, false},
      {"arithmetic", [](CELLS& c, CDB_ATOM_NODE* cell) { c.load(cell, DB_SUM_OUT); }, false},
      {"shared arithmetic", [](CELLS&, CDB_ATOM_NODE* cell) { cell->set_bit(CDB_ATOM_BITS_SHARED_ARITH); }, false},
      {"extended LUT", [](CELLS&, CDB_ATOM_NODE* cell) { cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT); }, false},
      {"bit 29 clear", [](CELLS&, CDB_ATOM_NODE* cell) { cell->clear_bit(CDB_ATOM_BITS_29); }, false},
      {"virtual pin", [](CELLS&, CDB_ATOM_NODE* cell) { cell->set_bit(CDB_ATOM_BITS_VIRTUAL_IO); }, false},
  };
  for (std::uint64_t const mask : {k_all, std::uint64_t{0}}) {
    for (CASE const& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << " " << std::hex << mask);
      CDB_ATOM_NODE* cell = cells.cell(mask);
      // A candidate must have this bit set, so it is given to each cell first. The row that clears
      // it relies on spoil running after this line.
      cell->set_bit(CDB_ATOM_BITS_29);
      cells.load(cell);
      c.spoil(cells, cell);
      // Each mask is tried with each row, so a spoiled cell must be refused as both constants, and
      // an unspoiled one accepted as exactly the one its mask gives.
      EXPECT_EQ(CUT_LCELL_UTIL::node_is_comb_vcc(cell), c.candidate && mask == k_all);
      EXPECT_EQ(CUT_LCELL_UTIL::node_is_comb_gnd(cell), c.candidate && mask == 0);
      EXPECT_EQ(CUT_LCELL_UTIL::node_is_comb_gnd_or_vcc(cell), c.candidate);
    }
  }
  EXPECT_FALSE(CUT_LCELL_UTIL::node_is_comb_gnd_or_vcc(cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM)));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::node_is_comb_vcc(nullptr)),
            "CUT_LCELL_UTIL::node_is_comb_vcc(..) was passed a null node pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::node_is_comb_gnd(nullptr)),
            "CUT_LCELL_UTIL::node_is_comb_gnd(..) was passed a null node pointer");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::node_is_comb_gnd_or_vcc(nullptr)),
            "CUT_LCELL_UTIL::node_is_comb_gnd_or_vcc(..) was passed a null node pointer");
}

// The type follows from the mask alone, as no input is driven here, and counts just the inputs the
// mask depends on. That is why b AND d is as much an AND as a AND b, and a mask reading one input
// is a wire or an inverter.
TEST(LcellLogicType, CombinationalMasks) {
  CELLS cells;
  // In each 16 bits b is 0xCCCC and d is 0xFF00, so the combined masks below can be formed with
  // bit operations.
  std::uint64_t const b = input_mask(1), d = input_mask(3);
  struct CASE {
    char const* name;
    std::uint64_t mask;
    CUT_LCELL_UTIL::LOGIC_TYPE type;
  };
  CASE const cases[] = {
      {"a and b", 0x8888888888888888ull, CUT_LCELL_UTIL::AND},
      {"a or b", 0xEEEEEEEEEEEEEEEEull, CUT_LCELL_UTIL::OR},
      {"a nand b", 0x7777777777777777ull, CUT_LCELL_UTIL::NAND},
      {"a nor b", 0x1111111111111111ull, CUT_LCELL_UTIL::NOR},
      {"a", 0xAAAAAAAAAAAAAAAAull, CUT_LCELL_UTIL::WIRE},
      {"not a", 0x5555555555555555ull, CUT_LCELL_UTIL::INVERTER},
      {"c", input_mask(2), CUT_LCELL_UTIL::WIRE},
      {"not d", ~d, CUT_LCELL_UTIL::INVERTER},
      {"b and d", b & d, CUT_LCELL_UTIL::AND},
      {"b nor d", ~(b | d), CUT_LCELL_UTIL::NOR},
      {"a xor b", 0x6666666666666666ull, CUT_LCELL_UTIL::COMPLEX},
      {"a and (b or c)", input_mask(0) & (b | input_mask(2)), CUT_LCELL_UTIL::COMPLEX},
      {"zero", 0, CUT_LCELL_UTIL::CONSTANT},
      {"one", k_all, CUT_LCELL_UTIL::CONSTANT},
      {"and of six", 0x8000000000000000ull, CUT_LCELL_UTIL::AND},
      {"or of six", k_all - 1, CUT_LCELL_UTIL::OR},
      {"nand of six", 0x7FFFFFFFFFFFFFFFull, CUT_LCELL_UTIL::NAND},
      {"nor of six", 1, CUT_LCELL_UTIL::NOR},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* cell = cells.cell(c.mask);
    cells.load(cell);
    EXPECT_EQ(CUT_LCELL_UTIL::get_logic_type_at_oterm(cell->get_output_term_by_type(DB_COMB_OUT, 0)), c.type) << c.name;
  }
}

TEST(LcellLogicType, ArithmeticOutputsAndExtendedMode) {
  CELLS cells;
  // The mask reads as a plain wire, so a COMPLEX answer below must come from the output port or
  // the mode.
  CDB_ATOM_NODE* cell = cells.cell(0xAAAAAAAAAAAAAAAAull, CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  for (DB_OUTPUT_PORT_TYPE port : {DB_COMB_OUT, DB_SUM_OUT, DB_CARRY_OUT}) cells.load(cell, port);
  // Captures the cell pointer, so the call after set_bit sees the changed cell.
  auto const type_at = [cell](DB_OUTPUT_PORT_TYPE port) {
    return CUT_LCELL_UTIL::get_logic_type_at_oterm(cell->get_output_term_by_type(port, 0));
  };
  EXPECT_EQ(type_at(DB_SUM_OUT), CUT_LCELL_UTIL::COMPLEX);
  EXPECT_EQ(type_at(DB_CARRY_OUT), CUT_LCELL_UTIL::COMPLEX);
  EXPECT_EQ(type_at(DB_COMB_OUT), CUT_LCELL_UTIL::WIRE);
  // Set last, because from here on the combinational output is no longer classified by its mask.
  cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
  EXPECT_EQ(type_at(DB_COMB_OUT), CUT_LCELL_UTIL::COMPLEX);
}

TEST(LcellLogicType, RefusesMisuse) {
  CELLS cells;
  CDB_ATOM_NODE* idle = cells.cell(0);
  CDB_ATOM_NODE* ff = cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // The loads here and on the other cell type keep the missing-fanout error from answering in
  // place of the one under test.
  cells.load(ff, DB_REG_OUT);
  CDB_ATOM_NODE* other = cells.netlist().create_node(CDB_FERMOLD_LCELL_COMB_ENUM);
  cells.load(other, DB_COMB_OUT);
  auto const at = [](CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port) {
    return INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_logic_type_at_oterm(atom->get_output_term_by_type(port, 0)));
  };
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::get_logic_type_at_oterm(nullptr)),
            "CUT_LCELL_UTIL::get_logic_type_at_oterm(..) was passed a null oterm pointer");
  EXPECT_EQ(at(ff, DB_REG_OUT), "CUT_LCELL_UTIL::get_logic_type_at_oterm(..) called for a non-lut oterm");
  EXPECT_EQ(at(idle, DB_COMB_OUT),
            "When calling CUT_LCELL_UTIL::get_logic_type_at_oterm(..), it should only be called for oterms with "
            "fanout, due to lutmask mapping issues");
  EXPECT_EQ(at(other, DB_COMB_OUT), "Family not supported in CUT_LCELL_UTIL");
}

// An output is plain when nothing but the ordinary LUT can shape it. What matters for the carry
// and share terms is use and not presence: an open carry-in or an idle share output changes
// nothing, while a share-in tied to a constant already disqualifies the cell.
TEST(LcellSimpleOutput, PlainLutOutputs) {
  CELLS cells;
  struct CASE {
    char const* name;
    void (*shape)(CELLS&, CDB_ATOM_NODE*);
    bool simple;
  };
  CASE const cases[] = {
      {"plain", [](CELLS&, CDB_ATOM_NODE*) {}, true},
      {"registered use", [](CELLS&, CDB_ATOM_NODE* cell) {
         cell->get_output_term_by_type(DB_COMB_OUT, 0)->set_usage_as(DB_REG_OUT);
       }, false},
      {"carry-in connected", [](CELLS& c, CDB_ATOM_NODE* cell) { c.drive(cell, DB_CARRY_IN); }, false},
      {"carry-in open", [](CELLS&, CDB_ATOM_NODE* cell) { CELLS::input(cell, DB_CARRY_IN); }, true},
      {"share-in tied", [](CELLS&, CDB_ATOM_NODE* cell) { CELLS::tie(cell, DB_SHARE_IN, false); }, false},
      {"sum output driving", [](CELLS& c, CDB_ATOM_NODE* cell) { c.load(cell, DB_SUM_OUT); }, false},
      {"share output idle", [](CELLS&, CDB_ATOM_NODE* cell) { CELLS::output(cell, DB_SHARE_OUT); }, true},
      {"share output driving", [](CELLS& c, CDB_ATOM_NODE* cell) { c.load(cell, DB_SHARE_OUT); }, false},
      {"bit 28", [](CELLS&, CDB_ATOM_NODE* cell) { cell->set_bit(CDB_ATOM_BITS_28); }, false},
      {"bit 7", [](CELLS&, CDB_ATOM_NODE* cell) { cell->set_bit(CDB_ATOM_BITS_7); }, false},
      {"extended LUT", [](CELLS&, CDB_ATOM_NODE* cell) { cell->set_bit(CDB_ATOM_BITS_EXTENDED_LUT); }, false},
      {"data inputs", [](CELLS& c, CDB_ATOM_NODE* cell) { c.drive(cell, {DB_DATA_A, DB_DATA_H}); }, true},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* cell = cells.cell(0x8888888888888888ull);
    cells.load(cell);
    // Applied after the load, so a row can alter the finished output term as well as add inputs,
    // outputs or bits.
    c.shape(cells, cell);
    EXPECT_EQ(cut_lcell_oterm_is_simple_lut_output(cell->get_output_term_by_type(DB_COMB_OUT, 0)), c.simple) << c.name;
  }
  CDB_ATOM_NODE* ff = cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  cells.load(ff, DB_REG_OUT);
  EXPECT_FALSE(cut_lcell_oterm_is_simple_lut_output(ff->get_output_term_by_type(DB_REG_OUT, 0)));
  // Null is a plain false here, not an internal error.
  EXPECT_FALSE(cut_lcell_oterm_is_simple_lut_output(nullptr));
}

// The wire, inverter and input-count tests read each term once; they must answer as
// the plain lookups of each port do, on cells of every mix of terms.
namespace reference {

// The order matters: entry i must be the port whose variable number is i, as input_with_mask pairs
// it with the mask of input i. Data g and h are left out because a six-input mask cannot depend on
// them.
constexpr DB_INPUT_PORT_TYPE k_main_inputs[] = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F};

// Accepts null, so a port without a term counts as not connected.
bool connected(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false); }
bool drives(CDB_ATOM_NODE const* cell, DB_OUTPUT_PORT_TYPE port) {
  return cdb_is_connected(cell->get_output_term_by_type(port, 0));
}
// A chain is recognised from either end: the carry leaving the cell or the carry arriving.
bool in_chain(CDB_ATOM_NODE const* cell) {
  return drives(cell, DB_CARRY_OUT) || connected(cell->get_input_term_by_type(DB_CARRY_IN, 0));
}

// The six input masks differ from one another, so at most one can match. For 0x3333... with
// inverted set, the match is i = 1, since ~0xCCCC is 0x3333, and data b is returned if it is
// connected.
CDB_ATOM_ITERM* input_with_mask(CDB_ATOM_NODE const* cell, bool inverted) {
  CDB_LUTMASK const mask(6, cell->get_lutmask());
  for (unsigned i = 0; i < 6; ++i) {
    CDB_ATOM_ITERM* iterm = cell->get_input_term_by_type(k_main_inputs[i], 0);
    CDB_LUTMASK const input = CDB_LUTMASK::imask(6, i);
    if (connected(iterm) && mask == (inverted ? ~input : input)) return iterm;
  }
  return nullptr;
}

// The refusals come first, then the count of connected main inputs, and the mask last. With two or
// more connected the answer is null even if the mask reads a single one.
CDB_ATOM_ITERM* wire(CDB_ATOM_NODE const* cell) {
  if (!cell->get_output_term_by_type(DB_COMB_OUT, 0) || in_chain(cell) || drives(cell, DB_SUM_OUT)) return nullptr;
  unsigned used = 0;
  for (DB_INPUT_PORT_TYPE port : k_main_inputs) used += connected(cell->get_input_term_by_type(port, 0));
  return used >= 2 ? nullptr : input_with_mask(cell, false);
}

// Unlike wire, this needs a driving output and skips both the sum output and the input count.
CDB_ATOM_ITERM* inverter(CDB_ATOM_NODE const* cell) {
  return drives(cell, DB_COMB_OUT) && !in_chain(cell) ? input_with_mask(cell, true) : nullptr;
}

// Goes over the terms and asks for their usage, not their port, so a carry-in term used as data h
// is counted and a data term used as carry-in is not.
unsigned lut_inputs(CDB_ATOM_NODE const* cell) {
  unsigned count = 0;
  for (CDB_ATOM_ITERM const* iterm : cell->iterms()) {
    for (DB_INPUT_PORT_TYPE port : {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G, DB_DATA_H})
      count += iterm->is_used_as(port) && iterm->is_connected(false);
  }
  return count;
}

}  // namespace reference

// A cell drawn from the generator: its type, mask, data inputs (absent, open, driven or
// tied), carry input and its outputs (absent, idle or driving). With `hidden` given,
// some inputs are driven from it (a hidden output) and some take another usage.
CDB_ATOM_NODE* random_cell(CELLS& cells, std::uint32_t& seed, CDB_ATOM_OTERM* hidden = nullptr) {
  // A linear congruential step with 32-bit wraparound. The result comes from the upper half, as
  // the low bits of such a generator repeat quickly. The seed is the caller's, so the sequence
  // runs on from cell to cell, and an added or removed draw changes the cells that follow.
  auto const draw = [&seed](unsigned n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 16) % n;
  };
  CDB_ATOM_TYPE const type = draw(2) ? CDB_ATOM_WYVREL_LCELL_COMB_ENUM : CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM;
  // Picks 0 to 5 give the mask of an input and 6 to 11 its complement (7 gives not b). 12 and 13
  // are the constants. 14 gives 0x8888..., a AND b, and 15 doubles that, dropping the top bit, to
  // 0x1111111111111110.
  unsigned const pick = draw(16);
  std::uint64_t const mask = pick < 6    ? input_mask(pick)
                             : pick < 12 ? ~input_mask(pick - 6)
                             : pick == 12 ? 0
                             : pick == 13 ? k_all
                                          : 0x8888888888888888ull * (pick - 13);
  CDB_ATOM_NODE* cell = cells.netlist().create_node(type);
  // EXPECT and not ASSERT, since the fatal form needs a function returning void.
  EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, mask), false));
  for (DB_INPUT_PORT_TYPE port : {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G,
                                  DB_DATA_H, DB_CARRY_IN, DB_SHARE_IN}) {
    // Most data inputs stay absent, so that cells of one used input are common.
    switch (draw(port == DB_CARRY_IN ? 6 : 10)) {
      case 0: CELLS::input(cell, port); break;
      case 1: cells.drive(cell, port); break;
      case 2: CELLS::tie(cell, port, draw(2)); break;
      case 3:
        // Without a hidden output, draws 3 and 4 leave the input absent.
        if (hidden) CELLS::drive_from(hidden, cell, port);
        break;
      case 4:
        if (hidden) cells.drive(cell, port)->set_usage_as(draw(2) ? DB_DATA_H : DB_CARRY_IN);
        break;
      default: break;
    }
  }
  for (DB_OUTPUT_PORT_TYPE port : {DB_COMB_OUT, DB_SUM_OUT, DB_CARRY_OUT}) {
    unsigned const shape = draw(port == DB_COMB_OUT ? 3 : 6);
    // The combinational output is always present: shapes 0 and 2 leave it idle and 1 loads it. For
    // the sum and carry outputs, shapes 2 to 5 create no term.
    if (shape == 0 || (port == DB_COMB_OUT && shape == 2)) CELLS::output(cell, port);
    if (shape == 1) cells.load(cell, port);
  }
  return cell;
}

// A reading made once per cell answers every test as the plain lookups do.
void expect_reading_answers(CDB_ATOM_NODE* cell, CDB_ATOM_ITERM const* wire, CDB_ATOM_ITERM const* inverter, int n) {
  for (bool with_inverter : {false, true}) {
    // A new reading for each flag value, so the answers with the inverter test off cannot lean on
    // what the other round has read. The later questions reuse this reading and must still agree
    // with the lookups.
    CUT_LCELL_READING reading(cell);
    CUT_LCELL_UTIL::WIRE_TESTS const tests = CUT_LCELL_UTIL::test_wire_and_inverter(reading, with_inverter);
    EXPECT_EQ(tests.wire, wire != nullptr) << n;
    // With the inverter test not requested the field must be false, even for a cell that does
    // invert.
    EXPECT_EQ(tests.inverter, with_inverter && inverter != nullptr) << n;
    EXPECT_EQ(CUT_LCELL_UTIL::get_num_lut_inputs(reading), reference::lut_inputs(cell)) << n;
    EXPECT_EQ(CUT_LCELL_UTIL::atom_is_lcell_in_carry_chain(reading), reference::in_chain(cell)) << n;
    EXPECT_EQ(CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(reading),
              reference::drives(cell, DB_CARRY_OUT) || reference::drives(cell, DB_SUM_OUT))
        << n;
  }
}

TEST(LcellWire, SharedReadingAnswersAsEachLookup) {
  CELLS cells;
  // A fixed seed gives the same 4000 cells in each run, so the number printed on a failure
  // identifies the cell.
  std::uint32_t seed = 12345;
  unsigned wires = 0, inverters = 0;
  // The second half drives inputs from a hidden output and gives some another usage.
  CDB_ATOM_OTERM* hidden = CELLS::output(cells.netlist().create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), DB_COMB_OUT);
  for (int n = 0; n < 4000; ++n) {
    // Hidden before the first cell that uses it: the earlier 2000 were passed null and never
    // connect to this output.
    if (n == 2000) hidden->set_hidden(true);
    CDB_ATOM_NODE* cell = random_cell(cells, seed, n < 2000 ? nullptr : hidden);
    CDB_ATOM_ITERM const* wire = reference::wire(cell);
    CDB_ATOM_ITERM const* inverter = reference::inverter(cell);
    // Counted so that the final checks can rule out a run in which null was merely compared with
    // null.
    wires += wire != nullptr;
    inverters += inverter != nullptr;
    // Compares the term pointers, which also catches a right yes or no that names the wrong input.
    EXPECT_EQ(CUT_LCELL_UTIL::get_wire_lut_iterm(cell), wire) << n;
    EXPECT_EQ(CUT_LCELL_UTIL::get_inverter_lut_iterm(cell), inverter) << n;
    for (bool with_inverter : {false, true}) {
      CUT_LCELL_UTIL::WIRE_TESTS const tests = CUT_LCELL_UTIL::test_wire_and_inverter(cell, with_inverter);
      EXPECT_EQ(tests.wire, wire != nullptr) << n;
      EXPECT_EQ(tests.inverter, with_inverter && inverter != nullptr) << n;
    }
    EXPECT_EQ(CUT_LCELL_UTIL::get_num_lut_inputs(cell), reference::lut_inputs(cell)) << n;
    expect_reading_answers(cell, wire, inverter, n);
  }
  // The draw reaches both answers.
  EXPECT_GT(wires, 20u);
  // As for wires, more than 20 cells must have inverted.
  EXPECT_GT(inverters, 20u);
  // A register has no LUT to read, so both the direct call and the reading must answer false or
  // zero without an error.
  CDB_ATOM_NODE* ff = cells.netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_FALSE(CUT_LCELL_UTIL::test_wire_and_inverter(ff, true).wire);
  CUT_LCELL_READING ff_reading(ff);
  EXPECT_FALSE(CUT_LCELL_UTIL::test_wire_and_inverter(ff_reading, true).wire);
  EXPECT_FALSE(CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(ff_reading));
  EXPECT_EQ(CUT_LCELL_UTIL::get_num_lut_inputs(ff_reading), 0u);
  // A null atom is reported with the text of get_wire_lut_iterm, even though the call is to the
  // combined test.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_LCELL_UTIL::test_wire_and_inverter(nullptr, false)),
            "CUT_LCELL_UTIL::get_wire_lut_iterm(..) was passed a null atom pointer");
}

}  // namespace
