// What a PLL's outputs are made of and where they go: the VCO phase taps each used
// output counter spans, and the kinds of destination an output clock feeds (the core,
// dedicated clock output pins, output pins), through clock buffers, output buffers
// and pseudo-differential outputs.
#include <algorithm>
#include <list>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_clkbuf_util_sys.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_util_sys.h"
#include "msg/msg_internal_error.h"

namespace {

// One traversal mode for the fan-out calls here, so that testing a terminal for fan-out and then
// fetching its first destination look at the same connections.
constexpr CDB_TRAVERSE WALK = CDB_TRAVERSE::FLATTEN;
// get_output_pad_info writes this to both period outputs; being negative, it cannot be mistaken
// for a real period in ps.
constexpr int NO_PERIOD_LIMIT = -2147483647;

using ATOM_LIST = std::list<CDB_ATOM_NODE*>;
// The clock buffers a walk has entered: a ring of buffers is followed once round.
using ENTERED = std::unordered_set<CDB_ATOM_NODE const*>;

// Guards both walks below; the null test comes first because the second test dereferences the
// atom.
void check_clkbuf(CDB_ATOM_NODE const* clkbuf_atom) {
  KASSERT(clkbuf_atom != 0);
  KASSERT(clkbuf_atom->is_clkbuf());
}

bool is_clkbuf_clock_input(CDB_ATOM_ITERM const* term, CDB_ATOM_NODE const* dest) {
  // Being a clock buffer is not enough: the signal must arrive at the input used as DB_IN_CLK.
  // Arriving at another input, it does not carry on as the buffer's clock, so the walk does not go
  // through.
  return dest->is_clkbuf() && term->is_used_as(DB_IN_CLK);
}

CDB_ATOM_NODE* destination_of(CDB_ATOM_ITERM const* term) {
  CDB_ATOM_NODE* dest_node = term->get_atom();
  KASSERT(dest_node != 0);
  return dest_node;
}

// The pads of both legs of a pseudo-differential output, positive leg first.
void append_pseudo_diff_pads(CDB_ATOM_NODE const* buffer, ATOM_LIST* pins) {
  for (DB_OUTPUT_PORT_TYPE port : {DB_OPORT_BUF_DATAOUT, DB_OPORT_BUF_DATAOUT_BAR}) {
    CDB_ATOM_OTERM const* leg = buffer->get_output_term_by_type(port, 0);
    // A leg without a terminal or fan-out is skipped, so the call may add no pad, one or two.
    if (!leg || !leg->has_fanout(WALK)) continue;
    // The leg's first destination stands for the whole leg and must be an output buffer.
    CDB_ATOM_NODE const* io_buf = leg->get_first_fanout(WALK)->get_atom();
    KASSERT(io_buf != NULL && io_buf->is_io_obuf());
    pins->push_back(CUT_ATOM_IO::get_pad_from_buffer(io_buf, true));
  }
}

// Walks depth first through nested clock buffers, adding the pins it reaches to the list. The
// result is true while each destination met has a simple output path, and false once one does not;
// the pins found are kept in both cases.
bool append_fanout_pins(CDB_ATOM_NODE const* clkbuf_atom, ATOM_LIST* pins, ENTERED& entered) {
  check_clkbuf(clkbuf_atom);
  // A buffer met again adds nothing and answers true, the neutral value when results are combined,
  // because its first visit already reported what lies behind it. This also ends the recursion in
  // a ring.
  if (!entered.insert(clkbuf_atom).second) return true;
  CDB_ATOM_OTERM const* out = clkbuf_atom->get_output_term_by_type(DB_CLOCK_OUT, 0);
  // With no destinations there is nothing beyond pins, hence true.
  if (!cdb_is_connected(out)) return true;
  bool only_pins = true;
  for (CDB_ATOM_ITERM const* term : out->fanout(WALK)) {
    CDB_ATOM_NODE* dest = destination_of(term);
    if (is_clkbuf_clock_input(term, dest)) {
      // The recursive call stands left of the && so that it runs even when only_pins is already
      // false; the other way round, pins behind this buffer would be missed.
      only_pins = append_fanout_pins(dest, pins, entered) && only_pins;
    } else if (!CUT_PLL_UTIL::is_output_path_simple(term)) {
      // The destination is not listed as a pin, but the loop goes on to collect the remaining
      // ones.
      only_pins = false;
    } else if (dest->is_io_obuf()) {
      // The list holds pads, so an output buffer is replaced by the pad it drives.
      pins->push_back(CUT_ATOM_IO::get_pad_from_buffer(dest, true));
    } else if (dest->is_pseudo_diff_out()) {
      append_pseudo_diff_pads(dest, pins);
    } else {
      pins->push_back(dest);
    }
  }
  return only_pins;
}

// Sorts what one clock buffer feeds according to its clock type. It adds to the lists and at most
// sets *core to true, so results from several buffers can build up in the same outputs.
void append_clkbuf_destinations(CDB_ATOM_NODE const* clkbuf_atom, bool* core, ATOM_LIST* dedicated,
                                ATOM_LIST* pins, ENTERED& entered) {
  check_clkbuf(clkbuf_atom);
  CDB_CLKBUF_CLOCK_TYPE_ENUM type = CUT_CLKBUF_UTIL::get_clock_type(clkbuf_atom);
  // A buffer with no valid type is handled as automatic.
  if (type == CDB_CLKBUF_CLOCK_TYPE_INVALID) type = CDB_CLKBUF_CLOCK_TYPE_AUTO;
  switch (type) {
    case CDB_CLKBUF_CLOCK_TYPE_AUTO:
      // For an automatic buffer the fan-out decides: one destination without a simple path is
      // enough to count as the core.
      if (!append_fanout_pins(clkbuf_atom, pins, entered)) *core = true;
      break;
    case CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK:
    case CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK:
    case CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK:
      *core = true;
      // The core is already settled by the type, so the result is ignored and the walk serves just
      // to collect pins.
      append_fanout_pins(clkbuf_atom, pins, entered);
      break;
    case CDB_CLKBUF_CLOCK_TYPE_NON_GLOBAL_CLOCK:
      append_fanout_pins(clkbuf_atom, dedicated, entered);
      // Dedicated pins are also output pins and go in front: dedicated A, B with pins C gives A,
      // B, C. The core flag is left as it was.
      pins->insert(pins->begin(), dedicated->begin(), dedicated->end());
      break;
    default:
      KINTERNAL_ERROR("unknown clkbuf type");
  }
}

}  // namespace

