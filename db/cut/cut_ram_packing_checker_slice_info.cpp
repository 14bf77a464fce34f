// The RAM packer's slice and group records.
#include "cut_ram_packing_checker_slice_info_sys.h"

#include <algorithm>

#include "cdb/cdb_atom_term.h"
#include "dsym/dsym.h"
#include "gen/gen_util.h"
#include "msg/msg_internal_error.h"

namespace {

// Two byte-enable terms carry the same signal: both unconnected, both tied to the same
// constant, or both driven by one source output (their inversions aside).
bool same_byte_enable(CDB_ATOM_ITERM const* x, CDB_ATOM_ITERM const* y) {
  bool const x_connected = cdb_is_connected(x);
  bool const y_connected = cdb_is_connected(y);
  if (!x_connected || !y_connected) return x_connected == y_connected;
  bool const x_constant = x->is_vcc_or_gnd();
  bool const y_constant = y->is_vcc_or_gnd();
  // A constant never matches a driven term. Two constants are told apart by their inversion flag,
  // which is ignored for driven terms.
  if (x_constant || y_constant) return x_constant && y_constant && x->is_inverted() == y->is_inverted();
  return x->get_source(CDB_TRAVERSE::FLATTEN) == y->get_source(CDB_TRAVERSE::FLATTEN);
}

// Compares position by position, so the order of the terms matters. Lists of different length
// differ, and two empty lists are equal.
bool same_byte_enables(std::vector<CDB_ATOM_ITERM*> const& kept, std::vector<CDB_ATOM_ITERM*> const& given) {
  return std::equal(kept.begin(), kept.end(), given.begin(), given.end(), same_byte_enable);
}

// Byte-sized enables: each enable covers 8 or 9 data bits.
bool has_byte_sized_enables(std::uint32_t data_width, std::uint32_t mask_width) {
  if (data_width == 0 || mask_width == 0) return false;
  // The division drops the remainder: 36 bits over 4 enables give 9, 32 over 4 give 8 and 35 over
  // 4 also give 8. The test above keeps a mask width of 0 from reaching it.
  std::uint32_t const bits_per_enable = data_width / mask_width;
  return bits_per_enable == 8 || bits_per_enable == 9;
}

bool setting_is(std::string const& setting, char const* value) { return gen_stricmp(setting.c_str(), value) == 0; }

}  // namespace

// The result indexes arrays of two entries, port A first, so another port value must be stopped
// here.
unsigned CUT_RAM_PACKING_CHECKER_SLICE_INFO::port_index(CDB_RAM_PORT_ENUM port) {
  if (port != CDB_RAM_PORT_A && port != CDB_RAM_PORT_B) KINTERNAL_ERROR("port == CDB_RAM_PORT_A || port == CDB_RAM_PORT_B");
  return port;
}

// Appends to the terms already held instead of replacing them. Giving the same terms twice would
// shift the positions that get_input_term_by_type counts.
void CUT_RAM_PACKING_CHECKER_SLICE_INFO::set_iterms(std::vector<CDB_ATOM_ITERM*> const& iterms) {
  m_iterms.insert(m_iterms.end(), iterms.begin(), iterms.end());
}

bool CUT_RAM_PACKING_CHECKER_SLICE_INFO::ram_mode_is(CUT_RAM_MODE const& flags, CDB_RAM_PORT_ENUM port) const {
  CUT_RAM_MODE const& mode = side(port).ram_mode;
  if (mode.size() != flags.size()) KINTERNAL_ERROR("size() == rhs.size()");
  return mode.test_any(flags);
}

// Mode 1 is also the answer for a port that has no same-port flag at all.
unsigned CUT_RAM_PACKING_CHECKER_SLICE_INFO::get_feed_through_mode(CDB_RAM_PORT_ENUM port) const {
  return ram_mode_is(CDB_RAM_SAME_PORT_OLD_DATA, port) ? 0 : 1;
}

CDB_ATOM_ITERM* CUT_RAM_PACKING_CHECKER_SLICE_INFO::get_input_term_by_type(DB_INPUT_PORT_TYPE type,
                                                                         std::uint16_t index) const {
  // The largest enumerator serves as the "no port" marker and has no term to search for.
  if (type == dsym_get_max_enum<DB_INPUT_PORT_TYPE>()) return nullptr;
  unsigned seen = 0;
  for (CDB_ATOM_ITERM* term : m_iterms) {
    if (term->get_port_type() != type) continue;
    // The index counts only terms of the wanted type, in the order they were added: index 2 yields
    // the third such term. Too large an index ends in nullptr.
    if (seen++ == index) return term;
  }
  return nullptr;
}

