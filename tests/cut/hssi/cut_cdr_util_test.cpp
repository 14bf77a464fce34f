/*
 * Tests the transceiver helpers that translate settings, compute clock periods, apply reset rules
 * and search for controller, CMU and global clock connections. Most tests build a small netlist,
 * store parameters on its atoms, call a helper and compare either its result or the text of the
 * internal error it raises. The helpers read the netlist and parameters as they stand at the call,
 * so connections and parameters have to be made first. Several tests keep extending one netlist,
 * and their later expectations rest on the earlier connections.
 */
#include "cut_cdr_util_sys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "acf/acf_settings_file.h"
#include "cdb/cdb_atom_pll_parameters.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "cut_cdr_util.h"
#include "cut_cga_util_sys.h"
#include "hdb/hdb_asgn_container.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "hssi_fixture.h"
#include "netlist_builder.h"

namespace {

using NB = NETLIST_BUILDER;

TEST(CutCdrUtil, CommonModeVoltagesReallyApplied) {
  struct CASE {
    char const* written;
    char const* rx;  // null: unsupported
    char const* tx;
  };
  // Receiver and transmitter accept different voltages, and some requests are moved to another
  // value: 0.9v becomes 0.85v for the receiver and 0.75v becomes 0.7v for the transmitter. Letter
  // case does not matter for acceptance. A moved value comes back in lower case, as 0.9V gives
  // 0.85v, while an unmoved one keeps its spelling, as 0.85V does. TRISTATE suits both sides and
  // 0.8v neither.
  CASE const cases[] = {
      {"0.9v", "0.85v", nullptr},  {"0.9V", "0.85v", nullptr}, {"0.85V", "0.85V", nullptr},
      {"0.82v", "0.82v", nullptr}, {"1.2v", "1.2v", nullptr},  {"0.75v", nullptr, "0.7v"},
      {"0.6v", nullptr, "0.6v"},   {"0.7v", nullptr, "0.7v"},  {"0.65V", nullptr, "0.65V"},
      {"TRISTATE", "TRISTATE", "TRISTATE"}, {"0.8v", nullptr, nullptr},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.written);
    std::string const vcm = c.written;
    if (c.rx) {
      // The answer is checked on both sides for every row, so a voltage that one side accepts
      // cannot slip through on the other.
      EXPECT_EQ(CUT_CDR_UTIL::rx_atom_vcm_to_true_vcm(&vcm), c.rx);
    } else {
      EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::rx_atom_vcm_to_true_vcm(&vcm)), "Unsupported VCM for receiver");
    }
    if (c.tx) {
      EXPECT_EQ(CUT_CDR_UTIL::tx_atom_vcm_to_true_vcm(&vcm), c.tx);
    } else {
      EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::tx_atom_vcm_to_true_vcm(&vcm)), "Unsupported VCM for transmitter");
    }
  }
  std::string const receiver_only = "0.82v";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::tx_atom_vcm_to_true_vcm(&receiver_only)),
            "Unsupported VCM for transmitter");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::rx_atom_vcm_to_true_vcm(nullptr)), "atom_vcm != 0");
}

// A PLL whose output 0 divides by 5, with M 4, N 2 and a primary input period of 1000.
CDB_ATOM_NODE* pll_with_record(NB& net, bool with_record) {
  CDB_ATOM_NODE* pll = net.atom(CDB_ATOM_WYVREL_IOPLL_ENUM, "pll");
  // Set with or without the record, so the missing record is the one difference between the two
  // kinds of PLL. EXPECT is used because ASSERT cannot return from a function that yields a value.
  EXPECT_TRUE(cut_get_cga()->set_int_vec_data(pll, CGA_INT_VEC_INCLK_INPUT_PERIOD, std::vector<int>{1000}));
  if (!with_record) return pll;
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
  record.scalars().m = 4;
  record.scalars().n = 2;
  // With mode at 1 the tests expect high alone, here 5, as the divisor of the counter.
  record.counter(CDB_PLL_COUNTER_TYPE_C0).mode = 1;
  record.counter(CDB_PLL_COUNTER_TYPE_C0).high = 5;
  // Links the output port and index that the tests connect to the counter filled in above.
  record.set_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 0, CDB_PLL_COUNTER_TYPE_C0);
  EXPECT_TRUE(cut_get_cga()->set_object_data(pll, CGA_OBJECT_INTERNAL_PARAMETERS, &record));
  return pll;
}

