// The older families' RAM checks and clock-enable rewiring, and the write-mode flags of
// the newer families' RAM atoms.
#include "cut_ram_write_mode.h"

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cga/cga_interface.h"
#include "cut_lcell_util_sys.h"
#include "cut_ram_util_sys.h"
#include "dsym/dsym.h"
#include "msg/msg_internal_error.h"

bool cut_ombriskii_post_mapping_ram_is_legal(HDB_NAMESPACE*, CDB_ATOM_NODE*, bool) { return false; }
bool cut_ombriskii_post_routing_ram_is_legal(HDB_NAMESPACE*, CDB_ATOM_NODE*, bool) { return false; }

namespace {

// The largest enumerator serves as "no port"; the code below tests for it with == and, where a
// port must be real, with >=.
DB_INPUT_PORT_TYPE no_port() { return dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }

// A write enable counts as never writing when it is tied low, or when its flattened source is a
// cell that puts out constant low. With neither a constant nor a source the answer is false.
bool never_writes(CDB_ATOM_ITERM const* write_enable) {
  if (write_enable->is_logical_gnd()) return true;
  CDB_ATOM_OTERM const* source = write_enable->get_source(CDB_TRAVERSE::FLATTEN);
  return source != nullptr && CUT_LCELL_UTIL::oterm_is_comb_gnd(source);
}

}  // namespace

// The atom must be a RAM of the medium or auto block type with port A in bidirectional dual-port
// mode; anything else trips an assertion. The answer is true when the write enable is connected
// yet can never write, and bit 0 of port B's data output drives nothing.
bool cut_ombriskii_is_meab_operating_in_simulated_swapped_sdp_mode(CDB_ATOM_NODE* meab_atom) {
  KASSERT(meab_atom->is_ram());
  KASSERT(CUT_RAM_UTIL::get_block_type(meab_atom) == CDB_RAM_BLOCK_TYPE_MEDIUM ||
          CUT_RAM_UTIL::get_block_type(meab_atom) == CDB_RAM_BLOCK_TYPE_AUTO);
  KASSERT(CUT_RAM_UTIL::ram_mode_is(meab_atom, CDB_RAM_PORT_A, CDB_RAM_BIDIR_DUAL_PORT));
  CDB_ATOM_ITERM const* write_enable = meab_atom->get_input_term_by_type(DB_IPORT_90);
  // The connection is tested first because never_writes dereferences the term.
  if (!cdb_is_connected(write_enable) || !never_writes(write_enable)) return false;
  return !cdb_is_connected(meab_atom->get_output_term_by_type(DB_PORT_B_DATA_OUT, 0), CDB_TRAVERSE::FLATTEN);
}

// An existing term is returned untouched, so source_type matters only when the term has to be
// made. Callers that need a given driver must still set it on the result.
CDB_ATOM_ITERM* cut_create_iterm_from_input_if_necessary(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port_type,
                                                         DB_INPUT_PORT_TYPE source_type) {
  if (atom == nullptr) KINTERNAL_ERROR("cut_create_iterm_from_input_if_necessary() is called with null atom pointer");
  // The comparison also rejects the no_port() value itself.
  if (port_type >= no_port())
    KINTERNAL_ERROR("cut_create_iterm_from_input_if_necessary() is called with invalid port type");
  if (CDB_ATOM_ITERM* existing = atom->get_input_term_by_type(port_type)) return existing;
  CDB_ATOM_ITERM* new_iterm = atom->create_input_term(port_type);
  KASSERT(new_iterm != 0);
  CDB_ATOM_ITERM const* source = atom->get_input_term_by_type(source_type);
  if (cdb_is_connected(source)) new_iterm->initialize_clone(*source);
  // The usage is set after the cloning, so the term ends with its own port's usage and not the
  // source port's.
  new_iterm->set_usage_as(port_type);
  return new_iterm;
}

