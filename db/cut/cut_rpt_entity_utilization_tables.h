#pragma once
// The pieces of the utilisation tables by entity that the tables share: what one atom
// adds to which column, the LUT-RAM, FCell and RAM-bit charges, and the cell texts and
// row adders of the printed tables. A RAM without slice information is charged itself
// with a warning; every other failure is an internal error.
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cut_export_sys.h"
#include "cut_rpt_entity_utilization_collectors_sys.h"
#include "cut_rpt_summary_panel_sys.h"
#include "dev/dev_enums.h"
#include "rdb/rdb_table.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_MLAB_RESOURCE_MANAGER;
class CUT_UTIL;
class DEV_BASIC_INFO;
class DEV_DEVICE;
class DYGR_DIE_INFO;
class HDB_INSTANCE_NAME;

// Posts that the RAM has no slice information, once a RAM (at its first data output).
void cut_rpt_post_ram_without_slice_information(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm);
// The memory bits behind a RAM's data output, as `get_ram_bits_used_in_atom` counts them,
// posting nothing: `sliced` is false for a block RAM's output without slice information.
int cut_rpt_ram_bits_of_output(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm, bool* sliced);

// The memory-bit charges of RAM slices, by the slice's logical name (pointer order).
using CUT_RAM_SLICE_CHARGES = std::multimap<HDB_INSTANCE_NAME const*,
                                            std::vector<std::pair<CUT_RESOURCE_USAGE::RESOURCE_TYPES, float>>>;

// Resets usage and fills it with what the atom uses. ram_locations holds the RAM
// blocks counted so far, so a block holding several atoms counts once; skip_m_blocks
// leaves out the blocks of target type 1; ports_are_pins counts boundary ports as pins.
// The int is not read.
CUT_INTERNAL_API void cut_fill_in_the_usage_for_atom(CDB_ATOM_NODE* atom, CUT_RESOURCE_USAGE* usage,
                                                     DEV_DEVICE* device, DEV_BASIC_INFO* basic_info, CUT_UTIL* util,
                                                     std::vector<unsigned>* ram_locations, bool skip_m_blocks,
                                                     bool ports_are_pins, int* unread = nullptr);
// Enters a placed LUT-RAM, charged under `name`, in the MLAB of its LAB, half an ALE or
// a whole one by its address width; an unplaced one is left out.
CUT_INTERNAL_API void update_lutram_data(CDB_ATOM_NODE* atom, HDB_INSTANCE_NAME const* name,
                                         DYGR_DIE_INFO const* die, CUT_MLAB_RESOURCE_MANAGER& mlabs);
// The structured-ASIC building blocks the atom takes; 0 on a device without cell records.
CUT_INTERNAL_API int get_num_of_hles_used(DEV_DEVICE* device, CDB_ATOM_NODE* atom);
// The FCells held back for test and overhead beside `used` ones, never more than the
// device has left; 0 without a current device.
CUT_INTERNAL_API int cut_count_merrow_fcell_reserved(int used);
// Appends, per data output of one port of each RAM atom, its bits to the memory-bit
// columns of the output's logical RAM (of the atom itself in a family without slices).
CUT_INTERNAL_API void cut_prepare_ram_slices_usage(std::list<CDB_ATOM_NODE*> const& rams, CUT_RAM_SLICE_CHARGES& out,
                                                   DEV_FAMILY_ENUM family);

// One text per shown column: the node with its descendants (total) and, for most
// columns, the node alone (own) in parentheses, which sets two_number_cells.
CUT_INTERNAL_API void cut_fill_row_with_node_data(std::vector<std::string>& cells, CUT_RESOURCE_USAGE const& own,
                                                  CUT_RESOURCE_USAGE const& total, bool& two_number_cells,
                                                  bool rams_placed, bool with_fcell_reserve, CUT_RPT_REPORT_MODE mode);
