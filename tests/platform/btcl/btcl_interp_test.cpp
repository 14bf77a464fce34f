// The glue's interpreter: package set-up, quoting, evaluation by words, the
// package index and the design-loading command.
#include <gtest/gtest.h>
#include <unistd.h>

#include <new>
#include <stdexcept>
#include <string>

#include "btcl/btcl_design.h"
#include "internal_error_catcher.h"
#include "tcl_fixture.h"

namespace {

// Ignores its arguments and leaves a fixed string as the result, so a script that gets "hello"
// back has proved that the name it used resolves to this function.
int hello(ClientData, Tcl_Interp* interp, int, char const**) {
  Tcl_SetObjResult(interp, Tcl_NewStringObj("hello", -1));
  return TCL_OK;
}

TEST(BtclPackage, SetUpCreatesExportsAndImportsTheCommands) {
  // The table is passed on without a count, so the row of null pointers marks its end.
  BTCL_CALLBACK const callbacks[] = {{&hello, "greet", nullptr}, {nullptr, nullptr, nullptr}};
  // Called for its effect: the set-up calls below take no interpreter, so the shared one is
  // brought up first.
  test_interp();
  EXPECT_EQ(btcl_begin_package_setup("::probe::greeter", "1.0", nullptr, nullptr, true), TCL_OK);
  btcl_register_callbacks(callbacks);
  btcl_end_package_setup();
  EXPECT_EQ(tcl_eval("::probe::greeter::greet").result, "hello");
  // With no arguments, namespace export returns the export patterns of the namespace, so this also
  // shows that nothing besides greet was exported.
  EXPECT_EQ(tcl_eval("namespace eval ::probe::greeter {namespace export}").result, "greet");
  // The last argument of the set-up was true, and the command is now found under its bare name in
  // the global namespace as well.
  EXPECT_EQ(tcl_eval("greet").result, "hello");
}

TEST(BtclPackage, RequiredPackageMustBeThere) {
  test_interp();
  EXPECT_EQ(btcl_begin_package_setup("::probe::needy", "1.0", "::probe::absent", "1.0", false),
            TCL_ERROR);
  // The set-up counts as open even though its beginning failed, so it is closed here. Left open,
  // it would spoil the next test, which expects an internal error because no set-up is under way.
  // The namespace must not have been created on the way.
  btcl_end_package_setup();
  EXPECT_EQ(tcl_eval("namespace exists ::probe::needy").result, "0");
}

TEST(BtclPackage, RegisteringOrEndingOutsideASetUpIsAnInternalError) {
  BTCL_CALLBACK const callbacks[] = {{nullptr, nullptr, nullptr}};
  // A table without commands is enough: the open set-up is demanded whether or not there is
  // anything to register.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(btcl_register_callbacks(callbacks)),
            "Tcl commands registered outside a package set-up");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(btcl_end_package_setup()),
            "Tcl package set-up ended without a beginning");
}

TEST(BtclPackage, LinkedPackagesAreIndexedForPackageRequire) {
  // Given a name and a version but no script, package ifneeded returns the stored load script
  // without running it. The empty file name in "load {} Dbm" is Tcl's form for a package already
  // linked into the program.
  EXPECT_EQ(tcl_eval("package ifneeded ::korvane::database_manager 1.0").result, "load {} Dbm");
  EXPECT_FALSE(btcl_is_dynamically_loading());
}

class TransformString : public testing::TestWithParam<char const*> {};

TEST_P(TransformString, ValueSurvivesDoubleQuotes) {
  // Gives x a value, so that a $x left unescaped is replaced by "not this" and fails the
  // comparison, instead of stopping with an unknown variable.
  Tcl_SetVar2Ex(test_interp(), "x", nullptr, Tcl_NewStringObj("not this", -1), TCL_GLOBAL_ONLY);
  // The set command returns the value it stored, so the outcome holds what Tcl's parser made of
  // the quoted word.
  auto const outcome = tcl_eval("set quoted \"" + btcl_transform_string(GetParam()) + "\"");
  EXPECT_EQ(outcome.code, TCL_OK) << outcome.result;
  EXPECT_EQ(outcome.result, GetParam());
}

// The values carry what Tcl acts on between double quotes. In "c:\\dir\\" the last backslash would
// escape the closing quote, and "a\\nb" holds a backslash and an n, which would turn into a line
// break. An unescaped [exit 7] would end the test program.
INSTANTIATE_TEST_SUITE_P(Values, TransformString,
                         testing::Values("plain", "[exit 7]", "$x", "a\"b", "c:\\dir\\", "{open",
                                         "close}", "a\\nb", "", "tab\there"));

