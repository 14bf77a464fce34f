/*
 * Keeps a time, frequency, data rate or plain number as an exact fraction with a unit, so that
 * sums and comparisons lose nothing to floating point. Text and doubles enter through
 * read_decimal, and the fraction constructor reduces and stores the result. Conversions, sums and
 * comparisons first scale the amount by its unit's factor into picoseconds, hertz or bits per
 * second, then work on FRACTION values; where a result needs a unit, it is divided by that unit's
 * factor. Unreadable input leaves a value invalid, while a sum of different kinds or a division by
 * zero raises an internal error.
 */
#include "hdb/big_time.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "kerr/kerr_internal_error.h"
#include "ktl/ktl_ascii.h"

namespace {

using INT128 = __int128;

// Kinds in the order values of different kinds compare; a plain number has none.
enum UNIT_KIND : int { KIND_NONE, KIND_TIME, KIND_FREQUENCY, KIND_RATE };

// One row of the unit table. The sign of scale only tells times from frequencies; base_factor
// takes its absolute value.
struct UNIT_ROW {
  ACF_TIME_UNIT_ENUM unit;
  std::string_view text;
  double scale;  // picoseconds, minus hertz, or bits per second
  UNIT_KIND kind;
};

// Built from the .def list by the two macros. A time or frequency row gets its kind from the sign
// of its scale, so a frequency must be listed with a negative one; a rate is positive too and
// therefore needs its own macro.
constexpr UNIT_ROW l_units[] = {
#define ACF_TIME_UNIT(number, NAME, text, scale) {ACF_TIME_UNIT_##NAME, text, scale, scale > 0 ? KIND_TIME : KIND_FREQUENCY},
#define ACF_RATE_UNIT(number, NAME, text, bits_per_second) {ACF_TIME_UNIT_##NAME, text, bits_per_second, KIND_RATE},
#include "acf_time_units.def"
};

// Returns nullptr for a unit outside the table; callers use that both to refuse unknown units and
// to recognise a plain number.
UNIT_ROW const* find_unit(int unit) {
  for (UNIT_ROW const& row : l_units)
    if (row.unit == unit) return &row;
  return nullptr;
}

UNIT_KIND kind_of(int unit) {
  UNIT_ROW const* row = find_unit(unit);
  return row ? row->kind : KIND_NONE;
}

// An exact fraction: the denominator positive and at most 64 bits, both reduced.
struct FRACTION {
  INT128 numerator = 0;
  INT128 denominator = 1;
};

INT128 absolute(INT128 value) { return value < 0 ? -value : value; }

// Euclid's algorithm on the magnitudes. It gives 1 rather than 0 when both are zero, so callers
// can divide by the result without a test.
INT128 gcd(INT128 a, INT128 b) {
  a = absolute(a);
  b = absolute(b);
  while (b != 0) {
    INT128 const rest = a % b;
    a = b;
    b = rest;
  }
  return a == 0 ? 1 : a;
}

// Overflow is an internal error here rather than a wrapped result; code that must only report
// failure uses the builtin directly instead.
INT128 checked_product(INT128 a, INT128 b) {
  INT128 product = 0;
  if (__builtin_mul_overflow(a, b, &product)) KINTERNAL_ERROR("BIG_TIME value beyond 128 bits");
  return product;
}

INT128 checked_sum(INT128 a, INT128 b) {
  INT128 sum = 0;
  if (__builtin_add_overflow(a, b, &sum)) KINTERNAL_ERROR("BIG_TIME value beyond 128 bits");
  return sum;
}

// Brings a fraction into the form the rest relies on: the sign in the numerator, lowest terms, and
// a denominator that fits std::int64_t. For example 6/-4 becomes -3/2, and 0/5 becomes 0/1.
FRACTION reduced(INT128 numerator, INT128 denominator) {
  if (denominator == 0) KINTERNAL_ERROR("BIG_TIME division by zero");
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  INT128 const divisor = gcd(numerator, denominator);
  FRACTION const result{numerator / divisor, denominator / divisor};
  // Checked after reduction, so a large denominator is accepted when it cancels down far enough.
  if (result.denominator > std::numeric_limits<std::int64_t>::max())
    KINTERNAL_ERROR("BIG_TIME denominator beyond 64 bits");
  return result;
}

// Cancels crosswise before multiplying, which keeps the intermediate products small. For 10^12/1
// times 1/1000 the common 1000 goes first, leaving 10^9/1.
FRACTION product(FRACTION const& a, FRACTION const& b) {
  INT128 const first = gcd(a.numerator, b.denominator);
  INT128 const second = gcd(b.numerator, a.denominator);
  return reduced(checked_product(a.numerator / first, b.numerator / second),
                 checked_product(a.denominator / second, b.denominator / first));
}

// Uses the least common denominator to delay overflow: for 1/4 + 1/6 the common divisor is 2, so
// the numerator is 1*3 + 1*2 = 5 over 4*3 = 12.
FRACTION sum(FRACTION const& a, FRACTION const& b) {
  INT128 const common = gcd(a.denominator, b.denominator);
  INT128 const numerator = checked_sum(checked_product(a.numerator, b.denominator / common),
                                       checked_product(b.numerator, a.denominator / common));
  return reduced(numerator, checked_product(a.denominator, b.denominator / common));
}

// A zero fraction has no reciprocal and ends in the division by zero error of reduced, so callers
// that may meet zero test for it first.
FRACTION reciprocal(FRACTION const& a) { return reduced(a.denominator, a.numerator); }

// Cross multiplication keeps the order only because both denominators are positive.
int compare_fractions(FRACTION const& a, FRACTION const& b) {
  INT128 const left = checked_product(a.numerator, b.denominator);
  INT128 const right = checked_product(b.numerator, a.denominator);
  return left < right ? -1 : left > right ? 1 : 0;
}

// The size of one of the unit in its kind's base unit (ps, Hz, bps); 1 for a plain number.
FRACTION base_factor(int unit) {
  UNIT_ROW const* row = find_unit(unit);
  if (!row) return {1, 1};
  double const size = std::abs(row->scale);
  if (size >= 1) return {static_cast<INT128>(std::llround(size)), 1};
  // A size below 1 is turned into a whole denominator, so 0.001 becomes exactly 1/1000 instead of
  // the nearest double.
  return {1, static_cast<INT128>(std::llround(1 / size))};
}

constexpr INT128 PICOSECONDS_HERTZ = 1'000'000'000'000;  // 1 s in ps, 1 THz in Hz

// The finest step of a kind in its base unit: 1 fs, 1 µHz, 1 bps.
FRACTION finest_step(UNIT_KIND kind) {
  switch (kind) {
    case KIND_TIME:
      return {1, 1000};
    case KIND_FREQUENCY:
      return {1, 1'000'000};
    default:
      return {1, 1};
  }
}

// Exponents up to 38 fit 128 bits; a larger one raises the error in checked_product.
INT128 power_of_ten(int exponent) {
  INT128 power = 1;
  for (int i = 0; i < exponent; ++i) power = checked_product(power, 10);
  return power;
}

constexpr int MAX_DECIMALS = 18;        // a denominator of 10^18 fits 64 bits
constexpr int MAX_MANTISSA_DIGITS = 36;  // fits 128 bits with room for a product

// The exact value of a decimal number as from_chars reads it ("-1.25e3"); false when
// it does not fit. Digits beyond what a 128-bit mantissa holds, and decimals below
// 10^-18, are rounded away.
bool read_decimal(std::string_view text, FRACTION& value) {
  std::size_t at = 0;
  bool const negative = at < text.size() && text[at] == '-';
  if (negative) ++at;
  INT128 mantissa = 0;
  int exponent = 0;
  int digits = 0;
  bool round_up = false;
  bool seen_point = false;
  for (; at < text.size(); ++at) {
    char const c = text[at];
    if (c == '.' && !seen_point) {
      seen_point = true;
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) break;
    if (digits < MAX_MANTISSA_DIGITS) {
      mantissa = mantissa * 10 + (c - '0');
      // Leading zeros do not use up mantissa digits, though they still move the exponent: 0.00012
      // gives mantissa 12 and exponent -5.
      if (mantissa != 0) ++digits;
      if (seen_point) --exponent;
    } else {
      // Only the first dropped digit decides the rounding; setting digits past the limit below
      // keeps later ones from being looked at.
      if (digits == MAX_MANTISSA_DIGITS && !round_up && c >= '5') round_up = true;
      // A dropped digit before the point still multiplies the value by ten, while one after the
      // point changes nothing.
      if (!seen_point) ++exponent;
      digits = MAX_MANTISSA_DIGITS + 1;
    }
  }
  if (round_up) ++mantissa;
  if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
    int written = 0;
    std::string_view const rest = text.substr(at + 1);
    // from_chars for integers does not accept a plus sign, but to_chars writes exponents such as
    // e+20, so it is skipped here.
    char const* begin = rest.data() + (!rest.empty() && rest.front() == '+');
    if (std::from_chars(begin, rest.data() + rest.size(), written).ec != std::errc()) return false;
    // Bounds the exponent before it is added, which also limits the rounding loop below.
    if (written > 1000 || written < -1000) return false;
    exponent += written;
  }
  // Removes one decimal per pass until 18 remain: 12e-19 becomes 1e-18. The sign is applied only
  // afterwards, so that adding 5 rounds the magnitude.
  for (; exponent < -MAX_DECIMALS; ++exponent) mantissa = (mantissa + 5) / 10;
  if (negative) mantissa = -mantissa;
  // Zero is settled first, since 0e50 is a valid zero although its exponent would be refused
  // below.
  if (mantissa == 0) {
    value = {};
  } else if (exponent >= 0) {
    INT128 scaled = 0;
    // The exponent is tested before power_of_ten runs, so an oversized number returns false
    // instead of raising an internal error.
    if (exponent > 38 || __builtin_mul_overflow(mantissa, power_of_ten(exponent), &scaled)) return false;
    value = {scaled, 1};
  } else {
    // The exponent is at least -18 here, so the denominator fits 64 bits and reduced accepts it.
    value = reduced(mantissa, power_of_ten(-exponent));
  }
  return true;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The number at the start of the text and what follows it, trimmed; false when no
// finite number that fits starts it.
bool split_amount(std::string_view text, FRACTION& amount, std::string_view& rest) {
  text = trimmed(text);
  double approximate = 0;
  // from_chars only settles how much of the text is a number; its double is discarded and
  // read_decimal reads the same characters exactly. For "2.5 ns" the length is 3, the amount 5/2
  // and the rest "ns".
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), approximate);
  // from_chars also accepts "inf" and "nan", which have no fraction.
  if (error != std::errc() || !std::isfinite(approximate)) return false;
  std::size_t const length = end - text.data();
  if (!read_decimal(text.substr(0, length), amount)) return false;
  rest = trimmed(text.substr(length));
  return true;
}

