#pragma once
// Instance names: the nodes of a design's instance-name tree.
//
// A name holds its short name (interned in the table that owns it, not process-wide,
// so a table's names go with it and naming takes no global lock) and its parent;
// hierarchy paths are built when asked for, by walking to the root. The root of a
// table is an anchor with an empty short name that paths leave out, so a child of the
// root has the path "a" and its child "a|b". Ids are dense, from 1; id 0 means no name.
// Names are created by one thread at a time; reading them needs no lock.
//
// A name takes 8 bytes: its text as a handle of the table's text blocks and its parent
// by id. The rest lives in side tables of the table, made when first needed: the flag
// words in pages of ids (a page only where a name has flags), the partner and groups,
// and the children of each parent in creation order, listed on the first walk over
// children (finding a child by its short name goes through the table's child index).
// Names live in the table's pages in id order, each page headed by its table and its
// first id, so a name finds its table and its id from its own address. Each page also
// has a process-wide number, so a name has a 32-bit number that finds it in constant
// time from any table (get_number, from_number): atoms hold their names so.
//
// A synthesized name is one the compiler derives from a base name and a text: it is
// the base's child whose short name is "~" followed by the text, flagged SYNTHESIZED,
// so it never meets an ordinary child of the same text. A group is a name that
// stands for a list of member names.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ksym/ksym.h"

// HDB_INSTANCE_NAME_FLAG_USER_ENTERED ...: the flag bits of hdb_instance_name_flags.def.
#define HDB_INAME_FLAG(bit, NAME) inline constexpr std::uint32_t HDB_INSTANCE_NAME_FLAG_##NAME = bit;
#include "hdb_instance_name_flags.def"

// A name's 32-bit flag word. Bits 16 to 23 hold the name's type, a number (0 for an
// ordinary name); the other bits are the flags above.
class HDB_INSTANCE_NAME_FLAG {
 public:
  static constexpr unsigned TYPE_SHIFT = 16;
  static constexpr std::uint32_t TYPE_MASK = 0xFFu << TYPE_SHIFT;
  // The type of the name of an output term made to observe an internal signal.
  static constexpr unsigned TYPE_OBSERVABLE = 64;

  constexpr HDB_INSTANCE_NAME_FLAG(std::uint32_t bits = 0) : m_bits(bits) {}
  constexpr operator std::uint32_t() const { return m_bits; }
  constexpr std::uint32_t get_bits() const { return m_bits; }
  // True when any of the bits is set.
  constexpr bool test_flag(std::uint32_t bits) const { return (m_bits & bits) != 0; }
  void set_flag(std::uint32_t bits) { m_bits |= bits; }
  void clear_flag(std::uint32_t bits) { m_bits &= ~bits; }
  void set_input_pin() { set_flag(HDB_INSTANCE_NAME_FLAG_INPUT_PIN); }
  void set_output_pin() { set_flag(HDB_INSTANCE_NAME_FLAG_OUTPUT_PIN); }
  constexpr unsigned get_type() const { return (m_bits & TYPE_MASK) >> TYPE_SHIFT; }
  // Replaces the type; a type above 255 is an internal error.
  void set_type(unsigned type);

 private:
  std::uint32_t m_bits;
};

// Which names a lookup sees: all, or only ordinary ones (synthesized names left out).
enum HDB_NAME_SCOPE : int { HDB_NAME_SCOPE_ALL = 0, HDB_NAME_SCOPE_ORDINARY = 1 };

class HDB_SOURCE_COMPONENT;
using HDB_SOURCE_COMPONENTS = std::vector<HDB_SOURCE_COMPONENT*>;

// What a short hierarchy path holds: the whole path below the root ("a|b|c"), the last
// name ("c"), or the whole path from the root, the root's own short name first when it
// has one ("top|a|b|c" in a table whose root is "top", else "a|b|c", as
// get_hpath_to_root): the form exported netlist subgraphs name atoms and terms in.
enum HDB_HPATH_FORMAT_TYPE : int {
  HDB_HPATH_FORMAT_FULL = 0,
  HDB_HPATH_FORMAT_LEAF = 1,
  HDB_HPATH_FORMAT_FROM_ROOT = 3
};

class HDB_NAME_TABLE;
class HDB_NAMESPACE;
class HDB_INSTANCE_NAME;

