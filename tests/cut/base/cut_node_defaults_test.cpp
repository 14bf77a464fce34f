/*
 * Pins down small behaviours of basic types that other code relies on: type names, string
 * comparison, scoped symbols, latch descriptors, the base logger and zeroed allocation. The tests
 * share no state of their own, and where a check is expected to fail, its internal error is caught
 * and compared as text.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "a2c_logger_sys.h"
#include "base_fixture.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_latch_info_sys.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"
#include "ktl_ctti_sys.h"
#include "mem_alloc_zero_sys.h"
#include "stl_ascii_sys.h"

namespace {

TEST(CdbAtomNodeTypeId, IsTheNameBetweenTheSignatureDecorations) {
  // The expected text is the GCC spelling of a function signature; the type name is cut out
  // between "[with T = " and "]", which leaves the 13 characters of CDB_ATOM_NODE.
  EXPECT_STREQ(KTL::CTTI::DETAIL::raw_name_impl<CDB_ATOM_NODE>(),
               "const char* KTL::CTTI::DETAIL::raw_name_impl() [with T = CDB_ATOM_NODE]");
  KTL::CTTI::TYPE_INFO const id = KTL::CTTI::DETAIL::type_id_impl<CDB_ATOM_NODE>();
  EXPECT_EQ(id.name_view(), "CDB_ATOM_NODE");
  EXPECT_EQ(id.length, 13u);
  EXPECT_EQ(id.crc, 0xCB803E2Eu);
  EXPECT_TRUE(id == KTL::CTTI::type_id<CDB_ATOM_NODE>());
}

// The result is the difference of the first unequal mapped bytes, not just a sign. Letters are
// mapped to lower case: '[' against 'a' gives 91 - 97 = -6, and "ab" against "abc" gives 0 - 99.
TEST(StlAsciiStricmp, ComparesMappedBytes) {
  struct CASE {
    char const* a;
    char const* b;
    int expected;
  };
  std::vector<CASE> const cases = {
      {"abc", "ABD", -1},         // c and d differ by one
      {"Abc", "aBC", 0},          // only the case differs
      {nullptr, "", -1},          // a null string is smaller
      {"", nullptr, 1},
      {nullptr, nullptr, 0},
      {"ab", "abc", -'c'},        // the first string ends first
      {"\xC4", "\xE4", 0xC4 - 0xE4},  // bytes above 127 are not mapped
      {"[", "a", '[' - 'a'},      // nor are the signs between the two alphabets
  };
  for (CASE const& c : cases) {
    // A null pointer must not be streamed as a C string, so the failure message prints "null" in
    // its place.
    EXPECT_EQ(stl_ascii_stricmp(c.a, c.b), c.expected) << (c.a ? c.a : "null") << " / " << (c.b ? c.b : "null");
  }
}

TEST(KsymScopedSymbol, InternsInItsNamespaceAndChecksWrappedSymbols) {
  using PARAM_SYMBOL = KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>;
  PARAM_SYMBOL const made("scoped_symbol_probe");
  EXPECT_EQ(made.get_symbol().get_namespace(), CGA_PARAM_NAMESPACE::symbol());
  EXPECT_EQ(CGA_PARAM_NAMESPACE::symbol(), PARAM_SYMBOL::namespace_symbol());
  EXPECT_STREQ(made.cname(), "scoped_symbol_probe");

  EXPECT_EQ(INTERNAL_ERROR_TEXT(PARAM_SYMBOL{made.get_symbol()}), "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(PARAM_SYMBOL{KSYM()}), "");  // the null symbol passes

  // A symbol interned in another namespace is the one kind refused here when it is wrapped.
  KSYM const foreign = KSYM::use(KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>::namespace_symbol(), "probe_value");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(PARAM_SYMBOL{foreign}),
            "Symbol " + foreign.get_full_name() + " does not belong to namespace CGA_PARAM_NAMESPACE");
}

TEST(CdbAtomLatchInfo, GettersNeedAValidDescriptor) {
  CDB_ATOM_LATCH_INFO info;
  EXPECT_TRUE(info.valid());
  // A fresh descriptor is valid although no port is set; the largest enum value marks the port as
  // unused.
  EXPECT_EQ(info.get_latch_output_port(), dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>());  // not used
  info.set_latch_output_port(DB_COMB_OUT);
  EXPECT_EQ(info.get_latch_output_port(), DB_COMB_OUT);
  // The port set above is still DB_COMB_OUT, yet the getter stops, because validity is checked
  // before the value is returned.
  info.set_valid(false);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(info.get_latch_output_port()), "valid()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(info.is_latch()), "valid()");
}

TEST(A2cLogger, BaseLoggerKeepsNoLog) {
  A2C_LOGGER logger;
  EXPECT_TRUE(logger.get_a2c_log(7, KSYM::use_namespace("a2c_probe")).is_null());
}

TEST(MemAllocZero, StorageIsClearedBeforeConstruction) {
  struct RECORD {
    std::uint64_t words[8];
    RECORD() {}  // leaves the words alone
  };
  // The constructor writes nothing and there are no parentheses to ask for value initialisation,
  // so zeros can only come from the allocation.
  RECORD* record = new (MEM_ALLOC_ZERO) RECORD;
  for (std::uint64_t word : record->words) EXPECT_EQ(word, 0u);
  delete record;
}

}  // namespace
