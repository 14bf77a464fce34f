// The physical clock, clock enable and clear of each RAM register group, and the
// dual-clock test.
#include <algorithm>
#include <initializer_list>
#include <tuple>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cmp/cmp_facade.h"
#include "cut_ram_util_impl.h"
#include "cut_signal_sys.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "kcu/kcu_chip_entry.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

using IMPL = CUT_RAM_UTIL_IMPL;

// The end marker of the port types stands for "no such port". The lookups below return it instead
// of failing, and named_enable and bypass_clock's caller compare against it, so a real port must
// never share its value.
DB_INPUT_PORT_TYPE no_port() { return dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }

// The data, write enable, read enable, address stall, address and byte enable inputs.
constexpr DB_INPUT_PORT_TYPE PORT_A_INPUTS[] = {DB_IPORT_83, DB_IPORT_90, DB_IPORT_91,
                                                DB_IPORT_94, DB_IPORT_PORT_A_ADDRESS, DB_IPORT_173};
constexpr DB_INPUT_PORT_TYPE PORT_B_INPUTS[] = {DB_IPORT_95,  DB_IPORT_102, DB_IPORT_103,
                                                DB_IPORT_106, DB_IPORT_PORT_B_ADDRESS, DB_IPORT_174};
// The write and read enables, which the core registers capture on devices that say so.
constexpr DB_INPUT_PORT_TYPE PORT_A_CORE_INPUTS[] = {DB_IPORT_90, DB_IPORT_91};
constexpr DB_INPUT_PORT_TYPE PORT_B_CORE_INPUTS[] = {DB_IPORT_102, DB_IPORT_103};

// N is deduced from the array, so a list can grow without a count to update, but a pointer to
// ports will not compile here.
template <size_t N>
bool is_one_of(DB_INPUT_PORT_TYPE port_type, DB_INPUT_PORT_TYPE const (&ports)[N]) {
  return std::find(ports, ports + N, port_type) != ports + N;
}

// The ECC status is answered as a port B output, so it gets port B's output clock, enable and
// clear.
bool is_port_b_data_out(DB_OUTPUT_PORT_TYPE port_type) {
  return port_type == DB_PORT_B_DATA_OUT || port_type == DB_ECCSTATUS;
}

CUT_RAM_MODE flags_of(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  return CUT_RAM_UTIL::get_ram_mode(atom, port);
}

bool has_any(CUT_RAM_MODE const& flags, std::initializer_list<CDB_RAM_FLAG_ENUM> any) {
  return std::any_of(any.begin(), any.end(), [&](CDB_RAM_FLAG_ENUM flag) { return flags.test(flag); });
}

// Port B exists: simple or true dual port, and for the clock records quad port too.
bool is_dual_port(CUT_RAM_MODE const& port_a) { return has_any(port_a, {CDB_RAM_DUAL_PORT, CDB_RAM_BIDIR_DUAL_PORT}); }
// Quad port RAMs pass this test but not is_dual_port. Their port B clock record is filled, while
// bypass_clock and the older clear rule give their port B nothing, so the two tests are not
// interchangeable.
bool has_port_b(CUT_RAM_MODE const& port_a) { return is_dual_port(port_a) || port_a.test(CDB_RAM_QUAD_PORT); }

// Uneven means that exactly one of the two bypass flags is set. With both set or both clear, the
// input and output registers can share one clock and enable.
bool bypasses_enables_unevenly(CUT_RAM_MODE const& flags) {
  return flags.test(CDB_RAM_INPUT_CE_BYPASS) != flags.test(CDB_RAM_OUTPUT_CE_BYPASS);
}

// One uneven port is enough: get_physical_port_clock_info then sends both ports through the bypass
// rules.
bool either_port_bypasses_unevenly(CDB_ATOM_NODE const* atom) {
  return bypasses_enables_unevenly(flags_of(atom, CDB_RAM_PORT_A)) ||
         bypasses_enables_unevenly(flags_of(atom, CDB_RAM_PORT_B));
}

// The test is whether the atom has the third enable port at all, not whether anything is connected
// to it.
bool has_four_enables(CDB_ATOM_NODE const* atom) { return atom->implements(DB_IPORT_CLOCK_ENABLE2); }

bool is_connected_input(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type) {
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port_type);
  return term != nullptr && cdb_is_connected(term);
}

// The atom is asked whether it has the port before the term is looked up; a port it has but leaves
// unconnected still gives false.
bool implements_connected(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type) {
  return atom->implements(port_type) && is_connected_input(atom, port_type);
}

// Driven: connected, and with a source or tied to ground.
IMPL::CE_INFO enable_driven(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type) {
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port_type);
  bool const driven = term != nullptr && cdb_is_connected(term) &&
                      (term->get_source(CDB_TRAVERSE::FLATTEN) != nullptr || term->is_logical_gnd());
  // Here CE_USED only means driven. Whether a register group really uses the enable is decided
  // later from its flags, and this function never returns CE_BYPASSED.
  return driven ? IMPL::CE_USED : IMPL::CE_UNUSED;
}

// The result is never CLOCK_UNUSED, so callers first check that the group is registered at all.
// Without that check an unregistered group would appear to run on clock 0.
IMPL::CLOCK_INFO clock_by(CUT_RAM_MODE const& flags, CDB_RAM_FLAG_ENUM clock1_flag) {
  return flags.test(clock1_flag) ? IMPL::CLOCK1 : IMPL::CLOCK0;
}

