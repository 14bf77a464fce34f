/*
 * Exercises CUT_DU_HSSI_PMA_UTIL on small hand-built netlists and checks the pointers, parameter
 * values, debug lines and internal error texts it gives back. In the channel tests a call starts
 * from a transceiver atom, goes through the cluster that holds it to an I/O buffer and on to the
 * pad, and may then copy a property of the pad into a parameter of the atom. The values are read
 * back through written, which answers -1 when nothing was set. Settings and the current device are
 * global state held by scoped objects, so their order against the construction of a utility
 * matters: tests that change a setting build a new utility under it.
 */
#include "cut_du_hssi_pma_util_sys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/cdb_hssi_enums.h"
#include "internal_error_catcher.h"
#include "pma_fixture.h"
#include "stdout_capture.h"

namespace {

using pma_fixture::CHANNELS;
using pma_fixture::written;

// Sets the standard on the pad, not on the transceiver atom, so a test only sees it arrive if the
// utility finds the way to that pad. The ASSERT needs a function that returns void, and a failure
// leaves only this helper while the calling test goes on.
void set_io_standard(CDB_ATOM_NODE* pad, DEV_IO_STANDARD_ENUM standard) {
  ASSERT_TRUE(cga_current_interface()->set_enum_data(pad, CGA_ENUM_IO_STANDARD, standard));
}

TEST(CutDuHssiPmaUtil, CheckedAtomTypes) {
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM,
                             CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_PLL_ENUM, CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM,
                             CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM})
    EXPECT_TRUE(CUT_DU_HSSI_PMA_UTIL::is_in_check_atom_type(type)) << type;
  // A refused type is not an unsupported one: the auxiliary, microcontroller and reference clock
  // divider atoms have setters of their own, tested further down.
  for (CDB_ATOM_TYPE type : {CDB_ATOM_WYVREL_UIBSSM_ENUM, CDB_ATOM_DUSKAVEL_CMU_FPLL_REFCLK_SELECT_ENUM,
                             CDB_ATOM_DUSKAVEL_HSSI_PMA_AUX_ENUM, CDB_ATOM_DUSKAVEL_HSSI_PMA_UC_ENUM,
                             CDB_ATOM_DUSKAVEL_HSSI_REFCLK_DIVIDER_ENUM})
    EXPECT_FALSE(CUT_DU_HSSI_PMA_UTIL::is_in_check_atom_type(type)) << type;
}

TEST(CutDuHssiPmaUtil, SiliconRevisionsOfDevices) {
  // The map belongs to the class and not to an object, so it is loaded here without a utility and
  // before the first lookup.
  CUT_DU_HSSI_PMA_UTIL::load_silicon_rev_map();
  EXPECT_EQ(CUT_DU_HSSI_PMA_UTIL::get_silicon_rev(DEV_DEVICE_DUS_M963), CDB_SILICON_REV_DU_REV_H);  // base 962
  EXPECT_EQ(CUT_DU_HSSI_PMA_UTIL::get_silicon_rev(DEV_DEVICE_DUS_M941), CDB_SILICON_REV_DU_REV_C);
  // A device without a revision answers NONE here, while the match function below raises an
  // internal error for a device it does not know.
  EXPECT_EQ(CUT_DU_HSSI_PMA_UTIL::get_silicon_rev(DEV_DEVICE_DUS_C1), CDB_SILICON_REV_NONE);

  // Each revision is paired with one device that fits and one that does not. A known revision on a
  // known but wrong device is a plain false, not an error.
  struct CASE {
    CDB_SILICON_REV_ENUM rev;
    DEV_DEVICE_ENUM device;
    bool match;
  } const cases[] = {
      {CDB_SILICON_REV_DU_REV_F, DEV_DEVICE_DUS_M930, true},
      {CDB_SILICON_REV_DU_REV_F, DEV_DEVICE_DUS_M959, false},
      {CDB_SILICON_REV_DU_REV_A, DEV_DEVICE_DUS_M953, true},
      {CDB_SILICON_REV_DU_REV_A, DEV_DEVICE_DUS_M956, false},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(CUT_DU_HSSI_PMA_UTIL::is_silicon_rev_match_device(c.rev, c.device), c.match) << c.rev << " " << c.device;
  // The device is compared as it is, not as its base device.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DU_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_DU_REV_H,
                                                                                 DEV_DEVICE_DUS_M963)),
            "Legality Check: Not support this device=DUS-M963 !");
  // DUS-M930 is accepted with revision F above, so the revision alone causes this error. The text
  // carries the number given, 115.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DU_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_ENUM(115),
                                                                                 DEV_DEVICE_DUS_M930)),
            "Legality Check: Not support this silicon revision=115 !");
  // Being a named enumerator is not enough: revision D is refused as well, and the message prints
  // its numeric value, 109, instead of its name.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DU_HSSI_PMA_UTIL::is_silicon_rev_match_device(CDB_SILICON_REV_DU_REV_D,
                                                                                 DEV_DEVICE_DUS_M930)),
            "Legality Check: Not support this silicon revision=109 !");
}

