// The legality-rule base: one evaluation per rule, the message it builds or is given,
// which types it posts and the legality flag an error clears.
#include "cut_atom_legality_rule_sys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "child_process.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_sys.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

// A rule with a fixed verdict whose message is an error or a warning; counts its
// evaluations and the messages it built.
class FIXED_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  FIXED_RULE(bool legal, MSG_POST_TYPE type) : m_legal(legal), m_type(type) {}
  // The comma operator counts the call before handing back the fixed verdict, so a test can tell
  // an evaluation from a remembered result.
  bool evaluate(CDB_ATOM_NODE*) const override { return ++evaluations, m_legal; }
  // A warning is built for MSG_POST_WARNING and an error for any other type. The last argument,
  // "w" or "e", ends up in the text, so the posted line shows which branch ran.
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL*, CDB_ATOM_NODE*) const override {
    ++built;
    if (m_type == MSG_POST_WARNING) return MSG_CUT_LEGALITY_RULE::W::CUT_IPORT_LEGALITY_RULE_VIOLATED_W("p", "a", "w");
    return MSG_CUT_LEGALITY_RULE::E::CUT_IPORT_LEGALITY_RULE_VIOLATED_E("p", "a", "e");
  }
  void become_child() { make_child(this); }
  // The counters are mutable because both overrides that bump them are const.
  mutable int evaluations = 0;
  mutable int built = 0;

 private:
  bool m_legal;
  MSG_POST_TYPE m_type;
};

// The whole line, newline included, for the arguments "p", "a" and "e". Tests compare it with
// equality, so one extra character on stdout fails them.
std::string const k_error_line = "Error (129001): Input port p on atom \"a\", which is a e primitive, is not legally "
                                 "connected and/or configured\n";
std::string const k_warning_line =
    "Warning (129000): Input port p on atom \"a\", which is a w primitive, is not legally connected and/or "
    "configured\n";

class AtomLegalityRule : public testing::Test {
 protected:
  // Processes the rule on the atom and answers what reached stdout.
  std::string process(CUT_ATOM_LEGALITY_RULE& rule, CDB_ATOM_NODE* on = nullptr) {
    // A null `on` falls back to the fixture's atom, so this helper cannot hand a null atom to a
    // rule; the misuse test calls rule.process directly for that.
    return stdout_of([&] { rule.process(&m_legality, on ? on : m_atom); });
  }
  CDB_ATOM_NETLIST m_netlist;
  // The initialiser uses m_netlist, so the netlist has to stay declared above this member.
  CDB_ATOM_NODE* m_atom = m_netlist.create_node(CDB_ATOM_DUSKAVEL_JTAG_ENUM);
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

TEST_F(AtomLegalityRule, ALegalAtomBuildsAndPostsNothingAndLeavesTheFlag) {
  // Both starting values are tried because a legal verdict must neither clear the flag nor set it
  // again.
  for (bool const flag : {true, false}) {
    m_legality.get_impl()->set_legal(flag);
    FIXED_RULE rule(true, MSG_POST_ERROR);
    EXPECT_EQ(process(rule), "");
    EXPECT_TRUE(rule.get_evaluate_result());
    EXPECT_EQ(rule.built, 0);
    EXPECT_EQ(m_legality.is_legal(), flag);
  }
}

TEST_F(AtomLegalityRule, OneAtomIsEvaluatedAndPostedOnce) {
  FIXED_RULE rule(false, MSG_POST_ERROR);
  EXPECT_EQ(process(rule), k_error_line);
  EXPECT_FALSE(m_legality.is_legal());
  // The second call with the same atom is accepted but does no work: no output, and both counters
  // stay at 1.
  EXPECT_EQ(process(rule), "");
  EXPECT_EQ(rule.evaluations, 1);
  EXPECT_EQ(rule.built, 1);
  // The second atom has the same type as the first, so it is the atom's identity that the rule
  // compares.
  CDB_ATOM_NODE* other = m_netlist.create_node(CDB_ATOM_DUSKAVEL_JTAG_ENUM);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.process(&m_legality, other)),
            "A rule cannot be processed multiple times with different atoms");
}

TEST_F(AtomLegalityRule, MisuseIsAnInternalError) {
  FIXED_RULE child(false, MSG_POST_ERROR);
  child.become_child();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(child.process(&m_legality, m_atom)), "Child rules cannot be processed, only evaluated");
  // The refused calls below do not count as processing: set_override_msg still accepts a message
  // after them.
  FIXED_RULE rule(true, MSG_POST_ERROR);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.process(static_cast<CUT_ATOM_LEGALITY_IMPL*>(nullptr), m_atom)),
            "legality_impl != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.process(&m_legality, nullptr)), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.set_override_msg(nullptr)), "msg != 0");
  rule.set_override_msg(MSG_CUT_LEGALITY_RULE::E::CUT_IPORT_LEGALITY_RULE_VIOLATED_E("p", "a", "e"));
  // Null is tested before the repeated call: an override is already set here, yet the text is
  // still the one for a null message.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.set_override_msg(nullptr)), "msg != 0");
  MSG_POST* second = MSG_CUT_LEGALITY_RULE::E::CUT_IPORT_LEGALITY_RULE_VIOLATED_E("p", "a", "e");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.set_override_msg(second)), "Cannot call 'set_override_msg()' multiple times");
  // A refused message stays with the caller, who must delete it; the accepted one above is not
  // deleted here.
  delete second;
  // Besides setting up the next expectation, this gives the rule its one processing, without which
  // its destructor would raise an internal error.
  process(rule);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(rule.disable_msg_posting(MSG_POST_WARNING)),
            "Cannot call 'disable_auto_post_messages()' after an atom has been processed");
  // A rule with no override yet, so the refusal below can come only from its having been processed
  // and not from a second override.
  FIXED_RULE plain(true, MSG_POST_ERROR);
  process(plain);
  MSG_POST* late = MSG_CUT_LEGALITY_RULE::E::CUT_IPORT_LEGALITY_RULE_VIOLATED_E("p", "a", "e");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(plain.set_override_msg(late)),
            "Cannot call 'set_override_msg()' after an atom has been processed");
  delete late;
}

