// Virtual pin construction: the logic cell that stands in for an accepted pin, its
// name, flags and LUT mask, and the info line that lists the pin.
#include <initializer_list>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "cut_virtual_io_util_impl.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hut/hut_util.h"
#include "lutmask/cdb_lutmask.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// The LUT input a virtual output's driver feeds, as an input and as a port.
constexpr CDB_LUTMASK::INPUT_ID WIRE_INPUT = 2;
// Has to name the same LUT input as WIRE_INPUT: the mask is computed for the one while the driver
// is attached to the other. Counted from DB_DATA_A, input 2 is DB_DATA_C.
constexpr DB_INPUT_PORT_TYPE WIRE_PORT = DB_DATA_C;
// Connect state of a data input left by its driver.
constexpr int DATA_INPUT_LEFT = 2;
constexpr std::uint32_t VIRTUAL_NAME_FLAGS =
    HDB_INSTANCE_NAME_FLAG_COMPILER_CREATED | HDB_INSTANCE_NAME_FLAG_VIRTUAL_PIN | HDB_INSTANCE_NAME_FLAG_VIRTUAL_IO;

bool is_clock_port(DB_INPUT_PORT_TYPE port) {
  for (DB_INPUT_PORT_TYPE clock : {DB_CLOCK, DB_CLOCK0, DB_CLOCK1, DB_IPORT_67, DB_IPORT_68, DB_IN_CLK, DB_IPORT_84,
                                   DB_IPORT_85, DB_IPORT_96, DB_IPORT_97})
    if (port == clock) return true;
  return false;
}

// Picks the outputs whose fan-outs set_lutmask hands to the new cell; the buffer's other outputs
// keep theirs.
bool is_data_output(CDB_ATOM_OTERM const* oterm) {
  return oterm->is_used_as(DB_OPORT_16) || oterm->is_used_as(DB_OPORT_BUF_DATAOUT) || oterm->is_used_as(DB_COMB_OUT);
}

// Posts the warning once when the input buffer's output reaches a clock port.
void warn_if_feeds_clock(CDB_ATOM_OTERM* oterm) {
  for (CDB_ATOM_ITERM* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
    if (!is_clock_port(fanout->get_port_type())) continue;
    if (!oterm->get_instance_name()) KINTERNAL_ERROR("iname");
    msg_post(MSG_CUT::W::CUT_VIRTUAL_CLK_PIN_MADE_VIRTUAL(oterm->get_instance_name()->get_short_hpath()), nullptr);
    return;
  }
}

void check_not_a_register(CDB_ATOM_NODE const* lcell) {
  if (lcell->is_ff()) KINTERNAL_ERROR("!lcell->is_lcell_ff() && !lcell->is_ff()");
}

// Reads the mask width at the time of the call, because max_num_inputs is a variable that
// pre_processing_setup may raise.
CDB_LUTMASK mask(CDB_LUTMASK (*make)(unsigned)) { return make(CDB_LUTMASK::max_num_inputs); }

}  // namespace

