// Termination, bus hold and weak pull-up of pins of the newer layout: pure dynamic
// buffers keep them as named parameters, other atoms in the parameter store.
#include <optional>
#include <string_view>
#include <utility>

#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_atom_new_style_io.h"
#include "cut_io_named_setting.h"
#include "ksym_sys.h"
#include "msg/msg_internal_error.h"

namespace {

using PARAM = CUT_IO_NAMED_SETTING::PARAM;
using VALUE = CUT_IO_NAMED_SETTING::VALUE;

// The named parameters and values, interned at load time.
struct BUFFER_SYMBOLS {
  // The termination parameter holds one of two distinct off values, rt_off or series_off, or a
  // value listed in TERMINATIONS.
  PARAM termination{"TERMINATION"};
  VALUE rt_off{"TERMINATION_RT_OFF"};
  VALUE series_off{"TERMINATION_SERIES_OFF"};
  CUT_IO_NAMED_SETTING bus_hold = CUT_IO_NAMED_SETTING::on_off("BUS_HOLD");
  CUT_IO_NAMED_SETTING weak_pull_up = CUT_IO_NAMED_SETTING::on_off("WEAK_PULL_UP");
};
// Construction order against globals of other source files is not fixed by the language, so the
// methods below must not be called from a static initializer elsewhere.
BUFFER_SYMBOLS const l_symbols;

// The value is matched by its text when reading and handed on as a plain character pointer when
// writing, so it must be a null-terminated literal.
struct TERMINATION_ROW {
  DEV_OCT_IMPEDANCE_MATCHING_ENUM setting;
  std::string_view value;
};
// Both lookups below scan from the top and stop at the first match, so if a setting or a value
// appears twice, the earlier row wins.
constexpr TERMINATION_ROW TERMINATIONS[] = {
#define CUT_IO_TERMINATION(setting, value) {static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(setting), value},
#include "cut_io_termination_symbols.def"
};

// Compares the text exactly. An unlisted value gives nullopt, which get_oct_type() turns into
// INVALID.
std::optional<DEV_OCT_IMPEDANCE_MATCHING_ENUM> setting_of(KSYM value) {
  for (TERMINATION_ROW const& row : TERMINATIONS)
    if (value.view() == row.value) return row.setting;
  return std::nullopt;
}

// A setting without a row gives an empty view whose data pointer is null, so a caller must test
// empty() before using data().
std::string_view value_of(DEV_OCT_IMPEDANCE_MATCHING_ENUM setting) {
  for (TERMINATION_ROW const& row : TERMINATIONS)
    if (row.setting == setting) return row.value;
  return {};
}

// Dereferences the atom, so the caller must have ruled out null.
bool is_buffer(CDB_ATOM_NODE const* atom) { return atom->is_io_ibuf() || atom->is_io_obuf(); }

// Accepts null and answers false, which lets the bus-hold methods report a null atom through the
// same error as an atom of the wrong kind.
bool is_pad_or_buffer(CDB_ATOM_NODE const* atom) { return atom && (atom->is_io_pad() || is_buffer(atom)); }

// The result of as_dynamic() is used without a test, so callers first establish that the atom is
// pure dynamic.
KSYM named(CDB_ATOM_NODE const* atom, PARAM name) { return atom->as_dynamic()->get_enum_parameter_value(name.get_symbol()); }

void set_named(CDB_ATOM_NODE* atom, PARAM name, KSYM value) {
  atom->as_dynamic()->set_enum_parameter_value(name.get_symbol(), value);
}

// A pin's buffers: a pad's own, or the buffer itself on its side.
std::pair<CDB_ATOM_NODE*, CDB_ATOM_NODE*> input_and_output_buffers(CDB_ATOM_NODE const* atom) {
  // Either member may be null for a pad that has a buffer on one side, and both may be null. The
  // caller has to handle that.
  if (atom->is_io_pad()) return {CUT_ATOM_IO::get_input_buffer(atom), CUT_ATOM_IO::get_output_buffer(atom)};
  CDB_ATOM_NODE* self = const_cast<CDB_ATOM_NODE*>(atom);
  // An atom that is not an input buffer lands in the output slot, so the caller must have checked
  // that it is a pad or a buffer.
  return atom->is_io_ibuf() ? std::pair<CDB_ATOM_NODE*, CDB_ATOM_NODE*>{self, nullptr}
                            : std::pair<CDB_ATOM_NODE*, CDB_ATOM_NODE*>{nullptr, self};
}

// A refusal by CGA is an internal error here, not a quiet false.
bool read_bus_hold(CDB_ATOM_NODE const* buffer) {
  bool on = false;
  if (!cga_current_interface()->get_bool_data(buffer, CGA_BOOL_BUS_HOLD, &on))
    KINTERNAL_ERROR("Failed to retrieve the BUS_HOLD property from the given atom through CGA");
  return on;
}

// The input buffer that holds a pure dynamic pin's weak pull-up: the atom itself or a pad's.
CDB_ATOM_NODE* weak_pull_up_buffer(CDB_ATOM_NODE const* atom) {
  if (atom->is_io_ibuf()) return const_cast<CDB_ATOM_NODE*>(atom);
  // An output buffer gives null, as does a pad for which no input buffer is found. The getter then
  // answers false and the setter writes nothing.
  return atom->is_io_pad() ? CUT_ATOM_IO::get_input_buffer(atom) : nullptr;
}

}  // namespace

