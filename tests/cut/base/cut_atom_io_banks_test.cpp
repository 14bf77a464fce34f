// Banks, supplies and VREF voltages of the current device, with the device data each
// test needs written over a catalogue part's.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cdb/cdb_chip_db_entry.h"
#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_atom_io_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_pad.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "test_compilation.h"
#include "numbered_name.h"

namespace {

// Null once the device has been destroyed. The two helpers below follow this pointer, so they may
// be used only while a device exists.
DEV_DEVICE* current() { return DMGR_UTILITY::get_current_device(); }
DEV_PAD_INFO& pad_info() { return const_cast<DEV_PAD_INFO&>(*current()->get_pad_info()); }
DEV_PKG_INFO& pkg_info() { return const_cast<DEV_PKG_INFO&>(*current()->get_pkg_info()); }

// A package pin in place of the part's pins.
DEV_DATA& pin(std::vector<DEV_DATA>& pins) { return pins.emplace_back(); }
// Without a supply, the pin has no power type.
DEV_DATA& bank_pin(std::vector<DEV_DATA>& pins, int bank, std::optional<DEV_POWER_SUPPLY_ENUM> supply = {}) {
  // The reference returned points into the vector and lasts only until the vector has to
  // reallocate.
  DEV_DATA& data = pin(pins);
  data.set_int_data(DEV_PIN_INT_IO_BANK_ID, bank);
  if (supply) data.set_int_data(DEV_PIN_INT_POWER_TYPE, *supply);
  return data;
}

// Scans the pads in rising order and gives -1 for a bank without pads. Callers use the result
// directly as an index, so they must ask for a bank that has one.
int first_pad_of_bank(int bank) {
  for (int id = 0; id < pad_info().get_pad_count(); ++id)
    if (pad_info().get_pad(id)->get_int_data(DEV_PAD_INT_IO_BANK_ID) == bank) return id;
  return -1;
}

// The caller owns the object, so a test needs no clean-up call of its own.
std::unique_ptr<CUT_ATOM_IO> make_io() {
  return std::unique_ptr<CUT_ATOM_IO>(CUT_ATOM_IO::create_util(nullptr, DEV_FAMILY_WYVREL, false));
}

// A bank counts as bonded when a package pin names it, either as its own bank or in the list of a
// pin for all banks, unless an element lists one of the bank's pads as unbonded.
TEST(CutAtomIoBanks, BondedBanksFromPackagePinsLessTheUnbondedBankPads) {
  CURRENT_DEVICE const device;
  std::vector<DEV_DATA>& pins = pkg_info().pins();
  pins.clear();
  bank_pin(pins, 0);
  bank_pin(pins, 2);
  DEV_DATA& all_banks = pin(pins);
  all_banks.set_bool_data(DEV_PIN_BOOL_IS_MIGRATION_INPUT_ALL_BANKS, true);
  all_banks.set_vec_int_data(DEV_PIN_VEC_INT_BANK_IDS, {1, 3});
  // Pins give banks 0 and 2 and the list gives 1 and 3, so of five banks only 4 stays false.
  bool bonded[5] = {};
  CUT_ATOM_IO::find_io_banks_bonded(bonded, 5);
  EXPECT_EQ(std::vector<bool>(bonded, bonded + 5), (std::vector<bool>{true, true, true, true, false}));

  DEV_ELEMENT_DESC unbonded(DEV_ELEMENT_IO_UNBONDED_BANK_PADS);
  // One pad of bank 2, given by its global id, is enough to take the whole bank out although a pin
  // still names it. The same array is passed again, so an earlier true has to be overwritten.
  unbonded.set_2d_int_data(DEV_ELEMENT_2D_INT_PAD_ROWS,
                           {{pad_info().get_pad(first_pad_of_bank(2))->get_int_data(DEV_PAD_INT_GLOBAL_ID)}});
  current()->get_basic_info()->add_element(std::move(unbonded));
  CUT_ATOM_IO::find_io_banks_bonded(bonded, 5);
  EXPECT_EQ(std::vector<bool>(bonded, bonded + 5), (std::vector<bool>{true, true, false, true, false}));

  bank_pin(pins, -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::find_io_banks_bonded(bonded, 5)), "current_bank >= 0");
  // Bank numbers must be below the count, so 5 is the first one refused for an array of five.
  pins.back().set_int_data(DEV_PIN_INT_IO_BANK_ID, 5);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::find_io_banks_bonded(bonded, 5)), "current_bank < bank_count");
  // Numbers in a pin's list are checked as well, with a message of their own. The bad pin from the
  // step before is removed next, so that this list is the only fault left.
  all_banks.set_vec_int_data(DEV_PIN_VEC_INT_BANK_IDS, {-1});
  pins.pop_back();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::find_io_banks_bonded(bonded, 5)), "bank_id < bank_count && bank_id >= 0");
  // Comes last because the helpers above need a device.
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::find_io_banks_bonded(bonded, 5)), "device != NULL");
}

