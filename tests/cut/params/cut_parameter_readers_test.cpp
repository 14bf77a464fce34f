// Atom parameter listing: the typed readers of the parameter store, the dumps named by
// parameter types and the per-kind scanners over the primitive table's support lists.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cga/cga_astr.h"
#include "cut_msgr_sys.h"
#include "cut_parameter_util.h"
#include "cut_util_sys.h"
#include "delegating_store.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "ktl_bool_vector_sys.h"
#include "parameter_record_text.h"
#include "wys/wys_info.h"
#include "wys/wys_words.h"

namespace {

using PARAM = CUT_ATOM_PARAMETER;
using LISTER = CUT_PARAMETER_UTIL_IMPL;

// Text of the condition that a reader checks, as INTERNAL_ERROR_TEXT returns it. The tests compare
// it letter by letter, so rewording a check in the readers means changing it here too.
char const* const NO_ATOM = "atom != NULL";
char const* const NO_LISTING = "this->m_param_list != NULL";

// The installed store: the platform's own, except that reads of the refused kinds and
// ids fail and reads of the answered kinds succeed leaving the holder as it was. It
// counts the reads of each kind.
class TEST_STORE : public DELEGATING_STORE {
 public:
  // Installs the new object at once and keeps the store that was current until then, so a test
  // only has to declare a TEST_STORE to put it in the readers' way.
  TEST_STORE() : m_previous(cga_set_current_interface(this)) {}
  // Puts the earlier store back at the end of the scope. Two of these objects alive together must
  // therefore end in reverse order, which local variables do by themselves.
  ~TEST_STORE() override { cga_set_current_interface(m_previous); }
  // A copy would hold the same m_previous and put it back a second time when it ends, without
  // having been installed itself.
  TEST_STORE(TEST_STORE const&) = delete;
  TEST_STORE& operator=(TEST_STORE const&) = delete;

  // Refusal is tested before the answered kinds, so a kind that is in both sets is refused.
  std::set<CGA_KIND> refused_kinds;
  // The id is held as a plain int, so the kind belongs to the key: equal numbers from two
  // enumerations stay apart.
  std::set<std::pair<CGA_KIND, int>> refused_ids;
  // A read of these kinds returns true without writing the value. What gets listed is then
  // whatever the reader or the caller had put into the holder beforehand.
  std::set<CGA_KIND> answered_kinds;
  // Mutable because the get functions are const. Refused reads count too, and asking for a kind
  // that was never read creates its entry with 0.
  mutable std::map<CGA_KIND, int> reads;

