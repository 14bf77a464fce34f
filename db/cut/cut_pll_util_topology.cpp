// PLL clock topology: used clock outputs and their port names, cascading between PLLs,
// the input pins a compensated clock output serves, simple output paths to pins,
// VCO-bypass general-purpose PLLs and the logic cells of the scan-reconfiguration
// counter remapping.
#include <deque>
#include <memory>
#include <unordered_set>
#include <utility>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_clkbuf_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_pll_util_sys.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "wys/wys_info.h"

namespace {

// Answers questions about how a PLL atom is wired by walking the netlist from its terminals:
// forward through fan-out for used outputs, downstream PLLs, compensated pins and simple output
// paths, backward through sources for upstream PLLs and remap logic cells. The helpers in the
// unnamed namespace classify one terminal or atom, and the CUT_PLL_UTIL methods loop over
// terminals and combine those answers. No state is kept between calls; results are returned or put
// into containers the caller passes. Broken netlist assumptions, such as a live input without a
// source atom, end in KASSERT or KINTERNAL_ERROR.
constexpr CDB_TRAVERSE FLAT = CDB_TRAVERSE::FLATTEN;
constexpr DB_OUTPUT_PORT_TYPE CLOCK_OUT = DB_OPORT_PLL_IO_CLOCK0;
constexpr int PORT_MAP_IMPLEMENTATION = 1;
// Logic cells this many levels of logic away from the PLL are not searched.
constexpr int REMAP_SEARCH_DEPTH = 10;

// An input tied to VCC or GND does not count as live, so a live term can be expected to have a
// driving atom. Null gives false, which lets callers pass the result of a port lookup unchecked.
bool is_live(CDB_ATOM_ITERM const* term) { return term && term->is_connected(false) && !term->is_vcc_or_gnd(); }

// No atom type of this system is a transceiver PLL: a PLL is an atom whose is_pll() holds.
void check_is_pll(CDB_ATOM_NODE const* atom, char const* condition) {
  if (!atom->is_pll()) KINTERNAL_ERROR(condition);
}

// The source of a live input and its atom, which must exist.
struct SOURCE {
  CDB_ATOM_OTERM* oterm = nullptr;
  CDB_ATOM_NODE* atom = nullptr;
};
SOURCE source_of(CDB_ATOM_ITERM const* term) {
  SOURCE source{term->get_source(FLAT), nullptr};
  if (source.oterm) source.atom = source.oterm->get_atom();
  if (!source.atom) KINTERNAL_ERROR("source_atom != 0");
  return source;
}

// A reference clock input's source; one that comes from a clock buffer's clock output
// is followed back through the buffer's input 71 when that is live.
SOURCE reference_source(CDB_ATOM_ITERM const* term, bool* through_clkbuf) {
  // Just one buffer is stepped over. In a chain of PLL, buffer 1, buffer 2 and reference clock,
  // the result is buffer 1, so that PLL is not seen as the source.
  SOURCE source = source_of(term);
  *through_clkbuf = source.atom->is_clkbuf() && source.oterm->is_used_as(CLOCK_OUT);
  if (!*through_clkbuf) return source;
  CDB_ATOM_ITERM const* clock_in = source.atom->get_input_term_by_type(DB_IN_CLK, 0);
  // With a dead buffer input the buffer itself is returned while *through_clkbuf stays true, so a
  // caller has to test the kind of the source and not rely on the flag alone.
  return is_live(clock_in) ? source_of(clock_in) : source;
}

bool is_pll_clock(SOURCE const& source) { return source.atom->is_pll() && source.oterm->is_used_as(CLOCK_OUT); }

bool is_live_reference_clock(CDB_ATOM_ITERM const* term) { return term && term->is_used_as(DB_CLOCK) && is_live(term); }

// A port of size 0 or 1 keeps its bare name and ignores the index, so -1 may be passed for it. A
// wider port needs a real index: name "clk", size 6 and index 2 give "clk[2]".
std::string port_wysiwyg_name(CDB_WYSIWYG_PORT_MAP const& entry, int index) {
  if (entry.size < 2) return entry.port_name;
  KASSERT(index != -1);
  return std::string(entry.port_name) + "[" + std::to_string(static_cast<unsigned>(index)) + "]";
}

void check_port_is_mapped(CDB_WYSIWYG_PORT_MAP const& entry, int port) {
  if (entry.port_type_index != port) KINTERNAL_ERROR("the primitive's port map has no such port");
}

// Candidates of one fan-out input term; `entered` keeps the clock buffers walked so far.
void add_candidates(CDB_ATOM_OTERM const* clock_out, std::list<CDB_ATOM_NODE*>* candidates,
                    std::unordered_set<CDB_ATOM_NODE const*>& entered);

// Treats one load of the clock in three ways: a register or DDIO input clocked by it leads back
// from its data input to the feeding pad, a clock buffer is walked through, and a pin clocked
// directly is itself the candidate. Other loads add nothing. A pad that feeds two such registers
// is appended twice.
void add_candidates_of(CDB_ATOM_ITERM const* term, std::list<CDB_ATOM_NODE*>* candidates,
                       std::unordered_set<CDB_ATOM_NODE const*>& entered) {
  CDB_ATOM_NODE* dest_node = term->get_atom();
  KASSERT(dest_node != 0);
  if (term->is_used_as(DB_CLOCK) && (dest_node->is_ff() || dest_node->is_ddio_in())) {
    CDB_ATOM_ITERM const* data_in = dest_node->get_input_term_by_type(DB_DATA_IN, 0);
    if (!is_live(data_in)) return;
    CDB_ATOM_OTERM* data_in_src = data_in->get_source(FLAT);
    KASSERT(data_in_src != 0);
    CDB_ATOM_NODE* data_in_node = data_in_src->get_atom();
    KASSERT(data_in_node != 0);
    // Two netlist forms are accepted: data straight from an input pin, or from an input buffer
    // whose pad is then looked up. A register fed through logic adds no candidate.
    if (data_in_src->is_used_as(DB_COMB_OUT) && data_in_node->is_pin() && data_in_node->is_input())
      candidates->push_back(data_in_node);
    else if (data_in_node->is_io_ibuf())
      candidates->push_back(CUT_ATOM_IO::get_pad_from_buffer(data_in_node, true));
  } else if (term->is_used_as(DB_IN_CLK) && dest_node->is_clkbuf()) {
    // A ring of clock buffers would otherwise be walked without end.
    if (entered.insert(dest_node).second)
      add_candidates(dest_node->get_output_term_by_type(CLOCK_OUT, 0), candidates, entered);
  } else if (term->is_used_as(DB_IN_CLK) && dest_node->is_pin()) {
    candidates->push_back(dest_node);
  }
}

// Calls itself through add_candidates_of as clock buffers follow one another, and passes the same
// set down so that a buffer reached over two paths is expanded once.
void add_candidates(CDB_ATOM_OTERM const* clock_out, std::list<CDB_ATOM_NODE*>* candidates,
                    std::unordered_set<CDB_ATOM_NODE const*>& entered) {
  if (!cdb_is_connected(clock_out, FLAT)) return;
  for (CDB_ATOM_ITERM const* term : clock_out->fanout(FLAT)) add_candidates_of(term, candidates, entered);
}

// A result of -1 means that the buffer's type gives no answer, and
// get_compensated_clkout_global_type then goes on to the next load. Periphery clocks are reported
// as regional, as in global_type_of_term.
int global_type_of_clkbuf(CDB_ATOM_NODE const* clkbuf) {
  switch (CUT_CLKBUF_UTIL::get_clock_type(clkbuf)) {
    case CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK: return CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK;
    case CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK:
    case CDB_CLKBUF_CLOCK_TYPE_PERIPHERY_CLOCK: return CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK;
    case CDB_CLKBUF_CLOCK_TYPE_AUTO: return CDB_ATOM_ITERM_GLOBAL_TYPE_NONE;
    default: return -1;
  }
}

int global_type_of_term(CDB_ATOM_ITERM const* term) {
  switch (term->get_global_type()) {
    case CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK: return CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK;
    case CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK:
    case CDB_ATOM_ITERM_GLOBAL_TYPE_PERIPHERY_CLOCK: return CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK;
    default: return -1;
  }
}

bool cut_pll_is_simple_obuf(CDB_ATOM_NODE const* obuf) {
  CDB_ATOM_ITERM const* enable = obuf->get_input_term_by_type(DB_OUTPUT_ENABLE, 0);
  return !cdb_is_connected(enable) || enable->is_logical_vcc();
}

bool is_simple_output_pin(CDB_ATOM_ITERM const* iterm, CDB_ATOM_NODE const* pin) {
  if (!iterm->is_used_as(DB_DATA_IN)) return false;
  if (pin->implements(DB_OUTPUT_ENABLE)) {
    CDB_ATOM_ITERM const* enable = pin->get_input_term_by_type(DB_OUTPUT_ENABLE, 0);
    if (cdb_is_connected(enable) && !enable->is_logical_vcc()) return false;
  }
  // One of these bits being set disqualifies the pin. bit_is_legal goes first so that test_bit is
  // asked just for bits the atom defines.
  for (CDB_ATOM_BITS_ENUM bit : {CDB_ATOM_BITS_OPEN_DRAIN, CDB_ATOM_BITS_25, CDB_ATOM_BITS_26})
    if (pin->bit_is_legal(bit) && pin->test_bit(bit)) return false;
  return true;
}

// Both outputs of a pseudo-differential buffer lead to simple output buffers.
bool is_simple_pseudo_diff_out(CDB_ATOM_NODE const* buffer) {
  // The first load of each output stands for that output, and an output without a load does not
  // count against the buffer. A buffer with neither output loaded is therefore simple.
  for (DB_OUTPUT_PORT_TYPE port : {DB_OPORT_BUF_DATAOUT, DB_OPORT_BUF_DATAOUT_BAR}) {
    CDB_ATOM_OTERM const* out = buffer->get_output_term_by_type(port, 0);
    CDB_ATOM_ITERM const* first = out ? out->get_first_fanout(FLAT) : nullptr;
    if (first && !cut_pll_is_simple_obuf(first->get_atom())) return false;
  }
  return true;
}

bool is_remap_debug_on() { return cfg_is_on("fsac_pll_counter_remap_lut_op_debug_msg", false); }

// The remap index the user gave a logic cell; false when none is set.
bool remap_index_of(CDB_ATOM_NODE const* lcell, int* index) {
  // On false *index is left as it was, so it may be read only after true. The range is not tested
  // here; the search compares the index with the PLL type's limit.
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_INT>::get_single_option(
      lcell->get_instance_name(), ACF_VARIABLE_PLL_SCAN_RECONFIG_COUNTER_REMAP_LCELL, false);
  if (!option) return false;
  *index = static_cast<int>(option->get_value());
  return true;
}

}  // namespace

