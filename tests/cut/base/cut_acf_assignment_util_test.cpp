/*
 * Checks how settings are looked up for a target output term and its source terms, and how a
 * single option is fetched for an atom. A test builds a DESIGN from settings text, which fills a
 * namespace, makes it the current one and creates six small cells. The lookups append pairs of
 * term and value to a FOUND list, and named() turns the terms into names so that order and
 * duplicates can be compared as text. The current namespace is global, so two DESIGN objects must
 * not be alive at the same time.
 */
#include "cut_acf_assignment_util_sys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "acf/acf_settings_file.h"
#include "base_fixture.h"
#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "msg/msg_system.h"

namespace {

using OTERMS = CUT_ACF_ASSIGNMENT_UTIL::OTERMS;
template <class VALUE>
using FOUND = CUT_ACF_ASSIGNMENT_UTIL::FOUND<VALUE>;

// A compiled design in small: the namespace holds the settings text and the names,
// and is the current one. Logic cells, each with the output term named as given:
//   a (term a_out)  b (term named b, as the atom)  c (terms c_x, c_y)
//   t (term t_o, the target)  u (term without a name)  v (no output term)
class DESIGN {
 public:
  // The settings are parsed before the cells exist, so targets and sources in the text are plain
  // names that the lookups match later. Failures are reported with EXPECT, since a fatal ASSERT
  // cannot return from a constructor. An empty text is accepted and gives a design without
  // settings.
  explicit DESIGN(std::string const& settings) {
    ACF_SETTINGS_FILE file;
    std::string error;
    EXPECT_TRUE(file.parse(settings, "design.ksf", &error)) << error;
    // The parsed file is a local object, so its assignments are copied into the namespace, in file
    // order, before it goes away.
    file.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) { m_ns.get_assignments().add_copy(a); });
    hdb_set_current_namespace(&m_ns);
    a = lcell("a", {"a_out"});
    b = lcell("b", {"b"});
    c = lcell("c", {"c_x", "c_y"});
    t = lcell("t", {"t_o"});
    u = lcell("u", {""});
    v = lcell("v", {});
  }
  // Runs before the members are destroyed, so the global pointer never refers to a namespace that
  // is already gone.
  ~DESIGN() { hdb_set_current_namespace(nullptr); }

  // Follows the numbering of lcell(): 0 is the first term, any other number the second. For
  // example, out(c) is c_x and out(c, 1) is c_y.
  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom, int k = 0) {
    return atom->get_output_term_by_type(k == 0 ? DB_COMB_OUT : DB_SUM_OUT);
  }
  // The settings' assignments in their order.
  std::vector<HDB_ASSIGNMENT const*> assignments() const {
    // Holds pointers to the stored assignments, not copies, so a flag that a lookup has set can be
    // read through them.
    std::vector<HDB_ASSIGNMENT const*> all;
    m_ns.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& x) { all.push_back(&x); });
    return all;
  }

  // Plain pointers to nodes made by m_netlist; they must not be used after the design is gone.
  CDB_ATOM_NODE *a, *b, *c, *t, *u, *v;

 private:
  // Takes at most two term names, because every name after the first asks for the same DB_SUM_OUT
  // type. An empty list gives a cell without an output term.
  CDB_ATOM_NODE* lcell(std::string const& name, std::vector<std::string> const& term_names) {
    CDB_ATOM_NODE* atom = m_netlist->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
    atom->set_instance_name(m_ns.get_name_table()->create_path(name));
    for (std::size_t k = 0; k < term_names.size(); ++k) {
      CDB_ATOM_OTERM* term = atom->create_output_term(k == 0 ? DB_COMB_OUT : DB_SUM_OUT);
      // An empty text still creates the term but sets no name on it, which is how u differs from
      // v.
      if (!term_names[k].empty()) term->set_instance_name(m_ns.get_name_table()->create_path(term_names[k]));
    }
    return atom;
  }

  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist = std::make_unique<CDB_ATOM_NETLIST>();
};

// The pairs as (source term's name, value) texts.
template <class VALUE>
std::vector<std::pair<std::string, VALUE>> named(FOUND<VALUE> const& found) {
  // Keeps the order and the repeats of the list, since both are part of what the tests expect.
  std::vector<std::pair<std::string, VALUE>> out;
  for (auto const& [term, value] : found) out.emplace_back(term->get_string_hpath(), value);
  return out;
}