  void refuse_all() {
    for (CGA_KIND kind : {CGA_KIND_BOOL, CGA_KIND_INT, CGA_KIND_UINT, CGA_KIND_STRING, CGA_KIND_TIME, CGA_KIND_ENUM,
                          CGA_KIND_BITVEC, CGA_KIND_FLAG})
      refused_kinds.insert(kind);
  }

// Builds one override per kind, which hands the read to answer() together with the call to the
// base as a lambda, so the base is asked only if answer() decides so. The using line keeps the
// base's other overloads of the same name visible, which the override would otherwise hide.
#define X(name, enumeration, type)                                                                                     \
  using DELEGATING_STORE::get_##name##_data;                                                                           \
  bool get_##name##_data(CDB_ATOM_NODE const* atom, enumeration id, type* value) const override {                      \
    return answer(CGA_KIND_OF<enumeration>, id, [&] { return DELEGATING_STORE::get_##name##_data(atom, id, value); }); \
  }
  // The two bit vector kinds share a value type and differ just in their id enumeration, from
  // which CGA_KIND_OF finds the kind to count and to refuse.
  X(bool, CGA_BOOL_DATA_ENUM, bool)
  X(int, CGA_INT_DATA_ENUM, int)
  X(uint, CGA_UINT_DATA_ENUM, unsigned)
  X(string, CGA_STRING_DATA_ENUM, std::string)
  X(time, CGA_TIME_DATA_ENUM, CGA_TIME_VALUE)
  X(enum, CGA_ENUM_DATA_ENUM, KTL_ENUM_BASE)
  X(bitvec, CGA_BITVEC_DATA_ENUM, KTL_BOOL_VECTOR)
  X(flag, CGA_FLAG_DATA_ENUM, KTL_BOOL_VECTOR)
#undef X

 private:
  // Counts first, then refuses, then answers or delegates. With refused_ids holding
  // {CGA_KIND_BOOL, CGA_BOOL_REWIRED}, a read of that id adds 1 to the bool count and fails
  // without reaching the base, while a read of another bool id goes on to delegate().
  bool answer(CGA_KIND kind, int id, std::function<bool()> const& delegate) const {
    ++reads[kind];
    if (refused_kinds.count(kind) || refused_ids.count({kind, id})) return false;
    return answered_kinds.count(kind) || delegate();
  }

  // Declared after the sets and the counter, so these are already built when the initializer of
  // this member installs the object.
  CGA_INTERFACE* m_previous;
};

// Bit numbers count from the right of the listed text: bits(4, {0, 2}) shows as 0101 and bits(2,
// {1}) as 10. Each number in the set must be below the size.
KTL_BOOL_VECTOR bits(unsigned size, std::vector<unsigned> const& set) {
  KTL_BOOL_VECTOR vector(size);
  for (unsigned bit : set) vector.set(bit);
  return vector;
}

// The text starts empty and the call's result is ignored, so a value that has no user text gives
// "".
std::string user_text(CGA_ENUM_DATA_ENUM id, int value) {
  std::string text;
  astr_get_enum_data_user_string(id, value, &text);
  return text;
}

// The atoms: a wyvrel CPA, whose support list names one parameter of each scanned
// kind, a Duskavel IOPLL with int and time parameters and no support list, and a
// Duskavel RAM with a flag set.
struct CutParameterReadersTest : testing::Test {
  // Declared ahead of the lister, which is built from its address. The netlist likewise has to
  // stand before the three nodes it creates.
  CUT_UTIL context{DEV_FAMILY_WYVREL, nullptr};
  LISTER lister{&context};
  CDB_ATOM_NETLIST netlist;
  // Bound once while the fixture is built, so before a test body can install a TEST_STORE. The
  // tests write their values through this reference.
  CGA_INTERFACE& store = *cga_atom_store();
  CDB_ATOM_NODE* cpa = netlist.create_node(CDB_ATOM_WYVREL_CPA_ENUM);
  CDB_ATOM_NODE* iopll = netlist.create_node(CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  CDB_ATOM_NODE* ram = netlist.create_node(CDB_ATOM_DUSKAVEL_RAM_ENUM);
  std::vector<PARAM> records;

  // Runs the reads as one listing into `records`; answers the internal error ("" if none).
  std::string listing(std::function<void()> const& reads) {
    // Empties the list so that an expected list holds the records of this one call, also when a
    // test lists several times.
    records.clear();
    // The readers work only while run_listing has the list set; called outside it they stop with
    // NO_LISTING. That is why the reads come in as a function instead of being made before or
    // after.
    return INTERNAL_ERROR_TEXT(lister.run_listing(&records, false, false, reads));
  }
};

// An expected text is the record's name, a number for its type and its value. In these cases the
// number is 1 for int and uint, 2 for bool, string, time and enum, and 5 for the bit vector and
// the flag set.
TEST_F(CutParameterReadersTest, EachReaderListsItsKindsTextForm) {
  ASSERT_TRUE(store.set_int_data(iopll, CGA_INT_PLL_DPRIO_BASE_ADDR, -7));
  ASSERT_TRUE(store.set_time_data(iopll, CGA_TIME_PLL_C_COUNTER_0_COARSE_DLY, CGA_TIME_VALUE{2.5, ACF_TIME_UNIT_NS}));
  ASSERT_TRUE(store.set_string_data(cpa, CGA_STRING_IOAUX_INFO, "abc"));
  ASSERT_TRUE(store.set_enum_data(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1));
  ASSERT_TRUE(store.set_flag_data(ram, CGA_FLAG_RAM_FLAGS, bits(4, {0, 2})));
  std::string const enum_text = user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1);
  // An empty user text would let the enum case pass without showing that the text was looked up.
  ASSERT_FALSE(enum_text.empty());
  struct CASE {
    char const* what;
    std::function<void()> prepare;
    std::function<void()> read;
    std::string expected;
  };
  // Uint values are listed as signed ints: 4294967295 has all 32 bits set and comes out as -1,
  // while 2147483647, the largest signed value, stays as it is. The bool cases expect the words
  // WYS_TRUE and WYS_FALSE, not 1 and 0.
  CASE const cases[] = {
      {"true", [&] { store.set_bool_data(cpa, CGA_BOOL_IOAUX_INFO_VALID, true); },
       [&] { lister.visit_atom_cga_bool_parameter(cpa, CGA_BOOL_IOAUX_INFO_VALID, "b"); },
       std::string("b 2 ") + WYS_TRUE},
      {"false", [&] { store.set_bool_data(cpa, CGA_BOOL_IOAUX_INFO_VALID, false); },
       [&] { lister.visit_atom_cga_bool_parameter(cpa, CGA_BOOL_IOAUX_INFO_VALID, "b"); },
       std::string("b 2 ") + WYS_FALSE},
      {"int", [] {}, [&] { lister.visit_atom_cga_int_parameter(iopll, CGA_INT_PLL_DPRIO_BASE_ADDR, "i"); }, "i 1 -7"},
      {"uint all bits", [&] { store.set_uint_data(cpa, CGA_UINT_PA_FILTER_CODE, 4294967295u); },
       [&] { lister.visit_atom_cga_uint_parameter(cpa, CGA_UINT_PA_FILTER_CODE, "u"); }, "u 1 -1"},
      {"uint largest signed", [&] { store.set_uint_data(cpa, CGA_UINT_PA_FILTER_CODE, 2147483647u); },
       [&] { lister.visit_atom_cga_uint_parameter(cpa, CGA_UINT_PA_FILTER_CODE, "u"); }, "u 1 2147483647"},
      {"string", [] {}, [&] { lister.visit_atom_cga_string_parameter(cpa, CGA_STRING_IOAUX_INFO, "s"); }, "s 2 abc"},
      {"time", [] {}, [&] { lister.visit_atom_cga_time_parameter(iopll, CGA_TIME_PLL_C_COUNTER_0_COARSE_DLY, "t"); },
       "t 2 2.500000 ns"},
      {"enum", [] {}, [&] { lister.visit_atom_cga_enum_parameter(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, "e"); },
       "e 2 " + enum_text},
      {"bit vector",
       [&] {
         // Bits 0 and 2 of four give 0101 with the highest bit first. The pattern is not
         // symmetric, so listing it in the other direction would give 1010 and fail.
         store.set_bitvec_data(cpa, CGA_BITVEC_HMC_DBG_MODE, bits(4, {0, 2}));
       },
       [&] { lister.visit_atom_cga_bitvec_parameter(cpa, CGA_BITVEC_HMC_DBG_MODE, "v"); }, "v 5 0101"},
      {"empty bit vector", [&] { store.set_bitvec_data(cpa, CGA_BITVEC_HMC_DBG_MODE, KTL_BOOL_VECTOR()); },
       [&] { lister.visit_atom_cga_bitvec_parameter(cpa, CGA_BITVEC_HMC_DBG_MODE, "v"); }, "v 5 "},
      {"flag set", [] {}, [&] { lister.visit_atom_cga_flag_parameter(ram, CGA_FLAG_RAM_FLAGS, "f"); }, "f 5 0101"},
  };
  for (CASE const& c : cases) {
    // Has to run right before its own read: several cases write the same parameter of the CPA, and
    // preparing all of them up front would leave just the last value.
    c.prepare();
    EXPECT_EQ(listing(c.read), "") << c.what;
    // Comparing with a list of one entry also fails if a reader appends a second record.
    EXPECT_EQ(shown(records), std::vector<std::string>{c.expected}) << c.what;
  }
}

// The plain enum reader is the exception here: it goes on after a failed read, whereas
// visit_bcm_atom_cga_enum_parameter stops like the readers of the other kinds.
TEST_F(CutParameterReadersTest, ARefusedReadStopsWithTheReadsTextAndAppendsNothingButAnEnumListsValueZero) {
  TEST_STORE refusing;
  refusing.refuse_all();
  struct CASE {
    std::function<void()> read;
    char const* error;
  };
  // The expected error is the source text of the failed check, including the readers' local names
  // such as int_enum or &bool_value. Bool, int and uint appear twice, once with a free name and
  // once with a parameter type, and both forms must fail with the same text.
  CASE const cases[] = {
      {[&] { lister.visit_atom_cga_bool_parameter(cpa, CGA_BOOL_IOAUX_INFO_VALID, "n"); },
       "::cga_current_interface()->get_bool_data(atom, cga_enum_name, &bool_value)"},
      {[&] { lister.visit_atom_cga_bool_parameter(cpa, CGA_BOOL_IOAUX_INFO_VALID, WYS_PARAM_IOAUX_INFO_VALID); },
       "::cga_current_interface()->get_bool_data(atom, cga_enum_name, &bool_value)"},
      {[&] { lister.visit_atom_cga_int_parameter(iopll, CGA_INT_PLL_DPRIO_BASE_ADDR, "n"); },
       "::cga_current_interface()->get_int_data(atom, int_enum, &int_value)"},
      {[&] { lister.visit_atom_cga_int_parameter(iopll, CGA_INT_PLL_DPRIO_BASE_ADDR, WYS_PARAM_SLEW_RATE); },
       "::cga_current_interface()->get_int_data(atom, int_enum, &int_value)"},
      {[&] { lister.visit_atom_cga_uint_parameter(cpa, CGA_UINT_PA_FILTER_CODE, "n"); },
       "::cga_current_interface()->get_uint_data(atom, uint_enum, &uint_value)"},
      {[&] { lister.visit_atom_cga_uint_parameter(cpa, CGA_UINT_PA_FILTER_CODE, WYS_PARAM_PA_FILTER_CODE); },
       "::cga_current_interface()->get_uint_data(atom, uint_enum, &uint_value)"},
      {[&] { lister.visit_atom_cga_string_parameter(cpa, CGA_STRING_IOAUX_INFO, "n"); },
       "::cga_current_interface()->get_string_data(atom, cga_enum_name, &str_value)"},
      {[&] { lister.visit_atom_cga_time_parameter(iopll, CGA_TIME_PLL_C_COUNTER_0_COARSE_DLY, "n"); },
       "::cga_current_interface()->get_time_data(atom, cga_enum_name, &time)"},
      {[&] { lister.visit_atom_cga_bitvec_parameter(cpa, CGA_BITVEC_HMC_DBG_MODE, "n"); },
       "::cga_current_interface()->get_bitvec_data(atom, cga_enum_name, &bitvec_value)"},
      {[&] { lister.visit_atom_cga_flag_parameter(ram, CGA_FLAG_RAM_FLAGS, "n"); },
       "::cga_current_interface()->get_flag_data(atom, cga_enum_name, &flag_value)"},
      {[&] { lister.visit_bcm_atom_cga_enum_parameter(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, "n"); },
       "::cga_current_interface()->get_enum_data(atom, cga_enum_name, &enum_value)"},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(listing(c.read), c.error);
    // Shows that the read is checked before a record is appended, so a failed read leaves no
    // half-filled entry behind.
    EXPECT_TRUE(records.empty()) << c.error;
  }
  // A refused read leaves the enum reader with the value 0, so the record carries the user text of
  // 0.
  std::string const zero_text = user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, 0);
  EXPECT_EQ(listing([&] {
              // Both forms run in one listing, which also shows that the first refusal does not
              // keep the second reader from running.
              lister.visit_atom_cga_enum_parameter(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, "n");
              lister.visit_atom_cga_enum_parameter(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, WYS_PARAM_HMC_WDATA_DRIVER_SEL);
            }),
            "");
  EXPECT_EQ(shown(records), (std::vector<std::string>{"n 2 " + zero_text, "hmc_wdata_driver_sel 2 " + zero_text}));
}

// A null atom outside a listing breaks both conditions at once. The text that comes back, NO_ATOM,
// tells which one is tested first.
TEST_F(CutParameterReadersTest, EveryReaderTestsTheAtomFirstAndThenTheListing) {
  CDB_ATOM_NODE* const none = nullptr;
  // Taking the atom as an argument lets one entry run with the CPA and with null. Ids that the
  // other tests read from the IOPLL or the RAM do no harm with the CPA, since each call is
  // expected to stop before it reads.
  std::function<void(CDB_ATOM_NODE*)> const readers[] = {
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_bool_parameter(a, CGA_BOOL_IOAUX_INFO_VALID, "n"); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_int_parameter(a, CGA_INT_PLL_DPRIO_BASE_ADDR, "n"); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_uint_parameter(a, CGA_UINT_PA_FILTER_CODE, "n"); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_string_parameter(a, CGA_STRING_IOAUX_INFO, "n"); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_time_parameter(a, CGA_TIME_PLL_C_COUNTER_0_COARSE_DLY, "n"); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_enum_parameter(a, CGA_ENUM_HMC_WDATA_DRIVER_SEL, "n"); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_bitvec_parameter(a, CGA_BITVEC_HMC_DBG_MODE, "n"); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_flag_parameter(a, CGA_FLAG_RAM_FLAGS, "n"); },
      [&](CDB_ATOM_NODE* a) {
        lister.visit_atom_cga_bool_parameter(a, CGA_BOOL_IOAUX_INFO_VALID, WYS_PARAM_IOAUX_INFO_VALID);
      },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_int_parameter(a, CGA_INT_SLEW_RATE, WYS_PARAM_SLEW_RATE); },
      [&](CDB_ATOM_NODE* a) {
        lister.visit_atom_cga_uint_parameter(a, CGA_UINT_PA_FILTER_CODE, WYS_PARAM_PA_FILTER_CODE);
      },
      [&](CDB_ATOM_NODE* a) {
        lister.visit_atom_cga_enum_parameter(a, CGA_ENUM_HMC_WDATA_DRIVER_SEL, WYS_PARAM_HMC_WDATA_DRIVER_SEL);
      },
      [&](CDB_ATOM_NODE* a) { lister.visit_bcm_atom_cga_enum_parameter(a, CGA_ENUM_HMC_WDATA_DRIVER_SEL, "n"); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_parameters(a); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_bool_parameters(a); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_int_parameters(a); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_uint_parameters(a); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_enum_parameters(a); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_string_parameters(a); },
      [&](CDB_ATOM_NODE* a) { lister.visit_atom_cga_bitvec_parameters(a); },
  };
  // Names the failing entry in the messages, counted from 0 in the order of the array.
  int number = 0;
  for (auto const& reader : readers) {
    // A valid atom but no running listing: the atom check passes and the listing check stops the
    // call.
    EXPECT_EQ(INTERNAL_ERROR_TEXT(reader(cpa)), NO_LISTING) << number;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(reader(none)), NO_ATOM) << number;
    // With a listing running just the atom is missing, so the null check is seen to work there as
    // well.
    EXPECT_EQ(listing([&] { reader(none); }), NO_ATOM) << number;
    ++number;
  }
}

