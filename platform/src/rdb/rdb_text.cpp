/*
 * Turns a tree of report objects into line-based text and parses such text back into objects.
 * rdb_write_text picks a writer by the object's dynamic type, and a folder calls it again for its
 * children, so output recurses as the tree does. TEXT_READER descends the same way with one line
 * of lookahead: a method that meets a line it can't use pushes it back for the next step. The
 * first failure is kept with its line number and travels up as null or false. Writer and reader
 * share keywords and cell escapes, so they must change together.
 */
#include "rdb/rdb_text.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <limits>
#include <new>
#include <ostream>
#include <sstream>
#include <string_view>

#include "fio/fio_file.h"
#include "gen/gen_util.h"
#include "rdb_parse.h"

namespace {

// Indexed by RDB_COLUMN_TYPE on writing, while on reading the index found is cast back to it, so
// the order must be the enum's: "double", at index 2, becomes the column type of value 2.
char const* const TYPE_NAMES[] = {"string", "int", "double"};

enum class OBJECT_KIND { TABLE, SUMMARY, FOLDER };
struct KIND_WORD {
  char const* word;
  OBJECT_KIND kind;
};
// write_folder indexes this by OBJECT_KIND, so the entries stay in the enum's order. The blank
// that ends each word is part of the match; what follows it is the name.
constexpr KIND_WORD KINDS[] = {
    {"Table: ", OBJECT_KIND::TABLE}, {"Summary: ", OBJECT_KIND::SUMMARY}, {"Folder: ", OBJECT_KIND::FOLDER}};
constexpr char const OBJECT_EXPECTED[] = "a table, summary or folder expected";
// Folders nest as deep as this in a text read back; the reader goes no deeper.
constexpr int MOST_FOLDER_DEPTH = 512;

// Cells escape '|' too, and blanks at either end, which padding would hide.
std::string escaped_cell(std::string const& text) {
  std::string out = gen_escape_line(text, "|");
  if (!text.empty() && text.front() == ' ') out.insert(0, 1, '\\');
  if (text.size() > 1 && text.back() == ' ') out.insert(out.size() - 1, 1, '\\');
  return out;
}

bool is_number_column(RDB_COLUMN_TYPE type) { return type != RDB_COLUMN_STRING; }

// A summary is a table too, so it is tested first, or it would pass for a plain table. Whatever is
// neither counts as a folder.
OBJECT_KIND kind_of(RDB_OBJECT const& object) {
  if (dynamic_cast<RDB_SUMMARY_TABLE_OBJECT const*>(&object)) return OBJECT_KIND::SUMMARY;
  if (dynamic_cast<RDB_TABLE_OBJECT const*>(&object)) return OBJECT_KIND::TABLE;
  return OBJECT_KIND::FOLDER;
}

void write_footer(std::ostream& out, RDB_OBJECT const& object) {
  if (!object.get_footer().empty()) out << "Footer: " << gen_escape_line(object.get_footer()) << '\n';
}

char const* flag_text(bool on) { return on ? "true" : "false"; }

// Empty slots are passed over, but each line carries its slot number, so gauges in slots 0 and 3
// are read back into 0 and 3.
void write_gauges(std::ostream& out, RDB_GAUGES_OBJECT const& gauges) {
  out << "Gauges: " << gen_escape_line(gauges.get_name()) << '\n';
  for (int slot = 0; slot < gauges.get_slot_count(); ++slot)
    if (RDB_GAUGES_DATA_ELEMENT const* gauge = gauges.get_data_at(slot))
      out << "Gauge " << slot << ": " << gen_escape_line(gauge->get_name()) << " = " << gauge->get_value() << " ("
          << gauge->get_minimum() << " to " << gauge->get_maximum() << ") " << flag_text(gauge->get_first_flag())
          << ' ' << flag_text(gauge->get_second_flag()) << '\n';
}

// A table's or a summary's rows boxed, columns as wide as their widest cell.
class TABLE_WRITER {
 public:
  TABLE_WRITER(std::ostream& out, RDB_TABLE_OBJECT const& table) : m_out(out), m_table(table) {
    // Cells are escaped before they are measured, as the backslashes take up room too: "a|b" is 4
    // wide, not 3.
    for (auto const& row : table.get_texts()) {
      auto& cells = m_cells.emplace_back();
      for (std::string const& text : row) cells.push_back(escaped_cell(text));
    }
    // Rows may differ in length, so the widest one sets the number of widths; the loop below
    // relies on no row being longer.
    m_widths.assign(table.get_widest_row(), 0);
    for (auto const& row : m_cells)
      for (std::size_t column = 0; column < row.size(); ++column)
        m_widths[column] = std::max(m_widths[column], row[column].size());
  }

