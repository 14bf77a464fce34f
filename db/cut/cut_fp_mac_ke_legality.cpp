// The Kestramo floating-point DSP rule book. The entry reads the atom once into a view;
// every rule is one predicate over the view, run in order whatever the earlier ones
// found. A broken rule posts its message at once, located at the atom: an error makes
// the atom illegal, a warning leaves the answer. Rules 1 to 54 check the ports: data
// inputs, exception flags, chain, accumulate, clock, enable, clear and test ports.
// Rules 55 to 98 check the registers and the mode parameters: which registers each mode
// admits (cut_fp_mac_ke_registers.def), which share a clock enable, which need which
// others, where chain-in and subtraction are allowed, and the FP16 format and width.
#include <algorithm>
#include <array>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_fp_mac_ke_util_sys.h"
#include "cut_msgs.h"
#include "hut/cdb_msg_location.h"
#include "mem/mem_initializer.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The snaw setup runs as a side effect of initialising this constant; its value carries no
// meaning.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Width of a full FP32 port: the rules hold the FP32 data inputs, the result and both chain ports
// to it.
constexpr unsigned FP32_WIDTH = 32;

// A port's position here is its index in KE_VIEW::data. The constructor fills that array in this
// order and KE_VIEW::input searches this list, so the two stay matched when a port is added or
// moved.
constexpr std::array l_data_inputs = {DB_IPORT_FP32_ADDER_A,    DB_IPORT_FP32_ADDER_B,    DB_IPORT_FP32_MULT_A,
                                      DB_IPORT_FP32_MULT_B,     DB_IPORT_FP16_MULT_TOP_A, DB_IPORT_FP16_MULT_TOP_B,
                                      DB_IPORT_FP16_MULT_BOT_A, DB_IPORT_FP16_MULT_BOT_B};
// A flag's position here is its index in KE_VIEW::flags.
constexpr std::array l_exception_flags = {
    DB_OPORT_FP16_MULT_TOP_OVERFLOW, DB_OPORT_FP16_MULT_TOP_UNDERFLOW, DB_OPORT_FP16_MULT_TOP_INFINITE,
    DB_OPORT_FP16_MULT_TOP_ZERO,     DB_OPORT_FP16_MULT_BOT_OVERFLOW,  DB_OPORT_FP16_MULT_BOT_UNDERFLOW,
    DB_OPORT_FP16_MULT_BOT_INFINITE, DB_OPORT_FP16_MULT_BOT_ZERO,      DB_OPORT_FP16_ADDER_OVERFLOW,
    DB_OPORT_FP16_ADDER_UNDERFLOW,   DB_OPORT_FP16_ADDER_INFINITE,     DB_OPORT_FP16_ADDER_ZERO};
// The input registers, which CLR[0] clears, and the pipeline and output registers, which
// CLR[1] clears.
constexpr std::array l_input_clock_enables = {CGA_ENUM_ACCUMULATE_CLKEN, CGA_ENUM_FP32_ADDER_A_CLKEN,
                                              CGA_ENUM_FP32_ADDER_B_CLKEN, CGA_ENUM_FP32_MULT_A_CLKEN,
                                              CGA_ENUM_FP32_MULT_B_CLKEN,  CGA_ENUM_FP16_MULT_INPUT_CLKEN};
// Which of the two lists a parameter is in decides more than its storage: rule 48 warns about
// CLR[0] when the input list is wholly unused, rule 49 about CLR[1] when this one is. A
// clock-enable parameter that a rule asks about must be in one of them, or KE_VIEW::clock_enable
// asserts.
constexpr std::array l_pipeline_clock_enables = {
    CGA_ENUM_ACCUM_PIPELINE_CLKEN,     CGA_ENUM_FP32_ADDER_A_CHAININ_PL_CLKEN, CGA_ENUM_MULT_PIPELINE_CLKEN,
    CGA_ENUM_FP32_ADDER_A_CHAININ_2ND_PL_CLKEN, CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN,
    CGA_ENUM_ADDER_INPUT_CLKEN,        CGA_ENUM_ADDER_PL_CLKEN,               CGA_ENUM_ACCUM_ADDER_CLKEN,
    CGA_ENUM_OUTPUT_CLKEN};

template <std::size_t N>
using CLOCK_ENABLES = std::array<CDB_MAC_CLKEN_ENUM, N>;

// A data input as the rules see it: connection tests start from the term of bit 0, and the width
// comes from the utility.
struct DATA_INPUT {
  CDB_ATOM_ITERM const* bit0;
  unsigned width;
};

// What the rules read of the atom, read once on entry. A parameter that the store
// refuses reads as 0: none, off or mode 0.
struct KE_VIEW {
  // These three are borrowed for the length of one check; the view owns none of them and must not
  // outlive them.
  CUT_FP_MAC_KE_UTIL const& util;
  CDB_ATOM_NODE const* atom;
  HDB_INSTANCE_NAME const* instance;

  CDB_MAC_MODE_ENUM mode = CDB_MAC_MODE_MODE_0;
  CDB_MAC_FP_MODE_ENUM fp16_mode = CDB_MAC_FP_MODE_NONE;
  unsigned fp16_input_width = 0;
  bool use_chainin = false;
  bool fp32_adder_subtract = false;
  bool fp16_adder_subtract = false;
  CDB_MAC_CLEAR_TYPE_ENUM clear_type = CDB_MAC_CLEAR_TYPE_NONE;
  // Element i belongs to parameter i of the matching list, so read these arrays through
  // clock_enable() or used() and not by a fixed index.
  CLOCK_ENABLES<l_input_clock_enables.size()> input_enables{};
  CLOCK_ENABLES<l_pipeline_clock_enables.size()> pipeline_enables{};

  std::array<DATA_INPUT, l_data_inputs.size()> data{};
  CDB_ATOM_ITERM const* accumulate = nullptr;
  CDB_ATOM_ITERM const* clk = nullptr;
  // Rule 52 uses this term to judge the clear port as a whole; clr_bits keeps bits 0 and 1 apart
  // for the rules that look at one clear at a time.
  CDB_ATOM_ITERM const* clr = nullptr;
  CDB_ATOM_ITERM const* dfx_lfsr = nullptr;
  CDB_ATOM_ITERM const* dfx_misr = nullptr;
  std::array<CDB_ATOM_ITERM const*, 3> ena{};
  std::array<CDB_ATOM_ITERM const*, 2> clr_bits{};

  CDB_ATOM_ITERM const* chain_in = nullptr;
  // The output that drives CHAININ; null when the atom has no chain-in term.
  CDB_ATOM_OTERM const* chain_in_source = nullptr;
  unsigned chain_in_width = 0;
  CDB_ATOM_OTERM const* chain_out = nullptr;
  // The first fan-out only. Whether the other bits and fan-outs agree with it is left to
  // chain_out_fanouts and the utility's single-atom test.
  CDB_ATOM_ITERM const* chain_out_fanout = nullptr;
  unsigned chain_out_width = 0;
  int chain_out_fanouts = 0;
  unsigned result_width = 0;
  std::array<CDB_ATOM_OTERM const*, l_exception_flags.size()> flags{};

  KE_VIEW(CUT_FP_MAC_KE_UTIL const& util, CDB_ATOM_NODE const* atom);

  CDB_MAC_CLKEN_ENUM clock_enable(CGA_ENUM_DATA_ENUM param) const;
  // The register of a clock-enable parameter is used unless it names none.
  bool used(CGA_ENUM_DATA_ENUM param) const { return clock_enable(param) != CDB_MAC_CLKEN_NO_REG; }