TEST(CutCdrUtil, ClockInputPeriodFromADrivingPll) {
  NB net;
  CDB_ATOM_NODE* sink = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "sink");
  CDB_ATOM_ITERM* clk = NB::in(sink, DB_DATA_A);
  // Preset to true, so the false expected after the first call proves that the function clears it
  // when the input has no driver.
  bool found = true;
  EXPECT_EQ(CUT_CDR_UTIL::get_clk_input_period_if_possible(clk, &found), CUT_CDR_UTIL::UNKNOWN_PERIOD);
  EXPECT_FALSE(found);
  EXPECT_EQ(CUT_CDR_UTIL::get_clk_input_period_if_possible(nullptr, &found), CUT_CDR_UTIL::UNKNOWN_PERIOD);

  NB::connect(NB::out(pll_with_record(net, true), DB_OPORT_PLL_IO_CLOCK0), clk);
  // N and the counter lengthen the period and M shortens it: 1000 * 2 / 4 gives 500, and 500 * 5
  // gives 2500. Multiplying first keeps the integer division exact.
  EXPECT_EQ(CUT_CDR_UTIL::get_clk_input_period_if_possible(clk, &found), 1000 * 2 * 5 / 4);
  EXPECT_TRUE(found);
  // The result pointer is mandatory, whereas a null input terminal above was an ordinary unknown
  // period.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::get_clk_input_period_if_possible(clk, nullptr)), "found_freq != 0");

  // Index 1 of the same port is a separate input, so the PLL connection at index 0 is left alone.
  // A driver that is not a PLL gives an unknown period without an error.
  CDB_ATOM_ITERM* other = NB::in(sink, DB_DATA_A, 1);
  NB::connect(NB::out(net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell"), DB_COMB_OUT), other);
  EXPECT_EQ(CUT_CDR_UTIL::get_clk_input_period_if_possible(other, &found), CUT_CDR_UTIL::UNKNOWN_PERIOD);
  EXPECT_FALSE(found) << "not a PLL";
}

// Separates a missing record from a missing PLL. Once a PLL is found as the driver, its multiplier
// is required to be nonzero, and without the record the call stops there instead of reporting an
// unknown period.
TEST(CutCdrUtil, ClockInputPeriodOfAPllWithoutItsRecordIsAnInternalError) {
  NB net;
  CDB_ATOM_ITERM* clk = NB::in(net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "sink"), DB_DATA_A);
  NB::connect(NB::out(pll_with_record(net, false), DB_OPORT_PLL_IO_CLOCK0), clk);
  bool found = false;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::get_clk_input_period_if_possible(clk, &found)), "loop_multiplier != 0");
}

// CMU clock dividers chained by PCLKIN, the last fed by a CMU PLL at clock input 1.
class DIVIDERS : public NB {
 public:
  // use_pclkin decides where the divider takes its clock from: true follows PCLKIN to the previous
  // divider, false uses the clock input. CLKIN_SELECT is 1, so a driver has to be connected at
  // index 1 of DB_CLOCK to be seen.
  CDB_ATOM_NODE* divider(char const* name, bool use_pclkin) {
    CDB_ATOM_NODE* d = named(top()->create_node(CDB_RUDEZEVAVIVE_HSSI_CMU_CLOCK_DIVIDER_ENUM), name);
    EXPECT_TRUE(cut_get_cga()->set_bool_data(d, CGA_BOOL_USE_PCLKIN, use_pclkin));
    EXPECT_TRUE(cut_get_cga()->set_int_data(d, CGA_INT_CLKIN_SELECT, 1));
    return d;
  }
  // The clock flows from the first argument to the second, so a period asked of the second is
  // looked up in the first.
  static void chain(CDB_ATOM_NODE* from, CDB_ATOM_NODE* to) {
    connect(out(from, DB_OPORT_PCLKOUT), in(to, DB_IPORT_PCLKIN));
  }
  CDB_ATOM_NODE* cmu_pll() { return named(top()->create_node(CDB_RUDEZEVAVIVE_HSSI_CMU_PLL_ENUM), "cmu_pll"); }
};

