// MD5 digests of bytes and of files on disk.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "flow/flow_file_util.h"
#include "hdb/hdb_source_file.h"
#include "run_program.h"

namespace {
struct DIGEST_CASE {
  std::string bytes;
  char const* digest;
};

TEST(Md5Digest, KnownDigests) {
  // The lengths matter: MD5 works on 64-byte blocks, so the 80 digits need a second block, and the
  // million bytes fill exactly 15625 blocks and leave the padding a block of its own.
  DIGEST_CASE const cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
  };
  // Only the start of the input is printed on failure, which keeps the million-byte case readable.
  for (auto const& c : cases)
    EXPECT_EQ(FLOW_FILE_UTIL::md5_digest_of(c.bytes), c.digest) << c.bytes.substr(0, 20);
}

TEST(Md5Digest, OfFilesOnDisk) {
  TEMP_DIR dir;
  auto const small = (dir.path() / "a.mif").string();
  auto const large = (dir.path() / "big.bin").string();
  // The temporary stream closes at the end of the statement, so the bytes are written out before
  // the digest is taken.
  std::ofstream(small, std::ios::binary) << "abc";
  std::ofstream(large, std::ios::binary) << std::string(1000000, 'a');  // read in several blocks
  auto const* util = FLOW_FILE_UTIL::get_instance();
  EXPECT_EQ(util->get_md5_digest_on_disk(small), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(util->get_md5_digest_on_disk(large), "7707d6ae4e027c70eea2a935c2296f21");
  // Failure is an empty string, which cannot be mistaken for the 32 digits that empty input gives.
  EXPECT_EQ(util->get_md5_digest_on_disk((dir.path() / "missing").string()), "");
  EXPECT_EQ(util->get_md5_digest_on_disk(dir.path().string()), "") << "a directory has no digest";
  auto const pipe = (dir.path() / "pipe.mif").string();
  // Opening a pipe that has no writer normally blocks. The assertion matters because without the
  // pipe the digest would be empty for the wrong reason.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(util->get_md5_digest_on_disk(pipe), "") << "a named pipe is refused, not waited on";
}
TEST(Md5Digest, OfDesignSourceFiles) {
  TEMP_DIR dir;
  std::ofstream(dir.path() / "a.mif", std::ios::binary) << "abc";
  // The third argument is the directory for a relative name; an absolute name ignores it, so
  // /elsewhere has no effect below.
  HDB_SOURCE_FILE const relative(HDB_SOURCE_FILE_TYPE_MIF, "a.mif", dir.path().string());
  HDB_SOURCE_FILE const absolute(HDB_SOURCE_FILE_TYPE_MIF, (dir.path() / "a.mif").string(), "/elsewhere");
  auto const* util = FLOW_FILE_UTIL::get_instance();
  EXPECT_EQ(util->get_md5_digest_on_disk(&relative, true), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(util->get_md5_digest_on_disk(&absolute, true), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(util->get_md5_digest_on_disk(&absolute, false), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(util->get_md5_digest_on_disk(nullptr, true), "");
}
}  // namespace