TEST(CutDuHssiPmaUtil, DataRateLimitsComeFromTheSettings) {
  {
    // This utility lives in a scope of its own, so it is gone before the settings below change.
    CUT_DU_HSSI_PMA_UTIL const util(nullptr);
    EXPECT_EQ(util.get_max_data_rate_for_low_power().to_string(2), "11300.00 Mbps");
    EXPECT_EQ(util.get_max_data_rate_for_medium_power().to_string(2), "17400.00 Mbps");
  }
  // Only the low power limit is overridden. The medium line must still say 17400, which shows that
  // the two limits are read separately. The setting objects have names because an unnamed
  // temporary would end with its own statement, before the utility is built.
  CFG_TEST_VALUE const low("max_data_rate_for_du_low_power", "10000");
  CFG_TEST_VALUE const debug("cut_du_hssi_pma_util_debug", "on");
  CUT_DEBUG_OUTPUT const lines;
  // The utility is built and destroyed inside the lambda, so the lines of its constructor and of
  // its destructor both fall into the captured text.
  EXPECT_EQ(stdout_of([] { CUT_DU_HSSI_PMA_UTIL const util(nullptr); }),
            "Debug (CUT): Maximum data rate for low power is 10000.00 Mbps\n"
            "Debug (CUT): Maximum data rate for medium power is 17400.00 Mbps\n"
            "Debug (CUT): CUT_DU_HSSI_PMA_UTIL successfully CREATED\n"
            "Debug (CUT): CUT_DU_HSSI_UTIL successfully DESTROYED\n");
}

// A receive channel (pad, input buffer, PMA receive buffer, CDR PLL, PIPE interface), a
// transmit channel (PMA transmit buffer, clock generation block, output buffer, pad) and
// a reference clock (pad, input and output buffers, divider).
class CutDuHssiPmaChannels : public testing::Test {
 protected:
  // Runs after the member initializers below, so the atoms already exist. The clusters list the
  // I/O buffers but not the pads, therefore a pad can only be reached through its buffer.
  CutDuHssiPmaChannels() {
    net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {rx_pin.buffer, rx, cdr, pipe});
    net.clusters.cluster(HINF_CLUSTER_TYPE_TX_CHANNEL, {tx, cgb, tx_pin.buffer});
    net.clusters.cluster(HINF_CLUSTER_TYPE_REFCLK, {refclk_pin.buffer, refclk_out.buffer, divider});
  }

  // Must stay the first member: members are initialized in the order of declaration, and the ones
  // below call into net. Destruction goes the other way round, so util, which holds a pointer to
  // net.clusters, ends before it.
  CHANNELS net;
  CHANNELS::PIN rx_pin = net.input("rx_pad");
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx", DEV_ELEMENT_HSSI_PMA_RX_BUF);
  CDB_ATOM_NODE* cdr = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "cdr");
  CDB_ATOM_NODE* pipe = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PIPE_GEN1_2_ENUM, "pipe");
  CHANNELS::PIN tx_pin = net.output("tx_pad");
  CDB_ATOM_NODE* tx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx", DEV_ELEMENT_HSSI_PMA_TX_BUF);
  // The type is a plain logic cell and only the element marks it as the clock generation block.
  // That get_cgb_from_tx_buffer still finds it shows that the search goes by element, not by atom
  // type.
  CDB_ATOM_NODE* cgb = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cgb", DEV_ELEMENT_HSSI_PMA_TX_CGB);
  CHANNELS::PIN refclk_pin = net.input("refclk_pad");
  CHANNELS::PIN refclk_out = net.output("refclk_out_pad");
  CDB_ATOM_NODE* divider = net.atom(CDB_ATOM_DUSKAVEL_HSSI_REFCLK_DIVIDER_ENUM, "divider");
  CUT_DU_HSSI_PMA_UTIL util{&net.clusters};
};

