// Readers of memory-initialisation files: contents of well-formed files and the
// file/line/reason of malformed ones.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_program.h"
#include "u2b2/u2b2_memory_file.h"

namespace {
std::vector<std::string> words_of(U2B2_MEMORY_IMAGE const& image) {
  std::vector<std::string> words;
  for (std::uint32_t a = 0; a < image.get_depth(); ++a) words.push_back(image.word_as_hex(a));
  return words;
}

struct MIF_CASE {
  char const* name;
  char const* text;
  unsigned width;
  std::vector<std::string> words;
};

class MIF_CONTENTS : public testing::TestWithParam<MIF_CASE> {};

TEST_P(MIF_CONTENTS, ReadsTheWords) {
  MIF_CASE const& c = GetParam();
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  // The parser takes text, not a path; the name serves for error messages. A failed parse stops
  // the test here and prints the reason, since the image would hold nothing to compare.
  ASSERT_TRUE(u2b2_parse_mif(c.text, "t.mif", image, error)) << error.describe();
  EXPECT_EQ(image.get_width(), c.width);
  EXPECT_EQ(words_of(image), c.words);
}

// A list of values on a range is repeated until the range is full: [0..4] with 01 02 gives 01 02
// 01 02 01. word_as_hex pads to whole digits, so 6 bits print as two and 101101 reads 2D. A
// negative decimal is stored in two's complement at the full width: -2 in 68 bits is sixteen F
// digits and an E. The 3-bit words take 90 bits, so packed end to end word 21 covers bits 63 to 65
// and crosses a 64-bit boundary. 1180591620717411303423 is 2^70 - 1, the largest 70-bit value.
INSTANTIATE_TEST_SUITE_P(
    Mif, MIF_CONTENTS,
    testing::Values(
        MIF_CASE{"hex_words_and_unset_zero",
                 "WIDTH=8;\nDEPTH=4;\nADDRESS_RADIX=HEX;\nDATA_RADIX=HEX;\nCONTENT BEGIN\n"
                 "  0 : 12;\n  2 : aB;\nEND;\n",
                 8, {"12", "00", "AB", "00"}},
        MIF_CASE{"keywords_any_case_and_default_hex_radix",
                 "width = 4; depth = 3;\ncontent begin\n 1 : F;\nend",
                 4, {"0", "F", "0"}},
        MIF_CASE{"range_repeats_its_values",
                 "WIDTH=8; DEPTH=6; CONTENT BEGIN [0..4] : 01 02; 5 : FF; END;",
                 8, {"01", "02", "01", "02", "01", "FF"}},
        MIF_CASE{"several_values_fill_consecutive_addresses",
                 "WIDTH=8; DEPTH=4; CONTENT BEGIN 1 : 0A 0B 0C; END;",
                 8, {"00", "0A", "0B", "0C"}},
        MIF_CASE{"later_entry_wins",
                 "WIDTH=8; DEPTH=2; CONTENT BEGIN [0..1] : 11; 1 : 22; END;",
                 8, {"11", "22"}},
        MIF_CASE{"binary_octal_unsigned",
                 "WIDTH=6; DEPTH=3; ADDRESS_RADIX=DEC; DATA_RADIX=BIN; CONTENT BEGIN 0 : 101101; END;",
                 6, {"2D", "00", "00"}},
        MIF_CASE{"octal_data", "WIDTH=9; DEPTH=1; DATA_RADIX=OCT; CONTENT BEGIN 0 : 777; END;",
                 9, {"1FF"}},
        MIF_CASE{"signed_decimal_is_twos_complement",
                 "WIDTH=8; DEPTH=2; DATA_RADIX=DEC; CONTENT BEGIN 0 : -1; 1 : -128; END;",
                 8, {"FF", "80"}},
        MIF_CASE{"unsigned_decimal", "WIDTH=16; DEPTH=1; DATA_RADIX=UNS; CONTENT BEGIN 0 : 65535; END;",
                 16, {"FFFF"}},
        MIF_CASE{"comments_of_both_kinds",
                 "-- header\nWIDTH=8; % a\nblock %DEPTH=2;\nCONTENT BEGIN -- words\n 0 : 01; % x % 1 : 02;\nEND;\n",
                 8, {"01", "02"}},
        MIF_CASE{"words_wider_than_64_bits",
                 "WIDTH=72; DEPTH=2; CONTENT BEGIN 0 : 800000000000000001; 1 : FF; END;",
                 72, {"800000000000000001", "0000000000000000FF"}},
        MIF_CASE{"wide_negative_decimal",
                 "WIDTH=68; DEPTH=1; DATA_RADIX=DEC; CONTENT BEGIN 0 : -2; END;",
                 68, {"FFFFFFFFFFFFFFFFE"}},
        MIF_CASE{"odd_width_words_stored_back_to_back",
                 "WIDTH=3; DEPTH=30; DATA_RADIX=BIN; CONTENT BEGIN [0..1D] : 101 011; END;", 3,
                 {"5", "3", "5", "3", "5", "3", "5", "3", "5", "3", "5", "3", "5", "3", "5",
                  "3", "5", "3", "5", "3", "5", "3", "5", "3", "5", "3", "5", "3", "5", "3"}},
        MIF_CASE{"wide_decimal_and_leading_zeros",
                 "WIDTH=70; DEPTH=2; DATA_RADIX=UNS; CONTENT BEGIN 0 : 1180591620717411303423; 1 : 000000000000000000000000007; END;",
                 70, {"3FFFFFFFFFFFFFFFFF", "000000000000000007"}},
        MIF_CASE{"crlf_line_ends", "WIDTH=8;\r\nDEPTH=1;\r\nCONTENT BEGIN\r\n0 : 7F;\r\nEND;\r\n", 8, {"7F"}}),
    [](auto const& info) { return std::string(info.param.name); });

// A malformed text with the line and reason it must be refused with; the MIF and HEX suites share
// it. Lines count from 1, and 0 stands for a fault that belongs to no line, as in only_end_record.
struct BAD_CASE {
  char const* name;
  char const* text;
  unsigned line;
  char const* reason;
};

class MIF_MALFORMED : public testing::TestWithParam<BAD_CASE> {};

TEST_P(MIF_MALFORMED, NamesFileLineAndFault) {
  BAD_CASE const& c = GetParam();
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  EXPECT_FALSE(u2b2_parse_mif(c.text, "dir/m.mif", image, error));
  EXPECT_EQ(error.file, "dir/m.mif");
  EXPECT_EQ(error.line, c.line);
  EXPECT_EQ(error.reason, c.reason);
  EXPECT_EQ(image.get_depth(), 0u) << "nothing is half-read";
}

INSTANTIATE_TEST_SUITE_P(
    Mif, MIF_MALFORMED,
    testing::Values(
        BAD_CASE{"bad_hex_digit", "WIDTH=8;\nDEPTH=4;\nCONTENT BEGIN\n0 : 12;\n1 : 1G;\nEND;\n", 5,
                 "value '1G' is not a valid HEX number"},
        BAD_CASE{"value_too_wide", "WIDTH=4;\nDEPTH=4;\nCONTENT BEGIN\n0 : 10;\nEND;\n", 4,
                 "value '10' does not fit in 4 bits"},
        BAD_CASE{"address_beyond_depth", "WIDTH=8;\nDEPTH=4;\nCONTENT BEGIN\n4 : 00;\nEND;\n", 4,
                 "address '4' is beyond DEPTH 4"},
        BAD_CASE{"values_run_beyond_depth", "WIDTH=8;\nDEPTH=2;\nCONTENT BEGIN\n1 : 00 01;\nEND;\n", 4,
                 "the values run beyond DEPTH 2"},
        BAD_CASE{"reversed_range", "WIDTH=8;\nDEPTH=8;\nCONTENT BEGIN\n[5..2] : 00;\nEND;\n", 4,
                 "the range ends before it begins"},
        BAD_CASE{"too_many_values_for_range", "WIDTH=8; DEPTH=8;\nCONTENT BEGIN\n[0..1] : 1 2 3;\nEND;\n", 3,
                 "more values than the range has addresses"},
        BAD_CASE{"missing_semicolon", "WIDTH=8;\nDEPTH=4;\nCONTENT BEGIN\n0 : 12\n1 : 13;\nEND;\n", 5,
                 "expected a value or ';', found ':'"},
        BAD_CASE{"missing_semicolon_before_end", "WIDTH=8;\nDEPTH=4;\nCONTENT BEGIN\n0 : 12\nEND;\n", 5,
                 "expected a value or ';', found 'END'"},
        BAD_CASE{"missing_colon", "WIDTH=8; DEPTH=4;\nCONTENT BEGIN\n0 12;\nEND;\n", 3,
                 "expected ':' after the address, found '12'"},
        BAD_CASE{"no_end", "WIDTH=8; DEPTH=4;\nCONTENT BEGIN\n0 : 12;\n", 4,
                 "the CONTENT that begins on line 2 has no END"},
        BAD_CASE{"text_after_end", "WIDTH=8; DEPTH=4;\nCONTENT BEGIN\nEND;\nWIDTH=3;\n", 4,
                 "unexpected 'WIDTH' after END"},
        BAD_CASE{"no_width", "DEPTH=4;\nCONTENT BEGIN\nEND;\n", 2, "WIDTH is not given before CONTENT"},
        BAD_CASE{"no_depth", "WIDTH=4;\n\nCONTENT BEGIN\nEND;\n", 3, "DEPTH is not given before CONTENT"},
        BAD_CASE{"zero_width", "WIDTH=0;\nDEPTH=4;\n", 1, "WIDTH must be a positive decimal number, not '0'"},
        BAD_CASE{"width_given_twice", "WIDTH=8;\nWIDTH=8;\n", 2, "WIDTH is given twice"},
        BAD_CASE{"unknown_radix", "WIDTH=8;\nDATA_RADIX=HEXA;\n", 2,
                 "unknown radix 'HEXA' (expected BIN, OCT, HEX, DEC or UNS)"},
        BAD_CASE{"unknown_keyword", "WIDTH=8;\nLENGTH=4;\n", 2,
                 "expected WIDTH, DEPTH, ADDRESS_RADIX, DATA_RADIX or CONTENT, found 'LENGTH'"},
        BAD_CASE{"negative_unsigned", "WIDTH=8; DEPTH=1; DATA_RADIX=UNS;\nCONTENT BEGIN 0 : -1; END;", 2,
                 "value '-1' is negative, which radix UNS does not allow"},
        BAD_CASE{"open_block_comment", "WIDTH=8;\n% never\nclosed\n", 2,
                 "the comment opened with '%' is not closed"},
        BAD_CASE{"stray_character", "WIDTH=8;\nDEPTH=4; @\n", 2, "unexpected character '@'"},
        BAD_CASE{"huge_memory", "WIDTH=64;\nDEPTH=4294967295;\nCONTENT BEGIN\nEND;\n", 3,
                 "WIDTH 64 by DEPTH 4294967295 is too large a memory"},
        BAD_CASE{"empty_file", "", 1, "expected WIDTH, DEPTH, ADDRESS_RADIX, DATA_RADIX or CONTENT, found the end of the file"}),
    [](auto const& info) { return std::string(info.param.name); });

// A HEX file does not state its width: the expected value follows from the number of data bytes in
// a record, eight bits for each.
struct HEX_CASE {
  char const* name;
  char const* text;
  unsigned width;
  std::vector<std::string> words;
};

class HEX_CONTENTS : public testing::TestWithParam<HEX_CASE> {};

TEST_P(HEX_CONTENTS, ReadsTheWords) {
  HEX_CASE const& c = GetParam();
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  ASSERT_TRUE(u2b2_parse_hex(c.text, "t.hex", image, error)) << error.describe();
  EXPECT_EQ(image.get_width(), c.width);
  EXPECT_EQ(words_of(image), c.words);
}

// The data bytes of a record form one word, the first byte on top: 12 34 gives 1234. Addresses
// count words, so in one_byte_words the records at 0 and 2 make a depth of 3 with 00 between them.
// The last byte brings the sum of the record's bytes to zero modulo 256: 01 + 12 + ED is 100
// hexadecimal. The four-byte start address record must not set the word size, which stays 8 bits.
INSTANTIATE_TEST_SUITE_P(
    Hex, HEX_CONTENTS,
    testing::Values(
        HEX_CASE{"one_byte_words", ":0100000012ED\n:01000200AB52\n:00000001FF\n", 8, {"12", "00", "AB"}},
        HEX_CASE{"two_byte_words_big_endian", ":020000001234B8\r\n:00000001FF\r\n", 16, {"1234"}},
        HEX_CASE{"start_address_ignored", ":0400000500000000F7\n:0100000001FE\n:00000001FF\n\n", 8, {"01"}}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(HexContents, ExtendedAddressesAddToTheRecordAddress) {
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  // Segment 0x0001 puts address 0 at word 16.
  ASSERT_TRUE(u2b2_parse_hex(":020000020001FB\n:010000007788\n:00000001FF\n", "t.hex", image, error))
      << error.describe();
  // Segment 1 is multiplied by 16, and the single word at address 16 makes a depth of 17.
  EXPECT_EQ(image.get_depth(), 17u);
  EXPECT_EQ(image.word_as_hex(16), "77");
  // Record type 04 supplies the upper 16 bits of the address instead, so the same value 1 moves
  // address 0 to word 65536.
  ASSERT_TRUE(u2b2_parse_hex(":020000040001F9\n:0100000055AA\n:00000001FF\n", "t.hex", image, error));
  EXPECT_EQ(image.word_as_hex(65536), "55");
}

class HEX_MALFORMED : public testing::TestWithParam<BAD_CASE> {};

TEST_P(HEX_MALFORMED, NamesFileLineAndFault) {
  BAD_CASE const& c = GetParam();
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  EXPECT_FALSE(u2b2_parse_hex(c.text, "m.hex", image, error));
  EXPECT_EQ(error.file, "m.hex");
  EXPECT_EQ(error.line, c.line);
  EXPECT_EQ(error.reason, c.reason);
  EXPECT_EQ(image.get_depth(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Hex, HEX_MALFORMED,
    testing::Values(
        BAD_CASE{"bad_checksum", ":0100000012ED\n:0100010034CB\n:00000001FF\n", 2, "the record's checksum is wrong"},
        BAD_CASE{"no_colon", "0100000012ED\n", 1, "a record must begin with ':'"},
        BAD_CASE{"odd_digits", ":0100000012E\n", 1,
                 "a record must hold at least 5 bytes as pairs of hexadecimal digits"},
        BAD_CASE{"not_hex", ":01000000G2ED\n", 1, "'G2' is not a hexadecimal byte"},
        BAD_CASE{"length_mismatch", ":0200000012EC\n", 1, "the record's length 2 does not match its 1 data bytes"},
        BAD_CASE{"mixed_word_sizes", ":0100000012ED\n:020001001234B7\n:00000001FF\n", 2,
                 "the data record holds 2 bytes, the first one 1"},
        BAD_CASE{"unknown_type", ":0100000612E7\n", 1, "unknown record type 6"},
        BAD_CASE{"no_end_record", ":0100000012ED\n", 1, "the file has no end-of-file record (type 01)"},
        BAD_CASE{"record_after_end", ":00000001FF\n:0100000012ED\n", 2, "a record follows the end-of-file record"},
        BAD_CASE{"only_end_record", ":00000001FF\n", 0, "the file holds no data records"},
        BAD_CASE{"huge_address", ":02000004FFFFFC\n:080000000000000000000000F8\n:00000001FF\n", 2,
                 "the address makes too large a memory"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST(MemoryFile, AFileLargerThanItsMemoryIsRefusedBeforeItsImageIsMade) {
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  // The bound is a number of bits, 2048 here, not a shape. 16 by 256 is 4096 and refused, while 16
  // by 128 is exactly 2048 and accepted: the limit itself is allowed.
  U2B2_MEMORY_BOUND const memory{8 * 256};
  // This one-bit-wide file is short but asks for 536870912 bits, which is 64 MiB; it must be
  // refused from its header, before storage of that size is set aside.
  EXPECT_FALSE(u2b2_parse_mif("WIDTH=1; DEPTH=536870912; CONTENT BEGIN 0 : 1; END;", "m.mif", image, error, memory));
  EXPECT_EQ(error.reason, "WIDTH 1 by DEPTH 536870912 is larger than the memory it initialises");
  EXPECT_FALSE(u2b2_parse_mif("WIDTH=16; DEPTH=256; CONTENT BEGIN END;", "m.mif", image, error, memory));
  EXPECT_EQ(error.reason, "WIDTH 16 by DEPTH 256 is larger than the memory it initialises");
  EXPECT_TRUE(u2b2_parse_mif("WIDTH=16; DEPTH=128; CONTENT BEGIN END;", "m.mif", image, error, memory));
  // Three records: a word, a jump to a far extended address, a word there.
  EXPECT_FALSE(u2b2_parse_hex(":0100000012ED\n:020000040010EA\n:0100000034CB\n:00000001FF\n", "m.hex", image,
                              error, memory));
  EXPECT_EQ(error.describe(), "m.hex, line 3: the address 1048576 makes a memory larger than the one the file initialises");
}

// Two words of `digits` digits each, too long for the memory's width.
std::string long_values(std::size_t digits, char const* radix) {
  // The first value is a 1 behind a long run of zeros, so it fits however many digits it has. The
  // second is a 1 followed by that many zeros: with a million hexadecimal zeros it needs 4000001
  // bits, far beyond 65536, and the parse has to end in an error.
  std::string const zeros(digits, '0');
  return std::string("WIDTH=65536; DEPTH=2; DATA_RADIX=") + radix + "; CONTENT BEGIN 0 : " + zeros + "1; 1 : 1" +
         zeros + "; END;";
}

// The calling thread's processor time: time the thread spent waiting for a core
// while other processes ran does not count.
std::chrono::nanoseconds thread_cpu_time() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

std::chrono::nanoseconds cost_of_parsing(std::string const& text) {
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  auto const start = thread_cpu_time();
  EXPECT_FALSE(u2b2_parse_mif(text, "m.mif", image, error));
  auto const cost = thread_cpu_time() - start;
  EXPECT_NE(error.reason.find("does not fit in 65536 bits"), std::string::npos);
  EXPECT_EQ(error.line, 1u);
  return cost;
}

// Four times the digits cost about four times the time (sixteen, were it
// quadratic), however fast the machine is. The two lengths are timed in turn, and
// each keeps its best processor time, so a busy moment of the machine slows neither
// alone; the bound of eight leaves room for the cache misses of the longer text.
TEST(MemoryFile, ALongValueTakesTimeLinearInItsDigits) {
  // The two radices take different work: a hexadecimal digit is just four bits, whereas decimal
  // digits need a change of base, which done digit by digit over the whole number would be
  // quadratic.
  for (char const* radix : {"HEX", "UNS"}) {
    SCOPED_TRACE(radix);
    std::string const single = long_values(1'000'000, radix);
    std::string const four_times = long_values(4'000'000, radix);
    auto best_single = std::chrono::nanoseconds::max();
    auto best_four_times = best_single;
    for (int run = 0; run < 7; ++run) {
      best_single = std::min(best_single, cost_of_parsing(single));
      best_four_times = std::min(best_four_times, cost_of_parsing(four_times));
    }
    EXPECT_LT(best_four_times, 8 * best_single);
  }
}

TEST(MemoryFile, ChoosesTheFormatByExtensionAndNamesUnreadableFiles) {
  TEMP_DIR dir;
  // The upper-case extension shows that its case does not matter. The contents of each file are
  // malformed in the other format, so a wrong choice would fail to parse.
  auto const hex = (dir.path() / "m.HEX").string();
  auto const mif = (dir.path() / "m.mif").string();
  std::ofstream(hex) << ":0100000012ED\n:00000001FF\n";
  std::ofstream(mif) << "WIDTH=8; DEPTH=1; CONTENT BEGIN 0 : 34; END;";
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  ASSERT_TRUE(u2b2_read_memory_file(hex, image, error)) << error.describe();
  EXPECT_EQ(image.word_as_hex(0), "12");
  ASSERT_TRUE(u2b2_read_memory_file(mif, image, error)) << error.describe();
  EXPECT_EQ(image.word_as_hex(0), "34");

  // A file that fails as it is read (as /proc/self/mem does) is an error like any other.
  std::pair<std::string, char const*> const unreadable[] = {{(dir.path() / "none.mif").string(), "No such file or directory"},
                                                           {dir.path().string(), "it is a directory"},
                                                           {"/proc/self/mem", "Input/output error"}};
  // These faults concern the file as a whole, so the message has no line part, unlike the last
  // check below.
  for (auto const& [bad, why] : unreadable) {
    EXPECT_FALSE(u2b2_read_memory_file(bad, image, error));
    EXPECT_EQ(error.describe(), bad + ": the file cannot be read: " + why);
  }
  // The extra parentheses keep the preprocessor from splitting the braced list at its commas into
  // more macro arguments.
  EXPECT_EQ((U2B2_READ_ERROR{"a.mif", 3, "x"}.describe()), "a.mif, line 3: x");
}
}  // namespace
