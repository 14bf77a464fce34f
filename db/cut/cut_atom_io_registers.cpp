// The registers and DDIO atoms of a pin: backward walks from an output buffer's
// inputs, the forward search from an input buffer, the register counts, and the
// searches from a register or DDIO atom back to its pad.
#include <initializer_list>
#include <unordered_set>
#include <vector>

#include "cdb_atom_oterm_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_cga_util_sys.h"
#include "cut_lcell_util_sys.h"

namespace {

using namespace cut_atom_io_terms;

// Further ports of the atoms between a pin's buffers and the core.
constexpr DB_INPUT_PORT_TYPE REG_CLOCK_IN = DB_CLOCK;
constexpr DB_INPUT_PORT_TYPE OBUF_TERM_CONTROL_IN = DB_DYNAMIC_TERMINATION_CONTROL_IN;
constexpr DB_INPUT_PORT_TYPE PSEUDO_DIFF_OE_IN = DB_IPORT_PSEUDO_DIFF_OE;
constexpr DB_OUTPUT_PORT_TYPE LUT_OUT = DB_COMB_OUT;
constexpr DB_OUTPUT_PORT_TYPE REG_OUT = DB_REG_OUT;

// Delay chains a walk passes at most.
constexpr int MAX_DELAY_CHAINS = 2;

bool is_ff_of_kind(CDB_ATOM_NODE const* atom, CDB_REGISTER_KIND kind) {
  return atom->is_ff() && atom->get_register_kind() == kind;
}

bool has_bit(CDB_ATOM_NODE const* atom, CDB_ATOM_BITS_ENUM bit) {
  return atom->bit_is_legal(bit) && atom->test_bit(bit);
}

// How a backward walk passes the atoms between an output buffer and what it looks for.
struct BACKWARD_RULES {
  int max_delay_chains = MAX_DELAY_CHAINS;
  bool through_pseudo_diff = false;
  DB_INPUT_PORT_TYPE pseudo_diff_in = PSEUDO_DIFF_DATA_IN;
};

// From a driven input back to the first atom the test accepts, passing delay chains
// at their data input and, when the rules allow, pseudo-differential atoms.
template <class ACCEPT>
CDB_ATOM_NODE* walk_back_to(CDB_ATOM_ITERM const* iterm, BACKWARD_RULES const& rules, ACCEPT accept) {
  int delay_chains = 0;
  while (is_driven(iterm)) {
    CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
    if (!source || !cdb_is_connected(source, CDB_TRAVERSE::FLATTEN)) return nullptr;
    CDB_ATOM_NODE* atom = source->get_atom();
    if (accept(atom)) return atom;
    if (atom->is_delay_chain()) {
      if (++delay_chains > rules.max_delay_chains) return nullptr;
      iterm = atom->get_input_term_by_type(DATA_IN);
    } else if (rules.through_pseudo_diff && atom->is_pseudo_diff_out()) {
      iterm = atom->get_input_term_by_type(rules.pseudo_diff_in);
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

// How many links of a fan-out list ahead of the walk the record of an input term is
// asked of memory: a clock buffer's list runs over half the design's registers, and the
// walk would otherwise wait for each record in turn.
constexpr int k_fanout_lookahead = 8;

// The atoms at the data inputs fed by an input buffer's data output, then by the
// first delay chain met among them, in iterator order, until the visit returns true.
template <class VISIT>
void search_forward_from(CDB_ATOM_OTERM const* data_out, VISIT visit) {
  std::vector<CDB_ATOM_OTERM const*> pending{data_out};
  bool followed_delay_chain = false;
  while (!pending.empty()) {
    CDB_ATOM_OTERM const* oterm = pending.back();
    pending.pop_back();
    CDB_ATOM_FANOUT_ITERATOR<true> it(oterm, CDB_TRAVERSE::FLATTEN);
    // The hint follows the raw list; past a hierarchy boundary it only misses.
    std::uint32_t ahead = it.current().number;
    for (int i = 0; i < k_fanout_lookahead && ahead; ++i) ahead = CDB_ATOM_TERMS::link(ahead).next;
    for (; *it; it.incr()) {
      if (ahead) {
        __builtin_prefetch(CDB_ATOM_TERMS::iterm(ahead));
        ahead = CDB_ATOM_TERMS::link(ahead).next;
      }
      CDB_ATOM_ITERM const* fanout = *it;
      if (!fanout->is_used_as(DATA_IN)) continue;
      CDB_ATOM_NODE* atom = fanout->get_atom();
      if (visit(atom)) return;
      if (!atom->is_delay_chain() || followed_delay_chain) continue;
      followed_delay_chain = true;
      if (CDB_ATOM_OTERM const* chain_out = atom->get_output_term_by_type(DATA_OUT)) pending.push_back(chain_out);
    }
  }
}

template <class ACCEPT>
CDB_ATOM_NODE* find_forward_from(CDB_ATOM_NODE const* ibuf, ACCEPT accept) {
  CDB_ATOM_OTERM const* data_out = ibuf->get_output_term_by_type(POS_OUT);
  if (!data_out) return nullptr;
  CDB_ATOM_NODE* found = nullptr;
  search_forward_from(data_out, [&](CDB_ATOM_NODE* atom) {
    if (!accept(atom)) return false;
    found = atom;
    return true;
  });
  return found;
}

using BUFFER_LOOKUP = CDB_ATOM_NODE* (*)(CDB_ATOM_NODE const*, bool*);

// The buffer of a pad on whose positive side the pad is, or null; neg as the look-up
// reports it, false without a buffer.
CDB_ATOM_NODE* positive_buffer(CDB_ATOM_NODE const* pad, bool* neg, BUFFER_LOOKUP lookup) {
  bool negative = false;
  CDB_ATOM_NODE* buffer = lookup(pad, &negative);
  set_flag(neg, buffer && negative);
  return buffer && !negative ? buffer : nullptr;
}

CDB_ATOM_NODE* positive_output_buffer(CDB_ATOM_NODE const* pad, bool* neg) {
  return positive_buffer(pad, neg, &CUT_ATOM_IO::get_output_buffer);
}

CDB_ATOM_NODE* positive_input_buffer(CDB_ATOM_NODE const* pad, bool* neg) {
  return positive_buffer(pad, neg, &CUT_ATOM_IO::get_input_buffer);
}

void check_pad(CDB_ATOM_NODE const* pad, char const* text) {
  if (!pad || !pad->is_io_pad()) KINTERNAL_ERROR(text);
}

CDB_ATOM_NODE* ff_only(CDB_ATOM_NODE* atom) { return atom && atom->is_ff() ? atom : nullptr; }

// The input register of one side among several: one whose clock inversion differs
// from its clock port's default level serves the positive side.
struct INPUT_REGISTER_CHOICE {
  bool positive;
  unsigned count = 0;
  CDB_ATOM_NODE* last = nullptr;
  CDB_ATOM_NODE* candidate = nullptr;

  void consider(CDB_ATOM_NODE* ff) {
    ++count;
    last = ff;
    CDB_ATOM_ITERM const* clock = ff->get_input_term_by_type(REG_CLOCK_IN);
    bool const inverted = clock && clock->is_connected(false) && clock->is_inverted();
    bool const high = ff->port_defaults_to_vcc(REG_CLOCK_IN);
    if ((inverted != high) == positive) candidate = ff;
  }
  CDB_ATOM_NODE* answer() const {
    if (count == 1) return positive ? last : nullptr;
    return candidate;
  }
};

// A search from a register or DDIO atom to its pad over the input terms it feeds,
// last in first out; every output term joins the pending terms at most once, so rings
// end.
class PAD_SEARCH {
 public:
  explicit PAD_SEARCH(bool positive) : m_positive(positive) {}

  void add(CDB_ATOM_ITERM const* iterm) {
    if (iterm) m_pending.push_back(iterm);
  }
  void add_fanouts(CDB_ATOM_OTERM const* oterm) {
    if (!oterm || !m_expanded.insert(oterm).second) return;
    for (CDB_ATOM_ITERM const* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) m_pending.push_back(fanout);
  }
  void add_fanouts(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
    add_fanouts(atom->get_output_term_by_type(port));
  }
  void add_side_fanouts(CDB_ATOM_NODE const* pseudo_diff) {
    add_fanouts(pseudo_diff, m_positive ? POS_OUT : NEG_OUT);
  }
  // The pad of an output buffer that takes the term as one of the ports.
  CDB_ATOM_NODE* pad_at(CDB_ATOM_ITERM const* iterm, std::initializer_list<DB_INPUT_PORT_TYPE> ports) const {
    CDB_ATOM_NODE const* atom = iterm->get_atom();
    if (!atom->is_io_obuf()) return nullptr;
    for (DB_INPUT_PORT_TYPE port : ports) {
      if (iterm->is_used_as(port)) return CUT_ATOM_IO::get_pad_from_buffer(atom, m_positive);
    }
    return nullptr;
  }
  // Takes pending terms until the step finds a pad.
  template <class STEP>
  CDB_ATOM_NODE* run(STEP step) {
    while (!m_pending.empty()) {
      CDB_ATOM_ITERM const* iterm = m_pending.back();
      m_pending.pop_back();
      if (CDB_ATOM_NODE* pad = step(iterm)) return pad;
    }
    return nullptr;
  }

 private:
  bool m_positive;
  std::vector<CDB_ATOM_ITERM const*> m_pending;
  std::unordered_set<CDB_ATOM_OTERM const*> m_expanded;
};

// Passes at most two delay chains at their data input.
struct DELAY_CHAIN_LIMIT {
  int seen = 0;
  bool follow(CDB_ATOM_ITERM const* iterm) {
    return iterm->is_used_as(DATA_IN) && iterm->get_atom()->is_delay_chain() && ++seen <= MAX_DELAY_CHAINS;
  }
};

// From the output of an output, output-enable or termination-control register (or a
// DDIO atom searched alike) to the output buffer taking it at the target port.
CDB_ATOM_NODE* search_to_obuf(PAD_SEARCH& search, DB_INPUT_PORT_TYPE target, bool through_pseudo_diff) {
  DELAY_CHAIN_LIMIT chains;
  return search.run([&](CDB_ATOM_ITERM const* iterm) -> CDB_ATOM_NODE* {
    if (CDB_ATOM_NODE* pad = search.pad_at(iterm, {target})) return pad;
    CDB_ATOM_NODE const* atom = iterm->get_atom();
    if (chains.follow(iterm)) {
      search.add_fanouts(atom, DATA_OUT);
    } else if (through_pseudo_diff && iterm->is_used_as(PSEUDO_DIFF_DATA_IN) && atom->is_pseudo_diff_out()) {
      search.add_side_fanouts(atom);
    }
    return nullptr;
  });
}

// The outputs a half-rate DDIO output reaches its buffer through: delay chains,
// pseudo-differential atoms, registers, further DDIO atoms and wire or inverter LUTs.
CDB_ATOM_OTERM const* half_rate_next(PAD_SEARCH& search, CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  if (iterm->is_used_as(DATA_IN) && atom->is_delay_chain()) return atom->get_output_term_by_type(DATA_OUT);
  if (iterm->is_used_as(PSEUDO_DIFF_DATA_IN) && atom->is_pseudo_diff_out()) {
    search.add_side_fanouts(atom);
    return nullptr;
  }
  if (iterm->is_used_as(DATA_IN) && atom->is_ff()) return atom->get_output_term_by_type(REG_OUT);
  bool const ddio_input = (atom->is_ddio_out() && (iterm->is_used_as(DB_IPORT_HALF_RATE_DATAIN0) ||
                                                   iterm->is_used_as(DB_IPORT_HALF_RATE_DATAIN1))) ||
                          (atom->is_ddio_oe() && iterm->is_used_as(OBUF_OE_IN));
  if (ddio_input) return atom->get_output_term_by_type(DATA_OUT);
  if (CUT_LCELL_UTIL::atom_is_wire_lut(atom) || CUT_LCELL_UTIL::atom_is_inverter_lut(atom)) {
    return atom->get_output_term_by_type(LUT_OUT);
  }
  return nullptr;
}

CDB_ATOM_NODE* search_half_rate(PAD_SEARCH& search) {
  return search.run([&](CDB_ATOM_ITERM const* iterm) -> CDB_ATOM_NODE* {
    if (CDB_ATOM_NODE* pad = search.pad_at(iterm, {OBUF_DATA_IN, OBUF_OE_IN, OBUF_TERM_CONTROL_IN})) return pad;
    search.add_fanouts(half_rate_next(search, iterm));
    return nullptr;
  });
}

CDB_ATOM_NODE* search_from_ddio_oe(PAD_SEARCH& search) {
  DELAY_CHAIN_LIMIT chains;
  return search.run([&](CDB_ATOM_ITERM const* iterm) -> CDB_ATOM_NODE* {
    if (CDB_ATOM_NODE* pad = search.pad_at(iterm, {OBUF_OE_IN, OBUF_TERM_CONTROL_IN})) return pad;
    if (chains.follow(iterm)) search.add_fanouts(iterm->get_atom(), DATA_OUT);
    return nullptr;
  });
}

// The pad behind the input buffer that drives the data input, across at most the
// given number of delay chains.
CDB_ATOM_NODE* pad_behind_input(CDB_ATOM_NODE const* atom, int max_delay_chains, bool positive) {
  CDB_ATOM_NODE const* ibuf = walk_back_to(atom->get_input_term_by_type(DATA_IN), {max_delay_chains},
                                           [](CDB_ATOM_NODE const* a) { return a->is_io_ibuf(); });
  return ibuf ? CUT_ATOM_IO::get_pad_from_buffer(ibuf, positive) : nullptr;
}

// A pin of the older layout keeps its registers in atom bits 24 to 26, bool 36 and
// the register modes of enums 4 to 6.
unsigned old_layout_register_count(CDB_ATOM_NODE const* pin) {
  auto mode = [pin](CGA_ENUM_DATA_ENUM id) -> unsigned {
    return cut_cga_enum_data_is(pin, id, CDB_IO_REGISTER_MODE_REGISTER, true);
  };
  unsigned const bit_24_or_26 = has_bit(pin, CDB_ATOM_BITS_24) || has_bit(pin, CDB_ATOM_BITS_26);
  unsigned const flag = cut_cga_get_bool_data(pin, CGA_BOOL_IO_REGISTER_36, true);
  unsigned const common = bit_24_or_26 + mode(CGA_ENUM_IO_REGISTER_MODE_6) + mode(CGA_ENUM_IO_REGISTER_MODE_4);
  if (!has_bit(pin, CDB_ATOM_BITS_25) && !has_bit(pin, CDB_ATOM_BITS_26)) {
    return common + flag + mode(CGA_ENUM_IO_REGISTER_MODE_5);
  }
  return common + (mode(CGA_ENUM_IO_REGISTER_MODE_5) ? 4 : 2 + flag);
}

// The input side of a pad's registers: 2 with a DDIO input (get_ddio_in_from_pad),
// else 1 with an input register (get_in_ff_from_pad), else 0. The two searches go
// forward over the same fan-outs in the same order, so one walk answers both: it
// stops at a DDIO input, which only a buffer on the pad's positive side is searched
// for, and otherwise visits every register as the register search does.
unsigned input_register_count(CDB_ATOM_NODE const* pad) {
  bool negative = false;
  CDB_ATOM_NODE const* ibuf = CUT_ATOM_IO::get_input_buffer(pad, &negative);
  CDB_ATOM_OTERM const* data_out = ibuf ? ibuf->get_output_term_by_type(POS_OUT) : nullptr;
  if (!data_out) return 0;
  bool ddio = false;
  INPUT_REGISTER_CHOICE choice{!negative};
  search_forward_from(data_out, [&](CDB_ATOM_NODE* atom) {
    ddio = !negative && atom->is_ddio_in();
    if (!ddio && is_ff_of_kind(atom, CDB_REGISTER_KIND_IO_INPUT)) choice.consider(atom);
    return ddio;
  });
  return ddio ? 2 : choice.answer() ? 1 : 0;
}

// The output-enable and output sides of a pad's registers.
unsigned output_side_register_count(CDB_ATOM_NODE const* pad) {
  unsigned const oe = CUT_ATOM_IO::get_ddio_oe_from_pad(pad) ? 2 : CUT_ATOM_IO::get_oe_ff_from_pad(pad) ? 1 : 0;
  unsigned output = CUT_ATOM_IO::get_ddio_out_count_from_pad(pad);
  if (output == 0) output = CUT_ATOM_IO::get_out_ff_from_pad(pad) ? 1 : 0;
  return oe + output;
}

}  // namespace

CDB_ATOM_NODE* CUT_ATOM_IO::get_out_reg_from_obuf(CDB_ATOM_NODE const* obuf) {
  if (!obuf || !obuf->is_io_obuf()) {
    KINTERNAL_ERROR("get_out_reg_from_obuf() can only be used on new style IO starting from Pellor and beyond.");
  }
  CDB_ATOM_ITERM const* data_in = obuf->get_input_term_by_type(OBUF_DATA_IN);
  CDB_ATOM_NODE* found = walk_back_to(data_in, {.through_pseudo_diff = true}, [](CDB_ATOM_NODE const* atom) {
    return is_ff_of_kind(atom, CDB_REGISTER_KIND_IO_OUTPUT) || atom->is_ddio_out();
  });
  // An inverted data input whose driver feeds more than the buffer keeps no register.
  CDB_ATOM_OTERM const* first_source = is_driven(data_in) ? data_in->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  if (first_source && first_source->has_fanout_greater_than(1, CDB_TRAVERSE::FLATTEN) && data_in->is_inverted()) {
    return nullptr;
  }
  return found;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_oe_reg_from_obuf(CDB_ATOM_NODE const* obuf) {
  if (!obuf || !obuf->is_io_obuf()) {
    KINTERNAL_ERROR("get_oe_reg_from_obuf() can only be used on new style IO starting from Pellor and beyond.");
  }
  BACKWARD_RULES const rules{.through_pseudo_diff = true, .pseudo_diff_in = PSEUDO_DIFF_OE_IN};
  return walk_back_to(obuf->get_input_term_by_type(OBUF_OE_IN), rules, [](CDB_ATOM_NODE const* atom) {
    return is_ff_of_kind(atom, CDB_REGISTER_KIND_IO_OUTPUT_ENABLE) || atom->is_ddio_oe();
  });
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_in_reg_from_ibuf(CDB_ATOM_NODE const* ibuf) {
  if (!ibuf || !ibuf->is_io_ibuf()) {
    KINTERNAL_ERROR(
        "get_in_reg_from_ibuf() can only be used on new style IO with input buffer starting from Pellor and beyond.");
  }
  return find_forward_from(ibuf, [](CDB_ATOM_NODE const* atom) {
    return is_ff_of_kind(atom, CDB_REGISTER_KIND_IO_INPUT) || atom->is_ddio_in();
  });
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_out_ff_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_pad(pad, "get_out_ff_from_pad() can only be used on new style IO starting from Pellor and beyond.");
  CDB_ATOM_NODE const* obuf = positive_output_buffer(pad, neg);
  return obuf ? ff_only(get_out_reg_from_obuf(obuf)) : nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_oe_ff_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_pad(pad, "get_oe_ff_from_pad() can only be used on new style IO starting from Pellor and beyond.");
  CDB_ATOM_NODE const* obuf = positive_output_buffer(pad, neg);
  return obuf ? ff_only(get_oe_reg_from_obuf(obuf)) : nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_in_ff_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_pad(pad, "get_in_ff_from_pad() can only be used on new style IO starting from Pellor and beyond.");
  bool negative = false;
  CDB_ATOM_NODE const* ibuf = get_input_buffer(pad, &negative);
  if (!ibuf) return nullptr;
  set_flag(neg, negative);
  CDB_ATOM_OTERM const* data_out = ibuf->get_output_term_by_type(POS_OUT);
  if (!data_out) return nullptr;
  INPUT_REGISTER_CHOICE choice{!negative};
  search_forward_from(data_out, [&choice](CDB_ATOM_NODE* atom) {
    if (is_ff_of_kind(atom, CDB_REGISTER_KIND_IO_INPUT)) choice.consider(atom);
    return false;
  });
  return choice.answer();
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_ddio_in_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_pad(pad, "get_ddio_in_from_pad() can only be used on new style IO starting from Pellor and beyond.");
  CDB_ATOM_NODE const* ibuf = positive_input_buffer(pad, neg);
  return ibuf ? find_forward_from(ibuf, [](CDB_ATOM_NODE const* atom) { return atom->is_ddio_in(); }) : nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_ddio_out_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_new_style_pad(pad, "get_ddio_out_from_pad() can only be used on new style IO starting from Pellor and beyond.");
  CDB_ATOM_NODE const* obuf = positive_output_buffer(pad, neg);
  if (!obuf) return nullptr;
  return walk_back_to(obuf->get_input_term_by_type(OBUF_DATA_IN), {.through_pseudo_diff = true},
                      [](CDB_ATOM_NODE const* atom) { return atom->is_ddio_out(); });
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_ddio_oe_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_new_style_pad(pad, "get_ddio_oe_from_pad() can only be used on new style IO starting from Pellor and beyond.");
  CDB_ATOM_NODE const* obuf = positive_output_buffer(pad, neg);
  if (!obuf) return nullptr;
  return walk_back_to(obuf->get_input_term_by_type(OBUF_OE_IN), {},
                      [](CDB_ATOM_NODE const* atom) { return atom->is_ddio_oe(); });
}

unsigned CUT_ATOM_IO::get_ddio_out_count(CDB_ATOM_NODE const* buffer, CDB_ATOM_ITERM const* input,
                                         CDB_ATOM_OTERM const*) {
  if (!buffer || !buffer->is_io_obuf() || !is_driven(input)) return 0;
  CDB_ATOM_OTERM const* source = input->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source || !cdb_is_connected(source, CDB_TRAVERSE::FLATTEN)) return 0;
  // A driver shared by several buffers counts at its first fan-out only.
  if (first_flat_fanout(source) != input) return 0;
  return walk_back_to(input, {}, [](CDB_ATOM_NODE const* atom) { return atom->is_ddio_out(); }) ? 2 : 0;
}

unsigned CUT_ATOM_IO::get_ddio_out_count_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_new_style_pad(pad, "get_ddio_out_from_pad() can only be used on new style IO starting from Pellor and beyond.");
  set_flag(neg, false);
  CDB_ATOM_NODE const* obuf = positive_output_buffer(pad, nullptr);
  if (!obuf) return 0;
  return get_ddio_out_count(obuf, obuf->get_input_term_by_type(OBUF_DATA_IN)) +
         get_ddio_out_count(obuf, obuf->get_input_term_by_type(OBUF_OE_IN));
}

unsigned CUT_ATOM_IO::get_number_of_io_registers(CDB_ATOM_NODE const* atom) {
  return get_number_of_io_registers_but_input_side(atom) + get_number_of_input_side_registers(atom);
}

unsigned CUT_ATOM_IO::get_number_of_input_side_registers(CDB_ATOM_NODE const* atom) {
  return atom && atom->is_io_pad() ? input_register_count(atom) : 0;
}

unsigned CUT_ATOM_IO::get_number_of_io_registers_but_input_side(CDB_ATOM_NODE const* atom) {
  if (!atom) return 0;
  if (atom->is_io_pad()) return output_side_register_count(atom);
  return atom->is_pin() && !has_bit(atom, CDB_ATOM_BITS_VIRTUAL_IO) ? old_layout_register_count(atom) : 0;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_pad_from_io_ff(CDB_ATOM_NODE const* ff, bool positive) {
  if (!ff || !ff->is_ff()) {
    KINTERNAL_ERROR("get_pad_from_io_ff() can't be used on pre-Pellor device families or non FF atom");
  }
  int const kind = ff->get_register_kind();
  if (kind == CDB_REGISTER_KIND_IO_INPUT) return pad_behind_input(ff, 1, positive);
  DB_INPUT_PORT_TYPE target = OBUF_DATA_IN;
  if (kind == CDB_REGISTER_KIND_IO_OUTPUT_ENABLE) {
    target = OBUF_OE_IN;
  } else if (kind == CDB_REGISTER_KIND_IO_TERMINATION_CONTROL) {
    target = OBUF_TERM_CONTROL_IN;
  } else if (kind != CDB_REGISTER_KIND_IO_OUTPUT) {
    return nullptr;
  }
  PAD_SEARCH search(positive);
  CDB_ATOM_OTERM const* reg_out = ff->get_output_term_by_type(REG_OUT);
  if (kind == CDB_REGISTER_KIND_IO_OUTPUT) {
    search.add(first_flat_fanout(reg_out));
  } else {
    search.add_fanouts(reg_out);
  }
  return search_to_obuf(search, target, kind == CDB_REGISTER_KIND_IO_OUTPUT);
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_pad_from_ddio(CDB_ATOM_NODE const* ddio, bool positive) {
  if (!ddio || !(ddio->is_ddio_in() || ddio->is_ddio_out() || ddio->is_ddio_oe())) {
    KINTERNAL_ERROR("get_pad_from_ddio() can't be used on pre-Pellor device families or non-buffer atom");
  }
  if (ddio->is_ddio_in()) return pad_behind_input(ddio, MAX_DELAY_CHAINS, positive);
  PAD_SEARCH search(positive);
  CDB_ATOM_OTERM const* data_out = ddio->get_output_term_by_type(DATA_OUT);
  if (ddio->is_ddio_oe()) {
    search.add_fanouts(data_out);
    return search_from_ddio_oe(search);
  }
  search.add(first_flat_fanout(data_out));
  if (cut_cga_get_bool_data(ddio, CGA_BOOL_HALF_RATE_MODE, true)) return search_half_rate(search);
  return search_to_obuf(search, OBUF_DATA_IN, true);
}
