// Navigation from atoms and terms to their drivers and loads, and port names.
#include <gtest/gtest.h>

#include <vector>

#include "atom_fixture.h"
#include "cut_atom_util_sys.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"

namespace {

using atom_fixture::NETLIST;
// Checks the lookups that lead from an atom or term to its driver or its one load, with and
// without passing through delay chains and wire cells, and the names and sizes read from the port
// map. Each navigation test wires the fixture's source and sink in its own way and then asks for
// the atom at the other end. Filters are plain predicates in which true keeps the atom. Most
// failed searches answer null, while null atoms, ambiguous loads and illegal ports raise an
// internal error whose text is compared.
constexpr std::uint64_t k_mask_of_a = 0xAAAAAAAAAAAAAAAAull;
// Bit i of a mask is the cell's output when the inputs read i, with A as the lowest input bit. Odd
// positions set (0xA = 1010) therefore pass A through, and even positions set (0x5 = 0101) invert
// it.
constexpr std::uint64_t k_mask_of_not_a = 0x5555555555555555ull;

DB_OUTPUT_PORT_TYPE any_output() { return dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>(); }
// Returns true for every atom that is not a delay chain, so as a filter it lets the source
// register pass.
bool rejects_delay_chains(CDB_ATOM_NODE* atom) { return !atom->is_delay_chain(); }
bool only_ffs(CDB_ATOM_NODE* atom) { return atom->is_ff(); }

// The netlist must be declared before source and sink, whose initializers create atoms in it. Both
// start unconnected.
struct CutAtomNavigationTest : testing::Test {
  NETLIST n;
  CDB_ATOM_NODE* source = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* sink = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);

  CDB_ATOM_NODE* delay_chain() { return n.atom(CDB_ATOM_DUSKAVEL_DELAY_CHAIN_ENUM); }
  static void chain(CDB_ATOM_NODE* from, DB_OUTPUT_PORT_TYPE out, CDB_ATOM_NODE* to) {
    NETLIST::connect(from, out, to, DB_DATA_IN);
  }
  // Looks back from input DB_DATA_IN at index 0. The false argument keeps wire and inverter cells
  // as ordinary drivers, so only delay chains are passed through.
  CDB_ATOM_NODE* skip_chains(CDB_ATOM_NODE* atom, CUT_ATOM_UTIL::ATOM_FILTER filter = nullptr) {
    return CUT_ATOM_UTIL::get_atom_via_atom_iterm_skip_delay_chains(atom, DB_DATA_IN, 0, false, filter,
                                                                   CDB_TRAVERSE::FLATTEN);
  }
};

TEST_F(CutAtomNavigationTest, DriversOfInputTerms) {
  CDB_ATOM_ITERM* d = NETLIST::connect(source, DB_REG_OUT, sink, DB_DATA_IN);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_iterm(d, CDB_TRAVERSE::FLATTEN), source);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_iterm_oterm(d, DB_REG_OUT, CDB_TRAVERSE::FLATTEN), source);
  // The driver is found only when the net leaves it by the requested output; this one leaves by
  // DB_REG_OUT.
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_iterm_oterm(d, DB_COMB_OUT, CDB_TRAVERSE::FLATTEN), nullptr);
  // The largest enum value accepts whichever output drives the term.
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_iterm_oterm(d, any_output(), CDB_TRAVERSE::FLATTEN), source);
  EXPECT_EQ(CUT_ATOM_UTIL::get_input_term_by_type(sink, DB_DATA_IN), d);

  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_iterm(sink, DB_DATA_IN, 0, false, only_ffs, CDB_TRAVERSE::LOCAL),
            source);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_iterm(sink, DB_DATA_IN, 0, false, rejects_delay_chains,
                                                   CDB_TRAVERSE::LOCAL),
            source);
  // A driver that the filter refuses gives null, the same answer as no driver at all.
  auto const rejects_all = [](CDB_ATOM_NODE*) { return false; };
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_iterm(sink, DB_DATA_IN, 0, false, rejects_all, CDB_TRAVERSE::LOCAL),
            nullptr);

  // A term tied to a constant has no driving atom. The utility also hides such a term from
  // get_input_term_by_type, although the atom does have it.
  CDB_ATOM_ITERM* tied = NETLIST::tie(sink, DB_IPORT_SCLR, true);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_iterm(tied, CDB_TRAVERSE::FLATTEN), nullptr);
  EXPECT_EQ(CUT_ATOM_UTIL::get_input_term_by_type(sink, DB_IPORT_SCLR), nullptr);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_iterm(nullptr, CDB_TRAVERSE::FLATTEN), nullptr);
  // A port the flip-flop's port map does not have.
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_iterm(sink, DB_DATA_A, 0, false, nullptr, CDB_TRAVERSE::FLATTEN),
            nullptr);
  EXPECT_EQ(CUT_ATOM_UTIL::get_output_term_by_type(source, DB_REG_OUT), source->get_output_term_by_type(DB_REG_OUT));
  // sink has driven nothing so far, so its output term was never made.
  EXPECT_EQ(CUT_ATOM_UTIL::get_output_term_by_type(sink, DB_REG_OUT), nullptr);
}

