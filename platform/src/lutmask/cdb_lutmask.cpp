/*
 * Computes with truth tables of up to six inputs, each held in one 64-bit word. Bit j is the
 * output for the combination in which input i has the value of bit i of j, so a table of n inputs
 * fills the low 2^n bits, and the operations count on the bits above being zero. Masking with an
 * entry of INPUT_PATTERNS splits a table into the halves where that input is 1 and where it is 0.
 * Widths and input numbers are checked before a shift depends on them, and a bad one raises an
 * internal error.
 */
#include "lutmask/cdb_lutmask.h"

#include <string>

#include "kerr/kerr_internal_error.h"

// This starts at the hard limit, but the width checks below compare with the constant MAX_INPUTS,
// so changing it does not move them.
unsigned CDB_LUTMASK::max_num_inputs = CDB_LUTMASK::MAX_INPUTS;

namespace {

// The six-input table of input i itself.
constexpr std::uint64_t INPUT_PATTERNS[CDB_LUTMASK::MAX_INPUTS] = {
    0xAAAAAAAAAAAAAAAAull, 0xCCCCCCCCCCCCCCCCull, 0xF0F0F0F0F0F0F0F0ull,
    0xFF00FF00FF00FF00ull, 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull,
};

// Seven inputs would need 128 table bits, twice what the word holds.
void check_width(unsigned num_inputs) {
  if (num_inputs > CDB_LUTMASK::MAX_INPUTS) KINTERNAL_ERROR("num_inputs <= CDB_LUTMASK::MAX_INPUTS");
}

// The table with the combinations j and j ^ (1 << input) exchanged.
std::uint64_t flip(std::uint64_t value, unsigned input) {
  // For input 0 the shift is 1: the table 0x8, true when inputs 0 and 1 are both 1, becomes 0x4,
  // true when input 0 is 0 and input 1 is 1.
  unsigned const shift = 1u << input;
  std::uint64_t const high = INPUT_PATTERNS[input];
  return ((value & high) >> shift) | ((value & ~high) << shift);
}

}  // namespace

void CDB_LUTMASK::set_value(unsigned num_inputs, std::uint64_t value) {
  check_width(num_inputs);
  m_num_inputs = num_inputs;
  m_value = value & full(num_inputs);
}

// Narrowing keeps the low part of the table, which is the function with the dropped inputs at 0.
void CDB_LUTMASK::set_num_inputs(unsigned num_inputs) {
  check_width(num_inputs);
  std::uint64_t value = m_value & full(num_inputs);
  // Each added input doubles the table by repeating it, so the output does not depend on the new
  // input: 0x8 with two inputs becomes 0x88 with three.
  for (unsigned n = m_num_inputs; n < num_inputs; ++n) value |= value << (1u << n);
  m_num_inputs = num_inputs;
  m_value = value & full(num_inputs);
}

CDB_LUTMASK CDB_LUTMASK::imask(unsigned num_inputs, INPUT_ID input) {
  check_width(num_inputs);
  if (input >= num_inputs) KINTERNAL_ERROR("input < num_inputs");
  return CDB_LUTMASK(num_inputs, INPUT_PATTERNS[input]);
}

CDB_LUTMASK CDB_LUTMASK::get_vcc_mask(unsigned num_inputs) {
  check_width(num_inputs);
  return CDB_LUTMASK(num_inputs, full(num_inputs));
}

void CDB_LUTMASK::check_input(INPUT_ID input) const {
  if (input >= m_num_inputs) KINTERNAL_ERROR("input < get_num_inputs()");
}

void CDB_LUTMASK::check_same_width(CDB_LUTMASK const& other) const {
  if (m_num_inputs != other.m_num_inputs) KINTERNAL_ERROR("get_num_inputs() == other.get_num_inputs()");
}

// An input has no influence exactly when toggling it in all combinations leaves the table as it
// was: 0x88 with three inputs does not change when input 2 is flipped.
bool CDB_LUTMASK::is_independent_of(INPUT_ID input) const {
  check_input(input);
  return flip(m_value, input) == m_value;
}