UNIT_ROW const* find_unit_text(std::string_view text) {
  for (UNIT_ROW const& row : l_units)
    if (ktl_ascii_equal_ignoring_case(row.text, text)) return &row;
  return nullptr;
}

// Expects a value that is not negative. The digits come out lowest first and are reversed; the do
// loop makes 0 give "0" instead of an empty string.
std::string digits_of(INT128 value) {
  std::string text;
  do {
    text += static_cast<char>('0' + static_cast<int>(value % 10));
    value /= 10;
  } while (value != 0);
  std::reverse(text.begin(), text.end());
  return text;
}

// The fraction with `precision` decimals, halves rounded away from zero; without
// `fixed`, trailing zeros and a trailing point dropped.
std::string decimal_text(FRACTION const& value, int precision, bool fixed) {
  precision = std::max(precision, 0);
  INT128 const magnitude = absolute(value.numerator);
  std::string digits = digits_of(magnitude / value.denominator);
  std::size_t const whole = digits.size();
  // Long division: each pass yields one decimal. The remainder stays below a 64-bit denominator,
  // so multiplying it by 10 cannot overflow.
  INT128 rest = magnitude % value.denominator;
  for (int i = 0; i < precision; ++i) {
    rest *= 10;
    digits += static_cast<char>('0' + static_cast<int>(rest / value.denominator));
    rest %= value.denominator;
  }
  std::size_t point = whole;
  // Rounds up when the remainder is at least half, carrying through nines. For 9.996 with 2
  // decimals the digits 999 become 000, a 1 goes in front and the point moves from 1 to 2, giving
  // 10.00.
  if (2 * rest >= value.denominator) {
    std::size_t at = digits.size();
    while (at > 0 && digits[at - 1] == '9') digits[--at] = '0';
    if (at == 0) {
      digits.insert(digits.begin(), '1');
      ++point;
    } else {
      ++digits[at - 1];
    }
  }
  // Taken after rounding, so that -0.001 with 2 decimals prints as 0.00 without a minus sign.
  bool const zero = digits.find_first_not_of('0') == std::string::npos;
  if (precision > 0) digits.insert(point, 1, '.');
  // Needs a point in the text: with precision 0 the trailing zeros belong to the whole part, and
  // 100 must not become 1.
  if (!fixed && precision > 0) {
    digits.erase(digits.find_last_not_of('0') + 1);
    if (digits.back() == '.') digits.pop_back();
  }
  return value.numerator < 0 && !zero ? "-" + digits : digits;
}

}  // namespace