  void write_table() {
    m_out << "Table: " << gen_escape_line(m_table.get_name()) << "\nTypes:";
    for (unsigned column = 0; column < m_widths.size(); ++column)
      m_out << ' ' << TYPE_NAMES[m_table.get_column_type(column)];
    m_out << '\n';
    // Stands before the rows because the reader has to know it when it counts the first row's
    // cells.
    if (m_table.get_uneven_rows()) m_out << "Rows: uneven\n";
    if (!m_cells.empty()) {
      border();
      // The heading is text whatever its column's type, so it goes out untyped and aligned left.
      row(0, false);
      border();
      for (std::size_t index = 1; index < m_cells.size(); ++index) row(index, true);
      // With the heading alone, the border under it also closes the box; read_boxed_rows stops
      // there when no row follows.
      if (m_cells.size() > 1) border();
    }
    write_footer(m_out, m_table);
  }

  void write_summary(RDB_SUMMARY_TABLE_OBJECT const& summary) {
    m_out << "Summary: " << gen_escape_line(summary.get_name()) << '\n';
    if (!m_cells.empty()) {
      border();
      for (std::size_t index = 0; index < m_cells.size(); ++index) row(index, false);
      border();
    }
    write_footer(m_out, summary);
    if (summary.get_gauges()) write_gauges(m_out, *summary.get_gauges());
  }

 private:
  // Two dashes beyond the width cover the blank on either side of a cell: widths 3 and 1 give
  // "+-----+---+".
  void border() {
    m_out << '+';
    for (std::size_t width : m_widths) m_out << std::string(width + 2, '-') << '+';
    m_out << '\n';
  }
  // The widths are maxima over these same cells, so the padding's length can't drop below zero. In
  // a typed int column of width 5, "42" gets three blanks in front and prints as "|    42 |". A
  // row without cells is a lone "|", which read_row knows.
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

// A note's later lines start with as many blanks as "Note: " has characters, so each
// of its lines reads in the file as it does in the note.
constexpr char const NOTE_WORD[] = "Note: ";
constexpr char const NOTE_CONTINUATION[] = "      ";
static_assert(sizeof NOTE_WORD == sizeof NOTE_CONTINUATION);

// "a\nb" becomes "Note: a" and a line of six blanks and "b". The note is cut at its newlines
// before escaping, so they end lines here instead of showing as escapes.
void write_note(std::ostream& out, std::string_view note) {
  out << NOTE_WORD;
  for (;;) {
    std::size_t const end = note.find('\n');
    out << gen_escape_line(note.substr(0, end)) << '\n';
    if (end == std::string_view::npos) return;
    note.remove_prefix(end + 1);
    out << NOTE_CONTINUATION;
  }
}

// A child kept out of the text report shows its kind, name and note, or nothing
// when it has no note.
void write_folder(std::ostream& out, RDB_FOLDER_OBJECT const& folder) {
  out << "Folder: " << gen_escape_line(folder.get_name()) << '\n';
  for (auto const& object : folder.get_objects()) {
    if (object->get_write_to_ascii())
      rdb_write_text(out, *object);
    else if (!object->get_not_ascii_note().empty()) {
      out << KINDS[static_cast<int>(kind_of(*object))].word << gen_escape_line(object->get_name()) << '\n';
      write_note(out, object->get_not_ascii_note());
    }
  }
  write_footer(out, folder);
  // Written for an empty folder too: the reader takes lines as children until it meets this one,
  // and it closes the innermost open folder.
  out << "End folder\n";
}

class TEXT_READER {
 public:
  explicit TEXT_READER(std::istream& in) : m_in(in) {}

  // The report's own object is written whole, so only a folder's child may stand as a note.
  std::unique_ptr<RDB_OBJECT> read_object(bool child = false) {
    if (!next_line()) return fail(OBJECT_EXPECTED);
    for (auto const& [word, kind] : KINDS) {
      if (!starts_with(word)) continue;
      // Tested before the folder is entered, when m_depth counts the folders already open: the
      // 512th sees 511 and is read, the 513th sees 512 and is refused. This bounds the recursion,
      // and so the stack, whatever the input.
      if (kind == OBJECT_KIND::FOLDER && m_depth == MOST_FOLDER_DEPTH)
        return fail("folders nest deeper than " + std::to_string(MOST_FOLDER_DEPTH) + " levels");
      return read_object_of(kind, gen_unescape_line(m_line.substr(std::strlen(word))), child);
    }
    return fail(OBJECT_EXPECTED);
  }

