// The soft-error counters on placed fixture netlists of a Wyvrel device (SEU family 5).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "cdb/cdb_atom_definition.h"
#include "cdb/cdb_re_routing.h"
#include "cdb_atom_store.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_atom_io_sys.h"
#include "cut_debug_output.h"
#include "cut_rpt_seu_panel_sys.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_pad.h"
#include "internal_error_catcher.h"
#include "seu_fixture.h"
#include "stdout_capture.h"
#include "wys/dbs_translator.h"

using rpt_logic_fixture::LOGIC;
using seu_fixture::current_device;
using seu_fixture::SEU_DESIGN;
using seu_fixture::values_of;
using PANEL = CUT_RPT_SEU_PANEL;

namespace {

bool contains(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

// A running total over all atoms counted so far, so one atom's share is the difference between two
// readings.
std::uint32_t used_logic_cram(CUT_SEU_VALUES const& v) {
  return v.get_bit_count_utilization(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_LOGIC_CONFIG);
}

// The LUT's bits: what the count adds to the used logic configuration.
std::uint32_t bits_of_lut(CDB_ATOM_NODE* lut, CUT_SEU_VALUES& v, std::map<long long, int>& alms) {
  std::uint32_t const before = used_logic_cram(v);
  EXPECT_TRUE(PANEL::lut_count(lut, &v, &alms));
  return used_logic_cram(v) - before;
}

// A LUT is charged 2^inputs bits, but one ALM never pays more than 64 in total. The map holds one
// entry per ALM already charged, and a later LUT in that ALM gets only what is left of the 64.
TEST(CutSeuCounting, LutsCountTheirMaskBitsAndShareAnAlmsSixtyFour) {
  SEU_DESIGN design(DEV_FAMILY_WYVREL);
  CUT_DEBUG_OUTPUT const debug;
  CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
  std::map<long long, int> alms;
  // The inputs do not simply double the charge: 2^7 would be 128, yet the result stops at 64, the
  // same as for 6 inputs.
  EXPECT_EQ(bits_of_lut(design.placed_lut(7, 8), v, alms), 64u) << "a 7-input LUT fills its ALM's mask";
  EXPECT_EQ(bits_of_lut(design.placed_lut(8, 12), v, alms), 64u) << "8 inputs count as 7";
  EXPECT_EQ(bits_of_lut(design.placed_lut(6, 0), v, alms), 64u);
  std::uint32_t beside = 0;
  // Position 2 falls in the ALM that position 0 has already filled. The LUT wants 2^5 = 32 bits,
  // but 64 - 64 leaves none, and the count prints its two limit lines. They are captured here
  // while the result is carried out through beside.
  std::string const lines = stdout_of([&] { beside = bits_of_lut(design.placed_lut(5, 2), v, alms); });
  EXPECT_EQ(beside, 0u) << "64 - 64 of the ALM's first LUT";
  EXPECT_TRUE(contains(lines, "lut mask per alm can't be greater than 64, 32, 64, \n")) << lines;
  EXPECT_TRUE(contains(lines, "lut mask per alm can't be greater than 64, bits used 0 \n")) << lines;
  // Four LUTs but three keys: the 5-input LUT found an existing entry and added none.
  EXPECT_EQ(alms.size(), 3u);

  // A wire LUT adds a fixed 8 bits and goes around the ALM bookkeeping, so it neither uses up nor
  // is limited by the 64 bits of any ALM.
  CDB_ATOM_NODE* wire = design.logic().wire_lut();
  EXPECT_EQ(bits_of_lut(wire, v, alms), 8u) << "a wire LUT's CRAM bits";
  EXPECT_EQ(alms.size(), 3u) << "a wire LUT takes no ALM";

  // Neither LUT has a placement, so both land under key -1 as if they shared an ALM. The first
  // takes 2^4 = 16 bits, and the second wants 64 but gets the remaining 48.
  EXPECT_EQ(bits_of_lut(design.logic().lut(4), v, alms), 16u);
  EXPECT_EQ(bits_of_lut(design.logic().lut(6), v, alms), 64u - 16u) << "unplaced LUTs share one key";
  EXPECT_EQ(alms.count(-1), 1u);
  EXPECT_EQ(alms.at(-1), 4) << "the ALM keeps its first LUT's inputs";

  // An atom that is not a LUT is refused with false, which lets a caller offer the same atom to
  // another count.
  EXPECT_FALSE(PANEL::lut_count(design.logic().ff(), &v, &alms));
}

// A RAM atom adds its own data bits each time, while the costs of the physical block are added
// only for the first atom found in it. Error correction leaves the used memory bits alone and
// takes them out of the mitigation figure.
TEST(CutSeuCounting, RamsOfOneBlockCountTheBlockOnceAndCorrectedBitsAreNotExposed) {
  SEU_DESIGN design(DEV_FAMILY_WYVREL);
  CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
  // Shared by all the counts below, since it is the record of blocks already charged. Clearing it
  // between calls would charge block 3 twice.
  std::vector<unsigned> blocks;
  auto const registers = [&v] {
    return v.get_bit_count_utilization(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_BLOCK_REGISTERS);
  };
  // Counts one RAM and returns only what that call added, by comparing v with a copy taken
  // beforehand. The totals in v keep growing across calls, so absolute values would depend on the
  // order of the checks.
  auto const count = [&](CDB_ATOM_NODE* ram) {
    CUT_SEU_VALUES const before = v;
    EXPECT_TRUE(PANEL::emb_count(ram, &v, &blocks));
    // The initializers below are matched to these members by position, so the two lists must stay
    // in the same order.
    struct {
      std::uint32_t cram, registers, eram, exposed;
    } added{used_logic_cram(v) - used_logic_cram(before),
            registers() - before.get_bit_count_utilization(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_BLOCK_REGISTERS),
            v.get_bit_count_utilization(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM) -
                before.get_bit_count_utilization(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM),
            v.get_bit_count_mitigation(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM) -
                before.get_bit_count_mitigation(CUT_SEU_BIT_ERAM, CUT_SEU_CAT_ERAM)};
    return added;
  };
  // Makes a new atom on each call, with 9 address bits and 20 data bits. Calling it twice with the
  // same block therefore gives two RAMs that share one block.
  auto const ram_at = [&](int block) {
    CDB_ATOM_NODE* ram = seu_fixture::medium_ram(design.logic(), CDB_ATOM_WYVREL_RAM_ENUM, 9, 20);
    ram->set_location(DEV_ELEMENT_MEDIUM_EAB, block);
    return ram;
  };
  std::uint32_t const block_cram =
      CUT_BIT_VALUE_PER_BLOCK::get_bit_value(CUT_SEU_FAMILY_5, CUT_SEU_BLOCK_MEDIUM_RAM, CUT_SEU_BIT_CRAM);
  auto const first = count(ram_at(3));
  EXPECT_EQ(first.cram, block_cram);
  // That makes 74 registers for the first RAM of a block, the base figure the cases further down
  // build on.
  EXPECT_EQ(first.registers, 20u + 20u + 9u + 9u + 16u) << "both ports' widths and the block's 16";
  // 9 address bits give 512 words of 20 bits, so 20 << 9 = 10240 bits. Nothing corrects them here,
  // so the mitigation figure is the same.
  EXPECT_EQ(first.eram, 20u << 9);
  EXPECT_EQ(first.exposed, 20u << 9);
  // Same block, another atom: the block's CRAM, the address widths and the 16 are not charged
  // again, which takes 9 + 9 + 16 = 34 off the 74. The memory bits are this atom's own and count
  // in full.
  auto const second = count(ram_at(3));
  EXPECT_EQ(second.cram, 0u);
  EXPECT_EQ(second.registers, 40u) << "only the data widths";
  EXPECT_EQ(second.eram, 20u << 9);
  EXPECT_EQ(blocks, std::vector<unsigned>{3});

  // The extra registers come on top of the 74 of an uncorrected RAM: 74 + 38 = 112 without the
  // pipeline stage and 74 + 2 = 76 with it.
  struct CASE {
    char const* name;
    bool ecc;
    int pipeline_stage;
    std::uint32_t extra_registers;
  } const cases[] = {{"no correction", false, 0, 0},
                     {"correction without the pipeline stage", true, 0, 38},
                     {"correction with the pipeline stage", true, 1, 2}};
  // Starts away from block 3 and moves on for each case, so that every RAM is the first in its
  // block. A reused block would give 40 registers instead of 74 as the base.
  int block = 10;
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* ram = ram_at(block++);
    if (c.ecc) CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_USE_ECC);
    CUT_RAM_UTIL::set_ecc_pipeline_stage_enabled(ram,
                                                 static_cast<CDB_ECC_PIPELINE_STAGE_ENABLED_ENUM>(c.pipeline_stage));
    auto const added = count(ram);
    EXPECT_EQ(added.registers, 74u + c.extra_registers) << c.name;
    EXPECT_EQ(added.eram, 20u << 9) << c.name;
    // Correction changes only this figure: the same 10240 bits still count as used just above.
    EXPECT_EQ(added.exposed, c.ecc ? 0u : 20u << 9) << c.name;
  }
  EXPECT_FALSE(PANEL::emb_count(design.logic().lut(2), &v, &blocks));
}

