#include "cut_fp_mac_ke_util_sys.h"

#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
}  // namespace

CUT_FP_MAC_KE_UTIL::CUT_FP_MAC_KE_UTIL(bool dont_post_error_messages)
    : CUT_FP_MAC_UTIL(CLOCK_PARAM_IS_CLKEN, dont_post_error_messages) {
  constexpr CDB_MAC_MODE_ENUM MULT = CDB_MAC_MODE_FP32_MULT, ADD = CDB_MAC_MODE_FP32_ADD,
                              MULT_ADD = CDB_MAC_MODE_FP32_MULT_ADD, MULT_ACC = CDB_MAC_MODE_FP32_MULT_ACC,
                              VECTOR1 = CDB_MAC_MODE_FP32_VECTOR1, VECTOR2 = CDB_MAC_MODE_FP32_VECTOR2,
                              SUMOF2 = CDB_MAC_MODE_FP16_SUMOF2, SUMOF2_ADD = CDB_MAC_MODE_FP16_SUMOF2_ADD,
                              SUMOF2_ACC = CDB_MAC_MODE_FP16_SUMOF2_ACC, FP16_VECTOR1 = CDB_MAC_MODE_FP16_VECTOR1,
                              FP16_VECTOR2 = CDB_MAC_MODE_FP16_VECTOR2, FP16_VECTOR3 = CDB_MAC_MODE_FP16_VECTOR3;
  constexpr CGA_ENUM_DATA_ENUM ADDER_A = CGA_ENUM_FP32_ADDER_A_CLKEN, CHAIN_PL = CGA_ENUM_FP32_ADDER_A_CHAININ_PL_CLKEN,
                               CHAIN_2ND_PL = CGA_ENUM_FP32_ADDER_A_CHAININ_2ND_PL_CLKEN,
                               MULT_PL = CGA_ENUM_MULT_PIPELINE_CLKEN, MULT_2ND_PL = CGA_ENUM_MULT_2ND_PIPELINE_CLKEN,
                               ADDER_INPUT = CGA_ENUM_ADDER_INPUT_CLKEN, ADDER_PL = CGA_ENUM_ADDER_PL_CLKEN,
                               FP16_INPUT = CGA_ENUM_FP16_MULT_INPUT_CLKEN, OUT = CGA_ENUM_OUTPUT_CLKEN;
  std::vector<CGA_ENUM_DATA_ENUM> const fp16_to_adder_pl = {FP16_INPUT,  MULT_PL,  MULT_2ND_PL,
                                                            ADDER_INPUT, ADDER_PL, OUT};
  std::vector<CGA_ENUM_DATA_ENUM> const fp16_to_adder = {FP16_INPUT, MULT_PL, MULT_2ND_PL, ADDER_INPUT, OUT};
  std::vector<CDB_MAC_MODE_ENUM> const fp16_sums = {SUMOF2, SUMOF2_ADD, SUMOF2_ACC, FP16_VECTOR1};
  std::vector<CDB_MAC_MODE_ENUM> const fp16_vectors = {FP16_VECTOR2, FP16_VECTOR3};
  m_port_clk_map = {
      {DB_IPORT_ACCUMULATE,
       {MULT_ACC, SUMOF2_ACC, FP16_VECTOR3},
       {CGA_ENUM_ACCUMULATE_CLKEN, CGA_ENUM_ACCUM_PIPELINE_CLKEN, CGA_ENUM_ACCUM_2ND_PIPELINE_CLKEN,
        CGA_ENUM_ACCUM_ADDER_CLKEN, OUT}},
      {DB_IPORT_FP32_ADDER_A, {ADD, MULT_ADD, SUMOF2_ADD}, {ADDER_A, CHAIN_PL, CHAIN_2ND_PL, ADDER_INPUT, OUT}},
      {DB_IPORT_FP32_ADDER_A, {VECTOR1, FP16_VECTOR1}, {ADDER_A}},
      {DB_IPORT_FP32_ADDER_A, {VECTOR2}, {ADDER_A, ADDER_INPUT, OUT}},
      {DB_IPORT_FP32_ADDER_A, {FP16_VECTOR2, FP16_VECTOR3}, {ADDER_A, ADDER_PL, OUT}},
      {DB_IPORT_FP32_ADDER_B, {ADD}, {CGA_ENUM_FP32_ADDER_B_CLKEN, ADDER_INPUT, OUT}},
      {DB_IPORT_FP32_MULT_A, {MULT, VECTOR2}, {CGA_ENUM_FP32_MULT_A_CLKEN, MULT_PL, MULT_2ND_PL, OUT}},
      {DB_IPORT_FP32_MULT_A,
       {MULT_ADD, MULT_ACC, VECTOR1},
       {CGA_ENUM_FP32_MULT_A_CLKEN, MULT_PL, MULT_2ND_PL, ADDER_INPUT, OUT}},
      {DB_IPORT_FP32_MULT_B, {MULT, VECTOR2}, {CGA_ENUM_FP32_MULT_B_CLKEN, MULT_PL, MULT_2ND_PL, OUT}},
      {DB_IPORT_FP32_MULT_B,
       {MULT_ADD, MULT_ACC, VECTOR1},
       {CGA_ENUM_FP32_MULT_B_CLKEN, MULT_PL, MULT_2ND_PL, ADDER_INPUT, OUT}},
      {DB_IPORT_CHAININ, {MULT_ADD, VECTOR1, VECTOR2}, {CHAIN_PL, CHAIN_2ND_PL, ADDER_INPUT, OUT}},
      {DB_IPORT_FP16_MULT_TOP_A, fp16_sums, fp16_to_adder_pl},
      {DB_IPORT_FP16_MULT_TOP_A, fp16_vectors, fp16_to_adder},
      {DB_IPORT_FP16_MULT_TOP_B, fp16_sums, fp16_to_adder_pl},
      {DB_IPORT_FP16_MULT_TOP_B, fp16_vectors, fp16_to_adder},
      {DB_IPORT_FP16_MULT_BOT_A, fp16_sums, fp16_to_adder_pl},
      {DB_IPORT_FP16_MULT_BOT_A, fp16_vectors, fp16_to_adder},
      {DB_IPORT_FP16_MULT_BOT_B, fp16_sums, fp16_to_adder_pl},
      {DB_IPORT_FP16_MULT_BOT_B, fp16_vectors, fp16_to_adder},
  };
}

bool CUT_FP_MAC_KE_UTIL::legality_check(CDB_ATOM_NODE const* atom) {
  bool const rules_pass = is_legal(atom);
  bool const no_cycle = cycle_chain_check(atom);
  return rules_pass && no_cycle;
}

bool CUT_FP_MAC_KE_UTIL::cycle_chain_check(CDB_ATOM_NODE const* atom) const {
  return chain_closes_on_itself(atom, DB_IPORT_CHAININ, DB_OPORT_CHAINOUT, "FP32_CHAINOUT",
                                "db/cut/cut_fp_mac_ke_util");
}
