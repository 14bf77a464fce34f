#pragma once
// What the PLL calculator is asked about: a PLL type on a family, part and speed
// grade, under operating conditions, with the parts of the migration path.
#include <string>
#include <vector>

#include "cdb/cdb_pll_enums.h"

// Operating conditions; the defaults are the calculator's own.
struct PLLC_PLL_OPCOND {
  int core_voltage_mv = 0;
  int junction_temperature_low = 0;
  int junction_temperature_high = 0;
  friend bool operator==(PLLC_PLL_OPCOND const&, PLLC_PLL_OPCOND const&) = default;
};

// Texts are absent (null) when empty.
class PLLC_PLL_QUERY {
 public:
  CDB_PLL_TYPE_ENUM get_type() const { return m_type; }
  void set_type(CDB_PLL_TYPE_ENUM type) { m_type = type; }
  char const* get_family() const { return text_or_null(m_family); }
  char const* get_part() const { return text_or_null(m_part); }
  char const* get_speed_grade() const { return text_or_null(m_speed_grade); }
  // A null text clears the field.
  void set_family(char const* family) { m_family = family ? family : ""; }
  void set_part(char const* part) { m_part = part ? part : ""; }
  void set_speed_grade(char const* speed_grade) { m_speed_grade = speed_grade ? speed_grade : ""; }
  PLLC_PLL_OPCOND const& get_opcond() const { return m_opcond; }
  void set_opcond(PLLC_PLL_OPCOND const& opcond) { m_opcond = opcond; }

  // A null operating condition gives the part the calculator's defaults.
  void add_migration_part(char const* family, char const* part, char const* speed_grade,
                          PLLC_PLL_OPCOND const* opcond);
  int get_number_of_migration_parts() const { return static_cast<int>(m_migration_parts.size()); }
  // False for an index outside the list; any out pointer may be null.
  bool get_migration_part_info(int index, char const** family, char const** part, char const** speed_grade) const;

  // Back to the empty query, which matches no real one: no type, no texts, no parts.
  void reset_query() { *this = PLLC_PLL_QUERY{}; }

 private:
  struct MIGRATION_PART {
    std::string family, part, speed_grade;
    PLLC_PLL_OPCOND opcond;
  };
  static char const* text_or_null(std::string const& text) { return text.empty() ? nullptr : text.c_str(); }

  CDB_PLL_TYPE_ENUM m_type = CDB_PLL_TYPE_INVALID;
  std::string m_family, m_part, m_speed_grade;
  PLLC_PLL_OPCOND m_opcond;
  std::vector<MIGRATION_PART> m_migration_parts;
};
