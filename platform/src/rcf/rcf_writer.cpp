// The routing constraints writer.
#include "rcf/rcf_writer.h"

#include <algorithm>
#include <filesystem>

#include "acf/acf_manager.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "dev/dev_part_manager.h"
#include "khd/khd_file_io.h"

namespace {

constexpr char const* RCF_EXTENSION = "rcf";

// A name in double quotes, with " and \ escaped.
void append_quoted(std::string& out, std::string const& name) {
  out += '"';
  for (char const c : name) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

// Specialised below for output and input terminals, which sit in separate slot lists of the atom.
// append_port uses the answer to decide whether a bit index is written.
template <class TERM>
bool port_has_several_bits(CDB_ATOM_NODE const& atom, TERM const& term);

template <>
bool port_has_several_bits(CDB_ATOM_NODE const& atom, CDB_ATOM_OTERM const& term) {
  // Slots may be empty, so each one is tested before use.
  for (unsigned slot = 0; slot < atom.get_num_oterm_slots(); ++slot) {
    CDB_ATOM_OTERM const* other = atom.get_oterm_slot(slot);
    if (other && other != &term && other->get_port_type() == term.get_port_type()) return true;
  }
  // A lone terminal with a non-zero index still belongs to a wider port: if bit 3 is the only one
  // present, its index must be written or it would read as the whole port.
  return term.get_port_index() != 0;
}

template <>
bool port_has_several_bits(CDB_ATOM_NODE const& atom, CDB_ATOM_ITERM const& term) {
  for (unsigned slot = 0; slot < atom.get_num_iterm_slots(); ++slot) {
    CDB_ATOM_ITERM const* other = atom.get_iterm_slot(slot);
    if (other && other != &term && other->get_port_type() == term.get_port_type()) return true;
  }
  return term.get_port_index() != 0;
}

// This and the overload for inputs let the templates below serve both kinds of terminal.
char const* port_name(CDB_ATOM_OTERM const& term) {
  return CDB_ATOM_NODE::static_get_output_port_string(term.get_atom()->get_atom_type(), term.get_port_type());
}
char const* port_name(CDB_ATOM_ITERM const& term) {
  return CDB_ATOM_NODE::static_get_input_port_string(term.get_atom()->get_atom_type(), term.get_port_type());
}

// The primitive's port, with the bit in brackets when the port has several.
template <class TERM>
void append_port(std::string& out, TERM const& term) {
  out += port_name(term);
  if (port_has_several_bits(*term.get_atom(), term)) {
    out += '[';
    out += std::to_string(term.get_port_index());
    out += ']';
  }
}

bool has_several_outputs(CDB_ATOM_NODE const& atom) {
  unsigned outputs = 0;
  // Adds 1 for each filled slot, as the comparison converts to 0 or 1.
  for (unsigned slot = 0; slot < atom.get_num_oterm_slots(); ++slot) outputs += atom.get_oterm_slot(slot) != nullptr;
  return outputs > 1;
}

// Prefers the output's own path and falls back to its atom's. On an atom with several outputs the
// port is added after a bar, as in path|port[1], since otherwise two unnamed outputs would share
// one name.
std::string signal_name(CDB_ATOM_OTERM const& driver) {
  std::string name = driver.get_string_hpath();
  if (!name.empty()) return name;
  CDB_ATOM_NODE const& atom = *driver.get_atom();
  name = atom.get_string_hpath();
  if (has_several_outputs(atom)) {
    name += '|';
    append_port(name, driver);
  }
  return name;
}

template <class TERM>
void append_endpoint(std::string& out, TERM const& term) {
  append_quoted(out, term.get_atom()->get_string_hpath());
  out += ' ';
  append_port(out, term);
}

// The path stands unquoted here, unlike in append_endpoint, because this form is used in the
// commented assign lines.
template <class TERM>
void append_rtl_endpoint(std::string& out, TERM const& term) {
  out += term.get_atom()->get_string_hpath();
  out += '.';
  append_port(out, term);
}

// A hidden output has fan-outs in its stored list only.
CDB_TRAVERSE sink_walk(CDB_ATOM_OTERM const& driver) {
  return driver.is_hidden() ? CDB_TRAVERSE::RAW : CDB_TRAVERSE::FLATTEN;
}

// Climbs the parents from netlist, which itself counts as inside when it is top. A null netlist
// gives false.
bool is_inside(CDB_ATOM_NETLIST const* netlist, CDB_ATOM_NETLIST const* top) {
  for (; netlist != nullptr; netlist = netlist->get_parent_netlist())
    if (netlist == top) return true;
  return false;
}

}  // namespace

// Returns false so that callers can record the reason and leave in one statement. A later success
// does not clear the stored text.
bool RCF_DRL_RCF_WRAPPER::fail(std::string reason) {
  m_last_error = std::move(reason);
  return false;
}

bool RCF_DRL_RCF_WRAPPER::set_chip_entry(CDB_CHIP_DB_ENTRY const* entry, bool require_installed_part) {
  if (entry == nullptr) return fail("no chip entry");
  if (require_installed_part && !DEV_PART_MANAGER::is_installed(DEV_PART_ENUM(entry->get_part_enum())))
    return fail("the part of the chip entry is not installed");
  m_entry = entry;
  // The collected signals point into the previous entry's netlist, so they are dropped with it. A
  // refused entry returns earlier and leaves the old entry and its signals in place.
  m_signals.clear();
  m_netlist = nullptr;
  return true;
}

FIO_PATH RCF_DRL_RCF_WRAPPER::get_default_file_path() const {
  ACF_MANAGER const& settings = *ACF_MANAGER::get_acf_manager();
  // Without an open project there is no directory or revision name to build from, so the path is
  // empty.
  if (!settings.is_project_open()) return {};
  FIO_PATH path;
  path.change_directory(settings.get_project_directory());
  path.set_base_name(settings.get_revision_name());
  path.set_extension(RCF_EXTENSION);
  return path;
}

void RCF_DRL_RCF_WRAPPER::collect(CDB_ATOM_NETLIST const& netlist, bool for_vkm) {
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    for (unsigned slot = 0; slot < atom->get_num_oterm_slots(); ++slot) {
      CDB_ATOM_OTERM const* term = atom->get_oterm_slot(slot);
      // Hidden outputs are taken only when collecting for_vkm, which is why the write call must be
      // made with the same flag.
      if (term == nullptr || (term->is_hidden() && !for_vkm)) continue;
      // Keeps the outputs that have routing and skips the rest. The list holds pointers to the
      // terminals, so the netlist must stay alive until the constraints are written.
      if (CDB_ATOM_ROUTING const routing = term->get_routing()) m_signals.push_back({term, routing});
    }
  }
}

