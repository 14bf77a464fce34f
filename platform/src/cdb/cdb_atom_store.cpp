#include "cdb_atom_store.h"

#include "cdb/cdb_atom_bulk_build.h"

#include <sys/mman.h>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
#define CDB_STORE_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CDB_STORE_LEAK_CHECKED 1
#endif
#endif
#ifdef CDB_STORE_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <utility>

#include "dsym/dsym.h"
#include "ktl/ktl_bits.h"
#include "mem/mem_heap.h"
#include "mem/mem_populate.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_short_of_memory.h"

std::atomic<std::uint32_t> CDB_ATOM_NODE::s_next_id{1};
std::atomic<unsigned char*> CDB_ATOM_NODE::s_chunks[1u << (32 - CDB_ATOM_NODE::CHUNK_BITS)];

namespace {

// How many CDB_ATOM_BUILD_SCOPEs this thread is in; with one or more it holds the
// store's mutexes. The library is loaded with the program, so the depth can take the
// static thread-local model, read without a call.
thread_local unsigned t_scope_depth __attribute__((tls_model("initial-exec"))) = 0;

}  // namespace

// A store mutex taken for one operation, unless this thread holds it in a scope.
class CDB_ATOM_STORE::LOCK {
 public:
  explicit LOCK(std::mutex& mutex) : m_mutex(t_scope_depth ? nullptr : &mutex) {
    if (m_mutex) m_mutex->lock();
  }
  ~LOCK() {
    if (m_mutex) m_mutex->unlock();
  }
  LOCK(LOCK const&) = delete;
  LOCK& operator=(LOCK const&) = delete;

 private:
  std::mutex* m_mutex;
};

void CDB_ATOM_STORE::enter_scope() {
  if (t_scope_depth++ > 0) return;
  m_mutex.lock();
}

void CDB_ATOM_STORE::leave_scope() {
  KASSERT(t_scope_depth > 0);
  if (--t_scope_depth > 0) return;
  m_mutex.unlock();
}

CDB_ATOM_BUILD_SCOPE::CDB_ATOM_BUILD_SCOPE() { CDB_ATOM_STORE::instance().enter_scope(); }

CDB_ATOM_BUILD_SCOPE::~CDB_ATOM_BUILD_SCOPE() { CDB_ATOM_STORE::instance().leave_scope(); }

namespace {

// Runs of up to 32 words come in every size (term slots of port maps fit exactly);
// longer ones in powers of two.
constexpr std::uint32_t EXACT_SIZES = 32;

unsigned word_class(std::uint32_t count) {
  if (count <= EXACT_SIZES) return count - 1;
  return EXACT_SIZES + static_cast<unsigned>(std::bit_width(count - 1)) - 6;
}

std::uint64_t class_size(unsigned cls) {
  return cls < EXACT_SIZES ? cls + 1 : std::uint64_t{1} << (cls - EXACT_SIZES + 6);
}

// Makes room for an empty place in a bitmap of `words` words: the bits from `place` on
// move up one.
void insert_empty_place(std::uint32_t* map, unsigned words, unsigned place) {
  constexpr unsigned BITS = CDB_ATOM_SLOTS::MAP_BITS;
  unsigned const at = place / BITS;
  for (unsigned w = words - 1; w > at; --w) map[w] = map[w] << 1 | map[w - 1] >> (BITS - 1);
  std::uint32_t const below = (std::uint32_t{1} << (place % BITS)) - 1;
  map[at] = (map[at] & ~below) << 1 | (map[at] & below);
}

}  // namespace

CDB_ATOM_STORE& CDB_ATOM_STORE::instance() {
  // Never destroyed: netlists that live until exit (loaded designs) keep their atoms here.
  static CDB_ATOM_STORE* const store = (reserve_links(), reserve_oterms(), new CDB_ATOM_STORE);
  return *store;
}

std::uint32_t CDB_ATOM_STORE::capacity_for(std::uint32_t count) {
  return static_cast<std::uint32_t>(class_size(word_class(count)));
}

std::atomic<CDB_ATOM_STORE::EXTENSION_PAGE*>
    CDB_ATOM_STORE::s_extension_pages[1u << (32 - CDB_ATOM_NODE::CHUNK_BITS)];

CDB_ATOM_NODE::EXTENSION& CDB_ATOM_STORE::extension(CDB_ATOM_NODE* atom) {
  if (CDB_ATOM_NODE::EXTENSION* ext = atom->ext()) return *ext;
  auto* ext = new CDB_ATOM_NODE::EXTENSION();
  CDB_ATOM_STORE& store = instance();
  {
    std::lock_guard lock(store.m_ext_mutex);
    std::atomic<EXTENSION_PAGE*>& page = s_extension_pages[atom->m_id >> CDB_ATOM_NODE::CHUNK_BITS];
    if (!page.load(std::memory_order_relaxed)) page.store(new EXTENSION_PAGE{}, std::memory_order_release);
    page.load(std::memory_order_relaxed)->entries[atom->m_id & (ATOM_CHUNK_SIZE - 1)].store(ext, std::memory_order_release);
  }
  atom->set_state(CDB_ATOM_NODE::STATE_EXTENDED, true);
  return *ext;
}

CDB_ATOM_NODE::EXTENSION* CDB_ATOM_STORE::find_extension(std::uint32_t id) const {
  EXTENSION_PAGE const* page = s_extension_pages[id >> CDB_ATOM_NODE::CHUNK_BITS].load(std::memory_order_acquire);
  KASSERT(page != nullptr);
  CDB_ATOM_NODE::EXTENSION* ext = page->entries[id & (ATOM_CHUNK_SIZE - 1)].load(std::memory_order_acquire);
  KASSERT(ext != nullptr);
  return ext;
}

CDB_ATOM_NODE::EXTENSION* CDB_ATOM_NODE::find_ext() const { return CDB_ATOM_STORE::instance().find_extension(m_id); }

void CDB_ATOM_STORE::delete_extension_locked(CDB_ATOM_NODE* atom) {
  if (!(atom->m_state & CDB_ATOM_NODE::STATE_EXTENDED)) return;
  CDB_ATOM_NODE::EXTENSION* ext;
  {
    std::lock_guard lock(m_ext_mutex);
    EXTENSION_PAGE* page = s_extension_pages[atom->m_id >> CDB_ATOM_NODE::CHUNK_BITS].load(std::memory_order_relaxed);
    ext = page->entries[atom->m_id & (ATOM_CHUNK_SIZE - 1)].exchange(nullptr, std::memory_order_relaxed);
  }
  atom->set_state(CDB_ATOM_NODE::STATE_EXTENDED, false);
  delete ext;
}

CDB_ATOM_NODE::EXTENSION::PLACEMENT const& CDB_ATOM_STORE::placement(CDB_ATOM_NODE const* atom) {
  static constexpr CDB_ATOM_NODE::EXTENSION::PLACEMENT NONE{};
  CDB_ATOM_NODE::EXTENSION const* ext = atom->ext();
  return ext ? ext->placement : NONE;
}

std::atomic<CDB_ATOM_NODE::IMPLEMENTATION_PAGE*>
    CDB_ATOM_NODE::s_implementation_pages[1u << (32 - CDB_ATOM_NODE::CHUNK_BITS)];

CDB_ATOM_NODE::IMPLEMENTATION* CDB_ATOM_STORE::implementation_to_write(CDB_ATOM_NODE* atom, bool none) {
  std::atomic<CDB_ATOM_NODE::IMPLEMENTATION_PAGE*>& slot =
      CDB_ATOM_NODE::s_implementation_pages[atom->m_id >> CDB_ATOM_NODE::CHUNK_BITS];
  CDB_ATOM_NODE::IMPLEMENTATION_PAGE* page = slot.load(std::memory_order_acquire);
  if (!page) {
    if (none) return nullptr;
    // Several threads may give atoms of one chunk their first record: one makes the page.
    std::lock_guard lock(instance().m_ext_mutex);
    page = slot.load(std::memory_order_relaxed);
    if (!page) {
      page = new CDB_ATOM_NODE::IMPLEMENTATION_PAGE{};
      slot.store(page, std::memory_order_release);
    }
  }
  return &page->records[atom->m_id & (ATOM_CHUNK_SIZE - 1)];
}

void CDB_ATOM_STORE::clear_implementation(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_NODE::IMPLEMENTATION_PAGE* page =
      CDB_ATOM_NODE::s_implementation_pages[atom->m_id >> CDB_ATOM_NODE::CHUNK_BITS].load(std::memory_order_acquire);
  if (page) page->records[atom->m_id & (ATOM_CHUNK_SIZE - 1)] = {};
}

namespace {

constexpr std::uint32_t LIVE = 1;

}  // namespace

CDB_ATOM_STORE::ATOM_CHUNK* CDB_ATOM_STORE::chunk_of(std::uint32_t id) const {
  static_assert(offsetof(ATOM_CHUNK, slots) == 0);  // the table names a chunk by its first slot
  unsigned char* chunk = CDB_ATOM_NODE::s_chunks[id >> CDB_ATOM_NODE::CHUNK_BITS].load(std::memory_order_acquire);
  return reinterpret_cast<ATOM_CHUNK*>(chunk);
}

