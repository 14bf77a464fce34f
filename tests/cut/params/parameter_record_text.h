/*
 * Turns each record into one line of text, the list overload calling the single-record one in list
 * order, so that a failed comparison of two lists shows the record that differs.
 */
#pragma once
// Test helper: listed parameter records as "name type text-or-number", for comparing
// whole lists.
#include <string>
#include <vector>

#include "cut_parameter_util_sys.h"

inline std::string shown(CUT_ATOM_PARAMETER const& record) {
  // Only an INTEGER record is read as a number; the other types, bit vectors among them, are read
  // as text.
  std::string const value = record.get_type() == CUT_ATOM_PARAMETER::INTEGER ? std::to_string(record.get_int_value())
                                                                             : record.get_string_value();
  return record.get_name() + " " + std::to_string(record.get_type()) + " " + value;
}

inline std::vector<std::string> shown(std::vector<CUT_ATOM_PARAMETER> const& records) {
  std::vector<std::string> rows;
  for (CUT_ATOM_PARAMETER const& record : records) rows.push_back(shown(record));
  return rows;
}