// The constructor that the text and double constructors and the arithmetic end in. An unknown unit
// returns before m_valid is set; a zero denominator is an internal error.
BIG_TIME::BIG_TIME(INT128 numerator, INT128 denominator, int unit) {
  if (unit != ACF_TIME_UNIT_NONE && !find_unit(unit)) return;
  FRACTION const value = reduced(numerator, denominator);
  m_numerator = value.numerator;
  // The narrowing loses nothing, because reduced has checked the 64-bit limit.
  m_denominator = static_cast<std::int64_t>(value.denominator);
  m_unit = ACF_TIME_UNIT_ENUM(unit);
  m_valid = true;
}

// Goes through the shortest decimal text that reads back as the same double, so 0.1 is stored as
// 1/10 and not as its binary approximation.
BIG_TIME::BIG_TIME(double amount, int unit) {
  if (!std::isfinite(amount)) return;
  char buffer[64];
  auto const end = std::to_chars(buffer, buffer + sizeof buffer, amount).ptr;
  FRACTION value;
  if (!read_decimal(std::string_view(buffer, end - buffer), value)) return;
  *this = BIG_TIME(value.numerator, value.denominator, unit);
}

// Tests whether the amount, scaled to its kind's base unit and reduced, has a numerator and
// denominator that both fit std::int64_t. The multiplications are checked with the builtins, so
// overflow means false and not an internal error.
bool BIG_TIME::holds_exactly(double amount, int unit) {
  if (!std::isfinite(amount) || (unit != ACF_TIME_UNIT_NONE && !find_unit(unit))) return false;
  char buffer[64];
  auto const end = std::to_chars(buffer, buffer + sizeof buffer, amount).ptr;
  FRACTION value;
  if (!read_decimal(std::string_view(buffer, end - buffer), value)) return false;
  FRACTION const factor = base_factor(unit);
  INT128 numerator = 0, denominator = 0;
  if (__builtin_mul_overflow(value.numerator, factor.numerator, &numerator) ||
      __builtin_mul_overflow(value.denominator, factor.denominator, &denominator))
    return false;
  INT128 const divisor = gcd(numerator, denominator);
  INT128 constexpr LIMIT = std::numeric_limits<std::int64_t>::max();
  return absolute(numerator / divisor) <= LIMIT && denominator / divisor <= LIMIT;
}