  bool at_end() {
    while (m_in.peek() != std::char_traits<char>::eof()) {
      if (!next_line()) return true;
      if (!m_line.empty()) return m_pushed_back = true, false;
    }
    return true;
  }
  std::string const& error() const { return m_error; }
  unsigned line_number() const { return m_line_number; }

 private:
  struct CELL_TEXT {
    std::string text;
    bool ok = true;
  };
  // One level deeper while it lives.
  struct DEPTH {
    // The destructor undoes the count on each way out of read_folder, failures included, so
    // siblings don't add to the depth.
    explicit DEPTH(int& depth) : m_depth(++depth) {}
    ~DEPTH() { --m_depth; }
    DEPTH(DEPTH const&) = delete;
    DEPTH& operator=(DEPTH const&) = delete;
    int& m_depth;
  };

  // An object kept out of the text report is its kind's line and its note.
  std::unique_ptr<RDB_OBJECT> read_object_of(OBJECT_KIND kind, std::string name, bool child) {
    if (next_line()) {
      if (starts_with(NOTE_WORD)) {
        if (!child) return fail("a note stands for a folder's object only");
        // Kept because read_note reads ahead, so m_line_number may be past the note by the time it
        // proves empty.
        unsigned const note_line = m_line_number;
        std::string note = read_note();
        if (note.empty()) return fail_at(note_line, "the note is empty");
        std::unique_ptr<RDB_OBJECT> object = new_object(kind, std::move(name));
        object->set_not_ascii_writable(std::move(note));
        return object;
      }
      m_pushed_back = true;
    }
    switch (kind) {
      case OBJECT_KIND::TABLE: return read_table(std::move(name));
      case OBJECT_KIND::SUMMARY: return read_summary(std::move(name));
      default: return read_folder(std::move(name));
    }
  }

  // The note whose first line is the current one.
  std::string read_note() {
    std::string note = gen_unescape_line(std::string_view(m_line).substr(std::strlen(NOTE_WORD)));
    // The note has no end mark; the first line without six leading blanks ends it and is pushed
    // back. Only those six are taken off, so a note's line that is itself indented keeps its
    // indent.
    while (next_line()) {
      if (!starts_with(NOTE_CONTINUATION)) {
        m_pushed_back = true;
        break;
      }
      note += '\n';
      note += gen_unescape_line(std::string_view(m_line).substr(std::strlen(NOTE_CONTINUATION)));
    }
    return note;
  }

  static std::unique_ptr<RDB_OBJECT> new_object(OBJECT_KIND kind, std::string name) {
    switch (kind) {
      case OBJECT_KIND::TABLE: return std::make_unique<RDB_TABLE_OBJECT>(std::move(name));
      case OBJECT_KIND::SUMMARY: return std::make_unique<RDB_SUMMARY_TABLE_OBJECT>(std::move(name));
      default: return std::make_unique<RDB_FOLDER_OBJECT>(std::move(name));
    }
  }

