// The simple connection router: which connections it finds, the order it creates
// them in, the routing database and the route forest, and its debug dumps.
#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_re_routing.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_debug_output.h"
#include "cut_re_dumper_sys.h"
#include "cut_simple_fcd_router_sys.h"
#include "dev/dev_die_info.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "temp_dir.h"

namespace {

using WIRES = std::vector<std::uint32_t>;
// A route forest as its trees in root order: each root's data with its children's.
using TREES = std::vector<std::pair<int, std::vector<int>>>;

// Siblings of the first root are the other roots, so the outer loop visits the trees in order. The
// walk goes one level down, which is enough for a connection of source wire and sink wire;
// grandchildren would not be listed.
TREES trees_of(KGL::FOREST<int, int> const& forest) {
  TREES trees;
  for (int root = forest.get_first_root(); root != forest.NONE; root = forest.get_next_sibling(root)) {
    std::vector<int> children;
    for (int child = forest.get_first_child(root); child != forest.NONE; child = forest.get_next_sibling(child)) {
      // The parent link is checked too, since comparing data alone would miss a child that is
      // listed under a root but points elsewhere.
      EXPECT_EQ(forest.get_parent(child), root);
      children.push_back(forest.get_data(child));
    }
    trees.emplace_back(forest.get_data(root), children);
  }
  return trees;
}

// The top bit of a 32-bit wire id, above the index. The fan-out table, the excluded set and the
// forest use the index, so k_bit31 | 11 appears there as 11.
std::uint32_t const k_bit31 = 0x80000000u;

// A chip entry on the current device, a routing graph of test fan-outs and a router
// whose callables answer the wires given to each term.
class FCD_ROUTER : public testing::Test {
 protected:
  // The router gets bare pointers to the fixture's members, and its callables capture this, so
  // neither the router nor a copy of it may be used after the fixture is gone.
  FCD_ROUTER() {
    m_router.m_chip_db = &m_chip;
    m_router.m_route_info = &m_route;
    m_router.m_network = &m_forest;
    m_router.m_routing = &m_routing;
    // A term missing from the map leaves the output as the router passed it in. The maps are
    // filled before a run and are just read during it, so concurrent calls do not disturb them.
    m_router.m_get_source_wires = [this](CDB_ATOM_OTERM const* oterm, WIRES* wires) {
      ++m_source_calls;
      if (auto const it = m_source_wires.find(oterm); it != m_source_wires.end()) *wires = it->second;
    };
    m_router.m_get_sink_wire = [this](CDB_ATOM_ITERM const* iterm, std::uint32_t* wire) {
      ++m_sink_calls;
      if (auto const it = m_sink_wire.find(iterm); it != m_sink_wire.end()) *wire = it->second;
    };
  }

