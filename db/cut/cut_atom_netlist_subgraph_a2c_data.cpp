// The a2c members of a subgraph node: the atom's metadata and the symbols mapped to its
// terms in the a2c store, with the logger's symbols beside them, and their reading back.
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "a2c/a2c_interface.h"
#include "a2c_logger_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"

using namespace cut_subgraph;

namespace {

inline constexpr char A2C_STR[] = "metadata a2c";
inline constexpr char A2C_MAPPING_STR[] = "metadata a2c_mapping";
inline constexpr char A2C_LOGS_STR[] = "metadata a2c logs";

// Adds the mappings of the term to the node under its usage's symbol.
template <class TERM>
void write_term_mapping(A2C_INTERFACE const& a2c, TERM const* term, json::Object& node, std::vector<KSYM>& collected) {
  std::vector<KSYM> const mapped = a2c.get_atom_mapping(A2C_PORT(term));
  if (mapped.empty()) return;
  std::string names;
  for (KSYM const symbol : mapped) {
    collected.push_back(symbol);
    if (!names.empty()) names += ' ';
    names += symbol.get_full_name();
  }
  static_cast<json::Object&>(node[A2C_MAPPING_STR])[term->get_any_usage_as_symbol().get_full_name()] =
      json::String(names);
}

void write_a2c_data_on_node(CDB_ATOM_NODE* atom_node, json::Object& node) {
  if (atom_node == nullptr) KINTERNAL_ERROR("atom_node != nullptr");
  A2C_INTERFACE const* a2c = A2C_INTERFACE::get_instance();
  if (!a2c) return;
  std::vector<KSYM> collected;
  for (auto const& [key, value] : a2c->get_atom_metadata(atom_node)) {
    collected.push_back(key);
    static_cast<json::Object&>(node[A2C_STR])[key.get_full_name()] = json::String(value.get_full_name());
  }
  for (CDB_ATOM_ITERM const* iterm : atom_node->citerms()) write_term_mapping(*a2c, iterm, node, collected);
  for (CDB_ATOM_OTERM const* oterm : atom_node->coterms()) write_term_mapping(*a2c, oterm, node, collected);
  for (KSYM const symbol : collected)
    static_cast<json::Object&>(node[A2C_LOGS_STR])[symbol.get_full_name()] =
        json::String(A2C_LOGGER::get_instance()->get_a2c_log(atom_node->get_id(), symbol).get_full_name());
}

// The namespace name before "::"; false at the end of the text.
bool read_namespace_name(std::istringstream& text, std::string& name) {
  if (!std::getline(text, name, ':')) return false;
  int const ignore_char = text.get();
  if (ignore_char != ':') KINTERNAL_ERROR("ignore_char==':'");
  return true;
}

std::string node_name(json::Object const& node) {
  auto const found = node.Find("metadata name");
  return found == node.End() ? std::string("<unknown>") : static_cast<json::String const&>(found->element).Value();
}

template <class TERM>
void replace_mappings(A2C_INTERFACE& a2c, TERM const* term, std::vector<KSYM> const& values) {
  a2c.delete_atom_mapping(A2C_PORT(term));
  for (KSYM const value : values) a2c.set_atom_mapping(A2C_PORT(term), value, false);
}

// A member of "metadata a2c_mapping": the key names a port, whose index 0 takes the
// values.
void load_mapping(A2C_INTERFACE& a2c, json::Object const& node, json::Object::Member const& member,
                  CDB_ATOM_NODE* atom) {
  auto const [a2c_key_ksym, values] = get_ksym_pair_from_json_node(member);
  KSYM const name_space = a2c_key_ksym.get_namespace();
  if (name_space == dsym_get_namespace<DB_INPUT_PORT_TYPE>()) {
    CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(dsym_symbol_to_enum<DB_INPUT_PORT_TYPE>(a2c_key_ksym));
    if (!iterm)
      KINTERNAL_ERROR(fmt::format("Atom {} has a missing iterm referenced by a2c symbol {}", node_name(node),
                                  a2c_key_ksym.get_full_name()));
    replace_mappings(a2c, iterm, values);
    return;
  }
  if (name_space != dsym_get_namespace<DB_OUTPUT_PORT_TYPE>())
    KINTERNAL_ERROR("a2c_key_ksym.get_namespace() == KSYM::get_namespace(\"DB_OUTPUT_PORT_TYPE\")");
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(dsym_symbol_to_enum<DB_OUTPUT_PORT_TYPE>(a2c_key_ksym));
  if (!oterm) KINTERNAL_ERROR("oterm");
  replace_mappings(a2c, oterm, values);
}

void load_a2c_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom_node) {
  if (atom_node == nullptr) KINTERNAL_ERROR("atom_node != nullptr");
  A2C_INTERFACE* a2c = A2C_INTERFACE::get_or_create_instance();
  if (!a2c) return;
  if (auto const found = node.Find(A2C_MAPPING_STR); found != node.End())
    for (json::Object::Member const& member : static_cast<json::Object const&>(found->element))
      load_mapping(*a2c, node, member, atom_node);
  if (auto const found = node.Find(A2C_STR); found != node.End())
    for (json::Object::Member const& member : static_cast<json::Object const&>(found->element)) {
      auto const [key, values] = get_ksym_pair_from_json_node(member);
      a2c->delete_atom_metadata(atom_node, key);
      for (KSYM const value : values) a2c->set_atom_metadata(atom_node, key, value);
    }
}

}  // namespace

namespace cut_subgraph {

// Names are "namespace::name"; a value lists them separated by one blank. A value in a
// namespace the symbol table lacks is the null symbol.
std::pair<KSYM, std::vector<KSYM>> get_ksym_pair_from_json_node(json::Object::Member const& member) {
  std::istringstream key_text(member.name);
  std::string namespace_name, symbol_name;
  if (!read_namespace_name(key_text, namespace_name)) KINTERNAL_ERROR("ignore_char==':'");
  std::getline(key_text, symbol_name, ':');
  KSYM const a2c_namespace_ksym = KSYM::get_namespace_symbol(namespace_name);
  if (a2c_namespace_ksym.is_null()) KINTERNAL_ERROR("a2c_namespace_ksym != KSYM_NULL");
  KSYM const a2c_key_ksym = KSYM::get(a2c_namespace_ksym, symbol_name);
  if (a2c_key_ksym.is_null()) KINTERNAL_ERROR("a2c_key_ksym != KSYM_NULL");

  std::vector<KSYM> values;
  std::istringstream value_text(static_cast<json::String const&>(member.element).Value());
  while (read_namespace_name(value_text, namespace_name)) {
    std::getline(value_text, symbol_name, ' ');
    KSYM const value_namespace = KSYM::get_namespace_symbol(namespace_name);
    if (value_namespace.is_null()) {
      values.push_back(KSYM(KSYM::NULL_VALUE));
      continue;
    }
    KSYM const a2c_val_ksym = KSYM::use(value_namespace, symbol_name);
    if (a2c_val_ksym.is_null()) KINTERNAL_ERROR("a2c_val_ksym != KSYM_NULL");
    values.push_back(a2c_val_ksym);
  }
  return {a2c_key_ksym, std::move(values)};
}

}  // namespace cut_subgraph

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::write_a2c_data_on_node(CDB_ATOM_NODE const* atom, json::Object& node) {
  ::write_a2c_data_on_node(const_cast<CDB_ATOM_NODE*>(atom), node);
}

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::load_a2c_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom) {
  ::load_a2c_data_on_node(node, atom);
}
