// The atom comparison's wiring stages: the drivers of every input bit under the three
// source rules, through router-created wires, and the partition-boundary stage with
// the atom-modification manager.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <list>
#include <string>
#include <vector>

#include "amm/amm_atom_mod_manager.h"
#include "cfg_test_value.h"
#include "compare_fixture.h"
#include "cut_compare_atoms_sys.h"
#include "cut_debug_output.h"
#include "cut_msgr_sys.h"
#include "cut_util_sys.h"
#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "numbered_name.h"

namespace {

using compare_fixture::ATOMS;
using compare_fixture::MESSAGE;
using compare_fixture::taken;
using NB = NETLIST_BUILDER;

// Checks the two wiring stages of CUT_COMPARE_ATOMS on small netlists: are_ports_equivalent, which
// finds the source of each input bit and holds the atoms against atom 0, and
// are_kic_boundries_equivalent, which leaves the verdict to the installed partition manager.
// BUFFERS builds the atoms and names each source's output, so the expected messages can be written
// from those names. PARTITION_MANAGER gives a fixed answer and notes what it was asked; it has to
// be installed before the comparison is made. The last tests run in processes of their own,
// because the banner's flags last as long as the process.
CUT_COMPARE_ATOMS plain_compare() { return {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}; }

// Clock buffers "b0", "b1" ... (inputs, named by their port types: the four-bit
// DB_IN_CLK, the two-bit DB_CLOCK_SELECT and the one-bit enable DB_IPORT_8, which reads
// VCC when unconnected) and the atoms that drive them.
class BUFFERS {
 public:
  explicit BUFFERS(int count) {
    for (int i = 0; i < count; ++i)
      atoms.push_back(m_netlist.atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, numbered("b", i)));
  }
  CDB_ATOM_NODE* operator[](std::size_t i) const { return atoms[i]; }
  std::string path(std::size_t i) const { return atoms[i]->get_string_hpath(); }

  // The output of a new atom of the type, named "<name>_out".
  CDB_ATOM_OTERM* source(std::string const& name, CDB_ATOM_TYPE type = CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM) {
    CDB_ATOM_NODE* atom = m_netlist.atom(type, name);
    CDB_ATOM_OTERM* out = NB::out(atom, DB_COMB_OUT);
    out->set_instance_name(m_netlist.names().get_root()->create_child(name + "_out"));
    return out;
  }
  // A router-created wire cell passing its input `input` (data a or b) to its output.
  CDB_ATOM_NODE* wire(std::string const& name, CDB_ATOM_OTERM* from, DB_INPUT_PORT_TYPE input = DB_DATA_A) {
    CDB_ATOM_NODE* cell = m_netlist.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, name);
    // In a six-input mask, bit n is the output for input value n with data a as the lowest bit.
    // The A pattern, 1010, sets the odd bits, where a is 1; the C pattern, 1100, sets bits 2 and 3
    // of each four, where b is 1.
    EXPECT_TRUE(cell->set_lutmask(CDB_LUTMASK(6, input == DB_DATA_A ? 0xAAAAAAAAAAAAAAAAull : 0xCCCCCCCCCCCCCCCCull), false));
    // This bit is what lets the source walk pass the cell; with it cleared the cell counts as a
    // source.
    cell->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
    CDB_ATOM_OTERM* out = NB::out(cell, DB_COMB_OUT);
    out->set_instance_name(m_netlist.names().get_root()->create_child(name + "_out"));
    // Null leaves the input open, which the ring test needs to close its loop once both wires
    // exist.
    if (from) NB::connect(from, NB::in(cell, input));
    return cell;
  }
  static CDB_ATOM_OTERM* out_of(CDB_ATOM_NODE* atom) { return atom->get_output_term_by_type(DB_COMB_OUT, 0); }
  CDB_ATOM_ITERM* in(std::size_t i, DB_INPUT_PORT_TYPE port, unsigned short bit = 0) const {
    return NB::in(atoms[i], port, bit);
  }
  void drive(std::size_t i, DB_INPUT_PORT_TYPE port, unsigned short bit, CDB_ATOM_OTERM* from) const {
    NB::connect(from, in(i, port, bit));
  }

  // Mutable because the comparison takes the vector by non-const reference, also from a const
  // BUFFERS.
  mutable ATOMS atoms;

 private:
  NETLIST_BUILDER m_netlist;
};

