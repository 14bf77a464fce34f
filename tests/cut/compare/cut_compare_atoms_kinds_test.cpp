// The comparators of flag sets, vectors and two-dimensional values, and of the kinds
// that are never compared.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "compare_fixture.h"
#include "cut_debug_output.h"
#include "cfg_test_value.h"
#include "delegating_store.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

using namespace compare_fixture;
using COMPARATOR = bool (CUT_COMPARE_ATOMS::*)(ATOMS&, CUT_MSGR*) const;

// A store in place of the platform's for the life of the object: it answers element
// counts of the kinds no atom type carries for the parameters given them, and refuses
// the element reads of chosen atoms.
class KINDS_STORE : public DELEGATING_STORE {
 public:
  KINDS_STORE() : m_previous(cga_set_current_interface(this)) {}
  ~KINDS_STORE() override { cga_set_current_interface(m_previous); }

#define X(name, enumeration)                                                                   \
  bool size_of_##name(CDB_ATOM_NODE const* atom, enumeration id, int* size) const override { \
    if (!m_counted.contains({atom, CGA_KIND_OF<enumeration>, id})) return false;             \
    *size = 1;                                                                                 \
    return true;                                                                               \
  }
  CGA_COUNT_ONLY_KINDS(X)
#undef X
#define X(name, enumeration, element)                                                                       \
  bool get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, int index, element* value) const override { \
    return !m_refused.contains(atom) && base().get_##name##_data(atom, id, index, value);                     \
  }
  CGA_VECTOR_KINDS(X)
#undef X
  bool size_of_int_2d(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int row, int* length) const override {
    return !m_refused.contains(atom) && base().size_of_int_2d(atom, id, row, length);
  }
  using DELEGATING_STORE::size_of_int_2d;
  bool get_int_2d_data(CDB_ATOM_NODE const* atom, CGA_INT_2D_DATA_ENUM id, int row, int column,
                       int* value) const override {
    return !m_refused_cells.contains(atom) && base().get_int_2d_data(atom, id, row, column, value);
  }
  using DELEGATING_STORE::get_int_2d_data;

  void count(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) { m_counted.insert({atom, kind, id}); }
  void refuse_elements(CDB_ATOM_NODE const* atom) { m_refused.insert(atom); }
  void refuse_cells(CDB_ATOM_NODE const* atom) { m_refused_cells.insert(atom); }

 private:
  CGA_INTERFACE* m_previous;
  std::set<std::tuple<CDB_ATOM_NODE const*, CGA_KIND, int>> m_counted;
  std::set<CDB_ATOM_NODE const*> m_refused;
  std::set<CDB_ATOM_NODE const*> m_refused_cells;  // of two-dimensional values only
};

// Leaves every parameter of the kinds without a comparison out.
class NO_REFUSED_KINDS_COMPARE : public CUT_COMPARE_ATOMS {
 public:
  NO_REFUSED_KINDS_COMPARE() : CUT_COMPARE_ATOMS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
  using CUT_COMPARE_ATOMS::is_valid_for_compare;
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_ITERM_VEC_DATA_ENUM) const override { return false; }
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_OBJECT_VEC_DATA_ENUM) const override { return false; }
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_OBJPTR_2D_DATA_ENUM) const override { return false; }
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_OBJPTR_VEC_DATA_ENUM) const override { return false; }
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_OTERM_VEC_DATA_ENUM) const override { return false; }
};

std::string const l_not_implemented = "This method has not been implemented";