// Asks first about a bank that mixes ordinary pads with a transceiver pad, where the family
// decides, and then about a part that has transceiver banks of its own.
TEST(CutAtomIoBanks, TransceiverBanksByFamilyAndTheirTiles) {
  struct CASE {
    char const* part;
    bool mixed_bank_is_transceiver;
  };
  for (CASE const& c : {CASE{"WYV-A5-F484-C6", false}, CASE{"KTX-T4-F484-C5", true}}) {
    SCOPED_TRACE(c.part);
    CURRENT_DEVICE const device(c.part);
    EXPECT_FALSE(CUT_ATOM_IO::is_transceiver_bank(0));
    // Only one pad of the bank is marked as a transmitter. The answer for the bank turns true for
    // the second part and stays false for the first.
    pad_info().pads()[first_pad_of_bank(0)].set_bool_data(DEV_PAD_BOOL_IS_HSSI_TX, true);
    EXPECT_EQ(CUT_ATOM_IO::is_transceiver_bank(0), c.mixed_bank_is_transceiver);
  }

  CURRENT_DEVICE const device("KGX-G2-F780-C6");
  int transceiver_pad = -1;
  // The loop ends at the first receiver pad found, and its bank serves as the transceiver bank.
  for (int id = 0; id < pad_info().get_pad_count() && transceiver_pad < 0; ++id)
    if (pad_info().get_pad(id)->get_bool_data(DEV_PAD_BOOL_IS_HSSI_RX)) transceiver_pad = id;
  ASSERT_GE(transceiver_pad, 0);
  int const hssi_bank = pad_info().get_pad(transceiver_pad)->get_int_data(DEV_PAD_INT_IO_BANK_ID);
  // Picks a different bank for comparison: bank 1 if the transceiver bank is 0, otherwise bank 0.
  int const io_pad = first_pad_of_bank(hssi_bank == 0 ? 1 : 0);
  int const io_bank = pad_info().get_pad(io_pad)->get_int_data(DEV_PAD_INT_IO_BANK_ID);
  EXPECT_TRUE(CUT_ATOM_IO::is_transceiver_bank(hssi_bank));
  EXPECT_TRUE(CUT_ATOM_IO::is_transceiver_bank_bonded(hssi_bank));
  EXPECT_FALSE(CUT_ATOM_IO::is_transceiver_bank(io_bank));
  EXPECT_FALSE(CUT_ATOM_IO::is_transceiver_bank_bonded(io_bank));

  DYGR_DIE_INFO* die = current()->get_die_info();
  DYGR_PLACE_BLOCK_HIERARCHY_INFO const* hierarchy = &die->get_place_info()->get_hierarchy_info();
  // Pad ids are passed as block ids here. The transceiver pad lies under a transceiver tile, while
  // the ordinary pad lies under an I/O bank and not under a tile.
  EXPECT_TRUE(
      CUT_ATOM_IO::is_block_gid_under_top_level_block_type(transceiver_pad, DEV_ELEMENT_HSSI_TILE, hierarchy, die));
  EXPECT_FALSE(CUT_ATOM_IO::is_block_gid_under_top_level_block_type(io_pad, DEV_ELEMENT_HSSI_TILE, hierarchy, die));
  EXPECT_TRUE(CUT_ATOM_IO::is_block_gid_under_top_level_block_type(io_pad, DEV_ELEMENT_IO_BANK, hierarchy, die));
}

