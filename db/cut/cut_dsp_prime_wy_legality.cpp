// The tensor DSP rule book of base family 52: the atom's facts are read once, then
// every rule of cut_dsp_prime_wy_rules.def runs in order.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cut_dsp_port_tests.h"
#include "cut_dsp_prime_rule_book.h"
#include "cut_dsp_prime_wy_util.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using cut_dsp_prime_rules::CASCADE_IN;
using cut_dsp_prime_rules::CASCADE_OUT;
using cut_dsp_prime_rules::PORT_STATE;

constexpr int CASCADE_ENABLED = 1;

struct WY_FACTS : cut_dsp_prime_rules::COMMON_FACTS<CDB_DSP_PRIME_DSP_MODE_ENUM> {
  int fp32_sub_en = 0;
  int int4_sel = 0;
  int cascade = 0;
  CASCADE_IN weight_in;
  CASCADE_OUT weight_out;
  PORT_STATE feed_sel, mode_switch;
  bool feed_sel_is_11 = false;  // FEED_SEL bits 0 and 1 both VCC

  // The modes in which the weight cascade is allowed and checked.
  bool tensor() const {
    // The modes are listed one by one, so the test does not depend on the order of the
    // enumerators, unlike mode_in.
    return mode == CDB_DSP_PRIME_DSP_MODE_TENSOR_FP || mode == CDB_DSP_PRIME_DSP_MODE_TENSOR_FXP ||
           mode == CDB_DSP_PRIME_DSP_MODE_TENSOR_ACC_FXP_ONE || mode == CDB_DSP_PRIME_DSP_MODE_TENSOR_ACC_FXP_TWO;
  }
  bool cascade_enabled() const { return cascade == CASCADE_ENABLED; }
};

bool feed_sel_bit_is_vcc(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom, unsigned short bit) {
  // Passing the bit instead of -1 limits the test to that bit, as the rules need both bits judged
  // separately.
  return util.port_is_vcc(atom->get_input_term_by_type(DB_IPORT_FEED_SEL, bit), bit);
}

WY_FACTS read_facts(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom) {
  using namespace cut_dsp_prime_rules;
  WY_FACTS facts;
  // The last two arguments matter: the port becomes facts.clk, and the type of facts selects the
  // overload that reads this family's mode.
  read_common_facts(util, atom, DB_IPORT_3059, facts);
  facts.fp32_sub_en = cut_dsp_checks::read_enum(atom, CGA_ENUM_DSP_FP32_SUB_EN_2);
  facts.int4_sel = cut_dsp_checks::read_enum(atom, CGA_ENUM_DSP_SEL_INT4);
  facts.cascade = cut_dsp_checks::read_enum(atom, CGA_ENUM_DSP_CASCADE);
  facts.weight_in = read_cascade_in(util, atom, DB_IPORT_CASCADE_WEIGHT_IN, DB_OPORT_CASCADE_WEIGHT_OUT);
  facts.weight_out = read_cascade_out(util, atom, DB_OPORT_CASCADE_WEIGHT_OUT, DB_IPORT_CASCADE_WEIGHT_IN);
  facts.feed_sel = read_port(util, atom, DB_IPORT_FEED_SEL);
  facts.mode_switch = read_port(util, atom, DB_IPORT_MODE_SWITCH);
  // Bit 1 is looked at only when bit 0 is VCC; a single bit at VCC leaves the flag false.
  facts.feed_sel_is_11 = feed_sel_bit_is_vcc(util, atom, 0) && feed_sel_bit_is_vcc(util, atom, 1);
  return facts;
}

// The .def is included twice. This pass turns its mode lists into constants at namespace scope,
// where the captureless lambdas of the rule rows can use them; the second pass below builds the
// rows.
#define CUT_DSP_PRIME_WY_MODE_LIST(label, text) constexpr char const label[] = text;
#include "cut_dsp_prime_wy_rules.def"

// Row order is the order in which rules run and errors are posted. A width row with a negative
// int4 applies whatever int4_sel is, while one with int4 1 applies only when f.int4_sel is 1. The
// array's size is deduced, so a new row needs no count changed.
std::array const l_rules = {
#define CUT_DSP_PRIME_WY_RULE(key, message, condition, ...) \
  CUT_DSP_PRIME_RULE_ROW(WY_FACTS, key, message, condition __VA_OPT__(, ) __VA_ARGS__)
#define CUT_DSP_PRIME_WY_WIDTH_RULE(key, mode, int4, port, bits)                                      \
  CUT_DSP_PRIME_WIDTH_ROW(WY_FACTS, key, CDB_DSP_PRIME_DSP_MODE_##mode, (int4) < 0 || f.int4_sel == (int4), \
                          port, bits)
#include "cut_dsp_prime_wy_rules.def"
};

}  // namespace

bool CUT_DSP_PRIME_WY_UTIL::is_legal(CDB_ATOM_NODE const* atom) const {
  // A rule with key suffix abc is skipped when cut_skip_legality_dspprime_leg_wy_abc is on.
  // Failures go through post_error, not process_error_msg, so the don't-post flag has no effect on
  // them.
  return cut_dsp_prime_rules::run(l_rules, read_facts(*this, atom), "cut_skip_legality_dspprime_leg_wy_");
}
