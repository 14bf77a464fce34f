// The parameter members of a subgraph node: every stored datum of the atom, and the
// definition parameters of a pure dynamic atom.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "cut_atom_netlist_subgraph_import_export_utility_impl.h"
#include "hdb/big_time.h"
#include "hdb/hdb_namespace.h"
#include "ksym_sys.h"
#include "msg/msg_internal_error.h"

using namespace cut_subgraph;

namespace {

// The key of a store datum, made once per (kind, id); an id without a name is an
// internal error.
std::string const& store_key(CGA_KIND kind, char const* tag, int id) {
  // Indexed by kind, then by id, and kept for the life of the program. The returned reference
  // holds until a later call grows the same kind's vector; annotate_kind uses it at once.
  static std::array<std::vector<std::string>, CGA_KIND_COUNT> keys;
  char const* name = cga_get_param_name(kind, id);
  if (!*name) KINTERNAL_ERROR("astr_value");
  std::vector<std::string>& of_kind = keys[kind];
  // The vector grows to the highest id asked for: id 5 on an empty one makes six slots, the other
  // five still empty strings.
  if (static_cast<std::size_t>(id) >= of_kind.size()) of_kind.resize(static_cast<std::size_t>(id) + 1);
  std::string& key = of_kind[static_cast<std::size_t>(id)];
  // A built key holds at least the blank, so an empty string reliably marks a slot not yet filled.
  // The tag is used only on this first build, so a kind must keep coming with the same tag.
  if (key.empty()) key = std::string(tag) + " " + name;
  return key;
}

// The store's ids of the kind on the atom, each read by `read(id)` (none: skipped) and
// written as `text(value)`.
template <class ID, class READ, class TEXT>
void annotate_kind(CGA_INTERFACE const& cga, CDB_ATOM_NODE const* atom, json::Object& node, char const* tag,
                   READ read, TEXT text) {
  // The enum type of the id fixes the kind, so the list of ids, the cast below and the key agree.
  constexpr CGA_KIND kind = CGA_KIND_OF<ID>;
  std::vector<int> const* ids = cga.get_data_enums(atom, kind);
  // An atom without an id list for this kind gets no member from it.
  if (!ids) return;
  for (int const raw : *ids) {
    auto const value = read(static_cast<ID>(raw));
    // The key is made only for a value that was read, so a skipped id without a name raises no
    // internal error.
    if (value) node[store_key(kind, tag, raw)] = json::String(text(*value));
  }
}

// A whole-value read of a kind whose design files keep it.
#define CUT_SUBGRAPH_READ(name, ID, VALUE)                                                    \
  [&](ID id) {                                                                               \
    std::optional<VALUE> value(std::in_place);                                               \
    if (!cga_is_##name##_persistent(id) || !cga.get_##name##_data(atom, id, &*value)) value.reset(); \
    return value;                                                                            \
  }

// Unsigned 32-bit values fit in the signed 64-bit parameter, so 4294967295 stays positive; 64-bit
// unsigned values need their own conversion.
std::string decimal(std::int64_t value) { return std::to_string(value); }
std::string true_or_false(bool value) { return value ? "True" : "False"; }

// One character per bit, bit 0 first.
std::string bits_low_first(KTL_BOOL_VECTOR const& bits) {
  // Starts as all zeros, so only set bits are touched: bits 0 and 2 of a four-bit vector give
  // "1010".
  std::string text(bits.size(), '0');
  for (unsigned i = 0; i < bits.size(); ++i)
    if (bits.get(i)) text[i] = '1';
  return text;
}
// One character per bit, the highest bit first.
std::string bits_high_first(KTL_BOOL_VECTOR const& bits) {
  // The same text reversed: bits 0 and 2 of a four-bit vector give "0101".
  std::string text = bits_low_first(bits);
  return {text.rbegin(), text.rend()};
}

// The separator goes between elements only: 1, 2 and 3 with a blank give "1 2 3", and an empty
// vector gives an empty string.
template <class ELEMENT, class TEXT>
std::string joined(std::vector<ELEMENT> const& elements, char const* separator, TEXT text) {
  std::string out;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (i) out += separator;
    out += text(elements[i]);
  }
  return out;
}

// An id that the name manager does not resolve gives an empty text, and annotate_kind still writes
// the member.
std::string instance_path(unsigned id) {
  HDB_INSTANCE_NAME const* name = HDB_NAME_MGR::get_iname(id);
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FROM_ROOT) : std::string();
}

