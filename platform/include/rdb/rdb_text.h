#pragma once
// The text form of report tables, summaries and folders.
//
//   Table: Pin Checks
//   Types: string int
//   +----------+-------+
//   | Pin Name | Count |
//   +----------+-------+
//   | clk      |    12 |
//   +----------+-------+
//   Footer: text
//
// Columns are padded to their widest cell: text to the left, numbers to the right.
// In cell texts '|' and '\' are escaped with '\' and line feeds are written "\n". A
// blank row is a line holding "|"; a table of its heading alone ends at the heading's
// border. A table of uneven rows has the line "Rows: uneven" after its "Types:" line,
// as many columns as its longest row, and each row with its own cells.
//
// A summary has no heading and no types; its gauges follow its footer, one line a
// filled slot:
//
//   Summary: Fitter Summary
//   +------------+----------+
//   | Total pins | 12 / 100 |
//   +------------+----------+
//   Gauges: Testing Gauges
//   Gauge 0: Total pins = 12 (0 to 100) false false
//
// A gauge set reads back with RDB_MAX_GAUGES slots.
//
// A folder is "Folder: name", its objects, "End folder". A child kept out of the
// text report is left out, or, when it has a note, written as its "Table: name"
// (or "Summary:", "Folder:") line and "Note: note" in place of its contents, each
// further line of the note on a line of its own after six blanks; it reads back as an
// object of that kind without contents, not written to ASCII, with the note. Names,
// footers and each line of a note keep their text to the end of the line (line feeds
// in names and footers written "\n"). Location and instance-group cells are written as their text and read
// back as text cells.
#include <iosfwd>
#include <memory>
#include <string>

#include "rdb/rdb_table.h"

// An object is written whole, even when it is kept out of its folder's text.
void rdb_write_text(std::ostream& out, RDB_OBJECT const& object);
std::string rdb_to_text(RDB_OBJECT const& object);

// The report file of a run ("<project>.<short app name>.rpt" beside the project): the
// text form of the running compilation's report (rdb_get_report), written whole
// through fio_write_file_atomically when the report holds any object. True when written
// or when there is nothing to write; false, the file as it was and the reason in
// `problem`, when it cannot be written or anything but a regular file stands there.
// The executable framework calls it when its run ends; a program of another kind
// calls it at its end.
bool rdb_write_report_file(std::string const& path, std::string* problem);

// Reads one table, summary or folder; null on malformed text, with "line N: reason"
// in error. A note stands only for a folder's object and holds text; folders nest at
// most 512 deep; a text whose objects memory cannot hold is refused so too.
std::unique_ptr<RDB_OBJECT> rdb_read_text(std::istream& in, std::string* error);
std::unique_ptr<RDB_OBJECT> rdb_from_text(std::string const& text, std::string* error);