TEST_F(CutAtomNavigationTest, DelayChainsAreSkipped) {
  CDB_ATOM_NODE* first = delay_chain();
  CDB_ATOM_NODE* second = delay_chain();
  chain(source, DB_REG_OUT, first);
  chain(first, DB_DATA_OUT, second);
  chain(second, DB_DATA_OUT, sink);
  EXPECT_EQ(skip_chains(sink), source);
  // Without skipping, the answer is the nearest driver, which is the chain next to the sink.
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_iterm(sink, DB_DATA_IN, 0, false, nullptr, CDB_TRAVERSE::FLATTEN),
            second);
  // The filter applies at every step.
  EXPECT_EQ(skip_chains(sink, rejects_delay_chains), nullptr);

  // A chain without a driver leaves nothing to return, and the chain itself is not offered in its
  // place.
  CDB_ATOM_NODE* undriven = delay_chain();
  CDB_ATOM_NODE* behind_undriven = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  chain(undriven, DB_DATA_OUT, behind_undriven);
  EXPECT_EQ(skip_chains(behind_undriven), nullptr);
}

// Going back from the sink the walk meets b, then a, then b again. It has to notice the repeat to
// end at all, and it answers null because no atom other than a delay chain drives the ring.
TEST_F(CutAtomNavigationTest, RingOfDelayChainsEndsTheWalk) {
  CDB_ATOM_NODE* a = delay_chain();
  CDB_ATOM_NODE* b = delay_chain();
  chain(a, DB_DATA_OUT, b);
  chain(b, DB_DATA_OUT, a);
  NETLIST::connect(b, DB_DATA_OUT, sink, DB_DATA_IN);
  EXPECT_EQ(skip_chains(sink), nullptr);
}

