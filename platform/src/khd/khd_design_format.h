#pragma once
// What the design file's writer and reader share: the record and member names, the names of
// node flags, and the member names of each atom type's parameters.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "wys/wys_catalogue.h"

// khd_member::ROUTING ...: the record kinds and member names of khd_design_members.def.
namespace khd_member {
#define KHD_DESIGN_MEMBER(identifier, text) inline constexpr char identifier[] = text;
#include "khd_design_members.def"
}  // namespace khd_member

namespace khd_format {

inline constexpr std::string_view FORMAT_NAME = "korvane design";

// A name's length and its first and last eight bytes (zero-filled when shorter), which
// tell names of up to 16 bytes apart by themselves, and a hash of them. Names share long
// runs ("DB_DATA_A" to "DB_DATA_F"), so every byte of the key is mixed into the low bits.
struct NAME_KEY {
  std::uint64_t head = 0, tail = 0;
  std::size_t size = 0;
  explicit NAME_KEY(std::string_view name) : size(name.size()) {
    if (size >= 8) {
      std::memcpy(&head, name.data(), 8);
      std::memcpy(&tail, name.data() + size - 8, 8);
    } else {
      for (std::size_t i = 0; i < size; ++i) head |= std::uint64_t{static_cast<unsigned char>(name[i])} << (8 * i);
    }
  }
  std::size_t hash() const {
    std::uint64_t h = (head * 0x9e3779b97f4a7c15u + tail) ^ size;
    h ^= h >> 32;
    h *= 0xc2b2ae3d27d4eb4fu;
    return static_cast<std::size_t>(h ^ (h >> 29));
  }
  bool operator==(NAME_KEY const&) const = default;
  // Whether `given`, of this key, is `known`, of key `known_key`: only the bytes between a
  // long name's first and last eight are left to compare, for a name of up to 24 bytes
  // the eight after its first eight.
  bool names(NAME_KEY const& known_key, std::string_view known, std::string_view given) const {
    if (!(known_key == *this)) return false;
    if (size <= 16) return true;
    if (size > 24) return std::memcmp(known.data() + 8, given.data() + 8, size - 16) == 0;
    std::uint64_t a = 0, b = 0;
    std::memcpy(&a, known.data() + 8, 8);
    std::memcpy(&b, given.data() + 8, 8);
    return a == b;
  }
};

// Names to numbers in a flat table, filled once and only read after, so threads share it.
class NAME_INDEX {
 public:
  static constexpr std::uint32_t NONE = ~std::uint32_t{0};
  // A name added again keeps its first number.
  void add(std::string_view name, std::uint32_t number);
  // The name's number, or NONE.
  std::uint32_t find(std::string_view name) const {
    if (m_slots.empty()) return NONE;
    NAME_KEY const key(name);
    for (std::size_t slot = key.hash() & m_mask;; slot = (slot + 1) & m_mask) {
      SLOT const& s = m_slots[slot];
      if (s.number == NONE || key.names(s.key, s.name, name)) return s.number;
    }
  }

 private:
  struct SLOT {
    NAME_KEY key{std::string_view()};
    std::string_view name;
    std::uint32_t number = NONE;
  };
  void place(SLOT const& slot);
  std::vector<SLOT> m_slots;
  std::size_t m_mask = 0, m_count = 0;
};

struct NODE_FLAG_NAME {
  std::uint8_t flag;
  char const* name;
};
inline constexpr NODE_FLAG_NAME NODE_FLAGS[] = {
    {CDB_ATOM_NODE::FLAG_USER_LCELL, "user_lcell"},
    {CDB_ATOM_NODE::FLAG_USER_INSERTED, "user_inserted"},
    {CDB_ATOM_NODE::FLAG_POWERS_UP, "powers_up"},
    {CDB_ATOM_NODE::FLAG_WIREPEEK_SINK, "wirepeek_sink"},
    {CDB_ATOM_NODE::FLAG_WYSIWYG, "wysiwyg"},
    {CDB_ATOM_NODE::FLAG_LCELL_WRAPPER, "lcell_wrapper"},
    {CDB_ATOM_NODE::FLAG_VIRTUAL, "virtual"},
};

// The member names of one atom type's parameters, in the type's order: the
// parameter's name, or "<kind>#<id>" for one without a name or whose name another
// parameter of the type shares.
struct PARAM_KEYS {
  std::vector<std::string> keys;
  NAME_INDEX index;  // key -> position in params
};
PARAM_KEYS const& param_keys(WYS_ATOM_TYPE_INFO const& info);

// The catalogue entry of a primitive's type word, or of an atom type's decimal number;
// null for none.
WYS_ATOM_TYPE_INFO const* primitive_by_name(std::string_view name);
// The primitive's type word, or the atom type's number for a type without a row.
std::string primitive_name(WYS_ATOM_TYPE_INFO const& info);

// The delay-chain type an input term uses; 0 for none.
int delay_chain_type_of(CDB_ATOM_ITERM const& term);

}  // namespace khd_format

// The text in double quotes, for messages.
inline std::string khd_quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted.push_back('"');
  quoted.append(text);
  quoted.push_back('"');
  return quoted;
}