namespace {

constexpr std::size_t HUGE_PAGE = std::size_t{2} << 20;
constexpr std::size_t STORE_BLOCK = 4 * HUGE_PAGE;
// How far past what is taken the populating threads back the store while it is built
// in bulk: a building thread takes half a huge page in a millisecond or more, and
// backing a huge page takes a fraction of one. What is backed and not taken when a load
// ends stays resident: up to this past the huge page in use.
constexpr std::size_t POPULATE_AHEAD = HUGE_PAGE / 2;

std::size_t whole_huge_pages(std::size_t bytes) { return (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE; }

// Word runs take about a seventh of what a load takes from the store: on small pages they
// are backed a proportion as far ahead; on huge pages as far as the store, so that the next
// huge page is backed before a builder reaches it.
constexpr std::size_t WORDS_AHEAD = POPULATE_AHEAD / 4;
constexpr std::uintptr_t PAGE = 4096;
constexpr std::size_t POPULATE_STEP = std::size_t{64} << 10;
// The range's first bytes sit on small pages: a small design's words then take little
// more than they hold, also when a later load of it takes a few more.
constexpr std::size_t SMALL_PAGE_BYTES = std::size_t{8} << 20;
// The range is made usable in large steps: each step changes the process's mappings, which
// stalls the threads that fault pages in meanwhile. What is usable and not written costs no
// memory.
constexpr std::size_t COMMIT_STEP = std::size_t{32} << 20;
std::size_t whole_commit_steps(std::size_t bytes) { return (bytes + COMMIT_STEP - 1) / COMMIT_STEP * COMMIT_STEP; }
// Runs of this many words or more give their pages back when freed, as the heap does.
constexpr std::uint32_t GIVE_BACK_WORDS = std::uint32_t{1} << 16;

std::size_t take_size(std::size_t bytes) { return (bytes + 63) / 64 * 64; }

// The store's first huge page is made of small pages: a small design then takes little
// more than it holds, where a huge page would be backed whole for its first byte (more
// of them cost a large design's walks more than they save). On small pages it is backed
// ahead a little at a time.
char* l_first_block = nullptr;
constexpr std::size_t SMALL_BLOCK_BYTES = HUGE_PAGE;
constexpr std::size_t SMALL_AHEAD = POPULATE_AHEAD / 4;

std::size_t small_bytes_of(char const* block, std::size_t size) {
  return block == l_first_block ? std::min(SMALL_BLOCK_BYTES, size) : 0;
}

// Where backing should reach for `bytes` of a block of `size` taken: a little past them
// on its small pages, else whole huge pages a huge page's part past them.
std::size_t populate_end(char const* block, std::size_t bytes, std::size_t size) {
  std::size_t const small = small_bytes_of(block, size);
  if (bytes + SMALL_AHEAD <= small) return (bytes + SMALL_AHEAD + POPULATE_STEP - 1) / POPULATE_STEP * POPULATE_STEP;
  return std::min(whole_huge_pages(bytes + POPULATE_AHEAD), size);
}

// Gives back the backed pages of a range past the small page holding its `used` bytes;
// answers where backing ends now. A huge page partly used is split: its unused part goes
// back too, which for a small design is a large share of what it holds. Only that one
// huge page is left on small pages, its unused part asked to stay on them: the kernel's
// background collapsing would otherwise back it whole again, seconds later. The next
// take backs whole huge pages past it again.
std::size_t give_back_past(char* start, std::size_t used, std::size_t populated) {
  std::size_t const kept = (used + PAGE - 1) / PAGE * PAGE;
  if (kept >= populated) return populated;
  if (std::size_t const split_end = whole_huge_pages(kept); split_end > kept)
    ::madvise(start + kept, split_end - kept, MADV_NOHUGEPAGE);
  ::madvise(start + kept, populated - kept, MADV_DONTNEED);
  return kept;
}

// Small pages for the first small_bytes also where the system gives huge pages unasked;
// huge pages for the rest.
void ask_page_sizes(char* start, std::size_t bytes, std::size_t small_bytes) {
  if (small_bytes) ::madvise(start, small_bytes, MADV_NOHUGEPAGE);
  if (small_bytes < bytes) ::madvise(start + small_bytes, bytes - small_bytes, MADV_HUGEPAGE);
}

// Ends the run with an error naming what the store could not have (the process's
// memory, or its address room under a limit), with the bytes asked for.
[[noreturn]] void end_run_short_of(char const* what, std::size_t bytes) {
  msg_end_run_short_of_memory(std::string(what) + " (" + std::to_string(bytes) + " bytes more)");
}

// A block of whole huge pages on a huge-page boundary, asked to sit on huge pages past
// its first small_bytes: mapped a huge page larger, then trimmed at both ends.
char* map_store_block(std::size_t size, std::size_t small_bytes) {
  void* const area = ::mmap(nullptr, size + HUGE_PAGE, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (area == MAP_FAILED) end_run_short_of("the atom store's atoms and terms", size);
  auto const start = reinterpret_cast<std::uintptr_t>(area);
  std::uintptr_t const aligned = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
  if (aligned > start) ::munmap(area, aligned - start);
  if (aligned + size < start + size + HUGE_PAGE) ::munmap(reinterpret_cast<void*>(aligned + size), start + HUGE_PAGE - aligned);
  auto* const block = reinterpret_cast<char*>(aligned);
  ask_page_sizes(block, size, small_bytes);
#ifdef CDB_STORE_LEAK_CHECKED
  // The leak checker scans the heap, not mapped blocks: atoms point at their values.
  __lsan_register_root_region(block, size);
#endif
  return block;
}

// A range of address room the store indexes by number from its start, which stays put:
// terms and runs are held by address. Reserved whole (`most`) where the process's address
// room is not limited; under a limit (which reservations count against) a part at first,
// grown in place at its end as it is made usable.
struct RESERVED_RANGE {
  std::size_t small_bytes;  // the first bytes, on small pages
  char const* what;         // what the range holds, for the message when memory is short
  char* start = nullptr;
  std::size_t reserved = 0;
  std::size_t most = 0;
};

RESERVED_RANGE l_word_range{SMALL_PAGE_BYTES, "the atom store's slot and parameter words"};

bool address_room_is_limited() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// Under a limit a range first reserves this much, and grows by what it has at least.
constexpr std::size_t FIRST_RESERVATION = COMMIT_STEP;
// Under a limit the ranges sit low in the address room, a terabyte apart, each with room
// to grow past its end: the system places mappings from the top of the room down, the
// program and its heap lie above them, and a limited process cannot map that far.
constexpr std::uintptr_t LIMITED_RANGES_START = std::uintptr_t{0x2000} << 32;
constexpr std::uintptr_t LIMITED_RANGES_APART = std::uintptr_t{1} << 40;

// Maps `bytes` of reserved room at `at` (anywhere for null) on a huge-page boundary; null
// when it cannot. At a given place nothing mapped there is replaced.
char* map_reserved(char* at, std::size_t bytes) {
  int const flags = MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | (at ? MAP_FIXED_NOREPLACE : 0);
  std::size_t const margin = at ? 0 : HUGE_PAGE;
  void* const area = ::mmap(at, bytes + margin, PROT_NONE, flags, -1, 0);
  if (area == MAP_FAILED) return nullptr;
  if (at && area != at) {  // a system that takes the place as a hint only
    ::munmap(area, bytes);
    return nullptr;
  }
  auto const start = reinterpret_cast<std::uintptr_t>(area);
  std::uintptr_t const aligned = (start + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
  if (aligned > start) ::munmap(area, aligned - start);
  if (margin) ::munmap(reinterpret_cast<void*>(aligned + bytes), start + margin - aligned);
  return reinterpret_cast<char*>(aligned);
}

// Reserves the first part of a range of `most` bytes: at the `place`th of the limited
// ranges' places, or wherever the system has room.
char* reserve_range(RESERVED_RANGE& range, std::size_t most, unsigned place) {
  range.most = most;
  bool const limited = address_room_is_limited();
  std::size_t const bytes = limited ? std::min(most, FIRST_RESERVATION) : most;
  char* start = nullptr;
  if (limited) start = map_reserved(reinterpret_cast<char*>(LIMITED_RANGES_START + place * LIMITED_RANGES_APART), bytes);
  if (!start) start = map_reserved(nullptr, bytes);
  if (!start) end_run_short_of(range.what, bytes);
  ask_page_sizes(start, bytes, range.small_bytes);
  range.start = start;
  range.reserved = bytes;
  return start;
}

// Reserves the range at least to `end`, in place past what it has: twice that when it
// can, else `end` (at most the range's whole size).
void grow_range(RESERVED_RANGE& range, std::size_t end) {
  if (end <= range.reserved) return;
  for (std::size_t const wanted : {std::max(end, 2 * range.reserved), end}) {
    std::size_t const grown = std::min(wanted, range.most);
    if (!map_reserved(range.start + range.reserved, grown - range.reserved)) continue;
    ask_page_sizes(range.start + range.reserved, grown - range.reserved, 0);
    range.reserved = grown;
    return;
  }
  end_run_short_of(range.what, end - range.reserved);
}

// Makes a reserved range usable from `committed` to whole commit steps past `bytes`
// (at most its end); answers the new end.
std::size_t commit_range(RESERVED_RANGE& range, std::size_t committed, std::size_t bytes) {
  std::size_t const end = std::min(whole_commit_steps(bytes), range.most);
  grow_range(range, end);
  if (::mprotect(range.start + committed, end - committed, PROT_READ | PROT_WRITE) != 0)
    end_run_short_of(range.what, end - committed);
  return end;
}

}  // namespace

std::uint64_t* CDB_ATOM_SLOTS::s_words = nullptr;

// The range's first words stay zero: they are what run number 0 reads.
CDB_ATOM_STORE::CDB_ATOM_STORE() {
  CDB_ATOM_SLOTS::s_words =
      reinterpret_cast<std::uint64_t*>(reserve_range(l_word_range, RANGE_WORDS * sizeof(std::uint64_t), 0));
  commit_words_locked(CDB_ATOM_SLOTS::FIRST_WORD * sizeof(std::uint64_t));
  mem_add_heap_release([] { instance().give_back_untaken(); });
}

// Chunks are cut from large blocks that the system may back with huge pages: a walk
// over millions of terms in 4 KB pages misses the address cache on nearly every term.
void* CDB_ATOM_STORE::take_locked(std::size_t bytes) {
  bytes = take_size(bytes);
  if (m_block_used + bytes > m_block_size) start_block_locked(bytes);
  void* const memory = m_block + m_block_used;
  m_block_used += bytes;
  if (m_bulk) populate_ahead_locked(0);
  return memory;
}

// The block mapped ahead when it will do; else one of its own, the block ahead kept.
void CDB_ATOM_STORE::start_block_locked(std::size_t bytes) {
  m_bulk = m_bulk || m_block;  // a store past its first block is being built in bulk
  if (m_next_block && bytes <= STORE_BLOCK) {
    m_block = std::exchange(m_next_block, nullptr);
    m_block_size = STORE_BLOCK;
    m_populated = m_next_populated;
  } else {
    m_block_size = std::max(STORE_BLOCK, whole_huge_pages(bytes));
    bool const first = !m_block;  // blocks are kept for good: only the first finds none
    m_block = map_store_block(m_block_size, first ? SMALL_BLOCK_BYTES : 0);
    if (first) l_first_block = m_block;
    m_populated = 0;
  }
  m_block_used = 0;
}

// Page faults on fresh memory would otherwise clear every page on the building thread:
// what is taken and the next `bytes` are backed ahead. Past the end of this block, the
// next is mapped ahead and populated from its start.
void CDB_ATOM_STORE::populate_ahead_locked(std::size_t bytes) {
  std::size_t const wanted = m_block_used + bytes;
  populate_to(m_block, m_populated, populate_end(m_block, wanted, m_block_size));
  if (wanted + POPULATE_AHEAD <= m_block_size) return;
  if (!m_next_block) {
    m_next_block = map_store_block(STORE_BLOCK, 0);
    m_next_populated = 0;
  }
  populate_to(m_next_block, m_next_populated, std::min(whole_huge_pages(wanted + POPULATE_AHEAD - m_block_size), STORE_BLOCK));
}

void CDB_ATOM_STORE::populate_to(char* block, std::size_t& populated, std::size_t end) {
  if (end <= populated) return;
  mem_populate_later(block + populated, end - populated);
  populated = end;
}

// A load's end would otherwise keep backed what the populating threads backed ahead of
// it: the rest of the huge page in use and the margin past it, in the block and in the
// word range, and the block mapped ahead. The next take backs ahead again.
void CDB_ATOM_STORE::give_back_untaken() {
  LOCK lock(m_mutex);
  mem_populate_wait();  // a populating thread would back again what is given back
  if (m_block) m_populated = give_back_past(m_block, m_block_used, m_populated);
  if (m_next_block) m_next_populated = give_back_past(m_next_block, 0, m_next_populated);
  char* const words = reinterpret_cast<char*>(CDB_ATOM_SLOTS::s_words);
  m_words_populated = give_back_past(words, m_words_used * sizeof(std::uint64_t), m_words_populated);
  m_words_ready = std::min(m_words_ready, m_words_used);
}

// Room for `bytes` taken next in a row: a block of its own when this one lacks it, and
// populating threads backing all of it ahead of the caller.
void CDB_ATOM_STORE::make_room_locked(std::size_t bytes) {
  if (m_block_used + bytes > m_block_size) start_block_locked(bytes);
  m_bulk = true;
  populate_ahead_locked(bytes);
}

// Not constructed: store memory is fresh from the system, zero already, and a default
// term built on zero bytes leaves them zero. Output terms take their chunk's place in
// their range; input terms a chunk of the store's blocks.
template <class TERM>
TERM* CDB_ATOM_STORE::make_terms_locked(std::uint32_t chunk) {
  static_assert(std::is_trivially_copyable_v<TERM> && std::is_trivially_destructible_v<TERM>);
  auto const default_is_zero_bytes = [] {
    alignas(TERM) unsigned char bytes[sizeof(TERM)] = {};
    new (bytes) TERM();
    return std::all_of(bytes, bytes + sizeof(TERM), [](unsigned char byte) { return byte == 0; });
  };
  KASSERT(default_is_zero_bytes());
  if constexpr (std::is_same_v<TERM, CDB_ATOM_OTERM>) {
    commit_oterms_locked(std::size_t{chunk + 1} * TERM_CHUNK_SIZE);
    return CDB_ATOM_TERMS::s_oterms + std::size_t{chunk} * TERM_CHUNK_SIZE;
  } else {
    return static_cast<TERM*>(take_locked(sizeof(TERM) * TERM_CHUNK_SIZE));
  }
}

// Inline, as are the other steps of making a term: a load makes most of its terms in
// create_mapped_terms' and make_taken_terms' loops.
template <class TERM>
[[gnu::always_inline]] inline std::uint32_t CDB_ATOM_STORE::take_term_locked(std::uint32_t& free,
                                                                             std::uint32_t& chunk_count,
                                                                             unsigned& used) {
  if (free) {
    std::uint32_t const number = free;
    free = term_at<TERM>(number)->m_next_free;
    return number;
  }
  if (used == TERM_CHUNK_SIZE) {
    constexpr bool INPUT = std::is_same_v<TERM, CDB_ATOM_ITERM>;
    if (chunk_count == (INPUT ? CDB_ATOM_TERMS::CHUNKS : CDB_ATOM_TERMS::OTERM_CHUNKS))
      KINTERNAL_ERROR("The term store is full");
    TERM* const chunk = make_terms_locked<TERM>(chunk_count);
    if constexpr (INPUT) {
      CDB_ATOM_TERMS::s_iterm_chunks[chunk_count].store(chunk, std::memory_order_release);
      commit_links_locked(std::size_t{chunk_count + 1} * TERM_CHUNK_SIZE);
    }
    used = chunk_count++ == 0 ? 1 : 0;  // number 0 is none
  }
  return (chunk_count - 1) << CDB_ATOM_TERMS::CHUNK_BITS | used++;
}

// Numbers as take_term_locked hands them out one by one: when the free list is empty and
// the last chunk has room, a row of it, answering the first (the numbers are left to
// fill); else each in `numbers`, answering 0.
template <class TERM>
[[gnu::always_inline]] inline std::uint32_t CDB_ATOM_STORE::take_terms_locked(std::uint32_t& free,
                                                                              std::uint32_t& chunk_count,
                                                                              unsigned& used,
                                                                              std::span<std::uint32_t> numbers) {
  if (!free && used + numbers.size() <= TERM_CHUNK_SIZE) {
    std::uint32_t const first = (chunk_count - 1) << CDB_ATOM_TERMS::CHUNK_BITS | used;
    used += static_cast<unsigned>(numbers.size());
    return first;
  }
  for (std::uint32_t& number : numbers) number = take_term_locked<TERM>(free, chunk_count, used);
  return 0;
}

CDB_ATOM_STORE::ATOM_CHUNK* CDB_ATOM_STORE::make_chunk_locked(std::uint32_t id) {
  if (ATOM_CHUNK* chunk = chunk_of(id)) return chunk;
  // Not value-initialised: store memory is fresh from the system, zero already.
  m_atom_storage.push_back(new (take_locked(sizeof(ATOM_CHUNK))) ATOM_CHUNK);
  ATOM_CHUNK* chunk = m_atom_storage.back();
  CDB_ATOM_NODE::s_chunks[id >> CDB_ATOM_NODE::CHUNK_BITS].store(reinterpret_cast<unsigned char*>(chunk),
                                                                   std::memory_order_release);
  return chunk;
}

std::uint32_t CDB_ATOM_STORE::take_id_locked() {
  if (!m_free_ids.empty()) {
    std::uint32_t const id = m_free_ids.back();
    m_free_ids.pop_back();
    // A torn-down design's ids all taken again: the list's room goes back with it.
    if (m_free_ids.empty()) std::vector<std::uint32_t>().swap(m_free_ids);
    return id;
  }
  std::uint32_t const id = CDB_ATOM_NODE::s_next_id.load(std::memory_order_relaxed);
  if (id == UINT32_MAX) KINTERNAL_ERROR("The atom store is full");  // s_next_id must stay above every id
  return id;
}

// Atoms are the bulk of a loaded design: their size is kept in check here.
static_assert(sizeof(CDB_ATOM_NODE) <= 72);

CDB_ATOM_NODE* CDB_ATOM_STORE::construct(void* slot, CDB_ATOM_KIND kind) {
  static_assert(sizeof(CDB_ATOM_DYNAMIC) == sizeof(CDB_ATOM_NODE) && sizeof(CDB_ATOM_BLACKBOX) == sizeof(CDB_ATOM_NODE) &&
                sizeof(CDB_ATOM_BOUNDARY_PORT) == sizeof(CDB_ATOM_NODE));
  switch (kind) {
    case CDB_ATOM_KIND_DYNAMIC:
      return new (slot) CDB_ATOM_DYNAMIC();
    case CDB_ATOM_KIND_BLACKBOX:
      return new (slot) CDB_ATOM_BLACKBOX();
    case CDB_ATOM_KIND_BOUNDARY_PORT:
      return new (slot) CDB_ATOM_BOUNDARY_PORT();
    default:
      return new (slot) CDB_ATOM_NODE();
  }
}

CDB_ATOM_NODE* CDB_ATOM_STORE::create(CDB_ATOM_TYPE type) { return create(wys_atom_type_info(type)); }

CDB_ATOM_NODE* CDB_ATOM_STORE::create(WYS_ATOM_TYPE_INFO const& info) {
  LOCK lock(m_mutex);
  std::uint32_t const id = take_id_locked();
  ATOM_CHUNK* chunk = chunk_of(id);
  if (!chunk) chunk = make_chunk_locked(id);
  std::uint32_t const index = id & (ATOM_CHUNK_SIZE - 1);
  CDB_ATOM_NODE* atom = construct_at(chunk, id, info);
  if (!CDB_ATOM_SLOTS::is_mapped(atom->num_slots()))
    atom->set_slot_run(alloc_slots_locked((atom->num_slots() + 1) / 2));
  if (info.kind == CDB_ATOM_KIND_BLACKBOX || info.kind == CDB_ATOM_KIND_BOUNDARY_PORT) extension(atom);
  std::uint32_t const generation = chunk->state[index].load(std::memory_order_relaxed) >> 1;
  chunk->state[index].store(generation << 1 | LIVE, std::memory_order_release);
  note_id_taken_locked(id);
  return atom;
}

// The atom of the id in its slot, of the type, with the slot counts of its port map.
[[gnu::always_inline]] inline CDB_ATOM_NODE* CDB_ATOM_STORE::construct_at(ATOM_CHUNK* chunk, std::uint32_t id,
                                                                          WYS_ATOM_TYPE_INFO const& info) {
  CDB_ATOM_NODE* atom = construct(&chunk->slots[id & (ATOM_CHUNK_SIZE - 1)], static_cast<CDB_ATOM_KIND>(info.kind));
  atom->m_id = id;
  atom->set_type(info);
  // Slot runs of port maps up to the bitmap's size start empty; larger ones whole.
  if (info.input_slots > CDB_ATOM_NODE::MAX_SLOTS || info.output_slots > CDB_ATOM_NODE::MAX_SLOTS)
    KINTERNAL_ERROR(std::string("The atom type ") + info.enum_name + " has more term slots than an atom holds");
  atom->m_num_iterms = static_cast<std::uint16_t>(info.input_slots);
  atom->m_num_oterms = static_cast<std::uint16_t>(info.output_slots);
  return atom;
}

void CDB_ATOM_STORE::note_id_taken_locked(std::uint32_t id) {
  if (id == CDB_ATOM_NODE::s_next_id.load(std::memory_order_relaxed))
    CDB_ATOM_NODE::s_next_id.store(id + 1, std::memory_order_release);
  ++m_live_atoms;
}

CDB_ATOM_NODE* CDB_ATOM_STORE::slot_of(std::uint32_t id, std::uint32_t* state) const {
  if (id == 0 || id >= CDB_ATOM_NODE::s_next_id.load(std::memory_order_acquire)) return nullptr;
  ATOM_CHUNK* chunk = chunk_of(id);
  if (!chunk) return nullptr;
  std::uint32_t const index = id & (ATOM_CHUNK_SIZE - 1);
  *state = chunk->state[index].load(std::memory_order_acquire);
  return std::launder(reinterpret_cast<CDB_ATOM_NODE*>(&chunk->slots[index]));
}

CDB_ATOM_NODE* CDB_ATOM_STORE::by_id(std::uint32_t id) const {
  std::uint32_t state = 0;
  CDB_ATOM_NODE* atom = slot_of(id, &state);
  return atom && (state & LIVE) ? atom : nullptr;
}

CDB_ATOM_NODE* CDB_ATOM_STORE::by_handle(CDB_ATOM_HANDLE handle) const {
  std::uint32_t state = 0;
  CDB_ATOM_NODE* atom = slot_of(handle.id, &state);
  return atom && state == (handle.generation << 1 | LIVE) ? atom : nullptr;
}

std::uint32_t CDB_ATOM_STORE::generation_of(CDB_ATOM_NODE const* atom) const {
  return chunk_of(atom->m_id)->state[atom->m_id & (ATOM_CHUNK_SIZE - 1)].load(std::memory_order_acquire) >> 1;
}

CDB_ATOM_HANDLE CDB_ATOM_NODE::get_handle() const { return {m_id, CDB_ATOM_STORE::instance().generation_of(this)}; }

CDB_ATOM_STORE_USAGE CDB_ATOM_STORE::usage() const {
  CDB_ATOM_STORE_USAGE result;
  LOCK lock(m_mutex);
  result.live_atoms = m_live_atoms;
  {
    std::shared_lock side(m_side_mutex);
    result.place_entries = m_iterm_places.size();
    result.side_entries = m_iterm_rare.size() + m_oterm_names.size() + m_oterm_name_ids.size() + m_oterm_usages.size() +
                          m_oterm_marks.size();
  }
  result.atom_slots = std::uint64_t{ATOM_CHUNK_SIZE} * m_atom_storage.size();
  result.bytes = sizeof(ATOM_CHUNK) * m_atom_storage.size() +
                 (sizeof(CDB_ATOM_ITERM) + sizeof(CDB_ATOM_ITERM_LINK)) * TERM_CHUNK_SIZE * m_iterm_chunks +
                 sizeof(CDB_ATOM_OTERM) * TERM_CHUNK_SIZE * m_oterm_chunks +
                 sizeof(std::uint64_t) * m_words_used +
                 sizeof(std::uint32_t) * m_free_ids.capacity();
  return result;
}

void CDB_ATOM_STORE::release_terms(CDB_ATOM_NODE* atom) {
  for (std::uint32_t number : side_numbers(atom, INPUTS)) {
    if (!number) continue;
    CDB_ATOM_ITERM* const term = CDB_ATOM_TERMS::iterm(number);
    if (term->m_source) term->source()->unlink(term, number);
    free_iterm(number);
  }
  for (std::uint32_t number : side_numbers(atom, OUTPUTS)) {
    if (!number) continue;
    CDB_ATOM_OTERM* term = CDB_ATOM_TERMS::oterm(number);
    term->disconnect_all_fanouts();
    free_oterm(term);
  }
}

void CDB_ATOM_STORE::destroy(CDB_ATOM_NODE* atom) {
  KASSERT(atom != nullptr && atom->m_id != 0);
  if (CDB_ATOM_NETLIST* netlist = atom->get_parent_netlist()) netlist->unlink(atom);
  release_extension(atom);
  release_terms(atom);
  cga_release_atom_values(atom);
  LOCK lock(m_mutex);
  release_locked(atom);
}

void CDB_ATOM_STORE::destroy_closed(CDB_ATOM_NETLIST* netlist) {
  bool const inputs_freed = free_iterms_in_number_order(netlist);
  // Last atom first: the free lists then hand ids, terms and word runs to the next
  // design in the order this one had them, so its walks read memory in order too.
  for (CDB_ATOM_NODE* atom = netlist->m_last; atom;) {
    CDB_ATOM_NODE* const next = atom->get_prev_in_netlist();
    release_extension(atom);
    cga_release_atom_values(atom);
    {
      LOCK lock(m_mutex);
      free_terms_locked(atom, !inputs_freed);
      release_locked(atom);
    }
    atom = next;
  }
  netlist->m_first = netlist->m_last = nullptr;
  netlist->m_count = 0;
}

// A black box's child netlist goes with it; a port atom of a box that stays leaves its
// box's tables.
void CDB_ATOM_STORE::release_extension(CDB_ATOM_NODE* atom) {
  CDB_ATOM_NODE::EXTENSION* ext = atom->ext();
  if (!ext) return;
  if (CDB_ATOM_NETLIST* const child = std::exchange(ext->child, nullptr)) {
    // The box's terms may be freed already (a whole netlist going): its ports forget them.
    for (CDB_ATOM_NODE* inner = child->get_first_atom(); inner; inner = inner->get_next_in_netlist())
      if (CDB_ATOM_NODE::EXTENSION* port = inner->ext()) port->box_iterm = nullptr, port->box_oterm = nullptr;
    delete child;
  }
  if (ext->box_iterm || ext->box_oterm) {
    CDB_ATOM_NODE* box = ext->box_iterm ? ext->box_iterm->get_atom() : ext->box_oterm->get_atom();
    CDB_ATOM_NODE::EXTENSION& box_ext = *box->ext();
    if (ext->box_iterm) box_ext.input_ports[ext->box_iterm->get_slot()] = nullptr;
    if (ext->box_oterm) box_ext.output_ports[ext->box_oterm->get_slot()] = nullptr;
  }
}

// A loaded design's input terms are numbered in fan-out order, not atom order: freed in
// number order, the next design gets them in order as it makes its atoms. Marks them in a
// bitmap of every input term place, unless the netlist is too small for that to pay;
// false then, with nothing freed.
bool CDB_ATOM_STORE::free_iterms_in_number_order(CDB_ATOM_NETLIST* netlist) {
  LOCK lock(m_mutex);
  std::size_t const words = (std::size_t{m_iterm_chunks} * TERM_CHUNK_SIZE + 63) / 64;
  if (words == 0 || words > 4 * std::size_t{netlist->m_count}) return false;
  std::vector<std::uint64_t> freed(words, 0);
  for (CDB_ATOM_NODE* atom = netlist->m_first; atom; atom = atom->get_next_in_netlist()) {
    for (std::uint32_t number : side_numbers(atom, INPUTS))
      if (number) freed[number / 64] |= std::uint64_t{1} << (number % 64);
  }
  // The terms are read here, in number order, not in atom order above.
  for (std::size_t w = words; w-- > 0;) {
    for (std::uint64_t bits = freed[w]; bits; bits &= ~(std::uint64_t{1} << (63 - std::countl_zero(bits)))) {
      auto const number = static_cast<std::uint32_t>(w * 64 + 63 - std::countl_zero(bits));
      free_linked_iterm_locked(number);
    }
  }
  return true;
}

// A term freed with its connection: its link goes, so that the number is taken again
// without one (the links of terms without a source are never written).
void CDB_ATOM_STORE::free_linked_iterm_locked(std::uint32_t number) {
  CDB_ATOM_ITERM* term = CDB_ATOM_TERMS::iterm(number);
  drop_side_entries(term, number);
  if (term->m_source) CDB_ATOM_TERMS::link(number) = {};
  term->m_atom_id = 0;
  term->m_next_free = m_free_iterms;
  m_free_iterms = number;
}

// Puts the terms on the free lists as they are, connections and all; the input terms
// unless freed already.
void CDB_ATOM_STORE::free_terms_locked(CDB_ATOM_NODE* atom, bool inputs) {
  std::span<std::uint32_t const> const iterms =
      inputs ? side_numbers(atom, INPUTS) : std::span<std::uint32_t const>();
  for (auto number = iterms.rbegin(); number != iterms.rend(); ++number) {
    if (!*number) continue;
    free_linked_iterm_locked(*number);
  }
  std::span<std::uint32_t const> const oterms = side_numbers(atom, OUTPUTS);
  for (auto number = oterms.rbegin(); number != oterms.rend(); ++number) {
    if (!*number) continue;
    CDB_ATOM_OTERM* term = CDB_ATOM_TERMS::oterm(*number);
    drop_side_entries(term);
    term->m_next_free = m_free_oterms;
    m_free_oterms = *number;
  }
}

void CDB_ATOM_STORE::release_locked(CDB_ATOM_NODE* atom) {
  ATOM_CHUNK* chunk = chunk_of(atom->m_id);
  std::uint32_t const index = atom->m_id & (ATOM_CHUNK_SIZE - 1);
  // Lookups refuse the id from here on; the next atom to get it has the next generation.
  std::uint32_t const generation = chunk->state[index].load(std::memory_order_relaxed) >> 1;
  chunk->state[index].store((generation + 1) << 1, std::memory_order_release);
  free_slots_locked(atom->slot_run(), slot_run_words(atom));
  if (std::uint64_t* const params = atom->param_run()) free_words_locked(params, param_run_capacity(params));
  delete_extension_locked(atom);
  clear_implementation(atom);
  m_free_ids.push_back(atom->m_id);
  --m_live_atoms;
  atom->~CDB_ATOM_NODE();
}

CDB_ATOM_ITERM* CDB_ATOM_STORE::new_iterm(CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot,
                                          std::uint32_t* number) {
  LOCK lock(m_mutex);
  return new_iterm_locked(atom, port, index, slot, number);
}

[[gnu::always_inline]] inline CDB_ATOM_ITERM* CDB_ATOM_STORE::new_iterm_locked(CDB_ATOM_NODE* atom, int port,
                                                                              unsigned index, unsigned slot,
                                                                              std::uint32_t* number) {
  *number = take_iterm_locked();
  return make_iterm(*number, atom, port, index, slot);
}

[[gnu::always_inline]] inline std::uint32_t CDB_ATOM_STORE::take_iterm_locked() {
  return take_term_locked<CDB_ATOM_ITERM>(m_free_iterms, m_iterm_chunks, m_iterms_used_in_chunk);
}

[[gnu::always_inline]] inline CDB_ATOM_ITERM* CDB_ATOM_STORE::make_iterm(std::uint32_t number, CDB_ATOM_NODE* atom,
                                                                        int port, unsigned index, unsigned slot) {
  return new_term(CDB_ATOM_TERMS::iterm(number), atom, port, index, slot);
}

template <class TERM>
inline void CDB_ATOM_STORE::mark_if_boundary(TERM& term, CDB_ATOM_NODE const& atom) {
  if (atom.is_blackbox() || atom.is_boundary_port()) term.m_bits |= TERM::FLAG_BOUNDARY;
}

[[gnu::always_inline]] inline CDB_ATOM_ITERM* CDB_ATOM_STORE::make_mapped_iterm(std::uint32_t number,
                                                                               CDB_ATOM_NODE* atom, int port,
                                                                               unsigned slot) {
  auto* term = new (CDB_ATOM_TERMS::iterm(number)) CDB_ATOM_ITERM();
  term->m_atom_id = atom->m_id;
  mark_if_boundary(*term, *atom);
  record_mapped_place(*term, port, 0, slot);
  return term;
}

template <class TERM>
[[gnu::always_inline]] inline TERM* CDB_ATOM_STORE::new_term(TERM* place, CDB_ATOM_NODE* atom, int port,
                                                            unsigned index, unsigned slot) {
  TERM* term = new (place) TERM();
  term->m_atom_id = atom->m_id;
  mark_if_boundary(*term, *atom);
  record_place(*term, *atom, port, index, slot);
  return term;
}

inline void CDB_ATOM_STORE::record_place(CDB_ATOM_ITERM& term, CDB_ATOM_NODE const& atom, int port, unsigned index,
                                         unsigned slot) {
  term.set_place(atom, static_cast<unsigned>(port), index, slot);
}

inline void CDB_ATOM_STORE::record_place(CDB_ATOM_OTERM& term, CDB_ATOM_NODE const& atom, int port, unsigned index,
                                         unsigned slot) {
  record_mapped_place(term, port, index, slot);
  term.place(atom, slot);
}

inline void CDB_ATOM_STORE::record_mapped_place(CDB_ATOM_ITERM& term, int port, unsigned, unsigned slot) {
  term.m_port_type = static_cast<std::uint16_t>(port);
  term.set_mapped_slot(slot);
}

inline void CDB_ATOM_STORE::record_mapped_place(CDB_ATOM_OTERM& term, int port, unsigned index, unsigned) {
  term.m_port_type = static_cast<std::uint16_t>(port);
  term.m_index = static_cast<std::uint16_t>(index);
}

CDB_ATOM_OTERM* CDB_ATOM_STORE::new_oterm(CDB_ATOM_NODE* atom, int port, unsigned index, unsigned slot) {
  LOCK lock(m_mutex);
  return new_oterm_locked(atom, port, index, slot);
}

[[gnu::always_inline]] inline CDB_ATOM_OTERM* CDB_ATOM_STORE::new_oterm_locked(CDB_ATOM_NODE* atom, int port,
                                                                              unsigned index, unsigned slot) {
  return make_oterm(take_oterm_locked(), atom, port, index, slot);
}

[[gnu::always_inline]] inline std::uint32_t CDB_ATOM_STORE::take_oterm_locked() {
  return take_term_locked<CDB_ATOM_OTERM>(m_free_oterms, m_oterm_chunks, m_oterms_used_in_chunk);
}

[[gnu::always_inline]] inline CDB_ATOM_OTERM* CDB_ATOM_STORE::make_oterm(std::uint32_t number, CDB_ATOM_NODE* atom,
                                                                        int port, unsigned index, unsigned slot) {
  return new_term(CDB_ATOM_TERMS::oterm(number), atom, port, index, slot);
}

inline CDB_ATOM_ITERM* CDB_ATOM_STORE::term_place(CDB_ATOM_ITERM const&, std::uint32_t number) {
  return CDB_ATOM_TERMS::iterm(number);
}

inline CDB_ATOM_OTERM* CDB_ATOM_STORE::term_place(CDB_ATOM_OTERM const&, std::uint32_t number) {
  return CDB_ATOM_TERMS::oterm(number);
}

// A new atom's terms of one side as new_term and make_iterm or make_oterm make them, each
// written whole from an image of the fields they share; their numbers from `first` on
// unless it is 0, and then those in `numbers`, which ends holding them.
template <class TERM>
[[gnu::always_inline]] inline void CDB_ATOM_STORE::write_fresh_terms(CDB_ATOM_NODE const* atom,
                                                                     std::span<CDB_ATOM_TERM_PLACE const> terms,
                                                                     std::uint32_t const* places,
                                                                     std::uint32_t first, std::uint32_t* numbers,
                                                                     TERM** made) {
  if (terms.empty()) return;
  alignas(TERM) unsigned char image[sizeof(TERM)];
  TERM& model = *new (image) TERM();
  model.m_atom_id = atom->m_id;
  mark_if_boundary(model, *atom);
  unsigned const first_slot = std::is_same_v<TERM, CDB_ATOM_ITERM> ? 0 : atom->m_num_iterms;
  TERM* const row = first ? term_place(model, first) : nullptr;  // a row lies in one chunk
  for (std::size_t i = 0; i < terms.size(); ++i) {
    std::uint32_t const number = row ? first + static_cast<std::uint32_t>(i) : numbers[i];
    numbers[i] = number;
    record_mapped_place(model, terms[i].port, terms[i].index, places[i] - first_slot);
    TERM* const place = row ? row + i : term_place(model, number);
    std::memcpy(static_cast<void*>(place), image, sizeof(TERM));
    made[i] = std::launder(place);
  }
}

void CDB_ATOM_STORE::free_iterm(std::uint32_t number) {
  CDB_ATOM_ITERM* term = CDB_ATOM_TERMS::iterm(number);
  drop_side_entries(term, number);
  LOCK lock(m_mutex);
  term->m_atom_id = 0;
  term->m_next_free = m_free_iterms;
  m_free_iterms = number;
}

void CDB_ATOM_STORE::free_oterm(CDB_ATOM_OTERM* term) {
  drop_side_entries(term);
  LOCK lock(m_mutex);
  term->m_next_free = m_free_oterms;
  m_free_oterms = term->get_id();
}

// Readers test the term's flag first, so only terms with an entry come here.
CDB_ATOM_ITERM::RARE CDB_ATOM_STORE::iterm_rare(std::uint32_t number) const {
  std::shared_lock lock(m_side_mutex);
  auto const found = m_iterm_rare.find(number);
  return found != m_iterm_rare.end() ? found->second : CDB_ATOM_ITERM::RARE{};
}

void CDB_ATOM_STORE::set_iterm_rare(std::uint32_t number, CDB_ATOM_ITERM::RARE const& rare) {
  std::unique_lock lock(m_side_mutex);
  if (rare == CDB_ATOM_ITERM::RARE{}) {
    m_iterm_rare.erase(number);
  } else {
    m_iterm_rare[number] = rare;
  }
}

CDB_ATOM_ITERM::PLACE CDB_ATOM_STORE::iterm_place(CDB_ATOM_ITERM const* term) const {
  std::shared_lock lock(m_side_mutex);
  auto const found = m_iterm_places.find(term);
  if (found == m_iterm_places.end()) KINTERNAL_ERROR("An input term's place is missing from the table of places");
  return found->second;
}

void CDB_ATOM_STORE::set_iterm_place(CDB_ATOM_ITERM const* term, CDB_ATOM_ITERM::PLACE const* place) {
  std::unique_lock lock(m_side_mutex);
  if (place) {
    m_iterm_places[term] = *place;
  } else {
    m_iterm_places.erase(term);
  }
}

HDB_INSTANCE_NAME* CDB_ATOM_STORE::oterm_name(std::uint32_t number) const {
  std::shared_lock lock(m_side_mutex);
  auto const found = m_oterm_names.find(number);
  return found != m_oterm_names.end() ? found->second : nullptr;
}

void CDB_ATOM_STORE::set_oterm_name(std::uint32_t number, HDB_INSTANCE_NAME* name) {
  std::unique_lock lock(m_side_mutex);
  if (name) {
    m_oterm_names[number] = name;
  } else {
    m_oterm_names.erase(number);
  }
}

std::uint32_t CDB_ATOM_STORE::oterm_name_id(std::uint32_t number) const {
  std::shared_lock lock(m_side_mutex);
  auto const found = m_oterm_name_ids.find(number);
  return found != m_oterm_name_ids.end() ? found->second : 0;
}

void CDB_ATOM_STORE::set_oterm_name_id(std::uint32_t number, std::uint32_t id) {
  std::unique_lock lock(m_side_mutex);
  if (id) {
    m_oterm_name_ids[number] = id;
  } else {
    m_oterm_name_ids.erase(number);
  }
}

std::uint16_t CDB_ATOM_STORE::oterm_usage(std::uint32_t number) const {
  std::shared_lock lock(m_side_mutex);
  auto const found = m_oterm_usages.find(number);
  KASSERT(found != m_oterm_usages.end());
  return found->second;
}

std::uint8_t CDB_ATOM_STORE::held_oterm_marks(std::uint32_t number) const {
  std::shared_lock lock(m_side_mutex);
  auto const found = m_oterm_marks.find(number);
  return found != m_oterm_marks.end() ? found->second : 0;
}

void CDB_ATOM_STORE::set_oterm_marks(std::uint32_t number, std::uint8_t marks) {
  std::unique_lock lock(m_side_mutex);
  if (marks) {
    m_oterm_marks[number] = marks;
    m_any_oterm_marks.store(true, std::memory_order_release);
  } else {
    m_oterm_marks.erase(number);
  }
}

void CDB_ATOM_STORE::set_oterm_usage(std::uint32_t number, std::uint16_t usage, bool own) {
  std::unique_lock lock(m_side_mutex);
  if (own) {
    m_oterm_usages[number] = usage;
  } else {
    m_oterm_usages.erase(number);
  }
}

namespace {

// An entry of a side table the term's record says it has.
template <class VALUE>
VALUE held_entry(std::unordered_map<std::uint32_t, VALUE> const& table, std::uint32_t number, char const* missing) {
  auto const found = table.find(number);
  if (found == table.end()) KINTERNAL_ERROR(missing);
  return found->second;
}

template <class VALUE>
void hold_entry(std::unordered_map<std::uint32_t, VALUE>& table, std::uint32_t number, VALUE value, bool held) {
  if (held) {
    table[number] = value;
  } else {
    table.erase(number);
  }
}

}  // namespace

std::uint16_t CDB_ATOM_STORE::oterm_slot(std::uint32_t number) const {
  std::shared_lock lock(m_side_mutex);
  return held_entry(m_oterm_slots, number, "An output term's slot is missing from the table of slots");
}

void CDB_ATOM_STORE::set_oterm_slot(std::uint32_t number, std::uint16_t slot, bool held) {
  std::unique_lock lock(m_side_mutex);
  hold_entry(m_oterm_slots, number, slot, held);
}

std::uint32_t CDB_ATOM_STORE::oterm_fanouts(std::uint32_t number) const {
  std::shared_lock lock(m_side_mutex);
  return held_entry(m_oterm_fanouts, number, "An output term's fan-out count is missing from its table");
}

void CDB_ATOM_STORE::set_oterm_fanouts(std::uint32_t number, std::uint32_t count) {
  std::unique_lock lock(m_side_mutex);
  hold_entry(m_oterm_fanouts, number, count, count != 0);
}

std::atomic<CDB_ATOM_ITERM*> CDB_ATOM_TERMS::s_iterm_chunks[CDB_ATOM_TERMS::CHUNKS];
CDB_ATOM_ITERM_LINK* CDB_ATOM_TERMS::s_links = nullptr;

// Address room for the link of every input term number, made usable as term chunks are
// made and none of it backed ahead: a page is backed when linking first writes it, once
// the load's decoding tables are given back, and read as zeros (no source) before. On
// huge pages where the system gives them, as the terms are, for walks, past the links of
// a small design's terms.
namespace {
RESERVED_RANGE l_link_range{2 * HUGE_PAGE, "the fan-out links of the input terms"};
}  // namespace

void CDB_ATOM_STORE::reserve_links() {
  std::size_t const every_number = sizeof(CDB_ATOM_ITERM_LINK) * (std::size_t{1} << 32);
  CDB_ATOM_TERMS::s_links = reinterpret_cast<CDB_ATOM_ITERM_LINK*>(reserve_range(l_link_range, every_number, 1));
}

void CDB_ATOM_STORE::commit_links_locked(std::size_t terms) {
  std::size_t const bytes = sizeof(CDB_ATOM_ITERM_LINK) * terms;
  if (bytes <= m_links_committed) return;
  m_links_committed = commit_range(l_link_range, m_links_committed, bytes);
}

CDB_ATOM_OTERM* CDB_ATOM_TERMS::s_oterms = nullptr;

// Address room for every output term number, a term's place being its number, made
// usable as chunks of terms are taken and backed as they are written. The first bytes
// sit on small pages: a small design's terms then take little more than they hold.
namespace {
RESERVED_RANGE l_oterm_range{std::size_t{4} << 20, "the output terms"};
}  // namespace

void CDB_ATOM_STORE::reserve_oterms() {
  CDB_ATOM_TERMS::s_oterms = reinterpret_cast<CDB_ATOM_OTERM*>(reserve_range(l_oterm_range, OTERM_RANGE, 2));
}

void CDB_ATOM_STORE::commit_oterms_locked(std::size_t terms) {
  static_assert(sizeof(CDB_ATOM_OTERM) * TERM_CHUNK_SIZE % PAGE == 0, "a chunk of terms is whole pages");
  std::size_t const bytes = sizeof(CDB_ATOM_OTERM) * terms;
  if (bytes <= m_oterms_committed) return;
  m_oterms_committed = commit_range(l_oterm_range, m_oterms_committed, bytes);
}

std::uint32_t* CDB_ATOM_STORE::alloc_slots_locked(std::uint32_t words) {
  std::uint32_t capacity = 0;
  return words ? static_cast<std::uint32_t*>(alloc_words_locked(words, &capacity)) : nullptr;
}

void CDB_ATOM_STORE::free_slots_locked(std::uint32_t* run, std::uint32_t words) {
  if (run) free_words_locked(run, capacity_for(words));
}

void CDB_ATOM_STORE::read_map(CDB_ATOM_NODE const* atom, SLOT_MAP& map) {
  std::uint32_t const total = atom->num_slots();
  KASSERT(CDB_ATOM_SLOTS::is_mapped(total));
  std::uint32_t const* const run = atom->slot_run();
  if (!run) return;
  unsigned const map_words = CDB_ATOM_SLOTS::run_map_words(total);
  if (map_words) std::copy(run, run + map_words, map.bits);
  else map.bits[0] = atom->m_slot_map;
  map.filled = CDB_ATOM_SLOTS::filled_before(map.bits, total);
  std::copy(run + map_words, run + map_words + map.filled, map.numbers);
}

void CDB_ATOM_STORE::write_map_locked(CDB_ATOM_NODE* atom, SLOT_MAP const& map, std::uint32_t inputs,
                                      std::uint32_t outputs) {
  std::uint32_t* const old_run = atom->slot_run();
  std::uint32_t const old_words = slot_run_words(atom);
  unsigned const map_words = CDB_ATOM_SLOTS::run_map_words(inputs + outputs);
  std::uint32_t const words = map.filled ? (map_words + map.filled + 1) / 2 : 0;  // none when no place is filled
  bool const in_place = old_run && words && capacity_for(words) == capacity_for(old_words);
  std::uint32_t* const run = in_place ? old_run : alloc_slots_locked(words);
  if (run != old_run) free_slots_locked(old_run, old_words);
  fill_run(atom, map, run, map_words);
  atom->m_num_iterms = static_cast<std::uint16_t>(inputs);
  atom->m_num_oterms = static_cast<std::uint16_t>(outputs);
}

void CDB_ATOM_STORE::fill_run(CDB_ATOM_NODE* atom, SLOT_MAP const& map, std::uint32_t* run, unsigned map_words) {
  if (run) {
    std::copy(map.bits, map.bits + map_words, run);
    std::copy(map.numbers, map.numbers + map.filled, run + map_words);
  }
  atom->set_slot_run(run);
  atom->m_slot_map = map_words ? 0 : map.bits[0];
}

void CDB_ATOM_STORE::write_full_locked(CDB_ATOM_NODE* atom, std::uint32_t inputs, std::uint32_t outputs,
                                       unsigned empty) {
  std::uint32_t const total = inputs + outputs, old_total = atom->num_slots();
  KASSERT(!CDB_ATOM_SLOTS::is_mapped(total) && empty < total && total == old_total + 1);
  std::uint32_t* const old_run = atom->slot_run();
  std::uint32_t const old_words = slot_run_words(atom);
  std::uint32_t const words = (total + 1) / 2;
  if (!CDB_ATOM_SLOTS::is_mapped(old_total) && capacity_for(words) == capacity_for(old_words)) {
    std::copy_backward(old_run + empty, old_run + old_total, old_run + total);  // in place: the places after move up
    old_run[empty] = 0;
  } else {
    std::uint32_t* const run = alloc_slots_locked(words);
    for (unsigned place = 0; place < old_total; ++place)
      run[place < empty ? place : place + 1] = CDB_ATOM_SLOTS::number(atom->m_slot_map, old_run, old_total, place);
    free_slots_locked(old_run, old_words);
    atom->set_slot_run(run);
    atom->m_slot_map = 0;
  }
  atom->m_num_iterms = static_cast<std::uint16_t>(inputs);
  atom->m_num_oterms = static_cast<std::uint16_t>(outputs);
}

void CDB_ATOM_STORE::set_slot(CDB_ATOM_NODE* atom, SIDE side, unsigned slot, std::uint32_t number) {
  KASSERT(slot < slot_count(atom, side));
  unsigned const place = place_of(atom, side, slot);
  if (!CDB_ATOM_SLOTS::is_mapped(atom->num_slots())) {
    CDB_ATOM_SLOTS::run(atom->m_slots)[place] = number;
    return;
  }
  LOCK lock(m_mutex);
  set_mapped_slot_locked(atom, place, number);
}

void CDB_ATOM_STORE::set_mapped_slot_locked(CDB_ATOM_NODE* atom, unsigned place, std::uint32_t number) {
  SLOT_MAP map;
  read_map(atom, map);
  std::uint32_t& word = map.bits[place / CDB_ATOM_SLOTS::MAP_BITS];
  std::uint32_t const bit = std::uint32_t{1} << (place % CDB_ATOM_SLOTS::MAP_BITS);
  unsigned const rank = CDB_ATOM_SLOTS::filled_before(map.bits, place);
  std::uint32_t* const at = map.numbers + rank;
  std::uint32_t* const end = map.numbers + map.filled;
  if (word & bit) {
    if (number) {  // the run keeps its layout
      CDB_ATOM_SLOTS::run(atom->m_slots)[CDB_ATOM_SLOTS::run_map_words(atom->num_slots()) + rank] = number;
      return;
    }
    std::copy(at + 1, end, at);
    --map.filled;
  } else {
    if (!number) return;
    std::copy_backward(at, end, end + 1);
    *at = number;
    ++map.filled;
  }
  word ^= bit;
  write_map_locked(atom, map, atom->m_num_iterms, atom->m_num_oterms);
}

// The places of the terms to make (slots given, or found) in the side's port map,
// marked in `taken`; false when one falls outside the port map, on a filled place or on
// one taken already.
bool CDB_ATOM_STORE::mapped_places_for(CDB_ATOM_NODE const* atom, SIDE side,
                                       std::span<CDB_ATOM_TERM_PLACE const> places, SLOT_MAP const& map,
                                       std::uint32_t* taken, std::uint32_t* made) {
  unsigned const map_slots = side == INPUTS ? atom->get_type_info().input_slots : atom->get_type_info().output_slots;
  for (std::size_t i = 0; i < places.size(); ++i) {
    unsigned const slot = map_slot_of(atom, side, places[i]);
    if (slot >= map_slots) return false;
    unsigned const at = place_of(atom, side, slot);
    std::uint32_t const bit = std::uint32_t{1} << (at % CDB_ATOM_SLOTS::MAP_BITS);
    std::uint32_t& word = taken[at / CDB_ATOM_SLOTS::MAP_BITS];
    if ((map.bits[at / CDB_ATOM_SLOTS::MAP_BITS] | word) & bit) return false;
    word |= bit;
    made[i] = at;
  }
  return true;
}

void CDB_ATOM_STORE::merge_into_map(SLOT_MAP& map, std::uint32_t total, std::uint32_t const* places,
                                    std::uint32_t const* numbers, std::size_t count) {
  std::uint32_t by_place[CDB_ATOM_SLOTS::MAP_LIMIT];
  unsigned const words = (total + CDB_ATOM_SLOTS::MAP_BITS - 1) / CDB_ATOM_SLOTS::MAP_BITS;
  auto for_each_filled = [&map, words](auto const& body) {
    for (unsigned w = 0; w < words; ++w)
      for (std::uint32_t bits = map.bits[w]; bits; bits &= bits - 1)
        body(w * CDB_ATOM_SLOTS::MAP_BITS + static_cast<unsigned>(std::countr_zero(bits)));
  };
  std::uint32_t const* old = map.numbers;
  for_each_filled([&](unsigned place) { by_place[place] = *old++; });
  for (std::size_t i = 0; i < count; ++i) {
    by_place[places[i]] = numbers[i];
    map.bits[places[i] / CDB_ATOM_SLOTS::MAP_BITS] |= std::uint32_t{1} << (places[i] % CDB_ATOM_SLOTS::MAP_BITS);
  }
  std::uint32_t* entry = map.numbers;
  for_each_filled([&](unsigned place) { *entry++ = by_place[place]; });
  map.filled = static_cast<std::uint32_t>(entry - map.numbers);
}

// Makes the terms at their places (inputs, then outputs), answering their numbers.
[[gnu::always_inline]] inline void CDB_ATOM_STORE::make_placed_terms_locked(
    CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs, std::span<CDB_ATOM_TERM_PLACE const> outputs,
    std::uint32_t const* places, std::uint32_t* numbers, CDB_ATOM_ITERM** made_inputs, CDB_ATOM_OTERM** made_outputs) {
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    if (places[i] >= CDB_ATOM_ITERM::SLOT_HELD) {
      made_inputs[i] = new_iterm_locked(atom, inputs[i].port, inputs[i].index, places[i], &numbers[i]);
      continue;
    }
    numbers[i] = take_iterm_locked();
    made_inputs[i] = make_mapped_iterm(numbers[i], atom, inputs[i].port, places[i]);
  }
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    std::uint32_t const slot = places[inputs.size() + o] - atom->m_num_iterms;
    made_outputs[o] = new_oterm_locked(atom, outputs[o].port, outputs[o].index, slot);
    numbers[inputs.size() + o] = made_outputs[o]->get_id();
  }
}

bool CDB_ATOM_STORE::create_mapped_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                                         std::span<CDB_ATOM_TERM_PLACE const> outputs, CDB_ATOM_ITERM** made_inputs,
                                         CDB_ATOM_OTERM** made_outputs) {
  if (inputs.empty() && outputs.empty()) return true;
  if (!CDB_ATOM_SLOTS::is_mapped(atom->num_slots()) || inputs.size() > MAPPED_MOST || outputs.size() > MAPPED_MOST)
    return false;
  if (!atom->m_slots && atom->num_slots() <= FRESH_MOST)
    return create_fresh_terms(atom, inputs, outputs, made_inputs, made_outputs);
  return add_mapped_terms(atom, inputs, outputs, made_inputs, made_outputs);
}

