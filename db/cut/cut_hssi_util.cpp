/*
 * Answers questions about transceiver, processor and memory-interface atoms: which kind an atom
 * is, whether an I/O buffer or pad belongs to such a block, and whether a pad's PLL runs above a
 * speed limit. The I/O tests share one path: a pad is resolved to its buffer, the buffer's
 * core-side connection is followed through the flattened hierarchy, and the atom found there is
 * put to a test passed in as a function pointer. The link tests build on these and treat their two
 * atoms as source and destination. Several answers depend on the current device, which must be set
 * before they are asked for.
 */
#include "cut_hssi_util_sys.h"

#include <algorithm>
#include <memory>

#include "acf/acf_variables.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_cga_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hinf/hinf_device_data.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The number in each entry of the list is dropped, so the entries must stand in the order of the
// mode values; the assertion below catches a wrong count but not a wrong order.
char const* const MODE_NAMES[] = {
#define CUT_HSSI_MODE(number, name) name,
#include "cut_hssi_modes.def"
};
static_assert(std::size(MODE_NAMES) == CUT_HSSI_NUMBER_OF_MODES);

// Ports of the buffers the I/O tests follow.
constexpr DB_OUTPUT_PORT_TYPE IBUF_DATA_OUT = DB_OPORT_BUF_DATAOUT;
constexpr DB_INPUT_PORT_TYPE OBUF_DATA_IN = DB_IPORT_OBUF_DATAIN;
constexpr DB_INPUT_PORT_TYPE OBUF_OE_IN = DB_OUTPUT_ENABLE;

// Lets a unique_ptr hand the device data back to its own destroy function on every return path.
struct DEVICE_DATA_DELETER {
  void operator()(HINF_DEVICE_DATA* data) const { hinf_device_data_destroy(data); }
};

DEV_BASIC_INFO const* current_device_info() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!(device != NULL)) KINTERNAL_ERROR("device != NULL");
  return device->get_basic_info();
}

// Raises an internal error unless the current device is of one of the listed families, so a new
// family has to be added here before get_mode and get_remapped_bus_index accept it.
void check_transceiver_family() {
  switch (current_device_info()->get_family_enum()) {
    case DEV_FAMILY_RUDEZEVAVIVE:
    case DEV_FAMILY_FERMOLD_II:
    case DEV_FAMILY_PELLOR:
    case DEV_FAMILY_PELLOR_GX:
    case DEV_FAMILY_FERMOLD_IIL:
      return;
    default:
      KINTERNAL_ERROR("Unsupported family");
  }
}

// The element kinds the classes name, looked up once.
struct NAMED_ELEMENTS {
  DEV_ELEMENT_ENUM soc_mpfe = dstr_get_dev_element_enum_by_string("SOC_MPFE");
  DEV_ELEMENT_ENUM rk_soc_mpfe = dstr_get_dev_element_enum_by_string("RK_SOC_MPFE");
  DEV_ELEMENT_ENUM rk_soc_mpfe_lite = dstr_get_dev_element_enum_by_string("RK_SOC_MPFE_LITE");
  DEV_ELEMENT_ENUM noc_fabric_adaptor = dstr_get_dev_element_enum_by_string("NOC_FABRIC_ADAPTOR");
  DEV_ELEMENT_ENUM iossm = dstr_get_dev_element_enum_by_string("IOSSM");
};

NAMED_ELEMENTS const& named() {
  // Being local to the function, the table is filled on the first call rather than at load time,
  // and once even if several threads call together.
  static NAMED_ELEMENTS const elements;
  return elements;
}

bool is_of(CDB_ATOM_NODE const* atom, DEV_ELEMENT_ENUM element) { return atom->get_device_element().number == element; }

bool is_any_mpfe(CDB_ATOM_NODE const* atom) {
  return CUT_HSSI_UTIL::is_mpfe_atom(atom) || CUT_HSSI_UTIL::is_mpfe_lite_atom(atom);
}

// The buffer an I/O test looks at: a buffer itself, or a pad's input buffer, else its
// output buffer; null for anything else.
CDB_ATOM_NODE const* resolved_buffer(CDB_ATOM_NODE const* atom) {
  if (!atom) return nullptr;
  if (atom->is_io_ibuf() || atom->is_io_obuf()) return atom;
  if (!atom->is_io_pad()) return nullptr;
  // The input buffer wins, so for a pad that has both buffers the output side is not examined.
  if (CDB_ATOM_NODE const* ibuf = CUT_ATOM_IO::get_input_buffer(atom)) return ibuf;
  return CUT_ATOM_IO::get_output_buffer(atom);
}

