// Clock use, constant drivers, registered outputs, the synchronous-load remap and
// removable wire and inverter cells.
#include <gtest/gtest.h>

#include "atom_fixture.h"
#include "cfg_test_value.h"
#include "cut_cga_util_sys.h"
#include "cut_misc_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"

namespace {

using atom_fixture::NETLIST;

// Bit i of a mask is the cell's output for input combination i. With all bits set the output is 1
// whatever the inputs are.
constexpr std::uint64_t k_all_ones = ~std::uint64_t{0};
// Data a is the lowest bit of the combination number. 0xA is binary 1010, which sets the odd
// positions, so the output is 1 exactly when a is 1.
constexpr std::uint64_t k_mask_of_a = 0xAAAAAAAAAAAAAAAAull;
// The complement of the mask above: the even positions are set, so the output is 1 exactly when a
// is 0.
constexpr std::uint64_t k_mask_of_not_a = 0x5555555555555555ull;

// `n` must stay declared before `source`, whose initializer creates an atom in it.
struct CutMiscTest : testing::Test {
  NETLIST n;
  CDB_ATOM_NODE* source = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);

  // A register's data input fed by a combinational cell of the mask.
  CDB_ATOM_ITERM* fed_by_cell(std::uint64_t mask, bool inverted) {
    // Each call makes its own cell and its own register, so several rows of one table can use the
    // same port.
    CDB_ATOM_NODE* cell = n.cell(mask);
    CDB_ATOM_ITERM* d = NETLIST::connect(cell, DB_COMB_OUT, n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM), DB_DATA_IN);
    // The inversion sits on the register's input term and leaves the mask alone, so a check of the
    // driver has to combine the two.
    d->set_invert(inverted);
    return d;
  }
};

TEST_F(CutMiscTest, ConstantDrivers) {
  struct CASE {
    char const* name;
    CDB_ATOM_ITERM* iterm;
    bool constant, gnd, vcc;
  };
  // Shared by four rows below, which works because each of them uses a different port of it.
  CDB_ATOM_NODE* reg = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // Inversion swaps the constant: a cell of mask 0 drives 0, which an inverted term reads as VCC,
  // and an all-ones cell read through an inverted term is GND.
  CASE const cases[] = {
      {"null", nullptr, false, false, false},
      {"unconnected", NETLIST::input(reg, DB_IPORT_33), false, false, false},
      {"tied to VCC", NETLIST::tie(reg, DB_IPORT_SCLR, true), true, false, true},
      {"tied to GND", NETLIST::tie(reg, DB_IPORT_32, false), true, true, false},
      {"comb VCC cell", fed_by_cell(k_all_ones, false), true, false, true},
      {"comb VCC cell, inverted", fed_by_cell(k_all_ones, true), true, true, false},
      {"comb GND cell, inverted", fed_by_cell(0, true), true, false, true},
      {"register", NETLIST::connect(source, DB_REG_OUT, reg, DB_DATA_IN), false, false, false},
  };
  // Null and undriven terms must answer false to all three questions. In the other rows `constant`
  // is true exactly when one of `gnd` and `vcc` is.
  for (CASE const& c : cases) {
    EXPECT_EQ(cut_bel_iterm_is_fed_by_constant(c.iterm), c.constant) << c.name;
    EXPECT_EQ(cut_bel_iterm_is_fed_by_constant_gnd(c.iterm), c.gnd) << c.name;
    EXPECT_EQ(cut_bel_iterm_is_fed_by_constant_vcc(c.iterm), c.vcc) << c.name;
  }
}

TEST_F(CutMiscTest, ClocksAndRegisteredAtoms) {
  CDB_ATOM_NODE* reg = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_TRUE(cut_iterm_is_used_as_clock(NETLIST::input(reg, DB_CLOCK)));
  CDB_ATOM_ITERM* d = NETLIST::input(reg, DB_DATA_IN);
  EXPECT_FALSE(cut_iterm_is_used_as_clock(d));
  // Changing the term's usage to a clock port is not enough by itself to make it count as a clock.
  d->set_usage_as(DB_CLOCK0);  // a port the register does not have
  EXPECT_FALSE(cut_iterm_is_used_as_clock(d));

  // Being a flip-flop atom is not enough: the answer turns true only once the atom has its
  // register output.
  EXPECT_FALSE(cut_is_registered(reg));
  NETLIST::output(reg, DB_REG_OUT);
  EXPECT_TRUE(cut_is_registered(reg));
  CDB_ATOM_NODE* cell = n.cell(k_mask_of_a);
  EXPECT_FALSE(cut_is_a_pe_thingie(cell));
  cell->set_user_inserted(true);
  EXPECT_TRUE(cut_is_a_pe_thingie(cell));
}

