// The users' PLL Compensation and counter assignments on a PLL and what it feeds, with
// the log record of what ends up compensated.
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_msgs.h"
#include "cut_pll_computation_names.h"
#include "cut_pll_computation_util_impl.h"
#include "cut_pll_util_sys.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_derived_option.h"
#include "hdb/hdb_instance_name.h"
#include "hut/cdb_msg_location.h"
#include "logdb/logdb_database.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "wys/wys_info.h"

namespace {

constexpr CDB_ATOM_BITS_ENUM ZERO_DELAY_BUFFER_BIT = CDB_ATOM_BITS_18;
constexpr CDB_ATOM_BITS_ENUM EXTERNAL_FEEDBACK_BIT = CDB_ATOM_BITS_20;
constexpr CDB_ATOM_BITS_ENUM SOURCE_SYNCHRONOUS_BIT = CDB_ATOM_BITS_45;
// The log record kind of a PLL's compensation.
constexpr int PLL_COMPENSATION_RECORD = 19;
constexpr int PORT_MAP_PHYS_IMPL = 1;

bool bit_is_legal_and_set(CDB_ATOM_NODE const* atom, CDB_ATOM_BITS_ENUM bit) {
  return atom->bit_is_legal(bit) && atom->test_bit(bit);
}

// No name, no option and an option that is off all give false, so a caller cannot tell an explicit
// off from an assignment nobody made.
bool is_compensation_asked(HDB_INSTANCE_NAME const* name) {
  if (!name) return false;
  auto const* option = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(name, ACF_VARIABLE_PLL_COMPENSATE, true);
  return option && option->get_value();
}

// The instance naming a destination: its preferred output terminal's, else its own.
HDB_INSTANCE_NAME const* visible_instance(CDB_ATOM_NODE const* node) {
  CDB_ATOM_OTERM const* oterm = node->get_primary_oterm();
  HDB_INSTANCE_NAME const* name = oterm ? oterm->get_instance_name() : nullptr;
  return name ? name : node->get_instance_name();
}

std::string short_path(HDB_INSTANCE_NAME const* name) {
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
}

std::string visible_name(CDB_ATOM_NODE const* node) { return short_path(visible_instance(node)); }

std::string port_name(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return WYS_INFO::get_output_port_map_value(atom->get_wysiwyg_type(), port, PORT_MAP_PHYS_IMPL).port_name;
}

// Keeps the order of the list. Callers rely on it, since the first entry is the one that stays
// compensated when only one may.
std::vector<CDB_ATOM_NODE*> compensated_of(CUT_ATOM_IO const* io, std::list<CDB_ATOM_NODE*> const& nodes) {
  std::vector<CDB_ATOM_NODE*> compensated;
  for (CDB_ATOM_NODE* node : nodes)
    if (io->is_pll_compensated(node)) compensated.push_back(node);
  return compensated;
}

void append_name(std::string* text, CDB_ATOM_NODE const* node) {
  if (!text->empty()) *text += "; ";
  *text += visible_name(node);
}

// Clears every compensated node after the first, each reported under `parent` by the
// message `ignored` makes of its name.
template <class IGNORED>
void clear_later_compensated(CUT_ATOM_IO* io, std::vector<CDB_ATOM_NODE*> const& compensated, MSG_POST* parent,
                             IGNORED const& ignored) {
  // Starts at 1 because entry 0 is the survivor; with one entry or none nothing happens. The
  // vector was collected beforehand, so clearing flags does not disturb the walk.
  for (std::size_t i = 1; i < compensated.size(); ++i) {
    io->set_pll_compensated(compensated[i], false);
    MSG_POST* sub = ignored(visible_name(compensated[i]));
    CUT_MSGR::add_locations(sub, compensated[i]);
    parent->add_sub_msg(sub);
  }
}

}  // namespace

// Stops at the first name with the option on, so the debug line shows the name that carried the
// assignment. It only ever sets the flag: an option that is off leaves an earlier mark in place.
void cut_set_user_asg(CUT_ATOM_IO* io, CDB_ATOM_NODE* node) {
  CDB_ATOM_OTERM const* oterm = node->get_primary_oterm();
  for (HDB_INSTANCE_NAME const* name : {oterm ? oterm->get_instance_name() : nullptr, node->get_instance_name()}) {
    if (!is_compensation_asked(name)) continue;
    io->set_pll_compensated(node, true);
    msg_vdebug_impl(2, "Output pin %s compensated by pll logic option is set to on", short_path(name).c_str());
    return;
  }
}

