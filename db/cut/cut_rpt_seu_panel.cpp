/*
 * Projects soft-error failure rates (FIT) for a placed and routed design and lays them out as
 * report tables. create_panel checks that the report is wanted, then count_design gathers bits and
 * transistors in one CUT_SEU_VALUES: used and exposed counts from atoms, pins and routing, raw
 * counts mainly from the device. create_seu_table turns the bits into rates and rows. The family
 * must be set before any counting, since the per-block tables are read by family. DSP and LUT
 * tallies are file-wide, so they are reset for each panel and two panels must not be built at
 * once.
 */
#include "cut_rpt_seu_panel_sys.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_re_routing.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_counter_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_io_property_symbols.h"
#include "cut_lcell_util_sys.h"
#include "cut_mac_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_rpt_ale_count_sys.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_logic_utilization_sys.h"
#include "cut_rpt_seu_panel_impl.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "dbcm/dbcm_bundle.h"
#include "dev/cut_dev_resource_util.h"
#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "rdb/rdb_table.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CUT_IO_PROPERTY_SYMBOLS const l_property_symbols;

// Layout of the flattened bit table: the block changes fastest, then the bit type, then the
// family. With 7 bit types and 20 blocks, family 1, bit 2, block 3 would sit at (1 * 7 + 2) * 20 +
// 3 = 183. The builder and the lookup both come through here, so they cannot disagree.
constexpr int bit_index(int family, int bit, int block) {
  return (family * k_cut_seu_bit_types + bit) * k_cut_seu_block_types + block;
}
// The kind of count is the outermost dimension, so configuration bits, PMOS and NMOS figures of
// the routing elements share one table.
constexpr int routing_index(int count, int family, int index) {
  return (count * k_cut_seu_families + family) * k_cut_seu_routing_indexes + index;
}

constexpr int transistor_index(int type, int category) { return type * k_cut_seu_transistor_categories + category; }

