// The comment lines between an output term's name line and its equation: the notes on a
// logic cell's, register's or pin's settings, and the header of a RAM block.
#include <algorithm>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_ram_enums.h"
#include "cut_eqn_writer.h"
#include "cut_parameter_util_sys.h"
#include "cut_ram_util_sys.h"
#include "gen/gen_util.h"
#include "ktl/ktl_enum_translator.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_words.h"

namespace {

// A pin's register outputs (output port type 43) by index.
constexpr unsigned short PIN_OUTPUT_REGISTER = 21;
constexpr unsigned short PIN_OE_REGISTER = 24;
constexpr unsigned short PIN_INPUT_REGISTER = 17;

// The five groups of notes, joined in this order.
struct NOTES {
  // Each string holds whole lines that end in a newline, so the groups concatenate without
  // separators and an empty group leaves no trace. A power-up parameter listed before the
  // operation mode still prints after it; within a group the order of the parameter list stays.
  std::string operation_mode, ddio_mode, multiplier, power_up, pterm;
  std::string joined() const { return operation_mode + ddio_mode + multiplier + power_up + pterm; }
};

// Which registers the atom has, and so which power-up notes may be written. The mark `any` is set
// for every kind of atom; the other three stay false for anything but a pin.
struct REGISTER_MARKS {
  bool any = false, output = false, oe = false, input = false;
};

REGISTER_MARKS register_marks_of(CDB_ATOM_NODE const* atom) {
  REGISTER_MARKS marks;
  marks.any = atom->has_registered_oterm();
  if (atom->is_pin() && atom->implements(DB_OPORT_PIN_REG_OUT)) {
    // A register counts as present when the pin has an output term at that register's index,
    // whether or not the term has fan-out.
    marks.output = atom->get_output_term_by_type(DB_OPORT_PIN_REG_OUT, PIN_OUTPUT_REGISTER) != nullptr;
    marks.oe = atom->get_output_term_by_type(DB_OPORT_PIN_REG_OUT, PIN_OE_REGISTER) != nullptr;
    marks.input = atom->get_output_term_by_type(DB_OPORT_PIN_REG_OUT, PIN_INPUT_REGISTER) != nullptr;
  }
  return marks;
}

// A to Z made a to z; other bytes as they are.
std::string ascii_lower_case(std::string text) {
  // The range test on plain chars doesn't depend on the locale and avoids passing a negative char
  // to tolower.
  std::transform(text.begin(), text.end(), text.begin(), [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; });
  return text;
}

bool named(std::string const& name, char const* word) { return gen_stricmp(name.c_str(), word) == 0; }

std::string note(char const* text, std::string const& value) { return std::string("--") + text + value + "\n"; }

// Sorts one parameter into its group by name. A parameter that matches no name, or whose register
// the atom lacks, adds nothing.
void add_notes_of(CUT_ATOM_PARAMETER const& parameter, REGISTER_MARKS const& marks, NOTES& notes) {
  std::string const name = parameter.get_name();
  CUT_ATOM_PARAMETER::VALUE_TYPE const type = parameter.get_type();
  // Only a string parameter yields a value text; for the other types it stays empty.
  std::string const value =
      type == CUT_ATOM_PARAMETER::STRING ? ascii_lower_case(parameter.get_string_value()) : std::string();
  // A flag may arrive as a boolean or as a string that spells the true word; any other type counts
  // as false, so the multiplier and pterm notes are left out.
  bool const truth = type == CUT_ATOM_PARAMETER::BOOLEAN ? parameter.get_bool_value()
                     : type == CUT_ATOM_PARAMETER::STRING ? named(value, WYS_DV_TRUE)
                                                          : false;
  if (named(name, WYS_DV_OPERATION_MODE)) notes.operation_mode += note("operation mode is ", value);
  if (named(name, WYS_MIREL_IO_DDIO_MODE) && !named(value, WYS_DV_NONE))
    notes.ddio_mode += note("DDIO mode is ", value);
  if (truth && named(name, WYS_MIREL_LCELL_MULTIPLIER_OUTPUT)) notes.multiplier += "--output of multiplier\n";
  if (truth && named(name, WYS_DV_PTERM_INVERSION_MODE)) notes.pterm += "--pterm1 is inverted\n";
  // The general power-up parameter needs just one registered output of any kind. Once it is noted,
  // the return skips the pin-specific names below, which are each tied to their own register.
  if (marks.any && named(name, WYS_DV_IO_POWER_UP)) {
    notes.power_up += note("register power-up is ", value);
    return;
  }
  if (marks.output && named(name, WYS_MIREL_IO_OUTPUT_POWER_UP))
    notes.power_up += note("output register power-up is ", value);
  if (marks.oe && named(name, WYS_MIREL_IO_OE_POWER_UP)) notes.power_up += note("oe register power-up is ", value);
  if (marks.input && named(name, WYS_MIREL_IO_INPUT_POWER_UP))
    notes.power_up += note("input register power-up is ", value);
}

// The first of the modes the header names that the port has, and whether it uses both ports.
struct RAM_MODE {
  // Stays empty when no listed mode matches or the translator has no text, so the header line then
  // ends after its label.
  char const* text = "";
  bool two_ports = false;
};

RAM_MODE ram_mode_of(CDB_ATOM_NODE const* atom) {
  // The order decides when several flags hold, as the first match wins. Only port A is asked, and
  // a block that matches none is treated as having one port.
  for (CDB_RAM_FLAG_ENUM const flag : {CDB_RAM_ROM, CDB_RAM_SINGLE_PORT, CDB_RAM_DUAL_PORT, CDB_RAM_BIDIR_DUAL_PORT}) {
    if (!CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, flag)) continue;
    char const* text = ktl_get_translator<CDB_RAM_FLAG_ENUM>().get_user_string(flag);
    return {text ? text : "", flag == CDB_RAM_DUAL_PORT || flag == CDB_RAM_BIDIR_DUAL_PORT};
  }
  return {};
}

