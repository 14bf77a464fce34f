// The equation members of Duskavel atoms, and the Duskavel RAM block's "MEMORY("
// equation: 10 input buses, write and read enables included, and 8 controls.
#include <array>
#include <memory>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_pellor.h"
#include "cut_ram_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

// Builds the equation text for output terms of Duskavel atoms. Pads, buffers, logic cells,
// LUT-RAMs and registers go straight to the visitor's common forms, while the RAM block is
// assembled here from two tables, one of controls and one of buses, whose row order is the
// argument order. The control names are formed first, because the buses refer to their clocks,
// enables and clears by those names. The completed argument list is then handed to the writer of
// the RAM output.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call during static initialisation for its effect; the 0 only gives
// the constant a value.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The controls, in the order of the MEMORY arguments.
enum CONTROL_ID { CLOCK0, CLOCK1, ENABLE0, ENABLE1, ENABLE2, ENABLE3, CLEAR0, CLEAR1, CONTROL_COUNT };
// Each row has to stand at the position of its CONTROL_ID, because the code below picks names by
// that id, such as names[CLEAR1] for the last row. A missing row would still compile, as
// std::array zero-fills the rest.
constexpr std::array<CUT_EQN_RAM_CONTROL, CONTROL_COUNT> CONTROLS{{
    {DB_CLOCK0, "_clock_0", true},
    {DB_CLOCK1, "_clock_1", true},
    {DB_IPORT_CLOCK_ENABLE0, "_clock_enable_0", false},
    {DB_IPORT_CLOCK_ENABLE1, "_clock_enable_1", false},
    {DB_IPORT_CLOCK_ENABLE2, "_clock_enable_2", false},
    {DB_IPORT_CLOCK_ENABLE3, "_clock_enable_3", false},
    {DB_IPORT_39, "_clear_0", true},
    {DB_IPORT_40, "_clear_1", true},
}};

// Tells which query gives a bus its width; ADDRESS also marks the only buses that can get a clear.
enum WIDTH { DATA, ADDRESS, ONE_BIT, BYTE_MASK };
struct BUS {
  DB_INPUT_PORT_TYPE port;
  CDB_RAM_PORT_ENUM ram_port;
  WIDTH width;
  // This flag and the next are asked of ram_port, so the A and B rows of one kind can name the
  // same flags.
  CDB_RAM_FLAG_ENUM registered;
  CDB_RAM_FLAG_ENUM on_clock1;
  char const* suffix;
};
constexpr std::array<BUS, 10> BUSES{{
    {DB_IPORT_PORT_A_DATA_IN, CDB_RAM_PORT_A, DATA, CDB_RAM_REG_INPUT, CDB_RAM_PORT_B_INPUT_CLOCK1, "_PORT_A_data_in"},
    {DB_IPORT_PORT_B_DATA_IN, CDB_RAM_PORT_B, DATA, CDB_RAM_REG_INPUT, CDB_RAM_PORT_B_INPUT_CLOCK1, "_PORT_B_data_in"},
    {DB_IPORT_PORT_A_ADDRESS, CDB_RAM_PORT_A, ADDRESS, CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1, "_PORT_A_address"},
    {DB_IPORT_PORT_B_ADDRESS, CDB_RAM_PORT_B, ADDRESS, CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1, "_PORT_B_address"},
    {DB_IPORT_90, CDB_RAM_PORT_A, ONE_BIT, CDB_RAM_FLAG_12, CDB_RAM_FLAG_47, "_PORT_A_write_enable"},
    {DB_IPORT_91, CDB_RAM_PORT_A, ONE_BIT, CDB_RAM_FLAG_13, CDB_RAM_FLAG_23, "_PORT_A_read_enable"},
    {DB_IPORT_102, CDB_RAM_PORT_B, ONE_BIT, CDB_RAM_FLAG_12, CDB_RAM_FLAG_47, "_PORT_B_write_enable"},
    {DB_IPORT_103, CDB_RAM_PORT_B, ONE_BIT, CDB_RAM_FLAG_13, CDB_RAM_FLAG_23, "_PORT_B_read_enable"},
    {DB_IPORT_PORT_A_BYTE_ENABLE, CDB_RAM_PORT_A, BYTE_MASK, CDB_RAM_FLAG_49, CDB_RAM_FLAG_50, "_PORT_A_byte_mask"},
    {DB_IPORT_PORT_B_BYTE_ENABLE, CDB_RAM_PORT_B, BYTE_MASK, CDB_RAM_FLAG_49, CDB_RAM_FLAG_50, "_PORT_B_byte_mask"},
}};

