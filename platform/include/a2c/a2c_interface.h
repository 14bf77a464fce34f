#pragma once
// The process's interface to the assembler's configuration data, made on first need.
// Besides the configuration it keeps, per atom, an ordered list of metadata entries (a
// key symbol with a value symbol, several entries under one key allowed) and, per term
// of an atom, the a2c symbols mapped to it in the order they were set. Both belong to
// the atom that was live when they were set: an atom made later with the same id has
// none. A term's mappings are found by its atom and its place in the atom store, so a
// term that an atom makes in place of one it destroyed would find the old one's.
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ksym/ksym.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

// (key, value) entries of an atom, in the order they were set.
using A2C_METADATA_LIST = std::vector<std::pair<KSYM, KSYM>>;

// A term of an atom with its direction, as the mappings name it.
class A2C_PORT {
 public:
  A2C_PORT(CDB_ATOM_ITERM const* term) : m_term(term), m_is_input(true) {}
  A2C_PORT(CDB_ATOM_OTERM const* term) : m_term(term), m_is_input(false) {}
  bool is_input() const { return m_is_input; }
  // The term's atom; a null term is an internal error.
  CDB_ATOM_NODE const* get_atom() const;
  void const* get_term() const { return m_term; }

 private:
  void const* m_term;
  bool m_is_input;
};

class A2C_INTERFACE {
 public:
  static A2C_INTERFACE* get_or_create_instance();
  // The interface once made; null before.
  static A2C_INTERFACE* get_instance();
  static bool exists();

  // The atom's entries in the order set (empty when it has none).
  A2C_METADATA_LIST get_atom_metadata(CDB_ATOM_NODE const* atom) const;
  // The value of the atom's first entry under the key; the null symbol when none.
  KSYM get_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key) const;
  // Adds the entry (key, value) after the atom's others; a null value is kept as one.
  void set_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key, KSYM value);
  // Removes every entry of the atom under the key.
  void delete_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key);

  // The symbols mapped to the term, in the order set (empty when none).
  std::vector<KSYM> get_atom_mapping(A2C_PORT port) const;
  // Maps the symbol to the term after the ones it has; with `replace`, in their place.
  void set_atom_mapping(A2C_PORT port, KSYM symbol, bool replace);
  void delete_atom_mapping(A2C_PORT port);

 private:
  A2C_INTERFACE() = default;
  struct ATOM_KEY {
    std::uint32_t id;
    std::uint32_t generation;
    bool operator==(ATOM_KEY const&) const = default;
  };
  struct PORT_KEY {
    ATOM_KEY atom;
    void const* term;
    bool is_input;
    bool operator==(PORT_KEY const&) const = default;
  };
  struct KEY_HASH {
    static std::size_t mix(std::uint64_t word) { return word * 0x9E3779B97F4A7C15ull >> 16; }
    std::size_t operator()(ATOM_KEY const& k) const noexcept { return mix(std::uint64_t{k.id} << 32 | k.generation); }
    std::size_t operator()(PORT_KEY const& k) const noexcept {
      return (*this)(k.atom) ^ mix(reinterpret_cast<std::uintptr_t>(k.term) | k.is_input);
    }
  };
  static ATOM_KEY key_of(CDB_ATOM_NODE const* atom);
  static PORT_KEY key_of(A2C_PORT port);

  mutable std::mutex m_lock;
  std::unordered_map<ATOM_KEY, A2C_METADATA_LIST, KEY_HASH> m_metadata;
  std::unordered_map<PORT_KEY, std::vector<KSYM>, KEY_HASH> m_mappings;
};
