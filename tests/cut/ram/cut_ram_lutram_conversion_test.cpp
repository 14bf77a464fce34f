// Whether a RAM slice may become a LUT-RAM, and the reason when it may not.
#include <gtest/gtest.h>

#include <vector>

#include "cdb/cdb_atom_term.h"
#include "cfg_test_value.h"
#include "cmp/cmp_facade.h"
#include "cut_ram_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "internal_error_catcher.h"
#include "khd/khd_root.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;

// What the check answers: CONVERTS, REFUSED_SILENTLY, or the reason written.
constexpr int CONVERTS = 0;
// outcome() puts this value in the reason beforehand, so it comes back when the check refuses
// without writing one. It must differ from CONVERTS and from the reason codes.
constexpr int REFUSED_SILENTLY = -1;
using FLAGS = std::vector<CDB_RAM_FLAG_ENUM>;

// Each test starts from a slice that converts and changes one property, so the outcome can be put
// down to that property. The device created here is a global one, and some checks depend on its
// family.
struct CutLutramConversionTest : RamTest {
  CutLutramConversionTest() {
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("KES-K3-F484-C7")));
  }
  ~CutLutramConversionTest() override {
    DMGR_UTILITY::destroy_device();
    // Clears the global root as well, so that no test leaves a compilation behind for the next.
    KHD_ROOT::get()->reset();
  }

  // A one-bit slice of 16 words, with widths per port, whose ports carry exactly the given flags; a single-
  // or dual-port one writes through a driven write enable.
  CDB_ATOM_NODE* slice(FLAGS const& port_a, FLAGS const& port_b = {}, CDB_ATOM_TYPE type = CDB_ATOM_KESTRAMO_RAM_ENUM) {
    CDB_ATOM_NODE* node = atom(type);
    node->set_device_element({DEV_ELEMENT_PER_PORT_EAB});
    CUT_RAM_UTIL::copy_ram_mode(node, CDB_RAM_PORT_A, mode(port_a));
    CUT_RAM_UTIL::copy_ram_mode(node, CDB_RAM_PORT_B, mode(port_b));
    for (CDB_RAM_PORT_ENUM port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B}) {
      // One data bit and four address bits per port give 2^4 = 16 words, well within the depth
      // limit and equal on both sides.
      CUT_RAM_UTIL::set_data_width(node, port, 1);
      CUT_RAM_UTIL::set_address_width(node, port, 4);
    }
    // An open block type and a mixed-port mode that does not matter keep these two rules from
    // refusing the slice before the rule under test.
    CUT_RAM_UTIL::set_block_type(node, CDB_RAM_BLOCK_TYPE_AUTO);
    CUT_RAM_UTIL::set_mixed_port_feed_through_mode(node, CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
    // Without a driven write enable a single-port slice is refused silently, as the intrinsic ROM
    // test shows.
    drive(node, DB_IPORT_90);
    return node;
  }
  // A Wyvrel slice, whose data in is driven.
  static CUT_RAM_MODE mode(FLAGS const& flags) {
    CUT_RAM_MODE set;
    for (CDB_RAM_FLAG_ENUM flag : flags) set.set(flag);
    return set;
  }
  // Wyvrel slices with undriven data in are refused, so this one drives it and leaves the other
  // rules to decide.
  CDB_ATOM_NODE* wyvrel_slice(FLAGS const& port_a) {
    CDB_ATOM_NODE* node = slice(port_a, {}, CDB_ATOM_WYVREL_RAM_ENUM);
    drive(node, DB_IPORT_83);
    return node;
  }
  static CDB_ATOM_ITERM* input(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    CDB_ATOM_ITERM* term = node->get_input_term_by_type(port, index);
    return term ? term : node->create_input_term(port, index);
  }
  // Makes a new cell on each call, so two calls are two different signals. A test that needs one
  // signal on two ports has to keep the returned term.
  CDB_ATOM_OTERM* signal() { return atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)->create_output_term(DB_COMB_OUT); }
  CDB_ATOM_ITERM* drive(CDB_ATOM_NODE* node, DB_INPUT_PORT_TYPE port, unsigned short index = 0) {
    CDB_ATOM_ITERM* term = input(node, port, index);
    term->insert_fanin(signal());
    return term;
  }
  // Folds the two results of the check into one number: 0 when it converts, otherwise the reason,
  // which is still -1 if the check wrote none.
  static int outcome(CDB_ATOM_NODE* node) {
    auto reason = static_cast<e_CUT_LUTRAM_CONVERSION_FAILURE_REASON>(REFUSED_SILENTLY);
    return CUT_RAM_UTIL::ram_slice_can_convert_to_lutram(node, &reason, false, false) ? CONVERTS : reason;
  }
  // A compilation of the family for the life of the object.
  struct COMPILATION {
    explicit COMPILATION(DEV_FAMILY_ENUM family) {
      facade.set_family(family);
      KHD_ROOT::get()->set_facade(&facade);
    }
    // The root holds the address of this object's facade, so it is cleared before the facade goes.
    ~COMPILATION() { KHD_ROOT::get()->reset(); }
    CMP_FACADE facade{"/work/designs/chip", ""};
  };
};

