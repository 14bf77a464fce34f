#include "hdb/hdb_section.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "hdb/hdb_create_asgn_info.h"

namespace {

constexpr ACF_VARIABLE_TYPE_ENUM OPERATING_CONDITIONS[] = {
    ACF_VARIABLE_CORE_SUPPLY_VOLTAGE, ACF_VARIABLE_MIN_JUNCTION_TEMPERATURE, ACF_VARIABLE_MAX_JUNCTION_TEMPERATURE};

constexpr ACF_VARIABLE_TYPE_ENUM SEU_SETTINGS[] = {ACF_VARIABLE_SEU_NEUTRON_FLUX_MULTIPLIER, ACF_VARIABLE_SEU_REPORT};

template <std::size_t N>
bool is_one_of(ACF_VARIABLE_TYPE_ENUM const (&variables)[N], ACF_VARIABLE_TYPE_ENUM variable) {
  return std::find(std::begin(variables), std::end(variables), variable) != std::end(variables);
}

// The kind of the top section's section (with the empty name) that keeps the
// chip's assignments of the variable; TOP for the chip's own assignments.
HDB_SECTION_TYPE section_kind_of(ACF_VARIABLE_TYPE_ENUM variable) {
  if (is_one_of(OPERATING_CONDITIONS, variable)) return HDB_SECTION_TYPE_OPERATING_CONDITIONS;
  if (is_one_of(SEU_SETTINGS, variable)) return HDB_SECTION_TYPE_SEU;
  return HDB_SECTION_TYPE_TOP;
}

void reset_flags(HDB_ASGN_CONTAINER const& assignments) {
  assignments.for_each_assignment([](HDB_ASSIGNMENT const& assignment) { assignment.clear_all_flags(); });
}

}  // namespace

HDB_SECTION* HDB_SECTION::add_section(HDB_SECTION_TYPE type, std::string_view name) {
  if (HDB_SECTION* existing = find_section(this, type, name)) return existing;
  HDB_SECTION* section = &m_store.emplace_back(type, std::string(name), m_component);
  m_children.push_back(section);
  return section;
}

std::vector<HDB_SECTION*> HDB_SECTION::get_sections(HDB_SECTION_TYPE type) const {
  std::vector<HDB_SECTION*> found;
  for (HDB_SECTION* child : m_children)
    if (child->m_type == type) found.push_back(child);
  return found;
}

HDB_SECTION* HDB_SECTION::find_section(HDB_SECTION const* parent, HDB_SECTION_TYPE type,
                                       std::string_view name) {
  if (!parent) return nullptr;
  for (HDB_SECTION* child : parent->m_children)
    if (child->m_type == type && child->m_name == name) return child;
  return nullptr;
}

void HDB_SECTION::reset_assignment_flags(int) { reset_flags(m_assignments); }

void HDB_CHIP::reset_assignment_flags(int) { reset_flags(m_assignments); }

HDB_OPTION* HDB_CHIP::file_assignment(HDB_ASSIGNMENT const& assignment) {
  HDB_SECTION_TYPE const kind = section_kind_of(assignment.get_type());
  if (kind == HDB_SECTION_TYPE_TOP) return m_assignments.add_copy(assignment);
  return m_top.add_section(kind, {})->get_assignments().add_copy(assignment);
}

HDB_OPTION* HDB_SECTION::create_assignment(HDB_SECTION* section, HDB_CREATE_ASGN_INFO const& info,
                                           std::string* error) {
  if (!section || section->m_type != info.m_section_type) {
    if (error)
      *error = "no section of kind " + std::to_string(info.m_section_type) + " to file the assignment in";
    return nullptr;
  }
  return section->m_assignments.add_assignment(info.m_variable, info.m_value, info.m_target, {}, error);
}
