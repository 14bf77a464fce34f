/*
 * Decides whether an I/O pin is a differential transceiver pin by looking at what its input buffer
 * drives or what drives its output buffer. is_hssi_differential_pin sends the question either to a
 * path that uses the device's transceiver data or to an older path that tests atom kinds and ports
 * directly, as use_hinf_database chooses. The first path needs two port lists, which
 * compute_bufin_bufout_connections derives once per device and keeps in the static object behind
 * cluster_lists. The io_feeds queries stand apart and share one fan-out loop, io_fanout_passes.
 */
#include "cut_cdr_util_sys.h"

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "acf/acf_variables.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_cdr_util.h"
#include "cut_pll_util_sys.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_derived_option.h"
#include "hinf/hinf_device_data.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
// Evaluated during static initialization for the sake of the call; the comma operator throws its
// result away and stores 0.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// Ports of I/O atoms and buffers.
constexpr DB_OUTPUT_PORT_TYPE OWN_BUFFER_DATA_OUT = DB_COMB_OUT;
constexpr DB_OUTPUT_PORT_TYPE IBUF_DATA_OUT = DB_OPORT_BUF_DATAOUT;
constexpr DB_OUTPUT_PORT_TYPE PAD_TO_IBUF = DB_OPORT_PAD_DATAOUT;
constexpr DB_INPUT_PORT_TYPE OBUF_DATA_IN = DB_IPORT_OBUF_DATAIN;
constexpr DB_INPUT_PORT_TYPE OWN_BUFFER_DATA_IN = DB_DATA_IN;
constexpr DB_INPUT_PORT_TYPE PAD_FROM_OBUF = DB_IPORT_PAD_DATAIN;
// Clock ports of PLLs, clock buffers and reference-clock dividers.
constexpr DB_INPUT_PORT_TYPE PLL_CLOCK_IN = DB_CLOCK;
constexpr DB_INPUT_PORT_TYPE DIVIDER_CLOCK_IN = DB_IN_CLK;
constexpr DB_OUTPUT_PORT_TYPE CLKBUF_CLOCK_OUT = DB_OPORT_PLL_IO_CLOCK0;
constexpr DB_OUTPUT_PORT_TYPE DIVIDER_CLOCK_OUT = DB_OPORT_REFCLK_CLKOUT;
// The transmitter PLL type of CUT_PLL_UTIL::get_pll_type.
constexpr int TX_PLL_TYPE = 6;

// The cluster port lists and the device they were derived for.
struct CLUSTER_LISTS {
  std::vector<DB_OUTPUT_PORT_TYPE> bufin_conns;
  std::vector<DB_INPUT_PORT_TYPE> bufout_conns;
  std::optional<DEV_DEVICE_ENUM> device;
};

CLUSTER_LISTS& cluster_lists() {
  // The function-local static is built on first use, so code running during static initialization
  // can call this too. It is the one mutable state of the pin tests, and both port-list accessors
  // return references into it.
  static CLUSTER_LISTS s_lists;
  return s_lists;
}

struct DATA_DELETER {
  void operator()(HINF_DEVICE_DATA* data) const { hinf_device_data_destroy(data); }
};
using DATA = std::unique_ptr<HINF_DEVICE_DATA, DATA_DELETER>;

// The current device's transceiver data; null for a device without transceivers.
DATA transceiver_data(bool with_tiles) {
  DATA data(hinf_device_data_create_from_current_device(with_tiles));
  // Resetting here destroys the data at once, so callers need a single null test for both no data
  // and no transceivers.
  if (data && !data->has_transceivers()) data.reset();
  return data;
}

std::optional<DEV_DEVICE_ENUM> current_device() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return std::nullopt;
  return device->get_basic_info()->get_device_enum();
}

template <class VALUE>
bool contains(std::vector<VALUE> const& values, VALUE value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

bool in_elements(CDB_ATOM_NODE const* atom, std::vector<DEV_ELEMENT_ENUM> const& elements) {
  return contains(elements, static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number));
}

template <class TERM, class PORT>
bool used_as_any(TERM const* term, std::vector<PORT> const& ports) {
  // An empty port list gives false, which is how the port tests drop out when no cluster lists
  // could be derived.
  return std::any_of(ports.begin(), ports.end(), [term](PORT port) { return term->is_used_as(port); });
}

bool is_standard_in(DEV_IO_STANDARD_ENUM standard, std::initializer_list<DEV_IO_STANDARD_ENUM> set) {
  return std::find(set.begin(), set.end(), standard) != set.end();
}