TEST_F(CutLutramConversionTest, OnlyRamAtomsAreChecked) {
  EXPECT_EQ(INTERNAL_ERROR_TEXT(outcome(nullptr)), "ram_atom != 0 && ram_atom->is_ram()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(outcome(atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM))),
            "ram_atom != 0 && ram_atom->is_ram()");
  EXPECT_EQ(outcome(slice({})), CONVERTS);
}

TEST_F(CutLutramConversionTest, TrueDualAndQuadPortMustBeSetOnBothPortsOrNeither) {
  EXPECT_EQ(outcome(slice({CDB_RAM_BIDIR_DUAL_PORT}, {CDB_RAM_BIDIR_DUAL_PORT})), LUTRAM_FAIL_TRUE_DUAL_OR_QUAD_PORT);
  EXPECT_EQ(outcome(slice({CDB_RAM_QUAD_PORT}, {CDB_RAM_QUAD_PORT})), LUTRAM_FAIL_TRUE_DUAL_OR_QUAD_PORT);
  // Port A alone has the flag here. The two ports disagreeing is an internal error, not a refusal.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(outcome(slice({CDB_RAM_QUAD_PORT}))),
            "is_port_a_simple_quad == is_port_b_simple_quad");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(outcome(slice({}, {CDB_RAM_BIDIR_DUAL_PORT}))),
            "is_port_a_true_dual == is_port_b_true_dual");
}

// Data widths, address widths and byte-enable mask widths for ports A and B, then the block type
// and the expected outcome.
struct SHAPE_CASE {
  unsigned data_a, data_b, address_a, address_b, mask_a, mask_b;
  CDB_RAM_BLOCK_TYPE_ENUM block_type;
  int expected;
};

