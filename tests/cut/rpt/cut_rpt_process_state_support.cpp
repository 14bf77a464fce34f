// Every test of this program starts from the report's process-wide state as a fresh
// process has it, so the program passes whole and in any order.
#include <gtest/gtest.h>

#include <memory>

#include "cfg/cfg.h"
#include "cut_rpt_atom_locations_test_entry.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"

namespace {

class FRESH_REPORT_STATE : public testing::EmptyTestEventListener {
  void OnTestStart(testing::TestInfo const&) override {
    CUT_RPT_ATOM_LOCATIONS_TEST_ENTRY::forget_process_locations();
    cut_rpt_greedy_stats = CUT_RPT_GREEDY_STATS();
    // The tracker cannot be assigned: the process's one is made anew in its place.
    std::destroy_at(&cut_rpt_whitespace_tracker);
    std::construct_at(&cut_rpt_whitespace_tracker);
    cfg_forget_read_once_switches();
  }
};

bool const l_listening = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new FRESH_REPORT_STATE);
  return true;
}();

}  // namespace
