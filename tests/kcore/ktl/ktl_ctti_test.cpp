/*
 * Checks type identities made by cutting a type's name out of a function signature text. The name
 * lies between a left and a right decoration of fixed length, and its length and CRC are derived
 * from it. The CRC function is first pinned to known values, because the identity tests then use
 * it as their reference. The last test feeds in signatures that don't fit the decorations and
 * compares the text of the condition that failed.
 */
#include <gtest/gtest.h>

#include <string>

#include "internal_error_catcher.h"
#include "ktl_ctti_sys.h"

struct CTTI_PROBE {};
namespace probe_space {
struct INNER {};
}  // namespace probe_space

namespace {

TEST(KtlCrc32, MatchesTheStandardCheckValue) {
  EXPECT_EQ(ktl_crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(ktl_crc32("", 0), 0u);
}

TEST(KtlCtti, NamesTheTypeAsWritten) {
  KTL::CTTI::TYPE_INFO const id = KTL::CTTI::type_id<CTTI_PROBE>();
  EXPECT_EQ(id.name_view(), "CTTI_PROBE");
  EXPECT_EQ(id.length, 10u);
  EXPECT_EQ(id.crc, ktl_crc32("CTTI_PROBE", 10));
  EXPECT_EQ(KTL::CTTI::type_id<probe_space::INNER>().name_view(), "probe_space::INNER");
}

TEST(KtlCtti, SameTypeGivesTheSameIdentityOnEveryCall) {
  KTL::CTTI::TYPE_INFO const first = KTL::CTTI::DETAIL::type_id_impl<CTTI_PROBE>();
  KTL::CTTI::TYPE_INFO const second = KTL::CTTI::DETAIL::type_id_impl<CTTI_PROBE>();
  EXPECT_EQ(first.name, second.name);
  EXPECT_EQ(first.crc, second.crc);
  EXPECT_TRUE(first == second);
  EXPECT_FALSE(first == KTL::CTTI::type_id<probe_space::INNER>());
}

TEST(KtlCtti, DecorationsHaveTheirFixedLengths) {
  // For CTTI_PROBE the whole text is 57 + 10 + 1 = 68 characters long.
  EXPECT_EQ(KTL::CTTI::DETAIL::left_decoration().size(), 57u);
  EXPECT_EQ(KTL::CTTI::DETAIL::right_decoration().size(), 1u);
  EXPECT_EQ(std::string(KTL::CTTI::DETAIL::raw_name_impl<CTTI_PROBE>()),
            "const char* KTL::CTTI::DETAIL::raw_name_impl() [with T = CTTI_PROBE]");
}

TEST(KtlCtti, SignatureWithoutDecorationsIsAnInternalError) {
  using KTL::CTTI::DETAIL::type_name_in;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(type_name_in("const char* f() [T = X]")),
            "raw_name_cache.size() >= left_decoration().size() + right_decoration().size()");
  // At 66 characters this one passes the length check of at least 58, so the prefix comparison has
  // to refuse it: the star stands before KTL and not after char.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(type_name_in("const char *KTL::CTTI::DETAIL::raw_name_impl() [T = CDB_ATOM_NODE]")),
            "raw_name_cache.substr(0, left_decoration().size()) == left_decoration()");
}

}  // namespace
