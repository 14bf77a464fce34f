// The text dumper's block of one atom: its header, register and special information,
// term listings, and under the options its parameters, attributes, pin sections, RAM
// flags, assignments and logic-cell debug text.
#include <ostream>
#include <string>
#include <vector>

#include "amm/amm_atom_mod_manager.h"
#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_ram_enums.h"
#include "cdb_atom_node_sys.h"
#include "cut_atom_dumper_impl.h"
#include "cut_cga_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_parameter_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_dstr.h"
#include "dev/vlrg_util.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_option.h"
#include "ktl/ktl_enum_translator.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_info.h"

namespace {

// Writes one atom as a block of indented text: dump_atom calls the sections in a fixed order, and
// the options decide which of the later ones appear. Values come from the atom, from the CGA data
// attached to it and from helpers chosen by the chip's family. Many absent values give a
// placeholder or drop their line, while a missing name manager or design raises an internal error.
// The sections write straight to the stream, so the order of the calls is the order of the text;
// pins also add a line to a separate test file when one is open.
struct PHYS_IMPL_TEXTS {
  DEV_PHYS_IMPL_ENUM implementation;
  char const* mark;
  char const* line;
};

PHYS_IMPL_TEXTS const l_phys_impl_texts[] = {
#define CUT_ATOM_DUMPER_PHYS_IMPL(implementation, mark, line) {implementation, mark, line},
#include "cut_atom_dumper_phys_impl.def"
};

// Returns the first matching row, or null for an implementation without one. The header then
// prints no mark, while the special information prints UNKNOWN.
PHYS_IMPL_TEXTS const* phys_impl_texts(CDB_ATOM_NODE const& atom) {
  int const implementation = atom.get_physical_implementation();
  for (PHYS_IMPL_TEXTS const& texts : l_phys_impl_texts)
    if (texts.implementation == implementation) return &texts;
  return nullptr;
}

// The order of these rows is the order in which dump_pad_delays prints the delays.
CGA_UINT_DATA_ENUM const l_pad_delays[] = {
#define CUT_ATOM_DUMPER_PAD_DELAY(id) id,
#include "cut_atom_dumper_pad_delays.def"
};

std::string short_hpath(HDB_INSTANCE_NAME const* name) { return name ? name->get_short_hpath() : std::string(); }

bool has_oterm(CDB_ATOM_NODE const& atom) {
  CDB_ATOM_OTERM_RANGE const oterms = atom.oterms();
  return oterms.begin() != oterms.end();
}

// One output term with a raw fanout is enough; an atom without output terms counts as unconnected.
bool has_connected_oterm(CDB_ATOM_NODE const& atom) {
  for (CDB_ATOM_OTERM const* oterm : atom.oterms())
    if (oterm->get_number_of_raw_fanouts() != 0) return true;
  return false;
}

// The combinational function of a "syn_comb" atom.
char const* syn_comb_function(CDB_ATOM_NODE const& atom) {
  // -1 means unknown. It is put back after a failed read so that nothing the read left behind is
  // used as an index. The range test below then covers both cases: 2 gives "XOR", while -1 or 4
  // gives "UNKNOWN".
  int function = -1;
  if (CGA_INTERFACE const* cga = cga_current_interface())
    if (!cga->get_enum_data(&atom, CGA_ENUM_SYN_COMB_FUNCTION, &function)) function = -1;
  static char const* const names[] = {"AND", "OR", "XOR", "NOT"};
  return function >= 0 && function < 4 ? names[function] : "UNKNOWN";
}

// The die's name of the atom's site (its element and index), as the equation files and
// the subgraph export write it; "" when the atom is unplaced or the die has no such site.
std::string location_text(CDB_ATOM_NODE const& atom) {
  if (!atom.is_placed()) return {};
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DYGR_DIE_INFO const* die = device ? device->get_die_info() : nullptr;
  std::string text;
  if (!die || !die->get_location_name(static_cast<DEV_ELEMENT_ENUM>(atom.get_location_element()),
                                      atom.get_location_index(), &text))
    return {};
  return text;
}

// What the atom is implemented as; for one whose design gives no implementation, the
// element of its site, so that the line agrees with its location.
int device_element(CDB_ATOM_NODE const& atom) {
  CDB_DEVICE_ELEMENT const element = atom.get_device_element();
  // An unplaced atom without an implementation has no site to fall back on, so the number of the
  // "none" element itself is returned.
  return element.is_none() && atom.is_placed() ? atom.get_location_element() : element.number;
}

std::string parameter_value_text(CUT_ATOM_PARAMETER const& parameter) {
  switch (parameter.get_type()) {
    case CUT_ATOM_PARAMETER::UNDEFINED:
      KINTERNAL_ERROR("Bad Atom!");
    case CUT_ATOM_PARAMETER::INTEGER:
      // A LUT mask prints in hexadecimal with at least four digits, so 255 becomes 00ff; other
      // integers print in decimal.
      if (parameter.get_name() == WYS_DV_LCELL_LUT_MASK)
        return BREVANT::fmt_sprintf("%04x", static_cast<unsigned>(parameter.get_int_value()));
      return std::to_string(parameter.get_int_value());
    case CUT_ATOM_PARAMETER::BOOLEAN:
      return parameter.get_bool_value() ? WYS_DV_TRUE : WYS_DV_FALSE;
    case CUT_ATOM_PARAMETER::STRING:
    case CUT_ATOM_PARAMETER::HEX_STRING:
    case CUT_ATOM_PARAMETER::BIT_VECTOR:
    case CUT_ATOM_PARAMETER::ENUM:
      return parameter.get_string_value();
  }
  KINTERNAL_ERROR("Unknown parameter type!");
}

// The value is asked for only when the item is defined for this atom. Callers may use it only
// after a true result, and on false they leave the line out.
bool read_enum(CDB_ATOM_NODE const& atom, CGA_ENUM_DATA_ENUM id, int* value) {
  return cut_cga_enum_data_is_defined(&atom, id) && cga_current_interface()->get_enum_data(&atom, id, value);
}

char const* pin_direction(CDB_ATOM_NODE const& atom) {
  // Tested first, so a bidirectional pin reports "bidir" whatever its output bit says.
  if (atom.is_bidir()) return "bidir";
  return atom.test_bit(CDB_ATOM_BITS_OUTPUT) ? "output" : "input";
}

}  // namespace

