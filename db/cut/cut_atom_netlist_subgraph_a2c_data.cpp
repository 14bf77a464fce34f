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

// A member the reader cannot take is refused, naming its object and its name.
[[noreturn]] void refuse(char const* key, json::Object::Member const& member, std::string const& what) {
  throw json::Exception(fmt::format("\"{}\" member \"{}\": {}", key, member.name, what));
}

// The namespace name before "::" of a full name; false at the end of the text. A name
// whose namespace is not followed by "::" is refused.
bool read_namespace_name(std::istringstream& text, std::string& name, char const* key,
                         json::Object::Member const& member) {
  if (!std::getline(text, name, ':')) return false;
  if (text.get() != ':') refuse(key, member, fmt::format("\"{}\" is not followed by \"::\"", name));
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

// The atom's term of index 0 of the key's port; a missing one, or a symbol of the port
// namespace that is no port type, is refused.
template <class PORT, class TERM>
TERM* mapped_term(json::Object const& node, json::Object::Member const& member, KSYM key, CDB_ATOM_NODE* atom,
                  TERM* (CDB_ATOM_NODE::*term_of)(PORT, unsigned short) const, char const* kind) {
  PORT const port = dsym_symbol_to_enum<PORT>(key);
  TERM* term = port < dsym_get_max_enum<PORT>() ? (atom->*term_of)(port, 0) : nullptr;
  if (!term)
    refuse(A2C_MAPPING_STR, member,
           fmt::format("Atom {} has a missing {} referenced by a2c symbol {}", node_name(node), kind,
                       key.get_full_name()));
  return term;
}

// A member of "metadata a2c_mapping": the key names a port, whose index 0 takes the
// values.
void load_mapping(A2C_INTERFACE& a2c, json::Object const& node, json::Object::Member const& member,
                  CDB_ATOM_NODE* atom) {
  auto const [a2c_key_ksym, values] = get_ksym_pair_from_json_node(member, A2C_MAPPING_STR);
  KSYM const name_space = a2c_key_ksym.get_namespace();
  if (name_space == dsym_get_namespace<DB_INPUT_PORT_TYPE>())
    return replace_mappings(a2c,
                            mapped_term<DB_INPUT_PORT_TYPE>(node, member, a2c_key_ksym, atom,
                                                            &CDB_ATOM_NODE::get_input_term_by_type, "iterm"),
                            values);
  if (name_space != dsym_get_namespace<DB_OUTPUT_PORT_TYPE>())
    refuse(A2C_MAPPING_STR, member, "the name is of no input or output port type");
  replace_mappings(a2c,
                   mapped_term<DB_OUTPUT_PORT_TYPE>(node, member, a2c_key_ksym, atom,
                                                    &CDB_ATOM_NODE::get_output_term_by_type, "oterm"),
                   values);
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
      auto const [key, values] = get_ksym_pair_from_json_node(member, A2C_STR);
      a2c->delete_atom_metadata(atom_node, key);
      for (KSYM const value : values) a2c->set_atom_metadata(atom_node, key, value);
    }
}

}  // namespace

namespace cut_subgraph {

// Names are "namespace::name"; a value lists them separated by one blank. A key the
// symbol table does not know, a value in a namespace it lacks (which would be kept as the
// null symbol and not read back), or a name without "::", is refused.
std::pair<KSYM, std::vector<KSYM>> get_ksym_pair_from_json_node(json::Object::Member const& member, char const* key) {
  std::istringstream key_text(member.name);
  std::string namespace_name, symbol_name;
  if (!read_namespace_name(key_text, namespace_name, key, member)) refuse(key, member, "the name is empty");
  std::getline(key_text, symbol_name, ':');
  KSYM const a2c_namespace_ksym = KSYM::get_namespace_symbol(namespace_name);
  if (a2c_namespace_ksym.is_null()) refuse(key, member, fmt::format("the namespace \"{}\" is unknown", namespace_name));
  KSYM const a2c_key_ksym = KSYM::get(a2c_namespace_ksym, symbol_name);
  if (a2c_key_ksym.is_null())
    refuse(key, member, fmt::format("the symbol \"{}\" of namespace \"{}\" is unknown", symbol_name, namespace_name));

  std::vector<KSYM> values;
  std::istringstream value_text(static_cast<json::String const&>(member.element).Value());
  while (read_namespace_name(value_text, namespace_name, key, member)) {
    std::getline(value_text, symbol_name, ' ');
    KSYM const value_namespace = KSYM::get_namespace_symbol(namespace_name);
    if (value_namespace.is_null())
      refuse(key, member, fmt::format("the value's namespace \"{}\" is unknown", namespace_name));
    // A namespace closed to new symbols gives only the ones it holds.
    KSYM const a2c_val_ksym = KSYM::namespace_is_finalized(value_namespace) ? KSYM::get(value_namespace, symbol_name)
                                                                            : KSYM::use(value_namespace, symbol_name);
    if (a2c_val_ksym.is_null())
      refuse(key, member,
             fmt::format("the value \"{}::{}\" is no symbol of that closed namespace", namespace_name, symbol_name));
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
