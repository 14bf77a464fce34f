#pragma once
// Atom parameter listing: an atom's parameters as named, typed records in a fixed order,
// appended to the caller's empty vector.
#include <string>
#include <vector>

#include "cut_export_sys.h"

class CDB_ATOM_NODE;
class CUT_PARAMETER_UTIL_IMPL;
class CUT_UTIL;

// One listed parameter: a name and a value of one type. The type says which value
// members hold: a copy or an assignment carries those alone, and a getter of another
// member is an internal error.
class CUT_EXPORT CUT_ATOM_PARAMETER {
 public:
  // The numbers cross the library's interface and stay as they are.
  enum VALUE_TYPE : int {
    UNDEFINED = 0,   // a default record only; truth value false
    INTEGER = 1,     // the number
    STRING = 2,      // the text
    HEX_STRING = 3,  // the text, hexadecimal digits
    BOOLEAN = 4,     // the truth value
    BIT_VECTOR = 5,  // the text, one "0" or "1" per bit, highest bit first
    ENUM = 6,        // the number and the text
  };

  CUT_ATOM_PARAMETER();
  // A STRING record.
  CUT_ATOM_PARAMETER(std::string const& name, std::string const& value);
  // A record of the type as given, unchecked; its number and truth value are 0 and false.
  CUT_ATOM_PARAMETER(std::string const& name, std::string const& value, VALUE_TYPE type);
  // An INTEGER record, or a BOOLEAN one true for any value but 0; any other type is an
  // internal error.
  CUT_ATOM_PARAMETER(std::string const& name, int value, VALUE_TYPE type);
  // An ENUM record.
  CUT_ATOM_PARAMETER(std::string const& name, int value, std::string const& text);
  CUT_ATOM_PARAMETER(CUT_ATOM_PARAMETER const& other);
  CUT_ATOM_PARAMETER& operator=(CUT_ATOM_PARAMETER const& other);
  ~CUT_ATOM_PARAMETER();

  VALUE_TYPE get_type() const;
  std::string get_name() const;
  // STRING, HEX_STRING, BIT_VECTOR and ENUM records.
  std::string const& get_string_value() const;
  // INTEGER and ENUM records.
  int get_int_value() const;
  // BOOLEAN records.
  bool get_bool_value() const;

 private:
  void copy_value_of(CUT_ATOM_PARAMETER const& other);

  std::string m_name;
  VALUE_TYPE m_type = UNDEFINED;
  std::string m_string_value;
  union {
    int m_int_value = 0;
    bool m_bool_value;
  };
};

// The lister of one per-family utility context. One listing at a time: the list and the
// flags live in the lister while a listing runs.
class CUT_EXPORT CUT_PARAMETER_UTIL {
 public:
  // The context must outlive the facade; null is an internal error.
  explicit CUT_PARAMETER_UTIL(CUT_UTIL* cut_util);
  ~CUT_PARAMETER_UTIL();
  CUT_PARAMETER_UTIL(CUT_PARAMETER_UTIL const&) = delete;
  CUT_PARAMETER_UTIL& operator=(CUT_PARAMETER_UTIL const&) = delete;

  // Appends the atom's parameters to the list, which must be empty. `ignored_flag`
  // changes nothing; `extended_output` adds records to some hand-written lists.
  void get_parameter_list(CDB_ATOM_NODE* atom, std::vector<CUT_ATOM_PARAMETER>* param_list, bool ignored_flag,
                          bool extended_output);

 private:
  CUT_PARAMETER_UTIL_IMPL* m_impl = nullptr;
};
