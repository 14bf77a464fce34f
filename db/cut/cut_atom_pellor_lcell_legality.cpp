// The logic-cell check of the Pellor architecture: the carry and share chains, the
// outputs a cell's mode allows, the LUT inputs its functions depend on, and input
// inversion.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "cut_atom_legality_impl.h"
#include "cut_lcell_util_sys.h"
#include "cut_misc_sys.h"
#include "cut_msgs.h"
#include "hdb/hdb_instance_name.h"
#include "lutmask/cdb_lutmask.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

// The index in this array is also the index into LUT_FUNCTION's positions and formats, so the
// order A to F must stay the same in all three. DATAG is left out and has its own rule in
// check_outputs_and_modes.
constexpr DB_INPUT_PORT_TYPE DATA_INPUTS[] = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F};

bool connected(CDB_ATOM_ITERM const* term) { return cdb_is_connected(term, false); }
bool connected(CDB_ATOM_OTERM const* term) { return cdb_is_connected(term, CDB_TRAVERSE::FLATTEN); }
// A null term counts as neither tied nor inverted, so a tied test alone does not tell that the
// term exists.
bool tied(CDB_ATOM_ITERM const* term) { return term && term->is_vcc_or_gnd(); }
bool inverted(CDB_ATOM_ITERM const* term) { return term && term->is_inverted(); }
char const* polarity(CDB_ATOM_ITERM const* term) { return inverted(term) ? "inv" : "pos"; }

// The driver of a term that is connected and not tied.
CDB_ATOM_OTERM const* signal_source(CDB_ATOM_ITERM const* term, char const* atom_check) {
  // The term is dereferenced at once, so callers first make sure that it is connected and then
  // that it is not tied to a constant.
  CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::FLATTEN);
  if (!source) KINTERNAL_ERROR("src!=0");
  if (!source->get_atom()) KINTERNAL_ERROR(atom_check);
  return source;
}

// Port type and atom kind are both compared. The term must be non-null and have an atom, which
// signal_source or the caller's own tests have established.
bool is_lcell_port(CDB_ATOM_OTERM const* term, DB_OUTPUT_PORT_TYPE port) {
  return term->get_port_type() == port && term->get_atom()->is_lcell_comb();
}

bool is_lcell_port(CDB_ATOM_ITERM const* term, DB_INPUT_PORT_TYPE port) {
  return term->get_port_type() == port && term->get_atom()->is_lcell_comb();
}

// One function of the cell for the dependency rule: its mask, the position of each
// data input A to F in it (-1: not an input of it) and the debug line's format
// for each.
struct LUT_FUNCTION {
  CDB_LUTMASK mask;
  // The same input can sit at different positions: DATAF is 5 in the combinational mask but 3 in
  // the F2 mask. Where the position is -1 the format is null.
  int positions[6];
  char const* formats[6];
};

}  // namespace

// The rules of one logic cell, in their order; each violation is one error and the
// rules after it still run.
struct CUT_ATOM_LEGALITY_VISITOR_CORE::PELLOR_LCELL_RULES {
  CUT_ATOM_LEGALITY_VISITOR_CORE& impl;
  CDB_ATOM_NODE* atom;
  std::string unit;

  CDB_ATOM_ITERM const* in(DB_INPUT_PORT_TYPE port) const { return atom->get_input_term_by_type(port); }
  CDB_ATOM_OTERM const* out(DB_OUTPUT_PORT_TYPE port) const { return atom->get_output_term_by_type(port); }
  std::string name(DB_INPUT_PORT_TYPE port) const {
    return CDB_ATOM_NODE::static_get_input_port_string(atom->get_atom_type(), port);
  }
  void report(MSG_POST* error) const { impl.report_error(error, atom); }
  // Decided by connections alone: either adder output in use makes the cell arithmetic, whatever
  // its mode bits say.
  bool is_arithmetic() const { return connected(out(DB_SUM_OUT)) || connected(out(DB_CARRY_OUT)); }

