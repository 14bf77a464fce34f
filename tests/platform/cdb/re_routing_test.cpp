/*
 * Builds routing trees by hand and checks their shape through parent links and text dumps. A net
 * is a source with sinks below it, and wires are pushed in between one at a time. The other tests
 * cover the change marks set through a handle, the configuration key that switches the routing
 * database on, and the dump of a plain forest to a stream or a file.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_re_network.h"
#include "cdb/cdb_re_routing.h"
#include "cfg_test_value.h"
#include "netlist_fixture.h"
#include "temp_dir.h"

namespace {

std::string dump(CDB_RE_ROUTING const& routing) {
  std::ostringstream out;
  routing.debug_dump(out, CDB_RE_ROUTING_VLRG_SKIP{});
  return out.str();
}

// A driver feeding two logic cells.
struct FANOUT : NETLIST_FIXTURE {
  // The base fixture is built before these members, so top() and lcell() can be used in their
  // initializers.
  CDB_ATOM_NODE* driver = lcell(top(), "driver");
  CDB_ATOM_NODE* a = lcell(top(), "a");
  CDB_ATOM_NODE* b = lcell(top(), "b");
  // Builds the text of a terminal from the atom's id, so the expected dump doesn't depend on how
  // ids are given out.
  std::string line(char const* kind, CDB_ATOM_NODE const* atom, int port) const {
    return std::string(kind) + " " + std::to_string(atom->get_id()) + " " + std::to_string(port) + ".0";
  }
};

TEST(CdbReRouting, ConnectionsRunFromTheSourceThroughTheirWiresToTheSink) {
  FANOUT f;
  CDB_RE_ROUTING routing;
  auto const [source, made] = routing.insert_source(f.out(f.driver));
  EXPECT_TRUE(made);
  // A second insert for the same terminal returns the existing source and false.
  EXPECT_EQ(routing.insert_source(f.out(f.driver)), std::make_pair(source, false));
  int const sink_a = routing.insert_sink(source, f.in(f.a), false);
  int const wire = routing.insert_wire_as_parent(sink_a, 10);
  EXPECT_EQ(routing.get_parent(sink_a), wire);
  // A new wire goes directly above the sink and below its former parent, so wires are inserted
  // from the source towards the sink: 10, then 11.
  routing.insert_wire_as_parent(sink_a, 11);  // between wire 10 and the sink
  int const sink_b = routing.insert_sink(source, f.in(f.b), false);
  routing.insert_wire_as_parent(sink_b, 20);
  // With true an existing sink for the terminal is returned; with false a second one is made,
  // which hangs directly under the source in the dump.
  EXPECT_EQ(routing.insert_sink(source, f.in(f.b), true), sink_b) << "reused";
  EXPECT_NE(routing.insert_sink(source, f.in(f.a), false), sink_a) << "a new sink";

  EXPECT_EQ(routing.get_sources(), std::vector<int>{source});
  EXPECT_EQ(routing.get_wire(routing.get_parent(sink_a)), 11);
  EXPECT_EQ(routing.get_wire(routing.get_parent(routing.get_parent(sink_a))), 10);
  std::string const driver = f.line("source", f.driver, DB_COMB_OUT);
  EXPECT_EQ(dump(routing), driver + "\n  wire 10\n    wire 11\n      " + f.line("sink", f.a, DB_DATA_A) +
                               "\n  wire 20\n    " + f.line("sink", f.b, DB_DATA_A) + "\n  " +
                               f.line("sink", f.a, DB_DATA_A) + "\n");
}

TEST(CdbReRouting, EachMarkSettingAddsOneChange) {
  CDB_CHIP_DB_ENTRY chip;
  CDB_RE_ROUTING* routing = chip.get_routing();
  ASSERT_NE(routing, nullptr);
  CDB_RE_ROUTING_HANDLE handle(routing);
  EXPECT_FALSE(handle.are_wires_changed());
  handle.set_terminals_changed();
  handle.set_wires_changed();
  // The repeated mark counts again although the flag is already set: one terminal and two wire
  // marks make 3.
  handle.set_wires_changed();
  EXPECT_TRUE(handle.are_wires_changed());
  EXPECT_TRUE(handle.are_terminals_changed());
  EXPECT_EQ(routing->get_change_count(), 3u);
  EXPECT_EQ(handle.get_routing(), routing);
}

TEST(CdbReRouting, TheIniKeySelectsTheRoutingDatabaseAtEachCall) {
  EXPECT_FALSE(CDB_RE_ROUTING_INI::use_cdb_re_routing());
  {
    // The setting lasts only for this block, and the query after it must see the key off again, so
    // the answer can't be cached.
    CFG_TEST_VALUE const on("cdb_re_use_routing_database", "on");
    EXPECT_TRUE(CDB_RE_ROUTING_INI::use_cdb_re_routing());
  }
  EXPECT_FALSE(CDB_RE_ROUTING_INI::use_cdb_re_routing());
}

TEST(CdbReNetwork, ForestsDumpDepthFirstInRootOrder) {
  KGL::FOREST<int, int> network;
  EXPECT_EQ([&] {
    std::ostringstream out;
    cdb_re_dump_network(out, network);
    return out.str();
  }(), "");
  int const first = network.append_root(5);
  // The inner call returns the node for 6, which becomes the parent of 7; 8 goes under 5 again.
  network.append_child(network.append_child(first, 6), 7);
  network.append_child(first, 8);
  network.append_root(9);
  TEMP_DIR const dir;
  std::string error;
  ASSERT_TRUE(cdb_re_dump_network(dir.file("net.fcd"), network, &error)) << error;
  EXPECT_EQ(dir.read("net.fcd"), "5\n  6\n    7\n  8\n9\n");
  // The dump doesn't create the missing directory; it fails and names the path in the error.
  EXPECT_FALSE(cdb_re_dump_network(dir.file("missing/net.fcd"), network, &error));
  EXPECT_NE(error.find("missing/net.fcd"), std::string::npos);
}

}  // namespace
