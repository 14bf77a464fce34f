/*
 * Checks the resource figures that CUT_RPT_UTILITY derives from an atom netlist: logic elements,
 * registers, memory bits and blocks, user pins and PLL kinds. A typical test builds a small
 * netlist, writes atom properties on the nodes or through the current CGA store, and then compares
 * the figure with a count made by hand. The properties must be written before the figure is asked
 * for, since that call is what walks the netlist. The greedy statistics are shared by the whole
 * process, so their test has to run before other code sets them. Two tests use thousands of atoms
 * to show that neither the totals nor the order of the warnings depends on how the work is split.
 */
#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <memory>
#include <limits>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb_atom_store.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_counter_sys.h"
#include "cut_atom_io_sys.h"
#include "cut_debug_output.h"
#include "cut_ram_util_sys.h"
#include "cut_rpt_utility_sys.h"
#include "internal_error_catcher.h"
#include "khd/khd_synthetic_design.h"
#include "ksym/ksym.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// Asks for the current interface on each call and keeps no reference, so it follows whichever one
// is current. There must be one, as the pointer is dereferenced.
CGA_INTERFACE& store() { return *cga_current_interface(); }

// The greedy figures are the process's: this test alone sets them, first.
TEST(CutRptGreedyStats, NotSetUntilTheClustererSetsThem) {
  // -1 stands for "not set", which keeps it apart from a real count of 0.
  EXPECT_EQ(cut_rpt_greedy_stats.get_lab_count(), -1);
  EXPECT_EQ(cut_rpt_greedy_stats.get_alut_ff_count(), -1);
  CUT_DEBUG_OUTPUT const debug;
  // The setter itself writes the debug line, so debug output has to be switched on before the
  // capture starts.
  std::string const output = stdout_of([] { cut_rpt_greedy_stats.set_post_greedy_ale_stats(7, 20); });
  EXPECT_NE(output.find("cut rpt utility: greedy lab count was 7"), std::string::npos) << output;
  EXPECT_EQ(cut_rpt_greedy_stats.get_lab_count(), 7);
  EXPECT_EQ(cut_rpt_greedy_stats.get_alut_ff_count(), 20);
}

TEST(CutRptUtility, CounterFiguresComeInTwoForms) {
  NETLIST_BUILDER n;
  n.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "a");
  n.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "b");
  n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r");
  // The counter form reads totals gathered beforehand by count_used_resources, while the netlist
  // form does its own count. Both must give 2 here: the two combinational cells of different
  // families count, and the register does not.
  CUT_ATOM_COUNTER counter;
  counter.count_used_resources(n.top());
  EXPECT_EQ(CUT_RPT_UTILITY::get_logic_elements_used(counter), 2);
  EXPECT_EQ(CUT_RPT_UTILITY::get_logic_elements_used(n.top()), 2);
  // The pointer type picks the netlist overload of each figure. That matters for get_gxb_rxs_used,
  // which also has the counter overload called after the loop.
  for (int (*figure)(CDB_ATOM_NETLIST*) : {&CUT_RPT_UTILITY::get_vv_rx_pma_used, &CUT_RPT_UTILITY::get_gxb_rxs_used,
                                           &CUT_RPT_UTILITY::get_vv_tx_pma_used, &CUT_RPT_UTILITY::get_gxb_txs_used,
                                           &CUT_RPT_UTILITY::get_dlls_used})
    EXPECT_EQ(figure(n.top()), 0);
  EXPECT_EQ(CUT_RPT_UTILITY::get_gxb_rxs_used(counter), 0);
}

