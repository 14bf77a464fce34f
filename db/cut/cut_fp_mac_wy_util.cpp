/*
 * Decides whether a floating-point MAC atom's registers, ports and chain settings fit its
 * operating mode. The constructor fills a table that ties a data input, per mode, to the registers
 * on its path, and l_registers lists the clocked registers with the CLR index that resets each.
 * legality_check joins the verdict of is_legal with an emulation check and a chain check. Several
 * checks hand the atom and this object to fp_mac_ functions; the others read the mode and clock
 * parameters here. A check answers true for a legal atom, and some post a warning and still answer
 * true.
 */
#include <algorithm>
#include <array>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_fp_mac_family_checks.h"
#include "cut_fp_mac_report.h"
#include "cut_fp_mac_wy_util_sys.h"
#include "cut_msgs.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the initialisation while the library's static objects are built and
// drops its result; the int gives the call a place to run.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The input registers are reset by CLR[0], the pipeline, adder and output registers
// by CLR[1].
constexpr std::array<FP_MAC_CLOCKED_REGISTER, 13> l_registers = {{
    {CGA_ENUM_AX_CLOCK, 0},
    {CGA_ENUM_AY_CLOCK, 0},
    {CGA_ENUM_AZ_CLOCK, 0},
    {CGA_ENUM_ACCUMULATE_CLOCK, 0},
    {CGA_ENUM_AX_CHAININ_PL_CLOCK, 1},
    {CGA_ENUM_ACCUM_PIPELINE_CLOCK, 1},
    {CGA_ENUM_MULT_PIPELINE_CLOCK, 1},
    {CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK, 1},
    {CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK, 1},
    {CGA_ENUM_MULT_2ND_PIPELINE_CLOCK, 1},
    {CGA_ENUM_ADDER_INPUT_CLOCK, 1},
    {CGA_ENUM_ACCUM_ADDER_CLOCK, 1},
    {CGA_ENUM_OUTPUT_CLOCK, 1},
}};

// A register counts as used as soon as its clock parameter reads anything but CDB_MAC_CLK_NONE, so
// one clocked register out of the thirteen is enough.
bool any_register_used(CDB_ATOM_NODE const* atom) {
  return std::any_of(l_registers.begin(), l_registers.end(), [atom](FP_MAC_CLOCKED_REGISTER const& reg) {
    return fp_mac_read_clock(atom, reg.param) != CDB_MAC_CLK_NONE;
  });
}

// A DFX test input connected to anything but GND.
bool dfx_port_is_driven(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  // Index 0 is the one looked at, and a port without a term counts as not driven. The null test
  // has to come first because the other tests go through the pointer.
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, 0);
  return iterm && iterm->is_connected(false) && !iterm->is_logical_gnd();
}
}  // namespace

// The span points at constant static storage, so it stays valid after the call.
std::span<FP_MAC_CLOCKED_REGISTER const> fp_mac_wy_registers() { return l_registers; }

