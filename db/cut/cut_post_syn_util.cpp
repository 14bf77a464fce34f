// Small netlist questions and edits of the post-synthesis passes: registers, carry
// chains, hsadder adders, LUT-RAM write ports and JTAG pins.
#include <memory>
#include <unordered_set>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_io_sys.h"
#include "cut_post_syn_util_sys.h"
#include "cut_util_sys.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_derived_option.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Answers questions about the connections around single atoms and makes small edits to input
// terms, looking mostly at fan-out across the flattened hierarchy. The functions can be called in
// any order, as the only thing kept between calls is a switch read once for the hsadder size.
// Carry chains are followed forward one cell at a time and backward to their start. For LUT-RAM
// write ports one check goes back from the RAM to its registers, and the other goes forward from a
// register's output to the RAM.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr CDB_TRAVERSE FLAT = CDB_TRAVERSE::FLATTEN;
// The connect state the databases record for a disconnected data input.
constexpr int DATA_INPUT_CONNECT_STATE = 2;
// Inputs of a register that make it more than a plain one: loads and synchronous clears.
constexpr DB_INPUT_PORT_TYPE REGISTER_LOAD_AND_CLEAR_PORTS[] = {DB_IPORT_33, DB_IPORT_SCLR, DB_IPORT_1};
// A register's clock-enable input.
constexpr DB_INPUT_PORT_TYPE REGISTER_CLOCK_ENABLE = DB_IPORT_8;

bool is_bare_tie(CDB_ATOM_ITERM const* iterm) { return iterm->is_vcc_or_gnd(); }

// The one output of the cell a register can take over.
CDB_ATOM_OTERM* used_output(CDB_ATOM_NODE const* cell) {
  CDB_ATOM_OTERM* comb = cell->get_output_term_by_type(DB_COMB_OUT);
  CDB_ATOM_TYPE const type = cell->get_atom_type();
  // Only these two cell types can offer the sum output instead of the combinational one. The sum
  // is chosen when it alone has loads; with loads on both there is no single output to take over,
  // and the result is null.
  if (type != CDB_ATOM_WYVREL_LCELL_COMB_ENUM && type != CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM) return comb;
  CDB_ATOM_OTERM* sum = cell->get_output_term_by_type(DB_SUM_OUT);
  if (!sum || !sum->has_fanout(FLAT)) return comb;
  return comb && comb->has_fanout(FLAT) ? nullptr : sum;
}

// Both LUT-RAM checks use this test, so they agree on which inputs belong to the write side.
bool is_write_side_input(CDB_ATOM_ITERM const* iterm) {
  return iterm->is_used_as(DB_DATA_IN) || iterm->is_used_as(DB_IPORT_PORT_A_DATA_IN) ||
         iterm->is_used_as(DB_IPORT_545);
}

bool is_unused_or_gnd(CDB_ATOM_ITERM const* iterm) { return !iterm->is_connected(false) || iterm->is_logical_gnd(); }

// A register without asynchronous clear, loads or synchronous clears in use.
bool is_plain_register(CDB_ATOM_NODE const* reg) {
  if (!reg->is_ff()) return false;
  for (CDB_ATOM_ITERM const* iterm : reg->iterms()) {
    for (DB_INPUT_PORT_TYPE port : REGISTER_LOAD_AND_CLEAR_PORTS) {
      // Only ground excuses a connected input: a load or synchronous clear tied to VCC still
      // disqualifies the register. The clock enable is left to SHARED_CLOCK_ENABLE.
      if (iterm->is_used_as(port) && !is_unused_or_gnd(iterm)) return false;
    }
  }
  CDB_ATOM_ITERM const* clear = reg->get_input_term_by_type(DB_IPORT_CLEAR);
  return !clear || is_unused_or_gnd(clear);
}

// The clock enable the first write register uses; every other one must match it.
class SHARED_CLOCK_ENABLE {
 public:
  bool accepts(CDB_ATOM_ITERM const* enable) {
    CDB_ATOM_OTERM const* source = enable->get_source(FLAT);
    // The first call sets the reference and always succeeds. A separate flag marks it because a
    // null source is a value to compare like any other. After an enable from one source, not
    // inverted, the same source inverted is refused.
    if (!m_seen) {
      m_seen = true, m_source = source, m_inverted = enable->is_inverted();
      return true;
    }
    return source == m_source && enable->is_inverted() == m_inverted;
  }

 private:
  bool m_seen = false;
  CDB_ATOM_OTERM const* m_source = nullptr;
  bool m_inverted = false;
};

