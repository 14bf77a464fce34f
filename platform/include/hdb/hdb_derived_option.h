#pragma once
// Typed options. HDB_DERIVED_OPTION<kind, second kind> reads the options of
// variables of one value kind: <1,0> booleans, <2,0> texts, <4,0> whole numbers,
// <5,0> reals, <6,0> enumeration values, <7,8> times and frequencies (BIG_TIME
// read from the value text; text that does not read gives an invalid value).
// Asking for a variable of another kind is an internal error.
#include <string>
#include <vector>

#include "hdb/big_time.h"
#include "hdb/hdb_option.h"

// Reports the internal error unless the variable's value kind is one the option reads.
void hdb_check_option_kind(ACF_VARIABLE_TYPE_ENUM variable, ACF_VALUE_TYPE_ENUM kind,
                           ACF_VALUE_TYPE_ENUM second_kind);

template <ACF_VALUE_TYPE_ENUM KIND, ACF_VALUE_TYPE_ENUM SECOND_KIND = ACF_VALUE_NONE>
class HDB_DERIVED_OPTION : public HDB_OPTION {
  static_assert((SECOND_KIND == ACF_VALUE_NONE &&
                 (KIND == ACF_VALUE_BOOL || KIND == ACF_VALUE_STRING || KIND == ACF_VALUE_INT ||
                  KIND == ACF_VALUE_DOUBLE || KIND == ACF_VALUE_ENUM)) ||
                    (KIND == ACF_VALUE_TIME && SECOND_KIND == ACF_VALUE_FREQUENCY),
                "no option class for these value kinds");

 public:
  using HDB_OPTION::HDB_OPTION;

  decltype(auto) get_value() const {
    if constexpr (KIND == ACF_VALUE_BOOL)
      return get_bool_value();
    else if constexpr (KIND == ACF_VALUE_INT)
      return get_int_value();
    else if constexpr (KIND == ACF_VALUE_DOUBLE)
      return get_double_value();
    else if constexpr (KIND == ACF_VALUE_ENUM)
      return get_enum_value();
    else if constexpr (KIND == ACF_VALUE_TIME)
      return BIG_TIME(get_value_text());
    else
      return get_value_text();
  }

  // As HDB_OPTION::get_option, for a variable of this option's kind.
  static HDB_DERIVED_OPTION* get_single_option(HDB_OPTION_INTERFACE const* source,
                                               ACF_VARIABLE_TYPE_ENUM variable, bool inherit) {
    hdb_check_option_kind(variable, KIND, SECOND_KIND);
    return typed(HDB_OPTION::get_option(source, variable, inherit));
  }
  static HDB_DERIVED_OPTION* get_single_option(HDB_INSTANCE_NAME const* name,
                                               ACF_VARIABLE_TYPE_ENUM variable, bool inherit) {
    hdb_check_option_kind(variable, KIND, SECOND_KIND);
    return typed(HDB_OPTION::get_option(name, variable, inherit));
  }
  // As HDB_OPTION::get_all_options, for a variable of this option's kind.
  static std::vector<HDB_DERIVED_OPTION*> get_all_options(HDB_OPTION_INTERFACE const* source,
                                                          ACF_VARIABLE_TYPE_ENUM variable,
                                                          bool inherit) {
    hdb_check_option_kind(variable, KIND, SECOND_KIND);
    return typed(HDB_OPTION::get_all_options(source, variable, inherit));
  }
  static std::vector<HDB_DERIVED_OPTION*> get_all_options(HDB_INSTANCE_NAME const* name,
                                                          ACF_VARIABLE_TYPE_ENUM variable,
                                                          bool inherit) {
    hdb_check_option_kind(variable, KIND, SECOND_KIND);
    return typed(HDB_OPTION::get_all_options(name, variable, inherit));
  }

 private:
  // The container made every option of this kind as this class.
  static HDB_DERIVED_OPTION* typed(HDB_OPTION* option) {
    return static_cast<HDB_DERIVED_OPTION*>(option);
  }
  static std::vector<HDB_DERIVED_OPTION*> typed(std::vector<HDB_OPTION*> const& options) {
    std::vector<HDB_DERIVED_OPTION*> found;
    found.reserve(options.size());
    for (HDB_OPTION* option : options) found.push_back(typed(option));
    return found;
  }
};
