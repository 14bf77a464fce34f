/*
 * Answers questions about pads with a special role: which transceiver, clock divider or PLL atom
 * stands behind a pad, whether it connects to UIB or HPS atoms or stays inside the package, and
 * which tiles and traits the current device has. Pad queries start at the pad's input or output
 * buffer and step over flattened connections, checking port types on the way. The transceiver
 * look-ups build on one another, from pad to PMA to clock divider to PLL. Some queries answer a
 * missing link with null or false, others raise an internal error, so callers must know which kind
 * they use.
 */
#include <array>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_hssi_util_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "hinf/hinf_device_data.h"
#include "ktl/ktl_ascii.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

using namespace cut_atom_io_terms;

// Objects of one source file are initialised in order of definition, so this one is constructed
// before the call below and before the tile map.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the call for its effect during static initialisation and stores 0; the
// variable itself carries no information.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Names of the device's I/O tile kinds.
std::map<CUT_ATOM_IO::TILE, std::string> const tile_to_string_map = {
    {CUT_ATOM_IO::TILE_IO96B_REVB0, "io96b_revb0"}, {CUT_ATOM_IO::TILE_IO96B, "io96b"},
    {CUT_ATOM_IO::TILE_IO96A, "io96a"},             {CUT_ATOM_IO::TILE_NONE, ""},
    {CUT_ATOM_IO::TILE_HVIO, "hvio"}};
// Whether every UIB buffer counts as a mid-stack one.
CFG_READ_ONCE_SWITCH const l_all_uib_buf_midstack("cut_all_uib_buf_considered_midstack", false);

// Seen from the pad: its data input is driven by the output buffer and its data output feeds the
// input buffer, so walks go backward from the first and forward from the second.
constexpr DB_INPUT_PORT_TYPE PAD_FROM_OBUF = DB_IPORT_PAD_DATAIN;
constexpr DB_OUTPUT_PORT_TYPE PAD_TO_IBUF = DB_OPORT_PAD_DATAOUT;
constexpr DB_INPUT_PORT_TYPE PLL_REFCLK_IN = DB_CLOCK;
constexpr DB_INPUT_PORT_TYPE CLOCK_ATOM_IN = DB_IN_CLK;
constexpr DB_OUTPUT_PORT_TYPE CLOCK_ATOM_OUT = DB_OPORT_PLL_IO_CLOCK0;
// Reference-clock inputs of a TX PMA buffer, in the order they are tried.
constexpr std::array<DB_INPUT_PORT_TYPE, 5> TX_PMA_REFCLK_INS = {
    DB_IPORT_PMA_REFCLK_IN_698, DB_IPORT_PMA_REFCLK_IN_489, DB_IPORT_PMA_REFCLK_IN_700, DB_IPORT_PMA_REFCLK_IN_702,
    DB_IPORT_PMA_REFCLK_IN_695};
constexpr DB_INPUT_PORT_TYPE RX_PMA_RECOVER_DATA_IN = DB_IPORT_PMA_RECOVER_DATA_IN;
constexpr DB_INPUT_PORT_TYPE RX_PMA_DATA_IN = DB_IPORT_PMA_RX_BUF_DATA_IN;
constexpr DB_OUTPUT_PORT_TYPE TX_PMA_DATA_OUT = DB_OPORT_PMA_TX_BUF_DATA_OUT;
constexpr DB_INPUT_PORT_TYPE DIVIDER_CLK_IN = DB_IPORT_CLK_DIVIDER_CLK_IN;
constexpr DB_INPUT_PORT_TYPE UIB_MIDSTACK_IN = DB_IPORT_UIB_MIDSTACK_IN;
constexpr DB_OUTPUT_PORT_TYPE UIB_MIDSTACK_OUTS[] = {DB_OPORT_UIB_MIDSTACK_OUT_21310, DB_OPORT_UIB_MIDSTACK_OUT_21311};
// Buffer usage of a buffer that stays inside the package.
constexpr int BUFFER_USAGE_INPACKAGE = 6;
constexpr DEV_ELEMENT_ENUM HPS_ELEMENT = DEV_ELEMENT_HPS;

