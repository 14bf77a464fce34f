// The DSP utility factory: which family class serves each utility kind, the shared
// parameter writer, and the "Creating" line of the debug file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_mac_basic_util_sys.h"
#include "cut_mac_chainout_util_sys.h"
#include "cut_mac_common_util.h"
#include "cut_mac_preadder_util_sys.h"
#include "gen/gen_log.h"
#include "internal_error_catcher.h"
#include "temp_dir.h"

namespace {

int count_of(std::string const& text, std::string const& line) {
  int count = 0;
  // The search resumes one character after each match, so overlapping matches count too.
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) ++count;
  return count;
}

// Families 8, 12 and 19 have no rows of their own.
DEV_FAMILY_ENUM family(int number) { return static_cast<DEV_FAMILY_ENUM>(number); }

TEST(CutMacUtilClassGen, FamiliesWithoutUtilitiesAnswerNullWithADebugLineEach) {
  for (int number : {0, 8, 12, 19}) {
    SCOPED_TRACE(number);
    CUT_MAC_UTIL_CLASS_GEN const factory(family(number), false, nullptr);
    CUT_DEBUG_OUTPUT const debug;
    testing::internal::CaptureStdout();
    EXPECT_EQ(factory.get_basic_util_obj(), nullptr);
    EXPECT_EQ(factory.get_preadder_util_obj(), nullptr);
    EXPECT_EQ(factory.get_chainout_util_obj(), nullptr);
    std::string const out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(count_of(out, "Family Not supported\n"), 3) << out;
    // Called after the capture has ended, so the three lines are counted without it. Unlike the
    // other getters, this one raises an internal error and returns nothing.
    EXPECT_EQ(INTERNAL_ERROR_TEXT(factory.get_common_util_obj()), "Family Not supported");
  }
}

TEST(CutMacUtilClassGen, BasicUtilityClassByFamily) {
  for (DEV_FAMILY_ENUM f : {DEV_FAMILY_KESTRAMO_LX, DEV_FAMILY_KESTRAMO, DEV_FAMILY_KESTRAMO_GX, DEV_FAMILY_FREYAMO,
                            DEV_FAMILY_KESTRAMO_TX}) {
    // The getter hands over ownership, and the factory is a temporary that is gone by the next
    // line, so the utility has to live on without it. A cast of a null result gives null, so a
    // missing utility fails the check too.
    std::unique_ptr<CUT_MAC_BASIC_UTIL> util(CUT_MAC_UTIL_CLASS_GEN(f, false, nullptr).get_basic_util_obj());
    EXPECT_NE(dynamic_cast<CUT_MAC_KE_BASIC_UTIL*>(util.get()), nullptr) << f;
  }
  for (DEV_FAMILY_ENUM f : {DEV_FAMILY_OMBRISK10GX, DEV_FAMILY_DUSKAVEL}) {
    std::unique_ptr<CUT_MAC_BASIC_UTIL> util(CUT_MAC_UTIL_CLASS_GEN(f, false, nullptr).get_basic_util_obj());
    EXPECT_NE(dynamic_cast<CUT_MAC_DU_BASIC_UTIL*>(util.get()), nullptr) << f;
  }
  std::unique_ptr<CUT_MAC_BASIC_UTIL> wy(CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr).get_basic_util_obj());
  EXPECT_NE(dynamic_cast<CUT_MAC_WY_BASIC_UTIL*>(wy.get()), nullptr);
  // dynamic_cast also accepts derived classes, so this rules out a Wyvrel class built on the
  // Kestramo one.
  EXPECT_EQ(dynamic_cast<CUT_MAC_KE_BASIC_UTIL*>(wy.get()), nullptr);
}