// The last name of a node's "||a|b|" text, three blanks in front per level below the top.
CUT_INTERNAL_API std::string cut_create_indented_name(std::string const& name);
// "used / available ( p % )", "( < 1 % )" for a share below one percent, the used
// number alone when nothing is available, "0 / 0" for neither.
CUT_INTERNAL_API std::string create_usage_text(int used, int available);
CUT_INTERNAL_API std::string create_usage_text_with_one_decimal_place(float used, int available);
// The table takes the rows over, in order.
CUT_INTERNAL_API void add_table_row(RDB_TABLE_OBJECT* table, std::vector<std::string>& cells);
CUT_INTERNAL_API void add_table_rows(RDB_TABLE_OBJECT* table, std::vector<std::vector<RDB_TABLE_ELEMENT*>*> rows);

// ---------------------------------------------------------------- the classic table's accounting
#include <functional>
#include <string_view>

class DEV_LOCATION;

// The classic table by entity counts in ordered maps keyed by hierarchy texts. An
// entity's key is its path with the closing "|"; the levels of a name are its prefixes
// up to each "|" after its first character, the last of them its own entity. Resources
// that atoms share through their device places are charged once to every entity above
// any of the place's occupants, through a map of the places met so far, so the charge
// depends on the order the atoms come in.

// What an entity uses alone and with its sub-entities.
struct CUT_RESOURCE_USAGE_STRUCT {
  CUT_RESOURCE_USAGE m_self_usage;
  CUT_RESOURCE_USAGE m_total_usage;
};
// (type, amount) pairs, applied in order: a type listed twice is added twice.
using CUT_RESOURCE_AMOUNTS = std::vector<std::pair<CUT_RESOURCE_USAGE::RESOURCE_TYPES, float>>;
// By entity key in byte order, so each entity is followed by its sub-entities.
using CUT_RESOURCE_USAGE_MAP = std::map<std::string, CUT_RESOURCE_USAGE_STRUCT, std::less<>>;
// A place's key text to the entity path of the atom recorded there ("" for a place only
// reserved). An entry once made is never replaced.
using CUT_LOCATION_MAP = std::map<std::string, std::string, std::less<>>;

// One charge of one key.
class CUT_INTERNAL_API CUT_USAGE_UPDATE_HELPER {
 public:
  // Adds the amounts to the key's total and, when is_own, to its own record; a new key
  // starts from zeros.
  void update_resource_usage(CUT_RESOURCE_USAGE_MAP* resource_cntr, CUT_RESOURCE_AMOUNTS const& amounts,
                             std::string_view key, bool is_own);

 private:
  CUT_RESOURCE_USAGE_STRUCT const m_initial{};
  CUT_RESOURCE_USAGE_MAP::iterator m_iter;
  bool m_is_new = false;
  CUT_RESOURCE_USAGE_STRUCT* m_record = nullptr;
};

// Charges every level of the name, the own level alone as well; with record_location
// the place's key first records the name's entity path.
CUT_INTERNAL_API void cut_insert_entity_into_resource_counting_map(std::string_view name,
                                                                   std::string const& location_key,
                                                                   CUT_LOCATION_MAP& location_map,
                                                                   CUT_RESOURCE_USAGE_MAP& usage_map,
                                                                   CUT_RESOURCE_AMOUNTS const& amounts,
                                                                   bool record_location);
// Charges the levels of the name below the deepest one it shares with any of the other
// names at the same depth; an empty other name shares nothing.
CUT_INTERNAL_API void cut_update_resource_counting_map(std::string const& name, std::string const& other,
                                                       CUT_RESOURCE_USAGE_MAP& usage_map,
                                                       CUT_RESOURCE_AMOUNTS amounts);
CUT_INTERNAL_API void cut_update_alm_resource_counting_map(std::string const& name, std::string const& other1,
                                                           std::string const& other2, std::string const& other3,
                                                           CUT_RESOURCE_USAGE_MAP& usage_map,
                                                           CUT_RESOURCE_AMOUNTS amounts);
