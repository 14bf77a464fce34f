// The RAM packer's records of RAM atoms and the comparisons of their inputs.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "cdb/cdb_atom_term.h"
#include "cut_ram_checker_atom_packager_sys.h"
#include "cut_signal_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;
using PORTS = std::vector<DB_INPUT_PORT_TYPE>;
using PACKAGER = CUT_RAM_CHECKER_ATOM_PACKAGER;

struct CutRamPackagerTest : RamTest {
  // Built from the family alone, without device data, so it does not track address stalls.
  PACKAGER packager{DEV_FAMILY_KESTRAMO};

  // Both ports are given a mode. Port B's has no flags, so the tests vary port A alone.
  CDB_ATOM_NODE* ram(std::initializer_list<CDB_RAM_FLAG_ENUM> port_a = {}) {
    CDB_ATOM_NODE* node = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
    CUT_RAM_UTIL::copy_ram_mode(node, CDB_RAM_PORT_A, CUT_RAM_MODE(port_a));
    CUT_RAM_UTIL::copy_ram_mode(node, CDB_RAM_PORT_B, CUT_RAM_MODE());
    return node;
  }
  // Each call makes a new atom to drive the net, so two calls always give different sources.
  // Inputs share a net only when they are passed the same result.
  CDB_ATOM_OTERM* net() { return atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)->create_output_term(DB_COMB_OUT); }
  // Reuses the term at this port and index if there is one, so calling it again on a twin's input
  // moves that input to another net. The index selects the bit of a wider port.
  static CDB_ATOM_ITERM* connect(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port, CDB_ATOM_OTERM* source,
                                 unsigned short index = 0) {
    CDB_ATOM_ITERM* term = node->get_input_term_by_type(port, index);
    if (!term) term = node->create_input_term(port, index);
    term->insert_fanin(source);
    return term;
  }
  // Two RAMs on the same clock 0, enable 0 and address bit 0.
  std::pair<CDB_ATOM_NODE*, CDB_ATOM_NODE*> twins(std::initializer_list<CDB_RAM_FLAG_ENUM> port_a = {}) {
    CDB_ATOM_NODE* a = ram(port_a);
    CDB_ATOM_NODE* b = ram(port_a);
    // One source serves both atoms at each port, so the twins start out matching and a test has to
    // change just what it is about.
    for (DB_INPUT_PORT_TYPE port : {DB_CLOCK0, DB_IPORT_CLOCK_ENABLE0, DB_IPORT_PORT_A_ADDRESS}) {
      CDB_ATOM_OTERM* source = net();
      connect(a, port, source);
      connect(b, port, source);
    }
    return {a, b};
  }
};

TEST_F(CutRamPackagerTest, TheFamilysClearsChooseTheControlPorts) {
  // The port lists are compared in order, so reordering them in the packager fails here even if
  // the same ports remain.
  EXPECT_EQ(packager.datain_port_types, (PORTS{DB_IPORT_83, DB_IPORT_95, DB_IPORT_173, DB_IPORT_174}));
  EXPECT_EQ(packager.control_port_types,
            (PORTS{DB_CLOCK0, DB_CLOCK1, DB_IPORT_39, DB_IPORT_40, DB_IPORT_CLOCK_ENABLE2, DB_IPORT_CLOCK_ENABLE3,
                   DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE1}));
  EXPECT_FALSE(packager.track_address_stall);
  PACKAGER const aclr_sclr(DEV_FAMILY_FREYAMO);
  EXPECT_EQ(aclr_sclr.control_port_types, (PORTS{DB_CLOCK0, DB_CLOCK1, DB_IPORT_CLEAR, DB_IPORT_SCLR,
                                                 DB_IPORT_CLOCK_ENABLE0, DB_IPORT_CLOCK_ENABLE1}));
}

