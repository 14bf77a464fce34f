// Reading design-file text back into a partition state. Every record is one line,
// parsed on its own, so an error names its line; connections are made once every
// atom exists; nothing is handed out unless the whole file reads.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <simdjson.h>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "dsym/dsym.h"
#include "fio/fio_path.h"
#include "khd/khd_design_file.h"
#include "khd/khd_file_io.h"
#include "khd_design_constraints.h"
#include "khd_design_format.h"
#include "ksym_sys.h"

static_assert(KHD_FILE_BUFFER::PADDING >= simdjson::SIMDJSON_PADDING, "design text needs the parser's padding");

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// The byte offset at which a JSON text stops being JSON, found without exceptions.
class ERROR_POSITION final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::size_t position = 0;
  bool found = false;
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, string_t const&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t at, std::string const&, nlohmann::detail::exception const&) override {
    position = at, found = true;
    return false;
  }
};

// A connection read, made once every atom exists. Its atom record (for messages) is
// found from its place in the list.
struct PENDING_FANOUT {
  CDB_ATOM_OTERM* oterm;
  std::uint32_t target;
  std::uint16_t port;
  std::uint16_t index;
};
static_assert(sizeof(PENDING_FANOUT) == 16);
#define DB_INPUT_PORT_TYPE_BOUND(bound) static_assert((bound) <= std::numeric_limits<std::uint16_t>::max());
#include "db_input_port_type.def"


// A member that may be absent.
struct FIELD {
  element e;
  bool set = false;
  bool is_valid() const { return set; }
};

// The members of an atom record, looked up once.
struct ATOM_FIELDS {
  FIELD atom, type, in_box, box_input, box_output, name, child, flags, hidden, locked, bits, location,
      implementation, params, in, out;
};

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The first elements of a short list (indexing a list walks it from the start).
struct ITEMS {
  element at[3];
  ITEMS() = default;
  explicit ITEMS(array list) {
    std::size_t i = 0;
    for (element e : list) {
      if (i == 3) break;
      at[i++] = e;
    }
  }
};

HDB_SOURCE_FILE_TYPE source_file_type_by_name(std::string_view name) {
  for (HDB_SOURCE_FILE_TYPE type = 1; type < 1024; ++type)
    if (name == HDB_SOURCE_FILE::get_type_name(type)) return type;
  return 0;
}

struct TEXT_HASH {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};
template <class T>
using TEXT_MAP = std::unordered_map<std::string, T, TEXT_HASH, std::equal_to<>>;

// The value of a text in the map, made by `make` the first time.
template <class T, class MAKE>
T const& find_or_make(TEXT_MAP<T>& map, std::string_view text, MAKE const& make) {
  auto found = map.find(text);
  if (found == map.end()) found = map.emplace(std::string(text), make()).first;
  return found->second;
}

class DESIGN_READER {
 public:
  DESIGN_READER(KHD_FILE_BUFFER const& buffer, std::string const& file_name, std::string const& project_directory,
                KHD_LOAD_SETTINGS const& settings)
      : m_buffer(buffer), m_text(buffer.view()), m_file(file_name), m_project(project_directory), m_settings(settings),
        m_store(cga_current_interface()) {}

  std::unique_ptr<KHD_PARTITION_STATE> read(std::string* error);

 private:
  // Lines and records.
  bool next_record(object& record, std::string_view& kind);
  bool parse_line(std::string_view line, element& value);
  bool expect(std::string_view kind, object& record);
  bool fail(std::string const& what);
  bool fail_atom(std::string const& what) { return fail(std::string("atom ") + std::to_string(m_atom_id) + ": " + what); }
  bool unknown_member(std::string_view record, std::string_view member) {
    return fail(std::string(record) + " record: unknown member \"" + std::string(member) + "\"");
  }

  // Value helpers: each fails with the member's name in the reason.
  bool text(element e, std::string_view what, std::string_view& value);
  bool integer(element e, std::string_view what, std::int64_t low, std::int64_t high, std::int64_t& value);
  bool unsigned64(element e, std::string_view what, std::uint64_t& value);
  bool real(element e, std::string_view what, double& value);
  bool is_true(element e, std::string_view what, bool& value);
  bool list(element e, std::string_view what, array& value);
  bool tuple(element e, std::size_t count, std::string const& shape, array& value);
  bool port_name(element e, std::string_view what, DB_INPUT_PORT_TYPE& port);
  bool port_name(element e, std::string_view what, DB_OUTPUT_PORT_TYPE& port);
  bool bits(element e, std::string_view what, KTL_BOOL_VECTOR& value);

  // Records.
  bool header();
  bool name_space(object record);
  bool assignment(object record);
  bool source_file(object record);
  bool instance_name(object record);
  bool resolve_partners();
  bool chip(object record);
  bool netlist(object record);
  bool atom(object record);
  bool end(object record);
  bool after_end();

  // Atoms.
  bool atom_fields(object record, ATOM_FIELDS& fields);
  bool create_atom(ATOM_FIELDS const& fields, CDB_ATOM_NODE*& atom);
  bool atom_properties(ATOM_FIELDS const& fields, CDB_ATOM_NODE& atom);
  bool params(element e, CDB_ATOM_NODE& atom);
  bool implementation(element e, CDB_ATOM_NODE& atom);
  bool param(element e, std::string_view key, CGA_PARAM_DEF const& def, CDB_ATOM_NODE& atom);
  bool iterms(element e, CDB_ATOM_NODE& atom);
  bool oterms(element e, CDB_ATOM_NODE& atom);
  bool term_header(element e, std::string_view what, ITEMS& parts, FIELD& attributes);
  bool iterm_attributes(element e, CDB_ATOM_ITERM& term);
  bool oterm_attributes(element e, CDB_ATOM_OTERM& term);
  bool fanout(element e, CDB_ATOM_OTERM& term);
  bool connect();
  CDB_ATOM_ITERM* target_of(PENDING_FANOUT const& f) const;
  bool fail_fanout(std::size_t fanout, std::string const& what);
  bool name_of(std::string_view path, HDB_INSTANCE_NAME*& name);

  simdjson::dom::parser m_parser;
  KHD_FILE_BUFFER const& m_buffer;
  std::string_view m_text;
  std::size_t m_position = 0;
  std::size_t m_released = 0;  // text before this went back to the system
  std::uint32_t m_line = 0;
  std::uint64_t m_records = 0;
  std::vector<std::pair<HDB_INSTANCE_NAME*, std::string>> m_partners;
  bool m_line_complete = true;  // the current line ends with a line end
  std::string const& m_file;
  std::string const& m_project;
  KHD_LOAD_SETTINGS const& m_settings;
  CGA_INTERFACE* m_store;
  std::string m_error;

  std::unique_ptr<KHD_PARTITION_STATE> m_state;
  KHD_SNAPSHOT m_snapshot = 0;
  std::uint64_t m_atom_count = 0;
  std::uint32_t m_atom_id = 0;  // of the atom record being read
  std::vector<CDB_ATOM_NODE*> m_atoms{nullptr};  // by file id
  std::vector<PENDING_FANOUT> m_fanouts;
  // By file id: the line of each atom record and the place of its first fan-out.
  std::vector<std::uint32_t> m_atom_lines{0};
  std::vector<std::uint32_t> m_atom_first_fanouts{0};
  std::vector<CDB_ATOM_NODE*> m_locked;
  // Lookups by texts met before (the parser's texts last one line, so keys are copies).
  TEXT_MAP<HDB_INSTANCE_NAME*> m_parents;
  TEXT_MAP<int> m_input_ports;
  TEXT_MAP<int> m_output_ports;
  std::unordered_map<WYS_ATOM_TYPE_INFO const*, khd_format::PARAM_KEYS const*> m_param_keys;
};

