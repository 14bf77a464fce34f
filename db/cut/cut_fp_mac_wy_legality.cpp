// The rule book of the second family's floating-point DSP block: 48 rules about its
// data, chain, clock, enable, clear and test ports and its clock and mode parameters.
// Every rule runs, in order; a rule that fires posts its message at once, whatever the
// don't-post flag. Errors make the atom illegal, warnings do not.
#include <algorithm>
#include <array>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_cga_util_sys.h"
#include "cut_fp_mac_family_checks.h"
#include "cut_fp_mac_report.h"
#include "cut_fp_mac_wy_util_sys.h"
#include "cut_msgs.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int DATA_WIDTH = 32;
// Port bits run from 0 to 2, while clock parameters name them by 1 to 3, because 0 stands for no
// clock.
constexpr int CLOCK_COUNT = 3;
constexpr int CLEAR_COUNT = 2;

// The modes in which a clock rule applies.
enum class RULE_MODES {
  NO_AX,        // 16, 19, and 18 with chain-in: AX unused
  MULT_OR_ACC,  // 16, 19
  ACC,          // 19
  ADD,          // 17
  NOT_ACC,      // every mode but 19
  MULT,         // 16
};

// A clock rule: the register must have no clock, or, with `other`, the two registers
// must not be on different clocks when both are used.
struct CLOCK_RULE {
  RULE_MODES modes;
  CGA_ENUM_DATA_ENUM param;
  // NO_PARAM here selects the first form of the rule, in which `param` must have no clock.
  CGA_ENUM_DATA_ENUM other;
};

// A short name for the shared marker, which keeps the table below readable.
constexpr CGA_ENUM_DATA_ENUM NO_PARAM = CUT_FP_MAC_UTIL::NO_CLOCK_PARAM;

// What each mode admits of the registers: rules 32 to 45, in order.
constexpr std::array l_clock_rules = {
    CLOCK_RULE{RULE_MODES::NO_AX, CGA_ENUM_AX_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::MULT_OR_ACC, CGA_ENUM_AX_CHAININ_PL_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::MULT_OR_ACC, CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::ACC, CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK},
    CLOCK_RULE{RULE_MODES::ACC, CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK},
    CLOCK_RULE{RULE_MODES::ACC, CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_ACCUM_ADDER_CLOCK},
    CLOCK_RULE{RULE_MODES::ADD, CGA_ENUM_AZ_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::ADD, CGA_ENUM_MULT_PIPELINE_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::ADD, CGA_ENUM_MULT_2ND_PIPELINE_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::NOT_ACC, CGA_ENUM_ACCUMULATE_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::NOT_ACC, CGA_ENUM_ACCUM_PIPELINE_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::NOT_ACC, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::NOT_ACC, CGA_ENUM_ACCUM_ADDER_CLOCK, NO_PARAM},
    CLOCK_RULE{RULE_MODES::MULT, CGA_ENUM_ADDER_INPUT_CLOCK, NO_PARAM},
};

// The rule book's view of one atom, read on entry, and the rules over it.
class WY_RULE_BOOK {
 public:
  // The atom must not be null: the constructor reads its mode, terminals and parameters at once.
  // The object keeps a reference to the utility and plain pointers to the atom and its terminals,
  // so it must not outlive them.
  WY_RULE_BOOK(CUT_FP_MAC_WY_UTIL const& util, CDB_ATOM_NODE const* atom);
  bool run();

 private:
  void data_port_rules();
  void chain_in_rules();
  void chain_out_rules();
  void clock_port_rules();
  void clear_port_rules();
  void test_port_rules();
  void clock_setting_rules();
  void mode_parameter_rules();

  // The only way to make the atom illegal. The flag is never set back to true, so later rules that
  // pass cannot undo an earlier error.
  void error(MSG_E* message) {
    fp_mac_post(m_atom, message);
    m_legal = false;
  }
  void warning(MSG_W* message) { fp_mac_post(m_atom, message); }
  // The limit itself is still allowed: a CLK port 3 bits wide passes and one 4 bits wide is an
  // error.
  void error_if_wider(bool connected, char const* port, int limit, int width);
  bool applies(RULE_MODES modes) const;
  bool no_clock_of(std::initializer_list<CGA_ENUM_DATA_ENUM> params) const;
  int clock(CGA_ENUM_DATA_ENUM param) const { return fp_mac_read_clock(m_atom, param); }
  bool connected(CDB_ATOM_ITERM const* iterm, int index = -1) const { return m_util.port_is_connected(iterm, index); }
  // Narrower than "some DSP block": the neighbour must have the same WYSIWYG type as this atom. A
  // null neighbour gives false, so callers need no test of their own.
  bool same_type(CDB_ATOM_NODE const* other) const {
    return other && other->get_wysiwyg_type() == m_atom->get_wysiwyg_type();
  }

