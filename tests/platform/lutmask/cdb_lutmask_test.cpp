// LUT-mask truth tables: single-input masks, input edits, cofactors, sub-LUTs, unateness.
#include <gtest/gtest.h>

#include <vector>

#include "internal_error_catcher.h"
#include "lutmask/cdb_lutmask.h"

namespace {

using MASK = CDB_LUTMASK;

// Bit i of a mask is the output when the inputs spell i in binary, input 0 being the lowest bit.
// The table of input k therefore has bit i set where bit k of i is set: for input 3 of 4 those are
// entries 8 to 15, giving 0xFF00.
TEST(LutMask, ImaskIsTheTableOfTheInputItself) {
  struct CASE {
    unsigned inputs, input;
    std::uint64_t value;
  };
  CASE const cases[] = {
      {6, 0, 0xAAAAAAAAAAAAAAAAull}, {6, 1, 0xCCCCCCCCCCCCCCCCull}, {6, 2, 0xF0F0F0F0F0F0F0F0ull},
      {6, 5, 0xFFFFFFFF00000000ull}, {4, 3, 0xFF00}, {4, 1, 0xCCCC}, {2, 0, 0xA}, {1, 0, 0x2},
  };
  for (CASE const& c : cases) {
    MASK const mask = MASK::imask(c.inputs, c.input);
    EXPECT_EQ(mask.get_value(), c.value) << c.inputs << " inputs, input " << c.input;
    EXPECT_EQ(mask.get_num_inputs(), c.inputs);
  }
  EXPECT_EQ((~MASK::imask(6, 0)).get_value(), 0x5555555555555555ull);
  // Inputs count from 0, so 6 is one past the last; the expected text is the condition that
  // failed.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(MASK::imask(6, 6)), "input < num_inputs");
}

// A mask of n inputs has 2^n entries and higher bits are dropped: two inputs keep four bits, so
// 0xFF becomes 0xF. With three inputs 0x7F lacks entry 7 and is not constant one.
TEST(LutMask, ValuesAreCutToTheInputCount) {
  EXPECT_EQ(MASK(2, 0xFF).get_value(), 0xFu);
  EXPECT_TRUE(MASK::get_vcc_mask(3).is_vcc());
  EXPECT_EQ(MASK::get_vcc_mask(3).get_value(), 0xFFu);
  EXPECT_TRUE(MASK::get_gnd_mask(6).is_gnd());
  EXPECT_FALSE(MASK(3, 0x7F).is_vcc());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(MASK(7, 0)), "num_inputs <= CDB_LUTMASK::MAX_INPUTS");
  EXPECT_EQ(MASK::max_num_inputs, 6u);
}

// Inverting an input swaps the entries whose indexes differ only in that input's bit. For 0x80 and
// input 1, entry 7 (binary 111) moves to entry 5 (101), which is 0x20.
TEST(LutMask, InvertInput) {
  struct CASE {
    unsigned inputs;
    std::uint64_t value;
    unsigned input;
    std::uint64_t expected;
  };
  CASE const cases[] = {
      {6, 0xAAAAAAAAAAAAAAAAull, 0, 0x5555555555555555ull},
      {4, 0xFF00, 3, 0x00FF},
      {3, 0x80, 1, 0x20},  // a & b & c becomes a & !b & c
      {6, 0x8000000000000000ull, 5, 0x0000000080000000ull},
  };
  for (CASE const& c : cases) {
    MASK mask(c.inputs, c.value);
    mask.invert_input(c.input);
    EXPECT_EQ(mask.get_value(), c.expected) << std::hex << c.value;
    // The swap undoes itself, so a second inversion must bring the first table back.
    mask.invert_input(c.input);
    EXPECT_EQ(mask.get_value(), c.value);
  }
}