// --- Used clocks and port names.

bool CUT_PLL_UTIL::is_output_clock_used(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index) {
  KASSERT(pll != 0);
  if (cdb_is_connected(pll->get_output_term_by_type(port, index), FLAT)) return true;
  // An unconnected clock output still counts as used when the serial clock output of the same
  // index is connected. With two serial outputs, clock 1 open and serial 1 connected give true,
  // while an open clock 2 gives false.
  if (port != CLOCK_OUT || !is_separate_sclkout_supported(pll)) return false;
  if (index >= get_int_data(pll, CGA_INT_NUM_OF_SCLKOUT_CLKS)) return false;
  return cdb_is_connected(pll->get_output_term_by_type(DB_OPORT_PLL_SCLKOUT, index), FLAT);
}

bool CUT_PLL_UTIL::is_input_clock_used(CDB_ATOM_NODE const* pll, int inclk_index) {
  KASSERT(pll != 0);
  KASSERT(inclk_index < CUT_PLL_UTIL::get_num_of_inclk(pll));
  return is_live(pll->get_input_term_by_type(DB_CLOCK, static_cast<unsigned short>(inclk_index)));
}

// The list is cleared and then filled in a fixed order: main clock outputs by rising index, then
// separate external clock outputs. CUT_PLL_VIEW_MAPPER numbers its taps by position in this list,
// so a change of order here changes the tap numbers there.
void CUT_PLL_UTIL::get_used_output_clocks_list(CDB_ATOM_NODE const* pll, std::list<CUT_PLL_OUTPUT_CLOCK>* clock_list) {
  KASSERT(pll != 0);
  KASSERT(clock_list != 0);
  clock_list->clear();
  auto const clocks = static_cast<std::uint16_t>(get_num_of_clk(pll));
  for (std::uint16_t index = 0; index < clocks; ++index) {
    if (!is_output_clock_used(pll, CLOCK_OUT, index)) continue;
    // A null divider in the entry says that the counter is in the PLL itself; the view mapper
    // tells the two kinds of clock apart by that pointer.
    if (!is_output_counter_in_hssi_clock_divider(pll)) {
      clock_list->push_back({CLOCK_OUT, index, nullptr});
      continue;
    }
    std::set<CDB_ATOM_NODE*> dividers;
    get_hssi_clock_dividers(pll, CLOCK_OUT, index, &dividers);
    for (CDB_ATOM_NODE* divider : dividers) clock_list->push_back({CLOCK_OUT, index, divider});
  }
  if (!is_separate_extclk_supported(pll)) return;
  int const extclks = get_num_of_extclk(pll);
  for (int index = 0; index < extclks; ++index) {
    auto const i = static_cast<std::uint16_t>(index);
    if (is_output_clock_used(pll, DB_OPORT_PLL_IO_CLOCK1, i)) clock_list->push_back({DB_OPORT_PLL_IO_CLOCK1, i, nullptr});
  }
}

