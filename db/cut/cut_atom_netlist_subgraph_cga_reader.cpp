// The parameter members of a subgraph node read back onto an atom: store data by the
// parameter's printable name, and a pure dynamic atom's definition parameters in the
// forms their writer gives them.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "hdb/big_time.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "ksym_sys.h"
#include "ktl_hash_lite_sys.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

using namespace cut_subgraph;

namespace {

// Parameter names already reported as unknown, once per process over every kind.
KTL_HASH_SET_LITE<std::string> s_cga_warning_printed;

void warn_unrecognized_once(std::string const& name) {
  if (!s_cga_warning_printed.insert(name).second) return;
  msg_vdebug_impl(2, "Warning: Unrecognized CGA enum %s", name.c_str());
}

std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}
std::string upper_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The id of the kind whose printable name is the name ignoring case and which the
// atom's type has; -1 when none. Printable names are lower case, and one name may
// belong to several ids of a kind, of which the atom's type has at most one.
int defined_param_id(CGA_INTERFACE const& cga, CDB_ATOM_NODE const* atom, CGA_KIND kind, std::string const& name) {
  for (int const id : cga_find_param_ids(kind, lower_case(name)))
    if (cga.is_defined(atom, kind, id)) return id;
  return -1;
}

// A parsed value, ready to be given to the store under an id.
using STORE_SET = std::function<void(CGA_INTERFACE&, CDB_ATOM_NODE*, int)>;
// A value parsed in a dynamic writer's form and given to the atom's parameter.
using DYNAMIC_SET = bool (*)(CDB_ATOM_DYNAMIC&, KSYM, std::string const&);

struct LOADER {
  CGA_KIND kind;
  STORE_SET (*parse)(std::string const& text, CDB_ATOM_NODE* atom);
  DYNAMIC_SET dynamic;      // null: a dynamic atom's datum goes to the store too
  char const* dynamic_note; // the debug line of such a kind on a dynamic atom
};

#define CUT_SUBGRAPH_STORE(name, ID)                                                   \
  [](auto value) {                                                                     \
    return STORE_SET([value = std::move(value)](CGA_INTERFACE& cga, CDB_ATOM_NODE* atom, int id) { \
      cga.set_##name##_data(atom, static_cast<ID>(id), value);                         \
    });                                                                                \
  }

bool leads_with_minus(std::string const& text) {
  std::size_t const first = text.find_first_not_of(" \t\n\v\f\r");
  return first != std::string::npos && text[first] == '-';
}

KTL_BOOL_VECTOR bits_of(std::string const& text, bool highest_first) {
  KTL_BOOL_VECTOR bits(static_cast<unsigned>(text.size()));
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] == '1') bits.set(static_cast<unsigned>(highest_first ? text.size() - 1 - i : i));
  return bits;
}

// A value field that does not read is 0; a number of inputs that does not read, or
// more inputs than a mask holds, is refused.
CDB_LUTMASK lutmask_of(std::string const& text) {
  std::istringstream fields(text);
  unsigned inputs = 0;
  std::uint64_t value = 0;
  if (!(fields >> std::dec >> inputs))
    throw json::Exception(fmt::format("\"{}\" does not begin with a number of inputs", text));
  if (!(fields >> std::hex >> value)) value = 0;
  if (inputs > CDB_LUTMASK::MAX_INPUTS)
    throw json::Exception(
        fmt::format("\"{}\" has {} inputs, more than the {} a mask holds", text, inputs, CDB_LUTMASK::MAX_INPUTS));
  return {inputs, value};
}

// Exactly the two texts the writer gives.
bool bool_of(std::string const& text) {
  if (text != "True" && text != "False") throw json::Exception(fmt::format("\"{}\" is neither True nor False", text));
  return text == "True";
}

// A text with a unit is a time; a bare number is a value without a unit, as such a value
// is written.
CGA_TIME_VALUE time_of(std::string const& text) {
  BIG_TIME value(text, false);
  if (!value.is_valid()) value = BIG_TIME(text, true);
  if (!value.is_valid()) throw json::Exception(fmt::format("\"{}\" is no time", text));
  return value.to_cga_time_value();
}

