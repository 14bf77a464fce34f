/*
 * Answers queries by numeric id about two PLL parameter records, one holding counter settings and
 * one holding output clocks. Scalar queries turn the id into a pointer to a member and copy the
 * value out. Vector queries first ask the record for the member's size, which also tells whether
 * the record knows the id, and only then fetch the element. Because of that order the element
 * readers do no checking of their own. Per-clock data sits in tables keyed by port type and index,
 * and a clock that was never set has no entry there.
 */
#include "cdb/cdb_atom_pll_parameters.h"

#include "kerr/kerr_internal_error.h"

namespace {

using INTERNAL = CDB_ATOM_PLL_INTERNAL_PARAMETERS;
using EXTERNAL = CDB_ATOM_PLL_EXTERNAL_PARAMETERS;

// Both records keep these two in the key of a clock table entry, not in its value, so they need
// their own path when read.
bool is_key_member(CGA_OBJECT_INT_VEC_DATA_ENUM id) {
  return id == CGA_OBJECT_INT_VEC_CLK_PORT_TYPE || id == CGA_OBJECT_INT_VEC_CLK_INDEX;
}

// Element i of a key member: the port type or the index of the table's i-th clock.
template <class VALUE>
int key_element(CDB_PLL_CLOCK_TABLE<VALUE> const& table, CGA_OBJECT_INT_VEC_DATA_ENUM id, int i) {
  // No bounds check here: i must already be below the table's entry count. The same i addresses
  // key and value of one entry, so element 2 of the port types, of the indexes and of the
  // multipliers all describe the same clock.
  CDB_PLL_CLOCK_KEY const& key = table.entries()[i].first;
  return id == CGA_OBJECT_INT_VEC_CLK_PORT_TYPE ? static_cast<int>(key.port_type) : key.index;
}

// Null means the id is no per-counter member. Both size_of_int_vec and element_of decide by this
// result, so a case added here is sized and read without further changes.
int INTERNAL::COUNTER::*counter_field(CGA_OBJECT_INT_VEC_DATA_ENUM id) {
  switch (id) {
    case CGA_OBJECT_INT_VEC_COUNTER_MODE: return &INTERNAL::COUNTER::mode;
    case CGA_OBJECT_INT_VEC_COUNTER_HIGH: return &INTERNAL::COUNTER::high;
    case CGA_OBJECT_INT_VEC_COUNTER_LOW: return &INTERNAL::COUNTER::low;
    case CGA_OBJECT_INT_VEC_COUNTER_INITIAL: return &INTERNAL::COUNTER::initial;
    case CGA_OBJECT_INT_VEC_COUNTER_PH: return &INTERNAL::COUNTER::ph;
    case CGA_OBJECT_INT_VEC_COUNTER_TIME_DELAY: return &INTERNAL::COUNTER::time_delay;
    case CGA_OBJECT_INT_VEC_COUNTER_TEST_SOURCE: return &INTERNAL::COUNTER::test_source;
    default: return nullptr;
  }
}

// Serves as the membership test for per-clock values in size_of_int_vec too; an id without a case
// here is refused there before element_of could apply a null member pointer.
int EXTERNAL::OUTPUT_CLOCK::*clock_field(CGA_OBJECT_INT_VEC_DATA_ENUM id) {
  switch (id) {
    case CGA_OBJECT_INT_VEC_CLK_MULTIPLY_BY: return &EXTERNAL::OUTPUT_CLOCK::multiply_by;
    case CGA_OBJECT_INT_VEC_CLK_DIVIDE_BY: return &EXTERNAL::OUTPUT_CLOCK::divide_by;
    case CGA_OBJECT_INT_VEC_CLK_PHASE_SHIFT: return &EXTERNAL::OUTPUT_CLOCK::phase_shift;
    case CGA_OBJECT_INT_VEC_CLK_DUTY_CYCLE: return &EXTERNAL::OUTPUT_CLOCK::duty_cycle;
    case CGA_OBJECT_INT_VEC_CLK_TIME_DELAY: return &EXTERNAL::OUTPUT_CLOCK::time_delay;
    default: return nullptr;
  }
}

// The result points into the record passed in and lives no longer than it. An id that only the
// other record knows, such as CGA_OBJECT_INT_BANDWIDTH, gives null.
int const* int_member(INTERNAL::SCALARS const& s, CGA_OBJECT_INT_DATA_ENUM id) {
  switch (id) {
    case CGA_OBJECT_INT_M: return &s.m;
    case CGA_OBJECT_INT_N: return &s.n;
    case CGA_OBJECT_INT_M2: return &s.m2;
    case CGA_OBJECT_INT_N2: return &s.n2;
    case CGA_OBJECT_INT_SS: return &s.ss;
    case CGA_OBJECT_INT_M_INITIAL: return &s.m_initial;
    case CGA_OBJECT_INT_VCO_POST_SCALE: return &s.vco_post_scale;
    case CGA_OBJECT_INT_CHARGE_PUMP_CURRENT: return &s.charge_pump_current;
    case CGA_OBJECT_INT_LOOP_FILTER_R: return &s.loop_filter_r;
    case CGA_OBJECT_INT_LOOP_FILTER_C: return &s.loop_filter_c;
    case CGA_OBJECT_INT_LOCK_WINDOW_UI: return &s.lock_window_ui;
    case CGA_OBJECT_INT_LOCK_HIGH: return &s.lock_high;
    case CGA_OBJECT_INT_LOCK_LOW: return &s.lock_low;
    case CGA_OBJECT_INT_DPA_DIVIDER: return &s.dpa_divider;
    default: return nullptr;
  }
}

int const* int_member(EXTERNAL::SCALARS const& s, CGA_OBJECT_INT_DATA_ENUM id) {
  switch (id) {
    case CGA_OBJECT_INT_BANDWIDTH: return &s.bandwidth;
    case CGA_OBJECT_INT_BANDWIDTH_RANGE_LOW: return &s.bandwidth_range_low;
    case CGA_OBJECT_INT_BANDWIDTH_RANGE_HIGH: return &s.bandwidth_range_high;
    case CGA_OBJECT_INT_SPREAD_SPECTRUM: return &s.spread_spectrum;
    case CGA_OBJECT_INT_SPREAD_PERIOD: return &s.spread_period;
    case CGA_OBJECT_INT_VCO_MULTIPLY_BY: return &s.vco_multiply_by;
    case CGA_OBJECT_INT_VCO_DIVIDE_BY: return &s.vco_divide_by;
    case CGA_OBJECT_INT_VCO_PHASE_SHIFT_STEP: return &s.vco_phase_shift_step;
    case CGA_OBJECT_INT_DPA_MULTIPLY_BY: return &s.dpa_multiply_by;
    case CGA_OBJECT_INT_DPA_DIVIDE_BY: return &s.dpa_divide_by;
    default: return nullptr;
  }
}

template <class SCALARS>
bool read_int(SCALARS const& scalars, CGA_OBJECT_INT_DATA_ENUM id, int* value) {
  // The type of scalars picks the int_member overload, so one template serves both records.
  int const* member = int_member(scalars, id);
  // On failure *value keeps what the caller had in it.
  if (!member || !value) return false;
  *value = *member;
  return true;
}

// The element, after the record has answered the member's size.
int element_of(INTERNAL const& record, CGA_OBJECT_INT_VEC_DATA_ENUM id, int i) {
  // Here i is itself the counter's enum value, whereas below it is a position in the clock table.
  if (auto const field = counter_field(id)) return record.get_counter(static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(i)).*field;
  if (is_key_member(id)) return key_element(record.clk_counters(), id, i);
  // Only CGA_OBJECT_INT_VEC_CLK_COUNTER is left at this point, since size_of_int_vec refuses every
  // other id.
  return record.clk_counters().entries()[i].second;
}

int element_of(EXTERNAL const& record, CGA_OBJECT_INT_VEC_DATA_ENUM id, int i) {
  if (id == CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD) return record.input_periods()[i];
  if (is_key_member(id)) return key_element(record.clocks(), id, i);
  // clock_field cannot be null here: the ids for which it is null were either handled above or
  // refused by size_of_int_vec.
  return record.clocks().entries()[i].second.*clock_field(id);
}

template <class RECORD>
bool read_int_vec_element(RECORD const& record, CGA_OBJECT_INT_VEC_DATA_ENUM id, int index, int* value) {
  int size = 0;
  // The size is filled in before index is compared with it, so the order of these tests matters.
  // With size 3, indexes 0 to 2 pass and -1 and 3 fail; with an empty table every index fails.
  if (!value || !record.size_of_int_vec(id, &size) || index < 0 || index >= size) return false;
  *value = element_of(record, id, index);
  return true;
}

// A null out gives the same false as an unknown id.
bool answer_size(std::size_t size, int* out) {
  if (out) *out = static_cast<int>(size);
  return out != nullptr;
}

}  // namespace