DEV_BASIC_INFO const* current_basic_info() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  KASSERT(device != 0);
  DEV_BASIC_INFO const* dev_basic_info = device->get_basic_info();
  KASSERT(dev_basic_info != 0);
  return dev_basic_info;
}

// Whether the write and read enables are captured by the core registers.
bool core_registers_capture_write_and_read_enables() {
  DEV_BASIC_INFO const* dev_basic_info = current_basic_info();
  // The validity test comes first, so a device without this item counts as one whose core
  // registers do not capture the enables.
  return dev_basic_info->is_valid_bool_enum(DEV_BASIC_BOOL_RAM_CORE_REGISTER_ENABLES) &&
         dev_basic_info->get_bool_data(DEV_BASIC_BOOL_RAM_CORE_REGISTER_ENABLES);
}

// The fields of one port of the clock-signal record.
struct PORT_CLOCKS {
  // The pointers lead into the caller's CLOCK_SIGNALS, which lets fill_port_clocks serve both
  // ports. They own nothing and are valid only as long as that record.
  IMPL::CLOCK_INFO* clk_in;
  IMPL::CE_INFO* ena_in;
  IMPL::CE_INFO* ena_core;
  IMPL::CLOCK_INFO* clk_out;
  IMPL::CE_INFO* ena_out;
};

// On four-enable blocks a register group's enable is used when its flags name one.
IMPL::CE_INFO named_enable(CDB_ATOM_NODE const* atom, IMPL::CLOCK_INFO clock, CDB_RAM_PORT_ENUM port,
                           IMPL::REGISTER_TYPE register_type) {
  // This calls the same lookup that clients use, and that lookup can itself build a clock record.
  // The chain ends because fill_port_clocks comes here only for four-enable blocks, where the
  // lookup returns from the flags before it asks for any clock.
  return IMPL::get_physical_port_clock_enable_info(atom, clock, port, register_type) == no_port() ? IMPL::CE_BYPASSED
                                                                                                 : IMPL::CE_USED;
}

// The signals and the fields belong to the same record, so its ena0_driven and ena1_driven must be
// written before this call. If they were still CE_UNUSED, no enable on a two-enable block would be
// recorded as used.
void fill_port_clocks(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, bool four_enables,
                      IMPL::CLOCK_SIGNALS const& signals, PORT_CLOCKS const& fields) {
  CUT_RAM_MODE const flags = flags_of(atom, port);
  auto const enable_of = [&](IMPL::CLOCK_INFO clock) {
    return clock == IMPL::CLOCK0 ? signals.ena0_driven : signals.ena1_driven;
  };
  // The address register flag stands for the whole input group. When it is clear, the clock and
  // both enables keep their initial unused values.
  if (flags.test(CDB_RAM_REG_ADDRESS)) {
    *fields.clk_in = clock_by(flags, CDB_RAM_INPUT_CLOCK1);
    // With four enables the flags alone decide, and the driven fields are not consulted. On other
    // blocks the core enable is never written and stays CE_UNUSED.
    if (four_enables) {
      *fields.ena_in = named_enable(atom, *fields.clk_in, port, IMPL::INPUT_REGISTER);
      *fields.ena_core = named_enable(atom, *fields.clk_in, port, IMPL::CORE_REGISTER);
    } else if (enable_of(*fields.clk_in) == IMPL::CE_USED) {
      *fields.ena_in = flags.test(CDB_RAM_INPUT_CE_BYPASS) ? IMPL::CE_BYPASSED : IMPL::CE_USED;
    }
  }
  // The output group picks its clock independently of the input group. For example, with
  // OUTPUT_CLOCK1 set, enable 1 driven and no output bypass, it records CLOCK1 and CE_USED; with
  // enable 1 undriven, the enable stays CE_UNUSED even if the bypass flag is set.
  if (flags.test(CDB_RAM_REG_DATA_OUT)) {
    *fields.clk_out = clock_by(flags, CDB_RAM_OUTPUT_CLOCK1);
    if (four_enables) {
      *fields.ena_out = named_enable(atom, *fields.clk_out, port, IMPL::OUTPUT_REGISTER);
    } else if (enable_of(*fields.clk_out) == IMPL::CE_USED) {
      *fields.ena_out = flags.test(CDB_RAM_OUTPUT_CE_BYPASS) ? IMPL::CE_BYPASSED : IMPL::CE_USED;
    }
  }
}

// The record is rebuilt from the atom on each call and nothing is cached, so a change to the
// atom's flags or connections shows in the next query.
IMPL::CLOCK_SIGNALS clock_signals(CDB_ATOM_NODE const* atom) {
  IMPL::CLOCK_SIGNALS signals;
  IMPL::get_ram_clock_signals_info(atom, &signals);
  return signals;
}

}  // namespace

