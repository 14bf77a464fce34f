#pragma once
// Time and frequency values of the settings ("10 ns", "250 MHz") and data rates
// ("6500 Mbps"): an exact amount (a reduced fraction) in a unit of acf_time_units.def,
// the units the parameter store's time values use. Unit 0 is a plain number: a time in
// picoseconds where a time is meant, and in arithmetic the other operand's base unit
// (ps for times, Hz for frequencies, bps for data rates).
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>

#include "cga/cga_interface.h"

enum ACF_TIME_UNIT_ENUM : int {
  ACF_TIME_UNIT_NONE = 0,
#define ACF_TIME_UNIT(number, NAME, text, scale) ACF_TIME_UNIT_##NAME = number,
#define ACF_RATE_UNIT(number, NAME, text, bits_per_second) ACF_TIME_UNIT_##NAME = number,
#include "acf_time_units.def"
};

class BIG_TIME {
 public:
  using TIME_UNIT = ACF_TIME_UNIT_ENUM;
  // The value no delay: the smallest 32-bit number plus one.
  static constexpr int NO_DELAY = -2147483647;

  // An invalid value.
  BIG_TIME() = default;
  template <std::integral INTEGER>
  BIG_TIME(INTEGER amount, int unit) : BIG_TIME(static_cast<__int128>(amount), 1, unit) {}
  // The amount counts as the shortest decimal that reads back as it.
  BIG_TIME(double amount, int unit);
  // Reads "<number> [unit]" (blanks allowed between; the unit ignoring case; a
  // bare number is in nanoseconds). Text that does not read gives an invalid value.
  explicit BIG_TIME(std::string_view text) : BIG_TIME(text, true) {}
  // With `unit_in_text`, the text form above; without, a bare number read as a plain
  // number (unit 0).
  BIG_TIME(std::string_view text, bool unit_in_text);
  explicit BIG_TIME(CGA_TIME_VALUE const& value) : BIG_TIME(value.amount, value.unit) {}
  // Whether an amount of a unit (0 or a unit of acf_time_units.def) is a value that the
  // arithmetic and comparisons hold exactly: its decimal, in its kind's base unit, has a
  // numerator and a denominator of at most 63 bits.
  static bool holds_exactly(double amount, int unit);

  bool is_valid() const { return m_valid; }
  bool is_frequency() const;
  // The amount in the value's unit, rounded to a double.
  double get_amount() const;
  ACF_TIME_UNIT_ENUM get_unit() const { return m_unit; }
  // The time in picoseconds; a frequency gives its period; 0 for an invalid value,
  // a data rate and a frequency of 0.
  double get_picoseconds() const;
  // The time in the timing model's delay units (picoseconds), rounded to the
  // nearest (halves away from zero); NO_DELAY for an invalid value, a data rate or
  // one beyond 32 bits.
  int convert_to_tsm_delay() const;
  CGA_TIME_VALUE to_cga_time_value() const { return CGA_TIME_VALUE{get_amount(), m_unit}; }

  // "10 ns": the amount as the shortest text that reads back, a blank, the unit.
  std::string to_string() const;
  // A text that BIG_TIME(text, true) reads back as this amount and unit: the amount's
  // exact decimal digits, a blank, the unit ("2.5 ns"); "" for an invalid value, which
  // reads back as invalid. An amount without a decimal of at most 18 places (a third)
  // reads back as the nearest one, and a plain number reads back in nanoseconds.
  std::string to_raw_string() const;
  // The value in its own unit with that many decimals: "6250.00 Mbps".
  std::string to_string(int decimals) const;
  // The value in `unit` (a time in a frequency unit, or the reverse, through its
  // reciprocal; a data rate only in a rate unit) with `precision` decimals, a blank
  // and the unit's text. Without `fixed`, trailing zeros and a trailing point are
  // dropped. "" for an invalid value, a unit of another kind and a zero's reciprocal.
  std::string to_string(TIME_UNIT unit, int precision, bool fixed) const;
  // As above without the blank and the unit's text: "3125.00".
  std::string to_string_without_unit(TIME_UNIT unit, int precision, bool fixed) const;
  std::string to_string_without_unit(TIME_UNIT unit, int decimals) const {
    return to_string_without_unit(unit, decimals, true);
  }
  // The decimals that show the finest step of the unit's kind (1 fs, 1 µHz, 1 bps)
  // exactly in `unit`; 0 for unit 0.
  static int get_max_precision_for(TIME_UNIT unit);

  // Reads a number as an amount of `unit`. With `unit_in_text`, a unit written after
  // the number ("6500 Mbps") is taken instead. False, the value unchanged, for text
  // that does not read.
  bool set_time(std::string_view text, TIME_UNIT unit, bool unit_in_text);

  // Exact arithmetic. A sum or difference is in the left operand's unit (the right's
  // when the left is a plain number); values of different kinds are an internal error,
  // an invalid operand gives an invalid result.
  BIG_TIME operator*(std::int64_t factor) const;
  BIG_TIME operator*(int factor) const { return *this * std::int64_t{factor}; }
  BIG_TIME operator*(double factor) const;
  BIG_TIME operator/(std::int64_t divisor) const;
  BIG_TIME operator/(int divisor) const { return *this / std::int64_t{divisor}; }
  BIG_TIME operator+(BIG_TIME const& other) const;
  BIG_TIME operator-(BIG_TIME const& other) const { return *this + -other; }
  BIG_TIME operator-() const;
  // The integer quotient of two values of one kind, truncated toward zero.
  std::int64_t operator/(BIG_TIME const& other) const;
  // What remains of the value after the quotient's multiple of `other`.
  BIG_TIME operator%(BIG_TIME const& other) const;

  // Values of one kind compare exactly by size (frequencies by hertz, not by period);
  // kinds order invalid values first, then times, frequencies and data rates.
  bool operator<(BIG_TIME const& other) const { return compare(other) < 0; }
  bool operator<=(BIG_TIME const& other) const { return compare(other) <= 0; }
  bool operator>(BIG_TIME const& other) const { return compare(other) > 0; }
  bool operator>=(BIG_TIME const& other) const { return compare(other) >= 0; }
  bool operator==(BIG_TIME const& other) const { return compare(other) == 0; }
  bool operator!=(BIG_TIME const& other) const { return compare(other) != 0; }

 private:
  BIG_TIME(__int128 numerator, __int128 denominator, int unit);
  int compare(BIG_TIME const& other) const;

  __int128 m_numerator = 0;
  std::int64_t m_denominator = 1;
  ACF_TIME_UNIT_ENUM m_unit = ACF_TIME_UNIT_NONE;
  bool m_valid = false;
};