// The two storage forms answer differently when there is nothing to read: a refused CGA read means
// OFF, while a pure dynamic atom that is not a buffer gives INVALID.
DEV_OCT_IMPEDANCE_MATCHING_ENUM CUT_ATOM_NEW_STYLE_IO::get_oct_type(CDB_ATOM_NODE const* atom) const {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_pure_dynamic()) {
    int setting = 0;
    return cga_current_interface()->get_enum_data(atom, CGA_ENUM_TERMINATION, &setting)
               ? static_cast<DEV_OCT_IMPEDANCE_MATCHING_ENUM>(setting)
               : DEV_OCT_IMPEDANCE_MATCHING_OFF;
  }
  // This includes a pure dynamic pad: the parameter is read from a buffer, and no search from the
  // pad to its buffers is made here.
  if (!is_buffer(atom)) return DEV_OCT_IMPEDANCE_MATCHING_INVALID;
  KSYM const value = named(atom, l_symbols.termination);
  // Both off values are accepted whichever side the buffer is on, and they are tested before the
  // table lookup.
  if (value == l_symbols.rt_off.get_symbol() || value == l_symbols.series_off.get_symbol())
    return DEV_OCT_IMPEDANCE_MATCHING_OFF;
  return setting_of(value).value_or(DEV_OCT_IMPEDANCE_MATCHING_INVALID);
}

void CUT_ATOM_NEW_STYLE_IO::set_oct_type(CDB_ATOM_NODE* atom, DEV_OCT_IMPEDANCE_MATCHING_ENUM setting) {
  if (!(atom != NULL)) KINTERNAL_ERROR("atom != NULL");
  if (!atom->is_pure_dynamic()) {
    cga_current_interface()->set_enum_data(atom, CGA_ENUM_TERMINATION, setting);
    return;
  }
  // Setting the termination of a pure dynamic pad has no effect; the caller must pass the buffer
  // itself.
  if (!is_buffer(atom)) return;
  std::string_view const value = value_of(setting);
  // The off value depends on the side: an input buffer gets TERMINATION_RT_OFF and an output
  // buffer TERMINATION_SERIES_OFF.
  VALUE const off = atom->is_io_ibuf() ? l_symbols.rt_off : l_symbols.series_off;
  // A setting with no row in the table is stored as off, so it reads back as
  // DEV_OCT_IMPEDANCE_MATCHING_OFF and not as the setting passed in.
  set_named(atom, l_symbols.termination, value.empty() ? off.get_symbol() : VALUE(value.data()).get_symbol());
}

