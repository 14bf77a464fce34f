// The DSP facade: the effective family, the utilities it has made, the observable
// ports, the forwarded queries and the legality check's order and posting mode.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "basic_mac_fixture.h"
#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_cga_util_sys.h"
#include "cut_debug_output.h"
#include "cut_mac_unified_util_sys.h"
#include "gen/gen_log.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"
#include "numbered_name.h"
#include "temp_dir.h"
#include "test_compilation.h"

namespace {

using basic_mac_fixture::message_ids;
using IDS = std::vector<int>;

// The device can override the family passed in: KES-K5 turns Kestramo into Wyvrel, while KES-K3
// and an invalid device leave it as it is.
TEST(CutMacUnifiedUtil, DevicesWithTheDspOfThePreviousFamilyUseFamily52) {
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_INVALID), DEV_FAMILY_KESTRAMO);
  // KES-K5 has device trait 39.
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_KES_K5),
            DEV_FAMILY_WYVREL);
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL::get_effective_family(DEV_FAMILY_KESTRAMO, DEV_DEVICE_KES_K3),
            DEV_FAMILY_KESTRAMO);
}

// Facades built with the DSP debug file on; the file's text after each.
class CutMacUnifiedUtilClasses : public testing::Test {
 protected:
  // Runs before dir is destroyed, so the global project setting does not go on naming a directory
  // that is gone.
  ~CutMacUnifiedUtilClasses() override { gen_set_current_revision("", ""); }
  // A compilation sets the project of its own, so the project is set at each call.
  std::string classes_made(DEV_FAMILY_ENUM family) {
    gen_set_current_revision(dir.path().string(), "top");
    // Set before the facade is made, because the "Creating" lines are written while its
    // constructor makes the utilities.
    CFG_TEST_VALUE const dump("dump_mac_unified_util", "on");
    CUT_MAC_UNIFIED_UTIL const facade(family);
    return read_file_text(dir.path() / "mac_basic_util.util_dump");
  }

  TEMP_DIR const dir;
};

// Each new basic utility empties the file, so it ends with the chain-out utility's, made last.
TEST_F(CutMacUnifiedUtilClasses, TheCompiledPartChoosesTheClasses) {
  EXPECT_EQ(classes_made(DEV_FAMILY_KESTRAMO), "Creating CUT_MAC_KE_BASIC_UTIL\nCreating CUT_MAC_KE_CHAINOUT_UTIL\n");
  // The family argument stays Kestramo throughout. From here the facade follows the compilation's
  // part: a KES-K5 part gives the Wyvrel classes, and the generic part goes back to the Kestramo
  // ones.
  TEST_COMPILATION compilation;
  compilation.facade().set_part(DEV_PART_KES_K5_F780_I6);
  EXPECT_EQ(classes_made(DEV_FAMILY_KESTRAMO), "Creating CUT_MAC_WY_BASIC_UTIL\nCreating CUT_MAC_WY_CHAINOUT_UTIL\n");
  compilation.facade().set_part(DEV_PART_GENERIC);
  EXPECT_EQ(classes_made(DEV_FAMILY_KESTRAMO), "Creating CUT_MAC_KE_BASIC_UTIL\nCreating CUT_MAC_KE_CHAINOUT_UTIL\n");
}

TEST_F(CutMacUnifiedUtilClasses, FamiliesWithoutUtilities) {
  for (int family : {0, 7, 8}) {
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UNIFIED_UTIL(static_cast<DEV_FAMILY_ENUM>(family))),
              "Family Not supported")
        << family;
  }
}

// The typed empty pointer selects the constructor that takes a writer and finds the family from
// the current device. The first check must therefore come before the device is created; with
// DUS-D4 current, construction succeeds.
TEST(CutMacUnifiedUtil, TheCurrentDevicesFamily) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UNIFIED_UTIL(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{})),
            "dev_device != NULL");
  CURRENT_DEVICE const device{"DUS-D4-F484-C6"};
  CUT_MAC_UNIFIED_UTIL const facade(std::shared_ptr<CUT_MAC_ATOM_PARAM_MOD_INTERFACE>{});
  EXPECT_EQ(facade.get_mac_clk_param_type(), CUT_MAC_CLK_PARAM_TYPE_CLOCK);
}

