#pragma once
// The partial-reconfiguration side of the utilisation tables: the partition
// statistics (ports and core atoms by kind per partition netlist, the sub-blocks
// found as the child netlists of its black boxes, and the preserved shares as cell
// texts) and the column fillers of the partial-reconfiguration table, with and
// without the regions of a partition's sub-blocks. Every failure is an internal error.
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "cut_export_sys.h"
#include "cut_rpt_entity_utilization_collectors_sys.h"
#include "cut_rpt_summary_panel_sys.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_enums.h"
#include "ktl_2d_array_sys.h"

class CDB_ATOM_NETLIST;

// A partition netlist's counts by name: "bp_count", "iport_count", "oport_count",
// "core_atoms" and the core atoms by kind, "m20k_atoms", "dsp_atoms", "lutram_atoms",
// "lcell_comb_atoms", "ff_atoms".
using CUT_PARTITION_COUNTER_SET = std::map<std::string, int>;
using CUT_PARTITION_COUNTERS = std::map<CDB_ATOM_NETLIST*, CUT_PARTITION_COUNTER_SET>;
// Per partition netlist, the child netlists of its black boxes, once each, as met.
using CUT_PARTITION_SUB_BLOCKS = std::map<CDB_ATOM_NETLIST*, std::vector<CDB_ATOM_NETLIST*>>;
// Row key to the row's texts, its label first.
using CUT_PARTITION_ROWS = std::map<std::string, std::vector<std::string>>;

// Walks each region's netlist (not into its black boxes): replaces the netlist's
// counters and appends its new sub-blocks. A region without a netlist is an empty
// partition and leaves both maps as they are.
CUT_INTERNAL_API void generate_partition_statistics(std::vector<CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS> const& regions,
                                                    CUT_PARTITION_SUB_BLOCKS& sub_blocks,
                                                    CUT_PARTITION_COUNTERS& counters);
// Appends one text per region to the port rows ("bp_row", "iport_row", "oport_row")
// and to the include and exclude preserved rows of each kind: the preserved share of
// the partition with its sub-blocks, and of the partition alone; "-" for no atoms.
CUT_INTERNAL_API void collect_partition_statistics(std::vector<CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS> const& regions,
                                                   CUT_PARTITION_SUB_BLOCKS const& sub_blocks,
                                                   CUT_PARTITION_COUNTERS const& counters, CUT_PARTITION_ROWS& rows);

// The element kinds the regions are measured in: LABs, RAM blocks and both DSP kinds.
CUT_INTERNAL_API std::unordered_set<DEV_ELEMENT_ENUM> utilization_element_filter();

// Fills the region's column of the grid (a row per shown column type) from the
// cumulative counts of its root instances, which the manager must know, against its
// availability row (indexed by element kind; the whole device when it has no
// rectangles).
CUT_INTERNAL_API void generate_resource_usage(CUT_HIERARCHY_RESOURCE_MANAGER const* mgr,
                                              CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS const& region,
                                              KTL_2D_ARRAY<std::string>& grid, int column, CUT_RPT_REPORT_MODE mode,
                                              int const* available);
// The same without the regions of the region's sub-blocks: their counts taken off (no
// count below 0) and their availability too (that may go below 0).
CUT_INTERNAL_API void generate_resource_usage_exclude_PR_sub_block(
    CUT_HIERARCHY_RESOURCE_MANAGER const* mgr, std::vector<CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS> const& regions,
    CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS const& region, CUT_PARTITION_SUB_BLOCKS const& sub_blocks,
    KTL_2D_ARRAY<std::string>& grid, int column, CUT_RPT_REPORT_MODE mode, KTL_2D_ARRAY<int> const& available);

// The closing rows of the region table. The ports rows: a blank row, "Partition Ports"
// and each region's input and output ports, the atoms of its netlist (not inside its
// black boxes) that are ports, each counted once, input first. Every region must have
// a netlist.
CUT_INTERNAL_API void generate_ports_rows(RDB_TABLE_OBJECT& table,
                                          std::vector<CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS> const& regions);
// The connections rows: per region the connections leaving and entering it and its
// totals, each with those registered, and per pair of regions the connections between
// them. Every input term of the design netlist's atoms inside a region's netlist is a
// connection from its flattened source; a source outside every region's netlist counts
// as inside the sink's region. A netlist that two regions hold belongs to the later.
CUT_INTERNAL_API void generate_connections_rows(RDB_TABLE_OBJECT* table, CDB_ATOM_NETLIST* netlist,
                                                std::vector<CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS> const& regions);
