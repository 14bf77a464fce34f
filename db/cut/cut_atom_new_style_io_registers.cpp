// The register, power-up and delay-chain questions of pins of the newer layout, over
// the register and DDIO searches of the I/O utility.
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_atom_new_style_io.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"

namespace {

using namespace cut_atom_io_terms;

// The pad-to-core delay chain, whose chain index an input term keeps.
constexpr int PAD_TO_CORE_DELAY_CHAIN = 8;
// The family whose output-enable chain follows the output chain without an output register.
constexpr DEV_FAMILY_ENUM OE_CHAIN_WITHOUT_REGISTER_FAMILY = DEV_FAMILY_DUSKAVEL;

// Raises an internal error for null as well as for a buffer, so the methods that use it take the
// pad itself, unlike those that go through pad_of().
void check_pad(CDB_ATOM_NODE const* atom) {
  if (!((atom != 0) && atom->is_io_pad())) KINTERNAL_ERROR("(atom != 0) && atom->is_io_pad()");
}

// The pad of a pad or buffer argument.
CDB_ATOM_NODE const* pad_of(CDB_ATOM_NODE const* atom) {
  if (!(atom != 0)) KINTERNAL_ERROR("atom != 0");
  if (atom->is_io_ibuf() || atom->is_io_obuf()) atom = CUT_ATOM_IO::get_pad_from_buffer(atom, true);
  // The atom may have been replaced by the lookup above, so null is tested again: a buffer without
  // a pad ends here too.
  if (!atom || !atom->is_io_pad()) KINTERNAL_ERROR("atom->is_io_pad()");
  return atom;
}

// Whether the flip-flop driving the output buffer's input sits at the element and
// powers up high.
bool driving_register_powers_up(CDB_ATOM_NODE const* pad, DB_INPUT_PORT_TYPE port, DEV_ELEMENT_ENUM element) {
  // Each missing link on the way back from the buffer to its driver answers false: no output
  // buffer, no such input term, no connection, no source or no source atom.
  CDB_ATOM_NODE const* obuf = CUT_ATOM_IO::get_output_buffer(pad);
  CDB_ATOM_ITERM const* iterm = obuf ? obuf->get_input_term_by_type(port) : nullptr;
  if (!iterm || !iterm->is_connected(false)) return false;
  CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  CDB_ATOM_NODE const* driver = source ? source->get_atom() : nullptr;
  // The element test keeps out a flip-flop that drives the buffer from some other location, even
  // if that one powers up high.
  return driver && driver->is_ff() && driver->get_location_element() == element && driver->powers_up();
}

bool device_io_registers_use_pad_to_core_chain() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DEV_BASIC_INFO const* info = device ? device->get_basic_info() : nullptr;
  // The validity test comes first, so the value is read only where the device information defines
  // it. No current device or no basic information also gives false.
  return info && info->is_valid_bool_enum(DEV_BASIC_BOOL_IO_REGISTERS_USE_PAD_TO_CORE_DELAY_CHAIN) &&
         info->get_bool_data(DEV_BASIC_BOOL_IO_REGISTERS_USE_PAD_TO_CORE_DELAY_CHAIN);
}

// can_use_pad_to_core_delay_chain() passes over these inputs, so a pin that feeds nothing else is
// not a user of the chain.
bool is_pll_reference_input(CDB_ATOM_ITERM const* iterm) {
  return iterm->get_atom()->is_pll() && (iterm->is_used_as(DB_IPORT_PLL_REFCLK_IN0) ||
                                         iterm->is_used_as(DB_IPORT_PLL_REFCLK_IN1) || iterm->is_used_as(DB_CLOCK));
}

bool is_io_register_input(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_NODE const* atom = iterm->get_atom();
  // The data input alone is matched. A fan-out to another input of the same register is not a
  // register input in this sense.
  return iterm->is_used_as(DATA_IN) &&
         ((atom->is_ff() && atom->get_register_kind() == CDB_REGISTER_KIND_IO_INPUT) || atom->is_ddio_in());
}