namespace {

// A clock's first and second enable, and the flags that put its input and core
// registers on either.
struct CLOCK_PORTS {
  DB_INPUT_PORT_TYPE clock, p, s;
  CDB_RAM_FLAG_ENUM input_p, input_s, core_p, core_s;
};
// Clock 0 pairs enables 0 and 2, clock 1 pairs 1 and 3. The two sets share no port, so rewiring
// one clock leaves the other's terms alone.
constexpr CLOCK_PORTS CLOCK_0{DB_CLOCK0,        DB_IPORT_CLOCK_ENABLE0,       DB_IPORT_CLOCK_ENABLE2, CDB_RAM_INPUT_CE0,
                              CDB_RAM_INPUT_CE2, CDB_RAM_CORE_CE0, CDB_RAM_CORE_CE2};
constexpr CLOCK_PORTS CLOCK_1{DB_CLOCK1,        DB_IPORT_CLOCK_ENABLE1, DB_IPORT_CLOCK_ENABLE3, CDB_RAM_INPUT_CE1,
                              CDB_RAM_INPUT_CE3, CDB_RAM_CORE_CE1,       CDB_RAM_CORE_CE3};

// The enable each register stage of one clock uses; no_port() stands for no enable, and also for a
// stage that no port has filled in.
struct CLOCK_ENABLES {
  DB_INPUT_PORT_TYPE input = no_port();
  DB_INPUT_PORT_TYPE core = no_port();
  DB_INPUT_PORT_TYPE output = no_port();
};

// clk is indexed by clock_slot(). The last three fields have no initial value: gather() sets them
// before anything reads them.
struct RAM_CLOCKS {
  CLOCK_ENABLES clk[2];
  DB_INPUT_PORT_TYPE a_in, b_in;
  bool dual;
};

// Any other port, no_port() included, gives -1, so the result must be tested before it is used as
// an index.
int clock_slot(DB_INPUT_PORT_TYPE clock) { return clock == DB_CLOCK0 ? 0 : clock == DB_CLOCK1 ? 1 : -1; }

// Ports A and B may share a clock only if they agree on its enable. With enable 0 already held,
// enable 0 again is accepted, while enable 2 or no_port() raises the internal error.
void take_checked(DB_INPUT_PORT_TYPE* field, DB_INPUT_PORT_TYPE value, char const* failure) {
  if (*field != no_port() && *field != value) KINTERNAL_ERROR(failure);
  *field = value;
}

// Port A is written first without a check, as the fields are still empty; port B, which counts
// only in the dual modes, is then checked against it. Each address port stands for its side's
// input registers.
void gather_inputs(CDB_ATOM_NODE const* atom, RAM_CLOCKS* r) {
  if (int const k = clock_slot(r->a_in); k >= 0) {
    r->clk[k].input = CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_IPORT_PORT_A_ADDRESS);
    r->clk[k].core = CUT_RAM_UTIL::get_physical_port_core_clock_enable(atom, CDB_RAM_PORT_A);
  }
  int const k = clock_slot(r->b_in);
  if (!r->dual || k < 0) return;
  take_checked(&r->clk[k].input, CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_IPORT_PORT_B_ADDRESS),
               k == 0 ? "clk0_input_enable == CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_PORT_B_ADDRESS)"
                      : "clk1_input_enable == CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_PORT_B_ADDRESS)");
  take_checked(
      &r->clk[k].core, CUT_RAM_UTIL::get_physical_port_core_clock_enable(atom, CDB_RAM_PORT_B),
      k == 0 ? "clk0_core_enable == CUT_RAM_UTIL::get_physical_port_core_clock_enable(atom, CDB_RAM_PORT_B)"
             : "clk1_core_enable == CUT_RAM_UTIL::get_physical_port_core_clock_enable(atom, CDB_RAM_PORT_B)");
}