std::string enum_text(CGA_ENUM_DATA_ENUM id, int value) {
  std::string text;
  astr_get_enum_data_debug_string(id, value, &text);
  return text;
}

void annotate_integral_cga_data_on_node(CGA_INTERFACE const& cga, CDB_ATOM_NODE const* atom, json::Object& node) {
  annotate_kind<CGA_UINT_DATA_ENUM>(cga, atom, node, UINT_STR, CUT_SUBGRAPH_READ(uint, CGA_UINT_DATA_ENUM, unsigned),
                                    decimal);
  annotate_kind<CGA_INT_DATA_ENUM>(cga, atom, node, INT_STR, CUT_SUBGRAPH_READ(int, CGA_INT_DATA_ENUM, int), decimal);
  // Converted as unsigned, because decimal() would show values of 2^63 and above as negative.
  annotate_kind<CGA_QWORD_DATA_ENUM>(cga, atom, node, QWORD_STR,
                                     CUT_SUBGRAPH_READ(qword, CGA_QWORD_DATA_ENUM, std::uint64_t),
                                     [](std::uint64_t value) { return std::to_string(value); });
}

// Each LUT mask is written as stored: a logic cell's adder and share masks are
// parameters of their own, so its main mask stays its combinational function.
void annotate_singular_cga_data_on_node(CGA_INTERFACE const& cga, CDB_ATOM_NODE const* atom, json::Object& node) {
  annotate_kind<CGA_STRING_DATA_ENUM>(cga, atom, node, STRING_STR,
                                      CUT_SUBGRAPH_READ(string, CGA_STRING_DATA_ENUM, std::string),
                                      [](std::string const& value) { return value; });
  annotate_kind<CGA_BOOL_DATA_ENUM>(cga, atom, node, BOOL_STR, CUT_SUBGRAPH_READ(bool, CGA_BOOL_DATA_ENUM, bool),
                                    true_or_false);
  // The input count in decimal, then the mask in hexadecimal without leading zeros: four inputs
  // and a mask of 0x8000 give "4 8000".
  annotate_kind<CGA_LUTMASK_DATA_ENUM>(
      cga, atom, node, LUTMASK_STR, CUT_SUBGRAPH_READ(lutmask, CGA_LUTMASK_DATA_ENUM, CDB_LUTMASK),
      [](CDB_LUTMASK const& mask) { return fmt::format("{} {:x}", mask.get_num_inputs(), mask.get_value()); });
  annotate_kind<CGA_TIME_DATA_ENUM>(cga, atom, node, TIME_STR,
                                    CUT_SUBGRAPH_READ(time, CGA_TIME_DATA_ENUM, CGA_TIME_VALUE),
                                    [](CGA_TIME_VALUE const& value) { return BIG_TIME(value).to_raw_string(); });
  // Instance-name ids are written whether or not design files keep them.
  annotate_kind<CGA_HDBID_DATA_ENUM>(
      cga, atom, node, HDB_NAME_ID_STR,
      [&](CGA_HDBID_DATA_ENUM id) {
        // The value is built up front so that the read has somewhere to write; a refused read
        // empties it again and the datum is skipped.
        std::optional<unsigned> value(std::in_place);
        if (!cga.get_hdbid_data(atom, id, &*value)) value.reset();
        return value;
      },
      instance_path);
  // The text is made while reading, because enum_text needs the id and the text callback receives
  // only the value.
  annotate_kind<CGA_ENUM_DATA_ENUM>(
      cga, atom, node, ENUM_STR,
      [&](CGA_ENUM_DATA_ENUM id) {
        std::optional<std::string> text;
        if (auto const setting = CUT_SUBGRAPH_READ(enum, CGA_ENUM_DATA_ENUM, int)(id)) text = enum_text(id, *setting);
        return text;
      },
      [](std::string const& text) { return text; });
}