// One parameter read twice gives two records, since neither the name nor the id is checked for
// repeats. The string is not set in this test and lists an empty value, hence the blank at the end
// of "between 2 ".
TEST_F(CutParameterReadersTest, ReadsAppendInCallOrderAfterTheRecordsBefore) {
  ASSERT_TRUE(store.set_uint_data(cpa, CGA_UINT_PA_FILTER_CODE, 3));
  EXPECT_EQ(listing([&] {
              lister.visit_atom_cga_uint_parameter(cpa, CGA_UINT_PA_FILTER_CODE, "first");
              lister.visit_atom_cga_string_parameter(cpa, CGA_STRING_IOAUX_INFO, "between");
              lister.visit_atom_cga_uint_parameter(cpa, CGA_UINT_PA_FILTER_CODE, "again");
            }),
            "");
  EXPECT_EQ(shown(records), (std::vector<std::string>{"first 1 3", "between 2 ", "again 1 3"}));
}

TEST_F(CutParameterReadersTest, AParameterTypeFormIsNamedByThePrimitiveTableAlsoForAModalAtom) {
  CDB_ATOM_NODE* modal = netlist.create_node(CDB_ATOM_WYVREL_FF_IO_IN_ENUM);
  // Stops the test if the chosen atom type is not modal, as the names would then prove nothing
  // about modal atoms.
  ASSERT_TRUE(modal->is_modal());
  modal->set_physical_implementation(2);
  TEST_STORE answering;
  // The store answers without writing, so the atom need not have these parameters, and the listed
  // values are the readers' starting values: false, 0, 0 and enum value 0.
  answering.answered_kinds = {CGA_KIND_BOOL, CGA_KIND_INT, CGA_KIND_UINT, CGA_KIND_ENUM};
  EXPECT_EQ(listing([&] {
              lister.visit_atom_cga_bool_parameter(modal, CGA_BOOL_IOAUX_INFO_VALID,
                                                   WYS_PARAM_SHIFT_SERIES_TERMINATION_CONTROL);
              lister.visit_atom_cga_int_parameter(modal, CGA_INT_PLL_DPRIO_BASE_ADDR, WYS_PARAM_SLEW_RATE);
              // Type and id are mismatched on purpose in this test. The uint id
              // CGA_UINT_PA_FILTER_CODE under WYS_PARAM_IOAUX_INFO_VALID must list as
              // ioaux_info_valid, which shows that the name comes from the type and not from the
              // id.
              lister.visit_atom_cga_uint_parameter(modal, CGA_UINT_PA_FILTER_CODE, WYS_PARAM_IOAUX_INFO_VALID);
              lister.visit_atom_cga_enum_parameter(modal, CGA_ENUM_HMC_WDATA_DRIVER_SEL, WYS_PARAM_CLEAR_TYPE);
            }),
            "");
  std::string const zero_text = user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, 0);
  EXPECT_EQ(shown(records),
            (std::vector<std::string>{std::string("shift_series_termination_control 2 ") + WYS_FALSE, "slew_rate 1 0",
                                      "ioaux_info_valid 1 0", "clear_type 2 " + zero_text}));
}

