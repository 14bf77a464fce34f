// Side annotations of a subgraph node: the connection properties of the atom's input
// terms, its set atom bits, and the reading back of those and of dangling terms.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term_room.h"
#include "cdb_atom_node_sys.h"
#include "cdb/cdb_pll_enums.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"

using namespace cut_subgraph;

namespace {

// Global types 0, 1, 3 and 4 are not global routing and are not listed.
bool is_listed_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM type) {
  return type != CDB_ATOM_ITERM_GLOBAL_TYPE_NONE && type != CDB_ATOM_ITERM_GLOBAL_TYPE_1 &&
         type != CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK && type != CDB_ATOM_ITERM_GLOBAL_TYPE_4;
}

// A global type as its name; one without a name (the term's field holds -16 to 15) as
// its number, which the reader takes too.
std::string global_type_text(CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM type) {
  char const* name = ktl_get_translator<CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM>().get_debug_string(type);
  return name ? name : std::to_string(static_cast<int>(type));
}

std::string joined(std::vector<std::string> const& texts) {
  std::string text;
  for (std::string const& t : texts) text += (text.empty() ? "" : " ") + t;
  return text;
}

void set_sorted_list(json::Object& node, char const* key, std::vector<std::string> identifiers) {
  if (identifiers.empty()) return;
  std::sort(identifiers.begin(), identifiers.end());
  node[key] = json::String(joined(identifiers));
}

void annotate_connection_property_data_on_node(CDB_ATOM_NODE* atom, json::Object& node) {
  std::vector<std::string> vcc, gnd, inverted;
  std::vector<std::pair<std::string, std::string>> global;
  for (CDB_ATOM_ITERM const* iterm : atom->citerms()) {
    std::string identifier = get_port_identifier_string(iterm);
    if (iterm->is_vcc_or_gnd()) (iterm->is_inverted() ? gnd : vcc).push_back(identifier);
    if (iterm->is_inverted()) inverted.push_back(identifier);
    if (is_listed_global_type(iterm->get_global_type()))
      global.emplace_back(std::move(identifier), global_type_text(iterm->get_global_type()));
  }
  set_sorted_list(node, IS_VCC_STR, std::move(vcc));
  set_sorted_list(node, IS_GND_STR, std::move(gnd));
  set_sorted_list(node, IS_INV_STR, std::move(inverted));
  if (global.empty()) return;
  std::sort(global.begin(), global.end());
  std::vector<std::string> identifiers, names;
  for (auto& [identifier, name] : global) identifiers.push_back(std::move(identifier)), names.push_back(std::move(name));
  node[IS_GLOBAL_STR] = json::String(joined(identifiers));
  node[GLOBAL_TYPE_STR] = json::String(joined(names));
}

std::string string_member(json::Object const& node, char const* key) {
  return static_cast<json::String const&>(node[key]).Value();
}

bool has(json::Object const& node, char const* key) { return node.Find(key) != node.End(); }

// The port type of the name; a name the enumeration does not know is refused, naming
// where it stands.
template <class PORT>
PORT port_of_name(std::string const& name, std::string const& where) {
  std::optional<PORT> const port = dsym_string_to_enum<PORT>(name);
  if (!port)
    throw json::Exception(fmt::format("{}: \"{}\" names no {} port type", where, name,
                                      std::is_same_v<PORT, DB_INPUT_PORT_TYPE> ? "input" : "output"));
  return *port;
}

// A port index of an identifier list: a decimal number from 0 to 65535; another text is
// refused, naming the list's key.
unsigned short listed_index(std::string const& text, char const* key) {
  unsigned short index = 0;
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (error != std::errc() || end != text.data() + text.size() || text.empty())
    throw json::Exception("\"" + std::string(key) + "\": port index \"" + text + "\" is no number from 0 to 65535");
  return index;
}

// The term of get_or_create_iterm_for_port; one that needs a slot the atom has not left
// is refused, naming where it is listed.
CDB_ATOM_ITERM* listed_iterm(CDB_ATOM_NODE* atom, unsigned short index, DB_INPUT_PORT_TYPE port,
                             DB_INPUT_PORT_TYPE usage, std::string const& where) {
  if (!atom->get_input_term_by_type(port, index) && !cdb_atom_has_slot_for_term(*atom, true, port, index))
    throw json::Exception(
        fmt::format("{}: more inputs than an atom holds ({} slots)", where, CDB_ATOM_MAX_TERM_SLOTS));
  return get_or_create_iterm_for_port(atom, index, port, usage);
}

