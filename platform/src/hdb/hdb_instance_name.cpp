/*
 * Keeps a tree of instance names in a table: 8-byte records sit in pages in id order, their texts
 * in separate blocks, and a bucketed hash table maps a parent id and short name to a child's id.
 * Creating a child searches first and, on a miss, places the record and enters its id from the
 * bucket where the search stopped; finding runs the same search and adds nothing. Path functions
 * apply this one short name at a time from a starting name. Partners, locations, groups and flags
 * live beside the records, keyed by id.
 */
#include "hdb/hdb_instance_name.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <span>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "hdb/hdb_asgn_container.h"
#include "hdb/hdb_namespace.h"
#include "ktl/ktl_number_pool.h"
#include "mem/mem_large_allocator.h"
#include "msg/msg_internal_error.h"

namespace {

// Appends the names from just below the root down to `name` (not the root), outermost
// first, each after a separator but the outermost, which has one when `leading_separator`.
void append_chain(std::string* out, HDB_INSTANCE_NAME const* name, bool leading_separator) {
  // `name` must not be the root. The recursion reaches the outermost name before anything is
  // appended, so for b inside a the output gets a, a separator, then b.
  HDB_INSTANCE_NAME const* const parent = name->get_parent();
  bool const outermost = !parent || parent->is_root();
  if (!outermost) append_chain(out, parent, leading_separator);
  if (!outermost || leading_separator) out->push_back(HDB_INSTANCE_NAME::SEPARATOR);
  out->append(name->get_short_name_view());
}

// The same for a name that may be the root itself, whose chain is empty.
void append_chain_below_root(std::string* out, HDB_INSTANCE_NAME const* name) {
  // An empty `out` gets no leading separator, so a root with an empty short name does not leave a
  // stray one at the front.
  if (!name->is_root()) append_chain(out, name, !out->empty());
}

// Leads the short name of a synthesized child, so a plain x and a synthesized x, stored as ~x, can
// both exist under one parent.
constexpr char SYNTHESIZED_MARK = '~';

std::string synthesized_short_name(std::string_view text) {
  std::string short_name(1, SYNTHESIZED_MARK);
  short_name.append(text);
  return short_name;
}

bool in_scope(HDB_INSTANCE_NAME const* name, HDB_NAME_SCOPE scope) {
  return scope == HDB_NAME_SCOPE_ALL || !name->is_synthesized();
}

// Walks the subtree below `name` in tree order, keeping `path` as the path below
// the walk's start; answers the first name `stop` accepts.
template <class STOP>
HDB_INSTANCE_NAME* walk_below(HDB_INSTANCE_NAME const* name, std::string& path,
                              HDB_NAME_SCOPE scope, STOP& stop) {
  HDB_INSTANCE_NAME* answer = nullptr;
  name->for_each_child([&](HDB_INSTANCE_NAME* child) {
    // for_each_child is not cut short here, so once there is an answer the remaining children are
    // passed over one by one. A child out of scope is skipped with its whole subtree, even if
    // names below it are in scope.
    if (answer || !in_scope(child, scope)) return;
    std::size_t const length = path.size();
    if (!path.empty()) path.push_back(HDB_INSTANCE_NAME::SEPARATOR);
    path.append(child->get_short_name_view());
    answer = stop(child, path) ? child : walk_below(child, path, scope, stop);
    // Cuts the path back to its length before this child, so one string serves the whole walk and
    // the next sibling starts from the parent's path.
    path.resize(length);
  });
  return answer;
}

}  // namespace

void HDB_INSTANCE_NAME_FLAG::set_type(unsigned type) {
  // A larger type would spill past TYPE_MASK into the other flag bits when shifted.
  KASSERT(type <= (TYPE_MASK >> TYPE_SHIFT));
  m_bits = (m_bits & ~TYPE_MASK) | (type << TYPE_SHIFT);
}

std::string HDB_INSTANCE_NAME::get_short_hpath(HDB_HPATH_FORMAT_TYPE format) const {
  std::string out;
  get_short_hpath(&out, format);
  return out;
}

void HDB_INSTANCE_NAME::get_short_hpath(std::string* out, HDB_HPATH_FORMAT_TYPE format) const {
  KASSERT(out != nullptr);
  out->clear();
  if (format == HDB_HPATH_FORMAT_LEAF) {
    out->assign(get_short_name());
    return;
  }
  // For the root itself this leaves just its short name, while a format that is neither this one
  // nor the leaf gives an empty string, since the chain below the root is then empty.
  if (format == HDB_HPATH_FORMAT_FROM_ROOT) out->assign(get_table()->get_root()->get_short_name());
  append_chain_below_root(out, this);
}

