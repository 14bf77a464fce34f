/*
 * Parses a settings file into assignments and writes it back with as little change as possible. A
 * LINE keeps its original text and, for a setting, a pointer to its assignment; on writing,
 * untouched lines go out as they were read, edited ones are formatted anew, removed ones are
 * dropped and new assignments are appended. Edit counts, the last order number and the clear
 * count, taken at parse, clear or write, form the baseline that tells these cases apart. Transient
 * assignments are not written.
 */
#include "acf/acf_settings_file.h"

#include <algorithm>
#include <cctype>

#include <sys/stat.h>

#include "fio/fio_file.h"

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
// The cast matters: std::isalpha is undefined for a negative char, which a byte above 127 can be.
bool is_word_start(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A cursor over one line. It holds a view, so the text must outlive the reader.
class LINE_READER {
 public:
  explicit LINE_READER(std::string_view text) : m_text(text) {}

  void skip_blanks() {
    while (m_at < m_text.size() && is_blank(m_text[m_at])) ++m_at;
  }
  bool at_end() const { return m_at >= m_text.size(); }
  bool at(char c) const { return !at_end() && m_text[m_at] == c; }
  // Does not check for the end; callers test at() first.
  void advance() { ++m_at; }
  std::string_view rest() const { return m_text.substr(m_at); }

  // On false neither the position nor the word changes, which is why read_option reports an
  // unreadable option name as empty.
  bool read_word(std::string& word) {
    if (at_end() || !is_word_start(m_text[m_at])) return false;
    std::size_t const first = m_at;
    while (m_at < m_text.size() && is_word_char(m_text[m_at])) ++m_at;
    word.assign(m_text.substr(first, m_at - first));
    return true;
  }
  // A quoted or bare value; false, with the reason, for an unterminated quote.
  bool read_value(std::string& value, std::string& why) {
    value.clear();
    // A bare value ends at a blank, '#' or '"', so 12#x gives 12 and leaves #x to be read as a
    // comment.
    if (!at('"')) {
      std::size_t const first = m_at;
      while (m_at < m_text.size() && !is_blank(m_text[m_at]) && m_text[m_at] != '#' &&
             m_text[m_at] != '"')
        ++m_at;
      value.assign(m_text.substr(first, m_at - first));
      return true;
    }
    for (++m_at; m_at < m_text.size(); ++m_at) {
      char const c = m_text[m_at];
      if (c == '"') {
        ++m_at;
        return true;
      }
      // Three escapes are known: a quote, a backslash and n for a line end. Before another
      // character the backslash stays, so "a\tb" in a file is four characters. At the end of the
      // text next is a null character, which matches none of them.
      char const next = m_at + 1 < m_text.size() ? m_text[m_at + 1] : '\0';
      if (c == '\\' && (next == '"' || next == '\\' || next == 'n')) {
        ++m_at;
        value += next == 'n' ? '\n' : next;
        continue;
      }
      value += c;
    }
    why = "unterminated quoted text";
    return false;
  }
  std::string_view read_token() {
    std::size_t const first = m_at;
    while (m_at < m_text.size() && !is_blank(m_text[m_at])) ++m_at;
    return m_text.substr(first, m_at - first);
  }

 private:
  std::string_view m_text;
  std::size_t m_at = 0;
};

// The fields read so far stay in the line. ACF_SETTINGS_FILE::parse needs the name to decide
// whether the fault concerns a known variable.
ACF_SETTINGS_LINE malformed(ACF_SETTINGS_LINE line, std::string why) {
  line.kind = ACF_SETTINGS_LINE::MALFORMED;
  line.why = std::move(why);
  return line;
}

// Reads "-from x" or "-to x" into the line; the reason when it cannot.
bool read_option(LINE_READER& reader, ACF_SETTINGS_LINE& line, std::string& why) {
  reader.advance();  // '-'
  std::string option;
  reader.read_word(option);
  std::string* slot = option == "to" ? &line.target : option == "from" ? &line.source : nullptr;
  if (!slot) {
    why = "unknown option -" + option;
    return false;
  }
  // An empty name is refused below, so a slot that holds text has been filled by an earlier
  // option.
  if (!slot->empty()) {
    why = "-" + option + " given twice";
    return false;
  }
  reader.skip_blanks();
  if (reader.at_end() || reader.at('#')) {
    why = "-" + option + " needs a name";
    return false;
  }
  if (!reader.read_value(*slot, why)) return false;
  // This catches a quoted empty name; a bare one has at least one character here, since the end
  // and '#' were ruled out above.
  if (slot->empty()) {
    why = "-" + option + " needs a name";
    return false;
  }
  return true;
}

}  // namespace

