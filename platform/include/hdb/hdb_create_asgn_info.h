#pragma once
// What an assignment the library makes records: the kind of section it is filed in,
// the settings variable, the value as a settings file writes it, and the target's
// hierarchy path below the top-level entity ("" for a global assignment).
#include <string>

#include "hdb/hdb_section.h"

struct HDB_CREATE_ASGN_INFO {
  HDB_SECTION_TYPE m_section_type = HDB_SECTION_TYPE_INSTANCE;
  ACF_VARIABLE_TYPE_ENUM m_variable = ACF_VARIABLE_NONE;
  std::string m_value;
  std::string m_target;
};
