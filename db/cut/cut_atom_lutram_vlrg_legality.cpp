// The checks of the VLRG registers that feed a LUT-RAM's clear, ena1 or read address.
#include <memory>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_util_sys.h"
#include "cut_clock_sources.h"
#include "cut_device_information_util_sys.h"
#include "cut_msgs.h"
#include "cut_vlrg_util_sys.h"
#include "dev/vlrg_util.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"

namespace {

// What the two families' checkers do differently.
struct VLRG_CHECKER {
  char const* name;
  bool clock_failure_passes_clear_and_ena1;  // only the read address fails on its clock
  bool read_and_write_clocks_must_agree;     // rule V2
  // Takes the register's fanout count; true refuses the LUT-RAM.
  bool (*fanout_fails)(unsigned count);      // rule V4
};
// Exactly one destination is accepted, so counts of 0 and 2 both fail.
constexpr VLRG_CHECKER k_wyvrel{"wyvrel_lutram_check_vlrg_legality", false, true,
                                [](unsigned count) { return count != 1; }};
// Up to two destinations are accepted: a count of 2 passes here, while 3 fails.
constexpr VLRG_CHECKER k_kestramo{"kestramo_lutram_check_vlrg_legality", true, false,
                                  [](unsigned count) { return count > 2; }};

// A clock tied to VCC or GND counts as no clock, so it takes no part in the clock comparisons.
bool is_live(CDB_ATOM_ITERM const* term) { return cdb_is_connected(term, false) && !term->is_vcc_or_gnd(); }

std::string short_name_of(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return name ? name->get_short_hpath() : std::string();
}

// Anything other than clear and ena1 is taken as the read address; run() has already refused ports
// outside the three, so the last return stands for DB_IPORT_PORT_B_ADDRESS alone.
int location_kind_of(DB_INPUT_PORT_TYPE port) {
  if (port == DB_IPORT_CLEAR) return VLRG::LAB_VLRG_TYPE_CLEAR;
  if (port == DB_IPORT_CLOCK_ENABLE1) return VLRG::LAB_VLRG_TYPE_CLOCK_ENABLE1;
  return VLRG::LAB_VLRG_TYPE_READ_ADDRESS;
}

// Checks one port of one LUT-RAM. The object borrows what it is given, including the name by
// reference, so it must not outlive the call that builds it; the entry functions use it as a
// temporary.
class VLRG_CHECK {
 public:
  VLRG_CHECK(VLRG_CHECKER const& checker, CDB_ATOM_DYNAMIC* atom, std::string const& name, DB_INPUT_PORT_TYPE port,
             CDB_ATOM_ITERM const* write_clock, CDB_ATOM_ITERM const* read_clock, MSG_E** msg)
      : m_checker(checker), m_atom(atom), m_name(name), m_port(port), m_write_clock(write_clock),
        m_read_clock(read_clock), m_msg(msg) {}