TEST_F(CutDuHssiPmaChannels, BuffersPadsAndPinsOfAChannel) {
  EXPECT_EQ(util.get_pad_atom(rx), rx_pin.pad);  // the pad of element 646, the channel's input buffer
  EXPECT_EQ(util.get_pad_atom(cdr), rx_pin.pad);
  EXPECT_EQ(util.get_pad_atom(tx), tx_pin.pad);
  // The reference clock has two pads. get_pad_atom leads to the one on the input side, whereas
  // get_io_buffer_from_hssi_buffer below takes the output buffer for the same divider.
  EXPECT_EQ(util.get_pad_atom(divider), refclk_pin.pad);
  // Any atom of a channel leads to that channel's PMA buffer: the CDR PLL to the receive buffer,
  // the clock generation block to the transmit buffer. A reference clock cluster has no such
  // buffer and answers null.
  EXPECT_EQ(util.get_hssi_buf_atom(cdr), rx);
  EXPECT_EQ(util.get_hssi_buf_atom(cgb), tx);
  EXPECT_EQ(util.get_hssi_buf_atom(divider), nullptr);

  EXPECT_EQ(util.get_io_buffer_from_hssi_buffer(rx), rx_pin.buffer);
  EXPECT_EQ(util.get_io_buffer_from_hssi_buffer(tx), tx_pin.buffer);
  EXPECT_EQ(util.get_io_buffer_from_hssi_buffer(divider), refclk_out.buffer);  // element 647 of the reference clock
  // Two atoms of the same receive channel are turned down in different ways: the PIPE interface
  // gives null, the CDR PLL further down an internal error.
  EXPECT_EQ(util.get_io_buffer_from_hssi_buffer(pipe), nullptr);
  EXPECT_EQ(util.get_pin_from_hssi_buffer(rx), rx_pin.pad);
  EXPECT_EQ(util.get_pin_from_hssi_buffer(tx), tx_pin.pad);
  EXPECT_EQ(util.get_pin_from_io_buffer(refclk_out.buffer), refclk_out.pad);
  EXPECT_EQ(util.get_cgb_from_tx_buffer(tx), cgb);  // element 3377 of the transmit channel

  // The error texts speak of basic_type and of type names without the family, while the atoms are
  // made with DUSKAVEL types, so the check is made on a family-neutral type.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_cgb_from_tx_buffer(rx)), "(basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM)");
  // The expected text has 47 characters and ends at the first bar of the "or"; the rest of the
  // condition is left open.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_io_buffer_from_hssi_buffer(cdr)).substr(0, 47),
            "(basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM) |");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_pin_from_io_buffer(rx)), "atom->is_io_ibuf() || atom->is_io_obuf()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_pin_from_hssi_buffer(nullptr)), "atom != NULL");
}

