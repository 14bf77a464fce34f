// The results report of a synthesized netlist: the input pins that drive no logic, the
// device resources used, and the resource figures of regression runs.
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_netlist_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_message_name.h"
#include "cut_msgs.h"
#include "cut_post_syn_util_sys.h"
#include "gen/gen_util.h"
#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"
#include "msg/msg_internal_error.h"
#include "msg/msg_post.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"
#include "tst/tst.h"

namespace {

// Makes one pass over the flattened netlist, sorts the atoms by kind into counters and turns these
// into a summary message with a sub-message per resource. Input pins found idle on the way are
// gathered as warnings in the counting object and posted under one header before the summary. In
// regression mode the figures also go out as text, each under the same key as the switch that
// asked for it. The finer statistics need a second pass, which is made only when one of their
// switches is on.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr CDB_TRAVERSE FLAT = CDB_TRAVERSE::FLATTEN;
char const TEST_SECTION[] = "General Section";

// Families 38 to 40 give a cell that only feeds a register's data input a place of its own.
bool counts_packable_cells(DEV_FAMILY_ENUM family) { return family >= 38 && family <= 40; }

enum class PIN_DIRECTION { INPUT, OUTPUT, BIDIR };

// By the first direction bit set. Port atoms carry no direction bits: theirs is the side
// of the box they stand for. A pin without them (a design file may lack them) goes by its
// terms: output terms only make an input pin, input terms only an output pin, both a
// bidirectional one; none, no direction.
std::optional<PIN_DIRECTION> pin_direction(CDB_ATOM_NODE const* atom) {
  if (atom->test_bit(CDB_ATOM_BITS_INPUT)) return PIN_DIRECTION::INPUT;
  if (atom->test_bit(CDB_ATOM_BITS_OUTPUT)) return PIN_DIRECTION::OUTPUT;
  if (atom->test_bit(CDB_ATOM_BITS_BIDIR)) return PIN_DIRECTION::BIDIR;
  // A boundary port is either input or output at this step, since whatever is not an input port
  // counts as an output.
  if (atom->is_boundary_port())
    return atom->as_boundary_port()->is_input_port() ? PIN_DIRECTION::INPUT : PIN_DIRECTION::OUTPUT;
  // The sides look swapped because they are seen from the netlist: an input pin brings a signal in
  // and so drives the logic through an output term, while an output pin receives its signal on an
  // input term.
  bool const inputs = atom->iterms().begin() != atom->iterms().end();
  bool const outputs = atom->oterms().begin() != atom->oterms().end();
  if (inputs && outputs) return PIN_DIRECTION::BIDIR;
  if (outputs) return PIN_DIRECTION::INPUT;
  if (inputs) return PIN_DIRECTION::OUTPUT;
  return std::nullopt;
}

bool has_fanout(CDB_ATOM_OTERM const* oterm) { return oterm && oterm->has_fanout(FLAT); }

// The instance that names the pin: that of its name output term, else its own.
HDB_INSTANCE_NAME* pin_instance(CDB_ATOM_NODE const* pin) {
  CDB_ATOM_OTERM const* named = pin->get_primary_oterm();
  HDB_INSTANCE_NAME* instance = named ? named->get_instance_name() : nullptr;
  // The atom's own instance also steps in when the output term exists but has no instance. The
  // result can still be null, which the warning routine accepts.
  return instance ? instance : pin->get_instance_name();
}

// Totals of one pass, together with the warnings that pass produced. The object owns those
// warnings until they are posted and deletes the rest in its destructor, so a copy would delete
// them twice; hence copying is disabled.
class RESOURCE_COUNTS {
 public:
  // For a family without the I/O helper m_io stays null, so its users must test it first; reserved
  // and transceiver pins are then not recognized.
  explicit RESOURCE_COUNTS(DEV_FAMILY_ENUM family)
      : m_family(family),
        m_io(CUT_ATOM_IO::is_available(family)
                 ? CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(), family, false)
                 : nullptr) {}
  ~RESOURCE_COUNTS() {
    for (MSG_POST* warning : m_pin_warnings) delete warning;
  }
  RESOURCE_COUNTS(RESOURCE_COUNTS const&) = delete;
  RESOURCE_COUNTS& operator=(RESOURCE_COUNTS const&) = delete;