// Address widths 4 and 5 disagree, 16 words against 32, and fail on shape, while 4 and 0 pass
// because port B has no address. Eight bits give 256 words and convert, nine give 512 and are too
// deep. A mask width of 1 passes and 2 is refused, on either port. The last row breaks the shape,
// depth, mask and block type rules together and reports the shape, which is tested first.
TEST_F(CutLutramConversionTest, OneBitSlicesOfAtMost256WordsOnAnOpenBlockType) {
  constexpr auto AUTO = CDB_RAM_BLOCK_TYPE_AUTO;
  std::vector<SHAPE_CASE> const cases = {
      {2, 1, 4, 4, 0, 0, AUTO, LUTRAM_FAIL_SHAPE},
      {1, 2, 4, 4, 0, 0, AUTO, LUTRAM_FAIL_SHAPE},
      {1, 1, 4, 5, 0, 0, AUTO, LUTRAM_FAIL_SHAPE},
      {1, 1, 4, 0, 0, 0, AUTO, CONVERTS},
      {1, 1, 0, 0, 0, 0, AUTO, LUTRAM_FAIL_SHAPE},
      {0, 0, 0, 0, 0, 0, AUTO, CONVERTS},
      {1, 1, 8, 8, 0, 0, AUTO, CONVERTS},
      {1, 1, 9, 9, 0, 0, AUTO, LUTRAM_FAIL_TOO_DEEP},
      {1, 1, 4, 4, 2, 0, AUTO, LUTRAM_FAIL_BYTE_ENABLE},
      {1, 1, 4, 4, 1, 2, AUTO, LUTRAM_FAIL_BYTE_ENABLE},
      {1, 1, 4, 4, 1, 1, CDB_RAM_BLOCK_TYPE_MEDIUM, LUTRAM_FAIL_BLOCK_TYPE_FIXED},
      {2, 1, 9, 9, 2, 2, CDB_RAM_BLOCK_TYPE_MEDIUM, LUTRAM_FAIL_SHAPE},
  };
  for (SHAPE_CASE const& c : cases) {
    CDB_ATOM_NODE* node = slice({});
    CUT_RAM_UTIL::set_data_width(node, CDB_RAM_PORT_A, c.data_a);
    CUT_RAM_UTIL::set_data_width(node, CDB_RAM_PORT_B, c.data_b);
    CUT_RAM_UTIL::set_address_width(node, CDB_RAM_PORT_A, c.address_a);
    CUT_RAM_UTIL::set_address_width(node, CDB_RAM_PORT_B, c.address_b);
    CUT_RAM_UTIL::set_byte_enable_mask_width(node, CDB_RAM_PORT_A, c.mask_a);
    CUT_RAM_UTIL::set_byte_enable_mask_width(node, CDB_RAM_PORT_B, c.mask_b);
    CUT_RAM_UTIL::set_block_type(node, c.block_type);
    EXPECT_EQ(outcome(node), c.expected) << c.data_a << "/" << c.data_b << " wide, " << c.address_a << "/"
                                         << c.address_b << " address bits, masks " << c.mask_a << "/" << c.mask_b;
  }
}

TEST_F(CutLutramConversionTest, SimpleDualPortNeedsARegisteredClearAndAnOpenMixedPortFeedThrough) {
  // The output clear on port B is refused until the output is registered too.
  EXPECT_EQ(outcome(slice({CDB_RAM_DUAL_PORT}, {CDB_RAM_DUAL_PORT, CDB_RAM_CLEAR_OUTPUT})),
            LUTRAM_FAIL_PORT_B_OUTPUT_CLEAR_UNREGISTERED);
  EXPECT_EQ(outcome(slice({CDB_RAM_DUAL_PORT}, {CDB_RAM_DUAL_PORT, CDB_RAM_CLEAR_OUTPUT, CDB_RAM_REG_DATA_OUT})),
            CONVERTS);
  for (unsigned mode : {0u, 1u, 2u, 3u}) {
    CDB_ATOM_NODE* node = slice({CDB_RAM_DUAL_PORT}, {CDB_RAM_DUAL_PORT});
    // Stores the raw number over the mode that slice() set, so that all four values can be tried:
    // 0 and 1 are refused, 2 and 3 convert.
    store().set_enum_data(node, CGA_ENUM_MIXED_PORT_FEED_THROUGH_MODE, static_cast<int>(mode));
    EXPECT_EQ(outcome(node), mode >= 2 ? CONVERTS : LUTRAM_FAIL_MIXED_PORT_FEED_THROUGH) << mode;
  }
}

