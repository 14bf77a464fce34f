// The block-RAM (M20K) check of the Duskavel family: besides the shared rules, its own
// clock rules, the paired clears clr0 and clr1, the address pairing of a single-port RAM
// and the read-before-write rule that three switches relax.
#include <algorithm>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_ram_legality.h"
#include "cut_msgs.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "wys/wys_info.h"

namespace {

constexpr CDB_RAM_FLAG_ENUM DUSKAVEL_RAM_KINDS[] = {CDB_RAM_ROM, CDB_RAM_SINGLE_PORT, CDB_RAM_DUAL_PORT,
                                                    CDB_RAM_BIDIR_DUAL_PORT};

// Port B's input registers, each a usage flag with the flag that clocks it by clk1.
struct INPUT_REGISTER {
  CDB_RAM_FLAG_ENUM used;
  CDB_RAM_FLAG_ENUM on_clk1;
};
constexpr INPUT_REGISTER PORT_B_INPUT_REGISTERS[] = {
    {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1}, {CDB_RAM_FLAG_13, CDB_RAM_FLAG_23},
    {CDB_RAM_REG_INPUT, CDB_RAM_PORT_B_INPUT_CLOCK1}, {CDB_RAM_FLAG_12, CDB_RAM_FLAG_47},
    {CDB_RAM_FLAG_49, CDB_RAM_FLAG_50},
};

// The clk1-select flags of the input registers.
CUT_RAM_MODE const& input_clk1_flags() {
  static CUT_RAM_MODE const flags{CDB_RAM_FLAG_23, CDB_RAM_INPUT_CLOCK1, CDB_RAM_PORT_B_INPUT_CLOCK1, CDB_RAM_FLAG_47,
                                  CDB_RAM_FLAG_50};
  return flags;
}

CUT_RAM_FAMILY const& duskavel_ram() {
  static CUT_RAM_FAMILY const family{DEV_FAMILY_DUSKAVEL, DUSKAVEL_RAM_KINDS,
                                     input_clk1_flags() | CUT_RAM_MODE{CDB_RAM_OUTPUT_CLOCK1},
                                     CUT_RAM_MODE{CDB_RAM_BIDIR_DUAL_PORT}, true};
  return family;
}

// Orders input terms by their literal index, the index within their port.
struct CUT_ATOM_LESS_LITERAL_INDEX {
  bool operator()(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b) const {
    return a->get_port_index() < b->get_port_index();
  }
};

bool same_signal(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b) {
  return a->get_source(CDB_TRAVERSE::FLATTEN) == b->get_source(CDB_TRAVERSE::FLATTEN) &&
         a->is_inverted() == b->is_inverted();
}

// Whether a single-port RAM reads and writes through one set of address signals: port
// B's connected address inputs are none, or pair up by index with port A's, each pair
// with one source and one inversion.
bool addresses_pair_up(CDB_ATOM_NODE const* atom) {
  std::vector<CDB_ATOM_ITERM const*> port_a, port_b;
  for (CDB_ATOM_ITERM const* term : atom->iterms()) {
    if (!term->is_connected(false)) continue;
    if (term->is_used_as(DB_IPORT_PORT_B_ADDRESS)) port_b.push_back(term);
    if (term->is_used_as(DB_IPORT_PORT_A_ADDRESS)) port_a.push_back(term);
  }
  if (port_a.size() != port_b.size()) return port_b.empty();
  std::ranges::sort(port_a, CUT_ATOM_LESS_LITERAL_INDEX());
  std::ranges::sort(port_b, CUT_ATOM_LESS_LITERAL_INDEX());
  return std::ranges::equal(port_a, port_b, same_signal);
}

// D1. Unpaired addresses are a fault of the design file; outside post-fit mode it is
// reported as port B's addresses not matching.
void check_single_port_addresses(CUT_RAM_CHECK const& ram) {
  if (addresses_pair_up(ram.m_atom)) return;
  if (ram.m_impl.m_post_fit_mode)
    ram.m_impl.set_legal(false);
  else
    ram.post_error(MSG_CUT::E::CUT_RAM_PORT_MISMATCH(ram.m_name, "Port B, Address"));
}

bool is_connected(CUT_RAM_CHECK const& ram, DB_INPUT_PORT_TYPE port) {
  return cdb_is_connected(ram.m_atom->get_input_term_by_type(port), false);
}

// D2 to D4 and R10 for clk1. A clk0 tied to a constant counts as missing.
void check_clocks(CUT_RAM_CHECK const& ram) {
  bool const clk0_missing = !cdb_is_connected(ram.m_clk0, false) || ram.m_clk0->is_vcc_or_gnd();
  if (clk0_missing && !cfg_is_on("allow_unconnected_ram_clk0", false))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_NO_CLK0(ram.m_name));
  if (ram.m_ma.test_any(input_clk1_flags()))
    ram.post_error(MSG_CUT::E::CUT_RAM_PORT_A_INPUTS_CANT_USE_CLK1(ram.m_name));
  if (!ram.uses_clk1()) return;
  if (!cdb_is_connected(ram.m_clk1, false))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "clk1"));
  ram.check_stuck_clk1();
}