// The voltage of a bank is gathered from those of its package pins that carry the supply asked
// for. The pin voltages are stored in the chip entry reached through the namespace, which is why
// the namespace matters at the end.
TEST(CutAtomIoBanks, BankVoltagesFromThePinsOfTheBank) {
  TEST_COMPILATION compilation(DEV_FAMILY_WYVREL);
  HDB_NAMESPACE* ns = compilation.facade().get_revision_namespace();
  CDB_CHIP_DB_ENTRY* chip = compilation.chip();
  std::vector<DEV_DATA>& pins = pkg_info().pins();
  pins.clear();
  // The position in this vector is the pin id used in the calls below, so the order of these four
  // lines must stay as it is.
  bank_pin(pins, 1, DEV_POWER_SUPPLY_VCCIO);                         // 0
  bank_pin(pins, 1, DEV_POWER_SUPPLY_VCCIO);                         // 1
  bank_pin(pins, 2, DEV_POWER_SUPPLY_VCCIO_SECONDARY);               // 2
  pin(pins).set_bool_data(DEV_PIN_BOOL_IS_ALL_BANKS_SUPPLY, false);  // 3: takes no part
  DEV_PKG_INFO const* pkg = &pkg_info();
  auto const io = make_io();

  EXPECT_EQ(io->get_voltage_at_io_bank(1, DEV_POWER_SUPPLY_VCCIO, pkg, ns), DEV_VOLTAGE_NONE);
  // One of the two pins of bank 1 is enough to answer for the bank; pin 1 has no voltage yet and
  // is ignored.
  chip->set_voltage_at_pin(0, DEV_VOLTAGE_1_8V);
  EXPECT_EQ(io->get_voltage_at_io_bank(1, DEV_POWER_SUPPLY_VCCIO, pkg, ns), DEV_VOLTAGE_1_8V);
  // A bank without a VCCIO voltage answers its secondary one.
  chip->set_voltage_at_pin(2, DEV_VOLTAGE_1_2V);
  EXPECT_EQ(io->get_vccio_voltage_at_io_bank(2, pkg, ns), DEV_VOLTAGE_1_2V);
  EXPECT_EQ(io->get_vccio_voltage_at_io_bank(1, pkg, ns), DEV_VOLTAGE_1_8V);

  // Pins 0 and 1 share bank 1 and the same supply but now disagree, 1.8 V against 1.2 V, and the
  // lookup refuses to choose.
  chip->set_voltage_at_pin(1, DEV_VOLTAGE_1_2V);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_voltage_at_io_bank(1, DEV_POWER_SUPPLY_VCCIO, pkg, ns)),
            "More than one voltage found in an iobank.");
  // The pin now claims to supply all banks but has neither a bank number nor a list of banks, so
  // the error names it by its id.
  pins[3].set_bool_data(DEV_PIN_BOOL_IS_ALL_BANKS_SUPPLY, true);
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(io->get_voltage_at_io_bank(2, DEV_POWER_SUPPLY_VCCIO, pkg, ns)),
      "Pin 3 is missing INT_IO_BANK_ID or VEC_INT_BANK_IDS required for INT_POWER_TYPE=VCCIO (expecting bank ID 2)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_voltage_at_io_bank(-1, DEV_POWER_SUPPLY_VCCIO, pkg, ns)), "iobank_id >= 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_vccio_voltage_at_io_bank(1, pkg, nullptr)), "cap != NULL");
  // A namespace without chip entries is an error, unlike a bank whose pins merely have no voltage.
  HDB_NAMESPACE elsewhere("elsewhere");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_voltage_at_io_bank(1, DEV_POWER_SUPPLY_VCCIO, pkg, &elsewhere)),
            "db_entries != NULL");
}

