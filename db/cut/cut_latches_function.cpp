// The LUT-mask checks of latches: clear and preset are taken out of the mask first,
// then what remains must be the tail wire of a head, or a multiplexer between the
// data and the feedback selected by the enable.
#include <optional>

#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_latches.h"
#include "cut_latches_sys.h"
#include "cut_lcell_util_sys.h"
#include "dsym/dsym.h"
#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/dbs_translator.h"

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// The read-back/write-back mode whose latches are taken as sane without their masks.
constexpr int k_rdb_wrb_mode_writeback = 2;

bool is_set(DB_INPUT_PORT_TYPE port) { return port != dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }

void require_set(DB_INPUT_PORT_TYPE port, char const* text) {
  if (!is_set(port)) KINTERNAL_ERROR(text);
}

// An active-high port fed through an inversion, or an active-low port fed directly.
bool effectively_inverted(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* iterm = atom->get_input_term_by_type(port, 0);
  KASSERT(iterm != nullptr);
  return iterm->invert_for_eqn(true);
}

CDB_LUTMASK mask_at_output(CDB_ATOM_NODE const* atom, CDB_ATOM_LATCH_INFO const& info) {
  return CUT_LCELL_UTIL::get_lutmask_at_oterm(atom->get_output_term_by_type(info.get_latch_output_port(), 0));
}

// The position of the port in the mask, or none (with the line) when the mask has no
// such input: positions run from 0 to one below the number of inputs.
std::optional<unsigned> position_in(CDB_ATOM_NODE const* atom, CDB_LUTMASK const& mask, DB_INPUT_PORT_TYPE port,
                                    char const* role) {
  unsigned const position = cut_get_lutmask_pos(port);
  unsigned const n = mask.get_num_inputs();
  if (position < n) return position;
  cut_latch_debug_line("INSANE_LATCH_ATOM %d: Position %d of %s iterm is beyond the number of lutmask inputs %d",
                       cut_latch_atom_id(atom), static_cast<int>(position), role, static_cast<int>(n));
  return std::nullopt;
}

CDB_LUTMASK with_input_inverted(CDB_LUTMASK mask, unsigned input) {
  mask.invert_input(input);
  return mask;
}

// Whether one value of the input forces the output to the constant: the function at
// input 1 (make_independent_of) or at input 0 (make_independent_of_bar).
bool forces_constant(CDB_LUTMASK const& mask, unsigned input, bool vcc) {
  CDB_LUTMASK high = mask, low = mask;
  high.make_independent_of(input);
  low.make_independent_of_bar(input);
  return vcc ? high.is_vcc() || low.is_vcc() : high.is_gnd() || low.is_gnd();
}

// A clear forces GND at one of its values; the mask is left as if it had none.
bool cut_sanity_check_clear_port(CDB_ATOM_NODE const* atom, CDB_LUTMASK& mask, DB_INPUT_PORT_TYPE clear) {
  std::optional<unsigned> const c = position_in(atom, mask, clear, "clear");
  if (!c || !forces_constant(mask, *c, false)) return false;
  mask |= with_input_inverted(mask, *c);
  return true;
}

// A preset forces VCC at one of its values; the mask is left as if it had none.
bool cut_sanity_check_preset_port(CDB_ATOM_NODE const* atom, CDB_LUTMASK& mask, DB_INPUT_PORT_TYPE preset) {
  std::optional<unsigned> const p = position_in(atom, mask, preset, "preset");
  if (!p) return false;
  if (!forces_constant(mask, *p, true)) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Latch is not defined as preset | something or !preset | something",
                         cut_latch_atom_id(atom));
    return false;
  }
  mask &= with_input_inverted(mask, *p);
  return true;
}

// What remains of a head's mask must be a wire of its tail input.
bool cut_sanity_check_tail_port(CDB_ATOM_NODE const* atom, CDB_LUTMASK const& mask, DB_INPUT_PORT_TYPE tail,
                                bool* tail_inverted) {
  require_set(tail, "tail != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  *tail_inverted = false;
  std::optional<unsigned> const t = position_in(atom, mask, tail, "tail");
  if (!t) return false;
  unsigned input = 0;
  bool inverted = false;
  if (!mask.is_wire(&input, &inverted)) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Head latch has too many ports", cut_latch_atom_id(atom));
    return false;
  }
  if (input != *t) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Head latch has no tail port", cut_latch_atom_id(atom));
    return false;
  }
  *tail_inverted = inverted != effectively_inverted(atom, tail);
  return true;
}

// The function with the input held at the value, as a mask that ignores the input.
CDB_LUTMASK held_at(CDB_LUTMASK const& mask, unsigned input, bool value) {
  CDB_LUTMASK const select = CDB_LUTMASK::imask(mask.get_num_inputs(), input);
  CDB_LUTMASK held = mask & (value ? select : ~select);
  held |= with_input_inverted(held, input);
  return held;
}

