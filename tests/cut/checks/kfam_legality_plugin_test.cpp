// The plug-in library's own checks: the Duskavel JTAG block's inputs come from input
// buffers and its TDO drives output buffers.
#include <gtest/gtest.h>

#include <string>

#include "cut_atom_legality_plugin.h"
#include "cut_atom_legality_sys.h"
#include "legality_checker_scope.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

// Holds one JTAG block wired so that the check accepts it: TMS, TCK and TDI each come from an
// input buffer of their own, and TDO drives an output buffer. A test then changes one connection
// and compares verdict and messages. Members are initialised in the order they are declared, so
// m_n has to stay above m_jtag, which is made from it.
class KfamJtagCheck : public testing::Test {
 protected:
  KfamJtagCheck() {
    for (DB_INPUT_PORT_TYPE const port : {DB_IPORT_TMS, DB_IPORT_TCK, DB_IPORT_TDI}) {
      feed_from(m_n.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, numbered("ibuf", port)), DB_OPORT_BUF_DATAOUT, port);
    }
    CDB_ATOM_NODE* const obuf = m_n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_jtag, DB_OPORT_TDO), NETLIST_BUILDER::in(obuf, DB_IPORT_OBUF_DATAIN));
  }
  void feed_from(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE out, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* const sink = NETLIST_BUILDER::in(m_jtag, port);
    // Any present driver is removed first, so the same call serves both for the first wiring in
    // the constructor and for swapping the source later.
    sink->disconnect_from_source();
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(source, out), sink);
  }
  // Answers the plug-in's verdict and what it posted.
  std::pair<bool, std::string> check() {
    bool legal = false;
    // Checks whichever atom m_jtag points to at the time, so a test can aim check() at another
    // block by reassigning the pointer.
    std::string const text = stdout_of([&] { legal = m_legality.check_atom(m_jtag, RBCGEN_FLOW_TYPE_MAPPER); });
    return {legal, text};
  }

  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_jtag = m_n.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, "jtag");
};

TEST_F(KfamJtagCheck, TheFirstFrontEndRegistersThePluginForTheJtagBlock) {
  // The lookup is static and the test registers nothing itself; building m_legality in the fixture
  // is enough for the plug-in to be found.
  EXPECT_NE(CUT_ATOM_LEGALITY::get_plugin(CDB_ATOM_DUSKAVEL_JTAG_ENUM), nullptr);
  EXPECT_EQ(check(), std::make_pair(true, std::string()));
}

TEST_F(KfamJtagCheck, ARegisterOnTckIsAnErrorNamingTheRegister) {
  // Only TCK is moved to a register; TMS, TDI and TDO stay legal, so the refusal can come from
  // this port alone.
  feed_from(m_n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "reg"), DB_REG_OUT, DB_IPORT_TCK);
  auto const [legal, text] = check();
  EXPECT_FALSE(legal);
  EXPECT_NE(text.find("Error (129001): Input port tck on atom \"jtag\", which is a duskavel_jtag primitive, is not "
                      "legally connected and/or configured"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Input port tck is connected to atom \"reg\", which is a duskavel_ff primitive, but the Compiler "
                      "expects this input port to be connected to a duskavel_io_ibuf primitive"),
            std::string::npos)
      << text;
}

// TDO is checked as a composite of its two legal destinations.
TEST_F(KfamJtagCheck, TdoDrivesAnOutputBufferOrAPseudoDifferentialOutput) {
  CDB_ATOM_OTERM* const tdo = NETLIST_BUILDER::out(m_jtag, DB_OPORT_TDO);
  // Takes away the fixture's output buffer, so the pseudo-differential output is the only
  // destination and has to be accepted on its own merit.
  tdo->disconnect_all_fanouts();
  NETLIST_BUILDER::connect(tdo, NETLIST_BUILDER::in(m_n.atom(CDB_ATOM_DUSKAVEL_PSEUDO_DIFF_OUT_ENUM, "pdiff"),
                                                    DB_IPORT_IBUF_DATAIN));
  EXPECT_EQ(check(), std::make_pair(true, std::string()));
  // Cleared again so that the register is the sole destination; the messages must then name it and
  // list both kinds of atom that would have been accepted.
  tdo->disconnect_all_fanouts();
  NETLIST_BUILDER::connect(tdo, NETLIST_BUILDER::in(m_n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "reg"), DB_DATA_IN));
  auto const [legal, text] = check();
  EXPECT_FALSE(legal);
  for (char const* part :
       {"Error (129036): Output port tdo on atom \"jtag\", which is a duskavel_jtag primitive, is not connected to a "
        "valid destination",
        "Output port tdo of atom \"jtag\" is driving the d input port of atom \"reg\", which is a duskavel_ff "
        "primitive",
        "Input port i of a duskavel_io_obuf primitive is a valid destination for output port tdo on atom \"jtag\"",
        "Input port i of a duskavel_pseudo_diff_out primitive is a valid destination for output port tdo on atom "
        "\"jtag\""}) {
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
  }
}

TEST_F(KfamJtagCheck, ABlockDrivingNothingIsWarnedAbout) {
  // Points check() at a second block; the fixture's legal one stays in the netlist but is no
  // longer the one examined.
  m_jtag = m_n.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, "idle");
  // Creates the TDO term without connecting it, so the port exists but drives nothing.
  NETLIST_BUILDER::out(m_jtag, DB_OPORT_TDO);
  for (DB_INPUT_PORT_TYPE const port : {DB_IPORT_TMS, DB_IPORT_TCK, DB_IPORT_TDI}) {
    feed_from(m_n.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, numbered("in", port)), DB_OPORT_BUF_DATAOUT, port);
  }
  auto const [legal, text] = check();
  EXPECT_FALSE(legal) << "TDO must still drive a buffer";
  EXPECT_NE(text.find("Warning (129046): The duskavel_jtag node \"idle\" has no connected output ports."),
            std::string::npos)
      << text;
}

TEST_F(KfamJtagCheck, TheFrontEndKeepsTheVisitorPathsAnswer) {
  CDB_ATOM_NODE* const cell = m_n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell");
  for (bool const visitor_answer : {false, true}) {
    // Replaces the visitor path's verdict with a fixed answer, so it can be told apart from the
    // plug-in's own verdict on the JTAG block.
    CHECKER_SCOPE scope([&](CUT_ATOM_LEGALITY&, CDB_ATOM_NODE*, RBCGEN_FLOW_TYPE_ENUM) { return visitor_answer; });
    EXPECT_EQ(m_legality.check_atom(cell, RBCGEN_FLOW_TYPE_MAPPER), visitor_answer);
    EXPECT_TRUE(check().first);
    // is_legal() still gives the answer for the cell, although a JTAG check has run since. In the
    // first round it stays false after a legal block; in the second it stays true after the
    // refused one below.
    EXPECT_EQ(m_legality.is_legal(), visitor_answer);
    feed_from(m_n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM, numbered("reg", visitor_answer)), DB_REG_OUT, DB_IPORT_TDI);
    EXPECT_FALSE(check().first);
    EXPECT_EQ(m_legality.is_legal(), visitor_answer);
    // Puts an input buffer back on TDI, since the next round again expects the block to be legal
    // at its first check.
    feed_from(m_n.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, numbered("back", visitor_answer)), DB_OPORT_BUF_DATAOUT,
              DB_IPORT_TDI);
  }
}

}  // namespace