// Each included row names a block and a bit type and lists one value per family. A combination
// without a row keeps the 0 of the initial {}, so counting such blocks adds nothing. A row with
// too few values leaves the remaining families at 0, and one with too many does not compile.
constexpr std::array<std::uint32_t, k_cut_seu_bit_table_size> build_bit_values() {
  std::array<std::uint32_t, k_cut_seu_bit_table_size> table{};
#define CUT_SEU_BIT_VALUE_ROW(block, bit, ...)                                                \
  {                                                                                           \
    std::uint32_t const by_family[CUT_SEU_FAMILY_COUNT] = {__VA_ARGS__};                      \
    for (int family = 0; family < CUT_SEU_FAMILY_COUNT; ++family)                             \
      table[bit_index(family, CUT_SEU_BIT_##bit, CUT_SEU_BLOCK_##block)] = by_family[family]; \
  }
#include "cut_rpt_seu_bit_values.def"
  return table;
}

constexpr std::array<std::uint32_t, k_cut_seu_transistor_table_size> build_transistor_counts() {
  std::array<std::uint32_t, k_cut_seu_transistor_table_size> table{};
#define CUT_SEU_TRANSISTOR_ROW(category, pmos, nmos)                   \
  table[transistor_index(CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_##category)] = pmos; \
  table[transistor_index(CUT_TRANSISTOR_NMOS, CUT_TRANSISTOR_##category)] = nmos;
#include "cut_rpt_seu_transistors.def"
  return table;
}

// Configuration bits by family; the transistors are the same row for every family.
constexpr std::array<std::uint32_t, k_cut_seu_routing_table_size> build_routing_bits() {
  std::array<std::uint32_t, k_cut_seu_routing_table_size> table{};
#define CUT_SEU_ROUTING_ROW(index, f0, f1, f2, f3, f4, f5, f6, f7, pmos, nmos)                       \
  {                                                                                                  \
    std::uint32_t const bits[CUT_SEU_FAMILY_COUNT] = {f0, f1, f2, f3, f4, f5, f6, f7};               \
    for (int family = 0; family < CUT_SEU_FAMILY_COUNT; ++family) {                                  \
      table[routing_index(CUT_COUNT_CONFIG_BITS, family, CUT_SEU_ROUTING_##index)] = bits[family];   \
      table[routing_index(CUT_COUNT_PMOS, family, CUT_SEU_ROUTING_##index)] = pmos;                  \
      table[routing_index(CUT_COUNT_NMOS, family, CUT_SEU_ROUTING_##index)] = nmos;                  \
    }                                                                                                \
  }
#include "cut_rpt_seu_routing.def"
  return table;
}

// One of the two rate tables: alpha (the first seven rates of a row) or neutron.
constexpr std::array<std::uint32_t, k_cut_seu_fit_table_size> build_fit_rates(bool neutron) {
  std::array<std::uint32_t, k_cut_seu_fit_table_size> table{};
// A row holds the alpha rates and then the neutron rates. The bool serves as 0 or 1 to pick the
// half: with 7 bit types, bit 2 is read from place 2 for alpha and from place 9 for neutron.
#define CUT_SEU_FIT_RATE_ROW(tech, ...)                                                   \
  {                                                                                       \
    std::uint32_t const rates[2 * CUT_SEU_BIT_TYPE_COUNT] = {__VA_ARGS__};                \
    for (int bit = 0; bit < CUT_SEU_BIT_TYPE_COUNT; ++bit)                                \
      table[tech * k_cut_seu_bit_types + bit] = rates[neutron * CUT_SEU_BIT_TYPE_COUNT + bit]; \
  }
#include "cut_rpt_seu_fit_rates.def"
  return table;
}

constexpr std::array<std::uint32_t, CUT_SEU_FAMILY_COUNT> build_technologies() {
  std::array<std::uint32_t, CUT_SEU_FAMILY_COUNT> table{};
#define CUT_SEU_TECHNOLOGY_ROW(seu_family, tech) table[seu_family] = tech;
#include "cut_rpt_seu_families.def"
  return table;
}

// A device family without a row is treated as CUT_SEU_FAMILY_4 instead of failing, so the result
// can be used as a table index in any case.
CUT_SEU_FAMILIES seu_family_of(DEV_FAMILY_ENUM family) {
  switch (static_cast<int>(family)) {
#define CUT_SEU_DEVICE_FAMILY_ROW(device_family, seu_family) \
  case device_family:                                        \
    return static_cast<CUT_SEU_FAMILIES>(seu_family);
#include "cut_rpt_seu_families.def"
    default:
      return CUT_SEU_FAMILY_4;
  }
}

// The two answers about a routing element come from one row: where its bits are found in the
// routing table and under which category its transistors are booked. A kind without a row gets the
// two "none" values, which must be tested for before either is used as an index.
struct ROUTING_ELEMENT {
  CUT_SEU_ROUTING_INDEX index;
  CUT_TRANSISTOR_CATEGORIES category;
};

ROUTING_ELEMENT routing_element_of(DEV_ELEMENT_ENUM element) {
  switch (element) {
#define CUT_SEU_ROUTING_ELEMENT_ROW(element, index, category) \
  case DEV_ELEMENT_##element:                                 \
    return {CUT_SEU_ROUTING_##index, CUT_TRANSISTOR_##category};
#include "cut_rpt_seu_routing_elements.def"
    default:
      return {CUT_SEU_ROUTING_NOT_COUNTED, CUT_TRANSISTOR_CATEGORY_NONE};
  }
}

using BIT_COUNTS = CUT_SEU_VALUES::BIT_COUNTS;
using FIT_RATES = CUT_SEU_VALUES::FIT_RATES;

// Here n is a number of blocks, not of bits: 3 blocks of 20480 bits add 61440 to the cell of this
// bit type and category.
void add_block_bits(BIT_COUNTS& counts, CUT_SEU_FAMILIES family, CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category,
                    int n, CUT_SEU_BLOCK_TYPES block) {
  counts[bit][category] += static_cast<std::uint32_t>(n) * CUT_BIT_VALUE_PER_BLOCK::get_bit_value(family, block, bit);
}

// Whatever kind of count is asked for, the result lands in the one cell for routing configuration
// CRAM. An element kind that is not counted contributes 0.
void add_routing_bits(BIT_COUNTS& counts, CUT_COUNT_TYPE count, CUT_SEU_FAMILIES family, DEV_ELEMENT_ENUM element,
                      int n) {
  counts[CUT_SEU_BIT_CRAM][CUT_SEU_CAT_ROUTING_CONFIG] +=
      CUT_BIT_VALUE_PER_BLOCK::get_routing_bits(count, family, element) * static_cast<std::uint32_t>(n);
}

// FIT of each category added into fit: alpha and neutron rates of the technology per
// 2^20 bits, or per 2^10 bits with "cut_seu_use_larger_number" on.
void add_fit_rates(BIT_COUNTS const& counts, CUT_SEU_TECH_OPTIONS tech, double neutron_flux, FIT_RATES& fit) {
  for (int category = 0; category < CUT_SEU_CATEGORY_COUNT; ++category) {
    double alpha = 0.0, neutron = 0.0;
    for (int b = 0; b < CUT_SEU_BIT_TYPE_COUNT; ++b) {
      auto const bit = static_cast<CUT_SEU_BIT_TYPE>(b);
      // 2097152 bits are a share of 2. With an alpha rate of 30, a neutron rate of 40 and a flux
      // factor of 1.0 they give 60 + 80 = 140 FIT; with the switch on, 1024 times as much.
      double const per_unit = cfg_is_on("cut_seu_use_larger_number", false) ? 0.0009765625 : 9.5367431640625e-7;
      double const share = static_cast<std::int32_t>(counts[b][category]) * per_unit;
      alpha += CUT_FIT_RATE_TABLE::get_fit_rate_alpha(tech, bit) * share;
      // The flux factor scales the neutron part alone; alpha rates do not depend on it.
      neutron += CUT_FIT_RATE_TABLE::get_fit_rate_neutron(tech, bit) * (share * neutron_flux);
    }
    // Adds instead of assigning, so the array must start at zero and each set of rates may be
    // calculated only once; a second call would double it.
    fit[category] += alpha + neutron;
  }
}

bool is_block_routing(int category) {
  return category == CUT_TRANSISTOR_LAB_ROUTING || category == CUT_TRANSISTOR_MLAB_ROUTING ||
         category == CUT_TRANSISTOR_ERAM_ROUTING || category == CUT_TRANSISTOR_DSP_ROUTING;
}

bool is_routing_element(int category) {
  return category == CUT_TRANSISTOR_LIM || category == CUT_TRANSISTOR_LEIM || category == CUT_TRANSISTOR_DIM;
}
}  // namespace

// These tables are computed by constexpr functions and stay constant, so they are there before any
// start-up code of the program could read them.
std::array<std::uint32_t, k_cut_seu_bit_table_size> const CUT_BIT_VALUE_PER_BLOCK::table_bit_values =
    build_bit_values();
std::array<std::uint32_t, k_cut_seu_transistor_table_size> const CUT_BIT_VALUE_PER_BLOCK::transistor_counts =
    build_transistor_counts();
std::array<std::uint32_t, k_cut_seu_routing_table_size> const CUT_BIT_VALUE_PER_BLOCK::routing_table_bits =
    build_routing_bits();
std::array<std::uint32_t, k_cut_seu_fit_table_size> const CUT_FIT_RATE_TABLE::fit_rate_alpha_table =
    build_fit_rates(false);
std::array<std::uint32_t, k_cut_seu_fit_table_size> const CUT_FIT_RATE_TABLE::fit_rate_neutron_table =
    build_fit_rates(true);
std::array<std::uint32_t, CUT_SEU_FAMILY_COUNT> const CUT_FAMILY_TO_TECHNOLOGY::table_of_technology_table =
    build_technologies();

std::uint32_t CUT_BIT_VALUE_PER_BLOCK::get_bit_value(CUT_SEU_FAMILIES family, CUT_SEU_BLOCK_TYPES block,
                                                     CUT_SEU_BIT_TYPE bit) {
  return table_bit_values[bit_index(family, bit, block)];
}

std::uint32_t CUT_BIT_VALUE_PER_BLOCK::get_transistor_value(CUT_TRANSISTOR_TYPE type,
                                                            CUT_TRANSISTOR_CATEGORIES category) {
  return transistor_counts[transistor_index(type, category)];
}

CUT_SEU_ROUTING_INDEX CUT_BIT_VALUE_PER_BLOCK::convert_dev_to_routing(DEV_ELEMENT_ENUM element) {
  return routing_element_of(element).index;
}

std::uint32_t CUT_BIT_VALUE_PER_BLOCK::get_routing_bits(CUT_COUNT_TYPE count, CUT_SEU_FAMILIES family,
                                                        DEV_ELEMENT_ENUM element) {
  CUT_SEU_ROUTING_INDEX const index = convert_dev_to_routing(element);
  // Kinds without a routing row answer 0 before the table is indexed, so callers may pass whatever
  // element kind they meet.
  if (index == CUT_SEU_ROUTING_NOT_COUNTED) return 0;
  return routing_table_bits[routing_index(count, family, index)];
}

CUT_TRANSISTOR_CATEGORIES CUT_BIT_VALUE_PER_BLOCK::convert_dev_to_transistor_category(DEV_ELEMENT_ENUM element) {
  return routing_element_of(element).category;
}

std::uint32_t CUT_FIT_RATE_TABLE::get_fit_rate_alpha(CUT_SEU_TECH_OPTIONS tech, CUT_SEU_BIT_TYPE bit) {
  return fit_rate_alpha_table[tech * k_cut_seu_bit_types + bit];
}

std::uint32_t CUT_FIT_RATE_TABLE::get_fit_rate_neutron(CUT_SEU_TECH_OPTIONS tech, CUT_SEU_BIT_TYPE bit) {
  return fit_rate_neutron_table[tech * k_cut_seu_bit_types + bit];
}

CUT_SEU_TECH_OPTIONS CUT_FAMILY_TO_TECHNOLOGY::get_technology(CUT_SEU_FAMILIES family) {
  return static_cast<CUT_SEU_TECH_OPTIONS>(table_of_technology_table[family]);
}

// Sets the family and its technology together so that they match. It has to run before any
// increment that takes a block type or a routing element, since those read the tables by m_family,
// and before the rates, which are chosen by m_tech_type.
void CUT_SEU_VALUES::set_tech_type(DEV_FAMILY_ENUM family) {
  m_family = seu_family_of(family);
  m_tech_type = CUT_FAMILY_TO_TECHNOLOGY::get_technology(m_family);
}

void CUT_SEU_VALUES::set_neutron_flux(double flux) { m_neutron_flux = flux; }
double CUT_SEU_VALUES::get_neutron_flux() const { return m_neutron_flux; }
CUT_SEU_FAMILIES CUT_SEU_VALUES::get_family() const { return m_family; }

// The increments come in two forms. Without a block type, n is a number of bits and is added as it
// stands; with one, n is a number of blocks and is multiplied by the table's bits for the current
// family. Passing 2 thus adds 2 bits in one form and two blocks' worth in the other.
void CUT_SEU_VALUES::increment_bit_count_raw(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n) {
  m_bit_count_raw[bit][category] += static_cast<std::uint32_t>(n);
}
void CUT_SEU_VALUES::increment_bit_count_utilization(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n) {
  m_bit_count_utilization[bit][category] += static_cast<std::uint32_t>(n);
}
void CUT_SEU_VALUES::increment_bit_count_mitigation(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n) {
  m_bit_count_mitigation[bit][category] += static_cast<std::uint32_t>(n);
}

void CUT_SEU_VALUES::increment_bit_count_raw(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n,
                                             CUT_SEU_BLOCK_TYPES block) {
  add_block_bits(m_bit_count_raw, m_family, bit, category, n, block);
}
void CUT_SEU_VALUES::increment_bit_count_utilization(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n,
                                                     CUT_SEU_BLOCK_TYPES block) {
  add_block_bits(m_bit_count_utilization, m_family, bit, category, n, block);
}
void CUT_SEU_VALUES::increment_bit_count_mitigation(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n,
                                                    CUT_SEU_BLOCK_TYPES block) {
  add_block_bits(m_bit_count_mitigation, m_family, bit, category, n, block);
}

std::uint32_t CUT_SEU_VALUES::get_bit_count_raw(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category) const {
  return m_bit_count_raw[bit][category];
}
std::uint32_t CUT_SEU_VALUES::get_bit_count_utilization(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category) const {
  return m_bit_count_utilization[bit][category];
}
std::uint32_t CUT_SEU_VALUES::get_bit_count_mitigation(CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category) const {
  return m_bit_count_mitigation[bit][category];
}

namespace {
void add_transistors(CUT_SEU_VALUES::TRANSISTOR_COUNTS& pmos, CUT_SEU_VALUES::TRANSISTOR_COUNTS& nmos,
                     CUT_TRANSISTOR_TYPE type, CUT_TRANSISTOR_CATEGORIES category, int n, int use_table) {
  // With use_table set, n counts circuits and is multiplied by the table's transistors for one of
  // them; with 0, n is already a number of transistors. The product is formed in 64 bits, because
  // a device's transistors can exceed what an int holds.
  std::int64_t const added =
      use_table ? std::int64_t{n} * CUT_BIT_VALUE_PER_BLOCK::get_transistor_value(type, category) : n;
  if (type == CUT_TRANSISTOR_PMOS) pmos[category] += added;
  if (type == CUT_TRANSISTOR_NMOS) nmos[category] += added;
}
}  // namespace

void CUT_SEU_VALUES::increment_transistor_count_raw(CUT_TRANSISTOR_TYPE type, CUT_TRANSISTOR_CATEGORIES category,
                                                    int n, int use_table) {
  // Other types are turned away here because add_transistors would use them as a table index
  // before it compares them.
  if (type != CUT_TRANSISTOR_PMOS && type != CUT_TRANSISTOR_NMOS) return;
  add_transistors(m_pmos_raw, m_nmos_raw, type, category, n, use_table);
}
void CUT_SEU_VALUES::increment_transistor_count_utilization(CUT_TRANSISTOR_TYPE type,
                                                            CUT_TRANSISTOR_CATEGORIES category, int n,
                                                            int use_table) {
  if (type != CUT_TRANSISTOR_PMOS && type != CUT_TRANSISTOR_NMOS) return;
  add_transistors(m_pmos_util, m_nmos_util, type, category, n, use_table);
}

std::int64_t CUT_SEU_VALUES::get_pmos_raw(CUT_TRANSISTOR_CATEGORIES category) const { return m_pmos_raw[category]; }
std::int64_t CUT_SEU_VALUES::get_nmos_raw(CUT_TRANSISTOR_CATEGORIES category) const { return m_nmos_raw[category]; }
std::int64_t CUT_SEU_VALUES::get_pmos_util(CUT_TRANSISTOR_CATEGORIES category) const {
  return m_pmos_util[category];
}
std::int64_t CUT_SEU_VALUES::get_nmos_util(CUT_TRANSISTOR_CATEGORIES category) const {
  return m_nmos_util[category];
}

void CUT_SEU_VALUES::initialize_transistor_values() {
  // The bound is the last category cleared, not one past it. A category placed after
  // CUT_TRANSISTOR_DSP_LIM in the enum would not be reset by this loop.
  for (int category = 0; category <= CUT_TRANSISTOR_DSP_LIM; ++category)
    m_pmos_raw[category] = m_nmos_raw[category] = m_pmos_util[category] = m_nmos_util[category] = 0;
}

// Raw and used routing come from different categories. Raw routing is the sum of the four
// per-block routing categories, which stay out of the grand total; used routing is the sum of LIM,
// LEIM and DIM, which do enter the grand total, as do their raw counts. The sums are added in
// place, so this may run only once per object and after all counting.
void CUT_SEU_VALUES::calculate_transistor_totals() {
  for (int i = 0; i < CUT_TRANSISTOR_TOTAL; ++i) {
    // The routing total lies inside the range of the loop and is itself a sum; adding it to the
    // grand total would count LIM, LEIM and DIM twice on the used side.
    if (i == CUT_TRANSISTOR_ROUTING_TOTAL) continue;
    if (is_block_routing(i)) {
      m_pmos_raw[CUT_TRANSISTOR_ROUTING_TOTAL] += m_pmos_raw[i];
      m_nmos_raw[CUT_TRANSISTOR_ROUTING_TOTAL] += m_nmos_raw[i];
      continue;
    }
    for (TRANSISTOR_COUNTS* counts : {&m_pmos_raw, &m_nmos_raw, &m_pmos_util, &m_nmos_util})
      (*counts)[CUT_TRANSISTOR_TOTAL] += (*counts)[i];
    if (is_routing_element(i)) {
      m_pmos_util[CUT_TRANSISTOR_ROUTING_TOTAL] += m_pmos_util[i];
      m_nmos_util[CUT_TRANSISTOR_ROUTING_TOTAL] += m_nmos_util[i];
    }
  }
}

void CUT_SEU_VALUES::increment_bit_count_routing_raw(CUT_COUNT_TYPE count, DEV_ELEMENT_ENUM element, int n) {
  add_routing_bits(m_bit_count_raw, count, m_family, element, n);
}
void CUT_SEU_VALUES::increment_bit_count_routing_utilization(DEV_ELEMENT_ENUM element, int n) {
  add_routing_bits(m_bit_count_utilization, CUT_COUNT_CONFIG_BITS, m_family, element, n);
}
void CUT_SEU_VALUES::increment_bit_count_routing_mitigation(CUT_COUNT_TYPE, DEV_ELEMENT_ENUM element, int n) {
  add_routing_bits(m_bit_count_mitigation, CUT_COUNT_CONFIG_BITS, m_family, element, n);
}

// Scales just the raw routing CRAM cell and cuts the fraction off: 1001 at 0.5 becomes 500. Bits
// already in the cell are scaled whatever their source, while bits added afterwards are not, so
// the moment of the call matters.
void CUT_SEU_VALUES::HACK_scale_bit_count_routing_raw(double factor) {
  std::uint32_t& cell = m_bit_count_raw[CUT_SEU_BIT_CRAM][CUT_SEU_CAT_ROUTING_CONFIG];
  cell = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int32_t>(cell) * factor));
}

void CUT_SEU_VALUES::calculate_fit_rates_raw() {
  add_fit_rates(m_bit_count_raw, m_tech_type, m_neutron_flux, m_fit_rate_raw);
}
void CUT_SEU_VALUES::calculate_fit_rates_utilization() {
  add_fit_rates(m_bit_count_utilization, m_tech_type, m_neutron_flux, m_fit_rate_utilization);
}
void CUT_SEU_VALUES::calculate_fit_rates_mitigation() {
  add_fit_rates(m_bit_count_mitigation, m_tech_type, m_neutron_flux, m_fit_rate_mitigation);
}

double CUT_SEU_VALUES::get_fit_rate_raw(CUT_SEU_CATAGORIES category) const { return m_fit_rate_raw[category]; }
double CUT_SEU_VALUES::get_fit_rate_utilization(CUT_SEU_CATAGORIES category) const {
  return m_fit_rate_utilization[category];
}
double CUT_SEU_VALUES::get_fit_rate_mitigation(CUT_SEU_CATAGORIES category) const {
  return m_fit_rate_mitigation[category];
}

void CUT_SEU_VALUES::print_transistor_stats(CUT_TRANSISTOR_CATEGORIES category, char const* name) const {
  if (!msg_vdebug_is_enabled(2)) return;
  long long const nmos_used = m_nmos_util[category], pmos_used = m_pmos_util[category];
  long long const nmos_raw = m_nmos_raw[category], pmos_raw = m_pmos_raw[category];
  long long const used = nmos_used + pmos_used, raw = nmos_raw + pmos_raw;
  // Without raw transistors the percentage is shown as 0 instead of dividing by zero, even if some
  // were counted as used.
  float const percentage = raw == 0 ? 0.0f : static_cast<float>(used) / static_cast<float>(raw) * 100.0f;
  msg_vdebug_impl(2, "%s",
                  BREVANT::fmt_sprintf("RELSTATS %s: nmos %lld/%lld pmos %lld/%lld total %lld/%lld, percentage "
                                       "used: %f%%",
                                       name, nmos_used, nmos_raw, pmos_used, pmos_raw, used, raw,
                                       static_cast<double>(percentage))
                      .c_str());
}

namespace {
// Rounded half away from zero to a signed 32-bit integer: a value beyond that range the
// nearest one, NaN 0.
std::int32_t rounded_fit(double value) {
  // NaN has to be caught first, since it would fail both range tests below, and converting it or
  // an out-of-range double to an integer is undefined. 2.5 becomes 3, -2.5 becomes -3 and 1e12
  // becomes 2147483647.
  if (std::isnan(value)) return 0;
  double const rounded = std::round(value);
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    return std::numeric_limits<std::int32_t>::max();
  if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(rounded);
}
}  // namespace

std::string value_converter(double value) {
  // A small but real rate must not look like none: 0.4 is shown as "<1", an exact 0 as "0" and 1.5
  // as "2". With the switch on, 0.4 is simply rounded to "0".
  if (!cfg_is_on("cut_seu_use_real_numbers", false) && value < 1.0 && value != 0) return "<1";
  return std::to_string(rounded_fit(value));
}

// Soft-error resource counting.

namespace {
using PANEL = CUT_RPT_SEU_PANEL;

// The DSP elements and LUTs of the panel being built, started from zero by each panel.
std::int32_t count_dsp = 0;
std::int32_t lut_counts[8] = {};  // by LUT inputs; 8 inputs counted with 7
std::int32_t total_route_through_lut = 0;
std::int32_t lut_count_routethrough = 0;

// Has to run before the atoms of a new panel are counted. add_dsp_block_counts derives bits from
// count_dsp, so a leftover from an earlier panel would appear as DSP blocks of this design; the
// LUT tallies feed debug lines only.
void reset_tallies() {
  count_dsp = 0;
  std::fill(std::begin(lut_counts), std::end(lut_counts), 0);
  total_route_through_lut = 0;
  lut_count_routethrough = 0;
}

struct REPORT_FAMILY {
  bool tested;     // the SEU panels exist for it
  bool alm_based;  // its logic is counted in ALMs
};

REPORT_FAMILY report_family(DEV_FAMILY_ENUM family) {
  switch (static_cast<int>(family)) {
#define CUT_SEU_REPORT_FAMILY_ROW(number, tested, alm_based) \
  case number:                                               \
    return {tested, alm_based};
#include "cut_rpt_seu_report_families.def"
    // A family without a row is neither tested nor ALM-based, so create_panel gives no table for
    // it.
    default:
      return {false, false};
  }
}

bool is_alm_based_report_family(DEV_FAMILY_ENUM family) { return report_family(family).alm_based; }

// The families whose hard blocks are split per channel or pin as the ALM families' are.
bool divides_per_channel(DEV_FAMILY_ENUM family) {
  return is_alm_based_report_family(family) || family == DEV_FAMILY_FERMOLD_IIL || family == DEV_FAMILY_PELLOR;
}

// An item the pad does not define counts as false. The validity test has to come first, because
// the data is only read for items that are valid.
bool pad_is_something(DEV_PAD const* pad, int datum) {
  return pad->is_valid_bool_enum(datum) && pad->get_bool_data(datum);
}

std::uint32_t bit_value(CUT_SEU_VALUES const& v, CUT_SEU_BLOCK_TYPES block, CUT_SEU_BIT_TYPE bit) {
  return CUT_BIT_VALUE_PER_BLOCK::get_bit_value(v.get_family(), block, bit);
}

std::int64_t transistors(CUT_TRANSISTOR_TYPE type, CUT_TRANSISTOR_CATEGORIES category) {
  return CUT_BIT_VALUE_PER_BLOCK::get_transistor_value(type, category);
}

constexpr CUT_TRANSISTOR_TYPE k_transistor_types[] = {CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_NMOS};

// Adds, for each transistor type, amount(type) to the used transistors of the category.
template <class AMOUNT>
void add_used_transistors(CUT_SEU_VALUES& v, CUT_TRANSISTOR_CATEGORIES category, AMOUNT amount) {
  // The amount is a finished number of transistors, so the last argument of 0 keeps the table from
  // multiplying it again.
  for (CUT_TRANSISTOR_TYPE type : k_transistor_types)
    v.increment_transistor_count_utilization(type, category, static_cast<int>(amount(type)), 0);
}

template <class AMOUNT>
void add_raw_transistors(CUT_SEU_VALUES& v, CUT_TRANSISTOR_CATEGORIES category, AMOUNT amount) {
  for (CUT_TRANSISTOR_TYPE type : k_transistor_types)
    v.increment_transistor_count_raw(type, category, static_cast<int>(amount(type)), 0);
}

// n times the table's transistors of each category, for each type.
void add_raw_block_transistors(CUT_SEU_VALUES& v, std::initializer_list<CUT_TRANSISTOR_CATEGORIES> categories, int n) {
  // The opposite of the helpers above: n is a number of blocks and the final 1 lets the table
  // supply the transistors of each.
  for (CUT_TRANSISTOR_CATEGORIES category : categories)
    for (CUT_TRANSISTOR_TYPE type : k_transistor_types) v.increment_transistor_count_raw(type, category, n, 1);
}

// Transistors of a circuit whose count is `per` units: value × n / per, none when per is 0.
std::int64_t share_of(std::int64_t value, std::int64_t n, std::int64_t per) { return per == 0 ? 0 : value * n / per; }

// For resources without error correction each used bit is also an exposed one. Block RAM contents
// do not go through here, because count_emb has to tell the two apart.
void add_used_and_exposed(CUT_SEU_VALUES& v, CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n) {
  v.increment_bit_count_utilization(bit, category, n);
  v.increment_bit_count_mitigation(bit, category, n);
}

void add_used_and_exposed_blocks(CUT_SEU_VALUES& v, CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category, int n,
                                 CUT_SEU_BLOCK_TYPES block) {
  v.increment_bit_count_utilization(bit, category, n, block);
  v.increment_bit_count_mitigation(bit, category, n, block);
}

// The bits of a memory of 2^address_width words of data_width bits, in 32 bits.
int memory_bits(unsigned data_width, unsigned address_width) {
  // Shifting a 32-bit value by 32 or more is undefined, so such an address width counts as no
  // words at all. 10 address bits and 20 data bits give 1024 * 20 = 20480 bits.
  std::uint32_t const words = address_width < 32 ? std::uint32_t{1} << address_width : 0;
  return static_cast<int>(data_width * words);
}

// The placed atoms' ALE count, which the register, logic and device counts share.
struct PLACEMENT_COUNT {
  PLACEMENT_COUNT(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, CMP_FACADE* facade) : locations(netlist) {
    // The order is fixed: the locations are read from the placed netlist first, and the ALE counts
    // are then derived from them. Without a facade the count runs with a null namespace.
    locations.get_locations_from_placed_netlist();
    ale.update_ale_counts_from_placement(netlist, &locations, family,
                                         facade ? facade->get_design_namespace() : nullptr);
  }
  CUT_RPT_ATOM_LOCATIONS locations;
  CUT_RPT_ALE_COUNT ale;
};

void add_register_counts(CUT_RPT_ALE_COUNT const& ale, CUT_SEU_VALUES& v) {
  // Primary and secondary registers are summed, since both hold user state. Each counts as one
  // bit, used and exposed alike, and brings the table's transistors of one register into the LAB
  // logic.
  int const ffs = ale.m_primary_register_count + ale.m_secondary_register_count;
  add_used_and_exposed(v, CUT_SEU_BIT_USER_REGISTER, CUT_SEU_CAT_DESIGN_REGISTERS, ffs);
  add_used_transistors(v, CUT_TRANSISTOR_LAB_LOGIC,
                       [ffs](CUT_TRANSISTOR_TYPE t) { return transistors(t, CUT_TRANSISTOR_PER_REGISTER) * ffs; });
  msg_vdebug_impl(2, "number of primary flip flops %d", ale.m_primary_register_count);
  msg_vdebug_impl(2, "number of secondary flip flops %d", ale.m_secondary_register_count);
}

// The ALMs the placed logic uses, as the stage summary counts them.
int used_alms(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, CUT_RPT_ALE_COUNT& ale) {
  CUT_RPT_ATOM_STATS stats(netlist, family);
  CUT_ALE_UTILIZATION_STATISTICS whitespace;
  cut_rpt_whitespace_tracker.get_logic_utilization_stats(whitespace, netlist, &stats, &ale, false, false);
  CUT_RPT_LOGIC_UTILIZATION logic;
  // Only the used figure is taken from the result. It already contains the ALMs of the MLABs, each
  // counted as a full LAB, because collect_counts adds them in.
  logic.collect_counts(ale, whitespace);
  return logic.m_alms_used;
}

void add_logic_configuration_counts(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, CUT_RPT_ALE_COUNT& ale,
                                    CUT_SEU_VALUES& v) {
  int labs = ale.m_logic_lab_count;
  int const mlabs = ale.m_mlab_lab_count;
  // Logic LABs and MLABs together may come out above what the device has; the surplus is taken off
  // the logic LABs. 900 logic LABs and 150 MLABs on a device of 1000 give 850 logic LABs. A
  // surplus as large as the logic LABs themselves is left alone, so this step cannot bring them to
  // 0 or below.
  int const over = labs + mlabs - CUT_RPT_UTILITY::get_dev_elements_available(DEV_ELEMENT_LAB);
  if (over > 0 && over < labs) labs -= over;
  int const les = ale.m_ale_count;
  // The value for families that neither branch below handles: 100 ALEs in 10 LABs give 900 + 350 =
  // 1250 bits. The branches replace it whole and do not add to it.
  int cram = les * 9 + labs * 35;
  if (is_alm_based_report_family(family)) {
    int const alms = used_alms(netlist, family, ale);
    cram = mlabs * 35 + alms * 46 + labs * 35;
    msg_vdebug_impl(2, "used ALMs %d", alms);
  } else if (family == DEV_FAMILY_FERMOLD_IIL || family == DEV_FAMILY_PELLOR) {
    // Multiplied before it is divided, so the tenths survive integer arithmetic: 3 ALEs give 1224
    // / 10 = 122, where 3 * 40 would give only 120.
    cram = les * 408 / 10 + labs * 35 + mlabs * 35;
    msg_vdebug_impl(2, "used ALMs %d", les);
  }
  add_used_and_exposed(v, CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, cram);
  msg_vdebug_impl(2, "used Labs %d", labs);
  msg_vdebug_impl(2, "used mLabs %d", mlabs);
}

// What the per-atom counters read once per panel rather than per atom.
struct ATOM_COUNTING {
  ATOM_COUNTING()
      : inverters_are_wires(cfg_is_on("cut_invertors_are_routing_wires", false)),
        show_seu_debug(cfg_is_on("cut_show_seu_debug_messages", false)),
        alm_places(true) {}
  bool inverters_are_wires;
  bool show_seu_debug;
  CUT_RPT_ALE_UTIL alm_places;
};

// A LUT used as a wire is charged 8 mask bits whatever its inputs, and to match an eighth of the
// transistors of a 64-bit mask. It goes into the route-through tallies instead of lut_counts, and
// a second time into lut_count_routethrough when the design or the user put it there.
void count_wire_lut(CDB_ATOM_NODE const* atom, CUT_SEU_VALUES& v) {
  ++total_route_through_lut;
  add_used_and_exposed(v, CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, 8);
  add_used_transistors(v, CUT_TRANSISTOR_LAB_LOGIC,
                       [](CUT_TRANSISTOR_TYPE t) { return transistors(t, CUT_TRANSISTOR_PER_64_LUT_MASK_BITS) / 8; });
  if (atom->is_user_lcell() || atom->is_user_inserted()) ++lut_count_routethrough;
}

// The mask bits of a LUT of n inputs: 2^n, none without inputs, an ALM's 64 from 7 inputs.
int lut_mask_bits(int inputs) { return inputs == 0 ? 0 : inputs >= 7 ? 64 : 1 << inputs; }

// 2^n, at most the ALM's 64.
int alm_mask_share(int inputs) { return inputs >= 6 ? 64 : 1 << inputs; }

// The bits a LUT adds to an ALM whose first LUT had `first_inputs` inputs.
int bits_beside_first_lut(int bits, int inputs, int first_inputs) {
  // An ALM has 64 mask bits, and the first LUT met keeps its full share. After a first LUT of 5
  // inputs (32 bits), one of 6 inputs would make 96 and is cut to 32; after a first LUT of 6
  // inputs nothing is left. A LUT of 5 inputs beside one of 4 makes 48 and keeps its 32.
  int const first = alm_mask_share(first_inputs);
  if (first + alm_mask_share(inputs) <= 64) return bits;
  msg_vdebug_impl(2, "lut mask per alm can't be greater than 64, %d, %d, ", bits, first);
  bits = 64 - first;
  msg_vdebug_impl(2, "lut mask per alm can't be greater than 64, bits used %d ", bits);
  return bits;
}

// True means that the atom is taken and must not be offered to another counter; false means it is
// no LUT and nothing was changed.
bool count_lut(CDB_ATOM_NODE* atom, CUT_SEU_VALUES& v, std::map<long long, int>& alm_luts, ATOM_COUNTING const& c) {
  if (!atom->is_lcell_comb()) return false;
  int const inputs = static_cast<int>(std::min(CUT_LCELL_UTIL::get_num_lut_inputs(atom), 7u));
  // Wire LUTs leave before the ALM map is touched, so they neither count as an ALM's first LUT nor
  // use up its 64 bits.
  if (CUT_RPT_UTILITY::atom_is_a_wire_lut(atom, c.inverters_are_wires)) {
    count_wire_lut(atom, v);
    return true;
  }
  long long alm = -1;
  int sub_location = -1;
  c.alm_places.get_atom_alm_id_and_alm_sublocation(atom, alm, sub_location);
  // The index is safe to use because the input number was held at 7 above, while the array has 8
  // places.
  ++lut_counts[inputs];
  int bits = lut_mask_bits(inputs);
  // try_emplace keeps the entry of the first LUT in the ALM, so the order in which the atoms
  // arrive decides which LUT is charged in full and which is cut. The map has to live as long as
  // the whole walk over the design.
  if (auto const [at, added] = alm_luts.try_emplace(alm, inputs); !added)
    bits = bits_beside_first_lut(bits, inputs, at->second);
  if (CUT_LCELL_UTIL::atom_is_arithmetic_mode_lcell(atom)) {
    add_used_transistors(v, CUT_TRANSISTOR_LAB_LOGIC,
                         [](CUT_TRANSISTOR_TYPE t) { return transistors(t, CUT_TRANSISTOR_PER_ARITHMETIC_LUT); });
    if (msg_vdebug_is_enabled(4)) msg_vdebug_impl(4, "ALM used for arithmetic");
  }
  add_used_and_exposed(v, CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, bits);
  // Uses the bits left after the cut: 32 bits add half of a full mask's transistors, and a LUT cut
  // to 0 adds none here, though it still adds its share for the LUT itself below.
  add_used_transistors(v, CUT_TRANSISTOR_LAB_LOGIC, [bits](CUT_TRANSISTOR_TYPE t) {
    return transistors(t, CUT_TRANSISTOR_PER_64_LUT_MASK_BITS) * bits / 64;
  });
  add_used_transistors(v, CUT_TRANSISTOR_LAB_LOGIC,
                       [](CUT_TRANSISTOR_TYPE t) { return transistors(t, CUT_TRANSISTOR_PER_LUT) / 2; });
  return true;
}

// On a family that is not ALM-based a DSP atom counts its DSP elements: the width tests
// that would widen a medium-width block's count have no working form there.
bool count_dsp_atom(CDB_ATOM_NODE* atom, DEV_FAMILY_ENUM family) {
  if (!atom->is_mac() && !atom->is_fp_mac()) return false;
  int elements = 1;
  if (!is_alm_based_report_family(family)) {
    elements = CUT_RPT_UTILITY::get_dsp_mac_elements_used_in_atom(atom);
    msg_vdebug_impl(2, "number of dsp %d", elements);
  }
  // An atom leaves only this tally behind. Its bits and transistors are added for all DSP atoms
  // together in add_dsp_block_counts, which divides by the elements per block.
  count_dsp += elements;
  return true;
}

bool count_lutram(CDB_ATOM_NODE* atom, CUT_SEU_VALUES& v, bool show_seu_debug) {
  if (!atom->is_lutram()) return false;
  unsigned const address_width = CUT_RAM_UTIL::get_address_width(atom, CDB_RAM_PORT_A);
  unsigned const data_width = CUT_RAM_UTIL::get_data_width(atom, CDB_RAM_PORT_A);
  int const bits = memory_bits(data_width, address_width);
  // The transistors follow the bits in proportion: were a block 640 bits, a memory of 320 would
  // add half of the block's transistors. A family whose table has no LUT-RAM bits gives 0 here,
  // and share_of then adds nothing instead of dividing by zero.
  std::int64_t const per_block = bit_value(v, CUT_SEU_BLOCK_LAB_LUT, CUT_SEU_BIT_LUTRAM);
  add_used_transistors(v, CUT_TRANSISTOR_MLAB_LOGIC, [&](CUT_TRANSISTOR_TYPE t) {
    return share_of(transistors(t, CUT_TRANSISTOR_MLAB_LOGIC), bits, per_block);
  });
  add_used_and_exposed(v, CUT_SEU_BIT_LUTRAM, CUT_SEU_CAT_MLAB, bits);
  if (show_seu_debug)
    msg_vdebug_impl(2, "lutram address width: %d, data width: %d", static_cast<int>(address_width),
                    static_cast<int>(data_width));
  return true;
}

constexpr std::uint32_t k_unplaced_ram = 0xFFFFFFFFu;

// The place of the RAM's block; k_unplaced_ram for an unplaced RAM.
std::uint32_t ram_block_location(CDB_ATOM_NODE const* atom) {
  // The number is used only to tell whether two atoms sit in the same block, so it has to be equal
  // for atoms that share one. Atoms placed on a per-port element get it from the RAM utility, the
  // others use their location index.
  int const element = atom->get_location_element();
  if (element == DEV_ELEMENT_PER_PORT_EAB)
    return CUT_RAM_UTIL::get_ram_uid_location(DMGR_UTILITY::get_current_device(), atom);
  if (element == DEV_ELEMENT_INVALID) return k_unplaced_ram;
  return static_cast<std::uint32_t>(atom->get_location_index());
}

// Enters the location into the ordered list; false when it is there already.
bool enter_new_block(std::vector<unsigned int>& seen, unsigned int location) {
  // The search needs the list sorted, and inserting at the place found keeps it so. With 3 and 9
  // in the list, 5 goes between them and gives true; a second 5 gives false.
  auto const at = std::lower_bound(seen.begin(), seen.end(), location);
  if (at != seen.end() && *at == location) return false;
  seen.insert(at, location);
  return true;
}

// Both ports' widths and error correction modes are read once here, because count_emb, the
// register count and the debug lines all need them.
struct RAM_PORTS {
  explicit RAM_PORTS(CDB_ATOM_NODE const* atom)
      : address_a(static_cast<int>(CUT_RAM_UTIL::get_address_width(atom, CDB_RAM_PORT_A))),
        data_a(static_cast<int>(CUT_RAM_UTIL::get_data_width(atom, CDB_RAM_PORT_A))),
        address_b(static_cast<int>(CUT_RAM_UTIL::get_address_width(atom, CDB_RAM_PORT_B))),
        data_b(static_cast<int>(CUT_RAM_UTIL::get_data_width(atom, CDB_RAM_PORT_B))),
        ecc_a(CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_USE_ECC)),
        ecc_b(CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_B, CDB_RAM_USE_ECC)) {}
  int address_a, data_a, address_b, data_b;
  bool ecc_a, ecc_b;
};

// The registers of the block a RAM opens: both ports' widths, the block's own and its
// control registers, and the error correction's.
int new_block_registers(CDB_ATOM_NODE const* atom, RAM_PORTS const& p, bool& pipeline_registers) {
  // With 20 data and 9 address bits on both ports this starts at 20 + 20 + 9 + 9 + 16 = 74. Each
  // port and flag pair that is set adds to it.
  int registers = p.data_a + p.data_b + p.address_a + p.address_b + 16;
  for (CDB_RAM_PORT_ENUM port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B})
    for (CDB_RAM_FLAG_ENUM flag : {CDB_RAM_FLAG_12, CDB_RAM_FLAG_13})
      registers += CUT_RAM_UTIL::ram_mode_is(atom, port, flag);
  if (!p.ecc_a && !p.ecc_b) return registers;
  registers += 2;
  // Reached only with error correction on at least one port, which adds 2 registers, and 36 more
  // when the stage value reads 0: 74 would become 112. Without error correction pipeline_registers
  // is left as it came, so the caller has to set it to false first.
  pipeline_registers = static_cast<int>(CUT_RAM_UTIL::get_ecc_pipeline_stage_enabled(atom)) == 0;
  return registers + (pipeline_registers ? 36 : 0);
}

bool count_emb(CDB_ATOM_NODE* atom, CUT_SEU_VALUES& v, std::vector<unsigned int>& seen, bool show_seu_debug) {
  if (!atom->is_ram()) return false;
  CDB_RAM_BLOCK_TYPE_ENUM const target = CUT_RAM_UTIL::get_target_block_type(atom);
  // A RAM of another block type is not counted here. The caller gets false, as for an atom that is
  // no RAM.
  if (target != CDB_RAM_BLOCK_TYPE_MEDIUM && target != CDB_RAM_BLOCK_TYPE_LARGE) return false;
  CUT_SEU_BLOCK_TYPES const block =
      target == CDB_RAM_BLOCK_TYPE_MEDIUM ? CUT_SEU_BLOCK_MEDIUM_RAM : CUT_SEU_BLOCK_LARGE_RAM;
  RAM_PORTS const p(atom);
  int const eram = memory_bits(static_cast<unsigned>(p.data_a), static_cast<unsigned>(p.address_a));
  bool const ecc = p.ecc_a || p.ecc_b;
  // Contents under error correction count as used but not as exposed. This is what makes the
  // "w/ECC" column of the table smaller than "Utilized".
  int const exposed = ecc ? 0 : eram;
  if (ecc)
    add_used_transistors(v, CUT_TRANSISTOR_ERAM_LOGIC,
                         [](CUT_TRANSISTOR_TYPE t) { return transistors(t, CUT_TRANSISTOR_ERAM_ECC); });
  std::uint32_t const location = ram_block_location(atom);
  // An unplaced RAM is sorted out before the list is touched, so it never opens a block. Of the
  // atoms that share a block, the first one met pays for the block's configuration bits and
  // control registers; the later ones add only the data widths of their two ports.
  bool const opens_block = location != k_unplaced_ram && enter_new_block(seen, location);
  bool pipeline_registers = false;
  int registers = p.data_a + p.data_b;
  if (opens_block) {
    add_used_and_exposed_blocks(v, CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, 1, block);
    registers = new_block_registers(atom, p, pipeline_registers);
  }
  std::int64_t const eram_per_block = bit_value(v, CUT_SEU_BLOCK_MEDIUM_RAM, CUT_SEU_BIT_ERAM);
  std::int64_t const registers_per_block = bit_value(v, CUT_SEU_BLOCK_MEDIUM_RAM, CUT_SEU_BIT_HARD_REGISTER);
  add_used_transistors(v, CUT_TRANSISTOR_ERAM_ARRAY, [&](CUT_TRANSISTOR_TYPE t) {
    return share_of(transistors(t, CUT_TRANSISTOR_ERAM_ARRAY), eram, eram_per_block);
  });
  add_used_transistors(v, CUT_TRANSISTOR_ERAM_LOGIC, [&](CUT_TRANSISTOR_TYPE t) {
    // The error correction circuits are taken off the logic share because they are added
    // separately above, and in full, only for a RAM that uses them. Leaving them in would charge
    // them to plain RAMs too.
    std::int64_t const logic = transistors(t, CUT_TRANSISTOR_ERAM_LOGIC) - transistors(t, CUT_TRANSISTOR_ERAM_ECC);
    return share_of(logic, registers, registers_per_block);
  });
  // The registers stay exposed even when the contents are corrected, so they go into both counts,
  // unlike the contents in the next two lines.
  add_used_and_exposed(v, CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_BLOCK_REGISTERS, registers);
  v.increment_bit_count_utilization(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, eram);
  v.increment_bit_count_mitigation(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, exposed);
  if (!show_seu_debug) return true;
  int const width = static_cast<int>(CUT_RAM_UTIL::get_logical_width(atom, CDB_RAM_PORT_A));
  msg_vdebug_impl(2, "SEU: EMB 2**%d x %d (%d bits), emb_width %d, ECC a=%d b=%d, pipe=%d", width, width, eram, width,
                  p.ecc_a, p.ecc_b, pipeline_registers);
  msg_vdebug_impl(2, "..added (%d,%d) ERAM and %d STD_FF", eram, exposed, registers);
  msg_vdebug_impl(2,
                  "address width a: %d, data width a: %d, address width b: %d, data width b: %d, location: %d, ECC "
                  "a=%d b=%d, pipe=%d",
                  p.address_a, p.data_a, p.address_b, p.data_b, !opens_block, p.ecc_a, p.ecc_b, pipeline_registers);
  return true;
}

// Used and available general-purpose pins of each I/O bank.
struct BANK_PINS {
  explicit BANK_PINS(int banks) : used(banks), available(banks) {}
  std::vector<int> used, available;
};

bool pad_counts_for_its_bank(DEV_PAD const* pad) {
  // The last test is a promise to tally_bank_pins, which reads the bank number of each pad that
  // passes without asking again whether it is valid.
  return pad_is_something(pad, DEV_PAD_BOOL_IS_BONDED) &&
         (pad_is_something(pad, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO) || pad_is_something(pad, DEV_PAD_BOOL_IS_HSSI_TX) ||
          pad_is_something(pad, DEV_PAD_BOOL_IS_HSSI_RX)) &&
         pad->is_valid_int_enum(DEV_PAD_INT_IO_BANK_ID);
}

// A configuration-only pin, when the switch leaves such pins out of their bank's count.
bool excluded_as_configuration_only(DEV_PKG_INFO const& package, unsigned pin, DEV_PAD_INFO const& pad_info, int bank) {
  static CFG_READ_ONCE_SWITCH const restricted("rpt_config_only_restrictions_for_iobank", false);
  // With the switch off no pin is left out and the package is not asked. With it on, a pin must
  // both define the item and have it set to be excluded.
  if (!restricted.is_on()) return false;
  if (!package.is_valid_pin_bool_enum(pin, DEV_PIN_BOOL_IS_CONFIGURATION_ONLY) ||
      !package.get_pin_bool_data(pin, DEV_PIN_BOOL_IS_CONFIGURATION_ONLY))
    return false;
  std::string const name = package.is_valid_pin_string_enum(pin, DEV_PIN_STRING_NAME)
                               ? package.get_pin_string_data(pin, DEV_PIN_STRING_NAME)
                               : std::string("<unknown>");
  msg_vdebug_impl(2, "Excluding %s from bank %s count as CONFIG_ONLY", name.c_str(),
                  CUT_DEV_RESOURCE_UTIL::get_user_io_bank_name(&pad_info, bank).c_str());
  return true;
}

BANK_PINS tally_bank_pins(DEV_DEVICE const& device, std::map<unsigned int, CDB_ATOM_NODE*> const& pads, int banks) {
  DEV_PAD_INFO const& pad_info = *device.get_pad_info();
  DEV_PKG_INFO const& package = *device.get_pkg_info();
  BANK_PINS pins(banks);
  // Walks from the package pins to their pads, so pads that no bonded pin leads to are not seen,
  // and a pin with several pads counts once for each of them.
  for (unsigned pin = 0; pin < static_cast<unsigned>(package.get_pin_count()); ++pin) {
    if (!package.is_valid_pin_bool_enum(pin, DEV_PIN_BOOL_IS_BONDED) ||
        !package.get_pin_bool_data(pin, DEV_PIN_BOOL_IS_BONDED))
      continue;
    for (int pad_id : package.get_list_of_pad_ids(pin)) {
      DEV_PAD const* pad = pad_info.get_pad(pad_id);
      if (!(pad != NULL)) KINTERNAL_ERROR("pad != NULL");
      if (!pad_counts_for_its_bank(pad)) continue;
      int const bank = pad->get_int_data(DEV_PAD_INT_IO_BANK_ID);
      // The bank number is about to index both vectors, so a value outside the range is an
      // internal error before it gets there.
      if (!(bank < banks)) KINTERNAL_ERROR("pin_bank_num < num_banks");
      if (!(bank >= 0)) KINTERNAL_ERROR("pin_bank_num >= 0");
      // Used is counted before availability is decided. A dual-purpose configuration pad with an
      // atom on it therefore adds to used even when it does not add to available.
      if (auto const used = pads.find(static_cast<unsigned>(pad_id)); used != pads.end() && used->second)
        ++pins.used[bank];
      // A dual-purpose configuration pad is not available to the user unless the device marks it
      // as user I/O in that role.
      bool const dual_purpose = pad_is_something(pad, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO) &&
                                pad_is_something(pad, DEV_PAD_BOOL_IS_DUAL_PURPOSE_CONFIGURATION) &&
                                !pad_is_something(pad, DEV_PAD_BOOL_IS_USER_IO_WHEN_DUAL_PURPOSE);
      bool const configuration_only = excluded_as_configuration_only(package, pin, pad_info, bank);
      if (!dual_purpose && !configuration_only) ++pins.available[bank];
    }
  }
  return pins;
}

void add_hps_counts(CUT_ATOM_COUNTER const& counter, CUT_SEU_VALUES& v) {
  static constexpr DEV_ELEMENT_ENUM k_hps_elements[] = {
#define CUT_SEU_HPS_ELEMENT_ROW(element) DEV_ELEMENT_##element,
#include "cut_rpt_seu_hps_elements.def"
  };
  // The processor system is counted whole or not at all: 1 used element or 20 add the same single
  // block. Presence on the device is judged the same way from the available elements, so raw
  // counts appear even if the design leaves it idle.
  int used = 0, present = 0;
  for (DEV_ELEMENT_ENUM element : k_hps_elements) {
    used += counter.get_count_of(element);
    present += CUT_RPT_UTILITY::get_dev_elements_available(element);
  }
  if (used != 0) {
    // The SRAM enters only the used counts and not the exposed ones, whereas the registers enter
    // both.
    v.increment_bit_count_utilization(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM, 1, CUT_SEU_BLOCK_HPS);
    add_used_and_exposed_blocks(v, CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HPS_REGISTERS, 1, CUT_SEU_BLOCK_HPS);
    msg_vdebug_impl(2, "the HPS Processor is being utilized");
  }
  if (present > 0) {
    v.increment_bit_count_raw(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM, 1, CUT_SEU_BLOCK_HPS);
    v.increment_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HPS_REGISTERS, 1, CUT_SEU_BLOCK_HPS);
    msg_vdebug_impl(2, "there is a HPS processor on the device");
  }
}

// The routing elements a traversal met, counted by kind and added to the values once,
// each kind's bits and transistors looked up once.
class USED_ROUTING {
 public:
  USED_ROUTING() : m_counts(k_kinds, 0) {}
  void add(DEV_ELEMENT_ENUM element) {
    // The cast turns a negative kind into a very large number, so the single comparison rejects it
    // together with kinds past the end of the array. Rejected kinds are dropped silently.
    if (static_cast<unsigned>(element) < unsigned{k_kinds}) ++m_counts[element];
  }
  // A block input that feeds a logic element's input multiplexer: its bits, no transistors.
  void add_leim_input_of_block() { ++m_leim_inputs_of_blocks; }

  void add_to(CUT_SEU_VALUES& v) const {
    CUT_SEU_FAMILIES const family = v.get_family();
    for (int kind = 0; kind < k_kinds; ++kind) {
      int const n = m_counts[kind];
      if (n == 0) continue;
      auto const element = static_cast<DEV_ELEMENT_ENUM>(kind);
      v.increment_bit_count_routing_utilization(element, n);
      v.increment_bit_count_routing_mitigation(CUT_COUNT_CONFIG_BITS, element, n);
      CUT_TRANSISTOR_CATEGORIES const category = CUT_BIT_VALUE_PER_BLOCK::convert_dev_to_transistor_category(element);
      // The configuration bits have been added by now, so a kind without a category loses only its
      // transistors.
      if (category == CUT_TRANSISTOR_CATEGORY_NONE) continue;
      // Pairs each transistor type with the routing table's count of the same type. The table
      // value is multiplied by n here, so use_table is 0 in the call.
      for (auto const& [type, count] :
           {std::pair{CUT_TRANSISTOR_PMOS, CUT_COUNT_PMOS}, std::pair{CUT_TRANSISTOR_NMOS, CUT_COUNT_NMOS}})
        v.increment_transistor_count_utilization(
            type, category, static_cast<int>(CUT_BIT_VALUE_PER_BLOCK::get_routing_bits(count, family, element) * n),
            0);
    }
    // These inputs get the bits of a LEIM input but were kept out of m_counts, since the loop
    // above would have charged them transistors as well.
    v.increment_bit_count_routing_utilization(DEV_ELEMENT_LEIM_INPUT, m_leim_inputs_of_blocks);
    v.increment_bit_count_routing_mitigation(CUT_COUNT_CONFIG_BITS, DEV_ELEMENT_LEIM_INPUT, m_leim_inputs_of_blocks);
  }

  // forest: the routing forest's names, else the routing database's.
  void write_debug_lines(bool forest) const {
    if (!msg_vdebug_is_enabled(2)) return;
    // The same row list is included three times to make three arrays, so element and names at one
    // position belong together. A new row reaches all of them at once.
    static constexpr DEV_ELEMENT_ENUM k_elements[] = {
#define CUT_SEU_ROUTING_DEBUG_ROW(element, forest_name, database_name) DEV_ELEMENT_##element,
#include "cut_rpt_seu_routing_debug.def"
    };
    char const* const forest_names[] = {
#define CUT_SEU_ROUTING_DEBUG_ROW(element, forest_name, database_name) forest_name,
#include "cut_rpt_seu_routing_debug.def"
    };
    char const* const database_names[] = {
#define CUT_SEU_ROUTING_DEBUG_ROW(element, forest_name, database_name) database_name,
#include "cut_rpt_seu_routing_debug.def"
    };
    for (std::size_t row = 0; row < std::size(k_elements); ++row)
      msg_vdebug_impl(2, "Got %s %d of", forest ? forest_names[row] : database_names[row], count_of(k_elements[row]));
    msg_vdebug_impl(2, "total LEIM %d", count_of(DEV_ELEMENT_LEIM) + count_of(DEV_ELEMENT_LEIM_INPUT));
  }

 private:
  static constexpr int k_kinds = DEV_ELEMENT_GENERIC + 1;
  int count_of(DEV_ELEMENT_ENUM element) const {
    // Adds the block inputs back to the LEIM inputs for display, so the debug totals agree with
    // the bits that add_to charged.
    return m_counts[element] + (element == DEV_ELEMENT_LEIM_INPUT ? m_leim_inputs_of_blocks : 0);
  }
  std::vector<int> m_counts;
  int m_leim_inputs_of_blocks = 0;
};

constexpr unsigned k_full_wire_id = 0x80000000u;

// The current device's routing information, which tells a block input's index.
DYGR_ROUTE_INFO const* current_route_info() {
  DEV_DEVICE const* dev_device = DMGR_UTILITY::get_current_device();
  if (!(dev_device != 0)) KINTERNAL_ERROR("dev_device != 0");
  DYGR_DIE_INFO const* die_info = dev_device->get_die_info();
  if (!die_info) KINTERNAL_ERROR("die_info");
  DYGR_ROUTE_INFO const* route_info = die_info->get_route_info();
  if (!route_info) KINTERNAL_ERROR("route_info");
  return route_info;
}

// A block input multiplexer below index 80 feeds a logic element's input multiplexer.
bool is_leim_input(unsigned full_id, DYGR_ROUTE_INFO const*& device_route) {
  // The caller's pointer is filled at the first call and reused after that. A network without
  // block inputs never asks for the current device and so cannot fail for lack of one.
  if (!device_route) device_route = current_route_info();
  int const index = device_route->get_element_index(full_id);
  if (index < 0) KINTERNAL_ERROR("route_element");
  // Index 79 still feeds a logic element's input multiplexer, index 80 does not.
  return index < 80;
}

// The chip entry's routing networks in the order they are counted.
std::vector<KGL::FOREST<int, int> const*> routing_networks(CDB_CHIP_DB_ENTRY const& chip) {
  return {chip.get_blc_re_network(), chip.get_crf_re_network(), chip.get_fcd_re_network()};
}

void add_transceiver_and_hard_block_counts(CUT_ATOM_COUNTER const& counter, CUT_SEU_VALUES& v,
                                           DEV_FAMILY_ENUM facade_family) {
  auto const count = [&counter](DEV_ELEMENT_ENUM e) { return counter.get_count_of(e); };
  int const tx = count(DEV_ELEMENT_HSSI_PMA_TX_SER) + count(DEV_ELEMENT_GXB_TX_PMA);
  msg_vdebug_impl(2, "used tx (tranceiver) channels %d", tx);
  int const rx = count(DEV_ELEMENT_HSSI_PMA_RX_DESER) + count(DEV_ELEMENT_GXB_RX_PMA);
  msg_vdebug_impl(2, "used rx (tranceiver) channels %d", rx);
  // For the families that divide, the table value covers six channels: 600 bits in the table are
  // 100 per channel, and 4 channels add 400. For the others the value is that of one channel.
  double const per_channel = divides_per_channel(facade_family) ? 6.0 : 1.0;
  double const iocsr = bit_value(v, CUT_SEU_BLOCK_XCVR_CHANNEL, CUT_SEU_BIT_IOCSR) / per_channel;
  double const registers = bit_value(v, CUT_SEU_BLOCK_XCVR_CHANNEL, CUT_SEU_BIT_HARD_REGISTER) / per_channel;
  // A channel used in both directions is one channel, so the larger count is taken: 3 transmitters
  // and 5 receivers make 5, not 8.
  int const channels = std::max(tx, rx);
  msg_vdebug_impl(2, "used transceivers channels %d", channels);
  // The fraction is dropped once, after multiplying. 100 bits for six channels and 4 channels in
  // use give 66, where rounding each channel down first would give 64.
  add_used_and_exposed(v, CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG, static_cast<int>(iocsr * channels));
  add_used_and_exposed(v, CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS,
                       static_cast<int>(channels * registers));

  // Hard blocks: their configuration and registers, and but for the memory controllers
  // their SRAM, which stays exposed only in the I/O auxiliary blocks.
  auto const add_hard_blocks = [&v](int n, CUT_SEU_BLOCK_TYPES block, bool sram) {
    add_used_and_exposed_blocks(v, CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG, n, block);
    add_used_and_exposed_blocks(v, CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS, n, block);
    if (sram) v.increment_bit_count_utilization(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HARD_IP_MEMORY, n, block);
  };
  int const aux = count(DEV_ELEMENT_HSSI_PMA_AUX);
  add_hard_blocks(aux, CUT_SEU_BLOCK_XCVR_AUX, true);
  msg_vdebug_impl(2, "used HSSI AUX %d", aux);
  int const pcie = count(DEV_ELEMENT_HSSI_PX_HIP) + count(DEV_ELEMENT_HSSI_HIP) + count(DEV_ELEMENT_HSSI_PX2_HIP) +
                   count(DEV_ELEMENT_GXB_HIP);
  msg_vdebug_impl(2, "used PCIe HIPs %d", pcie);
  add_hard_blocks(pcie, CUT_SEU_BLOCK_PCIE, true);
  int const hmc = count(DEV_ELEMENT_HMC);
  msg_vdebug_impl(2, "used HMC %d", hmc);
  add_hard_blocks(hmc, CUT_SEU_BLOCK_HMC, false);
}

void add_io_aux_counts(CUT_ATOM_COUNTER const& counter, CUT_SEU_VALUES& v) {
  int const aux = counter.get_count_of(DEV_ELEMENT_IO_AUX);
  msg_vdebug_impl(2, "used io aux's %d", aux);
  add_used_and_exposed_blocks(v, CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG, aux, CUT_SEU_BLOCK_GPIO_AUX);
  add_used_and_exposed_blocks(v, CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS, aux, CUT_SEU_BLOCK_GPIO_AUX);
  add_used_and_exposed_blocks(v, CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HARD_IP_MEMORY, aux, CUT_SEU_BLOCK_GPIO_AUX);
}

// The DSP blocks' bits and transistors from the DSP elements the atoms counted.
void add_dsp_block_counts(CUT_SEU_VALUES& v, DEV_FAMILY_ENUM device_family) {
  // The number of counted elements that make up one block of the table. If a block had 1000 bits
  // and 2 elements, 3 elements would add 1500. ALM families count one per atom in count_dsp_atom,
  // so nothing is divided for them; the two choices have to stay in step.
  double const per_element = is_alm_based_report_family(device_family)        ? 1.0
                             : CUT_MAC_UTIL::mac_block_uses_18_bit_elements() ? 4.0
                                                                              : 2.0;
  // Read from the file-wide tally, so this must run after the last atom of the design has been
  // offered to count_dsp_atom.
  int const k = count_dsp;
  double const cram = bit_value(v, CUT_SEU_BLOCK_DSP, CUT_SEU_BIT_CRAM);
  double const registers = bit_value(v, CUT_SEU_BLOCK_DSP, CUT_SEU_BIT_HARD_REGISTER);
  add_used_and_exposed(v, CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, static_cast<int>(k * cram / per_element));
  add_used_and_exposed(v, CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_BLOCK_REGISTERS,
                       static_cast<int>(k * registers / per_element));
  add_used_transistors(v, CUT_TRANSISTOR_DSP_LOGIC, [&](CUT_TRANSISTOR_TYPE t) {
    return static_cast<int>(static_cast<double>(transistors(t, CUT_TRANSISTOR_DSP_LOGIC)) / per_element * k);
  });
}

void write_lut_debug_lines() {
  for (int inputs = 0; inputs < 8; ++inputs) msg_vdebug_impl(2, "used %d luts %d", inputs, lut_counts[inputs]);
  msg_vdebug_impl(2, "used route through and 1 luts %d", lut_count_routethrough);
  msg_vdebug_impl(2, "used route through luts %d", total_route_through_lut);
}

int available(DEV_ELEMENT_ENUM element) { return CUT_RPT_UTILITY::get_dev_elements_available(element); }

int basic_int(DEV_DEVICE const& device, int item) {
  DEV_BASIC_INFO const* info = device.get_basic_info();
  // An item the device does not define reads as 0. In the register count that makes the whole
  // product 0 rather than an error.
  return info->is_valid_int_enum(item) ? info->get_int_data(item) : 0;
}

// The number of MLABs comes from the design's placement, since a LAB of this kind may serve either
// way. add_raw_lab_counts takes the same number off the LABs, so each LAB is counted as one or the
// other and never as both.
void add_raw_mlab_counts(CUT_SEU_VALUES& v, int mlabs) {
  v.increment_bit_count_raw(CUT_SEU_BIT_LUTRAM, CUT_SEU_CAT_MLAB, mlabs, CUT_SEU_BLOCK_LAB_LUT);
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG, mlabs, CUT_SEU_BLOCK_LAB_ROUTING);
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, mlabs, CUT_SEU_BLOCK_MLAB_LOGIC);
  add_raw_block_transistors(v, {CUT_TRANSISTOR_MLAB_LOGIC, CUT_TRANSISTOR_MLAB_ROUTING, CUT_TRANSISTOR_DIM}, mlabs);
  msg_vdebug_impl(2, "raw mlab count %d", mlabs);
}

// n blocks' routing multiplexer transistors, per LIM and per LEIM value.
void add_raw_input_mux_transistors(CUT_SEU_VALUES& v, int n, CUT_TRANSISTOR_CATEGORIES per_lim,
                                   CUT_TRANSISTOR_CATEGORIES per_leim) {
  // The per-block values of the given categories are filed under the common LIM and LEIM entries,
  // so LAB, RAM and DSP multiplexers add up in one place and can be compared with the used routing
  // elements.
  add_raw_transistors(v, CUT_TRANSISTOR_LIM, [&](CUT_TRANSISTOR_TYPE t) { return transistors(t, per_lim) * n; });
  add_raw_transistors(v, CUT_TRANSISTOR_LEIM, [&](CUT_TRANSISTOR_TYPE t) { return transistors(t, per_leim) * n; });
}

void add_raw_ram_counts(CUT_SEU_VALUES& v) {
  int const medium = available(DEV_ELEMENT_MEDIUM_EAB);
  v.increment_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_BLOCK_REGISTERS, medium, CUT_SEU_BLOCK_MEDIUM_RAM);
  v.increment_bit_count_raw(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, medium, CUT_SEU_BLOCK_MEDIUM_RAM);
  // Routing and logic bits of a block come from separate table entries because they end up in
  // different rows of the report.
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG, medium, CUT_SEU_BLOCK_MEDIUM_RAM_ROUTING);
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, medium, CUT_SEU_BLOCK_MEDIUM_RAM);
  add_raw_block_transistors(
      v, {CUT_TRANSISTOR_ERAM_ARRAY, CUT_TRANSISTOR_ERAM_LOGIC, CUT_TRANSISTOR_ERAM_ROUTING, CUT_TRANSISTOR_DIM},
      medium);
  add_raw_input_mux_transistors(v, medium, CUT_TRANSISTOR_ERAM_LIM, CUT_TRANSISTOR_ERAM_LEIM);
  msg_vdebug_impl(2, "raw medium emb count %d", medium);

  // Large RAM blocks add raw bits only; the transistor counts above are those of the medium
  // blocks.
  int const large = available(DEV_ELEMENT_LARGE_EAB);
  msg_vdebug_impl(2, "raw mega ram count %d", large);
  v.increment_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_BLOCK_REGISTERS, large, CUT_SEU_BLOCK_LARGE_RAM);
  v.increment_bit_count_raw(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM, large, CUT_SEU_BLOCK_LARGE_RAM);
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG, large, CUT_SEU_BLOCK_LARGE_RAM_ROUTING);
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, large, CUT_SEU_BLOCK_LARGE_RAM);
}