TEST(CutCompareAtomKinds, OneAtomIsEqualInEveryKindThatIsCompared) {
  PLLS const pll(1);
  pll.set(0, CGA_UINT_VEC_PHASE_SHIFTS, std::vector<unsigned>{1});
  pll.set(0, CGA_INT_VEC_COUNTER_HIGH, std::vector<int>{2});
  pll.set(0, CGA_ENUM_VEC_COUNTER_MODES, std::vector<int>{1});
  pll.set(0, CGA_STRING_VEC_CLOCK_NAMES, std::vector<std::string>{"c"});
  pll.set(0, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, std::vector<KTL_BOOL_VECTOR>{bits({true})});
  pll.set(0, CGA_INT_2D_COUNTER_SETTINGS, CGA_INT_ROWS{{4}});
  PLLS const ram(1, CDB_ATOM_DUSKAVEL_RAM_ENUM);
  ram.set(0, CGA_FLAG_RAM_FLAGS, bits({true}));
  CUT_COMPARE_ATOMS const compare = plain_compare();
  for (COMPARATOR const comparator :
       {&CUT_COMPARE_ATOMS::are_flag_vecs_equivalent, &CUT_COMPARE_ATOMS::are_int_2ds_equivalent,
        &CUT_COMPARE_ATOMS::are_string_vecs_equivalent, &CUT_COMPARE_ATOMS::are_uint_vecs_equivalent,
        &CUT_COMPARE_ATOMS::are_objptrs_equivalent, &CUT_COMPARE_ATOMS::are_flags_equivalent,
        &CUT_COMPARE_ATOMS::are_enum_vecs_equivalent, &CUT_COMPARE_ATOMS::are_int_vecs_equivalent}) {
    for (ATOMS const* atoms : {&pll.atoms, &ram.atoms}) {
      CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
      ATOMS one = *atoms;
      EXPECT_TRUE((compare.*comparator)(one, &msgr));
      EXPECT_TRUE(taken(msgr).empty());
    }
  }
}

TEST(CutCompareAtomKinds, AComparableParameterOfAKindWithoutComparisonIsAnInternalError) {
  struct CASE {
    COMPARATOR comparator;
    CGA_KIND kind;
  };
  CASE const cases[] = {
      {&CUT_COMPARE_ATOMS::are_iterm_vecs_equivalent, CGA_KIND_ITERM_VEC},
      {&CUT_COMPARE_ATOMS::are_object_vecs_equivalent, CGA_KIND_OBJECT_VEC},
      {&CUT_COMPARE_ATOMS::are_objptr_2ds_equivalent, CGA_KIND_OBJPTR_2D},
      {&CUT_COMPARE_ATOMS::are_objptr_vecs_equivalent, CGA_KIND_OBJPTR_VEC},
      {&CUT_COMPARE_ATOMS::are_oterm_vecs_equivalent, CGA_KIND_OTERM_VEC},
  };
  PLLS const plls(2);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  for (CASE const& c : cases) {
    KINDS_STORE store;
    ATOMS one{plls[0]};
    EXPECT_TRUE((compare.*c.comparator)(one, nullptr)) << "no such parameter";
    store.count(plls[1], c.kind, 0);
    EXPECT_TRUE((compare.*c.comparator)(plls.atoms, nullptr)) << "only the reference atom is asked";
    store.count(plls[0], c.kind, cga_kind_id_count(c.kind) - 1);
    EXPECT_EQ(INTERNAL_ERROR_TEXT((compare.*c.comparator)(one, nullptr)), l_not_implemented) << c.kind;
    EXPECT_TRUE((NO_REFUSED_KINDS_COMPARE().*c.comparator)(one, nullptr)) << c.kind;
  }
}

TEST(CutCompareAtomKinds, UnsignedVectorsAreComparedWhole) {
  PLLS const plls(2);
  plls.set(0, CGA_UINT_VEC_PHASE_SHIFTS, std::vector<unsigned>{3, 10});
  plls.set(1, CGA_UINT_VEC_PHASE_SHIFTS, std::vector<unsigned>{3, 10, 0});
  EXPECT_EQ(difference(plls.atoms, &CUT_COMPARE_ATOMS::are_uint_vecs_equivalent),
            (std::vector<MESSAGE>{{param_error("phase_shifts"), value_info(plls.path(0), " 3 10"),
                                   value_info(plls.path(1), " 3 10 0")}}));
}

TEST(CutCompareAtomKinds, IntegerVectorsAreComparedElementByElementPaddedWithZero) {
  struct CASE {
    std::vector<int> a;
    std::vector<int> b;
    std::vector<std::string> infos_a;
    std::vector<std::string> infos_b;
  };
  CASE const cases[] = {
      {{1, 2}, {1, 2, 0}, {}, {}},
      {{1, 2}, {1, 3}, {"2"}, {"3"}},
      {{5, 6}, {7, 8}, {"5"}, {"7", "8"}},
      {{}, {4}, {"0"}, {"4"}},
  };
  for (CASE const& c : cases) {
    PLLS const plls(2);
    plls.set(0, CGA_INT_VEC_COUNTER_HIGH, c.a);
    plls.set(1, CGA_INT_VEC_COUNTER_HIGH, c.b);
    std::vector<MESSAGE> expected;
    if (!c.infos_b.empty()) {
      MESSAGE& message = expected.emplace_back(MESSAGE{param_error("counter_high")});
      for (std::string const& text : c.infos_a) message.push_back(value_info(plls.path(0), text));
      for (std::string const& text : c.infos_b) message.push_back(value_info(plls.path(1), text));
    }
    EXPECT_EQ(difference(plls.atoms, &CUT_COMPARE_ATOMS::are_int_vecs_equivalent), expected) << c.b.size();
    EXPECT_FALSE(plain_compare().are_int_vecs_equivalent(plls.atoms, nullptr));
  }
}