bool DESIGN_READER::fail(std::string const& what) {
  if (m_error.empty()) m_error = m_file + ":" + std::to_string(m_line) + ": " + what;
  return false;
}

bool DESIGN_READER::parse_line(std::string_view line, element& value) {
  simdjson::error_code const error = m_parser.parse(line.data(), line.size(), false).get(value);
  if (!error) return true;
  ERROR_POSITION where;
  nlohmann::json::sax_parse(line.begin(), line.end(), &where);
  std::string reason = std::string("malformed JSON: ") + simdjson::error_message(error);
  if (!m_line_complete && m_position >= m_text.size()) reason += " (the file ends inside this line: it is truncated)";
  if (where.found) {
    std::size_t const column = std::min(where.position, line.size());
    m_error = m_file + ":" + std::to_string(m_line) + ":" + std::to_string(column) + ": " + reason;
    return false;
  }
  return fail(reason);
}

// The next non-blank line as an object and the name of its first member. Read text
// is given back in steps, so a file's pages are not held all at once.
bool DESIGN_READER::next_record(object& record, std::string_view& kind) {
  constexpr std::size_t RELEASE_STEP = std::size_t{8} << 20;
  if (m_position - m_released >= 2 * RELEASE_STEP) {
    m_released = m_position - RELEASE_STEP;
    m_buffer.release_before(m_released);
  }
  while (m_position < m_text.size()) {
    std::size_t const end = m_text.find('\n', m_position);
    std::size_t const stop = end == std::string_view::npos ? m_text.size() : end;
    std::string_view line = m_text.substr(m_position, stop - m_position);
    m_line_complete = end != std::string_view::npos;
    m_position = m_line_complete ? end + 1 : m_text.size();
    ++m_line;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    element value;
    if (!parse_line(line, value)) return false;
    if (value.get_object().get(record) || record.size() == 0) return fail("a record must be a JSON object with members");
    kind = (*record.begin()).key;
    ++m_records;
    return true;
  }
  ++m_line;
  return fail(m_records == 0 ? "the file is empty" : "the file ends before its \"end\" record: it is truncated");
}

bool DESIGN_READER::expect(std::string_view kind, object& record) {
  std::string_view found;
  if (!next_record(record, found)) return false;
  if (found != kind) return fail("expected a \"" + std::string(kind) + "\" record, found \"" + std::string(found) + "\"");
  return true;
}

bool DESIGN_READER::text(element e, std::string_view what, std::string_view& value) {
  if (e.get_string().get(value)) return fail(std::string(what) + " must be a text");
  return true;
}

bool DESIGN_READER::integer(element e, std::string_view what, std::int64_t low, std::int64_t high,
                            std::int64_t& value) {
  if (e.type() != element_type::INT64 || e.get_int64().get(value))
    return fail(std::string(what) + " must be a whole number");
  if (value < low || value > high)
    return fail(std::string(what) + " " + std::to_string(value) + " is out of range " + std::to_string(low) + " to " +
                std::to_string(high));
  return true;
}

bool DESIGN_READER::unsigned64(element e, std::string_view what, std::uint64_t& value) {
  if ((e.type() != element_type::INT64 && e.type() != element_type::UINT64) || e.get_uint64().get(value))
    return fail(std::string(what) + " must be a whole number of 0 or more");
  return true;
}

bool DESIGN_READER::real(element e, std::string_view what, double& value) {
  std::string_view special;
  if (!e.get_string().get(special)) {
    if (special == "nan") value = std::numeric_limits<double>::quiet_NaN();
    else if (special == "inf") value = std::numeric_limits<double>::infinity();
    else if (special == "-inf") value = -std::numeric_limits<double>::infinity();
    else return fail(std::string(what) + " must be a number");
    return true;
  }
  if (e.get_double().get(value)) return fail(std::string(what) + " must be a number");
  return true;
}

bool DESIGN_READER::is_true(element e, std::string_view what, bool& value) {
  if (e.get_bool().get(value)) return fail(std::string(what) + " must be true or false");
  return true;
}

bool DESIGN_READER::list(element e, std::string_view what, array& value) {
  if (e.get_array().get(value)) return fail(std::string(what) + " must be a list");
  return true;
}

// A list of exactly `count` items; `shape` is the reason when it is not.
bool DESIGN_READER::tuple(element e, std::size_t count, std::string const& shape, array& value) {
  if (e.get_array().get(value) || value.size() != count) return fail_atom(shape);
  return true;
}

bool DESIGN_READER::port_name(element e, std::string_view what, DB_INPUT_PORT_TYPE& port) {
  std::string_view name;
  if (!text(e, what, name)) return false;
  port = static_cast<DB_INPUT_PORT_TYPE>(
      find_or_make(m_input_ports, name, [&] { return int{dsym_string_to_enum<DB_INPUT_PORT_TYPE>(name).value_or(dsym_get_max_enum<DB_INPUT_PORT_TYPE>())}; }));
  if (port == dsym_get_max_enum<DB_INPUT_PORT_TYPE>())
    return fail(std::string(what) + ": \"" + std::string(name) + "\" is not an input port type");
  return true;
}

bool DESIGN_READER::port_name(element e, std::string_view what, DB_OUTPUT_PORT_TYPE& port) {
  std::string_view name;
  if (!text(e, what, name)) return false;
  port = static_cast<DB_OUTPUT_PORT_TYPE>(
      find_or_make(m_output_ports, name, [&] { return int{dsym_string_to_enum<DB_OUTPUT_PORT_TYPE>(name).value_or(dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>())}; }));
  if (port == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>())
    return fail(std::string(what) + ": \"" + std::string(name) + "\" is not an output port type");
  return true;
}

// "<width>'h<hex digits>", most significant digit first, exactly enough digits.
bool DESIGN_READER::bits(element e, std::string_view what, KTL_BOOL_VECTOR& value) {
  std::string_view t;
  if (!text(e, what, t)) return false;
  auto const mark = t.find("'h");
  unsigned width = 0;
  auto const [end, error] = std::from_chars(t.data(), t.data() + (mark == std::string_view::npos ? 0 : mark), width);
  std::string_view const digits = mark == std::string_view::npos ? std::string_view() : t.substr(mark + 2);
  if (mark == std::string_view::npos || error != std::errc() || end != t.data() + mark ||
      digits.size() != (std::uint64_t{width} + 3) / 4)
    return fail(std::string(what) + ": \"" + std::string(t.substr(0, 40)) + "\" is not <width>'h<hex digits>");
  value = KTL_BOOL_VECTOR(width);
  for (std::size_t d = 0; d < digits.size(); ++d) {
    int const nibble = hex_value(digits[digits.size() - 1 - d]);
    if (nibble < 0) return fail(std::string(what) + ": '" + digits[digits.size() - 1 - d] + "' is not a hex digit");
    for (unsigned b = 0; b < 4; ++b) {
      if (!(nibble >> b & 1)) continue;
      unsigned const bit = static_cast<unsigned>(d * 4 + b);
      if (bit >= width) return fail(std::string(what) + ": a bit is set above its width " + std::to_string(width));
      value.set(bit);
    }
  }
  return true;
}