// Null when the buffer lacks the port, the term is missing, or nothing is connected to it in the
// flattened view; callers take each of these as "no match".
CDB_ATOM_OTERM const* connected_ibuf_output(CDB_ATOM_NODE const* ibuf) {
  if (!ibuf->implements(IBUF_DATA_OUT)) return nullptr;
  CDB_ATOM_OTERM const* oterm = ibuf->get_output_term_by_type(IBUF_DATA_OUT);
  return oterm && cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN) ? oterm : nullptr;
}

// The atom driving the output buffer's input, when the input is connected in the
// flattened view (a boundary term only when it continues across the boundary).
CDB_ATOM_NODE const* obuf_input_source(CDB_ATOM_NODE const* obuf, DB_INPUT_PORT_TYPE port, bool across_boundary) {
  if (!obuf->implements(port)) return nullptr;
  CDB_ATOM_ITERM const* iterm = obuf->get_input_term_by_type(port);
  if (!iterm || !iterm->is_connected(false)) return nullptr;
  CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  if (across_boundary && iterm->is_on_hierarchy_boundary() && !source) return nullptr;
  // An input tied to a constant can be connected and still have no source, which gives null here.
  return source ? source->get_atom() : nullptr;
}

using ATOM_TEST = bool (*)(CDB_ATOM_NODE const*);

// Narrower than is_io_of: for an input buffer only the first fan-out is tested, and for an output
// buffer only the data input. A matching atom further along the fan-out, or one driving just the
// output enable, does not count.
bool is_tile_io(CDB_ATOM_NODE const* atom, ATOM_TEST tile) {
  CDB_ATOM_NODE const* buffer = resolved_buffer(atom);
  if (!buffer) return false;
  if (buffer->is_io_ibuf()) {
    CDB_ATOM_OTERM const* oterm = connected_ibuf_output(buffer);
    CDB_ATOM_ITERM const* first = oterm ? oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
    CDB_ATOM_NODE const* sink = first ? first->get_atom() : nullptr;
    return sink && tile(sink);
  }
  CDB_ATOM_NODE const* source = obuf_input_source(buffer, OBUF_DATA_IN, false);
  return source && tile(source);
}

// Any one match is enough: any fan-out of an input buffer, or the source of either the data or the
// output-enable input of an output buffer. A block that drives only the enable therefore still
// claims the pin.
bool is_io_of(CDB_ATOM_NODE const* atom, ATOM_TEST test) {
  CDB_ATOM_NODE const* buffer = resolved_buffer(atom);
  if (!buffer) return false;
  if (buffer->is_io_ibuf()) {
    CDB_ATOM_OTERM const* oterm = connected_ibuf_output(buffer);
    if (!oterm) return false;
    for (CDB_ATOM_ITERM const* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
      CDB_ATOM_NODE const* sink = fanout->get_atom();
      if (sink && test(sink)) return true;
    }
    return false;
  }
  CDB_ATOM_NODE const* data_source = obuf_input_source(buffer, OBUF_DATA_IN, true);
  if (data_source && test(data_source)) return true;
  CDB_ATOM_NODE const* oe_source = obuf_input_source(buffer, OBUF_OE_IN, true);
  return oe_source && test(oe_source);
}

// Tests a link running from a to b, in signal order: pad to input buffer, input buffer to block,
// output buffer to pad, or block to output buffer. Where one end is a pad, the block is not part
// of the link, so the buffer is put to the I/O test to find what lies on its other side. Order
// matters: a pad given as b matches only with an output buffer as a.
bool is_io_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b, ATOM_TEST test, ATOM_TEST io_test) {
  if (!a || !b) return false;
  if (a->is_io_pad() && b->is_io_ibuf()) return io_test(b);
  if (a->is_io_ibuf() && test(b)) return true;
  if (a->is_io_obuf() && b->is_io_pad()) return io_test(a);
  if (test(a)) return b->is_io_obuf();
  return false;
}

bool is_data_rate(BIG_TIME const& value) {
  return value.get_unit() == ACF_TIME_UNIT_BPS || value.get_unit() == ACF_TIME_UNIT_MBPS;
}

// A frequency in MHz; 0 for a value that is no frequency.
double megahertz_of(BIG_TIME const& frequency) {
  switch (frequency.get_unit()) {
    case ACF_TIME_UNIT_HZ:
      return frequency.get_amount() / 1e6;
    case ACF_TIME_UNIT_KHZ:
      return frequency.get_amount() / 1e3;
    case ACF_TIME_UNIT_MHZ:
      return frequency.get_amount();
    case ACF_TIME_UNIT_GHZ:
      return frequency.get_amount() * 1e3;
    default:
      return 0;
  }
}