bool is_transceiver_pll_standard(DEV_IO_STANDARD_ENUM standard) {
  return is_standard_in(standard, {DEV_IO_STANDARD_LVDS, DEV_IO_STANDARD_LVPECL, DEV_IO_STANDARD_CML,
                                   DEV_IO_STANDARD_CURRENT_MODE_LOGIC, DEV_IO_STANDARD_DIFF_LVPECL,
                                   DEV_IO_STANDARD_DIFF_HCSL, DEV_IO_STANDARD_DIFF_LVDS});
}

// The pin's I/O standard as its parameter holds it; 0 when the read fails.
DEV_IO_STANDARD_ENUM pin_io_standard(CDB_ATOM_NODE const* pin) {
  int standard = 0;
  if (!cga_current_interface()->get_enum_data(pin, CGA_ENUM_IO_STANDARD, &standard)) standard = 0;
  return static_cast<DEV_IO_STANDARD_ENUM>(standard);
}

// The negative pin of a pair stands for its positive pin.
CDB_ATOM_NODE const* positive_pin(CDB_ATOM_NODE const* pin) {
  bool negative = false;
  int id = -1;
  // Each doubtful case returns the pin itself: no negative flag, a refused read, or a complement
  // id of -1. Only a flagged pin with an id is looked up, in its own netlist, and an id that does
  // not lead to a pin atom is an internal error.
  if (!cga_current_interface()->get_bool_data(pin, CGA_BOOL_HSSI_NEG, &negative) || !negative) return pin;
  if (!cga_current_interface()->get_int_data(pin, CGA_INT_COMPLEMENT_IO, &id) || id == -1) return pin;
  CDB_ATOM_NETLIST const* netlist = pin->get_parent_netlist();
  CDB_ATOM_NODE const* pos_pin = netlist ? netlist->get_atom_by_id(static_cast<std::uint32_t>(id)) : nullptr;
  if (!(pos_pin && pos_pin->is_pin())) KINTERNAL_ERROR("pos_pin->is_pin()");
  return pos_pin;
}

bool is_input_only(CDB_ATOM_NODE const* pin) { return pin->is_input() && !pin->is_bidir(); }

// The data output of the pin's input buffer when it is connected.
CDB_ATOM_OTERM const* connected_ibuf_output(CDB_ATOM_NODE const* pin) {
  CDB_ATOM_NODE const* ibuf = CUT_ATOM_IO::get_input_buffer(pin);
  CDB_ATOM_OTERM const* out = ibuf ? ibuf->get_output_term_by_type(IBUF_DATA_OUT) : nullptr;
  return out && cdb_is_connected(out, CDB_TRAVERSE::FLATTEN) ? out : nullptr;
}

// The term driving the data input of the pin's output buffer.
CDB_ATOM_OTERM const* obuf_source(CDB_ATOM_NODE const* pin) {
  if (!pin->implements(PAD_FROM_OBUF)) return nullptr;
  CDB_ATOM_NODE const* obuf = CUT_ATOM_IO::get_output_buffer(pin);
  CDB_ATOM_ITERM const* in = obuf ? obuf->get_input_term_by_type(OBUF_DATA_IN) : nullptr;
  return in ? in->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
}

CDB_ATOM_NODE* fanout_atom(CDB_ATOM_ITERM const* term, char const* condition) {
  CDB_ATOM_NODE* atom = term->get_atom();
  if (!atom) KINTERNAL_ERROR(condition);
  return atom;
}

// The common frame of the fan-out searches of an I/O atom's data output.
template <class TEST>
bool io_fanout_passes(CDB_ATOM_NODE const* io, TEST const& test) {
  // The search stops at the first fan-out that passes, so the atom check in fanout_atom covers
  // just the fan-outs visited up to there. A missing or unconnected data output is an ordinary
  // false, not an error.
  if (!(io != 0)) KINTERNAL_ERROR("io != 0");
  CDB_ATOM_OTERM const* out = io->get_output_term_by_type(OWN_BUFFER_DATA_OUT);
  if (!out || !cdb_is_connected(out, CDB_TRAVERSE::FLATTEN)) return false;
  for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN))
    if (test(fanout_atom(fanout, "dst_atom != 0"), fanout)) return true;
  return false;
}

bool is_divider_clock_input(CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* term) {
  return atom->is_hssi_refclk_divider() && term->is_used_as(DIVIDER_CLOCK_IN);
}

