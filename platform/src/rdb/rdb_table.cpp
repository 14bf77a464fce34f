#include "rdb/rdb_table.h"

#include <cstdio>

#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "rdb/rdb_strings.h"
#include "rdb_parse.h"

#define RDB_STRING(name, text) char const name[] = text;
#include "rdb_strings.def"


void RDB_TABLE_INT_ELEMENT::set_int(long long value) {
  m_value = value;
  m_text = std::to_string(value);
}

void RDB_TABLE_INT_ELEMENT::set_string(std::string const& text) {
  long long value = 0;
  if (!rdb_parse_int(text, value)) KINTERNAL_ERROR("Not a whole number: " + text);
  set_int(value);
}

void RDB_TABLE_DOUBLE_ELEMENT::set_double(double value, int decimals) {
  KASSERT(decimals >= 0 && decimals <= 17);
  m_value = value;
  m_decimals = decimals;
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
  m_text = text;
}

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
  if (m_column_types.size() <= column) m_column_types.resize(column + 1, RDB_COLUMN_STRING);
  m_column_types[column] = type;
}

RDB_COLUMN_TYPE RDB_TABLE_OBJECT::get_column_type(unsigned column) const {
  return column < m_column_types.size() ? m_column_types[column] : RDB_COLUMN_STRING;
}

unsigned RDB_TABLE_OBJECT::get_column_count() const {
  return m_rows.empty() ? 0u : static_cast<unsigned>(m_rows.front().size());
}

void RDB_TABLE_OBJECT::add_row(RDB_TABLE_ROW* row, bool at_top) { insert_row(row, at_top, true); }

void RDB_TABLE_OBJECT::add_mixed_row(RDB_TABLE_ROW* row) { insert_row(row, false, false); }

void RDB_TABLE_OBJECT::insert_row(RDB_TABLE_ROW* row, bool at_top, bool check_types) {
  KASSERT(row != nullptr);
  std::unique_ptr<RDB_TABLE_ROW> owned(row);
  std::vector<std::unique_ptr<RDB_TABLE_ELEMENT>> cells;
  cells.reserve(row->size());
  for (RDB_TABLE_ELEMENT* cell : *row) cells.emplace_back(cell);
  KASSERT(is_writable());
  bool const heading = m_rows.empty() || at_top;
  check_row(*row, heading, check_types);
  m_rows.insert(at_top ? m_rows.begin() : m_rows.end(), std::move(cells));
}

void RDB_TABLE_OBJECT::check_row(RDB_TABLE_ROW const& row, bool heading, bool check_types) const {
  for (RDB_TABLE_ELEMENT const* cell : row) KASSERT(cell != nullptr);
  if (m_rows.empty() || row.empty()) return;
  if (row.size() != get_column_count())
    KINTERNAL_ERROR("Error: Column count of the inserted row is different from the table defined value.");
  if (heading || !check_types) return;
  for (unsigned column = 0; column < row.size(); ++column)
    if (row[column]->get_type() != get_column_type(column))
      KINTERNAL_ERROR("Cell " + std::to_string(column) + " of the inserted row does not match its column's type");
}

int RDB_TABLE_OBJECT::find_row(std::string const& key) const {
  for (std::size_t row = 1; row < m_rows.size(); ++row)
    if (!m_rows[row].empty() && m_rows[row][0]->get_string() == key) return static_cast<int>(row);
  return -1;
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

void RDB_FOLDER_OBJECT::add_object(RDB_OBJECT* object) {
  KASSERT(object != nullptr);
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
  RDB_FOLDER_OBJECT* current = nullptr;
};

REPORT& report() {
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
  report().top = std::make_unique<RDB_FOLDER_OBJECT>("Report");
  report().current = nullptr;
}

RDB_TABLE_OBJECT* rdb_create_table(std::string const& name) { return new RDB_TABLE_OBJECT(name); }

RDB_TABLE_ROW* rdb_create_row(std::vector<std::string> const& texts) {
  auto* row = new RDB_TABLE_ROW;
  row->reserve(texts.size());
  for (std::string const& text : texts) row->push_back(new RDB_TABLE_STRING_ELEMENT(text));
  return row;
}

RDB_TABLE_ROW* rdb_create_row(std::string const& first, std::string const& second) {
  return rdb_create_row(std::vector<std::string>{first, second});
}

RDB_TABLE_ELEMENT* rdb_create_table_element_from_iname(HDB_INSTANCE_NAME const* iname, std::string const& text) {
  if (!iname) return nullptr;
  return new RDB_TABLE_INAME_ELEMENT(iname, text.empty() ? iname->get_hierarchy_path() : text);
}

bool rdb_object_exists_in_folder(RDB_FOLDER_OBJECT const* folder, std::string const& name) {
  return folder && folder->find_object(name) != nullptr;
}
