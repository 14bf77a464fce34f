/*
 * Answers clock, reset, reconfiguration and voltage questions about transceiver atoms, mostly by
 * stepping from an input term to its flattened source term and on to the atom that owns it. Broken
 * preconditions end in KINTERNAL_ERROR, while ordinary absences such as an unconnected input give
 * a neutral answer: UNKNOWN_PERIOD, null or false. Several period and reset queries end in an
 * internal error for whatever atom they are given, and the walk along a chain of clock dividers
 * relies on that to stop. Apart from one configuration switch held in a static local, the
 * functions keep nothing between calls.
 */
#include "cut_cdr_util_sys.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_acf_assignment_util_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_cdr_util.h"
#include "cut_cga_util_sys.h"
#include "cut_pll_util_sys.h"
#include "ktl/ktl_ascii.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

using namespace cut_atom_io_terms;

MEM_INITIALIZER const l_mem_initializer("CUT");
// Initialized after l_mem_initializer, because objects at namespace scope in one source file are
// set up in the order they are written.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Ports of transceiver quads, CMU atoms and reconfiguration links.
constexpr DB_INPUT_PORT_TYPE QUAD_PLL_RESET_IN = DB_IPORT_QUAD_PLL_RESET;
constexpr DB_INPUT_PORT_TYPE QUAD_PLL_ENABLE_IN = DB_IPORT_QUAD_PLL_ENABLE;
constexpr DB_INPUT_PORT_TYPE RECONFIG_INS[] = {DB_IPORT_RECONFIG_FROMGXB0, DB_IPORT_RECONFIG_FROMGXB1,
                                               DB_IPORT_RECONFIG_FROMGXB2};
constexpr DB_OUTPUT_PORT_TYPE RECONFIG_CONTROLLER_OUT = DB_REG_OUT;
constexpr DB_INPUT_PORT_TYPE CMU_CLOCK_IN = DB_IPORT_CMU_CLOCK_IN;
constexpr DB_INPUT_PORT_TYPE DIVIDER_CLK_IN = DB_CLOCK;
constexpr DB_INPUT_PORT_TYPE DIVIDER_PCLK_IN = DB_IPORT_PCLKIN;
constexpr DB_OUTPUT_PORT_TYPE DIVIDER_PCLK_OUT = DB_OPORT_PCLKOUT;
constexpr DB_OUTPUT_PORT_TYPE DIVIDER_CLOCK_OUT = DB_OPORT_CMU_CLOCK_DIVIDER_OUT;
// Used for two opposite tests: a PLL source with this use has a period to report, while a term
// with this use never requires the direct path to a global clock.
constexpr DB_OUTPUT_PORT_TYPE PLL_CLOCK_OUT = DB_OPORT_PLL_IO_CLOCK0;

// Whether the quad's input exists, is connected and is driven by the term.
bool driven_by(CDB_ATOM_NODE const* quad, DB_INPUT_PORT_TYPE port, CDB_ATOM_OTERM const* source) {
  CDB_ATOM_ITERM const* iterm = quad->get_input_term_by_type(port);
  // The connection is tested before the source is compared, so an unconnected input answers false
  // even when the caller passes a null source. The match is by term identity.
  return iterm && iterm->is_connected(false) && iterm->get_source(CDB_TRAVERSE::FLATTEN) == source;
}

// A divider clock input that must be driven by a net.
CDB_ATOM_ITERM const* driven_clock_input(CDB_ATOM_NODE const* divider, DB_INPUT_PORT_TYPE port, unsigned short index) {
  CDB_ATOM_ITERM const* clkin = divider->get_input_term_by_type(port, index);
  // An input tied to VCC or GND counts as connected but carries no clock, so it is refused here as
  // well.
  if (!(cdb_is_connected(clkin) && !clkin->is_vcc_or_gnd()))
    KINTERNAL_ERROR("::cdb_is_connected(clkin) && !clkin->is_vcc_or_gnd()");
  return clkin;
}

void check_cmu_clock_divider(CDB_ATOM_NODE const* atom) {
  // Runs on the first atom and again on each atom found behind a PCLKIN, so everything in the
  // chain has to be a divider.
  if (!atom || atom->get_wysiwyg_type() != CDB_RUDEZEVAVIVE_HSSI_CMU_CLOCK_DIVIDER_ENUM)
    KINTERNAL_ERROR("cmuclk_div_get_output_period can only be called with CMU_CLOCK_DIVIDER atom");
}