// The UIB input ports resolved by name, and the UIB transceiver atom-type symbol.
struct UIB_NAMES {
  // A name the input-port enum does not know comes back as the enum's maximum and is dropped.
  // Known ports are packed to the front: if only the second and fourth names resolve, they land in
  // ports[0] and ports[1] and count is 2. Entries from count on are mere zero initialisation and
  // must not be read as ports.
  UIB_NAMES() {
    for (char const* name : {"DB_IPORT_TEMP0", "DB_IPORT_TEMP1", "DB_IPORT_TEMP2", "DB_IPORT_CATTRIP"}) {
      auto const port = dsym_symbol_to_enum<DB_INPUT_PORT_TYPE>(KSYM::use(dsym_get_namespace<DB_INPUT_PORT_TYPE>(), name));
      if (port != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()) ports[count++] = port;
    }
  }
  std::array<DB_INPUT_PORT_TYPE, 4> ports{};
  unsigned count = 0;
  KSYM const trans_phy = KSYM::use(dsym_get_namespace<CDB_ATOM_TYPE>(), "UIB_TRANS_PHY");
};

// Built on the first call rather than at static initialisation, so the symbol look-ups wait until
// a UIB query needs them; later calls share the same object.
UIB_NAMES const& uib_names() {
  static UIB_NAMES const names;
  return names;
}

// Callers dereference the pad right after this check, so it relies on the internal error not
// returning.
void check_pad(CDB_ATOM_NODE const* pad, char const* text) {
  if (!(pad != NULL && pad->is_io_pad())) KINTERNAL_ERROR(text);
}

// Passes null through, which lets callers chain it onto a port look-up that found no term.
CDB_ATOM_OTERM* source_of(CDB_ATOM_ITERM const* iterm) {
  return iterm ? iterm->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
}

bool is_uib_atom(CDB_ATOM_NODE const* atom) { return atom->is_uib(); }

// Compares by symbol because the transceiver type is known here only by name, not by an enum
// constant.
bool is_uib_or_trans_phy(CDB_ATOM_NODE const* atom) {
  return atom->is_uib() || dsym_enum_to_symbol(atom->get_atom_type()) == uib_names().trans_phy;
}

bool is_named_uib_port(CDB_ATOM_ITERM const* iterm) {
  UIB_NAMES const& names = uib_names();
  for (unsigned i = 0; i < names.count; ++i)
    if (iterm->is_used_as(names.ports[i])) return true;
  return false;
}

// Walks back from the pad through its output buffer to the atom driving the buffer's data input.
// Any gap on the way, a tied input or a driver that is not a UIB atom gives false. A UIB driver at
// one of the two mid-stack outputs qualifies by itself; at another output the configuration switch
// decides.
bool is_uib_output_pad(CDB_ATOM_NODE const* pad) {
  CDB_ATOM_OTERM const* from_obuf = source_of(pad->get_input_term_by_type(PAD_FROM_OBUF));
  CDB_ATOM_NODE const* obuf = from_obuf ? from_obuf->get_atom() : nullptr;
  CDB_ATOM_ITERM const* data_in = obuf ? obuf->get_input_term_by_type(OBUF_DATA_IN) : nullptr;
  if (!data_in || is_tied(data_in)) return false;
  CDB_ATOM_OTERM const* source = source_of(data_in);
  if (!source || !source->get_atom() || !is_uib_atom(source->get_atom())) return false;
  for (DB_OUTPUT_PORT_TYPE port : UIB_MIDSTACK_OUTS)
    if (source->is_used_as(port)) return true;
  return l_all_uib_buf_midstack.is_on();
}

