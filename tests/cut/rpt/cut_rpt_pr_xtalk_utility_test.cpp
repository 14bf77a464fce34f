// Partial-reconfiguration crosstalk: the inputs collected for the outside analysis, the
// partitions each one avoids, output-term names and the text report.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_rpt_pr_xtalk_utility_sys.h"
#include "dbcm/dbcm_bundle.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "khd/khd_design.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "temp_dir.h"
#include "u2b2/u2b2_port_map_interface.h"

namespace {

namespace fs = std::filesystem;
using ATOMS = KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>;
using KEYS = KTL_HASH_LITE<unsigned, bool>;
using BOXES = KTL_HASH_LITE<int, CUT_RPT_PR_ROUTE_BBOXES>;
// The tests expect a clock routing node's key to be its number with the top bit set, so node 5 is
// looked up as 0x80000005.
constexpr std::uint32_t k_full_id = 0x80000000u;

// A design whose top partition holds an empty netlist, with its names.
struct PR_DESIGN {
  // The member order matters: state is made from design, and atoms is built on the netlist and
  // name table of state, so each must be declared after what it uses.
  KHD_DESIGN design{nullptr, "rev"};
  KHD_PARTITION_STATE* state;
  NETLIST_BUILDER atoms;

  PR_DESIGN() : state(make_state(design)), atoms(state->get_atom_netlist(), state->get_name_table()) {}
  // Static because it runs in the initialiser list, before the atoms member exists. The partition
  // is handed the unique_ptr, and the raw pointer read back is borrowed, valid as long as design
  // keeps that state.
  static KHD_PARTITION_STATE* make_state(KHD_DESIGN& design) {
    design.get_top_partition()->set_state(std::make_unique<KHD_PARTITION_STATE>("rev"));
    return design.get_top_partition()->get_current_state();
  }
  CDB_ATOM_NETLIST* netlist() const { return state->get_atom_netlist(); }
  CDB_CHIP_DB_ENTRY* chip() const { return state->get_chip_entry(); }
};

// Scope guard over a process-wide flag. The destructor sets the flag to false instead of restoring
// its former value, so two guards must not overlap: the first to end would switch the flag off for
// both.
class PORT_MAP_DB_WITHHELD {
 public:
  PORT_MAP_DB_WITHHELD() { DBCM_BUNDLE_SINGLETON::set_port_map_db_withheld(true); }
  ~PORT_MAP_DB_WITHHELD() { DBCM_BUNDLE_SINGLETON::set_port_map_db_withheld(false); }
};

// Input and output port types share one range of codes: an output type's value is added to the
// largest input type's. If that were 100, the output type of value 3 would get the code 103.
std::uint32_t output_code(DB_OUTPUT_PORT_TYPE port) {
  return static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>()) + static_cast<std::uint32_t>(port);
}

// Each case meets the checks before its own and fails every later one too: the first
// failed check is the one reported.
TEST(CutRptPrXtalkCollect, ChecksComeInOrder) {
  struct CASE {
    char const* expected;
    bool device, port_map_db, port_map, netlist;
  };
  // Each row supplies one thing more than the row before it, so the expected check moves one step
  // down the list. The last row supplies the four listed inputs and stops at the route
  // information, which the loop body withholds.
  CASE const cases[] = {{"bundle != NULL", false, false, false, false},
                        {"port_map_db != NULL", true, false, false, false},
                        {"port_map_interface != NULL", true, true, false, false},
                        {"atom_netlist != NULL", true, true, true, false},
                        {"dygr_route_info != NULL", true, true, true, true}};
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.expected);
    PR_DESIGN d;
    U2B2_PORT_MAP_INTERFACE port_map;
    std::unique_ptr<CURRENT_DEVICE> device(c.device ? new CURRENT_DEVICE() : nullptr);
    // The sense is turned round: the guard is made when the row has no port map database. In the
    // first row both the device and the database are absent, and the device's check must still
    // win.
    std::unique_ptr<PORT_MAP_DB_WITHHELD> withheld(c.port_map_db ? nullptr : new PORT_MAP_DB_WITHHELD());
    if (c.device) DMGR_UTILITY::get_current_device()->get_die_info()->set_route_info_withheld(true);
    // Starts as null so that the delete below does nothing if the call failed before it assigned a
    // network.
    CDB_RE_STITCHED_NETWORK* network = nullptr;
    KEYS keys;
    ATOMS by_id;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(collect_pr_xtalk_data(d.design, c.netlist ? d.netlist() : nullptr,
                                                        c.port_map ? &port_map : nullptr, network, keys, by_id)),
              c.expected);
    delete network;
    // The flag is put back while this iteration's device still exists, since the unique_ptr
    // holding it ends only at the closing brace.
    if (c.device) DMGR_UTILITY::get_current_device()->get_die_info()->set_route_info_withheld(false);
  }
}

