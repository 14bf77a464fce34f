/*
 * Checks what CUT_ATOM_IO, CUT_HSSI_UTIL and CUT_CDR_UTIL say about special pads: transceiver pads
 * with their PMA, clock divider and PLL, UIB and in-package pads, HPS pins, and pins without a
 * complement. A test makes a PIN, gives it an input or output buffer, hangs an atom on that buffer
 * and asks about the pad. The port by which the atom is joined often matters as much as its type,
 * so many tests repeat a query with another port. Device-dependent answers need a current device,
 * which those tests create for a limited scope. Unsuitable arguments are checked by the text of
 * the internal error they raise.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base_fixture.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_io_sys.h"
#include "cut_cdr_util_sys.h"
#include "cut_debug_output.h"
#include "cut_hssi_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

using namespace base_fixture;

// A pad and its buffers of one layout; atoms hang on them in the tests.
class PIN : public NETLIST {
 public:
  // Makes the pad alone; a buffer appears when input() or output() is called. The base class
  // NETLIST is built before the members, so atom() can be used in the initialiser list.
  explicit PIN(CDB_ATOM_TYPE pad_type = CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, CDB_ATOM_TYPE ibuf_type = CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM,
               CDB_ATOM_TYPE obuf_type = CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM)
      : m_ibuf_type(ibuf_type), m_obuf_type(obuf_type), pad(atom(pad_type, "pad")) {}

  // The pad as an input with its input buffer.
  CDB_ATOM_NODE* input() {
    // Has to run before feed(), which takes the output of ibuf. It sets the direction bit as well
    // as the link, since some queries, such as get_pll_from_input_pad, demand an input pad.
    pad->set_bit(CDB_ATOM_BITS_INPUT);
    ibuf = atom(m_ibuf_type, "ibuf");
    connect(out(pad, DB_OPORT_PAD_DATAOUT), in(ibuf, DB_IPORT_IBUF_DATAIN));
    return ibuf;
  }
  // The pad as an output with its output buffer.
  CDB_ATOM_NODE* output() {
    // Has to run before drive(), which links to obuf. Calling input() on the same pin as well
    // gives a pad with both buffers.
    pad->set_bit(CDB_ATOM_BITS_OUTPUT);
    obuf = atom(m_obuf_type, "obuf");
    connect(out(obuf, DB_OPORT_BUF_DATAOUT), in(pad, DB_IPORT_PAD_DATAIN));
    return obuf;
  }
  // The atom fed by the input buffer at the port.
  CDB_ATOM_ITERM* feed(CDB_ATOM_NODE* sink, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* iterm = in(sink, port);
    connect(out(ibuf, DB_OPORT_BUF_DATAOUT), iterm);
    return iterm;
  }
  // The output buffer fed from the atom's output.
  CDB_ATOM_OTERM* drive(CDB_ATOM_NODE* source, DB_OUTPUT_PORT_TYPE port) {
    // Fetches the output by its port, so the same source atom can be seen as a PMA data output, a
    // complement pair output or a plain cell output, depending on the port a test passes.
    CDB_ATOM_OTERM* oterm = out(source, port);
    connect(oterm, in(obuf, DB_IPORT_OBUF_DATAIN));
    return oterm;
  }
  // A second atom loading the output so that it counts as connected.
  void load(CDB_ATOM_OTERM* oterm, std::string const& name) {
    connect(oterm, in(atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name), DB_DATA_A));
  }

 private:
  CDB_ATOM_TYPE m_ibuf_type;
  CDB_ATOM_TYPE m_obuf_type;

 public:
  CDB_ATOM_NODE* pad;
  // Null until input() is called, as obuf below is until output() is called; a pin with neither is
  // used to test a pad without buffers.
  CDB_ATOM_NODE* ibuf = nullptr;
  CDB_ATOM_NODE* obuf = nullptr;
};

// A transmit pad fed by a TX PMA, whose reference clock comes from a divider behind a PLL.
class TX_PAD : public PIN {
 public:
  // The member initialisers below have run by the time this body starts, so pma exists when
  // drive() links it. The divider and the PLL are left unlinked, which lets a test ask for them
  // before their links are made.
  TX_PAD() {
    output();
    drive(pma, DB_OPORT_PMA_TX_BUF_DATA_OUT);
  }
  // Connects the PMA's reference-clock input of the port to the divider.
  void refclk(DB_INPUT_PORT_TYPE port) { connect(out(divider, DB_OPORT_PLL_IO_CLOCK0), in(pma, port)); }
  // Completes the chain PLL -> divider -> PMA -> output buffer -> pad, which the searches follow
  // backwards from the pad.
  void pll_to_divider() { connect(out(pll, DB_OPORT_PLL_CLKOUT), in(divider, DB_IPORT_CLK_DIVIDER_CLK_IN)); }

  CDB_ATOM_NODE* pma = atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx_pma");
  CDB_ATOM_NODE* divider = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "divider");
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_PLL_ENUM, "pll");
};

TEST(CutAtomIoTransceiverPads, TheDividerComesThroughTheFirstConnectedReferenceClock) {
  TX_PAD tx;
  // This input and the next are created but get no source. The search must pass over inputs that
  // exist without a connection and go on to the one linked below.
  NETLIST_BUILDER::in(tx.pma, DB_IPORT_PMA_REFCLK_IN_698);
  NETLIST_BUILDER::in(tx.pma, DB_IPORT_PMA_REFCLK_IN_489);
  tx.refclk(DB_IPORT_PMA_REFCLK_IN_700);
  tx.pll_to_divider();
  // Starts as true, so the false expected after the call shows that the search writes it.
  bool neg = true;
  EXPECT_EQ(CUT_ATOM_IO::get_pma_from_transceiver_tx_pad(tx.pad, &neg), tx.pma);
  EXPECT_FALSE(neg);
  EXPECT_EQ(CUT_ATOM_IO::get_pma_from_transceiver_pad(tx.pad), tx.pma);
  EXPECT_EQ(CUT_ATOM_IO::get_clock_divider_from_transceiver_tx_pad(tx.pad), tx.divider);
  // The functions without a direction in their name must give the same atoms as the tx functions
  // for an output pad.
  EXPECT_EQ(CUT_ATOM_IO::get_clock_divider_from_transceiver_pad(tx.pad), tx.divider);
  EXPECT_EQ(CUT_ATOM_IO::get_pll_from_transceiver_tx_pad(tx.pad), tx.pll);
  EXPECT_EQ(CUT_ATOM_IO::get_pll_from_transceiver_pad(tx.pad), tx.pll);
  EXPECT_EQ(CUT_ATOM_IO::get_hssi_rx_pma_from_pad(tx.pad), nullptr);
}

TEST(CutAtomIoTransceiverPads, EarlierReferenceClocksWinAndMissingLinksAreInternalErrors) {
  TX_PAD tx;
  // The PMA is found but none of its reference clocks is linked yet, and that is an internal error
  // rather than a null result.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_clock_divider_from_transceiver_tx_pad(tx.pad)),
            "::cdb_is_connected(refclkin)");
  tx.refclk(DB_IPORT_PMA_REFCLK_IN_489);
  tx.refclk(DB_IPORT_PMA_REFCLK_IN_695);
  EXPECT_EQ(CUT_ATOM_IO::get_clock_divider_from_transceiver_tx_pad(tx.pad), tx.divider);
  // The divider is now found, but pll_to_divider() has not been called, so the search for the PLL
  // fails one step further back, at the clock input of the divider.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pll_from_transceiver_tx_pad(tx.pad)), "::cdb_is_connected(clkin)");

  PIN plain;
  plain.output();
  // Asking for the PMA of an ordinary output pad is allowed and gives null; asking for its divider
  // takes the PMA for granted and is an internal error.
  EXPECT_EQ(CUT_ATOM_IO::get_hssi_tx_pma_from_pad(plain.pad), nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_clock_divider_from_transceiver_tx_pad(plain.pad)), "pma != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_hssi_tx_pma_from_pad(plain.obuf)), "pad != 0 && pad->is_io_pad()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pll_from_transceiver_pad(nullptr)),
            "pad_atom != NULL && pad_atom->is_io_pad()");
}

TEST(CutAtomIoTransceiverPads, TerminationOfThePmaBehindThePad) {
  // The termination functions are called on an object, unlike the static searches above, so the
  // test makes one for the family and owns it through the unique_ptr.
  std::unique_ptr<CUT_ATOM_IO> io{CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_DUSKAVEL, false)};
  TX_PAD tx;
  ASSERT_TRUE(cga_current_interface()->set_enum_data(tx.pma, CGA_ENUM_TERM_SEL, 2));
  EXPECT_EQ(io->get_hssi_pma_oct_setting(tx.pma), 33);
  // Starts as invalid, so that the 33 expected after the call must have been written by it.
  DEV_OCT_IMPEDANCE_MATCHING_ENUM oct = DEV_OCT_IMPEDANCE_MATCHING_INVALID;
  {
    // Debug printing is confined to this block. The captured text is compared whole, with the id
    // of the atom taken from the netlist because it is not fixed.
    CUT_DEBUG_OUTPUT const debug;
    EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(io->get_hssi_tx_pma_oct_setting_from_pad(tx.pad, &oct)); }),
              "Debug (CUT): get_TX_PMA_FROM_PAD = isneg=F [" + std::to_string(tx.pma->get_id()) + "] tx_pma\n");
  }
  EXPECT_EQ(oct, 33);
  // Setting 2 was translated to 33; 5 has no translation and is refused as an undefined value
  // instead of being passed on.
  ASSERT_TRUE(cga_current_interface()->set_enum_data(tx.pma, CGA_ENUM_TERM_SEL, 5));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_hssi_pma_oct_setting(tx.pma)), "undefined CDB_PM_TERM_SEL_ENUM value");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_hssi_pma_oct_setting(tx.obuf)), "unsupported atom type");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_hssi_pma_oct_setting(nullptr)), "atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_hssi_tx_pma_oct_setting_from_pad(tx.obuf, &oct)), "pad != 0 && pad->is_io_pad()");

  PIN plain;
  plain.output();
  // A known value put in beforehand, so that the check after the failed call shows the output was
  // left alone.
  oct = DEV_OCT_IMPEDANCE_MATCHING_OFF;
  EXPECT_FALSE(io->get_hssi_tx_pma_oct_setting_from_pad(plain.pad, &oct));
  EXPECT_EQ(oct, DEV_OCT_IMPEDANCE_MATCHING_OFF);

  // A receive PMA keeps no termination: false, the output untouched.
  PIN rx;
  rx.input();
  CDB_ATOM_NODE* rx_pma = rx.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx_pma");
  rx.feed(rx_pma, DB_IPORT_PMA_RX_BUF_DATA_IN);
  ASSERT_EQ(CUT_ATOM_IO::get_hssi_rx_pma_from_pad(rx.pad), rx_pma);
  EXPECT_FALSE(io->get_hssi_rx_pma_oct_setting_from_pad(rx.pad, &oct));
  EXPECT_EQ(oct, DEV_OCT_IMPEDANCE_MATCHING_OFF);
  // Asked directly, the same receive PMA is an internal error; the query that starts from the pad
  // turns the missing termination into false.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_hssi_pma_oct_setting(rx_pma)), "result != DEV_OCT_IMPEDANCE_MATCHING_INVALID");
}

TEST(CutAtomIoTransceiverPads, TheReceivePathHasAPmaAndAPllButNoDivider) {
  PIN rx;
  rx.input();
  CDB_ATOM_NODE* pma = rx.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx_pma");
  CDB_ATOM_NODE* cdr = rx.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "cdr");
  rx.feed(pma, DB_IPORT_PMA_RX_BUF_DATA_IN);
  // Asked before the CDR is linked: the PMA is there, but its recovered-data input has no source,
  // and the search for the PLL insists on one.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pll_from_transceiver_rx_pad(rx.pad)),
            "::cdb_is_connected(recoverdatain)");
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(cdr, DB_OPORT_PLL_CLKOUT), NETLIST_BUILDER::in(pma, DB_IPORT_PMA_RECOVER_DATA_IN));
  EXPECT_EQ(CUT_ATOM_IO::get_pma_from_transceiver_rx_pad(rx.pad), pma);
  EXPECT_EQ(CUT_ATOM_IO::get_pma_from_transceiver_pad(rx.pad), pma);
  EXPECT_EQ(CUT_ATOM_IO::get_pll_from_transceiver_pad(rx.pad), cdr);
  // The function without a direction picks the path from the pad. On the receive side a PMA and a
  // PLL can be asked for, but a divider is refused outright, even with the path fully linked.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_clock_divider_from_transceiver_pad(rx.pad)),
            "There is no clock divider on the RX path");

  PIN other_port;
  other_port.input();
  // The atom has the right type but is fed at DB_DATA_IN instead of the PMA data input, so it is
  // not recognised as the PMA of the pad.
  other_port.feed(other_port.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "pma"), DB_DATA_IN);
  EXPECT_EQ(CUT_ATOM_IO::get_hssi_rx_pma_from_pad(other_port.pad), nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pll_from_transceiver_rx_pad(other_port.pad)), "pma_atom != NULL");
}

TEST(CutAtomIoTransceiverPads, PllOfAnInputPadDirectlyOrThroughAClockAtom) {
  PIN direct;
  direct.input();
  CDB_ATOM_NODE* pll = direct.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "pll");
  direct.feed(pll, DB_CLOCK);
  EXPECT_EQ(CUT_ATOM_IO::get_pll_from_input_pad(direct.pad), pll);

  PIN through;
  through.input();
  CDB_ATOM_NODE* clkbuf = through.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "clkbuf");
  CDB_ATOM_NODE* behind = through.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "pll");
  through.feed(clkbuf, DB_IN_CLK);
  // A clock atom that leads nowhere gives null, not an error; once its output feeds the PLL, the
  // same query returns that PLL.
  EXPECT_EQ(CUT_ATOM_IO::get_pll_from_input_pad(through.pad), nullptr);
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(clkbuf, DB_OPORT_PLL_IO_CLOCK0), NETLIST_BUILDER::in(behind, DB_CLOCK));
  EXPECT_EQ(CUT_ATOM_IO::get_pll_from_input_pad(through.pad), behind);

  PIN elsewhere;
  elsewhere.input();
  // Feeding a PLL is not enough: the pad has to arrive at its DB_CLOCK input, and another port
  // gives null.
  elsewhere.feed(elsewhere.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "pll"), DB_DATA_IN);
  EXPECT_EQ(CUT_ATOM_IO::get_pll_from_input_pad(elsewhere.pad), nullptr);
  PIN output;
  output.output();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_pll_from_input_pad(output.pad)),
            "pad_atom != NULL && pad_atom->is_io_pad() && pad_atom->is_input()");
}

TEST(CutAtomIoUibPads, InputPadsByTheUibPortTheirBufferFeeds) {
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    bool midstack_switch;
    bool uib;
  };
  // The first three ports mark a UIB pad with the switch off. The last two rows share the port
  // DB_DATA_IN, so the switch alone changes their answer from false to true.
  for (CASE const& c : {CASE{DB_IPORT_TEMP1, false, true}, CASE{DB_IPORT_CATTRIP, false, true},
                        CASE{DB_IPORT_UIB_MIDSTACK_IN, false, true}, CASE{DB_DATA_IN, false, false},
                        CASE{DB_DATA_IN, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.port << " switch " << c.midstack_switch);
    // Set anew for each case and held until the end of the pass, so the query below runs under the
    // value that the row asks for.
    CFG_TEST_VALUE const midstack("cut_all_uib_buf_considered_midstack", c.midstack_switch ? "on" : "off");
    PIN pin;
    pin.input();
    pin.feed(pin.atom(CDB_ATOM_DUSKAVEL_UIB_WDRC_ENUM, "uib"), c.port);
    EXPECT_EQ(CUT_ATOM_IO::is_uib_pad(pin.pad), c.uib);
  }
  PIN not_uib;
  not_uib.input();
  // A port that counts for a UIB atom does not count on a PLL: the type of the atom is checked as
  // well as the port.
  not_uib.feed(not_uib.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "pll"), DB_IPORT_TEMP1);
  EXPECT_FALSE(CUT_ATOM_IO::is_uib_pad(not_uib.pad));
}

TEST(CutAtomIoUibPads, OutputPadsByTheUibOutputThatDrivesTheirBuffer) {
  struct CASE {
    DB_OUTPUT_PORT_TYPE port;
    bool midstack_switch;
    bool uib;
  };
  // The two midstack outputs count with the switch off; the plain data output counts only when the
  // switch makes any UIB buffer a midstack one.
  for (CASE const& c : {CASE{DB_OPORT_UIB_MIDSTACK_OUT_21310, false, true}, CASE{DB_OPORT_UIB_MIDSTACK_OUT_21311, false, true},
                        CASE{DB_DATA_OUT, false, false}, CASE{DB_DATA_OUT, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.port << " switch " << c.midstack_switch);
    CFG_TEST_VALUE const midstack("cut_all_uib_buf_considered_midstack", c.midstack_switch ? "on" : "off");
    PIN pin;
    pin.output();
    pin.drive(pin.atom(CDB_ATOM_KESTRAMO_KE8_30_UFI_UIB_ENUM, "uib"), c.port);
    EXPECT_EQ(CUT_ATOM_IO::is_uib_pad(pin.pad), c.uib);
  }
  // This pad got neither input() nor output(), so there is no buffer to follow, and the query
  // raises an internal error instead of answering false.
  PIN neither;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_uib_pad(neither.pad)), "Invalid I/O buffer connectivity");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_uib_pad(nullptr)), "atom != nullptr");
}

TEST(CutAtomIoHpsPins, NoPinIsAnHpsPinAndTheDeviceMustExist) {
  PIN pin;
  pin.input();
  // Comes before the device is created on purpose: without a current device even a proper pin is
  // an internal error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_hps_pin(pin.pad)), "NULL != dev_device");
  ASSERT_TRUE(DMGR_UTILITY::create_typical_device(DEV_FAMILY_DUSKAVEL));
  EXPECT_FALSE(CUT_ATOM_IO::is_hps_pin(pin.pad));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_hps_pin(pin.ibuf)), "io != NULL && io->is_pin()");
  // Nothing else here removes the device, and a later test expects to start without one.
  DMGR_UTILITY::destroy_device();
}

// Wyvrel buffers keep their usage in the parameter store.
class INPACKAGE : public testing::Test {
 protected:
  // ASSERT_TRUE returns from the function it stands in, which works only in a function returning
  // void. A failure ends this helper and not the test that called it.
  static void usage(CDB_ATOM_NODE* buffer, int value) {
    ASSERT_TRUE(cga_current_interface()->set_enum_data(buffer, CGA_ENUM_BUFFER_USAGE, value));
  }
  PIN pin{CDB_ATOM_WYVREL_IO_PAD_ENUM, CDB_ATOM_WYVREL_IO_IBUF_ENUM, CDB_ATOM_WYVREL_IO_OBUF_ENUM};
};

TEST_F(INPACKAGE, TheInputBufferDecidesBeforeTheOutputBuffer) {
  // A pad without any buffer has no usage to read and is simply not in-package.
  EXPECT_FALSE(CUT_ATOM_IO::is_inpackage_pad(pin.pad));
  pin.output();
  usage(pin.obuf, 6);
  EXPECT_TRUE(CUT_ATOM_IO::is_inpackage_pad(pin.pad));
  EXPECT_TRUE(CUT_ATOM_IO::is_inpackage_pad(pin.obuf));
  // The pad now has both buffers. The output buffer keeps usage 6, yet a usage of 1 on the input
  // buffer makes the answer false, which shows that the input buffer is asked first.
  pin.input();
  usage(pin.ibuf, 1);
  EXPECT_FALSE(CUT_ATOM_IO::is_inpackage_pad(pin.pad));
  usage(pin.ibuf, 6);
  EXPECT_TRUE(CUT_ATOM_IO::is_inpackage_pad(pin.pad));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_inpackage_pad(pin.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "cell"))),
            "is_inpackage_pad() must be called on PAD/IBUF/OBUF atom");
}

TEST_F(INPACKAGE, AnOutputBufferWithoutAUsageIsNotInPackage) {
  pin.output();
  // The usage is left unset on purpose: the pad and the buffer both answer false, without an
  // internal error.
  EXPECT_FALSE(CUT_ATOM_IO::is_inpackage_pad(pin.pad));
  EXPECT_FALSE(CUT_ATOM_IO::is_inpackage_pad(pin.obuf));
}

TEST(CutAtomIoNoComplement, ReceivePinsByTheComplementInputOfTheirTransceiverFanout) {
  CUT_DEBUG_OUTPUT const debug;
  PIN pin;
  pin.input();
  CDB_ATOM_NODE* pma = pin.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "pma");
  pin.feed(pma, DB_IPORT_RX_INP_0);
  // The answers are 2 for a transceiver pin whose complement is not connected, 1 for one whose
  // complement is, and 0 where the question does not apply or cannot be decided.
  EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(pin.pad), 2);
  CDB_ATOM_NODE* neg_ibuf = pin.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf_n");
  // Linking the complement input of the same PMA turns the answer for the pad from 2 into 1.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(neg_ibuf, DB_OPORT_BUF_DATAOUT), NETLIST_BUILDER::in(pma, DB_IPORT_RX_INN_0));
  std::string result;
  // stdout_of returns the printed text, so the answer of the call is carried out of the lambda in
  // result and checked separately.
  EXPECT_EQ(stdout_of([&] { result = std::to_string(CUT_ATOM_IO::is_hssi_pin_no_comp(pin.pad)); }),
            "Debug (CUT): Found COMP DB_IPORT_RX_INN_0\n");
  EXPECT_EQ(result, "1");
  {
    // With the switch off the answer is 0, although the netlist is the one that has just given 1.
    CFG_TEST_VALUE const off("hssi_px3_enable_no_comp_pin", "off");
    EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(pin.pad), 0);
  }
  PIN untold;
  untold.input();
  // Fed at a port that names neither half of the pair, the receive pin cannot be judged and gives
  // 0.
  untold.feed(untold.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "pma"), DB_IPORT_PMA_RX_BUF_DATA_IN);
  EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(untold.pad), 0);
  PIN plain;
  plain.input();
  plain.feed(plain.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell"), DB_IPORT_RX_INP_0);
  EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(plain.pad), 0);
}

TEST(CutAtomIoNoComplement, TransmitPinsByTheLoadOnTheComplementOutput) {
  PIN pin;
  pin.output();
  CDB_ATOM_NODE* pma = pin.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "pma");
  pin.drive(pma, DB_OPORT_TX_P);
  // Creates the complement output without a load. An output that merely exists does not count as
  // connected, so the answer is 2 until load() adds a fan-out to it.
  NETLIST_BUILDER::out(pma, DB_OPORT_TX_N);
  EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(pin.pad), 2);
  pin.load(pma->get_output_term_by_type(DB_OPORT_TX_N), "n_load");
  EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(pin.pad), 1);

  PIN untold;
  untold.output();
  untold.drive(untold.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "pma"), DB_OPORT_PMA_TX_BUF_DATA_OUT);
  // Unlike the receive side, which gives 0 for a PMA joined by another port, the transmit side
  // answers 1 here.
  EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(untold.pad), 1);
  PIN core;
  core.output();
  core.drive(core.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell"), DB_OPORT_TX_P);
  EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(core.pad), 0);
  PIN alone;
  EXPECT_EQ(CUT_ATOM_IO::is_hssi_pin_no_comp(alone.pad), 0);
}

TEST(CutAtomIoTiles, TilesByThePartsIoBankRevisionAndHvioByFamily) {
  struct CASE {
    char const* part;
    bool revb0, io96b, io96a, none, hvio;
  };
  // The rows show how the answers combine. The first part has the revision B0 tile and also counts
  // as IO96B, the third has IO96B without that revision, and the last has none of these tiles, yet
  // TILE_NONE is false for it as well.
  for (CASE const& c : {CASE{"DUS-D4-F484-C6", true, true, false, false, false},
                        CASE{"KES-K3-F484-C7", false, false, false, true, false},
                        CASE{"KTX-T4-F1152-C5", false, true, false, false, true},
                        CASE{"WYV-A5-F484-C6", false, false, false, false, false}}) {
    SCOPED_TRACE(c.part);
    // Made current for one pass of the loop, so the tile queries below answer for the part in this
    // row.
    CURRENT_DEVICE const device(c.part);
    EXPECT_EQ(CUT_ATOM_IO::device_has_tile(CUT_ATOM_IO::TILE_IO96B_REVB0), c.revb0);
    EXPECT_EQ(CUT_ATOM_IO::device_has_tile(CUT_ATOM_IO::TILE_IO96B), c.io96b);
    EXPECT_EQ(CUT_ATOM_IO::device_has_tile(CUT_ATOM_IO::TILE_IO96A), c.io96a);
    EXPECT_EQ(CUT_ATOM_IO::device_has_tile(CUT_ATOM_IO::TILE_NONE), c.none);
    EXPECT_EQ(CUT_ATOM_IO::device_has_tile(CUT_ATOM_IO::TILE_HVIO), c.hvio);
  }
  CURRENT_DEVICE const device("DUS-D4-F484-C6");
  // The value 7 is outside the known tiles. It is asked with a device present, so the error comes
  // from the enum value and not from a missing device.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::device_has_tile(static_cast<CUT_ATOM_IO::TILE>(7))),
            "Unknown CUT_ATOM_IO::TILE enum");
}

TEST(CutAtomIoTiles, DeviceTraitsOfTheDeviceAndOfItsBaseDevice) {
  struct CASE {
    char const* part;
    bool dqs_reduction, ke_phase2;
  };
  // The first two parts share the prefix KES but differ in both traits, so the prefix does not
  // decide. The third has one trait without the other, which shows that they are separate
  // questions.
  for (CASE const& c : {CASE{"KES-K5-F780-I6", true, true}, CASE{"KES-K3-F484-C7", false, false},
                        CASE{"KTX-T4-F1152-C5", false, true}, CASE{"WYV-B7-F1152-I6", false, false}}) {
    SCOPED_TRACE(c.part);
    CURRENT_DEVICE const device(c.part);
    EXPECT_EQ(CUT_ATOM_IO::device_has_dqs_in_buffer_reduction(), c.dqs_reduction);
    EXPECT_EQ(CUT_ATOM_IO::is_device_ke_phase2(), c.ke_phase2);
  }
}

TEST(CutTransceiverAtoms, ByTheDevicesTransceiverElements) {
  PIN pin;
  pin.input();
  CDB_ATOM_NODE* channel = pin.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "channel");
  // The atom is an ordinary logic cell by type; the device element assigned here is what makes it
  // a transceiver atom once a fitting device is current.
  channel->set_device_element({DEV_ELEMENT_HSSI_CHANNEL});
  pin.feed(channel, DB_DATA_A);
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hssi_atom(channel)) << "no device";
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin(pin.pad, nullptr));
  {
    CURRENT_DEVICE const device("KGX-G2-F780-C6");
    EXPECT_TRUE(CUT_HSSI_UTIL::is_hssi_atom(channel));
    EXPECT_FALSE(CUT_HSSI_UTIL::is_hssi_atom(pin.ibuf));
    // Null is answered with false here, while is_hssi_differential_pin below treats a null atom as
    // an internal error.
    EXPECT_FALSE(CUT_HSSI_UTIL::is_hssi_atom(nullptr));
    bool flag = true;
    EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin(pin.pad, &flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin(pin.ibuf, nullptr));
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::is_hssi_differential_pin(nullptr, nullptr)), "atom != NULL");
  }
  // The netlist is unchanged and a device exists again, but this one has no transceivers, so the
  // element on the cell no longer counts.
  CURRENT_DEVICE const without_transceivers("WYV-A5-F484-C6");
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hssi_atom(channel));
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin(pin.pad, nullptr));
}

TEST(CutTransceiverAtoms, AnOutputPinFedByATransceiverElement) {
  CURRENT_DEVICE const device("KGX-G2-F780-C6");
  PIN pin;
  pin.output();
  CDB_ATOM_NODE* source = pin.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "channel");
  pin.drive(source, DB_COMB_OUT);
  // The wiring is already complete at this point; the answer turns to true when the source gets
  // its device element in the next step, with no link changed.
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin(pin.pad, nullptr));
  source->set_device_element({DEV_ELEMENT_HSSI_PAD});
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin(pin.pad, nullptr));
}

}  // namespace
