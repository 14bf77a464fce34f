#pragma once
// CUT_RPT_UTILITY: what an atom netlist uses of the device, for the reports.
//
// Netlist walks descend into the non-empty child netlists of black boxes (FLATTEN).
// Counts read from a used-resource counter come in two forms: one over a counter that
// has counted the netlist, and one over the netlist, which counts it for the call.
// The register and RAM-bit counts of an atom list run in parallel (oneTBB). A RAM output
// without slice information counts its port's words, with a warning naming the RAM; every
// other failure is an internal error.
//
// What the device offers is that of the current device (DMGR_UTILITY), 0 without one.
#include <string>
#include <unordered_set>
#include <vector>

#include "cut_export_sys.h"
#include "cut_rpt_dsp_block_tables_sys.h"
#include "cut_rpt_summary_panel_sys.h"
#include "dev/dev_enums.h"
#include "ktl_2d_array_sys.h"
#include "ktl_bbox_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CMP_FACADE;
class CUT_ATOM_COUNTER;
class CUT_RPT_ALE_COUNT;
class CUT_HIERARCHY_RESOURCE_MANAGER;
class CUT_LCELL_READING;
class DEV_DEVICE;
class HDB_INSTANCE_NAME;
class HDB_NAMESPACE;
class RDB_FOLDER_OBJECT;
class RDB_SUMMARY_TABLE_OBJECT;
class RDB_TABLE_OBJECT;
class IDU_PARTITION;
class RDB_FOLDER_OBJECT;

// The clusterer's figures after its greedy ALM packing; -1 until it sets them.
class CUT_EXPORT CUT_RPT_GREEDY_STATS {
 public:
  CUT_RPT_GREEDY_STATS();
  ~CUT_RPT_GREEDY_STATS();
  // Stores both and writes the LAB count as a debug line.
  void set_post_greedy_ale_stats(int lab_count, int alut_ff_count);
  int get_lab_count() const { return m_lab_count; }
  int get_alut_ff_count() const { return m_alut_ff_count; }

 private:
  int m_lab_count;
  int m_alut_ff_count;
};

// Set by the clusterer, read by the logic-utilisation figures; one thread at a time.
CUT_EXPORT extern CUT_RPT_GREEDY_STATS cut_rpt_greedy_stats;

class CUT_EXPORT CUT_RPT_UTILITY {
 public:
  // A group of hierarchy instances (a partition) with an optional placement area.
  struct REGION_UTILIZATION_ARGS {
    REGION_UTILIZATION_ARGS() = default;
    REGION_UTILIZATION_ARGS(REGION_UTILIZATION_ARGS const& other);
    REGION_UTILIZATION_ARGS& operator=(REGION_UTILIZATION_ARGS const& other) = default;
    ~REGION_UTILIZATION_ARGS();

    // Appends the names' root instances (wildcards and buses expanded, descendants of
    // another listed name left out), ordered by id, with their paths as entity texts.
    void populate_from_hdb_instance_names(std::vector<HDB_INSTANCE_NAME const*> const& names);

    std::string m_region_name;  // the column heading; "|" is the root region
    bool m_count_as_preserved = false;
    bool m_discount_from_preserved = false;
    std::vector<std::string> m_entity_names;  // one per root instance
    std::vector<HDB_INSTANCE_NAME const*> m_root_instances;
    std::vector<KTL::BBOX<2, int>> m_rectangles;  // inclusive; empty is the whole device
    CDB_ATOM_NETLIST* m_netlist = nullptr;
  };

  // The facade must not be null; a loaded design must have a chip entry.
  explicit CUT_RPT_UTILITY(CMP_FACADE* facade);
  ~CUT_RPT_UTILITY();

  // The process's "meet timing requirements" text, "N/A" until set; the caller owns it.
  static void set_meet_timing_requirements(char const* text);
  static char const* get_meet_timing_requirements();