// Both maps are filled in advance with entries that differ from what a collection could be
// expected to store, then the collection runs twice. An overwritten entry or one added twice would
// show in the values or the sizes.
TEST(CutRptPrXtalkCollect, GivesTheStitchedNetworkCrfKeysAndAtomsWithoutReplacingEntries) {
  CURRENT_DEVICE const device;
  PR_DESIGN d;
  CDB_ATOM_NODE* driver = d.atoms.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "driver");
  CDB_ATOM_NODE* sink = d.atoms.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "sink");
  CDB_ATOM_OTERM* out = NETLIST_BUILDER::out(driver, DB_COMB_OUT);
  NETLIST_BUILDER::connect(out, NETLIST_BUILDER::in(sink, DB_DATA_A));
  // The routing element 21 is the middle one of the three network nodes expected below: driver,
  // element, sink.
  out->set_routing({21});
  KGL::FOREST<int, int>& crf = *d.chip()->get_crf_re_network();
  int const root = crf.append_root(5);
  crf.append_child(root, 6);
  crf.release_node(crf.append_child(root, 7));  // a free slot: no key
  d.chip()->get_blc_re_network()->append_root(8);

  U2B2_PORT_MAP_INTERFACE port_map;
  KEYS keys;
  // Node 5 of the clock routing network is entered beforehand with the value false, so the
  // collection meets a key that it has to leave as it is.
  keys.insert(5 | k_full_id, false);
  ATOMS by_id;
  // The driver's id deliberately leads to the other atom. If the collection replaced the entry,
  // the lookup below would give driver instead of sink.
  by_id.insert(driver->get_id(), sink);
  for (int run = 0; run < 2; ++run) {
    // The maps live on from run to run, but each run gets a fresh network pointer, and the test
    // has to delete the network it receives.
    CDB_RE_STITCHED_NETWORK* network = nullptr;
    collect_pr_xtalk_data(d.design, d.netlist(), &port_map, network, keys, by_id);
    ASSERT_NE(network, nullptr);
    EXPECT_EQ(network->size(), 3) << "the driver, its element and its sink";
    EXPECT_EQ(network->get_data(network->get_first_root()).key, driver->get_id());
    delete network;
    // The two keys are the seeded 5 and the child 6. The released node 7 and node 8 of the other
    // network add none, and the second run leaves the size unchanged.
    EXPECT_EQ(keys.size(), 2u);
    EXPECT_FALSE(keys.find(5 | k_full_id)->second) << "a key already present keeps its entry";
    EXPECT_TRUE(keys.exists(6 | k_full_id));
    EXPECT_FALSE(keys.exists(7 | k_full_id));
    EXPECT_FALSE(keys.exists(8 | k_full_id)) << "only the clock routing network's nodes";
    EXPECT_EQ(by_id.size(), 2u);
    EXPECT_EQ(by_id.find(driver->get_id())->second, sink) << "the first atom of an id keeps it";
    EXPECT_EQ(by_id.find(sink->get_id())->second, sink);
  }
}

// Partitions: top "|" (0); a (1) and c (3) below it; b (2) below a.
struct PARTITIONS {
  // The members are initialised from top to bottom, which gives the partitions their ids in order
  // of creation; b also needs a to exist as its parent. Reordering the declarations would break
  // the numbers used in the tests.
  KHD_DESIGN design{nullptr, "rev"};
  KHD_PARTITION* top = design.get_top_partition();
  KHD_PARTITION* a = design.add_partition("a", nullptr);
  KHD_PARTITION* b = design.add_partition("b", a);
  KHD_PARTITION* c = design.add_partition("c", nullptr);
  std::vector<KHD_PARTITION*> all{top, a, b, c};

  // The boxes are derived from the id, so a box filed under the wrong partition is noticed: id 2
  // gives (2, 2, 3, 4) and (0, 0, 2, 2), id 3 gives (3, 3, 4, 5) and (0, 0, 3, 3).
  static CUT_RPT_PR_ROUTE_BBOXES boxes_of(int id) { return {{id, id, id + 1, id + 2}, {0, 0, id, id}}; }
  BOXES boxes() const {
    BOXES map;
    for (KHD_PARTITION const* p : all) map.insert(p->get_id(), boxes_of(p->get_id()));
    return map;
  }
};