bool is_transceiver_pll_clock_input(CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* term,
                                    DEV_IO_STANDARD_ENUM standard) {
  // The standard is the pin's, not the PLL's: the same PLL clock input counts for LVDS and not for
  // a standard outside the list.
  return atom->is_pll() && CUT_PLL_UTIL::is_used_as_transceiver_pll(atom) && term->is_used_as(PLL_CLOCK_IN) &&
         is_transceiver_pll_standard(standard);
}

// Sets the flag when the divider's output reaches anything but further dividers.
void note_divider_fanout(CDB_ATOM_NODE const* divider, bool* flag) {
  // Sets the flag but does not clear it, so the caller has to clear it first. A divider that feeds
  // one more divider and a PLL sets it; one that feeds dividers alone, or has no output term,
  // leaves it as it was.
  CDB_ATOM_OTERM const* out = divider->get_output_term_by_type(DIVIDER_CLOCK_OUT);
  if (!out) return;
  for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE const* atom = fanout->get_atom();
    if (!atom || !is_divider_clock_input(atom, fanout)) {
      *flag = true;
      return;
    }
  }
}

// An old-style input pin without a divider on its output: its reference-clock
// termination and I/O standard decide.
bool terminated_refclk_pin(CDB_ATOM_NODE const* pin) {
  CDB_ATOM_OTERM const* prefer_oterm = pin->get_primary_oterm();
  if (!(prefer_oterm != 0)) KINTERNAL_ERROR("prefer_oterm != 0");
  HDB_INSTANCE_NAME const* iname = prefer_oterm->get_instance_name();
  if (!(iname != 0)) KINTERNAL_ERROR("iname != 0");
  auto const* option =
      HDB_DERIVED_OPTION<ACF_VALUE_ENUM>::get_single_option(iname, ACF_VARIABLE_GXB_REFCLK_PIN_TERMINATION, true);
  // Without an assigned termination the code is REFCLK_OCT_NONE. An LVDS pin is then refused,
  // while a CML pin is accepted whatever the code, because the second list does not consult it.
  int const code = option ? CUT_CDR_UTIL::translate_cdr_refclk_oct_from_acf(option) : CUT_CDR_UTIL::REFCLK_OCT_NONE;
  DEV_IO_STANDARD_ENUM const standard = pin_io_standard(pin);
  if (is_standard_in(standard, {DEV_IO_STANDARD_LVDS, DEV_IO_STANDARD_LVPECL, DEV_IO_STANDARD_HCSL}))
    return code != CUT_CDR_UTIL::REFCLK_OCT_NONE;
  return is_standard_in(standard, {DEV_IO_STANDARD_CML, DEV_IO_STANDARD_CURRENT_MODE_LOGIC});
}

// An old-style input pin, its own buffer: whether it drives a reference-clock divider.
bool own_buffer_input_is_differential(CDB_ATOM_NODE const* pin, bool* flag) {
  CDB_ATOM_OTERM const* out = pin->get_output_term_by_type(OWN_BUFFER_DATA_OUT);
  CDB_ATOM_NODE const* divider = nullptr;
  bool feeds_other_logic = false;
  // The loop has no early exit since two facts are gathered: whether a divider is fed and whether
  // anything else is. A fan-out without an atom counts as other logic here rather than as an
  // error.
  if (out && cdb_is_connected(out, CDB_TRAVERSE::FLATTEN)) {
    for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN)) {
      CDB_ATOM_NODE const* atom = fanout->get_atom();
      if (atom && is_divider_clock_input(atom, fanout))
        divider = atom;
      else
        feeds_other_logic = true;
    }
  }
  // Direct use by other logic settles the flag; otherwise the divider's own output is examined for
  // such use. The flag is optional and does not affect the return value.
  if (flag) {
    if (feeds_other_logic)
      *flag = true;
    else if (divider)
      note_divider_fanout(divider, flag);
  }
  // With a divider found, the termination test is not run, so the name and primary output it
  // insists on are needed only by pins without one.
  return divider || terminated_refclk_pin(pin);
}

// Whether a clock buffer fed at its clock input passes the pin's clock on to a
// reference-clock divider or a transceiver PLL.
bool clock_buffer_reaches_transceiver(CDB_ATOM_NODE const* clkbuf, DEV_IO_STANDARD_ENUM standard) {
  CDB_ATOM_OTERM const* out = clkbuf->get_output_term_by_type(CLKBUF_CLOCK_OUT);
  if (!out || !cdb_is_connected(out, CDB_TRAVERSE::FLATTEN)) return false;
  // Looks one level past the buffer: a second clock buffer in the chain is not followed.
  for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE const* atom = fanout_atom(fanout, "clk_buf_node != 0");
    if (is_divider_clock_input(atom, fanout) || is_transceiver_pll_clock_input(atom, fanout, standard)) return true;
  }
  return false;
}

