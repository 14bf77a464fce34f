// Virtual logic cells swapped for real pads and buffers and back: the cells (and the
// logic cells feeding virtual inputs) leave the netlist, a pad and buffer connected as
// the cell was take their place, and restoration undoes it. Optional text dumps record
// the netlist before, between and after.
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_netlist_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_virtual_io_util_impl.h"
#include "fio/fio_ostream.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

constexpr int DATA_INPUT_LEFT = 2;
// The input through which a feeder logic cell drives a virtual input cell.
constexpr DB_INPUT_PORT_TYPE FEEDER_PORT = DB_DATA_IN;

bool dumps_on() { return cfg_is_on("cut_virtual_io_netlist_dump", false); }

// A null name gives an empty path, so unnamed atoms can still be logged and dumped.
std::string root_path(HDB_INSTANCE_NAME const* name) {
  std::string path;
  if (name) name->get_hpath_to_root(&path);
  return path;
}

std::string root_path(CDB_ATOM_NODE const* atom) { return root_path(atom->get_instance_name()); }

// Builds the path only when level 2 messages are on. The format must hold exactly one %s, which
// receives the path.
void debug_path(char const* format, CDB_ATOM_NODE const* atom) {
  if (msg_vdebug_is_enabled(2)) msg_vdebug_impl(2, format, root_path(atom).c_str());
}

DB_OUTPUT_PORT_TYPE checked_lcell_output_port(CDB_ATOM_NODE const* lcell) {
  DB_OUTPUT_PORT_TYPE const port = CUT_VIRTUAL_IO_UTIL_IMPL::get_lcell_output_port(lcell);
  if (!lcell->implements(port)) KINTERNAL_ERROR("le_atom->implements(le_port)");
  return port;
}

CDB_ATOM_NODE* pad_of(CDB_ATOM_NODE const* buffer, char const* error) {
  CDB_ATOM_NODE* pad = CUT_ATOM_IO::get_pad_from_buffer(buffer, true);
  if (!pad) KINTERNAL_ERROR(error);
  return pad;
}

// The bit goes on the pad, not on the buffer passed in. add_real_ios checks it again when the pad
// enters the netlist.
void set_pad_direction(CDB_ATOM_NODE* buffer, CDB_ATOM_BITS_ENUM bit, char const* error) {
  CDB_ATOM_NODE* pad = pad_of(buffer, "pad != nullptr");
  if (!pad->bit_is_legal(bit)) KINTERNAL_ERROR(error);
  pad->set_bit(bit);
}

// Relies on the LUT data ports being consecutive values from DB_DATA_A on, so input 2 gives
// DB_DATA_C. wire_input uses the same rule in reverse.
DB_INPUT_PORT_TYPE lut_port(unsigned input) { return static_cast<DB_INPUT_PORT_TYPE>(DB_DATA_A + input); }

// The first connected LUT data input, else the last LUT input's term (null without one).
CDB_ATOM_ITERM* first_connected_lut_input(CDB_ATOM_NODE const* lcell) {
  unsigned const inputs = CDB_LUTMASK::max_num_inputs;
  for (unsigned input = 0; input < inputs; ++input) {
    CDB_ATOM_ITERM* term = lcell->get_input_term_by_type(lut_port(input));
    if (term && term->is_connected(false)) return term;
  }
  return lcell->get_input_term_by_type(lut_port(inputs - 1));
}

// The input whose wire the mask is compared with: the term's own input, or, when the
// mask ignores it, the highest input the mask depends on.
CDB_LUTMASK::INPUT_ID wire_input(CDB_LUTMASK const& mask, CDB_ATOM_ITERM const* term) {
  auto input = static_cast<CDB_LUTMASK::INPUT_ID>(term->get_port_type() - DB_DATA_A);
  if (!mask.is_independent_of(input))
    return input;
  // The decrement inside the condition lets an unsigned counter run down to 0 without wrapping: a
  // width of 4 tries 3, 2, 1, 0. A constant mask depends on no input, so the loop finds nothing
  // and the term's own input is answered.
  for (unsigned candidate = CDB_LUTMASK::max_num_inputs; candidate-- > 0;)
    if (mask.depends_on(static_cast<CDB_LUTMASK::INPUT_ID>(candidate)))
      return static_cast<CDB_LUTMASK::INPUT_ID>(candidate);
  return input;
}

