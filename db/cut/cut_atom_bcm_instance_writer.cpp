// The rule-checker instance file of one atom: the header, the atom's kind and names,
// and its parameter settings aligned one per line.
#include "cut_atom_bcm_instance_writer_sys.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <ostream>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_bcm_instance_writer_impl.h"
#include "cut_parameter_util_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_family_manager.h"
#include "fio/fio_file.h"
#include "fio/fio_ostream.h"
#include "fio/fio_path.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "ver/ver_version.h"
#include "wys/wys_info.h"

namespace {

char const* const l_rule = "#-----------------------------------------------------------\n";

// Stops with an internal error for a family without the CGA trait, then maps the family to its
// base family. The constructor calls it in the initializer list, so the check runs before CUT_UTIL
// is built.
DEV_FAMILY_ENUM checked_base_family(DEV_FAMILY_ENUM family) {
  if (!DEV_FAMILY_MANAGER::test_trait_of(family, DEV_FAMILY_TRAIT_HAS_CGA_SUPPORT))
    KINTERNAL_ERROR("fam_mgr.test_trait_of(dev_family, DEV_FAMILY_TRAIT_HAS_CGA_SUPPORT)");
  return DEV_FAMILY_MANAGER::get_base_family_enum(family);
}

// The unsigned char parameter matters: the character functions are defined only for EOF and values
// an unsigned char can hold, so a negative char must not reach them. One character gives one
// character, and the padding in write_parameter_lines relies on that unchanged length.
std::string in_case(std::string text, int (*convert)(int)) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [convert](unsigned char c) { return static_cast<char>(convert(c)); });
  return text;
}

std::string lower(std::string text) { return in_case(std::move(text), [](int c) { return std::tolower(c); }); }
std::string upper(std::string text) { return in_case(std::move(text), [](int c) { return std::toupper(c); }); }

// Hands back its own argument, so the result is valid only as long as the text passed in. Callers
// use it where an empty value would give a width of 0.
std::string const& nonempty(std::string const& text) {
  if (text.empty()) KINTERNAL_ERROR("string_value.size() > 0");
  return text;
}

// "<digits>'h<text>": a hexadecimal text of four bits a digit.
std::string hex_setting(std::string const& text) {
  // The text "00FF" has 4 digits and gives "16'h00FF"; leading zeros count toward the width.
  return std::to_string(4 * nonempty(text).size()) + "'h" + text;
}

// One parameter's line: the setting, commented or not, or nothing (no line); an empty
// setting stands for an empty line.
struct LINE {
  bool commented = false;
  std::string setting;
};

// For a BCM atom an empty string comes back as an empty setting, so its line is blank; for other
// atoms an empty string gives no line at all.
std::optional<LINE> string_line(CUT_ATOM_PARAMETER const& parameter, std::string const& name, bool bcm_atom) {
  std::string const& text = parameter.get_string_value();
  if (bcm_atom) {
    // The match is case-sensitive on the name as the parameter reports it, because
    // write_parameter_lines passes that name and not the lowercase one it prints.
    if (name == "use_cram_bits") return std::nullopt;
    return LINE{false, upper(text)};
  }
  // Tested before the empty check, so an empty mask is an internal error in hex_setting and is not
  // silently dropped.
  if (name == WYS_DV_LCELL_LUT_MASK) return LINE{true, hex_setting(text)};
  if (text.empty()) return std::nullopt;
  std::string quoted(1, '"');
  quoted += lower(text);
  quoted += '"';
  return LINE{true, quoted};
}

std::optional<LINE> line_of(CUT_ATOM_PARAMETER const& parameter, std::string const& name, bool bcm_atom) {
  switch (parameter.get_type()) {
    case CUT_ATOM_PARAMETER::INTEGER:
      return LINE{true, std::to_string(parameter.get_int_value())};
    case CUT_ATOM_PARAMETER::STRING:
      return string_line(parameter, name, bcm_atom);
    case CUT_ATOM_PARAMETER::HEX_STRING:
      return LINE{true, hex_setting(parameter.get_string_value())};
    case CUT_ATOM_PARAMETER::BOOLEAN:
      return LINE{false, parameter.get_bool_value() ? "TRUE" : "FALSE"};
    case CUT_ATOM_PARAMETER::BIT_VECTOR: {
      // One character stands for one bit: "1010" becomes "4'b1010".
      std::string const& bits = nonempty(parameter.get_string_value());
      return LINE{true, std::to_string(bits.size()) + "'b" + bits};
    }
    case CUT_ATOM_PARAMETER::ENUM:
      return LINE{false, upper(parameter.get_string_value())};
    case CUT_ATOM_PARAMETER::UNDEFINED:
      break;
  }
  // UNDEFINED and values outside the enumerators end here; no type falls back to a default line.
  KINTERNAL_ERROR("Bad Parameter Type");
}

std::size_t longest_name(std::vector<CUT_ATOM_PARAMETER> const& list) {
  std::size_t longest = 0;
  for (CUT_ATOM_PARAMETER const& parameter : list) longest = std::max(longest, parameter.get_name().size());
  return longest;
}

}  // namespace

CUT_ATOM_BCM_INSTANCE_WRITER::CUT_ATOM_BCM_INSTANCE_WRITER(DEV_FAMILY_ENUM family)
    : m_impl(new CUT_ATOM_BCM_INSTANCE_WRITER_IMPL(family)) {}

CUT_ATOM_BCM_INSTANCE_WRITER::~CUT_ATOM_BCM_INSTANCE_WRITER() { delete m_impl; }

std::string CUT_ATOM_BCM_INSTANCE_WRITER::get_bcm_name(CDB_ATOM_NODE* atom) { return m_impl->get_bcm_name(atom); }

