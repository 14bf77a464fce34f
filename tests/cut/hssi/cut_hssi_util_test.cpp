/*
 * Checks the static queries of CUT_HSSI_UTIL, which classify modes, pin assignments, families,
 * atoms, pins and links and compare a PLL's frequency with limits. A test hangs atoms on a pad and
 * its buffers through PIN, or makes loose ones, and then asks about them. Queries that depend on
 * the family need a CURRENT_DEVICE object alive during the call. Arguments a query refuses are
 * checked through the text of the internal error it raises.
 */
#include "cut_hssi_util_sys.h"

#include <gtest/gtest.h>

#include "acf/acf_variables.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "hssi_fixture.h"
#include "internal_error_catcher.h"

namespace {

using hssi_fixture::PIN;

TEST(CutHssiUtil, ModeNamesAndTheirRange) {
  EXPECT_STREQ(CUT_HSSI_UTIL::get_mode_name(CUT_HSSI_MODE_DEFAULT), "DEFAULT");
  // Raw numbers tie each name to its position as well: a mode inserted lower in the enumeration
  // would shift 4, 9 and 11 and fail here.
  EXPECT_STREQ(CUT_HSSI_UTIL::get_mode_name(CUT_HSSI_MODE_ENUM(4)), "16BIT_DOUBLE_WIDTH");
  EXPECT_STREQ(CUT_HSSI_UTIL::get_mode_name(CUT_HSSI_MODE_ENUM(9)), "DPRIO");
  EXPECT_STREQ(CUT_HSSI_UTIL::get_mode_name(CUT_HSSI_MODE_ENUM(11)), "CPRI");
  // The legal range is half open, so neither the NONE value nor the count has a name, and both
  // raise the error.
  for (CUT_HSSI_MODE_ENUM mode : {CUT_HSSI_MODE_NONE, CUT_HSSI_NUMBER_OF_MODES})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_UTIL::get_mode_name(mode)), "mode >= 0 && mode < CUT_HSSI_NUMBER_OF_MODES");
}

TEST(CutHssiUtil, ModesAndBusIndexesOnTransceiverFamiliesOnly) {
  NETLIST_BUILDER net;
  CDB_ATOM_NODE* divider = net.atom(CDB_ATOM_WYVREL_HSSI_PX_REFCLK_DIVIDER_ENUM, "divider");
  CDB_ATOM_NODE* other = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "other");
  CDB_ATOM_ITERM* iterm = NETLIST_BUILDER::in(other, DB_DATA_A);
  {
    // The inner scope ends this device's life before the second one is made, and the same netlist
    // is then asked about again.
    CURRENT_DEVICE const family_40("FER-E2-F256-C8");
    EXPECT_EQ(CUT_HSSI_UTIL::get_mode(divider), CUT_HSSI_MODE_DEFAULT);
    EXPECT_EQ(CUT_HSSI_UTIL::get_mode(other), CUT_HSSI_MODE_NONE);
    EXPECT_EQ(CUT_HSSI_UTIL::get_remapped_bus_index(iterm, true), 0);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_UTIL::get_remapped_bus_index(nullptr, false)), "iterm != 0");
  }
  CURRENT_DEVICE const family_52("WYV-A5-F484-C6");
  // The family is refused even for the divider that had a mode above, while the protocol hint
  // below answers -1 without an error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_UTIL::get_mode(divider)), "Unsupported family");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_UTIL::get_remapped_bus_index(iterm, false)), "Unsupported family");
  EXPECT_EQ(CUT_HSSI_UTIL::get_protocol_hint(divider), -1);
}

TEST(CutHssiUtil, TransceiverPinAssignmentKinds) {
  struct CASE {
    ACF_VARIABLE_TYPE_ENUM variable;
    bool tx_rx;
    bool ref;
  };
  CASE const cases[] = {
      {ACF_VARIABLE_TYPE_ENUM(1197), false, false}, {ACF_VARIABLE_XCVR_VCCR_VCCT_VOLTAGE, true, false},
      {ACF_VARIABLE_XCVR_IO_PIN_TERMINATION, true, false}, {ACF_VARIABLE_TYPE_ENUM(1200), false, false},
      {ACF_VARIABLE_XCVR_REFCLK_PIN_TERMINATION, false, true}, {ACF_VARIABLE_TYPE_ENUM(1203), false, false},
      {ACF_VARIABLE_XCVR_VCCA_VOLTAGE, true, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.variable);
    EXPECT_EQ(CUT_HSSI_UTIL::is_hssi_tx_pin_assignment(c.variable), c.tx_rx);
    EXPECT_EQ(CUT_HSSI_UTIL::is_hssi_rx_pin_assignment(c.variable), c.tx_rx);
    EXPECT_EQ(CUT_HSSI_UTIL::is_hssi_ref_pin_assignment(c.variable), c.ref);
  }
}

