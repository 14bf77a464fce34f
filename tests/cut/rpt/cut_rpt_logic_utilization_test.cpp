// The ALM architecture helpers and the logic utilisation figures in whole ALMs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_lcell_util_sys.h"
#include "cut_debug_output.h"
#include "cut_rpt_ale_count_sys.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_logic_utilization_sys.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_die_info.h"
#include "internal_error_catcher.h"
#include "rpt_logic_fixture.h"
#include "stdout_capture.h"

using rpt_logic_fixture::LOGIC;
using rpt_logic_fixture::site_in_lab_at_4_5;

namespace {

// A reference into the device itself, not a copy: a value a test sets through it is what the next
// CUT_RPT_ALE_UTIL built on that device sees. A CURRENT_DEVICE has to be in scope first, since the
// device pointer is dereferenced as it comes.
DEV_BASIC_INFO& current_basic_info() { return *DMGR_UTILITY::get_current_device()->get_basic_info(); }

// Compares all four fields. The tests call it inside EXPECT_TRUE, where ordinary lookup finds it;
// EXPECT_EQ compares inside gtest's own templates, which look in the namespace of the argument's
// type and would not reach this unnamed one.
bool operator==(CUT_RPT_ALE_UTIL::ALE_ARCH_INFO const& a, CUT_RPT_ALE_UTIL::ALE_ARCH_INFO const& b) {
  return a.fragments_per_ale == b.fragments_per_ale && a.fragments_per_half_ale == b.fragments_per_half_ale &&
         a.ales_per_lab == b.ales_per_lab && a.half_ales_per_lab == b.half_ales_per_lab;
}

// The constructor argument decides what happens when there is no current device: false leaves
// every size at 0, true fills in 4 fragments an ALM and 10 ALMs a LAB.
TEST(CutRptAleUtil, WithoutADeviceOnlyTheDefaultsDescribeAnAlm) {
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(2);
  // The LUT gets both a placed location and a stored one, so the refusals below come from the
  // missing architecture and not from a missing place.
  lut->set_location(DEV_ELEMENT_LCELL, 3);
  CUT_RPT_ATOM_LOCATIONS store(nullptr);
  CUT_RPT_BLOCK_LOCATION_FROM_VPR const block[] = {{static_cast<int>(lut->get_id()), 7, 5}};
  store.store_locations_from_vpr(1, block);

  CUT_RPT_ALE_UTIL const bare(false);
  EXPECT_TRUE(bare.get_ale_size(false) == (CUT_RPT_ALE_UTIL::ALE_ARCH_INFO{0, 0, 0, 0}));
  // Start values no lookup would give, to show that a refused lookup leaves both outputs
  // untouched.
  long long alm_id = -5;
  int sub_location = -5;
  EXPECT_FALSE(bare.does_atom_have_alm_id_and_alm_sublocation(lut));
  EXPECT_FALSE(bare.get_atom_alm_id_and_alm_sublocation(lut, alm_id, sub_location));
  EXPECT_FALSE(bare.get_atom_alm_id_and_alm_sublocation_from_atom_locations(lut, store, alm_id, sub_location))
      << "no ALM index without fragments per ALM";
  EXPECT_EQ(alm_id, -5);
  EXPECT_EQ(sub_location, -5);
  // With 0 fragments an ALM there is nothing to divide a sub-location by, so both classifying
  // calls raise an internal error where the lookups above merely return false.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(bare.get_frag_type_from_location(0)), "frags_per_ale == 4 || frags_per_ale == 6");
  ENUM_ALM_FRAGMENT_TYPES frag = ALM_FRAGMENT_A_LUT;
  ENUM_LUT_TYPES lut_type = LUT_TYPE_NOT_A_LUT;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(bare.prepare_inputs_for_alm_fragment_counting(lut, 0, frag, lut_type)),
            "frags_per_ale == 4 || frags_per_ale == 6");