// The size comes from port A alone: 5 address bits and 4 data bits give 4 << 5 = 128 bits, all of
// them in both the used and the mitigation figures.
TEST(CutSeuCounting, LutRamsCountTheirPortAWords) {
  CURRENT_DEVICE const device;
  LOGIC logic;
  CDB_ATOM_NODE* lutram = logic.atom(CDB_ATOM_WYVREL_LUTRAM_ENUM);
  CUT_RAM_UTIL::set_address_width(lutram, CDB_RAM_PORT_A, 5);
  CUT_RAM_UTIL::set_data_width(lutram, CDB_RAM_PORT_A, 4);
  CFG_TEST_VALUE const show("cut_show_seu_debug_messages", "on");
  CUT_DEBUG_OUTPUT const debug;
  CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
  bool taken = false;
  std::string const lines = stdout_of([&] { taken = PANEL::lutram_count(lutram, &v, &current_device()); });
  EXPECT_TRUE(taken);
  EXPECT_EQ(v.get_bit_count_utilization(CUT_SEU_BIT_LUTRAM, CUT_SEU_CAT_MLAB), 4u << 5);
  EXPECT_EQ(v.get_bit_count_mitigation(CUT_SEU_BIT_LUTRAM, CUT_SEU_CAT_MLAB), 4u << 5);
  EXPECT_TRUE(contains(lines, "lutram address width: 5, data width: 4")) << lines;
  EXPECT_FALSE(PANEL::lutram_count(logic.lut(2), &v, &current_device()));
}

