// The users' counter assignments of a PLL: output clocks forced onto counters
// (PLL_FORCE_OUTPUT_COUNTER) and the preserved counter order.
#include <bitset>
#include <list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cfg/cfg.h"
#include "cut_msgr_sys.h"
#include "cut_msgs.h"
#include "cut_pll_util_sys.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"

namespace {

using FORCING = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>;

// The forcing values name the output counters C0 to C9 in order.
static_assert(ACF_ENUM_VALUE_PLL_COUNTER_C9 - ACF_ENUM_VALUE_PLL_COUNTER_C0 ==
              CDB_PLL_COUNTER_TYPE_C9 - CDB_PLL_COUNTER_TYPE_C0);

// The counter a forcing value names; CDB_PLL_COUNTER_TYPE_INVALID for a value that
// names none.
CDB_PLL_COUNTER_TYPE_ENUM forced_counter(ACF_ENUM_VALUE_ENUM value) {
  // Values on either side of the C0 to C9 range are turned away here, so the offset computed below
  // stays between 0 and 9.
  if (value < ACF_ENUM_VALUE_PLL_COUNTER_C0 || value > ACF_ENUM_VALUE_PLL_COUNTER_C9)
    return CDB_PLL_COUNTER_TYPE_INVALID;
  // The value is carried over by its distance from C0: the forcing value for C3 lies 3 above its
  // C0 and becomes the counter type 3 above CDB_PLL_COUNTER_TYPE_C0. This needs both enums to list
  // the counters in the same order.
  return static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(CDB_PLL_COUNTER_TYPE_C0 + (value - ACF_ENUM_VALUE_PLL_COUNTER_C0));
}

char const* counter_text(CDB_PLL_COUNTER_TYPE_ENUM counter) {
  return ktl_get_translator<CDB_PLL_COUNTER_TYPE_ENUM>().get_user_string(counter);
}

bool is_counter_order_preserved(CDB_ATOM_NODE const* pll) {
  auto const* preserve = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(
      pll->get_instance_name(), ACF_VARIABLE_PRESERVE_PLL_COUNTER_ORDER, true);
  // A PLL without the option counts as not preserved.
  return preserve && preserve->get_value();
}

// One call's working state.
class COUNTER_ASSIGNMENT {
 public:
  // Both pointers may be null: without msgr nothing is reported, without pll_atom_to_write no
  // clock is moved.
  COUNTER_ASSIGNMENT(CDB_ATOM_NODE const* pll, CUT_MSGR* msgr, CDB_ATOM_NODE* pll_atom_to_write)
      : m_pll(pll), m_msgr(msgr), m_write(pll_atom_to_write) {
    m_local.m_debug_prefix = "PLL_UTIL";
  }

  // True when at least one assignment was honoured; refused ones alone give false.
  bool run() {
    bool const preserve = is_counter_order_preserved(m_pll);
    std::list<CUT_PLL_OUTPUT_CLOCK> clocks;
    CUT_PLL_UTIL::get_used_output_clocks_list(m_pll, &clocks);
    // List order settles conflicts: the first clock to ask for a counter gets it, and a later one
    // asking for the same counter is refused. The list is filled before the loop, so moving clocks
    // on the atom does not change what is walked.
    for (CUT_PLL_OUTPUT_CLOCK const& clock : clocks) process(clock);
    if (m_msgr) report(preserve);
    return m_forced;
  }

 private:
  void process(CUT_PLL_OUTPUT_CLOCK const& clock) {
    CDB_ATOM_OTERM const* oterm = m_pll->get_output_term_by_type(clock.port_type, clock.index);
    HDB_INSTANCE_NAME const* name = oterm ? oterm->get_instance_name() : nullptr;
    FORCING const* forcing =
        name ? FORCING::get_single_option(name, ACF_VARIABLE_PLL_FORCE_OUTPUT_COUNTER, false) : nullptr;
    // A clock without a terminal, name or assignment ends up here too and is skipped without a
    // message.
    if (!forcing || forcing->get_value() == ACF_ENUM_VALUE_INVALID) return;
    CDB_PLL_COUNTER_TYPE_ENUM const counter = forced_counter(forcing->get_value());
    if (counter == CDB_PLL_COUNTER_TYPE_INVALID) return refuse(oterm, name, forcing->get_value_text());
    // If clocks 0 and 1 both ask for C2, clock 0 takes it and clock 1 is refused with the
    // counter's name in the warning.
    if (m_taken.test(counter)) return refuse(oterm, name, counter_text(counter));
    // The flag is set even when the call neither reports nor writes; refused assignments never get
    // this far.
    forcing->get_assignment()->set_flag(HDB_ASSIGNMENT::FLAG_MATCHED);
    honour(clock, oterm, name, counter);
  }

  void refuse(CDB_ATOM_OTERM const* oterm, HDB_INSTANCE_NAME const* name, std::string const& what) {
    if (m_msgr) m_local.add(MSG_CUT::W::PLL_OUTPUT_COUNTER_FORCED_ASSMT_IGNORED(name->get_short_hpath(), what), oterm);
    m_ignored = true;
  }