TEST(CutCdrUtil, CmuDividerPeriodFollowsPclkinToTheCmuPll) {
  DIVIDERS net;
  CDB_ATOM_NODE* first = net.divider("first", true);
  CDB_ATOM_NODE* last = net.divider("last", false);
  DIVIDERS::chain(last, first);
  // Asks at the first divider every time, although the connections below change at the last one.
  // The changing error text therefore shows that the walk crosses the PCLKIN link, and how far it
  // gets.
  auto const period = [&] {
    return INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::cmuclk_div_get_output_period(first, DB_OPORT_CMU_CLOCK_DIVIDER_OUT));
  };
  EXPECT_EQ(period(), "::cdb_is_connected(clkin) && !clkin->is_vcc_or_gnd()");
  NB::connect(NB::out(net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell"), DB_COMB_OUT), NB::in(last, DB_CLOCK, 1));
  EXPECT_EQ(period(), "src_cmu_pll != 0 && src_cmu_pll->get_wysiwyg_type() == CDB_RUDEZEVAVIVE_HSSI_CMU_PLL_ENUM");
  // Made at the same input as the logic cell before it. The new text shows that the PLL is now the
  // driver and has passed the type check of the divider; the check that stops the walk is the one
  // cmu_pll_get_output_period makes on its argument.
  NB::connect(NB::out(net.cmu_pll(), DB_OPORT_PCLKOUT), NB::in(last, DB_CLOCK, 1));
  EXPECT_EQ(period(), "cmu_pll_atom->is_hssi_cmu_pll()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::cmuclk_div_get_output_period(net.cmu_pll(), DB_OPORT_PCLKOUT)),
            "cmuclk_div_get_output_period can only be called with CMU_CLOCK_DIVIDER atom");
}

// Both dividers take their clock from PCLKIN, so the walk from a goes to b and back to a and would
// not end by itself. The loop has to be detected and reported.
TEST(CutCdrUtil, ACycleOfCmuDividersIsAnInternalErrorNotEndlessRecursion) {
  DIVIDERS net;
  CDB_ATOM_NODE* a = net.divider("a", true);
  CDB_ATOM_NODE* b = net.divider("b", true);
  DIVIDERS::chain(a, b);
  DIVIDERS::chain(b, a);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::cmuclk_div_get_output_period(a, DB_OPORT_CMU_CLOCK_DIVIDER_OUT)),
            "the PCLKIN chain of CMU clock dividers loops");
  // The shortest loop, a divider that feeds itself, must be caught as well as the one of two
  // dividers.
  CDB_ATOM_NODE* self = net.divider("self", true);
  DIVIDERS::chain(self, self);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::cmuclk_div_get_output_period(self, DB_OPORT_CMU_CLOCK_DIVIDER_OUT)),
            "the PCLKIN chain of CMU clock dividers loops");
}

TEST(CutCdrUtil, OlderGenerationOperations) {
  NB net;
  // A receiver buffer is not one of the atoms that the older operations work on. Three queries
  // answer with a default, and the defaults differ: false for the data mode, 0 for the receiver
  // clock and -1 for the transmitter clock. The remaining calls raise an internal error.
  CDB_ATOM_NODE* atom = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "rx");
  CDB_ATOM_NODE* input_pad = net.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "pad");
  input_pad->set_bit(CDB_ATOM_BITS_INPUT);
  EXPECT_FALSE(CUT_CDR_UTIL::rx_use_double_data_data_mode(atom));
  EXPECT_EQ(CUT_CDR_UTIL::rx_get_clkout_period(atom), 0);
  EXPECT_EQ(CUT_CDR_UTIL::tx_get_serclk_period(atom), -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::tx_get_coreclk_period(atom)), "atom != 0 && atom->is_hssi_tx()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::rx_get_cruclk_period(atom)), "atom != 0 && atom->is_hssi_rx()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::cmu_pll_get_output_period(nullptr)), "cmu_pll_atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::cmu_pll_get_output_period(atom)), "cmu_pll_atom->is_hssi_cmu_pll()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::xgm_violates_reset_rules_with_tx_pll(atom)),
            "(xgm != 0) && (xgm->is_cdr_xgm())");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::io_placed_with_xgm_violates_reset_rules(atom, atom, nullptr)),
            "(io != 0) && (io->is_input())");
  // The input pad satisfies the check on io, so this call reaches the check on xgm. The call
  // before it failed on io already.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::io_placed_with_xgm_violates_reset_rules(input_pad, atom, nullptr)),
            "(xgm != 0) && (xgm->is_cdr_xgm())");
}