TEST_F(CutDuHssiPmaChannels, TheFirstClusterFoundDecidesAndMissingPartsAnswerNull) {
  // Its receive channel has no input buffer: no pad, though its transmit channel has one.
  CDB_ATOM_NODE* lonely = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "lonely");
  // Carries the element of an input buffer on an atom that is none. The lookup by element will
  // find it, so the null answers for odd below depend on a second check of the atom's type.
  CDB_ATOM_NODE* not_a_buffer = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell", DEV_ELEMENT_HSSI_INPUT_BUFFER);
  net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {lonely});
  net.clusters.cluster(HINF_CLUSTER_TYPE_TX_CHANNEL, {lonely, tx_pin.buffer});
  EXPECT_EQ(util.get_pad_atom(lonely), nullptr);
  // lonely is a PMA receive buffer by type but was made without an element, so even the search for
  // the buffer of its own cluster comes back empty.
  EXPECT_EQ(util.get_hssi_buf_atom(lonely), nullptr);
  CDB_ATOM_NODE* odd = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "odd");
  net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {odd, not_a_buffer});
  EXPECT_EQ(util.get_io_buffer_from_hssi_buffer(odd), nullptr);
  // The missing I/O buffer is passed on as a null pin, not as an internal error, so a caller has
  // to test the result.
  EXPECT_EQ(util.get_pin_from_hssi_buffer(odd), nullptr);
  // An input buffer driven by something other than a pad has no pin.
  CDB_ATOM_NODE* driver = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "driver");
  CDB_ATOM_NODE* stray = net.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "stray");
  // The driving port is the pad's data output, so only the type of the driving atom can tell that
  // this is not a pad.
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(driver, DB_OPORT_PAD_DATAOUT),
                           NETLIST_BUILDER::in(stray, DB_IPORT_IBUF_DATAIN));
  EXPECT_EQ(util.get_pin_from_io_buffer(stray), nullptr);

  // Without cluster data the methods part ways: the first two insist on it with an internal error,
  // the last two quietly answer null. A null from those may thus mean "no clusters" as well as "no
  // such atom".
  CUT_DU_HSSI_PMA_UTIL const without(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(without.get_pad_atom(rx)), "m_netlist_util != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(without.get_hssi_buf_atom(rx)), "m_netlist_util != NULL");
  EXPECT_EQ(without.get_io_buffer_from_hssi_buffer(rx), nullptr);
  EXPECT_EQ(without.get_cgb_from_tx_buffer(tx), nullptr);
}

TEST_F(CutDuHssiPmaChannels, DebugLinesNameWhatTheWayToThePinFound) {
  CFG_TEST_VALUE const debug("cut_du_hssi_pma_util_debug", "on");
  CUT_DEBUG_OUTPUT const lines;
  // The fixture's own util was built before the debug setting was turned on, hence a second
  // utility. It is built outside the lambda, which keeps its creation and destruction lines out of
  // the captured text.
  CUT_DU_HSSI_PMA_UTIL const talking(&net.clusters);
  // One call for the pin prints two lines, because it goes through the I/O buffer first and then
  // from the buffer to the pad.
  EXPECT_EQ(stdout_of([&] {
              talking.get_pin_from_hssi_buffer(rx);
              talking.get_cgb_from_tx_buffer(tx);
            }),
            "Debug (CUT): Found IO Buffer rx_pad_ibuf\nDebug (CUT): Found Pin rx_pad\nDebug (CUT): Found CGB cgb\n");
}

