// Atom parameter listing: the fixed-point DSP blocks of the Duskavel, Wyvrel and
// Kestramo families, their generated lists without the port widths that are 0.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cut_parameter_util.h"
#include "cut_parameter_util_sys.h"
#include "cut_util_sys.h"
#include "internal_error_catcher.h"
#include "parameter_table_store.h"

namespace {

using PARAM = CUT_ATOM_PARAMETER;

// Ties an atom type to the member that generates its full list and to the number of records that
// list holds before filtering. The name only labels failure messages.
struct FAMILY {
  char const* name;
  CDB_ATOM_TYPE type;
  // A pointer to member, so one loop can call three different generators on the same lister; it
  // needs an object to be called on, as in (lister.*family.generated)(atom).
  void (CUT_PARAMETER_UTIL_IMPL::*generated)(CDB_ATOM_NODE*);
  std::size_t records;
};
FAMILY const DUSKAVEL{"Duskavel", CDB_ATOM_DUSKAVEL_MAC_ENUM, &CUT_PARAMETER_UTIL_IMPL::auto_visit_atom_duskavel_mac,
                      62};
FAMILY const WYVREL{"Wyvrel", CDB_ATOM_WYVREL_MAC_ENUM, &CUT_PARAMETER_UTIL_IMPL::auto_visit_atom_wyvrel_mac, 65};
FAMILY const KESTRAMO{"Kestramo", CDB_ATOM_KESTRAMO_MAC_ENUM, &CUT_PARAMETER_UTIL_IMPL::auto_visit_atom_kestramo_mac,
                      91};
FAMILY const FAMILIES[] = {DUSKAVEL, WYVREL, KESTRAMO};

// Keeps order and duplicates, so comparing two results also compares the order of the records.
// Values are not compared this way; value_of serves for those.
std::vector<std::string> names_of(std::vector<PARAM> const& records) {
  std::vector<std::string> names;
  for (PARAM const& record : records) names.push_back(record.get_name());
  return names;
}

// Works on its own copy of the names. A dropped name that the list lacks is ignored silently,
// which is why the cases also state the record count they expect.
std::vector<std::string> without(std::vector<std::string> names, std::vector<std::string> const& dropped) {
  std::erase_if(names, [&](std::string const& name) {
    return std::find(dropped.begin(), dropped.end(), name) != dropped.end();
  });
  return names;
}

// One lister, built on a Wyvrel context, lists atoms of all three families. The context is
// declared before the lister because the lister is given its address.
struct CutParameterUtilMacTest : testing::Test {
  CUT_UTIL context{DEV_FAMILY_WYVREL, nullptr};
  CUT_PARAMETER_UTIL_IMPL lister{&context};
  CDB_ATOM_NETLIST netlist;
  PARAMETER_TABLE_STORE store;
  std::vector<PARAM> records;

  // The result refers to listed_names, which the next call overwrites, so it must be compared or
  // copied before listing again. One argument sets both flags of the listing.
  std::vector<std::string> const& listed(CDB_ATOM_NODE* atom, bool flags = false) {
    records.clear();
    lister.get_parameter_list(atom, &records, flags, flags);
    listed_names = names_of(records);
    return listed_names;
  }
  // Runs the family's generator directly inside run_listing instead of going through
  // get_parameter_list, so the result still has the zero widths. It fills a local list and leaves
  // `records` alone.
  std::vector<std::string> generated(FAMILY const& family, CDB_ATOM_NODE* atom) {
    std::vector<PARAM> all;
    lister.run_listing(&all, false, false, [&] { (lister.*family.generated)(atom); });
    return names_of(all);
  }
  // A name without a record answers -1, which is also what 0xFFFFFFFF reads as. The test that
  // expects -1 therefore checks the record count first.
  int value_of(std::string const& name) const {
    auto found = std::find_if(records.begin(), records.end(), [&](PARAM const& r) { return r.get_name() == name; });
    return found == records.end() ? -1 : found->get_int_value();
  }