// Out of create_mapped_terms, which then takes no room for its buffers on the way to
// create_fresh_terms.
bool CDB_ATOM_STORE::add_mapped_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                                      std::span<CDB_ATOM_TERM_PLACE const> outputs, CDB_ATOM_ITERM** made_inputs,
                                      CDB_ATOM_OTERM** made_outputs) {
  SLOT_MAP map;
  read_map(atom, map);
  std::uint32_t places[2 * MAPPED_MOST], numbers[2 * MAPPED_MOST], taken[SLOT_MAP::MOST_WORDS] = {};
  if (!mapped_places_for(atom, INPUTS, inputs, map, taken, places) ||
      !mapped_places_for(atom, OUTPUTS, outputs, map, taken, places + inputs.size()))
    return false;
  LOCK lock(m_mutex);
  make_placed_terms_locked(atom, inputs, outputs, places, numbers, made_inputs, made_outputs);
  merge_into_map(map, atom->num_slots(), places, numbers, inputs.size() + outputs.size());
  write_map_locked(atom, map, atom->m_num_iterms, atom->m_num_oterms);
  return true;
}

// Atoms made on several threads from what one thread took in order.

bool CDB_ATOM_BULK_BUILD::is_plain_type(WYS_ATOM_TYPE_INFO const& info) {
  return info.kind != CDB_ATOM_KIND_BLACKBOX && info.kind != CDB_ATOM_KIND_BOUNDARY_PORT &&
         info.input_slots <= CDB_ATOM_SLOTS::MAP_BITS && info.output_slots <= CDB_ATOM_SLOTS::MAP_BITS;
}

