#pragma once
// The process-wide map behind CUT_RAM_UTIL's logical-name operations. One calling
// thread at a time: the map, its user count and its built flag take no lock.
#include <list>
#include <map>

#include "cut_export_sys.h"

class CDB_ATOM_NETLIST;
class HDB_INSTANCE_NAME;

class CUT_INTERNAL_API CUT_RAM_LOGICAL_NAME_UTIL_IMPL {
 public:
  CUT_RAM_LOGICAL_NAME_UTIL_IMPL() = delete;

  using NAME_LIST = std::list<HDB_INSTANCE_NAME*>;

  static void load_logical_name_map(CDB_ATOM_NETLIST* netlist);
  // A destroy without a user left is ignored.
  static void destroy_logical_name_map();
  static void get_atom_names_by_logical_name(HDB_INSTANCE_NAME* logical_name, NAME_LIST** names);
  static unsigned get_user_count() { return s_user_count; }
  static bool is_initialized() { return s_initialized; }

 private:
  // Keyed by the names' addresses; the lists are the map's, the names the design's.
  static std::map<HDB_INSTANCE_NAME*, NAME_LIST*> s_map;
  static unsigned s_user_count;
  static bool s_initialized;
};
