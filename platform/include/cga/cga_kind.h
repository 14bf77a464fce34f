#pragma once
// Value kinds of atom parameters and their id enumerations.
//
// Each kind numbers its parameters from 0 (CGA_<KIND>_DATA_ENUM); the same number under
// two kinds names two different parameters. A parameter is identified by (kind, id).
#include <cstdint>
#include <span>
#include <string_view>

#include "ktl/ktl_enum_translator.h"

enum CGA_KIND : std::uint8_t {
#define CGA_KIND_ROW(kind, enumeration, count, text) CGA_KIND_##kind,
#include "cga_kind.def"
  CGA_KIND_COUNT
};

// The id enumerations, one enumerator CGA_<KIND>_<NAME> per named id, generated at
// build time from cga_param_name.def.
#include "cga_param_ids.h"

// The kind of an id enumeration (CGA_KIND_COUNT for any other type), so that code over
// the list of value kinds can name each kind by its enumeration.
template <class ID>
inline constexpr CGA_KIND CGA_KIND_OF = CGA_KIND_COUNT;
#define CGA_KIND_ROW(kind, enumeration, count, text) \
  template <>                                        \
  inline constexpr CGA_KIND CGA_KIND_OF<enumeration> = CGA_KIND_##kind;
#include "cga_kind.def"

// The number of ids of a kind, and its name ("bool", "enum" ...).
int cga_kind_id_count(CGA_KIND kind);
char const* cga_kind_name(CGA_KIND kind);

// One parameter an atom type defines, with where its value lives in the atom's
// parameter words.
struct CGA_PARAM_DEF {
  CGA_KIND kind;
  int id;
  char const* name;
};

// The printable name of a parameter id ("" when the id has none), and the id of a
// name under a kind (-1 when no id has it).
char const* cga_get_param_name(CGA_KIND kind, int id);
int cga_find_param_id(CGA_KIND kind, char const* name);
// Every id of the kind with that printable name, ascending (aliases share a name).
std::span<int const> cga_find_param_ids(CGA_KIND kind, std::string_view name);

// The translator of each id enumeration: an id's debug name is its printable name (the
// text its name symbol has in the parameter-name namespace), its user name the same;
// an id without a name is named by its number ("17").
#define CGA_KIND_ROW(kind, enumeration, count, text) \
  template <>                                        \
  KTL_ENUM_TRANSLATOR<enumeration> const& ktl_get_translator<enumeration>();
#include "cga_kind.def"
