/*
 * Builds small netlists, and one of 100000 atoms, and checks the counters that a
 * CUT_RPT_ATOM_STATS object gathers from them for one device family. The counting happens in the
 * constructor, so a test first finishes its atoms, marks and widths, then constructs the object,
 * then asks the getters. Widths and I/O modes are written through store(), the current CGA
 * interface, and not on the atom itself. counters_of() flattens the getters into one vector, which
 * lets a test compare two runs or show that nothing else was counted. Widths and indices out of
 * range must raise internal errors, which are compared as text.
 */
#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <array>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "cga/cga_interface.h"
#include "cut_atom_io_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_utility_sys.h"
#include "internal_error_catcher.h"
#include "khd/khd_synthetic_design.h"
#include "rpt_logic_fixture.h"

using rpt_logic_fixture::k_lab_mark;
using rpt_logic_fixture::k_vlrg_mark;
using rpt_logic_fixture::LOGIC;

namespace {

CGA_INTERFACE& store() { return *cga_current_interface(); }

// Every counter, as the getters answer them.
std::vector<int> counters_of(CUT_RPT_ATOM_STATS const& s) {
  // The order is fixed: LUTs by input count, LUT-RAMs by address width, then the single counters.
  // Two vectors can therefore be compared place by place.
  std::vector<int> all;
  for (int i = 0; i <= CUT_RPT_MAX_SUPPORTED_LUT_PINS; ++i) all.push_back(s.get_nlut_count(i));
  for (int d = 0; d < CUT_RPT_MAX_LUTRAM_ADDR_DEPTH; ++d) all.push_back(s.get_lutram_depth_count(d));
  // The sums get_lut_count, get_total_used_alut_count and get_design_lab_ff_count are left out, so
  // a test that cares about them asks for them itself. The counters here overlap: a plain LUT adds
  // to its input count and to its mode, so the sum of the vector is no number of atoms.
  for (int n : {s.get_virtual_io_count(), s.get_wire_lut_count(), s.get_normal_mode_lut_count(),
                s.get_extended_mode_lut_count(), s.get_arithmetic_mode_lut_count(),
                s.get_shared_arithmetic_mode_lut_count(), s.get_dff_count(), s.get_lab_dff_count(),
                s.get_lutreg_dff_count(), s.get_io_dff_count(), s.get_router_duplicated_lab_ff_count(),
                s.get_lutram_count()})
    all.push_back(n);
  return all;
}

// Used to show that all counters are zero, or that one counter holds the whole sum. Both
// conclusions rest on counters not being negative.
int sum_of(std::vector<int> const& values) {
  int total = 0;
  for (int v : values) total += v;
  return total;
}

TEST(CutRptAtomStats, AnEmptyNetlistCountsNothing) {
  CDB_ATOM_NETLIST netlist;
  CUT_RPT_ATOM_STATS const stats(&netlist, DEV_FAMILY_DUSKAVEL);
  EXPECT_EQ(sum_of(counters_of(stats)), 0);
  EXPECT_EQ(stats.get_lut_count(), 0);
  EXPECT_EQ(stats.get_total_used_alut_count(), 0);
  EXPECT_EQ(stats.get_design_lab_ff_count(), 0);
}

// The run on one thread is the reference, and the runs with 2, 4 and 8 threads must give the same
// vector. A count lost or doubled when partial results are joined would show as a difference in
// one place.
TEST(CutRptAtomStats, TheCountersDoNotDependOnTheThreadCount) {
  KHD_SYNTHETIC_DESIGN_OPTIONS options;
  options.atoms = 100000;
  auto const design = khd_make_synthetic_design(options);
  CDB_ATOM_NETLIST* netlist = design->get_atom_netlist();
  // Registers marked as LAB registers, LUT-RAMs with the widths the family keeps.
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    // The synthetic registers need the mark, the mode and the physical implementation together to
    // count as LAB registers; an unmarked register adds to no register counter.
    if (atom->is_ff()) {
      atom->set_type_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_TYPE_NAMESPACE), "FF"));
      atom->set_mode_sym(KSYM::use(ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE), k_lab_mark));
      atom->set_physical_implementation(DEV_PHYS_IMPL_LAB_FF);
    }
    if (atom->is_lutram()) {
      // Address width 5 and data width 4 lie within the limits of 5 and 20 that the family
      // enforces, so construction raises no internal error and the LUT-RAMs land in bucket 5.
      ASSERT_TRUE(store().set_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, 5));
      ASSERT_TRUE(store().set_uint_data(atom, CGA_UINT_DATA_WIDTH, 4));
    }
  }
  std::vector<int> one_thread;
  {
    // The limit lasts as long as this object. TBB applies the smallest of the limits alive at one
    // time, so the inner scope has to end before the other runs, or they would be held to one
    // thread too.
    tbb::global_control const limit(tbb::global_control::max_allowed_parallelism, 1);
    one_thread = counters_of(CUT_RPT_ATOM_STATS(netlist, DEV_FAMILY_DUSKAVEL));
  }
  CUT_RPT_ATOM_STATS const unlimited(netlist, DEV_FAMILY_DUSKAVEL);
  // These lower bounds give the comparison its meaning: with hardly any LUTs, LAB registers or
  // LUT-RAMs in the design, the vectors could be equal without much having been counted.
  EXPECT_GT(unlimited.get_lut_count(), 1000);
  EXPECT_GT(unlimited.get_lab_dff_count(), 1000);
  EXPECT_GT(unlimited.get_lutram_depth_count(5), 100);
  for (std::size_t threads : {2, 4, 8}) {
    tbb::global_control const limit(tbb::global_control::max_allowed_parallelism, threads);
    EXPECT_EQ(counters_of(CUT_RPT_ATOM_STATS(netlist, DEV_FAMILY_DUSKAVEL)), one_thread) << threads << " threads";
  }
}

