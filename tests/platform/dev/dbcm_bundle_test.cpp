/*
 * Devices are created by part name, and the tests check how their RAM blocks are clocked through
 * the micro-NoC and how the configuration database describes their blocks. The fixture creates the
 * device, keeps a pointer to its die, and reads placement and routing through it. The bundle
 * singleton follows the current device, so it is fetched after a device is made and is null once
 * that device is destroyed. The last test works without a device and fills a chip of the database
 * manager by hand.
 */
#include <gtest/gtest.h>

#include "dbcm/dbcm_bundle.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"

namespace {

class UNOC : public testing::Test {
 protected:
  // Call this before place() or route(), which dereference the die pointer set here. A failed
  // assertion leaves only this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop
  // their own test too.
  void make(char const* part) {
    ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string(part)));
    m_die = DMGR_UTILITY::get_current_device()->get_die_info();
  }
  // This also runs after a test that has already destroyed its device, as the configuration tree
  // test does.
  void TearDown() override { DMGR_UTILITY::destroy_device(); }
  DYGR_PLACE_INFO const& place() const { return *m_die->get_place_info(); }
  DYGR_ROUTE_INFO const& route() const { return *m_die->get_route_info(); }
  // The RAM block at (x, y) of the first RAM column.
  unsigned ram_at_row(unsigned y) const {
    // The column is taken from the first RAM block in the list, so the die needs at least one.
    unsigned const x = place().get_block(place().get_gids_of(DEV_ELEMENT_MEDIUM_EAB)[0])->get_location()[DEV_LOCATION_X];
    return place().find_gid(DEV_LOCATION(DEV_ELEMENT_MEDIUM_EAB, x, y, 0));
  }
  // Follows single fanins from the block's micro-NoC clock port to a NoC initiator.
  unsigned traced_initiator(unsigned ram, int* hops) const {
    unsigned port = route().get_block_icd_port_gid(ram, DYGR_ROUTE_INFO::BLOCK_INPUT_PORT, "unoc_virtual_clk");
    *hops = 0;
    // The walk goes on only while a port has exactly one fanin. A port with none or several ends
    // it, and the illegal id is returned.
    for (std::vector<unsigned> fanins = route().get_fanins(port); fanins.size() == 1;
         fanins = route().get_fanins(fanins[0])) {
      // The hop is counted before the block is examined, so the initiator itself counts: a RAM
      // block fed directly by it has 1 hop.
      ++*hops;
      unsigned const block = route().get_blc_place_block_gid(fanins[0]);
      if (place().get_element_enum(block) == DEV_ELEMENT_NOC_INITIATOR) return block;
    }
    return DEV_ILLEGAL_GLOBAL_ID;
  }
  DYGR_DIE_INFO const* m_die = nullptr;
};