void CDB_ATOM_BULK_BUILD::take_ids(std::span<std::uint32_t> ids) { CDB_ATOM_STORE::instance().take_ids(ids); }

void CDB_ATOM_BULK_BUILD::take_iterms(std::span<std::uint32_t> numbers) { CDB_ATOM_STORE::instance().take_iterms(numbers); }

void CDB_ATOM_BULK_BUILD::take_oterms(std::span<std::uint32_t> numbers) { CDB_ATOM_STORE::instance().take_oterms(numbers); }

// As the first parameter written, or CDB_ATOM_NODE::reserve_params, makes it.
std::uint64_t* CDB_ATOM_BULK_BUILD::take_params(std::uint32_t count, std::uint32_t value_words) {
  if (count == 0) return nullptr;
  std::uint32_t capacity = 0;
  auto* run = static_cast<std::uint64_t*>(CDB_ATOM_STORE::instance().alloc_words(1 + count + value_words, &capacity));
  run[0] = std::uint64_t{capacity} << 32 | 1;
  return run;
}

std::uint32_t* CDB_ATOM_BULK_BUILD::take_slots(WYS_ATOM_TYPE_INFO const& info, std::uint32_t terms) {
  std::uint32_t const words = CDB_ATOM_STORE::mapped_run_words(info.input_slots + info.output_slots, terms);
  std::uint32_t capacity = 0;
  return words ? static_cast<std::uint32_t*>(CDB_ATOM_STORE::instance().alloc_words(words, &capacity)) : nullptr;
}

