// The charge of every atom to its entity, the per-family column rules, and the
// fractional utilisation table by entity with its shared cell texts.
#include <gtest/gtest.h>

#include <tbb/global_control.h>

#include <array>
#include <list>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_da_util_sys.h"
#include "cut_mac_unified_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_entity_utilization_collectors.h"
#include "cut_rpt_entity_utilization_tables.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "cut_util_sys.h"
#include "dev/dev_die_info.h"
#include "dev/dev_site_locator.h"
#include "dsym/cdb_dsp_enums.h"
#include "dtrait/dtrait_table.h"
#include "hdb/hdb_design_unit.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "rdb/rdb_strings.h"
#include "rdb/rdb_text.h"
#include "rpt_logic_fixture.h"
#include "temp_dir.h"

namespace {

using USAGE = CUT_RESOURCE_USAGE;
using MANAGER = CUT_HIERARCHY_RESOURCE_MANAGER;

// Dereferences the process's current interface, so there must be one. The RAM, DSP and
// address-width attributes that the tests give their atoms are written through it.
CGA_INTERFACE& store() { return *cga_current_interface(); }

// The shown flags of every column as a test leaves them: all off while it runs, the
// process's values again afterwards.
class COLUMN_FLAGS {
 public:
  // The flags are static data shared by all tests of the process. Tests create this object first,
  // so the saved values come back last, after everything that might still change a flag.
  COLUMN_FLAGS() {
    for (int i = 0; i < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++i) {
      m_saved[i] = USAGE::m_usage_and_names_array[i].used;
      USAGE::m_usage_and_names_array[i].used = false;
    }
  }
  ~COLUMN_FLAGS() {
    for (int i = 0; i < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++i) USAGE::m_usage_and_names_array[i].used = m_saved[i];
  }
  // A copy would write the saved flags back a second time, at a moment nobody chose.
  COLUMN_FLAGS(COLUMN_FLAGS const&) = delete;
  COLUMN_FLAGS& operator=(COLUMN_FLAGS const&) = delete;
  // Only turns columns on. Columns shown earlier stay shown until a rule or the destructor turns
  // them off.
  static void show(std::initializer_list<USAGE::RESOURCE_TYPES> columns) {
    for (USAGE::RESOURCE_TYPES column : columns) USAGE::m_usage_and_names_array[column].used = true;
  }

 private:
  std::array<bool, USAGE::CUT_MAX_RESOURCE_TYPES_ENUM> m_saved{};
};

// A design namespace whose name table the netlist's atoms are named in; atoms by path.
struct DESIGN {
  DESIGN() = default;
  // Names the design's top entity. The initialiser here replaces the one written at the member.
  explicit DESIGN(std::string_view top) : ns("design", top) {}
  // Creates the node and names it at the path, so the atom's entity is everything before the last
  // bar.
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& path) {
    return n.at_path(netlist.create_node(type), path);
  }
  // A pure name lookup or creation; no atom comes with it. Tests use it for entities and for
  // logical RAMs.
  HDB_INSTANCE_NAME* name(std::string const& path) { return ns.get_name_table()->create_path(path); }
  // Null when the entity was never charged and has no charged descendant.
  MANAGER::NODE const* node(MANAGER const& mgr, std::string const& path) { return mgr.locate_node(name(path)); }

  HDB_NAMESPACE ns{"design"};
  CDB_ATOM_NETLIST netlist;
  // Takes the netlist's address and the namespace's name table, so it has to be declared after
  // both.
  NETLIST_BUILDER n{&netlist, ns.get_name_table()};
};

// A manager of the design, charged and finalised.
std::unique_ptr<MANAGER> charged(DESIGN& d, bool placed = true, DEV_FAMILY_ENUM family = DEV_FAMILY_WYVREL) {
  // Atoms are not nodes, so counts land on entities. The nodes refer to names of the design, which
  // must therefore outlive the returned manager.
  auto mgr = std::make_unique<MANAGER>(false);
  mgr->initialize(d.ns);
  CUT_RPT_UTILITY::populate_hierarchy_resource_manager(*mgr, family, placed, &d.netlist);
  return mgr;
}

// One atom's record, as the charge fills it on the current device.
struct ONE_ATOM {
  // Fills one record on its own, without the tree. The RAM blocks counted so far are kept in
  // ram_locations from one call to the next, so the order of calls within a test matters.
  USAGE fill(CDB_ATOM_NODE* atom, bool skip_m_blocks = false, bool ports_are_pins = true) {
    USAGE usage;
    usage[USAGE::CUT_PINS] = 99.0f;  // reset by the fill
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    cut_fill_in_the_usage_for_atom(atom, &usage, device, device->get_basic_info(), &util, &ram_locations,
                                   skip_m_blocks, ports_are_pins);
    return usage;
  }
  // Declared first, so the device is current before the other members are built and until they are
  // gone.
  CURRENT_DEVICE current;
  CUT_UTIL util{DEV_FAMILY_WYVREL, nullptr};
  std::vector<unsigned> ram_locations;
  DESIGN d;
};

// ---- Charging ----

TEST(CutChargeAtoms, AVlrgRegisterTakesNoAlmFragmentButCountsAsARegister) {
  // Both registers sit in the same LAB, so placement alone does not keep the first one out of an
  // ALM. The LAB register takes a fragment and, alone in its half, costs 0.5. Both still count 1
  // as registers.
  COLUMN_FLAGS flags;
  CURRENT_DEVICE current;
  DESIGN d;
  rpt_logic_fixture::LOGIC logic(&d.netlist, d.ns.get_name_table());
  DYGR_DIE_INFO const& die = *DMGR_UTILITY::get_current_device()->get_die_info();
  CDB_ATOM_NODE* vlrg = d.n.at_path(logic.ff(rpt_logic_fixture::k_vlrg_mark), "top|v|r");
  CDB_ATOM_NODE* lab = d.n.at_path(logic.ff(rpt_logic_fixture::k_lab_mark, CDB_REGISTER_KIND_LOGIC_CELL), "top|l|r");
  // The locations have to be set before charged runs, which reads them to build the ALMs.
  vlrg->set_location(DEV_ELEMENT_FF, rpt_logic_fixture::site_in_lab_at_4_5(die, 1));
  lab->set_location(DEV_ELEMENT_FF, rpt_logic_fixture::site_in_lab_at_4_5(die, 9));

  std::unique_ptr<MANAGER> const mgr = charged(d);
  MANAGER::NODE const* v = d.node(*mgr, "top|v");
  MANAGER::NODE const* l = d.node(*mgr, "top|l");
  ASSERT_NE(v, nullptr);
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(v->m_usage[USAGE::CUT_ALMS_FINAL], 0.0f);
  EXPECT_EQ(l->m_usage[USAGE::CUT_ALMS_FINAL], 0.5f) << "a register alone in half an ALM";
  for (MANAGER::NODE const* node : {v, l}) {
    EXPECT_EQ(node->m_usage[USAGE::CUT_DEDICATED_LOGIC_REGS], 1.0f);
    EXPECT_EQ(node->m_usage[USAGE::CUT_REG_MACROS], 1.0f);
  }
}

// A LUT that only passes a signal on is no logic, unless one of the two user flags is set. The
// carry chain column ignores that rule: a carry input or a carry output alone gives 1 there while
// the combinational columns stay 0. The last case, an ordinary 3-input LUT without flags, counts
// 1.
TEST(CutChargeAtoms, AWireLutCountsNoLogicUnlessTheUserMadeItButItsCarryChainCounts) {
  struct CASE {
    bool wire, user_lcell, user_inserted;
    int carry;  // 0: none; else an input (1) or output (2) carry port
    float comb, carry_lcs;
  };
  CASE const cases[] = {{true, false, false, 0, 0, 0},  {true, false, false, 1, 0, 1}, {true, false, false, 2, 0, 1},
                        {true, true, false, 0, 1, 0},   {true, false, true, 0, 1, 0},  {false, false, false, 0, 1, 0}};
  ONE_ATOM one;
  rpt_logic_fixture::LOGIC logic(&one.d.netlist, one.d.ns.get_name_table());
  for (CASE const& c : cases) {
    // A new LUT for each case, since flags and carry ports stay on an atom once they are set.
    CDB_ATOM_NODE* lut = c.wire ? logic.wire_lut() : logic.lut(3);
    lut->set_user_lcell(c.user_lcell);
    lut->set_user_inserted(c.user_inserted);
    if (c.carry == 1) NETLIST_BUILDER::in(lut, DB_CARRY_IN);
    if (c.carry == 2) NETLIST_BUILDER::out(lut, DB_CARRY_OUT);
    USAGE const usage = one.fill(lut);
    SCOPED_TRACE(testing::Message() << "wire " << c.wire << " user " << c.user_lcell << c.user_inserted << " carry "
                                    << c.carry);
    EXPECT_EQ(usage[USAGE::CUT_CLASSIC_COMB_ALUTS], c.comb);
    EXPECT_EQ(usage[USAGE::CUT_COMB_MACROS], c.comb);
    EXPECT_EQ(usage[USAGE::CUT_CARRY_CHAIN_LCS], c.carry_lcs);
    // The fill helper puts 99 in this column beforehand, so the 0 shows that the record is cleared
    // and not added to.
    EXPECT_EQ(usage[USAGE::CUT_PINS], 0.0f);
  }
}