// Settings variable 204 on the cell's name, else on its primary output's name.
bool drives_real_io_from_clock(CDB_ATOM_NODE const* lcell) {
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;
  OPTION const* option = nullptr;
  if (HDB_INSTANCE_NAME const* name = lcell->get_instance_name())
    option = OPTION::get_single_option(name, ACF_VARIABLE_VIRTUAL_PIN_CLOCK_OUTPUT, true);
  // A setting found on the cell's name ends the search even when its value is false; the output's
  // name is asked only when the cell's name has none.
  if (!option)
    if (CDB_ATOM_OTERM const* primary = lcell->get_primary_oterm(); primary && primary->get_instance_name())
      option = OPTION::get_single_option(primary->get_instance_name(), ACF_VARIABLE_VIRTUAL_PIN_CLOCK_OUTPUT, true);
  return option && option->get_value();
}

}  // namespace

// Chooses the pad maker for the family and derives the other restore settings from that choice.
// remove_virtual_ios calls it first, because the search for cells already depends on
// m_can_restore.
void CUT_VIRTUAL_IO_UTIL_IMPL::pre_processing_setup(DEV_FAMILY_ENUM base_family) {
  switch (base_family) {
    // This family shares the DUSKAVEL maker, so its pads and buffers are created as DUSKAVEL
    // atoms.
    case DEV_FAMILY_OMBRISK10GX:
    case DEV_FAMILY_DUSKAVEL: m_make_io = &CUT_VIRTUAL_IO_UTIL_IMPL::make_new_DUSKAVEL_io; break;
    case DEV_FAMILY_KESTRAMO: m_make_io = &CUT_VIRTUAL_IO_UTIL_IMPL::make_new_KESTRAMO_io; break;
    case DEV_FAMILY_WYVREL: m_make_io = &CUT_VIRTUAL_IO_UTIL_IMPL::make_new_WYVREL_io; break;
    default: m_make_io = &CUT_VIRTUAL_IO_UTIL_IMPL::make_no_io; break;
  }
  m_can_restore = m_make_io != &CUT_VIRTUAL_IO_UTIL_IMPL::make_no_io;
  m_invert_iterm = m_can_restore ? &CUT_VIRTUAL_IO_UTIL_IMPL::BELLCREST_style_invert_iterm
                                 : &CUT_VIRTUAL_IO_UTIL_IMPL::no_invert_iterm;
  // The fan-in count by which set_input_io_info knows a cell fed by a feeder. With 1, a virtual
  // input cell of fan-in 1 keeps its fan-outs, while one of fan-in 0 hands them to the buffer.
  m_restore_fanin_count = m_can_restore ? 1 : 0;
  // This width is shared by all mask code, not held per object. It is raised before the cells'
  // masks are read, so that they and the masks they are compared with have the same width.
  if (m_can_restore) CDB_LUTMASK::max_num_inputs = CDB_LUTMASK::MAX_INPUTS;
  m_fix_pin_names = cfg_is_on("scl_fix_pin_names", false);
}

// Swaps the virtual cells for pads and buffers, and answers true only if a swap took place. The
// new atoms are built while the cells are still in the netlist, because their connections are read
// and moved at that point. A second call must wait until add_back_virtual_ios has put the cells
// back.
bool CUT_VIRTUAL_IO_UTIL_IMPL::remove_virtual_ios(CDB_ATOM_NETLIST* netlist) {
  if (!m_vios_in_netlist) KINTERNAL_ERROR("Virtual I/O's have already been removed from the netlist");
  pre_processing_setup(m_base_family);
  if (dumps_on()) dump_netlist(netlist, "output_original_netlist.txt");
  msg_vdebug_impl(2, "***** Removing virtual I/Os");
  // The search stands first in the condition so that it runs, and refills m_virtual_pins, even for
  // a family that cannot restore.
  bool const replaced = find_virtual_ios_and_clocks(netlist) && m_can_restore;
  // Set even when nothing was replaced, so that a following add_back_virtual_ios is accepted.
  m_vios_in_netlist = false;
  if (!replaced) return false;
  // Cells and feeders are flagged first and then leave in a single sweep. The nodes must outlive
  // their removal: add_back_virtual_ios returns the same nodes to the netlist.
  for (CDB_ATOM_NODE* lcell : m_virtual_pins) lcell->set_flagged_for_removal(true);
  for (CDB_ATOM_NODE* feeder : m_vio_feeders) feeder->set_flagged_for_removal(true);
  netlist->remove_flagged_nodes();
  add_real_ios(netlist);
  if (dumps_on()) dump_netlist(netlist, "output_real_io_netlist.txt");
  return true;
}

