/*
 * Tests how unique synthesized names are made and how the sanity check uses such names to resolve
 * collisions. A new name is its base followed by |~ and a text, then _1, _2 and so on while
 * earlier ones are taken. The check goes over the atoms first and the output terms second, so an
 * atom has first claim on a name and a colliding term gives way. Results are read from the names
 * left on the netlist and from captured debug lines. Because the counters outlast a test, a base
 * path used by two tests would change the expected numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cfg_test_value.h"
#include "checks_fixture.h"
#include "cut_debug_output.h"
#include "cut_post_syn_util.h"
#include "cut_post_syn_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "numbered_name.h"

namespace {

using checks_fixture::CHIP;

// The counters of unique names live for the process, so every test names its atoms
// below a root of its own.
std::string path_of(HDB_INSTANCE_NAME const* name) { return name->get_hierarchy_path(); }

// Goes through the path text because the numbering is what these tests compare; where the identity
// of a name object matters, they call the function directly and compare pointers.
std::string unique_path(CHIP& chip, std::string const& base, char const* text) {
  return path_of(cut_create_unique_synthesized_name(chip.name(base), text));
}

TEST(UniqueSynthesizedNames, CountOnAcrossCalls) {
  CHIP chip;
  // The first name carries no number; counting starts with _1 on the second request.
  EXPECT_EQ(unique_path(chip, "count|x", "d"), "count|x|~d");
  EXPECT_EQ(unique_path(chip, "count|x", "d"), "count|x|~d_1");
  EXPECT_EQ(unique_path(chip, "count|x", "d"), "count|x|~d_2");
  EXPECT_EQ(unique_path(chip, "count|y", "d"), "count|y|~d") << "each base counts for itself";
}

TEST(UniqueSynthesizedNames, NamesMadeElsewhereAreSkippedUnlessReusable) {
  CHIP chip;
  HDB_INSTANCE_NAME* base = chip.name("older|x");
  // Made before the counter knew them: "d" and "d_1" are taken, "d_2" may be reused.
  HDB_INSTANCE_NAME::create_synthesized_name(base, "d", false, true, nullptr);
  HDB_INSTANCE_NAME::create_synthesized_name(base, "d_1", false, true, nullptr);
  // The third argument is true only for this name, and that makes it reusable. The search passes
  // ~d and ~d_1, stops at ~d_2 and returns this very object.
  HDB_INSTANCE_NAME* reusable = HDB_INSTANCE_NAME::create_synthesized_name(base, "d_2", true, true, nullptr);
  EXPECT_EQ(cut_create_unique_synthesized_name(base, "d"), reusable);
  // The name just reused counts as taken from now on, so the next free number is 3.
  EXPECT_EQ(unique_path(chip, "older|x", "d"), "older|x|~d_3");
}

TEST(UniqueSynthesizedNames, AReusableNameIsHandedOutOnceBeforeCounting) {
  CHIP chip;
  HDB_INSTANCE_NAME* base = chip.name("reuse|x");
  HDB_INSTANCE_NAME* reusable = HDB_INSTANCE_NAME::create_synthesized_name(base, "d", true, true, nullptr);
  // The message about reuse is a debug line, so debug output has to be on before the call.
  CUT_DEBUG_OUTPUT const debug;
  testing::internal::CaptureStdout();
  EXPECT_EQ(cut_create_unique_synthesized_name(base, "d"), reusable);
  std::string const out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Debug (CUT): Reusing name reuse|x|~d\n"), std::string::npos) << out;
  // Asking again must not hand out the reusable name a second time; the counter moves on to _1.
  EXPECT_EQ(unique_path(chip, "reuse|x", "d"), "reuse|x|~d_1");
}

TEST(UniqueSynthesizedNames, NullArgumentsAreInternalErrors) {
  CHIP chip;
  // The text of the error is the condition that failed, so it tells which of the two arguments was
  // null.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_unique_synthesized_name(nullptr, "d")), "iname!=0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_create_unique_synthesized_name(chip.name("null|x"), nullptr)), "ext!=0");
}

// The check's debug lines.
std::string check_names(CHIP& chip) {
  CUT_DEBUG_OUTPUT const debug;
  testing::internal::CaptureStdout();
  cut_sanity_check_atom_names(chip.netlist());
  return testing::internal::GetCapturedStdout();
}

bool has_line(std::string const& out, std::string const& line) {
  // The closing newline pins the end of the line: a search for a name ending in ~d_1 can't be
  // satisfied by one ending in ~d_10.
  return out.find("Debug (CUT): " + line + "\n") != std::string::npos;
}

CDB_ATOM_OTERM* named_out(CHIP& chip, CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, std::string const& name) {
  CDB_ATOM_OTERM* oterm = atom->create_output_term(port);
  oterm->set_instance_name(chip.name(name));
  return oterm;
}

TEST(SanityCheckAtomNames, DistinctNamesChangeNothing) {
  CHIP chip;
  // Warnings appear only with this switch on, so without it the search for WARNING below would
  // prove nothing.
  CFG_TEST_VALUE const paranoid("scl_paranoid", "on");
  CDB_ATOM_NODE* a = chip.lcell("distinct|a");
  named_out(chip, a, DB_COMB_OUT, "distinct|a");
  chip.lcell("distinct|b");
  std::string const out = check_names(chip);
  EXPECT_TRUE(has_line(out, "Sanity checking atom names...")) << out;
  EXPECT_TRUE(has_line(out, "  Checking all of the node names...")) << out;
  EXPECT_TRUE(has_line(out, "  Checking all of the oterm names...")) << out;
  EXPECT_TRUE(has_line(out, "Changed 0 names to prevent collisions")) << out;
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
  // Two atoms and one term give a map of two names, since the term shares the entry of its own
  // atom.
  EXPECT_NE(out.find("seconds doing name sanity check (map size = 2)"), std::string::npos) << out;
  EXPECT_EQ(path_of(a->get_instance_name()), "distinct|a");
}

TEST(SanityCheckAtomNames, LaterAtomsOfOneNameCountOn) {
  CHIP chip;
  CFG_TEST_VALUE const paranoid("scl_paranoid", "on");
  CDB_ATOM_NODE* first = chip.lcell("dup|x");
  CDB_ATOM_NODE* second = chip.lcell("dup|x");
  CDB_ATOM_NODE* third = chip.lcell("dup|x");
  std::string const out = check_names(chip);
  // The first atom in creation order keeps the name, so three atoms of one name make two changes.
  EXPECT_EQ(path_of(first->get_instance_name()), "dup|x");
  EXPECT_EQ(path_of(second->get_instance_name()), "dup|x|~d");
  EXPECT_EQ(path_of(third->get_instance_name()), "dup|x|~d_1");
  EXPECT_TRUE(has_line(out, "WARNING : the name dup|x is used on multiple atoms.  Created dup|x|~d_1")) << out;
  EXPECT_TRUE(has_line(out, "Changed 2 names to prevent collisions")) << out;
  EXPECT_TRUE(has_line(out, "WARNING : names.  Please report to synthesis group.  In ")) << out;
  EXPECT_TRUE(has_line(out, "WARNING : innocent.")) << out;
}

TEST(SanityCheckAtomNames, OneTermMayCarryItsAtomsName) {
  CHIP chip;
  CDB_ATOM_NODE* atom = chip.lcell("own|x");
  CDB_ATOM_OTERM* comb = named_out(chip, atom, DB_COMB_OUT, "own|x");
  // The allowance for sharing the atom's name is used up by the first term, so this second one is
  // renamed.
  CDB_ATOM_OTERM* sum = named_out(chip, atom, DB_SUM_OUT, "own|x");
  // A term named like another atom is renamed too.
  CDB_ATOM_OTERM* carry = named_out(chip, atom, DB_CARRY_OUT, "own|y");
  // Created after the term that bears its name, and still the atom keeps it, because atoms are
  // checked before terms. The two changes counted below are the sum and carry terms.
  chip.lcell("own|y");
  std::string const out = check_names(chip);
  EXPECT_EQ(path_of(comb->get_instance_name()), "own|x");
  EXPECT_EQ(path_of(sum->get_instance_name()), "own|x|~d");
  EXPECT_EQ(path_of(carry->get_instance_name()), "own|y|~d");
  EXPECT_EQ(path_of(atom->get_instance_name()), "own|x");
  EXPECT_TRUE(has_line(out, "Changed 2 names to prevent collisions")) << out;
  EXPECT_EQ(out.find("WARNING"), std::string::npos) << "the warnings need scl_paranoid";
}

TEST(SanityCheckAtomNames, ARenamedAtomsTermsFollowInTheTermPass) {
  CHIP chip;
  CDB_ATOM_NODE* first = chip.lcell("follow|x");
  CDB_ATOM_NODE* second = chip.lcell("follow|x");
  CDB_ATOM_OTERM* term = named_out(chip, second, DB_COMB_OUT, "follow|x");
  // The atom pass renames the second atom to ~d. The term pass then finds follow|x held by the
  // first atom, and as ~d is already used up, the term gets ~d_1 and not its own atom's new name.
  check_names(chip);
  EXPECT_EQ(path_of(second->get_instance_name()), "follow|x|~d");
  EXPECT_EQ(path_of(term->get_instance_name()), "follow|x|~d_1") << "the old name belongs to the first atom";
  EXPECT_EQ(path_of(first->get_instance_name()), "follow|x");
}

// Which terms without fan-out are checked: never on an input atom, on others unless
// only terms with fan-out are.
TEST(SanityCheckAtomNames, TermsWithoutFanoutAreCheckedOnlyOnNonInputAtoms) {
  // Only the first case renames: the atom is no input and the switch is off. Either condition
  // alone is enough to spare the term.
  struct CASE {
    bool input_atom, fanout_only, renamed;
  } const cases[] = {{false, false, true}, {false, true, false}, {true, false, false}, {true, true, false}};
  int n = 0;
  for (CASE const& c : cases) {
    CHIP chip;
    CFG_TEST_VALUE const fanout_only("scl_dont_sanity_check_all_names", c.fanout_only ? "on" : "off");
    std::string const prefix = numbered("gate", n++);
    chip.lcell(prefix + "|owner");
    CDB_ATOM_NODE* atom = chip.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, prefix + "|pad");
    if (c.input_atom) atom->set_bit(CDB_ATOM_BITS_INPUT);
    // The term takes the name of a different atom, so each case holds a real collision and only
    // the check's choice of terms decides the outcome.
    CDB_ATOM_OTERM* term = named_out(chip, atom, DB_OPORT_PAD_DATAOUT, prefix + "|owner");
    check_names(chip);
    EXPECT_EQ(path_of(term->get_instance_name()) != prefix + "|owner", c.renamed)
        << "input " << c.input_atom << " fanout only " << c.fanout_only;
  }
}

TEST(SanityCheckAtomNames, TermsWithFanoutAreAlwaysChecked) {
  CHIP chip;
  CFG_TEST_VALUE const fanout_only("scl_dont_sanity_check_all_names", "on");
  chip.lcell("fanout|owner");
  CDB_ATOM_NODE* pad = chip.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "fanout|pad");
  // Input atom and switch on is the combination that spares a term without fan-out in the table
  // above, so the sink connected below is what gets this one renamed.
  pad->set_bit(CDB_ATOM_BITS_INPUT);
  CDB_ATOM_OTERM* term = named_out(chip, pad, DB_OPORT_PAD_DATAOUT, "fanout|owner");
  term->insert_fanout(chip.lcell("fanout|sink")->create_input_term(DB_DATA_A));
  check_names(chip);
  EXPECT_EQ(path_of(term->get_instance_name()), "fanout|owner|~d");
}

TEST(SanityCheckAtomNames, AtomsInChildNetlistsAreChecked) {
  CHIP chip;
  chip.lcell("nested|x");
  // The clash spans two netlists, so the names must be gathered across the hierarchy; the atom at
  // the top keeps its name and the one in the box gives way.
  CDB_ATOM_NODE* inner = chip.lcell("nested|x", chip.box("nested|box"));
  check_names(chip);
  EXPECT_EQ(path_of(inner->get_instance_name()), "nested|x|~d");
}

}  // namespace
