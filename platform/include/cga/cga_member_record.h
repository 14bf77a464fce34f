#pragma once
// Object type 2: a record that holds members of any member kind by (kind, id), each
// written with its setter and read with the object's member reads. The store keeps it in
// memory only, like the PLL's internal record; design files pass over it.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cga/cga_interface.h"

// The member kinds with their value types.
#define CGA_MEMBER_RECORD_KINDS(X)                                  \
  X(bool, CGA_OBJECT_BOOL_DATA_ENUM, bool)                         \
  X(enum, CGA_OBJECT_ENUM_DATA_ENUM, int)                          \
  X(enum_vec, CGA_OBJECT_ENUM_VEC_DATA_ENUM, std::vector<int>)     \
  X(float, CGA_OBJECT_FLOAT_DATA_ENUM, float)                      \
  X(hdbid, CGA_OBJECT_HDBID_DATA_ENUM, unsigned)                   \
  X(int, CGA_OBJECT_INT_DATA_ENUM, int)                            \
  X(int_vec, CGA_OBJECT_INT_VEC_DATA_ENUM, std::vector<int>)       \
  X(objptr, CGA_OBJECT_OBJPTR_DATA_ENUM, CGA_OBJECT*)              \
  X(objptr_vec, CGA_OBJECT_OBJPTR_VEC_DATA_ENUM, std::vector<CGA_OBJECT*>) \
  X(string, CGA_OBJECT_STRING_DATA_ENUM, std::string)              \
  X(uint, CGA_OBJECT_UINT_DATA_ENUM, unsigned)

class CGA_MEMBER_RECORD final : public CGA_OBJECT {
 public:
  static constexpr int TYPE = CGA_OBJTYPE_MEMBER_RECORD;
  int get_object_type() const override { return TYPE; }
  std::unique_ptr<CGA_OBJECT> clone() const override { return std::make_unique<CGA_MEMBER_RECORD>(*this); }
  bool assign(CGA_OBJECT const& other) override;

  bool get_bool_data(CGA_OBJECT_BOOL_DATA_ENUM id, bool* value) const override;
  bool get_enum_data(CGA_OBJECT_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const override;
  bool size_of_enum_vec(CGA_OBJECT_ENUM_VEC_DATA_ENUM id, int* size) const override;
  bool get_enum_vec_data(CGA_OBJECT_ENUM_VEC_DATA_ENUM id, int index, KTL_ENUM_BASE* value) const override;
  bool get_float_data(CGA_OBJECT_FLOAT_DATA_ENUM id, float* value) const override;
  bool get_hdbid_data(CGA_OBJECT_HDBID_DATA_ENUM id, unsigned* value) const override;
  bool get_int_data(CGA_OBJECT_INT_DATA_ENUM id, int* value) const override;
  bool size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM id, int* size) const override;
  bool get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM id, int index, int* value) const override;
  bool get_objptr_data(CGA_OBJECT_OBJPTR_DATA_ENUM id, CGA_OBJECT** value) const override;
  bool size_of_objptr_vec(CGA_OBJECT_OBJPTR_VEC_DATA_ENUM id, int* size) const override;
  bool get_string_data(CGA_OBJECT_STRING_DATA_ENUM id, std::string* value) const override;
  bool get_uint_data(CGA_OBJECT_UINT_DATA_ENUM id, unsigned* value) const override;

  // Setters by member kind: set_<kind>_data(id, value). Object pointers are not owned.
#define X(name, enumeration, type) \
  void set_##name##_data(enumeration id, type value) { m_##name##_members[id] = std::move(value); }
  CGA_MEMBER_RECORD_KINDS(X)
#undef X

 private:
#define X(name, enumeration, type) std::map<enumeration, type> m_##name##_members;
  CGA_MEMBER_RECORD_KINDS(X)
#undef X
};
