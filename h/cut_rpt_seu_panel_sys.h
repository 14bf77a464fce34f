#pragma once
// The soft-error (SEU) model of a fitted design: fixed tables of the storage bits each
// device block holds, the transistors of each circuit kind, the configuration bits and
// transistors of each routing element, and the FIT rates (failures in time per 2^20 bits)
// by technology and storage kind; and CUT_SEU_VALUES, which adds up bit and transistor
// counts and turns them into FIT per report category.
//
// Only the enumerators' numbers are interface: each table is indexed by them. No member
// checks its arguments; values must lie inside the ranges of their enumerations.
#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "kgl_forest_detail_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_DB_ENTRIES;
class CDB_RE_ROUTING;
class CMP_FACADE;
class DEV_DEVICE;
class DYGR_ROUTE_INFO;
class RDB_TABLE_OBJECT;

enum CUT_SEU_FAMILIES : std::int32_t {
  CUT_SEU_FAMILY_0,
  CUT_SEU_FAMILY_1,
  CUT_SEU_FAMILY_2,
  CUT_SEU_FAMILY_3,
  CUT_SEU_FAMILY_4,  // every device family without a row of its own
  CUT_SEU_FAMILY_5,
  CUT_SEU_FAMILY_6,  // has table entries, no device family maps to it
  CUT_SEU_FAMILY_7,
  CUT_SEU_FAMILY_COUNT
};

// The process technologies that index the FIT-rate tables.
enum CUT_SEU_TECH_OPTIONS : std::int32_t {
  CUT_SEU_TECH_0,
  CUT_SEU_TECH_1,
  CUT_SEU_TECH_2,
  CUT_SEU_TECH_3,
  CUT_SEU_TECH_4,
  CUT_SEU_TECH_5,
  CUT_SEU_TECH_COUNT
};

// Storage kinds.
enum CUT_SEU_BIT_TYPE : std::int32_t {
  CUT_SEU_BIT_CRAM,            // configuration RAM, logic and routing
  CUT_SEU_BIT_ERAM,            // embedded RAM
  CUT_SEU_BIT_LUTRAM,          // LUT-RAM of MLAB blocks
  CUT_SEU_BIT_USER_REGISTER,   // design registers
  CUT_SEU_BIT_HARD_REGISTER,   // standard flip-flops inside hard blocks
  CUT_SEU_BIT_IOCSR,           // I/O configuration shift register
  CUT_SEU_BIT_HARD_SRAM,       // SRAM inside hard blocks (hard IP, HPS)
  CUT_SEU_BIT_TYPE_COUNT
};

// Block kinds, the third index of the bit table.
enum CUT_SEU_BLOCK_TYPES : std::int32_t {
  CUT_SEU_BLOCK_MEDIUM_RAM,
  CUT_SEU_BLOCK_MEDIUM_RAM_ROUTING,
  CUT_SEU_BLOCK_GPIO_AUX,
  CUT_SEU_BLOCK_XCVR_AUX,
  CUT_SEU_BLOCK_PCIE,
  CUT_SEU_BLOCK_HPS,
  CUT_SEU_BLOCK_DSP,
  CUT_SEU_BLOCK_DSP_ROUTING,
  CUT_SEU_BLOCK_LAB_LUT,  // LUT masks of a LAB; LUT-RAM of an MLAB
  CUT_SEU_BLOCK_LAB_LOGIC,
  CUT_SEU_BLOCK_LAB_ROUTING,  // of a LAB or MLAB
  CUT_SEU_BLOCK_XCVR_CHANNEL,
  CUT_SEU_BLOCK_GPIO_BANK,  // per I/O bank; the caller divides it per pin
  CUT_SEU_BLOCK_MLAB_LOGIC,
  CUT_SEU_BLOCK_HMC,
  CUT_SEU_BLOCK_LARGE_RAM,
  CUT_SEU_BLOCK_LARGE_RAM_ROUTING,
  CUT_SEU_BLOCK_TYPE_COUNT
};