TEST(CutCdrUtil, ResetRelaxationOnlySetsFlags) {
  NB net;
  CDB_ATOM_NODE* quad = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "quad");
  CDB_ATOM_NODE* other_quad = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "other_quad");
  CDB_ATOM_NODE* cell = net.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell");
  CDB_ATOM_OTERM* reset = NB::out(cell, DB_COMB_OUT);
  CDB_ATOM_OTERM* enable = NB::out(cell, DB_SUM_OUT);
  // All three start false because the function raises flags and does not lower them; a caller has
  // to clear them beforehand.
  bool reset_ok = false, enable_ok = false, analog_ok = false;
  cut_cdr_util_relax_reset_violations(quad, quad, reset, enable, &reset_ok, &enable_ok, &analog_ok);
  EXPECT_TRUE(analog_ok) << "one quad";
  EXPECT_FALSE(reset_ok);
  EXPECT_FALSE(enable_ok);

  NB::connect(reset, NB::in(other_quad, DB_IPORT_QUAD_PLL_RESET));
  // The reset signal drives both the reset and the enable input of the other quad. The reset
  // therefore matches and its flag is raised, but the enable input is not driven by the enable
  // signal passed in, so that flag stays false.
  NB::connect(reset, NB::in(other_quad, DB_IPORT_QUAD_PLL_ENABLE));
  // Cleared by hand, since the true left by the first call would otherwise survive and hide that
  // two different quads do not earn this flag.
  analog_ok = false;
  cut_cdr_util_relax_reset_violations(quad, other_quad, reset, enable, &reset_ok, &enable_ok, &analog_ok);
  EXPECT_TRUE(reset_ok);
  EXPECT_FALSE(enable_ok) << "enabled by another source";
  EXPECT_FALSE(analog_ok);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_cdr_util_relax_reset_violations(quad, nullptr, reset, enable, &reset_ok,
                                                                    &enable_ok, &analog_ok)),
            "src_xgm != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_cdr_util_relax_reset_violations(quad, quad, reset, enable, &reset_ok,
                                                                    &enable_ok, nullptr)),
            "rx_analog_reset_ok != 0");
}

TEST(CutCdrUtil, ReferenceClockTerminationCodes) {
  HDB_ASGN_CONTAINER settings;
  struct CASE {
    char const* value;
    int code;
  };
  // ON stands for a value that is neither kind of coupling: it translates to the code for no
  // termination and is not an error.
  CASE const cases[] = {{"ac_coupling", CUT_CDR_UTIL::REFCLK_OCT_AC_COUPLING},
                        {"dc_coupling_internal_100_ohms", CUT_CDR_UTIL::REFCLK_OCT_DC_COUPLING_INTERNAL_100_OHMS},
                        {"on", CUT_CDR_UTIL::REFCLK_OCT_NONE}};
  for (CASE const& c : cases) {
    HDB_OPTION* option = settings.add_assignment(ACF_VARIABLE_XCVR_REFCLK_PIN_TERMINATION, c.value);
    // The static_cast is not checked at run time, so the assignment must be one that really holds
    // an ACF_VALUE_ENUM. Another kind of variable here would be undefined behaviour.
    EXPECT_EQ(CUT_CDR_UTIL::translate_cdr_refclk_oct_from_acf(static_cast<HDB_DERIVED_OPTION<ACF_VALUE_ENUM>*>(option)),
              c.code)
        << c.value;
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::translate_cdr_refclk_oct_from_acf(nullptr)), "oct_enum_option != 0");
}

// Transceiver atoms whose reconfiguration inputs come from a controller's registered
// output; the settings name the controller's output "ctrl_out".
class RECONFIG : public hssi_fixture::SETTINGS_DESIGN {
 public:
  // The output is named ctrl_out because the settings find it by that name. It starts as a
  // registered output, which a connection needs in order to count.
  explicit RECONFIG(std::string const& settings)
      : SETTINGS_DESIGN(settings),
        controller_out(named(NB::out(atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_UC_ENUM, "ctrl"), DB_REG_OUT), "ctrl_out")),
        channel(atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "channel")) {}

  CDB_ATOM_OTERM* controller_out;
  CDB_ATOM_NODE* channel;
};

