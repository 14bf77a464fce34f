// Memory-initialisation files as words of text: written, read back by this class and
// by the platform's reader, and refused where they cannot be read or written.
#include <gtest/gtest.h>

#include <filesystem>

#include "mio/mio_file.h"
#include "temp_dir.h"
#include "u2b2/u2b2_memory_file.h"

namespace {
// Gives a file set up for writing one-bit words at binary addresses. The depth is taken from the
// list before the last call moves the list away.
MIO_FILE one_bit_file(std::string const& name, std::vector<std::string> words) {
  MIO_FILE file(true);
  file.set_file_type(MIO_FILE_TYPE_MIF);
  file.set_file_name(name);
  file.set_word_size(1);
  file.set_memory_radix(MIO_RADIX_BIN);
  file.set_address_radix(MIO_RADIX_BIN);
  file.set_number_of_words(static_cast<int>(words.size()));
  // Only the first line brings its own "--"; the writer adds it to the second and leaves the empty
  // one blank.
  file.set_comments({"-- Header line", "second line", ""}, 0);
  file.set_data_comments({"-- first word", "", "third"});
  file.set_data_words(std::move(words));
  return file;
}
}  // namespace

TEST(MioFile, WrittenWordsReadBack) {
  TEMP_DIR dir;
  std::vector<std::string> const words{"1", "0", "1", "1", "0"};
  MIO_FILE const written = one_bit_file(dir.file("chain.mif"), words);
  ASSERT_TRUE(written.can_proceed_with_write());
  ASSERT_TRUE(written.write_file()) << written.get_last_error();

  // This reader is told neither width nor depth, so the 1 and 5 below come from the file.
  MIO_FILE read(true);
  read.set_file_type(MIO_FILE_TYPE_MIF);
  read.set_file_name(dir.file("chain.mif"));
  ASSERT_TRUE(read.can_proceed_with_read());
  ASSERT_TRUE(read.read_file(0, 0)) << read.get_last_error();
  EXPECT_EQ(read.get_word_size(), 1);
  EXPECT_EQ(read.get_number_of_words(), 5);
  EXPECT_EQ(read.get_data_words(), words);

  std::string const text = read_file_text(dir.file("chain.mif"));
  // A backward search from position 0 can match only there, so this checks how the text begins.
  EXPECT_EQ(text.rfind("-- Header line\n-- second line\n\nWIDTH=1;\nDEPTH=5;\n", 0), 0u) << text;
  // Addresses are binary too, so word 2 stands at 10; word 1 has an empty comment and gets no
  // "--".
  EXPECT_NE(text.find("\t0 : 1; -- first word\n\t1 : 0;\n\t10 : 1; -- third\n"), std::string::npos) << text;
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  ASSERT_TRUE(u2b2_parse_mif(text, "chain.mif", image, error)) << error.describe();
  EXPECT_EQ(image.get_width(), 1u);
  EXPECT_EQ(image.get_depth(), 5u);
  EXPECT_TRUE(image.get_bit(3, 0));
  EXPECT_FALSE(image.get_bit(4, 0));
}

TEST(MioFile, WordsLeftOutTakeTheInitialValueAndReadInTheMemoryRadix) {
  TEMP_DIR dir;
  MIO_FILE file(true);
  file.set_file_name(dir.file("m.mif"));
  file.set_word_size(12);
  file.set_memory_radix(MIO_RADIX_HEX);
  file.set_memory_initialize_value("5");
  file.set_number_of_words(4);
  file.set_data_words({"ABC", "1"});
  ASSERT_TRUE(file.write_file()) << file.get_last_error();

  MIO_FILE read(true);
  read.set_file_name(dir.file("m.mif"));
  read.set_memory_radix(MIO_RADIX_OCT);
  // The memory holds ABC, 1, 5, 5, and this gives words 1 and 2 alone. Twelve bits take four octal
  // digits, hence 0001 and 0005; the number of words stays that of the whole file.
  ASSERT_TRUE(read.read_file(1, 2));
  EXPECT_EQ(read.get_number_of_words(), 4);
  EXPECT_EQ(read.get_data_words(), (std::vector<std::string>{"0001", "0005"}));
  read.set_memory_radix(MIO_RADIX_UNS);
  // The arguments 0, 0 give all the words. Hexadecimal ABC is 10*256 + 11*16 + 12 = 2748, and
  // unsigned decimals are not padded.
  ASSERT_TRUE(read.read_file(0, 0));
  EXPECT_EQ(read.get_data_words(), (std::vector<std::string>{"2748", "1", "5", "5"}));
}