TEST(CutRptPrXtalkAvoidance, LeavesOutThePartitionAndItsAncestors) {
  PARTITIONS p;
  struct CASE {
    KHD_PARTITION const* partition;
    std::vector<int> listed;
  };
  // For b, the partition itself, its parent a and the top drop out, which leaves 3. For a, the
  // child b stays in the list, because descendants are not left out. The top has no ancestors, so
  // the three others remain.
  for (CASE const& c : {CASE{p.b, {3}}, CASE{p.a, {2, 3}}, CASE{p.c, {1, 2}}, CASE{p.top, {1, 2, 3}}}) {
    SCOPED_TRACE(c.partition->get_name());
    CUT_RPT_PR_AVOIDANCE_LIST expected;
    for (int id : c.listed) expected.emplace_back(id, PARTITIONS::boxes_of(id));
    EXPECT_EQ(get_avoidance_pr_partitions(c.partition, p.all, p.boxes()), expected);
  }
  // The vector now runs c, b, a, top. With c first in the result, the order is seen to come from
  // the argument and not from the ids.
  std::vector<KHD_PARTITION*> reversed(p.all.rbegin(), p.all.rend());
  CUT_RPT_PR_AVOIDANCE_LIST const listed = get_avoidance_pr_partitions(p.top, reversed, p.boxes());
  ASSERT_EQ(listed.size(), 3u);
  EXPECT_EQ(listed.front().first, 3) << "in the vector's order";
}

TEST(CutRptPrXtalkAvoidance, AListedPartitionWithoutBoxesIsAnInternalError) {
  PARTITIONS p;
  BOXES boxes = p.boxes();
  boxes.erase(p.a->get_id());
  // Seen from the top, a belongs in the list, and looking up its missing boxes fails the check.
  // Seen from b, the same a is an ancestor and is skipped, so its missing entry does no harm and
  // just c is listed.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(get_avoidance_pr_partitions(p.top, {p.c, p.a}, boxes)),
            "pr_route_bbox != pr_route_bboxes.end()");
  EXPECT_EQ(get_avoidance_pr_partitions(p.b, {p.c, p.a}, boxes).size(), 1u) << "an ancestor needs no boxes";
}

TEST(CutRptPrXtalkOtermName, NamesTheDrivingTermOrNothing) {
  PR_DESIGN d;
  CDB_ATOM_NODE* atom = d.atoms.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "u");
  NETLIST_BUILDER::out(atom, DB_COMB_OUT)->set_instance_name(d.atoms.names().create_path("top|u|q"));
  CDB_ATOM_NODE* unnamed = d.atoms.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "v");
  // The term is created but never given a name, which is a different case from a term that does
  // not exist. Both must give an empty string.
  NETLIST_BUILDER::out(unnamed, DB_COMB_OUT);
  ATOMS by_id;
  by_id.insert(atom->get_id(), atom);
  by_id.insert(unnamed->get_id(), unnamed);
  struct CASE {
    char const* what;
    CDB_RE_STITCHED_NETWORK_NODE node;
    char const* name;
  };
  // The index is taken from the low 16 bits: 0x70000 & 0xFFFF is 0, so the second case finds the
  // same term as the first. The failing lookups, whether of atom, type or index, are expected to
  // give an empty string and no internal error.
  CASE const cases[] = {
      {"named driving term", {atom->get_id(), output_code(DB_COMB_OUT), 0}, "top|u|q"},
      {"index in the low 16 bits", {atom->get_id(), output_code(DB_COMB_OUT), 0x70000}, "top|u|q"},
      {"term without a name", {unnamed->get_id(), output_code(DB_COMB_OUT), 0}, ""},
      {"no term of that index", {atom->get_id(), output_code(DB_COMB_OUT), 3}, ""},
      {"no term of that type", {atom->get_id(), output_code(DB_REG_OUT), 0}, ""},
      {"an input term's code", {atom->get_id(), DB_DATA_A, 0}, ""},
      {"a code past the output types", {atom->get_id(), 0xFFFFFFF0u, 0}, ""},
      {"an atom not in the map", {atom->get_id() + 100, output_code(DB_COMB_OUT), 0}, ""},
  };
  for (CASE const& c : cases) EXPECT_EQ(get_oterm_name(c.node, by_id), c.name) << c.what;
}

// Partitions "pr_a" (1) and "pr_b" (2), and a driving term named "top|u|q".
struct REPORT_FIXTURE {
  PR_DESIGN d;
  TEMP_DIR dir;
  ATOMS by_id;
  CDB_RE_STITCHED_NETWORK_NODE driver;

