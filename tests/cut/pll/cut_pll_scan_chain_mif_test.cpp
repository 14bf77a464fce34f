// The scan-chain memory-initialisation file of a PLL: its fields built from the real
// internal parameters, and the file written in the working directory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cut_pll_computation_names.h"
#include "mio/mio_file.h"
#include "msg/msg_system.h"
#include "pll_check_fixture.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

using TEXTS = std::vector<std::string>;

class ScanChainMif : public testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  ScanChainMif() {
    msg_initialize();
    limits.m_counter_max = 512;  // 9 bits
    // A high/low maximum of 0 has the counter written as one nominal count. The output counters
    // get 256 instead, and so have separate high and low counts of 8 bits each.
    limits.m_counter_high_low_max = 0;
    limits.n_counter_max = 512;
    limits.n_counter_high_low_max = 0;
    limits.output_counter_max = 512;
    limits.output_counter_high_low_max = 256;  // 8 bits
    // With 0 the image has no spread fields; SpreadFieldsOnADeviceWithSpreadSpectrum raises it to
    // get them.
    limits.ss_counter_max = 0;
    layout({M, N, C0}, PLL_RECONFIG_TYPE_LONG);
    record.scalars().m = 12;
    // A division by 1 is written as a bypass: the nominal count becomes 0 and the bypass bit 1,
    // whereas the 12 of M is written as it stands.
    record.scalars().n = 1;
    set_counter(C0, 1, 3, 2);
  }
  // Leaves exactly one layout in the limits, so a later call replaces the one from the constructor
  // instead of adding to it.
  void layout(std::vector<CDB_PLL_COUNTER_TYPE_ENUM> order, PLL_RECONFIG_TYPE_ENUM type) {
    PLLC_PLL_RECONFIG_INFO info;
    info.type = type;
    info.counter_order = std::move(order);
    limits.reconfig_infos = {info};
  }
  // The field comments, the first bit of each field.
  TEXTS image_comments() {
    TEXTS bits, comments, fields;
    impl.build_scan_chain_image(&record, &config, &bits, &comments);
    // The two lists run in parallel, with an empty comment for each bit after the first of a
    // field. The loop drops those, which leaves one text per field.
    EXPECT_EQ(bits.size(), comments.size());
    for (std::string const& comment : comments)
      if (!comment.empty()) fields.push_back(comment);
    return fields;
  }
  TEXTS image_bits() {
    TEXTS bits, comments;
    impl.build_scan_chain_image(&record, &config, &bits, &comments);
    return bits;
  }
  // Names the PLL's output and stores the record on it.
  void named_output(std::string const& name) {
    // The file name is formed from the name of the primary output, so this has to run before a
    // file is generated. Storing is part of it because generation is handed the PLL and not the
    // record.
    CDB_ATOM_OTERM* clk = out(pll, CLK);
    clk->set_instance_name(names().get_root()->create_child(name));
    pll->set_primary_oterm(clk);
    store();
  }
  // Reads the name that generation has set on the PLL, and fails the test if there is none.
  std::string file_name() {
    std::string name;
    EXPECT_TRUE(CUT_PLL_UTIL::get_scan_chain_mif_file(pll, &name));
    return name;
  }
};

TEST_F(ScanChainMif, FieldAddsBitsLeastSignificantFirstWithOneComment) {
  TEXTS bits, comments;
  // 5 in four bits is 0101, which is added from the low end as 1, 0, 1, 0. The answer is the
  // number of bits added.
  EXPECT_EQ(cut_add_mif_param_bits(&bits, &comments, "High Count", 5, 4, "C0", nullptr), 4u);
  EXPECT_EQ(bits, (TEXTS{"1", "0", "1", "0"}));
  EXPECT_EQ(comments, (TEXTS{"-- Counter C0: High Count = 5 (4 bits)", "", "", ""}));
  // Bits are appended, so this field starts at position 4. Without a counter name the comment goes
  // straight to the parameter, and the extra text follows the width.
  EXPECT_EQ(cut_add_mif_param_bits(&bits, &comments, "Charge Pump Current", 1, 2, nullptr, " (20 uA)"), 2u);
  EXPECT_EQ(comments[4], "-- Charge Pump Current = 1 (2 bits) (20 uA)");
  // A width of 0 adds nothing, so the total stays at 4 + 2 = 6 bits.
  EXPECT_EQ(cut_add_mif_param_bits(&bits, &comments, "Bypass", 1, 0, nullptr, nullptr), 0u);
  EXPECT_EQ(bits.size(), 6u);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_add_mif_param_bits(&bits, &comments, nullptr, 1, 1, nullptr, nullptr)),
            "param_name != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_add_mif_param_bits_phase(&bits, &comments, nullptr)), "counter_name != 0");
}

