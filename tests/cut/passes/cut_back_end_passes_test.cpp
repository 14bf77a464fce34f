// The whole-netlist passes on a synthetic back-end design: what each posts and
// answers stays as it was, told by a digest of its output, so that a change made for
// speed that alters a message shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "back_end_passes.h"
#include "stdout_capture.h"

namespace {

using namespace back_end_passes;

constexpr std::size_t ATOMS = 100000;

class BACK_END_PASSES : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    KHD_BACK_END_DESIGN_OPTIONS options;
    options.base.atoms = ATOMS;
    s_compilation = new COMPILATION(khd_make_back_end_design(options).state);
    s_view = new DESIGN_VIEW(s_compilation->netlist());
  }
  static void TearDownTestSuite() {
    delete s_view;
    delete s_compilation;
  }

  static inline COMPILATION* s_compilation = nullptr;
  static inline DESIGN_VIEW* s_view = nullptr;
};

constexpr std::uint64_t NOTHING = 14695981039346656037ULL;  // the digest of no output

struct CASE {
  char const* pass;
  std::function<RESULT(DESIGN_VIEW&)> run;
  std::size_t elements;
  std::uint64_t answers;
  std::size_t output_bytes;
  std::uint64_t digest;
};

// The counts and digests of the design of seed 1, as the passes gave them.
TEST_F(BACK_END_PASSES, EachPassPostsAndAnswersAsBefore) {
  CASE const cases[] = {
      {"legality, mapper", [](DESIGN_VIEW& v) { return legality(v.atoms, RBCGEN_FLOW_TYPE_MAPPER); }, 99284,
       297183, 78028, 16672345448652698686ULL},
      {"legality, post-fit", [](DESIGN_VIEW& v) { return legality(v.atoms, RBCGEN_FLOW_TYPE_POST_FIT_RBC); },
       99284, 297183, 65947, 1035361113599643216ULL},
      {"fixed-point DSP facades", fixed_point_dsps, 250, 229, 2952, 6559455369626625111ULL},
      {"floating-point DSP facades", floating_point_dsps, 250, 231, 27878, 3772241959781363732ULL},
      {"merge groups", [](DESIGN_VIEW& v) { return compare_groups(v, false); }, 4000, 105, 0, NOTHING},
      {"merge groups, collected", [](DESIGN_VIEW& v) { return compare_groups(v, true); }, 4000,
       543293603969899209ULL, 0, NOTHING},
      {"unateness", [](DESIGN_VIEW& v) { return unateness(v.atoms); }, 456842, 913106, 0, NOTHING},
      {"latches", [](DESIGN_VIEW& v) { return latches(s_compilation->netlist(), v.atoms); }, 99284, 2, 0, NOTHING},
      {"name clean-up", [](DESIGN_VIEW& v) { return name_clean_up(s_compilation->netlist(), v.atoms.size()); },
       99284, 0, 0, NOTHING},
      {"PLL computation", pll_checks, 20, 0, 0, NOTHING},
      {"DSP messages, collected", dsp_messages_collected, 1000, 500, 70810, 12982844809326963671ULL},
      // Last: it replaces the design's pins, and with them atoms of the view.
      {"virtual I/O", [](DESIGN_VIEW& v) { return virtual_io(v, s_compilation->netlist()); }, 285, 145, 45349,
       12800959130119143813ULL},
  };
  for (CASE const& c : cases) {
    RESULT result;
    std::string const output = stdout_of([&] { result = c.run(*s_view); });
    EXPECT_EQ(result.elements, c.elements) << c.pass;
    EXPECT_EQ(result.answers, c.answers) << c.pass;
    EXPECT_EQ(output.size(), c.output_bytes) << c.pass;
    EXPECT_EQ(text_digest(output), c.digest) << c.pass;
  }
}

}  // namespace