bool enable_mode_holds(CDB_ATOM_NODE const* atom, CDB_LATCH_ENABLE_MODE_ENUM mode, bool enable_inverted) {
  switch (mode) {
    case CDB_LATCH_ENABLE_MODE_ANY:
      return true;
    case CDB_LATCH_ENABLE_MODE_INVERTED:
      if (enable_inverted) return true;
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: Latch enable mode should be INVERTED but is NON_INVERTED",
                           cut_latch_atom_id(atom));
      return false;
    case CDB_LATCH_ENABLE_MODE_NON_INVERTED:
      if (!enable_inverted) return true;
      cut_latch_debug_line("INSANE_LATCH_ATOM %d: Latch enable mode should be NON_INVERTED but is INVERTED",
                           cut_latch_atom_id(atom));
      return false;
  }
  KINTERNAL_ERROR("Unexpected value for latch enable mode");
}

// With the enable at one value the mask must pass the feedback through (the latch
// holds); the loop through it must invert exactly when the head's tail wire does.
bool cut_sanity_check_enable_and_feedback_port(CDB_ATOM_NODE const* atom, CDB_LUTMASK const& mask,
                                               DB_INPUT_PORT_TYPE enable, DB_INPUT_PORT_TYPE feedback,
                                               CDB_LATCH_ENABLE_MODE_ENUM mode, bool tail_inverted) {
  static CFG_READ_ONCE_SWITCH const skip_enable_mode("cut_sanity_check_skip_latch_enable_mode", false);
  int const id = cut_latch_atom_id(atom);
  std::optional<unsigned> const e = position_in(atom, mask, enable, "enable");
  std::optional<unsigned> const f = position_in(atom, mask, feedback, "feedback");
  if (!e || !f) return false;
  unsigned wire = 0;
  bool wire_inverted = false;
  bool enable_inverted = false;
  if (held_at(mask, *e, true).is_wire(&wire, &wire_inverted) && wire == *f) {
    enable_inverted = atom->is_active_high(enable);
  } else if (held_at(mask, *e, false).is_wire(&wire, &wire_inverted) && wire == *f) {
    enable_inverted = !atom->is_active_high(enable);
  } else {
    cut_latch_debug_line(
        "INSANE_LATCH_ATOM %d: Latch is not defined as ena & something + !ena & feedback or "
        "!ena & something + ena & feedback ",
        id);
    return false;
  }
  bool sane = true;
  bool const loop_inverts = wire_inverted != effectively_inverted(atom, feedback);
  if (!loop_inverts && tail_inverted) {
    cut_latch_debug_line(
        "INSANE_LATCH_ATOM %d: Latch tail is inverted but feedback isn't. They should both be the same.", id);
    sane = false;
  } else if (loop_inverts && !tail_inverted) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Latch feedback is inverted, but it shouldn't be.", id);
    sane = false;
  }
  if (skip_enable_mode.is_on()) return sane;
  return enable_mode_holds(atom, mode, enable_inverted) && sane;
}

// Clear, then preset, then clear once more where the first try failed: a clear may
// show only once the preset is out of the mask. Answers whether the second clear
// check passed (true when it did not run); a preset failure is written and fails.
bool take_out_clear_and_preset(CDB_ATOM_NODE const* atom, CDB_ATOM_LATCH_INFO const& info, CDB_LUTMASK& mask,
                               bool* preset_ok) {
  DB_INPUT_PORT_TYPE const clear = info.get_latch_clear_port();
  DB_INPUT_PORT_TYPE const preset = info.get_latch_preset_port();
  bool const clear_ok = !is_set(clear) || cut_sanity_check_clear_port(atom, mask, clear);
  *preset_ok = !is_set(preset) || cut_sanity_check_preset_port(atom, mask, preset);
  if (!*preset_ok) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Lutmask doesn't correctly depend on the preset signal",
                         cut_latch_atom_id(atom));
  }
  return clear_ok || cut_sanity_check_clear_port(atom, mask, clear);
}

// The tail that drives the head's tail input, which the structural checks confirmed.
CDB_ATOM_LATCH_INFO tail_of_head(CDB_ATOM_NODE const* head, DB_INPUT_PORT_TYPE tail, CDB_ATOM_NODE const** tail_atom) {
  CDB_ATOM_ITERM const* tail_iterm = head->get_input_term_by_type(tail, 0);
  if (!cdb_is_connected(tail_iterm) || tail_iterm->is_vcc_or_gnd()) {
    KINTERNAL_ERROR("cdb_is_connected( tail_iterm ) && !tail_iterm->is_vcc_or_gnd()");
  }
  CDB_ATOM_OTERM const* tail_oterm = tail_iterm->get_source(CDB_TRAVERSE::FLATTEN);
  *tail_atom = tail_oterm ? tail_oterm->get_atom() : nullptr;
  std::optional<CDB_ATOM_LATCH_INFO> const tail_latch_info =
      *tail_atom ? cut_get_atom_latch_info(*tail_atom) : std::nullopt;
  if (!tail_latch_info) KINTERNAL_ERROR("tail_latch_info");
  if (!tail_latch_info->is_latch_tail()) KINTERNAL_ERROR("tail_latch_info && tail_latch_info->is_latch_tail()");
  return *tail_latch_info;
}

}  // namespace