  REPORT_FIXTURE() {
    // The top partition already has id 0, so these two get 1 and 2, the numbers by which the
    // records in the report tests refer to them.
    d.design.add_partition("pr_a", nullptr);
    d.design.add_partition("pr_b", nullptr);
    CDB_ATOM_NODE* atom = d.atoms.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "u");
    NETLIST_BUILDER::out(atom, DB_COMB_OUT)->set_instance_name(d.atoms.names().create_path("top|u|q"));
    by_id.insert(atom->get_id(), atom);
    driver = {atom->get_id(), output_code(DB_COMB_OUT), 0};
  }
  // Writes to the same path on each call, so a test that loops over cases relies on a new report
  // replacing the one before it.
  std::string report(CUT_RPT_PR_XTALK_STATS stats, std::vector<CUT_RPT_PR_XTALK_PARTITION> partitions) {
    EXPECT_TRUE(dump_pr_xtalk_info(path(), d.design, stats, partitions, by_id));
    return dir.read("xtalk.rpt");
  }
  std::string path() const { return dir.file("xtalk.rpt"); }
};

// The opening lines for the counts {1, 1, 0}, shared by the tests that vary what comes after them.
std::string const k_counts_1_1_0 =
    "Number of Potential Aggressed Nodes: 1\nNumber of Potential Aggressed Nets: 1\n"
    "Number of Potential Aggressed Nets From Multiple PR Partitions: 0\n";

TEST(CutRptPrXtalkReport, NoPartitionGivesTheThreeCountLines) {
  REPORT_FIXTURE f;
  // The three numbers are printed in the order nodes, nets, nets from multiple partitions. They
  // are different so that swapped fields would show.
  EXPECT_EQ(f.report({7, 3, 2}, {}),
            "Number of Potential Aggressed Nodes: 7\nNumber of Potential Aggressed Nets: 3\n"
            "Number of Potential Aggressed Nets From Multiple PR Partitions: 2\n");
}

TEST(CutRptPrXtalkReport, APartitionsNetWithANodeAndItsAggressor) {
  REPORT_FIXTURE f;
  // The leading 1 of the net and of its node marks them as reported. Node 4711 has the aggressor
  // 815 from partition 2, printed as pr_b. The last 1 is the node count printed in the net's
  // heading.
  CUT_RPT_PR_XTALK_NET net{1, f.driver, {{1, 4711, {{815, 2}}}}, {2}, 1};
  EXPECT_EQ(f.report({1, 1, 0}, {{{net}, 1}}),
            "Number of Potential Aggressed Nodes: 1\nNumber of Potential Aggressed Nets: 1\n"
            "Number of Potential Aggressed Nets From Multiple PR Partitions: 0\n\n*** pr_a ***\n\n"
            "Net: Oterm: top|u|q\n===\n# Potential Aggressed Nodes: 1\nAggressor Partitions: [ pr_b ]\n===\n"
            "Node: 4711\n\tAggressor: 815 from Partition: pr_b\n\n\n\n");
}