// A block is known by its location. The first RAM found there counts it and the next ones add
// nothing, so several RAM atoms packed into one block still make 1.
TEST(CutChargeAtoms, ARamBlockCountsOnceAndAnUnplacedOneNotAtAll) {
  ONE_ATOM one;
  auto ram = [&](int element, int index, CDB_RAM_BLOCK_TYPE_ENUM type) {
    CDB_ATOM_NODE* atom = one.d.atom(CDB_ATOM_WYVREL_RAM_ENUM, "top|ram" + std::to_string(one.ram_locations.size()) +
                                                                  std::to_string(index) + std::to_string(type));
    atom->set_location(element, index);
    // The type is stored as an attribute of the atom, apart from its location. EXPECT is used
    // because an ASSERT cannot return from a lambda that yields a value.
    EXPECT_TRUE(store().set_enum_data(atom, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, static_cast<int>(type)));
    return atom;
  };
  CDB_ATOM_NODE* first = ram(DEV_ELEMENT_MEDIUM_EAB, 4, CDB_RAM_BLOCK_TYPE_MEDIUM);
  CDB_ATOM_NODE* second = ram(DEV_ELEMENT_MEDIUM_EAB, 4, CDB_RAM_BLOCK_TYPE_MEDIUM);
  USAGE const counted = one.fill(first);
  // A medium block is counted in all four of these columns at once. Which of them the report shows
  // is left to the family's column rules.
  for (USAGE::RESOURCE_TYPES column : {USAGE::CUT_M4KS, USAGE::CUT_M9KS, USAGE::CUT_M10KS, USAGE::CUT_M20KS})
    EXPECT_EQ(counted[column], 1.0f) << column;
  EXPECT_EQ(one.fill(second)[USAGE::CUT_M20KS], 0.0f) << "the block is counted already";
  // Index 5 has not been counted before, so the 0 comes from the skip flag and not from the memory
  // of counted blocks.
  EXPECT_EQ(one.fill(ram(DEV_ELEMENT_MEDIUM_EAB, 5, CDB_RAM_BLOCK_TYPE_MEDIUM), true)[USAGE::CUT_M20KS], 0.0f)
      << "blocks of type 1 skipped";
  EXPECT_EQ(one.fill(ram(DEV_ELEMENT_INVALID, 6, CDB_RAM_BLOCK_TYPE_MEDIUM))[USAGE::CUT_M20KS], 0.0f);
  EXPECT_EQ(one.fill(ram(DEV_ELEMENT_INVALID, 7, CDB_RAM_BLOCK_TYPE_LARGE))[USAGE::CUT_MRAMS], 0.0f);
  // The skip flag is set here too, yet the large block counts: the flag leaves out medium blocks
  // only. Like the medium ones, a large block fills more than one column.
  USAGE const large = one.fill(ram(DEV_ELEMENT_LARGE_EAB, 8, CDB_RAM_BLOCK_TYPE_LARGE), true);
  EXPECT_EQ(large[USAGE::CUT_MRAMS], 1.0f);
  EXPECT_EQ(large[USAGE::CUT_M144KS], 1.0f);
  EXPECT_EQ(one.fill(ram(DEV_ELEMENT_SMALL_EAB, 9, CDB_RAM_BLOCK_TYPE_SMALL))[USAGE::CUT_M512S], 1.0f);
}

// The first data output fixes the port, connected or not: a RAM's bits do not depend on
// its loads.
TEST(CutChargeAtoms, ARamWhoseFirstDataOutputIsOfPortBChargesItsPortBSlices) {
  // All slices of one port describe the same stored bits, so only one port's slices are charged.
  // Here that is port B at first, with one output that drives nothing and one that drives a
  // register.
  DESIGN d;
  HDB_INSTANCE_NAME* logical_a = d.name("top|mem_a");
  HDB_INSTANCE_NAME* logical_b = d.name("top|mem_b");
  CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_WYVREL_RAM_ENUM, "top|ram");
  CDB_ATOM_NODE* load = d.atom(CDB_ATOM_WYVREL_FF_ENUM, "top|load");
  // The slice covers the addresses 0 to last, which is last + 1 bits: 511 gives 512, 255 gives 256
  // and 127 gives 128.
  auto slice = [&](DB_OUTPUT_PORT_TYPE port, unsigned short index, HDB_INSTANCE_NAME* logical, unsigned last,
                   bool connected) {
    CDB_ATOM_OTERM* out = NETLIST_BUILDER::out(ram, port, index);
    CUT_RAM_UTIL::set_slice_info(ram, out, CDB_RAM_SLICE_INFO(logical, index, 0, last));
    if (connected) NETLIST_BUILDER::connect(out, NETLIST_BUILDER::in(load, DB_DATA_IN, index));
  };
  slice(DB_PORT_B_DATA_OUT, 0, logical_b, 511, false);
  slice(DB_PORT_B_DATA_OUT, 1, logical_b, 255, true);

  CUT_RAM_SLICE_CHARGES charges;
  cut_prepare_ram_slices_usage({ram}, charges, DEV_FAMILY_WYVREL);
  ASSERT_EQ(charges.size(), 2u);
  std::vector<float> bits;
  // Each slice makes a charge of its own, even when the owner is the same. It carries the same
  // number for the two memory bit columns.
  for (auto const& [owner, counts] : charges) {
    EXPECT_EQ(owner, logical_b);
    ASSERT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts[0].first, USAGE::CUT_MEMORY_BITS);
    EXPECT_EQ(counts[1].first, USAGE::CUT_BLOCK_MEMORY_BITS);
    EXPECT_EQ(counts[0].second, counts[1].second);
    bits.push_back(counts[0].second);
  }
  EXPECT_EQ(bits, (std::vector<float>{512.0f, 256.0f}));

  // This output is created last and has index 1, yet it moves the whole RAM to port A. The two
  // slices of port B are then no longer charged, and only 127 + 1 bits remain.
  slice(DB_PORT_A_DATA_OUT, 1, logical_a, 127, false);  // now port A's output comes first
  // Emptied so that the size checked below is that of this run alone.
  charges.clear();
  cut_prepare_ram_slices_usage({ram}, charges, DEV_FAMILY_WYVREL);
  ASSERT_EQ(charges.size(), 1u);
  EXPECT_EQ(charges.begin()->first, logical_a);
  EXPECT_EQ(charges.begin()->second[0].second, 128.0f);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_prepare_ram_slices_usage({nullptr}, charges, DEV_FAMILY_WYVREL)), "node != NULL");
}

// A slice whose logical RAM is an entity holding the RAM charges the RAM's own entity;
// one of another entity charges that one's.
TEST(CutChargeAtoms, ASliceOfAnEntityHoldingTheRamStaysWithTheRam) {
  // The slice's logical name top|buffer is an ancestor of the RAM top|buffer|ram, so its charge
  // carries the RAM's own name. The name top|other|mem lies elsewhere and is charged as it stands.
  DESIGN d;
  HDB_INSTANCE_NAME* buffer = d.name("top|buffer");
  HDB_INSTANCE_NAME* elsewhere = d.name("top|other|mem");
  CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_WYVREL_RAM_ENUM, "top|buffer|ram");
  CUT_RAM_UTIL::set_slice_info(ram, NETLIST_BUILDER::out(ram, DB_PORT_A_DATA_OUT, 0),
                               CDB_RAM_SLICE_INFO(buffer, 0, 0, 15));
  CUT_RAM_UTIL::set_slice_info(ram, NETLIST_BUILDER::out(ram, DB_PORT_A_DATA_OUT, 1),
                               CDB_RAM_SLICE_INFO(elsewhere, 1, 0, 15));
  CUT_RAM_SLICE_CHARGES charges;
  cut_prepare_ram_slices_usage({ram}, charges, DEV_FAMILY_WYVREL);
  std::vector<HDB_INSTANCE_NAME const*> owners;
  for (auto const& charge : charges) owners.push_back(charge.first);
  // Sorted by address, as the expected names are below. The order among the owners has no meaning
  // here, and sorting both sides takes it out of the comparison.
  std::sort(owners.begin(), owners.end());
  std::vector<HDB_INSTANCE_NAME const*> expected{ram->get_instance_name(), elsewhere};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(owners, expected);
}

// An address width of 5 costs one memory ALUT, half an ALM. A width of 6 doubles both.
TEST(CutChargeAtoms, ALutramByItsAddressWidthAndAPartlyUsedDspBlock) {
  ONE_ATOM one;
  for (auto [width, aluts, alms] : {std::tuple{5u, 1.0f, 0.5f}, std::tuple{6u, 2.0f, 1.0f}}) {
    CDB_ATOM_NODE* lutram = one.d.atom(CDB_ATOM_WYVREL_LUTRAM_ENUM, "top|mlab" + std::to_string(width));
    ASSERT_TRUE(store().set_uint_data(lutram, CGA_UINT_ADDRESS_WIDTH, width));
    USAGE const usage = one.fill(lutram);
    EXPECT_EQ(usage[USAGE::CUT_MEMORY_ALUTS], aluts) << width;
    EXPECT_EQ(usage[USAGE::CUT_ALMS_FOR_MEMORY], alms) << width;
  }
  CDB_ATOM_NODE* dsp = one.d.atom(CDB_ATOM_WYVREL_MAC_ENUM, "top|dsp");
  ASSERT_TRUE(store().set_enum_data(dsp, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL));
  // Pins down the premise that the block is only half used. The record still counts a whole block
  // in each column; the recoverable column counts halves, which the entity table divides by 2.
  ASSERT_EQ(CUT_MAC_UNIFIED_UTIL(DEV_FAMILY_WYVREL).get_usage_estimation(dsp), 0.5);
  USAGE const usage = one.fill(dsp);
  for (USAGE::RESOURCE_TYPES column :
       {USAGE::CUT_DSP_BLOCKS, USAGE::CUT_DSP_BLOCKS_FINAL, USAGE::CUT_DSP_BLOCKS_RECOVERABLE})
    EXPECT_EQ(usage[column], 1.0f) << column;
}

