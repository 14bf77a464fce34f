#pragma once
// What the tensor DSP rule books share: a rule as a table row, the run of a whole book
// (every rule, each failure posted at once unless its INI key skips it), and the port
// and cascade facts that the rules test.
#include <array>
#include <cstddef>
#include <string>

#include "cfg/cfg.h"
#include "cut_dsp_prime_util_sys.h"
#include "cut_msgs.h"

namespace cut_dsp_prime_rules {

// One rule: the suffix of its skip key, whether the atom's facts break it, its message.
template <class FACTS>
struct RULE {
  char const* key_suffix;
  bool (*fails)(FACTS const&);
  MSG_E* (*message)(FACTS const&);
};

// Locates the error at the atom, posts it and deletes it.
void post_error(CDB_ATOM_NODE const* atom, MSG_E* error);

// Runs every rule in order; a broken rule whose key (prefix and suffix) is off posts
// its message and makes the answer false.
template <class FACTS, std::size_t N>
bool run(std::array<RULE<FACTS>, N> const& rules, FACTS const& facts, std::string const& key_prefix) {
  bool legal = true;
  for (RULE<FACTS> const& rule : rules) {
    if (!rule.fails(facts) || cfg_is_on(key_prefix + rule.key_suffix, false)) continue;
    post_error(facts.atom, rule.message(facts));
    legal = false;
  }
  return legal;
}

// An input port as the rules see it: any bit connected, and every connected bit GND.
struct PORT_STATE {
  bool connected = false;
  bool gnd = false;
  // Connected to something other than GND.
  bool driven() const { return connected && !gnd; }
};
PORT_STATE read_port(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);

// A cascade output: whether it has fan-out, whether its first fan-out is the matching
// cascade input of a block of the same type that receives every bit, its most fan-outs
// of one bit, and the atom of its first fan-out.
struct CASCADE_OUT {
  bool connected = false;
  bool chained = false;
  int fanouts = 0;
  CDB_ATOM_NODE const* target = nullptr;
};
CASCADE_OUT read_cascade_out(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE out,
                             DB_INPUT_PORT_TYPE matching_in);

// A cascade input: its port state, whether its source is the matching cascade output
// of a block of the same type, and the atom of that source.
struct CASCADE_IN {
  PORT_STATE port;
  bool chained = false;
  CDB_ATOM_NODE const* driver = nullptr;
};
CASCADE_IN read_cascade_in(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE in,
                           DB_OUTPUT_PORT_TYPE matching_out);

// The facts both books read once before their first rule: the atom, its instance name,
// its mode, the data cascade, the ports they test alike and the widths they check.
template <class MODE>
struct COMMON_FACTS {
  CDB_ATOM_NODE const* atom = nullptr;
  std::string name;
  MODE mode{};
  CASCADE_IN data_in;
  CASCADE_OUT data_out;
  PORT_STATE clk, load_bb_one, load_bb_two, load_buf_sel, shared_exponent;
  unsigned data_in_width = 0;
  unsigned shared_exponent_width = 0;

  MODE mode_value() const { return mode; }
  bool mode_in(MODE first, MODE last) const { return mode >= first && mode <= last; }
  unsigned width(DB_INPUT_PORT_TYPE port) const {
    return port == DB_IPORT_SHARED_EXPONENT ? shared_exponent_width : data_in_width;
  }
};
// Fills the common facts; the clock port is the family's.
void read_common_facts(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clk_port,
                       COMMON_FACTS<CDB_DSP_PRIME_DSP_MODE_ENUM>& facts);
void read_common_facts(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE clk_port,
                       COMMON_FACTS<CDB_RK_DSP_PRIME_DSP_MODE_ENUM>& facts);

// The arguments of a port-width message: the port's name on the atom and the width.
std::string message_port_name(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
// The name a mode has in messages.
template <class MODE>
std::string mode_name(MODE mode) {
  char const* name = ktl_get_translator<MODE>().get_debug_string(mode);
  return name ? name : "";
}

}  // namespace cut_dsp_prime_rules

// A table row of a rule book over FACTS (facts `f`): the key suffix, the message of
// MSG_CUT::E and the condition; the message's arguments from the second on follow,
// the first is always the instance name.
#define CUT_DSP_PRIME_RULE_ROW(FACTS, key, message, condition, ...)                       \
  cut_dsp_prime_rules::RULE<FACTS>{#key, [](FACTS const& f) -> bool { return condition; }, \
                                   [](FACTS const& f) -> MSG_E* {                          \
                                     return MSG_CUT::E::message(f.name __VA_OPT__(, ) __VA_ARGS__);   \
                                   }},
// A width row: in the mode (and, where given, the extra condition), the input port
// must have `bits` bits.
#define CUT_DSP_PRIME_WIDTH_ROW(FACTS, key, mode, extra, port, bits)                                   \
  CUT_DSP_PRIME_RULE_ROW(FACTS, key, MAC_BAD_PORT_WIDTH_W_PARAM,                                        \
                         f.mode_value() == (mode) && (extra) && f.width(port) != (bits),                \
                         cut_dsp_prime_rules::message_port_name(f.atom, port), std::to_string(bits), "DSP_MODE", \
                         cut_dsp_prime_rules::mode_name(mode))