// A rule whose message type is disabled builds its message and does not post it; only
// an error clears the flag, posted or not.
TEST_F(AtomLegalityRule, DisabledTypesAreBuiltButNotPosted) {
  struct CASE {
    MSG_POST_TYPE rule_type;
    MSG_POST_TYPE disabled;
    bool checker_posts_errors;
    std::string posted;
    bool legal_after;
  };
  // In the fifth row the rule disables only MSG_POST_INFO, but the front end's own switch holds
  // the error back, and the flag is still cleared. The sixth row has the same switch, and the
  // warning gets through because that switch stops errors alone.
  CASE const cases[] = {
      {MSG_POST_WARNING, MSG_POST_WARNING, true, "", true},
      {MSG_POST_ERROR, MSG_POST_ERROR, true, "", false},
      {MSG_POST_ERROR, CUT_ATOM_LEGALITY_RULE::ALL_MSG_POST_TYPES, true, "", false},
      {MSG_POST_WARNING, MSG_POST_INFO, true, k_warning_line, true},
      {MSG_POST_ERROR, MSG_POST_INFO, false, "", false},
      {MSG_POST_WARNING, MSG_POST_INFO, false, k_warning_line, true},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rule_type << " disabled " << c.disabled << " errors "
                                    << c.checker_posts_errors);
    // All rows share one front end. Without this reset the flag cleared by the second and third
    // rows would still be false in the fourth, which expects true.
    m_legality.get_impl()->set_legal(true);
    m_legality.set_dont_post_error_messages(!c.checker_posts_errors);
    // A new rule for each row, since a rule evaluates and posts once and refuses changes to its
    // posting after that.
    FIXED_RULE rule(false, c.rule_type);
    rule.disable_msg_posting(c.disabled);
    EXPECT_EQ(process(rule), c.posted);
    EXPECT_EQ(rule.built, 1);
    EXPECT_EQ(m_legality.is_legal(), c.legal_after);
  }
}

TEST_F(AtomLegalityRule, AnOverrideMessageIsPostedUnchangedInPlaceOfTheRulesOwn) {
  FIXED_RULE rule(false, MSG_POST_ERROR);
  // The rule's own type is an error and the override is a warning, so the flag follows the message
  // in use and not the one the rule would have built.
  rule.set_override_msg(MSG_CUT_LEGALITY_RULE::W::CUT_IPORT_LEGALITY_RULE_VIOLATED_W("p", "a", "w"));
  EXPECT_EQ(process(rule), k_warning_line);
  EXPECT_EQ(rule.built, 0);
  EXPECT_TRUE(m_legality.is_legal()) << "a warning leaves the atom legal";
}

TEST_F(AtomLegalityRule, QueuedSubMessagesJoinTheMessageWhenItIsPosted) {
  FIXED_RULE posted(false, MSG_POST_ERROR);
  posted.add_sub_msg_at_posting(MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_MUST_BE_CONNECTED("p[1]"));
  std::string const text = process(posted);
  // rfind with position 0 can match only at the start, so this asks that the text begin with the
  // error line; the sub-message may follow it.
  EXPECT_EQ(text.rfind(k_error_line, 0), 0u) << text;
  EXPECT_NE(text.find("Input port p[1] is not connected"), std::string::npos) << text;
  FIXED_RULE quiet(false, MSG_POST_ERROR);
  quiet.disable_msg_posting(MSG_POST_ERROR);
  // With the error type disabled, the queued sub-message is held back together with its parent.
  quiet.add_sub_msg_at_posting(MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_MUST_BE_CONNECTED("p[1]"));
  EXPECT_EQ(process(quiet), "");
}

// The destructor's check ends the process, so it runs in a child.
void destroy_unprocessed_rules() {
  CDB_ATOM_NETLIST netlist;
  {
    FIXED_RULE child(false, MSG_POST_ERROR);
    child.become_child();
  }
  std::printf("child destroyed\n");
  // The process is about to end inside a destructor, so the marker is flushed now in case buffered
  // output is lost.
  std::fflush(stdout);
  // This rule is set up but never processed, so the check fires when it goes out of scope at the
  // end of the function.
  FIXED_RULE configured(false, MSG_POST_ERROR);
  configured.disable_msg_posting(MSG_POST_WARNING);
}
// The variable is there so that the registration runs during static initialisation, before a test
// asks for the body by this name.
testing::Environment* const l_unprocessed = register_child_process_body("unprocessed_rule", &destroy_unprocessed_rules);

TEST(AtomLegalityRuleLifetime, DestroyingAnUnprocessedRuleIsAnInternalErrorExceptForAChild) {
  PROGRAM_RESULT const child = run_child_process("unprocessed_rule");
  EXPECT_EQ(child.status, MSG_INTERNAL_ERROR_EXIT_STATUS) << child.output;
  // The marker shows that the child rule was destroyed without complaint, so the failure belongs
  // to the second rule.
  EXPECT_NE(child.output.find("child destroyed\n"), std::string::npos) << child.output;
  EXPECT_NE(child.output.find("Unprocessed rule violation"), std::string::npos) << child.output;
}

}  // namespace