// The reserve is the constant plus the multiplier as a percentage of the used cells: 10 + 5 % of
// 100 = 15. For 200 it would be 20, but only 205 - 200 = 5 cells are left. For 300 nothing is left
// to cut to, so the full 10 + 15 = 25 stands.
TEST(CutChargeAtoms, TheFcellsReservedAreCutToWhatTheDeviceHasLeft) {
  EXPECT_EQ(cut_count_merrow_fcell_reserved(200), 0) << "no current device";
  CURRENT_DEVICE current;
  DEV_BASIC_INFO* info = DMGR_UTILITY::get_current_device()->get_basic_info();
  // The constant is checked before the multiplier, so setting the values one by one brings out
  // each error in turn.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_count_merrow_fcell_reserved(200)),
            "basic_info->is_valid_int_enum(DEV_BASIC_INFO_INT_HLE_USAGE_CONSTANT_FOR_REPORTING)");
  info->set_int_data(DEV_BASIC_INFO_INT_HLE_USAGE_CONSTANT_FOR_REPORTING, 10);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_count_merrow_fcell_reserved(200)),
            "basic_info->is_valid_int_enum(DEV_BASIC_INFO_INT_HLE_USAGE_MULTIPLIER_FOR_REPORTING)");
  info->set_int_data(DEV_BASIC_INFO_INT_HLE_USAGE_MULTIPLIER_FOR_REPORTING, 5);
  DEV_ELEMENT_DESC fcells(DEV_ELEMENT_FCELL);
  fcells.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, 205);
  info->add_element(fcells);
  EXPECT_EQ(cut_count_merrow_fcell_reserved(200), 5) << "20 reserved would pass the 205 there are";
  EXPECT_EQ(cut_count_merrow_fcell_reserved(300), 25) << "more used than there are: all 25 reserved";
  EXPECT_EQ(cut_count_merrow_fcell_reserved(100), 15);
}

// The atom's id picks a record from the list: id 1 is {2, 4} and id 0 is {5, 3}. The second number
// is the count of blocks, and it applies only when the first fits the kind of atom. So the LUT
// gets 4 from record 1, while the register gets 0 from that record and 3 from record 0.
TEST(CutChargeAtoms, BuildingBlocksComeFromTheDevicesCellRecordsAndAreNoneWithout) {
  ONE_ATOM one;
  rpt_logic_fixture::LOGIC logic(&one.d.netlist, one.d.ns.get_name_table());
  CDB_ATOM_NODE* lut = logic.lut(2);
  CDB_ATOM_NODE* reg = one.d.atom(CDB_ATOM_WYVREL_FF_ENUM, "top|r");  // no LAB register
  for (CDB_ATOM_NODE* atom : {lut, reg}) ASSERT_TRUE(store().set_int_data(atom, CGA_INT_FK_ID, 1));
  DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
  // An id without any records to look up gives 0 and no error, so a device without such data
  // simply shows none.
  EXPECT_EQ(get_num_of_hles_used(device, lut), 0) << "no cell records";

  DEV_FK_INFO::set_test_cell_records({{5, 3}, {2, 4}});
  EXPECT_EQ(get_num_of_hles_used(device, lut), 4) << "a LUT takes its record's blocks";
  EXPECT_EQ(get_num_of_hles_used(device, reg), 0) << "a record of another type";
  ASSERT_TRUE(store().set_int_data(reg, CGA_INT_FK_ID, 0));
  EXPECT_EQ(get_num_of_hles_used(device, reg), 3);
  // The same number reaches the record's column, not only the function called directly.
  EXPECT_EQ(one.fill(reg)[USAGE::CUT_FCELLS], 3.0f);
  // The records are static, so they are emptied again before another test can read them.
  DEV_FK_INFO::set_test_cell_records({});

  EXPECT_EQ(INTERNAL_ERROR_TEXT(get_num_of_hles_used(nullptr, lut)), "device != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(get_num_of_hles_used(device, nullptr)), "node != NULL");
}

// No device is current, and the invalid family gives nothing to make one from. With a real family
// the same call succeeds, as the next test shows.
TEST(CutChargeAtoms, AChargeWithoutAnyDeviceIsAnInternalError) {
  COLUMN_FLAGS flags;
  DESIGN d;
  d.atom(CDB_ATOM_WYVREL_FF_ENUM, "top|r");
  MANAGER mgr(false);
  mgr.initialize(d.ns);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::populate_hierarchy_resource_manager(mgr, DEV_FAMILY_INVALID, false,
                                                                                    &d.netlist)),
            "device != NULL");
}

TEST(CutChargeAtoms, WithoutADeviceTheChargeMakesATypicalOneForTheCallAlone) {
  COLUMN_FLAGS flags;
  DESIGN d;
  d.atom(CDB_ATOM_WYVREL_FF_ENUM, "top|r");
  // Fatal, because with a current device the call would use that one and the test would prove
  // nothing.
  ASSERT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
  std::unique_ptr<MANAGER> const mgr = charged(d, false);
  EXPECT_EQ(DMGR_UTILITY::get_current_device(), nullptr);
  // Shows that the charge did its work on the temporary device and did not return early.
  EXPECT_NE(d.node(*mgr, "top"), nullptr);
}

// The account's figures are halved when charged: a recoverable 8 adds 4, and 1 + 2 + 3 add 3 to
// the unavailable ALMs. The figure of 100 is large so that it would stand out if it were counted.
TEST(CutChargeAtoms, AnAtomsWhitespaceGoesToTheRecoverableAndUnavailableAlmsOfItsEntity) {
  COLUMN_FLAGS flags;
  CURRENT_DEVICE current;
  DESIGN d;
  rpt_logic_fixture::LOGIC logic(&d.netlist, d.ns.get_name_table());
  DYGR_DIE_INFO const& die = *DMGR_UTILITY::get_current_device()->get_die_info();
  CDB_ATOM_NODE* lut = d.n.at_path(logic.lut(4), "top|w|lut");
  lut->set_location(DEV_ELEMENT_LCELL, rpt_logic_fixture::site_in_lab_at_4_5(die, 0));

  S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM account{};
  // The account finds its atom by this id, so it has to match the atom just created.
  account.atom_id = static_cast<std::int32_t>(lut->get_id());
  account.regpack_recoverable = 8.0f;
  account.other_whitespace_3 = 1.0f;
  account.other_whitespace_4 = 2.0f;
  account.other_whitespace_6 = 3.0f;
  account.other_whitespace_5 = 100.0f;  // not charged
  cut_rpt_whitespace_tracker.register_whitespace_for_atoms(1, &account, 0, nullptr,
                                                          CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE);
  // Comes after the registration and before the charge, which is when the accounts are read.
  cut_rpt_whitespace_tracker.make_sure_all_data_is_live();
  std::unique_ptr<MANAGER> const mgr = charged(d);
  // The tracker is shared by the process. Registering nothing clears it, so that an atom of a
  // later test with the same id takes no whitespace. It is done before the first ASSERT, which
  // could leave the test early.
  cut_rpt_whitespace_tracker.register_whitespace_for_atoms(0, nullptr, 0, nullptr,
                                                          CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_ESTIMATE);

  MANAGER::NODE const* w = d.node(*mgr, "top|w");
  ASSERT_NE(w, nullptr);
  USAGE const& own = w->m_usage;
  EXPECT_EQ(own[USAGE::CUT_ALMS_UNAVAILABLE], 3.0f);
  float const final_alms = own[USAGE::CUT_ALMS_FINAL];
  // Written in terms of the own final and post greedy counts, so the check holds whatever those
  // are. It covers the added 4 and the floor at 0.
  EXPECT_EQ(own[USAGE::CUT_ALMS_RECOVERABLE], std::max(0.0f, final_alms - own[USAGE::CUT_ALMS_POST_GREEDY] + 4.0f));
  EXPECT_EQ(own[USAGE::CUT_ALMS_NEEDED], final_alms - own[USAGE::CUT_ALMS_RECOVERABLE] + 3.0f);
}

// The max depth is read off the atoms: a second table in the process reads the
// trait's default.
TEST(CutChargeAtoms, AnAtomsMaxLutDepthIsTakenByTheFirstCharge) {
  COLUMN_FLAGS flags;
  CURRENT_DEVICE current;
  DESIGN d;
  CDB_ATOM_NODE* lut = d.atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "top|lut");
  DTRAIT::TRAIT_TABLE& traits = DTRAIT::GLOBAL_TRAIT_TABLE_ACCESSOR::get();
  DTRAIT::DETAIL::DEFINITION const depth = CUT_DA_UTIL::get_max_lut_depth_trait_def();
  // Differs from the atom's own 7, so the text of a row tells whether it came from the atom or
  // from the default.
  traits.set_default_value(depth, 1.5f);
  traits.set_value(depth, lut, 7.0f);

  for (int run = 0; run < 2; ++run) {
    COLUMN_FLAGS::show({USAGE::CUT_MAX_DEPTH});
    std::unique_ptr<RDB_TABLE_OBJECT> const table(CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
        &d.netlist, &d.ns, DEV_FAMILY_WYVREL, true, CUT_RPT_REPORT_MODE_ALMS_NEEDED));
    ASSERT_NE(table, nullptr);
    std::vector<std::vector<std::string>> const texts = table->get_texts();
    // The column is found by its heading, since its position depends on the other columns shown. A
    // heading that is not there gives the row's size, which the next line turns into a failure.
    auto const column = std::find(texts[0].begin(), texts[0].end(), "Max Depth") - texts[0].begin();
    ASSERT_LT(column, static_cast<long>(texts[0].size()));
    // Row 0 holds the headings, row 1 the root and row 2 top. The first run takes the 7 off the
    // atom, so the second finds only the default. Total and own value agree because depths merge
    // by maximum.
    EXPECT_EQ(texts[2][column], run == 0 ? "7.0 (7.0)" : "1.5 (1.5)") << "the row of top";
  }
  EXPECT_FALSE(traits.get_value(depth, lut));
  // The trait table is global, so the default must not stay at 1.5 for later tests.
  traits.set_default_value(depth, 0.0f);
}