  CUT_FP_MAC_WY_UTIL const& m_util;
  CDB_ATOM_NODE const* m_atom;
  std::string m_name;
  CDB_MAC_MODE_ENUM m_mode;
  bool m_chain_in;
  // Holds "no clear" until the constructor reads the parameter from the atom.
  int m_clear_type = CDB_MAC_CLEAR_TYPE_NONE;
  // Indexed by port bit. An entry is null if the atom has no such terminal, so the rules ask
  // connected() before they test for a constant.
  std::array<CDB_ATOM_ITERM const*, CLOCK_COUNT> m_clk;
  std::array<CDB_ATOM_ITERM const*, CLOCK_COUNT> m_ena;
  std::array<CDB_ATOM_ITERM const*, CLEAR_COUNT> m_clr;
  CDB_ATOM_ITERM const* m_chain_in_term;
  // Stays null when CHAININ is missing, unconnected or without a driver.
  CDB_ATOM_OTERM const* m_chain_in_source = nullptr;
  CDB_ATOM_OTERM const* m_chain_out;
  // The first fan-out of CHAINOUT bit 0; it stands for the whole port when the rules look for the
  // next block.
  CDB_ATOM_ITERM const* m_chain_out_fanout = nullptr;
  bool m_chain_out_connected;
  bool m_legal = true;
};

WY_RULE_BOOK::WY_RULE_BOOK(CUT_FP_MAC_WY_UTIL const& util, CDB_ATOM_NODE const* atom)
    : m_util(util),
      m_atom(atom),
      m_name(cut_mac_atom_name(atom)),
      m_mode(util.get_fp_mode(atom)),
      m_chain_in(util.is_enable_chain(atom)),
      m_chain_in_term(atom->get_input_term_by_type(DB_IPORT_CHAININ, 0)),
      m_chain_out(atom->get_output_term_by_type(DB_OPORT_CHAINOUT, 0)) {
  cut_get_cga()->get_enum_data(atom, CGA_ENUM_CLEAR_TYPE, &m_clear_type);
  for (int bit = 0; bit < CLOCK_COUNT; ++bit) {
    auto const index = static_cast<unsigned short>(bit);
    m_clk[bit] = atom->get_input_term_by_type(DB_CLOCK, index);
    m_ena[bit] = atom->get_input_term_by_type(DB_IPORT_8, index);
    // There is one clear fewer than there are clocks; without this test the third round would
    // write past the end of m_clr.
    if (bit < CLEAR_COUNT) m_clr[bit] = atom->get_input_term_by_type(DB_IPORT_CLEAR, index);
  }
  // The source is looked up only for a connected terminal, and it is found through the hierarchy.
  if (m_chain_in_term && m_chain_in_term->is_connected(false))
    m_chain_in_source = m_chain_in_term->get_source(CDB_TRAVERSE::FLATTEN);
  if (m_chain_out) m_chain_out_fanout = m_chain_out->get_first_fanout(CDB_TRAVERSE::FLATTEN);
  m_chain_out_connected = m_chain_out && util.port_is_connected(m_chain_out, -1);
}

// The groups share no verdict but m_legal, and none of them stops the others, so a user sees all
// problems of the atom in one pass. The call order sets the message order. m_legal is not reset,
// so an object serves one run.
bool WY_RULE_BOOK::run() {
  data_port_rules();
  chain_in_rules();
  chain_out_rules();
  clock_port_rules();
  clear_port_rules();
  test_port_rules();
  clock_setting_rules();
  mode_parameter_rules();
  return m_legal;
}