// The slices stay the same throughout and only the compilation changes, so the family that counts
// here is the compilation's, not that of the atoms or the device.
TEST_F(CutLutramConversionTest, DuskavelCompilationsNeedMatchingInputAndCoreEnables) {
  CDB_ATOM_NODE* dual = slice({CDB_RAM_DUAL_PORT}, {CDB_RAM_DUAL_PORT, CDB_RAM_INPUT_CE1});
  CDB_ATOM_NODE* single = slice({CDB_RAM_SINGLE_PORT, CDB_RAM_CORE_CE2});
  // The input and core enables both use enable 2, while single has the core flag without the input
  // flag and is refused.
  CDB_ATOM_NODE* agreeing = slice({CDB_RAM_SINGLE_PORT, CDB_RAM_INPUT_CE2, CDB_RAM_CORE_CE2});
  EXPECT_EQ(outcome(dual), CONVERTS);  // no compilation
  EXPECT_EQ(outcome(single), CONVERTS);
  {
    // The inner scope ends before the Duskavel compilation starts. Otherwise this object's
    // destructor would later reset the root while the other was meant to be in force.
    COMPILATION const other(DEV_FAMILY_KESTRAMO);
    EXPECT_EQ(outcome(dual), CONVERTS);
  }
  COMPILATION const duskavel(DEV_FAMILY_DUSKAVEL);
  EXPECT_EQ(outcome(dual), LUTRAM_FAIL_PORT_B_ENABLE_CHOICE);
  EXPECT_EQ(outcome(single), LUTRAM_FAIL_PORT_A_ENABLE_CHOICE);
  EXPECT_EQ(outcome(agreeing), CONVERTS);
}

// Port A's flags alone, since port B carries none in these cases.
struct FLAGS_CASE {
  FLAGS port_a;
  int expected;
};

// An output clear, of either kind, needs a registered output. On a single-port slice old data is
// refused outright, and new data needs a registered output that is not on clock 1.
TEST_F(CutLutramConversionTest, SinglePortReadDuringWriteAndOutputClears) {
  std::vector<FLAGS_CASE> const cases = {
      {{CDB_RAM_CLEAR_OUTPUT}, LUTRAM_FAIL_OUTPUT_CLEAR_UNREGISTERED},
      {{CDB_RAM_SCLEAR_OUTPUT}, LUTRAM_FAIL_OUTPUT_CLEAR_UNREGISTERED},
      {{CDB_RAM_SCLEAR_OUTPUT, CDB_RAM_REG_DATA_OUT}, CONVERTS},
      {{CDB_RAM_SINGLE_PORT, CDB_RAM_SAME_PORT_OLD_DATA}, LUTRAM_FAIL_SAME_PORT_OLD_DATA},
      {{CDB_RAM_SINGLE_PORT, CDB_RAM_SAME_PORT_NEW_DATA}, LUTRAM_FAIL_SAME_PORT_FLOW_THROUGH_UNREGISTERED},
      {{CDB_RAM_SINGLE_PORT, CDB_RAM_SAME_PORT_NEW_DATA_2, CDB_RAM_REG_DATA_OUT}, CONVERTS},
      {{CDB_RAM_SINGLE_PORT, CDB_RAM_SAME_PORT_NEW_DATA, CDB_RAM_REG_DATA_OUT, CDB_RAM_OUTPUT_CLOCK1},
       LUTRAM_FAIL_SAME_PORT_FLOW_THROUGH_CLOCK1},
      // The read-during-write flags count only on a single-port slice.
      {{CDB_RAM_SAME_PORT_OLD_DATA}, CONVERTS},
  };
  for (FLAGS_CASE const& c : cases) {
    // The case number is the row's position in the table, found from its address.
    EXPECT_EQ(outcome(slice(c.port_a)), c.expected) << "case " << (&c - cases.data());
  }
}