// Where a name came from: a text of whoever gives the record (such as "file:line") and
// the next name of the chain the name was derived through (the name it was made from,
// which may have a record of its own), null at the chain's end. Dumps list a chain's
// records from its first name on.
struct HDB_NAME_LOCATION {
  std::string text;
  HDB_INSTANCE_NAME* next = nullptr;
};

template <class T>
class KTL_NUMBER_POOL;

class HDB_INSTANCE_NAME {
 public:
  static constexpr char SEPARATOR = '|';

  HDB_NAME_TABLE* get_table() const;
  std::uint32_t get_id() const;
  // The name's process-wide number, never 0: it names the name while its table lives
  // (a later table may reuse it); from_number answers the name of a number, null for 0.
  std::uint32_t get_number() const;
  static HDB_INSTANCE_NAME* from_number(std::uint32_t number);
  // The parent instance; null at the top, where the parent is the table's unnamed
  // root, which paths leave out and which is no design instance.
  HDB_INSTANCE_NAME* get_parent() const;
  // With `to_root`, a name just below the unnamed root answers the root, so that a walk
  // up the ancestors ends at the root; without, as get_parent().
  HDB_INSTANCE_NAME* get_parent(bool to_root) const;
  bool is_root() const { return m_parent == 0; }
  // The short name as a process-wide symbol (interned on the call).
  KSYM get_short_name_symbol() const;
  char const* get_short_name() const;
  std::string_view get_short_name_view() const { return get_short_name(); }

  HDB_INSTANCE_NAME_FLAG get_flags() const;
  void set_flags(HDB_INSTANCE_NAME_FLAG flags);
  void add_flags(HDB_INSTANCE_NAME_FLAG flags) { set_flags(get_flags().get_bits() | flags.get_bits()); }
  // True when any of the flags is set.
  bool check_flag(HDB_INSTANCE_NAME_FLAG flags) const { return get_flags().test_flag(flags); }
  bool is_synthesized() const { return check_flag(HDB_INSTANCE_NAME_FLAG_SYNTHESIZED); }
  // The name came from a design file whose text was encrypted.
  bool is_from_encrypted_file() const { return check_flag(HDB_INSTANCE_NAME_FLAG_FROM_ENCRYPTED_FILE); }

  // The second name the naming database links to this one (null when none).
  HDB_INSTANCE_NAME* get_partner() const;
  // Links the partner; null unlinks it.
  void set_partner(HDB_INSTANCE_NAME* partner);

  // The name's location record, null when it has none.
  HDB_NAME_LOCATION const* get_location() const;
  // Gives the name its record, replacing the one it had.
  void set_location(std::string_view text, HDB_INSTANCE_NAME* next = nullptr);

  std::string get_short_hpath(HDB_HPATH_FORMAT_TYPE format = HDB_HPATH_FORMAT_FULL) const;
  void get_short_hpath(std::string* out, HDB_HPATH_FORMAT_TYPE format = HDB_HPATH_FORMAT_FULL) const;
  // The whole path below the root ("a|b|c").
  std::string get_hierarchy_path() const { return get_short_hpath(HDB_HPATH_FORMAT_FULL); }
  // The path with the root's own short name in front when it has one.
  void get_hpath_to_root(std::string* out) const;

  // The child of that short name, made when it does not exist.
  HDB_INSTANCE_NAME* create_child(std::string_view short_name);
  HDB_INSTANCE_NAME* find_child(std::string_view short_name) const;
  bool is_descendant_of(HDB_INSTANCE_NAME const* ancestor) const;
  // The last component of the name: its short name.
  char const* get_unit_name() const { return get_short_name(); }
  std::string get_unit_name_str() const { return get_short_name(); }
  // The short name holds * or ?.
  bool is_wildcard() const;
  // The child of that short name in the scope, or null.
  HDB_INSTANCE_NAME* find_in_children(std::string_view short_name,
                                      HDB_NAME_SCOPE scope = HDB_NAME_SCOPE_ALL) const;
  // The descendant at the path below this name ("a|b"), each step in the scope;
  // with `wildcard`, the first descendant in tree order (a parent before its
  // children, children in creation order) whose path below this name matches the
  // path as a pattern (* any text, ? any one character). Null when none.
  HDB_INSTANCE_NAME* find_in_descendants(std::string_view path, bool wildcard,
                                         HDB_NAME_SCOPE scope = HDB_NAME_SCOPE_ALL) const;
  // Appends, in tree order, every descendant whose path below this name matches the pattern.
  void find_descendants_matching_wildcard(std::string_view pattern,
                                          std::vector<HDB_INSTANCE_NAME*>& found,
                                          HDB_NAME_SCOPE scope = HDB_NAME_SCOPE_ALL) const;
  // Calls visit(HDB_INSTANCE_NAME*) for each child in creation order.
  template <class VISIT>
  void for_each_child(VISIT&& visit) const;

