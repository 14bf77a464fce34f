// The merge legality of clocking atoms: the filters, the custom stage of IOPLLs,
// reference-clock inputs and clock buffers, and the source-comparison functions.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "acf/acf_settings_file.h"
#include "cdb/cdb_atom_netlist.h"
#include "cfg_test_value.h"
#include "compare_fixture.h"
#include "cga/cga_interface.h"
#include "delegating_store.h"
#include "cut_msgr_sys.h"
#include "cut_signal_sys.h"
#include "cut_veltronav_pll_merge_legality_sys.h"
#include "gen/gen_log.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "temp_dir.h"

namespace {

using compare_fixture::ATOMS;
using compare_fixture::MESSAGE;
using compare_fixture::taken;
using NB = NETLIST_BUILDER;
using LEGALITY = CUT_VELTRONAV_PLL_MERGE_LEGALITY;

// A design in small: a current namespace with the given settings, and clocking atoms
// whose first output term carries the atom's name with "_out" appended.
class CLOCKS {
 public:
  // The settings text goes through the real settings parser, so a malformed line fails the test
  // with the parser's own message. Assignments are copied into m_ns before it becomes the current
  // namespace, so legality checks find them from the first call.
  explicit CLOCKS(std::string const& settings = "") {
    ACF_SETTINGS_FILE file;
    std::string error;
    EXPECT_TRUE(file.parse(settings, "design.ksf", &error)) << error;
    file.get_assignments().for_each_assignment([&](HDB_ASSIGNMENT const& a) { m_ns.get_assignments().add_copy(a); });
    hdb_set_current_namespace(&m_ns);
  }
  // The destructor body runs before the members are destroyed, so the global pointer is cleared
  // while m_ns still exists. It does not restore an earlier namespace, so two CLOCKS must not
  // overlap in lifetime.
  ~CLOCKS() { hdb_set_current_namespace(nullptr); }

  // The suffix makes the output's name predictable: iopll("p") yields a term "p_out", the name
  // that assignments target with "-to p_out" and that source messages quote.
  CDB_ATOM_NODE* atom(CDB_ATOM_TYPE type, std::string const& name, DB_OUTPUT_PORT_TYPE output) {
    CDB_ATOM_NODE* atom = m_netlist.atom(type, name);
    NB::out(atom, output)->set_instance_name(m_ns.get_name_table()->create_path(name + "_out"));
    return atom;
  }
  // The mode decides how much the custom stage looks at: with the default 1 two IOPLLs get the
  // full comparison, with 8 it is skipped. Tests concerned only with clock sources therefore pass
  // 8.
  CDB_ATOM_NODE* iopll(std::string const& name, int mode = 1) {
    CDB_ATOM_NODE* pll = atom(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, name, DB_OPORT_PLL_OUTCLK);
    EXPECT_TRUE(cga_atom_store()->set_enum_data(pll, CGA_ENUM_COMPENSATION_MODE, mode));
    return pll;
  }
  CDB_ATOM_NODE* refclk_input(std::string const& name) {
    return atom(CDB_ATOM_DUSKAVEL_REFCLK_INPUT_ENUM, name, DB_OPORT_REFCLK_CLKOUT);
  }
  CDB_ATOM_NODE* clkbuf(std::string const& name, int clock_type = 0) {
    CDB_ATOM_NODE* buffer = atom(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, name, DB_OPORT_PLL_IO_CLOCK0);
    EXPECT_TRUE(cga_atom_store()->set_enum_data(buffer, CGA_ENUM_CLOCK_TYPE, clock_type));
    return buffer;
  }
  // Two pins of different names have equal settings, so they are equivalent sources without being
  // the exact same source. Several tests depend on that difference.
  CDB_ATOM_NODE* pin(std::string const& name) { return atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, name, DB_COMB_OUT); }

  // The atom's first output term (the name-carrying one).
  static CDB_ATOM_OTERM* out(CDB_ATOM_NODE* atom) { return atom->get_primary_oterm(); }
  // Connects the driver's primary output, whatever its port, and returns the input term so that a
  // caller can invert it. Tests disconnect an input that already has a source before driving it
  // again.
  static CDB_ATOM_ITERM* drive(CDB_ATOM_NODE* from, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE port) {
    CDB_ATOM_ITERM* const iterm = NB::in(to, port);
    NB::connect(out(from), iterm);
    return iterm;
  }
  NETLIST_BUILDER& netlist() { return m_netlist; }

 private:
  HDB_NAMESPACE m_ns{"design"};  // declared first: names outlive the atoms
  std::unique_ptr<CDB_ATOM_NETLIST> m_top = std::make_unique<CDB_ATOM_NETLIST>();
  // Built from m_top and the name table of m_ns, so it has to stay declared after both: members
  // are initialised in declaration order.
  NETLIST_BUILDER m_netlist{m_top.get(), m_ns.get_name_table()};
};

// The expected texts are compared for equality with the queued messages, so a change of wording in
// the library has to be repeated here and in source_info.
std::string same_source_error(std::string const& port) {
  return "Input port \"" + port + "\" must be driven by the same source";
}
std::string source_info(CDB_ATOM_NODE const* atom, std::string const& source) {
  return "Atom \"" + atom->get_string_hpath() + "\" is driven by source \"" + source + "\"";
}