// Serial clock and enable outputs are named by constants. The other outputs go through their clock
// type, whose range is checked before the translator is asked for its text.
char const* CUT_PLL_UTIL::get_clock_port_name(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, unsigned short index) {
  KASSERT(pll != 0);
  switch (port) {
    case DB_OPORT_PLL_SCLKOUT:
      if (index == 0) return CUT_PLL_CLOCK_TYPE_SCLKOUT0_NAME;
      if (index == 1) return CUT_PLL_CLOCK_TYPE_SCLKOUT1_NAME;
      KINTERNAL_ERROR("bad index for SCLKOUT");
      return nullptr;
    case DB_OPORT_PLL_ENABLE0: return CUT_PLL_CLOCK_TYPE_ENABLE0_NAME;
    case DB_OPORT_PLL_ENABLE1: return CUT_PLL_CLOCK_TYPE_ENABLE1_NAME;
    default: break;
  }
  CDB_PLL_CLOCK_TYPE_ENUM const clock_type = get_output_clock_type(pll, port, index);
  KASSERT(clock_type >= 0 && clock_type < CDB_PLL_CLOCK_TYPE_MAX);
  return ktl_get_translator<CDB_PLL_CLOCK_TYPE_ENUM>().get_user_string(clock_type);
}

std::string CUT_PLL_UTIL::get_input_port_wysiwyg_name(CDB_ATOM_NODE const* pll, DB_INPUT_PORT_TYPE port, int index) {
  KASSERT(pll != 0);
  CDB_WYSIWYG_PORT_MAP const entry =
      WYS_INFO::get_input_port_map_value(pll->get_wysiwyg_type(), port, PORT_MAP_IMPLEMENTATION);
  check_port_is_mapped(entry, port);
  return port_wysiwyg_name(entry, index);
}