// Report categories, one report row each.
enum CUT_SEU_CATAGORIES : std::int32_t {
  CUT_SEU_CAT_LOGIC_CONFIG,
  CUT_SEU_CAT_ROUTING_CONFIG,
  CUT_SEU_CAT_IO_CONFIG,
  CUT_SEU_CAT_HARD_IP_MEMORY,
  CUT_SEU_CAT_ERAM,
  CUT_SEU_CAT_MLAB,
  CUT_SEU_CAT_HARD_IP_REGISTERS,
  CUT_SEU_CAT_BLOCK_REGISTERS,  // DSP and embedded-RAM registers
  CUT_SEU_CAT_DESIGN_REGISTERS,
  CUT_SEU_CAT_HPS_REGISTERS,
  CUT_SEU_CAT_HPS_SRAM,
  CUT_SEU_CATEGORY_COUNT
};

enum CUT_TRANSISTOR_TYPE : std::int32_t { CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_NMOS, CUT_TRANSISTOR_TYPE_COUNT };

// Transistor categories: 0 to 18 are counters, 19 to 29 per-unit values used as multipliers.
enum CUT_TRANSISTOR_CATEGORIES : std::int32_t {
  CUT_TRANSISTOR_LAB_LOGIC,
  CUT_TRANSISTOR_LAB_ROUTING,
  CUT_TRANSISTOR_MLAB_LOGIC,
  CUT_TRANSISTOR_MLAB_ROUTING,
  CUT_TRANSISTOR_ERAM_ARRAY,
  CUT_TRANSISTOR_ERAM_LOGIC,
  CUT_TRANSISTOR_ERAM_ROUTING,
  CUT_TRANSISTOR_DSP_LOGIC,
  CUT_TRANSISTOR_DSP_ROUTING,
  CUT_TRANSISTOR_ROUTING_TOTAL,  // filled by calculate_transistor_totals
  CUT_TRANSISTOR_LIM,
  CUT_TRANSISTOR_LEIM,
  CUT_TRANSISTOR_DIM,
  CUT_TRANSISTOR_XCVR_CHANNEL,
  CUT_TRANSISTOR_GPIO,
  CUT_TRANSISTOR_UNUSED,
  CUT_TRANSISTOR_HMC,
  CUT_TRANSISTOR_PCIE,
  CUT_TRANSISTOR_TOTAL,  // filled by calculate_transistor_totals
  CUT_TRANSISTOR_PER_64_LUT_MASK_BITS,
  CUT_TRANSISTOR_PER_ARITHMETIC_LUT,
  CUT_TRANSISTOR_PER_REGISTER,
  CUT_TRANSISTOR_PER_LUT,  // halved by the caller
  CUT_TRANSISTOR_ERAM_ECC,
  CUT_TRANSISTOR_LAB_LIM,
  CUT_TRANSISTOR_LAB_LEIM,
  CUT_TRANSISTOR_ERAM_LIM,
  CUT_TRANSISTOR_ERAM_LEIM,
  CUT_TRANSISTOR_DSP_LIM,
  CUT_TRANSISTOR_DSP_LEIM,
  CUT_TRANSISTOR_CATEGORY_NONE,
  CUT_TRANSISTOR_CATEGORY_COUNT = CUT_TRANSISTOR_CATEGORY_NONE
};

// What a routing-table entry counts per routing element.
enum CUT_COUNT_TYPE : std::int32_t { CUT_COUNT_CONFIG_BITS, CUT_COUNT_PMOS, CUT_COUNT_NMOS, CUT_COUNT_TYPE_COUNT };

