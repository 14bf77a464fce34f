#include "hdb/big_time.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "ktl/ktl_ascii.h"

namespace {

struct UNIT_ROW {
  ACF_TIME_UNIT_ENUM unit;
  std::string_view text;
  double scale;
};

constexpr UNIT_ROW l_units[] = {
#define ACF_TIME_UNIT(number, NAME, text, scale) {ACF_TIME_UNIT_##NAME, text, scale},
#include "acf_time_units.def"
#undef ACF_TIME_UNIT
};

UNIT_ROW const* find_unit(ACF_TIME_UNIT_ENUM unit) {
  for (UNIT_ROW const& row : l_units)
    if (row.unit == unit) return &row;
  return nullptr;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

}  // namespace

BIG_TIME::BIG_TIME(std::string_view text) {
  text = trimmed(text);
  double amount = 0;
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
  if (error != std::errc() || !std::isfinite(amount)) return;
  std::string_view const unit_text = trimmed(text.substr(end - text.data()));
  if (unit_text.empty()) {
    *this = BIG_TIME(amount, ACF_TIME_UNIT_NS);
    return;
  }
  for (UNIT_ROW const& row : l_units)
    if (ktl_ascii_equal_ignoring_case(row.text, unit_text)) *this = BIG_TIME(amount, row.unit);
}

bool BIG_TIME::is_frequency() const {
  UNIT_ROW const* row = find_unit(m_unit);
  return row && row->scale < 0;
}

double BIG_TIME::get_picoseconds() const {
  UNIT_ROW const* row = find_unit(m_unit);
  if (!row) return 0;
  if (row->scale > 0) return m_amount * row->scale;
  double const hertz = -m_amount * row->scale;
  return hertz == 0 ? 0 : 1e12 / hertz;
}

int BIG_TIME::convert_to_tsm_delay() const {
  if (!find_unit(m_unit)) return NO_DELAY;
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