// Drawn LUTs (wires, inverters, user-made, virtual, on carry chains), registers and RAMs
// with slices in a small hierarchy.
struct DRAWN_DESIGN {
  // A seed always gives the same design: the standard fixes the sequence of std::mt19937, and the
  // draws use plain remainders instead of the library's distributions, whose results may differ
  // between implementations.
  explicit DRAWN_DESIGN(unsigned seed, int atoms = 300) : random(seed), logic(&d.netlist, d.ns.get_name_table()) {
    for (int i = 0; i < atoms; ++i) draw_atom(i);
    for (int i = 0; i < 12; ++i) draw_ram(i);
  }

  bool coin() { return random() % 2 == 0; }
  // Four entities at three depths. With the root they make five nodes, which the test on several
  // threads relies on.
  std::string entity() { return std::vector<std::string>{"top|e0", "top|e1", "top|e1|s", "top"}[random() % 4]; }

  // The three kinds fall under different counting rules: real logic, a LUT passing its input
  // through, and an inverter, which is logic or wire depending on a setting.
  CDB_ATOM_NODE* drawn_lut() {
    switch (random() % 3) {
      case 0:
        return logic.lut(1 + random() % 6);
      case 1:
        return logic.wire_lut();
      default: {
        CDB_ATOM_NODE* inverter = logic.wire_lut();
        // The complement of the mask for input 0 makes the LUT output the inverse of that input.
        // The result is checked with EXPECT, as this function returns a value.
        EXPECT_TRUE(inverter->set_lutmask(CDB_LUTMASK(6, ~CDB_LUTMASK::imask(6, 0).get_value()), false));
        return inverter;
      }
    }
  }
  // Flags and ports are drawn independently, so rare combinations turn up too, such as a user-made
  // wire on a carry chain. The user flags come up once in four and the virtual one once in eight.
  void draw_lut(std::string const& path) {
    CDB_ATOM_NODE* lut = d.n.at_path(drawn_lut(), path);
    lut->set_user_lcell(random() % 4 == 0);
    lut->set_user_inserted(random() % 4 == 0);
    if (coin()) lut->set_bit(CDB_ATOM_BITS_ROUTER_CREATED);
    if (random() % 8 == 0) lut->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
    if (random() % 6 == 0) NETLIST_BUILDER::in(lut, DB_CARRY_IN);
    if (random() % 6 == 0) NETLIST_BUILDER::out(lut, DB_CARRY_OUT);
    // One LUT in four is left without a load. The load is a register in the same entity and is
    // charged there as an atom of its own.
    if (random() % 4 != 0) rpt_logic_fixture::LOGIC::feed(lut, d.n.at_path(logic.ff(), path + "_load"));
  }
  // The mark and the kind are drawn apart from each other, so registers occur whose kind does not
  // match their mark. A null mark leaves the register unmarked.
  void draw_register(std::string const& path) {
    char const* const marks[] = {nullptr, rpt_logic_fixture::k_lab_mark, rpt_logic_fixture::k_vlrg_mark};
    int const kinds[] = {0, CDB_REGISTER_KIND_LOGIC_CELL, CDB_REGISTER_KIND_LUT};
    CDB_ATOM_NODE* reg = d.n.at_path(logic.ff(marks[random() % 3], kinds[random() % 3]), path);
    if (random() % 8 == 0) reg->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  }
  void draw_atom(int i) {
    // The running number keeps the paths apart, also from the "_load" registers, which extend the
    // path of their driver.
    std::string const path = entity() + "|a" + std::to_string(i);
    if (random() % 3 == 0)
      draw_register(path);
    else
      draw_lut(path);
  }
  // Slices of one port or both, of logical RAMs in any entity, some outputs unconnected.
  void draw_ram(int i) {
    std::string const path = entity() + "|ram" + std::to_string(i);
    CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_WYVREL_RAM_ENUM, path);
    CDB_ATOM_NODE* load = d.atom(CDB_ATOM_WYVREL_FF_ENUM, path + "_load");
    // The port is drawn for each slice, so a RAM may have outputs of both ports and the choice of
    // the charged port is put to the test.
    for (unsigned short index = 0; index < 4; ++index) {
      DB_OUTPUT_PORT_TYPE const port = coin() ? DB_PORT_A_DATA_OUT : DB_PORT_B_DATA_OUT;
      CDB_ATOM_OTERM* out = NETLIST_BUILDER::out(ram, port, index);
      // Just five names in each entity, so slices of different RAMs often share a logical RAM, and
      // many belong to an entity other than the RAM's.
      HDB_INSTANCE_NAME* logical = d.name(entity() + "|mem" + std::to_string(random() % 5));
      // The last address is 63, 127, 191 or 255, giving 64 to 256 bits. These are whole numbers
      // that floats add without rounding.
      CUT_RAM_UTIL::set_slice_info(ram, out, CDB_RAM_SLICE_INFO(logical, index, 0, 63 + 64 * (random() % 4)));
      if (random() % 4 != 0) NETLIST_BUILDER::connect(out, NETLIST_BUILDER::in(load, DB_DATA_IN, index));
    }
    // Kept because the slice charges are made from a list of RAMs and not from the netlist.
    rams.push_back(ram);
  }

  // Each entity's sum of its atoms' records and of its RAM slices' bits.
  std::map<HDB_INSTANCE_NAME const*, USAGE> summed_records(MANAGER const& mgr) {
    // Works the counts out a second way, one atom after another on one thread, through the
    // single-atom fill. It must be given the manager already charged, as that decides which entity
    // a name belongs to.
    std::map<HDB_INSTANCE_NAME const*, USAGE> sums;
    DEV_DEVICE* device = DMGR_UTILITY::get_current_device();
    CUT_UTIL util(DEV_FAMILY_WYVREL, nullptr);
    // One list for the whole walk, so that a block shared by several RAMs counts once here as it
    // does in the charge.
    std::vector<unsigned> ram_locations;
    for (CDB_ATOM_NODE* atom : d.netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
      USAGE record;
      cut_fill_in_the_usage_for_atom(atom, &record, device, device->get_basic_info(), &util, &ram_locations, false,
                                     true);
      USAGE& sum = sums[mgr.get_charged_name(atom->get_instance_name())];
      for (int column = 0; column < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++column) sum[column] += record[column];
    }
    // The atoms' records hold no slice bits. They are added here, to the entity of each slice's
    // owner, which need not be that of the RAM atom.
    CUT_RAM_SLICE_CHARGES charges;
    cut_prepare_ram_slices_usage(rams, charges, DEV_FAMILY_WYVREL);
    for (auto const& [owner, counts] : charges)
      for (auto const& [column, bits] : counts) sums[mgr.get_charged_name(owner)][column] += bits;
    return sums;
  }

  // Declared before the design and the logic, in the order the constructor needs: the generator
  // first, then the netlist and names the logic is built on.
  std::mt19937 random;
  DESIGN d;
  rpt_logic_fixture::LOGIC logic;
  std::list<CDB_ATOM_NODE*> rams;
};

// Relies on the ALM columns standing next to each other in the enum, from ALMs needed to the
// hidden smeared memory column. A column added between them is left out of the comparison too.
bool is_alm_column(int column) { return column >= USAGE::CUT_ALMS_NEEDED && column <= USAGE::CUT_ALMS_MEM_SMEARED; }

// The charge takes a LUT's combinational columns from its utilisation test and adds each
// record to its entity as it is made: every entity's counts are still its atoms' records
// and slice bits summed (the ALM columns aside, which the collectors and finalising add).
TEST(CutChargeAtoms, EachEntityGetsTheSumOfItsAtomsRecordsOnDrawnDesigns) {
  // The setting changes whether the drawn inverters count as logic, so both values go through the
  // charge and the check.
  for (char const* invertors : {"off", "on"}) {
    for (unsigned seed = 1; seed <= 3; ++seed) {
      COLUMN_FLAGS flags;
      CURRENT_DEVICE current;
      // Set before the charge and still in force when the records are summed, so both sides follow
      // the same rule for inverters.
      CFG_TEST_VALUE const setting("cut_invertors_are_routing_wires", invertors);
      DRAWN_DESIGN drawn(seed);
      std::unique_ptr<MANAGER> const mgr = charged(drawn.d);
      std::map<HDB_INSTANCE_NAME const*, USAGE> const sums = drawn.summed_records(*mgr);
      for (auto const& [entity, sum] : sums) {
        MANAGER::NODE const* node = mgr->locate_node(entity);
        // Fatal, since the node is read below. Each entity with an atom or a charged slice must
        // have one.
        ASSERT_NE(node, nullptr);
        for (int column = 0; column < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++column) {
          if (is_alm_column(column)) continue;
          EXPECT_EQ(node->m_usage[column], sum[column])
              << "inverters as wires " << invertors << ", seed " << seed << ", " << node->m_name << ", column "
              << column;
        }
      }
    }
  }
}

