#pragma once
// Hashing policies of the hash containers.
//
// A policy is a class with two static members:
//   static unsigned hash(K const& key);              // 32-bit hash
//   static bool equal(K const& a, K const& b);
// The bucket of a key is its hash modulo the container's bucket count.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

// The string hash: h = h ^ ((h << 5) + (h >> 2) + c) over the bytes, each taken as a
// signed char, starting from 0 (so the empty text hashes to 0).
constexpr unsigned ktl_string_hash(std::string_view text) {
  unsigned h = 0;
  for (char c : text) {
    h ^= (h << 5) + (h >> 2) + static_cast<unsigned>(static_cast<int>(static_cast<signed char>(c)));
  }
  return h;
}

// The default policy: identity of integers and enumerations, address of pointers.
template <class K, class = void>
struct KTL_OPS {
  static_assert(std::is_integral_v<K> || std::is_enum_v<K>,
                "KTL_OPS: give a hashing policy for this key type");
  static constexpr unsigned hash(K key) {
    if constexpr (sizeof(K) <= 4) {
      return static_cast<unsigned>(key);
    } else {
      auto const wide = static_cast<std::uint64_t>(key);
      return static_cast<unsigned>(wide ^ (wide >> 32));
    }
  }
  static constexpr bool equal(K a, K b) { return a == b; }
};

// Pointers hash by address without its low three bits; equal means the same address.
// A char const* key is a pointer too: use KTL_CSTR_OPS to key by the text.
template <class T>
struct KTL_OPS<T*> {
  static unsigned hash(T const* key) {
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(key) >> 3);
  }
  static constexpr bool equal(T const* a, T const* b) { return a == b; }
};

// All bytes of the string count, embedded NULs included.
template <>
struct KTL_OPS<std::string> {
  static unsigned hash(std::string const& key) { return ktl_string_hash(key); }
  static bool equal(std::string const& a, std::string const& b) { return a == b; }
};

// NUL-terminated texts compared by content. The container stores the pointer only;
// the caller keeps the text alive as long as its entry.
struct KTL_CSTR_OPS {
  static unsigned hash(char const* key) { return ktl_string_hash(key); }
  static bool equal(char const* a, char const* b) { return std::strcmp(a, b) == 0; }
};
