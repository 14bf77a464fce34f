#pragma once
// Test helper: a parameter store that answers every call from the platform's own
// store; a test store derives from it and overrides only the reads it changes.
#include "cga/cga_interface.h"

class DELEGATING_STORE : public CGA_INTERFACE {
 public:
  DELEGATING_STORE() : m_base(*cga_atom_store()) {}

#define X(name, enumeration, type)                                                              \
  bool get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, type* value) const override { \
    return m_base.get_##name##_data(atom, id, value);                                           \
  }                                                                                             \
  bool set_##name##_data(CDB_ATOM_NODE* atom, enumeration id, type const& value) override {     \
    return m_base.set_##name##_data(atom, id, value);                                           \
  }
  CGA_VALUE_KINDS(X)
  CGA_POINTER_KINDS(X)
#undef X
  // The reads by symbol and by element stay callable beside the overrides.
#define X(name, enumeration, type) using CGA_INTERFACE::get_##name##_data;
  CGA_VALUE_KINDS(X)
#undef X
  using CGA_INTERFACE::get_enum_data;
  using CGA_INTERFACE::get_object_type;
  bool get_enum_data(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const override {
    return m_base.get_enum_data(atom, id, value);
  }
  bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) override {
    return m_base.set_enum_data(atom, id, value);
  }
  bool get_object_type(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, int* type) const override {
    return m_base.get_object_type(atom, id, type);
  }
  bool get_object_data(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, CGA_OBJECT* value) const override {
    return m_base.get_object_data(atom, id, value);
  }
  bool set_object_data(CDB_ATOM_NODE* atom, CGA_OBJECT_DATA_ENUM id, CGA_OBJECT const* value) override {
    return m_base.set_object_data(atom, id, value);
  }
  bool is_defined(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) const override {
    return m_base.is_defined(atom, kind, id);
  }
  bool is_written(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) const override {
    return m_base.is_written(atom, kind, id);
  }

 protected:
  CGA_INTERFACE& base() const { return m_base; }

 private:
  CGA_INTERFACE& m_base;
};

// A delegating store that is the current store for its lifetime.
class INSTALLED_STORE : public DELEGATING_STORE {
 public:
  INSTALLED_STORE() : m_previous(cga_set_current_interface(this)) {}
  ~INSTALLED_STORE() override { cga_set_current_interface(m_previous); }
  INSTALLED_STORE(INSTALLED_STORE const&) = delete;
  INSTALLED_STORE& operator=(INSTALLED_STORE const&) = delete;

 private:
  CGA_INTERFACE* m_previous;
};
