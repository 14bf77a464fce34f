/*
 * Checks one floating-point DSP atom against the rules of its family. The constructor fills a map
 * from input ports and modes to register clock parameters; legality_check then runs eight checks
 * in a fixed order and combines their answers. Five of them hand the atom to the shared fp_mac_*
 * functions, which call back into this object for the utility's own tests. The other three, for
 * unused registers, chain settings and exception flags, are written here. The checks pass no
 * results to each other.
 */
#include <array>

#include "cdb/cdb_atom_node.h"
#include "cut_fp_mac_du_util_sys.h"
#include "cut_fp_mac_family_checks.h"
#include "cut_fp_mac_report.h"
#include "cut_msgs.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the snaw setup as a side effect of initialising this constant, which
// itself just holds 0.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The registers of the clock check, in the order it reads them: the input registers
// reset by CLR[0], the pipeline, adder and output registers by CLR[1].
constexpr std::array<FP_MAC_CLOCKED_REGISTER, 10> l_registers = {{
    {CGA_ENUM_AX_CLOCK, 0},
    {CGA_ENUM_AY_CLOCK, 0},
    {CGA_ENUM_AZ_CLOCK, 0},
    {CGA_ENUM_ACCUMULATE_CLOCK, 0},
    {CGA_ENUM_OUTPUT_CLOCK, 1},
    {CGA_ENUM_AX_CHAININ_PL_CLOCK, 1},
    {CGA_ENUM_ACCUM_PIPELINE_CLOCK, 1},
    {CGA_ENUM_MULT_PIPELINE_CLOCK, 1},
    {CGA_ENUM_ADDER_INPUT_CLOCK, 1},
    {CGA_ENUM_ACCUM_ADDER_CLOCK, 1},
}};

// stop_exception_flag tests bit 0 of each of these ports, so a port added here is refused as well
// once it is connected.
constexpr std::array l_exception_flags = {DB_OPORT_OVERFLOW, DB_OPORT_UNDERFLOW, DB_OPORT_INEXACT, DB_OPORT_INVALID};
}  // namespace

CUT_FP_MAC_DU_UTIL::CUT_FP_MAC_DU_UTIL(bool dont_post_error_messages)
    : CUT_FP_MAC_UTIL(CLOCK_PARAM_IS_CLOCK, dont_post_error_messages) {
  constexpr CDB_MAC_MODE_ENUM MULT = CDB_MAC_MODE_SP_MULT, ADD = CDB_MAC_MODE_SP_ADD,
                              MULT_ADD = CDB_MAC_MODE_SP_MULT_ADD, ACC = CDB_MAC_MODE_SP_MULT_ACC,
                              VECTOR1 = CDB_MAC_MODE_SP_VECTOR1, VECTOR2 = CDB_MAC_MODE_SP_VECTOR2;
  constexpr CGA_ENUM_DATA_ENUM MULT_PL = CGA_ENUM_MULT_PIPELINE_CLOCK, ADDER = CGA_ENUM_ADDER_INPUT_CLOCK,
                               OUT = CGA_ENUM_OUTPUT_CLOCK;
  // Each row gives an input port, the modes it covers and the clock parameters listed for them. A
  // port has several rows where the modes differ: AX lists four registers in ADD and MULT_ADD, its
  // input register alone in VECTOR1, and three in VECTOR2. AX in MULT has no row at all.
  m_port_clk_map = {
      {DB_IPORT_ACCUMULATE,
       {ACC},
       {CGA_ENUM_ACCUMULATE_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CGA_ENUM_ACCUM_ADDER_CLOCK, OUT}},
      {DB_IPORT_AX, {ADD, MULT_ADD}, {CGA_ENUM_AX_CLOCK, CGA_ENUM_AX_CHAININ_PL_CLOCK, ADDER, OUT}},
      {DB_IPORT_AX, {VECTOR1}, {CGA_ENUM_AX_CLOCK}},
      {DB_IPORT_AX, {VECTOR2}, {CGA_ENUM_AX_CLOCK, ADDER, OUT}},
      {DB_IPORT_AY, {MULT, VECTOR2}, {CGA_ENUM_AY_CLOCK, MULT_PL, OUT}},
      {DB_IPORT_AY, {ADD}, {CGA_ENUM_AY_CLOCK, ADDER, OUT}},
      {DB_IPORT_AY, {MULT_ADD, ACC, VECTOR1}, {CGA_ENUM_AY_CLOCK, MULT_PL, ADDER, OUT}},
      {DB_IPORT_AZ, {MULT, VECTOR2}, {CGA_ENUM_AZ_CLOCK, MULT_PL, OUT}},
      {DB_IPORT_AZ, {MULT_ADD, ACC, VECTOR1}, {CGA_ENUM_AZ_CLOCK, MULT_PL, ADDER, OUT}},
      {DB_IPORT_CHAININ, {MULT_ADD, VECTOR1, VECTOR2}, {CGA_ENUM_AX_CHAININ_PL_CLOCK, ADDER, OUT}},
  };
}

