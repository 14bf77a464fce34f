// The register check of the Pellor architecture: which control inputs a LAB register,
// a LUT register or an I/O register uses, how it powers up, and what an I/O register
// is driven by or drives.
#include <initializer_list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_atom_legality_impl.h"
#include "cut_msgs.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// The kinds of cut_pellor_ff_modes.def; UNKNOWN for a mode without a row.
enum class FF_KIND { LAB, LUTREG, IO_INPUT, IO_OUTPUT, IO_OUTPUT_ENABLE, IO_TERMINATION, IO_OTHER, UNCHECKED, UNKNOWN };

// The included table expands to one case for each row, so a mode listed twice would not compile. A
// mode without a row gives UNKNOWN, which the visitor turns into an internal error, while
// UNCHECKED is a listed mode whose rules are left out.
FF_KIND kind_of_mode(int mode) {
  switch (mode) {
#define CUT_PELLOR_FF_MODE(mode, kind) \
  case mode:                           \
    return FF_KIND::kind;
#include "cut_pellor_ff_modes.def"
    default:
      return FF_KIND::UNKNOWN;
  }
}

// The register's ports; the asynchronous load data is port type 0, which has no enumerator.
constexpr DB_INPUT_PORT_TYPE FF_DIN = DB_DATA_IN;
constexpr DB_INPUT_PORT_TYPE FF_CLK = DB_CLOCK;
constexpr DB_INPUT_PORT_TYPE FF_ACLR = DB_IPORT_CLEAR;
constexpr DB_INPUT_PORT_TYPE FF_ALOAD = DB_IPORT_1;
constexpr DB_INPUT_PORT_TYPE FF_SCLR = DB_IPORT_SCLR;
constexpr DB_INPUT_PORT_TYPE FF_SLOAD = DB_IPORT_33;
constexpr auto FF_ADATA = DB_INPUT_PORT_TYPE{};
constexpr DB_INPUT_PORT_TYPE FF_SDATA = DB_IPORT_32;
constexpr DB_INPUT_PORT_TYPE FF_ENA = DB_IPORT_8;
constexpr DB_OUTPUT_PORT_TYPE FF_Q = DB_REG_OUT;

// What the destination rules accept as the first fan-out of an I/O register's output.
constexpr DB_INPUT_PORT_TYPE OBUF_DATA_IN = DB_IPORT_OBUF_DATAIN;
constexpr DB_INPUT_PORT_TYPE PSEUDO_DIFF_DATA_IN = DB_IPORT_IBUF_DATAIN;
constexpr DB_INPUT_PORT_TYPE TERMINATION_CONTROL = DB_DYNAMIC_TERMINATION_CONTROL_IN;

// Looks up the nine input terms once for all rules. An entry may be null, so a rule has to test a
// term before it dereferences it.
struct FF_TERMS {
  explicit FF_TERMS(CDB_ATOM_NODE const* atom)
      : din(atom->get_input_term_by_type(FF_DIN)),
        clk(atom->get_input_term_by_type(FF_CLK)),
        aclr(atom->get_input_term_by_type(FF_ACLR)),
        aload(atom->get_input_term_by_type(FF_ALOAD)),
        sclr(atom->get_input_term_by_type(FF_SCLR)),
        sload(atom->get_input_term_by_type(FF_SLOAD)),
        adata(atom->get_input_term_by_type(FF_ADATA)),
        sdata(atom->get_input_term_by_type(FF_SDATA)),
        ena(atom->get_input_term_by_type(FF_ENA)) {}
  CDB_ATOM_ITERM const* din;
  CDB_ATOM_ITERM const* clk;
  CDB_ATOM_ITERM const* aclr;
  CDB_ATOM_ITERM const* aload;
  CDB_ATOM_ITERM const* sclr;
  CDB_ATOM_ITERM const* sload;
  CDB_ATOM_ITERM const* adata;
  CDB_ATOM_ITERM const* sdata;
  CDB_ATOM_ITERM const* ena;
};

