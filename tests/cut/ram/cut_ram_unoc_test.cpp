// Micro-NoC data of RAM blocks: parameters, channels, shifts and NoC initiators.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cdb/cdb_atom_term.h"
#include "cfg_test_value.h"
#include "cut_debug_output.h"
#include "cut_ram_util_impl.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"
#include "ram_fixture.h"
#include "stdout_capture.h"

namespace {

using namespace ram_fixture;
using RAM = CUT_RAM_UTIL;

// Each test gets its own current device, which the helpers below look up on every call. A test
// that switches the device therefore gets blocks of the new die, and none of the helpers may be
// used once the device is destroyed.
struct CutRamUnocTest : RamTest {
  // A part whose die has a NoC initiator above each RAM column.
  CutRamUnocTest() {
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("KES-K5-F780-I6")));
  }
  ~CutRamUnocTest() override { DMGR_UTILITY::destroy_device(); }

  static DYGR_PLACE_INFO const& place() { return *DMGR_UTILITY::get_current_device()->get_die_info()->get_place_info(); }
  static unsigned rows() { return static_cast<unsigned>(place().get_rows()); }
  // The RAM block of the first RAM column at the row, and its site index.
  static unsigned ram_block(unsigned row) {
    // The column is taken from the first RAM block in the list, so the die must have at least one.
    // Only the row then varies, which keeps all blocks returned for one die in the same column.
    std::vector<unsigned> const& rams = place().get_gids_of(DEV_ELEMENT_MEDIUM_EAB);
    unsigned const x = place().get_block(rams[0])->get_location()[DEV_LOCATION_X];
    return place().find_gid(DEV_LOCATION(DEV_ELEMENT_MEDIUM_EAB, x, row, 0));
  }
  // Converts a global id into the index that set_location expects. An id that is not in the list
  // would give the list's size, one past the last site.
  static int site_of(unsigned gid) {
    std::vector<unsigned> const& rams = place().get_gids_of(DEV_ELEMENT_MEDIUM_EAB);
    return static_cast<int>(std::find(rams.begin(), rams.end(), gid) - rams.begin());
  }
  // A RAM atom placed on the block at the row, with its index within its group.
  CDB_ATOM_NODE* placed_ram(unsigned row, unsigned index) {
    CDB_ATOM_NODE* ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
    ram->set_location(DEV_ELEMENT_MEDIUM_EAB, site_of(ram_block(row)));
    RAM::set_unoc_index_within_group(ram, index);
    return ram;
  }
};

TEST_F(CutRamUnocTest, ParametersAreStrictAndBeatsEmptyWhenAbsent) {
  EXPECT_EQ(RAM::get_unoc_wdatain_width(), 32u);
  EXPECT_EQ(RAM::get_unoc_raddr_width(), 11u);
  EXPECT_EQ(RAM::get_num_of_m20k_unoc_per_phy_chnl_grp(), 8u);
  EXPECT_EQ(CUT_RAM_UTIL_IMPL::get_unoc_clk_physical_port(), DB_IPORT_UNOC_CLK);

  CDB_ATOM_NODE* ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  RAM::set_unoc_group_id(ram, 5);
  RAM::set_unoc_mcg_subgroup_id(ram, 2);
  EXPECT_EQ(RAM::get_unoc_group_id(ram), 5u);
  EXPECT_EQ(RAM::get_unoc_mcg_subgroup_id(ram), 2u);
  // Only the middle of three bits is set, so a wrong length or a shifted bit would show up in the
  // comparison.
  KTL_BOOL_VECTOR beats(3);
  beats.set(1, true);
  RAM::set_unoc_beats_value(ram, beats);
  EXPECT_EQ(RAM::get_unoc_beats_value(ram), beats);

  CDB_ATOM_NODE* other = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  // On an atom without these parameters the beats getter returns an empty vector, while the group
  // getter and the setters raise internal errors.
  EXPECT_TRUE(RAM::get_unoc_beats_value(other).empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_unoc_group_id(other)),
            "CUT_RAM_UTIL::get_unoc_group_id() does not support the target device family");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::set_unoc_index_within_group(other, 1)),
            "CUT_RAM_UTIL::set_unoc_index_within_group() does not support the target device family");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::set_unoc_beats_value(other, beats)),
            "CUT_RAM_UTIL::set_unoc_beats_value() does not support target device family");
}

