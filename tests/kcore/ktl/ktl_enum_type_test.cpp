/*
 * Tests a typed enumeration holder that other code fills through an untyped base as a plain int,
 * and that is read back as the enumeration.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ktl_enum_type_sys.h"

namespace {

enum LOCAL_MODE { LOCAL_MODE_OFF = 0, LOCAL_MODE_ON = 1, LOCAL_MODE_AUTO = 2 };

// What the parameter store does with a holder it is handed.
void fill(KTL_ENUM_BASE* holder, int value) { holder->set_int_value(value); }

TEST(KtlEnumType, StartsAtZeroAndIsFilledThroughTheBase) {
  KTL_ENUM_TYPE<LOCAL_MODE> mode;
  EXPECT_EQ(mode.get_value(), LOCAL_MODE_OFF);
  fill(&mode, 2);
  EXPECT_EQ(mode.get_value(), LOCAL_MODE_AUTO);
  LOCAL_MODE const plain = mode;
  EXPECT_EQ(plain, LOCAL_MODE_AUTO);
  mode.set_value(LOCAL_MODE_ON);
  EXPECT_EQ(mode.get_int_value(), 1);
}

TEST(KtlEnumType, IsDestroyedThroughTheBase) {
  // The unique_ptr deletes through a base pointer, which is defined behaviour only with a virtual
  // destructor in the base.
  std::unique_ptr<KTL_ENUM_BASE> holder = std::make_unique<KTL_ENUM_TYPE<LOCAL_MODE>>(LOCAL_MODE_ON);
  EXPECT_EQ(holder->get_int_value(), 1);
}

}  // namespace
