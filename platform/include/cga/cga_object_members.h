#pragma once
// The member ids of the parameter store's objects (cga_object_members.def), one
// enumeration per member kind, each with its translator naming the ids.
#include "ktl/ktl_enum_translator.h"

enum CGA_OBJECT_INT_DATA_ENUM : int {
#define CGA_OBJECT_INT_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_INT_DATA_COUNT,
};
enum CGA_OBJECT_INT_VEC_DATA_ENUM : int {
#define CGA_OBJECT_INT_VEC_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_INT_VEC_DATA_COUNT,
};

template <>
KTL_ENUM_TRANSLATOR<CGA_OBJECT_INT_DATA_ENUM> const& ktl_get_translator<CGA_OBJECT_INT_DATA_ENUM>();
template <>
KTL_ENUM_TRANSLATOR<CGA_OBJECT_INT_VEC_DATA_ENUM> const& ktl_get_translator<CGA_OBJECT_INT_VEC_DATA_ENUM>();
