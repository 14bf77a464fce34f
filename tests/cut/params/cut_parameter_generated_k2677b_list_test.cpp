// Atom parameter listing: the k2677b transceiver tile's generated list, run inside a
// listing on the recording store: its stated places and ids, its order rules, its two id
// sequences per kind with their unused values, and its refused reads.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "generated_lists_fixture.h"

namespace {

using namespace generated_lists;
using CutParameterK2677bListTest = LISTS_FIXTURE;

// This member name is the key to the whole test: tile_run passes it to the fixture's run,
// data_member finds the rows of its data file by it, and seam_entry finds the list that the
// refusal tests run through the probe.
char const* const TILE = "auto_visit_atom_wyvrel_hssi_k2677b";
// The kinds make up the total: 5072 bit vectors, 14398 enumerations and 2 strings. Call numbers
// run from 1 to this value, indexes into the made rows from 0 to 19471.
constexpr std::size_t TILE_ROWS = 19472;

// Where each kind's late sequence begins, and the values its main sequence passes over.
constexpr int BITVEC_FIRST = 22045, BITVEC_LATE = 26996, BITVEC_LAST = 27126;
// Both ends belong to a range, and the main sequence ends just below the late one. For
// enumerations 37995 to 51815 is 13821 values, 13811 without the ten unused ones; 51816 to 52401
// adds 586, and the silicon revision brings the kind to 14398.
constexpr int ENUM_FIRST = 37995, ENUM_LATE = 51816, ENUM_LAST = 52401;
// This id lies far below ENUM_FIRST and belongs to neither sequence. The helpers leave it out by
// value, because is_late alone would count it with the main enumerations.
constexpr int SILICON_REV = 628;
// The last four values lie 254 apart, one in each UX quad. Main ids 25980 to 26995 are 1016
// values, four times 254, and less these four they give the 1012 main bit vectors counted for the
// UX channels below.
std::set<int> const BITVEC_UNUSED = {25022, 25199, 25361, 25926, 25977, 25979, 25984, 26238, 26492, 26746};
// An id missing from this set makes the expected range one longer than the list's ids, so the
// sequence comparison fails. The four values in the tessik quad lie 16 apart, from 39565 to 39613.
std::set<int> const ENUM_UNUSED = {39565, 39581, 39597, 39613, 45051, 46248, 46610, 46804, 47377, 47623};

// The id is enough to tell the sequences apart, as a kind's late ids all lie above its main ones:
// bit vector 26995 is main, 26996 is late. A string is in neither sequence and gives false.
bool is_late(DATA_ROW const& row) {
  return (row.kind == "bitvec" && row.id >= BITVEC_LATE) || (row.kind == "enum" && row.id >= ENUM_LATE);
}

// What one run made: each read as (kind, id), named by the record it appended.
struct TILE_RUN {
  // Row i joins read i with record i, which holds as long as each read appends one record. A
  // refused bit vector or string breaks that pairing, so the refusal tests look at the fixture's
  // reads and records themselves.
  std::vector<DATA_ROW> rows;
  std::vector<std::string> names;
};

// Splits at the first space, so "bitvec 22045" becomes the kind bitvec and the id 22045. std::stoi
// throws when no number follows.
DATA_ROW parsed_read(std::string const& read, std::string const& name) {
  std::size_t const space = read.find(' ');
  return {read.substr(0, space), std::stoi(read.substr(space + 1)), name};
}

// The run leaves the fixture's store.reads and records filled, and some tests go on to look at
// them after this returns.
TILE_RUN tile_run(LISTS_FIXTURE& fixture) {
  fixture.run(TILE);
  TILE_RUN made;
  // An EXPECT, since gtest's ASSERT macros need a function that returns void. The loop therefore
  // ends at the shorter vector, so a mismatch is reported without reading past an end.
  EXPECT_EQ(fixture.store.reads.size(), fixture.records.size());
  for (std::size_t i = 0; i < fixture.records.size() && i < fixture.store.reads.size(); ++i)
    made.rows.push_back(parsed_read(fixture.store.reads[i], fixture.records[i].get_name()));
  made.names = names(fixture.records);
  return made;
}

// The first instance level of a name: "u_ux_quad_0" of "u_ux_quad_0__...", empty for the
// tile's own parameters.
std::string block_of(std::string const& name) {
  // A name with u_ in front but no double underscore comes back whole, as substr then gets npos
  // for its length.
  if (!name.starts_with("u_")) return "";
  return name.substr(0, name.find("__"));
}

// A position at or past the end gives false, so callers can ask about the character after a prefix
// without checking the length first.
bool digit_at(std::string const& name, std::size_t at) { return at < name.size() && name[at] >= '0' && name[at] <= '9'; }

// The tile's sections as its names show them.
std::string section_of(std::string const& name) {
  struct PREFIX {
    char const* prefix;
    char const* section;
  };
  // The first match wins, so a longer prefix must stand before the shorter one it extends. With
  // "u_e200g_top__" ahead of its physical layer, that layer's names would all be counted as the
  // 200g block.
  static PREFIX const firsts[] = {
      {"u_aibadapt_wrap_", "aib adapter"},
      {"u_tessik_quad__", "tessik quad"},
      {"u_ctrl__", "tile control"},
      {"u_e200g_top__u_gdr_e200g_lphy__", "200g physical layer"},
      {"u_e200g_top__", "200g block"},
      {"u_e400g_top__u_gdr_e4hip_top__", "400g hard-ip configuration"},
      {"u_e400g_top__u_gdr_e400g_lphy__", "400g physical layer"},
  };
  if (!name.starts_with("u_")) return "top level";
  for (PREFIX const& first : firsts) {
    if (name.starts_with(first.prefix)) return first.section;
  }
  // The hard-ip and physical layer names of the 400g block have returned by now. A digit behind
  // this prefix means a numbered port; the block's other names, such as those with tk there, count
  // as lanes.
  std::string const ports = "u_e400g_top__e400g_";
  if (name.starts_with(ports)) return digit_at(name, ports.size()) ? "400g ports" : "400g lanes";
  if (name.starts_with("u_e400g_top__")) return "400g lanes";
  if (name.starts_with("u_pcie_ss__")) {
    std::string const core = "u_pcie_ss__u_ctop__ub_core";
    if (!name.starts_with(core)) return "pcie subsystem";
    // Skips the core's digits and underscores to the first character of the field. If a name goes
    // on with "16__pf0_" behind the core, the field starts at "pf0_" and the two characters before
    // it are the required underscores. If nothing is skipped, those two characters are the end of
    // the core prefix and the name stays with the subsystem. The subtraction cannot wrap, as after
    // is at least core.size().
    std::size_t const after = name.find_first_not_of("0123456789_", core.size());
    if (after == std::string::npos || name.compare(after - 2, 2, "__") != 0) return "pcie subsystem";
    std::string_view const field = std::string_view(name).substr(after);
    // The digit is required so that a field that merely begins with pf falls through to the
    // subsystem.
    if (field.starts_with("pf") && digit_at(name, after + 2)) return "pcie functions";
    if (field.starts_with("virtual_pf") || field.starts_with("exvf_")) return "pcie function enables";
    return "pcie subsystem";
  }
  std::string const quad = "u_ux_quad_";
  if (name.starts_with(quad) && digit_at(name, quad.size())) {
    // The 3 stands for a one-digit quad number and two underscores, so a quad number of two digits
    // would shift the field and miss both prefixes below.
    std::string_view const field = std::string_view(name).substr(quad.size() + 3);
    if (field.starts_with("flux_top__")) return "ux flux_top";
    if (field.starts_with("gdr_ux_quad_avmm_cfgcsr__")) return "ux configuration registers";
    return "ux channels and clocking";
  }
  // No expected section has this name, so an unmatched name adds a key to the counted map and the
  // comparison fails.
  return "unknown";
}

// Names, then bit vectors main and late, enumerations main and late, and the rest.
struct SECTION_COUNTS {
  // Equals the sum of by_sequence, since a row adds one to each: for the tessik quad 166 + 28 +
  // 243 + 5 + 0 = 442.
  int names;
  std::array<int, 5> by_sequence;
  bool operator==(SECTION_COUNTS const&) const = default;
};
// gtest prints through this operator when the maps differ, showing the tessik quad as "442: 166 28
// 243 5 0".
std::ostream& operator<<(std::ostream& out, SECTION_COUNTS const& counts) {
  out << counts.names << ":";
  for (int count : counts.by_sequence) out << " " << count;
  return out;
}

// The result is an index into by_sequence. The silicon revision has the kind enum but joins the
// strings in column 4, which is why the top level has 9 main enumerations and 3 others.
std::size_t sequence_column(DATA_ROW const& row) {
  if (row.kind == "bitvec") return is_late(row) ? 1 : 0;
  if (row.kind == "enum" && row.id != SILICON_REV) return is_late(row) ? 3 : 2;
  return 4;
}

TEST_F(CutParameterK2677bListTest, EachSectionHoldsItsNamesByKindAndSequence) {
  // The names add up to TILE_ROWS and the columns to the sequences: 4941 and 131 bit vectors,
  // 13811 and 586 enumerations, 3 others. A name that moves between sections therefore changes two
  // entries.
  std::map<std::string, SECTION_COUNTS> const expected = {
      {"top level", {12, {0, 0, 9, 0, 3}}},
      {"aib adapter", {1584, {120, 0, 1464, 0, 0}}},
      {"tessik quad", {442, {166, 28, 243, 5, 0}}},
      {"tile control", {110, {54, 0, 56, 0, 0}}},
      {"200g block", {1432, {271, 0, 1161, 0, 0}}},
      {"200g physical layer", {557, {144, 0, 381, 32, 0}}},
      {"400g ports", {3618, {1127, 0, 2491, 0, 0}}},
      {"400g lanes", {759, {216, 0, 543, 0, 0}}},
      {"400g hard-ip configuration", {369, {0, 0, 369, 0, 0}}},
      {"400g physical layer", {1454, {320, 0, 1039, 95, 0}}},
      {"pcie subsystem", {303, {73, 0, 219, 11, 0}}},
      {"pcie functions", {2485, {1280, 59, 1128, 18, 0}}},
      {"pcie function enables", {750, {158, 0, 576, 16, 0}}},
      {"ux channels and clocking", {3520, {1012, 32, 2288, 188, 0}}},
      {"ux flux_top", {796, {0, 12, 715, 69, 0}}},
      {"ux configuration registers", {1281, {0, 0, 1129, 152, 0}}},
  };
  std::map<std::string, SECTION_COUNTS> counted;
  for (DATA_ROW const& row : tile_run(*this).rows) {
    // operator[] creates a section with all its counts at zero when its first name arrives.
    SECTION_COUNTS& counts = counted[section_of(row.name)];
    ++counts.names;
    ++counts.by_sequence[sequence_column(row)];
  }
  EXPECT_EQ(counted, expected);
}

// Stated places: a call number (0 where only the id is stated), the kind, id and name.
struct PLACE {
  // Calls count from 1, which leaves 0 free to mean that the row is looked up by its name.
  std::size_t call;
  char const* kind;
  int id;
  char const* name;
};

TEST_F(CutParameterK2677bListTest, StatedRecordsStandAtTheirCallsWithTheirIds) {
  // The table below keeps bare pointers into these strings, so they are named locals that live as
  // long as it does; c_str() of a temporary would dangle.
  std::string const cfgcsr = "u_tessik_quad__u_gdr_tessik_quad_cfg_ctrl__u_gdr_tessik_quad_avmm_cfgcsr__";
  std::string const empty_lane0 = cfgcsr + "cfg_empty_thld_lane0", full_lane3 = cfgcsr + "cfg_full_thld_lane3";
  std::string const pempty_lane0 = cfgcsr + "cfg_pempty_thld_lane0";
  // Within a sequence the id rises with the call: call 278 has 22045 + 277 = 22322. Calls 279 to
  // 286 draw on the late sequence while the main one stands still, so call 287 goes on with 22323.
  // Among the enumerations, call 6546 has 37995 + 1473 = 39468.
  PLACE const places[] = {
      {1, "bitvec", 22045, "u_aibadapt_wrap_0__gdr_aibadapter__adapt_avmm__dfd_cntr_inc_value"},
      {121, "bitvec", 22165, "u_tessik_quad__tk0_tx_line_rate"},
      {278, "bitvec", 22322, "u_tessik_quad__refclk2_freq"},
      {279, "bitvec", 26996, empty_lane0.c_str()},
      {286, "bitvec", 27003, full_lane3.c_str()},
      {287, "bitvec", 22323, pempty_lane0.c_str()},
      {5072, "bitvec", 26995, "u_ux_quad_3__ux3_txeq_pre_tap_2"},
      {5073, "enum", 37995, "tessik_es_limit"},
      {6546, "enum", 39468, "u_tessik_quad__tessik_es_limit"},
      {0, "enum", 39564, "u_tessik_quad__tk_lane0_tx_prbs_mode"},
      {0, "enum", 39566, "u_tessik_quad__tk_lane0_tx_user_clk1_en"},
      {0, "enum", 51815, "u_ux_quad_3__ux_speed_grade"},
      {19470, "enum", 628, "silicon_rev"},
      {19471, "string", 65, "bcm_settings_file_pathname"},
      {19472, "string", 66, "bcm_settings_prefix"},
  };
  TILE_RUN const made = tile_run(*this);
  ASSERT_EQ(made.rows.size(), TILE_ROWS);
  for (PLACE const& stated : places) {
    SCOPED_TRACE(stated.name);
    // For a row found by name the name check below holds by itself, and the kind and id carry the
    // test.
    std::size_t const at = stated.call ? stated.call - 1 : place(made.names, stated.name);
    ASSERT_LT(at, made.rows.size());
    EXPECT_EQ(made.rows[at].name, stated.name);
    EXPECT_EQ(made.rows[at].kind, stated.kind);
    EXPECT_EQ(made.rows[at].id, stated.id);
  }
  // Calls 279 to 286 take the first eight late bit-vector ids in turn.
  for (std::size_t call = 279; call <= 286; ++call) EXPECT_EQ(made.rows[call - 1].id, BITVEC_LATE + int(call - 279));
  // Next to each other: the enumeration after the one before an unused value, and the
  // last enumeration in byte order before the tile's silicon revision.
  EXPECT_EQ(place(made.names, "u_tessik_quad__tk_lane0_tx_user_clk1_en"),
            place(made.names, "u_tessik_quad__tk_lane0_tx_prbs_mode") + 1);
  EXPECT_EQ(place(made.names, "silicon_rev"), place(made.names, "u_ux_quad_3__ux_speed_grade") + 1);
}

TEST_F(CutParameterK2677bListTest, TheKindsFollowOneAnotherBitVectorsEnumerationsStrings) {
  std::vector<std::string> kinds;
  for (DATA_ROW const& row : tile_run(*this).rows) kinds.push_back(row.kind);
  // resize keeps the entries it finds and fills just the new ones, so the sizes are running
  // totals: 5072, then 19470, then 19472, which leaves two strings. Comparing the whole vector
  // also shows that no kind comes back later.
  std::vector<std::string> expected(5072, "bitvec");
  expected.resize(5072 + 14398, "enum");
  expected.resize(TILE_ROWS, "string");
  EXPECT_EQ(kinds, expected);
}

// The channels of a kind's adapter names in list order, one entry per run of a channel.
std::vector<int> adapter_channel_runs(TILE_RUN const& made, std::string const& kind) {
  std::string const prefix = "u_aibadapt_wrap_";
  std::vector<int> runs;
  for (DATA_ROW const& row : made.rows) {
    if (row.kind != kind || !row.name.starts_with(prefix)) continue;
    // std::stoi stops at the underscore behind the number, so a rest beginning "10__" gives 10.
    int const channel = std::stoi(row.name.substr(prefix.size()));
    // A channel that came back after another one would be entered twice, so equality with 24
    // different numbers shows the order and also that each channel's names stand together.
    if (runs.empty() || runs.back() != channel) runs.push_back(channel);
  }
  return runs;
}

TEST_F(CutParameterK2677bListTest, AdapterChannelsComeInTheByteOrderOfTheirNumbersInEachKind) {
  // The number is followed by an underscore, which sorts above the digits. "10__" thus comes
  // before "1__", putting channels 10 to 19 between 0 and 1, and 20 to 23 before 2.
  std::vector<int> const order = {0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1, 20, 21, 22, 23, 2, 3, 4, 5, 6, 7, 8, 9};
  TILE_RUN const made = tile_run(*this);
  EXPECT_EQ(adapter_channel_runs(made, "bitvec"), order);
  EXPECT_EQ(adapter_channel_runs(made, "enum"), order);
}

// The names of one kind in list order.
std::vector<std::string> names_of_kind(TILE_RUN const& made, std::string const& kind) {
  std::vector<std::string> names;
  // Indexes into the result count within the kind: the first enumeration, made by call 5073, has
  // index 0.
  for (DATA_ROW const& row : made.rows) {
    if (row.kind == kind) names.push_back(row.name);
  }
  return names;
}

// Names whose position follows another rule than byte order. Whatever is added here drops out of
// the byte order test, so it needs a check of its own, as the tests of the tessik quad, the
// Ethernet blocks and the stated places give these.
bool is_placed_apart(std::string const& name) {
  bool const topology_support = (name.starts_with("u_e200g_top__") || name.starts_with("u_e400g_top__")) &&
                                name.ends_with("topo_supports_tessik");
  bool const return_clock = name.starts_with("u_e400g_top__u_gdr_e400g_lphy__gdr_lphy_e100g_reg_ch0__") &&
                            name.ends_with("tk_tx_rtrn_clk_sel");
  return name == "silicon_rev" || name == "tessik_es_limit" || name.starts_with("u_tessik_quad__") ||
         name.starts_with("u_e400g_top__e400g_tk") || topology_support || return_clock;
}

TEST_F(CutParameterK2677bListTest, NamesRiseInByteOrderInEachKindApartFromThePlacedOnes) {
  TILE_RUN const made = tile_run(*this);
  for (char const* kind : {"bitvec", "enum"}) {
    SCOPED_TRACE(kind);
    std::vector<std::string> rest;
    for (std::string const& name : names_of_kind(made, kind)) {
      if (!is_placed_apart(name)) rest.push_back(name);
    }
    // An empty or nearly empty rest would pass the order check below, so this catches a filter
    // that takes out too much.
    EXPECT_GT(rest.size(), 4000u);
    // The search is for neighbours whose left name is equal to or above the right one. Reaching
    // the end means that the names strictly rise, which also rules out duplicates.
    EXPECT_EQ(std::adjacent_find(rest.begin(), rest.end(), std::greater_equal<>()), rest.end());
  }
}

// Gives the vector's size when no name has the prefix, so a caller that indexes with the result
// must check it first.
std::size_t first_with(std::vector<std::string> const& names, std::string const& prefix) {
  return std::find_if(names.begin(), names.end(), [&](auto const& n) { return n.starts_with(prefix); }) - names.begin();
}
std::size_t last_with(std::vector<std::string> const& names, std::string const& prefix) {
  // With five names and the last match at index 3, found is one step from rbegin, rend minus found
  // is 4 and the result 3. Without a match the result wraps to the largest std::size_t, and a
  // caller's + 1 turns it into 0.
  auto const found = std::find_if(names.rbegin(), names.rend(), [&](auto const& n) { return n.starts_with(prefix); });
  return names.rend() - found - 1;
}
std::size_t count_with(std::vector<std::string> const& names, std::string const& prefix) {
  return std::count_if(names.begin(), names.end(), [&](auto const& n) { return n.starts_with(prefix); });
}

TEST_F(CutParameterK2677bListTest, TheTessikQuadFollowsTheAdapterChannelsInThreeSortedGroups) {
  TILE_RUN const made = tile_run(*this);
  std::string const quad = "u_tessik_quad__";
  for (char const* kind : {"bitvec", "enum"}) {
    SCOPED_TRACE(kind);
    std::vector<std::string> const names = names_of_kind(made, kind);
    // For bit vectors first is 120, behind the adapter's 120 names, and count is 194, so the tile
    // control names must begin at 314. For enumerations the numbers are 1473, 248 and 1721.
    std::size_t const first = first_with(names, quad), count = count_with(names, quad);
    EXPECT_EQ(first, last_with(names, "u_aibadapt_wrap_") + 1);
    EXPECT_EQ(first + count, first_with(names, "u_ctrl__"));
    std::vector<std::string> const block(names.begin() + first, names.begin() + first + count);
    // Rebuilt from the block's own names, so the comparison is about order and not content. Plain
    // byte order would put refclk2_freq before tk0_tx_line_rate, but they stand at calls 278 and
    // 121.
    std::vector<std::string> expected;
    for (char const* group : {"tessik_", "tk"}) {
      std::copy_if(block.begin(), block.end(), std::back_inserter(expected),
                   [&](auto const& n) { return n.starts_with(quad + group); });
      // Sorts just the names this pass appended, whose number count_with gives, so the group
      // before them stays in front.
      std::sort(expected.end() - count_with(block, quad + group), expected.end());
    }
    // Taken before the remaining names are appended, so that the last sort leaves the two leading
    // groups alone.
    std::size_t const grouped = expected.size();
    std::copy_if(block.begin(), block.end(), std::back_inserter(expected), [&](auto const& n) {
      return !n.starts_with(quad + "tessik_") && !n.starts_with(quad + "tk");
    });
    std::sort(expected.begin() + grouped, expected.end());
    EXPECT_EQ(block, expected);
  }
}

TEST_F(CutParameterK2677bListTest, TheEthernetBlocksPlaceTheirTessikNamesAheadOfTheirPlaces) {
  TILE_RUN const made = tile_run(*this);
  std::vector<std::string> const enums = names_of_kind(made, "enum");
  for (char const* block : {"u_e200g_top__", "u_e400g_top__"}) {
    SCOPED_TRACE(block);
    // Filled in list order. By bytes "pcie" would precede "tessik", so a list that was simply
    // sorted fails the checks on the first two entries.
    std::vector<std::string> supports;
    std::copy_if(enums.begin(), enums.end(), std::back_inserter(supports),
                 [&](auto const& n) { return n.starts_with(block) && n.find("topo_supports_") != std::string::npos; });
    ASSERT_EQ(supports.size(), 3u);
    EXPECT_TRUE(supports[0].ends_with("topo_supports_tessik"));
    EXPECT_EQ(place(enums, supports[0].c_str()) + 1, place(enums, supports[1].c_str()));
    EXPECT_TRUE(supports[1].ends_with("topo_supports_pcie"));
  }
  std::string const ports = "u_e400g_top__e400g_";
  for (char const* kind : {"bitvec", "enum"}) {
    SCOPED_TRACE(kind);
    std::vector<std::string> const names = names_of_kind(made, kind);
    // first_other starts at the vector's size so that std::min can lower it to the first name that
    // is neither numbered nor a tk name. last_numbered is overwritten as the index rises and ends
    // at the last numbered one.
    std::size_t last_numbered = 0, first_other = names.size();
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (!names[i].starts_with(ports)) continue;
      if (digit_at(names[i], ports.size())) last_numbered = i;
      if (!digit_at(names[i], ports.size()) && !names[i].starts_with(ports + "tk")) first_other = std::min(first_other, i);
    }
    // Together the checks below fix one layout: the numbered ports, the tk names directly behind
    // them without a gap, then the others.
    std::size_t const lanes = first_with(names, ports + "tk"), count = count_with(names, ports + "tk");
    EXPECT_GT(count, 0u);
    EXPECT_EQ(lanes, last_numbered + 1);
    EXPECT_EQ(last_with(names, ports + "tk"), lanes + count - 1);
    EXPECT_EQ(first_other, lanes + count);
  }
  std::string const channel = "u_e400g_top__u_gdr_e400g_lphy__gdr_lphy_e100g_reg_ch0__gdr_lphy_e25g_reg_base_s";
  for (char const slice : {'0', '1', '2', '3'}) {
    std::string const base = channel + slice + "__";
    std::size_t const first = first_with(enums, base);
    // A slice without names would give enums.size(), so this has to stop the test before the index
    // is used.
    ASSERT_LT(first, enums.size()) << base;
    EXPECT_EQ(enums[first], base + "tk_tx_rtrn_clk_sel");
  }
}