// Two banks of pads, each pad bonded to a pin of its own: bank 0 general-purpose pads,
// one of them on a configuration-only pin; bank 1 transceiver pads.
class TWO_BANKS {
 public:
  // Rewrites the pads and pins of the current device in place, so a CURRENT_DEVICE must already
  // exist. A pad's id is its position in the list: 0 to 2 are in bank 0, 3 and 4 in bank 1.
  TWO_BANKS() {
    DEV_PAD_INFO& pads = *current_device().get_pad_info();
    pads.set_int_data(DEV_PAD_INFO_INT_IO_BANK_COUNT, 2);
    pads.pads() = {pad(0, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO), pad(0, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO),
                   pad(0, DEV_PAD_BOOL_IS_GENERAL_PURPOSE_IO), pad(1, DEV_PAD_BOOL_IS_HSSI_TX),
                   pad(1, DEV_PAD_BOOL_IS_HSSI_RX)};
    std::vector<DEV_DATA>& pins = current_device().get_pkg_info()->pins();
    // The device's earlier pins have to go first, or they could be bonded to the same pad ids and
    // disturb the one-pin-per-pad pairing.
    pins.clear();
    for (int id = 0; id < 5; ++id) {
      DEV_DATA pin;
      pin.set_bool_data(DEV_PIN_BOOL_IS_BONDED, true);
      pin.set_int_data(DEV_PIN_INT_PAD_ID, id);
      pin.set_string_data(DEV_PIN_STRING_NAME, "PIN_" + std::to_string(id));
      // Only PIN_2 is configuration-only. It is the pin that the restriction setting removes from
      // the available ones.
      pin.set_bool_data(DEV_PIN_BOOL_IS_CONFIGURATION_ONLY, id == 2);
      pins.push_back(pin);
    }
  }

