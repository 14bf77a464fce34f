#include "hdb/hdb_util.h"

#include "hdb/hdb_namespace.h"

namespace {

void append_assignments(HDB_ASGN_CONTAINER const& assignments, std::vector<HDB_ASSIGNMENT*>& out) {
  assignments.for_each_assignment([&](HDB_OPTION& assignment) { out.push_back(&assignment); });
}

}  // namespace

void HDB_UTIL::collect_section_tree(HDB_SECTION const& section, std::vector<HDB_ASSIGNMENT*>& out) {
  append_assignments(section.get_assignments(), out);
  for (HDB_SECTION const* child : section.get_sections()) collect_section_tree(*child, out);
}

void HDB_UTIL::collect_sections_col_assignments(HDB_NAMESPACE& ns, std::vector<HDB_ASSIGNMENT*>& out) {
  append_assignments(ns.get_chip()->get_assignments(), out);
  collect_section_tree(*ns.get_chip()->get_top_section(), out);
}

void HDB_UTIL::collect_source_component_assignments(HDB_SOURCE_COMPONENT& component,
                                                    std::vector<HDB_ASSIGNMENT*>& out) {
  collect_section_tree(*component.get_top_section(), out);
}
