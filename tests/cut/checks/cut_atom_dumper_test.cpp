#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "checks_fixture.h"
#include "cut_atom_dumper_sys.h"
#include "fio/fio_path.h"
#include "internal_error_catcher.h"
#include "temp_dir.h"

namespace {

using checks_fixture::CHIP;

TEST(AtomDumper, ADumperWithoutAChipCannotDumpTheCurrentNetlist) {
  TEMP_DIR dir;
  CUT_ATOM_DUMPER dumper(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dumper.dump_current_atom_netlist(FIO_PATH(dir.file("x.dump")), true, true)), "m_chip");
  dumper.dump_atom_netlist(FIO_PATH(dir.file("none.dump")), nullptr, true, true);
  EXPECT_EQ(dir.read("none.dump").rfind("Version:\n\t", 0), 0u);
  EXPECT_EQ(dir.read("none.dump").find("Individual Atoms"), std::string::npos);
}

TEST(AtomDumper, TopAtomsComeFirstThenTheChildPushedLast) {
  TEMP_DIR dir;
  CHIP chip;
  chip.lcell("top_atom");
  chip.lcell("a|in_a", chip.box("a"));
  chip.lcell("b|in_b", chip.box("b"));
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, true);
  std::string const text = dir.read("n.dump");
  auto const at = [&](char const* name) { return text.find(std::string("\"") + name + "\""); };
  ASSERT_NE(at("a|in_a"), std::string::npos) << text;
  EXPECT_LT(at("top_atom"), at("b|in_b"));
  EXPECT_LT(at("b|in_b"), at("a|in_a"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("n.dump.constraints")));  // no constraints
}

TEST(AtomDumper, AnAtomsBlockIsTheOneTheNetlistDumpWrites) {
  TEMP_DIR dir;
  CHIP chip;
  CDB_ATOM_NODE* first = chip.lcell("first");
  chip.lcell("second");
  CUT_ATOM_DUMPER dumper(nullptr);
  std::ostringstream block;
  dumper.dump_atom(block, first);
  EXPECT_EQ(block.str().rfind("- ATOM ", 0), 0u) << block.str();
  EXPECT_EQ(block.str().find("second"), std::string::npos);
  CUT_ATOM_DUMPER(chip.entry()).dump_current_atom_netlist(FIO_PATH(dir.file("n.dump")), false, false);
  EXPECT_NE(dir.read("n.dump").find(block.str()), std::string::npos);
}

}  // namespace