  bool mode_in(std::initializer_list<CDB_MAC_MODE_ENUM> modes) const {
    for (CDB_MAC_MODE_ENUM m : modes)
      if (m == mode) return true;
    return false;
  }
  // The port must be in l_data_inputs, because the position found there is used as the index.
  // DB_IPORT_FP32_MULT_A, the third entry, gives data[2].
  DATA_INPUT const& input(DB_INPUT_PORT_TYPE port) const {
    return data[std::distance(l_data_inputs.begin(), std::find(l_data_inputs.begin(), l_data_inputs.end(), port))];
  }
  // The same precondition holds for l_exception_flags. DB_OPORT_FP16_ADDER_OVERFLOW, the ninth
  // entry, gives flags[8].
  CDB_ATOM_OTERM const* flag(DB_OUTPUT_PORT_TYPE port) const {
    return flags[std::distance(l_exception_flags.begin(),
                               std::find(l_exception_flags.begin(), l_exception_flags.end(), port))];
  }

  // Bit tests over every bit of the port of the term (a missing term fails each).
  bool connected(CDB_ATOM_ITERM const* term) const { return util.port_is_connected(term, -1); }
  // A missing output term counts as unconnected, which lets the chain-out and flag rules start
  // from this test without checking the pointer themselves.
  bool connected(CDB_ATOM_OTERM const* term) const { return term && util.port_is_connected(term, -1); }
  bool gnd(CDB_ATOM_ITERM const* term) const { return util.port_is_gnd(term, -1); }
  bool vcc(CDB_ATOM_ITERM const* term) const { return util.port_is_vcc(term, -1); }
  bool constant(CDB_ATOM_ITERM const* term) const { return util.port_is_constant(term, -1); }
  // Compares the WYSIWYG type and not the mode, so a chain may join two blocks that are set to
  // different modes.
  bool same_block_type(CDB_ATOM_NODE const* other) const {
    return other && other->get_wysiwyg_type() == atom->get_wysiwyg_type();
  }

  std::string port_name(DB_INPUT_PORT_TYPE port) const {
    return CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), port);
  }
  std::string port_name(DB_OUTPUT_PORT_TYPE port) const {
    return CDB_ATOM_NODE::static_get_output_port_string(atom->get_atom_type(), port);
  }
  std::string mode_name() const {
    // The translator may have no text for a value; a std::string must not be built from null, so
    // the name is then empty.
    char const* text = ktl_get_translator<CDB_MAC_MODE_ENUM>().get_user_string(mode);
    return text ? text : "";
  }

  // The atom's path, made when a rule first posts.
  std::string const& name() const {
    // An atom that posts nothing never builds its path, and one that posts several messages builds
    // it once.
    if (!m_name) m_name = atom->get_string_hpath();
    return *m_name;
  }

  // Posts the message located at the atom and deletes it; an error fails the rule.
  bool error(MSG_E* message) const { return post(message), false; }
  // Returns true, so a rule can end in a warning and leave the atom legal.
  bool warning(MSG_W* message) const { return post(message), true; }

 private:
  // Mutable because the rules hold the view as const while name() fills this on first use.
  mutable std::optional<std::string> m_name;

  void post(MSG_POST* message) const {
    // The location has to be attached first, since the message no longer exists after it is
    // posted.
    cdb_add_msg_location(message, atom, false);
    msg_post(message, nullptr);
  }
};

// The start value makes a parameter that the store refuses read as no register, so the rules take
// the register as unused.
CDB_MAC_CLKEN_ENUM read_clock_enable(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) {
  int value = CDB_MAC_CLKEN_NO_REG;
  cga_current_interface()->get_enum_data(atom, param, &value);
  return static_cast<CDB_MAC_CLKEN_ENUM>(value);
}

// Keeps the order of params; clock_enable relies on this to turn a position in the list into a
// value.
template <std::size_t N>
CLOCK_ENABLES<N> read_clock_enables(CDB_ATOM_NODE const* atom, std::array<CGA_ENUM_DATA_ENUM, N> const& params) {
  CLOCK_ENABLES<N> values{};
  for (std::size_t i = 0; i < N; ++i) values[i] = read_clock_enable(atom, params[i]);
  return values;
}

int read_enum(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM param) {
  int value = 0;
  cga_current_interface()->get_enum_data(atom, param, &value);
  return value;
}

KE_VIEW::KE_VIEW(CUT_FP_MAC_KE_UTIL const& owner, CDB_ATOM_NODE const* checked)
    : util(owner), atom(checked), instance(checked->get_instance_name()) {
  CGA_INTERFACE const* cga = cga_current_interface();
  mode = static_cast<CDB_MAC_MODE_ENUM>(read_enum(atom, CGA_ENUM_OPERATION_MODE));
  fp16_mode = static_cast<CDB_MAC_FP_MODE_ENUM>(read_enum(atom, CGA_ENUM_FP16_MODE));
  clear_type = static_cast<CDB_MAC_CLEAR_TYPE_ENUM>(read_enum(atom, CGA_ENUM_CLEAR_TYPE));
  cga->get_uint_data(atom, CGA_UINT_FP16_INPUT_WIDTH, &fp16_input_width);
  cga->get_bool_data(atom, CGA_BOOL_USE_CHAININ, &use_chainin);
  cga->get_bool_data(atom, CGA_BOOL_FP32_ADDER_SUBTRACT, &fp32_adder_subtract);
  cga->get_bool_data(atom, CGA_BOOL_FP16_ADDER_SUBTRACT, &fp16_adder_subtract);
  input_enables = read_clock_enables(atom, l_input_clock_enables);
  pipeline_enables = read_clock_enables(atom, l_pipeline_clock_enables);

  for (std::size_t i = 0; i < l_data_inputs.size(); ++i)
    data[i] = {atom->get_input_term_by_type(l_data_inputs[i], 0), util.get_port_width(atom, l_data_inputs[i])};
  accumulate = atom->get_input_term_by_type(DB_IPORT_ACCUMULATE, 0);
  clk = atom->get_input_term_by_type(DB_CLOCK, 0);
  clr = atom->get_input_term_by_type(DB_IPORT_CLEAR, 0);
  dfx_lfsr = atom->get_input_term_by_type(DB_IPORT_DFXLFSRENA, 0);
  dfx_misr = atom->get_input_term_by_type(DB_IPORT_DFXMISRENA, 0);
  for (unsigned short bit = 0; bit < ena.size(); ++bit) ena[bit] = atom->get_input_term_by_type(DB_IPORT_8, bit);
  for (unsigned short bit = 0; bit < clr_bits.size(); ++bit)
    clr_bits[bit] = atom->get_input_term_by_type(DB_IPORT_CLEAR, bit);

  chain_in = atom->get_input_term_by_type(DB_IPORT_CHAININ, 0);
  // The driver and the fan-out are looked up only from a term that exists. Otherwise the pointer
  // stays null, and rules 35 and 37 test it before they use it.
  chain_in_source = chain_in ? chain_in->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  chain_in_width = util.get_port_width(atom, DB_IPORT_CHAININ);
  chain_out = atom->get_output_term_by_type(DB_OPORT_CHAINOUT, 0);
  chain_out_fanout = chain_out ? chain_out->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
  chain_out_width = util.get_port_width(atom, DB_OPORT_CHAINOUT);
  chain_out_fanouts = util.get_port_number_of_fanout(chain_out);
  result_width = util.get_port_width(atom, DB_OPORT_FP32_RESULT);
  for (std::size_t i = 0; i < l_exception_flags.size(); ++i)
    flags[i] = atom->get_output_term_by_type(l_exception_flags[i], 0);
}

