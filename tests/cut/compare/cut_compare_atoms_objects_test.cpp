// The comparison of object parameters and object pointers, member by member.
//
// The object parameter lists are kept per atom type for the life of the process: the
// tests give objects to atoms of types no other test compares objects of.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cfg_test_value.h"
#include "cga/cga_member_record.h"
#include "compare_fixture.h"
#include "cut_debug_output.h"
#include "delegating_store.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"

namespace {

using namespace compare_fixture;

// Checks how CUT_COMPARE_ATOMS compares object parameters and object pointers, with atom 0 as the
// reference, through the result, the messages and the debug text. OBJECT_STORE stands in for the
// current interface and fills the comparison's objects from records the test sets, and
// COUNTING_OBJECTS makes those objects count their lifetimes and reads in static counters. Both
// put themselves in place on construction and undo it on destruction, so they have to be alive
// while a comparison runs. Since the parameter lists outlive a test, which atom type a test uses
// matters as much as its values.
enum MEMBER_KIND : int {
#define X(KIND) MEMBER_##KIND,
  CGA_OBJECT_MEMBER_KINDS(X)
#undef X
      MEMBER_KIND_COUNT
};

// A member record that counts the objects of its type alive and the member reads of
// each member kind.
class COUNTING_RECORD : public CGA_OBJECT {
 public:
  COUNTING_RECORD() { ++s_live; }
  // A copy has to count itself, since its destructor takes one off; with a default copy
  // constructor each clone would leave s_live one too low.
  COUNTING_RECORD(COUNTING_RECORD const& other) : CGA_OBJECT(other), m_record(other.m_record) { ++s_live; }
  ~COUNTING_RECORD() override { --s_live; }
  int get_object_type() const override { return CGA_MEMBER_RECORD::TYPE; }
  std::unique_ptr<CGA_OBJECT> clone() const override { return std::make_unique<COUNTING_RECORD>(*this); }
  // Fills the wrapped record only. OBJECT_STORE passes a CGA_MEMBER_RECORD here, so the transfer
  // changes none of the counters.
  bool assign(CGA_OBJECT const& other) override { return m_record.assign(other); }

  // The getters share this form: read() counts the call and returns true, so the && goes on to the
  // wrapped record and returns its answer unchanged. A read counts even when the record lacks the
  // member.
  bool get_bool_data(CGA_OBJECT_BOOL_DATA_ENUM id, bool* value) const override {
    return read(MEMBER_BOOL) && m_record.get_bool_data(id, value);
  }
  bool get_enum_data(CGA_OBJECT_ENUM_DATA_ENUM id, KTL_ENUM_BASE* value) const override {
    return read(MEMBER_ENUM) && m_record.get_enum_data(id, value);
  }
  bool size_of_enum_vec(CGA_OBJECT_ENUM_VEC_DATA_ENUM id, int* size) const override {
    return read(MEMBER_ENUM_VEC) && m_record.size_of_enum_vec(id, size);
  }
  bool get_enum_vec_data(CGA_OBJECT_ENUM_VEC_DATA_ENUM id, int index, KTL_ENUM_BASE* value) const override {
    return read(MEMBER_ENUM_VEC) && m_record.get_enum_vec_data(id, index, value);
  }
  bool get_float_data(CGA_OBJECT_FLOAT_DATA_ENUM id, float* value) const override {
    return read(MEMBER_FLOAT) && m_record.get_float_data(id, value);
  }
  bool get_hdbid_data(CGA_OBJECT_HDBID_DATA_ENUM id, unsigned* value) const override {
    return read(MEMBER_HDBID) && m_record.get_hdbid_data(id, value);
  }
  bool get_int_data(CGA_OBJECT_INT_DATA_ENUM id, int* value) const override {
    return read(MEMBER_INT) && m_record.get_int_data(id, value);
  }
  bool size_of_int_vec(CGA_OBJECT_INT_VEC_DATA_ENUM id, int* size) const override {
    return read(MEMBER_INT_VEC) && m_record.size_of_int_vec(id, size);
  }
  bool get_int_vec_data(CGA_OBJECT_INT_VEC_DATA_ENUM id, int index, int* value) const override {
    return read(MEMBER_INT_VEC) && m_record.get_int_vec_data(id, index, value);
  }
  bool get_objptr_data(CGA_OBJECT_OBJPTR_DATA_ENUM id, CGA_OBJECT** value) const override {
    return read(MEMBER_OBJPTR) && m_record.get_objptr_data(id, value);
  }
  bool size_of_objptr_vec(CGA_OBJECT_OBJPTR_VEC_DATA_ENUM id, int* size) const override {
    return read(MEMBER_OBJPTR_VEC) && m_record.size_of_objptr_vec(id, size);
  }
  bool get_string_data(CGA_OBJECT_STRING_DATA_ENUM id, std::string* value) const override {
    return read(MEMBER_STRING) && m_record.get_string_data(id, value);
  }
  bool get_uint_data(CGA_OBJECT_UINT_DATA_ENUM id, unsigned* value) const override {
    return read(MEMBER_UINT) && m_record.get_uint_data(id, value);
  }