// The forward counterpart of the output test, looking only at the first flattened fan-out of the
// pad and then of the buffer. It accepts more than the output side does: the UIB transceiver type
// counts as well, and so do the input ports resolved by name.
bool is_uib_input_pad(CDB_ATOM_NODE const* pad) {
  CDB_ATOM_NODE const* ibuf = atom_of(first_flat_fanout(pad->get_output_term_by_type(PAD_TO_IBUF)));
  CDB_ATOM_ITERM const* fanout = ibuf ? first_flat_fanout(ibuf->get_output_term_by_type(POS_OUT)) : nullptr;
  if (!fanout || is_tied(fanout) || !fanout->get_atom() || !is_uib_or_trans_phy(fanout->get_atom())) return false;
  return fanout->is_used_as(UIB_MIDSTACK_IN) || l_all_uib_buf_midstack.is_on() || is_named_uib_port(fanout);
}

// Meant for a term already found to be driven, so a missing source or atom here is an inconsistent
// netlist and raises an internal error instead of giving null.
CDB_ATOM_NODE const* checked_hps_source(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_OTERM const* oterm = source_of(iterm);
  if (!(NULL != oterm)) KINTERNAL_ERROR("NULL != oterm");
  CDB_ATOM_NODE const* src_atom = oterm->get_atom();
  if (!(NULL != src_atom)) KINTERNAL_ERROR("NULL != src_atom");
  return src_atom;
}

bool hps_feeds_output(CDB_ATOM_NODE const* pin) {
  CDB_ATOM_NODE const* obuf = CUT_ATOM_IO::get_output_buffer(pin);
  CDB_ATOM_ITERM const* data_in = obuf ? obuf->get_input_term_by_type(OBUF_DATA_IN) : nullptr;
  // The driven test must come first: an unconnected or missing data input is a plain false,
  // whereas the checked look-up would stop on it.
  return is_driven(data_in) && CUT_UTIL::is_hps_hhp_atom(checked_hps_source(data_in));
}

bool input_feeds_hps(CDB_ATOM_NODE const* pin) {
  CDB_ATOM_NODE const* ibuf = CUT_ATOM_IO::get_input_buffer(pin);
  CDB_ATOM_OTERM const* out = ibuf ? ibuf->get_output_term_by_type(POS_OUT) : nullptr;
  if (!cut_is_connected(out)) return false;
  // Goes through the fan-outs until one matches, since an input buffer may feed other logic
  // besides the HPS atom.
  for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN)) {
    if (!fanout->get_atom()) KINTERNAL_ERROR("Encountered iterm with null node");
    if (CUT_UTIL::is_hps_hhp_atom(fanout->get_atom())) return true;
  }
  return false;
}

[[noreturn]] void wrong_inpackage_atom() {
  KINTERNAL_ERROR("is_inpackage_pad() must be called on PAD/IBUF/OBUF atom");
}

// The usage is meaningful only when this returns true; callers test the result before they compare
// the value.
bool read_buffer_usage(CDB_ATOM_NODE const* buffer, int* usage) {
  return cga_current_interface()->get_enum_data(buffer, CGA_ENUM_BUFFER_USAGE, usage);
}

// The positive single-ended output buffer a pseudo-differential output atom drives.
CDB_ATOM_NODE const* positive_obuf_of_pseudo_diff(CDB_ATOM_NODE const* pseudo_diff) {
  CDB_ATOM_NODE const* obuf = atom_of(first_flat_fanout(pseudo_diff->get_output_term_by_type(POS_OUT)));
  return obuf && obuf->is_io_obuf() ? obuf : nullptr;
}

// Transceiver atoms, by the atom's own test, by a device element in a transceiver
// tile, or by the device's transceiver element kinds.
bool is_transceiver_atom(CDB_ATOM_NODE const* atom) {
  return atom->is_hssi() || hinf_is_hssi_tile(static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number)) ||
         CUT_HSSI_UTIL::is_hssi_atom(atom);
}