// Searches the input list first and then the pipeline list, and takes the value at the same
// position. CGA_ENUM_MULT_PIPELINE_CLKEN, third in the pipeline list, gives pipeline_enables[2]. A
// parameter in neither list is a programming error and asserts.
CDB_MAC_CLKEN_ENUM KE_VIEW::clock_enable(CGA_ENUM_DATA_ENUM param) const {
  auto const input = std::find(l_input_clock_enables.begin(), l_input_clock_enables.end(), param);
  if (input != l_input_clock_enables.end()) return input_enables[std::distance(l_input_clock_enables.begin(), input)];
  auto const pipeline = std::find(l_pipeline_clock_enables.begin(), l_pipeline_clock_enables.end(), param);
  KASSERT(pipeline != l_pipeline_clock_enables.end());
  return pipeline_enables[std::distance(l_pipeline_clock_enables.begin(), pipeline)];
}

// The shapes that several rules share, each over one port or bit.

bool unused_in_mode(KE_VIEW const& v, DB_INPUT_PORT_TYPE port) {
  // The caller decides whether the mode has a use for the port; only the connection is tested
  // here, and the message names the mode.
  if (!v.connected(v.input(port).bit0)) return true;
  return v.error(MSG_CUT::E::CUT_FP_MAC_INVALID_PORT_IN_MODE(v.name(), v.port_name(port), v.mode_name()));
}

// The width must be exactly 32. A 24-bit FP32_MULT_A fails in a mode that multiplies in FP32, and
// the message carries both 32 and 24.
bool full_width(KE_VIEW const& v, DB_INPUT_PORT_TYPE port) {
  unsigned const width = v.input(port).width;
  if (width == FP32_WIDTH) return true;
  return v.error(MSG_CUT::E::CUT_FP_MAC_FULL_PORTS_WIDTH(v.name(), v.port_name(port), static_cast<int>(FP32_WIDTH),
                                                        static_cast<int>(width)));
}

// Differs from unused_in_mode in its message: here the chain setting rules the port out and not
// the mode alone, so use_chainin is named.
bool unused_with_chain_in(KE_VIEW const& v, DB_INPUT_PORT_TYPE port) {
  if (!v.connected(v.input(port).bit0)) return true;
  return v.error(MSG_CUT::E::MAC_PORT_CONNECTED_W_PARAM(v.name(), v.port_name(port),
                                                        cga_get_param_name(CGA_KIND_BOOL, CGA_BOOL_USE_CHAININ),
                                                        "true"));
}

// Asks for a connection and nothing more. The width is left to fp16_width_matches, so a missing
// port and one of the wrong width get different messages.
bool fp16_input_used(KE_VIEW const& v, DB_INPUT_PORT_TYPE port) {
  if (v.connected(v.input(port).bit0)) return true;
  return v.error(MSG_CUT::E::MAC_ILLEGAL_DATA_CONNECTION(v.name(), v.port_name(port)));
}

bool fp16_width_matches(KE_VIEW const& v, DB_INPUT_PORT_TYPE port) {
  DATA_INPUT const& input = v.input(port);
  // An unconnected port passes, because rules 10, 12, 14 and 16 report it in the modes that need
  // it. With fp16_input_width at 16, a connected port of 19 bits fails.
  if (input.width == v.fp16_input_width || !v.connected(input.bit0)) return true;
  return v.error(MSG_CUT::E::MAC_PORT_WIDTH_MISMATCH_PARAM(
      v.name(), v.port_name(port), cga_get_param_name(CGA_KIND_UINT, CGA_UINT_FP16_INPUT_WIDTH)));
}

// The INFINITE and ZERO flags exist only in the extended format, the OVERFLOW and
// UNDERFLOW flags only outside it.
bool flag_of_format(KE_VIEW const& v, DB_OUTPUT_PORT_TYPE port, bool extended_only) {
  if (!v.connected(v.flag(port))) return true;
  // One comparison serves both kinds of flag. In BFLOAT16 the left side is false: an INFINITE flag
  // has extended_only true and fails, while an OVERFLOW flag has it false and passes. In EXTENDED
  // the two results swap.
  if ((v.fp16_mode == CDB_MAC_FP_MODE_EXTENDED) == extended_only) return true;
  char const* format = ktl_get_translator<CDB_MAC_FP_MODE_ENUM>().get_user_string(v.fp16_mode);
  return v.error(MSG_CUT::E::MAC_PORT_CONNECTED_W_PARAM(v.name(), v.port_name(port),
                                                        cga_get_param_name(CGA_KIND_ENUM, CGA_ENUM_FP16_MODE),
                                                        format ? format : ""));
}

bool enable_not_gnd(KE_VIEW const& v, unsigned short bit) {
  CDB_ATOM_ITERM const* enable = v.ena[bit];
  // The enable is of interest only if it is connected and the clock is running: with the clock
  // missing or at GND the rule passes. The bit picks the term in ena and is also the bit that the
  // utility tests.
  if (!v.util.port_is_connected(enable, bit) || !v.connected(v.clk) || v.gnd(v.clk)) return true;
  if (!v.util.port_is_gnd(enable, bit)) return true;
  return v.warning(
      MSG_CUT::W::CUT_MAC_PORT_CLOCK_ENABLE_IS_GND(v.instance, v.name(), v.port_name(DB_IPORT_8), bit));
}

// Only a clear tied to VCC is refused; an unconnected, grounded or driven one passes. Unlike a
// grounded enable, this is an error and makes the atom illegal.
bool clear_not_vcc(KE_VIEW const& v, unsigned short bit) {
  CDB_ATOM_ITERM const* clear = v.clr_bits[bit];
  if (!v.util.port_is_connected(clear, bit) || !v.util.port_is_vcc(clear, bit)) return true;
  return v.error(MSG_CUT::E::CUT_MAC_PORT_CLEAR_IS_VCC(v.name(), v.port_name(DB_IPORT_CLEAR), bit));
}

// True means that no register in the group is used. Rule 42 takes it for both groups to excuse a
// missing clock, and rules 48 and 49 take it for one group to find a clear with nothing to reset.
template <std::size_t N>
bool all_none(CLOCK_ENABLES<N> const& values) {
  for (CDB_MAC_CLKEN_ENUM value : values)
    if (value != CDB_MAC_CLKEN_NO_REG) return false;
  return true;
}

// "a, b and c"
template <std::size_t N>
std::string register_list(std::array<CGA_ENUM_DATA_ENUM, N> const& params) {
  std::string text;
  for (std::size_t i = 0; i < N; ++i) {
    // The last separator differs from the others: two names give "a and b", and a single name
    // stands alone.
    if (i != 0) text += i + 1 == N ? " and " : ", ";
    text += cga_get_param_name(CGA_KIND_ENUM, params[i]);
  }
  return text;
}

// A clear bit driven while none of the registers it clears is used.
bool clear_serves_a_register(KE_VIEW const& v, unsigned short bit, bool registers_unused,
                             std::string const& registers) {
  CDB_ATOM_ITERM const* clear = v.clr_bits[bit];
  // The warning needs three things at once: no register in the group is used, the bit is
  // connected, and it is not at GND. The caller works out the first and also supplies the text
  // that names the group.
  if (!registers_unused || !v.util.port_is_connected(clear, bit) || v.util.port_is_gnd(clear, bit)) return true;
  std::string const port = v.port_name(DB_IPORT_CLEAR) + "[" + std::to_string(bit) + "]";
  return v.warning(MSG_CUT::W::MAC_BAD_CLR_PORT_CONNECTION(v.name(), port, registers));
}

