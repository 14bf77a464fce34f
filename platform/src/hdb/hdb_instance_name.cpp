#include "hdb/hdb_instance_name.h"

#include <algorithm>
#include <cstring>

#include "hdb/hdb_asgn_container.h"
#include "msg/msg_internal_error.h"

namespace {

// The names from just below the root down to the name itself, innermost last.
std::vector<HDB_INSTANCE_NAME const*> chain_below_root(HDB_INSTANCE_NAME const* name) {
  std::vector<HDB_INSTANCE_NAME const*> chain;
  for (HDB_INSTANCE_NAME const* n = name; n && !n->is_root(); n = n->get_parent()) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  return chain;
}

void append_chain(std::string* out, std::vector<HDB_INSTANCE_NAME const*> const& chain) {
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (i != 0 || !out->empty()) out->push_back(HDB_INSTANCE_NAME::SEPARATOR);
    out->append(chain[i]->get_short_name_view());
  }
}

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
    if (answer || !in_scope(child, scope)) return;
    std::size_t const length = path.size();
    if (!path.empty()) path.push_back(HDB_INSTANCE_NAME::SEPARATOR);
    path.append(child->get_short_name_view());
    answer = stop(child, path) ? child : walk_below(child, path, scope, stop);
    path.resize(length);
  });
  return answer;
}

}  // namespace

void HDB_INSTANCE_NAME_FLAG::set_type(unsigned type) {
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
    out->assign(m_short_name);
    return;
  }
  append_chain(out, chain_below_root(this));
}