ACF_SETTINGS_LINE acf_parse_settings_line(std::string_view text) {
  // Drops the carriage return of a CRLF line end, which would otherwise become part of a bare
  // value.
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  ACF_SETTINGS_LINE line;
  LINE_READER reader(text);
  reader.skip_blanks();
  if (reader.at_end() || reader.at('#')) return line;
  // Stands for the returns before the '=' is found; after that the line is either malformed or an
  // assignment.
  line.kind = ACF_SETTINGS_LINE::NOT_ASSIGNMENT;
  if (!reader.read_word(line.name)) return line;
  reader.skip_blanks();
  if (!reader.at('=')) return line;
  reader.advance();
  reader.skip_blanks();
  if (reader.at_end() || reader.at('#')) return malformed(std::move(line), "missing value");
  std::string why;
  if (!reader.read_value(line.value, why)) return malformed(std::move(line), why);
  for (;;) {
    // A '-' opens an option just after a blank. In a-to the dash belongs to the bare value, while
    // "a"-to b is refused as unexpected text. The end is tested first because front() needs a
    // character.
    bool const blank_before = reader.at_end() || reader.rest().front() == ' ' ||
                              reader.rest().front() == '\t';
    reader.skip_blanks();
    if (reader.at_end()) break;
    if (reader.at('#')) {
      // The comment keeps its '#', so current_lines can append it as it is.
      line.comment.assign(reader.rest());
      break;
    }
    if (reader.at('-') && blank_before) {
      if (!read_option(reader, line, why)) return malformed(std::move(line), why);
      continue;
    }
    std::string const token(reader.read_token());
    return malformed(std::move(line),
                     "unexpected text '" + token + "' (put a value that holds blanks in quotes)");
  }
  line.kind = ACF_SETTINGS_LINE::ASSIGNMENT;
  return line;
}

// Writes the source before the target; the parser accepts the two in either order.
std::string acf_format_assignment(HDB_ASSIGNMENT const& assignment) {
  std::string text = acf_variable_type_to_string(assignment.get_type());
  text += " = ";
  text += assignment.get_value(true);
  if (!assignment.get_source().empty()) text += " -from " + hdb_quote_text(assignment.get_source());
  if (!assignment.get_target().empty()) text += " -to " + hdb_quote_text(assignment.get_target());
  return text;
}

// The reasons name the file the user knows, never the temporary beside it.
bool acf_write_file_atomically(std::string const& path, std::string_view text,
                               std::string* error) {
  std::string why;
  if (fio_write_file_atomically(path, text, &why)) return true;
  if (error) *error = "cannot write " + why;
  return false;
}

bool acf_read_file(std::string const& path, std::string& text, std::string* error) {
  std::string why;
  if (fio_read_small_file(path, text, &why)) return true;
  if (error) *error = "cannot read " + path + ": " + why;
  return false;
}

// A file that cannot be examined, for instance a missing one, is not read-only, so it can still be
// created. The test is the owner's write bit, not the rights of the process: mode 0444 is
// read-only, 0644 is not.
bool acf_is_read_only_file(std::string const& path) {
  struct stat file {};
  return ::stat(path.c_str(), &file) == 0 && (file.st_mode & S_IWUSR) == 0;
}

bool acf_are_read_only_settings(std::string const& settings_path, std::string const& project_path) {
  return acf_is_read_only_file(settings_path) || acf_is_read_only_file(project_path);
}

// ACF_SETTINGS_FILE