// Covers both grade parameters: PMA atoms and PLLs receive the transceiver grade, PLD-PCS
// interface atoms the channel grade. The final 6 of a part name does not settle the transceiver
// grade: it comes out as I2 on M941, E5 on C4 and E1 on M953. Parts with the letter X receive
// values of the E group, as X26 on C3 gives E3.
TEST(CutDuHssiPmaUtil, SpeedGradesFromTheTargetPart) {
  struct CASE {
    char const* part;
    CDB_ATOM_TYPE type;
    CGA_ENUM_DATA_ENUM param;
    // A plain int, since the column holds enumerators of two different enumerations.
    int value;
  } const cases[] = {
      // Transceiver speed grade against temperature grade.
      {"DUS-M941-U484-I6", CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, CGA_ENUM_PM_SPEED_GRADE, CDB_PM_SPEED_GRADE_I2},
      {"DUS-C4-U484-E6", CDB_ATOM_DUSKAVEL_HSSI_PMA_LC_PLL_ENUM, CGA_ENUM_PM_SPEED_GRADE, CDB_PM_SPEED_GRADE_E5},
      {"DUS-M953-U484-X6", CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, CGA_ENUM_PM_SPEED_GRADE, CDB_PM_SPEED_GRADE_E1},
      // Marketing speed against temperature grade; 21 and 26 on devices 183 to 186.
      {"DUS-M941-U484-I12", CDB_ATOM_DUSKAVEL_HSSI_RX_PLD_PCS_INTERFACE_ENUM, CGA_ENUM_HD_CHNL_SPEED_GRADE,
       CDB_HD_PCS_CHANNEL_SPEED_GRADE_I3},
      {"DUS-C2-U484-I21", CDB_ATOM_DUSKAVEL_HSSI_TX_PLD_PCS_INTERFACE_ENUM, CGA_ENUM_HD_CHNL_SPEED_GRADE,
       CDB_HD_PCS_CHANNEL_SPEED_GRADE_I2},
      {"DUS-C3-U484-X26", CDB_ATOM_DUSKAVEL_HSSI_RX_PLD_PCS_INTERFACE_ENUM, CGA_ENUM_HD_CHNL_SPEED_GRADE,
       CDB_HD_PCS_CHANNEL_SPEED_GRADE_E3},
  };
  // Built before any part is current and then used for all of them, so the part has to be looked
  // up at each call and not kept from construction.
  CUT_DU_HSSI_PMA_UTIL const util(nullptr);
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.part);
    // Ends with each turn of the loop, so no part is left current for the next case or for the
    // checks after the loop.
    CURRENT_DEVICE const device(c.part);
    CHANNELS net;
    CDB_ATOM_NODE* atom = net.atom(c.type, "atom");
    CDB_ATOM_NODE* locked = net.atom(c.type, "locked");
    locked->set_modifiable(false);
    EXPECT_TRUE(util.set_speed_grade_param_of_hssi_atom(atom));
    // A locked atom also yields true although nothing is written, so the result does not tell
    // whether the parameter was set. The same holds below without a current part.
    EXPECT_TRUE(util.set_speed_grade_param_of_hssi_atom(locked));
    EXPECT_EQ(written(atom, c.param), c.value);
    EXPECT_EQ(written(locked, c.param), -1);
  }
  // Without a real current part nothing is written (the platform makes no device of the
  // generic part, so "no device" stands for it).
  CHANNELS net;
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* pcs = net.atom(CDB_ATOM_DUSKAVEL_HSSI_RX_PLD_PCS_INTERFACE_ENUM, "pcs");
  EXPECT_TRUE(util.set_speed_grade_param_of_hssi_atom(rx));
  EXPECT_TRUE(util.set_speed_grade_param_of_hssi_atom(pcs));
  EXPECT_EQ(written(rx, CGA_ENUM_PM_SPEED_GRADE), -1);
  EXPECT_EQ(written(pcs, CGA_ENUM_HD_CHNL_SPEED_GRADE), -1);
}

TEST(CutDuHssiPmaUtil, PartsOutsideTheSpeedGradeTables) {
  CUT_DU_HSSI_PMA_UTIL const util(nullptr);
  CHANNELS net;
  CDB_ATOM_NODE* rx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* pcs = net.atom(CDB_ATOM_DUSKAVEL_HSSI_TX_PLD_PCS_INTERFACE_ENUM, "pcs");
  {
    CURRENT_DEVICE const military("DUS-M956-U484-M6");  // no transceiver speed grade, marketing speed 6
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_hssi_speed_grade_of_pm_atom(rx)),
              "Unknown hssi speed grade for military temperature");
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_core_speed_grade_of_pcs_atom(pcs)), "Unknown Marketing Core Speed Enum");
    // Allowed on any part, the values are fixed.
    CFG_TEST_VALUE const any_part("cut_du_hssi_allow_gt_on_any_part", "on");
    // Built after the option is on, with the military part still current. The two atoms that just
    // raised errors now get E2 and E1, whatever the part's own grades are.
    CUT_DU_HSSI_PMA_UTIL const on_any_part(nullptr);
    on_any_part.set_speed_grade_param_of_hssi_atom(rx);
    on_any_part.set_speed_grade_param_of_hssi_atom(pcs);
    EXPECT_EQ(written(rx, CGA_ENUM_PM_SPEED_GRADE), CDB_PM_SPEED_GRADE_E2);
    EXPECT_EQ(written(pcs, CGA_ENUM_HD_CHNL_SPEED_GRADE), CDB_HD_PCS_CHANNEL_SPEED_GRADE_E1);
  }
  CURRENT_DEVICE const commercial("DUS-M962-U484-C6");
  // The texts differ for a reason: M is a temperature the transceiver lookup knows but has no
  // grade for, while C is not known to it at all. The core lookup reports both parts in the same
  // words.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_hssi_speed_grade_of_pm_atom(rx)), "Unknown temperature_enum");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_core_speed_grade_of_pcs_atom(pcs)), "Unknown Marketing Core Speed Enum");
}

