#pragma once
// Routing of output terms: each routed term's elements in order, kept by its netlist.
//
// A netlist keeps the elements of all its routed terms in large chunks and one small
// record per routed term, so millions of routed signals cost a few bytes each and no
// allocation of their own. Elements are packed in fields of the store's width, the bits
// of its largest element so far: a larger one widens every field once. A routing view
// stays valid until the routing of that netlist changes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

// The routing elements of an output term in order; false when the term has none (a
// term may be given an empty routing).
class CDB_ATOM_ROUTING {
 public:
  // Field `index` of fields of `width` bits packed low bits first from the start of
  // `bytes`, which has 8 bytes readable past its last field.
  static std::uint32_t field(unsigned char const* bytes, std::uint64_t index, unsigned width) {
    std::uint64_t const bit = index * width;
    std::uint64_t word;
    std::memcpy(&word, bytes + (bit >> 3), sizeof word);
    return static_cast<std::uint32_t>((word >> (bit & 7)) & ((std::uint64_t{1} << width) - 1));
  }

  class iterator {
   public:
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = std::uint32_t;
    using reference = std::uint32_t;
    using pointer = void;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(unsigned char const* bytes, std::uint64_t index, unsigned width)
        : m_bytes(bytes), m_index(index), m_width(width) {}
    std::uint32_t operator*() const { return field(m_bytes, m_index, m_width); }
    iterator& operator++() { return ++m_index, *this; }
    iterator operator++(int) { return iterator(m_bytes, m_index++, m_width); }
    bool operator==(iterator const& other) const { return m_index == other.m_index; }

   private:
    unsigned char const* m_bytes = nullptr;
    std::uint64_t m_index = 0;
    unsigned m_width = 0;
  };

  CDB_ATOM_ROUTING() = default;
  // The `size` fields of `width` bits from field `first` of `bytes`.
  CDB_ATOM_ROUTING(unsigned char const* bytes, std::uint32_t first, std::uint32_t size, unsigned width)
      : m_bytes(bytes), m_first(first), m_size(size), m_width(static_cast<std::uint8_t>(width)), m_set(true) {}

  explicit operator bool() const { return m_set; }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  std::uint32_t operator[](std::size_t i) const { return field(m_bytes, std::uint64_t{m_first} + i, m_width); }
  iterator begin() const { return iterator(m_bytes, m_first, m_width); }
  iterator end() const { return iterator(m_bytes, std::uint64_t{m_first} + m_size, m_width); }
  std::vector<std::uint32_t> to_vector() const { return {begin(), end()}; }

 private:
  unsigned char const* m_bytes = nullptr;
  std::uint32_t m_first = 0;
  std::uint32_t m_size = 0;
  std::uint8_t m_width = 0;
  bool m_set = false;
};

// The routing records of one netlist, by slot (from 1; 0 is none).
class CDB_ATOM_ROUTING_STORE {
 public:
  CDB_ATOM_ROUTING get(std::uint32_t slot) const;
  // Stores the elements in the slot, or in a new one when it is 0, and answers it.
  std::uint32_t set(std::uint32_t slot, std::span<std::uint32_t const> elements);
  // Frees the slot for the next routing.
  void clear(std::uint32_t slot);
  // Element fields the chunks hold, in use or not.
  std::uint64_t fields_held() const { return m_live_fields + m_dead_fields + m_chunk_left; }
  // The bits of an element's field.
  unsigned width() const { return m_width; }