void add_raw_dsp_counts(CUT_SEU_VALUES& v, DEV_FAMILY_ENUM family) {
  bool const alm_based = is_alm_based_report_family(family);
  // Must match the divisor in add_dsp_block_counts. With different divisors raw and used figures
  // would be in different units, and the used share of the DSP blocks would mean nothing.
  double const per_element = alm_based ? 1.0 : CUT_MAC_UTIL::mac_block_uses_18_bit_elements() ? 4.0 : 2.0;
  // What is counted goes with the divisor: whole blocks for the ALM families, DSP elements for the
  // others.
  int const n = alm_based ? available(DEV_ELEMENT_MAC) : CUT_RPT_UTILITY::get_dsp_mac_elements_available();
  auto const bits = [&](CUT_SEU_BLOCK_TYPES block, CUT_SEU_BIT_TYPE bit) {
    return static_cast<int>(bit_value(v, block, bit) / per_element * n);
  };
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, bits(CUT_SEU_BLOCK_DSP, CUT_SEU_BIT_CRAM));
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG,
                            bits(CUT_SEU_BLOCK_DSP_ROUTING, CUT_SEU_BIT_CRAM));
  v.increment_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_BLOCK_REGISTERS,
                            bits(CUT_SEU_BLOCK_DSP, CUT_SEU_BIT_HARD_REGISTER));
  msg_vdebug_impl(2, "raw DSP count %d", n);
  add_raw_block_transistors(v, {CUT_TRANSISTOR_DSP_LOGIC, CUT_TRANSISTOR_DSP_ROUTING, CUT_TRANSISTOR_DIM}, n);
  add_raw_input_mux_transistors(v, n, CUT_TRANSISTOR_DSP_LIM, CUT_TRANSISTOR_DSP_LEIM);
}

