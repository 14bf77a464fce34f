#pragma once
// Device elements by name: the lookup that tolerates unknown names and the debug
// name of an element. Both work over an element catalogue, a type that gives
//   using ENUM = ...;                      the element enumeration (0 is no element)
//   static ENUM symbol_to_enum(KSYM);      the element of a symbol of namespace 12
//   static KSYM enum_to_symbol(ENUM);      the symbol of an element
//   static ENUM generic();                 the generic element, above every real one
// Element names are interned upper case in DEV_LOCATION_ELEMENT_NAMESPACE.
#include <string>

#include "gen/gen_util.h"
#include "ksym_sys.h"

using DEV_ELEMENT_SYMBOL = KSYM_SCOPED_SYMBOL<DEV_LOCATION_ELEMENT_NAMESPACE>;

// The element named (case blind), or the generic element when the name names none
// or names element 0. The name must not be null.
template <class CATALOGUE>
typename CATALOGUE::ENUM dstr_get_dev_element_enum_by_string_in(char const* name) {
  std::string upper(name);
  gen_toupper(upper);
  KSYM const symbol = KSYM::get(DEV_ELEMENT_SYMBOL::namespace_symbol(), upper);
  if (!symbol.is_null()) {
    auto const element = CATALOGUE::symbol_to_enum(DEV_ELEMENT_SYMBOL(symbol));
    if (static_cast<int>(element) != 0) return element;
  }
  return CATALOGUE::generic();
}

// The element's symbol name; element 0 and elements not below the generic one are
// the internal error "Invalid element %d".
template <class CATALOGUE>
char const* dstr_get_debug_string_in(typename CATALOGUE::ENUM element) {
  int const number = static_cast<int>(element);
  if (number == 0 || number >= static_cast<int>(CATALOGUE::generic()))
    KINTERNAL_ERROR("Invalid element " + std::to_string(number));
  return CATALOGUE::enum_to_symbol(element).cname();
}
