// The report names of control roles.
#include <iterator>

#include "cut_atom_util_sys.h"
#include "mem/mem_initializer.h"
#include "rdb/rdb_strings.h"
#include "snaw/cdb_snaw.h"

namespace {
// Objects at namespace scope in one file are initialized in declaration order, so this comes
// before the call below.
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma operator runs the call for its effect while the library loads and stores 0.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// By CUT_ATOM_CTRL_PORT_ENUM value.
char const* const l_usage_names[] = {RDB_CLK,  RDB_CE,    RDB_RE,      RDB_WE,     RDB_OE,
                                     RDB_SCLEAR, RDB_CLR, RDB_ALOAD,   RDB_SLOAD,  RDB_INVERTA,
                                     RDB_PRESET, RDB_SPRESET, RDB_ADDNSUB};
// Catches a role added without a name, but not two names swapped.
static_assert(std::size(l_usage_names) == CUT_ATOM_CTRL_PORT_NONE, "one name per role");
}  // namespace

std::string CUT_ATOM_UTIL::get_signal_usage(CUT_ATOM_CTRL_PORT_ENUM usage) {
  // Both bounds are tested because the value is used as an index.
  bool const named = usage >= CUT_ATOM_CTRL_PORT_CLK && usage < CUT_ATOM_CTRL_PORT_NONE;
  return named ? l_usage_names[usage] : RDB_NONE;
}

std::string CUT_ATOM_UTIL::get_signal_usage(CDB_ATOM_ITERM const* iterm) {
  return get_signal_usage(get_signal_usage_enum(iterm));
}
