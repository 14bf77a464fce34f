/*
 * Carries the description of one latch as a plain copyable value: role flags, port assignments and
 * a few mode values. The setters store without checking anything, while the getters, apart from
 * valid(), go through one guard that tests the validity flag first. A producer can therefore fill
 * the fields in any order, and a consumer asks valid() before reading the rest.
 */
#pragma once
// The latch descriptor: how a latch built out of logic cells uses an atom's ports. A
// port that is not used holds its enumeration's bound. A default descriptor is valid;
// every getter but valid() is an internal error on one that is not.
#include <cstdint>
#include <ostream>

#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"

// How the enable of a latch is meant to act: either way, or through an inversion or not.
enum CDB_LATCH_ENABLE_MODE_ENUM : int {
  // Zero, so it is also what the value-initialized m_enable_mode starts as.
  CDB_LATCH_ENABLE_MODE_ANY = 0,
  CDB_LATCH_ENABLE_MODE_INVERTED = 1,
  CDB_LATCH_ENABLE_MODE_NON_INVERTED = 2,
};

class CDB_ATOM_LATCH_INFO {
 public:
  CDB_ATOM_LATCH_INFO() = default;
  // Virtual because dump() can be overridden, so a derived descriptor may be deleted through a
  // pointer to this class.
  virtual ~CDB_ATOM_LATCH_INFO() = default;
  CDB_ATOM_LATCH_INFO(CDB_ATOM_LATCH_INFO const&) = default;
  CDB_ATOM_LATCH_INFO& operator=(CDB_ATOM_LATCH_INFO const&) = default;

  bool valid() const { return m_valid; }
  bool is_latch() const { return checked(m_is_latch); }
  // Head and tail are independent flags: setting one changes neither the other nor is_latch.
  bool is_latch_head() const { return checked(m_is_latch_head); }
  bool is_latch_tail() const { return checked(m_is_latch_tail); }
  // An unused port is returned as the enumeration's bound, so compare with dsym_get_max_enum
  // before using the result as a port.
  DB_OUTPUT_PORT_TYPE get_latch_output_port() const { return checked(m_output_port); }
  DB_INPUT_PORT_TYPE get_latch_feedback_port() const { return checked(m_feedback_port); }
  DB_INPUT_PORT_TYPE get_latch_clear_port() const { return checked(m_clear_port); }
  DB_INPUT_PORT_TYPE get_latch_preset_port() const { return checked(m_preset_port); }
  DB_INPUT_PORT_TYPE get_latch_enable_port() const { return checked(m_enable_port); }
  // The two further input ports, 0 and 1.
  DB_INPUT_PORT_TYPE get_latch_further_port(unsigned which) const { return checked(m_further_ports[which & 1u]); }
  DB_INPUT_PORT_TYPE get_latch_tail_port() const { return checked(m_tail_port); }
  std::uint32_t get_latch_aux_value() const { return checked(m_aux_value); }
  CDB_LATCH_ENABLE_MODE_ENUM get_latch_enable_mode() const { return checked(m_enable_mode); }
  int get_latch_rdb_wrb_mode() const { return checked(m_rdb_wrb_mode); }

  // Changes only the flag. The other fields keep their values while the descriptor is invalid and
  // can be read again once it is set back to true.
  void set_valid(bool valid) { m_valid = valid; }
  void set_is_latch(bool on) { m_is_latch = on; }
  void set_is_latch_head(bool on) { m_is_latch_head = on; }
  void set_is_latch_tail(bool on) { m_is_latch_tail = on; }
  void set_latch_output_port(DB_OUTPUT_PORT_TYPE port) { m_output_port = port; }
  void set_latch_feedback_port(DB_INPUT_PORT_TYPE port) { m_feedback_port = port; }
  void set_latch_clear_port(DB_INPUT_PORT_TYPE port) { m_clear_port = port; }
  void set_latch_preset_port(DB_INPUT_PORT_TYPE port) { m_preset_port = port; }
  void set_latch_enable_port(DB_INPUT_PORT_TYPE port) { m_enable_port = port; }
  // Only the lowest bit of the index counts, as in the getter, so the access stays inside the
  // two-element array: 0 and 2 both reach entry 0, 1 and 3 both reach entry 1.
  void set_latch_further_port(unsigned which, DB_INPUT_PORT_TYPE port) { m_further_ports[which & 1u] = port; }
  void set_latch_tail_port(DB_INPUT_PORT_TYPE port) { m_tail_port = port; }
  void set_latch_aux_value(std::uint32_t value) { m_aux_value = value; }
  void set_latch_enable_mode(CDB_LATCH_ENABLE_MODE_ENUM mode) { m_enable_mode = mode; }
  void set_latch_rdb_wrb_mode(int mode) { m_rdb_wrb_mode = mode; }

  // One line naming the flags and ports.
  virtual void dump(std::ostream& out) const {
    // Reads the members directly instead of through the getters, so an invalid descriptor can be
    // dumped too.
    out << "latch info: valid=" << m_valid << " latch=" << m_is_latch << " head=" << m_is_latch_head
        << " tail=" << m_is_latch_tail << " out=" << dsym_enum_to_string(m_output_port)
        << " feedback=" << dsym_enum_to_string(m_feedback_port) << " clear=" << dsym_enum_to_string(m_clear_port)
        << " preset=" << dsym_enum_to_string(m_preset_port) << " enable=" << dsym_enum_to_string(m_enable_port)
        << " tail_port=" << dsym_enum_to_string(m_tail_port) << " enable_mode=" << static_cast<int>(m_enable_mode)
        << " rdb_wrb_mode=" << m_rdb_wrb_mode << '\n';
  }

 private:
  template <class T>
  T checked(T member) const {
    // The flag is tested on every guarded read, so the result follows the latest set_valid call.
    KASSERT(valid());
    return member;
  }
  // Static, so the member initializers below can call it while the object is still being built.
  static DB_INPUT_PORT_TYPE no_input() { return dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }

  // True together with m_is_latch false: a fresh descriptor is a readable answer meaning "not a
  // latch".
  bool m_valid = true;
  bool m_is_latch = false;
  bool m_is_latch_head = false;
  bool m_is_latch_tail = false;
  DB_OUTPUT_PORT_TYPE m_output_port = dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>();
  DB_INPUT_PORT_TYPE m_feedback_port = no_input();
  DB_INPUT_PORT_TYPE m_clear_port = no_input();
  DB_INPUT_PORT_TYPE m_preset_port = no_input();
  DB_INPUT_PORT_TYPE m_enable_port = no_input();
  DB_INPUT_PORT_TYPE m_further_ports[2] = {no_input(), no_input()};
  std::uint32_t m_aux_value = 0;
  DB_INPUT_PORT_TYPE m_tail_port = no_input();
  CDB_LATCH_ENABLE_MODE_ENUM m_enable_mode{};
  // Stored and returned as a plain int; nothing in this class interprets it or limits its range.
  int m_rdb_wrb_mode = 0;
};
