#pragma once
// The parameter store: typed values of atom parameters by (kind, id).
//
// Which parameters an atom has is its type's parameter list in the primitive
// catalogue: each atom holds one value per listed parameter, starting at the kind's
// empty value (false, 0, "", no bits ...). A read of a parameter the type does not list
// fails (the getter answers false and leaves the out-value alone), and so does a write.
// The store in use is cga_current_interface(); substitutes derive from CGA_INTERFACE.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cga/cga_kind.h"
#include "cga/cga_object_members.h"
#include "dsym/dsym_enums.h"
#include "ksym/ksym.h"
#include "ktl_bool_vector_sys.h"
#include "ktl_enum_type_sys.h"
#include "lutmask/cdb_lutmask.h"

class CDB_ATOM_NODE;
class CDB_RAM_SLICE_INFO;

// The values of two-valued enumerated parameters.
enum CDB_FALSE_TRUE_ENUM : int { CDB_FALSE = 0, CDB_TRUE = 1 };

// A time value: an amount in one of the time units of the suite's time values (periods,
// frequencies and data rates).
struct CGA_TIME_VALUE {
  double amount = 0;
  int unit = 0;
  friend bool operator==(CGA_TIME_VALUE const&, CGA_TIME_VALUE const&) = default;
};

// A value of the object kind. Each object type has one shared object in the store
// (cga_static_object) that callers fill by a read and hand to a write; cga_create_object
// makes one of the caller's own.
//
// An object may hold typed members by (member kind, id): each member read answers
// false, leaving the out-value alone, unless the object holds the member (and, for an
// element, the index is inside the vector).
class CGA_OBJECT {
 public:
  virtual ~CGA_OBJECT() = default;
  // A CGA_OBJTYPE_ENUM value.
  virtual int get_object_type() const = 0;
  virtual std::unique_ptr<CGA_OBJECT> clone() const = 0;
  // Takes the other object's value; false when it is of another type.
  virtual bool assign(CGA_OBJECT const& other) = 0;

  virtual bool get_bool_data(CGA_OBJECT_BOOL_DATA_ENUM, bool*) const { return false; }
  virtual bool get_enum_data(CGA_OBJECT_ENUM_DATA_ENUM, KTL_ENUM_BASE*) const { return false; }
  virtual bool size_of_enum_vec(CGA_OBJECT_ENUM_VEC_DATA_ENUM, int*) const { return false; }
  virtual bool get_enum_vec_data(CGA_OBJECT_ENUM_VEC_DATA_ENUM, int, KTL_ENUM_BASE*) const { return false; }
  virtual bool get_float_data(CGA_OBJECT_FLOAT_DATA_ENUM, float*) const { return false; }
  virtual bool get_hdbid_data(CGA_OBJECT_HDBID_DATA_ENUM, unsigned*) const { return false; }
  virtual bool get_int_data(CGA_OBJECT_INT_DATA_ENUM, int*) const { return false; }
  virtual bool size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM, int*) const { return false; }
  virtual bool get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM, int, int*) const { return false; }
  // An object the holder points to and does not own (null allowed).
  virtual bool get_objptr_data(CGA_OBJECT_OBJPTR_DATA_ENUM, CGA_OBJECT**) const { return false; }
  virtual bool size_of_objptr_vec(CGA_OBJECT_OBJPTR_VEC_DATA_ENUM, int*) const { return false; }
  virtual bool get_string_data(CGA_OBJECT_STRING_DATA_ENUM, std::string*) const { return false; }
  virtual bool get_uint_data(CGA_OBJECT_UINT_DATA_ENUM, unsigned*) const { return false; }
};

// Object type 0: a sequence of bytes.
class CGA_BYTES_OBJECT : public CGA_OBJECT {
 public:
  static constexpr int TYPE = CGA_OBJTYPE_BYTES;
  std::vector<std::uint8_t> bytes;
  int get_object_type() const override { return TYPE; }
  std::unique_ptr<CGA_OBJECT> clone() const override { return std::make_unique<CGA_BYTES_OBJECT>(*this); }
  bool assign(CGA_OBJECT const& other) override;
};

