// The comparison of the user's scan-chain file with the calculator's initial state of
// the chain, field by field.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cut_pll_computation_names.h"
#include "cut_pll_view_mapper.h"
#include "logdb/logdb_database.h"
#include "mio/mio_file.h"
#include "msg/msg_system.h"
#include "pll_check_fixture.h"
#include "pllc/pllc_pll.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

using TEXTS = std::vector<std::string>;

// The calculator's enhanced layout: loop settings, loop and counter phases, then M, N,
// C0 and C1. C0 drives the used output clock 0; C1 drives nothing.
class ScanChainCompare : public testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  ScanChainCompare() {
    msg_initialize();
    // The configuration takes its query and manager from the PLL's enhanced configuration, so the
    // image is built for the calculator's layout.
    CUT_PLL_CONFIG const* calculator = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
    config.m_query = calculator->m_query;
    config.m_manager = calculator->m_manager;
    legal_loop();
    // Mode 1 with counts 3 and 2 divides by 5 and sets the odd-division bit of C0, which a later
    // test clears. Mode 2 with 2 and 2 is an even division by 4.
    set_counter(C0, 1, 3, 2);
    set_counter(C1, 2, 2, 2);
    record.set_clk_counter(CLK, 0, C0);
    connect(out(pll, CLK, 0), in(atom(CDB_ATOM_WYVREL_FF_ENUM, "load"), DB_CLOCK));
    // The record has to be stored after its last change, because the comparison receives the PLL
    // and the configuration but not the record.
    store();
    user_file = dir.file("user.mif");
    CUT_PLL_UTIL::set_scan_chain_mif_file(pll, &user_file);
  }

  // The calculator's bits for the PLL.
  TEXTS expected_bits() {
    // The reference comes from the calculator's own path: the mapper creates a view, fills it from
    // the record, and the view writes its chain into a file object whose data words are returned,
    // one bit to a word. The caller owns the created view, hence the unique_ptr.
    CUT_PLL_VIEW_MAPPER mapper(pll, &config, false);
    std::unique_ptr<PLLC_PLL> view(mapper.create_internal_view());
    mapper.get_internal_view_from_internal_parameters(view.get(), &record);
    MIO_FILE file(true);
    EXPECT_TRUE(view->create_scan_chain_mif_file(&file, "x", PLLC_MIF_FILE_TYPE, nullptr, false));
    return file.get_data_words();
  }
  // The first bit of the field whose comment starts so.
  std::size_t field(std::string const& comment) {
    TEXTS bits, comments;
    impl.build_scan_chain_image(&record, &config, &bits, &comments);
    // Only the first bit of a field has a comment, so the position found is that of its least
    // significant bit. The start is compared because the value and width follow the name. The
    // position is then used on expected_bits(), which relies on both images having the same order.
    // An unknown field fails the test and answers 0.
    for (std::size_t i = 0; i < comments.size(); ++i)
      if (comments[i].rfind(comment, 0) == 0) return i;
    ADD_FAILURE() << comment;
    return 0;
  }
  // Each entry must already be a text of word_size binary digits. The assertion leaves only this
  // helper when writing fails, so the calling test is marked as failed but carries on.
  void write_user_file(TEXTS const& bits, int word_size = 1) {
    MIO_FILE file(true);
    file.set_file_name(user_file);
    file.set_word_size(word_size);
    file.set_memory_radix(MIO_RADIX_BIN);
    file.set_number_of_words(static_cast<int>(bits.size()));
    file.set_data_words(bits);
    ASSERT_TRUE(file.write_file()) << file.get_last_error();
  }
  // Answers what was printed; the records gather in log over all calls of a test, so one check at
  // the end can cover several comparisons.
  std::string compare() {
    return stdout_of([&] { impl.compare_scan_chain_mif_file(pll, &config, &log); });
  }
  std::string pll_name() { return "\"" + cut_get_pll_atom_name(pll) + "\""; }

  TEMP_DIR dir;
  std::string user_file;
  LOGDB_RECORD_LIST log;
};

TEST_F(ScanChainCompare, NoFileNameDoesNothing) {
  std::string const none;
  // Replaces the name set in the constructor, which would otherwise lead to the "not found"
  // message.
  CUT_PLL_UTIL::set_scan_chain_mif_file(pll, &none);
  EXPECT_EQ(compare(), "");
  EXPECT_TRUE(log.get_records().empty());
}

TEST_F(ScanChainCompare, MissingFileGivesOnlyNotFound) {
  // The constructor names a file but does not write one. A single line break in the output shows
  // that the comparison ends there, with no follow-up about sizes or fields.
  std::string const out = compare();
  EXPECT_EQ(occurrences(out, "\n"), 1) << out;
  EXPECT_NE(out.find("Scan chain Memory Initialization File " + user_file + " for PLL " + pll_name() + " not found"),
            std::string::npos)
      << out;
  EXPECT_TRUE(log.get_records().empty());
}

TEST_F(ScanChainCompare, IdenticalFileAndUnusedCounterDifferencesGiveNothing) {
  TEXTS bits = expected_bits();
  write_user_file(bits);
  EXPECT_EQ(compare(), "");
  std::size_t const high = field("-- Counter C1: High Count");
  // Flipping the bit makes a difference whatever it held before. It goes unreported because C1
  // drives no output.
  bits[high] = bits[high] == "1" ? "0" : "1";
  write_user_file(bits);
  EXPECT_EQ(compare(), "");
  EXPECT_TRUE(log.get_records().empty());
}

