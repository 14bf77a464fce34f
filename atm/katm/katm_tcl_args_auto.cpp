/*
 * Turns the option names typed after a Tcl command into integer values and hands each command's
 * arguments to the shared parser. Names and values come from one list, katm_tcl_args.def; from it
 * one translator resolves exact names, and one translator per command adds the unambiguous
 * shortenings of that command's options. A command definition ties together a name, an argument
 * table and the two lookup functions, and the katm_init functions turn it into a cached command
 * object the first time it is needed. Package registration is separate: a static object announces
 * the package to Tcl, and the commands reach the interpreter only when Dbm_Init runs.
 */
#include "katm_tcl_args_auto.h"

#include <string_view>

#include "katm_tcl.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("KATM");

// Each argument table must end in a row whose argument is 0, because own_arguments walks it
// without a length. Real values start at 1, so no argument can be mistaken for that end row.
constexpr BTCL_ARG_DEFINITION l_update_mif_arguments[] = {
    {0, 0, 0, 0, 0},
};
constexpr BTCL_ARG_DEFINITION l_check_netlist_for_import_database_arguments[] = {
    {KATM_AUTO_ARG_REVISION, 1, BTCL_ARG_REQUIRED, 0, 0},
    {KATM_AUTO_ARG_PROJECT, 1, BTCL_ARG_POSITIONAL, 0, 0},
    {0, 0, 0, 0, 0},
};
constexpr BTCL_ARG_DEFINITION l_is_database_compatible_arguments[] = {
    {KATM_AUTO_ARG_DB_INFO, 1, BTCL_ARG_POSITIONAL, 0, 0},
    {0, 0, 0, 0, 0},
};
constexpr BTCL_ARG_DEFINITION l_read_message_file_arguments[] = {
    {KATM_AUTO_ARG_DISABLE_ALL_BANNERS, 0, BTCL_ARG_OPTIONAL, 0, 0},
    {KATM_AUTO_ARG_GET_MESSAGE_COUNT, 0, BTCL_ARG_OPTIONAL, 0, 0},
    {KATM_AUTO_ARG_HELP_IDS, 1, BTCL_ARG_OPTIONAL, 0, 0},
    {KATM_AUTO_ARG_TYPES, 1, BTCL_ARG_OPTIONAL, 0, 0},
    {KATM_AUTO_ARG_KMSG, 1, BTCL_ARG_POSITIONAL, 0, 0},
    {0, 0, 0, 0, 0},
};

constexpr int HELP_ARGUMENTS[] = {KATM_AUTO_ARG_H, KATM_AUTO_ARG_HELP, KATM_AUTO_ARG_LONG_HELP};

// Indexes without a range check, unlike get_string_by_argument_enum, so it is only for values
// taken from the tables here.
char const* name_of(int argument) {
  return KATM_AUTO_TRANSLATOR::m_argument_enum_string_table[argument];
}

// The help arguments and the command's named options.
std::vector<int> own_arguments(BTCL_ARG_DEFINITION const* arguments) {
  std::vector<int> own(std::begin(HELP_ARGUMENTS), std::end(HELP_ARGUMENTS));
  // Positional rows are left out, so the name of a positional argument is not accepted as an
  // option and takes no part in deciding which prefixes are ambiguous.
  for (auto const* row = arguments; row->argument != 0; ++row)
    if (row->kind != BTCL_ARG_POSITIONAL) own.push_back(row->argument);
  return own;
}