void HDB_INSTANCE_NAME::get_hpath_to_root(std::string* out) const {
  KASSERT(out != nullptr);
  out->clear();
  HDB_INSTANCE_NAME const* root = this;
  while (!root->is_root()) root = root->m_parent;
  out->assign(root->m_short_name);
  append_chain(out, chain_below_root(this));
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::create_child(std::string_view short_name) {
  return m_table->create(this, short_name);
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::find_child(std::string_view short_name) const {
  return m_table->find(this, short_name);
}

bool HDB_INSTANCE_NAME::is_descendant_of(HDB_INSTANCE_NAME const* ancestor) const {
  for (HDB_INSTANCE_NAME const* n = m_parent; n; n = n->m_parent) {
    if (n == ancestor) return true;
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
  return name == this ? nullptr : const_cast<HDB_INSTANCE_NAME*>(name);
}

void HDB_INSTANCE_NAME::find_descendants_matching_wildcard(std::string_view pattern,
                                                           std::vector<HDB_INSTANCE_NAME*>& found,
                                                           HDB_NAME_SCOPE scope) const {
  auto collect = [&](HDB_INSTANCE_NAME* name, std::string const& below) {
    if (hdb_matches_pattern(pattern, below)) found.push_back(name);
    return false;
  };
  std::string below;
  walk_below(this, below, scope, collect);
}

bool HDB_INSTANCE_NAME::get_members(std::vector<HDB_INSTANCE_NAME*>& members) const {
  auto const group = m_table->m_groups.find(m_id);
  if (group == m_table->m_groups.end()) return false;
  members.insert(members.end(), group->second.begin(), group->second.end());
  return true;
}

void HDB_INSTANCE_NAME::add_member(HDB_INSTANCE_NAME* member) {
  KASSERT(member != nullptr && member->get_table() == m_table);
  m_table->m_groups[m_id].push_back(member);
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::create_name(HDB_INSTANCE_NAME* parent, std::string_view text,
                                                  HDB_INSTANCE_NAME_FLAG flags, int,
                                                  HDB_SOURCE_COMPONENTS const*, bool synthesized) {
  if (!parent || text.empty()) return nullptr;
  HDB_INSTANCE_NAME* name = parent;
  std::size_t const last = text.rfind(SEPARATOR);
  if (last != std::string_view::npos) {
    for (std::string_view path = text.substr(0, last); name && !path.empty();) {
      std::size_t const cut = path.find(SEPARATOR);
      name = name->create_child(path.substr(0, cut));
      path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
    }
    text = text.substr(last + 1);
  }
  name = synthesized ? create_synthesized_name(name, text, false, true, nullptr)
                     : name->create_child(text);
  name->add_flags(flags);
  return name;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::find_synthesized_name(HDB_INSTANCE_NAME const* base,
                                                            std::string_view text, bool) {
  if (!base) return nullptr;
  HDB_INSTANCE_NAME* name = base->find_child(synthesized_short_name(text));
  return name && name->is_synthesized() ? name : nullptr;
}

HDB_INSTANCE_NAME* HDB_INSTANCE_NAME::create_synthesized_name(HDB_INSTANCE_NAME* base,
                                                              std::string_view text,
                                                              bool user_entered,
                                                              bool reuse_existing, bool* created) {
  KASSERT(base != nullptr);
  if (created) *created = false;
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
  for (int i = 1; base->find_child(synthesized_short_name(candidate)); ++i)
    candidate = std::string(text) + "_" + std::to_string(i);
  return create_synthesized_name(base, candidate, false, false, nullptr);
}

KSYM HDB_INSTANCE_NAME::get_short_name_symbol() const {
  return KSYM::use(ksym_namespace(HDB_INSTANCE_NAME_NAMESPACE), m_short_name);
}

namespace {
constexpr std::size_t TEXT_BLOCK = 64 * 1024;
}  // namespace

HDB_NAME_TABLE::HDB_NAME_TABLE(std::string_view root_name) {
  m_by_id.push_back(nullptr);
  m_names.push_back(HDB_INSTANCE_NAME(this, 1, nullptr, store_text(root_name)));
  m_by_id.push_back(&m_names.back());
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::get(std::uint32_t id) { return id < m_by_id.size() ? m_by_id[id] : nullptr; }

char const* HDB_NAME_TABLE::store_text(std::string_view text) {
  std::size_t const need = text.size() + 1;
  if (m_text_used + need > m_text_capacity) {
    m_text_capacity = std::max(TEXT_BLOCK, need);
    m_text_blocks.push_back(std::make_unique_for_overwrite<char[]>(m_text_capacity));
    m_text_used = 0;
  }
  char* out = m_text_blocks.back().get() + m_text_used;
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  m_text_used += need;
  return out;
}

std::uint64_t HDB_NAME_TABLE::child_hash(std::uint32_t parent, std::string_view short_name) {
  std::uint64_t const text = std::hash<std::string_view>{}(short_name);
  return (text ^ (std::uint64_t{parent} * 0x9E3779B97F4A7C15ull)) * 0xBF58476D1CE4E5B9ull;
}

// The slot of the child, or the empty slot where it would go.
HDB_NAME_TABLE::CHILD_SLOT const* HDB_NAME_TABLE::find_slot(std::uint32_t parent, std::string_view short_name,
                                                           std::uint64_t hash) const {
  std::size_t const mask = m_children.size() - 1;
  auto const tag = static_cast<std::uint32_t>(hash >> 32);
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    CHILD_SLOT const& slot = m_children[i];
    if (slot.id == 0) return &slot;
    if (slot.tag != tag) continue;
    HDB_INSTANCE_NAME const* name = m_by_id[slot.id];
    if (name->m_parent->m_id == parent && short_name == name->m_short_name) return &slot;
  }
}

void HDB_NAME_TABLE::grow_children(std::size_t count) {
  std::size_t size = 16;
  while (size < 2 * count) size *= 2;
  if (size <= m_children.size()) return;
  std::vector<CHILD_SLOT> old(size);
  old.swap(m_children);
  for (CHILD_SLOT const& slot : old) {
    if (slot.id == 0) continue;
    HDB_INSTANCE_NAME const* name = m_by_id[slot.id];
    std::uint64_t const hash = child_hash(name->m_parent->m_id, name->m_short_name);
    *const_cast<CHILD_SLOT*>(find_slot(name->m_parent->m_id, name->m_short_name, hash)) = slot;
  }
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::create(HDB_INSTANCE_NAME* parent, std::string_view short_name) {
  if (!parent || parent->get_table() != this) KINTERNAL_ERROR("parent && parent->get_table() == this");
  if (short_name.empty() || short_name.find(HDB_INSTANCE_NAME::SEPARATOR) != std::string_view::npos) {
    KINTERNAL_ERROR("Invalid instance name \"" + std::string(short_name) + "\"");
  }
  if (2 * m_by_id.size() >= m_children.size()) grow_children(m_by_id.size());
  std::uint64_t const hash = child_hash(parent->m_id, short_name);
  auto* slot = const_cast<CHILD_SLOT*>(find_slot(parent->m_id, short_name, hash));
  if (slot->id != 0) return m_by_id[slot->id];
  auto const id = static_cast<std::uint32_t>(m_by_id.size());
  m_names.push_back(HDB_INSTANCE_NAME(this, id, parent, store_text(short_name)));
  HDB_INSTANCE_NAME* name = &m_names.back();
  m_by_id.push_back(name);
  (parent->m_last_child ? parent->m_last_child->m_next_sibling : parent->m_first_child) = name;
  parent->m_last_child = name;
  *slot = CHILD_SLOT{id, static_cast<std::uint32_t>(hash >> 32)};
  return name;
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::find(HDB_INSTANCE_NAME const* parent, std::string_view short_name) const {
  if (!parent || m_children.empty()) return nullptr;
  CHILD_SLOT const* slot = find_slot(parent->m_id, short_name, child_hash(parent->m_id, short_name));
  return slot->id == 0 ? nullptr : m_by_id[slot->id];
}
HDB_INSTANCE_NAME* HDB_NAME_TABLE::create_path(std::string_view path) {
  HDB_INSTANCE_NAME* name = get_root();
  while (!path.empty()) {
    std::size_t const cut = path.find(HDB_INSTANCE_NAME::SEPARATOR);
    name = create(name, path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return name;
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::find_path(std::string_view path) const {
  HDB_INSTANCE_NAME const* name = get_root();
  while (name && !path.empty()) {
    std::size_t const cut = path.find(HDB_INSTANCE_NAME::SEPARATOR);
    name = find(name, path.substr(0, cut));
    path = cut == std::string_view::npos ? std::string_view() : path.substr(cut + 1);
  }
  return const_cast<HDB_INSTANCE_NAME*>(name);
}

void HDB_NAME_TABLE::reserve(std::size_t count) {
  m_by_id.reserve(count + 2);
  grow_children(count + 2);
}
