// The physical clocks and clock enables of a RAM's register groups, from the
// logical description in the ports' mode flags.
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

enum CLOCK_INFO { CLOCK_UNUSED = 0, CLOCK0 = 1, CLOCK1 = 2 };
// CE_UNUSED means that no enable was recorded for the register group, CE_BYPASSED that the group
// does not take one. The enable queries name a port only for CE_USED, but the bypass functions
// need the two other states kept apart.
enum CE_INFO { CE_UNUSED = 0, CE_USED = 1, CE_BYPASSED = 2 };
enum REGISTER_TYPE { INPUT_REGISTER = 0, CORE_REGISTER = 1, OUTPUT_REGISTER = 2 };

DB_INPUT_PORT_TYPE no_port() { return dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }

// Clock enables 0 to 3; blocks of two enables have the first two.
constexpr DB_INPUT_PORT_TYPE ENABLES[] = {DB_IPORT_41, DB_IPORT_CLOCK_ENABLE1, DB_IPORT_CLOCK_ENABLE2,
                                          DB_IPORT_CLOCK_ENABLE3};

// The defaults stand for registers that are absent: fill_port leaves the clock and enables of an
// unregistered group unused.
struct PORT_SIGNALS {
  CLOCK_INFO clk_in = CLOCK_UNUSED;
  CLOCK_INFO clk_out = CLOCK_UNUSED;
  CE_INFO ena_in = CE_UNUSED;
  CE_INFO ena_core = CE_UNUSED;
  CE_INFO ena_out = CE_UNUSED;
};

struct CLOCK_SIGNALS {
  // On two-enable blocks, entries 2 and 3 stay unused.
  CE_INFO ena_driven[4] = {CE_UNUSED, CE_UNUSED, CE_UNUSED, CE_UNUSED};
  PORT_SIGNALS a;
  PORT_SIGNALS b;
  PORT_SIGNALS const& of(CDB_RAM_PORT_ENUM port) const { return port == CDB_RAM_PORT_A ? a : b; }
};

bool has(CUT_RAM_MODE const& mode, CDB_RAM_FLAG_ENUM flag) { return mode.test(flag); }

bool is_dual(CUT_RAM_MODE const& port_a) {
  return has(port_a, CDB_RAM_DUAL_PORT) || has(port_a, CDB_RAM_BIDIR_DUAL_PORT);
}

bool enable_is_driven(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port);
  // A connected enable that has neither a source nor a ground level does not count as driven.
  return cdb_is_connected(term) && (term->get_source(CDB_TRAVERSE::FLATTEN) != nullptr || term->is_logical_gnd());
}

bool has_four_enables(CDB_ATOM_NODE const* atom) { return atom->implements(DB_IPORT_CLOCK_ENABLE2); }

bool ce_bypass_differs(CUT_RAM_MODE const& mode) {
  return has(mode, CDB_RAM_INPUT_CE_BYPASS) != has(mode, CDB_RAM_OUTPUT_CE_BYPASS);
}

bool bypass_differs_on_a_port(CDB_ATOM_NODE const* atom) {
  return ce_bypass_differs(CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_A)) ||
         ce_bypass_differs(CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_B));
}

// These functions call each other in a ring: enable_of, clock_of, the bypass functions,
// clock_signals, fill_port and enable_of again. It ends because fill_port calls enable_of only for
// four-enable blocks, and there enable_of returns before it reaches clock_of. A change to either
// condition can cause endless recursion.
DB_INPUT_PORT_TYPE clock_of(CDB_ATOM_NODE const* atom, CLOCK_INFO clock, CDB_RAM_PORT_ENUM port, bool is_input);
CLOCK_SIGNALS clock_signals(CDB_ATOM_NODE const* atom);