std::unique_ptr<KHD_PARTITION_STATE> DESIGN_READER::read(std::string* error) {
  object record;
  std::string_view kind;
  bool ok = header() && expect(khd_member::NAMESPACE, record) && name_space(record);
  while (ok) {
    ok = next_record(record, kind);
    if (!ok || (kind != khd_member::ASSIGNMENT && kind != khd_member::SOURCE_FILE && kind != khd_member::INSTANCE_NAME)) break;
    ok = kind == khd_member::ASSIGNMENT ? assignment(record) : kind == khd_member::SOURCE_FILE ? source_file(record) : instance_name(record);
  }
  ok = ok && resolve_partners();
  if (ok && kind != khd_member::CHIP) ok = fail("expected a \"chip\" record, found \"" + std::string(kind) + "\"");
  ok = ok && chip(record) && expect(khd_member::NETLIST, record) && netlist(record);
  if (ok && m_settings.skip_netlist) {
    ok = after_end();
  } else {
    while (ok) {
      ok = next_record(record, kind);
      if (!ok || kind != khd_member::ATOM) break;
      ok = atom(record);
    }
    for (std::string reason; ok && kind == khd_member::CONSTRAINTS;)
      ok = (khd_format::read_constraint_record(record, m_state->get_atom_netlist(), m_atoms, reason) || fail(reason)) &&
           next_record(record, kind);
    if (ok && kind != khd_member::END) ok = fail("expected an \"atom\" or \"end\" record, found \"" + std::string(kind) + "\"");
    ok = ok && end(record) && connect();
  }
  if (!ok) {
    if (error) *error = m_error;
    return nullptr;
  }
  // Child netlists belong to the design's namespace as the top netlist does.
  for (CDB_ATOM_NODE* atom : m_atoms)
    if (atom && atom->is_blackbox())
      if (CDB_ATOM_NETLIST* child = atom->as_blackbox()->get_child_netlist())
        child->set_namespace(m_state->get_namespace());
  for (CDB_ATOM_NODE* atom : m_locked) atom->set_modifiable(false);
  m_state->set_snapshot(m_snapshot);
  return std::move(m_state);
}

bool DESIGN_READER::header() {
  object record;
  if (!expect(khd_member::FORMAT, record)) return false;
  for (auto [key, value] : record) {
    std::int64_t version = 0;
    std::string_view t;
    if (key == khd_member::FORMAT) {
      if (!text(value, "format", t)) return false;
      if (t != khd_format::FORMAT_NAME) return fail("not a design file: the format is \"" + std::string(t) + "\"");
    } else if (key == khd_member::VERSION) {
      if (!integer(value, "version", 1, std::numeric_limits<int>::max(), version)) return false;
      if (version > KHD_DESIGN_FILE_VERSION)
        return fail(std::string("written in format version ") + std::to_string(version) + ", newer than this software's " +
                    std::to_string(KHD_DESIGN_FILE_VERSION));
    } else if (key == khd_member::SNAPSHOT) {
      if (!text(value, "snapshot", t)) return false;
      m_snapshot = khd_snapshot_by_name(t);
      if (m_snapshot == 0) return fail(khd_quoted(t) + " is not a snapshot");
    } else {
      return unknown_member("format", key);
    }
  }
  if (m_snapshot == 0) return fail("the format record names no snapshot");
  return true;
}

bool DESIGN_READER::name_space(object record) {
  std::string_view name;
  element first;
  if (record[khd_member::NAMESPACE].get(first) || !text(first, "namespace", name)) return false;
  m_state = std::make_unique<KHD_PARTITION_STATE>(std::string(name));
  for (auto [key, value] : record) {
    if (key == khd_member::NAMESPACE) continue;
    if (key != "compile_status") return unknown_member("namespace", key);
    array status;
    if (!list(value, "compile_status", status)) return false;
    for (element bit : status) {
      std::int64_t number = 0;
      if (!integer(bit, "a compile status", 0, 63, number)) return false;
      m_state->get_namespace()->set_compile_status(static_cast<int>(number));
    }
  }
  return true;
}

bool DESIGN_READER::assignment(object record) {
  std::string_view variable_name, value, from, to;
  for (auto [key, v] : record) {
    bool const ok = key == khd_member::ASSIGNMENT ? text(v, "assignment", variable_name)
                    : key == khd_member::VALUE    ? text(v, "value", value)
                    : key == khd_member::FROM     ? text(v, "from", from)
                    : key == khd_member::TO       ? text(v, "to", to)
                                        : unknown_member("assignment", key);
    if (!ok) return false;
  }
  ACF_VARIABLE_TYPE_ENUM const variable = acf_string_to_variable_type_enum(variable_name);
  if (variable == ACF_VARIABLE_NONE) return fail(khd_quoted(variable_name) + " is not a settings variable");
  std::string why;
  if (!m_state->get_namespace()->get_assignments().add_assignment(variable, value, to, from, &why))
    return fail("assignment " + std::string(variable_name) + ": " + why);
  return true;
}

bool DESIGN_READER::source_file(object record) {
  std::string_view type_name, name, directory, md5;
  std::int64_t time = 0;
  HDB_SOURCE_FILE_TYPE type = 0;
  for (auto [key, v] : record) {
    bool ok = true;
    if (key == khd_member::SOURCE_FILE) {
      std::int64_t number = 0;
      if (v.type() == element_type::INT64) ok = integer(v, "source_file", 1, 1 << 20, number), type = static_cast<int>(number);
      else if ((ok = text(v, "source_file", type_name)) && !(type = source_file_type_by_name(type_name)))
        ok = fail(khd_quoted(type_name) + " is not a source-file type");
    } else if (key == khd_member::NAME) {
      ok = text(v, "name", name);
    } else if (key == khd_member::DIRECTORY) {
      ok = text(v, "directory", directory);
    } else if (key == khd_member::MD5) {
      ok = text(v, "md5", md5);
    } else if (key == khd_member::TIME) {
      ok = integer(v, "time", 0, std::numeric_limits<std::int64_t>::max(), time);
    } else {
      ok = unknown_member("source_file", key);
    }
    if (!ok) return false;
  }
  if (name.empty()) return fail("a source file needs a name");
  std::string full_directory = directory.empty()                ? m_project
                               : directory.front() == '/'       ? std::string(directory)
                                                                : FIO_PATH::join(m_project, std::string(directory));
  if (full_directory.empty()) full_directory = ".";
  HDB_SOURCE_FILE* file = m_state->get_namespace()->add_source_file(type, std::string(name), std::move(full_directory));
  file->set_md5_digest(std::string(md5));
  file->set_time_stamp(static_cast<std::time_t>(time));
  return true;
}

bool DESIGN_READER::instance_name(object record) {
  std::string_view path, partner;
  std::int64_t flags = 0;
  for (auto [key, v] : record) {
    bool const ok = key == khd_member::INSTANCE_NAME ? text(v, "instance_name", path)
                    : key == khd_member::FLAGS       ? integer(v, "flags", 0, std::numeric_limits<std::uint32_t>::max(), flags)
                    : key == khd_member::PARTNER     ? text(v, "partner", partner)
                                           : unknown_member("instance_name", key);
    if (!ok) return false;
  }
  HDB_INSTANCE_NAME* name = nullptr;
  if (!name_of(path, name)) return false;
  name->set_flags(static_cast<std::uint32_t>(flags));
  if (!partner.empty()) m_partners.emplace_back(name, std::string(partner));
  return true;
}