// Output clocks are looked up on their own, since they can differ from the input clocks: with port
// A's address on clock 0 and its output on clock 1, the enables land in clk[0].input and
// clk[1].output.
void gather_outputs(CDB_ATOM_NODE const* atom, RAM_CLOCKS* r) {
  if (int const k = clock_slot(CUT_RAM_UTIL::get_physical_port_clock(atom, DB_PORT_A_DATA_OUT)); k >= 0)
    r->clk[k].output = CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_PORT_A_DATA_OUT);
  int const k = clock_slot(CUT_RAM_UTIL::get_physical_port_clock(atom, DB_PORT_B_DATA_OUT));
  if (!r->dual || k < 0) return;
  take_checked(&r->clk[k].output, CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_PORT_B_DATA_OUT),
               k == 0 ? "clk0_output_enable == CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_PORT_B_DATA_OUT)"
                      : "clk1_output_enable == CUT_RAM_UTIL::get_physical_port_clock_enable(atom, DB_PORT_B_DATA_OUT)");
}

RAM_CLOCKS gather(CDB_ATOM_NODE const* atom) {
  RAM_CLOCKS r;
  r.a_in = CUT_RAM_UTIL::get_physical_port_clock(atom, DB_IPORT_PORT_A_ADDRESS);
  r.b_in = CUT_RAM_UTIL::get_physical_port_clock(atom, DB_IPORT_PORT_B_ADDRESS);
  r.dual = CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT) ||
           CUT_RAM_UTIL::ram_mode_is(atom, CDB_RAM_PORT_A, CDB_RAM_BIDIR_DUAL_PORT);
  gather_inputs(atom, &r);
  gather_outputs(atom, &r);
  return r;
}

// Gives `to` what drives `from`: its source (unless `to` has it already, as a term
// just made from `from` does), else its constant.
void drive_like(CDB_ATOM_ITERM* to, CDB_ATOM_ITERM const* from) {
  // When `from` has neither a source nor a constant, `to` keeps what it had.
  if (CDB_ATOM_OTERM* source = from->get_source(CDB_TRAVERSE::FLATTEN)) {
    if (to->get_source() != source) to->insert_fanin(source);
  } else if (from->is_logical_vcc())
    to->set_vcc();
  else if (from->is_logical_gnd())
    to->set_gnd();
}

CDB_ATOM_ITERM* make(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port, DB_INPUT_PORT_TYPE from) {
  return cut_create_iterm_from_input_if_necessary(atom, port, from);
}

// The term stays on the atom; source, constant and inversion all go, so nothing of the old signal
// remains on it.
void leave_unconnected(CDB_ATOM_ITERM* term) {
  term->disconnect_from_source();
  term->clear_constant();
  term->clear_invert();
}

// P and S trade places, each taking the other's port type and usage.
void swap_enables(CDB_ATOM_NODE* atom, CLOCK_PORTS const& c) {
  // Both terms must exist, and both are fetched before either changes type, since a later lookup
  // by type would not find the same pair.
  CDB_ATOM_ITERM* p = atom->get_input_term_by_type(c.p);
  CDB_ATOM_ITERM* s = atom->get_input_term_by_type(c.s);
  atom->replace_input_term_by_type(p, c.s);
  p->set_usage_as(c.s);
  atom->replace_input_term_by_type(s, c.p);
  s->set_usage_as(c.p);
}

// The flags are collected here instead of being applied at once, because one clock's change may
// belong to port A, port B or both, which only rewire_enables knows.
struct FLAG_CHANGE {
  CUT_RAM_MODE clear;
  CUT_RAM_MODE set;
};