  // A carry input may be a GND constant or an uninverted signal from another cell's COUT. For a
  // tied term the inversion flag gives the level, set for GND and clear for VCC, so the polarity
  // test is reversed for constants: a tied term with the flag clear is VCC and gets the error.
  void check_carry_input() const {
    CDB_ATOM_ITERM const* cin = in(DB_CARRY_IN);
    if (!connected(cin)) return;
    bool const is_tied = tied(cin);
    if (is_tied ? !cin->is_inverted() : cin->is_inverted()) {
      msg_vdebug_impl(2, "Cin trapped.  %s %s", is_tied ? "VCC/GND" : "signal", polarity(cin));
      report(MSG_CUT::E::CUT_ATOM_BEL_COMB_VCC_INV(unit, name(DB_CARRY_IN)));
    }
    // A constant has no driving cell to look at, and signal_source expects a real signal.
    if (is_tied) return;
    if (!is_lcell_port(signal_source(cin, "cin_src_atom!=0"), DB_CARRY_OUT)) {
      msg_vdebug_impl(2, "Cin is fed %s by a non const src which is not COUT", polarity(cin));
      report(MSG_CUT::E::CUT_ATOM_BEL_COMB_CIN_SRC(unit));
    }
  }

  // The shared-arithmetic bit and a connected SHAREIN belong together. The one exception is a
  // grounded SHAREIN without the bit: it passes the first rule but is still compared with the
  // carry input at the end.
  void check_share_input() const {
    CDB_ATOM_ITERM const* sharein = in(DB_SHARE_IN);
    bool const shared = atom->test_bit(CDB_ATOM_BITS_SHARED_ARITH);
    if (!connected(sharein)) {
      if (shared) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_SHARED_NOSHAREIN(unit));
      return;
    }
    if (!shared && !sharein->is_logical_gnd()) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_NOSHARED_SHAREIN(unit));
    bool const is_tied = tied(sharein);
    // The polarity rule is the one for the carry input: GND or an uninverted signal is accepted,
    // VCC or an inverted signal is not.
    if (sharein->is_logical_vcc() || (!is_tied && sharein->is_inverted()))
      report(MSG_CUT::E::CUT_ATOM_BEL_COMB_VCC_INV(unit, name(DB_SHARE_IN)));
    if (!is_tied && !is_lcell_port(signal_source(sharein, "src_atom!=0"), DB_SHARE_OUT))
      report(MSG_CUT::E::CUT_ATOM_BEL_COMB_SHAREIN_SRC(unit));
    check_share_input_matches_carry_input(sharein);
  }

  // Both driven by signals from one atom, or both tied to one level.
  void check_share_input_matches_carry_input(CDB_ATOM_ITERM const* sharein) const {
    CDB_ATOM_ITERM const* cin = in(DB_CARRY_IN);
    // The return matters as well as the message: tied() is false for a null term, so the
    // comparison below could hand a null carry input to signal_source.
    if (!connected(cin)) {
      report(MSG_CUT::E::CUT_ATOM_BEL_COMB_SHAREIN_NO_CIN(unit));
      return;
    }
    // Stays false when one input is tied and the other is a signal, so that mix is reported too.
    bool alike = false;
    if (tied(cin) && tied(sharein)) {
      // Two constants have the same level when their inversion flags agree: GND with GND passes,
      // GND with VCC does not.
      alike = cin->is_inverted() == sharein->is_inverted();
    } else if (!tied(cin) && !tied(sharein)) {
      // The atoms are compared, not the terms, because COUT and SHAREOUT are different outputs of
      // one cell.
      alike = signal_source(cin, "cin_src_atom!=0")->get_atom() == signal_source(sharein, "src_atom!=0")->get_atom();
    }
    if (!alike) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_SHAREIN_CIN_SRC(unit));
  }

  // The atom that COUT's first fan-out belongs to; null when COUT drives nothing.
  CDB_ATOM_NODE const* check_carry_output() const {
    CDB_ATOM_OTERM const* cout = out(DB_CARRY_OUT);
    if (!connected(cout)) return nullptr;
    CDB_ATOM_ITERM const* dest = cout->get_first_fanout(CDB_TRAVERSE::FLATTEN);
    // An output that counts as connected must have a fan-out, so a null here is an internal error
    // and not a fault in the user's design.
    if (!dest) KINTERNAL_ERROR("dest_iterm!=0");
    if (!dest->get_atom()) KINTERNAL_ERROR("dest_cout_atom!=0");
    if (!is_lcell_port(dest, DB_CARRY_IN)) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_BAD_COUT(unit));
    // Only the first fan-out's port is examined; more fan-outs are an error by themselves. A COUT
    // driving two carry inputs gets this error and not the one above.
    if (cout->has_fanout_greater_than(1, CDB_TRAVERSE::FLATTEN)) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_MULT_COUT(unit));
    return dest->get_atom();
  }

  void check_share_output(CDB_ATOM_NODE const* carry_destination) const {
    CDB_ATOM_OTERM const* shareout = out(DB_SHARE_OUT);
    if (!connected(shareout)) return;
    CDB_ATOM_ITERM const* dest = shareout->get_first_fanout(CDB_TRAVERSE::FLATTEN);
    if (!dest) KINTERNAL_ERROR("dest_iterm!=0");
    if (!dest->get_atom()) KINTERNAL_ERROR("dest_shareout_atom!=0");
    if (!is_lcell_port(dest, DB_SHARE_IN)) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_BAD_SHAREOUT(unit));
    // The carry destination is null when COUT drives nothing. The destination here is not null, so
    // a SHAREOUT used without COUT also gets this error.
    if (dest->get_atom() != carry_destination) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_SHAREOUT_COUT_DEST(unit));
    if (shareout->has_fanout_greater_than(1, CDB_TRAVERSE::FLATTEN))
      report(MSG_CUT::E::CUT_ATOM_BEL_COMB_MULT_SHAREOUT(unit));
  }

  void check_outputs_and_modes() const {
    if (connected(out(DB_SUM_OUT)) && connected(out(DB_COMB_OUT)))
      report(MSG_CUT::E::CUT_ATOM_PELLOR_COMB_SUMOUT_COMBOUT_CONNECTED(unit));
    // DATAE has no place in the arithmetic functions: the F0 and F2 rows of the table in
    // check_unconnected_lut_inputs give it position -1.
    if (connected(in(DB_DATA_E)) && is_arithmetic()) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_ARITH_DATAE(unit));
    if (atom->test_bit(CDB_ATOM_BITS_EXTENDED_LUT)) {
      // The extended LUT needs all seven inputs. The break keeps it to one error, however many are
      // missing.
      for (DB_INPUT_PORT_TYPE port : {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D, DB_DATA_E, DB_DATA_F, DB_DATA_G}) {
        if (connected(in(port))) continue;
        report(MSG_CUT::E::CUT_ATOM_BEL_EXT_LUT_ALL_INPUTS(unit));
        break;
      }
    } else if (connected(in(DB_DATA_G))) {
      report(MSG_CUT::E::CUT_ATOM_BEL_DATAG_NO_EXT_LUT(unit));
    }
  }

  // Writes the debug line when the function depends on the input; true when it does.
  static bool reports_dependency(CDB_LUTMASK const& mask, int position, char const* format) {
    // The sign test must come first: cast to unsigned, -1 would become a huge position. It also
    // keeps the null formats away from the debug call, since they belong to the -1 positions.
    if (position < 0 || mask.is_independent_of(static_cast<unsigned>(position))) return false;
    // The format is chosen at run time, so each text in the tables must hold exactly one long long
    // hexadecimal conversion.
    msg_vdebug_impl(2, format, static_cast<unsigned long long>(mask.get_value()));
    return true;
  }

  // DATAE of the combinational function: when DATAF is tied, only the half it selects.
  bool reports_combinational_datae(CDB_LUTMASK const& comb) const {
    CDB_ATOM_ITERM const* dataf = in(DB_DATA_F);
    // Inputs A to F are positions 0 to 5 of the six-input mask. After two of the four 16-bit
    // quarters are picked, DATAE is still position 4 of what remains.
    constexpr unsigned DATAE_POSITION = 4;
    if (!connected(dataf) || !cut_bel_iterm_is_fed_by_constant(dataf))
      return reports_dependency(comb, DATAE_POSITION, "Atom has combout connected, no data E, mask %016llX");
    // DATAF is the top index bit, so its GND level reaches only the first two quarters and VCC
    // only the last two. Suppose DATAE changes nothing in the lower 32 mask bits but does in the
    // upper 32: leaving DATAE open is then accepted with DATAF at GND and reported with DATAF at
    // VCC.
    if (cut_bel_iterm_is_fed_by_constant_gnd(dataf))
      return reports_dependency(comb.get_sub_lutmask_from_4luts(true, true, false, false), DATAE_POSITION,
                                "Atom has combout connected, no data E, data F stuck at logical GND, mask %016llX");
    return reports_dependency(comb.get_sub_lutmask_from_4luts(false, false, true, true), DATAE_POSITION,
                              "Atom has combout connected, no data E, data F stuck at logical VCC, mask %016llX");
  }

  // Finds LUT inputs that are left open although a function in use depends on them. Each function
  // has a mask, a position for each input and a flag that tells whether it is in use; an open
  // input that changes a used function's value is a violation.
  void check_unconnected_lut_inputs() const {
    bool const comb_used = connected(out(DB_COMB_OUT));
    bool const arithmetic = is_arithmetic();
    // The F2 function is looked at only while SHAREIN is unconnected.
    bool const f2_used = arithmetic && !connected(in(DB_SHARE_IN));
    bool const share_used = connected(out(DB_SHARE_OUT));
    // A function that is not in use gets a zero mask without asking the utility for one; its row
    // is then skipped through the used flags.
    CDB_LUTMASK const comb(6, comb_used ? CUT_LCELL_UTIL::get_lutmask(atom) : 0);
    // Five inputs make 32 mask bits: the first 16-bit quarter is F0 and the second is F2, which
    // the rows below cut out with their flags.
    CDB_LUTMASK const adder(5, arithmetic ? CUT_LCELL_UTIL::get_adder_lutmask(atom, true) : 0);
    bool const extended = atom->test_bit(CDB_ATOM_BITS_EXTENDED_LUT);
    // F0 and F2 differ in their fourth input: F0 has DATAD at position 3 and F2 has DATAF there.
    // An open DATAD can therefore only matter to F0, and an open DATAF only to F2.
    LUT_FUNCTION const functions[] = {
        {comb,
         {0, 1, 2, 3, -1, 5},
         {"Atom has combout connected, no data A, mask %016llX", "Atom has combout connected, no data B, mask %016llX",
          extended ? "Atom has combout connected, extended lut mode, no data C, mask %016llX"
                   : "Atom has combout connected, no data C, mask %016llX",
          "Atom has combout connected, no data D, mask %016llX", nullptr,
          "Atom has combout connected, no data F, mask %016llX"}},
        {adder.get_sub_lutmask_from_4luts(true, false, false, false),
         {0, 1, 2, 3, -1, -1},
         {"Atom has sumout or cout connected, no data A, F0 mask %016llX",
          "Atom has sumout or cout connected, no data B, F0 mask %016llX",
          "Atom has sumout or cout connected, no data C, F0 mask %016llX",
          "Atom has sumout or cout connected, no data D, F0 mask %016llX", nullptr, nullptr}},
        {adder.get_sub_lutmask_from_4luts(false, true, false, false),
         {0, 1, 2, -1, -1, 3},
         {"Atom has sumout or cout connected, no data A, no sharein, F2 mask %016llX",
          "Atom has sumout or cout connected, no data B, no sharein, F2 mask %016llX",
          "Atom has sumout or cout connected, no data C, no sharein, F2 mask %016llX", nullptr, nullptr,
          "Atom has sumout or cout connected, no data F, no sharein, F2 mask %016llX"}},
        {CDB_LUTMASK(4, share_used ? CUT_LCELL_UTIL::get_share_lutmask(atom) : 0),
         {0, 1, 2, 3, -1, -1},
         {"Atom has shareout connected, no data A, F2 mask %016llX", "Atom has shareout connected, no data B, F2 mask %016llX",
          "Atom has shareout connected, no data C, F2 mask %016llX", "Atom has shareout connected, no data D, F2 mask %016llX",
          nullptr, nullptr}},
    };
    // In the same order as the rows of functions; a new row needs a flag here and a larger bound
    // in the inner loop.
    bool const used[] = {comb_used, arithmetic, f2_used, share_used};
    bool found = false;
    for (unsigned input = 0; input < 6; ++input) {
      // A connected input is skipped, even one tied to a constant, because its level is then
      // defined.
      if (connected(in(DATA_INPUTS[input]))) continue;
      if (DATA_INPUTS[input] == DB_DATA_E) {
        // The call stands left of the || so that it runs, and writes its debug line, even when an
        // earlier input was already found. The loop below keeps the same order.
        if (comb_used) found = reports_combinational_datae(comb) || found;
        continue;
      }
      for (unsigned f = 0; f < 4; ++f)
        if (used[f])
          found = reports_dependency(functions[f].mask, functions[f].positions[input], functions[f].formats[input]) ||
                  found;
    }
    // One error covers the whole cell; the inputs concerned are named only in the debug lines.
    if (found) report(MSG_CUT::E::CUT_ATOM_BEL_COMB_MISSING_LUT_INPUTS(unit));
  }

  void check_inversions() const {
    for (DB_INPUT_PORT_TYPE port : DATA_INPUTS)
      if (inverted(in(port))) report(MSG_CUT::E::CUT_ATOM_BEL_CANT_INVERT(unit, name(port)));
  }
};

