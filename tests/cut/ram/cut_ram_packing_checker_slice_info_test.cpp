// The RAM packer's slice and group records.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "cdb/cdb_atom_term.h"
#include "cut_ram_packing_checker_slice_info_sys.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "ram_fixture.h"

namespace {

using namespace ram_fixture;
using SLICE = CUT_RAM_PACKING_CHECKER_SLICE_INFO;
using GROUP = CUT_RAM_PACKING_GROUP_INFO;
using TERMS = std::vector<CDB_ATOM_ITERM*>;

// Supplies input terms in the states the byte-enable comparison tells apart: driven by a signal,
// tied to a constant, and unconnected.
struct CutRamPackingRecordsTest : RamTest {
  CDB_ATOM_NODE* ram = atom(CDB_ATOM_WYVREL_RAM_ENUM);
  unsigned short next_index = 0;

  // A byte-enable term of the RAM, driven by the source.
  CDB_ATOM_ITERM* enable(CDB_ATOM_OTERM* source) {
    // The running index gives each byte enable its own place on the port, so repeated calls do not
    // ask for the same term twice.
    CDB_ATOM_ITERM* term = ram->create_input_term(DB_IPORT_PORT_A_BYTE_ENABLE, next_index++);
    // A null source leaves the term without a fanin, which is the unconnected case and also the
    // starting point for a constant.
    if (source) term->insert_fanin(source);
    return term;
  }
  CDB_ATOM_ITERM* constant(bool vcc) {
    CDB_ATOM_ITERM* term = enable(nullptr);
    vcc ? term->set_vcc() : term->set_gnd();
    return term;
  }
  // A new cell per call, so two signals have different sources and compare as different.
  CDB_ATOM_OTERM* signal() { return atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)->create_output_term(DB_COMB_OUT); }

  // Widths and masks are set on a slice first, because a group takes them from the slice it is
  // constructed with. The 1 and 2 are its group number and marker, and the list of node ids is
  // empty.
  static GROUP group(unsigned width_a, unsigned width_b, unsigned mask_a, unsigned mask_b) {
    SLICE slice;
    slice.set_data_width(width_a, CDB_RAM_PORT_A);
    slice.set_data_width(width_b, CDB_RAM_PORT_B);
    slice.set_byte_ena_mask_width(mask_a, CDB_RAM_PORT_A);
    slice.set_byte_ena_mask_width(mask_b, CDB_RAM_PORT_B);
    return GROUP(slice, 1, 2, {});
  }
};

TEST_F(CutRamPackingRecordsTest, ADefaultSliceIsAnOpenEmptyRecord) {
  SLICE const slice;
  EXPECT_EQ(slice.get_block_type(), CDB_RAM_BLOCK_TYPE_AUTO);
  EXPECT_EQ(slice.get_mixed_port_feed_through_mode(), CDB_RAM_FEED_THROUGH_MODE_DONT_CARE);
  for (CDB_RAM_PORT_ENUM port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B}) {
    EXPECT_EQ(slice.get_ram_mode(port), CUT_RAM_MODE());
    EXPECT_EQ(slice.get_ram_mode(port).size(), 93u);
    EXPECT_EQ(slice.get_data_width(port), 0u);
    // The default is 1, not 0: the value depends on the port's flags, and a port without the
    // old-data flag reports 1.
    EXPECT_EQ(slice.get_feed_through_mode(port), 1u);
    EXPECT_FALSE(slice.address_stall_is_connected(port));
  }
  EXPECT_TRUE(slice.get_iterms().empty());
  EXPECT_EQ(slice.atom, nullptr);
  GROUP const group;
  // A group built without a slice carries the largest 32-bit value as its marker, while the
  // constructor taking a slice stores the marker it is given.
  EXPECT_EQ(group.group_marker, INT32_MAX);
  EXPECT_EQ(group.get_total_data_width(CDB_RAM_PORT_B), 0u);
}

TEST_F(CutRamPackingRecordsTest, PerPortFieldsAreKeptApartAndOnlyPortsAAndBAreValid) {
  SLICE slice;
  slice.set_ram_mode(CUT_RAM_MODE{CDB_RAM_SAME_PORT_OLD_DATA, CDB_RAM_DUAL_PORT}, CDB_RAM_PORT_B);
  slice.set_last_address(511, CDB_RAM_PORT_A);
  slice.set_address_stall(true, CDB_RAM_PORT_B);
  EXPECT_EQ(slice.get_last_address(CDB_RAM_PORT_A), 511u);
  EXPECT_EQ(slice.get_last_address(CDB_RAM_PORT_B), 0u);
  EXPECT_TRUE(slice.address_stall_is_connected(CDB_RAM_PORT_B));
  EXPECT_FALSE(slice.address_stall_is_connected(CDB_RAM_PORT_A));
  // Port B was given CDB_RAM_SAME_PORT_OLD_DATA above, which turns the default 1 into 0. No
  // separate feed-through value was set.
  EXPECT_EQ(slice.get_feed_through_mode(CDB_RAM_PORT_B), 0u);
  EXPECT_TRUE(slice.ram_mode_is(CDB_RAM_DUAL_PORT, CDB_RAM_PORT_B));
  EXPECT_TRUE(slice.ram_mode_is(CUT_RAM_MODE{CDB_RAM_ROM, CDB_RAM_DUAL_PORT}, CDB_RAM_PORT_B));
  EXPECT_FALSE(slice.ram_mode_is(CUT_RAM_MODE{CDB_RAM_ROM, CDB_RAM_DUAL_PORT}, CDB_RAM_PORT_A));

  // These records take one port at a time. CDB_RAM_PORT_BOTH, which CUT_RAM_UTIL accepts for
  // setting and clearing flags, is an internal error here for readers and writers alike.
  char const* const bad_port = "port == CDB_RAM_PORT_A || port == CDB_RAM_PORT_B";
  EXPECT_EQ(INTERNAL_ERROR_TEXT(slice.get_data_width(CDB_RAM_PORT_BOTH)), bad_port);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(slice.set_address_stall(true, CDB_RAM_PORT_UNKNOWN)), bad_port);
  GROUP group;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(group.add_data_width(4, CDB_RAM_PORT_BOTH)), bad_port);
}