  CDB_ATOM_NETLIST& netlist() { return *m_chip.get_atom_netlist(); }
  CDB_ATOM_NODE* cell() { return netlist().create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM); }
  // A register marked VLRG at that site index of the die.
  CDB_ATOM_NODE* vlrg_register(int site) {
    CDB_ATOM_NODE* ff = netlist().create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
    ff->set_type_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_TYPE_NAMESPACE), "FF"));
    ff->set_mode_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE), "VLRG"));
    // The site is stored under the FF element, but what the tests vary is whether the same index
    // also names a LAB site.
    ff->set_location(DEV_ELEMENT_FF, site);
    return ff;
  }
  // The first site index that names no LAB site of the current die.
  int beyond_the_labs() const {
    // Site indices start at 0, so the number of LAB sites is the first index past them: with 100
    // sites, 0 to 99 are valid and the answer is 100.
    return static_cast<int>(m_device.device().get_die_info()->get_place_info()->get_gids_of(DEV_ELEMENT_LAB).size());
  }
  // The driver's output term with the wires it drives from.
  CDB_ATOM_OTERM* driver(CDB_ATOM_NODE* atom, WIRES wires) {
    // An existing output term is reused, so calling this again for the same atom replaces its
    // wires and does not add a second driver.
    CDB_ATOM_OTERM* oterm = atom->get_output_term_by_type(DB_COMB_OUT, 0);
    if (!oterm) oterm = atom->create_output_term(DB_COMB_OUT, 0);
    m_source_wires[oterm] = std::move(wires);
    return oterm;
  }
  // A new input term of the sink, fed by the driver, on that sink wire.
  CDB_ATOM_ITERM* sink(CDB_ATOM_OTERM* driver, CDB_ATOM_NODE* atom, std::uint32_t wire) {
    // The present slot count serves as the port index, so two sinks on one atom get different
    // ports and can be told apart in the routing dump.
    CDB_ATOM_ITERM* iterm = atom->create_input_term(DB_DATA_A, static_cast<unsigned short>(atom->get_num_iterm_slots()));
    // Without this link the driver has no fan-out and the router does not even ask for its source
    // wires.
    driver->insert_fanout(iterm);
    m_sink_wire[iterm] = wire;
    return iterm;
  }
  void fanouts(std::uint32_t wire, std::vector<DYGR_ROUTE_FANOUT> edges) { m_route.set_fanouts(wire, std::move(edges)); }

  // Runs the router with debug output on and answers the router's debug line.
  std::string work() {
    CUT_DEBUG_OUTPUT const debug;
    testing::internal::CaptureStdout();
    m_router.work();
    std::string const out = testing::internal::GetCapturedStdout();
    std::string const prefix = "Debug (CUT): CUT_SIMPLE_FCD_ROUTER generated ";
    std::size_t const at = out.find(prefix);
    // Keeps the text between the prefix and the line end, such as "2 FCD connection". If the
    // prefix is absent the whole output is returned, so a failed comparison shows what was printed
    // instead.
    return at == std::string::npos ? out : out.substr(at + prefix.size(), out.find('\n', at) - at - prefix.size());
  }

  // Declaration order matters here: members are built from top to bottom, so the current device is
  // there before the chip entry, m_place before the m_route that takes it, and m_chip before the
  // handle on its routing.
  CURRENT_DEVICE m_device;
  CDB_CHIP_DB_ENTRY m_chip;
  DYGR_PLACE_INFO m_place;
  DYGR_ROUTE_INFO m_route{m_place};
  KGL::FOREST<int, int> m_forest;
  CDB_RE_ROUTING_HANDLE m_routing{m_chip.get_routing()};
  CUT_SIMPLE_FCD_ROUTER m_router;
  std::map<CDB_ATOM_OTERM const*, WIRES> m_source_wires;
  std::map<CDB_ATOM_ITERM const*, std::uint32_t> m_sink_wire;
  // Atomic, so the counts stay exact when the router calls the callables from several threads.
  std::atomic<int> m_source_calls{0};
  std::atomic<int> m_sink_calls{0};
};

constexpr DYGR_ROUTE_FANOUT fabric(std::uint32_t id) { return {id, DYGR_TOP_LEVEL_GRAPH_FABRIC}; }

TEST_F(FCD_ROUTER, ASinkOnAFanOutOfTwoSourceWiresGetsAConnectionForEach) {
  CDB_ATOM_OTERM* out = driver(cell(), {11, 12});
  sink(out, cell(), 20);
  fanouts(11, {fabric(20)});
  // Wire 30 is reachable but belongs to no sink, so it must yield nothing; the match on 20 is
  // found although it is not the first edge.
  fanouts(12, {fabric(30), fabric(20)});
  EXPECT_EQ(work(), "2 FCD connection");
  EXPECT_EQ(trees_of(m_forest), (TREES{{11, {20}}, {12, {20}}}));

  KGL::FOREST<int, int> again;
  m_router.m_network = &again;
  // Excluding source wire 11 drops its connection and leaves the one from 12. The new forest keeps
  // the first run's trees out of the comparison.
  m_router.m_excluded_wires.insert(11);
  EXPECT_EQ(work(), "1 FCD connection");
  EXPECT_EQ(trees_of(again), (TREES{{12, {20}}}));
}

TEST_F(FCD_ROUTER, ASecondRunAddsItsTreesAfterTheFirst) {
  sink(driver(cell(), {11}), cell(), 20);
  fanouts(11, {fabric(20)});
  work();
  work();
  // A run neither clears the forest nor merges duplicates: the same connection is simply there
  // twice.
  EXPECT_EQ(trees_of(m_forest), (TREES{{11, {20}}, {11, {20}}}));
}