bool connected(CDB_ATOM_ITERM const* term) { return cdb_is_connected(term, false); }
// Connected to something other than its idle level: GND, or VCC for the enable.
bool used(CDB_ATOM_ITERM const* term) { return connected(term) && !term->is_logical_gnd(); }
// The idle level of the enable is VCC, so an enable tied to GND counts as used and one tied to VCC
// does not.
bool enable_used(CDB_ATOM_ITERM const* term) { return connected(term) && !term->is_logical_vcc(); }
bool inverted(CDB_ATOM_ITERM const* term) { return term && term->is_inverted(); }

std::string port_name(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), port);
}

std::string port_name(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return CDB_ATOM_NODE::static_get_output_port_string(atom->get_atom_type(), port);
}

// Null when the atom has no Q term or Q drives nothing. feeds() answers false for null, so a
// register without fan-out fails the rules about its destination.
CDB_ATOM_ITERM const* first_fanout_of_q(CDB_ATOM_NODE const* atom) {
  CDB_ATOM_OTERM const* q = atom->get_output_term_by_type(FF_Q);
  return q ? q->get_first_fanout(CDB_TRAVERSE::FLATTEN) : nullptr;
}

// The member-function pointer selects the kind of atom, so one test serves output buffers,
// pseudo-differential outputs and delay chains. The port must match too.
bool feeds(CDB_ATOM_ITERM const* fanout, DB_INPUT_PORT_TYPE port, bool (CDB_ATOM_NODE::*is_kind)() const) {
  return fanout && fanout->get_port_type() == port && (fanout->get_atom()->*is_kind)();
}

bool feeds_delay_chain(CDB_ATOM_ITERM const* fanout) {
  return feeds(fanout, DB_DATA_IN, &CDB_ATOM_NODE::is_delay_chain);
}

// A missing or undriven data input gives false, so an input register without a driver is reported
// like one with the wrong driver.
bool is_fed_by_ibuf_or_delay_chain(CDB_ATOM_ITERM const* din) {
  CDB_ATOM_OTERM const* source = din ? din->get_source(CDB_TRAVERSE::FLATTEN) : nullptr;
  return source && (source->get_atom()->is_io_ibuf() || source->get_atom()->is_delay_chain());
}

// The result is used as a format with the atom's id, so each text must hold exactly one %d. All
// the I/O kinds share the last text.
char const* debug_format_of(FF_KIND kind) {
  if (kind == FF_KIND::LAB) return "Now doing CUT atom legality check for Pellor LAB ff. Atom ID = %d";
  if (kind == FF_KIND::LUTREG) return "Now doing CUT atom legality check for Pellor LUTreg ff. Atom ID = %d";
  return "Now doing CUT atom legality check for Pellor IO ff. Atom ID = %d";
}

}  // namespace

// The rules of one register, in their order; each violation is one error and the
// rules after it still run.
struct CUT_ATOM_LEGALITY_VISITOR_CORE::PELLOR_FF_RULES {
  CUT_ATOM_LEGALITY_VISITOR_CORE& impl;
  CDB_ATOM_NODE* atom;
  std::string unit;
  FF_TERMS terms;

  void report(MSG_POST* error) const { impl.report_error(error, atom); }
  std::string name(DB_INPUT_PORT_TYPE port) const { return port_name(atom, port); }

  // Without a clock, an input that could change the register's state must be at its idle level. A
  // data input tied to GND passes, while one tied to VCC is used and gets an error. A connected
  // clock ends the test, even if it is tied to a constant.
  void require_clock_for_used_inputs(std::initializer_list<DB_INPUT_PORT_TYPE> inputs) const {
    if (connected(terms.clk)) return;
    for (DB_INPUT_PORT_TYPE port : inputs)
      if (used(atom->get_input_term_by_type(port)))
        report(MSG_CUT::E::CUT_ATOM_BEL_FF_NOCLK_GND(unit, name(port)));
    // The enable is tested for every caller, with its own message because its idle level is VCC.
    if (enable_used(terms.ena)) report(MSG_CUT::E::CUT_ATOM_BEL_FF_NOCLK_VCC(unit, name(FF_ENA)));
  }