// The enable of a register group: on four-enable blocks the port's flags name it,
// elsewhere it is the one of the group's physical clock.
DB_INPUT_PORT_TYPE enable_of(CDB_ATOM_NODE const* atom, CLOCK_INFO clock, CDB_RAM_PORT_ENUM port,
                             REGISTER_TYPE type) {
  if (has_four_enables(atom)) {
    CUT_RAM_MODE const mode = CUT_RAM_UTIL::get_ram_mode(atom, port);
    CDB_RAM_FLAG_ENUM const first = type == INPUT_REGISTER  ? CDB_RAM_INPUT_CE0
                                    : type == CORE_REGISTER ? CDB_RAM_CORE_CE0
                                                            : CDB_RAM_OUTPUT_CE0;
    // Output registers can choose only between enables 0 and 1, the other groups among all four.
    int const count = type == OUTPUT_REGISTER ? 2 : 4;
    for (int i = 0; i < count; ++i) {
      // Needs the enable flags of a group to have consecutive values. The first flag set wins:
      // with only core enable 2 set, i stops at 2 and the result is DB_IPORT_CLOCK_ENABLE2.
      if (mode.test(static_cast<CDB_RAM_FLAG_ENUM>(first + i))) return ENABLES[i];
    }
    return no_port();
  }
  // Each physical clock port has one enable port of its own, so the enable follows from where the
  // clock ended up, not from the logical clock.
  switch (clock_of(atom, clock, port, type == INPUT_REGISTER)) {
    case DB_CLOCK0: return ENABLES[0];
    case DB_CLOCK1: return ENABLES[1];
    case DB_IPORT_367: return DB_IPORT_369;
    case DB_IPORT_368: return DB_IPORT_370;
    default: return no_port();
  }
}

void fill_port(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CLOCK_SIGNALS const& record, PORT_SIGNALS* out) {
  CUT_RAM_MODE const mode = CUT_RAM_UTIL::get_ram_mode(atom, port);
  bool const four = has_four_enables(atom);
  // Reads the record while it is being built, so ena_driven must be complete before fill_port
  // runs.
  auto const driven = [&](CLOCK_INFO clock) { return record.ena_driven[clock == CLOCK0 ? 0 : 1] == CE_USED; };
  auto const used_unless_bypassed = [&](CLOCK_INFO clock, REGISTER_TYPE type) {
    return enable_of(atom, clock, port, type) == no_port() ? CE_BYPASSED : CE_USED;
  };
  if (has(mode, CDB_RAM_REG_ADDRESS)) {
    out->clk_in = has(mode, CDB_RAM_INPUT_CLOCK1) ? CLOCK1 : CLOCK0;
    // Only four-enable blocks have a separate core enable; on the others ena_core stays unused.
    if (four) {
      out->ena_in = used_unless_bypassed(out->clk_in, INPUT_REGISTER);
      out->ena_core = used_unless_bypassed(out->clk_in, CORE_REGISTER);
    } else if (driven(out->clk_in)) {
      // The bypass flag matters only if the enable of the chosen clock is driven; with an undriven
      // enable the state stays unused.
      out->ena_in = has(mode, CDB_RAM_INPUT_CE_BYPASS) ? CE_BYPASSED : CE_USED;
    }
  }
  if (has(mode, CDB_RAM_REG_DATA_OUT)) {
    out->clk_out = has(mode, CDB_RAM_OUTPUT_CLOCK1) ? CLOCK1 : CLOCK0;
    if (four)
      out->ena_out = used_unless_bypassed(out->clk_out, OUTPUT_REGISTER);
    else if (driven(out->clk_out))
      out->ena_out = has(mode, CDB_RAM_OUTPUT_CE_BYPASS) ? CE_BYPASSED : CE_USED;
  }
}

CLOCK_SIGNALS clock_signals(CDB_ATOM_NODE const* atom) {
  CLOCK_SIGNALS record;
  int const count = has_four_enables(atom) ? 4 : 2;
  for (int i = 0; i < count; ++i) {
    if (enable_is_driven(atom, ENABLES[i])) record.ena_driven[i] = CE_USED;
  }
  fill_port(atom, CDB_RAM_PORT_A, record, &record.a);
  CUT_RAM_MODE const port_a = CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_A);
  // Port B's flags count only if port A's mode says that there is a second port. Otherwise port
  // B's record keeps its unused defaults.
  if (is_dual(port_a) || has(port_a, CDB_RAM_QUAD_PORT)) fill_port(atom, CDB_RAM_PORT_B, record, &record.b);
  return record;
}

