#pragma once
// CDB_LUTMASK: the truth table of a look-up table of up to six inputs.
//
// For n inputs the low 2^n bits of the 64-bit value are used: bit j is the output for
// the input combination j, input k taking bit k of j (data a is input 0, data b
// input 1 ...). Bits above 2^n are always clear.
//
// imask(n, i) is the truth table of input i itself: the n-input function that is 1
// exactly where input i is 1. So imask(6, 0) is 0xAAAAAAAAAAAAAAAA, imask(6, 2) is
// 0xF0F0F0F0F0F0F0F0, and the inverted input is its complement (~imask(6, 0) is
// 0x5555555555555555). Every caller reads imask this way.
//
// Cofactors: make_independent_of(i) keeps the function with input i at 1,
// make_independent_of_bar(i) the function with input i at 0; both remove input i, so
// the inputs above it move down one place.
#include <cstdint>
#include <span>
#include <string>

// How a function's output follows one of its inputs.
enum CDB_UNATENESS_ENUM : int {
  CDB_UNATENESS_POSITIVE = 0,  // a rising input can only raise the output
  CDB_UNATENESS_NEGATIVE = 1,  // a rising input can only lower the output
  CDB_UNATENESS_UNKNOWN = 2,   // it can do both
  CDB_UNATENESS_NONE = 3,      // the output does not depend on the input
};

class CDB_LUTMASK {
 public:
  using INPUT_ID = unsigned;
  // The most inputs a 64-bit table holds.
  static constexpr unsigned MAX_INPUTS = 6;
  // The width of the masks the netlist builds for logic cells; 6 unless a tool sets
  // it (process-wide).
  static unsigned max_num_inputs;

  CDB_LUTMASK() = default;
  CDB_LUTMASK(unsigned num_inputs, std::uint64_t value) { set_value(num_inputs, value); }

  // Bits of the value beyond 2^num_inputs are dropped.
  void set_value(unsigned num_inputs, std::uint64_t value);
  void set_value(std::uint64_t value) { set_value(m_num_inputs, value); }
  std::uint64_t get_value() const { return m_value; }
  unsigned get_num_inputs() const { return m_num_inputs; }
  // Widening adds inputs the function does not depend on; narrowing keeps the part of
  // the table where the removed inputs are 0.
  void set_num_inputs(unsigned num_inputs);

  static CDB_LUTMASK imask(unsigned num_inputs, INPUT_ID input);
  static CDB_LUTMASK get_vcc_mask(unsigned num_inputs);
  static CDB_LUTMASK get_gnd_mask(unsigned num_inputs) { return CDB_LUTMASK(num_inputs, 0); }

  bool is_vcc() const { return m_value == full(m_num_inputs); }
  bool is_gnd() const { return m_value == 0; }
  bool get_output(unsigned combination) const { return (m_value >> combination) & 1u; }
  bool is_independent_of(INPUT_ID input) const;
  bool depends_on(INPUT_ID input) const { return !is_independent_of(input); }
  // Whether the function is one input or its complement: the input and whether it
  // is inverted, when it is. Neither pointer may be null.
  bool is_wire(INPUT_ID* input, bool* inverted) const;

  // The function of the inverted input in place of the input.
  void invert_input(INPUT_ID input);
  // The function with inputs a and b exchanged.
  void switch_inputs(INPUT_ID a, INPUT_ID b);
  // The same function with its inputs moved: what was read at input i is read at
  // mapping[i]. The mapping has one entry per input and is a permutation of them
  // (internal error otherwise).
  void rotate_inputs(std::span<INPUT_ID const> mapping);
  // The complement of the function.
  void invert() { m_value = ~m_value & full(m_num_inputs); }
  void make_independent_of(INPUT_ID input) { take_cofactor(input, true); }
  void make_independent_of_bar(INPUT_ID input) { take_cofactor(input, false); }

  // The 16-bit quarters of the table selected by the flags (quarter q is bits 16q to
  // 16q + 15), placed one after the other in ascending order: one quarter gives a
  // 4-input mask, two a 5-input mask, all four the mask itself.
  CDB_LUTMASK get_sub_lutmask_from_4luts(bool q0, bool q1, bool q2, bool q3) const;

  static CDB_UNATENESS_ENUM get_unateness(CDB_LUTMASK const& mask, INPUT_ID input);
  // The unateness of an input whose high side gives `high` and low side `low`,
  // compared only where `care` is 1. All three have the same input count.
  static CDB_UNATENESS_ENUM get_unateness(CDB_LUTMASK const& high, CDB_LUTMASK const& low,
                                          CDB_LUTMASK const& care);

  // The value in hexadecimal, upper case, one digit per four table bits (at least one).
  static std::string get_string_value(std::uint64_t value, unsigned num_inputs);
  std::string to_string() const { return get_string_value(m_value, m_num_inputs); }

  CDB_LUTMASK operator~() const {
    CDB_LUTMASK out = *this;
    out.invert();
    return out;
  }
  CDB_LUTMASK& operator&=(CDB_LUTMASK const& other);
  CDB_LUTMASK& operator|=(CDB_LUTMASK const& other);
  CDB_LUTMASK& operator^=(CDB_LUTMASK const& other);
  friend CDB_LUTMASK operator&(CDB_LUTMASK a, CDB_LUTMASK const& b) { return a &= b; }
  friend CDB_LUTMASK operator|(CDB_LUTMASK a, CDB_LUTMASK const& b) { return a |= b; }
  friend CDB_LUTMASK operator^(CDB_LUTMASK a, CDB_LUTMASK const& b) { return a ^= b; }
  friend bool operator==(CDB_LUTMASK const& a, CDB_LUTMASK const& b) {
    return a.m_num_inputs == b.m_num_inputs && a.m_value == b.m_value;
  }

  // All 2^n table bits set.
  static std::uint64_t full(unsigned num_inputs) {
    return num_inputs >= MAX_INPUTS ? ~std::uint64_t{0} : (std::uint64_t{1} << (1u << num_inputs)) - 1;
  }

 private:
  void check_input(INPUT_ID input) const;
  void check_same_width(CDB_LUTMASK const& other) const;
  void take_cofactor(INPUT_ID input, bool high);

  std::uint64_t m_value = 0;
  unsigned m_num_inputs = 0;
};