TEST(CutDuHssiPmaUtil, TheBeforePlacementWalkGradesTransceiverAtomsOnly) {
  CURRENT_DEVICE const device("DUS-M941-U484-I6");
  CHANNELS net;
  CDB_ATOM_NODE* tx = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "tx");
  CDB_ATOM_NODE* cdr = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_CDR_PLL_ENUM, "cdr");
  CDB_ATOM_NODE* aux = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_AUX_ENUM, "aux");
  // No clusters are needed, as grading looks only at the atom and the current part.
  CUT_DU_HSSI_PMA_UTIL const util(nullptr);
  EXPECT_TRUE(util.set_param_of_hssi_atoms_before_placement(net.netlist()));
  EXPECT_EQ(written(tx, CGA_ENUM_PM_SPEED_GRADE), CDB_PM_SPEED_GRADE_I2);
  EXPECT_EQ(written(cdr, CGA_ENUM_PM_SPEED_GRADE), CDB_PM_SPEED_GRADE_I2);
  // The walk leaves the auxiliary atom alone; its power-down mode comes from
  // set_atom_parameters_for_hssi_pma_aux_atom, which is not called here.
  EXPECT_EQ(written(aux, CGA_ENUM_POWERDOWN_MODE), -1);
}

TEST_F(CutDuHssiPmaChannels, IoStandardsFromThePads) {
  set_io_standard(rx_pin.pad, DEV_IO_STANDARD_HCSL);
  set_io_standard(refclk_pin.pad, DEV_IO_STANDARD_LVDS);
  // The pads must have their standards before this walk, which copies them in one pass to the
  // receive buffer and the divider. Each of the two has its own parameter and its own enumeration.
  util.pre_solver_parameter_propagation(net.netlist());
  EXPECT_EQ(written(rx, CGA_ENUM_IOSTANDARD), CDB_PM_RX_IOSTANDARD_HCSL);
  EXPECT_EQ(written(divider, CGA_ENUM_REFCLK_IOSTANDARD), CDB_PM_REFCLK_IOSTANDARD_LVDS);

  // The two sides accept different standards: HSSI_DIFFIO fits only the receive buffer,
  // DIFF_LVPECL only the divider, and LVPECL both.
  struct CASE {
    DEV_IO_STANDARD_ENUM standard;
    int rx;  // -1: the internal error
    int divider;
  } const cases[] = {
      {DEV_IO_STANDARD_HSSI_DIFFIO, CDB_PM_RX_IOSTANDARD_HSSI_DIFFIO, -1},
      {DEV_IO_STANDARD_LVPECL, CDB_PM_RX_IOSTANDARD_LVPECL, CDB_PM_REFCLK_IOSTANDARD_LVPECL},
      {DEV_IO_STANDARD_DIFF_LVPECL, -1, CDB_PM_REFCLK_IOSTANDARD_DIFF_LVPECL},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.standard);
    set_io_standard(rx_pin.pad, c.standard);
    set_io_standard(refclk_pin.pad, c.standard);
    // The text is empty when no internal error was raised, so one comparison covers the accepted
    // and the refused case.
    std::string const rx_error = INTERNAL_ERROR_TEXT(util.set_io_standard_param_of_hssi_atom(rx));
    std::string const divider_error = INTERNAL_ERROR_TEXT(util.set_io_standard_param_of_hssi_atom(divider));
    EXPECT_EQ(rx_error, c.rx < 0 ? "Invalid I/O standard found on RX pin" : "");
    EXPECT_EQ(divider_error, c.divider < 0 ? "Invalid I/O standard found on Refclk pin" : "");
    if (c.rx >= 0) {
      EXPECT_EQ(written(rx, CGA_ENUM_IOSTANDARD), c.rx);
    }
    if (c.divider >= 0) {
      EXPECT_EQ(written(divider, CGA_ENUM_REFCLK_IOSTANDARD), c.divider);
    }
  }
  // Without a pad, or on a locked atom, nothing changes.
  CDB_ATOM_NODE* padless = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "padless");
  util.set_io_standard_param_of_hssi_atom(padless);
  EXPECT_EQ(written(padless, CGA_ENUM_IOSTANDARD), -1);
  rx->set_modifiable(false);
  set_io_standard(rx_pin.pad, DEV_IO_STANDARD_LVDS);
  util.set_io_standard_param_of_hssi_atom(rx);
  // LVPECL is left over from the second case, because the third one was refused on the receive
  // pin. Reordering the cases would change the value expected here.
  EXPECT_EQ(written(rx, CGA_ENUM_IOSTANDARD), CDB_PM_RX_IOSTANDARD_LVPECL);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_io_standard_param_of_hssi_atom(nullptr)), "atom != NULL");
}

