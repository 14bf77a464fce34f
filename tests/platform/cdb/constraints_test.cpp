// Netlist constraints: the set a netlist keeps, its copies and its debug dump.
#include <gtest/gtest.h>

#include <sstream>

#include "cdb/cdb_constraints_mgr.h"
#include "internal_error_catcher.h"
#include "netlist_fixture.h"

namespace {

// The tests record constraints on the cells, terms and clock of small netlists and compare the
// dumped text with exact strings. CONSTRAINED fills the set the manager keeps for its top netlist,
// so changes made through its reference show up in CDB_CONSTRAINTS_MGR::get, while ONE_GROUP fills
// a set of its own. Constraint and group ids returned by the add calls address the later ones, so
// a constraint comes before its groups and a group before its targets.
KSYM constraint_type(char const* name) { return KSYM::use(KSYM::use_namespace("TEST_CONSTRAINT_TYPE"), name); }

std::string dump(CDB_NETLIST_CONSTRAINTS const& set) {
  std::ostringstream out;
  set.dump(out);
  return out.str();
}

// Two named cells (u1 drives hier|u2) and three constraints on them and a clock.
struct CONSTRAINED : NETLIST_FIXTURE {
  CDB_ATOM_NODE* u1 = lcell(top(), "u1");
  CDB_ATOM_NODE* u2 = top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_NETLIST_CONSTRAINTS& set = CDB_CONSTRAINTS_MGR::edit(top());
  CONSTRAINED() {
    u2->set_instance_name(names().get_root()->create_child("hier")->create_child("u2"));
    connect(out(u1), in(u2));
    int const delay = set.add_constraint(constraint_type("set_max_delay"), "max delay", 7);
    set.set_parameter(delay, "value", 2.5);
    set.set_parameter(delay, "enabled", true);
    set.set_parameter(delay, "count", 3);
    // An empty string and an unset value dump differently: this one gives "{   }", the nullopt
    // below gives "{ -- }".
    set.set_parameter(delay, "comment", std::string());
    set.set_parameter(delay, "unset", std::nullopt);
    set.set_parameter(delay, "tiny", 1e-9);
    int const from = set.add_target_group(delay, "from");
    set.add_target(delay, from, out(u1), CDB_TARGET_ORIGINAL_TYPE_PIN);
    set.add_target(delay, from, u1, CDB_TARGET_ORIGINAL_TYPE_CELL);
    // The same cell is added twice with different original types. The dump shows "(#atom)u1" once,
    // and ahead of the pin that was added first, because targets are sorted by text.
    set.add_target(delay, from, u1, CDB_TARGET_ORIGINAL_TYPE_NET);
    int const to = set.add_target_group(delay, "to");
    // The second input goes in before the first, so the dump shows DB_DATA_A ahead of DB_DATA_B
    // only if it sorts.
    set.add_target(delay, to, in(u2, 1), CDB_TARGET_ORIGINAL_TYPE_PIN);
    set.add_target(delay, to, in(u2), CDB_TARGET_ORIGINAL_TYPE_PIN);
    set.add_target_group(delay, "through");
    int const source = set.add_source_group(delay, "sources");
    // Source groups do not appear in the dump; the copy test checks this object by counting it.
    set.add_source_object(delay, source, CDB_CONSTRAINT_SOBJ::NODE{"u1"}, CDB_TARGET_ORIGINAL_TYPE_CELL);

    int const clock = set.add_constraint(constraint_type("create_clock"));
    set.set_parameter(clock, "period", 10.0);
    set.add_target(clock, set.add_target_group(clock, "clocks"), set.use_clock("clk_a"), CDB_TARGET_ORIGINAL_TYPE_CLOCK);

    // A number without a comment still gets its colon: the header is "### : 7", against "### " for
    // the clock, which has neither.
    int const numbered = set.add_constraint(constraint_type("false_path"), std::nullopt, 7);
    set.set_parameter(numbered, "ratio", 0.25);
  }
};

// Constraints and target groups come in the order they were added ("from", "to", "through"), but
// parameters come by name: "value" was set first and is written last.
constexpr char kDump[] =
    "###  max delay: 7\n"
    "set_max_delay  [comment] {   }  [count] {  3 }  [enabled] {  1 }  [tiny] {  1e-09 }  [unset] { -- }  "
    "[value] {  2.5 }  [from] { (#atom)u1 (#oterm)u1|DB_COMB_OUT  } [to] { (#iterm)hier|u2|DB_DATA_A "
    "(#iterm)hier|u2|DB_DATA_B  } [through] {  }\n"
    "### \n"
    "create_clock  [period] {  10 }  [clocks] { (#clk)clk_a  }\n"
    "### : 7\n"
    "false_path  [ratio] {  0.25 } \n";

TEST(NetlistConstraints, DumpWritesEveryLiteralAndOrdersTargetsByText) {
  CONSTRAINED f;
  EXPECT_EQ(dump(CDB_CONSTRAINTS_MGR::get(f.top())), kDump);
}

TEST(NetlistConstraints, CopyDumpsTheSameAndKeepsItsOwnConstraints) {
  CONSTRAINED f;
  CDB_NETLIST_CONSTRAINTS copy(CDB_CONSTRAINTS_MGR::get(f.top()));
  // Added after the copy was taken, so the counts part: three constraints in the copy, four in the
  // netlist's set.
  f.set.add_constraint(constraint_type("later"));
  EXPECT_EQ(dump(copy), kDump);
  EXPECT_EQ(copy.constraints().size(), 3u);
  EXPECT_EQ(CDB_CONSTRAINTS_MGR::get(f.top()).constraints().size(), 4u);
  EXPECT_EQ(copy.get_constraint(0).source_groups.at(0).second.size(), 1u);
}

// One cell x and a set with one constraint "keep" of one group "g" of pins.
struct ONE_GROUP : NETLIST_FIXTURE {
  CDB_ATOM_NODE* x = lcell(top(), "x");
  CDB_NETLIST_CONSTRAINTS set;
  // The initialisers run in declaration order, and each needs the one above: the set must exist
  // before the constraint, and the constraint before its group.
  int id = set.add_constraint(constraint_type("keep"));
  int group = set.add_target_group(id, "g");
  void add(CDB_CONSTRAINT_TARGET const& target) { set.add_target(id, group, target, CDB_TARGET_ORIGINAL_TYPE_PIN); }
};

TEST(NetlistConstraints, EqualTextsAreWrittenOnce) {
  ONE_GROUP f;
  f.add(f.x->create_input_term(DB_DATA_A, 0));
  // A second term of the same port type, differing in index alone. The text leaves the index out,
  // so both read "x|DB_DATA_A".
  f.add(f.x->create_input_term(DB_DATA_A, 1));
  EXPECT_EQ(dump(f.set), "### \nkeep  [g] { (#iterm)x|DB_DATA_A  }\n");
}

TEST(NetlistConstraints, EmptySetWritesNothingAndNetlistWithoutOneAnswersEmpty) {
  NETLIST_FIXTURE f;
  EXPECT_TRUE(CDB_CONSTRAINTS_MGR::get(f.top()).empty());
  EXPECT_EQ(dump(CDB_CONSTRAINTS_MGR::get(f.top())), "");
}

TEST(NetlistConstraints, DestroyedAtomsAndTermsLeaveTheirGroups) {
  CONSTRAINED f;
  f.u2->delete_input_term(NETLIST_FIXTURE::in(f.u2, 1));
  // Destroying the cell takes out both the atom target and its output term, which empties "from";
  // the group itself stays and is dumped as "{  }".
  CDB_ATOM_FACTORY::destroy_node(f.u1);
  std::string const text = dump(f.set);
  EXPECT_NE(text.find("[from] {  } [to] { (#iterm)hier|u2|DB_DATA_A  }"), std::string::npos) << text;
}

TEST(NetlistConstraints, AtomTakenOutOfTheNetlistLeavesItsGroups) {
  CONSTRAINED f;
  f.top()->remove_node(f.u2);
  EXPECT_NE(dump(f.set).find("[to] {  }"), std::string::npos) << dump(f.set);
  // remove_node detaches the cell without freeing it, so the test has to destroy it.
  CDB_ATOM_FACTORY::destroy_node(f.u2);
}

TEST(NetlistConstraints, TermsOfNoPortTypeShowTheirIndex) {
  ONE_GROUP f;
  // The enum's maximum stands for no port type, so the text falls back to "_IPORT" with the index,
  // here 5.
  f.add(f.x->create_input_term(dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), 5));
  f.add(f.x->create_output_term(dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>(), 2));
  EXPECT_EQ(dump(f.set), "### \nkeep  [g] { (#iterm)x|_IPORT[5] (#oterm)x|_OPORT[2]  }\n");
}