// The voltage of a VREF pin follows from the standards of the pins placed on the pads of its
// group, and those that need a reference must agree on one.
TEST(CutAtomIoBanks, VrefVoltageOfAPowerBondedVrefGroup) {
  CURRENT_DEVICE const device;
  pad_info().set_bool_data(DEV_PAD_INFO_BOOL_VREFS_ARE_POWER_BONDED, true);
  std::vector<DEV_DATA>& pins = pkg_info().pins();
  pins.clear();
  DEV_DATA& vref = bank_pin(pins, 0);
  vref.set_bool_data(DEV_PIN_BOOL_IS_POWER_BONDED_VREF, true);
  // Pads join the group by carrying the same type name as this pin.
  vref.set_string_data(DEV_PIN_STRING_TYPE_NAME, "VREF_GROUP");
  bank_pin(pins, 0);  // 1: no VREF pin
  // Pads 3 to 5 form the group; two standards of theirs need VREF voltages.
  std::vector<DEV_IO_STANDARD_DESC const*> const& descs = pad_info().get_pad(3)->get_io_standard_descs();
  // The test needs two standards with different reference voltages, 0.75 V and 0.6 V.
  ASSERT_GE(descs.size(), 2u);
  const_cast<DEV_IO_STANDARD_DESC*>(descs[0])->set_int_data(DEV_IO_STANDARD_DESC_INT_VREF_VOLTAGE, DEV_VOLTAGE_0_75V);
  const_cast<DEV_IO_STANDARD_DESC*>(descs[1])->set_int_data(DEV_IO_STANDARD_DESC_INT_VREF_VOLTAGE, DEV_VOLTAGE_0_6V);
  NETLIST_BUILDER netlist;
  // Puts a pad into the group and an atom at that pad's location, with the direction and standard
  // given. The group thus grows with each call.
  auto const place = [&](int gid, CDB_ATOM_BITS_ENUM direction, DEV_IO_STANDARD_ENUM standard) {
    pad_info().pads()[gid].set_string_data(DEV_PAD_STRING_TYPE_NAME, "VREF_GROUP");
    CDB_ATOM_NODE* atom = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, numbered("p", gid));
    atom->set_bit(direction);
    atom->set_location(1, gid);
    EXPECT_TRUE(cga_current_interface()->set_enum_data(atom, CGA_ENUM_IO_STANDARD, standard));
    return atom;
  };
  DEV_IO_STANDARD_ENUM const high = descs[0]->get_io_standard_enum();
  DEV_IO_STANDARD_ENUM const low = descs[1]->get_io_standard_enum();
  auto const io = make_io();
  // With an empty group the netlist is not needed, so null is accepted here; once pads belong to
  // the group, the same call is an internal error.
  EXPECT_EQ(io->get_voltage_at_vref_pin(0, nullptr), DEV_VOLTAGE_NONE);  // no pad in the group yet
  place(3, CDB_ATOM_BITS_INPUT, high);
  CDB_ATOM_NODE* second = place(4, CDB_ATOM_BITS_BIDIR, high);
  place(5, CDB_ATOM_BITS_OUTPUT, low);  // an output needs no VREF
  // The input and the bidirectional pin both need 0.75 V. The output's 0.6 V does not count, so
  // there is no conflict.
  EXPECT_EQ(io->get_voltage_at_vref_pin(0, netlist.top()), DEV_VOLTAGE_0_75V);
  ASSERT_TRUE(cga_current_interface()->set_enum_data(second, CGA_ENUM_IO_STANDARD, low));
  // The two pins now need 0.75 V and 0.6 V. The disagreement is answered with no voltage, where
  // differing supply pins of a bank are an internal error.
  EXPECT_EQ(io->get_voltage_at_power_bonded_vref_pin_for_new_families(0, netlist.top()), DEV_VOLTAGE_NONE);

  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_voltage_at_vref_pin(0, nullptr)), "atom_netlist != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_voltage_at_vref_pin(DEV_ILLEGAL_PIN_ID, netlist.top())),
            "vref_pin_id != DEV_ILLEGAL_PIN_ID");
  // Pin 1 is valid but was never marked as a power-bonded VREF pin.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(io->get_voltage_at_vref_pin(1, netlist.top())),
            "pkg_info->is_valid_pin_bool_enum(vref_pin_id, DEV_PIN_BOOL_IS_POWER_BONDED_VREF) && "
            "pkg_info->get_pin_bool_data(vref_pin_id, DEV_PIN_BOOL_IS_POWER_BONDED_VREF)");
  DMGR_UTILITY::destroy_device();
  // Without a device the answer is simply no voltage; the bonded-bank lookup above raises an
  // internal error in that situation.
  EXPECT_EQ(io->get_voltage_at_vref_pin(0, netlist.top()), DEV_VOLTAGE_NONE);
}