unsigned instance_name_id(std::string const& text, CDB_ATOM_NODE const* atom) {
  if (text.empty()) return 0;
  HDB_NAMESPACE& ns = atom->get_parent_netlist()->get_namespace_checked();
  HDB_INSTANCE_NAME* name = cut_subgraph::create_imported_name(ns, text);
  return name ? name->get_number() : 0;
}

template <class ELEMENT, class CONVERT>
std::vector<ELEMENT> elements_of(std::string const& text, char delimiter, CONVERT convert) {
  std::vector<ELEMENT> elements;
  for (std::string const& piece : split(text, delimiter)) elements.push_back(convert(piece));
  return elements;
}

int int_of(std::string const& piece) { return std::stoi(piece); }

// Definition parameters of a dynamic atom, in the forms of their writer: bit vectors
// and flags highest bit first, a LUT mask as its value over the parameter's inputs, an
// instance name as its id.
#define CUT_SUBGRAPH_DYNAMIC(name, expression) \
  [](CDB_ATOM_DYNAMIC& atom, KSYM param, std::string const& text) { return atom.set_##name##_parameter_value(param, expression); }

CDB_LUTMASK dynamic_lutmask(CDB_ATOM_DYNAMIC const& atom, KSYM param, std::string const& text) {
  return {atom.get_lutmask_parameter_value(param).get_num_inputs(), std::stoull(text)};
}

std::unordered_map<std::string_view, LOADER> const& loaders() {
  static std::unordered_map<std::string_view, LOADER> const table = {
      {UINT_STR,
       {CGA_KIND_UINT, [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(uint, CGA_UINT_DATA_ENUM)(parse_uint(t)); },
        CUT_SUBGRAPH_DYNAMIC(uint, parse_uint(text)), nullptr}},
      {INT_STR,
       {CGA_KIND_INT, [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(int, CGA_INT_DATA_ENUM)(std::stoi(t)); },
        CUT_SUBGRAPH_DYNAMIC(int, std::stoi(text)), nullptr}},
      {QWORD_STR,
       {CGA_KIND_QWORD,
        [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(qword, CGA_QWORD_DATA_ENUM)(static_cast<std::uint64_t>(std::stoull(t))); },
        nullptr, "Warning: QWORD params"}},
      {STRING_STR,
       {CGA_KIND_STRING, [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(string, CGA_STRING_DATA_ENUM)(t); },
        CUT_SUBGRAPH_DYNAMIC(string, text), nullptr}},
      {BOOL_STR,
       {CGA_KIND_BOOL, [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(bool, CGA_BOOL_DATA_ENUM)(bool_of(t)); },
        CUT_SUBGRAPH_DYNAMIC(bool, bool_of(text)), nullptr}},
      {LUTMASK_STR,
       {CGA_KIND_LUTMASK,
        [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(lutmask, CGA_LUTMASK_DATA_ENUM)(lutmask_of(t)); },
        CUT_SUBGRAPH_DYNAMIC(lutmask, dynamic_lutmask(atom, param, text)), nullptr}},
      {TIME_STR,
       {CGA_KIND_TIME,
        [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(time, CGA_TIME_DATA_ENUM)(time_of(t)); },
        CUT_SUBGRAPH_DYNAMIC(time, time_of(text)), nullptr}},
      {HDB_NAME_ID_STR,
       {CGA_KIND_HDBID,
        [](std::string const& t, CDB_ATOM_NODE* atom) {
          return CUT_SUBGRAPH_STORE(hdbid, CGA_HDBID_DATA_ENUM)(instance_name_id(t, atom));
        },
        CUT_SUBGRAPH_DYNAMIC(hdbid, parse_uint(text)), nullptr}},
      {BITVEC_STR,
       {CGA_KIND_BITVEC, [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(bitvec, CGA_BITVEC_DATA_ENUM)(bits_of(t, false)); },
        CUT_SUBGRAPH_DYNAMIC(bitvec, bits_of(text, true)), nullptr}},
      {FLAG_STR,
       {CGA_KIND_FLAG, [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(flag, CGA_FLAG_DATA_ENUM)(bits_of(t, false)); },
        CUT_SUBGRAPH_DYNAMIC(flag, bits_of(text, true)), nullptr}},
      {UINT_VEC_STR,
       {CGA_KIND_UINT_VEC,
        [](std::string const& t, CDB_ATOM_NODE*) {
          return CUT_SUBGRAPH_STORE(uint_vec, CGA_UINT_VEC_DATA_ENUM)(elements_of<unsigned>(t, ' ', parse_uint));
        },
        nullptr, "Warning: Unsigned int vector params"}},
      {INT_VEC_STR,
       {CGA_KIND_INT_VEC,
        [](std::string const& t, CDB_ATOM_NODE*) {
          return CUT_SUBGRAPH_STORE(int_vec, CGA_INT_VEC_DATA_ENUM)(elements_of<int>(t, ' ', int_of));
        },
        nullptr, "Warning: Int vector params"}},
      {STRING_VEC_STR,
       {CGA_KIND_STRING_VEC,
        [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(string_vec, CGA_STRING_VEC_DATA_ENUM)(split(t, ' ')); },
        nullptr, "Warning: String vector params"}},
      {FLAG_VEC_STR,
       {CGA_KIND_FLAG_VEC,
        [](std::string const& t, CDB_ATOM_NODE*) {
          return CUT_SUBGRAPH_STORE(flag_vec, CGA_FLAG_VEC_DATA_ENUM)(elements_of<KTL_BOOL_VECTOR>(
              t, ' ', [](std::string const& piece) { return bits_of(piece, false); }));
        },
        nullptr, "Warning: Flag vector params"}},
      {INT_2D_STR,
       {CGA_KIND_INT_2D,
        [](std::string const& t, CDB_ATOM_NODE*) { return CUT_SUBGRAPH_STORE(int_2d, CGA_INT_2D_DATA_ENUM)(parse_int_2d(t)); },
        nullptr, "Warning: 2D int vector params"}},
  };
  return table;
}

#undef CUT_SUBGRAPH_STORE
#undef CUT_SUBGRAPH_DYNAMIC

// Whether the dynamic atom's definition holds a parameter of the symbol.
bool l_valid_dynamic_param(KSYM symbol, CDB_ATOM_DYNAMIC const* atom) {
  if (!atom) KINTERNAL_ERROR("dyn_atom");
  CDB_ATOM_DEFINITION const definition = atom->get_definition();
  for (CDB_ATOM_DEFINITION_PARAM const& param : definition.get_param_definitions())
    if (param.get_symbol() == symbol) return true;
  return false;
}

KSYM param_symbol(std::string const& name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name.c_str()); }