std::string same_source_error(std::string const& port) {
  return "Input port \"" + port + "\" must be driven by the same source";
}
std::string source_info(std::string const& path, std::string const& source) {
  return "Atom \"" + path + "\" is driven by source \"" + source + "\"";
}

TEST(CutCompareAtomsPorts, EachDifferingBitGivesOneErrorNamedByItsPortText) {
  BUFFERS buffers(3);
  CDB_ATOM_OTERM* x = buffers.source("x");
  CDB_ATOM_OTERM* y = buffers.source("y");
  // Atoms 1 and 2 both differ from atom 0 here, so one error lists all three; at the enable atom 1
  // agrees and is left out.
  buffers.drive(0, DB_IN_CLK, 1, x);
  buffers.drive(1, DB_IN_CLK, 1, y);
  buffers.drive(2, DB_IN_CLK, 1, y);
  // The enable is addressed as DB_CLKBUF_ENABLE, but its text is DB_IPORT_8. Being one bit wide it
  // carries no index, unlike DB_IN_CLK[1].
  buffers.drive(0, DB_CLKBUF_ENABLE, 0, x);
  buffers.drive(1, DB_CLKBUF_ENABLE, 0, x);
  buffers.drive(2, DB_CLKBUF_ENABLE, 0, y);
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE(plain_compare().are_ports_equivalent(buffers.atoms, CUT_COMPARE_CHECK_SAME_SOURCE, &msgr));
  std::vector<MESSAGE> const expected{
      {same_source_error("DB_IN_CLK[1]"), source_info(buffers.path(0), "x_out"), source_info(buffers.path(1), "y_out"),
       source_info(buffers.path(2), "y_out")},
      {same_source_error("DB_IPORT_8"), source_info(buffers.path(0), "x_out"), source_info(buffers.path(2), "y_out")},
  };
  EXPECT_EQ(taken(msgr), expected);
}

TEST(CutCompareAtomsPorts, WithoutCollectorNoAtomIsComparedAfterTheFirstDifference) {
  BUFFERS buffers(3);
  // Bit 3 of the clock input is driven on atom 0 alone, so atom 1 already differs there and atom 2
  // need not be read.
  buffers.drive(0, DB_IN_CLK, 3, buffers.source("x"));
  CFG_TEST_VALUE const debug_on("cut_switch", "on");
  CUT_COMPARE_ATOMS const compare("cut_switch", nullptr, nullptr, nullptr, nullptr, nullptr);
  CUT_DEBUG_OUTPUT const debug;
  std::string const out = stdout_of(
      [&] { EXPECT_FALSE(compare.are_ports_equivalent(buffers.atoms, CUT_COMPARE_CHECK_SAME_SOURCE, nullptr)); });
  std::string expected;
  auto const line = [&](std::string const& text) { expected += "Debug (CUT): " + text + "\n"; };
  auto const value = [&](std::size_t i, char const* source) { line("     " + buffers.path(i) + " = " + source); };
  for (std::string const port : {"DB_IN_CLK[0]", "DB_IN_CLK[1]", "DB_IN_CLK[2]"}) {
    line("are_ports_equivalent: " + port);
    for (std::size_t i = 0; i < 3; ++i) value(i, "not connected");
  }
  line("are_ports_equivalent: DB_IN_CLK[3]");
  value(0, "x_out");
  value(1, "not connected");
  // The remaining bits still get a heading and the reference's source, but no other atom is
  // compared: 3 bits of 2 lines. With 12 lines for the equal bits and 3 for the differing one that
  // makes 21.
  for (std::string const port : {"DB_CLOCK_SELECT[0]", "DB_CLOCK_SELECT[1]", "DB_IPORT_8"}) {
    line("are_ports_equivalent: " + port);
    value(0, "not connected");
  }
  EXPECT_EQ(out, expected);
}