 private:
  // The kind is one of the DEV_PAD_BOOL_IS_ identifiers, and the flag it names is the only kind
  // flag set on the pad.
  static DEV_PAD pad(int bank, int kind) {
    DEV_PAD pad;
    pad.set_bool_data(DEV_PAD_BOOL_IS_BONDED, true);
    pad.set_bool_data(kind, true);
    pad.set_int_data(DEV_PAD_INT_IO_BANK_ID, bank);
    return pad;
  }
};

TEST(CutSeuCounting, GeneralPurposeBanksCountTheirUsedAndAvailablePins) {
  CURRENT_DEVICE const device;
  TWO_BANKS const banks;
  // Checks the fixture before the counts. If pin 3 did not lead to pad 3, or bank 1 were not seen
  // as a transceiver bank, the absence of its used pin from the totals would prove nothing.
  ASSERT_EQ(current_device().get_pkg_info()->get_list_of_pad_ids(3), std::vector<int>{3});
  ASSERT_TRUE(CUT_ATOM_IO::is_transceiver_bank(1));
  LOGIC logic;
  // Used pads, keyed by pad id: one in the general-purpose bank and one in the transceiver bank,
  // so just the first may count.
  std::map<unsigned, CDB_ATOM_NODE*> pads = {{0, logic.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM)},
                                             {3, logic.atom(CDB_ATOM_WYVREL_IO_PAD_ENUM)}};
  // One pin's share of a bank's bits, kept as a double so the fraction survives until after the
  // multiplication by the pin count. With 130 bits, 3 pins give 8.125 and truncate to 8, while
  // integer division would give 2 * 3 = 6.
  double const iocsr =
      CUT_BIT_VALUE_PER_BLOCK::get_bit_value(CUT_SEU_FAMILY_5, CUT_SEU_BLOCK_GPIO_BANK, CUT_SEU_BIT_IOCSR) / 48.0;
  double const registers =
      CUT_BIT_VALUE_PER_BLOCK::get_bit_value(CUT_SEU_FAMILY_5, CUT_SEU_BLOCK_GPIO_BANK, CUT_SEU_BIT_HARD_REGISTER) /
      48.0;
  // Bank 0 has three bonded general-purpose pads. With the restriction on, the configuration-only
  // pin is left out and two remain; bank 1 adds none in either case.
  struct CASE {
    char const* restrictions;
    int available;
  } const cases[] = {{"off", 3}, {"on", 2}};
  for (CASE const& c : cases) {
    CFG_TEST_VALUE const restricted("rpt_config_only_restrictions_for_iobank", c.restrictions);
    CUT_DEBUG_OUTPUT const debug;
    // Fresh values for each setting, because the counts add to whatever is already there.
    CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
    std::string const lines = stdout_of([&] { PANEL::gpio_count(&current_device(), &v, &pads, DEV_FAMILY_WYVREL); });
    EXPECT_EQ(v.get_bit_count_utilization(CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG),
              static_cast<std::uint32_t>(1 * iocsr))
        << "the transceiver bank's used pin adds nothing";
    EXPECT_EQ(v.get_bit_count_mitigation(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS),
              static_cast<std::uint32_t>(1 * registers));
    // The raw figure follows the available pins and so changes with the setting, while the used
    // figure above stays at one pin.
    EXPECT_EQ(v.get_bit_count_raw(CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG),
              static_cast<std::uint32_t>(c.available * iocsr))
        << c.restrictions;
    EXPECT_EQ(v.get_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS),
              static_cast<std::uint32_t>(c.available * registers));
    EXPECT_EQ(contains(lines, "Excluding PIN_2 from bank "), c.restrictions == std::string("on")) << lines;
    EXPECT_TRUE(contains(lines, "used GPIO pins 1\n")) << lines;
    EXPECT_TRUE(contains(lines, "available GPIO pins " + std::to_string(c.available) + "\n")) << lines;
  }
}