// The LABs of family 52's configuration: its "la_lab" and "la_mlab" entries.
int configured_labs() {
  DBCM_BUNDLE const* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
  if (!bundle) KINTERNAL_ERROR("bundle");
  DBCM_DEVICE const* device = bundle->get_device();
  if (!device) KINTERNAL_ERROR("device");
  auto const& entries = device->get_entries();
  return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](DBCM_INTENT_INSTANCE const& entry) {
    return entry.get_name() == "la_lab" || entry.get_name() == "la_mlab";
  }));
}

void add_raw_lab_counts(DEV_DEVICE const& device, CUT_SEU_VALUES& v, int mlabs, DEV_FAMILY_ENUM family) {
  int const la = family == DEV_FAMILY_WYVREL ? configured_labs() : available(DEV_ELEMENT_LAB);
  // The registers are taken from all LABs, before the MLABs are taken off below. 10 ALMs per LAB,
  // 1000 LABs and 4 registers per ALM make 40000.
  int const user_ffs =
      basic_int(device, DEV_BASIC_INT_ALMS_PER_LAB) * la * basic_int(device, DEV_BASIC_INT_REGISTERS_PER_ALM);
  int const labs = la - mlabs;
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, labs, CUT_SEU_BLOCK_LAB_LOGIC);
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG, labs, CUT_SEU_BLOCK_LAB_ROUTING);
  // A LAB brings its logic and its LUT masks as two table entries, both filed under logic
  // configuration; an MLAB's masks are filed as LUT-RAM in add_raw_mlab_counts instead.
  v.increment_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG, labs, CUT_SEU_BLOCK_LAB_LUT);
  v.increment_bit_count_raw(CUT_SEU_BIT_USER_REGISTER, CUT_SEU_CAT_DESIGN_REGISTERS, user_ffs);
  add_raw_block_transistors(v, {CUT_TRANSISTOR_LAB_LOGIC, CUT_TRANSISTOR_LAB_ROUTING, CUT_TRANSISTOR_DIM}, labs);
  add_raw_input_mux_transistors(v, labs, CUT_TRANSISTOR_LAB_LIM, CUT_TRANSISTOR_LAB_LEIM);
  msg_vdebug_impl(2, "raw user ff count %d", user_ffs);
  msg_vdebug_impl(2, "raw lab count %d", labs);
}