// Applies the first case that fits the clock's enables; false when none does.
bool rewire_clock(CDB_ATOM_NODE* atom, CLOCK_PORTS const& c, CLOCK_ENABLES const& e, bool output_cases,
                  FLAG_CHANGE* flags) {
  DB_INPUT_PORT_TYPE const none = no_port();
  // Input and core share an enable, or both have none. S becomes a copy of P, or constant high
  // when there is none, and both stages move to S. On clock 0 with both on enable 0, the CE0 flags
  // are cleared and the CE2 flags set.
  if (e.input == e.core && e.input != c.s) {
    CDB_ATOM_ITERM* s = make(atom, c.s, c.p);
    if (e.input == none)
      s->set_vcc();
    else
      drive_like(s, atom->get_input_term_by_type(c.p));
    flags->clear.set(c.input_p), flags->clear.set(c.core_p), flags->set.set(c.input_s), flags->set.set(c.core_s);
  } else if (e.input == none && e.core == c.p) {
    // The input gets an enable that is constantly high, which acts like having none; the core
    // stays on P.
    make(atom, c.s, c.p)->set_vcc();
    flags->set.set(c.input_s);
  } else if (output_cases && e.input == none && e.core == c.s && e.output == none) {
    // The core's signal moves from S to P and the input takes the emptied S. P must be driven
    // before S is disconnected, or there would be nothing left to copy. This case and the swap
    // below change what P carries but move no output flag, hence their demand for an output
    // without an enable.
    CDB_ATOM_ITERM* s = atom->get_input_term_by_type(c.s);
    drive_like(make(atom, c.p, c.s), s);
    leave_unconnected(s);
    flags->clear.set(c.core_s), flags->set.set(c.input_s), flags->set.set(c.core_p);
  } else if (e.input == c.p && e.core == none) {
    // Only the input moves, to an S that carries the same signal as P; the core stays without an
    // enable.
    drive_like(make(atom, c.s, c.p), atom->get_input_term_by_type(c.p));
    flags->clear.set(c.input_p), flags->set.set(c.input_s);
  } else if (output_cases && e.input == c.p && e.core == c.s && e.output == none) {
    // Terms and flags are swapped together, so each stage keeps the signal it had.
    swap_enables(atom, c);
    flags->clear.set(c.input_p), flags->clear.set(c.core_s), flags->set.set(c.input_s), flags->set.set(c.core_p);
  } else {
    return false;
  }
  return true;
}

void change_flags(CDB_ATOM_NODE* atom, CDB_RAM_PORT_ENUM port, FLAG_CHANGE const& change) {
  CUT_RAM_UTIL::clear_ram_mode(atom, port, change.clear);
  CUT_RAM_UTIL::set_ram_mode(atom, port, change.set);
}

// True means that at least one clock was rewired. Clock 1 is considered only for port B of a
// dual-port RAM.
bool rewire_enables(CDB_ATOM_NODE* atom, bool output_cases) {
  // The enables are read once, before any term or flag changes.
  RAM_CLOCKS const r = gather(atom);
  FLAG_CHANGE change;
  if (rewire_clock(atom, CLOCK_0, r.clk[0], output_cases, &change)) {
    if (r.a_in == DB_CLOCK0) change_flags(atom, CDB_RAM_PORT_A, change);
    if (r.dual && r.b_in == DB_CLOCK0) {
      // Both ports share the clock's terms, so one rewiring serves both and only the flags are
      // applied twice.
      change_flags(atom, CDB_RAM_PORT_B, change);
      return true;
    }
    if (!(r.dual && r.b_in == DB_CLOCK1)) return true;
    // A separate change keeps clock 0's flags from reaching port B.
    FLAG_CHANGE second;
    if (rewire_clock(atom, CLOCK_1, r.clk[1], output_cases, &second)) change_flags(atom, CDB_RAM_PORT_B, second);
    return true;
  }
  if (!(r.dual && r.b_in == DB_CLOCK1)) return false;
  FLAG_CHANGE second;
  if (!rewire_clock(atom, CLOCK_1, r.clk[1], output_cases, &second)) return false;
  change_flags(atom, CDB_RAM_PORT_B, second);
  return true;
}

}  // namespace