// Expects a proper prefix of the name of `of`. With the names h, help and long_help, "h" is
// refused because it is a name itself, while "he" and "hel" stand for help alone. A prefix shared
// by two names is refused for both, so the result doesn't depend on the order of the options.
bool is_abbreviation(std::string_view prefix, int of, std::vector<int> const& own) {
  for (int const other : own) {
    std::string_view const name = name_of(other);
    if (name == prefix || (other != of && name.starts_with(prefix))) return false;
  }
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------
// Exact names

namespace {
// The table indexes names by value, so the values must run from 1 in row order.
constexpr bool values_follow_row_order() {
  // Evaluated at compile time: each row of the list is expanded into one comparison with a running
  // counter, so a gap, a duplicate or a swapped row stops the build instead of shifting names
  // against values.
  int row = 0;
#define KATM_TCL_ARGUMENT(value, constant, name) \
  if (value != ++row) return false;
#include "katm_tcl_args.def"
  return true;
}
static_assert(values_follow_row_order(), "katm_tcl_args.def: values run from 1 in row order");
}  // namespace

// The empty text at index 0 lets a value serve directly as its index, hence the extra element in
// the size.
char const* const KATM_AUTO_TRANSLATOR::m_argument_enum_string_table[KATM_AUTO_ARGUMENT_COUNT + 1] = {
    "",
#define KATM_TCL_ARGUMENT(value, constant, name) name,
#include "katm_tcl_args.def"
};

KATM_AUTO_TRANSLATOR::KATM_AUTO_TRANSLATOR() {
  m_names.resize(0);
  // Starts at 1 to keep the placeholder at index 0 out of the hash. The keys are string literals,
  // so they outlive the translator.
  for (int argument = 1; argument <= KATM_AUTO_ARGUMENT_COUNT; ++argument)
    m_names.insert(m_argument_enum_string_table[argument], argument);
}

KATM_AUTO_TRANSLATOR const& KATM_AUTO_TRANSLATOR::get_instance() {
  static KATM_AUTO_TRANSLATOR const translator;
  return translator;
}

char const* KATM_AUTO_TRANSLATOR::get_string_by_argument_enum(int argument) const {
  if (argument < 1 || argument > KATM_AUTO_ARGUMENT_COUNT)
    KINTERNAL_ERROR("The calling function has passed an illegal KATM_AUTO_ARGUMENT_ENUM");
  return m_argument_enum_string_table[argument];
}

// Two different failures come back: one past the last value for a missing name, and 0 for a text
// that is not in the list.
int KATM_AUTO_TRANSLATOR::get_argument_enum_by_string(char const* text) const {
  if (text == nullptr || *text == '\0') return KATM_AUTO_ARG_NO_NAME;
  auto const* entry = m_names.hash_search(KTL_CSTR_OPS::hash(text), text);
  return entry != nullptr ? entry->second : KATM_AUTO_ARG_NONE;
}

bool KATM_AUTO_TRANSLATOR::exists_argument_enum_by_string(char const* text) const {
  return text != nullptr && m_names.hash_search(KTL_CSTR_OPS::hash(text), text) != nullptr;
}

// ---------------------------------------------------------------------------
// Abbreviations

KATM_AUTO_COMMAND_TRANSLATOR::KATM_AUTO_COMMAND_TRANSLATOR(BTCL_ARG_DEFINITION const* arguments)
    : m_own(own_arguments(arguments)) {
  // Runs parallel to m_texts: values[i] is the argument that m_texts[i] abbreviates.
  std::vector<int> values;
  for (int const argument : m_own) {
    std::string_view const name = name_of(argument);
    // Stops one short of the full name, since exact names are resolved elsewhere; a one-letter
    // name such as h therefore adds nothing.
    for (std::size_t length = 1; length < name.size(); ++length)
      if (is_abbreviation(name.substr(0, length), argument, m_own)) {
        m_texts.emplace_back(name.substr(0, length));
        values.push_back(argument);
      }
  }
  // Room for twice the number of keys. A command with no options of its own has he and hel for
  // help plus the eight proper prefixes of long_help, so 10 texts and a size of 20.
  m_abbreviations.resize(2 * static_cast<unsigned>(m_texts.size()));
  // Must stay a second pass: the hash is given pointers into the strings, and growing m_texts
  // could move them. For the same reason m_texts may not change afterwards.
  for (std::size_t i = 0; i < m_texts.size(); ++i)
    m_abbreviations.insert(m_texts[i].c_str(), values[i]);
}

int KATM_AUTO_COMMAND_TRANSLATOR::get_argument_enum_by_string(char const* text) const {
  int const exact = katm_auto_get_argument_enum_by_string(text);
  // The exact lookup covers the names of all the package's commands, so a hit counts only if this
  // command owns it. Another command's option, or a positional name, falls through and can still
  // match as an abbreviation.
  for (int const argument : m_own)
    if (argument == exact) return exact;
  if (text == nullptr || *text == '\0') return KATM_AUTO_ARG_NO_NAME;
  auto const* entry = m_abbreviations.hash_search(KTL_CSTR_OPS::hash(text), text);
  return entry != nullptr ? entry->second : KATM_AUTO_ARG_NONE;
}

// Gives each command its own class, and thereby its own static instance, built from that command's
// table on the first lookup.
#define KATM_COMMAND_TRANSLATOR(CLASS, arguments)             \
  CLASS::CLASS() : KATM_AUTO_COMMAND_TRANSLATOR(arguments) {} \
  CLASS const& CLASS::get_instance() {                        \
    static CLASS const translator;                            \
    return translator;                                        \
  }
KATM_COMMAND_TRANSLATOR(KATM_AUTO_UPDATE_MIF_TRANSLATOR, l_update_mif_arguments)
KATM_COMMAND_TRANSLATOR(KATM_AUTO_CHECK_NETLIST_FOR_IMPORT_DATABASE_TRANSLATOR,
                        l_check_netlist_for_import_database_arguments)
KATM_COMMAND_TRANSLATOR(KATM_AUTO_IS_DATABASE_COMPATIBLE_TRANSLATOR,
                        l_is_database_compatible_arguments)
KATM_COMMAND_TRANSLATOR(KATM_AUTO_READ_MESSAGE_FILE_TRANSLATOR, l_read_message_file_arguments)
#undef KATM_COMMAND_TRANSLATOR

char const* katm_auto_get_string_by_argument_enum(int argument) {
  return KATM_AUTO_TRANSLATOR::get_instance().get_string_by_argument_enum(argument);
}
int katm_auto_get_argument_enum_by_string(char const* text) {
  return KATM_AUTO_TRANSLATOR::get_instance().get_argument_enum_by_string(text);
}
bool katm_auto_exists_argument_enum_by_string(char const* text) {
  return KATM_AUTO_TRANSLATOR::get_instance().exists_argument_enum_by_string(text);
}
// The lookups are wrapped in free functions because a command definition stores plain function
// pointers, which can't carry a translator object.
int katm_auto_get_update_mif_argument_enum_by_string(char const* text) {
  return KATM_AUTO_UPDATE_MIF_TRANSLATOR::get_instance().get_argument_enum_by_string(text);
}
int katm_auto_get_is_database_compatible_argument_enum_by_string(char const* text) {
  return KATM_AUTO_IS_DATABASE_COMPATIBLE_TRANSLATOR::get_instance().get_argument_enum_by_string(
      text);
}
int katm_auto_get_check_netlist_for_import_database_argument_enum_by_string(char const* text) {
  return KATM_AUTO_CHECK_NETLIST_FOR_IMPORT_DATABASE_TRANSLATOR::get_instance()
      .get_argument_enum_by_string(text);
}
int katm_auto_get_read_message_file_argument_enum_by_string(char const* text) {
  return KATM_AUTO_READ_MESSAGE_FILE_TRANSLATOR::get_instance().get_argument_enum_by_string(text);
}

// ---------------------------------------------------------------------------
// Command definitions and registry

#define KATM_COMMAND_DEFINITION(command)                         \
  BTCL_CMD_DEFINITION const katm_auto_##command##_definition = { \
      KATM_AUTO_SHORT_PKG_DBM,                                   \
      #command,                                                  \
      &katm_auto_get_string_by_argument_enum,                    \
      &katm_auto_get_##command##_argument_enum_by_string,        \
      nullptr,                                                   \
      nullptr,                                                   \
      l_##command##_arguments,                                   \
      nullptr,                                                   \
      nullptr};
