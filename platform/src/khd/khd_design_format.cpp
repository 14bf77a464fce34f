/*
 * Translates between the names used in a design file and the catalogue's atom types and
 * parameters. Lookups go through NAME_INDEX, a hash table with open addressing that stores views
 * of the names, so the strings behind them must stay in place. The tables are built at first use
 * and kept until the program ends.
 */
#include "khd_design_format.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <mutex>

#include "cdb/cdb_atom_term.h"
#include "dsym/dsym.h"

namespace khd_format {

namespace {

std::unique_ptr<PARAM_KEYS> build_keys(WYS_ATOM_TYPE_INFO const& info) {
  auto keys = std::make_unique<PARAM_KEYS>();
  std::unordered_map<std::string_view, int> uses;
  for (CGA_PARAM_DEF const& def : info.params)
    if (def.name && *def.name) ++uses[def.name];
  keys->keys.reserve(info.params.size());
  for (CGA_PARAM_DEF const& def : info.params) {
    bool const unique = def.name && *def.name && uses[def.name] == 1;
    keys->keys.push_back(unique ? std::string(def.name)
                                : std::string(cga_kind_name(def.kind)) + "#" + std::to_string(def.id));
  }
  // Indexed only after all keys are stored, since the index refers to the strings in the vector.
  for (std::uint32_t i = 0; i < keys->keys.size(); ++i) keys->index.add(keys->keys[i], i);
  return keys;
}

// The primitives by word; an entry is looked up (and made) only once a name finds it.
struct TYPE_NAMES {
  NAME_INDEX by_word;  // into wys_primitive_words()
  TYPE_NAMES() {
    std::span<WYS_PRIMITIVE_WORD const> const words = wys_primitive_words();
    for (std::uint32_t i = 0; i < words.size(); ++i) by_word.add(words[i].word, i);
  }
};

}  // namespace

void NAME_INDEX::add(std::string_view name, std::uint32_t number) {
  if (find(name) != NONE) return;
  // Keeps at least half the slots empty, so that probing always meets a free one and ends. With 16
  // slots the ninth name needs 18 and doubles the table to 32; the size stays a power of two, as
  // the mask requires.
  if (2 * (m_count + 1) > m_slots.size()) {
    std::vector<SLOT> slots(std::max<std::size_t>(16, 2 * m_slots.size()));
    slots.swap(m_slots);
    m_mask = m_slots.size() - 1;
    for (SLOT const& slot : slots)
      if (slot.number != NONE) place(slot);
  }
  place(SLOT{NAME_KEY(name), name, number});
  ++m_count;
}

// Expects a free slot and a current m_mask, so add() grows the table first.
void NAME_INDEX::place(SLOT const& slot) {
  std::size_t at = slot.key.hash() & m_mask;
  while (m_slots[at].number != NONE) at = (at + 1) & m_mask;
  m_slots[at] = slot;
}

// The lock covers building too. The reference stays valid after it is released, because entries
// are never removed and sit behind pointers.
PARAM_KEYS const& param_keys(WYS_ATOM_TYPE_INFO const& info) {
  static std::mutex mutex;
  static std::unordered_map<WYS_ATOM_TYPE_INFO const*, std::unique_ptr<PARAM_KEYS>> cache;
  std::lock_guard lock(mutex);
  auto& slot = cache[&info];
  if (!slot) slot = build_keys(info);
  return *slot;
}

WYS_ATOM_TYPE_INFO const* primitive_by_name(std::string_view name) {
  static TYPE_NAMES const names;
  if (std::uint32_t const found = names.by_word.find(name); found != NAME_INDEX::NONE)
    return &wys_primitive_info(wys_primitive_words()[found]);
  int number = 0;
  auto const [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  // The number must fill the whole text, so "12x" gives null, as do negative, overflowing and too
  // large ones.
  if (error != std::errc() || end != name.data() + name.size() || number < 0 ||
      number >= static_cast<int>(dsym_get_max_cdb_atom_type()))
    return nullptr;
  return &wys_atom_type_info(static_cast<CDB_ATOM_TYPE>(number));
}

std::string primitive_name(WYS_ATOM_TYPE_INFO const& info) {
  return info.has_row && info.word && *info.word ? std::string(info.word) : std::to_string(static_cast<int>(info.type));
}

int delay_chain_type_of(CDB_ATOM_ITERM const& term) {
  // The term answers only whether it uses a given type; types are 1 to 255.
  for (int type = 1; type <= 255; ++type)
    if (term.use_delay_chain(type)) return type;
  return 0;
}

}  // namespace khd_format