// The shared object of an object type, or null for a type the store does not know.
CGA_OBJECT* cga_static_object(int object_type);
// A new empty object of the type, owned by the caller (deleted through its virtual
// destructor); null for a type without a row.
CGA_OBJECT* cga_create_object(CGA_OBJTYPE_ENUM type);
// The maker cga_create_object calls in place of the platform's own (null restores it);
// the previous one is answered. Substitute object types of tests come from one.
using CGA_OBJECT_MAKER = CGA_OBJECT* (*)(CGA_OBJTYPE_ENUM type);
CGA_OBJECT_MAKER cga_set_object_maker(CGA_OBJECT_MAKER maker);

// The value of a two-dimensional integer parameter: rows of integers, each row of its
// own length.
using CGA_INT_ROWS = std::vector<std::vector<int>>;
// A row's length and one cell of the rows; false, the out-value alone, for a row or
// column outside them.
bool cga_int_rows_length(CGA_INT_ROWS const& rows, int row, int* length);
bool cga_int_rows_cell(CGA_INT_ROWS const& rows, int row, int column, int* value);

// Kinds whose values are read into and written from one value type.
#define CGA_VALUE_KINDS(X)                                 \
  X(bitvec, CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR)         \
  X(bool, CGA_BOOL_DATA_ENUM, bool)                        \
  X(flag, CGA_FLAG_DATA_ENUM, KTL_BOOL_VECTOR)             \
  X(flag_vec, CGA_FLAG_VEC_DATA_ENUM, std::vector<KTL_BOOL_VECTOR>) \
  X(hdbid, CGA_HDBID_DATA_ENUM, unsigned)                  \
  X(int, CGA_INT_DATA_ENUM, int)                           \
  X(int_2d, CGA_INT_2D_DATA_ENUM, CGA_INT_ROWS)            \
  X(int_vec, CGA_INT_VEC_DATA_ENUM, std::vector<int>)      \
  X(lutmask, CGA_LUTMASK_DATA_ENUM, CDB_LUTMASK)           \
  X(qword, CGA_QWORD_DATA_ENUM, std::uint64_t)             \
  X(string, CGA_STRING_DATA_ENUM, std::string)             \
  X(string_vec, CGA_STRING_VEC_DATA_ENUM, std::vector<std::string>) \
  X(time, CGA_TIME_DATA_ENUM, CGA_TIME_VALUE)              \
  X(uint, CGA_UINT_DATA_ENUM, unsigned)                    \
  X(uint_vec, CGA_UINT_VEC_DATA_ENUM, std::vector<unsigned>)      \
  X(slice_info, CGA_SLICE_INFO_DATA_ENUM, std::vector<CDB_RAM_SLICE_INFO>) \
  X(enum_vec, CGA_ENUM_VEC_DATA_ENUM, std::vector<int>)

// Kinds whose values are addresses: kept by the store like the value kinds, never written
// to design files (an address saved would read back dangling). An object pointer's
// object is not the store's.
#define CGA_POINTER_KINDS(X)                          \
  X(pointer, CGA_POINTER_DATA_ENUM, std::uint64_t) \
  X(objptr, CGA_OBJPTR_DATA_ENUM, CGA_OBJECT*)

// Vector kinds with their element types, read by element as well as whole.
#define CGA_VECTOR_KINDS(X)                            \
  X(int_vec, CGA_INT_VEC_DATA_ENUM, int)               \
  X(uint_vec, CGA_UINT_VEC_DATA_ENUM, unsigned)        \
  X(flag_vec, CGA_FLAG_VEC_DATA_ENUM, KTL_BOOL_VECTOR) \
  X(string_vec, CGA_STRING_VEC_DATA_ENUM, std::string) \
  X(enum_vec, CGA_ENUM_VEC_DATA_ENUM, KTL_ENUM_BASE)