// Every node's own and cumulative counts, by the node's name.
std::map<std::string, std::vector<float>> counts_by_node(MANAGER const& mgr) {
  // Walks the tree with a stack, starting at the root. Results are keyed by name, because pointers
  // of two separately built designs could never be equal.
  std::map<std::string, std::vector<float>> counts;
  std::vector<HDB_INSTANCE_NAME const*> names{mgr.get_root_iname()};
  while (!names.empty()) {
    MANAGER::NODE const* node = mgr.locate_node(names.back());
    names.pop_back();
    std::vector<float>& row = counts[node->m_name];
    // Two numbers per column: the own count at 2 * column and the cumulative one right after it,
    // at 2 * column + 1.
    for (int column = 0; column < USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++column)
      row.insert(row.end(), {node->m_usage[column], node->m_cumulative_usage[column]});
    names.insert(names.end(), node->m_children.begin(), node->m_children.end());
  }
  return counts;
}

// Places the drawn design's logic at drawn sites of the die's first LABs, many
// atoms to a site.
void place_in_labs(DRAWN_DESIGN& drawn) {
  DYGR_DIE_INFO const& die = *DMGR_UTILITY::get_current_device()->get_die_info();
  // Counts the sites of the first 40 LABs. A few thousand atoms drawn onto them collide often, so
  // ALMs with several owners and replaced fragments occur.
  unsigned const sites = 40 * die.get_fragments_per_lab();
  for (CDB_ATOM_NODE* atom : drawn.d.netlist.nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->is_lcell_comb() || atom->is_ff())
      atom->set_location(atom->is_ff() ? DEV_ELEMENT_FF : DEV_ELEMENT_LCELL, static_cast<int>(drawn.random() % sites));
}

// The atoms of a design of many blocks are read on several threads and charged in walk
// order: every count, the ALM columns too, is the one a charge on one thread gives.
TEST(CutChargeAtoms, AChargeOnSeveralThreadsCountsAsOneOnOneThread) {
  // Shares such as a third of an ALM are rounded, so adding them in another order could change the
  // last bits. Exact equality with the run on one thread therefore also shows that the order of
  // charging is kept.
  COLUMN_FLAGS flags;
  CURRENT_DEVICE current;
  auto const counts = [](std::size_t threads) {
    // Built anew in each call from the same seed, so each run starts from an uncharged design.
    DRAWN_DESIGN drawn(5, 6000);
    place_in_labs(drawn);
    // Limits TBB's threads for as long as the object lives, which here is only the charge, since
    // the design is finished before.
    tbb::global_control const limit(tbb::global_control::max_allowed_parallelism, threads);
    return counts_by_node(*charged(drawn.d));
  };
  std::map<std::string, std::vector<float>> const one_thread = counts(1);
  ASSERT_EQ(one_thread.size(), 5u);
  // Index 2 * column + 1 is the cumulative value, and the empty name is the root's. Without this
  // check the runs could agree simply because nothing was placed.
  EXPECT_GT(one_thread.at("").at(2 * USAGE::CUT_ALMS_FINAL + 1), 50.0f) << "the root's cumulative final ALMs";
  for (std::size_t threads : {2, 8}) EXPECT_EQ(counts(threads), one_thread) << threads << " threads";
}

// The same with most of the logic's block locations in the clustering store: the readings
// take the placed sites and the clustered locations, and the registers' kinds follow
// their fragments. Three designs alike, charged on 1, 2 and 8 threads, end with the same
// counts and the same kinds.
TEST(CutChargeAtoms, AChargeOfClusteredLogicOnSeveralThreadsCountsAsOneOnOneThread) {
  // The charge may change the kinds of the registers, so a design cannot be charged again for
  // comparison. Each thread count gets its own copy from the same seed.
  COLUMN_FLAGS flags;
  CURRENT_DEVICE current;
  std::vector<std::unique_ptr<DRAWN_DESIGN>> designs;
  // The blocks of all three designs go into one store, found by atom id. The draws are the same in
  // each design, so an id that occurs in more than one brings the same location each time.
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
  for (int i = 0; i < 3; ++i) {
    DRAWN_DESIGN& drawn = *designs.emplace_back(std::make_unique<DRAWN_DESIGN>(9, 6000));
    place_in_labs(drawn);
    // About a quarter of the logic is left out of the store, so placed and clustered locations
    // both have to be read.
    for (CDB_ATOM_NODE* atom : drawn.d.netlist.nodes(CDB_TRAVERSE::FLATTEN))
      if ((atom->is_lcell_comb() || atom->is_ff()) && drawn.random() % 4 != 0)
        blocks.push_back({static_cast<int>(atom->get_id()), static_cast<int>(drawn.random() % 40),
                          static_cast<int>(drawn.random() % 40)});
  }
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), false,
                                                          false);
  auto const charge = [](DRAWN_DESIGN& drawn, std::size_t threads) {
    tbb::global_control const limit(tbb::global_control::max_allowed_parallelism, threads);
    // Taken before the kinds are collected, because the charge is what sets them.
    std::map<std::string, std::vector<float>> const counts = counts_by_node(*charged(drawn.d));
    std::vector<int> kinds;
    for (CDB_ATOM_NODE const* atom : drawn.d.netlist.nodes(CDB_TRAVERSE::FLATTEN))
      kinds.push_back(atom->get_register_kind());
    return std::make_pair(counts, kinds);
  };
  auto const one_thread = charge(*designs[0], 1);
  EXPECT_EQ(charge(*designs[1], 2), one_thread);
  EXPECT_EQ(charge(*designs[2], 8), one_thread);
  // Later charges take the logic's locations from the atoms' places again.
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, true);
}

// Two drawn designs alike, of registers (every mark and kind) and LUTs, some placed in
// a LAB, some in the clustering store: what the charge reads of one atom at a time is
// what the stores' loads record of its twin, and the registers' kinds end alike.
TEST(CutChargeAtoms, TheLocationsReadAtomByAtomAreTheStoresRecords) {
  // One twin is read through the stores, which load the whole netlist, and the other atom by atom.
  // Two designs are needed because reading clustered locations can change the registers' kinds.
  CURRENT_DEVICE current;
  DYGR_DIE_INFO const* die = DMGR_UTILITY::get_current_device()->get_die_info();
  // Keeps its atoms in the order of creation, so that equal indices in the two twins are
  // corresponding atoms.
  struct TWIN {
    DESIGN d;
    rpt_logic_fixture::LOGIC logic{&d.netlist, d.ns.get_name_table()};
    std::vector<CDB_ATOM_NODE*> atoms;
  };
  std::array<TWIN, 2> twins;
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
  for (TWIN& twin : twins) {
    // Seeded inside the loop, so both twins go through the same draws. An extra draw made for only
    // one of them would shift all that follow.
    std::mt19937 random(7);
    char const* const marks[] = {nullptr, rpt_logic_fixture::k_lab_mark, rpt_logic_fixture::k_vlrg_mark};
    int const kinds[] = {CDB_REGISTER_KIND_LOGIC_CELL, CDB_REGISTER_KIND_LUT, CDB_REGISTER_KIND_IO_INPUT};
    for (int i = 0; i < 400; ++i) {
      bool const reg = random() % 2 == 0;
      CDB_ATOM_NODE* atom = reg ? twin.logic.ff(marks[random() % 3], kinds[random() % 3])
                                : twin.logic.lut(1 + random() % 6);
      // About a quarter of the atoms stay unplaced, and a separate draw below leaves about a
      // quarter out of the clustering store. All four combinations therefore occur.
      if (random() % 4 != 0)
        atom->set_location(reg ? DEV_ELEMENT_FF : DEV_ELEMENT_LCELL,
                           static_cast<int>(rpt_logic_fixture::site_in_lab_at_4_5(*die, random() % 20)));
      if (random() % 4 != 0)
        blocks.push_back({static_cast<int>(atom->get_id()), static_cast<int>(random() % 9),
                          static_cast<int>(random() % 40)});
      twin.atoms.push_back(atom);
    }
  }
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), false,
                                                          false);
  CUT_RPT_ATOM_LOCATIONS placed(&twins[0].d.netlist);
  CUT_RPT_ATOM_LOCATIONS clustered(&twins[0].d.netlist);
  // Clustered locations are read before the placed ones, the same order in which the loop below
  // reads each atom of the other twin.
  clustered.get_locations_from_clustered_netlist();
  placed.get_locations_from_placed_netlist();
  // Asked once and handed to each single read, so the answer is the same for all atoms.
  bool const kinds_follow = CUT_RPT_ATOM_LOCATIONS::do_register_kinds_follow_clustered_fragments();
  // The numbers mean something only when the store knows the atom, so its answer is kept as the
  // valid flag.
  auto const stored = [](CUT_RPT_ATOM_LOCATIONS const& store, CDB_ATOM_NODE const* atom) {
    CUT_RPT_ATOM_LOCATION at{0, 0, true};
    at.valid = store.get_location_of_atom_for_reporting(atom, at.cluster_id, at.sub_location);
    return at;
  };
  // Two invalid locations are equal whatever numbers they hold. Comparing the numbers always would
  // fail on values that mean nothing.
  auto const same = [](CUT_RPT_ATOM_LOCATION const& a, CUT_RPT_ATOM_LOCATION const& b) {
    return a.valid == b.valid && (!a.valid || (a.cluster_id == b.cluster_id && a.sub_location == b.sub_location));
  };
  DYGR_SITE_LOCATOR sites(*die);
  int placed_atoms = 0;
  for (std::size_t i = 0; i < twins[0].atoms.size(); ++i) {
    CDB_ATOM_NODE const* stored_atom = twins[0].atoms[i];
    CDB_ATOM_NODE const* read_atom = twins[1].atoms[i];
    CUT_RPT_ATOM_LOCATION const at = CUT_RPT_ATOM_LOCATIONS::take_clustered_location_of_atom(read_atom, kinds_follow);
    EXPECT_TRUE(same(at, stored(clustered, stored_atom))) << i;
    // Checked after the clustered location is taken, as that is the step that may change the kind.
    EXPECT_EQ(read_atom->get_register_kind(), stored_atom->get_register_kind()) << i;
    CUT_RPT_ATOM_LOCATION const place = CUT_RPT_ATOM_LOCATIONS::placed_location_of_atom(sites, read_atom);
    EXPECT_TRUE(same(place, stored(placed, stored_atom))) << i;
    placed_atoms += place.valid;
  }
  // Of 400 atoms about three in four are placed. The bound makes sure that the comparison did not
  // run on invalid locations only.
  EXPECT_GT(placed_atoms, 100);
}