// The ids of one kind in list order, of one sequence.
std::vector<int> sequence_ids(std::vector<DATA_ROW> const& rows, std::string const& kind, bool late) {
  std::vector<int> ids;
  for (DATA_ROW const& row : rows) {
    // The silicon revision would otherwise appear as a stray 628 among the main enumerations and
    // break the comparison with an unbroken range.
    if (row.kind == kind && row.id != SILICON_REV && is_late(row) == late) ids.push_back(row.id);
  }
  return ids;
}
// Both ends are included and the ids rise, so comparing a list's ids with the result checks order,
// gaps and duplicates at once.
std::vector<int> range_without(int first, int last, std::set<int> const& unused) {
  std::vector<int> ids;
  for (int id = first; id <= last; ++id) {
    if (!unused.count(id)) ids.push_back(id);
  }
  return ids;
}

TEST_F(CutParameterK2677bListTest, EachKindTakesItsMainAndLateIdsInListOrderPassingOverTheUnusedValues) {
  struct SEQUENCES {
    char const* kind;
    int first, late, last;
    std::set<int> const& unused;
    std::size_t late_names;
  };
  SEQUENCES const kinds[] = {
      {"bitvec", BITVEC_FIRST, BITVEC_LATE, BITVEC_LAST, BITVEC_UNUSED, 131},
      {"enum", ENUM_FIRST, ENUM_LATE, ENUM_LAST, ENUM_UNUSED, 586},
  };
  std::vector<DATA_ROW> const& file = data_member(TILE).rows;
  TILE_RUN const made = tile_run(*this);
  for (SEQUENCES const& kind : kinds) {
    SCOPED_TRACE(kind.kind);
    // The data file and the reads of the run go through the same checks, so a change to just one
    // of them shows.
    for (std::vector<DATA_ROW> const* rows : {&file, &made.rows}) {
      EXPECT_EQ(sequence_ids(*rows, kind.kind, false), range_without(kind.first, kind.late - 1, kind.unused));
      // The late sequence passes over nothing, hence the empty set: 27126 - 26996 + 1 = 131 bit
      // vectors.
      EXPECT_EQ(sequence_ids(*rows, kind.kind, true), range_without(kind.late, kind.last, {}));
      EXPECT_EQ(sequence_ids(*rows, kind.kind, true).size(), kind.late_names);
    }
  }
  std::vector<std::string> others;
  for (DATA_ROW const& row : file) {
    if (sequence_column(row) == 4) others.push_back(read_text(row.kind, row.id));
  }
  EXPECT_EQ(others, (std::vector<std::string>{"enum 628", "string 65", "string 66"}));
  // place gives the vector's size for a text it does not find, and the run left one read per row,
  // so TILE_ROWS means that this id was not asked for.
  for (int unused : BITVEC_UNUSED) EXPECT_EQ(place(store.reads, read_text("bitvec", unused).c_str()), TILE_ROWS);
  for (int unused : ENUM_UNUSED) EXPECT_EQ(place(store.reads, read_text("enum", unused).c_str()), TILE_ROWS);
}