  // What the device offers. An element counts its available-count item, or its
  // fallback count when the available count is below 1.
  static int get_dev_elements_available(DEV_ELEMENT_ENUM element);
  static int get_element_available(DEV_ELEMENT_ENUM element);
  static int get_logic_elements_available();
  static int get_ram_bits_available();
  static int get_ufm_blocks_available();
  static int get_user_pins_available();
  static int get_gxb_rxs_available();
  static int get_gxb_txs_available();
  static int get_dlls_available();
  static int get_dsp_mac_elements_available();
  // With "cut_report_bonded_hssi_channels" (default on), no more than the bonded
  // transceiver data pads allow.
  static int get_user_hssi_channels_available(DEV_ELEMENT_ENUM element);
  static int get_vv_rx_pma_available();
  static int get_vv_tx_pma_available();
  // I/O banks with a bonded pad, at most the IOPLL count.
  static int count_num_bonded_banks();
  // The element's blocks inside any of the boxes.
  static int get_dev_elements_available_in_region(DEV_ELEMENT_ENUM element,
                                                  std::vector<KTL::BBOX<2, int>> const& boxes);
  // A row per region, a column per element up to the largest: the blocks of the kinds
  // inside each region's rectangles, each at most the device's count.
  static KTL_2D_ARRAY<int> get_dev_elements_available_for_regions(
      std::vector<REGION_UTILIZATION_ARGS> const& regions, std::unordered_set<DEV_ELEMENT_ENUM> const& kinds);

  // Atom predicates of the logic accounting.
  static int count_num_data_inputs(CDB_ATOM_NODE* atom);
  static bool atom_is_arithmetic(CDB_ATOM_NODE* atom);
  static bool atom_is_a_wire_lut(CDB_ATOM_NODE const* atom, bool invertors_are_wires);
  // The same three of a cell read once (CUT_LCELL_READING, made by the caller for each
  // LUT it visits), with the same answers and internal errors; a pass that asks more
  // than one of them of a LUT reads its terms once so.
  static int count_num_data_inputs(CUT_LCELL_READING const& cell);
  static bool atom_is_arithmetic(CUT_LCELL_READING const& cell);
  static bool atom_is_a_wire_lut(CUT_LCELL_READING& cell, bool invertors_are_wires);
  static bool atom_is_lab_ff(CDB_ATOM_NODE const* atom);
  static bool atom_is_lut_ff(CDB_ATOM_NODE const* atom);

  // A place as one number, ((x << 12 | y) << 8) | sub, and as its decimal text; y must
  // lie in 0 to 4095 and sub in 0 to 255.
  static unsigned long long cut_create_key_int_from_location(unsigned long long const& x, int const& y,
                                                             int const& sub);
  static void cut_create_key_string_from_location(int const& x, int const& y, int const& sub, std::string& out);
  static void cut_get_location_from_key_string(std::string const& key, int& x, int& y, int& sub);

  // The names of atoms and their places in report cells.
  static HDB_INSTANCE_NAME* get_pin_iname(CDB_ATOM_NODE const* atom);
  static std::string get_atom_name(CDB_ATOM_NODE const* atom);
  // "Unassigned" when no better name is found.
  static std::string get_atom_location_name(CDB_ATOM_NODE const* atom, bool pins_by_location, bool rams_by_uid);

  // The summary's device row and, but for the power-estimate and timing summaries, its
  // timing-model, power-model and device-status rows.
  static void set_summary_panel_timing_power_device_status(RDB_SUMMARY_TABLE_OBJECT* summary, DEV_PART_ENUM part,
                                                           DEV_FAMILY_ENUM user_family,
                                                           CUT_SUMMARY_TYPE summary_type);