// Works in three steps: picks the output port and index to compensate for, gathers the pins that
// output reaches, then brings the marked pins down to exactly one. True means the rule had to
// choose the pin itself, and text then names it; on false text is untouched.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::apply_pin_compensation_rule(CUT_ATOM_IO* io, CDB_ATOM_NODE* atom,
                                                                std::string const& pll, std::string* text) {
  bool const separate = CUT_PLL_UTIL::is_separate_extclk_supported(atom);
  int const outputs = separate ? CUT_PLL_UTIL::get_num_of_extclk(atom) : m_queries->get_num_of_clk(atom);
  // The index is the distance from this base, so a compensate clock two above it selects output 2.
  int const base = separate ? CDB_PLL_CLOCK_TYPE_EXTCLK0 : CDB_PLL_CLOCK_TYPE_CLK0;
  std::string name = port_name(atom, separate ? DB_OPORT_PLL_IO_CLOCK1 : DB_OPORT_PLL_IO_CLOCK0);
  DB_OUTPUT_PORT_TYPE port = CUT_PLL_UTIL::get_extclk_port_type(atom);
  int index = -1;
  if (!bit_is_legal_and_set(atom, EXTERNAL_FEEDBACK_BIT)) {
    // A compensate clock naming no clock output (-1 here for every PLL) leaves
    // nothing to compensate.
    CDB_PLL_CLOCK_TYPE_ENUM const comp = m_queries->get_compensate_clock(atom);
    int const last = separate ? CDB_PLL_CLOCK_TYPE_EXTCLK3 : CDB_PLL_CLOCK_TYPE_CLK9;
    if (comp < base || comp > last) return false;
    index = static_cast<short>(comp - base);
    // The test above uses the fixed enumeration range, this one the atom's own count. With 5
    // outputs and no separate external clocks, index 7 passes the first and ends here in an
    // internal error.
    if (index < 0 || index >= outputs) KINTERNAL_ERROR("Zero delay buffer compensate clk is not valid");
  } else if (CUT_PLL_UTIL::is_feedback_source_specification_supported(atom)) {
    index = CUT_PLL_UTIL::get_feedback_source(atom);
    if (index < 0 || index >= outputs) KINTERNAL_ERROR("feedback_source value is out of bound");
  } else {
    // Here index stays -1, which marks a port without an index: the messages then show the bare
    // port name.
    port = DB_OPORT_PLL_FEEDBACK_OUT;
    name = port_name(atom, port);
  }
  bool core = false;
  std::list<CDB_ATOM_NODE*> dedicated, pins;
  // The -1 must become 0 before the conversion, since as an unsigned short it would turn into
  // 65535.
  get_output_destination_types(atom, port, static_cast<unsigned short>(index < 0 ? 0 : index), &core, &dedicated,
                               &pins);
  // The assignments have to reach the flags before compensated_of reads them; marks the pins
  // already carried count as well.
  for (CDB_ATOM_NODE* pin : pins) cut_set_user_asg(io, pin);
  std::vector<CDB_ATOM_NODE*> const compensated = compensated_of(io, pins);
  std::string const port_text = index < 0 ? name : cut_get_formatted_str("%s[%d]", name.c_str(), index);
  if (compensated.empty() && pins.empty()) {
    MSG_POST* msg = MSG_CUT::E::PLL_EXTERNAL_FEEDBACK_CLOCK_OUTPUT_NOT_CONNECTED_TO_A_PIN_ERROR(atom->get_string_hpath());
    cdb_add_msg_location(msg, atom, false);
    msg->post();
    delete msg;
    return false;
  }
  if (compensated.empty()) {
    CDB_ATOM_NODE* first = pins.front();
    io->set_pll_compensated(first, true);
    *text = visible_name(first);
    m_msgr.add(MSG_CUT::I::CUT_ZEM_PLL_SET_PLL_COMPENSATE(*text, port_text, pll), first, atom);
    return true;
  }
  // One marked pin is already the wanted state, so nothing is reported and the caller writes no
  // log record.
  if (compensated.size() == 1) return false;
  // With pins A, B and C of which B and C are marked, B stays, C is cleared and reported under the
  // warning, and text becomes B.
  MSG_POST* warning = MSG_CUT::W::CUT_ZEM_PLL_TOO_MANY_PLL_COMPENSATE(port_text, pll);
  *text = visible_name(compensated.front());
  clear_later_compensated(io, compensated, warning,
                          [](std::string const& pin) { return MSG_CUT::W::CUT_ZEM_PLL_IGNORE_PLL_COMPENSATE(pin); });
  m_msgr.add(warning, atom);
  return true;
}