TEST(MioFile, MissingOrNonFilePathsAreRefused) {
  TEMP_DIR dir;
  MIO_FILE missing(true);
  missing.set_file_name(dir.file("none.mif"));
  // This check passes though the file does not exist; its absence shows only in read_file, which
  // sets the error text.
  EXPECT_TRUE(missing.can_proceed_with_read());
  EXPECT_FALSE(missing.read_file(0, 0));
  EXPECT_FALSE(missing.get_last_error().empty());

  MIO_FILE unnamed(true);
  EXPECT_FALSE(unnamed.can_proceed_with_read());
  EXPECT_FALSE(unnamed.can_proceed_with_write());

  std::filesystem::create_directory(dir.file("a_dir.mif"));
  MIO_FILE const into_dir = one_bit_file(dir.file("a_dir.mif"), {"1"});
  EXPECT_FALSE(into_dir.can_proceed_with_read());
  EXPECT_FALSE(into_dir.can_proceed_with_write());
  EXPECT_FALSE(into_dir.write_file());

  dir.write("target.mif", "kept");
  std::filesystem::create_symlink(dir.file("target.mif"), dir.file("link.mif"));
  MIO_FILE const through_link = one_bit_file(dir.file("link.mif"), {"1"});
  // The link leads to a regular file, yet the write is refused and the target keeps its text.
  EXPECT_FALSE(through_link.write_file());
  EXPECT_EQ(read_file_text(dir.file("target.mif")), "kept");
}

TEST(MioFile, WordsThatAreNoNumbersOfTheRadixAreNotWritten) {
  TEMP_DIR dir;
  // The first word is a binary digit and the second is not; one bad word keeps the whole file from
  // being created.
  MIO_FILE const bad = one_bit_file(dir.file("bad.mif"), {"1", "2"});
  EXPECT_FALSE(bad.write_file());
  EXPECT_FALSE(std::filesystem::exists(dir.file("bad.mif")));
  MIO_FILE too_many = one_bit_file(dir.file("many.mif"), {"1", "0"});
  too_many.set_number_of_words(1);
  EXPECT_FALSE(too_many.can_proceed_with_write());
  MIO_FILE hex = one_bit_file(dir.file("h.hex"), {"1"});
  hex.set_file_type(MIO_FILE_TYPE_HEX);
  EXPECT_FALSE(hex.can_proceed_with_write());
}

TEST(MioFile, CommentsStayCommentsAndEmptyFilesAreNotWritten) {
  TEMP_DIR dir;
  MIO_FILE file = one_bit_file(dir.file("c.mif"), {"1", "0"});
  // If the line break were kept, WIDTH=8; would stand as a statement of its own; a word size of 1
  // read back shows that it does not.
  file.set_comments({"name\nWIDTH=8;"}, 0);
  // Likewise, 1 : 1; on its own line would turn word 1, a 0, into a 1.
  file.set_data_comments({"x\r\n1 : 1;"});
  ASSERT_TRUE(file.write_file());
  MIO_FILE read(true);
  read.set_file_name(dir.file("c.mif"));
  read.set_memory_radix(MIO_RADIX_BIN);
  ASSERT_TRUE(read.read_file(0, 0)) << read.get_last_error();
  EXPECT_EQ(read.get_word_size(), 1);
  EXPECT_EQ(read.get_data_words(), (std::vector<std::string>{"1", "0"}));

  MIO_FILE const empty = one_bit_file(dir.file("e.mif"), {});
  EXPECT_FALSE(empty.can_proceed_with_write());
}