TEST(CutCompareAtomsPorts, RouterCreatedWiresAreLookedThrough) {
  BUFFERS buffers(2);
  CDB_ATOM_OTERM* x = buffers.source("x");
  buffers.drive(0, DB_IN_CLK, 0, x);
  // The chain is x, v, w, buffer 1, against x straight into buffer 0, so the walk has to pass two
  // wires to arrive at the same source.
  CDB_ATOM_NODE* wire = buffers.wire("w", buffers.out_of(buffers.wire("v", x)));
  buffers.drive(1, DB_IN_CLK, 0, BUFFERS::out_of(wire));
  CUT_COMPARE_ATOMS const compare = plain_compare();
  EXPECT_TRUE(compare.are_ports_equivalent(buffers.atoms, CUT_COMPARE_CHECK_SAME_SOURCE, nullptr));
  // With w no longer marked, buffer 1's walk ends there: w_out against x_out is a difference,
  // although the signal is the same.
  wire->clear_bit(CDB_ATOM_BITS_ROUTER_CREATED);
  EXPECT_FALSE(compare.are_ports_equivalent(buffers.atoms, CUT_COMPARE_CHECK_SAME_SOURCE, nullptr));
}

TEST(CutCompareAtomsPorts, ARingOfWiresEndsAtTheWireMetAgain) {
  BUFFERS buffers(2);
  CDB_ATOM_NODE* first = buffers.wire("w1", nullptr);
  CDB_ATOM_NODE* second = buffers.wire("w2", BUFFERS::out_of(first));
  NB::connect(BUFFERS::out_of(second), NB::in(first, DB_DATA_A));
  buffers.drive(0, DB_CLKBUF_ENABLE, 0, BUFFERS::out_of(first));
  buffers.drive(1, DB_CLKBUF_ENABLE, 0, BUFFERS::out_of(second));
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  // Without a stop at a wire met before, the walk would not end. Both atoms hang on the same ring
  // but stop at different wires, so they count as different.
  EXPECT_FALSE(plain_compare().are_ports_equivalent(buffers.atoms, CUT_COMPARE_CHECK_SAME_SOURCE, &msgr));
  // Atom 0's walk passes w1 and w2 and stops at w2's input, driven by w1 again; atom
  // 1's passes w2 and w1 and stops at w1's input, driven by w2.
  EXPECT_EQ(taken(msgr), (std::vector<MESSAGE>{{same_source_error("DB_IPORT_8"), source_info(buffers.path(0), "w1_out"),
                                                source_info(buffers.path(1), "w2_out")}}));
}

TEST(CutCompareAtomsPorts, AWireWithoutDataAStandsForItself) {
  BUFFERS buffers(3);
  CDB_ATOM_OTERM* x = buffers.source("x");
  // The cell passes data b and is marked router-created, yet the walk goes through data a only. It
  // ends at wb_out even though x drives the cell.
  CDB_ATOM_NODE* wire = buffers.wire("wb", x, DB_DATA_B);
  buffers.drive(0, DB_CLKBUF_ENABLE, 0, BUFFERS::out_of(wire));
  buffers.drive(1, DB_CLKBUF_ENABLE, 0, BUFFERS::out_of(wire));
  buffers.drive(2, DB_CLKBUF_ENABLE, 0, x);
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE(plain_compare().are_ports_equivalent(buffers.atoms, CUT_COMPARE_CHECK_SAME_SOURCE, &msgr));
  EXPECT_EQ(taken(msgr), (std::vector<MESSAGE>{{same_source_error("DB_IPORT_8"), source_info(buffers.path(0), "wb_out"),
                                                source_info(buffers.path(2), "x_out")}}));
}

// How a test wires the enable of one buffer.
enum class DRIVE { NONE, UNCONNECTED, VCC, GND, X, X_INVERTED, OTHER_SAME_TYPE, OTHER_TYPE };

struct SOURCE_CASE {
  CUT_COMPARE_CHECK_TYPE check;
  DRIVE a;
  DRIVE b;
  bool differs;
};