// The totals start with the widths of the founding slice, so that slice must not be passed to
// add_data_width again. The inherited per-slice widths stay as they are while the totals grow.
CUT_RAM_PACKING_GROUP_INFO::CUT_RAM_PACKING_GROUP_INFO(CUT_RAM_PACKING_CHECKER_SLICE_INFO const& slice,
                                                       std::uint32_t group_number, std::int32_t group_marker,
                                                       std::vector<std::int32_t> const& node_ids)
    : CUT_RAM_PACKING_CHECKER_SLICE_INFO(slice),
      group_number(group_number),
      group_marker(group_marker),
      node_ids(node_ids),
      m_total_data_width{slice.get_data_width(CDB_RAM_PORT_A), slice.get_data_width(CDB_RAM_PORT_B)} {}

void CUT_RAM_PACKING_GROUP_INFO::add_data_width(std::uint32_t width, CDB_RAM_PORT_ENUM port) {
  m_total_data_width[port_index(port)] += width;
}

void CUT_RAM_PACKING_GROUP_INFO::add_data_width(CUT_RAM_PACKING_CHECKER_SLICE_INFO const& slice) {
  add_data_width(slice.get_data_width(CDB_RAM_PORT_A), CDB_RAM_PORT_A);
  add_data_width(slice.get_data_width(CDB_RAM_PORT_B), CDB_RAM_PORT_B);
}

std::uint32_t CUT_RAM_PACKING_GROUP_INFO::get_total_data_width(CDB_RAM_PORT_ENUM port) const {
  return m_total_data_width[port_index(port)];
}

// Returns true if the slices joined an existing entry and false if a new one was added. Both ports
// must match: 4 slices followed by 5 with the same signals leave one entry with a count of 9.
bool CUT_RAM_PACKING_GROUP_INFO::add_byte_enable_and_slice_count_info(std::vector<CDB_ATOM_ITERM*> const& port_a_terms,
                                                                      std::vector<CDB_ATOM_ITERM*> const& port_b_terms,
                                                                      std::uint32_t slice_count) {
  for (auto& [signals, count] : byte_enable_groups) {
    if (same_byte_enables(signals.port_a_byte_enables, port_a_terms) &&
        same_byte_enables(signals.port_b_byte_enables, port_b_terms)) {
      count += slice_count;
      return true;
    }
  }
  byte_enable_groups.push_back({CDB_BYTE_ENABLE_INFO{port_a_terms, port_b_terms}, slice_count});
  return false;
}

std::uint32_t CUT_RAM_PACKING_GROUP_INFO::get_num_ram_group_byte_enables(std::uint32_t& port_a_count,
                                                                         std::uint32_t& port_b_count) const {
  port_a_count = port_b_count = 0;
  std::uint32_t const width_a = get_data_width(CDB_RAM_PORT_A);
  std::uint32_t const width_b = get_data_width(CDB_RAM_PORT_B);
  bool const byte_sized = has_byte_sized_enables(width_a, get_byte_ena_mask_width(CDB_RAM_PORT_A)) ||
                          has_byte_sized_enables(width_b, get_byte_ena_mask_width(CDB_RAM_PORT_B));
  // Uses the widths of the founding slice, not the group totals. Widths 36 and 9 give 4, whichever
  // port is wider; a port of width 0 gives 1 and avoids a division by zero.
  std::uint32_t const ratio =
      width_a != 0 && width_b != 0 ? std::max(width_a, width_b) / std::min(width_a, width_b) : 1;
  for (auto const& [signals, count] : byte_enable_groups) {
    auto const a_terms = static_cast<std::uint32_t>(signals.port_a_byte_enables.size());
    auto const b_terms = static_cast<std::uint32_t>(signals.port_b_byte_enables.size());
    if (byte_sized) {
      port_a_count += a_terms;
      port_b_count += b_terms;
      continue;
    }
    // Rounds up to blocks of nine slices: 9 slices make 1 block, 10 make 2.
    std::uint32_t const blocks = (count + 8) / 9;
    // The wider port is charged the ratio. With widths 4 and 1 and 10 slices, port A gets 2 * 4 =
    // 8 and port B gets 2; a port without enable terms adds nothing below.
    std::uint32_t const a_share = width_a >= width_b ? blocks * ratio : blocks;
    std::uint32_t const b_share = width_a >= width_b ? blocks : blocks * ratio;
    if (a_terms > 0) port_a_count += a_share;
    if (b_terms > 0) port_b_count += b_share;
  }
  return ratio;
}

bool CUT_RAM_PACKING_GROUP_INFO::dont_power_optimize() const { return setting_is(power_optimize_setting, "ON"); }
bool CUT_RAM_PACKING_GROUP_INFO::possibly_power_optimize() const {
  return setting_is(power_optimize_setting, "POSSIBLE");
}
// This query and the two after it compare one string with different values, so at most one of them
// is true; for another value all three are false.
bool CUT_RAM_PACKING_GROUP_INFO::use_default_power_optimization() const {
  return setting_is(power_optimization_mode, "AUTO");
}
bool CUT_RAM_PACKING_GROUP_INFO::use_extra_power_optimization() const {
  return setting_is(power_optimization_mode, "ALL");
}
bool CUT_RAM_PACKING_GROUP_INFO::use_balancer_power_optimization() const {
  return setting_is(power_optimization_mode, "BALANCER");
}