  void check_lab() const {
    // A LAB register has no asynchronous load: a design that uses it, or gives it load
    // data without synchronous load data, is refused rather than trusted.
    if (used(terms.aload))
      report(MSG_CUT::E::CUT_ATOM_PELLOR_LUTREG_ALOAD(unit, name(FF_ALOAD)));
    // Looks at whether the terms exist, not at whether they are connected.
    if (terms.adata && !terms.sdata) report(MSG_CUT::E::CUT_ATOM_PELLOR_LUTREG_ADATASDATA(unit, name(FF_ADATA)));
    require_clock_for_used_inputs({FF_DIN, FF_SCLR, FF_SLOAD, FF_SDATA});
    // Synchronous load and its data must come as a pair. These two rules ask for connected, not
    // used, so a load input tied to GND still needs its data.
    if (connected(terms.sload) && !connected(terms.sdata))
      report(MSG_CUT::E::CUT_ATOM_BEL_FF_SLOAD_NO_SYNCHDAT(unit, name(FF_SDATA)));
    if (!connected(terms.sload) && connected(terms.sdata))
      report(MSG_CUT::E::CUT_ATOM_BEL_FF_ADATASDATA_NO_LOAD(unit, name(FF_SDATA)));
    if (inverted(terms.din)) report(MSG_CUT::E::CUT_ATOM_BEL_CANT_INVERT(unit, name(FF_DIN)));
    if (inverted(terms.sdata)) report(MSG_CUT::E::CUT_ATOM_BEL_CANT_INVERT(unit, name(FF_SDATA)));
  }

  void check_lutreg() const {
    // The load input and load data are not listed, because any use of them is refused below, with
    // or without a clock.
    require_clock_for_used_inputs({FF_DIN, FF_SCLR});
    if (used(terms.aload)) {
      msg_vdebug_impl(2, "%s", "LUTreg can't have aload connected");
      report(MSG_CUT::E::CUT_ATOM_PELLOR_LUTREG_ALOAD(unit, name(FF_ALOAD)));
    }
    if (used(terms.sload)) {
      msg_vdebug_impl(2, "%s", "LUTreg can't have sload connected");
      report(MSG_CUT::E::CUT_ATOM_PELLOR_LUTREG_SLOAD(unit, name(FF_SLOAD)));
    }
    // Either load data input leads to one error, which names the synchronous port even when the
    // asynchronous one is in use.
    if (used(terms.sdata) || used(terms.adata)) {
      msg_vdebug_impl(2, "%s", "LUTreg can't have adatasdata connected");
      report(MSG_CUT::E::CUT_ATOM_PELLOR_LUTREG_ADATASDATA(unit, name(FF_SDATA)));
    }
  }

  // Runs the rules shared by the I/O registers first, then those that depend on the kind. The kind
  // decides what must drive DIN or what Q must drive.
  void check_io(FF_KIND kind) const {
    check_io_controls();
    require_clock_for_used_inputs({FF_DIN, FF_SCLR, FF_SLOAD, FF_SDATA});
    // The destination rules judge Q by this first fan-out alone.
    CDB_ATOM_ITERM const* fanout = first_fanout_of_q(atom);
    if (kind == FF_KIND::IO_INPUT && !is_fed_by_ibuf_or_delay_chain(terms.din))
      report(MSG_CUT::E::CUT_ATOM_PELLOR_IO_INFF_BAD_SRC_CONNECTION(unit, name(FF_DIN)));
    if (kind == FF_KIND::IO_OUTPUT && !is_output_destination(fanout))
      report(MSG_CUT::E::CUT_ATOM_PELLOR_IO_OUTFF_BAD_DST_CONNECTION(unit, port_name(atom, FF_Q)));
    // A register counts as a termination register by its mode or by what Q drives. An
    // output-enable register whose first fan-out is used as a termination control therefore gets
    // the termination rules too.
    bool const termination =
        kind == FF_KIND::IO_TERMINATION || (fanout && fanout->is_used_as(TERMINATION_CONTROL));
    if (termination) check_termination(fanout);
    if (kind == FF_KIND::IO_OUTPUT_ENABLE) check_output_enable(fanout, termination);
    // Load data is refused for every I/O kind. The test is for connected, so even a tie to GND is
    // an error.
    if (connected(terms.sdata))
      report(MSG_CUT::E::CUT_ATOM_PORT_CANNOT_BE_CONNECTED(atom->get_string_hpath(), name(FF_SDATA),
                                                           "because it does not exist."));
    if (connected(terms.adata))
      report(MSG_CUT::E::CUT_ATOM_PORT_CANNOT_BE_CONNECTED(atom->get_string_hpath(), name(FF_ADATA),
                                                           "because it does not exist."));
  }