void HDB_INSTANCE_NAME::get_hpath_to_root(std::string* out) const {
  get_short_hpath(out, HDB_HPATH_FORMAT_FROM_ROOT);
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::create_child(std::string_view short_name) {
  return get_table()->create(this, short_name);
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::find_child(std::string_view short_name) const {
  return get_table()->find(this, short_name);
}

bool HDB_INSTANCE_NAME::is_descendant_of(HDB_INSTANCE_NAME const* ancestor) const {
  HDB_NAME_TABLE const* table = get_table();
  if (!ancestor || ancestor->get_table() != table) return false;
  std::uint32_t const target = ancestor->get_id();
  // Starts at the parent, so a name is not its own descendant. The root's parent id is 0, which is
  // no name's id and ends the climb.
  for (std::uint32_t id = m_parent; id != 0; id = table->name_at(id)->m_parent) {
    if (id == target) return true;
  }
  return false;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::find_in_children(std::string_view short_name,
                                                       HDB_NAME_SCOPE scope) const {
  HDB_INSTANCE_NAME* child = find_child(short_name);
  return child && in_scope(child, scope) ? child : nullptr;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::find_in_descendants(std::string_view path, bool wildcard,
                                                          HDB_NAME_SCOPE scope) const {
  // With a wildcard, `path` is matched against the whole path below this name, and the first match
  // in tree order is the answer. Without one, each short name costs a single child lookup.
  if (wildcard) {
    auto matches = [&](HDB_INSTANCE_NAME*, std::string const& below) {
      return hdb_matches_pattern(path, below);
    };
    std::string below;
    return walk_below(this, below, scope, matches);
  }
  HDB_INSTANCE_NAME const* name = this;
  while (name && !path.empty()) {
    std::size_t const cut = path.find(SEPARATOR);
    name = name->find_in_children(path.substr(0, cut), scope);
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  // An empty path leaves the loop at the start, and that counts as not found, because a name is
  // not among its own descendants.
  return name == this ? nullptr : const_cast<HDB_INSTANCE_NAME*>(name);
}

void HDB_INSTANCE_NAME::find_descendants_matching_wildcard(std::string_view pattern,
                                                           std::vector<HDB_INSTANCE_NAME*>& found,
                                                           HDB_NAME_SCOPE scope) const {
  auto collect = [&](HDB_INSTANCE_NAME* name, std::string const& below) {
    if (hdb_matches_pattern(pattern, below)) found.push_back(name);
    // Refusing each name keeps the walk going, so the whole subtree in scope is visited, including
    // names below a match. Matches are added after whatever `found` already holds.
    return false;
  };
  std::string below;
  walk_below(this, below, scope, collect);
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::get_partner() const {
  auto const& partners = get_table()->m_partners;
  if (partners.empty()) return nullptr;
  auto const found = partners.find(get_id());
  return found == partners.end() ? nullptr : found->second;
}

void HDB_INSTANCE_NAME::set_partner(HDB_INSTANCE_NAME* partner) {
  auto& partners = get_table()->m_partners;
  // The link goes one way: the partner's own entry is not touched. Null removes the entry, so
  // get_partner then answers null.
  if (partner)
    partners[get_id()] = partner;
  else
    partners.erase(get_id());
}

HDB_NAME_LOCATION const* HDB_INSTANCE_NAME::get_location() const {
  auto const& locations = get_table()->m_locations;
  if (locations.empty()) return nullptr;
  auto const found = locations.find(get_id());
  return found == locations.end() ? nullptr : &found->second;
}

void HDB_INSTANCE_NAME::set_location(std::string_view text, HDB_INSTANCE_NAME* next) {
  get_table()->m_locations[get_id()] = HDB_NAME_LOCATION{std::string(text), next};
}

bool HDB_INSTANCE_NAME::get_members(std::vector<HDB_INSTANCE_NAME*>& members) const {
  auto const& groups = get_table()->m_groups;
  auto const group = groups.find(get_id());
  if (group == groups.end()) return false;
  // Appends, so members from several groups can be gathered in one vector. When the name has no
  // group the vector stays as it was.
  members.insert(members.end(), group->second.begin(), group->second.end());
  return true;
}

void HDB_INSTANCE_NAME::add_member(HDB_INSTANCE_NAME* member) {
  KASSERT(member != nullptr && member->get_table() == get_table());
  get_table()->m_groups[get_id()].push_back(member);
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::create_name(HDB_INSTANCE_NAME* parent, std::string_view text,
                                                  HDB_INSTANCE_NAME_FLAG flags, int,
                                                  HDB_SOURCE_COMPONENTS const*, bool synthesized) {
  if (!parent || text.empty()) return nullptr;
  HDB_INSTANCE_NAME* name = parent;
  std::size_t const last = text.rfind(SEPARATOR);
  if (last != std::string_view::npos) {
    // Creates the names leading to the last one where they are missing. Given a, b and c joined by
    // separators, a and b are made or found here and c is left in `text`; only c takes `flags` and
    // can be synthesized.
    for (std::string_view path = text.substr(0, last); name && !path.empty();) {
      std::size_t const cut = path.find(SEPARATOR);
      name = name->create_child(path.substr(0, cut));
      path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    text = text.substr(last + 1);
  }
  // Reuse is asked for, so an existing synthesized name is returned rather than null, and the
  // flags below are added to it as well.
  name = synthesized ? create_synthesized_name(name, text, false, true, nullptr)
                     : name->create_child(text);
  name->add_flags(flags);
  return name;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::find_synthesized_name(HDB_INSTANCE_NAME const* base,
                                                            std::string_view text, bool) {
  if (!base) return nullptr;
  HDB_INSTANCE_NAME* name = base->find_child(synthesized_short_name(text));
  // The mark alone is not enough: a plain child whose short name happens to begin with it lacks
  // the flag and is not answered.
  return name && name->is_synthesized() ? name : nullptr;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::create_synthesized_name(HDB_INSTANCE_NAME* base,
                                                              std::string_view text,
                                                              bool user_entered,
                                                              bool reuse_existing, bool* created) {
  KASSERT(base != nullptr);
  if (created) *created = false;
  // A caller that does not want reuse gets null for a name already there, with `created` left
  // false, so null means taken.
  if (HDB_INSTANCE_NAME* existing = find_synthesized_name(base, text))
    return reuse_existing ? existing : nullptr;
  HDB_INSTANCE_NAME* name = base->create_child(synthesized_short_name(text));
  name->add_flags(HDB_INSTANCE_NAME_FLAG_SYNTHESIZED | (user_entered ? HDB_INSTANCE_NAME_FLAG_USER_ENTERED
                                                                     : HDB_INSTANCE_NAME_FLAG_CMP_DISCOVERED));
  if (created) *created = true;
  return name;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::create_unique_synthesized_name(HDB_INSTANCE_NAME* base,
                                                                     std::string_view text) {
  KASSERT(base != nullptr);
  std::string candidate(text);
  // Tries text, then text_1, text_2 and so on. With ~x and ~x_1 taken, x_2 is chosen. The probe
  // counts plain children too, so the call after the loop finds no existing name and does not
  // answer null.
  for (int i = 1; base->find_child(synthesized_short_name(candidate)); ++i)
    candidate = std::string(text) + "_" + std::to_string(i);
  return create_synthesized_name(base, candidate, false, false, nullptr);
}

KSYM HDB_INSTANCE_NAME::get_short_name_symbol() const {
  return KSYM::use(ksym_namespace(HDB_INSTANCE_NAME_NAMESPACE), get_short_name());
}

// The page layout counts on this size, and the table frees its pages without running a destructor
// for each name, so a member that owns memory would leak.
static_assert(sizeof(HDB_INSTANCE_NAME) == 8);
static_assert(std::is_trivially_destructible_v<HDB_INSTANCE_NAME>);

namespace {

constexpr std::size_t MAX_SLAB_PAGES = 64;

constexpr std::uint64_t HASH_K0 = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t HASH_K1 = 0xBF58476D1CE4E5B9ull;

std::uint64_t fold_multiply(std::uint64_t a, std::uint64_t b) {
  // Folding the high half into the low one lets all bits of both inputs reach the result; the low
  // half alone would lose what the high input bits contribute.
  unsigned __int128 const product = static_cast<unsigned __int128>(a) * b;
  return static_cast<std::uint64_t>(product) ^ static_cast<std::uint64_t>(product >> 64);
}

template <class WORD>
std::uint64_t load(char const* p) {
  WORD word;
  // Copying the bytes allows an address with no alignment, which the overlapping loads below
  // produce.
  std::memcpy(&word, p, sizeof word);
  return word;
}

}  // namespace

// Word loads (the last ones overlapping), one folded 128-bit multiply for each 16 bytes
// and two to finish.
std::uint64_t HDB_NAME_TABLE::hash_text(std::string_view text) {
  char const* p = text.data();
  std::size_t n = text.size();
  std::uint64_t seed = HASH_K0;
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (n > 16) {
    for (; n > 16; p += 16, n -= 16)
      seed = fold_multiply(load<std::uint64_t>(p) ^ HASH_K1, load<std::uint64_t>(p + 8) ^ seed);
    // These may reach back into bytes already hashed, which is why the loop stops with 1 to 16
    // left. For 20 bytes one round takes bytes 0 to 15, then the two loads take 4 to 11 and 12 to
    // 19, staying inside the text.
    a = load<std::uint64_t>(p + n - 16);
    b = load<std::uint64_t>(p + n - 8);
  } else if (n >= 8) {
    a = load<std::uint64_t>(p);
    b = load<std::uint64_t>(p + n - 8);
  } else if (n >= 4) {
    a = load<std::uint32_t>(p);
    b = load<std::uint32_t>(p + n - 4);
  } else if (n > 0) {
    auto const byte = [p](std::size_t i) { return std::uint64_t{static_cast<unsigned char>(p[i])}; };
    // First, middle and last byte cover each text of 1 to 3 bytes; a single byte is used three
    // times.
    a = byte(0) << 16 | byte(n / 2) << 8 | byte(n - 1);
  }
  // The length goes in because the loads can agree for different texts: "a" and "aa" both give the
  // same three bytes above.
  return fold_multiply(fold_multiply(a ^ HASH_K1, b ^ seed) ^ HASH_K0, text.size() ^ HASH_K1);
}

// Shared by all tables of the process: a page's number is an index here, and the pool hands the
// numbers out and takes them back.
std::atomic<std::byte*> HDB_NAME_TABLE::s_numbered_pages[std::size_t{1} << (32 - NUMBER_PAGE_BITS)];

// Never destroyed: tables may go at any point of the process's exit.
KTL_NUMBER_POOL<std::byte>& HDB_NAME_TABLE::page_numbers() {
  static auto& numbers = *new KTL_NUMBER_POOL<std::byte>(s_numbered_pages);
  return numbers;
}

std::uint32_t HDB_NAME_TABLE::take_page_number(std::byte* page) {
  std::uint32_t const number = page_numbers().take(page);
  if (number == 0) KINTERNAL_ERROR("Instance names are out of page numbers");
  return number;
}

void HDB_NAME_TABLE::give_back_page_numbers() {
  for (std::byte* page : m_pages) page_numbers().give_back(reinterpret_cast<PAGE_HEADER const*>(page)->number);
}

HDB_NAME_TABLE::HDB_NAME_TABLE(std::string_view root_name) {
  static_assert(sizeof(PAGE_HEADER) + NAMES_PER_PAGE * sizeof(HDB_INSTANCE_NAME) == PAGE_BYTES);
  // The root must come first to get id 1; its parent id 0 stands for no name. Buckets are then
  // made at once, because lookups read them without checking that they exist.
  place_name(0, root_name);
  grow_children(1);
}

HDB_NAME_TABLE::~HDB_NAME_TABLE() {
  free_buckets(m_children, m_bucket_count);
  // Must run before the slabs are freed, since each number is read from its page's header.
  give_back_page_numbers();
  for (std::byte* slab : m_slabs) ::operator delete(slab, std::align_val_t{PAGE_BYTES});
}

void HDB_NAME_TABLE::add_slab(std::size_t pages) {
  auto* slab = static_cast<std::byte*>(::operator new(pages * PAGE_BYTES, std::align_val_t{PAGE_BYTES}));
  m_slabs.push_back(slab);
  // Pages still unopened in the previous slab are given up here, though the slab stays in m_slabs
  // and is freed with the table.
  m_next_page = slab;
  m_slab_end = slab + pages * PAGE_BYTES;
}

void HDB_NAME_TABLE::open_page() {
  // A new slab is as large as all pages opened so far, within 1 to 64: with no reserve, slabs hold
  // 1, 1, 2, 4, 8 pages and so on, which keeps small tables small and allocations few.
  if (m_next_page == m_slab_end) add_slab(std::clamp<std::size_t>(m_pages.size(), 1, MAX_SLAB_PAGES));
  // The header holds what an 8-byte record has no room for: the table and the page's first id. Ids
  // run on from page to page, the first page starting at 1 and the second at 1 + NAMES_PER_PAGE,
  // so a page must be full before the next is opened.
  new (m_next_page) PAGE_HEADER{this, static_cast<std::uint32_t>(1 + m_pages.size() * NAMES_PER_PAGE),
                                take_page_number(m_next_page)};
  m_pages.push_back(m_next_page);
  m_next_page += PAGE_BYTES;
  m_page_room = NAMES_PER_PAGE;
  m_next_name = reinterpret_cast<HDB_INSTANCE_NAME*>(m_pages.back() + sizeof(PAGE_HEADER));
}

// Places the name of the next id, which name_at(id) then finds. (This and the other
// helpers of create and find are inline: calls to them then bind in this file rather
// than through the shared library's symbol table.)
inline HDB_INSTANCE_NAME* HDB_NAME_TABLE::place_name(std::uint32_t parent, std::string_view short_name) {
  // Tests the open page's room, not the slab's, so a slab added by reserve does not interrupt a
  // page that is still filling.
  if (m_page_room == 0) open_page();
  --m_page_room;
  ++m_size;
  return new (m_next_name++) HDB_INSTANCE_NAME(parent, store_text(short_name));
}

// A text longer than a block fills a block of its own, so every text starts within an
// offset's reach. The first blocks are smaller, doubling up to TEXT_BLOCK, so a table of
// a few names holds little.
void HDB_NAME_TABLE::open_text_block(std::size_t need) {
  constexpr unsigned FIRST_BLOCK_BITS = 12;
  KASSERT(m_text_blocks.size() < (std::size_t{1} << (32 - TEXT_OFFSET_BITS)));
  // The first block has 4096 bytes, the second 8192, and the exponent stops at TEXT_OFFSET_BITS.
  // What is left of the previous block stays unused.
  std::size_t const doubling = std::size_t{1} << std::min<std::size_t>(FIRST_BLOCK_BITS + m_text_blocks.size(), TEXT_OFFSET_BITS);
  std::size_t const size = std::max(doubling, need);
  m_text_blocks.push_back(std::make_unique_for_overwrite<char[]>(size));
  m_text_next = m_text_blocks.back().get();
  m_text_end = m_text_next + size;
  // A handle is the block's index above TEXT_OFFSET_BITS and the offset within the block below
  // them.
  m_text_handle = static_cast<std::uint32_t>((m_text_blocks.size() - 1) << TEXT_OFFSET_BITS);
}

inline std::uint32_t HDB_NAME_TABLE::store_text(std::string_view text) {
  // The extra byte for the terminator means even an empty text takes room, so no two names share a
  // handle.
  std::size_t const need = text.size() + 1;
  if (need > static_cast<std::size_t>(m_text_end - m_text_next)) open_text_block(need);
  if (!text.empty()) std::memcpy(m_text_next, text.data(), text.size());
  m_text_next[text.size()] = '\0';
  m_text_next += need;
  // Returns the handle of the text just stored and moves on to the next. After a block is filled
  // exactly, the stepped handle may run into the index bits, but it is not used: the next text
  // needs at least one byte and opens a new block, which sets the handle again.
  return std::exchange(m_text_handle, static_cast<std::uint32_t>(m_text_handle + need));
}

// One folded multiply spreads the parent id over the key, so the same short name under
// many parents, or many short names under one parent, find homes far apart.
inline std::uint32_t HDB_NAME_TABLE::child_key(std::uint32_t parent, std::uint64_t short_name_hash) {
  return static_cast<std::uint32_t>(fold_multiply(short_name_hash ^ parent, HASH_K0) >> 32);
}

namespace {

// Bit i set when entry i of the first `count` holds the tag (the entry's bits under
// `tag_mask`).
unsigned matching_tags(std::uint32_t const* entries, unsigned count, std::uint32_t tag, std::uint32_t tag_mask) {
#if defined(__SSE2__)
  __m128i const want = _mm_set1_epi32(static_cast<int>(tag));
  __m128i const mask = _mm_set1_epi32(static_cast<int>(tag_mask));
  auto const equal = [&](int quarter) {
    // The aligned load needs `entries` on a 16-byte boundary, and the four quarters read 16 words
    // whatever `count` is.
    __m128i const words = _mm_load_si128(reinterpret_cast<__m128i const*>(entries) + quarter);
    return _mm_cmpeq_epi32(_mm_and_si128(words, mask), want);
  };
  // Packing narrows each 32-bit result to 16 and then 8 bits in entry order; saturation keeps
  // all-ones and zero as they are, so movemask gives one bit an entry.
  __m128i const low = _mm_packs_epi32(equal(0), equal(1));
  __m128i const high = _mm_packs_epi32(equal(2), equal(3));
  auto const matches = static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
#else
  unsigned matches = 0;
  for (unsigned i = 0; i < count; ++i) matches |= unsigned{(entries[i] & tag_mask) == tag} << i;
#endif
  // Drops matches at or past `count`, where a zero word would otherwise match tag 0. A count of 3
  // keeps bits 0 to 2.
  return matches & ((1u << count) - 1);
}

// A block the large allocator rounds up to huge pages is aligned to them.
bool on_huge_pages(std::size_t bytes) { return mem_large_capacity(bytes + 1) > bytes + 1; }

}  // namespace

namespace {

// Out of line, so making the message costs create nothing.
[[noreturn, gnu::cold, gnu::noinline]] void invalid_short_name(std::string_view short_name) {
  KINTERNAL_ERROR("Invalid instance name \"" + std::string(short_name) + "\"");
}

}  // namespace

HDB_NAME_TABLE::CHILD_BUCKET* HDB_NAME_TABLE::allocate_buckets(std::size_t count) {
  std::size_t const bytes = count * sizeof(CHILD_BUCKET);
  void* block = on_huge_pages(bytes) ? mem_large_allocate(bytes)
                                     : ::operator new(bytes, std::align_val_t{alignof(CHILD_BUCKET)});
  // The parentheses value-initialize the buckets, so they start with no entries and not passed.
  return new (block) CHILD_BUCKET[count]();
}

void HDB_NAME_TABLE::free_buckets(CHILD_BUCKET* buckets, std::size_t count) {
  std::size_t const bytes = count * sizeof(CHILD_BUCKET);
  if (!buckets) return;
  if (on_huge_pages(bytes))
    mem_large_deallocate(buckets, bytes);
  else
    ::operator delete(buckets, std::align_val_t{alignof(CHILD_BUCKET)});
}

// Each bucket from the key's home on: the entries whose tags match, until one `match`
// accepts, or the first bucket no entry passed.
template <class MATCH>
inline HDB_NAME_TABLE::CHILD_PLACE HDB_NAME_TABLE::find_entry(std::uint32_t key, MATCH const& match) const {
  std::uint32_t const tag = tag_of(key);
  for (std::size_t b = home_bucket(key);; b = next_bucket(b)) {
    CHILD_BUCKET const& bucket = m_children[b];
    // Clearing the lowest set bit moves to the next match: 0101 in binary gives entry 0, then
    // entry 2.
    for (unsigned found = matching_tags(bucket.entries, bucket.count, tag, m_tag_mask); found; found &= found - 1) {
      std::uint32_t const id = bucket.entries[std::countr_zero(found)] & ~m_tag_mask;
      // A tag is only part of the key, so different children can share one and `match` has to
      // decide.
      if (match(id)) return CHILD_PLACE{id, b};
    }
    // A bucket is marked passed only when an entry found it full and went on, so an unmarked one
    // proves the child is not further along. Id 0 reports the miss, with the bucket where an
    // insertion can begin.
    if (!bucket.passed) return CHILD_PLACE{0, b};
  }
}

inline void HDB_NAME_TABLE::add_entry(std::size_t bucket, std::uint32_t key, std::uint32_t id) {
  // `bucket` must be the key's home or a later one reached through passed buckets. Marking each
  // full bucket on the way is what lets find_entry follow the entry; without it the name would be
  // lost and created twice.
  for (; m_children[bucket].count == BUCKET_SLOTS; bucket = next_bucket(bucket)) m_children[bucket].passed = 1;
  CHILD_BUCKET& room = m_children[bucket];
  room.entries[room.count++] = tag_of(key) | id;
  ++m_child_entries;
}

// The child's entry, or where its search stopped.
inline HDB_NAME_TABLE::CHILD_PLACE HDB_NAME_TABLE::find_child_entry(std::uint32_t parent,
                                                                    std::string_view short_name,
                                                                    std::uint32_t key) const {
  return find_entry(key, [&](std::uint32_t id) {
    HDB_INSTANCE_NAME const* name = name_at(id);
    return name->m_parent == parent && short_name == text_at(name->m_text);
  });
}

std::vector<std::uint32_t> const* HDB_NAME_TABLE::children_of(std::uint32_t parent) const {
  // The lists are made on first use and only once, even when several threads ask together. Ids are
  // visited in rising order, so children are listed in the order they were created; 2 is the first
  // id after the root.
  std::call_once(m_child_lists_made, [this] {
    auto lists = std::make_unique<CHILD_LISTS>();
    for (std::uint32_t id = 2; id < m_size; ++id) (*lists)[name_at(id)->m_parent].push_back(id);
    m_child_lists = std::move(lists);
  });
  auto const found = m_child_lists->find(parent);
  return found == m_child_lists->end() ? nullptr : &found->second;
}

void HDB_NAME_TABLE::set_flags_of(std::uint32_t id, std::uint32_t flags) {
  std::size_t const page = id >> FLAG_PAGE_BITS;
  if (page >= m_flag_pages.size()) {
    // A missing page stands for flags that are all zero, so clearing flags there needs no memory.
    if (flags == 0) return;
    m_flag_pages.resize(page + 1);
  }
  if (!m_flag_pages[page]) {
    if (flags == 0) return;
    m_flag_pages[page] = std::make_unique<std::uint32_t[]>(FLAG_PAGE);
  }
  m_flag_pages[page][id & (FLAG_PAGE - 1)] = flags;
}

// Room for `count` entries, and for more when the block's huge pages have it. Tags hold
// some bits of a key alone, so keys are made again: every name but the root is a child,
// its key made from its record and text read in id order.
void HDB_NAME_TABLE::grow_children(std::size_t count) {
  // Turns entries into slots at the load limit, rounding up. If the load were 7 eighths, 70
  // entries would ask for 70 * 8 / 7 + 1 = 81 slots.
  std::size_t const slots = count * 8 / CHILD_LOAD_EIGHTHS + 1;
  std::size_t const wanted = std::max<std::size_t>(2, (slots + BUCKET_SLOTS - 1) / BUCKET_SLOTS);
  std::size_t const size = mem_large_capacity(wanted * sizeof(CHILD_BUCKET)) / sizeof(CHILD_BUCKET);
  if (size <= m_bucket_count) return;
  KASSERT(size <= (std::size_t{1} << 32));
  // The old buckets can go before the new ones are made, because the entries are rebuilt from the
  // names rather than copied.
  free_buckets(m_children, m_bucket_count);
  m_children = allocate_buckets(size);
  m_bucket_count = size;
  m_child_limit = size * BUCKET_SLOTS * CHILD_LOAD_EIGHTHS / 8;
  m_child_entries = 0;
  // Every id the table takes before it grows again: those of the names but the root,
  // each an entry, and the next one.
  m_id_bits = static_cast<unsigned>(std::bit_width(m_child_limit + 2));
  // An entry is the id in the low bits and the key's tag in the rest. For a limit of 100, ids up
  // to 102 need 7 bits and leave 25 for the tag. The shift is done in 64 bits because m_id_bits
  // may reach 32, which a 32-bit shift does not allow.
  m_tag_mask = static_cast<std::uint32_t>(~std::uint64_t{0} << m_id_bits);
  // A batch's keys are made and their buckets asked for before any is filled, so the
  // buckets' cache misses overlap.
  constexpr std::uint32_t BATCH = 32;
  std::uint32_t keys[BATCH];
  for (std::uint32_t first = 2; first < m_size; first += BATCH) {
    std::uint32_t const end = std::min(m_size, first + BATCH);
    for (std::uint32_t id = first; id < end; ++id) {
      HDB_INSTANCE_NAME const* name = name_at(id);
      keys[id - first] = child_key(name->m_parent, hash_text(text_at(name->m_text)));
      __builtin_prefetch(&m_children[home_bucket(keys[id - first])], 1);
    }
    for (std::uint32_t id = first; id < end; ++id) add_entry(home_bucket(keys[id - first]), keys[id - first], id);
  }
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::create(HDB_INSTANCE_NAME* parent, std::string_view short_name) {
  return create(parent, short_name, hash_text(short_name));
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::create(HDB_INSTANCE_NAME* parent, std::string_view short_name,
                                          std::uint64_t short_name_hash) {
  // A parent from another table has an id that means a different name here.
  if (!parent || parent->get_table() != this) [[unlikely]]
    KINTERNAL_ERROR("parent && parent->get_table() == this");
  if (short_name.empty() || short_name.find(HDB_INSTANCE_NAME::SEPARATOR) != std::string_view::npos) [[unlikely]]
    invalid_short_name(short_name);
  // Growing has to come before the search: it moves entries, so a bucket found earlier would no
  // longer be the right place. It aims at twice the entries, which keeps rebuilding rare.
  if (m_child_entries + 1 > m_child_limit) grow_children(2 * (m_child_entries + 1));
  std::uint32_t const parent_id = parent->get_id();
  // `short_name_hash` must be hash_text(short_name), because growth makes the keys again from the
  // stored text and any other hash would no longer find the name.
  std::uint32_t const key = child_key(parent_id, short_name_hash);
  CHILD_PLACE const place = find_child_entry(parent_id, short_name, key);
  if (place.id) return name_at(place.id);
  // Read before place_name, which gives this id to the new record and steps m_size.
  std::uint32_t const id = m_size;
  HDB_INSTANCE_NAME* name = place_name(parent_id, short_name);
  add_entry(place.bucket, key, id);
  // Lists not made yet are left alone, since children_of will pick this name up from its record.
  // Appending can move the vector's storage, so iterators into a parent's list do not outlast a
  // new child.
  if (m_child_lists) [[unlikely]]
    (*m_child_lists)[parent_id].push_back(id);
  return name;
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::find(HDB_INSTANCE_NAME const* parent, std::string_view short_name) const {
  if (!parent) return nullptr;
  // Only the parent's id enters the search, so the parent must belong to this table.
  std::uint32_t const parent_id = parent->get_id();
  std::uint32_t const id = find_child_entry(parent_id, short_name, child_key(parent_id, hash_text(short_name))).id;
  return id ? name_at(id) : nullptr;
}

void HDB_NAME_TABLE::prefetch_child(HDB_INSTANCE_NAME const* parent, std::string_view short_name) const {
  prefetch_child(parent, hash_text(short_name));
}

void HDB_NAME_TABLE::prefetch_child(HDB_INSTANCE_NAME const* parent, std::uint64_t short_name_hash) const {
  // Fetches just the home bucket and changes nothing, so it pays when issued some time before the
  // lookup. A hash computed once can serve both this and create.
  __builtin_prefetch(&m_children[home_bucket(child_key(parent->get_id(), short_name_hash))]);
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::create_path(std::string_view path) {
  HDB_INSTANCE_NAME* name = get_root();
  // An empty path gives the root, and one separator at the end is ignored. An empty short name
  // anywhere else makes create report an error.
  while (!path.empty()) {
    std::size_t const cut = path.find(HDB_INSTANCE_NAME::SEPARATOR);
    name = create(name, path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return name;
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::find_path(std::string_view path) const {
  HDB_INSTANCE_NAME const* name = get_root();
  // Stops at the first short name that is missing, without creating anything; an empty path gives
  // the root.
  while (name && !path.empty()) {
    std::size_t const cut = path.find(HDB_INSTANCE_NAME::SEPARATOR);
    name = find(name, path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return const_cast<HDB_INSTANCE_NAME*>(name);
}

void HDB_NAME_TABLE::reserve(std::size_t count) {
  grow_children(count + 16);
  // Names the open page and the slab's unopened pages take; a slab for the rest
  // leaves those unopened pages unused.
  std::size_t const pages_left = static_cast<std::size_t>(m_slab_end - m_next_page) / PAGE_BYTES;
  std::size_t const room = m_page_room + pages_left * NAMES_PER_PAGE;
  // `count` is the total of names below the root, not an addition. With it reached, m_size would
  // be count + 2: a table holding only its root has m_size 2, so reserve(1000) wants 1000 more,
  // and with 500 names present it wants 500. The minimum keeps the difference from wrapping below
  // zero.
  std::size_t const wanted = count + 2 - std::min<std::size_t>(count + 2, m_size);
  // `wanted` exceeds the open page's room here, so the subtraction cannot wrap, and the division
  // rounds up to whole pages.
  if (wanted > room) add_slab((wanted - m_page_room + NAMES_PER_PAGE - 1) / NAMES_PER_PAGE);
}

bool HDB_INSTANCE_NAME::is_wildcard() const { return hdb_is_pattern(get_short_name_view()); }

HDB_SOURCE_COMPONENT* HDB_INSTANCE_NAME::get_source_component() const {
  HDB_NAMESPACE* ns = get_table()->get_namespace();
  if (!ns) return nullptr;
  std::string_view const name = get_short_name_view();
  // Components are matched by short name, so instances with the same short name share one. A miss
  // adds a component to the namespace, even though this method is const.
  for (HDB_SOURCE_COMPONENT* component : *ns->get_source_components())
    if (component->get_name() == name) return component;
  return ns->add_source_component(std::string(name));
}