TEST(CutColumnRules, APlacedFractionalTableOnTheWyvrelPart) {
  COLUMN_FLAGS flags;
  CURRENT_DEVICE current;
  ASSERT_NE(current.device().get_die_info(), nullptr);
  // Switched on by hand beforehand to see what the rules do with them. Fan In is not theirs and
  // stays on, while the other three must be switched off.
  COLUMN_FLAGS::show({USAGE::CUT_FAN_IN, USAGE::CUT_MEMORY_BITS, USAGE::CUT_ALMS, USAGE::CUT_PACKED_M4KS});
  // After the family come the flags: the first says the design is placed, the second that the
  // table is fractional, and the last allows the Max Depth column.
  CUT_RPT_UTILITY::enable_entity_cells_for_family(DEV_FAMILY_WYVREL, true, true, true, false);

  for (USAGE::RESOURCE_TYPES column :
       {USAGE::CUT_M20KS, USAGE::CUT_BLOCK_MEMORY_BITS, USAGE::CUT_DSP_BLOCKS_NEEDED, USAGE::CUT_DSP_BLOCKS_FINAL,
        USAGE::CUT_DSP_BLOCKS_RECOVERABLE, USAGE::CUT_ALMS_FINAL, USAGE::CUT_ALMS_NEEDED, USAGE::CUT_ALMS_FOR_MEMORY,
        USAGE::CUT_ALMS_RECOVERABLE, USAGE::CUT_ALMS_UNAVAILABLE, USAGE::CUT_COMB_ALUTS, USAGE::CUT_PINS,
        USAGE::CUT_FAN_IN})
    EXPECT_TRUE(USAGE::get_is_used(column)) << column;
  for (USAGE::RESOURCE_TYPES column : {USAGE::CUT_MEMORY_BITS, USAGE::CUT_ALMS, USAGE::CUT_PACKED_M4KS,
                                       USAGE::CUT_BOUNDARY_PORTS, USAGE::CUT_DSP_BLOCKS, USAGE::CUT_MAX_DEPTH,
                                       USAGE::CUT_FAN_OUT})
    EXPECT_FALSE(USAGE::get_is_used(column)) << column;
  EXPECT_TRUE(USAGE::get_is_used(USAGE::CUT_VIRTUAL_PINS)) << "the family has virtual pins";
  EXPECT_STREQ(USAGE::m_usage_and_names_array[USAGE::CUT_COMB_ALUTS].name, "Combinational ALUTs");

  // The flags are not cleared between the calls, so a column such as Pins goes off only because
  // the rules turn it off. The same columns thus change sides without a fresh start.
  CUT_RPT_UTILITY::enable_entity_cells_for_family(DEV_FAMILY_WYVREL, false, true, false, true);
  EXPECT_TRUE(USAGE::get_is_used(USAGE::CUT_DSP_BLOCKS)) << "unplaced";
  EXPECT_TRUE(USAGE::get_is_used(USAGE::CUT_BOUNDARY_PORTS));
  EXPECT_FALSE(USAGE::get_is_used(USAGE::CUT_PINS));
  EXPECT_TRUE(USAGE::get_is_used(USAGE::CUT_MAX_DEPTH)) << "allowed, and the switch is on by default";

  // Again starts from the flags left by the calls before. Virtual Pins has to be switched off,
  // while the M20K column keeps the state it had.
  CUT_RPT_UTILITY::enable_entity_cells_for_family(DEV_FAMILY_FERMOLD, true, true, true, false);
  EXPECT_FALSE(USAGE::get_is_used(USAGE::CUT_VIRTUAL_PINS)) << "a family without virtual pins";
  EXPECT_TRUE(USAGE::get_is_used(USAGE::CUT_M20KS)) << "no device rules for the family: kept";
}

// The classic switch chooses between the two ALUT columns of a table that is not
// fractional; the max depth switch can keep its column off.
TEST(CutColumnRules, TheIniSwitchesOfTheRules) {
  // With classic off the table shows the fractional family's combinational ALUTs. With it on, the
  // ALUTs and the classic combinational column take their place. The ALMs column appears in both.
  COLUMN_FLAGS flags;
  CURRENT_DEVICE current;
  struct CASE {
    char const* classic;
    bool aluts, comb_aluts;
  };
  for (CASE const& c : {CASE{"off", false, true}, CASE{"on", true, false}}) {
    CFG_TEST_VALUE const classic("cut_show_classic_ale_rpt", c.classic);
    // The call below allows the Max Depth column through its last argument, so the column staying
    // off shows that this switch has the last word.
    CFG_TEST_VALUE const depth("cut_dump_max_lut_depth_per_entity", "off");
    CUT_RPT_UTILITY::enable_entity_cells_for_family(DEV_FAMILY_WYVREL, true, false, true, true);
    EXPECT_TRUE(USAGE::get_is_used(USAGE::CUT_ALMS)) << c.classic;
    EXPECT_EQ(USAGE::get_is_used(USAGE::CUT_ALUTS), c.aluts) << c.classic;
    EXPECT_EQ(USAGE::get_is_used(USAGE::CUT_COMB_ALUTS), c.comb_aluts) << c.classic;
    EXPECT_EQ(USAGE::get_is_used(USAGE::CUT_CLASSIC_COMB_ALUTS), c.aluts) << c.classic;
    EXPECT_FALSE(USAGE::get_is_used(USAGE::CUT_MAX_DEPTH)) << c.classic;
  }
}

// ---- The entity table ----

// A manager over a three-level hierarchy charged by hand: top with its children Zed and
// sub, and sub's child leaf.
struct HAND_CHARGED {
  // An empty top name gives a design whose root has no entity name of its own. Passing a name
  // makes the root that entity.
  explicit HAND_CHARGED(std::string_view top = {}) : d(top) { mgr.initialize(d.ns); }
  void charge(std::string const& atom, USAGE::RESOURCE_TYPES type, float count) {
    mgr.update_hierarchy_node_with_a_specific_count(d.name(atom), type, count);
  }
  // Finalises the counts and prints them, so all charges must be made before. Tests wanting a
  // second table print it straight from the manager, whose counts are finalised by then.
  std::unique_ptr<RDB_TABLE_OBJECT> table(CUT_RPT_REPORT_MODE mode = CUT_RPT_REPORT_MODE_ALMS_NEEDED) {
    mgr.finalize_counts();
    return std::unique_ptr<RDB_TABLE_OBJECT>(
        CUT_RPT_UTILITY::print_entity_utilization_to_table(&d.netlist, &d.ns, &mgr, mode));
  }
  // Declared before the manager, which is initialised on the design's namespace and refers to its
  // names.
  DESIGN d;
  MANAGER mgr{false};
};

// The heading row is included as the first cell. A row too short for the column throws through at
// and does not go unnoticed.
std::vector<std::string> column_of(RDB_TABLE_OBJECT const& table, unsigned column) {
  std::vector<std::string> cells;
  for (std::vector<std::string> const& row : table.get_texts()) cells.push_back(row.at(column));
  return cells;
}

// Each level is indented by three spaces. Zed comes before sub because capital letters have the
// smaller byte values. The totals are 1 for leaf, 2 + 1 = 3 for sub, 4 for Zed and 3 + 4 = 7 for
// top and the root.
TEST(CutEntityTable, RowsComeDepthFirstWithIndentedNodeAndFullNames) {
  COLUMN_FLAGS flags;
  COLUMN_FLAGS::show({USAGE::CUT_PINS});
  HAND_CHARGED h;
  h.charge("top|sub|leaf|p", USAGE::CUT_PINS, 1.0f);
  h.charge("top|sub|p", USAGE::CUT_PINS, 2.0f);
  h.charge("top|Zed|p", USAGE::CUT_PINS, 4.0f);
  std::unique_ptr<RDB_TABLE_OBJECT> const table = h.table();
  EXPECT_EQ(column_of(*table, 0), (std::vector<std::string>{"Compilation Hierarchy Node", "|", "   |top|",
                                                            "      |Zed|", "      |sub|", "         |leaf|"}));
  EXPECT_EQ(column_of(*table, 1), (std::vector<std::string>{"Pins", "7", "7", "4", "3", "1"}));
  EXPECT_EQ(column_of(*table, 2), (std::vector<std::string>{"Full Hierarchy Name", "", "top", "top|Zed", "top|sub",
                                                            "top|sub|leaf"}));
  EXPECT_EQ(table->get_footer(), "") << "pins show one number";
  EXPECT_EQ(table->get_name(), "Resource Utilization by Entity");
}