  void count(CDB_ATOM_NODE* atom) {
    if (count_without_resource(atom)) return;
    ++m_device;
  }
  void post_pin_warnings();
  MSG_I* make_summary() const;
  void write_debug_lines() const {
    if (m_terminations > 0) msg_vdebug_impl(2, "%i TERMINATION blocks found", m_terminations);
  }
  // "SCL_RESOURCE_USED"
  std::string resource_use_text() const {
    // Product terms, sexps and cam segments are fixed zeros in this text. The arguments must stay
    // in step with the format, where PLLs, DSPs and partitions have no place.
    return BREVANT::fmt_sprintf(
        "%d inputs %d outputs %d bidirs, \n                 %d lcells, %d pterms, %d sexps, %d ram segments, "
        "%d cam segments, %d tri elements",
        m_inputs, m_outputs, m_bidirs, m_lcells, 0, 0, m_rams, 0, m_tris);
  }

 private:
  // Counts the atom by its kind; true when it takes no device resource.
  bool count_without_resource(CDB_ATOM_NODE* atom);
  void count_pin(CDB_ATOM_NODE* pin);
  std::optional<PIN_DIRECTION> count_direction(CDB_ATOM_NODE const* atom);
  bool is_in_use(CDB_ATOM_NODE* input_pin) const;
  bool is_hssi_negative(CDB_ATOM_NODE* pin) const;

  DEV_FAMILY_ENUM m_family;
  std::unique_ptr<CUT_ATOM_IO> m_io;
  std::list<MSG_POST*> m_pin_warnings;
  // m_device is not the sum of the other counters: it also takes in atoms of kinds that have no
  // counter here, and pins whose direction is unknown.
  int m_device = 0, m_inputs = 0, m_outputs = 0, m_bidirs = 0, m_lcells = 0, m_rams = 0, m_tris = 0, m_plls = 0,
      m_dsps = 0, m_partitions = 0, m_terminations = 0;
};

// The first matching kind wins, so the order of the tests decides for an atom that answers to
// several. Atoms that match none still return false and add to the device total.
bool RESOURCE_COUNTS::count_without_resource(CDB_ATOM_NODE* atom) {
  if (atom->is_pin()) {
    count_pin(atom);
  } else if (atom->is_lcell_comb()) {
    // Outside families 38 to 40 a cell whose only load is a register's data input shares that
    // register's place. Such a pair adds 1 to m_lcells and to m_device, through the register; in
    // family 39 it adds 2 to both.
    if (!counts_packable_cells(m_family) && cut_trivial_reg_pack(atom)) return true;
    ++m_lcells;
  } else if (atom->is_ff()) {
    ++m_lcells;
  } else if (atom->is_lutram() || atom->is_ram()) {
    ++m_rams;
  } else if (atom->is_tri()) {
    ++m_tris;
  } else if (atom->is_pll()) {
    ++m_plls;
  } else if (atom->is_mac()) {
    ++m_dsps;
  } else if (atom->is_io_ibuf() || atom->is_io_obuf()) {
    return true;
  } else if (atom->is_termination()) {
    ++m_terminations;
  } else if (atom->is_blackbox()) {
    ++m_partitions;
  } else if (atom->is_port()) {
    // Ports are counted by direction like pins but skip the idle-input check, so they never get an
    // unused-pin warning.
    count_direction(atom);
  }
  return false;
}

