#include "rdb/rdb_text.h"

#include <algorithm>
#include <istream>
#include <ostream>
#include <sstream>

#include "gen/gen_util.h"
#include "rdb_parse.h"

namespace {

char const* const TYPE_NAMES[] = {"string", "int", "double"};

// Cells escape '|' too, and blanks at either end, which padding would hide.
std::string escaped_cell(std::string const& text) {
  std::string out = gen_escape_line(text, "|");
  if (!text.empty() && text.front() == ' ') out.insert(0, 1, '\\');
  if (text.size() > 1 && text.back() == ' ') out.insert(out.size() - 1, 1, '\\');
  return out;
}

bool is_number_column(RDB_COLUMN_TYPE type) { return type != RDB_COLUMN_STRING; }

class TABLE_WRITER {
 public:
  TABLE_WRITER(std::ostream& out, RDB_TABLE_OBJECT const& table) : m_out(out), m_table(table) {
    for (auto const& row : table.get_texts()) {
      auto& cells = m_cells.emplace_back();
      for (std::string const& text : row) cells.push_back(escaped_cell(text));
    }
    m_widths.assign(table.get_column_count(), 0);
    for (auto const& row : m_cells)
      for (std::size_t column = 0; column < row.size() && column < m_widths.size(); ++column)
        m_widths[column] = std::max(m_widths[column], row[column].size());
  }

  void write() {
    m_out << "Table: " << gen_escape_line(m_table.get_name()) << "\nTypes:";
    for (unsigned column = 0; column < m_widths.size(); ++column)
      m_out << ' ' << TYPE_NAMES[m_table.get_column_type(column)];
    m_out << '\n';
    if (!m_cells.empty()) {
      border();
      row(0, false);
      border();
      for (std::size_t index = 1; index < m_cells.size(); ++index) row(index, true);
      if (m_cells.size() > 1) border();
    }
    if (!m_table.get_footer().empty()) m_out << "Footer: " << gen_escape_line(m_table.get_footer()) << '\n';
  }

 private:
  void border() {
    m_out << '+';
    for (std::size_t width : m_widths) m_out << std::string(width + 2, '-') << '+';
    m_out << '\n';
  }
  void row(std::size_t index, bool typed) {
    auto const& cells = m_cells[index];
    m_out << '|';
    for (std::size_t column = 0; column < cells.size(); ++column) {
      std::string const pad(m_widths[column] - cells[column].size(), ' ');
      bool const right = typed && is_number_column(m_table.get_column_type(static_cast<unsigned>(column)));
      m_out << ' ' << (right ? pad + cells[column] : cells[column] + pad) << " |";
    }
    m_out << '\n';
  }

  std::ostream& m_out;
  RDB_TABLE_OBJECT const& m_table;
  std::vector<std::vector<std::string>> m_cells;
  std::vector<std::size_t> m_widths;
};

void write_folder(std::ostream& out, RDB_FOLDER_OBJECT const& folder) {
  out << "Folder: " << gen_escape_line(folder.get_name()) << '\n';
  for (auto const& object : folder.get_objects())
    if (object->get_write_to_ascii()) rdb_write_text(out, *object);
  if (!folder.get_footer().empty()) out << "Footer: " << gen_escape_line(folder.get_footer()) << '\n';
  out << "End folder\n";
}

class TEXT_READER {
 public:
  explicit TEXT_READER(std::istream& in) : m_in(in) {}

  std::unique_ptr<RDB_OBJECT> read_object() {
    if (!next_line()) return fail("a table or folder expected");
    if (starts_with("Table: ")) return read_table(gen_unescape_line(m_line.substr(7)));
    if (starts_with("Folder: ")) return read_folder(gen_unescape_line(m_line.substr(8)));
    return fail("a table or folder expected");
  }

  bool at_end() {
    while (m_in.peek() != std::char_traits<char>::eof()) {
      if (!next_line()) return true;
      if (!m_line.empty()) return m_pushed_back = true, false;
    }
    return true;
  }
  std::string const& error() const { return m_error; }

 private:
  struct CELL_TEXT {
    std::string text;
    bool ok;
  };

  std::unique_ptr<RDB_OBJECT> read_folder(std::string name) {
    auto folder = std::make_unique<RDB_FOLDER_OBJECT>(std::move(name));
    for (;;) {
      if (!next_line()) return fail("\"End folder\" expected");
      if (m_line == "End folder") return folder;
      if (starts_with("Footer: ")) {
        folder->set_footer(gen_unescape_line(m_line.substr(8)));
        continue;
      }
      m_pushed_back = true;
      std::unique_ptr<RDB_OBJECT> child = read_object();
      if (!child) return nullptr;
      folder->add_object(child.release());
    }
  }

  std::unique_ptr<RDB_OBJECT> read_table(std::string name) {
    auto table = std::make_unique<RDB_TABLE_OBJECT>(std::move(name));
    if (!next_line() || !starts_with("Types:")) return fail("\"Types:\" expected");
    std::istringstream words(m_line.substr(6));
    std::vector<RDB_COLUMN_TYPE> types;
    for (std::string word; words >> word;) {
      auto const* found = std::find(std::begin(TYPE_NAMES), std::end(TYPE_NAMES), word);
      if (found == std::end(TYPE_NAMES)) return fail("unknown column type " + word);
      types.push_back(static_cast<RDB_COLUMN_TYPE>(found - std::begin(TYPE_NAMES)));
    }
    for (unsigned column = 0; column < types.size(); ++column) table->set_column_type(column, types[column]);
    if (!read_rows(*table, types.size())) return nullptr;
    if (next_line()) {
      if (starts_with("Footer: "))
        table->set_footer(gen_unescape_line(m_line.substr(8)));
      else
        m_pushed_back = true;
    }
    return table;
  }