bool clear_has_type(KE_VIEW const& v, unsigned short bit) {
  CDB_ATOM_ITERM const* clear = v.clr_bits[bit];
  // An unconnected or constant clear needs no type. The test runs per bit, so an atom with both
  // clears driven and no type posts two errors, one from rule 50 and one from rule 51.
  if (v.clear_type != CDB_MAC_CLEAR_TYPE_NONE) return true;
  if (!v.util.port_is_connected(clear, bit) || v.util.port_is_constant(clear, bit)) return true;
  return v.error(MSG_CUT::E::CUT_FP_MAC_CLEAR_TYPE_IS_NONE(v.name(), bit));
}

bool internal_port_unused(KE_VIEW const& v, CDB_ATOM_ITERM const* term, DB_INPUT_PORT_TYPE port) {
  // With the option on, the test ports may be connected to anything. It defaults to off, and then
  // only an unconnected or grounded port passes.
  if (cfg_is_on("cut_enable_mac_dfx_ports", false)) return true;
  if (!v.connected(term) || v.gnd(term)) return true;
  return v.error(MSG_CUT::E::MAC_INTERNAL_PORT_CONNECTED(v.name(), v.port_name(port)));
}

// Which branch of a data input's check a mode takes.

bool adder_a_unused(KE_VIEW const& v) {
  // Together with adder_a_from_chain this splits the settings so that exactly one of rules 1, 2
  // and 3 acts on FP32_ADDER_A: unconnected because of the mode, unconnected because of the chain,
  // or 32 bits wide.
  return v.mode_in({CDB_MAC_MODE_FP32_MULT, CDB_MAC_MODE_FP32_MULT_ACC, CDB_MAC_MODE_FP16_SUMOF2,
                    CDB_MAC_MODE_FP16_SUMOF2_ACC});
}
bool adder_a_from_chain(KE_VIEW const& v) {
  return v.use_chainin && v.mode_in({CDB_MAC_MODE_FP32_MULT_ADD, CDB_MAC_MODE_FP16_SUMOF2_ADD});
}
// Chooses within the rule pairs 6 and 7, and 8 and 9: the modes listed want 32 bits on both FP32
// multiplier inputs, and the others want both unconnected.
bool fp32_multiplies(KE_VIEW const& v) {
  return v.mode_in({CDB_MAC_MODE_FP32_MULT, CDB_MAC_MODE_FP32_MULT_ADD, CDB_MAC_MODE_FP32_MULT_ACC,
                    CDB_MAC_MODE_FP32_VECTOR1, CDB_MAC_MODE_FP32_VECTOR2});
}
// A range test, so it depends on the order of the enumerators: a mode added between these two is
// taken for one that multiplies in FP16.
bool fp16_multiplies(KE_VIEW const& v) { return v.mode >= CDB_MAC_MODE_FP16_SUMOF2 && v.mode <= CDB_MAC_MODE_FP16_VECTOR3; }
// Apart from rule 41 for the ACCUMULATE port, this steers the shared clock enables of rules 70 to
// 72, the output register of rule 77 and the accumulate part of rule 97.
bool accumulates(KE_VIEW const& v) {
  return v.mode_in({CDB_MAC_MODE_FP32_MULT_ACC, CDB_MAC_MODE_FP16_SUMOF2_ACC, CDB_MAC_MODE_FP16_VECTOR3});
}

bool fp16_input_rule(KE_VIEW const& v, DB_INPUT_PORT_TYPE port, bool used_rule) {
  // Rules 10 to 17 come in pairs, one pair per port, and one rule of each pair returns here. In
  // FP16_SUMOF2 rule 10 wants TOP_A connected and rule 11 does nothing; in FP32_ADD rule 10 does
  // nothing and rule 11 wants it unconnected.
  if (fp16_multiplies(v) != used_rule) return true;
  return used_rule ? fp16_input_used(v, port) : unused_in_mode(v, port);
}

bool chain_in_from_previous_block(KE_VIEW const& v) {
  // The source pointer is tested before its port type and its atom are read. One message stands
  // for each part that can fail: the width, a missing source, a constant, the wrong port or
  // another type of block.
  if (v.chain_in_width == FP32_WIDTH && v.chain_in_source && !v.constant(v.chain_in) &&
      v.chain_in_source->get_port_type() == DB_OPORT_CHAINOUT && v.same_block_type(v.chain_in_source->get_atom()))
    return true;
  return v.error(MSG_CUT::E::CUT_FP_MAC_INVALID_CHAININ(v.name(), v.port_name(DB_IPORT_CHAININ)));
}

bool chain_out_error(KE_VIEW const& v) {
  return v.error(MSG_CUT::E::CUT_FP_MAC_INVALID_CHAINOUT(v.name(), v.port_name(DB_OPORT_CHAINOUT)));
}

// The chain-out's first fan-out is the chain-in of a block of this type, and every bit
// reaches that one block.
bool chain_out_feeds_next_block(KE_VIEW const& v) {
  // The port and block type are read from the first fan-out alone, so the single-atom test is
  // needed to show that the remaining bits go to the same place.
  CDB_ATOM_ITERM const* next = v.chain_out_fanout;
  return next && next->get_port_type() == DB_IPORT_CHAININ && v.same_block_type(next->get_atom()) &&
         v.util.port_terms_connect_single_atom(v.chain_out);
}

// Lambdas without captures convert to this plain function pointer, which keeps the tables
// constexpr and lets the static_asserts read the numbers.
struct KE_RULE {
  unsigned number;
  bool (*passes)(KE_VIEW const&);
};

