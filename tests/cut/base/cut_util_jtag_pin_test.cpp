/*
 * Tests when a pad counts as a JTAG pin. The answer depends on two paths: inward from the pad's
 * output, through an input buffer or directly, to an input of a JTAG block, and outward from a TDO
 * output through an output buffer to the pad. A helper netlist creates uniquely named atoms and
 * wires these paths, so a test states only which terms meet. Error and constant cases fix what
 * happens when the pad's input has no buffer behind it.
 */
#include <gtest/gtest.h>

#include <string>

#include "base_fixture.h"
#include "cut_util_sys.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"

namespace {

using base_fixture::NETLIST;

// Pads with their buffers and the JTAG blocks they may meet.
class JTAG_NETLIST {
 public:
  CDB_ATOM_NODE* pad() { return m_netlist.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad" + next()); }
  CDB_ATOM_NODE* jtag() { return m_netlist.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, "jtag" + next()); }
  CDB_ATOM_NODE* sdm_jtag() { return m_netlist.atom(CDB_ATOM_WYVREL_SDM_JTAG_ELA_ENUM, "sdm" + next()); }
  CDB_ATOM_NODE* cb_core() {
    CDB_ATOM_NODE* atom = m_netlist.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "core" + next());
    // The type symbol sets this logic cell apart from the plain ones that atom() creates.
    atom->set_type_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE>("CB_CORE"));
    return atom;
  }
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type) { return m_netlist.atom(type, std::string("x").append(next())); }

  // The pad's output through an input buffer to each of the inputs.
  template <class... ITERMS>
  void feed_through_ibuf(CDB_ATOM_NODE* pad, ITERMS*... sinks) {
    // Each call makes a buffer of its own. The sinks are connected in argument order, and passing
    // two of them gives a single buffer with two loads.
    CDB_ATOM_NODE* ibuf = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM);
    out(pad, DB_OPORT_PAD_DATAOUT)->insert_fanout(in(ibuf, DB_IPORT_IBUF_DATAIN));
    (out(ibuf, DB_OPORT_BUF_DATAOUT)->insert_fanout(sinks), ...);
  }
  // The pad's input from an output buffer driven by the output term.
  void drive_through_obuf(CDB_ATOM_NODE* pad, CDB_ATOM_OTERM* core) {
    CDB_ATOM_NODE* obuf = atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM);
    // The core term may already drive other loads; this adds one more fan-out and leaves the
    // earlier ones in place.
    core->insert_fanout(in(obuf, DB_IPORT_OBUF_DATAIN));
    out(obuf, DB_OPORT_BUF_DATAOUT)->insert_fanout(in(pad, DB_IPORT_PAD_DATAIN));
  }

  static CDB_ATOM_ITERM* in(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port) {
    // Terms are created on first use and reused afterwards, so a pad can be wired in several steps
    // without a second term on the same port.
    CDB_ATOM_ITERM* term = atom->get_input_term_by_type(port);
    return term ? term : atom->create_input_term(port);
  }
  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port) {
    CDB_ATOM_OTERM* term = atom->get_output_term_by_type(port);
    return term ? term : atom->create_output_term(port);
  }

 private:
  // The counter goes up before use and is shared by all the name prefixes, so no two atoms of one
  // netlist get the same name.
  std::string next() { return std::to_string(++m_count); }
  NETLIST m_netlist;
  int m_count = 0;
};

TEST(JtagPin, APadFeedingAJtagInputThroughItsInputBufferIsOne) {
  JTAG_NETLIST n;
  CDB_ATOM_NODE* jtag = n.pad();
  n.feed_through_ibuf(jtag, JTAG_NETLIST::in(n.jtag(), DB_IPORT_TCK));
  CDB_ATOM_NODE* sdm = n.pad();
  n.feed_through_ibuf(sdm, JTAG_NETLIST::in(n.sdm_jtag(), DB_IPORT_NTRST));
  CDB_ATOM_NODE* ordinary = n.pad();
  n.feed_through_ibuf(ordinary, JTAG_NETLIST::in(n.jtag(), DB_DATA_IN));
  CDB_ATOM_NODE* two_loads = n.pad();
  // One of the two loads is a JTAG input, but the buffer does not feed it alone, so the pad does
  // not count.
  n.feed_through_ibuf(two_loads, JTAG_NETLIST::in(n.jtag(), DB_IPORT_TMS), JTAG_NETLIST::in(n.jtag(), DB_DATA_IN));
  CDB_ATOM_NODE* direct = n.pad();
  // No buffer lies between pad and block here, and the pad still counts.
  JTAG_NETLIST::out(direct, DB_OPORT_PAD_DATAOUT)->insert_fanout(JTAG_NETLIST::in(n.jtag(), DB_IPORT_TDI));
  EXPECT_TRUE(CUT_UTIL::is_jtag_pin(jtag));
  EXPECT_TRUE(CUT_UTIL::is_jtag_pin(sdm));
  EXPECT_FALSE(CUT_UTIL::is_jtag_pin(ordinary));
  EXPECT_FALSE(CUT_UTIL::is_jtag_pin(two_loads));
  EXPECT_TRUE(CUT_UTIL::is_jtag_pin(direct));
  // A pad without any terms is a plain "no" and not an error.
  EXPECT_FALSE(CUT_UTIL::is_jtag_pin(n.pad()));
}

