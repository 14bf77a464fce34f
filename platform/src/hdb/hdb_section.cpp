#include "hdb/hdb_section.h"

namespace {

void reset_flags(HDB_ASGN_CONTAINER const& assignments) {
  assignments.for_each_assignment([](HDB_ASSIGNMENT const& assignment) { assignment.clear_all_flags(); });
}

}  // namespace

HDB_SECTION* HDB_SECTION::add_section(HDB_SECTION_TYPE type, std::string_view name) {
  if (HDB_SECTION* existing = find_section(this, type, name)) return existing;
  HDB_SECTION* section = &m_store.emplace_back(type, std::string(name));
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
