#pragma once
// Fixture atoms for the library-base tests: atoms of catalogue types whose parameter
// lists hold known ids, and helpers to capture what a statement prints.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_kind.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace base_fixture {

// A DSP block atom: it defines bool 493, int 359, unsigned 320 and enum 141, and no
// parameter of id 1 of any kind.
inline constexpr CDB_ATOM_TYPE DSP_TYPE = CDB_ATOM_DUSKAVEL_MAC_ENUM;
inline constexpr auto DEFINED_BOOL = CGA_BOOL_SIGNED_MAX;
inline constexpr auto DEFINED_INT = CGA_INT_COEF_A_0;
inline constexpr auto DEFINED_UINT = CGA_UINT_AX_WIDTH;
inline constexpr auto DEFINED_ENUM = CGA_ENUM_OPERATION_MODE;
inline constexpr auto UNDEFINED_BOOL = static_cast<CGA_BOOL_DATA_ENUM>(1);
inline constexpr auto UNDEFINED_INT = static_cast<CGA_INT_DATA_ENUM>(1);
inline constexpr auto UNDEFINED_UINT = static_cast<CGA_UINT_DATA_ENUM>(1);
inline constexpr auto UNDEFINED_ENUM = static_cast<CGA_ENUM_DATA_ENUM>(1);
// A PLL atom: it defines the int vector 0.
inline constexpr CDB_ATOM_TYPE PLL_TYPE = CDB_ATOM_VELTRONAV_PLL_ENUM;
inline constexpr auto DEFINED_INT_VEC = CGA_INT_VEC_COUNTER_HIGH;

class NETLIST : public NETLIST_BUILDER {
 public:
  CDB_ATOM_NETLIST* get() { return top(); }
};

using ::occurrences;
using ::stdout_of;

}  // namespace base_fixture
