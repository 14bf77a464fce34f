/*
 * Checks the data behind built devices: the pads, package pins, die blocks and block hierarchy of
 * every part must agree, and the lookups over them must give defined answers for ids and names
 * that do not exist. The tests build a DEV_DEVICE from a part and reach its place, route, pad,
 * package and migration information through it. Global ids link these together: a pad leads to its
 * die block, and the block to its parents, with DEV_ILLEGAL_GLOBAL_ID meaning none. The tests that
 * select a place implementation or supply cell records change state outside their device and set
 * it back before they end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "internal_error_catcher.h"

namespace {

// Collects parts through the families, so a part that no family lists is not visited by the tests
// that use this.
std::vector<DEV_PART_ENUM> all_parts() {
  std::vector<DEV_PART_ENUM> parts;
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families())
    for (DEV_PART_ENUM part : DEV_FAMILY_MANAGER::get_parts_of(family)) parts.push_back(part);
  return parts;
}

// Every bonded pin names a pad of the die that names it back, and each pad sits on
// a die block of a pad element at the pad's own coordinates.
void expect_pins_and_pads_agree(DEV_DEVICE const& device) {
  DEV_PAD_INFO const& pads = *device.get_pad_info();
  DEV_PKG_INFO const& pkg = *device.get_pkg_info();
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  ASSERT_GT(pads.get_pad_count(), 0);
  // The pin count is known from two sources, the built package and the part tables, and they must
  // not drift apart.
  EXPECT_EQ(pkg.get_pin_count(), DEV_PART_MANAGER::get_pin_count(device.get_basic_info()->get_package_enum()));
  // Remembers the pads already met on a pin. Inserting an id a second time reports false, which
  // exposes a pad bonded to two pins.
  std::set<int> bonded;
  for (unsigned pin = 0; pin < static_cast<unsigned>(pkg.get_pin_count()); ++pin) {
    // Balls without a pad carry no pad id and are passed over, such as PIN_A8 of DUS-D4-F484-C6,
    // which is GND.
    if (!pkg.is_valid_pin_int_enum(pin, DEV_PIN_INT_PAD_ID)) continue;
    int const pad_id = pkg.get_pin_int_data(pin, DEV_PIN_INT_PAD_ID);
    DEV_PAD const* pad = pads.get_pad(pad_id);
    ASSERT_NE(pad, nullptr) << "pin " << pin;
    EXPECT_EQ(pad->get_int_data(DEV_PAD_INT_PACKAGE_PIN), static_cast<int>(pin));
    // The bank is recorded on the pin and on the pad, so a change to one has to be made to the
    // other.
    EXPECT_EQ(pkg.get_pin_int_data(pin, DEV_PIN_INT_IO_BANK_ID), pad->get_int_data(DEV_PAD_INT_IO_BANK_ID));
    EXPECT_TRUE(bonded.insert(pad_id).second) << "pad " << pad_id << " bonded twice";
  }
  // Without this, a package whose pins all lack a pad id would pass, since the loop would skip
  // every one of them.
  EXPECT_FALSE(bonded.empty());
  auto const& bank_names = pads.get_vec_string_data(DEV_PAD_INFO_VEC_STRING_IOBANK_NAMES);
  for (int id = 0; id < pads.get_pad_count(); ++id) {
    DEV_PAD const& pad = *pads.get_pad(id);
    unsigned const gid = pad.get_int_data(DEV_PAD_INT_GLOBAL_ID);
    // Compares addresses: the lookup by global id must give the very pad object that the lookup by
    // pad id gives.
    EXPECT_EQ(pads.get_pad_by_global_id(gid), &pad);
    DYGR_PLACE_BLOCK_PDB const* block = place.get_block(gid);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(block->get_element_enum() == DEV_ELEMENT_IO_PAD || block->get_element_enum() == DEV_ELEMENT_HSSI_PAD);
    // The location holds unsigned values and the pad signed ones. A negative pad coordinate turns
    // into a huge number in the cast, so it fails here instead of matching by accident.
    EXPECT_EQ(block->get_location()[DEV_LOCATION_X], static_cast<unsigned>(pad.get_int_data(DEV_PAD_INT_X)));
    EXPECT_EQ(block->get_location()[DEV_LOCATION_Y], static_cast<unsigned>(pad.get_int_data(DEV_PAD_INT_Y)));
    EXPECT_EQ(block->get_location()[DEV_LOCATION_Z], static_cast<unsigned>(pad.get_int_data(DEV_PAD_INT_Z)));
    int const bank = pad.get_int_data(DEV_PAD_INT_IO_BANK_ID);
    // Has to be an ASSERT, since after an EXPECT the next line would still index past the end of
    // the bank names.
    ASSERT_LT(bank, static_cast<int>(bank_names.size()));
    // The list holds bank names without the prefix: a bank listed as "3A" reads "IOBANK_3A" on its
    // pads.
    EXPECT_EQ(pad.get_string_data(DEV_PAD_STRING_IOBANK), "IOBANK_" + bank_names[bank]);
    EXPECT_FALSE(pad.get_io_standard_descs().empty());
  }
}

// Every block's climb ends at a top-level block within the die.
void expect_hierarchy_is_a_forest(DYGR_PLACE_INFO const& place) {
  DYGR_PLACE_BLOCK_HIERARCHY_INFO const& hierarchy = place.get_hierarchy_info();
  for (unsigned gid = 0; gid < place.get_block_count(); ++gid) {
    unsigned at = gid;
    for (unsigned steps = 0; hierarchy.get_parent_gid(at) != DEV_ILLEGAL_GLOBAL_ID; ++steps) {
      // Turns a cycle of parents into a failure instead of an endless loop. The count starts at 0
      // and is checked before each climb, so a block with eight ancestors passes and one with nine
      // fails.
      ASSERT_LT(steps, 8u) << "gid " << gid;
      at = hierarchy.get_parent_gid(at);
      ASSERT_NE(place.get_block(at), nullptr);
    }
    // The climb starts at the block itself, so a block without a parent must be reported as its
    // own top-level block.
    EXPECT_EQ(hierarchy.get_top_level_block_gid(gid), at);
  }
}

TEST(DevDie, EveryPartsPadsPackagePinsAndDieAgree) {
  for (DEV_PART_ENUM part : all_parts()) {
    SCOPED_TRACE(DEV_PART_MANAGER::get_user_string_name(part));
    DEV_DEVICE const device(part);
    // A fatal failure inside a helper only returns from that helper. This wrapper carries it on
    // and ends the test before the next step uses the same device.
    ASSERT_NO_FATAL_FAILURE(expect_pins_and_pads_agree(device));
    ASSERT_NO_FATAL_FAILURE(expect_hierarchy_is_a_forest(*device.get_die_info()->get_place_info()));
    for (DEV_ELEMENT_ENUM element : {DEV_ELEMENT_LAB, DEV_ELEMENT_LCELL, DEV_ELEMENT_FF, DEV_ELEMENT_MEDIUM_EAB,
                                     DEV_ELEMENT_IO_PAD, DEV_ELEMENT_IO_BANK})
      EXPECT_NE(device.get_basic_info()->get_element_by_enum(element), nullptr) << dstr_get_debug_string(element);
  }
}

TEST(DevDie, PinNamesAndPadsConvertBothWays) {
  struct CASE {
    char const* part;
    int pad;
    char const* pin;
  } const cases[] = {
      {"DUS-D4-F484-C6", 0, "PIN_A1"}, {"DUS-D4-F484-C6", 7, "PIN_A9"}, {"DUS-D4-F484-C6", 159, "PIN_J6"},
      {"KLX-L1-F256-C8", 95, "PIN_G13"}, {"DUS-D4-F484-C6", 160, ""},   {"DUS-D4-F484-C6", -1, ""},
  };
  for (CASE const& c : cases) {
    DEV_PART_ENUM const part = DEV_PART_MANAGER::get_part_enum_by_string(c.part);
    EXPECT_EQ(DEV_PART_MANAGER::get_pad_pin_name(part, c.pad), c.pin) << c.part << " " << c.pad;
    // Rows for pads that do not exist, such as 160 and -1, have no pin name to convert back.
    if (*c.pin) {
      EXPECT_EQ(DEV_PART_MANAGER::get_pad_of_pin_name(part, c.pin), c.pad) << c.pin;
    }
  }
  DEV_PART_ENUM const dus = DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6");
  EXPECT_EQ(DEV_PART_MANAGER::get_pad_of_pin_name(dus, "pin_a9"), 7) << "names match ignoring case";
  // A ball without a pad gives -1 and not 0, because 0 is a real pad, the one at PIN_A1.
  EXPECT_EQ(DEV_PART_MANAGER::get_pad_of_pin_name(dus, "PIN_A8"), -1) << "a power ball";
  EXPECT_EQ(DEV_PART_MANAGER::get_pad_of_pin_name(dus, "PIN_AB22"), -1) << "a ball no pad is bonded to";
  // The "PIN_" prefix is part of the name and is not supplied by the lookup.
  EXPECT_EQ(DEV_PART_MANAGER::get_pad_of_pin_name(dus, "A1"), -1);
  DEV_DEVICE const device(dus);
  // The package knows this ball although no pad is bonded to it: the pin lookup finds every ball
  // by name, while the pad lookup above answers -1 for the same one.
  unsigned const a8 = device.get_pkg_info()->find_pin_by_name("pin_a8");
  EXPECT_EQ(device.get_pkg_info()->get_pin_string_data(a8, DEV_PIN_STRING_TYPE_NAME), "GND");
  EXPECT_EQ(device.get_pkg_info()->find_pin_by_name("PIN_ZZ99"), DEV_ILLEGAL_PIN_ID);
}

TEST(DevDie, DieDataLoadByKindFromTheDefaultInstallationOnly) {
  DEV_DEVICE device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6"));
  DYGR_DIE_INFO* die = device.get_die_info();
  // Has to come before the loads below, as it shows that a new device starts without its place
  // data. Other tests read the place information without calling load, so an explicit load is not
  // a precondition for that.
  EXPECT_FALSE(die->is_loaded(DEV_DIE_INFO_PLACE));
  for (int kind : {DEV_DIE_INFO_PADS, DEV_DIE_INFO_ROUTE, DEV_DIE_INFO_PLACE}) EXPECT_TRUE(die->load(kind, ""));
  EXPECT_TRUE(die->is_loaded(DEV_DIE_INFO_PLACE));
  // Fails although the place data is already loaded: the path is judged on each call and not
  // passed over because the kind is present.
  EXPECT_FALSE(die->load(DEV_DIE_INFO_PLACE, "/elsewhere"));
  EXPECT_FALSE(die->load(3, ""));
  EXPECT_TRUE(die->is_global_id_enabled(0));
  // Global ids run from 0 to the block count less one, so the count itself is the first id out of
  // range.
  EXPECT_FALSE(die->is_global_id_enabled(die->get_place_info()->get_block_count()));
}

TEST(DevDie, RoutingElementsBelongToPlaceBlocks) {
  DEV_DEVICE const device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
  DYGR_ROUTE_INFO const& route = *device.get_die_info()->get_route_info();
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  unsigned const count = route.get_element_count();
  // Each block contributes the same number of wires, so the routing elements can be counted
  // without walking them.
  EXPECT_EQ(count, place.get_block_count() * DYGR_ROUTE_INFO::WIRES_PER_BLOCK);
  EXPECT_TRUE(route.is_valid_element(1003)) << "the sample's routing";
  unsigned const block = route.get_blc_place_block_gid(1003);
  // The name is made of the owning block's location and the wire's number within that block, which
  // is 3 for element 1003.
  EXPECT_EQ(route.get_element_name(1003), "R_" + place.get_block(block)->get_location().to_string() + "_W3");
  // The count is the first id past the end; it gives the illegal id here and must not be taken for
  // a wire of the last block.
  EXPECT_EQ(route.get_blc_place_block_gid(count), DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(route.get_element_name(count), "");
}

TEST(DevDie, ATestMayWithholdTheRoutingInformation) {
  DEV_DEVICE device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
  DYGR_ROUTE_INFO const* route = device.get_die_info()->get_route_info();
  ASSERT_NE(route, nullptr);
  device.get_die_info()->set_route_info_withheld(true);
  // The route information can be null on a device that is otherwise complete, so code that reads
  // it has to check the pointer first.
  EXPECT_EQ(device.get_die_info()->get_route_info(), nullptr);
  device.get_die_info()->set_route_info_withheld(false);
  // The same object comes back, so withholding hides the routing and does not discard it.
  EXPECT_EQ(device.get_die_info()->get_route_info(), route);
}

TEST(DevDie, RamBlocksAndSitesOfElements) {
  DEV_DEVICE const device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  std::vector<unsigned> const& rams = place.get_gids_of(DEV_ELEMENT_MEDIUM_EAB);
  ASSERT_FALSE(rams.empty());
  DEV_LOCATION const at = place.get_block(rams[0])->get_location();
  EXPECT_EQ(at[DEV_LOCATION_ELEMENT], DEV_ELEMENT_MEDIUM_EAB);
  // find_gid undoes get_location: the location carries the element as well as the coordinates,
  // which is enough to identify the block.
  EXPECT_EQ(place.find_gid(at), rams[0]);
  // Site numbers count from 0 in the order of get_gids_of, so site 1 is the second entry and the
  // size of the list is the first number without a site.
  EXPECT_EQ(place.get_gid_of_site(DEV_ELEMENT_MEDIUM_EAB, 1), rams[1]) << "a RAM atom's location index";
  EXPECT_EQ(place.get_gid_of_site(DEV_ELEMENT_MEDIUM_EAB, rams.size()), DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(place.find_gid(DEV_LOCATION(DEV_ELEMENT_MEDIUM_EAB, 0, 0, 0)), DEV_ILLEGAL_GLOBAL_ID) << "an I/O column";
  EXPECT_EQ(DEV_LOCATION().to_string(), "");
  // A location that was never set reads as BAD_LOCATION_VALUE and not as 0, so it cannot be
  // mistaken for one in column 0.
  EXPECT_EQ(DEV_LOCATION()[DEV_LOCATION_X], DEV_LOCATION::BAD_LOCATION_VALUE);
  DEV_ELEMENT_DESC const* ram = device.get_basic_info()->get_element_by_enum(DEV_ELEMENT_MEDIUM_EAB);
  ASSERT_NE(ram, nullptr);
  // The element description states its count separately from the place data, so the two have to be
  // kept equal.
  EXPECT_EQ(ram->get_int_data(DEV_ELEMENT_INT_COUNT), static_cast<int>(rams.size()));
  EXPECT_EQ(ram->get_string_data(DEV_ELEMENT_STRING_NAME), "MEDIUM_EAB");
  EXPECT_EQ(ram->get_string_data(DEV_ELEMENT_STRING_MARKETING_NAME), "RAM block");
}

// A RAM block keeps its own unique id: the related location of a RAM site is its block.
TEST(DevDie, RamSitesRelateToTheirOwnBlock) {
  DEV_DEVICE const device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
  DYGR_DIE_INFO const& die = *device.get_die_info();
  std::vector<unsigned> const& rams = die.get_place_info()->get_gids_of(DEV_ELEMENT_MEDIUM_EAB);
  ASSERT_GT(rams.size(), 1u);
  // The first argument is a site index among the RAM blocks, while the result is a global id; the
  // two numberings must not be mixed up.
  EXPECT_EQ(die.get_related_location(1, DEV_RELATED_LOCATION_RAM_UID), rams[1]);
  EXPECT_EQ(die.get_related_location(static_cast<int>(rams.size()), DEV_RELATED_LOCATION_RAM_UID),
            DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(die.get_related_location(-1, DEV_RELATED_LOCATION_RAM_UID), DEV_ILLEGAL_GLOBAL_ID);
  // Site 1 was accepted above, so this refusal is due to the kind of relation alone.
  EXPECT_EQ(die.get_related_location(1, 4), DEV_ILLEGAL_GLOBAL_ID);
}

// Pads lie in I/O sites, which lie in banks: the nearest block of a kind at or above a block.
TEST(DevDie, BlocksOfAnElementKindContainingABlock) {
  DEV_DEVICE const device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  DYGR_PLACE_BLOCK_HIERARCHY_INFO const& hierarchy = place.get_hierarchy_info();
  // Both short forms climb from a block towards the top and give DEV_ILLEGAL_GLOBAL_ID when no
  // block of the wanted kind lies at or above it.
  auto const site_of = [&](unsigned gid) { return hierarchy.get_block_gid_of_element(gid, DEV_ELEMENT_IO_SITE); };
  auto const bank_of = [&](unsigned gid) { return hierarchy.get_block_gid_of_element(gid, DEV_ELEMENT_IO_BANK); };

  std::vector<unsigned> const& pads = place.get_gids_of(DEV_ELEMENT_IO_PAD);
  ASSERT_FALSE(pads.empty());
  unsigned const first = pads.front();
  unsigned other = DEV_ILLEGAL_GLOBAL_ID;  // a pad of another site of the same bank
  for (unsigned pad : pads) {
    // Only a pad that shares the bank but not the site can tell the two levels apart; a pad of the
    // same site would agree on both.
    if (site_of(pad) == site_of(first) || bank_of(pad) != bank_of(first)) continue;
    other = pad;
    break;
  }
  // Stops if the die has no such pad, since the comparisons below would then be made with the
  // illegal id.
  ASSERT_NE(other, DEV_ILLEGAL_GLOBAL_ID);

  EXPECT_NE(bank_of(first), DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(place.get_element_enum(bank_of(first)), DEV_ELEMENT_IO_BANK);
  EXPECT_EQ(bank_of(first), bank_of(other));
  EXPECT_NE(site_of(first), site_of(other));
  EXPECT_EQ(place.get_element_enum(site_of(other)), DEV_ELEMENT_IO_SITE);
  // The climb counts the starting block itself, so asking a pad for its pad gives the same id
  // back.
  EXPECT_EQ(hierarchy.get_block_gid_of_element(first, DEV_ELEMENT_IO_PAD), first) << "the block itself";
  // Going to the site first and then to the bank must end at the same bank as going there
  // directly.
  EXPECT_EQ(bank_of(site_of(first)), bank_of(first));

  ASSERT_NE(hierarchy.get_parent_block(first), nullptr);
  EXPECT_EQ(hierarchy.get_parent_block(first)->get_element_enum(), DEV_ELEMENT_IO_SITE);
  EXPECT_EQ(hierarchy.get_parent_block(first), place.get_block(site_of(first)));

  unsigned const lab = place.get_gid_of_site(DEV_ELEMENT_LAB, 0);
  ASSERT_NE(lab, DEV_ILLEGAL_GLOBAL_ID);
  // A LAB lies in no bank and has no parent. The id lookup reports this as DEV_ILLEGAL_GLOBAL_ID
  // and the block lookup as null.
  EXPECT_EQ(bank_of(lab), DEV_ILLEGAL_GLOBAL_ID);
  EXPECT_EQ(hierarchy.get_parent_block(lab), nullptr);
  // The illegal id may be passed in and comes back unchanged, so lookups such as
  // bank_of(site_of(gid)) can be nested without a check between them.
  EXPECT_EQ(bank_of(DEV_ILLEGAL_GLOBAL_ID), DEV_ILLEGAL_GLOBAL_ID);
}

TEST(DevDie, ThePlaceInfoImplementationIsPdbUnlessATestSelectsUdm) {
  DEV_DEVICE const device(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6"));
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  DYGR_PLACE_INFO_SINGLETON_MANAGER& manager = DYGR_PLACE_INFO_SINGLETON_MANAGER::get();
  EXPECT_EQ(manager.get_active_implementation(), DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB);
  manager.set_active_implementation(DYGR_PLACE_INFO_SINGLETON_MANAGER::UDM);
  // Asks for the manager afresh to show that the choice belongs to the singleton and not to the
  // reference held here.
  EXPECT_EQ(DYGR_PLACE_INFO_SINGLETON_MANAGER::get().get_active_implementation(), DYGR_PLACE_INFO_SINGLETON_MANAGER::UDM);
  // The choice outlives this test, and the check for PDB at its start depends on it. The check in
  // between is an EXPECT, which does not leave the test, so this line is still reached.
  manager.set_active_implementation(DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB);

  DYGR_PLACE_BLOCK_PDB const& ram = *place.get_block(place.get_gid_of_site(DEV_ELEMENT_MEDIUM_EAB, 0));
  // The UDM block is made from a PDB block and must report the same element and location.
  DYGR_PLACE_BLOCK_UDM const seen(ram);
  EXPECT_EQ(seen.get_element_enum(), DEV_ELEMENT_MEDIUM_EAB);
  EXPECT_EQ(seen.get_location(), ram.get_location());
}

TEST(DevFkInfo, RecordsMatchByKindAndName) {
  DEV_FK_INFO const fk_info;
  std::vector<int> ids;
  // The last argument asks for case to match: the lower-case name is found without it and missed
  // with it.
  EXPECT_TRUE(fk_info.get_matching_records(10, DEV_FK_INFO::FIELD_NAME, "hram_d16_w10", ids, false));
  EXPECT_FALSE(fk_info.get_matching_records(10, DEV_FK_INFO::FIELD_NAME, "hram_d16_w10", ids, true));
  // Records are searched within one kind only, so a name recorded under kind 10 is not found under
  // kind 11.
  EXPECT_FALSE(fk_info.get_matching_records(11, DEV_FK_INFO::FIELD_NAME, "HRAM_D16_W10", ids, true));
  EXPECT_FALSE(fk_info.get_matching_records(10, 3, "HRAM_D16_W10", ids, true));
  EXPECT_TRUE(fk_info.get_matching_records(11, DEV_FK_INFO::FIELD_NAME, "HROM_D16_W4", ids, true));
  // The same vector went through all the calls above, so this compares what it holds at the end of
  // the whole sequence.
  EXPECT_EQ(ids, (std::vector<int>{1, 4}));
}

TEST(DevDie, TransceiverPadsHaveTheirBanksAndTiles) {
  DEV_DEVICE const device(DEV_PART_MANAGER::get_part_enum_by_string("KGX-G2-F780-C6"));
  DEV_PAD_INFO const& pads = *device.get_pad_info();
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  int transceiver_pads = 0;
  for (int id = 0; id < pads.get_pad_count(); ++id) {
    DEV_PAD const& pad = *pads.get_pad(id);
    if (!pad.get_bool_data(DEV_PAD_BOOL_IS_HSSI_TX) && !pad.get_bool_data(DEV_PAD_BOOL_IS_HSSI_RX)) continue;
    ++transceiver_pads;
    EXPECT_TRUE(pad.is_valid_string_enum(DEV_PAD_STRING_HSSI_INSTANCE_NAME));
    // Passes the pad id where a global id is wanted, which requires both numbers to be the same
    // for these pads. The climb then goes from pad to site, to bank, to tile.
    unsigned const site = place.get_hierarchy_info().get_parent_gid(id);
    unsigned const bank = place.get_hierarchy_info().get_parent_gid(site);
    EXPECT_EQ(place.get_element_enum(bank), DEV_ELEMENT_HSSI_BANK);
    EXPECT_EQ(place.get_element_enum(place.get_hierarchy_info().get_parent_gid(bank)), DEV_ELEMENT_HSSI_TILE);
    // Has to stop on failure because the next line reads entry 0.
    ASSERT_EQ(pad.get_io_standard_descs().size(), 1u);
    EXPECT_TRUE(pad.get_io_standard_descs()[0]->get_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_HSSI_ONLY));
  }
  // On a die without transceiver pads the loop would skip every pad and the test would prove
  // nothing.
  EXPECT_GT(transceiver_pads, 0);
}

// The larger die has pads that the smaller one lacks, and a board meant for both parts cannot use
// them, so such a pad must read as not bonded.
TEST(DevDie, MigrationBetweenDiesInOnePackage) {
  DEV_DEVICE const bigger(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A7-F780-C5"));
  DEV_MIGRATION_INFO const* migration = bigger.get_migration_info();
  ASSERT_NE(migration, nullptr);
  ASSERT_EQ(migration->get_migratable_parts(),
            std::vector<DEV_PART_ENUM>{DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F780-I7")});
  DEV_PAD_INFO const& pads = *bigger.get_pad_info();
  // The temporary device lives only to the end of this statement, so the count is copied out and
  // no pointer into the device is kept.
  int const smaller_pads = DEV_DEVICE(migration->get_migratable_parts()[0]).get_pad_info()->get_pad_count();
  ASSERT_LT(smaller_pads, pads.get_pad_count());
  EXPECT_TRUE(pads.get_pad(0)->get_bool_data(DEV_PAD_BOOL_IS_BONDED));
  // Pad ids start at 0, so the smaller die's count is the first id that only the larger die has:
  // with 100 pads on the smaller one, this is pad 100.
  DEV_PAD const& beyond = *pads.get_pad(smaller_pads);
  // The flag must be present as well as false; a false value alone could also come from an item
  // that is not recorded.
  EXPECT_TRUE(beyond.is_valid_bool_enum(DEV_PAD_BOOL_IS_BONDED));
  EXPECT_FALSE(beyond.get_bool_data(DEV_PAD_BOOL_IS_BONDED)) << "its ball is NC on the smaller die";
  EXPECT_FALSE(beyond.get_bool_data(DEV_PAD_BOOL_IS_MIGRATION_RESERVED));
  // A part without migration information gives null, so callers must test the pointer before
  // asking for the parts.
  EXPECT_EQ(DEV_DEVICE(DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6")).get_migration_info(), nullptr);
}

TEST(DevBasicInfo, FamilyItemsAndPexoTypes) {
  struct CASE {
    char const* part;
    bool defined;
    int min, max;
    bool pexo1;
  } const cases[] = {
      {"WYV-A5-F484-C6", true, 1, 256, true},
      {"DUS-D4-F484-C6", true, 2, 128, false},
      {"KES-K3-F484-C7", false, 0, 0, false},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.part);
    DEV_PART_ENUM const part = DEV_PART_MANAGER::get_part_enum_by_string(c.part);
    DEV_BASIC_INFO const info(part);
    EXPECT_EQ(info.is_valid_int_enum(DEV_BASIC_INT_CRC_DIVISOR_MIN), c.defined);
    EXPECT_EQ(info.is_valid_int_enum(DEV_BASIC_INT_CRC_DIVISOR_MAX), c.defined);
    // Items that are not defined read as 0, as for KES-K3, so only is_valid_int_enum can tell a
    // missing divisor from a recorded one.
    EXPECT_EQ(info.get_int_data(DEV_BASIC_INT_CRC_DIVISOR_MIN), c.min);
    EXPECT_EQ(info.get_int_data(DEV_BASIC_INT_CRC_DIVISOR_MAX), c.max);
    auto const& pexo = DEV_PART_MANAGER::get_all_pexo_types(part);
    EXPECT_EQ(std::find(pexo.begin(), pexo.end(), "k2600a") != pexo.end(), c.pexo1);
  }
}

TEST(DevTraits, NetlistWritingAndIoBankRevisions) {
  EXPECT_TRUE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_DUSKAVEL, DEV_FAMILY_TRAIT_WRITES_ATM_NETLIST));
  EXPECT_FALSE(DEV_FAMILY_MANAGER::test_trait_of(DEV_FAMILY_KESTRAMO, DEV_FAMILY_TRAIT_WRITES_ATM_NETLIST));
  EXPECT_TRUE(DEV_PART_MANAGER::test_device_trait_of(DEV_DEVICE_KES_K5, DEV_DEVICE_TRAIT_HAS_DQS_IN_BUFFER_REDUCTION));
  // Revisions come back in the spelling of their rows, this one in lower case and the next in
  // upper case, so a comparison has to allow for case.
  EXPECT_STREQ(DEV_PART_MANAGER::get_iobank_revision_of(DEV_PART_KTX_T4_F1152_C5), "io96b_hvio");
  EXPECT_STREQ(DEV_PART_MANAGER::get_iobank_revision_of(DEV_PART_DUS_D4_F484_C6), "IO96B_REVB0");
  EXPECT_STREQ(DEV_PART_MANAGER::get_iobank_revision_of(DEV_PART_KES_K3_F484_C7), "");
  EXPECT_STREQ(DEV_PART_MANAGER::get_iobank_revision_of(DEV_PART_INVALID), "");
}

TEST(DevElements, NamesLookupsAndTheGenericElement) {
  EXPECT_EQ(dstr_get_dev_element_enum_by_string("MEDIUM_EAB"), DEV_ELEMENT_MEDIUM_EAB);
  EXPECT_EQ(dstr_get_dev_element_enum_by_string("medium_eab"), DEV_ELEMENT_MEDIUM_EAB);
  // Unlike the lookups of families and parts, a miss gives the generic element and not the invalid
  // one, so a test against DEV_ELEMENT_INVALID would not notice it.
  EXPECT_EQ(dstr_get_dev_element_enum_by_string("NO_SUCH_ELEMENT"), DEV_ELEMENT_GENERIC);
  EXPECT_EQ(dsym_get_generic_dev_element_enum(), DEV_ELEMENT_GENERIC);
  EXPECT_EQ(int(DEV_ELEMENT_MEDIUM_EAB), 262);
  EXPECT_EQ(int(dstr_get_dev_element_enum_by_string("LAB")), 226);  // as the resource reports count logic array blocks
  EXPECT_STREQ(dstr_get_debug_string(DEV_ELEMENT_HSSI_BANK), "HSSI_BANK");
  EXPECT_STREQ(dstr_get_user_string(DEV_ELEMENT_GENERIC), "N/A");
  // The user string of the generic element is "N/A", but its debug string raises an internal
  // error. Text from a failed element lookup must therefore not be printed through the debug
  // function.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dstr_get_debug_string(DEV_ELEMENT_GENERIC)), "Invalid element 4095");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dstr_get_debug_string(DEV_ELEMENT_INVALID)), "Invalid element 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dstr_get_debug_string(DEV_ELEMENT_ENUM(13))), "Invalid element 13");
}

TEST(DevEnumNames, IoStandardsTerminationsStrengthsAndVoltages) {
  EXPECT_EQ(dstr_get_dev_io_standard_enum_by_string("lvcmos18"), DEV_IO_STANDARD_LVCMOS18);
  // The user name leads to the same standard as the enumerator's name, so either text may be
  // given.
  EXPECT_EQ(dstr_get_dev_io_standard_enum_by_string("1.8 V"), DEV_IO_STANDARD_LVCMOS18);
  EXPECT_FALSE(dstr_exists_dev_io_standard_enum_by_string("NO_STANDARD"));
  EXPECT_STREQ(dstr_get_user_string(DEV_IO_STANDARD_SSTL12), "SSTL-12");
  EXPECT_FALSE(dstr_is_valid_dev_io_standard_enum(2));

  // Three values stand for a series termination of 50 ohms: 22 with calibration, 28 without, and 9
  // where neither is stated. They are not interchangeable.
  EXPECT_EQ(dstr_get_dev_oct_impedance_matching_enum_by_string("SERIES_50_OHMS_WITH_CALIBRATION"), 22);
  EXPECT_STREQ(dstr_get_debug_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM(28)), "SERIES_50_OHMS_WITHOUT_CALIBRATION");
  EXPECT_STREQ(dstr_get_debug_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM(9)), "SERIES_50_OHMS");
  // Terminations are numbered from 0 up to the maximum without gaps, whereas I/O standards have
  // gaps, such as number 2 above.
  for (int value = 0; value < DEV_OCT_IMPEDANCE_MATCHING_MAX; ++value)
    EXPECT_TRUE(dstr_is_valid_dev_oct_impedance_matching_enum(value)) << value;
  EXPECT_FALSE(dstr_is_valid_dev_oct_impedance_matching_enum(DEV_OCT_IMPEDANCE_MATCHING_MAX));

  EXPECT_EQ(dstr_get_dev_current_strength_enum_by_string("8mA"), DEV_CURRENT_STRENGTH_8MA);
  // The enumerator's value is not the current: 16 mA is number 14, so a strength must not be
  // converted by a cast.
  EXPECT_EQ(int(DEV_CURRENT_STRENGTH_16MA), 14);
  EXPECT_STREQ(dstr_get_user_string(DEV_VOLTAGE_1_8V), "1.8V");
  EXPECT_EQ(dstr_get_voltage_millivolts(DEV_VOLTAGE_1_8V), 1800);
  // A number that is no voltage gives 0 millivolts instead of an error.
  EXPECT_EQ(dstr_get_voltage_millivolts(DEV_VOLTAGE_ENUM(2)), 0);
}

}  // namespace

namespace {

TEST(DevPhysImpl, RegisterImplementationsReadByTheirWords) {
  struct CASE {
    DEV_PHYS_IMPL_ENUM value;
    char const* word;
  };
  // Only the first entry needs to name CASE: it fixes the element type of the list, and the bare
  // braces after it are converted to that type.
  for (CASE const c : {CASE{DEV_PHYS_IMPL_LAB_FF, "LAB_FF"}, {DEV_PHYS_IMPL_HLE, "HLE"},
                       {DEV_PHYS_IMPL_HLE_FLIP_X_ROT_180, "HLE_FLIP_X_ROT_180"}, {DEV_PHYS_IMPL_IO_RESYNC_FF, "IO_RESYNC_FF"},
                       {DEV_PHYS_IMPL_ENUM(395), ""}})
    EXPECT_STREQ(dstr_get_debug_string(c.value), c.word) << c.value;
  EXPECT_EQ(DEV_PHYS_IMPL_LAB_FF, 394);
  DEV_DEVICE const device(DEV_PART_DUS_D6_F1152_I7);
  DYGR_PLACE_INFO const& place = *device.get_die_info()->get_place_info();
  DYGR_PLACE_BLOCK_PDB const& lab = *place.get_block(place.get_gid_of_site(DEV_ELEMENT_LAB, 0));
  EXPECT_EQ(lab.get_physical_implementation(), DEV_PHYS_IMPL_DEFAULT);
  // The UDM block made from a PDB block must carry its physical implementation over too.
  EXPECT_EQ(DYGR_PLACE_BLOCK_UDM(lab).get_physical_implementation(), DEV_PHYS_IMPL_DEFAULT);
}

TEST(DevFkInfo, CellRecordsAreAnsweredOnlyWhileATestGivesThem) {
  DEV_DEVICE const device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6"));
  EXPECT_EQ(device.get_fk_info(), nullptr);
  // Each pair is a record type followed by its building block count, so record 1 is type 9 with 4
  // blocks. The records are static, which is why the device built earlier sees them.
  DEV_FK_INFO::set_test_cell_records({{5, 2}, {9, 4}});
  DEV_FK_INFO const* info = device.get_fk_info();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->get_cell_record_type(1), 9);
  EXPECT_EQ(info->get_building_block_count(1), 4);
  // Indices outside the records give -1 as the type and 0 as the count, beyond the end as well as
  // below 0.
  EXPECT_EQ(info->get_cell_record_type(2), -1);
  EXPECT_EQ(info->get_building_block_count(-1), 0);
  // An empty list takes the records away again, so that later tests find no fk information on
  // their devices.
  DEV_FK_INFO::set_test_cell_records({});
  EXPECT_EQ(device.get_fk_info(), nullptr);
}

}  // namespace