// A rule returns true when it does not apply. Most lambdas put that condition on the left of ||,
// so the helper that posts the message is not reached. Keep this order when adding a rule, or it
// will report atoms it does not cover.
constexpr KE_RULE l_port_rules[] = {
    {1, [](KE_VIEW const& v) { return !adder_a_unused(v) || unused_in_mode(v, DB_IPORT_FP32_ADDER_A); }},
    {2, [](KE_VIEW const& v) { return !adder_a_from_chain(v) || unused_with_chain_in(v, DB_IPORT_FP32_ADDER_A); }},
    {3,
     [](KE_VIEW const& v) {
       // Settings that rules 1 and 2 leave aside land here and need all 32 bits, for example
       // FP32_ADD, or FP32_MULT_ADD with chain-in off.
       return adder_a_unused(v) || adder_a_from_chain(v) || full_width(v, DB_IPORT_FP32_ADDER_A);
     }},
    {4, [](KE_VIEW const& v) { return v.mode != CDB_MAC_MODE_FP32_ADD || full_width(v, DB_IPORT_FP32_ADDER_B); }},
    {5, [](KE_VIEW const& v) { return v.mode == CDB_MAC_MODE_FP32_ADD || unused_in_mode(v, DB_IPORT_FP32_ADDER_B); }},
    {6, [](KE_VIEW const& v) { return !fp32_multiplies(v) || full_width(v, DB_IPORT_FP32_MULT_A); }},
    {7, [](KE_VIEW const& v) { return fp32_multiplies(v) || unused_in_mode(v, DB_IPORT_FP32_MULT_A); }},
    {8, [](KE_VIEW const& v) { return !fp32_multiplies(v) || full_width(v, DB_IPORT_FP32_MULT_B); }},
    {9, [](KE_VIEW const& v) { return fp32_multiplies(v) || unused_in_mode(v, DB_IPORT_FP32_MULT_B); }},
    {10, [](KE_VIEW const& v) { return fp16_input_rule(v, DB_IPORT_FP16_MULT_TOP_A, true); }},
    {11, [](KE_VIEW const& v) { return fp16_input_rule(v, DB_IPORT_FP16_MULT_TOP_A, false); }},
    {12, [](KE_VIEW const& v) { return fp16_input_rule(v, DB_IPORT_FP16_MULT_TOP_B, true); }},
    {13, [](KE_VIEW const& v) { return fp16_input_rule(v, DB_IPORT_FP16_MULT_TOP_B, false); }},
    {14, [](KE_VIEW const& v) { return fp16_input_rule(v, DB_IPORT_FP16_MULT_BOT_A, true); }},
    {15, [](KE_VIEW const& v) { return fp16_input_rule(v, DB_IPORT_FP16_MULT_BOT_A, false); }},
    {16, [](KE_VIEW const& v) { return fp16_input_rule(v, DB_IPORT_FP16_MULT_BOT_B, true); }},
    {17, [](KE_VIEW const& v) { return fp16_input_rule(v, DB_IPORT_FP16_MULT_BOT_B, false); }},
    {18, [](KE_VIEW const& v) { return fp16_width_matches(v, DB_IPORT_FP16_MULT_TOP_A); }},
    {19, [](KE_VIEW const& v) { return fp16_width_matches(v, DB_IPORT_FP16_MULT_TOP_B); }},
    {20, [](KE_VIEW const& v) { return fp16_width_matches(v, DB_IPORT_FP16_MULT_BOT_A); }},
    {21, [](KE_VIEW const& v) { return fp16_width_matches(v, DB_IPORT_FP16_MULT_BOT_B); }},
    {22,
     [](KE_VIEW const& v) {
       // The width of FP32_RESULT matters only while CHAINOUT is unconnected. Even then another
       // width draws just a warning, and the atom stays legal.
       if (v.connected(v.chain_out) || v.result_width == FP32_WIDTH) return true;
       return v.warning(MSG_CUT::W::CUT_FP_MAC_INCORRECT_PORT_WIDTH(
           v.name(), v.port_name(DB_OPORT_FP32_RESULT), static_cast<int>(FP32_WIDTH), static_cast<int>(v.result_width)));
     }},
    {23, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_ADDER_INFINITE, true); }},
    {24, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_ADDER_ZERO, true); }},
    {25, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_MULT_TOP_INFINITE, true); }},
    {26, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_MULT_TOP_ZERO, true); }},
    {27, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_MULT_BOT_INFINITE, true); }},
    {28, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_MULT_BOT_ZERO, true); }},
    {29, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_ADDER_OVERFLOW, false); }},
    {30, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_ADDER_UNDERFLOW, false); }},
    {31, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_MULT_TOP_OVERFLOW, false); }},
    {32, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_MULT_TOP_UNDERFLOW, false); }},
    {33, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_MULT_BOT_OVERFLOW, false); }},
    {34, [](KE_VIEW const& v) { return flag_of_format(v, DB_OPORT_FP16_MULT_BOT_UNDERFLOW, false); }},
    {35, [](KE_VIEW const& v) { return !v.use_chainin || chain_in_from_previous_block(v); }},
    {36,
     [](KE_VIEW const& v) {
       // The counterpart of rule 35: with use_chainin off, CHAININ may be unconnected or at GND
       // and nothing else.
       if (v.use_chainin || !v.connected(v.chain_in) || v.gnd(v.chain_in)) return true;
       return v.error(MSG_CUT::E::MAC_PORT_CONNECTED_W_PARAM(
           v.name(), v.port_name(DB_IPORT_CHAININ), cga_get_param_name(CGA_KIND_BOOL, CGA_BOOL_USE_CHAININ), "false"));
     }},
    {37,
     [](KE_VIEW const& v) { return !v.connected(v.chain_out) || chain_out_feeds_next_block(v) || chain_out_error(v); }},
    {38,
     [](KE_VIEW const& v) {
       // Wants exactly one fan-out as the utility counts them, so a connected chain-out fails with
       // a count of 0 as well as 2.
       if (!v.connected(v.chain_out) || v.chain_out_fanouts == 1) return true;
       return v.error(MSG_CUT::E::MAC_PORT_FANOUT_EXCEED_ONE(v.name(), v.port_name(DB_OPORT_CHAINOUT)));
     }},
    {39,
     [](KE_VIEW const& v) {
       // A chain-out that does not reach a single block of this type has already been reported by
       // rule 37, so this rule stays silent about it. What is left to test is the index of the
       // connected bits.
       if (!v.connected(v.chain_out) || !v.util.port_terms_connect_single_atom(v.chain_out)) return true;
       if (!v.chain_out_fanout || !v.same_block_type(v.chain_out_fanout->get_atom())) return true;
       return v.util.oterm_connected_to_same_iterm_idx(v.chain_out) || chain_out_error(v);
     }},
    {40,
     [](KE_VIEW const& v) {
       // Rules 37, 39 and 40 post the same message, so one chain can show it more than once: a
       // 16-bit chain-out whose first fan-out is not a CHAININ breaks both 37 and 40.
       return !v.connected(v.chain_out) || v.chain_out_width == FP32_WIDTH || chain_out_error(v);
     }},
    {41,
     [](KE_VIEW const& v) {
       // Outside the accumulating modes GND is the only connection that passes; a tie to VCC is
       // refused like a driven signal.
       if (accumulates(v) || !v.connected(v.accumulate) || v.gnd(v.accumulate)) return true;
       return v.error(MSG_CUT::E::CUT_FP_MAC_INVALID_ACC(v.name()));
     }},
    {42,
     [](KE_VIEW const& v) {
       // The two lists hold 6 and 10 parameters, and a single used register among these 16 is
       // enough to need a clock that is connected and not constant.
       if (all_none(v.input_enables) && all_none(v.pipeline_enables)) return true;
       if (v.connected(v.clk) && !v.constant(v.clk)) return true;
       return v.error(MSG_CUT::E::CUT_FP_MAC_CLK_MUST_BE_CONNECTED_NOT_CONSTANT(v.name(), 0));
     }},
    {43, [](KE_VIEW const& v) { return enable_not_gnd(v, 0); }},
    {44, [](KE_VIEW const& v) { return enable_not_gnd(v, 1); }},
    {45, [](KE_VIEW const& v) { return enable_not_gnd(v, 2); }},
    {46, [](KE_VIEW const& v) { return clear_not_vcc(v, 0); }},
    {47, [](KE_VIEW const& v) { return clear_not_vcc(v, 1); }},
    {48,
     [](KE_VIEW const& v) {
       return clear_serves_a_register(v, 0, all_none(v.input_enables), register_list(l_input_clock_enables));
     }},
    {49,
     [](KE_VIEW const& v) { return clear_serves_a_register(v, 1, all_none(v.pipeline_enables), "pipeline and output"); }},
    {50, [](KE_VIEW const& v) { return clear_has_type(v, 0); }},
    {51, [](KE_VIEW const& v) { return clear_has_type(v, 1); }},
    {52,
     [](KE_VIEW const& v) {
       // Looks the other way from rules 50 and 51: a clear type is set, but the clear port is
       // unconnected or at GND. This is only a warning.
       if (v.clear_type == CDB_MAC_CLEAR_TYPE_NONE || (v.connected(v.clr) && !v.gnd(v.clr))) return true;
       return v.warning(MSG_CUT::W::CUT_FP_MAC_CLEAR_TYPE_SHOULD_BE_NONE(v.instance, v.name()));
     }},
    {53, [](KE_VIEW const& v) { return internal_port_unused(v, v.dfx_lfsr, DB_IPORT_DFXLFSRENA); }},
    {54, [](KE_VIEW const& v) { return internal_port_unused(v, v.dfx_misr, DB_IPORT_DFXMISRENA); }},
};