TEST(CutMacUtilClassGen, PreadderUtilityClassByFamily) {
  for (DEV_FAMILY_ENUM f : {DEV_FAMILY_OMBRISK10GX, DEV_FAMILY_DUSKAVEL}) {
    std::unique_ptr<CUT_MAC_PREADDER_UTIL> util(CUT_MAC_UTIL_CLASS_GEN(f, false, nullptr).get_preadder_util_obj());
    // The class letters differ by kind: these two families have DK pre-adder, chain-out and common
    // classes over a DU basic class.
    EXPECT_NE(dynamic_cast<CUT_MAC_DK_PREADDER_UTIL*>(util.get()), nullptr) << f;
    // The utility brings its own basic utility, which must fit the same family. The pointer is a
    // borrowed one and is not freed here.
    EXPECT_NE(dynamic_cast<CUT_MAC_DU_BASIC_UTIL*>(util->get_basic_util()), nullptr) << f;
  }
  std::unique_ptr<CUT_MAC_PREADDER_UTIL> wy(
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr).get_preadder_util_obj());
  EXPECT_NE(dynamic_cast<CUT_MAC_WY_PREADDER_UTIL*>(wy.get()), nullptr);
  EXPECT_NE(dynamic_cast<CUT_MAC_WY_BASIC_UTIL*>(wy->get_basic_util()), nullptr);
  for (DEV_FAMILY_ENUM f : {DEV_FAMILY_KESTRAMO_LX, DEV_FAMILY_KESTRAMO, DEV_FAMILY_KESTRAMO_GX, DEV_FAMILY_FREYAMO,
                            DEV_FAMILY_KESTRAMO_TX}) {
    std::unique_ptr<CUT_MAC_PREADDER_UTIL> util(CUT_MAC_UTIL_CLASS_GEN(f, false, nullptr).get_preadder_util_obj());
    EXPECT_NE(dynamic_cast<CUT_MAC_KE_PREADDER_UTIL*>(util.get()), nullptr) << f;
    EXPECT_NE(dynamic_cast<CUT_MAC_KE_BASIC_UTIL*>(util->get_basic_util()), nullptr) << f;
  }
}

// The families fall into the same three groups as for the basic and pre-adder utilities: Ombrisk
// 10GX with Duskavel, Wyvrel alone, and the Kestramo families with Freyamo.
TEST(CutMacUtilClassGen, ChainoutUtilityClassByFamily) {
  for (DEV_FAMILY_ENUM f : {DEV_FAMILY_OMBRISK10GX, DEV_FAMILY_DUSKAVEL}) {
    std::unique_ptr<CUT_MAC_CHAINOUT_UTIL> util(CUT_MAC_UTIL_CLASS_GEN(f, false, nullptr).get_chainout_util_obj());
    EXPECT_NE(dynamic_cast<CUT_MAC_DK_CHAINOUT_UTIL*>(util.get()), nullptr) << f;
    EXPECT_NE(dynamic_cast<CUT_MAC_DU_BASIC_UTIL*>(util->get_basic_util()), nullptr) << f;
  }
  std::unique_ptr<CUT_MAC_CHAINOUT_UTIL> wy(
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr).get_chainout_util_obj());
  EXPECT_NE(dynamic_cast<CUT_MAC_WY_CHAINOUT_UTIL*>(wy.get()), nullptr);
  EXPECT_NE(dynamic_cast<CUT_MAC_WY_BASIC_UTIL*>(wy->get_basic_util()), nullptr);
  for (DEV_FAMILY_ENUM f : {DEV_FAMILY_KESTRAMO_LX, DEV_FAMILY_KESTRAMO, DEV_FAMILY_KESTRAMO_GX, DEV_FAMILY_FREYAMO,
                            DEV_FAMILY_KESTRAMO_TX}) {
    std::unique_ptr<CUT_MAC_CHAINOUT_UTIL> util(CUT_MAC_UTIL_CLASS_GEN(f, false, nullptr).get_chainout_util_obj());
    EXPECT_NE(dynamic_cast<CUT_MAC_KE_CHAINOUT_UTIL*>(util.get()), nullptr) << f;
    EXPECT_NE(dynamic_cast<CUT_MAC_KE_BASIC_UTIL*>(util->get_basic_util()), nullptr) << f;
  }
}

TEST(CutMacUtilClassGen, CommonUtilityClassByFamily) {
  for (DEV_FAMILY_ENUM f : {DEV_FAMILY_OMBRISK10GX, DEV_FAMILY_DUSKAVEL}) {
    std::unique_ptr<CUT_MAC_COMMON_UTIL> util(CUT_MAC_UTIL_CLASS_GEN(f, false, nullptr).get_common_util_obj());
    EXPECT_NE(dynamic_cast<CUT_MAC_DK_COMMON_UTIL*>(util.get()), nullptr) << f;
  }
  std::unique_ptr<CUT_MAC_COMMON_UTIL> wy(
      CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr).get_common_util_obj());
  EXPECT_NE(dynamic_cast<CUT_MAC_WY_COMMON_UTIL*>(wy.get()), nullptr);
  // The basic utility behind the common one is checked for Wyvrel here, not for the other two
  // groups.
  EXPECT_NE(dynamic_cast<CUT_MAC_WY_BASIC_UTIL*>(wy->get_basic_util()), nullptr);
  for (DEV_FAMILY_ENUM f : {DEV_FAMILY_KESTRAMO_LX, DEV_FAMILY_KESTRAMO, DEV_FAMILY_KESTRAMO_GX, DEV_FAMILY_FREYAMO,
                            DEV_FAMILY_KESTRAMO_TX}) {
    std::unique_ptr<CUT_MAC_COMMON_UTIL> util(CUT_MAC_UTIL_CLASS_GEN(f, false, nullptr).get_common_util_obj());
    EXPECT_NE(dynamic_cast<CUT_MAC_KE_COMMON_UTIL*>(util.get()), nullptr) << f;
  }
}

