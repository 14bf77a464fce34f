#pragma once
// What the block-RAM (M20K) checks of the families share: the port-connected
// predicates, and the frame of one check with the notation its rules read (name, modes,
// operation mode, connected-port counts) and the rules most families apply alike.
#include <cstddef>
#include <memory>
#include <span>
#include <string>

#include "cdb/cdb_atom_term.h"
#include "cut_atom_legality_impl.h"
#include "cut_ram_util_sys.h"
#include "cut_util_sys.h"

class MSG_E;
class MSG_W;

// A connected input term used as the port type; special terms (CUT_UTIL's
// is_special_iterm_for_asm for the family) count only when admitted.
class CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED {
 public:
  CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED(DB_INPUT_PORT_TYPE port, DEV_FAMILY_ENUM family, bool admit_special);
  bool operator()(CDB_ATOM_ITERM const* term) const;

 private:
  DB_INPUT_PORT_TYPE m_port;
  bool m_admit_special;
  std::shared_ptr<CUT_UTIL const> m_util;  // built once, shared by the copies a count makes
};

// A connected (across hierarchy) output term used as the port type.
class CUT_ATOM_OTERM_IS_PORT_AND_CONNECTED {
 public:
  explicit CUT_ATOM_OTERM_IS_PORT_AND_CONNECTED(DB_OUTPUT_PORT_TYPE port) : m_port(port) {}
  bool operator()(CDB_ATOM_OTERM const* term) const;

 private:
  DB_OUTPUT_PORT_TYPE m_port;
};

// The atom's input (output) terms the predicate accepts, empty slots skipped.
std::ptrdiff_t cut_count_ram_iterms(CDB_ATOM_NODE const* atom, CUT_ATOM_ITERM_IS_PORT_AND_CONNECTED const& is_port);
std::ptrdiff_t cut_count_ram_oterms(CDB_ATOM_NODE const* atom, CUT_ATOM_OTERM_IS_PORT_AND_CONNECTED const& is_port);

// Posting for the RAM and LUT-RAM checks, each taking the message and deleting it: an
// error, located at the atom, clears the verdict; a warning is posted once per atom.
void cut_post_ram_error(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CDB_ATOM_NODE* atom, MSG_E* error);
void cut_post_ram_warning(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CDB_ATOM_NODE* atom, MSG_W* warning);

// What differs between the families' frames.
struct CUT_RAM_FAMILY {
  DEV_FAMILY_ENUM family;
  // The operation-mode flags in the order the family tests port A's mode for them.
  std::span<CDB_RAM_FLAG_ENUM const> kinds;
  // The atom uses clk1 when the joined mode holds one of these.
  CUT_RAM_MODE clk1_flags;
  // Port B writes when port A's mode holds one of these.
  CUT_RAM_MODE b_write_flags;
  // Whether R11 also examines a bidirectional dual-port RAM, not only a simple one.
  bool bidir_feed_through_checked = false;
};

// One block-RAM atom under examination. The constructor takes the atom's name and
// modes; read_connections() the rest of the notation, once the check is known to run.
class CUT_RAM_CHECK {
 public:
  CUT_RAM_CHECK(CUT_ATOM_LEGALITY_VISITOR_CORE& impl, CDB_ATOM_DYNAMIC* atom, CUT_RAM_FAMILY const& family);
  CUT_RAM_CHECK(CUT_RAM_CHECK const&) = delete;
  CUT_RAM_CHECK& operator=(CUT_RAM_CHECK const&) = delete;

  // Whether no rule runs: the family's skip switch is on or the atom is not modifiable.
  bool is_skipped(bool skip_switch) const { return skip_switch || !m_atom->is_modifiable(); }
  // The connected-port counts, the device's fitted-inputs flag, the operation mode and
  // its context text. A mode without an operation-mode flag is illegal: false, the error
  // posted, and the check goes no further.
  bool read_connections();

  // Posting: an error clears the verdict; a warning is posted once per atom, and a
  // suppressible one not at all when the instance disables its id. Each takes the
  // message and deletes it.
  void post_error(MSG_E* error) const;
  void post_warning(MSG_W* warning) const;
  void post_suppressible_warning(MSG_W* warning) const;

  // The shared rules.
  // R1; for a single-port RAM `single_port_b_addresses`, when given, takes the place of
  // the check that port B's address bus is unconnected.
  void check_extra_ports(void (*single_port_b_addresses)(CUT_RAM_CHECK const&) = nullptr) const;
  void check_data_widths() const;              // R2, R3
  void check_port_a_byte_enables() const;      // R4
  void check_bidir_byte_enables() const;       // R5
  void check_bidir_data_ports() const;         // R6
  void check_port_b_byte_enable_width() const;  // R7
  void check_port_b_byte_enables() const;       // R7, R8
  void check_addresses() const;                // R9
  void check_stuck_clocks() const;             // R10
  void check_stuck_clk1() const;               // R10 for clk1 alone, when the atom uses it
  void check_mixed_port_feed_through() const;  // R11
  // R12; without `status_rules` neither of its two rules on the ECC status output.
  void check_ecc(bool allow_x40_ecc, bool status_rules = true) const;
  // R1 to R4, then R5 and R6 for a bidirectional dual-port RAM.
  void check_data_ports() const;

  bool is_kind(CDB_RAM_FLAG_ENUM flag) const { return m_kind == flag; }
  bool b_writes() const { return m_ma.test_any(m_family.b_write_flags); }
  bool is_dual() const { return m_ma.test(CDB_RAM_DUAL_PORT) || m_ma.test(CDB_RAM_BIDIR_DUAL_PORT); }
  bool uses_clk1() const { return m_mc.test_any(m_family.clk1_flags); }
  // Neither post-fit mode nor the atom's post-fit bit.
  bool is_pre_fit() const { return !m_impl.m_post_fit_mode && !m_atom->test_bit(CDB_ATOM_BITS_POST_FIT); }
  // The connected input terms of the port type, special terms not admitted.
  std::ptrdiff_t count(DB_INPUT_PORT_TYPE port) const;

  CUT_ATOM_LEGALITY_VISITOR_CORE& m_impl;
  CDB_ATOM_DYNAMIC* const m_atom;
  CUT_RAM_FAMILY const& m_family;
  HDB_INSTANCE_NAME const* const m_iname;
  std::string const m_name;
  CUT_RAM_MODE const m_ma;
  CUT_RAM_MODE const m_mb;
  CUT_RAM_MODE const m_mc;
  bool const m_b_address_on_clk1;  // port B's mode holds flag 25 (read by R11)
  CDB_ATOM_ITERM* const m_clk0;
  CDB_ATOM_ITERM* const m_clk1;

  CDB_RAM_FLAG_ENUM m_kind = CDB_RAM_FLAG_UNKNOWN;
  std::string m_ctx;
  bool m_fitted_inputs_may_differ = false;  // the device's basic flag "DB"
  std::ptrdiff_t m_data_a = 0, m_data_b = 0;
  std::ptrdiff_t m_address_a = 0, m_address_b = 0;
  std::ptrdiff_t m_byte_enable_a = 0, m_byte_enable_b = 0;

 private:
  void check_data_width(CDB_RAM_PORT_ENUM port, std::ptrdiff_t connected, char const* what) const;
  void check_stuck_clock(CDB_ATOM_ITERM const* clock, char const* what) const;
  bool port_a_byte_enables_in_use() const;
};