// Assignments are made to pad names, so the setter has to go from the buffer to its pad before it
// can look one up. For each direction there are two assignment variables, and the LINK one is
// asked before LINK_TYPE.
TEST_F(CutDuHssiPmaChannels, LinkKindsFromThePadsAssignments) {
  net.assign(ACF_VARIABLE_XCVR_RX_LINK, "SR", "rx_pad");
  net.assign(ACF_VARIABLE_XCVR_RX_LINK_TYPE, "MR", "rx_pad");  // the first assignment wins
  net.assign(ACF_VARIABLE_XCVR_TX_LINK_TYPE, "MR", "tx_pad");  // only the second: taken
  CDB_ATOM_NODE* padless = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_TX_BUF_ENUM, "padless");
  CDB_ATOM_NODE* unassigned = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "unassigned");
  // Has a pad but no assignment, unlike padless, which is in no cluster. Both ways of finding
  // nothing end in the default LR, which is written and reported as true.
  net.clusters.cluster(HINF_CLUSTER_TYPE_RX_CHANNEL, {unassigned, net.input("quiet_pad").buffer});

  EXPECT_TRUE(util.set_pma_buf_link_value(rx));
  EXPECT_TRUE(util.set_pma_buf_link_value(tx));
  EXPECT_TRUE(util.set_pma_buf_link_value(padless));
  EXPECT_TRUE(util.set_pma_buf_link_value(unassigned));
  EXPECT_EQ(written(rx, CGA_ENUM_LINK_RX), CDB_PM_RX_LINK_SR);
  EXPECT_EQ(written(tx, CGA_ENUM_LINK_TX), CDB_PM_TX_LINK_MR);
  EXPECT_EQ(written(padless, CGA_ENUM_LINK_TX), CDB_PM_TX_LINK_LR);
  EXPECT_EQ(written(unassigned, CGA_ENUM_LINK_RX), CDB_PM_RX_LINK_LR);

  CDB_ATOM_NODE* locked = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "locked");
  locked->set_modifiable(false);
  // Here a locked atom gives false, unlike in the speed grade setter, which answers true for it.
  EXPECT_FALSE(util.set_pma_buf_link_value(locked));
  EXPECT_EQ(written(locked, CGA_ENUM_LINK_RX), -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_pma_buf_link_value(cdr)),
            "basic_type == CDB_ATOM_HSSI_PMA_RX_BUF_ENUM || basic_type == CDB_ATOM_HSSI_PMA_TX_BUF_ENUM");
}

