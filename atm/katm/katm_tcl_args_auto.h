#pragma once
// Argument tables, name translators, command registry and package registration of
// the Tcl package ::korvane::database_manager.
#include <tcl.h>

#include <string>
#include <vector>

#include "btcl/btcl.h"
#include "ktl_hash_ops_sys.h"
#include "ktl_hash_sys.h"

// The rows of katm_tcl_args.def, whose values run from 1 in row order.
inline constexpr int KATM_AUTO_ARGUMENT_COUNT = 0
#define KATM_TCL_ARGUMENT(value, constant, name) +1
#include "katm_tcl_args.def"
    ;

enum KATM_AUTO_ARGUMENT_ENUM : int {
  KATM_AUTO_ARG_NONE = 0,
#define KATM_TCL_ARGUMENT(value, constant, name) KATM_AUTO_ARG_##constant = value,
#include "katm_tcl_args.def"
  KATM_AUTO_ARG_NO_NAME = KATM_AUTO_ARGUMENT_COUNT + 1,  // a null or empty name
};

inline constexpr char const KATM_AUTO_SHORT_PKG_DBM[] = "database_manager";
inline constexpr char const KATM_AUTO_LONG_PKG_DBM[] = "::korvane::database_manager";
inline constexpr char const KATM_AUTO_PKG_DBM_VERSION[] = "1.0";

inline constexpr char const KATM_AUTO_DBM_ERROR_ILLEGAL_MESSAGE_TYPE[] =
    "ERROR: Illegal message type: %s. Specify \"info\", \"extra_info\", \"warning\", "
    "\"critical_warning\", or \"error\".";
inline constexpr char const KATM_AUTO_DBM_ERROR_KMSG_READ_FAILED[] =
    "ERROR: The .kmsg file doesn't exist, isn't readable, or contains an incompatible format: "
    "%s. Specify a legal .kmsg file.";

// Slots of the command registry.
enum KATM_AUTO_COMMAND_INDEX : int {
  KATM_AUTO_CMD_UPDATE_MIF = 0,
  KATM_AUTO_CMD_CHECK_NETLIST_FOR_IMPORT_DATABASE = 1,
  KATM_AUTO_CMD_IS_DATABASE_COMPATIBLE = 2,
  KATM_AUTO_CMD_READ_MESSAGE_FILE = 3,
  KATM_AUTO_CMD_COUNT = 4,
};

extern BTCL_CMD_DEFINITION const katm_auto_update_mif_definition;
extern BTCL_CMD_DEFINITION const katm_auto_check_netlist_for_import_database_definition;
extern BTCL_CMD_DEFINITION const katm_auto_is_database_compatible_definition;
extern BTCL_CMD_DEFINITION const katm_auto_read_message_file_definition;

// The exact argument names.
class KATM_AUTO_TRANSLATOR {
 public:
  static KATM_AUTO_TRANSLATOR const& get_instance();
  // Index 0 the empty text, 1 to KATM_AUTO_ARGUMENT_COUNT the names.
  static char const* const m_argument_enum_string_table[KATM_AUTO_ARGUMENT_COUNT + 1];

  // The name of a value from 1 to KATM_AUTO_ARGUMENT_COUNT; any other value is an
  // internal error.
  char const* get_string_by_argument_enum(int argument) const;
  // KATM_AUTO_ARG_NO_NAME for a null or empty text, the value of an exact name, else 0.
  int get_argument_enum_by_string(char const* text) const;
  bool exists_argument_enum_by_string(char const* text) const;

 private:
  KATM_AUTO_TRANSLATOR();
  KTL_HASH<char const*, int, KTL_CSTR_OPS> m_names;
};

// A command's abbreviations: every proper prefix of one of its named arguments
// ("h", "help", "long_help" and its named options) that is no such name itself and
// begins no other of them, mapped to the value of the name it abbreviates.
class KATM_AUTO_COMMAND_TRANSLATOR {
 public:
  explicit KATM_AUTO_COMMAND_TRANSLATOR(BTCL_ARG_DEFINITION const* arguments);
  KATM_AUTO_COMMAND_TRANSLATOR(KATM_AUTO_COMMAND_TRANSLATOR const&) = delete;
  KATM_AUTO_COMMAND_TRANSLATOR& operator=(KATM_AUTO_COMMAND_TRANSLATOR const&) = delete;