std::optional<PIN_DIRECTION> RESOURCE_COUNTS::count_direction(CDB_ATOM_NODE const* atom) {
  std::optional<PIN_DIRECTION> const direction = pin_direction(atom);
  if (!direction) {
    // This warning is posted at once and on its own, not collected under the unused-pin header,
    // and no direction counter moves.
    std::unique_ptr<MSG_POST> const warning(MSG_CUT::W::CUT_PIN_WITHOUT_DIRECTION(cut_atom_message_name(atom)));
    warning->post();
    return direction;
  }
  switch (*direction) {
    case PIN_DIRECTION::INPUT: ++m_inputs; break;
    case PIN_DIRECTION::OUTPUT: ++m_outputs; break;
    case PIN_DIRECTION::BIDIR: ++m_bidirs; break;
  }
  return direction;
}

void RESOURCE_COUNTS::count_pin(CDB_ATOM_NODE* pin) {
  // The direction is counted first, so an idle input pin is still part of m_inputs. A pin without
  // direction compares unequal to INPUT and leaves here too.
  if (count_direction(pin) != PIN_DIRECTION::INPUT || is_in_use(pin) || is_hssi_negative(pin)) return;
  cut_add_unnecessary_pin_warning(&m_pin_warnings, pin_instance(pin));
}

// A pad is used through its input buffer; a pad without one (a design file may lack
// it) by its own fan-out, so a pad that drives nothing gets the unused-pin warning. A
// reserved pin counts as used.
bool RESOURCE_COUNTS::is_in_use(CDB_ATOM_NODE* input_pin) const {
  CDB_ATOM_NODE const* driver = input_pin;
  if (input_pin->is_io_pad()) {
    if (CDB_ATOM_NODE const* buffer = CUT_ATOM_IO::get_input_buffer(input_pin, nullptr)) driver = buffer;
  }
  // The reservation is asked of the pin itself, even where the fan-out was taken from its input
  // buffer.
  return cut_atom_has_fanout(driver) || (m_io && m_io->is_reserve_pin(input_pin));
}

// Only pads answer whether they are the negative side of a transceiver pair.
bool RESOURCE_COUNTS::is_hssi_negative(CDB_ATOM_NODE* pin) const {
  // The order of the tests matters: the post-fit bit is read only on atoms where it is legal, and
  // the helper is asked last, only for pads with that bit set.
  return m_io && pin->is_io_pad() && pin->bit_is_legal(CDB_ATOM_BITS_POST_FIT) &&
         pin->test_bit(CDB_ATOM_BITS_POST_FIT) && m_io->is_hssi_neg(pin);
}

void RESOURCE_COUNTS::post_pin_warnings() {
  if (m_pin_warnings.empty()) return;
  MSG_W* header = MSG_CUT::W::CUT_UNNECESSARY_INPUT_PIN_HDR(static_cast<int>(m_pin_warnings.size()));
  for (MSG_POST* warning : m_pin_warnings) header->add_sub_msg(warning);
  // The header has taken the warnings over. Left in the list, they would be deleted again by the
  // destructor.
  m_pin_warnings.clear();
  msg_post(header, nullptr);
}

// The caller owns the returned message. Terminations are absent from it and appear only as a debug
// line.
MSG_I* RESOURCE_COUNTS::make_summary() const {
  MSG_I* summary = MSG_CUT::I::CUT_TM_SUMMARY(m_device);
  summary->add_sub_msg(MSG_CUT::I::CUT_TM_IPINS(m_inputs));
  summary->add_sub_msg(MSG_CUT::I::CUT_TM_OPINS(m_outputs));
  using MAKER = MSG_I* (*)(int);
  // Factories are stored instead of messages, so nothing is created for a count of zero. Inputs
  // and outputs are listed even at zero: 3 inputs, no outputs and 5 lcells give three
  // sub-messages, and no line for RAMs.
  std::pair<MAKER, int> const counted[] = {
      {&MSG_CUT::I::CUT_TM_BIDIRS, m_bidirs}, {&MSG_CUT::I::CUT_TM_LCELLS, m_lcells},
      {&MSG_CUT::I::CUT_TM_RAMS, m_rams},     {&MSG_CUT::I::CUT_TM_TRIS, m_tris},
      {&MSG_CUT::I::CUT_TM_PLLS, m_plls},     {&MSG_CUT::I::CUT_TM_DSP_ELEM, m_dsps},
      {&MSG_CUT::I::CUT_TM_BLACKBOX, m_partitions},
  };
  for (auto const& [make, count] : counted) {
    if (count != 0) summary->add_sub_msg(make(count));
  }
  return summary;
}