// The name is pasted into the table, the lookup function and the definition and also becomes the
// command's text, so all of them must be spelled alike; a missing one fails to compile.
KATM_COMMAND_DEFINITION(update_mif)
KATM_COMMAND_DEFINITION(check_netlist_for_import_database)
KATM_COMMAND_DEFINITION(is_database_compatible)
KATM_COMMAND_DEFINITION(read_message_file)
#undef KATM_COMMAND_DEFINITION

KATM_AUTO_MANAGER& KATM_AUTO_MANAGER::get_instance() {
  static KATM_AUTO_MANAGER manager;
  return manager;
}

KATM_AUTO_MANAGER::~KATM_AUTO_MANAGER() {
  // Bound by reference so that the slot itself is cleared; slots never filled are null, which
  // delete accepts.
  for (auto*& command : m_commands) {
    delete command;
    command = nullptr;
  }
}

// The definition is ignored once the slot is filled, so an index must always be used with the same
// definition. The manager keeps ownership of the returned command.
BTCL_CMD* KATM_AUTO_MANAGER::register_command(int index, BTCL_CMD_DEFINITION const* definition) {
  KASSERT(index >= 0 && index < KATM_AUTO_CMD_COUNT);
  if (m_commands[index] == nullptr) m_commands[index] = new BTCL_CMD(definition);
  return m_commands[index];
}