  // Clear and load exclude each other, in both the asynchronous and the synchronous pair.
  // Asynchronous load also needs a register that powers up high and asynchronous clear one that
  // powers up low. With both in use, the error about the pair is therefore joined by exactly one
  // of the two power-up errors.
  void check_io_controls() const {
    bool const aclr = used(terms.aclr), aload = used(terms.aload);
    if (aclr && aload)
      report(MSG_CUT::E::CUT_ATOM_PELLOR_FF_ALOAD_ACLR_CONNECTED(unit, name(FF_ALOAD), name(FF_ACLR)));
    if (used(terms.sclr) && used(terms.sload))
      report(MSG_CUT::E::CUT_ATOM_PELLOR_FF_SLOAD_SCLR_CONNECTED(unit, name(FF_SLOAD), name(FF_SCLR)));
    if (aload && !atom->powers_up()) report(MSG_CUT::E::CUT_ATOM_PELLOR_FF_ALOAD_POWER_UP_LOW(unit, name(FF_ALOAD)));
    if (aclr && atom->powers_up()) report(MSG_CUT::E::CUT_ATOM_PELLOR_FF_ACLR_POWER_UP_HIGH(unit, name(FF_ACLR)));
  }

  static bool is_output_destination(CDB_ATOM_ITERM const* fanout) {
    // An output register must drive an output buffer's data input, a delay chain or a
    // pseudo-differential output's data input. A null fan-out fails all three.
    return feeds(fanout, OBUF_DATA_IN, &CDB_ATOM_NODE::is_io_obuf) || feeds_delay_chain(fanout) ||
           feeds(fanout, PSEUDO_DIFF_DATA_IN, &CDB_ATOM_NODE::is_pseudo_diff_out);
  }

  void check_termination(CDB_ATOM_ITERM const* fanout) const {
    if (!feeds(fanout, TERMINATION_CONTROL, &CDB_ATOM_NODE::is_pseudo_diff_out) &&
        !feeds(fanout, TERMINATION_CONTROL, &CDB_ATOM_NODE::is_io_obuf) && !feeds_delay_chain(fanout))
      report(MSG_CUT::E::CUT_ATOM_PELLOR_IO_OCTFF_BAD_DST_CONNECTION(unit, port_name(atom, FF_Q)));
    // A termination register keeps only its data input and clock from the nine terms; the other
    // seven ports are handed on as extra ports.
    for (DB_INPUT_PORT_TYPE port : {FF_ACLR, FF_ALOAD, FF_SCLR, FF_SLOAD, FF_ADATA, FF_SDATA, FF_ENA}) {
      // A clear input held at VCC is let through here.
      if (port == FF_ACLR && terms.aclr && terms.aclr->is_logical_vcc()) continue;
      impl.check_extra_input_port(atom, "when it's in I/O termination FF location", port, 0, false, true, true, true);
    }
  }