  void honour(CUT_PLL_OUTPUT_CLOCK const& clock, CDB_ATOM_OTERM const* oterm, HDB_INSTANCE_NAME const* name,
              CDB_PLL_COUNTER_TYPE_ENUM counter) {
    if (m_write) {
      // The port type matters only for writing, because change_clkout is given the clock's index
      // but not its port.
      if (clock.port_type != DB_OPORT_PLL_IO_CLOCK0) KINTERNAL_ERROR("port_type == DB_CLOCK_OUT");
      CUT_PLL_UTIL::change_clkout(m_write, clock.index, counter);
    }
    if (m_msgr)
      m_local.add(MSG_CUT::I::PLL_OUTPUT_COUNTER_FORCED_BY_ASSMT(name->get_short_hpath(), counter_text(counter)), oterm);
    // Clock n belongs on Cn by default order: clock 2 forced onto C2 changes nothing, clock 2
    // forced onto C4 counts as reordered.
    if (static_cast<std::uint16_t>(counter - CDB_PLL_COUNTER_TYPE_C0) != clock.index) m_reordered = true;
    m_taken.set(counter);
    m_forced = true;
  }

  // Called only with a messenger. One refusal is enough to make the summary a warning, even if
  // other clocks were honoured.
  void report(bool preserve) {
    std::string const path = m_pll->get_instance_name() ? m_pll->get_instance_name()->get_hierarchy_path() : "";
    MSG_POST* summary = nullptr;
    if (m_ignored)
      summary = MSG_CUT::W::PLL_OUTPUT_COUNTERS_FORCED_AND_IGNORED(path);
    else if (m_forced)
      summary = MSG_CUT::I::PLL_OUTPUT_COUNTERS_FORCED(path);
    if (summary) {
      // The queued per-clock messages go under the summary before it is handed to the caller's
      // messenger.
      m_local.transfer_to(summary);
      m_msgr->add(summary, m_pll);
    }
    if (preserve && m_reordered)
      m_msgr->add(MSG_CUT::W::PLL_FORCE_OUTPUT_COUNTER_OVERRIDES_PRESERVE_PLL_COUNTER_ORDER(path), m_pll);
  }

  CDB_ATOM_NODE const* m_pll;
  CUT_MSGR* m_msgr;
  CDB_ATOM_NODE* m_write;
  // Holds the per-clock messages back until the whole list is walked, since only then is the kind
  // of summary known.
  CUT_MSGR m_local{CUT_MSGR::QUEUE_MESSAGES};
  // Indexed by the counter type's own enum value, not by its distance from C0.
  std::bitset<CDB_PLL_COUNTER_TYPE_END> m_taken;
  bool m_forced = false;
  bool m_ignored = false;
  bool m_reordered = false;
};

void add_cause(std::string* reason, char const* separator, char const* cause) {
  // Callers may pass a null reason when they want only the yes or no answer.
  if (!reason) return;
  if (!reason->empty()) *reason += separator;
  *reason += cause;
}

constexpr char const* FORCED_CAUSE = "PLL_FORCE_OUTPUT_COUNTER option was specified on at least one clock output";
constexpr char const* ADVANCED_CAUSE = "advanced parameters are being used";

}  // namespace

bool CUT_PLL_UTIL::check_and_process_pll_counter_user_assignment(CDB_ATOM_NODE const* pll_atom, CUT_MSGR* msgr,
                                                                 CDB_ATOM_NODE* pll_atom_to_write) {
  KASSERT(pll_atom != 0);
  // Clocks are read through one pointer and moved through the other, so both must name the same
  // atom.
  if (pll_atom_to_write) KASSERT(pll_atom == pll_atom_to_write);
  return COUNTER_ASSIGNMENT(pll_atom, msgr, pll_atom_to_write).run();
}

// True if any cause holds. The checks go on after the first hit so that reason lists the causes
// together, for example "PLL_PRESERVE_COUNTER_ORDER option is enabled, advanced parameters are
// being used".
bool CUT_PLL_UTIL::is_force_user_counter_order(CDB_ATOM_NODE const* pll, std::string* reason) {
  KASSERT(pll != 0);
  if (reason) reason->clear();
  bool forced = false;
  if (is_counter_order_preserved(pll)) {
    add_cause(reason, ", ", "PLL_PRESERVE_COUNTER_ORDER option is enabled");
    // With the order preserved the answer is already true; this silent run without messages or
    // writes only decides whether the second cause is added.
    if (check_and_process_pll_counter_user_assignment(pll, nullptr, nullptr)) add_cause(reason, ", ", FORCED_CAUSE);
    forced = true;
  } else if (check_and_process_pll_counter_user_assignment(pll, nullptr, nullptr)) {
    add_cause(reason, ", ", FORCED_CAUSE);
    forced = true;
  }
  // Reconfiguration counts only where counter rotation is not supported with it; otherwise the
  // advanced parameters are still checked on their own below.
  if (is_using_scan_reconfig(pll) && !is_counter_rotation_with_scan_reconfig_supported(pll)) {
    add_cause(reason, ", ", "real-time reconfiguration is being used");
    if (is_user_specified_as_advanced(pll)) add_cause(reason, ", ", ADVANCED_CAUSE);
    forced = true;
  } else if (is_user_specified_as_advanced(pll)) {
    add_cause(reason, ", ", ADVANCED_CAUSE);
    forced = true;
  }
  // Constructed on the first call and kept for the life of the process.
  static CFG_READ_ONCE_SWITCH const ini_forced("cut_map_pll_clkout_index_to_counter", false);
  if (ini_forced.is_on()) {
    add_cause(reason, "; ", "ini forced");
    forced = true;
  }
  return forced;
}