CUT_FP_MAC_WY_UTIL::CUT_FP_MAC_WY_UTIL(bool dont_post_error_messages)
    : CUT_FP_MAC_UTIL(CLOCK_PARAM_IS_CLOCK, dont_post_error_messages) {
  constexpr CDB_MAC_MODE_ENUM MULT = CDB_MAC_MODE_SP_MULT, ADD = CDB_MAC_MODE_SP_ADD,
                              MULT_ADD = CDB_MAC_MODE_SP_MULT_ADD, ACC = CDB_MAC_MODE_SP_MULT_ACC,
                              VECTOR1 = CDB_MAC_MODE_SP_VECTOR1, VECTOR2 = CDB_MAC_MODE_SP_VECTOR2;
  constexpr CGA_ENUM_DATA_ENUM MULT_PL = CGA_ENUM_MULT_PIPELINE_CLOCK, MULT_PL2 = CGA_ENUM_MULT_2ND_PIPELINE_CLOCK,
                               CHAIN_PL = CGA_ENUM_AX_CHAININ_PL_CLOCK, CHAIN_PL2 = CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK,
                               ADDER = CGA_ENUM_ADDER_INPUT_CLOCK, OUT = CGA_ENUM_OUTPUT_CLOCK;
  // Each row gives a port, the modes it covers and the registers on its path from input to output.
  // A port has several rows because its path depends on the mode: AY in MULT skips ADDER, while in
  // MULT_ADD it passes ADDER before OUT. No mode appears twice for the same port, and a mode
  // without a row, such as AZ in ADD, does not use the port.
  m_port_clk_map = {
      {DB_IPORT_ACCUMULATE,
       {ACC},
       {CGA_ENUM_ACCUMULATE_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK,
        CGA_ENUM_ACCUM_ADDER_CLOCK, OUT}},
      {DB_IPORT_AX, {ADD, MULT_ADD}, {CGA_ENUM_AX_CLOCK, CHAIN_PL, CHAIN_PL2, ADDER, OUT}},
      {DB_IPORT_AX, {VECTOR1}, {CGA_ENUM_AX_CLOCK}},
      {DB_IPORT_AX, {VECTOR2}, {CGA_ENUM_AX_CLOCK, ADDER, OUT}},
      {DB_IPORT_AY, {MULT, VECTOR2}, {CGA_ENUM_AY_CLOCK, MULT_PL, MULT_PL2, OUT}},
      {DB_IPORT_AY, {ADD}, {CGA_ENUM_AY_CLOCK, ADDER, OUT}},
      {DB_IPORT_AY, {MULT_ADD, ACC, VECTOR1}, {CGA_ENUM_AY_CLOCK, MULT_PL, MULT_PL2, ADDER, OUT}},
      {DB_IPORT_AZ, {MULT, VECTOR2}, {CGA_ENUM_AZ_CLOCK, MULT_PL, MULT_PL2, OUT}},
      {DB_IPORT_AZ, {MULT_ADD, ACC, VECTOR1}, {CGA_ENUM_AZ_CLOCK, MULT_PL, MULT_PL2, ADDER, OUT}},
      {DB_IPORT_CHAININ, {MULT_ADD, VECTOR1, VECTOR2}, {CHAIN_PL, CHAIN_PL2, ADDER, OUT}},
  };
}

bool CUT_FP_MAC_WY_UTIL::legality_check(CDB_ATOM_NODE const* atom) {
  // The results are joined with &=, which does not short-circuit, so the later checks still run
  // and report after an earlier one has failed.
  bool legal = is_legal(atom);
  legal &= is_legal_for_emulation(atom);
  legal &= cycle_chain_check(atom);
  return legal;
}

// Off unless legality_check_for_asic_prototype is set. An atom with a clocked register then gets a
// warning and stays legal by default; it gets the error when
// downgrade_emulation_legality_to_warning is off.
bool CUT_FP_MAC_WY_UTIL::is_legal_for_emulation(CDB_ATOM_NODE const* atom) const {
  if (!cfg_is_on("legality_check_for_asic_prototype", false)) return true;
  bool const downgrade = cfg_is_on("downgrade_emulation_legality_to_warning", true);
  if (!any_register_used(atom)) return true;
  std::string const name = cut_mac_atom_name(atom);
  if (!downgrade)
    return cut_mac_report_error(*this, atom, MSG_CUT::E::MAC_EMULATION_INTERNAL_REGISTER_NOT_SUPPORTED(name));
  fp_mac_post(atom, MSG_CUT::W::WARNING_MAC_EMULATION_INTERNAL_REGISTER_NOT_SUPPORTED(name));
  return true;
}

bool CUT_FP_MAC_WY_UTIL::cycle_chain_check(CDB_ATOM_NODE const* atom) const {
  return chain_closes_on_itself(atom, DB_IPORT_CHAININ, DB_OPORT_CHAINOUT, "CHAINOUT", "db/cut/cut_fp_mac_wy_util");
}

bool CUT_FP_MAC_WY_UTIL::input_data_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_input_data_check(*this, atom);
}

bool CUT_FP_MAC_WY_UTIL::chain_port_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_chain_port_check(*this, atom);
}

bool CUT_FP_MAC_WY_UTIL::accum_port_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_accum_port_check(*this, atom);
}

