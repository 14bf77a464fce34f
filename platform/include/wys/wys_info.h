#pragma once
// The primitive tables: names, port maps and parameter lists of the WYSIWYG primitives.
// Physical implementation and family arguments are accepted for every lookup; the
// catalogue holds one implementation per primitive, so they select nothing.
#include <span>

#include "dsym/dsym_enums.h"
#include "wys/wys_catalogue.h"
#include "wys/wys_words.h"

// Parameter types of the primitive tables (wys_param_type.def), WYS_PARAM_<NAME> for a
// row; WYS_MAX_PARAM_TYPE is their bound, which also stands for "no parameter".
#include "wys_param_types.h"

// The PLL primitives' parameter names by output clock and counter (wys_pll_param_names.def).
#define WYS_PLL_PARAM_NAME(name, text) extern char const* const name;
#include "wys_pll_param_names.def"

class WYS_INFO {
 public:
  // The primitive's name; for a type without a row, its number.
  static char const* get_string_name(CDB_WYSIWYG_TYPE type, int phys_impl);
  static char const* get_wysiwyg_string_name(CDB_WYSIWYG_TYPE type, int family);

  // The port map: get_maximum_input input ports, then get_max_add_output output
  // ports; null with size 0 for a primitive without one.
  static CDB_WYSIWYG_PORT_MAP const* get_port_map(CDB_WYSIWYG_TYPE type, int phys_impl);
  static unsigned get_port_map_size(CDB_WYSIWYG_TYPE type, int phys_impl);
  static unsigned get_maximum_input(CDB_WYSIWYG_TYPE type, int phys_impl);
  static unsigned get_max_add_output(CDB_WYSIWYG_TYPE type, int phys_impl);

  // The port's row. When the primitive has no such port, the row's port_type_index
  // is the port enumeration's bound, which differs from every port asked for.
  static CDB_WYSIWYG_PORT_MAP get_input_port_map_value(CDB_WYSIWYG_TYPE type, DB_INPUT_PORT_TYPE port,
                                                       int phys_impl);
  static CDB_WYSIWYG_PORT_MAP get_output_port_map_value(CDB_WYSIWYG_TYPE type, DB_OUTPUT_PORT_TYPE port,
                                                        int phys_impl);

  // Primitive parameter types: the name of one, whether the primitive supports it,
  // and the primitive's list.
  static char const* get_string_for_param_type(CDB_WYSIWYG_TYPE type, WYS_PARAM_TYPE param, int phys_impl);
  static bool is_param_defined(CDB_WYSIWYG_TYPE type, WYS_PARAM_TYPE param, int phys_impl);
  static std::span<WYS_PARAM_TYPE const> get_param_support_list(CDB_WYSIWYG_TYPE type, int phys_impl);
  static unsigned get_atom_param_count(CDB_WYSIWYG_TYPE type, int phys_impl);
  // The parameter-store value behind a primitive parameter type: false when it has none.
  static bool get_param_store_key(WYS_PARAM_TYPE param, CGA_KIND* kind, int* id);
};
