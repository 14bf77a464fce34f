// The back-annotation of global signals: destinations grouped by global type, each
// type on the source's name or point-to-point, handed to a recording callback.
#include "cut_back_annotate_global_signal_sys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cfg_test_value.h"
#include "cut_clkbuf_util.h"
#include "cut_clkbuf_util_sys.h"
#include "hdb/hdb_instance_name.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "numbered_name.h"

namespace {

using NB = NETLIST_BUILDER;
using IMPL = CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_IMPL;

// Writes every call as a line.
class RECORDER : public CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_ASSIGNMENT_INTERFACE {
 public:
  void add_single_point_assignment(std::string const& name, CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM type) override {
    calls.push_back("single " + name + " " + std::to_string(type));
  }
  void add_point_to_point_assignment(std::string const& source, std::string const& destination,
                                     CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM type) override {
    calls.push_back("p2p " + source + " " + destination + " " + std::to_string(type));
  }
  void warn_source_name_unreliable(CDB_ATOM_OTERM* source) override {
    calls.push_back("unreliable " + source->get_string_hpath());
  }
  // Warnings go into the same list as the assignments, so a test also checks that a warning comes
  // before the assignment it concerns.
  void warn_point_to_point_assignment_ambiguous(CDB_ATOM_OTERM* source, CDB_ATOM_OTERM* destination) override {
    calls.push_back("ambiguous " + source->get_string_hpath() + " " + destination->get_string_hpath());
  }
  // Kept in call order and compared as a whole, so an extra call, a lost call or a changed order
  // fails a test.
  std::vector<std::string> calls;
};

using CALLS = std::vector<std::string>;

// Atoms whose outputs carry names of their own: reliable (from the user's design) or
// synthesized.
class BackAnnotateGlobalSignal : public ::testing::Test {
 protected:
  // The name goes on the output, apart from the one the builder gives the atom. The recorded lines
  // show the output's name: the buffer g appears as g_out.
  CDB_ATOM_OTERM* named_out(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE port, std::string const& name,
                            bool reliable = true) {
    CDB_ATOM_OTERM* out = NB::out(atom, port);
    HDB_INSTANCE_NAME* instance = m_builder.names().get_root()->create_child(name);
    // This flag is what makes a name reliable here, not its spelling: the register ~h_load is made
    // by reg() and carries the flag in spite of its ~.
    if (reliable) instance->add_flags(HDB_INSTANCE_NAME_FLAG_FROM_USER_DESIGN);
    out->set_instance_name(instance);
    return out;
  }
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name) { return m_builder.atom(type, name); }
  // The output takes the atom's own name, so a register given as a destination appears in the
  // recorded lines under the name passed here.
  CDB_ATOM_OTERM* reg(std::string const& name) {
    return named_out(atom(CDB_ATOM_DUSKAVEL_FF_ENUM, name), DB_REG_OUT, name);
  }
  CDB_ATOM_OTERM* comb(std::string const& name, bool reliable) {
    return named_out(atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name), DB_COMB_OUT, name, reliable);
  }
  // A clock buffer of the clock type whose output drives a register's clock (unless
  // `drives` is false).
  CDB_ATOM_NODE* clkbuf(std::string const& name, CDB_CLKBUF_CLOCK_TYPE_ENUM type, bool drives = true,
                        bool reliable = true) {
    CDB_ATOM_NODE* buf = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, name);
    CUT_CLKBUF_UTIL::set_clock_type(buf, type);
    CDB_ATOM_OTERM* out = named_out(buf, DB_CLOCK_OUT, name + "_out", reliable);
    // Each buffer gets a load of its own, g_load for g. A buffer without a load does not count as
    // a global destination, which is what `drives` false is for.
    if (drives) NB::connect(out, NB::in(reg(name + "_load")->get_atom(), DB_CLOCK));
    return buf;
  }
  // A register's data input driven by the source, of the global type.
  CDB_ATOM_ITERM* drive_register(CDB_ATOM_OTERM* source, std::string const& name,
                                 CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM type = CDB_ATOM_ITERM_GLOBAL_TYPE_NONE) {
    CDB_ATOM_ITERM* data = NB::in(reg(name)->get_atom(), DB_DATA_IN);
    NB::connect(source, data);
    // The type belongs to the input terminal and not to the register, so one register can have its
    // data input under one type and its clock input under another.
    data->set_global_type(type);
    return data;
  }
  // A router-created wire passing data a on.
  CDB_ATOM_NODE* router_wire(std::string const& name) {
    CDB_ATOM_NODE* wire = atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, name);
    // Of the 64 entries the odd ones are set, those where data a, the lowest bit of the index, is
    // 1; the other five inputs have no effect.
    EXPECT_TRUE(wire->set_lutmask(CDB_LUTMASK(6, 0xAAAAAAAAAAAAAAAAull), false));
    wire->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
    NB::out(wire, DB_COMB_OUT);
    return wire;
  }
  // Each call has a new recorder, so a test can run the same source several times and compare each
  // run's calls alone.
  CALLS work(CDB_ATOM_NODE* source) {
    RECORDER recorder;
    CUT_BACK_ANNOTATE_GLOBAL_SIGNAL(&recorder).work(source);
    return recorder.calls;
  }

  // The test framework builds a new fixture for each test, so names such as r and g can be used
  // again from one test to the next.
  NETLIST_BUILDER m_builder;
};