  CUT_RPT_ALE_UTIL const defaults(true);
  EXPECT_TRUE(defaults.get_ale_size(false) == (CUT_RPT_ALE_UTIL::ALE_ARCH_INFO{4, 2, 10, 20}));
  EXPECT_TRUE(defaults.get_atom_alm_id_and_alm_sublocation_from_atom_locations(lut, store, alm_id, sub_location));
  EXPECT_EQ(alm_id, 7ll * (1ll << 20) + 1) << "cluster 7, ALM index 5 / 4";
  // The sub-location is handed on whole, as 5, and is not reduced to the place within its ALM, 5 %
  // 4 = 1.
  EXPECT_EQ(sub_location, 5);
}

TEST(CutRptAleUtil, TheDeviceGivesTheArchitectureAndPlacedAlmIds) {
  CURRENT_DEVICE const device;
  // With 2 fragments the ALM is not split: a half has the same 2 fragments and a LAB as many
  // halves as ALMs, 8. With 4 or 6 it is: 4 / 2 = 2 fragments a half and 10 * 2 = 20 halves, or 6
  // / 2 = 3 and 5 * 2 = 10.
  struct CASE {
    int fragments_per_ale;
    int alms_per_lab;
    CUT_RPT_ALE_UTIL::ALE_ARCH_INFO expected;
  } const cases[] = {{2, 8, {2, 2, 8, 8}}, {4, 10, {4, 2, 10, 20}}, {6, 5, {6, 3, 5, 10}}};
  for (CASE const& c : cases) {
    current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, c.fragments_per_ale);
    current_basic_info().set_int_data(DEV_BASIC_INT_ALMS_PER_LAB, c.alms_per_lab);
    // A new object for each case, after both values are set, because the architecture is taken
    // from the device while the object is constructed.
    EXPECT_TRUE(CUT_RPT_ALE_UTIL(false).get_ale_size(false) == c.expected) << c.fragments_per_ale;
  }
  // The argument true does not help here: the defaults stand in for a missing device, not for a
  // device whose value is out of range, and the constructor itself raises the error.
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 3);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_ALE_UTIL(true)),
            "m_ale_arch_info.fragments_per_ale == 2 || m_ale_arch_info.fragments_per_ale == 4 || "
            "m_ale_arch_info.fragments_per_ale == 6");

  // Back to a value the constructor accepts; the lookups below divide by it.
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4);
  LOGIC logic;
  CDB_ATOM_NODE* lut = logic.lut(2);
  CDB_ATOM_NODE* unplaced = logic.lut(2);
  // Sub-location 6 lies in the second ALM of its LAB, 6 / 4 = 1, so a lookup that dropped the ALM
  // index would give a different key.
  lut->set_location(DEV_ELEMENT_LCELL, static_cast<int>(site_in_lab_at_4_5(*device.device().get_die_info(), 6)));
  CUT_RPT_ALE_UTIL const util(false);
  long long alm_id = 0;
  int sub_location = 0;
  EXPECT_TRUE(util.does_atom_have_alm_id_and_alm_sublocation(lut));
  ASSERT_TRUE(util.get_atom_alm_id_and_alm_sublocation(lut, alm_id, sub_location));
  EXPECT_EQ(sub_location, 6);
  // For a placed atom the id is the location key of x 4, y 5 and ALM index 1, unlike the id from
  // stored locations, which is built from a cluster number.
  EXPECT_EQ(static_cast<unsigned long long>(alm_id), CUT_RPT_UTILITY::cut_create_key_int_from_location(4, 5, 1));
  // An atom without a place is an ordinary answer of false; only a null atom is an internal error.
  EXPECT_FALSE(util.get_atom_alm_id_and_alm_sublocation(unplaced, alm_id, sub_location));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.get_atom_alm_id_and_alm_sublocation(nullptr, alm_id, sub_location)),
            "atom != NULL");
}

