#pragma once
// KTL_ENUM_FLAG<E, N>: a set of the N flags 0 to N - 1 of the enumeration E, kept as a
// KTL_BOOL_VECTOR of N bits (flag n is bit n % 32 of word n / 32), so a set is stored
// wherever a bit vector is. Sets compare and combine only with sets of the same E and N.
#include <initializer_list>
#include <utility>

#include "ktl_bool_vector_sys.h"

template <class E, unsigned N>
class KTL_ENUM_FLAG : public KTL_BOOL_VECTOR {
 public:
  static constexpr unsigned NUM_FLAGS = N;

  KTL_ENUM_FLAG() : KTL_BOOL_VECTOR(N) {}
  KTL_ENUM_FLAG(std::initializer_list<E> flags) : KTL_ENUM_FLAG() {
    for (E flag : flags) set(flag);
  }
  // The flags of a bit vector as a store holds them: bits beyond N are dropped and
  // missing ones read as clear.
  explicit KTL_ENUM_FLAG(KTL_BOOL_VECTOR bits) : KTL_BOOL_VECTOR(std::move(bits)) { resize(N); }

  bool test(E flag) const { return get(index(flag)); }
  bool operator[](E flag) const { return test(flag); }
  void set(E flag, bool value = true) { KTL_BOOL_VECTOR::set(index(flag), value); }
  void clear(E flag) { set(flag, false); }
  // Clears every flag.
  void reset() { assign(0, N - 1, false); }

  // Whether any flag of the other set is set here.
  bool test_any(KTL_ENUM_FLAG const& other) const { return intersects(other); }
  KTL_ENUM_FLAG& operator|=(KTL_ENUM_FLAG const& other) { return as_flags(KTL_BOOL_VECTOR::operator|=(other)); }
  KTL_ENUM_FLAG& operator&=(KTL_ENUM_FLAG const& other) { return as_flags(KTL_BOOL_VECTOR::operator&=(other)); }
  // Clears the flags that are set in the other set.
  KTL_ENUM_FLAG& clear(KTL_ENUM_FLAG const& other) { return as_flags(subtract(other)); }
  friend KTL_ENUM_FLAG operator|(KTL_ENUM_FLAG a, KTL_ENUM_FLAG const& b) { return a |= b; }
  friend KTL_ENUM_FLAG operator&(KTL_ENUM_FLAG a, KTL_ENUM_FLAG const& b) { return a &= b; }
  friend bool operator==(KTL_ENUM_FLAG const& a, KTL_ENUM_FLAG const& b) {
    return static_cast<KTL_BOOL_VECTOR const&>(a) == static_cast<KTL_BOOL_VECTOR const&>(b);
  }

 private:
  // The size stays N.
  using KTL_BOOL_VECTOR::resize;
  static unsigned index(E flag) {
    auto const n = static_cast<unsigned>(flag);
    KASSERT(n < N);
    return n;
  }
  static KTL_ENUM_FLAG& as_flags(KTL_BOOL_VECTOR& bits) { return static_cast<KTL_ENUM_FLAG&>(bits); }
};