struct SUFFIX_PAIR {
  std::string_view pos;
  std::string_view neg;
};
// Tried in this order and in both directions. The first two pairs end in an underscore and so
// match inside a name, while the last one matches only at its end.
constexpr SUFFIX_PAIR COMPLEMENT_SUFFIXES[] = {{"_P_", "_N_"}, {"_INP_", "_INN_"}, {"_P", "_N"}};

// Where the suffix occurs first, when that occurrence counts as a suffix: a suffix
// ending in "_" may stand anywhere, any other must end the name.
std::string_view::size_type suffix_at(std::string_view name, std::string_view suffix) {
  auto const at = name.find(suffix);
  if (at == std::string_view::npos) return at;
  return suffix.back() == '_' || at + suffix.size() == name.size() ? at : std::string_view::npos;
}

// The port name with its first matching suffix swapped for its twin; empty when
// no suffix matches.
std::string complement_port_name(std::string_view name) {
  for (SUFFIX_PAIR const& pair : COMPLEMENT_SUFFIXES) {
    for (auto [from, to] : {std::pair{pair.pos, pair.neg}, std::pair{pair.neg, pair.pos}}) {
      auto const at = suffix_at(name, from);
      if (at == std::string_view::npos) continue;
      std::string complement(name);
      complement.replace(at, from.size(), to);
      return complement;
    }
  }
  return {};
}

void debug_found_complement(std::string const& name) {
  msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf("Found COMP %s", name.c_str()).c_str());
}

// A port that exists but has no source does not count, so false covers both an absent and an
// undriven port.
bool has_driven_input_named(CDB_ATOM_NODE const* atom, std::string const& name) {
  for (CDB_ATOM_ITERM const* iterm : atom->iterms()) {
    if (iterm->get_port_symbol().cname() != name || !source_of(iterm)) continue;
    debug_found_complement(name);
    return true;
  }
  return false;
}

bool has_loaded_output_named(CDB_ATOM_NODE const* atom, std::string const& name) {
  for (CDB_ATOM_OTERM const* oterm : atom->oterms()) {
    if (oterm->get_port_symbol().cname() != name || !oterm->has_fanout(CDB_TRAVERSE::FLATTEN)) continue;
    debug_found_complement(name);
    return true;
  }
  return false;
}

// Gives 0 when no transceiver fan-out has a name with a complement, 1 when the complementary input
// on the same atom is driven and 2 when it is not. The loop does not stop at a match, so with
// several such fan-outs the last one determines the result.
int receive_pin_no_comp(CDB_ATOM_NODE const* ibuf) {
  CDB_ATOM_OTERM const* out = ibuf->get_output_term_by_type(POS_OUT);
  if (!cut_is_connected(out)) return 0;
  int result = 0;
  for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE const* atom = fanout->get_atom();
    if (!is_transceiver_atom(atom)) continue;
    std::string const complement = complement_port_name(fanout->get_port_symbol().cname());
    if (complement.empty()) continue;
    result = has_driven_input_named(atom, complement) ? 1 : 2;
  }
  return result;
}

// Uses the same codes as the receive side, but looks at the single driver of the buffer and asks
// whether the complementary output has a fan-out. A transceiver port whose name has no complement
// gives 1 here, while the receive side skips such a port and may end with 0.
int transmit_pin_no_comp(CDB_ATOM_NODE const* obuf) {
  CDB_ATOM_ITERM const* data_in = obuf->get_input_term_by_type(OBUF_DATA_IN);
  if (!is_driven(data_in)) return 0;
  CDB_ATOM_OTERM const* source = source_of(data_in);
  if (!source || !is_transceiver_atom(source->get_atom())) return 0;
  std::string const complement = complement_port_name(source->get_port_symbol().cname());
  if (complement.empty()) return 1;
  return has_loaded_output_named(source->get_atom(), complement) ? 1 : 2;
}

