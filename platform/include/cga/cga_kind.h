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
// The symbolic name of a parameter id: its generated enumerator without "CGA_", the kind
// first ("UINT_BYTE_ENABLE_MASK_WIDTH"; an aliased id's enumerator names its alias);
// null for an id without a name.
char const* cga_get_param_symbolic_name(CGA_KIND kind, int id);

// Whether design files keep a parameter: they keep every id of these kinds.
#define CGA_PERSISTENT_KIND(name, enumeration) \
  constexpr bool cga_is_##name##_persistent(enumeration) { return true; }
CGA_PERSISTENT_KIND(bitvec, CGA_BITVEC_DATA_ENUM)
CGA_PERSISTENT_KIND(bool, CGA_BOOL_DATA_ENUM)
CGA_PERSISTENT_KIND(enum, CGA_ENUM_DATA_ENUM)
CGA_PERSISTENT_KIND(flag, CGA_FLAG_DATA_ENUM)
CGA_PERSISTENT_KIND(flag_vec, CGA_FLAG_VEC_DATA_ENUM)
CGA_PERSISTENT_KIND(hdbid, CGA_HDBID_DATA_ENUM)
CGA_PERSISTENT_KIND(int, CGA_INT_DATA_ENUM)
CGA_PERSISTENT_KIND(int_2d, CGA_INT_2D_DATA_ENUM)
CGA_PERSISTENT_KIND(int_vec, CGA_INT_VEC_DATA_ENUM)
CGA_PERSISTENT_KIND(lutmask, CGA_LUTMASK_DATA_ENUM)
CGA_PERSISTENT_KIND(qword, CGA_QWORD_DATA_ENUM)
CGA_PERSISTENT_KIND(string, CGA_STRING_DATA_ENUM)
CGA_PERSISTENT_KIND(string_vec, CGA_STRING_VEC_DATA_ENUM)
CGA_PERSISTENT_KIND(time, CGA_TIME_DATA_ENUM)
CGA_PERSISTENT_KIND(uint, CGA_UINT_DATA_ENUM)
CGA_PERSISTENT_KIND(uint_vec, CGA_UINT_VEC_DATA_ENUM)
#undef CGA_PERSISTENT_KIND

// The translator of each id enumeration: an id's debug name is its printable name (the
// text its name symbol has in the parameter-name namespace), its user name the same;
// an id without a name is named by its number ("17").
#define CGA_KIND_ROW(kind, enumeration, count, text) \
  template <>                                        \
  KTL_ENUM_TRANSLATOR<enumeration> const& ktl_get_translator<enumeration>();
#include "cga_kind.def"