// With unit_in_text a bare number counts as nanoseconds, otherwise as a plain number. A unit that
// is unknown, or present when unit_in_text is false, leaves the value invalid.
BIG_TIME::BIG_TIME(std::string_view text, bool unit_in_text) {
  FRACTION amount;
  std::string_view unit_text;
  if (!split_amount(text, amount, unit_text)) return;
  if (unit_text.empty()) {
    *this = BIG_TIME(amount.numerator, amount.denominator, unit_in_text ? ACF_TIME_UNIT_NS : ACF_TIME_UNIT_NONE);
    return;
  }
  if (!unit_in_text) return;
  if (UNIT_ROW const* row = find_unit_text(unit_text)) *this = BIG_TIME(amount.numerator, amount.denominator, row->unit);
}

// Here unit is the default for text without one, and a unit in the text replaces it. Every failure
// returns before the assignment, so the old value survives.
bool BIG_TIME::set_time(std::string_view text, TIME_UNIT unit, bool unit_in_text) {
  FRACTION amount;
  std::string_view unit_text;
  if (!find_unit(unit) || !split_amount(text, amount, unit_text)) return false;
  if (!unit_text.empty()) {
    UNIT_ROW const* row = unit_in_text ? find_unit_text(unit_text) : nullptr;
    if (!row) return false;
    unit = row->unit;
  }
  *this = BIG_TIME(amount.numerator, amount.denominator, unit);
  return true;
}