// The PLL's output clock frequency against the limit; a data-rate limit compares twice
// the frequency, in Mbps.
bool pll_above_limit(CDB_ATOM_NODE const* pll, BIG_TIME const& limit) {
  CGA_TIME_VALUE value;
  if (!cut_get_cga()->get_time_data(pll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, &value)) return false;
  BIG_TIME const frequency(value);
  double const mhz = megahertz_of(frequency);
  if (mhz <= 0) return false;
  // The comparison is strict. Against 6500 Mbps a clock of 3500 MHz counts as 7000 Mbps and is
  // above, while 3250 MHz gives exactly 6500 and is not. A limit that is neither a data rate nor a
  // frequency always yields false.
  if (is_data_rate(limit)) return limit < BIG_TIME(2 * mhz, ACF_TIME_UNIT_MBPS);
  return limit.is_frequency() && limit < frequency;
}

// The pad must be non-null and really a pad, or an internal error is raised. Its direction decides
// whether the receive or the transmit lookup is used.
bool pll_vs_speed_limit(CDB_ATOM_NODE const* pad, BIG_TIME const& limit) {
  if (!(pad != 0)) KINTERNAL_ERROR("pad_atom != 0");
  if (!pad->is_io_pad()) KINTERNAL_ERROR("pad_atom->is_io_pad()");
  CDB_ATOM_NODE const* pma = pad->is_input() ? CUT_ATOM_IO::get_pma_from_transceiver_rx_pad(pad, nullptr)
                                             : CUT_ATOM_IO::get_pma_from_transceiver_tx_pad(pad, nullptr);
  // The PMA serves only as a gate: a pad without one is not above any limit, and the PLL is looked
  // up from the pad itself.
  if (!pma) return false;
  return pll_above_limit(CUT_ATOM_IO::get_pll_from_transceiver_pad(pad, nullptr), limit);
}

}  // namespace

CUT_HSSI_MODE_ENUM CUT_HSSI_UTIL::get_mode(CDB_ATOM_NODE const* atom) {
  // Runs before the null test, so an unsupported family raises the internal error even for a null
  // atom.
  check_transceiver_family();
  return atom && atom->is_hssi_refclk_divider() ? CUT_HSSI_MODE_DEFAULT : CUT_HSSI_MODE_NONE;
}

char const* CUT_HSSI_UTIL::get_mode_name(CUT_HSSI_MODE_ENUM mode) {
  // Guards the array access below; the number of modes itself is already out of range.
  if (!(mode >= 0 && mode < CUT_HSSI_NUMBER_OF_MODES)) KINTERNAL_ERROR("mode >= 0 && mode < CUT_HSSI_NUMBER_OF_MODES");
  return MODE_NAMES[mode];
}

int CUT_HSSI_UTIL::get_remapped_bus_index(CDB_ATOM_ITERM const* iterm, bool) {
  if (!(iterm != 0)) KINTERNAL_ERROR("iterm != 0");
  if (!(iterm->get_atom() != 0)) KINTERNAL_ERROR("atom != 0");
  check_transceiver_family();
  // No remapping takes place for the accepted families: the term's own port index is returned and
  // the flag is ignored.
  return iterm->get_port_index();
}

int CUT_HSSI_UTIL::get_protocol_hint(CDB_ATOM_NODE const*) { return -1; }

bool CUT_HSSI_UTIL::is_hssi_tx_pin_assignment(ACF_VARIABLE_TYPE_ENUM variable) {
  return variable == ACF_VARIABLE_XCVR_VCCR_VCCT_VOLTAGE || variable == ACF_VARIABLE_XCVR_IO_PIN_TERMINATION ||
         variable == ACF_VARIABLE_XCVR_VCCA_VOLTAGE;
}

bool CUT_HSSI_UTIL::is_hssi_rx_pin_assignment(ACF_VARIABLE_TYPE_ENUM variable) {
  // Receive pins take the same variables as transmit pins, so a change to the transmit list
  // changes both.
  return is_hssi_tx_pin_assignment(variable);
}

bool CUT_HSSI_UTIL::is_hssi_ref_pin_assignment(ACF_VARIABLE_TYPE_ENUM variable) {
  return variable == ACF_VARIABLE_XCVR_REFCLK_PIN_TERMINATION;
}

bool CUT_HSSI_UTIL::is_hps_atom(CDB_ATOM_NODE const* atom) {
  return atom && (atom->is_hps_hps() || atom->is_soc_hps());
}

// Leaves out the lite element, so is_mpfe_io and is_mpfe_io_link do not match it; is_any_mpfe is
// the test that covers both.
bool CUT_HSSI_UTIL::is_mpfe_atom(CDB_ATOM_NODE const* atom) {
  return atom && (atom->is_hps_mpfe() || is_of(atom, named().soc_mpfe) || is_of(atom, named().rk_soc_mpfe));
}

bool CUT_HSSI_UTIL::is_mpfe_lite_atom(CDB_ATOM_NODE const* atom) {
  return atom && is_of(atom, named().rk_soc_mpfe_lite);
}

