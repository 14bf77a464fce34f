/*
 * Describes the settings variables and checks the texts given as their values. A catalogue, built
 * once on first use from the .def lists, holds a row for each variable with its type, families and
 * permitted values. The lookup functions read it by number or by name. acf_parse_value() turns
 * text into a value by type alone, and acf_parse_variable_value() adds the variable's own list of
 * values. The catalogue has no lock and changes after construction only through the test hook.
 */
#include "hdb/acf_variables.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "ktl/ktl_ascii.h"
#include "ktl/ktl_table_index.h"
#include "msg/msg_internal_error.h"

namespace {

struct VARIABLE_ROW {
  char const* name = nullptr;
  ACF_VALUE_TYPE_ENUM type = ACF_VALUE_NONE;
  std::vector<DEV_FAMILY_ENUM> families;  // empty: every family
  std::vector<ACF_ENUM_VALUE_ENUM> values;  // empty: every value
};

struct ENUM_VALUE_ROW {
  int number;
  char const* text;
  char const* user_string;
};
// Each value has two spellings: its name, used as the settings text, and its user string.
constexpr ENUM_VALUE_ROW ENUM_VALUE_ROWS[] = {
#define ACF_ENUM_VALUE(number, NAME, user_string) {number, #NAME, user_string},
#include "acf_enum_values.def"
};
int number_of(ENUM_VALUE_ROW const& row) { return row.number; }

class VARIABLE_CATALOGUE {
 public:
  static VARIABLE_CATALOGUE& get() {
    static VARIABLE_CATALOGUE catalogue;
    return catalogue;
  }

  // Returns null for a number that has no variable. If m_row_of[40] is 3, variable 40 is
  // m_rows[2]. No rows are added after construction, so the pointer stays valid.
  VARIABLE_ROW const* row(ACF_VARIABLE_TYPE_ENUM variable) const {
    auto const at = static_cast<size_t>(variable);
    if (variable <= 0 || at >= m_row_of.size() || m_row_of[at] == 0) return nullptr;
    return &m_rows[m_row_of[at] - 1];
  }
  // The test hook's access to a variable's value list.
  std::vector<ACF_ENUM_VALUE_ENUM>& values_of(ACF_VARIABLE_TYPE_ENUM variable) { return row_to_fill(variable).values; }
  ACF_VARIABLE_TYPE_ENUM find(std::string_view name) const {
    auto const it = m_by_name.find(name);
    return it == m_by_name.end() ? ACF_VARIABLE_NONE : it->second;
  }
  ACF_ENUM_VALUE_ENUM find_enum(std::string_view text) const {
    ENUM_VALUE_ROW const* row = m_enum_texts.find(text);
    return row ? ACF_ENUM_VALUE_ENUM(row->number) : ACF_ENUM_VALUE_INVALID;
  }
  char const* enum_text(ACF_ENUM_VALUE_ENUM value) const {
    ENUM_VALUE_ROW const* row = m_enum_texts.row(value);
    return row ? row->text : "";
  }
  // User strings go first, so a text that is one value's user string and another's settings text
  // means the former.
  ACF_ENUM_VALUE_ENUM find_enum_by_user_string(std::string_view text) const {
    ENUM_VALUE_ROW const* row = m_enum_user_strings.find(text);
    return row ? ACF_ENUM_VALUE_ENUM(row->number) : find_enum(text);
  }
  char const* enum_user_string(ACF_ENUM_VALUE_ENUM value) const {
    ENUM_VALUE_ROW const* row = m_enum_user_strings.row(value);
    return row ? row->user_string : "";
  }

 private:
  // The variables must be added before their families and values, because row_to_fill() asserts
  // that the row exists.
  VARIABLE_CATALOGUE() {
#define ACF_VARIABLE(number, NAME, type) add(number, #NAME, ACF_VALUE_##type);
#include "acf_variables.def"
#define ACF_VARIABLE_FAMILY(variable, family) add_family(variable, DEV_FAMILY_ENUM(family));
#include "acf_variable_families.def"
#define ACF_VARIABLE_VALUE(variable, value) add_value(ACF_VARIABLE_##variable, ACF_ENUM_VALUE_##value);
#include "acf_variable_values.def"
  }