bool BIG_TIME::is_frequency() const { return m_valid && kind_of(m_unit) == KIND_FREQUENCY; }

double BIG_TIME::get_amount() const {
  return static_cast<double>(m_numerator) / static_cast<double>(m_denominator);
}

namespace {

// The value in its kind's base unit.
FRACTION base_value(INT128 numerator, std::int64_t denominator, int unit) {
  return product({numerator, denominator}, base_factor(unit));
}

// A time or frequency as picoseconds (a frequency of 0 as 0); false for anything else.
bool picoseconds_of(FRACTION const& base, UNIT_KIND kind, FRACTION& picoseconds) {
  if (kind == KIND_TIME || kind == KIND_NONE) {
    picoseconds = base;
    return true;
  }
  if (kind != KIND_FREQUENCY) return false;
  // A period is 10^12 divided by the frequency: 2*10^9 Hz gives 500 ps. Zero is caught first
  // because reciprocal would raise an error.
  picoseconds = base.numerator == 0 ? FRACTION{} : product({PICOSECONDS_HERTZ, 1}, reciprocal(base));
  return true;
}

double to_double(FRACTION const& value) {
  return static_cast<double>(value.numerator) / static_cast<double>(value.denominator);
}

}  // namespace

// Returns 0 for an invalid value and for a rate, the same as for a true zero, so a caller that
// must tell them apart has to check separately.
double BIG_TIME::get_picoseconds() const {
  FRACTION picoseconds;
  if (!m_valid || !picoseconds_of(base_value(m_numerator, m_denominator, m_unit), kind_of(m_unit), picoseconds))
    return 0;
  return to_double(picoseconds);
}

