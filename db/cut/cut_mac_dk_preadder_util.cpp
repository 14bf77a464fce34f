/*
 * Works out how many bits each DSP input port can take in the configured mode, and checks the
 * settings around the pre-adder. The width path chooses by mode first, then by multiplier, then by
 * where the x and y operands come from; 0 means the port takes no data in that configuration. The
 * legality path runs the base check and the clock-pair checks, then visits each multiplier for
 * register clocks and width limits. Both paths take the mode from the basic utility and accept
 * atoms only.
 */
#include <cstdint>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_msg_util.h"
#include "cut_mac_preadder_util_sys.h"
#include "msg/msg_internal_error.h"
#include "wys/dbs_translator.h"

namespace {

// The sources whose widths the tables give: x from the input or the coefficients, y from
// the input or the pre-adder.
bool is_sized_combination(CDB_MAC_OP_SRC_ENUM x, CDB_MAC_OP_SRC_ENUM y) {
  // The <= relies on the order of the enum: INPUT and everything declared below it pass, so a new
  // source placed before INPUT would be accepted here too.
  return x <= CDB_MAC_OP_SRC_INPUT && (y == CDB_MAC_OP_SRC_INPUT || y == CDB_MAC_OP_SRC_PREADDER);
}

// The x, y and z ports of multiplier a (0) or b (1).
struct MULTIPLIER_PORTS {
  DB_INPUT_PORT_TYPE x, y, z;
};

MULTIPLIER_PORTS ports_of(unsigned mul_elem) {
  if (mul_elem > 1) KINTERNAL_ERROR("mul_elem == 1");
  if (mul_elem == 0) return {DB_IPORT_AX, DB_IPORT_AY, DB_IPORT_AZ};
  return {DB_IPORT_BX, DB_IPORT_BY, DB_IPORT_BZ};
}

// Decides where check_input_width applies its bit limits; 27x27, plus36 and mode 0 are not in the
// list and get only the z-port rule.
bool is_18x18_mode(CDB_MAC_MODE_ENUM mode) {
  return mode == CDB_MAC_MODE_M18X18_FULL || mode == CDB_MAC_MODE_M18X18_SYSTOLIC || mode == CDB_MAC_MODE_M18X18_SUMOF2;
}

}  // namespace

unsigned CUT_MAC_DK_PREADDER_UTIL::get_input_port_natural_width(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate,
                                                                DB_INPUT_PORT_TYPE port) {
  dump_debug_file("\n\n--- get_input_port_natural_width() ---");
  require_atom(atom, sgate);
  CDB_MAC_MODE_ENUM const mode = m_basic_util->get_basic_mode(atom, nullptr);
  if (!cut_get_cga()) KINTERNAL_ERROR("cga != 0");
  // Both scan-in flags are read before the mode is looked at, so they are read even in modes whose
  // widths ignore them.
  bool const ay_use_scan_in = read_required_bool(atom, CGA_BOOL_AY_USE_SCAN_IN, "result");
  bool const by_use_scan_in = read_required_bool(atom, CGA_BOOL_BY_USE_SCAN_IN, "result");
  unsigned width = 0;
  if (mode == CDB_MAC_MODE_MODE_0) {
    // In this mode the operand sources play no part: AX and AY take 27 bits, and every other port
    // keeps 0.
    width = port == DB_IPORT_AX || port == DB_IPORT_AY ? 27 : 0;
  } else if (mode == CDB_MAC_MODE_M18X18_PLUS36) {
    width = plus36_natural_width(port);
  } else if (port == DB_IPORT_AX || port == DB_IPORT_AY || port == DB_IPORT_SCANIN || port == DB_IPORT_AZ) {
    // SCANIN belongs to multiplier a because it can replace AY as the source of the y operand.
    width = natural_width_a(atom, port, mode, ay_use_scan_in);
  } else if (port == DB_IPORT_BX || port == DB_IPORT_BY || port == DB_IPORT_BZ) {
    width = natural_width_b(atom, port, mode, by_use_scan_in);
  }
  dump_debug_file("\n Port %s has natural width -> %u", DBS_TRANSLATOR::get_debug_string_name(port), width);
  return width;
}

