#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "cdb/cdb_atom_pll_parameters.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cdb_atom_store.h"
#include "cga/cga_interface.h"
#include "cga/cga_member_record.h"
#include "msg/msg_internal_error.h"

namespace {

// An atom's run holds only the parameters written, in the order first written: after
// its header word, each entry is a key word, then the value word. The key word's low
// half is the parameter's place in its type's list, its high half the second part of a
// two-part value (a LUT mask's input count, a time's unit). A parameter not in the run
// reads as a zero entry, its kind's empty value.
constexpr std::uint32_t ENTRY_WORDS = 2;
constexpr std::uint64_t ZERO_ENTRY[ENTRY_WORDS] = {};

std::uint32_t place_of(std::uint64_t key) { return static_cast<std::uint32_t>(key); }
// The second part of the value whose value word is at `words`.
std::uint32_t second_part(std::uint64_t const* words) { return static_cast<std::uint32_t>(words[-1] >> 32); }
void set_second_part(std::uint64_t* words, std::uint32_t part) {
  words[-1] = (words[-1] & UINT32_MAX) | std::uint64_t{part} << 32;
}

// Where a kind's value lives in the atom's parameter words.
template <class T>
struct SLOT_CODEC;

// Scalars stored in one word.
template <class T>
struct SCALAR_CODEC {
  static T read(std::uint64_t const* words) { return static_cast<T>(words[0]); }
  static void write(std::uint64_t* words, T const& value) { words[0] = static_cast<std::uint64_t>(value); }
  static void release(std::uint64_t*) {}
};
template <>
struct SLOT_CODEC<bool> : SCALAR_CODEC<bool> {};
template <>
struct SLOT_CODEC<unsigned> : SCALAR_CODEC<unsigned> {};
template <>
struct SLOT_CODEC<std::uint64_t> : SCALAR_CODEC<std::uint64_t> {};
template <>
struct SLOT_CODEC<int> {
  static int read(std::uint64_t const* words) { return static_cast<int>(static_cast<std::uint32_t>(words[0])); }
  static void write(std::uint64_t* words, int value) { words[0] = static_cast<std::uint32_t>(value); }
  static void release(std::uint64_t*) {}
};
// An object pointer: the address of an object the store does not own.
template <>
struct SLOT_CODEC<CGA_OBJECT*> {
  static CGA_OBJECT* read(std::uint64_t const* words) {
    return reinterpret_cast<CGA_OBJECT*>(static_cast<std::uintptr_t>(words[0]));
  }
  static void write(std::uint64_t* words, CGA_OBJECT* value) { words[0] = reinterpret_cast<std::uintptr_t>(value); }
  static void release(std::uint64_t* words) { words[0] = 0; }
};
template <>
struct SLOT_CODEC<CDB_LUTMASK> {
  static CDB_LUTMASK read(std::uint64_t const* words) {
    return CDB_LUTMASK(second_part(words), words[0]);
  }
  static void write(std::uint64_t* words, CDB_LUTMASK const& value) {
    words[0] = value.get_value();
    set_second_part(words, value.get_num_inputs());
  }
  static void release(std::uint64_t*) {}
};
template <>
struct SLOT_CODEC<CGA_TIME_VALUE> {
  static CGA_TIME_VALUE read(std::uint64_t const* words) {
    return CGA_TIME_VALUE{std::bit_cast<double>(words[0]), static_cast<int>(second_part(words))};
  }
  static void write(std::uint64_t* words, CGA_TIME_VALUE const& value) {
    words[0] = std::bit_cast<std::uint64_t>(value.amount);
    set_second_part(words, static_cast<std::uint32_t>(value.unit));
  }
  static void release(std::uint64_t*) {}
};

// Values of variable size: the word holds an owned heap copy, null for the empty value.
template <class T>
struct HEAP_CODEC {
  static T read(std::uint64_t const* words) {
    T const* stored = held(words);
    return stored ? *stored : T();
  }
  static void write(std::uint64_t* words, T const& value) {
    if (T* stored = held(words)) {
      *stored = value;
    } else {
      words[0] = reinterpret_cast<std::uintptr_t>(new T(value));
    }
  }
  static void release(std::uint64_t* words) {
    delete held(words);
    words[0] = 0;
  }
  static T* held(std::uint64_t const* words) { return reinterpret_cast<T*>(static_cast<std::uintptr_t>(words[0])); }
};
template <>
struct SLOT_CODEC<KTL_BOOL_VECTOR> : HEAP_CODEC<KTL_BOOL_VECTOR> {};
template <>
struct SLOT_CODEC<std::vector<KTL_BOOL_VECTOR>> : HEAP_CODEC<std::vector<KTL_BOOL_VECTOR>> {};
template <>
struct SLOT_CODEC<CGA_INT_ROWS> : HEAP_CODEC<CGA_INT_ROWS> {};
template <>
struct SLOT_CODEC<std::vector<int>> : HEAP_CODEC<std::vector<int>> {};
template <>
struct SLOT_CODEC<std::vector<unsigned>> : HEAP_CODEC<std::vector<unsigned>> {};
template <>
struct SLOT_CODEC<std::string> : HEAP_CODEC<std::string> {};
template <>
struct SLOT_CODEC<std::vector<std::string>> : HEAP_CODEC<std::vector<std::string>> {};
using SLICE_INFO_VECTOR = std::vector<CDB_RAM_SLICE_INFO>;
template <>
struct SLOT_CODEC<SLICE_INFO_VECTOR> : HEAP_CODEC<SLICE_INFO_VECTOR> {};

// Kinds whose value is all in its word (no value held outside the run).
template <class T>
constexpr bool PLAIN = !std::is_base_of_v<HEAP_CODEC<T>, SLOT_CODEC<T>>;

std::uint64_t* stored_words(std::uint64_t* run, std::size_t index) {
  if (!run) return nullptr;
  for (std::uint32_t at = 1, end = CDB_ATOM_STORE::param_run_used(run); at < end; at += ENTRY_WORDS)
    if (place_of(run[at]) == index) return run + at + 1;
  return nullptr;
}

}  // namespace

