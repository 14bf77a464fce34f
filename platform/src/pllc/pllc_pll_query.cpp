/*
 * Keeps a query's migration parts, storing null texts as empty strings and a null opcond as a
 * default one, and returns them by index.
 */
#include "pllc/pllc_pll_query.h"

void PLLC_PLL_QUERY::add_migration_part(char const* family, char const* part, char const* speed_grade,
                                        PLLC_PLL_OPCOND const* opcond) {
  m_migration_parts.push_back(
      {family ? family : "", part ? part : "", speed_grade ? speed_grade : "", opcond ? *opcond : PLLC_PLL_OPCOND{}});
}

bool PLLC_PLL_QUERY::get_migration_part_info(int index, char const** family, char const** part,
                                             char const** speed_grade) const {
  if (index < 0 || index >= get_number_of_migration_parts()) return false;
  MIGRATION_PART const& entry = m_migration_parts[static_cast<std::size_t>(index)];
  // Each output is optional: PLLC_PLL_MANAGER asks for the family alone and passes null for the
  // others.
  if (family) *family = text_or_null(entry.family);
  if (part) *part = text_or_null(entry.part);
  if (speed_grade) *speed_grade = text_or_null(entry.speed_grade);
  return true;
}