DEV_DEVICE const* checked_current_device() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!(device != NULL)) KINTERNAL_ERROR("device != NULL");
  return device;
}

}  // namespace

// Requires both the atom kind and the exact output port, so a buffer driven from another output of
// the same PMA atom gives null. The flag goes straight to the buffer look-up, before it is known
// whether a PMA will be found.
CDB_ATOM_NODE* CUT_ATOM_IO::get_hssi_tx_pma_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_pad(pad, "pad != 0 && pad->is_io_pad()");
  CDB_ATOM_NODE const* obuf = get_output_buffer(pad, neg);
  CDB_ATOM_ITERM const* data_in = obuf ? obuf->get_input_term_by_type(OBUF_DATA_IN) : nullptr;
  if (!is_driven(data_in)) return nullptr;
  CDB_ATOM_OTERM const* source = source_of(data_in);
  if (!source || !source->get_atom()->is_hssi_pma_tx_buf() || !source->is_used_as(TX_PMA_DATA_OUT)) return nullptr;
  return source->get_atom();
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_hssi_rx_pma_from_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  check_pad(pad, "pad != 0 && pad->is_io_pad()");
  CDB_ATOM_NODE const* ibuf = get_input_buffer(pad, neg);
  CDB_ATOM_OTERM const* out = ibuf ? ibuf->get_output_term_by_type(POS_OUT) : nullptr;
  if (!cut_is_connected(out)) return nullptr;
  // Only the first flattened fan-out is considered; a PMA atom further down the list is not found.
  CDB_ATOM_ITERM const* fanout = first_flat_fanout(out);
  CDB_ATOM_NODE* pma = atom_of(fanout);
  return pma && pma->is_hssi_pma_rx_buf() && fanout->is_used_as(RX_PMA_DATA_IN) ? pma : nullptr;
}

// Searches without the flag first and asks for the polarity only once a PMA is found, so a null
// result leaves the caller's flag as it was. The combined look-up below needs this when it tries
// the receive side and then falls back to the transmit side.
CDB_ATOM_NODE* CUT_ATOM_IO::get_pma_from_transceiver_tx_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  CDB_ATOM_NODE* pma = get_hssi_tx_pma_from_pad(pad, nullptr);
  if (pma && neg) get_output_buffer(pad, neg);
  return pma;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_pma_from_transceiver_rx_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  CDB_ATOM_NODE* pma = get_hssi_rx_pma_from_pad(pad, nullptr);
  if (pma && neg) get_input_buffer(pad, neg);
  return pma;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_pma_from_transceiver_pad(CDB_ATOM_NODE const* pad, bool* neg) {
  if (CDB_ATOM_NODE* pma = get_pma_from_transceiver_rx_pad(pad, neg)) return pma;
  return get_pma_from_transceiver_tx_pad(pad, neg);
}