// Passes the registers that the mode leaves idle to unregister_clock_legality. For MULT without
// chain-in these are AX, both chain-in pipelines and, at the end, the accumulator adder and
// pipeline. MULT_ACC is the one mode whose result can be false.
bool CUT_FP_MAC_WY_UTIL::unused_reg_check(CDB_ATOM_NODE const* atom) const {
  CDB_MAC_MODE_ENUM const mode = get_fp_mode(atom);
  bool const chain_in = is_enable_chain(atom);
  auto const warn_accumulator = [&] {
    unregister_clock_legality(atom, CGA_ENUM_ACCUM_ADDER_CLOCK);
    unregister_clock_legality(atom, CGA_ENUM_ACCUM_PIPELINE_CLOCK);
  };
  if (mode == CDB_MAC_MODE_SP_MULT_ADD && chain_in) {
    unregister_clock_legality(atom, CGA_ENUM_AX_CLOCK);
  } else if (mode == CDB_MAC_MODE_SP_MULT || mode == CDB_MAC_MODE_SP_MULT_ACC) {
    unregister_clock_legality(atom, CGA_ENUM_AX_CLOCK);
    if (!chain_in) {
      unregister_clock_legality(atom, CGA_ENUM_AX_CHAININ_PL_CLOCK);
      unregister_clock_legality(atom, CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK);
    }
    if (mode == CDB_MAC_MODE_SP_MULT_ACC) {
      // In accumulate mode each accumulate register is compared with the data register of the same
      // stage. The return below also keeps warn_accumulator from running, since this mode does use
      // the accumulator registers.
      bool legal = same_clock_setting_legality(atom, CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK, true);
      legal &= same_clock_setting_legality(atom, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_ACCUM_ADDER_CLOCK, true);
      legal &=
          same_clock_setting_legality(atom, CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK, true);
      return legal;
    }
  } else if (mode == CDB_MAC_MODE_SP_ADD) {
    unregister_clock_legality(atom, CGA_ENUM_AZ_CLOCK);
    unregister_clock_legality(atom, CGA_ENUM_MULT_PIPELINE_CLOCK);
  }
  warn_accumulator();
  return true;
}

bool CUT_FP_MAC_WY_UTIL::misc_port_check(CDB_ATOM_NODE const* atom) const {
  if (cfg_is_on("cut_enable_mac_dfx_ports", false)) return true;
  bool legal = true;
  // The loop goes on after a driven port, so two driven ports give two errors.
  for (auto const& [port, name] :
       {std::pair{DB_IPORT_DFXLFSRENA, "DFXLFSRENA"}, std::pair{DB_IPORT_DFXMISRENA, "DFXMISRENA"}}) {
    if (dfx_port_is_driven(atom, port))
      legal = cut_mac_report_error(*this, atom, MSG_CUT::E::MAC_INTERNAL_PORT_CONNECTED(cut_mac_atom_name(atom), name));
  }
  return legal;
}

// Accumulate mode needs a clocked output register; the other modes pass whatever that clock is set
// to.
bool CUT_FP_MAC_WY_UTIL::accum_settings_check(CDB_ATOM_NODE const* atom) const {
  if (get_fp_mode(atom) != CDB_MAC_MODE_SP_MULT_ACC) return true;
  if (fp_mac_read_clock(atom, CGA_ENUM_OUTPUT_CLOCK) != CDB_MAC_CLK_NONE) return true;
  return cut_mac_report_error(*this, atom, MSG_CUT::E::CUT_FP_MAC_ACC_OUTPUT_CLOCK(cut_mac_atom_name(atom)));
}

bool CUT_FP_MAC_WY_UTIL::chain_settings_check(CDB_ATOM_NODE const* atom) const {
  CDB_MAC_MODE_ENUM const mode = get_fp_mode(atom);
  if (!is_enable_chain(atom)) return true;
  // These are the modes of the CHAININ row in m_port_clk_map, so a mode added to one belongs in
  // the other.
  if (mode == CDB_MAC_MODE_SP_MULT_ADD || mode == CDB_MAC_MODE_SP_VECTOR1 || mode == CDB_MAC_MODE_SP_VECTOR2)
    return true;
  return cut_mac_report_error(
      *this, atom,
      MSG_CUT::E::CUT_FP_MAC_PARAMETER_MUST_NOT_BE(cut_mac_atom_name(atom), fp_mac_param_name(CGA_BOOL_USE_CHAININ),
                                                   "TRUE", fp_mac_mode_name(mode)));
}

bool CUT_FP_MAC_WY_UTIL::adder_settings_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_adder_settings_check(*this, atom);
}

bool CUT_FP_MAC_WY_UTIL::clock_port_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_clock_port_check(*this, atom, l_registers, true, __FILE__);
}