// Routing element kinds of the routing table; CUT_SEU_ROUTING_NOT_COUNTED marks an
// element that carries no soft-error count.
enum CUT_SEU_ROUTING_INDEX : std::int32_t {
  CUT_SEU_ROUTING_LIM,
  CUT_SEU_ROUTING_LEIM,
  CUT_SEU_ROUTING_2,
  CUT_SEU_ROUTING_3,
  CUT_SEU_ROUTING_LOCAL,
  CUT_SEU_ROUTING_5,
  CUT_SEU_ROUTING_6,
  CUT_SEU_ROUTING_7,
  CUT_SEU_ROUTING_8,
  CUT_SEU_ROUTING_9,
  CUT_SEU_ROUTING_10,
  CUT_SEU_ROUTING_H2,
  CUT_SEU_ROUTING_H3,
  CUT_SEU_ROUTING_H4,
  CUT_SEU_ROUTING_H6,
  CUT_SEU_ROUTING_H10,
  CUT_SEU_ROUTING_H14,
  CUT_SEU_ROUTING_H12,
  CUT_SEU_ROUTING_H24,
  CUT_SEU_ROUTING_H32,
  CUT_SEU_ROUTING_V2,
  CUT_SEU_ROUTING_V3,
  CUT_SEU_ROUTING_V4,
  CUT_SEU_ROUTING_V12,
  CUT_SEU_ROUTING_V14,
  CUT_SEU_ROUTING_V16,
  CUT_SEU_ROUTING_V27,
  CUT_SEU_ROUTING_NOT_COUNTED,
  CUT_SEU_ROUTING_INDEX_COUNT = CUT_SEU_ROUTING_NOT_COUNTED
};

inline constexpr int k_cut_seu_families = CUT_SEU_FAMILY_COUNT;
inline constexpr int k_cut_seu_bit_types = CUT_SEU_BIT_TYPE_COUNT;
inline constexpr int k_cut_seu_block_types = CUT_SEU_BLOCK_TYPE_COUNT;
inline constexpr int k_cut_seu_transistor_categories = CUT_TRANSISTOR_CATEGORY_COUNT;
inline constexpr int k_cut_seu_routing_indexes = CUT_SEU_ROUTING_INDEX_COUNT;
inline constexpr int k_cut_seu_bit_table_size = k_cut_seu_families * k_cut_seu_bit_types * k_cut_seu_block_types;
inline constexpr int k_cut_seu_transistor_table_size = CUT_TRANSISTOR_TYPE_COUNT * k_cut_seu_transistor_categories;
inline constexpr int k_cut_seu_routing_table_size =
    CUT_COUNT_TYPE_COUNT * k_cut_seu_families * k_cut_seu_routing_indexes;
inline constexpr int k_cut_seu_fit_table_size = CUT_SEU_TECH_COUNT * k_cut_seu_bit_types;

class CUT_EXPORT CUT_BIT_VALUE_PER_BLOCK {
 public:
  // Bits of one storage kind in one block: element family × 119 + bit type × 17 + block type.
  static std::array<std::uint32_t, k_cut_seu_bit_table_size> const table_bit_values;
  // Transistors of a circuit kind, the same in every family: element type × 30 + category.
  static std::array<std::uint32_t, k_cut_seu_transistor_table_size> const transistor_counts;
  // Per routing element: element count type × 216 + family × 27 + routing index.
  static std::array<std::uint32_t, k_cut_seu_routing_table_size> const routing_table_bits;

  // The arguments give the block type before the bit type.
  static std::uint32_t get_bit_value(CUT_SEU_FAMILIES family, CUT_SEU_BLOCK_TYPES block, CUT_SEU_BIT_TYPE bit);
  static std::uint32_t get_transistor_value(CUT_TRANSISTOR_TYPE type, CUT_TRANSISTOR_CATEGORIES category);
  static CUT_SEU_ROUTING_INDEX convert_dev_to_routing(DEV_ELEMENT_ENUM element);
  // 0 for an element that is not counted.
  static std::uint32_t get_routing_bits(CUT_COUNT_TYPE count, CUT_SEU_FAMILIES family, DEV_ELEMENT_ENUM element);
  // CUT_TRANSISTOR_CATEGORY_NONE for an element that is not a LIM, LEIM or DIM.
  static CUT_TRANSISTOR_CATEGORIES convert_dev_to_transistor_category(DEV_ELEMENT_ENUM element);
};

class CUT_EXPORT CUT_FIT_RATE_TABLE {
 public:
  // FIT per 2^20 bits: element technology × 7 + bit type.
  static std::array<std::uint32_t, k_cut_seu_fit_table_size> const fit_rate_alpha_table;
  static std::array<std::uint32_t, k_cut_seu_fit_table_size> const fit_rate_neutron_table;

  static std::uint32_t get_fit_rate_alpha(CUT_SEU_TECH_OPTIONS tech, CUT_SEU_BIT_TYPE bit);
  static std::uint32_t get_fit_rate_neutron(CUT_SEU_TECH_OPTIONS tech, CUT_SEU_BIT_TYPE bit);
};