TEST(CutCompareAtomsPorts, SourceRulesDecideWhetherABitDiffers) {
  // Same source wants the same output and the same inversion. Consistent source also accepts
  // another atom of the same type, such as x and z, but still tells constants and inversion apart.
  // Partition source lets pass even vcc against gnd. A terminal that exists but is open counts as
  // vcc at the enable, so UNCONNECTED agrees with VCC, whereas NONE against VCC differs, although
  // NONE agrees with UNCONNECTED.
  SOURCE_CASE const cases[] = {
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::VCC, DRIVE::VCC, false},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::VCC, DRIVE::GND, true},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::X, DRIVE::X, false},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::X, DRIVE::X_INVERTED, true},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::X, DRIVE::OTHER_SAME_TYPE, true},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::NONE, DRIVE::UNCONNECTED, false},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::NONE, DRIVE::VCC, true},
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, DRIVE::X, DRIVE::OTHER_SAME_TYPE, false},
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, DRIVE::X, DRIVE::OTHER_TYPE, true},
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, DRIVE::X, DRIVE::UNCONNECTED, true},
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, DRIVE::X, DRIVE::X_INVERTED, true},
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, DRIVE::GND, DRIVE::GND, false},
      // The enable reads VCC when unconnected.
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::UNCONNECTED, DRIVE::VCC, false},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::UNCONNECTED, DRIVE::GND, true},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::VCC, DRIVE::UNCONNECTED, false},
      {CUT_COMPARE_CHECK_SAME_SOURCE, DRIVE::GND, DRIVE::NONE, true},
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, DRIVE::UNCONNECTED, DRIVE::VCC, false},
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, DRIVE::UNCONNECTED, DRIVE::GND, true},
      {CUT_COMPARE_CHECK_PARTITION_SOURCE, DRIVE::X, DRIVE::OTHER_TYPE, false},
      {CUT_COMPARE_CHECK_PARTITION_SOURCE, DRIVE::VCC, DRIVE::GND, false},
  };
  for (SOURCE_CASE const& c : cases) {
    BUFFERS buffers(2);
    CDB_ATOM_OTERM* x = buffers.source("x");
    auto const wire_up = [&](std::size_t i, DRIVE drive) {
      if (drive == DRIVE::NONE) return;
      CDB_ATOM_ITERM* ena = buffers.in(i, DB_CLKBUF_ENABLE);
      if (drive == DRIVE::VCC) ena->set_vcc();
      if (drive == DRIVE::GND) ena->set_gnd();
      // X_INVERTED passes this line and the next: it is connected like X and then inverted, so the
      // inversion is the only difference.
      if (drive == DRIVE::X || drive == DRIVE::X_INVERTED) NB::connect(x, ena);
      if (drive == DRIVE::X_INVERTED) ena->set_invert(true);
      if (drive == DRIVE::OTHER_SAME_TYPE) NB::connect(buffers.source("z"), ena);
      if (drive == DRIVE::OTHER_TYPE) NB::connect(buffers.source("p", CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM), ena);
    };
    wire_up(0, c.a);
    wire_up(1, c.b);
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    // Works because c is a reference into the array; a copy would have an unrelated address.
    int const index = static_cast<int>(&c - cases);
    EXPECT_EQ(plain_compare().are_ports_equivalent(buffers.atoms, c.check, &msgr), !c.differs) << "case " << index;
    EXPECT_EQ(taken(msgr).size(), c.differs ? 1u : 0u) << "case " << index;
  }
}

