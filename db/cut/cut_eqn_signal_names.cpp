#include "cut_eqn_signal_names.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_node_sys.h"
#include "hdb/hdb_instance_name.h"

namespace {

thread_local CUT_EQN_SIGNAL_NAMES const* t_current = nullptr;

// What a named term's leaf is made of: the instance name whose short name begins it and
// the text after that ("" or "~<port>[<index>]"). Terms of one root are one signal name.
using ROOT = std::pair<HDB_INSTANCE_NAME const*, std::string>;

ROOT root_of(CDB_ATOM_OTERM const* oterm, std::string const& leaf) {
  HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
  if (!name) name = oterm->get_atom()->get_instance_name();
  if (!name) return {nullptr, {}};
  std::size_t const short_length = std::strlen(name->get_short_name());
  return {name, short_length <= leaf.size() ? leaf.substr(short_length) : std::string()};
}

// The root's name of `levels` levels of its path ("m1|q[0]" for two); false in `longer`
// when its path has no more levels than that.
std::string name_of_levels(ROOT const& root, unsigned levels, bool& longer) {
  std::vector<char const*> parts;
  HDB_INSTANCE_NAME const* name = root.first;
  for (; name && parts.size() < levels; name = name->get_parent()) parts.push_back(name->get_short_name());
  longer = name != nullptr;
  std::string text;
  for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
    if (!text.empty()) text += HDB_INSTANCE_NAME::SEPARATOR;
    text += *part;
  }
  return text + root.second;
}

using GROUP = std::map<ROOT, std::vector<CDB_ATOM_OTERM const*>>;

// Gives the roots of one leaf the fewest levels of their paths that no other root of the
// leaf shares: a root alone at some level stays alone at every longer one.
void lengthen(GROUP const& group, std::unordered_map<CDB_ATOM_OTERM const*, std::string>& longer) {
  std::vector<GROUP::value_type const*> open;
  for (GROUP::value_type const& entry : group) open.push_back(&entry);
  for (unsigned levels = 2; !open.empty(); ++levels) {
    std::map<std::string, std::vector<GROUP::value_type const*>> named;
    bool any_longer = false;
    for (GROUP::value_type const* entry : open) {
      bool has_more = false;
      named[name_of_levels(entry->first, levels, has_more)].push_back(entry);
      any_longer = any_longer || has_more;
    }
    open.clear();
    for (auto const& [text, entries] : named) {
      bool const settled = entries.size() == 1 || !any_longer;
      for (GROUP::value_type const* entry : entries) {
        if (!settled) {
          open.push_back(entry);
          continue;
        }
        for (CDB_ATOM_OTERM const* oterm : entry->second) longer.emplace(oterm, text);
      }
    }
  }
}

}  // namespace

CUT_EQN_SIGNAL_NAMES::CUT_EQN_SIGNAL_NAMES(CDB_ATOM_NETLIST const& netlist) {
  // Leaves by their hashes first, so that only terms whose hash another shares keep a text.
  std::vector<std::pair<std::size_t, CDB_ATOM_OTERM const*>> hashed;
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN))
    for (CDB_ATOM_OTERM const* oterm : atom->oterms())
      hashed.emplace_back(std::hash<std::string>()(oterm->get_very_short_string_name()), oterm);
  std::sort(hashed.begin(), hashed.end());
  for (std::size_t first = 0; first < hashed.size();) {
    std::size_t last = first + 1;
    while (last < hashed.size() && hashed[last].first == hashed[first].first) ++last;
    if (last - first > 1) {
      std::map<std::string, GROUP> leaves;
      for (std::size_t i = first; i < last; ++i) {
        std::string leaf = hashed[i].second->get_very_short_string_name();
        ROOT root = root_of(hashed[i].second, leaf);
        if (root.first) leaves[leaf][std::move(root)].push_back(hashed[i].second);
      }
      for (auto const& [leaf, group] : leaves)
        if (group.size() > 1) lengthen(group, m_longer);
    }
    first = last;
  }
}

std::string CUT_EQN_SIGNAL_NAMES::name_of(CDB_ATOM_OTERM const* oterm) const {
  auto const found = m_longer.find(oterm);
  return found != m_longer.end() ? found->second : oterm->get_very_short_string_name();
}

CUT_EQN_SIGNAL_NAMES::SCOPE::SCOPE(CUT_EQN_SIGNAL_NAMES const& names) : m_outer(t_current) { t_current = &names; }

CUT_EQN_SIGNAL_NAMES::SCOPE::~SCOPE() { t_current = m_outer; }

std::string cut_eqn_signal_name(CDB_ATOM_OTERM const* oterm) {
  return t_current ? t_current->name_of(oterm) : oterm->get_very_short_string_name();
}