// An atom's run, for sharing it and taking it back.
struct CGA_PARAM_RUNS {
  static void set(CDB_ATOM_NODE* atom, std::uint64_t* run) { atom->set_param_run(run); }
};

namespace {

// A shared run (CDB_ATOM_NODE::share_params) never changes. Its header has capacity 0, so
// nothing is written into it, and the word before the header counts its holders: the
// atoms, and the cache of the thread that made it while the cache keeps it.
bool is_shared(std::uint64_t const* run) { return CDB_ATOM_STORE::param_run_capacity(run) == 0; }

std::atomic_ref<std::uint64_t> holders(std::uint64_t* run) { return std::atomic_ref<std::uint64_t>(run[-1]); }

std::uint32_t shared_block_capacity(std::uint32_t used) { return CDB_ATOM_STORE::capacity_for(used + 1); }

// A shared copy of the run, with one holder.
std::uint64_t* new_shared_run(std::uint64_t const* run) {
  std::uint32_t const used = CDB_ATOM_STORE::param_run_used(run);
  std::uint32_t capacity = 0;
  auto* const block = static_cast<std::uint64_t*>(CDB_ATOM_STORE::instance().alloc_words(used + 1, &capacity));
  std::memcpy(block + 1, run, used * sizeof(std::uint64_t));
  block[0] = 1;
  block[1] = used;
  return block + 1;
}

void release_shared(std::uint64_t* run) {
  if (holders(run).fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  CDB_ATOM_STORE::instance().free_words(run - 1, shared_block_capacity(CDB_ATOM_STORE::param_run_used(run)));
}

// A run of plain kinds only can be shared.
bool plain_kind(CGA_KIND kind) {
  switch (kind) {
#define X(name, enumeration, type) \
  case CGA_KIND_OF<enumeration>:   \
    return PLAIN<type>;
    CGA_VALUE_KINDS(X)
    CGA_POINTER_KINDS(X)
#undef X
    case CGA_KIND_ENUM:
      return true;
    default:
      return false;
  }
}

bool plain_values(std::uint64_t const* run, WYS_ATOM_TYPE_INFO const& info) {
  for (std::uint32_t at = 1, end = CDB_ATOM_STORE::param_run_used(run); at < end; at += ENTRY_WORDS)
    if (!plain_kind(info.params[place_of(run[at])].kind)) return false;
  return true;
}

// The entries of the run (its header left out) hashed, never 0.
std::uint64_t hash_entries(std::uint64_t const* run, std::uint32_t used) {
  std::uint64_t hash = used;
  for (std::uint32_t at = 1; at < used; ++at) hash = (hash ^ run[at]) * 0x9e3779b97f4a7c15ull;
  hash ^= hash >> 29;
  return hash | 1;
}

bool same_entries(std::uint64_t const* a, std::uint64_t const* b) {
  std::uint32_t const used = CDB_ATOM_STORE::param_run_used(a);
  if (used != CDB_ATOM_STORE::param_run_used(b)) return false;
  for (std::uint32_t at = 1; at < used; ++at)  // a few words: no call to compare them
    if (a[at] != b[at]) return false;
  return true;
}

// The runs one thread shared lately, one a slot by the hash of their entries, the latest
// winning the slot. Entries seen once are only noted; the second sighting makes the
// shared run, so entries no other atom holds cost no copy.
class SHARED_RUNS {
 public:
  SHARED_RUNS() = default;
  SHARED_RUNS(SHARED_RUNS const&) = delete;
  SHARED_RUNS& operator=(SHARED_RUNS const&) = delete;
  ~SHARED_RUNS();

  // The shared run of the run's entries, held for the caller; null when there is none yet.
  std::uint64_t* hold(std::uint64_t const* run) {
    std::uint64_t const hash = hash_entries(run, CDB_ATOM_STORE::param_run_used(run));
    SLOT& slot = m_slots[hash >> (64 - SLOT_BITS)];
    if (slot.hash != hash) {
      if (slot.run) release_shared(slot.run);
      slot = SLOT{hash, nullptr};
      return nullptr;
    }
    if (!slot.run) slot.run = new_shared_run(run);
    else if (!same_entries(slot.run, run)) return nullptr;
    holders(slot.run).fetch_add(1, std::memory_order_relaxed);
    return slot.run;
  }

 private:
  static constexpr unsigned SLOT_BITS = 9;
  struct SLOT {
    std::uint64_t hash = 0;  // 0: empty
    std::uint64_t* run = nullptr;
  };
  std::array<SLOT, std::size_t{1} << SLOT_BITS> m_slots{};
};

// The thread's cache; a plain pointer, so finding it takes no check of a first use.
constinit thread_local SHARED_RUNS* t_shared_runs = nullptr;

SHARED_RUNS::~SHARED_RUNS() {
  t_shared_runs = nullptr;
  for (SLOT const& slot : m_slots)
    if (slot.run) release_shared(slot.run);
}

SHARED_RUNS& make_shared_runs() {
  thread_local std::unique_ptr<SHARED_RUNS> const runs = std::make_unique<SHARED_RUNS>();
  t_shared_runs = runs.get();
  return *runs;
}

SHARED_RUNS& shared_runs() { return t_shared_runs ? *t_shared_runs : make_shared_runs(); }

// Gives an atom holding a shared run a copy of its own, with room for `extra` words more.
std::uint64_t* own_run(CDB_ATOM_NODE* atom, std::uint32_t extra) {
  std::uint64_t* const shared = atom->param_words();
  CGA_PARAM_RUNS::set(atom, nullptr);
  std::uint32_t const used = CDB_ATOM_STORE::param_run_used(shared);
  std::uint64_t* const run = CDB_ATOM_STORE::instance().grow_params(atom, used + extra);
  std::memcpy(run + 1, shared + 1, (used - 1) * sizeof(std::uint64_t));
  run[0] += used - 1;
  release_shared(shared);
  return run;
}

// The value words of a defined parameter for reading (zero words when not written), or
// null when the atom's type has no such parameter.
std::uint64_t const* find_words(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) {
  if (!atom) return nullptr;
  WYS_ATOM_TYPE_INFO const& info = atom->get_type_info();
  CGA_PARAM_DEF const* def = info.find_param(kind, id);
  if (!def) return nullptr;
  std::uint64_t const* stored = atom->find_param_value_words(*def);
  return stored ? stored : ZERO_ENTRY + 1;
}

// The value words of the parameter at `index` of the atom's type's list for writing: the
// parameter counts as written from here on.
std::uint64_t* written_words_at(CDB_ATOM_NODE* atom, std::uint32_t index) {
  std::uint64_t* run = atom->param_words();
  if (run && is_shared(run)) run = own_run(atom, ENTRY_WORDS);
  if (std::uint64_t* stored = stored_words(run, index)) return stored;
  std::uint32_t const used = run ? CDB_ATOM_STORE::param_run_used(run) : 1;
  if (!run || used + ENTRY_WORDS > CDB_ATOM_STORE::param_run_capacity(run))
    run = CDB_ATOM_STORE::instance().grow_params(atom, used + ENTRY_WORDS);
  run[used] = index;
  run[used + 1] = 0;
  run[0] += ENTRY_WORDS;
  return run + used + 1;
}

// The place of a parameter of the atom's type in the type's list; -1 when the type has no
// such parameter.
std::int64_t place_in_type(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) {
  WYS_ATOM_TYPE_INFO const& info = atom->get_type_info();
  CGA_PARAM_DEF const* def = info.find_param(kind, id);
  return def ? def - info.params.data() : -1;
}

// The value words of a defined parameter for writing, or null when the type has no such
// parameter.
std::uint64_t* written_words(CDB_ATOM_NODE* atom, CGA_KIND kind, int id) {
  std::int64_t const place = atom ? place_in_type(atom, kind, id) : -1;
  return place < 0 ? nullptr : written_words_at(atom, static_cast<std::uint32_t>(place));
}

// The first parameter written to an atom holding none: a plain value takes the shared run
// of that one entry when the thread's cache holds it, so atoms of one setting take no
// run of their own.
template <class T>
void write_first(CDB_ATOM_NODE* atom, std::uint32_t index, T const& value) {
  constexpr std::uint32_t USED = 1 + ENTRY_WORDS;
  std::uint64_t entry[USED] = {USED, index, 0};
  SLOT_CODEC<T>::write(entry + 2, value);
  if (std::uint64_t* shared = shared_runs().hold(entry)) {
    CGA_PARAM_RUNS::set(atom, shared);
    return;
  }
  std::uint64_t* const run = CDB_ATOM_STORE::instance().grow_params(atom, USED);
  std::memcpy(run + 1, entry + 1, ENTRY_WORDS * sizeof(std::uint64_t));
  run[0] += ENTRY_WORDS;
}

template <class T>
void write_at(CDB_ATOM_NODE* atom, std::uint32_t index, T const& value) {
  if constexpr (PLAIN<T>)
    if (!atom->param_words()) return write_first(atom, index, value);
  SLOT_CODEC<T>::write(written_words_at(atom, index), value);
}

// Writes a parameter given by its entry in the type's list; false when it is another's.
template <class T>
bool write_def(CDB_ATOM_NODE* atom, CGA_PARAM_DEF const& def, T const& value) {
  std::vector<CGA_PARAM_DEF> const& params = atom->get_type_info().params;
  CGA_PARAM_DEF const* const first = params.data();
  if (std::less<>()(&def, first) || !std::less<>()(&def, first + params.size())) return false;
  write_at(atom, static_cast<std::uint32_t>(&def - first), value);
  return true;
}

// The value type of a kind's id enumeration.
template <class ID>
struct VALUE_TYPE;
#define X(name, enumeration, value_type) \
  template <>                            \
  struct VALUE_TYPE<enumeration> {       \
    using type = value_type;             \
  };
CGA_VALUE_KINDS(X)
#undef X

CGA_OBJECT* held_object(std::uint64_t const* words) {
  return reinterpret_cast<CGA_OBJECT*>(static_cast<std::uintptr_t>(words[0]));
}

class CGA_ATOM_STORE final : public CGA_INTERFACE {
 public:
#define X(name, enumeration, type)                                                              \
  bool get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, type* value) const override { \
    return read(atom, CGA_KIND_OF<enumeration>, id, value);                                             \
  }                                                                                             \
  bool set_##name##_data(CDB_ATOM_NODE* atom, enumeration id, type const& value) override {      \
    return write(atom, CGA_KIND_OF<enumeration>, id, value);                                            \
  }
  CGA_VALUE_KINDS(X)
  CGA_POINTER_KINDS(X)
#undef X