class CUT_EXPORT CUT_FAMILY_TO_TECHNOLOGY {
 public:
  // The technology of each SEU family.
  static std::array<std::uint32_t, CUT_SEU_FAMILY_COUNT> const table_of_technology_table;

  static CUT_SEU_TECH_OPTIONS get_technology(CUT_SEU_FAMILIES family);
};

// The soft-error counts of one design and device. It has no constructor: its owner
// creates it zero-filled, calls initialize_transistor_values, set_tech_type and
// set_neutron_flux, lets the counters add into it and computes each FIT view once
// (the FIT calculations add into their arrays). Counts are 32-bit and wrap unchecked.
class CUT_EXPORT CUT_SEU_VALUES {
 public:
  void set_tech_type(DEV_FAMILY_ENUM family);
  void set_neutron_flux(double flux);
  double get_neutron_flux() const;
  CUT_SEU_FAMILIES get_family() const;

  void increment_bit_count_raw(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n);
  void increment_bit_count_utilization(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n);
  void increment_bit_count_mitigation(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n);
  // Add n blocks' bits of the kind (the product formed in 32 bits).
  void increment_bit_count_raw(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n, CUT_SEU_BLOCK_TYPES block);
  void increment_bit_count_utilization(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n,
                                       CUT_SEU_BLOCK_TYPES block);
  void increment_bit_count_mitigation(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n,
                                      CUT_SEU_BLOCK_TYPES block);
  std::uint32_t get_bit_count_raw(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category) const;
  std::uint32_t get_bit_count_utilization(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category) const;
  std::uint32_t get_bit_count_mitigation(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category) const;

  // Add n, or with use_table not 0 n × the table's transistors of the category; a type
  // other than PMOS and NMOS adds nothing.
  void increment_transistor_count_raw(CUT_TRANSISTOR_TYPE type, CUT_TRANSISTOR_CATEGORIES category, int n,
                                      int use_table);
  void increment_transistor_count_utilization(CUT_TRANSISTOR_TYPE type, CUT_TRANSISTOR_CATEGORIES category, int n,
                                              int use_table);
  std::int64_t get_pmos_raw(CUT_TRANSISTOR_CATEGORIES category) const;
  std::int64_t get_nmos_raw(CUT_TRANSISTOR_CATEGORIES category) const;
  std::int64_t get_pmos_util(CUT_TRANSISTOR_CATEGORIES category) const;
  std::int64_t get_nmos_util(CUT_TRANSISTOR_CATEGORIES category) const;
  // Zeroes categories 0 to 28 of the four transistor arrays.
  void initialize_transistor_values();
  // Adds the routing total (category 9) and the total (category 18): the raw routing
  // total from the blocks' routing categories, the used one from LIM, LEIM and DIM.
  void calculate_transistor_totals();

  // Routing configuration bits go to the CRAM cell of the routing category.
  void increment_bit_count_routing_raw(CUT_COUNT_TYPE count, DEV_ELEMENT_ENUM element, int n);
  void increment_bit_count_routing_utilization(DEV_ELEMENT_ENUM element, int n);
  // Counts configuration bits whatever the count type.
  void increment_bit_count_routing_mitigation(CUT_COUNT_TYPE count, DEV_ELEMENT_ENUM element, int n);
  // Scales the raw routing configuration bits, truncating toward zero.
  void HACK_scale_bit_count_routing_raw(double factor);

  void calculate_fit_rates_raw();
  void calculate_fit_rates_utilization();
  void calculate_fit_rates_mitigation();
  double get_fit_rate_raw(CUT_SEU_CATAGORIES category) const;
  double get_fit_rate_utilization(CUT_SEU_CATAGORIES category) const;
  double get_fit_rate_mitigation(CUT_SEU_CATAGORIES category) const;

  // One debug line of the used and device transistors of the category.
  void print_transistor_stats(CUT_TRANSISTOR_CATEGORIES category, char const* name) const;