// Switching two inputs exchanges their bits in each entry's index. 0x20 is entry 5 (binary 101);
// exchanging bits 0 and 1 gives entry 6 (110), which is 0x40. Naming the same input twice changes
// nothing.
TEST(LutMask, SwitchInputs) {
  struct CASE {
    unsigned inputs;
    std::uint64_t value;
    unsigned a, b;
    std::uint64_t expected;
  };
  CASE const cases[] = {
      {4, 0xAAAA, 0, 3, 0xFF00},
      {3, 0x20, 0, 1, 0x40},  // a & !b & c becomes b & !a & c
      {6, 0xF0F0F0F0F0F0F0F0ull, 2, 2, 0xF0F0F0F0F0F0F0F0ull},
      {6, 0xAAAAAAAAAAAAAAAAull, 5, 0, 0xFFFFFFFF00000000ull},
  };
  for (CASE const& c : cases) {
    MASK mask(c.inputs, c.value);
    mask.switch_inputs(c.a, c.b);
    EXPECT_EQ(mask.get_value(), c.expected) << std::hex << c.value;
  }
}

TEST(LutMask, RotateInputsMovesEachInputToItsNewPlace) {
  struct CASE {
    unsigned inputs;
    std::uint64_t value;
    // Element i is the new position of input i. With {1, 2, 0}, entry 5 has inputs 0 and 2 set;
    // they go to positions 1 and 0, so the entry becomes 3 and the mask 0x08.
    std::vector<unsigned> mapping;
    std::uint64_t expected;
  };
  CASE const cases[] = {
      {6, 0xAAAAAAAAAAAAAAAAull, {3, 0, 1, 2, 4, 5}, 0xFF00FF00FF00FF00ull},  // a is read at d
      {3, 0x20, {1, 2, 0}, 0x08},                                            // a & !b & c becomes b & !c & a
      {4, 0x8000, {0, 1, 2, 3}, 0x8000},
      {5, 0xFFFF0000, {4, 3, 2, 1, 0}, 0xAAAAAAAA},
  };
  for (CASE const& c : cases) {
    MASK mask(c.inputs, c.value);
    mask.rotate_inputs(c.mapping);
    EXPECT_EQ(mask.get_value(), c.expected) << std::hex << c.value;
    EXPECT_EQ(mask.get_num_inputs(), c.inputs);
  }
  MASK mask(4, 0x1234);
  // One map uses position 0 twice, one names position 4 of a four-input mask, and one is too
  // short. They must be refused before the mask is touched, which the unchanged 0x1234 at the end
  // shows.
  std::vector<unsigned> const repeated = {0, 0, 1, 2}, wide = {0, 1, 2, 4}, short_map = {0, 1, 2};
  for (auto const* mapping : {&repeated, &wide}) {
    EXPECT_EQ(INTERNAL_ERROR_TEXT(mask.rotate_inputs(*mapping)), "The input mapping is a permutation of the inputs");
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(mask.rotate_inputs(short_map)), "mapping.size() == get_num_inputs()");
  EXPECT_EQ(mask.get_value(), 0x1234u);
}

// A mask is independent of an input when both values of that input give the same output, so a
// constant depends on none. Asking about an input the mask lacks is an error, not a yes.
TEST(LutMask, Dependence) {
  MASK const c_input = MASK::imask(6, 2);
  EXPECT_FALSE(c_input.is_independent_of(2));
  for (unsigned i : {0u, 1u, 3u, 4u, 5u}) EXPECT_TRUE(c_input.is_independent_of(i)) << i;
  EXPECT_TRUE(MASK::get_vcc_mask(4).is_independent_of(0));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(MASK(2, 0x8).is_independent_of(2)), "input < get_num_inputs()");
}