CUT_INTERNAL_API void cut_update_alm_resource_counting_map_vv(std::string const& name, std::string const& other1,
                                                              std::string const& other2, std::string const& other3,
                                                              std::string const& other4, std::string const& other5,
                                                              CUT_RESOURCE_USAGE_MAP& usage_map,
                                                              CUT_RESOURCE_AMOUNTS amounts);
// The RAM-bit charges of a logical RAM, under "||" when its name does not begin with "|".
CUT_INTERNAL_API void cut_update_entity_ram_slices_usage(std::string const& name, CUT_RESOURCE_USAGE_MAP& usage_map,
                                                         CUT_RESOURCE_AMOUNTS const& amounts);
// The entry of (x, y of the location, sub_location), or the map's end.
CUT_INTERNAL_API CUT_LOCATION_MAP::const_iterator cut_find_location_string(DEV_LOCATION const& location,
                                                                          int sub_location,
                                                                          CUT_LOCATION_MAP const& location_map);

// Per atom, charging only a placed logic atom with an instance name when the die is
// there. The half-ALUT rule records the atom's place and charges 1 ALUT per pair of
// places (a wide LUT-RAM reserves the pair after its own); the ALM rule charges 1 ALM
// per group of six places and records nothing, so it runs after the half-ALUT rule;
// the logic-cell rule charges 1 logic cell per pair of places.
CUT_INTERNAL_API void cut_fill_in_the_half_alut_usage_for_veltronaii(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die,
                                                                     DEV_BASIC_INFO const* basic_info,
                                                                     CUT_LOCATION_MAP& location_map,
                                                                     CUT_RESOURCE_USAGE_MAP& usage_map);
CUT_INTERNAL_API void cut_fill_in_the_alm_usage_for_veltronav(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die,
                                                              DEV_BASIC_INFO const* basic_info,
                                                              CUT_LOCATION_MAP& location_map,
                                                              CUT_RESOURCE_USAGE_MAP& usage_map);
CUT_INTERNAL_API void cut_fill_in_the_lcell_usage_for_ombriskii(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die,
                                                                DEV_BASIC_INFO const* basic_info,
                                                                CUT_LOCATION_MAP& location_map,
                                                                CUT_RESOURCE_USAGE_MAP& usage_map);
// After all atoms: six- and seven-input LCELLs whose other pair of places is free, and
// LUT flip-flops whose LUT place is taken.
CUT_INTERNAL_API void cut_fill_in_the_partial_logic_used_for_veltronaii(
    std::list<CDB_ATOM_NODE*> const& six_input_lcells, std::list<CDB_ATOM_NODE*> const& seven_input_lcells,
    std::list<CDB_ATOM_NODE*> const& lut_ffs, DYGR_DIE_INFO const* die, DEV_BASIC_INFO const* basic_info,
    CUT_LOCATION_MAP& location_map, CUT_RESOURCE_USAGE_MAP& usage_map);
// The pairs of a LUT place (even) and its register place (odd) of the recorded places
// that make the type: alone, or both taken. Another type charges nothing.
CUT_INTERNAL_API void cut_fill_in_the_partial_alut_used_for_veltronaii(CUT_LOCATION_MAP const& location_map,
                                                                       CUT_RESOURCE_USAGE_MAP& usage_map,
                                                                       CUT_RESOURCE_USAGE::RESOURCE_TYPES type,
                                                                       DEV_BASIC_INFO const* basic_info);
CUT_INTERNAL_API void cut_fill_in_the_partial_logic_used_for_ombriskii(CUT_LOCATION_MAP const& location_map,
                                                                       CUT_RESOURCE_USAGE_MAP& usage_map,
                                                                       CUT_RESOURCE_USAGE::RESOURCE_TYPES type,
                                                                       DEV_BASIC_INFO const* basic_info);
// Charges nothing.
CUT_INTERNAL_API void cut_fill_in_the_packed_lcell_usage_for_veltrona(CDB_ATOM_NODE* atom,
                                                                      CUT_RESOURCE_USAGE_MAP& usage_map);