  std::unique_ptr<RDB_OBJECT> read_folder(std::string name) {
    DEPTH const inside(m_depth);
    auto folder = std::make_unique<RDB_FOLDER_OBJECT>(std::move(name));
    for (;;) {
      if (!next_line()) return fail("\"End folder\" expected");
      if (m_line == "End folder") return folder;
      if (starts_with("Footer: ")) {
        folder->set_footer(gen_unescape_line(m_line.substr(8)));
        continue;
      }
      // The line opens a child, and read_object starts by fetching a line, so it has to be handed
      // back.
      m_pushed_back = true;
      std::unique_ptr<RDB_OBJECT> child = read_object(true);
      // The reason is already recorded where the child failed; the unique_ptr frees the folder and
      // the children it holds.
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
    if (next_line()) {
      // Set before the column types and the rows are read, since both steps ask the table whether
      // its rows are uneven.
      if (m_line == "Rows: uneven")
        table->set_uneven_rows(true);
      else
        m_pushed_back = true;
    }
    for (unsigned column = 0; column < types.size(); ++column) {
      if (table->get_uneven_rows() && types[column] != RDB_COLUMN_STRING)
        return fail("a table of uneven rows has text columns only");
      table->set_column_type(column, types[column]);
    }
    if (!read_rows(*table, types.size()) || !read_footer(*table)) return nullptr;
    return table;
  }

  std::unique_ptr<RDB_OBJECT> read_summary(std::string name) {
    auto summary = std::make_unique<RDB_SUMMARY_TABLE_OBJECT>(std::move(name));
    // The input may end right after the title: rows, footer and gauges are each optional.
    if (!next_line()) return summary;
    m_pushed_back = true;
    // A summary's box has no heading and no types: each row is two text cells.
    if (is_border() && !read_boxed_rows(*summary, 2, false)) return nullptr;
    if (!read_footer(*summary)) return nullptr;
    if (!next_line()) return summary;
    if (!starts_with("Gauges: ")) {
      m_pushed_back = true;
      return summary;
    }
    auto gauges = std::make_unique<RDB_GAUGES_OBJECT>(gen_unescape_line(m_line.substr(8)), RDB_MAX_GAUGES);
    // "Gauge " with its blank doesn't match a "Gauges: " line, so a second heading of that kind
    // ends the loop. Until set_gauges the unique_ptr owns the gauges, and a bad line frees them.
    while (next_line()) {
      if (!starts_with("Gauge ")) {
        m_pushed_back = true;
        break;
      }
      if (!read_gauge(*gauges)) return nullptr;
    }
    summary->set_gauges(gauges.release());
    return summary;
  }

  // A footer is optional, so this returns true either way and can be chained with the steps that
  // may fail.
  bool read_footer(RDB_OBJECT& object) {
    if (!next_line()) return true;
    if (starts_with("Footer: "))
      object.set_footer(gen_unescape_line(m_line.substr(8)));
    else
      m_pushed_back = true;
    return true;
  }

  // "Gauge <slot>: <name> = <value> (<minimum> to <maximum>) <flag> <flag>", read
  // from the right, as the name may hold anything.
  bool read_gauge(RDB_GAUGES_OBJECT& gauges) {
    // Take "Gauge 2: Load = 5 (0 to 10) true false": the first ": " ends slot 2, the flags and the
    // ")" come off the right, and "Load = 5 (0 to 10" is left. There " (" is at 8, " to " at 11
    // and " = " at 4, which gives minimum 0, maximum 10, value 5 and the name "Load".
    std::string_view line = m_line;
    line.remove_prefix(6);
    std::size_t const colon = line.find(": ");
    long long slot = 0, value = 0, minimum = 0, maximum = 0;
    bool first = false, second = false;
    if (colon == std::string_view::npos || !rdb_parse_int(std::string(line.substr(0, colon)), slot))
      return fail("a gauge's slot expected"), false;
    // Checked as long long, before the casts to int below could turn a huge number into a valid
    // slot.
    if (slot < 0 || slot >= gauges.get_slot_count())
      return fail("gauge slot " + std::to_string(slot) + " is not below " + std::to_string(gauges.get_slot_count())),
             false;
    if (gauges.get_data_at(static_cast<int>(slot))) return fail("gauge slot " + std::to_string(slot) + " twice"), false;
    line.remove_prefix(colon + 2);
    // The last word is the second flag, so it has to be taken first.
    if (!take_flag(line, second) || !take_flag(line, first) || !line.ends_with(')'))
      return fail("a gauge ends in \"(<minimum> to <maximum>) <flag> <flag>\""), false;
    line.remove_suffix(1);
    std::size_t const open = line.rfind(" (");
    std::size_t const to = line.rfind(" to ");
    // The search starts at the bracket and runs left, so a name such as "a = b" keeps its own " =
    // ".
    std::size_t const equals = open == std::string_view::npos ? open : line.rfind(" = ", open);
    if (to == std::string_view::npos || equals == std::string_view::npos || to < open ||
        !take_int(line.substr(open + 2, to - open - 2), minimum) || !take_int(line.substr(to + 4), maximum) ||
        !take_int(line.substr(equals + 3, open - equals - 3), value))
      return fail("a gauge reads \"<name> = <value> (<minimum> to <maximum>)\""), false;
    gauges.set_data_at(static_cast<int>(slot),
                       new RDB_GAUGES_DATA_ELEMENT(gen_unescape_line(line.substr(0, equals)), first,
                                                   static_cast<int>(minimum), static_cast<int>(maximum),
                                                   static_cast<int>(value), second));
    return true;
  }

  // The last word of the line, "true" or "false", taken off with its blank.
  static bool take_flag(std::string_view& line, bool& on) {
    std::size_t const blank = line.rfind(' ');
    if (blank == std::string_view::npos) return false;
    std::string_view const word = line.substr(blank + 1);
    if (word != "true" && word != "false") return false;
    on = word == "true";
    line.remove_suffix(line.size() - blank);
    return true;
  }

  // Parsed as long long and held to int's range, so the casts in read_gauge lose nothing.
  static bool take_int(std::string_view text, long long& value) {
    return rdb_parse_int(std::string(text), value) && value >= std::numeric_limits<int>::min() &&
           value <= std::numeric_limits<int>::max();
  }

  bool read_rows(RDB_TABLE_OBJECT& table, std::size_t columns) {
    if (!next_line()) return true;
    m_pushed_back = true;
    return !is_border() || read_boxed_rows(table, columns, true);
  }

  // Rows between borders; with a heading, its row and a border come first, and a table
  // of its heading alone ends at that border, as it is written.
  bool read_boxed_rows(RDB_TABLE_OBJECT& table, std::size_t columns, bool heading) {
    // Takes the opening border, which the caller has seen and pushed back.
    next_line();
    if (heading && (!next_line() || !read_row(table, columns, false) || !next_line() || !is_border()))
      return fail_row();
    // Border, heading, border and then a line without a bar is a whole table; going on would
    // demand a closing border that write_table doesn't write.
    if (heading && !next_row_follows()) return true;
    for (;;) {
      if (!next_line()) return fail("closing border expected"), false;
      if (is_border()) return true;
      // `heading` doubles as `typed`: rows under a heading follow the column types, a summary's
      // rows are text.
      if (!read_row(table, columns, heading)) return fail_row();
    }
  }

  // Whether the next line is a row's; the line stays to be read.
  bool next_row_follows() {
    if (!next_line()) return false;
    m_pushed_back = true;
    return starts_with("|");
  }

  // A row's cells are counted before any is made, so a row of another count costs nothing.
  bool read_row(RDB_TABLE_OBJECT& table, std::size_t columns, bool typed) {
    bool const any_length = table.get_uneven_rows();
    // A lone bar is a row without cells. As the first row of a table with columns it would be an
    // empty heading, so it falls through and is refused by the count.
    if (m_line == "|" && (any_length || columns == 0 || table.get_row_count() > 0))
      return table.add_mixed_row(new RDB_TABLE_ROW), true;
    if (m_line != "|" && (m_line.size() < 2 || m_line.front() != '|' || m_line.back() != '|'))
      return m_reason = "a row is its cells between bars", false;
    std::size_t const count = cell_count();
    if (count != columns && !any_length) return m_reason = "the row has " + std::to_string(count) + " cells", false;
    RDB_TABLE_CELLS cells;
    cells.reserve(count);
    std::size_t at = 1;
    for (std::size_t column = 0; column < count; ++column) {
      CELL_TEXT const text = next_cell(at);
      RDB_COLUMN_TYPE const type = typed ? table.get_column_type(static_cast<unsigned>(column)) : RDB_COLUMN_STRING;
      // An unknown escape yields a null cell just as text of the wrong type does, so both end in
      // the message below.
      cells.emplace_back(text.ok ? make_cell(text.text, type) : nullptr);
      if (!cells.back()) return m_reason = "cell " + std::to_string(column + 1) + " is not of type " + TYPE_NAMES[type], false;
    }
    auto row = std::make_unique<RDB_TABLE_ROW>();
    // Room is reserved first so that the pushes need no allocation. The cells let go only once the
    // row holds each pointer, so running out of memory before that leaves them as owners.
    row->reserve(count);
    for (auto& cell : cells) row->push_back(cell.get());
    for (auto& cell : cells) static_cast<void>(cell.release());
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
          // The cell carries the text as it was read beside the number and its count of decimals.
          cell->set_string(text);
          return cell;
        }
      default:
        return new RDB_TABLE_STRING_ELEMENT(text);
    }
  }