TEST_F(CutAtomNavigationTest, WireAndInverterCellsLeadToTheirDriver) {
  // Both masks depend on input A alone, so the cell acts as a wire or as an inverter and can be
  // looked through. Each pass adds its own cell and load, and source simply gains another load.
  for (std::uint64_t mask : {k_mask_of_a, k_mask_of_not_a}) {
    CDB_ATOM_NODE* cell = n.cell(mask);
    CDB_ATOM_NODE* load = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
    NETLIST::connect(source, DB_REG_OUT, cell, DB_DATA_A);
    NETLIST::connect(cell, DB_COMB_OUT, load, DB_DATA_IN);
    EXPECT_EQ(CUT_ATOM_UTIL::get_atom_driving_wirelut_or_inverter_lut(cell, CDB_TRAVERSE::FLATTEN), source);
    EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_iterm(load, DB_DATA_IN, 0, false, nullptr, CDB_TRAVERSE::FLATTEN),
              cell);
    // The true argument is the only difference from the call above: it makes the lookup pass
    // through the cell to the cell's own driver.
    EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_atom_iterm(load, DB_DATA_IN, 0, true, nullptr, CDB_TRAVERSE::FLATTEN),
              source);
  }
  // 0xA & 0xC = 0x8 sets a bit only where A and B are both 1. The cell depends on two inputs, so
  // it is no wire, even though the same source drives both.
  CDB_ATOM_NODE* and_cell = n.cell(k_mask_of_a & 0xCCCCCCCCCCCCCCCCull);
  NETLIST::connect(source, DB_REG_OUT, and_cell, DB_DATA_A);
  NETLIST::connect(source, DB_REG_OUT, and_cell, DB_DATA_B);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_driving_wirelut_or_inverter_lut(and_cell, CDB_TRAVERSE::FLATTEN), nullptr);
}

TEST_F(CutAtomNavigationTest, TheOneLoadOfAnOutput) {
  // The output term is made before it has any load, so the first lookup sees an empty fan-out and
  // must answer null.
  CDB_ATOM_OTERM* q = NETLIST::output(source, DB_REG_OUT);
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_oterm_iterm(q, DB_DATA_IN, nullptr, CDB_TRAVERSE::FLATTEN), nullptr);
  NETLIST::connect(source, DB_REG_OUT, sink, DB_DATA_IN);
  CDB_ATOM_NODE* cell = n.cell(k_mask_of_a);
  NETLIST::connect(source, DB_REG_OUT, cell, DB_DATA_A);
  // The cell is also a load of this output but on another port, so it does not make the answer
  // ambiguous.
  EXPECT_EQ(CUT_ATOM_UTIL::get_atom_via_oterm_iterm(q, DB_DATA_IN, nullptr, CDB_TRAVERSE::FLATTEN), sink);
  EXPECT_TRUE(CUT_ATOM_UTIL::check_legal_oterm(q, DB_DATA_IN, only_ffs, CDB_TRAVERSE::FLATTEN));

  CDB_ATOM_NODE* second = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  NETLIST::connect(source, DB_REG_OUT, second, DB_DATA_IN);
  // With the register filter the check turns false once two registers share the port, the state in
  // which the lookup below fails. With a null filter the check still passes for the same two
  // loads.
  EXPECT_FALSE(CUT_ATOM_UTIL::check_legal_oterm(q, DB_DATA_IN, only_ffs, CDB_TRAVERSE::FLATTEN));
  EXPECT_TRUE(CUT_ATOM_UTIL::check_legal_oterm(q, DB_DATA_IN, nullptr, CDB_TRAVERSE::FLATTEN));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::get_atom_via_oterm_iterm(q, DB_DATA_IN, only_ffs,
                                                                      CDB_TRAVERSE::FLATTEN)),
            "matched_atom == 0");
}

