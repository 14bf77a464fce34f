// The scan chain's initial state of an internal view: fields of fixed width, least
// significant bit first, one bit a word. The layout is the reconfiguration layout's:
// for the enhanced layout the loop settings and phase fields first, then per counter
// of its order either high count, bypass, low count and odd division (a high/low
// counter) or nominal count and bypass, with spread count and spread bypass when the
// device has spread spectrum.
#include <cstdio>
#include <string>
#include <vector>

#include "pllc/pllc_pll.h"

namespace {
// The two vectors run in parallel, one entry per bit, so that comments[i] belongs to bits[i].
// Fields should be added through add, which keeps them the same length.
struct CHAIN {
  std::vector<std::string> bits, comments;

  // Appends the low width bits of value, lowest first: value 5 in 4 bits gives 1, 0, 1, 0. The
  // comment goes on the field's first bit and the others get an empty one. A null counter marks a
  // field that belongs to no counter.
  void add(char const* name, unsigned value, int width, char const* counter, std::string const& suffix) {
    std::string comment = std::string(name) + " = " + std::to_string(value) + " (" + std::to_string(width) + " bits)";
    if (counter) comment = std::string("Counter ") + counter + ": " + comment;
    comment = "-- " + comment + suffix;
    for (int i = 0; i < width; ++i) {
      bits.push_back(((value >> i) & 1U) != 0 ? "1" : "0");
      comments.push_back(i == 0 ? comment : std::string());
    }
  }
};

// A counter's state on the chain: mode 0 bypassed, 1 even, 2 odd division.
struct COUNTER_STATE {
  int mode = 0, high = 0, low = 0, spread = 0;
  // A bypassed counter passes its input straight through, so it counts as a division by 1 whatever
  // high and low hold.
  int total() const { return mode == 0 ? 1 : high + low; }
};

// Splits a total into high and low halves, with the extra cycle of an odd total on the high side:
// 7 gives mode 2 with 4 and 3, 8 gives mode 1 with 4 and 4. A total of 1 or less is a bypass.
COUNTER_STATE state_of_total(int total, int spread) {
  if (total <= 1) return {0, 0, 0, spread};
  return {total % 2 == 1 ? 2 : 1, (total + 1) / 2, total / 2, spread};
}

char const* counter_text(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  return ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().get_user_string(counter);
}

// The output counters of the taps as numbered in sequence: the user taps take C0,
// C1 ... in tap order, a cascade chain consecutive counters ending at the tap it feeds.
class TAP_COUNTERS {
 public:
  // Starts from the user taps alone; other taps get a counter only when a cascade leads to them.
  // CDB_PLL_COUNTER_TYPE_INVALID doubles as the mark for a tap not yet numbered.
  explicit TAP_COUNTERS(PLLC_PLL const& pll) : m_pll(pll), m_counter_of(pll.m_taps.size(), CDB_PLL_COUNTER_TYPE_INVALID) {
    for (int t = 0; t < pll.m_user_taps_count; ++t) assign(t, 0);
  }
  // The tap of the counter, PLLC_ILLEGAL_TAP for none.
  int tap_of(CDB_PLL_COUNTER_TYPE_ENUM counter) const {
    for (std::size_t t = 0; t < m_counter_of.size(); ++t)
      if (m_counter_of[t] == counter) return static_cast<int>(t);
    return PLLC_ILLEGAL_TAP;
  }

