/*
 * Covers device element lookup and the copying of plain record types. The lookup templates take a
 * catalogue type as their parameter, so a four-element catalogue stands in for a real device and
 * its symbols go through the shared symbol table. The record tests fill an object, copy it and
 * compare; some then change the original to show that the copy has storage of its own. Short
 * checks of a mutex object and a table cell close the set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_pll_parameters.h"
#include "dcl/dcl_trait_name.h"
#include "dloc/dloc_location.h"
#include "dsym_dev_element_enum_sys.h"
#include "hdb/hdb_create_name_info.h"
#include "hdb/hdb_ip_basic_info.h"
#include "internal_error_catcher.h"
#include "rdb/rdb_table.h"
#include "thr/thr_mutex.h"

namespace {

// A small element catalogue: element 0 is none, 3 the generic element.
struct TEST_ELEMENTS {
  enum ENUM : int { NONE = 0, LOGIC_BLOCK = 1, MEMORY_BLOCK = 2, GENERIC = 3 };
  static constexpr char const* NAMES[] = {"NO_ELEMENT", "LOGIC_BLOCK", "MEMORY_BLOCK", "GENERIC_ELEMENT"};
  // The enum value indexes NAMES directly, so the value must lie between 0 and 3 and the names
  // must stay in enum order.
  static KSYM enum_to_symbol(ENUM element) {
    return KSYM::use(DEV_ELEMENT_SYMBOL::namespace_symbol(), NAMES[element]);
  }
  // Searches the catalogue from element 0 upwards. An unknown symbol gives GENERIC, the same value
  // as a match on the last element, so a caller cannot tell the two apart.
  static ENUM symbol_to_enum(KSYM symbol) {
    for (int e = NONE; e <= GENERIC; ++e)
      if (enum_to_symbol(ENUM(e)) == symbol) return ENUM(e);
    return GENERIC;
  }
  static ENUM generic() { return GENERIC; }
};

TEST(DevElementByName, FindsElementsCaseBlindAndFallsBackToTheGenericOne) {
  // The lookup must find its names in the symbol table, so they are interned before the first case
  // runs.
  for (int e = TEST_ELEMENTS::NONE; e <= TEST_ELEMENTS::GENERIC; ++e)
    TEST_ELEMENTS::enum_to_symbol(TEST_ELEMENTS::ENUM(e));  // the catalogue's names are interned
  struct CASE {
    char const* name;
    TEST_ELEMENTS::ENUM expected;
  };
  std::vector<CASE> const cases = {
      {"LOGIC_BLOCK", TEST_ELEMENTS::LOGIC_BLOCK}, {"memory_Block", TEST_ELEMENTS::MEMORY_BLOCK},
      {"no_such_element", TEST_ELEMENTS::GENERIC}, {"NO_ELEMENT", TEST_ELEMENTS::GENERIC},  // element 0
      {"", TEST_ELEMENTS::GENERIC},
  };
  // "memory_Block" finds element 2 despite its case. "NO_ELEMENT" is a catalogue name, but element
  // 0 counts as no match and gives the generic element.
  for (CASE const& c : cases) EXPECT_EQ(dstr_get_dev_element_enum_by_string_in<TEST_ELEMENTS>(c.name), c.expected) << c.name;
  // KSYM::get looks a symbol up without adding it, so this shows that the failed search above did
  // not intern the unknown name in capitals.
  EXPECT_TRUE(KSYM::get(DEV_ELEMENT_SYMBOL::namespace_symbol(), "NO_SUCH_ELEMENT").is_null());  // not interned
}

TEST(DevElementDebugString, NamesRealElementsOnly) {
  EXPECT_STREQ(dstr_get_debug_string_in<TEST_ELEMENTS>(TEST_ELEMENTS::MEMORY_BLOCK), "MEMORY_BLOCK");
  // The generic element 3 has a name in the catalogue and is refused all the same, just as element
  // 0 is.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dstr_get_debug_string_in<TEST_ELEMENTS>(TEST_ELEMENTS::GENERIC)), "Invalid element 3");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(dstr_get_debug_string_in<TEST_ELEMENTS>(TEST_ELEMENTS::NONE)), "Invalid element 0");
}

TEST(PllParameterRecords, CopiesHoldEveryFieldAndVector) {
  CDB_ATOM_PLL_INTERNAL_PARAMETERS internal;
  internal.scalars().m = 12;
  internal.scalars().loop_filter_c = 3;
  internal.counter(CDB_PLL_COUNTER_TYPE_N).high = 4;
  internal.counter(CDB_PLL_COUNTER_TYPE_E1).is_used = true;
  internal.set_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 0, CDB_PLL_COUNTER_TYPE_L0);
  // Three indexes of one clock port get different counters, so a copy that kept only one entry for
  // each port would fail below.
  internal.set_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 1, CDB_PLL_COUNTER_TYPE_E1);
  internal.set_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 2, CDB_PLL_COUNTER_TYPE_G0);
  CDB_ATOM_PLL_INTERNAL_PARAMETERS const internal_copy(internal);
  // Index 1 changes from E1 to E3 after the copy was made; a shared table would make the copy
  // report E3.
  internal.set_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 1, CDB_PLL_COUNTER_TYPE_E3);  // the copy has tables of its own
  EXPECT_EQ(internal_copy.get_m(), 12);
  EXPECT_EQ(internal_copy.get_loop_filter_c(), 3);
  EXPECT_EQ(internal_copy.get_counter(CDB_PLL_COUNTER_TYPE_N).high, 4);
  EXPECT_TRUE(internal_copy.get_counter_is_used(CDB_PLL_COUNTER_TYPE_E1));
  EXPECT_EQ(internal_copy.get_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 0), CDB_PLL_COUNTER_TYPE_L0);
  EXPECT_EQ(internal_copy.get_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 1), CDB_PLL_COUNTER_TYPE_E1);
  EXPECT_EQ(internal_copy.get_clk_counter(DB_OPORT_PLL_IO_CLOCK0, 2), CDB_PLL_COUNTER_TYPE_G0);

  CDB_ATOM_PLL_EXTERNAL_PARAMETERS external;
  external.scalars().bandwidth_type = CDB_PLL_BANDWIDTH_NUMERIC;
  external.scalars().f_bandwidth = 1.5e6;
  external.input_periods() = {10000};
  external.clock(DB_OPORT_PLL_IO_CLOCK0, 0) = {2, 1, 0, 50, 0, true, false};
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS external_copy;
  // Assignment to an existing object is tested here, while the internal parameters above use the
  // copy constructor.
  external_copy = external;
  EXPECT_EQ(external_copy.get_bandwidth_type(), CDB_PLL_BANDWIDTH_NUMERIC);
  EXPECT_DOUBLE_EQ(external_copy.get_f_bandwidth(), 1.5e6);
  EXPECT_EQ(external_copy.input_periods(), external.input_periods());
  EXPECT_EQ(external_copy.clocks(), external.clocks());
}

TEST(PlatformRecords, CopiesAreEqualAndIndependent) {
  DLOC_LOCATION location{{{"die", "0"}}, {{"x", 4}}, {1, 2}, {0, 3}};
  DLOC_LOCATION location_copy = location;
  EXPECT_EQ(location_copy, location);
  // Only the original grows. If the copy shared its index list, the two would still compare equal.
  location.m_indexes.push_back(5);
  EXPECT_NE(location_copy, location);

  DCL_TRAIT_NAME const trait("reg_packed", "timing", 7);
  DCL_TRAIT_NAME const trait_copy = trait;
  EXPECT_EQ(trait_copy.get_name(), "reg_packed");
  EXPECT_EQ(trait_copy.get_group(), "timing");
  EXPECT_EQ(trait_copy.get_category(), 7);

  HDB_CREATE_NAME_INFO const name{"top", "u1", "counter", "work", "top.v", "12"};
  EXPECT_EQ(HDB_CREATE_NAME_INFO(name), name);

  HDB_IP_BASIC_INFO info;
  // An empty record reports no IP information; the same question is asked again of the filled
  // copy, so the answer has to follow the copied fields.
  EXPECT_FALSE(info.has_ip_info());
  info.m_ip_reference = "ip_7";
  info.m_files = {"a.v", "b.v"};
  info.m_parameters["WIDTH"] = {"8", "int"};
  HDB_IP_BASIC_INFO const info_copy = info;
  EXPECT_TRUE(info_copy.has_ip_info());
  EXPECT_EQ(info_copy, info);
  EXPECT_EQ(info_copy.m_parameters.at("WIDTH").m_type, "int");
}

TEST(PlatformRecords, MutexObjectAndStringCell) {
  THR_MUTEX_OBJ mutex;
  EXPECT_NE(mutex.get_handle(), nullptr);
  EXPECT_TRUE(mutex.try_lock());
  // The lock taken by try_lock is released before the mutex object goes out of scope.
  mutex.unlock();
  RDB_TABLE_STRING_ELEMENT const cell("Missing I/O standard");
  EXPECT_EQ(cell.get_string(), "Missing I/O standard");
}

}  // namespace