  bool read_rows(RDB_TABLE_OBJECT& table, std::size_t columns) {
    if (!next_line()) return true;
    if (!is_border()) return m_pushed_back = true, true;
    if (!next_line() || !read_row(table, columns, false) || !next_line() || !is_border()) return fail_row();
    for (;;) {
      if (!next_line()) return fail("closing border expected"), false;
      if (is_border()) return true;
      if (!read_row(table, columns, true)) return fail_row();
    }
  }

  bool read_row(RDB_TABLE_OBJECT& table, std::size_t columns, bool typed) {
    if (m_line == "|") return table.add_mixed_row(new RDB_TABLE_ROW), true;
    std::vector<CELL_TEXT> cells = split_cells();
    if (cells.size() != columns) return m_reason = "the row has " + std::to_string(cells.size()) + " cells", false;
    auto row = std::make_unique<RDB_TABLE_ROW>();
    for (std::size_t column = 0; column < cells.size(); ++column) {
      RDB_COLUMN_TYPE const type = typed ? table.get_column_type(static_cast<unsigned>(column)) : RDB_COLUMN_STRING;
      RDB_TABLE_ELEMENT* cell = cells[column].ok ? make_cell(cells[column].text, type) : nullptr;
      if (!cell) {
        for (RDB_TABLE_ELEMENT* made : *row) delete made;
        m_reason = "cell " + std::to_string(column + 1) + " is not of type " + TYPE_NAMES[type];
        return false;
      }
      row->push_back(cell);
    }
    table.add_row(row.release());
    return true;
  }

  static RDB_TABLE_ELEMENT* make_cell(std::string const& text, RDB_COLUMN_TYPE type) {
    long long whole = 0;
    double decimal = 0;
    int decimals = 0;
    switch (type) {
      case RDB_COLUMN_INT:
        return rdb_parse_int(text, whole) ? new RDB_TABLE_INT_ELEMENT(whole) : nullptr;
      case RDB_COLUMN_DOUBLE:
        if (!rdb_parse_decimal(text, decimal, decimals)) return nullptr;
        {
          auto* cell = new RDB_TABLE_DOUBLE_ELEMENT(decimal, decimals);
          cell->set_string(text);
          return cell;
        }
      default:
        return new RDB_TABLE_STRING_ELEMENT(text);
    }
  }

  // The cells between the row's bars, unescaped, with their padding removed.
  std::vector<CELL_TEXT> split_cells() const {
    std::vector<CELL_TEXT> cells;
    if (m_line.size() < 2 || m_line.front() != '|' || m_line.back() != '|') return cells;
    std::string text;
    std::vector<bool> escaped_at;
    bool ok = true;
    for (std::size_t i = 1; i < m_line.size(); ++i) {
      char const c = m_line[i];
      if (c == '\\' && i + 1 < m_line.size()) {
        char const next = m_line[++i];
        ok = ok && (next == '\\' || next == '|' || next == ' ' || next == 'n');
        text += next == 'n' ? '\n' : next;
        escaped_at.push_back(true);
      } else if (c == '|') {
        cells.push_back({trimmed(text, escaped_at), ok});
        text.clear();
        escaped_at.clear();
        ok = true;
      } else {
        text += c;
        escaped_at.push_back(false);
      }
    }
    return cells;
  }

  static std::string trimmed(std::string const& text, std::vector<bool> const& escaped_at) {
    std::size_t first = 0, last = text.size();
    while (first < last && text[first] == ' ' && !escaped_at[first]) ++first;
    while (last > first && text[last - 1] == ' ' && !escaped_at[last - 1]) --last;
    return text.substr(first, last - first);
  }

  bool next_line() {
    if (m_pushed_back) return m_pushed_back = false, true;
    if (!std::getline(m_in, m_line)) return false;
    ++m_line_number;
    return true;
  }
  bool starts_with(char const* prefix) const { return m_line.rfind(prefix, 0) == 0; }
  bool is_border() const { return !m_line.empty() && m_line.front() == '+'; }
  bool fail_row() { return fail(m_reason.empty() ? "malformed row" : m_reason), false; }
  std::nullptr_t fail(std::string const& reason) {
    if (m_error.empty()) m_error = "line " + std::to_string(m_line_number) + ": " + reason;
    return nullptr;
  }

  std::istream& m_in;
  std::string m_line;
  std::string m_error;
  std::string m_reason;
  unsigned m_line_number = 0;
  bool m_pushed_back = false;
};

}  // namespace

void rdb_write_text(std::ostream& out, RDB_OBJECT const& object) {
  if (auto const* table = dynamic_cast<RDB_TABLE_OBJECT const*>(&object)) {
    TABLE_WRITER(out, *table).write();
  } else if (auto const* folder = dynamic_cast<RDB_FOLDER_OBJECT const*>(&object)) {
    write_folder(out, *folder);
  }
}

std::string rdb_to_text(RDB_OBJECT const& object) {
  std::ostringstream out;
  rdb_write_text(out, object);
  return out.str();
}

std::unique_ptr<RDB_OBJECT> rdb_read_text(std::istream& in, std::string* error) {
  TEXT_READER reader(in);
  std::unique_ptr<RDB_OBJECT> object = reader.read_object();
  if (object && !reader.at_end()) {
    object.reset();
    if (error) *error = "text after the report object";
    return nullptr;
  }
  if (!object && error) *error = reader.error();
  return object;
}

std::unique_ptr<RDB_OBJECT> rdb_from_text(std::string const& text, std::string* error) {
  std::istringstream in(text);
  return rdb_read_text(in, error);
}