bool CUT_ATOM_NEW_STYLE_IO::get_bus_hold(CDB_ATOM_NODE const* atom) const {
  if (!is_pad_or_buffer(atom)) KINTERNAL_ERROR("get_bus_hold() must be called on PAD/IBUF/OBUF atom");
  auto const [ibuf, obuf] = input_and_output_buffers(atom);
  if (!ibuf && !obuf) {
    KINTERNAL_ERROR("Can't get the associated input/output buffer atom on the given pad in function get_bus_hold()");
  }
  // When a pad has both buffers, the input buffer alone answers and the output buffer is not
  // consulted.
  if (ibuf) return atom->is_pure_dynamic() ? l_symbols.bus_hold.is_on(ibuf) : read_bus_hold(ibuf);
  // A pure dynamic output buffer reports false, in step with set_bus_hold(), which writes the
  // named parameter to the input buffer alone.
  return obuf->is_pure_dynamic() ? false : read_bus_hold(obuf);
}

void CUT_ATOM_NEW_STYLE_IO::set_bus_hold(CDB_ATOM_NODE* atom, bool on) {
  if (!is_pad_or_buffer(atom)) KINTERNAL_ERROR("set_bus_hold() must be called on PAD/IBUF/OBUF atom");
  // A buffer argument is first resolved to its pad, so setting bus hold on one buffer also reaches
  // its partner on the other side of the pin.
  CDB_ATOM_NODE const* pad = atom->is_io_pad() ? atom : get_pad_from_buffer(atom, true);
  CDB_ATOM_NODE* obuf = pad ? get_output_buffer(pad) : nullptr;
  CDB_ATOM_NODE* ibuf = pad ? get_input_buffer(pad) : nullptr;
  if (!obuf && !ibuf) {
    KINTERNAL_ERROR("Can't get the associated input/output buffer atom on the given pad in function set_bus_hold()");
  }
  if (atom->is_pure_dynamic()) {
    // A pure dynamic pin with an output buffer but no input buffer passes the test above, yet
    // nothing is written for it.
    if (ibuf) l_symbols.bus_hold.set_on(ibuf, on);
    return;
  }
  // Both buffers are written before a refusal is reported.
  bool ok = true;
  if (obuf) ok = cga_current_interface()->set_bool_data(obuf, CGA_BOOL_BUS_HOLD, on);
  // The call stands left of the && so that it runs even after the output buffer was refused. With
  // the operands swapped, ok == false would skip the input buffer.
  if (ibuf) ok = cga_current_interface()->set_bool_data(ibuf, CGA_BOOL_BUS_HOLD, on) && ok;
  if (!ok) KINTERNAL_ERROR("Failed to set the BUS_HOLD property on the given atom through CGA");
}

bool CUT_ATOM_NEW_STYLE_IO::get_weak_pull_up(CDB_ATOM_NODE const* atom) const {
  if (!(atom != nullptr)) KINTERNAL_ERROR("atom != nullptr");
  if (atom->is_pure_dynamic()) {
    CDB_ATOM_NODE const* ibuf = weak_pull_up_buffer(atom);
    return ibuf && l_symbols.weak_pull_up.is_on(ibuf);
  }
  bool on = false;
  // Outside the pure dynamic case the property is read from the very atom passed in, with no step
  // from a pad to its buffer.
  if (!cga_current_interface()->get_bool_data(atom, CGA_BOOL_WEAK_PULL_UP, &on))
    KINTERNAL_ERROR("Failed to retrieve the WEAK_PULL_UP property from the given atom through CGA");
  return on;
}

void CUT_ATOM_NEW_STYLE_IO::set_weak_pull_up(CDB_ATOM_NODE* atom, bool on) {
  if (!(atom != nullptr)) KINTERNAL_ERROR("atom != nullptr");
  if (atom->is_pure_dynamic()) {
    // Without an input buffer the request is dropped without an error, and get_weak_pull_up() goes
    // on answering false.
    if (CDB_ATOM_NODE* ibuf = weak_pull_up_buffer(atom)) l_symbols.weak_pull_up.set_on(ibuf, on);
    return;
  }
  if (!cga_current_interface()->set_bool_data(atom, CGA_BOOL_WEAK_PULL_UP, on))
    KINTERNAL_ERROR("Failed to set the WEAK_PULL_UP property on the given atom through CGA");
}