TEST_F(CutRamPackagerTest, DeviceDataWithoutBuiltInStallsTracksThem) {
  // The cast selects the constructor that takes device data. A null there is accepted and leaves
  // the family at its zero value.
  PACKAGER const without_device(static_cast<DEV_BASIC_INFO*>(nullptr));
  EXPECT_EQ(without_device.family, DEV_FAMILY_ENUM{});
  EXPECT_FALSE(without_device.track_address_stall);
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("KES-K3-F484-C7")));
  DEV_BASIC_INFO* info = DMGR_UTILITY::get_current_device()->get_basic_info();
  // The item has three states: not valid, true and false. Stalls are tracked in the last one only,
  // so a missing item is not taken for false.
  EXPECT_FALSE(PACKAGER(info).track_address_stall);  // the item is not valid
  info->set_bool_data(DEV_BASIC_BOOL_RAM_ADDRESS_STALL_BUILT_IN, true);
  EXPECT_FALSE(PACKAGER(info).track_address_stall);
  info->set_bool_data(DEV_BASIC_BOOL_RAM_ADDRESS_STALL_BUILT_IN, false);
  PACKAGER tracking(info);
  EXPECT_TRUE(tracking.track_address_stall);
  EXPECT_EQ(tracking.family, DEV_FAMILY_KESTRAMO);

  CDB_ATOM_NODE* node = ram();
  // This port carries the stall of port B, as the answers for the two ports show. The same atom
  // goes through both packagers, so the difference comes from tracking alone.
  connect(node, DB_IPORT_106, net());
  CUT_RAM_PACKING_CHECKER_SLICE_INFO tracked, untracked;
  ASSERT_TRUE(tracking.package_atom_data(node, &tracked));
  EXPECT_TRUE(tracked.address_stall_is_connected(CDB_RAM_PORT_B));
  EXPECT_FALSE(tracked.address_stall_is_connected(CDB_RAM_PORT_A));
  ASSERT_TRUE(packager.package_atom_data(node, &untracked));
  EXPECT_FALSE(untracked.address_stall_is_connected(CDB_RAM_PORT_B));
  // The current device outlives the test, so it is removed before other tests run.
  DMGR_UTILITY::destroy_device();
}

TEST_F(CutRamPackagerTest, ASliceRecordCopiesTheRamAndItsConnectedControlTerms) {
  CDB_ATOM_NODE* node = ram({CDB_RAM_SINGLE_PORT, CDB_RAM_REG_ADDRESS});
  CUT_RAM_UTIL::set_data_width(node, CDB_RAM_PORT_A, 8);
  CUT_RAM_UTIL::set_last_address(node, CDB_RAM_PORT_B, 255);
  CUT_RAM_UTIL::set_block_type(node, CDB_RAM_BLOCK_TYPE_MEDIUM);
  CDB_ATOM_ITERM* clock = connect(node, DB_CLOCK0, net());
  connect(node, DB_IPORT_83, net());  // data in stays out
  node->create_input_term(DB_IPORT_CLOCK_ENABLE0);  // unconnected
  CDB_ATOM_ITERM* write = connect(node, DB_IPORT_90, net());
  CUT_RAM_PACKING_CHECKER_SLICE_INFO slice;
  ASSERT_TRUE(packager.package_atom_data(node, &slice));
  EXPECT_EQ(slice.atom, node);
  EXPECT_EQ(slice.node_id, node->get_id());
  EXPECT_TRUE(slice.ram_mode_is(CDB_RAM_REG_ADDRESS, CDB_RAM_PORT_A));
  EXPECT_EQ(slice.get_data_width(CDB_RAM_PORT_A), 8u);
  EXPECT_EQ(slice.get_last_address(CDB_RAM_PORT_B), 255u);
  EXPECT_EQ(slice.get_block_type(), CDB_RAM_BLOCK_TYPE_MEDIUM);
  // The write term's port is not among the control ports, yet the term is kept. What drops out is
  // data in and the unconnected enable.
  EXPECT_EQ(slice.get_iterms(), (std::vector<CDB_ATOM_ITERM*>{clock, write}));
  EXPECT_FALSE(slice.is_intrinsic_rom());

  CUT_RAM_PACKING_CHECKER_SLICE_INFO untouched;
  // An atom that is not a RAM is refused before the record is filled in, so its atom pointer is
  // still null.
  EXPECT_FALSE(packager.package_atom_data(atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), &untouched));
  EXPECT_EQ(untouched.atom, nullptr);
}