unsigned CUT_MAC_DK_PREADDER_UTIL::natural_width_a(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                   CDB_MAC_MODE_ENUM mode, bool ay_use_scan_in) {
  CDB_MAC_OP_SRC_ENUM x, y;
  get_operand_sources(atom, nullptr, 0, &x, &y);
  if (!can_have_preadder_coefficient(atom, nullptr)) KINTERNAL_ERROR("can_have_preadder_coefficient(atom_mac,0)");
  if (!is_sized_combination(x, y)) return 0;
  bool const wide = mode == CDB_MAC_MODE_M27X27;
  bool const preadder = y == CDB_MAC_OP_SRC_PREADDER;
  // A pre-adder operand is one bit narrower than a direct one, as the sum of two n-bit values
  // needs n + 1 bits: 26 against 27 in 27x27 mode, 18 against 19 otherwise.
  unsigned const y_width = preadder ? (wide ? 26 : 18) : (wide ? 27 : 19);
  switch (port) {
    case DB_IPORT_AX:
      // When x comes from a coefficient the AX port carries no data, hence 0.
      return x == CDB_MAC_OP_SRC_INPUT ? (wide ? 27 : 18) : 0;
    case DB_IPORT_AY:
      // AY and SCANIN are alternatives for one operand, so exactly one of them gets y's width. In
      // 18x18 full mode with a direct y and scan-in on, AY gives 0 and SCANIN gives 19.
      return ay_use_scan_in ? 0 : y_width;
    case DB_IPORT_SCANIN:
      return ay_use_scan_in ? y_width : 0;
    default:  // AZ
      // AZ has a width only as the second pre-adder operand, and then the same width as the first.
      return preadder ? y_width : 0;
  }
}

unsigned CUT_MAC_DK_PREADDER_UTIL::natural_width_b(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                                                   CDB_MAC_MODE_ENUM mode, bool by_use_scan_in) {
  // Must come before the checks below: with a single multiplier the b ports have no width, and
  // 27x27 mode would otherwise run into the internal error.
  if (m_basic_util->get_num_of_mult_elements(atom, nullptr) != 2) return 0;
  CDB_MAC_OP_SRC_ENUM x, y;
  get_operand_sources(atom, nullptr, 1, &x, &y);
  if (!can_have_preadder_coefficient(atom, nullptr) || mode == CDB_MAC_MODE_M27X27)
    KINTERNAL_ERROR("can_have_preadder_coefficient(atom_mac,0) && mode != CDB_MAC_MODE_M27X27");
  if (!is_sized_combination(x, y)) return 0;
  bool const preadder = y == CDB_MAC_OP_SRC_PREADDER;
  switch (port) {
    case DB_IPORT_BX:
      return x == CDB_MAC_OP_SRC_INPUT ? 18 : 0;
    case DB_IPORT_BY:
      // With scan-in on, BY drops to 0 and, unlike on the a side, no other port takes over its
      // width here.
      return by_use_scan_in ? 0 : (preadder ? 18 : 19);
    default:  // BZ
      return preadder ? 18 : 0;
  }
}

bool CUT_MAC_DK_PREADDER_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
  // The && chain stops at the first failing rule, so one call does not report everything that is
  // wrong.
  bool legal = CUT_MAC_PREADDER_UTIL::is_legal(atom, nullptr) &&
               check_simultaneous_clk_used(atom, DB_IPORT_COEFSELA, DB_IPORT_AX) &&
               check_simultaneous_clk_used(atom, DB_IPORT_COEFSELB, DB_IPORT_BX) && is_preaader_sub_legal(atom);
  for (unsigned mul_elem = 0; legal && mul_elem < m_basic_util->get_num_of_mult_elements(atom, nullptr); ++mul_elem) {
    // Both results are stored before they are combined, so a clock error does not hide a width
    // error of the same multiplier.
    bool const same_clock = check_same_clk_for_preadder_register(atom, mul_elem);
    bool const widths = check_input_width(atom, mul_elem);
    legal = same_clock && widths;
    // The plus36 rules wait for the second multiplier and are not reached if the first one failed.
    // Putting legal last lets them run and report even when this multiplier has already failed.
    if (mul_elem == 1) legal = check_plus36_by_signedness(atom) && check_plus36_is_coefsel_used(atom) && legal;
  }
  return legal;
}

bool CUT_MAC_DK_PREADDER_UTIL::check_plus36_is_coefsel_used(CDB_ATOM_NODE* atom) {
  if (!cut_get_cga()) KINTERNAL_ERROR("cga != 0");
  if (m_basic_util->get_basic_mode(atom, nullptr) != CDB_MAC_MODE_M18X18_PLUS36 ||
      !is_coefficient_used(atom, nullptr, 0))
    return true;
  return report(atom, MSG_CUT::E::MAC_FEATURE_NOT_SUPPORTED_W_PARAM(cut_mac_atom_name(atom), "coefficient",
                                                                     "operation_mode", "m18x18_plus36",
                                                                     "operand_source_max and operand_source_mbx",
                                                                     "input"));
}