TEST(CutVeltronavPllMergeLegality, ParameterFilters) {
  LEGALITY const legality;
  CDB_ATOM_TYPE const pll = CDB_ATOM_DUSKAVEL_IOPLL_ENUM;
  CDB_ATOM_TYPE const clkbuf = CDB_ATOM_DUSKAVEL_CLKBUF_ENUM;
  EXPECT_FALSE(legality.is_valid_for_compare(pll, static_cast<CGA_ENUM_DATA_ENUM>(1)));
  // The filter depends on the atom type as well as the parameter: clock_type is left out for clock
  // buffers but compared for IOPLLs. For buffers compare_clkbuf_clock_type judges it instead, and
  // it accepts unequal pairs such as 0 and 3.
  EXPECT_FALSE(legality.is_valid_for_compare(clkbuf, CGA_ENUM_CLOCK_TYPE));
  EXPECT_TRUE(legality.is_valid_for_compare(pll, CGA_ENUM_CLOCK_TYPE));
  EXPECT_TRUE(legality.is_valid_for_compare(pll, CGA_ENUM_COMPENSATION_MODE));
  EXPECT_FALSE(legality.is_valid_for_compare(pll, static_cast<CGA_HDBID_DATA_ENUM>(0)));
  EXPECT_TRUE(legality.is_valid_for_compare(pll, static_cast<CGA_HDBID_DATA_ENUM>(1)));
  struct RANGE {
    int first;
    int last;
  };
  // The second argument is used only for its type, which selects the overload under test. Both
  // edges are probed: for {369, 372} the ids 368 and 373 must be compared and 369 to 372 must not,
  // so a range that is off by one fails.
  auto const range_left_out = [&](RANGE r, auto kind) {
    using E = decltype(kind);
    EXPECT_TRUE(legality.is_valid_for_compare(pll, static_cast<E>(r.first - 1)));
    for (int id = r.first; id <= r.last; ++id) EXPECT_FALSE(legality.is_valid_for_compare(pll, static_cast<E>(id)));
    EXPECT_TRUE(legality.is_valid_for_compare(pll, static_cast<E>(r.last + 1)));
  };
  range_left_out({369, 372}, CGA_INT_DATA_ENUM{});
  range_left_out({2, 5}, CGA_UINT_DATA_ENUM{});
  for (int id = 0; id <= 3; ++id)
    EXPECT_FALSE(legality.is_valid_for_compare(pll, static_cast<CGA_POINTER_DATA_ENUM>(id)));
  EXPECT_TRUE(legality.is_valid_for_compare(pll, static_cast<CGA_POINTER_DATA_ENUM>(4)));
  EXPECT_TRUE(legality.is_valid_for_compare(pll, static_cast<CGA_BOOL_DATA_ENUM>(0)));
  EXPECT_TRUE(legality.is_valid_for_compare(pll, static_cast<CGA_TIME_DATA_ENUM>(0)));
}