INTERNAL::COUNTER const& INTERNAL::get_counter(CDB_PLL_COUNTER_TYPE_ENUM counter) const {
  // The enum value is the array subscript, so the range is checked before it is used.
  KASSERT(counter >= CDB_PLL_COUNTER_TYPE_BEGIN && counter < CDB_PLL_COUNTER_TYPE_END);
  return m_scalars.counters[counter];
}

INTERNAL::COUNTER& INTERNAL::counter(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  KASSERT(counter >= CDB_PLL_COUNTER_TYPE_BEGIN && counter < CDB_PLL_COUNTER_TYPE_END);
  return m_scalars.counters[counter];
}

CDB_PLL_COUNTER_TYPE_ENUM INTERNAL::get_clk_counter(DB_OUTPUT_PORT_TYPE port_type, unsigned short index) const {
  CDB_PLL_COUNTER_TYPE_ENUM const* counter = m_clk_counters.find({port_type, index});
  return counter ? *counter : CDB_PLL_COUNTER_TYPE_INVALID;
}

void INTERNAL::set_clk_counter(DB_OUTPUT_PORT_TYPE port_type, unsigned short index, CDB_PLL_COUNTER_TYPE_ENUM counter) {
  // Storing INVALID would leave an entry that size_of_int_vec counts. Erasing it instead still
  // makes get_clk_counter answer INVALID for this clock.
  if (counter == CDB_PLL_COUNTER_TYPE_INVALID) {
    m_clk_counters.erase({port_type, index});
    return;
  }
  KASSERT(counter >= CDB_PLL_COUNTER_TYPE_BEGIN && counter < CDB_PLL_COUNTER_TYPE_END);
  m_clk_counters[{port_type, index}] = counter;
}