TEST(CutMacUnifiedUtil, ObservablePorts) {
  CUT_MAC_UNIFIED_UTIL const facade(DEV_FAMILY_WYVREL);
  struct CASE {
    DB_INPUT_PORT_TYPE port;
    unsigned short stage;
    int observing;
  } const cases[] = {
      {DB_IPORT_BZ, 2, 4579},     {DB_IPORT_COEFSELB, 0, 4554}, {DB_IPORT_3207, 0, 4559},
      {DB_IPORT_AY, 1, 4563},     {DB_IPORT_SCANIN, 1, 4563},   {DB_IPORT_AX, 0, 140},
      {DB_IPORT_LOADCONST, 2, 4585}, {DB_IPORT_FY, 1, 4879},
  };
  // The port and the stage pick the observing port together, and two ports may share one: AY and
  // SCANIN at stage 1 both give 4563.
  for (CASE const& c : cases)
    EXPECT_EQ(facade.get_observable_port_type(c.port, c.stage), c.observing) << c.port << " " << c.stage;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.get_observable_port_type(DB_IPORT_CHAININ, 0)), "Unhandled input port");
  // DB_IPORT_3207 has an answer at stage 0 and none at stage 1, so a known port can still be
  // refused. Stage 3 gets its own text, as it lies beyond the stages 0 to 2 used in the table.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.get_observable_port_type(DB_IPORT_3207, 1)), "Unhandled input port");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(facade.get_observable_port_type(DB_IPORT_AX, 3)), "Unhandled pipeline stage");
}

TEST(CutMacUnifiedUtil, QueriesReachTheFamilyUtilities) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* dsp = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  CUT_MAC_UNIFIED_UTIL wyvrel(DEV_FAMILY_WYVREL);
  EXPECT_EQ(wyvrel.get_clear_type(dsp), CDB_MAC_CLEAR_TYPE_NONE);
  wyvrel.set_clear_type(dsp, CDB_MAC_CLEAR_TYPE_SCLR);
  // The setting is kept in the atom and not in the facade, so a facade for another family reads
  // what this one wrote.
  EXPECT_EQ(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_KESTRAMO).get_clear_type(dsp), CDB_MAC_CLEAR_TYPE_SCLR);
  wyvrel.set_basic_mode(dsp, CDB_MAC_MODE_M27X27);
  EXPECT_EQ(wyvrel.get_basic_mode(dsp), CDB_MAC_MODE_M27X27);
  // m27x27 is one multiplier, which makes 0 the sole valid number in the operand source call
  // below.
  EXPECT_EQ(wyvrel.get_num_of_mult_elements(dsp), 1u);
  wyvrel.set_operand_sources(dsp, 0, CDB_MAC_OP_SRC_INPUT, CDB_MAC_OP_SRC_PREADDER);
  EXPECT_TRUE(wyvrel.is_preadder_used(dsp));
  EXPECT_FALSE(wyvrel.is_coefficient_used(dsp));
  wyvrel.set_input_port_clock(dsp, DB_IPORT_AX, CDB_MAC_CLK_ENUM(1), 0);
  // Read back without a stage, which gives the value written at stage 0. An input with a clock set
  // counts as registered.
  EXPECT_EQ(wyvrel.get_input_port_clock(dsp, DB_IPORT_AX), CDB_MAC_CLK_ENUM(1));
  EXPECT_TRUE(wyvrel.is_input_port_registered(dsp, DB_IPORT_AX));
  // 32768 is 0x8000, which reads as -32768 in a signed 16-bit value and so fails the lower bound.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(wyvrel.get_input_port_clock(dsp, DB_IPORT_AX, 32768)), "stage >= 0")
      << "a stage reaches the basic utility as a signed 16-bit value";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_DUSKAVEL).get_clear_type(dsp)),
            "The DSP on this family do not support this function");
  // The cast gives the null a type, so the atom form of the call is chosen. The rule wants exactly
  // one null of the two nodes; here both are null, so true ^ true is false and it fails.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(wyvrel.get_clear_type(static_cast<CDB_ATOM_NODE const*>(nullptr))),
            "(atom_mac == nullptr) ^ (sgate_mac == nullptr)");
}