bool WY_RULE_BOOK::applies(RULE_MODES modes) const {
  switch (modes) {
    case RULE_MODES::NO_AX:
      // Mode 18 is the one mode here whose answer depends on chain-in, because the chain then
      // takes the place of the AX operand.
      return m_mode == CDB_MAC_MODE_SP_MULT || m_mode == CDB_MAC_MODE_SP_MULT_ACC ||
             (m_mode == CDB_MAC_MODE_SP_MULT_ADD && m_chain_in);
    case RULE_MODES::MULT_OR_ACC:
      return m_mode == CDB_MAC_MODE_SP_MULT || m_mode == CDB_MAC_MODE_SP_MULT_ACC;
    case RULE_MODES::ACC:
      return m_mode == CDB_MAC_MODE_SP_MULT_ACC;
    case RULE_MODES::ADD:
      return m_mode == CDB_MAC_MODE_SP_ADD;
    case RULE_MODES::NOT_ACC:
      return m_mode != CDB_MAC_MODE_SP_MULT_ACC;
    case RULE_MODES::MULT:
      return m_mode == CDB_MAC_MODE_SP_MULT;
  }
  // Reached only by a value outside the enumeration, since each case returns.
  return false;
}

// True if none of the listed registers has a clock, which means that the whole group is unused.
bool WY_RULE_BOOK::no_clock_of(std::initializer_list<CGA_ENUM_DATA_ENUM> params) const {
  return std::all_of(params.begin(), params.end(),
                     [this](CGA_ENUM_DATA_ENUM param) { return clock(param) == CDB_MAC_CLK_NONE; });
}

// The `connected` argument hides the member function of that name; callers work it out from bit 0,
// and an unconnected port is not measured.
void WY_RULE_BOOK::error_if_wider(bool connected, char const* port, int limit, int width) {
  if (connected && width > limit) error(MSG_CUT::E::CUT_FP_MAC_FULL_PORTS_WIDTH(m_name, port, limit, width));
}

// Rules 1 to 6: which data inputs the mode uses and how wide they are.
void WY_RULE_BOOK::data_port_rules() {
  auto const width = [this](DB_INPUT_PORT_TYPE port) { return static_cast<int>(m_util.get_port_width(m_atom, port)); };
  auto const full_width = [&](DB_INPUT_PORT_TYPE port, char const* name) {
    // Any other width is an error, so an operand with only 24 bits connected is reported just like
    // one left open.
    if (width(port) != DATA_WIDTH)
      error(MSG_CUT::E::CUT_FP_MAC_FULL_PORTS_WIDTH(m_name, name, DATA_WIDTH, width(port)));
  };
  auto const unused = [&](DB_INPUT_PORT_TYPE port, char const* name) {
    if (connected(m_atom->get_input_term_by_type(port, 0)))
      error(MSG_CUT::E::CUT_FP_MAC_INVALID_PORT_IN_MODE(m_name, name, fp_mac_mode_name(m_mode)));
  };
  // AX is either forbidden or needed in full. In mode 18 it must have all 32 bits without chain-in
  // and must be unconnected with it.
  if (applies(RULE_MODES::NO_AX))
    unused(DB_IPORT_AX, "AX");
  else
    full_width(DB_IPORT_AX, "AX");
  full_width(DB_IPORT_AY, "AY");
  // Mode 17 only adds, so it has no use for AZ; the other modes need all of it.
  if (m_mode == CDB_MAC_MODE_SP_ADD)
    unused(DB_IPORT_AZ, "AZ");
  else
    full_width(DB_IPORT_AZ, "AZ");
  int const result_width = static_cast<int>(m_util.get_port_width(m_atom, DB_OPORT_RESULTA));
  // A result of unusual width is only a warning, and it is not given at all when the result leaves
  // through CHAINOUT.
  if (!m_chain_out_connected && result_width != DATA_WIDTH)
    warning(MSG_CUT::W::CUT_FP_MAC_INCORRECT_PORT_WIDTH(m_name, "RESULTA", DATA_WIDTH, result_width));
}