  // The settings source of the entity the name stands for (the namespace's top-level
  // entity, get_rooted_at): its namespace's source component of the name's short name,
  // made when missing. Null for a name whose table no namespace owns.
  HDB_SOURCE_COMPONENT* get_source_component() const;

  // A group's members: false, adding nothing, when the name is no group.
  bool get_members(std::vector<HDB_INSTANCE_NAME*>& members) const;
  // Makes the name a group (when it is not one yet) and adds the member.
  void add_member(HDB_INSTANCE_NAME* member);

  // The name below the parent at the text (a short name, or a path "a|b" whose
  // missing levels are made too), made when missing, with the flags added; with
  // `synthesized` the last level is the synthesized name of the text. The scope
  // and the source components (the settings sources the name belongs to) are
  // accepted for the callers' sake. Null for a null parent or an empty text.
  static HDB_INSTANCE_NAME* create_name(HDB_INSTANCE_NAME* parent, std::string_view text,
                                        HDB_INSTANCE_NAME_FLAG flags, int scope,
                                        HDB_SOURCE_COMPONENTS const* components, bool synthesized);
  // The synthesized name of the text under the base, or null (the flag is
  // accepted for the callers' sake).
  static HDB_INSTANCE_NAME* find_synthesized_name(HDB_INSTANCE_NAME const* base, std::string_view text,
                                                  bool = false);
  // The synthesized name of the text under the base. An existing one is answered
  // when `reuse_existing`, else null; a new one is flagged USER_ENTERED when
  // `user_entered` (so it may be handed out again), else CMP_DISCOVERED.
  // `created` (when given) tells whether the name was made now.
  static HDB_INSTANCE_NAME* create_synthesized_name(HDB_INSTANCE_NAME* base, std::string_view text,
                                                    bool user_entered, bool reuse_existing,
                                                    bool* created);
  // A synthesized name of the base not in the table yet: the text, else the text
  // followed by "_1", "_2" ... (the first free one).
  static HDB_INSTANCE_NAME* create_unique_synthesized_name(HDB_INSTANCE_NAME* base,
                                                           std::string_view text);

 private:
  friend class HDB_NAME_TABLE;
  bool is_unnamed_root() const { return is_root() && get_short_name()[0] == '\0'; }
  HDB_INSTANCE_NAME(std::uint32_t parent, std::uint32_t text) : m_text(text), m_parent(parent) {}
  HDB_INSTANCE_NAME(HDB_INSTANCE_NAME const&) = delete;
  HDB_INSTANCE_NAME& operator=(HDB_INSTANCE_NAME const&) = delete;

  std::uint32_t m_text;    // the short name's handle in the table's text blocks
  std::uint32_t m_parent;  // id, 0 for the root
};

// The owner of one instance-name tree: names keep their addresses while the table lives.
class HDB_NAME_TABLE {
 public:
  explicit HDB_NAME_TABLE(std::string_view root_name = {});
  HDB_NAME_TABLE(HDB_NAME_TABLE const&) = delete;
  HDB_NAME_TABLE& operator=(HDB_NAME_TABLE const&) = delete;
  ~HDB_NAME_TABLE();

  class NAMES;
  HDB_INSTANCE_NAME* get_root() { return name_at(1); }
  HDB_INSTANCE_NAME const* get_root() const { return name_at(1); }
  // The name of an id, or null for 0 and ids not below size().
  HDB_INSTANCE_NAME* get(std::uint32_t id) const { return id != 0 && id < m_size ? name_at(id) : nullptr; }
  // One past the largest id.
  std::uint32_t size() const { return m_size; }
  // Every name in id order, the root first (a parent comes before its children).
  NAMES get_names() const;