TEST(CutRptUtility, DeadAndEmptyFigures) {
  NETLIST_BUILDER n;
  n.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, "ram");
  n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r");
  EXPECT_EQ(CUT_RPT_UTILITY::get_ufm_blocks_used(n.top()), 0);
  // These two figures raise an internal error for a valid, non-empty netlist too, so a report must
  // not ask for them.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_serdes_tx_fifos_used(n.top())), "dead code");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_serdes_rx_fifos_used(n.top())), "dead code");
  // The cast names the netlist overload, because get_registers_used also takes a list of atoms.
  // The list form has its own check, tested below: a null entry in the list is an error and is not
  // skipped.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_registers_used(static_cast<CDB_ATOM_NETLIST*>(nullptr))),
            "atom_netlist != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_vlrg_registers_used(nullptr)), "atom_netlist != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_ddio_registers_used(nullptr)), "atom_netlist != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_registers_used(std::vector<CDB_ATOM_NODE*>{nullptr})),
            "atom != NULL");
}

KSYM register_symbol(KSYM_NAMESPACE_ENUM space, char const* text) { return KSYM::use(ksym_namespace(space), text); }

// The mark consists of two symbols from different namespaces, a type and a mode. The same text
// made in the wrong namespace would be another symbol. Returns the atom it was given.
CDB_ATOM_NODE* vlrg_marked(CDB_ATOM_NODE* ff) {
  ff->set_type_sym(register_symbol(ATOM_REGISTER_TYPE_NAMESPACE, "FF"));
  ff->set_mode_sym(register_symbol(ATOM_REGISTER_MODE_NAMESPACE, "VLRG"));
  return ff;
}

TEST(CutRptUtility, RegistersByKindMarkBypassAndPin) {
  // A register counts by its kind or by its VLRG mark: kind 0 gives 0 without the mark and 1 with
  // it. A bypassed register or one that is a virtual pin gives 0, and the virtual pin loses its
  // VLRG count as well. An IO input register is not counted here.
  struct CASE {
    int kind;
    bool vlrg, bypassed, virtual_io;
    int registers, vlrg_registers;
  } const cases[] = {
      {CDB_REGISTER_KIND_LOGIC_CELL, false, false, false, 1, 0}, {CDB_REGISTER_KIND_LUT, false, false, false, 1, 0},
      {0, true, false, false, 1, 1},                             {0, false, false, false, 0, 0},
      {CDB_REGISTER_KIND_LOGIC_CELL, false, true, false, 0, 0},  {CDB_REGISTER_KIND_LOGIC_CELL, true, false, true, 0, 0},
      {CDB_REGISTER_KIND_IO_INPUT, false, false, false, 0, 0},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CASE const& c = cases[i];
    NETLIST_BUILDER n;
    CDB_ATOM_NODE* ff = n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r");
    ff->set_register_kind(c.kind);
    if (c.vlrg) vlrg_marked(ff);
    if (c.bypassed) {
      ASSERT_TRUE(store().set_bool_data(ff, CGA_BOOL_FF_IS_BYPASSED, true));
    }
    if (c.virtual_io) ff->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
    EXPECT_EQ(CUT_RPT_UTILITY::get_registers_used(n.top()), c.registers) << "case " << i;
    // The list form must agree with the netlist form for the same single atom, so that a caller
    // may use either.
    EXPECT_EQ(CUT_RPT_UTILITY::get_registers_used(std::vector<CDB_ATOM_NODE*>{ff}), c.registers) << "case " << i;
    EXPECT_EQ(CUT_RPT_UTILITY::get_vlrg_registers_used(n.top()), c.vlrg_registers) << "case " << i;
  }
}

TEST(CutRptUtility, APinAddsItsIoRegisters) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* pin = n.atom(CDB_ATOM_FREYAMO_IO_ENUM, "pin");
  // This bit and the two store values together make the pin report two IO registers. The assertion
  // below confirms that setup before the total is checked.
  pin->set_bit(CDB_ATOM_BITS_24);
  ASSERT_TRUE(store().set_enum_data(pin, CGA_ENUM_IO_REGISTER_MODE_4, 1));
  ASSERT_TRUE(store().set_bool_data(pin, CGA_BOOL_IO_REGISTER_36, false));
  ASSERT_EQ(CUT_ATOM_IO::get_number_of_io_registers(pin), 2u);
  EXPECT_EQ(CUT_RPT_UTILITY::get_registers_used(n.top()), 2);
  // Marking the pin as virtual takes both of its IO registers out of the count, although the
  // values in the store stay as they were.
  pin->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  EXPECT_EQ(CUT_RPT_UTILITY::get_registers_used(n.top()), 0);
}