bool CUT_MAC_DK_PREADDER_UTIL::check_same_clk_for_preadder_register(CDB_ATOM_NODE* atom, unsigned mul_elem) {
  if (!is_preadder_used(atom, nullptr, 0)) return true;
  MULTIPLIER_PORTS const ports = ports_of(mul_elem);
  // An operand without a register has no clock to disagree about, so only two registered operands
  // are compared.
  if (!m_basic_util->is_input_port_registered(atom, nullptr, ports.y) ||
      !m_basic_util->is_input_port_registered(atom, nullptr, ports.z))
    return true;
  auto const clock = [&](DB_INPUT_PORT_TYPE port) {
    return static_cast<std::uint16_t>(m_basic_util->get_input_port_clock_value(atom, nullptr, port));
  };
  if (clock(ports.y) == clock(ports.z)) return true;
  return report(atom, MSG_CUT::E::CUT_MAC_DIFF_CLK(cut_mac_atom_name(atom), cut_mac_input_port_name(atom, ports.y),
                                                    cut_mac_input_port_name(atom, ports.z)));
}

bool CUT_MAC_DK_PREADDER_UTIL::z_port_needs_preadder(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, unsigned mul_elem,
                                                     char const* port_name, char const* source_name) {
  // Bit 0 stands for the whole port. A connected z port is legal only while its multiplier uses
  // the pre-adder, as nothing else takes z.
  if (!cdb_is_connected(atom->get_input_term_by_type(port, 0), false) || is_preadder_used(atom, nullptr, mul_elem))
    return true;
  return report(atom,
                MSG_CUT::E::MAC_PORT_CONNECTED_W_PARAM(cut_mac_atom_name(atom), port_name, source_name, "input"));
}

bool CUT_MAC_DK_PREADDER_UTIL::check_input_width(CDB_ATOM_NODE* atom, unsigned mul_elem) {
  // AZ and BZ are both checked whichever multiplier is asked for. A failure ends the loop in
  // is_legal at once, so it is not reported again for the second multiplier.
  bool result = z_port_needs_preadder(atom, DB_IPORT_AZ, 0, "AZ", "operand_source_may");
  // The call stands before && result so that BZ is still checked after AZ has failed.
  result = z_port_needs_preadder(atom, DB_IPORT_BZ, 1, "BZ", "operand_source_mby") && result;
  if (!is_18x18_mode(m_basic_util->get_basic_mode(atom, nullptr))) return result;
  if (!cut_get_cga()) KINTERNAL_ERROR("cga != 0");
  MULTIPLIER_PORTS const ports = ports_of(mul_elem);
  if (!result) return false;

  CUT_MAC_PREADDER_PARAM_ELEMENT const& row = atom_row(mul_elem);
  // Returns true after reporting a port over its limit, so callers must negate it; a width equal
  // to the limit passes.
  auto const too_wide = [&](DB_INPUT_PORT_TYPE port, unsigned limit) {
    if (m_basic_util->get_input_port_width(atom, nullptr, port) <= limit) return false;
    report(atom, MSG_CUT::E::CUT_ATOM_BEL_BAD_INPUT_WIDTH(cut_mac_input_port_name(atom, port), cut_mac_atom_name(atom),
                                                          static_cast<int>(limit)));
    return true;
  };
  // With a coefficient as x the port is not the operand, so its width is not limited.
  if (!is_coefficient_used(atom, nullptr, mul_elem)) {
    read_required_bool(atom, row.signed_x, "result");  // read as the block does; x's limit is the same either way
    if (too_wide(ports.x, 18)) return false;
  }
  bool const signed_y = read_required_bool(atom, row.signed_y, "result");
  if (is_preadder_used(atom, nullptr, mul_elem)) {
    // An unsigned y loses one bit, and the pre-adder costs one more. An unsigned 18-bit y
    // therefore passes without the pre-adder (limit 18) and fails with it (limit 17).
    unsigned const limit = signed_y ? 18 : 17;
    // z is measured only when y fits, so at most one of the two is reported.
    return !too_wide(ports.y, limit) && !too_wide(ports.z, limit);
  }
  return !too_wide(ports.y, signed_y ? 19 : 18);
}
