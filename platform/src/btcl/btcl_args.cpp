// Argument parsing of commands described by argument tables.
#include <algorithm>
#include <cstdio>

#include "btcl/btcl.h"
#include "msg/msg_internal_error.h"

namespace {

constexpr char const* HELP_NAMES[] = {"h", "help", "long_help"};

bool is_named(BTCL_ARG_DEFINITION const& row) { return row.kind != BTCL_ARG_POSITIONAL; }

template <typename FN>
void for_each_row(BTCL_CMD_DEFINITION const& definition, FN&& fn) {
  if (definition.arguments == nullptr) return;
  for (auto const* row = definition.arguments; row->argument != 0; ++row) fn(*row);
}

std::string join(std::vector<std::string> const& items) {
  std::string text;
  for (auto const& item : items) text += (text.empty() ? "" : ", ") + item;
  return text;
}

void write_to_tcl_stdout(std::string const& text) {
  Tcl_Channel const out = Tcl_GetStdChannel(TCL_STDOUT);
  if (out == nullptr) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    return;
  }
  std::fflush(stdout);
  Tcl_WriteChars(out, text.data(), static_cast<int>(text.size()));
  Tcl_Flush(out);
}

}  // namespace

// ---------------------------------------------------------------------------
// BTCL_CMD

BTCL_CMD::BTCL_CMD(BTCL_CMD_DEFINITION const* definition) : m_definition(definition) {
  KASSERT(definition != nullptr);
  KASSERT(definition->get_argument_enum_by_string != nullptr);
  KASSERT(definition->get_string_by_argument_enum != nullptr);
  for (int level = 0; level < 3; ++level)
    m_help_values[level] = definition->get_argument_enum_by_string(HELP_NAMES[level]);
}

BTCL_ARG_DEFINITION const* BTCL_CMD::find_row(int argument) const {
  BTCL_ARG_DEFINITION const* found = nullptr;
  for_each_row(*m_definition, [&](BTCL_ARG_DEFINITION const& row) {
    if (row.argument == argument && found == nullptr) found = &row;
  });
  return found;
}

int BTCL_CMD::help_level(int argument) const {
  if (argument == 0) return 0;
  for (int level = 0; level < 3; ++level)
    if (m_help_values[level] == argument) return level + 1;
  return 0;
}

std::string BTCL_CMD::display_name(BTCL_ARG_DEFINITION const& row) const {
  std::string const name = m_definition->get_string_by_argument_enum(row.argument);
  if (is_named(row)) return "-" + name;
  return name.starts_with('.') ? "<file" + name + ">" : "<" + name + ">";
}

std::vector<std::string> BTCL_CMD::names_with_prefix(std::string_view text) const {
  std::vector<std::string> names;
  for_each_row(*m_definition, [&](BTCL_ARG_DEFINITION const& row) {
    if (!is_named(row)) return;
    std::string const name = m_definition->get_string_by_argument_enum(row.argument);
    if (name.starts_with(text)) names.push_back("-" + name);
  });
  for (int level = 0; level < 3; ++level)
    if (m_help_values[level] != 0 && std::string_view(HELP_NAMES[level]).starts_with(text))
      names.push_back(std::string("-") + HELP_NAMES[level]);
  return names;
}

std::string BTCL_CMD::usage() const {
  std::string text = std::string("Usage: ") + get_name();
  if (m_help_values[0] || m_help_values[1] || m_help_values[2])
    text += " [-h | -help | -long_help]";
  for_each_row(*m_definition, [&](BTCL_ARG_DEFINITION const& row) {
    std::string word = display_name(row);
    if (is_named(row) && row.takes_value) word += " <value>";
    text += row.kind == BTCL_ARG_OPTIONAL ? " [" + word + "]" : " " + word;
  });
  return text + "\n";
}

std::string BTCL_CMD::help_text(int level) const {
  std::string text = usage();
  if (level < 2) return text;
  bool any = false;
  for_each_row(*m_definition, [&](BTCL_ARG_DEFINITION const& row) {
    if (!any) text += "Arguments:\n";
    any = true;
    std::string word = display_name(row);
    if (is_named(row) && row.takes_value) word += " <value>";
    char const* const need = row.kind == BTCL_ARG_OPTIONAL ? "optional" : "required";
    text += "  " + word + std::string(word.size() < 24 ? 24 - word.size() : 1, ' ') + need + "\n";
  });
  if (level >= 3 && m_definition->package != nullptr)
    text += std::string("Package: ") + m_definition->package + "\n";
  return text;
}

