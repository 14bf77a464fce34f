// The equation members of Wyvrel atoms and of the Kestramo LUT-RAM and registers, and
// the Wyvrel RAM block's "MEMORY(" equation: the ECC encoder parity, six input buses
// with the second addresses of quad-port mode, and 7 controls.
#include <fmt/format.h>

#include <array>
#include <memory>
#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_eqn_util_impl.h"
#include "cut_eqn_util_pellor.h"
#include "cut_ram_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Builds the equation text for Wyvrel atoms, and for Kestramo LUT-RAMs and registers, as visitor
// members. Pads, buffers, registers and LUT-RAMs go straight to common members, while a RAM
// block's equation is put together here. For a RAM output, the control names are made first,
// because the input buses and the output register refer to them. The buses then fill the leading
// argument positions and the controls close the list. The finished list is handed on to be named,
// registered and indexed for the one output bit visited.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator drops the call's result, so the variable exists just to make the call run
// during static initialization.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int ECC_PARITY_WIDTH = 8;

// The controls, in the order of the MEMORY arguments.
enum CONTROL_ID { CLOCK0, CLOCK1, ENABLE0, ENABLE1, ACLEAR, SCLEAR, ECC_BYPASS, CONTROL_COUNT };
// Indexed by CONTROL_ID, so a row moved without its enumerator still compiles but gives clocks,
// enables and clears each other's names. A false in the last column leaves an unconnected
// control's name empty, which push_bus and push_ecc_parity test for.
constexpr std::array<CUT_EQN_RAM_CONTROL, CONTROL_COUNT> CONTROLS{{
    {DB_CLOCK0, "_clock_0", true},
    {DB_CLOCK1, "_clock_1", true},
    {DB_IPORT_CLOCK_ENABLE0, "_clock_enable_0", false},
    {DB_IPORT_CLOCK_ENABLE1, "_clock_enable_1", false},
    {DB_IPORT_CLEAR, "_aclear", true},
    {DB_IPORT_SCLR, "_sclear", true},
    {DB_IPORT_ECC_ENCODER_BYPASS, "_eccencbypass", false},
}};

enum WIDTH { DATA, ADDRESS, ADDRESS2, BYTE_MASK };
// A bus; `on_clock1` is null where the bus is always on clock 0.
struct BUS {
  DB_INPUT_PORT_TYPE port;
  CDB_RAM_PORT_ENUM ram_port;
  WIDTH width;
  // Tested on ram_port, so the same flag can be set for one port and clear for the other.
  CDB_RAM_FLAG_ENUM registered;
  // A pointer, so that null can mean there is no flag to ask.
  CDB_RAM_FLAG_ENUM const* on_clock1;
  char const* suffix;
};
// Named objects because the bus rows store their addresses. Port B data and port B addresses
// choose clock 1 by different flags and so can sit on different clocks.
constexpr CDB_RAM_FLAG_ENUM DATA_ON_CLOCK1 = CDB_RAM_PORT_B_INPUT_CLOCK1, ADDRESS_ON_CLOCK1 = CDB_RAM_INPUT_CLOCK1;
constexpr BUS PORT_A_DATA{DB_IPORT_PORT_A_DATA_IN, CDB_RAM_PORT_A, DATA, CDB_RAM_REG_INPUT, nullptr, "_PORT_A_data_in"};
constexpr BUS PORT_B_DATA{DB_IPORT_PORT_B_DATA_IN, CDB_RAM_PORT_B, DATA, CDB_RAM_REG_INPUT, &DATA_ON_CLOCK1,
                          "_PORT_B_data_in"};
constexpr BUS PORT_A_ADDRESS{DB_IPORT_PORT_A_ADDRESS, CDB_RAM_PORT_A, ADDRESS, CDB_RAM_REG_ADDRESS, nullptr,
                             "_PORT_A_address"};
constexpr BUS PORT_A_ADDRESS2{DB_IPORT_PORT_A_ADDRESS2, CDB_RAM_PORT_A, ADDRESS2, CDB_RAM_REG_ADDRESS, nullptr,
                              "_PORT_A2_address"};
constexpr BUS PORT_B_ADDRESS{DB_IPORT_PORT_B_ADDRESS, CDB_RAM_PORT_B, ADDRESS, CDB_RAM_REG_ADDRESS, &ADDRESS_ON_CLOCK1,
                             "_PORT_B_address"};
constexpr BUS PORT_B_ADDRESS2{DB_IPORT_PORT_B_ADDRESS2, CDB_RAM_PORT_B, ADDRESS2, CDB_RAM_REG_ADDRESS,
                              &ADDRESS_ON_CLOCK1, "_PORT_B2_address"};
constexpr BUS PORT_A_BYTE_MASK{DB_IPORT_PORT_A_BYTE_ENABLE, CDB_RAM_PORT_A, BYTE_MASK, CDB_RAM_FLAG_49, nullptr,
                               "_PORT_A_byte_mask"};
constexpr BUS PORT_B_BYTE_MASK{DB_IPORT_PORT_B_BYTE_ENABLE, CDB_RAM_PORT_B, BYTE_MASK, CDB_RAM_FLAG_49, nullptr,
                               "_PORT_B_byte_mask"};