// Rounds to whole picoseconds, halves away from zero. NO_DELAY stands for an invalid value, a
// rate, or a result outside the accepted int range.
int BIG_TIME::convert_to_tsm_delay() const {
  FRACTION picoseconds;
  if (!m_valid || !picoseconds_of(base_value(m_numerator, m_denominator, m_unit), kind_of(m_unit), picoseconds))
    return NO_DELAY;
  INT128 rounded = picoseconds.numerator / picoseconds.denominator;
  INT128 const rest = picoseconds.numerator % picoseconds.denominator;
  // Division truncates and the remainder keeps the sign, so 5/2 goes from 2 to 3 and -5/2 from -2
  // to -3.
  if (2 * absolute(rest) >= picoseconds.denominator) rounded += rest < 0 ? -1 : 1;
  // The lowest int is excluded as well, unlike the highest.
  if (rounded <= std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return NO_DELAY;
  return static_cast<int>(rounded);
}

// Prints the amount as the shortest text of its double, so a fraction with more digits than a
// double holds is shown approximately; to_raw_string works from the fraction itself.
std::string BIG_TIME::to_string() const {
  if (!m_valid) return {};
  char buffer[64];
  auto const end = std::to_chars(buffer, buffer + sizeof buffer, get_amount()).ptr;
  std::string text(buffer, end);
  if (UNIT_ROW const* row = find_unit(m_unit)) {
    text += ' ';
    text += row->text;
  }
  return text;
}

namespace {

// The fewest decimals that show the fraction exactly, at most MAX_DECIMALS.
int exact_decimals(std::int64_t denominator) {
  // A denominator of 8 needs 3 decimals, as 1000 is the first power of ten it divides. One of 3
  // never divides any, so the cap ends the loop.
  int decimals = 0;
  while (decimals < MAX_DECIMALS && power_of_ten(decimals) % denominator != 0) ++decimals;
  return decimals;
}

}  // namespace

std::string BIG_TIME::to_raw_string() const {
  if (!m_valid) return {};
  std::string text = decimal_text({m_numerator, m_denominator}, exact_decimals(m_denominator), true);
  if (UNIT_ROW const* row = find_unit(m_unit)) {
    text += ' ';
    text += row->text;
  }
  return text;
}

std::string BIG_TIME::to_string(int decimals) const { return to_string(m_unit, decimals, true); }

std::string BIG_TIME::to_string(TIME_UNIT unit, int precision, bool fixed) const {
  std::string text = to_string_without_unit(unit, precision, fixed);
  UNIT_ROW const* row = find_unit(unit);
  if (text.empty() || !row) return text;
  text += ' ';
  text += row->text;
  return text;
}

// Converts to the requested unit, crossing between time and frequency where needed. An empty
// result means there is nothing to show: an invalid value, an unknown unit, a rate against another
// kind, or zero across time and frequency.
std::string BIG_TIME::to_string_without_unit(TIME_UNIT unit, int precision, bool fixed) const {
  if (!m_valid || (unit != ACF_TIME_UNIT_NONE && !find_unit(unit))) return {};
  FRACTION base = base_value(m_numerator, m_denominator, m_unit);
  UNIT_KIND from = kind_of(m_unit);
  UNIT_KIND const to = kind_of(unit);
  // A plain number is read as bits per second for a rate unit and as picoseconds otherwise, so
  // 1000 shown as a frequency is 10^12 / 1000 = 10^9 Hz.
  if (from == KIND_NONE) from = to == KIND_RATE ? KIND_RATE : KIND_TIME;
  if (to != KIND_NONE && from != to) {
    if (from == KIND_RATE || to == KIND_RATE || base.numerator == 0) return {};
    base = product({PICOSECONDS_HERTZ, 1}, reciprocal(base));
  }
  return decimal_text(product(base, reciprocal(base_factor(unit))), precision, fixed);
}

// Counts the decimals down to the kind's finest step. A unit of 1000 ps holds 10^6 steps of 1/1000
// ps, which gives 6 decimals; a unit no larger than ten steps' size gives at most 1.
int BIG_TIME::get_max_precision_for(TIME_UNIT unit) {
  if (!find_unit(unit)) return 0;
  FRACTION const steps = product(base_factor(unit), reciprocal(finest_step(kind_of(unit))));
  int precision = 0;
  for (INT128 count = steps.numerator / steps.denominator; count >= 10; count /= 10) ++precision;
  return precision;
}

namespace {

// The unit of a sum or a difference: the left operand's, or the right's when the left
// is a plain number; values of different kinds are an internal error.
int result_unit(int left, int right) {
  UNIT_KIND const left_kind = kind_of(left);
  UNIT_KIND const right_kind = kind_of(right);
  if (left_kind != KIND_NONE && right_kind != KIND_NONE && left_kind != right_kind)
    KINTERNAL_ERROR("BIG_TIME values of different kinds");
  return left_kind == KIND_NONE ? right : left;
}

}  // namespace

BIG_TIME BIG_TIME::operator*(std::int64_t factor) const {
  if (!m_valid) return {};
  FRACTION const value = product({m_numerator, m_denominator}, {factor, 1});
  return BIG_TIME(value.numerator, value.denominator, m_unit);
}

// The factor is converted through its decimal text, so multiplying by 0.1 is exactly a tenth. A
// factor that is not finite gives an invalid result.
BIG_TIME BIG_TIME::operator*(double factor) const {
  BIG_TIME const exact(factor, ACF_TIME_UNIT_NONE);
  if (!m_valid || !exact.m_valid) return {};
  FRACTION const value = product({m_numerator, m_denominator}, {exact.m_numerator, exact.m_denominator});
  return BIG_TIME(value.numerator, value.denominator, m_unit);
}

BIG_TIME BIG_TIME::operator/(std::int64_t divisor) const {
  // Comes before the validity test, so a zero divisor is an error even for an invalid value.
  if (divisor == 0) KINTERNAL_ERROR("BIG_TIME division by zero");
  if (!m_valid) return {};
  FRACTION const value = product({m_numerator, m_denominator}, reduced(1, divisor));
  return BIG_TIME(value.numerator, value.denominator, m_unit);
}

BIG_TIME BIG_TIME::operator-() const {
  if (!m_valid) return {};
  return BIG_TIME(-m_numerator, m_denominator, m_unit);
}

// Brings both operands into the result unit before adding. With a unit of 1000 ps, a plain 500
// plus 1 of that unit is 1/2 + 1 = 3/2 of the unit. An invalid operand makes the sum invalid.
BIG_TIME BIG_TIME::operator+(BIG_TIME const& other) const {
  if (!m_valid || !other.m_valid) return {};
  int const unit = result_unit(m_unit, other.m_unit);
  FRACTION const converted = product(base_value(other.m_numerator, other.m_denominator, other.m_unit),
                                     reciprocal(base_factor(unit)));
  FRACTION const mine = product(base_value(m_numerator, m_denominator, m_unit), reciprocal(base_factor(unit)));
  FRACTION const total = sum(mine, converted);
  return BIG_TIME(total.numerator, total.denominator, unit);
}

// The whole number of times other fits, truncated toward zero: 7 by 2 gives 3 and -7 by 2 gives
// -3. The result has no invalid state, so invalid operands are an internal error, as is a zero
// divisor.
std::int64_t BIG_TIME::operator/(BIG_TIME const& other) const {
  if (!m_valid || !other.m_valid) KINTERNAL_ERROR("BIG_TIME quotient of an invalid value");
  // Called only for its check that the kinds agree; the unit it returns is not needed for a ratio.
  result_unit(m_unit, other.m_unit);
  FRACTION const ratio = product(base_value(m_numerator, m_denominator, m_unit),
                                 reciprocal(base_value(other.m_numerator, other.m_denominator, other.m_unit)));
  INT128 const quotient = ratio.numerator / ratio.denominator;
  if (quotient > std::numeric_limits<std::int64_t>::max() || quotient < std::numeric_limits<std::int64_t>::min())
    KINTERNAL_ERROR("BIG_TIME quotient beyond 64 bits");
  return static_cast<std::int64_t>(quotient);
}

// Follows from the truncating quotient, so the remainder takes the sign of the left operand: 7 by
// 2 leaves 1 and -7 by 2 leaves -1.
BIG_TIME BIG_TIME::operator%(BIG_TIME const& other) const { return *this - other * (*this / other); }

// Returns -1, 0 or 1. An invalid value sorts before a valid one and two invalid ones are equal.
// Different kinds follow the order of UNIT_KIND without conversion, while a plain number is
// compared with the other's amount in its base unit.
int BIG_TIME::compare(BIG_TIME const& other) const {
  if (!m_valid || !other.m_valid) return int(m_valid) - int(other.m_valid);
  UNIT_KIND const mine = kind_of(m_unit);
  UNIT_KIND const theirs = kind_of(other.m_unit);
  if (mine != KIND_NONE && theirs != KIND_NONE && mine != theirs) return mine < theirs ? -1 : 1;
  return compare_fractions(base_value(m_numerator, m_denominator, m_unit),
                           base_value(other.m_numerator, other.m_denominator, other.m_unit));
}