// Expects a non-null logic cell with an instance name. The rules run from the chain inputs to the
// chain outputs, then the modes, the masks and the inversions.
void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_pellor_pgx_lcell_comb_common(CDB_ATOM_NODE* atom) {
  if (!atom) KINTERNAL_ERROR("atom!=0");
  if (!atom->is_lcell_comb()) KINTERNAL_ERROR("atom->is_lcell_comb()");
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  if (!iname) KINTERNAL_ERROR("instance_name!=0");
  // The switches are function statics, built on the first visit and shared by later ones. The
  // utility test runs before the skip switch is looked at, so skipping the check does not turn the
  // test off.
  static CFG_READ_ONCE_SWITCH const run_test("cut_run_lcell_util_test", false);
  static CFG_READ_ONCE_SWITCH const skip("cut_skip_pellor_lcell_check", false);
  static CFG_READ_ONCE_SWITCH const show_debug("cut_show_pellor_lcell_legality_debug", false);
  if (run_test.is_on()) CUT_LCELL_UTIL::run_lcell_util_test(atom);
  if (skip.is_on()) return;
  if (show_debug.is_on())
    msg_vdebug_impl(2, "Now doing CUT atom legality check for Pellor lcell_comb. Atom ID = %d",
                    static_cast<int>(atom->get_id()));
  PELLOR_LCELL_RULES const rules{*this, atom, iname->get_unit_name()};
  rules.check_carry_input();
  rules.check_share_input();
  // The inner call runs first, so errors about COUT come before those about SHAREOUT, and its
  // result is the atom that SHAREOUT must also reach.
  rules.check_share_output(rules.check_carry_output());
  rules.check_outputs_and_modes();
  // The masks are examined only while the visitor still counts as legal. The flag is the
  // visitor's, not the rules object's. Inversions are checked either way.
  if (m_is_legal) rules.check_unconnected_lut_inputs();
  rules.check_inversions();
}

void CUT_ATOM_LEGALITY_VISITOR_CORE::visit_atom_duskavel_lcell_comb(CDB_ATOM_DYNAMIC* atom) {
  // This switch guards only this entry; the skip switch inside the common check applies as well.
  static CFG_READ_ONCE_SWITCH const dont_run("cut_dont_run_vv_lcell_check", false);
  if (!dont_run.is_on()) visit_atom_pellor_pgx_lcell_comb_common(atom);
}