  static void forget_reads() { std::fill(std::begin(s_reads), std::end(s_reads), 0); }

  // Not reset between tests: clearing it while an object is alive would take it below zero when
  // that object goes.
  static inline int s_live = 0;
  static inline int s_made = 0;
  static inline int s_reads[MEMBER_KIND_COUNT] = {};

 private:
  static bool read(MEMBER_KIND kind) {
    ++s_reads[kind];
    return true;
  }
  CGA_MEMBER_RECORD m_record;
};

// Makes the store's member records counting ones for the life of the object.
class COUNTING_OBJECTS {
 public:
  // The initializer swaps the maker and keeps the one it replaced for the destructor to put back.
  COUNTING_OBJECTS() : m_previous(cga_set_object_maker(&make)) {
    COUNTING_RECORD::s_made = 0;
    COUNTING_RECORD::forget_reads();
  }
  ~COUNTING_OBJECTS() { cga_set_object_maker(m_previous); }
  COUNTING_OBJECTS(COUNTING_OBJECTS const&) = delete;
  COUNTING_OBJECTS& operator=(COUNTING_OBJECTS const&) = delete;

 private:
  // Null for other object types. The raw pointer passes to the caller, who must destroy the
  // object; the tests check that through s_live.
  static CGA_OBJECT* make(CGA_OBJTYPE_ENUM type) {
    if (type != CGA_OBJTYPE_MEMBER_RECORD) return nullptr;
    ++COUNTING_RECORD::s_made;
    return new COUNTING_RECORD;
  }
  CGA_OBJECT_MAKER m_previous;
};

// A store in place of the platform's for the life of the object that holds member
// records under the object parameters given them, for atoms of any type.
class OBJECT_STORE : public DELEGATING_STORE {
 public:
  OBJECT_STORE() : m_previous(cga_set_current_interface(this)) {}
  ~OBJECT_STORE() override { cga_set_current_interface(m_previous); }
  using DELEGATING_STORE::get_object_type;

  // This and get_object_data look up the same key, so a type is answered from here only when there
  // is a record to copy from. Other parameters go to the base store.
  bool get_object_type(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, int* type) const override {
    if (!m_records.contains({atom, id})) return base().get_object_type(atom, id, type);
    *type = CGA_MEMBER_RECORD::TYPE;
    return true;
  }
  bool get_object_data(CDB_ATOM_NODE const* atom, CGA_OBJECT_DATA_ENUM id, CGA_OBJECT* value) const override {
    auto const found = m_records.find({atom, id});
    if (found == m_records.end()) return base().get_object_data(atom, id, value);
    return value->assign(found->second);
  }
  // The record of the atom's member-record parameter.
  CGA_MEMBER_RECORD& record(CDB_ATOM_NODE const* atom) { return m_records[{atom, CGA_OBJECT_MEMBER_RECORD}]; }

