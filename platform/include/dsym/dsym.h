#pragma once
// Names and symbols of the netlist enumerations.
//
// Every value has a name: its row's enumerator name, or, without a row, its number in
// decimal (WYSIWYG types are named by their type words). Names are interned in the enumeration's symbol namespace, so the texts stay
// valid for the life of the process. The bound of an enumeration (dsym_get_max_enum)
// is one past its last valid value; callers also use it to mean "any" or "none".
#include <optional>
#include <string_view>

#include "dsym/dsym_enums.h"
#include "ksym/ksym.h"
#include "ktl/ktl_enum_translator.h"

// The string representation that names values by their enumerators.
inline constexpr int DSYM_NAME_REPRESENTATION = 1;

template <class E>
E dsym_get_max_enum();
// The text of a value in a string representation; every representation of these
// enumerations is the value's name.
template <class E>
char const* dsym_enum_to_string(E value, int representation = DSYM_NAME_REPRESENTATION);
// The value of a name or decimal number; none when the text names no value.
template <class E>
std::optional<E> dsym_string_to_enum(std::string_view text);
template <class E>
KSYM dsym_enum_to_symbol(E value);
// The value of a symbol of the enumeration's namespace; the bound for any other symbol.
template <class E>
E dsym_symbol_to_enum(KSYM symbol);
// The symbol namespace that holds the enumeration's names.
template <class E>
KSYM dsym_get_namespace();

#define DSYM_DECLARE_ENUM(E)                                  \
  template <>                                                 \
  E dsym_get_max_enum<E>();                                   \
  template <>                                                 \
  char const* dsym_enum_to_string<E>(E value, int);           \
  template <>                                                 \
  std::optional<E> dsym_string_to_enum<E>(std::string_view);  \
  template <>                                                 \
  KSYM dsym_enum_to_symbol<E>(E value);                       \
  template <>                                                 \
  E dsym_symbol_to_enum<E>(KSYM symbol);                      \
  template <>                                                 \
  KSYM dsym_get_namespace<E>();

DSYM_DECLARE_ENUM(CDB_ATOM_TYPE)
DSYM_DECLARE_ENUM(CDB_ATOM_BASIC_TYPE)
DSYM_DECLARE_ENUM(CDB_WYSIWYG_TYPE)
DSYM_DECLARE_ENUM(DB_INPUT_PORT_TYPE)
DSYM_DECLARE_ENUM(DB_OUTPUT_PORT_TYPE)
DSYM_DECLARE_ENUM(DB_BURIED_PORT_TYPE)
DSYM_DECLARE_ENUM(CDB_ATOM_BITS_ENUM)
#undef DSYM_DECLARE_ENUM

// The atom types' translator: a type's debug name is its enumerator, its user name its
// type word ("wyvrel_logical_pll").
template <>
KTL_ENUM_TRANSLATOR<CDB_ATOM_TYPE> const& ktl_get_translator<CDB_ATOM_TYPE>();
// The atom bits' translator: every bit below the bound is named, for debugging and for
// users, as dsym_enum_to_string names it.
template <>
KTL_ENUM_TRANSLATOR<CDB_ATOM_BITS_ENUM> const& ktl_get_translator<CDB_ATOM_BITS_ENUM>();

inline CDB_ATOM_TYPE dsym_get_max_cdb_atom_type() { return dsym_get_max_enum<CDB_ATOM_TYPE>(); }
inline CDB_ATOM_BASIC_TYPE dsym_get_max_cdb_atom_basic_type() { return dsym_get_max_enum<CDB_ATOM_BASIC_TYPE>(); }
inline CDB_WYSIWYG_TYPE dsym_get_max_cdb_wysiwyg_type() { return dsym_get_max_enum<CDB_WYSIWYG_TYPE>(); }