// The place within the ALM is the sub-location modulo the fragments per ALM. The first half of the
// places belongs to side A, the rest to side B, and each side runs LUT, first register, second
// register. With 4 fragments, 6 % 4 = 2 opens side B, its LUT; with 6 fragments, 8 % 6 = 2 is the
// last place of side A, its second register.
TEST(CutRptAleUtil, FragmentTypesBySubLocation) {
  CURRENT_DEVICE const device;
  struct CASE {
    int fragments_per_ale;
    int sub_location;
    ENUM_ALM_FRAGMENT_TYPES expected;
  } const cases[] = {
      {4, 0, ALM_FRAGMENT_A_LUT}, {4, 1, ALM_FRAGMENT_A_FF1}, {4, 6, ALM_FRAGMENT_B_LUT}, {4, 7, ALM_FRAGMENT_B_FF1},
      {6, 8, ALM_FRAGMENT_A_FF2}, {6, 3, ALM_FRAGMENT_B_LUT}, {6, 11, ALM_FRAGMENT_B_FF2},
  };
  for (CASE const& c : cases) {
    current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, c.fragments_per_ale);
    EXPECT_EQ(CUT_RPT_ALE_UTIL(false).get_frag_type_from_location(c.sub_location), c.expected)
        << c.fragments_per_ale << " fragments, sub-location " << c.sub_location;
  }
  // Still 6 fragments from the last case, so it is the sign of the sub-location that is refused
  // here.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_ALE_UTIL(false).get_frag_type_from_location(-1)), "sublocation >=0");
  // The constructor accepts 2 fragments, but fragment types exist for 4 and 6 only, so the error
  // comes from the call and not from building the object.
  current_basic_info().set_int_data(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 2);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RPT_ALE_UTIL(false).get_frag_type_from_location(0)),
            "frags_per_ale == 4 || frags_per_ale == 6");
}

// A LUT of that many data inputs (the ninth on a second data-a input), arithmetic when
// its sum output drives a register.
CDB_ATOM_NODE* lut_with(LOGIC& logic, unsigned inputs, bool arithmetic) {
  CDB_ATOM_NODE* cell = logic.lut(inputs > 8 ? 8 : inputs);
  if (inputs > 8)
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(logic.lut(1), DB_COMB_OUT), NETLIST_BUILDER::in(cell, DB_DATA_A, 1));
  // No mode is set on the cell: the use of its sum output is what makes it read as arithmetic.
  if (arithmetic) LOGIC::feed_from(cell, DB_SUM_OUT, logic.ff());
  return cell;
}

