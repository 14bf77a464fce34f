#pragma once
// Test helper: gives an enumeration variable another value list for the life of the object.
#include <utility>
#include <vector>

#include "hdb/acf_variables.h"

class VALUE_LIST_SCOPE {
 public:
  VALUE_LIST_SCOPE(ACF_VARIABLE_TYPE_ENUM variable, std::vector<ACF_ENUM_VALUE_ENUM> values)
      : m_variable(variable), m_saved(acf_set_variable_values_for_test(variable, std::move(values))) {}
  ~VALUE_LIST_SCOPE() { acf_set_variable_values_for_test(m_variable, std::move(m_saved)); }
  VALUE_LIST_SCOPE(VALUE_LIST_SCOPE const&) = delete;
  VALUE_LIST_SCOPE& operator=(VALUE_LIST_SCOPE const&) = delete;

 private:
  ACF_VARIABLE_TYPE_ENUM m_variable;
  std::vector<ACF_ENUM_VALUE_ENUM> m_saved;
};