// The device's hard blocks' configuration, registers and SRAM.
void add_raw_hard_block_counts(CUT_SEU_VALUES& v, DEV_FAMILY_ENUM family) {
  int const hmc = available(DEV_ELEMENT_HMC);
  msg_vdebug_impl(2, "raw HMC count %d", hmc);
  // Works as on the used side: the receive and transmit sums are compared and the larger one is
  // the number of channels, so a channel with both directions counts once.
  int const channels = std::max(available(DEV_ELEMENT_HSSI_PMA_RX_DESER) + available(DEV_ELEMENT_GXB_RX_PMA),
                                available(DEV_ELEMENT_HSSI_PMA_TX_SER) + available(DEV_ELEMENT_GXB_TX_PMA));
  // The same divisor as in add_transceiver_and_hard_block_counts, so that raw and used channels
  // are measured in the same unit.
  double const per_channel = divides_per_channel(family) ? 6.0 : 1.0;
  double const iocsr = bit_value(v, CUT_SEU_BLOCK_XCVR_CHANNEL, CUT_SEU_BIT_IOCSR) / per_channel;
  double const registers = bit_value(v, CUT_SEU_BLOCK_XCVR_CHANNEL, CUT_SEU_BIT_HARD_REGISTER) / per_channel;
  int const hssi_aux = available(DEV_ELEMENT_HSSI_PMA_AUX);
  int const gpio_aux = available(DEV_ELEMENT_IO_AUX);
  int const hip = available(DEV_ELEMENT_HSSI_PX_HIP) + available(DEV_ELEMENT_HSSI_PX2_HIP) +
                  available(DEV_ELEMENT_HSSI_HIP) + available(DEV_ELEMENT_GXB_HIP);
  v.increment_bit_count_raw(CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG, static_cast<int>(iocsr * channels));
  v.increment_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS,
                            static_cast<int>(channels * registers));
  auto const add_blocks = [&v](int n, CUT_SEU_BLOCK_TYPES block, bool sram) {
    v.increment_bit_count_raw(CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG, n, block);
    v.increment_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS, n, block);
    if (sram) v.increment_bit_count_raw(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HARD_IP_MEMORY, n, block);
  };
  add_blocks(hip, CUT_SEU_BLOCK_PCIE, true);
  add_blocks(hmc, CUT_SEU_BLOCK_HMC, false);
  add_raw_block_transistors(v, {CUT_TRANSISTOR_XCVR_CHANNEL}, channels);
  add_raw_block_transistors(v, {CUT_TRANSISTOR_PCIE}, hip);
  add_raw_block_transistors(v, {CUT_TRANSISTOR_HMC}, hmc);
  add_blocks(gpio_aux, CUT_SEU_BLOCK_GPIO_AUX, true);
  add_blocks(hssi_aux, CUT_SEU_BLOCK_XCVR_AUX, true);
  msg_vdebug_impl(2, "raw HIP count %d", hip);
  msg_vdebug_impl(2, "raw tranceiver count %d", channels);
  msg_vdebug_impl(2, "raw hssi aux count %d", hssi_aux);
  msg_vdebug_impl(2, "raw GPIO aux count %d", gpio_aux);
}

