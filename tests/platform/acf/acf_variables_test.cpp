#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "acf/acf_variables.h"

namespace {

TEST(AcfVariables, NumbersNamesAndValueTypes) {
  struct CASE {
    int variable;
    char const* name;
    ACF_VALUE_TYPE_ENUM type;
  } const cases[] = {
      {407, "FAMILY", ACF_VALUE_STRING},
      {761, "DEVICE", ACF_VALUE_STRING},
      {1023, "ROUTING_BACK_ANNOTATION_MODE", ACF_VALUE_STRING},
      {206, "VIRTUAL_PIN", ACF_VALUE_BOOL},
      {731, "PLL_SCAN_RECONFIG_COUNTER_REMAP_LCELL", ACF_VALUE_INT},
      {745, "PLL_TYPE", ACF_VALUE_ENUM},
      {0, "", ACF_VALUE_NONE},
      {408, "", ACF_VALUE_NONE},
      {-1, "", ACF_VALUE_NONE},
      {1000000, "", ACF_VALUE_NONE},
  };
  for (CASE const& c : cases) {
    auto const variable = ACF_VARIABLE_TYPE_ENUM(c.variable);
    SCOPED_TRACE(c.variable);
    EXPECT_STREQ(acf_variable_type_to_string(variable), c.name);
    EXPECT_EQ(acf_get_value_type(variable), c.type);
    EXPECT_EQ(acf_is_valid_variable(variable), c.type != ACF_VALUE_NONE);
  }
  EXPECT_EQ(ACF_VARIABLE_FAMILY, 407);
  EXPECT_EQ(ACF_VARIABLE_DEVICE, 761);
}

TEST(AcfVariables, NameLookupIgnoresCase) {
  EXPECT_EQ(acf_string_to_variable_type_enum("family"), ACF_VARIABLE_FAMILY);
  EXPECT_EQ(acf_string_to_variable_type_enum("Device"), ACF_VARIABLE_DEVICE);
  EXPECT_EQ(acf_string_to_variable_type_enum("FAMILY "), ACF_VARIABLE_NONE);
  EXPECT_EQ(acf_string_to_variable_type_enum(""), ACF_VARIABLE_NONE);
  EXPECT_EQ(acf_string_to_variable_type_enum("NO_SUCH_SETTING"), ACF_VARIABLE_NONE);
}

TEST(AcfVariables, FamilyRestrictedVariables) {
  EXPECT_TRUE(acf_variable_includes_family(ACF_VARIABLE_TXRX_BTI_MITIGATION, DEV_FAMILY_WYVREL));
  EXPECT_FALSE(acf_variable_includes_family(ACF_VARIABLE_TXRX_BTI_MITIGATION, DEV_FAMILY_DUSKAVEL));
  EXPECT_TRUE(acf_variable_includes_family(ACF_VARIABLE_FAMILY, DEV_FAMILY_DUSKAVEL));
  EXPECT_FALSE(acf_variable_includes_family(ACF_VARIABLE_TYPE_ENUM(408), DEV_FAMILY_WYVREL));
}

TEST(AcfVariables, EnumerationValues) {
  EXPECT_EQ(acf_string_to_enum_type_enum("auto"), 57);
  EXPECT_EQ(acf_string_to_enum_type_enum("DONT_TOUCH"), 96);
  EXPECT_EQ(acf_string_to_enum_type_enum("no such value"), ACF_ENUM_VALUE_INVALID);
  EXPECT_STREQ(acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM(57)), "AUTO");
  EXPECT_STREQ(acf_enum_type_to_string(ACF_ENUM_VALUE_ENUM(1)), "");
}

TEST(AcfVariables, ValuesAreCheckedByType) {
  struct CASE {
    ACF_VALUE_TYPE_ENUM type;
    char const* text;
    bool valid;
    std::int64_t number;
    double real;
  } const cases[] = {
      {ACF_VALUE_BOOL, "ON", true, 1, 0},
      {ACF_VALUE_BOOL, "off", true, 0, 0},
      {ACF_VALUE_BOOL, "yes", false, 0, 0},
      {ACF_VALUE_BOOL, "", false, 0, 0},
      {ACF_VALUE_INT, "12", true, 12, 0},
      {ACF_VALUE_INT, "-3", true, -3, 0},
      {ACF_VALUE_INT, "+4", true, 4, 0},
      {ACF_VALUE_INT, "1.5", false, 0, 0},
      {ACF_VALUE_INT, "99999999999", false, 0, 0},
      {ACF_VALUE_INT, "", false, 0, 0},
      {ACF_VALUE_INT, "+", false, 0, 0},
      {ACF_VALUE_DOUBLE, "1.5", true, 0, 1.5},
      {ACF_VALUE_DOUBLE, "1e3", true, 0, 1000},
      {ACF_VALUE_DOUBLE, "abc", false, 0, 0},
      {ACF_VALUE_DOUBLE, "inf", false, 0, 0},
      {ACF_VALUE_DOUBLE, " 1", false, 0, 0},
      {ACF_VALUE_ENUM, "Auto", true, 57, 0},
      {ACF_VALUE_ENUM, "SOMETHING_NEW", true, 0, 0},
      {ACF_VALUE_ENUM, "", false, 0, 0},
      {ACF_VALUE_TIME, "10 ns", true, 0, 0},
      {ACF_VALUE_FREQUENCY, "", false, 0, 0},
      {ACF_VALUE_STRING, "", true, 0, 0},
      {ACF_VALUE_NONE, "x", false, 0, 0},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + " '" + c.text + "'");
    std::int64_t number = 0;
    double real = 0;
    char const* why = nullptr;
    ASSERT_EQ(acf_parse_value(c.type, c.text, &number, &real, &why), c.valid);
    if (c.valid) {
      EXPECT_EQ(number, c.number);
      EXPECT_EQ(real, c.real);
    } else {
      ASSERT_NE(why, nullptr);
      EXPECT_STRNE(why, "");
    }
  }
}

}  // namespace
