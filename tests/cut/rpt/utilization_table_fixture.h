#pragma once
// Test fixtures of the utilisation tables by region: the shown columns for a test's
// life, and a hierarchy whose entities' cumulative counts a test sets.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_store.h"
#include "cut_rpt_entity_utilization_collectors_sys.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "rdb/rdb_table.h"
#include "wys/wys_catalogue.h"

using USAGE = CUT_RESOURCE_USAGE;
using MANAGER = CUT_HIERARCHY_RESOURCE_MANAGER;
using REGION = CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS;

// The table shows exactly the columns given while the object lives.
class SHOWN_COLUMNS {
 public:
  explicit SHOWN_COLUMNS(std::vector<USAGE::RESOURCE_TYPES> const& types) {
    for (int t = 0; t < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++t) {
      m_saved[t] = USAGE::m_usage_and_names_array[t].used;
      USAGE::m_usage_and_names_array[t].used = false;
    }
    for (USAGE::RESOURCE_TYPES type : types) USAGE::m_usage_and_names_array[type].used = true;
  }
  ~SHOWN_COLUMNS() {
    for (int t = 0; t < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++t) USAGE::m_usage_and_names_array[t].used = m_saved[t];
  }
  SHOWN_COLUMNS(SHOWN_COLUMNS const&) = delete;
  SHOWN_COLUMNS& operator=(SHOWN_COLUMNS const&) = delete;

 private:
  bool m_saved[USAGE::CUT_MAX_RESOURCE_TYPES_ENUM];
};

// A hierarchy whose entities' cumulative counts a test sets once the manager is
// finalised.
struct HIERARCHY {
  HIERARCHY() { manager.initialize(ns); }
  HDB_INSTANCE_NAME* name(std::string_view path) { return ns.get_name_table()->create_path(path); }
  // Entities the manager knows, then finalised.
  void enter(std::vector<std::string_view> const& paths) {
    for (std::string_view path : paths) manager.update_hierarchy_node_with_a_specific_count(name(path), USAGE::CUT_ALUTS, 0);
    manager.finalize_counts();
  }
  USAGE& total(std::string_view path) { return manager.locate_node(name(path))->m_cumulative_usage; }
  REGION region(std::string const& region_name, std::vector<std::string_view> const& roots,
                CDB_ATOM_NETLIST* netlist = nullptr) {
    REGION region;
    region.m_region_name = region_name;
    for (std::string_view root : roots) {
      region.m_root_instances.push_back(name(root));
      region.m_entity_names.emplace_back(root);
    }
    region.m_netlist = netlist;
    return region;
  }
  RDB_TABLE_OBJECT* table(std::vector<REGION> const& regions,
                          CUT_RPT_REPORT_MODE mode = CUT_RPT_REPORT_MODE_ALMS_NEEDED) {
    m_table.reset(CUT_RPT_UTILITY::print_partial_reconfiguration_utilization_to_table(&manager, "PR Table", regions, mode));
    return m_table.get();
  }
  RDB_TABLE_OBJECT* region_table(std::vector<REGION> const& regions, CDB_ATOM_NETLIST* netlist = nullptr,
                                 CUT_RPT_REPORT_MODE mode = CUT_RPT_REPORT_MODE_ALMS_NEEDED,
                                 std::string const& name = "Region Table") {
    m_table.reset(CUT_RPT_UTILITY::print_region_utilization_to_table(&manager, name, regions, netlist, mode));
    return m_table.get();
  }

  HDB_NAMESPACE ns{"design"};
  MANAGER manager{true};
  std::unique_ptr<RDB_TABLE_OBJECT> m_table;
};

// An atom of a type made for the test: the predicates and atom bits given.
inline CDB_ATOM_NODE* atom_of_own_type(CDB_ATOM_NETLIST& netlist, std::vector<CDB_ATOM_PREDICATE> const& predicates,
                                       std::uint64_t legal_bits = 0) {
  static std::vector<std::unique_ptr<WYS_ATOM_TYPE_INFO>> infos;
  auto info = std::make_unique<WYS_ATOM_TYPE_INFO>();
  info->type = CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
  info->enum_name = "utilisation table type (test)";
  info->word = "utilisation_table_type";
  for (CDB_ATOM_PREDICATE p : predicates) info->predicates.words[p / 64] |= std::uint64_t{1} << (p % 64);
  info->legal_bits = legal_bits;
  CDB_ATOM_NODE* atom = CDB_ATOM_STORE::instance().create(*infos.emplace_back(std::move(info)));
  netlist.add_node(atom);
  return atom;
}

// A port whose input and output tests answer as given.
inline void port(CDB_ATOM_NETLIST& netlist, bool input, bool output) {
  CDB_ATOM_NODE* atom = atom_of_own_type(netlist, {CDB_PRED_is_port},
                                         std::uint64_t{1} << CDB_ATOM_BITS_INPUT | std::uint64_t{1} << CDB_ATOM_BITS_OUTPUT);
  atom->set_bit(CDB_ATOM_BITS_INPUT, input);
  atom->set_bit(CDB_ATOM_BITS_OUTPUT, output);
}

// Gives the current device the element with that available count.
inline void give_element(DEV_ELEMENT_ENUM element, int available) {
  DEV_ELEMENT_DESC desc(element);
  desc.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, available);
  DMGR_UTILITY::get_current_device()->get_basic_info()->add_element(desc);
}
