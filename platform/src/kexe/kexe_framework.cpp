#include "kexe/kexe_framework.h"


#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "kexe/kexe_framework_impl.h"
#include "ktl/ktl_ascii.h"
#include "msg/msg_post.h"
#include "msg/msg_system.h"
#include "rdb/rdb_text.h"

namespace {

std::string l_command_line;
KEXE_OPTION_DEFINITION const* const* l_tables = nullptr;
KEXE_FRAMEWORK* l_framework = nullptr;
KEXE_TCL_SCRIPT_RUNNER l_tcl_runner = nullptr;
std::string l_script_option_value;
std::string l_option_word;

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_BAD_COMMAND_LINE = 2;

bool tcl_script_handler(ACF_VARIABLE_TYPE_ENUM, char const* value) {
  l_framework->set_tcl_mode(true);
  l_framework->set_tcl_script(value);
  return true;
}
bool help_handler(ACF_VARIABLE_TYPE_ENUM, char const*) { return true; }

KEXE_OPTION_DEFINITION const l_tcl_options[] = {
    {ACF_VARIABLE_NONE, "t", nullptr, nullptr, "script.tcl", KEXE_ARG_FILE, 0, &tcl_script_handler,
     "TCL_SCRIPT", "kexe.options.hlp", {0, 0}, nullptr, nullptr},
    {},
};
KEXE_OPTION_DEFINITION const l_common_options[] = {
    {ACF_VARIABLE_NONE, "help", nullptr, nullptr, nullptr, KEXE_ARG_NONE, 0, &help_handler, "HELP",
     "kexe.options.hlp", {0, 0}, nullptr, nullptr},
    {},
};

}  // namespace

KEXE_OPTION_DEFINITION const* kexe_get_tcl_options() { return l_tcl_options; }
KEXE_OPTION_DEFINITION const* kexe_get_common_options() { return l_common_options; }
char const* kexe_get_command_line() { return l_command_line.c_str(); }
void kexe_set_command_line(int argc, char** argv) {
  l_command_line.clear();
  for (int i = 0; i < argc; ++i) l_command_line.append(i ? " " : "").append(argv[i]);
}
KEXE_OPTION_DEFINITION const* const* kexe_get_option_tables() { return l_tables; }
KEXE_FRAMEWORK* kexe_get_framework() { return l_framework; }
std::string const& kexe_get_script_option_value() { return l_script_option_value; }
std::string const& kexe_get_option_word() { return l_option_word; }
void kexe_set_tcl_script_runner(KEXE_TCL_SCRIPT_RUNNER runner) { l_tcl_runner = runner; }
KEXE_TCL_SCRIPT_RUNNER kexe_get_tcl_script_runner() { return l_tcl_runner; }

KEXE_FRAMEWORK::KEXE_FRAMEWORK(FSTR_EXECUTABLE_ENUM exe, bool) : m_exe(exe) {}
KEXE_FRAMEWORK::~KEXE_FRAMEWORK() = default;

namespace {
struct EXECUTABLE_NAMES {
  int id;
  char const* program;
  char const* application;
  char const* short_name;
};
constexpr EXECUTABLE_NAMES l_executables[] = {
#define FSTR_EXECUTABLE(id, program, application, short_name) {id, program, application, short_name},
#include "fstr_executable.def"
};
EXECUTABLE_NAMES const& names_of(FSTR_EXECUTABLE_ENUM exe) {
  static constexpr EXECUTABLE_NAMES unknown{0, "korvane", "Korvane", "korvane"};
  for (auto const& names : l_executables)
    if (names.id == exe) return names;
  return unknown;
}
}  // namespace

char const* KEXE_FRAMEWORK::get_exe_name() const { return names_of(m_exe).program; }
char const* KEXE_FRAMEWORK::get_app_name() const { return names_of(m_exe).application; }
char const* KEXE_FRAMEWORK::get_dbg_name() const { return names_of(m_exe).short_name; }
char const* KEXE_FRAMEWORK::get_short_app_name() const { return names_of(m_exe).short_name; }
char const* KEXE_FRAMEWORK::get_usages() const { return "[options] <project>"; }

bool KEXE_FRAMEWORK::process_file_argument(char const* argument) {
  if (!m_project.empty()) return false;
  m_project = argument;
  return true;
}

void KEXE_FRAMEWORK::set_script_result(bool ok) {
  m_has_script_result = true;
  m_script_result = m_script_result && ok;
}