TEST(CutVeltronavPllMergeLegality, PortFilter) {
  LEGALITY const legality;
  // These ports are skipped by the same-source and partition-source checks because the custom
  // stage judges them with looser rules, such as accepting equivalent sources. The
  // consistent-source check still covers them.
  DB_INPUT_PORT_TYPE const judged[] = {DB_IPORT_IOPLL_RESET, DB_IPORT_PLL_REFCLK,           DB_IPORT_14261,
                                       DB_IPORT_IOPLL_FBCLK, DB_IPORT_IOPLL_FBCLK_EXTERNAL, DB_IPORT_IOPLL_REFCLK_IN,
                                       DB_IPORT_14280};
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_IOPLL_ENUM, CDB_ATOM_DUSKAVEL_REFCLK_INPUT_ENUM}) {
    for (DB_INPUT_PORT_TYPE port : judged) {
      EXPECT_FALSE(legality.is_valid_for_compare(type, port, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
      EXPECT_FALSE(legality.is_valid_for_compare(type, port, 0, CUT_COMPARE_CHECK_PARTITION_SOURCE));
      EXPECT_TRUE(legality.is_valid_for_compare(type, port, 0, CUT_COMPARE_CHECK_CONSISTENT_SOURCE));
    }
    EXPECT_TRUE(legality.is_valid_for_compare(type, DB_IPORT_14262, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
  }
  // Index 2 shows that the buffer's clock input is left out for an index other than 0 too.
  EXPECT_FALSE(
      legality.is_valid_for_compare(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, DB_IN_CLK, 2, CUT_COMPARE_CHECK_SAME_SOURCE));
  EXPECT_TRUE(
      legality.is_valid_for_compare(CDB_ATOM_DUSKAVEL_CLKBUF_ENUM, DB_CLKBUF_ENABLE, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
  // The same reference-clock port is compared as usual on an IOPLL type outside the two looped
  // over above, so the exemption belongs to the type and port together.
  EXPECT_TRUE(
      legality.is_valid_for_compare(CDB_ATOM_WYVREL_IOPLL_ENUM, DB_IPORT_PLL_REFCLK, 0, CUT_COMPARE_CHECK_SAME_SOURCE));
  // The port filter has an answer only for the source checks. Any of these three check types
  // raises an internal error instead of returning a default.
  for (CUT_COMPARE_CHECK_TYPE check : {CUT_COMPARE_CHECK_ALL, CUT_COMPARE_CHECK_PARAMETERS, CUT_COMPARE_CHECK_CUSTOM})
    EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.is_valid_for_compare(CDB_ATOM_DUSKAVEL_IOPLL_ENUM, DB_IN_CLK, 0, check)),
              "Invalid CUT_COMPARE_CHECK_TYPE");
}

// The custom stage treats no atoms as nothing to object to, unlike the source functions, which
// raise an internal error on an empty vector.
TEST(CutVeltronavPllMergeLegality, AnEmptyVectorPassesTheCustomStage) {
  ATOMS none;
  EXPECT_TRUE(LEGALITY().are_atoms_equivalent_custom(none, nullptr));
}

TEST(CutVeltronavPllMergeLegality, InputsTheCustomStageJudgesAreLeftToItByTheSourceChecks) {
  DB_INPUT_PORT_TYPE const judged[] = {DB_IPORT_PLL_REFCLK,  DB_IPORT_IOPLL_RESET,          DB_IPORT_14261,
                                       DB_IPORT_IOPLL_FBCLK, DB_IPORT_IOPLL_FBCLK_EXTERNAL, DB_IPORT_IOPLL_REFCLK_IN,
                                       DB_IPORT_14280};
  LEGALITY const legality;
  for (DB_INPUT_PORT_TYPE port : judged) {
    // A new design for each port keeps the connections of earlier ports out of the comparison.
    CLOCKS clocks;
    ATOMS plls{clocks.iopll("p"), clocks.iopll("q")};
    // The two IOPLLs get different drivers, x and y, on the judged port. A source check that
    // looked at the port would refuse the pair, so passing proves that it was skipped.
    CLOCKS::drive(clocks.pin("x"), plls[0], port);
    CLOCKS::drive(clocks.pin("y"), plls[1], port);
    EXPECT_TRUE(legality.are_atoms_equivalent(plls, CUT_COMPARE_CHECK_SAME_SOURCE, nullptr)) << port;
    EXPECT_TRUE(legality.are_atoms_equivalent(plls, CUT_COMPARE_CHECK_PARTITION_SOURCE, nullptr)) << port;
    // Driven against undriven is still a difference of the consistent-source check.
    NB::in(plls[1], port)->disconnect_from_source();
    EXPECT_FALSE(legality.are_atoms_equivalent(plls, CUT_COMPARE_CHECK_CONSISTENT_SOURCE, nullptr)) << port;
  }
}

TEST(CutVeltronavPllMergeLegality, TheMergeBlockingAssignmentRefusesSilently) {
  // The assignment names the output term of p, not the atom itself.
  CLOCKS clocks("BLOCK_MERGE_FROM = ON -to p_out\n");
  ATOMS plls{clocks.iopll("p"), clocks.iopll("q")};
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE(LEGALITY().are_atoms_equivalent(plls, CUT_COMPARE_CHECK_ALL, &msgr));
  EXPECT_TRUE(taken(msgr).empty());
  // The same two atoms pass once p comes second: the assignment blocks merging only when it sits
  // on the first atom of the vector, so the order of the group matters.
  ATOMS reversed{plls[1], plls[0]};
  EXPECT_TRUE(LEGALITY().are_atoms_equivalent(reversed, CUT_COMPARE_CHECK_ALL, nullptr));
}

TEST(CutVeltronavPllMergeLegality, MergingPermittedOnlyWithTheParameterOn) {
  CLOCKS clocks;
  CDB_ATOM_NODE* const wyvrel = clocks.atom(CDB_ATOM_WYVREL_IOPLL_ENUM, "w", DB_OPORT_PLL_OUTCLK);
  CDB_ATOM_NODE* const duskavel = clocks.iopll("d");
  LEGALITY const legality;
  EXPECT_TRUE(legality.check_if_merging_is_permitted(duskavel));
  EXPECT_FALSE(legality.check_if_merging_is_permitted(wyvrel));
  // One atom without permission forbids the whole group.
  EXPECT_FALSE(legality.check_if_merging_is_permitted(ATOMS{duskavel, wyvrel}));
  // A group of one passes although the same atom is refused by the single-atom overload above, so
  // the two overloads are not interchangeable.
  EXPECT_TRUE(legality.check_if_merging_is_permitted(ATOMS{wyvrel}));
  EXPECT_TRUE(cga_atom_store()->set_bool_data(wyvrel, CGA_BOOL_MERGING_PERMITTED, true));
  EXPECT_TRUE(legality.check_if_merging_is_permitted(ATOMS{duskavel, wyvrel}));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.check_if_merging_is_permitted(nullptr)), "atom != NULL");
}

// A store that refuses every read of "merging_permitted".
class NO_PERMISSION_STORE : public DELEGATING_STORE {
 public:
  using DELEGATING_STORE::get_bool_data;
  // Reports the one parameter as unreadable by returning false and leaving the value untouched.
  // Every other bool read goes on to the base store.
  bool get_bool_data(CDB_ATOM_NODE const* atom, CGA_BOOL_DATA_ENUM id, bool* value) const override {
    return id != CGA_BOOL_MERGING_PERMITTED && DELEGATING_STORE::get_bool_data(atom, id, value);
  }
};

TEST(CutVeltronavPllMergeLegality, AnUnreadablePermissionForbidsMerging) {
  CLOCKS clocks;
  CDB_ATOM_NODE* const wyvrel = clocks.atom(CDB_ATOM_WYVREL_IOPLL_ENUM, "w", DB_OPORT_PLL_OUTCLK);
  // With the parameter switched on, the failing read is the only thing left that can forbid the
  // merge.
  EXPECT_TRUE(cga_atom_store()->set_bool_data(wyvrel, CGA_BOOL_MERGING_PERMITTED, true));
  ATOMS const group{clocks.iopll("d"), wyvrel};
  NO_PERMISSION_STORE store;
  // The current interface is global and store is a local, so the previous one is put back before
  // anything is checked. The result is kept in a variable for that reason.
  CGA_INTERFACE* const previous = cga_set_current_interface(&store);
  bool const permitted = LEGALITY().check_if_merging_is_permitted(group);
  cga_set_current_interface(previous);
  EXPECT_FALSE(permitted);
  // The same group passes through the restored interface, which shows that the refusal came from
  // the store and not from the atoms.
  EXPECT_TRUE(LEGALITY().check_if_merging_is_permitted(group));
}

TEST(CutVeltronavPllMergeLegality, ModeEightAnUnreadableModeOrTheSwitchSkipTheFullComparison) {
  struct CASE {
    char const* what;
    CDB_ATOM_TYPE type;
    int mode;
    char const* bootstrap;
    bool equivalent;
  };
  // The pairs differ in the same ways in every case, so the expected result tells whether the full
  // comparison ran: false means it ran and saw the differences, true means it was skipped.
  CASE const cases[] = {
      {"a readable mode other than 8", CDB_ATOM_DUSKAVEL_IOPLL_ENUM, 1, "off", false},
      {"mode 8", CDB_ATOM_DUSKAVEL_IOPLL_ENUM, 8, "off", true},
      {"the bootstrap switch", CDB_ATOM_DUSKAVEL_IOPLL_ENUM, 1, "on", true},
      {"an IOPLL without the mode", CDB_ATOM_WYVREL_IOPLL_ENUM, 0, "off", true},
  };
  for (CASE const& c : cases) {
    CFG_TEST_VALUE const bootstrap("cut_d10_bootstrap_compare", c.bootstrap);
    CLOCKS clocks;
    ATOMS plls;
    for (char const* name : {"p", "q"}) {
      CDB_ATOM_NODE* pll = clocks.atom(c.type, name, DB_OPORT_PLL_OUTCLK);
      // The result is deliberately unchecked: the last case's type has no compensation mode, and
      // the failing read of it is what that case exercises.
      cga_atom_store()->set_enum_data(pll, CGA_ENUM_COMPENSATION_MODE, c.mode);
      // IOPLLs of the type in the last case are not permitted to merge by default, so without this
      // line that case would be refused for a reason unrelated to the mode.
      cga_atom_store()->set_bool_data(pll, CGA_BOOL_MERGING_PERMITTED, true);
      plls.push_back(pll);
    }
    // A parameter and a reset source apart: only the full comparison sees them.
    cga_atom_store()->set_bool_data(plls[1], CGA_BOOL_C0_OUT_EN, true);
    cga_atom_store()->set_int_data(plls[1], CGA_INT_PRIMARY_CLOCK, 3);
    CLOCKS::drive(clocks.pin("r"), plls[1], DB_IPORT_IOPLL_RESET);
    LEGALITY const legality;
    EXPECT_EQ(legality.are_atoms_equivalent_custom(plls, nullptr), c.equivalent) << c.what;
    // The reference clock is compared in every case.
    CLOCKS::drive(clocks.pin("x"), plls[0], DB_IPORT_PLL_REFCLK);
    // Only p now has a reference clock, and that alone refuses the pair, even in the three cases
    // that skipped the full comparison.
    EXPECT_FALSE(legality.are_atoms_equivalent_custom(plls, nullptr)) << c.what;
  }
}

TEST(CutVeltronavPllMergeLegality, TheFullComparisonRunsInTheDriverAndAgainInTheHook) {
  CLOCKS clocks;
  ATOMS plls{clocks.iopll("p"), clocks.iopll("q")};
  cga_atom_store()->set_bool_data(plls[1], CGA_BOOL_C0_OUT_EN, true);
  std::string const error = compare_fixture::param_error("c0_out_en");
  LEGALITY const legality;
  // Runs one check and returns the error line of each queued message. Element 0 of a message is
  // the error, and later elements are its extra information lines.
  auto const errors_of = [&](CUT_COMPARE_CHECK_TYPE check) {
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    EXPECT_FALSE(legality.are_atoms_equivalent(plls, check, &msgr));
    std::vector<std::string> texts;
    for (MESSAGE const& message : taken(msgr)) texts.push_back(message[0]);
    return texts;
  };
  // The parameter difference is reported twice under CHECK_ALL, once by the driver's own parameter
  // check and once by the custom stage, which repeats the full comparison. A first failure
  // therefore does not stop the later stages. The custom check alone gives one error.
  EXPECT_EQ(errors_of(CUT_COMPARE_CHECK_ALL), (std::vector<std::string>{error, error}));
  EXPECT_EQ(errors_of(CUT_COMPARE_CHECK_CUSTOM), (std::vector<std::string>{error}));
}

TEST(CutVeltronavPllMergeLegality, ReferenceClockSourcesOfOneTypeAndTheSameSourceAreEquivalent) {
  CLOCKS clocks;
  ATOMS plls{clocks.iopll("p", 8), clocks.iopll("q", 8)};
  CDB_ATOM_NODE* const pin = clocks.pin("x");
  // Two separate reference-clock inputs fed by the same pin: the sources differ as atoms but agree
  // in type and in their own driver, which is enough for equivalence.
  CDB_ATOM_NODE* const ref_a = clocks.refclk_input("ra");
  CDB_ATOM_NODE* const ref_b = clocks.refclk_input("rb");
  CLOCKS::drive(pin, ref_a, DB_IPORT_REFCLK_INPUT_IN);
  CLOCKS::drive(pin, ref_b, DB_IPORT_REFCLK_INPUT_IN);
  CLOCKS::drive(ref_a, plls[0], DB_IPORT_PLL_REFCLK);
  CLOCKS::drive(ref_b, plls[1], DB_IPORT_PLL_REFCLK);
  LEGALITY const legality;
  EXPECT_TRUE(cut_are_all_iopll_refclk_sources_equivalent(DB_IPORT_PLL_REFCLK, &legality, plls));
  EXPECT_TRUE(legality.are_atoms_equivalent(plls, CUT_COMPARE_CHECK_ALL, nullptr));
  // Another source on 774 of one of them.
  NB::in(ref_b, DB_IPORT_REFCLK_INPUT_IN)->disconnect_from_source();
  CLOCKS::drive(clocks.pin("y"), ref_b, DB_IPORT_REFCLK_INPUT_IN);
  EXPECT_FALSE(cut_are_all_iopll_refclk_sources_equivalent(DB_IPORT_PLL_REFCLK, &legality, plls));
  // Sources of two types.
  NB::in(plls[1], DB_IPORT_PLL_REFCLK)->disconnect_from_source();
  // p is still clocked through ra while q now hangs directly on the pin. Both clocks start at x,
  // but sources of unequal type are refused without looking further back.
  CLOCKS::drive(pin, plls[1], DB_IPORT_PLL_REFCLK);
  EXPECT_FALSE(cut_are_all_iopll_refclk_sources_equivalent(DB_IPORT_PLL_REFCLK, &legality, plls));
}

TEST(CutVeltronavPllMergeLegality, ARefclkInputAndItsInvertedCopyAreNotEquivalent) {
  CLOCKS clocks;
  CDB_ATOM_NODE* const pin = clocks.pin("x");
  ATOMS inputs{clocks.refclk_input("ra"), clocks.refclk_input("rb")};
  CLOCKS::drive(pin, inputs[0], DB_IPORT_REFCLK_INPUT_IN);
  CDB_ATOM_ITERM* const copy = CLOCKS::drive(pin, inputs[1], DB_IPORT_REFCLK_INPUT_IN);
  LEGALITY const legality;
  EXPECT_TRUE(legality.are_atoms_equivalent(inputs, CUT_COMPARE_CHECK_CUSTOM, nullptr));
  // The driver stays the same for both inputs and only the inversion differs, so comparing sources
  // alone would miss it.
  copy->set_invert(true);
  EXPECT_FALSE(legality.are_atoms_equivalent(inputs, CUT_COMPARE_CHECK_CUSTOM, nullptr));
}

// IOPLLs whose input 14272 two different pins of equal settings drive.
struct REFCLK_IN_PLLS {
  CLOCKS clocks;
  // Initialised through clocks, so it must stay declared after it. Mode 8 keeps the full
  // comparison out, leaving input 14272 as the only difference.
  ATOMS plls{clocks.iopll("p", 8), clocks.iopll("q", 8)};
  REFCLK_IN_PLLS() {
    CLOCKS::drive(clocks.pin("x"), plls[0], DB_IPORT_IOPLL_REFCLK_IN);
    CLOCKS::drive(clocks.pin("y"), plls[1], DB_IPORT_IOPLL_REFCLK_IN);
  }
};

TEST(CutVeltronavPllMergeLegality, Input14272AcceptsEquivalentSources) {
  REFCLK_IN_PLLS fixture;
  LEGALITY const legality;
  EXPECT_TRUE(legality.are_atoms_equivalent_custom(fixture.plls, nullptr));
  // Inverting the input on one side ends the equivalence, although neither driver has changed.
  NB::in(fixture.plls[1], DB_IPORT_IOPLL_REFCLK_IN)->set_invert(true);
  EXPECT_FALSE(legality.are_atoms_equivalent_custom(fixture.plls, nullptr));
}

TEST(CutVeltronavPllMergeLegalityDeathTest, Input14272NeedsTheExactSourceWhenTheSwitchWasOnAtTheFirstCall) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process: the switch is read at its first call
  // The child process reports through its exit code: 0 only if both calls refused the pair. The
  // second call runs with the switch off and must still refuse, because the value read at the
  // first call is kept for the life of the process. In a shared process an earlier test could
  // already have fixed it as off.
  EXPECT_EXIT(
      {
        CFG_TEST_VALUE const exact("cut_disable_refclk_input_merge_with_pll", "on");
        REFCLK_IN_PLLS fixture;
        LEGALITY const legality;
        bool const first = legality.are_atoms_equivalent_custom(fixture.plls, nullptr);
        CFG_TEST_VALUE const off("cut_disable_refclk_input_merge_with_pll", "off");
        bool const later = legality.are_atoms_equivalent_custom(fixture.plls, nullptr);
        std::exit(!first && !later ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(CutVeltronavPllMergeLegality, TheLvdsSwitchRefusesIopllsDrivingAnLvdsClockTree) {
  CLOCKS clocks;
  ATOMS plls{clocks.iopll("p", 8), clocks.iopll("q", 8)};
  // The tree is made through the builder directly because it needs no named output.
  CDB_ATOM_NODE* const tree = clocks.netlist().atom(CDB_ATOM_DUSKAVEL_LVDS_CLOCK_TREE_ENUM, "tree");
  // Only q drives the tree, and from its LVDS output, not its primary one. One such IOPLL in the
  // group is enough for the check to answer true.
  NB::connect(NB::out(plls[1], DB_OPORT_IOPLL_LVDS_CLKOUT), NB::in(tree, DB_IPORT_LVDS_CLOCK_TREE_IN));
  LEGALITY const legality;
  EXPECT_TRUE(legality.check_if_iopll_drives_lvds_clk_tree(plls));
  EXPECT_TRUE(legality.are_atoms_equivalent_custom(plls, nullptr));
  // This switch takes effect after an earlier call has passed with it off, so unlike the
  // reference-clock switch above it is not frozen at first use.
  CFG_TEST_VALUE const lvds("cut_disable_iopll_merging_for_lvds", "on");
  EXPECT_FALSE(legality.are_atoms_equivalent_custom(plls, nullptr));
  ATOMS first{plls[0]};
  EXPECT_FALSE(legality.check_if_iopll_drives_lvds_clk_tree(first));
}

TEST(CutVeltronavPllMergeLegality, ClockTypeCompatibility) {
  struct CASE {
    int a;
    int b;
    bool compatible;
  };
  // Equality is neither needed nor sufficient: 0 and 3 go together in either order, 3 and 2 do
  // not, and 4 is refused even beside another 4.
  CASE const cases[] = {{0, 3, true}, {3, 3, true}, {3, 2, false}, {0, 4, false}, {4, 4, false}, {3, 0, true}};
  LEGALITY const legality;
  for (CASE const& c : cases) {
    CLOCKS clocks;
    ATOMS const buffers{clocks.clkbuf("b0", c.a), clocks.clkbuf("b1", c.b)};
    CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
    EXPECT_EQ(legality.compare_clkbuf_clock_type(buffers, &msgr), c.compatible) << c.a << ", " << c.b;
    // An incompatible pair is refused without a message, so a caller that wants the user told must
    // report it itself.
    EXPECT_TRUE(taken(msgr).empty());
  }
  CLOCKS clocks;
  // A buffer type without a readable clock type is an internal error, not an incompatible pair,
  // even when it is the only atom in the group.
  CDB_ATOM_NODE* const generic = clocks.atom(CDB_ATOM_VELTRONAV_CLKBUF_ENUM, "g", DB_OPORT_PLL_IO_CLOCK0);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.compare_clkbuf_clock_type(ATOMS{generic}, nullptr)),
            "Unable to get clock type for a CLKBUF");
}

TEST(CutVeltronavPllMergeLegality, ClockInputsFromIopllsMatchWhateverTheIoplls) {
  CLOCKS clocks;
  ATOMS buffers{clocks.clkbuf("b0"), clocks.clkbuf("b1")};
  CLOCKS::drive(clocks.iopll("p"), buffers[0], DB_IN_CLK);
  // p has mode 1 and q mode 8. compare_clkbuf_inclk asks only that both clocks come from IOPLLs,
  // so it passes. The custom check goes on to compare those IOPLLs and refuses until their modes
  // agree.
  CDB_ATOM_NODE* const q = clocks.iopll("q", 8);
  CLOCKS::drive(q, buffers[1], DB_IN_CLK);
  LEGALITY const legality;
  EXPECT_TRUE(legality.compare_clkbuf_inclk(buffers, nullptr));
  // The IOPLLs themselves decide, as sources.
  EXPECT_FALSE(legality.are_atoms_equivalent(buffers, CUT_COMPARE_CHECK_CUSTOM, nullptr));
  cga_atom_store()->set_enum_data(q, CGA_ENUM_COMPENSATION_MODE, 1);
  EXPECT_TRUE(legality.are_atoms_equivalent(buffers, CUT_COMPARE_CHECK_CUSTOM, nullptr));
}

TEST(CutVeltronavPllMergeLegality, MismatchingClockInputsGiveOneErrorForAll) {
  CLOCKS clocks;
  // b0 is the reference for the others. b1 is driven by a pin, b2 by the same IOPLL as b0, and b3
  // by nothing, so b1 and b3 mismatch.
  ATOMS buffers{clocks.clkbuf("b0"), clocks.clkbuf("b1"), clocks.clkbuf("b2"), clocks.clkbuf("b3")};
  CDB_ATOM_NODE* const pll = clocks.iopll("p");
  CDB_ATOM_NODE* const pin = clocks.pin("x");
  CLOCKS::drive(pll, buffers[0], DB_IN_CLK);
  CLOCKS::drive(pin, buffers[1], DB_IN_CLK);
  CLOCKS::drive(pll, buffers[2], DB_IN_CLK);
  LEGALITY const legality;
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE(legality.compare_clkbuf_inclk(buffers, &msgr));
  // One message covers the group: the error, then the reference b0, then each mismatching buffer.
  // b2 matches and is not listed, and the undriven b3 appears as "not connected".
  std::vector<MESSAGE> const expected{{same_source_error("inclk"), source_info(buffers[0], "p_out"),
                                       source_info(buffers[1], "x_out"), source_info(buffers[3], "not connected")}};
  EXPECT_EQ(taken(msgr), expected);
  ATOMS two{buffers[0], buffers[1]};
  EXPECT_FALSE(legality.compare_clkbuf_inclk(two, &msgr));
  EXPECT_EQ(taken(msgr), (std::vector<MESSAGE>{{same_source_error("inclk"), source_info(buffers[0], "p_out"),
                                                source_info(buffers[1], "x_out")}}));
  // Pin-driven inputs match on equal signals.
  ATOMS pins{buffers[1], buffers[1]};
  EXPECT_TRUE(legality.compare_clkbuf_inclk(pins, nullptr));
}

TEST(CutVeltronavPllMergeLegality, ACycleThroughTheClockNetworkIsNotMergeable) {
  // Each IOPLL's reference clock comes back from its own output through a clock buffer.
  CLOCKS clocks;
  ATOMS plls{clocks.iopll("p", 8), clocks.iopll("q", 8)};
  // Builds p to bp to p, and q to bq to q. Comparing p with q leads to bp with bq as their clock
  // sources, and from there back to p with q, so the comparison has to notice the repeat or it
  // would never end.
  for (std::size_t i = 0; i < 2; ++i) {
    CDB_ATOM_NODE* const buffer = clocks.clkbuf(i == 0 ? "bp" : "bq");
    CLOCKS::drive(plls[i], buffer, DB_IN_CLK);
    CLOCKS::drive(buffer, plls[i], DB_IPORT_PLL_REFCLK);
  }
  LEGALITY const legality;
  EXPECT_FALSE(legality.are_atoms_equivalent(plls, CUT_COMPARE_CHECK_ALL, nullptr));
  // The comparison state of the thread is left clean: an acyclic pair still passes.
  ATOMS others{clocks.iopll("r", 8), clocks.iopll("s", 8)};
  EXPECT_TRUE(legality.are_atoms_equivalent(others, CUT_COMPARE_CHECK_ALL, nullptr));
}

TEST(CutVeltronavPllMergeLegality, OutputCountersDrivingSideClocks) {
  CLOCKS clocks;
  LEGALITY const legality;
  // An atom that is not an output counter gets true here, even with no destinations, so a true
  // says something about side clocks only once the type is known.
  EXPECT_TRUE(legality.check_if_output_counter_drives_side_clock(clocks.iopll("p")));
  auto const counter = [&](std::string const& name) {
    return clocks.atom(CDB_ATOM_DUSKAVEL_PLL_OUTPUT_COUNTER_ENUM, name, DB_OPORT_4436);
  };
  CDB_ATOM_NODE* const to_logic = counter("c0");
  CLOCKS::drive(to_logic, clocks.netlist().atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "l"), DB_DATA_A);
  EXPECT_FALSE(legality.check_if_output_counter_drives_side_clock(to_logic));
  CDB_ATOM_NODE* const to_side = counter("c1");
  // A clock buffer as such is not a side clock: with clock type 3 the counter still gets false.
  CLOCKS::drive(to_side, clocks.clkbuf("b", 3), DB_IN_CLK);
  EXPECT_FALSE(legality.check_if_output_counter_drives_side_clock(to_side));
  // c1 now drives two buffers, of types 3 and 4. One side-clock destination is enough for true.
  CLOCKS::drive(to_side, clocks.clkbuf("side", 4), DB_IN_CLK);
  EXPECT_TRUE(legality.check_if_output_counter_drives_side_clock(to_side));
  EXPECT_FALSE(legality.check_if_any_output_counter_drives_side_clock(ATOMS{to_logic}));
  EXPECT_TRUE(legality.check_if_any_output_counter_drives_side_clock(ATOMS{to_logic, to_side}));
  EXPECT_FALSE(legality.check_if_any_output_counter_drives_side_clock(ATOMS{}));
  CDB_ATOM_ITERM* const global = NB::in(clocks.netlist().atom(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "g"), DB_DATA_A);
  // The global type on the input term is a second way to count as a side clock, here on a logic
  // cell with no clock buffer involved.
  global->set_global_type(CDB_ATOM_ITERM_GLOBAL_TYPE_PERIPHERY_CLOCK);
  EXPECT_TRUE(legality.check_if_destination_is_side_clock(global));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.check_if_destination_is_side_clock(nullptr)), "iterm != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.check_if_output_counter_drives_side_clock(nullptr)), "atom != NULL");
}