TEST(CutHssiUtil, LaterFamilyGenerationByBaseFamilyAndTrait) {
  struct CASE {
    char const* part;
    bool later;
  };
  // The two KES parts give opposite answers, so the leading letters of a part don't decide the
  // matter.
  CASE const cases[] = {{"KES-K5-F780-I6", true}, {"KTX-T4-F484-C5", true}, {"KGX-G2-F780-C6", false},
                        {"KES-K3-F484-C7", false}, {"WYV-A5-F484-C6", false}};
  for (CASE const& c : cases) {
    CURRENT_DEVICE const device(c.part);
    EXPECT_EQ(CUT_HSSI_UTIL::is_family_kp8_onwards(), c.later) << c.part;
  }
}

TEST(CutHssiUtil, AtomClasses) {
  PIN net;
  CDB_ATOM_NODE* hps = net.atom(CDB_ATOM_KESTRAMO_HPS_HPS_ENUM, "hps");
  CDB_ATOM_NODE* soc_hps = net.atom(CDB_ATOM_KESTRAMO_SOC_HPS_ENUM, "soc_hps");
  CDB_ATOM_NODE* mpfe = net.atom(CDB_ATOM_KESTRAMO_HPS_MPFE_ENUM, "mpfe");
  // These three are plain logic cells given a device element, so the queries must look at the
  // element as well as the atom type.
  CDB_ATOM_NODE* soc_mpfe = net.of_element(DEV_ELEMENT_SOC_MPFE, "soc_mpfe");
  CDB_ATOM_NODE* rk_mpfe = net.of_element(DEV_ELEMENT_RK_SOC_MPFE, "rk_mpfe");
  CDB_ATOM_NODE* lite = net.of_element(DEV_ELEMENT_RK_SOC_MPFE_LITE, "lite");
  for (CDB_ATOM_NODE* atom : {hps, soc_hps}) EXPECT_TRUE(CUT_HSSI_UTIL::is_hps_atom(atom));
  for (CDB_ATOM_NODE* atom : {mpfe, soc_mpfe, rk_mpfe}) EXPECT_TRUE(CUT_HSSI_UTIL::is_mpfe_atom(atom));
  EXPECT_TRUE(CUT_HSSI_UTIL::is_mpfe_lite_atom(lite));
  // The lite kind is a class of its own: code that wants both must ask both queries.
  EXPECT_FALSE(CUT_HSSI_UTIL::is_mpfe_atom(lite));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hps_atom(mpfe));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_mpfe_lite_atom(mpfe));
  // Null is an ordinary false for these four, and is_hssi_atom gives it before this test has made
  // a device.
  for (auto test : {&CUT_HSSI_UTIL::is_hps_atom, &CUT_HSSI_UTIL::is_mpfe_atom, &CUT_HSSI_UTIL::is_mpfe_lite_atom,
                    &CUT_HSSI_UTIL::is_hssi_atom})
    EXPECT_FALSE(test(nullptr));
  CURRENT_DEVICE const without_transceivers("WYV-A5-F484-C6");
  // Feeding this same element makes a transceiver pin on the KGX part further down, so the answer
  // depends on the current device and not on the element alone.
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hssi_atom(net.of_element(DEV_ELEMENT_HSSI_CHANNEL, "channel")));
}

TEST(CutHssiUtil, MpfeLinksWithNocAdaptorsAndIoSubsystemManagers) {
  PIN net;
  CDB_ATOM_NODE* nocfa = net.of_element(DEV_ELEMENT_NOC_FABRIC_ADAPTOR, "nocfa");
  CDB_ATOM_NODE* iossm = net.of_element(DEV_ELEMENT_IOSSM, "iossm");
  CDB_ATOM_NODE* mpfe = net.atom(CDB_ATOM_KESTRAMO_HPS_MPFE_ENUM, "mpfe");
  CDB_ATOM_NODE* lite = net.of_element(DEV_ELEMENT_RK_SOC_MPFE_LITE, "lite");
  CDB_ATOM_NODE* other = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "other");
  struct CASE {
    CDB_ATOM_NODE* a;
    CDB_ATOM_NODE* b;
    bool link;
  };
  // A link needs an MPFE or MPFE-lite atom at one end and a NoC adaptor or I/O subsystem manager
  // at the other, in either order. Two atoms from the same side, such as iossm with nocfa or mpfe
  // with lite, don't make one.
  CASE const cases[] = {{nocfa, lite, true},  {lite, nocfa, true},  {iossm, mpfe, true},  {mpfe, iossm, true},
                        {iossm, nocfa, false}, {mpfe, other, false}, {other, mpfe, false}, {mpfe, lite, false}};
  for (CASE const& c : cases)
    EXPECT_EQ(CUT_HSSI_UTIL::is_mpfe_iossm_nocfa_link(c.a, c.b), c.link)
        << c.a->get_atom_type_debug_string() << " " << c.b->get_atom_type_debug_string();
}