 private:
  CGA_INTERFACE* m_previous;
  // Map nodes do not move, so a reference got from record() stays valid while records of other
  // atoms are added.
  std::map<std::pair<CDB_ATOM_NODE const*, CGA_OBJECT_DATA_ENUM>, CGA_MEMBER_RECORD> m_records;
};

// The atom type whose first compared atom carries the member record.
constexpr CDB_ATOM_TYPE l_object_type = CDB_ATOM_KESTRAMO_FP_MAC_ENUM;

// An object's value text is its type name, so the two infos differ only in the path.
MESSAGE object_error(PLLS const& atoms, std::size_t other) {
  return {param_error("member_record"), value_info(atoms.path(0), "member_record"),
          value_info(atoms.path(other), "member_record")};
}

// Leaves one member out, or every object-pointer member.
class MEMBER_FILTER_COMPARE : public CUT_COMPARE_ATOMS {
 public:
  MEMBER_FILTER_COMPARE() : CUT_COMPARE_ATOMS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
  using CUT_COMPARE_ATOMS::is_valid_for_compare;
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_OBJECT_INT_DATA_ENUM id) const override { return id != CGA_OBJECT_INT_M; }
  // Both pointer kinds have to be refused, as either one being comparable ends in an internal
  // error.
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_OBJECT_OBJPTR_DATA_ENUM) const override { return false; }
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_OBJECT_OBJPTR_VEC_DATA_ENUM) const override { return false; }
};

TEST(CutCompareAtomObjects, AMemberDifferenceIsReportedThenTheObjectParameter) {
  PLLS const atoms(2, l_object_type);
  OBJECT_STORE store;
  COUNTING_OBJECTS const counting;
  store.record(atoms[0]).set_int_data(CGA_OBJECT_INT_M, 1);
  store.record(atoms[1]).set_int_data(CGA_OBJECT_INT_M, 2);
  store.record(atoms[1]).set_uint_data(CGA_OBJECT_UINT_0, 0);
  store.record(atoms[0]).set_uint_data(CGA_OBJECT_UINT_0, 0);
  EXPECT_EQ(difference(atoms.atoms, &CUT_COMPARE_ATOMS::are_objects_equivalent),
            (std::vector<MESSAGE>{
                {param_error("m"), value_info(atoms.path(0), "1"), value_info(atoms.path(1), "2")},
                object_error(atoms, 1),
            }));
  EXPECT_GE(COUNTING_RECORD::s_made, 2);
  EXPECT_EQ(COUNTING_RECORD::s_live, 0) << "every object made is destroyed";

  // The first comparison had a collector, so its reads have to be dropped before those of the run
  // without one are counted.
  COUNTING_RECORD::forget_reads();
  EXPECT_FALSE(plain_compare().are_objects_equivalent(atoms.atoms, nullptr));
  EXPECT_EQ(COUNTING_RECORD::s_live, 0);
  EXPECT_GT(COUNTING_RECORD::s_reads[MEMBER_INT], 0);
  // The difference in the integers ends the run, so a read of one of these kinds would show that
  // the comparison went on past it.
  for (MEMBER_KIND kind : {MEMBER_INT_VEC, MEMBER_OBJPTR, MEMBER_OBJPTR_VEC, MEMBER_STRING, MEMBER_UINT})
    EXPECT_EQ(COUNTING_RECORD::s_reads[kind], 0) << "no kind after the integers without a collector: " << kind;
}

TEST(CutCompareAtomObjects, ATypeWhoseFirstAtomHadNoObjectIsNeverCompared) {
  PLLS const atoms(2, CDB_ATOM_KESTRAMO_MAC_ENUM);
  OBJECT_STORE store;
  // No record is set yet, so the list kept for the type is made without member_record.
  EXPECT_TRUE(plain_compare().are_objects_equivalent(atoms.atoms, nullptr));
  store.record(atoms[0]).set_int_data(CGA_OBJECT_INT_M, 1);
  store.record(atoms[1]).set_int_data(CGA_OBJECT_INT_M, 2);
  // The records hold 1 and 2, but the kept list is used again and names no object parameter, so
  // the result stays equal.
  EXPECT_TRUE(plain_compare().are_objects_equivalent(atoms.atoms, nullptr));
}