// A virtual I/O atom counts as one, and nothing else, whatever it is.
TEST(CutRptAtomStats, AVirtualIoAtomCountsOnlyAsVirtualIo) {
  // One atom of each kind that would otherwise add to a counter: a wire LUT, a 4-input LUT, a LAB
  // register and a pin. All four get the virtual I/O bit before the counting.
  LOGIC logic;
  std::vector<CDB_ATOM_NODE*> atoms = {logic.wire_lut(), logic.lut(4),
                                       logic.ff(k_lab_mark, CDB_REGISTER_KIND_LOGIC_CELL)};
  CDB_ATOM_NODE* pin = logic.atom(CDB_ATOM_FREYAMO_IO_ENUM);
  pin->set_bit(CDB_ATOM_BITS_24);
  ASSERT_TRUE(store().set_enum_data(pin, CGA_ENUM_IO_REGISTER_MODE_4, 1));
  // The pin must have I/O registers of its own; otherwise a zero I/O register count below would
  // prove nothing about the virtual I/O bit.
  ASSERT_GT(CUT_ATOM_IO::get_number_of_io_registers(pin), 0u);
  atoms.push_back(pin);
  for (CDB_ATOM_NODE* atom : atoms) atom->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);

  CUT_RPT_ATOM_STATS const stats(logic.top(), DEV_FAMILY_DUSKAVEL);
  EXPECT_EQ(stats.get_virtual_io_count(), 4);
  // The virtual I/O counter is itself one of the summed values and gives 4, so a sum of 4 leaves
  // zero for all the others.
  EXPECT_EQ(sum_of(counters_of(stats)), 4) << "no other counter";
  {
    // The setting is read when the getter is called, not when the atoms are counted: the same
    // object answers 0 while this value is in force and 4 again once the scope has ended.
    CFG_TEST_VALUE const hide("cut_rpt_hide_virtual_io", "on");
    EXPECT_TRUE(CUT_RPT_ATOM_STATS::should_virtual_ios_be_ignored_for_all_reporting());
    EXPECT_EQ(stats.get_virtual_io_count(), 0);
  }
  EXPECT_EQ(stats.get_virtual_io_count(), 4);
}