  // Combinational logic elements and macrocells.
  static int get_logic_elements_used(CUT_ATOM_COUNTER const& counter);
  static int get_logic_elements_used(CDB_ATOM_NETLIST* netlist);
  // Transceiver receive and transmit PMAs of the later families, and the receiver and
  // transmitter channels (with their PCS) of the others.
  static int get_vv_rx_pma_used(CUT_ATOM_COUNTER const& counter);
  static int get_vv_rx_pma_used(CDB_ATOM_NETLIST* netlist);
  static int get_gxb_rxs_used(CUT_ATOM_COUNTER const& counter);
  static int get_gxb_rxs_used(CDB_ATOM_NETLIST* netlist);
  static int get_vv_tx_pma_used(CUT_ATOM_COUNTER const& counter);
  static int get_vv_tx_pma_used(CDB_ATOM_NETLIST* netlist);
  static int get_gxb_txs_used(CUT_ATOM_COUNTER const& counter);
  static int get_gxb_txs_used(CDB_ATOM_NETLIST* netlist);
  static int get_dlls_used(CDB_ATOM_NETLIST* netlist);
  // No family has serial FIFOs: each call is an internal error.
  static int get_serdes_tx_fifos_used(CDB_ATOM_NETLIST* netlist);
  static int get_serdes_rx_fifos_used(CDB_ATOM_NETLIST* netlist);

  // Registers: logic-cell and LUT registers and VLRG-marked ones that are not bypassed,
  // and the I/O registers of pins; virtual I/O atoms count nothing.
  static int get_registers_used(std::vector<CDB_ATOM_NODE*> const& atoms);
  static int get_registers_used(CDB_ATOM_NETLIST* netlist);
  static int get_vlrg_registers_used(CDB_ATOM_NETLIST* netlist);
  // Two for each DDIO input, output and output-enable atom.
  static int get_ddio_registers_used(CDB_ATOM_NETLIST* netlist);

  // Bits behind the port-A data outputs of RAM atoms; `heading` gets the row's heading.
  static int get_ram_bits_used(std::vector<CDB_ATOM_NODE*> const& atoms, std::string& heading);
  static int get_ram_bits_used(CDB_ATOM_NETLIST const* netlist, std::string* heading);
  // The address range behind one data output: a LUT-RAM's own range, else the slice's.
  static int get_ram_bits_used_in_atom(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm);
  // Bits behind the LUT-RAMs' read outputs that have loads and their data outputs; the
  // device and the flag play no part.
  static int get_lutram_bits_used(CDB_ATOM_NETLIST* netlist, DEV_DEVICE* device, bool, std::string* heading);
  // Placed RAM blocks by target block type 0, 1 and 2 (atoms sharing a location are one
  // block); always true.
  static bool get_memory_block_counts(CDB_ATOM_NETLIST* netlist, DEV_DEVICE* device, int* type0, int* type1,
                                      int* type2);

  // Pins, without those reserved for programming, JTAG, ADC and kind 3 and the
  // transceiver pads, when a current device tells its family's I/O rules.
  static int get_user_pins_used(CDB_ATOM_NETLIST* netlist);
  // Port atoms.
  static int get_user_pins_used_synth(CDB_ATOM_NETLIST* netlist);
  // No atom is a UFM block: always 0.
  static int get_ufm_blocks_used(CDB_ATOM_NETLIST* netlist);

  // An IOPLL whose protocol mode (prot_mode, 0 when it cannot be read) is not 3 or 6;
  // an IOPLL of IOPLL type 2 (iopll_type), the fabric's; an IOPLL not of the fabric.
  static bool atom_is_iopll(CDB_ATOM_NODE const* atom);
  static bool atom_is_fabric_iopll(CDB_ATOM_NODE const* atom);
  static bool atom_is_io_bank_iopll(CDB_ATOM_NODE const* atom);