// Adds a current device to the fixture, for the checks that depend on device elements.
struct CutMiscDeviceTest : CutMiscTest {
  void SetUp() override {
    // A fatal failure in `SetUp` makes Google Test skip the test body, so no test here runs
    // without its device.
    ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("WYV-A5-F484-C6")));
  }
  // Runs before the fixture's members are destroyed, so the netlist's atoms outlive the device.
  void TearDown() override { DMGR_UTILITY::destroy_device(); }

  // A wire (inverter) cell of the LAB fed by the source, feeding a register's data input.
  CDB_ATOM_NODE* pass_cell(std::uint64_t mask, CDB_ATOM_NODE** load) {
    // The result has one driven input, data a, and one load. Tests start from this shape and
    // change one thing at a time.
    CDB_ATOM_NODE* cell = n.cell(mask);
    cell->set_device_element({DEV_ELEMENT_LCELL});
    cut_cga_set_uint_data(cell, CGA_UINT_LUT_INPUT_COUNT, 6);
    NETLIST::connect(source, DB_REG_OUT, cell, DB_DATA_A);
    *load = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
    NETLIST::connect(cell, DB_COMB_OUT, *load, DB_DATA_IN);
    return cell;
  }
};

TEST_F(CutMiscDeviceTest, SynchronousLoadRemap) {
  CDB_ATOM_NODE* reg = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  reg->set_device_element({DEV_ELEMENT_FF});
  // With nothing connected there is no load to remap. The answer needs port 33 at VCC, port 32
  // driven and the data input free.
  EXPECT_FALSE(cut_can_remap_vcc_sload_and_adatasdata_to_datain(reg));
  NETLIST::tie(reg, DB_IPORT_33, true);
  NETLIST::connect(source, DB_REG_OUT, reg, DB_IPORT_32);
  EXPECT_TRUE(cut_can_remap_vcc_sload_and_adatasdata_to_datain(reg));
  // The data input is where the remapped signal would go, so a driver already there rules the
  // remap out.
  NETLIST::connect(source, DB_REG_OUT, reg, DB_DATA_IN);
  EXPECT_FALSE(cut_can_remap_vcc_sload_and_adatasdata_to_datain(reg));

  // An element the current family does not have raises an internal error instead of a false
  // result.
  reg->set_device_element({DEV_ELEMENT_HSSI_PAD});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_can_remap_vcc_sload_and_adatasdata_to_datain(reg)),
            "Dev element HSSI_PAD is not legal for current family. It is used by atom type: CDB_ATOM_DUSKAVEL_FF_ENUM");
  // The atom kind is a precondition: a combinational cell stops on the check and gets no answer.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_can_remap_vcc_sload_and_adatasdata_to_datain(n.cell(0))),
            "atom->is_lcell_ff() || atom->is_ff()");
}