// Rules 7 and 8: with chain-in, all of CHAININ comes from the CHAINOUT of a block of
// this type; without it, CHAININ is unconnected or at GND.
void WY_RULE_BOOK::chain_in_rules() {
  if (!m_chain_in) {
    // A tie to GND is accepted as unused, but a tie to VCC or a real driver contradicts the
    // parameter.
    if (connected(m_chain_in_term) && !m_util.port_is_gnd(m_chain_in_term, -1))
      error(MSG_CUT::E::MAC_PORT_CONNECTED_W_PARAM(m_name, "CHAININ", "use_chainin", "false"));
    return;
  }
  // All conditions share one message. Their order matters: the source must be known to exist
  // before its port use and its atom are read.
  bool const good = m_util.get_port_width(m_atom, DB_IPORT_CHAININ) == DATA_WIDTH && m_chain_in_source &&
                    !m_util.port_is_constant(m_chain_in_term, -1) && m_chain_in_source->is_used_as(DB_OPORT_CHAINOUT) &&
                    same_type(m_chain_in_source->get_atom());
  if (!good) error(MSG_CUT::E::CUT_FP_MAC_INVALID_CHAININ(m_name, "CHAININ"));
}

// Rules 9 to 12: a used CHAINOUT feeds, bit k to bit k over all 32 bits, the CHAININ
// of one block of this type and nothing else.
void WY_RULE_BOOK::chain_out_rules() {
  // An unused CHAINOUT is legal, so none of the rules below apply to it, not even the width rule.
  if (!m_chain_out_connected) return;
  bool const single_atom = m_util.port_terms_connect_single_atom(m_chain_out);
  // Null if bit 0 has no fan-out; same_type then answers false and the first rule fires.
  CDB_ATOM_NODE const* next = m_chain_out_fanout ? m_chain_out_fanout->get_atom() : nullptr;
  bool const feeds_chain_in = m_chain_out_fanout && m_chain_out_fanout->is_used_as(DB_IPORT_CHAININ);
  if (!(feeds_chain_in && same_type(next) && single_atom))
    error(MSG_CUT::E::CUT_FP_MAC_INVALID_CHAINOUT(m_name, "CHAINOUT"));
  if (m_util.get_port_number_of_fanout(m_chain_out) != 1)
    error(MSG_CUT::E::MAC_PORT_FANOUT_EXCEED_ONE(m_name, "CHAINOUT"));
  // Bit order is compared only when there is a single next block of the right type. In all other
  // cases the first rule has already reported the chain-out.
  if (single_atom && same_type(next) && !m_util.oterm_connected_to_same_iterm_idx(m_chain_out))
    error(MSG_CUT::E::CUT_FP_MAC_INVALID_CHAINOUT(m_name, "CHAINOUT"));
  if (static_cast<int>(m_util.get_port_width(m_atom, DB_OPORT_CHAINOUT)) != DATA_WIDTH)
    error(MSG_CUT::E::CUT_FP_MAC_INVALID_CHAINOUT(m_name, "CHAINOUT"));
}

// Rules 13 to 21: the accumulate input, then the clocks that the registers use and
// their enables.
void WY_RULE_BOOK::clock_port_rules() {
  CDB_ATOM_ITERM const* accumulate = m_atom->get_input_term_by_type(DB_IPORT_ACCUMULATE, 0);
  // Outside mode 19 there is nothing to accumulate, so the input may only be open or at GND.
  if (m_mode != CDB_MAC_MODE_SP_MULT_ACC && connected(accumulate) && !m_util.port_is_gnd(accumulate, -1))
    error(MSG_CUT::E::CUT_FP_MAC_INVALID_ACC(m_name));
  std::span<FP_MAC_CLOCKED_REGISTER const> const registers = fp_mac_wy_registers();
  for (int bit = 0; bit < CLOCK_COUNT; ++bit) {
    // Bit 0 of CLK is used if some register is set to clock 1, and bit 2 if one is set to clock 3.
    bool const used = std::any_of(registers.begin(), registers.end(),
                                  [&](FP_MAC_CLOCKED_REGISTER const& reg) { return clock(reg.param) == bit + 1; });
    // Only clocks that a register names are required, so an unused CLK bit may stay open. A
    // constant on a used clock is an error here, not a warning as in register_ports_legality.
    if (used && (!connected(m_clk[bit], bit) || m_util.port_is_constant(m_clk[bit], bit)))
      error(MSG_CUT::E::CUT_FP_MAC_CLK_MUST_BE_CONNECTED_NOT_CONSTANT(m_name, bit));
  }
  error_if_wider(connected(m_clk[0]), "CLK", CLOCK_COUNT, static_cast<int>(m_util.get_port_width(m_atom, DB_CLOCK)));
  for (int bit = 0; bit < CLOCK_COUNT; ++bit) {
    // An enable at GND matters only if its clock is driven. Tying off the enable of an unused
    // clock is normal and stays silent.
    bool const clock_driven = connected(m_clk[bit], bit) && !m_util.port_is_gnd(m_clk[bit], bit);
    if (connected(m_ena[bit], bit) && clock_driven && m_util.port_is_gnd(m_ena[bit], bit)) {
      warning(MSG_CUT::W::CUT_MAC_PORT_CLOCK_ENABLE_IS_GND(m_atom->get_instance_name(), m_name, "ENA", bit));
    }
  }
  error_if_wider(connected(m_ena[0]), "ENA", CLOCK_COUNT, static_cast<int>(m_util.get_port_width(m_atom, DB_IPORT_8)));
}

