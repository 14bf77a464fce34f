// Drive strengths of output buffers: the standard's own values of the symbolic
// strengths, the strength settled against the output termination, the location's
// support for it, and the pull-up and pull-down words of the driver from the bit tables.
#include <algorithm>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_msgs.h"
#include "dev/dev_dstr.h"
#include "dev/dev_pad.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

using OCT = DEV_OCT_IMPEDANCE_MATCHING_ENUM;
using STRENGTH = DEV_CURRENT_STRENGTH_ENUM;

// A bit-table record: (strength, termination, bits) or (programming mode, standard, bits).
constexpr std::size_t CURRENT_STRENGTH_RECORD_SIZE = 3;
// Stands both for a word not found yet and for a table entry that holds no bits. The lookups pass
// over records carrying it, so a successful match never returns it.
constexpr int OPEN_SETTING = -1;
// Both words of a reserved pin driven by a constant.
constexpr int FULL_DRIVE = 255;
constexpr int USER_RESERVED = 1;

// Texts of the internal errors raised when a descriptor lacks one of its two bit tables.
constexpr char const* PULLUP_TABLE_TEXT =
    "iostd_desc->is_valid_2d_int_enum( DEV_IO_STANDARD_DESC_2D_INT_PULLUP_BIT_SETTINGS_FOR_DRIVE_STRENGTH)";
constexpr char const* PULLDOWN_TABLE_TEXT =
    "iostd_desc->is_valid_2d_int_enum( DEV_IO_STANDARD_DESC_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_DRIVE_STRENGTH)";

// The lookups index columns 0 to 2 directly, so each record has to pass here first; a row of
// another width would otherwise be read past its end.
void check_record(std::vector<int> const& record) {
  if (record.size() != CURRENT_STRENGTH_RECORD_SIZE) KINTERNAL_ERROR("data_entry.size() == CURRENT_STRENGTH_RECORD_SIZE");
}

// A flag the data object does not carry counts as false; validity is asked first so that the datum
// is read only where it exists.
bool flag_set(DEV_DATA const* data, int item) { return data->is_valid_bool_enum(item) && data->get_bool_data(item); }

// The int datum as a strength; the given strength without it.
STRENGTH int_or(DEV_IO_STANDARD_DESC const* desc, int item, STRENGTH otherwise) {
  return desc->is_valid_int_enum(item) ? static_cast<STRENGTH>(desc->get_int_data(item)) : otherwise;
}

// DEFAULT is symbolic too but is left out, because resolve_drive_strength handles it before it
// asks this.
bool is_symbolic_limit(STRENGTH strength) {
  return strength == DEV_CURRENT_STRENGTH_MINIMUM || strength == DEV_CURRENT_STRENGTH_MAXIMUM;
}

// Programming-I/O tables: the bits of the first record of the standard and mode.
int get_bit_level_drive_strength(DEV_IO_STANDARD_ENUM standard, DEV_2D_INT const& records,
                                 CDB_MGR_PROGRAMMING_MODE_ENUM mode) {
  // A matching record without bits does not end the search. With {mode, standard, -1} followed by
  // {mode, standard, 12} the answer is 12.
  for (std::vector<int> const& record : records) {
    check_record(record);
    if (record[0] == mode && record[1] == standard && record[2] != OPEN_SETTING) return record[2];
  }
  // No match is an ordinary answer here, unlike in the descriptor lookup below: the caller sees
  // OPEN_SETTING and goes on to its next source.
  return OPEN_SETTING;
}