TEST_F(CutMiscDeviceTest, RemovableWireAndInverterCells) {
  CDB_ATOM_NODE* load = nullptr;
  CDB_ATOM_NODE* wire = pass_cell(k_mask_of_a, &load);
  // The mask decides which of the two questions can be true: a cell that passes a on is a wire and
  // not an inverter.
  EXPECT_TRUE(cut_is_removable_wire_lut(wire, nullptr, false));
  EXPECT_FALSE(cut_is_removable_inverter_lut(wire, nullptr, false));
  // The third argument adds conditions on the load. The same cell fails them here and passes once
  // the register's kind is set below.
  EXPECT_FALSE(cut_is_removable_wire_lut(wire, nullptr, true));  // a register of another kind
  load->set_register_kind(394);
  EXPECT_TRUE(cut_is_removable_wire_lut(wire, nullptr, true));
  NETLIST::connect(wire, DB_COMB_OUT, n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM), DB_DATA_IN);
  EXPECT_FALSE(cut_is_removable_wire_lut(wire, nullptr, true));  // two loads
  // The two loads matter only under the stricter third argument; without it the cell is still
  // removable.
  EXPECT_TRUE(cut_is_removable_wire_lut(wire, nullptr, false));

  // `load` now points to the new register; the earlier one stays in the netlist as a load of
  // `wire`.
  CDB_ATOM_NODE* inverter = pass_cell(k_mask_of_not_a, &load);
  EXPECT_TRUE(cut_is_removable_inverter_lut(inverter, nullptr, false));
  // The mask still depends on a alone, but a second driven input is enough to refuse the removal.
  NETLIST::connect(source, DB_REG_OUT, inverter, DB_DATA_B);
  EXPECT_FALSE(cut_is_removable_inverter_lut(inverter, nullptr, false));  // two driven inputs

  CDB_ATOM_NODE* narrow = pass_cell(k_mask_of_a, &load);
  cut_cga_set_uint_data(narrow, CGA_UINT_LUT_INPUT_COUNT, 0);
  EXPECT_TRUE(cut_is_removable_wire_lut(narrow, nullptr, false));
  // 0xC is binary 1100, which sets the combinations where b is 1, so this cell passes b on. It
  // would be a wire by its mask alone.
  CDB_ATOM_NODE* on_b = n.cell(0xCCCCCCCCCCCCCCCCull);
  on_b->set_device_element({DEV_ELEMENT_LCELL});
  NETLIST::connect(source, DB_REG_OUT, on_b, DB_DATA_B);
  // The data input of `load` is already taken by `narrow`, so this cell drives another port.
  NETLIST::connect(on_b, DB_COMB_OUT, load, DB_IPORT_SCLR);
  EXPECT_FALSE(cut_is_removable_wire_lut(on_b, nullptr, false));  // data b beyond 12 + 0 inputs
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_is_removable_wire_lut(source, nullptr, false)),
            "atom->is_lcell_comb() || atom->is_lcell()");
}

// The flow setting is read once per process, so this test comes last.
TEST_F(CutMiscDeviceTest, TrueWysiwygFlowForbidsEveryRemoval) {
  CDB_ATOM_NODE* load = nullptr;
  CDB_ATOM_NODE* wire = pass_cell(k_mask_of_a, &load);
  HDB_NAMESPACE ns("top");
  ns.get_assignments().add_assignment(ACF_VARIABLE_TRUE_WYSIWYG_FLOW, "ON");
  // The cell has the same shape as the one found removable in the test above, so the refusal comes
  // from the assignment.
  EXPECT_FALSE(cut_is_removable_wire_lut(wire, &ns, false));
  // No namespace is passed here, yet the removal is still refused: the setting read earlier stays
  // in force.
  EXPECT_FALSE(cut_is_removable_wire_lut(wire, nullptr, false));
}

}  // namespace

namespace {

struct CutKeepTest : CutMiscTest {
  // A name table apart from the namespace used in the tests. Atoms and assignments meet through
  // equal path text, such as "top|reg".
  HDB_NAME_TABLE names{"design"};
  // Sets an instance name because assignments are looked up by name; atoms taken straight from `n`
  // serve for the checks that need none.
  CDB_ATOM_NODE* named(CDB_ATOM_TYPE type, char const* path) {
    CDB_ATOM_NODE* atom = n.atom(type);
    atom->set_instance_name(names.create_path(path));
    return atom;
  }
};

TEST_F(CutKeepTest, StripLogicKeepsEveryAtom) {
  CDB_ATOM_NODE* cell = n.cell(k_mask_of_a);
  EXPECT_FALSE(cut_atom_node_should_be_kept(cell));
  CFG_TEST_VALUE const strip("synth_strip_logic", "on");
  EXPECT_TRUE(cut_atom_node_should_be_kept(cell));
}

TEST_F(CutKeepTest, KindsRegistersAndDspBlocks) {
  // The atom type decides here: neither atom has connections, a name or an assignment.
  EXPECT_TRUE(cut_atom_node_should_be_kept(n.atom(CDB_ATOM_WYVREL_LSM_GPIO_IN_ENUM)));
  EXPECT_FALSE(cut_atom_node_should_be_kept(n.atom(CDB_ATOM_WYVREL_LSM_GPIO_OUT_ENUM)));

  CDB_ATOM_NODE* reg = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  NETLIST::output(reg, DB_REG_OUT);
  CDB_ATOM_NODE* flagged = n.cell(k_mask_of_a);
  flagged->set_user_lcell(true);
  EXPECT_FALSE(cut_atom_node_should_be_kept(reg));
  {
    // The inner block ends this value before the DSP checks, which expect a plain atom not to be
    // kept.
    CFG_TEST_VALUE const keep("scl_keep_unreachable_logic", "on");
    EXPECT_TRUE(cut_atom_node_should_be_kept(reg));
    EXPECT_TRUE(cut_atom_node_should_be_kept(flagged));
  }
  CDB_ATOM_NODE* dsp = n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM);
  EXPECT_FALSE(cut_atom_node_should_be_kept(dsp));
  // The nonzero sub-location is the only change between the two answers, so it alone makes the
  // block kept.
  cut_cga_set_uint_data(dsp, CGA_UINT_MODE_SUB_LOCATION, 1);
  EXPECT_TRUE(cut_atom_node_should_be_kept(dsp));
}