TEST_F(ScanChainMif, CounterNames) {
  EXPECT_EQ(impl.get_scan_chain_mif_file_counter_name(M), "M Counter");
  EXPECT_EQ(impl.get_scan_chain_mif_file_counter_name(N), "N Counter");
  EXPECT_EQ(impl.get_scan_chain_mif_file_counter_name(C0), "clk0 Counter");
  EXPECT_EQ(impl.get_scan_chain_mif_file_counter_name(C2), "clk2 Counter");
}

TEST_F(ScanChainMif, CountersInScanOrderForEveryPlainLayout) {
  // These three types give the same image; the enhanced one, tested further down, puts loop and
  // phase fields in front.
  for (PLL_RECONFIG_TYPE_ENUM type : {PLL_RECONFIG_TYPE_NONE, PLL_RECONFIG_TYPE_SHORT, PLL_RECONFIG_TYPE_LONG}) {
    layout({M, N, C0}, type);
    EXPECT_EQ(image_comments(), (TEXTS{"-- Counter M: Nominal Count = 12 (9 bits)", "-- Counter M: Bypass = 0 (1 bits)",
                                       "-- Counter N: Nominal Count = 0 (9 bits)", "-- Counter N: Bypass = 1 (1 bits)",
                                       "-- Counter C0: High Count = 3 (8 bits)", "-- Counter C0: Bypass = 0 (1 bits)",
                                       "-- Counter C0: Low Count = 2 (8 bits)", "-- Counter C0: Odd Division = 1 (1 bits)"}))
        << type;
    // M and N take 10 bits each and C0 takes 18, which makes the 38 bits expected in the written
    // file.
    EXPECT_EQ(image_bits().size(), 9u + 1 + 9 + 1 + 8 + 1 + 8 + 1);
  }
}

TEST_F(ScanChainMif, HighLowCounterByMode) {
  layout({C0}, PLL_RECONFIG_TYPE_LONG);
  struct CASE {
    int mode;
    char const* bypass;
    char const* odd;
  } const cases[] = {{0, "1", "0"}, {1, "0", "1"}, {2, "0", "0"}};
  for (CASE const& c : cases) {
    // The counts are 3 and 3 in all cases, so the differences come from the mode alone: 0 sets the
    // bypass bit and clears the high count, 1 sets the odd-division bit, and 2 sets neither.
    set_counter(C0, c.mode, 3, 3);
    TEXTS const bits = image_bits();
    ASSERT_EQ(bits.size(), 18u);
    // 3 in eight bits, lowest first, is 11000000. Positions 0 to 7 hold the high count, 8 the
    // bypass, 9 to 16 the low count and 17 the odd division.
    std::string const high = c.mode == 0 ? "00000000" : "11000000";
    EXPECT_EQ(std::string(bits[0]) + bits[1] + bits[2] + bits[3] + bits[4] + bits[5] + bits[6] + bits[7], high);
    EXPECT_EQ(bits[8], c.bypass) << c.mode;
    EXPECT_EQ(bits[17], c.odd) << c.mode;
  }
}

TEST_F(ScanChainMif, SpreadFieldsOnADeviceWithSpreadSpectrum) {
  // A maximum above 0 brings in the spread fields behind M's own ones. The spread count has the
  // same 9 bits as the nominal count.
  limits.ss_counter_max = 4;
  layout({M}, PLL_RECONFIG_TYPE_LONG);
  record.scalars().ss = 1;
  record.scalars().m2 = 6;
  EXPECT_EQ(image_comments(), (TEXTS{"-- Counter M: Nominal Count = 12 (9 bits)", "-- Counter M: Bypass = 0 (1 bits)",
                                     "-- Counter M: Spread Count = 6 (9 bits)", "-- Counter M: Spread Bypass = 0 (1 bits)"}));
  // As with the main counters, a count of 1 is written as a bypass.
  record.scalars().m2 = 1;
  EXPECT_EQ(image_comments().back(), "-- Counter M: Spread Bypass = 1 (1 bits)");
}