void CDB_ATOM_BULK_BUILD::give_back(std::span<std::uint32_t const> ids, std::span<std::uint32_t const> iterms,
                                    std::span<std::uint32_t const> oterms) {
  CDB_ATOM_STORE::instance().give_back(ids, iterms, oterms);
}

void CDB_ATOM_BULK_BUILD::give_back_params(std::uint64_t* run, std::uint32_t count, std::uint32_t value_words) {
  if (run) CDB_ATOM_STORE::instance().free_words(run, CDB_ATOM_STORE::capacity_for(1 + count + value_words));
}

void CDB_ATOM_BULK_BUILD::give_back_slots(std::uint32_t* run, WYS_ATOM_TYPE_INFO const& info, std::uint32_t terms) {
  std::uint32_t const words = CDB_ATOM_STORE::mapped_run_words(info.input_slots + info.output_slots, terms);
  if (run) CDB_ATOM_STORE::instance().free_words(run, CDB_ATOM_STORE::capacity_for(words));
}

CDB_ATOM_NODE* CDB_ATOM_BULK_BUILD::atom_at(std::uint32_t id) { return CDB_ATOM_STORE::instance().atom_at(id); }

CDB_ATOM_NODE* CDB_ATOM_BULK_BUILD::make_atom(WYS_ATOM_TYPE_INFO const& info, std::uint32_t id, std::uint64_t* params) {
  return CDB_ATOM_STORE::instance().make_taken(info, id, params);
}