// ---------------------------------------------------------------------------
// BTCL_ARGS

BTCL_ARGS::GIVEN const* BTCL_ARGS::find(int argument) const {
  for (auto const& given : m_given)
    if (given.argument == argument) return &given;
  return nullptr;
}

char const* BTCL_ARGS::get_value(int argument) const {
  GIVEN const* given = find(argument);
  return given != nullptr ? given->value : nullptr;
}

void BTCL_ARGS::set(int argument, char const* value) {
  for (auto& given : m_given)
    if (given.argument == argument) {
      given.value = value;  // the last occurrence wins
      return;
    }
  m_given.push_back({argument, value});
}

int BTCL_ARGS::parse_option(BTCL_CMD const& command, std::string_view word, int& at, int argc,
                            char const* const* argv, int& help) {
  std::string const name(word.substr(1));
  int const argument = command.get_definition().get_argument_enum_by_string(name.c_str());
  if (int const level = command.help_level(argument); level != 0) {
    help = std::max(help, level);
    return TCL_OK;
  }
  BTCL_ARG_DEFINITION const* row = argument != 0 ? command.find_row(argument) : nullptr;
  if (row == nullptr || !is_named(*row)) {
    std::vector<std::string> const candidates = command.names_with_prefix(name);
    if (candidates.size() > 1)
      btcl_error_msg_impl("ERROR: Ambiguous option \"-%s\" for command %s: it abbreviates %s.",
                          name.c_str(), command.get_name(), join(candidates).c_str());
    else
      btcl_error_msg_impl("ERROR: Unknown option \"-%s\" for command %s. Legal options: %s.",
                          name.c_str(), command.get_name(),
                          join(command.names_with_prefix("")).c_str());
    return TCL_ERROR;
  }
  if (!row->takes_value) {
    set(argument, "");
    return TCL_OK;
  }
  if (at + 1 >= argc) {
    btcl_error_msg_impl("ERROR: Option %s of command %s needs a value.",
                        command.display_name(*row).c_str(), command.get_name());
    return TCL_ERROR;
  }
  set(argument, argv[++at]);
  return TCL_OK;
}

int BTCL_ARGS::check_required(BTCL_CMD const& command, std::size_t positionals) const {
  int code = TCL_OK;
  std::size_t index = 0;
  for_each_row(command.get_definition(), [&](BTCL_ARG_DEFINITION const& row) {
    bool const missing = row.kind == BTCL_ARG_POSITIONAL
                             ? index++ >= positionals
                             : row.kind == BTCL_ARG_REQUIRED && !is_set(row.argument);
    if (!missing) return;
    btcl_error_msg_impl("ERROR: Command %s needs %s%s.", command.get_name(),
                        command.display_name(row).c_str(), is_named(row) ? " <value>" : "");
    code = TCL_ERROR;
  });
  return code;
}

int BTCL_ARGS::process_tcl_command_arguments(BTCL_CMD const* command, bool* help_shown, int argc,
                                             char const* const* argv) {
  KASSERT(command != nullptr);
  m_given.clear();
  if (Tcl_Interp* interp = btcl_get_interpreter()) Tcl_ResetResult(interp);

  std::vector<int> positional_rows;
  for_each_row(command->get_definition(), [&](BTCL_ARG_DEFINITION const& row) {
    if (row.kind == BTCL_ARG_POSITIONAL) positional_rows.push_back(row.argument);
  });

  int help = 0;
  bool options_ended = false;
  std::size_t positionals = 0;
  for (int at = 1; at < argc; ++at) {
    std::string_view const word = argv[at];
    if (!options_ended && word == "--") {
      options_ended = true;
    } else if (!options_ended && word.size() >= 2 && word[0] == '-') {
      if (parse_option(*command, word, at, argc, argv, help) != TCL_OK) return TCL_ERROR;
    } else if (positionals < positional_rows.size()) {
      set(positional_rows[positionals++], argv[at]);
    } else {
      btcl_error_msg_impl("ERROR: Too many arguments for command %s: \"%s\".", command->get_name(),
                          argv[at]);
      return TCL_ERROR;
    }
  }
  if (help != 0) {
    write_to_tcl_stdout(command->help_text(help));
    if (help_shown != nullptr) *help_shown = true;
    return TCL_OK;
  }
  return check_required(*command, positionals);
}