TEST(CutCompareAtomObjects, AMemberOnlyTheReferenceHasIsAnInternalError) {
  PLLS const atoms(2, l_object_type);
  OBJECT_STORE store;
  COUNTING_OBJECTS const counting;
  store.record(atoms[0]).set_int_data(CGA_OBJECT_INT_M, 5);
  // Called for its effect alone: operator[] of the map makes an empty record, so atom 1 has the
  // object but not the member.
  store.record(atoms[1]);
  // The text is the condition that failed: get_int_data on the empty record returns false, so the
  // filter after && is not asked.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(plain_compare().are_objects_equivalent(atoms.atoms, nullptr)),
            "((object_b->get_int_data(data_enum, &value_b)) && "
            "(m_parent->is_valid_for_compare(atom_b->get_atom_type(), data_enum)))");
  EXPECT_EQ(COUNTING_RECORD::s_live, 0);
  // With the empty record as the reference no member is looked up, and the 5 on the other side
  // goes unseen.
  std::swap(atoms.atoms[0], atoms.atoms[1]);
  EXPECT_TRUE(plain_compare().are_objects_equivalent(atoms.atoms, nullptr)) << "only the reference's members count";
}

TEST(CutCompareAtomObjects, MemberValuesAndTheirTexts) {
  using SET = std::function<void(CGA_MEMBER_RECORD&)>;
  // One member set in two records, with the member messages expected before the object's own. An
  // empty list stands for a difference that names no member.
  struct CASE {
    char const* what;
    SET a;
    SET b;
    std::vector<std::pair<char const*, std::vector<char const*>>> member;  // name, texts of a then b
  };
  float const nan = std::nanf("");
  // NaN is unequal to itself, so the same NaN on both sides is a difference. In the vector cases
  // {1, 5} against {1} gives 5 against 0 for the element atom 1 lacks, while {1} against {1, 5}
  // and {1, 2} against {1, 2, 0} are found different without an element being named. Enumeration
  // values 1 and 2 appear as off and on, not as numbers.
  CASE const cases[] = {
      {"NaN floats", [&](auto& r) { r.set_float_data(CGA_OBJECT_FLOAT_0, nan); },
       [&](auto& r) { r.set_float_data(CGA_OBJECT_FLOAT_0, nan); }, {{"float_0", {"nan", "nan"}}}},
      {"unsigned", [](auto& r) { r.set_uint_data(CGA_OBJECT_UINT_0, 4294967295u); },
       [](auto& r) { r.set_uint_data(CGA_OBJECT_UINT_0, 7); }, {{"uint_0", {"4294967295", "7"}}}},
      {"bools", [](auto& r) { r.set_bool_data(CGA_OBJECT_BOOL_0, true); },
       [](auto& r) { r.set_bool_data(CGA_OBJECT_BOOL_0, false); }, {{"bool_0", {"true", "false"}}}},
      {"strings", [](auto& r) { r.set_string_data(CGA_OBJECT_STRING_0, "a"); },
       [](auto& r) { r.set_string_data(CGA_OBJECT_STRING_0, "A"); }, {{"string_0", {"a", "A"}}}},
      {"enumerations by user text", [](auto& r) { r.set_enum_data(CGA_OBJECT_ENUM_0, 1); },
       [](auto& r) { r.set_enum_data(CGA_OBJECT_ENUM_0, 2); }, {{"enum_0", {"off", "on"}}}},
      {"padded enumeration vector", [](auto& r) { r.set_enum_vec_data(CGA_OBJECT_ENUM_VEC_0, {1, 2}); },
       [](auto& r) { r.set_enum_vec_data(CGA_OBJECT_ENUM_VEC_0, {1, 2, 0}); }, {}},
      {"longer integer vector", [](auto& r) { r.set_int_vec_data(CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD, {1}); },
       [](auto& r) { r.set_int_vec_data(CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD, {1, 5}); }, {}},
      {"shorter integer vector", [](auto& r) { r.set_int_vec_data(CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD, {1, 5}); },
       [](auto& r) { r.set_int_vec_data(CGA_OBJECT_INT_VEC_INCLK_INPUT_PERIOD, {1}); },
       {{"inclk_input_period", {"5", "0"}}}},
  };
  for (CASE const& c : cases) {
    PLLS const atoms(2, l_object_type);
    OBJECT_STORE store;
    c.a(store.record(atoms[0]));
    c.b(store.record(atoms[1]));
    std::vector<MESSAGE> expected;
    for (auto const& [name, texts] : c.member)
      expected.push_back({param_error(name), value_info(atoms.path(0), texts[0]), value_info(atoms.path(1), texts[1])});
    expected.push_back(object_error(atoms, 1));
    EXPECT_EQ(difference(atoms.atoms, &CUT_COMPARE_ATOMS::are_objects_equivalent), expected) << c.what;
    // The result must not depend on a collector, above all where no member message exists.
    EXPECT_FALSE(plain_compare().are_objects_equivalent(atoms.atoms, nullptr)) << c.what;
  }
}