TEST_F(CutKeepTest, HardProcessorSystemAtoms) {
  CDB_ATOM_NODE* hps = n.atom(CDB_ATOM_WYVREL_HPS_INTERFACE_CLOCKS_RESETS_ENUM);
  EXPECT_TRUE(cut_is_hps_that_should_be_kept(hps));
  EXPECT_TRUE(cut_atom_node_should_be_kept(hps));
  // In force to the end of the test. It turns both answers round, which shows that the general
  // check follows the HPS one.
  CFG_TEST_VALUE const remove("synth_delete_fanout_free_hps_atoms", "on");
  EXPECT_FALSE(cut_is_hps_that_should_be_kept(hps));
  EXPECT_FALSE(cut_atom_node_should_be_kept(hps));
}

TEST_F(CutKeepTest, NopruneAssignments) {
  HDB_NAMESPACE ns("top");
  // The function under test takes no namespace argument, so it can find the assignments only
  // through the current one.
  hdb_set_current_namespace(&ns);
  CDB_ATOM_NODE* reg = named(CDB_ATOM_DUSKAVEL_FF_ENUM, "top|reg");
  // The output has a name of its own, while the assignment below is made on the register's
  // instance name.
  NETLIST::output(reg, DB_REG_OUT)->set_instance_name(names.create_path("top|reg~q"));
  CDB_ATOM_NODE* cell = named(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "top|cell");
  ns.get_assignments().add_assignment(ACF_VARIABLE_PRESERVE_REGISTER, "ON", "top|reg");
  // Both atoms carry the same assignment, so the differing results come from the cell having no
  // register output.
  ns.get_assignments().add_assignment(ACF_VARIABLE_PRESERVE_REGISTER, "ON", "top|cell");
  EXPECT_TRUE(cut_atom_node_should_be_kept(reg));
  EXPECT_FALSE(cut_atom_node_should_be_kept(cell));  // not registered
  // The node assignment, unlike the register one, also works on a combinational cell.
  ns.get_assignments().add_assignment(ACF_VARIABLE_PRESERVE_NODE, "ON", "top|cell");
  EXPECT_TRUE(cut_atom_node_should_be_kept(cell));
  {
    // Overrides both kinds of assignment while it lasts; the block limits it so that the last
    // check runs without it.
    CFG_TEST_VALUE const disabled("cdb_sgate_disable_noprune_support", "on");
    EXPECT_FALSE(cut_atom_node_should_be_kept(cell));
    EXPECT_FALSE(cut_atom_node_should_be_kept(reg));
  }
  // A later OFF on the same name takes the place of the ON, and the register assignment still on
  // the cell does not keep it.
  ns.get_assignments().add_assignment(ACF_VARIABLE_PRESERVE_NODE, "OFF", "top|cell");
  EXPECT_FALSE(cut_atom_node_should_be_kept(cell));
  // `ns` is a local, so the pointer must be cleared before it goes. The checks above are nonfatal,
  // so this line is reached even when one fails.
  hdb_set_current_namespace(nullptr);
}

}  // namespace
