#pragma once
// The executable framework: a program hands its framework object and option
// tables to kexe_standard_main, which parses the command line (calling each
// option's handler), then runs the object's stages in order while each answers
// true. The exit status is 0 when every stage answered true and no error was
// posted, 1 otherwise, and 2 for a malformed command line: one the parser refuses,
// or one a handler or the argument check refuses with refuse_command_line(). A run
// that filed anything in the report (rdb_get_report) leaves its text form in
// "<project>.<short app name>.rpt".
#include <string>
#include <vector>

#include "kexe/kexe_option.h"

enum FSTR_EXECUTABLE_ENUM : int { FSTR_EXECUTABLE_NONE = 0 };
enum FSTR_FLOW_ENUM : int { FSTR_FLOW_NONE = 0 };

class KEXE_FRAMEWORK {
 public:
  KEXE_FRAMEWORK(FSTR_EXECUTABLE_ENUM exe, bool parallel_capable);
  virtual ~KEXE_FRAMEWORK();

  // Slot order of the stages and queries.
  virtual char const* get_exe_name() const;
  virtual char const* get_app_name() const;
  virtual char const* get_dbg_name() const;
  virtual char const* get_usages() const;
  virtual bool allows_tcl() const { return true; }
  virtual bool process_file_argument(char const* argument);
  virtual bool post_check_arguments() { return true; }
  virtual bool is_tcl_mode() const { return m_tcl_mode; }
  virtual void set_tcl_mode(bool on) { m_tcl_mode = on; }
  virtual bool create_facade() { return true; }
  virtual bool initialize_databases() { return true; }
  virtual bool initialize_talkback() { return true; }
  virtual bool execute() { return true; }
  virtual bool write_reports(bool /*success*/, char const* /*report_name*/) { return true; }
  virtual bool write_databases(bool /*success*/) { return true; }
  virtual bool cleanup_talkback() { return true; }
  virtual bool release_databases() { return true; }
  virtual bool parallel_publicly_supported() const { return false; }
  virtual void parallel_begin() {}
  virtual void parallel_end() {}
  virtual bool is_grunt_mode() const { return m_grunt_mode; }
  virtual void set_grunt_mode(bool on) { m_grunt_mode = on; }
  virtual char const* get_short_app_name() const;
  // Text that --help shows below the option's usage line, each of its lines
  // indented; empty for none.
  virtual std::string get_option_help(char const* /*option_name*/) const { return {}; }
  // Posts the program's own refusal of a script run whose settings are read-only (the
  // script's error code {KORVANE SETTINGS_READ_ONLY}); false when it has none, and the
  // script's error text is posted instead.
  virtual bool post_read_only_settings_refusal() { return false; }
  // The project as the run's message file "<project>.<short app name>.kmsg" and
  // report file "<project>.<short app name>.rpt" name it; empty when the run writes
  // neither.
  virtual std::string get_message_file_project() const { return m_project; }

  FSTR_EXECUTABLE_ENUM get_executable() const { return m_exe; }
  // The positional argument (the project), empty when none was given.
  char const* get_project() const { return m_project.c_str(); }
  // The Tcl script named by -t, empty when none.
  std::string const& get_tcl_script() const { return m_tcl_script; }
  void set_tcl_script(std::string script) { m_tcl_script = std::move(script); }

  // An option handler that handed the run to a script records the script's
  // result here; the run then ends after the argument check with that result.
  void set_script_result(bool ok);
  bool has_script_result() const { return m_has_script_result; }
  bool get_script_result() const { return m_script_result; }

  // Marks the command line as malformed (an option without the word it needs, two
  // actions that exclude each other): the handler or check that calls it answers
  // false, and the run ends with status 2 before anything ran.
  void refuse_command_line() { m_command_line_refused = true; }
  bool is_command_line_refused() const { return m_command_line_refused; }

 protected:
  std::string m_project;

 private:
  FSTR_EXECUTABLE_ENUM m_exe;
  bool m_tcl_mode = false;
  bool m_grunt_mode = false;
  std::string m_tcl_script;
  bool m_has_script_result = false;
  bool m_script_result = true;
  bool m_command_line_refused = false;
};

// The framework's command line: the program name and arguments joined by blanks.
char const* kexe_get_command_line();
// The option tables given to the running driver (null-terminated).
KEXE_OPTION_DEFINITION const* const* kexe_get_option_tables();

// Runs a Tcl script in the framework's interpreter; installed by the Tcl glue.
// Answers true when the script succeeded.
using KEXE_TCL_SCRIPT_RUNNER = bool (*)(KEXE_FRAMEWORK* framework, std::string const& script,
                                        std::vector<std::string> const& args);
void kexe_set_tcl_script_runner(KEXE_TCL_SCRIPT_RUNNER runner);
KEXE_TCL_SCRIPT_RUNNER kexe_get_tcl_script_runner();

int kexe_standard_main(KEXE_FRAMEWORK* framework, KEXE_OPTION_DEFINITION const* const* tables,
                       int argc, char** argv);