TEST_F(CutParameterReadersTest, TheEnumRecordCarriesTheUserTextAndTheAtomTypesSetting) {
  ASSERT_TRUE(store.set_enum_data(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1));
  EXPECT_EQ(listing([&] { lister.visit_bcm_atom_cga_enum_parameter(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, "e"); }), "");
  // An assertion, not an expectation, because the lines below index records[0].
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].get_type(), PARAM::ENUM);
  EXPECT_EQ(records[0].get_name(), "e");
  EXPECT_EQ(records[0].get_string_value(), user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1));
  // The integer of an enum record is not simply the stored value 1 but what the lookup gives for
  // this atom type, id and value, so it is compared with that lookup.
  EXPECT_EQ(records[0].get_int_value(),
            astr_get_param_setting_int_value_from_cga_enum(CDB_ATOM_WYVREL_CPA_ENUM, CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1));
}

TEST_F(CutParameterReadersTest, AnInvalidValueIsQueuedAsOneErrorWithTheParameterAndTheCellsPath) {
  HDB_NAMESPACE names("design");
  // The message names the cell by its path, so the atom needs an instance name first.
  cpa->set_instance_name(names.get_name_table()->create_path("top|cpa"));
  CUT_MSGR collector(CUT_MSGR::QUEUE_MESSAGES);
  // Runs outside a listing and must still raise no internal error: the bad value is reported
  // through the given messenger, not through the checks that the readers use.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.parameter_enum_bounds_error(&collector, "p", cpa)), "");
  std::list<MSG_POST*> queued;
  collector.transfer_to(queued);
  // Calling front() on an empty list is undefined, so the test must stop here if nothing was
  // queued.
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued.front()->get_id(), 21053u);
  EXPECT_EQ(queued.front()->get_type(), MSG_POST_ERROR);
  EXPECT_EQ(queued.front()->get_msg_text(), "The value set for parameter \"p\" on cell top|cpa is invalid.");
  // After transfer_to the messages belong to this list of plain pointers, and the test has to
  // delete them.
  for (MSG_POST* msg : queued) delete msg;
}

