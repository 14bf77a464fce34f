#include "cga/cga_member_record.h"

#include <cstddef>

namespace {

// The member's value, or null when the record does not hold it.
template <class ID, class T>
T const* member(std::map<ID, T> const& members, ID id) {
  auto const found = members.find(id);
  return found == members.end() ? nullptr : &found->second;
}

template <class ID, class T>
bool read(std::map<ID, T> const& members, ID id, T* value) {
  T const* held = member(members, id);
  if (!held || !value) return false;
  *value = *held;
  return true;
}

template <class ID, class VECTOR>
bool size_of(std::map<ID, VECTOR> const& members, ID id, int* size) {
  VECTOR const* held = member(members, id);
  if (!held || !size) return false;
  *size = static_cast<int>(held->size());
  return true;
}

// Element `index` of a vector member, or null.
template <class ID, class T>
T const* element(std::map<ID, std::vector<T>> const& members, ID id, int index) {
  std::vector<T> const* held = member(members, id);
  if (!held || index < 0 || static_cast<std::size_t>(index) >= held->size()) return nullptr;
  return &(*held)[static_cast<std::size_t>(index)];
}

}  // namespace

bool CGA_MEMBER_RECORD::assign(CGA_OBJECT const& other) {
  auto const* record = dynamic_cast<CGA_MEMBER_RECORD const*>(&other);
  if (record) *this = *record;
  return record != nullptr;
}

bool CGA_MEMBER_RECORD::get_bool_data(CGA_OBJECT_BOOL_DATA_ENUM id, bool* value) const {
  return read(m_bool_members, id, value);
}

bool CGA_MEMBER_RECORD::get_enum_data(CGA_OBJECT_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const {
  int const* held = member(m_enum_members, id);
  if (!held || !value) return false;
  value->set_int_value(*held);
  return true;
}

bool CGA_MEMBER_RECORD::size_of_enum_vec(CGA_OBJECT_ENUM_VEC_DATA_ENUM id, int* size) const {
  return size_of(m_enum_vec_members, id, size);
}

bool CGA_MEMBER_RECORD::get_enum_vec_data(CGA_OBJECT_ENUM_VEC_DATA_ENUM id, int index, KTL_ENUM_BASE* value) const {
  int const* held = element(m_enum_vec_members, id, index);
  if (!held || !value) return false;
  value->set_int_value(*held);
  return true;
}

bool CGA_MEMBER_RECORD::get_float_data(CGA_OBJECT_FLOAT_DATA_ENUM id, float* value) const {
  return read(m_float_members, id, value);
}

bool CGA_MEMBER_RECORD::get_hdbid_data(CGA_OBJECT_HDBID_DATA_ENUM id, unsigned* value) const {
  return read(m_hdbid_members, id, value);
}

bool CGA_MEMBER_RECORD::get_int_data(CGA_OBJECT_INT_DATA_ENUM id, int* value) const {
  return read(m_int_members, id, value);
}

bool CGA_MEMBER_RECORD::size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM id, int* size) const {
  return size_of(m_int_vec_members, id, size);
}

bool CGA_MEMBER_RECORD::get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM id, int index, int* value) const {
  int const* held = element(m_int_vec_members, id, index);
  if (!held || !value) return false;
  *value = *held;
  return true;
}

bool CGA_MEMBER_RECORD::get_objptr_data(CGA_OBJECT_OBJPTR_DATA_ENUM id, CGA_OBJECT** value) const {
  return read(m_objptr_members, id, value);
}

bool CGA_MEMBER_RECORD::size_of_objptr_vec(CGA_OBJECT_OBJPTR_VEC_DATA_ENUM id, int* size) const {
  return size_of(m_objptr_vec_members, id, size);
}

bool CGA_MEMBER_RECORD::get_string_data(CGA_OBJECT_STRING_DATA_ENUM id, std::string* value) const {
  return read(m_string_members, id, value);
}

bool CGA_MEMBER_RECORD::get_uint_data(CGA_OBJECT_UINT_DATA_ENUM id, unsigned* value) const {
  return read(m_uint_members, id, value);
}