  // A 64-bit hash of a text, on any thread and with no table: a child is placed by its
  // short name's hash mixed with its parent's id.
  static std::uint64_t hash_text(std::string_view text);
  HDB_INSTANCE_NAME* create(HDB_INSTANCE_NAME* parent, std::string_view short_name);
  // As create, given hash_text(short_name) (made ahead, perhaps on another thread).
  HDB_INSTANCE_NAME* create(HDB_INSTANCE_NAME* parent, std::string_view short_name, std::uint64_t short_name_hash);
  HDB_INSTANCE_NAME* find(HDB_INSTANCE_NAME const* parent, std::string_view short_name) const;
  // Asks the memory for where that child is or would go; a builder that knows its next
  // names calls it some names ahead, so creating them waits on no cache miss.
  void prefetch_child(HDB_INSTANCE_NAME const* parent, std::string_view short_name) const;
  void prefetch_child(HDB_INSTANCE_NAME const* parent, std::uint64_t short_name_hash) const;
  // Names by path below the root ("a|b|c"); find answers null when one is missing.
  HDB_INSTANCE_NAME* create_path(std::string_view path);
  HDB_INSTANCE_NAME* find_path(std::string_view path) const;
  void reserve(std::size_t count);
  // The namespace that owns the table; null for a table of its own.
  HDB_NAMESPACE* get_namespace() const { return m_owner; }
  void set_namespace(HDB_NAMESPACE* owner) { m_owner = owner; }

 private:
  friend class HDB_INSTANCE_NAME;
  // Names are placed in pages of PAGE_BYTES aligned to their size, carved from
  // slabs; a page's header names its table and the id of its first name.
  static constexpr std::size_t PAGE_BYTES = 4096;
  struct PAGE_HEADER {
    HDB_NAME_TABLE* table;
    std::uint32_t first_id;
    std::uint32_t number;  // the page's place in s_numbered_pages
  };
  static constexpr std::size_t NAMES_PER_PAGE = (PAGE_BYTES - sizeof(PAGE_HEADER)) / sizeof(HDB_INSTANCE_NAME);
  static PAGE_HEADER const& page_of(HDB_INSTANCE_NAME const* name);
  // A name's number is its page's number above NUMBER_PAGE_BITS bits of its place in
  // the page. Pages of all tables by number (from 1; 0 is none), taken when a page opens
  // and given back with the table.
  static constexpr unsigned NUMBER_PAGE_BITS = 9;
  static_assert(NAMES_PER_PAGE <= 1u << NUMBER_PAGE_BITS);
  static std::atomic<std::byte*> s_numbered_pages[std::size_t{1} << (32 - NUMBER_PAGE_BITS)];
  static KTL_NUMBER_POOL<std::byte>& page_numbers();
  static std::uint32_t take_page_number(std::byte* page);
  void give_back_page_numbers();
  // Children by (parent, short name) in buckets of one cache line, each with up to
  // BUCKET_SLOTS entries, filled in order. An entry is a child's id in the low bits and
  // the low bits of its key (its tag) in the bits above those the table's ids need, so a
  // probe reads one line and touches a name only when its tag matches. A key is the
  // short name's hash mixed with the parent id; scaled to the bucket count it gives the
  // home bucket. An entry goes in its home bucket or, when that is full, the next one
  // not full, marking each full bucket it passes: a search ends at a bucket no entry
  // passed.
  static constexpr unsigned BUCKET_SLOTS = 15;
  struct alignas(64) CHILD_BUCKET {
    std::uint32_t entries[BUCKET_SLOTS];
    std::uint8_t count;
    std::uint8_t passed;  // 1 when an entry went on past the bucket
    std::uint16_t unused;
  };
  static_assert(sizeof(CHILD_BUCKET) == 64);
  // Where a search ended: the id found (0 for none) and the bucket it stopped at.
  struct CHILD_PLACE {
    std::uint32_t id;
    std::size_t bucket;
  };
  static std::uint32_t child_key(std::uint32_t parent, std::uint64_t short_name_hash);
  // The most entries, in eighths of the slots: searches then rarely leave the home bucket.
  static constexpr std::size_t CHILD_LOAD_EIGHTHS = 7;
  std::size_t home_bucket(std::uint32_t key) const { return (std::uint64_t{key} * m_bucket_count) >> 32; }
  // The key's tag, in the bits of an entry above the ids'.
  std::uint32_t tag_of(std::uint32_t key) const { return static_cast<std::uint32_t>(std::uint64_t{key} << m_id_bits); }
  std::size_t next_bucket(std::size_t bucket) const { return bucket + 1 == m_bucket_count ? 0 : bucket + 1; }
  // Zeroed buckets, each on a cache line of its own.
  static CHILD_BUCKET* allocate_buckets(std::size_t count);
  static void free_buckets(CHILD_BUCKET* buckets, std::size_t count);
  HDB_INSTANCE_NAME* name_at(std::uint32_t id) const;
  template <class MATCH>
  CHILD_PLACE find_entry(std::uint32_t key, MATCH const& match) const;
  CHILD_PLACE find_child_entry(std::uint32_t parent, std::string_view short_name, std::uint32_t key) const;
  // Adds the entry at the bucket a search for its key stopped at, or past it.
  void add_entry(std::size_t bucket, std::uint32_t key, std::uint32_t id);
  void grow_children(std::size_t count);
  // The ids of the parent's children in creation order, null when it has none. The
  // lists are made on the first call and kept up to date by create from then on.
  std::vector<std::uint32_t> const* children_of(std::uint32_t parent) const;
  // Flag words by id, in pages of FLAG_PAGE ids made for the ids that have flags.
  static constexpr unsigned FLAG_PAGE_BITS = 10;
  static constexpr std::size_t FLAG_PAGE = std::size_t{1} << FLAG_PAGE_BITS;
  std::uint32_t flags_of(std::uint32_t id) const {
    std::size_t const page = id >> FLAG_PAGE_BITS;
    return page < m_flag_pages.size() && m_flag_pages[page] ? m_flag_pages[page][id & (FLAG_PAGE - 1)] : 0;
  }
  void set_flags_of(std::uint32_t id, std::uint32_t flags);
  HDB_INSTANCE_NAME* place_name(std::uint32_t parent, std::string_view short_name);
  void open_page();
  void add_slab(std::size_t pages);
  // Texts live in blocks of TEXT_BLOCK bytes (the first ones smaller; a longer text in a
  // block of its own); a handle is the block's index above TEXT_OFFSET_BITS bits of offset.
  static constexpr unsigned TEXT_OFFSET_BITS = 16;
  static constexpr std::size_t TEXT_BLOCK = std::size_t{1} << TEXT_OFFSET_BITS;
  void open_text_block(std::size_t need);
  std::uint32_t store_text(std::string_view text);
  char const* text_at(std::uint32_t handle) const {
    return m_text_blocks[handle >> TEXT_OFFSET_BITS].get() + (handle & (TEXT_BLOCK - 1));
  }