// True when the output just follows one input or its inverse: with three inputs, 0xCC is input 1
// and 0x33 is input 1 inverted. A constant table is no wire, and then the two results are left
// unwritten.
bool CDB_LUTMASK::is_wire(INPUT_ID* input, bool* inverted) const {
  if (!input || !inverted) KINTERNAL_ERROR("input && inverted");
  std::uint64_t const all = full(m_num_inputs);
  for (INPUT_ID i = 0; i < m_num_inputs; ++i) {
    std::uint64_t const wire = INPUT_PATTERNS[i] & all;
    if (m_value != wire && m_value != (~wire & all)) continue;
    *input = i;
    *inverted = m_value != wire;
    return true;
  }
  return false;
}

void CDB_LUTMASK::invert_input(INPUT_ID input) {
  check_input(input);
  m_value = flip(m_value, input) & full(m_num_inputs);
}

void CDB_LUTMASK::switch_inputs(INPUT_ID a, INPUT_ID b) {
  check_input(a);
  check_input(b);
  if (a == b) return;
  std::uint64_t value = 0;
  unsigned const size = 1u << m_num_inputs;
  for (unsigned j = 0; j < size; ++j) {
    unsigned const bit_a = (j >> a) & 1u;
    unsigned const bit_b = (j >> b) & 1u;
    // Clears both positions and puts each bit in the other's place: with a = 0 and b = 2,
    // combination 1 moves to combination 4.
    unsigned const swapped = (j & ~((1u << a) | (1u << b))) | (bit_a << b) | (bit_b << a);
    value |= ((m_value >> j) & 1u) << swapped;
  }
  m_value = value;
}

// Old input i becomes input mapping[i]: with {1, 2, 0}, combination 1 moves to 2 and combination 4
// moves to 1.
void CDB_LUTMASK::rotate_inputs(std::span<INPUT_ID const> mapping) {
  if (mapping.size() != m_num_inputs) KINTERNAL_ERROR("mapping.size() == get_num_inputs()");
  // One bit for each target already taken. With as many entries as inputs and no target twice, the
  // mapping is a permutation, so no two combinations land on the same bit.
  unsigned seen = 0;
  for (INPUT_ID to : mapping) {
    if (to >= m_num_inputs || (seen >> to) & 1u) KINTERNAL_ERROR("The input mapping is a permutation of the inputs");
    seen |= 1u << to;
  }
  std::uint64_t value = 0;
  unsigned const size = 1u << m_num_inputs;
  for (unsigned j = 0; j < size; ++j) {
    unsigned moved = 0;
    for (unsigned i = 0; i < m_num_inputs; ++i) moved |= ((j >> i) & 1u) << mapping[i];
    value |= ((m_value >> j) & 1u) << moved;
  }
  m_value = value;
}

// Fixes the input at a constant and removes it, so the inputs above it move down by one. The input
// check also rules out a table without inputs, whose size could not be halved.
void CDB_LUTMASK::take_cofactor(INPUT_ID input, bool high) {
  check_input(input);
  unsigned const size = 1u << (m_num_inputs - 1);
  unsigned const low_bits = (1u << input) - 1;
  std::uint64_t value = 0;
  for (unsigned j = 0; j < size; ++j) {
    // Opens a gap at the removed input and fills it with the constant: for input 1 held high, new
    // combination 2 reads old combination 6.
    unsigned const full_index = ((j & ~low_bits) << 1) | (j & low_bits) | (high ? 1u << input : 0u);
    value |= ((m_value >> full_index) & 1u) << j;
  }
  m_num_inputs -= 1;
  m_value = value;
}