// One supply can list no voltage, one or several, and the marks, indexed by voltage, tell which
// ones were listed.
TEST(CutAtomIoBanks, SupplyTableOfThePackage) {
  DEV_PKG_INFO pkg;
  bool marks[DEV_VOLTAGE_MAX] = {};
  marks[DEV_VOLTAGE_3_3V] = true;
  EXPECT_EQ(CUT_ATOM_IO::get_power_supply_voltage(&pkg, DEV_POWER_SUPPLY_VCCIO, marks), DEV_VOLTAGE_INVALID);
  EXPECT_TRUE(marks[DEV_VOLTAGE_3_3V]);  // no table: the marks stay
  // A row holds the supply first and its voltages from the third entry on. The row for VCCIO thus
  // lists 1.8 V alone, and the one for VCC lists nothing.
  pkg.set_2d_int_data(DEV_PKG_2D_INT_SUPPLY_VOLTAGES,
                      {{DEV_POWER_SUPPLY_VCCIO, 0, DEV_VOLTAGE_1_8V},
                       {DEV_POWER_SUPPLY_VCCIO_SECONDARY, 0, DEV_VOLTAGE_1_2V, DEV_VOLTAGE_1_5V},
                       {DEV_POWER_SUPPLY_VCC, 0},
                       {DEV_POWER_SUPPLY_GND, 0, DEV_VOLTAGE_MAX + 3}});
  EXPECT_EQ(CUT_ATOM_IO::get_power_supply_voltage(&pkg, DEV_POWER_SUPPLY_VCCIO, marks), DEV_VOLTAGE_1_8V);
  EXPECT_TRUE(marks[DEV_VOLTAGE_1_8V]);
  // Once a table exists, marks left from an earlier call are cleared before the new ones are set.
  EXPECT_FALSE(marks[DEV_VOLTAGE_3_3V]);
  // Two voltages cannot be returned as one value, so the result says multiple and the marks carry
  // both.
  EXPECT_EQ(CUT_ATOM_IO::get_power_supply_voltage(&pkg, DEV_POWER_SUPPLY_VCCIO_SECONDARY, marks), DEV_VOLTAGE_MULTIPLE);
  EXPECT_TRUE(marks[DEV_VOLTAGE_1_2V] && marks[DEV_VOLTAGE_1_5V]);
  EXPECT_FALSE(marks[DEV_VOLTAGE_1_8V]);
  // The marks are optional, and a row without voltages gives the same answer as a missing row.
  EXPECT_EQ(CUT_ATOM_IO::get_power_supply_voltage(&pkg, DEV_POWER_SUPPLY_VCC, nullptr), DEV_VOLTAGE_INVALID);
  // A voltage beyond the marks is answered and not marked.
  EXPECT_EQ(CUT_ATOM_IO::get_power_supply_voltage(&pkg, DEV_POWER_SUPPLY_GND, marks), DEV_VOLTAGE_MAX + 3);
  EXPECT_EQ(CUT_ATOM_IO::get_power_supply_voltage(&pkg, DEV_POWER_SUPPLY_VCCL, marks), DEV_VOLTAGE_INVALID);  // no row
}

