// The family-52 DSP rule book: one snapshot of the atom per call, then every rule of
// cut_mac_wy_rules.def in order.
#include <array>
#include <cstdint>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_common_util.h"
#include "cut_mac_msg_util.h"
#include "cut_mac_rule_book.h"

namespace {

// The enum values are held as int because the snapshot stores its enum parameters as int, so the
// rules can compare them without casts.
constexpr int FULL = CDB_MAC_MODE_M18X18_FULL;
constexpr int PLUS36 = CDB_MAC_MODE_M18X18_PLUS36;
constexpr int SYSTOLIC = CDB_MAC_MODE_M18X18_SYSTOLIC;
constexpr int SUMOF2 = CDB_MAC_MODE_M18X18_SUMOF2;
constexpr int M27 = CDB_MAC_MODE_M27X27;
constexpr int COEF = CDB_MAC_OP_SRC_COEF;
constexpr int INPUT = CDB_MAC_OP_SRC_INPUT;
constexpr int PREADDER = CDB_MAC_OP_SRC_PREADDER;
constexpr int NONE = 0;  // a clock parameter that registers nothing

using UTIL = CUT_MAC_COMMON_UTIL;

// Both ends are included: within(18, 1, 18) is true and within(0, 1, 18) is false.
bool within(unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; }
// Both clocks are used and they are not the same.
bool differs(int clock, int other) { return clock != NONE && clock != other; }

// An input port by its bit-0 term; a bit of -1 tests every used bit.
struct IN_PORT {
  CDB_ATOM_ITERM const* term = nullptr;
  // in() leaves this at -1; read_connections sets it to 0 or 1 for the two CLEAR bits, which are
  // judged one by one.
  int bit = -1;
  bool connected() const { return UTIL::port_is_connected(term, bit); }
  bool grounded() const { return UTIL::port_is_gnd(term, bit); }
  bool vcc() const { return UTIL::port_is_vcc(term, bit); }
  bool constant() const { return UTIL::port_is_constant(term, bit); }
  // Only ground is ruled out here, so a port tied to VCC is not rejected as a constant would be.
  // The coefficient range checks rely on this for NEGATE.
  bool driven() const { return connected() && !grounded(); }
};

struct OUT_PORT {
  CDB_ATOM_OTERM const* term = nullptr;
  bool connected() const { return UTIL::port_is_connected(term, -1); }
};

// The output term driving a chain input, and its atom.
struct DRIVER {
  // Both pointers are null when bit 0 has no source, and is_from then gives false.
  CDB_ATOM_OTERM const* term = nullptr;
  CDB_ATOM_NODE const* atom = nullptr;
  // Some other atom's output of the port drives the input.
  bool is_from(DB_OUTPUT_PORT_TYPE port, CDB_ATOM_NODE const* self) const {
    // The usage is tested as well as the owner, so a general output wired into a chain input does
    // not pass as a chain driver, nor does an atom feeding itself.
    return term && term->get_any_usage_as() == port && atom != self;
  }
};

// The first input term a chain output feeds, and its atom.
struct FANOUT {
  // Null together with atom when the output has no fan-out. Further loads are not kept here; their
  // number is in the snapshot's fan-out counts.
  CDB_ATOM_ITERM const* term = nullptr;
  CDB_ATOM_NODE const* atom = nullptr;
  bool is_to(DB_INPUT_PORT_TYPE port, CDB_ATOM_NODE const* self) const {
    return term && term->get_port_type() == port && atom != self;
  }
};

// Everything the rules ask about one atom, read up front so that the conditions stay plain
// expressions over fields. It holds raw pointers into the netlist and copies of the parameters, so
// it goes stale as soon as the atom or its connections change; take a new one instead of keeping
// it.
struct WY_SNAPSHOT {
  CDB_ATOM_NODE const* atom = nullptr;
  IN_PORT ax, ay, az, bx, by, bz, coefsela, coefselb, sub, negate, accumulate, loadconst, clr, scanin, chainin;
  OUT_PORT resulta, resultb, scanout, chainout;
  std::uint32_t atom_id = 0;