// The order matters: the driven enables are recorded first because fill_port_clocks reads them
// back through the same record.
void CUT_RAM_UTIL_IMPL::get_ram_clock_signals_info(CDB_ATOM_NODE const* atom, CLOCK_SIGNALS* s) {
  bool const four_enables = has_four_enables(atom);
  // Fields are only ever raised to CE_USED, never reset, so the caller must pass a freshly
  // constructed record. A reused one would keep the previous atom's answers.
  if (enable_driven(atom, DB_IPORT_CLOCK_ENABLE0) == CE_USED) s->ena0_driven = CE_USED;
  if (enable_driven(atom, DB_IPORT_CLOCK_ENABLE1) == CE_USED) s->ena1_driven = CE_USED;
  if (four_enables) {
    if (enable_driven(atom, DB_IPORT_CLOCK_ENABLE2) == CE_USED) s->ena2_driven = CE_USED;
    if (enable_driven(atom, DB_IPORT_CLOCK_ENABLE3) == CE_USED) s->ena3_driven = CE_USED;
  }
  fill_port_clocks(atom, CDB_RAM_PORT_A, four_enables, *s,
                   {&s->a_clk_in, &s->a_ena_in, &s->a_ena_core, &s->a_clk_out, &s->a_ena_out});
  // Port A's flags decide whether port B exists; port B's own flags are read only after that.
  if (has_port_b(flags_of(atom, CDB_RAM_PORT_A))) {
    fill_port_clocks(atom, CDB_RAM_PORT_B, four_enables, *s,
                     {&s->b_clk_in, &s->b_ena_in, &s->b_ena_core, &s->b_clk_out, &s->b_ena_out});
  }
}

namespace {

// The second clock set: on large blocks that have it connected, or on single-port RAMs
// whose clock 1 the assembler treats specially.
bool uses_second_clock_set(CDB_ATOM_NODE const* atom) {
  // This uses the target block type, while bypass_clock tests get_block_type and also accepts
  // AUTO.
  if (CUT_RAM_UTIL::get_target_block_type(atom) == CDB_RAM_BLOCK_TYPE_LARGE &&
      implements_connected(atom, DB_IPORT_367))
    return true;
  if (!CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_SINGLE_PORT)) return false;
  CDB_ATOM_ITERM const* clock1 = atom->get_input_term_by_type(DB_CLOCK1);
  return clock1 != nullptr && cdb_is_connected(clock1) && clock1->is_special_asm_iterm();
}

}  // namespace

DB_INPUT_PORT_TYPE CUT_RAM_UTIL_IMPL::get_physical_port_clock_info(CDB_ATOM_NODE const* atom, CLOCK_INFO clock,
                                                                   CDB_RAM_PORT_ENUM port, bool is_input) {
  // With one clock set, the logical clock maps straight to its port, and neither the RAM port nor
  // the direction matters.
  if (!uses_second_clock_set(atom)) {
    if (clock == CLOCK_UNUSED) return no_port();
    return clock == CLOCK0 ? DB_CLOCK0 : DB_CLOCK1;
  }
  // The bypass rules work out the clock again from the atom's own record, so the clock argument is
  // ignored on this path. The result starts as no port because the callee writes it only when a
  // rule gives a clock.
  if (either_port_bypasses_unevenly(atom)) {
    DB_INPUT_PORT_TYPE port_type = no_port();
    get_physical_port_clock_of_bellcrest_bypass_ce_ram(atom, port, is_input, &port_type);
    return port_type;
  }
  // With the second set, port B on clock 0 gets DB_IPORT_367 while port A keeps DB_CLOCK0. Clock 1
  // depends on the RAM's mode instead: DB_IPORT_368 for both ports of a dual port RAM, DB_CLOCK1
  // otherwise.
  switch (clock) {
    case CLOCK0:
      return port == CDB_RAM_PORT_B ? DB_IPORT_367 : DB_CLOCK0;
    case CLOCK1:
      return is_dual_port(flags_of(atom, CDB_RAM_PORT_A)) ? DB_IPORT_368 : DB_CLOCK1;
    default:
      return no_port();
  }
}

