#pragma once
// A named enum parameter of pure dynamic I/O atoms whose values stand for numbers.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_io_sys.h"

class CUT_IO_NAMED_SETTING {
 public:
  using PARAM = KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>;
  using VALUE = CUT_ATOM_IO::ENUM_VALUE_SYMBOL;
  struct NAMED_VALUE {
    int number;
    char const* text;
  };
  static constexpr int ON = 1;
  static constexpr int OFF = 0;

  CUT_IO_NAMED_SETTING(char const* param, std::initializer_list<NAMED_VALUE> values) : m_param(param) {
    for (NAMED_VALUE const& value : values) m_values.emplace_back(value.number, VALUE(value.text));
  }

  // The ON/OFF setting of the parameter: values "<param>_ON" and "<param>_OFF".
  static CUT_IO_NAMED_SETTING on_off(char const* param) {
    std::string const name(param);
    return CUT_IO_NAMED_SETTING(param, {{ON, (name + "_ON").c_str()}, {OFF, (name + "_OFF").c_str()}});
  }

  // The number of the value the atom holds; `other` for a value outside the table or none.
  int read(CDB_ATOM_NODE const* atom, int other) const {
    KSYM const held = atom->as_dynamic()->get_enum_parameter_value(m_param);
    for (auto const& [number, value] : m_values)
      if (value.get_symbol() == held) return number;
    return other;
  }
  // Writes the value of the number; a number outside the table changes nothing.
  void write(CDB_ATOM_NODE* atom, int number) const {
    for (auto const& [known, value] : m_values)
      if (known == number) atom->as_dynamic()->set_enum_parameter_value(m_param, value);
  }
  // The ON/OFF form.
  bool is_on(CDB_ATOM_NODE const* atom) const { return read(atom, OFF) == ON; }
  void set_on(CDB_ATOM_NODE* atom, bool on) const { write(atom, on ? ON : OFF); }
  PARAM param() const { return m_param; }

 private:
  PARAM m_param;
  std::vector<std::pair<int, VALUE>> m_values;
};