TEST_F(CutRamPackagerTest, APairCountsItsDistinctClockEnablePairsAndClears) {
  auto [a, b] = twins();
  // Moves the enable of the first atom only. The clock stays shared, but clock 0 with two
  // different enables makes two pairs.
  connect(a, DB_IPORT_CLOCK_ENABLE0, net());  // enables from different nets
  CDB_ATOM_OTERM* clear = net();
  connect(a, DB_IPORT_39, clear);
  connect(b, DB_IPORT_39, clear);
  // A clear tied to ground does not count. The other clear is one net on both atoms and counts
  // once, which gives a total of 1.
  b->create_input_term(DB_IPORT_40)->set_gnd();
  CUT_RAM_PACKING_CHECKER_CONTROL_SIGNAL_INFO info;
  ASSERT_TRUE(packager.package_atom_control_signal_data(a, b, &info));
  EXPECT_EQ(info.node_id_1, a->get_id());
  EXPECT_EQ(info.node_id_2, b->get_id());
  EXPECT_EQ(info.num_clock_enable_pairs, 2u);
  EXPECT_EQ(info.num_clocks_1, 1u);
  EXPECT_EQ(info.num_clocks_2, 1u);
  EXPECT_EQ(info.num_clears, 1u);
  EXPECT_FALSE(info.non_datain_inputs_match);
  EXPECT_FALSE(info.control_inputs_match);

  auto [c, d] = twins();
  // This clock has no enable, yet it still forms a pair of its own.
  connect(c, DB_CLOCK1, net());
  CUT_RAM_PACKING_CHECKER_CONTROL_SIGNAL_INFO same;
  ASSERT_TRUE(packager.package_atom_control_signal_data(c, d, &same));
  EXPECT_EQ(same.num_clock_enable_pairs, 2u);  // clock 0 shared, clock 1 on c alone
  EXPECT_EQ(same.num_clocks_1, 2u);
  EXPECT_EQ(same.num_clears, 0u);
  // Both atoms have to be RAMs; one that is not makes the call fail.
  EXPECT_FALSE(packager.package_atom_control_signal_data(c, atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), &same));
}

TEST_F(CutRamPackagerTest, AFamilyWithAsynchronousAndSynchronousClearsCountsThose) {
  PACKAGER const aclr_sclr(DEV_FAMILY_FREYAMO);
  auto [a, b] = twins();
  // Port 39 counts as a clear for the other family but not for this one, so three connected nets
  // give a count of 2.
  connect(a, DB_IPORT_39, net());
  connect(a, DB_IPORT_CLEAR, net());
  connect(b, DB_IPORT_SCLR, net());
  CUT_RAM_PACKING_CHECKER_CONTROL_SIGNAL_INFO info;
  ASSERT_TRUE(PACKAGER(aclr_sclr).package_atom_control_signal_data(a, b, &info));
  EXPECT_EQ(info.num_clears, 2u);
  EXPECT_EQ(info.num_clock_enable_pairs, 1u);
}