  // Returns true when the port passes and leaves the caller's message alone; false comes with
  // *m_msg set by fail(). The first broken rule ends the check, so at most one message results.
  bool run() {
    if (m_port != DB_IPORT_CLEAR && m_port != DB_IPORT_CLOCK_ENABLE1 && m_port != DB_IPORT_PORT_B_ADDRESS)
      KINTERNAL_ERROR("iterm_type == ::DB_IPORT_CLEAR || iterm_type == ::DB_IPORT_CLOCK_ENABLE1 || iterm_type == "
                      "::DB_IPORT_PORT_B_ADDRESS");
    // The helpers below read m_register without a null test, so it is stored and tested before
    // they run.
    m_register = vlrg_register();
    if (!m_register) return true;
    m_register_name = short_name_of(m_register);
    // On kestramo, a clock mismatch on clear or ena1 returns true from here, so the simple-FF and
    // fanout rules are not reached for that register.
    if (!clocked_like_lutram()) return clock_failure();
    // A read address register needs only the clock and simple-FF tests; the V2 and fanout rules
    // below are for clear and ena1.
    if (m_port == DB_IPORT_PORT_B_ADDRESS)
      return is_simple() || fail("read address register is not simple FF", simple_ff_error());
    bool const clear = m_port == DB_IPORT_CLEAR;
    // clocked_like_lutram() looks at the write clock alone when both are live, so a differing read
    // clock shows up only here. With write clock A, read clock B and a register on A, the earlier
    // test passes and this one fails on wyvrel.
    if (m_checker.read_and_write_clocks_must_agree && is_live(m_write_clock) && is_live(m_read_clock) &&
        !cut_clock_sources_are_the_same(m_write_clock, m_read_clock))
      return fail("LUTRAM uses different read and write clock",
                  clear ? MSG_CUT::E::LUTRAM_SCLEAR_VLRG_REG_DIFF_READ_AND_WRITE_CLOCK_SOURCE(m_name, m_register_name)
                        : MSG_CUT::E::LUTRAM_CLK_ENA1_VLRG_REG_DIFF_READ_AND_WRITE_CLOCK_SOURCE(m_name,
                                                                                                m_register_name));
    if (!is_simple())
      return fail(clear ? "sclear register is not simple FF" : "read clock enable register is not simple FF",
                  simple_ff_error());
    if (m_checker.fanout_fails(m_register->get_number_of_fanout()))
      return fail(clear ? "sclear register feeds multiple destinations"
                        : "read/write clock enable register feeds multiple destinations",
                  MSG_CUT::E::LUTRAM_DRIVEN_BY_MULTIPLE_VLRG_REG_DESTINATIONS(m_register_name, m_name,
                                                                                clear ? "clr" : "ena1"));
    return true;
  }

 private:
  // The placed VLRG register in a location of the port's kind that drives the port; null
  // when the port passes without further checks.
  CDB_ATOM_NODE const* vlrg_register() const {
    DYGR_DIE_INFO const* die = CUT_DEVICE_INFORMATION_UTIL::get_valid_device_dygr_die_info();
    CDB_ATOM_ITERM const* term = m_atom->get_input_term_by_type(m_port, 0);
    if (!term || !cdb_is_connected(term)) KINTERNAL_ERROR("::cdb_is_connected(iterm)");
    CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::FLATTEN);
    CDB_ATOM_NODE const* reg = source ? source->get_atom() : nullptr;
    // Each of these means there is no placed VLRG register to judge, so the port passes rather
    // than fails. The index is compared with -1 here, before the cast below would turn it into a
    // large unsigned value.
    if (!reg || !reg->is_ff() || !CUT_ATOM_UTIL::is_vlrg_marked_reg_with_place_check(reg, true) || !die ||
        reg->get_location_index() == -1)
      return nullptr;
    std::shared_ptr<VLRG::UTIL> const vlrg = VLRG::UTIL::obtain(DMGR_UTILITY::get_current_device());
    if (!vlrg) return nullptr;
    unsigned const index = static_cast<unsigned>(reg->get_location_index());
    // A register that sits in a clear location but drives ena1 gives null, and the port passes.
    return vlrg->get_lab_vlrg_type(index) == location_kind_of(m_port) ? reg : nullptr;
  }

  // The register's clock is connected and, when the LUT-RAM has a live clock, the write
  // clock's (else the read clock's).
  bool clocked_like_lutram() const {
    CDB_ATOM_ITERM const* clock = m_register->get_input_term_by_type(DB_CLOCK, 0);
    // Tested before the LUT-RAM's clocks, so an unclocked register fails even when the LUT-RAM has
    // no live clock.
    if (!cdb_is_connected(clock)) return false;
    if (is_live(m_write_clock)) return cut_clock_sources_are_the_same(m_write_clock, clock);
    if (is_live(m_read_clock)) return cut_clock_sources_are_the_same(m_read_clock, clock);
    return true;
  }