TEST(CutHssiUtil, AnInputBufferFeedingAnHpsAtomIsAnHpsIo) {
  PIN pin;
  pin.input();
  CDB_ATOM_NODE* other = pin.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "other");
  CDB_ATOM_NODE* hps = pin.atom(CDB_ATOM_KESTRAMO_HPS_HPS_ENUM, "hps");
  // The logic cell goes first, so the true answers below need a search that goes beyond the
  // buffer's first fan-out.
  pin.feed(other);
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hps_io(pin.pad));
  pin.feed(hps);  // the second fan-out
  EXPECT_TRUE(CUT_HSSI_UTIL::is_hps_io(pin.pad));
  EXPECT_TRUE(CUT_HSSI_UTIL::is_hps_io(pin.ibuf));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_mpfe_io(pin.pad));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hps_io(other));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hps_io(nullptr));
  // Links: pad to buffer through the buffer's test, buffer to the HPS atom itself.
  EXPECT_TRUE(CUT_HSSI_UTIL::is_hps_io_link(pin.pad, pin.ibuf));
  EXPECT_TRUE(CUT_HSSI_UTIL::is_hps_io_link(pin.ibuf, hps));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hps_io_link(pin.ibuf, other));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hps_io_link(pin.pad, nullptr));
}

TEST(CutHssiUtil, AnOutputBufferDrivenByAnMpfeAtomIsAnMpfeIoButNotByAnMpfeLite) {
  struct CASE {
    char const* what;
    bool lite;
    DB_INPUT_PORT_TYPE port;
  };
  // The middle row drives nothing but the enable, so a query that followed the data input alone
  // would miss the MPFE atom.
  CASE const cases[] = {{"data input", false, DB_IPORT_OBUF_DATAIN},
                        {"output enable alone", false, DB_OUTPUT_ENABLE},
                        {"MPFE-lite source", true, DB_IPORT_OBUF_DATAIN}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    PIN pin;
    pin.output();
    CDB_ATOM_NODE* source = c.lite ? pin.of_element(DEV_ELEMENT_RK_SOC_MPFE_LITE, "lite")
                                   : pin.of_element(DEV_ELEMENT_RK_SOC_MPFE, "mpfe");
    pin.drive_obuf(source, c.port);
    EXPECT_EQ(CUT_HSSI_UTIL::is_mpfe_io(pin.pad), !c.lite);
    EXPECT_EQ(CUT_HSSI_UTIL::is_mpfe_io(pin.obuf), !c.lite);
    // Link arguments run from driver to sink: buffer to pad here, source atom to buffer below.
    EXPECT_EQ(CUT_HSSI_UTIL::is_mpfe_io_link(pin.obuf, pin.pad), !c.lite);
    EXPECT_EQ(CUT_HSSI_UTIL::is_mpfe_io_link(source, pin.obuf), !c.lite);
  }
}

TEST(CutHssiUtil, TransceiverIoThroughTheDevicesElements) {
  CURRENT_DEVICE const device("KGX-G2-F780-C6");
  PIN pin;
  pin.input();
  CDB_ATOM_NODE* channel = pin.of_element(DEV_ELEMENT_HSSI_CHANNEL, "channel");
  EXPECT_FALSE(CUT_HSSI_UTIL::is_hssi_io(pin.pad));
  pin.feed(channel);
  EXPECT_TRUE(CUT_HSSI_UTIL::is_hssi_io(pin.pad));
  EXPECT_TRUE(CUT_HSSI_UTIL::is_hssi_io_link(pin.ibuf, channel));
}