bool RCF_DRL_RCF_WRAPPER::collect_routing_constraints(CDB_ATOM_NETLIST const* netlist, bool for_vkm,
                                                      int detail) {
  // The old result goes first, so that after a failed collection there is nothing left to write.
  m_signals.clear();
  m_netlist = nullptr;
  if (m_entry == nullptr) return fail("no chip entry was set");
  if (netlist == nullptr || !is_inside(netlist, m_entry->get_atom_netlist()))
    return fail("the netlist is not the chip entry's");
  collect(*netlist, for_vkm);
  if (m_signals.empty()) return fail("no signal of the netlist has routing");
  // Set last, since a non-null m_netlist is the sign of a finished collection that the write
  // checks for.
  m_netlist = netlist;
  m_for_vkm = for_vkm;
  m_detail = detail;
  return true;
}

bool RCF_DRL_RCF_WRAPPER::write_all_routing_constraints_to_file(std::string const& path, bool for_vkm,
                                                                unsigned max_signals,
                                                                CDB_ATOM_NETLIST const* netlist, int options) {
  // Guards against writing signals gathered for another netlist or another mode. Collecting must
  // come first, with the same netlist and for_vkm.
  if (m_netlist == nullptr || netlist != m_netlist || for_vkm != m_for_vkm)
    return fail("no routing constraints were collected for that netlist");
  if (path.empty()) return fail("no file name");
  KHD_ATOMIC_FILE file(path);
  std::string error;
  if (!file.open(&error)) return fail(error);
  std::string text;
  if (!(options & RCF_WRITE_NO_HEADER)) {
    text = "# Routing constraints for device " + m_entry->get_device_name() + "\n";
    file.append(text);
  }
  // A max_signals of 0 means no limit. Otherwise the smaller number counts: a limit of 5 with 3
  // signals writes 3.
  std::size_t const count = max_signals == 0 ? m_signals.size() : std::min<std::size_t>(max_signals, m_signals.size());
  for (std::size_t i = 0; i < count; ++i) {
    text.clear();
    append_signal(text, m_signals[i]);
    file.append(text);
  }
  if (!file.commit(&error)) return fail(error);
  // Noted only after the commit has succeeded, because close_file acts on this path and no other.
  m_written = path;
  return true;
}

// Writes one signal block: assign comments if m_rtl is set, then the name and driver, then the
// route and the sinks as far as m_detail reaches. It appends to out, so the caller clears the text
// between signals.
void RCF_DRL_RCF_WRAPPER::append_signal(std::string& out, SIGNAL const& signal) const {
  CDB_ATOM_OTERM const& driver = *signal.driver;
  // One walk is chosen for both sink loops, since a hidden output's fan-outs would be missed by
  // the flattened walk.
  CDB_TRAVERSE const walk = sink_walk(driver);
  out += '\n';
  if (m_rtl)
    for (CDB_ATOM_ITERM const* sink = driver.get_first_fanout(walk); sink;
         sink = sink->get_next_fanout(walk)) {
      out += "# assign ";
      append_rtl_endpoint(out, *sink);
      out += " = ";
      append_rtl_endpoint(out, driver);
      out += ";\n";
    }
  out += "signal ";
  append_quoted(out, signal_name(driver));
  out += " {\n  driver ";
  append_endpoint(out, driver);
  out += '\n';
  if (m_detail >= RCF_DETAIL_ROUTING) {
    out += "  route";
    for (std::uint32_t const element : signal.routing) {
      out += ' ';
      out += std::to_string(element);
    }
    out += '\n';
  }
  if (m_detail >= RCF_DETAIL_SINKS)
    for (CDB_ATOM_ITERM const* sink = driver.get_first_fanout(walk); sink;
         sink = sink->get_next_fanout(walk)) {
      out += "  sink ";
      append_endpoint(out, *sink);
      out += '\n';
    }
  out += "}\n";
}

// Acts only on the file written last. With keep the result tells whether the file still exists;
// without it the file is removed and the result is false, which is no sign of failure.
bool RCF_DRL_RCF_WRAPPER::close_file(bool keep, std::string const& path) {
  if (m_written.empty() || path != m_written) return false;
  if (keep) return std::filesystem::exists(path);
  // The overload taking an error code does not throw if the file cannot be removed.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  m_written.clear();
  return false;
}

RCF_DRL_RCF_WRAPPER* rcf_drl_rcf_wrapper_factory() { return new RCF_DRL_RCF_WRAPPER(); }

// Counterpart of the factory above, which hands its caller a writer made with new.
void rcf_drl_rcf_wrapper_delete(RCF_DRL_RCF_WRAPPER* writer) { delete writer; }