TEST(CutDuHssiPmaUtil, StartUpValuesOfAuxiliaryAndMicroControllerAtoms) {
  CHANNELS net;
  CDB_ATOM_NODE* aux = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_AUX_ENUM, "aux");
  CDB_ATOM_NODE* uc = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_UC_ENUM, "uc");
  CDB_ATOM_NODE* locked = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_AUX_ENUM, "locked");
  locked->set_modifiable(false);
  CUT_DU_HSSI_PMA_UTIL const util(nullptr);
  // Each atom goes through both setters, and the one meant for the other kind also answers true.
  // The result therefore confirms neither the kind of the atom nor that anything was written.
  for (CDB_ATOM_NODE* atom : {aux, uc, locked}) {
    EXPECT_TRUE(util.set_atom_parameters_for_hssi_pma_aux_atom(atom));
    EXPECT_TRUE(util.set_atom_parameters_for_hssi_pma_uc_atom(atom));
  }
  EXPECT_EQ(written(aux, CGA_ENUM_POWERDOWN_MODE), CDB_PM_AUX_POWERDOWN_MODE_POWERDOWN);
  EXPECT_EQ(written(aux, CGA_ENUM_SUP_MODE), CDB_PM_SUP_MODE_USER_MODE);
  EXPECT_EQ(written(aux, CGA_ENUM_INITIAL_SETTINGS), CDB_PM_AUX_INITIAL_SETTINGS_TRUE);
  // The microcontroller has its own parameter for this mode, but its values come from the same
  // enumeration as those of the auxiliary atom.
  EXPECT_EQ(written(uc, CGA_ENUM_UC_SUP_MODE), CDB_PM_SUP_MODE_USER_MODE);
  EXPECT_EQ(written(uc, CGA_ENUM_PM_UC_SOFT_TALDO), CDB_PM_UC_SOFT_TALDO_DISABLE);
  EXPECT_EQ(written(uc, CGA_ENUM_CAL_MODE), CDB_PM_UC_CAL_MODE_UC_CAL_ON);
  EXPECT_EQ(written(locked, CGA_ENUM_POWERDOWN_MODE), -1);
  // The values print by their enumerations' names.
  std::string text;
  // The parameter is passed along with the number, as the number has a name only within that
  // parameter's enumeration.
  EXPECT_TRUE(cga_enum_value_to_string(CGA_ENUM_POWERDOWN_MODE, CDB_PM_AUX_POWERDOWN_MODE_POWERDOWN, &text));
  EXPECT_EQ(text, "powerdown");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.set_atom_parameters_for_hssi_pma_uc_atom(nullptr)), "atom != NULL");
}

TEST(CutDuHssiPmaUtil, VoltagesOfTheCurrentDevice) {
  CUT_DU_HSSI_PMA_UTIL const util(nullptr);
  // Starts with one entry, so the empty result below proves that the call clears the list instead
  // of adding to it.
  std::vector<DEV_VOLTAGE_ENUM> voltages{DEV_VOLTAGE_INVALID};
  {
    CURRENT_DEVICE const wyvrel("WYV-A5-F484-C6");
    util.get_legal_voltages_for_current_device(DEV_POWER_SUPPLY_VCCER, voltages);
    EXPECT_TRUE(voltages.empty());
  }
  CURRENT_DEVICE const duskavel("DUS-M953-U484-X6");
  // The device's own default, not its family's 950 mV.
  EXPECT_EQ(util.get_default_voltage_for_current_part(DEV_POWER_SUPPLY_VCCET, DEV_POWER_REGION_LEFT),
            DEV_VOLTAGE_1_1V);
  DEV_POWER_SUPPLY_DESC* desc =
      DMGR_UTILITY::get_current_device()->get_power_supply_info()->get_power_supply_desc(DEV_POWER_SUPPLY_VCCER);
  // Fatal on purpose, since the next line dereferences the pointer.
  ASSERT_NE(desc, nullptr);
  // The numbers are millivolts: 1100 becomes 1.1 V and 900 becomes 0.9 V, in the order given. 7
  // matches no voltage and is dropped without an error.
  desc->set_vec_int_data(DEV_POWER_SUPPLY_DESC_VEC_INT_VALID_VOLTAGES, {1100, 7, 900});
  util.get_legal_voltages_for_current_device(DEV_POWER_SUPPLY_VCCER, voltages);
  EXPECT_EQ(voltages, (std::vector<DEV_VOLTAGE_ENUM>{DEV_VOLTAGE_1_1V, DEV_VOLTAGE_0_9V}));
}

}  // namespace