// D5: port B's input registers in use share one clock.
void check_port_b_input_clocks(CUT_RAM_CHECK const& ram) {
  INPUT_REGISTER const* reference = nullptr;
  for (INPUT_REGISTER const& reg : PORT_B_INPUT_REGISTERS) {
    if (!ram.m_mb.test(reg.used)) continue;
    if (!reference) {
      reference = &reg;
    } else if (ram.m_mb.test(reg.on_clk1) != ram.m_mb.test(reference->on_clk1)) {
      ram.post_error(MSG_CUT::E::CUT_RAM_USE_SAME_CLOCK_FOR_ALL_INPUT_REGS(ram.m_name, "Port B"));
      return;
    }
  }
}

// D6: a clear in use selects clr1 by its partner flag (20 by 26, 21 by 28), except that
// port A's input clear always needs clr0.
void check_clears(CUT_RAM_CHECK const& ram) {
  CUT_RAM_MODE const& ma = ram.m_ma;
  CUT_RAM_MODE const& mb = ram.m_mb;
  bool const clr0 = ma.test(CDB_RAM_CLEAR_INPUT) ||
                    (ma.test(CDB_RAM_CLEAR_OUTPUT) && !ma.test(CDB_RAM_OUTPUT_CLEAR1)) ||
                    (mb.test(CDB_RAM_CLEAR_INPUT) && !mb.test(CDB_RAM_INPUT_CLEAR1)) ||
                    (mb.test(CDB_RAM_CLEAR_OUTPUT) && !mb.test(CDB_RAM_OUTPUT_CLEAR1));
  if (clr0 && !is_connected(ram, DB_IPORT_39))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "clr0"));
  bool const clr1 = ram.m_mc.test(CDB_RAM_INPUT_CLEAR1) || ram.m_mc.test(CDB_RAM_OUTPUT_CLEAR1);
  if (clr1 && !is_connected(ram, DB_IPORT_40))
    ram.post_error(MSG_CUT::E::CUT_ZEM_RAM_USE_UNCONNECTED_PORT(ram.m_name, "clr1"));
}

bool reads_before_write(CUT_RAM_CHECK const& ram, CDB_RAM_PORT_ENUM port) {
  return CUT_RAM_UTIL::ram_mode_is(ram.m_atom, port, CDB_RAM_SAME_PORT_OLD_DATA) ||
         CUT_RAM_UTIL::ram_mode_is(ram.m_atom, port, CDB_RAM_SAME_PORT_NEW_DATA_2);
}

// The primitive tables' physical implementation that names the parameters.
constexpr int PRIMITIVE_PHYS_IMPL = 1;

// D7: read-before-write on a port that writes, unless its mode's switch allows it.
void check_read_before_write(CUT_RAM_CHECK const& ram, bool tdp_allowed, bool sp_allowed) {
  bool const a = reads_before_write(ram, CDB_RAM_PORT_A);
  bool const b = reads_before_write(ram, CDB_RAM_PORT_B);
  bool const a_writes = ram.m_data_a >= 1;
  bool const b_writes = ram.m_data_b >= 1;
  char const* mode = nullptr;
  if (ram.is_kind(CDB_RAM_BIDIR_DUAL_PORT) && !tdp_allowed && ((a && (a_writes || b)) || (b && b_writes)))
    mode = "bidir_dual_port";
  if (ram.is_kind(CDB_RAM_SINGLE_PORT) && !sp_allowed && ((a && a_writes) || (b && b_writes)))
    mode = "single_port";
  if (!mode) return;
  CDB_WYSIWYG_TYPE const type = ram.m_atom->get_wysiwyg_type();
  ram.post_error(MSG_CUT::E::CUT_VV_RAM_UNSUPPORTED_RBW_MODE(
      WYS_INFO::get_string_for_param_type(type, WYS_PARAM_PORT_A_READ_DURING_WRITE_MODE, PRIMITIVE_PHYS_IMPL),
      WYS_INFO::get_string_for_param_type(type, WYS_PARAM_PORT_B_READ_DURING_WRITE_MODE, PRIMITIVE_PHYS_IMPL), mode,
      ram.m_name));
}

}  // namespace

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_ram(CDB_ATOM_DYNAMIC* atom) {
  CUT_RAM_CHECK ram(*this, atom, duskavel_ram());
  static CFG_READ_ONCE_SWITCH const skip_all_legality_checks("du_m20k_skip_all_legality_checks", false);
  static CFG_READ_ONCE_SWITCH const du_enable_all_read_before_write_modes("du_enable_all_read_before_write_modes",
                                                                          false);
  static CFG_READ_ONCE_SWITCH const du_enable_sp_read_before_write_modes("du_enable_sp_read_before_write_modes",
                                                                         false);
  static CFG_READ_ONCE_SWITCH const du_enable_tdp_read_before_write_modes("du_enable_tdp_read_before_write_modes",
                                                                          false);
  if (ram.is_skipped(skip_all_legality_checks.is_on())) return;
  if (!ram.read_connections()) return;

  ram.check_extra_ports(check_single_port_addresses);
  ram.check_data_widths();
  ram.check_port_a_byte_enables();
  ram.check_port_b_byte_enable_width();
  ram.check_addresses();
  check_clocks(ram);
  check_port_b_input_clocks(ram);
  check_clears(ram);
  check_buried_ports(atom);
  static CFG_READ_ONCE_SWITCH const allow_x40_ecc("duskavel_allow_x40_ecc", false);
  ram.check_ecc(allow_x40_ecc.is_on(), false);
  if (!du_enable_all_read_before_write_modes.is_on())
    check_read_before_write(ram, du_enable_tdp_read_before_write_modes.is_on(),
                            du_enable_sp_read_before_write_modes.is_on());
  ram.check_mixed_port_feed_through();
}