// The logic cell driving the cell's carry input from its carry output, or null.
CDB_ATOM_NODE* carry_driver(CDB_ATOM_NODE const* cell) {
  CDB_ATOM_ITERM const* carry_in = cell->get_input_term_by_type(DB_CARRY_IN);
  if (!carry_in || !carry_in->is_connected(false) || is_bare_tie(carry_in)) return nullptr;
  CDB_ATOM_OTERM const* source = carry_in->get_source(FLAT);
  // The backward walk of cut_get_chain_start ends on this null, so a carry that comes from
  // anything but a logic cell's carry output does not extend the chain.
  if (!source || !source->get_atom()->is_lcell_comb() || !source->is_used_as(DB_CARRY_OUT)) return nullptr;
  return source->get_atom();
}

}  // namespace

bool cut_trivial_reg_pack(CDB_ATOM_NODE* cell) {
  // Any output with two or more loads rules the cell out, whichever output is picked below. This
  // is what lets the later check demand exactly one load.
  for (CDB_ATOM_OTERM const* oterm : cell->oterms()) {
    if (oterm->has_fanout_greater_than(1, FLAT)) return false;
  }
  CDB_ATOM_OTERM const* oterm = used_output(cell);
  if (!oterm || !oterm->has_fanout(FLAT)) return false;
  if (!oterm->has_fanout_exactly(1, FLAT)) KINTERNAL_ERROR("oterm->has_fanout_exactly(1, CDB_TRAVERSE::FLATTEN)");
  CDB_ATOM_ITERM const* iterm = oterm->get_first_fanout(FLAT);
  if (!iterm) KINTERNAL_ERROR("iterm != 0");
  // A load on another input of the register, such as its enable, does not qualify.
  return iterm->get_atom()->is_ff() && iterm->is_used_as(DB_DATA_IN);
}

bool cut_ff_has_port(CDB_ATOM_NODE* ff, DB_INPUT_PORT_TYPE port, bool vcc_means_absent) {
  if (!ff->implements(port)) return false;
  CDB_ATOM_ITERM const* iterm = ff->get_input_term_by_type(port);
  if (!iterm || !iterm->is_connected(false)) return false;
  // The idle constant depends on the port. An enable tied to VCC is absent when vcc_means_absent
  // is true; a clear tied to ground is absent when it is false, but one tied to VCC counts as
  // used.
  return vcc_means_absent ? !iterm->is_logical_vcc() : !iterm->is_logical_gnd();
}

// A `from` without driver or constant leaves `to` undriven too. `to` keeps no constant
// of its own once it takes a driver.
void cut_connect_hsadder_iterm(CDB_ATOM_ITERM* to, CDB_ATOM_ITERM* from, bool invert) {
  if (is_bare_tie(from)) {
    // The inversion is folded into the constant: VCC with invert set becomes ground, and ground
    // becomes VCC.
    from->is_logical_vcc() != invert ? to->set_vcc() : to->set_gnd();
    return;
  }
  to->clear_constant();
  if (CDB_ATOM_OTERM* source = from->get_source())
    to->insert_fanin(source);
  else
    to->disconnect_from_source();
  // Two inversions cancel: an inverted `from` with invert set leaves `to` not inverted.
  to->set_invert(from->is_inverted() != invert);
}

void cut_disconnect_atom_inputs(CDB_ATOM_NODE* atom) {
  for (CDB_ATOM_ITERM* iterm : atom->iterms()) {
    // Inputs already open are skipped, so this pass does not touch their recorded state.
    if (iterm->is_connected(false)) iterm->disconnect_from_source(DATA_INPUT_CONNECT_STATE);
  }
}

// Read together with the port B test, which shares one mask: 0x333300005555 answers true for A
// only, 0xcccc00005555 for both, 0xcccc0000aaaa for B only, and other masks for neither.
bool cut_get_porta_invert_status(unsigned long long mask) { return mask == 0x333300005555 || mask == 0xcccc00005555; }

bool cut_get_portb_invert_status(unsigned long long mask) { return mask == 0xcccc00005555 || mask == 0xcccc0000aaaa; }

CDB_ATOM_NODE* cut_get_next_cell(CDB_ATOM_NODE* cell) {
  CDB_ATOM_OTERM const* carry_out = cell->get_output_term_by_type(DB_CARRY_OUT);
  // A carry output with several loads ends the forward walk. The backward walk does not count
  // loads, so it can pass a branch at which this one stops.
  if (!cdb_is_connected(carry_out, FLAT) || !carry_out->has_fanout_exactly(1, FLAT)) return nullptr;
  CDB_ATOM_ITERM const* fanout = carry_out->get_first_fanout(FLAT);
  CDB_ATOM_NODE* next = fanout->get_atom();
  return next->is_lcell_comb() && fanout->is_used_as(DB_CARRY_IN) ? next : nullptr;
}