// With input on enable 0, core on enable 2 and no output enable, clock 0 is swapped here, while
// the vt4 variant leaves it as it is.
bool cut_rewire_enable_for_vt3_rams(CDB_ATOM_NODE* atom) { return rewire_enables(atom, true); }

bool cut_rewire_enable_for_vt4_rams(CDB_ATOM_NODE* atom) { return rewire_enables(atom, false); }

// Write modes.

namespace {

constexpr CDB_RAM_FLAG_ENUM MODE_1 = CDB_RAM_WRITE_MODE_1;
constexpr CDB_RAM_FLAG_ENUM MODE_2 = CDB_RAM_WRITE_MODE_2;
constexpr CDB_RAM_FLAG_ENUM MODE_3 = CDB_RAM_WRITE_MODE_3;
// Differs from 0 and 2, the values the rules below test for.
constexpr int NO_FEED_THROUGH_MODE = -1;

// The same-port read-during-write class: 0 old data, 1 new data, 2 neither.
int same_port_class(CUT_RAM_MODE const& mode) {
  // These two flags are tested first, so they win when the new-data flag is set as well.
  if (mode.test(CDB_RAM_SAME_PORT_NEW_DATA_2) || mode.test(CDB_RAM_SAME_PORT_OLD_DATA)) return 0;
  return mode.test(CDB_RAM_SAME_PORT_NEW_DATA) ? 1 : 2;
}

// a77 and b77 hold the raw new-data flag, which can be true while the class in sa or sb is 0. sdp
// implies dual, and b1 says that port B's inputs are on clock 1.
struct WRITE_MODE_INPUT {
  bool sdp, dual, b1, a77, b77;
  int m, sa, sb;
};

// What write_modes does with the chosen pair: WRITE keeps it, FINISH lets the simple dual-port
// override apply, and RULE_R first applies a rule on port B's class.
enum NEXT { WRITE, FINISH, RULE_R };

struct WRITE_MODES {
  CDB_RAM_FLAG_ENUM a = MODE_1;
  CDB_RAM_FLAG_ENUM b = MODE_1;
};

NEXT new_data_on_a(WRITE_MODE_INPUT const& in, WRITE_MODES* w) {
  if (!in.dual) return *w = {MODE_1, MODE_1}, FINISH;
  if (in.m == 0) return *w = {MODE_2, in.sb == 1 ? MODE_2 : MODE_3}, WRITE;
  *w = {in.b77 ? MODE_3 : MODE_2, in.sb == 1 && !in.a77 ? MODE_2 : MODE_3};
  return RULE_R;
}

// choose() has ruled out sa == 1 by now, so a nonzero sa means 2.
NEXT new_data_on_b(WRITE_MODE_INPUT const& in, WRITE_MODES* w) {
  if (!in.dual) return *w = {in.sa != 0 ? MODE_1 : MODE_3, in.sa != 0 ? MODE_1 : MODE_3}, FINISH;
  if (in.m == 0) return *w = {MODE_3, MODE_2}, WRITE;
  if (in.sa != 0) {
    if (!in.a77) return *w = {MODE_3, MODE_2}, RULE_R;
    if (in.m == 2) return *w = {MODE_1, MODE_1}, FINISH;
    return *w = {MODE_3, MODE_3}, WRITE;
  }
  *w = {MODE_3, in.a77 ? MODE_3 : MODE_2};
  return in.m != 2 ? WRITE : FINISH;
}

// Reached when port B is on clock 1, or when neither port is of class 1.
NEXT other_cases(WRITE_MODE_INPUT const& in, WRITE_MODES* w) {
  if (in.sa != 0) {
    if (!in.dual) return *w = {MODE_1, MODE_1}, FINISH;
    if (!in.b1) return *w = {MODE_3, MODE_3}, RULE_R;
    return *w = {MODE_1, in.sb != 0 ? MODE_1 : MODE_3}, FINISH;
  }
  *w = {MODE_3, MODE_3};
  if (in.sb == 0 || !in.dual) return FINISH;
  if (in.b1) return w->b = MODE_1, FINISH;
  return in.m != 2 ? WRITE : FINISH;
}

NEXT choose(WRITE_MODE_INPUT const& in, WRITE_MODES* w) {
  if (in.sa == 1 && !in.b1) return new_data_on_a(in, w);
  if (in.sb == 1 && !in.b1) return new_data_on_b(in, w);
  return other_cases(in, w);
}

// For sa 2, sb 0, m 2, dual and port B not on clock 1, other_cases gives MODE_3 twice with RULE_R.
// As sb is 0 the pair survives that rule; simple dual-port then turns both to MODE_1, while
// bidirectional keeps MODE_3.
WRITE_MODES write_modes(WRITE_MODE_INPUT const& in) {
  WRITE_MODES w;
  NEXT next = choose(in, &w);
  if (next == RULE_R) {
    if (in.m != 2) return w;
    if (in.sb != 0) w = {MODE_1, MODE_1};
    next = FINISH;
  }
  if (next == FINISH && in.m == 2 && in.sdp) w = {MODE_1, MODE_1};
  return w;
}

WRITE_MODE_INPUT read_write_mode_input(CDB_ATOM_NODE const* atom) {
  CUT_RAM_MODE const a = CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_A);
  CUT_RAM_MODE const b = CUT_RAM_UTIL::get_ram_mode(atom, CDB_RAM_PORT_B);
  int m = NO_FEED_THROUGH_MODE;
  // Reset on failure, so m does not depend on what the call left in it.
  if (!cga_current_interface()->get_enum_data(atom, CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, &m))
    m = NO_FEED_THROUGH_MODE;
  // The values are matched to the fields by position, so their order must follow the struct.
  WRITE_MODE_INPUT in{a.test(CDB_RAM_DUAL_PORT),
                      a.test(CDB_RAM_DUAL_PORT) || a.test(CDB_RAM_BIDIR_DUAL_PORT),
                      b.test(CDB_RAM_INPUT_CLOCK1),
                      a.test(CDB_RAM_SAME_PORT_NEW_DATA),
                      b.test(CDB_RAM_SAME_PORT_NEW_DATA),
                      m,
                      same_port_class(a),
                      same_port_class(b)};
  // With these values every path through write_modes ends in MODE_1 for both ports.
  if (CUT_RAM_UTIL::is_intrinsic_rom(atom)) in.sa = in.sb = 1, in.m = 2;
  return in;
}

}  // namespace

