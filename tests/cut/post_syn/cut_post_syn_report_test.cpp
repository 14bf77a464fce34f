/*
 * Pins down the text that the resource report posts and the test variables it fills in. The
 * designs are small enough to count by hand, and whole captured outputs are compared with lines
 * put together by summary_line() and pins_lines(), so the order of the messages is tested along
 * with the numbers. The test-variable cases run the same report but read the variables back, since
 * the report replaces the value of a switched variable with its text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "cfg_test_value.h"
#include "cut_atom_io_sys.h"
#include "cut_debug_output.h"
#include "cut_post_syn_util_sys.h"
#include "hut/hut_util.h"
#include "internal_error_catcher.h"
#include "post_syn_fixture.h"
#include "tst/tst.h"

namespace {

using post_syn_fixture::DESIGN;
using post_syn_fixture::stdout_of;

char const SUMMARY[] =
    "Info (21057): Implemented %d device resources after synthesis - the final resource count might be different\n";

// Replaces the two characters of the placeholder: for 4 the result is the text before it, "4" and
// the text after it. SUMMARY has to contain %d.
std::string summary_line(int resources) {
  std::string_view const line = SUMMARY;
  std::size_t const at = line.find("%d");
  std::string text(line.substr(0, at));
  text += std::to_string(resources);
  text += line.substr(at + 2);
  return text;
}

// The four blanks mark sub-messages of the summary. Both lines are posted even when their counts
// are 0, unlike those of the other kinds.
std::string pins_lines(int inputs, int outputs) {
  return fmt::format("    Info (21058): Implemented {} input pins\n"
                     "    Info (21059): Implemented {} output pins\n",
                     inputs, outputs);
}

std::string report(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM family = DEV_FAMILY_DUSKAVEL) {
  // The report insists on the last argument being true; with false it ends in the internal error
  // "mgr".
  return stdout_of([&] { cut_report_results(netlist, family, true); });
}

TEST(ReportResults, AnEmptyNetlistPostsOnlyTheSummaryWithItsPinLines) {
  DESIGN d;
  EXPECT_EQ(report(d.top()), summary_line(0) + pins_lines(0, 0));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_report_results(d.top(), DEV_FAMILY_DUSKAVEL, false)), "mgr");
}

TEST(ReportResults, InputPinsThatDriveNoLogicAreListedBeforeTheSummary) {
  DESIGN d;
  d.input_pad("a");
  d.input_pad("b");
  // last_ibuf() is the buffer of the latest pad, here "b", so this has to come before "z" is made.
  DESIGN::feed(d.last_ibuf(), DB_OPORT_BUF_DATAOUT, d.lcell("c"), DB_DATA_A);
  d.input_pad("z");
  // The summary's 4 is three pads and one cell; the input buffers add nothing to it. The listed
  // pads are those whose buffers feed no logic.
  EXPECT_EQ(report(d.top()),
            "Warning (21074): Design contains 2 input pin(s) that do not drive logic\n"
            "    Warning (15610): No output dependent on input pin \"a~o\"\n"
            "    Warning (15610): No output dependent on input pin \"z~o\"\n" +
                summary_line(4) + pins_lines(3, 0) + "    Info (21061): Implemented 1 logic cells\n");
}

TEST(ReportResults, ReservedAndNegativeTransceiverPinsAndDisabledWarningsAreNotListed) {
  DESIGN d;
  std::unique_ptr<CUT_ATOM_IO> const io(CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_DUSKAVEL, false));
  io->set_reserved_as(d.input_pad("reserved"), CDB_IO_RESERVED_TYPE_ADC);
  CDB_ATOM_NODE* hssi = d.input_pad("hssi");
  // This pad has both the negative side and the post-fit bit set; "marked" below has the bit alone
  // and is still listed.
  io->set_hssi_neg(hssi, true);
  hssi->set_bit(CDB_ATOM_BITS_POST_FIT);
  CDB_ATOM_NODE* marked_only = d.input_pad("marked");  // negative side unset
  marked_only->set_bit(CDB_ATOM_BITS_POST_FIT);
  CDB_ATOM_NODE* quiet = d.input_pad("quiet");
  // The warning is looked up under the name of the pad's output, the same name that it would
  // quote, and not under the atom's own.
  HUT_UTIL::set_message_disabled_for_iname(quiet->get_primary_oterm()->get_instance_name(), 15610, true);
  std::string const out = report(d.top());
  // Done before the comparison, so that the disabled message is forgotten whatever the comparison
  // finds.
  HUT_UTIL::forget_all_inames();
  EXPECT_EQ(out,
            "Warning (21074): Design contains 1 input pin(s) that do not drive logic\n"
            "    Warning (15610): No output dependent on input pin \"marked~o\"\n" +
                summary_line(4) + pins_lines(4, 0));
}

TEST(ReportResults, AnUnusedInputPinOfTheOlderLayoutIsListed) {
  DESIGN d;
  // The atom gets no output term here, so the warning quotes the name of the atom instead of an
  // output name ending in "~o".
  d.atom(CDB_ATOM_FREYAMO_IO_ENUM, "old")->set_bit(CDB_ATOM_BITS_INPUT);
  EXPECT_EQ(report(d.top(), DEV_FAMILY_FREYAMO),
            "Warning (21074): Design contains 1 input pin(s) that do not drive logic\n"
            "    Warning (15610): No output dependent on input pin \"old\"\n" +
                summary_line(1) + pins_lines(1, 0));
}

TEST(ReportResults, ACellOnlyFeedingARegisterIsCountedOnlyInFamilies38To40) {
  DESIGN d;
  // "packable" feeds nothing but the register's data input. Without it the logic cells are r,
  // logic and load, hence 3; the families in the loop below count it too and reach 4.
  DESIGN::feed(d.lcell("packable"), DB_COMB_OUT, d.ff("r"), DB_DATA_IN);
  DESIGN::feed(d.lcell("logic"), DB_COMB_OUT, d.lcell("load"), DB_DATA_A);
  EXPECT_EQ(report(d.top()), summary_line(3) + pins_lines(0, 0) + "    Info (21061): Implemented 3 logic cells\n");
  for (int family : {38, 39, 40}) {
    EXPECT_EQ(report(d.top(), static_cast<DEV_FAMILY_ENUM>(family)),
              summary_line(4) + pins_lines(0, 0) + "    Info (21061): Implemented 4 logic cells\n")
        << family;
  }
}

TEST(ReportResults, EachKindHasItsLineAndBuffersAndTerminationsOnlyTheirDebugLine) {
  DESIGN d;
  d.pin("o", CDB_ATOM_BITS_OUTPUT);
  DESIGN::feed(d.pin("io", CDB_ATOM_BITS_BIDIR), DB_OPORT_PAD_DATAOUT, d.lcell("c"), DB_DATA_A);
  d.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  d.atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, "lutram");
  d.atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, "pll");
  d.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  d.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
  d.atom(CDB_ATOM_KESTRAMO_TERMINATION_ENUM, "oct");
  d.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "empty box");
  CDB_ATOM_NETLIST* child = d.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox()->create_child_netlist();
  // The report descends into child netlists: this register and the cell "c" make up the 2 logic
  // cells.
  d.ff("inner", child);
  d.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, "other");
  CUT_DEBUG_OUTPUT const debug;
  // The summary is posted after the debug line.
  EXPECT_EQ(report(d.top()), "Debug (CUT): 1 TERMINATION blocks found\n" + summary_line(11) + pins_lines(0, 1) +
                                 "    Info (21060): Implemented 1 bidirectional pins\n"
                                 "    Info (21061): Implemented 2 logic cells\n"
                                 "    Info (21064): Implemented 2 RAM segments\n"
                                 "    Info (21065): Implemented 1 PLLs\n"
                                 "    Info (21062): Implemented 1 DSP elements\n"
                                 "    Info (21071): Implemented 1 partitions\n");
}

TEST(ReportResults, PortAtomsAreCountedAsPinsByTheirSide) {
  DESIGN d;
  CDB_ATOM_BLACKBOX* box = d.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox();
  box->create_input_port(DB_DATA_A);
  box->create_output_port(DB_COMB_OUT);
  box->create_output_port(DB_COMB_OUT, 1);
  // The report runs on the inside of the box, where one input and two output ports count as three
  // pins.
  EXPECT_EQ(report(box->get_child_netlist()), summary_line(3) + pins_lines(1, 2));
}

// A pin without direction bits goes by its terms; one without terms is refused by name.
TEST(ReportResults, PinsWithoutDirectionBitsGoByTheirTerms) {
  // Terms are seen from the pad: an output term sends data into the design, which makes an input
  // pin, and an input term takes data out of it, which makes an output pin.
  struct CASE {
    char const* what;
    bool input_term, output_term;
    char const* expected;
  } const cases[] = {
      {"output term only", false, true, "Implemented 1 input pins\n"},
      {"input term only", true, false, "Implemented 1 output pins\n"},
      {"both", true, true, "Implemented 1 bidirectional pins\n"},
      {"no terms", false, false,
       "Warning (25102): Pin \"undirected\" has no direction and no terms that tell one: it is not counted among the "
       "input, output or bidirectional pins\n"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    DESIGN d;
    CDB_ATOM_NODE* pad = d.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "undirected");
    if (c.input_term) pad->create_input_term(DB_IPORT_PAD_DATAIN);
    if (c.output_term) DESIGN::feed(pad, DB_OPORT_PAD_DATAOUT, d.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "buffer"),
                                    DB_IPORT_IBUF_DATAIN);
    std::string const text = report(d.top());
    // Only the line that tells the cases apart is searched for, as the rest of the report differs
    // from case to case.
    EXPECT_NE(text.find(c.expected), std::string::npos) << text;
  }
}

// A regression run whose test variables each test switches on.
class ReportTestVariables : public testing::Test {
 protected:
  // The variables live outside the fixture, so they are cleared on both sides of a test to keep
  // values from crossing over.
  ReportTestVariables() { tst_reset(); }
  ~ReportTestVariables() override { tst_reset(); }
  static void set(char const* key, char const* value) { tst_set_value("General Section", key, value); }
  static std::optional<std::string> get(char const* key) {
    std::string value;
    // An unset variable answers nullopt, which keeps it distinct from one set to an empty text.
    if (!tst_get_value("General Section", key, value)) return std::nullopt;
    return value;
  }
  void run() { report(d.top()); }

  DESIGN d;
};

TEST_F(ReportTestVariables, OutsideRegressionRunsNothingIsReadOrWritten) {
  set("SCL_RESOURCE_USED", "ON");
  set("POST_SYN_FF_USE", "ON");
  // Regression mode is not switched on here, so the report must leave both switches at "ON".
  run();
  EXPECT_EQ(get("SCL_RESOURCE_USED"), "ON");
  EXPECT_EQ(get("POST_SYN_FF_USE"), "ON");
}

TEST_F(ReportTestVariables, OnlyTheSwitchedVariableIsWritten) {
  // Has to stay alive until run() is over, because the report looks at the mode while it runs.
  CFG_TEST_VALUE const regtest("tst_regtest_mode", "on");
  set("POST_SYN_FF_USE", "on");
  set("POST_SYN_LCELL_USE", "OFF");
  run();
  // A switched variable gets its text even when there is nothing to count. The one set to "OFF"
  // keeps its value, and the two that were never set are not created.
  EXPECT_EQ(get("POST_SYN_FF_USE"), "ffs: 0 total\n");
  EXPECT_EQ(get("POST_SYN_LCELL_USE"), "OFF");
  EXPECT_EQ(get("POST_SYN_RESOURCE_USE"), std::nullopt);
  EXPECT_EQ(get("SCL_RESOURCE_USED"), std::nullopt);
}

TEST_F(ReportTestVariables, EveryVariableHasItsText) {
  CFG_TEST_VALUE const regtest("tst_regtest_mode", "on");
  // "On" switches a variable just as the lower-case "on" of the test above does.
  for (char const* key : {"SCL_RESOURCE_USED", "POST_SYN_RESOURCE_USE", "POST_SYN_LCELL_USE", "POST_SYN_FF_USE"})
    set(key, "On");
  d.input_pad("i");
  d.pin("o", CDB_ATOM_BITS_OUTPUT);
  CDB_ATOM_NODE* cleared = d.ff("cleared");
  // The clear is driven by a cell, so this register is the one counted under ACLR; "plain" and
  // "tied" make the 2 plain ones.
  DESIGN::feed(d.lcell("clr"), DB_COMB_OUT, cleared, DB_IPORT_CLEAR);
  d.ff("plain");
  DESIGN::in(d.ff("tied"), DB_IPORT_CLEAR)->set_gnd();  // tied to GND: no clear
  CDB_ATOM_NODE* adder = d.lcell("adder");
  adder->set_bit(CDB_ATOM_BITS_SHARED_ARITH);
  CDB_ATOM_NODE* next = d.lcell("next");
  // The carry makes "next" the plain arithmetic cell, while "adder" counts as shared because of
  // its bit.
  DESIGN::feed(adder, DB_CARRY_OUT, next, DB_CARRY_IN);
  DESIGN::out(next, DB_COMB_OUT);
  CDB_ATOM_NODE* extended = d.lcell("ext");
  extended->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
  DESIGN::feed(extended, DB_COMB_OUT, d.lcell("x"), DB_DATA_A);
  CDB_ATOM_NODE* mixed = d.lcell("mixed");
  // Using the sum output together with the combinational one is what makes this cell mixed-mode.
  DESIGN::feed(mixed, DB_SUM_OUT, d.lcell("s"), DB_DATA_A);
  DESIGN::feed(mixed, DB_COMB_OUT, d.lcell("t"), DB_DATA_A);
  d.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM, "mac");
  d.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  d.atom(CDB_ATOM_DUSKAVEL_JTAG_ENUM, "other");
  run();
  // Registers count as cells in this text: 8 combinational cells and 3 registers give 11.
  EXPECT_EQ(get("SCL_RESOURCE_USED"),
            "1 inputs 1 outputs 0 bidirs, \n"
            "                 11 lcells, 0 pterms, 0 sexps, 1 ram segments, 0 cam segments, 0 tri elements");
  EXPECT_EQ(get("POST_SYN_RESOURCE_USE"), "8 lcell combs, 3 ffs, 1 rams, 1 dsps, 2 pins, 1 I/O bufs, 1 others");
  // Each of the 8 cells falls into one class: adder, next, mixed and ext take one class each, and
  // clr, x, s and t are the 4 vanilla ones.
  EXPECT_EQ(get("POST_SYN_LCELL_USE"), "lcell combs: 1 shared arith, 1 plain arith, 1 mixed-mode, 1 extended, 4 vanilla");
  EXPECT_EQ(get("POST_SYN_FF_USE"), "ffs: 3 total\n    - ACLR  : 1\n    - plain  : 2\n");
}

}  // namespace