// Records the writes it is asked for.
class RECORDING_WRITER : public CUT_MAC_ATOM_PARAM_MOD_INTERFACE {
 public:
  // The comma counts the call and then answers true, so the caller sees success although the atom
  // is left unchanged.
  bool set_bool_data(CDB_ATOM_NODE*, CGA_BOOL_DATA_ENUM, bool) override { return ++writes, true; }
  bool set_enum_data(CDB_ATOM_NODE*, CGA_ENUM_DATA_ENUM, int) override { return ++writes, true; }
  int writes = 0;
};

TEST(CutMacUtilClassGen, EveryBasicUtilityWritesThroughTheCallersWriter) {
  auto writer = std::make_shared<RECORDING_WRITER>();
  std::unique_ptr<CUT_MAC_BASIC_UTIL> first, second;
  {
    // The inner block ends the factory's life before the utilities are used, so the writes below
    // go through the shares the utilities hold.
    CUT_MAC_UTIL_CLASS_GEN const factory(DEV_FAMILY_WYVREL, false, writer);
    first.reset(factory.get_basic_util_obj());
    second.reset(factory.get_basic_util_obj());
  }
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  // Setting the mode is one parameter write per call, so two utilities make two.
  first->set_basic_mode(atom, nullptr, CDB_MAC_MODE_M27X27);
  second->set_basic_mode(atom, nullptr, CDB_MAC_MODE_M27X27);
  EXPECT_EQ(writer->writes, 2);
  // One share for the local variable and one for each utility make three.
  EXPECT_EQ(writer.use_count(), 3) << "the factory is gone, the utilities keep their shares";
}

TEST(CutMacUtilClassGen, TheCreatingLineGoesToTheDebugFileWhenAsked) {
  TEMP_DIR const dir;
  gen_set_current_revision(dir.path().string(), "top");
  std::filesystem::path const file = dir.path() / "mac_basic_util.util_dump";
  // The object is deleted at once because the line is written while it is made. With the flag
  // false and the switch unset, not even an empty file appears.
  delete CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr).get_basic_util_obj();
  EXPECT_FALSE(std::filesystem::exists(file)) << "neither the switch nor the flag is on";
  // The flag alone is enough, without the switch.
  delete CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_DUSKAVEL, true, nullptr).get_basic_util_obj();
  EXPECT_EQ(read_file_text(file), "Creating CUT_MAC_DU_BASIC_UTIL\n");
  // Making the pre-adder utility first makes a basic utility, which empties the file, so the
  // Duskavel line from the step above is gone. Its own line is then added after the basic one.
  delete CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, true, nullptr).get_preadder_util_obj();
  EXPECT_EQ(read_file_text(file), "Creating CUT_MAC_WY_BASIC_UTIL\nCreating CUT_MAC_WY_PREADDER_UTIL\n")
      << "through the pre-adder utility's own basic utility";
  delete CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_KESTRAMO, true, nullptr).get_chainout_util_obj();
  EXPECT_EQ(read_file_text(file), "Creating CUT_MAC_KE_BASIC_UTIL\nCreating CUT_MAC_KE_CHAINOUT_UTIL\n");
  // Two basic utilities are made on the way, and the second one wipes what was written before it,
  // the pre-adder line included. Hence two lines and no trace of the pre-adder utility.
  delete CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_DUSKAVEL, true, nullptr).get_common_util_obj();
  EXPECT_EQ(read_file_text(file), "Creating CUT_MAC_DU_BASIC_UTIL\nCreating CUT_MAC_DK_COMMON_UTIL\n")
      << "the common utility's own basic utility, made after its pre-adder utility's";
  {
    // The switch alone works as well, with the flag false. The inner block ends both the utility
    // and the switch before the revision is cleared.
    CFG_TEST_VALUE const dump("dump_mac_unified_util", "on");
    std::unique_ptr<CUT_MAC_BASIC_UTIL> util(
        CUT_MAC_UTIL_CLASS_GEN(DEV_FAMILY_WYVREL, false, nullptr).get_basic_util_obj());
    EXPECT_EQ(read_file_text(file), "Creating CUT_MAC_WY_BASIC_UTIL\n") << "a new object empties the file";
    // Takes a printf format and adds to the file, after the line written at creation.
    util->dump_debug_file("%s %d\n", "next", 2);
    EXPECT_EQ(read_file_text(file), "Creating CUT_MAC_WY_BASIC_UTIL\nnext 2\n");
  }
  // Clears the global revision so that later tests do not write into this test's directory.
  gen_set_current_revision("", "");
}

}  // namespace