// With a default-constructed pad description the count has no banks to go through. The empty
// output shows that it does not even print its pin totals, and the raw figures stay at zero.
TEST(CutSeuCounting, PadInformationWithoutABankCountLeavesTheInputOutputCountsAtZero) {
  CURRENT_DEVICE const device;
  *current_device().get_pad_info() = DEV_PAD_INFO();
  CUT_DEBUG_OUTPUT const debug;
  CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
  std::map<unsigned, CDB_ATOM_NODE*> pads;
  std::string const lines = stdout_of([&] { PANEL::gpio_count(&current_device(), &v, &pads, DEV_FAMILY_WYVREL); });
  EXPECT_EQ(lines, "");
  EXPECT_EQ(v.get_bit_count_raw(CUT_SEU_BIT_IOCSR, CUT_SEU_CAT_IO_CONFIG), 0u);
  EXPECT_EQ(v.get_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HARD_IP_REGISTERS), 0u);
}

// An atom of the hard processor's clock and reset interface: of a type defined at run
// time whose definition names that element.
CDB_ATOM_NODE* hps_atom(CDB_ATOM_NETLIST& netlist) {
  auto const type = static_cast<CDB_ATOM_TYPE>(420);
  auto const wysiwyg = static_cast<CDB_WYSIWYG_TYPE>(420);
  // The two registrations chain the made-up WYSIWYG type to the atom type, and the atom type to
  // the element name. Both are done before the store is asked to create an atom of that type.
  CDB_ATOM_DEFINITIONS::get_instance()->register_pure_dynamic_type_for_test(type, "HPS_INTERFACE_CLOCKS_RESETS");
  DBS_TRANSLATOR::register_wysiwyg_type_for_test(wysiwyg, type);
  // Static, so the type information outlives this call along with the atom created from it.
  static WYS_ATOM_TYPE_INFO info;
  info.type = type;
  info.wysiwyg = wysiwyg;
  info.enum_name = "hard processor interface (test)";
  info.word = "hps_interface";
  CDB_ATOM_NODE* atom = CDB_ATOM_STORE::instance().create(info);
  netlist.add_node(atom);
  return atom;
}

// Presence and use are told apart by two sources: the device's element list decides the raw bits,
// and an interface atom in the netlist decides the used ones.
TEST(CutSeuCounting, HardProcessorCountsRawBitsWhenPresentAndUsedBitsWhenUsed) {
  SEU_DESIGN design(DEV_FAMILY_WYVREL);
  // One available interface element is what makes the device count as having a hard processor.
  DEV_ELEMENT_DESC hps(DEV_ELEMENT_HPS_INTERFACE_CLOCKS_RESETS);
  hps.set_int_data(DEV_ELEMENT_INT_AVAILABLE_COUNT, 1);
  current_device().get_basic_info()->add_element(hps);
  std::uint32_t const sram =
      CUT_BIT_VALUE_PER_BLOCK::get_bit_value(CUT_SEU_FAMILY_5, CUT_SEU_BLOCK_HPS, CUT_SEU_BIT_HARD_SRAM);
  std::uint32_t const ffs =
      CUT_BIT_VALUE_PER_BLOCK::get_bit_value(CUT_SEU_FAMILY_5, CUT_SEU_BLOCK_HPS, CUT_SEU_BIT_HARD_REGISTER);
  CUT_DEBUG_OUTPUT const debug;
  // The unused pass must run first: the atom added in the second pass stays in the netlist, and
  // nothing takes it out again.
  for (bool used : {false, true}) {
    if (used) hps_atom(*design.netlist());
    CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
    std::string const lines = stdout_of([&] { PANEL::hps_count(design.netlist(), &v); });
    EXPECT_EQ(v.get_bit_count_raw(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM), sram);
    EXPECT_EQ(v.get_bit_count_raw(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HPS_REGISTERS), ffs);
    EXPECT_EQ(v.get_bit_count_utilization(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM), used ? sram : 0u);
    EXPECT_EQ(v.get_bit_count_utilization(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HPS_REGISTERS), used ? ffs : 0u);
    EXPECT_EQ(v.get_bit_count_mitigation(CUT_SEU_BIT_HARD_REGISTER, CUT_SEU_CAT_HPS_REGISTERS), used ? ffs : 0u);
    // Stays at zero even in the used pass, unlike the registers: the processor's SRAM is counted
    // as used but not in the mitigation figure.
    EXPECT_EQ(v.get_bit_count_mitigation(CUT_SEU_BIT_HARD_SRAM, CUT_SEU_CAT_HPS_SRAM), 0u);
    EXPECT_TRUE(contains(lines, "there is a HPS processor on the device")) << lines;
    EXPECT_EQ(contains(lines, "the HPS Processor is being utilized"), used) << lines;
  }
}