namespace {

// The bypass-clock-enable rule for each register group. Port A's input registers are on
// clock 0; a group whose enable differs from its partner's moves to the other clock.
DB_INPUT_PORT_TYPE bypass_port_a_output(CDB_ATOM_NODE const* atom, IMPL::CLOCK_SIGNALS const& s,
                                        CUT_RAM_MODE const& port_a) {
  switch (s.a_clk_out) {
    case IMPL::CLOCK0:
      // Equal enables can share clock 0. That includes both being CE_UNUSED, which happens when
      // enable 0 is not driven, since the bypass flags are then never recorded.
      if (s.a_ena_in == s.a_ena_out) return DB_CLOCK0;
      if (s.a_ena_out == IMPL::CE_UNUSED) KINTERNAL_ERROR("a_ena_out != CE_UNUSED");
      if (s.a_ena_in == IMPL::CE_UNUSED) KINTERNAL_ERROR("a_ena_in != CE_UNUSED");
      // Example: input enable bypassed, output enable used, both on clock 0. A single-port RAM
      // moves its output to DB_CLOCK1, and enable_of_clock then gives DB_IPORT_CLOCK_ENABLE1; a
      // dual port RAM moves to DB_IPORT_368 with DB_IPORT_370.
      return has_any(port_a, {CDB_RAM_ROM, CDB_RAM_SINGLE_PORT}) ? DB_CLOCK1 : DB_IPORT_368;
    case IMPL::CLOCK1: {
      if (is_dual_port(port_a)) return DB_IPORT_368;
      CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(DB_CLOCK1);
      // Only the modes without a port B reach this point, and for them clock 1 must really be
      // connected.
      KASSERT(cdb_is_connected(iterm));
      return DB_CLOCK1;
    }
    default:
      return no_port();
  }
}

DB_INPUT_PORT_TYPE bypass_port_b_input(IMPL::CLOCK_SIGNALS const& s) {
  switch (s.b_clk_in) {
    case IMPL::CLOCK0:
      return DB_IPORT_367;
    case IMPL::CLOCK1:
      // The input group leaves DB_CLOCK1 only if the output group is also on clock 1, enable 1 is
      // driven and the two enables differ. Example: input CE_USED and output CE_BYPASSED put the
      // input on DB_IPORT_367, while bypass_port_b_output keeps the output on DB_CLOCK1.
      if (s.b_clk_out != IMPL::CLOCK1 || s.ena1_driven == IMPL::CE_UNUSED || s.b_ena_in == s.b_ena_out)
        return DB_CLOCK1;
      if (s.b_ena_out == IMPL::CE_UNUSED) KINTERNAL_ERROR("b_ena_out != CE_UNUSED");
      if (s.b_ena_in == IMPL::CE_UNUSED) KINTERNAL_ERROR("b_ena_in != CE_UNUSED");
      return DB_IPORT_367;
    default:
      return no_port();
  }
}

DB_INPUT_PORT_TYPE bypass_port_b_output(IMPL::CLOCK_SIGNALS const& s) {
  switch (s.b_clk_out) {
    case IMPL::CLOCK1:
      return DB_CLOCK1;
    case IMPL::CLOCK0:
      // This mirrors the input rule: when both groups are on clock 0 with different enables, the
      // output is the one that moves, to DB_CLOCK1, and the input stays on DB_IPORT_367. The two
      // functions must stay in step, or both groups could land on the same clock.
      return s.b_clk_in == IMPL::CLOCK0 && s.b_ena_in != s.b_ena_out ? DB_CLOCK1 : DB_IPORT_367;
    default:
      return no_port();
  }
}

DB_INPUT_PORT_TYPE bypass_clock(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, bool is_input) {
  CDB_RAM_BLOCK_TYPE_ENUM const block_type = CUT_RAM_UTIL::get_block_type(atom);
  // Other block types have no bypass rule, so the answer is no port and the caller's value stays
  // as it was.
  if (block_type != CDB_RAM_BLOCK_TYPE_LARGE && block_type != CDB_RAM_BLOCK_TYPE_AUTO) return no_port();
  if (!either_port_bypasses_unevenly(atom)) return no_port();
  IMPL::CLOCK_SIGNALS const s = clock_signals(atom);
  // The rules for port A assume its input group is on clock 0. An unregistered address leaves
  // a_clk_in at CLOCK_UNUSED and is reported here as well.
  if (s.a_clk_in != IMPL::CLOCK0) KINTERNAL_ERROR("a_clk_in == CLOCK0");
  CUT_RAM_MODE const port_a = flags_of(atom, CDB_RAM_PORT_A);
  if (port == CDB_RAM_PORT_A) return is_input ? DB_CLOCK0 : bypass_port_a_output(atom, s, port_a);
  if (!is_dual_port(port_a)) return no_port();
  return is_input ? bypass_port_b_input(s) : bypass_port_b_output(s);
}

char const* bypass_group_prefix(CDB_RAM_PORT_ENUM port, bool is_input) {
  if (port == CDB_RAM_PORT_A) return is_input ? "port A input clock port = " : "port A output clock port = ";
  return is_input ? "port B input clock port = " : "port B output clock port = ";
}

}  // namespace

void CUT_RAM_UTIL_IMPL::get_physical_port_clock_of_bellcrest_bypass_ce_ram(CDB_ATOM_NODE const* atom,
                                                                           CDB_RAM_PORT_ENUM port, bool is_input,
                                                                           DB_INPUT_PORT_TYPE* port_type) {
  // A null result pointer or a port other than A or B is ignored silently, without a debug line.
  if (port_type == nullptr || (port != CDB_RAM_PORT_A && port != CDB_RAM_PORT_B)) return;
  DB_INPUT_PORT_TYPE const clock = bypass_clock(atom, port, is_input);
  // When no rule applies, the caller's value is kept, so callers must initialise it. The debug
  // line below reports that kept value, not the result of the rule.
  if (clock != no_port()) *port_type = clock;
  char const* prefix = bypass_group_prefix(port, is_input);
  // The marker has no port name to look up, so it is printed as text.
  if (*port_type == no_port()) {
    msg_vdebug_impl(2, "CUT_BEL_RAM_UTIL: %sdsym_get_max_enum<DB_INPUT_PORT_TYPE>()", prefix);
  } else {
    msg_vdebug_impl(2, "CUT_BEL_RAM_UTIL: %s%s", prefix,
                    CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), *port_type));
  }
}