bool is_tile_ctrl_delay_input(CDB_ATOM_ITERM const* iterm) {
  int const usage = iterm->get_any_usage_as();
  // The test is an inclusive range, so it relies on the delay usages being numbered consecutively
  // from FIRST to LAST.
  return iterm->get_atom()->is_tile_ctrl() && usage >= DB_IPORT_TILE_CTRL_DELAY_IN_FIRST &&
         usage <= DB_IPORT_TILE_CTRL_DELAY_IN_LAST;
}

template <class TEST>
bool any_fanout(CDB_ATOM_OTERM const* oterm, TEST test) {
  // A null term counts as having no fan-out, which lets callers pass the result of a failed buffer
  // lookup straight in.
  if (!oterm) return false;
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
    if (test(fanout)) return true;
  }
  return false;
}

// The output chain is used unless a PLL output drives the buffer's data directly.
bool output_chain_used(CDB_ATOM_NODE const* obuf) {
  CDB_ATOM_ITERM const* data_in = obuf->get_input_term_by_type(OBUF_DATA_IN);
  // An undriven data input still counts as using the chain, as does a source that cannot be found.
  if (!is_driven(data_in)) return true;
  CDB_ATOM_OTERM const* source = data_in->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source || !source->get_atom()->is_pll()) return true;
  // Two PLL ports rule the chain out. A buffer driven from another output of a PLL still counts as
  // using it.
  return !(source->is_used_as(DB_OPORT_PLL_IO_CLOCK0) || source->is_used_as(DB_OPORT_PLL_IO_CLOCK1));
}

bool is_lane_data_input(CDB_ATOM_ITERM const* iterm) {
  return iterm->is_used_as(DATA_IN) && iterm->get_atom()->is_io_12_lane();
}

// The output-enable chain is that of the output when the enable is connected, or in
// one family when the pin has no output register.
bool oe_chain_follows_output(CDB_ATOM_NODE const* obuf, DEV_FAMILY_ENUM family) {
  CDB_ATOM_ITERM const* oe = obuf->get_input_term_by_type(OBUF_OE_IN);
  if (oe && oe->is_connected(false)) return true;
  // With the enable unconnected, the answer in another family is false whether or not the pin has
  // an output register.
  return family == OE_CHAIN_WITHOUT_REGISTER_FAMILY && !CUT_ATOM_IO::get_out_reg_from_obuf(obuf);
}

}  // namespace

bool CUT_ATOM_NEW_STYLE_IO::has_output_register(CDB_ATOM_NODE const* atom) const {
  check_pad(atom);
  // A plain flip-flop and a DDIO atom count alike; the DDIO search runs when the first finds
  // nothing. The output-enable and input variants below follow the same pattern.
  return get_out_ff_from_pad(atom) || get_ddio_out_from_pad(atom);
}

bool CUT_ATOM_NEW_STYLE_IO::has_oe_register(CDB_ATOM_NODE const* atom) const {
  check_pad(atom);
  return get_oe_ff_from_pad(atom) || get_ddio_oe_from_pad(atom);
}

bool CUT_ATOM_NEW_STYLE_IO::has_input_register(CDB_ATOM_NODE const* atom) const {
  check_pad(atom);
  return get_in_ff_from_pad(atom) || get_ddio_in_from_pad(atom);
}

bool CUT_ATOM_NEW_STYLE_IO::output_powers_up(CDB_ATOM_NODE const* atom) const {
  // The port and the element must name the same path: data input with output register here, enable
  // input with output-enable register in oe_powers_up().
  return driving_register_powers_up(atom, OBUF_DATA_IN, DEV_ELEMENT_IO_OUTPUT_REGISTER);
}

bool CUT_ATOM_NEW_STYLE_IO::oe_powers_up(CDB_ATOM_NODE const* atom) const {
  return driving_register_powers_up(atom, OBUF_OE_IN, DEV_ELEMENT_IO_OE_REGISTER);
}

