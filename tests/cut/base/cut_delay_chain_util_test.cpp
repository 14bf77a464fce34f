/*
 * Checks the delay chain utility and the counter that steps through cascade chain values. Most
 * utility tests first create a TEST_COMPILATION, which supplies the current device, and then build
 * the utility, whose timing corners are fixed at that moment from configuration and project
 * settings. Tests of default settings and memory types build a small pin, pad to input buffer to
 * loads, and query the utility from the pad. The counter tests need no device or netlist.
 */
#include "cut_delay_chain_util_sys.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base_fixture.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "test_compilation.h"
#include "numbered_name.h"

namespace {

using namespace base_fixture;
using UTIL = std::unique_ptr<CUT_DELAY_CHAIN_UTIL>;

// The unique_ptr takes ownership of the raw pointer that create_util() returns. A device must
// already exist, otherwise creation raises an internal error.
UTIL make_util() { return UTIL(CUT_DELAY_CHAIN_UTIL::create_util(nullptr, DEV_FAMILY_DUSKAVEL)); }

// Copies the corners out using the separate pointer and count, so that tests can compare whole
// lists, order included.
std::vector<int> corners(CUT_DELAY_CHAIN_UTIL const& util) {
  CUT_TIMING_MODEL const* list = util.get_timing_corners_to_model();
  return std::vector<int>(list, list + util.get_num_timing_corners_to_model());
}

TEST(CutDelayChainUtil, TheChainsOfTheFamily) {
  TEST_COMPILATION const compilation(DEV_FAMILY_DUSKAVEL);
  // Covers both ways of getting a utility, create_util() and the per-family factory function, and
  // expects the same chains from each. The loop binds by const reference because unique_ptr
  // elements of an initializer list cannot be copied.
  for (UTIL const& util : {make_util(), UTIL(cut_get_delay_chain_util_factory_fn(DEV_FAMILY_WYVREL)(nullptr))}) {
    // The counts are asserted, not merely expected, because the code below reads five entries from
    // one raw array and index 3 of the other.
    ASSERT_EQ(util->get_num_supported_delay_chain_types(), 5);
    ASSERT_EQ(util->get_num_supported_auto_delay_chain_types(), 4);
    CGA_UINT_DATA_ENUM const* user = util->get_supported_delay_chain_types();
    EXPECT_EQ(std::vector<CGA_UINT_DATA_ENUM>(user, user + 5),
              (std::vector{CGA_UINT_PAD_TO_CORE_DELAY_CHAIN0, CGA_UINT_OUTPUT_DELAY_CHAIN, CGA_UINT_OE_DELAY_CHAIN,
                           CGA_UINT_INPUT_DATA_DELAY_CHAIN, CGA_UINT_TILE_CTRL_DELAY_CHAIN}));
    EXPECT_EQ(util->get_supported_auto_delay_chain_types()[3], CGA_UINT_INPUT_DATA_DELAY_CHAIN);
    // -1 cast to the enum is the answer for "no such chain type", here and for the fine delay
    // chain below.
    EXPECT_EQ(static_cast<int>(util->get_pin_to_core_dqs_delay_chain_type()), -1);
    EXPECT_FALSE(util->has_fine_delay_chain(CGA_UINT_OE_DELAY_CHAIN));
    EXPECT_FALSE(util->is_fine_delay_chain(CGA_UINT_OE_DELAY_CHAIN));
    EXPECT_EQ(static_cast<int>(util->get_fine_delay_chain_type(CGA_UINT_OE_DELAY_CHAIN)), -1);
  }
}

TEST(CutDelayChainUtil, ADeviceIsNeeded) {
  // Removes any device left by an earlier test, so the constructor finds no basic device
  // information and its check fails.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(make_util()), "m_dev_basic_info != 0");
}

TEST(CutDelayChainUtil, TimingCornersBySettings) {
  // Corner 0 is present in every row. Either multi-corner source adds corner 2, and the
  // all-corners switch gives 0, 1, 2 even when the project setting is on as well.
  struct CASE {
    bool all_corners, multi_corner_ini, project_setting;
    std::vector<int> corners;
  } const cases[] = {
      {false, false, false, {0}},   {true, false, false, {0, 1, 2}}, {false, false, true, {0, 2}},
      {false, true, false, {0, 2}}, {true, false, true, {0, 1, 2}},
  };
  for (CASE const& c : cases) {
    // A new compilation for each case keeps the project assignment added below from reaching the
    // next case.
    TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
    if (c.project_setting) {
      compilation.facade().get_design_namespace()->get_assignments().add_assignment(
          ACF_VARIABLE_DELAY_CHAIN_MULTI_CORNER_OPTIMIZATION, "ON");
    }
    CFG_TEST_VALUE const all("cut_delay_chain_optimize_for_all_corners", c.all_corners ? "on" : "off");
    std::optional<CFG_TEST_VALUE> multi;  // when unset, the project setting decides
    if (c.multi_corner_ini) multi.emplace("fsac_auto_dc_multi_corner", "on");
    EXPECT_EQ(corners(*make_util()), c.corners) << c.all_corners << c.multi_corner_ini << c.project_setting;
  }
}

// Each utility keeps the corners it was made with.
TEST(CutDelayChainUtil, UtilitiesDoNotShareCorners) {
  TEST_COMPILATION const compilation(DEV_FAMILY_DUSKAVEL);
  // Declared outside the block so that the utility outlives the setting it was created under.
  UTIL all;
  {
    CFG_TEST_VALUE const on("cut_delay_chain_optimize_for_all_corners", "on");
    all = make_util();
  }
  UTIL const one = make_util();
  // Compared after the second utility exists: if the list were shared, creating that one would
  // have cut this one down to {0}.
  EXPECT_EQ(corners(*all), (std::vector{0, 1, 2}));
  EXPECT_EQ(corners(*one), (std::vector{0}));
}

TEST(CutDelayChainUtil, TimingModelNames) {
  EXPECT_STREQ(CUT_DELAY_CHAIN_UTIL::get_timing_mondel_type_string(CUT_TIMING_MODEL_SLOW_HOT), "Slow-Hot Model");
  EXPECT_STREQ(CUT_DELAY_CHAIN_UTIL::get_timing_mondel_type_string(CUT_TIMING_MODEL_SLOW_COLD), "Slow-Cold Model");
  EXPECT_STREQ(CUT_DELAY_CHAIN_UTIL::get_timing_mondel_type_string(CUT_TIMING_MODEL_FAST), "Fast Model");
  // A value outside the known models still yields a printable string, so callers need not check
  // the range before printing.
  EXPECT_STREQ(CUT_DELAY_CHAIN_UTIL::get_timing_mondel_type_string(CUT_TIMING_MODEL{7}), "Unknown Model");
  EXPECT_EQ(CUT_DELAY_CHAIN_UTIL::get_dat_timing_model(CUT_TIMING_MODEL_SLOW_HOT), 0);
  EXPECT_EQ(CUT_DELAY_CHAIN_UTIL::get_dat_timing_model(CUT_TIMING_MODEL_FAST), 1);
  // Only slow-hot and fast have a mapping among the models tried here, to 0 and 1. Slow-cold and
  // -1 each fail a check of their own instead of returning a number.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DELAY_CHAIN_UTIL::get_dat_timing_model(CUT_TIMING_MODEL_SLOW_COLD)),
            "dtm != DAT_FASTEST_SLOW_MODEL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_DELAY_CHAIN_UTIL::get_dat_timing_model(CUT_TIMING_MODEL{-1})),
            "dtm != DAT_INVALID_MODEL");
}