// Rules 22 to 29: the clears, their register groups and the clear type.
void WY_RULE_BOOK::clear_port_rules() {
  for (int bit = 0; bit < CLEAR_COUNT; ++bit) {
    // A clear stuck at VCC is an error whether or not a register uses it.
    if (connected(m_clr[bit], bit) && m_util.port_is_vcc(m_clr[bit], bit))
      error(MSG_CUT::E::CUT_MAC_PORT_CLEAR_IS_VCC(m_name, "CLR", bit));
  }
  // CLR[0] serves the input registers, including the one for accumulate, so a single clock among
  // these four is enough to justify it.
  bool const input_registers_unused =
      no_clock_of({CGA_ENUM_AX_CLOCK, CGA_ENUM_AY_CLOCK, CGA_ENUM_AZ_CLOCK, CGA_ENUM_ACCUMULATE_CLOCK});
  if (input_registers_unused && connected(m_clr[0], 0) && !m_util.port_is_gnd(m_clr[0], 0))
    warning(MSG_CUT::W::MAC_BAD_CLR_PORT_CONNECTION(m_name, "CLR[0]", "ax_clock, ay_clock and az_clock"));
  // CLR[1] serves all registers behind the input stage. With none of them clocked, a driven CLR[1]
  // does nothing and draws a warning.
  bool const other_registers_unused = no_clock_of(
      {CGA_ENUM_AX_CHAININ_PL_CLOCK, CGA_ENUM_ACCUM_PIPELINE_CLOCK, CGA_ENUM_MULT_PIPELINE_CLOCK,
       CGA_ENUM_AX_CHAININ_2ND_PL_CLOCK, CGA_ENUM_ACCUM_2ND_PIPELINE_CLOCK, CGA_ENUM_MULT_2ND_PIPELINE_CLOCK,
       CGA_ENUM_ADDER_INPUT_CLOCK, CGA_ENUM_ACCUM_ADDER_CLOCK, CGA_ENUM_OUTPUT_CLOCK});
  if (other_registers_unused && connected(m_clr[1], 1) && !m_util.port_is_gnd(m_clr[1], 1))
    warning(MSG_CUT::W::MAC_BAD_CLR_PORT_CONNECTION(m_name, "CLR[1]", "pipeline and output"));
  for (int bit = 0; bit < CLEAR_COUNT; ++bit) {
    // A constant clear is not counted as driven, so tying CLR off is compatible with a clear type
    // of none.
    bool const driven = connected(m_clr[bit], bit) && !m_util.port_is_constant(m_clr[bit], bit);
    if (driven && m_clear_type == CDB_MAC_CLEAR_TYPE_NONE)
      error(MSG_CUT::E::CUT_FP_MAC_CLEAR_TYPE_IS_NONE(m_name, bit));
  }
  // The reverse of the rule above: a clear type is set, but CLR[0] is open or at GND. This is only
  // a warning.
  if (m_clear_type != CDB_MAC_CLEAR_TYPE_NONE && (!connected(m_clr[0]) || m_util.port_is_gnd(m_clr[0], -1)))
    warning(MSG_CUT::W::CUT_FP_MAC_CLEAR_TYPE_SHOULD_BE_NONE(m_atom->get_instance_name(), m_name));
  error_if_wider(connected(m_clr[0]), "CLR", CLEAR_COUNT,
                 static_cast<int>(m_util.get_port_width(m_atom, DB_IPORT_CLEAR)));
}