  VARIABLE_ROW& row_to_fill(ACF_VARIABLE_TYPE_ENUM variable) {
    KASSERT(row(variable) != nullptr);
    return m_rows[m_row_of[variable] - 1];
  }
  void add(int number, char const* name, ACF_VALUE_TYPE_ENUM type) {
    // Places are stored plus 1 in 16 bits, so the limit keeps the last one within range.
    KASSERT(number > 0 && m_rows.size() < UINT16_MAX);
    if (number >= static_cast<int>(m_row_of.size())) m_row_of.resize(number + 1);
    // A number may be defined once. If 7 is the first one added, m_row_of grows to 8 entries and
    // entry 7 becomes 1.
    KASSERT(m_row_of[number] == 0);
    m_rows.push_back(VARIABLE_ROW{name, type, {}, {}});
    m_row_of[number] = static_cast<std::uint16_t>(m_rows.size());
    m_by_name.emplace(name, ACF_VARIABLE_TYPE_ENUM(number));
  }
  void add_value(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value) {
    VARIABLE_ROW& row = row_to_fill(variable);
    // Values may be listed for enumerations alone. Variables of other types thus have an empty
    // list, which acf_variable_takes_value() accepts.
    KASSERT(row.type == ACF_VALUE_ENUM);
    row.values.push_back(value);
  }
  void add_family(int variable, DEV_FAMILY_ENUM family) {
    row_to_fill(ACF_VARIABLE_TYPE_ENUM(variable)).families.push_back(family);
  }

  // The rows in the order defined, found by variable number through m_row_of (the
  // row's place + 1, 0 for a number without a variable): numbers run far apart.
  std::vector<VARIABLE_ROW> m_rows;
  std::vector<std::uint16_t> m_row_of;
  KTL_ASCII_MAP_IGNORING_CASE<ACF_VARIABLE_TYPE_ENUM> m_by_name;
  KTL_TABLE_INDEX_IGNORING_CASE<ENUM_VALUE_ROW> const m_enum_texts{
      ENUM_VALUE_ROWS, &number_of, [](ENUM_VALUE_ROW const& row) { return row.text; }};
  KTL_TABLE_INDEX_IGNORING_CASE<ENUM_VALUE_ROW> const m_enum_user_strings{
      ENUM_VALUE_ROWS, &number_of, [](ENUM_VALUE_ROW const& row) { return row.user_string; }};
};

VARIABLE_CATALOGUE const& cat() { return VARIABLE_CATALOGUE::get(); }

// "NORMAL, DIRECT ...": the settings texts of the values.
std::string value_texts(std::span<ACF_ENUM_VALUE_ENUM const> values) {
  std::string texts;
  for (ACF_ENUM_VALUE_ENUM value : values) {
    if (!texts.empty()) texts += ", ";
    texts += acf_enum_type_to_string(value);
  }
  return texts;
}

// Accepts the whole text or nothing, within 32 bits although the result is wider: "+7" gives 7,
// while "7 " and "2147483648" fail. On failure the number is left alone.
bool parse_int(std::string_view text, std::int64_t* number) {
  std::int32_t value = 0;
  char const* first = text.data();
  char const* last = text.data() + text.size();
  // from_chars() takes no plus sign, so it is skipped here.
  if (first != last && *first == '+') ++first;
  auto const [end, ec] = std::from_chars(first, last, value);
  if (ec != std::errc() || end != last || first == last) return false;
  if (number) *number = value;
  return true;
}

bool parse_real(std::string_view text, double* real) {
  // strtod() would skip leading space, so that is refused first.
  if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
  // strtod() needs a terminated text, which a view does not promise.
  std::string const copy(text);
  char* end = nullptr;
  double const value = std::strtod(copy.c_str(), &end);
  // Text left over is refused, and so are "inf", "nan" and values too large for a double, such as
  // "1e999".
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
  if (real) *real = value;
  return true;
}

}  // namespace

bool acf_is_valid_variable(ACF_VARIABLE_TYPE_ENUM variable) {
  return cat().row(variable) != nullptr;
}

ACF_VALUE_TYPE_ENUM acf_get_value_type(ACF_VARIABLE_TYPE_ENUM variable) {
  VARIABLE_ROW const* row = cat().row(variable);
  return row ? row->type : ACF_VALUE_NONE;
}

char const* acf_variable_type_to_string(ACF_VARIABLE_TYPE_ENUM variable) {
  VARIABLE_ROW const* row = cat().row(variable);
  return row ? row->name : "";
}

ACF_VARIABLE_TYPE_ENUM acf_string_to_variable_type_enum(std::string_view name) {
  return cat().find(name);
}

// An unknown variable belongs to no family; a known one without a list belongs to every family.
bool acf_variable_includes_family(ACF_VARIABLE_TYPE_ENUM variable, DEV_FAMILY_ENUM family) {
  VARIABLE_ROW const* row = cat().row(variable);
  if (!row) return false;
  if (row->families.empty()) return true;
  for (DEV_FAMILY_ENUM listed : row->families)
    if (listed == family) return true;
  return false;
}