TEST_F(CutRamPackingRecordsTest, TermsAppendAndAreFoundByTheirRankAmongTheirPortType) {
  // The port indexes 1, 4 and 6 have gaps on purpose, so that a lookup by index and a lookup by
  // rank give different answers.
  CDB_ATOM_ITERM* d1 = ram->create_input_term(DB_IPORT_83, 1);
  CDB_ATOM_ITERM* d4 = ram->create_input_term(DB_IPORT_83, 4);
  CDB_ATOM_ITERM* d6 = ram->create_input_term(DB_IPORT_83, 6);
  CDB_ATOM_ITERM* clock = ram->create_input_term(DB_CLOCK0);
  SLICE slice;
  slice.set_iterms({d1, clock});
  // The second call adds to the list instead of replacing it. The clock now stands between the
  // data terms, and ranks have to skip it: d6 is fourth in the list but has rank 2 among its own
  // type.
  slice.set_iterms({d4, d6});
  EXPECT_EQ(slice.get_iterms(), (TERMS{d1, clock, d4, d6}));
  EXPECT_EQ(slice.get_input_term_by_type(DB_IPORT_83, 0), d1);
  EXPECT_EQ(slice.get_input_term_by_type(DB_IPORT_83, 2), d6);
  EXPECT_EQ(slice.get_input_term_by_type(DB_IPORT_83, 3), nullptr);
  EXPECT_EQ(slice.get_input_term_by_type(DB_CLOCK0, 0), clock);
  // The enum's end value is accepted as a type that no term has, and the answer is null rather
  // than an error.
  EXPECT_EQ(slice.get_input_term_by_type(dsym_get_max_enum<DB_INPUT_PORT_TYPE>(), 0), nullptr);
}

TEST_F(CutRamPackingRecordsTest, AGroupStartsFromItsFirstSliceAndAddsWidths) {
  SLICE slice;
  slice.node_id = 7;
  slice.set_data_width(16, CDB_RAM_PORT_A);
  slice.set_data_width(8, CDB_RAM_PORT_B);
  slice.set_block_type(CDB_RAM_BLOCK_TYPE_MEDIUM);
  // The constructor also seeds the totals with the slice's widths, 16 and 8, so the first slice
  // must not be added again by the caller.
  GROUP group(slice, 3, -5, {7});
  EXPECT_EQ(group.node_id, 7u);
  EXPECT_EQ(group.get_block_type(), CDB_RAM_BLOCK_TYPE_MEDIUM);
  EXPECT_EQ(group.group_number, 3u);
  EXPECT_EQ(group.group_marker, -5);
  group.add_node_id(9);
  EXPECT_EQ(group.node_ids, (std::vector<std::int32_t>{7, 9}));
  // Adding a slice adds both of its widths: port A goes from 16 to 32, and port B from 8 to 16.
  // The 4 added next brings port B to 20.
  group.add_data_width(slice);
  group.add_data_width(4, CDB_RAM_PORT_B);
  EXPECT_EQ(group.get_total_data_width(CDB_RAM_PORT_A), 32u);
  EXPECT_EQ(group.get_total_data_width(CDB_RAM_PORT_B), 20u);
  EXPECT_EQ(group.get_data_width(CDB_RAM_PORT_A), 16u);  // the first slice's own
}