bool CUT_ATOM_BCM_INSTANCE_WRITER::write_bcm_instance_file(FIO_PATH const& path, CDB_ATOM_NODE* atom) {
  return m_impl->write_bcm_instance_file(path, atom);
}

// m_param_util is built from a raw pointer to the object m_util owns, so m_util must stay declared
// before it in the class. Destruction then runs in reverse and removes m_param_util first.
CUT_ATOM_BCM_INSTANCE_WRITER_IMPL::CUT_ATOM_BCM_INSTANCE_WRITER_IMPL(DEV_FAMILY_ENUM family)
    : m_family(family),
      m_util(std::make_unique<CUT_UTIL>(checked_base_family(family), MEM_SEGMENT::get_default_segment())),
      m_param_util(std::make_unique<CUT_PARAMETER_UTIL>(m_util.get())) {}

// Defaulted here and not in the header, where CUT_UTIL and CUT_PARAMETER_UTIL are only forward
// declared: unique_ptr needs the complete types to delete them.
CUT_ATOM_BCM_INSTANCE_WRITER_IMPL::~CUT_ATOM_BCM_INSTANCE_WRITER_IMPL() = default;

std::string CUT_ATOM_BCM_INSTANCE_WRITER_IMPL::get_bcm_name(CDB_ATOM_NODE const* atom) const {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  if (atom->is_generic()) KINTERNAL_ERROR("false");
  std::string const name = WYS_INFO::get_wysiwyg_string_name(atom->get_wysiwyg_type(), m_family);
  if (!atom->is_bcm()) return name;
  std::string::size_type const at = name.find("_bcm_");
  if (at == std::string::npos) KINTERNAL_ERROR("string_iter != STL_STRING::npos");
  // Five is the length of "_bcm_": in "x_bcm_y" the marker is at 1, and substr(6) gives "y". The
  // first occurrence decides.
  return name.substr(at + 5);
}

// A file that cannot be opened is the caller's to handle: a debug line and false.
bool CUT_ATOM_BCM_INSTANCE_WRITER_IMPL::write_bcm_instance_file(FIO_PATH const& path, CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  std::string const file = path.fullpath();
  msg_vdebug_impl(2, "Dumping BCM-atom instance file to %s", file.c_str());
  std::string const directory = path.full_directory();
  if (!FIO_FILE_SYSTEM::exists(directory)) FIO_FILE_SYSTEM::create(directory);
  FIO_OFSTREAM out(file, 0, FIO_OFSTREAM::MODE::REPLACE);
  if (!out.is_open()) {
    msg_vdebug_impl(2, "Atom dumper could not write to \"%s\".  Read-only?", file.c_str());
    return false;
  }
  write_header(out, *atom, file);
  write_atom_parameters(out, atom);
  return out.close();
}

void CUT_ATOM_BCM_INSTANCE_WRITER_IMPL::write_header(std::ostream& out, CDB_ATOM_NODE const& atom,
                                                     std::string const& path) const {
  std::string const bcm = get_bcm_name(&atom);
  out << "############################################################\n#\n"
      << "# Version: " << ver_get_full_version_for_reports(true) << "\n#\n"
      << "# This instance file is intended to work with " << bcm << ".bcm.xml file.\n#\n# To check " << path
      << " against RBC:\n#\n"
      << "# 1) set RBC_DISABLE_DIRECT_TYPE=1 (this environment variable is a temporary workaround)\n#\n"
      << "# 2) Run:\n#\n#    python bcmvet.py --bcm_name " << bcm << " --rbc --bcm_instance_file " << path
      << "\n#\n############################################################\n\n";
  // The type text is fixed because get_bcm_name above has already stopped on a generic atom.
  out << l_rule << "# Type: Non-generic atom\n";
  // BCM is tested first, so an atom that is both BCM and physical is shown as BCM.
  out << (atom.is_bcm() ? "# View: BCM atom\n" : atom.is_physical() ? "# View: Physical atom\n" : "# View: Logical atom\n");
  out << l_rule << "\n";
  out << "bcm_name  = " << bcm << "\n";
  out << "inst_name = " << bcm << "__inst\n\n";
}

void CUT_ATOM_BCM_INSTANCE_WRITER_IMPL::write_atom_parameters(std::ostream& out, CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom != 0");
  std::vector<CUT_ATOM_PARAMETER> list;
  m_param_util->get_parameter_list(atom, &list, true, false);
  out << l_rule << "# <parameter>        <setting>\n" << l_rule << "\n";
  if (write_parameter_lines(out, list, atom->is_bcm())) {
    out << "\n";
    return;
  }
  if (atom->is_generic()) KINTERNAL_ERROR("false");
  out << "# No parameters found\n";
}

bool CUT_ATOM_BCM_INSTANCE_WRITER_IMPL::write_parameter_lines(std::ostream& out,
                                                               std::vector<CUT_ATOM_PARAMETER> const& list,
                                                               bool bcm_atom) {
  // With a longest name of 9 the width is 12, so a name of 4 is followed by 8 spaces and the
  // longest by 3. The subtraction below cannot wrap, since no name is longer than the width.
  std::size_t const width = longest_name(list) + 3;
  bool any_setting = false;
  for (CUT_ATOM_PARAMETER const& parameter : list) {
    std::string const name = lower(parameter.get_name());
    std::optional<LINE> const line = line_of(parameter, parameter.get_name(), bcm_atom);
    if (!line) continue;
    // A blank line does not count as a setting, so a list that yields only blank lines still
    // returns false and leads to "# No parameters found".
    if (line->setting.empty()) {
      out << "\n";
      continue;
    }
    out << (line->commented ? "# " : "") << name << std::string(width - name.size(), ' ') << line->setting << "\n";
    any_setting = true;
  }
  return any_setting;
}