bool INTERNAL::get_int_data(CGA_OBJECT_INT_DATA_ENUM id, int* value) const { return read_int(m_scalars, id, value); }

bool INTERNAL::size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM id, int* size) const {
  // Counts the whole counters array, whether or not a clock uses each counter; the sizes below
  // count only clocks with an entry.
  if (counter_field(id)) return answer_size(m_scalars.counters.size(), size);
  if (is_key_member(id) || id == CGA_OBJECT_INT_VEC_CLK_COUNTER) return answer_size(m_clk_counters.entries().size(), size);
  return false;
}

bool INTERNAL::get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM id, int index, int* value) const {
  return read_int_vec_element(*this, id, index, value);
}

EXTERNAL::OUTPUT_CLOCK const& EXTERNAL::get_clock(DB_OUTPUT_PORT_TYPE port_type, unsigned short index) const {
  // Static because a reference to it is returned; all clocks without an entry share this one
  // object.
  static OUTPUT_CLOCK const never_set;
  OUTPUT_CLOCK const* clock = m_clocks.find({port_type, index});
  return clock ? *clock : never_set;
}

bool EXTERNAL::get_int_data(CGA_OBJECT_INT_DATA_ENUM id, int* value) const { return read_int(m_scalars, id, value); }

bool EXTERNAL::size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM id, int* size) const {
  if (id == CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD) return answer_size(m_input_periods.size(), size);
  if (is_key_member(id) || clock_field(id)) return answer_size(m_clocks.entries().size(), size);
  return false;
}

bool EXTERNAL::get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM id, int index, int* value) const {
  return read_int_vec_element(*this, id, index, value);
}