// Descriptor tables: by the output termination when it is series or the input
// termination is parallel (a calibrated termination by its non-calibrated twin),
// else by the strength.
int get_bit_level_drive_strength(STRENGTH strength, DEV_2D_INT const& records, OCT output_oct, OCT input_oct) {
  // Chooses the key column for the whole search. A parallel input termination forces the
  // termination column even when the output termination is off, so the table then needs a record
  // whose column 1 is OFF. A numbered series name without a calibration suffix is not series to
  // is_series_oct, so by itself it leaves the search on the strength column.
  bool const by_termination = (output_oct != DEV_OCT_IMPEDANCE_MATCHING_OFF && CUT_ATOM_IO::is_series_oct(output_oct)) ||
                              CUT_ATOM_IO::is_parallel_oct(input_oct);
  OCT key = output_oct;
  // The search compares only the non-calibrated form: SERIES_50_OHMS_WITH_CALIBRATION is looked up
  // as SERIES_50_OHMS_WITHOUT_CALIBRATION. The guard matters because the translation raises an
  // internal error for a name that is already non-calibrated.
  if (by_termination && CUT_ATOM_IO::is_calibrated_oct(output_oct)) key = CUT_ATOM_IO::translate_to_non_calibrated_oct(output_oct);
  for (std::vector<int> const& record : records) {
    check_record(record);
    bool const match = by_termination ? record[1] == key : record[0] == strength;
    if (match && record[2] != OPEN_SETTING) return record[2];
  }
  // A descriptor table must answer each query made of it, so falling out of the loop is an
  // internal error and OPEN_SETTING is never returned. Nothing is returned after these lines,
  // which relies on KINTERNAL_ERROR not coming back.
  if (by_termination) {
    KINTERNAL_ERROR(std::string("While processing oct_type: ") + dstr_get_user_string(output_oct) +
                    ", unable to find drive strenght bits for uncalibrated oct type:  " + dstr_get_user_string(key));
  }
  KINTERNAL_ERROR("setting != OPEN_SETTING");
}

// Hands out a reference to the table, not a copy; missing_text tells in the internal error which
// of the two tables was absent.
DEV_2D_INT const& descriptor_table(DEV_IO_STANDARD_DESC const* desc, int item, char const* missing_text) {
  if (!desc->is_valid_2d_int_enum(item)) KINTERNAL_ERROR(missing_text);
  return desc->get_2d_int_data(item);
}

// Both tables are fetched before either word is written, and both are searched with the same key,
// so the two words belong to the same setting.
void descriptor_bits(DEV_IO_STANDARD_DESC const* desc, STRENGTH strength, OCT output_oct, OCT input_oct, int* up,
                     int* down) {
  DEV_2D_INT const& ups = descriptor_table(desc, DEV_IO_STANDARD_DESC_2D_INT_PULLUP_BIT_SETTINGS_FOR_DRIVE_STRENGTH,
                                           PULLUP_TABLE_TEXT);
  DEV_2D_INT const& downs = descriptor_table(
      desc, DEV_IO_STANDARD_DESC_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_DRIVE_STRENGTH, PULLDOWN_TABLE_TEXT);
  *up = get_bit_level_drive_strength(strength, ups, output_oct, input_oct);
  *down = get_bit_level_drive_strength(strength, downs, output_oct, input_oct);
}

void programming_io_bits(DEV_PAD const* pad, DEV_IO_STANDARD_ENUM standard, CDB_MGR_PROGRAMMING_MODE_ENUM mode,
                         int* up, int* down) {
  // Only the pull-down table is checked, because callers come here after finding the pull-up
  // table. The pair has to exist together.
  if (!pad->is_valid_2d_int_enum(DEV_PAD_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_PROGRAMMING_IO)) {
    KINTERNAL_ERROR("pad->is_valid_2d_int_enum(DEV_PAD_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_PROGRAMMING_IO)");
  }
  *up = get_bit_level_drive_strength(standard, pad->get_2d_int_data(DEV_PAD_2D_INT_PULLUP_BIT_SETTINGS_FOR_PROGRAMMING_IO),
                                     mode);
  *down = get_bit_level_drive_strength(
      standard, pad->get_2d_int_data(DEV_PAD_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_PROGRAMMING_IO), mode);
}

// Both words found, or neither; one without the other is an internal error.
bool both_found(int up, int down) {
  // After these two checks the words are either both set or both open, so the pull-up word alone
  // can give the answer.
  if (up != OPEN_SETTING && down == OPEN_SETTING) KINTERNAL_ERROR("OPEN_SETTING != down_setting");
  if (up == OPEN_SETTING && down != OPEN_SETTING) KINTERNAL_ERROR("OPEN_SETTING == down_setting");
  return up != OPEN_SETTING;
}

// Returns false so that a caller can log its reason and refuse in one statement.
bool debug_refusal(char const* text) {
  msg_vdebug_impl(2, "%s", text);
  return false;
}

}  // namespace

