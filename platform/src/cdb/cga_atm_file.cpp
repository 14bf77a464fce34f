/*
 * Writes the parameters of a netlist's atoms as text, one block for each atom under a two-line
 * header. For each parameter the kind selects a typed getter of the current store, and the value's
 * C++ type then selects the `text_of` overload that formats it. Lists call back into `text_of` for
 * their elements, so nested values follow the same rules. The whole text is gathered in memory and
 * handed to the file writer in one call at the end.
 */
#include "cdb/cga_atm_file.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cga/cga_astr.h"
#include "cga/cga_interface.h"
#include "dev/dev_dstr.h"
#include "fio/fio_file.h"
#include "msg/msg_internal_error.h"
#include "ver/ver_version.h"

namespace {

std::string text_of(std::string const& value) { return fmt::format("\"{}\"", value); }
std::string text_of(bool value) { return value ? "true" : "false"; }
template <class T>
  requires std::is_arithmetic_v<T>
std::string text_of(T value) {
  return std::to_string(value);
}

// As the design file writes them: a LUT mask as its input count and hex digits, bits
// (bit vectors and flag sets) as "<width>'h<hex digits, most significant first>".
std::string text_of(CDB_LUTMASK const& mask) {
  return fmt::format("[{}, 0x{}]", mask.get_num_inputs(), mask.to_string());
}

std::string text_of(KTL_BOOL_VECTOR const& bits) {
  static constexpr char HEX_DIGITS[] = "0123456789abcdef";
  unsigned const width = bits.size();
  std::string text = fmt::format("{}'h", width);
  // Rounds up to whole digits and goes from the top digit down. Ten bits with bits 9 and 0 set
  // take three digits and give "10'h201"; a width of 0 gives "0'h" with no digits.
  for (unsigned d = (width + 3) / 4; d-- > 0;) {
    unsigned nibble = 0;
    // The width test keeps `get` within the vector when the top digit is only partly filled.
    for (unsigned b = 0; b < 4; ++b)
      if (d * 4 + b < width && bits.get(d * 4 + b)) nibble |= 1u << b;
    text.push_back(HEX_DIGITS[nibble]);
  }
  return text;
}

std::string text_of(CGA_TIME_VALUE const& time) {
  return fmt::format("[{}, {}]", time.amount, time.unit);
}

std::string text_of(CDB_RAM_SLICE_INFO const& slice) {
  std::string name;
  slice.get_logical_name_str(&name);
  return fmt::format("[{}, {}, {}, {}]", text_of(name), slice.get_bit_number(), slice.get_first_address(),
                     slice.get_last_address());
}

template <class T>
std::string list_text(T const& values) {
  std::string text = "[";
  // The text is longer than the opening bracket only once an element is in, so commas fall between
  // elements and an empty list gives "[]".
  for (auto const& element : values) text.append(text.size() > 1 ? ", " : "").append(text_of(element));
  return text.append("]");
}

template <class T>
std::string text_of(std::vector<T> const& values) {
  return list_text(values);
}

// As the design file writes them: [rows, columns, [values row by row]], or rows of unequal
// lengths or of no cells as [rows, [length of each row], [values row by row]].
std::string text_of(CGA_INT_ROWS const& rows) {
  // Rows {1, 2} and {3, 4} give [2, 2, [1, 2, 3, 4]], while {1} and {2, 3} give [2, [1, 2], [1, 2,
  // 3]]. Two empty rows count as uneven and give [2, [0, 0], []]; no rows at all give [0, 0, []].
  // The `rows.empty()` test comes first because the rest reads `rows[0]`.
  bool const even = rows.empty() || (!rows[0].empty() && std::all_of(rows.begin(), rows.end(), [&](auto const& row) {
                      return row.size() == rows[0].size();
                    }));
  std::vector<std::size_t> lengths;
  std::vector<int> cells;
  for (auto const& row : rows) {
    lengths.push_back(row.size());
    cells.insert(cells.end(), row.begin(), row.end());
  }
  std::string const shape = even ? std::to_string(rows.empty() ? 0 : rows[0].size()) : list_text(lengths);
  return fmt::format("[{}, {}, {}]", rows.size(), shape, list_text(cells));
}

// The parameter's value text; false when the store does not answer it.
bool param_text(CGA_INTERFACE const& store, CDB_ATOM_NODE const& atom, CGA_PARAM_DEF const& def, std::string& text) {
  // The macro makes one case for each value kind, casting the plain `def.id` to that kind's
  // enumeration to reach the right getter. On false, `text` keeps its former content, so the
  // caller must not use it.
  switch (def.kind) {
#define X(name, enumeration, type)                                             \
  case CGA_KIND_OF<enumeration>: {                                             \
    type value{};                                                              \
    if (!store.get_##name##_data(&atom, enumeration(def.id), &value)) return false; \
    text = text_of(value);                                                     \
    return true;                                                               \
  }
    CGA_VALUE_KINDS(X)
#undef X
    case CGA_KIND_OF<CGA_ENUM_DATA_ENUM>: {
      int value = 0;
      if (!store.get_enum_data(&atom, CGA_ENUM_DATA_ENUM(def.id), &value)) return false;
      // A value without a debug name is written as its number.
      if (!astr_get_enum_data_debug_string(CGA_ENUM_DATA_ENUM(def.id), value, &text)) text = std::to_string(value);
      return true;
    }
    default: return false;  // addresses and element-count kinds are not written
  }
}

void write_atom(CGA_INTERFACE const& store, CDB_ATOM_NODE const& atom, std::string& out) {
  out += "atom " + std::to_string(atom.get_id()) + " " + atom.get_type_info().word + " " + atom.get_string_hpath() + "\n";
  std::string value;
  for (CGA_PARAM_DEF const& def : atom.get_type_info().params) {
    // Parameters never written to this atom are skipped, since the store would otherwise answer
    // with an empty value that looks like a real setting. Lines follow the order of the type's
    // list, not the order of writing.
    if (!atom.find_param_value_words(def) || !param_text(store, atom, def, value)) continue;
    // The placeholder keeps the name field filled for a parameter with a null or empty name.
    char const* const name = def.name && *def.name ? def.name : "?";
    out += std::string("\t") + cga_kind_name(def.kind) + " " + name + " " + value + "\n";
  }
  out += "end\n";
}

}  // namespace

bool cga_write_atm_file(char const* path, std::vector<CDB_ATOM_HIERARCHY*> const* hierarchies, CDB_CHIP_DB_ENTRY const*,
                        DEV_FAMILY_ENUM family, HDB_NAMESPACE const*, CDB_ATOM_NETLIST const* netlist,
                        CGA_ATM_FILE_INTENDED_USE_ENUM intended_use, CGA_ATM_FILE_CONTENT_TYPE_ENUM content_type, bool,
                        bool, std::string* error) {
  KASSERT(path != nullptr && netlist != nullptr);
  // Only the netlist selects the atoms; a hierarchy list must not be passed.
  KASSERT(hierarchies == nullptr);
  CGA_INTERFACE const* store = cga_current_interface();
  KASSERT(store != nullptr);
  std::string text = std::string("# ") + ver_get_full_version_for_reports(true) + ": atom parameters\n# family " +
                     dstr_get_debug_string(family) + ", intended use " + std::to_string(intended_use) +
                     ", content type " + std::to_string(content_type) + "\n";
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::LOCAL)) write_atom(*store, *atom, text);
  // The result is that of the write alone: a parameter left out of the text does not make the call
  // fail.
  return fio_write_file_atomically(path, text, error);
}
