// Writing a snapshot of the top partition as design-file text.
#include <tbb/blocked_range.h>
#include <tbb/concurrent_queue.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/parallel_reduce.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <tuple>
#include <type_traits>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_pll_parameters.h"
#include "cdb_atom_oterm_sys.h"
#include "cga/cga_interface.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dsym/dsym.h"
#include "khd/khd_design_file.h"
#include "khd/khd_file_io.h"
#include "khd_design_constraints.h"
#include "khd_design_format.h"
#include "khd_json_text.h"
#include "khd_value_json.h"
#include "msg/msg_internal_error.h"

namespace {

using khd_format::JSON_TEXT;

using khd_value_json::HEX_DIGITS;

// The absolute, lexically normal form of a directory, without a trailing separator.
std::filesystem::path normal_directory(std::string const& directory) {
  std::error_code ignored;
  auto path = std::filesystem::absolute(directory.empty() ? "." : directory, ignored).lexically_normal();
  if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
  return path;
}

// An input term a fan-out list names, looked up ahead of writing: its atom's file id,
// and its index, which the atom's port map may give.
struct FANOUT_REF {
  CDB_ATOM_ITERM const* term;
  CDB_ATOM_NODE const* atom;
  std::uint32_t file_id;
  std::int32_t port;
  std::uint16_t index;
};
// An output term's gathered fan-outs; a long list (a clock's) is gathered none of and
// is read again in windows as it is written, so a batch never holds its references.
struct OTERM_FANOUTS {
  CDB_ATOM_OTERM const* oterm;
  std::uint32_t first;
  std::uint32_t count;
  bool is_long;
};

// Fan-outs a batch gathers of one list at most, and a long list's window.
constexpr std::size_t LONG_FANOUT = std::size_t{1} << 14;

// Appends the references of up to limit fan-outs from the walk's place on; the walk
// stops on the first fan-out left (the end of the list when none is).
void append_fanouts(CDB_ATOM_FANOUT_ITERATOR<true>& walk, std::size_t limit, std::vector<FANOUT_REF>& refs) {
  for (; *walk && limit != 0; ++walk, --limit) {
    CDB_ATOM_ITERM const* f = *walk;
    refs.push_back(FANOUT_REF{f, f->get_atom(), 0, f->get_port_type(), 0});
  }
}

// Whether the atom's line lists the term: a black box's terms that stand for port
// atoms are written with those.
bool is_listed(CDB_ATOM_NODE const& atom, CDB_ATOM_OTERM const* term) {
  return term && !(atom.is_blackbox() && atom.as_blackbox()->get_port_atom(term));
}
bool is_listed(CDB_ATOM_NODE const& atom, CDB_ATOM_ITERM const* term) {
  return term && !(atom.is_blackbox() && atom.as_blackbox()->get_port_atom(term));
}

// Calls visit for the output terms of the atom's line in the order they are written.
template <class VISIT>
void for_each_written_oterm(CDB_ATOM_NODE const& atom, VISIT&& visit) {
  if (atom.is_boundary_port()) {
    CDB_ATOM_BOUNDARY_PORT const* port = atom.as_boundary_port();
    if (port->get_blackbox() && !port->is_input_port()) visit(*port->get_box_oterm());
  }
  for (unsigned s = 0; s < atom.get_num_oterm_slots(); ++s)
    if (CDB_ATOM_OTERM const* term = atom.get_oterm_slot(s); is_listed(atom, term)) visit(*term);
}

// The atoms in file order: each black box is followed by its child netlist's atoms.
class FILE_ORDER_CURSOR {
 public:
  explicit FILE_ORDER_CURSOR(CDB_ATOM_NETLIST const& netlist) : m_atom(netlist.get_first_atom()) {}
  CDB_ATOM_NODE const* atom() const { return m_atom; }
  void next() {
    CDB_ATOM_NODE const* const child = first_child_atom(*m_atom);
    if (child) m_after_children.push_back(m_atom->get_next_in_netlist());
    m_atom = child ? child : m_atom->get_next_in_netlist();
    while (!m_atom && !m_after_children.empty()) m_atom = m_after_children.back(), m_after_children.pop_back();
  }

 private:
  static CDB_ATOM_NODE const* first_child_atom(CDB_ATOM_NODE const& atom) {
    if (!atom.is_blackbox()) return nullptr;
    CDB_ATOM_NETLIST const* child = atom.as_blackbox()->get_child_netlist();
    return child ? child->get_first_atom() : nullptr;
  }

  CDB_ATOM_NODE const* m_atom;
  std::vector<CDB_ATOM_NODE const*> m_after_children;  // where each open box's netlist goes on
};

// What every atom line needs of the whole design, fixed before the lines are written.
// No table of the atoms themselves: the lines take them from a walk in file order.
struct DESIGN_NUMBERS {
  std::vector<std::uint32_t> file_ids;        // by atom id, 0 for an atom not written
  std::vector<CDB_ATOM_NODE const*> boxes;    // black boxes with a child netlist, in file order
  std::size_t atoms = 0;
  std::size_t iterms = 0;
  std::size_t oterms = 0;

  std::uint32_t file_id(CDB_ATOM_NODE const* atom) const {
    return atom->get_id() < file_ids.size() ? file_ids[atom->get_id()] : 0;
  }
};

// Lines formatted into a text of their own, and the first fault met writing them.
class LINE_WRITER {
 public:
  LINE_WRITER() = default;
  LINE_WRITER(LINE_WRITER const&) = delete;
  LINE_WRITER& operator=(LINE_WRITER const&) = delete;
  std::string_view text() const { return m_json.view(); }
  std::string const& error() const { return m_error; }
  bool bad_text() const { return m_json.bad_text(); }