// Expects a pad already known to be a transceiver transmit pad: a missing PMA, reference clock or
// driver raises an internal error, where the PMA look-ups return null.
CDB_ATOM_NODE* CUT_ATOM_IO::get_clock_divider_from_transceiver_tx_pad(CDB_ATOM_NODE const* pad_atom, bool* neg) {
  check_pad(pad_atom, "pad_atom != NULL && pad_atom->is_io_pad()");
  CDB_ATOM_NODE const* pma = get_pma_from_transceiver_tx_pad(pad_atom, neg);
  if (!(pma != NULL)) KINTERNAL_ERROR("pma != NULL");
  CDB_ATOM_ITERM const* refclkin = nullptr;
  // The first connected input in table order wins. If none is connected, the loop ends with the
  // last port's term, which may be null or unconnected, and the check after the loop catches that.
  for (DB_INPUT_PORT_TYPE port : TX_PMA_REFCLK_INS) {
    refclkin = pma->get_input_term_by_type(port);
    if (cut_is_connected(refclkin)) break;
  }
  if (!cut_is_connected(refclkin)) KINTERNAL_ERROR("::cdb_is_connected(refclkin)");
  CDB_ATOM_OTERM const* analogrefclkout = source_of(refclkin);
  if (!cut_is_connected(analogrefclkout)) KINTERNAL_ERROR("::cdb_is_connected(analogrefclkout)");
  CDB_ATOM_NODE* clock_divider = analogrefclkout->get_atom();
  if (!(clock_divider != NULL)) KINTERNAL_ERROR("clock_divider != NULL");
  return clock_divider;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_clock_divider_from_transceiver_rx_pad(CDB_ATOM_NODE const*, bool*) {
  KINTERNAL_ERROR("There is no clock divider on the RX path");
}

// For an input pad this ends in the internal error of the receive variant, so callers should ask
// only for transmit pads. A pad that is neither input nor output by these tests gives null.
CDB_ATOM_NODE* CUT_ATOM_IO::get_clock_divider_from_transceiver_pad(CDB_ATOM_NODE const* pad_atom, bool* neg) {
  check_pad(pad_atom, "pad_atom != NULL && pad_atom->is_io_pad()");
  if (pad_atom->is_input()) return get_clock_divider_from_transceiver_rx_pad(pad_atom, neg);
  if (pad_atom->is_output()) return get_clock_divider_from_transceiver_tx_pad(pad_atom, neg);
  return nullptr;
}

// Adds one step to the clock divider look-up, from the divider's clock input back to its driver,
// and keeps its strictness: every missing link is an internal error.
CDB_ATOM_NODE* CUT_ATOM_IO::get_pll_from_transceiver_tx_pad(CDB_ATOM_NODE const* pad_atom, bool* neg) {
  check_pad(pad_atom, "pad_atom != NULL && pad_atom->is_io_pad()");
  CDB_ATOM_NODE const* clock_divider = get_clock_divider_from_transceiver_tx_pad(pad_atom, neg);
  if (!(clock_divider != NULL)) KINTERNAL_ERROR("clock_divider != NULL");
  CDB_ATOM_ITERM const* clkin = clock_divider->get_input_term_by_type(DIVIDER_CLK_IN);
  if (!cut_is_connected(clkin)) KINTERNAL_ERROR("::cdb_is_connected(clkin)");
  CDB_ATOM_OTERM const* clk = source_of(clkin);
  if (!cut_is_connected(clk)) KINTERNAL_ERROR("::cdb_is_connected(clk)");
  CDB_ATOM_NODE* pll = clk->get_atom();
  if (!(pll != NULL)) KINTERNAL_ERROR("pll != NULL");
  return pll;
}

// The receive path has no divider to pass; the atom driving the PMA's recovered-data input is the
// answer.
CDB_ATOM_NODE* CUT_ATOM_IO::get_pll_from_transceiver_rx_pad(CDB_ATOM_NODE const* pad_atom, bool* neg) {
  check_pad(pad_atom, "pad_atom != NULL && pad_atom->is_io_pad()");
  CDB_ATOM_NODE const* pma_atom = get_pma_from_transceiver_rx_pad(pad_atom, neg);
  if (!(pma_atom != NULL)) KINTERNAL_ERROR("pma_atom != NULL");
  CDB_ATOM_ITERM const* recoverdatain = pma_atom->get_input_term_by_type(RX_PMA_RECOVER_DATA_IN);
  if (!cut_is_connected(recoverdatain)) KINTERNAL_ERROR("::cdb_is_connected(recoverdatain)");
  CDB_ATOM_OTERM const* dataout = source_of(recoverdatain);
  if (!cut_is_connected(dataout)) KINTERNAL_ERROR("::cdb_is_connected(dataout)");
  CDB_ATOM_NODE* pll = dataout->get_atom();
  if (!(pll != NULL)) KINTERNAL_ERROR("pll != NULL");
  return pll;
}

CDB_ATOM_NODE* CUT_ATOM_IO::get_pll_from_transceiver_pad(CDB_ATOM_NODE const* pad_atom, bool* neg) {
  check_pad(pad_atom, "pad_atom != NULL && pad_atom->is_io_pad()");
  if (pad_atom->is_input()) return get_pll_from_transceiver_rx_pad(pad_atom, neg);
  if (pad_atom->is_output()) return get_pll_from_transceiver_tx_pad(pad_atom, neg);
  return nullptr;
}

// Follows the first fan-out of the input buffer. A reference-clock port there gives its atom
// directly; a clock atom's input is crossed once, to the first fan-out of that atom's output. Any
// other port gives null, but a pad that is not an input raises an internal error.
CDB_ATOM_NODE* CUT_ATOM_IO::get_pll_from_input_pad(CDB_ATOM_NODE const* pad_atom) {
  if (!(pad_atom != NULL && pad_atom->is_io_pad() && pad_atom->is_input())) {
    KINTERNAL_ERROR("pad_atom != NULL && pad_atom->is_io_pad() && pad_atom->is_input()");
  }
  CDB_ATOM_NODE const* ibuf = get_input_buffer(pad_atom);
  CDB_ATOM_ITERM const* fanout = ibuf ? first_flat_fanout(ibuf->get_output_term_by_type(POS_OUT)) : nullptr;
  if (!fanout) return nullptr;
  if (fanout->is_used_as(PLL_REFCLK_IN)) return fanout->get_atom();
  if (!fanout->is_used_as(CLOCK_ATOM_IN)) return nullptr;
  return atom_of(first_flat_fanout(fanout->get_atom()->get_output_term_by_type(CLOCK_ATOM_OUT)));
}

bool CUT_ATOM_IO::is_uib_pad(CDB_ATOM_NODE const* atom) {
  if (!(atom != nullptr)) KINTERNAL_ERROR("atom != nullptr");
  if (!atom->is_io_pad()) KINTERNAL_ERROR("atom->is_io_pad()");
  if (atom->is_output()) return is_uib_output_pad(atom);
  if (atom->is_input()) return is_uib_input_pad(atom);
  KINTERNAL_ERROR("Invalid I/O buffer connectivity");
}

bool CUT_ATOM_IO::is_hps_pin(CDB_ATOM_NODE const* io) {
  if (!(io != NULL && io->is_pin())) KINTERNAL_ERROR("io != NULL && io->is_pin()");
  DEV_DEVICE const* dev_device = DMGR_UTILITY::get_current_device();
  if (!(NULL != dev_device)) KINTERNAL_ERROR("NULL != dev_device");
  DEV_BASIC_INFO const* dev_basic_info = dev_device->get_basic_info();
  if (!(NULL != dev_basic_info)) KINTERNAL_ERROR("NULL != dev_basic_info");
  // A device without the element answers here, before any connection is examined, so the netlist
  // checks in the two helpers cannot fire for it.
  if (!dev_basic_info->get_element_by_enum(HPS_ELEMENT)) return false;
  return hps_feeds_output(io) || input_feeds_hps(io);
}

// Reduces the argument step by step: a boundary port becomes its input pad or, failing that, its
// output pad, and a pseudo-differential output becomes its positive output buffer. What remains
// must be a pad or a buffer, and the buffer's usage setting gives the answer.
bool CUT_ATOM_IO::is_inpackage_pad(CDB_ATOM_NODE const* atom) {
  if (!atom) wrong_inpackage_atom();
  if (atom->is_boundary_port()) {
    CDB_ATOM_NODE const* pad = get_input_pad_from_bp(atom);
    atom = pad ? pad : get_output_pad_from_bp(atom);
    if (!atom) wrong_inpackage_atom();
  }
  if (atom->is_pseudo_diff_out()) {
    atom = positive_obuf_of_pseudo_diff(atom);
    if (!atom) wrong_inpackage_atom();
  }
  if (!atom->is_io_pad() && !atom->is_io_ibuf() && !atom->is_io_obuf()) wrong_inpackage_atom();
  int usage = 0;
  if (atom->is_io_pad()) {
    CDB_ATOM_NODE const* ibuf = get_input_buffer(atom);
    // An input buffer with a readable usage settles the question, even when the answer is false.
    // The output buffer is consulted only when there is no input buffer or its usage cannot be
    // read.
    if (ibuf && read_buffer_usage(ibuf, &usage)) return usage == BUFFER_USAGE_INPACKAGE;
    atom = get_output_buffer(atom);
    if (!atom) return false;
  }
  return read_buffer_usage(atom, &usage) && usage == BUFFER_USAGE_INPACKAGE;
}

// Returns 0 when the check is switched off, the pad has no buffer or no relevant transceiver port
// is found, 1 when the complement is in use and 2 when it is not. A pad with both buffers is
// judged by its receive side alone.
int CUT_ATOM_IO::is_hssi_pin_no_comp(CDB_ATOM_NODE const* pad) {
  static CFG_READ_ONCE_SWITCH const enabled("hssi_px3_enable_no_comp_pin", true);
  if (!enabled.is_on()) return 0;
  if (CDB_ATOM_NODE const* ibuf = get_input_buffer(pad)) return receive_pin_no_comp(ibuf);
  CDB_ATOM_NODE const* obuf = get_output_buffer(pad);
  return obuf ? transmit_pin_no_comp(obuf) : 0;
}

bool CUT_ATOM_IO::device_has_tile(TILE tile) {
  auto const entry = tile_to_string_map.find(tile);
  if (entry == tile_to_string_map.end()) KINTERNAL_ERROR("Unknown CUT_ATOM_IO::TILE enum");
  std::string const& name = entry->second;
  DEV_BASIC_INFO const* info = checked_current_device()->get_basic_info();
  // This tile kind is decided by the device family, so it is answered before the part number is
  // needed or checked.
  if (ktl_ascii_contains_ignoring_case(name, "hvio")) return info->get_family_enum() == DEV_FAMILY_KESTRAMO_TX;
  DEV_PART_ENUM const part_enum = info->get_part_enum();
  if (!(part_enum != DEV_PART_INVALID)) KINTERNAL_ERROR("part_enum != DEV_PART_INVALID");
  if (part_enum == DEV_PART_GENERIC) return false;
  std::string_view const revision = DEV_PART_MANAGER::get_iobank_revision_of(part_enum);
  // The match is by substring, so a revision reading "io96b_revb0" satisfies both TILE_IO96B and
  // TILE_IO96B_REVB0. An empty name needs its own test, because an empty string is contained in
  // every revision.
  return name.empty() ? revision.empty() : ktl_ascii_contains_ignoring_case(revision, name);
}

bool CUT_ATOM_IO::device_has_dqs_in_buffer_reduction() {
  DEV_PART_MANAGER const manager;
  return manager.test_device_trait_of(checked_current_device()->get_basic_info()->get_device_enum(),
                                      DEV_DEVICE_TRAIT_HAS_DQS_IN_BUFFER_REDUCTION);
}

bool CUT_ATOM_IO::is_device_ke_phase2() {
  DEV_PART_MANAGER const manager;
  DEV_DEVICE_ENUM const device = checked_current_device()->get_basic_info()->get_device_enum();
  DEV_DEVICE_ENUM const base = manager.get_base_device_of(device);
  // The trait is looked up on the base device when there is one and on the device itself
  // otherwise, so a derived device answers as its base does. The buffer-reduction query above asks
  // about the current device directly.
  return manager.test_device_trait_of(base == DEV_DEVICE_INVALID ? device : base, DEV_DEVICE_TRAIT_HAS_UNOC);
}