// Family 52's device routing: every routing element of the die, then the whole raw
// routing scaled to what the family's configuration holds.
void add_raw_routing_counts(DEV_DEVICE const& device, CUT_SEU_VALUES& v) {
  DYGR_DIE_INFO const* die_info = device.get_die_info();
  if (!die_info) KINTERNAL_ERROR("die_info");
  DYGR_ROUTE_INFO const* route_info = die_info->get_route_info();
  if (!route_info) KINTERNAL_ERROR("route_info");
  // Expands the full element list of the device headers, so a newly listed element kind is asked
  // for without a change here. Kinds the die has none of are skipped.
  static constexpr DEV_ELEMENT_ENUM k_elements[] = {
#define DEV_ELEMENT(number, name, ...) DEV_ELEMENT_##name,
#include "dev_elements.def"
  };
  CUT_SEU_FAMILIES const family = v.get_family();
  for (DEV_ELEMENT_ENUM element : k_elements) {
    int const n = static_cast<int>(route_info->get_element_count(element));
    if (n == 0) continue;
    v.increment_bit_count_routing_raw(CUT_COUNT_CONFIG_BITS, element, n);
    CUT_TRANSISTOR_CATEGORIES const category = CUT_BIT_VALUE_PER_BLOCK::convert_dev_to_transistor_category(element);
    // The bits are in already at this point; what is skipped is only the transistor count, for
    // which the kind has no category to go to.
    if (category == CUT_TRANSISTOR_CATEGORY_NONE) continue;
    v.increment_transistor_count_raw(
        CUT_TRANSISTOR_PMOS, category,
        static_cast<int>(CUT_BIT_VALUE_PER_BLOCK::get_routing_bits(CUT_COUNT_PMOS, family, element) * n), 0);
    v.increment_transistor_count_raw(
        CUT_TRANSISTOR_NMOS, category,
        static_cast<int>(CUT_BIT_VALUE_PER_BLOCK::get_routing_bits(CUT_COUNT_NMOS, family, element) * n), 0);
  }
  // The factor applies to the whole cell, including what the LAB, MLAB, RAM and DSP counts put in
  // before, so this function has to run after them and only once. 1000000 bits become 862553.
  v.HACK_scale_bit_count_routing_raw(0.86255311761);
}

void add_raw_counts(DEV_DEVICE const& device, CUT_SEU_VALUES& v, int mlabs, DEV_FAMILY_ENUM family) {
  add_raw_mlab_counts(v, mlabs);
  add_raw_ram_counts(v);
  add_raw_dsp_counts(v, family);
  add_raw_lab_counts(device, v, mlabs, family);
  add_raw_hard_block_counts(v, family);
  if (family == DEV_FAMILY_WYVREL) add_raw_routing_counts(device, v);
  // Shows the totals so far, not just what this function added. From count_design they include the
  // pins' raw counts, which gpio_count adds earlier; through get_raw_count alone they do not.
  auto const raw = [&v](CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category) {
    return static_cast<int>(v.get_bit_count_raw(bit, category));
  };
  msg_vdebug_impl(2, "Raw logical Cram bits %d", raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG));
  msg_vdebug_impl(2, "Raw routing Cram bits %d", raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG));
  msg_vdebug_impl(2, "Raw lutram bits %d", raw(CUT_SEU_BIT_LUTRAM, CUT_SEU_CAT_MLAB));
  msg_vdebug_impl(2, "Raw IOCSR bits %d", raw(CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG));
  msg_vdebug_impl(2, "Raw std_ff bits %d", raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS));
  msg_vdebug_impl(2, "Raw eram bits %d", raw(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM));
}
}  // namespace