// The answers are joined with &= and not &&, so a failed check does not keep the later ones from
// reporting.
bool CUT_FP_MAC_DU_UTIL::legality_check(CDB_ATOM_NODE const* atom) {
  bool legal = input_data_check(atom);
  legal &= chain_port_check(atom);
  legal &= accum_port_check(atom);
  legal &= clock_port_check(atom);
  legal &= unused_reg_check(atom);
  legal &= chain_settings_check(atom);
  legal &= adder_settings_check(atom);
  legal &= stop_exception_flag(atom);
  return legal;
}

bool CUT_FP_MAC_DU_UTIL::input_data_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_input_data_check(*this, atom);
}

bool CUT_FP_MAC_DU_UTIL::chain_port_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_chain_port_check(*this, atom);
}

bool CUT_FP_MAC_DU_UTIL::accum_port_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_accum_port_check(*this, atom);
}

bool CUT_FP_MAC_DU_UTIL::clock_port_check(CDB_ATOM_NODE const* atom) const {
  // False leaves the clear type unchecked for this family, and __FILE__ makes an internal error
  // about a clock selection name this file.
  return fp_mac_clock_port_check(*this, atom, l_registers, false, __FILE__);
}

// The results of unregister_clock_legality are dropped, so those calls cannot change the answer;
// the same_clock_setting_legality comparisons alone can make it false. VECTOR1, VECTOR2 and
// MULT_ADD without chain-in reach the end of the function.
bool CUT_FP_MAC_DU_UTIL::unused_reg_check(CDB_ATOM_NODE const* atom) const {
  CDB_MAC_MODE_ENUM const mode = get_fp_mode(atom);
  bool const chain_in = is_enable_chain(atom);
  auto const warn_accumulator = [&] {
    unregister_clock_legality(atom, CGA_ENUM_ACCUM_ADDER_CLOCK);
    unregister_clock_legality(atom, CGA_ENUM_ACCUM_PIPELINE_CLOCK);
  };
  if (mode == CDB_MAC_MODE_SP_MULT_ADD && chain_in) {
    unregister_clock_legality(atom, CGA_ENUM_AX_CLOCK);
    warn_accumulator();
    return true;
  }
  if (mode == CDB_MAC_MODE_SP_MULT || mode == CDB_MAC_MODE_SP_MULT_ACC) {
    unregister_clock_legality(atom, CGA_ENUM_AX_CLOCK);
    if (!chain_in) unregister_clock_legality(atom, CGA_ENUM_AX_CHAININ_PL_CLOCK);
    if (mode == CDB_MAC_MODE_SP_MULT_ACC) {
      bool legal = same_clock_setting_legality(atom, CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK, true);
      legal &= same_clock_setting_legality(atom, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_ACCUM_ADDER_CLOCK, true);
      return legal;
    }
    warn_accumulator();
    return true;
  }
  if (mode == CDB_MAC_MODE_SP_ADD) {
    unregister_clock_legality(atom, CGA_ENUM_AZ_CLOCK);
    unregister_clock_legality(atom, CGA_ENUM_MULT_PIPELINE_CLOCK);
    warn_accumulator();
    return true;
  }
  // In the modes left here input_data_check wants both AX and AZ connected, so their two input
  // registers are compared.
  bool const legal = same_clock_setting_legality(atom, CGA_ENUM_AX_CLOCK, CGA_ENUM_AZ_CLOCK, true);
  warn_accumulator();
  return legal;
}

bool CUT_FP_MAC_DU_UTIL::chain_settings_check(CDB_ATOM_NODE const* atom) const {
  CDB_MAC_MODE_ENUM const mode = get_fp_mode(atom);
  if (mode != CDB_MAC_MODE_SP_VECTOR1 && mode != CDB_MAC_MODE_SP_VECTOR2) return true;
  if (is_enable_chain(atom)) return true;
  return cut_mac_report_error(*this, atom,
                             MSG_CUT::E::CUT_FP_MAC_PARAMETER_MUST_BE(cut_mac_atom_name(atom), fp_mac_mode_name(mode),
                                                                      fp_mac_param_name(CGA_BOOL_USE_CHAININ), "TRUE"));
}

bool CUT_FP_MAC_DU_UTIL::adder_settings_check(CDB_ATOM_NODE const* atom) const {
  return fp_mac_adder_settings_check(*this, atom);
}

bool CUT_FP_MAC_DU_UTIL::stop_exception_flag(CDB_ATOM_NODE const* atom) const {
  bool legal = true;
  for (DB_OUTPUT_PORT_TYPE const port : l_exception_flags) {
    // An unconnected flag leaves the answer as it was, so an earlier error survives. Each
    // connected flag posts its own message: OVERFLOW and INEXACT together give two.
    if (!cdb_is_connected(atom->get_output_term_by_type(port, 0), CDB_TRAVERSE::FLATTEN)) continue;
    legal = cut_mac_report_error(
        *this, atom,
        MSG_CUT::E::CUT_FP_MAC_EXCEPTION_FLAG_NOT_SUPPORT(cut_mac_atom_name(atom), cut_mac_output_port_name(atom, port)));
  }
  return legal;
}
