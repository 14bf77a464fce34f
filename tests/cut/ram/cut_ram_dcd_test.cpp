/*
 * Checks which duty-cycle correction value is stored on a RAM when its target block type is set.
 * The fixture creates a device, names the RAM and its data output in a namespace, and stores a
 * marker value first, so that a rule that writes 0 can be told from one that writes nothing. Tests
 * then add user settings or change device flags, set the block type through dcd_after and compare
 * the stored value. The device must exist before its flags are touched, and the settings must be
 * in place before the block type is set.
 */
#include <gtest/gtest.h>

#include <string>

#include "acf/acf_settings_file.h"
#include "cdb/cdb_atom_term.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

// A RAM with a used port-A data output, named in a namespace whose settings the test
// gives, on a device that corrects RAMs' duty cycle.
struct CutRamDcdTest : RamTest {
  static constexpr int UNTOUCHED = 7;  // a value no rule writes
  HDB_NAMESPACE ns{"top"};
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_KESTRAMO_RAM_ENUM);

  CutRamDcdTest() {
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("KES-K3-F484-C7")));
    basic_info()->set_bool_data(DEV_BASIC_BOOL_RAM_DCD_CORRECTION, true);
    ram->set_instance_name(ns.get_name_table()->create_path("top|ram"));
    // The width of 4 gives port A a used data output, and data_output() makes bit 2 of it.
    CUT_RAM_UTIL::set_data_width_mode(ram, CDB_RAM_PORT_A, 4);
    data_output()->set_instance_name(ns.get_name_table()->create_path("top|ram|q"));
    store().set_enum_data(ram, CGA_ENUM_DCD_CORRECTION, UNTOUCHED);
  }
  // The namespace is a member of this derived fixture and is destroyed before anything the base
  // class holds, so the netlist has to be released here by hand.
  ~CutRamDcdTest() override {
    netlist.reset();  // the atoms go before the names they carry
    DMGR_UTILITY::destroy_device();
  }
  static DEV_BASIC_INFO* basic_info() { return DMGR_UTILITY::get_current_device()->get_basic_info(); }
  CDB_ATOM_OTERM* data_output() {
    CDB_ATOM_OTERM* term = ram->get_output_term_by_type(DB_PORT_A_DATA_OUT, 2);
    return term ? term : ram->create_output_term(DB_PORT_A_DATA_OUT, 2);
  }
  void settings(std::string const& text) {
    ACF_SETTINGS_FILE file;
    std::string error;
    // A failed ASSERT leaves this helper but not the calling test, which then goes on without the
    // settings.
    ASSERT_TRUE(file.parse(text, "t.ksf", &error)) << error;
    file.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) { ns.get_assignments().add_copy(a); });
  }
  int dcd_after(CDB_RAM_BLOCK_TYPE_ENUM block_type) {
    CUT_RAM_UTIL::set_target_block_type(ram, block_type);
    EXPECT_EQ(CUT_RAM_UTIL::get_target_block_type(ram), block_type);
    return stored_enum(ram, CGA_ENUM_DCD_CORRECTION);
  }
};

TEST_F(CutRamDcdTest, MediumBlocksAreCorrectedOtherBlocksLeftAlone) {
  // The marker is not reset between these calls, so the medium block, which overwrites it with 1,
  // has to come last.
  EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_AUTO), UNTOUCHED);
  EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_SMALL), UNTOUCHED);
  EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_MEDIUM), 1);
}

TEST_F(CutRamDcdTest, LargeBlocksFollowTheUsersOption) {
  struct CASE {
    char const* value;
    int dcd;
  };
  // Auto and Off both store 0, while a value outside the known ones stores nothing.
  for (CASE const& c : {CASE{"On", 1}, CASE{"Auto", 0}, CASE{"Off", 0}, CASE{"Speed", UNTOUCHED}}) {
    SCOPED_TRACE(c.value);
    ns.get_assignments().clear();
    // Without this reset the Speed case would read the 0 left by Off instead of the marker 7.
    store().set_enum_data(ram, CGA_ENUM_DCD_CORRECTION, UNTOUCHED);
    settings(std::string("DCD_CORRECTION_MODE = ") + c.value + " -to \"top|ram\"\n");
    EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_LARGE), c.dcd);
  }
}

TEST_F(CutRamDcdTest, LargeBlocksAreOffWithoutAnOptionAUsedOutputOrOnDevicesThatSaySo) {
  EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_LARGE), 0);

  // The data output's own option counts when the atom has none.
  settings("DCD_CORRECTION_MODE = On -to \"top|ram|q\"\n");
  EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_LARGE), 1);

  // The user's On is still in the namespace, so the 0 shows that the device flag overrides it.
  basic_info()->set_bool_data(DEV_BASIC_BOOL_RAM_LARGE_BLOCK_DCD_OFF, true);
  EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_LARGE), 0);
  basic_info()->set_bool_data(DEV_BASIC_BOOL_RAM_LARGE_BLOCK_DCD_OFF, false);

  // A dual-port RAM without port-B data width has no used output.
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT);
  EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_LARGE), 0);
}

TEST_F(CutRamDcdTest, DevicesThatDoNotCorrectRamsChangeNothing) {
  basic_info()->set_bool_data(DEV_BASIC_BOOL_RAM_DCD_CORRECTION, false);
  EXPECT_EQ(dcd_after(CDB_RAM_BLOCK_TYPE_MEDIUM), UNTOUCHED);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_target_block_type(atom(CDB_ATOM_DUSKAVEL_MAC_ENUM),
                                                                    CDB_RAM_BLOCK_TYPE_MEDIUM)),
            "CUT_RAM_UTIL::set_target_block_type() does not support target device family");
  // Destroying the device comes last because the checks above need it. The fixture's destructor
  // calls destroy_device once more afterwards.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::set_target_block_type(ram, CDB_RAM_BLOCK_TYPE_MEDIUM)), "device != 0");
}

}  // namespace