bool CUT_RPT_SEU_PANEL::is_tested_family(DEV_FAMILY_ENUM family) { return report_family(family).tested; }

void CUT_RPT_SEU_PANEL::hps_count(CDB_ATOM_NETLIST* netlist, CUT_SEU_VALUES* values) {
  // This entry point counts the netlist's resources for itself. count_design does not use it,
  // because there one counter serves the transceivers, the processor system and the I/O auxiliary
  // blocks.
  CUT_ATOM_COUNTER counter;
  counter.count_used_resources(netlist);
  add_hps_counts(counter, *values);
}

void CUT_RPT_SEU_PANEL::ff_count(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, CMP_FACADE* facade,
                                 CUT_SEU_VALUES* values) {
  // Builds a complete placement count for the registers alone, as alms_lab_count does for the
  // logic. count_design builds one and shares it among the register, logic and raw counts.
  PLACEMENT_COUNT const placement(netlist, family, facade);
  add_register_counts(placement.ale, *values);
}

void CUT_RPT_SEU_PANEL::alms_lab_count(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, CMP_FACADE* facade,
                                       CUT_SEU_VALUES* values) {
  PLACEMENT_COUNT placement(netlist, family, facade);
  add_logic_configuration_counts(netlist, family, placement.ale, *values);
}

bool CUT_RPT_SEU_PANEL::lut_count(CDB_ATOM_NODE* atom, CUT_SEU_VALUES* values, std::map<long long, int>* alm_luts) {
  // Builds the counting settings anew for each atom, whereas the walk over a whole design makes
  // them once. The caller has to pass the same alm_luts for all atoms of a design, or the 64-bit
  // limit per ALM is lost.
  return count_lut(atom, *values, *alm_luts, ATOM_COUNTING());
}

bool CUT_RPT_SEU_PANEL::dsp_count(CDB_ATOM_NODE* atom, CUT_SEU_VALUES*, DEV_FAMILY_ENUM family) {
  return count_dsp_atom(atom, family);
}

bool CUT_RPT_SEU_PANEL::lutram_count(CDB_ATOM_NODE* atom, CUT_SEU_VALUES* values, DEV_DEVICE const*) {
  return count_lutram(atom, *values, cfg_is_on("cut_show_seu_debug_messages", false));
}

bool CUT_RPT_SEU_PANEL::emb_count(CDB_ATOM_NODE* atom, CUT_SEU_VALUES* values, std::vector<unsigned int>* seen_blocks) {
  // seen_blocks has to be the same sorted list for all RAMs of a design; with a fresh one each
  // atom would open its block again and pay for its configuration.
  return count_emb(atom, *values, *seen_blocks, cfg_is_on("cut_show_seu_debug_messages", false));
}

void CUT_RPT_SEU_PANEL::gpio_count(DEV_DEVICE const* device, CUT_SEU_VALUES* values,
                                   std::map<unsigned int, CDB_ATOM_NODE*>* pads, DEV_FAMILY_ENUM family) {
  DEV_PAD_INFO const* pad_info = device->get_pad_info();
  // A device that states no number of banks, or none above 0, adds nothing, neither used nor raw.
  if (!pad_info->is_valid_int_enum(DEV_PAD_INFO_INT_IO_BANK_COUNT)) return;
  int const banks = pad_info->get_int_data(DEV_PAD_INFO_INT_IO_BANK_COUNT);
  if (banks <= 0) return;
  BANK_PINS const pins = tally_bank_pins(*device, *pads, banks);
  CUT_SEU_VALUES& v = *values;
  // For the families that divide, the table value covers 48 pins: 4800 bits in the table are 100
  // per pin, and 10 used pins add 1000.
  double const per_pin = divides_per_channel(family) ? 48.0 : 1.0;
  double const registers = bit_value(v, CUT_SEU_BLOCK_GPIO_BANK, CUT_SEU_BIT_HARD_REGISTER) / per_pin;
  double const iocsr = bit_value(v, CUT_SEU_BLOCK_GPIO_BANK, CUT_SEU_BIT_IOCSR) / per_pin;
  int used_pins = 0, available_pins = 0;
  for (int bank = 0; bank < banks; ++bank) {
    // Pins of transceiver banks are left out here because the transceiver counts already cover
    // them by channel.
    if (CUT_ATOM_IO::is_transceiver_bank(bank)) continue;
    int const used = pins.used[bank], free_or_used = pins.available[bank];
    if (used > 0) {
      add_used_and_exposed(v, CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS,
                           static_cast<int>(used * registers));
      add_used_and_exposed(v, CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG, static_cast<int>(used * iocsr));
    }
    // The raw count follows the available pins, so a bank without a used pin still adds its share
    // of the device.
    v.increment_bit_count_raw(CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG, static_cast<int>(free_or_used * iocsr));
    v.increment_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS,
                              static_cast<int>(free_or_used * registers));
    used_pins += used;
    available_pins += free_or_used;
  }
  msg_vdebug_impl(2, "used GPIO pins %d", used_pins);
  msg_vdebug_impl(2, "available GPIO pins %d", available_pins);
}

void CUT_RPT_SEU_PANEL::routing_mux_count(DEV_DEVICE const* device, CDB_DB_ENTRIES* entries, CUT_SEU_VALUES* values) {
  CDB_CHIP_DB_ENTRY const* chip_entry = entries ? entries->get_chip_db_entry() : nullptr;
  // A null entries pointer ends here as well, since the line above turns it into a null chip
  // entry.
  if (!(chip_entry != 0)) KINTERNAL_ERROR("chip_entry != 0");
  DYGR_DIE_INFO const* di = device->get_die_info();
  if (!di) KINTERNAL_ERROR("di");
  DYGR_ROUTE_INFO const* dy = di->get_route_info();
  if (!dy) KINTERNAL_ERROR("dy");
  // Each network is traversed and added separately, so the values accumulate over all three, while
  // the debug lines appear once per network.
  for (KGL::FOREST<int, int> const* network : routing_networks(*chip_entry))
    routing_network_traversal(network, dy, values);
}

void CUT_RPT_SEU_PANEL::routing_network_traversal(KGL::FOREST<int, int> const* forest,
                                                  DYGR_ROUTE_INFO const* route_info, CUT_SEU_VALUES* values) {
  USED_ROUTING used;
  DYGR_ROUTE_INFO const* device_route = nullptr;  // found at the first block input
  for (int node = 0; node < forest->size(); ++node) {
    if (!forest->is_in_use(node)) continue;
    unsigned const full_id = static_cast<unsigned>(forest->get_data(node)) | k_full_wire_id;
    DEV_ELEMENT_ENUM const element = route_info->get_element_kind(full_id);
    // A block input multiplexer is never counted under its own kind. With an index below 80 it
    // counts as a LEIM input; with a higher one it is not counted at all.
    if (element != DEV_ELEMENT_LAB_INPUT_MUX)
      used.add(element);
    else if (is_leim_input(full_id, device_route))
      used.add_leim_input_of_block();
  }
  used.add_to(*values);
  used.write_debug_lines(true);
}

void CUT_RPT_SEU_PANEL::routing_netlist_traversal(CDB_RE_ROUTING const* netlist, DYGR_ROUTE_INFO const* route_info,
                                                  CUT_SEU_VALUES* values) {
  USED_ROUTING used;
  for (int node = 0; node < netlist->get_node_count(); ++node) {
    int const wire = netlist->get_wire(node);
    if (wire < 0) continue;  // a source or sink, or a wire without an element
    // Unlike the forest traversal this one has no special case for block inputs: each wire is
    // counted under the kind the route information gives it.
    used.add(route_info->get_element_kind(static_cast<unsigned>(wire) | k_full_wire_id));
  }
  used.add_to(*values);
  used.write_debug_lines(false);
}

void CUT_RPT_SEU_PANEL::get_raw_count(DEV_DEVICE const* device, CUT_SEU_VALUES* values, CDB_ATOM_NETLIST* netlist,
                                      DEV_FAMILY_ENUM family, CMP_FACADE* facade) {
  // The device's raw counts still need the placed design, because only the placement tells how
  // many LABs are MLABs.
  PLACEMENT_COUNT const placement(netlist, family, facade);
  add_raw_counts(*device, *values, placement.ale.m_mlab_lab_count, family);
}

// Soft-error panels.

namespace {
HDB_SECTION const* seu_section(CMP_FACADE const* facade) {
  // Null stands for no facade, no design and no such section alike, and seu_report_is_on reads it
  // as off. Past that test the facade is known to be there, which the two panel functions rely on
  // when they dereference it.
  HDB_NAMESPACE* design = facade ? facade->get_design_namespace() : nullptr;
  return design ? HDB_SECTION::find_section(design->get_top_section(), HDB_SECTION_TYPE_SEU, "") : nullptr;
}

bool seu_report_is_on(HDB_SECTION const* section) {
  if (!section) return false;
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(section, ACF_VARIABLE_SEU_REPORT, true);
  // The report has to be asked for: an option that is not set counts as off.
  return option && option->get_value();
}

// 1.0, no change to the rates, when the design sets no multiplier.
double neutron_flux_multiplier(HDB_SECTION const* section) {
  auto const* option =
      HDB_DERIVED_OPTION<ACF_VALUE_DOUBLE>::get_single_option(section, ACF_VARIABLE_SEU_NEUTRON_FLUX_MULTIPLIER, true);
  return option ? option->get_value() : 1.0;
}

// The current device when its family has the panels; null otherwise or without one.
DEV_DEVICE const* tested_current_device() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  // Both reasons for having no panel give null, so callers need one test. The device is compared
  // first, since its family is read through it.
  if (!device || !PANEL::is_tested_family(device->get_basic_info()->get_family_enum())) return nullptr;
  return device;
}

// Everything the counting steps read, gathered after create_panel has tested it. Two families are
// kept because they may differ: device_family decides how DSP atoms are counted, facade_family is
// used for the placement, logic, channel, pin and raw counts.
struct PANEL_DESIGN {
  CMP_FACADE* facade;
  CDB_DB_ENTRIES* entries;
  CDB_CHIP_DB_ENTRY* chip;
  DEV_DEVICE const* device;
  DEV_FAMILY_ENUM device_family;
  DEV_FAMILY_ENUM facade_family;
};

// The design's atoms, each offered to the counters in turn until one takes it; the pins
// are entered by their pads.
void count_atoms(PANEL_DESIGN const& d, CUT_SEU_VALUES& v, std::map<unsigned int, CDB_ATOM_NODE*>& pads) {
  ATOM_COUNTING const counting;
  std::map<long long, int> alm_luts;
  std::vector<unsigned int> seen_blocks;
  DEV_PAD_INFO const* pad_info = d.device->get_pad_info();
  int lutrams = 0, rams = 0;
  for (CDB_ATOM_NODE* atom : d.chip->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN)) {
    // The || stops at the first counter that takes the atom, so no atom is counted twice. The LUT
    // test stands first and the pins are reached last.
    if (count_lut(atom, v, alm_luts, counting) || count_dsp_atom(atom, d.device_family)) continue;
    if (count_lutram(atom, v, counting.show_seu_debug)) {
      ++lutrams;
    } else if (count_emb(atom, v, seen_blocks, counting.show_seu_debug)) {
      ++rams;
    } else if (atom->is_pin()) {
      int const pad = pad_info->get_pad_id_by_global_id(static_cast<unsigned>(atom->get_location_index()));
      // A location without a pad gives a negative number and is skipped. If two atoms share a pad
      // the first one stays, so the pad counts as used once.
      if (pad >= 0) pads.try_emplace(static_cast<unsigned>(pad), atom);
    }
  }
  msg_vdebug_impl(2, "used lutram %d", lutrams);
  msg_vdebug_impl(2, "used embs %d", rams);
  msg_vdebug_impl(2, "used DSP %d", count_dsp);
}

// The order follows the data. The placement count comes before the register, logic and raw counts
// that read it; count_atoms fills count_dsp for the DSP blocks and pads for the pins. The raw
// counts come last, and the factor that some families need is applied at their end.
void count_design(PANEL_DESIGN const& d, CUT_SEU_VALUES& v) {
  CDB_ATOM_NETLIST* netlist = d.chip->get_atom_netlist();
  CUT_ATOM_COUNTER counter;
  counter.count_used_resources(netlist);
  add_transceiver_and_hard_block_counts(counter, v, d.facade_family);
  PLACEMENT_COUNT placement(netlist, d.facade_family, d.facade);
  add_register_counts(placement.ale, v);
  add_logic_configuration_counts(netlist, d.facade_family, placement.ale, v);
  std::map<unsigned int, CDB_ATOM_NODE*> pads;
  count_atoms(d, v, pads);
  add_dsp_block_counts(v, d.device_family);
  write_lut_debug_lines();
  add_hps_counts(counter, v);
  PANEL::routing_mux_count(d.device, d.entries, &v);
  add_io_aux_counts(counter, v);
  PANEL::gpio_count(d.device, &v, &pads, d.facade_family);
  add_raw_counts(*d.device, v, placement.ale.m_mlab_lab_count, d.facade_family);
}