// The root is the design's top entity: its row shows the entity's own name, unindented,
// as node, full name and entity; the rows below it their paths below the top.
TEST(CutEntityTable, TheRootsRowNamesTheTopEntity) {
  COLUMN_FLAGS flags;
  COLUMN_FLAGS::show({USAGE::CUT_PINS});
  HAND_CHARGED h("chip");
  // The path starts below the top entity, since chip is the root itself and not a child of it.
  h.charge("sub|p", USAGE::CUT_PINS, 1.0f);
  std::unique_ptr<RDB_TABLE_OBJECT> const table = h.table();
  EXPECT_EQ(column_of(*table, 0), (std::vector<std::string>{"Compilation Hierarchy Node", "chip|", "   |sub|"}));
  EXPECT_EQ(column_of(*table, 2), (std::vector<std::string>{"Full Hierarchy Name", "chip", "sub"}));
  EXPECT_EQ(column_of(*table, 3), (std::vector<std::string>{"Entity Name", "chip", "sub"}));
}

TEST(CutEntityTable, TwoNumberColumnsGetTheFooter) {
  COLUMN_FLAGS flags;
  COLUMN_FLAGS::show({USAGE::CUT_DEDICATED_LOGIC_REGS});
  HAND_CHARGED h;
  h.charge("top|sub|r", USAGE::CUT_DEDICATED_LOGIC_REGS, 2.0f);
  h.charge("top|r", USAGE::CUT_DEDICATED_LOGIC_REGS, 1.0f);
  std::unique_ptr<RDB_TABLE_OBJECT> const table = h.table();
  // The total comes first and the entity's own count in brackets: top has 1 itself and 2 more in
  // sub. The root owns none, which shows as 0 and not as an empty cell.
  EXPECT_EQ(column_of(*table, 1), (std::vector<std::string>{"Dedicated Logic Registers", "3 (0)", "3 (1)", "2 (2)"}));
  EXPECT_EQ(table->get_footer(),
            "Note: For table entries with two numbers listed, the numbers in parentheses indicate the number of "
            "resources of the given type used by the specific entity alone. The numbers listed outside of parentheses "
            "indicate the total resources of the given type used by the specific entity and all of its sub-entities "
            "in the hierarchy.");
}

TEST(CutEntityTable, AnUnplacedRamMakesTheBlockCellsNotApplicableAndDspCountsTruncate) {
  COLUMN_FLAGS flags;
  COLUMN_FLAGS::show({USAGE::CUT_M4KS, USAGE::CUT_M9KS, USAGE::CUT_M10KS, USAGE::CUT_M20KS, USAGE::CUT_DSP_BLOCKS_NEEDED,
                      USAGE::CUT_DSP_BLOCKS_FINAL, USAGE::CUT_DSP_BLOCKS_RECOVERABLE});
  HAND_CHARGED h;
  for (USAGE::RESOURCE_TYPES column : {USAGE::CUT_M4KS, USAGE::CUT_M9KS, USAGE::CUT_M10KS, USAGE::CUT_M20KS})
    h.charge("top|m", column, 3.0f);
  h.charge("top|m", USAGE::CUT_PACKED_M4KS, 3.0f);
  h.charge("top|d", USAGE::CUT_DSP_BLOCKS_FINAL, 3.9f);
  h.charge("top|d", USAGE::CUT_DSP_BLOCKS_RECOVERABLE, 3.0f);
  std::unique_ptr<RDB_TABLE_OBJECT> const placed = h.table();
  // The DSP cells cut off their fractions. Recoverable is 3 / 2 = 1.5 and shows 1, final is 3.9
  // and shows 3, and needed shows 2. The last three cells are the full name, the entity and the
  // library.
  EXPECT_EQ(placed->get_texts()[1], (std::vector<std::string>{"|", "2", "2", "2", "2", "2", "3", "1", "", "", "N/A"}))
      << "3 blocks, 3 packed: 3 - 1; 3.9 final less 3 / 2 recoverable";

  // Has no location, so the number of blocks used is not known. The printer looks at the netlist
  // for this, so the charged counts stay the same and only the cells change.
  h.d.atom(CDB_ATOM_WYVREL_RAM_ENUM, "top|m|ram");
  std::unique_ptr<RDB_TABLE_OBJECT> const unplaced(
      CUT_RPT_UTILITY::print_entity_utilization_to_table(&h.d.netlist, &h.d.ns, &h.mgr, CUT_RPT_REPORT_MODE_ALMS_NEEDED));
  for (unsigned column = 1; column <= 4; ++column) EXPECT_EQ(unplaced->get_texts()[1][column], "N/A") << column;
  // The DSP cells do not depend on the RAM and keep their number.
  EXPECT_EQ(unplaced->get_texts()[1][6], "3");
}

// In this mode the needed column repeats the final ALMs, 2.5, and the two estimates are blanked.
// The default mode gives the computed values for the same charges: recoverable 2.5 - 2.0 = 0.5 and
// needed 2.5 - 0.5 + 1.0 = 3.0.
TEST(CutEntityTable, ModeOneShowsTheFinalAlmsAndNoEstimates) {
  COLUMN_FLAGS flags;
  COLUMN_FLAGS::show({USAGE::CUT_ALMS_NEEDED, USAGE::CUT_ALMS_FINAL, USAGE::CUT_ALMS_RECOVERABLE,
                      USAGE::CUT_ALMS_UNAVAILABLE});
  HAND_CHARGED h;
  h.charge("top|a", USAGE::CUT_ALMS_FINAL, 2.5f);
  h.charge("top|a", USAGE::CUT_ALMS_POST_GREEDY, 2.0f);
  h.charge("top|a", USAGE::CUT_ALMS_UNAVAILABLE, 1.0f);
  std::unique_ptr<RDB_TABLE_OBJECT> const table = h.table(CUT_RPT_REPORT_MODE_ALMS_USED);
  std::vector<std::vector<std::string>> const texts = table->get_texts();
  EXPECT_EQ(texts[0][1], "ALMs needed [=A-B+C]");
  // The reason is added to the heading on a second line. The columns stay in place, so the cells
  // keep their positions in both modes.
  EXPECT_EQ(texts[0][3], "[B] Estimate of ALMs recoverable by dense packing\n(not shown for fast preservation)");
  EXPECT_EQ(texts[0][4], "[C] Estimate of ALMs unavailable\n(not shown for fast preservation)");
  EXPECT_EQ(texts[1], (std::vector<std::string>{"|", "2.5 (0.0)", "2.5 (0.0)", "N/A", "N/A", "", "", "N/A"}));

  std::unique_ptr<RDB_TABLE_OBJECT> const mode0(
      CUT_RPT_UTILITY::print_entity_utilization_to_table(&h.d.netlist, &h.d.ns, &h.mgr, CUT_RPT_REPORT_MODE_ALMS_NEEDED));
  EXPECT_EQ(mode0->get_texts()[0][3], "[B] Estimate of ALMs recoverable by dense packing");
  EXPECT_EQ(mode0->get_texts()[1], (std::vector<std::string>{"|", "3.0 (0.0)", "2.5 (0.0)", "0.5 (0.0)", "1.0 (0.0)",
                                                             "", "", "N/A"}));
}

// The percentage is cut off, not rounded, so 999 of 1000 is 99 %. A use above 0 but below one per
// cent says so, to be told from no use at all. With nothing available there is no percentage, and
// a use above 0 then stands alone.
TEST(CutEntityTable, UsageTexts) {
  struct CASE {
    int used, available;
    char const* text;
  };
  CASE const whole[] = {{7, 1000, "7 / 1000 ( < 1 % )"},
                        {10, 1000, "10 / 1000 ( 1 % )"},
                        {0, 10, "0 / 10 ( 0 % )"},
                        {0, 0, "0 / 0"},
                        {5, 0, "5"},
                        {30000000, 60000000, "30000000 / 60000000 ( 50 % )"},
                        {2000000000, 2000000000, "2000000000 / 2000000000 ( 100 % )"},
                        {999, 1000, "999 / 1000 ( 99 % )"}};
  for (CASE const& c : whole) EXPECT_EQ(create_usage_text(c.used, c.available), c.text) << c.used;
  struct DECIMAL {
    float used;
    int available;
    char const* text;
  };
  // The same rules with one decimal for the used amount: 0.5 of 1000 is 0.05 %, below one per
  // cent, and 12.5 of 50 is exactly 25 %.
  DECIMAL const decimal[] = {{0.5f, 1000, "0.5 / 1000 ( < 1 % )"},
                             {2.5f, 0, "2.5"},
                             {0.0f, 0, "0.0 / 0"},
                             {0.0f, 10, "0.0 / 10 ( 0 % )"},
                             {12.5f, 50, "12.5 / 50 ( 25 % )"}};
  for (DECIMAL const& c : decimal)
    EXPECT_EQ(create_usage_text_with_one_decimal_place(c.used, c.available), c.text) << c.used;
}

// Only the last component is kept, indented by three spaces for each component closed by a bar.
// "||top|sub|" has two of them and gets six spaces, while "||a" has none and gets no indent. A
// name without the leading bars is left as it is, and an empty one becomes a single bar.
TEST(CutEntityTable, IndentedNames) {
  std::pair<char const*, char const*> const cases[] = {
      {"", "|"}, {"|", "|"}, {"top|", "top|"}, {"||top|", "   |top|"}, {"||top|sub|", "      |sub|"}, {"||a", "|a"}};
  for (auto const& [name, text] : cases) EXPECT_EQ(cut_create_indented_name(name), text) << name;
}