std::string CUT_PLL_UTIL::get_output_port_wysiwyg_name(CDB_ATOM_NODE const* pll, DB_OUTPUT_PORT_TYPE port, int index) {
  KASSERT(pll != 0);
  CDB_WYSIWYG_PORT_MAP const entry =
      WYS_INFO::get_output_port_map_value(pll->get_wysiwyg_type(), port, PORT_MAP_IMPLEMENTATION);
  check_port_is_mapped(entry, port);
  return port_wysiwyg_name(entry, index);
}

// --- Transceiver clock dividers.

void CUT_PLL_UTIL::get_hssi_clock_dividers(CDB_ATOM_NODE const* pll_atom, DB_OUTPUT_PORT_TYPE, unsigned short index,
                                           std::set<CDB_ATOM_NODE*>* clkdiv_atoms) {
  KASSERT(pll_atom != NULL);
  KASSERT(clkdiv_atoms != NULL);
  CDB_ATOM_OTERM const* clock_out = pll_atom->get_output_term_by_type(CLOCK_OUT, index);
  if (!cdb_is_connected(clock_out, FLAT)) return;
  for (CDB_ATOM_ITERM* fanout = clock_out->get_first_fanout(FLAT); fanout; fanout = fanout->get_next_fanout(FLAT)) {
    CDB_ATOM_NODE const* dest_atom = fanout->get_atom();
    KASSERT(dest_atom != NULL);
  }
}