// The cells passed are remembered, so a carry ring ends the walk at the cell whose
// driver was already passed instead of circling for ever.
CDB_ATOM_NODE* cut_get_chain_start(CDB_ATOM_NODE* cell) {
  std::unordered_set<CDB_ATOM_NODE const*> passed;
  CDB_ATOM_NODE* current = cell;
  while (CDB_ATOM_NODE* driver = carry_driver(current)) {
    if (passed.empty()) passed.insert(cell);
    // In a ring where A is driven by C, C by B and B by A, a walk from A passes C and B, then
    // meets A again and returns B. The start of a ring thus depends on the cell asked about.
    if (!passed.insert(driver).second) break;
    current = driver;
  }
  return current;
}

bool cut_use_hsadder(HDB_INSTANCE_NAME* instance, CMP_FACADE* facade) {
  if (!facade) KINTERNAL_ERROR("facade != 0");
  using ENUM_OPTION = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>;
  // An explicit ON or OFF decides alone. AUTO, or no setting at all, falls through to the
  // optimization technique, where area says no and balanced or speed says yes.
  if (ENUM_OPTION const* setting = ENUM_OPTION::get_single_option(instance, ACF_VARIABLE_USE_HSADDER, true)) {
    switch (setting->get_value()) {
      case ACF_ENUM_VALUE_OFF: return false;
      case ACF_ENUM_VALUE_ON: return true;
      case ACF_ENUM_VALUE_AUTO: break;
      default: KINTERNAL_ERROR("Unexpected value for use hsadder");
    }
  }
  switch (facade->get_optimization_technique(instance, false, true)) {
    case ACF_ENUM_VALUE_AREA: return false;
    case ACF_ENUM_VALUE_BALANCED:
    case ACF_ENUM_VALUE_SPEED: return true;
    default: KINTERNAL_ERROR("Unexpected value for optimization technique");
  }
}

// The register may go only if each load is a write-side input of this very RAM; a single load
// elsewhere still needs its output. An output without loads passes.
bool cut_write_register_can_be_removed(CDB_ATOM_OTERM* oterm, CDB_ATOM_NODE* ram, CDB_ATOM_NETLIST*) {
  for (CDB_ATOM_ITERM const* iterm : oterm->fanout(FLAT)) {
    if (iterm->get_atom() != ram || !is_write_side_input(iterm)) return false;
  }
  return true;
}

bool cut_is_lutram_legal_for_conversion(CDB_ATOM_NODE* ram) {
  SHARED_CLOCK_ENABLE enable;
  for (CDB_ATOM_ITERM const* iterm : ram->iterms()) {
    // Open inputs, constants and inputs outside the write side need no register, so a RAM with no
    // driven write input is accepted.
    if (!iterm->is_connected(false) || is_bare_tie(iterm) || !is_write_side_input(iterm)) continue;
    CDB_ATOM_OTERM const* source = iterm->get_source(FLAT);
    if (!source) KINTERNAL_ERROR("source");
    CDB_ATOM_NODE const* reg = source->get_atom();
    if (!is_plain_register(reg)) {
      msg_vdebug_impl(2, "%s", "...One of the write ports is not registered");
      return false;
    }
    CDB_ATOM_ITERM const* clock_enable = reg->get_input_term_by_type(REGISTER_CLOCK_ENABLE);
    if (clock_enable && clock_enable->is_connected(false) && !enable.accepts(clock_enable)) {
      msg_vdebug_impl(2, "%s", "...More than 1 write port CEs");
      return false;
    }
  }
  return true;
}

int cut_get_next_hsadder_size(int a, int b, int c) {
  // Being static, the switch is read at the first call and keeps that value for later ones.
  static CFG_READ_ONCE_SWITCH const only_width_2("scl_dont_use_4_8_hsadder", false);
  if (only_width_2.is_on()) return 2;
  // The rules run in order, and the first match decides. With a = 2, b = 4, c = 20, r is 16 and
  // the second rule gives 2; with b = 8 the fourth gives 4. With a = 4, b = 28, c = 60 none
  // matches and the result is 8. The result can exceed r: an r of 1 gives 2, an r of 3 gives 2 or
  // 4.
  int const r = c - b;
  if (r <= 2) return 2;
  if (a == 2 && b <= 7) return 2;
  if (r <= 4) return 4;
  if ((a == 2 || a == 4) && b <= 27) return 4;
  return 8;
}

void cut_flag_jtag_pins_as_reserved_pin(CMP_FACADE* facade, CDB_ATOM_NETLIST* netlist) {
  DEV_FAMILY_ENUM const family = facade->get_family(netlist);
  // The helper is made for the netlist's family, and one instance serves the whole walk.
  std::unique_ptr<CUT_ATOM_IO> const io(CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(), family, false));
  for (CDB_ATOM_NODE* atom : netlist->nodes(FLAT)) {
    if (!atom) KINTERNAL_ERROR("*iter != 0");
    if (CUT_UTIL::is_jtag_pin(atom)) io->set_reserved_as(atom, CDB_IO_RESERVED_TYPE_JTAG);
  }
}
