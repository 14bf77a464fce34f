/*
 * Builds the report tree: folders own named objects, tables own rows of typed cells, and a static
 * REPORT holds the top folder and the current one. The rdb_create_ functions return raw pointers
 * made with new, whose ownership passes on at add_row, add_mixed_row or add_object. Rows enter
 * through insert_row, which checks them against the table's column count and types. Summary tables
 * are looked up by name within a single folder and updated by the key in a row's first cell.
 */
#include "rdb/rdb_table.h"

#include <algorithm>
#include <cstdio>

#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "rdb/rdb_strings.h"
#include "rdb_parse.h"

// Turns each entry of rdb_strings.def into the definition of a character array. A const array is
// local to its file unless an extern declaration came before, so the declarations must be included
// above.
#define RDB_STRING(name, text) char const name[] = text;
#include "rdb_strings.def"


void RDB_TABLE_INT_ELEMENT::set_int(long long value) {
  m_value = value;
  m_text = std::to_string(value);
}

void RDB_TABLE_INT_ELEMENT::set_string(std::string const& text) {
  long long value = 0;
  if (!rdb_parse_int(text, value)) KINTERNAL_ERROR("Not a whole number: " + text);
  // The text is made anew from the number, so 007 is kept as 7.
  set_int(value);
}

void RDB_TABLE_DOUBLE_ELEMENT::set_double(double value, int decimals) {
  KASSERT(decimals >= 0 && decimals <= 17);
  m_value = value;
  m_decimals = decimals;
  // Large enough for any double: 309 digits before the point, the sign, the point, 17 decimals and
  // the final null make 329.
  char text[400];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  m_text = text;
}

void RDB_TABLE_DOUBLE_ELEMENT::set_string(std::string const& text) {
  double value = 0;
  int decimals = 0;
  if (!rdb_parse_decimal(text, value, decimals)) KINTERNAL_ERROR("Not a decimal number: " + text);
  m_value = value;
  m_decimals = decimals;
  // Unlike the integer cell, this one keeps the text as given: 1.50 stays 1.50, with 2 decimals.
  m_text = text;
}

void RDB_OBJECT::set_write_to_ascii(bool on) {
  m_write_to_ascii = on;
  // The note explains why the object is not written, so switching writing on makes it void.
  // Switching it off leaves an earlier note in place.
  if (on) m_not_ascii_note.clear();
}

void RDB_OBJECT::set_not_ascii_writable(std::string note) {
  m_write_to_ascii = false;
  m_not_ascii_note = std::move(note);
}

// Joins the names from the top folder down: a table T in folder F gives Report||F||T. With unique
// the topmost name is left out, giving F||T.
std::string RDB_OBJECT::get_path(bool unique) const {
  std::string path = m_name;
  for (RDB_OBJECT const* up = m_parent; up; up = up->m_parent) {
    if (unique && !up->m_parent) break;
    path = up->m_name + "||" + path;
  }
  return path;
}

RDB_TABLE_OBJECT::~RDB_TABLE_OBJECT() = default;

void RDB_TABLE_OBJECT::set_column_type(unsigned column, RDB_COLUMN_TYPE type) {
  // Together with the check in set_uneven_rows this keeps the rule that a table of uneven rows has
  // text columns only, whichever call comes first.
  KASSERT(!m_uneven_rows || type == RDB_COLUMN_STRING);
  // Columns skipped over become text columns: setting column 3 first creates entries 0 to 2 as
  // RDB_COLUMN_STRING.
  if (m_column_types.size() <= column) m_column_types.resize(column + 1, RDB_COLUMN_STRING);
  m_column_types[column] = type;
}

RDB_COLUMN_TYPE RDB_TABLE_OBJECT::get_column_type(unsigned column) const {
  return column < m_column_types.size() ? m_column_types[column] : RDB_COLUMN_STRING;
}

// The front row sets the count. In a table of uneven rows others may be longer, for which
// get_widest_row looks at them all.
unsigned RDB_TABLE_OBJECT::get_column_count() const {
  return m_rows.empty() ? 0u : static_cast<unsigned>(m_rows.front().size());
}

unsigned RDB_TABLE_OBJECT::get_widest_row() const {
  std::size_t widest = 0;
  for (auto const& row : m_rows) widest = std::max(widest, row.size());
  return static_cast<unsigned>(widest);
}

void RDB_TABLE_OBJECT::set_uneven_rows(bool on) {
  if (on)
    for (RDB_COLUMN_TYPE type : m_column_types) KASSERT(type == RDB_COLUMN_STRING);
  m_uneven_rows = on;
}

void RDB_TABLE_OBJECT::add_row(RDB_TABLE_ROW* row, bool at_top) { insert_row(row, at_top, true); }

void RDB_TABLE_OBJECT::add_mixed_row(RDB_TABLE_ROW* row) { insert_row(row, false, false); }