// The limits from both sides: 0 to 3 inputs share a type, 8 is the most a normal LUT may have, and
// an arithmetic one stops at 5, so 6 inputs are fine in one mode and an error in the other.
TEST(CutRptAleUtil, LutTypesByModeAndInputs) {
  struct CASE {
    unsigned inputs;
    bool arithmetic;
    ENUM_LUT_TYPES expected;
    char const* error;
  } const cases[] = {
      {0, false, LUT_TYPE_UP_TO_3_INPUT, ""},
      {3, false, LUT_TYPE_UP_TO_3_INPUT, ""},
      {4, false, LUT_TYPE_4_INPUT, ""},
      {5, false, LUT_TYPE_5_INPUT, ""},
      {6, false, LUT_TYPE_6_INPUT, ""},
      {8, false, LUT_TYPE_7_8_INPUT, ""},
      {9, false, LUT_TYPE_NOT_A_LUT, "LUT has more than 8 inputs"},
      {2, true, LUT_TYPE_ARITH_UP_TO_3_INPUT, ""},
      {4, true, LUT_TYPE_ARITH_4_INPUT, ""},
      {5, true, LUT_TYPE_ARITH_5_INPUT, ""},
      {6, true, LUT_TYPE_NOT_A_LUT, "Arithmetic LUT has more than 5 inputs"},
  };
  CUT_RPT_ALE_UTIL const util(true);
  for (CASE const& c : cases) {
    // A netlist of its own for each case, so that helper cells of one case are not left beside the
    // cell of the next.
    LOGIC logic;
    CDB_ATOM_NODE* cell = lut_with(logic, c.inputs, c.arithmetic);
    ENUM_ALM_FRAGMENT_TYPES frag = ALM_FRAGMENT_A_LUT;
    ENUM_LUT_TYPES type = LUT_TYPE_NOT_A_LUT;
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(cell, 2, frag, type)), c.error)
        << c.inputs << (c.arithmetic ? " arithmetic" : " normal");
    EXPECT_EQ(type, c.expected) << c.inputs << (c.arithmetic ? " arithmetic" : " normal");
    // Holds for the two error rows as well, so the fragment type is written before the inputs are
    // judged. Sub-location 2 of the default 4 fragments is the first place of side B.
    EXPECT_EQ(frag, ALM_FRAGMENT_B_LUT);
    // A reading of the cell made beforehand gives the same type and the same error.
    CUT_LCELL_READING const reading(cell);
    ENUM_ALM_FRAGMENT_TYPES read_frag = ALM_FRAGMENT_A_LUT;
    ENUM_LUT_TYPES read_type = LUT_TYPE_NOT_A_LUT;
    // The reading form also takes the wire answer, false here as none of these cells is a wire
    // LUT.
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(reading, 2, false, read_frag, read_type)),
              c.error)
        << c.inputs << (c.arithmetic ? " arithmetic" : " normal");
    EXPECT_EQ(read_type, c.expected) << c.inputs << (c.arithmetic ? " arithmetic" : " normal");
    EXPECT_EQ(read_frag, ALM_FRAGMENT_B_LUT);
  }
}

TEST(CutRptAleUtil, OnlyUserWireLutsAndNoVirtualIoAreClassified) {
  // The asserted condition word for word. One assertion covers both rules, so a refused wire LUT
  // and a virtual I/O atom give the same text, and rewording the condition in the code means
  // changing it here too.
  char const* const k_wire_error =
      "(!CUT_RPT_UTILITY::atom_is_a_wire_lut(atom) || atom->is_user_lcell() || atom->is_user_inserted()) && "
      "!(atom->bit_is_legal(CDB_ATOM_BITS_VIRTUAL_IO) && atom->test_bit(CDB_ATOM_BITS_VIRTUAL_IO))";
  LOGIC logic;
  CDB_ATOM_NODE* wire = logic.wire_lut();
  CDB_ATOM_NODE* user_wire = logic.wire_lut();
  user_wire->set_user_lcell(true);
  CDB_ATOM_NODE* inserted_wire = logic.wire_lut();
  inserted_wire->set_user_inserted(true);
  CDB_ATOM_NODE* virtual_io = logic.lut(2);
  virtual_io->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  CDB_ATOM_NODE* reg = logic.ff();
  CUT_RPT_ALE_UTIL const util(true);
  ENUM_ALM_FRAGMENT_TYPES frag = ALM_FRAGMENT_A_LUT;
  // A type none of these atoms has, so that a call which failed to write its result would show.
  ENUM_LUT_TYPES type = LUT_TYPE_6_INPUT;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(wire, 0, frag, type)), k_wire_error);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(virtual_io, 0, frag, type)),
            k_wire_error);
  // Either mark alone lets a wire LUT through, and it then counts by its inputs like other small
  // LUTs. The type is put back each time so that the second atom cannot pass on the first one's
  // result.
  for (CDB_ATOM_NODE* allowed : {user_wire, inserted_wire}) {
    type = LUT_TYPE_6_INPUT;
    util.prepare_inputs_for_alm_fragment_counting(allowed, 0, frag, type);
    EXPECT_EQ(type, LUT_TYPE_UP_TO_3_INPUT);
  }
  // A register is no LUT but is not refused: it gets its fragment type, and the LUT type is
  // overwritten with LUT_TYPE_NOT_A_LUT.
  util.prepare_inputs_for_alm_fragment_counting(reg, 1, frag, type);
  EXPECT_EQ(type, LUT_TYPE_NOT_A_LUT);
  EXPECT_EQ(frag, ALM_FRAGMENT_A_FF1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(nullptr, 0, frag, type)), "atom!=NULL");
}

