// The kinds of the parameter store beyond single values: enumeration vectors, pointers,
// the count-only kinds, element reads of vectors and two-dimensional values, and reads
// by a parameter's name symbol.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_interface.h"
#include "delegating_store.h"
#include "internal_error_catcher.h"
#include "ksym_sys.h"

namespace {

// Asks for the current store at each use and keeps no reference of its own, so the tests follow
// whichever store is current.
CGA_INTERFACE& store() { return *cga_current_interface(); }

// A generic PLL, the type that carries a parameter of most kinds.
struct GENERIC_PLL {
  // The netlist must be declared before the atom: members are initialised in declaration order,
  // and the atom is created from the netlist.
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
};

TEST(ParameterKinds, TheTableListsEveryKindWithItsIdCount) {
  // The table below has 26 rows, one for each kind. Adding a kind, or a parameter to a kind, means
  // changing the numbers here too.
  EXPECT_EQ(CGA_KIND_COUNT, 26);
  struct CASE {
    CGA_KIND kind;
    int count;
  };
  CASE const cases[] = {{CGA_KIND_ENUM_VEC, 9},  {CGA_KIND_POINTER, 8},   {CGA_KIND_OBJPTR, 1},
                        {CGA_KIND_OBJPTR_2D, 1}, {CGA_KIND_OBJPTR_VEC, 4}, {CGA_KIND_ITERM_VEC, 5},
                        {CGA_KIND_OTERM_VEC, 2}, {CGA_KIND_OBJECT_VEC, 7}, {CGA_KIND_BITVEC, 29964},
                        {CGA_KIND_BOOL, 1261},   {CGA_KIND_ENUM, 57488},   {CGA_KIND_FLAG, 4},
                        {CGA_KIND_FLAG_VEC, 16}, {CGA_KIND_HDBID, 9},      {CGA_KIND_INT, 637},
                        {CGA_KIND_INT_2D, 16},   {CGA_KIND_INT_VEC, 64},   {CGA_KIND_LUTMASK, 4},
                        {CGA_KIND_QWORD, 1},     {CGA_KIND_STRING, 72},    {CGA_KIND_STRING_VEC, 16},
                        {CGA_KIND_TIME, 186},    {CGA_KIND_UINT, 2525},    {CGA_KIND_UINT_VEC, 64},
                        {CGA_KIND_OBJECT, 4},    {CGA_KIND_SLICE_INFO, 7}};
  for (CASE const& c : cases) EXPECT_EQ(cga_kind_id_count(c.kind), c.count) << cga_kind_name(c.kind);
}

TEST(ParameterKinds, AnEnumerationVectorIsKeptAndReadByElement) {
  GENERIC_PLL pll;
  // Two elements are stored, so indexes 0 and 1 are valid: index 1 reads 2, and index 2, equal to
  // the size, is refused.
  ASSERT_TRUE(store().set_enum_vec_data(pll.atom, CGA_ENUM_VEC_COUNTER_MODES, {1, 2}));
  int size = 0;
  ASSERT_TRUE(store().size_of_enum_vec(pll.atom, CGA_ENUM_VEC_COUNTER_MODES, &size));
  EXPECT_EQ(size, 2);
  KTL_ENUM_BASE element;
  ASSERT_TRUE(store().get_enum_vec_data(pll.atom, CGA_ENUM_VEC_COUNTER_MODES, 1, &element));
  EXPECT_EQ(element.get_int_value(), 2);
  EXPECT_FALSE(store().get_enum_vec_data(pll.atom, CGA_ENUM_VEC_COUNTER_MODES, 2, &element));
  // A refused id returns false even though the atom is valid, because each atom type lists the
  // parameters it carries.
  EXPECT_FALSE(store().size_of_enum_vec(pll.atom, static_cast<CGA_ENUM_VEC_DATA_ENUM>(1), &size))
      << "an id the type does not list";
}

TEST(ParameterKinds, PointersAreKeptAsGiven) {
  GENERIC_PLL pll;
  // The object lives on the test's stack and must outlast the store's pointer to it. A store that
  // deleted it along with the atom would break the test.
  CGA_BYTES_OBJECT pointed;
  // Both outputs start with values that are not the defaults, so finding 0 and null afterwards
  // shows that the reads wrote them.
  std::uint64_t address = 1;
  CGA_OBJECT* object = &pointed;
  ASSERT_TRUE(store().get_pointer_data(pll.atom, CGA_POINTER_USER_DATA, &address));
  ASSERT_TRUE(store().get_objptr_data(pll.atom, CGA_OBJPTR_LINKED_OBJECT, &object));
  EXPECT_EQ(address, 0u);
  EXPECT_EQ(object, nullptr) << "an object pointer never written is null";
  // The value uses the upper half of the 64 bits, so a store that kept 32 would return 0x12345678
  // and be noticed.
  ASSERT_TRUE(store().set_pointer_data(pll.atom, CGA_POINTER_USER_DATA, 0xfeedface12345678ull));
  ASSERT_TRUE(store().set_objptr_data(pll.atom, CGA_OBJPTR_LINKED_OBJECT, &pointed));
  ASSERT_TRUE(store().get_pointer_data(pll.atom, CGA_POINTER_USER_DATA, &address));
  ASSERT_TRUE(store().get_objptr_data(pll.atom, CGA_OBJPTR_LINKED_OBJECT, &object));
  EXPECT_EQ(address, 0xfeedface12345678ull);
  EXPECT_EQ(object, &pointed);
  pll.netlist.destroy_node(pll.atom);  // the store lets go of the pointer, not of the object
  EXPECT_TRUE(pointed.bytes.empty());
}

TEST(ParameterKinds, CountOnlyKindsAreRefusedByThePlatformStoreAndAnsweredByASubstitute) {
  GENERIC_PLL pll;
  // Starts at -1 and is checked after the five refusals, so a refused count must leave the output
  // alone.
  int count = -1;
  EXPECT_FALSE(store().size_of_iterm_vec(pll.atom, static_cast<CGA_ITERM_VEC_DATA_ENUM>(0), &count));
  EXPECT_FALSE(store().size_of_oterm_vec(pll.atom, static_cast<CGA_OTERM_VEC_DATA_ENUM>(0), &count));
  EXPECT_FALSE(store().size_of_object_vec(pll.atom, static_cast<CGA_OBJECT_VEC_DATA_ENUM>(0), &count));
  EXPECT_FALSE(store().size_of_objptr_vec(pll.atom, static_cast<CGA_OBJPTR_VEC_DATA_ENUM>(0), &count));
  EXPECT_FALSE(store().size_of_objptr_2d(pll.atom, static_cast<CGA_OBJPTR_2D_DATA_ENUM>(0), &count));
  EXPECT_EQ(count, -1);

  // Overrides a single virtual read and inherits the others. It writes 3 whatever the id, but
  // answers true for id 4 alone, so the call below also shows that the id arrives unchanged.
  struct TERM_VECTOR_STORE : DELEGATING_STORE {
    bool size_of_iterm_vec(CDB_ATOM_NODE const*, CGA_ITERM_VEC_DATA_ENUM id, int* size) const override {
      *size = 3;
      return id == 4;
    }
  } substitute;
  EXPECT_TRUE(substitute.size_of_iterm_vec(pll.atom, static_cast<CGA_ITERM_VEC_DATA_ENUM>(4), &count));
  EXPECT_EQ(count, 3);
}

TEST(ParameterKinds, VectorElementsAreCountedAndReadInBounds) {
  GENERIC_PLL pll;
  ASSERT_TRUE(store().set_uint_vec_data(pll.atom, CGA_UINT_VEC_PHASE_SHIFTS, {7u, 8u, 9u}));
  ASSERT_TRUE(store().set_string_vec_data(pll.atom, CGA_STRING_VEC_CLOCK_NAMES, {"a", "b"}));
  // The two flag vectors have different lengths, 2 and 5 bits, and the last bit of the longer one
  // is set. Reading element 1 must return the second vector as a whole.
  KTL_BOOL_VECTOR flags(5);
  flags.set(4);
  ASSERT_TRUE(store().set_flag_vec_data(pll.atom, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, {KTL_BOOL_VECTOR(2), flags}));
  int size = 0;
  // A parameter that the type lists but nobody wrote is read with success and has size 0. This
  // differs from an id that the type does not list, which is refused.
  ASSERT_TRUE(store().size_of_int_vec(pll.atom, CGA_INT_VEC_COUNTER_HIGH, &size));
  EXPECT_EQ(size, 0) << "never written: empty";
  ASSERT_TRUE(store().size_of_uint_vec(pll.atom, CGA_UINT_VEC_PHASE_SHIFTS, &size));
  EXPECT_EQ(size, 3);
  ASSERT_TRUE(store().size_of_string_vec(pll.atom, CGA_STRING_VEC_CLOCK_NAMES, &size));
  EXPECT_EQ(size, 2);
  ASSERT_TRUE(store().size_of_flag_vec(pll.atom, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, &size));
  EXPECT_EQ(size, 2);

  unsigned shift = 0;
  EXPECT_TRUE(store().get_uint_vec_data(pll.atom, CGA_UINT_VEC_PHASE_SHIFTS, 2, &shift));
  EXPECT_EQ(shift, 9u);
  std::string name;
  EXPECT_TRUE(store().get_string_vec_data(pll.atom, CGA_STRING_VEC_CLOCK_NAMES, 1, &name));
  EXPECT_EQ(name, "b");
  KTL_BOOL_VECTOR read;
  EXPECT_TRUE(store().get_flag_vec_data(pll.atom, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, 1, &read));
  EXPECT_EQ(read, flags);
  EXPECT_FALSE(store().get_string_vec_data(pll.atom, CGA_STRING_VEC_CLOCK_NAMES, 2, &name));
  // Negative indexes are refused like those past the end, so both bounds are checked.
  EXPECT_FALSE(store().get_flag_vec_data(pll.atom, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, -1, &read));
  int element = 0;
  // The size read of this vector succeeded with 0, so there is no element 0 and the element read
  // returns false.
  EXPECT_FALSE(store().get_int_vec_data(pll.atom, CGA_INT_VEC_COUNTER_HIGH, 0, &element));
}

// The platform's store reads in place; a substitute answers by the defaults over its
// whole-value reads. Both answer alike, each row of a two-dimensional value with its own
// length.
TEST(ParameterKinds, ATwoDimensionalValueAnswersRowsLengthsAndElements) {
  DELEGATING_STORE const substitute;
  // Both readers look at values written through store(), so the substitute's answers come from the
  // same data and can be held to the same expectations.
  for (CGA_INTERFACE const* reader : {static_cast<CGA_INTERFACE const*>(&store()), static_cast<CGA_INTERFACE const*>(&substitute)}) {
    GENERIC_PLL pll;
    // The rows have 3, 4 and 0 elements. The unequal lengths and the empty row keep a reader from
    // passing with one width for all rows.
    CGA_INT_ROWS const rows_of_their_own_lengths{{0, 10, 20}, {30, 40, 50, 60}, {}};
    ASSERT_TRUE(store().set_int_2d_data(pll.atom, CGA_INT_2D_COUNTER_SETTINGS, rows_of_their_own_lengths));
    int rows = 0;
    int element = 0;
    ASSERT_TRUE(reader->size_of_int_2d(pll.atom, CGA_INT_2D_COUNTER_SETTINGS, &rows));
    EXPECT_EQ(rows, 3);
    for (int row : {0, 1, 2}) {
      // Reset to -1 for each row, so the 0 expected for the empty third row must have been written
      // by the call.
      int length = -1;
      ASSERT_TRUE(reader->size_of_int_2d(pll.atom, CGA_INT_2D_COUNTER_SETTINGS, row, &length));
      EXPECT_EQ(length, std::vector<int>({3, 4, 0})[row]) << row;
    }
    // Row 1 has a column 3 and row 0 does not, so a bound taken from the first row would refuse
    // this read.
    ASSERT_TRUE(reader->get_int_2d_data(pll.atom, CGA_INT_2D_COUNTER_SETTINGS, 1, 3, &element));
    EXPECT_EQ(element, 60);
    int length = 0;
    EXPECT_FALSE(reader->size_of_int_2d(pll.atom, CGA_INT_2D_COUNTER_SETTINGS, 3, &length));
    // The four pairs are a row past the last, a column past the end of row 0, the first column of
    // the empty row, and a negative row.
    for (auto const& [row, column] : {std::pair{3, 0}, std::pair{0, 3}, std::pair{2, 0}, std::pair{-1, 0}})
      EXPECT_FALSE(reader->get_int_2d_data(pll.atom, CGA_INT_2D_COUNTER_SETTINGS, row, column, &element))
          << row << " " << column;
    int size = 0;
    ASSERT_TRUE(store().set_enum_vec_data(pll.atom, CGA_ENUM_VEC_COUNTER_MODES, {4}));
    EXPECT_TRUE(reader->size_of_enum_vec(pll.atom, CGA_ENUM_VEC_COUNTER_MODES, &size));
    EXPECT_EQ(size, 1);
  }
}

// Makes the symbol in the parameter namespace. The namespace matters: the same text in another one
// is refused by the reads tested below.
KSYM param_symbol(char const* name) { return KSYM::use(CGA_PARAM_NAMESPACE::symbol(), name); }

TEST(ParameterKinds, AReadByNameSymbolAnswersAsTheReadById) {
  GENERIC_PLL pll;
  ASSERT_TRUE(store().set_bool_data(pll.atom, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true));
  ASSERT_TRUE(store().set_int_data(pll.atom, CGA_INT_DUTY_CYCLE, -4));
  bool by_id = false;
  bool by_symbol = false;
  // Ties the test to the numeric id, so renumbering the parameter stops the build here.
  static_assert(CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER == 582);
  ASSERT_TRUE(store().get_bool_data(pll.atom, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, &by_id));
  ASSERT_TRUE(store().get_bool_data(pll.atom, param_symbol("fractional_vco_multiplier"), &by_symbol));
  EXPECT_EQ(by_symbol, by_id);
  int number = 0;
  ASSERT_TRUE(store().get_int_data(pll.atom, param_symbol("duty_cycle"), &number));
  EXPECT_EQ(number, -4);
  // Starts as a value other than the default, so the comparison shows that reading a parameter
  // nobody wrote fills in the default time.
  CGA_TIME_VALUE time{1, 1};
  ASSERT_TRUE(store().get_time_data(pll.atom, param_symbol("reference_clock_frequency"), &time));
  EXPECT_EQ(time, CGA_TIME_VALUE{});

  // Starts as true and is passed to four refused reads, then checked once at the end: a refused
  // read by symbol does not write its output.
  bool untouched = true;
  EXPECT_FALSE(store().get_bool_data(pll.atom, param_symbol("use_vco_bypass"), &untouched))
      << "a name of the kind that the type does not list";
  EXPECT_FALSE(store().get_bool_data(pll.atom, param_symbol("duty_cycle"), &untouched)) << "a name of another kind";
  // The text is that of a parameter which was read with success above, so the namespace alone
  // causes the refusal.
  KSYM const value_symbol = KSYM::use(KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>::namespace_symbol(),
                                      "fractional_vco_multiplier");
  EXPECT_FALSE(store().get_bool_data(pll.atom, value_symbol, &untouched)) << "a symbol of another namespace";
  EXPECT_FALSE(store().get_bool_data(pll.atom, KSYM(), &untouched));
  EXPECT_TRUE(untouched);
  // Turning a symbol of another namespace into a scoped one raises an internal error, whereas the
  // reads above merely return false.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>{value_symbol}),
            "Symbol " + value_symbol.get_full_name() + " does not belong to namespace CGA_PARAM_NAMESPACE");
}