void CUT_PLL_UTIL::get_hssi_clock_dividers_from_clock_outs(CDB_ATOM_NODE const* pll_atom,
                                                           std::set<CDB_ATOM_NODE*>* clkdiv_atoms) {
  KASSERT(pll_atom != NULL);
  KASSERT(clkdiv_atoms != NULL);
  KASSERT(CUT_PLL_UTIL::is_output_counter_in_hssi_clock_divider(pll_atom));
}

// --- Cascading.

bool CUT_PLL_UTIL::is_cascaded_through_dedicaded_path(CDB_ATOM_NODE* dest_atom, CDB_ATOM_NODE* src_atom) {
  KASSERT(dest_atom != 0 && src_atom !=0);
  check_is_pll(dest_atom, "dest_atom->is_pll() || dest_atom->is_hssi_pll()");
  check_is_pll(src_atom, "src_atom->is_pll() || src_atom->is_hssi_pll()");
  // Stays true until a reference clock that comes through a clock buffer is met; the scan ends at
  // the input fed by src_atom. Inputs examined before that one count too, and true does not by
  // itself show that src_atom drives dest_atom.
  bool dedicated = true;
  for (CDB_ATOM_ITERM const* term : dest_atom->iterms()) {
    if (!is_live_reference_clock(term)) continue;
    bool through_clkbuf = false;
    SOURCE const source = reference_source(term, &through_clkbuf);
    // Has to come before the break, so that a buffer on the matching input itself is counted.
    if (through_clkbuf) dedicated = false;
    if (is_pll_clock(source) && source.atom == src_atom) break;
  }
  return dedicated;
}

// Walks backward from the atom's reference clocks. The PLLs found are appended to the caller's
// vector, which is not cleared, and a PLL that feeds two reference clock inputs appears twice.
bool CUT_PLL_UTIL::is_pll_cascaded(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>* upstream) {
  KASSERT(atom != 0);
  check_is_pll(atom, "atom->is_pll() || atom->is_hssi_pll()");
  bool result = false;
  for (CDB_ATOM_ITERM const* term : atom->iterms()) {
    if (!is_live_reference_clock(term)) continue;
    bool through_clkbuf = false;
    SOURCE const source = reference_source(term, &through_clkbuf);
    if (!is_pll_clock(source)) continue;
    upstream->push_back(source.atom);
    result = true;
  }
  return result;
}

// The forward counterpart of is_pll_cascaded, looking through at most one clock buffer. The
// output's port type is not tested here, whereas is_pll_cascaded accepts CLOCK_OUT alone. One
// entry is appended per input reached, so a downstream PLL can appear more than once.
bool CUT_PLL_UTIL::is_used_as_upstream_pll(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>* downstream) {
  KASSERT(atom != 0);
  check_is_pll(atom, "atom->is_pll()||atom->is_hssi_pll()");
  bool result = false;
  for (CDB_ATOM_OTERM* oterm : atom->oterms()) {
    for (CDB_ATOM_ITERM* term : oterm->fanout(FLAT)) {
      if (!is_live(term)) continue;
      CDB_ATOM_NODE* dest = term->get_atom();
      if (dest->is_clkbuf() && term->is_used_as(DB_IN_CLK)) {
        CDB_ATOM_OTERM* out = dest->get_output_term_by_type(CLOCK_OUT, 0);
        if (!out) continue;
        for (CDB_ATOM_ITERM* load : out->fanout(FLAT)) {
          if (!is_live(load) || !load->get_atom()->is_pll() || !load->is_used_as(DB_CLOCK)) continue;
          downstream->push_back(load->get_atom());
          result = true;
        }
      } else if (dest->is_pll() && term->is_used_as(DB_CLOCK)) {
        downstream->push_back(dest);
        result = true;
      }
    }
  }
  return result;
}

// --- Compensation.