namespace {
// The parser is checked before the command is looked up, so a null one builds nothing. The answer
// is the parser's own code, passed on unchanged.
int init_command(int index, BTCL_CMD_DEFINITION const& definition, BTCL_ARGS* args,
                 bool* help_shown, int argc, char const* const* argv) {
  if (args == nullptr) KINTERNAL_ERROR("args != 0");
  BTCL_CMD* command = KATM_AUTO_MANAGER::get_instance().register_command(index, &definition);
  return args->process_tcl_command_arguments(command, help_shown, argc, argv);
}
}  // namespace

int katm_init_update_mif(BTCL_ARGS* args, bool* help_shown, int argc, char const* const* argv) {
  return init_command(KATM_AUTO_CMD_UPDATE_MIF, katm_auto_update_mif_definition, args, help_shown,
                      argc, argv);
}
int katm_init_check_netlist_for_import_database(BTCL_ARGS* args, bool* help_shown, int argc,
                                                char const* const* argv) {
  return init_command(KATM_AUTO_CMD_CHECK_NETLIST_FOR_IMPORT_DATABASE,
                      katm_auto_check_netlist_for_import_database_definition, args, help_shown,
                      argc, argv);
}
int katm_init_is_database_compatible(BTCL_ARGS* args, bool* help_shown, int argc,
                                     char const* const* argv) {
  return init_command(KATM_AUTO_CMD_IS_DATABASE_COMPATIBLE,
                      katm_auto_is_database_compatible_definition, args, help_shown, argc, argv);
}
int katm_init_read_message_file(BTCL_ARGS* args, bool* help_shown, int argc,
                                char const* const* argv) {
  return init_command(KATM_AUTO_CMD_READ_MESSAGE_FILE, katm_auto_read_message_file_definition, args,
                      help_shown, argc, argv);
}

// ---------------------------------------------------------------------------
// Package registration

BTCL_CALLBACK const katm_dbm_tcl_callbacks[] = {
    {&katm_update_mif, "update_mif", nullptr},
    {&katm_check_netlist_for_import_database, "check_netlist_for_import_database", nullptr},
    {&katm_is_database_compatible, "is_database_compatible", nullptr},
    {&katm_read_message_file, "read_message_file", nullptr},
    {nullptr, nullptr, nullptr},
};

// The callbacks have to be registered between the begin and end calls. The package is declared as
// provided only after that, under the same name and version, so that Tcl's package require finds
// it.
int katm_dbm_register_tcl() {
  btcl_begin_package_setup(KATM_AUTO_LONG_PKG_DBM, KATM_AUTO_PKG_DBM_VERSION, nullptr, nullptr,
                           false);
  btcl_register_callbacks(katm_dbm_tcl_callbacks);
  btcl_end_package_setup();
  Tcl_Interp* interp = btcl_get_interpreter();
  if (interp == nullptr)
    KINTERNAL_ERROR("A Tcl interpreter must exist before registering ::korvane::database_manager!");
  return Tcl_PkgProvideEx(interp, KATM_AUTO_LONG_PKG_DBM, KATM_AUTO_PKG_DBM_VERSION, nullptr);
}

int katm_dbm_unregister_tcl() { return TCL_OK; }

// Tcl finds this function by its name, formed from the package name Dbm. The interpreter passed in
// is not used; the one from btcl_get_interpreter is.
extern "C" int Dbm_Init(Tcl_Interp*) { return katm_dbm_register_tcl(); }

extern "C" int Dbm_Unload() {
  katm_dbm_unregister_tcl();
  return TCL_OK;
}

KATM_AUTO_DBM_TCL_INIT::KATM_AUTO_DBM_TCL_INIT() {
  // The null interpreter makes the package known without marking it as loaded anywhere, so a later
  // load of Dbm with an empty file name calls Dbm_Init. No safe-interpreter entry is given. A
  // dynamic load skips this, as Tcl then looks up Dbm_Init in the library itself.
  if (!btcl_is_dynamically_loading()) Tcl_StaticPackage(nullptr, "Dbm", &Dbm_Init, nullptr);
}

// The package is unloaded only by the suite's Tcl shell, which this program is not.
KATM_AUTO_DBM_TCL_INIT::~KATM_AUTO_DBM_TCL_INIT() = default;

namespace {
// Exists for its constructor, which runs during static initialization; nothing else refers to it.
KATM_AUTO_DBM_TCL_INIT const l_dbm_tcl_init;
}  // namespace