  void check_output_enable(CDB_ATOM_ITERM const* fanout, bool termination) const {
    // When the register counts as a termination register, check_termination has already judged its
    // destination, so the test is left out here to avoid a second error about the same fan-out.
    if (!termination && !feeds(fanout, DB_OUTPUT_ENABLE, &CDB_ATOM_NODE::is_io_obuf) &&
        !feeds(fanout, TERMINATION_CONTROL, &CDB_ATOM_NODE::is_io_obuf) && !feeds_delay_chain(fanout) &&
        !feeds(fanout, DB_IPORT_PSEUDO_DIFF_OE, &CDB_ATOM_NODE::is_pseudo_diff_out))
      report(MSG_CUT::E::CUT_ATOM_PELLOR_IO_OEFF_BAD_DST_CONNECTION(unit, port_name(atom, FF_Q)));
    // A constant satisfies this rule, since a tied input still counts as connected.
    if (!connected(terms.din))
      report(MSG_CUT::E::CUT_ATOM_PORT_MUST_BE_CONNECTED("I/O output-enable FF", unit, name(FF_DIN),
                                                         "because it's feeding the output-enable port of a "
                                                         "tri-state buffer"));
  }
};

// Picks the rule set from the register's mode. A null atom is an internal error, but an atom with
// implementation 0 leaves before the kind and mode tests are made.
void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_pellor_pgx_ff_common(CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom!=0");
  // A register not yet mapped onto a register mode has no mode's rules to break.
  if (atom->get_physical_implementation() == 0) return;
  if (!atom->is_ff()) KINTERNAL_ERROR("atom->is_ff()");
  if (!atom->is_modal()) KINTERNAL_ERROR("atom->is_modal()");
  static CFG_READ_ONCE_SWITCH const skip("cut_skip_pellor_lcell_check", false);
  static CFG_READ_ONCE_SWITCH const show_debug("cut_show_pellor_lcell_legality_debug", false);
  FF_KIND const kind = kind_of_mode(atom->get_physical_implementation());
  // Comes before the skip switch is read, so a mode missing from the table is noticed even when
  // the checks are turned off.
  if (kind == FF_KIND::UNKNOWN) KINTERNAL_ERROR("Found a Pellor FF atom in an unknown mode.");
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  if (!iname) KINTERNAL_ERROR("instance_name!=0");
  if (skip.is_on() || kind == FF_KIND::UNCHECKED) return;
  if (show_debug.is_on()) msg_vdebug_impl(2, debug_format_of(kind), static_cast<int>(atom->get_id()));
  PELLOR_FF_RULES const rules{*this, atom, iname->get_unit_name(), FF_TERMS(atom)};
  if (kind == FF_KIND::LAB) {
    rules.check_lab();
  } else if (kind == FF_KIND::LUTREG) {
    rules.check_lutreg();
  } else {
    // Takes every remaining kind. IO_OTHER has no source or destination rule of its own and gets
    // the shared rules, plus those for termination if Q drives such a control.
    rules.check_io(kind);
  }
}

// True only for a plain output: not bidirectional, nothing driven from its combinational or
// register output, its output enable idle and none of the listed inputs connected. A null atom
// gives false.
bool cut_is_simple_zem_style_opin(CDB_ATOM_NODE* atom) {
  if (!atom || !atom->is_output() || atom->is_bidir()) return false;
  for (DB_OUTPUT_PORT_TYPE port : {DB_COMB_OUT, DB_REG_OUT})
    if (cdb_is_connected(atom->get_output_term_by_type(port), CDB_TRAVERSE::FLATTEN)) return false;
  CDB_ATOM_ITERM const* oe = atom->get_input_term_by_type(DB_OUTPUT_ENABLE);
  // An unconnected enable and one at VCC both mean that the pin drives all the time. A live
  // enable, or one at GND, rules the atom out.
  if (connected(oe) && !oe->is_logical_vcc()) return false;
  // Any connection disqualifies here, even one to a constant.
  for (DB_INPUT_PORT_TYPE port :
       {DB_IPORT_68, DB_IPORT_69, DB_IPORT_70, DB_IN_CLK, DB_IPORT_72, DB_IPORT_73, DB_IPORT_74})
    if (connected(atom->get_input_term_by_type(port))) return false;
  return true;
}