TEST_F(CutParameterK2677bListTest, UnusedValuesFallBetweenNamesOfTheirBlocks) {
  struct UNUSED_VALUE {
    char const* kind;
    int value;
    char const* block_below;  // the block of the name holding the value below
    char const* block_above;
  };
  UNUSED_VALUE const values[] = {
      {"bitvec", 25022, "u_pcie_ss", "u_pcie_ss"},     {"bitvec", 25199, "u_pcie_ss", "u_pcie_ss"},
      {"bitvec", 25361, "u_pcie_ss", "u_pcie_ss"},     {"bitvec", 25926, "u_pcie_ss", "u_pcie_ss"},
      {"bitvec", 25977, "u_pcie_ss", "u_pcie_ss"},     {"bitvec", 25979, "u_pcie_ss", "u_ux_quad_0"},
      {"bitvec", 25984, "u_ux_quad_0", "u_ux_quad_0"}, {"bitvec", 26238, "u_ux_quad_1", "u_ux_quad_1"},
      {"bitvec", 26492, "u_ux_quad_2", "u_ux_quad_2"}, {"bitvec", 26746, "u_ux_quad_3", "u_ux_quad_3"},
      {"enum", 39565, "u_tessik_quad", "u_tessik_quad"}, {"enum", 39581, "u_tessik_quad", "u_tessik_quad"},
      {"enum", 39597, "u_tessik_quad", "u_tessik_quad"}, {"enum", 39613, "u_tessik_quad", "u_tessik_quad"},
      {"enum", 45051, "u_e400g_top", "u_e400g_top"},   {"enum", 46248, "u_pcie_ss", "u_pcie_ss"},
      {"enum", 46610, "u_pcie_ss", "u_pcie_ss"},       {"enum", 46804, "u_pcie_ss", "u_pcie_ss"},
      {"enum", 47377, "u_pcie_ss", "u_pcie_ss"},       {"enum", 47623, "u_pcie_ss", "u_pcie_ss"},
  };
  std::map<std::string, std::string> name_of;
  for (DATA_ROW const& row : tile_run(*this).rows) name_of[read_text(row.kind, row.id)] = row.name;
  for (UNUSED_VALUE const& unused : values) {
    SCOPED_TRACE(unused.value);
    // Asked with count, because operator[] would insert an empty name for an id that is absent.
    EXPECT_FALSE(name_of.count(read_text(unused.kind, unused.value)));
    // A missing neighbour would give an empty name and so an empty block, which no entry expects.
    // For 25979 the neighbours are 25978 in u_pcie_ss and 25980 in u_ux_quad_0.
    EXPECT_EQ(block_of(name_of[read_text(unused.kind, unused.value - 1)]), unused.block_below);
    EXPECT_EQ(block_of(name_of[read_text(unused.kind, unused.value + 1)]), unused.block_above);
  }
  // 45051 lies inside the 400G block's physical layer, and the values between the PCI
  // Express subsystem and the first UX quad sit where the two blocks meet in the list.
  EXPECT_EQ(section_of(name_of["enum 45050"]), "400g physical layer");
  EXPECT_EQ(section_of(name_of["enum 45052"]), "400g physical layer");
  std::vector<std::string> const made_names = names(records);
  // The ids are two apart, yet the names are direct neighbours: the unused value leaves no gap in
  // the list.
  EXPECT_EQ(place(made_names, name_of["bitvec 25980"].c_str()), place(made_names, name_of["bitvec 25978"].c_str()) + 1);
}