  // The bars after a row line's first that no '\\' escapes: one a cell.
  std::size_t cell_count() const {
    // "| a | b |" gives 2 and "| a\|b |" gives 1, as the character after a backslash is skipped.
    // next_cell must step over escapes in the same way, or count and cells would disagree.
    std::size_t bars = 0;
    for (std::size_t i = 1; i < m_line.size(); ++i) {
      if (m_line[i] == '\\' && i + 1 < m_line.size()) ++i;
      else if (m_line[i] == '|') ++bars;
    }
    return bars;
  }

  // The cell from `at` to its closing bar, unescaped, without its padding (blanks that
  // are not escaped, at either end); `at` moves past the bar.
  CELL_TEXT next_cell(std::size_t& at) const {
    CELL_TEXT cell;
    std::size_t kept = 0;  // the text's length up to its last character that is no padding
    for (; at < m_line.size(); ++at) {
      // Leading blanks are dropped while the text is empty; later ones are added, but only an
      // escaped blank or another character moves `kept`. "x y" and two blanks of padding build 5
      // characters with `kept` at 3, so the resize leaves "x y".
      char c = m_line[at];
      bool const escaped = c == '\\' && at + 1 < m_line.size();
      if (escaped) {
        char const next = m_line[++at];
        cell.ok = cell.ok && (next == '\\' || next == '|' || next == ' ' || next == 'n');
        c = next == 'n' ? '\n' : next;
      } else if (c == '|') {
        ++at;
        break;
      } else if (c == ' ' && cell.text.empty()) {
        continue;
      }
      cell.text += c;
      if (escaped || c != ' ') kept = cell.text.size();
    }
    cell.text.resize(kept);
    return cell;
  }