  // These widths are what the parameters declare. The fields ending in _used further down hold
  // what the netlist connects, and the two can disagree.
  unsigned ax_width = 0, ay_scan_in_width = 0, az_width = 0, bx_width = 0, by_width = 0, bz_width = 0;
  int mode = 0, max = 0, may = 0, mbx = 0, mby = 0;
  bool signed_max = false, signed_may = false, signed_mbx = false, signed_mby = false;
  bool preadder_subtract_a = false, preadder_subtract_b = false, ay_use_scan_in = false, by_use_scan_in = false;
  bool delay_scan_out_ay = false, delay_scan_out_by = false, use_chainadder = false, enable_double_accum = false;
  unsigned load_const_value = 0;
  // Index k holds the parameter coef_a_k or coef_b_k, which lets a message name the parameter from
  // the loop counter.
  std::array<int, 8> coef_a{}, coef_b{};
  // The clock fields hold enum values as int, where 0 equals NONE. A parameter that could not be
  // read therefore looks like a register that is not used.
  int clear_type = 0, ax_clock = 0, ay_scan_in_clock = 0, az_clock = 0, bx_clock = 0, by_clock = 0, bz_clock = 0;
  int coef_sel_a_clock = 0, coef_sel_b_clock = 0, sub_clock = 0, negate_clock = 0, accumulate_clock = 0;
  int accum_pipeline_clock = 0, accum_2nd_pipeline_clock = 0, load_const_clock = 0, load_const_pipeline_clock = 0;
  int load_const_2nd_pipeline_clock = 0, input_pipeline_clock = 0, second_pipeline_clock = 0, output_clock = 0;
  int input_systolic_clock = 0;
  unsigned scan_out_width = 0, result_a_width = 0, result_b_width = 0;

  // The atom's path, made for a message.
  std::string name() const { return cut_mac_atom_name(atom); }
  // Connected port widths, filled by read_connections and not from parameters.
  unsigned ax_used = 0, ay_used = 0, az_used = 0, bx_used = 0, by_used = 0, bz_used = 0;
  unsigned coefsela_used = 0, coefselb_used = 0;
  // Single bits of CLEAR, whereas clr above covers its used bits together.
  IN_PORT clr1, clr0;
  DRIVER scanin_driver, chainin_driver;
  unsigned scanin_used = 0, chainin_used = 0;
  FANOUT scanout_fanout, chainout_fanout;
  unsigned scanout_used = 0, scanout_fanouts = 0, chainout_used = 0, chainout_fanouts = 0;