TEST(CutAtomIoBanks, SupplyOfConfigurationPads) {
  struct CASE {
    int flag;  // -1: none
    bool value;
    bool vccio;
    bool vccpgm;
  };
  // Without a flag a pad runs from VCCIO, and any one of the three flags moves it to VCCPGM. The
  // last case holds a flag that is present but false, which counts the same as having none.
  for (CASE const& c : {CASE{-1, false, true, false}, CASE{DEV_PAD_BOOL_IS_DEDICATED_CONFIGURATION, true, false, true},
                        CASE{DEV_PAD_BOOL_IS_VCCPGM_POWERED, true, false, true},
                        CASE{DEV_PAD_BOOL_IS_DUAL_PURPOSE_VCCPGM, true, false, true},
                        CASE{DEV_PAD_BOOL_IS_DUAL_PURPOSE_VCCPGM, false, true, false}}) {
    SCOPED_TRACE(c.flag);
    DEV_PAD pad;
    if (c.flag >= 0) pad.set_bool_data(c.flag, c.value);
    for (DEV_FAMILY_ENUM family : {DEV_FAMILY_OMBRISK10GX, DEV_FAMILY_DUSKAVEL}) {
      EXPECT_EQ(CUT_ATOM_IO::is_vccio_powered(&pad, family), c.vccio);
      EXPECT_EQ(CUT_ATOM_IO::is_vccpgm_powered(&pad, family), c.vccpgm);
    }
    // In this family both questions are answered false whatever the pad's flags are, so the two
    // answers are not opposites in general.
    EXPECT_FALSE(CUT_ATOM_IO::is_vccio_powered(&pad, DEV_FAMILY_WYVREL));
    EXPECT_FALSE(CUT_ATOM_IO::is_vccpgm_powered(&pad, DEV_FAMILY_WYVREL));
  }

  DEV_PAD pad;
  pad.set_bool_data(DEV_PAD_BOOL_IS_VCCPGM_POWERED, true);
  DEV_PAD_INFO pads;
  // Without a table of modes the answer is false for the mode asked, and no error is raised.
  EXPECT_FALSE(CUT_ATOM_IO::is_current_configuration_pad(&pad, &pads, DEV_FAMILY_WYVREL,
                                                         CDB_MGR_PROGRAMMING_MODE_ACTIVE_SERIAL));
  // Each row starts with a programming mode, followed by the pad flags that belong to it. The pad
  // has only the second flag listed for passive serial, and one fitting flag is enough. The active
  // serial row lists no flag, so no pad can fit it.
  pads.set_2d_int_data(DEV_PAD_INFO_2D_INT_CONFIGURATION_MODE_PADS,
                       {{CDB_MGR_PROGRAMMING_MODE_PASSIVE_SERIAL, DEV_PAD_BOOL_IS_RUP, DEV_PAD_BOOL_IS_VCCPGM_POWERED},
                        {CDB_MGR_PROGRAMMING_MODE_ACTIVE_SERIAL}});
  EXPECT_TRUE(CUT_ATOM_IO::is_current_configuration_pad(&pad, &pads, DEV_FAMILY_WYVREL,
                                                        CDB_MGR_PROGRAMMING_MODE_PASSIVE_SERIAL));
  EXPECT_FALSE(CUT_ATOM_IO::is_current_configuration_pad(&pad, &pads, DEV_FAMILY_WYVREL,
                                                         CDB_MGR_PROGRAMMING_MODE_ACTIVE_SERIAL));
  // Once the table exists, a mode without a row is an internal error, whereas a row without flags
  // simply gives false.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_current_configuration_pad(
                &pad, &pads, DEV_FAMILY_WYVREL, CDB_MGR_PROGRAMMING_MODE_PASSIVE_PARALLEL_X8)),
            "found_mode");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::is_current_configuration_pad(nullptr, &pads, DEV_FAMILY_WYVREL,
                                                                          CDB_MGR_PROGRAMMING_MODE_ACTIVE_SERIAL)),
            "NULL != pad");
}