TEST(CutRptPrXtalkReport, PartsWithoutContentsAndUnreportedRecords) {
  REPORT_FIXTURE f;
  std::string const net_head = "Net: Oterm: top|u|q\n===\n# Potential Aggressed Nodes: 1\n";
  // The leading 0 marks the node as not reported, so neither it nor its aggressor 98 may appear in
  // the text.
  CUT_RPT_PR_XTALK_NODE const quiet{0, 99, {{98, 2}}};
  struct CASE {
    char const* what;
    std::vector<CUT_RPT_PR_XTALK_NET> nets;
    std::string after_header;
  };
  // The node count in the heading comes from the record's last field and not from the node list:
  // nets with an empty list still print 1. Aggressor partitions keep the order of their list, so
  // {2, 1} gives pr_b before pr_a. A term index of 4 finds no name, yet the net's lines are still
  // printed.
  CASE const cases[] = {
      {"no net", {}, "\n"},
      {"a net not reported", {{0, f.driver, {{1, 5, {{6, 2}}}}, {2}, 1}}, "\n"},
      {"no aggressor partition", {{1, f.driver, {}, {}, 1}}, net_head + "Aggressor Partitions: [ ]\n===\n\n\n"},
      {"two aggressor partitions", {{1, f.driver, {}, {2, 1}, 1}},
       net_head + "Aggressor Partitions: [ pr_b pr_a ]\n===\n\n\n"},
      {"a node without aggressors and one not reported", {{1, f.driver, {{1, 12, {}}, quiet}, {}, 1}},
       net_head + "Aggressor Partitions: [ ]\n===\nNode: 12\n\n\n\n"},
      {"a term without a name", {{1, {f.driver.key, f.driver.port_code, 4}, {}, {}, 1}},
       "Net: Oterm: \n===\n# Potential Aggressed Nodes: 1\nAggressor Partitions: [ ]\n===\n\n\n"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(f.report({1, 1, 0}, {{c.nets, 1}}), k_counts_1_1_0 + "\n*** pr_a ***\n\n" + c.after_header);
  }
}

TEST(CutRptPrXtalkReport, AnEarlierReportIsReplacedWhole) {
  REPORT_FIXTURE f;
  // The old text is much longer than the new report, so a writer that overwrote the file without
  // cutting it would leave a tail of x behind.
  f.dir.write("xtalk.rpt", std::string(10000, 'x'));
  EXPECT_EQ(f.report({1, 1, 0}, {}), k_counts_1_1_0);
  EXPECT_EQ(std::distance(fs::directory_iterator(f.dir.path()), fs::directory_iterator()), 1) << "no temporary left";
}

TEST(CutRptPrXtalkReport, AnythingButARegularFileIsLeftAlone) {
  struct CASE {
    char const* what;
    // A plain function pointer is enough, since the lambdas below capture nothing and get the
    // directory as an argument.
    void (*make)(TEMP_DIR const&);
    char const* reason;
  };
  CASE const cases[] = {
      {"directory", [](TEMP_DIR const& dir) { fs::create_directory(dir.file("xtalk.rpt")); }, "it is a directory"},
      {"symbolic link",
       [](TEMP_DIR const& dir) {
         dir.write("target", "kept");
         fs::create_symlink(dir.file("target"), dir.file("xtalk.rpt"));
       },
       "it is a symbolic link"},
      {"named pipe", [](TEMP_DIR const& dir) { ASSERT_EQ(::mkfifo(dir.file("xtalk.rpt").c_str(), 0600), 0); },
       "it is a named pipe"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    REPORT_FIXTURE f;
    c.make(f.dir);
    // symlink_status looks at the path itself. A call that follows links would report the type of
    // the target and miss a link that had been replaced by a file.
    fs::file_status const before = fs::symlink_status(f.path());
    std::vector<CUT_RPT_PR_XTALK_PARTITION> none;
    CUT_DEBUG_OUTPUT const debug;
    // Starts as true, so the false expected below can come from the call alone.
    bool written = true;
    // The named pipe also tests the order of steps: an ordinary open of a pipe for writing waits
    // until there is a reader, so the kind of file has to be found out before such an open or the
    // test would hang.
    std::string const output =
        stdout_of([&] { written = dump_pr_xtalk_info(f.path(), f.d.design, {1, 1, 0}, none, f.by_id); });
    EXPECT_FALSE(written);
    EXPECT_EQ(output, "Debug (CUT): PR crosstalk report \"" + f.path() + "\" not written: " + c.reason + "\n");
    EXPECT_EQ(fs::symlink_status(f.path()).type(), before.type());
    if (fs::is_directory(fs::symlink_status(f.path()))) {
      EXPECT_TRUE(fs::is_empty(f.path()));
    }
    // The target exists in the symbolic link case alone. Its unchanged text shows that nothing was
    // written through the link.
    if (fs::exists(f.dir.file("target"))) {
      EXPECT_EQ(f.dir.read("target"), "kept");
    }
  }
}

TEST(CutRptPrXtalkReport, AFileThatCannotBeWrittenAnswersFalseWithTheReason) {
  REPORT_FIXTURE f;
  std::string const path = f.dir.file("missing/xtalk.rpt");
  std::vector<CUT_RPT_PR_XTALK_PARTITION> none;
  CUT_DEBUG_OUTPUT const debug;
  bool written = true;
  std::string const output = stdout_of([&] { written = dump_pr_xtalk_info(path, f.d.design, {}, none, f.by_id); });
  EXPECT_FALSE(written);
  // rfind with position 0 tests for a prefix. What follows the path is the reason for the failure,
  // whose wording the test leaves open.
  EXPECT_EQ(output.rfind("Debug (CUT): PR crosstalk report \"" + path + "\" not written: " + path + ": ", 0), 0u)
      << output;
  // The writer must not create the missing parent directory on its own.
  EXPECT_FALSE(fs::exists(f.dir.file("missing")));
}

}  // namespace