namespace kexe_detail {

KEXE_OPTION_DEFINITION const* find_option(KEXE_OPTION_DEFINITION const* const* tables,
                                          std::string_view name) {
  for (auto table = tables; *table; ++table)
    for (auto row = *table; row->name; ++row)
      if (row->argument_kind != KEXE_ARG_DESCRIPTION && name == row->name) return row;
  return nullptr;
}

// The option as a user types it: "-t", "--rev".
std::string option_word(std::string_view name) {
  return (name.size() == 1 ? "-" : "--") + std::string(name);
}

// A value that may be left out is given only with "=": a word after such an option
// is the project, as in "--back_annotate sample".
bool takes_next_word(KEXE_OPTION_DEFINITION const& row) {
  return row.argument_kind != KEXE_ARG_NONE && row.argument_kind != KEXE_ARG_VALUE;
}

bool parse_command_line(KEXE_FRAMEWORK& framework, KEXE_OPTION_DEFINITION const* const* tables,
                        int argc, char** argv, PARSED_COMMAND_LINE& out) {
  std::string value_left_out;  // the option before this word, when it took no value
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg.size() < 2 || arg[0] != '-') {
      if (!framework.process_file_argument(argv[i])) {
        std::string hint;
        if (!value_left_out.empty())
          hint = " (" + value_left_out + "=" + std::string(arg) + " gives it to " + value_left_out + ")";
        msg_post_plain_error("Unexpected argument \"" + std::string(arg) + "\": only one project can be given" +
                             hint);
        return false;
      }
      value_left_out.clear();
      continue;
    }
    arg.remove_prefix(arg[1] == '-' ? 2 : 1);
    auto const eq = arg.find('=');
    std::string_view const name = arg.substr(0, eq);
    auto const* row = find_option(tables, name);
    if (!row) {
      msg_post_plain_error("Unknown option \"" + std::string(argv[i]) + "\". Run " +
                       framework.get_exe_name() + " --help for the list of options.");
      return false;
    }
    bool const inline_value = eq != std::string_view::npos;
    std::string value = inline_value ? std::string(arg.substr(eq + 1)) : std::string();
    if (takes_next_word(*row) && !inline_value && i + 1 < argc && argv[i + 1][0] != '-')
      value = argv[++i];
    if (takes_next_word(*row) && value.empty()) {
      msg_post_plain_error("Option " + option_word(name) + " needs a value");
      return false;
    }
    if (row->argument_kind == KEXE_ARG_NONE && inline_value) {
      msg_post_plain_error("Option " + option_word(name) + " takes no value");
      return false;
    }
    if (row->argument_kind == KEXE_ARG_NONE) value = "on";
    if (row->argument_kind == KEXE_ARG_ON_OFF && !ktl_ascii_equal_ignoring_case(value, "on") &&
        !ktl_ascii_equal_ignoring_case(value, "off")) {
      msg_post_plain_error("Option " + option_word(name) + " takes the value on or off, not \"" +
                       value + "\"");
      return false;
    }
    value_left_out = row->argument_kind == KEXE_ARG_VALUE && !inline_value ? option_word(name) : "";
    out.options.push_back({row, std::move(value)});
    if (row->handler == &tcl_script_handler) {
      // Everything after the script belongs to the script.
      for (++i; i < argc; ++i) out.script_args.emplace_back(argv[i]);
    } else if (row->handler == &help_handler) {
      out.help = true;
    }
  }
  return true;
}

std::string option_usage(KEXE_OPTION_DEFINITION const& row) {
  std::string text = std::strlen(row.name) == 1 ? "-" : "--";
  text += row.name;
  switch (row.argument_kind) {
    case KEXE_ARG_ON_OFF: text += "=<on|off>"; break;
    case KEXE_ARG_VALUE:
    case KEXE_ARG_FILE: text += std::string(row.name[1] ? "=<" : " <") +
                                (row.argument_text ? row.argument_text : "value") + ">"; break;
    default: break;
  }
  if (row.alias_of) text += std::string("  (same as --") + row.alias_of + ")";
  return text;
}

// Each line of the text after six blanks, as help shows an option's details.
std::string indented_lines(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    auto const end = std::min(text.find('\n'), text.size());
    out.append("      ").append(text.substr(0, end)).push_back('\n');
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return out;
}

void print_help(KEXE_FRAMEWORK const& framework, KEXE_OPTION_DEFINITION const* const* tables) {
  std::printf("%s: %s\nUsage: %s %s\n\nOptions:\n", framework.get_exe_name(),
              framework.get_app_name(), framework.get_exe_name(), framework.get_usages());
  std::string hidden;
  for (auto table = tables; *table; ++table)
    for (auto row = *table; row->name; ++row) {
      if (row->argument_kind == KEXE_ARG_DESCRIPTION) continue;
      std::string const line = "  " + option_usage(*row) + "\n" +
                               indented_lines(framework.get_option_help(row->name));
      if (row->hidden)
        hidden += line;
      else
        std::fputs(line.c_str(), stdout);
    }
  if (!hidden.empty()) std::printf("\nAdvanced options:\n%s", hidden.c_str());
  std::fflush(stdout);
}

