#pragma once
// The pieces of the utilisation tables by entity that the tables share: what one atom
// adds to which column, the LUT-RAM, FCell and RAM-bit charges, and the cell texts and
// row adders of the printed tables. Every failure is an internal error.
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
class CUT_MLAB_RESOURCE_MANAGER;
class CUT_UTIL;
class DEV_BASIC_INFO;
class DEV_DEVICE;
class DYGR_DIE_INFO;
class HDB_INSTANCE_NAME;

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
// Enters a placed LUT-RAM in the MLAB of its LAB, half an ALE or a whole one by its
// address width; an unplaced one is left out.
CUT_INTERNAL_API void update_lutram_data(CDB_ATOM_NODE* atom, DYGR_DIE_INFO const* die,
                                         CUT_MLAB_RESOURCE_MANAGER& mlabs);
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