TEST_F(CutAtomNavigationTest, DriversAndLoadsOfADeviceElement) {
  CDB_ATOM_NODE* reg = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // reg has two drivers on different inputs, and only sink is given a device element, so a match
  // shows that the search looks at more than the first connected input.
  NETLIST::connect(source, DB_REG_OUT, reg, DB_IPORT_SCLR);
  NETLIST::connect(sink, DB_REG_OUT, reg, DB_DATA_IN);
  sink->set_device_element({DEV_ELEMENT_IO_IN_FF});
  auto const by_oterm = [&](DEV_ELEMENT_ENUM element, DB_OUTPUT_PORT_TYPE out) {
    return CUT_ATOM_UTIL::get_atom_via_driver_atom_oterm(reg, element, out, CDB_TRAVERSE::FLATTEN);
  };
  // Device element and output port must both match the same driver. The two calls after this one
  // change one of them at a time and find nothing.
  EXPECT_EQ(by_oterm(DEV_ELEMENT_IO_IN_FF, DB_REG_OUT), sink);
  EXPECT_EQ(by_oterm(DEV_ELEMENT_IO_IN_FF, DB_COMB_OUT), nullptr);
  EXPECT_EQ(by_oterm(DEV_ELEMENT_IO_OUT_FF, DB_REG_OUT), nullptr);

  reg->set_device_element({DEV_ELEMENT_FF});
  auto const by_iterm = [&](CDB_ATOM_NODE* from, DB_INPUT_PORT_TYPE in) {
    return CUT_ATOM_UTIL::get_atom_via_driver_atom_iterm(from, DB_REG_OUT, DEV_ELEMENT_FF, in,
                                                         CDB_TRAVERSE::FLATTEN);
  };
  // In the forward direction the load must sit on the requested input port: source feeds reg's
  // DB_IPORT_SCLR and not its DB_DATA_IN. In the last of the three calls reg itself drives
  // nothing.
  EXPECT_EQ(by_iterm(source, DB_IPORT_SCLR), reg);
  EXPECT_EQ(by_iterm(source, DB_DATA_IN), nullptr);
  EXPECT_EQ(by_iterm(reg, DB_DATA_IN), nullptr);
  // A null atom is an internal error here, unlike the null term that get_atom_via_iterm answers
  // with null.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::get_atom_via_driver_atom_oterm(nullptr, DEV_ELEMENT_FF, DB_REG_OUT,
                                                                           CDB_TRAVERSE::FLATTEN)),
            "atom");
}

TEST_F(CutAtomNavigationTest, ReceiveCollectionTakesTheFirstOutputWithFanout) {
  CDB_ATOM_NODE* pcs = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  // The vector starts with one entry to show that the collection appends and keeps what is already
  // there. An atom without output terms adds nothing.
  std::vector<CDB_ATOM_OTERM*> found{nullptr};
  CUT_ATOM_UTIL::get_rx_pld_pcs_if_atom_oterms_with_fanout(pcs, &found);
  EXPECT_EQ(found.size(), 1u);
  // These two outputs exist but feed nothing, so the collection has to pass over them to the next
  // one, which does have a load.
  NETLIST::output(pcs, DB_OPORT_17038);
  NETLIST::output(pcs, DB_OPORT_17039);
  NETLIST::connect(pcs, DB_OPORT_17040, sink, DB_DATA_IN);
  CUT_ATOM_UTIL::get_rx_pld_pcs_if_atom_oterms_with_fanout(pcs, &found);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[1], pcs->get_output_term_by_type(DB_OPORT_17040));
  // The transmit collection looks for other outputs, so the output found above is not added a
  // second time.
  CUT_ATOM_UTIL::get_tx_pld_pcs_if_atom_oterms_with_fanout(pcs, &found);
  EXPECT_EQ(found.size(), 2u);
}

TEST(CutAtomPortNames, NamesAndSizesFromThePortMap) {
  CDB_WYSIWYG_TYPE const ram = wys_atom_type_info(CDB_ATOM_WYVREL_RAM_ENUM).wysiwyg;
  // The port is a 40-bit bus, so a full name carries the index, as in "portadatain[3]", and the
  // base name leaves it out.
  EXPECT_EQ(CUT_ATOM_UTIL::get_port_size(ram, DB_IPORT_PORT_A_DATA_IN), 40u);
  EXPECT_EQ(CUT_ATOM_UTIL::get_port_name(ram, DB_IPORT_PORT_A_DATA_IN, 3), "portadatain[3]");
  EXPECT_EQ(CUT_ATOM_UTIL::get_base_port_name(ram, DB_IPORT_PORT_A_DATA_IN), "portadatain");
  EXPECT_EQ(CUT_ATOM_UTIL::get_port_name(ram, DB_PORT_B_DATA_OUT, 39), "portbdataout[39]");
  // A port that is no bus is named without brackets at index 0, and its base name is the same. A
  // higher index has no meaning for it and raises an internal error.
  EXPECT_EQ(CUT_ATOM_UTIL::get_port_name(ram, DB_IPORT_PORT_A_WRITE_ENABLE, 0), "portawe");
  EXPECT_EQ(CUT_ATOM_UTIL::get_base_port_name(ram, DB_IPORT_PORT_A_WRITE_ENABLE), "portawe");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::get_port_name(ram, DB_IPORT_PORT_A_WRITE_ENABLE, 1)),
            "cant get port-name for non-zero index port that's not a bus");
  // The message names both the atom type and the port, so its wording is pinned here for an input
  // port and below for an output port.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::get_port_size(ram, DB_DATA_A)),
            "Illegal input to get_port_size() -> WYSIWYG \"wyvrel_ram\" does not have DB_INPUT_PORT_TYPE=\"DB_DATA_A\"");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::get_port_size(ram, any_output())),
            "Illegal input to get_port_size() -> WYSIWYG \"wyvrel_ram\" does not have "
            "DB_OUTPUT_PORT_TYPE=\"dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()\"");
}