CDB_ATOM_OTERM* CUT_PLL_UTIL::get_compensated_clkout_oterm(CDB_ATOM_NODE* pll_atom) {
  KASSERT(pll_atom != 0);
  // The number of the clock type doubles as port index in the loop below: a value of 2 matches the
  // connected CLOCK_OUT with index 2. The global and regional types name a network and not an
  // output, so they leave first with null. Null also means that the compensated output is
  // unconnected.
  CDB_PLL_CLOCK_TYPE_ENUM const compensated = get_compensate_clock(pll_atom);
  if (compensated == CDB_PLL_CLOCK_TYPE_GLOBAL_CLK || compensated == CDB_PLL_CLOCK_TYPE_REGIONAL_CLK) return nullptr;
  for (CDB_ATOM_OTERM* oterm : pll_atom->oterms())
    if (cdb_is_connected(oterm, FLAT) && oterm->is_used_as(CLOCK_OUT) && oterm->get_port_index() == compensated)
      return oterm;
  return nullptr;
}

// The order of the tests is the order of precedence: atom bits, use as a transceiver PLL, a
// network named as the compensated clock, and last the loads of the compensated output.
int CUT_PLL_UTIL::get_compensated_clkout_global_type(CDB_ATOM_NODE* pll_atom) {
  KASSERT(pll_atom != 0);
  for (CDB_ATOM_BITS_ENUM bit : {CDB_ATOM_BITS_21, CDB_ATOM_BITS_18, CDB_ATOM_BITS_20})
    if (pll_atom->bit_is_legal(bit) && pll_atom->test_bit(bit)) return CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK;
  if (is_used_as_hssi_pll(pll_atom) && !skip_set_pll_compensation_mode_to_lvds_check())
    return CDB_ATOM_ITERM_GLOBAL_TYPE_8;
  CDB_PLL_CLOCK_TYPE_ENUM const compensated = get_compensate_clock(pll_atom);
  if (compensated == CDB_PLL_CLOCK_TYPE_GLOBAL_CLK) return CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK;
  if (compensated == CDB_PLL_CLOCK_TYPE_REGIONAL_CLK) return CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK;
  CDB_ATOM_OTERM* oterm = get_compensated_clkout_oterm(pll_atom);
  if (!oterm) return CDB_ATOM_ITERM_GLOBAL_TYPE_NONE;
  // The first load with an answer of 0 or above decides. If load 1 is an ordinary input that
  // yields -1 and load 2 enters a regional clock buffer, the regional type is returned and later
  // loads are not looked at.
  for (CDB_ATOM_ITERM const* term : oterm->fanout(FLAT)) {
    CDB_ATOM_NODE const* dest = term->get_atom();
    bool const into_clkbuf = dest->is_clkbuf() && term->is_used_as(DB_IN_CLK);
    int const decided = into_clkbuf ? global_type_of_clkbuf(dest) : global_type_of_term(term);
    if (decided >= 0) return decided;
  }
  return CDB_ATOM_ITERM_GLOBAL_TYPE_NONE;
}

bool CUT_PLL_UTIL::check_iqtxrxclk_compensation_path(CDB_ATOM_NODE const* pll, int*, int*) {
  KASSERT(pll != NULL);
  if (!pll->implements(DB_IPORT_PLL_REFCLK_IN0)) return false;
  CDB_ATOM_ITERM const* iterm = pll->get_input_term_by_type(DB_IPORT_PLL_REFCLK_IN0, 0);
  if (!cdb_is_connected(iterm)) return false;
  CDB_ATOM_OTERM const* oterm = iterm->get_source(FLAT);
  KASSERT(oterm != NULL);
  CDB_ATOM_NODE const* atom = oterm->get_atom();
  KASSERT(atom != NULL);
  while (CUT_CLKBUF_UTIL::is_pure_clkbuf(atom)) {
    iterm = atom->get_input_term_by_type(DB_IN_CLK, 0);
    KASSERT(::cdb_is_connected(iterm) && !iterm->is_vcc_or_gnd());
    oterm = iterm->get_source(FLAT);
    KASSERT(oterm != NULL);
    atom = oterm->get_atom();
    KASSERT(atom != NULL);
  }
  return false;
}