using BOOL_PAIRS = std::vector<std::pair<std::string, bool>>;
using ENUM_PAIRS = std::vector<std::pair<std::string, ACF_ENUM_VALUE_ENUM>>;

// Runs one table of settings against the same four source terms and the target t_o. The cases fix
// which names are tried, in which order pairs come out, and when the atom's own name stands in for
// the term's.
TEST(CutAcfAssignmentUtil, PointToPointSourcesAreMatchedByTheirTermsAndAtomsNames) {
  struct CASE {
    char const* what;
    char const* settings;
    bool wildcard_sources;
    BOOL_PAIRS expected;
  };
  // With the wildcard flag, an option with a plain source can be found twice: "-from b" gives (b,
  // false) in the wildcard pass and again among the target's options. The pattern "?" fits names
  // of one character, so a_out is reached through its atom a, and c_x and c_y through their atom
  // c.
  CASE const cases[] = {
      {"from a source term's own name", "BLOCK_MERGE_FROM = ON -from a_out -to t_o\n", false, {{"a_out", true}}},
      {"from a source's atom name", "BLOCK_MERGE_FROM = OFF -from a -to t_o\n", false, {{"a_out", false}}},
      {"the earlier of two sources of one atom", "BLOCK_MERGE_FROM = ON -from c -to t_o\n", false, {{"c_y", true}}},
      {"a source not listed", "BLOCK_MERGE_FROM = ON -from t -to t_o\n", false, {}},
      {"a target with no option looks at its atom's name", "BLOCK_MERGE_FROM = ON -from b -to t\n", false,
       {{"b", true}}},
      {"a target with options from others does not",
       "BLOCK_MERGE_FROM = ON -from b -to t\nBLOCK_MERGE_FROM = ON -from zzz -to t_o\n", false, {}},
      {"an option without a source", "BLOCK_MERGE_FROM = ON -to t_o\n", false, {}},
      {"pattern sources only with the wildcard flag", "BLOCK_MERGE_FROM = ON -from \"a_*\" -to t_o\n", false, {}},
      {"wildcard matches first, in the store's order, then the target's options",
       "BLOCK_MERGE_FROM = on -from \"a_*\" -to t_o\nBLOCK_MERGE_FROM = OFF -from b -to t_o\n", true,
       {{"a_out", true}, {"b", false}, {"b", false}}},
      {"wildcard matches at the atom's name", "BLOCK_MERGE_FROM = On -from \"?\" -to t\n", true,
       {{"a_out", true}, {"b", true}, {"c_y", true}, {"c_y", true}}},  // c stands for both terms of c
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    DESIGN design(c.settings);
    // The second output of c is listed before the first. A match by the atom name c therefore
    // yields c_y, which shows that the order of this list decides and not the order of the terms
    // on the atom.
    OTERMS const sources{DESIGN::out(design.a), DESIGN::out(design.b), DESIGN::out(design.c, 1),
                         DESIGN::out(design.c, 0)};
    FOUND<bool> found;
    // The result is true even in the cases that expect no pair, so it must not be read as
    // "something was found".
    EXPECT_TRUE(CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_BLOCK_MERGE_FROM, c.wildcard_sources,
                                                             sources, DESIGN::out(design.t), &found));
    EXPECT_EQ(named(found), c.expected);
  }
}

// A lookup has two effects beyond its result: it adds to the list it is given, and it flags the
// stored assignments it used.
TEST(CutAcfAssignmentUtil, MatchedAssignmentsAreMarkedAndPairsAreAppended) {
  DESIGN design("BLOCK_MERGE_FROM = ON -from a -to t_o\nBLOCK_MERGE_FROM = ON -from zzz -to t_o\n");
  // The list starts with a pair that no setting provides; it has to remain in front of the new
  // one.
  FOUND<bool> found{{DESIGN::out(design.b), false}};
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_BLOCK_MERGE_FROM, false, {DESIGN::out(design.a)},
                                               DESIGN::out(design.t), &found);
  EXPECT_EQ(named(found), (BOOL_PAIRS{{"b", false}, {"a_out", true}}));
  auto const assignments = design.assignments();
  ASSERT_EQ(assignments.size(), 2u);
  // The first assignment applies because a is the atom of the listed term a_out. The second names
  // zzz, which is no listed source, so it stays unmarked although its target fits.
  EXPECT_TRUE(assignments[0]->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
  EXPECT_FALSE(assignments[1]->test_flag(HDB_ASSIGNMENT::FLAG_MATCHED));
}