  bool get_enum_data(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const override {
    int number = 0;
    if (!read(atom, CGA_KIND_ENUM, id, &number)) return false;
    value->set_int_value(number);
    return true;
  }
  bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) override {
    return write(atom, CGA_KIND_ENUM, id, value);
  }

  bool get_object_type(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, int* type) const override {
    std::uint64_t const* words = find_words(atom, CGA_KIND_OBJECT, id);
    CGA_OBJECT const* stored = words ? held_object(words) : nullptr;
    if (!stored) return false;
    *type = stored->get_object_type();
    return true;
  }
  bool get_object_data(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, CGA_OBJECT* value) const override {
    std::uint64_t const* words = find_words(atom, CGA_KIND_OBJECT, id);
    CGA_OBJECT const* stored = words ? held_object(words) : nullptr;
    return stored && value && value->assign(*stored);
  }
  bool set_object_data(CDB_ATOM_NODE* atom, CGA_OBJECT_DATA_ENUM id, CGA_OBJECT const* value) override {
    if (!value || !find_words(atom, CGA_KIND_OBJECT, id)) return false;
    std::uint64_t* words = written_words(atom, CGA_KIND_OBJECT, id);
    delete held_object(words);
    words[0] = reinterpret_cast<std::uintptr_t>(value->clone().release());
    return true;
  }