TEST(BtclEval, WordsArriveAsGiven) {
  std::string const tricky = "[exit 7] $x \"q\" {b";
  // The words reach the command without being parsed again. Joined into a script, the same text
  // would run [exit 7] or fail on its unbalanced brace.
  EXPECT_EQ(btcl_tcl_eval_words(test_interp(), {"set", "w", tricky}, true), TCL_OK);
  EXPECT_EQ(tcl_eval("set w").result, tricky);
  // This call takes script text, so here Tcl does parse and substitute, and the value is left as
  // the interpreter result.
  EXPECT_EQ(btcl_tcl_eval(test_interp(), "expr {6 * 7}", false), TCL_OK);
  EXPECT_STREQ(Tcl_GetStringResult(test_interp()), "42");
}

TEST(BtclError, TextsAppendOneLineEach) {
  // The texts are added to whatever the result already holds, so it has to start empty. The line
  // break goes between two texts and not after the last one.
  Tcl_ResetResult(test_interp());
  btcl_error_msg_impl("ERROR: first %s", "one");
  btcl_error_msg_impl("ERROR: second %d", 2);
  EXPECT_STREQ(Tcl_GetStringResult(test_interp()), "ERROR: first one\nERROR: second 2");
}

// What the loader was last asked for, and how often it has been asked since the program started.
struct LOADED {
  std::string project;
  std::string revision;
  int calls = 0;
};
LOADED l_loaded;
bool l_loader_answer = true;
// The new record is built in full before it is assigned, so calls + 1 still reads the old count.
// The answer is set beforehand through l_loader_answer.
bool record_load(std::string const& project, std::string const& revision) {
  l_loaded = {project, revision, l_loaded.calls + 1};
  return l_loader_answer;
}

TEST(BtclLoadDesign, GoesThroughTheInstalledLoader) {
  btcl_set_design_loader(nullptr);
  auto outcome = tcl_eval("::korvane::load_design proj");
  EXPECT_EQ(outcome.code, TCL_ERROR);
  EXPECT_EQ(outcome.result, "ERROR: No design database is available to load project proj.");

  btcl_set_design_loader(&record_load);
  l_loader_answer = true;
  outcome = tcl_eval("::korvane::load_design -rev r1 proj");
  EXPECT_EQ(outcome.code, TCL_OK) << outcome.result;
  EXPECT_EQ(l_loaded.project, "proj");
  EXPECT_EQ(l_loaded.revision, "r1");
  EXPECT_EQ(tcl_eval("::korvane::load_design other").code, TCL_OK);
  // Without -rev the loader gets an empty revision; the r1 of the call before does not linger.
  EXPECT_EQ(l_loaded.revision, "");

  l_loader_answer = false;
  outcome = tcl_eval("::korvane::load_design proj");
  EXPECT_EQ(outcome.code, TCL_ERROR);
  EXPECT_EQ(outcome.result, "ERROR: Cannot load the design of project proj.");
  // The three calls are proj with r1, other, and the proj that was refused. The very first command
  // found no loader and so was not counted.
  EXPECT_EQ(l_loaded.calls, 3);

  outcome = tcl_eval("::korvane::load_design");
  EXPECT_EQ(outcome.result, "ERROR: Command load_design needs <project>.");
  // The missing project is noticed before the loader is asked, so the count stays at 3.
  EXPECT_EQ(l_loaded.calls, 3);
  // The loader is process-wide state, so it is taken out again for the tests that follow.
  btcl_set_design_loader(nullptr);
}

// A loader short of memory, or of a thread its pool cannot start, ends the run with the
// shortage's one message and status 1, not through Tcl's frames (torn, they would end
// the process in Tcl's panic).
TEST(BtclLoadDesignDeathTest, ALoaderShortOfMemoryOrOfAThreadEndsTheRunAsAShortage) {
  // The line is matched as part of a regular expression, which is why the second case escapes its
  // parentheses.
  struct CASE {
    BTCL_DESIGN_LOADER loader;
    char const* line;
  };
  CASE const cases[] = {
      {[](std::string const&, std::string const&) -> bool { throw std::bad_alloc(); }, "the design of project proj"},
      {[](std::string const&, std::string const&) -> bool {
         throw std::runtime_error("pthread_create has failed: Resource temporarily unavailable");
       },
       "a new thread of the thread pool \\(pthread_create has failed: Resource temporarily unavailable\\)"},
  };
  // In this style the child process starts the test program afresh and runs just this test, which
  // does not depend on the state of threads in the parent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (CASE const& c : cases) {
    EXPECT_EXIT(
        {
          ::dup2(STDERR_FILENO, STDOUT_FILENO);  // the message, where the death test reads
          btcl_set_design_loader(c.loader);
          tcl_eval("::korvane::load_design proj");
        },
        ::testing::ExitedWithCode(1), std::string("Error: The run ends: there is not enough memory for ") + c.line + "\n$");
  }
}

}  // namespace