bool CUT_ATOM_NEW_STYLE_IO::input_powers_up(CDB_ATOM_NODE const* atom) const {
  check_pad(atom);
  CDB_ATOM_NODE const* ibuf = get_input_buffer(atom);
  CDB_ATOM_OTERM const* data_out = ibuf ? ibuf->get_output_term_by_type(POS_OUT) : nullptr;
  if (!cdb_is_connected(data_out, CDB_TRAVERSE::FLATTEN)) return false;
  // The input side is searched forward, over the fan-out of the input buffer, where the output
  // side steps back to a single driver.
  for (CDB_ATOM_ITERM const* fanout : data_out->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE const* register_atom = fanout->get_atom();
    if (register_atom->is_ff() && register_atom->get_location_element() == DEV_ELEMENT_IO_INPUT_REGISTER) {
      // The first input register met decides, even if a later one in the fan-out powers up
      // differently.
      return register_atom->powers_up();
    }
  }
  return false;
}

bool CUT_ATOM_NEW_STYLE_IO::can_use_pad_to_core_delay_chain(CDB_ATOM_NODE const* atom) const {
  bool const registers_count = device_io_registers_use_pad_to_core_chain();
  CDB_ATOM_NODE const* pad = pad_of(atom);
  CDB_ATOM_NODE const* ibuf = get_input_buffer(pad);
  CDB_ATOM_OTERM const* data_out = ibuf ? ibuf->get_output_term_by_type(POS_OUT) : nullptr;
  // A DQS pin is refused before its fan-out is looked at, as is a pin with no input buffer output.
  if (!data_out || is_dqs(pad)) return false;
  // One qualifying fan-out is enough. If a pin feeds a PLL reference and an I/O register, the
  // answer is registers_count; adding a fan-out to ordinary logic makes it true either way.
  return any_fanout(data_out, [registers_count](CDB_ATOM_ITERM const* fanout) {
    if (!(fanout->get_atom() != 0)) KINTERNAL_ERROR("dst_atom != 0");
    if (is_pll_reference_input(fanout)) return false;
    return registers_count || !is_io_register_input(fanout);
  });
}

// Output-side parameters are settled from the output buffer and input-side ones from the fan-out
// of the input buffer. A pin lacking the buffer concerned answers false.
bool CUT_ATOM_NEW_STYLE_IO::is_cga_delay_chain_used(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM parameter) const {
  CDB_ATOM_NODE const* pad = pad_of(atom);
  if (parameter == CGA_UINT_OUTPUT_DELAY_CHAIN || parameter == CGA_UINT_OE_DELAY_CHAIN) {
    CDB_ATOM_NODE const* obuf = get_output_buffer(pad);
    if (!obuf) return false;
    if (parameter == CGA_UINT_OUTPUT_DELAY_CHAIN) return output_chain_used(obuf);
    // Both conditions must hold: even with the enable connected, the enable chain is unused when a
    // PLL I/O clock drives the data input.
    return oe_chain_follows_output(obuf, m_family) && output_chain_used(obuf);
  }
  CDB_ATOM_NODE const* ibuf = get_input_buffer(pad);
  // This may be null; the tests below leave that case to any_fanout().
  CDB_ATOM_OTERM const* data_out = ibuf ? ibuf->get_output_term_by_type(POS_OUT) : nullptr;
  if (parameter == CGA_UINT_PAD_TO_CORE_DELAY_CHAIN0 || parameter == CGA_UINT_PAD_TO_CORE_DELAY_CHAIN1) {
    int const index = parameter == CGA_UINT_PAD_TO_CORE_DELAY_CHAIN0 ? 0 : 1;
    // The pin must qualify as a whole and some fan-out must carry the wanted index. If the indexes
    // present are just 1, chain 1 is used and chain 0 is not.
    return can_use_pad_to_core_delay_chain(pad) && any_fanout(data_out, [index](CDB_ATOM_ITERM const* fanout) {
             return fanout->get_delay_chain_index(PAD_TO_CORE_DELAY_CHAIN) == index;
           });
  }
  if (parameter == CGA_UINT_INPUT_DATA_DELAY_CHAIN) return any_fanout(data_out, is_lane_data_input);
  if (parameter == CGA_UINT_TILE_CTRL_DELAY_CHAIN) return any_fanout(data_out, is_tile_ctrl_delay_input);
  // A parameter outside the six handled above is a caller error, not an unused chain.
  KINTERNAL_ERROR("Unknown Delay Chain for Pellor");
}