// The divider's CMU PLL clock, when the divider takes it rather than PCLKIN.
[[noreturn]] void cmu_pll_clock_period(CDB_ATOM_NODE const* divider) {
  int const index = cut_cga_get_int_data(divider, CGA_INT_CLKIN_SELECT, false);
  // The select value is the index of the clock input to follow: 1 means the term at index 1 of
  // DIVIDER_CLK_IN.
  CDB_ATOM_ITERM const* clkin = driven_clock_input(divider, DIVIDER_CLK_IN, static_cast<unsigned short>(index));
  CDB_ATOM_OTERM const* source = clkin->get_source(CDB_TRAVERSE::FLATTEN);
  // A missing source becomes a null atom, so it trips the same check as a source of the wrong
  // type.
  CDB_ATOM_NODE const* src_cmu_pll = source ? source->get_atom() : nullptr;
  if (!(src_cmu_pll != 0 && src_cmu_pll->get_wysiwyg_type() == CDB_RUDEZEVAVIVE_HSSI_CMU_PLL_ENUM))
    KINTERNAL_ERROR("src_cmu_pll != 0 && src_cmu_pll->get_wysiwyg_type() == CDB_RUDEZEVAVIVE_HSSI_CMU_PLL_ENUM");
  CUT_CDR_UTIL::cmu_pll_get_output_period(src_cmu_pll);
  // The call above is declared to return int, so this line is what keeps the [[noreturn]] promise
  // within this body.
  KINTERNAL_ERROR("cmu_pll_atom->is_hssi_cmu_pll()");
}

// The divider driving this one's PCLKIN.
CDB_ATOM_NODE const* pclk_source_divider(CDB_ATOM_NODE const* divider) {
  CDB_ATOM_ITERM const* clkin = driven_clock_input(divider, DIVIDER_PCLK_IN, 0);
  CDB_ATOM_OTERM const* oterm = clkin->get_source(CDB_TRAVERSE::FLATTEN);
  if (!(oterm != 0)) KINTERNAL_ERROR("oterm != 0");
  CDB_ATOM_NODE const* src_cmu_clk_div = oterm->get_atom();
  if (!(src_cmu_clk_div != 0)) KINTERNAL_ERROR("src_cmu_clk_div != 0");
  // The type is not tested here; check_cmu_clock_divider does that on the next round of the loop.
  return src_cmu_clk_div;
}

// The VCM translation table: the voltage written and the one applied, null when it is
// the one written.
struct VCM_ROW {
  char const* written;
  char const* applied;
};

// The first row that matches, ignoring case, decides. "0.9V" given to the receiver table matches
// "0.9v" and returns "0.85v"; "TRISTATE" matches a row with a null applied value and comes back in
// the caller's own spelling. Text that matches no row is an internal error with the caller's
// message.
std::string true_vcm(std::string const* atom_vcm, VCM_ROW const* rows, std::size_t count, char const* unsupported) {
  if (!(atom_vcm != 0)) KINTERNAL_ERROR("atom_vcm != 0");
  for (std::size_t i = 0; i < count; ++i)
    if (ktl_ascii_equal_ignoring_case(*atom_vcm, rows[i].written)) return rows[i].applied ? rows[i].applied : *atom_vcm;
  KINTERNAL_ERROR(unsupported);
}

}  // namespace

void cut_cdr_util_relax_reset_violations(CDB_ATOM_NODE const* xgm_in_refclk_io_quad, CDB_ATOM_NODE const* src_xgm,
                                         CDB_ATOM_OTERM const* pll_reset_src, CDB_ATOM_OTERM const* pll_enable_src,
                                         bool* pll_reset_ok, bool* pll_enable_ok, bool* rx_analog_reset_ok) {
  if (!(xgm_in_refclk_io_quad != 0)) KINTERNAL_ERROR("xgm_in_refclk_io_quad != 0");
  if (!(src_xgm != 0)) KINTERNAL_ERROR("src_xgm != 0");
  if (!(pll_reset_ok != 0)) KINTERNAL_ERROR("pll_reset_ok != 0");
  if (!(pll_enable_ok != 0)) KINTERNAL_ERROR("pll_enable_ok != 0");
  if (!(rx_analog_reset_ok != 0)) KINTERNAL_ERROR("rx_analog_reset_ok != 0");
  // A flag whose test fails keeps the value it came in with, so the caller must initialize all
  // three and can gather results over several source quads.
  if (driven_by(src_xgm, QUAD_PLL_RESET_IN, pll_reset_src)) *pll_reset_ok = true;
  if (driven_by(src_xgm, QUAD_PLL_ENABLE_IN, pll_enable_src)) *pll_enable_ok = true;
  if (xgm_in_refclk_io_quad == src_xgm) *rx_analog_reset_ok = true;
}