TEST_F(CutRamPackagerTest, NonDataInputsMatchOnSourceDelayChainAndInversion) {
  auto [a, b] = twins();
  // The data inputs differ in source, in index and in being present at all, and the comparison
  // without data in must ignore all of that.
  connect(a, DB_IPORT_83, net());
  connect(b, DB_IPORT_83, net(), 1);
  connect(a, DB_IPORT_173, net());
  EXPECT_TRUE(packager.all_non_datain_iterms_match(a, b));
  EXPECT_FALSE(packager.all_inputs_match(a, b, packager.datain_port_types, false));
  EXPECT_TRUE(packager.all_inputs_match(a, b, packager.control_port_types, false));

  CDB_ATOM_ITERM* clock_a = a->get_input_term_by_type(DB_CLOCK0);
  CDB_ATOM_ITERM* clock_b = b->get_input_term_by_type(DB_CLOCK0);
  // Both clocks keep the same source here, so the mismatch comes from the settings 2 and 3 alone.
  clock_a->set_delay_chain(CUT_SIGNAL_DELAY_CHAIN_TYPE, 2);
  clock_b->set_delay_chain(CUT_SIGNAL_DELAY_CHAIN_TYPE, 3);
  EXPECT_FALSE(packager.all_non_datain_iterms_match(a, b));
  clock_b->set_delay_chain(CUT_SIGNAL_DELAY_CHAIN_TYPE, 2);
  EXPECT_TRUE(packager.all_non_datain_iterms_match(a, b));
  clock_b->set_invert(true);
  EXPECT_FALSE(packager.all_non_datain_iterms_match(a, b));
  // Restores the match, so that the next failure can come only from the added address bit.
  clock_b->set_invert(false);

  // A connected term whose counterpart is missing, on either atom.
  connect(b, DB_IPORT_PORT_A_ADDRESS, net(), 1);
  EXPECT_FALSE(packager.all_non_datain_iterms_match(a, b));
  EXPECT_FALSE(packager.all_non_datain_iterms_match(b, a));
  // Address ports are not control ports, so the extra bit does not disturb this comparison.
  EXPECT_TRUE(packager.all_inputs_match(a, b, packager.control_port_types, false));
}

TEST_F(CutRamPackagerTest, PackedRamsOnOneClockAndEnableMustAgreeOnBypassingIt) {
  // These flags put port A's address register on clock 1, so that clock, and not the shared clock
  // 0, decides whether the bypass flags have to agree.
  std::initializer_list<CDB_RAM_FLAG_ENUM> const on_clock1 = {CDB_RAM_REG_ADDRESS, CDB_RAM_INPUT_CLOCK1};
  auto [a, b] = twins(on_clock1);
  CDB_ATOM_OTERM* clock1 = net();
  connect(a, DB_CLOCK1, clock1);
  connect(b, DB_CLOCK1, clock1);
  // Only one of the pair bypasses the enable. The medium block refuses that, while the large block
  // accepts the same pair.
  CUT_RAM_UTIL::set_ram_mode(a, CDB_RAM_PORT_A, CDB_RAM_INPUT_CE_BYPASS);
  EXPECT_FALSE(packager.is_ce_bypass_flag_legal_in_packed_mode(a, b, DEV_ELEMENT_MEDIUM_EAB));
  EXPECT_TRUE(packager.is_ce_bypass_flag_legal_in_packed_mode(a, b, DEV_ELEMENT_LARGE_EAB));
  // Input registers on different clocks may differ.
  connect(b, DB_CLOCK1, net());
  EXPECT_TRUE(packager.is_ce_bypass_flag_legal_in_packed_mode(a, b, DEV_ELEMENT_MEDIUM_EAB));

  // Output registers on one clock answer whether their bypass agrees.
  auto [c, d] = twins({CDB_RAM_REG_DATA_OUT});
  // Neither atom bypasses the output enable, which counts as agreement. Setting the flag on one of
  // them breaks it.
  EXPECT_TRUE(packager.is_ce_bypass_flag_legal_in_packed_mode(c, d, DEV_ELEMENT_MEDIUM_EAB));
  CUT_RAM_UTIL::set_ram_mode(d, CDB_RAM_PORT_A, CDB_RAM_OUTPUT_CE_BYPASS);
  EXPECT_FALSE(packager.is_ce_bypass_flag_legal_in_packed_mode(c, d, DEV_ELEMENT_MEDIUM_EAB));
}

}  // namespace