 protected:
  void name(HDB_INSTANCE_NAME const* name) {
    m_path.clear();
    if (name) name->get_short_hpath(&m_path);
    m_json.string(m_path);
  }
  void end_line() { m_json.end_line(); }
  bool fail(std::string reason) {
    if (m_error.empty()) m_error = std::move(reason);
    return false;
  }

  JSON_TEXT m_json;
  std::string m_path;  // the path of the name being written
  std::string m_error;
};

// Formats the lines of a run of atoms; the runs of one design can be formatted on
// several threads at once, each by a writer of its own, as they only read the design.
class ATOM_WRITER : public LINE_WRITER {
 public:
  ATOM_WRITER(DESIGN_NUMBERS const& numbers, CGA_INTERFACE const* store)
      : m_numbers(numbers), m_store(store), m_own_store(store == cga_atom_store()) {}

  // Takes the batch's atoms from the walk: up to count atoms from its position on.
  void take_atoms(FILE_ORDER_CURSOR& cursor, std::size_t count);
  // Formats the lines of the batch's atoms in place of the text before.
  void format();
  // Gives back the room a batch with a very long line (a clock's fan-out) made, so the
  // rest of the lines are written without it.
  void give_back_large_room();

 private:
  // An atom type's texts, made on its first atom: its name, its parameters' keys.
  struct TYPE_TEXTS {
    std::string name;
    std::vector<std::string> param_keys;
  };

  void gather_fanouts();
  void atom(CDB_ATOM_NODE const& atom);
  void boundary(CDB_ATOM_BOUNDARY_PORT const& port);
  void params(CDB_ATOM_NODE const& atom);
  void named_params(CDB_ATOM_NODE const& atom);
  void implementation(CDB_ATOM_NODE const& atom);
  void marks(CDB_ATOM_NODE const& atom);
  bool encode_param(JSON_TEXT& json, CDB_ATOM_NODE const& atom, CGA_PARAM_DEF const& def, bool keep_empty);
  bool encode_name_id(JSON_TEXT& json, CDB_ATOM_NODE const& atom, CGA_HDBID_DATA_ENUM id, bool keep_empty) const;
  void iterm(CDB_ATOM_NODE const& atom, CDB_ATOM_ITERM const& term);
  void iterm_attributes(CDB_ATOM_ITERM const& term);
  void oterm(CDB_ATOM_OTERM const& term);
  void oterm_attributes(CDB_ATOM_OTERM const& term);
  void long_fanouts(CDB_ATOM_OTERM const& term);
  void fanouts(std::span<FANOUT_REF const> refs);
  void look_up_file_ids(std::vector<FANOUT_REF>& refs) const;
  TYPE_TEXTS const& type_texts(WYS_ATOM_TYPE_INFO const& info);
  // A port type's name as JSON text, made once per port type.
  template <class PORT>
  std::string const& port_text(PORT port) {
    auto& texts = std::is_same_v<PORT, DB_INPUT_PORT_TYPE> ? m_input_port_texts : m_output_port_texts;
    auto const number = static_cast<std::size_t>(static_cast<unsigned>(port));
    if (number >= PORT_TEXTS) return quoted(dsym_enum_to_string(port), m_port_scratch);
    if (texts.size() <= number) texts.resize(number + 1);
    std::string& text = texts[number];
    if (text.empty()) quoted(dsym_enum_to_string(port), text);
    return text;
  }
  static std::string const& quoted(std::string_view text, std::string& out) {
    JSON_TEXT json;
    json.string(text);
    out.assign(json.view());
    return out;
  }
  std::uint32_t file_id(CDB_ATOM_NODE const* atom) const { return m_numbers.file_id(atom); }

  // Port types past this are named anew each time (none are in the catalogue).
  static constexpr std::size_t PORT_TEXTS = std::size_t{1} << 16;
  DESIGN_NUMBERS const& m_numbers;
  CGA_INTERFACE const* m_store;
  bool m_own_store;
  std::vector<CDB_ATOM_NODE const*> m_atoms;  // the batch's, in file order
  std::uint32_t m_current = 0;  // file id of the atom being written
  JSON_TEXT m_value;  // the parameter value being written
  std::string m_port_scratch;
  std::vector<FANOUT_REF> m_refs;
  std::vector<FANOUT_REF> m_long_window;  // a long list's fan-outs being written
  std::vector<OTERM_FANOUTS> m_oterm_fanouts;
  std::size_t m_next_oterm = 0;
  std::vector<std::string> m_input_port_texts;   // by port type
  std::vector<std::string> m_output_port_texts;  // by port type
  std::vector<std::unique_ptr<TYPE_TEXTS>> m_type_texts;  // by atom type
};

class DESIGN_WRITER : public LINE_WRITER {
 public:
  DESIGN_WRITER(KHD_PARTITION_STATE const& state, std::string const& project_directory, KHD_TEXT_SINK& sink)
      : m_state(state), m_store(cga_current_interface()), m_sink(sink) {
    m_project = normal_directory(project_directory);
  }

  bool write(std::string* error);

 private:
  void header();
  void name_space();
  void name_records();
  void chip();
  void operating_conditions(CDB_CHIP_DB_ENTRY const& chip);
  void netlist_record();
  void number_atoms(CDB_ATOM_NETLIST const& netlist);
  void count_terms();
  void atom_lines();
  void atom_lines_in_turn();
  void emit(ATOM_WRITER const& atoms);
  std::string relative_directory(std::string const& directory) const;
  void end_line() {
    LINE_WRITER::end_line();
    if (m_json.size() >= CHUNK) flush();
  }
  void flush() {
    if (m_json.size() != 0) m_sink.append(m_json.view());
    m_bad_text |= m_json.bad_text();
    m_json.clear();
  }