// A buffer whose clock inputs are only constants has no source to annotate, so its own output gets
// the assignment, of the buffer's type: regional gives 6.
TEST_F(BackAnnotateGlobalSignal, AClockBufferFedByConstantsKeepsItsOwnType) {
  CDB_ATOM_NODE* buf = clkbuf("buf", CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK);
  NB::in(buf, DB_IN_CLK, 0)->set_gnd();
  NB::in(buf, DB_IN_CLK, 2)->set_gnd();
  EXPECT_EQ(work(buf), CALLS{"single buf_out 6"});
  // The test clock type has no assignment to give, even with the same constant inputs.
  CUT_CLKBUF_UTIL::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_TEST_CLOCK);
  EXPECT_EQ(work(buf), CALLS{});
  // The regional type is put back first, so that the silence below comes from the register on
  // input 1 and not from the type.
  CUT_CLKBUF_UTIL::set_clock_type(buf, CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK);
  NB::connect(reg("clock"), NB::in(buf, DB_IN_CLK, 1));
  EXPECT_EQ(work(buf), CALLS{});
}

// A source is passed over when none of its destinations is global: four register inputs of local
// types, and a global clock buffer that drives nothing.
TEST_F(BackAnnotateGlobalSignal, OutputsWithoutGlobalDestinationsAreSkipped) {
  CDB_ATOM_OTERM* source = reg("r");
  CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM const local[] = {CDB_ATOM_ITERM_GLOBAL_TYPE_NONE,
                                                   CDB_ATOM_ITERM_GLOBAL_TYPE_NON_GLOBAL_CLOCK,
                                                   CDB_ATOM_ITERM_GLOBAL_TYPE_4, CDB_ATOM_ITERM_GLOBAL_TYPE_8};
  for (auto const type : local) drive_register(source, numbered("d", type), type);
  NB::connect(source, NB::in(clkbuf("idle", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK, false), DB_IN_CLK, 0));
  EXPECT_EQ(work(source->get_atom()), CALLS{});
}

// One destination of each type is a tie, and the higher type number, 6, is then dominant. The
// dominant type goes on the source's name as a single assignment, after the point-to-point lines
// of the others.
TEST_F(BackAnnotateGlobalSignal, TwoClockBuffersOfTwoTypes) {
  CDB_ATOM_OTERM* source = reg("r");
  NB::connect(source, NB::in(clkbuf("g", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK), DB_IN_CLK, 0));
  NB::connect(source, NB::in(clkbuf("q", CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK), DB_IN_CLK, 0));
  EXPECT_EQ(work(source->get_atom()), (CALLS{"p2p r g_out 5", "single r 6"}));
}

// The ten plain data inputs are gathered under type 3 and outnumber the one buffer under 5, so 3
// takes the source's name. Without the buffer the source would have no global destination and no
// calls at all.
TEST_F(BackAnnotateGlobalSignal, TheTypeWithMostDestinationsIsDominant) {
  CDB_ATOM_OTERM* source = reg("r");
  NB::connect(source, NB::in(clkbuf("g", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK), DB_IN_CLK, 0));
  for (int i = 0; i < 10; ++i) drive_register(source, numbered("d", i));
  EXPECT_EQ(work(source->get_atom()), (CALLS{"p2p r g_out 5", "single r 3"}));
}

