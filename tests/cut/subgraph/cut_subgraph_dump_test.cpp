// Subgraph dump files of the INI value, and the sublocation of a location name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "cfg/cfg.h"
#include "cfg_test_value.h"
#include "subgraph_fixture.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

using namespace subgraph_fixture;
using SUBGRAPH = CUT_ATOM_NETLIST_SUBGRAPH_IMPORT_EXPORT;

// A netlist whose atoms have the ids 7, 12 and 40 among others.
struct DUMPED : NETLIST {
  // In the order of creation; 41 of them, so that index 40 exists.
  std::vector<CDB_ATOM_NODE*> atoms;
  DUMPED() {
    while (atoms.size() < 41) atoms.push_back(lcell(fmt::format("c{}", atoms.size())));
  }
  // Turns an index into atoms into the id the netlist gave that atom; the two need not be equal.
  int id(std::size_t i) const { return id_of(atoms[i]); }
  // The files the value writes beside "sub.json", by name, with the text the export of
  // each group gives.
  std::vector<std::string> dump(std::string const& value, TEMP_DIR const& dir) {
    // Has to live until dump_subgraph returns, which reads the value while it is set.
    CFG_TEST_VALUE const ids("atom_netlist_subgraph_dump_atom_ids", value);
    SUBGRAPH::dump_subgraph(top(), dir.file("sub.json"));
    std::vector<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(dir.path()))
      names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order. The whole directory is listed, so dir must
    // hold nothing else before the call.
    std::sort(names.begin(), names.end());
    return names;
  }
  // The group's ids serve as both id arguments of the export, as the dump is expected to do.
  std::string expected(IDS const& ids) { return text_of(export_of(ids, ids)); }
};

std::string ids_text(std::vector<int> const& ids) {
  std::string text;
  for (int id : ids) {
    if (!text.empty()) text += ',';
    text += std::to_string(id);
  }
  return text;
}

TEST(SubgraphDump, EachGroupIsTheWritersTextOfItsExportInAFileOfItsOwn) {
  DUMPED n;
  int const a = n.id(12), b = n.id(7), c = n.id(40);
  TEMP_DIR const dir;
  std::string value = ids_text({a, b});
  value += '|';
  value += std::to_string(c);
  // With two groups each file gets the group's index as a suffix; the plain name is kept for a
  // value of one group.
  EXPECT_EQ(n.dump(value, dir), (std::vector<std::string>{"sub.json.0", "sub.json.1"}));
  EXPECT_EQ(dir.read("sub.json.0"), n.expected({a, b}));
  EXPECT_EQ(dir.read("sub.json.1"), n.expected({c}));
  EXPECT_NE(dir.read("sub.json.0").find("\t\"node-info\" : ["), std::string::npos);
  // The text ends at the closing brace, with no line end after it.
  EXPECT_EQ(dir.read("sub.json.1").back(), '}');
}

TEST(SubgraphDump, GroupsAreCutAsGetlineCutsThem) {
  DUMPED n;
  std::string const id = std::to_string(n.id(12));
  struct CASE {
    std::string value;
    std::vector<std::string> files;
  };
  // A bar at the end starts no second group, so the file keeps its plain name. A leading bar makes
  // an empty group 0 and moves the id to group 1. The empty value has no group and writes nothing.
  for (CASE const& c : {CASE{fmt::format("{},{}", id, n.id(7)), {"sub.json"}}, CASE{fmt::format("{}|", id), {"sub.json"}},
                        CASE{fmt::format("|{}", id), {"sub.json.0", "sub.json.1"}}, CASE{"", {}},
                        CASE{fmt::format(" {}abc", id), {"sub.json"}}}) {
    TEMP_DIR const dir;
    EXPECT_EQ(n.dump(c.value, dir), c.files) << c.value;
  }
  TEMP_DIR const dir;
  n.dump(fmt::format("|{}", id), dir);
  // An empty group is still written, as the export of no atoms.
  EXPECT_EQ(dir.read("sub.json.0"), n.expected({}));
  TEMP_DIR const read;
  n.dump(fmt::format(" {}abc", id), read);
  EXPECT_EQ(read.read("sub.json"), n.expected({n.id(12)}));
}

// The INI value is outside input: a piece that is no id refuses the whole value with one
// warning naming it and the piece, and no group is dumped.
TEST(SubgraphDump, AValueWithAPieceThatIsNoIdIsRefusedWithAWarning) {
  DUMPED n;
  struct CASE {
    char const* value;
    // The pieces fail in different ways: no digits, too large for an int, empty, or signs without
    // a number. In "1|x|2" the bad group also keeps the good ones beside it from being dumped.
    char const* piece;
  } const cases[] = {{"1,x", "x"}, {"99999999999", "99999999999"}, {"1,,2", ""}, {"1|x|2", "x"}, {"1,-", "-"},
                     {"+-3", "+-3"}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.value);
    TEMP_DIR const dir;
    std::vector<std::string> files;
    // stdout_of returns what was printed, so the list of files leaves the lambda through a
    // captured variable.
    std::string const out = stdout_of([&] { files = n.dump(c.value, dir); });
    EXPECT_EQ(files, std::vector<std::string>{});
    EXPECT_EQ(occurrences(out, fmt::format("Cannot dump the subgraphs of the INI value "
                                           "atom_netlist_subgraph_dump_atom_ids = \"{}\": \"{}\" is no atom id",
                                           c.value, c.piece)),
              1)
        << out;
  }
}

TEST(SubgraphDump, AFileThatDoesNotOpenIsPassedOver) {
  DUMPED n;
  TEMP_DIR const dir;
  // A directory that already has the name of group 0's file makes opening it fail, while group 1
  // must still be written.
  std::filesystem::create_directory(dir.file("sub.json.0"));
  CFG_TEST_VALUE const ids("atom_netlist_subgraph_dump_atom_ids", "1|2");
  SUBGRAPH::dump_subgraph(n.top(), dir.file("sub.json"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("sub.json.0")));
  EXPECT_FALSE(dir.read("sub.json.1").empty());
}

TEST(SubgraphSublocation, TheNumberAfterNOfTheFirstMatchAnywhereInTheName) {
  EXPECT_EQ(SUBGRAPH::get_subloc_from_string("LAB_X10_Y22_N3"), 3);
  EXPECT_EQ(SUBGRAPH::get_subloc_from_string("A_X1_Y2_N3_B_X4_Y5_N6"), 3);
  // The first two tries lack digits after X and after Y, so only X5_Y6_N07 matches whole; its
  // leading zero does not change the number.
  EXPECT_EQ(SUBGRAPH::get_subloc_from_string("A_X_Y2_N3_X1_Y_N4_X5_Y6_N07"), 7) << "the first whole match";
  // The first name shows that a match needs something before the X; the others lack the N part,
  // its digits or its underscore.
  for (char const* name : {"X10_Y22_N3", "LAB_X10_Y22", "LAB_X1_Y2_N", "LAB_X1_Y2N3", ""})
    EXPECT_EQ(refusal_of([&] { SUBGRAPH::get_subloc_from_string(name); }),
              fmt::format("Location string did not match regex expression: \"{}\"", name));
  // The name matches, but its number does not fit an int, so the conversion throws and not the
  // check of the name.
  EXPECT_THROW(SUBGRAPH::get_subloc_from_string("LAB_X1_Y2_N99999999999"), std::out_of_range);
}

}  // namespace