// A symbolic strength whose datum is absent comes back unchanged, so the result may still be
// symbolic and callers that need a real current must test it again. Explicit currents pass
// straight through.
STRENGTH CUT_ATOM_IO::translate_current_strength_type_common(DEV_IO_STANDARD_DESC const* desc, STRENGTH strength) {
  if (!desc) KINTERNAL_ERROR("NULL != std_desc");
  switch (strength) {
    case DEV_CURRENT_STRENGTH_DEFAULT:
      return int_or(desc, DEV_IO_STANDARD_DESC_INT_DEFAULT_CURRENT_STRENGTH, strength);
    case DEV_CURRENT_STRENGTH_MINIMUM:
      return int_or(desc, DEV_IO_STANDARD_DESC_INT_MINIMUM_CURRENT_STRENGTH, strength);
    case DEV_CURRENT_STRENGTH_MAXIMUM:
      return int_or(desc, DEV_IO_STANDARD_DESC_INT_MAXIMUM_CURRENT_STRENGTH, strength);
    default:
      return strength;
  }
}

// A null pad, or a standard the pad has no descriptor for, leaves the strength as given; the
// common translation would raise an internal error on a null descriptor.
STRENGTH CUT_ATOM_IO::translate_current_strength_type_common_for_new_families(DEV_IO_STANDARD_ENUM standard,
                                                                              STRENGTH strength, DEV_PAD const* pad) {
  DEV_IO_STANDARD_DESC const* desc = pad ? pad->get_io_standard_desc_by_enum(standard) : nullptr;
  return desc ? translate_current_strength_type_common(desc, strength) : strength;
}

// Settles strength and termination in place, since a driver may have an explicit current or a
// termination but not both. A refusal returns false with both arguments untouched. For example,
// MAXIMUM with an INVALID termination becomes termination OFF and the standard's maximum current,
// or DEFAULT if the standard names none.
bool CUT_ATOM_IO::resolve_drive_strength(DEV_IO_STANDARD_DESC const* desc, STRENGTH* strength, OCT* oct) {
  if (!desc) KINTERNAL_ERROR("desc != NULL");
  // An INVALID strength and a DEFAULT one mean the same from here on: nobody asked for a
  // particular current.
  bool const implicit = *strength == DEV_CURRENT_STRENGTH_INVALID || *strength == DEV_CURRENT_STRENGTH_DEFAULT;
  bool const unset_oct = *oct == DEV_OCT_IMPEDANCE_MATCHING_INVALID;
  bool const off = *oct == DEV_OCT_IMPEDANCE_MATCHING_OFF;
  if (implicit && unset_oct) {
    // The default termination goes before the default current: a standard that defines both gets
    // its termination, and the strength stays as it came in.
    if (desc->is_valid_int_enum(DEV_IO_STANDARD_DESC_INT_DEFAULT_OUTPUT_OCT)) {
      *oct = static_cast<OCT>(desc->get_int_data(DEV_IO_STANDARD_DESC_INT_DEFAULT_OUTPUT_OCT));
    } else if (desc->is_valid_int_enum(DEV_IO_STANDARD_DESC_INT_DEFAULT_CURRENT_STRENGTH)) {
      *strength = int_or(desc, DEV_IO_STANDARD_DESC_INT_DEFAULT_CURRENT_STRENGTH, *strength);
    } else {
      return debug_refusal("Error: Cannot have both default current strength and default output OCT impedance undefined");
    }
  } else if (implicit && off) {
    *strength = int_or(desc, DEV_IO_STANDARD_DESC_INT_DEFAULT_CURRENT_STRENGTH, DEV_CURRENT_STRENGTH_DEFAULT);
  } else if (implicit) {
    *strength = DEV_CURRENT_STRENGTH_DEFAULT;
    // A chosen termination settles the driver, so the strength is reset to DEFAULT and the
    // symbolic translation below is not needed.
    return true;
  } else if (unset_oct) {
    *oct = DEV_OCT_IMPEDANCE_MATCHING_OFF;
  } else if (!off) {
    return debug_refusal("Error: Cannot define both current strength and output OCT impedance");
  }
  // Also reached with the standard's own default current, which may itself be one of the symbolic
  // limits.
  if (is_symbolic_limit(*strength)) {
    *strength = translate_current_strength_type_common(desc, *strength);
    // The translation hands a limit back when the standard has no datum for it. With the
    // termination off no real current is known, so DEFAULT is stored instead.
    if (*oct == DEV_OCT_IMPEDANCE_MATCHING_OFF && is_symbolic_limit(*strength)) *strength = DEV_CURRENT_STRENGTH_DEFAULT;
  }
  return true;
}