TEST_F(ScanChainCompare, DifferingFieldsEachGiveAParameterWarning) {
  TEXTS bits = expected_bits();
  // Setting the lowest bit turns a phase step of 0 into 1. The one for C1 is reported although
  // that counter drives no output, unlike its high count in the test above: phase steps are
  // compared for unused counters too.
  bits[field("-- Counter M: Phase Step Control")] = "1";
  bits[field("-- Counter C1: Phase Step Control")] = "1";
  write_user_file(bits);
  std::string const out = compare();
  EXPECT_NE(out.find("The contents of the scan chain Memory Initialization File " + user_file + " for PLL " + pll_name()),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("The value for the M Counter Loop Phase Step Control parameter does not match"), std::string::npos) << out;
  EXPECT_NE(out.find("The value for the clk1 Counter Phase Step Control parameter does not match"), std::string::npos)
      << out;
  EXPECT_EQ(out.find("clk0 Counter Phase Step Control"), std::string::npos) << out;
  EXPECT_NE(out.find("The value in the parameter value source scan chain initialization file: 1"), std::string::npos);
  EXPECT_NE(out.find("The value in the parameter value source PLL node: 0"), std::string::npos);
  // Two differing fields still make one record, which carries the PLL's short hierarchical path.
  EXPECT_EQ(log.get_records(), (std::vector<LOGDB_RECORD>{{15, {pll->get_instance_name()->get_short_hpath()}}}));
}

TEST_F(ScanChainCompare, UsedCounterDifferenceShowsItsValues) {
  TEXTS bits = expected_bits();
  // C0 divides oddly, so its bit is 1 and clearing it makes a difference. The message shows this
  // bit in words, "Even Division" for 0 and "Odd Division" for 1, not as a number.
  bits[field("-- Counter C0: Odd Division")] = "0";
  write_user_file(bits);
  std::string const out = compare();
  EXPECT_NE(out.find("The value for the clk0 Counter Odd Division parameter does not match"), std::string::npos) << out;
  EXPECT_NE(out.find("scan chain initialization file: Even Division"), std::string::npos) << out;
  EXPECT_NE(out.find("PLL node: Odd Division"), std::string::npos) << out;
}

TEST_F(ScanChainCompare, LengthDifferenceGivesOneSizeWarning) {
  TEXTS bits = expected_bits();
  int const node_bits = static_cast<int>(bits.size());
  // The words stay one bit wide, so the lengths differ by one and the word size must not be
  // mentioned.
  bits.pop_back();
  write_user_file(bits);
  std::string const out = compare();
  EXPECT_EQ(occurrences(out, "The number of bits in the scan chain Memory Initialization File does not match"), 1)
      << out;
  EXPECT_NE(out.find("The number of bits in the source scan chain initialization file: " + std::to_string(node_bits - 1)),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("The number of bits in the source PLL node: " + std::to_string(node_bits)), std::string::npos);
  EXPECT_EQ(out.find("data word size"), std::string::npos) << out;
  EXPECT_EQ(log.get_records().size(), 1u);
}

TEST_F(ScanChainCompare, EqualBitCountsWithAnotherWordSizeGiveOnlyTheWordSizeWarning) {
  TEXTS const bits = expected_bits();
  // Looks for the smallest divisor from 2 upwards, so the bits can be packed into wider words with
  // none left over and the total stays equal; 38 bits, for example, would become 19 words of 2. A
  // prime length would end in one word holding everything, which the assertion rules out.
  std::size_t size = 2;
  while (bits.size() % size != 0) ++size;
  ASSERT_LT(size, bits.size());
  TEXTS words;
  for (std::size_t i = 0; i < bits.size(); i += size) {
    std::string word;
    for (std::size_t k = 0; k < size; ++k) word += bits[i + k];
    words.push_back(word);
  }
  write_user_file(words, static_cast<int>(size));
  std::string const out = compare();
  EXPECT_NE(out.find("The data word size of the scan chain Memory Initialization File is " + std::to_string(size) +
                     ". The expected data word size is 1."),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("The number of bits in the source"), std::string::npos) << out;
}

TEST_F(ScanChainCompare, ADifferenceWithoutALogIsAnInternalError) {
  TEXTS bits = expected_bits();
  bits[field("-- Counter M: Phase Step Control")] = "1";
  write_user_file(bits);
  // A log that takes no records is accepted and just stays empty. A null log is not: the same
  // difference then ends in an internal error.
  log.set_taking_records(false);
  compare();
  EXPECT_TRUE(log.get_records().empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(stdout_of([&] { impl.compare_scan_chain_mif_file(pll, &config, nullptr); })),
            "logdb_database != 0");
}

}  // namespace

namespace {

TEST_F(ScanChainCompare, CalculatorFileNeedsAName) {
  std::string empty;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.generate_scan_chain_mif_file_compile_flow(pll, &config, empty)),
            "Missing scan chain MIF file name!");
  // The name is usable this time, so it is the missing configuration that is refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.generate_scan_chain_mif_file_compile_flow(pll, nullptr, user_file)),
            "pll_config != 0");
}

}  // namespace
