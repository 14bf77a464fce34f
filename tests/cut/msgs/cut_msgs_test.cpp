/*
 * Compares the message constructors of three modules with a tab-separated catalogue and with
 * literal expectations. The registration test reads the catalogue and asks the default MSG_INDEX
 * for the type of each id. The other tests build messages, mostly through callables held in
 * tables, and read back text, key, id, type or level. Suppression is a switch in that shared
 * index, so the tests set it through a scope guard that clears it again.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>


#include "cut_atom_legality_rule_msgs.h"
#include "cut_memint_msgs.h"
#include "cut_msgs.h"
#include "msg/msg_index.h"

namespace {

namespace fs = std::filesystem;

// The directory comes from a macro that the build has to define, so the catalogue is looked up in
// the source tree.
fs::path const l_cut_dir = fs::path(KORVANE_SOURCE_DIR) / "db" / "cut";

struct CATALOGUE_ROW {
  std::string module;
  MSG_POST_TYPE type;
  unsigned id;
};

// Returns one row per line after the header. If the file cannot be opened, each getline fails and
// the result is empty, which the caller notices through its expected totals. Columns after the
// fourth are ignored.
std::vector<CATALOGUE_ROW> read_catalogue() {
  std::ifstream in(l_cut_dir / "cut_msgs.tsv");
  std::vector<CATALOGUE_ROW> rows;
  std::string line;
  std::getline(in, line);  // header
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    // The key is read just to step over its column and reach the id.
    std::string module, type, key, id;
    std::getline(fields, module, '\t');
    std::getline(fields, type, '\t');
    std::getline(fields, key, '\t');
    std::getline(fields, id, '\t');
    // Any type other than "E" or "I" counts as a warning.
    MSG_POST_TYPE const code = type == "E"   ? MSG_POST_ERROR
                               : type == "I" ? MSG_POST_INFO
                                             : MSG_POST_WARNING;
    // std::stoul throws when the field holds no number, so each line after the header needs a
    // numeric id; a blank line is not skipped.
    rows.push_back({module, code, static_cast<unsigned>(std::stoul(id))});
  }
  return rows;
}

TEST(CutMsgsRegistration, EveryIdOfTheThreeModulesIsRegisteredOnceWithItsType) {
  auto const rows = read_catalogue();
  // The inner array is indexed by the message type itself, so the enum values for error, info and
  // warning have to be 0, 1 and 2 in that order. operator[] starts a module not seen before at
  // three zeros.
  std::map<std::string, std::array<int, 3>> per_module;
  std::set<unsigned> ids;
  auto const* index = MSG_INDEX::get_default_index();
  for (auto const& row : rows) {
    // One set serves all modules, so an id used twice fails even when the two rows belong to
    // different modules.
    EXPECT_TRUE(ids.insert(row.id).second) << row.id;
    EXPECT_EQ(index->get_registered_type(row.id), row.type) << row.id;
    ++per_module[row.module][row.type];
  }
  // The total is the sum of the counts below: 1357 for CUT, 55 for CUT_LEGALITY_RULE and 14 for
  // CUT_MEMINT. Adding a catalogue row means changing this number and one of the counts.
  EXPECT_EQ(ids.size(), 1426u);
  using COUNTS = std::array<int, 3>;  // errors, infos, warnings
  EXPECT_EQ(per_module["CUT"], (COUNTS{1039, 82, 236}));
  EXPECT_EQ(per_module["CUT_LEGALITY_RULE"], (COUNTS{22, 30, 3}));
  EXPECT_EQ(per_module["CUT_MEMINT"], (COUNTS{11, 2, 1}));
  // Rows without a text are registered as well.
  EXPECT_EQ(index->get_registered_type(12476), MSG_POST_ERROR);
  EXPECT_EQ(index->get_registered_type(130013), MSG_POST_ERROR);
}

// build is a callable rather than a finished message, because the table is filled during static
// initialisation while the message should be made only when the test runs.
struct CONSTRUCTOR_CASE {
  char const* what;
  std::function<MSG_POST*()> build;
  MSG_POST_TYPE type;
  unsigned id;
  int level;
  char const* key;
  char const* text;
};

// A key is the type letter, the module and the constructor's name: E, CUT and
// CUT_JTAG_UNCONNECTED_PORT give "ECUT_CUT_JTAG_UNCONNECTED_PORT". Arguments follow the
// placeholder numbers, not their order in the text: in the PLL factors case "c0" is passed first
// but printed last. A percent sign with no number after it stays as it is, so "0.6" prints as
// 0.6%. Leading, double and trailing blanks belong to the text and must be kept in the
// expectations.
std::vector<CONSTRUCTOR_CASE> const l_constructor_cases = {
    {"slash inside the text", [] { return MSG_CUT::E::CUT_JTAG_UNCONNECTED_PORT("tck"); },
     MSG_POST_ERROR, 15276, 0, "ECUT_CUT_JTAG_UNCONNECTED_PORT",
     "JTAG port tck must connect to an I/O pin"},
    {"text without the catalogue key its entry once carried",
     [] {
       return MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_ENUM_DATA_PARAM_RULE_E("x", "MODE", "ram|a", "y");
     },
     MSG_POST_ERROR, 22848, 0, "ECUT_LEGALITY_RULE_CUT_ATOM_ENUM_DATA_PARAM_RULE_E",
     "Illegal value \"x\" set for parameter \"MODE\" on ATOM \"ram|a\". The valid value for this "
     "parameter is \"y\""},
    {"percent signs that begin no placeholder",
     [] { return MSG_CUT::W::CUT_ZEM_PLL_DOWNSPREAD_ILLEGAL("0.6", "0.5"); }, MSG_POST_WARNING,
     15530, 1, "WCUT_CUT_ZEM_PLL_DOWNSPREAD_ILLEGAL",
     "Down spread value 0.6% is greater than 0.5%"},
    {"placeholders out of order",
     [] { return MSG_CUT::I::CUT_ZEM_PLL_PARAMETERS_FACTORS("c0", 4, 3, 90, -250); }, MSG_POST_INFO,
     15099, 0, "ICUT_CUT_ZEM_PLL_PARAMETERS_FACTORS",
     "Implementing clock multiplication of 4, clock division of 3, and phase shift of 90 degrees "
     "(-250 ps) for c0 port"},
    {"leading blank, level 1, order 2 1 3",
     [] { return MSG_CUT::W::CUT_RAM_MIXED_PORT_RDW_OLD_ILLEGAL("ram0", "MODE", "OLD"); },
     MSG_POST_WARNING, 15003, 1, "WCUT_CUT_RAM_MIXED_PORT_RDW_OLD_ILLEGAL",
     " \"MODE\" parameter of RAM atom ram0 cannot have value \"OLD\" when different read and "
     "write clocks are used."},
    {"leading blank without a level",
     [] { return MSG_CUT::W::CUT_INVALID_OPERATING_CONDITION_INFO("grade", "a, b"); },
     MSG_POST_WARNING, 13194, 0, "WCUT_CUT_INVALID_OPERATING_CONDITION_INFO",
     " Invalid value for grade. Valid values: a, b."},
    {"error of level 1", [] { return MSG_CUT::E::CUT_USR_DEFINE_COMPLEMENT_PIN("p(n)"); },
     MSG_POST_ERROR, 21164, 1, "ECUT_CUT_USR_DEFINE_COMPLEMENT_PIN",
     "The fitter is unable to create the complement pin \"p(n)\" automatically because the same "
     "name has been used in some I/O pin user assignment(s)"},
    {"info of level 0 with an int", [] { return MSG_CUT::I::CUT_TM_IPINS(12); }, MSG_POST_INFO,
     21058, 0, "ICUT_CUT_TM_IPINS", "Implemented 12 input pins"},
    {"key under two types: the error",
     [] { return MSG_CUT::E::CUT_MAC_PORT_CLOCK_IS_CONSTANT("mac", "clk", 2); }, MSG_POST_ERROR,
     19188, 0, "ECUT_CUT_MAC_PORT_CLOCK_IS_CONSTANT",
     "WYSIWYG primitive \"mac\" has clock port clk[2] that is driven by VCC or GND"},
    {"key under two types: the warning",
     [] { return MSG_CUT::W::CUT_MAC_PORT_CLOCK_IS_CONSTANT("mac", "clk", 2); }, MSG_POST_WARNING,
     15355, 0, "WCUT_CUT_MAC_PORT_CLOCK_IS_CONSTANT",
     "WYSIWYG primitive \"mac\" has clock port clk[2] that is driven by VCC or GND"},
    {"repeated placeholder and double blanks",
     [] {
       // "X1Y2" is passed once but fills two places in the text.
       return MSG_CUT_LEGALITY_RULE::I::CUT_ATOM_IN_EXPECTED_HIERARCHY("a", "DSP", "X1Y2", "LAB",
                                                                       "X1Y0");
     },
     MSG_POST_INFO, 129043, 0, "ICUT_LEGALITY_RULE_CUT_ATOM_IN_EXPECTED_HIERARCHY",
     "Atom a, which is a DSP primitive, is placed at location X1Y2.  Location X1Y2 is part of a "
     "LAB placement hierarchy at location X1Y0."},
    {"no arguments",
     [] {
       return MSG_CUT_LEGALITY_RULE::E::
           CUT_ATOMS_IPORTS_MUST_BE_DRIVEN_BY_THE_SAME_SOURCE_NO_TYPE();
     },
     MSG_POST_ERROR, 129031, 0,
     "ECUT_LEGALITY_RULE_CUT_ATOMS_IPORTS_MUST_BE_DRIVEN_BY_THE_SAME_SOURCE_NO_TYPE",
     "Expecting atoms to be driven by a common source atom:"},
    {"legality rule with ints",
     [] { return MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_HAS_TOO_MANY_FANOUTS("COMBOUT", 40, -1); },
     MSG_POST_INFO, 129019, 0, "ICUT_LEGALITY_RULE_CUT_OPORT_HAS_TOO_MANY_FANOUTS",
     "Output port COMBOUT is connected to 40 destinations, but the Compiler expects this output "
     "port to have no more than -1 destinations"},
    {"legality rule warning",
     [] { return MSG_CUT_LEGALITY_RULE::W::CUT_ATOM_NO_FANOUT_WARN("RAM", "r"); }, MSG_POST_WARNING,
     129046, 0, "WCUT_LEGALITY_RULE_CUT_ATOM_NO_FANOUT_WARN",
     "The RAM node \"r\" has no connected output ports."},
    {"memory-interface warning ending in a blank",
     [] {
       // The expected text ends in a blank after the closing quote of "2".
       return MSG_CUT_MEMINT::W::CUT_PARAMETER_IS_INCOMPATIBLE_WITH_CLOCK_MODE(
           "dll", "d0", "CLK_MODE", "fast", "DELAY", "2");
     },
     MSG_POST_WARNING, 130007, 0, "WCUT_MEMINT_CUT_PARAMETER_IS_INCOMPATIBLE_WITH_CLOCK_MODE",
     "The dll atom \"d0\" with CLK_MODE set to \"fast\" must not have the DELAY parameter set to "
     "\"2\" "},
};

TEST(CutMsgsConstructors, BuildTheTextKeyIdTypeAndLevelOfTheirEntry) {
  for (auto const& c : l_constructor_cases) {
    SCOPED_TRACE(c.what);
    // The test owns what build returns and deletes it through the MSG_POST base, whatever the
    // concrete message type.
    std::unique_ptr<MSG_POST> msg(c.build());
    // An ASSERT, since the lines below dereference the pointer; a failure ends the test and skips
    // the remaining cases.
    ASSERT_NE(msg, nullptr);
    EXPECT_FALSE(msg->is_null());
    EXPECT_EQ(msg->get_msg_text(), c.text);
    EXPECT_EQ(msg->get_key(), c.key);
    EXPECT_EQ(msg->get_id(), c.id);
    EXPECT_EQ(msg->get_type(), c.type);
    EXPECT_EQ(msg->get_severity_level(), c.level);
  }
}

TEST(CutMsgsConstructors, KeepCopiesOfTheirStringArguments) {
  // Declared outside the block so that the message outlives the string it was built from.
  std::unique_ptr<MSG_E> msg;
  {
    // Forty characters are more than common std::string implementations store inside the object,
    // so the text sits in a separate buffer.
    std::string port(40, 'p');
    msg.reset(MSG_CUT::E::CUT_JTAG_UNCONNECTED_PORT(port));
    // Same length, so the existing capacity suffices and the characters are overwritten in place.
    // A message that merely referred to the string would now show x instead of p.
    port.assign(40, 'x');
  }
  EXPECT_EQ(msg->get_msg_text(),
            std::string("JTAG port ").append(40, 'p').append(" must connect to an I/O pin"));
}

// Suppresses an id for the scope.
class SUPPRESSED_ID {
 public:
  explicit SUPPRESSED_ID(unsigned id) : m_id(id) {
    MSG_INDEX::get_default_index()->set_suppressed(id, true);
  }
  // Switches the id back on without restoring an earlier state, so an inner guard for the same id
  // would end the suppression of an outer one. It also runs when an ASSERT leaves the test early.
  ~SUPPRESSED_ID() { MSG_INDEX::get_default_index()->set_suppressed(m_id, false); }

 private:
  unsigned m_id;
};

// A suppressed id yields an object that can be used like any other message: its text and key are
// empty, its id is 0, and adding a location or posting it has no visible effect. Callers therefore
// need no check for a null pointer. The case for 15610 passes no instance, because the index
// switch does not govern that warning when an instance is given.
TEST(CutMsgsSuppression, SuppressedInfosAndWarningsComeBackAsNullMessages) {
  struct CASE {
    unsigned id;
    std::function<MSG_POST*()> build;
  };
  std::vector<CASE> const cases = {
      {21058, [] { return MSG_CUT::I::CUT_TM_IPINS(3); }},
      {15530, [] { return MSG_CUT::W::CUT_ZEM_PLL_DOWNSPREAD_ILLEGAL("1", "2"); }},
      {129046, [] { return MSG_CUT_LEGALITY_RULE::W::CUT_ATOM_NO_FANOUT_WARN("RAM", "r"); }},
      {130007,
       [] {
         return MSG_CUT_MEMINT::W::CUT_PARAMETER_IS_INCOMPATIBLE_WITH_CLOCK_MODE("a", "b", "c", "d",
                                                                                 "e", "f");
       }},
      {15610, [] { return MSG_CUT::W::CUT_UNNECESSARY_INPUT_PIN(nullptr, "pin"); }},
  };
  for (auto const& c : cases) {
    SCOPED_TRACE(c.id);
    // Lives longer than the guard: whether a message is null is settled when it is built, so it
    // stays null after the suppression ends.
    std::unique_ptr<MSG_POST> null_msg;
    {
      SUPPRESSED_ID suppressed(c.id);
      null_msg.reset(c.build());
    }
    EXPECT_TRUE(null_msg->is_null());
    EXPECT_EQ(null_msg->get_msg_text(), "");
    EXPECT_EQ(null_msg->get_key(), "");
    EXPECT_EQ(null_msg->get_id(), 0u);
    MSG_GEN_LOCATION_SCHEMA schema;
    null_msg->add_location("", schema, "", "");
    // Capturing has to start before post(), and fetching the output ends it, so the next case can
    // capture again.
    testing::internal::CaptureStdout();
    null_msg->post();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // A null message is owned and deleted like a full one, so the constructors must hand out an
    // object that can be deleted, not a shared one.
    null_msg.reset();

    // Asked anew on every call: with the id no longer suppressed the message is full.
    std::unique_ptr<MSG_POST> full(c.build());
    EXPECT_FALSE(full->is_null());
    EXPECT_EQ(full->get_id(), c.id);
    EXPECT_NE(full->get_msg_text(), "");
  }
}

TEST(CutMsgsSuppression, ErrorsAreNeverSuppressed) {
  SUPPRESSED_ID error(129045);
  // The warning on the same subject has the next id. Suppressing both shows that neither switch
  // turns the error into a null message.
  SUPPRESSED_ID warning(129046);
  std::unique_ptr<MSG_E> msg(MSG_CUT_LEGALITY_RULE::E::CUT_ATOM_NO_FANOUT_ERROR("RAM", "r"));
  EXPECT_FALSE(msg->is_null());
  EXPECT_EQ(msg->get_id(), 129045u);
  EXPECT_EQ(msg->get_msg_text(),
            "The RAM node \"r\" has no connected output ports, but it must have at least one.");
}

// A leading integer is the level and the format follows it; without one the level is 2, as in the
// first and last cases. The format takes printf-style arguments: "atom %d of %s" with 7 and "n"
// gives "atom 7 of n".
TEST(CutMsgsDebug, DebugMessagesOfEveryModuleBelongToCut) {
  struct CASE {
    std::function<MSG_D*()> build;
    MSG_D_LEVEL level;
    char const* text;
  };
  std::vector<CASE> const cases = {
      {[] { return MSG_CUT::DEBUG_MSG("atom %d of %s", 7, "n"); }, 2, "atom 7 of n"},
      {[] { return MSG_CUT::DEBUG_MSG(4, "%s", "deep"); }, 4, "deep"},
      {[] { return MSG_CUT_LEGALITY_RULE::DEBUG_MSG(1, "rule %u", 3u); }, 1, "rule 3"},
      {[] { return MSG_CUT_MEMINT::DEBUG_MSG("plain"); }, 2, "plain"},
  };
  for (auto const& c : cases) {
    std::unique_ptr<MSG_D> msg(c.build());
    // The module is "CUT" even for messages built through the legality rule and memory interface
    // classes.
    EXPECT_EQ(msg->get_module(), "CUT");
    EXPECT_EQ(msg->get_level(), c.level);
    EXPECT_EQ(msg->get_msg_text(), c.text);
    EXPECT_EQ(msg->get_type(), MSG_POST_DEBUG);
  }
}

}  // namespace