// Stops at the first failed check, so a pin gets at most one message here. Atoms that are not pins
// are accepted unchecked.
bool CUT_ATOM_IO::is_drive_strength_supported(CDB_ATOM_NODE const* io_atom, STRENGTH strength, DEV_PAD const* pad) {
  if (!io_atom) KINTERNAL_ERROR("io_atom != NULL");
  if (!pad) KINTERNAL_ERROR("io_pad != NULL");
  if (!io_atom->is_pin()) return true;
  std::string const location = cut_atom_io_terms::location_of(pad);
  std::string const pin = cut_atom_io_terms::pin_path(io_atom);
  DEV_IO_STANDARD_ENUM const standard = get_atom_io_std_using_cga(io_atom);
  DEV_IO_STANDARD_DESC const* desc = pad->get_io_standard_desc_by_enum(standard);
  // DEFAULT passes even where the pad has no descriptor for the standard; an explicit strength
  // needs a descriptor that lists it.
  bool const allowed = strength == DEV_CURRENT_STRENGTH_DEFAULT ||
                       (desc && std::ranges::find(desc->get_current_set(), strength) != desc->get_current_set().end());
  if (!allowed) {
    cut_atom_io_terms::post_on(MSG_CUT::E::CUT_PIN_DOESNT_SUPPORT_CURRENT_STRENGTH(pin.c_str(), dstr_get_user_string(standard),
                                                                dstr_get_user_string(strength), location.c_str()),
            io_atom);
    return false;
  }
  if (flag_set(pad, DEV_PAD_BOOL_IS_INPUT_ONLY) && (io_atom->is_output() || io_atom->is_bidir())) {
    cut_atom_io_terms::post_on(MSG_CUT::E::CUT_CANNOT_PLACE_OUTPUT_BIR_PIN_ON_INPUT_ONLY_LOC(pin.c_str(), location.c_str()), io_atom);
    return false;
  }
  return true;
}

// With both terminations off the search goes by strength alone, so the standard's tables must hold
// a record for this strength.
void CUT_ATOM_IO::setup_bitlevel_drive_strengths(DEV_PAD const* pad, DEV_IO_STANDARD_ENUM standard, STRENGTH strength,
                                                 int* up_bits, int* dn_bits) {
  DEV_IO_STANDARD_DESC const* desc = pad ? pad->get_io_standard_desc_by_enum(standard) : nullptr;
  if (!desc) KINTERNAL_ERROR("NULL != iostd_desc");
  descriptor_bits(desc, strength, DEV_OCT_IMPEDANCE_MATCHING_OFF, DEV_OCT_IMPEDANCE_MATCHING_OFF, up_bits, dn_bits);
}

