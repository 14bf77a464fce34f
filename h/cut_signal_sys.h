#pragma once
// CUT_SIGNAL: what drives one input term. The source output term (null for a constant
// and for an unconnected term), whether the term inverts it, whether the term is
// connected, whether it uses a delay chain of the one type signals record (with the
// chain's index, -1 when none), and the term's global-routing type (0 is none and
// matches any type). VCC and GND are connected signals without a source, GND inverted.
// CUT_SIGNAL_PAIR holds two signals taken together.
#include <cstdint>

#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;

// The delay-chain type (DB_DELAY_CHAIN_TYPE) whose use signals record.
inline constexpr int CUT_SIGNAL_DELAY_CHAIN_TYPE = 8;

// How the port constructor reads a port that is missing or not connected.
enum CUT_SIGNAL_DISCONNECT_INTERPRET : int {
  CUT_SIGNAL_DISCONNECT_AS_UNCONNECTED = 0,
  // VCC or GND as the atom says the port defaults to; else unconnected.
  CUT_SIGNAL_DISCONNECT_AS_DEFAULT = 1,
  // GND for an active-high port, VCC for an active-low one.
  CUT_SIGNAL_DISCONNECT_AS_INACTIVE = 2,
  // VCC for an active-high port, GND for an active-low one.
  CUT_SIGNAL_DISCONNECT_AS_ACTIVE = 3,
};

class CUT_EXPORT CUT_SIGNAL {
 public:
  // The bits of a difference mask (0: equal).
  enum DIFFERENCE : unsigned {
    DIFF_CONNECTED = 2,
    DIFF_SOURCE = 4,
    DIFF_INVERTED = 8,
    DIFF_GLOBAL_TYPE = 16,  // both global types set and different
    DIFF_DELAY_CHAIN = 32,  // use or index of the delay chain
  };

  // The unconnected signal.
  CUT_SIGNAL() : m_inverted(false), m_connected(false), m_delay_chain_used(false) {}
  CUT_SIGNAL(CUT_SIGNAL const&) = default;
  CUT_SIGNAL& operator=(CUT_SIGNAL const&) = default;
  explicit CUT_SIGNAL(CDB_ATOM_ITERM const* iterm) : CUT_SIGNAL() { initialize_from_iterm(iterm); }
  // The signal at the atom's port (type, index), a disconnected port read as told.
  CUT_SIGNAL(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port, unsigned short index,
             CUT_SIGNAL_DISCONNECT_INTERPRET interpret);

  void initialize_from_iterm(CDB_ATOM_ITERM const* iterm);
  void initialize_to_vcc_or_gnd(bool vcc);

  bool is_equal_to(CUT_SIGNAL const& other) const;
  unsigned get_difference(CUT_SIGNAL const& other) const;
  // Equal signals match; the merged signal keeps a global type either side has.
  bool matches(CUT_SIGNAL const& other, CUT_SIGNAL* merged) const;

  CDB_ATOM_OTERM const* get_source_oterm() const { return m_source_oterm; }
  bool is_inverted() const { return m_inverted; }
  bool is_connected() const { return m_connected; }
  bool is_delay_chain_used() const { return m_delay_chain_used; }
  int get_delay_chain_index() const { return m_delay_chain_index; }
  int get_global_type() const { return m_global_type; }
  bool is_vcc() const { return is_constant() && !m_inverted; }
  bool is_gnd() const { return is_constant() && m_inverted; }

 private:
  bool is_constant() const { return m_connected && !m_source_oterm; }
  bool global_types_differ(CUT_SIGNAL const& other) const {
    return m_global_type != 0 && other.m_global_type != 0 && m_global_type != other.m_global_type;
  }
  void read_disconnected_port(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port,
                              CUT_SIGNAL_DISCONNECT_INTERPRET interpret);

  CDB_ATOM_OTERM const* m_source_oterm = nullptr;
  bool m_inverted : 1;
  bool m_connected : 1;
  bool m_delay_chain_used : 1;
  std::int32_t m_delay_chain_index = -1;
  std::int32_t m_global_type = 0;
};

class CUT_EXPORT CUT_SIGNAL_PAIR {
 public:
  CUT_SIGNAL_PAIR() = default;
  CUT_SIGNAL_PAIR(CUT_SIGNAL const& first, CUT_SIGNAL const& second) : m_first(first), m_second(second) {}
  CUT_SIGNAL_PAIR(CDB_ATOM_ITERM const* first, CDB_ATOM_ITERM const* second) : m_first(first), m_second(second) {}

  // Both signals match; the merged pair is written only then.
  bool matches(CUT_SIGNAL_PAIR const& other, CUT_SIGNAL_PAIR* merged) const;

  CUT_SIGNAL const& first() const { return m_first; }
  CUT_SIGNAL const& second() const { return m_second; }

 private:
  CUT_SIGNAL m_first;
  CUT_SIGNAL m_second;
};

CUT_EXPORT bool cut_are_signal_sources_equal(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b);
// The difference mask of a's signal against b's.
CUT_EXPORT unsigned cut_get_signal_difference(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b);
// Whether the terms carry the same signal once port polarity is taken into account:
// two terms on one source through ports of opposite polarity are identical when
// exactly one of them inverts. Null and unconnected terms are identical.
CUT_EXPORT bool cut_are_iterms_identical(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b);