// Both kinds are written bit 0 first, the reverse of the bit vector and flag parameters in
// annotate_dynamic_param_on_node.
void annotate_bitvec_cga_data_on_node(CGA_INTERFACE const& cga, CDB_ATOM_NODE const* atom, json::Object& node) {
  annotate_kind<CGA_BITVEC_DATA_ENUM>(cga, atom, node, BITVEC_STR,
                                      CUT_SUBGRAPH_READ(bitvec, CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR), bits_low_first);
  annotate_kind<CGA_FLAG_DATA_ENUM>(cga, atom, node, FLAG_STR,
                                    CUT_SUBGRAPH_READ(flag, CGA_FLAG_DATA_ENUM, KTL_BOOL_VECTOR), bits_low_first);
}

// A vector read by element: a refused count skips the datum (as does, with `tested`, a
// kind design files do not keep); a refused element is an internal error.
#define CUT_SUBGRAPH_READ_VECTOR(name, ID, ELEMENT, tested)                                    \
  [&](ID e) {                                                                                 \
    std::optional<std::vector<ELEMENT>> data;                                                 \
    int size = 0;                                                                             \
    if (!cga.size_of_##name(atom, e, &size) || ((tested) && !cga_is_##name##_persistent(e))) return data; \
    data.emplace(static_cast<std::size_t>(std::max(size, 0)));                                \
    for (int i = 0; i < size; ++i)                                                            \
      if (!cga.get_##name##_data(atom, e, i, &(*data)[static_cast<std::size_t>(i)]))          \
        KINTERNAL_ERROR("cga->get_" #name "_data(atom, e, i, &(*data)[i])");                  \
    return data;                                                                              \
  }

using INT_ROWS = std::vector<std::vector<int>>;

// Rows may differ in length, so each row's size is asked for separately. A refused row count, or a
// kind design files do not keep, gives no value and the datum is skipped; a refusal after that is
// an internal error.
std::optional<INT_ROWS> read_int_2d(CGA_INTERFACE const& cga, CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM e) {
  std::optional<INT_ROWS> data;
  int rows = 0;
  if (!cga.size_of_int_2d(atom, e, &rows) || !cga_is_int_2d_persistent(e)) return data;
  // A negative count is taken as zero, since the bare cast would ask for a huge vector; the loop
  // below then does not run.
  data.emplace(static_cast<std::size_t>(std::max(rows, 0)));
  for (int i = 0; i < rows; ++i) {
    int size_j = 0;
    if (!cga.size_of_int_2d(atom, e, i, &size_j)) KINTERNAL_ERROR("cga->size_of_int_2d(atom, e, i, &size_j)");
    std::vector<int>& row = (*data)[static_cast<std::size_t>(i)];
    row.resize(static_cast<std::size_t>(std::max(size_j, 0)));
    for (int j = 0; j < size_j; ++j)
      if (!cga.get_int_2d_data(atom, e, i, j, &row[static_cast<std::size_t>(j)]))
        KINTERNAL_ERROR("cga->get_int_2d_data(atom, e, i, j, &(*data)[i][j])");
  }
  return data;
}

void annotate_vector_cga_data_on_node(CGA_INTERFACE const& cga, CDB_ATOM_NODE const* atom, json::Object& node) {
  // Generic in its element type, so it serves the unsigned and int vectors and also the single
  // rows of the two-dimensional data.
  auto const decimals = [](auto const& elements) { return joined(elements, " ", decimal); };
  // Unsigned vectors are written whether or not design files keep them.
  annotate_kind<CGA_UINT_VEC_DATA_ENUM>(cga, atom, node, UINT_VEC_STR,
                                        CUT_SUBGRAPH_READ_VECTOR(uint_vec, CGA_UINT_VEC_DATA_ENUM, unsigned, false),
                                        decimals);
  annotate_kind<CGA_INT_VEC_DATA_ENUM>(cga, atom, node, INT_VEC_STR,
                                       CUT_SUBGRAPH_READ_VECTOR(int_vec, CGA_INT_VEC_DATA_ENUM, int, true), decimals);
  annotate_kind<CGA_STRING_VEC_DATA_ENUM>(
      cga, atom, node, STRING_VEC_STR, CUT_SUBGRAPH_READ_VECTOR(string_vec, CGA_STRING_VEC_DATA_ENUM, std::string, true),
      [](std::vector<std::string> const& texts) { return joined(texts, " ", [](std::string const& t) { return t; }); });
  // Each set is written bit 0 first, with a blank between sets: a three-bit set holding bit 0 and
  // a two-bit set holding bit 1 give "100 01".
  annotate_kind<CGA_FLAG_VEC_DATA_ENUM>(
      cga, atom, node, FLAG_VEC_STR, CUT_SUBGRAPH_READ_VECTOR(flag_vec, CGA_FLAG_VEC_DATA_ENUM, KTL_BOOL_VECTOR, true),
      [](std::vector<KTL_BOOL_VECTOR> const& sets) { return joined(sets, " ", bits_low_first); });
  // Blanks separate the numbers of a row and bars separate the rows, so the rows {1, 2} and {3}
  // give "1 2|3". An empty row leaves nothing between its bars.
  annotate_kind<CGA_INT_2D_DATA_ENUM>(
      cga, atom, node, INT_2D_STR, [&](CGA_INT_2D_DATA_ENUM e) { return read_int_2d(cga, atom, e); },
      [&](INT_ROWS const& rows) { return joined(rows, "|", decimals); });
}

#undef CUT_SUBGRAPH_READ
#undef CUT_SUBGRAPH_READ_VECTOR

// Each slice becomes a member of its own, with its index in brackets at the end of the name.
// Addresses 0 to 511 for bit 3 are written as "0 511 3". A parameter without slices adds no
// member.
void annotate_slice_info_on_node(CDB_ATOM_DYNAMIC const& atom, KSYM param, json::Object& node) {
  unsigned long const count = atom.size_of_slice_info_parameter_values(param);
  std::string const prefix = std::string(SLICE_INFO_STR) + " " + param.cname() + "[";
  for (unsigned long i = 0; i < count; ++i) {
    CDB_RAM_SLICE_INFO const slice = atom.get_slice_info_parameter_value(param, i);
    node[prefix + std::to_string(i) + "]"] = json::String(
        fmt::format("{} {} {}", slice.get_first_address(), slice.get_last_address(), slice.get_bit_number()));
  }
}

void annotate_dynamic_data_on_node(CDB_ATOM_NODE const* atom_node, json::Object& node) {
  // The result of as_dynamic() is dereferenced on the next line, so the atom must be a pure
  // dynamic one; annotate_cga_data_on_node tests that before calling.
  KASSERT(atom_node && atom_node->is_pure_dynamic());
  CDB_ATOM_DYNAMIC const& atom = *atom_node->as_dynamic();
  for (CDB_ATOM_DEFINITION_PARAM const& param : atom.get_definition().get_param_definitions())
    annotate_dynamic_param_on_node(atom, param, node);
}

}  // namespace

namespace cut_subgraph {

// Writes one definition parameter under its tag and symbol name. The text does not always match
// what the store's data have under the same tag: bit order, LUT masks and instance-name ids
// differ.
void annotate_dynamic_param_on_node(CDB_ATOM_DYNAMIC const& atom, CDB_ATOM_DEFINITION_PARAM const& param,
                                    json::Object& node) {
  // The value reads and the member name both use this symbol in CGA_PARAM_NAMESPACE.
  KSYM const symbol = KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(param.get_symbol());
  // Names have the same shape as those of store_key(): the tag, a blank and the parameter's name.
  auto const set = [&](char const* tag, std::string text) {
    node[std::string(tag) + " " + symbol.cname()] = json::String(std::move(text));
  };
  // Each handled kind returns from inside the switch, so leaving it means a kind without a case,
  // which ends in the internal error below.
  switch (param.get_kind()) {
    // Highest bit first: bits 0 and 1 of a four-bit vector give "0011", where a bit vector from
    // the store gives "1100".
    case CDB_ATOM_DEFINITION_KIND_BITVEC:
      return set(BITVEC_STR, bits_high_first(atom.get_bitvec_parameter_value(symbol)));
    case CDB_ATOM_DEFINITION_KIND_ENUM: {
      KSYM const value = atom.get_enum_parameter_value(symbol);
      // A null value is written as an empty string, so the member is present even then.
      return set(ENUM_STR, value.is_null() ? std::string() : value.cname());
    }
    case CDB_ATOM_DEFINITION_KIND_BOOL:
      return set(BOOL_STR, true_or_false(atom.get_bool_parameter_value(symbol)));
    case CDB_ATOM_DEFINITION_KIND_UINT:
      return set(UINT_STR, decimal(atom.get_uint_parameter_value(symbol)));
    case CDB_ATOM_DEFINITION_KIND_INT:
      return set(INT_STR, decimal(atom.get_int_parameter_value(symbol)));
    case CDB_ATOM_DEFINITION_KIND_STRING:
      return set(STRING_STR, atom.get_string_parameter_value(symbol));
    case CDB_ATOM_DEFINITION_KIND_TIME:
      return set(TIME_STR, BIG_TIME(atom.get_time_parameter_value(symbol)).to_raw_string());
    // Only the mask's value, in decimal and without the input count: 0x8000 is "32768" here but "4
    // 8000" for a four-input mask from the store.
    case CDB_ATOM_DEFINITION_KIND_LUTMASK:
      return set(LUTMASK_STR, std::to_string(atom.get_lutmask_parameter_value(symbol).get_value()));
    // The id itself is written as a number, while the store's instance-name ids are written as
    // hierarchy paths.
    case CDB_ATOM_DEFINITION_KIND_HDBID:
      return set(HDB_NAME_ID_STR, decimal(atom.get_hdbid_parameter_value(symbol)));
    case CDB_ATOM_DEFINITION_KIND_FLAG:
      return set(FLAG_STR, bits_high_first(atom.get_flag_parameter_value(symbol)));
    // Slice info adds its own indexed members, so it does not go through set().
    case CDB_ATOM_DEFINITION_KIND_SLICE_INFO:
      return annotate_slice_info_on_node(atom, symbol, node);
  }
  KINTERNAL_ERROR(BREVANT::fmt_sprintf("Unsupported param type: %d", static_cast<int>(param.get_kind())));
}

}  // namespace cut_subgraph

// A pure dynamic atom gets its definition parameters and its store data; other atoms get the store
// data alone. A current CGA interface is required in both cases, and the traversal argument has no
// effect here.
void CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT::annotate_cga_data_on_node(CDB_ATOM_NODE const* atom, json::Object& node,
                                                                        CDB_TRAVERSE) {
  CGA_INTERFACE const* cga = cga_current_interface();
  if (!cga) KINTERNAL_ERROR("cga");
  // Runs before the store's passes, so a store datum with the same tag and name is assigned to the
  // same key later and its text is the one that stays.
  if (atom->is_pure_dynamic()) annotate_dynamic_data_on_node(atom, node);
  annotate_integral_cga_data_on_node(*cga, atom, node);
  annotate_singular_cga_data_on_node(*cga, atom, node);
  annotate_bitvec_cga_data_on_node(*cga, atom, node);
  annotate_vector_cga_data_on_node(*cga, atom, node);
}
