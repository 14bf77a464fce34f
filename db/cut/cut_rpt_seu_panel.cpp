#include "cut_rpt_seu_panel_sys.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "brevant_fmt_sys.h"
#include "cfg/cfg.h"
#include "cut_rpt_seu_panel_impl.h"
#include "mem/mem_initializer.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int bit_index(int family, int bit, int block) {
  return (family * k_cut_seu_bit_types + bit) * k_cut_seu_block_types + block;
}
constexpr int routing_index(int count, int family, int index) {
  return (count * k_cut_seu_families + family) * k_cut_seu_routing_indexes + index;
}

constexpr int transistor_index(int type, int category) { return type * k_cut_seu_transistor_categories + category; }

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

void add_block_bits(BIT_COUNTS& counts, CUT_SEU_FAMILIES family, CUT_SEU_BIT_TYPE bit, CUT_SEU_CATAGORIES category,
                    int n, CUT_SEU_BLOCK_TYPES block) {
  counts[bit][category] += static_cast<std::uint32_t>(n) * CUT_BIT_VALUE_PER_BLOCK::get_bit_value(family, block, bit);
}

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
      double const per_unit = cfg_is_on("cut_seu_use_larger_number", false) ? 0.0009765625 : 9.5367431640625e-7;
      double const share = static_cast<std::int32_t>(counts[b][category]) * per_unit;
      alpha += CUT_FIT_RATE_TABLE::get_fit_rate_alpha(tech, bit) * share;
      neutron += CUT_FIT_RATE_TABLE::get_fit_rate_neutron(tech, bit) * (share * neutron_flux);
    }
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

void CUT_SEU_VALUES::set_tech_type(DEV_FAMILY_ENUM family) {
  m_family = seu_family_of(family);
  m_tech_type = CUT_FAMILY_TO_TECHNOLOGY::get_technology(m_family);
}

void CUT_SEU_VALUES::set_neutron_flux(double flux) { m_neutron_flux = flux; }
double CUT_SEU_VALUES::get_neutron_flux() const { return m_neutron_flux; }
CUT_SEU_FAMILIES CUT_SEU_VALUES::get_family() const { return m_family; }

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
  std::int64_t const added =
      use_table ? std::int64_t{n} * CUT_BIT_VALUE_PER_BLOCK::get_transistor_value(type, category) : n;
  if (type == CUT_TRANSISTOR_PMOS) pmos[category] += added;
  if (type == CUT_TRANSISTOR_NMOS) nmos[category] += added;
}
}  // namespace

void CUT_SEU_VALUES::increment_transistor_count_raw(CUT_TRANSISTOR_TYPE type, CUT_TRANSISTOR_CATEGORIES category,
                                                    int n, int use_table) {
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
  for (int category = 0; category <= CUT_TRANSISTOR_DSP_LIM; ++category)
    m_pmos_raw[category] = m_nmos_raw[category] = m_pmos_util[category] = m_nmos_util[category] = 0;
}

void CUT_SEU_VALUES::calculate_transistor_totals() {
  for (int i = 0; i < CUT_TRANSISTOR_TOTAL; ++i) {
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
  float const percentage = raw == 0 ? 0.0f : static_cast<float>(used) / static_cast<float>(raw) * 100.0f;
  msg_vdebug_impl(2, "%s",
                  BREVANT::fmt_sprintf("RELSTATS %s: nmos %lld/%lld pmos %lld/%lld total %lld/%lld, percentage "
                                       "used: %f%%",
                                       name, nmos_used, nmos_raw, pmos_used, pmos_raw, used, raw,
                                       static_cast<double>(percentage))
                      .c_str());
}

std::string value_converter(double value) {
  if (!cfg_is_on("cut_seu_use_real_numbers", false) && value < 1.0 && value != 0) return "<1";
  if (std::isnan(value)) return "0";
  double const rounded = std::round(value);
  std::int32_t number = 0;
  if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
    number = std::numeric_limits<std::int32_t>::max();
  else if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
    number = std::numeric_limits<std::int32_t>::min();
  else
    number = static_cast<std::int32_t>(rounded);
  return std::to_string(number);
}
