#pragma once
// CUT_RPT_ASSIGNMENT: the assignments table of a report: a heading row, then one row per
// user setting of a design (name, value, entity, source, target). The caller makes the
// table, fills it with set_table_header and then set_table_contents, and files it in
// its report. Only static members; nothing is kept between calls.
#include <vector>

#include "cut_export_sys.h"

class HDB_ASSIGNMENT;
class HDB_NAMESPACE;
class RDB_TABLE_OBJECT;

class CUT_EXPORT CUT_RPT_ASSIGNMENT {
 public:
  // Replaces the contents of `out` with the namespace's assignments: those of its
  // sections (the chip's own, then its section tree), then those of each source
  // component in the namespace's order.
  static void collect_assignments(HDB_NAMESPACE& ns, std::vector<HDB_ASSIGNMENT*>& out);
  // Adds the row of the five column headings.
  static void set_table_header(RDB_TABLE_OBJECT& table);
  // Adds a row for each collected assignment, in collection order, but those of the
  // kinds the table leaves out. An assignment of no section is an internal error.
  static void set_table_contents(RDB_TABLE_OBJECT& table, HDB_NAMESPACE& ns);
};