  // Vectors and two-dimensional values are read in place, without a copy of the whole.
#define X(name, enumeration, element)                                                                        \
  bool size_of_##name(CDB_ATOM_NODE const* atom, enumeration id, int* size) const override {                    \
    return size_in_place(atom, id, size);                                                                      \
  }                                                                                                            \
  bool get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, int index, element* value) const override { \
    return element_in_place(atom, id, index, value);                                                          \
  }
  CGA_VECTOR_KINDS(X)
#undef X
  bool size_of_int_2d(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int* rows) const override {
    return size_in_place(atom, id, rows);
  }
  bool size_of_int_2d(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int row, int* length) const override {
    CGA_INT_ROWS const* held = nullptr;
    return length && held_value(atom, CGA_KIND_INT_2D, id, &held) && held && cga_int_rows_length(*held, row, length);
  }
  bool get_int_2d_data(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int row, int column,
                       int* value) const override {
    CGA_INT_ROWS const* held = nullptr;
    return value && held_value(atom, CGA_KIND_INT_2D, id, &held) && held &&
           cga_int_rows_cell(*held, row, column, value);
  }

  // Slice information is read and written in place, one element at a time.
  bool size_of_slice_info_data(CDB_ATOM_NODE const* atom, CGA_SLICE_INFO_DATA_ENUM id,
                               unsigned long* size) const override {
    std::uint64_t const* words = find_words(atom, CGA_KIND_SLICE_INFO, id);
    if (!words || !size) return false;
    SLICE_INFO_VECTOR const* stored = HEAP_CODEC<SLICE_INFO_VECTOR>::held(words);
    *size = stored ? stored->size() : 0;
    return true;
  }
  bool get_slice_info_data(CDB_ATOM_NODE const* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long index,
                           CDB_RAM_SLICE_INFO* value) const override {
    std::uint64_t const* words = find_words(atom, CGA_KIND_SLICE_INFO, id);
    SLICE_INFO_VECTOR const* stored = words ? HEAP_CODEC<SLICE_INFO_VECTOR>::held(words) : nullptr;
    if (!stored || index >= stored->size() || !value) return false;
    *value = (*stored)[index];
    return true;
  }
  bool set_slice_info_data(CDB_ATOM_NODE* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long index,
                           CDB_RAM_SLICE_INFO const& value) override {
    std::uint64_t const* words = find_words(atom, CGA_KIND_SLICE_INFO, id);
    SLICE_INFO_VECTOR* stored = words ? HEAP_CODEC<SLICE_INFO_VECTOR>::held(words) : nullptr;
    if (!stored || index >= stored->size()) return false;
    (*stored)[index] = value;
    return true;
  }
  bool resize_slice_info_data(CDB_ATOM_NODE* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long size) override {
    std::uint64_t* words = written_words(atom, CGA_KIND_SLICE_INFO, id);
    if (!words) return false;
    if (!HEAP_CODEC<SLICE_INFO_VECTOR>::held(words)) HEAP_CODEC<SLICE_INFO_VECTOR>::write(words, {});
    HEAP_CODEC<SLICE_INFO_VECTOR>::held(words)->resize(size);
    return true;
  }

  bool is_defined(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) const override {
    return find_words(atom, kind, id) != nullptr;
  }
  bool is_written(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) const override {
    CGA_PARAM_DEF const* def = atom ? atom->get_type_info().find_param(kind, id) : nullptr;
    return def && atom->find_param_value_words(*def);
  }
  std::vector<int> const* get_data_enums(CDB_ATOM_NODE const* atom, CGA_KIND kind) const override {
    return atom ? &atom->get_type_info().ids_of(kind) : nullptr;
  }
  CDB_ATOM_NODE* create_cdb_atom_node(CDB_ATOM_TYPE type) override { return CDB_ATOM_FACTORY::create_node(type); }

 private:
  // The held value of a variable-size parameter (null for the empty value); false when
  // the atom's type has no such parameter.
  template <class T>
  static bool held_value(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id, T const** held) {
    std::uint64_t const* words = find_words(atom, kind, id);
    if (!words) return false;
    *held = HEAP_CODEC<T>::held(words);
    return true;
  }
  template <class ID>
  static bool size_in_place(CDB_ATOM_NODE const* atom, ID id, int* size) {
    typename VALUE_TYPE<ID>::type const* held = nullptr;
    if (!size || !held_value(atom, CGA_KIND_OF<ID>, id, &held)) return false;
    *size = held ? static_cast<int>(held->size()) : 0;
    return true;
  }
  // Element `index` of a vector parameter; an index outside it fails.
  template <class ID, class T>
  static bool element_in_place(CDB_ATOM_NODE const* atom, ID id, int index, T* value) {
    typename VALUE_TYPE<ID>::type const* held = nullptr;
    if (!value || !held_value(atom, CGA_KIND_OF<ID>, id, &held) || !held || index < 0 ||
        static_cast<std::size_t>(index) >= held->size())
      return false;
    put((*held)[static_cast<std::size_t>(index)], value);
    return true;
  }
  template <class T>
  static void put(T const& element, T* value) {
    *value = element;
  }
  static void put(int element, KTL_ENUM_BASE* value) { value->set_int_value(element); }

  template <class T>
  static bool read(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id, T* value) {
    std::uint64_t const* words = find_words(atom, kind, id);
    if (!words || !value) return false;
    *value = SLOT_CODEC<T>::read(words);
    return true;
  }
  template <class T>
  static bool write(CDB_ATOM_NODE* atom, CGA_KIND kind, int id, T const& value) {
    std::int64_t const place = atom ? place_in_type(atom, kind, id) : -1;
    if (place < 0) return false;
    write_at(atom, static_cast<std::uint32_t>(place), value);
    return true;
  }
};