void CUT_PLL_UTIL::get_pll_clock_out_compensated_input_candidates(CDB_ATOM_OTERM const* clock_out,
                                                                  std::list<CDB_ATOM_NODE*>* candidates) {
  std::unordered_set<CDB_ATOM_NODE const*> entered;
  add_candidates(clock_out, candidates, entered);
}

void CUT_PLL_UTIL::get_pll_clock_out_compensated_inputs(CDB_ATOM_OTERM const* clock_out, DEV_FAMILY_ENUM family,
                                                        std::list<CDB_ATOM_NODE*>* compensated_input_pad_list) {
  KASSERT(compensated_input_pad_list != NULL);
  // Cleared before the null test, so a null clock_out yields an empty list and not the entries of
  // an earlier call.
  compensated_input_pad_list->clear();
  if (!clock_out) return;
  std::list<CDB_ATOM_NODE*> candidates;
  get_pll_clock_out_compensated_input_candidates(clock_out, &candidates);
  std::unique_ptr<CUT_ATOM_IO> const cut_io_util(CUT_ATOM_IO::create_util(nullptr, family, false));
  KASSERT(cut_io_util != NULL);
  for (CDB_ATOM_NODE* candidate : candidates)
    if (cut_io_util->is_pll_compensated(candidate)) compensated_input_pad_list->push_back(candidate);
}

bool CUT_PLL_UTIL::skip_set_pll_compensation_mode_to_lvds_check() {
  return cfg_is_on("cut_skip_set_pll_compensation_mode_to_lvds_check", false);
}

// --- Output paths to pins.

bool CUT_PLL_UTIL::is_output_path_simple(CDB_ATOM_ITERM const* iterm) {
  // The kind of the destination picks the rule, and each rule also requires that the clock enters
  // at the data input. A null term or another kind of destination is not simple.
  if (!iterm) return false;
  CDB_ATOM_NODE const* dest = iterm->get_atom();
  if (dest->is_output() && !dest->is_io_pad()) return is_simple_output_pin(iterm, dest);
  if (dest->is_io_obuf()) return iterm->is_used_as(DB_IPORT_OBUF_DATAIN) && cut_pll_is_simple_obuf(dest);
  if (dest->is_pseudo_diff_out() && iterm->is_used_as(DB_IPORT_IBUF_DATAIN)) return is_simple_pseudo_diff_out(dest);
  return false;
}

// --- VCO-bypass general-purpose PLL.

bool CUT_PLL_UTIL::is_vco_bypass_gpll(CDB_ATOM_NODE const* pll) {
  // Looks for a PLL with exactly one used clock output whose counter has test source 1 and mode 0,
  // the mode that cut_pll_view_mapper.cpp names bypass.
  if (!pll->is_pll()) return false;
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const record = get_real_internal_parameters(pll);
  int const clocks = get_num_of_clk(pll);
  // Index of the one used clock. If clocks 0 and 3 are used, this is 0 when index 3 is met, and
  // the answer is false at once.
  int used = -1;
  for (int index = 0; index < clocks; ++index) {
    if (!is_output_clock_used(pll, CLOCK_OUT, static_cast<unsigned short>(index))) continue;
    if (used >= 0) return false;
    used = index;
  }
  if (used < 0) return false;
  CDB_PLL_COUNTER_TYPE_ENUM const counter = record.get_clk_counter(CLOCK_OUT, static_cast<unsigned short>(used));
  // The test for an invalid counter has to come first, because the counter is then the key for its
  // settings.
  if (counter == CDB_PLL_COUNTER_TYPE_INVALID || record.get_counter_test_source(counter) != 1 ||
      record.get_counter_mode(counter) != 0)
    return false;
  // Without the switch the transceiver connection of the output is not recognised.
  return cfg_is_on("skip_vco_bypass_hssi_pll_connection_check", false);
}

// --- Scan-reconfiguration remap logic cells.

bool CUT_PLL_UTIL::check_scan_reconfig_port(CDB_ATOM_ITERM* iterm) {
  KASSERT(iterm != NULL);
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  KASSERT(atom != NULL);
  // On a PLL just the scan reconfiguration ports lead on. On another atom each input does, because
  // the walk is by then inside the logic that drives those ports.
  if (!atom->is_pll()) return true;
  switch (iterm->get_port_type()) {
    case DB_IPORT_182:
    case DB_IPORT_PLL_SCAN_RECONFIG:
    case DB_IPORT_PLL_SCAN_DATA:
    case DB_IPORT_PLL_SCAN_ENABLE: return true;
    default: return false;
  }
}