// Unlike the pin rule, this one reports and answers true whenever there is a candidate, even if
// the user's single choice stands. Whether several inputs may stay compensated depends on strict.
bool CUT_PLL_COMPUTATION_UTIL_IMPL::apply_input_compensation_rule(CUT_ATOM_IO* io, CDB_ATOM_NODE* atom,
                                                                  std::string const& pll, std::string* text) {
  bool const strict = cfg_is_on("pll_dont_allow_multiple_inputs_compensation_for_source_sync_mode", false);
  CDB_PLL_CLOCK_TYPE_ENUM const comp = m_queries->get_compensate_clock(atom);
  std::list<CDB_ATOM_NODE*> candidates;
  // A compensate clock outside this range, or one without an output terminal, leaves the
  // candidates empty and the rule without effect.
  if (comp >= CDB_PLL_CLOCK_TYPE_CLK0 && comp <= CDB_PLL_CLOCK_TYPE_CLK9) {
    CDB_ATOM_OTERM const* clock_out = atom->get_output_term_by_type(DB_OPORT_PLL_IO_CLOCK0, static_cast<unsigned short>(comp));
    if (clock_out) get_pll_clock_out_compensated_input_candidates(clock_out, &candidates);
  }
  if (candidates.empty()) return false;
  for (CDB_ATOM_NODE* candidate : candidates) cut_set_user_asg(io, candidate);
  std::vector<CDB_ATOM_NODE*> const compensated = compensated_of(io, candidates);
  // Building the message also appends the input's name to text, so it must run exactly once for
  // each input that stays compensated, in the order the log should show. Cleared inputs get their
  // message from another function and stay out of text.
  auto report = [&](CDB_ATOM_NODE* candidate) {
    append_name(text, candidate);
    MSG_POST* msg = MSG_CUT::I::CUT_PLL_SOURCE_SYNC_INPUT_COMPENSATE_SET(pll, visible_name(candidate));
    CUT_MSGR::add_locations(msg, candidate);
    CUT_MSGR::add_locations(msg, atom);
    return msg;
  };
  if (compensated.size() == 1) {
    m_msgr.add(report(compensated.front()));
  } else if (compensated.empty() && strict) {
    io->set_pll_compensated(candidates.front(), true);
    m_msgr.add(report(candidates.front()));
  } else if (compensated.empty()) {
    MSG_POST* info = MSG_CUT::I::CUT_PLL_SOURCE_SYNC_NO_INPUT_COMPENSATE_SET(pll);
    for (CDB_ATOM_NODE* candidate : candidates) {
      io->set_pll_compensated(candidate, true);
      info->add_sub_msg(report(candidate));
    }
    m_msgr.add(info, atom);
  } else if (strict) {
    MSG_POST* warning = MSG_CUT::W::CUT_PLL_SOURCE_SYNC_TOO_MANY_INPUT_COMPENSATE_SET(pll);
    warning->add_sub_msg(report(compensated.front()));
    clear_later_compensated(io, compensated, warning, [](std::string const& input) {
      return MSG_CUT::W::CUT_PLL_SOURCE_SYNC_IGNORE_PLL_COMPENSATE(input);
    });
    m_msgr.add(warning, atom);
  } else {
    // For candidates A, B and C with A and C marked, both stay and text is "A; C"; under strict C
    // would be cleared and text would be "A".
    MSG_POST* info = MSG_CUT::I::CUT_PLL_SOURCE_SYNC_MULTIPLE_INPUT_COMPENSATE_SET(pll);
    for (CDB_ATOM_NODE* candidate : compensated) info->add_sub_msg(report(candidate));
    m_msgr.add(info, atom);
  }
  return true;
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::process_pll_compensate_user_asg(CDB_ATOM_NODE* pll_atom,
                                                                    LOGDB_DATABASE_INTERFACE* logdb_interface) {
  KASSERT(pll_atom != 0);
  CDB_ATOM_NODE* atom = pll_atom;
  std::unique_ptr<CUT_ATOM_IO> const cut_io_util(
      CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(), m_user_family, false));
  KASSERT(cut_io_util != 0);
  std::string const pll = short_path(atom->get_instance_name());
  std::string text;
  bool written = false;
  // External feedback and zero delay buffer are tested before source synchronous, so an atom with
  // both kinds of bit gets the pin rule.
  if (bit_is_legal_and_set(atom, EXTERNAL_FEEDBACK_BIT) || bit_is_legal_and_set(atom, ZERO_DELAY_BUFFER_BIT))
    written = apply_pin_compensation_rule(cut_io_util.get(), atom, pll, &text);
  else if (bit_is_legal_and_set(atom, SOURCE_SYNCHRONOUS_BIT))
    written = apply_input_compensation_rule(cut_io_util.get(), atom, pll, &text);
  // Returning here first means a null logdb_interface is accepted as long as no rule has anything
  // to record.
  if (!written) return;
  KASSERT(logdb_interface != 0);
  if (!logdb_interface->is_taking_records()) return;
  LOGDB_RECORD const record(PLL_COMPENSATION_RECORD, {pll, text});
  logdb_interface->take_record(&record);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::process_pll_counter_user_asg(CDB_ATOM_NODE* pll_atom) {
  KASSERT(pll_atom != 0);
  // The counter assignments use a collector of their own, so their messages do not mix with those
  // in m_msgr.
  CUT_MSGR collector(CUT_MSGR::POST_MESSAGES);
  CUT_PLL_UTIL::check_and_process_pll_counter_user_assignment(pll_atom, &collector, pll_atom);
}

void CUT_PLL_COMPUTATION_UTIL_IMPL::process_user_asg(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db) {
  if (!atom->is_pll()) KINTERNAL_ERROR("This atom is not a pll !");
  process_pll_compensate_user_asg(atom, db);
  process_pll_counter_user_asg(atom);
}