TEST(CutDelayChainUtil, MaximumSettingFromTheDevice) {
  TEST_COMPILATION const compilation(DEV_FAMILY_DUSKAVEL);
  DEV_BASIC_INFO* info = DMGR_UTILITY::get_current_device()->get_basic_info();
  // The device holds a count of settings, while the utility answers the highest setting, which is
  // one less because settings start at 0: 13 gives 12 and 4 gives 3. The values are written before
  // the utility is made.
  info->set_int_data(89, 13);
  info->set_int_data(26, 4);
  UTIL const util = make_util();
  EXPECT_EQ(util->get_max_delay_chain_setting(CGA_UINT_OE_DELAY_CHAIN), 12);
  EXPECT_EQ(util->get_max_delay_chain_setting(CGA_UINT_PAD_DELAY_15), 3);
  EXPECT_EQ(util->get_max_delay_chain_setting(CGA_UINT_AX_WIDTH), 0) << "no row";
}

// A pin whose input buffer feeds the loads a test adds.
struct PIN {
  // Must precede the atoms, whose initialisers call netlist.atom().
  NETLIST netlist;
  CDB_ATOM_NODE* pad = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pad");
  CDB_ATOM_NODE* ibuf = netlist.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM, "ibuf");
  int made = 0;

  // Joins the pad to its input buffer, the link through which queries on the pad reach the loads.
  PIN() { NETLIST::connect(NETLIST::out(pad, DB_OPORT_PAD_DATAOUT), NETLIST::in(ibuf, DB_IPORT_IBUF_DATAIN)); }
  // The running count gives each load of this pin a distinct name. The atom is returned so that a
  // test can set parameters on it afterwards.
  CDB_ATOM_NODE* load(CDB_ATOM_TYPE type, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_NODE* atom = netlist.atom(type, numbered("load", made++));
    NETLIST::connect(NETLIST::out(ibuf, DB_OPORT_BUF_DATAOUT), NETLIST::in(atom, port));
    return atom;
  }
};