// The registers of the rule book's data: which each mode admits and which input
// registers each mode needs used alike.
enum class KE_CHAIN { ANY, CHAIN_OFF, CHAIN_ON };

bool chain_matches(KE_CHAIN chain, bool use_chainin) {
  // For a CHAIN_OFF row the left comparison is false, so the row matches when use_chainin is false
  // too.
  return chain == KE_CHAIN::ANY || (chain == KE_CHAIN::CHAIN_ON) == use_chainin;
}

// A row holds for one mode and one chain setting. The admitted registers and the input groups
// share this shape and differ in how their rows are read.
struct KE_MODE_REGISTER {
  CDB_MAC_MODE_ENUM mode;
  CGA_ENUM_DATA_ENUM param;
  KE_CHAIN chain;
};

// The same .def file is read four times, each time with a different macro defined: for the three
// tables here and for the refusal rules inside l_register_rules.
constexpr KE_MODE_REGISTER l_admitted[] = {
#define CUT_FP_MAC_KE_ADMITS(mode, param, chain) {mode, param, KE_CHAIN::chain},
#include "cut_fp_mac_ke_registers.def"
};
constexpr CGA_ENUM_DATA_ENUM l_admitted_otherwise[] = {
#define CUT_FP_MAC_KE_ADMITS_OTHERWISE(param) param,
#include "cut_fp_mac_ke_registers.def"
};
// Row order matters in this table: the first row that matches the mode and the chain setting names
// the register that rule 97 compares with the accumulate register.
constexpr KE_MODE_REGISTER l_input_groups[] = {
#define CUT_FP_MAC_KE_INPUT_GROUP(mode, chain, param) {mode, param, KE_CHAIN::chain},
#include "cut_fp_mac_ke_registers.def"
};

// A mode with even one row is judged by its rows alone, so a parameter without a matching row is
// refused although l_admitted_otherwise may name it. That list serves only modes that have no row.
// A row for the other chain setting still marks the mode as listed.
bool admits(KE_VIEW const& v, CGA_ENUM_DATA_ENUM param) {
  bool mode_listed = false;
  for (KE_MODE_REGISTER const& row : l_admitted) {
    if (row.mode != v.mode) continue;
    mode_listed = true;
    if (row.param == param && chain_matches(row.chain, v.use_chainin)) return true;
  }
  if (mode_listed) return false;
  return std::find(std::begin(l_admitted_otherwise), std::end(l_admitted_otherwise), param) !=
         std::end(l_admitted_otherwise);
}

std::string param_name(CGA_ENUM_DATA_ENUM param) { return cga_get_param_name(CGA_KIND_ENUM, param); }

bool admitted_or_unused(KE_VIEW const& v, CGA_ENUM_DATA_ENUM param) {
  if (!v.used(param) || admits(v, param)) return true;
  return v.error(MSG_CUT::E::CUT_FP_MAC_CLOCK_NOT_NONE(v.name(), param_name(param)));
}

bool same_clock_enable(KE_VIEW const& v, CGA_ENUM_DATA_ENUM first, CGA_ENUM_DATA_ENUM second) {
  // Only two used registers are compared; if either is unused the rule passes, and whether it may
  // be left out is for other rules to say.
  if (!v.used(first) || !v.used(second) || v.clock_enable(first) == v.clock_enable(second)) return true;
  return v.error(MSG_CUT::E::CUT_FP_MAC_CLOCK_MUST_SAME(v.name(), param_name(first), param_name(second)));
}

bool accumulating_same_clock_enable(KE_VIEW const& v, CGA_ENUM_DATA_ENUM first, CGA_ENUM_DATA_ENUM second) {
  return !accumulates(v) || same_clock_enable(v, first, second);
}

// Fails on each call, so a caller must first decide that the value is not allowed. bool_refused
// and format_refused return true before they get here if nothing is wrong.
bool parameter_refused(KE_VIEW const& v, std::string const& param, std::string const& value) {
  return v.error(MSG_CUT::E::CUT_FP_MAC_PARAMETER_MUST_NOT_BE(v.name(), param, value, v.mode_name()));
}

bool bool_refused(KE_VIEW const& v, bool on, CGA_BOOL_DATA_ENUM param) {
  return !on || parameter_refused(v, cga_get_param_name(CGA_KIND_BOOL, param), "true");
}

bool format_refused(KE_VIEW const& v, CDB_MAC_FP_MODE_ENUM format) {
  // The FP16 multiplying modes accept either format here. The width rules 80 and 81 make no such
  // exception and test fp16_input_width in each mode.
  if (fp16_multiplies(v) || v.fp16_mode != format) return true;
  char const* text = ktl_get_translator<CDB_MAC_FP_MODE_ENUM>().get_user_string(format);
  return parameter_refused(v, cga_get_param_name(CGA_KIND_ENUM, CGA_ENUM_FP16_MODE), text ? text : "");
}

bool input_width_of_format(KE_VIEW const& v, bool width_ok, char const* widths, char const* condition) {
  if (width_ok) return true;
  return v.error(MSG_CUT::E::MAC_BAD_PARAM_W_COND(v.name(), cga_get_param_name(CGA_KIND_UINT, CGA_UINT_FP16_INPUT_WIDTH),
                                                  widths, condition));
}

// `requiring` is used, so `required` must be: `missing` says it is not.
bool required_register(KE_VIEW const& v, CGA_ENUM_DATA_ENUM requiring, bool missing, std::string const& required) {
  // An unused requiring register passes whatever else is missing, so a rule states its dependency
  // in one direction. The opposite direction takes a rule of its own, as rules 86 and 87 show.
  if (!v.used(requiring) || !missing) return true;
  return v.error(MSG_CUT::E::MAC_ENABLE_REG_BEFORE_REG(v.name(), required, param_name(requiring)));
}

bool requires_register(KE_VIEW const& v, CGA_ENUM_DATA_ENUM requiring, CGA_ENUM_DATA_ENUM required) {
  return required_register(v, requiring, !v.used(required), param_name(required));
}

// Rules 90, 91 and 94 test two registers in one condition, so they name the pair by this text and
// not by one parameter.
char const* const INPUT_AND_OUTPUT = "input and output";

// Whether the mode's first input register is missing for a register that needs the
// input and output registers.
bool input_register_missing(KE_VIEW const& v) {
  // Each group of modes is represented by one input register, because rule 97 already wants the
  // registers of a group used alike. In the remaining modes, FP32_MULT among them, the answer is
  // false, and rule 90 then asks for the output register alone.
  if (v.mode_in({CDB_MAC_MODE_FP32_ADD, CDB_MAC_MODE_FP32_VECTOR1, CDB_MAC_MODE_FP32_VECTOR2}))
    return !v.used(CGA_ENUM_FP32_ADDER_A_CLKEN);
  if (v.mode_in({CDB_MAC_MODE_FP32_MULT_ADD, CDB_MAC_MODE_FP32_MULT_ACC})) return !v.used(CGA_ENUM_FP32_MULT_A_CLKEN);
  return fp16_multiplies(v) && !v.used(CGA_ENUM_FP16_MULT_INPUT_CLKEN);
}