  std::vector<std::byte*> m_slabs;
  std::vector<std::byte*> m_pages;  // in id order, NAMES_PER_PAGE names each
  std::byte* m_next_page = nullptr;
  std::byte* m_slab_end = nullptr;
  std::size_t m_page_room = 0;  // names the last page still takes
  HDB_INSTANCE_NAME* m_next_name = nullptr;  // where the last page takes its next name
  std::uint32_t m_size = 1;     // the next id
  CHILD_BUCKET* m_children = nullptr;
  std::size_t m_bucket_count = 0;
  std::size_t m_child_entries = 0;  // children and parents' last children
  std::size_t m_child_limit = 0;    // the entries the table takes before it grows
  unsigned m_id_bits = 32;          // the bits of an entry an id takes, the tag the rest
  std::uint32_t m_tag_mask = 0;     // the bits of an entry its tag takes
  std::vector<std::unique_ptr<char[]>> m_text_blocks;
  char* m_text_next = nullptr;  // the next text's room in the last block
  char* m_text_end = nullptr;
  std::uint32_t m_text_handle = 0;  // the next text's handle
  std::vector<std::unique_ptr<std::uint32_t[]>> m_flag_pages;
  // Each parent's children, by parent id: made on the first walk over children.
  using CHILD_LISTS = std::unordered_map<std::uint32_t, std::vector<std::uint32_t>>;
  mutable std::unique_ptr<CHILD_LISTS> m_child_lists;
  mutable std::once_flag m_child_lists_made;
  std::unordered_map<std::uint32_t, HDB_INSTANCE_NAME*> m_partners;              // by name id
  std::unordered_map<std::uint32_t, HDB_NAME_LOCATION> m_locations;             // by name id
  std::unordered_map<std::uint32_t, std::vector<HDB_INSTANCE_NAME*>> m_groups;  // by name id
  HDB_NAMESPACE* m_owner = nullptr;
};

// The names in id order: ids from 1 below size() when the range was made.
class HDB_NAME_TABLE::NAMES {
 public:
  class iterator {
   public:
    using iterator_concept = std::forward_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = HDB_INSTANCE_NAME*;
    using reference = HDB_INSTANCE_NAME*;
    using pointer = void;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(HDB_NAME_TABLE const* table, std::uint32_t id) : m_table(table), m_id(id) {}
    HDB_INSTANCE_NAME* operator*() const { return m_table->name_at(m_id); }
    iterator& operator++() { return ++m_id, *this; }
    iterator operator++(int) { return iterator(m_table, m_id++); }
    bool operator==(iterator const& other) const { return m_id == other.m_id; }