TEST(CutCompareAtomsPorts, SourceTextsOfTheFourStates) {
  BUFFERS buffers(1);
  CDB_ATOM_OTERM* x = buffers.source("x");
  CUT_COMPARE_ATOMS const compare = plain_compare();
  std::string text;
  EXPECT_EQ(compare.find_iterm_source_and_string(&text, nullptr), nullptr);
  EXPECT_EQ(text, "not connected");
  EXPECT_EQ(compare.find_iterm_source_and_string(&text, buffers.in(0, DB_CLKBUF_ENABLE)), nullptr);
  EXPECT_EQ(text, "not connected");
  buffers.in(0, DB_CLKBUF_ENABLE)->set_gnd();
  // The returned output is null for constants as for open inputs, so the text is what tells those
  // states apart.
  EXPECT_EQ(compare.find_iterm_source_and_string(&text, buffers.in(0, DB_CLKBUF_ENABLE)), nullptr);
  EXPECT_EQ(text, "gnd");
  buffers.in(0, DB_IN_CLK)->set_vcc();
  EXPECT_EQ(compare.find_iterm_source_and_string(&text, buffers.in(0, DB_IN_CLK)), nullptr);
  EXPECT_EQ(text, "vcc");
  buffers.drive(0, DB_CLOCK_SELECT, 0, x);
  EXPECT_EQ(compare.find_iterm_source_and_string(&text, buffers.in(0, DB_CLOCK_SELECT)), x);
  EXPECT_EQ(text, "x_out");
}

// A manager answering a fixed partition verdict, installed for the life of the object
// (comparisons made meanwhile take it); it records the strictness asked for.
class PARTITION_MANAGER : public AMM_ATOM_MOD_MANAGER {
 public:
  explicit PARTITION_MANAGER(bool consistent) : m_consistent(consistent) { CUT_UTIL::set_atom_mod_manager(this); }
  // The destructor leaves no manager installed instead of restoring an earlier one, so two of
  // these must not overlap.
  ~PARTITION_MANAGER() override { CUT_UTIL::set_atom_mod_manager(nullptr); }
  bool are_partition_assignments_consistent(ATOMS const& atoms, bool strict) const override {
    asked_strict = asked_strict || strict;
    ++questions;
    last_size = atoms.size();
    return m_consistent;
  }
  mutable bool asked_strict = false;
  mutable int questions = 0;
  mutable std::size_t last_size = 0;

 private:
  bool m_consistent;
};

std::string boundary_debug_lines(BUFFERS const& buffers) {
  std::string lines = "Debug (CUT): are_kic_boundries_equivalent\n";
  // Atom 0 is written on its own and again with the full list: two buffers give the heading, b0,
  // b0 and b1.
  lines += "Debug (CUT):      " + buffers.path(0) + "\n";
  for (std::size_t i = 0; i < buffers.atoms.size(); ++i) lines += "Debug (CUT):      " + buffers.path(i) + "\n";
  return lines;
}

TEST(CutCompareAtomsBoundary, WithoutManagerThePartitionsPassWithOnlyTheDebugLines) {
  BUFFERS buffers(2);
  CFG_TEST_VALUE const debug_on("cut_switch", "on");
  CUT_COMPARE_ATOMS const compare("cut_switch", nullptr, nullptr, nullptr, nullptr, nullptr);
  CUT_DEBUG_OUTPUT const debug;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(compare.are_kic_boundries_equivalent(buffers.atoms, &msgr)); }),
            boundary_debug_lines(buffers));
  EXPECT_TRUE(taken(msgr).empty());
}

TEST(CutCompareAtomsBoundary, InconsistentPartitionsGiveOneErrorListingAtomZeroTwice) {
  BUFFERS buffers(3);
  PARTITION_MANAGER const manager(false);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE(compare.are_kic_boundries_equivalent(buffers.atoms, &msgr));
  auto const info = [&](std::size_t i) { return "\"" + buffers.path(i) + "\" in partition \"\""; };
  // Atom 0 appears as the reference and again as a member of the vector, so three atoms give four
  // infos.
  EXPECT_EQ(taken(msgr),
            (std::vector<MESSAGE>{{"Instantiation blocks of the following are not equivalent due to inconsistent "
                                   "partition assignments",
                                   info(0), info(0), info(1), info(2)}}));
  EXPECT_FALSE(manager.asked_strict);
  EXPECT_EQ(manager.last_size, 3u);

  manager.questions = 0;
  EXPECT_FALSE(compare.are_kic_boundries_equivalent(buffers.atoms, nullptr));
  EXPECT_EQ(manager.questions, 1) << "without a collector the first refusal ends the stage";
}

