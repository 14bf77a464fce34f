#include <gtest/gtest.h>

#include <vector>

#include "cut_rpt_whitespace_tracker_sys.h"
#include "internal_error_catcher.h"

namespace {

using RECORD = S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM;

RECORD record(int atom_id, float regpack) {
  RECORD r{};
  r.atom_id = atom_id;
  r.clustering_difficulty = 3;
  r.regpack_recoverable = regpack;
  return r;
}

std::vector<int> ids_of(CUT_RPT_WHITESPACE const& tracker) {
  std::vector<int> ids;
  for (int i = 0; i < tracker.get_num_whitespace_records(); ++i)
    ids.push_back(tracker.get_live_whitespace_records()[i].atom_id);
  return ids;
}

TEST(CutRptWhitespace, NothingIsRegisteredAtFirst) {
  CUT_RPT_WHITESPACE const tracker;
  EXPECT_EQ(tracker.get_num_whitespace_records(), -1);
  EXPECT_EQ(tracker.get_live_whitespace_records(), nullptr);
}

TEST(CutRptWhitespace, BothListsAreKeptInOrderAndReplacedByTheNextRegistration) {
  CUT_RPT_WHITESPACE tracker;
  std::vector<RECORD> const first = {record(4, 0.5f), record(2, 0.25f)};
  std::vector<RECORD> const second = {record(7, 1.0f)};
  tracker.register_whitespace_for_atoms(2, first.data(), 1, second.data(),
                                        CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE);
  EXPECT_EQ(ids_of(tracker), (std::vector<int>{4, 2, 7}));
  EXPECT_FLOAT_EQ(tracker.get_live_whitespace_records()[1].regpack_recoverable, 0.25f);
  EXPECT_NE(tracker.get_live_whitespace_records(), first.data()) << "a copy";

  tracker.register_whitespace_for_atoms(0, nullptr, 1, first.data(), CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE);
  EXPECT_EQ(ids_of(tracker), (std::vector<int>{4}));
  tracker.register_whitespace_for_atoms(0, nullptr, 0, nullptr, CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE);
  EXPECT_EQ(tracker.get_num_whitespace_records(), 0);
}

TEST(CutRptWhitespace, ANegativeCountOrAMissingListIsAnInternalError) {
  CUT_RPT_WHITESPACE tracker;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.register_whitespace_for_atoms(
                -1, nullptr, 0, nullptr, CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE)),
            "count1 >= 0 && count2 >= 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.register_whitespace_for_atoms(
                0, nullptr, 2, nullptr, CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE)),
            "(count1 == 0 || records1 != nullptr) && (count2 == 0 || records2 != nullptr)");
  EXPECT_EQ(tracker.get_num_whitespace_records(), -1);
}

}  // namespace
