// The atom comparison driver: the atom vector's validity, the stages a check type runs,
// the message builders, and the comparators of single-valued parameter kinds with their
// per-atom-type parameter lists.
//
// The lists of a kind are kept per atom type for the life of the process, so each test
// that depends on how a list was built uses atom types no other test compares.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cfg_test_value.h"
#include "cut_compare_atoms_sys.h"
#include "cut_debug_output.h"
#include "cut_msgr_sys.h"
#include "compare_fixture.h"
#include "cut_msgs.h"
#include "delegating_store.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

using namespace compare_fixture;

// A store in place of the platform's for the life of the object: it records the reads
// of the kinds the tests watch, refuses chosen bool parameters of chosen atoms, and
// answers bit vectors and LUT masks for atoms given them.
class TEST_STORE : public DELEGATING_STORE {
 public:
  // Installing the store returns the one it displaces, which the destructor puts back. Nested
  // stores therefore have to end in reverse order of their creation, as scoped objects do.
  TEST_STORE() : m_previous(cga_set_current_interface(this)) {}
  ~TEST_STORE() override { cga_set_current_interface(m_previous); }

  using DELEGATING_STORE::get_bitvec_data;
  using DELEGATING_STORE::get_bool_data;
  using DELEGATING_STORE::get_int_data;
  using DELEGATING_STORE::get_lutmask_data;
  using DELEGATING_STORE::get_string_data;

  // The read is noted before the refusal is looked up, so a refused read counts in reads() too. A
  // refusal returns false and leaves *value untouched.
  bool get_bool_data(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool* value) const override {
    note(atom, CGA_KIND_BOOL, id);
    if (m_refused.contains({atom, id})) return false;
    return base().get_bool_data(atom, id, value);
  }
  bool get_int_data(CDB_ATOM_NODE const* atom, CGA_INT_DATA_ENUM id, int* value) const override {
    note(atom, CGA_KIND_INT, id);
    return base().get_int_data(atom, id, value);
  }
  bool get_string_data(CDB_ATOM_NODE const* atom, CGA_STRING_DATA_ENUM id, std::string* value) const override {
    note(atom, CGA_KIND_STRING, id);
    return base().get_string_data(atom, id, value);
  }
  // A value given to the atom wins, and the base store is asked only when there is none. Bit
  // vector and LUT mask reads are not noted, so reads() cannot count them.
  bool get_bitvec_data(CDB_ATOM_NODE const* atom, CGA_BITVEC_DATA_ENUM id, KTL_BOOL_VECTOR* value) const override {
    return answer(m_bitvecs, atom, id, value) || base().get_bitvec_data(atom, id, value);
  }
  bool get_lutmask_data(CDB_ATOM_NODE const* atom, CGA_LUTMASK_DATA_ENUM id, CDB_LUTMASK* value) const override {
    return answer(m_lutmasks, atom, id, value) || base().get_lutmask_data(atom, id, value);
  }

  void refuse(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id) { m_refused.insert({atom, id}); }
  // Giving a second value for the same atom and id replaces the first.
  void give(CDB_ATOM_NODE const* atom, CGA_BITVEC_DATA_ENUM id, KTL_BOOL_VECTOR const& value) {
    m_bitvecs[{atom, id}] = value;
  }
  void give(CDB_ATOM_NODE const* atom, CGA_LUTMASK_DATA_ENUM id, CDB_LUTMASK const& value) {
    m_lutmasks[{atom, id}] = value;
  }

  // The recorded reads of the atom (any atom when null) under the kind (any kind for
  // CGA_KIND_COUNT) and id (any id when negative).
  int reads(CDB_ATOM_NODE const* atom, CGA_KIND kind = CGA_KIND_COUNT, int id = -1) const {
    // The lock is needed because comparisons on several threads may note reads through the same
    // store.
    std::lock_guard const lock(m_mutex);
    int count = 0;
    for (READ const& read : m_reads)
      if ((!atom || read.atom == atom) && (kind == CGA_KIND_COUNT || read.kind == kind) && (id < 0 || read.id == id))
        ++count;
    return count;
  }
  // Clears the recorded reads alone; refusals and given values stay in force. Tests call it after
  // a warm-up comparison so that the counts cover just the next one.
  void forget_reads() {
    std::lock_guard const lock(m_mutex);
    m_reads.clear();
  }

