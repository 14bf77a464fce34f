// Reading design-file text back into a partition state. Every record is one line,
// parsed on its own, so an error names its line; connections are made once every
// atom exists; nothing is handed out unless the whole file reads.
#include "khd_design_reader.h"

#include <nlohmann/json.hpp>
#include <tbb/task_arena.h>

#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "fio/fio_path.h"
#include "mem/mem_heap.h"
#include "msg/msg_short_of_memory.h"

// Builds a KHD_PARTITION_STATE from design text by reading its records in a fixed order: format,
// namespace, then assignments, source files and instance names in any mix, then chip and netlist,
// and last the atom lines and the end record. read drives this as a chain of steps that answer
// false once a reason is in m_error, so the chain stops at the first failure. next_record moves
// m_position and m_line on and parses with the one m_parser, so a record and the string views
// taken from it last only until the next line is parsed. name_space makes m_state, which the later
// steps fill, so it has to run before them. The two free functions at the end wrap a reader around
// a text in memory or a file on disk.
static_assert(KHD_FILE_BUFFER::PADDING >= simdjson::SIMDJSON_PADDING, "design text needs the parser's padding");

namespace khd_reader {

namespace {

// The byte offset at which a JSON text stops being JSON, found without exceptions.
class ERROR_POSITION final : public nlohmann::json_sax<nlohmann::json> {
 public:
  std::size_t position = 0;
  // Stays false when nlohmann accepts a text that simdjson refused; malformed then reports the
  // line without a column.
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
  // The other callbacks answer true to keep the parse going, so the first syntax error is the one
  // that arrives here, and false ends the parse.
  bool parse_error(std::size_t at, std::string const&, nlohmann::detail::exception const&) override {
    position = at, found = true;
    return false;
  }
};

// Answers 0 for a name that matches no type, which works as "none" because the search starts at 1.
HDB_SOURCE_FILE_TYPE source_file_type_by_name(std::string_view name) {
  for (HDB_SOURCE_FILE_TYPE type = 1; type < 1024; ++type)
    if (name == HDB_SOURCE_FILE::get_type_name(type)) return type;
  return 0;
}

}  // namespace

// Keeps the first reason and ignores later ones, so a caller further up can fail again without
// hiding the cause. It answers false in both cases, which lets callers write "return fail(...)".
bool DESIGN_READER::fail(std::string const& what) {
  if (m_error.empty()) m_error = m_file + ":" + std::to_string(m_line) + ": " + what;
  return false;
}

// The refusal for want of memory; what it was short for is kept with the file and line.
bool DESIGN_READER::fail_short_of_memory(std::string const& what) {
  // This has to come before fail, which fills m_error: afterwards the test would find it set and
  // the shortage would never be noted.
  if (m_error.empty()) m_short_of_memory = what + " (" + m_file + ":" + std::to_string(m_line) + ")";
  return fail("there is not enough memory for " + what);
}

// Turns an exception into a refusal only when msg_shortage_of has a text for it. For an empty text
// the exception is thrown on, so a fault of another sort is not reported as a lack of memory.
bool DESIGN_READER::fail_short_of(std::exception_ptr const& thrown) {
  std::string const what = msg_shortage_of(thrown);
  if (what.empty()) std::rethrow_exception(thrown);
  return fail_short_of_memory(what == "it" ? "the netlist's records" : what);  // "it": memory
}

bool DESIGN_READER::parse_line(std::string_view line, element& value) {
  // The false tells simdjson not to copy the line into a padded buffer of its own, so it may read
  // up to SIMDJSON_PADDING bytes past the line's end. Inside the file those bytes are the next
  // lines; after the last line they are the buffer's PADDING, which the assertion at the top
  // checks.
  simdjson::error_code const error = m_parser.parse(line.data(), line.size(), false).get(value);
  return !error || malformed(line, error);
}

// simdjson gives an error code but no place, so the line is parsed a second time with nlohmann
// just to find the column. A MEMALLOC error says nothing about the text and is turned into a
// shortage first.
bool DESIGN_READER::malformed(std::string_view line, simdjson::error_code error) {
  if (error == simdjson::MEMALLOC) return fail_short_of_memory("the line's " + std::to_string(line.size()) + " bytes");
  ERROR_POSITION where;
  nlohmann::json::sax_parse(line.begin(), line.end(), &where);
  std::string reason = std::string("malformed JSON: ") + simdjson::error_message(error);
  // Both tests are needed: m_position reaches the end of the text after a complete last line too,
  // and only a line without a line end can have been cut short.
  if (!m_line_complete && m_position >= m_text.size()) reason += " (the file ends inside this line: it is truncated)";
  if (where.found) {
    // The parser can report a position past the last character when the text ends too soon, so the
    // column is held to the line's length.
    std::size_t const column = std::min(where.position, line.size());
    // Written directly because fail's prefix has no room for a column: the result reads
    // file:line:column: reason.
    m_error = m_file + ":" + std::to_string(m_line) + ":" + std::to_string(column) + ": " + reason;
    return false;
  }
  return fail(reason);
}

// A record's kind is the name of its first member, so member order matters here:
// {"version":1,"format":"x"} would be a "version" record. An empty object has no kind and is
// refused. m_records counts the objects accepted, which truncated uses to tell an empty file from
// a cut one.
bool DESIGN_READER::as_record(element value, object& record, std::string_view& kind) {
  if (value.get_object().get(record) || record.size() == 0) return fail("a record must be a JSON object with members");
  kind = (*record.begin()).key;
  ++m_records;
  return true;
}

// Read text is given back in steps, so a file's pages are not held all at once; while
// the lines are built on several threads, on another thread (giving back a step's pages
// takes tens of microseconds, which would hold up building). The step is queued to the
// arena, not to the building thread's own tasks, which that thread runs while it waits.
void DESIGN_READER::release_read_text() {
  constexpr std::size_t RELEASE_STEP = std::size_t{1} << 20;
  // Waiting for two steps and then keeping one means a release happens about once a step, not once
  // a line. With nothing released and m_position at 2.5 MiB, the text before 1.5 MiB goes back,
  // and the next release waits until m_position reaches 3.5 MiB.
  if (m_position - m_released < 2 * RELEASE_STEP) return;
  m_released = m_position - RELEASE_STEP;
  // The task gets its own copy of m_released, since the member may have moved on by the time it
  // runs. An exception in it belongs to no batch, so m_faults keeps it for the building thread.
  if (m_finish_later)
    tbb::this_task_arena::enqueue(
        m_releasing.defer([this, before = m_released] {
          m_faults.keep(thrown_by([this, before] { m_buffer.release_before(before); }));
        }));
  else
    m_buffer.release_before(m_released);
}

// Moves on one line so that the message points just past the last line read. Text that has lines
// before it (lines_before not 0) is not called an empty file, even when no record was found in it.
bool DESIGN_READER::truncated() {
  ++m_line;
  bool const empty = m_records == 0 && m_settings.lines_before == 0;
  return fail(empty ? "the file is empty" : "the file ends before its \"end\" record: it is truncated");
}

// The next non-blank line as an object and the name of its first member.
bool DESIGN_READER::next_record(object& record, std::string_view& kind) {
  release_read_text();
  while (m_position < m_text.size()) {
    std::size_t const end = m_text.find('\n', m_position);
    std::size_t const stop = end == std::string_view::npos ? m_text.size() : end;
    std::string_view line = m_text.substr(m_position, stop - m_position);
    m_line_complete = end != std::string_view::npos;
    // Moved past the line before it is parsed, because malformed compares m_position with the
    // text's end to recognise a truncated last line.
    m_position = m_line_complete ? end + 1 : m_text.size();
    ++m_line;
    // Accepts files with CR LF line ends: the find above stops at the LF and leaves the CR on the
    // line.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // A blank line is skipped after m_line has counted it, so the line numbers in messages stay
    // those of the file.
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    element value;
    return parse_line(line, value) && as_record(value, record, kind);
  }
  return truncated();
}

// Reads one record and insists on its kind. On a mismatch the record is already consumed, so this
// suits only places where a single kind may follow.
bool DESIGN_READER::expect(std::string_view kind, object& record) {
  std::string_view found;
  if (!next_record(record, found)) return false;
  if (found != kind) return fail("expected a \"" + std::string(kind) + "\" record, found \"" + std::string(found) + "\"");
  return true;
}

std::unique_ptr<KHD_PARTITION_STATE> DESIGN_READER::read(std::string* error) {
  object record;
  std::string_view kind;
  bool ok = header() && expect(khd_member::NAMESPACE, record) && name_space(record);
  // Leaves with ok still true at the first record of another kind. That record is already read and
  // stays in record and kind for the chip step below, which therefore does not read again.
  while (ok) {
    ok = next_record(record, kind);
    if (!ok || (kind != khd_member::ASSIGNMENT && kind != khd_member::SOURCE_FILE && kind != khd_member::INSTANCE_NAME)) break;
    ok = kind == khd_member::ASSIGNMENT ? assignment(record) : kind == khd_member::SOURCE_FILE ? source_file(record) : instance_name(record);
  }
  // Runs once the loop has seen the last instance_name record. It parses no line, so the chip
  // record held in record stays valid across it.
  ok = ok && resolve_partners();
  if (ok && kind != khd_member::CHIP) ok = fail("expected a \"chip\" record, found \"" + std::string(kind) + "\"");
  ok = ok && chip(record) && expect(khd_member::NETLIST, record) && netlist(record);
  // When the netlist is skipped, no atom or connection is made and the lines in between are not
  // parsed; after_end only looks for the end record at the tail of the text.
  if (ok && m_settings.skip_netlist) {
    ok = after_end();
  } else {
    ok = ok && netlist_lines() && connect();
  }
  // A half-built state stays in m_state and is destroyed with the reader; the caller gets null and
  // the reason.
  if (!ok) {
    if (error) *error = m_error;
    return nullptr;
  }
  // Child netlists belong to the design's namespace as the top netlist does.
  if (m_child_netlists)
    for (CDB_ATOM_NODE* atom : m_atoms)
      if (atom && atom->is_blackbox())
        if (CDB_ATOM_NETLIST* child = atom->as_blackbox()->get_child_netlist())
          child->set_namespace(m_state->get_namespace());
  // Done last, after connect, so that the atoms in m_locked are not marked unmodifiable while
  // their connections are still being made.
  for (CDB_ATOM_NODE* atom : m_locked) atom->set_modifiable(false);
  m_state->set_snapshot(m_snapshot);
  // Moves the state out, so a reader serves for one read.
  return std::move(m_state);
}

// Unknown members are refused in the order met, so a file of a newer version gets the clear
// version message only if "version" stands before the members this reader does not know.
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
      // An older version is accepted and read in the same way; only a newer one is refused.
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
  // 0 is both the initial value and khd_snapshot_by_name's answer for an unknown name. The unknown
  // name was refused above, so 0 here means that the member was absent.
  if (m_snapshot == 0) return fail("the format record names no snapshot");
  return true;
}