TEST(CutSeuCounting, RegistersOfThePlacementCountAsDesignRegisters) {
  SEU_DESIGN design(DEV_FAMILY_WYVREL);
  // The atoms are not needed here afterwards; the count finds them through the netlist and the
  // placement facade.
  for (unsigned fragment : {1u, 3u, 5u}) design.placed_ff(fragment);
  CUT_DEBUG_OUTPUT const debug;
  CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
  std::string const lines =
      stdout_of([&] { PANEL::ff_count(design.netlist(), DEV_FAMILY_WYVREL, design.facade(), &v); });
  EXPECT_EQ(v.get_bit_count_utilization(CUT_SEU_BIT_USER_REGISTER, CUT_SEU_CAT_DESIGN_REGISTERS), 3u);
  EXPECT_EQ(v.get_bit_count_mitigation(CUT_SEU_BIT_USER_REGISTER, CUT_SEU_CAT_DESIGN_REGISTERS), 3u);
  // Besides the bits, each register adds its PMOS transistors to the LAB logic, hence three times
  // the per-register value.
  EXPECT_EQ(v.get_pmos_util(CUT_TRANSISTOR_LAB_LOGIC),
            3 * CUT_BIT_VALUE_PER_BLOCK::get_transistor_value(CUT_TRANSISTOR_PMOS, CUT_TRANSISTOR_PER_REGISTER));
  EXPECT_TRUE(contains(lines, "number of primary flip flops ")) << lines;
  EXPECT_TRUE(contains(lines, "number of secondary flip flops ")) << lines;
}

// Without a working width test on such a family, a DSP atom counts its elements.
TEST(CutSeuCounting, DspAtomsOfAFamilyNotAlmBasedCountTheirElements) {
  CURRENT_DEVICE const device;
  LOGIC logic;
  CDB_ATOM_NODE* mac = logic.atom(CDB_ATOM_WYVREL_MAC_ENUM);
  // Both bits must be clear for the case tested here. The checks stop the test if a new atom ever
  // starts with one of them set.
  ASSERT_FALSE(mac->test_bit(CDB_ATOM_BITS_37));
  ASSERT_FALSE(mac->test_bit(CDB_ATOM_BITS_39));
  CUT_DEBUG_OUTPUT const debug;
  CUT_SEU_VALUES v = values_of(DEV_FAMILY_PELLOR);
  bool taken = false;
  std::string lines;
  // An empty text means the count raised no internal error on the way. The result and the printed
  // lines are carried out of the nested lambdas by reference.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lines = stdout_of([&] { taken = PANEL::dsp_count(mac, &v, DEV_FAMILY_PELLOR); })), "");
  EXPECT_TRUE(taken);
  EXPECT_TRUE(
      contains(lines, "number of dsp " + std::to_string(CUT_RPT_UTILITY::get_dsp_mac_elements_used_in_atom(mac))))
      << lines;
  // A LUT is refused even for an ALM-based family, so the answer depends on the kind of atom.
  EXPECT_FALSE(PANEL::dsp_count(logic.lut(2), &v, DEV_FAMILY_WYVREL));
}