// Two separate cases lead to the second clock set: a large block with input 367 connected, or a
// single-port RAM whose connected clock 1 term is marked special.
bool uses_second_clock_set(CDB_ATOM_NODE const* atom) {
  if (CUT_RAM_UTIL::get_target_block_type(atom) == CDB_RAM_BLOCK_TYPE_LARGE && atom->implements(DB_IPORT_367) &&
      cdb_is_connected(atom->get_input_term_by_type(DB_IPORT_367)))
    return true;
  CDB_ATOM_ITERM const* clock1 = atom->get_input_term_by_type(DB_CLOCK1);
  return CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_SINGLE_PORT) && cdb_is_connected(clock1) &&
         clock1->is_special_asm_iterm();
}

// Port A's output clock on a block whose input and output enables are bypassed
// differently.
DB_INPUT_PORT_TYPE bypass_port_a_output(CDB_ATOM_NODE const* atom, CLOCK_SIGNALS const& s, CUT_RAM_MODE const& a) {
  // Input and output on clock 0 can share DB_CLOCK0 as long as their enable states are equal. If
  // they differ and neither is unused, one is used and the other bypassed, so the output moves to
  // another clock port, which has another enable.
  if (s.a.clk_out == CLOCK0) {
    if (s.a.ena_in == s.a.ena_out) return DB_CLOCK0;
    if (s.a.ena_out == CE_UNUSED) KINTERNAL_ERROR("a_ena_out != CE_UNUSED");
    if (s.a.ena_in == CE_UNUSED) KINTERNAL_ERROR("a_ena_in != CE_UNUSED");
    return has(a, CDB_RAM_ROM) || has(a, CDB_RAM_SINGLE_PORT) ? DB_CLOCK1 : DB_IPORT_368;
  }
  if (s.a.clk_out != CLOCK1) return no_port();
  // In dual modes DB_CLOCK1 is left to port B, so port A's output goes to input 368.
  if (is_dual(a)) return DB_IPORT_368;
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(DB_CLOCK1);
  KASSERT(cdb_is_connected(iterm));
  return DB_CLOCK1;
}

DB_INPUT_PORT_TYPE bypass_port_b(CLOCK_SIGNALS const& s, bool is_input) {
  if (is_input) {
    if (s.b.clk_in == CLOCK0) return DB_IPORT_367;
    if (s.b.clk_in != CLOCK1) return no_port();
    // Input and output are both on clock 1 here but treat its enable differently. The output keeps
    // DB_CLOCK1 (see below), so the input has to move to 367.
    if (s.b.clk_out == CLOCK1 && s.ena_driven[1] == CE_USED && s.b.ena_in != s.b.ena_out) {
      if (s.b.ena_out == CE_UNUSED) KINTERNAL_ERROR("b_ena_out != CE_UNUSED");
      if (s.b.ena_in == CE_UNUSED) KINTERNAL_ERROR("b_ena_in != CE_UNUSED");
      return DB_IPORT_367;
    }
    return DB_CLOCK1;
  }
  if (s.b.clk_out == CLOCK1) return DB_CLOCK1;
  if (s.b.clk_out != CLOCK0) return no_port();
  // The mirrored case on clock 0: the input already holds 367, so an output with another enable
  // state moves to DB_CLOCK1. With equal states both use 367.
  return s.b.clk_in == CLOCK0 && s.b.ena_in != s.b.ena_out ? DB_CLOCK1 : DB_IPORT_367;
}