TEST_F(BackAnnotateGlobalSignal, AlwaysPointToPoint) {
  // With this setting on, no type goes on the source's name: the only type here, 5, would be the
  // dominant one, yet each of its destinations gets a point-to-point line.
  CFG_TEST_VALUE const on("cut_back_annotate_global_signal_always_use_point_to_point", "on");
  CDB_ATOM_OTERM* source = reg("r");
  NB::connect(source, NB::in(clkbuf("g1", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK), DB_IN_CLK, 0));
  NB::connect(source, NB::in(clkbuf("g2", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK), DB_IN_CLK, 0));
  EXPECT_EQ(work(source->get_atom()), (CALLS{"p2p r g1_out 5", "p2p r g2_out 5"}));
}

// The source has no reliable name to carry an assignment. While its destinations are all named
// clock buffers, each buffer's output gets a single assignment in its place.
TEST_F(BackAnnotateGlobalSignal, ASynthesizedCombinationalSourceLeavesItToItsClockBuffers) {
  CDB_ATOM_OTERM* source = comb("~c", false);
  NB::connect(source, NB::in(clkbuf("g1", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK), DB_IN_CLK, 0));
  NB::connect(source, NB::in(clkbuf("g2", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK), DB_IN_CLK, 0));
  EXPECT_EQ(work(source->get_atom()), (CALLS{"single g1_out 5", "single g2_out 5"}));

  // A register input of a global type has no buffer to stand for it, so the assignment has to go
  // on the source's own name, with a warning first. The buffers' single lines then disappear,
  // since type 5 on ~c covers them.
  drive_register(source, "d", CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK);
  EXPECT_EQ(work(source->get_atom()), (CALLS{"unreliable ~c", "single ~c 5"}));
}

// The buffer ~h has an unreliable output name, so the register it drives is named as the
// destination instead. Type 6 has two destinations, q and q2, against one for type 5, and is
// therefore the dominant one.
TEST_F(BackAnnotateGlobalSignal, ASynthesizedClockBufferStandsForItsDestinations) {
  CDB_ATOM_OTERM* source = reg("r");
  CDB_ATOM_NODE* hidden = clkbuf("~h", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK, true, false);
  NB::connect(source, NB::in(hidden, DB_IN_CLK, 0));
  NB::connect(source, NB::in(clkbuf("q", CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK), DB_IN_CLK, 0));
  NB::connect(source, NB::in(clkbuf("q2", CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK), DB_IN_CLK, 0));
  // The clock of ~h_load is listed under type 5, and its global type (0) differs.
  EXPECT_EQ(work(source->get_atom()), (CALLS{"ambiguous r ~h_load", "p2p r ~h_load 5", "single r 6"}));
}

// One register takes the source on two inputs of different types. A point-to-point line names only
// the register and cannot tell the inputs apart, hence the warning.
TEST_F(BackAnnotateGlobalSignal, ADestinationWithAnotherTypeOnTheSourceIsAmbiguous) {
  CDB_ATOM_OTERM* source = reg("r");
  NB::connect(source, NB::in(clkbuf("g", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK), DB_IN_CLK, 0));
  CDB_ATOM_ITERM* data = drive_register(source, "d", CDB_ATOM_ITERM_GLOBAL_TYPE_REGIONAL_CLOCK);
  CDB_ATOM_ITERM* clock = NB::in(data->get_atom(), DB_CLOCK);
  NB::connect(source, clock);
  clock->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_GLOBAL_CLOCK);
  // Types 5 (g and d's clock, dominant) and 6 (d's data): d is examined under 6, the
  // first type that lists it, where its clock input differs.
  EXPECT_EQ(work(source->get_atom()), (CALLS{"ambiguous r d", "p2p r d 6", "single r 5"}));
}

// Three types with one destination each are taken in ascending order, 5, 6, 11, whatever order the
// buffers were connected in, and the last is dominant. The repeated runs check that a run leaves
// nothing behind that alters the next.
TEST_F(BackAnnotateGlobalSignal, EqualCountsKeepAscendingTypesAndEveryRunTheSameCalls) {
  CDB_ATOM_OTERM* source = reg("r");
  NB::connect(source, NB::in(clkbuf("s", CDB_CLKBUF_CLOCK_TYPE_SECTOR_CLOCK), DB_IN_CLK, 0));
  NB::connect(source, NB::in(clkbuf("q", CDB_CLKBUF_CLOCK_TYPE_REGIONAL_CLOCK), DB_IN_CLK, 0));
  NB::connect(source, NB::in(clkbuf("g", CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK), DB_IN_CLK, 0));
  CALLS const expected = {"p2p r g_out 5", "p2p r q_out 6", "single r 11"};
  for (int run = 0; run < 3; ++run) EXPECT_EQ(work(source->get_atom()), expected);

  using T = CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM;
  // Indexed by the type itself and not by the position in `types`, which is why the array is as
  // long as the enum.
  unsigned long counts[CDB_ATOM_ITERM_GLOBAL_TYPE_END] = {};
  counts[3] = 2, counts[5] = 1, counts[6] = 1;
  T types[] = {T(3), T(5), T(6)};
  // Sorted by ascending count, then by ascending type: 5 and 6 have one each and keep their order,
  // and 3 with two comes last, the dominant place.
  IMPL::sort_array(3, types, counts);
  EXPECT_EQ(std::vector<T>(types, types + 3), (std::vector<T>{T(5), T(6), T(3)}));
  // A count of 13 is out of range and must be refused before sorting, as `types` holds only three
  // entries.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(IMPL::sort_array(13, types, counts)),
            "number_of_global_types >= 0 && number_of_global_types < CDB_ATOM_ITERM_GLOBAL_TYPE_MAX");
}