TEST(CutRptUtility, DdioAtomsCountTwoRegistersEach) {
  NETLIST_BUILDER n;
  n.atom(CDB_ATOM_DUSKAVEL_DDIO_IN_ENUM, "in");
  n.atom(CDB_ATOM_WYVREL_DDIO_IN_ENUM, "in2");
  n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r");
  // The two DDIO atoms, from different families, give 2 times 2 registers; the plain register adds
  // nothing to this figure.
  EXPECT_EQ(CUT_RPT_UTILITY::get_ddio_registers_used(n.top()), 4);
}

// A LUT-RAM of type 10 holding addresses 0 to 31.
CDB_ATOM_NODE* lutram_of_32_addresses(NETLIST_BUILDER& n, char const* name) {
  // EXPECT is used here because the ASSERT macros return without a value and so cannot stand in a
  // function that returns the atom. Both addresses are inclusive, so 0 to 31 is 32 words.
  CDB_ATOM_NODE* lutram = n.atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, name);
  EXPECT_TRUE(store().set_uint_data(lutram, CGA_UINT_FIRST_ADDRESS, 0));
  EXPECT_TRUE(store().set_uint_data(lutram, CGA_UINT_LAST_ADDRESS, 31));
  return lutram;
}

TEST(CutRptUtility, LutramBitsBehindEachCountedTerminal) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* lutram = lutram_of_32_addresses(n, "mlab");
  CDB_ATOM_NODE* load = n.atom(CDB_ATOM_WYVREL_FF_ENUM, "load");
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(lutram, DB_PORT_B_DATA_OUT, 0), NETLIST_BUILDER::in(load, DB_DATA_IN));
  NETLIST_BUILDER::out(lutram, DB_PORT_B_DATA_OUT, 1);  // no load: not counted
  NETLIST_BUILDER::out(lutram, DB_DATA_OUT, 0);
  // Without a terminal the figure is the bits behind one output, one for each of the 32 addresses.
  // The netlist total below is 64: 32 for the port-B output that drives a load and 32 for the
  // DB_DATA_OUT output, which counts though nothing is connected to it.
  EXPECT_EQ(CUT_RPT_UTILITY::get_ram_bits_used_in_atom(lutram, nullptr), 32);
  std::string heading;
  EXPECT_EQ(CUT_RPT_UTILITY::get_lutram_bits_used(n.top(), nullptr, false, &heading), 64);
  EXPECT_EQ(heading, "Total LUT-RAM bits");
}

TEST(CutRptUtility, ALutramTypeWhoseAtomIsNoLutramIsRefused) {
  // The type number is that of a LUT-RAM, but the predicates keep their defaults, so is_lutram()
  // is false for the atom. It is static and so outlives the atom made from it.
  static WYS_ATOM_TYPE_INFO const info = [] {
    WYS_ATOM_TYPE_INFO type;
    type.type = CDB_ATOM_DUSKAVEL_LUTRAM_ENUM;
    type.enum_name = "LUT-RAM type without its predicates (test)";
    type.word = "no_lutram";
    return type;
  }();
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = CDB_ATOM_STORE::instance().create(info);
  netlist.add_node(atom);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_ram_bits_used_in_atom(atom, nullptr)), "atom->is_lutram()");
}