  // The exact value when it is one of the command's own, else KATM_AUTO_ARG_NO_NAME
  // for a null or empty text, the value the text abbreviates, or 0.
  int get_argument_enum_by_string(char const* text) const;
  unsigned abbreviation_count() const { return m_abbreviations.size(); }
  unsigned bucket_count() const { return m_abbreviations.bucket_count(); }

 private:
  std::vector<int> m_own;
  std::vector<std::string> m_texts;  // the keys' storage; filled before the hash
  KTL_HASH<char const*, int, KTL_CSTR_OPS> m_abbreviations;
};

class KATM_AUTO_UPDATE_MIF_TRANSLATOR : public KATM_AUTO_COMMAND_TRANSLATOR {
 public:
  static KATM_AUTO_UPDATE_MIF_TRANSLATOR const& get_instance();

 private:
  KATM_AUTO_UPDATE_MIF_TRANSLATOR();
};
class KATM_AUTO_CHECK_NETLIST_FOR_IMPORT_DATABASE_TRANSLATOR : public KATM_AUTO_COMMAND_TRANSLATOR {
 public:
  static KATM_AUTO_CHECK_NETLIST_FOR_IMPORT_DATABASE_TRANSLATOR const& get_instance();

 private:
  KATM_AUTO_CHECK_NETLIST_FOR_IMPORT_DATABASE_TRANSLATOR();
};
class KATM_AUTO_IS_DATABASE_COMPATIBLE_TRANSLATOR : public KATM_AUTO_COMMAND_TRANSLATOR {
 public:
  static KATM_AUTO_IS_DATABASE_COMPATIBLE_TRANSLATOR const& get_instance();

 private:
  KATM_AUTO_IS_DATABASE_COMPATIBLE_TRANSLATOR();
};
class KATM_AUTO_READ_MESSAGE_FILE_TRANSLATOR : public KATM_AUTO_COMMAND_TRANSLATOR {
 public:
  static KATM_AUTO_READ_MESSAGE_FILE_TRANSLATOR const& get_instance();

 private:
  KATM_AUTO_READ_MESSAGE_FILE_TRANSLATOR();
};

char const* katm_auto_get_string_by_argument_enum(int argument);
int katm_auto_get_argument_enum_by_string(char const* text);
bool katm_auto_exists_argument_enum_by_string(char const* text);
int katm_auto_get_update_mif_argument_enum_by_string(char const* text);
int katm_auto_get_is_database_compatible_argument_enum_by_string(char const* text);
int katm_auto_get_check_netlist_for_import_database_argument_enum_by_string(char const* text);
int katm_auto_get_read_message_file_argument_enum_by_string(char const* text);

// The package's commands, built on first use and deleted at exit.
class KATM_AUTO_MANAGER {
 public:
  static KATM_AUTO_MANAGER& get_instance();
  ~KATM_AUTO_MANAGER();
  KATM_AUTO_MANAGER(KATM_AUTO_MANAGER const&) = delete;
  KATM_AUTO_MANAGER& operator=(KATM_AUTO_MANAGER const&) = delete;

  // The slot's command, built from the definition when the slot is empty.
  BTCL_CMD* register_command(int index, BTCL_CMD_DEFINITION const* definition);

 private:
  KATM_AUTO_MANAGER() = default;
  BTCL_CMD* m_commands[KATM_AUTO_CMD_COUNT] = {};
};

// Parse a call's arguments for one command; a null parser is an internal error.
int katm_init_update_mif(BTCL_ARGS* args, bool* help_shown, int argc, char const* const* argv);
int katm_init_check_netlist_for_import_database(BTCL_ARGS* args, bool* help_shown, int argc,
                                                char const* const* argv);
int katm_init_is_database_compatible(BTCL_ARGS* args, bool* help_shown, int argc,
                                     char const* const* argv);
int katm_init_read_message_file(BTCL_ARGS* args, bool* help_shown, int argc,
                                char const* const* argv);

extern BTCL_CALLBACK const katm_dbm_tcl_callbacks[];

// Sets up the package in the glue's interpreter; answers Tcl's code.
__attribute__((visibility("default"))) int katm_dbm_register_tcl();
__attribute__((visibility("default"))) int katm_dbm_unregister_tcl();
extern "C" {
__attribute__((visibility("default"))) int Dbm_Init(Tcl_Interp* interp);
__attribute__((visibility("default"))) int Dbm_Unload();
}

// Registers "Dbm" as a static package of the process while the program is loaded.
class KATM_AUTO_DBM_TCL_INIT {
 public:
  KATM_AUTO_DBM_TCL_INIT();
  ~KATM_AUTO_DBM_TCL_INIT();
};