TEST_F(ScanChainMif, EnhancedLayoutStartsWithLoopAndPhaseFields) {
  // Loop fields hold the position of the value in its list, not the value: 20 is entry 1 of four
  // and needs 2 bits, 2000 is entry 1 of two and needs 1 bit. The real value is added to the
  // comment, the resistance divided by 1000.
  limits.charge_pump_current_bit_values = {10, 20, 30, 40};
  limits.loop_filter_resistor_bit_values = {1000, 2000};
  limits.loop_filter_capacitor_bit_values = {5, 10, 15};
  record.scalars().charge_pump_current = 20;
  record.scalars().loop_filter_r = 2000;
  record.scalars().loop_filter_c = 7;  // not in the list: its length, 3
  // The phase fields do not follow this order: M comes first, then C1 before C0, and N has none.
  // The counter fields after them start with M again.
  layout({M, N, C0, C1}, PLL_RECONFIG_TYPE_ENHANCED);
  TEXTS const fields = image_comments();
  ASSERT_GE(fields.size(), 7u);
  EXPECT_EQ(TEXTS(fields.begin(), fields.begin() + 7),
            (TEXTS{"-- Charge Pump Current = 1 (2 bits) (20 uA)", "-- Loop Filter Resistance = 1 (1 bits) (2.000000 KOhm)",
                   "-- Loop Filter Capacitance = 3 (2 bits) (7 pF)", "-- Counter M: Phase Step Control = 0 (2 bits)",
                   "-- Counter C1: Phase Step Control = 0 (2 bits)", "-- Counter C0: Phase Step Control = 0 (2 bits)",
                   "-- Counter M: Nominal Count = 12 (9 bits)"}));
}

TEST_F(ScanChainMif, WritesTheFileOnceAndOverwritesItWhenACounterChanges) {
  TEMP_DIR dir;
  // Files are written to the working directory, so the test moves into a temporary one. Being
  // declared after dir, in_dir is destroyed first, while dir is still alive.
  CURRENT_DIRECTORY in_dir(dir.path());
  named_output("clk_out");
  bool written = false;
  std::string const first = stdout_of([&] { written = impl.generate_scan_chain_mif_file(pll, &config); });
  EXPECT_TRUE(written);
  EXPECT_EQ(file_name(), "pll_clk_out.mif");
  EXPECT_NE(first.find("Generated scan chain Memory Initialization File pll_clk_out.mif for PLL \"" +
                       cut_get_pll_atom_name(pll) + "\""),
            std::string::npos)
      << first;

  std::string const text = dir.read("pll_clk_out.mif");
  std::string const type = impl.get_pll_type_name(pll, CDB_PLL_TYPE_INVALID);
  // Each header line is looked for separately, and the "Generated" line only up to its label.
  for (std::string const& line :
       {std::string("-- MIF file representing initial state of PLL Scan Chain\n"), std::string("--    PLL Name: pll\n"),
        "--    PLL Scan Chain: " + type + " PLL (38 bits)\n", std::string("--    File Name: pll_clk_out.mif\n"),
        std::string("--    Generated: ")})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  // Reading the file back checks the data as well: 38 words of one bit, equal to the image built
  // directly from the record.
  MIO_FILE back(false);
  back.set_file_name("pll_clk_out.mif");
  ASSERT_TRUE(back.read_file(0, 0));
  EXPECT_EQ(back.get_word_size(), 1);
  EXPECT_EQ(back.get_number_of_words(), 38);
  EXPECT_EQ(back.get_data_words(), image_bits());

  // Nothing has changed, so the file is left as it is and nothing is printed. The answer tells
  // whether a file was written; false does not mean failure.
  std::string const second = stdout_of([&] { written = impl.generate_scan_chain_mif_file(pll, &config); });
  EXPECT_FALSE(written);
  EXPECT_EQ(second, "");

  set_counter(C0, 1, 4, 2);
  // Without storing, the new high count of 4 would exist only in the record and generation would
  // still see 3.
  store();
  std::string const third = stdout_of([&] { written = impl.generate_scan_chain_mif_file(pll, &config); });
  EXPECT_TRUE(written);
  EXPECT_NE(third.find("Overwrote scan chain Memory Initialization File pll_clk_out.mif for PLL"), std::string::npos)
      << third;
}

// The output's name comes from the design: it must not lead the file out of the
// working directory.
TEST_F(ScanChainMif, FileNameKeepsToTheWorkingDirectory) {
  // Letters, digits, "-", "_" and "." are kept, while a slash or a space becomes "_". A name that
  // is only "." or ".." turns into a single "_", which after "pll_" gives "pll__.mif".
  struct CASE {
    char const* output;
    char const* file;
  } const cases[] = {
      {"clk-0.a_b", "pll_clk-0.a_b.mif"}, {"../../etc/x", "pll_.._.._etc_x.mif"}, {"a/b c", "pll_a_b_c.mif"},
      {"..", "pll__.mif"},                {".", "pll__.mif"},
  };
  for (CASE const& c : cases) EXPECT_EQ(cut_get_scan_chain_mif_file_name(c.output), c.file) << c.output;

  TEMP_DIR dir;
  CURRENT_DIRECTORY in_dir(dir.path());
  named_output("../escape");
  stdout_of([&] { EXPECT_TRUE(impl.generate_scan_chain_mif_file(pll, &config)); });
  // The cleaned name has to be used all the way: it is set on the PLL, and the file of that name
  // lies inside the temporary directory.
  EXPECT_EQ(file_name(), "pll_.._escape.mif");
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "pll_.._escape.mif"));
}

}  // namespace
