// Whether a RAM slice whose block type is left open may be implemented as a LUT-RAM.
#include <initializer_list>
#include <optional>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_lcell_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_signal_sys.h"
#include "dmgr/dmgr_utility.h"
#include "kcu/kcu_chip_entry.h"
#include "msg/msg_internal_error.h"

namespace {

using REASON = e_CUT_LUTRAM_CONVERSION_FAILURE_REASON;
using VERDICT = std::optional<REASON>;

// A refusal with no reason written.
constexpr REASON NO_REASON = static_cast<REASON>(-1);

// Entry i here is compared with entry i of CORE_ENABLES, so both arrays must keep the same order
// and length.
constexpr CDB_RAM_FLAG_ENUM INPUT_ENABLES[] = {CDB_RAM_INPUT_CE0, CDB_RAM_INPUT_CE1, CDB_RAM_INPUT_CE2,
                                               CDB_RAM_INPUT_CE3};
constexpr CDB_RAM_FLAG_ENUM CORE_ENABLES[] = {CDB_RAM_CORE_CE0, CDB_RAM_CORE_CE1, CDB_RAM_CORE_CE2,
                                              CDB_RAM_CORE_CE3};

// A term the netlist ties to a constant, without a net.
bool is_constant(CDB_ATOM_ITERM const* term) { return term && term->is_vcc_or_gnd(); }

bool is_tied_to_ground(CDB_ATOM_ITERM const* term) { return cdb_is_connected(term) && term->is_logical_gnd(); }

// Connected, not constant, and carrying another signal than the reference term.
bool carries_other_signal(CDB_ATOM_ITERM const* term, CDB_ATOM_ITERM const* reference) {
  return cdb_is_connected(term) && !is_constant(term) && !cut_are_signal_sources_equal(term, reference);
}

bool is_used_as_any(CDB_ATOM_ITERM const* term, std::initializer_list<DB_INPUT_PORT_TYPE> ports) {
  for (DB_INPUT_PORT_TYPE port : ports)
    if (term->is_used_as(port)) return true;
  return false;
}

// The atom with the mode flags of both ports, fetched once by the caller so that the steps judge
// the same values.
struct SLICE {
  CDB_ATOM_NODE const* atom;
  CUT_RAM_MODE a;
  CUT_RAM_MODE b;

