// The equation files' contents: head, notice and banner, then for every chosen output
// term of the netlist's atoms its name line with its device location, the notes on its
// atom's settings, a RAM block's header and its equation with the sub-equations; the tail.
#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_eqn_info.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_io_sys.h"
#include "cut_eqn_signal_names.h"
#include "cut_eqn_util_sys.h"
#include "cut_eqn_writer.h"
#include "cut_parameter_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dloc/dloc_translator.h"
#include "dsym/dsym.h"
#include "gen/gen_legal_banner.h"
#include "hdb/hdb_instance_name.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "ver/ver_version.h"

namespace {

// Marks the next item for the HTML file alone.
CUT_EQN_STREAM::FLAG const& HTML_ONLY = CUT_EQN_STREAM::HTML;

// The reserved-pin kind whose pins keep their equations.
constexpr int KEPT_RESERVED_PIN_KIND = 1;
// The indexes of a pin's register outputs whose equations are written without fan-out:
// output register, output-enable register and index 23.
constexpr unsigned short PIN_REGISTER_OUTPUTS[] = {21, 23, 24};

// A term without an instance name (a design file may lack them) goes by its very short name.
std::string instance_path(CDB_ATOM_OTERM const* oterm) {
  HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : cut_eqn_signal_name(oterm);
}

// A banner line up to one blank after its last other character.
std::string banner_line(std::string_view line) {
  std::size_t const last = line.find_last_not_of(' ');
  if (last == std::string_view::npos) return line.empty() ? std::string() : std::string(" ");
  return std::string(line.substr(0, std::min(line.size(), last + 2)));
}

void write_head(CUT_EQN_STREAM& stream) {
  stream << HTML_ONLY << "<html>\n" << HTML_ONLY << "<head>\n"
         << HTML_ONLY << "<TITLE>HTML file for equations </TITLE>\n" << HTML_ONLY << "</head>\n"
         << HTML_ONLY << "<body>\n" << HTML_ONLY << "<p>\n";
  stream << "-- " << ver_get_copyright_string() << HTML_ONLY << "<br>" << "\n";
  for (int i = 0; i < GEN_LEGAL_BANNER_ARRAY_SIZE; ++i)
    stream << "-- " << banner_line(GEN_LEGAL_BANNER_ARRAY[i]) << HTML_ONLY << "<br>" << "\n";
}

void write_tail(CUT_EQN_STREAM& stream) { stream << HTML_ONLY << "</body>" << HTML_ONLY << "</html>"; }

// The location texts of one file: none when the stage or the part writes none.
class LOCATIONS {
 public:
  LOCATIONS(CMP_FACADE const& facade, CDB_CHIP_DB_ENTRY const& chip, bool stage) : m_part(facade.get_part()) {
    if (stage && m_part != DEV_PART_INVALID && m_part != DEV_PART_GENERIC)
      m_translator.emplace(dloc_get_translator(static_cast<DEV_PART_ENUM>(chip.get_part_enum())));
    else
      msg_vdebug_impl(2, "%s", "Not writing device location information.");
    m_hides_pins = DEV_PART_MANAGER::test_part_trait_of(m_part, DEV_PART_TRAIT_HIDES_PIN_LOCATIONS);
  }

  // " at <location>", " and unplaced", or nothing.
  std::string part_of(CDB_ATOM_NODE const* atom) const {
    if (!m_translator || atom->is_tri() || (atom->is_pin() && m_hides_pins)) return "";
    std::string text;
    if (!m_translator->get_location_string(static_cast<DEV_ELEMENT_ENUM>(atom->get_location_element()),
                                           atom->get_location_index(), &text, 0, 0))
      return " and unplaced";
    return " at " + text;
  }