bool CUT_HSSI_UTIL::is_hssi_atom(CDB_ATOM_NODE const* atom) {
  if (!atom) return false;
  // The device data is created and destroyed on every call, and is_hssi_io makes such a call for
  // each fan-out it tests. Without device data no atom counts as a transceiver atom.
  std::unique_ptr<HINF_DEVICE_DATA, DEVICE_DATA_DELETER> const data(hinf_device_data_create_from_current_device(false));
  if (!data) return false;
  auto const element = static_cast<DEV_ELEMENT_ENUM>(atom->get_device_element().number);
  // A reference into the device data, so it must not outlive the pointer above.
  std::vector<DEV_ELEMENT_ENUM> const& elements = data->get_transceiver_elements();
  return std::find(elements.begin(), elements.end(), element) != elements.end();
}

// Accepts the pair in either order, unlike the I/O link tests. One side must be a memory-interface
// atom, full or lite, and the other a fabric adaptor or an IOSSM.
bool CUT_HSSI_UTIL::is_mpfe_iossm_nocfa_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) {
  if (!a || !b) return false;
  if (is_of(a, named().noc_fabric_adaptor) && is_any_mpfe(b)) return true;
  if (is_any_mpfe(a) && is_of(b, named().noc_fabric_adaptor)) return true;
  if (is_of(a, named().iossm) && is_any_mpfe(b)) return true;
  return is_any_mpfe(a) && is_of(b, named().iossm);
}

bool CUT_HSSI_UTIL::is_family_kp8_onwards() {
  DEV_BASIC_INFO const* info = current_device_info();
  // This family qualifies by itself; a device of the base family below also needs the trait.
  if (info->get_family_enum() == DEV_FAMILY_KESTRAMO_TX) return true;
  DEV_PART_MANAGER const manager;
  return info->get_base_family_enum() == DEV_FAMILY_KESTRAMO &&
         manager.test_device_trait_of(info->get_device_enum(), DEV_DEVICE_TRAIT_HAS_UNOC);
}

// The unit of the limit selects the comparison: a frequency is compared with the PLL clock itself,
// a data rate with twice the clock.
bool CUT_HSSI_UTIL::is_pll_speeds_above_specify_speeds(CDB_ATOM_NODE const* pad, BIG_TIME limit) {
  return pll_vs_speed_limit(pad, limit);
}

bool CUT_HSSI_UTIL::is_pll_running_at_gt_speeds(CDB_ATOM_NODE const* pad) {
  // Given in MHz, so the PLL clock is compared directly; exactly 8500 MHz is not above it. The
  // text is parsed once, on the first call.
  static BIG_TIME const limit("8500 MHz");
  return pll_vs_speed_limit(pad, limit);
}

bool CUT_HSSI_UTIL::is_pll_speeds_require_warning(CDB_ATOM_NODE const* pad) {
  // Given as a data rate, so this is passed by a PLL clock of more than 3250 MHz.
  static BIG_TIME const limit("6500 Mbps");
  return pll_vs_speed_limit(pad, limit);
}

bool CUT_HSSI_UTIL::is_cvanta_io(CDB_ATOM_NODE const* atom) {
  // A lambda without captures converts to the plain function pointer that is_tile_io takes, which
  // a member function would not.
  return is_tile_io(atom, [](CDB_ATOM_NODE const* a) { return a->is_hssi_k1100a(); });
}

bool CUT_HSSI_UTIL::is_fvanta_io(CDB_ATOM_NODE const* atom) {
  return is_tile_io(atom, [](CDB_ATOM_NODE const* a) { return a->is_hssi_k2677a() || a->is_hssi_k2677b(); });
}

// These three differ only in the atom test; each test returns false for null, so they can also be
// called directly with an unchecked atom.
bool CUT_HSSI_UTIL::is_hps_io(CDB_ATOM_NODE const* atom) { return is_io_of(atom, &is_hps_atom); }
bool CUT_HSSI_UTIL::is_mpfe_io(CDB_ATOM_NODE const* atom) { return is_io_of(atom, &is_mpfe_atom); }
bool CUT_HSSI_UTIL::is_hssi_io(CDB_ATOM_NODE const* atom) { return is_io_of(atom, &is_hssi_atom); }

bool CUT_HSSI_UTIL::is_hps_io_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) {
  return is_io_link(a, b, &is_hps_atom, &is_hps_io);
}
bool CUT_HSSI_UTIL::is_mpfe_io_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) {
  return is_io_link(a, b, &is_mpfe_atom, &is_mpfe_io);
}
bool CUT_HSSI_UTIL::is_hssi_io_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) {
  return is_io_link(a, b, &is_hssi_atom, &is_hssi_io);
}
