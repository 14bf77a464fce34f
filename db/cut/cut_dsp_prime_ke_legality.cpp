// The tensor DSP rule book of families 67 and 44: the atom's facts are read once, then
// every rule of cut_dsp_prime_ke_rules.def runs in order.
#include "cdb/cdb_atom_node.h"
#include "cut_dsp_port_tests.h"
#include "cut_dsp_prime_ke_util.h"
#include "cut_dsp_prime_rule_book.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int TENSOR_CHAIN_OUTPUT = 1;

struct KE_FACTS : cut_dsp_prime_rules::COMMON_FACTS<CDB_RK_DSP_PRIME_DSP_MODE_ENUM> {
  int fp32_sub_en = 0;
  int side_feed_ctrl = 0;
  int chain_tensor = 0;

  bool known_mode() const {
    return mode_in(CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FP, CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FP_ACC);
  }
  // The modes that need the load ports.
  bool tensor() const { return mode == CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FP || mode == CDB_RK_DSP_PRIME_DSP_MODE_TENSOR_FXP; }
  bool chain_output() const { return chain_tensor == TENSOR_CHAIN_OUTPUT; }
  // CASCADE_DATA_OUT feeds this block itself while CASCADE_DATA_IN is connected. An
  // atom without an id counts as feeding itself; the netlist numbers atoms from 1.
  bool self_fed_cascade() const {
    bool const self_fed = data_out.target == atom || atom->get_id() == 0;
    return data_out.connected && self_fed && data_in.port.connected;
  }
};

KE_FACTS read_facts(CUT_DSP_PRIME_UTIL const& util, CDB_ATOM_NODE const* atom) {
  KE_FACTS facts;
  cut_dsp_prime_rules::read_common_facts(util, atom, DB_CLOCK, facts);
  facts.fp32_sub_en = cut_dsp_checks::read_enum(atom, CGA_ENUM_DSP_FP32_SUB_EN);
  facts.side_feed_ctrl = cut_dsp_checks::read_enum(atom, CGA_ENUM_DSP_SIDE_FEED_CTRL);
  facts.chain_tensor = cut_dsp_checks::read_enum(atom, CGA_ENUM_DSP_CHAIN_TENSOR);
  return facts;
}

std::array const l_rules = {
#define CUT_DSP_PRIME_KE_RULE(key, message, condition, ...) \
  CUT_DSP_PRIME_RULE_ROW(KE_FACTS, key, message, condition __VA_OPT__(, ) __VA_ARGS__)
#define CUT_DSP_PRIME_KE_WIDTH_RULE(key, mode, port, bits) \
  CUT_DSP_PRIME_WIDTH_ROW(KE_FACTS, key, CDB_RK_DSP_PRIME_DSP_MODE_##mode, true, port, bits)
#include "cut_dsp_prime_ke_rules.def"
};

}  // namespace

bool CUT_DSP_PRIME_KE_UTIL::is_legal(CDB_ATOM_NODE const* atom) const {
  return cut_dsp_prime_rules::run(l_rules, read_facts(*this, atom), "cut_skip_legality_dspprime_leg_rk_");
}
