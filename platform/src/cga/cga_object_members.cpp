#include "cga/cga_object_members.h"

namespace {

constexpr KTL_ANY_ENUM_ROW ALL_ROWS[] = {
#define CGA_OBJECT_INT_ROW(id, enumerator, name) {"CGA_OBJECT_INT_DATA_ENUM", id, name, nullptr},
#define CGA_OBJECT_INT_VEC_ROW(id, enumerator, name) {"CGA_OBJECT_INT_VEC_DATA_ENUM", id, name, nullptr},
#include "cga_object_members.def"
};

}  // namespace

template <>
KTL_ENUM_TRANSLATOR<CGA_OBJECT_INT_DATA_ENUM> const& ktl_get_translator<CGA_OBJECT_INT_DATA_ENUM>() {
  return ktl_translator_from_table<CGA_OBJECT_INT_DATA_ENUM>(ALL_ROWS, "CGA_OBJECT_INT_DATA_ENUM");
}
template <>
KTL_ENUM_TRANSLATOR<CGA_OBJECT_INT_VEC_DATA_ENUM> const& ktl_get_translator<CGA_OBJECT_INT_VEC_DATA_ENUM>() {
  return ktl_translator_from_table<CGA_OBJECT_INT_VEC_DATA_ENUM>(ALL_ROWS, "CGA_OBJECT_INT_VEC_DATA_ENUM");
}
