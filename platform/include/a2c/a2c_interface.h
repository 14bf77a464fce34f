#pragma once
// The process's interface to the assembler's configuration data, made on first need.
// Besides the configuration it keeps metadata of atoms: a symbol per (atom, key
// symbol), key and value symbols of A2C_ATOM_METADATA_NAMESPACE. Metadata belongs to
// the atom that was live when it was set; an atom made later with the same id has none.
#include <cstdint>
#include <mutex>
#include <unordered_map>

#include "ksym/ksym.h"

class CDB_ATOM_NODE;

class A2C_INTERFACE {
 public:
  static A2C_INTERFACE* get_or_create_instance();
  // The interface once made; null before.
  static A2C_INTERFACE* get_instance();
  static bool exists();

  // The atom's value under the key; the null symbol when none is set.
  KSYM get_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key) const;
  // Sets the value; the null symbol removes it.
  void set_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key, KSYM value);

 private:
  A2C_INTERFACE() = default;
  struct KEY {
    std::uint32_t id;
    std::uint32_t generation;
    std::uint32_t key;
    bool operator==(KEY const&) const = default;
  };
  struct KEY_HASH {
    std::size_t operator()(KEY const& k) const noexcept {
      return (std::uint64_t{k.id} << 32 | k.generation) * 0x9E3779B97F4A7C15ull ^ k.key;
    }
  };
  static KEY key_of(CDB_ATOM_NODE const* atom, KSYM key);

  mutable std::mutex m_lock;
  std::unordered_map<KEY, KSYM, KEY_HASH> m_metadata;
};
