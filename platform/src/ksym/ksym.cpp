/*
 * Interns text into integer handles, so that equal text in the same namespace yields the same
 * handle. A single table maps namespace and text to a handle under a shared mutex, while the way
 * back from handle to text takes no lock. Namespaces are themselves symbols, stored under the null
 * namespace. Finalizing a namespace stops new symbols from being added, but those already in it
 * can still be looked up and used.
 */
#include "ksym/ksym.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "kerr/kerr_internal_error.h"

namespace {

struct SYMBOL_ENTRY {
  char const* text;
  std::uint32_t length;
  // Handle of the namespace the symbol belongs to; null for a namespace symbol.
  std::uint32_t name_space;
  std::atomic<bool> finalized{false};
};

// Entries live in fixed-size chunks whose addresses never change, so a reader
// finds an entry by its handle without a lock.
constexpr unsigned CHUNK_BITS = 12;
constexpr unsigned CHUNK_SIZE = 1u << CHUNK_BITS;
constexpr unsigned MAX_CHUNKS = 1u << 14;
constexpr std::size_t TEXT_BLOCK = 64 * 1024;

// A key carries its hash, so one interning hashes its text once.
struct KEY {
  KEY(std::uint32_t ns, std::string_view t)
      : name_space(ns), text(t), hash(std::hash<std::string_view>{}(t) * 31u + ns) {}
  // The same key re-pointed at the table's own copy of the text. The characters are equal, so the
  // hash carries over.
  KEY(KEY const& other, std::string_view stored_text)
      : name_space(other.name_space), text(stored_text), hash(other.hash) {}
  std::uint32_t name_space;
  std::string_view text;
  std::size_t hash;
  friend bool operator==(KEY const& a, KEY const& b) { return a.name_space == b.name_space && a.text == b.text; }
};
struct KEY_HASH {
  std::size_t operator()(KEY const& k) const noexcept { return k.hash; }
};

class SYMBOL_TABLE {
 public:
  static SYMBOL_TABLE& instance() {
    static SYMBOL_TABLE table;
    return table;
  }

  std::uint32_t find(std::uint32_t name_space, std::string_view text) const {
    return find(KEY{name_space, text});
  }
  std::uint32_t find(KEY const& key) const {
    std::shared_lock lock(m_mutex);
    auto found = m_index.find(key);
    return found == m_index.end() ? KSYM::NULL_VALUE : found->second;
  }

  std::uint32_t intern(std::uint32_t name_space, std::string_view text) {
    KEY const key{name_space, text};
    // A symbol that already exists is found under the shared lock alone, so repeated use does not
    // block other readers.
    if (std::uint32_t existing = find(key)) return existing;
    std::unique_lock lock(m_mutex);
    // Look again under the exclusive lock: another thread may have added the same key between the
    // two locks, and a second entry would give one text two handles.
    auto found = m_index.find(key);
    if (found != m_index.end()) return found->second;
    // Checked only after both lookups missed, which is why existing symbols of a finalized
    // namespace still resolve.
    if (name_space != KSYM::NULL_VALUE && entry(name_space).finalized.load(std::memory_order_acquire)) {
      KINTERNAL_ERROR("Symbol namespace " + std::string(entry(name_space).text) + " is finalized");
    }
    std::uint32_t const id = m_next++;
    // The chunk array covers 4096 * 16384 = 67108864 handles, including the null one.
    if (id >= CHUNK_SIZE * MAX_CHUNKS) KINTERNAL_ERROR("symbol table is full");
    SYMBOL_ENTRY& e = slot(id);
    e.text = store_text(text);
    e.length = static_cast<std::uint32_t>(text.size());
    e.name_space = name_space;
    // The index key must view the stored copy, since the caller's text may be gone after this
    // call.
    m_index.emplace(KEY{key, std::string_view(e.text, e.length)}, id);
    return id;
  }

  SYMBOL_ENTRY const& entry(std::uint32_t id) const {
    // Pairs with the release store in slot, so the chunk's initialized entries are visible. The id
    // must come from this table, as the chunk pointer is not checked for null. Handle 5000 is
    // entry 904 of chunk 1.
    SYMBOL_ENTRY const* chunk = m_chunks[id >> CHUNK_BITS].load(std::memory_order_acquire);
    return chunk[id & (CHUNK_SIZE - 1)];
  }
  SYMBOL_ENTRY& entry(std::uint32_t id) { return const_cast<SYMBOL_ENTRY&>(std::as_const(*this).entry(id)); }

 private:
  SYMBOL_TABLE() {
    m_next = 1;  // handle 0 is the null symbol
    // Creating the first chunk here makes entry(0) valid, so a null symbol reads as empty text.
    slot(0).text = "";
  }