// Finer statistics of the netlist for the regression-test variables.
class REGTEST_STATS {
 public:
  // The grouping differs from the resource counts: pins and ports share one counter, I/O buffers
  // have their own, every combinational cell counts even if it could share a register's place, and
  // tri-states, PLLs and partitions fall under others.
  void count(CDB_ATOM_NODE* atom) {
    if (atom->is_pin() || atom->is_port()) {
      ++m_pins;
    } else if (atom->is_io_obuf() || atom->is_io_ibuf()) {
      ++m_io_buffers;
    } else if (atom->is_lcell_comb()) {
      count_comb(atom);
    } else if (atom->is_ff()) {
      count_register(atom);
    } else if (atom->is_lutram() || atom->is_ram()) {
      ++m_rams;
    } else if (atom->is_mac()) {
      ++m_dsps;
    } else {
      ++m_others;
    }
  }
  std::string totals() const {
    return BREVANT::fmt_sprintf("%d lcell combs, %d ffs, %d rams, %d dsps, %d pins, %d I/O bufs, %d others", m_combs,
                                m_registers, m_rams, m_dsps, m_pins, m_io_buffers, m_others);
  }
  std::string lcell_kinds() const {
    return BREVANT::fmt_sprintf("lcell combs: %d shared arith, %d plain arith, %d mixed-mode, %d extended, %d vanilla",
                                m_shared_arith, m_plain_arith, m_mixed_mode, m_extended, m_vanilla);
  }
  std::string ff_kinds() const {
    std::string text = BREVANT::fmt_sprintf("ffs: %d total\n", m_registers);
    for (auto const& [label, count] : m_register_kinds) text += BREVANT::fmt_sprintf("    - %s : %d\n", label, count);
    return text;
  }

 private:
  void count_comb(CDB_ATOM_NODE const* cell);
  void count_register(CDB_ATOM_NODE* ff);

  int m_combs = 0, m_registers = 0, m_rams = 0, m_dsps = 0, m_pins = 0, m_io_buffers = 0, m_others = 0;
  // Each combinational cell raises exactly one of these five, so together they equal m_combs.
  int m_shared_arith = 0, m_plain_arith = 0, m_mixed_mode = 0, m_extended = 0, m_vanilla = 0;
  // The map's sorted keys keep the lines of the text in the same order however the netlist is
  // walked.
  std::map<std::string, int> m_register_kinds;
};

void REGTEST_STATS::count_comb(CDB_ATOM_NODE const* cell) {
  ++m_combs;
  CDB_ATOM_ITERM const* carry_in = cell->get_input_term_by_type(DB_CARRY_IN);
  // One sign of carry use is enough: a connected carry input, or a load on the carry or sum
  // output.
  bool const arithmetic = (carry_in && carry_in->is_connected(false)) ||
                          has_fanout(cell->get_output_term_by_type(DB_CARRY_OUT)) ||
                          has_fanout(cell->get_output_term_by_type(DB_SUM_OUT));
  // The extended bit matters only for cells outside arithmetic, and shared arithmetic wins over
  // the mixed test. A cell with loads on both its sum and its combinational output, without the
  // shared bit, is mixed-mode; without the combinational load it is plain arithmetic.
  if (!arithmetic)
    ++(cell->test_bit(CDB_ATOM_BITS_EXTENDED_LUT) ? m_extended : m_vanilla);
  else if (cell->test_bit(CDB_ATOM_BITS_SHARED_ARITH))
    ++m_shared_arith;
  else
    ++(has_fanout(cell->get_output_term_by_type(DB_COMB_OUT)) ? m_mixed_mode : m_plain_arith);
}