// Holds the remaining arguments at null, zero and false, so that the tests vary just the pad, the
// chain and the netlist around them.
int default_of(CUT_DELAY_CHAIN_UTIL const& util, CDB_ATOM_NODE* pad, CGA_UINT_DATA_ENUM chain) {
  return util.get_default_setting(pad, chain, nullptr, 0, nullptr, nullptr, false, false);
}

TEST(CutDelayChainUtil, DefaultInputDataChainIntoAnIo12Lane) {
  TEST_COMPILATION const compilation(DEV_FAMILY_DUSKAVEL);
  UTIL const util = make_util();
  PIN pin;
  EXPECT_EQ(default_of(*util, pin.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN), 0) << "no load";
  CDB_ATOM_NODE* lane = pin.load(CDB_ATOM_DUSKAVEL_IO_12_LANE_ENUM, DB_DATA_IN);
  // A lane on the data input changes the default from 0 to 125 for the input data chain, while the
  // pad-to-core chain of the same pin stays at 0.
  EXPECT_EQ(default_of(*util, pin.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN), 125);
  EXPECT_EQ(default_of(*util, pin.pad, CGA_UINT_PAD_TO_CORE_DELAY_CHAIN0), 0);
  struct CASE {
    char const* value;
    // "40" replaces the default, the negative "-5" is ignored and leaves 125, and "0" counts as a
    // real setting, not as unset.
    int setting;
  } const cases[] = {{"40", 40}, {"-5", 125}, {"0", 0}};
  for (CASE const& c : cases) {
    CFG_TEST_VALUE const setting("cut_default_io_12_lane_input_data_delay_chain_setting", c.value);
    EXPECT_EQ(default_of(*util, pin.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN), c.setting) << c.value;
  }
  // Done last because the parameter stays on the lane and would force the earlier expectations to
  // 0.
  ASSERT_TRUE(cga_current_interface()->set_bool_data(lane, CGA_BOOL_AVL_ENA, true));
  EXPECT_EQ(default_of(*util, pin.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN), 0) << "a 12-lane atom that takes none";
}

TEST(CutDelayChainUtil, NoDefaultBesideATileControllerOrOffTheDataPort) {
  TEST_COMPILATION const compilation(DEV_FAMILY_DUSKAVEL);
  UTIL const util = make_util();
  PIN tiled;
  tiled.load(CDB_ATOM_DUSKAVEL_IO_12_LANE_ENUM, DB_DATA_IN);
  // The lane alone would give 125; adding a tile controller load on the same buffer brings the
  // default down to 0.
  tiled.load(CDB_ATOM_DUSKAVEL_TILE_CTRL_ENUM, DB_DATA_IN);
  EXPECT_EQ(default_of(*util, tiled.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN), 0);
  PIN other_port;
  other_port.load(CDB_ATOM_DUSKAVEL_IO_12_LANE_ENUM, DB_DATA_IN);
  // The first lane, on DB_DATA_IN, would qualify by itself. The second one sits on DB_DATA_A and
  // is examined later, so the result is 0.
  other_port.load(CDB_ATOM_WYVREL_IO_12_LANE_ENUM, DB_DATA_A);  // the last 12-lane load decides
  EXPECT_EQ(default_of(*util, other_port.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN), 0);
  PIN enabled;
  CDB_ATOM_NODE* lane = enabled.load(CDB_ATOM_WYVREL_IO_12_LANE_ENUM, DB_DATA_IN);
  // Establishes 125 first, so that the 0 below can be put down to the parameter. This lane type
  // carries it as an enum, whereas the DUSKAVEL lane above uses a bool.
  EXPECT_EQ(default_of(*util, enabled.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN), 125);
  ASSERT_TRUE(cga_current_interface()->set_enum_data(lane, CGA_ENUM_AVL_ENA, 1));
  EXPECT_EQ(default_of(*util, enabled.pad, CGA_UINT_INPUT_DATA_DELAY_CHAIN), 0);
}