  CDB_ATOM_ITERM const* input(DB_INPUT_PORT_TYPE port, unsigned short index = 0) const {
    return atom->get_input_term_by_type(port, index);
  }
  bool is_type(CDB_ATOM_TYPE type) const { return atom->get_atom_type() == type; }
};

// The running compilation targets Duskavel: its enable choices must then agree.
bool compiles_for_duskavel() {
  // Without a facade the answer is false, and the steps that ask then skip the comparison of
  // enable choices.
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  return facade && facade->get_family() == DEV_FAMILY_DUSKAVEL;
}

// Compares the flags pair by pair: input enable 1 with core enable 1 agrees, input enable 1 with
// core enable 0 does not. A port with none of the eight flags agrees too.
bool input_and_core_enables_agree(CUT_RAM_MODE const& mode) {
  for (unsigned i = 0; i < 4; ++i)
    if (mode.test(INPUT_ENABLES[i]) != mode.test(CORE_ENABLES[i])) return false;
  return true;
}

// Steps 2 and 3: true dual and quad port are set on both ports or on neither.
VERDICT check_port_count(SLICE const& s) {
  bool const true_dual = s.a.test(CDB_RAM_BIDIR_DUAL_PORT);
  // A flag set on one port alone is an inconsistent atom, not a reason to refuse, and so raises an
  // internal error.
  if (true_dual != s.b.test(CDB_RAM_BIDIR_DUAL_PORT)) KINTERNAL_ERROR("is_port_a_true_dual == is_port_b_true_dual");
  if (true_dual) return LUTRAM_FAIL_TRUE_DUAL_OR_QUAD_PORT;
  bool const quad = s.a.test(CDB_RAM_QUAD_PORT);
  if (quad != s.b.test(CDB_RAM_QUAD_PORT)) KINTERNAL_ERROR("is_port_a_simple_quad == is_port_b_simple_quad");
  if (quad) return LUTRAM_FAIL_TRUE_DUAL_OR_QUAD_PORT;
  return {};
}

// Steps 4 to 7: one bit wide, at most 256 words, no byte enables, block type open.
VERDICT check_shape(SLICE const& s) {
  unsigned const data_width = CUT_RAM_UTIL::get_data_width(s.atom, CDB_RAM_PORT_A);
  // Only widths above 1 are refused, so a width of 0, as on a port B without data, passes.
  if (data_width > 1 || CUT_RAM_UTIL::get_data_width(s.atom, CDB_RAM_PORT_B) > 1) return LUTRAM_FAIL_SHAPE;
  unsigned const address_a = CUT_RAM_UTIL::get_address_width(s.atom, CDB_RAM_PORT_A);
  unsigned const address_b = CUT_RAM_UTIL::get_address_width(s.atom, CDB_RAM_PORT_B);
  // An address width of 0 on port B means there is nothing to compare; otherwise both ports must
  // address the same depth.
  if (address_b != 0 && address_b != address_a) return LUTRAM_FAIL_SHAPE;
  if (address_a == 0 && data_width == 1) return LUTRAM_FAIL_SHAPE;
  // Eight address bits reach 256 words; a ninth would make 512. Port B needs no test of its own,
  // its width being 0 or equal to port A's by now.
  if (address_a > 8) return LUTRAM_FAIL_TOO_DEEP;
  if (CUT_RAM_UTIL::get_byte_enable_mask_width(s.atom, CDB_RAM_PORT_A) > 1 ||
      CUT_RAM_UTIL::get_byte_enable_mask_width(s.atom, CDB_RAM_PORT_B) > 1)
    return LUTRAM_FAIL_BYTE_ENABLE;
  if (CUT_RAM_UTIL::get_block_type(s.atom) != CDB_RAM_BLOCK_TYPE_AUTO) return LUTRAM_FAIL_BLOCK_TYPE_FIXED;
  return {};
}

// Step 8: a simple dual-port slice.
VERDICT check_dual_port(SLICE const& s) {
  // An output clear is refused only when port B has no output register; with the register it
  // passes this step.
  if (!s.b.test(CDB_RAM_REG_DATA_OUT) && s.b.test(CDB_RAM_CLEAR_OUTPUT))
    return LUTRAM_FAIL_PORT_B_OUTPUT_CLEAR_UNREGISTERED;
  if (compiles_for_duskavel() && !input_and_core_enables_agree(s.b)) return LUTRAM_FAIL_PORT_B_ENABLE_CHOICE;
  unsigned const mode = CUT_RAM_UTIL::get_mixed_port_feed_through_mode(s.atom);
  if (mode != 2 && mode != 3) return LUTRAM_FAIL_MIXED_PORT_FEED_THROUGH;
  return {};
}

// Step 9: a single-port or ROM slice.
VERDICT check_single_port(SLICE const& s) {
  bool const registered = s.a.test(CDB_RAM_REG_DATA_OUT);
  if (!registered && (s.a.test(CDB_RAM_CLEAR_OUTPUT) || s.a.test(CDB_RAM_SCLEAR_OUTPUT)))
    return LUTRAM_FAIL_OUTPUT_CLEAR_UNREGISTERED;
  // A slice without the single-port flag, such as a ROM, is done here; the enable and same-port
  // read checks below do not apply to it.
  if (!s.a.test(CDB_RAM_SINGLE_PORT)) return {};
  if (compiles_for_duskavel() && !input_and_core_enables_agree(s.a)) return LUTRAM_FAIL_PORT_A_ENABLE_CHOICE;
  if (s.a.test(CDB_RAM_SAME_PORT_OLD_DATA)) return LUTRAM_FAIL_SAME_PORT_OLD_DATA;
  // Either new-data flag counts as flow-through, which is accepted only with an output register
  // that is not on clock 1.
  bool const flow_through = s.a.test(CDB_RAM_SAME_PORT_NEW_DATA) || s.a.test(CDB_RAM_SAME_PORT_NEW_DATA_2);
  if (flow_through && !registered) return LUTRAM_FAIL_SAME_PORT_FLOW_THROUGH_UNREGISTERED;
  if (flow_through && s.a.test(CDB_RAM_OUTPUT_CLOCK1)) return LUTRAM_FAIL_SAME_PORT_FLOW_THROUGH_CLOCK1;
  return {};
}

// Step 10: cleared address registers; only the Duskavel families are known.
VERDICT check_input_clear(SLICE const& s) {
  // Slices without a cleared input leave before the device is looked up. The family check below
  // therefore concerns only slices that do have such a clear; a missing device counts as an
  // invalid family and raises the error.
  if (!(s.a.test(CDB_RAM_DUAL_PORT) || s.a.test(CDB_RAM_SINGLE_PORT)) || !s.a.test(CDB_RAM_CLEAR_INPUT)) return {};
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_FAMILY_ENUM const family = device ? device->get_basic_info()->get_family_enum() : DEV_FAMILY_INVALID;
  if (family != DEV_FAMILY_DUSKAVEL && family != DEV_FAMILY_OMBRISK10GX)
    KINTERNAL_ERROR("This family is not supported yet");
  return LUTRAM_FAIL_INPUT_CLEAR;
}

// Step 11: port B reads on a clock (or an enable) of its own.
VERDICT check_port_b_read_clock(SLICE const& s) {
  // The switches are function-local statics: constructed on the first call and shared by the later
  // ones.
  static CFG_READ_ONCE_SWITCH const allowed("allow_port_b_read_address_clk_for_lutram_conversion", false);
  static CFG_READ_ONCE_SWITCH const check_ena1("disable_lutram_convert_port_b_read_clk_ena1", true);
  if (!s.b.test(CDB_RAM_INPUT_CLOCK1) || allowed.is_on()) return {};
  // The clock 1 flag alone does not refuse. If clock 1 is unconnected, constant or fed by the same
  // signal as clock 0, the slice goes on to the enable test.
  if (carries_other_signal(s.input(DB_CLOCK1), s.input(DB_CLOCK0))) return LUTRAM_FAIL_PORT_B_READ_CLOCK;
  bool const two_enable_ram = s.is_type(CDB_ATOM_WYVREL_RAM_ENUM) || s.is_type(CDB_ATOM_KESTRAMO_RAM_ENUM);
  // Even on a shared clock, an enable 1 that differs from enable 0 gives port B a read condition
  // of its own. This is tested only for the two atom types above.
  if (two_enable_ram && check_ena1.is_on() && s.b.test(CDB_RAM_INPUT_CE1) &&
      carries_other_signal(s.input(DB_IPORT_CLOCK_ENABLE1), s.input(DB_IPORT_CLOCK_ENABLE0)))
    return LUTRAM_FAIL_PORT_B_READ_CLOCK;
  return {};
}

// Steps 12 and 13.
VERDICT check_data_in_and_ecc(SLICE const& s) {
  static CFG_READ_ONCE_SWITCH const check_data_in("wy_lutram_conversion_check_datain_no_driver", true);
  if (s.is_type(CDB_ATOM_WYVREL_RAM_ENUM) && check_data_in.is_on()) {
    CDB_ATOM_ITERM const* data_in = s.input(DB_IPORT_83);
    // A missing term and a term without a source are treated alike.
    if (!data_in || !data_in->get_source()) return LUTRAM_FAIL_DATA_IN_UNDRIVEN;
  }
  if (s.a.test(CDB_RAM_USE_ECC) || s.b.test(CDB_RAM_USE_ECC)) return LUTRAM_FAIL_ECC;
  return {};
}

// Step 15: a constant upper address bit, which planning folds away.
bool has_constant_upper_address_bit(SLICE const& s) {
  static CFG_READ_ONCE_SWITCH const at_plan("fdrgn_perform_lutram_conversion_at_plan", true);
  if (!at_plan.is_on() || s.is_type(CDB_ATOM_DUSKAVEL_RAM_ENUM)) return false;
  // Bits 0 to 4 address the first 32 words; bits 5 to 7 extend that to the 256 that check_shape
  // lets through, so bit 7 is the highest one possible here.
  for (unsigned short bit = 5; bit <= 7; ++bit) {
    CDB_ATOM_ITERM const* address = s.input(DB_IPORT_PORT_A_ADDRESS, bit);
    if (!cdb_is_connected(address)) continue;
    // The constant can sit on the term itself or come from the output of a logic cell, so the
    // source is examined as well.
    if (is_constant(address)) return true;
    CDB_ATOM_OTERM const* source = address->get_source();
    if (source && (CUT_LCELL_UTIL::oterm_is_comb_vcc(source) || CUT_LCELL_UTIL::oterm_is_comb_gnd(source)))
      return true;
  }
  return false;
}

// Steps 16 to 20: enables tied low, connected address stalls, a used enable 0.
VERDICT check_enables_and_stalls(SLICE const& s) {
  // A dual-port slice reads through port B, whose read enable is input 103; otherwise the read
  // enable is port A's input 91.
  DB_INPUT_PORT_TYPE const read_enable = s.a.test(CDB_RAM_DUAL_PORT) ? DB_IPORT_103 : DB_IPORT_91;
  if (is_tied_to_ground(s.input(read_enable))) return LUTRAM_FAIL_READ_ENABLE_TIED_LOW;
  if (is_tied_to_ground(s.input(DB_IPORT_90))) return LUTRAM_FAIL_WRITE_ENABLE_TIED_LOW;
  // Walks the terms instead of asking for one port, so that a grounded clock enable is found
  // whatever its index. It shares its reason with the grounded write enable.
  for (CDB_ATOM_ITERM const* term : s.atom->iterms())
    if (is_used_as_any(term, {DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE1, DB_IPORT_CLOCK_ENABLE2,
                              DB_IPORT_CLOCK_ENABLE3}) &&
        is_tied_to_ground(term))
      return LUTRAM_FAIL_WRITE_ENABLE_TIED_LOW;
  // The connection alone refuses here; unlike in the loop above, the level on the term is not
  // looked at.
  for (CDB_ATOM_ITERM const* term : s.atom->iterms())
    if (is_used_as_any(term, {DB_IPORT_94, DB_IPORT_106, DB_IPORT_3662, DB_IPORT_3663}) && cdb_is_connected(term))
      return LUTRAM_FAIL_ADDRESS_STALL_CONNECTED;
  static CFG_READ_ONCE_SWITCH const check_ena0("lutram_conversion_check_ena0_in_vt10", true);
  if (s.is_type(CDB_ATOM_WYVREL_RAM_ENUM) && check_ena0.is_on() && s.a.test(CDB_RAM_INPUT_CE0)) {
    CDB_ATOM_ITERM const* ena0 = s.input(DB_IPORT_CLOCK_ENABLE0);
    if (cdb_is_connected(ena0) && !is_constant(ena0)) return LUTRAM_FAIL_ENABLE0_CONNECTED;
  }
  return {};
}

// Runs the steps in order and returns the first refusal, so the order decides which reason is
// reported when several apply. An empty verdict means the step passed. The tests ask whether a
// reason is present, not for its value, so NO_REASON and a reason with the value 0 both refuse.
VERDICT conversion_verdict(SLICE const& s) {
  for (auto check : {check_port_count, check_shape}) {
    if (VERDICT v = check(s)) return v;
  }
  // True dual and quad port slices were refused by check_port_count, so the flag of port A is
  // enough to choose the branch.
  if (VERDICT v = s.a.test(CDB_RAM_DUAL_PORT) ? check_dual_port(s) : check_single_port(s)) return v;
  for (auto check : {check_input_clear, check_port_b_read_clock, check_data_in_and_ecc}) {
    if (VERDICT v = check(s)) return v;
  }
  // These two cases must come before the enable checks: they refuse silently, while the checks
  // after them would report a reason.
  if (CUT_RAM_UTIL::is_intrinsic_rom(s.atom) || has_constant_upper_address_bit(s)) return NO_REASON;
  return check_enables_and_stalls(s);
}

}  // namespace

// True means the slice can convert. The reason is written only for a refusal that has one; on
// success, or for NO_REASON, it keeps its old value, so a caller that reads it must preset it. It
// may be null. The two unnamed flags have no effect.
bool CUT_RAM_UTIL::ram_slice_can_convert_to_lutram(CDB_ATOM_NODE* atom, e_CUT_LUTRAM_CONVERSION_FAILURE_REASON* reason,
                                                   bool, bool) {
  if (!atom || !atom->is_ram()) KINTERNAL_ERROR("ram_atom != 0 && ram_atom->is_ram()");
  SLICE const slice{atom, get_ram_mode(atom, CDB_RAM_PORT_A), get_ram_mode(atom, CDB_RAM_PORT_B)};
  VERDICT const verdict = conversion_verdict(slice);
  if (!verdict) return true;
  if (reason && *verdict != NO_REASON) *reason = *verdict;
  return false;
}
