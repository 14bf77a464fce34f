/*
 * Tests the process-wide trait table, in which a definition is found by object type and trait
 * name, and a value by definition and object address. A test first gets a definition from
 * find_or_create_definition_impl, which also tells whether this call made it, and then uses it to
 * set, read or remove values. The table is shared by all the tests here, so each uses a group name
 * of its own, or a different trait name, to keep clear of definitions made by others.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "dtrait/dtrait_table.h"
#include "internal_error_catcher.h"

namespace {

// These empty types stand for two kinds of object: they supply distinct type ids, and OUTPUT_TERM
// also supplies addresses to hang values on.
struct INPUT_TERM {};
struct OUTPUT_TERM {};

DTRAIT::TRAIT_TABLE& table() { return DTRAIT::GLOBAL_TRAIT_TABLE_ACCESSOR::get(); }

TEST(DtraitTable, ATraitIsNoneUntilDefinedAndDefinedOnce) {
  DCL_TRAIT_NAME const name("criticality", "lookup_test", 7);
  auto const type = KTL::CTTI::type_id<INPUT_TERM>();
  // This must come before the first definition, as the table outlives the test and the lookup has
  // to find nothing yet.
  EXPECT_FALSE(table().find_definition_impl(type, name));

  auto const [first, first_new] =
      table().find_or_create_definition_impl<DTRAIT::TYPE_FLOAT>(type, name, DTRAIT::DEFINITION_ATTRIBUTES{});
  auto const [second, second_new] =
      table().find_or_create_definition_impl<DTRAIT::TYPE_FLOAT>(type, name, DTRAIT::DEFINITION_ATTRIBUTES{});
  EXPECT_TRUE(first_new);
  EXPECT_FALSE(second_new);
  EXPECT_EQ(first, second);
  EXPECT_EQ(first.get_type(), DTRAIT::TYPE_FLOAT);
  ASSERT_TRUE(table().find_definition_impl(type, name));
  EXPECT_EQ(*table().find_definition_impl(type, name), first);
}

TEST(DtraitTable, KeysDifferByNameGroupCategoryAndObjectType) {
  auto const input = KTL::CTTI::type_id<INPUT_TERM>();
  DCL_TRAIT_NAME const base("heap_op", "key_test", 7);
  auto const define = [](KTL::CTTI::TYPE_INFO const& type, DCL_TRAIT_NAME const& name) {
    return table().find_or_create_definition_impl<DTRAIT::TYPE_INT>(type, name, {});
  };
  auto const [original, made] = define(input, base);
  ASSERT_TRUE(made);
  // Each case differs from the base in exactly one part of the key. If the table ignored that
  // part, define() would return the original definition and report that nothing was made.
  struct CASE {
    char const* what;
    KTL::CTTI::TYPE_INFO type;
    DCL_TRAIT_NAME name;
  } const others[] = {
      {"another name", input, {"delay_info", "key_test", 7}},
      {"another group", input, {"heap_op", "key_test_2", 7}},
      {"another category", input, {"heap_op", "key_test", 8}},
      {"another object type", KTL::CTTI::type_id<OUTPUT_TERM>(), base},
  };
  for (CASE const& c : others) {
    SCOPED_TRACE(c.what);
    auto const [other, other_made] = define(c.type, c.name);
    EXPECT_TRUE(other_made);
    EXPECT_FALSE(other == original);
  }
}

TEST(DtraitTable, RedefiningWithAnotherValueTypeIsAnInternalError) {
  DCL_TRAIT_NAME const name("dont_touch", "type_test", 7);
  auto const type = KTL::CTTI::type_id<INPUT_TERM>();
  table().find_or_create_definition_impl<DTRAIT::TYPE_BOOL>(type, name, {});
  // The key is the same as in the call above and only the value type differs. The value type is
  // thus not part of the key: the clash is reported and no second definition is made.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table().find_or_create_definition_impl<DTRAIT::TYPE_BYTES>(type, name, {})),
            "trait defined again with another value type");
}

TEST(DtraitTable, ValuesAreKeptPerObjectAndDefinitionWithoutADefaultUnlessGiven) {
  auto const type = KTL::CTTI::type_id<OUTPUT_TERM>();
  auto const slack = table().find_or_create_definition_impl<DTRAIT::TYPE_INT>(type, {"slack", "value_test", 7}, {}).first;
  auto const mark = table().find_or_create_definition_impl<DTRAIT::TYPE_BOOL>(type, {"mark", "value_test", 7}, {}).first;
  OUTPUT_TERM first;
  OUTPUT_TERM second;
  EXPECT_FALSE(table().get_default_value(slack));
  // The value's C++ type has to match the definition, hence the explicit std::int32_t. The second
  // call replaces 3 with 5.
  table().set_value(slack, &first, std::int32_t{3});
  table().set_value(slack, &first, std::int32_t{5});
  table().set_value(mark, &second, true);

  ASSERT_TRUE(table().get_value(slack, &first));
  EXPECT_EQ(std::get<std::int32_t>(*table().get_value(slack, &first)), 5);
  // The two checks cross over: slack was set only on the first object and mark only on the second,
  // so neither the object nor the definition alone may find a value.
  EXPECT_FALSE(table().get_value(slack, &second));
  EXPECT_FALSE(table().get_value(mark, &first));
  EXPECT_TRUE(std::get<bool>(*table().get_value(mark, &second)));
}

TEST(DtraitTable, ADefinitionHasValuesWhileSomeObjectHoldsOne) {
  auto const type = KTL::CTTI::type_id<OUTPUT_TERM>();
  auto const depth = table().find_or_create_definition_impl<DTRAIT::TYPE_FLOAT>(type, {"depth", "count_test", 7}, {}).first;
  auto const other = table().find_or_create_definition_impl<DTRAIT::TYPE_FLOAT>(type, {"other", "count_test", 7}, {}).first;
  OUTPUT_TERM first;
  OUTPUT_TERM second;
  EXPECT_FALSE(table().has_values(depth));
  table().set_value(depth, &first, 1.0f);
  table().set_value(depth, &first, 2.0f);  // replaced, still one value
  table().set_value(depth, &second, 3.0f);
  EXPECT_TRUE(table().has_values(depth));
  EXPECT_FALSE(table().has_values(other));
  EXPECT_TRUE(table().remove_value(depth, &first));
  // The first object's value is already gone, so this removal returns false and must not count. If
  // it did, two values less two removals would leave none, and has_values() would deny the 3.0
  // still held by the second object.
  EXPECT_FALSE(table().remove_value(depth, &first));
  EXPECT_TRUE(table().has_values(depth));
  EXPECT_TRUE(table().remove_value(depth, &second));
  EXPECT_FALSE(table().has_values(depth));
}

TEST(DtraitTable, AValueOfAnotherTypeThanItsDefinitionIsAnInternalError) {
  auto const type = KTL::CTTI::type_id<OUTPUT_TERM>();
  auto const depth = table().find_or_create_definition_impl<DTRAIT::TYPE_FLOAT>(type, {"depth", "value_test", 7}, {}).first;
  OUTPUT_TERM term;
  // An integer is not converted to the definition's float; it is an error. The same holds for a
  // default value.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table().set_value(depth, &term, std::int32_t{1})),
            "trait value of another type than its definition");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(table().set_default_value(depth, true)),
            "trait value of another type than its definition");
}

TEST(DtraitTable, ThreadsDefiningTheSameTraitGetOneDefinition) {
  DCL_TRAIT_NAME const name("effective_slack", "thread_test", 7);
  auto const type = KTL::CTTI::type_id<INPUT_TERM>();
  constexpr int THREADS = 8;
  // A DEFINITION is built here from arguments, so the slots start with a filler that the threads
  // overwrite.
  std::vector<DTRAIT::DETAIL::DEFINITION> seen(THREADS, DTRAIT::DETAIL::DEFINITION(0, DTRAIT::TYPE_INT));
  // Int and not bool: std::vector<bool> packs its elements into shared words, so threads writing
  // neighbouring ones would race. With ints each thread has a slot of its own and needs no lock.
  std::vector<int> made(THREADS);
  std::vector<std::thread> threads;
  for (int i = 0; i < THREADS; ++i)
    threads.emplace_back([&, i] {
      auto const [definition, created] = table().find_or_create_definition_impl<DTRAIT::TYPE_INT>(type, name, {});
      seen[i] = definition;
      made[i] = created;
    });
  // All threads are joined before the slots are read, which makes their writes visible here.
  for (std::thread& thread : threads) thread.join();
  int total = 0;
  for (int i = 0; i < THREADS; ++i) {
    EXPECT_EQ(seen[i], seen[0]);
    total += made[i];
  }
  // Of the eight calls exactly one may report that it made the definition; the other seven must
  // have found it.
  EXPECT_EQ(total, 1);
}

}  // namespace