// The register's label names the control inputs it uses, in this order.
void REGTEST_STATS::count_register(CDB_ATOM_NODE* ff) {
  struct CONTROL {
    DB_INPUT_PORT_TYPE port;
    // Which constant leaves the input idle: VCC for the enable, ground for the others.
    bool vcc_means_absent;
    char const* text;
  };
  static constexpr CONTROL CONTROLS[] = {
      {DB_IPORT_CLEAR, false, "ACLR "}, {DB_IPORT_27, false, "APRE "}, {DB_IPORT_1, false, "ALD "},
      {DB_IPORT_8, true, "ENA "},       {DB_IPORT_33, false, "SLD "}, {DB_IPORT_SCLR, false, "SCLR "},
      {DB_IPORT_31, false, "SCLR2 "},
  };
  ++m_registers;
  std::string label;
  for (CONTROL const& control : CONTROLS) {
    if (cut_ff_has_port(ff, control.port, control.vcc_means_absent)) label += control.text;
  }
  // The trailing blank belongs to the key: a register using clear and enable is counted under
  // "ACLR ENA ", one using none of the inputs under "plain ".
  ++m_register_kinds[label.empty() ? "plain " : label];
}

// A switch is on when the variable is present and reads "ON" in any case.
bool test_switch_is_on(char const* key) {
  std::string value;
  return tst_get_value(TEST_SECTION, key, value) && gen_stricmp(value.c_str(), "ON") == 0;
}

void tst_set_vars(std::string const& key, std::string const& value) { tst_set_value(TEST_SECTION, key, value); }

void cut_get_regtest_resource_stats(CDB_ATOM_NETLIST* netlist, std::string* totals, std::string* lcell_kinds,
                                    std::string* ff_kinds) {
  REGTEST_STATS stats;
  for (CDB_ATOM_NODE* atom : netlist->nodes(FLAT)) stats.count(atom);
  *totals = stats.totals();
  *lcell_kinds = stats.lcell_kinds();
  *ff_kinds = stats.ff_kinds();
}

void store_regtest_stats(CDB_ATOM_NETLIST* netlist) {
  bool const resource_use = test_switch_is_on("POST_SYN_RESOURCE_USE");
  bool const lcell_use = test_switch_is_on("POST_SYN_LCELL_USE");
  bool const ff_use = test_switch_is_on("POST_SYN_FF_USE");
  // Leaving here saves the second walk over the netlist when no text is wanted.
  if (!resource_use && !lcell_use && !ff_use) return;
  std::string totals, lcell_kinds, ff_kinds;
  cut_get_regtest_resource_stats(netlist, &totals, &lcell_kinds, &ff_kinds);
  if (resource_use) tst_set_vars("POST_SYN_RESOURCE_USE", totals);
  if (lcell_use) tst_set_vars("POST_SYN_LCELL_USE", lcell_kinds);
  if (ff_use) tst_set_vars("POST_SYN_FF_USE", ff_kinds);
}

}  // namespace

void cut_report_results(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family, bool flag) {
  // The flag selects nothing; it must be true, or the report ends in an internal error.
  if (!flag) KINTERNAL_ERROR("mgr");
  RESOURCE_COUNTS counts(family);
  for (CDB_ATOM_NODE* atom : netlist->nodes(FLAT)) counts.count(atom);
  counts.post_pin_warnings();
  // Built here but posted last, after the test variables are written; the pointer owns the message
  // until release() passes it to msg_post.
  std::unique_ptr<MSG_I> summary(counts.make_summary());
  counts.write_debug_lines();
  if (tst_is_regtest_mode() && test_switch_is_on("SCL_RESOURCE_USED"))
    tst_set_vars("SCL_RESOURCE_USED", counts.resource_use_text());
  if (tst_is_regtest_mode()) store_regtest_stats(netlist);
  msg_post(summary.release(), nullptr);
}