void load_tagged(CGA_INTERFACE& cga, LOADER const& loader, std::string const& name, std::string const& text,
                 CDB_ATOM_NODE* atom) {
  if (atom->is_pure_dynamic()) {
    if (loader.dynamic) {
      // Dynamic parameter names are kept as written, so they are looked up unchanged.
      KSYM const symbol = param_symbol(name);
      if (l_valid_dynamic_param(symbol, atom->as_dynamic())) {
        loader.dynamic(*atom->as_dynamic(), symbol, text);
        return;
      }
    } else if (msg_debug_is_on(KMODULE_NAME, 2)) {
      std::string line = fmt::format(
          "{} do not currently have a custom implementation for dynamic atom interface, falling back to old enum "
          "support for param '{}' with value '{}'",
          loader.dynamic_note, upper_case(name), text);
      msg_vdebug_impl(2, "%s", line.c_str());
    }
  }
  STORE_SET const set = loader.parse(text, atom);
  std::string const store_name = upper_case(name);
  int const id = defined_param_id(cga, atom, loader.kind, store_name);
  if (id < 0) return warn_unrecognized_once(store_name);
  set(cga, atom, id);
}

// The value the text names; the empty text is what the writer gives the value 0 when
// it has no text. Any other text is refused.
int enum_value_of(CGA_ENUM_DATA_ENUM id, std::string const& text) {
  int const value = astr_get_enum_data_by_string(id, text);
  std::string zero;
  if (value < 0 && !(text.empty() && !astr_get_enum_data_debug_string(id, 0, &zero)))
    throw json::Exception(fmt::format("\"{}\" names no value of {}", text, cga_get_param_name(CGA_KIND_ENUM, id)));
  return value < 0 ? 0 : value;
}