CGA_ATOM_STORE& platform_store() {
  // Never destroyed, like the atom store: netlists held until exit release their
  // values here while the process's statics are torn down.
  static CGA_ATOM_STORE* const store = new CGA_ATOM_STORE;
  return *store;
}

std::atomic<CGA_INTERFACE*>& current_store() {
  static std::atomic<CGA_INTERFACE*> current{&platform_store()};
  return current;
}

void release_word(CGA_KIND kind, std::uint64_t* words) {
  switch (kind) {
#define X(name, enumeration, type)    \
  case CGA_KIND_OF<enumeration>:      \
    SLOT_CODEC<type>::release(words); \
    return;
    CGA_VALUE_KINDS(X)
    CGA_POINTER_KINDS(X)
#undef X
    case CGA_KIND_OBJECT:
      delete held_object(words);
      words[0] = 0;
      return;
    default:
      return;
  }
}

}  // namespace

bool CGA_BYTES_OBJECT::assign(CGA_OBJECT const& other) {
  auto const* bytes_object = dynamic_cast<CGA_BYTES_OBJECT const*>(&other);
  if (!bytes_object) return false;
  bytes = bytes_object->bytes;
  return true;
}

namespace {

std::atomic<CGA_OBJECT_MAKER> s_object_maker{nullptr};

CGA_OBJECT* platform_object(CGA_OBJTYPE_ENUM type) {
  switch (type) {
    case CGA_OBJTYPE_BYTES:
      return new CGA_BYTES_OBJECT;
    case CGA_OBJTYPE_PLL_INTERNAL_PARAMETERS:
      return new CDB_ATOM_PLL_INTERNAL_PARAMETERS;
    case CGA_OBJTYPE_MEMBER_RECORD:
      return new CGA_MEMBER_RECORD;
    default:
      return nullptr;
  }
}

}  // namespace