 private:
  DEV_PART_ENUM m_part;
  bool m_hides_pins = false;
  std::optional<DLOC_TRANSLATOR> m_translator;
};

bool is_used_as_any(CDB_ATOM_OTERM const* oterm, std::initializer_list<DB_OUTPUT_PORT_TYPE> ports) {
  for (DB_OUTPUT_PORT_TYPE const port : ports)
    if (oterm->is_used_as(port)) return true;
  return false;
}

// A pin of the newer layout whose pad output another unregistered output of it with
// fan-out shares its name with.
bool pad_output_shadowed(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* padio = atom->get_output_term_by_type(DB_OPORT_PIN_PAD_OUT, 0);
  if (!padio) KINTERNAL_ERROR("padio != NULL");
  if (!atom->test_bit(CDB_ATOM_BITS_INPUT)) return false;
  for (CDB_ATOM_OTERM const* other : atom->coterms())
    if (!other->is_registered() && other->has_fanout(CDB_TRAVERSE::FLATTEN) &&
        other->get_instance_name() == padio->get_instance_name())
      return true;
  return false;
}

// Rule A's answer for a pin; nothing when the later rules decide.
std::optional<bool> pin_term_chosen(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  if (is_used_as_any(oterm, {DB_OPORT_PIN_PAD_OUT, DB_OPORT_PAD_DATAOUT})) {
    if (atom->is_io_pad() || !pad_output_shadowed(atom)) return true;
  }
  if (oterm->is_used_as(DB_OPORT_PIN_REG_OUT)) {
    unsigned short const index = oterm->get_port_index();
    return std::find(std::begin(PIN_REGISTER_OUTPUTS), std::end(PIN_REGISTER_OUTPUTS), index) !=
           std::end(PIN_REGISTER_OUTPUTS);
  }
  for (DB_OUTPUT_PORT_TYPE const port : CUT_EQN_PIN_OUTPUTS_WRITTEN)
    if (oterm->is_used_as(port)) return true;
  return std::nullopt;
}

// Rule A: whether the term's equation is of interest.
bool term_of_interest(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  if (oterm->has_fanout(CDB_TRAVERSE::FLATTEN)) return true;
  if (atom->is_pin())
    if (std::optional<bool> const chosen = pin_term_chosen(atom, oterm)) return *chosen;
  if (atom->is_jtag_ela() && oterm->is_used_as(DB_OPORT_PIN_PAD_OUT)) return true;
  if (atom->is_ff() && atom->implements(DB_REG_OUT) && oterm->is_used_as(DB_REG_OUT) && oterm->is_registered())
    return true;
  if (atom->is_port()) return true;
  return atom->is_blackbox();
}

// Rule B: reserved pins, but for those of the kept kind, write no equations.
bool rejected_as_reserved(CUT_ATOM_IO const* io, CDB_ATOM_NODE const* atom, CDB_ATOM_NODE const* pad) {
  if (!io) return false;
  if (pad && io->is_reserve_pin(pad) && !io->is_reserved_as(pad, KEPT_RESERVED_PIN_KIND)) return true;
  return atom->is_pin() && io->is_reserve_pin(atom) && !atom->is_wirepeek_sink() &&
         !io->is_reserved_as(atom, KEPT_RESERVED_PIN_KIND);
}

// What one call writes with: the per-family utilities, the locations, the RAM mode.
struct WRITE_CONTEXT {
  WRITE_CONTEXT(CMP_FACADE const& facade, CDB_CHIP_DB_ENTRY const& chip, bool stage)
      : util(facade.get_family(), MEM_SEGMENT::get_default_segment()),
        parameters(&util),
        io(util.get_cut_io()),
        locations(facade, chip, stage),
        writes_ram_headers(CUT_RAM_UTIL::family_uses_cut_ram_util(facade.get_family())) {}

  CUT_UTIL util;
  CUT_PARAMETER_UTIL parameters;
  CUT_ATOM_IO const* io;
  LOCATIONS locations;
  bool writes_ram_headers;
};

void write_name_line(CUT_EQN_STREAM& stream, LOCATIONS const& locations, CDB_ATOM_NODE const* atom,
                     CDB_ATOM_OTERM const* oterm) {
  if (atom->is_blackbox()) {
    stream << "-- ";
  } else {
    stream << "--";
    stream.write_text(atom->is_wirepeek_sink() ? instance_path(oterm) : cut_eqn_signal_name(oterm));
    stream << " is ";
  }
  stream.write_text(instance_path(oterm));
  stream.write_text(locations.part_of(atom));
  stream << "\n";
}

// The name, in the HTML file inside the anchor or link that `opening` begins.
void write_marked_name(CUT_EQN_STREAM& stream, char const* opening, std::string const& name) {
  stream << HTML_ONLY << opening << HTML_ONLY;
  stream.write_text(name);
  stream << HTML_ONLY << "\">";
  stream.write_text(name);
  stream << HTML_ONLY << "</A>";
}

}  // namespace