// Runs the raw count twice on one device, changing just the family argument. The difference
// between the runs isolates what Wyvrel adds: the bits of the routing elements, and a scale factor
// over the whole sum.
TEST(CutSeuCounting, WyvrelRawRoutingIsTheScaledSumOfBlockAndElementRoutingBits) {
  SEU_DESIGN design(DEV_FAMILY_WYVREL);
  auto const raw_routing = [&](DEV_FAMILY_ENUM family) {
    CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
    PANEL::get_raw_count(&current_device(), &v, design.netlist(), family, design.facade());
    return v.get_bit_count_raw(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG);
  };
  // The same device counted as another ALM family: its blocks' routing bits alone.
  std::uint32_t const per_block = raw_routing(DEV_FAMILY_KESTRAMO);
  DYGR_ROUTE_INFO const& route = *current_device().get_die_info()->get_route_info();
  std::uint32_t elements = 0;
  for (DEV_ELEMENT_ENUM e :
       {DEV_ELEMENT_LAB_LINE, DEV_ELEMENT_LEIM, DEV_ELEMENT_LOCAL_INTERCONNECT, DEV_ELEMENT_H2, DEV_ELEMENT_H3,
        DEV_ELEMENT_H4, DEV_ELEMENT_H6, DEV_ELEMENT_H10, DEV_ELEMENT_H24, DEV_ELEMENT_V2, DEV_ELEMENT_V3,
        DEV_ELEMENT_V4, DEV_ELEMENT_V12, DEV_ELEMENT_V14, DEV_ELEMENT_V16, DEV_ELEMENT_LAB_INPUT_MUX})
    elements += route.get_element_count(e) *
                CUT_BIT_VALUE_PER_BLOCK::get_routing_bits(CUT_COUNT_CONFIG_BITS, CUT_SEU_FAMILY_5, e);
  // With no elements on the die the comparison below would still hold for a count that forgot
  // them.
  ASSERT_GT(elements, 0u);
  // The sum is scaled first and truncated once. Scaling the two parts separately could lose a bit:
  // for 1 + 1 the sum gives 1.72 and so 1, while each part alone gives 0.
  EXPECT_EQ(raw_routing(DEV_FAMILY_WYVREL), static_cast<std::uint32_t>(0.86255311761 * (per_block + elements)));
}

// Routing elements of the die given the kinds and indexes listed.
std::vector<int> wires_of_kinds(std::vector<std::pair<DEV_ELEMENT_ENUM, int>> const& kinds) {
  DYGR_ROUTE_INFO& route = current_device().get_die_info()->route();
  std::vector<int> wires;
  for (auto const& [kind, index] : kinds) {
    // Numbers run upward from 100 in the order listed, so wires[i] is element 100 + i and has the
    // i-th kind. The kinds are written into the current die, which must exist before the call.
    int const wire = static_cast<int>(wires.size()) + 100;
    route.set_element_kind(static_cast<unsigned>(wire), kind, index);
    wires.push_back(wire);
  }
  return wires;
}

// Keeps the element counts and the LEIM total, in printed order, and cuts each line after its
// first ": " so that the comparison does not depend on the message prefix.
std::vector<std::string> got_lines(std::string const& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (contains(line, "Got ") || contains(line, "total LEIM")) lines.push_back(line.substr(line.find(": ") + 2));
  return lines;
}