TEST(CutEntityTable, EntityAndLibraryCellsFromTheDesignUnits) {
  COLUMN_FLAGS flags;
  HAND_CHARGED h;
  HDB_SOURCE_FILE* top_file = h.d.ns.add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "top.v", "/src");
  HDB_SOURCE_FILE* other = h.d.ns.add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "other.v", "/src");
  HDB_SOURCE_FILE* impl = h.d.ns.add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "sub_impl.v", "/src");
  // Only top is linked to its unit. For sub the unit has to be looked up by name among the design
  // units, and there are two of that name.
  h.d.ns.link_design_unit(h.d.name("top"), h.d.ns.add_design_unit("top", "work", top_file, 3));
  h.d.ns.add_design_unit("sub", "", other, 7);
  h.d.ns.add_design_unit("sub", "", impl, 11);
  h.charge("top|sub|r", USAGE::CUT_PINS, 1.0f);
  std::unique_ptr<RDB_TABLE_OBJECT> const table = h.table();

  // Heading, root, top and sub. No resource column is shown, so the cells of a row are node, full
  // name, entity and library, at 0 to 3.
  ASSERT_EQ(table->get_row_count(), 4u);
  // The cast checks the kind of cell: one that carries a source location, which the text alone
  // would not show.
  auto const* top_entity = dynamic_cast<RDB_TABLE_LOCATION_SCHEMA_ELEMENT const*>(table->get_cell(2, 2));
  ASSERT_NE(top_entity, nullptr);
  EXPECT_EQ(top_entity->get_string(), "top");
  EXPECT_EQ(top_entity->get_location().get_unmodified_source().get_string(), "top.v");
  EXPECT_EQ(top_entity->get_location().get_line(), 3);
  EXPECT_EQ(table->get_cell(2, 3)->get_string(), "work");
  auto const* sub_entity = dynamic_cast<RDB_TABLE_LOCATION_SCHEMA_ELEMENT const*>(table->get_cell(3, 2));
  ASSERT_NE(sub_entity, nullptr);
  EXPECT_EQ(sub_entity->get_string(), "sub");
  EXPECT_EQ(sub_entity->get_location().get_unmodified_source().get_string(), "sub_impl.v") << "the candidate whose file names the unit";
  EXPECT_EQ(table->get_cell(3, 3)->get_string(), "N/A") << "no library";
  EXPECT_NE(dynamic_cast<RDB_TABLE_INAME_ELEMENT const*>(table->get_cell(3, 0)), nullptr);
  EXPECT_EQ(table->get_cell(1, 2)->get_string(), "") << "the root's component, of its empty name";
  // The root has no design unit and so no location to offer; its cell is of another kind.
  EXPECT_EQ(dynamic_cast<RDB_TABLE_LOCATION_SCHEMA_ELEMENT const*>(table->get_cell(1, 2)), nullptr);
}

// Without a netlist there is nothing to report, and the collector returns null. A missing
// namespace is a caller's mistake and stops with an internal error. The printer below takes
// neither as null.
TEST(CutEntityTable, ANullNetlistGivesNoTableAndANullNamespaceIsAnInternalError) {
  DESIGN d;
  EXPECT_EQ(CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(nullptr, &d.ns, DEV_FAMILY_WYVREL, true,
                                                                         CUT_RPT_REPORT_MODE_ALMS_NEEDED),
            nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
                &d.netlist, nullptr, DEV_FAMILY_WYVREL, true, CUT_RPT_REPORT_MODE_ALMS_NEEDED)),
            "cap != nullptr");
  // Neither initialised nor charged, which does not matter here: the pointers are checked before
  // the counts are needed.
  MANAGER mgr(false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::print_entity_utilization_to_table(nullptr, &d.ns, &mgr,
                                                                                  CUT_RPT_REPORT_MODE_ALMS_NEEDED)),
            "atom_netlist");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_UTILITY::print_entity_utilization_to_table(&d.netlist, nullptr, &mgr,
                                                                                  CUT_RPT_REPORT_MODE_ALMS_NEEDED)),
            "cap");
}

TEST(CutEntityTable, TheRowAddersHandTheRowsToTheTable) {
  // Both functions append, so the rows come out in the order of the calls, with the heading first.
  RDB_TABLE_OBJECT table("rows");
  std::vector<std::string> heading{"a", "b"};
  add_table_row(&table, heading);
  add_table_rows(&table, {rdb_create_row("1", "2"), rdb_create_row("3", "4")});
  EXPECT_EQ(table.get_texts(), (std::vector<std::vector<std::string>>{{"a", "b"}, {"1", "2"}, {"3", "4"}}));
}

// The fixture design charged on the Wyvrel part in report mode 1 and its table filed as
// a stage files it.
TEST(CutEntityTable, TheTableOfAPlacedDesignReadsAsCheckedIn) {
  COLUMN_FLAGS flags;
  CURRENT_DEVICE current;
  DESIGN d;
  rpt_logic_fixture::LOGIC logic(&d.netlist, d.ns.get_name_table());
  DYGR_DIE_INFO const& die = *DMGR_UTILITY::get_current_device()->get_die_info();
  HDB_SOURCE_FILE* top_file = d.ns.add_source_file(HDB_SOURCE_FILE_TYPE_VERILOG, "top.v", "/src");
  d.ns.link_design_unit(d.name("top"), d.ns.add_design_unit("top", "work", top_file, 1));
  d.ns.add_design_unit("core", "", top_file, 20);

  CDB_ATOM_NODE* lut = d.n.at_path(logic.lut(4), "top|core|lut");
  CDB_ATOM_NODE* reg = d.n.at_path(logic.ff(rpt_logic_fixture::k_lab_mark, CDB_REGISTER_KIND_LOGIC_CELL), "top|core|reg");
  rpt_logic_fixture::LOGIC::feed(lut, reg);
  // Site 0 for the LUT and site 1 for the register it feeds, in the same LAB.
  lut->set_location(DEV_ELEMENT_LCELL, rpt_logic_fixture::site_in_lab_at_4_5(die, 0));
  reg->set_location(DEV_ELEMENT_FF, rpt_logic_fixture::site_in_lab_at_4_5(die, 1));
  // Left without a location in a design reported as placed, which gives the entity alu a row of
  // its own.
  d.n.at_path(logic.lut(6), "top|core|alu|wide");
  CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_WYVREL_RAM_ENUM, "top|mem|ram");
  ram->set_location(DEV_ELEMENT_MEDIUM_EAB, 2);
  ASSERT_TRUE(store().set_enum_data(ram, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_MEDIUM));
  CDB_ATOM_OTERM* data = NETLIST_BUILDER::out(ram, DB_PORT_A_DATA_OUT, 0);
  // The addresses 0 to 1023 give 1024 memory bits, owned by the RAM itself and so charged to
  // top|mem.
  CUT_RAM_UTIL::set_slice_info(ram, data, CDB_RAM_SLICE_INFO(d.name("top|mem|ram"), 0, 0, 1023));
  NETLIST_BUILDER::connect(data, NETLIST_BUILDER::in(reg, DB_DATA_IN, 1));
  CDB_ATOM_NODE* dsp = d.atom(CDB_ATOM_WYVREL_MAC_ENUM, "top|core|mac");
  ASSERT_TRUE(store().set_enum_data(dsp, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL));
  d.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "top|pad");
  for (CDB_ATOM_NODE* atom : d.netlist.nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->get_instance_name()->get_unit_name_str() == "source") {  // the fixture's driver, a RAM block
      // Moves the driver into the design's hierarchy, so that its block is charged to top. It is
      // also given a location, because a single RAM without one would turn the block cells to N/A.
      d.n.at_path(atom, "top|src");
      atom->set_location(DEV_ELEMENT_MEDIUM_EAB, 3);
      ASSERT_TRUE(store().set_enum_data(atom, CGA_ENUM_TARGET_RAM_BLOCK_TYPE, CDB_RAM_BLOCK_TYPE_MEDIUM));
    }

  std::unique_ptr<RDB_TABLE_OBJECT> table(CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
      &d.netlist, &d.ns, DEV_FAMILY_WYVREL, true, CUT_RPT_REPORT_MODE_ALMS_USED));
  ASSERT_NE(table, nullptr);
  // The report is global. Clearing it first leaves the table as the only object in the text
  // written below.
  rdb_clear_report();
  // The folder takes ownership, so the pointer is empty from here on and the table has to be
  // reached through the report.
  rdb_get_current_folder()->add_object(table.release());
  std::ostringstream text;
  rdb_write_text(text, rdb_get_report());
  // Compares the whole text, headings, cells and footer, so a deliberate change to the table also
  // needs a new file in the test data.
  EXPECT_EQ(text.str(), read_file_text(std::string(KORVANE_TEST_DATA) + "/rpt/entity_utilization_table.txt"));

  std::string error;
  // Reads the text back in, to show that cells with line breaks, brackets and per cent signs
  // survive the format. The error text explains a null result.
  std::unique_ptr<RDB_OBJECT> const back = rdb_from_text(text.str(), &error);
  ASSERT_NE(back, nullptr) << error;
  auto const* folder = dynamic_cast<RDB_FOLDER_OBJECT const*>(back.get());
  ASSERT_NE(folder, nullptr);
  ASSERT_EQ(folder->get_objects().size(), 1u);
  // Belongs to the report and is valid only until the report is cleared, so both comparisons come
  // before that.
  auto const* original = dynamic_cast<RDB_TABLE_OBJECT const*>(rdb_get_report().get_objects()[0].get());
  auto const* read = dynamic_cast<RDB_TABLE_OBJECT const*>(folder->get_objects()[0].get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->get_texts(), original->get_texts());
  EXPECT_EQ(read->get_footer(), original->get_footer());
  // Leaves an empty report for the tests that follow.
  rdb_clear_report();
}

}  // namespace
