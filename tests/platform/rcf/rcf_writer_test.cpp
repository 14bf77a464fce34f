// The routing constraints writer on a small routed netlist.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "acf/acf_manager.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "dev/dev_part_manager.h"
#include "hdb/hdb_instance_name.h"
#include "rcf/rcf_writer.h"
#include "run_program.h"

namespace {

// clk~input drives the registers' clocks; sum drives q[0]; add has two routed
// outputs; a hidden output of hid drives q[1]; sub holds a routed cell of its own;
// the registers' outputs are not routed.
class RCF_WRITER : public testing::Test {
 protected:
  RCF_WRITER() {
    // The order in which atoms are created below matters, because the blocks are expected in
    // netlist order.
    m_entry.set_device_name("DUS-D4-F484-C6");
    m_entry.set_part_enum(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, "clk");
    CDB_ATOM_NODE* clock = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "clk~input");
    // The pad is connected but given no routing, so it gets no block; its pin still shows that a
    // connection alone is not enough.
    pad->create_output_term(DB_OPORT_PAD_DATAOUT)->insert_fanout(clock->create_input_term(DB_IPORT_IBUF_DATAIN));
    CDB_ATOM_NODE* sum = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "sum");
    CDB_ATOM_NODE* add = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "add");
    CDB_ATOM_NODE* hid = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "hid");
    CDB_ATOM_NODE* q0 = atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "q[0]");
    CDB_ATOM_NODE* q1 = atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "q[1]");
    route(clock->create_output_term(DB_OPORT_BUF_DATAOUT), {101, 102, 103}, {q0->create_input_term(DB_CLOCK),
                                                                         q1->create_input_term(DB_CLOCK)});
    route(sum->create_output_term(DB_COMB_OUT), {7, 8}, {q0->create_input_term(DB_DATA_IN)});
    // Two routed outputs on one cell need distinct names, so their signals are called add|combout
    // and add|sumout. A cell with one routed output lends its name alone. Neither output has a
    // sink.
    route(add->create_output_term(DB_COMB_OUT), {20}, {});
    route(add->create_output_term(DB_SUM_OUT), {21}, {});
    CDB_ATOM_OTERM* hidden = hid->create_output_term(DB_COMB_OUT);
    // A hidden output is left out of an ordinary run and written when for_vkm is set.
    hidden->set_hidden(true);
    route(hidden, {9}, {q1->create_input_term(DB_DATA_IN)});
    q0->create_output_term(DB_REG_OUT);
    CDB_ATOM_NODE* sub = atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "sub");
    CDB_ATOM_NETLIST* inside = sub->as_blackbox()->create_child_netlist();
    // The cell lives in the child netlist but is named by its full path, which is the name its
    // block must show.
    CDB_ATOM_NODE* inner = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "sub|inner", inside);
    route(inner->create_output_term(DB_COMB_OUT), {30, 31}, {});
  }

  // Creates a named cell in the given netlist, or in the entry's top netlist when none is given.
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, CDB_ATOM_NETLIST* netlist = nullptr) {
    CDB_ATOM_NODE* node = (netlist ? netlist : netlist_())->create_node(type);
    node->set_instance_name(m_names.create_path(name));
    return node;
  }
  static void route(CDB_ATOM_OTERM* driver, std::vector<std::uint32_t> elements,
                    std::vector<CDB_ATOM_ITERM*> const& sinks) {
    // Connections and routing are separate: sinks give the sink lines, elements the route line. An
    // empty sink list makes a signal that is routed but drives nothing.
    for (CDB_ATOM_ITERM* sink : sinks) driver->insert_fanout(sink);
    driver->set_routing(std::move(elements));
  }
  CDB_ATOM_NETLIST* netlist_() const { return m_entry.get_atom_netlist(); }
  std::string path(char const* name) const { return (m_dir.path() / name).string(); }

  // A whole run as a tool makes it; answers the file's text.
  std::string run(bool for_vkm, int detail, bool rtl = false, unsigned max_signals = 0) {
    // The calls have a fixed order: chip entry, collect, write, close. Register transfers are
    // switched on before collecting. The checks are EXPECTs because an ASSERT can't be used in a
    // function that returns a value.
    RCF_DRL_RCF_WRAPPER* writer = rcf_drl_rcf_wrapper_factory();
    if (rtl) writer->dump_rtl();
    EXPECT_TRUE(writer->set_chip_entry(&m_entry, false));
    EXPECT_TRUE(writer->collect_routing_constraints(netlist_(), for_vkm, detail)) << writer->get_last_error();
    // for_vkm must be the value used for collecting, or the write is refused. A max_signals of 0
    // sets no limit.
    EXPECT_TRUE(writer->write_all_routing_constraints_to_file(path("out.rcf"), for_vkm, max_signals, netlist_(), 0))
        << writer->get_last_error();
    EXPECT_TRUE(writer->close_file(true, path("out.rcf")));
    // A writer made by the factory is given back to its matching delete function. By now the file
    // is closed, so the text read next is complete.
    rcf_drl_rcf_wrapper_delete(writer);
    return read_file_text(path("out.rcf"));
  }

  TEMP_DIR m_dir;
  // The nodes' names come from this table. Being declared before the entry, it is destroyed after
  // it and so outlives the nodes.
  HDB_NAME_TABLE m_names;
  CDB_CHIP_DB_ENTRY m_entry;
};