TEST(CutDelayChainUtil, MemoryTypeOfAPin) {
  TEST_COMPILATION const compilation(DEV_FAMILY_DUSKAVEL);
  UTIL const util = make_util();
  PIN pin;
  CDB_ATOM_NODE* ddio_in = pin.load(CDB_ATOM_WYVREL_DDIO_IN_ENUM, DB_DATA_IN);
  CDB_ATOM_NODE* partner = pin.netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "partner");
  CDB_ATOM_NODE* single = pin.netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "single");
  // The partner pad drives the second data input of the same buffer, so the two pads form a pair.
  // The pad named single is left unconnected on purpose.
  NETLIST::connect(NETLIST::out(partner, DB_OPORT_PAD_DATAOUT), NETLIST::in(pin.ibuf, DB_NDATA));
  // Stores the standard again on every call, so one expectation does not depend on the standard
  // left by the previous one.
  auto with_standard = [&](int standard, CDB_ATOM_NODE* other) {
    EXPECT_TRUE(cga_current_interface()->set_enum_data(pin.pad, CGA_ENUM_IO_STANDARD, standard));
    return util->get_mem_type_index(pin.pad, other);
  };
  EXPECT_EQ(with_standard(46, nullptr), 3);
  EXPECT_EQ(with_standard(46, single), 3) << "a partner without an input buffer";
  EXPECT_EQ(with_standard(28, nullptr), 4);
  EXPECT_EQ(with_standard(10, nullptr), 0);
  EXPECT_EQ(with_standard(88, partner), 1);
  // The same standard 46 gives 3 for the pad alone but 0 with a connected partner, so the second
  // pad matters as much as the standard.
  EXPECT_EQ(with_standard(46, partner), 0);
  // With this flag on the capturing input register, standard 46 without a partner moves from 3 to
  // 2. It is set last because it remains in force.
  ASSERT_TRUE(cga_current_interface()->set_bool_data(ddio_in, CGA_BOOL_USE_CLKN, true));
  EXPECT_EQ(with_standard(46, nullptr), 2);
}

TEST(CutDelayChainUtil, DqAndDqsPins) {
  TEST_COMPILATION const compilation(DEV_FAMILY_DUSKAVEL);
  UTIL const util = make_util();
  PIN pin;
  EXPECT_FALSE(util->is_dq(pin.pad));
  ASSERT_TRUE(cga_current_interface()->set_bool_data(pin.pad, CGA_BOOL_IS_DQ, true));
  EXPECT_TRUE(util->is_dq(pin.pad));
  // An atom that lacks the parameter is answered with false, while a null atom, tested below, is
  // an internal error.
  EXPECT_FALSE(util->is_dq(pin.ibuf)) << "unreadable";
  EXPECT_FALSE(util->is_dqs(pin.pad));
  EXPECT_FALSE(util->is_dqsn(pin.ibuf));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util->is_dq(nullptr)), "atom != NULL");
}

// Records the values at every step from reset to overflow, then once more after it, so the last
// entry shows what the counter holds once it has overflowed.
std::vector<std::vector<unsigned>> count_all(CUT_CASCADE_CHAIN_VALUE_COUNTER& counter) {
  std::vector<std::vector<unsigned>> seen;
  for (counter.reset(); !counter.overflow(); counter.incr()) seen.push_back(counter.current());
  seen.push_back(counter.current());
  return seen;
}

TEST(CutCascadeChainValueCounter, EveryCombinationThenOverflow) {
  // Each number is the base of one digit, and the first digit moves fastest. Bases 2, 1 and 3 give
  // 2 * 1 * 3 = 6 combinations; the middle digit never leaves 0, and the seventh entry is the wrap
  // back to zeros.
  CUT_CASCADE_CHAIN_VALUE_COUNTER counter({2, 1, 3});
  EXPECT_EQ(count_all(counter), (std::vector<std::vector<unsigned>>{
                                    {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}, {0, 0, 2}, {1, 0, 2}, {0, 0, 0}}));
  EXPECT_TRUE(counter.overflow());
  counter.reset();
  EXPECT_FALSE(counter.overflow());

  // Two digits of base 1 have a single combination, so the first increment already overflows.
  CUT_CASCADE_CHAIN_VALUE_COUNTER ones({1, 1});
  ones.incr();
  EXPECT_TRUE(ones.overflow());
  // A base of 0 beside a larger one behaves like base 1: the digit stays at 0 and the other runs
  // through 0 and 1.
  CUT_CASCADE_CHAIN_VALUE_COUNTER zero_first({0, 2});
  EXPECT_EQ(count_all(zero_first), (std::vector<std::vector<unsigned>>{{0, 0}, {0, 1}, {0, 0}}));
}

TEST(CutCascadeChainValueCounter, BasesItRefuses) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CASCADE_CHAIN_VALUE_COUNTER(std::vector<unsigned>{})), "max_value.size() > 0");
  // The counter starts at all zeros and refuses bases equal to that start. {0, 2} passes the same
  // check because one element differs.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_CASCADE_CHAIN_VALUE_COUNTER({0, 0})),
            "!equal(m_max.begin(), m_max.end(), m_current.begin())");
}

}  // namespace