std::string cut_eqn_equation_name(CDB_ATOM_NODE const* atom, CDB_ATOM_OTERM const* oterm) {
  if (atom->is_wirepeek_sink()) return instance_path(oterm);
  if (!atom->is_blackbox()) return cut_eqn_signal_name(oterm);
  std::string name = "(";
  bool first = true;
  for (CDB_ATOM_BOUNDARY_PORT const* port : atom->as_blackbox()->get_ports()) {
    CDB_ATOM_OTERM const* box_term = port->get_box_oterm();
    if (!box_term) continue;
    if (!first) name += ", ";
    first = false;
    name += std::string(".") + port->get_port_name() + "(" + cut_eqn_signal_name(box_term) + ")";
  }
  return name + ")";
}

void CUT_EQN_WRITER::write_equations(CUT_EQN_STREAM& stream, CDB_ATOM_NETLIST* netlist, bool stage) const {
  CDB_CHIP_DB_ENTRY const* chip = get_chip_entry();
  if (!chip) KINTERNAL_ERROR("chip_entry != 0");
  WRITE_CONTEXT context(*m_facade, *chip, stage);
  CUT_EQN_SIGNAL_NAMES const names(*netlist);
  CUT_EQN_SIGNAL_NAMES::SCOPE const naming(names);
  write_head(stream);
  DB_INPUT_PORT_TYPE const any_port = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!atom) KINTERNAL_ERROR("atom != 0");
    CDB_ATOM_NODE const* pad =
        atom->is_io_ibuf() || atom->is_io_obuf() ? CUT_ATOM_IO::get_pad_from_buffer(atom, true) : nullptr;
    bool ram_header_written = false;
    for (CDB_ATOM_OTERM* oterm : atom->oterms()) {
      if (!term_of_interest(atom, oterm) || rejected_as_reserved(context.io, atom, pad)) continue;
      CDB_EQN_INFO equation;
      CUT_EQN_UTIL::fill_in_eqn(oterm, &equation, any_port, -1, false);
      if (equation.empty()) continue;
      stream << HTML_ONLY << "<P> ";
      write_name_line(stream, context.locations, atom, oterm);
      std::string notes;
      cut_hack_fill_in_info(atom, context.parameters, notes);
      if (!notes.empty()) {
        stream << HTML_ONLY << "<P> ";
        stream.write_text(notes);
        stream << "\n";
      }
      if (!ram_header_written && context.writes_ram_headers && atom->is_ram()) write_ram_header(stream, atom);
      output_equations_in_html(stream, equation, cut_eqn_equation_name(atom, oterm));
      stream << "\n";
      ram_header_written = true;
    }
    stream << "\n";
  }
  write_tail(stream);
}

void CUT_EQN_WRITER::output_equations_in_html(CUT_EQN_STREAM& stream, CDB_EQN_INFO& equation,
                                              std::string const& name) const {
  std::vector<std::string> done;
  for (CDB_EQN_CELL const& cell : equation) {
    CDB_EQN_INFO* sub = nullptr;
    if (!cell.get_ptr(&sub)) continue;
    std::string const& sub_name = cell.get_collapsed_name();
    if (std::find(done.begin(), done.end(), sub_name) != done.end()) continue;
    output_equations_in_html(stream, *sub, sub_name);
    done.push_back(sub_name);
  }
  encapsulated_string_in_html_a_name(stream, name);
  stream << " = ";
  for (CDB_EQN_CELL const& cell : equation) {
    CDB_ATOM_OTERM const* oterm = nullptr;
    switch (cell.get_mode()) {
      case CDB_EQN_CELL::TEXT:
        stream.write_text(cell.get_string());
        break;
      case CDB_EQN_CELL::SUB_EQUATION:
        encapsulated_string_in_html_a_href(stream, cell.get_collapsed_name());
        break;
      case CDB_EQN_CELL::OTERM:
        cell.get_ptr(&oterm);
        encapsulated_string_in_html_a_href(stream, cut_eqn_signal_name(oterm));
        break;
      default:
        KINTERNAL_ERROR("Tried to generate tdo file.  Equation should only contain string, subeq, and atom references!");
    }
  }
  stream << ";\n";
}

void CUT_EQN_WRITER::encapsulated_string_in_html_a_name(CUT_EQN_STREAM& stream, std::string const& name) const {
  write_marked_name(stream, "<P><A NAME=\"", name);
}

void CUT_EQN_WRITER::encapsulated_string_in_html_a_href(CUT_EQN_STREAM& stream, std::string const& name) const {
  write_marked_name(stream, "<A HREF=\"#", name);
}