// The virtual I/O bit alone is not enough: bit 53, or a name flagged to stay a logic cell, rules
// the cell out. An unnamed cell cannot carry that flag and passes.
bool CUT_VIRTUAL_IO_UTIL_IMPL::is_virtual_lcell(CDB_ATOM_NODE const* atom) const {
  if (!atom->is_lcell_comb() || !atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO) || atom->test_bit(CDB_ATOM_BITS_53))
    return false;
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return !name || !name->check_flag(HDB_INSTANCE_NAME_FLAG_KEEP_AS_LOGIC_CELL);
}

bool CUT_VIRTUAL_IO_UTIL_IMPL::find_virtual_ios_and_clocks(CDB_ATOM_NETLIST* netlist) {
  m_virtual_pins.clear();
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!atom) KINTERNAL_ERROR("atom != 0");
    if (!is_virtual_lcell(atom)) continue;
    m_virtual_pins.push_back(atom);
    debug_path("find virtual_io %s", atom);
    if (m_can_restore) detach_clock(atom);
  }
  // A second loop, so that all the cells found have given up their clocks before any buffer takes
  // over a driver.
  if (m_can_restore) {
    for (CDB_ATOM_NODE* lcell : m_virtual_pins) {
      debug_path("create and connect %s", lcell);
      CDB_ATOM_NODE* buffer = create_and_connect_io(lcell);
      if (!buffer) KINTERNAL_ERROR("io_atom != 0");
      // Appended in the order of m_virtual_pins, so that entry i of both lists belongs together;
      // add_back_virtual_ios pairs them by index.
      m_real_ios.push_back(buffer);
      debug_path(" create %s as real io", buffer);
    }
  }
  return !m_virtual_pins.empty();
}