CGA_OBJECT* cga_create_object(CGA_OBJTYPE_ENUM type) {
  CGA_OBJECT_MAKER const maker = s_object_maker.load();
  return maker ? maker(type) : platform_object(type);
}

CGA_OBJECT_MAKER cga_set_object_maker(CGA_OBJECT_MAKER maker) { return s_object_maker.exchange(maker); }

CGA_OBJECT* cga_static_object(int object_type) {
  // Never destroyed: callers may fill one while the process's statics go.
  static auto const* const shared = [] {
    auto* made = new std::array<CGA_OBJECT*, CGA_OBJTYPE_COUNT>;
    for (int type = 0; type < CGA_OBJTYPE_COUNT; ++type) (*made)[type] = platform_object(CGA_OBJTYPE_ENUM(type));
    return made;
  }();
  return object_type >= 0 && object_type < CGA_OBJTYPE_COUNT ? (*shared)[object_type] : nullptr;
}

bool CGA_INTERFACE::get_enum_data(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, int* value) const {
  KTL_ENUM_BASE holder;
  if (!get_enum_data(atom, id, &holder)) return false;
  *value = holder.get_int_value();
  return true;
}

bool CGA_INTERFACE::size_of_slice_info_data(CDB_ATOM_NODE const* atom, CGA_SLICE_INFO_DATA_ENUM id,
                                            unsigned long* size) const {
  SLICE_INFO_VECTOR values;
  if (!get_slice_info_data(atom, id, &values)) return false;
  *size = values.size();
  return true;
}