// A set of pointers is ordered by address, which can differ from run to run; sorting by atom id
// gives an order that does not depend on where the atoms were allocated.
std::vector<CDB_ATOM_NODE*> cut_pll_clock_dividers_in_id_order(std::set<CDB_ATOM_NODE*> const& dividers) {
  std::vector<CDB_ATOM_NODE*> ordered(dividers.begin(), dividers.end());
  std::sort(ordered.begin(), ordered.end(),
            [](CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) { return a->get_id() < b->get_id(); });
  return ordered;
}

// --- Tap counts.

void CUT_PLL_COMPUTATION_UTIL_IMPL::get_tap_counts(CDB_ATOM_NODE const* pll_atom,
                                                   CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                   CUT_PLL_CONFIG const* config, std::vector<int>& taps) const {
  KASSERT(pll_atom != NULL);
  std::vector<int> counts;
  // Where the output counter sits in the HSSI clock dividers, the counts come from those atoms;
  // otherwise they come from the PLL's internal parameters.
  if (CUT_PLL_UTIL::is_output_counter_in_hssi_clock_divider(pll_atom))
    get_tap_counts_from_hssi_clock_dividers(pll_atom, counts);
  else
    get_tap_counts_from_internal_parameter(pll_atom, ip, config, counts);
  // Callers get at least one count, a single tap when no output contributes any.
  if (counts.empty()) counts.push_back(1);
  // Replaces what the caller's vector held, unlike the two helpers, which append.
  taps = std::move(counts);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::get_tap_counts_from_internal_parameter(CDB_ATOM_NODE const* atom,
                                                                           CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                                                           CUT_PLL_CONFIG const*,
                                                                           std::vector<int>& taps) const {
  std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
  CUT_PLL_UTIL::get_used_output_clocks_list(atom, &clocks);
  for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks) {
    CDB_PLL_COUNTER_TYPE_ENUM const counter = ip->get_clk_counter(clock.port_type, clock.index);
    // Counter mode 0 means bypassed, and such a counter spans one tap whatever its high and low
    // counts say.
    bool const bypassed = ip->get_counter_mode(counter) == 0;
    // High 3 and low 2 give 5 taps. There is one entry per used clock, so two clocks on the same
    // counter give two equal entries.
    taps.push_back(bypassed ? 1 : ip->get_counter_high(counter) + ip->get_counter_low(counter));
  }
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::get_tap_counts_from_hssi_clock_dividers(CDB_ATOM_NODE const* pll_atom,
                                                                            std::vector<int>& taps) const {
  KASSERT(pll_atom != NULL);
  KASSERT(CUT_PLL_UTIL::is_output_counter_in_hssi_clock_divider(pll_atom));
  std::set<CDB_ATOM_NODE*> dividers;
  CUT_PLL_UTIL::get_hssi_clock_dividers_from_clock_outs(pll_atom, &dividers);
  // Going through the dividers in id order keeps the order of the counts repeatable.
  for (CDB_ATOM_NODE const* divider : cut_pll_clock_dividers_in_id_order(dividers))
    taps.push_back(static_cast<int>(get_tap_count_from_hssi_clock_divider(divider)));
}

unsigned int CUT_PLL_COMPUTATION_UTIL_IMPL::get_tap_count_from_hssi_clock_divider(CDB_ATOM_NODE const* divider) const {
  return cut_cga_get_uint_data(divider, CGA_UINT_CLOCK_DIVIDER_TAP_COUNT, false);
}

// --- Destinations.

void CUT_PLL_COMPUTATION_UTIL_IMPL::get_output_destination_types(CDB_ATOM_NODE const* pll_atom,
                                                                 DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                                                 bool* core, ATOM_LIST* dedicated,
                                                                 ATOM_LIST* pins) const {
  KASSERT(pll_atom != 0);
  *core = false;
  // The outputs are cleared first, so they describe this one port; an unconnected port leaves them
  // empty, with no core use.
  dedicated->clear();
  pins->clear();
  CDB_ATOM_OTERM const* out = pll_atom->get_output_term_by_type(port, index);
  if (!cdb_is_connected(out)) return;
  bool const separate_extclk = CUT_PLL_UTIL::is_separate_extclk_supported(pll_atom);
  // Shared by the whole fan-out of the port, so a clock buffer reached along two branches has its
  // pins listed once.
  ENTERED entered;
  for (CDB_ATOM_ITERM const* term : out->fanout(WALK)) {
    CDB_ATOM_NODE* dest = destination_of(term);
    if (separate_extclk) {
      // With separate external clock outputs the port itself tells the destination: this one feeds
      // dedicated pins, which are listed as output pins too.
      if (port == DB_OPORT_PLL_IO_CLOCK1) {
        dedicated->push_back(dest);
        pins->push_back(dest);
      } else {
        *core = true;
        // Another port counts as feeding the core whatever the path; a simple path lists the
        // destination as a pin as well.
        if (CUT_PLL_UTIL::is_output_path_simple(term)) pins->push_back(dest);
      }
    } else if (is_clkbuf_clock_input(term, dest)) {
      append_clkbuf_destinations(dest, core, dedicated, pins, entered);
    } else if (CUT_PLL_UTIL::is_output_path_simple(term)) {
      pins->push_back(dest->is_io_obuf() ? CUT_ATOM_IO::get_pad_from_buffer(dest, true) : dest);
    } else {
      *core = !dest->is_hssi_refclk_divider();
    }
  }
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::get_clkbuf_destination_types(CDB_ATOM_NODE const* clkbuf_atom, bool* core,
                                                                 ATOM_LIST* dedicated, ATOM_LIST* pins) const {
  // Unlike get_output_destination_types, this does not reset the outputs first, so the caller must
  // initialise *core and the lists.
  ENTERED entered;
  append_clkbuf_destinations(clkbuf_atom, core, dedicated, pins, entered);
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::get_clkbuf_fanout_pins(CDB_ATOM_NODE const* clkbuf_atom, ATOM_LIST* pins) const {
  // Each call starts a fresh record of entered buffers; the result tells whether simple output
  // paths are the whole fan-out.
  ENTERED entered;
  return append_fanout_pins(clkbuf_atom, pins, entered);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::get_output_pad_info(CDB_ATOM_NODE const* pad_node, int* min_period,
                                                        int* max_period, std::string* destination) const {
  KASSERT(pad_node != 0);
  KASSERT(pad_node->is_output());
  *min_period = NO_PERIOD_LIMIT;
  *max_period = NO_PERIOD_LIMIT;
  *destination = "output pin " + pad_node->get_string_hpath();
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::get_pll_clock_out_compensated_input_candidates(CDB_ATOM_OTERM const* clock_out,
                                                                                   ATOM_LIST* inputs) const {
  CUT_PLL_UTIL::get_pll_clock_out_compensated_input_candidates(clock_out, inputs);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::get_pll_clock_out_compensated_inputs(CDB_ATOM_OTERM const* clock_out,
                                                                         ATOM_LIST* inputs) const {
  // The family the user chose is passed along, which the candidate query above does without.
  CUT_PLL_UTIL::get_pll_clock_out_compensated_inputs(clock_out, m_user_family, inputs);
}

bool CUT_PLL_COMPUTATION_UTIL_IMPL::is_hssi_atom(CDB_ATOM_NODE const* atom) const {
  // The reference clock divider is the one kind of atom that counts here.
  return atom->is_hssi_refclk_divider();
}