TEST(CutCompareAtomObjects, AComparableObjectPointerMemberIsAnInternalError) {
  // Declared outside the loop so that it outlives the stores whose records hold its address.
  CGA_MEMBER_RECORD pointed;
  using SET = std::function<void(CGA_MEMBER_RECORD&)>;
  // Both records get the same address, or the same empty vector. The error comes all the same, so
  // neither equal nor empty pointer members are let through.
  for (SET const& set : {SET([&](auto& r) { r.set_objptr_data(CGA_OBJECT_OBJPTR_0, &pointed); }),
                         SET([&](auto& r) { r.set_objptr_vec_data(CGA_OBJECT_OBJPTR_VEC_0, {}); })}) {
    PLLS const atoms(2, l_object_type);
    OBJECT_STORE store;
    for (std::size_t i = 0; i < 2; ++i) {
      // Equal integers, so the comparison finds no difference before it reaches the pointer
      // members.
      store.record(atoms[i]).set_int_data(CGA_OBJECT_INT_M, 3);
      set(store.record(atoms[i]));
    }
    EXPECT_EQ(INTERNAL_ERROR_TEXT(plain_compare().are_objects_equivalent(atoms.atoms, nullptr)),
              "This method has not been implemented");
    EXPECT_TRUE(MEMBER_FILTER_COMPARE().are_objects_equivalent(atoms.atoms, nullptr));
  }
}

TEST(CutCompareAtomObjects, AFilterOverrideLeavesAMemberOutForEveryObject) {
  PLLS const atoms(3, l_object_type);
  OBJECT_STORE store;
  // The values 0, 1 and 2 differ from one another, so leaving the filter out for an atom would
  // show.
  for (int i = 0; i < 3; ++i) store.record(atoms[i]).set_int_data(CGA_OBJECT_INT_M, i);
  MEMBER_FILTER_COMPARE const compare;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_TRUE(compare.are_objects_equivalent(atoms.atoms, &msgr));
  EXPECT_TRUE(taken(msgr).empty());
}

TEST(CutCompareAtomObjects, ObjectPointersCompareTheirObjects) {
  CGA_MEMBER_RECORD one;
  one.set_int_data(CGA_OBJECT_INT_M, 1);
  // Equal members at another address: equality has to come from the objects, not from their
  // pointers.
  CGA_MEMBER_RECORD same = one;
  CGA_MEMBER_RECORD other;
  other.set_int_data(CGA_OBJECT_INT_M, 2);
  struct CASE {
    CGA_OBJECT* a;
    CGA_OBJECT* b;
    bool equal;
  };
  CASE const cases[] = {
      {nullptr, nullptr, true},
      {&one, &same, true},
      {nullptr, &one, false},
      {&one, &other, false},
  };
  for (CASE const& c : cases) {
    PLLS const plls(2);
    plls.set(0, CGA_OBJPTR_LINKED_OBJECT, c.a);
    plls.set(1, CGA_OBJPTR_LINKED_OBJECT, c.b);
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    EXPECT_EQ(plain_compare().are_objptrs_equivalent(plls.atoms, &msgr), c.equal);
    std::vector<MESSAGE> const messages = taken(msgr);
    if (c.equal) {
      EXPECT_TRUE(messages.empty());
    } else if (!c.a) {
      // A null side has no members, so only the parameter is reported, with null in place of the
      // type name.
      EXPECT_EQ(messages, (std::vector<MESSAGE>{{param_error("linked_object"), value_info(plls.path(0), "null"),
                                                 value_info(plls.path(1), "member_record")}}));
    } else {
      EXPECT_EQ(messages, (std::vector<MESSAGE>{
                              {param_error("m"), value_info(plls.path(0), "1"), value_info(plls.path(1), "2")},
                              {param_error("linked_object"), value_info(plls.path(0), "member_record"),
                               value_info(plls.path(1), "member_record")},
                          }));
    }
  }
}

