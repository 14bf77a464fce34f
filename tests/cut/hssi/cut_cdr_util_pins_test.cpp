/*
 * Tests how pins are recognised as transceiver pins, how port lists are derived from the clusters
 * of a device, and which PLL clock inputs a pin reaches. The pin tests build a small netlist, ask
 * CUT_CDR_UTIL about a pin, and compare the answer and, where one is passed, the output flag. The
 * current device and its clusters are shared state that scoped objects put in place, so those
 * objects must be alive while the functions run. Several tests ask again after adding a
 * connection, so the order of their steps matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_cdr_util.h"
#include "cut_cdr_util_sys.h"
#include "cut_debug_output.h"
#include "hinf/hinf_device_data.h"
#include "hssi_fixture.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

using NB = NETLIST_BUILDER;
using hssi_fixture::PIN;

using OUTS = std::vector<DB_OUTPUT_PORT_TYPE>;
using INS = std::vector<DB_INPUT_PORT_TYPE>;

// The test clusters end with the test.
struct TEST_CLUSTERS {
  // The clusters go to whichever device is current, so a CURRENT_DEVICE has to exist first. The
  // check is an EXPECT because the fatal ASSERT macros contain a return with a value, which a
  // constructor cannot have.
  explicit TEST_CLUSTERS(std::vector<HINF_CLUSTER> clusters) {
    EXPECT_TRUE(hinf_set_current_device_clusters(std::move(clusters)));
  }
  ~TEST_CLUSTERS() { hinf_clear_test_clusters(); }
};

TEST(CutCdrClusterLists, FromTheClustersOfTheCurrentDevice) {
  {
    // The inner scope ends this device before the next one becomes current. A device without
    // transceiver data makes the computation return false and leaves the list empty.
    CURRENT_DEVICE const without("WYV-A5-F484-C6");
    EXPECT_FALSE(CUT_CDR_UTIL::compute_bufin_bufout_connections()) << "no transceiver data";
    EXPECT_TRUE(cut_cdr_util_bufin_conns().empty());
  }
  CURRENT_DEVICE const device("WYV-M844-U484-I1");
  // Declared after the device, so it is destroyed before it. The pairs are output then input.
  // DATAOUT_BAR to OBUF_DATAIN adds DATAOUT_BAR to the bufin list, DATAOUT to IN_CLK adds IN_CLK
  // to the bufout list, and the transmitter pair adds DATAOUT to the bufin list.
  TEST_CLUSTERS const clusters({{HINF_CLUSTER_TYPE_RX_CHANNEL,
                                 {{DB_OPORT_BUF_DATAOUT_BAR, DB_IPORT_OBUF_DATAIN}, {DB_OPORT_BUF_DATAOUT, DB_IN_CLK}}},
                                {HINF_CLUSTER_TYPE_TX_CHANNEL, {{DB_OPORT_BUF_DATAOUT, DB_IPORT_OBUF_DATAIN}}}});
  // Stays on to the end of the test, so the empty output of the second computation means that the
  // clusters were not walked again, not that debug printing was off.
  CUT_DEBUG_OUTPUT const debug;
  EXPECT_EQ(stdout_of([] { EXPECT_TRUE(CUT_CDR_UTIL::compute_bufin_bufout_connections()); }),
            "Debug (CUT): Cluster type: RX_CHANNEL\nDebug (CUT): Cluster type: TX_CHANNEL\n");
  // A buffer output feeding a buffer input counts as a feed of the buffer input only.
  EXPECT_EQ(cut_cdr_util_bufin_conns(), (OUTS{DB_OPORT_BUF_DATAOUT_BAR, DB_OPORT_BUF_DATAOUT}));
  EXPECT_EQ(cut_cdr_util_bufout_conns(), (INS{DB_IN_CLK}));
  EXPECT_EQ(stdout_of([] { EXPECT_TRUE(CUT_CDR_UTIL::compute_bufin_bufout_connections()); }), "")
      << "kept for the device";
}

// Guards the kept lists against going stale: they must be derived afresh when the device changes.
// No test clusters are installed, so the lists come from the devices' own data. The second part
// expects one more bufout port than the first, DB_IPORT_PMA_RX_BUF_REFCLK_IN, which a list left
// over from the first part would lack.
TEST(CutCdrClusterLists, AnotherDeviceDerivesItsOwnLists) {
  {
    CURRENT_DEVICE const first("WYV-M793-U484-E6");
    ASSERT_TRUE(CUT_CDR_UTIL::compute_bufin_bufout_connections());
    EXPECT_EQ(cut_cdr_util_bufout_conns(), (INS{DB_IN_CLK, DB_IPORT_PMA_RX_BUF_DATA_IN}));
  }
  CURRENT_DEVICE const second("KGX-G2-F780-C6");
  ASSERT_TRUE(CUT_CDR_UTIL::compute_bufin_bufout_connections());
  EXPECT_EQ(cut_cdr_util_bufin_conns(), (OUTS{DB_OPORT_PMA_TX_BUF_DATA_OUT, DB_OPORT_PMA_TX_BUF_DATA_OUT_B}));
  EXPECT_EQ(cut_cdr_util_bufout_conns(),
            (INS{DB_IN_CLK, DB_IPORT_PMA_RX_BUF_DATA_IN, DB_IPORT_PMA_RX_BUF_REFCLK_IN}));
}

// An input pin whose buffer feeds a PMA receiver buffer's data input.
struct RX_PIN : PIN {
  RX_PIN() {
    input();
    feed(atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx"), DB_IPORT_PMA_RX_BUF_DATA_IN);
  }
};

TEST(CutCdrDifferentialPins, TheFamilyChoosesTheGeneration) {
  struct CASE {
    char const* part;
    bool newer;
  };
  // Two of the parts begin with WYV yet belong to different generations, so the prefix alone
  // cannot make the choice.
  for (CASE const& c : {CASE{"DVX-X1-F484-C6", false}, CASE{"WYV-M793-U484-E6", true}, CASE{"WYV-A5-F484-C6", false}}) {
    SCOPED_TRACE(c.part);
    CURRENT_DEVICE const device(c.part);
    EXPECT_EQ(use_hinf_database(), c.newer);
    RX_PIN pin;
    // Starts true so that both outcomes are visible: the older test has to clear it, while the
    // newer one must leave it untouched.
    bool flag = true;
    EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin(pin.pad, &flag));
    EXPECT_EQ(flag, c.newer) << "the older test sets the flag, the newer one leaves it";
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::is_hssi_differential_pin(nullptr, nullptr)), "atom != NULL");
}

// An old-style input pin, its own buffer, with its reference-clock termination setting
// on its output "refclk".
class OWN_BUFFER_PIN : public hssi_fixture::SETTINGS_DESIGN {
 public:
  // NB::out is qualified because the member named out hides an inherited function of that name.
  explicit OWN_BUFFER_PIN(std::string const& settings)
      : SETTINGS_DESIGN(settings),
        pin(atom(CDB_ATOM_FREYAMO_IO_ENUM, "pin")),
        out(named(NB::out(pin, DB_COMB_OUT), "refclk")) {
    pin->set_bit(CDB_ATOM_BITS_INPUT);
  }

  // Must stay declared before out: members are initialised in declaration order, and out is made
  // from pin.
  CDB_ATOM_NODE* pin;
  CDB_ATOM_OTERM* out;
};

TEST(CutCdrDifferentialPins, AnOwnBufferPinWithoutFanoutByItsTerminationAndStandard) {
  struct CASE {
    char const* settings;
    DEV_IO_STANDARD_ENUM standard;
    bool differential;
  };
  char const* const ac = "GXB_REFCLK_PIN_TERMINATION = AC_COUPLING -to refclk\n";
  char const* const dc = "GXB_REFCLK_PIN_TERMINATION = DC_COUPLING_INTERNAL_100_OHMS -to refclk\n";
  char const* const other = "GXB_REFCLK_PIN_TERMINATION = ON -to refclk\n";
  // Without a setting the standard decides: current mode logic is differential, LVPECL is not. AC
  // coupling or the internal 100 ohm DC coupling turns LVPECL into a differential pin, but a
  // different value such as ON does not, and AC coupling does not help SSTL15.
  CASE const cases[] = {
      {"", DEV_IO_STANDARD_CURRENT_MODE_LOGIC, true}, {"", DEV_IO_STANDARD_LVPECL, false},
      {ac, DEV_IO_STANDARD_LVPECL, true},             {dc, DEV_IO_STANDARD_LVPECL, true},
      {other, DEV_IO_STANDARD_LVPECL, false},         {ac, DEV_IO_STANDARD_SSTL15, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::string(c.settings) + std::to_string(c.standard));
    OWN_BUFFER_PIN design(c.settings);
    ASSERT_TRUE(cga_current_interface()->set_enum_data(design.pin, CGA_ENUM_IO_STANDARD, c.standard));
    // Preset to true, so the false expected below shows that the function writes the flag even
    // when the pin drives nothing.
    bool flag = true;
    EXPECT_EQ(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(design.pin, &flag), c.differential);
    EXPECT_FALSE(flag);
  }
}

TEST(CutCdrDifferentialPins, AnOwnBufferPinDrivingReferenceClockDividers) {
  OWN_BUFFER_PIN design("");
  CDB_ATOM_NODE* divider = design.atom(CDB_ATOM_WYVREL_HSSI_PX_REFCLK_DIVIDER_ENUM, "div");
  CDB_ATOM_NODE* next = design.atom(CDB_ATOM_WYVREL_HSSI_PX_REFCLK_DIVIDER_ENUM, "next");
  NB::connect(design.out, NB::in(divider, DB_IN_CLK));
  // A divider feeding a further divider still counts as dividers only, so this link must not raise
  // the flag.
  NB::connect(NB::out(divider, DB_OPORT_REFCLK_CLKOUT), NB::in(next, DB_IN_CLK));
  bool flag = true;
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(design.pin, &flag));
  EXPECT_FALSE(flag) << "dividers only";
  // Adds a load beside the dividers on the same output. The pin stays differential and just the
  // flag changes, from the false left by the previous call to true.
  NB::connect(design.out, NB::in(design.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "logic"), DB_DATA_A));
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(design.pin, &flag));
  EXPECT_TRUE(flag) << "also other logic";
}

// Buffered pins are judged by the type of the atom at the other side of the buffer, for inputs and
// outputs alike. The null flag pointer shows that a caller of the older test may leave the flag
// out.
TEST(CutCdrDifferentialPins, OlderBufferedPins) {
  RX_PIN rx;
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(rx.pad, nullptr));
  PIN logic;
  logic.input();
  logic.feed(logic.of_element(DEV_ELEMENT_HSSI_CHANNEL, "cell"));
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(logic.pad, nullptr)) << "element kinds do not count";
  PIN tx;
  tx.output();
  tx.drive_obuf(tx.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx"), DB_IPORT_OBUF_DATAIN, DB_OPORT_PMA_TX_BUF_DATA_OUT);
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(tx.pad, nullptr));
  PIN att;
  att.output();
  att.drive_obuf(att.atom(CDB_ATOM_KESTRAMO_TX_HSSI_PMA_TX_ATT_ENUM, "att"), DB_IPORT_OBUF_DATAIN,
                 DB_OPORT_PMA_TX_ATT_DATA_OUT);
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(att.pad, nullptr));
}

// A clock buffer fed at its clock input passes the pin on: a divider behind it makes
// the pin a transceiver pin, other logic behind it does not.
TEST(CutCdrDifferentialPins, OlderPinThroughAClockBuffer) {
  // One pin is asked three times while the fanout of its clock buffer grows. The logic cell stays
  // connected when the divider is added, so the last answer also shows that one divider is enough
  // despite other loads.
  PIN pin;
  pin.input();
  CDB_ATOM_NODE* clkbuf = pin.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "clkbuf");
  pin.feed(clkbuf, DB_IN_CLK);
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(pin.pad, nullptr)) << "nothing behind it";
  CDB_ATOM_OTERM* clock = NB::out(clkbuf, DB_OPORT_PLL_IO_CLOCK0);
  NB::connect(clock, NB::in(pin.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "logic"), DB_DATA_A));
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(pin.pad, nullptr)) << "logic behind it";
  NB::connect(clock, NB::in(pin.atom(CDB_ATOM_WYVREL_HSSI_PX_REFCLK_DIVIDER_ENUM, "div"), DB_IN_CLK));
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(pin.pad, nullptr));

  // The same kind of buffer with a divider behind it, but fed at DB_DATA_A. The input port is what
  // separates this pin from the one accepted above.
  PIN other_port;
  other_port.input();
  CDB_ATOM_NODE* enabled = other_port.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "clkbuf");
  other_port.feed(enabled, DB_DATA_A);
  NB::connect(NB::out(enabled, DB_OPORT_PLL_IO_CLOCK0),
              NB::in(other_port.atom(CDB_ATOM_WYVREL_HSSI_PX_REFCLK_DIVIDER_ENUM, "div"), DB_IN_CLK));
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(other_port.pad, nullptr)) << "not at its clock input";
}

// A negative pin stands for the positive pin its parameters name, in both generations.
TEST(CutCdrDifferentialPins, ANegativePinIsTestedAsItsPositivePin) {
  CURRENT_DEVICE const device("WYV-M793-U484-E6");
  RX_PIN pair;
  CDB_ATOM_NODE* negative = pair.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad_n");
  negative->set_bit(CDB_ATOM_BITS_INPUT);  // no buffer of its own: alone it is no transceiver pin
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin_du_and_beyond(negative));
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(negative, nullptr));

  CGA_INTERFACE* params = cga_current_interface();
  // The two parameters work together: the flag marks the pad as a negative pin and the integer
  // holds the id of its positive partner. With both set, the pad that was refused above gets the
  // answer of pair.pad.
  ASSERT_TRUE(params->set_bool_data(negative, CGA_BOOL_HSSI_NEG, true));
  ASSERT_TRUE(params->set_int_data(negative, CGA_INT_COMPLEMENT_IO, static_cast<int>(pair.pad->get_id())));
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_du_and_beyond(negative));
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(negative, nullptr));

  // The id now names an existing atom that is not a pin, the input buffer of the pair. Both
  // generations must stop with an internal error instead of testing that atom.
  ASSERT_TRUE(params->set_int_data(negative, CGA_INT_COMPLEMENT_IO, static_cast<int>(pair.ibuf->get_id())));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::is_hssi_differential_pin_du_and_beyond(negative)), "pos_pin->is_pin()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::is_hssi_differential_pin_pre_duskavel(negative, nullptr)),
            "pos_pin->is_pin()");
}

TEST(CutCdrDifferentialPins, NewerOutputPinFedAtAClusterPort) {
  CURRENT_DEVICE const device("WYV-M793-U484-E6");
  PIN pin;
  pin.output();
  CDB_ATOM_NODE* tx = pin.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx");
  // The transmitter buffer drives the data input of the output buffer, and that connection
  // qualifies the pad. Asking about the output buffer itself gives false, not an internal error.
  pin.drive_obuf(tx, DB_IPORT_OBUF_DATAIN, DB_OPORT_PMA_TX_BUF_DATA_OUT);
  EXPECT_TRUE(CUT_CDR_UTIL::is_hssi_differential_pin_du_and_beyond(pin.pad));
  EXPECT_FALSE(CUT_CDR_UTIL::is_hssi_differential_pin_du_and_beyond(pin.obuf)) << "not a pin";
}

// A single connection to the clock input of a PLL satisfies the regular PLL search and must not
// satisfy the three transceiver searches, which look for other kinds of sink. A null atom is an
// internal error, unlike an unconnected one, which just gives false.
TEST(CutCdrFanoutSearches, PllClockInputsOfAnIoAtom) {
  OWN_BUFFER_PIN design("");
  EXPECT_FALSE(CUT_CDR_UTIL::io_feeds_regular_pll(design.pin)) << "unconnected";
  CDB_ATOM_NODE* pll = design.atom(CDB_ATOM_WYVREL_IOPLL_ENUM, "pll");
  NB::connect(design.out, NB::in(pll, DB_CLOCK));
  EXPECT_TRUE(CUT_CDR_UTIL::io_feeds_regular_pll(design.pin));
  EXPECT_FALSE(CUT_CDR_UTIL::io_feeds_tx_pll_inclk(design.pin)) << "no PLL is a transmitter PLL";
  EXPECT_FALSE(CUT_CDR_UTIL::io_feeds_rx_cruclk(design.pin));
  EXPECT_FALSE(CUT_CDR_UTIL::io_feeds_predivided_rx_cruclk(design.pin));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::io_feeds_rx_cruclk(nullptr)), "io != 0");
}

}  // namespace