TEST_F(UNOC, RamColumnsOfAMicroNocDieAreFedByTheirInitiator) {
  ASSERT_NO_FATAL_FAILURE(make("KES-K5-F780-I6"));
  unsigned const rows = place().get_rows();
  int hops = 0;
  unsigned const initiator = traced_initiator(ram_at_row(rows - 1), &hops);
  ASSERT_NE(initiator, DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(hops, 1);
  // Rows are numbered from 0, so the top RAM block is at rows - 1 and the initiator sits just
  // above it, at rows.
  EXPECT_EQ(place().get_block(initiator)->get_location()[DEV_LOCATION_Y], rows);
  // From rows - 3 the path goes through rows - 2 and rows - 1 to the initiator, which makes 3
  // hops.
  EXPECT_EQ(traced_initiator(ram_at_row(rows - 3), &hops), initiator);
  EXPECT_EQ(hops, 3) << "through the two RAM blocks above";
}

TEST_F(UNOC, OtherDiesHaveNoFaninAndNonRamBlocksNoPort) {
  ASSERT_NO_FATAL_FAILURE(make("WYV-A5-F484-C6"));
  unsigned const ram = ram_at_row(0);
  // The port exists on this die although nothing drives it, so callers have to look at the fanins
  // and not at the port id to learn whether the clock is connected.
  unsigned const port = route().get_block_icd_port_gid(ram, DYGR_ROUTE_INFO::BLOCK_INPUT_PORT, "unoc_virtual_clk");
  ASSERT_NE(port, DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_TRUE(route().get_fanins(port).empty());
  EXPECT_EQ(route().get_block_icd_port_gid(ram, 2, "unoc_virtual_clk"), DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(route().get_block_icd_port_gid(ram, 1, "other"), DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(route().get_block_icd_port_gid(0, 1, "unoc_virtual_clk"), DEV_ILLEGAL_GLOBAL_ID) << "a pad";
}

TEST_F(UNOC, ConfigurationTreeInstancesOfRamBlocks) {
  ASSERT_NO_FATAL_FAILURE(make("KES-K5-F780-I6"));
  DBCM_BUNDLE const* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
  ASSERT_NE(bundle, nullptr);
  DBCM_DEVICE const& device = *bundle->get_chip()->get_device();
  DEV_LOCATION const at = place().get_block(ram_at_row(10))->get_location();
  // The lookup key is built from all three coordinates, and the illegal instance id has to be
  // ruled out before the attributes are dereferenced.
  unsigned const id =
      device.find_tree_instance(DBCM_TREE::coordinate_key(at[DEV_LOCATION_X], at[DEV_LOCATION_Y], at[DEV_LOCATION_Z]));
  ASSERT_NE(id, DBCM_TREE::INVALID);
  EXPECT_EQ(device.get_intent_instance(id)->get_name(), "RAM_" + at.to_string());
  EXPECT_EQ(device.get_unfolded_instance_attributes(id)->get_unoc_channel(), 2);
  EXPECT_EQ(device.find_tree_instance(DBCM_TREE::coordinate_key(0, 0, 0)), DBCM_TREE::INVALID) << "an I/O site";
  EXPECT_EQ(device.get_intent_instance(DBCM_TREE::INVALID), nullptr);

  ASSERT_NO_FATAL_FAILURE(make("WYV-A5-F484-C6"));
  // The bundle is fetched again because the pointer from above belongs to the device that make()
  // has just replaced.
  DBCM_DEVICE const& other = *DBCM_BUNDLE_SINGLETON::get_bundle()->get_chip()->get_device();
  DEV_LOCATION const ram = place().get_block(ram_at_row(0))->get_location();
  unsigned const other_id =
      other.find_tree_instance(DBCM_TREE::coordinate_key(ram[DEV_LOCATION_X], ram[DEV_LOCATION_Y], 0));
  ASSERT_NE(other_id, DBCM_TREE::INVALID);
  // A channel of -1 means none, so it has to be tested before the number is used as a channel.
  EXPECT_EQ(other.get_unfolded_instance_attributes(other_id)->get_unoc_channel(), -1) << "no micro-NoC";
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(DBCM_BUNDLE_SINGLETON::get_bundle(), nullptr);
}

TEST_F(UNOC, TheBundleHasALabOrMlabEntryPerLabBlockAndAPortMap) {
  ASSERT_NO_FATAL_FAILURE(make("WYV-A5-F484-C6"));
  DBCM_BUNDLE const* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
  ASSERT_NE(bundle, nullptr);
  EXPECT_NE(bundle->get_port_map_db(), nullptr);
  ASSERT_EQ(bundle->get_device(), bundle->get_chip()->get_device());
  std::size_t labs = 0;
  std::size_t mlabs = 0;
  for (DBCM_INTENT_INSTANCE const& entry : bundle->get_device()->get_entries()) {
    // Each comparison adds 0 or 1. Together with the size check below, the sum shows that no entry
    // has a third name.
    labs += entry.get_name() == "la_lab";
    mlabs += entry.get_name() == "la_mlab";
  }
  std::size_t const lab_blocks = place().get_gids_of(DEV_ELEMENT_LAB).size();
  EXPECT_EQ(labs + mlabs, lab_blocks);
  EXPECT_EQ(bundle->get_device()->get_entries().size(), lab_blocks);
  // Integer division rounds down: 57 LAB blocks would need 5 MLAB entries and 52 LAB entries.
  EXPECT_EQ(mlabs, lab_blocks / 10);
}

TEST_F(UNOC, ATestMayWithholdThePortMapDatabase) {
  ASSERT_NO_FATAL_FAILURE(make("WYV-A5-F484-C6"));
  DBCM_BUNDLE const* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
  // The switch is global and takes effect on a bundle that was already fetched. It has to be reset
  // before the test ends, or later tests would find no port map.
  DBCM_BUNDLE_SINGLETON::set_port_map_db_withheld(true);
  EXPECT_EQ(bundle->get_port_map_db(), nullptr);
  DBCM_BUNDLE_SINGLETON::set_port_map_db_withheld(false);
  EXPECT_NE(bundle->get_port_map_db(), nullptr);
}

TEST(DbcmDbManager, InstancesAreCountedByElementAndSettingValue) {
  EXPECT_EQ(DBCM_DB_MANAGER::get_instance(), nullptr);
  DBCM_DB_MANAGER* manager = DBCM_DB_MANAGER::create_instance();
  ASSERT_EQ(DBCM_DB_MANAGER::get_instance(), manager);
  DBCM_CHIP* chip = manager->get_chip(0);
  ASSERT_NE(chip, nullptr);
  EXPECT_EQ(manager->get_chip(1), nullptr);
  EXPECT_EQ(chip->get_device(), nullptr);
  char const* const values[] = {"POWERUP_DC_WIRE", "POWERUP_DC_WIRE", "POWERUP_DC_HIGH"};
  // Three instances share this element name, two with the wire value and one with the high value.
  // The next lines add one with a longer name and one without a setting, so the expected count of
  // 2 shows that name and value must match exactly.
  for (char const* value : values) chip->add_instance("cw_la_le_reg_ble")->set_setting("powermode_dc", value);
  chip->add_instance("cw_la_le_reg_ble2")->set_setting("powermode_dc", "POWERUP_DC_WIRE");
  chip->add_instance("cw_la_le_reg_ble");  // no setting

  EXPECT_EQ(chip->count_instances("cw_la_le_reg_ble", "powermode_dc", "POWERUP_DC_WIRE"), 2);
  EXPECT_EQ(chip->count_instances("cw_la_le_reg_ble2", "powermode_dc", "POWERUP_DC_WIRE"), 1);
  EXPECT_EQ(chip->count_instances("cw_la_le_reg_ble", "other", "POWERUP_DC_WIRE"), 0);
  // The singleton has to be gone at the end because the first check of this test expects none;
  // chip and manager must not be used after this call.
  DBCM_DB_MANAGER::destroy_instance();
  EXPECT_EQ(DBCM_DB_MANAGER::get_instance(), nullptr);
}

}  // namespace