 private:
  struct READ {
    CDB_ATOM_NODE const* atom;
    CGA_KIND kind;
    int id;
  };
  // The overridden getters are const, so the recording has to be const as well, which is why the
  // mutex and the list are mutable.
  void note(CDB_ATOM_NODE const* atom, CGA_KIND kind, int id) const {
    std::lock_guard const lock(m_mutex);
    m_reads.push_back({atom, kind, id});
  }
  template <class MAP, class ID, class VALUE>
  static bool answer(MAP const& map, CDB_ATOM_NODE const* atom, ID id, VALUE* value) {
    auto const found = map.find({atom, id});
    if (found == map.end()) return false;
    *value = found->second;
    return true;
  }

  CGA_INTERFACE* m_previous;
  // The refusals and the given values are read without the lock. They must be set before several
  // threads start comparing through this store.
  std::set<std::pair<CDB_ATOM_NODE const*, CGA_BOOL_DATA_ENUM>> m_refused;
  std::map<std::pair<CDB_ATOM_NODE const*, CGA_BITVEC_DATA_ENUM>, KTL_BOOL_VECTOR> m_bitvecs;
  std::map<std::pair<CDB_ATOM_NODE const*, CGA_LUTMASK_DATA_ENUM>, CDB_LUTMASK> m_lutmasks;
  mutable std::mutex m_mutex;
  mutable std::vector<READ> m_reads;
};

// A comparison that counts the questions of its port filter and custom hook; the hook
// queues one error of its own when asked to.
class COUNTING_COMPARE : public CUT_COMPARE_ATOMS {
 public:
  // Passing assert_key for a switched-on setting puts the comparison in strict mode, where an
  // invalid atom vector is an internal error instead of a plain answer.
  explicit COUNTING_COMPARE(char const* assert_key = nullptr, char const* debug_key = nullptr)
      : CUT_COMPARE_ATOMS(debug_key, nullptr, nullptr, nullptr, nullptr, assert_key) {}
  using CUT_COMPARE_ATOMS::is_valid_for_compare;
  // Accepts any port, so the counter shows whether the port stage was reached without changing its
  // result. The using declaration above keeps the base's other overloads visible, which this
  // override would otherwise hide.
  bool is_valid_for_compare(CDB_ATOM_TYPE, DB_INPUT_PORT_TYPE, unsigned short, CUT_COMPARE_CHECK_TYPE) const override {
    ++port_questions;
    return true;
  }
  // The answer depends on custom_error alone. The message needs a collector, so without one the
  // hook still answers false but reports nothing.
  bool are_atoms_equivalent_custom(ATOMS&, CUT_MSGR* msgr) const override {
    ++custom_calls;
    if (!custom_error) return true;
    if (msgr) msgr->add(MSG_CUT::E::COMPARE_KIC_BOUNDRY_PARTITION_ERROR());
    return false;
  }
  mutable int port_questions = 0;
  mutable int custom_calls = 0;
  bool custom_error = false;
};

// Leaves every bool parameter out.
class NO_BOOLS_COMPARE : public CUT_COMPARE_ATOMS {
 public:
  NO_BOOLS_COMPARE() : CUT_COMPARE_ATOMS(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr) {}
  using CUT_COMPARE_ATOMS::is_valid_for_compare;
  // Rejects by kind, whatever the atom type or id. The other kinds keep the base's filters through
  // the using declaration.
  bool is_valid_for_compare(CDB_ATOM_TYPE, CGA_BOOL_DATA_ENUM) const override { return false; }
};

// What the constructor made of its keys and texts.
class SETTINGS : public CUT_COMPARE_ATOMS {
 public:
  // The first two keys are fixed, so the tests vary just the profiler key and the two texts that
  // name the profiling scope.
  SETTINGS(char const* profiler_key, char const* group, char const* name)
      : CUT_COMPARE_ATOMS("cut_switch", "off_switch", profiler_key, group, name, nullptr) {}
  // Turns each flag into a word or an empty string, so that one vector comparison checks the texts
  // and the flags together and a failure prints them all.
  std::vector<std::string> texts() const {
    return {m_profiler_group, m_profiler_name, m_debug_msg ? "debug" : "", m_enable_profiler ? "profiled" : "",
            m_enable_output_csv ? "csv" : ""};
  }
};