// Cuts the table into 16-bit quarters, one for each four-input table, and packs the selected ones
// together in ascending order. With q0 and q2 of a six-input table the result has five inputs, and
// its input 4 chooses between the two. None or three selected is an internal error, since their
// total size is no table size.
CDB_LUTMASK CDB_LUTMASK::get_sub_lutmask_from_4luts(bool q0, bool q1, bool q2, bool q3) const {
  bool const selected[4] = {q0, q1, q2, q3};
  std::uint64_t value = 0;
  unsigned count = 0;
  for (unsigned q = 0; q < 4; ++q) {
    if (!selected[q]) continue;
    if (16 * q + 15 >= (1u << m_num_inputs)) KINTERNAL_ERROR("sub-LUT beyond the mask's inputs");
    value |= ((m_value >> (16 * q)) & 0xFFFFu) << (16 * count);
    ++count;
  }
  switch (count) {
    case 1:
      return CDB_LUTMASK(4, value);
    case 2:
      return CDB_LUTMASK(5, value);
    case 4:
      return CDB_LUTMASK(6, value);
    default:
      KINTERNAL_ERROR("get_sub_lutmask_from_4luts takes one, two or four sub-LUTs");
  }
}

namespace {

// Equality is tested first because equal tables would pass both tests after it. Positive means
// that high is 1 wherever low is 1, so raising the input never lowers the output.
CDB_UNATENESS_ENUM compare(std::uint64_t high, std::uint64_t low) {
  if (high == low) return CDB_UNATENESS_NONE;
  if ((low & ~high) == 0) return CDB_UNATENESS_POSITIVE;
  if ((high & ~low) == 0) return CDB_UNATENESS_NEGATIVE;
  return CDB_UNATENESS_UNKNOWN;
}

}  // namespace

CDB_UNATENESS_ENUM CDB_LUTMASK::get_unateness(CDB_LUTMASK const& mask, INPUT_ID input) {
  mask.check_input(input);
  std::uint64_t const pattern = INPUT_PATTERNS[input] & full(mask.m_num_inputs);
  // Both cofactors aligned on the combinations where the input is 0.
  std::uint64_t const high = (mask.m_value & pattern) >> (1u << input);
  // For the two-input table 0x8 and input 0, high is 0x4 and low is 0, which is positive; for 0x6
  // they are 0x1 and 0x4, neither covers the other, and the answer is unknown.
  std::uint64_t const low = mask.m_value & ~pattern;
  return compare(high, low);
}

CDB_UNATENESS_ENUM CDB_LUTMASK::get_unateness(CDB_LUTMASK const& high, CDB_LUTMASK const& low,
                                              CDB_LUTMASK const& care) {
  high.check_same_width(low);
  high.check_same_width(care);
  // Combinations outside care become 0 on both sides and so cannot affect the answer.
  return compare(high.m_value & care.m_value, low.m_value & care.m_value);
}

std::string CDB_LUTMASK::get_string_value(std::uint64_t value, unsigned num_inputs) {
  check_width(num_inputs);
  // Four table bits make one digit, and tables of fewer than two inputs still get one. Leading
  // zeros are kept: the value 8 with three inputs gives 08.
  unsigned const digits = num_inputs <= 2 ? 1 : (1u << num_inputs) / 4;
  static char const HEX[] = "0123456789ABCDEF";
  std::string text(digits, '0');
  for (unsigned d = 0; d < digits; ++d) text[digits - 1 - d] = HEX[(value >> (4 * d)) & 0xFu];
  return text;
}

CDB_LUTMASK& CDB_LUTMASK::operator&=(CDB_LUTMASK const& other) {
  check_same_width(other);
  m_value &= other.m_value;
  return *this;
}

// Equal widths keep the result within this table; a wider operand could set bits above its 2^n
// combinations.
CDB_LUTMASK& CDB_LUTMASK::operator|=(CDB_LUTMASK const& other) {
  check_same_width(other);
  m_value |= other.m_value;
  return *this;
}

CDB_LUTMASK& CDB_LUTMASK::operator^=(CDB_LUTMASK const& other) {
  check_same_width(other);
  m_value ^= other.m_value;
  return *this;
}
