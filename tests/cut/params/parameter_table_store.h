#pragma once
// Test helper: the current parameter store for its lifetime, answering every read of
// the kinds a generated list makes from the test's tables (unsigned and int values 1
// unless set, enums 0, bools false, strings empty), the RAM mode flags and the content
// from its members; it counts the reads of each unsigned id and refuses an unsigned id's
// reads after the given number of answered ones.
#include <map>
#include <string>

#include "cga/cga_interface.h"
#include "delegating_store.h"
#include "ktl_bool_vector_sys.h"

class PARAMETER_TABLE_STORE : public INSTALLED_STORE {
 public:
  std::map<int, unsigned> uints;
  std::map<int, int> ints;
  std::map<int, int> enums;
  std::map<int, unsigned> answered_uint_reads;  // id -> reads answered before refusing
  mutable std::map<int, unsigned> uint_reads;
  KTL_BOOL_VECTOR ram_flags;
  KTL_BOOL_VECTOR content;

  using DELEGATING_STORE::get_bool_data;
  using DELEGATING_STORE::get_enum_data;
  using DELEGATING_STORE::get_int_data;
  using DELEGATING_STORE::get_string_data;
  using DELEGATING_STORE::get_uint_data;
  using DELEGATING_STORE::get_flag_data;
  using DELEGATING_STORE::get_bitvec_data;

  bool get_uint_data(CDB_ATOM_NODE const*, CGA_UINT_DATA_ENUM id, unsigned* value) const override {
    unsigned const reads = uint_reads[id]++;
    auto const limit = answered_uint_reads.find(id);
    if (limit != answered_uint_reads.end() && reads >= limit->second) return false;
    auto const found = uints.find(id);
    *value = found == uints.end() ? 1u : found->second;
    return true;
  }
  bool get_int_data(CDB_ATOM_NODE const*, CGA_INT_DATA_ENUM id, int* value) const override {
    auto const found = ints.find(id);
    *value = found == ints.end() ? 1 : found->second;
    return true;
  }
  bool get_bool_data(CDB_ATOM_NODE const*, CGA_BOOL_DATA_ENUM, bool* value) const override {
    *value = false;
    return true;
  }
  bool get_string_data(CDB_ATOM_NODE const*, CGA_STRING_DATA_ENUM, std::string* value) const override {
    value->clear();
    return true;
  }
  bool get_enum_data(CDB_ATOM_NODE const*, CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const override {
    auto const found = enums.find(id);
    value->set_int_value(found == enums.end() ? 0 : found->second);
    return true;
  }
  bool get_flag_data(CDB_ATOM_NODE const*, CGA_FLAG_DATA_ENUM, KTL_BOOL_VECTOR* value) const override {
    *value = ram_flags;
    return true;
  }
  bool get_bitvec_data(CDB_ATOM_NODE const*, CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR* value) const override {
    *value = content;
    return true;
  }
};
