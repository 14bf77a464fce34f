#include "hdb/hdb_instance_name.h"

#include <algorithm>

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
    out->append(chain[i]->get_short_name_symbol().view());
  }
}

}  // namespace

std::string HDB_INSTANCE_NAME::get_short_hpath(HDB_HPATH_FORMAT_TYPE format) const {
  std::string out;
  get_short_hpath(&out, format);
  return out;
}

void HDB_INSTANCE_NAME::get_short_hpath(std::string* out, HDB_HPATH_FORMAT_TYPE format) const {
  KASSERT(out != nullptr);
  out->clear();
  if (format == HDB_HPATH_FORMAT_LEAF) {
    out->assign(m_short_name.view());
    return;
  }
  append_chain(out, chain_below_root(this));
}

void HDB_INSTANCE_NAME::get_hpath_to_root(std::string* out) const {
  KASSERT(out != nullptr);
  out->clear();
  HDB_INSTANCE_NAME const* root = this;
  while (!root->is_root()) root = root->m_parent;
  out->assign(root->m_short_name.view());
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

HDB_NAME_TABLE::HDB_NAME_TABLE(std::string_view root_name)
    : m_namespace(ksym_namespace(HDB_INSTANCE_NAME_NAMESPACE)) {
  m_by_id.push_back(nullptr);
  m_names.push_back(HDB_INSTANCE_NAME(this, 1, nullptr, KSYM::use(m_namespace, root_name)));
  m_by_id.push_back(&m_names.back());
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::get(std::uint32_t id) { return id < m_by_id.size() ? m_by_id[id] : nullptr; }

HDB_INSTANCE_NAME* HDB_NAME_TABLE::create(HDB_INSTANCE_NAME* parent, std::string_view short_name) {
  if (!parent || parent->get_table() != this) KINTERNAL_ERROR("parent && parent->get_table() == this");
  if (short_name.empty() || short_name.find(HDB_INSTANCE_NAME::SEPARATOR) != std::string_view::npos) {
    KINTERNAL_ERROR("Invalid instance name \"" + std::string(short_name) + "\"");
  }
  KSYM const symbol = KSYM::use(m_namespace, short_name);
  auto [slot, inserted] = m_children.try_emplace(CHILD_KEY{parent->get_id(), symbol.get_value()}, nullptr);
  if (!inserted) return slot->second;
  auto const id = static_cast<std::uint32_t>(m_by_id.size());
  m_names.push_back(HDB_INSTANCE_NAME(this, id, parent, symbol));
  m_by_id.push_back(&m_names.back());
  slot->second = &m_names.back();
  return slot->second;
}

HDB_INSTANCE_NAME* HDB_NAME_TABLE::find(HDB_INSTANCE_NAME const* parent, std::string_view short_name) const {
  if (!parent) return nullptr;
  KSYM const symbol = KSYM::get(m_namespace, short_name);
  if (symbol.is_null()) return nullptr;
  auto found = m_children.find(CHILD_KEY{parent->get_id(), symbol.get_value()});
  return found == m_children.end() ? nullptr : found->second;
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
  m_children.reserve(count);
}