  // Chooses the outcome of a clock mismatch by port and family. The read address is tested before
  // the family's flag, so it fails in both.
  bool clock_failure() {
    msg_vdebug_impl(2, "%s L%d: FF atom, (Atom Id: %d) %s", m_checker.name, __LINE__,
                    static_cast<int>(m_register->get_id()), m_register_name.c_str());
    msg_vdebug_impl(2, "%s L%d: LUTRAM atom, (Atom Id: %d) %s", m_checker.name, __LINE__,
                    static_cast<int>(m_atom->get_id()), m_name.c_str());
    if (m_port == DB_IPORT_PORT_B_ADDRESS)
      return fail("Port B Read Address LEIM VLRG uses different read clock source with LUTROM",
                  MSG_CUT::E::LUTRAM_READ_ADDRESS_VLRG_REG_DIFF_READ_CLOCK_SOURCE(m_name, m_register_name));
    if (m_checker.clock_failure_passes_clear_and_ena1) return true;
    if (m_port == DB_IPORT_CLEAR)
      return fail("sclear VLRG uses different read and write clock source with LUTRAM",
                  MSG_CUT::E::LUTRAM_SCLEAR_VLRG_REG_DIFF_CLOCK_SOURCE(m_name, m_register_name));
    return fail("CEN VLRG uses different read and write clock source with LUTRAM",
                MSG_CUT::E::LUTRAM_CLK_ENA1_VLRG_REG_DIFF_READ_AND_WRITE_CLOCK_SOURCE(m_name, m_register_name));
  }

  bool is_simple() const { return CUT_VLRG_UTIL::is_ff_atom_a_simple_ff(m_register); }
  // The register is named first and the LUT-RAM second, the reverse of the clock messages.
  MSG_E* simple_ff_error() const { return MSG_CUT::E::LUTRAM_VLRG_REG_SHALL_BE_SIMPLE_FF(m_register_name, m_name); }

  // The rule's debug line names the checker first, as the clock lines do.
  bool fail(char const* rule, MSG_E* error) {
    msg_vdebug_impl(2, "%s: %s", m_checker.name, rule);
    // The message is tied to the LUT-RAM, not to the register that broke the rule.
    cdb_add_msg_location(error, m_atom, false);
    *m_msg = error;
    // The result is false in every case, which lets callers write the rule, the message and the
    // return as one statement.
    return false;
  }

  VLRG_CHECKER const& m_checker;
  CDB_ATOM_DYNAMIC* m_atom;
  // Bound to the by-value name parameter of the entry function, which lives until that call
  // returns.
  std::string const& m_name;
  DB_INPUT_PORT_TYPE m_port;
  CDB_ATOM_ITERM const* m_write_clock;
  CDB_ATOM_ITERM const* m_read_clock;
  MSG_E** m_msg;
  CDB_ATOM_NODE const* m_register = nullptr;
  std::string m_register_name;
};

}  // namespace

bool CUT_ATOM_LEGALITY_VISITOR_CORE::wyvrel_lutram_check_vlrg_legality(CDB_ATOM_DYNAMIC* atom, std::string name,
                                                                DB_INPUT_PORT_TYPE port, CDB_ATOM_ITERM* write_clock,
                                                                CDB_ATOM_ITERM* read_clock, MSG_E** msg) {
  return VLRG_CHECK(k_wyvrel, atom, name, port, write_clock, read_clock, msg).run();
}

bool CUT_ATOM_LEGALITY_VISITOR_CORE::kestramo_lutram_check_vlrg_legality(CDB_ATOM_DYNAMIC* atom, std::string name,
                                                                  DB_INPUT_PORT_TYPE port, CDB_ATOM_ITERM* write_clock,
                                                                  CDB_ATOM_ITERM* read_clock, MSG_E** msg) {
  return VLRG_CHECK(k_kestramo, atom, name, port, write_clock, read_clock, msg).run();
}