  // Adds the chunk on first use. Callers must hold the exclusive lock, except the constructor;
  // with writers serialized, the relaxed load is enough.
  SYMBOL_ENTRY& slot(std::uint32_t id) {
    auto& chunk_ptr = m_chunks[id >> CHUNK_BITS];
    SYMBOL_ENTRY* chunk = chunk_ptr.load(std::memory_order_relaxed);
    if (!chunk) {
      m_owned.push_back(std::make_unique<SYMBOL_ENTRY[]>(CHUNK_SIZE));
      chunk = m_owned.back().get();
      chunk_ptr.store(chunk, std::memory_order_release);
    }
    return chunk[id & (CHUNK_SIZE - 1)];
  }

  char const* store_text(std::string_view text) {
    std::size_t const need = text.size() + 1;
    // Text too long for a block gets its own allocation and leaves the current block in use. 65535
    // characters plus the terminator still fit a block.
    if (need > TEXT_BLOCK) {
      m_texts.push_back(std::make_unique<char[]>(need));
      std::memcpy(m_texts.back().get(), text.data(), text.size());
      m_texts.back()[text.size()] = '\0';
      return m_texts.back().get();
    }
    // The unused tail of the old block is given up. Stored text never moves, because growing
    // m_texts moves only the owning pointers.
    if (m_text_used + need > TEXT_BLOCK || m_text_block == nullptr) {
      m_texts.push_back(std::make_unique<char[]>(TEXT_BLOCK));
      m_text_block = m_texts.back().get();
      m_text_used = 0;
    }
    char* out = m_text_block + m_text_used;
    if (!text.empty()) std::memcpy(out, text.data(), text.size());
    out[text.size()] = '\0';
    m_text_used += need;
    return out;
  }

  mutable std::shared_mutex m_mutex;
  std::unordered_map<KEY, std::uint32_t, KEY_HASH> m_index;
  std::atomic<SYMBOL_ENTRY*> m_chunks[MAX_CHUNKS] = {};
  std::vector<std::unique_ptr<SYMBOL_ENTRY[]>> m_owned;
  std::vector<std::unique_ptr<char[]>> m_texts;
  char* m_text_block = nullptr;
  std::size_t m_text_used = 0;
  std::uint32_t m_next = 0;
};

SYMBOL_ENTRY const& entry_of(KSYM symbol) { return SYMBOL_TABLE::instance().entry(symbol.get_value()); }

}  // namespace

KSYM KSYM::use_namespace(std::string_view name) { return KSYM(SYMBOL_TABLE::instance().intern(NULL_VALUE, name)); }

KSYM KSYM::use(KSYM name_space, std::string_view text) {
  return KSYM(SYMBOL_TABLE::instance().intern(name_space.get_value(), text));
}

KSYM KSYM::get(KSYM name_space, std::string_view text) {
  return KSYM(SYMBOL_TABLE::instance().find(name_space.get_value(), text));
}

KSYM KSYM::get_namespace_symbol(std::string_view name) { return get(KSYM(), name); }

void KSYM::finalize_namespace(KSYM name_space) {
  KASSERT(!name_space.is_null());
  SYMBOL_TABLE::instance().entry(name_space.get_value()).finalized.store(true, std::memory_order_release);
}

bool KSYM::namespace_is_finalized(KSYM name_space) {
  return !name_space.is_null() && entry_of(name_space).finalized.load(std::memory_order_acquire);
}

char const* KSYM::cname() const { return entry_of(*this).text; }

std::string_view KSYM::view() const {
  SYMBOL_ENTRY const& e = entry_of(*this);
  return std::string_view(e.text, e.length);
}

// Both the null symbol and a namespace symbol give null here, so get_full_name returns their bare
// text without "::".
KSYM KSYM::get_namespace() const { return is_null() ? KSYM() : KSYM(entry_of(*this).name_space); }

std::string KSYM::get_full_name() const {
  KSYM const ns = get_namespace();
  if (ns.is_null()) return std::string(view());
  return std::string(ns.view()) + "::" + std::string(view());
}

char const* ksym_get_debug_string(KSYM_NAMESPACE_ENUM name_space) {
  switch (name_space) {
#define KSYM_NAMESPACE_ROW(number, name) \
  case name:            \
    return #name;
#include "ksym_namespace.def"
  }
  KINTERNAL_ERROR("Unknown symbol namespace " + std::to_string(static_cast<int>(name_space)));
}

KSYM ksym_namespace(KSYM_NAMESPACE_ENUM name_space) { return KSYM::use_namespace(ksym_get_debug_string(name_space)); }
