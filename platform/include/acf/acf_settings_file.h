#pragma once
// Settings files: text a person edits by hand, one entry a line.
//
//   # a comment
//   FAMILY = "Wyvrel"
//   DEVICE = AUTO                          # a trailing comment
//   LOCATION = "PIN_A3" -to "top|data_in[0]"
//   BLOCK_MERGE_FROM = ON -from "top|a" -to "top|b"
//
// A line is a settings variable's name (any case), "=", a value, and then
// optionally "-from <source>" and "-to <target>" in either order; a value, source or
// target with blanks, quotes or '#' is written in double quotes, inside which a
// backslash makes the next " or backslash an ordinary character. A target may be
// a pattern with * and ?. Targets and sources are instance paths as
// HDB_INSTANCE_NAME::get_hierarchy_path gives them ("top|sub|name").
//
// Lines whose first word is not a settings variable's name are kept as they are
// (they may come from a newer version); so are blank lines and comments. A line
// that names a variable but does not read as an assignment of a valid value is
// an error that names the file and the line, and nothing of the file is taken.
// Writing keeps every line that was not changed byte for byte, rewrites changed
// assignments, drops removed ones and appends new ones; it writes to a
// temporary file and renames it over the old one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hdb/hdb_asgn_container.h"
#include "hdb/hdb_section.h"

// One line, split into its parts.
struct ACF_SETTINGS_LINE {
  enum KIND {
    COMMENT,         // blank, or a comment
    ASSIGNMENT,      // name = value [-from source] [-to target] [# comment]
    NOT_ASSIGNMENT,  // anything else; `name` holds its first word, if it has one
    MALFORMED        // a name and "=", then text that does not read; `why` says what is wrong
  };
  KIND kind = COMMENT;
  std::string name;
  std::string value;
  std::string source;
  std::string target;
  std::string comment;  // a trailing comment with its '#', or empty
  std::string why;
};

// Splits one line (without its line end; a trailing carriage return is ignored).
ACF_SETTINGS_LINE acf_parse_settings_line(std::string_view line);
// The text's line as a settings file writes it: NAME = "value" [-from "s"] [-to "t"].
std::string acf_format_assignment(HDB_ASSIGNMENT const& assignment);

// Writes the text as fio_write_file_atomically does (a fresh temporary beside the path,
// created exclusively, never through a link or named pipe, renamed over the path with
// an existing file's mode bits). False, with the reason naming the path, on failure;
// the old file is then untouched.
bool acf_write_file_atomically(std::string const& path, std::string_view text,
                               std::string* error);
// Reads a whole project or settings file (at most FIO_SMALL_FILE_MOST bytes); false, with
// the reason, when it cannot.
bool acf_read_file(std::string const& path, std::string& text, std::string* error);
// Whether the file exists and its mode bits deny the owner writing.
bool acf_is_read_only_file(std::string const& path);
// Whether a revision's settings are read-only, as every save takes them: its settings
// file or the project file is.
bool acf_are_read_only_settings(std::string const& settings_path, std::string const& project_path);

class ACF_SETTINGS_FILE {
 public:
  // Replaces the contents by the text's. False, with "<file_name>:<line>: reason"
  // in `error`, for a malformed text; the contents are then as they were.
  bool parse(std::string_view text, std::string const& file_name, std::string* error);
  bool read(std::string const& path, std::string* error);
  // The file's text as writing would give it.
  std::string render() const;
  // Writes render() atomically; after success the written text is what later
  // writes keep.
  bool write(std::string const& path, std::string* error);
  void clear();

  HDB_ASGN_CONTAINER& get_assignments() { return m_assignments; }
  HDB_ASGN_CONTAINER const& get_assignments() const { return m_assignments; }
  // Files a copy of every assignment (transient ones aside) into the chip, each where
  // the chip keeps its kind (HDB_CHIP::file_assignment).
  void file_into(HDB_CHIP& chip) const;
  // Whether assignments were changed, removed or added (transient ones aside)
  // since the file was read or last written.
  bool is_modified() const;
  // The lines of the last parse that are no setting (not "NAME = value" of a known
  // name), each as "<file_name>:<line>: ...": they are kept as they are.
  std::vector<std::string> const& get_warnings() const { return m_warnings; }

 private:
  struct LINE {
    std::string text;                   // the line as read, without its line end
    HDB_OPTION* assignment = nullptr;   // null for lines kept as they are
    std::uint32_t edits = 0;            // the assignment's edit count when read
    std::string comment;                // its trailing comment
  };
  bool line_gone(LINE const& line) const;
  bool line_changed(LINE const& line) const;
  bool is_new(HDB_ASSIGNMENT const& assignment) const;
  // The lines writing would give; `appended` tells whether new ones were added.
  std::vector<LINE> current_lines(bool& appended) const;
  std::string join(std::vector<LINE> const& lines, bool appended) const;

  std::vector<LINE> m_lines;
  HDB_ASGN_CONTAINER m_assignments;
  std::uint64_t m_base_order = 0;   // assignments of a higher order are new
  std::uint64_t m_base_clears = 0;  // a clear() since makes every line's assignment gone
  bool m_final_line_end = true;
  std::vector<std::string> m_warnings;
};