char const* cut_delay_value_to_string(DB_DELAY_VALUE_TYPE value) {
  switch (value) {
    case DB_DELAY_VALUE_OFF:
      return "OFF";
    case DB_DELAY_VALUE_ON:
      return "ON";
    case DB_DELAY_VALUE_SMALL:
      return "SMALL";
    case DB_DELAY_VALUE_MEDIUM:
      return "MEDIUM";
  }
  // Reached by any value outside the four above, so a new delay value needs its own case before a
  // pin that carries it can be dumped.
  KINTERNAL_ERROR("Illegal delay chain");
}

void print_cdb_ram_flag(std::ostream& out, CUT_RAM_MODE const& flags) {
  KTL_ENUM_TRANSLATOR<CDB_RAM_FLAG_ENUM> const& names = ktl_get_translator<CDB_RAM_FLAG_ENUM>();
  // Each number from 0 up to the count is cast to a flag, which relies on the flags being numbered
  // without gaps. A flag without a debug string still gets its line, with the name left empty.
  for (int number = 0; number < static_cast<int>(CDB_RAM_FLAG_COUNT); ++number) {
    auto const flag = static_cast<CDB_RAM_FLAG_ENUM>(number);
    char const* name = names.get_debug_string(flag);
    out << "\t\t" << (name ? name : "") << "\t" << (flags.test(flag) ? "1" : "0") << "\n";
  }
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom) {
  // A null atom writes nothing, while dump_atom_header treats one as an internal error. After this
  // test the sections can use the atom without checking it again.
  if (!atom) return;
  dump_atom_header(out, atom);
  dump_special_info(out, atom);
  dump_atom_ports(out, atom);
  if (m_options.dump_parameters) dump_atom_parameters(out, atom);
  if (m_options.dump_attributes) dump_attributes(out, *atom);
  if (atom->is_pin()) dump_pin_sections(out, *atom);
  if (m_options.dump_ram_flags) dump_ram_flags(out, *atom);
  if (m_options.dump_assignments) dump_assignments(out, *atom);
  // This blank line closes the block, so the logic-cell text, when enabled, follows it.
  out << "\n";
  if (m_options.lcell_debug_output && family_allows(CUT_LCELL_UTIL::family_is_supported))
    out << CUT_LCELL_UTIL::debug_output(const_cast<CDB_ATOM_NODE*>(atom));
}