// With the wire answer given, the classification is the one the atom's own wire test makes.
TEST(CutRptAleUtil, AGivenWireAnswerClassifiesAsTheAtomsOwnTest) {
  LOGIC logic;
  CDB_ATOM_NODE* wire = logic.wire_lut();
  CDB_ATOM_NODE* user_wire = logic.wire_lut();
  user_wire->set_user_lcell(true);
  CDB_ATOM_NODE* virtual_io = logic.lut(2);
  virtual_io->set_bit(CDB_ATOM_BITS_VIRTUAL_IO);
  CUT_RPT_ALE_UTIL const util(true);
  ENUM_ALM_FRAGMENT_TYPES frag = ALM_FRAGMENT_A_LUT;
  ENUM_LUT_TYPES type = LUT_TYPE_6_INPUT;
  // The refused atoms. Only the wire LUT is handed true; the virtual I/O atom is handed false and
  // must still be refused, by its own bit.
  for (CDB_ATOM_NODE* atom : {wire, virtual_io}) {
    std::string const plain = INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(atom, 0, frag, type));
    EXPECT_EQ(INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(atom, 0, atom == wire, frag, type)),
              plain);
    CUT_LCELL_READING const reading(atom);
    EXPECT_EQ(
        INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(reading, 0, atom == wire, frag, type)),
        plain);
  }
  // The accepted atoms are all handed false, the user's wire LUT too, which its user mark lets
  // through in the plain form. Sub-location 1 is a register place even for the LUTs: the fragment
  // type follows the place, not the atom.
  for (CDB_ATOM_NODE* atom : {user_wire, logic.lut(5), logic.ff()}) {
    ENUM_ALM_FRAGMENT_TYPES plain_frag = ALM_FRAGMENT_A_LUT;
    ENUM_LUT_TYPES plain_type = LUT_TYPE_6_INPUT;
    util.prepare_inputs_for_alm_fragment_counting(atom, 1, plain_frag, plain_type);
    util.prepare_inputs_for_alm_fragment_counting(atom, 1, false, frag, type);
    EXPECT_EQ(frag, plain_frag);
    EXPECT_EQ(type, plain_type);
    CUT_LCELL_READING const reading(atom);
    util.prepare_inputs_for_alm_fragment_counting(reading, 1, false, frag, type);
    EXPECT_EQ(frag, plain_frag);
    EXPECT_EQ(type, plain_type);
  }
  EXPECT_EQ(INTERNAL_ERROR_TEXT(util.prepare_inputs_for_alm_fragment_counting(nullptr, 0, false, frag, type)),
            "atom!=NULL");
}

// ---------------------------------------------------------------- logic utilisation

std::vector<int> figures_of(CUT_RPT_LOGIC_UTILIZATION const& u) {
  // A fixed order of 14 figures, so that one comparison covers them all. The tests for zero
  // compare with 14 zeros, a number that has to grow with this list.
  return {u.m_alms_used,          u.m_alms_lut_ff,       u.m_logic_module_ff_halves,  u.m_alms_lut_only,
          u.m_logic_module_only_halves, u.m_alms_ff_only, u.m_alms_in_mlabs,         u.m_alms_unavailable,
          u.m_alms_other_whitespace_6,  u.m_alms_other_whitespace_4, u.m_alms_other_whitespace_3,
          u.m_alms_virtual_io,    u.m_alms_recoverable,  u.m_alms_needed};
}