  // DSP block tables of the object's netlist, each null when the netlist has no DSP
  // atom of its kind: the fixed-point detail table (rows as long as each atom's own
  // inputs and pipeline stages make them), the floating-point one, and the stage's
  // summary table named "<stage> DSP Block Usage Summary" (the flag is not read). The
  // caller files the table.
  RDB_TABLE_OBJECT* collect_dsp_block_detail();
  RDB_TABLE_OBJECT* collect_dsp_block_detail_new_fam();
  RDB_TABLE_OBJECT* collect_fp_dsp_block_detail();
  RDB_TABLE_OBJECT* collect_dsp_block_summary(std::string const& name, bool);
  RDB_TABLE_OBJECT* collect_dsp_block_summary_new_fam(std::string const& name, bool);
  // DSP counts. One register-packing record per fixed-point DSP atom, in walk order
  // (none for a null netlist); 1 for a fixed-point DSP atom, else 0; always 0; the DSP
  // blocks dense merging could give back: half the fixed-point DSP atoms that use less
  // than a whole block, rounded down.
  static std::vector<s_cut_rpt_dsp_atoms_reg_pack_stats> get_dsp_atoms_reg_pack_stats(CDB_ATOM_NETLIST* netlist);
  static int get_dsp_mac_elements_used_in_atom(CDB_ATOM_NODE* atom);
  static int get_dsp_mac_elements_used(CDB_ATOM_NETLIST* netlist);
  static int get_recoverable_dsp_count_by_dense_merging(CDB_ATOM_NETLIST* netlist);

  // The stage's summary in the stage folder, then the flow's summary ("Flow Summary")
  // in the flow folder, of the object's netlist, with one status and one ALE count
  // (computed once when asked for). The flow type is an internal error.
  void update_summaries(RDB_FOLDER_OBJECT& flow_folder, RDB_FOLDER_OBJECT& stage_folder,
                        CUT_SUMMARY_TYPE summary_type, CUT_PROCESSING_STATUS status, CUT_RPT_REPORT_MODE mode,
                        bool compute_ale_count);
  // One summary in the folder, with the facade's design; a null facade is an internal
  // error, the netlist and the ALE count may be null.
  static void update_summary(RDB_FOLDER_OBJECT& folder, CUT_SUMMARY_TYPE summary_type, CMP_FACADE* facade,
                             CDB_ATOM_NETLIST* netlist, CUT_PROCESSING_STATUS status, CUT_RPT_REPORT_MODE mode,
                             CUT_RPT_ALE_COUNT* ale_count);
  // The utilisation table by entity. Charges every atom of the netlist to mgr
  // (initialised, not yet finalised) and finalises it; placed: the placement's
  // locations give the final-placement ALMs.
  static void populate_hierarchy_resource_manager(CUT_HIERARCHY_RESOURCE_MANAGER& mgr, DEV_FAMILY_ENUM family,
                                                  bool placed, CDB_ATOM_NETLIST* netlist);
  // Sets the shown flags of the columns for the family; flags it does not name keep
  // their values.
  static void enable_entity_cells_for_family(DEV_FAMILY_ENUM family, bool placed, bool fractional, bool show_pins,
                                             bool allow_max_depth);
  // A row per hierarchy node, depth first; null for a null netlist. The caller owns the
  // table and files it.
  static RDB_TABLE_OBJECT* collect_entity_utilization_table_fractional(CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns,
                                                                      DEV_FAMILY_ENUM family, bool placed,
                                                                      CUT_RPT_REPORT_MODE mode);
  // The table of a finalised manager.
  static RDB_TABLE_OBJECT* print_entity_utilization_to_table(CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns,
                                                             CUT_HIERARCHY_RESOURCE_MANAGER* mgr,
                                                             CUT_RPT_REPORT_MODE mode);
  // Adds the rows of key's node and its subtree.
  static void collect_table_rows(HDB_NAMESPACE* ns, bool& two_number_cells, bool rams_placed,
                                 CUT_HIERARCHY_RESOURCE_MANAGER* mgr, HDB_INSTANCE_NAME const* key,
                                 RDB_TABLE_OBJECT* table, CUT_RPT_REPORT_MODE mode);