// Builds the cell for one pad and moves the pad's connections to it. Nothing leaves the netlist
// here: the cell is listed in created, the pad and its buffer in replaced, and acting on those
// lists is left to the caller. A null info just means that no message is added.
void CUT_VIRTUAL_IO_UTIL_IMPL::create_virtual_pin(CDB_ATOM_NODE* pin, bool, std::vector<CDB_ATOM_NODE*>& created,
                                                  std::vector<CDB_ATOM_NODE*>& replaced, MSG_I* info) {
  HDB_INSTANCE_NAME* name = pin->get_instance_name();
  if (!pin->is_io_pad()) KINTERNAL_ERROR("atom->is_io_pad()");
  bool const input = pin->is_input();
  if (!input && !pin->is_output()) KINTERNAL_ERROR("invalid pad type");
  CDB_ATOM_NODE* buffer = input ? CUT_ATOM_IO::get_input_buffer(pin) : CUT_ATOM_IO::get_output_buffer(pin);
  if (!buffer) KINTERNAL_ERROR("buf!=NULL");
  add_info_message(name, input, info);

  // Either the general switch or a clock setting on the pin's name asks for a registered cell.
  // Finding the setting is enough; its value is not read here.
  bool registered = m_force_register;
  if (name && HDB_DERIVED_OPTION<ACF_VALUE_STRING>::get_single_option(name, ACF_VARIABLE_VIRTUAL_PIN_CLOCK, true)) {
    msg_vdebug_impl(2, "Found %sVIRTUAL PIN CLK SOURCE", "");
    registered = true;
  }
  // The maker is a member pointer, so an unset pointer and a maker that answers null end in the
  // same internal error.
  CDB_ATOM_NODE* lcell = m_make_lcell ? (this->*m_make_lcell)(registered) : nullptr;
  if (!lcell) KINTERNAL_ERROR("new_node!=NULL");
  CDB_ATOM_OTERM* lcell_out = nullptr;
  // Has to run before set_lutmask, which needs the output term created here to take over the
  // fan-outs.
  set_lcell_info(lcell, pin, name, &lcell_out, registered);
  set_lutmask(pin, lcell, lcell_out, nullptr);
  replaced.push_back(pin);
  created.push_back(lcell);
  replaced.push_back(buffer);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::mark_virtual_lcell(CDB_ATOM_NODE* lcell, HDB_INSTANCE_NAME* name) {
  lcell->post_create();
  // The virtual I/O bit is compulsory because is_virtual_lcell later recognises the cell by it.
  // Bit 42 is optional and is set where the cell type allows it.
  if (!lcell->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO)) KINTERNAL_ERROR("lcell->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO)");
  lcell->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  if (lcell->bit_is_legal(CDB_ATOM_BITS_42)) lcell->set_bit(CDB_ATOM_BITS_42);
  lcell->set_instance_name(name);
  if (name) name->add_flags(VIRTUAL_NAME_FLAGS);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::set_lcell_info(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* pin, HDB_INSTANCE_NAME* name,
                                              CDB_ATOM_OTERM** out, bool) {
  mark_virtual_lcell(lcell, name);
  // DB_OPORT_16 is preferred and the combinational output is the fallback; a cell type with
  // neither stops at the next check.
  DB_OUTPUT_PORT_TYPE const port = lcell->implements(DB_OPORT_16) ? DB_OPORT_16 : DB_COMB_OUT;
  if (!lcell->implements(port)) KINTERNAL_ERROR("lcell->implements(out_port)");
  if (msg_vdebug_is_enabled(2) && name) {
    std::string path;
    name->get_hpath_to_root(&path);
    msg_vdebug_impl(2, "Hierarchy for the new created lcell: %s ", path.c_str());
  }
  *out = lcell->create_output_term(port, 0);
  (*out)->set_instance_name(name);
  if (!pin->is_input() && !pin->is_output()) KINTERNAL_ERROR("Pin is neither input nor output");
  // The name carries the direction from here on: create_and_connect_io reads the input flag to
  // decide which kind of buffer to build.
  if (name) name->add_flags(pin->is_input() ? HDB_INSTANCE_NAME_FLAG_INPUT_PIN : HDB_INSTANCE_NAME_FLAG_OUTPUT_PIN);
}

// Moves the connections according to the pad's direction. For an input, the buffer's fan-outs go
// to the cell's output; for an output, the buffer's input driver goes to a new input of the cell.
// The family's setter writes the mask in both cases.
void CUT_VIRTUAL_IO_UTIL_IMPL::set_lutmask(CDB_ATOM_NODE* pin, CDB_ATOM_NODE* lcell, CDB_ATOM_OTERM* lcell_out,
                                           CDB_ATOM_OTERM* clock) {
  if (!lcell_out) KINTERNAL_ERROR("q_oterm!=NULL");
  if (pin->is_input()) {
    CDB_ATOM_NODE* source = CUT_ATOM_IO::get_input_buffer(pin);
    if (!source) KINTERNAL_ERROR("port!=NULL");
    (this->*m_set_input)(lcell);
    for (CDB_ATOM_OTERM* oterm : source->oterms()) {
      if (!cdb_is_connected(oterm, CDB_TRAVERSE::FLATTEN)) continue;
      // Has to come before adopt_fanouts, since it looks through the fan-outs that the buffer
      // output still holds.
      warn_if_feeds_clock(oterm);
      if (is_data_output(oterm)) lcell_out->adopt_fanouts(oterm);
    }
  } else if (pin->is_output()) {
    CDB_ATOM_NODE* source = CUT_ATOM_IO::get_output_buffer(pin);
    if (!source) KINTERNAL_ERROR("port!=NULL");
    // The output enable is left out, as the cell passes on data alone and has no input to match
    // it.
    for (CDB_ATOM_ITERM* iterm : source->iterms())
      if (!iterm->is_used_as(DB_OUTPUT_ENABLE)) (this->*m_set_output)(lcell, iterm, clock);
  }
}

void CUT_VIRTUAL_IO_UTIL_IMPL::add_info_message(HDB_INSTANCE_NAME* name, bool is_input, MSG_I* parent) {
  if (!parent) return;
  std::string const path = name ? name->get_short_hpath() : std::string();
  MSG_I* sub = is_input ? MSG_CUT::I::CUT_VIRTUAL_INPUT(path) : MSG_CUT::I::CUT_VIRTUAL_OUTPUT(path);
  if (name)
    if (auto const location = HUT_UTIL::iname_get_location_schema(name)) sub->add_schema_location(*location);
  parent->add_sub_msg(sub);
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::make_new_DU_lcell(bool) {
  return CDB_ATOM_FACTORY::create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, false);
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::make_new_WY_lcell(bool) {
  return CDB_ATOM_FACTORY::create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, false);
}

// A virtual input has nothing driving it inside the design, so its cell computes constant 0 and
// gets no data input.
void CUT_VIRTUAL_IO_UTIL_IMPL::set_DEFAULT_input(CDB_ATOM_NODE* lcell) {
  CUT_LCELL_UTIL::set_lutmask(lcell, mask(&CDB_LUTMASK::get_gnd_mask), false);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::set_PELLOR_input(CDB_ATOM_NODE* lcell) {
  // The register test comes first, so a wrong cell type stops before its mask is changed.
  check_not_a_register(lcell);
  set_DEFAULT_input(lcell);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::set_DEFAULT_output(CDB_ATOM_NODE* lcell, CDB_ATOM_ITERM* iterm,
                                                  CDB_ATOM_OTERM* driving_oterm) {
  CDB_LUTMASK wire = CDB_LUTMASK::imask(CDB_LUTMASK::max_num_inputs, WIRE_INPUT);
  // With no buffer input to copy from, the caller must supply the driver, and the cell becomes a
  // plain wire from it.
  if (!iterm) {
    if (!driving_oterm) KINTERNAL_ERROR("driving_oterm");
    CDB_ATOM_ITERM* data = lcell->create_input_term(WIRE_PORT, 0);
    CUT_LCELL_UTIL::set_lutmask(lcell, wire, false);
    driving_oterm->insert_fanout(data);
    return;
  }
  if (iterm->is_connected(false) && !iterm->is_vcc_or_gnd()) {
    CDB_ATOM_ITERM* data = lcell->create_input_term(WIRE_PORT, 0);
    if (iterm->is_inverted()) {
      // The inversion goes into the mask and the new input term stays as created. A driver at 1
      // then gives 0 at the cell's output, as it did behind the inverted buffer input.
      wire.invert_input(WIRE_INPUT);
      if (msg_vdebug_is_enabled(2))
        msg_vdebug_impl(2, "Inverted iterm on atom %s", iterm->get_atom()->get_string_hpath().c_str());
    }
    CUT_LCELL_UTIL::set_lutmask(lcell, wire, false);
    // Looked up while the buffer input is still attached, because after delete_fanout the term no
    // longer leads to its driver.
    CDB_ATOM_OTERM* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
    if (!source) KINTERNAL_ERROR("driving_oterm");
    // The driver in the buffer's own netlist lets go; the leaf driver takes the cell.
    iterm->get_source(CDB_TRAVERSE::LOCAL)->delete_fanout(iterm, DATA_INPUT_LEFT);
    source->insert_fanout(data);
    return;
  }
  // Reached for a tied or an unconnected input. A plain tie means 1 and gives the all-ones mask;
  // an inverted tie means 0. An unconnected input also gets the ground mask, so the cell still has
  // a defined value.
  bool const high = iterm->is_vcc_or_gnd() && !iterm->is_inverted();
  CUT_LCELL_UTIL::set_lutmask(lcell, mask(high ? &CDB_LUTMASK::get_vcc_mask : &CDB_LUTMASK::get_gnd_mask), false);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::set_PELLOR_output(CDB_ATOM_NODE* lcell, CDB_ATOM_ITERM* iterm,
                                                 CDB_ATOM_OTERM* driving_oterm) {
  check_not_a_register(lcell);
  set_DEFAULT_output(lcell, iterm, driving_oterm);
}