// Both settings name the atom t, not its term t_o. The flag lookup finds nothing with or without
// wildcards, while the enumeration lookup reaches the atom's option when wildcards are on. Without
// sources, the pair carries the target term itself.
TEST(CutAcfAssignmentUtil, WithoutSourcesOnlyTheEnumerationFormWithWildcardsFallsBackToTheAtom) {
  DESIGN design("BLOCK_MERGE_FROM = ON -to t\nOPTIMIZATION_TECHNIQUE = speed -to t\n");
  CDB_ATOM_OTERM* target = DESIGN::out(design.t);
  for (bool wildcard : {false, true}) {
    SCOPED_TRACE(wildcard);
    FOUND<bool> flags;
    CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_BLOCK_MERGE_FROM, wildcard, {}, target, &flags);
    EXPECT_TRUE(flags.empty());
    FOUND<ACF_ENUM_VALUE_ENUM> techniques;
    CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, wildcard, {}, target,
                                                 &techniques);
    ENUM_PAIRS const expected = wildcard ? ENUM_PAIRS{{"t_o", ACF_ENUM_VALUE_SPEED}} : ENUM_PAIRS{};
    EXPECT_EQ(named(techniques), expected);
  }
}

// Each value type is read once without sources and once with them, into the same list, except the
// text type, which is read with sources only.
TEST(CutAcfAssignmentUtil, TypedValuesReadBack) {
  DESIGN design(
      "INPUT_TRANSITION_TIME = \"2.5 ns\" -to t_o\n"
      "INPUT_TRANSITION_TIME = \"250 MHz\" -from \"a_*\" -to t_o\n"
      "INPUT_TRANSITION_TIME = 40ps -from b -to t_o\n"
      "OPTIMIZATION_TECHNIQUE = Area -to t_o\n"
      "OPTIMIZATION_TECHNIQUE = balanced -from \"b*\" -to t_o\n"
      "MAX_FANOUT_LIMIT = 12 -to t_o\n"
      "MAX_FANOUT_LIMIT = -3 -from \"a*\" -to t_o\n"
      "IO_STANDARD = \"1.8 V\" -from b -to t_o\n");
  CDB_ATOM_OTERM* target = DESIGN::out(design.t);
  OTERMS const sources{DESIGN::out(design.a), DESIGN::out(design.b)};

  FOUND<BIG_TIME> times;
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_INPUT_TRANSITION_TIME, false, {}, target, &times);
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_INPUT_TRANSITION_TIME, true, sources, target, &times);
  // The 40ps option of b comes twice, from the wildcard pass and from the target's options; the
  // pattern option of a comes only from the first.
  ASSERT_EQ(times.size(), 4u);  // single; wildcard a, b; b's option
  EXPECT_EQ(times[0].first, target);
  EXPECT_EQ(times[0].second.get_unit(), ACF_TIME_UNIT_NS);
  EXPECT_DOUBLE_EQ(times[0].second.get_amount(), 2.5);
  EXPECT_TRUE(times[1].second.is_frequency());
  // A frequency is turned into its period: 250 MHz is 1 / 250e6 s, or 4000 ps.
  EXPECT_DOUBLE_EQ(times[1].second.get_picoseconds(), 4000);
  EXPECT_EQ(times[2].second.get_unit(), ACF_TIME_UNIT_PS);
  EXPECT_DOUBLE_EQ(times[3].second.get_picoseconds(), 40);

  FOUND<ACF_ENUM_VALUE_ENUM> techniques;
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, false, {}, target, &techniques);
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_OPTIMIZATION_TECHNIQUE, true, sources, target,
                                               &techniques);
  EXPECT_EQ(named(techniques), (ENUM_PAIRS{{"t_o", ACF_ENUM_VALUE_AREA}, {"b", ACF_ENUM_VALUE_BALANCED}}));

  FOUND<int> limits;
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_MAX_FANOUT_LIMIT, false, {}, target, &limits);
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_MAX_FANOUT_LIMIT, true, sources, target, &limits);
  // The pattern "a*" fits both the term name a_out and the atom name a, and the pair is expected
  // twice. Above, "b*" gives one pair, as the term and the atom share the name b.
  EXPECT_EQ(named(limits), (std::vector<std::pair<std::string, int>>{{"t_o", 12}, {"a_out", -3}, {"a_out", -3}}));

  FOUND<std::string> standards;
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_IO_STANDARD, false, sources, target, &standards);
  EXPECT_EQ(named(standards), (std::vector<std::pair<std::string, std::string>>{{"b", "1.8 V"}}));
}