// Partners are made after every flagged name, so the names keep the order they were saved in.
bool DESIGN_READER::resolve_partners() {
  for (auto const& [name, path] : m_partners) {
    HDB_INSTANCE_NAME* partner = nullptr;
    if (!name_of(path, partner)) return false;
    name->set_partner(partner);
  }
  m_partners.clear();
  return true;
}

bool DESIGN_READER::chip(object record) {
  CDB_CHIP_DB_ENTRY& chip = *m_state->get_chip_entry();
  bool part_given = false;
  for (auto [key, v] : record) {
    std::string_view t;
    if (!text(v, key, t)) return false;
    if (key == khd_member::CHIP) {
      chip.set_device_name(std::string(t));
    } else if (key == khd_member::PART) {
      DEV_PART_ENUM const part = t == "GENERIC" ? DEV_PART_GENERIC : DEV_PART_MANAGER::get_part_enum_by_string(t);
      if (part == DEV_PART_INVALID) return fail(khd_quoted(t) + " is not a part of the device catalogue");
      chip.set_part_enum(part);
      part_given = true;
    } else if (key == khd_member::USER_FAMILY || key == khd_member::BASE_FAMILY) {
      DEV_FAMILY_ENUM const family = t == "GENERIC" ? DEV_FAMILY_GENERIC : DEV_FAMILY_MANAGER::get_family_enum_by_string(t);
      if (family == DEV_FAMILY_INVALID) return fail(khd_quoted(t) + " is not a device family");
      key == khd_member::USER_FAMILY ? chip.set_user_family_enum(family) : chip.set_base_family_enum(family);
    } else {
      return unknown_member("chip", key);
    }
  }
  if (!part_given) chip.set_part_enum(DEV_PART_INVALID);
  return true;
}

bool DESIGN_READER::netlist(object record) {
  std::uint64_t iterm_count = 0, oterm_count = 0, name_count = 0;
  std::int64_t name_id = 0;
  std::string_view name;
  for (auto [key, v] : record) {
    bool const ok = key == khd_member::NETLIST ? text(v, "netlist", name)
                    : key == khd_member::ATOMS ? unsigned64(v, "atoms", m_atom_count)
                    : key == khd_member::ITERMS ? unsigned64(v, "iterms", iterm_count)
                    : key == khd_member::OTERMS ? unsigned64(v, "oterms", oterm_count)
                    : key == khd_member::NAMES  ? unsigned64(v, "names", name_count)
                    : key == khd_member::NAME_ID ? integer(v, "name_id", 0, std::numeric_limits<std::uint32_t>::max(), name_id)
                                      : unknown_member("netlist", key);
    if (!ok) return false;
  }
  if (m_atom_count > std::numeric_limits<std::uint32_t>::max() - 1) return fail("too many atoms");
  CDB_ATOM_NETLIST* netlist = m_state->get_atom_netlist();
  netlist->set_instance_name_id(static_cast<std::uint32_t>(name_id));
  HDB_INSTANCE_NAME* instance = nullptr;
  if (!name.empty()) {
    if (!name_of(name, instance)) return false;
    netlist->set_instance_name(instance);
  }
  if (m_settings.skip_netlist) return true;
  // Counts only size the storage; a file cannot ask for more than its size allows.
  std::uint64_t const limit = m_text.size() / 8 + 16;
  netlist->reserve(std::min(m_atom_count, limit), std::min(iterm_count, limit), std::min(oterm_count, limit));
  m_state->get_name_table()->reserve(std::min(name_count, limit));
  m_atoms.reserve(std::min(m_atom_count, limit) + 1);
  m_atom_lines.reserve(std::min(m_atom_count, limit) + 1);
  m_atom_first_fanouts.reserve(std::min(m_atom_count, limit) + 1);
  m_fanouts.reserve(std::min(iterm_count, limit));  // each input has one driver at most
  return true;
}

// Names of atoms in one module share their parent, so parents are looked up once.
bool DESIGN_READER::name_of(std::string_view path, HDB_INSTANCE_NAME*& name) {
  HDB_NAME_TABLE& names = *m_state->get_name_table();
  if (path.empty()) {
    name = names.get_root();
    return true;
  }
  if (path.front() == HDB_INSTANCE_NAME::SEPARATOR || path.back() == HDB_INSTANCE_NAME::SEPARATOR ||
      path.find("||") != std::string_view::npos)
    return fail(khd_quoted(path) + " is not an instance path: it has an empty name in it");
  std::size_t const cut = path.rfind(HDB_INSTANCE_NAME::SEPARATOR);
  HDB_INSTANCE_NAME* parent = names.get_root();
  if (cut != std::string_view::npos) {
    std::string_view const prefix = path.substr(0, cut);
    parent = find_or_make(m_parents, prefix, [&] { return names.create_path(prefix); });
  }
  name = names.create(parent, cut == std::string_view::npos ? path : path.substr(cut + 1));
  return true;
}

bool DESIGN_READER::end(object record) {
  std::uint64_t count = 0;
  for (auto [key, v] : record) {
    if (key != "end") return unknown_member("end", key);
    if (!unsigned64(v, "end", count)) return false;
  }
  std::uint64_t const read = m_atoms.size() - 1;
  if (count != read || count != m_atom_count)
    return fail(std::string("the file holds ") + std::to_string(read) + " atoms, its netlist record says " +
                std::to_string(m_atom_count) + " and its end record " + std::to_string(count));
  return after_end();
}