void RDB_TABLE_OBJECT::insert_row(RDB_TABLE_ROW* row, bool at_top, bool check_types) {
  KASSERT(row != nullptr);
  // The row and then its cells are taken over before the checks, so they are freed if a check
  // leaves by an exception. The caller must not use or delete the row afterwards.
  std::unique_ptr<RDB_TABLE_ROW> owned(row);
  std::vector<std::unique_ptr<RDB_TABLE_ELEMENT>> cells;
  cells.reserve(row->size());
  for (RDB_TABLE_ELEMENT* cell : *row) cells.emplace_back(cell);
  KASSERT(is_writable());
  // The first row and a row put at the top count as headings, whose cells may be text above a
  // column of numbers.
  bool const heading = m_rows.empty() || at_top;
  check_row(*row, heading, check_types);
  m_rows.insert(at_top ? m_rows.begin() : m_rows.end(), std::move(cells));
}

// Null cells are refused in every table. Uneven tables then ask for text cells of any number,
// while others compare the count with the front row and, for non-heading rows, the types. A mixed
// row skips the type check but not the count.
void RDB_TABLE_OBJECT::check_row(RDB_TABLE_ROW const& row, bool heading, bool check_types) const {
  for (RDB_TABLE_ELEMENT const* cell : row) KASSERT(cell != nullptr);
  if (m_uneven_rows) {
    for (RDB_TABLE_ELEMENT const* cell : row)
      if (cell->get_type() != RDB_COLUMN_STRING) KINTERNAL_ERROR("A table of uneven rows takes text cells only");
    return;
  }
  // An empty row is accepted as it is, and the first row has no count to match yet.
  if (m_rows.empty() || row.empty()) return;
  if (row.size() != get_column_count())
    KINTERNAL_ERROR("Error: Column count of the inserted row is different from the table defined value.");
  if (heading || !check_types) return;
  for (unsigned column = 0; column < row.size(); ++column)
    if (row[column]->get_type() != get_column_type(column))
      KINTERNAL_ERROR("Cell " + std::to_string(column) + " of the inserted row does not match its column's type");
}

int RDB_TABLE_OBJECT::find_row(std::string const& key) const {
  // Starts below the heading, so a key equal to the heading text is not found there. The first
  // match wins, and rows without cells are passed over.
  for (std::size_t row = m_has_heading ? 1 : 0; row < m_rows.size(); ++row)
    if (!m_rows[row].empty() && m_rows[row][0]->get_string() == key) return static_cast<int>(row);
  return -1;
}

RDB_TABLE_CELLS const* RDB_TABLE_OBJECT::find_row(RDB_SUMMARY_TABLE_OBJECT const* summary, std::string const& key) {
  KASSERT(summary != nullptr);
  int const row = summary->find_row(key);
  // The pointer leads into the summary's own rows, so it must not be kept once the table changes.
  return row < 0 ? nullptr : &summary->get_row(static_cast<unsigned>(row));
}

std::vector<std::vector<std::string>> RDB_TABLE_OBJECT::get_texts() const {
  std::vector<std::vector<std::string>> texts;
  texts.reserve(m_rows.size());
  for (auto const& row : m_rows) {
    auto& out = texts.emplace_back();
    out.reserve(row.size());
    for (auto const& cell : row) out.push_back(cell->get_string());
  }
  return texts;
}

RDB_GAUGES_OBJECT::RDB_GAUGES_OBJECT(std::string name, int slot_count) : m_name(std::move(name)) {
  KASSERT(slot_count >= 0);
  m_slots.resize(static_cast<std::size_t>(slot_count));
}

void RDB_GAUGES_OBJECT::check_slot(int slot) const {
  if (slot < 0 || slot >= get_slot_count())
    KINTERNAL_ERROR("Gauge slot " + std::to_string(slot) + " out of range 0 to " + std::to_string(get_slot_count() - 1));
}

RDB_GAUGES_DATA_ELEMENT* RDB_GAUGES_OBJECT::get_data_at(int slot) const {
  check_slot(slot);
  return m_slots[static_cast<std::size_t>(slot)].get();
}

void RDB_GAUGES_OBJECT::set_data_at(int slot, RDB_GAUGES_DATA_ELEMENT* element) {
  // Takes the element over before the slot is checked, so it is not lost if the check throws.
  // Storing it frees the slot's previous element.
  std::unique_ptr<RDB_GAUGES_DATA_ELEMENT> owned(element);
  check_slot(slot);
  m_slots[static_cast<std::size_t>(slot)] = std::move(owned);
}

RDB_SUMMARY_TABLE_OBJECT::~RDB_SUMMARY_TABLE_OBJECT() = default;