TEST_F(CutLutramConversionTest, ClearedAddressRegistersAreRefusedOnDuskavelAndUnknownElsewhere) {
  CDB_ATOM_NODE* node = slice({CDB_RAM_SINGLE_PORT, CDB_RAM_CLEAR_INPUT});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(outcome(node)), "This family is not supported yet");
  // The same slice is judged again under another device, which turns the internal error into a
  // refusal. Here the device's family decides, unlike the enable checks above.
  ASSERT_TRUE(DMGR_UTILITY::create_typical_device(DEV_FAMILY_DUSKAVEL));
  EXPECT_EQ(outcome(node), LUTRAM_FAIL_INPUT_CLEAR);
  EXPECT_EQ(outcome(slice({CDB_RAM_CLEAR_INPUT})), CONVERTS);  // neither single nor dual port
}

TEST_F(CutLutramConversionTest, PortBMayReadOnClock1OnlyWhenItCarriesClock0) {
  CDB_ATOM_NODE* node = slice({}, {CDB_RAM_INPUT_CLOCK1});
  EXPECT_EQ(outcome(node), CONVERTS);  // clock 1 unconnected
  // A constant on clock 1 is no clock signal, so the slice still converts.
  input(node, DB_CLOCK1)->set_vcc();
  EXPECT_EQ(outcome(node), CONVERTS);
  CDB_ATOM_OTERM* clock = signal();
  // The constant is taken off before the real source is connected, so the term is not both tied
  // and driven.
  input(node, DB_CLOCK1)->clear_constant();
  input(node, DB_CLOCK1)->insert_fanin(clock);
  EXPECT_EQ(outcome(node), LUTRAM_FAIL_PORT_B_READ_CLOCK);
  // Both clock terms now have the same source, which makes reading on clock 1 equal to reading on
  // clock 0.
  input(node, DB_CLOCK0)->insert_fanin(clock);
  EXPECT_EQ(outcome(node), CONVERTS);
  input(node, DB_CLOCK0)->disconnect_from_source();
  // Clock 0 has just lost its source, which is the state refused above, so the conversion here is
  // due to this value.
  CFG_TEST_VALUE const allowed("allow_port_b_read_address_clk_for_lutram_conversion", "on");
  EXPECT_EQ(outcome(node), CONVERTS);
}

TEST_F(CutLutramConversionTest, PortBReadingOnEnable1NeedsTheSignalOfEnable0) {
  // Clock 1 is left unconnected, so it cannot be the cause. The refusal comes from enable 1 being
  // driven while enable 0 is not, and it shares the reason code of the clock rule.
  CDB_ATOM_NODE* kestramo = slice({}, {CDB_RAM_INPUT_CLOCK1, CDB_RAM_INPUT_CE1});
  drive(kestramo, DB_IPORT_CLOCK_ENABLE1);
  EXPECT_EQ(outcome(kestramo), LUTRAM_FAIL_PORT_B_READ_CLOCK);
  CDB_ATOM_NODE* duskavel = slice({}, {CDB_RAM_INPUT_CLOCK1, CDB_RAM_INPUT_CE1}, CDB_ATOM_DUSKAVEL_RAM_ENUM);
  drive(duskavel, DB_IPORT_CLOCK_ENABLE1);
  EXPECT_EQ(outcome(duskavel), CONVERTS);
  // Turning the value off lifts the rule for the Kestramo slice, while the Duskavel slice converts
  // without it.
  CFG_TEST_VALUE const off("disable_lutram_convert_port_b_read_clk_ena1", "off");
  EXPECT_EQ(outcome(kestramo), CONVERTS);
}

TEST_F(CutLutramConversionTest, WyvrelDataInMustBeDriven) {
  CDB_ATOM_NODE* node = slice({}, {}, CDB_ATOM_WYVREL_RAM_ENUM);
  EXPECT_EQ(outcome(node), LUTRAM_FAIL_DATA_IN_UNDRIVEN);  // no data-in term
  // A tie to a constant is not a driver, so the refusal stays until a cell feeds the term.
  input(node, DB_IPORT_83)->set_vcc();
  EXPECT_EQ(outcome(node), LUTRAM_FAIL_DATA_IN_UNDRIVEN);  // tied, without a source
  {
    CFG_TEST_VALUE const off("wy_lutram_conversion_check_datain_no_driver", "off");
    EXPECT_EQ(outcome(node), CONVERTS);
  }
  input(node, DB_IPORT_83)->insert_fanin(signal());
  EXPECT_EQ(outcome(node), CONVERTS);
  EXPECT_EQ(outcome(slice({})), CONVERTS);  // other RAM atoms need no data in
}

