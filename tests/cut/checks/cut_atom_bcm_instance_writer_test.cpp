/*
 * Checks both the text and the side effects of writing one atom's settings as an instance file.
 * The line tests pass hand-made parameter lists to the static write_parameter_lines, while the
 * file tests build atoms in a CHIP, write into a TEMP_DIR and read the result back. The fixed text
 * of the format sits in rule, section_head and expected_file, so a change of format has to be made
 * there as well as in the writer. The last tests cover refused arguments and paths that the writer
 * must not or cannot write.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "checks_fixture.h"
#include "cut_atom_bcm_instance_writer_impl.h"
#include "cut_atom_bcm_instance_writer_sys.h"
#include "cut_debug_output.h"
#include "cut_parameter_util_sys.h"
#include "fio/fio_path.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"
#include "temp_dir.h"
#include "ver/ver_version.h"
#include "wys/wys_words.h"

namespace {

using checks_fixture::CHIP;
using PARAM = CUT_ATOM_PARAMETER;
using IMPL = CUT_ATOM_BCM_INSTANCE_WRITER_IMPL;

// Names and values are made in separate symbol namespaces, so param() and value() are not
// interchangeable.
KSYM param(char const* name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name).get_symbol(); }
KSYM value(char const* text) { return KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>(text).get_symbol(); }

std::string const rule = "#-----------------------------------------------------------\n";
// Built from rule during static initialisation, which follows the order of definition within a
// file, so rule has to stay above it.
std::string const section_head = rule + "# <parameter>        <setting>\n" + rule + "\n";

// The answer of the writer is kept apart from the text because the text alone does not show it:
// blank lines can be written while the answer is still false.
std::string lines_of(std::vector<PARAM> const& list, bool bcm_atom, bool* any = nullptr) {
  std::ostringstream out;
  bool const written = IMPL::write_parameter_lines(out, list, bcm_atom);
  if (any) *any = written;
  return out.str();
}

// Builds the whole file for a byte-for-byte comparison. The version is asked for at run time, so
// no release number is fixed here. The caller's parameters must bring their own line ends,
// including the empty line that closes the list.
std::string expected_file(std::string const& path, std::string const& bcm, std::string const& view,
                          std::string const& parameters) {
  return "############################################################\n#\n# Version: " +
         std::string(ver_get_full_version_for_reports(true)) + "\n#\n# This instance file is intended to work with " +
         bcm + ".bcm.xml file.\n#\n# To check " + path +
         " against RBC:\n#\n# 1) set RBC_DISABLE_DIRECT_TYPE=1 (this environment variable is a temporary "
         "workaround)\n#\n# 2) Run:\n#\n#    python bcmvet.py --bcm_name " +
         bcm + " --rbc --bcm_instance_file " + path + "\n#\n############################################################\n\n" +
         rule + "# Type: Non-generic atom\n# View: " + view + "\n" + rule + "\nbcm_name  = " + bcm +
         "\ninst_name = " + bcm + "__inst\n\n" + section_head + parameters;
}

// gtest makes a new fixture object for each test, so no file or atom carries over from one test to
// the next.
class BcmInstanceFile : public testing::Test {
 protected:
  TEMP_DIR m_dir;
  CHIP m_chip;
  CUT_ATOM_BCM_INSTANCE_WRITER m_writer{DEV_FAMILY_WYVREL};
};

TEST_F(BcmInstanceFile, ABcmAtomsFileNamesItsKindAndListsItsSettings) {
  CDB_ATOM_NODE* fifo = m_chip.atom(CDB_ATOM_WYVREL_BCM_FIFO_ENUM, "fifo");
  ASSERT_TRUE(fifo->as_dynamic()->set_enum_parameter_value(param("mode"), value("single_port")));
  ASSERT_TRUE(fifo->as_dynamic()->set_uint_parameter_value(param("data_width"), 8u));
  EXPECT_EQ(m_writer.get_bcm_name(fifo), "fifo");
  std::string const path = m_dir.file("sub/dir/fifo.inst");  // a directory that does not exist
  ASSERT_TRUE(m_writer.write_bcm_instance_file(FIO_PATH(path), fifo));
  // The enum value is a live line in upper case, while the number is written as a comment. Names
  // are padded to the longest one plus three spaces, not counting the "# ": data_width has 10
  // characters, so mode gets 9 spaces to reach 13.
  EXPECT_EQ(m_dir.read("sub/dir/fifo.inst"),
            expected_file(path, "fifo", "BCM atom", "mode         SINGLE_PORT\n# data_width   8\n\n"));
}

TEST_F(BcmInstanceFile, OtherAtomsNameTheirPrimitiveAndTheirView) {
  CDB_ATOM_NODE* gate = m_chip.atom(CDB_ATOM_WYVREL_SECTOR_CLK_GATE_ENUM, "gate");
  CDB_ATOM_NODE* cell = m_chip.lcell("cell");
  struct CASE {
    CDB_ATOM_NODE* atom;
    char const* view;
  };
  for (CASE const& c : {CASE{gate, "Physical atom"}, CASE{cell, "Logical atom"}}) {
    std::string const name = m_writer.get_bcm_name(c.atom);
    EXPECT_EQ(name, c.atom->get_type_info().word);
    std::string const path = m_dir.file(name + ".inst");
    ASSERT_TRUE(m_writer.write_bcm_instance_file(FIO_PATH(path), c.atom));
    std::string const text = m_dir.read(name + ".inst");
    // The newlines on both sides make this match a whole line, so a longer view text would not
    // pass.
    EXPECT_NE(text.find(std::string("\n# View: ") + c.view + "\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\ninst_name = " + name + "__inst\n\n"), std::string::npos);
  }
}

TEST_F(BcmInstanceFile, AnAtomWithoutParametersSaysSo) {
  CDB_ATOM_NODE* reset = m_chip.atom(CDB_ATOM_WYVREL_LSM_SOFT_LOGIC_RESET_ENUM, "reset");
  std::ostringstream out;
  // Called on the implementation directly, which leaves out the file header and gives the
  // parameter section alone.
  IMPL(DEV_FAMILY_WYVREL).write_atom_parameters(out, reset);
  EXPECT_EQ(out.str(), section_head + "# No parameters found\n");
  std::ostringstream none;
  // The "No parameters found" line comes from write_atom_parameters: for an empty list
  // write_parameter_lines leaves the stream untouched and answers false.
  EXPECT_FALSE(IMPL::write_parameter_lines(none, {}, false));
  EXPECT_EQ(none.str(), "");
}

TEST(BcmInstanceLines, EachTypeHasItsLineAlignedPastTheLongestName) {
  std::vector<PARAM> const list{
      PARAM("data_width", 8, PARAM::INTEGER),
      PARAM("mode", 3, "single_port"),
      PARAM("Hex", "AB", PARAM::HEX_STRING),
      PARAM("bits", "0101", PARAM::BIT_VECTOR),
      PARAM("on", 0, PARAM::BOOLEAN),
      PARAM("label", "Some_Text"),
      PARAM("blank", ""),
      PARAM(WYS_DV_LCELL_LUT_MASK, "00FF"),
  };
  bool any = false;
  // Widths come from the digits: AB is two hex digits, so 8 bits, and 00FF is 16. The mask is
  // built as a plain string and is treated as hex because of its name. The blank string gives no
  // line at all here, unlike for a BCM atom.
  EXPECT_EQ(lines_of(list, false, &any),
            "# data_width   8\n"
            "mode         SINGLE_PORT\n"
            "# hex          8'hAB\n"
            "# bits         4'b0101\n"
            "on           FALSE\n"
            "# label        \"some_text\"\n"
            "# lut_mask     16'h00FF\n");
  EXPECT_TRUE(any);
}

TEST(BcmInstanceLines, ABcmAtomsStringsAreSettings) {
  std::vector<PARAM> const list{PARAM("use_cram_bits", "x"), PARAM("kind", "fast"), PARAM("empty", "")};
  bool any = false;
  // use_cram_bits is left out but still counts for the alignment: its 13 characters plus 3 put
  // FAST after 16. The empty string becomes the blank line at the end.
  EXPECT_EQ(lines_of(list, true, &any), "kind            FAST\n\n");
  EXPECT_TRUE(any);
  EXPECT_EQ(lines_of({PARAM("empty", ""), PARAM("mode", 0, "")}, true, &any), "\n\n");
  EXPECT_FALSE(any);  // empty lines hold no setting
}

TEST(BcmInstanceLines, EmptyDigitsAndUnsetRecordsAreInternalErrors) {
  std::ostringstream out;
  // The expected texts are the asserted conditions themselves, so rewording a condition in the
  // writer changes the result here.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(IMPL::write_parameter_lines(out, {PARAM("h", "", PARAM::HEX_STRING)}, false)),
            "string_value.size() > 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(IMPL::write_parameter_lines(out, {PARAM("b", "", PARAM::BIT_VECTOR)}, false)),
            "string_value.size() > 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(IMPL::write_parameter_lines(out, {PARAM(WYS_DV_LCELL_LUT_MASK, "")}, false)),
            "string_value.size() > 0");
  // A default-made record has none of the types that the writer has a line for.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(IMPL::write_parameter_lines(out, {PARAM()}, false)), "Bad Parameter Type");
}

TEST(BcmInstanceWriter, AFamilyWithoutTheStoreAndAGenericAtomAreInternalErrors) {
  // The family is checked in the constructor, before an atom is seen.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_BCM_INSTANCE_WRITER{DEV_FAMILY_RUDEZEVAVIVE}),
            "fam_mgr.test_trait_of(dev_family, DEV_FAMILY_TRAIT_HAS_CGA_SUPPORT)");
  CHIP chip;
  CUT_ATOM_BCM_INSTANCE_WRITER writer(DEV_FAMILY_WYVREL);
  CDB_ATOM_NODE* generic = chip.atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(writer.get_bcm_name(generic)), "false");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(writer.write_bcm_instance_file(FIO_PATH("x.inst"), nullptr)), "atom != 0");
}

// A file that cannot be opened: a debug line and false, not the end of the tool.
TEST(BcmInstanceWriter, AnUnwritablePathAnswersFalse) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* fifo = chip.atom(CDB_ATOM_WYVREL_BCM_FIFO_ENUM, "fifo");
  std::string const path = dir.file("taken");
  // A directory at the path makes opening fail for every user, whereas root would get past a
  // read-only mode.
  std::filesystem::create_directory(path);
  CUT_DEBUG_OUTPUT const debug;
  testing::internal::CaptureStdout();
  // The result is stored and checked later, because a failure reported now would be printed into
  // the captured output.
  bool const written = CUT_ATOM_BCM_INSTANCE_WRITER(DEV_FAMILY_WYVREL).write_bcm_instance_file(FIO_PATH(path), fifo);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Debug (CUT): Dumping BCM-atom instance file to " + path +
                                                        "\nDebug (CUT): Atom dumper could not write to \"" + path +
                                                        "\".  Read-only?\n");
  EXPECT_FALSE(written);
}

// An earlier file is replaced whole, nothing left beside it; a link (out of the
// directory) or a named pipe at the path is left as it is and answers false.
TEST(BcmInstanceWriter, AnOldFileIsReplacedAndALinkOrPipeIsLeftAlone) {
  struct CASE {
    char const* what;
    // ASSERT_EQ needs a function returning void, and on failure it leaves only the lambda, not the
    // test.
    void (*plant)(std::string const& path, std::string const& outside);
    bool written;
  } const cases[] = {
      {"old file", [](std::string const& p, std::string const&) { std::ofstream(p) << "an older file\n"; }, true},
      {"link", [](std::string const& p, std::string const& o) { std::filesystem::create_symlink(o, p); }, false},
      {"pipe", [](std::string const& p, std::string const&) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, false},
  };
  CHIP chip;
  CDB_ATOM_NODE* fifo = chip.atom(CDB_ATOM_WYVREL_BCM_FIFO_ENUM, "fifo");
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    TEMP_DIR outside;
    // The link's target lies in a second directory, so writing through the link would show up as
    // changed content there.
    outside.write("kept", "kept\n");
    TEMP_DIR dir;
    std::string const path = dir.file("fifo.inst");
    c.plant(path, outside.file("kept"));
    // A plain blocking open of the pipe for writing would wait for a reader, so a writer that did
    // this would hang the test rather than fail it.
    EXPECT_EQ(CUT_ATOM_BCM_INSTANCE_WRITER(DEV_FAMILY_WYVREL).write_bcm_instance_file(FIO_PATH(path), fifo), c.written);
    // symlink_status does not follow the link; a status that did would report the regular file
    // "kept" and hide that the link is still there.
    EXPECT_EQ(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)), c.written);
    // One entry means that no temporary file stays behind, whether the write succeeded or was
    // refused.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
    EXPECT_EQ(outside.read("kept"), "kept\n");
    if (c.written) {
      EXPECT_NE(dir.read("fifo.inst").find("bcm_name  = "), std::string::npos);
    }
  }
}

}  // namespace
