/*
 * Fills a report table with the assignments of an HDB namespace. The header and the contents are
 * added by separate calls that share nothing but the column order. The contents are gathered from
 * the namespace's sections and then its source components, and filtered by kind before a row is
 * made.
 */
#include "cut_rpt_assignment_sys.h"

#include <algorithm>
#include <string>

#include "hdb/hdb_assignment.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "hdb/hdb_util.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_table.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr MSG_D_LEVEL k_debug_level = 3;

void debug_line(char const* text) {
  // The text goes in as an argument, not as the format, so a percent sign in it prints as it is.
  if (msg_vdebug_is_enabled(k_debug_level)) msg_vdebug_impl(k_debug_level, "%s", text);
}

// The kinds the table leaves out, sorted for binary search.
std::vector<int> excluded_kinds() {
  // Each entry of the included list expands to one element, so a kind added there is left out of
  // the table without a change here, in whatever order it is listed.
  std::vector<int> kinds = {
#define CUT_RPT_ASSIGNMENT_EXCLUDED_KIND(kind) kind,
#include "cut_rpt_assignment_excluded_kinds.def"
  };
  std::sort(kinds.begin(), kinds.end());
  return kinds;
}

// The name of the source component owning the assignment's section, unless it has
// none or keeps its name hidden.
std::string entity_of(HDB_ASSIGNMENT const& assignment) {
  HDB_SECTION const* section = assignment.get_section();
  // A missing section is an internal error, whereas a missing or hidden owner is normal and leaves
  // the entity cell empty.
  if (!section) KINTERNAL_ERROR("section != NULL");
  HDB_SOURCE_COMPONENT const* owner = section->get_source_component();
  if (!owner || owner->is_name_hidden()) return {};
  return owner->get_name();
}

}  // namespace

void CUT_RPT_ASSIGNMENT::collect_assignments(HDB_NAMESPACE& ns, std::vector<HDB_ASSIGNMENT*>& out) {
  // Drops what a reused vector still holds from an earlier call.
  out.clear();
  debug_line("Collect all assignments from HDB_NS SECTIONS");
  HDB_UTIL::collect_sections_col_assignments(ns, out);
  debug_line("Collect all assignments from HDB_NS SOURCE_COMPONENTS");
  for (HDB_SOURCE_COMPONENT* component : *ns.get_source_components())
    HDB_UTIL::collect_source_component_assignments(*component, out);
}

void CUT_RPT_ASSIGNMENT::set_table_header(RDB_TABLE_OBJECT& table) {
  debug_line("set_table_header");
  // The rows made in set_table_contents must keep this order of columns.
  table.add_row(rdb_create_row({RDB_ASSIGNMENTS_NAME, RDB_ASSIGNMENTS_VALUE, RDB_ASSIGNMENTS_ENTITY,
                                RDB_ASSIGNMENTS_FROM, RDB_ASSIGNMENTS_TO}));
}

void CUT_RPT_ASSIGNMENT::set_table_contents(RDB_TABLE_OBJECT& table, HDB_NAMESPACE& ns) {
  std::vector<HDB_ASSIGNMENT*> assignments;
  collect_assignments(ns, assignments);
  std::vector<int> const excluded = excluded_kinds();
  for (HDB_ASSIGNMENT const* assignment : assignments) {
    std::string const name = assignment->get_name();
    std::string value;
    assignment->get_value_str(value);
    std::string const source = assignment->get_source_str();
    std::string const target = assignment->get_target_str();
    if (std::binary_search(excluded.begin(), excluded.end(), static_cast<int>(assignment->get_acf_type()))) continue;
    // The entity is looked up only for assignments that are kept, so an excluded one without a
    // section raises no error.
    table.add_row(rdb_create_row({name, value, entity_of(*assignment), source, target}));
  }
}
