#pragma once
// The IP information of an instance: the IP it is made from, how it is shown, its
// files and its parameters.
#include <map>
#include <string>
#include <vector>

struct HDB_IP_PARAMETER {
  std::string m_value;
  std::string m_type;
  friend bool operator==(HDB_IP_PARAMETER const&, HDB_IP_PARAMETER const&) = default;
};

struct HDB_IP_BASIC_INFO {
  // Empty when the instance has no IP information.
  std::string m_ip_reference;
  std::string m_component_name;
  std::string m_display_name;
  std::string m_description;
  std::string m_author;
  std::string m_group;
  std::string m_entity_name;
  std::vector<std::string> m_files;
  std::map<std::string, HDB_IP_PARAMETER> m_parameters;

  bool has_ip_info() const { return !m_ip_reference.empty(); }
  friend bool operator==(HDB_IP_BASIC_INFO const&, HDB_IP_BASIC_INFO const&) = default;
};