TEST_F(FCD_ROUTER, ConnectionsAreMadeInDriverIdOrderWhateverTheThreads) {
  // Netlist order 3, 9, 5 by id: the last driver takes the id a placeholder freed.
  CDB_ATOM_NODE* first = cell();
  CDB_ATOM_NODE* placeholder = cell();
  CDB_ATOM_NODE* last = cell();
  // Freeing this id lets the node created next take it, which puts an id between first and last at
  // the end of the netlist. The assertions below stop the test if ids are not reused that way.
  netlist().destroy_node(placeholder);
  CDB_ATOM_NODE* middle = cell();
  ASSERT_LT(first->get_id(), middle->get_id());
  ASSERT_LT(middle->get_id(), last->get_id());
  std::vector<std::pair<CDB_ATOM_NODE*, std::uint32_t>> const drivers = {{first, 3}, {last, 9}, {middle, 5}};
  for (auto const& [atom, wire] : drivers) {
    CDB_ATOM_OTERM* out = driver(atom, {wire});
    sink(out, cell(), wire + 100);
    sink(out, cell(), wire + 200);
    // The edges are listed in the reverse order of the sinks, so a result that followed the
    // fan-out list would come out as 203 before 103.
    fanouts(wire, {fabric(wire + 200), fabric(wire + 100)});
  }
  // Two connections from one source wire stay two trees; they are not joined under a shared root.
  TREES const expected = {{3, {103}}, {3, {203}}, {5, {105}}, {5, {205}}, {9, {109}}, {9, {209}}};
  // The arena sets how many threads may take part. Results gathered in order of completion could
  // differ between runs, so the same list is expected at both sizes.
  for (int threads : {2, 16}) {
    KGL::FOREST<int, int> forest;
    m_router.m_network = &forest;
    tbb::task_arena(threads).execute([&] { work(); });
    EXPECT_EQ(trees_of(forest), expected) << threads << " threads";
  }
}

TEST_F(FCD_ROUTER, OnlyFabricFanOutsQualify) {
  CDB_ATOM_OTERM* out = driver(cell(), {11});
  sink(out, cell(), 20);
  sink(out, cell(), 21);
  sink(out, cell(), 22);
  // All three sinks are on fan-outs of wire 11, but the edges to 20 and 22 carry another graph
  // value, which leaves 21.
  fanouts(11, {{20, DYGR_TOP_LEVEL_GRAPH_FABRIC + 1}, fabric(21), {22, DYGR_TOP_LEVEL_GRAPH_NONE}});
  EXPECT_EQ(work(), "1 FCD connection");
  EXPECT_EQ(trees_of(m_forest), (TREES{{11, {21}}}));
}

TEST_F(FCD_ROUTER, TermsWithoutWiresArePassedOver) {
  CDB_ATOM_NODE* no_fanout = cell();
  driver(no_fanout, {11});
  CDB_ATOM_OTERM* no_wires = driver(cell(), {});
  sink(no_wires, cell(), 20);
  CDB_ATOM_OTERM* out = driver(cell(), {12});
  sink(out, cell(), CUT_SIMPLE_FCD_ROUTER::NO_WIRE);
  sink(out, cell(), 20);
  fanouts(11, {fabric(20)});
  // The fan-out list contains NO_WIRE as well, so a router that merely looked for equal ids would
  // connect the sink without a wire. That value has to be ruled out before matching.
  fanouts(12, {fabric(20), fabric(CUT_SIMPLE_FCD_ROUTER::NO_WIRE)});
  EXPECT_EQ(work(), "1 FCD connection");
  EXPECT_EQ(trees_of(m_forest), (TREES{{12, {20}}}));
  EXPECT_EQ(m_source_calls, 2);  // not for the term without fan-out
  EXPECT_EQ(m_sink_calls, 2);    // not for the fan-outs of the term without wires
}

TEST_F(FCD_ROUTER, RecordsCompareFullIdsAndConnectionsTakeTheirIndices) {
  // The source's fan-outs are found under index 11, without the top bit. Sink k_bit31 | 20 equals
  // the recorded id in full, while sink 20 shares just its index and gets no connection.
  CDB_ATOM_OTERM* out = driver(cell(), {k_bit31 | 11});
  sink(out, cell(), k_bit31 | 20);
  sink(out, cell(), 20);
  fanouts(11, {fabric(k_bit31 | 20)});
  EXPECT_EQ(work(), "1 FCD connection");
  EXPECT_EQ(trees_of(m_forest), (TREES{{11, {20}}}));

  KGL::FOREST<int, int> excluded;
  m_router.m_network = &excluded;
  // Exclusion goes by index too: 11 in the set also stops the source whose id is k_bit31 | 11.
  m_router.m_excluded_wires.insert(11);
  EXPECT_EQ(work(), "0 FCD connection");
}