bool CGA_INTERFACE::get_slice_info_data(CDB_ATOM_NODE const* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long index,
                                        CDB_RAM_SLICE_INFO* value) const {
  SLICE_INFO_VECTOR values;
  if (!get_slice_info_data(atom, id, &values) || index >= values.size()) return false;
  *value = values[index];
  return true;
}

bool CGA_INTERFACE::set_slice_info_data(CDB_ATOM_NODE* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long index,
                                        CDB_RAM_SLICE_INFO const& value) {
  SLICE_INFO_VECTOR values;
  if (!get_slice_info_data(atom, id, &values) || index >= values.size()) return false;
  values[index] = value;
  return set_slice_info_data(atom, id, values);
}

bool CGA_INTERFACE::resize_slice_info_data(CDB_ATOM_NODE* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long size) {
  SLICE_INFO_VECTOR values;
  if (!get_slice_info_data(atom, id, &values)) return false;
  values.resize(size);
  return set_slice_info_data(atom, id, values);
}

bool CGA_INTERFACE::is_defined(CDB_ATOM_NODE const*, CGA_KIND, int) const { return false; }

bool CGA_INTERFACE::is_written(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) const {
  return is_defined(atom, kind, id);
}

std::vector<int> const* CGA_INTERFACE::get_data_enums(CDB_ATOM_NODE const*, CGA_KIND) const { return nullptr; }

