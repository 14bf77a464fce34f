#include "cut_pll_util_sys.h"

#include <algorithm>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_pll_parameters.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int NO_COUNTER = -1;

// A copy of the PLL's real internal record; the empty record when the atom holds none.
CDB_ATOM_PLL_INTERNAL_PARAMETERS real_internal_parameters(CDB_ATOM_NODE const* pll) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
  cut_get_cga()->get_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &record);
  return record;
}

int inclk_input_period(CDB_ATOM_NODE const* pll, int index) {
  int period = 0;
  cut_get_cga()->get_int_vec_data(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD, index, &period);
  return period;
}

int input_period_of(CDB_ATOM_NODE const* pll, int input_period) {
  if (!(pll != 0)) KINTERNAL_ERROR("pll != 0");
  if (input_period != CUT_PLL_UTIL::PRIMARY_INPUT_PERIOD) return input_period;
  int primary = 0;
  cut_get_cga()->get_int_data(pll, CGA_INT_PRIMARY_CLOCK, &primary);
  return inclk_input_period(pll, primary);
}

// The counter that cascades into this one: the one before it in the cascade order.
int previous_cascade_counter(CDB_ATOM_PLL_INTERNAL_PARAMETERS const& record, int counter) {
  std::vector<int> const& order = record.cascade_counters();
  auto const at = std::find(order.begin(), order.end(), counter);
  return at == order.end() || at == order.begin() ? NO_COUNTER : *(at - 1);
}

CDB_ATOM_PLL_INTERNAL_PARAMETERS::COUNTER const& counter_of(CDB_ATOM_PLL_INTERNAL_PARAMETERS const& record,
                                                            int counter) {
  if (!(counter >= CDB_PLL_COUNTER_TYPE_BEGIN && counter < CDB_PLL_COUNTER_TYPE_END))
    KINTERNAL_ERROR("counter >= CDB_PLL_COUNTER_TYPE_BEGIN && counter < CDB_PLL_COUNTER_TYPE_END");
  return record.get_counter(static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(counter));
}

// The total division of the counter chain behind the output: the product of the
// non-bypassed counters' high + low counts, back along the cascade. Each step moves
// earlier in the cascade order, so the walk ends.
int counter_modulo(CDB_ATOM_PLL_INTERNAL_PARAMETERS const& record, DB_OUTPUT_PORT_TYPE port, unsigned short index) {
  int counter = record.get_clk_counter(port, index);
  if (counter == NO_COUNTER) return 1;
  unsigned modulo = 1;
  for (;;) {
    CDB_ATOM_PLL_INTERNAL_PARAMETERS::COUNTER const& c = counter_of(record, counter);
    if (c.mode != 0) modulo *= static_cast<unsigned>(c.high + c.low);
    if (!c.use_casc_in) return static_cast<int>(modulo);
    counter = previous_cascade_counter(record, counter);
    if (counter == NO_COUNTER) KINTERNAL_ERROR("count_type != CDB_PLL_COUNTER_TYPE_INVALID");
  }
}

}  // namespace

int CUT_PLL_UTIL::get_real_output_clock_period(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                               int input_period) {
  if (!(pll != 0)) KINTERNAL_ERROR("pll != 0");
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const record = real_internal_parameters(pll);
  int const modulo = counter_modulo(record, port, index);
  int const loop_multiplier = record.get_m();
  if (!(loop_multiplier != 0)) KINTERNAL_ERROR("loop_multiplier != 0");
  int const period = input_period_of(pll, input_period);
  // 32-bit products that wrap, as the period unit's arithmetic does.
  auto const product = static_cast<int>(static_cast<unsigned>(record.get_n()) * static_cast<unsigned>(period) *
                                        static_cast<unsigned>(modulo));
  return product / loop_multiplier;
}

int CUT_PLL_UTIL::get_pll_type(CDB_ATOM_NODE const*) { return -1; }

bool CUT_PLL_UTIL::is_used_as_transceiver_pll(CDB_ATOM_NODE const* pll) {
  if (!(pll != 0)) KINTERNAL_ERROR("pll != 0");
  return false;
}