TEST(CutAtomIoBanks, BanksOfPadUidsIgnoringCase) {
  CURRENT_DEVICE const device;
  DEV_PAD const* pad = pad_info().get_pad(0);
  int const bank = pad->get_int_data(DEV_PAD_INT_IO_BANK_ID);
  std::string uid = pad->get_string_data(DEV_PAD_STRING_UID);
  // The text is lowered to show that case is ignored. The inner cast matters because tolower() is
  // undefined for negative character values.
  for (char& ch : uid) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  std::string name = "unchanged";
  EXPECT_EQ(CUT_ATOM_IO::get_bank_id_from_uid(uid), bank);
  ASSERT_TRUE(CUT_ATOM_IO::get_bank_name_from_uid(uid, name));
  EXPECT_EQ(name, pad_info().get_vec_string_data(DEV_PAD_INFO_VEC_STRING_IOBANK_NAMES)[bank]);
  name = "unchanged";
  EXPECT_FALSE(CUT_ATOM_IO::get_bank_name_from_uid("NO_SUCH_UID", name));
  // A failed search leaves the caller's text untouched, so the return value must be checked before
  // the name is used.
  EXPECT_EQ(name, "unchanged");
  EXPECT_EQ(CUT_ATOM_IO::get_bank_id_from_uid(uid.substr(1)), -1);  // the whole text must match

  // Decoder numbers 0 to 47 are the lower sub-bank, 48 and above the upper one.
  for (int id : {47, 48}) {
    DEV_PAD const* sub = pad_info().get_pad(id);
    ASSERT_EQ(sub->get_int_data(DEV_PAD_INT_IO_DECODER_NUMBER), id);
    std::string const sub_uid = sub->get_string_data(DEV_PAD_STRING_UID);
    int const sub_bank = sub->get_int_data(DEV_PAD_INT_IO_BANK_ID);
    EXPECT_EQ(CUT_ATOM_IO::get_sub_bank_id_from_uid(sub_uid, IO96_SUB_BANK_POSITION_BOTTOM), id < 48 ? sub_bank : -1);
    EXPECT_EQ(CUT_ATOM_IO::get_sub_bank_id_from_uid(sub_uid, IO96_SUB_BANK_POSITION_TOP), id < 48 ? -1 : sub_bank);
  }
  DEV_DATA stripped;
  // Only the base part of the pad is overwritten, which takes away its UID along with its other
  // data. A search for an unknown text passes over all pads, so it meets this one and fails.
  static_cast<DEV_DATA&>(pad_info().pads()[1]) = stripped;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_bank_id_from_uid("NO_SUCH_UID")),
            "pad->is_valid_string_enum(DEV_PAD_STRING_UID)");
  DMGR_UTILITY::destroy_device();
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_IO::get_bank_id_from_uid(uid)), "pad_info != nullptr");
}

// A pin with no reserved role is not an automatic voltage pin, while each of the four roles in the
// loop makes it one.
TEST(CutAtomIoBanks, AutoVoltagePinsByTheirReservedRole) {
  NETLIST_BUILDER netlist;
  CDB_ATOM_NODE* pin = netlist.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "pin");
  auto const io = make_io();
  io->set_reserved_as(pin, CDB_IO_RESERVED_TYPE_NONE);
  EXPECT_FALSE(io->is_auto_voltage_pin(pin));
  for (int kind : {CDB_IO_RESERVED_TYPE_PROGRAMMING, CDB_IO_RESERVED_TYPE_JTAG, CDB_IO_RESERVED_TYPE_GXB,
                   CDB_IO_RESERVED_TYPE_ADC}) {
    // Replaces the role from the round before, so a single atom serves all four.
    io->set_reserved_as(pin, kind);
    EXPECT_TRUE(io->is_auto_voltage_pin(pin)) << kind;
  }
}

}  // namespace