 private:
  // Fields lie in chunks of CHUNK_FIELDS, numbered on from one chunk to the next; a
  // routing larger than a chunk takes several chunks made as one.
  static constexpr unsigned CHUNK_BITS = 14;
  static constexpr std::uint32_t CHUNK_FIELDS = 1u << CHUNK_BITS;
  // Records lie in blocks of BLOCK_ROUTES (the first grows up to that), so a netlist
  // with millions of routings holds hardly more records than it has routings.
  static constexpr unsigned BLOCK_BITS = 12;
  static constexpr std::uint32_t BLOCK_ROUTES = 1u << BLOCK_BITS;
  // A routing's record is its size, which is also the room it has (a larger routing
  // moves, a smaller one leaves the rest dead). A size of LONG or more reads LONG here
  // and is held in m_long_sizes. Records go in groups of GROUP slots. A packed group's
  // routings lie end to end from its base, the field of its first one: a routing's first
  // field is the base plus the sizes before it, so a load's routings, stored in slot
  // order, cost a byte and a quarter each. A routing that moves or leaves room behind
  // under a later one makes its group loose: the first fields of its slots are then held
  // in m_loose_firsts, until a repack lays the routings end to end again.
  static constexpr std::uint8_t LONG = UINT8_MAX;
  static constexpr unsigned GROUP_BITS = 4;
  static constexpr std::uint32_t GROUP = 1u << GROUP_BITS;
  static constexpr std::uint32_t LOOSE = UINT32_MAX;  // the base of a loose group
  using GROUP_FIRSTS = std::array<std::uint32_t, GROUP>;
  struct BLOCK {
    std::vector<std::uint32_t> bases;  // by group
    std::vector<std::uint8_t> sizes;   // by slot, in whole groups
  };
  BLOCK const& block_of(std::uint32_t slot) const { return m_blocks[(slot - 1) >> BLOCK_BITS]; }
  BLOCK& block_of(std::uint32_t slot) { return m_blocks[(slot - 1) >> BLOCK_BITS]; }
  static std::uint32_t index_of(std::uint32_t slot) { return (slot - 1) & (BLOCK_ROUTES - 1); }
  static std::uint32_t group_of(std::uint32_t slot) { return (slot - 1) >> GROUP_BITS; }
  // The first field of a routing that has elements.
  std::uint32_t first_of(std::uint32_t slot) const;
  // The first fields of the group's routings (0 for those without elements).
  GROUP_FIRSTS firsts_of_group(std::uint32_t group) const;
  // Keeps the group packed when the routings' first fields allow it, else loose.
  void store_group(std::uint32_t group, GROUP_FIRSTS const& firsts);
  // True when the slot's routing may take that first field and size in its packed group.
  bool fits_packed(std::uint32_t slot, std::uint32_t first, std::uint32_t size) const;
  void set_size(std::uint32_t slot, std::uint32_t size);
  std::uint32_t size_of(std::uint32_t slot) const;
  std::uint32_t long_size(std::uint32_t slot) const;
  // The bytes of a field's chunk, and its index there.
  unsigned char* chunk_of(std::uint32_t field) const { return m_chunk_at[field >> CHUNK_BITS]; }
  static std::uint32_t index_in_chunk(std::uint32_t field) { return field & (CHUNK_FIELDS - 1); }
  // Widens the fields to the elements' and stores them in the slot.
  std::uint32_t set_wider(std::uint32_t slot, std::span<std::uint32_t const> elements);
  // Records the routing's first field and size in the slot.
  void record(std::uint32_t slot, std::uint32_t first, std::uint32_t size);
  std::uint32_t new_slot();
  // The number of the first of `fields` fresh fields.
  std::uint32_t take(std::uint32_t fields);
  // Copies every routing into fresh chunks of `width`-bit fields.
  void repack(unsigned width);
  // True when an element takes more bits than a field has.
  bool wider_than_fields(std::span<std::uint32_t const> elements) const {
    for (std::uint32_t const element : elements)
      if (element > m_field_max) return true;
    return false;
  }
  // Repacks once most stored fields are dead, or most groups have turned loose since
  // the last repack.
  void compact_if_sparse();

  std::vector<BLOCK> m_blocks;  // by (slot - 1) / BLOCK_ROUTES
  std::uint32_t m_routes = 0;   // slots handed out
  std::vector<std::uint32_t> m_free_slots;
  std::unordered_map<std::uint32_t, std::uint32_t> m_long_sizes;  // by slot
  std::unordered_map<std::uint32_t, GROUP_FIRSTS> m_loose_firsts;  // by group
  std::size_t m_loose_after_repack = 0;  // the groups a repack left loose
  unsigned m_width = 1;
  std::uint32_t m_field_max = 1;  // the largest element a field holds
  std::vector<std::unique_ptr<unsigned char[]>> m_chunks;
  std::vector<unsigned char*> m_chunk_at;  // the bytes of chunk number n
  std::uint64_t m_next_field = 0;
  std::uint32_t m_chunk_left = 0;
  std::uint64_t m_live_fields = 0;  // the fields of the routes in use
  std::uint64_t m_dead_fields = 0;  // taken from chunks and no longer any route's
};