namespace {

// "<project>.<short app name>.<extension>"; empty for a run that writes no message file.
std::string run_file_name(KEXE_FRAMEWORK const& framework, char const* extension) {
  std::string const project = framework.get_message_file_project();
  if (project.empty()) return {};
  return project + "." + framework.get_short_app_name() + "." + extension;
}

}  // namespace

void set_message_file_for_project(KEXE_FRAMEWORK const& framework) {
  std::string const path = run_file_name(framework, "kmsg");
  if (!path.empty()) msg_set_message_file(path);
}

namespace {

// The report the run filed, written whole so that a reader sees the old file or the
// new one; anything but a regular file at its name is left alone.
void write_report_file(KEXE_FRAMEWORK const& framework) {
  std::string const path = run_file_name(framework, "rpt");
  std::string problem;
  if (path.empty() || rdb_write_report_file(path, &problem)) return;
  MSG_W warning;
  warning.set_text("Cannot write the report file \"" + path + "\": " + problem, {});
  warning.post();
}

}  // namespace

bool table_holds(KEXE_OPTION_DEFINITION const* table, KEXE_OPTION_DEFINITION const* row) {
  for (auto entry = table; entry->name; ++entry)
    if (entry == row) return true;
  return false;
}

// Handlers run table by table, the framework's tables before the program's, so that
// a program's handler sees the revision and script options whatever their place
// on the command line; within a table, in command-line order.
bool run_each_handler(KEXE_OPTION_DEFINITION const* const* tables,
                      PARSED_COMMAND_LINE const& parsed) {
  for (auto table = tables; *table; ++table)
    for (auto const& [row, value] : parsed.options) {
      if (!table_holds(*table, row)) continue;
      l_script_option_value = row->script_flags.runs_script ? value : std::string();
      l_option_word = option_word(row->name);
      bool const ok = row->handler(row->variable, value.c_str());
      l_script_option_value.clear();
      l_option_word.clear();
      if (!ok) return false;
    }
  return true;
}

// A hand-off script any handler asks for is sourced after every handler has run.
bool run_handlers(KEXE_OPTION_DEFINITION const* const* tables, PARSED_COMMAND_LINE const& parsed) {
  kexe_tcl_defer_handoffs(true);
  bool const ok = run_each_handler(tables, parsed);
  kexe_tcl_defer_handoffs(false);
  return ok;
}

int run_stages(KEXE_FRAMEWORK& fw) {
  bool ok = fw.create_facade() && fw.initialize_databases() && fw.initialize_talkback() &&
            fw.execute();
  ok = fw.write_reports(ok, nullptr) && ok;
  ok = fw.write_databases(ok) && ok;
  ok = fw.cleanup_talkback() && ok;
  ok = fw.release_databases() && ok;
  return ok && msg_error_count() == 0 ? EXIT_OK : EXIT_FAILED;
}

// The status of a run that a handler or the argument check ended.
int refused_status(KEXE_FRAMEWORK const& framework) {
  return framework.is_command_line_refused() ? EXIT_BAD_COMMAND_LINE : EXIT_FAILED;
}

}  // namespace kexe_detail

namespace {

// The run after its message file is set: handlers, argument check, then a script or
// the stages.
int run_after_parsing(KEXE_FRAMEWORK* framework, KEXE_OPTION_DEFINITION const* const* tables,
                      kexe_detail::PARSED_COMMAND_LINE const& parsed) {
  using namespace kexe_detail;
  if (!run_handlers(tables, parsed)) return refused_status(*framework);

  if (!framework->post_check_arguments()) return refused_status(*framework);
  if (kexe_tcl_has_pending_handoff()) kexe_tcl_run_pending_handoff();
  if (framework->has_script_result())
    return framework->get_script_result() && msg_error_count() == 0 ? EXIT_OK : EXIT_FAILED;
  if (!framework->get_tcl_script().empty()) {
    if (!l_tcl_runner) {
      msg_post_plain_error("This program cannot run Tcl scripts");
      return EXIT_FAILED;
    }
    bool const ok = l_tcl_runner(framework, framework->get_tcl_script(), parsed.script_args);
    return ok && msg_error_count() == 0 ? EXIT_OK : EXIT_FAILED;
  }
  return run_stages(*framework);
}

}  // namespace

int kexe_standard_main(KEXE_FRAMEWORK* framework, KEXE_OPTION_DEFINITION const* const* tables,
                       int argc, char** argv) {
  using namespace kexe_detail;
  l_framework = framework;
  l_tables = tables;
  kexe_set_command_line(argc, argv);

  PARSED_COMMAND_LINE parsed;
  if (!parse_command_line(*framework, tables, argc, argv, parsed)) return EXIT_BAD_COMMAND_LINE;
  if (parsed.help) {
    print_help(*framework, tables);
    return EXIT_OK;
  }
  set_message_file_for_project(*framework);
  int const status = run_after_parsing(framework, tables, parsed);
  write_report_file(*framework);
  return status;
}