// Tries the sources from the most specific to the most general, and each later one only while both
// words are still open. The result tells whether the pad counts as programming I/O, not whether
// bits were found: the words can come back as OPEN_SETTING.
bool CUT_ATOM_IO::setup_bitlevel_drive_strengths(CDB_ATOM_NODE const* atom, DEV_PAD const* pad, STRENGTH strength,
                                                 CDB_MGR_PROGRAMMING_MODE_ENUM mode, int* up_bits,
                                                 int* dn_bits) const {
  if (!atom) KINTERNAL_ERROR("atom != NULL");
  if (!pad) KINTERNAL_ERROR("pad != NULL");
  if (!atom->is_io_pad()) KINTERNAL_ERROR("atom->is_io_pad()");
  if (!up_bits || !dn_bits) KINTERNAL_ERROR("(NULL != up_bits) && (NULL != dn_bits)");
  CDB_ATOM_NODE const* obuf = get_output_buffer(atom);
  // Without an output buffer there is nothing to drive, and the caller's words stay unwritten.
  if (!obuf) return false;
  int up = OPEN_SETTING;
  int down = OPEN_SETTING;
  DEV_IO_STANDARD_ENUM const standard = get_atom_io_std_using_cga(atom);
  // A pad reserved for programming counts only while the atom is itself reserved for programming
  // or JTAG; other pads go by their plain programming flag.
  bool const programming_io =
      flag_set(pad, DEV_PAD_BOOL_IS_RESERVED_PROGRAMMING_IO)
          ? is_reserved_as(atom, CDB_IO_RESERVED_TYPE_PROGRAMMING) || is_reserved_as(atom, CDB_IO_RESERVED_TYPE_JTAG)
          : flag_set(pad, DEV_PAD_BOOL_IS_PROGRAMMING_IO);
  bool const has_programming_ups = pad->is_valid_2d_int_enum(DEV_PAD_2D_INT_PULLUP_BIT_SETTINGS_FOR_PROGRAMMING_IO);
  if (programming_io) {
    if (has_programming_ups) {
      programming_io_bits(pad, standard, mode, &up, &down);
    } else if (pad->is_valid_2d_int_enum(DEV_PAD_2D_INT_DRIVE_STRENGTH_IO_STANDARD)) {
      DEV_2D_INT const& rows = pad->get_2d_int_data(DEV_PAD_2D_INT_DRIVE_STRENGTH_IO_STANDARD);
      // The pad fixes a single pair of standard and strength, which replaces the atom's own; more
      // than one row would leave the choice open.
      if (rows.size() != 1 || rows.front().size() < 2) KINTERNAL_ERROR("1 == size");
      setup_bitlevel_drive_strengths(pad, static_cast<DEV_IO_STANDARD_ENUM>(rows[0][0]),
                                     static_cast<STRENGTH>(rows[0][1]), &up, &down);
    }
  }
  if (!both_found(up, down)) {
    // The programming tables also serve pads that do not count as programming I/O; the returned
    // flag stays false for them.
    if (has_programming_ups) {
      programming_io_bits(pad, standard, mode, &up, &down);
    } else if (pad->is_valid_2d_int_enum(DEV_PAD_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_PROGRAMMING_IO)) {
      KINTERNAL_ERROR("! pad->is_valid_2d_int_enum(DEV_PAD_2D_INT_PULLDOWN_BIT_SETTINGS_FOR_PROGRAMMING_IO)");
    }
  }
  // A reserved pin tied to a constant takes full drive on both words, and this must come before
  // the descriptor tables, which would otherwise supply the bits.
  if (!both_found(up, down) && is_reserved_as(atom, USER_RESERVED)) {
    CDB_ATOM_ITERM const* obuf_in = obuf->get_input_term_by_type(cut_atom_io_terms::OBUF_DATA_IN);
    if (!obuf_in) KINTERNAL_ERROR("NULL != obuf_in");
    if (obuf_in->is_logical_vcc() || obuf_in->is_logical_gnd()) up = down = FULL_DRIVE;
  }
  if (!both_found(up, down)) {
    DEV_IO_STANDARD_DESC const* desc = pad->get_io_standard_desc_by_enum(standard);
    if (!desc) KINTERNAL_ERROR("iostd_desc != NULL");
    // A standard without a pull-up table leaves both words open. One with the table must have a
    // matching record, or the lookup ends in an internal error.
    if (desc->is_valid_2d_int_enum(DEV_IO_STANDARD_DESC_2D_INT_PULLUP_BIT_SETTINGS_FOR_DRIVE_STRENGTH)) {
      descriptor_bits(desc, strength, get_output_oct_type(atom), get_input_oct_type(atom), &up, &down);
    }
  }
  *up_bits = up;
  *dn_bits = down;
  return programming_io;
}

// Uses the atom's own strength and terminations with the descriptor tables only; pad programming
// tables and reserved pins play no part.
void CUT_ATOM_IO::setup_bitlevel_drive_strengths(DEV_IO_STANDARD_DESC const* iostd_desc, CDB_ATOM_NODE const* atom,
                                                 int* up_bits, int* dn_bits) const {
  if (!atom) KINTERNAL_ERROR("NULL != atom");
  if (!iostd_desc) KINTERNAL_ERROR("NULL != iostd_desc");
  // The bits are meaningful only for the standard the atom really uses, so a descriptor of another
  // one is rejected.
  if (iostd_desc->get_io_standard_enum() != get_atom_io_std_using_cga(atom)) {
    KINTERNAL_ERROR("iostd_desc->get_io_standard_enum() == get_atom_io_std_using_cga(atom)");
  }
  // Both early returns leave the words unwritten, so a caller has to set them beforehand to notice
  // that nothing was found.
  if (!get_output_buffer(atom)) return;
  if (!iostd_desc->is_valid_2d_int_enum(DEV_IO_STANDARD_DESC_2D_INT_PULLUP_BIT_SETTINGS_FOR_DRIVE_STRENGTH)) return;
  descriptor_bits(iostd_desc, get_current_strength_type(atom), get_output_oct_type(atom), get_input_oct_type(atom),
                  up_bits, dn_bits);
}