// The results are those of (halves + 1) / 2 with C++ division, which truncates toward zero: 3
// gives 4 / 2 = 2, -2 gives -1 / 2 = 0 and -3 gives -2 / 2 = -1. Negative halves matter because
// the recoverable ones may exceed the used ones.
TEST(CutRptLogicUtilization, HalfAlmsRoundUpToWholeAlms) {
  CUT_RPT_LOGIC_UTILIZATION const u;
  struct CASE {
    int halves, alms;
  } const cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {-1, 0}, {-2, 0}, {-3, -1}};
  for (CASE const& c : cases) EXPECT_EQ(u.half_ALE_to_ALE(c.halves), c.alms) << c.halves;
  EXPECT_EQ(figures_of(u), std::vector<int>(14, 0));
}

TEST(CutRptLogicUtilization, AnEmptyCountGivesNoFigure) {
  CUT_RPT_LOGIC_UTILIZATION u;
  u.collect_counts(CUT_RPT_ALE_COUNT(), CUT_ALE_UTILIZATION_STATISTICS());
  EXPECT_EQ(figures_of(u), std::vector<int>(14, 0));
}

TEST(CutRptLogicUtilization, TheRoundingCorrectionMovesRecoverableByOne) {
  // The greedy statistics are one object shared by the whole process, so each test that depends on
  // them sets them first; -1 stands for no figures.
  cut_rpt_greedy_stats.set_post_greedy_ale_stats(-1, -1);
  CUT_RPT_ALE_COUNT count;
  // One half used rounds up to 1 ALM and 3 recoverable halves to 2, which would leave 1 - 2 = -1
  // needed. The exact 1 - 3 = -2 halves round to 0, so recoverable drops to 1 and needed becomes 1
  // - 1 = 0.
  count.m_lut_only_half_ales = 1;
  CUT_ALE_UTILIZATION_STATISTICS stats;
  stats.recoverable_by_clustering = 3;
  CUT_RPT_LOGIC_UTILIZATION u;
  CUT_DEBUG_OUTPUT const debug;
  std::string const quiet = stdout_of([&] { u.collect_counts(count, stats); });
  EXPECT_EQ(u.m_alms_used, 1);
  EXPECT_EQ(u.m_alms_lut_only, 1);
  EXPECT_EQ(u.m_alms_recoverable, 1) << "2 from the halves, one less as the exact total rounds to 0";
  EXPECT_EQ(u.m_alms_needed, 0);
  EXPECT_EQ(quiet.find("new reporting stats:"), std::string::npos) << "only with the switch";

  // The same counts go into a new object, so that the switch is the only difference and can be
  // seen to change the output but no figure.
  CFG_TEST_VALUE const on("logic_util_debug_msgs", "on");
  CUT_RPT_LOGIC_UTILIZATION again;
  std::string const output = stdout_of([&] { again.collect_counts(count, stats); });
  EXPECT_EQ(figures_of(again), figures_of(u));
  std::string const expected_end =
      "Debug (CUT): new reporting stats:\n"
      "Debug (CUT): half-ale recoverable due to clust total: 3\n"
      "Debug (CUT): post-fit basic: 0\n"
      "Debug (CUT): post-fit 5-7: 0\n"
      "Debug (CUT): post fit logic count: 0 \n"
      "Debug (CUT): post greedy logic count: 0 \n"
      "Debug (CUT): half-ale recoverable due to place total: 0\n"
      "Debug (CUT): half-ale recoverable: 3\n";
  // Has to stop the test: the subtraction below is unsigned, and with a shorter output it would
  // wrap and make substr throw. Only the end is compared, as other messages may come first.
  ASSERT_GE(output.size(), expected_end.size()) << output;
  EXPECT_EQ(output.substr(output.size() - expected_end.size()), expected_end);
}

