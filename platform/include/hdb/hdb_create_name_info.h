#pragma once
// What creating an instance name records about it: where it sits, what it is an
// instance of, and where in the sources it comes from.
#include <string>

struct HDB_CREATE_NAME_INFO {
  std::string m_parent_path;
  std::string m_short_name;
  std::string m_entity_name;
  std::string m_library_name;
  std::string m_source_file;
  std::string m_source_line;

  friend bool operator==(HDB_CREATE_NAME_INFO const&, HDB_CREATE_NAME_INFO const&) = default;
};