// The RAM blocks' data inputs and byte enables sit at 83, 95, 173 and 174, their
// buried register outputs at 117 to 126.
TEST(CutAtomPortNames, RamPortsAtTheirNumbersAndBuriedOutputs) {
  EXPECT_EQ(DB_IPORT_PORT_A_DATA_IN, 83);
  EXPECT_EQ(DB_IPORT_PORT_B_DATA_IN, 95);
  EXPECT_EQ(DB_IPORT_PORT_A_BYTE_ENABLE, 173);
  EXPECT_EQ(DB_IPORT_PORT_B_BYTE_ENABLE, 174);
  CDB_WYSIWYG_TYPE const ram = wys_atom_type_info(CDB_ATOM_DUSKAVEL_RAM_ENUM).wysiwyg;
  // The lookups by DB_IPORT_83 give the size and base name of port A's data input, whose number
  // was pinned above.
  EXPECT_EQ(CUT_ATOM_UTIL::get_port_size(ram, DB_IPORT_83), 40u);
  EXPECT_EQ(CUT_ATOM_UTIL::get_base_port_name(ram, DB_IPORT_83), "portadatain");
  EXPECT_EQ(CUT_ATOM_UTIL::get_port_size(ram, DB_IPORT_PORT_B_BYTE_ENABLE), 4u);
  EXPECT_EQ(CUT_ATOM_UTIL::get_base_port_name(ram, DB_OPORT_121), "porta_datain_reg");

  atom_fixture::NETLIST fixture;
  CDB_ATOM_NODE* const block = fixture.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  CDB_ATOM_NODE* const lutram = fixture.atom(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  EXPECT_TRUE(block->is_buried_port(DB_OPORT_121));
  // The buried range includes both of its ends, 117 and 126. The check at 126 + 1 = 127 lies just
  // past it; the sum is an int, so it needs the cast back to the port type.
  EXPECT_TRUE(block->is_buried_port(DB_OPORT_117));
  EXPECT_TRUE(block->is_buried_port(DB_OPORT_126));
  EXPECT_FALSE(block->is_buried_port(DB_PORT_A_DATA_OUT));
  EXPECT_FALSE(block->is_buried_port(static_cast<DB_OUTPUT_PORT_TYPE>(DB_OPORT_126 + 1)));
  // The port number alone does not decide: the same port is not buried on a LUT-RAM.
  EXPECT_FALSE(lutram->is_buried_port(DB_OPORT_121));
  for (CDB_ATOM_TYPE type : {CDB_ATOM_WYVREL_RAM_ENUM, CDB_ATOM_KESTRAMO_RAM_ENUM, CDB_ATOM_FREYAMO_RAM_ENUM})
    EXPECT_TRUE(fixture.atom(type)->is_buried_port(DB_OPORT_123)) << type;
}

}  // namespace
