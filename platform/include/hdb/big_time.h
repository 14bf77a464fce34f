#pragma once
// Time and frequency values of the settings ("10 ns", "250 MHz") and data rates
// ("6500 Mbps"): an amount in a unit of acf_time_units.def, the units the parameter
// store's time values use.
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

  BIG_TIME() = default;
  BIG_TIME(double amount, ACF_TIME_UNIT_ENUM unit) : m_amount(amount), m_unit(unit) {}
  // Reads "<number> [unit]" (blanks allowed between; the unit ignoring case; a
  // bare number is in nanoseconds). Text that does not read gives an invalid value.
  explicit BIG_TIME(std::string_view text);
  explicit BIG_TIME(CGA_TIME_VALUE const& value)
      : m_amount(value.amount), m_unit(ACF_TIME_UNIT_ENUM(value.unit)) {}

  bool is_valid() const { return m_unit != ACF_TIME_UNIT_NONE; }
  bool is_frequency() const;
  double get_amount() const { return m_amount; }
  ACF_TIME_UNIT_ENUM get_unit() const { return m_unit; }
  // The time in picoseconds; a frequency gives its period; 0 for an invalid value
  // and a frequency of 0.
  double get_picoseconds() const;
  // The time in the timing model's delay units (picoseconds), rounded to the
  // nearest; NO_DELAY for an invalid value or one beyond 32 bits.
  int convert_to_tsm_delay() const;
  CGA_TIME_VALUE to_cga_time_value() const { return CGA_TIME_VALUE{m_amount, m_unit}; }
  // "10 ns": the amount as the shortest text that reads back, a blank, the unit.
  std::string to_string() const;
  // "6250.00 Mbps": the amount with that many decimals, a blank, the unit.
  std::string to_string(int decimals) const;
  // The value as an amount of `unit` with that many decimals ("3125.00"); "" for an
  // invalid value or a unit of another kind (time, frequency, data rate).
  std::string to_string_without_unit(TIME_UNIT unit, int decimals) const;
  // Reads a number as an amount of `unit`. With `unit_in_text`, a unit written after
  // the number ("6500 Mbps") is taken instead. False, the value unchanged, for text
  // that does not read.
  bool set_time(std::string_view text, TIME_UNIT unit, bool unit_in_text);

  // Values of one kind compare by size (frequencies by hertz, not by period); kinds
  // order invalid values first, then times, frequencies and data rates.
  bool operator<(BIG_TIME const& other) const;
  BIG_TIME operator*(double factor) const { return BIG_TIME(m_amount * factor, m_unit); }

 private:
  double m_amount = 0;
  ACF_TIME_UNIT_ENUM m_unit = ACF_TIME_UNIT_NONE;
};
