// The parameter store interface's defaults over the whole-value reads, and its reads by
// name symbol.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "cga/cga_interface.h"
#include "ksym_sys.h"

namespace {

// A vector parameter read whole.
template <class ID, class VECTOR>
using WHOLE_READ = bool (CGA_INTERFACE::*)(CDB_ATOM_NODE const*, ID, VECTOR*) const;

template <class ID, class VECTOR>
bool whole_size(CGA_INTERFACE const& store, WHOLE_READ<ID, VECTOR> read, CDB_ATOM_NODE const* atom, ID id, int* size) {
  VECTOR values;
  if (!size || !(store.*read)(atom, id, &values)) return false;
  *size = static_cast<int>(values.size());
  return true;
}

template <class T>
void put(T const& element, T* value) {
  *value = element;
}
void put(int element, KTL_ENUM_BASE* value) { value->set_int_value(element); }

// Element `index` of the value read whole; an index outside it fails.
template <class ID, class VECTOR, class T>
bool whole_element(CGA_INTERFACE const& store, WHOLE_READ<ID, VECTOR> read, CDB_ATOM_NODE const* atom, ID id,
                   int index, T* value) {
  VECTOR values;
  if (!value || !(store.*read)(atom, id, &values) || index < 0 || static_cast<std::size_t>(index) >= values.size())
    return false;
  put(values[static_cast<std::size_t>(index)], value);
  return true;
}

bool in_param_namespace(KSYM symbol) {
  static KSYM const space = CGA_PARAM_NAMESPACE::symbol();
  return !symbol.is_null() && symbol.get_namespace() == space;
}

// The ids of the kind a symbol names (none outside the parameter namespace). Neither
// changes once a symbol exists, so each thread keeps the answers of recent symbols in
// a small table by symbol and kind, in place of a search by name each read.
std::span<int const> ids_named(CGA_KIND kind, KSYM symbol) {
  struct ENTRY {
    std::uint32_t symbol = KSYM().get_value();
    CGA_KIND kind{};
    std::span<int const> ids;
  };
  constexpr std::size_t SIZE = 512;
  // On the heap: a library loaded into a running process has little static TLS to give.
  thread_local std::unique_ptr<ENTRY[]> t_entries;
  if (!t_entries) t_entries = std::make_unique<ENTRY[]>(SIZE);
  ENTRY& entry = t_entries[(symbol.get_value() * 31u + static_cast<unsigned>(kind)) % SIZE];
  if (entry.symbol != symbol.get_value() || entry.kind != kind) {
    entry = {symbol.get_value(), kind,
             in_param_namespace(symbol) ? cga_find_param_ids(kind, symbol.view()) : std::span<int const>()};
  }
  return entry.ids;
}

// The first read that succeeds of the ids of the kind the symbol names.
template <class READ>
bool read_by_symbol(CGA_KIND kind, KSYM symbol, READ read) {
  if (symbol.is_null()) return false;
  for (int id : ids_named(kind, symbol))
    if (read(id)) return true;
  return false;
}

}  // namespace

bool CGA_INTERFACE::get_object_type(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id,
                                    CGA_OBJTYPE_ENUM* type) const {
  int number = 0;
  if (!type || !get_object_type(atom, id, &number)) return false;
  *type = static_cast<CGA_OBJTYPE_ENUM>(number);
  return true;
}

#define X(name, enumeration, type)                                                                      \
  bool CGA_INTERFACE::get_##name##_data(CDB_ATOM_NODE const* atom, KSYM symbol, type* value) const {    \
    return read_by_symbol(CGA_KIND_OF<enumeration>, symbol,                                              \
                          [&](int id) { return get_##name##_data(atom, static_cast<enumeration>(id), value); }); \
  }
CGA_SYMBOL_READ_KINDS(X)
#undef X

bool CGA_INTERFACE::get_enum_data(CDB_ATOM_NODE const* atom, KSYM symbol, KTL_ENUM_BASE* value) const {
  return read_by_symbol(CGA_KIND_ENUM, symbol,
                        [&](int id) { return get_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), value); });
}

#define X(name, enumeration, element)                                                                       \
  bool CGA_INTERFACE::size_of_##name(CDB_ATOM_NODE const* atom, enumeration id, int* size) const {          \
    return whole_size(*this, &CGA_INTERFACE::get_##name##_data, atom, id, size);                          \
  }                                                                                                         \
  bool CGA_INTERFACE::get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, int index, element* value) \
      const {                                                                                               \
    return whole_element(*this, &CGA_INTERFACE::get_##name##_data, atom, id, index, value);               \
  }
CGA_VECTOR_KINDS(X)
#undef X

bool CGA_INTERFACE::size_of_int_2d(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int* rows) const {
  return whole_size(*this, &CGA_INTERFACE::get_int_2d_data, atom, id, rows);
}

bool CGA_INTERFACE::size_of_int_2d(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int row, int* length) const {
  CGA_INT_ROWS values;
  return length && get_int_2d_data(atom, id, &values) && cga_int_rows_length(values, row, length);
}

bool CGA_INTERFACE::get_int_2d_data(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int row, int column,
                                    int* value) const {
  CGA_INT_ROWS values;
  return value && get_int_2d_data(atom, id, &values) && cga_int_rows_cell(values, row, column, value);
}

bool cga_int_rows_length(CGA_INT_ROWS const& rows, int row, int* length) {
  if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) return false;
  *length = static_cast<int>(rows[static_cast<std::size_t>(row)].size());
  return true;
}

bool cga_int_rows_cell(CGA_INT_ROWS const& rows, int row, int column, int* value) {
  int length = 0;
  if (!cga_int_rows_length(rows, row, &length) || column < 0 || column >= length) return false;
  *value = rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
  return true;
}

#define X(name, enumeration) \
  bool CGA_INTERFACE::size_of_##name(CDB_ATOM_NODE const*, enumeration, int*) const { return false; }
CGA_COUNT_ONLY_KINDS(X)
#undef X