// The type of the result list selects the form of the lookup, and the variable must have that
// value type. The design has no settings, so the check does not depend on an assignment being
// found. The time form accepts two types, time and frequency.
TEST(CutAcfAssignmentUtil, AVariableOfAnotherValueTypeIsAnInternalError) {
  DESIGN design("");
  CDB_ATOM_OTERM* target = DESIGN::out(design.t);
  // The parameter is generic so that one lambda reaches every form of the lookup through the
  // pointer type it is given.
  auto const error_of = [&](auto* found, ACF_VARIABLE_TYPE_ENUM variable) {
    return INTERNAL_ERROR_TEXT(CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(variable, false, {}, target, found));
  };
  FOUND<std::string> texts;
  FOUND<int> ints;
  FOUND<double> reals;
  FOUND<ACF_ENUM_VALUE_ENUM> enums;
  FOUND<BIG_TIME> times;
  FOUND<bool> bools;
  EXPECT_EQ(error_of(&texts, ACF_VARIABLE_VIRTUAL_PIN), "ACF_VALUE_STRING == ::acf_get_value_type(assignment)");
  EXPECT_EQ(error_of(&ints, ACF_VARIABLE_LOCATION), "ACF_VALUE_INT == ::acf_get_value_type(assignment)");
  EXPECT_EQ(error_of(&reals, ACF_VARIABLE_MAX_FANOUT_LIMIT), "ACF_VALUE_DOUBLE == ::acf_get_value_type(assignment)");
  EXPECT_EQ(error_of(&enums, ACF_VARIABLE_VIRTUAL_PIN), "ACF_VALUE_ENUM == ::acf_get_value_type(assignment)");
  EXPECT_EQ(error_of(&times, ACF_VARIABLE_LOCATION),
            "(ACF_VALUE_TIME == ::acf_get_value_type(assignment)) || "
            "(ACF_VALUE_FREQUENCY == ::acf_get_value_type(assignment))");
  EXPECT_EQ(error_of(&bools, ACF_VARIABLE_PLL_TYPE), "ACF_VALUE_BOOL == ::acf_get_value_type(assignment)");
}

TEST(CutAcfAssignmentUtil, WildcardSourcesNeedACurrentNamespace) {
  DESIGN design("");
  // Only the global pointer is cleared; the design and the names of its cells are still alive for
  // the call.
  hdb_set_current_namespace(nullptr);
  FOUND<bool> found;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(
                ACF_VARIABLE_BLOCK_MERGE_FROM, true, {DESIGN::out(design.a)}, DESIGN::out(design.t), &found)),
            "cap_inst != 0");
}

// The term t_o and the atom t carry different values, so the value read tells which of the two was
// asked first.
TEST(CutAcfAssignmentUtil, OptionGettersPreferThePrimaryOutputTerm) {
  DESIGN design(
      "PRESERVE_NODE = ON -to t_o\nPRESERVE_NODE = OFF -to t\nPRESERVE_NODE = ON -to v\n"
      "MAX_FANOUT_LIMIT = 7 -to t_o\nMAX_FANOUT_LIMIT = 9 -to t\n"
      "OPTIMIZATION_TECHNIQUE = SPEED -to t\nOPTIMIZATION_TECHNIQUE = AREA -to c_y\n");
  auto* preserve = CUT_ACF_ASSIGNMENT_UTIL::get_bool_option_from_acf(design.t, ACF_VARIABLE_PRESERVE_NODE);
  ASSERT_NE(preserve, nullptr);
  EXPECT_TRUE(preserve->get_value());
  EXPECT_EQ(preserve->get_target(), "t_o");
  auto* limit = CUT_ACF_ASSIGNMENT_UTIL::get_int_option_from_acf(design.t, ACF_VARIABLE_MAX_FANOUT_LIMIT);
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->get_value(), 7);
  HDB_OPTION* untyped = CUT_ACF_ASSIGNMENT_UTIL::get_option_from_acf(design.t, ACF_VARIABLE_PRESERVE_NODE);
  // The typed and the untyped getter return the same stored object, not copies of it.
  EXPECT_EQ(untyped, preserve);

  // Without an option at the term, the atom's; without a primary term, the atom's only.
  auto* technique = CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(design.t, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE);
  ASSERT_NE(technique, nullptr);
  EXPECT_EQ(technique->get_value(), ACF_ENUM_VALUE_SPEED);
  EXPECT_EQ(CUT_ACF_ASSIGNMENT_UTIL::get_bool_option_from_acf(design.v, ACF_VARIABLE_PRESERVE_NODE)->get_target(), "v");
  EXPECT_EQ(CUT_ACF_ASSIGNMENT_UTIL::get_bool_option_from_acf(design.u, ACF_VARIABLE_PRESERVE_NODE), nullptr);
  // The option sits on c_y, the second output, and is not seen until that term is made the primary
  // one below.
  EXPECT_EQ(CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(design.c, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE), nullptr);

  design.c->set_primary_oterm(DESIGN::out(design.c, 1));
  EXPECT_EQ(CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(design.c, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE)
                ->get_value(),
            ACF_ENUM_VALUE_AREA);
}

