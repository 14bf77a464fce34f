#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "temp_dir.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"

namespace {

TEST(HdbNamespace, CompileStatusBits) {
  HDB_NAMESPACE ns("top");
  EXPECT_EQ(ns.get_name(), "top");
  EXPECT_FALSE(ns.test_compile_status(4));
  ns.set_compile_status(4);
  ns.set_compile_status(63);
  EXPECT_TRUE(ns.test_compile_status(4));
  EXPECT_EQ(ns.get_compile_status_bits(), (std::uint64_t{1} << 63) | 16u);
  ns.set_compile_status(4, false);
  EXPECT_FALSE(ns.test_compile_status(4));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(ns.test_compile_status(64)), "status >= 0 && status < 64");
}

TEST(HdbNamespace, SourceFilesInOrderWithRemovedOnesEmpty) {
  HDB_NAMESPACE ns("top");
  HDB_SOURCE_FILE* a = ns.add_source_file(HDB_SOURCE_FILE_TYPE_MIF, "a.mif", "/p");
  HDB_SOURCE_FILE* v = ns.add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "top.v", "/p");
  HDB_SOURCE_FILE* b = ns.add_source_file(HDB_SOURCE_FILE_TYPE_HEX, "b.hex", "/p");
  ns.remove_source_file(v);
  std::vector<HDB_SOURCE_FILE*> const walked(ns.begin_source_file(), ns.end_source_file());
  EXPECT_EQ(walked, (std::vector<HDB_SOURCE_FILE*>{a, nullptr, b}));
  EXPECT_EQ(a->get_type(), 12);
  EXPECT_EQ(b->get_type(), 13);
  EXPECT_EQ(b->get_unmodified_filename(), "b.hex");
  EXPECT_NE(INTERNAL_ERROR_TEXT(ns.remove_source_file(v)), "");
}

TEST(HdbSourceFile, FullPathAndExistence) {
  TEMP_DIR dir;
  dir.write("a.mif", "x");
  struct CASE {
    std::string name;
    std::string directory;
    std::string full_path;
    bool exists;
  } const cases[] = {
      {"a.mif", dir.path(), dir.file("a.mif"), true},
      {"./sub/../a.mif", dir.path(), dir.file("a.mif"), true},
      {dir.file("a.mif"), "/elsewhere", dir.file("a.mif"), true},
      {"missing.mif", dir.path(), dir.file("missing.mif"), false},
      {"", dir.path(), dir.path().string() + "/", false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    HDB_SOURCE_FILE const file(HDB_SOURCE_FILE_TYPE_MIF, c.name, c.directory);
    std::string full_path;
    EXPECT_EQ(file.get_fullpath(full_path), c.exists);
    EXPECT_EQ(full_path, c.full_path);
  }
}

TEST(HdbSourceFile, DigestAndTimeStamp) {
  HDB_SOURCE_FILE file(HDB_SOURCE_FILE_TYPE_HEX, "b.hex", "/p");
  EXPECT_EQ(file.get_md5_digest(), "");
  EXPECT_EQ(file.get_time_stamp(), 0);
  file.set_md5_digest("d41d8cd98f00b204e9800998ecf8427e");
  file.set_time_stamp(1700000000);
  EXPECT_EQ(file.get_md5_digest(), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(file.get_time_stamp(), 1700000000);
}

TEST(HdbSourceFile, TypeCatalogue) {
  EXPECT_EQ(HDB_SOURCE_FILE::get_first_extension(HDB_SOURCE_FILE_TYPE_SETTINGS), "ksf");
  EXPECT_EQ(HDB_SOURCE_FILE::get_first_extension(20), "ksf");
  EXPECT_EQ(HDB_SOURCE_FILE::get_extension(HDB_SOURCE_FILE_TYPE_VERILOG, 1), "vlg");
  EXPECT_EQ(HDB_SOURCE_FILE::get_extension(HDB_SOURCE_FILE_TYPE_VERILOG, 3), "");
  EXPECT_EQ(HDB_SOURCE_FILE::get_extension(999, 0), "");
  EXPECT_STREQ(HDB_SOURCE_FILE::get_type_name(12), "MIF");
  EXPECT_EQ(HDB_SOURCE_FILE::get_type_of_extension("MIF"), 12);
  EXPECT_EQ(HDB_SOURCE_FILE::get_type_of_extension("vhdl"), HDB_SOURCE_FILE_TYPE_VHDL);
  EXPECT_EQ(HDB_SOURCE_FILE::get_type_of_extension("doc"), 0);
}

}  // namespace
