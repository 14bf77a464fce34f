#pragma once
// Holders of enumeration values that pass through the common base KTL_ENUM_BASE,
// the way the parameter store fills them. A holder starts at value 0.
#include <type_traits>

class KTL_ENUM_BASE {
 public:
  KTL_ENUM_BASE() = default;
  explicit KTL_ENUM_BASE(int value) : m_value(value) {}
  virtual ~KTL_ENUM_BASE() = default;
  KTL_ENUM_BASE(KTL_ENUM_BASE const&) = default;
  KTL_ENUM_BASE& operator=(KTL_ENUM_BASE const&) = default;

  int get_int_value() const { return m_value; }
  void set_int_value(int value) { m_value = value; }

 private:
  int m_value = 0;
};

template <class E>
class KTL_ENUM_TYPE : public KTL_ENUM_BASE {
  static_assert(std::is_enum_v<E> && sizeof(E) <= sizeof(int), "KTL_ENUM_TYPE holds 32-bit enumerations");

 public:
  KTL_ENUM_TYPE() = default;
  explicit KTL_ENUM_TYPE(E value) : KTL_ENUM_BASE(static_cast<int>(value)) {}

  E get_value() const { return static_cast<E>(get_int_value()); }
  void set_value(E value) { set_int_value(static_cast<int>(value)); }
  operator E() const { return get_value(); }  // NOLINT: reads like the value it holds
};