bool CUT_CDR_UTIL::io_placed_with_xgm_violates_reset_rules(CDB_ATOM_NODE const* io, CDB_ATOM_NODE const*,
                                                           CUT_CDR_RESET_VIOLATION_REASON_ENUM*) {
  // The I/O is checked first, so a null or non-input atom gets its own message. The reason output
  // is not written on either path.
  if (!((io != 0) && (io->is_input()))) KINTERNAL_ERROR("(io != 0) && (io->is_input())");
  // No atom is a quad of the older generation (is_cdr_xgm holds for none).
  KINTERNAL_ERROR("(xgm != 0) && (xgm->is_cdr_xgm())");
}

bool CUT_CDR_UTIL::xgm_violates_reset_rules_with_tx_pll(CDB_ATOM_NODE const*) {
  KINTERNAL_ERROR("(xgm != 0) && (xgm->is_cdr_xgm())");
}

int CUT_CDR_UTIL::tx_get_coreclk_period(CDB_ATOM_NODE const*) { KINTERNAL_ERROR("atom != 0 && atom->is_hssi_tx()"); }

int CUT_CDR_UTIL::rx_get_cruclk_period(CDB_ATOM_NODE const*) { KINTERNAL_ERROR("atom != 0 && atom->is_hssi_rx()"); }

int CUT_CDR_UTIL::cmu_pll_get_output_period(CDB_ATOM_NODE const* cmu_pll_atom) {
  // Null differs from other atoms only in the message raised; no argument yields a period.
  if (!(cmu_pll_atom != 0)) KINTERNAL_ERROR("cmu_pll_atom != 0");
  KINTERNAL_ERROR("cmu_pll_atom->is_hssi_cmu_pll()");
}

// This query and the next two ignore their atom, so null is accepted. Their fixed answers differ
// (false, 0 and -1), so callers can't test them for one shared mark.
bool CUT_CDR_UTIL::rx_use_double_data_data_mode(CDB_ATOM_NODE const*) { return false; }

int CUT_CDR_UTIL::rx_get_clkout_period(CDB_ATOM_NODE const*) { return 0; }

int CUT_CDR_UTIL::tx_get_serclk_period(CDB_ATOM_NODE const*) { return -1; }

int CUT_CDR_UTIL::cmuclk_div_get_output_period(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE) {
  // Each divider of the PCLKIN chain once: a chain that loops would not end.
  std::unordered_set<CDB_ATOM_NODE const*> seen;
  // The loop has no exit condition. If A takes PCLKIN from B, and B takes its CMU PLL clock, A is
  // checked and recorded, then B, whose call to cmu_pll_clock_period does not return. The step to
  // the next divider is therefore taken only when the current one uses PCLKIN.
  for (CDB_ATOM_NODE const* divider = atom;; divider = pclk_source_divider(divider)) {
    check_cmu_clock_divider(divider);
    // insert reports false for a divider already in the set, so a chain A, B, A is caught on the
    // third round.
    if (!seen.insert(divider).second) KINTERNAL_ERROR("the PCLKIN chain of CMU clock dividers loops");
    if (!cut_cga_get_bool_data(divider, CGA_BOOL_USE_PCLKIN, false)) cmu_pll_clock_period(divider);
  }
}

int CUT_CDR_UTIL::translate_cdr_refclk_oct_from_acf(HDB_DERIVED_OPTION<ACF_VALUE_ENUM> const* oct_enum_option) {
  if (!(oct_enum_option != 0)) KINTERNAL_ERROR("oct_enum_option != 0");
  switch (oct_enum_option->get_value()) {
    case ACF_ENUM_VALUE_AC_COUPLING:
      return REFCLK_OCT_AC_COUPLING;
    case ACF_ENUM_VALUE_DC_COUPLING_INTERNAL_100_OHMS:
      return REFCLK_OCT_DC_COUPLING_INTERNAL_100_OHMS;
    // Every other option value maps to REFCLK_OCT_NONE without an error, including any added to
    // the enum later.
    default:
      return REFCLK_OCT_NONE;
  }
}

// The result is a period only when found_freq comes back true. The flag is cleared before the
// first early return, so it never keeps a stale value from the caller.
int CUT_CDR_UTIL::get_clk_input_period_if_possible(CDB_ATOM_ITERM const* iterm, bool* found_freq) {
  if (!(found_freq != 0)) KINTERNAL_ERROR("found_freq != 0");
  *found_freq = false;
  if (!iterm || !iterm->is_connected(false)) return UNKNOWN_PERIOD;
  CDB_ATOM_OTERM const* src_oterm = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  // An unconnected input is an ordinary case, but a connected one must lead to a source term and
  // an atom.
  if (!(src_oterm != 0)) KINTERNAL_ERROR("src_oterm != 0");
  CDB_ATOM_NODE const* src_atom = src_oterm->get_atom();
  if (!(src_atom != 0)) KINTERNAL_ERROR("src_atom != 0");
  // Both tests are needed: the atom has to be a PLL, and the term reached has to be one of its
  // clock outputs.
  if (!src_atom->is_pll() || !src_oterm->is_used_as(PLL_CLOCK_OUT)) return UNKNOWN_PERIOD;
  // The source term's port index selects the output, so a term at index 2 asks for the period of
  // clock output 2.
  int const period = CUT_PLL_UTIL::get_real_output_clock_period(src_atom, PLL_CLOCK_OUT, src_oterm->get_port_index(),
                                                                CUT_PLL_UTIL::PRIMARY_INPUT_PERIOD);
  *found_freq = true;
  return period;
}