TEST(ParameterKinds, AReadByNameSymbolOfEveryReadKindFindsItsParameter) {
  // Three atoms are needed because the parameters belong to different atom types: the enumeration
  // and the mask to the logic cell, the depth to one memory type and the content to another.
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* cell = netlist.create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* ram = netlist.create_node(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  CDB_ATOM_NODE* kestramo_ram = netlist.create_node(CDB_ATOM_KESTRAMO_RAM_ENUM);
  ASSERT_TRUE(store().set_enum_data(cell, CGA_ENUM_SHARED_ARITH, 8));
  ASSERT_TRUE(store().set_lutmask_data(cell, CGA_LUTMASK_ADDER_LUT_MASK, CDB_LUTMASK(2, 0x9)));
  ASSERT_TRUE(store().set_uint_data(ram, CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH, 77u));
  // Three bits with the middle one set, so the vector is neither empty nor all zero and a default
  // answer would not match it.
  KTL_BOOL_VECTOR content(3);
  content.set(1);
  ASSERT_TRUE(store().set_bitvec_data(kestramo_ram, CGA_BITVEC_CONTENT, content));

  KTL_ENUM_BASE value;
  // The name is looked up from the kind and id and then turned into a symbol, so this goes from id
  // to name and back. The mask and content reads use literal names instead.
  ASSERT_TRUE(store().get_enum_data(cell, param_symbol(cga_get_param_name(CGA_KIND_ENUM, CGA_ENUM_SHARED_ARITH)), &value));
  EXPECT_EQ(value.get_int_value(), 8);
  CDB_LUTMASK mask;
  ASSERT_TRUE(store().get_lutmask_data(cell, param_symbol("adder_lut_mask"), &mask));
  EXPECT_EQ(mask.get_value(), 0x9u);
  unsigned depth = 0;
  ASSERT_TRUE(store().get_uint_data(ram, param_symbol(cga_get_param_name(CGA_KIND_UINT, CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH)), &depth));
  EXPECT_EQ(depth, 77u);
  KTL_BOOL_VECTOR read;
  ASSERT_TRUE(store().get_bitvec_data(kestramo_ram, param_symbol("content"), &read));
  EXPECT_EQ(read, content);
}

}  // namespace