namespace {

// The first enable a four-enable block's flags name for the register group.
DB_INPUT_PORT_TYPE named_enable_port(CUT_RAM_MODE const& flags, IMPL::REGISTER_TYPE register_type) {
  // The four tables run in parallel: the flag at index i names the enable at index i, so entries
  // must be added or moved in all of them together.
  constexpr DB_INPUT_PORT_TYPE ENABLES[] = {DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE1, DB_IPORT_CLOCK_ENABLE2,
                                            DB_IPORT_CLOCK_ENABLE3};
  constexpr CDB_RAM_FLAG_ENUM INPUT[] = {CDB_RAM_INPUT_CE0, CDB_RAM_INPUT_CE1, CDB_RAM_INPUT_CE2, CDB_RAM_INPUT_CE3};
  constexpr CDB_RAM_FLAG_ENUM CORE[] = {CDB_RAM_CORE_CE0, CDB_RAM_CORE_CE1, CDB_RAM_CORE_CE2, CDB_RAM_CORE_CE3};
  constexpr CDB_RAM_FLAG_ENUM OUTPUT[] = {CDB_RAM_OUTPUT_CE0, CDB_RAM_OUTPUT_CE1};
  CDB_RAM_FLAG_ENUM const* choices = register_type == IMPL::INPUT_REGISTER  ? INPUT
                                     : register_type == IMPL::CORE_REGISTER ? CORE
                                                                             : OUTPUT;
  // Output registers can name only enables 0 and 1. The count must match the chosen table, or the
  // loop would read past the two OUTPUT entries.
  unsigned const count = register_type == IMPL::OUTPUT_REGISTER ? 2 : 4;
  // The lowest index wins when several flags are set: CORE_CE1 together with CORE_CE3 gives
  // DB_IPORT_CLOCK_ENABLE1.
  for (unsigned i = 0; i < count; ++i) {
    if (flags.test(choices[i])) return ENABLES[i];
  }
  return no_port();
}

// The enable that belongs to each clock.
DB_INPUT_PORT_TYPE enable_of_clock(DB_INPUT_PORT_TYPE clock) {
  switch (clock) {
    case DB_CLOCK0:
      return DB_IPORT_CLOCK_ENABLE0;
    case DB_CLOCK1:
      return DB_IPORT_CLOCK_ENABLE1;
    case DB_IPORT_367:
      return DB_IPORT_369;
    case DB_IPORT_368:
      return DB_IPORT_370;
    default:
      return no_port();
  }
}

}  // namespace