bool ACF_SETTINGS_FILE::parse(std::string_view text, std::string const& file_name,
                              std::string* error) {
  // An upper bound: "A\nB\n" counts 3 for two lines.
  std::size_t const line_count = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  // Everything is built in locals and moved into the members at the end, so a failed parse leaves
  // the earlier content as it was.
  std::vector<LINE> lines;
  lines.reserve(line_count);
  HDB_ASGN_CONTAINER assignments;
  // The reservation stops at 4194304 entries, however many lines the text has.
  assignments.reserve(std::min<std::size_t>(line_count, std::size_t{1} << 22));
  std::vector<std::string> warnings;
  int number = 0;
  for (std::size_t first = 0; first < text.size();) {
    std::size_t end = text.find('\n', first);
    if (end == std::string_view::npos) end = text.size();
    std::string_view const raw = text.substr(first, end - first);
    first = end + 1;
    ++number;

    LINE& line = lines.emplace_back();
    line.text.assign(raw);
    ACF_SETTINGS_LINE const parsed = acf_parse_settings_line(raw);
    if (parsed.kind == ACF_SETTINGS_LINE::COMMENT) continue;
    ACF_VARIABLE_TYPE_ENUM const variable =
        parsed.name.empty() ? ACF_VARIABLE_NONE : acf_string_to_variable_type_enum(parsed.name);
    if (variable == ACF_VARIABLE_NONE) {  // kept as it is; "NAME = ..." of another tool silently
      // A malformed line with an unknown name passes silently too, since its syntax may be that of
      // another tool.
      if (parsed.kind == ACF_SETTINGS_LINE::NOT_ASSIGNMENT)
        warnings.push_back(file_name + ":" + std::to_string(number) +
                           ": the line is no setting (NAME = value) and is kept as it is");
      continue;
    }

    // For a known variable a bad line refuses the whole file, rather than losing a setting
    // unnoticed.
    std::string why = parsed.kind == ACF_SETTINGS_LINE::MALFORMED ? parsed.why
                      : parsed.kind == ACF_SETTINGS_LINE::NOT_ASSIGNMENT
                          ? "expected '=' after " + parsed.name
                          : std::string();
    if (why.empty()) {
      line.assignment =
          assignments.add_assignment(variable, parsed.value, parsed.target, parsed.source, &why);
      line.comment = parsed.comment;
    }
    if (!line.assignment) {
      if (error) *error = file_name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
  }
  m_lines = std::move(lines);
  // The lines point at assignments inside the container, so this relies on the move leaving them
  // at their addresses.
  m_assignments = std::move(assignments);
  // Assignments with a higher order number than this one were added after the parse.
  m_base_order = m_assignments.get_last_order();
  m_base_clears = m_assignments.get_clear_count();
  m_final_line_end = text.empty() || text.back() == '\n';
  m_warnings = std::move(warnings);
  return true;
}

bool ACF_SETTINGS_FILE::read(std::string const& path, std::string* error) {
  std::string text;
  return acf_read_file(path, text, error) && parse(text, path, error);
}

void ACF_SETTINGS_FILE::clear() {
  m_lines.clear();
  m_warnings.clear();
  m_assignments.clear();
  // Taken after the container is cleared, so that a cleared object does not count as modified.
  m_base_order = m_assignments.get_last_order();
  m_base_clears = m_assignments.get_clear_count();
  m_final_line_end = true;
}

// The clear count comes first: after a clear of the container the pointer may no longer be
// followed.
bool ACF_SETTINGS_FILE::line_gone(LINE const& line) const {
  return line.assignment &&
         (m_assignments.get_clear_count() != m_base_clears || line.assignment->is_removed());
}

// Follows the assignment pointer, so line_gone must have returned false first; both callers keep
// that order.
bool ACF_SETTINGS_FILE::line_changed(LINE const& line) const {
  return line.assignment && line.edits != line.assignment->get_edit_count();
}

// With a base order of 10, order 11 is new and 10 is not. Once the container was cleared since the
// baseline, the order no longer counts and what it holds now is new.
bool ACF_SETTINGS_FILE::is_new(HDB_ASSIGNMENT const& assignment) const {
  return !assignment.is_transient() &&
         (assignment.get_order() > m_base_order ||
          m_assignments.get_clear_count() != m_base_clears);
}

std::vector<ACF_SETTINGS_FILE::LINE> ACF_SETTINGS_FILE::current_lines(bool& appended) const {
  std::vector<LINE> lines;
  lines.reserve(m_lines.size());
  for (LINE const& line : m_lines) {
    if (line_gone(line)) continue;
    LINE& kept = lines.emplace_back(line);
    if (line_changed(line)) {
      kept.text = acf_format_assignment(*line.assignment);
      if (!line.comment.empty()) kept.text += "  " + line.comment;
      // Takes over the current edit count, so the line counts as unchanged once write stores it.
      kept.edits = line.assignment->get_edit_count();
    }
  }
  appended = false;
  m_assignments.for_each_assignment([&](HDB_OPTION& assignment) {
    if (!is_new(assignment)) return;
    LINE& added = lines.emplace_back();
    added.text = acf_format_assignment(assignment);
    added.assignment = &assignment;
    added.edits = assignment.get_edit_count();
    appended = true;
  });
  return lines;
}

// A file read without a final line end keeps that form until an assignment is appended: lines A
// and B give "A\nB", or "A\nB\n" after an append. No lines give an empty text.
std::string ACF_SETTINGS_FILE::join(std::vector<LINE> const& lines, bool appended) const {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i) text += '\n';
    text += lines[i].text;
  }
  if (!lines.empty() && (m_final_line_end || appended)) text += '\n';
  return text;
}

std::string ACF_SETTINGS_FILE::render() const {
  bool appended = false;
  std::vector<LINE> const lines = current_lines(appended);
  return join(lines, appended);
}

// The baseline moves forward after the file is written; when writing fails, the settings stay
// modified and can be saved again.
bool ACF_SETTINGS_FILE::write(std::string const& path, std::string* error) {
  bool appended = false;
  std::vector<LINE> lines = current_lines(appended);
  if (!acf_write_file_atomically(path, join(lines, appended), error)) return false;
  // An empty file counts as ending properly, as in parse and clear.
  m_final_line_end = m_final_line_end || appended || lines.empty();
  m_lines = std::move(lines);
  m_base_order = m_assignments.get_last_order();
  m_base_clears = m_assignments.get_clear_count();
  return true;
}

// Compares counters without formatting text. Transient assignments do not make the settings
// modified.
bool ACF_SETTINGS_FILE::is_modified() const {
  for (LINE const& line : m_lines)
    if (line_gone(line) || line_changed(line)) return true;
  bool added = false;
  m_assignments.for_each_assignment([&](HDB_OPTION& assignment) { added = added || is_new(assignment); });
  return added;
}

void ACF_SETTINGS_FILE::file_into(HDB_CHIP& chip) const {
  m_assignments.for_each_assignment([&](HDB_OPTION const& option) {
    if (!option.is_transient()) chip.file_assignment(option);
  });
}