TEST(CutRptUtility, RamBitsBehindThePortAOutputs) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* ram = n.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, "ram");
  // Each slice covers addresses 0 to 511, which is 512 bits, so the two port-A outputs make 1024.
  // The port-B slice reaches the same memory and must not be added again.
  for (unsigned short i = 0; i < 2; ++i)
    CUT_RAM_UTIL::set_slice_info(ram, NETLIST_BUILDER::out(ram, DB_PORT_A_DATA_OUT, i), CDB_RAM_SLICE_INFO(nullptr, i, 0, 511));
  CUT_RAM_UTIL::set_slice_info(ram, NETLIST_BUILDER::out(ram, DB_PORT_B_DATA_OUT, 0), CDB_RAM_SLICE_INFO(nullptr, 0, 0, 511));
  lutram_of_32_addresses(n, "mlab");  // a RAM whose outputs are no port-A outputs
  std::string heading;
  EXPECT_EQ(CUT_RPT_UTILITY::get_ram_bits_used(n.top(), &heading), 1024);
  EXPECT_EQ(heading, "Total memory bits");
  // Cleared first, so that the next check proves the list form writes the heading itself. That
  // form takes the heading by reference, the netlist form by pointer.
  heading.clear();
  EXPECT_EQ(CUT_RPT_UTILITY::get_ram_bits_used(std::vector<CDB_ATOM_NODE*>{ram}, heading), 1024);
  EXPECT_EQ(heading, "Total memory bits");
}

// An output without slice information (a design file may lack it) holds a bit of every
// word of its port; the RAM is named once, at its first output.
TEST(CutRptUtility, RamBitsWithoutSliceInformationAreThePortsWords) {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* ram = n.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, "ram");
  // The depth replaces the missing slices: 256 words for each of the two outputs gives 512 bits.
  // Both calls are made inside one capture, so a second warning would show up in the compared
  // text.
  CUT_RAM_UTIL::set_logical_depth(ram, CDB_RAM_PORT_A, 256);
  int bits = 0;
  std::string const posted = stdout_of([&] {
    for (unsigned short i = 0; i < 2; ++i)
      bits += CUT_RPT_UTILITY::get_ram_bits_used_in_atom(ram, NETLIST_BUILDER::out(ram, DB_PORT_A_DATA_OUT, i));
  });
  EXPECT_EQ(bits, 512);
  EXPECT_EQ(posted,
            "Warning (25101): RAM \"ram\" has no slice information: its memory bits are charged to the RAM itself, "
            "without a logical RAM name\n");
}

// The count runs over several threads, yet names the RAMs without slice information
// from the calling thread, each once and in the netlist's order.
TEST(CutRptUtility, RamsWithoutSliceInformationAreNamedInWalkOrder) {
  NETLIST_BUILDER n;
  std::string expected;
  // Enough RAMs for the count to be split into many pieces. Each RAM has 2 outputs of 4 words, so
  // the total is 3000 * 8 = 24000 bits.
  constexpr int k_rams = 3000;
  for (int r = 0; r < k_rams; ++r) {
    std::string const name = "ram" + std::to_string(r);
    CDB_ATOM_NODE* ram = n.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, name);
    CUT_RAM_UTIL::set_logical_depth(ram, CDB_RAM_PORT_A, 4);
    // Asking for the terminal creates it, and no slice information is set on it, which is what
    // triggers the warning for this RAM.
    for (unsigned short i = 0; i < 2; ++i) NETLIST_BUILDER::out(ram, DB_PORT_A_DATA_OUT, i);
    expected += "Warning (25101): RAM \"" + name +
                "\" has no slice information: its memory bits are charged to the RAM itself, without a logical RAM "
                "name\n";
  }
  std::string heading;
  int bits = 0;
  std::string const posted = stdout_of([&] { bits = CUT_RPT_UTILITY::get_ram_bits_used(n.top(), &heading); });
  EXPECT_EQ(bits, k_rams * 2 * 4);
  // Compared as a bool with a shortened message, because printing both texts of 3000 warnings
  // would bury the failure.
  EXPECT_TRUE(posted == expected) << posted.substr(0, 2000);
}