// Only blank lines may follow; when the netlist is skipped, the end record is found here.
bool DESIGN_READER::after_end() {
  if (m_settings.skip_netlist) {
    std::string_view rest = m_text.substr(m_position);
    while (!rest.empty() && (rest.back() == '\n' || rest.back() == '\r' || rest.back() == ' ')) rest.remove_suffix(1);
    std::string_view const last = rest.substr(rest.rfind('\n') == std::string_view::npos ? 0 : rest.rfind('\n') + 1);
    if (last.substr(0, 7) != "{\"end\":") return fail("the file ends before its \"end\" record: it is truncated");
    return true;
  }
  std::string_view const rest = m_text.substr(m_position);
  if (rest.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  object record;
  std::string_view kind;
  if (!next_record(record, kind)) return false;
  return fail("a \"" + std::string(kind) + "\" record follows the \"end\" record");
}

bool DESIGN_READER::atom_fields(object record, ATOM_FIELDS& f) {
  struct MEMBER {
    std::string_view name;
    FIELD ATOM_FIELDS::*field;
  };
  static constexpr MEMBER members[] = {
      {khd_member::ATOM, &ATOM_FIELDS::atom},         {khd_member::TYPE, &ATOM_FIELDS::type},
      {khd_member::IN_BOX, &ATOM_FIELDS::in_box},     {khd_member::BOX_INPUT, &ATOM_FIELDS::box_input},
      {khd_member::BOX_OUTPUT, &ATOM_FIELDS::box_output}, {khd_member::NAME, &ATOM_FIELDS::name},
      {khd_member::CHILD, &ATOM_FIELDS::child},       {khd_member::FLAGS, &ATOM_FIELDS::flags},
      {khd_member::HIDDEN, &ATOM_FIELDS::hidden},     {khd_member::LOCKED, &ATOM_FIELDS::locked},
      {khd_member::BITS, &ATOM_FIELDS::bits},         {khd_member::LOCATION, &ATOM_FIELDS::location},
      {khd_member::IMPLEMENTATION, &ATOM_FIELDS::implementation},
      {khd_member::PARAMS, &ATOM_FIELDS::params},     {khd_member::IN, &ATOM_FIELDS::in},
      {khd_member::OUT, &ATOM_FIELDS::out},
  };
  for (auto [key, value] : record) {
    std::string_view const name = key;  // clang 14 lambdas cannot capture structured bindings
    MEMBER const* member = std::find_if(std::begin(members), std::end(members),
                                        [&](MEMBER const& m) { return m.name == name; });
    if (member == std::end(members)) return fail_atom("unknown member \"" + std::string(key) + "\"");
    if ((f.*(member->field)).is_valid()) return fail_atom("member \"" + std::string(key) + "\" is given twice");
    f.*(member->field) = FIELD{value, true};
  }
  return true;
}

bool DESIGN_READER::atom(object record) {
  ATOM_FIELDS fields;
  ++m_atom_id;
  m_atom_lines.push_back(m_line);
  m_atom_first_fanouts.push_back(static_cast<std::uint32_t>(m_fanouts.size()));
  if (!atom_fields(record, fields)) return false;
  std::int64_t id = 0;
  if (!integer(fields.atom.e, "atom", 1, std::numeric_limits<std::uint32_t>::max(), id)) return false;
  if (static_cast<std::uint64_t>(id) != m_atom_id)
    return fail(std::string("atoms are numbered 1, 2 ... in file order: expected atom ") + std::to_string(m_atom_id) +
                ", found " + std::to_string(id));
  if (m_atom_id > m_atom_count)
    return fail_atom(std::string("the netlist record announces only ") + std::to_string(m_atom_count) + " atoms");
  CDB_ATOM_NODE* node = nullptr;
  if (!create_atom(fields, node)) return false;
  m_atoms.push_back(node);
  return atom_properties(fields, *node);
}

// Makes the atom in its netlist: a port atom with the box term it stands for.
bool DESIGN_READER::create_atom(ATOM_FIELDS const& f, CDB_ATOM_NODE*& node) {
  std::string_view type_name;
  if (!f.type.is_valid()) return fail_atom("the atom has no type");
  if (!text(f.type.e, "type", type_name)) return false;
  WYS_ATOM_TYPE_INFO const* primitive = khd_format::primitive_by_name(type_name);
  if (!primitive) return fail_atom(khd_quoted(type_name) + " is not an atom type");
  CDB_ATOM_TYPE const type = primitive->type;
  CDB_ATOM_NETLIST* netlist = m_state->get_atom_netlist();
  CDB_ATOM_BLACKBOX* box = nullptr;
  if (f.in_box.is_valid()) {
    std::int64_t box_id = 0;
    if (!integer(f.in_box.e, "in_box", 1, m_atom_id - 1, box_id)) return false;
    if (!m_atoms[box_id]->is_blackbox()) return fail_atom(std::string("in_box ") + std::to_string(box_id) + " is not a black box");
    box = m_atoms[box_id]->as_blackbox();
    netlist = box->get_child_netlist() ? box->get_child_netlist() : box->create_child_netlist();
  }
  bool const is_port = f.box_input.is_valid() || f.box_output.is_valid();
  if (!is_port) {
    bool const further_primitive = primitive != &wys_atom_type_info(type);
    node = further_primitive ? netlist->create_node(primitive->wysiwyg) : netlist->create_node(type);
    return true;
  }
  if (!box || type != CDB_ATOM_HIER_BOUNDARY_PORT_ENUM || (f.box_input.is_valid() && f.box_output.is_valid()))
    return fail_atom("a box term belongs to one port atom (type hier_boundary_port) in its box");
  ITEMS parts;
  FIELD attributes;
  if (f.box_input.is_valid()) {
    DB_INPUT_PORT_TYPE port{};
    std::int64_t index = 0;
    if (!term_header(f.box_input.e, "box_input", parts, attributes) || !port_name(parts.at[0], "box_input", port) ||
        !integer(parts.at[1], "box_input index", 0, 65535, index))
      return false;
    if (box->get_input_term_by_type(port, static_cast<unsigned short>(index)))
      return fail_atom("the box has input " + std::string(dsym_enum_to_string(port)) + "[" + std::to_string(index) + "] already");
    CDB_ATOM_BOUNDARY_PORT* atom = box->create_input_port(port, static_cast<unsigned short>(index));
    node = atom;
    return !attributes.is_valid() || iterm_attributes(attributes.e, *atom->get_box_iterm());
  }
  DB_OUTPUT_PORT_TYPE port{};
  std::int64_t index = 0;
  if (!term_header(f.box_output.e, "box_output", parts, attributes) || !port_name(parts.at[0], "box_output", port) ||
      !integer(parts.at[1], "box_output index", 0, 65535, index))
    return false;
  if (box->get_output_term_by_type(port, static_cast<unsigned short>(index)))
    return fail_atom("the box has output " + std::string(dsym_enum_to_string(port)) + "[" + std::to_string(index) + "] already");
  CDB_ATOM_BOUNDARY_PORT* atom = box->create_output_port(port, static_cast<unsigned short>(index));
  node = atom;
  return !attributes.is_valid() || oterm_attributes(attributes.e, *atom->get_box_oterm());
}

bool DESIGN_READER::atom_properties(ATOM_FIELDS const& f, CDB_ATOM_NODE& node) {
  std::string_view t;
  bool flag = false;
  HDB_INSTANCE_NAME* name = nullptr;
  if (f.name.is_valid()) {
    if (!text(f.name.e, "name", t) || !name_of(t, name)) return false;
    node.set_instance_name(name);
  }
  if (f.child.is_valid()) {
    if (!node.is_blackbox()) return fail_atom("only a black box has a child netlist");
    if (!text(f.child.e, "child", t)) return false;
    CDB_ATOM_NETLIST* child = node.as_blackbox()->create_child_netlist();
    if (!t.empty()) {
      if (!name_of(t, name)) return false;
      child->set_instance_name(name);
    }
  }
  if (f.flags.is_valid()) {
    array names;
    if (!list(f.flags.e, "flags", names)) return false;
    std::uint8_t flags = 0;
    for (element e : names) {
      if (!text(e, "a flag", t)) return false;
      auto const* known = std::find_if(std::begin(khd_format::NODE_FLAGS), std::end(khd_format::NODE_FLAGS),
                                       [&](auto const& n) { return t == n.name; });
      if (known == std::end(khd_format::NODE_FLAGS)) return fail_atom(khd_quoted(t) + " is not a node flag");
      flags |= known->flag;
    }
    node.set_node_flags(flags);
  }
  if (f.hidden.is_valid()) {
    if (!is_true(f.hidden.e, "hidden", flag)) return false;
    node.set_hidden(flag);
  }
  if (f.locked.is_valid()) {
    if (!is_true(f.locked.e, "locked", flag)) return false;
    if (flag) m_locked.push_back(&node);
  }
  if (f.bits.is_valid()) {
    array names;
    if (!list(f.bits.e, "bits", names)) return false;
    for (element e : names) {
      if (!text(e, "an atom bit", t)) return false;
      auto const named = dsym_string_to_enum<CDB_ATOM_BITS_ENUM>(t);
      if (!named || static_cast<int>(*named) >= 64) return fail_atom(khd_quoted(t) + " is not an atom bit");
      CDB_ATOM_BITS_ENUM const bit = *named;
      if (!node.bit_is_legal(bit)) return fail_atom("atom bit " + std::string(t) + " is not legal for this type");
      node.set_bit(bit);
    }
  }
  if (f.location.is_valid()) {
    array place;
    std::int64_t element_kind = 0, index = 0;
    if (!list(f.location.e, "location", place)) return false;
    if (place.size() != 2) return fail_atom("location must be [element, index]");
    if (!integer(ITEMS(place).at[0], "location element", std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max(), element_kind) ||
        !integer(ITEMS(place).at[1], "location index", std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max(), index))
      return false;
    node.set_location(static_cast<int>(element_kind), static_cast<int>(index));
  }
  if (f.implementation.is_valid() && !implementation(f.implementation.e, node)) return false;
  return (!f.params.is_valid() || params(f.params.e, node)) && (!f.in.is_valid() || iterms(f.in.e, node)) &&
         (!f.out.is_valid() || oterms(f.out.e, node));
}

bool DESIGN_READER::implementation(element e, CDB_ATOM_NODE& node) {
  object members;
  if (e.get_object().get(members)) return fail_atom("implementation must be an object");
  for (auto [key, value] : members) {
    std::string_view const name = key;
    std::int64_t number = 0;
    std::string_view word;
    if (name == khd_member::TYPE || name == khd_member::MODE) {
      if (!text(value, name, word)) return false;
      std::string const text_of_symbol(word);
      if (name == khd_member::TYPE) {
        node.set_type_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE>(text_of_symbol.c_str()));
      } else {
        node.set_mode_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_MODE_NAMESPACE>(text_of_symbol.c_str()));
      }
      continue;
    }
    if (!integer(value, name, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), number))
      return false;
    int const n = static_cast<int>(number);
    if (name == khd_member::ELEMENT) node.set_device_element({n});
    else if (name == khd_member::REGISTER_KIND) node.set_register_kind(n);
    else if (name == khd_member::PHYSICAL) node.set_physical_implementation(n);
    else return fail_atom(khd_quoted(name) + " is not a member of implementation");
  }
  return true;
}

