#pragma once
// The text form of report tables and folders.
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
// blank row is a line holding "|". A folder is "Folder: name", its objects, "End
// folder". Names and footers keep their text to the end of the line.
#include <iosfwd>
#include <memory>
#include <string>

#include "rdb/rdb_table.h"

void rdb_write_text(std::ostream& out, RDB_OBJECT const& object);
std::string rdb_to_text(RDB_OBJECT const& object);

// Reads one table or folder; null on malformed text, with "line N: reason" in error.
std::unique_ptr<RDB_OBJECT> rdb_read_text(std::istream& in, std::string* error);
std::unique_ptr<RDB_OBJECT> rdb_from_text(std::string const& text, std::string* error);