void CDB_ATOM_BULK_BUILD::make_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                                     std::span<CDB_ATOM_TERM_PLACE const> outputs, std::uint32_t const* input_numbers,
                                     std::uint32_t const* output_numbers, std::uint32_t* slots,
                                     CDB_ATOM_ITERM** made_inputs, CDB_ATOM_OTERM** made_outputs) {
  CDB_ATOM_STORE::instance().make_taken_terms(atom, inputs, outputs, input_numbers, output_numbers, slots, made_inputs,
                                              made_outputs);
}

void CDB_ATOM_BULK_BUILD::chain(CDB_ATOM_NETLIST& netlist, std::span<CDB_ATOM_NODE* const> atoms) {
  CDB_ATOM_STORE::chain(netlist, atoms);
}

void CDB_ATOM_STORE::chain(CDB_ATOM_NETLIST& netlist, std::span<CDB_ATOM_NODE* const> atoms) {
  for (std::size_t i = 0; i < atoms.size(); ++i) {
    atoms[i]->m_netlist = netlist.m_number;
    atoms[i]->set_prev(i > 0 ? atoms[i - 1] : nullptr);
    atoms[i]->set_next(i + 1 < atoms.size() ? atoms[i + 1] : nullptr);
  }
}

void CDB_ATOM_BULK_BUILD::append(CDB_ATOM_NETLIST& netlist, std::span<CDB_ATOM_NODE* const> atoms) {
  CDB_ATOM_STORE::append(netlist, atoms);
}