TEST_F(RCF_WRITER, WritesOneBlockPerRoutedSignalInNetlistOrder) {
  // Missing from the text are the pad and the registers, which have no routing, and hid, whose
  // output is hidden. The order is that of creation, with the cell inside sub at sub's place.
  EXPECT_EQ(run(false, RCF_DETAIL_SINKS),
            "# Routing constraints for device DUS-D4-F484-C6\n"
            "\n"
            "signal \"clk~input\" {\n"
            "  driver \"clk~input\" o\n"
            "  route 101 102 103\n"
            "  sink \"q[0]\" clk\n"
            "  sink \"q[1]\" clk\n"
            "}\n"
            "\n"
            "signal \"sum\" {\n"
            "  driver \"sum\" combout\n"
            "  route 7 8\n"
            "  sink \"q[0]\" d\n"
            "}\n"
            "\n"
            "signal \"add|combout\" {\n"
            "  driver \"add\" combout\n"
            "  route 20\n"
            "}\n"
            "\n"
            "signal \"add|sumout\" {\n"
            "  driver \"add\" sumout\n"
            "  route 21\n"
            "}\n"
            "\n"
            "signal \"sub|inner\" {\n"
            "  driver \"sub|inner\" combout\n"
            "  route 30 31\n"
            "}\n");
  std::string const first = read_file_text(path("out.rcf"));
  EXPECT_EQ(run(false, RCF_DETAIL_SINKS), first) << "the same netlist gives the same text";
}