TEST(CutCompareAtomsBoundary, ConsistentPartitionsPassAndAnEmptyVectorIsAnInternalError) {
  BUFFERS buffers(2);
  PARTITION_MANAGER const manager(true);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_TRUE(compare.are_kic_boundries_equivalent(buffers.atoms, &msgr));
  EXPECT_TRUE(taken(msgr).empty());
  ATOMS none;
  // An empty vector has no atom 0 to serve as reference, so it is refused by a check instead of
  // passing.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(compare.are_kic_boundries_equivalent(none, &msgr)), "!atom_node_vec.empty()");
}

TEST(CutCompareAtomsBoundary, BoundaryMessageNeedsACollectorAndNamedAtoms) {
  BUFFERS buffers(2);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  MSG_POST* error = nullptr;
  MSG_I* info_a = nullptr;
  // Without a collector nothing is built: the method returns false and leaves error null.
  EXPECT_FALSE(compare.khd_boundry_error_msg(buffers[0], buffers[1], error, info_a, nullptr));
  EXPECT_EQ(error, nullptr);
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE(compare.khd_boundry_error_msg(buffers[0], nullptr, error, info_a, &msgr));
  EXPECT_TRUE(compare.khd_boundry_error_msg(buffers[0], buffers[1], error, info_a, &msgr));
  // The method fills error and info_a but leaves adding the error to its caller.
  msgr.add(error);
  std::vector<MESSAGE> const messages = taken(msgr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].size(), 3u) << "atom 0's info once, then atom 1's";
}

// The boundary stage's output on two inconsistent buffers, in a process of its own so
// that no other comparison spent the banner's flags: one comparison with debug output
// off when `first_quiet`, then one with it on. The check of the output decides the
// exit status.
template <class CHECK>
void expect_boundary_output_in_own_process(bool first_quiet, CHECK check) {
  // This style starts the test program again for the child process, so flags spent by earlier
  // tests in the parent are fresh there. A plain fork would inherit them as spent.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto const run = [&] {
    BUFFERS buffers(2);
    PARTITION_MANAGER const manager(false);
    CUT_COMPARE_ATOMS const compare = plain_compare();
    auto const compare_once = [&] {
      CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
      std::string const out = stdout_of([&] { compare.are_kic_boundries_equivalent(buffers.atoms, &msgr); });
      taken(msgr);
      return out;
    };
    if (first_quiet) compare_once();
    CUT_DEBUG_OUTPUT const debug;
    std::string out = compare_once();
    // Two loud runs are checked together, so a banner written per comparison would show up twice
    // as often.
    out += compare_once();
    // The child's error stream is what the test framework prints when the exit status is wrong.
    std::fprintf(stderr, "%s", out.c_str());
    std::exit(check(out) ? 0 : 1);
  };
  EXPECT_EXIT(run(), testing::ExitedWithCode(0), "");
}

TEST(CutCompareAtomsBoundaryDeathTest, BannerIsWrittenOncePerPositionAtDebugLevelTwo) {
  // The stage has two banner positions, so two of each banner line are right; four would mean that
  // the second run wrote them again. The last count adds that each banner has two tab-indented
  // lines, 4 in all.
  expect_boundary_output_in_own_process(false, [](std::string const& out) {
    return occurrences(out, "Debug (CUT): ****** HACK WARNING ******\n") == 2 &&
           occurrences(out, "Debug (CUT): **** END HACK WARNING ****\n") == 2 &&
           occurrences(out, "contains a hack by ") == 2 && occurrences(out, " and is tracked by case 248764\n") == 2 &&
           occurrences(out, "Debug (CUT): \tDescription: get partition name from KHD or netlist.\n") == 2 &&
           occurrences(out, "Debug (CUT): \t") == 4;
  });
}

TEST(CutCompareAtomsBoundaryDeathTest, BannerFlagsAreSpentAlsoWithDebugOutputOff) {
  // The quiet run used up the flags, so the two later runs with debug output write neither the
  // opening nor the closing line, as both contain the text counted.
  expect_boundary_output_in_own_process(
      true, [](std::string const& out) { return occurrences(out, "HACK WARNING") == 0; });
}

}  // namespace