DB_INPUT_PORT_TYPE CUT_RAM_UTIL_IMPL::get_physical_port_clock_enable_info(CDB_ATOM_NODE const* atom,
                                                                          CLOCK_INFO clock, CDB_RAM_PORT_ENUM port,
                                                                          REGISTER_TYPE register_type) {
  // A four-enable block ignores the clock argument, so callers may pass CLOCK_UNUSED for it.
  if (has_four_enables(atom)) return named_enable_port(flags_of(atom, port), register_type);
  // Elsewhere the enable follows the physical clock, so a group that the bypass rules move to
  // another clock takes that clock's enable with it. Only INPUT_REGISTER counts as an input here;
  // the direction matters only under the bypass rules.
  return enable_of_clock(get_physical_port_clock_info(atom, clock, port, register_type == INPUT_REGISTER));
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clock(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type) {
  IMPL::CLOCK_SIGNALS const s = clock_signals(atom);
  if (is_one_of(port_type, PORT_A_INPUTS))
    return IMPL::get_physical_port_clock_info(atom, s.a_clk_in, CDB_RAM_PORT_A, true);
  if (is_one_of(port_type, PORT_B_INPUTS))
    return IMPL::get_physical_port_clock_info(atom, s.b_clk_in, CDB_RAM_PORT_B, true);
  return IMPL::get_physical_port_clock_info(atom, IMPL::CLOCK_UNUSED, CDB_RAM_PORT_A, true);
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clock(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port_type) {
  IMPL::CLOCK_SIGNALS const s = clock_signals(atom);
  if (port_type == DB_PORT_A_DATA_OUT)
    return IMPL::get_physical_port_clock_info(atom, s.a_clk_out, CDB_RAM_PORT_A, false);
  // The direction is false here, which under the bypass rules can give a different clock from the
  // inputs of the same port.
  if (is_port_b_data_out(port_type))
    return IMPL::get_physical_port_clock_info(atom, s.b_clk_out, CDB_RAM_PORT_B, false);
  return IMPL::get_physical_port_clock_info(atom, IMPL::CLOCK_UNUSED, CDB_RAM_PORT_A, false);
}

namespace {

DB_INPUT_PORT_TYPE enable_if_used(CDB_ATOM_NODE const* atom, IMPL::CE_INFO used, IMPL::CLOCK_INFO clock,
                                  CDB_RAM_PORT_ENUM port, IMPL::REGISTER_TYPE register_type) {
  // CE_BYPASSED and CE_UNUSED both give no port; callers cannot tell a bypassed enable from an
  // undriven one.
  return used == IMPL::CE_USED ? IMPL::get_physical_port_clock_enable_info(atom, clock, port, register_type)
                               : no_port();
}

}  // namespace

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clock_enable(CDB_ATOM_NODE const* atom,
                                                                DB_INPUT_PORT_TYPE port_type) {
  IMPL::CLOCK_SIGNALS const s = clock_signals(atom);
  bool const core_gated = core_registers_capture_write_and_read_enables();
  if (is_one_of(port_type, PORT_A_INPUTS)) {
    // The write and read enables must be tested before the general case, because they are also in
    // the port's full input list and would otherwise get the input register's enable.
    if (core_gated && is_one_of(port_type, PORT_A_CORE_INPUTS))
      return enable_if_used(atom, s.a_ena_core, s.a_clk_in, CDB_RAM_PORT_A, IMPL::CORE_REGISTER);
    return enable_if_used(atom, s.a_ena_in, s.a_clk_in, CDB_RAM_PORT_A, IMPL::INPUT_REGISTER);
  }
  if (is_one_of(port_type, PORT_B_INPUTS)) {
    if (core_gated && is_one_of(port_type, PORT_B_CORE_INPUTS))
      return enable_if_used(atom, s.b_ena_core, s.b_clk_in, CDB_RAM_PORT_B, IMPL::CORE_REGISTER);
    return enable_if_used(atom, s.b_ena_in, s.b_clk_in, CDB_RAM_PORT_B, IMPL::INPUT_REGISTER);
  }
  // Inputs outside both lists, such as the clocks and enables themselves, have no clock enable.
  return no_port();
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clock_enable(CDB_ATOM_NODE const* atom,
                                                                DB_OUTPUT_PORT_TYPE port_type) {
  IMPL::CLOCK_SIGNALS const s = clock_signals(atom);
  if (port_type == DB_PORT_A_DATA_OUT)
    return enable_if_used(atom, s.a_ena_out, s.a_clk_out, CDB_RAM_PORT_A, IMPL::OUTPUT_REGISTER);
  if (is_port_b_data_out(port_type))
    return enable_if_used(atom, s.b_ena_out, s.b_clk_out, CDB_RAM_PORT_B, IMPL::OUTPUT_REGISTER);
  return no_port();
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_core_clock_enable(CDB_ATOM_NODE const* atom,
                                                                     CDB_RAM_PORT_ENUM port) {
  // Unlike get_physical_port_clock_enable, this does not check whether the enable is used; it
  // names the port that belongs to the core registers even when that enable is bypassed or
  // undriven.
  if (has_four_enables(atom))
    return IMPL::get_physical_port_clock_enable_info(atom, IMPL::CLOCK_UNUSED, port, IMPL::CORE_REGISTER);
  IMPL::CLOCK_SIGNALS const s = clock_signals(atom);
  IMPL::CLOCK_INFO const clock = port == CDB_RAM_PORT_A   ? s.a_clk_in
                                 : port == CDB_RAM_PORT_B ? s.b_clk_in
                                                          : IMPL::CLOCK_UNUSED;
  // Without four enables, the core registers are answered with the enable of the port's input
  // clock, hence INPUT_REGISTER.
  return IMPL::get_physical_port_clock_enable_info(atom, clock, port, IMPL::INPUT_REGISTER);
}

// Kestramo RAMs.

void CUT_RAM_UTIL_IMPL::get_ke_ram_clock_signals_info(CDB_ATOM_NODE const* atom, KE_CLOCK_SIGNALS* s) {
  if (enable_driven(atom, DB_IPORT_CLOCK_ENABLE0) == CE_USED) s->ena0_driven = CE_USED;
  if (enable_driven(atom, DB_IPORT_CLOCK_ENABLE1) == CE_USED) s->ena1_driven = CE_USED;
  // The enable of a clock is used when it is driven and the group's flag selects it.
  auto const used = [&](CLOCK_INFO clock, CUT_RAM_MODE const& flags, CDB_RAM_FLAG_ENUM ena0, CDB_RAM_FLAG_ENUM ena1) {
    // Any clock other than CLOCK0 is treated as clock 1, so the clock must be chosen before this
    // is called.
    return clock == CLOCK0 ? s->ena0_driven == CE_USED && flags.test(ena0)
                           : s->ena1_driven == CE_USED && flags.test(ena1);
  };
  CUT_RAM_MODE const a = flags_of(atom, CDB_RAM_PORT_A);
  CUT_RAM_MODE const b = flags_of(atom, CDB_RAM_PORT_B);
  if (a.test(CDB_RAM_REG_INPUT)) {
    // Port A's input registers are fixed on clock 0, so its CDB_RAM_INPUT_CE1 flag has no effect.
    // Port B chooses its clock by flag.
    s->a_clk_in = CLOCK0;
    // Port A records CE_BYPASSED when its enable is not used, while the other groups stay
    // CE_UNUSED. enable_if_used treats the two alike, but code that compares the fields would see
    // a difference.
    s->a_ena_in = used(CLOCK0, a, CDB_RAM_INPUT_CE0, CDB_RAM_INPUT_CE1) ? CE_USED : CE_BYPASSED;
  }
  if (b.test(CDB_RAM_REG_INPUT)) {
    s->b_clk_in = clock_by(b, CDB_RAM_PORT_B_INPUT_CLOCK1);
    if (used(s->b_clk_in, b, CDB_RAM_INPUT_CE0, CDB_RAM_INPUT_CE1)) s->b_ena_in = CE_USED;
  }
  // Each tuple holds pointers, so copying it into the loop variables still writes to the caller's
  // record.
  for (auto [flags, clk_out, ena_out] : {std::tuple{&a, &s->a_clk_out, &s->a_ena_out},
                                         std::tuple{&b, &s->b_clk_out, &s->b_ena_out}}) {
    if (!flags->test(CDB_RAM_REG_DATA_OUT)) continue;
    *clk_out = clock_by(*flags, CDB_RAM_OUTPUT_CLOCK1);
    if (used(*clk_out, *flags, CDB_RAM_OUTPUT_CE0, CDB_RAM_OUTPUT_CE1)) *ena_out = CE_USED;
  }
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_ke_physical_port_clock_enable(CDB_ATOM_NODE const* atom,
                                                                   DB_INPUT_PORT_TYPE port_type) {
  IMPL::KE_CLOCK_SIGNALS s;
  IMPL::get_ke_ram_clock_signals_info(atom, &s);
  current_basic_info();  // the device and its basic information must be there
  // Only the decision whether the enable is used is particular to these RAMs; the port itself
  // comes from the common lookup.
  if (is_one_of(port_type, PORT_A_INPUTS))
    return enable_if_used(atom, s.a_ena_in, s.a_clk_in, CDB_RAM_PORT_A, IMPL::INPUT_REGISTER);
  if (is_one_of(port_type, PORT_B_INPUTS))
    return enable_if_used(atom, s.b_ena_in, s.b_clk_in, CDB_RAM_PORT_B, IMPL::INPUT_REGISTER);
  return no_port();
}

// Clears.

namespace {

// Newer families clear output registers asynchronously or synchronously; Duskavel and
// runs without a compilation keep clear 0 and clear 1.
bool uses_newer_clear_rule() {
  CMP_FACADE const* facade = KCU_FACADE_UTIL::get_instance()->get_facade();
  // The null test must come first, since without a compilation there is no family to ask.
  return facade != nullptr && facade->get_family() != DEV_FAMILY_DUSKAVEL;
}

IMPL::CLEAR_INFO clear_by(CUT_RAM_MODE const& flags, CDB_RAM_FLAG_ENUM clear1_flag) {
  return flags.test(clear1_flag) ? IMPL::CLEAR1 : IMPL::CLEAR0;
}

void fill_newer_output_clear(CUT_RAM_MODE const& flags, IMPL::CLEAR_INFO* clr_out) {
  // The synchronous clear wins when both flags are set.
  if (flags.test(CDB_RAM_SCLEAR_OUTPUT)) {
    *clr_out = IMPL::SCLEAR;
  } else if (flags.test(CDB_RAM_CLEAR_OUTPUT)) {
    *clr_out = IMPL::ACLEAR;
  }
}

void fill_older_clears(CUT_RAM_MODE const& flags, IMPL::CLEAR_INFO* clr_in, IMPL::CLEAR_INFO* clr_out) {
  // The use flag says whether there is a clear, and the select flag says which one. A select flag
  // without its use flag leaves CLEAR_UNUSED.
  if (flags.test(CDB_RAM_CLEAR_INPUT)) *clr_in = clear_by(flags, CDB_RAM_INPUT_CLEAR1);
  if (flags.test(CDB_RAM_CLEAR_OUTPUT)) *clr_out = clear_by(flags, CDB_RAM_OUTPUT_CLEAR1);
}

}  // namespace

void CUT_RAM_UTIL_IMPL::get_ram_clear_signals_info(CDB_ATOM_NODE const* atom, CLEAR_SIGNALS* s) {
  CUT_RAM_MODE const a = flags_of(atom, CDB_RAM_PORT_A);
  if (uses_newer_clear_rule()) {
    // The newer rule records output clears only, so the input clear fields stay CLEAR_UNUSED on
    // this path.
    fill_newer_output_clear(a, &s->a_clr_out);
    if (has_port_b(a)) fill_newer_output_clear(flags_of(atom, CDB_RAM_PORT_B), &s->b_clr_out);
    return;
  }
  fill_older_clears(a, &s->a_clr_in, &s->a_clr_out);
  if (is_dual_port(a)) fill_older_clears(flags_of(atom, CDB_RAM_PORT_B), &s->b_clr_in, &s->b_clr_out);
}

CUT_RAM_UTIL_IMPL::CLEAR_INFO CUT_RAM_UTIL_IMPL::get_clear_info(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port,
                                                                CDB_RAM_FLAG_ENUM use_flag,
                                                                CDB_RAM_FLAG_ENUM select_flag) {
  // Port B counts only in simple or true dual port mode; for a port that does not exist, the flags
  // are not consulted and there is no clear.
  bool const port_exists = port == CDB_RAM_PORT_A ||
                           (port == CDB_RAM_PORT_B && is_dual_port(flags_of(atom, CDB_RAM_PORT_A)));
  if (!port_exists) return CLEAR_UNUSED;
  CUT_RAM_MODE const flags = flags_of(atom, port);
  if (!flags.test(use_flag)) return CLEAR_UNUSED;
  return clear_by(flags, select_flag);
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL_IMPL::get_physical_port_clear_info(CDB_ATOM_NODE const* atom, CLEAR_INFO clear,
                                                                   CDB_RAM_PORT_ENUM port) {
  if (CUT_RAM_UTIL::get_target_block_type(atom) == CDB_RAM_BLOCK_TYPE_LARGE) {
    // One connected port of the second pair is enough to move both of port B's clears to that
    // pair. Port A always uses the first pair.
    bool const second_set = port == CDB_RAM_PORT_B && (implements_connected(atom, DB_IPORT_375) ||
                                                       implements_connected(atom, DB_IPORT_376));
    if (clear == CLEAR0) return second_set ? DB_IPORT_375 : DB_IPORT_39;
    if (clear == CLEAR1) return second_set ? DB_IPORT_376 : DB_IPORT_40;
    // Large blocks map only clear 0 and clear 1; ACLEAR and SCLEAR give no port here.
    return no_port();
  }
  switch (clear) {
    case CLEAR0:
      return DB_IPORT_39;
    case CLEAR1:
      return DB_IPORT_40;
    case ACLEAR:
      return DB_IPORT_CLEAR;
    case SCLEAR:
      return DB_IPORT_SCLR;
    default:
      return no_port();
  }
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clear(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port_type) {
  IMPL::CLEAR_SIGNALS s;
  IMPL::get_ram_clear_signals_info(atom, &s);
  if (port_type == DB_PORT_A_DATA_OUT) return IMPL::get_physical_port_clear_info(atom, s.a_clr_out, CDB_RAM_PORT_A);
  if (is_port_b_data_out(port_type)) return IMPL::get_physical_port_clear_info(atom, s.b_clr_out, CDB_RAM_PORT_B);
  // CLEAR_UNUSED gives no port on every block type, so this is the answer for outputs without a
  // clear.
  return IMPL::get_physical_port_clear_info(atom, IMPL::CLEAR_UNUSED, CDB_RAM_PORT_A);
}

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_output_port_clear(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  if (port != CDB_RAM_PORT_A && port != CDB_RAM_PORT_B) KINTERNAL_ERROR("unknown port side of ram");
  IMPL::CLEAR_SIGNALS s;
  IMPL::get_ram_clear_signals_info(atom, &s);
  return IMPL::get_physical_port_clear_info(atom, port == CDB_RAM_PORT_A ? s.a_clr_out : s.b_clr_out, port);
}

namespace {

// The input registers' clear of each input: (port type, RAM port, use flag, select flag).
struct INPUT_CLEAR {
  // The use flag says whether the input's register is cleared, and the select flag picks clear 1
  // over clear 0.
  DB_INPUT_PORT_TYPE port_type;
  CDB_RAM_PORT_ENUM port;
  CDB_RAM_FLAG_ENUM use;
  CDB_RAM_FLAG_ENUM select;
};

// The search stops at the first matching row, so each port type may appear only once. DB_IPORT_102
// and DB_IPORT_103 share one pair of flags and so always have the same clear; inputs without a row
// have none.
constexpr INPUT_CLEAR INPUT_CLEARS[] = {
    {DB_IPORT_83, CDB_RAM_PORT_A, CDB_RAM_CLEAR_DATA_IN, CDB_RAM_DATA_IN_CLEAR1},
    {DB_IPORT_90, CDB_RAM_PORT_A, CDB_RAM_CLEAR_WE, CDB_RAM_WE_CLEAR1},
    {DB_IPORT_PORT_A_ADDRESS, CDB_RAM_PORT_A, CDB_RAM_CLEAR_INPUT, CDB_RAM_INPUT_CLEAR1},
    {DB_IPORT_173, CDB_RAM_PORT_A, CDB_RAM_CLEAR_BYTE_ENABLE, CDB_RAM_BYTE_ENABLE_CLEAR1},
    {DB_IPORT_95, CDB_RAM_PORT_B, CDB_RAM_CLEAR_DATA_IN, CDB_RAM_DATA_IN_CLEAR1},
    {DB_IPORT_102, CDB_RAM_PORT_B, CDB_RAM_CLEAR_RE_WE, CDB_RAM_RE_WE_CLEAR1},
    {DB_IPORT_103, CDB_RAM_PORT_B, CDB_RAM_CLEAR_RE_WE, CDB_RAM_RE_WE_CLEAR1},
    {DB_IPORT_PORT_B_ADDRESS, CDB_RAM_PORT_B, CDB_RAM_CLEAR_INPUT, CDB_RAM_INPUT_CLEAR1},
    {DB_IPORT_174, CDB_RAM_PORT_B, CDB_RAM_CLEAR_BYTE_ENABLE, CDB_RAM_BYTE_ENABLE_CLEAR1},
};

}  // namespace

DB_INPUT_PORT_TYPE CUT_RAM_UTIL::get_physical_port_clear(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port_type) {
  for (INPUT_CLEAR const& row : INPUT_CLEARS) {
    if (row.port_type != port_type) continue;
    // Example: DB_IPORT_95 with CLEAR_DATA_IN and DATA_IN_CLEAR1 set on a dual port RAM gives
    // CLEAR1, which becomes DB_IPORT_40, or DB_IPORT_376 on a large block that uses the second
    // pair.
    IMPL::CLEAR_INFO const clear = IMPL::get_clear_info(atom, row.port, row.use, row.select);
    return IMPL::get_physical_port_clear_info(atom, clear, row.port);
  }
  return no_port();
}

// Dual clocks.

namespace {

// The global-routing codes that let two terms on one signal still count as two clocks.
bool is_separable_global_type(CDB_ATOM_ITERM const* term) {
  // A missing clock term is not separable, so the caller may pass the result of a failed lookup.
  if (term == nullptr) return false;
  int const code = term->get_global_type();
  return code == 0 || code == 1 || code == 3 || code == 4;
}

}  // namespace

bool CUT_RAM_UTIL::is_dual_port_ram_using_dual_clocks(CDB_ATOM_NODE const* node) {
  KASSERT(node != 0);
  KASSERT(node->is_ram());
  if (!is_dual_port(get_ram_mode(node, CDB_RAM_PORT_A))) KINTERNAL_ERROR("Not a Dual Port RAM");
  // Only one arrangement goes on to the signal test: port A's inputs on clock 0 and port B's on
  // clock 1. Any other choice returns false, whatever drives the clock ports.
  if (ram_mode_is(node, CDB_RAM_PORT_A, CDB_RAM_INPUT_CLOCK1)) return false;
  if (!ram_mode_is(node, CDB_RAM_PORT_B, CDB_RAM_INPUT_CLOCK1)) return false;
  CDB_ATOM_ITERM const* clock0 = node->get_input_term_by_type(DB_CLOCK0);
  CDB_ATOM_ITERM const* clock1 = node->get_input_term_by_type(DB_CLOCK1);
  // Different signals settle the question at once; the routing codes matter only when both ports
  // carry the same signal.
  if (!CUT_SIGNAL(clock0).is_equal_to(CUT_SIGNAL(clock1))) return true;
  // One separable term is enough. On a shared signal, codes 2 and 3 give true, while 2 and 2 give
  // false.
  return is_separable_global_type(clock0) || is_separable_global_type(clock1);
}