TEST(NetlistConstraints, GateLevelTargetIsAnInternalError) {
  CDB_CONSTRAINT_TARGET const gate = static_cast<CDB_SGATE_ITERM const*>(nullptr);
  // The message carries the mangled type name: PK for pointer to const, then 15, the length of
  // CDB_SGATE_ITERM. A compiler with another mangling would give another text.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CDB_NETLIST_TOOLS::TARGET_DEBUG_PRINTER<true>()(gate)),
            "Unexpected constraint target type (PK15CDB_SGATE_ITERM) found.");
}

TEST(NetlistConstraints, TargetsOrderByTextAlone) {
  CONSTRAINED f;
  CDB_CONSTRAINTS_DETAIL::SIMPLE_TARGET_LESS const less;
  std::pair<CDB_CONSTRAINT_TARGET, CDB_TARGET_ORIGINAL_TYPE> const atom{f.u1, CDB_TARGET_ORIGINAL_TYPE_NET};
  std::pair<CDB_CONSTRAINT_TARGET, CDB_TARGET_ORIGINAL_TYPE> const same{f.u1, CDB_TARGET_ORIGINAL_TYPE_CELL};
  std::pair<CDB_CONSTRAINT_TARGET, CDB_TARGET_ORIGINAL_TYPE> const clock{f.set.use_clock("clk_a"),
                                                                         CDB_TARGET_ORIGINAL_TYPE_CLOCK};
  // "(#atom)u1" sorts before "(#clk)clk_a" because 'a' comes before 'c'.
  EXPECT_TRUE(less(atom, clock));
  EXPECT_FALSE(less(clock, atom));
  // Neither is less than the other, so the two count as equal although their original types
  // differ. That is why the dump writes such a pair once.
  EXPECT_FALSE(less(atom, same));
  EXPECT_FALSE(less(same, atom));
}

}  // namespace
