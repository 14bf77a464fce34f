#pragma once
// Checked access to atom parameters in the parameter store.
//
// A getter answers the stored value. When the store refuses the read it answers the
// kind's fallback (false, -1, or all 32 bits set for unsigned) if the caller allows
// failure, and otherwise reports an internal error naming the atom's primitive. A
// refused write is always an internal error. The "dword" functions are the int kind
// under another name. A null atom is an internal error for getters and setters.
#include "cga/cga_interface.h"
#include "cut_export_sys.h"

class CDB_ATOM_NODE;

CUT_EXPORT CGA_INTERFACE* cut_get_cga();

CUT_EXPORT bool cut_cga_get_bool_data(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool allow_failure);
CUT_EXPORT int cut_cga_get_int_data(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id, bool allow_failure);
CUT_EXPORT int cut_cga_get_dword_data(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id, bool allow_failure);
CUT_EXPORT unsigned cut_cga_get_uint_data(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id, bool allow_failure);
CUT_EXPORT int cut_cga_get_int_vec_data(CDB_ATOM_NODE const* atom, CGA_INT_VEC_DATA_ENUM id, int index,
                                        bool allow_failure);

CUT_EXPORT void cut_cga_set_bool_data(CDB_ATOM_NODE* atom, CGA_BOOL_DATA_ENUM id, bool value);
CUT_EXPORT void cut_cga_set_int_data(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id, int value);
CUT_EXPORT void cut_cga_set_dword_data(CDB_ATOM_NODE* atom, CGA_INT_DATA_ENUM id, unsigned value);
CUT_EXPORT void cut_cga_set_uint_data(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM id, unsigned value);

// Whether the enum parameter reads as the value. A refused read is an internal error
// unless allowed, when it is a debug line at level 2 and the answer is false.
CUT_EXPORT bool cut_cga_enum_data_equals(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, int value,
                                         bool allow_failure);
template <class ENUM>
bool cut_cga_enum_data_is(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id, ENUM value, bool allow_failure) {
  return cut_cga_enum_data_equals(atom, id, static_cast<int>(value), allow_failure);
}

// Whether the store answers a read of the id for the atom; quiet in every case.
CUT_EXPORT bool cut_cga_bool_data_is_defined(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id);
CUT_EXPORT bool cut_cga_int_data_is_defined(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id);
CUT_EXPORT bool cut_cga_dword_data_is_defined(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id);
CUT_EXPORT bool cut_cga_uint_data_is_defined(CDB_ATOM_NODE const* atom, CGA_UINT_DATA_ENUM id);
CUT_EXPORT bool cut_cga_enum_data_is_defined(CDB_ATOM_NODE const* atom, CGA_ENUM_DATA_ENUM id);