bool feeds_transceiver_input(CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* term, DEV_IO_STANDARD_ENUM standard) {
  // The atom's kind picks the ports that count, and a matching kind settles the answer: a divider
  // reached at another port gives false without trying the later kinds.
  if (atom->is_hssi_refclk_divider())
    return term->is_used_as(DIVIDER_CLOCK_IN) || term->is_used_as(DB_IPORT_REFCLK_DIVIDER_REFCLK_IN) ||
           term->is_used_as(DB_IPORT_REFCLK_DIVIDER_REFCLK_IN_B);
  if (atom->is_hssi_pma_rx_buf())
    return term->is_used_as(DB_IPORT_PMA_RX_BUF_DATA_IN) || term->is_used_as(DB_IPORT_PMA_RX_BUF_REFCLK_IN);
  if (atom->is_hssi_pma_rx_att()) return term->is_used_as(DB_IPORT_PMA_RX_ATT_DATA_IN);
  // DIVIDER_CLOCK_IN is simply the clock input port type DB_IN_CLK, which clock buffers share,
  // hence its use for a buffer here.
  if (atom->is_clkbuf() && term->is_used_as(DIVIDER_CLOCK_IN)) return clock_buffer_reaches_transceiver(atom, standard);
  return is_transceiver_pll_clock_input(atom, term, standard);
}

// An old-style input pin with an input buffer: whether the buffer feeds a transceiver input.
bool buffered_input_is_differential(CDB_ATOM_NODE const* pin) {
  DEV_IO_STANDARD_ENUM const standard = pin_io_standard(pin);
  CDB_ATOM_OTERM const* out = connected_ibuf_output(pin);
  if (!out) return false;
  for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN))
    if (feeds_transceiver_input(fanout_atom(fanout, "node != 0"), fanout, standard)) return true;
  return false;
}

bool old_style_output_is_differential(CDB_ATOM_NODE const* pin) {
  if (pin->implements(OWN_BUFFER_DATA_IN)) return false;
  CDB_ATOM_OTERM const* source = pin->is_io_pad() ? obuf_source(pin) : nullptr;
  if (!source) return false;
  CDB_ATOM_NODE const* atom = source->get_atom();
  if (atom->is_hssi_pma_tx_buf())
    return source->is_used_as(DB_OPORT_PMA_TX_BUF_DATA_OUT) || source->is_used_as(DB_OPORT_PMA_TX_BUF_DATA_OUT_B);
  if (atom->is_hssi_pma_tx_att()) return source->is_used_as(DB_OPORT_PMA_TX_ATT_DATA_OUT);
  return false;
}

}  // namespace

// The reference stays bound to the shared list, whose contents change when
// compute_bufin_bufout_connections runs for another device; copy them to keep them.
std::vector<DB_OUTPUT_PORT_TYPE> const& cut_cdr_util_bufin_conns() { return cluster_lists().bufin_conns; }
std::vector<DB_INPUT_PORT_TYPE> const& cut_cdr_util_bufout_conns() { return cluster_lists().bufout_conns; }

bool use_hinf_database() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device || !transceiver_data(false)) return false;
  DEV_FAMILY_ENUM const family = device->get_basic_info()->get_family_enum();
  return family != DEV_FAMILY_DESSALY_V && family != DEV_FAMILY_DESSALY_V_GX && family != DEV_FAMILY_DESSALY_V_GT;
}

// Stricter than io_feeds_regular_pll: the PLL must be of the transmitter type and the clock must
// arrive at port index 0.
bool CUT_CDR_UTIL::io_feeds_tx_pll_inclk(CDB_ATOM_NODE const* io) {
  return io_fanout_passes(io, [](CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* term) {
    return atom->is_pll() && CUT_PLL_UTIL::get_pll_type(atom) == TX_PLL_TYPE && term->is_used_as(PLL_CLOCK_IN) &&
           term->get_port_index() == 0;
  });
}

bool CUT_CDR_UTIL::io_feeds_regular_pll(CDB_ATOM_NODE const* io) {
  return io_fanout_passes(
      io, [](CDB_ATOM_NODE const* atom, CDB_ATOM_ITERM const* term) { return atom->is_pll() && term->is_used_as(PLL_CLOCK_IN); });
}