DB_INPUT_PORT_TYPE bypass_clock(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, bool is_input) {
  CDB_RAM_BLOCK_TYPE_ENUM const block = CUT_RAM_UTIL::get_block_type(atom);
  if (block != CDB_RAM_BLOCK_TYPE_LARGE && block != CDB_RAM_BLOCK_TYPE_AUTO) return no_port();
  CLOCK_SIGNALS const s = clock_signals(atom);
  // The mapping assumes port A's address registers on clock 0; an unregistered address, recorded
  // as CLOCK_UNUSED, raises the error as well.
  if (s.a.clk_in != CLOCK0) KINTERNAL_ERROR("a_clk_in == CLOCK0");
  CUT_RAM_MODE const a = CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_A);
  if (port == CDB_RAM_PORT_A) return is_input ? DB_CLOCK0 : bypass_port_a_output(atom, s, a);
  return is_dual(a) ? bypass_port_b(s, is_input) : no_port();
}

DB_INPUT_PORT_TYPE bypass_clock_with_debug(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, bool is_input) {
  if (port != CDB_RAM_PORT_A && port != CDB_RAM_PORT_B) return no_port();
  DB_INPUT_PORT_TYPE const clock = bypass_clock(atom, port, is_input);
  char const* prefix = port == CDB_RAM_PORT_A ? (is_input ? "port A input clock port = " : "port A output clock port = ")
                                              : (is_input ? "port B input clock port = " : "port B output clock port = ");
  // The marker is no real port, so its text is printed directly instead of being looked up by atom
  // type.
  if (clock == no_port())
    msg_vdebug_impl(2, "CUT_BEL_RAM_UTIL: %sdsym_get_max_enum<DB_INPUT_PORT_TYPE>()", prefix);
  else
    msg_vdebug_impl(2, "CUT_BEL_RAM_UTIL: %s%s", prefix,
                    CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), clock));
  return clock;
}

// Turns a logical clock into a physical clock port. Without the second clock set, clocks 0 and 1
// map straight to DB_CLOCK0 and DB_CLOCK1. With it, port B's clock 0 becomes 367 and, in dual
// modes, port A's clock 1 becomes 368.
DB_INPUT_PORT_TYPE clock_of(CDB_ATOM_NODE const* atom, CLOCK_INFO clock, CDB_RAM_PORT_ENUM port, bool is_input) {
  if (!uses_second_clock_set(atom)) {
    return clock == CLOCK0 ? DB_CLOCK0 : clock == CLOCK1 ? DB_CLOCK1 : no_port();
  }
  // The clock argument is not used on this path: the bypass functions derive the clocks again from
  // the atom's flags.
  if (bypass_differs_on_a_port(atom)) return bypass_clock_with_debug(atom, port, is_input);
  if (clock == CLOCK0) return port == CDB_RAM_PORT_B ? DB_IPORT_367 : DB_CLOCK0;
  if (clock != CLOCK1) return no_port();
  return port == CDB_RAM_PORT_A && is_dual(CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_A)) ? DB_IPORT_368
                                                                                            : DB_CLOCK1;
}

// This list and the next one decide which port's clock and enable an input gets. An input in
// neither list has no clock enable.
bool is_port_a_input(DB_INPUT_PORT_TYPE port) {
  return port == DB_IPORT_83 || port == DB_IPORT_90 || port == DB_IPORT_91 || port == DB_IPORT_94 ||
         port == DB_IPORT_PORT_A_ADDRESS || port == DB_IPORT_173;
}

bool is_port_b_input(DB_INPUT_PORT_TYPE port) {
  return port == DB_IPORT_95 || port == DB_IPORT_102 || port == DB_IPORT_103 || port == DB_IPORT_106 ||
         port == DB_IPORT_PORT_B_ADDRESS || port == DB_IPORT_174;
}

// 517 is also a port-B data output of RAMs.
bool is_port_b_output(DB_OUTPUT_PORT_TYPE port) { return port == DB_PORT_B_DATA_OUT || port == DB_ECCSTATUS; }

bool is_write_or_read_enable(DB_INPUT_PORT_TYPE port) {
  return port == DB_IPORT_90 || port == DB_IPORT_91 || port == DB_IPORT_102 || port == DB_IPORT_103;
}