bool accumulator_input_missing(KE_VIEW const& v) {
  // Outside the three accumulating modes the answer is false, and rule 91 then asks for the output
  // register alone.
  if (v.mode == CDB_MAC_MODE_FP32_MULT_ACC) return !v.used(CGA_ENUM_FP32_MULT_A_CLKEN);
  return v.mode_in({CDB_MAC_MODE_FP16_SUMOF2_ACC, CDB_MAC_MODE_FP16_VECTOR3}) &&
         !v.used(CGA_ENUM_FP16_MULT_INPUT_CLKEN);
}

// The input registers of the mode's group are used alike, and in the accumulating modes
// the accumulate input register follows the group's first member.
bool input_registers_alike(KE_VIEW const& v) {
  // One pass counts the registers in the group and those in use. With three members, 0 or 3 used
  // pass and 1 or 2 fail.
  int members = 0;
  int used = 0;
  CGA_ENUM_DATA_ENUM first = CUT_FP_MAC_UTIL::NO_CLOCK_PARAM;
  for (KE_MODE_REGISTER const& row : l_input_groups) {
    if (row.mode != v.mode || !chain_matches(row.chain, v.use_chainin)) continue;
    if (members++ == 0) first = row.param;
    if (v.used(row.param)) ++used;
  }
  // With no matching row there is nothing to compare. Returning here also means that `first` is
  // used only after a row has set it.
  if (members == 0) return true;
  bool alike = used == 0 || used == members;
  if (accumulates(v)) {
    bool const accumulate_used = v.used(CGA_ENUM_ACCUMULATE_CLKEN);
    bool const first_used = v.used(first);
    // If ACCUMULATE is constant its register may stay unused, but a used one needs the first
    // member used as well. If it is driven, the two must be both used or both unused. With the
    // first member used and the accumulate register unused, a constant passes and a driven signal
    // fails.
    alike = alike && (v.constant(v.accumulate) ? !accumulate_used || first_used : accumulate_used == first_used);
  }
  return alike || v.error(MSG_CUT::E::MAC_INPUT_REG_TIMING_LEVEL(v.name()));
}

bool accumulator_level3(KE_VIEW const& v) {
  if (v.mode != CDB_MAC_MODE_FP16_SUMOF2_ACC) return true;
  // Refuses one exact combination: these five registers all used, and none of the three in the
  // next loop. Leaving out one of the five, or using one of the three, is enough to pass.
  for (CGA_ENUM_DATA_ENUM param : {CGA_ENUM_ACCUM_ADDER_CLKEN, CGA_ENUM_FP16_MULT_INPUT_CLKEN, CGA_ENUM_ADDER_INPUT_CLKEN,
                                   CGA_ENUM_ACCUMULATE_CLKEN, CGA_ENUM_OUTPUT_CLKEN})
    if (!v.used(param)) return true;
  for (CGA_ENUM_DATA_ENUM param :
       {CGA_ENUM_MULT_PIPELINE_CLKEN, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN, CGA_ENUM_ADDER_PL_CLKEN})
    if (v.used(param)) return true;
  return v.error(MSG_CUT::E::MAC_DISABLE_REG_BEFORE_REG(
      v.name(), param_name(CGA_ENUM_ACCUMULATE_CLKEN), param_name(CGA_ENUM_FP16_MULT_INPUT_CLKEN),
      param_name(CGA_ENUM_ADDER_INPUT_CLKEN), param_name(CGA_ENUM_OUTPUT_CLKEN), param_name(CGA_ENUM_ACCUM_ADDER_CLKEN)));
}

// FP16_SUMOF2_ADD counts only with chain-in off, because with it on rule 2 wants FP32_ADDER_A
// unconnected and its register has no input to match.
bool fp32_adder_a_is_input(KE_VIEW const& v) {
  return v.mode_in({CDB_MAC_MODE_FP16_VECTOR1, CDB_MAC_MODE_FP16_VECTOR2, CDB_MAC_MODE_FP16_VECTOR3}) ||
         (v.mode == CDB_MAC_MODE_FP16_SUMOF2_ADD && !v.use_chainin);
}

// No accumulating mode is in this list, so rule 74 refuses use_chainin in FP32_MULT_ACC,
// FP16_SUMOF2_ACC and FP16_VECTOR3.
bool chain_in_allowed(KE_VIEW const& v) {
  return v.mode_in({CDB_MAC_MODE_FP32_MULT_ADD, CDB_MAC_MODE_FP32_VECTOR1, CDB_MAC_MODE_FP32_VECTOR2,
                    CDB_MAC_MODE_FP16_SUMOF2_ADD, CDB_MAC_MODE_FP16_VECTOR1, CDB_MAC_MODE_FP16_VECTOR2});
}