TEST(CutCompareAtomObjects, DebugLinesOfAMemberDifference) {
  PLLS const atoms(2, l_object_type);
  OBJECT_STORE store;
  store.record(atoms[0]).set_int_data(CGA_OBJECT_INT_M, 1);
  store.record(atoms[1]).set_int_data(CGA_OBJECT_INT_M, 2);
  // Equal values leave debug lines too. Enumerations are compared before integers, so these lines
  // come first although the integer was set first.
  store.record(atoms[0]).set_enum_data(CGA_OBJECT_ENUM_0, 2);
  store.record(atoms[1]).set_enum_data(CGA_OBJECT_ENUM_0, 2);
  CFG_TEST_VALUE const debug_on("cut_switch", "on");
  CUT_COMPARE_ATOMS const compare("cut_switch", nullptr, nullptr, nullptr, nullptr, nullptr);
  CUT_DEBUG_OUTPUT const debug;
  std::string const a = atoms.path(0);
  std::string const b = atoms.path(1);
  EXPECT_EQ(stdout_of([&] { EXPECT_FALSE(compare.are_objects_equivalent(atoms.atoms, nullptr)); }),
            "Debug (CUT): OBJECT_COMPARE_HELPER: member_record\n"
            "Debug (CUT):        " + a + " = member_record\n"
            "Debug (CUT):        " + b + " = member_record\n"
            "Debug (CUT): are_object_enums_equivalent: enum_0\n"
            "Debug (CUT):      " + a + " = on\n"
            "Debug (CUT):      " + b + " = on\n"
            "Debug (CUT): are_object_ints_equivalent: m\n"
            "Debug (CUT):      " + a + " = 1\n"
            "Debug (CUT):      " + b + " = 2\n"
            "Debug (CUT): DIFFERENCE FOUND a=" + std::to_string(atoms[0]->get_id()) +
                " b=" + std::to_string(atoms[1]->get_id()) + " member_record, av=member_record bv=member_record\n");
}

// A comparison whose value texts are taken away.
class WITHOUT_TEXTS : public CUT_COMPARE_ATOMS {
 public:
  // The conditional yields one of the two pointer members itself, so the assignment clears just
  // that one.
  explicit WITHOUT_TEXTS(bool without_true) : CUT_COMPARE_ATOMS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {
    (without_true ? m_true_string : m_false_string) = nullptr;
  }
};

TEST(CutCompareAtomObjects, TheObjectHelpersNeedTheTextsAndAStore) {
  PLLS const plls(2);
  using COMPARATOR = bool (CUT_COMPARE_ATOMS::*)(ATOMS&, CUT_MSGR*) const;
  for (COMPARATOR const comparator : {&CUT_COMPARE_ATOMS::are_objects_equivalent, &CUT_COMPARE_ATOMS::are_objptrs_equivalent}) {
    EXPECT_EQ(INTERNAL_ERROR_TEXT((WITHOUT_TEXTS(true).*comparator)(plls.atoms, nullptr)), "m_true_string");
    EXPECT_EQ(INTERNAL_ERROR_TEXT((WITHOUT_TEXTS(false).*comparator)(plls.atoms, nullptr)), "m_false_string");
    // The comparison is made while no interface is installed. Its text is kept so that the
    // previous one is back before the check.
    CGA_INTERFACE* const previous = cga_set_current_interface(nullptr);
    std::string const text = INTERNAL_ERROR_TEXT((plain_compare().*comparator)(plls.atoms, nullptr));
    cga_set_current_interface(previous);
    EXPECT_EQ(text, "m_cga_interface");
  }
}

}  // namespace