// Calls `apply(term)` for each port identifier of the list under the key (port type,
// usage and index), the term made when missing, until the text is used up; an empty
// list reads one identifier of empty names.
template <class APPLY>
void for_each_listed_iterm(json::Object const& node, char const* key, CDB_ATOM_NODE* atom, APPLY apply) {
  std::istringstream list(string_member(node, key));
  std::string const listed_at = fmt::format("{}: \"{}\"", node_label(node), key);
  do {
    std::string port_name, usage_name, index_text;
    list >> port_name >> usage_name >> index_text;
    std::string const where = fmt::format("\"{}\"", key);
    DB_INPUT_PORT_TYPE const usage = port_of_name<DB_INPUT_PORT_TYPE>(usage_name, where);
    DB_INPUT_PORT_TYPE const port = port_of_name<DB_INPUT_PORT_TYPE>(port_name, where);
    apply(listed_iterm(atom, listed_index(index_text, key), port, usage, listed_at));
  } while (!(list >> std::ws).eof());
}

// The global type of the next name or number from -16 to 15 (a missing or unknown one
// is refused); 2 when the node names none.
int next_global_type(std::istringstream* names) {
  if (!names) return CDB_ATOM_ITERM_GLOBAL_TYPE_2;
  std::string name;
  *names >> name;
  CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM type{};
  if (ktl_get_translator<CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM>().get_value(name, &type)) return static_cast<int>(type);
  int number = 0;
  auto const [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
  if (error == std::errc() && end == name.data() + name.size() && !name.empty() && number >= -16 && number <= 15)
    return number;
  throw json::Exception("\"" + std::string(GLOBAL_TYPE_STR) + "\": \"" + name + "\" names no global type");
}

void load_global_types(json::Object const& node, CDB_ATOM_NODE* atom) {
  std::optional<std::istringstream> names;
  if (has(node, GLOBAL_TYPE_STR)) names.emplace(string_member(node, GLOBAL_TYPE_STR));
  for_each_listed_iterm(node, IS_GLOBAL_STR, atom, [&](CDB_ATOM_ITERM* iterm) {
    int const type = next_global_type(names ? &*names : nullptr);
    iterm->check_is_modifiable_or_die();
    iterm->set_global_type(type);
  });
}

void load_connection_property_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom) {
  using APPLY = void (*)(CDB_ATOM_ITERM*);
  static std::pair<char const*, APPLY> const properties[] = {
      {IS_VCC_STR, [](CDB_ATOM_ITERM* t) { t->set_vcc(); }},
      {IS_GND_STR, [](CDB_ATOM_ITERM* t) { t->set_gnd(); }},
      {IS_INV_STR, [](CDB_ATOM_ITERM* t) { t->set_invert(true); }},
  };
  for (auto const& [key, apply] : properties)
    if (has(node, key)) for_each_listed_iterm(node, key, atom, apply);
  if (has(node, IS_GLOBAL_STR)) load_global_types(node, atom);
}

CDB_ATOM_BITS_ENUM bit_of(int number) { return static_cast<CDB_ATOM_BITS_ENUM>(number); }

char const* bit_name(CDB_ATOM_BITS_ENUM bit) { return ktl_get_translator<CDB_ATOM_BITS_ENUM>().get_debug_string(bit); }

void write_atom_bit_data_on_node(CDB_ATOM_NODE* atom, json::Object& node) {
  for (int b = 0; b < dsym_get_max_enum<CDB_ATOM_BITS_ENUM>(); ++b)
    if (atom->bit_is_legal(bit_of(b)) && atom->test_bit(bit_of(b)))
      static_cast<json::Object&>(node[ATOM_BITS_STR])[bit_name(bit_of(b))] = json::Boolean(true);
}

void load_atom_bit_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom) {
  auto const found = node.Find(ATOM_BITS_STR);
  if (found == node.End()) return;
  json::Object const& bits = found->element;
  for (int b = 0; b < dsym_get_max_enum<CDB_ATOM_BITS_ENUM>(); ++b) {
    if (!atom->bit_is_legal(bit_of(b))) continue;
    auto const member = bits.Find(bit_name(bit_of(b)));
    if (member != bits.End() && member->element == json::Boolean(true)) atom->set_bit(bit_of(b));
  }
}

// "literal_index" truncated toward zero to a 32-bit integer, of which the low 16 bits
// are the index; a value without such an integer is refused.
unsigned short literal_index_of(json::Object const& entry, char const* key, std::size_t position) {
  auto const found = entry.Find("literal_index");
  if (found == entry.End()) return 0;
  double const value = static_cast<json::Number const&>(found->element).Value();
  if (!std::isfinite(value) || value <= -2147483649.0 || value >= 2147483648.0)
    throw json::Exception(std::string(key) + " entry " + std::to_string(position) +
                          ": \"literal_index\" is no integer from -2147483648 to 2147483647");
  return static_cast<unsigned short>(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)) & 0xFFFFu);
}