// The .def supplies rules 55 to 69 at the head of this table: the numbering must go on from 54,
// and the first rule written out here is 70.
constexpr KE_RULE l_register_rules[] = {
#define CUT_FP_MAC_KE_REFUSED_REGISTER(rule, param) {rule, [](KE_VIEW const& v) { return admitted_or_unused(v, param); }},
#include "cut_fp_mac_ke_registers.def"
    {70,
     [](KE_VIEW const& v) {
       return accumulating_same_clock_enable(v, CGA_ENUM_FP32_ADDER_A_CHAININ_PL_CLKEN, CGA_ENUM_ACCUM_PIPELINE_CLKEN);
     }},
    {71,
     [](KE_VIEW const& v) {
       return accumulating_same_clock_enable(v, CGA_ENUM_FP32_ADDER_A_CHAININ_2ND_PL_CLKEN,
                                             CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN);
     }},
    {72,
     [](KE_VIEW const& v) {
       return accumulating_same_clock_enable(v, CGA_ENUM_ADDER_INPUT_CLKEN, CGA_ENUM_ACCUM_ADDER_CLKEN);
     }},
    {73,
     [](KE_VIEW const& v) {
       if (!fp32_adder_a_is_input(v)) return true;
       // Compares the selections without asking whether the registers are used, unlike
       // same_clock_enable. One used register beside an unused one therefore fails, while two
       // unused ones pass.
       if (v.clock_enable(CGA_ENUM_FP32_ADDER_A_CLKEN) == v.clock_enable(CGA_ENUM_FP16_MULT_INPUT_CLKEN)) return true;
       return v.error(MSG_CUT::E::CUT_FP_MAC_CLOCK_MUST_SAME(v.name(), param_name(CGA_ENUM_FP32_ADDER_A_CLKEN),
                                                             param_name(CGA_ENUM_FP16_MULT_INPUT_CLKEN)));
     }},
    {74, [](KE_VIEW const& v) { return chain_in_allowed(v) || bool_refused(v, v.use_chainin, CGA_BOOL_USE_CHAININ); }},
    {75,
     [](KE_VIEW const& v) {
       return !v.mode_in({CDB_MAC_MODE_FP32_MULT, CDB_MAC_MODE_FP16_SUMOF2}) ||
              bool_refused(v, v.fp32_adder_subtract, CGA_BOOL_FP32_ADDER_SUBTRACT);
     }},
    {76,
     [](KE_VIEW const& v) {
       return fp16_multiplies(v) || bool_refused(v, v.fp16_adder_subtract, CGA_BOOL_FP16_ADDER_SUBTRACT);
     }},
    {77,
     [](KE_VIEW const& v) {
       if (!accumulates(v) || v.used(CGA_ENUM_OUTPUT_CLKEN)) return true;
       return v.error(MSG_CUT::E::CUT_FP_MAC_ACC_OUTPUT_CLOCK(v.name()));
     }},
    {78, [](KE_VIEW const& v) { return format_refused(v, CDB_MAC_FP_MODE_EXTENDED); }},
    {79, [](KE_VIEW const& v) { return format_refused(v, CDB_MAC_FP_MODE_BFLOAT16); }},
    {80,
     [](KE_VIEW const& v) {
       // Rules 80 and 81 split the formats between them: BFLOAT16 takes 16 or 19 bits, any other
       // format 16 alone. A width of 19 passes with BFLOAT16 and fails with EXTENDED.
       return v.fp16_mode != CDB_MAC_FP_MODE_BFLOAT16 ||
              input_width_of_format(v, v.fp16_input_width == 16 || v.fp16_input_width == 19, "set to 16 or 19",
                                    "parameter fp16_mode is set to \"bfloat16\"");
     }},
    {81,
     [](KE_VIEW const& v) {
       return v.fp16_mode == CDB_MAC_FP_MODE_BFLOAT16 ||
              input_width_of_format(v, v.fp16_input_width == 16, "set to 16",
                                    "parameter fp16_mode is not set to \"bfloat16\"");
     }},
    {82,
     [](KE_VIEW const& v) {
       // Rules 82 to 86 tie five registers to the adder input register, and rule 90 ties that one
       // to the input and output registers. A used ADDER_PL register thus needs the output
       // register too, though by way of two rules with separate messages.
       return requires_register(v, CGA_ENUM_FP32_ADDER_A_CHAININ_PL_CLKEN, CGA_ENUM_ADDER_INPUT_CLKEN);
     }},
    {83, [](KE_VIEW const& v) { return requires_register(v, CGA_ENUM_ACCUM_PIPELINE_CLKEN, CGA_ENUM_ADDER_INPUT_CLKEN); }},
    {84,
     [](KE_VIEW const& v) {
       return requires_register(v, CGA_ENUM_FP32_ADDER_A_CHAININ_2ND_PL_CLKEN, CGA_ENUM_ADDER_INPUT_CLKEN);
     }},
    {85,
     [](KE_VIEW const& v) { return requires_register(v, CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN, CGA_ENUM_ADDER_INPUT_CLKEN); }},
    {86, [](KE_VIEW const& v) { return requires_register(v, CGA_ENUM_ADDER_PL_CLKEN, CGA_ENUM_ADDER_INPUT_CLKEN); }},
    {87,
     [](KE_VIEW const& v) {
       // Adds the opposite direction of rule 86, so in these two modes the ADDER_INPUT and
       // ADDER_PL registers are used together or not at all.
       return !v.mode_in({CDB_MAC_MODE_FP16_VECTOR2, CDB_MAC_MODE_FP16_VECTOR3}) ||
              requires_register(v, CGA_ENUM_ADDER_INPUT_CLKEN, CGA_ENUM_ADDER_PL_CLKEN);
     }},
    {88,
     [](KE_VIEW const& v) {
       return v.mode != CDB_MAC_MODE_FP16_VECTOR3 ||
              requires_register(v, CGA_ENUM_ADDER_INPUT_CLKEN, CGA_ENUM_ACCUM_ADDER_CLKEN);
     }},
    {89,
     [](KE_VIEW const& v) { return requires_register(v, CGA_ENUM_MULT_PIPELINE_CLKEN, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN); }},
    {90,
     [](KE_VIEW const& v) {
       // Either missing register sets this, and the message names both, so it does not tell which
       // of the two is absent.
       bool const missing = !v.used(CGA_ENUM_OUTPUT_CLKEN) || input_register_missing(v);
       return required_register(v, CGA_ENUM_ADDER_INPUT_CLKEN, missing, INPUT_AND_OUTPUT);
     }},
    {91,
     [](KE_VIEW const& v) {
       bool const missing = !v.used(CGA_ENUM_OUTPUT_CLKEN) || accumulator_input_missing(v);
       return required_register(v, CGA_ENUM_ACCUM_ADDER_CLKEN, missing, INPUT_AND_OUTPUT);
     }},
    {92,
     [](KE_VIEW const& v) {
       // With rules 89 and 86 this forms a chain in the FP16 modes: MULT_PIPELINE needs
       // MULT_2ND_PIPELINE, which needs ADDER_PL, which needs ADDER_INPUT. In the FP32 modes rule
       // 93 goes straight to ADDER_INPUT.
       return !fp16_multiplies(v) || requires_register(v, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN, CGA_ENUM_ADDER_PL_CLKEN);
     }},
    {93,
     [](KE_VIEW const& v) {
       // Like fp16_multiplies, this range test rests on the order of the mode enumerators; both
       // ends are included.
       return v.mode < CDB_MAC_MODE_FP32_ADD || v.mode > CDB_MAC_MODE_FP32_VECTOR2 ||
              requires_register(v, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN, CGA_ENUM_ADDER_INPUT_CLKEN);
     }},
    {94,
     [](KE_VIEW const& v) {
       bool const missing = !v.used(CGA_ENUM_FP32_MULT_A_CLKEN) || !v.used(CGA_ENUM_OUTPUT_CLKEN);
       return v.mode != CDB_MAC_MODE_FP32_MULT ||
              required_register(v, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN, missing, INPUT_AND_OUTPUT);
     }},
    {95,
     [](KE_VIEW const& v) {
       // Rule 93 covers the opposite direction, so in FP32_VECTOR2 the ADDER_INPUT and
       // MULT_2ND_PIPELINE registers are used together or not at all.
       return v.mode != CDB_MAC_MODE_FP32_VECTOR2 ||
              requires_register(v, CGA_ENUM_ADDER_INPUT_CLKEN, CGA_ENUM_MULT_2ND_PIPELINE_CLKEN);
     }},
    {96,
     [](KE_VIEW const& v) {
       return v.mode != CDB_MAC_MODE_FP32_MULT_ACC ||
              requires_register(v, CGA_ENUM_ADDER_INPUT_CLKEN, CGA_ENUM_ACCUM_ADDER_CLKEN);
     }},
    {97, input_registers_alike},
    {98, accumulator_level3},
};

// Entry i must carry the number first + i: with first at 55, the entry at index 15 must be rule
// 70. A gap, a repeat or a swap gives false and stops the build at the asserts below.
constexpr bool numbered_in_order(KE_RULE const* rules, std::size_t count, unsigned first) {
  for (std::size_t i = 0; i < count; ++i)
    if (rules[i].number != first + i) return false;
  return true;
}
static_assert(numbered_in_order(l_port_rules, std::size(l_port_rules), 1), "rules run in the order of their numbers");
// The first number comes from the size of the port table, 54 + 1 = 55. Adding a port rule
// therefore means renumbering the register rules, those in the .def file included.
static_assert(numbered_in_order(l_register_rules, std::size(l_register_rules), std::size(l_port_rules) + 1),
              "the register rules follow the port rules in the order of their numbers");

}  // namespace

bool CUT_FP_MAC_KE_UTIL::is_legal(CDB_ATOM_NODE const* atom) const {
  // The view is a snapshot for this one call, and the rules change nothing in it but the cached
  // name. Warnings return true, so `legal` turns false through errors alone.
  KE_VIEW const view(*this, atom);
  bool legal = true;
  for (KE_RULE const& rule : l_port_rules)
    if (!rule.passes(view)) legal = false;
  for (KE_RULE const& rule : l_register_rules)
    if (!rule.passes(view)) legal = false;
  return legal;
}