ACF_ENUM_VALUE_ENUM acf_string_to_enum_type_enum(std::string_view text) {
  return cat().find_enum(text);
}

char const* acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM value) { return cat().enum_text(value); }

ACF_ENUM_VALUE_ENUM acf_user_string_to_enum_type(std::string_view text) {
  return cat().find_enum_by_user_string(text);
}

char const* acf_enum_type_to_user_string(ACF_ENUM_VALUE_ENUM value) { return cat().enum_user_string(value); }

// The outputs may be null. Number is written for booleans, integers and enumerations, real for
// doubles; for the other types the text is merely checked.
bool acf_parse_value(ACF_VALUE_TYPE_ENUM type, std::string_view text, std::int64_t* number,
                     double* real, std::string* error) {
  // Returns false so that it can end a condition: the reason is stored just when the parse before
  // it fails.
  auto fail = [error](char const* reason) {
    if (error) *error = reason;
    return false;
  };
  switch (type) {
    case ACF_VALUE_BOOL: {
      // TRUE and FALSE are the texts of the assignments the library makes.
      bool const on = ktl_ascii_equal_ignoring_case(text, "on") || ktl_ascii_equal_ignoring_case(text, "true");
      if (!on && !ktl_ascii_equal_ignoring_case(text, "off") && !ktl_ascii_equal_ignoring_case(text, "false"))
        return fail("expected ON or OFF");
      if (number) *number = on ? 1 : 0;
      return true;
    }
    case ACF_VALUE_INT:
      return parse_int(text, number) || fail("expected a whole number");
    case ACF_VALUE_DOUBLE:
      return parse_real(text, real) || fail("expected a number");
    case ACF_VALUE_ENUM:
      // An unknown text still succeeds here, with ACF_ENUM_VALUE_INVALID as its number. Refusing
      // it is left to acf_parse_variable_value(), which can do so when the variable lists its
      // values.
      if (text.empty()) return fail("expected a value");
      // The library writes an enumeration's value as its user string ("External feedback").
      if (number) *number = acf_user_string_to_enum_type(text);
      return true;
    case ACF_VALUE_TIME:
    case ACF_VALUE_FREQUENCY:
      // The amount and its unit are not examined.
      return !text.empty() || fail("expected a value");
    case ACF_VALUE_STRING:
      return true;
    default:
      return fail("not a settings variable");
  }
}

// Parses by the variable's type, then checks its list. With NORMAL and DIRECT listed, another text
// fails with "expected one of NORMAL, DIRECT", and number keeps its old value. An unknown variable
// has type ACF_VALUE_NONE and fails in the first step.
bool acf_parse_variable_value(ACF_VARIABLE_TYPE_ENUM variable, std::string_view text, std::int64_t* number,
                              double* real, std::string* error) {
  std::int64_t parsed = 0;
  if (!acf_parse_value(acf_get_value_type(variable), text, &parsed, real, error)) return false;
  if (!acf_variable_takes_value(variable, ACF_ENUM_VALUE_ENUM(parsed))) {
    if (error) *error = "expected one of " + value_texts(acf_get_variable_values(variable));
    return false;
  }
  if (number) *number = parsed;
  return true;
}

// Views the catalogue's own list without copying it, so fetch it again after the test hook has
// run. It is empty both for an unknown variable and for one that takes every value.
std::span<ACF_ENUM_VALUE_ENUM const> acf_get_variable_values(ACF_VARIABLE_TYPE_ENUM variable) {
  VARIABLE_ROW const* row = cat().row(variable);
  if (!row) return {};
  return row->values;
}

bool acf_variable_takes_value(ACF_VARIABLE_TYPE_ENUM variable, ACF_ENUM_VALUE_ENUM value) {
  std::span<ACF_ENUM_VALUE_ENUM const> const values = acf_get_variable_values(variable);
  return values.empty() || std::find(values.begin(), values.end(), value) != values.end();
}

// Swaps in the new list and returns the old one, which can be passed back to restore it. The
// variable must exist, and no other thread may be reading the catalogue meanwhile.
std::vector<ACF_ENUM_VALUE_ENUM> acf_set_variable_values_for_test(ACF_VARIABLE_TYPE_ENUM variable,
                                                                  std::vector<ACF_ENUM_VALUE_ENUM> values) {
  std::vector<ACF_ENUM_VALUE_ENUM>& list = VARIABLE_CATALOGUE::get().values_of(variable);
  list.swap(values);
  return values;
}
