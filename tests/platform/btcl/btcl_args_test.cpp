// Argument parsing of table-described commands, through a probe command.
#include <gtest/gtest.h>

#include <string_view>

#include "tcl_fixture.h"

namespace {

// Registers a Tcl command named probe whose arguments are described by a table, and checks what
// the shared parser makes of different calls. The enumerators index NAMES, so both must keep the
// same order, and counting from 1 leaves 0 free to mean that no name matched. The parser converts
// between names and numbers through name_of and argument_of, and probe() echoes the parsed values
// as one line of text. The parameterized cases compare that line or the error message, while the
// help test captures standard output.
enum PROBE_ARGUMENT : int { H = 1, HELP, LONG_HELP, FLAG, NAME, NAP, LEVEL, FILE_ARG, TARGET };
constexpr char const* NAMES[] = {"",     "h",   "help",  "long_help", "flag",
                                 "name", "nap", "level", ".txt",      "target"};

char const* name_of(int argument) { return NAMES[argument]; }

// The probe package's translation: exact names, else unique prefixes of named ones.
int argument_of(char const* text) {
  std::string_view const name = text;
  int found = 0;
  // Stops at LEVEL, so the names of the positional arguments are never accepted as options:
  // "-.txt" is unknown.
  for (int argument = H; argument <= LEVEL; ++argument) {
    if (name == NAMES[argument]) return argument;
    // A second prefix match turns found into -1 for good. "na" first finds NAME (5), then NAP
    // makes it -1, and the function answers 0. "h" never gets that far, because its exact match
    // returns before "help" is tried.
    if (std::string_view(NAMES[argument]).starts_with(name)) found = found == 0 ? argument : -1;
  }
  return found > 0 ? found : 0;
}

// The second column is 1 for arguments that take a value and 0 for the bare flag. Positional
// arguments are filled in table order, the file before the target, and the row of zeros closes the
// table.
constexpr BTCL_ARG_DEFINITION ARGUMENTS[] = {
    {FLAG, 0, BTCL_ARG_OPTIONAL, 0, 0},
    {NAME, 1, BTCL_ARG_OPTIONAL, 0, 0},
    {NAP, 1, BTCL_ARG_OPTIONAL, 0, 0},
    {LEVEL, 1, BTCL_ARG_REQUIRED, 0, 0},
    {FILE_ARG, 1, BTCL_ARG_POSITIONAL, 0, 0},
    {TARGET, 1, BTCL_ARG_POSITIONAL, 0, 0},
    {0, 0, 0, 0, 0},
};
constexpr BTCL_CMD_DEFINITION DEFINITION = {"probe_pkg", "probe",   &name_of, &argument_of, nullptr,
                                            nullptr,     ARGUMENTS, nullptr,  nullptr};

// Answers what it parsed: each argument's value ("-" when not given) and the help flag.
int probe(ClientData, Tcl_Interp* interp, int argc, char const** argv) {
  // Built on the first call and reused, whereas the parsed arguments below are new for every call.
  static BTCL_CMD const command(&DEFINITION);
  BTCL_ARGS args;
  bool help = false;
  int const code = args.process_tcl_command_arguments(&command, &help, argc, argv);
  // Returning here leaves the parser's message as the result instead of overwriting it with the
  // echo.
  if (code != TCL_OK) return code;
  std::string text;
  for (int argument : {FLAG, NAME, LEVEL, FILE_ARG, TARGET}) {
    // A flag that was given has an empty value and prints "flag="; one not given is null and
    // prints "flag=-".
    char const* value = args.get_value(argument);
    text += std::string(NAMES[argument]) + "=" + (value ? value : "-") + " ";
  }
  text += help ? "help" : "run";
  Tcl_SetObjResult(interp, Tcl_NewStringObj(text.c_str(), -1));
  return TCL_OK;
}

struct CASE {
  char const* call;
  int code;
  char const* result;
};

// GoogleTest finds this overload by argument-dependent lookup and shows the call, not raw bytes,
// for a failing case.
void PrintTo(CASE const& c, std::ostream* os) { *os << c.call; }

class ProbeCommand : public testing::TestWithParam<CASE> {
 protected:
  static void SetUpTestSuite() {
    Tcl_CreateCommand(test_interp(), "probe", &probe, nullptr, nullptr);
  }
};

TEST_P(ProbeCommand, ParsesOrRefusesWithTheReason) {
  auto const outcome = tcl_eval(GetParam().call);
  EXPECT_EQ(outcome.code, GetParam().code);
  EXPECT_EQ(outcome.result, GetParam().result);
}

// The cases also fix these rules: a repeated option keeps its last value, an option that needs a
// value takes the next word even if it begins with a dash, "--" ends the options, a lone "-" is an
// ordinary value, and -h lifts the demand for required arguments.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProbeCommand,
    testing::Values(
        CASE{"probe -level 2 a.txt t", TCL_OK, "flag=- name=- level=2 .txt=a.txt target=t run"},
        CASE{"probe -f -lev 3 -name {x y} a t", TCL_OK,
             "flag= name=x y level=3 .txt=a target=t run"},
        CASE{"probe -level 1 a -level 2 t", TCL_OK, "flag=- name=- level=2 .txt=a target=t run"},
        CASE{"probe -name -level -level 1 a t", TCL_OK,
             "flag=- name=-level level=1 .txt=a target=t run"},
        CASE{"probe -level 1 -- -a.txt -t", TCL_OK,
             "flag=- name=- level=1 .txt=-a.txt target=-t run"},
        CASE{"probe -level 1 - t", TCL_OK, "flag=- name=- level=1 .txt=- target=t run"},
        CASE{"probe -h", TCL_OK, "flag=- name=- level=- .txt=- target=- help"},
        CASE{"probe -na x -level 1 a t", TCL_ERROR,
             "ERROR: Ambiguous option \"-na\" for command probe: it abbreviates -name, -nap."},
        CASE{"probe -zzz -level 1 a t", TCL_ERROR,
             "ERROR: Unknown option \"-zzz\" for command probe. Legal options: -flag, -name, -nap, "
             "-level, -h, -help, -long_help."},
        CASE{
            "probe -.txt a -level 1 a t", TCL_ERROR,
            "ERROR: Unknown option \"-.txt\" for command probe. Legal options: -flag, -name, -nap, "
            "-level, -h, -help, -long_help."},
        CASE{"probe a t -level", TCL_ERROR, "ERROR: Option -level of command probe needs a value."},
        CASE{"probe a t", TCL_ERROR, "ERROR: Command probe needs -level <value>."},
        CASE{"probe -flag", TCL_ERROR,
             "ERROR: Command probe needs -level <value>.\nERROR: Command probe needs <file.txt>.\n"
             "ERROR: Command probe needs <target>."},
        CASE{"probe -level 1 a t extra", TCL_ERROR,
             "ERROR: Too many arguments for command probe: \"extra\"."}));

TEST(ProbeHelp, EachLevelWritesTheUsageAndMoreOnStandardOutput) {
  // Registered again because this test is outside the ProbeCommand suite and may run without its
  // setup.
  Tcl_CreateCommand(test_interp(), "probe", &probe, nullptr, nullptr);
  std::string const usage =
      "Usage: probe [-h | -help | -long_help] [-flag] [-name <value>] [-nap <value>] "
      "-level <value> <file.txt> <target>\n";
  testing::internal::CaptureStdout();
  tcl_eval("probe -h");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), usage);

  testing::internal::CaptureStdout();
  tcl_eval("probe -help");
  std::string const help = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(help.starts_with(usage + "Arguments:\n")) << help;
  EXPECT_NE(help.find("  -level <value>          required\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  <target>                required\n"), std::string::npos) << help;
  EXPECT_EQ(help.find("Package:"), std::string::npos);

  testing::internal::CaptureStdout();
  tcl_eval("probe -long_help");
  // The longest help must be the -help text unchanged, with the package line added at the end.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), help + "Package: probe_pkg\n");
}

}  // namespace