// The port type of an entry's member; `where` names the entry.
template <class PORT>
PORT entry_port(json::Object const& entry, char const* member, std::string const& where) {
  return port_of_name<PORT>(string_member(entry, member), fmt::format("{}: \"{}\"", where, member));
}

// `node` names the node in a refusal for want of a slot.
void load_dangling_iterm(json::Object const& entry, CDB_ATOM_NODE* atom, unsigned short index,
                         std::string const& where, std::string const& node) {
  DB_INPUT_PORT_TYPE const port = entry_port<DB_INPUT_PORT_TYPE>(entry, "type", where);
  if (!has(entry, "usage")) throw json::Exception(fmt::format("{}: an input entry without \"usage\"", where));
  DB_INPUT_PORT_TYPE const usage = entry_port<DB_INPUT_PORT_TYPE>(entry, "usage", where);
  listed_iterm(atom, index, port, usage, node + ": " + where);
}

void load_dangling_oterm(json::Object const& entry, CDB_ATOM_NODE* atom, unsigned short index,
                         std::string const& where, std::string const& node) {
  DB_OUTPUT_PORT_TYPE const port = entry_port<DB_OUTPUT_PORT_TYPE>(entry, "type", where);
  if (atom->get_output_term_by_type(port, index)) return;
  if (!cdb_atom_has_slot_for_term(*atom, false, port, index))
    throw json::Exception(
        fmt::format("{}: {}: more outputs than an atom holds ({} slots)", node, where, CDB_ATOM_MAX_TERM_SLOTS));
  CDB_ATOM_OTERM* bp_oterm = atom->create_output_term(port, index);
  if (bp_oterm == nullptr) KINTERNAL_ERROR("bp_oterm != nullptr");
  bp_oterm->set_usage_as(port);
  bp_oterm->check_is_modifiable_or_die_header();
}

}  // namespace

namespace cut_subgraph {

void load_dangling_term_data_on_node(json::Object const& node, CDB_ATOM_NODE* atom, bool outputs) {
  char const* key = outputs ? DANGLING_OTERMS_STR : DANGLING_ITERMS_STR;
  auto const found = node.Find(key);
  if (found == node.End()) return;
  json::Array const& entries = found->element;
  for (std::size_t i = 0; i < entries.Size(); ++i) {
    json::Object const& entry = entries[i];
    unsigned short const index = literal_index_of(entry, key, i);
    std::string const where = fmt::format("{} entry {}", key, i);
    if (outputs)
      load_dangling_oterm(entry, atom, index, where, node_label(node));
    else
      load_dangling_iterm(entry, atom, index, where, node_label(node));
  }
}

// The term is made where its port type and index place it and is used as the usage.
CDB_ATOM_ITERM* get_or_create_iterm_for_port(CDB_ATOM_NODE* atom_node, unsigned short index,
                                             DB_INPUT_PORT_TYPE port_type, DB_INPUT_PORT_TYPE port_usage) {
  if (atom_node == nullptr) KINTERNAL_ERROR("atom_node != nullptr");
  if (!(port_type < dsym_get_max_enum<DB_INPUT_PORT_TYPE>()))
    KINTERNAL_ERROR("port_type < dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  if (!(port_usage < dsym_get_max_enum<DB_INPUT_PORT_TYPE>()))
    KINTERNAL_ERROR("port_usage < dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  if (CDB_ATOM_ITERM* found = atom_node->get_input_term_by_type(port_type, index)) return found;
  CDB_ATOM_ITERM* made = atom_node->create_input_term(port_type, index);
  made->set_usage_as(port_usage);
  return made;
}

}  // namespace cut_subgraph

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::annotate_connection_property_data_on_node(CDB_ATOM_NODE const* atom,
                                                                                        json::Object& node) {
  ::annotate_connection_property_data_on_node(const_cast<CDB_ATOM_NODE*>(atom), node);
}

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::load_connection_property_data_on_node(json::Object const& node,
                                                                                    CDB_ATOM_NODE* atom) {
  ::load_connection_property_data_on_node(node, atom);
}

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::write_atom_bit_data_on_node(CDB_ATOM_NODE const* atom,
                                                                          json::Object& node) {
  ::write_atom_bit_data_on_node(const_cast<CDB_ATOM_NODE*>(atom), node);
}

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::load_atom_bit_data_on_node(json::Object const& node,
                                                                         CDB_ATOM_NODE* atom) {
  ::load_atom_bit_data_on_node(node, atom);
}
