#pragma once
// Collections over the settings of a namespace: its assignments in the order the
// tables that list them show them.
#include <vector>

class HDB_ASSIGNMENT;
class HDB_NAMESPACE;
class HDB_SECTION;
class HDB_SOURCE_COMPONENT;

class HDB_UTIL {
 public:
  // Appends the chip's own assignments, then those of each section of the chip's
  // tree (the top section first, then depth-first, children in creation order),
  // each in container order.
  static void collect_sections_col_assignments(HDB_NAMESPACE& ns, std::vector<HDB_ASSIGNMENT*>& out);
  // Appends the assignments of the component's section tree, walked the same way.
  static void collect_source_component_assignments(HDB_SOURCE_COMPONENT& component,
                                                   std::vector<HDB_ASSIGNMENT*>& out);

 private:
  static void collect_section_tree(HDB_SECTION const& section, std::vector<HDB_ASSIGNMENT*>& out);
};