void CDB_ATOM_STORE::take_ids(std::span<std::uint32_t> ids) {
  LOCK lock(m_mutex);
  for (std::uint32_t& id : ids) {
    id = take_id_locked();
    make_chunk_locked(id);
    note_id_taken_locked(id);
  }
}

void CDB_ATOM_STORE::take_iterms(std::span<std::uint32_t> numbers) {
  LOCK lock(m_mutex);
  for (std::uint32_t& number : numbers) number = take_iterm_locked();
}

void CDB_ATOM_STORE::take_oterms(std::span<std::uint32_t> numbers) {
  LOCK lock(m_mutex);
  for (std::uint32_t& number : numbers) number = take_oterm_locked();
}

// The free lists hand out last what goes on them first. A term never made keeps the
// fields of its place's last term but for the free list's link.
void CDB_ATOM_STORE::give_back(std::span<std::uint32_t const> ids, std::span<std::uint32_t const> iterms,
                               std::span<std::uint32_t const> oterms) {
  LOCK lock(m_mutex);
  for (auto id = ids.rbegin(); id != ids.rend(); ++id) m_free_ids.push_back(*id);
  m_live_atoms -= static_cast<std::uint32_t>(ids.size());
  for (auto number = iterms.rbegin(); number != iterms.rend(); ++number) {
    CDB_ATOM_TERMS::iterm(*number)->m_next_free = m_free_iterms;
    m_free_iterms = *number;
  }
  for (auto number = oterms.rbegin(); number != oterms.rend(); ++number) {
    CDB_ATOM_TERMS::oterm(*number)->m_next_free = m_free_oterms;
    m_free_oterms = *number;
  }
}

CDB_ATOM_NODE* CDB_ATOM_STORE::atom_at(std::uint32_t id) const {
  return std::launder(reinterpret_cast<CDB_ATOM_NODE*>(&chunk_of(id)->slots[id & (ATOM_CHUNK_SIZE - 1)]));
}

// An atom of a plain type has no slot run until it has terms, and no extension.
CDB_ATOM_NODE* CDB_ATOM_STORE::make_taken(WYS_ATOM_TYPE_INFO const& info, std::uint32_t id, std::uint64_t* params) {
  KASSERT(CDB_ATOM_BULK_BUILD::is_plain_type(info));
  ATOM_CHUNK* chunk = chunk_of(id);
  CDB_ATOM_NODE* atom = construct_at(chunk, id, info);
  atom->set_param_run(params);
  std::atomic<std::uint32_t>& state = chunk->state[id & (ATOM_CHUNK_SIZE - 1)];
  state.store((state.load(std::memory_order_relaxed) >> 1) << 1 | LIVE, std::memory_order_release);
  return atom;
}

// The places of a new atom's terms (inputs, then outputs) and their bitmap; 0 when one
// falls outside the port map or on a place taken already. A place below one taken
// before it breaks the rising order.
[[gnu::always_inline]] inline CDB_ATOM_STORE::FRESH_PLACES CDB_ATOM_STORE::fresh_places(
    CDB_ATOM_NODE const* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
    std::span<CDB_ATOM_TERM_PLACE const> outputs, std::uint32_t* places) {
  FRESH_PLACES fresh;
  auto const take = [&](SIDE side, std::span<CDB_ATOM_TERM_PLACE const> terms, unsigned map_slots) {
    for (CDB_ATOM_TERM_PLACE const& term : terms) {
      unsigned const slot = map_slot_of(atom, side, term);
      if (slot >= map_slots) return false;
      unsigned const at = place_of(atom, side, slot);
      std::uint64_t const at_or_above = fresh.filled >> at;
      if (at_or_above & 1) return false;
      fresh.rising &= at_or_above == 0;
      fresh.filled |= std::uint64_t{1} << at;
      *places++ = at;
    }
    return true;
  };
  WYS_ATOM_TYPE_INFO const& info = atom->get_type_info();
  bool const taken = take(INPUTS, inputs, info.input_slots) && take(OUTPUTS, outputs, info.output_slots);
  if (!taken) fresh.filled = 0;
  return fresh;
}

// The bitmap of a new atom, in the atom or at the run's start, and the numbers in place
// order: as given when the places rise, as a file lists them.
[[gnu::always_inline]] inline void CDB_ATOM_STORE::fill_fresh_run(CDB_ATOM_NODE* atom, FRESH_PLACES const& fresh,
                                                                  std::uint32_t const* places,
                                                                  std::uint32_t const* numbers, std::size_t count,
                                                                  std::uint32_t* run) {
  unsigned const map_words = CDB_ATOM_SLOTS::run_map_words(atom->num_slots());
  for (unsigned w = 0; w < map_words; ++w)
    run[w] = static_cast<std::uint32_t>(fresh.filled >> (w * CDB_ATOM_SLOTS::MAP_BITS));
  if (fresh.rising) {
    std::copy(numbers, numbers + count, run + map_words);
  } else {
    std::uint32_t by_place[FRESH_MOST];
    for (std::size_t i = 0; i < count; ++i) by_place[places[i]] = numbers[i];
    std::uint32_t* number = run + map_words;
    for (std::uint64_t bits = fresh.filled; bits; bits &= bits - 1) *number++ = by_place[std::countr_zero(bits)];
  }
  atom->m_slot_map = map_words ? 0 : static_cast<std::uint32_t>(fresh.filled);
  atom->set_slot_run(run);
}

// As create_mapped_terms writes them into a new atom, into the run taken for them.
void CDB_ATOM_STORE::make_taken_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                                      std::span<CDB_ATOM_TERM_PLACE const> outputs, std::uint32_t const* input_numbers,
                                      std::uint32_t const* output_numbers, std::uint32_t* run,
                                      CDB_ATOM_ITERM** made_inputs, CDB_ATOM_OTERM** made_outputs) {
  if (inputs.empty() && outputs.empty()) return;
  KASSERT(!atom->m_slots && run && atom->num_slots() <= FRESH_MOST);
  std::uint32_t places[FRESH_MOST], numbers[FRESH_MOST];
  FRESH_PLACES const fresh = fresh_places(atom, inputs, outputs, places);
  if (!fresh.filled) KINTERNAL_ERROR("A term made in bulk is not at a free place of its atom's port map");
  for (std::size_t i = 0; i < inputs.size(); ++i)
    made_inputs[i] = make_mapped_iterm(input_numbers[i], atom, inputs[i].port, places[i]);
  for (std::size_t o = 0; o < outputs.size(); ++o) {
    std::uint32_t const slot = places[inputs.size() + o] - atom->m_num_iterms;
    made_outputs[o] = make_oterm(output_numbers[o], atom, outputs[o].port, outputs[o].index, slot);
  }
  std::copy(input_numbers, input_numbers + inputs.size(), numbers);
  std::copy(output_numbers, output_numbers + outputs.size(), numbers + inputs.size());
  fill_fresh_run(atom, fresh, places, numbers, inputs.size() + outputs.size(), run);
}

std::uint32_t CDB_ATOM_STORE::mapped_run_words(std::uint32_t slots, std::uint32_t terms) {
  return terms == 0 ? 0 : (CDB_ATOM_SLOTS::run_map_words(slots) + terms + 1) / 2;
}

// Atoms made from taken ids hold no connection yet: the netlist counts no link of theirs.
void CDB_ATOM_STORE::append(CDB_ATOM_NETLIST& netlist, std::span<CDB_ATOM_NODE* const> atoms) {
  if (atoms.empty()) return;
  atoms.front()->set_prev(netlist.m_last);
  if (netlist.m_last) {
    netlist.m_last->set_next(atoms.front());
  } else {
    netlist.m_first = atoms.front();
  }
  netlist.m_last = atoms.back();
  netlist.m_count += static_cast<unsigned>(atoms.size());
}

bool CDB_ATOM_STORE::create_fresh_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                                        std::span<CDB_ATOM_TERM_PLACE const> outputs, CDB_ATOM_ITERM** made_inputs,
                                        CDB_ATOM_OTERM** made_outputs) {
  std::uint32_t places[FRESH_MOST], numbers[FRESH_MOST];
  FRESH_PLACES const fresh = fresh_places(atom, inputs, outputs, places);
  if (!fresh.filled) return false;
  LOCK lock(m_mutex);
  std::uint32_t const first_input = take_terms_locked<CDB_ATOM_ITERM>(m_free_iterms, m_iterm_chunks,
                                                                     m_iterms_used_in_chunk, std::span(numbers, inputs.size()));
  std::uint32_t const first_output = take_terms_locked<CDB_ATOM_OTERM>(
      m_free_oterms, m_oterm_chunks, m_oterms_used_in_chunk, std::span(numbers + inputs.size(), outputs.size()));
  write_fresh_terms(atom, inputs, places, first_input, numbers, made_inputs);
  write_fresh_terms(atom, outputs, places + inputs.size(), first_output, numbers + inputs.size(), made_outputs);
  std::uint32_t const terms = static_cast<std::uint32_t>(inputs.size() + outputs.size());
  fill_fresh_run(atom, fresh, places, numbers, terms, alloc_slots_locked(mapped_run_words(atom->num_slots(), terms)));
  return true;
}

unsigned CDB_ATOM_STORE::add_slot(CDB_ATOM_NODE* atom, SIDE side) {
  std::uint32_t const count = slot_count(atom, side);
  if (count == CDB_ATOM_NODE::MAX_SLOTS) KINTERNAL_ERROR("The atom has no room for another term slot");
  std::uint32_t const inputs = atom->m_num_iterms + (side == INPUTS);
  std::uint32_t const outputs = atom->m_num_oterms + (side == OUTPUTS);
  unsigned const place = place_of(atom, side, count);
  if (CDB_ATOM_SLOTS::is_mapped(inputs + outputs) && !atom->m_slots) {  // an empty bitmap stays one
    atom->m_num_iterms = static_cast<std::uint16_t>(inputs);
    atom->m_num_oterms = static_cast<std::uint16_t>(outputs);
    return count;
  }
  LOCK lock(m_mutex);
  if (!CDB_ATOM_SLOTS::is_mapped(inputs + outputs)) {
    write_full_locked(atom, inputs, outputs, place);
    return count;
  }
  // The places from the new one on move up a bit; the numbers stay as they are.
  SLOT_MAP map;
  read_map(atom, map);
  insert_empty_place(map.bits, SLOT_MAP::MOST_WORDS, place);
  write_map_locked(atom, map, inputs, outputs);
  return count;
}