TEST_F(FCD_ROUTER, AVlrgRegisterIsRoutableOnlyAtALabSite) {
  struct CASE {
    char const* what;
    bool driver_at_lab;
    bool sink_at_lab;
    TREES expected;
  } const cases[] = {
      {"both at LAB sites", true, true, {{11, {20}}}},
      {"driver elsewhere", false, true, {}},
      {"sink elsewhere", true, false, {}},
  };
  for (CASE const& c : cases) {
    {
      KGL::FOREST<int, int> forest;
      m_router.m_network = &forest;
      CDB_ATOM_NODE* from = vlrg_register(c.driver_at_lab ? 0 : beyond_the_labs());
      CDB_ATOM_NODE* to = vlrg_register(c.sink_at_lab ? 1 : beyond_the_labs());
      CDB_ATOM_OTERM* out = driver(from, {11});
      sink(out, to, 20);
      fanouts(11, {fabric(20)});
      work();
      EXPECT_EQ(trees_of(forest), c.expected) << c.what;
      // Both registers leave the netlist before the next case; a pair left at LAB sites would go
      // on producing its connection in later forests.
      netlist().destroy_node(from);
      netlist().destroy_node(to);
    }
  }
}

TEST_F(FCD_ROUTER, ANetlistWithoutRoutableAtomsGetsNothing) {
  CDB_ATOM_NODE* box = netlist().create_node(CDB_ATOM_HIER_BLACKBOX_ENUM);
  // Neither end can be routed here: the driver is a black box and the sink a VLRG register off the
  // LAB sites. Wires and fan-outs do match, so the missing connection is due to the atoms.
  sink(driver(box, {11}), vlrg_register(beyond_the_labs()), 20);
  fanouts(11, {fabric(20)});
  EXPECT_EQ(work(), "0 FCD connection");
  EXPECT_EQ(m_forest.get_first_root(), m_forest.NONE);
}

TEST_F(FCD_ROUTER, TheRoutingDatabaseGetsSourceSinkAndBothWires) {
  CFG_TEST_VALUE const database("cdb_re_use_routing_database", "on");
  CDB_ATOM_NODE* from = cell();
  CDB_ATOM_OTERM* out = driver(from, {11});
  CDB_ATOM_NODE* to = cell();
  CDB_ATOM_ITERM* first = sink(out, to, 20);
  CDB_ATOM_ITERM* second = sink(out, to, 21);
  fanouts(11, {fabric(20), fabric(21)});
  EXPECT_EQ(work(), "2 FCD connection");
  // The first connection adds four entries: source, two wires and sink. The second has the same
  // source and adds three, which makes seven; the dump below likewise shows one source line and
  // wire 11 twice.
  EXPECT_EQ(m_chip.get_routing()->get_change_count(), 4u + 3u);
  EXPECT_TRUE(m_routing.are_wires_changed());
  EXPECT_TRUE(m_routing.are_terminals_changed());
  std::ostringstream dump;
  m_chip.get_routing()->debug_dump(dump, CDB_RE_ROUTING_VLRG_SKIP{});
  std::string const src = "source " + std::to_string(from->get_id()) + " " + std::to_string(int(DB_COMB_OUT)) + ".0\n";
  auto const sink_line = [to](CDB_ATOM_ITERM const* iterm) {
    return "sink " + std::to_string(to->get_id()) + " " + std::to_string(int(DB_DATA_A)) + "." +
           std::to_string(iterm->get_port_index()) + "\n";
  };
  EXPECT_EQ(dump.str(), src + "  wire 11\n    wire 20\n      " + sink_line(first) + "  wire 11\n    wire 21\n      " +
                            sink_line(second));
  // With the database on, connections go there instead of into the forest.
  EXPECT_EQ(m_forest.size(), 0);
}