// For the unnamed term of u the enumeration getter stops with an internal error, where the flag
// getter above answers null.
TEST(CutAcfAssignmentUtil, TheEnumerationGetterRefusesAMissingName) {
  DESIGN design("");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(
                design.u, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE)),
            "iname != 0");
  // Since v has no output term, the lookup goes to the atom's name, which is now missing too. The
  // untyped getter answers null for the same atom.
  design.v->set_instance_name(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(
                design.v, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE)),
            "iname != 0");
  EXPECT_EQ(CUT_ACF_ASSIGNMENT_UTIL::get_option_from_acf(design.v, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE), nullptr);
}

TEST(CutAcfAssignmentUtil, DebugLinesNameEveryAssignmentFound) {
  msg_initialize();
  CFG_TEST_VALUE const modules("debug_msg_modules", "CUT:2");
  // The debug settings are read again here so that the value just set takes effect.
  msg_reload_debug_settings();
  // A pattern source is met only through wildcard matching: no line for it here.
  DESIGN design("BLOCK_MERGE_FROM = ON -from a -to t_o\nBLOCK_MERGE_FROM = OFF -from zzz -to t_o\n"
                "BLOCK_MERGE_FROM = ON -from \"a*\" -to t_o\nOPTIMIZATION_TECHNIQUE = SPEED -to t\n");
  auto const lookups = [&] {
    FOUND<bool> found;
    CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_BLOCK_MERGE_FROM, false, {DESIGN::out(design.a)},
                                                 DESIGN::out(design.t), &found);
  };
  // The module level alone prints nothing for this lookup; it also needs the variable set in the
  // block below.
  EXPECT_EQ(base_fixture::stdout_of(lookups), "");
  {
    CFG_TEST_VALUE const on("CUT_ACF_ASSIGNMENT_UTIL_DEBUG_MSG", "on");
    // The option from zzz is printed with an empty source because no listed term matches it.
    EXPECT_EQ(base_fixture::stdout_of(lookups),
              "Debug (CUT): ACF_ASSIGNMENT_UTIL: Looking for BLOCK_MERGE_FROM assignment(s)\n"
              "Debug (CUT):           -from a_out -to t_o value = ON\n"
              "Debug (CUT):           -from  -to t_o value = OFF\n");
  }
  // These lines appear without the extra variable, whose scope has ended. The term is tried first,
  // and the atom's name only after it has no option, hence two groups of lines.
  EXPECT_EQ(base_fixture::stdout_of([&] {
              CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(design.t, ACF_VARIABLE_OPTIMIZATION_TECHNIQUE);
            }),
            "Debug (CUT): get_enum_option_from_acf (pref oterm)\n"
            "Debug (CUT): \tiname       = 't_o'\n"
            "Debug (CUT): \tassignment  = 'OPTIMIZATION_TECHNIQUE'\n"
            "Debug (CUT): get_enum_option_from_acf\n"
            "Debug (CUT): \tiname       = 't'\n"
            "Debug (CUT): \tassignment  = 'OPTIMIZATION_TECHNIQUE'\n");
  // The value is removed by hand because modules is still in scope; the reload must see it gone,
  // or debug output would stay on for later tests.
  cfg_unset_value("debug_msg_modules");
  msg_reload_debug_settings();
}

}  // namespace