void load_annotated_enum_data_on_node(CGA_INTERFACE& cga, std::string const& name, std::string const& text,
                                      CDB_ATOM_NODE* atom) {
  if (atom->is_pure_dynamic()) {
    CDB_ATOM_DYNAMIC* dynamic = atom->as_dynamic();
    if (!dynamic) KINTERNAL_ERROR("dyn_atom");
    KSYM const symbol = param_symbol(name);
    if (l_valid_dynamic_param(symbol, dynamic)) {
      KSYM const value = text.empty() ? KSYM() : KSYM::use(ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE), text);
      dynamic->set_enum_parameter_value(symbol, value);
      return;
    }
  }
  int const id = defined_param_id(cga, atom, CGA_KIND_ENUM, name);
  if (id < 0) return warn_unrecognized_once(name);
  // Enumeration 1 belongs to no atom type, and registers keep enumeration 72 in the
  // store alone, so the stored value is all there is to set.
  auto const enum_id = static_cast<CGA_ENUM_DATA_ENUM>(id);
  cga.set_enum_data(atom, enum_id, enum_value_of(enum_id, text));
}

// The first two blank-separated words of the key; a missing one is empty.
std::pair<std::string, std::string> tag_and_name(std::string const& key) {
  std::istringstream words(key);
  std::string tag, name;
  words >> tag >> name;
  return {tag, name};
}

std::string const& text_of(json::UnknownElement const& element) {
  return static_cast<json::String const&>(element).Value();
}

}  // namespace

namespace cut_subgraph {

std::vector<std::string> split(std::string const& text, char delimiter) {
  std::vector<std::string> pieces;
  std::istringstream stream(text);
  for (std::string piece; std::getline(stream, piece, delimiter);) pieces.push_back(piece);
  return pieces;
}

unsigned parse_uint(std::string const& text) {
  unsigned long const value = std::stoul(text);
  constexpr unsigned long most = std::numeric_limits<unsigned>::max();
  // A negative text reads modulo 2^64 (-1 as the largest value); its low 32 bits are
  // the value as long as its magnitude fits them. A larger positive one is refused
  // rather than cut.
  bool const fits = leads_with_minus(text) ? value == 0 || value > ~most : value <= most;
  if (!fits) throw std::out_of_range("stoul");
  return static_cast<unsigned>(value & most);
}

std::vector<std::vector<int>> parse_int_2d(std::string const& text) {
  std::vector<std::vector<int>> rows;
  for (std::string const& row : split(text, '|')) rows.push_back(elements_of<int>(row, ' ', int_of));
  return rows;
}

bool is_parameter_member(std::string const& key) {
  std::string const tag = tag_and_name(key).first;
  return tag == ENUM_STR || loaders().count(tag) != 0;
}

std::string name_text_of(std::string text) {
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

HDB_INSTANCE_NAME* create_imported_name(HDB_NAMESPACE& ns, std::string_view path) {
  HDB_INSTANCE_NAME* root = ns.get_rooted_at();
  std::string_view const top = root->get_short_name_view();
  if (!top.empty() && path.size() > top.size() && path.starts_with(top) && path[top.size()] == HDB_INSTANCE_NAME::SEPARATOR)
    path.remove_prefix(top.size() + 1);
  return HDB_INSTANCE_NAME::create_name(root, name_text_of(std::string(path)), 0, 0, ns.get_source_components(),
                                        false);
}

}  // namespace cut_subgraph

void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::load_annotated_cga_data_on_node(json::Object const& node,
                                                                              CDB_ATOM_NODE* atom) {
  CGA_INTERFACE* cga = cga_current_interface();
  if (!cga) KINTERNAL_ERROR("cga_interface");
  for (json::Object::Member const& member : node) {
    if (!is_parameter_member(member.name)) continue;
    auto const [tag, name] = tag_and_name(member.name);
    auto const loader = loaders().find(tag);
    std::string const& text = text_of(member.element);
    // A text a loader refuses is refused naming the node and the member.
    try {
      if (tag == ENUM_STR)
        load_annotated_enum_data_on_node(*cga, name, text, atom);
      else
        load_tagged(*cga, loader->second, name, text, atom);
    } catch (json::Exception const& e) {
      throw json::Exception(fmt::format("{}: \"{}\": {}", node_label(node), member.name, e.what()));
    }
  }
}