TEST(CutVeltronavPllMergeLegality, ExactSameSources) {
  CLOCKS clocks;
  CDB_ATOM_NODE* const pin = clocks.pin("x");
  // Atoms of a type without a port map take any input.
  ATOMS fplls{clocks.atom(CDB_ATOM_WYVREL_IOPLL_ENUM, "f0", DB_OPORT_PLL_OUTCLK),
              clocks.atom(CDB_ATOM_WYVREL_IOPLL_ENUM, "f1", DB_OPORT_PLL_OUTCLK)};
  LEGALITY const legality;
  // Two undriven inputs count as the same source. Driving just one of them below turns the answer
  // to false.
  EXPECT_TRUE(cut_are_all_fpll_refclk_sources_equivalent(&legality, fplls));
  CLOCKS::drive(pin, fplls[0], DB_IPORT_REFCLK_DIVIDER_REFCLK_IN);
  EXPECT_FALSE(cut_are_all_fpll_refclk_sources_equivalent(&legality, fplls));
  CLOCKS::drive(pin, fplls[1], DB_IPORT_REFCLK_DIVIDER_REFCLK_IN);
  EXPECT_TRUE(cut_are_all_fpll_refclk_sources_equivalent(&legality, fplls));
  CLOCKS::drive(pin, fplls[1], DB_IPORT_FPLL_RECONFIG);
  EXPECT_FALSE(cut_are_all_fpll_reconfig_sources_equivalent(&legality, fplls));
  // A null term is treated like an undriven input: it matches f0's unconnected input but not f1's
  // driven one, in whichever position the null stands.
  EXPECT_TRUE(cut_are_iterms_sources_the_exact_same(nullptr, NB::in(fplls[0], DB_IPORT_FPLL_RECONFIG)));
  EXPECT_FALSE(cut_are_iterms_sources_the_exact_same(NB::in(fplls[1], DB_IPORT_FPLL_RECONFIG), nullptr));
  EXPECT_EQ(cut_get_iterm_source_atom(NB::in(fplls[1], DB_IPORT_FPLL_RECONFIG)), pin);
  EXPECT_EQ(cut_get_iterm_source_atom(nullptr), nullptr);
  // The pin drives inputs on both f0 and f1, and the function returns the atom connected first.
  // With no destination at all the result is null.
  EXPECT_EQ(cut_get_oterm_destination_atom(CLOCKS::out(pin)), fplls[0]);
  EXPECT_EQ(cut_get_oterm_destination_atom(CLOCKS::out(fplls[0])), nullptr);
  // Neither atom's output goes anywhere, and two absent destinations count as equivalent.
  EXPECT_TRUE(cut_are_all_iopll_destination_output_equivalent(DB_OPORT_PLL_OUTCLK, &legality, fplls));
  // Here only the pin drives something from this port, so one destination is set against none and
  // the pair is refused.
  ATOMS two_pins{pin, fplls[0]};
  EXPECT_FALSE(cut_are_all_iopll_destination_output_equivalent(DB_COMB_OUT, &legality, two_pins));
}