TEST(CutCdrUtil, ReconfigurationControllerConnections) {
  struct CASE {
    char const* what;
    char const* settings;
    DB_INPUT_PORT_TYPE port;
    bool connected;
  };
  CASE const cases[] = {
      {"the third input alone", "RECONFIG_CONTROLLER_CONNECTION = ON -to ctrl_out\n", DB_IPORT_RECONFIG_FROMGXB2, true},
      {"the first input", "RECONFIG_CONTROLLER_CONNECTION = ON -to ctrl_out\n", DB_IPORT_RECONFIG_FROMGXB0, true},
      {"no setting", "", DB_IPORT_RECONFIG_FROMGXB1, false},
      {"a setting elsewhere", "RECONFIG_CONTROLLER_CONNECTION = ON -to other\n", DB_IPORT_RECONFIG_FROMGXB1, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    RECONFIG design(c.settings);
    CDB_ATOM_ITERM* iterm = NB::in(design.channel, c.port);
    // Asked before connecting, so a true answer below must come from the connection and not from
    // the setting alone.
    EXPECT_FALSE(CUT_CDR_UTIL::is_brv2gxb_reconfig_connected(iterm)) << "unconnected";
    NB::connect(design.controller_out, iterm);
    EXPECT_EQ(CUT_CDR_UTIL::is_brv2gxb_reconfig_connected(iterm), c.connected);
    // The overload for the whole atom must agree with the one for a single input, whichever of the
    // reconfiguration inputs is used.
    EXPECT_EQ(CUT_CDR_UTIL::is_brv2gxb_reconfig_connected(design.channel), c.connected);
  }
  RECONFIG design("RECONFIG_CONTROLLER_CONNECTION = ON -to ctrl_out\n");
  CDB_ATOM_ITERM* tied = NB::in(design.channel, DB_IPORT_RECONFIG_FROMGXB0);
  // An input tied to a constant has no controller behind it, so it does not count even though the
  // design carries the setting.
  tied->set_vcc();
  EXPECT_FALSE(CUT_CDR_UTIL::is_brv2gxb_reconfig_connected(tied));
  // Turns the same named output into a combinational one. The setting still matches its name, so
  // the refusal below comes from the output no longer being registered. Input 1 is used because
  // input 0 is tied.
  design.controller_out->set_usage_as(DB_COMB_OUT);
  NB::connect(design.controller_out, NB::in(design.channel, DB_IPORT_RECONFIG_FROMGXB1));
  EXPECT_FALSE(CUT_CDR_UTIL::is_brv2gxb_reconfig_connected(design.channel)) << "not registered";
  // The cast picks the overload for a terminal, as a bare nullptr would fit both pointer
  // overloads. A null terminal gives false, not an internal error.
  EXPECT_FALSE(CUT_CDR_UTIL::is_brv2gxb_reconfig_connected(static_cast<CDB_ATOM_ITERM const*>(nullptr)));
}

TEST(CutCdrUtil, CmuAtomAndDirectPathsToTheGlobalClock) {
  NB net;
  CDB_ATOM_NODE* channel = net.atom(CDB_ATOM_DUSKAVEL_HSSI_PMA_RX_BUF_ENUM, "channel");
  CDB_ATOM_NODE* cmu = net.atom(CDB_ATOM_DUSKAVEL_CMU_FPLL_ENUM, "cmu");
  EXPECT_EQ(CUT_CDR_UTIL::get_cmu_atom(channel), nullptr);
  NB::connect(NB::out(cmu, DB_OPORT_CMU_CLOCK_DIVIDER_OUT), NB::in(channel, DB_IPORT_CMU_CLOCK_IN));
  EXPECT_EQ(CUT_CDR_UTIL::get_cmu_atom(channel), cmu);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::get_cmu_atom(nullptr)), "atom_node != NULL");

  // Names the terminal connected to the channel above, so this one has a load. Index 1 of the same
  // port has none, and the PLL output has a load but is another port. Together the three show that
  // both the port and a load are required.
  CDB_ATOM_OTERM* divider_out = NB::out(cmu, DB_OPORT_CMU_CLOCK_DIVIDER_OUT);
  CDB_ATOM_OTERM* unloaded = NB::out(cmu, DB_OPORT_CMU_CLOCK_DIVIDER_OUT, 1);
  CDB_ATOM_OTERM* pll_out = NB::out(cmu, DB_OPORT_PLL_IO_CLOCK0);
  NB::connect(pll_out, NB::in(channel, DB_DATA_A));
  EXPECT_TRUE(CUT_CDR_UTIL::is_direct_path_to_global_clock_required(divider_out));
  EXPECT_FALSE(CUT_CDR_UTIL::is_direct_path_to_global_clock_required(unloaded));
  EXPECT_FALSE(CUT_CDR_UTIL::is_direct_path_to_global_clock_required(pll_out));
  // The connection stays as it was and the usage of the terminal alone changes, which is enough to
  // turn the answer to false.
  divider_out->set_usage_as(DB_OPORT_PLL_IO_CLOCK0);
  EXPECT_FALSE(CUT_CDR_UTIL::is_direct_path_to_global_clock_required(divider_out));
  // Forces the answer to true for the PLL output that was refused above. The value is still in
  // force at the last call, which shows that the null check applies even then.
  CFG_TEST_VALUE const forced("cut_cdr_util_is_direct_path_to_global_clock_required_force_true", "on");
  EXPECT_TRUE(CUT_CDR_UTIL::is_direct_path_to_global_clock_required(pll_out));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CDR_UTIL::is_direct_path_to_global_clock_required(nullptr)), "oterm != NULL");
}

}  // namespace