// Family 54 blocks in m18x18_full taking x and y from the inputs.
class CutMacUnifiedUtilLegality : public testing::Test {
 protected:
  // Sets the sources of multiplier a alone. The name m is what the messages print as top|m.
  CDB_ATOM_NODE* block(CDB_MAC_MODE_ENUM mode) {
    CDB_ATOM_NODE* atom = net.block("m", mode);
    net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_INPUT);
    net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_INPUT);
    return atom;
  }

  CURRENT_DEVICE device{"DUS-D4-F484-C6"};
  basic_mac_fixture::BASIC_MAC_NETLIST net{CDB_ATOM_DUSKAVEL_MAC_ENUM};
  CUT_MAC_UNIFIED_UTIL facade{DEV_FAMILY_DUSKAVEL};
};

TEST_F(CutMacUnifiedUtilLegality, TheFirstFailingUtilityEndsTheCheck) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_MODE_0);
  // One id, though the check is made up of several utilities: the first one to fail ends it and
  // the later ones are not asked. The rule book, by contrast, goes on after a violation.
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_EQ(message_ids(output), IDS{11944}) << output;
}

TEST_F(CutMacUnifiedUtilLegality, DontPostModeReachesTheCommonUtilitysCheck) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_FULL);
  // A width of 2 asks for AY[0] and AY[1]. Just bit 0 is tied, so bit 1 is reported.
  net.set(atom, CGA_UINT_AY_SCAN_IN_WIDTH, 2u);
  NETLIST_BUILDER::in(atom, DB_IPORT_AY, 0)->set_vcc();
  EXPECT_EQ(message_ids(stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); })), IDS{15336}) << "AY[1] floats";
  facade.set_dont_post_error_messages(true);
  CUT_DEBUG_OUTPUT const debug;
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_EQ(message_ids(output), IDS{});
  EXPECT_EQ(output.rfind("Debug (CUT): atom check failure: ", 0), 0u) << output;
}

// Values a netlist may hold end no check in an internal error: every operation mode with
// every combination of the four operand sources, and every register parameter set to a
// clock beyond clock 3, on blocks without connections of the families with fixed-point
// DSP utilities.
struct SWEPT_FAMILY {
  DEV_FAMILY_ENUM family;
  CDB_ATOM_TYPE type;
};
// The atom type has to suit the family. Several families share a type: the five Kestramo and
// Freyamo rows all use the Kestramo block.
constexpr SWEPT_FAMILY l_swept_families[] = {
    {DEV_FAMILY_OMBRISK10GX, CDB_ATOM_DUSKAVEL_MAC_ENUM}, {DEV_FAMILY_DUSKAVEL, CDB_ATOM_DUSKAVEL_MAC_ENUM},
    {DEV_FAMILY_WYVREL, CDB_ATOM_WYVREL_MAC_ENUM},        {DEV_FAMILY_KESTRAMO_LX, CDB_ATOM_KESTRAMO_MAC_ENUM},
    {DEV_FAMILY_KESTRAMO, CDB_ATOM_KESTRAMO_MAC_ENUM},    {DEV_FAMILY_KESTRAMO_GX, CDB_ATOM_KESTRAMO_MAC_ENUM},
    {DEV_FAMILY_FREYAMO, CDB_ATOM_KESTRAMO_MAC_ENUM},     {DEV_FAMILY_KESTRAMO_TX, CDB_ATOM_KESTRAMO_MAC_ENUM},
};
// The order matters to the sweep below, which takes the first entry from the lowest base-3 digit.
constexpr CGA_ENUM_DATA_ENUM l_operand_sources[] = {CGA_ENUM_OPERAND_SOURCE_MAX, CGA_ENUM_OPERAND_SOURCE_MAY,
                                                    CGA_ENUM_OPERAND_SOURCE_MBX, CGA_ENUM_OPERAND_SOURCE_MBY};