// Kinds that are read by a parameter's name symbol as well as by id.
#define CGA_SYMBOL_READ_KINDS(X)                 \
  X(bitvec, CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR) \
  X(bool, CGA_BOOL_DATA_ENUM, bool)              \
  X(int, CGA_INT_DATA_ENUM, int)                 \
  X(lutmask, CGA_LUTMASK_DATA_ENUM, CDB_LUTMASK) \
  X(time, CGA_TIME_DATA_ENUM, CGA_TIME_VALUE)    \
  X(uint, CGA_UINT_DATA_ENUM, unsigned)

// Kinds the store answers only by element count: no atom type of the platform's store
// has them, so its count is refused; a substitute store may answer.
#define CGA_COUNT_ONLY_KINDS(X)                \
  X(objptr_2d, CGA_OBJPTR_2D_DATA_ENUM)     \
  X(objptr_vec, CGA_OBJPTR_VEC_DATA_ENUM)   \
  X(iterm_vec, CGA_ITERM_VEC_DATA_ENUM)     \
  X(oterm_vec, CGA_OTERM_VEC_DATA_ENUM)     \
  X(object_vec, CGA_OBJECT_VEC_DATA_ENUM)

// Every kind by its lower-case name, for the per-kind id lists.
#define CGA_ALL_KINDS(X)                                                                              \
  X(bitvec, BITVEC) X(bool, BOOL) X(enum, ENUM) X(flag, FLAG) X(flag_vec, FLAG_VEC) X(hdbid, HDBID)   \
  X(int, INT) X(int_2d, INT_2D) X(int_vec, INT_VEC) X(lutmask, LUTMASK) X(qword, QWORD)              \
  X(string, STRING) X(string_vec, STRING_VEC) X(time, TIME) X(uint, UINT) X(uint_vec, UINT_VEC)      \
  X(object, OBJECT) X(slice_info, SLICE_INFO) X(enum_vec, ENUM_VEC) X(pointer, POINTER) X(objptr, OBJPTR)  \
  X(objptr_2d, OBJPTR_2D) X(objptr_vec, OBJPTR_VEC) X(iterm_vec, ITERM_VEC) X(oterm_vec, OTERM_VEC)      \
  X(object_vec, OBJECT_VEC)

class CGA_INTERFACE {
 public:
  virtual ~CGA_INTERFACE() = default;

#define X(name, enumeration, type)                                                           \
  virtual bool get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, type* value) const = 0; \
  virtual bool set_##name##_data(CDB_ATOM_NODE* atom, enumeration id, type const& value) = 0;
  CGA_VALUE_KINDS(X)
  CGA_POINTER_KINDS(X)
#undef X

  // Enumerated values are integers; see cga_enum_value_to_string for their texts.
  virtual bool get_enum_data(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const = 0;
  virtual bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) = 0;
  bool get_enum_data(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, int* value) const;

  // Reads by the parameter's name symbol (of the parameter-name namespace): the
  // parameter of the kind in the atom's list whose printable name is the symbol's text,
  // read as by its id. False for a symbol of another namespace or a name the atom lacks.
#define X(name, enumeration, type) \
  virtual bool get_##name##_data(CDB_ATOM_NODE const* atom, KSYM symbol, type* value) const;
  CGA_SYMBOL_READ_KINDS(X)
#undef X
  virtual bool get_enum_data(CDB_ATOM_NODE const* atom, KSYM symbol, KTL_ENUM_BASE* value) const;

  // Element counts and elements of vector and two-dimensional values; the defaults read
  // the whole value. An index outside the value fails. Each row of a two-dimensional
  // value has its own length.