// The width comes from the atom's settings, not from the connected terms. PORT_B_ADDRESS2, for
// instance, asks for the second address width of port B.
int bus_width(CDB_ATOM_NODE const* atom, BUS const& bus) {
  switch (bus.width) {
    case DATA: return static_cast<int>(CUT_RAM_UTIL::get_data_width(atom, bus.ram_port));
    case ADDRESS: return static_cast<int>(CUT_RAM_UTIL::get_address_width(atom, bus.ram_port));
    case ADDRESS2: return static_cast<int>(CUT_RAM_UTIL::get_address2_width(atom, bus.ram_port));
    case BYTE_MASK: break;
  }
  return static_cast<int>(CUT_RAM_UTIL::get_byte_enable_mask_width(atom, bus.ram_port));
}

// Clock enable 0 by flag 67 on clock 0, clock enable 1 by flag 68 on clock 1, each only
// when its input is connected; no input bus is cleared.
void push_bus(CDB_ATOM_NODE* atom, CDB_EQN_INFO* args, BUS const& bus, std::string const& base, CUT_EQN_RAM_CONTROLS const& controls) {
  bool const registered = CUT_RAM_UTIL::ram_mode_is(atom, bus.ram_port, bus.registered);
  // The null test must come first, since the flag is read through the pointer.
  bool const clock1 = bus.on_clock1 && CUT_RAM_UTIL::ram_mode_is(atom, bus.ram_port, *bus.on_clock1);
  // The enable follows the clock: a port B address with CDB_RAM_INPUT_CLOCK1 set takes clock 1,
  // and then enable 1 if CDB_RAM_INPUT_CE1 is set and that input is connected. Enable 0 is not
  // considered in that case, and an enable left empty means none.
  CONTROL_ID const enable_id = clock1 ? ENABLE1 : ENABLE0;
  std::string name = base + bus.suffix;
  // A copy, because the bus builder takes its names by non-const reference while the controls are
  // shared by every bus.
  std::string clock = controls.names[clock1 ? CLOCK1 : CLOCK0];
  std::string enable;
  if (!controls.names[enable_id].empty() &&
      CUT_RAM_UTIL::ram_mode_is(atom, bus.ram_port, clock1 ? CDB_RAM_INPUT_CE1 : CDB_RAM_INPUT_CE0))
    enable = controls.names[enable_id];
  std::string clear;
  cut_eqn_generate_zem_ec_input_bus(atom, bus.port, bus_width(atom, bus), args, name, registered, clock, enable, clear);
}

// The ECC encoder parity, present when the bypass is connected; never registered.
void push_ecc_parity(CDB_ATOM_NODE* atom, CDB_EQN_INFO* args, std::string const& base, CUT_EQN_RAM_CONTROLS const& controls) {
  if (controls.names[ECC_BYPASS].empty()) return;
  std::string name = base + "_eccencparity";
  // One empty string can stand for clock, enable and clear because the bus is passed as
  // unregistered.
  std::string none;
  cut_eqn_generate_zem_ec_input_bus(atom, DB_IPORT_ECC_ENCODER_PARITY, ECC_PARITY_WIDTH, args, name, false, none, none,
                                    none);
}

// Separators are written even when a bus appends nothing, so later arguments keep their positions.
// With just port A data and port A address connected and no quad-port mode, the result is data,
// two separators, address, four separators. The parity and the second addresses get no separator
// of their own and share the position of the bus beside them.
void push_buses(CDB_ATOM_NODE* atom, CDB_EQN_INFO* args, std::string const& base, CUT_EQN_RAM_CONTROLS const& controls) {
  // Read on port A alone, yet it decides the second address of both ports.
  bool const quad_port = CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_QUAD_PORT);
  auto const separator = [&] { args->push_back(CDB_EQN_CELL(", ")); };
  push_ecc_parity(atom, args, base, controls);
  push_bus(atom, args, PORT_A_DATA, base, controls);
  separator();
  push_bus(atom, args, PORT_B_DATA, base, controls);
  separator();
  push_bus(atom, args, PORT_A_ADDRESS, base, controls);
  if (quad_port) push_bus(atom, args, PORT_A_ADDRESS2, base, controls);
  separator();
  push_bus(atom, args, PORT_B_ADDRESS, base, controls);
  if (quad_port) push_bus(atom, args, PORT_B_ADDRESS2, base, controls);
  separator();
  push_bus(atom, args, PORT_A_BYTE_MASK, base, controls);
  separator();
  push_bus(atom, args, PORT_B_BYTE_MASK, base, controls);
  // Leads into the first control, as push_back_to writes separators just between controls.
  separator();
}

// The output register's clear: the aclear by flag 21, else the sclear by flag 22.
std::string output_clear(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM read_port, CUT_EQN_RAM_CONTROLS const& controls) {
  // The asynchronous clear wins when both flags are set.
  if (CUT_RAM_UTIL::ram_mode_is(atom, read_port, CDB_RAM_CLEAR_OUTPUT)) return controls.names[ACLEAR];
  if (CUT_RAM_UTIL::ram_mode_is(atom, read_port, CDB_RAM_SCLEAR_OUTPUT)) return controls.names[SCLEAR];
  return {};
}