  // The partial-reconfiguration utilisation table: a column per region (its boundary
  // ports, its resources with and without the regions of its sub-blocks against what
  // its area offers, its preserved core logic). The design's atoms are charged to a
  // fresh manager (placed and atoms_are_nodes as the manager's charging takes them).
  // Null without a design netlist or when the report database makes no table; the
  // caller owns the table and files it.
  RDB_TABLE_OBJECT* collect_partial_reconfiguration_utilization_table_fractional(
      std::string const& table_name, std::vector<REGION_UTILIZATION_ARGS> const& regions, bool placed,
      bool atoms_are_nodes, CUT_RPT_REPORT_MODE mode);
  // The same table from a finalised manager.
  static RDB_TABLE_OBJECT* print_partial_reconfiguration_utilization_to_table(
      CUT_HIERARCHY_RESOURCE_MANAGER const* mgr, std::string const& table_name,
      std::vector<REGION_UTILIZATION_ARGS> const& regions, CUT_RPT_REPORT_MODE mode);
  // The classic utilisation table by entity of the object's netlist: a row per entity
  // in key order (each followed by its sub-entities), each cell the entity with its
  // sub-entities and, in parentheses, alone; null without a netlist. preserved leaves
  // out the RAM blocks of target type 1; write_to_ascii false keeps the table out of the
  // text report with a note; count_pins shows and counts boundary ports as pins. The
  // caller files the table. Without a current device a typical one of the facade's
  // device family is made for the call.
  RDB_TABLE_OBJECT* collect_entity_utilization_table(bool preserved, bool write_to_ascii, bool count_pins);
  // The table named "<folder name> <table name>" and filed in the folder; nothing
  // without a netlist. The partition and the first flag are not read.
  void create_synthesis_entity_utilization_table(RDB_FOLDER_OBJECT& folder, IDU_PARTITION* partition, bool,
                                                 bool write_to_ascii, bool count_pins);
  // The same with preserved on and pins counted; the text is not read.
  void create_preserved_synthesis_entity_utilization_table(RDB_FOLDER_OBJECT& partition_folder, std::string const&,
                                                           bool write_to_ascii);
  // The region utilisation table: a column per region of what its root instances use
  // against what its area offers, its placement area and, when every region has a
  // netlist, its boundary ports and connections. The design's atoms are charged to a
  // fresh manager (placed and atoms_are_nodes as the manager's charging takes them).
  // Null without a design netlist or when the report database makes no table; the
  // caller owns the table and files it.
  RDB_TABLE_OBJECT* collect_region_utilization_table_fractional(std::string const& table_name,
                                                                std::vector<REGION_UTILIZATION_ARGS> const& regions,
                                                                bool placed, bool atoms_are_nodes,
                                                                CUT_RPT_REPORT_MODE mode);
  // The same table from a finalised manager; the connections are counted over netlist.
  static RDB_TABLE_OBJECT* print_region_utilization_to_table(CUT_HIERARCHY_RESOURCE_MANAGER const* mgr,
                                                             std::string const& table_name,
                                                             std::vector<REGION_UTILIZATION_ARGS> const& regions,
                                                             CDB_ATOM_NETLIST* netlist, CUT_RPT_REPORT_MODE mode);
  // A blank row and "Region Placement" with each region's description.
  static void generate_region_placement_rows(RDB_TABLE_OBJECT* table,
                                             std::vector<REGION_UTILIZATION_ARGS> const& regions);
  // "(x1, y1) to (x2, y2)" per rectangle joined by "; ", or "-" without rectangles.
  static std::string generate_region_description(REGION_UTILIZATION_ARGS const& region);

 private:
  CMP_FACADE* m_facade;
  HDB_NAMESPACE* m_cap;  // the facade's design namespace; null before a design is loaded
  CDB_ATOM_NETLIST* m_atom_netlist;  // null without a design
  DEV_FAMILY_ENUM m_family;
};