// The five FIT columns of a row.
struct FIT_SUMS {
  int raw = 0, used = 0, exposed = 0, avf_half = 0, avf_quarter = 0;
};

FIT_SUMS group_sums(CUT_SEU_VALUES const& v, std::initializer_list<CUT_SEU_CATAGORIES> categories) {
  FIT_SUMS sums;
  for (CUT_SEU_CATAGORIES c : categories) {
    double const exposed = v.get_fit_rate_mitigation(c);
    // Rounded per category and then added, so a group row agrees with the whole numbers of its
    // parts: 1.4 and 1.4 give 1 + 1 = 2, not 3. Parts shown as "<1" may add 0 or 1.
    sums.raw += rounded_fit(v.get_fit_rate_raw(c));
    sums.used += rounded_fit(v.get_fit_rate_utilization(c));
    sums.exposed += rounded_fit(exposed);
    // Both are taken from the unrounded exposed rate. 3.0 gives 1.5 and 0.75, shown as 2 and 1;
    // starting from a rounded figure would add a second error.
    sums.avf_half += rounded_fit(exposed * 0.5);
    sums.avf_quarter += rounded_fit(exposed * 0.25);
  }
  return sums;
}

void add_group_row(RDB_TABLE_OBJECT* table, char const* label, FIT_SUMS const& s) {
  // The sums are whole numbers, so value_converter never turns a group figure into "<1"; only the
  // category rows can show that.
  table->add_row(rdb_create_row({label, value_converter(s.raw), value_converter(s.used), value_converter(s.exposed),
                                 value_converter(s.avf_half), value_converter(s.avf_quarter)}));
}

void add_category_row(RDB_TABLE_OBJECT* table, char const* label, CUT_SEU_VALUES const& v, CUT_SEU_CATAGORIES c) {
  double const exposed = v.get_fit_rate_mitigation(c);
  table->add_row(
      rdb_create_row({label, value_converter(v.get_fit_rate_raw(c)), value_converter(v.get_fit_rate_utilization(c)),
                      value_converter(exposed), value_converter(exposed * 0.5), value_converter(exposed * 0.25)}));
}

// The totals come as five separate references because create_ram_rows takes them that way, and it
// passes them straight on.
void add_sums(int& raw, int& used, int& exposed, int& avf_half, int& avf_quarter, FIT_SUMS const& s) {
  raw += s.raw;
  used += s.used;
  exposed += s.exposed;
  avf_half += s.avf_half;
  avf_quarter += s.avf_quarter;
}

void create_ram_rows(RDB_TABLE_OBJECT* table, int& raw, int& used, int& exposed, int& avf_half, int& avf_quarter,
                     CUT_SEU_VALUES* values) {
  CUT_SEU_VALUES const& v = *values;
  // All four memory categories enter the group line, even those whose own row is left out below
  // for the family. The rows shown may therefore add up to less than the line above them.
  FIT_SUMS const ram =
      group_sums(v, {CUT_SEU_CAT_HARD_IP_MEMORY, CUT_SEU_CAT_ERAM, CUT_SEU_CAT_MLAB, CUT_SEU_CAT_HPS_SRAM});
  add_group_row(table, "RAM", ram);
  CUT_SEU_FAMILIES const family = v.get_family();
  bool const small_family = family == CUT_SEU_FAMILY_6 || family == CUT_SEU_FAMILY_7;
  if (family != CUT_SEU_FAMILY_0 && !small_family)
    add_category_row(table, "   --HARD-IP (E.G. PCIe)", v, CUT_SEU_CAT_HARD_IP_MEMORY);
  add_category_row(table, "   --Embedded RAM", v, CUT_SEU_CAT_ERAM);
  if (!small_family) add_category_row(table, "   --MLAB (LUTRAM)", v, CUT_SEU_CAT_MLAB);
  // The row depends on the raw rate and not on use, so a device with a processor system shows it
  // with 0 used when the design leaves it idle.
  if (v.get_fit_rate_raw(CUT_SEU_CAT_HPS_SRAM) != 0.0)
    add_category_row(table, "   --HPS SRAM", v, CUT_SEU_CAT_HPS_SRAM);
  add_sums(raw, used, exposed, avf_half, avf_quarter, ram);
}

// The block registers' label names the family's medium RAM block by its bits.
char const* block_register_label(CUT_SEU_FAMILIES family) {
  switch (CUT_BIT_VALUE_PER_BLOCK::get_bit_value(family, CUT_SEU_BLOCK_MEDIUM_RAM, CUT_SEU_BIT_ERAM)) {
    case 10240:
      return "   --DSP/M10K FF";
    case 20480:
      return "   --DSP/M20K FF";
    default:
      return "   --DSP/M9K FF";
  }
}

void write_relstats(CUT_SEU_VALUES& v) {
  static constexpr std::pair<CUT_TRANSISTOR_CATEGORIES, char const*> k_blocks[] = {
      {CUT_TRANSISTOR_LAB_LOGIC, "LAB"},
      {CUT_TRANSISTOR_MLAB_LOGIC, "MLAB"},
      {CUT_TRANSISTOR_ERAM_ARRAY, "M20K_ERAM"},
      {CUT_TRANSISTOR_ERAM_LOGIC, "M20K_LOGIC"},
      {CUT_TRANSISTOR_DSP_LOGIC, "DSP"},
      {CUT_TRANSISTOR_LIM, "LIM"},
      {CUT_TRANSISTOR_LEIM, "LEIM"},
      {CUT_TRANSISTOR_DIM, "DIM"},
      {CUT_TRANSISTOR_GPIO, "GPIO"}};
  for (auto const& [category, name] : k_blocks) v.print_transistor_stats(category, name);
  // The totals do not exist before this call and are added in place, so it comes after the block
  // lines, before the two total lines, and only once for a values object.
  v.calculate_transistor_totals();
  v.print_transistor_stats(CUT_TRANSISTOR_ROUTING_TOTAL, "ROUTING TOTAL");
  v.print_transistor_stats(CUT_TRANSISTOR_TOTAL, "TOTAL");
}

int cram_bits(CUT_SEU_VALUES::BIT_COUNTS const& counts) {
  return static_cast<int>(counts[CUT_SEU_BIT_CRAM][CUT_SEU_CAT_LOGIC_CONFIG] +
                          counts[CUT_SEU_BIT_CRAM][CUT_SEU_CAT_ROUTING_CONFIG] +
                          counts[CUT_SEU_BIT_CRAM][CUT_SEU_CAT_IO_CONFIG]);
}

std::string fixed(int precision, double value) { return BREVANT::fmt_sprintf("%.*f", precision, value); }
}  // namespace

RDB_TABLE_OBJECT* CUT_RPT_SEU_PANEL::create_seu_table(CUT_SEU_VALUES* values) {
  CUT_SEU_VALUES& v = *values;
  RDB_TABLE_OBJECT* table = rdb_create_table("Projected SEU FIT by Component Usage");
  table->set_uneven_rows(true);  // the blank row has two cells
  table->add_row(rdb_create_row({"Component", "Raw", "Utilized", "w/ECC", "AVF 0.5", "AVF 0.25"}));
  // The rates must be there before the first row is made, and as they are added onto what the
  // object holds, a table may be created only once from the same values.
  v.calculate_fit_rates_raw();
  v.calculate_fit_rates_utilization();
  v.calculate_fit_rates_mitigation();
  msg_vdebug_impl(2, "%d utilized eram bits",
                  static_cast<int>(v.get_bit_count_utilization(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM)));
  msg_vdebug_impl(2, "%d mitigated eram bits",
                  static_cast<int>(v.get_bit_count_mitigation(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM)));

  // Serves twice: its first value is printed as the configuration row, then the RAM and register
  // groups are added to it. The last row is therefore exactly the sum of the three group rows.
  FIT_SUMS total = group_sums(v, {CUT_SEU_CAT_LOGIC_CONFIG, CUT_SEU_CAT_ROUTING_CONFIG, CUT_SEU_CAT_IO_CONFIG});
  add_group_row(table, "Configuration (CRAM)", total);
  add_category_row(table, "   --Logic", v, CUT_SEU_CAT_LOGIC_CONFIG);
  add_category_row(table, "   --Routing", v, CUT_SEU_CAT_ROUTING_CONFIG);
  add_category_row(table, "   --I/O config", v, CUT_SEU_CAT_IO_CONFIG);
  create_ram_rows(table, total.raw, total.used, total.exposed, total.avf_half, total.avf_quarter, values);
  FIT_SUMS const registers = group_sums(v, {CUT_SEU_CAT_HARD_IP_REGISTERS, CUT_SEU_CAT_BLOCK_REGISTERS,
                                            CUT_SEU_CAT_DESIGN_REGISTERS, CUT_SEU_CAT_HPS_REGISTERS});
  add_group_row(table, "Registers", registers);
  add_category_row(table, "   --Hard-IP FF", v, CUT_SEU_CAT_HARD_IP_REGISTERS);
  add_category_row(table, block_register_label(v.get_family()), v, CUT_SEU_CAT_BLOCK_REGISTERS);
  add_category_row(table, "   --Design FF", v, CUT_SEU_CAT_DESIGN_REGISTERS);
  if (v.get_fit_rate_raw(CUT_SEU_CAT_HPS_REGISTERS) != 0.0)
    add_category_row(table, "   --HPS FF", v, CUT_SEU_CAT_HPS_REGISTERS);
  add_sums(total.raw, total.used, total.exposed, total.avf_half, total.avf_quarter, registers);
  table->add_row(rdb_create_row(" ", " "));
  add_group_row(table, "TOTAL", total);

  // The transistor lines need both the switch and this family. They only write debug text, so the
  // table is the same with and without them.
  if (cfg_is_on("cut_seu_relstats", false) && v.get_family() == CUT_SEU_FAMILY_4) write_relstats(v);
  if (v.get_family() == CUT_SEU_FAMILY_5)
    table->set_footer("Note: Current SEU report excludes HSSI and PCIe for Veltrona 10");
  msg_vdebug_impl(2, "%d raw cram bits", cram_bits(v.m_bit_count_raw));
  msg_vdebug_impl(2, "%d utilized cram bits", cram_bits(v.m_bit_count_utilization));
  return table;
}

// Null means there is nothing to show: the panel is disabled, the option is off, the design has no
// entries or the device's family is not tested. Entries without a chip entry are an internal error
// instead.
RDB_TABLE_OBJECT* CUT_RPT_SEU_PANEL::create_panel(CMP_FACADE* facade, bool enable) {
  if (!enable) return nullptr;
  HDB_SECTION const* section = seu_section(facade);
  if (!seu_report_is_on(section)) return nullptr;
  CDB_DB_ENTRIES* entries = CDB_CMP_ENTRY::get_db_entries(facade->get_design_namespace());
  if (!entries) return nullptr;
  CDB_CHIP_DB_ENTRY* chip_entry = entries->get_chip_db_entry();
  if (!(chip_entry != 0)) KINTERNAL_ERROR("chip_entry != 0");
  DEV_DEVICE const* device = tested_current_device();
  if (!device) return nullptr;

  // From here to the table the order counts: tallies and transistor sums start at zero, then the
  // family and the flux are set, and only then is the design counted. Counting before
  // set_tech_type would read the tables for the wrong family.
  reset_tallies();
  DEV_FAMILY_ENUM const device_family = device->get_basic_info()->get_family_enum();
  CUT_SEU_VALUES values{};
  values.initialize_transistor_values();
  values.set_tech_type(device_family);
  values.set_neutron_flux(neutron_flux_multiplier(section));
  count_design({facade, entries, chip_entry, device, device_family, facade->get_base_family()}, values);
  return create_seu_table(&values);
}

RDB_TABLE_OBJECT* CUT_RPT_SEU_PANEL::create_panel_seu_input(CMP_FACADE* facade, bool enable) {
  if (!enable) return nullptr;
  HDB_SECTION const* section = seu_section(facade);
  // Applies the same conditions as create_panel, so the two tables appear together or not at all.
  // Nothing is counted here, and the file-wide tallies stay untouched, so the order of the two
  // calls does not matter.
  if (!seu_report_is_on(section) || !tested_current_device()) return nullptr;
  CDB_DB_ENTRIES* entries = CDB_CMP_ENTRY::get_db_entries(facade->get_design_namespace());
  if (!entries) return nullptr;
  CDB_CHIP_DB_ENTRY const* chip = entries->get_chip_db_entry();
  if (!(chip != 0)) KINTERNAL_ERROR("chip != 0");

  RDB_TABLE_OBJECT* table = rdb_create_table("SEU FIT Parameters");
  table->add_row(rdb_create_row("Parameter", "value"));
  table->add_row(rdb_create_row("Device", chip->get_device_name()));
  // Altitude, neutron flux and alpha flux are fixed text that takes no part in the calculation;
  // changing them here changes no rate. Only the device name and the multiplier come from the
  // design, and the multiplier is the one that create_panel hands to the values.
  table->add_row(rdb_create_row("Altitude", fixed(2, 0.0)));
  std::string flux = "JESD - 89A assuming sea - level(> 10 MeV) ";
  flux.append(fixed(2, 13.0)).append(" n / hr / cm2");
  table->add_row(rdb_create_row("Neutron Flux", flux));
  table->add_row(rdb_create_row("Neutron Flux Multiplier", fixed(3, neutron_flux_multiplier(section))));
  table->add_row(rdb_create_row("Alpha Flux", fixed(3, 0.001).append(" CPH/cm^2")));
  return table;
}