bool DESIGN_READER::params(element e, CDB_ATOM_NODE& node) {
  object values;
  if (e.get_object().get(values)) return fail_atom("params must be an object");
  WYS_ATOM_TYPE_INFO const& info = node.get_type_info();
  auto [cached, inserted] = m_param_keys.try_emplace(&info, nullptr);
  if (inserted) cached->second = &khd_format::param_keys(info);
  khd_format::PARAM_KEYS const& keys = *cached->second;
  for (auto [key, value] : values) {
    auto const found = keys.index.find(key);
    if (found == keys.index.end())
      return fail_atom(khd_quoted(key) + " is not a parameter of " + khd_format::primitive_name(node.get_type_info()));
    if (!param(value, key, info.params[found->second], node)) return false;
  }
  return true;
}

bool DESIGN_READER::param(element e, std::string_view key, CGA_PARAM_DEF const& def, CDB_ATOM_NODE& node) {
  CGA_INTERFACE& store = *m_store;
  std::string const what = "parameter " + std::string(key);
  int const id = def.id;
  std::int64_t number = 0;
  bool written = false;
  switch (def.kind) {
    case CGA_KIND_BOOL: {
      bool v = false;
      if (!is_true(e, what, v)) return false;
      written = store.set_bool_data(&node, CGA_BOOL_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_ENUM: {
      int v = 0;
      std::string_view t;
      if (e.type() == element_type::STRING) {
        if (!text(e, what, t)) return false;
        if (!cga_string_to_enum_value(CGA_ENUM_DATA_ENUM(id), t, &v))
          return fail_atom(what + ": \"" + std::string(t) + "\" is not an enumerated value");
      } else {
        if (!integer(e, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number)) return false;
        v = static_cast<int>(number);
      }
      written = store.set_enum_data(&node, CGA_ENUM_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_INT:
      if (!integer(e, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number)) return false;
      written = store.set_int_data(&node, CGA_INT_DATA_ENUM(id), static_cast<int>(number));
      break;
    case CGA_KIND_UINT:
    case CGA_KIND_HDBID:
      if (!integer(e, what, 0, std::numeric_limits<unsigned>::max(), number)) return false;
      written = def.kind == CGA_KIND_UINT
                    ? store.set_uint_data(&node, CGA_UINT_DATA_ENUM(id), static_cast<unsigned>(number))
                    : store.set_hdbid_data(&node, CGA_HDBID_DATA_ENUM(id), static_cast<unsigned>(number));
      break;
    case CGA_KIND_QWORD: {
      std::uint64_t v = 0;
      if (!unsigned64(e, what, v)) return false;
      written = store.set_qword_data(&node, CGA_QWORD_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_LUTMASK: {
      array parts;
      std::string_view hex;
      if (!tuple(e, 2, what + " must be [inputs, \"0x<hex>\"]", parts)) return false;
      if (!integer(ITEMS(parts).at[0], what + " inputs", 0, 6, number) || !text(ITEMS(parts).at[1], what, hex))
        return false;
      std::uint64_t mask = 0;
      auto const [end, error] = std::from_chars(hex.data() + std::min<std::size_t>(2, hex.size()), hex.data() + hex.size(), mask, 16);
      if (hex.substr(0, 2) != "0x" || hex.size() < 3 || error != std::errc() || end != hex.data() + hex.size())
        return fail_atom(what + ": \"" + std::string(hex) + "\" is not 0x<hex digits>");
      unsigned const bits = 1u << number;
      if (bits < 64 && (mask >> bits) != 0) return fail_atom(what + ": the mask has bits above its " + std::to_string(number) + " inputs");
      written = store.set_lutmask_data(&node, CGA_LUTMASK_DATA_ENUM(id), CDB_LUTMASK(static_cast<unsigned>(number), mask));
      break;
    }
    case CGA_KIND_TIME: {
      array parts;
      CGA_TIME_VALUE v;
      if (!tuple(e, 2, what + " must be [amount, unit]", parts)) return false;
      if (!real(ITEMS(parts).at[0], what + " amount", v.amount) ||
          !integer(ITEMS(parts).at[1], what + " unit", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number))
        return false;
      v.unit = static_cast<int>(number);
      written = store.set_time_data(&node, CGA_TIME_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_STRING: {
      std::string_view t;
      if (!text(e, what, t)) return false;
      written = store.set_string_data(&node, CGA_STRING_DATA_ENUM(id), std::string(t));
      break;
    }
    case CGA_KIND_BITVEC:
    case CGA_KIND_FLAG: {
      KTL_BOOL_VECTOR v;
      if (!bits(e, what, v)) return false;
      written = def.kind == CGA_KIND_BITVEC ? store.set_bitvec_data(&node, CGA_BITVEC_DATA_ENUM(id), v)
                                            : store.set_flag_data(&node, CGA_FLAG_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_FLAG_VEC: {
      array items;
      std::vector<KTL_BOOL_VECTOR> v;
      if (!list(e, what, items)) return false;
      for (element item : items) {
        if (!bits(item, what, v.emplace_back())) return false;
      }
      written = store.set_flag_vec_data(&node, CGA_FLAG_VEC_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_INT_VEC:
    case CGA_KIND_UINT_VEC: {
      array items;
      std::vector<int> ints;
      std::vector<unsigned> uints;
      bool const signed_kind = def.kind == CGA_KIND_INT_VEC;
      if (!list(e, what, items)) return false;
      for (element item : items) {
        if (!integer(item, what, signed_kind ? std::numeric_limits<int>::min() : 0,
                     signed_kind ? std::numeric_limits<int>::max() : std::numeric_limits<unsigned>::max(), number))
          return false;
        signed_kind ? ints.push_back(static_cast<int>(number)) : uints.push_back(static_cast<unsigned>(number));
      }
      written = signed_kind ? store.set_int_vec_data(&node, CGA_INT_VEC_DATA_ENUM(id), ints)
                            : store.set_uint_vec_data(&node, CGA_UINT_VEC_DATA_ENUM(id), uints);
      break;
    }
    case CGA_KIND_STRING_VEC: {
      array items;
      std::vector<std::string> v;
      if (!list(e, what, items)) return false;
      for (element item : items) {
        std::string_view t;
        if (!text(item, what, t)) return false;
        v.emplace_back(t);
      }
      written = store.set_string_vec_data(&node, CGA_STRING_VEC_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_INT_2D: {
      array parts, items;
      std::int64_t rows = 0, cols = 0;
      if (!tuple(e, 3, what + " must be [rows, columns, [values]]", parts)) return false;
      if (!integer(ITEMS(parts).at[0], what + " rows", 0, 1 << 24, rows) ||
          !integer(ITEMS(parts).at[1], what + " columns", 0, 1 << 24, cols) ||
          !list(ITEMS(parts).at[2], what + " values", items))
        return false;
      if (static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols) != items.size())
        return fail_atom(what + ": " + std::to_string(items.size()) + " values for " + std::to_string(rows) + " by " +
                         std::to_string(cols));
      KTL_2D_ARRAY<int> v(static_cast<int>(rows), static_cast<int>(cols));
      std::size_t i = 0;
      for (element item : items) {
        if (!integer(item, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number)) return false;
        v(static_cast<int>(i / cols), static_cast<int>(i % cols)) = static_cast<int>(number);
        ++i;
      }
      written = store.set_int_2d_data(&node, CGA_INT_2D_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_OBJECT: {
      object value;
      std::int64_t type = -1;
      std::string_view hex;
      if (e.get_object().get(value)) return fail_atom(what + " must be {\"object\": type, \"bytes\": hex}");
      for (auto [k, v] : value) {
        bool const ok = k == khd_member::OBJECT ? integer(v, what + " object", 0, 0, type)
                        : k == khd_member::BYTES ? text(v, what + " bytes", hex)
                                       : fail_atom(what + ": unknown member \"" + std::string(k) + "\"");
        if (!ok) return false;
      }
      if (type != CGA_BYTES_OBJECT::TYPE || hex.size() % 2 != 0) return fail_atom(what + " must hold object 0 and an even count of hex digits");
      CGA_BYTES_OBJECT bytes;
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        int const high = hex_value(hex[i]), low = hex_value(hex[i + 1]);
        if (high < 0 || low < 0) return fail_atom(what + ": bytes are hex digits");
        bytes.bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
      }
      written = store.set_object_data(&node, CGA_OBJECT_DATA_ENUM(id), &bytes);
      break;
    }
    default:
      return fail_atom(what + ": parameters of kind " + cga_kind_name(def.kind) + " cannot be read");
  }
  return written || fail_atom(what + ": the parameter store refused the value");
}

bool DESIGN_READER::term_header(element e, std::string_view what, ITEMS& parts, FIELD& attributes) {
  array list;
  if (e.get_array().get(list) || list.size() < 2 || list.size() > 3)
    return fail_atom(std::string(what) + ": a term is [port type, index] or [port type, index, {attributes}]");
  parts = ITEMS(list);
  attributes = list.size() == 3 ? FIELD{parts.at[2], true} : FIELD{};
  return true;
}

bool DESIGN_READER::iterms(element e, CDB_ATOM_NODE& node) {
  array terms;
  if (!list(e, "in", terms)) return false;
  for (element t : terms) {
    ITEMS parts;
    FIELD attributes;
    DB_INPUT_PORT_TYPE port{};
    std::int64_t index = 0;
    if (!term_header(t, "in", parts, attributes) || !port_name(parts.at[0], "an input's port type", port) ||
        !integer(parts.at[1], "an input's index", 0, 65535, index))
      return false;
    auto const i = static_cast<unsigned short>(index);
    CDB_ATOM_ITERM* term = node.get_input_term_by_type(port, i);
    bool const inside_port = term && node.is_boundary_port() && term == node.as_boundary_port()->get_inside_iterm();
    if (term && !inside_port)
      return fail_atom("input " + std::string(dsym_enum_to_string(port)) + "[" + std::to_string(i) + "] is listed twice");
    if (!term) term = node.create_input_term(port, i);
    if (attributes.is_valid() && !iterm_attributes(attributes.e, *term)) return false;
  }
  return true;
}

bool DESIGN_READER::oterms(element e, CDB_ATOM_NODE& node) {
  array terms;
  if (!list(e, "out", terms)) return false;
  for (element t : terms) {
    ITEMS parts;
    FIELD attributes;
    DB_OUTPUT_PORT_TYPE port{};
    std::int64_t index = 0;
    if (!term_header(t, "out", parts, attributes) || !port_name(parts.at[0], "an output's port type", port) ||
        !integer(parts.at[1], "an output's index", 0, 65535, index))
      return false;
    auto const i = static_cast<unsigned short>(index);
    CDB_ATOM_OTERM* term = node.get_output_term_by_type(port, i);
    bool const inside_port = term && node.is_boundary_port() && term == node.as_boundary_port()->get_inside_oterm();
    if (term && !inside_port)
      return fail_atom("output " + std::string(dsym_enum_to_string(port)) + "[" + std::to_string(i) + "] is listed twice");
    if (!term) term = node.create_output_term(port, i);
    if (attributes.is_valid() && !oterm_attributes(attributes.e, *term)) return false;
  }
  return true;
}

bool DESIGN_READER::iterm_attributes(element e, CDB_ATOM_ITERM& term) {
  object attributes;
  if (e.get_object().get(attributes)) return fail_atom("a term's attributes must be an object");
  bool inverted = false, constant = false, flag = false;
  std::int64_t number = 0;
  for (auto [key, value] : attributes) {
    if (key == khd_member::USAGE) {
      DB_INPUT_PORT_TYPE usage{};
      if (!port_name(value, "usage", usage)) return false;
      term.set_usage_as(usage);
    } else if (key == khd_member::INVERTED) {
      if (!is_true(value, "inverted", inverted)) return false;
    } else if (key == khd_member::CONSTANT) {
      if (!is_true(value, "constant", constant)) return false;
    } else if (key == khd_member::DELAY_CHAIN) {
      array chain;
      std::int64_t index = 0;
      if (!tuple(value, 2, "delay_chain must be [type, index]", chain)) return false;
      if (!integer(ITEMS(chain).at[0], "delay_chain type", 1, 255, number) ||
          !integer(ITEMS(chain).at[1], "delay_chain index", -1, 32767, index))
        return false;
      term.set_delay_chain(static_cast<int>(number), static_cast<int>(index));
    } else if (key == khd_member::GLOBAL) {
      if (!integer(value, "global", -16, 15, number)) return false;
      term.set_global_type(static_cast<int>(number));
    } else if (key == khd_member::HIDDEN) {
      if (!is_true(value, "hidden", flag)) return false;
      term.set_hidden(flag);
    } else if (key == khd_member::SPECIAL) {
      if (!is_true(value, "special", flag)) return false;
      term.set_special_asm_iterm(flag);
    } else {
      return fail_atom("unknown input attribute \"" + std::string(key) + "\"");
    }
  }
  if (constant) term.set_vcc();
  term.set_invert(inverted);
  return true;
}

bool DESIGN_READER::oterm_attributes(element e, CDB_ATOM_OTERM& term) {
  object attributes;
  if (e.get_object().get(attributes)) return fail_atom("a term's attributes must be an object");
  bool flag = false;
  for (auto [key, value] : attributes) {
    std::string_view t;
    if (key == khd_member::USAGE) {
      DB_OUTPUT_PORT_TYPE usage{};
      if (!port_name(value, "usage", usage)) return false;
      term.set_usage_as(usage);
    } else if (key == khd_member::NAME) {
      HDB_INSTANCE_NAME* name = nullptr;
      if (!text(value, "name", t) || !name_of(t, name)) return false;
      term.set_instance_name(name);
    } else if (key == khd_member::NAME_ID) {
      std::int64_t id = 0;
      if (!integer(value, "name_id", 0, std::numeric_limits<std::uint32_t>::max(), id)) return false;
      term.set_instance_name_id(static_cast<std::uint32_t>(id));
    } else if (key == khd_member::HIDDEN) {
      if (!is_true(value, "hidden", flag)) return false;
      term.set_hidden(flag);
    } else if (key == khd_member::PRIMARY) {
      if (!is_true(value, "primary", flag)) return false;
      if (flag) term.get_atom()->set_primary_oterm(&term);
    } else if (key == khd_member::OBSERVABLE) {
      if (!is_true(value, "observable", flag)) return false;
      term.set_observable(flag);
    } else if (key == khd_member::ROUTING) {
      array elements;
      std::vector<std::uint32_t> routing;
      std::int64_t number = 0;
      if (!list(value, "routing", elements)) return false;
      routing.reserve(elements.size());
      for (element r : elements) {
        if (!integer(r, "a routing element", 0, std::numeric_limits<std::uint32_t>::max(), number)) return false;
        routing.push_back(static_cast<std::uint32_t>(number));
      }
      if (!m_settings.skip_routing) term.set_routing(std::move(routing));
    } else if (key == khd_member::FANOUT) {
      if (!fanout(value, term)) return false;
    } else {
      return fail_atom("unknown output attribute \"" + std::string(key) + "\"");
    }
  }
  return true;
}

bool DESIGN_READER::fanout(element e, CDB_ATOM_OTERM& term) {
  array targets;
  if (!list(e, "fanout", targets)) return false;
  for (element t : targets) {
    array list;
    DB_INPUT_PORT_TYPE port{};
    std::int64_t target = 0, index = 0;
    if (t.get_array().get(list) || list.size() != 3) return fail_atom("a fan-out is [atom, input port type, index]");
    ITEMS const parts(list);
    if (!integer(parts.at[0], "a fan-out's atom", 1, std::numeric_limits<std::uint32_t>::max(), target) ||
        !port_name(parts.at[1], "a fan-out's port type", port) ||
        !integer(parts.at[2], "a fan-out's index", 0, 65535, index))
      return false;
    m_fanouts.push_back(PENDING_FANOUT{&term, static_cast<std::uint32_t>(target), static_cast<std::uint16_t>(port),
                                       static_cast<std::uint16_t>(index)});
  }
  return true;
}

// The input term a fan-out names, or null when the design has no such term.
CDB_ATOM_ITERM* DESIGN_READER::target_of(PENDING_FANOUT const& f) const {
  if (f.target >= m_atoms.size()) return nullptr;
  return m_atoms[f.target]->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(f.port), f.index);
}

bool DESIGN_READER::fail_fanout(std::size_t fanout, std::string const& what) {
  PENDING_FANOUT const& f = m_fanouts[fanout];
  auto const after = std::upper_bound(m_atom_first_fanouts.begin() + 1, m_atom_first_fanouts.end(), fanout);
  m_atom_id = static_cast<std::uint32_t>(after - m_atom_first_fanouts.begin() - 1);
  m_line = m_atom_lines[m_atom_id];
  std::string const input = std::string(dsym_enum_to_string(static_cast<DB_INPUT_PORT_TYPE>(f.port))) + "[" +
                            std::to_string(f.index) + "] of atom " + std::to_string(f.target);
  if (what == "missing atom")
    return fail_atom(std::string("an output drives atom ") + std::to_string(f.target) + ", which the design does not have");
  if (what == "missing input") return fail_atom("an output drives input " + input + ", which that atom does not have");
  return fail_atom("input " + input + " " + what);
}

// Connects the output terms to the input terms they drive, in the stored order.
// Input terms are looked up in atom order, which follows memory, and then linked in
// file order, so the lists keep their order.
bool DESIGN_READER::connect() {
  std::size_t const count = m_fanouts.size();
  std::vector<std::uint32_t> by_target(count);
  {
    std::vector<std::uint32_t> start(m_atoms.size() + 1, 0);
    for (PENDING_FANOUT const& f : m_fanouts) ++start[std::min<std::size_t>(f.target, m_atoms.size())];
    std::uint32_t sum = 0;
    for (std::uint32_t& s : start) sum += std::exchange(s, sum);
    for (std::uint32_t i = 0; i < count; ++i)
      by_target[start[std::min<std::size_t>(m_fanouts[i].target, m_atoms.size())]++] = i;
  }
  std::vector<CDB_ATOM_ITERM*> iterms(count);
  std::size_t first_bad = count;
  for (std::uint32_t i : by_target)
    if (!(iterms[i] = target_of(m_fanouts[i]))) first_bad = std::min<std::size_t>(first_bad, i);
  if (first_bad < count)
    return fail_fanout(first_bad, m_fanouts[first_bad].target >= m_atoms.size() ? "missing atom" : "missing input");
  constexpr std::size_t AHEAD = 8;
  for (std::size_t i = 0; i < count; ++i) {
    if (i + AHEAD < count) __builtin_prefetch(iterms[i + AHEAD], 1);
    CDB_ATOM_ITERM* iterm = iterms[i];
    if (iterm->get_source(CDB_TRAVERSE::RAW)) return fail_fanout(i, "is driven twice");
    if (iterm->is_tied_to_constant()) return fail_fanout(i, "is tied to a constant and driven");
    m_fanouts[i].oterm->insert_fanout(iterm);
  }
  return true;
}

}  // namespace

std::unique_ptr<KHD_PARTITION_STATE> khd_parse_design(KHD_FILE_BUFFER const& text, std::string const& file_name,
                                                      std::string const& project_directory,
                                                      KHD_LOAD_SETTINGS const& settings, std::string* error) {
  return DESIGN_READER(text, file_name, project_directory, settings).read(error);
}

std::unique_ptr<KHD_PARTITION_STATE> khd_read_design_file(std::string const& path,
                                                          std::string const& project_directory,
                                                          KHD_LOAD_SETTINGS const& settings, std::string* error) {
  KHD_FILE_BUFFER buffer;
  if (!buffer.read(path, error)) return nullptr;
  return khd_parse_design(buffer, path, project_directory, settings, error);
}