bool CUT_CDR_UTIL::is_brv2gxb_reconfig_connected(CDB_ATOM_ITERM const* iterm) {
  // A constant tie counts as not connected, and null is allowed because an atom may lack the port.
  if (!iterm || !iterm->is_connected(false) || iterm->is_logical_vcc() || iterm->is_logical_gnd()) return false;
  CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  CDB_ATOM_NODE const* controller = source ? source->get_atom() : nullptr;
  if (!controller || !controller->implements(RECONFIG_CONTROLLER_OUT)) return false;
  CDB_ATOM_OTERM* out = controller->get_output_term_by_type(RECONFIG_CONTROLLER_OUT);
  // The controller output must be registered before any assignment is looked up on it.
  if (!out || !out->is_registered()) return false;
  CUT_ACF_ASSIGNMENT_UTIL::FOUND<bool> found;
  CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_RECONFIG_CONTROLLER_CONNECTION, true, {}, out, &found);
  // Only whether something was found matters here; the values collected are not read.
  return !found.empty();
}

bool CUT_CDR_UTIL::is_brv2gxb_reconfig_connected(CDB_ATOM_NODE const* atom) {
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  // Every input is asked, in order, whatever the earlier ones answer.
  bool connected[std::size(RECONFIG_INS)];
  for (std::size_t i = 0; i < std::size(RECONFIG_INS); ++i)
    connected[i] = is_brv2gxb_reconfig_connected(atom->get_input_term_by_type(RECONFIG_INS[i]));
  // The indexes are written out by hand, so a fourth entry in RECONFIG_INS would be asked but not
  // counted until it is added here.
  return connected[0] || connected[1] || connected[2];
}

// Returns whatever atom drives the CMU clock input without testing its type. Null means the port
// is absent, unconnected or without a source.
CDB_ATOM_NODE* CUT_CDR_UTIL::get_cmu_atom(CDB_ATOM_NODE const* atom) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom_node != NULL");
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(CMU_CLOCK_IN);
  if (!iterm || !iterm->is_connected(false)) return nullptr;
  CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  return source ? source->get_atom() : nullptr;
}

bool CUT_CDR_UTIL::is_direct_path_to_global_clock_required(CDB_ATOM_OTERM const* oterm) {
  static CFG_READ_ONCE_SWITCH const always_return_true(
      "cut_cdr_util_is_direct_path_to_global_clock_required_force_true", false);
  // The switch is read before the null check but applied after it, so a null term is an internal
  // error even when the answer is forced.
  bool const forced = always_return_true.is_on();
  if (!(oterm != NULL)) KINTERNAL_ERROR("oterm != NULL");
  if (forced) return true;
  // Tested first, so a term with both uses answers false.
  if (oterm->is_used_as(PLL_CLOCK_OUT)) return false;
  // A divider clock output that drives nothing in the flattened netlist needs no direct path.
  return oterm->is_used_as(DIVIDER_CLOCK_OUT) && oterm->has_fanout(CDB_TRAVERSE::FLATTEN);
}

std::string CUT_CDR_UTIL::rx_atom_vcm_to_true_vcm(std::string const* atom_vcm) {
  // Only "0.9v" is changed, to "0.85v"; the other four are returned as written.
  static constexpr VCM_ROW ROWS[] = {
      {"0.9v", "0.85v"}, {"0.85v", nullptr}, {"0.82v", nullptr}, {"1.2v", nullptr}, {"tristate", nullptr}};
  return true_vcm(atom_vcm, ROWS, std::size(ROWS), "Unsupported VCM for receiver");
}

std::string CUT_CDR_UTIL::tx_atom_vcm_to_true_vcm(std::string const* atom_vcm) {
  // The accepted voltages differ from the receiver's: "0.75v" becomes "0.7v" here, while "0.9v" is
  // an internal error.
  static constexpr VCM_ROW ROWS[] = {
      {"0.75v", "0.7v"}, {"0.6v", nullptr}, {"0.7v", nullptr}, {"0.65v", nullptr}, {"tristate", nullptr}};
  return true_vcm(atom_vcm, ROWS, std::size(ROWS), "Unsupported VCM for transmitter");
}