  template <class... MODES>
  bool mode_in(MODES... modes) const {
    // The fold compares mode with each argument in turn: with mode M27, mode_in(PLUS36, M27) is
    // true. An empty argument list gives false.
    return ((mode == modes) || ...);
  }
  // One of the two sources is `one` and the other `other`.
  static bool one_of(int first, int second, int one, int other) {
    // Order does not matter: sources (COEF, INPUT) and (INPUT, COEF) both match one = INPUT, other
    // = COEF. Two equal sources do not match that pair.
    return (first == one && second == other) || (first == other && second == one);
  }
  // Outside FULL the bottom half counts as used whatever RESULTB does; in FULL it counts only when
  // RESULTB is connected.
  bool bottom_result_used() const { return mode != FULL || resultb.connected(); }
  // PLUS36 and M27 have to be excluded by name, since bottom_result_used is true for both of them.
  bool both_halves_used() const { return !mode_in(PLUS36, M27) && bottom_result_used(); }
  // Idle needs a zero width on both operands and no COEFSELA, because a coefficient select can
  // supply an operand while ax_width is 0. Outside FULL the answer is false even if the widths are
  // 0.
  bool top_idle() const { return mode == FULL && ax_width == 0 && !coefsela.connected() && ay_scan_in_width == 0; }
  // The same test for the bottom half, with BX, BY and COEFSELB.
  bool bottom_idle() const { return mode == FULL && bx_width == 0 && !coefselb.connected() && by_width == 0; }
  bool unsigned_top_subtract() const { return preadder_subtract_a && !signed_may; }
  // This list of twelve clocks and the eight in the next method together cover the clock fields of
  // the snapshot without overlap. A new clock field has to join one of them, or a rule that asks
  // for no clocks would miss it.
  bool input_register_clocks_none() const {
    for (int clock : {ay_scan_in_clock, ax_clock, az_clock, bx_clock, by_clock, bz_clock, coef_sel_a_clock,
                      coef_sel_b_clock, sub_clock, negate_clock, accumulate_clock, load_const_clock})
      if (clock != NONE) return false;
    return true;
  }
  bool pipeline_and_output_clocks_none() const {
    for (int clock : {accum_2nd_pipeline_clock, accum_pipeline_clock, load_const_pipeline_clock,
                      load_const_2nd_pipeline_clock, input_pipeline_clock, second_pipeline_clock, output_clock,
                      input_systolic_clock})
      if (clock != NONE) return false;
    return true;
  }
};

// Each read leaves 0 (false) where the store refuses it.
void read(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM param, unsigned& value) {
  // The overload is picked by the type of the parameter enum. The explicit reset matters because a
  // refused call makes no promise here about what it left in value.
  if (!cut_get_cga()->get_uint_data(atom, param, &value)) value = 0;
}
void read(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param, int& value) {
  if (!cut_get_cga()->get_enum_data(atom, param, &value)) value = 0;
}
void read(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM param, bool& value) {
  if (!cut_get_cga()->get_bool_data(atom, param, &value)) value = false;
}
void read(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM param, int& value) {
  if (!cut_get_cga()->get_int_data(atom, param, &value)) value = 0;
}

IN_PORT in(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) { return {atom->get_input_term_by_type(port, 0)}; }
OUT_PORT out(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) { return {atom->get_output_term_by_type(port, 0)}; }

DRIVER driver_of(IN_PORT const& port) {
  // A missing term and a term without a source both end as a null DRIVER, so callers need no check
  // of their own.
  CDB_ATOM_OTERM const* source = port.term ? port.term->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return {source, source ? source->get_atom() : nullptr};
}

FANOUT first_fanout_of(OUT_PORT const& port) {
  CDB_ATOM_ITERM const* fanout = port.term ? port.term->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
  return {fanout, fanout ? fanout->get_atom() : nullptr};
}

// Fetches the bit-0 terms. This has to run before read_connections, which follows the SCANIN,
// CHAININ, SCANOUT and CHAINOUT terms stored here.
void read_terms(CDB_ATOM_NODE const* atom, WY_SNAPSHOT& s) {
  s.ax = in(atom, DB_IPORT_AX);
  s.ay = in(atom, DB_IPORT_AY);
  s.az = in(atom, DB_IPORT_AZ);
  s.bx = in(atom, DB_IPORT_BX);
  s.by = in(atom, DB_IPORT_BY);
  s.bz = in(atom, DB_IPORT_BZ);
  s.coefsela = in(atom, DB_IPORT_COEFSELA);
  s.coefselb = in(atom, DB_IPORT_COEFSELB);
  s.sub = in(atom, DB_IPORT_SUB);
  s.negate = in(atom, DB_IPORT_NEGATE);
  s.accumulate = in(atom, DB_IPORT_ACCUMULATE);
  s.loadconst = in(atom, DB_IPORT_LOADCONST);
  s.clr = in(atom, DB_IPORT_CLEAR);
  s.scanin = in(atom, DB_IPORT_SCANIN);
  s.chainin = in(atom, DB_IPORT_CHAININ);
  s.resulta = out(atom, DB_OPORT_RESULTA);
  s.resultb = out(atom, DB_OPORT_RESULTB);
  s.scanout = out(atom, DB_OPORT_SCANOUT);
  s.chainout = out(atom, DB_OPORT_CHAINOUT);
}

void read_parameters(CDB_ATOM_NODE const* atom, WY_SNAPSHOT& s) {
  read(atom, CGA_UINT_AX_WIDTH, s.ax_width);
  read(atom, CGA_UINT_AY_SCAN_IN_WIDTH, s.ay_scan_in_width);
  read(atom, CGA_UINT_AZ_WIDTH, s.az_width);
  read(atom, CGA_UINT_BX_WIDTH, s.bx_width);
  read(atom, CGA_UINT_BY_WIDTH, s.by_width);
  read(atom, CGA_UINT_BZ_WIDTH, s.bz_width);
  read(atom, CGA_ENUM_OPERATION_MODE, s.mode);
  read(atom, CGA_ENUM_OPERAND_SOURCE_MAX, s.max);
  read(atom, CGA_ENUM_OPERAND_SOURCE_MAY, s.may);
  read(atom, CGA_ENUM_OPERAND_SOURCE_MBX, s.mbx);
  read(atom, CGA_ENUM_OPERAND_SOURCE_MBY, s.mby);
  read(atom, CGA_BOOL_SIGNED_MAX, s.signed_max);
  read(atom, CGA_BOOL_SIGNED_MAY, s.signed_may);
  read(atom, CGA_BOOL_SIGNED_MBX, s.signed_mbx);
  read(atom, CGA_BOOL_SIGNED_MBY, s.signed_mby);
  read(atom, CGA_BOOL_PREADDER_SUBTRACT_A, s.preadder_subtract_a);
  read(atom, CGA_BOOL_PREADDER_SUBTRACT_B, s.preadder_subtract_b);
  read(atom, CGA_BOOL_AY_USE_SCAN_IN, s.ay_use_scan_in);
  read(atom, CGA_BOOL_BY_USE_SCAN_IN, s.by_use_scan_in);
  read(atom, CGA_BOOL_DELAY_SCAN_OUT_AY, s.delay_scan_out_ay);
  read(atom, CGA_BOOL_DELAY_SCAN_OUT_BY, s.delay_scan_out_by);
  read(atom, CGA_BOOL_USE_CHAINADDER, s.use_chainadder);
  read(atom, CGA_BOOL_ENABLE_DOUBLE_ACCUM, s.enable_double_accum);
  read(atom, CGA_UINT_LOAD_CONST_VALUE, s.load_const_value);
  // The position in these arrays must match the coefficient number, since check_coefficient_ranges
  // builds the names in its messages from the index.
  constexpr std::array coef_a{CGA_INT_COEF_A_0, CGA_INT_COEF_A_1, CGA_INT_COEF_A_2, CGA_INT_COEF_A_3,
                              CGA_INT_COEF_A_4, CGA_INT_COEF_A_5, CGA_INT_COEF_A_6, CGA_INT_COEF_A_7};
  constexpr std::array coef_b{CGA_INT_COEF_B_0, CGA_INT_COEF_B_1, CGA_INT_COEF_B_2, CGA_INT_COEF_B_3,
                              CGA_INT_COEF_B_4, CGA_INT_COEF_B_5, CGA_INT_COEF_B_6, CGA_INT_COEF_B_7};
  for (std::size_t k = 0; k < coef_a.size(); ++k) read(atom, coef_a[k], s.coef_a[k]);
  for (std::size_t k = 0; k < coef_b.size(); ++k) read(atom, coef_b[k], s.coef_b[k]);
  read(atom, CGA_ENUM_CLEAR_TYPE, s.clear_type);
  read(atom, CGA_ENUM_AX_CLOCK, s.ax_clock);
  read(atom, CGA_ENUM_AY_SCAN_IN_CLOCK, s.ay_scan_in_clock);
  read(atom, CGA_ENUM_AZ_CLOCK, s.az_clock);
  read(atom, CGA_ENUM_BX_CLOCK, s.bx_clock);
  read(atom, CGA_ENUM_BY_CLOCK, s.by_clock);
  read(atom, CGA_ENUM_BZ_CLOCK, s.bz_clock);
  read(atom, CGA_ENUM_COEF_SEL_A_CLOCK, s.coef_sel_a_clock);
  read(atom, CGA_ENUM_COEF_SEL_B_CLOCK, s.coef_sel_b_clock);
  read(atom, CGA_ENUM_SUB_CLOCK, s.sub_clock);
  read(atom, CGA_ENUM_NEGATE_CLOCK, s.negate_clock);
  read(atom, CGA_ENUM_ACCUMULATE_CLOCK, s.accumulate_clock);
  read(atom, CGA_ENUM_ACCUM_PIPELINE_CLOCK, s.accum_pipeline_clock);
  read(atom, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK, s.accum_2nd_pipeline_clock);
  read(atom, CGA_ENUM_LOAD_CONST_CLOCK, s.load_const_clock);
  read(atom, CGA_ENUM_LOAD_CONST_PIPELINE_CLOCK, s.load_const_pipeline_clock);
  read(atom, CGA_ENUM_LOAD_CONST_2ND_PIPELINE_CLOCK, s.load_const_2nd_pipeline_clock);
  read(atom, CGA_ENUM_INPUT_PIPELINE_CLOCK, s.input_pipeline_clock);
  read(atom, CGA_ENUM_SECOND_PIPELINE_CLOCK, s.second_pipeline_clock);
  read(atom, CGA_ENUM_OUTPUT_CLOCK, s.output_clock);
  read(atom, CGA_ENUM_INPUT_SYSTOLIC_CLOCK, s.input_systolic_clock);
  read(atom, CGA_UINT_SCAN_OUT_WIDTH, s.scan_out_width);
  read(atom, CGA_UINT_RESULT_A_WIDTH, s.result_a_width);
  read(atom, CGA_UINT_RESULT_B_WIDTH, s.result_b_width);
}

// Looks beyond the atom's own terms: connected widths, and the neighbours at both ends of the scan
// and chain links.
void read_connections(CDB_ATOM_NODE const* atom, WY_SNAPSHOT& s) {
  s.ax_used = UTIL::get_port_width(atom, DB_IPORT_AX);
  s.ay_used = UTIL::get_port_width(atom, DB_IPORT_AY);
  s.az_used = UTIL::get_port_width(atom, DB_IPORT_AZ);
  s.bx_used = UTIL::get_port_width(atom, DB_IPORT_BX);
  s.by_used = UTIL::get_port_width(atom, DB_IPORT_BY);
  s.bz_used = UTIL::get_port_width(atom, DB_IPORT_BZ);
  s.coefsela_used = UTIL::get_port_width(atom, DB_IPORT_COEFSELA);
  s.coefselb_used = UTIL::get_port_width(atom, DB_IPORT_COEFSELB);
  // Term and bit are both given, so a test on clr1 looks at bit 1 alone. Had the bit stayed at -1,
  // it would test the used bits of the port.
  s.clr1 = {atom->get_input_term_by_type(DB_IPORT_CLEAR, 1), 1};
  s.clr0 = {atom->get_input_term_by_type(DB_IPORT_CLEAR, 0), 0};
  s.scanin_driver = driver_of(s.scanin);
  s.scanin_used = UTIL::get_port_width(atom, DB_IPORT_SCANIN);
  s.chainin_driver = driver_of(s.chainin);
  s.chainin_used = UTIL::get_port_width(atom, DB_IPORT_CHAININ);
  s.scanout_fanout = first_fanout_of(s.scanout);
  s.scanout_used = UTIL::get_port_width(atom, DB_OPORT_SCANOUT);
  s.scanout_fanouts = UTIL::get_port_number_of_fanout(s.scanout.term);
  s.chainout_fanout = first_fanout_of(s.chainout);
  s.chainout_used = UTIL::get_port_width(atom, DB_OPORT_CHAINOUT);
  s.chainout_fanouts = UTIL::get_port_number_of_fanout(s.chainout.term);
}

WY_SNAPSHOT read_snapshot(CDB_ATOM_NODE const* atom) {
  WY_SNAPSHOT s;
  s.atom = atom;
  // Terms first, connections last: with the order reversed the drivers and fan-outs would be
  // derived from null terms and come out empty.
  read_terms(atom, s);
  s.atom_id = atom->get_id();
  read_parameters(atom, s);
  read_connections(atom, s);
  return s;
}

// The stored coefficients of the two modes that negate an unsigned operand must fit
// 17 (bottom) or 26 (top) unsigned bits; a negative value reads as too large.
void check_coefficient_ranges(WY_SNAPSHOT const& s, CUT_MAC_RULE_BOOK& book) {
  // The limit is 131071, so a coefficient of 131071 passes and 131072 is reported. The cast turns
  // -1 into 4294967295 with a 32-bit int, which is above both limits.
  constexpr unsigned bottom_limit = (1u << 17) - 1;
  // 67108863, the largest value of 26 bits.
  constexpr unsigned top_limit = (1u << 26) - 1;
  bool const bottom = s.mode_in(SYSTOLIC, SUMOF2) && !s.signed_mbx && s.mbx == COEF;
  for (std::size_t k = 0; bottom && k < s.coef_b.size(); ++k) {
    // Without a driven NEGATE no coefficient is reported, however large. Each value over the limit
    // gets its own error, so up to eight can come from one atom.
    if (!s.negate.driven() || static_cast<unsigned>(s.coef_b[k]) <= bottom_limit) continue;
    // The lambda holds s and k by reference, so it can be run only while this iteration is alive
    // and must not be stored.
    book.unkeyed_error([&] {
      return MSG_CUT::E::MAC_BAD_PARAM_W_COND(s.name(), "coef_b_" + std::to_string(k),
                                              "unsigned and at most 17 bits wide",
                                              "signed_mbx is set to \"false\" and port negate is used");
    });
  }
  // The top half is checked in M27 only, against the wider limit; the bottom check above takes the
  // other two modes, so one atom meets at most one of the two loops.
  bool const top = s.mode == M27 && !s.signed_max && s.max == COEF;
  for (std::size_t k = 0; top && k < s.coef_a.size(); ++k) {
    if (!s.negate.driven() || static_cast<unsigned>(s.coef_a[k]) <= top_limit) continue;
    book.unkeyed_error([&] {
      return MSG_CUT::E::MAC_BAD_PARAM_W_COND(
          s.name(), "coef_a_" + std::to_string(k), "unsigned and at most 26 bits wide",
          "operation_mode is set to \"m27x27\", signed_max is set to \"false\" and port negate is used");
    });
  }
}

// The macros turn each entry of the rules file into one if statement, with s and book in scope.
// The include stands inside the function body, so entries run in the order of that file and an
// earlier error does not stop the later ones.
void run_book(WY_SNAPSHOT const& s, CUT_MAC_RULE_BOOK& book) {
// The suffix is turned into a string and passed as the rule's key, so renaming it changes the key.
// __VA_OPT__ drops the comma when a message takes nothing but the atom name. A condition must keep
// its commas inside parentheses, as in s.mode_in(FULL, M27), or the preprocessor splits it into
// extra arguments.
#define CUT_MAC_WY_ERROR(suffix, message, condition, ...) \
  if (condition) book.error(#suffix, [&] { return MSG_CUT::E::message(s.name() __VA_OPT__(, ) __VA_ARGS__); });
#define CUT_MAC_WY_WARNING(suffix, message, condition, ...) \
  if (condition) book.warning(#suffix, [&] { return MSG_CUT::W::message(s.name() __VA_OPT__(, ) __VA_ARGS__); });
// For messages that take the instance name ahead of the atom name, which the plain warning macro
// cannot supply.
#define CUT_MAC_WY_INSTANCE_WARNING(suffix, message, condition) \
  if (condition) book.warning(#suffix, [&] { return MSG_CUT::W::message(s.atom->get_instance_name(), s.name()); });
// These errors carry no key, unlike those of the error macro.
#define CUT_MAC_WY_UNKEYED(message, condition, ...) \
  if (condition) book.unkeyed_error([&] { return MSG_CUT::E::message(s.name() __VA_OPT__(, ) __VA_ARGS__); });
// Calls a function with the signature of check_coefficient_ranges, for rules that need a loop and
// do not fit a single condition.
#define CUT_MAC_WY_GROUP(function) function(s, book);
#include "cut_mac_wy_rules.def"
}

}  // namespace

bool CUT_MAC_WY_COMMON_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  // When the book is not enabled for this sgate, the atom passes without being read.
  if (!CUT_MAC_RULE_BOOK::is_enabled(sgate)) return true;
  // The keys given by the rule macros are suffixes to this prefix, so the two must stay in step.
  // The book collects the findings, and its verdict is asked for only after the rules have run.
  CUT_MAC_RULE_BOOK book(*this, atom, "cut_skip_legality_dsp_leg_wy_");
  run_rules(atom, book);
  return book.is_legal();
}

void CUT_MAC_WY_COMMON_UTIL::run_rules(CDB_ATOM_NODE* atom, CUT_MAC_RULE_BOOK& book) const {
  // The snapshot is a temporary that lives until run_book returns, so the book must not keep a
  // reference to it or to a message lambda.
  run_book(read_snapshot(atom), book);
}