// The dumps.

TEST_F(CutParameterReadersTest, TheBoolDumpListsTheGivenWordsUnderTheParameterTypes) {
  // The dumps write into the list passed to them, so they are called directly here and not through
  // run_listing.
  ASSERT_TRUE(store.set_bool_data(cpa, CGA_BOOL_IOAUX_INFO_VALID, true));
  // Types and ids run in parallel: entry i reads ids[i] and lists it under the name of types[i].
  // Here CGA_BOOL_REWIRED shows up as use_chainadder.
  WYS_PARAM_TYPE const types[] = {WYS_PARAM_SHIFT_SERIES_TERMINATION_CONTROL, WYS_PARAM_USE_CHAINADDER};
  CGA_BOOL_DATA_ENUM const ids[] = {CGA_BOOL_IOAUX_INFO_VALID, CGA_BOOL_REWIRED};
  // One row per entry, with the word for false at index 0 and the word for true at index 1. The
  // first entry is true and lists WYS_DV_HIGH, the second was not set, reads as false and lists
  // WYS_DV_LOW.
  char const* const levels[2][2] = {{WYS_DV_LOW, WYS_DV_HIGH}, {WYS_DV_LOW, WYS_DV_HIGH}};
  struct CASE {
    // Points to the first row of a table of word pairs; null selects WYS_FALSE and WYS_TRUE.
    char const* const (*words)[2];
    std::vector<std::string> expected;
  };
  CASE const cases[] = {
      {nullptr,
       {std::string("shift_series_termination_control 2 ") + WYS_TRUE, std::string("use_chainadder 2 ") + WYS_FALSE}},
      {levels,
       {std::string("shift_series_termination_control 2 ") + WYS_DV_HIGH,
        std::string("use_chainadder 2 ") + WYS_DV_LOW}},
  };
  for (CASE const& c : cases) {
    std::vector<PARAM> list;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.cut_parameter_util_dump_bool_params(cpa, 2, &list, types, ids, c.words)), "");
    EXPECT_EQ(shown(list), c.expected);
  }
}