 private:
  void assign(int tap, std::size_t depth) {
    // Ends the recursion at a cascade_source outside the taps or at a tap that already has its
    // counter. The depth limit stops a cascade that loops back on itself, because a tap is marked
    // only after the recursion returns.
    if (tap < 0 || static_cast<std::size_t>(tap) >= m_counter_of.size() || depth > m_counter_of.size() ||
        m_counter_of[static_cast<std::size_t>(tap)] != CDB_PLL_COUNTER_TYPE_INVALID)
      return;
    // The source is numbered before the tap it feeds. If tap 0 is fed by tap 4, tap 4 gets C0, tap
    // 0 gets C1 and a plain tap 1 follows with C2.
    assign(m_pll.m_taps[static_cast<std::size_t>(tap)].cascade_source, depth + 1);
    // Once C9 is used up, further taps stay without a counter and do not appear on the chain.
    if (m_next > CDB_PLL_COUNTER_TYPE_C9) return;
    m_counter_of[static_cast<std::size_t>(tap)] = static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(m_next++);
  }
  PLLC_PLL const& m_pll;
  std::vector<CDB_PLL_COUNTER_TYPE_ENUM> m_counter_of;
  int m_next = CDB_PLL_COUNTER_TYPE_C0;
};

// M and N are kept as totals and are split here, with m_m2 and m_n2 as their spread counts. An
// output counter takes the high and low counts stored in its tap.
COUNTER_STATE state_of(PLLC_PLL const& pll, TAP_COUNTERS const& taps, CDB_PLL_COUNTER_TYPE_ENUM counter) {
  if (counter == CDB_PLL_COUNTER_TYPE_M) return state_of_total(pll.m_m, pll.m_m2);
  if (counter == CDB_PLL_COUNTER_TYPE_N) return state_of_total(pll.m_n, pll.m_n2);
  int const tap = taps.tap_of(counter);
  // A counter of the layout that no tap uses still needs its fields on the chain, so it is written
  // as bypassed.
  if (tap == PLLC_ILLEGAL_TAP) return {};
  PLLC_PLL::TAP const& t = pll.m_taps[static_cast<std::size_t>(tap)];
  if (t.bypass) return {};
  return {t.odd ? 2 : 1, t.high, t.low, 0};
}

void add_loop_setting(CHAIN& chain, char const* name, double value, std::vector<int> const& bit_values,
                      std::string const& suffix) {
  int const setting = static_cast<int>(value + 0.5);
  unsigned position = 0;
  while (position < bit_values.size() && bit_values[position] != setting) ++position;
  // What goes on the chain is the setting's position in the table, not its value, in as many bits
  // as the table length needs: with a table of 10, 20, 30, 40 the value 30 becomes 2 in 2 bits.
  chain.add(name, position, pllc_ceil_log2(static_cast<int>(bit_values.size())), nullptr, suffix);
}

void add_loop_fields(CHAIN& chain, PLLC_PLL const& pll, PLLC_PLL_BASIC_INFO const& d,
                     PLLC_PLL_RECONFIG_INFO const& layout) {
  int const cp = static_cast<int>(pll.m_charge_pump_current + 0.5);
  int const r = static_cast<int>(pll.m_loop_filter_r + 0.5);
  int const c = static_cast<int>(pll.m_loop_filter_c + 0.5);
  char kohm[64];
  // The resistance is held in ohms and shown in KOhm for the comment only: 1500 reads 1.500000.
  std::snprintf(kohm, sizeof kohm, "%f", r / 1000.0);
  add_loop_setting(chain, "Charge Pump Current", cp, d.charge_pump_current_bit_values, " (" + std::to_string(cp) + " uA)");
  add_loop_setting(chain, "Loop Filter Resistance", r, d.loop_filter_resistor_bit_values,
                   std::string(" (") + kohm + " KOhm)");
  add_loop_setting(chain, "Loop Filter Capacitance", c, d.loop_filter_capacitor_bit_values,
                   " (" + std::to_string(c) + " pF)");
  chain.add("Phase Step Control", 0, 2, counter_text(CDB_PLL_COUNTER_TYPE_M), "");
  // The phase fields start with M and then take the output counters in the reverse of
  // counter_order. N gets none.
  for (auto at = layout.counter_order.rbegin(); at != layout.counter_order.rend(); ++at)
    if (*at != CDB_PLL_COUNTER_TYPE_M && *at != CDB_PLL_COUNTER_TYPE_N)
      chain.add("Phase Step Control", 0, 2, counter_text(*at), "");
}

void add_counter_fields(CHAIN& chain, PLLC_PLL_BASIC_INFO const& d, CDB_PLL_COUNTER_TYPE_ENUM counter,
                        COUNTER_STATE const& s) {
  char const* name = counter_text(counter);
  bool const m = counter == CDB_PLL_COUNTER_TYPE_M, n = counter == CDB_PLL_COUNTER_TYPE_N;
  int const high_low_max = m ? d.m_counter_high_low_max : n ? d.n_counter_high_low_max : d.output_counter_high_low_max;
  int const maximum = m ? d.m_counter_max : n ? d.n_counter_max : d.output_counter_max;
  // A positive high/low maximum selects the layout with separate high and low counts; otherwise
  // the counter is written as one nominal count.
  if (high_low_max > 0) {
    // The width follows from the maximum count: 256 gives 8 bits, 257 would give 9.
    int const width = pllc_ceil_log2(high_low_max);
    chain.add("High Count", s.mode == 0 ? 0 : s.high, width, name, "");
    chain.add("Bypass", s.mode == 0 ? 1 : 0, 1, name, "");
    chain.add("Low Count", s.mode == 0 ? 0 : s.low, width, name, "");
    chain.add("Odd Division", s.mode == 1 ? 1 : 0, 1, name, "");
    return;
  }
  int const width = pllc_ceil_log2(maximum);
  int const total = s.total();
  // A total of 1 is written as count 0 with the bypass bit set; a total of 12 as count 12 with the
  // bit clear.
  chain.add("Nominal Count", total == 1 ? 0 : total, width, name, "");
  chain.add("Bypass", total == 1 ? 1 : 0, 1, name, "");
  if (d.ss_counter_max <= 0) return;
  // The spread count uses the nominal count's width. A spread of 0 or 1 means no second count, so
  // it is written as 0 with its bypass bit set.
  chain.add("Spread Count", s.spread > 1 ? s.spread : 0, width, name, "");
  chain.add("Spread Bypass", s.spread <= 1 ? 1 : 0, 1, name, "");
}
}  // namespace

