// The Freyamo family's legality visitors: the block-RAM (M20K) check.
#include <bit>
#include <memory>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_atom_ram_legality.h"
#include "cut_msgs.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"

namespace {

constexpr CDB_RAM_FLAG_ENUM FREYAMO_RAM_KINDS[] = {CDB_RAM_ROM, CDB_RAM_SINGLE_PORT, CDB_RAM_DUAL_PORT,
                                                   CDB_RAM_BIDIR_DUAL_PORT, CDB_RAM_QUAD_PORT};

CUT_RAM_FAMILY const& freyamo_ram() {
  static CUT_RAM_FAMILY const family{DEV_FAMILY_FREYAMO,
                                     FREYAMO_RAM_KINDS,
                                     {CDB_RAM_INPUT_CLOCK1, CDB_RAM_OUTPUT_CLOCK1},
                                     {CDB_RAM_BIDIR_DUAL_PORT, CDB_RAM_QUAD_PORT}};
  return family;
}

// The widest width ratio a dual-port mode allows for two different widths: both powers
// of two, or both multiples of 5 with at most two bits set (5, 10, 20, 40 ...); 0 for
// any other pair, a width of 0 included.
unsigned allowed_width_ratio(unsigned width_a, unsigned width_b, bool simple) {
  if (width_a == 0 || width_b == 0) return 0;
  if (std::has_single_bit(width_a) && std::has_single_bit(width_b)) return simple ? 32 : 16;
  auto const is_fives = [](unsigned width) { return std::popcount(width) <= 2 && width % 5 == 0; };
  if (is_fives(width_a) && is_fives(width_b)) return simple ? 8 : 4;
  return 0;
}

// F1: the two data widths of a dual-port RAM.
void check_mixed_widths(CUT_RAM_CHECK const& ram) {
  unsigned const width_a = CUT_RAM_UTIL::get_data_width(ram.m_atom, CDB_RAM_PORT_A);
  unsigned const width_b = CUT_RAM_UTIL::get_data_width(ram.m_atom, CDB_RAM_PORT_B);
  if (width_a == width_b) return;
  bool const simple = ram.is_kind(CDB_RAM_DUAL_PORT);
  char const* const mode = simple ? "simple_dual_port" : "bidir_dual_port";
  unsigned const ratio = allowed_width_ratio(width_a, width_b, simple);
  if (ratio == 0) {
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_MIXED_WIDTH_COMBINATION(ram.m_name, mode, static_cast<int>(width_a),
                                                                       static_cast<int>(width_b)));
  } else if (width_a / width_b > ratio || width_b / width_a > ratio) {
    ram.post_error(MSG_CUT::E::CUT_RAM_INVALID_MIXED_WIDTH_RATIO(ram.m_name, mode, static_cast<int>(ratio)));
  }
}

// F2.
void check_clk0(CUT_RAM_CHECK const& ram) {
  if (!cdb_is_connected(ram.m_clk0, false)) ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_NO_CLK0(ram.m_name));
}

bool is_connected(CUT_RAM_CHECK const& ram, DB_INPUT_PORT_TYPE port) {
  return cdb_is_connected(ram.m_atom->get_input_term_by_type(port), false);
}

// A clock enable, the mode flags that use it and the clock it goes with.
struct CLOCK_ENABLE {
  DB_INPUT_PORT_TYPE port;
  char const* name;
  CDB_RAM_FLAG_ENUM flags[2];
  DB_INPUT_PORT_TYPE clock;
  char const* clock_name;
};

constexpr CLOCK_ENABLE FREYAMO_CLOCK_ENABLES[] = {
    {DB_IPORT_CLOCK_ENABLE0, "ena0", {CDB_RAM_INPUT_CE0, CDB_RAM_OUTPUT_CE0}, DB_CLOCK0, "clk0"},
    {DB_IPORT_CLOCK_ENABLE1, "ena1", {CDB_RAM_INPUT_CE1, CDB_RAM_OUTPUT_CE1}, DB_CLOCK1, "clk1"},
    {DB_IPORT_CLOCK_ENABLE2, "ena2", {CDB_RAM_INPUT_CE2, CDB_RAM_INPUT_CE2}, DB_CLOCK0, "clk0"},
    {DB_IPORT_CLOCK_ENABLE3, "ena3", {CDB_RAM_INPUT_CE3, CDB_RAM_INPUT_CE3}, DB_CLOCK1, "clk1"},
};