TEST(LutMask, Wires) {
  struct CASE {
    MASK mask;
    bool wire;
    unsigned input;
    bool inverted;
  };
  CASE const cases[] = {
      {MASK::imask(6, 3), true, 3, false},
      {~MASK::imask(6, 5), true, 5, true},
      {MASK::imask(2, 1), true, 1, false},
      {~MASK::imask(1, 0), true, 0, true},
      {MASK::imask(6, 0) & MASK::imask(6, 1), false, 0, false},
      {MASK::get_vcc_mask(6), false, 0, false},
      {MASK::get_gnd_mask(3), false, 0, false},
      {MASK(0, 1), false, 0, false},  // no inputs: a constant
  };
  for (CASE const& c : cases) {
    // Both start with wrong values, 99 and the opposite polarity, so a wire that leaves them
    // unwritten fails. For masks that are not wires their contents are not checked.
    unsigned input = 99;
    bool inverted = !c.inverted;
    EXPECT_EQ(c.mask.is_wire(&input, &inverted), c.wire) << c.mask.to_string();
    if (!c.wire) continue;
    EXPECT_EQ(input, c.input) << c.mask.to_string();
    EXPECT_EQ(inverted, c.inverted) << c.mask.to_string();
  }
}

// A cofactor fixes one input and drops it, so the result has one input fewer and the inputs above
// it move down by one. For 0xCA and input 0, the odd entries 1, 3, 5, 7 read 1, 1, 0, 1 and pack
// to 0xB; the even ones read 0, 0, 0, 1 and pack to 0x8.
TEST(LutMask, Cofactors) {
  // mux: c ? b : a
  struct CASE {
    MASK mask;
    unsigned input;
    MASK high, low;
  };
  CASE const cases[] = {
      {MASK(3, 0xCA), 2, MASK::imask(2, 1), MASK::imask(2, 0)},
      {MASK(2, 0x8), 0, MASK::imask(1, 0), MASK::get_gnd_mask(1)},
      {MASK(3, 0xCA), 0, MASK(2, 0xB), MASK(2, 0x8)},  // over (b, c): a=1 gives !c | b, a=0 gives b & c
  };
  for (CASE const& c : cases) {
    MASK high = c.mask;
    // This keeps the half where the input is 1, and the bar form below keeps the half where it is
    // 0. Both change the mask in place, hence a fresh copy for each.
    high.make_independent_of(c.input);
    MASK low = c.mask;
    low.make_independent_of_bar(c.input);
    EXPECT_EQ(high, c.high) << std::hex << c.mask.get_value() << " input " << c.input;
    EXPECT_EQ(low, c.low) << std::hex << c.mask.get_value() << " input " << c.input;
  }
}

// A six-input mask is four 16-bit tables, q0 being the lowest. Chosen quarters are packed together
// in rising order, so q0 and q2 of this mask give 0x33331111 with five inputs.
TEST(LutMask, SubLutsOfFour) {
  MASK const mask(6, 0x4444333322221111ull);
  struct CASE {
    bool q0, q1, q2, q3;
    MASK expected;
  };
  CASE const cases[] = {
      {true, false, false, false, MASK(4, 0x1111)},
      {false, false, false, true, MASK(4, 0x4444)},
      {true, false, true, false, MASK(5, 0x33331111)},
      {false, true, false, true, MASK(5, 0x44442222)},
      {true, true, true, true, mask},
  };
  for (CASE const& c : cases) EXPECT_EQ(mask.get_sub_lutmask_from_4luts(c.q0, c.q1, c.q2, c.q3), c.expected);
  EXPECT_EQ(MASK(5, 0x22221111).get_sub_lutmask_from_4luts(false, true, false, false), MASK(4, 0x2222));
  // Three quarters make 48 entries, which is no power of two, so no input count fits them.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(mask.get_sub_lutmask_from_4luts(true, true, true, false)),
            "get_sub_lutmask_from_4luts takes one, two or four sub-LUTs");
  // Five inputs hold 32 entries, just q0 and q1, so q2 does not exist here.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(MASK(5, 0).get_sub_lutmask_from_4luts(false, false, true, false)),
            "sub-LUT beyond the mask's inputs");
}