TEST(CutSeuCounting, RoutingTraversalsCountUsedElementsAndWriteTheirLinesInOrder) {
  CURRENT_DEVICE const device;
  // The two LAB input muxes differ only in index, 79 against 80, and sit on either side of a
  // boundary: the forest traversal counts just one of them, as LEIM_INPUT. H2 appears twice to
  // show that repeated kinds add up.
  std::vector<int> const wires = wires_of_kinds({{DEV_ELEMENT_H2, 0},
                                                 {DEV_ELEMENT_V3, 0},
                                                 {DEV_ELEMENT_LEIM, 0},
                                                 {DEV_ELEMENT_LAB_INPUT_MUX, 79},
                                                 {DEV_ELEMENT_LAB_INPUT_MUX, 80},
                                                 {DEV_ELEMENT_H2, 0}});
  KGL::FOREST<int, int> forest;
  // Links all six wires into a single chain, each the child of the one before, so the traversal
  // has to go down to the last level to reach the second H2.
  int parent = forest.append_root(wires[0]);
  for (std::size_t i = 1; i < wires.size(); ++i) parent = forest.append_child(parent, wires[i]);
  // A released node must not be counted. If it were, H2 would come out as 3 instead of 2.
  int const freed = forest.append_root(wires[0]);
  forest.release_node(freed);
  CUT_DEBUG_OUTPUT const debug;
  CUT_SEU_VALUES v = values_of(DEV_FAMILY_WYVREL);
  DYGR_ROUTE_INFO const* route = current_device().get_die_info()->get_route_info();
  std::vector<std::string> const lines =
      got_lines(stdout_of([&] { PANEL::routing_network_traversal(&forest, route, &v); }));
  std::vector<std::string> const expected = {
      "Got H2 2 of",    "Got H3 0 of",   "Got H4 0 of",         "Got H6 0 of",
      "Got H10 0 of",   "Got H14 0 of",  "Got H24 0 of",        "Got H32 0 of",
      "Got V2 0 of",    "Got V4 0 of",   "Got V12 0 of",        "Got V14 0 of",
      "Got V16 0 of",   "Got V27 0 of",  "Got v3 1 of",         "Got LAB_LINE (LIM, LOCAL)? 0 of",
      "Got local 0 of", "Got LEIM 1 of", "Got LEIM_INPUT 1 of", "total LEIM 2"};
  EXPECT_EQ(lines, expected);
  auto const bits = [](DEV_ELEMENT_ENUM e) {
    return CUT_BIT_VALUE_PER_BLOCK::get_routing_bits(CUT_COUNT_CONFIG_BITS, CUT_SEU_FAMILY_5, e);
  };
  // The second mux adds no bits at all, and the first is priced as a LEIM_INPUT rather than as a
  // LAB input mux.
  std::uint32_t const used =
      2 * bits(DEV_ELEMENT_H2) + bits(DEV_ELEMENT_V3) + bits(DEV_ELEMENT_LEIM) + bits(DEV_ELEMENT_LEIM_INPUT);
  EXPECT_EQ(v.get_bit_count_utilization(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG), used);
  EXPECT_EQ(v.get_bit_count_mitigation(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG), used);

  // The routing database: its wire nodes, no block-input case, "V3" in capitals.
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(1);
  CDB_ATOM_NODE* ff = logic.ff();
  // The routing needs a real connection between two atoms, because its source and sink are made
  // from their ports.
  LOGIC::feed(lut, ff);
  CDB_RE_ROUTING routing;
  int const source = routing.insert_source(NETLIST_BUILDER::out(lut, DB_COMB_OUT)).first;
  int node = routing.insert_sink(source, NETLIST_BUILDER::in(ff, DB_DATA_IN), false);
  // Works backwards from the sink: each wire goes in above the node returned last, so the path
  // from the source runs through wires[4], wires[3] and wires[1].
  for (int wire : {wires[1], wires[3], wires[4]}) node = routing.insert_wire_as_parent(node, wire);
  // Separate values, so the bits of the forest traversal do not mix with those of the database.
  CUT_SEU_VALUES w = values_of(DEV_FAMILY_WYVREL);
  std::vector<std::string> const database_lines =
      got_lines(stdout_of([&] { PANEL::routing_netlist_traversal(&routing, route, &w); }));
  ASSERT_EQ(database_lines.size(), expected.size());
  // Positions 14 and 18 are those of the V3 and LEIM_INPUT lines in the list above; both
  // traversals print the same number of lines.
  EXPECT_EQ(database_lines[14], "Got V3 1 of");
  EXPECT_EQ(database_lines[18], "Got LEIM_INPUT 0 of");
  // Here both muxes count, each at the LAB input mux's own value, whichever side of the index
  // boundary they are on.
  EXPECT_EQ(w.get_bit_count_utilization(CUT_SEU_BIT_CRAM, CUT_SEU_CAT_ROUTING_CONFIG),
            bits(DEV_ELEMENT_V3) + 2 * bits(DEV_ELEMENT_LAB_INPUT_MUX));
}

}  // namespace