// F3: each clock enable in use is connected, and so is its clock.
void check_clock_enables(CUT_RAM_CHECK const& ram) {
  for (CLOCK_ENABLE const& enable : FREYAMO_CLOCK_ENABLES) {
    if (!ram.m_mc.test(enable.flags[0]) && !ram.m_mc.test(enable.flags[1])) continue;
    if (!is_connected(ram, enable.port))
      ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, enable.name));
    else if (!is_connected(ram, enable.clock))
      ram.post_error(MSG_CUT::E::CUT_RAM_ENA_NO_CLK(ram.m_name, enable.name, enable.clock_name));
  }
}

// The clear-usage flags of the mode: asynchronous clears 89 and 90, synchronous 91 and 92.
CUT_RAM_MODE const& asynchronous_clear_flags() {
  static CUT_RAM_MODE const flags{CDB_RAM_FLAG_89, CDB_RAM_FLAG_90};
  return flags;
}
CUT_RAM_MODE const& synchronous_clear_flags() {
  static CUT_RAM_MODE const flags{CDB_RAM_FLAG_91, CDB_RAM_FLAG_92};
  return flags;
}

bool is_address_cleared(CDB_PORT_B_ADDRESS_CLEAR_ENUM clear) {
  return clear == CDB_PORT_B_ADDRESS_CLEAR_CLEAR0 || clear == CDB_PORT_B_ADDRESS_CLEAR_CLEAR1;
}

// F4: clears in use need one of their pair of clear ports (aclear0/aclear1 are ports
// 39/40, sclear0/sclear1 ports 30/31).
void check_clears(CUT_RAM_CHECK const& ram) {
  bool const asynchronous = ram.m_mc.test_any(asynchronous_clear_flags()) ||
                            CUT_RAM_UTIL::get_port_a_address_clear(ram.m_atom) == CDB_PORT_A_ADDRESS_CLEAR_CLEAR0 ||
                            is_address_cleared(CUT_RAM_UTIL::get_port_b_address_clear(ram.m_atom));
  if (asynchronous && !is_connected(ram, DB_IPORT_39) && !is_connected(ram, DB_IPORT_40))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "aclear0 or aclear1"));
  if (ram.m_mc.test_any(synchronous_clear_flags()) && !is_connected(ram, DB_IPORT_SCLR) &&
      !is_connected(ram, DB_IPORT_31))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "sclear0 or sclear1"));
}

}  // namespace

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_freyamo_ram(CDB_ATOM_DYNAMIC* atom) {
  CUT_RAM_CHECK ram(*this, atom, freyamo_ram());
  static CFG_READ_ONCE_SWITCH const skip_all_legality_checks("fym_m20k_skip_cut_legality_checks", false);
  static CFG_READ_ONCE_SWITCH const m20k_cut_legality_entry_msg("m20k_cut_legality_entry_msg", true);
  static CFG_READ_ONCE_SWITCH const allow_x40_ecc("kestramo_allow_x40_ecc", false);
  // The bus-width check's verdict does not count for this atom.
  m_is_legal = true;
  if (ram.is_skipped(skip_all_legality_checks.is_on())) return;
  if (m20k_cut_legality_entry_msg.is_on())
    msg_vdebug_impl(2, "Entering Cut Legality Check for FYM M20K. ATOM - %s", ram.m_name.c_str());
  if (!ram.read_connections()) return;

  ram.check_data_ports();
  if (ram.is_kind(CDB_RAM_DUAL_PORT) || ram.is_kind(CDB_RAM_BIDIR_DUAL_PORT)) check_mixed_widths(ram);
  ram.check_port_b_byte_enables();
  ram.check_addresses();
  check_clk0(ram);
  ram.check_stuck_clocks();
  check_clock_enables(ram);
  check_clears(ram);
  check_buried_ports(atom);
  ram.check_ecc(allow_x40_ecc.is_on());
  ram.check_mixed_port_feed_through();
}
