// The equation files' entries: the INI gates, the two paths, opening and closing the
// files, the debug lines and the seconds spent; and the stream pair.
#include "cut_eqn_writer.h"

#include <ctime>
#include <optional>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cfg/cfg.h"
#include "cfg/cfg_user_ini_id.h"
#include "cmp/cmp_facade.h"
#include "cmp/cmp_output_directory.h"
#include "cut_eqn_writer_sys.h"
#include "fio/fio_ostream.h"
#include "fio/fio_path.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The path library's extension kinds of the equation file and of the HTML file.
constexpr int EQUATION_FILE_EXTENSION = 147;
constexpr int HTML_FILE_EXTENSION = 2;
// Each file writes through a buffer of its own of this size.
constexpr std::size_t STREAM_BUFFER_BYTES = 32768;

template <typename... ARGS>
void debug_line(char const* format, ARGS const&... args) {
  msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf(format, args...).c_str());
}

void debug_seconds_since(std::time_t start) {
  debug_line("Spent %d seconds writing EQNs", static_cast<int>(std::difftime(std::time(nullptr), start)));
}

// "Enabling ..." or "Skipped ..." as the settings decide.
bool equation_files_wanted() {
  if (cfg_is_on("cut_generate_equation_files")) {
    debug_line("Enabling EQN writer by INI");
    return true;
  }
  if (cfg_is_on("cut_skip_eqn_writer")) {
    debug_line("Skipped EQN writing by INI");
    return false;
  }
  if (!cfg_user_ini_is_on(cfg_user_ini_id("generate_equation_files"), false)) {
    debug_line("Skipped EQN writing by User INI");
    return false;
  }
  return true;
}

bool html_twin_wanted() {
  constexpr CFG_USER_INI_ENUMS html_switch = cfg_user_ini_id("generate_html_equation_files");
  return cfg_does_ini_variable_have_value(html_switch, true) && cfg_user_ini_is_on(html_switch, false) &&
         !cfg_is_on("rpl_no_reports");
}

CDB_DB_ENTRIES* db_entries_of(CMP_FACADE const* facade) {
  if (!facade) KINTERNAL_ERROR("m_facade != 0");
  HDB_NAMESPACE* name_space = facade->get_design_namespace();
  if (!name_space) KINTERNAL_ERROR("cap_inst != 0");
  CDB_DB_ENTRIES* entries = CDB_CMP_ENTRY::get_db_entries(name_space);
  if (!entries) KINTERNAL_ERROR("db_entries != 0");
  return entries;
}

// Directory and revision name set, the base name still the revision's.
FIO_PATH revision_path_in_output_directory(CMP_FACADE const* facade) {
  FIO_PATH path = facade->get_project_directory();
  path.cd(gen_get_project_output_directory());
  path.base(facade->get_revision());
  return path;
}

// A stream not made (an HTML twin not asked for) counts as opened and as closed whole.
bool opened(std::optional<FIO_OFSTREAM> const& stream, FIO_PATH const& path) {
  if (!stream || stream->is_open()) return true;
  debug_line("Open failed: %s", path.fullpath().c_str());
  return false;
}

bool closed(std::optional<FIO_OFSTREAM>& stream) { return !stream || stream->close(); }

}  // namespace

FIO_PATH cut_write_equation_files(CMP_FACADE* facade, bool stage) {
  FIO_PATH result;
  if (!equation_files_wanted()) return result;
  std::time_t const start = std::time(nullptr);
  bool const html = html_twin_wanted();
  result = CUT_EQN_WRITER(facade).write_cap_eqn(html, stage);
  debug_seconds_since(start);
  return result;
}

void cut_write_equation_to_files(CMP_FACADE* facade, bool html, bool stage, FIO_PATH const& text_path,
                                 FIO_PATH const& html_path) {
  std::time_t const start = std::time(nullptr);
  CUT_EQN_WRITER const writer(facade);
  if (!text_path.fullpath().empty())
    writer.write_cap_eqn_to_files(html, stage, text_path, html_path);
  else
    writer.write_cap_eqn(html, stage);
  debug_seconds_since(start);
}

CDB_CHIP_DB_ENTRY* CUT_EQN_WRITER::get_chip_entry() const { return db_entries_of(m_facade)->get_chip_db_entry(); }

CDB_ATOM_NETLIST* CUT_EQN_WRITER::get_atom_netlist_from_database() const {
  CDB_CHIP_DB_ENTRY* chip = get_chip_entry();
  if (!chip) KINTERNAL_ERROR("chip_entry != 0");
  return chip->get_atom_netlist();
}

std::string CUT_EQN_WRITER::get_partition_extension() const {
  CDB_DB_ENTRIES const* entries = db_entries_of(m_facade);
  HDB_INSTANCE_NAME const* root = m_facade->get_design_namespace()->get_rooted_at();
  CDB_CHIP_DB_ENTRY const* chip = entries->get_chip_db_entry();
  if (!chip) KINTERNAL_ERROR("chip_entry != 0");
  CDB_ATOM_NETLIST const* netlist = chip->get_atom_netlist();
  if (!netlist) KINTERNAL_ERROR("netlist != 0");
  // The design's own netlist is named by the namespace's root, or (as a loaded design's
  // is) by no name at all.
  HDB_INSTANCE_NAME const* name = netlist->get_instance_name();
  if (!name || name == root) return "";
  // The path below the top (nested leaves may repeat), as text a file name holds, one
  // path to one name: no name from the design file makes a path of its own.
  return "." + fio_file_name_text_of(name->get_short_hpath(HDB_HPATH_FORMAT_FULL));
}