bool CUT_CDR_UTIL::io_feeds_rx_cruclk(CDB_ATOM_NODE const* io) {
  // No receiver of the generation with a recovery clock input exists: every fan-out is
  // still checked for its atom.
  return io_fanout_passes(io, [](CDB_ATOM_NODE const*, CDB_ATOM_ITERM const*) { return false; });
}

bool CUT_CDR_UTIL::io_feeds_predivided_rx_cruclk(CDB_ATOM_NODE const* io) { return io_feeds_rx_cruclk(io); }

bool CUT_CDR_UTIL::compute_bufin_bufout_connections() {
  CLUSTER_LISTS& lists = cluster_lists();
  // The cached device is tested for presence as well as equality, because two empty optionals
  // compare equal and a missing device would otherwise pass for a cached one.
  std::optional<DEV_DEVICE_ENUM> const device = current_device();
  // The lists belong to one device: another current device derives them anew.
  if (lists.device && lists.device == device) return true;
  // The old lists go before the new data is read, so a failure leaves them empty with no device
  // recorded, and the next call tries again.
  lists.device.reset();
  lists.bufin_conns.clear();
  lists.bufout_conns.clear();
  DATA const data = transceiver_data(true);
  if (!data) return false;
  for (HINF_CLUSTER_RECORD const& record : data->get_cluster_records()) {
    msg_vdebug_impl(2, "Cluster type: %s", hinf_get_debug_string(record.type));
    for (HINF_CLUSTER_CONNECTION const& c : std::span(record.connections, record.connection_count)) {
      // A connection from port X to the output buffer's data input adds X to bufin_conns; one from
      // the input buffer's data output to port Y adds Y to bufout_conns. One that does both is
      // filed under the first alone. Repeated ports are kept, which makes no difference to the
      // membership tests.
      if (c.destination_port == OBUF_DATA_IN)
        lists.bufin_conns.push_back(c.source_port);
      else if (c.source_port == IBUF_DATA_OUT)
        lists.bufout_conns.push_back(c.destination_port);
    }
  }
  lists.device = device;
  return true;
}

bool CUT_CDR_UTIL::is_hssi_differential_pin(CDB_ATOM_NODE const* atom, bool* flag) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  // The flag belongs to the older path; this branch leaves the caller's variable unwritten.
  if (use_hinf_database()) return is_hssi_differential_pin_du_and_beyond(atom);
  return is_hssi_differential_pin_pre_duskavel(atom, flag);
}

bool CUT_CDR_UTIL::is_hssi_differential_pin_du_and_beyond(CDB_ATOM_NODE const* atom) {
  // A failure here leaves the lists empty, and the element test alone then decides.
  compute_bufin_bufout_connections();
  std::vector<DEV_ELEMENT_ENUM> elements;
  // The elements are copied into a vector of their own because the data is destroyed when this if
  // statement ends.
  if (DATA const data = transceiver_data(false)) elements = data->get_transceiver_elements();
  if (!atom->is_pin()) return false;
  CDB_ATOM_NODE const* pin = positive_pin(atom);
  // The buffer look-ups need an I/O pad.
  if (!pin->is_io_pad()) return false;
  CLUSTER_LISTS const& lists = cluster_lists();
  // A bidirectional pin is not input-only, so its receiving side is not looked at.
  if (is_input_only(pin)) {
    CDB_ATOM_OTERM const* out = pin->implements(PAD_TO_IBUF) ? connected_ibuf_output(pin) : nullptr;
    if (!out) return false;
    for (CDB_ATOM_ITERM const* fanout : out->fanout(CDB_TRAVERSE::FLATTEN))
      if (in_elements(fanout->get_atom(), elements) || used_as_any(fanout, lists.bufout_conns)) return true;
    return false;
  }
  CDB_ATOM_OTERM const* source = pin->is_output() ? obuf_source(pin) : nullptr;
  return source && (in_elements(source->get_atom(), elements) || used_as_any(source, lists.bufin_conns));
}

bool CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(CDB_ATOM_NODE const* atom, bool* flag) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  // Cleared ahead of the other checks so that each return leaves a defined value; just the
  // own-buffer path can set it afterwards.
  if (flag) *flag = false;
  if (!atom->is_pin()) return false;
  CDB_ATOM_NODE const* pin = positive_pin(atom);
  if (is_input_only(pin)) {
    if (pin->implements(OWN_BUFFER_DATA_OUT)) return own_buffer_input_is_differential(pin, flag);
    // The buffer look-ups need an I/O pad.
    if (pin->implements(PAD_TO_IBUF)) return pin->is_io_pad() && buffered_input_is_differential(pin);
    return false;
  }
  return pin->is_output() && old_style_output_is_differential(pin);
}