// A thread's spare runs of the exact sizes, each class a list linked through word 0.
// Trivial, so reading it needs no call; MAGAZINE_OWNER hands it back at the thread's end.
struct CDB_ATOM_STORE::MAGAZINE {
  void* runs[EXACT_SIZES];
  std::uint32_t counts[EXACT_SIZES];
  std::uint32_t fills[EXACT_SIZES];  // the runs the class's last refill took
};

namespace {

thread_local CDB_ATOM_STORE::MAGAZINE t_magazine __attribute__((tls_model("initial-exec"))) = {};

struct MAGAZINE_OWNER {
  ~MAGAZINE_OWNER() { CDB_ATOM_STORE::instance().empty_magazine(t_magazine); }
};
thread_local MAGAZINE_OWNER t_magazine_owner;

// A class's refills take twice the runs of the one before, from the first to the most,
// so a thread making many atoms seldom takes the mutex and one making a few holds few
// spare runs. A class holding twice its fill gives half back.
constexpr std::uint32_t FIRST_FILL = 8;
constexpr std::uint32_t MOST_FILL = 256;

void push_run(CDB_ATOM_STORE::MAGAZINE& magazine, unsigned cls, void* run) {
  std::memcpy(run, &magazine.runs[cls], sizeof(void*));
  magazine.runs[cls] = run;
  ++magazine.counts[cls];
}

void* pop_run(CDB_ATOM_STORE::MAGAZINE& magazine, unsigned cls) {
  void* const run = magazine.runs[cls];
  std::memcpy(&magazine.runs[cls], run, sizeof(void*));
  --magazine.counts[cls];
  return run;
}

}  // namespace

// Outside a scope, runs of the exact sizes come from and go to the thread's magazine,
// which takes the mutex once for many runs, so threads making atoms side by side
// seldom meet on it.
void* CDB_ATOM_STORE::alloc_words(std::uint32_t count, std::uint32_t* capacity) {
  unsigned const cls = word_class(count);
  if (t_scope_depth || cls >= EXACT_SIZES) {
    LOCK lock(m_mutex);
    return alloc_words_locked(count, capacity);
  }
  MAGAZINE& magazine = t_magazine;
  if (!magazine.runs[cls]) refill(magazine, cls);
  void* const run = pop_run(magazine, cls);
  *capacity = cls + 1;
  std::memset(run, 0, (cls + 1) * sizeof(std::uint64_t));
  return run;
}

void CDB_ATOM_STORE::free_words(void* run, std::uint32_t capacity) {
  unsigned const cls = word_class(capacity);
  if (t_scope_depth || cls >= EXACT_SIZES) {
    LOCK lock(m_mutex);
    free_words_locked(run, capacity);
    return;
  }
  MAGAZINE& magazine = t_magazine;
  if (!magazine.runs[cls]) (void)&t_magazine_owner;  // the magazine now holds runs to hand back
  push_run(magazine, cls, run);
  std::uint32_t const keep = std::max(magazine.fills[cls], FIRST_FILL);
  if (magazine.counts[cls] <= 2 * keep) return;
  std::lock_guard lock(m_mutex);
  while (magazine.counts[cls] > keep) free_words_locked(pop_run(magazine, cls), cls + 1);
}

void CDB_ATOM_STORE::refill(MAGAZINE& magazine, unsigned cls) {
  (void)&t_magazine_owner;
  std::uint32_t& fill = magazine.fills[cls];
  fill = std::clamp(2 * fill, FIRST_FILL, MOST_FILL);
  std::uint32_t capacity = 0;
  std::lock_guard lock(m_mutex);
  for (std::uint32_t i = 0; i < fill; ++i) push_run(magazine, cls, alloc_words_locked(cls + 1, &capacity));
}

void CDB_ATOM_STORE::empty_magazine(MAGAZINE& magazine) {
  LOCK lock(m_mutex);
  for (unsigned cls = 0; cls < EXACT_SIZES; ++cls)
    while (magazine.runs[cls]) free_words_locked(pop_run(magazine, cls), cls + 1);
}

inline void* CDB_ATOM_STORE::alloc_words_locked(std::uint32_t count, std::uint32_t* capacity) {
  KASSERT(count > 0);
  unsigned const cls = word_class(count);
  auto const size = static_cast<std::uint32_t>(class_size(cls));
  *capacity = size;
  if (cls >= WORD_CLASSES) KINTERNAL_ERROR("A run of too many words");
  if (!m_free_runs[cls]) return take_words_locked(size);
  auto* const run = static_cast<std::uint64_t*>(m_free_runs[cls]);
  std::memcpy(&m_free_runs[cls], run, sizeof(void*));
  std::memset(run, 0, size * sizeof(std::uint64_t));
  return run;
}

namespace {

// A large run freed gives its pages back, all but the one holding the free list's link.
[[gnu::cold, gnu::noinline]] void give_back_pages(void* run, std::uint32_t capacity) {
  auto const start = reinterpret_cast<std::uintptr_t>(run);
  std::uintptr_t const first = (start + sizeof(void*) + PAGE - 1) / PAGE * PAGE;
  std::uintptr_t const end = (start + std::size_t{capacity} * sizeof(std::uint64_t)) / PAGE * PAGE;
  ::madvise(reinterpret_cast<void*>(first), end - first, MADV_DONTNEED);
}

}  // namespace

void CDB_ATOM_STORE::free_words_locked(void* run, std::uint32_t capacity) {
  unsigned const cls = word_class(capacity);
  std::memcpy(run, &m_free_runs[cls], sizeof(void*));
  m_free_runs[cls] = run;
  if (capacity >= GIVE_BACK_WORDS) [[unlikely]] give_back_pages(run, capacity);
}

inline std::uint64_t* CDB_ATOM_STORE::take_words_locked(std::size_t count) {
  std::uint64_t* const run = CDB_ATOM_SLOTS::s_words + m_words_used;
  m_words_used += count;
  if (m_words_used > m_words_ready) ready_words_locked();
  return run;
}

// Words are ready a step at a time: the range is made usable further when needed and, in a
// bulk build, backed ahead to the step's end. The check comes again a step on also outside
// a bulk build, so that backing starts soon after a build turns bulk.
void CDB_ATOM_STORE::ready_words_locked() {
  if (m_words_used > RANGE_WORDS) KINTERNAL_ERROR("The atom store's words are used up");
  std::size_t const used = m_words_used * sizeof(std::uint64_t);
  std::size_t const ahead = !m_bulk ? 0 : used < SMALL_PAGE_BYTES ? WORDS_AHEAD : POPULATE_AHEAD;
  commit_words_locked(used + ahead);
  std::size_t const step_end = (used + ahead + POPULATE_STEP - 1) / POPULATE_STEP * POPULATE_STEP;
  std::size_t const end = std::min(step_end, m_words_committed);
  if (m_bulk) populate_to(reinterpret_cast<char*>(CDB_ATOM_SLOTS::s_words), m_words_populated, end);
  m_words_ready = (end - ahead) / sizeof(std::uint64_t);
}

void CDB_ATOM_STORE::commit_words_locked(std::size_t bytes) {
  if (bytes <= m_words_committed) return;
  std::size_t const end = commit_range(l_word_range, m_words_committed, bytes);
#ifdef CDB_STORE_LEAK_CHECKED
  __lsan_register_root_region(reinterpret_cast<char*>(CDB_ATOM_SLOTS::s_words) + m_words_committed,
                              end - m_words_committed);
#endif
  m_words_committed = end;
}

std::uint64_t* CDB_ATOM_STORE::grow_params(CDB_ATOM_NODE* atom, std::uint32_t words) {
  std::uint64_t* const old = atom->param_run();
  std::uint32_t const used = old ? param_run_used(old) : 1;
  std::uint32_t const old_capacity = old ? param_run_capacity(old) : 0;
  std::uint32_t capacity = 0;
  auto* run = static_cast<std::uint64_t*>(alloc_words(std::max(words, old_capacity + old_capacity / 2), &capacity));
  if (old) {
    std::memcpy(run, old, used * sizeof(std::uint64_t));
    free_words(old, old_capacity);
  }
  run[0] = std::uint64_t{capacity} << 32 | used;
  atom->set_param_run(run);
  return run;
}

// Terms need no room made ahead: their chunk directories have a fixed size.
void CDB_ATOM_STORE::reserve(std::size_t atoms, std::size_t, std::size_t) {
  LOCK lock(m_mutex);
  std::uint64_t const first_id = CDB_ATOM_NODE::s_next_id.load(std::memory_order_relaxed);
  std::uint64_t const fresh = atoms > m_free_ids.size() ? atoms - m_free_ids.size() : 0;
  std::uint64_t const last_id = std::min<std::uint64_t>(first_id + fresh, std::uint64_t{1} << 32);
  std::uint64_t chunks = 0;
  for (std::uint64_t id = first_id; id < last_id; id += ATOM_CHUNK_SIZE) chunks += !chunk_of(static_cast<std::uint32_t>(id));
  if (chunks > 1) make_room_locked(chunks * take_size(sizeof(ATOM_CHUNK)));
  for (std::uint64_t id = first_id; id < last_id; id += ATOM_CHUNK_SIZE) make_chunk_locked(static_cast<std::uint32_t>(id));
}

CDB_ATOM_NODE* CDB_ATOM_FACTORY::create_node(CDB_ATOM_TYPE type, bool) { return CDB_ATOM_STORE::instance().create(type); }

CDB_ATOM_NODE* CDB_ATOM_FACTORY::create_node(CDB_WYSIWYG_TYPE type) {
  WYS_ATOM_TYPE_INFO const* info = wys_atom_type_info_by_wysiwyg(type);
  if (!info) KINTERNAL_ERROR(std::string("WYSIWYG type ") + dsym_enum_to_string(type) + " has no catalogue entry");
  return CDB_ATOM_STORE::instance().create(*info);
}

CDB_ATOM_NODE* CDB_ATOM_FACTORY::create_node(int family, CDB_ATOM_BASIC_TYPE basic_type, bool, bool) {
  WYS_ATOM_TYPE_INFO const* info = wys_atom_type_info_by_family(family, basic_type);
  return info ? CDB_ATOM_STORE::instance().create(*info) : nullptr;
}

void CDB_ATOM_FACTORY::destroy_node(CDB_ATOM_NODE* atom) { CDB_ATOM_STORE::instance().destroy(atom); }

CDB_ATOM_NODE* CDB_ATOM_FACTORY::get_atom_by_id(std::uint32_t id) { return CDB_ATOM_STORE::instance().by_id(id); }

CDB_ATOM_NODE* CDB_ATOM_FACTORY::get_atom(CDB_ATOM_HANDLE handle) { return CDB_ATOM_STORE::instance().by_handle(handle); }

CDB_ATOM_STORE_USAGE CDB_ATOM_FACTORY::get_store_usage() { return CDB_ATOM_STORE::instance().usage(); }

void CDB_ATOM_FACTORY::reserve(std::size_t atoms, std::size_t iterms, std::size_t oterms) {
  CDB_ATOM_STORE::instance().reserve(atoms, iterms, oterms);
}