void cut_generate_wyvrel_ram_eqn(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eqn) {
  CDB_ATOM_NODE* atom = oterm->get_atom();
  // Selects the port whose clear flags count: port A for port A data out, port B for the other
  // outputs, ECC status included.
  DB_OUTPUT_PORT_TYPE const usage = oterm->get_any_usage_as();
  if (atom->get_atom_type() != CDB_ATOM_WYVREL_RAM_ENUM)
    KINTERNAL_ERROR("Wyvrel RAM Equation writer can only be called on Wyvrel RAMs.");
  std::string const base = cut_eqn_ram_base_name(oterm);
  CUT_EQN_RAM_CONTROLS controls(atom, base, CONTROLS);

  auto args = std::make_unique<CDB_EQN_INFO>();
  args->push_back(CDB_EQN_CELL("MEMORY("));
  push_buses(atom, args.get(), base, controls);
  controls.push_back_to(args.get());
  // Filled by position, so the order must match the members of CUT_EQN_RAM_CLOCKS.
  CUT_EQN_RAM_CLOCKS const clocks{controls.names[CLOCK0], controls.names[CLOCK1], controls.names[ENABLE0], controls.names[ENABLE1]};
  cut_eqn_push_ram_output(oterm, eqn, std::move(args), base, clocks,
                          output_clear(atom, cut_eqn_ram_read_port(usage), controls));
}

// One debug line of the logic-cell warning, when debug level 2 is on at the time.
template <typename... ARGS>
void warning_line(fmt::format_string<ARGS...> format, ARGS&&... args) {
  // Checked before formatting, so a disabled level costs no string work.
  if (!msg_vdebug_is_enabled(2)) return;
  std::string const line = BREVANT::fmt_format_checked(format, std::forward<ARGS>(args)...);
  // Passed as an argument to "%s", so a percent sign in the line is not read as a conversion.
  msg_local_vdebug_no_checking_impl("CUT", "%s", line.c_str());
}

constexpr int LCELL_WARNING_CASE = 296498;

}  // namespace

// This and the other forwarding visits add nothing of their own, so a change in a common member
// reaches these atoms too.
void CUT_EQN_UTIL_IMPL::visit_atom_wyvrel_io_pad(CDB_ATOM_DYNAMIC* atom) { visit_atom_io_pad_common(atom); }
void CUT_EQN_UTIL_IMPL::visit_atom_wyvrel_io_ibuf(CDB_ATOM_DYNAMIC* atom) { visit_atom_io_ibuf_common(atom); }
void CUT_EQN_UTIL_IMPL::visit_atom_wyvrel_io_obuf(CDB_ATOM_DYNAMIC* atom) { visit_atom_pellor_pgx_io_obuf_common(atom); }
void CUT_EQN_UTIL_IMPL::visit_atom_wyvrel_ff(CDB_ATOM_DYNAMIC* atom) { visit_atom_pellor_pgx_ff_common(atom); }
void CUT_EQN_UTIL_IMPL::visit_atom_wyvrel_lutram(CDB_ATOM_DYNAMIC* atom) { visit_atom_generate_hram_eqn_common(atom); }
void CUT_EQN_UTIL_IMPL::visit_atom_kestramo_lutram(CDB_ATOM_DYNAMIC* atom) {
  visit_atom_generate_hram_eqn_common(atom);
}
void CUT_EQN_UTIL_IMPL::visit_atom_kestramo_ff(CDB_ATOM_DYNAMIC* atom) { visit_atom_pellor_pgx_ff_common(atom); }

void CUT_EQN_UTIL_IMPL::visit_atom_wyvrel_ram(CDB_ATOM_DYNAMIC* /*atom*/) {
  if (!m_oterm) KINTERNAL_ERROR("CUT_EQN_UTIL_IMP::visit_atom_wyvrel_ram expects non-null oterm");
  // The output term, not the visited atom, selects what is written; for other outputs m_eq stays
  // as it was.
  if (cut_eqn_is_ram_equation_output(m_oterm)) cut_generate_wyvrel_ram_eqn(m_oterm, m_eq);
}

// Wyvrel logic cells get no equation; the debug channel says so once per process, and
// only when debug output is on at the first visit.
void CUT_EQN_UTIL_IMPL::visit_atom_wyvrel_lcell_comb(CDB_ATOM_DYNAMIC* /*atom*/) {
  // Shared by all instances of the visitor, hence one notice per process rather than per netlist.
  static bool was_printed = false;
  if (was_printed) return;
  warning_line("****** HACK WARNING ******");
  warning_line("\t{}({}) contains a hack by {} and is tracked by case {}", __FILE__, __LINE__, "CUT maintainers",
               LCELL_WARNING_CASE);
  warning_line("\tDescription: {}.", "CUT_EQN_UTIL disabled for Wyvrel");
  warning_line("**** END HACK WARNING ****");
  was_printed = true;
}
