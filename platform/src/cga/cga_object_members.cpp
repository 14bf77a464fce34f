#include "cga/cga_object_members.h"

namespace {

constexpr KTL_ANY_ENUM_ROW ALL_ROWS[] = {
#define CGA_OBJECT_MEMBER_ROW(kind, id, enumerator, name) {"CGA_OBJECT_" #kind "_DATA_ENUM", id, name, nullptr},
#include "cga_object_members.def"
#define CGA_OBJTYPE_ROW(type, enumerator, debug_name) {"CGA_OBJTYPE_ENUM", type, debug_name, nullptr},
#include "cga_object_type.def"
};

}  // namespace

#define X(KIND)                                                                                                 \
  template <>                                                                                                   \
  KTL_ENUM_TRANSLATOR<CGA_OBJECT_##KIND##_DATA_ENUM> const& ktl_get_translator<CGA_OBJECT_##KIND##_DATA_ENUM>() { \
    return ktl_translator_from_table<CGA_OBJECT_##KIND##_DATA_ENUM>(ALL_ROWS, "CGA_OBJECT_" #KIND "_DATA_ENUM");   \
  }
CGA_OBJECT_MEMBER_KINDS(X)
#undef X

template <>
KTL_ENUM_TRANSLATOR<CGA_OBJTYPE_ENUM> const& ktl_get_translator<CGA_OBJTYPE_ENUM>() {
  return ktl_translator_from_table<CGA_OBJTYPE_ENUM>(ALL_ROWS, "CGA_OBJTYPE_ENUM");
}
