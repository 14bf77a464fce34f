#pragma once
// Test helper: the installed parameter store that answers every read of the eight
// listed kinds with a value that follows from the kind and the id alone, can refuse
// one chosen read, and records every read as "kind id" in call order.
#include <bit>
#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "delegating_store.h"
#include "hdb/big_time.h"
#include "ktl_bool_vector_sys.h"
#include "ktl_enum_type_sys.h"

class RECORDING_STORE : public INSTALLED_STORE {
 public:
  mutable std::vector<std::string> reads;
  std::optional<std::string> refused;  // the one read answered false, as "kind id"
  // Fixed answers of every uint or hdbid read in place of the id's value.
  std::optional<unsigned> uint_value;
  std::optional<unsigned> hdbid_value;

  static std::string read_text(std::string const& kind, int id) { return fmt::format("{} {}", kind, id); }

  // The values by id: vectors of 0 to 6 bits, bit i set where (id + i) % 3 is not 0;
  // true for ids of an odd number of set bits; enumeration values 0 to 2; times in
  // picoseconds, nanoseconds and microseconds; integers of both signs; unsigned values
  // of all bits, of the top bit alone, the id and 0; hdbids from 2^31 upward.
  static KTL_BOOL_VECTOR bitvec_of(int id) {
    KTL_BOOL_VECTOR bits(static_cast<unsigned>(id % 7));
    for (unsigned i = 0; i < bits.size(); ++i) {
      if ((id + i) % 3 != 0) bits.set(i);
    }
    return bits;
  }
  static bool bool_of(int id) { return std::popcount(static_cast<unsigned>(id)) % 2 == 1; }
  static int enum_of(int id) { return id % 3; }
  static std::string string_of(int id) { return fmt::format("text of {}", id); }
  static CGA_TIME_VALUE time_of(int id) {
    ACF_TIME_UNIT_ENUM const units[] = {ACF_TIME_UNIT_PS, ACF_TIME_UNIT_NS, ACF_TIME_UNIT_US};
    return CGA_TIME_VALUE{1.25 + id % 10, units[id % 3]};
  }
  static int int_of(int id) { return id % 2 == 1 ? -id : id * 1000; }
  static unsigned uint_of(int id) {
    unsigned const values[] = {4294967295u, 2147483648u, static_cast<unsigned>(id), 0u};
    return values[id % 4];
  }
  static unsigned hdbid_of(int id) { return 2147483648u + static_cast<unsigned>(id); }

#define X(name, enumeration, type)                                                                    \
  using DELEGATING_STORE::get_##name##_data;                                                          \
  bool get_##name##_data(CDB_ATOM_NODE const*, enumeration id, type* value) const override {         \
    return answer(#name, id, [&] { fill(id, *value); });                                              \
  }
  X(bitvec, CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR)
  X(bool, CGA_BOOL_DATA_ENUM, bool)
  X(hdbid, CGA_HDBID_DATA_ENUM, unsigned)
  X(int, CGA_INT_DATA_ENUM, int)
  X(string, CGA_STRING_DATA_ENUM, std::string)
  X(time, CGA_TIME_DATA_ENUM, CGA_TIME_VALUE)
  X(uint, CGA_UINT_DATA_ENUM, unsigned)
  X(enum, CGA_ENUM_DATA_ENUM, KTL_ENUM_BASE)
#undef X

 private:
  template <class FILL>
  bool answer(char const* kind, int id, FILL const& fill_value) const {
    std::string read = read_text(kind, id);
    bool const refuse = refused == read;
    reads.push_back(std::move(read));
    if (refuse) return false;
    fill_value();
    return true;
  }
  static void fill(CGA_BITVEC_DATA_ENUM id, KTL_BOOL_VECTOR& value) { value = bitvec_of(id); }
  static void fill(CGA_BOOL_DATA_ENUM id, bool& value) { value = bool_of(id); }
  void fill(CGA_HDBID_DATA_ENUM id, unsigned& value) const { value = hdbid_value.value_or(hdbid_of(id)); }
  static void fill(CGA_INT_DATA_ENUM id, int& value) { value = int_of(id); }
  static void fill(CGA_STRING_DATA_ENUM id, std::string& value) { value = string_of(id); }
  static void fill(CGA_TIME_DATA_ENUM id, CGA_TIME_VALUE& value) { value = time_of(id); }
  void fill(CGA_UINT_DATA_ENUM id, unsigned& value) const { value = uint_value.value_or(uint_of(id)); }
  static void fill(CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE& value) { value.set_int_value(enum_of(id)); }
};