TEST(CutCompareAtomKinds, EnumerationVectorElementsReadAsTheirUserTexts) {
  PLLS const plls(3);
  plls.set(0, CGA_ENUM_VEC_COUNTER_MODES, std::vector<int>{1, 2});
  plls.set(1, CGA_ENUM_VEC_COUNTER_MODES, std::vector<int>{1, 2, 0});
  plls.set(2, CGA_ENUM_VEC_COUNTER_MODES, std::vector<int>{1, 3});
  EXPECT_EQ(difference(plls.atoms, &CUT_COMPARE_ATOMS::are_enum_vecs_equivalent),
            (std::vector<MESSAGE>{{param_error("counter_modes"), value_info(plls.path(0), "on"),
                                   value_info(plls.path(2), "false")}}))
      << "the padded element equals the 0 it is compared with";
}

TEST(CutCompareAtomKinds, FlagSetsAreReportedFlagByFlag) {
  PLLS const rams(3, CDB_ATOM_DUSKAVEL_RAM_ENUM);
  rams.set(0, CGA_FLAG_RAM_FLAGS, bits({true, false, true}));
  rams.set(1, CGA_FLAG_RAM_FLAGS, bits({true, false}));
  rams.set(2, CGA_FLAG_RAM_FLAGS, bits({true, true, true}));
  EXPECT_EQ(difference(rams.atoms, &CUT_COMPARE_ATOMS::are_flags_equivalent),
            (std::vector<MESSAGE>{{param_error("ram_flags"), value_info(rams.path(0), "CDB_RAM_FLAG_2 = true"),
                                   value_info(rams.path(1), "CDB_RAM_FLAG_2 = "),
                                   value_info(rams.path(0), "rom = false"), value_info(rams.path(2), "rom = true")}}))
      << "each reported flag shows the reference atom again";
  EXPECT_FALSE(plain_compare().are_flags_equivalent(rams.atoms, nullptr));
}

TEST(CutCompareAtomKinds, EmptyVectorsHaveTheEmptyTextAndNoInfoLine) {
  PLLS const plls(2);
  plls.set(1, CGA_UINT_VEC_PHASE_SHIFTS, std::vector<unsigned>{3});
  plls.set(1, CGA_STRING_VEC_CLOCK_NAMES, std::vector<std::string>{"x"});
  plls.set(1, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, std::vector<KTL_BOOL_VECTOR>{bits({true, false}), bits({})});
  struct CASE {
    COMPARATOR comparator;
    char const* name;
    char const* text;
  };
  CASE const cases[] = {
      {&CUT_COMPARE_ATOMS::are_uint_vecs_equivalent, "phase_shifts", " 3"},
      {&CUT_COMPARE_ATOMS::are_string_vecs_equivalent, "clock_names", " x"},
      {&CUT_COMPARE_ATOMS::are_flag_vecs_equivalent, "output_counter_flags", "\ntrue false \n"},
  };
  for (CASE const& c : cases)
    EXPECT_EQ(difference(plls.atoms, c.comparator),
              (std::vector<MESSAGE>{{param_error(c.name), value_info(plls.path(1), c.text)}}));
}

TEST(CutCompareAtomKinds, StringVectorElementsCompareCaseSensitively) {
  PLLS const plls(3);
  plls.set(0, CGA_STRING_VEC_CLOCK_NAMES, std::vector<std::string>{"clk", "b"});
  plls.set(1, CGA_STRING_VEC_CLOCK_NAMES, std::vector<std::string>{"clk", "b"});
  plls.set(2, CGA_STRING_VEC_CLOCK_NAMES, std::vector<std::string>{"CLK", "b"});
  EXPECT_EQ(difference(plls.atoms, &CUT_COMPARE_ATOMS::are_string_vecs_equivalent),
            (std::vector<MESSAGE>{{param_error("clock_names"), value_info(plls.path(0), " clk b"),
                                   value_info(plls.path(2), " CLK b")}}));
}