TEST_F(CutRamPackingRecordsTest, SlicesOnEquivalentByteEnablesShareOneEntry) {
  CDB_ATOM_OTERM* be0 = signal();
  CDB_ATOM_OTERM* be1 = signal();
  GROUP group;
  // The return value tells whether an equivalent entry already existed. False means a new entry
  // was opened with this slice count.
  EXPECT_FALSE(group.add_byte_enable_and_slice_count_info({enable(be0), constant(true)}, {enable(be1)}, 4));
  // The same source inverted, the same constant level, the same port-B signal.
  CDB_ATOM_ITERM* inverted = enable(be0);
  // Inversion is not part of the comparison; the same source is enough for the two terms to count
  // as equivalent.
  inverted->set_invert(true);
  EXPECT_TRUE(group.add_byte_enable_and_slice_count_info({inverted, constant(true)}, {enable(be1)}, 5));
  ASSERT_EQ(group.byte_enable_groups.size(), 1u);
  // The slice counts of joined calls are summed: 4 from the first and 5 from the second.
  EXPECT_EQ(group.byte_enable_groups[0].second, 9u);

  // Not equivalent: one more term on port B, another constant, logic against a constant.
  EXPECT_FALSE(group.add_byte_enable_and_slice_count_info({enable(be0), constant(true)}, {enable(be1), enable(be1)}, 1));
  EXPECT_FALSE(group.add_byte_enable_and_slice_count_info({enable(be0), constant(false)}, {enable(be1)}, 1));
  EXPECT_FALSE(group.add_byte_enable_and_slice_count_info({enable(be0), enable(be1)}, {enable(be1)}, 1));
  // Each of the three refusals opened an entry of its own beside the first, which makes four.
  EXPECT_EQ(group.byte_enable_groups.size(), 4u);

  // Unconnected and missing terms are equivalent; empty lists match.
  EXPECT_FALSE(group.add_byte_enable_and_slice_count_info({enable(nullptr)}, {}, 2));
  // A null pointer in the list matches an unconnected term, so the count of 3 joins the 2 already
  // there.
  EXPECT_TRUE(group.add_byte_enable_and_slice_count_info({nullptr}, {}, 3));
  EXPECT_EQ(group.byte_enable_groups.back().second, 5u);
  EXPECT_FALSE(group.add_byte_enable_and_slice_count_info({enable(be0)}, {}, 1));
}

// Inputs first: widths, masks, number of enable terms per port and slices. The last three are the
// two counts and the ratio expected back.
struct BYTE_ENABLE_CASE {
  unsigned width_a, width_b, mask_a, mask_b;
  unsigned terms_a, terms_b, slice_count;
  unsigned expected_a, expected_b, expected_ratio;
};

// Data width divided by mask width gives the bits per enable. At 9 bits, as in 18/2 or 36/4, the
// terms themselves are counted. Otherwise the slices are split into blocks of nine, and the wider
// port's count is multiplied by the ratio of the widths: 19 slices make 3 blocks, and 32/8 = 4
// gives 12 on port B.
TEST_F(CutRamPackingRecordsTest, AGroupCountsByteSizedEnablesByTermAndOthersByBlocksOfNineSlices) {
  std::vector<BYTE_ENABLE_CASE> const cases = {
      {18, 18, 2, 2, 2, 2, 1, 2, 2, 1},    // 9 bits an enable
      {36, 9, 4, 1, 4, 1, 1, 4, 1, 4},     // port A byte-sized
      {8, 32, 0, 0, 1, 1, 19, 3, 12, 4},   // no masks: ceil(19 / 9) blocks, port B the wider
      {32, 16, 2, 1, 1, 1, 10, 4, 2, 2},   // 16 bits an enable, port A the wider
      {32, 0, 2, 0, 1, 0, 9, 1, 0, 1},     // no port B width: ratio 1
  };
  for (BYTE_ENABLE_CASE const& c : cases) {
    GROUP g = group(c.width_a, c.width_b, c.mask_a, c.mask_b);
    // The terms are null because just their number matters to the count.
    g.add_byte_enable_and_slice_count_info(TERMS(c.terms_a, nullptr), TERMS(c.terms_b, nullptr), c.slice_count);
    // No row expects 99, so an output left unwritten is noticed.
    std::uint32_t a = 99, b = 99;
    EXPECT_EQ(g.get_num_ram_group_byte_enables(a, b), c.expected_ratio) << c.width_a << "/" << c.width_b;
    EXPECT_EQ(a, c.expected_a) << c.width_a << "/" << c.width_b;
    EXPECT_EQ(b, c.expected_b) << c.width_a << "/" << c.width_b;
  }
}

TEST_F(CutRamPackingRecordsTest, PowerSettingsCompareIgnoringCase) {
  GROUP group;
  group.power_optimize_setting = "possible";
  group.power_optimization_mode = "Balancer";
  EXPECT_TRUE(group.possibly_power_optimize());
  EXPECT_FALSE(group.dont_power_optimize());
  EXPECT_TRUE(group.use_balancer_power_optimization());
  EXPECT_FALSE(group.use_default_power_optimization());
  group.power_optimization_mode = "auto";
  EXPECT_TRUE(group.use_default_power_optimization());
  group.power_optimization_mode = "ALL";
  EXPECT_TRUE(group.use_extra_power_optimization());
  // "ON" counts only as the setting, and empty texts answer false.
  group.power_optimization_mode = "ON";
  group.power_optimize_setting.clear();
  // One expression covers the five queries: a single true among them fails the check.
  EXPECT_FALSE(group.dont_power_optimize() || group.possibly_power_optimize() ||
               group.use_default_power_optimization() || group.use_extra_power_optimization() ||
               group.use_balancer_power_optimization());
  group.power_optimize_setting = "On";
  EXPECT_TRUE(group.dont_power_optimize());
}

}  // namespace