TEST(CutRptAtomStats, AWireLutCountsAsLogicOnlyWithAUserMark) {
  // The two expected numbers are independent. A marked wire LUT on Duskavel adds 1 to the wire
  // LUTs and 1 to the logic LUTs, while on Wyvrel the wire-LUT counter stays 0 whatever the mark.
  struct CASE {
    char const* name;
    bool user_lcell, user_inserted;
    DEV_FAMILY_ENUM family;
    int wire_luts, luts;
  } const cases[] = {
      {"no mark", false, false, DEV_FAMILY_DUSKAVEL, 1, 0},
      {"user logic cell", true, false, DEV_FAMILY_DUSKAVEL, 1, 1},
      {"user inserted", false, true, DEV_FAMILY_DUSKAVEL, 1, 1},
      {"family without wire-LUT count", false, false, DEV_FAMILY_WYVREL, 0, 0},
      {"family without wire-LUT count, marked", true, false, DEV_FAMILY_WYVREL, 0, 1},
  };
  for (CASE const& c : cases) {
    LOGIC logic;
    CDB_ATOM_NODE* wire = logic.wire_lut();
    wire->set_user_lcell(c.user_lcell);
    wire->set_user_inserted(c.user_inserted);
    CUT_RPT_ATOM_STATS const stats(logic.top(), c.family);
    EXPECT_EQ(stats.get_wire_lut_count(), c.wire_luts) << c.name;
    EXPECT_EQ(stats.get_lut_count(), c.luts) << c.name;
    // A wire LUT that counts as logic does so as a 1-input LUT in normal mode, so these two
    // counters follow the LUT count.
    EXPECT_EQ(stats.get_nlut_count(1), c.luts) << c.name;
    EXPECT_EQ(stats.get_normal_mode_lut_count(), c.luts) << c.name;
  }
}

TEST(CutRptAtomStats, LutsCountByDataInputsAndByOneMode) {
  LOGIC logic;
  // Five plain LUTs, which make up the normal-mode count; the 0-input and 8-input ones are the two
  // ends of the index range.
  for (unsigned inputs : {0u, 2u, 6u, 6u, 8u}) logic.lut(inputs);
  logic.lut(3)->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);
  CDB_ATOM_NODE* shared = logic.lut(3);
  shared->set_bit(CDB_ATOM_BITS_SHARED_ARITH);
  shared->set_bit(CDB_ATOM_BITS_EXTENDED_LUT);  // the shared mode comes first
  CDB_ATOM_NODE* arithmetic = logic.lut(2);
  // Use of the sum output is what makes this 2-input LUT arithmetic; no bit is set for it. The
  // assertion confirms it before the counts rely on it.
  LOGIC::feed_from(arithmetic, DB_SUM_OUT, logic.ff());
  ASSERT_TRUE(CUT_RPT_UTILITY::atom_is_arithmetic(arithmetic));

  CUT_RPT_ATOM_STATS const stats(logic.top(), DEV_FAMILY_DUSKAVEL);
  // Index 2 holds the plain 2-input LUT and the arithmetic one, index 3 the extended and the
  // shared one, index 6 the two equal ones. The sum is 1 + 2 + 2 + 2 + 1 = 8, and the modes give
  // the same 8 as 5 + 1 + 1 + 1.
  std::array<int, CUT_RPT_MAX_SUPPORTED_LUT_PINS + 1> const by_inputs = {1, 0, 2, 2, 0, 0, 2, 0, 1};
  for (int i = 0; i <= CUT_RPT_MAX_SUPPORTED_LUT_PINS; ++i) EXPECT_EQ(stats.get_nlut_count(i), by_inputs[i]) << i;
  EXPECT_EQ(stats.get_lut_count(), 8);
  EXPECT_EQ(stats.get_normal_mode_lut_count(), 5);
  EXPECT_EQ(stats.get_extended_mode_lut_count(), 1);
  EXPECT_EQ(stats.get_shared_arithmetic_mode_lut_count(), 1);
  EXPECT_EQ(stats.get_arithmetic_mode_lut_count(), 1);
  EXPECT_EQ(stats.get_wire_lut_count(), 0);
}