FIO_PATH CUT_EQN_WRITER::get_eqn_output_path(bool stage) const {
  FIO_PATH path = revision_path_in_output_directory(m_facade);
  path.base(path.base() + get_partition_extension() + (stage ? ".fit" : ".map"));
  path.extension(fio_extension_of_kind(EQUATION_FILE_EXTENSION), "");
  return path;
}

FIO_PATH CUT_EQN_WRITER::get_eqn_htm_output_path(bool stage) const {
  FIO_PATH path = revision_path_in_output_directory(m_facade);
  // The whole name of the text file is the HTML file's base name; the path library's
  // extension texts carry no dot.
  path.base(path.base() + get_partition_extension() + (stage ? ".fit" : ".map") + "." +
            fio_extension_of_kind(EQUATION_FILE_EXTENSION));
  path.extension(fio_extension_of_kind(HTML_FILE_EXTENSION), "");
  return path;
}

FIO_PATH CUT_EQN_WRITER::write_cap_eqn(bool html, bool stage) const {
  FIO_PATH const text_path = get_eqn_output_path(stage);
  FIO_PATH const html_path = get_eqn_htm_output_path(stage);
  return write_cap_eqn_to_files(html, stage, text_path, html_path);
}

FIO_PATH CUT_EQN_WRITER::write_cap_eqn_to_files(bool html, bool stage, FIO_PATH const& text_path,
                                                FIO_PATH const& html_path) const {
  if (!m_facade) KINTERNAL_ERROR("m_facade != 0");
  CDB_CHIP_DB_ENTRY* chip = get_chip_entry();
  if (!chip) KINTERNAL_ERROR("chip_entry != 0");
  CDB_ATOM_NETLIST* netlist = chip->get_atom_netlist();
  if (!netlist) KINTERNAL_ERROR("netlist != 0");
  debug_line("Start %s generation...", text_path.filename().c_str());
  if (html)
    debug_line("Start %s generation...", html_path.filename().c_str());
  else
    debug_line("Skipping HTML equation file generation: %s", html_path.filename().c_str());

  std::optional<FIO_OFSTREAM> text_file, html_file;
  text_file.emplace(text_path.fullpath(), STREAM_BUFFER_BYTES, FIO_OFSTREAM::MODE::REPLACE);
  if (html) html_file.emplace(html_path.fullpath(), STREAM_BUFFER_BYTES, FIO_OFSTREAM::MODE::REPLACE);
  // Each file is written to a temporary that replaces it once whole. A file that did
  // not open, or did not take every byte, leaves both files as they were (a stream not
  // closed removes its temporary), and the path goes back only when both were written.
  bool written = opened(text_file, text_path) && opened(html_file, html_path);
  if (written) {
    CUT_EQN_STREAM stream(&*text_file, html_file ? &*html_file : nullptr);
    write_equations(stream, netlist, stage);
    written = closed(text_file) && closed(html_file);
  }
  debug_line("End of %s generation", text_path.filename().c_str());
  debug_line("End of %s generation", html_path.filename().c_str());
  return written ? text_path : FIO_PATH();
}

// The stream pair.

CUT_EQN_STREAM::FLAG const CUT_EQN_STREAM::TEXT{};
CUT_EQN_STREAM::FLAG const CUT_EQN_STREAM::HTML{};

template <class WRITE_TEXT, class WRITE_HTML>
CUT_EQN_STREAM& CUT_EQN_STREAM::put(WRITE_TEXT write_text, WRITE_HTML write_html) {
  if (m_text && !m_skip_text) write_text(*m_text);
  if (m_html && !m_skip_html) write_html(*m_html);
  m_skip_text = m_skip_html = false;
  return *this;
}

CUT_EQN_STREAM& CUT_EQN_STREAM::operator<<(FLAG const& flag) {
  if (&flag == &HTML)
    m_skip_text = true;
  else
    m_skip_html = true;
  return *this;
}

CUT_EQN_STREAM& CUT_EQN_STREAM::operator<<(char const* text) {
  auto const write = [text](std::ostream& out) {
    if (text)
      out << text;
    else
      out.setstate(std::ios::badbit);
  };
  return put(write, write);
}

CUT_EQN_STREAM& CUT_EQN_STREAM::operator<<(std::string const& text) {
  auto const write = [&text](std::ostream& out) { out << text; };
  return put(write, write);
}

CUT_EQN_STREAM& CUT_EQN_STREAM::operator<<(unsigned int value) {
  auto const write = [value](std::ostream& out) { out << value; };
  return put(write, write);
}

CUT_EQN_STREAM& CUT_EQN_STREAM::write_text(std::string_view text) {
  return put([text](std::ostream& out) { out << text; },
             [text](std::ostream& out) { out << cut_eqn_html_escaped(text); });
}

std::string cut_eqn_html_escaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char const c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}