bool enables_on_core_clock_enable() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  KASSERT(device != 0);
  DEV_BASIC_INFO const* dev_basic_info = device->get_basic_info();
  KASSERT(dev_basic_info != 0);
  // The value is read only after the device is known to define it; otherwise the answer is false.
  return dev_basic_info->is_valid_bool_enum(DEV_BASIC_BOOL_RAM_ENABLES_ON_CORE_CLOCK_ENABLE) &&
         dev_basic_info->get_bool_data(DEV_BASIC_BOOL_RAM_ENABLES_ON_CORE_CLOCK_ENABLE);
}

}  // namespace

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CLOCK_SIGNALS const s = clock_signals(atom);
  if (is_port_a_input(port)) return clock_of(atom, s.a.clk_in, CDB_RAM_PORT_A, true);
  if (is_port_b_input(port)) return clock_of(atom, s.b.clk_in, CDB_RAM_PORT_B, true);
  return clock_of(atom, CLOCK_UNUSED, CDB_RAM_PORT_A, true);
}

// Outputs follow the output register's clock, so an unregistered output is looked up with
// CLOCK_UNUSED.
DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  CLOCK_SIGNALS const s = clock_signals(atom);
  if (port == DB_PORT_A_DATA_OUT) return clock_of(atom, s.a.clk_out, CDB_RAM_PORT_A, false);
  if (is_port_b_output(port)) return clock_of(atom, s.b.clk_out, CDB_RAM_PORT_B, false);
  return clock_of(atom, CLOCK_UNUSED, CDB_RAM_PORT_A, false);
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clock_enable(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CLOCK_SIGNALS const s = clock_signals(atom);
  // The device setting is asked first, so a current device is required whatever the port. Take a
  // four-enable block whose registered port A has input enable 1 and core enable 0: DB_IPORT_90
  // yields DB_IPORT_41 if the setting is on and DB_IPORT_CLOCK_ENABLE1 if it is off.
  bool const core = enables_on_core_clock_enable() && is_write_or_read_enable(port);
  CDB_RAM_PORT_ENUM const ram_port = is_port_a_input(port) ? CDB_RAM_PORT_A : CDB_RAM_PORT_B;
  if (!is_port_a_input(port) && !is_port_b_input(port)) return no_port();
  PORT_SIGNALS const& signals = s.of(ram_port);
  // Both unused and bypassed enables end here, so the caller cannot tell them apart from the
  // result.
  if ((core ? signals.ena_core : signals.ena_in) != CE_USED) return no_port();
  return enable_of(atom, signals.clk_in, ram_port, core ? CORE_REGISTER : INPUT_REGISTER);
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clock_enable(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  CLOCK_SIGNALS const s = clock_signals(atom);
  if (port != DB_PORT_A_DATA_OUT && !is_port_b_output(port)) return no_port();
  CDB_RAM_PORT_ENUM const ram_port = port == DB_PORT_A_DATA_OUT ? CDB_RAM_PORT_A : CDB_RAM_PORT_B;
  PORT_SIGNALS const& signals = s.of(ram_port);
  return signals.ena_out == CE_USED ? enable_of(atom, signals.clk_out, ram_port, OUTPUT_REGISTER) : no_port();
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_core_clock_enable(CDB_ATOM_NODE const* atom,
                                                                    CDB_RAM_PORT_ENUM port) {
  // With four enables the port's flags alone name the enable, so the clock passed along does not
  // matter.
  if (has_four_enables(atom)) return enable_of(atom, CLOCK_UNUSED, port, CORE_REGISTER);
  CLOCK_SIGNALS const s = clock_signals(atom);
  CLOCK_INFO const clock = port == CDB_RAM_PORT_A ? s.a.clk_in : port == CDB_RAM_PORT_B ? s.b.clk_in : CLOCK_UNUSED;
  // With two enables the core shares the enable of the input clock. Unlike the queries above, this
  // one does not check whether that enable is driven or bypassed.
  return enable_of(atom, clock, port, INPUT_REGISTER);
}
