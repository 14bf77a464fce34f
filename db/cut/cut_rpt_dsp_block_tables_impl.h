#pragma once
// The DSP block tables' own functions and records, for the report utility's members and
// for their tests.
#include <list>
#include <string>
#include <vector>

#include "cut_rpt_dsp_block_tables_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NETLIST;
class CUT_MAC_UNIFIED_UTIL;
class DEV_BASIC_INFO;
class RDB_TABLE_OBJECT;

// The register-packing status of the input's register at that stage: DSP_REG_NO_PORT
// when the atom's first term of the input (index 0, whatever stage is asked) is missing
// or unconnected.
e_cut_rpt_dsp_atom_port_reg_pack_status_enum cut_fill_in_input_port_registered_enum(CDB_ATOM_NODE* atom,
                                                                                   DB_INPUT_PORT_TYPE port,
                                                                                   unsigned short index);
// RDB_YES, RDB_NO, and RDB_NONE for every other value.
std::string cut_convert_dsp_reg_pack_enum_to_rdb_string(e_cut_rpt_dsp_atom_port_reg_pack_status_enum status);
// The mode name of a fixed-point or floating-point DSP atom; empty for a mode without one.
std::string cut_get_atom_mode_string(CDB_ATOM_NODE* atom);
// "Signed", "Unsigned" or "Mixed" over the multipliers the atom's mode uses; empty for
// an atom that is not a fixed-point DSP atom.
std::string cut_get_mult_atom_sign(CDB_ATOM_NODE* atom);
// Whether the atom's A or B operand comes from the dedicated shift-register chain.
bool cut_get_mult_atom_input_cascaded(CDB_ATOM_NODE* atom);
// How fully, and whether the timing-critical registers of, a floating-point DSP atom are used.
std::string get_fp_mac_register_usage_status(CDB_ATOM_NODE* atom);
std::string get_fp_mac_register_is_timing_optimized_status(CDB_ATOM_NODE* atom);
// 1 for a fixed-point DSP atom, else 0.
int cut_get_mac_elements_used(CDB_ATOM_NODE* atom);
// Kept for the classic chain columns: their DSP queries end in internal errors.
bool cut_mult_has_chain(CDB_ATOM_NODE* atom);
bool cut_mac_has_output_adder_chain(CDB_ATOM_NODE* atom);
CDB_ATOM_NODE* cut_get_mult_node(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port);

// The detail tables of a netlist, as the report utility's members build them; null
// when the netlist has no DSP atom of the kind.
RDB_TABLE_OBJECT* cut_collect_dsp_block_detail(CDB_ATOM_NETLIST* netlist);
RDB_TABLE_OBJECT* cut_collect_fp_dsp_block_detail(CDB_ATOM_NETLIST* netlist);

// The summary table's counts.
struct CUT_DSP_SUMMARY_STATS {
  int mode_count[CUT_DSP_MODE_COUNT];
  int prime_mode_count[CUT_DSP_PRIME_MODE_COUNT];
  int rk_prime_mode_count[CUT_RK_DSP_PRIME_MODE_COUNT];
  int misc_count[CUT_DSP_MISC_COUNT];
  int total_blocks;
};

// The summary table of a netlist, as the report utility's member builds it; null when
// it counts no DSP block.
RDB_TABLE_OBJECT* cut_collect_dsp_block_summary(std::string const& name, CDB_ATOM_NETLIST* netlist);
void cut_fill_in_dsp_prime_summary_stats(DEV_BASIC_INFO* info, CDB_ATOM_NETLIST* netlist,
                                         CUT_DSP_SUMMARY_STATS* stats);
void cut_fill_in_dsp_summary_stats(DEV_BASIC_INFO* info, CDB_ATOM_NETLIST* netlist, CUT_DSP_SUMMARY_STATS* stats);
// Adds the atom's multipliers to the signed, unsigned and mixed counters; the variable
// counter is never changed.
void cut_get_multiplier_info_tmp(CUT_MAC_UNIFIED_UTIL* mac_util, CDB_ATOM_NODE* atom, int* signed_count,
                                 int* unsigned_count, int* mixed_count, int* variable_count);
RDB_TABLE_OBJECT* cut_print_dsp_summary_stats(std::string const& name, CUT_DSP_SUMMARY_STATS* stats);

// The classic mode-by-width statistics; -1 means not known.
struct CUT_USAGE_STAT_STRUCT {
  int used;
  float max_per_block;
  int available;
};
struct CUT_DSP_BLOCK_STATS {
  CUT_USAGE_STAT_STRUCT usage[CUT_CLASSIC_MODE_COUNT][CUT_CLASSIC_WIDTH_COUNT];
  CUT_USAGE_STAT_STRUCT misc[CUT_CLASSIC_MISC_STAT_COUNT];
  std::list<CDB_ATOM_NODE*> atoms;  // emptied by the initialiser, read by nothing
  int atom_count;
};
void cut_initialize_usage_stat(CUT_USAGE_STAT_STRUCT* usage_stat);
void cut_initialize_dsp_block_stats(CUT_DSP_BLOCK_STATS* dsp_stats);
int cut_get_element_usage(int mode, int width);
void cut_determine_device_resources(DEV_BASIC_INFO* info, CUT_DSP_BLOCK_STATS* dsp_stats);
bool cut_is_mode_width_combination_valid(int mode, int width);
bool cut_is_misc_stat_valid(int index, bool const* misc_stat_is_valid_array);
void cut_get_stat_string(std::string* stat_name);
void cut_get_count_string(int count, std::string* count_string);
void cut_add_usage_stat_str(std::vector<std::string>* data_row, CUT_USAGE_STAT_STRUCT* usage_stat, bool used_only);