TEST(CutHssiUtil, TileIoLooksAtTheFirstFanoutOnly) {
  PIN in_pin;
  in_pin.input();
  // The tile is connected second and stays unseen; is_hps_io above, by contrast, finds its atom in
  // that place.
  in_pin.feed(in_pin.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "other"));
  in_pin.feed(in_pin.atom(CDB_ATOM_WYVREL_HSSI_K1100A_ENUM, "tile"), DB_DATA_A);
  EXPECT_FALSE(CUT_HSSI_UTIL::is_cvanta_io(in_pin.pad));

  PIN first;
  first.input();
  first.feed(first.atom(CDB_ATOM_WYVREL_HSSI_K1100A_ENUM, "tile"), DB_DATA_A);
  EXPECT_TRUE(CUT_HSSI_UTIL::is_cvanta_io(first.pad));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_fvanta_io(first.pad));

  PIN out_pin;
  out_pin.output();
  // On an output the tile is found as the driver of the buffer. The two tile types don't overlap:
  // K1100A answers to is_cvanta_io and K2677A to is_fvanta_io.
  out_pin.drive_obuf(out_pin.atom(CDB_ATOM_WYVREL_HSSI_K2677A_ENUM, "tile"));
  EXPECT_TRUE(CUT_HSSI_UTIL::is_fvanta_io(out_pin.pad));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_cvanta_io(out_pin.obuf));
}

// A transmit pad fed by a TX PMA whose reference clock comes from a divider behind a PLL.
class TX_PAD : public PIN {
 public:
  TX_PAD() {
    // Must come first, because obuf is null until output() makes it. The other atoms exist by now,
    // as their initialisers run before this body.
    output();
    connect(out(pma, DB_OPORT_PMA_TX_BUF_DATA_OUT), in(obuf, DB_IPORT_OBUF_DATAIN));
    connect(out(divider, DB_OPORT_PLL_IO_CLOCK0), in(pma, DB_IPORT_PMA_REFCLK_IN_489));
    connect(out(pll, DB_OPORT_PLL_CLKOUT), in(divider, DB_IPORT_CLK_DIVIDER_CLK_IN));
  }
  // A failed ASSERT_TRUE leaves just this function, so the caller goes on with the old frequency
  // though the test is marked as failed.
  void pll_frequency(char const* text) {
    ASSERT_TRUE(cut_get_cga()->set_time_data(pll, CGA_TIME_OUTPUT_CLOCK_FREQUENCY, BIG_TIME(text).to_cga_time_value()));
  }

  CDB_ATOM_NODE* pma = atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx_pma");
  CDB_ATOM_NODE* divider = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "divider");
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_PLL_ENUM, "pll");
};

TEST(CutHssiUtil, PllSpeedsAgainstFrequencyAndDataRateLimits) {
  TX_PAD tx;
  EXPECT_FALSE(CUT_HSSI_UTIL::is_pll_running_at_gt_speeds(tx.pad)) << "no frequency";
  struct CASE {
    char const* frequency;
    bool gt;       // above 8500 MHz
    bool warning;  // above 6500 Mbps: 3250 MHz
  };
  // Both limits are strict, and the data rate is twice the clock. 3250 MHz gives 6500 Mbps, which
  // doesn't exceed the limit, while 3300 MHz gives 6600 and warns; likewise 8500 MHz isn't above
  // 8500.
  CASE const cases[] = {{"8600 MHz", true, true}, {"8500 MHz", false, true}, {"3300 MHz", false, true},
                        {"3250 MHz", false, false}, {"1 GHz", false, false}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.frequency);
    tx.pll_frequency(c.frequency);
    EXPECT_EQ(CUT_HSSI_UTIL::is_pll_running_at_gt_speeds(tx.pad), c.gt);
    EXPECT_EQ(CUT_HSSI_UTIL::is_pll_speeds_require_warning(tx.pad), c.warning);
  }
  // The PLL still holds 1 GHz from the last row.
  EXPECT_TRUE(CUT_HSSI_UTIL::is_pll_speeds_above_specify_speeds(tx.pad, BIG_TIME("0.5 GHz")));
}

TEST(CutHssiUtil, PllSpeedOfAPadWithoutPmaIsFalseAndNonPadsAreInternalErrors) {
  PIN plain;
  plain.output();
  // With a limit as low as 1 Hz, false shows that no PLL was found behind the pad, not that one
  // was slow enough.
  EXPECT_FALSE(CUT_HSSI_UTIL::is_pll_speeds_above_specify_speeds(plain.pad, BIG_TIME("1 Hz")));
  EXPECT_FALSE(CUT_HSSI_UTIL::is_pll_speeds_require_warning(plain.pad));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_UTIL::is_pll_running_at_gt_speeds(nullptr)), "pad_atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_UTIL::is_pll_running_at_gt_speeds(plain.obuf)), "pad_atom->is_io_pad()");
  TX_PAD tx;
  // Cutting the clock between divider and PLL is an error and not a false: once the search has
  // reached the divider, its clock input must be connected.
  NETLIST_BUILDER::in(tx.divider, DB_IPORT_CLK_DIVIDER_CLK_IN)->disconnect_from_source();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_HSSI_UTIL::is_pll_running_at_gt_speeds(tx.pad)), "::cdb_is_connected(clkin)");
}

}  // namespace