void RDB_FOLDER_OBJECT::add_object(RDB_OBJECT* object) {
  KASSERT(object != nullptr);
  // An object can sit in one folder only, because that folder owns and deletes it and get_path
  // follows its single parent.
  KASSERT(object->m_parent == nullptr);
  object->m_parent = this;
  m_objects.emplace_back(object);
}

RDB_OBJECT* RDB_FOLDER_OBJECT::find_object(std::string const& name) const {
  for (auto const& object : m_objects)
    if (object->get_name() == name) return object.get();
  return nullptr;
}

namespace {

struct REPORT {
  std::unique_ptr<RDB_FOLDER_OBJECT> top = std::make_unique<RDB_FOLDER_OBJECT>("Report");
  // Borrowed, not owned; null stands for the top folder.
  RDB_FOLDER_OBJECT* current = nullptr;
};

REPORT& report() {
  // Created on the first call, so it can be used by code that runs before this file's own statics
  // would be set up.
  static REPORT the_report;
  return the_report;
}

}  // namespace

RDB_FOLDER_OBJECT& rdb_get_report() { return *report().top; }

RDB_FOLDER_OBJECT* rdb_get_current_folder() {
  return report().current ? report().current : report().top.get();
}

void rdb_set_current_folder(RDB_FOLDER_OBJECT* folder) { report().current = folder; }

void rdb_clear_report() {
  // The old top folder is destroyed with all it owns, so pointers into the former report become
  // invalid. The current folder is reset for that reason.
  report().top = std::make_unique<RDB_FOLDER_OBJECT>("Report");
  report().current = nullptr;
}

RDB_TABLE_OBJECT* rdb_create_table(std::string const& name) { return new RDB_TABLE_OBJECT(name); }

RDB_SUMMARY_TABLE_OBJECT* rdb_create_summary_object(std::string const& name) {
  return new RDB_SUMMARY_TABLE_OBJECT(name);
}

RDB_SUMMARY_TABLE_OBJECT* rdb_find_summary_by_name(std::string const& name, RDB_FOLDER_OBJECT const& folder) {
  for (auto const& object : folder.get_objects())
    if (object->get_name() == name)
      if (auto* summary = dynamic_cast<RDB_SUMMARY_TABLE_OBJECT*>(object.get())) return summary;
  return nullptr;
}

void rdb_replace_summary_data(RDB_SUMMARY_TABLE_OBJECT* summary, std::string const& old_key,
                              std::string const& new_key, std::string const& value) {
  KASSERT(summary != nullptr);
  int const row = summary->find_row(old_key);
  // An unknown key adds a row at the end. A known one has its two cells rewritten in place, so it
  // keeps its position.
  if (row < 0) return summary->add_row(rdb_create_row(new_key, value));
  summary->get_cell(static_cast<unsigned>(row), 0)->set_string(new_key);
  summary->get_cell(static_cast<unsigned>(row), 1)->set_string(value);
}

void rdb_set_summary_data(RDB_SUMMARY_TABLE_OBJECT* summary, std::string const& key, std::string const& value) {
  rdb_replace_summary_data(summary, key, key, value);
}

RDB_TABLE_ROW* rdb_create_row(std::vector<std::string> const& texts) {
  auto* row = new RDB_TABLE_ROW;
  row->reserve(texts.size());
  // The cells are owned by nobody until the row goes to add_row or add_mixed_row.
  for (std::string const& text : texts) row->push_back(new RDB_TABLE_STRING_ELEMENT(text));
  return row;
}

RDB_TABLE_ROW* rdb_create_row(std::string const& first, std::string const& second) {
  return rdb_create_row(std::vector<std::string>{first, second});
}

RDB_TABLE_ELEMENT* rdb_create_table_element_from_iname(HDB_INSTANCE_NAME const* iname, std::string const& text) {
  // A null result must not be put in a row as it is, since check_row refuses null cells.
  if (!iname) return nullptr;
  return new RDB_TABLE_INAME_ELEMENT(iname, text.empty() ? iname->get_hierarchy_path() : text);
}

RDB_TABLE_ELEMENT* rdb_create_table_element_from_iname_vector(std::vector<HDB_INSTANCE_NAME const*> const& inames,
                                                              std::string const& text) {
  for (HDB_INSTANCE_NAME const* iname : inames) KASSERT(iname != nullptr);
  if (!text.empty()) return new RDB_TABLE_INAME_GROUP_ELEMENT(inames, text);
  std::string paths;
  // Without a text of its own the cell shows the paths joined by commas, as in a, b. An empty list
  // gives an empty text.
  for (std::size_t i = 0; i < inames.size(); ++i) paths += (i ? ", " : "") + inames[i]->get_hierarchy_path();
  return new RDB_TABLE_INAME_GROUP_ELEMENT(inames, paths);
}

bool rdb_object_exists_in_folder(RDB_FOLDER_OBJECT const* folder, std::string const& name) {
  return folder && folder->find_object(name) != nullptr;
}