// The family's typical part's device is current for the life of the object.
struct TYPICAL_DEVICE {
  explicit TYPICAL_DEVICE(DEV_FAMILY_ENUM family) { EXPECT_TRUE(DMGR_UTILITY::create_typical_device(family)); }
  ~TYPICAL_DEVICE() { DMGR_UTILITY::destroy_device(); }
  // A copy would destroy the one global device a second time.
  TYPICAL_DEVICE(TYPICAL_DEVICE const&) = delete;
  TYPICAL_DEVICE& operator=(TYPICAL_DEVICE const&) = delete;
};

// The internal errors of the facade's check on each block, as "<case>: <text>".
class CutMacUnifiedUtilValues : public testing::Test {
 protected:
  void check(CUT_MAC_UNIFIED_UTIL& facade, CDB_ATOM_NODE* atom, std::string const& what) {
    // An empty text means no internal error was raised. Whether the block is legal is not looked
    // at, and cases are collected so that one bad value does not hide the rest.
    std::string const error = INTERNAL_ERROR_TEXT(facade.is_legal(atom));
    if (!error.empty()) errors.push_back(what + ": " + error);
  }
  std::vector<std::string> errors;
};

TEST_F(CutMacUnifiedUtilValues, EveryModeAndOperandSourcePair) {
  for (SWEPT_FAMILY const& swept : l_swept_families) {
    TYPICAL_DEVICE const device(swept.family);
    basic_mac_fixture::BASIC_MAC_NETLIST net{swept.type};
    CUT_MAC_UNIFIED_UTIL facade(swept.family);
    // The captured text is dropped; the capture just keeps the many legality messages out of the
    // test's output.
    stdout_of([&] {
      for (int mode = 0; mode <= CDB_MAC_MODE_COMPLEX_MULT; ++mode) {
        for (int sources = 0; sources < 81; ++sources) {
          std::string const what = std::to_string(swept.family) + " mode " + std::to_string(mode) + " sources " +
                                   std::to_string(sources);
          CDB_ATOM_NODE* atom = net.block(numbered("m", mode) + numbered("_", sources),
                                          static_cast<CDB_MAC_MODE_ENUM>(mode));
          // The case number is read as four base-3 digits, which is why there are 81 of them. Case
          // 50 gives 2, 1, 2, 1: MAX = 2, MAY = 1, MBX = 2, MBY = 1.
          for (int i = 0, rest = sources; i < 4; ++i, rest /= 3) net.set(atom, l_operand_sources[i], rest % 3);
          check(facade, atom, what);
        }
      }
    });
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

bool is_register_parameter(int id) {
  std::string const name = cga_get_param_name(CGA_KIND_ENUM, id);
  auto const ends_with = [&](std::string const& tail) {
    // The length test comes first because the subtraction is unsigned and would wrap for a short
    // name. For ax_clock and _clock, 8 - 6 = 2 is where the comparison starts.
    return name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends_with("_clock") || ends_with("_clken");
}

TEST_F(CutMacUnifiedUtilValues, EveryRegisterParameterBeyondTheLastClock) {
  for (SWEPT_FAMILY const& swept : l_swept_families) {
    TYPICAL_DEVICE const device(swept.family);
    basic_mac_fixture::BASIC_MAC_NETLIST net{swept.type};
    CUT_MAC_UNIFIED_UTIL facade(swept.family);
    stdout_of([&] {
      for (int id = 0; id < cga_kind_id_count(CGA_KIND_ENUM); ++id) {
        if (!is_register_parameter(id)) continue;
        for (int value : {5, 6}) {
          CDB_ATOM_NODE* atom = net.block(std::to_string(id) + numbered("_", value), CDB_MAC_MODE_M18X18_FULL);
          // A parameter that refuses the value is left out, so the check runs just on blocks that
          // hold it. By the offset seen in the CLK[5] test below, 5 and 6 stand for clocks 4 and
          // 5.
          if (!cut_get_cga()->set_enum_data(atom, static_cast<CGA_ENUM_DATA_ENUM>(id), value)) continue;
          check(facade, atom, std::to_string(swept.family) + " " + cga_get_param_name(CGA_KIND_ENUM, id) + " = " +
                                  std::to_string(value));
        }
      }
    });
  }
  EXPECT_EQ(errors, std::vector<std::string>{});
}

// The parameter counts clocks from 1 and the port bits from 0, so the value 6 is reported as
// CLK[5].
TEST_F(CutMacUnifiedUtilLegality, AClockBeyondClock3NamesTheMissingClockBit) {
  CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_FULL);
  net.set(atom, CGA_ENUM_INPUT_PIPELINE_CLOCK, 6);  // a pipeline register's clock
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_EQ(message_ids(output), IDS{15360}) << output;
  EXPECT_NE(output.find("DSP block WYSIWYG primitive \"top|m\" has unconnected port CLK[5] -- port must be "
                        "connected because corresponding register is used"),
            std::string::npos)
      << output;
}

// "Unclocked" selects no register at any stage: no register port is asked for.
TEST_F(CutMacUnifiedUtilLegality, AnUnclockedRegisterAsksForNoClock) {
  for (CGA_ENUM_DATA_ENUM param : {CGA_ENUM_AX_CLOCK, CGA_ENUM_INPUT_PIPELINE_CLOCK}) {
    CDB_ATOM_NODE* atom = block(CDB_MAC_MODE_M18X18_FULL);
    net.set(atom, param, CDB_MAC_CLK_UNCLOCKED);
    // The verdict is ignored, as other rules may fail this bare block; the parentheses keep the
    // search to a message's id.
    std::string const output = stdout_of([&] { facade.is_legal(atom); });
    EXPECT_EQ(output.find("(15360)"), std::string::npos) << param << ": " << output;
  }
}

// Family 52 blocks: another family's mode is unsupported, and with multiplier a's y
// operand from the coefficients the rule book reports a connected AZ.
class CutMacUnifiedUtilWyvrel : public testing::Test {
 protected:
  CURRENT_DEVICE device;
  basic_mac_fixture::BASIC_MAC_NETLIST net{CDB_ATOM_WYVREL_MAC_ENUM};
  CUT_MAC_UNIFIED_UTIL facade{DEV_FAMILY_WYVREL};
};

TEST_F(CutMacUnifiedUtilWyvrel, AKestramoModeIsUnsupported) {
  CDB_ATOM_NODE* atom = net.block("m", CDB_MAC_MODE_M9X9_SUMOF4);
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_EQ(message_ids(output), IDS{11944}) << output;
}

TEST_F(CutMacUnifiedUtilWyvrel, ACoefficientOnMayWithAzConnectedReachesTheRuleBook) {
  CDB_ATOM_NODE* atom = net.block("m", CDB_MAC_MODE_M18X18_FULL);
  net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_INPUT);
  net.set(atom, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_COEF);
  net.set(atom, CGA_UINT_AZ_WIDTH, 1u);
  net.drive(atom, DB_IPORT_AZ);
  // Searches the text and not the list of ids, so further messages about this sparsely set block
  // do not fail the test.
  std::string const output = stdout_of([&] { EXPECT_FALSE(facade.is_legal(atom)); });
  EXPECT_NE(output.find("Error (17857): Port(s) AZ for DSP block WYSIWYG primitive \"top|m\" should not be connected "
                        "when parameter operand_source_may is set to \"input\"."),
            std::string::npos)
      << output;
}

}  // namespace