TEST_F(CutParameterK2677bListTest, ARefusedBitVectorOrStringEndsTheRunWithTheRecordsBeforeIt) {
  struct REFUSAL {
    char const* read;
    char const* error;
    // One less than the number of the refused call: bit vector 22165 is call 121, so 120 records
    // stay.
    std::size_t kept;
  };
  char const* const bitvec_error = "::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value)";
  char const* const string_error = "::cga_current_interface()->get_string_data(atom, cga_enum_name, &str_value)";
  REFUSAL const refusals[] = {
      {"bitvec 22045", bitvec_error, 0},
      {"bitvec 22165", bitvec_error, 120},
      {"string 65", string_error, TILE_ROWS - 2},
      {"string 66", string_error, TILE_ROWS - 1},
  };
  CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(TILE);
  for (REFUSAL const& refusal : refusals) {
    SCOPED_TRACE(refusal.read);
    store.refused = refusal.read;
    store.reads.clear();
    records.clear();
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list))),
              refusal.error);
    ASSERT_EQ(records.size(), refusal.kept);
    // The store also notes the read it refuses, hence one read more than there are records.
    EXPECT_EQ(store.reads.size(), refusal.kept + 1);
    EXPECT_EQ(store.reads.back(), refusal.read);
    // The lister has let go of the record list although the run ended in an error, so no pointer
    // to it is left behind.
    EXPECT_EQ(CUT_PARAMETER_LISTING_PROBE::list_of(lister), nullptr);
  }
  // These are the records of the last case in the table, where string 66 is refused and the record
  // of string 65 ends the list. Reordering the cases would change this name.
  EXPECT_EQ(records.back().get_name(), "bcm_settings_file_pathname");
}

