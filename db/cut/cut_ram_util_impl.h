#pragma once
// The internal operations behind CUT_RAM_UTIL.
#include "cut_ram_util_sys.h"

class CDB_ATOM_OTERM;

class CUT_INTERNAL_API CUT_RAM_UTIL_IMPL {
 public:
  CUT_RAM_UTIL_IMPL() = delete;

  // The logical clock of a register group, whether its clock enable is used or bypassed
  // (also whether an enable port is driven), and which clear resets it. The values are
  // stored and compared.
  enum CLOCK_INFO : int { CLOCK_UNUSED = 0, CLOCK0 = 1, CLOCK1 = 2 };
  enum CE_INFO : int { CE_UNUSED = 0, CE_USED = 1, CE_BYPASSED = 2 };
  enum CLEAR_INFO : int { CLEAR_UNUSED = 0, CLEAR0 = 1, CLEAR1 = 2, ACLEAR = 3, SCLEAR = 4 };
  enum REGISTER_TYPE : int { INPUT_REGISTER = 0, CORE_REGISTER = 1, OUTPUT_REGISTER = 2 };

  // The clock-signal record: which enable ports are driven, then per port the input and
  // output clocks and the input, core and output enables. The builders write only the
  // fields their rules name; the rest keep their initial CE_UNUSED / CLOCK_UNUSED.
  struct CLOCK_SIGNALS {
    CE_INFO ena0_driven = CE_UNUSED, ena1_driven = CE_UNUSED, ena2_driven = CE_UNUSED, ena3_driven = CE_UNUSED;
    CLOCK_INFO a_clk_in = CLOCK_UNUSED, a_clk_out = CLOCK_UNUSED, b_clk_in = CLOCK_UNUSED, b_clk_out = CLOCK_UNUSED;
    CE_INFO a_ena_in = CE_UNUSED, a_ena_core = CE_UNUSED, a_ena_out = CE_UNUSED;
    CE_INFO b_ena_in = CE_UNUSED, b_ena_core = CE_UNUSED, b_ena_out = CE_UNUSED;
  };
  // The same for Kestramo RAMs, which have two enables and no core registers.
  struct KE_CLOCK_SIGNALS {
    CE_INFO ena0_driven = CE_UNUSED, ena1_driven = CE_UNUSED;
    CLOCK_INFO a_clk_in = CLOCK_UNUSED, a_clk_out = CLOCK_UNUSED, b_clk_in = CLOCK_UNUSED, b_clk_out = CLOCK_UNUSED;
    CE_INFO a_ena_in = CE_UNUSED, a_ena_out = CE_UNUSED, b_ena_in = CE_UNUSED, b_ena_out = CE_UNUSED;
  };
  struct CLEAR_SIGNALS {
    CLEAR_INFO a_clr_in = CLEAR_UNUSED, a_clr_out = CLEAR_UNUSED, b_clr_in = CLEAR_UNUSED, b_clr_out = CLEAR_UNUSED;
  };

  static void get_ram_clock_signals_info(CDB_ATOM_NODE const* atom, CLOCK_SIGNALS* signals);
  static void get_ke_ram_clock_signals_info(CDB_ATOM_NODE const* atom, KE_CLOCK_SIGNALS* signals);
  static void get_ram_clear_signals_info(CDB_ATOM_NODE const* atom, CLEAR_SIGNALS* signals);

  // The clock port of a register group; the end marker of the port types when none.
  static DB_INPUT_PORT_TYPE get_physical_port_clock_info(CDB_ATOM_NODE const* atom, CLOCK_INFO clock,
                                                         CDB_RAM_PORT_ENUM port, bool is_input);
  // The clock of a block whose input and output enables are bypassed differently: writes
  // *port_type only where a rule gives a clock, and writes a debug line for every group asked.
  static void get_physical_port_clock_of_bellcrest_bypass_ce_ram(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port,
                                                                 bool is_input, DB_INPUT_PORT_TYPE* port_type);
  static DB_INPUT_PORT_TYPE get_physical_port_clock_enable_info(CDB_ATOM_NODE const* atom, CLOCK_INFO clock,
                                                                CDB_RAM_PORT_ENUM port, REGISTER_TYPE register_type);
  // The clear of an input register from its use and select flags.
  static CLEAR_INFO get_clear_info(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CDB_RAM_FLAG_ENUM use_flag,
                                   CDB_RAM_FLAG_ENUM select_flag);
  static DB_INPUT_PORT_TYPE get_physical_port_clear_info(CDB_ATOM_NODE const* atom, CLEAR_INFO clear,
                                                         CDB_RAM_PORT_ENUM port);

  // Fills the set with the port's flags, from the per-port set or else the shared one;
  // an atom with neither is an internal error.
  static void get_ram_mode_by_value(CDB_ATOM_NODE const* atom, CDB_RAM_PORT_ENUM port, CUT_RAM_MODE* flags);

  // The duty-cycle correction of a RAM on the block type, on devices that correct RAMs:
  // on for medium blocks; on large blocks off, unless the user's option for the atom (or
  // for its first data output) asks for it.
  static void resolve_dcd_settings(CDB_ATOM_NODE* atom, CDB_RAM_BLOCK_TYPE_ENUM block_type);

  // The port of a data output term.
  static CDB_RAM_PORT_ENUM get_port_from_oterm(CDB_ATOM_OTERM const* oterm);
  // 2 for a RAM, 1 for another atom with a single logical depth.
  static unsigned get_num_ram_ports(CDB_ATOM_NODE const* atom);
  // The RAM atom's UNOC clock input.
  static DB_INPUT_PORT_TYPE get_unoc_clk_physical_port();
};
