#include "hdb/big_time.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

#include "ktl/ktl_ascii.h"

namespace {

// Kinds in the order values of different kinds compare.
enum UNIT_KIND : int { KIND_NONE, KIND_TIME, KIND_FREQUENCY, KIND_RATE };

struct UNIT_ROW {
  ACF_TIME_UNIT_ENUM unit;
  std::string_view text;
  double scale;  // picoseconds, minus hertz, or bits per second
  UNIT_KIND kind;
};

constexpr UNIT_ROW l_units[] = {
#define ACF_TIME_UNIT(number, NAME, text, scale) {ACF_TIME_UNIT_##NAME, text, scale, scale > 0 ? KIND_TIME : KIND_FREQUENCY},
#define ACF_RATE_UNIT(number, NAME, text, bits_per_second) {ACF_TIME_UNIT_##NAME, text, bits_per_second, KIND_RATE},
#include "acf_time_units.def"
};

UNIT_ROW const* find_unit(ACF_TIME_UNIT_ENUM unit) {
  for (UNIT_ROW const& row : l_units)
    if (row.unit == unit) return &row;
  return nullptr;
}

UNIT_KIND kind_of(ACF_TIME_UNIT_ENUM unit) {
  UNIT_ROW const* row = find_unit(unit);
  return row ? row->kind : KIND_NONE;
}

// The size in the kind's base unit: picoseconds, hertz or bits per second.
double base_amount(double amount, UNIT_ROW const& row) { return amount * std::abs(row.scale); }

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// The number at the start of the text and what follows it, trimmed; false when no
// finite number starts it.
bool split_amount(std::string_view text, double& amount, std::string_view& rest) {
  text = trimmed(text);
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
  if (error != std::errc() || !std::isfinite(amount)) return false;
  rest = trimmed(text.substr(end - text.data()));
  return true;
}

UNIT_ROW const* find_unit_text(std::string_view text) {
  for (UNIT_ROW const& row : l_units)
    if (ktl_ascii_equal_ignoring_case(row.text, text)) return &row;
  return nullptr;
}

std::string fixed(double amount, int decimals) {
  char buffer[384];
  int const length = std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, amount);
  return length < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(length, sizeof buffer - 1));
}

}  // namespace

BIG_TIME::BIG_TIME(std::string_view text) {
  double amount = 0;
  std::string_view unit_text;
  if (!split_amount(text, amount, unit_text)) return;
  if (unit_text.empty()) {
    *this = BIG_TIME(amount, ACF_TIME_UNIT_NS);
    return;
  }
  if (UNIT_ROW const* row = find_unit_text(unit_text)) *this = BIG_TIME(amount, row->unit);
}

bool BIG_TIME::set_time(std::string_view text, TIME_UNIT unit, bool unit_in_text) {
  double amount = 0;
  std::string_view unit_text;
  if (!find_unit(unit) || !split_amount(text, amount, unit_text)) return false;
  if (!unit_text.empty()) {
    UNIT_ROW const* row = unit_in_text ? find_unit_text(unit_text) : nullptr;
    if (!row) return false;
    unit = row->unit;
  }
  *this = BIG_TIME(amount, unit);
  return true;
}

bool BIG_TIME::is_frequency() const { return kind_of(m_unit) == KIND_FREQUENCY; }

double BIG_TIME::get_picoseconds() const {
  UNIT_ROW const* row = find_unit(m_unit);
  if (!row || row->kind == KIND_RATE) return 0;
  if (row->kind == KIND_TIME) return m_amount * row->scale;
  double const hertz = -m_amount * row->scale;
  return hertz == 0 ? 0 : 1e12 / hertz;
}

int BIG_TIME::convert_to_tsm_delay() const {
  if (UNIT_KIND const kind = kind_of(m_unit); kind != KIND_TIME && kind != KIND_FREQUENCY) return NO_DELAY;
  double const rounded = std::round(get_picoseconds());
  if (rounded <= std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max()) return NO_DELAY;
  return static_cast<int>(rounded);
}

std::string BIG_TIME::to_string() const {
  UNIT_ROW const* row = find_unit(m_unit);
  if (!row) return {};
  char buffer[64];
  auto const end = std::to_chars(buffer, buffer + sizeof buffer, m_amount).ptr;
  std::string text(buffer, end);
  text += ' ';
  text += row->text;
  return text;
}

std::string BIG_TIME::to_string(int decimals) const {
  UNIT_ROW const* row = find_unit(m_unit);
  if (!row) return {};
  std::string text = fixed(m_amount, decimals);
  text += ' ';
  text += row->text;
  return text;
}

std::string BIG_TIME::to_string_without_unit(TIME_UNIT unit, int decimals) const {
  UNIT_ROW const* from = find_unit(m_unit);
  UNIT_ROW const* to = find_unit(unit);
  if (!from || !to || from->kind != to->kind) return {};
  return fixed(base_amount(m_amount, *from) / std::abs(to->scale), decimals);
}

bool BIG_TIME::operator<(BIG_TIME const& other) const {
  UNIT_ROW const* mine = find_unit(m_unit);
  UNIT_ROW const* theirs = find_unit(other.m_unit);
  UNIT_KIND const my_kind = mine ? mine->kind : KIND_NONE;
  UNIT_KIND const their_kind = theirs ? theirs->kind : KIND_NONE;
  if (my_kind != their_kind) return my_kind < their_kind;
  if (my_kind == KIND_NONE) return false;
  return base_amount(m_amount, *mine) < base_amount(other.m_amount, *theirs);
}