// A count past an int's range (a design file may give any depth) is the largest one, not
// a wrapped or overflowed sum.
TEST(CutRptUtility, RamBitsPastAnIntsRangeAreTheLargestCount) {
  NETLIST_BUILDER n;
  for (char const* name : {"ram0", "ram1"}) {
    CDB_ATOM_NODE* ram = n.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, name);
    // A single output already holds the largest int, so the limit is passed inside one RAM and
    // again when the two RAMs are added. Both sums must stop at the limit.
    CUT_RAM_UTIL::set_logical_depth(ram, CDB_RAM_PORT_A, std::numeric_limits<int>::max());
    for (unsigned short i = 0; i < 2; ++i) NETLIST_BUILDER::out(ram, DB_PORT_A_DATA_OUT, i);
  }
  std::string heading;
  int bits = 0;
  // The captured text is dropped on purpose: the RAMs have no slice information and would
  // otherwise print their warnings into the test log.
  stdout_of([&] { bits = CUT_RPT_UTILITY::get_ram_bits_used(n.top(), &heading); });
  EXPECT_EQ(bits, std::numeric_limits<int>::max());
}

// Builds RAM atoms with a chosen location and target block type and reads the block counts back.
// Each test gets a new fixture object, so the netlist and the name counter start afresh.
class MemoryBlocks : public testing::Test {
 protected:
  // The running number keeps the atom names distinct even when two atoms share a location, which
  // is the case the first test needs.
  CDB_ATOM_NODE* ram(int element, int index, CDB_RAM_BLOCK_TYPE_ENUM block_type) {
    CDB_ATOM_NODE* atom = n.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, "ram" + std::to_string(m_made++));
    atom->set_location(element, index);
    EXPECT_TRUE(store().set_enum_data(atom, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, static_cast<int>(block_type)));
    return atom;
  }
  std::vector<int> counts(DEV_DEVICE* device = nullptr) {
    // The counters start at -1, so a 0 in the result shows that the function wrote it. The order
    // is small, medium, large.
    std::vector<int> by_type{-1, -1, -1};
    EXPECT_TRUE(CUT_RPT_UTILITY::get_memory_block_counts(n.top(), device, &by_type[0], &by_type[1], &by_type[2]));
    return by_type;
  }

  NETLIST_BUILDER n;

 private:
  int m_made = 0;
};

TEST_F(MemoryBlocks, AtomsSharingALocationAreOneBlock) {
  // A block is identified by element and index together, so two atoms at the same place count
  // once. The register has a location too, but it is not memory and adds no block.
  ram(DEV_ELEMENT_FF, 5, CDB_RAM_BLOCK_TYPE_MEDIUM);
  ram(DEV_ELEMENT_FF, 5, CDB_RAM_BLOCK_TYPE_MEDIUM);
  n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r")->set_location(DEV_ELEMENT_FF, 6);
  EXPECT_EQ(counts(), (std::vector<int>{0, 1, 0}));
}

TEST_F(MemoryBlocks, UnplacedAndAutomaticBlocksAreNotCounted) {
  // An atom counts as unplaced when either the element or the index is invalid. The automatic type
  // is placed but fits none of the three counters. The indices all differ, so no atom is left out
  // merely for sharing a place with another.
  ram(DEV_ELEMENT_INVALID, 7, CDB_RAM_BLOCK_TYPE_SMALL);
  ram(DEV_ELEMENT_FF, -1, CDB_RAM_BLOCK_TYPE_SMALL);
  ram(DEV_ELEMENT_FF, 8, CDB_RAM_BLOCK_TYPE_AUTO);
  ram(DEV_ELEMENT_FF, 9, CDB_RAM_BLOCK_TYPE_LARGE);
  EXPECT_EQ(counts(), (std::vector<int>{0, 0, 1}));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_memory_block_counts(nullptr, nullptr, nullptr, nullptr, nullptr)),
            "atom_netlist");
}