TEST(CutRptAtomStats, RegistersCountByMarkAndPhysicalImplementation) {
  // The mark decides whether a register counts at all, and the physical implementation decides
  // whether it is also a LAB or a LUT register. The last case has a mark but neither
  // implementation, so it adds to the total alone.
  struct CASE {
    char const* name;
    char const* mark;
    int implementation;
    bool router_made;
    int dffs, lab_dffs, lutreg_dffs, router_duplicated, design_lab_ffs;
  } const cases[] = {
      {"unmarked", nullptr, DEV_PHYS_IMPL_LAB_FF, false, 0, 0, 0, 0, 0},
      {"LAB register", k_lab_mark, DEV_PHYS_IMPL_LAB_FF, false, 1, 1, 0, 0, 1},
      {"router-made LAB register", k_lab_mark, DEV_PHYS_IMPL_LAB_FF, true, 1, 1, 0, 1, 0},
      {"LUT register", "LUT_FF", DEV_PHYS_IMPL_LUT_FF, true, 1, 0, 1, 0, 0},
      {"VLRG register of another implementation", k_vlrg_mark, 0, false, 1, 0, 0, 0, 0},
  };
  for (CASE const& c : cases) {
    LOGIC logic;
    CDB_ATOM_NODE* r = logic.ff(c.mark);
    r->set_physical_implementation(c.implementation);
    // The router bit matters for LAB registers only: the LUT register carries it too and still
    // gives no router duplicate. Design LAB registers are those left without duplicates, here 1 -
    // 1 = 0 for the router-made one.
    if (c.router_made) r->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
    CUT_RPT_ATOM_STATS const stats(logic.top(), DEV_FAMILY_DUSKAVEL);
    EXPECT_EQ(stats.get_dff_count(), c.dffs) << c.name;
    EXPECT_EQ(stats.get_lab_dff_count(), c.lab_dffs) << c.name;
    EXPECT_EQ(stats.get_lutreg_dff_count(), c.lutreg_dffs) << c.name;
    EXPECT_EQ(stats.get_router_duplicated_lab_ff_count(), c.router_duplicated) << c.name;
    EXPECT_EQ(stats.get_design_lab_ff_count(), c.design_lab_ffs) << c.name;
    // With no LUT or LUT-RAM in the netlist, the used ALUTs are just the LUT registers, one ALUT
    // for each.
    EXPECT_EQ(stats.get_total_used_alut_count(), c.lutreg_dffs) << c.name;
  }
}

TEST(CutRptAtomStats, APinAddsItsIoRegisters) {
  LOGIC logic;
  CDB_ATOM_NODE* pin = logic.atom(CDB_ATOM_FREYAMO_IO_ENUM);
  pin->set_bit(CDB_ATOM_BITS_24);
  ASSERT_TRUE(store().set_enum_data(pin, CGA_ENUM_IO_REGISTER_MODE_4, 1));
  ASSERT_TRUE(store().set_bool_data(pin, CGA_BOOL_IO_REGISTER_36, false));
  // The pin's own count is the reference; the pass must add the same 2 to the I/O registers and
  // leave the ordinary register count alone.
  ASSERT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pin), 2u);
  CUT_RPT_ATOM_STATS const stats(logic.top(), DEV_FAMILY_FREYAMO);
  EXPECT_EQ(stats.get_io_dff_count(), 2);
  EXPECT_EQ(stats.get_dff_count(), 0);
}