// The order of the outputs must not depend on the order in which terminals were made or inputs
// passed in. The RAM is created before the register, so its outputs come first, port A before port
// B.
TEST_F(BackAnnotateGlobalSignal, DestinationsAreOrderedByAtomPortAndIndex) {
  CDB_ATOM_NODE* first = atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  CDB_ATOM_NODE* second = atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "ff");
  // Terms made in the reverse of the order wanted.
  CDB_ATOM_OTERM* later = named_out(second, DB_REG_OUT, "ff_q");
  CDB_ATOM_OTERM* port_b = named_out(first, DB_PORT_B_DATA_OUT, "ram_b");
  CDB_ATOM_OTERM* port_a = named_out(first, DB_PORT_A_DATA_OUT, "ram_a");
  CDB_ATOM_OTERM* source = reg("r");
  CDB_ATOM_ITERM* ff_in = NB::in(second, DB_DATA_IN);
  // This one input of the RAM leads to outputs of both its ports, so two inputs give three
  // outputs.
  CDB_ATOM_ITERM* ram_in = NB::in(first, DB_IPORT_CLOCK_ENABLE0);
  NB::connect(source, ff_in);
  NB::connect(source, ram_in);
  IMPL::OTERMS found;
  // The register's input is passed first, although its output is expected last.
  IMPL::find_oterms_from_iterms_for_back_annotation(&found, {ff_in, ram_in});
  EXPECT_EQ(found, (IMPL::OTERMS{port_a, port_b, later}));
}

// The walk looks through router-created wires and input buffers and lists the inputs beyond them,
// never the inputs of the cells passed through. Here it gives the inputs in the order the source's
// branches were connected.
TEST_F(BackAnnotateGlobalSignal, FanoutsPassWiresAndInputBuffersAndEndOnARing) {
  CDB_ATOM_OTERM* source = reg("r");
  CDB_ATOM_NODE* first = router_wire("w1");
  CDB_ATOM_NODE* second = router_wire("w2");
  NB::connect(source, NB::in(first, DB_DATA_A));
  NB::connect(NB::out(first, DB_COMB_OUT), NB::in(second, DB_DATA_A));
  CDB_ATOM_ITERM* past_wires = drive_register(NB::out(second, DB_COMB_OUT), "past_wires");
  CDB_ATOM_NODE* ibuf = atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
  NB::connect(source, NB::in(ibuf, DB_IPORT_IBUF_DATAIN));
  CDB_ATOM_ITERM* past_ibuf = drive_register(NB::out(ibuf, DB_OPORT_BUF_DATAOUT), "past_ibuf");
  CDB_ATOM_ITERM* direct = drive_register(source, "direct");
  IMPL::ITERMS found;
  IMPL::find_oterm_fanouts(&found, source);
  EXPECT_EQ(found, (IMPL::ITERMS{past_wires, past_ibuf, direct}));

  // Two wires driving each other: a walk from one of them ends.
  CDB_ATOM_NODE* a = router_wire("ring_a");
  CDB_ATOM_NODE* b = router_wire("ring_b");
  NB::connect(NB::out(a, DB_COMB_OUT), NB::in(b, DB_DATA_A));
  NB::connect(NB::out(b, DB_COMB_OUT), NB::in(a, DB_DATA_A));
  // The one real destination hangs on the second wire, so a walk from the first has to pass
  // through the ring to reach it, and must list it once.
  CDB_ATOM_ITERM* off_ring = drive_register(NB::out(b, DB_COMB_OUT), "off_ring");
  // Emptied so that the comparison below sees the second walk's inputs alone.
  found.clear();
  IMPL::find_oterm_fanouts(&found, NB::out(a, DB_COMB_OUT));
  EXPECT_EQ(found, (IMPL::ITERMS{off_ring}));
}