// The block of a per-port RAM is asked of the device's die: without a device it is an
// internal error, not a read through a null device.
TEST_F(MemoryBlocks, APerPortRamNeedsADevice) {
  ram(DEV_ELEMENT_PER_PORT_EAB, 3, CDB_RAM_BLOCK_TYPE_SMALL);
  std::vector<int> by_type(3);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::get_memory_block_counts(n.top(), nullptr, &by_type[0], &by_type[1],
                                                                         &by_type[2])),
            "device != NULL");
}

// A builder with a helper for pads. The reserved type goes through the store, where the user-pin
// count can read it, so it has to be set before counting.
struct PINS {
  NETLIST_BUILDER n;
  CDB_ATOM_NODE* pad(char const* name, int reserved) {
    CDB_ATOM_NODE* pad = n.atom(CDB_ATOM_DUSKAVEL_IO_PAD_ENUM, name);
    EXPECT_TRUE(store().set_enum_data(pad, CGA_ENUM_IO_RESERVED_TYPE, reserved));
    return pad;
  }
};

TEST(CutRptUtility, ReservedAndTransceiverPadsAreNoUserPins) {
  PINS pins;
  for (int reserved : {0, 1, 2, 3, 4, 5, 6}) pins.pad(("pad" + std::to_string(reserved)).c_str(), reserved);
  // This pad is not reserved, but its signal goes through an input buffer into a transceiver tile.
  // The count has to follow both connections to find that out.
  CDB_ATOM_NODE* tile_pad = pins.pad("tile_pad", 0);
  CDB_ATOM_NODE* ibuf = pins.n.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(tile_pad, DB_OPORT_PAD_DATAOUT), NETLIST_BUILDER::in(ibuf, DB_IPORT_IBUF_DATAIN));
  CDB_ATOM_NODE* tile = pins.n.atom(CDB_ATOM_WYVREL_HSSI_K1100A_ENUM, "tile");
  NETLIST_BUILDER::connect(NETLIST_BUILDER::out(ibuf, DB_OPORT_BUF_DATAOUT), NETLIST_BUILDER::in(tile, DB_DATA_A));
  pins.n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r");

  EXPECT_EQ(CUT_RPT_UTILITY::get_user_pins_used(pins.n.top()), 8);  // no current device: every pin
  // From here to the end of the test there is a current device, and the pads are filtered. Of the
  // eight pads, reserved types 2, 3, 4 and 6 drop out, and so does the pad that feeds the tile,
  // which leaves three.
  CURRENT_DEVICE const device;
  EXPECT_EQ(CUT_RPT_UTILITY::get_user_pins_used(pins.n.top()), 3);  // 0, 1 and 5
}

TEST(CutRptUtility, SynthesisUserPinsArePorts) {
  NETLIST_BUILDER n;
  n.atom(CDB_ATOM_HIER_BOUNDARY_PORT_ENUM, "p");
  n.atom(CDB_ATOM_WYVREL_FF_ENUM, "r");
  int ports = 0;
  // Counts the ports by hand, so that the figure is compared with the atoms' own predicate as well
  // as with the number 1.
  for (CDB_ATOM_NODE const* atom : n.top()->nodes(CDB_TRAVERSE::FLATTEN)) ports += atom->is_port();
  EXPECT_EQ(ports, 1);
  EXPECT_EQ(CUT_RPT_UTILITY::get_user_pins_used_synth(n.top()), 1);
}