unsigned depth_of(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port) {
  // Both addresses are inclusive, hence the added one: first 0 and last 255 give 255 - 0 + 1 =
  // 256.
  return CUT_RAM_UTIL::get_last_address(atom, port) - CUT_RAM_UTIL::get_first_address(atom, port) + 1u;
}

char const* registered_state(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM flag) {
  return CUT_RAM_UTIL::ram_mode_is(atom, port, flag) ? "Registered" : "Un-registered";
}

// Continues a line that already describes the first port, which is why the text begins with a
// comma.
void write_port_sizes(CUT_EQN_STREAM& stream, CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, char const* name) {
  stream << ", Port " << name << " Depth: " << depth_of(atom, port) << ", Port " << name
         << " Width: " << CUT_RAM_UTIL::get_data_width(atom, port);
}

void write_port_logical_sizes(CUT_EQN_STREAM& stream, CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port,
                              char const* name) {
  stream << ", Port " << name << " Logical Depth: " << CUT_RAM_UTIL::get_logical_depth(atom, port) << ", Port "
         << name << " Logical Width: " << CUT_RAM_UTIL::get_logical_width(atom, port);
}

}  // namespace

// Works from a list already fetched, so the register marks are read once per atom and tested
// against every parameter.
std::string cut_eqn_settings_notes(CDB_ATOM_NODE const* atom, std::vector<CUT_ATOM_PARAMETER> const& list) {
  REGISTER_MARKS const marks = register_marks_of(atom);
  NOTES groups;
  for (CUT_ATOM_PARAMETER const& parameter : list) add_notes_of(parameter, marks, groups);
  return groups.joined();
}

// Appends to `notes` and leaves it untouched for atoms other than logic cells, registers and pins.
// The equation writer passes a fresh string for each output term, so the notes repeat for every
// written term of an atom.
void cut_hack_fill_in_info(CDB_ATOM_NODE* atom, CUT_PARAMETER_UTIL& parameters, std::string& notes) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  if (!atom->is_lcell_comb() && !atom->is_ff() && !atom->is_pin()) return;
  std::vector<CUT_ATOM_PARAMETER> list;
  parameters.get_parameter_list(atom, &list, false, false);
  notes += cut_eqn_settings_notes(atom, list);
}

namespace {

// A block of one port is described by the port it is read through: port A, or port B
// on a primitive without port A data outputs (a LUT-RAM, whose equation reads port B).
CDB_RAM_PORT_ENUM described_port(CDB_ATOM_NODE const* atom, RAM_MODE const& mode) {
  // With two ports the answer must be port A, because the header appends port B by itself and
  // would otherwise describe it twice. A block with neither data output also falls back to port A.
  if (mode.two_ports || atom->implements(DB_PORT_A_DATA_OUT) || !atom->implements(DB_PORT_B_DATA_OUT))
    return CDB_RAM_PORT_A;
  return CDB_RAM_PORT_B;
}

}  // namespace

// Writes four lines: mode, physical sizes, logical sizes and register states. The caller writes
// them once per RAM atom, ahead of its first written equation. The HTML flag covers just the item
// after it, so it is repeated before each paragraph mark and the text itself reaches both kinds of
// file.
void CUT_EQN_WRITER::write_ram_header(CUT_EQN_STREAM& stream, CDB_ATOM_NODE* atom) const {
  RAM_MODE const mode = ram_mode_of(atom);
  CDB_RAM_PORT_ENUM const first = described_port(atom, mode);
  char const* const name = first == CDB_RAM_PORT_A ? "A" : "B";
  stream << CUT_EQN_STREAM::HTML << "<P> " << "--RAM Block Operation Mode: ";
  stream.write_text(mode.text);
  stream << "\n";

  // Depth here comes from the address range of the block, while the line after it prints the
  // logical sizes, so the two may differ.
  stream << CUT_EQN_STREAM::HTML << "<P> " << "--Port " << name << " Depth: " << depth_of(atom, first) << ", Port "
         << name << " Width: " << CUT_RAM_UTIL::get_data_width(atom, first);
  if (mode.two_ports) write_port_sizes(stream, atom, CDB_RAM_PORT_B, "B");
  stream << "\n";

  stream << CUT_EQN_STREAM::HTML << "<P> " << "--Port " << name
         << " Logical Depth: " << CUT_RAM_UTIL::get_logical_depth(atom, first) << ", Port " << name
         << " Logical Width: " << CUT_RAM_UTIL::get_logical_width(atom, first);
  if (mode.two_ports) write_port_logical_sizes(stream, atom, CDB_RAM_PORT_B, "B");
  stream << "\n";

  stream << CUT_EQN_STREAM::HTML << "<P> " << "--Port " << name
         << " Input: " << registered_state(atom, first, CDB_RAM_REG_ADDRESS);
  // In the plain dual-port mode no output state is given for port A; the output named on the line
  // is port B's. The bidirectional mode names the outputs of both ports.
  if (!CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT))
    stream << ", Port " << name << " Output: " << registered_state(atom, first, CDB_RAM_REG_DATA_OUT);
  // A one-port block ends before this, for example as "--Port A Input: Registered, Port A Output:
  // Un-registered".
  if (mode.two_ports)
    stream << ", Port B Input: " << registered_state(atom, CDB_RAM_PORT_B, CDB_RAM_REG_ADDRESS)
           << ", Port B Output: " << registered_state(atom, CDB_RAM_PORT_B, CDB_RAM_REG_DATA_OUT);
  stream << "\n";
}