bool DESIGN_READER::name_space(object record) {
  std::string_view name;
  element first;
  // The name and the root are looked up ahead of the loop because the state's constructor needs
  // both, and the loop then writes compile statuses into the namespace of that state.
  if (record[khd_member::NAMESPACE].get(first) || !text(first, "namespace", name)) return false;
  std::string_view root;
  // An absent root is no fault and leaves the text empty; a root that is present but not a text
  // fails.
  if (element given; !record[khd_member::ROOT].get(given) && !text(given, "root", root)) return false;
  m_state = std::make_unique<KHD_PARTITION_STATE>(std::string(name), root);
  for (auto [key, value] : record) {
    if (key == khd_member::NAMESPACE || key == khd_member::ROOT) continue;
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

// Gathers the members first and adds the assignment once after the loop, so the members after the
// first may come in any order. The views stay valid meanwhile because no other line is parsed.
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
  // The call takes to before from. Both are string views, so swapping them would compile without a
  // warning.
  if (!m_state->get_namespace()->get_assignments().add_assignment(variable, value, to, from, &why))
    return fail("assignment " + std::string(variable_name) + ": " + why);
  return true;
}

// The type may be given as a number or as a name. A number may go up to 1 << 20, while a name is
// looked up only among the types below 1024.
bool DESIGN_READER::source_file(object record) {
  std::string_view type_name, name, directory, md5;
  std::int64_t time = 0;
  HDB_SOURCE_FILE_TYPE type = 0;
  for (auto [key, v] : record) {
    bool ok = true;
    if (key == khd_member::SOURCE_FILE) {
      std::int64_t number = 0;
      // When integer fails, ok is false and the function returns below before type is used, so
      // assigning type regardless does no harm.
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
  // An empty directory means the project's own, one starting with '/' is taken as it stands, and
  // any other is joined to the project's: "src" is looked for below m_project.
  std::string full_directory = directory.empty()                ? m_project
                               : directory.front() == '/'       ? std::string(directory)
                                                                : FIO_PATH::join(m_project, std::string(directory));
  // Reached when neither the record nor the caller gave a directory; the current one then stands
  // in.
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
  // The partner's path is copied, because the view points into the parser's storage and the next
  // line overwrites it.
  if (!partner.empty()) m_partners.emplace_back(name, std::string(partner));
  return true;
}

// Partners are made after every flagged name, so the names keep the order they were saved in.
bool DESIGN_READER::resolve_partners() {
  for (auto const& [name, path] : m_partners) {
    HDB_INSTANCE_NAME* partner = nullptr;
    // name_of makes a name that does not exist yet, so a partner needs no record of its own; an
    // ill-formed path still fails.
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
    // Sorted out first because most of these members hold numbers or lists, which the text
    // conversion below would refuse.
    if (is_operating_condition(key)) {
      if (!operating_condition(chip, key, v)) return false;
      continue;
    }
    std::string_view t;
    if (!text(v, key, t)) return false;
    if (key == khd_member::CHIP) {
      chip.set_device_name(std::string(t));
    } else if (key == khd_member::PART) {
      // "GENERIC" is matched before the catalogue is asked, as it is for the families below.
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
  // Checked after the loop because the part and the families may come in any order.
  return chip_families_fit_part(chip);
}

namespace {
// Spells the generic family as "GENERIC", the word the chip record uses, so a message can be
// compared with the file directly.
std::string family_text(DEV_FAMILY_ENUM family) {
  return khd_quoted(family == DEV_FAMILY_GENERIC ? "GENERIC" : DEV_FAMILY_MANAGER::get_name(family));
}
}  // namespace

// A design is compiled for a part of its family: the families the record names are the
// part's (and the base family that of the user family).
bool DESIGN_READER::chip_families_fit_part(CDB_CHIP_DB_ENTRY const& chip) {
  // The check goes from part to user family to base family. A valid part fixes the user family,
  // and a base family is then compared with the base of that user family.
  auto const part = static_cast<DEV_PART_ENUM>(chip.get_part_enum());
  auto user = static_cast<DEV_FAMILY_ENUM>(chip.get_user_family_enum());
  auto const base = static_cast<DEV_FAMILY_ENUM>(chip.get_base_family_enum());
  if (DEV_PART_MANAGER::is_valid_part(part)) {
    DEV_FAMILY_ENUM const of_part = DEV_PART_MANAGER::get_family_of(part);
    if (user != DEV_FAMILY_INVALID && user != of_part)
      return fail("the part " + khd_quoted(DEV_PART_MANAGER::get_user_string_name(part)) + " is of family " +
                  family_text(of_part) + ", not of the user family " + family_text(user));
    // The part's family stands in even when the record named no user family, so a part together
    // with a wrong base family is still caught.
    user = of_part;
  }
  // Without a base family, or without a valid user family to derive one from, there is nothing to
  // compare.
  if (base == DEV_FAMILY_INVALID || !DEV_FAMILY_MANAGER::is_valid_family(user)) return true;
  DEV_FAMILY_ENUM const base_of_user = DEV_FAMILY_MANAGER::get_base_family_enum(user);
  if (base == base_of_user) return true;
  return fail("the base family " + family_text(base) + " is not " + family_text(base_of_user) + ", the base family of " +
              family_text(user));
}

// Must list the same keys that operating_condition handles. Its last branch takes whatever is left
// as the maximum junction temperature, so a key added here without a branch there would silently
// set that.
bool DESIGN_READER::is_operating_condition(std::string_view key) {
  return key == khd_member::CORE_VOLTAGE || key == khd_member::MIN_JUNCTION_TEMPERATURE ||
         key == khd_member::MAX_JUNCTION_TEMPERATURE || key == khd_member::CONFIGURATION_VCCIO ||
         key == khd_member::SUPPLY_VOLTAGES;
}

bool DESIGN_READER::operating_condition(CDB_CHIP_DB_ENTRY& chip, std::string_view key, element value) {
  constexpr std::int64_t INT_LOW = std::numeric_limits<int>::min(), INT_HIGH = std::numeric_limits<int>::max();
  std::int64_t number = 0;
  if (key == khd_member::CONFIGURATION_VCCIO) {
    std::string_view name;
    if (!text(value, key, name)) return false;
    DEV_VOLTAGE_ENUM const level = dstr_get_dev_voltage_enum_by_string(std::string(name).c_str());
    if (level == DEV_VOLTAGE_INVALID) return fail(khd_quoted(name) + " is not a voltage of the device catalogue");
    chip.set_configuration_vccio_level(level);
  } else if (key == khd_member::SUPPLY_VOLTAGES) {
    return supply_voltages(chip.get_power_supply_voltages(), value);
  } else {
    if (!integer(value, key, INT_LOW, INT_HIGH, number)) return false;
    int const n = static_cast<int>(number);
    if (key == khd_member::CORE_VOLTAGE) chip.set_nominal_core_voltage(n);
    else if (key == khd_member::MIN_JUNCTION_TEMPERATURE) chip.set_min_junction_temperature(n);
    else chip.set_max_junction_temperature(n);
  }
  return true;
}

// [[supply, region, [millivolts ...]] ...]
bool DESIGN_READER::supply_voltages(CDB_SUPPLY_VOLTAGE_TABLE& table, element value) {
  // A cell [2, 1, [1100, 1200]] calls table.set for supply 2 and region 1 twice: index 0 with
  // 1100, then index 1 with 1200. Cells are stored as they are read, so a fault in a later cell
  // leaves the earlier ones set; the whole read fails then anyway.
  array cells;
  if (!list(value, khd_member::SUPPLY_VOLTAGES, cells)) return false;
  for (element cell : cells) {
    array parts, voltages;
    std::int64_t supply = 0, region = 0, millivolts = 0;
    if (!list(cell, "a supply voltage", parts)) return false;
    // The size is tested before ITEMS copies the elements, since ITEMS leaves the places of
    // missing elements unset.
    if (khd_format::list_size(parts) != 3) return fail("a supply voltage must be [supply, region, [millivolts ...]]");
    ITEMS const items(parts);
    if (!integer(items.at[0], "a supply", DEV_POWER_SUPPLY_BEGIN, DEV_POWER_SUPPLY_END - 1, supply) ||
        !integer(items.at[1], "a power region", DEV_POWER_REGION_BEGIN, DEV_POWER_REGION_END - 1, region) ||
        !list(items.at[2], "supply voltages", voltages))
      return false;
    unsigned index = 0;
    for (element v : voltages) {
      if (!integer(v, "a supply voltage", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), millivolts))
        return false;
      table.set(DEV_POWER_SUPPLY_ENUM(supply), DEV_POWER_REGION_ENUM(region), index++, static_cast<int>(millivolts));
    }
  }
  return true;
}

namespace {
// A netlist is named by the hierarchy instance its atoms are below: tools make file
// names of that name, so none of its names may be a path of its own. Empty names are
// name_of's to refuse.
bool is_hierarchy_path(std::string_view path) {
  for (std::size_t start = 0; start <= path.size();) {
    // The minimum turns "not found" into the path's end, so the last part is cut like the others.
    // For a|b the parts are [0, 1) and [2, 3); start then becomes 4 and the loop ends.
    std::size_t const end = std::min(path.find(HDB_INSTANCE_NAME::SEPARATOR, start), path.size());
    std::string_view const part = path.substr(start, end - start);
    if (!part.empty() && !fio_is_plain_file_name(part)) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

bool DESIGN_READER::netlist(object record) {
  std::int64_t name_id = 0;
  std::string_view name;
  for (auto [key, v] : record) {
    bool const ok = key == khd_member::NETLIST ? text(v, "netlist", name)
                    : key == khd_member::ATOMS ? unsigned64(v, "atoms", m_atom_count)
                    : key == khd_member::ITERMS ? unsigned64(v, "iterms", m_iterm_count)
                    : key == khd_member::OTERMS ? unsigned64(v, "oterms", m_oterm_count)
                    : key == khd_member::NAMES  ? unsigned64(v, "names", m_name_count)
                    : key == khd_member::NAME_ID ? integer(v, "name_id", 0, std::numeric_limits<std::uint32_t>::max(), name_id)
                                      : unknown_member("netlist", key);
    if (!ok) return false;
  }
  // File ids are 32-bit and count from 1, with an unused null entry at 0 in m_atoms. The limit
  // keeps the number of entries, one more than the atoms, within 32 bits too.
  if (m_atom_count > std::numeric_limits<std::uint32_t>::max() - 1) return fail("too many atoms");
  CDB_ATOM_NETLIST* netlist = m_state->get_atom_netlist();
  netlist->set_instance_name_id(static_cast<std::uint32_t>(name_id));
  HDB_INSTANCE_NAME* instance = nullptr;
  if (!name.empty()) {
    // Tested before name_of, which would otherwise already have made the name in the table.
    if (!is_hierarchy_path(name))
      return fail(nlohmann::json(std::string(name)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) +
                  " cannot name the netlist: the name of a hierarchy instance holds no '/' or " +
                  "control character and is not \".\" or \"..\"");
    if (!name_of(name, instance)) return false;
    netlist->set_instance_name(instance);
  }
  return true;
}

// Counts only size the storage; a file cannot ask for more than its size allows.
void DESIGN_READER::reserve_tables() {
  // For a text of 8000 bytes the limit is 1016, so a record claiming four billion atoms reserves
  // room for 1016. The claimed count itself is kept and compared with the atoms read in end.
  std::uint64_t const limit = m_text.size() / 8 + 16;
  std::uint64_t const atoms = std::min(m_atom_count, limit), iterms = std::min(m_iterm_count, limit);
  m_state->get_atom_netlist()->reserve(atoms, iterms, std::min(m_oterm_count, limit));
  HDB_NAME_TABLE& names = *m_state->get_name_table();
  names.reserve(std::min(m_name_count, limit));
  // The owners of the ids the names will take, sized once.
  m_name_owners.resize(std::max<std::size_t>(m_name_owners.size(), names.size() + std::min(m_name_count, limit)), 0);
  // The extra place is for the null entry at 0, which lets file ids index the list directly.
  m_atoms.reserve(atoms + 1);
  m_atom_lines.reserve(atoms);
  m_fanouts.reserve(iterms);  // each input has one driver at most
  m_fanout_runs.reserve(std::min(m_oterm_count, limit), iterms);
}

void ATOM_LINES::add(std::uint32_t line) {
  std::size_t const at = m_steps.size();
  if (at % BLOCK == 0) {
    m_firsts.push_back(line);
    // The block's first atom gets a step of 0 only to keep m_steps at one entry an atom; line_of
    // does not read it.
    m_steps.push_back(0);
  } else if (line >= m_last && line - m_last < WHOLE) {
    m_steps.push_back(static_cast<std::uint8_t>(line - m_last));
  } else {
    m_steps.push_back(WHOLE);
    m_whole.emplace_back(static_cast<std::uint32_t>(at), line);
  }
  m_last = line;
}

// Summed from the block's first line: only a fault asks.
std::uint32_t ATOM_LINES::line_of(std::uint32_t atom) const {
  // atom counts from 1 and must have been added; 0 would wrap round to a huge index.
  std::size_t const at = atom - std::size_t{1};
  std::uint32_t line = m_firsts[at / BLOCK];
  // With the lines of the example in add, atom 3 sums 10 + 1 + 2 = 13. Atom 4 meets WHOLE and
  // takes 400 from m_whole, and atoms after it in the block add their steps to that.
  for (std::size_t i = at / BLOCK * BLOCK + 1; i <= at; ++i) {
    if (m_steps[i] != WHOLE) {
      line += m_steps[i];
      continue;
    }
    auto const whole = std::lower_bound(m_whole.begin(), m_whole.end(), std::pair{static_cast<std::uint32_t>(i), 0u});
    line = whole->second;
  }
  return line;
}

HDB_INSTANCE_NAME* PARENT_NAMES::find_or_make(HDB_NAME_TABLE& names, std::string_view path, std::uint64_t hash) {
  if (HDB_INSTANCE_NAME* known = find(path, hash)) return known;
  // Paths of equal hash form a chain through next, newest first. If index 0 holds the hash and a
  // second path arrives as index 3, m_first changes to 3 and the new entry's next is 0. The
  // indexes come from the size before the push, so nothing may be added to m_parents in between.
  auto const [first, added] = m_first.insert(hash, static_cast<std::uint32_t>(m_parents.size()));
  std::uint32_t const next = added ? NONE : std::exchange(first->second, static_cast<std::uint32_t>(m_parents.size()));
  m_parents.push_back(PARENT{std::string(path), names.create_path(path), next, hash});
  return m_parents.back().name;
}

// Names of atoms in one module share their parent, so parents are looked up once.
bool DESIGN_READER::name_of(std::string_view path, HDB_INSTANCE_NAME*& name) {
  HDB_NAME_TABLE& names = *m_state->get_name_table();
  // The empty path stands for the root and is no fault here; callers that want a real name test
  // for it themselves.
  if (path.empty()) {
    name = names.get_root();
    return true;
  }
  // These three tests find an empty name at the front, at the back or in the middle, as in "|a",
  // "a|" and "a||b".
  if (path.front() == HDB_INSTANCE_NAME::SEPARATOR || path.back() == HDB_INSTANCE_NAME::SEPARATOR ||
      path.find("||") != std::string_view::npos)
    return fail(khd_quoted(path) + " is not an instance path: it has an empty name in it");
  // "top|alu|r1" is cut into the parent "top|alu", found through m_parents, and the short name
  // "r1", made below it. A path without a separator goes straight below the root.
  std::size_t const cut = path.rfind(HDB_INSTANCE_NAME::SEPARATOR);
  if (cut == std::string_view::npos) {
    name = names.create(names.get_root(), path);
    return true;
  }
  std::string_view const prefix = path.substr(0, cut);
  // The hash must come from hash_text: decoded atoms bring their parent hashes ready made and
  // search the same m_parents.
  name = names.create(m_parents.find_or_make(names, prefix, HDB_NAME_TABLE::hash_text(prefix)), path.substr(cut + 1));
  return true;
}

// The parent was found ahead (m_known_parent) unless it was made since.
HDB_INSTANCE_NAME* DESIGN_READER::name_of(LINE_BATCH const& batch, DECODED_ATOM const& a) {
  HDB_NAME_TABLE& names = *m_state->get_name_table();
  if (a.name_size == 0) return names.get_root();
  std::string_view const path = batch.text_at(a.name, a.name_size);
  HDB_INSTANCE_NAME* parent = m_known_parent;
  if (!parent)
    parent = a.parent_size == 0 ? names.get_root()
                                : m_parents.find_or_make(names, path.substr(0, a.parent_size), a.parent_hash);
  // For "top|alu|r1" parent_size is 7, so the short name starts at 8, after the separator. With no
  // parent there is no separator to step over and the whole path is the short name.
  return names.create(parent, path.substr(a.parent_size == 0 ? 0 : a.parent_size + 1), a.short_name_hash);
}

bool DESIGN_READER::end(object record) {
  std::uint64_t count = 0;
  for (auto [key, v] : record) {
    if (key != "end") return unknown_member("end", key);
    if (!unsigned64(v, "end", count)) return false;
  }
  // Leaves out the null entry at 0.
  std::uint64_t const read = m_atoms.size() - 1;
  // The atoms read, the netlist record's count and the end record's count must all agree, so an
  // atom line lost from the middle of a file is noticed.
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
    // Works backwards from the tail and parses nothing: the last line that is not blank must begin
    // with exactly these seven characters, so a space after the brace would be refused.
    std::string_view const last = rest.substr(rest.rfind('\n') == std::string_view::npos ? 0 : rest.rfind('\n') + 1);
    if (last.substr(0, 7) != "{\"end\":") return fail("the file ends before its \"end\" record: it is truncated");
    return true;
  }
  std::string_view const rest = m_text.substr(m_position);
  if (rest.find_first_not_of(" \t\r\n") == std::string_view::npos) return true;
  object record;
  std::string_view kind;
  // A following line that is not a valid record fails with its own message; a valid one is refused
  // by its kind.
  if (!next_record(record, kind)) return false;
  return fail("a \"" + std::string(kind) + "\" record follows the \"end\" record");
}

}  // namespace khd_reader

std::unique_ptr<KHD_PARTITION_STATE> khd_parse_design(KHD_FILE_BUFFER const& text, std::string const& file_name,
                                                      std::string const& project_directory,
                                                      KHD_LOAD_SETTINGS const& settings, std::string* error,
                                                      std::string* short_of_memory) {
  // The reader keeps references to the buffer, names and settings, so they must outlive it; as a
  // local it ends before the caller's arguments do.
  khd_reader::DESIGN_READER reader(text, file_name, project_directory, settings);
  auto state = reader.read(error);
  // Set on success too, when it is empty, so the caller can tell a shortage from any other failure
  // by this text alone.
  if (short_of_memory) *short_of_memory = reader.short_of_memory();
  mem_release_free_heap();  // the decoding threads' scratch
  return state;
}

std::unique_ptr<KHD_PARTITION_STATE> khd_read_design_file(std::string const& path,
                                                          std::string const& project_directory,
                                                          KHD_LOAD_SETTINGS const& settings, std::string* error,
                                                          std::string* short_of_memory) {
  // Cleared here because a file that cannot be read returns before khd_parse_design would set it,
  // and an old text would pass for a shortage.
  if (short_of_memory) short_of_memory->clear();
  KHD_FILE_BUFFER buffer;
  if (!buffer.read(path, error)) return nullptr;
  return khd_parse_design(buffer, path, project_directory, settings, error, short_of_memory);
}