TEST_F(CutRamUnocTest, TheInitiatorAtomDrivesTheUnocClock) {
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  EXPECT_EQ(RAM::get_noc_initiator_atom(ram), nullptr);  // no UNOC clock
  CDB_ATOM_ITERM* clock = ram->create_input_term(DB_IPORT_UNOC_CLK);
  EXPECT_EQ(RAM::get_noc_initiator_atom(ram), nullptr);  // unconnected
  CDB_ATOM_NODE* driver = atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  clock->insert_fanin(driver->create_output_term(DB_COMB_OUT));
  EXPECT_EQ(RAM::get_noc_initiator_atom(ram), nullptr);
  // The driver's type symbol decides: the same atom with the same connection was not accepted one
  // step earlier.
  driver->set_type_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE>("NOC_INITIATOR"));
  EXPECT_EQ(RAM::get_noc_initiator_atom(ram), driver);
}

TEST_F(CutRamUnocTest, TheShiftAlignsTheIndexWithinTheGroupWithTheBlocksChannel) {
  EXPECT_EQ(RAM::get_physical_unoc_channel_index(ram_block(9)), 1);
  // The shift is the index within the group minus the block's channel, wrapped modulo 8. Row 9 has
  // channel 1, so index 6 gives 5. Index 0 at row 7 gives 1, as 0 - 7 wraps to 1, and index 3 at
  // row 3 is already aligned.
  EXPECT_EQ(RAM::get_shift_value_for_unoc(placed_ram(9, 6)), 5u);
  EXPECT_EQ(RAM::get_shift_value_for_unoc(placed_ram(7, 0)), 1u);
  EXPECT_EQ(RAM::get_shift_value_for_unoc(placed_ram(3, 3)), 0u);

  CDB_ATOM_NODE* unplaced = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);
  // The index is set so that the missing placement is the one thing left to refuse.
  RAM::set_unoc_index_within_group(unplaced, 2);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_shift_value_for_unoc(unplaced)), "atom_gid != DEV_ILLEGAL_GLOBAL_ID");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_physical_unoc_channel_index(0)),
            "m20k_gid_elem_enum == DEV_ELEMENT_MEDIUM_EAB");
}

TEST_F(CutRamUnocTest, ADieWithoutUnocHasNoChannel) {
  // Replaces the fixture's device as the current one. The block is looked up afterwards, since
  // global ids belong to a die.
  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6")));
  unsigned const ram = ram_block(0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_physical_unoc_channel_index(ram)),
            "unoc_channel_index != invalid_unoc_channel_inedx");
  // The two lookups treat a die without this network differently: the channel query is an internal
  // error, while the initiator query returns the illegal id.
  EXPECT_EQ(RAM::get_noc_initiator_gid(ram), DEV_ILLEGAL_GLOBAL_ID);
  // The fixture's destructor calls destroy_device once more after this, so that call has to accept
  // that no device is current.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_noc_initiator_gid(ram)), "current_device");
}

TEST_F(CutRamUnocTest, TheInitiatorBlockIsFoundThroughSingleFanins) {
  unsigned const initiator = RAM::get_noc_initiator_gid(ram_block(rows() - 3));
  ASSERT_NE(initiator, DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(place().get_element_enum(initiator), DEV_ELEMENT_NOC_INITIATOR);
  // Rows count from 0, so a Y equal to the number of rows lies just above the top RAM row. The
  // trace from row 0 must climb the whole column to reach the same initiator.
  EXPECT_EQ(place().get_block(initiator)->get_location()[DEV_LOCATION_Y], rows());
  EXPECT_EQ(RAM::get_noc_initiator_gid(ram_block(0)), initiator);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_noc_initiator_gid(initiator)), "m20k_gid_elem_enum == DEV_ELEMENT_MEDIUM_EAB");
}