TEST_F(CutParameterK2677bListTest, ARefusedEnumerationIsListedAndTheRunGoesOnBehindTheListsRecords) {
  DATA_ROW const refused_row = {"enum", 39566, "u_tessik_quad__tk_lane0_tx_user_clk1_en"};
  store.refused = read_text(refused_row.kind, refused_row.id);
  // The record already present shows that a run appends and does not clear, so the tile's own
  // records begin at index 1.
  records.assign(1, PARAM("earlier_record", "kept"));
  CUT_PARAMETER_GENERATED_LIST const& list = seam_entry(TILE);
  CUT_PARAMETER_LISTING_PROBE::run(lister, records, list, atom_for(list));
  ASSERT_EQ(records.size(), 1 + TILE_ROWS);
  // One read per row, the refused one included: it is not repeated, and the rows behind it are
  // still read.
  EXPECT_EQ(store.reads.size(), TILE_ROWS);
  EXPECT_EQ(records[0].get_name(), "earlier_record");
  EXPECT_EQ(records[0].get_string_value(), "kept");
  EXPECT_EQ(records[1].get_name(), "u_aibadapt_wrap_0__gdr_aibadapter__adapt_avmm__dfd_cntr_inc_value");
  EXPECT_EQ(records.back().get_name(), "bcm_settings_prefix");
  // The refused read is listed with the text of the value the reader starts from, which
  // differs from the store's answer to that read.
  std::size_t const at = place(names(records), refused_row.name.c_str());
  ASSERT_LT(at, records.size());
  std::string value_zero;
  astr_get_enum_data_user_string(static_cast<CGA_ENUM_DATA_ENUM>(refused_row.id), 0, &value_zero);
  EXPECT_EQ(records[at].get_string_value(), value_zero);
  // If both texts were equal, the check above would also pass for a read that had been answered.
  EXPECT_NE(expected_text(refused_row), value_zero);
}

}  // namespace