TEST_F(CutParameterReadersTest, TheBoolDumpReadsNothingForNoEntriesAndStopsAtARefusedReadKeepingTheRecordsBefore) {
  TEST_STORE refusing;
  // Just the second entry fails, so the test can tell stopping there from listing nothing at all.
  refusing.refused_ids = {{CGA_KIND_BOOL, CGA_BOOL_REWIRED}};
  WYS_PARAM_TYPE const types[] = {WYS_PARAM_IOAUX_INFO_VALID, WYS_PARAM_USE_CHAINADDER};
  CGA_BOOL_DATA_ENUM const ids[] = {CGA_BOOL_IOAUX_INFO_VALID, CGA_BOOL_REWIRED};
  std::vector<PARAM> list;
  // A zero or negative count must end before the first read, which the counter below confirms with
  // 0 bool reads.
  for (int count : {0, -1}) lister.cut_parameter_util_dump_bool_params(cpa, count, &list, types, ids, nullptr);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(refusing.reads[CGA_KIND_BOOL], 0);
  // The message names the atom's primitive instead of the parameter. The record of the entry
  // before the refused one stays in the list.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.cut_parameter_util_dump_bool_params(cpa, 2, &list, types, ids, nullptr)),
            std::string("Failed getting CGA bool data for ") + WYS_INFO::get_string_name(cpa->get_wysiwyg_type(), 1) +
                " atom");
  EXPECT_EQ(shown(list), std::vector<std::string>{std::string("ioaux_info_valid 2 ") + WYS_FALSE});
}