TEST_F(CutRamUnocTest, ARoutingCycleEndsTheTraceAndTwoFaninsAreAnInternalError) {
  DYGR_ROUTE_INFO& route = DMGR_UTILITY::get_current_device()->get_die_info()->route();
  // Neighbouring blocks of one column, so that a single changed fanin is enough to close a loop
  // between them.
  unsigned const low = ram_block(0), high = ram_block(1);
  unsigned const low_port = route.get_block_icd_port_gid(low, DYGR_ROUTE_INFO::BLOCK_INPUT_PORT, "unoc_virtual_clk");
  unsigned const high_port = route.get_block_icd_port_gid(high, DYGR_ROUTE_INFO::BLOCK_INPUT_PORT, "unoc_virtual_clk");
  route.set_fanins(high_port, {low_port});  // low is fed by high, high by low
  {
    CUT_DEBUG_OUTPUT const debug_output;
    CFG_TEST_VALUE const debug("cut_ram_util_debug", "on");
    unsigned result = 0;
    // The trace goes from low to high and back to low, where it has to stop; without a check for
    // the cycle it would never end. The message names the block where it gave up.
    std::string const text = stdout_of([&] { result = RAM::get_noc_initiator_gid(low); });
    EXPECT_EQ(result, DEV_ILLEGAL_GLOBAL_ID);
    EXPECT_NE(text.find("Fanin tracing hit dead end, current fanin place block is MEDIUM_EAB, with GID = " +
                        std::to_string(low) + ". Return an illegal GID"),
              std::string::npos)
        << text;
  }
  // Two fanins on the upper block are met on the way and reported as fanin_vec. Further down the
  // starting port itself gets two, which is caught earlier and reported as m20k_port_fanin_vec.
  route.set_fanins(high_port, {low_port, low_port + 1});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_noc_initiator_gid(low)), "fanin_vec.size() == 1 || fanin_vec.size() == 0");
  route.set_fanins(low_port, {high_port, high_port + 1});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(RAM::get_noc_initiator_gid(low)),
            "m20k_port_fanin_vec.size() == 1 || m20k_port_fanin_vec.size() == 0");
}

TEST_F(CutRamUnocTest, DebugLinesTellTheTraceUnderTheSwitch) {
  unsigned const ram = ram_block(rows() - 2);
  CUT_DEBUG_OUTPUT const debug_output;
  unsigned initiator = 0;
  // Debug output is already active here but the switch is still off, which proves that the switch
  // alone silences these lines.
  std::string const quiet = stdout_of([&] { initiator = RAM::get_noc_initiator_gid(ram); });
  EXPECT_EQ(quiet.find("Processing M20K"), std::string::npos) << quiet;
  CFG_TEST_VALUE const debug("cut_ram_util_debug", "on");
  // Placed on the same row as the traced block, and before the capture starts, so both calls below
  // concern one block.
  CDB_ATOM_NODE* placed = placed_ram(rows() - 2, 1);
  std::string const text = stdout_of([&] {
    EXPECT_EQ(RAM::get_noc_initiator_gid(ram), initiator);
    RAM::get_shift_value_for_unoc(placed);
  });
  EXPECT_NE(text.find("Processing M20K: DEV_ELEMENT = MEDIUM_EAB and GID = " + std::to_string(ram)), std::string::npos)
      << text;
  // Block ports are numbered from the block's id times 8 in this routing data, so block 10 would
  // have this port at 80.
  EXPECT_NE(text.find("Found port unoc_virtual_clk: GID = " + std::to_string(ram * 8) + " and fanin size = 1"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Found MEDIUM_EAB with GID = " + std::to_string(ram) + " associated to NOC_INITIATOR with GID = " +
                      std::to_string(initiator) + "!"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("Coordinates for M20K with GID"), std::string::npos) << text;
  EXPECT_NE(text.find("Found M20K: instance_id = "), std::string::npos) << text;
  EXPECT_NE(text.find("shift value = "), std::string::npos) << text;
}

}  // namespace