bool PLLC_PLL::create_scan_chain_mif_file(MIO_FILE* file, std::string const& base, int file_type,
                                          PLLC_PLL_QUERY const* query, bool with_field_comments) const {
  PLLC_PLL_BASIC_INFO const* d = m_info.get_basic_info();
  if (file == nullptr || file_type != PLLC_MIF_FILE_TYPE || d == nullptr || d->reconfig_infos.empty()) return false;
  // Only the first reconfiguration layout of the description is written, whatever others it lists.
  PLLC_PLL_RECONFIG_INFO const& layout = d->reconfig_infos.front();
  CHAIN chain;
  if (layout.type == PLL_RECONFIG_TYPE_ENHANCED) add_loop_fields(chain, *this, *d, layout);
  // Built once for the PLL and then asked per counter, as numbering the taps depends on all the
  // taps before.
  TAP_COUNTERS const taps(*this);
  for (CDB_PLL_COUNTER_TYPE_ENUM counter : layout.counter_order)
    add_counter_fields(chain, *d, counter, state_of(*this, taps, counter));
  std::vector<std::string> header{"Initial state of the PLL scan chain (" + std::to_string(chain.bits.size()) + " bits)"};
  if (query && query->get_family()) header.push_back(std::string("   Family: ") + query->get_family());
  if (query && query->get_part()) header.push_back(std::string("   Part: ") + query->get_part());
  file->set_file_type(MIO_FILE_TYPE_MIF);
  file->set_file_name(base + ".mif");
  file->set_word_size(1);
  file->set_memory_radix(MIO_RADIX_BIN);
  file->set_address_radix(MIO_RADIX_BIN);
  file->set_memory_initialize_value("0");
  file->set_number_of_words(static_cast<int>(chain.bits.size()));
  file->set_comments(header, 0);
  if (with_field_comments) file->set_data_comments(chain.comments);
  // The bits are moved out here, so the header text and the word count above must be taken from
  // them first.
  file->set_data_words(std::move(chain.bits));
  return true;
}

bool PLLC_PLL::generate_scan_chain_mif_file(std::string const& base, int file_type, PLLC_PLL_QUERY const& query,
                                            bool with_field_comments) const {
  MIO_FILE file(true);
  // The short circuit keeps the order: nothing is written unless the file was filled and may be
  // written.
  return create_scan_chain_mif_file(&file, base, file_type, &query, with_field_comments) &&
         file.can_proceed_with_write() && file.write_file();
}