bool CUT_ATOM_DUMPER_OLD_IMPL::family_allows(bool (*supported)(DEV_FAMILY_ENUM)) const {
  // Without a chip there is no family to test, so the answer is yes and the caller's other
  // conditions decide alone.
  return !chip() || supported(static_cast<DEV_FAMILY_ENUM>(chip()->get_base_family_enum()));
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_atom_header(std::ostream& out, CDB_ATOM_NODE const* atom) const {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  out << "- ATOM ------------------------\n";
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  // Debug names are built from ids and so cover unnamed atoms too; the NO NAME line can appear
  // only with this option off. The name in parentheses is that of the netlist's owner, printed
  // when partitions are shown and the netlist has one.
  if (m_options.use_debug_name) {
    out << "\tATOM_NAME: " << get_debug_name(*atom);
    CDB_ATOM_NETLIST const* netlist = atom->get_parent_netlist();
    if (show_partitions() && netlist && netlist->get_owner()) out << " (" << get_debug_name(*netlist->get_owner()) << ")";
    out << "\n";
  } else if (!name) {
    out << "***** NO NAME *****\n";
  } else {
    out << "\tATOM_NAME: " << name->get_short_hpath();
    // Uniqueness is reported only for an atom with an output term; without one the name's state is
    // given as unknown.
    if (!has_oterm(*atom)) out << " -- UNKNOWN UNIQUENESS";
    else out << (atom->is_instance_name_unique() ? " -- UNIQUE" : " -- NON-UNIQUE");
    out << "\n";
  }
  if (name) {
    std::string path;
    name->get_hpath_to_root(&path);
    out << "\tPath to Root: " << path << "\n";
  }
  if (!m_options.hide_atom_id) out << "\tAtom Id: " << atom->get_id() << "\n";
  if (m_options.abo_locations) dump_name_locations(out, *atom);
  // The line stays open from here on. The marks extend it, and the location and element parts each
  // begin with their own line break, so they can be left out without leaving a gap; the last
  // output of this function ends it.
  out << "\tAtom Type: " << type_text(*atom);
  if (atom->is_wysiwyg()) out << " (WYSIWYG)";
  else if (atom->is_user_lcell()) out << " (USER_LCELL)";
  if (atom->is_ff())
    if (PHYS_IMPL_TEXTS const* texts = phys_impl_texts(*atom)) out << texts->mark;
  if (atom->is_port()) out << (atom->is_bidir() ? " (BIDIR)" : atom->test_bit(CDB_ATOM_BITS_OUTPUT) ? " (OUTPUT)" : " (INPUT)");
  if (atom->is_virtual()) out << " (VIRTUAL)";
  if (m_options.dump_with_gid) dump_header_locations(out, *atom);
  if (m_options.dump_with_element) out << "\n\tATOM DEV ELEMENT: " << device_element(*atom);
  out << "\n\n";
}

// A generic atom (a PLL before its conversion dumps its netlist) is named by its generic
// primitive.
std::string CUT_ATOM_DUMPER_OLD_IMPL::type_text(CDB_ATOM_NODE const& atom) const {
  // A dynamic atom carries its own type name, so it is answered before any lookup by WYSIWYG type.
  if (atom.is_dynamic()) return atom.as_dynamic()->get_atom_type_name();
  CDB_WYSIWYG_TYPE const type = atom.get_wysiwyg_type();
  // The maximum is the bound of the known types and is used as the mark of an unknown one, so it
  // must be caught before the name lookups.
  if (type == dsym_get_max_cdb_wysiwyg_type()) return "UNKNOWN";
  std::string text = chip() && use_family_specific_wys_names() && !atom.is_generic()
                         ? WYS_INFO::get_wysiwyg_string_name(type, chip()->get_user_family_enum())
                         : WYS_INFO::get_string_name(type, 1);
  // The suffixes depend on the text just found, so a family-specific name that differs from these
  // two gets none.
  if (text == "syn_comb") text += std::string(" (") + syn_comb_function(atom) + ")";
  else if (text == "syn_lut") text += " (LUTMASK_VALUE)";
  return text;
}

// The location records of the chain that starts at the name of the atom's primary
// output term, at most MAX_NAME_LOCATIONS of them.
void CUT_ATOM_DUMPER_OLD_IMPL::dump_name_locations(std::ostream& out, CDB_ATOM_NODE const& atom) {
  CDB_ATOM_OTERM const* term = atom.get_primary_oterm();
  HDB_INSTANCE_NAME const* name = term ? term->get_instance_name() : nullptr;
  // Each step moves to the name the record links to. The walk ends at a null name, at a name
  // without a record or at the limit, which also stops a chain that loops back on itself.
  for (int index = 0; index < MAX_NAME_LOCATIONS && name; ++index) {
    HDB_NAME_LOCATION const* location = name->get_location();
    if (!location) return;
    out << "\tLocation " << index << " : " << location->text << "\n";
    name = location->next;
  }
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_header_locations(std::ostream& out, CDB_ATOM_NODE const& atom) const {
  HDB_INSTANCE_NAME const* name = atom.get_instance_name();
  out << "\n\tATOM GID: " << atom.get_location_index();
  out << "\n\tATOM LOCATION: " << location_text(atom);
  out << "\n\tATOM HDB_ID: " << (name ? name->get_id() : 0);
  double const x = atom.get_placement_x();
  double const y = atom.get_placement_y();
  // Zero is a valid coordinate, so an atom at 0, 0 gets the line; one negative coordinate is
  // enough to leave it out.
  if (x >= 0 && y >= 0) out << "\n\tAPL LOCATION: x: " << x << " y: " << y << "\n";
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_special_info(std::ostream& out, CDB_ATOM_NODE const* atom) const {
  if (cut_cga_int_data_is_defined(atom, CGA_INT_FK_ID))
    out << "\tFK ID = " << cut_cga_get_int_data(atom, CGA_INT_FK_ID, true) << "\n\n";
  // The rest concerns registers, so for other atoms this section is at most the FK ID line.
  if (!atom->is_ff()) return;
  PHYS_IMPL_TEXTS const* texts = phys_impl_texts(*atom);
  out << "\tPHYS IMPL = " << (texts ? texts->line : "UNKNOWN") << "\n\n";
  out << "\tpower up = " << (atom->powers_up() ? WYS_DV_HIGH : WYS_DV_LOW) << "\n";
  out << "\tpower up dont_care = " << (cut_cga_get_bool_data(atom, CGA_BOOL_POWER_UP_DONT_CARE, true) ? "true" : "false");
  // The bypass flag is read only for families with core VLRG support; without a chip the line is
  // left out.
  if (chip() && VLRG::is_core_vlrg_support_family(chip()->get_user_family_enum()) &&
      cut_cga_get_bool_data(atom, CGA_BOOL_FF_IS_BYPASSED, true))
    out << "\n\tbypassed";
  out << "\n\n";
}

// Parameters are skipped for two reasons: there is no helper, because the dumper was made without
// a chip, or the atom is a combinational cell with no connected output. The switch lifts only the
// second. The caller prints the same line for both.
bool CUT_ATOM_DUMPER_OLD_IMPL::skips_parameters(CDB_ATOM_NODE const& atom) const {
  if (!m_param_util) return true;
  return !show_params_of_atoms_without_fanout() && atom.is_lcell_comb() && !has_connected_oterm(atom);
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_atom_parameters(std::ostream& out, CDB_ATOM_NODE const* atom) const {
  out << "\tPARAMETER LIST:\n";
  if (skips_parameters(*atom)) {
    out << "\t\t(Skipping parameters for lcell or lcell comb with no fanout)\n\n";
    return;
  }
  std::vector<CUT_ATOM_PARAMETER> list;
  // The helper takes a non-const atom, hence the cast in this const method.
  m_param_util->get_parameter_list(const_cast<CDB_ATOM_NODE*>(atom), &list, true, false);
  write_parameter_list(out, list);
  out << "\n";
}

void CUT_ATOM_DUMPER_OLD_IMPL::write_parameter_list(std::ostream& out, std::vector<CUT_ATOM_PARAMETER> const& list) {
  if (list.empty()) out << "\t\tEMPTY!!\n";
  // Names are padded to 30 columns so that the equals signs line up; a longer name is not cut and
  // pushes its own sign to the right. An undefined parameter raises an internal error after the
  // lines before it have been written.
  for (CUT_ATOM_PARAMETER const& parameter : list)
    out << BREVANT::fmt_sprintf("\t\t%-30s = %s\n", parameter.get_name(), parameter_value_text(parameter));
}

// Each attribute writes its text without a line end; the block ends each line.
void CUT_ATOM_DUMPER_OLD_IMPL::dump_attributes(std::ostream& out, CDB_ATOM_NODE const& atom) const {
  AMM_ATOM_MOD_MANAGER const* manager = CUT_UTIL::get_atom_mod_manager();
  // Tested before the heading is written, so a list without attributes leaves no trace in the
  // block, unlike the parameter list, which prints EMPTY.
  if (!manager || manager->get_attributes().empty()) return;
  out << "\tATTRIBUTE LIST:\n";
  for (AMM_ATTRIBUTE const* attribute : manager->get_attributes()) {
    out << "\t\t";
    attribute->write(out, &atom);
    out << "\n";
  }
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_pin_sections(std::ostream& out, CDB_ATOM_NODE const& atom) const {
  out << "\tDELAY CHAINS:\n";
  if (atom.is_io_pad()) {
    dump_pad_delays(out, atom);
  } else {
    // The chains are counted from CDB_PIN_DELAY_CHAIN_FIRST, so offsets 0, 1 and 2 belong to the
    // three lines below. A value without a text raises an internal error in
    // cut_delay_value_to_string.
    auto const delay = [&](int chain) { return cut_delay_value_to_string(atom.get_delay_value(chain)); };
    out << "\t\tTCO CHAIN:\t" << delay(CDB_PIN_DELAY_CHAIN_FIRST) << "\n";
    out << "\t\tPAD TO INPUT REG:\t" << delay(CDB_PIN_DELAY_CHAIN_FIRST + 1) << "\n";
    out << "\t\tCORE TO OUTPUT REG:\t" << delay(CDB_PIN_DELAY_CHAIN_FIRST + 2) << "\n";
    DB_OUTPUT_PORT_TYPE const pad_to_core[] = {DB_OPORT_16, DB_OPORT_17};
    // A line appears only for a port whose term exists and is not registered. Both lines read the
    // same last chain, so when both are printed they show the same delay.
    for (int index = 0; index < 2; ++index) {
      CDB_ATOM_OTERM const* oterm = atom.get_output_term_by_type(pad_to_core[index], 0);
      if (oterm && !oterm->is_registered())
        out << "\t\tPAD TO CORE " << index << ":\t" << delay(CDB_PIN_DELAY_CHAIN_LAST) << "\n";
    }
  }
  out << "\n";
  // Shared by the three reads below; each use stands behind its own successful read, so no value
  // carries over from one item to the next.
  int value = 0;
  if (read_enum(atom, CGA_ENUM_IO_STANDARD, &value)) {
    char const* standard = dstr_get_user_string(static_cast<DEV_IO_STANDARD_ENUM>(value));
    out << "\tIO STANDARD:\t\t\t" << (standard ? standard : "") << "\n";
  }
  if (read_enum(atom, CGA_ENUM_CURRENT_STRENGTH, &value)) {
    char const* strength = dstr_get_debug_string(static_cast<DEV_CURRENT_STRENGTH_ENUM>(value));
    out << "\tCURRENT STRENGTH:\t\t" << (strength ? strength : "") << "\n";
    // Printed only along with the current strength, so a pin for which that item is undefined
    // shows no diode line either.
    out << "\tPCI DIODE:       \t\t" << (atom.has_pci_diode() ? "ON" : "OFF") << "\n";
  }
  if (read_enum(atom, CGA_ENUM_TERMINATION, &value)) {
    char const* termination = dstr_get_debug_string(static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(value));
    out << "\tTERMINATION:     \t\t" << (termination ? termination : "") << "\n";
  }
  // The file gets the short path, two spaces and the direction, such as "clk  input"; an unnamed
  // pin leaves the path empty.
  if (test_file_pins)
    std::fprintf(test_file_pins, "%s  %s\n", short_hpath(atom.get_instance_name()).c_str(), pin_direction(atom));
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_pad_delays(std::ostream& out, CDB_ATOM_NODE const& atom) const {
  // Tested before the loop, so a missing interface is an error even for a pad that has none of the
  // listed delays defined.
  if (!cga_current_interface()) KINTERNAL_ERROR("Can't get the CGA interface");
  KTL_ENUM_TRANSLATOR<CGA_UINT_DATA_ENUM> const& names = ktl_get_translator<CGA_UINT_DATA_ENUM>();
  for (CGA_UINT_DATA_ENUM const id : l_pad_delays)
    if (cut_cga_uint_data_is_defined(&atom, id))
      out << "\t\t" << names.get_debug_string(id) << ":\t" << cut_cga_get_uint_data(&atom, id, true) << "\n";
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_ram_flags(std::ostream& out, CDB_ATOM_NODE const& atom) const {
  // An atom that is not a RAM leaves before the family is asked. Without a chip, family_allows
  // lets any RAM through.
  if (!atom.is_ram() || !family_allows(CUT_RAM_UTIL::family_uses_cut_ram_util)) return;
  out << "\tPORT A RAM flags:\n";
  print_cdb_ram_flag(out, CUT_RAM_UTIL::get_ram_mode(&atom, CDB_RAM_PORT_A));
  out << "\n\tPORT B RAM flags:\n";
  print_cdb_ram_flag(out, CUT_RAM_UTIL::get_ram_mode(&atom, CDB_RAM_PORT_B));
}

void CUT_ATOM_DUMPER_OLD_IMPL::dump_assignments(std::ostream& out, CDB_ATOM_NODE const& atom) const {
  out << "\tASSIGNMENTS:\n";
  HDB_NAME_MGR const* name_mgr = hdb_get_current_name_mgr();
  if (!name_mgr) KINTERNAL_ERROR("Can't find HDB name manager");
  HDB_NAMESPACE const* design = name_mgr->get_cap_inst();
  if (!design) KINTERNAL_ERROR("Can't find CAP instance");
  HDB_CHIP const* hdb_chip = design->get_chip();
  if (!hdb_chip) KINTERNAL_ERROR("Can't find HDB chip");
  bool listed = false;
  // An atom without a name has no path to compare with, so it goes straight to the EMPTY line.
  if (HDB_INSTANCE_NAME const* name = atom.get_instance_name()) {
    std::string const path = name->get_short_hpath();
    // Every assignment of the chip is visited for each named atom, so with this option the time
    // grows with atoms times assignments.
    hdb_chip->get_assignments().for_each_assignment([&](HDB_OPTION const& assignment) {
      // The target must equal the short path exactly, so an assignment whose target text is a
      // parent's path is not listed. The return leaves just this callback, and the walk goes on to
      // the next assignment.
      if (assignment.get_target_str() != path) return;
      std::string value;
      assignment.get_value_str(value);
      out << "\t\t" << assignment.get_name() << ": " << value << " (from " << assignment.get_source_str() << " , to "
          << assignment.get_destination_str() << ")\n";
      listed = true;
    });
  }
  if (!listed) out << "\t\tEMPTY!!\n";
  out << "\n";
}