TEST(JtagPin, APadDrivenThroughItsOutputBufferByTdoIsOne) {
  JTAG_NETLIST n;
  struct CASE {
    char const* name;
    CDB_ATOM_OTERM* core;
    bool jtag_pin;
  };
  // Nothing marks this output as TDO, so coming from a CB_CORE cell is not enough by itself.
  CDB_ATOM_OTERM* cb_core_tdo = JTAG_NETLIST::out(n.cb_core(), DB_COMB_OUT);
  CASE const cases[] = {
      {"JTAG block TDO", JTAG_NETLIST::out(n.jtag(), DB_OPORT_TDO), true},
      {"SDM JTAG block TDO", JTAG_NETLIST::out(n.sdm_jtag(), DB_OPORT_TDO), true},
      {"JTAG block other output", JTAG_NETLIST::out(n.jtag(), DB_DATA_OUT), false},
      {"CB_CORE output not used as TDO", cb_core_tdo, false},
  };
  for (CASE const& c : cases) {
    // A fresh pad for each case keeps the answer of one case from depending on the wiring of
    // another.
    CDB_ATOM_NODE* pad = n.pad();
    n.drive_through_obuf(pad, c.core);
    EXPECT_EQ(CUT_UTIL::is_jtag_pin(pad), c.jtag_pin) << c.name;
  }
}

TEST(JtagPin, APadInputTiedToAConstantLeavesTheInwardPartAlone) {
  JTAG_NETLIST n;
  CDB_ATOM_NODE* pad = n.pad();
  // A constant has no driving atom, so the check for an output buffer does not apply and no error
  // is raised.
  JTAG_NETLIST::in(pad, DB_IPORT_PAD_DATAIN)->set_vcc();
  EXPECT_FALSE(CUT_UTIL::is_jtag_pin(pad));
  // The input stays tied while the inward path is added; the answer turns to true, so the constant
  // did not end the search early.
  n.feed_through_ibuf(pad, JTAG_NETLIST::in(n.jtag(), DB_IPORT_TCK));
  EXPECT_TRUE(CUT_UTIL::is_jtag_pin(pad));
}

TEST(JtagPin, APadDrivenByAnythingButAnOutputBufferIsAnInternalError) {
  JTAG_NETLIST n;
  CDB_ATOM_NODE* pad = n.pad();
  CDB_ATOM_NODE* lcell = n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  CDB_ATOM_OTERM* source = JTAG_NETLIST::out(lcell, DB_COMB_OUT);
  // The error text ends in the name of the source term, so the term is named "q" below its cell to
  // make the expected path known.
  source->set_instance_name(lcell->get_instance_name()->create_child("q"));
  source->insert_fanout(JTAG_NETLIST::in(pad, DB_IPORT_PAD_DATAIN));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_UTIL::is_jtag_pin(pad)),
            "Korvane detected PAD has a source that is not an OBUF: " + lcell->get_string_hpath() + "|q");
}

TEST(JtagPin, AnAtomThatIsNeitherPadNorPinIsNone) {
  JTAG_NETLIST n;
  CDB_ATOM_NODE* lcell = n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  // The load is a real JTAG input, so only the type of the starting atom can make the answer
  // false.
  JTAG_NETLIST::out(lcell, DB_COMB_OUT)->insert_fanout(JTAG_NETLIST::in(n.jtag(), DB_IPORT_TCK));
  EXPECT_FALSE(CUT_UTIL::is_jtag_pin(lcell));
  EXPECT_FALSE(CUT_UTIL::is_jtag_pin(n.jtag()));
}

}  // namespace