TEST(CutCompareAtomKinds, TwoDimensionalValuesReadRowByRow) {
  PLLS const plls(2);
  CGA_INT_ROWS const a{{1, 2}, {3, 0}};
  CGA_INT_ROWS const b{{1, 2}, {3, -4}};
  plls.set(0, CGA_INT_2D_COUNTER_SETTINGS, a);
  plls.set(1, CGA_INT_2D_COUNTER_SETTINGS, b);
  EXPECT_EQ(difference(plls.atoms, &CUT_COMPARE_ATOMS::are_int_2ds_equivalent),
            (std::vector<MESSAGE>{{param_error("counter_settings"), value_info(plls.path(0), "\n1 2 \n3 0 "),
                                   value_info(plls.path(1), "\n1 2 \n3 -4 ")}}));
}

TEST(CutCompareAtomKinds, ARefusedElementReadOfAnotherAtomIsAnInternalError) {
  struct CASE {
    COMPARATOR comparator;
    char const* text;
  };
  CASE const cases[] = {
      {&CUT_COMPARE_ATOMS::are_uint_vecs_equivalent,
       "m_cga_interface->get_uint_vec_data( atom, data_enum.get_enum(), i, &(*uint_vector)[i] )"},
      {&CUT_COMPARE_ATOMS::are_string_vecs_equivalent,
       "m_cga_interface->get_string_vec_data( atom, data_enum.get_enum(), i, &(*str_vector)[i] )"},
      {&CUT_COMPARE_ATOMS::are_flag_vecs_equivalent,
       "m_cga_interface->get_flag_vec_data( atom, data_enum.get_enum(), i, &(*flag_vector)[i] )"},
      {&CUT_COMPARE_ATOMS::are_int_2ds_equivalent,
       "m_cga_interface->size_of_int_2d(atom, data_enum.get_enum(), i, &size_j)"},
      {&CUT_COMPARE_ATOMS::are_int_vecs_equivalent,
       "cga_current_interface()->get_int_vec_data(atom_b, data_enum, i, &value_b)"},
      {&CUT_COMPARE_ATOMS::are_enum_vecs_equivalent,
       "cga_current_interface()->get_enum_vec_data(atom_b, data_enum, i, &value_b)"},
  };
  PLLS const plls(2);
  for (std::size_t i = 0; i < 2; ++i) {
    plls.set(i, CGA_UINT_VEC_PHASE_SHIFTS, std::vector<unsigned>{1});
    plls.set(i, CGA_STRING_VEC_CLOCK_NAMES, std::vector<std::string>{"c"});
    plls.set(i, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, std::vector<KTL_BOOL_VECTOR>{bits({})});
    plls.set(i, CGA_INT_2D_COUNTER_SETTINGS, CGA_INT_ROWS{{0}});
    plls.set(i, CGA_INT_VEC_COUNTER_HIGH, std::vector<int>{1});
    plls.set(i, CGA_ENUM_VEC_COUNTER_MODES, std::vector<int>{1});
  }
  KINDS_STORE store;
  store.refuse_elements(plls[1]);
  for (CASE const& c : cases)
    EXPECT_EQ(INTERNAL_ERROR_TEXT((plain_compare().*c.comparator)(plls.atoms, nullptr)), c.text);

  PLLS const grids(2);
  store.refuse_cells(grids[1]);
  for (std::size_t i = 0; i < 2; ++i) grids.set(i, CGA_INT_2D_COUNTER_SETTINGS, CGA_INT_ROWS{{0}});
  EXPECT_EQ(INTERNAL_ERROR_TEXT(plain_compare().are_int_2ds_equivalent(grids.atoms, nullptr)),
            "m_cga_interface->get_int_2d_data( atom, data_enum.get_enum(), i, j, &(*int_2d_vector)[i][j] )");
}