TEST(CutCompareAtoms, ConstructorReadsItsKeysAndNamesTheProfilingScope) {
  CFG_TEST_VALUE const on("cut_switch", "on");
  CFG_TEST_VALUE const off("off_switch", "off");
  // Without a profiler key the given group and name are dropped: both texts stay empty.
  EXPECT_EQ(SETTINGS(nullptr, "G", "N").texts(), (std::vector<std::string>{"", "", "debug", "", ""}));
  // With the key on and null texts, the default group and name are filled in.
  EXPECT_EQ(SETTINGS("cut_switch", nullptr, nullptr).texts(),
            (std::vector<std::string>{"CUT", "CUT_COMPARE_ATOMS::are_atoms_equivalent()", "debug", "profiled", ""}));
  // A key that is present but off still keeps the given texts; just the profiling flag stays down.
  EXPECT_EQ(SETTINGS("off_switch", "G", "N").texts(), (std::vector<std::string>{"G", "N", "debug", "", ""}));
}

TEST(CutCompareAtoms, NoAtomOrOneAtomAnswersTrueWithoutStages) {
  PLLS const plls(1);
  COUNTING_COMPARE const compare;
  for (ATOMS atoms : {ATOMS{}, ATOMS{plls[0]}}) {
    // The messenger starts in posting mode, so m_use_queue being true afterwards shows that the
    // call switched it to queueing even though it returned early.
    CUT_MSGR msgr(CUT_MSGR::POST_MESSAGES);
    EXPECT_TRUE(compare.are_atoms_equivalent(atoms, CUT_COMPARE_CHECK_ALL, &msgr));
    EXPECT_TRUE(msgr.m_use_queue);
  }
  EXPECT_EQ(compare.custom_calls, 0);
}

TEST(CutCompareAtoms, StrictModeMakesShortAndNullVectorsInternalErrors) {
  PLLS const plls(2);
  CFG_TEST_VALUE const strict("cut_switch", "on");
  COUNTING_COMPARE const compare("cut_switch");
  // One atom counts as too short as well, since the asserted condition asks for more than one.
  for (ATOMS atoms : {ATOMS{}, ATOMS{plls[0]}})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(compare.are_atoms_equivalent(atoms, CUT_COMPARE_CHECK_ALL, nullptr)),
              "atom_node_vec.size() > 1");
  // Three entries pass the size condition, so the null in the middle is what trips the second
  // assertion, whose text is "result".
  ATOMS with_null{plls[0], nullptr, plls[1]};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(compare.are_atoms_equivalent(with_null, CUT_COMPARE_CHECK_ALL, nullptr)), "result");
}

