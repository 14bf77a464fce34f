/*
 * Checks the tracker that keeps one whitespace record per atom and turns the records into
 * logic-utilization statistics. Records are registered first and are then either kept live or
 * compressed and freed; they must be live again before they are read directly or indexed, while
 * the netlist queries unpack them on their own. From there the tests follow the data through
 * lookup by atom id, sums over a netlist, the clustering difficulty, the post-greedy ALM count and
 * the final statistics. The stored block locations and the greedy statistics belong to the whole
 * process, so the tests that set them also reset them. Cases that need an untouched process or a
 * changed id counter run in a child process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "child_process.h"
#include "cut_debug_output.h"
#include "cut_rpt_ale_count_sys.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_entity_utilization_collectors.h"
#include "cut_rpt_logic_utilization_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "internal_error_catcher.h"
#include "rpt_logic_fixture.h"
#include "stdout_capture.h"

namespace {

using rpt_logic_fixture::k_lab_mark;
using rpt_logic_fixture::LOGIC;
using RECORD = S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM;
// Records from this source are packed and their live copy is freed on registration; those from the
// estimate source below stay live.
constexpr auto k_compressed = CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_COMPRESSED;
constexpr auto k_estimate = CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE;

// Value initialisation sets the amounts that are not named here to zero, so a test can expect
// exact sums. The difficulty defaults to 3, the value that counts as hard to cluster.
RECORD record(int atom_id, float regpack) {
  RECORD r{};
  r.atom_id = atom_id;
  r.clustering_difficulty = 3;
  r.regpack_recoverable = regpack;
  return r;
}

// The cast turns ids from 0x80000000 upwards into negative numbers, which the tracker refuses. One
// test below makes such an id on purpose.
int id_of(CDB_ATOM_NODE const* atom) { return static_cast<int>(atom->get_id()); }

// One record of that regpack amount per difficulty, each for a new LUT of that many inputs.
std::vector<RECORD> records_with_difficulties(LOGIC& logic, unsigned lut_inputs, float regpack,
                                              std::vector<int> const& difficulties) {
  std::vector<RECORD> records;
  for (int d : difficulties) {
    records.push_back(record(id_of(logic.lut(lut_inputs)), regpack));
    // Replaces the default difficulty that record() has just set.
    records.back().clustering_difficulty = d;
  }
  return records;
}

// Reads the live array, so records that have been compressed must be unpacked first. With nothing
// registered the count is -1 and the result is empty.
std::vector<int> ids_of(CUT_RPT_WHITESPACE const& tracker) {
  std::vector<int> ids;
  for (int i = 0; i < tracker.get_num_whitespace_records(); ++i)
    ids.push_back(tracker.get_live_whitespace_records()[i].atom_id);
  return ids;
}

// Compares bytes and not fields, since random records may hold float patterns such as NaN that do
// not equal themselves. A record is 13 fields of 4 bytes, 52 in total, so there is no padding to
// disturb the comparison. The null test comes before memcmp.
bool live_records_equal(CUT_RPT_WHITESPACE const& tracker, std::vector<RECORD> const& records) {
  return tracker.get_num_whitespace_records() == static_cast<int>(records.size()) &&
         tracker.get_live_whitespace_records() != nullptr &&
         std::memcmp(tracker.get_live_whitespace_records(), records.data(), records.size() * sizeof(RECORD)) == 0;
}

std::string debug_line(std::string const& text) { return "Debug (CUT): " + text + "\n"; }

TEST(CutRptWhitespace, NothingIsRegisteredAtFirst) {
  CUT_RPT_WHITESPACE const tracker;
  // -1 means that nothing was registered, which differs from 0, the count after registering two
  // empty lists.
  EXPECT_EQ(tracker.get_num_whitespace_records(), -1);
  EXPECT_EQ(tracker.get_live_whitespace_records(), nullptr);
}

TEST(CutRptWhitespace, BothListsAreKeptInOrderAndReplacedByTheNextRegistration) {
  CUT_RPT_WHITESPACE tracker;
  std::vector<RECORD> const first = {record(4, 0.5f), record(2, 0.25f)};
  std::vector<RECORD> const second = {record(7, 1.0f)};
  // The second list is appended to the first, giving 4, 2, 7. The ids are not sorted, so the order
  // of registration is what a reader of the array sees.
  tracker.register_whitespace_for_atoms(2, first.data(), 1, second.data(), k_estimate);
  EXPECT_EQ(ids_of(tracker), (std::vector<int>{4, 2, 7}));
  EXPECT_FLOAT_EQ(tracker.get_live_whitespace_records()[1].regpack_recoverable, 0.25f);
  EXPECT_NE(tracker.get_live_whitespace_records(), first.data()) << "a copy";

  // A null list is accepted when its count is 0. The new registration replaces the old records and
  // does not add to them.
  tracker.register_whitespace_for_atoms(0, nullptr, 1, first.data(), k_estimate);
  EXPECT_EQ(ids_of(tracker), (std::vector<int>{4}));
  tracker.register_whitespace_for_atoms(0, nullptr, 0, nullptr, k_estimate);
  EXPECT_EQ(tracker.get_num_whitespace_records(), 0);
}

TEST(CutRptWhitespace, ANegativeCountOrAMissingListIsAnInternalError) {
  CUT_RPT_WHITESPACE tracker;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.register_whitespace_for_atoms(-1, nullptr, 0, nullptr, k_estimate)),
            "count1 >= 0 && count2 >= 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.register_whitespace_for_atoms(0, nullptr, 2, nullptr, k_estimate)),
            "(count1 == 0 || records1 != nullptr) && (count2 == 0 || records2 != nullptr)");
  // Both refused calls leave the tracker as it was, so the arguments are checked before the stored
  // count is touched.
  EXPECT_EQ(tracker.get_num_whitespace_records(), -1);
}

// ---------------------------------------------------------------- compression

TEST(CutRptWhitespace, EstimatedRecordsStayLiveAndNeedNoUnpacking) {
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(2);
  std::vector<RECORD> const records = {record(id_of(lut), 0.5f)};
  CUT_RPT_WHITESPACE tracker;
  CUT_DEBUG_OUTPUT const debug;
  // The capture covers registration, the request for live data and the lookup. No tracker line may
  // appear, since packing and unpacking both write one.
  std::string const output = stdout_of([&] {
    tracker.register_whitespace_for_atoms(1, records.data(), 0, nullptr, k_estimate);
    EXPECT_TRUE(live_records_equal(tracker, records));
    tracker.make_sure_all_data_is_live();
    RECORD* account = nullptr;
    EXPECT_TRUE(tracker.get_whitespace_account_for_atom(lut, account));
    // The account is a pointer into the live array and not a copy. A later registration or
    // compression therefore ends its use.
    EXPECT_EQ(account, tracker.get_live_whitespace_records());
  });
  EXPECT_EQ(occurrences(output, "cut_rpt_whitespace_tracker"), 0) << output;
}

// The number a debug line writes after `before`; 0 without that line.
std::size_t number_after(std::string const& text, std::string const& before) {
  std::smatch found;
  if (!std::regex_search(text, found, std::regex(before + "([0-9]+)\n"))) return 0;
  return std::stoull(found[1]);
}

TEST(CutRptWhitespace, CompressedRecordsAreFreedAndUnpackedAsRegistered) {
  std::vector<RECORD> const records = {record(5, 0.75f)};
  CUT_RPT_WHITESPACE tracker;
  CUT_DEBUG_OUTPUT const debug;
  // Registration with this source packs at once, so the sizes are reported in this capture.
  // Afterwards the live pointer is null, but the count still says 1.
  std::string const packing =
      stdout_of([&] { tracker.register_whitespace_for_atoms(1, records.data(), 0, nullptr, k_compressed); });
  EXPECT_EQ(tracker.get_live_whitespace_records(), nullptr);
  EXPECT_EQ(tracker.get_num_whitespace_records(), 1);

  std::size_t const out = number_after(packing, "data out ");
  ASSERT_GT(out, 0u) << packing;
  char percent[64];
  // Rebuilds the percentage in the form the tracker prints: packed size over the 52 input bytes,
  // times 100. An output of 26 bytes would read 50%; a tiny input may well come out above 100%.
  std::snprintf(percent, sizeof percent, "%g", static_cast<double>(out) / 52 * 100);
  EXPECT_EQ(packing, debug_line("cut_rpt_whitespace_tracker data in  52") +
                         debug_line("cut_rpt_whitespace_tracker data out " + std::to_string(out)) +
                         debug_line(std::string("cut_rpt_whitespace_tracker compressed to ") + percent + "%"));

  std::string const unpacking = stdout_of([&] { tracker.make_sure_all_data_is_live(); });
  EXPECT_EQ(unpacking, debug_line("cut_rpt_whitespace_tracker is unpacking data"));
  EXPECT_TRUE(live_records_equal(tracker, records));
  // A second request finds the records live and does nothing, so callers may ask for live data
  // freely before each read.
  EXPECT_EQ(stdout_of([&] { tracker.make_sure_all_data_is_live(); }), "") << "unpacked once";
}

// Records of random bits: deflate stores them and adds its block headers, more than a
// fixed margin over the input allows for above about a million records. (Their atom ids
// are random too, so they are unpacked without the index by atom id.)
std::vector<RECORD> random_records(std::size_t count) {
  std::vector<RECORD> records(count);
  // The fixed seed gives the same numbers on each run, so the sizes checked below do not vary.
  std::mt19937 random(180);
  // Fills the records as plain 32-bit words, 13 for each, so no field keeps a regular pattern that
  // deflate could shorten.
  auto* words = reinterpret_cast<std::uint32_t*>(records.data());
  for (std::size_t i = 0; i < count * sizeof(RECORD) / 4; ++i) words[i] = static_cast<std::uint32_t>(random());
  return records;
}

TEST(CutRptWhitespace, RandomRecordsOfAboutAMillionAtomsSurviveCompression) {
  // Each compressed form is larger than the records by more than extra_over bytes.
  struct CASE {
    std::size_t count;
    // 1000000 records are 52000000 bytes and must come out larger than that. 1100000 records are
    // 57200000 bytes and must grow by more than 16384, so a packing buffer with just that much
    // room to spare would be too small.
    std::size_t extra_over;
  } const cases[] = {{1000000, 0}, {1100000, 16384}};
  for (auto const [count, extra_over] : cases) {
    std::vector<RECORD> const records = random_records(count);
    // Splitting the records at a third, 333333 and 666667 for the first case, also checks that the
    // two lists are packed as one run without a gap.
    int const first = static_cast<int>(count / 3);
    CUT_RPT_WHITESPACE tracker;
    CUT_DEBUG_OUTPUT const debug;
    std::string const packing = stdout_of([&] {
      tracker.register_whitespace_for_atoms(first, records.data(), static_cast<int>(count) - first,
                                            records.data() + first, k_compressed);
    });
    std::size_t const in = number_after(packing, "data in  ");
    EXPECT_EQ(in, count * 52);
    EXPECT_GT(number_after(packing, "data out "), in + extra_over) << packing;
    ASSERT_EQ(tracker.get_live_whitespace_records(), nullptr);
    // Unpacks directly, without the indexing by atom id. With random ids such an index would have
    // to span a huge range.
    tracker.uncompress_whitespace_for_atoms();
    EXPECT_TRUE(live_records_equal(tracker, records)) << count;
  }
}

TEST(CutRptWhitespace, NoRecordsCompressAndUnpackToNone) {
  CUT_RPT_WHITESPACE tracker;
  CUT_DEBUG_OUTPUT const debug;
  std::string const packing =
      stdout_of([&] { tracker.register_whitespace_for_atoms(0, nullptr, 0, nullptr, k_compressed); });
  EXPECT_NE(packing.find(debug_line("cut_rpt_whitespace_tracker data in  0")), std::string::npos) << packing;
  // An input of 0 bytes has no ratio, so 100% is reported in place of a division by zero.
  EXPECT_NE(packing.find(debug_line("cut_rpt_whitespace_tracker compressed to 100%")), std::string::npos) << packing;
  tracker.make_sure_all_data_is_live();
  EXPECT_EQ(tracker.get_num_whitespace_records(), 0);
  // After unpacking, the pointer is not null even though there are no records. Null is thus left
  // to mean "not live".
  EXPECT_NE(tracker.get_live_whitespace_records(), nullptr);
}

TEST(CutRptWhitespace, PackingUnpackingOrIndexingWithoutTheirDataIsAnInternalError) {
  CUT_RPT_WHITESPACE tracker;
  // On a new tracker the record count is checked first, and indexing and packing both look for
  // live records. The messages are the failed conditions themselves, so rewording a check means
  // changing this test.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.uncompress_whitespace_for_atoms()), "m_num_whitespace_records != -1");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.index_whitespace_for_atoms()), "m_whitespace_records != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.compress_whitespace_for_atoms()), "m_whitespace_records != NULL");
  std::vector<RECORD> const records = {record(1, 0)};
  // Once packed, the live array is gone. Indexing or packing a second time has nothing to work on
  // and must fail, not run on freed memory.
  tracker.register_whitespace_for_atoms(1, records.data(), 0, nullptr, k_compressed);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.index_whitespace_for_atoms()), "m_whitespace_records != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.compress_whitespace_for_atoms()), "m_whitespace_records != NULL");
}

// Records registered to stay live have no compressed form, not even one of earlier records.
TEST(CutRptWhitespace, LiveRecordsReplaceAnEarlierCompressedForm) {
  std::vector<RECORD> const first = {record(1, 1), record(2, 2)};
  std::vector<RECORD> const second = {record(3, 3)};
  CUT_RPT_WHITESPACE tracker;
  tracker.register_whitespace_for_atoms(2, first.data(), 0, nullptr, k_compressed);
  tracker.register_whitespace_for_atoms(1, second.data(), 0, nullptr, k_estimate);
  // Unpacking must fail here. If the earlier packed form had been kept, it would bring back
  // records 1 and 2 over record 3.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.uncompress_whitespace_for_atoms()), "m_compressed_whitespace_records != NULL");
  EXPECT_TRUE(live_records_equal(tracker, second)) << "kept";

  // Packing by hand works for records of this source as well, and the round trip returns the
  // second set.
  tracker.compress_whitespace_for_atoms();
  tracker.make_sure_all_data_is_live();
  EXPECT_TRUE(live_records_equal(tracker, second));
}

// ---------------------------------------------------------------- accounts

TEST(CutRptWhitespace, TheIndexPointsAtTheLaterOfTwoRecordsOfAnAtom) {
  LOGIC logic;
  // The store hands out freed ids again, so the atoms take their parts by id.
  std::array<CDB_ATOM_NODE*, 3> luts = {logic.lut(1), logic.lut(1), logic.lut(1)};
  // After sorting, the lowest id has no record, the middle one has two, and the highest lies past
  // the end of the index. That covers a gap inside the index range as well as an id beyond it.
  std::sort(luts.begin(), luts.end(),
            [](CDB_ATOM_NODE const* a, CDB_ATOM_NODE const* b) { return id_of(a) < id_of(b); });
  auto const [unaccounted, twice, beyond] = luts;
  // The negative id must be left out of the index, as it cannot serve as a position. Of the two
  // records for the same atom the later one wins, so the amount found is 3 and not 1.
  std::vector<RECORD> const records = {record(id_of(twice), 1), record(-4, 2), record(id_of(twice), 3)};
  CUT_RPT_WHITESPACE tracker;
  RECORD* account = nullptr;
  // A lookup before registration answers false and is no error, unlike unpacking or indexing at
  // that point.
  EXPECT_FALSE(tracker.get_whitespace_account_for_atom(twice, account)) << "nothing registered";
  tracker.register_whitespace_for_atoms(3, records.data(), 0, nullptr, k_compressed);
  tracker.make_sure_all_data_is_live();

  ASSERT_TRUE(tracker.get_whitespace_account_for_atom(twice, account));
  EXPECT_FLOAT_EQ(account->regpack_recoverable, 3);
  EXPECT_FALSE(tracker.get_whitespace_account_for_atom(unaccounted, account));
  EXPECT_FALSE(tracker.get_whitespace_account_for_atom(beyond, account));
  EXPECT_FALSE(tracker.get_whitespace_account_for_atom(nullptr, account));
}

// An atom id beyond the signed range, made in a process of its own.
void look_up_an_atom_with_a_negative_id() {
  // Moves the shared id counter so that the next atom gets id 0x80000000, which is negative as an
  // int. The change would affect atoms made later in the same process, hence the child process.
  CDB_ATOM_NODE::s_next_id = 0x80000000u;
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(1);
  // Confirms the setup first: had the atom received an ordinary id, the expected internal error
  // would not be raised for the reason under test.
  ASSERT_LT(id_of(lut), 0);
  CUT_RPT_WHITESPACE tracker;
  std::vector<RECORD> const records = {record(1, 0)};
  tracker.register_whitespace_for_atoms(1, records.data(), 0, nullptr, k_estimate);
  tracker.make_sure_all_data_is_live();
  RECORD* account = nullptr;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(tracker.get_whitespace_account_for_atom(lut, account)), "atom_id >= 0");
}
// Registered while the globals are initialised, so the name is known before a test asks for it.
// The same text must be passed to run_child_process.
testing::Environment* const l_negative_id =
    register_child_process_body("whitespace_negative_atom_id", &look_up_an_atom_with_a_negative_id);

TEST(CutRptWhitespace, ANegativeAtomIdIsAnInternalError) {
  PROGRAM_RESULT const child = run_child_process("whitespace_negative_atom_id");
  // The child's output is added to the message because its own failed expectations are printed
  // there and not in this process.
  EXPECT_EQ(child.status, 0) << child.output;
}

TEST(CutRptWhitespace, TheNetlistAccountSumsItsAtomsAccounts) {
  LOGIC logic;
  CDB_ATOM_NODE* a = logic.lut(1);
  CDB_ATOM_NODE* b = logic.lut(2);
  logic.lut(3);
  RECORD ra = record(id_of(a), 0.25f);
  ra.six_lut_whitespace = 0.5f;
  ra.other_whitespace_5 = 2;
  RECORD rb = record(id_of(b), 0.5f);
  rb.six_lut_whitespace = 1;
  rb.lutreg_recoverable = 1.5f;
  // The last record has an id outside the netlist, so its amount of 9 must not enter the sum. The
  // third LUT has no record and adds nothing.
  std::vector<RECORD> const records = {ra, rb, record(id_of(b) + 10, 9)};

  CUT_RPT_WHITESPACE tracker;
  // Starts with a regpack amount of 5 to show that the amounts are cleared before summing, even
  // when there are no records to add.
  RECORD sum = record(77, 5);
  tracker.get_whitespace_account_for_netlist(sum, logic.top());
  EXPECT_FLOAT_EQ(sum.regpack_recoverable, 0) << "nothing registered";
  tracker.register_whitespace_for_atoms(3, records.data(), 0, nullptr, k_compressed);
  // The records are still packed at this point, and the sum has to make them live itself. The
  // expected values are 0.5 + 1 = 1.5 and 0.25 + 0.5 = 0.75.
  tracker.get_whitespace_account_for_netlist(sum, logic.top());
  EXPECT_FLOAT_EQ(sum.six_lut_whitespace, 1.5f);
  EXPECT_FLOAT_EQ(sum.other_whitespace_5, 2);
  EXPECT_FLOAT_EQ(sum.lutreg_recoverable, 1.5f);
  EXPECT_FLOAT_EQ(sum.regpack_recoverable, 0.75f);
  EXPECT_EQ(sum.atom_id, 77) << "not an amount";

  tracker.get_whitespace_account_for_netlist(sum, nullptr);
  EXPECT_FLOAT_EQ(sum.six_lut_whitespace, 0);
  // Puts in a value that the call has to clear, since the query above has already left the amounts
  // at zero.
  sum.seven_lut_whitespace = 4;
  tracker.fake_whitespace_account_for_netlist(sum, nullptr);
  EXPECT_FLOAT_EQ(sum.seven_lut_whitespace, 0);
  EXPECT_TRUE(tracker.is_netlist_real_partition(logic.top()));
  EXPECT_FALSE(tracker.is_netlist_real_partition(nullptr));
}

// ---------------------------------------------------------------- clustering difficulty

// The netlist's atoms as a caller lists them.
std::vector<CDB_ATOM_NODE*> listed_atoms(CDB_ATOM_NETLIST* netlist) {
  std::vector<CDB_ATOM_NODE*> atoms;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);
  return atoms;
}

TEST(CutRptWhitespace, TheClusteringDifficultyIsTheMeanRoundedHalfUp) {
  struct CASE {
    std::vector<int> difficulties;
    int mean;
  } const cases[] = {{{1, 2, 2}, 2}, {{1, 2}, 2}, {{1, 1, 2}, 1}, {{0, 1}, 1}, {{}, 0}};
  for (CASE const& c : cases) {
    LOGIC logic;
    // An atom without a record must be left out of the mean and not counted as 0. Otherwise 1, 2,
    // 2 would give 5 / 4, which rounds to 1 and not to the expected 2.
    logic.lut(1);  // without an account
    std::vector<RECORD> const records = records_with_difficulties(logic, 1, 0, c.difficulties);
    CUT_RPT_WHITESPACE tracker;
    tracker.register_whitespace_for_atoms(static_cast<int>(records.size()), records.data(), 0, nullptr, k_compressed);
    EXPECT_EQ(tracker.get_clustering_difficulty_of_atoms(logic.top()), c.mean) << records.size();
    // The overload with listed atoms walks the list in place of the netlist and must give the same
    // mean.
    EXPECT_EQ(tracker.get_clustering_difficulty_of_atoms(logic.top(), listed_atoms(logic.top())), c.mean)
        << "from the listed atoms, " << records.size();
    EXPECT_EQ(tracker.get_clustering_difficulty_of_atoms(nullptr), 0);
  }
  LOGIC logic;
  logic.lut(1);
  EXPECT_EQ(CUT_RPT_WHITESPACE().get_clustering_difficulty_of_atoms(logic.top()), 0) << "nothing registered";
}

TEST(CutRptWhitespace, AClusteringFromThePreCheckerIsOfDifficultyThree) {
  LOGIC logic;
  std::vector<RECORD> const records = {record(id_of(logic.lut(1)), 0)};
  CUT_RPT_WHITESPACE tracker;
  tracker.register_whitespace_for_atoms(1, records.data(), 0, nullptr, k_estimate);
  // Zero blocks are stored with the pre-checker flag set: the flag alone fixes the difficulty at
  // 3, whatever the records say. A null netlist still gives 0.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, true, false);
  EXPECT_EQ(tracker.get_clustering_difficulty_of_atoms(logic.top()), 3);
  EXPECT_EQ(tracker.get_clustering_difficulty_of_atoms(nullptr), 0);
  // Clears the process-wide flag for the tests that follow. The answer is again 3, this time
  // because record() sets that difficulty.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
  EXPECT_EQ(tracker.get_clustering_difficulty_of_atoms(logic.top()), 3) << "the record's own";
}

// ---------------------------------------------------------------- post-greedy count

std::string const k_no_blocks_line = debug_line(
    "get_post_greedy_count_from_netlist_using_saved_clustering_locations(netlist) returning -1 because clustering "
    "did not store block locations\n");

// Before any clustering store: in a process of its own.
void count_without_clustering_store() {
  LOGIC logic;
  logic.lut(2);
  // Both are set here: this setting asks for the utilization messages, and the debug object below
  // turns on the debug output that carries them.
  CFG_TEST_VALUE const on("logic_util_debug_msgs", "on");
  CUT_DEBUG_OUTPUT const debug;
  std::string const output = stdout_of([&] {
    EXPECT_EQ(CUT_RPT_WHITESPACE().get_post_greedy_count_from_netlist_using_saved_clustering_locations(logic.top()),
              -1);
  });
  EXPECT_EQ(output, k_no_blocks_line);
}
testing::Environment* const l_no_store =
    register_child_process_body("whitespace_post_greedy_without_store", &count_without_clustering_store);

TEST(CutRptWhitespace, NoPostGreedyCountWithoutStoredBlockLocations) {
  PROGRAM_RESULT const child = run_child_process("whitespace_post_greedy_without_store");
  EXPECT_EQ(child.status, 0) << child.output;
}

TEST(CutRptWhitespace, NoPostGreedyCountFromThePreCheckerOrWithoutAllElements) {
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(2);
  // A block is the atom id, the cluster id and the place within the cluster, in that order.
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> const blocks = {{id_of(lut), 3, 0}};
  CUT_RPT_WHITESPACE tracker;
  CFG_TEST_VALUE const on("logic_util_debug_msgs", "on");
  CUT_DEBUG_OUTPUT const debug;
  auto count = [&] {
    return tracker.get_post_greedy_count_from_netlist_using_saved_clustering_locations(logic.top());
  };

  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(1, blocks.data(), true, false);
  EXPECT_EQ(stdout_of([&] { EXPECT_EQ(count(), -1); }),
            debug_line("get_post_greedy_count_from_netlist_using_saved_clustering_locations(netlist) returning -1 "
                       "because blocks came from pre-checker\n"));
  // The last flag says that elements are missing. The stored block is then treated as if there
  // were no locations at all, with the same message as for a process that stored none.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(1, blocks.data(), false, true);
  EXPECT_EQ(stdout_of([&] { EXPECT_EQ(count(), -1); }), k_no_blocks_line);
  // The locations belong to the process, so an empty and ordinary store is put back for the next
  // test.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
}

// Without a device an ALM has four fragments: 0 and 1 form its first half, 2 and 3 its
// second.
TEST(CutRptWhitespace, ThePostGreedyCountIsTwiceTheClusteredAlmsOfCountedLogic) {
  LOGIC logic;
  CDB_ATOM_NODE* full_a = logic.lut(4);
  CDB_ATOM_NODE* full_ff = logic.ff(k_lab_mark, CDB_REGISTER_KIND_LOGIC_CELL);
  CDB_ATOM_NODE* full_b = logic.lut(3);
  CDB_ATOM_NODE* half = logic.lut(2);
  CDB_ATOM_NODE* wire = logic.wire_lut();
  CDB_ATOM_NODE* lutram = logic.atom(CDB_ATOM_WYVREL_LUTRAM_ENUM);
  logic.lut(5);  // not clustered
  // Cluster 7 fills fragments 0, 1 and 2, which is both halves of one ALM. In cluster 8, place 4
  // is fragment 0 of the second ALM and so takes one half. That makes one and a half ALMs, or 3
  // when doubled. The wire LUT, the LUT-RAM and the LUT without a block add nothing.
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> const blocks = {
      {id_of(full_a), 7, 0}, {id_of(full_ff), 7, 1}, {id_of(full_b), 7, 2},
      {id_of(half), 8, 4},   {id_of(wire), 9, 0},    {id_of(lutram), 10, 0}};
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), false,
                                                          false);
  EXPECT_EQ(CUT_RPT_WHITESPACE().get_post_greedy_count_from_netlist_using_saved_clustering_locations(logic.top()), 3);
  // A null netlist has no logic: none of the store's atoms counts.
  EXPECT_EQ(CUT_RPT_WHITESPACE().get_post_greedy_count_from_netlist_using_saved_clustering_locations(nullptr), 0);
  // The pre-checker test comes before the netlist is looked at, so even a null netlist gives -1
  // here and not 0.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), true,
                                                          false);
  EXPECT_EQ(CUT_RPT_WHITESPACE().get_post_greedy_count_from_netlist_using_saved_clustering_locations(nullptr), -1)
      << "from the pre-checker";
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
}

// The post-greedy count as the ALM manager makes it, entry by entry in netlist order.
int post_greedy_count_by_the_alm_manager(CDB_ATOM_NETLIST const* netlist) {
  CUT_RPT_ATOM_LOCATIONS locations(netlist);
  // Loads the stored clustering into the location object; without this step no atom would be found
  // in the loop below.
  locations.get_locations_from_clustered_netlist();
  CUT_ALM_RESOURCE_MANAGER alms;
  CUT_RPT_ALE_UTIL const ale_util(true);
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    long long alm_id = 0;
    int sub_location = 0;
    // The lookup stands last because it fills alm_id and sub_location. An atom that gets past this
    // line has passed the filters and has both values set.
    if (!CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(atom, false) || atom->is_lutram() ||
        !ale_util.get_atom_alm_id_and_alm_sublocation_from_atom_locations(atom, locations, alm_id, sub_location))
      continue;
    ENUM_ALM_FRAGMENT_TYPES fragment = ALM_FRAGMENT_A_LUT;
    ENUM_LUT_TYPES lut = LUT_TYPE_NOT_A_LUT;
    ale_util.prepare_inputs_for_alm_fragment_counting(atom, sub_location, fragment, lut);
    alms.insert_alm_fragment(alm_id, fragment, nullptr, lut);
  }
  // The manager counts in ALMs, where a half-used one is a fraction. Doubling gives half ALMs, so
  // 1.5 becomes 3 and the cast loses nothing.
  return static_cast<int>(2 * alms.get_total_ale_count());
}

// Drawn clusterings of LUTs of every width, registers, wire LUTs, LUT-RAMs and atoms
// left out, crowded into few ALMs so that they share and overfill them.
TEST(CutRptWhitespace, ThePostGreedyCountOfDrawnClusteringsIsTheAlmManagers) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    std::mt19937 random(seed);
    LOGIC logic;
    std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
    for (int i = 0; i < 400; ++i) {
      // Ten equally likely kinds: 0 to 5 are LUTs of 1 to 6 inputs, 6 and 7 registers, 8 a wire
      // LUT and 9 a LUT-RAM.
      unsigned const kind = random() % 10;
      CDB_ATOM_NODE* atom = kind < 6   ? logic.lut(1 + kind)
                            : kind < 8 ? logic.ff(k_lab_mark, CDB_REGISTER_KIND_LOGIC_CELL)
                            : kind < 9 ? logic.wire_lut()
                                       : logic.atom(CDB_ATOM_WYVREL_LUTRAM_ENUM);
      // Leaves about one atom in eight without a block. The rest, about 350, share 20 clusters of
      // 12 places. With four fragments to an ALM that is at most 60 ALMs, so many places are taken
      // more than once.
      if (random() % 8 != 0)
        blocks.push_back({id_of(atom), static_cast<std::int32_t>(random() % 20), static_cast<int>(random() % 12)});
    }
    CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), false,
                                                            false);
    int const expected = post_greedy_count_by_the_alm_manager(logic.top());
    // An empty count would make the comparisons below pass without testing anything.
    EXPECT_GT(expected, 0);
    EXPECT_EQ(CUT_RPT_WHITESPACE().get_post_greedy_count_from_netlist_using_saved_clustering_locations(logic.top()),
              expected)
        << "seed " << seed;
    std::vector<CDB_ATOM_NODE*> const atoms = listed_atoms(logic.top());
    CUT_RPT_ALE_COUNT ale_count;
    CUT_ALE_UTILIZATION_STATISTICS st;
    // The same count through the statistics, which take the atoms from the list in the last
    // argument.
    CUT_RPT_WHITESPACE().get_logic_utilization_stats(st, logic.top(), nullptr, &ale_count, false, true, nullptr, &atoms);
    EXPECT_EQ(st.total_post_greedy_count_from_netlist_using_saved_clustering_locations, expected)
        << "from the listed atoms, seed " << seed;

    CUT_RPT_ATOM_LOCATIONS locations(logic.top());
    locations.get_locations_from_clustered_netlist();
    std::vector<CDB_ATOM_NODE*> lcells;
    // Collects the clustered cells while the locations are loaded. Both go into the reading below,
    // so that the statistics can use them and need not gather them again.
    ale_count.find_bellcrest_pellor_lcells(logic.top(), &locations, &lcells);
    CUT_RPT_WHITESPACE::NETLIST_READING reading;
    // The reading holds pointers to local objects, so the atoms, locations and cells must outlive
    // the calls that use it.
    reading.atoms = &atoms;
    reading.clustered_locations = &locations;
    reading.clustered_lcells = &lcells;
    CUT_RPT_WHITESPACE().get_logic_utilization_stats(st, logic.top(), reading, &ale_count,
                                                     CUT_RPT_WHITESPACE::LAB_CHARGE::BY_HALVES_NEEDED, true);
    EXPECT_EQ(st.total_post_greedy_count_from_netlist_using_saved_clustering_locations, expected)
        << "from the ALE count's listed atoms, seed " << seed;
    // Starts at -1, so the check below shows that the count ahead was really written and not just
    // reported as done.
    int ahead = -1;
    EXPECT_TRUE(CUT_RPT_WHITESPACE().count_post_greedy_ahead(logic.top(), reading, ahead));
    EXPECT_EQ(ahead, expected) << "counted ahead, seed " << seed;
  }
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
}

// With the debug lines asked for, the count is left to the statistics, which write them
// in their place.
TEST(CutRptWhitespace, APostGreedyCountWithDebugLinesIsNotCountedAhead) {
  CFG_TEST_VALUE const debug("logic_util_debug_msgs", "on");
  LOGIC logic;
  // An unlikely starting value: when the call declines, it must leave the caller's variable as it
  // was.
  int count = -7;
  EXPECT_FALSE(CUT_RPT_WHITESPACE().count_post_greedy_ahead(logic.top(), CUT_RPT_WHITESPACE::NETLIST_READING{}, count));
  EXPECT_EQ(count, -7);
}

// Cluster ids around zero (negative ones among them) and ids spread far apart, which
// the count gathers in different ways, give the ALM manager's count as well.
TEST(CutRptWhitespace, ThePostGreedyCountOfNegativeOrScatteredClusterIdsIsTheAlmManagers) {
  // The lambdas in the table capture nothing and so convert to this plain function pointer. Each
  // takes the generator by reference and advances the same sequence as the loop.
  struct CASE {
    char const* name;
    std::int32_t (*cluster)(std::mt19937&);
  };
  // The first case draws ids from -10 to 9. The second has eight ids 300000007 apart, from
  // -1200000000 to 900000049; its largest product, 2100000049, still fits 32 bits. The third mixes
  // ids 0 to 4 with arbitrary 32-bit ones, so dense and sparse ids meet in one count.
  CASE const cases[] = {
      {"around zero", [](std::mt19937& r) { return static_cast<std::int32_t>(r() % 20) - 10; }},
      {"scattered", [](std::mt19937& r) { return static_cast<std::int32_t>(r() % 8) * 300000007 - 1200000000; }},
      {"scattered and close", [](std::mt19937& r) { return static_cast<std::int32_t>(r() % 2 ? r() % 5 : r()); }},
  };
  for (CASE const& c : cases) {
    std::mt19937 random(7);
    LOGIC logic;
    std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
    for (int i = 0; i < 400; ++i) {
      unsigned const kind = random() % 8;
      CDB_ATOM_NODE* atom = kind < 6 ? logic.lut(1 + kind) : logic.ff(k_lab_mark, CDB_REGISTER_KIND_LOGIC_CELL);
      // The values in braces are evaluated from left to right, so the cluster is drawn before the
      // place and the sequence does not depend on the compiler. Here no atom is left out.
      blocks.push_back({id_of(atom), c.cluster(random), static_cast<int>(random() % 12)});
    }
    CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), false,
                                                            false);
    int const expected = post_greedy_count_by_the_alm_manager(logic.top());
    EXPECT_GT(expected, 0) << c.name;
    EXPECT_EQ(CUT_RPT_WHITESPACE().get_post_greedy_count_from_netlist_using_saved_clustering_locations(logic.top()),
              expected)
        << c.name;
  }
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
}

// ---------------------------------------------------------------- logic statistics

// The statistics of a netlist of one atom whose every amount is `amount`, with an empty
// ALE count of a real partition (so that nothing is recoverable by placement).
CUT_ALE_UTILIZATION_STATISTICS stats_of_one_account(float amount) {
  LOGIC logic;
  RECORD r = record(id_of(logic.lut(1)), amount);
  // record() has already set the regpack amount, so with these ten each float of the record holds
  // the same number.
  for (float* f : {&r.other_whitespace_1, &r.six_lut_whitespace, &r.seven_lut_whitespace, &r.eight_lut_whitespace,
                   &r.other_whitespace_2, &r.other_whitespace_3, &r.other_whitespace_4, &r.other_whitespace_5,
                   &r.other_whitespace_6, &r.lutreg_recoverable})
    *f = amount;
  CUT_RPT_WHITESPACE tracker;
  tracker.register_whitespace_for_atoms(1, &r, 0, nullptr, k_compressed);
  CUT_RPT_ALE_COUNT ale_count;
  CUT_ALE_UTILIZATION_STATISTICS st;
  // The first flag charges whole LABs, and the second says that the netlist is a part of the
  // design. With both the netlist and that second flag given, it counts as a real partition.
  tracker.get_logic_utilization_stats(st, logic.top(), nullptr, &ale_count, false, true);
  return st;
}

TEST(CutRptWhitespace, StatisticsRoundEachAmountHalfUp) {
  struct CASE {
    float amount;
    int rounded;
  } const cases[] = {{0.49f, 0}, {0.5f, 1}, {1.49f, 1}, {2.5f, 3}, {0, 0}};
  for (CASE const& c : cases) {
    CUT_ALE_UTILIZATION_STATISTICS const st = stats_of_one_account(c.amount);
    for (int field : {st.eight_lut_whitespace, st.seven_lut_whitespace, st.six_lut_whitespace, st.other_whitespace_1,
                      st.other_whitespace_2, st.other_whitespace_4, st.other_whitespace_3, st.other_whitespace_6})
      EXPECT_EQ(field, c.rounded) << c.amount;
    // The total adds the rounded amounts: eight times 0.5 gives 8, whereas rounding the plain sum
    // would give 4.
    EXPECT_EQ(st.whitespace_total, 8 * c.rounded) << c.amount;
    EXPECT_EQ(st.half_ales_unavailable, 8 * c.rounded) << c.amount;
    // Two amounts can be recovered, the register packing and the LUT-register one. The need is the
    // whitespace less these, so for 2.5 the figures are 24 in total, 6 recoverable and 18 needed.
    EXPECT_EQ(st.recoverable_by_clustering, 2 * c.rounded) << c.amount;
    EXPECT_EQ(st.recoverable_half_ales, 2 * c.rounded) << c.amount;
    EXPECT_EQ(st.half_ales_needed, 6 * c.rounded) << c.amount;
    EXPECT_TRUE(st.netlist_is_real_partition);
  }
}

// Without a device a LAB holds 20 half ALMs.
TEST(CutRptWhitespace, ChargingWholeLabsRaisesNeededAndUnavailableToTheLabs) {
  LOGIC logic;
  CUT_RPT_ALE_COUNT ale_count;
  // Two LABs hold 40 half ALMs, of which 30 are used. Charged by halves the need is 30. Charged
  // whole it rises to 40, and the 10 unused halves become unavailable.
  ale_count.m_logic_lab_count = 2;
  ale_count.m_half_ale_count = 30;
  ale_count.m_logic_half_ales = 30;
  CUT_RPT_WHITESPACE tracker;
  CUT_ALE_UTILIZATION_STATISTICS st;
  tracker.get_logic_utilization_stats(st, logic.top(), nullptr, &ale_count, false, true);
  EXPECT_EQ(st.half_ales_needed, 30);
  EXPECT_EQ(st.half_ales_unavailable, 0);
  tracker.get_logic_utilization_stats(st, logic.top(), nullptr, &ale_count, true, true);
  EXPECT_EQ(st.half_ales_needed, 40);
  EXPECT_EQ(st.half_ales_unavailable, 10);

  // One more LAB holds LUT-RAMs in 6 of its 20 halves, leaving 14 unused. Three whole LABs are 60
  // half ALMs, and 30 of these are beyond the 30 in use.
  ale_count.m_mlab_lab_count = 1;
  ale_count.m_lutram_half_ales = 6;
  tracker.get_logic_utilization_stats(st, logic.top(), nullptr, &ale_count, true, true);
  EXPECT_EQ(st.mlab_unused_half_ales, 14);
  EXPECT_EQ(st.half_ales_needed, 60) << "three LABs";
  EXPECT_EQ(st.half_ales_unavailable, 30);
}

TEST(CutRptWhitespace, PlacementRecoversWhatTheGreedyPackingSaved) {
  LOGIC logic;
  CUT_RPT_ALE_COUNT ale_count;
  // -1 marks a partition without a half-ALM count of its own. The greedy figure of 18 is then
  // used, and 25 - 18 = 7 half ALMs can be recovered by placement.
  ale_count.m_half_ale_count = -1;
  ale_count.m_logic_half_ales = 25;
  cut_rpt_greedy_stats.set_post_greedy_ale_stats(2, 18);
  CUT_RPT_WHITESPACE tracker;
  CUT_ALE_UTILIZATION_STATISTICS st;
  CFG_TEST_VALUE const on("logic_util_debug_msgs", "on");
  CUT_DEBUG_OUTPUT const debug;
  std::string const partition =
      stdout_of([&] { tracker.get_logic_utilization_stats(st, logic.top(), nullptr, &ale_count, false, true); });
  EXPECT_TRUE(st.netlist_is_real_partition);
  EXPECT_EQ(st.recoverable_by_placement, 7) << "a partition without its own count takes the greedy one";
  // Each line must appear exactly once. The first one shows the -1 that causes the fallback, the
  // second the greedy figure taken in its place.
  for (char const* line :
       {"netlist_is_subsection_of_design && is_netlist_real_partition so total_post_greedy_alut_ff_count = "
        "ale_count->get_half_ale_count() = -1\n",
        "total_post_greedy_alut_ff_count = cut_rpt_greedy_stats.get_post_greedy_alut_ff_count() = 18\n",
        "old reporting stats:", "post fit logic count: 25 ", "post greedy logic count: 18 ",
        "alut recoverable due to place total: 7", "alut recoverable : 7"})
    EXPECT_EQ(occurrences(partition, debug_line(line)), 1) << line << partition;

  // With a count of 20 the two modes differ. The whole design still compares with the greedy 18,
  // which gives 7 recoverable and 20 - 7 = 13 needed. The partition compares with its own count,
  // which gives 25 - 20 = 5.
  ale_count.m_half_ale_count = 20;
  std::string const whole =
      stdout_of([&] { tracker.get_logic_utilization_stats(st, logic.top(), nullptr, &ale_count, false, false); });
  EXPECT_FALSE(st.netlist_is_real_partition);
  EXPECT_EQ(st.recoverable_by_placement, 7);
  EXPECT_EQ(st.half_ales_needed, 13);
  EXPECT_EQ(occurrences(whole, "is_netlist_real_partition so"), 0) << whole;
  tracker.get_logic_utilization_stats(st, logic.top(), nullptr, &ale_count, false, true);
  EXPECT_EQ(st.recoverable_by_placement, 5) << "the partition's own count";
  // Sets both greedy figures back to the unset value, because they are shared with the other tests
  // of the process.
  cut_rpt_greedy_stats.set_post_greedy_ale_stats(-1, -1);
}

// Charging whole LABs when hard to cluster takes the clustering difficulty of the same
// walk that sums the accounts: as charging them whole exactly when the difficulty is 3.
TEST(CutRptWhitespace, LabsAreChargedWholeWhenTheAccountsWereHardToCluster) {
  using LAB_CHARGE = CUT_RPT_WHITESPACE::LAB_CHARGE;
  // The means are 2.67, rounded to 3, and 2.33, rounded to 2; no records give 0. In the last case
  // the record says 1, but the pre-checker flag forces 3. Cases one and four are thus the hard
  // ones.
  struct CASE {
    std::vector<int> difficulties;
    bool pre_checker;
  } const cases[] = {{{3, 3, 2}, false}, {{3, 2, 2}, false}, {{}, false}, {{1}, true}};
  for (CASE const& c : cases) {
    LOGIC logic;
    std::vector<RECORD> const records = records_with_difficulties(logic, 2, 0.75f, c.difficulties);
    CUT_RPT_WHITESPACE tracker;
    tracker.register_whitespace_for_atoms(static_cast<int>(records.size()), records.data(), 0, nullptr, k_compressed);
    CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, c.pre_checker, false);
    CUT_RPT_ALE_COUNT ale_count;
    ale_count.m_logic_lab_count = 2;
    ale_count.m_half_ale_count = 6;
    bool const hard = tracker.get_clustering_difficulty_of_atoms(logic.top()) == 3;
    CUT_ALE_UTILIZATION_STATISTICS plain;
    // The reference passes the difficulty test as a plain flag, which needs a separate walk
    // beforehand. The call with the reading has to reach the same figures by itself.
    tracker.get_logic_utilization_stats(plain, logic.top(), nullptr, &ale_count, hard, false);
    std::vector<CDB_ATOM_NODE*> const atoms = listed_atoms(logic.top());
    CUT_RPT_WHITESPACE::NETLIST_READING reading;
    reading.atoms = &atoms;
    CUT_ALE_UTILIZATION_STATISTICS st;
    tracker.get_logic_utilization_stats(st, logic.top(), reading, &ale_count, LAB_CHARGE::WHOLE_WHEN_HARD_TO_CLUSTER,
                                        false);
    EXPECT_EQ(st.half_ales_needed, plain.half_ales_needed) << c.difficulties.size() << " hard " << hard;
    EXPECT_EQ(st.half_ales_unavailable, plain.half_ales_unavailable) << c.difficulties.size();
    EXPECT_EQ(st.recoverable_by_clustering, plain.recoverable_by_clustering) << c.difficulties.size();
    // Without the whole-LAB charge, the need is the 6 half ALMs in use plus the whitespace less
    // what can be recovered. It goes above that sum exactly in the hard cases, so this shows that
    // the two modes really differ here and do not merely agree.
    EXPECT_EQ(st.half_ales_needed > 6 + st.whitespace_total - st.recoverable_half_ales, hard) << c.difficulties.size();
  }
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
}

TEST(CutRptWhitespace, StatisticsNeedAnAleCount) {
  CUT_ALE_UTILIZATION_STATISTICS st;
  // The netlist is null as well, yet the error names the ALE count: that one is required, while a
  // missing netlist is not what gets reported.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_WHITESPACE().get_logic_utilization_stats(st, nullptr, nullptr, nullptr,
                                                                                 false, false)),
            "ale_count != NULL");
}

}  // namespace
