#pragma once
// Transceiver (HSSI), hard-processor (HPS) and memory-front-end (MPFE) atoms and the
// I/O next to them: classification, transceiver modes and pin-assignment kinds, and
// PLL speed limits of transceiver pads.
#include "cut_export_sys.h"
#include "hdb/acf_variable_type.h"
#include "hdb/big_time.h"

class CDB_ATOM_NODE;
class CDB_ATOM_ITERM;

// -1 is no mode; 0 to CUT_HSSI_NUMBER_OF_MODES - 1 have names.
enum CUT_HSSI_MODE_ENUM : int { CUT_HSSI_MODE_NONE = -1, CUT_HSSI_MODE_DEFAULT = 0, CUT_HSSI_NUMBER_OF_MODES = 12 };

class CUT_EXPORT CUT_HSSI_UTIL {
 public:
  // On the transceiver families (7, 40, 58, 62, 70; any other is the internal error
  // "Unsupported family"): DEFAULT for a reference-clock divider, no mode otherwise.
  static CUT_HSSI_MODE_ENUM get_mode(CDB_ATOM_NODE const* atom);
  // The mode's name; a mode without one is an internal error.
  static char const* get_mode_name(CUT_HSSI_MODE_ENUM mode);
  // The term's own port index, on the transceiver families.
  static int get_remapped_bus_index(CDB_ATOM_ITERM const* iterm, bool flag);
  static int get_protocol_hint(CDB_ATOM_NODE const* atom);

  // Kinds of the pin assignments of transceiver transmitter, receiver and
  // reference-clock pins.
  static bool is_hssi_tx_pin_assignment(ACF_VARIABLE_TYPE_ENUM variable);
  static bool is_hssi_rx_pin_assignment(ACF_VARIABLE_TYPE_ENUM variable);
  static bool is_hssi_ref_pin_assignment(ACF_VARIABLE_TYPE_ENUM variable);

  // Atom classes; a null atom is none of them.
  static bool is_hps_atom(CDB_ATOM_NODE const* atom);
  static bool is_mpfe_atom(CDB_ATOM_NODE const* atom);
  static bool is_mpfe_lite_atom(CDB_ATOM_NODE const* atom);
  // Whether the atom's element kind is one of the current device's transceiver
  // element kinds; false for a null atom and on a device without transceiver data.
  static bool is_hssi_atom(CDB_ATOM_NODE const* atom);
  // Whether a NoC fabric adaptor or an I/O subsystem manager and an MPFE (or MPFE-lite)
  // atom are linked, in either order.
  static bool is_mpfe_iossm_nocfa_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b);
  // Base family 29 with the micro-NoC device trait, or family 67.
  static bool is_family_kp8_onwards();

  // Whether the PLL serving the transceiver PMA behind the pad runs above the limit: a
  // frequency limit against its output clock frequency, a data-rate limit against twice
  // that frequency in Mbps. False for a pad without a PMA and a PLL without that
  // frequency. A null atom or one that is no I/O pad is an internal error.
  static bool is_pll_speeds_above_specify_speeds(CDB_ATOM_NODE const* pad, BIG_TIME limit);
  // Above 8500 MHz.
  static bool is_pll_running_at_gt_speeds(CDB_ATOM_NODE const* pad);
  // Above 6500 Mbps.
  static bool is_pll_speeds_require_warning(CDB_ATOM_NODE const* pad);

  // I/O (a pad, through its input buffer or else its output buffer, or a buffer) whose
  // input buffer's first flat fan-out, or whose output buffer's data source, is a tile
  // atom of one kind.
  static bool is_cvanta_io(CDB_ATOM_NODE const* atom);
  static bool is_fvanta_io(CDB_ATOM_NODE const* atom);
  // I/O whose input buffer feeds such an atom (anywhere in its flat fan-out) or whose
  // output buffer is driven by one (at its data input, else its output enable).
  static bool is_hps_io(CDB_ATOM_NODE const* atom);
  static bool is_mpfe_io(CDB_ATOM_NODE const* atom);
  static bool is_hssi_io(CDB_ATOM_NODE const* atom);
  // Whether a, directly before b, is a step of the I/O chain of such an atom.
  static bool is_hps_io_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b);
  static bool is_mpfe_io_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b);
  static bool is_hssi_io_link(CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b);
};