TEST(CutCompareAtoms, NullAtomAnswersFalseWithoutStagesOrMessages) {
  PLLS const plls(2);
  // Atoms 0 and 1 differ and the hook is set to fail, so either stage would leave a trace if it
  // ran. The empty queue and the zero counter below rely on that.
  plls.set(1, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  COUNTING_COMPARE compare;
  compare.custom_error = true;
  ATOMS atoms{plls[0], plls[1], nullptr};
  CUT_MSGR msgr(CUT_MSGR::POST_MESSAGES);
  EXPECT_FALSE(compare.are_atoms_equivalent(atoms, CUT_COMPARE_CHECK_ALL, &msgr));
  EXPECT_TRUE(msgr.m_use_queue) << "queueing also after an invalid vector";
  EXPECT_TRUE(taken(msgr).empty());
  EXPECT_EQ(compare.custom_calls, 0);
}

TEST(CutCompareAtoms, WithoutCollectorTheFirstFailingStageEndsTheCall) {
  PLLS const plls(2);
  // The planted difference makes the parameter stage fail. Zero port questions and zero hook calls
  // then show that the later stages were not entered.
  plls.set(1, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  COUNTING_COMPARE const compare;
  EXPECT_FALSE(compare.are_atoms_equivalent(plls.atoms, CUT_COMPARE_CHECK_ALL, nullptr));
  EXPECT_EQ(compare.port_questions, 0);
  EXPECT_EQ(compare.custom_calls, 0);
}

TEST(CutCompareAtoms, WithCollectorEveryStageRunsAndErrorsQueueInStageOrder) {
  PLLS const plls(2);
  plls.set(1, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  COUNTING_COMPARE compare;
  // Plants a second error in the last stage, beside the parameter difference of the first. Both
  // can be queued only if the call goes on after a failure.
  compare.custom_error = true;
  CUT_MSGR msgr(CUT_MSGR::POST_MESSAGES);
  EXPECT_FALSE(compare.are_atoms_equivalent(plls.atoms, CUT_COMPARE_CHECK_ALL, &msgr));
  EXPECT_TRUE(msgr.m_use_queue);
  EXPECT_EQ(compare.custom_calls, 1);
  std::vector<MESSAGE> const messages = taken(msgr);
  // Two messages mean that the stages between the parameters and the hook added none. Element 0 of
  // a message is its error text; the infos follow it.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0][0], param_error("fractional_vco_multiplier"));
  EXPECT_EQ(messages[1][0],
            "Instantiation blocks of the following are not equivalent due to inconsistent partition assignments");
}

TEST(CutCompareAtoms, CheckTypeSelectsTheStages) {
  // The two flags tell whether the check type runs the parameter stage and the custom hook. The
  // source checks run neither, so their rows hold false twice.
  struct CASE {
    CUT_COMPARE_CHECK_TYPE check;
    bool parameters;
    bool custom;
  };
  CASE const cases[] = {
      {CUT_COMPARE_CHECK_ALL, true, true},
      {CUT_COMPARE_CHECK_PARAMETERS, true, false},
      {CUT_COMPARE_CHECK_CONSISTENT_SOURCE, false, false},
      {CUT_COMPARE_CHECK_SAME_SOURCE, false, false},
      {CUT_COMPARE_CHECK_PARTITION_SOURCE, false, false},
      {CUT_COMPARE_CHECK_PARTITION_BOUNDARY, false, false},
      {CUT_COMPARE_CHECK_CUSTOM, false, true},
  };
  PLLS const plls(2);
  // This is the sole difference planted, so a check type that skips the parameters has to answer
  // true.
  plls.set(1, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  for (CASE const& c : cases) {
    COUNTING_COMPARE const compare;
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    // The hook of this comparison succeeds, so the expected answer is just the opposite of
    // c.parameters: false for a row that looks at the parameters, true for the others.
    EXPECT_EQ(compare.are_atoms_equivalent(plls.atoms, c.check, &msgr), !c.parameters) << c.check;
    EXPECT_EQ(taken(msgr).size(), c.parameters ? 1u : 0u) << c.check;
    EXPECT_EQ(compare.custom_calls, c.custom ? 1 : 0) << c.check;
  }
}

TEST(CutCompareAtoms, CheckTypeBeyondTheStagesIsAnInternalError) {
  PLLS const plls(2);
  CUT_MSGR msgr(CUT_MSGR::POST_MESSAGES);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  // The cast makes a value that none of the check types in the table above has, which the compiler
  // would not otherwise accept as an argument.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(
                compare.are_atoms_equivalent(plls.atoms, static_cast<CUT_COMPARE_CHECK_TYPE>(7), &msgr)),
            "Invalid CUT_COMPARE_CHECK_TYPE");
  // Queueing is switched on before the check type is rejected, and the internal error does not
  // undo it.
  EXPECT_TRUE(msgr.m_use_queue);
}

TEST(CutCompareAtoms, DefaultCustomHookWritesItsAnswer) {
  PLLS const plls(2);
  CFG_TEST_VALUE const debug_on("cut_switch", "on");
  CUT_COMPARE_ATOMS const compare("cut_switch", nullptr, nullptr, nullptr, nullptr, nullptr);
  CUT_DEBUG_OUTPUT const debug;
  // Asking for the custom stage alone keeps the other stages' debug lines out, so the whole output
  // can be compared with one line.
  EXPECT_EQ(stdout_of([&] { EXPECT_TRUE(compare.are_atoms_equivalent(plls.atoms, CUT_COMPARE_CHECK_CUSTOM, nullptr)); }),
            "Debug (CUT): are_atoms_equivalent_custom: true\n");
}

TEST(CutCompareAtoms, ParamErrorMessageCollectsOneErrorWithInfosOfEachAtom) {
  PLLS const plls(3);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  // Both pointers are passed by reference and carry state between calls. The first call creates
  // the error and the info of atom 0; the second finds them set and adds just the info of its own
  // second atom, giving one error with three infos.
  MSG_POST* error = nullptr;
  MSG_I* info_a = nullptr;
  EXPECT_TRUE(compare.param_error_msg(plls[0], plls[1], "duty_cycle", "50", "40", error, info_a, &msgr));
  EXPECT_TRUE(compare.param_error_msg(plls[0], plls[2], "duty_cycle", "50", "30", error, info_a, &msgr));
  msgr.add(error);
  EXPECT_EQ(taken(msgr), (std::vector<MESSAGE>{{param_error("duty_cycle"), value_info(plls.path(0), "50"),
                                                value_info(plls.path(1), "40"), value_info(plls.path(2), "30")}}));

  // The error already belongs to the finished message, so both pointers go back to null before
  // another parameter starts. Otherwise its infos would be attached to the old error.
  error = nullptr;
  info_a = nullptr;
  // An empty text yields no info. Here atom 0 has none, so the call answers false even though the
  // error and the info "x" of atom 1 were made.
  EXPECT_FALSE(compare.param_error_msg(plls[0], plls[1], "clock_name", "", "x", error, info_a, &msgr))
      << "no info of atom 0";
  EXPECT_FALSE(compare.param_error_msg(plls[0], plls[2], "clock_name", "", "", error, info_a, &msgr));
  msgr.add(error);
  EXPECT_EQ(taken(msgr), (std::vector<MESSAGE>{{param_error("clock_name"), value_info(plls.path(1), "x")}}));

  error = nullptr;
  info_a = nullptr;
  // Without a messenger nothing is created: the answer is false and both pointers stay null.
  EXPECT_FALSE(compare.param_error_msg(plls[0], plls[1], "duty_cycle", "50", "40", error, info_a, nullptr));
  EXPECT_EQ(error, nullptr);
  EXPECT_EQ(info_a, nullptr);
}

TEST(CutCompareAtoms, DifferingAtomsGiveOneErrorPerParameterInIdOrder) {
  // Atom 0 is the reference for the other four. For the first bool, atoms 2 and 4 differ from it,
  // so the message holds the infos of 0, 2 and 4 and skips 1 and 3.
  PLLS const plls(5);
  plls.set(2, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  plls.set(4, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  plls.set(1, CGA_BOOL_CLOCK_NAME_GLOBAL, true);
  // An int difference on yet another atom. Its error comes after both bool errors, since the order
  // follows the kinds and ids and not the atoms.
  plls.set(3, CGA_INT_DUTY_CYCLE, 7);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE(compare.are_atoms_equivalent(plls.atoms, CUT_COMPARE_CHECK_PARAMETERS, &msgr));
  std::vector<MESSAGE> const expected{
      {param_error("fractional_vco_multiplier"), value_info(plls.path(0), "false"), value_info(plls.path(2), "true"),
       value_info(plls.path(4), "true")},
      {param_error("clock_name_global"), value_info(plls.path(0), "false"), value_info(plls.path(1), "true")},
      {param_error("duty_cycle"), value_info(plls.path(0), "0"), value_info(plls.path(3), "7")},
  };
  EXPECT_EQ(taken(msgr), expected);
}

TEST(CutCompareAtoms, WithoutCollectorNothingAfterTheFirstDifferenceIsRead) {
  PLLS const plls(3);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  TEST_STORE store;
  // The first comparison of a type scans the ids to build its lists, and that scan reads
  // parameters too. Running it here on equal atoms and then forgetting its reads leaves just the
  // reads of the comparison itself.
  ASSERT_TRUE(compare.are_params_equivalent(plls.atoms, CUT_COMPARE_CHECK_PARAMETERS, nullptr)) << "lists built";
  plls.set(1, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  store.forget_reads();
  EXPECT_FALSE(compare.are_params_equivalent(plls.atoms, CUT_COMPARE_CHECK_PARAMETERS, nullptr));
  // One read of atom 0 and one of atom 1 are enough to find the difference. Atom 2, the next bool
  // and the later kinds must then stay unread.
  EXPECT_EQ(store.reads(plls[0], CGA_KIND_BOOL, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER), 1);
  EXPECT_EQ(store.reads(plls[1], CGA_KIND_BOOL, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER), 1);
  EXPECT_EQ(store.reads(plls[2]), 0);
  EXPECT_EQ(store.reads(nullptr, CGA_KIND_BOOL, CGA_BOOL_CLOCK_NAME_GLOBAL), 0);
  EXPECT_EQ(store.reads(nullptr, CGA_KIND_INT), 0);
  EXPECT_EQ(store.reads(nullptr, CGA_KIND_STRING), 0);
}

TEST(CutCompareAtoms, ParallelComparisonsOfANewTypeScanItsIdsOnce) {
  // Sixteen atoms give each of the eight threads a pair of its own. An earlier bool comparison of
  // this type would have built the list already and left the count below at 0 instead of 1.
  PLLS const plls(16, CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM);
  TEST_STORE store;
  CUT_COMPARE_ATOMS const compare = plain_compare();
  std::vector<std::thread> threads;
  // Ints rather than bools: std::vector<bool> packs its elements into shared words, so threads
  // writing neighbouring answers would race.
  std::vector<int> answers(8);
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([&, t] {
      // Thread t takes atoms 2t and 2t + 1, so thread 0 compares 0 with 1 and thread 7 compares 14
      // with 15.
      ATOMS pair{plls[2 * t], plls[2 * t + 1]};
      answers[t] = compare.are_bools_equivalent(pair, nullptr);
    });
  // The threads write to answers and read through the store, so they must have ended before either
  // is looked at.
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(answers, std::vector<int>(8, 1));
  // A bool the type lacks is read only by the scan, for one atom.
  EXPECT_EQ(store.reads(nullptr, CGA_KIND_BOOL, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER), 1);
}

TEST(CutCompareAtoms, ParameterTheFirstAtomOfATypeLackedIsNeverCompared) {
  PLLS const first(2, CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM);
  PLLS const later(2, CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM);
  CUT_COMPARE_ATOMS const compare = plain_compare();
  {
    TEST_STORE store;
    // Just the first atom refuses the parameter, and it is the one the scan asks. The parameter is
    // thus left out of the type's list, and the true value on atom 1 goes unnoticed.
    store.refuse(first[0], CGA_BOOL_BUS_HOLD);
    first.set(1, CGA_BOOL_BUS_HOLD, true);
    EXPECT_TRUE(compare.are_bools_equivalent(first.atoms, nullptr));
  }
  // The refusing store is gone by now and these atoms do differ in the parameter. The answer is
  // still true, because the list built from first[0] is kept and not rebuilt.
  later.set(1, CGA_BOOL_BUS_HOLD, true);
  EXPECT_TRUE(compare.are_bools_equivalent(later.atoms, nullptr));
}

TEST(CutCompareAtoms, FilterRejectingEveryBoolLeavesBoolsEqual) {
  PLLS const plls(2);
  plls.set(1, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  EXPECT_TRUE(NO_BOOLS_COMPARE().are_bools_equivalent(plls.atoms, nullptr));
  // The same atoms compared without the filter do differ. The rejection belongs to the comparing
  // object and does not carry over to other comparisons of the type.
  EXPECT_FALSE(plain_compare().are_bools_equivalent(plls.atoms, nullptr));
}

TEST(CutCompareAtoms, BitVectorsOfDifferentCountsDifferAndReadBitByBit) {
  PLLS const atoms(3, CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM);
  TEST_STORE store;
  // The first two bits of atoms 0 and 1 agree, so the count alone, 2 against 3, tells them apart.
  // The text writes a space after each bit, hence the trailing one.
  store.give(atoms[0], CGA_BITVEC_CONTENT, bits({true, false}));
  store.give(atoms[1], CGA_BITVEC_CONTENT, bits({true, false, true}));
  store.give(atoms[2], CGA_BITVEC_CONTENT, bits({}));
  EXPECT_EQ(difference(atoms.atoms, &CUT_COMPARE_ATOMS::are_bitvecs_equivalent),
            (std::vector<MESSAGE>{{param_error("content"), value_info(atoms.path(0), "true false "),
                                   value_info(atoms.path(1), "true false true ")}}))
      << "the empty vector differs with an empty text, so it adds no info";
}

TEST(CutCompareAtoms, StringsCompareCaseSensitively) {
  PLLS const plls(3);
  plls.set(0, CGA_STRING_CLOCK_NAME, "clk");
  // Atom 1 equals the reference and so gets no info; the message goes from atom 0 straight to atom
  // 2.
  plls.set(1, CGA_STRING_CLOCK_NAME, "clk");
  plls.set(2, CGA_STRING_CLOCK_NAME, "CLK");
  EXPECT_EQ(difference(plls.atoms, &CUT_COMPARE_ATOMS::are_strings_equivalent),
            (std::vector<MESSAGE>{
                {param_error("clock_name"), value_info(plls.path(0), "clk"), value_info(plls.path(2), "CLK")}}));

  PLLS const empty_first(2);
  // The name of atom 0 is left unset and reads as empty. That is a difference from "x", but an
  // empty text adds no info, so atom 1 alone is listed.
  empty_first.set(1, CGA_STRING_CLOCK_NAME, "x");
  EXPECT_EQ(difference(empty_first.atoms, &CUT_COMPARE_ATOMS::are_strings_equivalent),
            (std::vector<MESSAGE>{{param_error("clock_name"), value_info(empty_first.path(1), "x")}}));
}

TEST(CutCompareAtoms, WordsDifferingInTheirUpperHalfDiffer) {
  PLLS const plls(2);
  // The values are 4294967296 and 8589934592, and the low 32 bits of both are zero. A comparison
  // cut down to 32 bits would call them equal.
  plls.set(0, CGA_QWORD_VCO_FREQUENCY_HZ, std::uint64_t{1} << 32);
  plls.set(1, CGA_QWORD_VCO_FREQUENCY_HZ, std::uint64_t{2} << 32);
  EXPECT_EQ(difference(plls.atoms, &CUT_COMPARE_ATOMS::are_qwords_equivalent),
            (std::vector<MESSAGE>{{param_error("vco_frequency_hz"), value_info(plls.path(0), "4294967296"),
                                   value_info(plls.path(1), "8589934592")}}));
}

TEST(CutCompareAtoms, LutMaskTextShowsTheWholeWordUnsigned) {
  PLLS const atoms(2, CDB_ATOM_DUSKAVEL_MAC_ENUM);
  TEST_STORE store;
  // The top bit alone is 9223372036854775808, one more than a signed 64-bit integer can hold.
  // Printed as signed, it would come out negative.
  store.give(atoms[0], CGA_LUTMASK_LUT_MASK, CDB_LUTMASK(6, std::uint64_t{1} << 63));
  store.give(atoms[1], CGA_LUTMASK_LUT_MASK, CDB_LUTMASK(6, 1));
  EXPECT_EQ(difference(atoms.atoms, &CUT_COMPARE_ATOMS::are_lutmasks_equivalent),
            (std::vector<MESSAGE>{{param_error("lut_mask"),
                                   value_info(atoms.path(0), "num_inputs = 6;  mask = 9223372036854775808"),
                                   value_info(atoms.path(1), "num_inputs = 6;  mask = 1")}}));
}

TEST(CutCompareAtoms, StringAnotherAtomsTypeLacksIsAnInternalError) {
  PLLS const pll(1);
  PLLS const other(1, CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM);
  // The order matters: the parameter list comes from the first atom's type. The second atom then
  // cannot answer for a string on that list, and the expected text is the failed condition itself.
  ATOMS atoms{pll[0], other[0]};
  EXPECT_EQ(INTERNAL_ERROR_TEXT(plain_compare().are_strings_equivalent(atoms, nullptr)),
            "((cga_current_interface()->get_string_data(atom_b, data_enum, &value_b_string)) && "
            "(is_valid_for_compare(atom_b->get_atom_type(), data_enum)))");
}

TEST(CutCompareAtoms, DebugLinesOfABoolDifference) {
  PLLS const plls(2);
  // Atom 0 carries the true value here, so the last line reads av=true bv=false: a is the
  // reference atom and b the one compared with it.
  plls.set(0, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true);
  CFG_TEST_VALUE const debug_on("cut_switch", "on");
  CUT_COMPARE_ATOMS const compare("cut_switch", nullptr, nullptr, nullptr, nullptr, nullptr);
  CUT_DEBUG_OUTPUT const debug;
  std::string const out = stdout_of([&] { EXPECT_FALSE(compare.are_bools_equivalent(plls.atoms, nullptr)); });
  // The paths and ids are taken from the atoms, since they depend on how the netlist was built.
  // The rest is matched character by character, spaces included.
  EXPECT_EQ(out, "Debug (CUT): BOOL_COMPARE_HELPER: fractional_vco_multiplier\n"
                 "Debug (CUT):        " + plls.path(0) + " = true\n"
                 "Debug (CUT):        " + plls.path(1) + " = false\n"
                 "Debug (CUT): DIFFERENCE FOUND a=" + std::to_string(plls[0]->get_id()) +
                     " b=" + std::to_string(plls[1]->get_id()) + " fractional_vco_multiplier, av=true bv=false\n");
}

}  // namespace
