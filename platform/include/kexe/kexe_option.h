#pragma once
// Command-line option tables of the executable framework.
#include "hdb/acf_variable_type.h"

using KEXE_OPTION_HANDLER = bool (*)(ACF_VARIABLE_TYPE_ENUM variable, char const* value);

// How an option takes its value.
enum KEXE_ARGUMENT_KIND : int {
  KEXE_ARG_NONE = 0,         // no value; the handler receives "on"
  KEXE_ARG_ON_OFF = 1,       // "on" or "off"
  KEXE_ARG_VALUE = 3,        // a free value, which may be empty
  KEXE_ARG_FILE = 4,         // a file name
  KEXE_ARG_DESCRIPTION = 5,  // the table's application-description row
};

struct KEXE_SCRIPT_FLAGS {
  int runs_script;
  int needs_project;
};

// One row of an option table; a table ends with a row of zeros.
struct KEXE_OPTION_DEFINITION {
  ACF_VARIABLE_TYPE_ENUM variable;
  char const* name;
  char const* alias_of;
  char const* spare_text;
  char const* argument_text;
  int argument_kind;
  int hidden;
  KEXE_OPTION_HANDLER handler;
  char const* help_id;
  char const* help_file;
  KEXE_SCRIPT_FLAGS script_flags;
  char const* script_path;
  void const* spare;
};

// The framework's Tcl options (-t script.tcl) and common options (--help).
KEXE_OPTION_DEFINITION const* kexe_get_tcl_options();
KEXE_OPTION_DEFINITION const* kexe_get_common_options();