  bool next_line() {
    // The pushed-back line is still in m_line and was counted when first read, so the line number
    // stays right. There is room for one such line only.
    if (m_pushed_back) return m_pushed_back = false, true;
    if (!std::getline(m_in, m_line)) return false;
    ++m_line_number;
    return true;
  }
  bool starts_with(char const* prefix) const { return m_line.rfind(prefix, 0) == 0; }
  // The first character decides; the dashes and the column widths aren't compared.
  bool is_border() const { return !m_line.empty() && m_line.front() == '+'; }
  bool fail_row() { return fail(m_reason.empty() ? "malformed row" : m_reason), false; }
  // Returns a null pointer so that methods returning an object can return the failure itself; bool
  // methods add ", false".
  std::nullptr_t fail(std::string const& reason) { return fail_at(m_line_number, reason); }
  std::nullptr_t fail_at(unsigned line, std::string const& reason) {
    // The first reason wins, so a later failure on the way up can't hide the line where the
    // trouble began.
    if (m_error.empty()) m_error = "line " + std::to_string(line) + ": " + reason;
    return nullptr;
  }

  std::istream& m_in;
  std::string m_line;
  std::string m_error;
  // Why read_row refused a row; fail_row turns it into the error, with the line number added.
  std::string m_reason;
  unsigned m_line_number = 0;
  int m_depth = 0;
  bool m_pushed_back = false;
};

}  // namespace

void rdb_write_text(std::ostream& out, RDB_OBJECT const& object) {
  // Summary before table, for the same reason as in kind_of; but here an object of no known kind
  // writes nothing.
  if (auto const* summary = dynamic_cast<RDB_SUMMARY_TABLE_OBJECT const*>(&object)) {
    TABLE_WRITER(out, *summary).write_summary(*summary);
  } else if (auto const* table = dynamic_cast<RDB_TABLE_OBJECT const*>(&object)) {
    TABLE_WRITER(out, *table).write_table();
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
  // Declared outside the try block so that the handler can still ask for the line reached.
  TEXT_READER reader(in);
  std::unique_ptr<RDB_OBJECT> object;
  bool more = false;
  try {
    object = reader.read_object();
    more = object && !reader.at_end();
  } catch (std::bad_alloc const&) {  // what was made so far is given back by now
    if (error) *error = "line " + std::to_string(reader.line_number()) + ": there is not enough memory for the report";
    return nullptr;
  }
  if (more) {
    object.reset();
    if (error) *error = "text after the report object";
    return nullptr;
  }
  // On success `error` is left as it was, so callers should go by the returned pointer.
  if (!object && error) *error = reader.error();
  return object;
}

std::unique_ptr<RDB_OBJECT> rdb_from_text(std::string const& text, std::string* error) {
  std::istringstream in(text);
  return rdb_read_text(in, error);
}

bool rdb_write_report_file(std::string const& path, std::string* problem) {
  // An empty report counts as success and leaves the path alone, so a file already there stays.
  if (rdb_get_report().get_objects().empty()) return true;
  if (std::string const other = fio_describe_non_regular_file(path); !other.empty()) {
    if (problem) *problem = "it is " + other;
    return false;
  }
  // The whole text is built in memory before the file function is called, so a failure while
  // building it leaves the path untouched.
  return fio_write_file_atomically(path, rdb_to_text(rdb_get_report()), problem);
}