int bus_width(CDB_ATOM_NODE const* atom, BUS const& bus) {
  switch (bus.width) {
    case DATA: return static_cast<int>(CUT_RAM_UTIL::get_data_width(atom, bus.ram_port));
    case ADDRESS: return static_cast<int>(CUT_RAM_UTIL::get_address_width(atom, bus.ram_port));
    case BYTE_MASK: return static_cast<int>(CUT_RAM_UTIL::get_byte_enable_mask_width(atom, bus.ram_port));
    case ONE_BIT: break;
  }
  return 1;
}

// Clock enable 0 (clock 1: enable 1) by flag 67 (68), else 2 (3) by flag 69 (70); each
// only when its input is connected, which its name being formed says.
std::string bus_enable(CDB_ATOM_NODE const* atom, BUS const& bus, bool clock1, CUT_EQN_RAM_CONTROLS const& controls) {
  auto const chosen = [&](CONTROL_ID id, CDB_RAM_FLAG_ENUM flag) {
    return !controls.names[id].empty() && CUT_RAM_UTIL::ram_mode_is(atom, bus.ram_port, flag);
  };
  // Only the enables that belong to the bus's clock are tried, and the first that qualifies wins;
  // with none the enable stays empty.
  if (!clock1) {
    if (chosen(ENABLE0, CDB_RAM_INPUT_CE0)) return controls.names[ENABLE0];
    if (chosen(ENABLE2, CDB_RAM_INPUT_CE2)) return controls.names[ENABLE2];
  } else {
    if (chosen(ENABLE1, CDB_RAM_INPUT_CE1)) return controls.names[ENABLE1];
    if (chosen(ENABLE3, CDB_RAM_INPUT_CE3)) return controls.names[ENABLE3];
  }
  return {};
}

// Address registers are cleared by clear 1 (flag 26), else clear 0 (flag 20).
std::string bus_clear(CDB_ATOM_NODE const* atom, BUS const& bus, CUT_EQN_RAM_CONTROLS const& controls) {
  if (bus.width != ADDRESS) return {};
  // With both flags set, clear 1 wins because it is asked first.
  if (CUT_RAM_UTIL::ram_mode_is(atom, bus.ram_port, CDB_RAM_INPUT_CLEAR1)) return controls.names[CLEAR1];
  if (CUT_RAM_UTIL::ram_mode_is(atom, bus.ram_port, CDB_RAM_CLEAR_INPUT)) return controls.names[CLEAR0];
  return {};
}

// Resolves one table row against the atom's mode. For the port A address with its clock 1 flag
// set, the name is the base plus "_PORT_A_address", the clock is CLOCK1's name, the enable is
// sought among ENABLE1 and ENABLE3, and the clear among CLEAR1 and CLEAR0.
void push_bus(CDB_ATOM_NODE* atom, CDB_EQN_INFO* args, BUS const& bus, std::string const& base, CUT_EQN_RAM_CONTROLS const& controls) {
  bool const registered = CUT_RAM_UTIL::ram_mode_is(atom, bus.ram_port, bus.registered);
  bool const clock1 = CUT_RAM_UTIL::ram_mode_is(atom, bus.ram_port, bus.on_clock1);
  std::string name = base + bus.suffix;
  // A clock is chosen for an unregistered bus too; whether the bus is registered travels
  // separately.
  std::string clock = controls.names[clock1 ? CLOCK1 : CLOCK0];
  std::string enable = bus_enable(atom, bus, clock1, controls);
  std::string clear = bus_clear(atom, bus, controls);
  cut_eqn_generate_zem_ec_input_bus(atom, bus.port, bus_width(atom, bus), args, name, registered, clock, enable, clear);
}