TEST_F(CutLutramConversionTest, EccAndIntrinsicRomsAreRefused) {
  EXPECT_EQ(outcome(slice({}, {CDB_RAM_USE_ECC})), LUTRAM_FAIL_ECC);
  EXPECT_EQ(outcome(slice({CDB_RAM_ROM})), REFUSED_SILENTLY);
  CDB_ATOM_NODE* unwritable = slice({CDB_RAM_SINGLE_PORT});
  // A single-port slice that nothing can write is treated like a ROM and refused without a reason.
  input(unwritable, DB_IPORT_90)->disconnect_from_source();
  EXPECT_EQ(outcome(unwritable), REFUSED_SILENTLY);
  // An earlier reason wins, and a null reason pointer is never written.
  EXPECT_EQ(outcome(slice({CDB_RAM_ROM, CDB_RAM_USE_ECC})), LUTRAM_FAIL_ECC);
  // The slice is refused for its ECC flag, so a reason exists to be written, but the null pointer
  // leaves nowhere to put it.
  EXPECT_FALSE(CUT_RAM_UTIL::ram_slice_can_convert_to_lutram(slice({CDB_RAM_USE_ECC}), nullptr, true, true));
}

TEST_F(CutLutramConversionTest, AConstantUpperAddressBitRefusesSilentlyWhilePlanningConverts) {
  CDB_ATOM_NODE* tied = slice({});
  // Bit 6 lies beyond the four address bits that slice() sets, so the check goes by the terms
  // present and not by the address width.
  input(tied, DB_IPORT_PORT_A_ADDRESS, 6)->set_gnd();
  EXPECT_EQ(outcome(tied), REFUSED_SILENTLY);
  CDB_ATOM_NODE* from_logic = slice({});
  // The source is a cell, not a tie, but its output is constant all the same, so the check has to
  // look through the cell.
  drive(from_logic, DB_IPORT_PORT_A_ADDRESS, 7);  // a fresh cell's mask is all zeros
  EXPECT_EQ(outcome(from_logic), REFUSED_SILENTLY);
  CDB_ATOM_NODE* low_bit = slice({});
  // A constant on bit 4 does not count as an upper bit, and the slice converts.
  input(low_bit, DB_IPORT_PORT_A_ADDRESS, 4)->set_gnd();
  EXPECT_EQ(outcome(low_bit), CONVERTS);
  CDB_ATOM_NODE* duskavel = slice({}, {}, CDB_ATOM_DUSKAVEL_RAM_ENUM);
  input(duskavel, DB_IPORT_PORT_A_ADDRESS, 5)->set_vcc();
  EXPECT_EQ(outcome(duskavel), CONVERTS);
  CFG_TEST_VALUE const off("fdrgn_perform_lutram_conversion_at_plan", "off");
  // The slice refused at the start converts once planning no longer performs the conversion.
  EXPECT_EQ(outcome(tied), CONVERTS);
}

