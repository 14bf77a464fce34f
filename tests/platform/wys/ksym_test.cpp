// Interned symbols and their namespaces.
#include <gtest/gtest.h>

#include <set>
#include <thread>

#include "internal_error_catcher.h"
#include "ksym/ksym.h"
#include "numbered_name.h"

namespace {

// Exercises the interning table through its static calls: a namespace is itself a symbol, and a
// text interned in it gives one symbol for each pair of namespace and text. The table outlives a
// single test, so the tests that intern texts do so under namespace names of their own and can't
// meet each other's symbols.
TEST(Symbol, InterningIsPerNamespaceAndIdempotent) {
  KSYM const ns = KSYM::use_namespace("ksym_test_ns");
  KSYM const other = KSYM::use_namespace("ksym_test_other");
  KSYM const a = KSYM::use(ns, "alpha");
  EXPECT_EQ(KSYM::use(ns, "alpha"), a);
  EXPECT_NE(KSYM::use(other, "alpha"), a);
  EXPECT_STREQ(a.cname(), "alpha");
  EXPECT_EQ(a.get_namespace(), ns);
  EXPECT_EQ(a.get_full_name(), "ksym_test_ns::alpha");
  EXPECT_EQ(ns.get_full_name(), "ksym_test_ns");
  EXPECT_EQ(KSYM::get_namespace_symbol("ksym_test_ns"), ns);
}

TEST(Symbol, LookupDoesNotIntern) {
  KSYM const ns = KSYM::use_namespace("ksym_lookup_ns");
  EXPECT_TRUE(KSYM::get(ns, "beta").is_null());
  // Asked twice on purpose: had the first lookup interned "beta", this one would find it.
  EXPECT_TRUE(KSYM::get(ns, "beta").is_null());
  KSYM const beta = KSYM::use(ns, "beta");
  EXPECT_EQ(KSYM::get(ns, "beta"), beta);
}

TEST(Symbol, NullSymbol) {
  KSYM const null;
  EXPECT_TRUE(null.is_null());
  EXPECT_STREQ(null.cname(), "");
  EXPECT_TRUE(null.get_namespace().is_null());
  EXPECT_EQ(KSYM::NULL_VALUE, 0u);
}

TEST(Symbol, FinalizedNamespaceRefusesNewSymbols) {
  KSYM const ns = KSYM::use_namespace("ksym_final_ns");
  // Has to be interned before the namespace is finalized; afterwards use() still answers existing
  // texts but raises an internal error for new ones.
  KSYM const kept = KSYM::use(ns, "kept");
  KSYM::finalize_namespace(ns);
  EXPECT_TRUE(KSYM::namespace_is_finalized(ns));
  EXPECT_EQ(KSYM::use(ns, "kept"), kept);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(KSYM::use(ns, "new")), "Symbol namespace ksym_final_ns is finalized");
}

TEST(Symbol, SuiteNamespacesHaveTheirNames) {
  EXPECT_STREQ(ksym_get_debug_string(CGA_PARAM_NAMESPACE), "CGA_PARAM_NAMESPACE");
  EXPECT_EQ(static_cast<int>(CGA_PARAM_NAMESPACE), 7);
  EXPECT_EQ(static_cast<int>(DEV_LOCATION_ELEMENT_NAMESPACE), 12);
  EXPECT_EQ(static_cast<int>(CGA_ENUM_DATA_VALUE_NAMESPACE), 14);
  // The enumerator and the text of its name lead to the same namespace symbol.
  EXPECT_EQ(ksym_namespace(CGA_PARAM_NAMESPACE), KSYM::use_namespace("CGA_PARAM_NAMESPACE"));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(ksym_get_debug_string(static_cast<KSYM_NAMESPACE_ENUM>(99))),
            "Unknown symbol namespace 99");
}

TEST(Symbol, ConcurrentInterningGivesOneSymbolPerText) {
  KSYM const ns = KSYM::use_namespace("ksym_threads_ns");
  constexpr int TEXTS = 500;
  // Sized in full before the threads start, so each thread writes only its own row and needs no
  // lock.
  std::vector<std::vector<KSYM>> seen(4, std::vector<KSYM>(TEXTS));
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < seen.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < TEXTS; ++i) seen[t][static_cast<std::size_t>(i)] = KSYM::use(ns, numbered("text", i));
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 1; t < seen.size(); ++t) EXPECT_EQ(seen[t], seen[0]);
  std::set<std::uint32_t> distinct;
  for (KSYM s : seen[0]) distinct.insert(s.get_value());
  // Equal rows alone would also pass if texts shared a symbol; 500 distinct values rule that out.
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(TEXTS));
  EXPECT_STREQ(seen[0][123].cname(), "text123");
}

}  // namespace