#define X(name, enumeration, element)                                                                 \
  virtual bool size_of_##name(CDB_ATOM_NODE const* atom, enumeration id, int* size) const;           \
  virtual bool get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, int index, element* value) const;
  CGA_VECTOR_KINDS(X)
#undef X
  virtual bool size_of_int_2d(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int* rows) const;
  virtual bool size_of_int_2d(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int row, int* length) const;
  virtual bool get_int_2d_data(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int row, int column,
                               int* value) const;
#define X(name, enumeration) virtual bool size_of_##name(CDB_ATOM_NODE const* atom, enumeration id, int* size) const;
  CGA_COUNT_ONLY_KINDS(X)
#undef X
  // Slice information, one element per data output of a RAM port: the vector's size,
  // one element, a write of one element (an index outside the vector fails) and a
  // resize that fills with empty elements.
  virtual bool size_of_slice_info_data(CDB_ATOM_NODE const* atom, CGA_SLICE_INFO_DATA_ENUM id,
                                       unsigned long* size) const;
  virtual bool get_slice_info_data(CDB_ATOM_NODE const* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long index,
                                   CDB_RAM_SLICE_INFO* value) const;
  virtual bool set_slice_info_data(CDB_ATOM_NODE* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long index,
                                   CDB_RAM_SLICE_INFO const& value);
  virtual bool resize_slice_info_data(CDB_ATOM_NODE* atom, CGA_SLICE_INFO_DATA_ENUM id, unsigned long size);

  // Objects: the type of the stored object (fails when none is stored), a copy of it
  // into an object of that type, and a write of a copy of the given object.
  virtual bool get_object_type(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, int* type) const = 0;
  bool get_object_type(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, CGA_OBJTYPE_ENUM* type) const;
  virtual bool get_object_data(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, CGA_OBJECT* value) const = 0;
  virtual bool set_object_data(CDB_ATOM_NODE* atom, CGA_OBJECT_DATA_ENUM id, CGA_OBJECT const* value) = 0;

  // Whether the atom has the parameter.
  virtual bool is_defined(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) const;
  // Whether the parameter was written since the atom was made, also with its empty
  // value (a read gives the empty value either way). A store that does not keep track
  // answers is_defined.
  virtual bool is_written(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) const;

  // The ids of a kind the atom has, ascending; null when the store keeps no list.
  virtual std::vector<int> const* get_data_enums(CDB_ATOM_NODE const* atom, CGA_KIND kind) const;
#define X(name, KIND) \
  std::vector<int> const* get_##name##_data_enums(CDB_ATOM_NODE const* atom) const { return get_data_enums(atom, CGA_KIND_##KIND); }
  CGA_ALL_KINDS(X)
#undef X

  // A new atom of the type; null when the store makes none.
  virtual CDB_ATOM_NODE* create_cdb_atom_node(CDB_ATOM_TYPE type);
};

// The store in use (the platform's own unless replaced), and its replacement; the
// previous one is answered. Null leaves the process without a store.
CGA_INTERFACE* cga_current_interface();
CGA_INTERFACE* cga_set_current_interface(CGA_INTERFACE* store);
// The platform's own store, which keeps values in the atoms.
CGA_INTERFACE* cga_atom_store();

// Texts of enumerated values: false for a value or text that has none. A parameter of
// cga_enum_param_type.def takes its enumeration's names (the user name as text; either
// name, or else a shared text, read back); every other one the shared texts of
// cga_enum_value.def.
bool cga_enum_value_to_string(CGA_ENUM_DATA_ENUM id, int value, std::string* text);
bool cga_string_to_enum_value(CGA_ENUM_DATA_ENUM id, std::string_view text, int* value);
// The shared text's symbol in the namespace of enumerated values (null for a value without text).
KSYM cga_enum_value_to_symbol(int value);
// The parameter's name of the value as a symbol there: its enumeration's debug name, or the
// shared text.
KSYM cga_enum_value_to_symbol(CGA_ENUM_DATA_ENUM id, int value);