TEST(CutVeltronavPllMergeLegality, InternalErrorsOfTheSourceFunctions) {
  CLOCKS clocks;
  ATOMS none;
  // The null comes second, so the "atom != NULL" cases also show that atoms after the first are
  // checked.
  ATOMS with_null{clocks.pin("x"), nullptr};
  LEGALITY const legality;
  // The comparator is checked before the atoms: the vector holds a null, yet the error names the
  // comparator.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_are_all_sources_equivalent(nullptr, with_null, DB_IN_CLK, 0)),
            "comparator != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_are_all_sources_equivalent(&legality, none, DB_IN_CLK, 0)),
            "!atom_node_vec.empty()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_are_all_sources_the_exact_same(none, DB_IN_CLK, 0)), "!atom_node_vec.empty()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_are_all_sources_the_exact_same(with_null, DB_IN_CLK, 0)), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_are_all_primary_sources_the_exact_same(&legality, with_null, DB_IN_CLK)),
            "atom != NULL");
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(cut_are_sources_equivalent(nullptr, with_null[0], DB_IN_CLK, 0, with_null[0], DB_IN_CLK, 0)),
      "comparator != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_are_all_clkbuf_inclk_sources_equivalent(&legality, none)),
            "!atom_node_vec.empty()");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_are_all_iopll_destination_output_equivalent(DB_COMB_OUT, &legality, with_null)),
            "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(legality.create_port_source_info_msg(nullptr, nullptr)), "atom != NULL");
}