TEST_F(FCD_ROUTER, TheSwitchDumpsBeforeAndAfter) {
  struct CASE {
    char const* database;
    char const* dump_switch;
    std::vector<std::string> files;
  } const cases[] = {
      {"off", "on", {"cut_post_fcd_router.fcd", "pre_simple_fcd_router.fcd"}},
      {"on", "on", {"cut_post_fcd_router.rt", "cut_pre_fcd_router.rt"}},
      {"off", "off", {}},
      {"on", "off", {}},
  };
  sink(driver(cell(), {11}), cell(), 20);
  fanouts(11, {fabric(20)});
  // The forest is new for each case, but the routing database belongs to the shared chip entry.
  // The "on" case that dumps comes before the other "on" case, so its pre-dump sees a database
  // without earlier connections.
  for (CASE const& c : cases) {
    TEMP_DIR const dir;
    // The dump names carry no directory, so the working directory decides where the files land.
    CURRENT_DIRECTORY const here(dir.path());
    CFG_TEST_VALUE const database("cdb_re_use_routing_database", c.database);
    CFG_TEST_VALUE const dump_switch("cut_simple_fcd_router_dump_network", c.dump_switch);
    KGL::FOREST<int, int> forest;
    m_router.m_network = &forest;
    work();
    std::vector<std::string> files;
    for (auto const& entry : std::filesystem::directory_iterator(dir.path())) files.push_back(entry.path().filename());
    // Directory iteration has no set order. Sorting also puts the post-dump at index 0 and the
    // pre-dump at index 1 for both kinds of file, which the checks below depend on.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, c.files) << "database " << c.database << ", switch " << c.dump_switch;
    if (files.size() == 2) {
      EXPECT_TRUE(dir.read(files[1]).empty()) << "the pre-dump precedes the connections";
    }
    if (files.size() == 2) {
      EXPECT_FALSE(dir.read(files[0]).empty()) << "the post-dump holds them";
    }
  }
}

TEST_F(FCD_ROUTER, MissingMembersAndDeviceAreInternalErrors) {
  struct CASE {
    std::function<void(CUT_SIMPLE_FCD_ROUTER&)> spoil;
    char const* text;
  } const cases[] = {
      {[](CUT_SIMPLE_FCD_ROUTER& r) { r.m_chip_db = nullptr; }, "m_chip_db"},
      {[](CUT_SIMPLE_FCD_ROUTER& r) { r.m_route_info = nullptr; }, "m_route_info"},
      {[](CUT_SIMPLE_FCD_ROUTER& r) { r.m_network = nullptr; }, "m_network"},
      {[](CUT_SIMPLE_FCD_ROUTER&) { DMGR_UTILITY::destroy_device(); }, "device"},
  };
  for (CASE const& c : cases) {
    // Spoiling a copy leaves m_router complete for the next case. Destroying the device is not
    // limited to the copy, which is why that case has to be the last.
    CUT_SIMPLE_FCD_ROUTER router = m_router;
    c.spoil(router);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(router.work()), c.text);
  }
}

TEST_F(FCD_ROUTER, ACallableWithoutFunctorStopsTheRunBeforeAnyConnection) {
  sink(driver(cell(), {11}), cell(), 20);
  fanouts(11, {fabric(20)});
  // Assigning nullptr empties the std::function, and calling it then throws. The wires would
  // otherwise give one connection, so the empty forest and the missing debug line show that the
  // exception left work before either was produced.
  m_router.m_get_sink_wire = nullptr;
  CUT_DEBUG_OUTPUT const debug;
  testing::internal::CaptureStdout();
  EXPECT_THROW(m_router.work(), std::bad_function_call);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(m_forest.size(), 0);
}

TEST(CutDumpReNetwork, WritesTheForestToTheNamedFile) {
  TEMP_DIR const dir;
  KGL::FOREST<int, int> forest;
  forest.append_child(forest.append_root(11), 20);
  cut_dump_re_network(dir.file("n.fcd").c_str(), forest);
  // Each level of the tree is indented by two more spaces, one wire to a line.
  EXPECT_EQ(dir.read("n.fcd"), "11\n  20\n");
  EXPECT_THROW(cut_dump_re_network(nullptr, forest), std::logic_error);
}

TEST(CutDumpReNetwork, WritesTheForestToTheStreamAsToAFile) {
  TEMP_DIR const dir;
  KGL::FOREST<int, int> forest;
  auto const root = forest.append_root(11);
  forest.append_child(forest.append_child(root, 20), 30);
  forest.append_root(12);
  std::ostringstream out;
  // Text already in the stream must survive: the dump is added after it.
  out << "before\n";
  cut_dump_re_network(out, forest);
  cut_dump_re_network(dir.file("n.fcd").c_str(), forest);
  EXPECT_EQ(out.str(), "before\n" + dir.read("n.fcd"));
  // A grandchild takes the tree to three levels. The equality above would also hold if both
  // outputs lost it, so its presence is checked separately.
  EXPECT_NE(dir.read("n.fcd").find("30"), std::string::npos);
}

}  // namespace