// Decides whether a global type on a PLL's input says anything about one of its outputs: the scan
// output follows input 182 and the data input but not the clock, while the clock output follows
// the clock but not input 182.
TEST_F(BackAnnotateGlobalSignal, APllsScanOutputsFollowInput182AndNotItsClock) {
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_VELTRONAV_PLL_ENUM, "pll");
  CDB_ATOM_ITERM* clock = NB::in(pll, DB_CLOCK);
  CDB_ATOM_ITERM* scan_clock = NB::in(pll, DB_IPORT_182);
  CDB_ATOM_ITERM* other = NB::in(pll, DB_DATA_IN);
  CDB_ATOM_OTERM* scan = NB::out(pll, DB_OPORT_PLL_SCAN_261);
  CDB_ATOM_OTERM* clock_out = NB::out(pll, DB_OPORT_PLL_OUTCLK);
  struct CASE {
    CDB_ATOM_OTERM* oterm;
    CDB_ATOM_ITERM* iterm;
    bool depends;
  } const cases[] = {
      {scan, clock, false}, {clock_out, clock, true}, {scan, scan_clock, true},
      {clock_out, scan_clock, false}, {scan, other, true},
  };
  for (CASE const& c : cases) EXPECT_EQ(IMPL::does_oterm_depend_on_iterm(c.oterm, c.iterm), c.depends);
  // With this setting on, each output depends on each input of its atom, so the two pairs that
  // were false above become true.
  CFG_TEST_VALUE const old_rule("allow_pre_91sp2_pll_global_asgn", "on");
  for (CASE const& c : cases) EXPECT_TRUE(IMPL::does_oterm_depend_on_iterm(c.oterm, c.iterm));
  // The two terminals must belong to the same atom. The setting is still on here, so the check
  // holds under the old rule too.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(IMPL::does_oterm_depend_on_iterm(scan, NB::in(atom(CDB_ATOM_DUSKAVEL_FF_ENUM, "x"),
                                                                                DB_CLOCK))),
            "atom == iterm->get_my_node()");
}

// Each case breaks one precondition, and the text of the failed condition tells which check fired,
// so rewording a condition in the code under test means changing it here as well.
TEST_F(BackAnnotateGlobalSignal, ImpossibleStatesAreInternalErrors) {
  CDB_ATOM_NODE* unnamed = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, "unnamed");
  CUT_CLKBUF_UTIL::set_clock_type(unnamed, CDB_CLKBUF_CLOCK_TYPE_GLOBAL_CLOCK);
  // The output is made without an instance name, unlike those from clkbuf(), and it needs a load,
  // since a buffer that drives nothing would be passed over before its name is asked for.
  NB::connect(NB::out(unnamed, DB_CLOCK_OUT), NB::in(reg("load")->get_atom(), DB_CLOCK));
  CDB_ATOM_OTERM* source = reg("r");
  NB::connect(source, NB::in(unnamed, DB_IN_CLK, 0));
  IMPL::ITERMS const none;
  std::pair<std::string, std::string> const cases[] = {
      {INTERNAL_ERROR_TEXT(work(nullptr)), "atom != NULL"},
      {INTERNAL_ERROR_TEXT(work(source->get_atom())), "clkbuf_instance_name != NULL"},
      {INTERNAL_ERROR_TEXT(IMPL::find_oterm_fanouts(nullptr, source)), "iterm_list != NULL && oterm != NULL"},
      {INTERNAL_ERROR_TEXT(IMPL::find_oterms_from_iterms_for_back_annotation(nullptr, none)), "oterms != NULL"},
      {INTERNAL_ERROR_TEXT(IMPL::find_number_of_synthesized_names({NB::out(unnamed, DB_CLOCK_OUT)})),
       "instance_name != NULL"},
      {INTERNAL_ERROR_TEXT(IMPL::get_clkbuf_inclk_source_for_back_annotation(source->get_atom())),
       "atom->is_clkbuf()"},
      {INTERNAL_ERROR_TEXT(IMPL::find_ram_oterms_from_iterm_for_back_annotation(nullptr, NB::in(unnamed, DB_IN_CLK))),
       "atom->is_ram()"},
  };
  // The errors were caught while the array was being built; this loop only compares their texts.
  for (auto const& [seen, expected] : cases) EXPECT_EQ(seen, expected);
}

}  // namespace