// Rules 30 and 31: the DFX test inputs are for internal use.
void WY_RULE_BOOK::test_port_rules() {
  for (auto const& [port, name] :
       {std::pair{DB_IPORT_DFXLFSRENA, "DFXLFSRENA"}, std::pair{DB_IPORT_DFXMISRENA, "DFXMISRENA"}}) {
    // The configuration switch turns both rules off, which allows the test inputs to be connected
    // for internal use.
    if (cfg_is_on("cut_enable_mac_dfx_ports", false)) continue;
    CDB_ATOM_ITERM const* iterm = m_atom->get_input_term_by_type(port, 0);
    // GND keeps the test function off and is accepted; any other connection is an error.
    if (connected(iterm) && !m_util.port_is_gnd(iterm, -1))
      error(MSG_CUT::E::MAC_INTERNAL_PORT_CONNECTED(m_name, name));
  }
}

// Rules 32 to 45.
void WY_RULE_BOOK::clock_setting_rules() {
  // Rules are independent, so one setting can fire two of them. In mode 19, ax_chainin_pl on clock
  // 1 with accum_pipeline on clock 2 breaks rule 33, which wants the first unused, and rule 35,
  // which wants them equal.
  for (CLOCK_RULE const& rule : l_clock_rules) {
    if (!applies(rule.modes)) continue;
    int const first = clock(rule.param);
    if (rule.other == NO_PARAM) {
      if (first != CDB_MAC_CLK_NONE)
        error(MSG_CUT::E::CUT_FP_MAC_CLOCK_NOT_NONE(m_name, fp_mac_param_name(rule.param)));
      // Rules of this form end here, because NO_PARAM is a marker and must not be read as a clock
      // parameter.
      continue;
    }
    int const second = clock(rule.other);
    // Clocks 1 and 2 clash, while clock 1 and no clock are accepted. This is the test of
    // same_clock_setting_legality with allow_unused set.
    if (first != CDB_MAC_CLK_NONE && second != CDB_MAC_CLK_NONE && first != second) {
      error(
          MSG_CUT::E::CUT_FP_MAC_CLOCK_MUST_SAME(m_name, fp_mac_param_name(rule.param), fp_mac_param_name(rule.other)));
    }
  }
}

// Rules 46 to 48: chain-in only in modes 18, 20 and 21; no subtraction in mode 16;
// mode 19 registers its output.
void WY_RULE_BOOK::mode_parameter_rules() {
  bool const chain_mode =
      m_mode == CDB_MAC_MODE_SP_MULT_ADD || m_mode == CDB_MAC_MODE_SP_VECTOR1 || m_mode == CDB_MAC_MODE_SP_VECTOR2;
  // Comes on top of rule 7, which checks the CHAININ wiring in any mode once the parameter is set.
  if (!chain_mode && m_chain_in)
    error(MSG_CUT::E::CUT_FP_MAC_PARAMETER_MUST_NOT_BE(m_name, "use_chainin", "true", fp_mac_mode_name(m_mode)));
  // Mode 16 only multiplies, so there is no adder whose operation could be switched to
  // subtraction.
  if (m_mode == CDB_MAC_MODE_SP_MULT && fp_mac_read_bool(m_atom, CGA_BOOL_ADDER_SUBTRACT)) {
    error(MSG_CUT::E::CUT_FP_MAC_PARAMETER_MUST_NOT_BE(m_name, "adder_subtract", "true",
                                                       fp_mac_mode_name(CDB_MAC_MODE_SP_MULT)));
  }
  // An accumulator adds to its own previous result, and that result has to be held in the output
  // register.
  if (m_mode == CDB_MAC_MODE_SP_MULT_ACC && clock(CGA_ENUM_OUTPUT_CLOCK) == CDB_MAC_CLK_NONE)
    error(MSG_CUT::E::CUT_FP_MAC_ACC_OUTPUT_CLOCK(m_name));
}
}  // namespace

// A new rule book is built for each call, so no verdict or terminal carries over from one atom to
// the next.
bool CUT_FP_MAC_WY_UTIL::is_legal(CDB_ATOM_NODE const* atom) const { return WY_RULE_BOOK(*this, atom).run(); }