// Positive means that raising the input can only raise the output, negative that it can only lower
// it, none that the output ignores it. Unknown means both happen: raising the mux select raises
// the output when a=0 and b=1, and lowers it when a=1 and b=0.
TEST(LutMask, Unateness) {
  struct CASE {
    MASK mask;
    unsigned input;
    CDB_UNATENESS_ENUM expected;
  };
  CASE const cases[] = {
      {MASK(2, 0x8), 0, CDB_UNATENESS_POSITIVE},            // a & b
      {MASK(1, 0x1), 0, CDB_UNATENESS_NEGATIVE},            // !a
      {MASK(2, 0x6), 1, CDB_UNATENESS_UNKNOWN},             // a ^ b
      {MASK::imask(2, 0), 1, CDB_UNATENESS_NONE},           // a, asked about b
      {MASK(3, 0xCA), 2, CDB_UNATENESS_UNKNOWN},            // mux select
      {MASK(3, 0xCA), 1, CDB_UNATENESS_POSITIVE},           // mux data
      {~MASK::imask(6, 4), 4, CDB_UNATENESS_NEGATIVE},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(MASK::get_unateness(c.mask, c.input), c.expected) << std::hex << c.mask.get_value() << " " << c.input;
  }
  MASK const vcc = MASK::get_vcc_mask(6);
  MASK const gnd = MASK::get_gnd_mask(6);
  // The first mask stands for the input at 1, the second for the input at 0, and the third picks
  // the entries that count. With gnd as the third nothing is compared, so even vcc against gnd
  // gives none.
  EXPECT_EQ(MASK::get_unateness(vcc, gnd, vcc), CDB_UNATENESS_POSITIVE);
  EXPECT_EQ(MASK::get_unateness(gnd, vcc, vcc), CDB_UNATENESS_NEGATIVE);
  EXPECT_EQ(MASK::get_unateness(vcc, gnd, gnd), CDB_UNATENESS_NONE);
  EXPECT_EQ(MASK::get_unateness(MASK::imask(6, 0), MASK::imask(6, 1), vcc), CDB_UNATENESS_UNKNOWN);
}

// Widening repeats the table so that the new inputs do not matter: 0x8 becomes 0x8888. Narrowing
// keeps the low entries, those where the dropped inputs are 0, so input 2 of 4 (0xF0F0) cut to two
// inputs leaves 0.
TEST(LutMask, WideningAndNarrowing) {
  MASK and2(2, 0x8);
  and2.set_num_inputs(4);
  EXPECT_EQ(and2, MASK(4, 0x8888));
  EXPECT_TRUE(and2.is_independent_of(3));
  MASK c_input = MASK::imask(4, 2);
  c_input.set_num_inputs(2);
  EXPECT_EQ(c_input, MASK(2, 0x0));
  and2.set_num_inputs(2);
  EXPECT_EQ(and2, MASK(2, 0x8));
}

TEST(LutMask, BitwiseOperatorsNeedEqualWidths) {
  MASK const a = MASK::imask(4, 0);
  MASK const b = MASK::imask(4, 1);
  EXPECT_EQ((a & b).get_value(), 0x8888u);
  EXPECT_EQ((a | b).get_value(), 0xEEEEu);
  EXPECT_EQ((a ^ b).get_value(), 0x6666u);
  EXPECT_EQ((~MASK(4, 0x00FF)).get_value(), 0xFF00u);
  // The width is part of equality: the same bits over four and five inputs are different
  // functions.
  EXPECT_NE(MASK(4, 0xAAAA), MASK(5, 0xAAAA));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(MASK(4, 0) & MASK(5, 0)), "get_num_inputs() == other.get_num_inputs()");
}

// One hex digit shows four entries and leading zeros are kept, so the length follows from the
// input count: 16 digits for six inputs, two for three. Below two inputs there is still one digit.
TEST(LutMask, HexText) {
  struct CASE {
    std::uint64_t value;
    unsigned inputs;
    char const* text;
  };
  CASE const cases[] = {
      {0xAAAAAAAAAAAAAAAAull, 6, "AAAAAAAAAAAAAAAA"},
      {0x0000000000000001ull, 6, "0000000000000001"},
      {0xFF00, 4, "FF00"},
      {0x96, 3, "96"},
      {0x8, 2, "8"},
      {0x1, 0, "1"},
  };
  for (CASE const& c : cases) EXPECT_EQ(MASK::get_string_value(c.value, c.inputs), c.text);
}

}  // namespace