TEST_F(CutParameterReadersTest, TheEnumDumpSkipsRefusedEntriesAndKeepsTheValuesInTheCallersHolders) {
  ASSERT_TRUE(store.set_enum_data(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1));
  ASSERT_TRUE(store.set_enum_data(cpa, CGA_ENUM_HMC_CB_SEQ_EN_FIX_EN_N, 1));
  TEST_STORE refusing;
  // Refuses the middle of three entries. Unlike the bool dump, the enum dump goes on: clear_type
  // is missing and sub_clock still follows.
  refusing.refused_ids = {{CGA_KIND_ENUM, CGA_ENUM_HMC_PRBS_CTRL_SEL}};
  WYS_PARAM_TYPE const types[] = {WYS_PARAM_HMC_WDATA_DRIVER_SEL, WYS_PARAM_CLEAR_TYPE, WYS_PARAM_SUB_CLOCK};
  CGA_ENUM_DATA_ENUM const ids[] = {CGA_ENUM_HMC_WDATA_DRIVER_SEL, CGA_ENUM_HMC_PRBS_CTRL_SEL,
                                    CGA_ENUM_HMC_CB_SEQ_EN_FIX_EN_N};
  // The second holder starts at 5 so that a dump writing to it despite the refused read would be
  // noticed; the others must end at the stored value 1.
  KTL_ENUM_BASE first, second(5), third;
  KTL_ENUM_BASE* const holders[] = {&first, &second, &third};
  std::vector<PARAM> list;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(lister.cut_parameter_util_dump_enum_params(cpa, 3, &list, types, ids, holders)), "");
  EXPECT_EQ(shown(list),
            (std::vector<std::string>{"hmc_wdata_driver_sel 2 " + user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1),
                                      "sub_clock 2 " + user_text(CGA_ENUM_HMC_CB_SEQ_EN_FIX_EN_N, 1)}));
  EXPECT_EQ(first.get_int_value(), 1);
  EXPECT_EQ(second.get_int_value(), 5);
  EXPECT_EQ(third.get_int_value(), 1);
}

// A value without a user text lists the empty text, not the text of the entry before.
TEST_F(CutParameterReadersTest, EachEnumDumpRecordCarriesItsOwnValuesText) {
  TEST_STORE answering;
  // The reads succeed without touching the holders, so the dump lists the values given to them
  // below, 1 and then 1048576.
  answering.answered_kinds = {CGA_KIND_ENUM};
  WYS_PARAM_TYPE const types[] = {WYS_PARAM_HMC_WDATA_DRIVER_SEL, WYS_PARAM_CLEAR_TYPE};
  // The same id twice, so the two entries differ only in their value. The first has a user text,
  // and that text would show up in the second record if it were carried over.
  CGA_ENUM_DATA_ENUM const ids[] = {CGA_ENUM_HMC_WDATA_DRIVER_SEL, CGA_ENUM_HMC_WDATA_DRIVER_SEL};
  int const without_text = 1 << 20;
  // Makes sure that the chosen value really has no user text, without which the test would lose
  // its point.
  ASSERT_EQ(user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, without_text), "");
  KTL_ENUM_BASE with(1), without(without_text);
  KTL_ENUM_BASE* const holders[] = {&with, &without};
  std::vector<PARAM> list;
  lister.cut_parameter_util_dump_enum_params(cpa, 2, &list, types, ids, holders);
  EXPECT_EQ(shown(list),
            (std::vector<std::string>{"hmc_wdata_driver_sel 2 " + user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1),
                                      "clear_type 2 "}));
}

// The scanners.