CDB_ATOM_NODE* CGA_INTERFACE::create_cdb_atom_node(CDB_ATOM_TYPE) { return nullptr; }

CGA_INTERFACE* cga_current_interface() { return current_store().load(std::memory_order_acquire); }

CGA_INTERFACE* cga_set_current_interface(CGA_INTERFACE* store) {
  return current_store().exchange(store, std::memory_order_acq_rel);
}

CGA_INTERFACE* cga_atom_store() { return &platform_store(); }

std::uint64_t const* CDB_ATOM_NODE::find_param_value_words(CGA_PARAM_DEF const& def) const {
  WYS_ATOM_TYPE_INFO const& info = get_type_info();
  return stored_words(param_run(), static_cast<std::size_t>(&def - info.params.data()));
}

void CDB_ATOM_NODE::reserve_params(std::uint32_t count, std::uint32_t value_words) {
  if (!m_params && count > 0) CDB_ATOM_STORE::instance().grow_params(this, 1 + count + value_words);
}

bool CDB_ATOM_NODE::write_param(CGA_PARAM_DEF const& def, bool value) { return write_def(this, def, value); }
bool CDB_ATOM_NODE::write_param(CGA_PARAM_DEF const& def, int value) { return write_def(this, def, value); }
bool CDB_ATOM_NODE::write_param(CGA_PARAM_DEF const& def, unsigned value) { return write_def(this, def, value); }
bool CDB_ATOM_NODE::write_param(CGA_PARAM_DEF const& def, std::uint64_t value) { return write_def(this, def, value); }
bool CDB_ATOM_NODE::write_param(CGA_PARAM_DEF const& def, CDB_LUTMASK const& value) {
  return write_def(this, def, value);
}
bool CDB_ATOM_NODE::write_param(CGA_PARAM_DEF const& def, std::string const& value) {
  return write_def(this, def, value);
}

// A run of one entry was offered to the cache when written.
void CDB_ATOM_NODE::share_params() {
  std::uint64_t* const run = param_run();
  if (!run || CDB_ATOM_STORE::param_run_used(run) <= 1 + ENTRY_WORDS || is_shared(run) ||
      !plain_values(run, get_type_info()))
    return;
  std::uint64_t* const shared = shared_runs().hold(run);
  if (!shared) return;
  CDB_ATOM_STORE::instance().free_words(run, CDB_ATOM_STORE::param_run_capacity(run));
  set_param_run(shared);
}

void cga_release_atom_values(CDB_ATOM_NODE* atom) {
  std::uint64_t* const run = atom->param_words();
  if (!run) return;
  if (is_shared(run)) {
    CGA_PARAM_RUNS::set(atom, nullptr);
    release_shared(run);
    return;
  }
  WYS_ATOM_TYPE_INFO const& info = atom->get_type_info();
  for (std::uint32_t at = 1, end = CDB_ATOM_STORE::param_run_used(run); at < end; at += ENTRY_WORDS)
    release_word(info.params[place_of(run[at])].kind, run + at + 1);
}