// Atoms of other types are left unchanged.
void CUT_RAM_SET_WRITE_MODE_UTIL::visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) {
  switch (atom->get_atom_type()) {
    case CDB_ATOM_DUSKAVEL_RAM_ENUM: return visit_atom_duskavel_ram(atom);
    case CDB_ATOM_WYVREL_RAM_ENUM: return visit_atom_wyvrel_ram(atom);
    case CDB_ATOM_KESTRAMO_RAM_ENUM: return visit_atom_kestramo_ram(atom);
    case CDB_ATOM_FREYAMO_RAM_ENUM: return visit_atom_freyamo_ram(atom);
    default: return;
  }
}

void CUT_RAM_SET_WRITE_MODE_UTIL::visit_atom_ec_common(CDB_ATOM_NODE* atom, DEV_FAMILY_ENUM) {
  // Both modes are worked out before either is set, so port A's new flag cannot influence port B's
  // choice.
  WRITE_MODES const w = write_modes(read_write_mode_input(atom));
  CUT_RAM_UTIL::set_ram_mode(atom, CDB_RAM_PORT_A, w.a);
  CUT_RAM_UTIL::set_ram_mode(atom, CDB_RAM_PORT_B, w.b);
}

void cut_ram_set_write_mode(CDB_ATOM_NODE* atom) {
  KASSERT(atom != NULL);
  CUT_RAM_SET_WRITE_MODE_UTIL visitor;
  atom->accept(visitor);
}