TEST(CutRptUtility, IopllPredicates) {
  NETLIST_BUILDER n;
  // The first two families are IO PLLs with nothing written to them. For the third the mode
  // decides: 0 and 1 are accepted, 3 and 6 are not. Among the accepted ones, type 2 makes a fabric
  // PLL and type 1 does not.
  struct CASE {
    CDB_ATOM_TYPE type;
    int prot_mode, iopll_type;  // -1: not written
    bool iopll, fabric;
  } const cases[] = {
      {CDB_ATOM_WYVREL_IOPLL_ENUM, -1, -1, true, false},   {CDB_ATOM_DUSKAVEL_IOPLL_ENUM, -1, -1, true, false},
      {CDB_ATOM_KESTRAMO_IOPLL_ENUM, 0, 2, true, true},    {CDB_ATOM_KESTRAMO_IOPLL_ENUM, 3, 0, false, false},
      {CDB_ATOM_KESTRAMO_IOPLL_ENUM, 6, 1, false, false},  {CDB_ATOM_KESTRAMO_IOPLL_ENUM, 1, 1, true, false},
      {CDB_ATOM_WYVREL_FF_ENUM, -1, -1, false, false},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    CASE const& c = cases[i];
    CDB_ATOM_NODE* atom = n.atom(c.type, "pll" + std::to_string(i));
    if (c.prot_mode >= 0) {
      ASSERT_TRUE(store().set_enum_data(atom, CGA_ENUM_PROT_MODE, c.prot_mode)) << i;
    }
    if (c.iopll_type >= 0) {
      ASSERT_TRUE(store().set_enum_data(atom, CGA_ENUM_IOPLL_TYPE, c.iopll_type)) << i;
    }
    EXPECT_EQ(CUT_RPT_UTILITY::atom_is_iopll(atom), c.iopll) << "case " << i;
    EXPECT_EQ(CUT_RPT_UTILITY::atom_is_fabric_iopll(atom), c.fabric) << "case " << i;
    // The IO-bank kind is what remains of the IO PLLs once the fabric ones are taken out. An atom
    // that is no IO PLL must therefore be false for all three predicates.
    EXPECT_EQ(CUT_RPT_UTILITY::atom_is_io_bank_iopll(atom), c.iopll && !c.fabric) << "case " << i;
  }
}

// A generated design whose registers are logic-cell registers and whose block RAMs
// hold slices of 256 addresses behind their port-A outputs.
struct GENERATED {
  std::unique_ptr<KHD_PARTITION_STATE> design;
  int registers = 0, ram_bits = 0;
  explicit GENERATED(std::size_t atoms) {
    KHD_SYNTHETIC_DESIGN_OPTIONS options;
    options.atoms = atoms;
    design = khd_make_synthetic_design(options);
    // Marks the atoms and adds up the expected totals in the same walk, so the figures under test
    // are compared with what was really written, whatever mixture of atoms the generator made.
    for (CDB_ATOM_NODE* atom : design->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN)) {
      if (atom->is_ff()) atom->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL), ++registers;
      if (!atom->is_ram() || atom->is_lutram()) continue;
      // Slots can be empty, so each terminal is tested for null before its port is asked for. A
      // slice of addresses 0 to 255 adds 256 bits.
      for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
        if (CDB_ATOM_OTERM* out = atom->get_oterm_slot(s); out && out->is_used_as(DB_PORT_A_DATA_OUT))
          CUT_RAM_UTIL::set_slice_info(atom, out, CDB_RAM_SLICE_INFO(nullptr, s, 0, 255)), ram_bits += 256;
    }
  }
};

TEST(CutRptUtility, ParallelCountsDoNotDependOnTheThreads) {
  GENERATED const generated(100000);
  CDB_ATOM_NETLIST* netlist = generated.design->get_atom_netlist();
  // Guards against a generated design too small to be split, or one without RAM bits, for which
  // equal results would prove little.
  ASSERT_GT(generated.registers, 40000);
  ASSERT_GT(generated.ram_bits, 0);
  for (std::size_t threads : {1, 2, 4, 8}) {
    // The limit holds as long as this object lives, which is one turn of the loop. A limit of 1
    // gives the serial result as the reference for the others.
    tbb::global_control const limit(tbb::global_control::max_allowed_parallelism, threads);
    std::string heading;
    EXPECT_EQ(CUT_RPT_UTILITY::get_registers_used(netlist), generated.registers) << threads;
    EXPECT_EQ(CUT_RPT_UTILITY::get_ram_bits_used(netlist, &heading), generated.ram_bits) << threads;
  }
}

}  // namespace