TEST(CutCompareAtomKinds, AParameterAnotherAtomLacksIsAnInternalError) {
  struct CASE {
    COMPARATOR comparator;
    CDB_ATOM_TYPE type_a;
    CDB_ATOM_TYPE type_b;
    char const* text;
  };
  CASE const cases[] = {
      {&CUT_COMPARE_ATOMS::are_flags_equivalent, CDB_ATOM_DUSKAVEL_RAM_ENUM, CDB_ATOM_VELTRONAV_PLL_ENUM,
       "cga_current_interface()->get_flag_data(atom_b, data_enum, &value_b)"},
      {&CUT_COMPARE_ATOMS::are_int_vecs_equivalent, CDB_ATOM_VELTRONAV_PLL_ENUM, CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM,
       "cga_current_interface()->size_of_int_vec(atom_b, data_enum, &size_i_b)"},
      {&CUT_COMPARE_ATOMS::are_enum_vecs_equivalent, CDB_ATOM_VELTRONAV_PLL_ENUM, CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM,
       "cga_current_interface()->size_of_enum_vec(atom_b, data_enum, &size_i_b)"},
      {&CUT_COMPARE_ATOMS::are_uint_vecs_equivalent, CDB_ATOM_VELTRONAV_PLL_ENUM, CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM,
       "helper->get_value( atom_b, entry, &value_b)"},
  };
  for (CASE const& c : cases) {
    PLLS const a(1, c.type_a);
    PLLS const b(1, c.type_b);
    ATOMS atoms{a[0], b[0]};
    EXPECT_EQ(INTERNAL_ERROR_TEXT((plain_compare().*c.comparator)(atoms, nullptr)), c.text);
  }
}

TEST(CutCompareAtomKinds, DebugListingsOfTheVectorComparators) {
  PLLS const plls(2);
  plls.set(0, CGA_INT_VEC_COUNTER_HIGH, std::vector<int>{1, 2});
  plls.set(1, CGA_INT_VEC_COUNTER_HIGH, std::vector<int>{1});
  plls.set(0, CGA_ENUM_VEC_COUNTER_MODES, std::vector<int>{2});
  plls.set(1, CGA_ENUM_VEC_COUNTER_MODES, std::vector<int>{2});
  CFG_TEST_VALUE const debug_on("cut_switch", "on");
  CUT_COMPARE_ATOMS const compare("cut_switch", nullptr, nullptr, nullptr, nullptr, nullptr);
  CUT_DEBUG_OUTPUT const debug;
  std::string const a = plls.path(0);
  std::string const b = plls.path(1);
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(compare.are_int_vecs_equivalent(plls.atoms, nullptr)); }),
            "Debug (CUT): are_int_vecs_equivalent: counter_high\n"
            "Debug (CUT):      " + a + " = 2 size\n"
            "Debug (CUT):           " + a + " = 1 at index 0\n"
            "Debug (CUT):           " + a + " = 2 at index 1\n"
            "Debug (CUT):      " + b + " = size of 1\n"
            "Debug (CUT):           " + b + " = 1\n");
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(compare.are_enum_vecs_equivalent(plls.atoms, nullptr)); }),
            "Debug (CUT): are_enum_vecs_equivalent: counter_modes\n"
            "Debug (CUT):      " + a + " = on at index 0\n"
            "Debug (CUT):      " + a + " = 1 size\n"
            "Debug (CUT):      " + b + " = on\n");
}

TEST(CutCompareAtomKinds, DebugListingOfFlagSets) {
  PLLS const rams(2, CDB_ATOM_DUSKAVEL_RAM_ENUM);
  rams.set(0, CGA_FLAG_RAM_FLAGS, bits({false, true}));
  rams.set(1, CGA_FLAG_RAM_FLAGS, bits({false, true}));
  CFG_TEST_VALUE const debug_on("cut_switch", "on");
  CUT_COMPARE_ATOMS const compare("cut_switch", nullptr, nullptr, nullptr, nullptr, nullptr);
  CUT_DEBUG_OUTPUT const debug;
  std::string const a = rams.path(0);
  std::string const b = rams.path(1);
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(compare.are_flags_equivalent(rams.atoms, nullptr)); }),
            "Debug (CUT): are_flags_equivalent: ram_flags\n"
            "Debug (CUT):      " + a + " = CDB_RAM_FLAG_0 = false at index 0\n"
            "Debug (CUT):      " + a + " = CDB_RAM_ROM = true at index 1\n"
            "Debug (CUT):      " + b + " = CDB_RAM_FLAG_0 = false at index 0\n"
            "Debug (CUT):      " + b + " = CDB_RAM_ROM = true at index 1\n");
}

}  // namespace
