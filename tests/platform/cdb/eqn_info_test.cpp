// The equation container: cells by mode, ownership of sub-equations, appending.
#include <gtest/gtest.h>

#include "cdb/cdb_eqn_info.h"
#include "netlist_fixture.h"

namespace {

// The equation as a writer shows it: texts, and the names of the other cells.
std::string shown(CDB_EQN_INFO const& eq) {
  std::string out;
  // A cell of any mode but TEXT appears as its collapsed name in angle brackets, so a sub-equation
  // is not expanded: "!" followed by a cell named inner gives "!<inner>".
  for (CDB_EQN_CELL const& cell : eq)
    out += cell.get_mode() == CDB_EQN_CELL::TEXT ? cell.get_string() : "<" + cell.get_collapsed_name() + ">";
  return out;
}

// The caller owns the result and must hand it to a unique_ptr or to a cell that takes it over.
CDB_EQN_INFO* equation_of(std::initializer_list<char const*> texts) {
  auto* eq = new CDB_EQN_INFO;
  for (char const* text : texts) eq->push_back(CDB_EQN_CELL(text));
  return eq;
}

TEST(EqnInfo, MovingCellsAppendsThemInOrderAndEmptiesTheSource) {
  std::unique_ptr<CDB_EQN_INFO> target(equation_of({"a", " & "}));
  std::unique_ptr<CDB_EQN_INFO> source(equation_of({"b", " # ", "c"}));
  target->splice_back(*source);
  EXPECT_EQ(shown(*target), "a & b # c");
  EXPECT_TRUE(source->empty());
  // Splicing an equation into itself must neither lose nor double cells: the count stays at 2 + 3
  // = 5.
  target->splice_back(*target);
  EXPECT_EQ(target->size(), 5u);
  EXPECT_TRUE(CDB_EQN_INFO().empty());
}

TEST(EqnInfo, ACellOwnsItsSubEquationAndCopiesIt) {
  CDB_EQN_CELL inner;
  inner.replace_with_sub_equation(equation_of({"x", " $ ", "y"}), "inner");
  CDB_EQN_INFO* middle = equation_of({"!"});
  middle->push_back(inner);
  CDB_EQN_INFO parent;
  CDB_EQN_CELL cell("placeholder");
  cell.replace_with_sub_equation(middle, "middle");
  // Replacing with its own sub-equation keeps it; replacing with another frees the old.
  cell.replace_with_sub_equation(middle, "middle");
  parent.push_back(cell);
  // The parent now has two cells named "middle", one copied and one moved.
  parent.push_back(std::move(cell));
  CDB_EQN_INFO const copy = parent;

  CDB_EQN_INFO* sub = nullptr;
  ASSERT_TRUE(copy.cells()[0].get_ptr(&sub));
  // The copied cell has a sub-equation of its own, so its address differs, while its contents, the
  // nested "inner" cell included, read the same.
  EXPECT_NE(sub, middle);
  EXPECT_EQ(shown(*sub), "!<inner>");
  EXPECT_EQ(copy.cells()[1].get_collapsed_name(), "middle");
  CDB_ATOM_OTERM const* term = nullptr;
  // The type of the pointer passed in selects what is asked for. A cell of another mode answers
  // false and leaves the pointer as it was, here null.
  EXPECT_FALSE(copy.cells()[0].get_ptr(&term));
  EXPECT_EQ(term, nullptr);
}

TEST(EqnInfo, AnOutputTermCellGivesItsTermAndName) {
  NETLIST_FIXTURE netlist;
  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(netlist.lcell(netlist.top(), "a"));
  CDB_EQN_CELL cell(source, "a");
  CDB_ATOM_OTERM const* term = nullptr;
  ASSERT_TRUE(cell.get_ptr(&term));
  EXPECT_EQ(term, source);
  EXPECT_EQ(cell.get_collapsed_name(), "a");
  CDB_EQN_INFO* sub = nullptr;
  EXPECT_FALSE(cell.get_ptr(&sub));

  // Setting a text drops the term and its name. The term itself belongs to the netlist and lives
  // on, so it can be set again below.
  cell.set_string("VCC");
  EXPECT_EQ(cell.get_mode(), CDB_EQN_CELL::TEXT);
  EXPECT_FALSE(cell.get_ptr(&term));
  EXPECT_EQ(cell.get_collapsed_name(), "");
  cell.set_ptr(source, "b");
  EXPECT_EQ(cell.get_mode(), CDB_EQN_CELL::OTERM);
  // Going back to a term clears the text in turn.
  EXPECT_EQ(cell.get_string(), "");
  EXPECT_EQ(CDB_EQN_CELL().get_mode(), CDB_EQN_CELL::FIN);
}

TEST(EqnInfo, MarkedEntriesShowTheirInversionAndKeepTheGlobalMark) {
  struct CASE {
    bool global, inverted;
    char const* shown;
  };
  for (CASE const c : {CASE{false, false, "<clk>"}, {true, false, "<clk>"}, {false, true, "!<clk>"}, {true, true, "!<clk>"}}) {
    CDB_EQN_INFO eq;
    eq.push_back_global(CDB_EQN_CELL(nullptr, "clk"), c.global, c.inverted);
    // shown adds no "!" of its own, so the inversion must be a text cell placed ahead of the named
    // one. The global mark is therefore read from the last cell.
    EXPECT_EQ(shown(eq), c.shown);
    EXPECT_EQ(eq.cells().back().is_global(), c.global);
  }
}

TEST(EqnInfo, ConstantsFollowTheirFirstArgument) {
  CDB_EQN_INFO eq;
  // The other two arguments are swapped between the calls as well, yet the texts are plainly "VCC"
  // for true and "GND" for false.
  eq.push_back_vcc_or_gnd(true, false, true);
  eq.push_back_vcc_or_gnd(false, true, false);
  EXPECT_EQ(shown(eq), "VCCGND");
}

TEST(EqnInfo, TheSourceResolverIsEmptyUntilSet) {
  CDB_EQN_INFO eq;
  EXPECT_FALSE(eq.get_source_resolver());
  NETLIST_FIXTURE netlist;
  CDB_ATOM_OTERM* source = NETLIST_FIXTURE::out(netlist.lcell(netlist.top(), "a"));
  eq.set_source_resolver([source](CDB_ATOM_ITERM const*) { return source; });
  CDB_EQN_INFO const copy = eq;
  // The resolver travels with the copied equation. Null will do as the argument because the lambda
  // ignores it.
  EXPECT_EQ(copy.get_source_resolver()(nullptr), source);
}

}  // namespace