// A pad and its input buffer, whose data output drives loads of the listed kinds: the
// pass counts the pad's input registers as the pad's own count does, also where the
// register is hidden from the walk or taken out of the netlist still connected, or none is
// there but a clock's loads are many.
TEST(CutRptAtomStats, APadCountsItsInputRegistersAsItsOwnCountDoes) {
  enum LOAD { CLOCKED_REGISTER, INPUT_REGISTER, HIDDEN_INPUT_REGISTER, REMOVED_INPUT_REGISTER, DDIO_INPUT };
  struct CASE {
    char const* name;
    std::vector<LOAD> loads;
    int io_registers;
  };
  // A hundred loads on clock ports and no input register among them: the expected count is 0
  // however long the list of loads is.
  std::vector<LOAD> const clock_loads(100, CLOCKED_REGISTER);
  CASE const cases[] = {
      {"a clock of many registers", clock_loads, 0},
      {"an input register", {CLOCKED_REGISTER, INPUT_REGISTER}, 1},
      {"a hidden input register", {HIDDEN_INPUT_REGISTER}, 1},
      {"an input register out of the netlist", {REMOVED_INPUT_REGISTER}, 1},
      {"a DDIO input", {DDIO_INPUT}, 2},
      {"nothing", {}, 0},
  };
  for (CASE const& c : cases) {
    LOGIC logic;
    CDB_ATOM_NODE* pad = logic.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM);
    CDB_ATOM_NODE* ibuf = logic.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM);
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(pad, DB_OPORT_PAD_DATAOUT),
                             NETLIST_BUILDER::in(ibuf, DB_IPORT_IBUF_DATAIN));
    // One output drives all the loads of a case, so the count depends on what its fanout reaches
    // and through which port.
    CDB_ATOM_OTERM* data_out = NETLIST_BUILDER::out(ibuf, DB_OPORT_BUF_DATAOUT);
    std::vector<CDB_ATOM_NODE*> removed;
    for (LOAD load : c.loads) {
      CDB_ATOM_NODE* atom = load == DDIO_INPUT         ? logic.atom(CDB_ATOM_WYVREL_DDIO_IN_ENUM)
                            : load == CLOCKED_REGISTER ? logic.ff()
                                                       : logic.ff(nullptr, CDB_REGISTER_KIND_IO_INPUT);
      NETLIST_BUILDER::connect(data_out, NETLIST_BUILDER::in(atom, load == CLOCKED_REGISTER ? DB_CLOCK : DB_DATA_IN));
      atom->set_hidden(load == HIDDEN_INPUT_REGISTER);
      if (load == REMOVED_INPUT_REGISTER) removed.push_back(atom);
    }
    // Removal comes after the connections are made, so the register has left the netlist but still
    // hangs on the buffer's output. The pad has to find it through that connection.
    for (CDB_ATOM_NODE* atom : removed) logic.top()->remove_node(atom);
    ASSERT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pad), static_cast<unsigned>(c.io_registers)) << c.name;
    CUT_RPT_ATOM_STATS const stats(logic.top(), DEV_FAMILY_WYVREL);
    EXPECT_EQ(stats.get_io_dff_count(), c.io_registers) << c.name;
    // Put back only after the counts have been checked, and before the fixture of this case is
    // destroyed.
    for (CDB_ATOM_NODE* atom : removed) logic.top()->add_node(atom);
  }
}

CDB_ATOM_NODE* lutram_with_widths(LOGIC& logic, CDB_ATOM_TYPE type, unsigned address, unsigned data) {
  CDB_ATOM_NODE* ram = logic.atom(type);
  // EXPECT and not ASSERT, because the fatal form returns without a value and does not compile in
  // a function that returns one.
  EXPECT_TRUE(store().set_uint_data(ram, CGA_UINT_ADDRESS_WIDTH, address));
  EXPECT_TRUE(store().set_uint_data(ram, CGA_UINT_DATA_WIDTH, data));
  return ram;
}