TEST_F(CutParameterReadersTest, EachScannerListsTheIdsItsSupportListNames) {
  ASSERT_TRUE(store.set_bool_data(cpa, CGA_BOOL_IOAUX_INFO_VALID, true));
  ASSERT_TRUE(store.set_uint_data(cpa, CGA_UINT_PA_FILTER_CODE, 4294967295u));
  ASSERT_TRUE(store.set_enum_data(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1));
  ASSERT_TRUE(store.set_string_data(cpa, CGA_STRING_IOAUX_INFO, "abc"));
  ASSERT_TRUE(store.set_bitvec_data(cpa, CGA_BITVEC_HMC_DBG_MODE, bits(4, {0, 2})));
  // Installed after the values are set. The int read then succeeds and leaves the scanner's
  // starting value, which is why slew_rate lists 0.
  TEST_STORE with_int;  // the CPA has no int parameter of its own
  with_int.answered_kinds = {CGA_KIND_INT};
  struct CASE {
    char const* what;
    std::function<void()> scan;
    std::string expected;
  };
  // The names come from the support list, not from the caller. The scanner lists a bit vector with
  // type number 2, as text, where the single reader gives 5 for the same parameter.
  CASE const cases[] = {
      {"bool", [&] { lister.visit_atom_cga_bool_parameters(cpa); }, std::string("ioaux_info_valid 2 ") + WYS_TRUE},
      {"int", [&] { lister.visit_atom_cga_int_parameters(cpa); }, "slew_rate 1 0"},
      {"uint", [&] { lister.visit_atom_cga_uint_parameters(cpa); }, "pa_filter_code 1 -1"},
      {"enum", [&] { lister.visit_atom_cga_enum_parameters(cpa); },
       "hmc_wdata_driver_sel 2 " + user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1)},
      {"string", [&] { lister.visit_atom_cga_string_parameters(cpa); }, "ioaux_info 2 abc"},
      {"bit vector as text", [&] { lister.visit_atom_cga_bitvec_parameters(cpa); }, "hmc_dbg_mode 2 0101"},
  };
  for (CASE const& c : cases) {
    EXPECT_EQ(listing(c.scan), "") << c.what;
    EXPECT_EQ(shown(records), std::vector<std::string>{c.expected}) << c.what;
  }
}

TEST_F(CutParameterReadersTest, AllKindsListInKindOrderWhatTheStoreAnswers) {
  ASSERT_TRUE(store.set_bool_data(cpa, CGA_BOOL_IOAUX_INFO_VALID, true));
  ASSERT_TRUE(store.set_enum_data(cpa, CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1));
  ASSERT_TRUE(store.set_bitvec_data(cpa, CGA_BITVEC_HMC_DBG_MODE, bits(2, {1})));
  TEST_STORE partial;
  // A scanner passes over a read that fails, where the single readers of these two kinds would
  // stop with an internal error. The int kind drops out as well, as the CPA has no int parameter,
  // which leaves bool, enum and bit vector in this order.
  partial.refused_kinds = {CGA_KIND_UINT, CGA_KIND_STRING};
  EXPECT_EQ(listing([&] { lister.visit_atom_cga_parameters(cpa); }), "");
  EXPECT_EQ(shown(records),
            (std::vector<std::string>{std::string("ioaux_info_valid 2 ") + WYS_TRUE,
                                      "hmc_wdata_driver_sel 2 " + user_text(CGA_ENUM_HMC_WDATA_DRIVER_SEL, 1),
                                      "hmc_dbg_mode 2 10"}));
}

TEST_F(CutParameterReadersTest, AnEmptySupportListListsNothingThoughEveryIdIsRead) {
  // The test rests on this empty support list; with an entry in it, the answering store would
  // produce a record.
  ASSERT_EQ(WYS_INFO::get_atom_param_count(iopll->get_wysiwyg_type(), 1), 0u);
  TEST_STORE answering;
  answering.answered_kinds = {CGA_KIND_BOOL, CGA_KIND_INT,    CGA_KIND_UINT,
                              CGA_KIND_ENUM, CGA_KIND_STRING, CGA_KIND_BITVEC};
  EXPECT_EQ(listing([&] { lister.visit_atom_cga_parameters(iopll); }), "");
  EXPECT_TRUE(records.empty());
  // The number of reads equals the number of ids of the kind although nothing is listed. The
  // scanners thus read an id whether or not the support list names it, and the list only decides
  // about the record.
  for (CGA_KIND kind : answering.answered_kinds)
    EXPECT_EQ(answering.reads[kind], cga_kind_id_count(kind)) << cga_kind_name(kind);
}

}  // namespace