// The cell's clock (a term of port 7, which the cell types' port maps do not list)
// lets go of it and is kept for restoration; a cell without one forgets an older clock.
void CUT_VIRTUAL_IO_UTIL_IMPL::detach_clock(CDB_ATOM_NODE* lcell) {
  CDB_ATOM_ITERM* clock = lcell->get_input_term_by_type(DB_CLOCK);
  CDB_ATOM_OTERM* source = clock ? clock->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  if (!source) {
    m_vio_clocks.erase(lcell);
    return;
  }
  // The driver was read into source beforehand, since the term cannot give it after this. The term
  // itself stays on the cell, where reconnect_clock looks it up again.
  clock->disconnect_from_source(DATA_INPUT_LEFT);
  m_vio_clocks[lcell] = source;
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::create_and_connect_io(CDB_ATOM_NODE* lcell) {
  HDB_INSTANCE_NAME const* name = lcell->get_instance_name();
  // The direction comes from the flag on the name, not from the cell's connections. Without a name
  // or without the flag, the cell is treated as an output.
  bool const is_input = name && name->get_flags().test_flag(HDB_INSTANCE_NAME_FLAG_INPUT_PIN);
  CDB_ATOM_NODE* buffer = (this->*m_make_io)(is_input);
  if (!buffer) KINTERNAL_ERROR("Creation of real I/O failed -- unsupported family.");
  set_generic_io_info(lcell, buffer);
  if (is_input)
    set_input_io_info(lcell, buffer);
  else
    set_output_io_info(lcell, buffer);
  return buffer;
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::make_new_DUSKAVEL_io(bool is_input) {
  return make_new_CUT_UTIL_io(DEV_FAMILY_DUSKAVEL, is_input);
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::make_new_KESTRAMO_io(bool is_input) {
  return make_new_CUT_UTIL_io(DEV_FAMILY_KESTRAMO, is_input);
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::make_new_WYVREL_io(bool is_input) {
  return make_new_CUT_UTIL_io(DEV_FAMILY_WYVREL, is_input);
}

// Serves families that have no pads to restore. Its address is also the mark by which
// pre_processing_setup clears m_can_restore, and with that cleared create_and_connect_io is not
// reached.
CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::make_no_io(bool) { return nullptr; }

// A pad and its buffer, connected, in no netlist; the buffer is answered.
CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::make_new_CUT_UTIL_io(DEV_FAMILY_ENUM family, bool is_input) {
  MEM_SEGMENT* segment = MEM_SEGMENT::get_default_segment();
  CDB_ATOM_NODE* pad =
      m_io_util->create_io_atom(segment, is_input ? CUT_ATOM_IO::IO_MODE_INPUT : CUT_ATOM_IO::IO_MODE_OUTPUT, family);
  // Created for output pads as well, because set_generic_io_info names this term in both
  // directions.
  CDB_ATOM_OTERM* pad_out = pad->create_output_term(DB_OPORT_PAD_DATAOUT);
  if (is_input) {
    CDB_ATOM_NODE* buffer = m_io_util->create_ibuf_atom(segment, family);
    CDB_ATOM_ITERM* buffer_in = buffer->create_input_term(DB_IPORT_IBUF_DATAIN);
    pad_out->insert_fanout(buffer_in);
    if (buffer_in->get_source(CDB_TRAVERSE::FLATTEN) != pad_out)
      KINTERNAL_ERROR("buf_iterm->get_source() == pad_oterm");
    return buffer;
  }
  CDB_ATOM_NODE* buffer = m_io_util->create_obuf_atom(segment, family);
  CDB_ATOM_OTERM* buffer_out = buffer->create_output_term(DB_OPORT_BUF_DATAOUT);
  CDB_ATOM_ITERM* pad_in = pad->create_input_term(DB_IPORT_PAD_DATAIN);
  buffer_out->insert_fanout(pad_in);
  // In this direction the buffer drives the pad, the reverse of the input case above.
  if (pad_in->get_source(CDB_TRAVERSE::FLATTEN) != buffer_out) KINTERNAL_ERROR("pad_iterm->get_source() == buf_oterm");
  return buffer;
}

// Names and places the pad and buffer after the cell. Atoms carry their place in the
// hierarchy in their names, so the names are all the cell hands on besides its location.
void CUT_VIRTUAL_IO_UTIL_IMPL::set_generic_io_info(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer) {
  if (!lcell) KINTERNAL_ERROR("le_atom");
  if (!buffer) KINTERNAL_ERROR("io_atom");
  buffer->post_create();
  if (!buffer->is_io_obuf() && !buffer->is_io_ibuf()) KINTERNAL_ERROR("io_atom->is_io_obuf() || io_atom->is_io_ibuf()");
  CDB_ATOM_NODE* pad = pad_of(buffer, "pad!=NULL");
  pad->post_create();
  HDB_INSTANCE_NAME* name = lcell->get_instance_name();
  bool const output = buffer->is_io_obuf();
  HDB_INSTANCE_NAME* buffer_name =
      name ? HDB_INSTANCE_NAME::create_unique_synthesized_name(name, output ? "output" : "input") : nullptr;
  // An unnamed cell ends here too, since the buffer's name is derived from the cell's.
  if (!buffer_name) KINTERNAL_ERROR("cannot find a unique name");
  buffer->set_instance_name(buffer_name);
  // The pad takes over the cell's own name, so the pin is still found under it; the buffer has the
  // synthesized one.
  pad->set_instance_name(name);
  if (pad->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO)) pad->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  if (output) buffer->get_output_term_by_type(DB_OPORT_BUF_DATAOUT)->set_instance_name(buffer_name);
  pad->get_output_term_by_type(DB_OPORT_PAD_DATAOUT)->set_instance_name(name);
  if (msg_vdebug_is_enabled(2)) {
    std::string const path = root_path(name);
    msg_vdebug_impl(2, "Removing virtual I/O %s and adding I/O %s", path.c_str(), path.c_str());
  }
  // An index of -1 means that the cell has no location, and the new atoms are then left without
  // one.
  if (lcell->get_location_index() != -1) {
    buffer->set_location(lcell->get_location_element(), lcell->get_location_index());
    pad->set_location(lcell->get_location_element(), lcell->get_location_index());
  }
}

void CUT_VIRTUAL_IO_UTIL_IMPL::set_input_io_info(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer) {
  if (!lcell) KINTERNAL_ERROR("le_atom");
  if (!buffer) KINTERNAL_ERROR("io_atom");
  DB_OUTPUT_PORT_TYPE const le_port = checked_lcell_output_port(lcell);
  CDB_ATOM_OTERM* io_out = buffer->create_output_term(get_proper_io_output_port_type(buffer));
  HDB_INSTANCE_NAME* base = lcell->get_instance_name();
  // With the setting on, the output's name is built from a synthesized "combout" name instead of
  // the cell's own. Either way the next step makes it unique, and without a base the output stays
  // unnamed.
  if (m_fix_pin_names && base) base = HDB_INSTANCE_NAME::create_synthesized_name(base, "combout", false, true, nullptr);
  if (base)
    io_out->set_instance_name(
        HDB_INSTANCE_NAME::create_unique_synthesized_name(base, buffer->is_io_ibuf() ? "input" : "output"));
  // A cell fed by a feeder keeps its fan-outs: the two leave and return together.
  if (lcell->get_number_of_fanin() != m_restore_fanin_count)
    if (CDB_ATOM_OTERM* le_out = lcell->get_output_term_by_type(le_port)) io_out->adopt_fanouts(le_out);
  record_feeder(lcell);
  set_pad_direction(buffer, CDB_ATOM_BITS_INPUT, "pad->bit_is_legal(CDB_ATOM_BITS_INPUT)");
}

// The feeder drives a term of port 20, which the cell types' port maps do not list:
// the term decides.
void CUT_VIRTUAL_IO_UTIL_IMPL::record_feeder(CDB_ATOM_NODE* lcell) {
  CDB_ATOM_ITERM const* in = lcell->get_input_term_by_type(FEEDER_PORT);
  // An absent or undriven feeder input is normal and means that there is nothing to record.
  if (!in || !in->is_connected(false)) return;
  CDB_ATOM_OTERM const* source = in->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) return;
  CDB_ATOM_NODE* feeder = source->get_atom();
  if (!feeder) KINTERNAL_ERROR("feeder");
  if (!feeder->is_lcell_comb()) KINTERNAL_ERROR("feeder->is_lcell_comb()");
  // Recorded so that remove_virtual_ios can take the feeder out with its cell and
  // add_back_virtual_ios can return it.
  m_vio_feeders.push_back(feeder);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::set_output_io_info(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer) {
  if (!lcell) KINTERNAL_ERROR("le_atom");
  CDB_ATOM_OTERM* le_out = lcell->get_output_term_by_type(checked_lcell_output_port(lcell));
  bool const from_clock = drives_real_io_from_clock(lcell);
  CDB_ATOM_ITERM* io_term = buffer->create_input_term(get_iport_for_vio(buffer));
  set_pad_direction(buffer, CDB_ATOM_BITS_OUTPUT, "pad->bit_is_legal(CDB_ATOM_BITS_OUTPUT)");
  // Without a recorded clock the data driver serves, as for any other output.
  auto const clock = from_clock ? m_vio_clocks.find(lcell) : m_vio_clocks.end();
  // The clock goes to the buffer in place of the data, and the early return leaves the cell's data
  // driver where it is. The data path below serves when the setting is off or no clock was
  // recorded.
  if (clock != m_vio_clocks.end() && clock->second) {
    clock->second->insert_fanout(io_term);
    CDB_ATOM_ITERM const* clock_in = lcell->get_input_term_by_type(DB_CLOCK);
    // The cell's clock term may have inverted the clock, and the buffer input has to do the same
    // to keep the polarity.
    if (clock_in && clock_in->is_inverted()) io_term->invert();
    return;
  }
  // May be null for a cell without data inputs; the function called below then takes the constant
  // from the mask.
  CDB_ATOM_ITERM* le_term = first_connected_lut_input(lcell);
  msg_vdebug_impl(2, "About to invert iterm...");
  (this->*m_invert_iterm)(io_term, le_term, lcell, le_out);
}

// The order of the ports matters. set_input_io_info creates the buffer's output by this choice and
// reconnect_virtual_input finds it again by the same one, so both must arrive at the same port.
DB_OUTPUT_PORT_TYPE CUT_VIRTUAL_IO_UTIL_IMPL::get_proper_io_output_port_type(CDB_ATOM_NODE const* atom) {
  for (DB_OUTPUT_PORT_TYPE port : {DB_OPORT_16, DB_COMB_OUT, DB_OPORT_BUF_DATAOUT})
    if (atom->implements(port)) return port;
  KINTERNAL_ERROR("No supported output port type implemented");
}

// Used to create the output buffer's data input and, on the way back, to find it; the answer must
// be the same both times.
DB_INPUT_PORT_TYPE CUT_VIRTUAL_IO_UTIL_IMPL::get_iport_for_vio(CDB_ATOM_NODE const* atom) {
  return get_pad_iport_for_vio(atom);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::BELLCREST_style_invert_iterm(CDB_ATOM_ITERM* io_term, CDB_ATOM_ITERM* le_term,
                                                            CDB_ATOM_NODE* lcell, CDB_ATOM_OTERM* le_out) {
  if (!io_term) KINTERNAL_ERROR("iterm != NULL");
  if (!lcell) KINTERNAL_ERROR("le_atom != NULL");
  none_BELLCREST_style_invert_iterm(io_term, le_term, lcell, le_out);
}

// Moves the cell's data driver (or the constant it computes) to the buffer input,
// inverted where the cell inverted it.
void CUT_VIRTUAL_IO_UTIL_IMPL::none_BELLCREST_style_invert_iterm(CDB_ATOM_ITERM* io_term, CDB_ATOM_ITERM* le_term,
                                                                 CDB_ATOM_NODE* lcell, CDB_ATOM_OTERM* le_out) {
  if (!io_term) KINTERNAL_ERROR("iterm != NULL");
  if (!le_out) KINTERNAL_ERROR("oterm != NULL");
  unsigned const inputs = CDB_LUTMASK::max_num_inputs;
  // Read from the cell where the family supports virtual pins, otherwise worked out at the output
  // term. The comparisons below are with masks of this same width.
  CDB_LUTMASK const mask =
      m_family_supports_virtual_pins
          ? CDB_LUTMASK(inputs, CUT_LCELL_UTIL::get_lutmask(lcell, CDB_LUTMASK::get_gnd_mask(inputs)))
          : CUT_LCELL_UTIL::get_lutmask_at_oterm(le_out);
  // Without an input term the cell computes a constant, which is tied to the buffer input
  // directly. A mask that is neither all zeros nor all ones sets nothing and ends at the
  // connection check below.
  if (!le_term) {
    if (mask == CDB_LUTMASK::get_gnd_mask(inputs))
      io_term->set_gnd();
    else if (mask == CDB_LUTMASK::get_vcc_mask(inputs))
      io_term->set_vcc();
  } else if (CDB_ATOM_OTERM* source = le_term->get_source(CDB_TRAVERSE::LOCAL)) {
    source->insert_fanout(io_term);
    source->delete_fanout(le_term, DATA_INPUT_LEFT);
    bool const not_a_wire = mask != CDB_LUTMASK::imask(inputs, wire_input(mask, le_term));
    // Inversion can sit in the mask or at the input, and two of them cancel. Active high with a
    // plain wire mask compares false with true: no inversion. Active high with an inverting mask
    // is true and true: invert. Active low with a plain wire is false and false: invert. Active
    // low with an inverting mask is true and false: none.
    if (not_a_wire == lcell->is_active_high(le_term->get_port_type())) {
      io_term->invert();
      if (msg_vdebug_is_enabled(2) && lcell->get_instance_name())
        msg_vdebug_impl(2, "Inverted iterm on atom %s", lcell->get_instance_name()->get_short_hpath().c_str());
    }
  } else if (le_term->is_vcc_or_gnd()) {
    // An inverted tie stands for 0 and a plain one for 1, the same reading as in
    // set_DEFAULT_output.
    if (le_term->is_inverted())
      io_term->set_gnd();
    else
      io_term->set_vcc();
  }
  // Catches the cases in which no branch applied, such as an input term with neither a driver nor
  // a constant.
  if (!io_term->is_connected(false)) KINTERNAL_ERROR("cdb_is_connected(iterm)");
}

// Chosen where nothing can be restored, so that m_invert_iterm has a target for such families too.
void CUT_VIRTUAL_IO_UTIL_IMPL::no_invert_iterm(CDB_ATOM_ITERM*, CDB_ATOM_ITERM*, CDB_ATOM_NODE*, CDB_ATOM_OTERM*) {}

void CUT_VIRTUAL_IO_UTIL_IMPL::add_real_ios(CDB_ATOM_NETLIST* netlist) {
  // Follows the removal of the cells in remove_virtual_ios. Pads and buffers were already wired
  // together and to the design when they were built, so here they only have to be checked and
  // added.
  for (CDB_ATOM_NODE* buffer : m_real_ios) {
    if (!buffer) KINTERNAL_ERROR("atom != 0");
    CDB_ATOM_NODE* pad = pad_of(buffer, "pad!=nullptr");
    if (!pad->is_io_pad()) KINTERNAL_ERROR("pad->is_io_pad()");
    if (pad->is_input()) {
      debug_path(" adding %s as real input pad to netlist", pad);
      netlist->add_node(pad, false);
      if (!pad->test_bit(CDB_ATOM_BITS_INPUT)) KINTERNAL_ERROR("pad->test_bit(CDB_ATOM_BITS_INPUT)");
    } else if (pad->is_output()) {
      debug_path(" adding %s as real output pad to netlist", pad);
      netlist->add_node(pad, false);
      if (!pad->test_bit(CDB_ATOM_BITS_OUTPUT)) KINTERNAL_ERROR("pad->test_bit(CDB_ATOM_BITS_OUTPUT)");
    } else {
      // A pad must be an input or an output by now; set_pad_direction marked it while the buffer
      // was being connected.
      KINTERNAL_ERROR("pad has no direction");
    }
    debug_path(" adding %s as real buf to netlist", buffer);
    netlist->add_node(buffer, false);
  }
}

// Undoes remove_virtual_ios pair by pair: clock and data connections return to the cell, the cell
// enters the netlist, and the pad and buffer are destroyed. A family that cannot restore returns
// early, as its cells stayed in the netlist.
void CUT_VIRTUAL_IO_UTIL_IMPL::add_back_virtual_ios(CDB_ATOM_NETLIST* netlist) {
  if (m_vios_in_netlist) KINTERNAL_ERROR("Virtual I/O's have not yet been removed from the netlist");
  if (!m_can_restore) return;
  msg_vdebug_impl(2, "***** Adding back virtual I/Os");
  if (m_real_ios.size() != m_virtual_pins.size())
    KINTERNAL_ERROR("virtual io list size does not equal to real io list size");
  for (std::size_t i = 0; i < m_real_ios.size(); ++i) {
    CDB_ATOM_NODE* buffer = m_real_ios[i];
    CDB_ATOM_NODE* lcell = m_virtual_pins[i];
    if (!buffer) KINTERNAL_ERROR("io_atom != 0");
    if (!lcell) KINTERNAL_ERROR("virt_io_atom != 0");
    if (msg_vdebug_is_enabled(2))
      msg_vdebug_impl(2, "Removing I/O %s and adding back virtual I/O %s", root_path(buffer).c_str(),
                      root_path(lcell).c_str());
    reconnect_clock(lcell);
    // The pad is reached through the buffer, so it has to be found before either of them is
    // destroyed.
    CDB_ATOM_NODE* pad = pad_of(buffer, "pad!=NULL");
    if (buffer->is_io_ibuf())
      reconnect_virtual_input(lcell, buffer);
    else
      reconnect_virtual_output(lcell, buffer);
    netlist->add_node(lcell, false);
    // By now the fan-outs or the driver are back at the cell. Destroying the pad and buffer any
    // earlier would lose the connections they were holding for it.
    netlist->destroy_node(pad);
    netlist->destroy_node(buffer);
  }
  // Feeders need no reconnecting step of their own, because their link to the cell was not moved
  // to the buffer.
  for (CDB_ATOM_NODE* feeder : m_vio_feeders) {
    if (!feeder) KINTERNAL_ERROR("virt_io_feeder_atom != 0");
    netlist->add_node(feeder, false);
  }
  if (dumps_on()) dump_netlist(netlist, "output_restored_netlist.txt");
  // Removal only appends to m_real_ios and m_vio_feeders, so entries left here would upset the
  // pairing by index the next time.
  m_real_ios.clear();
  m_virtual_pins.clear();
  m_vio_feeders.clear();
  m_vios_in_netlist = true;
}

void CUT_VIRTUAL_IO_UTIL_IMPL::reconnect_clock(CDB_ATOM_NODE* lcell) {
  if (!lcell) KINTERNAL_ERROR("atom");
  auto const clock = m_vio_clocks.find(lcell);
  // A cell from which detach_clock recorded no clock is left as it is.
  if (clock == m_vio_clocks.end() || !clock->second) return;
  CDB_ATOM_ITERM* clock_in = lcell->get_input_term_by_type(DB_CLOCK);
  // A recorded clock came from this very term, so the term must still be there.
  if (!clock_in) KINTERNAL_ERROR("atom->implements(DB_CLOCK)");
  clock->second->insert_fanout(clock_in);
}

void CUT_VIRTUAL_IO_UTIL_IMPL::reconnect_virtual_input(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer) {
  if (!lcell) KINTERNAL_ERROR("le_atom");
  if (!buffer) KINTERNAL_ERROR("io_atom");
  CDB_ATOM_OTERM* le_out = lcell->get_output_term_by_type(get_lcell_output_port(lcell));
  if (!le_out) KINTERNAL_ERROR("le_oterm");
  CDB_ATOM_OTERM* io_out = buffer->get_output_term_by_type(get_proper_io_output_port_type(buffer));
  if (!io_out) KINTERNAL_ERROR("io_oterm");
  // Moves back the fan-outs the buffer output holds now. A cell fed by a feeder kept its own, so
  // its buffer may have none to give.
  le_out->adopt_fanouts(io_out);
}

// The buffer input's driver returns to the cell's first free input; a buffer input
// tied to a constant, or left without a driver, has none to hand back.
void CUT_VIRTUAL_IO_UTIL_IMPL::reconnect_virtual_output(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer) {
  CDB_ATOM_ITERM* le_term = nullptr;
  for (CDB_ATOM_ITERM* term : lcell->iterms()) {
    // A free clock or clear input must not be taken for the data input.
    if (!term->is_used_as(DB_CLOCK) && !term->is_used_as(DB_IPORT_CLEAR) && !term->is_connected(false)) {
      le_term = term;
      break;
    }
  }
  // No free input means that there is no place for a driver, as can happen when the clock drove
  // the buffer and the cell kept its data.
  if (!le_term) return;
  CDB_ATOM_ITERM* io_term = buffer->get_input_term_by_type(get_iport_for_vio(buffer));
  CDB_ATOM_OTERM* source = io_term ? io_term->get_source(CDB_TRAVERSE::LOCAL) : nullptr;
  if (!source) return;
  // The driver is attached to the cell's input before the buffer's input lets go, and source was
  // read before either step.
  source->insert_fanout(le_term);
  source->delete_fanout(io_term, DATA_INPUT_LEFT);
}

CDB_ATOM_NODE* CUT_VIRTUAL_IO_UTIL_IMPL::get_real_io(CDB_ATOM_NODE* lcell) const {
  if (!lcell) KINTERNAL_ERROR("virtual_io != NULL");
  for (CDB_ATOM_NODE* buffer : m_real_ios)
    if (buffer && buffer->get_instance_name() == lcell->get_instance_name()) return buffer;
  return nullptr;
}

// Each atom's path to the root on a line of its own, then the atom's dump.
void CUT_VIRTUAL_IO_UTIL_IMPL::dump_netlist(CDB_ATOM_NETLIST* netlist, char const* file_name) const {
  // Opened in replace mode, so a later dump under the same name takes the place of the earlier
  // one.
  FIO_OFSTREAM out(file_name, 0, FIO_OFSTREAM::MODE::REPLACE);
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    out << root_path(atom) << '\n';
    atom->dump(out);
  }
  out.close();
}

void CUT_VIRTUAL_IO_UTIL_IMPL::destroy_detached_cells() {
  // Cells are outside the netlist only between a swap and its undoing. In the other states, or for
  // a family that cannot restore, they still belong to the netlist and must not be destroyed here.
  if (m_vios_in_netlist || !m_can_restore) return;
  for (std::vector<CDB_ATOM_NODE*>* atoms : {&m_virtual_pins, &m_vio_feeders})
    for (CDB_ATOM_NODE* atom : *atoms)
      if (atom && !atom->get_parent_netlist()) CDB_ATOM_FACTORY::destroy_node(atom);
}