// Without post-greedy figures handed over, nothing is recoverable by placement: the
// placed ALMs are needed.
TEST(CutRptLogicUtilization, WithoutPostGreedyFiguresPlacementRecoversNothing) {
  cut_rpt_greedy_stats.set_post_greedy_ale_stats(-1, -1);
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);
  CUT_RPT_ALE_COUNT count;
  // 4 placed halves and no post-greedy count to set against them. Were the missing count taken as
  // 0, all 4 would look recoverable and nothing would be needed.
  count.m_lut_ff_half_ales = 4;
  count.m_logic_half_ales = 4;
  CUT_RPT_LOGIC_UTILIZATION u;
  u.collect_counts(count, CUT_ALE_UTILIZATION_STATISTICS{});
  EXPECT_EQ(u.m_alms_used, 2);
  EXPECT_EQ(u.m_alms_recoverable, 0);
  EXPECT_EQ(u.m_alms_needed, 2);
}

TEST(CutRptLogicUtilization, FiguresFromCountsAndWhitespace) {
  cut_rpt_greedy_stats.set_post_greedy_ale_stats(-1, -1);
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(0, nullptr, false, false);  // not from the pre-checker
  CUT_RPT_ALE_COUNT count;
  // The LUT-RAM LAB is counted as a whole further down, so its 2 halves are taken off here, 7 - 2
  // = 5, or they would count twice.
  count.m_lut_ff_half_ales = 7;  // 2 of them in LUT-RAM LABs
  count.m_lutram_lut_ff_half_ales = 2;
  count.m_lut_only_half_ales = 4;
  // Joins the LUT-only halves, 4 + 1 = 5, which round up to 3 ALMs.
  count.m_wide_lut_lone_half_ales = 1;
  count.m_ff_only_half_ales = 3;
  count.m_logic_module_half_ales = 1;
  // A LUT-RAM LAB counts with all its ALMs, 10, however few of them are in use.
  count.m_mlab_lab_count = 1;
  count.m_logic_half_ales = 14;
  CUT_ALE_UTILIZATION_STATISTICS stats;
  stats.other_whitespace_6 = 3;
  stats.virtual_io_count = 1;
  stats.total_post_greedy_count_from_netlist_using_saved_clustering_locations = 11;
  CUT_RPT_LOGIC_UTILIZATION u;
  u.collect_counts(count, stats);
  // Halves: 5 LUT-register, 5 LUT-only, 3 register-only, 1 logic module, 20 of a LUT-RAM
  // LAB: 34, 17 ALMs; by parts 3 + 3 + 2 + 1 + 10 = 19, 2 of rounding.
  EXPECT_EQ(u.m_alms_lut_ff, 3);
  EXPECT_EQ(u.m_alms_lut_only, 3);
  EXPECT_EQ(u.m_alms_ff_only, 2);
  // This figure stays in halves, unlike its neighbours in ALMs.
  EXPECT_EQ(u.m_logic_module_only_halves, 1);
  EXPECT_EQ(u.m_alms_in_mlabs, 10);
  EXPECT_EQ(u.m_alms_used, 19);
  // Whitespace: 4 halves, 2 ALMs; by parts 2 + 1, 1 of rounding.
  EXPECT_EQ(u.m_alms_other_whitespace_6, 2);
  EXPECT_EQ(u.m_alms_virtual_io, 1);
  EXPECT_EQ(u.m_alms_unavailable, 3);
  // Recoverable by placement: post-fit 15 - post-greedy 11 = 4 halves, 2 ALMs, plus the
  // rounding 2 + 1; needed 19 - 5 + 3 = 17 against the exact (34 - 4 + 4) / 2 = 17.
  EXPECT_EQ(u.m_alms_recoverable, 5);
  // Recoverable takes up the rounding of both sums so that used - recoverable + unavailable meets
  // the exact total; with the 2 ALMs of placement alone it would give 19 - 2 + 3 = 20.
  EXPECT_EQ(u.m_alms_needed, 17);
}

}  // namespace
