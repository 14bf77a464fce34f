/*
 * Turns rows of two tables into distinct enumeration types, so the compiler keeps a member id of
 * one kind from being passed where another kind's is expected. The member table is included once
 * per kind, each time with just that kind's row macro newly defined. The enumerations are
 * unscoped, so an enumerator name must be unique across all the kinds and the object types.
 */
#pragma once
// The member ids of the parameter store's objects (cga_object_members.def), one
// enumeration CGA_OBJECT_<KIND>_DATA_ENUM per member kind, each with its translator
// naming the ids; and the object types (cga_object_type.def).
#include "ktl/ktl_enum_translator.h"

// The member kinds, in the order comparisons of objects visit them.
#define CGA_OBJECT_MEMBER_KINDS(X) \
  X(BOOL) X(ENUM) X(ENUM_VEC) X(FLOAT) X(HDBID) X(INT) X(INT_VEC) X(OBJPTR) X(OBJPTR_VEC) X(STRING) X(UINT)

enum CGA_OBJECT_BOOL_DATA_ENUM : int {
// For this to compile, the table must expand the other kinds' rows to nothing and drop this macro
// again, or these rows would be declared twice.
#define CGA_OBJECT_BOOL_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  // One more than the last row's id, not a tally of rows: a last id of 41 gives 42 even with gaps.
  // It bounds the ids only while the highest comes last.
  CGA_OBJECT_BOOL_DATA_COUNT,
};
enum CGA_OBJECT_ENUM_DATA_ENUM : int {
#define CGA_OBJECT_ENUM_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_ENUM_DATA_COUNT,
};
enum CGA_OBJECT_ENUM_VEC_DATA_ENUM : int {
#define CGA_OBJECT_ENUM_VEC_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_ENUM_VEC_DATA_COUNT,
};
enum CGA_OBJECT_FLOAT_DATA_ENUM : int {
#define CGA_OBJECT_FLOAT_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_FLOAT_DATA_COUNT,
};
enum CGA_OBJECT_HDBID_DATA_ENUM : int {
#define CGA_OBJECT_HDBID_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_HDBID_DATA_COUNT,
};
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
enum CGA_OBJECT_OBJPTR_DATA_ENUM : int {
#define CGA_OBJECT_OBJPTR_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_OBJPTR_DATA_COUNT,
};
enum CGA_OBJECT_OBJPTR_VEC_DATA_ENUM : int {
#define CGA_OBJECT_OBJPTR_VEC_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_OBJPTR_VEC_DATA_COUNT,
};
enum CGA_OBJECT_STRING_DATA_ENUM : int {
#define CGA_OBJECT_STRING_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_STRING_DATA_COUNT,
};
enum CGA_OBJECT_UINT_DATA_ENUM : int {
#define CGA_OBJECT_UINT_ROW(id, enumerator, name) enumerator = id,
#include "cga_object_members.def"
  CGA_OBJECT_UINT_DATA_COUNT,
};

// These specialisations must be declared before any use that would instantiate the general
// template.
#define X(KIND)   \
  template <> \
  KTL_ENUM_TRANSLATOR<CGA_OBJECT_##KIND##_DATA_ENUM> const& ktl_get_translator<CGA_OBJECT_##KIND##_DATA_ENUM>();
CGA_OBJECT_MEMBER_KINDS(X)
#undef X

// The type of an object; the translator gives each type's debug name.
enum CGA_OBJTYPE_ENUM : int {
#define CGA_OBJTYPE_ROW(type, enumerator, debug_name) enumerator = type,
#include "cga_object_type.def"
  CGA_OBJTYPE_COUNT,
};
template <>
KTL_ENUM_TRANSLATOR<CGA_OBJTYPE_ENUM> const& ktl_get_translator<CGA_OBJTYPE_ENUM>();