TEST_F(CutLutramConversionTest, EnablesTiedLowAndConnectedAddressStalls) {
  CDB_ATOM_NODE* single = slice({CDB_RAM_SINGLE_PORT});
  input(single, DB_IPORT_103)->set_gnd();
  EXPECT_EQ(outcome(single), CONVERTS);  // port B's read enable counts only for dual port
  // From here each step adds a fault and leaves the earlier ones in place. The newest is reported
  // each time, which fixes the order of the checks: read enable, then write enable, then address
  // stall.
  input(single, DB_IPORT_94)->insert_fanin(signal());
  EXPECT_EQ(outcome(single), LUTRAM_FAIL_ADDRESS_STALL_CONNECTED);
  input(single, DB_IPORT_CLOCK_ENABLE2)->set_gnd();
  EXPECT_EQ(outcome(single), LUTRAM_FAIL_WRITE_ENABLE_TIED_LOW);
  input(single, DB_IPORT_91)->set_gnd();
  EXPECT_EQ(outcome(single), LUTRAM_FAIL_READ_ENABLE_TIED_LOW);

  CDB_ATOM_NODE* dual = slice({CDB_RAM_DUAL_PORT}, {CDB_RAM_DUAL_PORT});
  // The same term was harmless on the single-port slice, but on a dual-port one port B's read
  // enable must not be tied low.
  input(dual, DB_IPORT_103)->set_gnd();
  EXPECT_EQ(outcome(dual), LUTRAM_FAIL_READ_ENABLE_TIED_LOW);

  // Terms count by their use: a spare input used as enable 3 or as a stall.
  CDB_ATOM_NODE* used = slice({});
  CDB_ATOM_ITERM* spare = input(used, DB_IPORT_3662);
  spare->set_usage_as(DB_IPORT_CLOCK_ENABLE3);
  spare->set_gnd();
  EXPECT_EQ(outcome(used), LUTRAM_FAIL_WRITE_ENABLE_TIED_LOW);
  // The term is still tied to ground, yet as a stall it is refused for being connected at all, not
  // for its level.
  spare->set_usage_as(DB_IPORT_106);
  EXPECT_EQ(outcome(used), LUTRAM_FAIL_ADDRESS_STALL_CONNECTED);
  // Without a usage the term counts by its own port, which is a stall input too.
  spare->clear_usage_as();
  EXPECT_EQ(outcome(used), LUTRAM_FAIL_ADDRESS_STALL_CONNECTED);
  // The override works in both directions: used as a byte enable, the same term no longer counts
  // as a stall.
  spare->set_usage_as(DB_IPORT_PORT_A_BYTE_ENABLE);
  EXPECT_EQ(outcome(used), CONVERTS);

  CDB_ATOM_NODE* write_low = slice({});
  input(write_low, DB_IPORT_90)->disconnect_from_source();
  // The source is removed first and the tie added after it. A tied-low write enable gives a
  // reason, unlike the merely unconnected one in the ROM test.
  input(write_low, DB_IPORT_90)->set_gnd();
  EXPECT_EQ(outcome(write_low), LUTRAM_FAIL_WRITE_ENABLE_TIED_LOW);
}

TEST_F(CutLutramConversionTest, AWyvrelSliceOnEnable0RefusesAConnectedEnable0) {
  CDB_ATOM_NODE* node = wyvrel_slice({CDB_RAM_INPUT_CE0});
  EXPECT_EQ(outcome(node), CONVERTS);
  // A constant is not a connection for this rule, so the slice converts until a cell drives enable
  // 0.
  input(node, DB_IPORT_CLOCK_ENABLE0)->set_vcc();
  EXPECT_EQ(outcome(node), CONVERTS);
  input(node, DB_IPORT_CLOCK_ENABLE0)->clear_constant();
  input(node, DB_IPORT_CLOCK_ENABLE0)->insert_fanin(signal());
  EXPECT_EQ(outcome(node), LUTRAM_FAIL_ENABLE0_CONNECTED);
  // The same flag and the same driven enable on a Kestramo slice convert, so the rule belongs to
  // the Wyvrel type.
  CDB_ATOM_NODE* kestramo = slice({CDB_RAM_INPUT_CE0});
  drive(kestramo, DB_IPORT_CLOCK_ENABLE0);
  EXPECT_EQ(outcome(kestramo), CONVERTS);
  // The Wyvrel slice still has its driven enable 0, so turning this value off is what lets it
  // convert.
  CFG_TEST_VALUE const off("lutram_conversion_check_ena0_in_vt10", "off");
  EXPECT_EQ(outcome(node), CONVERTS);
}

}  // namespace