// The output register's clear: clear 1 by flag 28, else clear 0 by flag 21.
std::string output_clear(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM read_port, CUT_EQN_RAM_CONTROLS const& controls) {
  if (CUT_RAM_UTIL::ram_mode_is(atom, read_port, CDB_RAM_OUTPUT_CLEAR1)) return controls.names[CLEAR1];
  if (CUT_RAM_UTIL::ram_mode_is(atom, read_port, CDB_RAM_CLEAR_OUTPUT)) return controls.names[CLEAR0];
  return {};
}

void cut_generate_duskavel_ram_eqn(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eqn) {
  CDB_ATOM_NODE* atom = oterm->get_atom();
  DB_OUTPUT_PORT_TYPE const usage = oterm->get_any_usage_as();
  if (atom->get_atom_type() != CDB_ATOM_DUSKAVEL_RAM_ENUM)
    KINTERNAL_ERROR("Duskavel RAM Equation writer can only be called on Duskavel RAMs.");
  std::string const base = cut_eqn_ram_base_name(oterm);
  CUT_EQN_RAM_CONTROLS controls(atom, base, CONTROLS);

  auto args = std::make_unique<CDB_EQN_INFO>();
  args->push_back(CDB_EQN_CELL("MEMORY("));
  for (BUS const& bus : BUSES) {
    push_bus(atom, args.get(), bus, base, controls);
    // The last bus needs its separator as well, since the controls follow it.
    args->push_back(CDB_EQN_CELL(", "));
  }
  controls.push_back_to(args.get());
  // Enables 2 and 3 are not passed on to the output; bus_enable is where they are chosen.
  CUT_EQN_RAM_CLOCKS const clocks{controls.names[CLOCK0], controls.names[CLOCK1], controls.names[ENABLE0],
                                  controls.names[ENABLE1]};
  // The argument list is given away here, so it has to be complete by now. The clear is asked of
  // the port this output reads.
  cut_eqn_push_ram_output(oterm, eqn, std::move(args), base, clocks,
                          output_clear(atom, cut_eqn_ram_read_port(usage), controls));
}

}  // namespace

void CUT_EQN_UTIL_IMPL::visit_atom_duskavel_io_pad(CDB_ATOM_DYNAMIC* atom) { visit_atom_io_pad_common(atom); }
void CUT_EQN_UTIL_IMPL::visit_atom_duskavel_io_ibuf(CDB_ATOM_DYNAMIC* atom) { visit_atom_io_ibuf_common(atom); }
void CUT_EQN_UTIL_IMPL::visit_atom_duskavel_io_obuf(CDB_ATOM_DYNAMIC* atom) {
  visit_atom_pellor_pgx_io_obuf_common(atom);
}
void CUT_EQN_UTIL_IMPL::visit_atom_duskavel_lcell_comb(CDB_ATOM_DYNAMIC* atom) {
  visit_atom_pellor_pgx_lcell_comb_common(atom);
}
void CUT_EQN_UTIL_IMPL::visit_atom_duskavel_lutram(CDB_ATOM_DYNAMIC* atom) {
  visit_atom_generate_hram_eqn_common(atom);
}
void CUT_EQN_UTIL_IMPL::visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC* atom) { visit_atom_pellor_pgx_ff_common(atom); }

// The atom argument goes unused because the generator takes the atom from the term. For a term
// that cut_eqn_is_ram_equation_output turns down, the equation is left as it was.
void CUT_EQN_UTIL_IMPL::visit_atom_duskavel_ram(CDB_ATOM_DYNAMIC* /*atom*/) {
  if (!m_oterm) KINTERNAL_ERROR("CUT_EQN_UTIL_IMP::visit_atom_duskavel_ram expects non-null oterm");
  if (cut_eqn_is_ram_equation_output(m_oterm)) cut_generate_duskavel_ram_eqn(m_oterm, m_eq);
}
