#pragma once
// The Tcl glue: the process's interpreter, package set-up, and argument parsing
// for commands described by argument tables.
//
// A command's arguments are described by a table of rows (argument value, value
// flag, kind) ended by an all-zero row, and by two functions of its package that
// translate between argument values and names. Named arguments are given as
// "-name value" or "-name" for switches; the command's enum-of-name function
// accepts unique abbreviations. "-h", "-help" and "-long_help" show help. Words
// that are not options fill the positional rows in table order; "--" ends the
// options.
#include <tcl.h>

#include <string>
#include <string_view>
#include <vector>

// Kinds of argument-table rows.
enum BTCL_ARG_KIND : int {
  BTCL_ARG_REQUIRED = 0,    // a named option that must be given
  BTCL_ARG_POSITIONAL = 1,  // a word of its own, required
  BTCL_ARG_OPTIONAL = 256,  // a named option that may be given
};

struct BTCL_ARG_DEFINITION {
  int argument;     // the package's argument value; 0 ends the table
  int takes_value;  // 1 "-name value", 0 a switch
  int kind;         // BTCL_ARG_KIND
  int spare1;
  int spare2;
};

// The name of an argument value, and the argument value of a name (0 for none).
using BTCL_ENUM_NAME_FN = char const* (*)(int argument);
using BTCL_NAME_ENUM_FN = int (*)(char const* name);

struct BTCL_CMD_DEFINITION {
  char const* package;  // the package's short name
  char const* name;     // the command's name
  BTCL_ENUM_NAME_FN get_string_by_argument_enum;
  BTCL_NAME_ENUM_FN get_argument_enum_by_string;
  void const* spare1;
  void const* spare2;
  BTCL_ARG_DEFINITION const* arguments;
  void const* spare3;
  void const* spare4;
};

// A command ready for parsing: its definition and what the glue derives from it.
class BTCL_CMD {
 public:
  explicit BTCL_CMD(BTCL_CMD_DEFINITION const* definition);

  BTCL_CMD_DEFINITION const& get_definition() const { return *m_definition; }
  char const* get_name() const { return m_definition->name; }
  // The row of an argument value; null when the command has none.
  BTCL_ARG_DEFINITION const* find_row(int argument) const;
  // The help level of an argument value: 0 none, 1 "-h", 2 "-help", 3 "-long_help".
  int help_level(int argument) const;
  // "-name" or "<name>" as users write the row.
  std::string display_name(BTCL_ARG_DEFINITION const& row) const;
  // Names of the named rows and help arguments that begin with the text.
  std::vector<std::string> names_with_prefix(std::string_view text) const;
  std::string usage() const;
  std::string help_text(int level) const;

 private:
  BTCL_CMD_DEFINITION const* m_definition;
  int m_help_values[3] = {0, 0, 0};
};

// The parsed arguments of one call. Values point into the call's argument texts.
class BTCL_ARGS {
 public:
  BTCL_ARGS() = default;
  BTCL_ARGS(BTCL_ARGS const&) = delete;
  BTCL_ARGS& operator=(BTCL_ARGS const&) = delete;

  // Parses argv[1..argc-1] (argv[0] is the command's name) for the command. Answers
  // TCL_OK, or TCL_ERROR with the reason in the interpreter's result. When help was
  // asked for, writes it to the interpreter's standard output, sets *help_shown
  // and answers TCL_OK.
  int process_tcl_command_arguments(BTCL_CMD const* command, bool* help_shown, int argc,
                                    char const* const* argv);

  // True when the named argument or switch was given, or the positional was filled.
  bool is_set(int argument) const { return find(argument) != nullptr; }
  // The argument's value; null when it was not given (a switch's value is "").
  char const* get_value(int argument) const;

 private:
  struct GIVEN {
    int argument;
    char const* value;
  };
  GIVEN const* find(int argument) const;
  void set(int argument, char const* value);
  int parse_option(BTCL_CMD const& command, std::string_view word, int& at, int argc,
                   char const* const* argv, int& help);
  int check_required(BTCL_CMD const& command, std::size_t positionals) const;

  std::vector<GIVEN> m_given;
};

// One command of a package: its function and name. A table ends with an all-null row.
struct BTCL_CALLBACK {
  Tcl_CmdProc* function;
  char const* name;
  ClientData client_data;
};

// The interpreter the glue works on; null until btcl_initialize_interpreter made it.
Tcl_Interp* btcl_get_interpreter();
// Creates the process's interpreter on first call (standard Tcl set-up, the suite's
// package index and the platform's own commands) and answers it. The interpreter
// belongs to the calling thread.
Tcl_Interp* btcl_initialize_interpreter();
// True when packages are loaded from shared libraries; this process links them all.
bool btcl_is_dynamically_loading();

// Package set-up on the current interpreter: begin creates the package's namespace
// (after requiring the package it needs, when one is named; answers that Tcl code),
// register creates its commands there, end exports them (and imports them into the
// global namespace when begin asked for it). Without an interpreter the three do
// nothing. Register outside begin/end is an internal error.
int btcl_begin_package_setup(char const* package, char const* version, char const* required_package,
                             char const* required_version, bool import_into_global);
void btcl_register_callbacks(BTCL_CALLBACK const* callbacks);
void btcl_end_package_setup();

// Formats printf-style and appends the text to the current interpreter's result,
// on a line of its own when the result is not empty.
__attribute__((format(printf, 1, 2))) void btcl_error_msg_impl(char const* format, ...);

// Escapes a value for use between double quotes in a Tcl command.
std::string btcl_transform_string(char const* value);

// Evaluates a script, at global level when asked; answers the Tcl code.
int btcl_tcl_eval(Tcl_Interp* interp, char const* script, bool global);
// Calls a command with the words as its arguments, each passed as it is.
int btcl_tcl_eval_words(Tcl_Interp* interp, std::vector<std::string_view> const& words,
                        bool global);