TEST(CutVeltronavPllMergeLegality, TheTableSwitchWritesBothTablesWhenMade) {
  TEMP_DIR const dir;
  // The tables are written to the directory of the current revision, which is global, so it is
  // pointed at the scratch directory before any object is made.
  gen_set_current_revision(dir.path().string(), "top");
  {
    // With the switch off, making the object leaves no file, so the tables read below can come
    // only from the second one.
    LEGALITY const quiet;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "merge_legality_iopll.csv"));
  }
  {
    CFG_TEST_VALUE const tables("veltronav_pll_merge_legality_enable_output_csv", "on");
    // The object is never called: the constructor does the writing, so the switch has to be on
    // before this line.
    LEGALITY const writing;
  }
  std::string const iopll = dir.read("merge_legality_iopll.csv");
  std::string const clkbuf = dir.read("merge_legality_du_clkbuf.csv");
  gen_set_current_revision("", "");
  // The two rows mirror the port filter: input 14272 is left out of the same-source check but kept
  // in the consistent-source check.
  EXPECT_NE(iopll.find(",same source,DB_IPORT_IOPLL_REFCLK_IN,DB_IPORT_IOPLL_REFCLK_IN,false\n"), std::string::npos);
  EXPECT_NE(iopll.find(",consistent source,DB_IPORT_IOPLL_REFCLK_IN,DB_IPORT_IOPLL_REFCLK_IN,true\n"),
            std::string::npos);
  EXPECT_NE(clkbuf.find(",parameter,clock_type,"), std::string::npos);
}

}  // namespace
