#pragma once
// Compile-time type identities: a type's name as the compiler spells it in a
// function signature, and the CRC-32 of that name. They key tables by object type.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "ktl/ktl_crc32.h"
#include "msg/msg_internal_error.h"

namespace KTL::CTTI {

struct TYPE_INFO {
  char const* name;
  std::uint32_t length;
  std::uint32_t crc;

  std::string_view name_view() const { return {name, length}; }
  friend bool operator==(TYPE_INFO const& a, TYPE_INFO const& b) {
    return a.crc == b.crc && a.name_view() == b.name_view();
  }
};

namespace DETAIL {

template <class T>
char const* raw_name_impl() {
  return __PRETTY_FUNCTION__;
}

constexpr std::string_view left_decoration() { return "const char* KTL::CTTI::DETAIL::raw_name_impl() [with T = "; }
constexpr std::string_view right_decoration() { return "]"; }

// The type's name inside a signature text of raw_name_impl.
inline std::string_view type_name_in(std::string_view raw_name_cache) {
  KASSERT(raw_name_cache.size() >= left_decoration().size() + right_decoration().size());
  KASSERT(raw_name_cache.substr(0, left_decoration().size()) == left_decoration());
  return raw_name_cache.substr(left_decoration().size(),
                               raw_name_cache.size() - left_decoration().size() - right_decoration().size());
}

template <class T>
TYPE_INFO type_id_impl() {
  static std::string const raw_name_cache = raw_name_impl<T>();
  std::string_view const name = type_name_in(raw_name_cache);
  return {name.data(), static_cast<std::uint32_t>(name.size()), ktl_crc32(name.data(), name.size())};
}

}  // namespace DETAIL

template <class T>
TYPE_INFO type_id() {
  return DETAIL::type_id_impl<T>();
}

}  // namespace KTL::CTTI
