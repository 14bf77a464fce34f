// Atom parameter listing: the generated lists as a whole. The data holds every member
// with its row count, the members nothing reaches make up their groups, and the
// dispatch sends no atom to such a member.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterGeneratedWholeTest = LISTS_FIXTURE;

std::string const LISTS_DIR = std::string(KORVANE_SOURCE_DIR) + "/db/cut/param_lists/";

TEST(CutParameterGeneratedData, EveryMemberOnceWithTheRowsItsIndexRowCounts) {
  std::vector<std::vector<std::string>> const index = tsv_rows(LISTS_DIR + "INDEX.tsv");
  ASSERT_EQ(index.size(), data_members().size());
  std::set<std::string> names;
  std::size_t rows = 0;
  for (std::size_t i = 0; i < index.size(); ++i) {
    DATA_MEMBER const& member = data_members()[i];
    SCOPED_TRACE(member.member);
    EXPECT_TRUE(names.insert(member.member).second);
    EXPECT_EQ(member.rows.size(), std::stoul(index[i].at(5)));
    rows += member.rows.size();
  }
  EXPECT_EQ(names.size(), 384u);
  EXPECT_EQ(rows, 112816u);
}

// Members and rows of each group nothing reaches, and the row counts of its members.
TEST(CutParameterGeneratedData, TheUnreachedGroupsHoldTheirMembersAndRows) {
  std::map<std::string, std::multiset<std::size_t>> group_rows;
  std::map<std::string, int> kind_rows;
  for (DATA_MEMBER const& member : data_members()) {
    if (member.group == "reached") continue;
    EXPECT_EQ(member.atom_type, 0) << member.member;
    group_rows[member.group].insert(member.rows.size());
    for (DATA_ROW const& row : member.rows) ++kind_rows[row.kind];
  }
  struct GROUP {
    char const* name;
    std::size_t members;
    std::size_t rows;
  };
  GROUP const groups[] = {{"unreferenced-1", 218, 17324}, {"unreferenced-2", 86, 12222},
                          {"unreferenced-3", 4, 2901},    {"unreferenced-4", 1, 17658},
                          {"unreferenced-5", 1, 18108},   {"unreferenced-6", 1, 18775},
                          {"unreferenced-7", 1, 19472}};
  std::size_t members = 0, rows = 0;
  for (GROUP const& group : groups) {
    SCOPED_TRACE(group.name);
    std::multiset<std::size_t> const& counts = group_rows[group.name];
    EXPECT_EQ(counts.size(), group.members);
    std::size_t sum = 0;
    for (std::size_t count : counts) sum += count;
    EXPECT_EQ(sum, group.rows);
    members += counts.size();
    rows += sum;
  }
  EXPECT_EQ(group_rows.size(), std::size(groups));
  EXPECT_EQ(members, 312u);
  EXPECT_EQ(rows, 106460u);
  EXPECT_EQ(group_rows["unreferenced-3"], (std::multiset<std::size_t>{29, 36, 46, 2790}));
  EXPECT_EQ(kind_rows, (std::map<std::string, int>{{"bitvec", 32581},
                                                   {"bool", 319},
                                                   {"enum", 71048},
                                                   {"hdbid", 2},
                                                   {"int", 191},
                                                   {"string", 58},
                                                   {"time", 147},
                                                   {"uint", 2114}}));
}

// Two types whose generated members nothing reaches: the dispatch lists an atom of
// either by its definition's parameters, none in this catalogue, and never runs the
// member's reads.
TEST_F(CutParameterGeneratedWholeTest, TypesOfUnreachedMembersTakeTheGenericListing) {
  struct CASE {
    CDB_ATOM_TYPE type;
    char const* member;
  };
  CASE const cases[] = {{CDB_ATOM_WYVREL_HSSI_K2677A_ENUM, "auto_visit_atom_wyvrel_hssi_k2677a"},
                        {CDB_ATOM_WYVREL_HSSI_XCVR_ENUM, "auto_visit_atom_wyvrel_hssi_xcvr"}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.member);
    DATA_MEMBER const& member = data_member(c.member);
    ASSERT_FALSE(member.rows.empty());
    EXPECT_TRUE(listed(c.type).empty());
    std::string const first_read = read_text(member.rows.front().kind, member.rows.front().id);
    EXPECT_EQ(std::count(store.reads.begin(), store.reads.end(), first_read), 0);
    EXPECT_TRUE(store.reads.empty());
  }
  EXPECT_EQ(data_member("auto_visit_atom_wyvrel_hssi_k2677a").rows.front().id, 22045);
}

}  // namespace