   private:
    HDB_NAME_TABLE const* m_table = nullptr;
    std::uint32_t m_id = 0;
  };
  explicit NAMES(HDB_NAME_TABLE const* table) : m_table(table), m_end(table->m_size) {}
  iterator begin() const { return iterator(m_table, 1); }
  iterator end() const { return iterator(m_table, m_end); }
  std::size_t size() const { return m_end - 1; }

 private:
  HDB_NAME_TABLE const* m_table;
  std::uint32_t m_end;
};

inline HDB_NAME_TABLE::NAMES HDB_NAME_TABLE::get_names() const { return NAMES(this); }

inline HDB_NAME_TABLE::PAGE_HEADER const& HDB_NAME_TABLE::page_of(HDB_INSTANCE_NAME const* name) {
  auto const page = reinterpret_cast<std::uintptr_t>(name) & ~std::uintptr_t{PAGE_BYTES - 1};
  return *reinterpret_cast<PAGE_HEADER const*>(page);
}

inline HDB_NAME_TABLE* HDB_INSTANCE_NAME::get_table() const { return HDB_NAME_TABLE::page_of(this).table; }

inline char const* HDB_INSTANCE_NAME::get_short_name() const { return get_table()->text_at(m_text); }

inline std::uint32_t HDB_INSTANCE_NAME::get_id() const {
  HDB_NAME_TABLE::PAGE_HEADER const& page = HDB_NAME_TABLE::page_of(this);
  auto const offset = reinterpret_cast<std::uintptr_t>(this) - reinterpret_cast<std::uintptr_t>(&page);
  return page.first_id + static_cast<std::uint32_t>((offset - sizeof(page)) / sizeof(HDB_INSTANCE_NAME));
}

inline std::uint32_t HDB_INSTANCE_NAME::get_number() const {
  HDB_NAME_TABLE::PAGE_HEADER const& page = HDB_NAME_TABLE::page_of(this);
  auto const offset = reinterpret_cast<std::uintptr_t>(this) - reinterpret_cast<std::uintptr_t>(&page);
  auto const place = static_cast<std::uint32_t>((offset - sizeof(page)) / sizeof(HDB_INSTANCE_NAME));
  return page.number << HDB_NAME_TABLE::NUMBER_PAGE_BITS | place;
}

inline HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::from_number(std::uint32_t number) {
  if (number == 0) return nullptr;
  unsigned const bits = HDB_NAME_TABLE::NUMBER_PAGE_BITS;
  std::byte* const page = HDB_NAME_TABLE::s_numbered_pages[number >> bits].load(std::memory_order_acquire);
  auto* const first = reinterpret_cast<HDB_INSTANCE_NAME*>(page + sizeof(HDB_NAME_TABLE::PAGE_HEADER));
  return first + (number & ((1u << bits) - 1));
}

inline HDB_INSTANCE_NAME* HDB_NAME_TABLE::name_at(std::uint32_t id) const {
  std::uint32_t const index = id - 1;
  auto* first = reinterpret_cast<HDB_INSTANCE_NAME*>(m_pages[index / NAMES_PER_PAGE] + sizeof(PAGE_HEADER));
  return first + index % NAMES_PER_PAGE;
}

inline HDB_INSTANCE_NAME_FLAG HDB_INSTANCE_NAME::get_flags() const { return get_table()->flags_of(get_id()); }

inline void HDB_INSTANCE_NAME::set_flags(HDB_INSTANCE_NAME_FLAG flags) { get_table()->set_flags_of(get_id(), flags); }

inline HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::get_parent(bool to_root) const {
  if (m_parent == 0) return nullptr;
  HDB_INSTANCE_NAME* parent = get_table()->name_at(m_parent);
  return to_root || !parent->is_unnamed_root() ? parent : nullptr;
}

inline HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::get_parent() const { return get_parent(false); }

// Children made during the walk are visited too: they join the end of the list.
template <class VISIT>
void HDB_INSTANCE_NAME::for_each_child(VISIT&& visit) const {
  HDB_NAME_TABLE const* table = get_table();
  std::vector<std::uint32_t> const* children = table->children_of(get_id());
  if (!children) return;
  for (std::size_t i = 0; i < children->size(); ++i) visit(table->name_at((*children)[i]));
}