bool cut_sanity_check_divided_latch_functionality(CDB_ATOM_NODE* atom, CDB_ATOM_LATCH_INFO const* latch_info) {
  if (!atom || !latch_info) KINTERNAL_ERROR("atom != 0 && latch_info");
  if (!latch_info->is_latch_head()) KINTERNAL_ERROR("latch_info->is_latch_head()");
  DB_INPUT_PORT_TYPE const tail = latch_info->get_latch_tail_port();
  require_set(tail, "tail != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  CDB_LUTMASK mask = mask_at_output(atom, *latch_info);
  bool preset_ok = true;
  bool sane = take_out_clear_and_preset(atom, *latch_info, mask, &preset_ok);
  if (!sane) {
    cut_latch_debug_line("INSANE_LATCH_ATOM %d: Lutmask doesn't correctly depend on the clear signal",
                         cut_latch_atom_id(atom));
  }
  sane = sane && preset_ok;
  bool tail_inverted = false;
  sane = sane && cut_sanity_check_tail_port(atom, mask, tail, &tail_inverted);

  CDB_ATOM_NODE const* tail_atom = nullptr;
  CDB_ATOM_LATCH_INFO const tail_latch_info = tail_of_head(atom, tail, &tail_atom);
  if (!sane) return false;
  DB_INPUT_PORT_TYPE const enable = tail_latch_info.get_latch_enable_port();
  if (!is_set(enable)) return true;
  if (cut_sanity_check_enable_and_feedback_port(tail_atom, mask_at_output(tail_atom, tail_latch_info), enable,
                                                tail_latch_info.get_latch_feedback_port(),
                                                tail_latch_info.get_latch_enable_mode(), tail_inverted)) {
    return true;
  }
  cut_latch_debug_line(
      "INSANE_LATCH_ATOM %d: Lutmask doesn't correctly depend on the enable and feedback signal  (@line == %d)",
      cut_latch_atom_id(tail_atom), 1274);
  return false;
}

bool cut_sanity_check_full_latch_functionality(CDB_ATOM_NODE* atom, CDB_ATOM_LATCH_INFO const* latch_info) {
  if (!atom || !latch_info) KINTERNAL_ERROR("atom != 0 && latch_info");
  if (!latch_info->is_latch()) KINTERNAL_ERROR("latch_info->is_latch()");
  int const id = cut_latch_atom_id(atom);
  if (latch_info->get_latch_rdb_wrb_mode() == k_rdb_wrb_mode_writeback) {
    cut_latch_debug_line("ATOM %d: Assuming the functional sanity of a latch with writeback enabled.", id);
    return true;
  }
  DB_INPUT_PORT_TYPE const feedback = latch_info->get_latch_feedback_port();
  require_set(feedback, "feedback != dsym_get_max_enum<DB_INPUT_PORT_TYPE>()");
  CDB_LUTMASK mask = mask_at_output(atom, *latch_info);
  bool preset_ok = true;
  take_out_clear_and_preset(atom, *latch_info, mask, &preset_ok);  // a clear that stays is the enable check's
  if (!preset_ok) return false;
  DB_INPUT_PORT_TYPE const enable = latch_info->get_latch_enable_port();
  if (!is_set(enable)) return true;
  CDB_LATCH_ENABLE_MODE_ENUM const mode = latch_info->get_latch_enable_mode();
  if (cut_sanity_check_enable_and_feedback_port(atom, mask, enable, feedback, mode, false)) return true;
  cut_latch_debug_line(
      "INSANE_LATCH_ATOM %d: Lutmask doesn't correctly depend on the enable and feedback signal (@line == %d)", id,
      1142);
  cut_latch_debug_line("INSANE_LATCH_ATOM %d:     atom_type == %s", id, atom->get_atom_type_debug_string());
  cut_latch_debug_line("INSANE_LATCH_ATOM %d:     lutmask == %d, %llx", id, static_cast<int>(mask.get_num_inputs()),
                       static_cast<unsigned long long>(mask.get_value()));
  cut_latch_debug_line("INSANE_LATCH_ATOM %d:     enable == %s", id, DBS_TRANSLATOR::get_debug_string_name(enable));
  cut_latch_debug_line("INSANE_LATCH_ATOM %d:     feedback == %s", id, DBS_TRANSLATOR::get_debug_string_name(feedback));
  cut_latch_debug_line("INSANE_LATCH_ATOM %d:     enable_mode == %d", id, static_cast<int>(mode));
  return false;
}