  // Atoms a batch of lines holds: a few hundred kilobytes of text. One batch a thread
  // is in flight (two a thread raised the export's peak by 15 MB at 1M atoms and did
  // not save time).
  static constexpr std::size_t ATOMS_PER_BATCH = 512;
  static constexpr std::size_t CHUNK = std::size_t{1} << 20;
  KHD_PARTITION_STATE const& m_state;
  CGA_INTERFACE* m_store;
  KHD_TEXT_SINK& m_sink;
  std::filesystem::path m_project;
  DESIGN_NUMBERS m_numbers;
  bool m_bad_text = false;
};

bool DESIGN_WRITER::write(std::string* error) {
  CDB_ATOM_NETLIST const* netlist = m_state.get_atom_netlist();
  number_atoms(*netlist);
  count_terms();
  header();
  name_space();
  name_records();
  chip();
  netlist_record();
  flush();
  atom_lines();
  khd_format::write_constraint_records(
      m_json, *netlist, m_numbers.boxes, [this](CDB_ATOM_NODE const* a) { return m_numbers.file_id(a); },
      [this] { end_line(); }, m_error);
  m_json.begin_object();
  m_json.key(khd_member::END);
  m_json.integer(m_numbers.atoms);
  m_json.end_object();
  end_line();
  flush();
  if (m_bad_text && m_error.empty()) m_error = "a name or value is not UTF-8 text";
  if (!m_error.empty()) {
    if (error) *error = m_error;
    return false;
  }
  return true;
}

// Batches of atom lines are formatted on oneTBB threads and handed to the sink in file
// order; a bounded number are in flight, so the text is streamed, never held whole.
// Another parameter store than the platform's own is read on the calling thread only.
void DESIGN_WRITER::atom_lines() {
  auto const threads = static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
  if (threads == 1 || m_store != cga_atom_store() || m_numbers.atoms <= ATOMS_PER_BATCH)
    return atom_lines_in_turn();
  std::vector<std::unique_ptr<ATOM_WRITER>> writers;
  tbb::concurrent_queue<ATOM_WRITER*> idle;
  FILE_ORDER_CURSOR cursor(*m_state.get_atom_netlist());
  auto const cut = [&](tbb::flow_control& control) -> ATOM_WRITER* {
    if (!cursor.atom()) return control.stop(), nullptr;
    ATOM_WRITER* writer = nullptr;
    if (!idle.try_pop(writer)) writer = writers.emplace_back(std::make_unique<ATOM_WRITER>(m_numbers, m_store)).get();
    writer->take_atoms(cursor, ATOMS_PER_BATCH);
    return writer;
  };
  auto const format = [](ATOM_WRITER* writer) {
    writer->format();
    return writer;
  };
  auto const hand_on = [&](ATOM_WRITER* writer) {
    emit(*writer);
    writer->give_back_large_room();
    idle.push(writer);
  };
  tbb::parallel_pipeline(threads,
                         tbb::make_filter<void, ATOM_WRITER*>(tbb::filter_mode::serial_in_order, cut) &
                             tbb::make_filter<ATOM_WRITER*, ATOM_WRITER*>(tbb::filter_mode::parallel, format) &
                             tbb::make_filter<ATOM_WRITER*, void>(tbb::filter_mode::serial_in_order, hand_on));
}

void DESIGN_WRITER::atom_lines_in_turn() {
  ATOM_WRITER writer(m_numbers, m_store);
  for (FILE_ORDER_CURSOR cursor(*m_state.get_atom_netlist()); cursor.atom();) {
    writer.take_atoms(cursor, ATOMS_PER_BATCH);
    writer.format();
    emit(writer);
    writer.give_back_large_room();
  }
}

// Hands a batch's lines to the sink; the first fault in file order is the one kept.
void DESIGN_WRITER::emit(ATOM_WRITER const& atoms) {
  m_sink.append(atoms.text());
  if (m_error.empty() && !atoms.error().empty()) m_error = atoms.error();
  m_bad_text |= atoms.bad_text();
}

// The written atoms' terms, counted on several threads over the ids.
void DESIGN_WRITER::count_terms() {
  using COUNTS = std::pair<std::size_t, std::size_t>;
  auto const& ids = m_numbers.file_ids;
  auto const count = [&](tbb::blocked_range<std::size_t> const& range, COUNTS counts) {
    for (std::size_t id = range.begin(); id < range.end(); ++id) {
      if (ids[id] == 0) continue;
      CDB_ATOM_NODE const& a = *CDB_ATOM_FACTORY::get_atom_by_id(static_cast<std::uint32_t>(id));
      for (unsigned s = 0; s < a.get_num_iterm_slots(); ++s) counts.first += a.get_iterm_slot(s) != nullptr;
      for (unsigned s = 0; s < a.get_num_oterm_slots(); ++s) counts.second += a.get_oterm_slot(s) != nullptr;
    }
    return counts;
  };
  auto const add = [](COUNTS x, COUNTS y) { return COUNTS{x.first + y.first, x.second + y.second}; };
  std::tie(m_numbers.iterms, m_numbers.oterms) = tbb::parallel_reduce(
      tbb::blocked_range<std::size_t>(0, ids.size(), ATOMS_PER_BATCH), COUNTS{}, count, add);
}

// File ids in file order, in a table made once at its whole size: every atom's id is
// below the next id to hand out.
void DESIGN_WRITER::number_atoms(CDB_ATOM_NETLIST const& netlist) {
  auto& ids = m_numbers.file_ids;
  ids.assign(CDB_ATOM_NODE::s_next_id.load(std::memory_order_acquire), 0);
  for (FILE_ORDER_CURSOR cursor(netlist); CDB_ATOM_NODE const* a = cursor.atom(); cursor.next()) {
    KASSERT(a->get_id() < ids.size());
    ids[a->get_id()] = static_cast<std::uint32_t>(++m_numbers.atoms);
    if (a->is_blackbox() && a->as_blackbox()->get_child_netlist()) m_numbers.boxes.push_back(a);
  }
}

void DESIGN_WRITER::header() {
  m_json.begin_object();
  m_json.key(khd_member::FORMAT);
  m_json.string(khd_format::FORMAT_NAME);
  m_json.key(khd_member::VERSION);
  m_json.integer(KHD_DESIGN_FILE_VERSION);
  m_json.key(khd_member::SNAPSHOT);
  m_json.string(khd_snapshot_name(m_state.get_snapshot()));
  m_json.end_object();
  end_line();
}

std::string DESIGN_WRITER::relative_directory(std::string const& directory) const {
  auto const absolute = normal_directory(directory);
  auto const relative = absolute.lexically_relative(m_project);
  if (relative.empty() || *relative.begin() == "..") return absolute.string();
  return relative == "." ? std::string() : relative.string();
}

void DESIGN_WRITER::name_space() {
  HDB_NAMESPACE const& ns = *m_state.get_namespace();
  m_json.begin_object();
  m_json.key(khd_member::NAMESPACE);
  m_json.string(ns.get_name());
  if (std::string_view const root = ns.get_name_table()->get_root()->get_short_name_view(); !root.empty())
    m_json.key(khd_member::ROOT), m_json.string(root);
  m_json.key(khd_member::COMPILE_STATUS);
  m_json.begin_array();
  for (int bit = 0; bit < 64; ++bit)
    if (ns.test_compile_status(bit)) m_json.integer(bit);
  m_json.end_array();
  m_json.end_object();
  end_line();

  ns.get_assignments().for_each_assignment([&](HDB_OPTION const& a) {
    if (a.is_transient()) return;
    m_json.begin_object();
    m_json.key(khd_member::ASSIGNMENT);
    m_json.string(acf_variable_type_to_string(a.get_type()));
    m_json.key(khd_member::VALUE);
    m_json.string(a.get_value_text());
    if (!a.get_source().empty()) m_json.key(khd_member::FROM), m_json.string(a.get_source());
    if (!a.get_target().empty()) m_json.key(khd_member::TO), m_json.string(a.get_target());
    m_json.end_object();
    end_line();
  });

  for (auto it = ns.begin_source_file(); it != ns.end_source_file(); ++it) {
    HDB_SOURCE_FILE const* file = *it;
    if (!file) continue;
    m_json.begin_object();
    m_json.key(khd_member::SOURCE_FILE);
    char const* type = HDB_SOURCE_FILE::get_type_name(file->get_type());
    *type ? m_json.string(type) : m_json.integer(file->get_type());
    m_json.key(khd_member::NAME);
    m_json.string(file->get_unmodified_filename());
    m_json.key(khd_member::DIRECTORY);
    m_json.string(relative_directory(file->get_directory()));
    if (!file->get_md5_digest().empty()) m_json.key(khd_member::MD5), m_json.string(file->get_md5_digest());
    if (file->get_time_stamp() != 0) m_json.key(khd_member::TIME), m_json.integer(static_cast<std::int64_t>(file->get_time_stamp()));
    m_json.end_object();
    end_line();
  }
}

// The names that carry flags or a partner, in id order (a parent before its children).
void DESIGN_WRITER::name_records() {
  for (HDB_INSTANCE_NAME const* n : m_state.get_name_table()->get_names()) {
    if (n->get_flags() == 0 && !n->get_partner()) continue;
    m_json.begin_object();
    m_json.key(khd_member::INSTANCE_NAME);
    name(n);
    if (n->get_flags() != 0) m_json.key(khd_member::FLAGS), m_json.integer(n->get_flags().get_bits());
    if (n->get_partner()) m_json.key(khd_member::PARTNER), name(n->get_partner());
    m_json.end_object();
    end_line();
  }
}

void DESIGN_WRITER::chip() {
  CDB_CHIP_DB_ENTRY const& chip = *m_state.get_chip_entry();
  m_json.begin_object();
  m_json.key(khd_member::CHIP);
  m_json.string(chip.get_device_name());
  auto const part = static_cast<DEV_PART_ENUM>(chip.get_part_enum());
  if (part == DEV_PART_GENERIC) m_json.key(khd_member::PART), m_json.string("GENERIC");
  else if (DEV_PART_MANAGER::is_valid_part(part)) m_json.key(khd_member::PART), m_json.string(DEV_PART_MANAGER::get_user_string_name(part));
  else if (part != DEV_PART_INVALID) fail(std::string("the chip entry's part ") + std::to_string(part) + " is not in the device catalogue");
  auto family = [&](char const* key, int value) {
    auto const f = static_cast<DEV_FAMILY_ENUM>(value);
    if (f == DEV_FAMILY_INVALID) return;
    m_json.key(key);
    if (f == DEV_FAMILY_GENERIC) m_json.string("GENERIC");
    else if (DEV_FAMILY_MANAGER::is_valid_family(f)) m_json.string(DEV_FAMILY_MANAGER::get_name(f));
    else fail(std::string("the chip entry's ") + key + " " + std::to_string(value) + " is not in the device catalogue"), m_json.null();
  };
  family(khd_member::USER_FAMILY, chip.get_user_family_enum());
  family(khd_member::BASE_FAMILY, chip.get_base_family_enum());
  operating_conditions(chip);
  m_json.end_object();
  end_line();
}

// Only what the compilation set is written, so a chip without it reads as older files do.
void DESIGN_WRITER::operating_conditions(CDB_CHIP_DB_ENTRY const& chip) {
  auto const set = [&](char const* key, int value) {
    if (value != -1) m_json.key(key), m_json.integer(value);
  };
  set(khd_member::CORE_VOLTAGE, chip.get_nominal_core_voltage());
  set(khd_member::MIN_JUNCTION_TEMPERATURE, chip.get_min_junction_temperature());
  set(khd_member::MAX_JUNCTION_TEMPERATURE, chip.get_max_junction_temperature());
  if (DEV_VOLTAGE_ENUM const level = chip.get_configuration_vccio_level(); level != DEV_VOLTAGE_MULTIPLE) {
    m_json.key(khd_member::CONFIGURATION_VCCIO);
    if (dstr_is_valid_dev_voltage_enum(level)) m_json.string(dstr_get_user_string(level));
    else fail("the chip entry's configuration I/O level " + std::to_string(level) + " is not in the device catalogue"), m_json.null();
  }
  CDB_SUPPLY_VOLTAGE_TABLE::CELLS const& cells = chip.get_power_supply_voltages().cells();
  if (cells.empty()) return;
  m_json.key(khd_member::SUPPLY_VOLTAGES);
  m_json.begin_array();
  for (auto const& [key, voltages] : cells) {
    m_json.begin_array();
    m_json.integer(key.first);
    m_json.integer(key.second);
    m_json.begin_array();
    for (int const millivolts : voltages) m_json.integer(millivolts);
    m_json.end_array();
    m_json.end_array();
  }
  m_json.end_array();
}

void DESIGN_WRITER::netlist_record() {
  CDB_ATOM_NETLIST const& netlist = *m_state.get_atom_netlist();
  m_json.begin_object();
  m_json.key(khd_member::NETLIST);
  name(netlist.get_instance_name());
  m_json.key(khd_member::ATOMS);
  m_json.integer(m_numbers.atoms);
  m_json.key(khd_member::ITERMS);
  m_json.integer(m_numbers.iterms);
  m_json.key(khd_member::OTERMS);
  m_json.integer(m_numbers.oterms);
  m_json.key(khd_member::NAMES);
  m_json.integer(m_state.get_name_table()->size());
  if (netlist.get_instance_name_id() != 0) m_json.key(khd_member::NAME_ID), m_json.integer(netlist.get_instance_name_id());
  m_json.end_object();
  end_line();
}

void ATOM_WRITER::atom(CDB_ATOM_NODE const& a) {
  m_current = file_id(&a);
  m_json.begin_object();
  m_json.key(khd_member::ATOM);
  m_json.integer(m_current);
  m_json.key(khd_member::TYPE);
  m_json.raw(type_texts(a.get_type_info()).name);
  if (CDB_ATOM_BLACKBOX const* box = a.get_parent_netlist() ? a.get_parent_netlist()->get_owner() : nullptr)
    m_json.key(khd_member::IN_BOX), m_json.integer(file_id(box));
  if (a.is_boundary_port()) boundary(*a.as_boundary_port());
  if (a.get_instance_name()) m_json.key(khd_member::NAME), name(a.get_instance_name());
  if (a.is_blackbox())
    if (CDB_ATOM_NETLIST const* child = a.as_blackbox()->get_child_netlist())
      m_json.key(khd_member::CHILD), name(child->get_instance_name());
  if (a.get_node_flags() != 0) {
    m_json.key(khd_member::FLAGS);
    m_json.begin_array();
    for (auto const& f : khd_format::NODE_FLAGS)
      if (a.get_node_flags() & f.flag) m_json.string(f.name);
    m_json.end_array();
  }
  if (a.is_hidden()) m_json.key(khd_member::HIDDEN), m_json.boolean(true);
  if (!a.is_modifiable() && a.get_parent_netlist()->is_modifiable()) m_json.key(khd_member::LOCKED), m_json.boolean(true);
  if (std::uint64_t const bits = a.get_bits()) {
    m_json.key(khd_member::BITS);
    m_json.begin_array();
    for (int bit = 0; bit < 64; ++bit)
      if (bits >> bit & 1) m_json.string(dsym_enum_to_string(static_cast<CDB_ATOM_BITS_ENUM>(bit)));
    m_json.end_array();
  }
  if (a.get_location_element() != 0 || a.is_placed()) {
    m_json.key(khd_member::LOCATION);
    m_json.begin_array();
    m_json.integer(a.get_location_element());
    m_json.integer(a.get_location_index());
    m_json.end_array();
  }
  implementation(a);
  marks(a);
  params(a);
  named_params(a);
  bool any = false;
  for (unsigned s = 0; s < a.get_num_iterm_slots(); ++s) {
    CDB_ATOM_ITERM const* t = a.get_iterm_slot(s);
    if (!is_listed(a, t)) continue;
    if (!any) m_json.key(khd_member::IN), m_json.begin_array(), any = true;
    iterm(a, *t);
  }
  if (any) m_json.end_array();
  any = false;
  for (unsigned s = 0; s < a.get_num_oterm_slots(); ++s) {
    CDB_ATOM_OTERM const* t = a.get_oterm_slot(s);
    if (!is_listed(a, t)) continue;
    if (!any) m_json.key(khd_member::OUT), m_json.begin_array(), any = true;
    oterm(*t);
  }
  if (any) m_json.end_array();
  m_json.end_object();
  end_line();
}

// What the atom is implemented as, with only the members that are set.
void ATOM_WRITER::implementation(CDB_ATOM_NODE const& a) {
  std::pair<char const*, int> const numbers[] = {{khd_member::ELEMENT, a.get_device_element().number},
                                                 {khd_member::REGISTER_KIND, a.get_register_kind()},
                                                 {khd_member::PHYSICAL, a.get_physical_implementation()}};
  std::pair<char const*, KSYM> const symbols[] = {{khd_member::TYPE, a.get_type_sym()}, {khd_member::MODE, a.get_mode_sym()}};
  bool const any = std::any_of(std::begin(numbers), std::end(numbers), [](auto const& n) { return n.second != 0; }) ||
                   std::any_of(std::begin(symbols), std::end(symbols), [](auto const& n) { return !n.second.is_null(); });
  if (!any) return;
  m_json.key(khd_member::IMPLEMENTATION);
  m_json.begin_object();
  for (auto const& [key, number] : numbers)
    if (number != 0) m_json.key(key), m_json.integer(number);
  for (auto const& [key, symbol] : symbols)
    if (!symbol.is_null()) m_json.key(key), m_json.string(symbol.cname());
  m_json.end_object();
}

// Where the placer put the atom and its pin settings, with only the members that are set.
void ATOM_WRITER::marks(CDB_ATOM_NODE const& a) {
  bool const placed = a.get_placement_x() >= 0 || a.get_placement_y() >= 0;
  std::array<int, CDB_PIN_DELAY_CHAIN_LAST - CDB_PIN_DELAY_CHAIN_FIRST + 1> delays{};  // no allocation an atom
  for (int type = CDB_PIN_DELAY_CHAIN_FIRST; type <= CDB_PIN_DELAY_CHAIN_LAST; ++type)
    delays[type - CDB_PIN_DELAY_CHAIN_FIRST] = a.get_delay_value(type);
  bool const delayed = std::any_of(delays.begin(), delays.end(), [](int v) { return v != DB_DELAY_VALUE_OFF; });
  if (!placed && !a.has_pci_diode() && !delayed) return;
  m_json.key(khd_member::MARKS);
  m_json.begin_object();
  if (placed) {
    m_json.key(khd_member::PLACEMENT);
    m_json.begin_array();
    m_json.real(a.get_placement_x());
    m_json.real(a.get_placement_y());
    m_json.end_array();
  }
  if (a.has_pci_diode()) m_json.key(khd_member::PCI_DIODE), m_json.boolean(true);
  if (delayed) {
    m_json.key(khd_member::DELAY_VALUES);
    m_json.begin_array();
    for (int v : delays) m_json.integer(v);
    m_json.end_array();
  }
  m_json.end_object();
}

// A port atom is made with the box term it stands for, so that term is written here.
void ATOM_WRITER::boundary(CDB_ATOM_BOUNDARY_PORT const& port) {
  if (!port.get_blackbox()) return;
  if (port.is_input_port()) {
    m_json.key(khd_member::BOX_INPUT);
    iterm(*port.get_blackbox(), *port.get_box_iterm());
  } else {
    m_json.key(khd_member::BOX_OUTPUT);
    oterm(*port.get_box_oterm());
  }
}

void ATOM_WRITER::params(CDB_ATOM_NODE const& a) {
  WYS_ATOM_TYPE_INFO const& info = a.get_type_info();
  if (info.params.empty()) return;
  std::vector<std::string> const* keys = nullptr;
  bool any = false;
  for (std::size_t i = 0; i < info.params.size(); ++i) {
    CGA_PARAM_DEF const& def = info.params[i];
    // A parameter never written is not written; one written with its kind's empty value
    // is, so that it reads back as written. Another store tells only values, so its
    // empty values are left out.
    if (m_own_store && !a.find_param_value_words(def)) continue;
    m_value.clear();
    if (!encode_param(m_value, a, def, m_own_store)) continue;
    if (m_value.bad_text()) fail(std::string("atom ") + std::to_string(m_current) + ": a parameter's text is not UTF-8");
    if (!keys) keys = &type_texts(info).param_keys;
    if (!any) {
      m_json.key(khd_member::PARAMS);
      m_json.begin_object();
      any = true;
    }
    m_json.quoted_key((*keys)[i]);
    m_json.raw(m_value.view());
  }
  if (any) m_json.end_object();
}

void ATOM_WRITER::named_params(CDB_ATOM_NODE const& a) {
  if (!a.is_pure_dynamic()) return;
  auto const named = a.as_dynamic()->get_named_enum_parameters();
  if (named.empty()) return;
  m_json.key(khd_member::NAMED_PARAMS);
  m_json.begin_object();
  for (CDB_NAMED_ENUM_PARAMETER const& p : named) m_json.key(p.name.view()), m_json.string(p.value.view());
  m_json.end_object();
}

// A name id is written as the path of the name it names in the atom's namespace, since
// a load numbers the names anew; an id that names none stays a number.
bool ATOM_WRITER::encode_name_id(JSON_TEXT& json, CDB_ATOM_NODE const& a, CGA_HDBID_DATA_ENUM id,
                                 bool keep_empty) const {
  unsigned value = 0;
  if (!m_store->get_hdbid_data(&a, id, &value) || (!keep_empty && value == 0)) return false;
  CDB_ATOM_NETLIST const* netlist = a.get_parent_netlist();
  HDB_NAMESPACE const* ns = netlist ? netlist->get_namespace() : nullptr;
  if (HDB_INSTANCE_NAME const* name = ns ? ns->get_name_table()->get(value) : nullptr)
    json.string(name->get_hierarchy_path());
  else
    json.integer(value);
  return true;
}

// Writes the parameter's value; false (nothing written) when it cannot be read, or holds
// the kind's empty value and keep_empty is off.
bool ATOM_WRITER::encode_param(JSON_TEXT& json, CDB_ATOM_NODE const& a, CGA_PARAM_DEF const& def,
                                 bool keep_empty) {
  CGA_INTERFACE const& store = *m_store;
  int const id = def.id;
  if (def.kind == CGA_KIND_OF<CGA_HDBID_DATA_ENUM>) return encode_name_id(json, a, CGA_HDBID_DATA_ENUM(id), keep_empty);
  switch (def.kind) {
#define X(name, enumeration, type)                                       \
  case CGA_KIND_OF<enumeration>: {                                       \
    type v{};                                                            \
    if (!store.get_##name##_data(&a, enumeration(id), &v)) return false; \
    if (!keep_empty && khd_value_json::is_empty(v)) return false;        \
    khd_value_json::write(json, v);                                      \
    return true;                                                         \
  }
    CGA_VALUE_KINDS(X)
#undef X
    // Addresses live in memory only: saved, they would read back dangling.
#define X(name, enumeration, type) case CGA_KIND_OF<enumeration>:
    CGA_POINTER_KINDS(X)
#undef X
      return false;
    case CGA_KIND_ENUM: {
      int v = 0;
      if (!store.get_enum_data(&a, CGA_ENUM_DATA_ENUM(id), &v) || (!keep_empty && v == 0)) return false;
      KSYM const text = cga_enum_value_to_symbol(CGA_ENUM_DATA_ENUM(id), v);
      int back = 0;
      if (text && cga_string_to_enum_value(CGA_ENUM_DATA_ENUM(id), text.view(), &back) && back == v)
        json.string(text.view());
      else
        json.integer(v);
      return true;
    }
    case CGA_KIND_OBJECT: {
      int type = 0;
      if (!store.get_object_type(&a, CGA_OBJECT_DATA_ENUM(id), &type)) return false;
      // Records of the other known types (the PLL's, member records) live in memory only.
      if (type != CGA_BYTES_OBJECT::TYPE && ktl_get_translator<CGA_OBJTYPE_ENUM>().is_valid(CGA_OBJTYPE_ENUM(type)))
        return false;
      CGA_BYTES_OBJECT bytes;
      if (type != CGA_BYTES_OBJECT::TYPE || !store.get_object_data(&a, CGA_OBJECT_DATA_ENUM(id), &bytes)) {
        fail(std::string("atom ") + std::to_string(m_current) + ": object parameter " + std::to_string(id) + " of type " +
             std::to_string(type) + " cannot be written");
        return false;
      }
      std::string hex;
      hex.reserve(bytes.bytes.size() * 2);
      for (std::uint8_t b : bytes.bytes) hex.push_back(HEX_DIGITS[b >> 4]), hex.push_back(HEX_DIGITS[b & 15]);
      json.begin_object();
      json.key(khd_member::OBJECT);
      json.integer(type);
      json.key(khd_member::BYTES);
      json.string(hex);
      json.end_object();
      return true;
    }
    default:
      fail(std::string("atom ") + std::to_string(m_current) + ": parameter kind " + std::to_string(def.kind) + " cannot be written");
      return false;
  }
}

void ATOM_WRITER::iterm(CDB_ATOM_NODE const& a, CDB_ATOM_ITERM const& t) {
  m_json.begin_array();
  m_json.raw(port_text(t.get_port_type()));
  m_json.integer(t.get_port_index(a));
  iterm_attributes(t);
  m_json.end_array();
}

void ATOM_WRITER::iterm_attributes(CDB_ATOM_ITERM const& t) {
  bool any = false;
  auto key = [&](char const* name) {
    if (!any) m_json.begin_object(), any = true;
    m_json.key(name);
  };
  if (t.get_any_usage_as() != t.get_port_type()) key(khd_member::USAGE), m_json.raw(port_text(t.get_any_usage_as()));
  if (t.is_inverted()) key(khd_member::INVERTED), m_json.boolean(true);
  if (t.is_tied_to_constant()) key(khd_member::CONSTANT), m_json.boolean(true);
  if (int const chain = khd_format::delay_chain_type_of(t)) {
    key(khd_member::DELAY_CHAIN);
    m_json.begin_array();
    m_json.integer(chain);
    m_json.integer(t.get_delay_chain_index(chain));
    m_json.end_array();
  }
  if (t.get_global_type() != 0) key(khd_member::GLOBAL), m_json.integer(t.get_global_type());
  if (t.is_hidden()) key(khd_member::HIDDEN), m_json.boolean(true);
  if (t.is_special_asm_iterm()) key(khd_member::SPECIAL), m_json.boolean(true);
  if (int const chain = t.get_user_delay_chain_type()) {
    key(khd_member::USER_DELAY_CHAIN);
    m_json.begin_array();
    m_json.integer(chain);
    m_json.integer(t.get_user_delay_chain_index(chain));
    m_json.end_array();
  }
  if (t.is_virtual()) key(khd_member::VIRTUAL), m_json.boolean(true);
  if (any) m_json.end_object();
}

void ATOM_WRITER::oterm(CDB_ATOM_OTERM const& t) {
  m_json.begin_array();
  m_json.raw(port_text(t.get_port_type()));
  m_json.integer(t.get_port_index());
  oterm_attributes(t);
  m_json.end_array();
}

void ATOM_WRITER::oterm_attributes(CDB_ATOM_OTERM const& t) {
  bool any = false;
  auto key = [&](char const* name) {
    if (!any) m_json.begin_object(), any = true;
    m_json.key(name);
  };
  if (t.get_any_usage_as() != t.get_port_type()) key(khd_member::USAGE), m_json.raw(port_text(t.get_any_usage_as()));
  if (t.get_instance_name()) key(khd_member::NAME), name(t.get_instance_name());
  if (t.get_instance_name_id() != 0) key(khd_member::NAME_ID), m_json.integer(t.get_instance_name_id());
  if (t.is_hidden()) key(khd_member::HIDDEN), m_json.boolean(true);
  if (t.is_inverted()) key(khd_member::INVERTED), m_json.boolean(true);
  if (t.is_set_as_primary()) key(khd_member::PRIMARY), m_json.boolean(true);
  if (t.is_observable()) key(khd_member::OBSERVABLE), m_json.boolean(true);
  if (t.is_virtual()) key(khd_member::VIRTUAL), m_json.boolean(true);
  if (t.has_registered_inversion()) key(khd_member::REGISTERED_INVERSION), m_json.boolean(true);
  if (CDB_ATOM_ROUTING const routing = t.get_routing()) {
    key(khd_member::ROUTING);
    m_json.begin_array();
    for (std::uint32_t element : routing) m_json.integer(element);
    m_json.end_array();
  }
  OTERM_FANOUTS const& fanouts = m_oterm_fanouts[m_next_oterm++];
  KASSERT(fanouts.oterm == &t);
  if (fanouts.count != 0 || fanouts.is_long) {
    key(khd_member::FANOUT);
    m_json.begin_array();
    if (fanouts.is_long) long_fanouts(t);
    this->fanouts(std::span<FANOUT_REF const>(m_refs).subspan(fanouts.first, fanouts.count));
    m_json.end_array();
  }
  if (any) m_json.end_object();
}

void ATOM_WRITER::long_fanouts(CDB_ATOM_OTERM const& t) {
  for (CDB_ATOM_FANOUT_ITERATOR<true> walk(&t, CDB_TRAVERSE::RAW); *walk;) {
    m_long_window.clear();
    append_fanouts(walk, LONG_FANOUT, m_long_window);
    look_up_file_ids(m_long_window);
    fanouts(m_long_window);
  }
}

void ATOM_WRITER::fanouts(std::span<FANOUT_REF const> refs) {
  for (FANOUT_REF const& f : refs) {
    if (f.file_id == 0)
      fail("atom " + std::to_string(m_current) + ": an output drives an atom outside the design's netlist");
    m_json.begin_array();
    m_json.integer(f.file_id);
    m_json.raw(port_text(static_cast<DB_INPUT_PORT_TYPE>(f.port)));
    m_json.integer(f.index);
    m_json.end_array();
  }
}

void ATOM_WRITER::take_atoms(FILE_ORDER_CURSOR& cursor, std::size_t count) {
  m_atoms.clear();
  for (; cursor.atom() && m_atoms.size() < count; cursor.next()) m_atoms.push_back(cursor.atom());
}

void ATOM_WRITER::format() {
  m_json.clear();
  m_error.clear();
  gather_fanouts();
  for (CDB_ATOM_NODE const* a : m_atoms) atom(*a);
}

void ATOM_WRITER::give_back_large_room() {
  constexpr std::size_t LARGE_TEXT = std::size_t{4} << 20;  // a batch's text is a few hundred kilobytes
  if (m_json.size() > LARGE_TEXT) m_json = JSON_TEXT();
  if (m_refs.size() * sizeof(FANOUT_REF) > LARGE_TEXT) decltype(m_refs)().swap(m_refs);
}

ATOM_WRITER::TYPE_TEXTS const& ATOM_WRITER::type_texts(WYS_ATOM_TYPE_INFO const& info) {
  auto const type = static_cast<std::size_t>(info.type);
  if (m_type_texts.size() <= type) m_type_texts.resize(type + 1);
  std::unique_ptr<TYPE_TEXTS>& texts = m_type_texts[type];
  if (texts) return *texts;
  texts = std::make_unique<TYPE_TEXTS>();
  quoted(khd_format::primitive_name(info), texts->name);
  if (!info.params.empty())
    for (std::string const& key : khd_format::param_keys(info).keys) quoted(key, texts->param_keys.emplace_back());
  return *texts;
}

// Collects the fan-out lists of a run of atoms, then finds the driven atoms' file
// ids with the memory loads overlapped, which a walk list by list cannot do.
void ATOM_WRITER::gather_fanouts() {
  m_refs.clear();
  m_oterm_fanouts.clear();
  m_next_oterm = 0;
  for (CDB_ATOM_NODE const* a : m_atoms)
    for_each_written_oterm(*a, [&](CDB_ATOM_OTERM const& term) {
      auto const start = static_cast<std::uint32_t>(m_refs.size());
      CDB_ATOM_FANOUT_ITERATOR<true> walk(&term, CDB_TRAVERSE::RAW);
      append_fanouts(walk, LONG_FANOUT, m_refs);
      bool const is_long = *walk != nullptr;
      if (is_long) m_refs.resize(start);
      auto const count = static_cast<std::uint32_t>(m_refs.size()) - start;
      m_oterm_fanouts.push_back(OTERM_FANOUTS{&term, start, count, is_long});
    });
  look_up_file_ids(m_refs);
}

void ATOM_WRITER::look_up_file_ids(std::vector<FANOUT_REF>& refs) const {
  constexpr std::size_t AHEAD = 16;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (i + AHEAD < refs.size()) __builtin_prefetch(refs[i + AHEAD].atom);
    refs[i].file_id = file_id(refs[i].atom);
    refs[i].index = refs[i].term->get_port_index(*refs[i].atom);
  }
}

}  // namespace

bool khd_format_design(KHD_PARTITION_STATE const& state, std::string const& project_directory,
                       KHD_TEXT_SINK& sink, std::string* error) {
  return DESIGN_WRITER(state, project_directory, sink).write(error);
}

bool khd_write_design_file(std::string const& path, KHD_PARTITION_STATE const& state,
                           std::string const& project_directory, std::string* error) {
  KHD_ATOMIC_FILE file(path);
  if (!file.open(error)) return false;
  KHD_FILE_SINK sink(file);
  std::string reason;
  if (!khd_format_design(state, project_directory, sink, &reason)) {
    if (error) *error = path + ": cannot write the design: " + reason;
    return false;
  }
  return file.commit(error);
}