  std::vector<std::string> listed_names;
};

TEST_F(CutParameterUtilMacTest, WithNoZeroWidthTheWholeGeneratedListStandsInOrder) {
  for (FAMILY const& family : FAMILIES) {
    CDB_ATOM_NODE* atom = netlist.create_node(family.type);
    std::vector<std::string> const all = generated(family, atom);
    EXPECT_EQ(all.size(), family.records) << family.name;
    EXPECT_EQ(listed(atom), all) << family.name;
    EXPECT_EQ(listed(atom, true), all) << family.name << ": the flags change nothing";
  }
}

TEST_F(CutParameterUtilMacTest, ZeroWidthsOfTheFamilysSetAreDroppedAndOtherZerosStay) {
  // The count is stated apart from the dropped names: Wyvrel's 65 records less 9 widths make 56,
  // Kestramo's 91 less 9 make 82. Only the case that drops result_b_width itself needs another
  // last name.
  struct CASE {
    char const* what;
    FAMILY family;
    std::vector<CGA_UINT_DATA_ENUM> zero;
    std::vector<std::string> dropped;
    std::size_t records;
    std::string last = "result_b_width";
  };
  std::vector<CASE> const cases = {
      {"neighbours", DUSKAVEL, {CGA_UINT_AY_SCAN_IN_WIDTH, CGA_UINT_AZ_WIDTH}, {"ay_scan_in_width", "az_width"}, 60},
      {"every width", WYVREL,
       {CGA_UINT_AX_WIDTH, CGA_UINT_AY_SCAN_IN_WIDTH, CGA_UINT_AZ_WIDTH, CGA_UINT_BX_WIDTH, CGA_UINT_BY_WIDTH,
        CGA_UINT_BZ_WIDTH, CGA_UINT_SCAN_OUT_WIDTH, CGA_UINT_RESULT_A_WIDTH, CGA_UINT_RESULT_B_WIDTH},
       {"ax_width", "ay_scan_in_width", "az_width", "bx_width", "by_width", "bz_width", "scan_out_width",
        "result_a_width", "result_b_width"},
       56,
       "load_const_value"},
      {"CX to FY and the chain", KESTRAMO,
       {CGA_UINT_CX_WIDTH, CGA_UINT_CY_WIDTH, CGA_UINT_DX_WIDTH, CGA_UINT_DY_WIDTH, CGA_UINT_EX_WIDTH,
        CGA_UINT_EY_WIDTH, CGA_UINT_FX_WIDTH, CGA_UINT_FY_WIDTH, CGA_UINT_CHAIN_INOUT_WIDTH},
       {"cx_width", "cy_width", "dx_width", "dy_width", "ex_width", "ey_width", "fx_width", "fy_width",
        "chain_inout_width"},
       82},
      // Outside the filter set: kept whatever their value.
      {"constant and location", DUSKAVEL, {CGA_UINT_LOAD_CONST_VALUE, CGA_UINT_MODE_SUB_LOCATION}, {}, 62},
      {"Kestramo's chain kept", KESTRAMO, {CGA_UINT_CX_WIDTH}, {"cx_width"}, 90, "chain_inout_width"},
      {"Duskavel's CX width is no record of its list", DUSKAVEL, {CGA_UINT_CX_WIDTH}, {}, 62},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(fmt::format("{}, {}", c.family.name, c.what));
    // The cases share one store, so zeros left by the case before would drop further records.
    store.uints.clear();
    for (CGA_UINT_DATA_ENUM id : c.zero) store.uints[id] = 0;
    CDB_ATOM_NODE* atom = netlist.create_node(c.family.type);
    // Generated under the same zeros as the filtered list, so the two can differ only by what the
    // filter removes.
    std::vector<std::string> const all = generated(c.family, atom);
    EXPECT_EQ(listed(atom), without(all, c.dropped));
    EXPECT_EQ(records.size(), c.records);
    EXPECT_EQ(listed(atom, true), without(all, c.dropped)) << "the flags change nothing";
    EXPECT_EQ(listed_names.back(), c.last);
  }
}

// The filter must test for zero, not for a positive signed value: 0x80000000 reads as a negative
// int and its record still has to stay. Coefficients of 0 stay because they are no widths.
TEST_F(CutParameterUtilMacTest, ZeroCoefficientsAndWidthsBeyondThirtyOneBitsStay) {
  store.uints[CGA_UINT_AX_WIDTH] = 0x80000000u;
  store.uints[CGA_UINT_RESULT_A_WIDTH] = 0xFFFFFFFFu;
  for (CGA_INT_DATA_ENUM id : {CGA_INT_COEF_A_0, CGA_INT_COEF_A_7, CGA_INT_COEF_B_0, CGA_INT_COEF_B_7}) store.ints[id] = 0;
  for (FAMILY const& family : FAMILIES) {
    CDB_ATOM_NODE* atom = netlist.create_node(family.type);
    EXPECT_EQ(listed(atom).size(), family.records) << family.name;
    // Written as a difference because 2147483648 does not fit an int, so negating that literal
    // would not give an int.
    EXPECT_EQ(value_of("ax_width"), -2147483647 - 1) << family.name;
    EXPECT_EQ(value_of("result_a_width"), -1) << family.name;
    EXPECT_EQ(value_of("coef_a_0"), 0) << family.name;
    EXPECT_EQ(value_of("coef_b_7"), 0) << family.name;
  }
}

}  // namespace