TEST(CutRptAtomStats, LutramsFallInBucketsByAddressWidthOnThreeFamilies) {
  LOGIC logic;
  // Data width 20 is the largest one allowed. Widths 0, 5, 5 and 3 should give one LUT-RAM in
  // bucket 0, one in bucket 3 and two in bucket 5, and each LUT-RAM uses one ALUT.
  for (unsigned width : {0u, 5u, 5u, 3u}) lutram_with_widths(logic, CDB_ATOM_WYVREL_LUTRAM_ENUM, width, 20);
  CUT_RPT_ATOM_STATS const wyvrel(logic.top(), DEV_FAMILY_WYVREL);
  std::array<int, CUT_RPT_MAX_LUTRAM_ADDR_DEPTH> const buckets = {1, 0, 0, 1, 0, 2, 0};
  for (int d = 0; d < CUT_RPT_MAX_LUTRAM_ADDR_DEPTH; ++d) EXPECT_EQ(wyvrel.get_lutram_depth_count(d), buckets[d]) << d;
  EXPECT_EQ(wyvrel.get_lutram_count(), 4);
  EXPECT_EQ(wyvrel.get_total_used_alut_count(), 4);

  // Another family keeps no widths to read: all its LUT-RAMs are in bucket 0.
  CUT_RPT_ATOM_STATS const kestramo(logic.top(), DEV_FAMILY_KESTRAMO);
  EXPECT_EQ(kestramo.get_lutram_depth_count(0), 4);
  EXPECT_EQ(kestramo.get_lutram_depth_count(5), 0);
}

TEST(CutRptAtomStats, ALutramWidthOutOfRangeIsAnInternalError) {
  // Each case breaks one limit and keeps the other, so the text of the error shows which check was
  // reached.
  struct CASE {
    char const* name;
    unsigned address, data;
    char const* error;
  } const cases[] = {
      {"address width 6", 6, 4, "addr_width <= 5"},
      {"data width 21", 5, 21, "data_width <= 20"},
  };
  for (CASE const& c : cases) {
    LOGIC logic;
    lutram_with_widths(logic, CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, c.address, c.data);
    EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_ATOM_STATS(logic.top(), DEV_FAMILY_DUSKAVEL)), c.error) << c.name;
  }
}

TEST(CutRptAtomStats, GettersRefuseIndicesOutOfRange) {
  CDB_ATOM_NETLIST netlist;
  CUT_RPT_ATOM_STATS const stats(&netlist, DEV_FAMILY_DUSKAVEL);
  // The last valid indices differ in kind: LUT inputs run up to and including 8, while LUT-RAM
  // widths stop at 6, one below the constant.
  EXPECT_EQ(stats.get_nlut_count(8), 0);
  EXPECT_EQ(stats.get_lutram_depth_count(6), 0);
  for (int i : {9, -1})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(stats.get_nlut_count(i)), "i >= 0 && i <= CUT_RPT_MAX_SUPPORTED_LUT_PINS") << i;
  for (int d : {7, -1})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(stats.get_lutram_depth_count(d)),
              "depth >= 0 && depth < CUT_RPT_MAX_LUTRAM_ADDR_DEPTH")
        << d;
}

TEST(CutRptAtomStats, WhichAtomsCountTowardsUtilisation) {
  LOGIC logic;
  struct CASE {
    char const* name;
    CDB_ATOM_NODE* atom;
    bool counted;
  } const cases[] = {
      {"LUT", logic.lut(3), true},
      {"wire LUT", logic.wire_lut(), false},
      {"unmarked register", logic.ff(), false},
      {"VLRG register", logic.ff(k_vlrg_mark), true},
      {"LUT-RAM", logic.atom(CDB_ATOM_WYVREL_LUTRAM_ENUM), true},
      {"logic module", logic.atom(CDB_ATOM_WYVREL_LOGIC_MODULE_ENUM), true},
      {"block RAM", logic.atom(CDB_ATOM_KESTRAMO_RAM_ENUM), false},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(c.atom, false), c.counted) << c.name;
    // The overload that takes a prepared reading must agree with the one that takes the atom. It
    // is asked before the virtual I/O bit is set below, since that changes the answer.
    CUT_LCELL_READING reading(c.atom);
    EXPECT_EQ(CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(reading, false), c.counted) << c.name;
    // Not every atom type has this bit, and setting it makes sense only where it is legal. Where
    // it is, it overrides the type, so even the plain LUT is no longer counted.
    if (!c.atom->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO)) continue;
    c.atom->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
    EXPECT_FALSE(CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(c.atom, false)) << c.name;
  }
}

}  // namespace
