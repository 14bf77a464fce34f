#include "cut_clkbuf_util_sys.h"

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_info.h"

namespace {

// The physical implementation whose port map gives a buffer's port counts.
constexpr int PORT_MAP_IMPLEMENTATION = 1;
// The clock-select lines of a clock buffer.
constexpr auto CLOCK_SELECT = static_cast<DB_INPUT_PORT_TYPE>(274);

int port_map_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_WYSIWYG_PORT_MAP const entry =
      WYS_INFO::get_input_port_map_value(atom->get_wysiwyg_type(), port, PORT_MAP_IMPLEMENTATION);
  return entry.port_type_index == port ? entry.size : 0;
}

// Present, connected and not tied to a constant.
bool is_port_used(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned short index) {
  if (!atom->implements(port)) return false;
  CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(port, index);
  return term && term->is_connected(false) && !term->is_vcc_or_gnd();
}

int num_inclks_used(CDB_ATOM_NODE const* clkbuf) {
  int const inclks = port_map_width(clkbuf, DB_IN_CLK);
  int used = 0;
  for (int index = 0; index < inclks; ++index)
    if (is_port_used(clkbuf, DB_IN_CLK, static_cast<unsigned short>(index))) ++used;
  return used;
}

// Absent, unconnected or tied to the constant.
bool is_off_or_tied(CDB_ATOM_ITERM const* term, bool vcc) {
  if (!term || !term->is_connected(false)) return true;
  return vcc ? term->is_logical_vcc() : term->is_logical_gnd();
}

int enum_or(CDB_ATOM_NODE const* clkbuf, CGA_ENUM_DATA_ENUM id, int fallback, bool* read = nullptr) {
  int value = fallback;
  bool const ok = cga_current_interface()->get_enum_data(clkbuf, id, &value);
  if (read) *read = ok;
  return ok ? value : fallback;
}

bool enable_passes(CDB_ATOM_NODE const* clkbuf) {
  if (is_off_or_tied(clkbuf->get_input_term_by_type(DB_IPORT_8, 0), true)) return true;
  return enum_or(clkbuf, CGA_ENUM_ENA_REGISTER_MODE, CDB_CLKBUF_REGISTER_MODE_FALLING_EDGE) ==
         CDB_CLKBUF_REGISTER_MODE_ALWAYS_ENABLED;
}

bool selects_nothing(CDB_ATOM_NODE const* clkbuf) {
  if (!clkbuf->implements(CLOCK_SELECT)) return true;
  int const lines = port_map_width(clkbuf, CLOCK_SELECT);
  for (int line = 0; line < lines; ++line)
    if (!is_off_or_tied(clkbuf->get_input_term_by_type(CLOCK_SELECT, static_cast<unsigned short>(line)), false))
      return false;
  return true;
}

bool powers_up_low(CDB_ATOM_NODE const* clkbuf) {
  bool read = false;
  int const mode = enum_or(clkbuf, CGA_ENUM_ENA_REGISTER_POWER_UP, CDB_ATOM_REGISTER_POWER_UP_MODE_LOW, &read);
  return !read || mode == CDB_ATOM_REGISTER_POWER_UP_MODE_LOW;
}

}  // namespace

CDB_CLKBUF_CLOCK_TYPE_ENUM CUT_CLKBUF_UTIL::get_clock_type(CDB_ATOM_NODE const* clkbuf_atom) {
  KASSERT(clkbuf_atom != 0);
  KASSERT(clkbuf_atom->is_clkbuf());
  return static_cast<CDB_CLKBUF_CLOCK_TYPE_ENUM>(
      enum_or(clkbuf_atom, CGA_ENUM_CLOCK_TYPE, CDB_CLKBUF_CLOCK_TYPE_INVALID));
}

bool CUT_CLKBUF_UTIL::is_pure_clkbuf(CDB_ATOM_NODE const* clkbuf) {
  KASSERT(clkbuf != 0);
  return clkbuf->is_clkbuf() && enable_passes(clkbuf) && selects_nothing(clkbuf) && num_inclks_used(clkbuf) == 1 &&
         is_port_used(clkbuf, DB_IN_CLK, 0) && powers_up_low(clkbuf);
}