  using BIT_COUNTS = std::uint32_t[CUT_SEU_BIT_TYPE_COUNT][CUT_SEU_CATEGORY_COUNT];
  using TRANSISTOR_COUNTS = std::int64_t[CUT_TRANSISTOR_CATEGORY_COUNT];
  using FIT_RATES = double[CUT_SEU_CATEGORY_COUNT];

  BIT_COUNTS m_bit_count_utilization;
  BIT_COUNTS m_bit_count_mitigation;
  BIT_COUNTS m_bit_count_raw;
  TRANSISTOR_COUNTS m_pmos_raw;
  TRANSISTOR_COUNTS m_nmos_raw;
  TRANSISTOR_COUNTS m_pmos_util;
  TRANSISTOR_COUNTS m_nmos_util;
  FIT_RATES m_fit_rate_raw;
  FIT_RATES m_fit_rate_utilization;
  FIT_RATES m_fit_rate_mitigation;
  CUT_SEU_TECH_OPTIONS m_tech_type;
  CUT_SEU_FAMILIES m_family;
  double m_neutron_flux;
};

// The soft-error report of a fitted design. The counters add what the design uses,
// what of it stays exposed after error correction, and what the device has, into one
// CUT_SEU_VALUES; the panels turn the counts into report tables. The per-atom counters
// answer whether they took the atom. The DSP and LUT tallies are process-wide: each
// panel starts them from zero. One panel at a time; nothing is locked.
class CUT_EXPORT CUT_RPT_SEU_PANEL {
 public:
  // "Projected SEU FIT by Component Usage", or null when not enabled, when the design's
  // SEU setting is off, when the design has no database entries, or when no current
  // device of a tested family is there. The caller owns the table.
  static RDB_TABLE_OBJECT* create_panel(CMP_FACADE* facade, bool enable);
  // "SEU FIT Parameters", or null on the same conditions.
  static RDB_TABLE_OBJECT* create_panel_seu_input(CMP_FACADE* facade, bool enable);
  // The FIT table of the counts; computes the three FIT views of the values.
  static RDB_TABLE_OBJECT* create_seu_table(CUT_SEU_VALUES* values);
  // Whether the SEU panels exist for the family.
  static bool is_tested_family(DEV_FAMILY_ENUM family);

  static void hps_count(CDB_ATOM_NETLIST* netlist, CUT_SEU_VALUES* values);
  static void ff_count(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, CMP_FACADE* facade, CUT_SEU_VALUES* values);
  static void alms_lab_count(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, CMP_FACADE* facade,
                             CUT_SEU_VALUES* values);
  // alm_luts: the LUT inputs of the first LUT counted in each ALM (key -1: unplaced).
  static bool lut_count(CDB_ATOM_NODE* atom, CUT_SEU_VALUES* values, std::map<long long, int>* alm_luts);
  static bool dsp_count(CDB_ATOM_NODE* atom, CUT_SEU_VALUES* values, DEV_FAMILY_ENUM family);
  static bool lutram_count(CDB_ATOM_NODE* atom, CUT_SEU_VALUES* values, DEV_DEVICE const* device);
  // seen_blocks: the locations of the RAM blocks already counted, kept in order.
  static bool emb_count(CDB_ATOM_NODE* atom, CUT_SEU_VALUES* values, std::vector<unsigned int>* seen_blocks);
  // pads: the design's pin atom of each pad id.
  static void gpio_count(DEV_DEVICE const* device, CUT_SEU_VALUES* values, std::map<unsigned int, CDB_ATOM_NODE*>* pads,
                         DEV_FAMILY_ENUM family);
  static void routing_mux_count(DEV_DEVICE const* device, CDB_DB_ENTRIES* entries, CUT_SEU_VALUES* values);
  static void routing_network_traversal(KGL::FOREST<int, int> const* forest, DYGR_ROUTE_INFO const* route_info,
                                        CUT_SEU_VALUES* values);
  static void routing_netlist_traversal(CDB_RE_ROUTING const* netlist, DYGR_ROUTE_INFO const* route_info,
                                        CUT_SEU_VALUES* values);
  static void get_raw_count(DEV_DEVICE const* device, CUT_SEU_VALUES* values, CDB_ATOM_NETLIST* netlist,
                            DEV_FAMILY_ENUM family, CMP_FACADE* facade);
};