TEST_F(RCF_WRITER, DetailVkmRtlAndSignalLimitShapeTheBlocks) {
  // Counts the places where word occurs. The search resumes one character after each hit, so
  // overlapping hits would count as well.
  auto count = [](std::string const& text, std::string const& word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
  };
  struct CASE {
    char const* name;
    bool for_vkm;
    int detail;
    bool rtl;
    unsigned max_signals;
    std::size_t signals, routes, sinks, assigns;
  };
  // Five signals are visible: clk~input, sum, two of add and sub|inner. Their sinks are 2 + 1 + 0
  // + 0 + 0 = 3, and each sink gives one assign line. Writing for the timing model adds hid with
  // one sink, making 6 and 4. The limit of two keeps clk~input and sum, whose sinks again make 3.
  CASE const cases[] = {
      {"signals only", false, RCF_DETAIL_SIGNALS, false, 0, 5, 0, 0, 0},
      {"routing", false, RCF_DETAIL_ROUTING, false, 0, 5, 5, 0, 0},
      {"for the timing model", true, RCF_DETAIL_SINKS, false, 0, 6, 6, 4, 0},
      {"register transfers", false, RCF_DETAIL_SINKS, true, 0, 5, 5, 3, 3},
      {"first two signals", false, RCF_DETAIL_SINKS, false, 2, 2, 2, 3, 0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    std::string const text = run(c.for_vkm, c.detail, c.rtl, c.max_signals);
    // The leading line feed ties the match to the start of a line, so the word can't be counted
    // inside a name or comment.
    EXPECT_EQ(count(text, "\nsignal "), c.signals);
    EXPECT_EQ(count(text, "  route"), c.routes);
    EXPECT_EQ(count(text, "  sink "), c.sinks);
    EXPECT_EQ(count(text, "# assign "), c.assigns);
  }
  EXPECT_NE(run(true, RCF_DETAIL_SINKS).find("signal \"hid\" {\n  driver \"hid\" combout\n  route 9\n  sink \"q[1]\" d\n}"),
            std::string::npos);
  // Assign lines stand in front of the block they belong to, with the sink's port on the left and
  // the driver's on the right.
  EXPECT_NE(run(false, RCF_DETAIL_SINKS, true).find("# assign q[0].clk = clk~input.o;\n# assign q[1].clk = clk~input.o;\n"
                                                    "signal \"clk~input\""),
            std::string::npos);
}

TEST_F(RCF_WRITER, RefusesWhatItCannotWriteAndLeavesNoFile) {
  RCF_DRL_RCF_WRAPPER writer;
  // The steps are tried out of order on purpose: collecting without an entry must fail and name
  // the reason.
  EXPECT_FALSE(writer.collect_routing_constraints(netlist_(), false, 2));
  EXPECT_EQ(writer.get_last_error(), "no chip entry was set");
  EXPECT_FALSE(writer.set_chip_entry(nullptr, false));

  CDB_CHIP_DB_ENTRY other;
  EXPECT_TRUE(writer.set_chip_entry(&other, false));
  // The writer compares the netlist with the one its entry holds, so a routed netlist of another
  // entry is refused before its signals are looked at.
  EXPECT_FALSE(writer.collect_routing_constraints(netlist_(), false, 2));
  EXPECT_EQ(writer.get_last_error(), "the netlist is not the chip entry's");
  EXPECT_FALSE(writer.collect_routing_constraints(other.get_atom_netlist(), false, 2));
  EXPECT_EQ(writer.get_last_error(), "no signal of the netlist has routing");
  // A failed collect leaves nothing to write, so the write fails too.
  EXPECT_FALSE(writer.write_all_routing_constraints_to_file(path("a.rcf"), false, 0, other.get_atom_netlist(), 0));

  ASSERT_TRUE(writer.set_chip_entry(&m_entry, false));
  ASSERT_TRUE(writer.collect_routing_constraints(netlist_(), false, 2));
  // Signals were collected with for_vkm false. Writing them as true would leave out hidden
  // outputs, so the two calls must agree.
  EXPECT_FALSE(writer.write_all_routing_constraints_to_file(path("a.rcf"), true, 0, netlist_(), 0))
      << "written as collected";
  // The directory does not exist. Closing afterwards fails too, as no file was written.
  EXPECT_FALSE(writer.write_all_routing_constraints_to_file(path("none/a.rcf"), false, 0, netlist_(), 0));
  EXPECT_FALSE(writer.close_file(true, path("none/a.rcf")));
  EXPECT_FALSE(std::filesystem::exists(path("a.rcf")));
  // Counts the entries of the test's directory; zero means that the refused writes left nothing
  // behind under any name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.path()), {}), 0) << "no temporary file stays";

  // The part enum alone changes; the entry's device name stays as the fixture set it.
  m_entry.set_part_enum(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A7-F1152-C6"));
  EXPECT_FALSE(writer.set_chip_entry(&m_entry, true)) << "a part that is not installed";
}

TEST_F(RCF_WRITER, ClosingKeepsOrRemovesTheFileWritten) {
  RCF_DRL_RCF_WRAPPER writer;
  ASSERT_TRUE(writer.set_chip_entry(&m_entry, false));
  ASSERT_TRUE(writer.collect_routing_constraints(netlist_(), false, 2));
  ASSERT_TRUE(writer.write_all_routing_constraints_to_file(path("a.rcf"), false, 0, netlist_(), RCF_WRITE_NO_HEADER));
  // rfind from position 0 tests how the text begins. Without the header, the blank line before the
  // first block is the first line of the file.
  EXPECT_EQ(read_file_text(path("a.rcf")).rfind("\nsignal \"clk~input\"", 0), 0u) << "no header";
  // The path must be the one written. A wrong one is refused and does not end the run, so the
  // right one can still be closed next.
  EXPECT_FALSE(writer.close_file(true, path("b.rcf")));
  // False as first argument discards the file. The answer is false here as well, so it can't be
  // read as a failure to remove it.
  EXPECT_FALSE(writer.close_file(false, path("a.rcf")));
  EXPECT_FALSE(std::filesystem::exists(path("a.rcf")));
}

TEST_F(RCF_WRITER, TheDefaultPathIsTheOpenRevisionsInItsProjectDirectory) {
  RCF_DRL_RCF_WRAPPER writer;
  ACF_MANAGER& settings = *ACF_MANAGER::get_acf_manager();
  // Without an open project there is no directory to build a path from, and the path is empty.
  EXPECT_EQ(writer.get_default_file_path().fullpath(), "");
  // The project file must be there before open_project is called. Its revision differs from the
  // project's name, so fast.rcf below shows which of the two names the file.
  std::ofstream(path("proj.kpf")) << "REVISION = \"fast\"\n";
  ASSERT_TRUE(settings.open_project(m_dir.path().string(), "proj", "fast", false, true, true, true, false, true));
  FIO_PATH const rcf = writer.get_default_file_path();
  EXPECT_EQ(rcf.get_file_name(), "fast.rcf");
  EXPECT_EQ(std::filesystem::path(rcf.fullpath()), m_dir.path() / "fast.rcf");
  // The settings manager is shared by the process, so an open project would reach into later
  // tests.
  settings.close_project();
}

}  // namespace