// Walks backward, breadth first, from the PLL's scan ports and collects the logic cells that carry
// a remap index in range. The set is added to and not cleared. The PLL is in `visited` from the
// start, so a loop through logic back to it ends.
void CUT_PLL_UTIL::find_scan_reconfig_remap_lcells_for_this_pll(CDB_ATOM_NODE* pll, std::set<CDB_ATOM_NODE*>* lcells) {
  KASSERT(pll->is_pll());
  bool const debug = is_remap_debug_on();
  int const limit = get_number_of_remap_lut_inputs(get_pll_type(pll));
  std::deque<std::pair<CDB_ATOM_NODE*, int>> queue{{pll, 0}};
  std::unordered_set<CDB_ATOM_NODE const*> visited{pll};
  while (!queue.empty()) {
    auto const [atom, level] = queue.front();
    queue.pop_front();
    int index = 0;
    if (atom->is_lcell_comb() && remap_index_of(atom, &index)) {
      // Both ends belong to the range: a limit of 4 admits 0 to 4. An accepted cell ends its
      // branch, so the logic that feeds it is not searched through this cell.
      if (index >= 0 && index <= limit) {
        lcells->insert(atom);
        if (debug)
          msg_vdebug_impl(2, "Found scan remapping lcell %s, with index number %i", atom->get_string_hpath().c_str(),
                          index);
        continue;
      }
      // An index out of range causes no more than a debug message; the cell then counts as
      // ordinary logic and its inputs are followed.
      if (debug)
        msg_vdebug_impl(2,
                        "Found remapping lcell \"%s\" with PLL_SCAN_RECONFIG_COUNTER_REMAP_LCELL acf assignment that "
                        "has an illegal argument",
                        atom->get_string_hpath().c_str());
    }
    // An atom at level 10 has already been tested above; this line just keeps its inputs out of
    // the queue.
    if (level >= REMAP_SEARCH_DEPTH) continue;
    for (CDB_ATOM_ITERM* term : atom->iterms()) {
      if (!cdb_is_connected(term) || !check_scan_reconfig_port(term)) continue;
      CDB_ATOM_OTERM const* source = term->get_source(FLAT);
      CDB_ATOM_NODE* source_atom = source ? source->get_atom() : nullptr;
      // An atom is marked when it is queued and not when it is taken out, so several inputs that
      // share a source queue it once.
      if (!source_atom || !visited.insert(source_atom).second) continue;
      // A wire LUT adds no level. For a PLL fed by a wire LUT that is fed by a cell, the LUT stays
      // at level 0 and the cell gets level 1.
      queue.emplace_back(source_atom, CUT_LCELL_UTIL::atom_is_wire_lut(source_atom) ? level : level + 1);
    }
  }
}

// Derives the type from the number of remap cells found. Three cells turn an enhanced PLL into the
// fast type and leave the other admitted types as they are; four cells give the enhanced type.
// Another count, including none, gives the invalid type.
CDB_PLL_TYPE_ENUM CUT_PLL_UTIL::get_reconfig_type(CDB_ATOM_NODE const* pll) {
  CDB_PLL_TYPE_ENUM const type = get_pll_type(pll);
  switch (type) {
    case CDB_PLL_TYPE_ENHANCED:
    case CDB_PLL_TYPE_FAST:
    case CDB_PLL_TYPE_GPLL:
    case CDB_PLL_TYPE_MPLL: break;
    default: return CDB_PLL_TYPE_INVALID;
  }
  std::set<CDB_ATOM_NODE*> lcells;
  find_scan_reconfig_remap_lcells_for_this_pll(const_cast<CDB_ATOM_NODE*>(pll), &lcells);
  if (lcells.size() == 3) return type == CDB_PLL_TYPE_ENHANCED ? CDB_PLL_TYPE_FAST : type;
  if (lcells.size() == 4) return CDB_PLL_TYPE_ENHANCED;
  return CDB_PLL_TYPE_INVALID;
}
