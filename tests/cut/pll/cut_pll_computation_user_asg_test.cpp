/*
 * Checks how the PLL compensation option on pins turns into compensation marks, messages and log
 * records in the external feedback, source synchronous and zero delay buffer modes. A test
 * connects pins to the fixture's PLL, may assign the option to some of them by name, and then runs
 * the processing with stdout captured. The mode, the connections and the assignments must be in
 * place before that run. The outcome is read from the marks on the pin atoms, the posted text and
 * the records in the log. The last test calls the step for a single pin directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_atom_io_sys.h"
#include "cut_debug_output.h"
#include "cut_pll_computation_util_sys.h"
#include "hdb/acf_variables.h"
#include "hdb/hdb_namespace.h"
#include "logdb/logdb_database.h"
#include "mem/mem_segment.h"
#include "pll_check_fixture.h"
#include "pll_fake_queries.h"
#include "stdout_capture.h"

namespace {

using ATOMS = std::vector<CDB_ATOM_NODE*>;

class CutPllCompensation : public ::testing::Test, public PLL_CHECK_FIXTURE {
 protected:
  // The current namespace is a global pointer. The constructor body runs once m_ns is built, and
  // the destructor body clears the pointer before m_ns is destroyed, so it does not outlive its
  // target.
  CutPllCompensation() { hdb_set_current_namespace(&m_ns); }
  ~CutPllCompensation() override { hdb_set_current_namespace(nullptr); }

  void ask_compensation(char const* path) {
    // A failed ASSERT returns from this helper only, so the calling test would still go on. It
    // also requires the helper to return void.
    ASSERT_NE(m_ns.get_assignments().add_assignment(ACF_VARIABLE_PLL_COMPENSATE, "ON", path), nullptr);
  }
  // An output pin behind an output buffer fed by the PLL's output.
  CDB_ATOM_NODE* output_pin(char const* name, DB_OUTPUT_PORT_TYPE port) {
    CDB_ATOM_NODE* obuf = atom(CDB_ATOM_WYVREL_IO_OBUF_ENUM, std::string(name) + "_obuf");
    connect(out(pll, port), in(obuf, DB_IPORT_OBUF_DATAIN));
    CDB_ATOM_NODE* pad = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, name);
    connect(out(obuf, DB_OPORT_BUF_DATAOUT), in(pad, DB_DATA_IN));
    return pad;
  }
  // An input pin clocked by the PLL's clock output 0.
  CDB_ATOM_NODE* clocked_input(char const* name) {
    CDB_ATOM_NODE* pin = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, name);
    pin->set_bit(CDB_ATOM_BITS_INPUT);
    connect(out(pll, CLK), in(pin, DB_IN_CLK));
    return pin;
  }
  // Keeps the order of the atoms passed in, so the result can be compared directly with a list
  // written in that order.
  ATOMS compensated(ATOMS const& atoms) const {
    ATOMS found;
    for (CDB_ATOM_NODE* a : atoms)
      if (io->is_pll_compensated(a)) found.push_back(a);
    return found;
  }
  std::string process() {
    // The log is a member and is not emptied here, so records from several runs in one test add
    // up.
    return stdout_of([&] { impl.process_pll_compensate_user_asg(pll, &log); });
  }
  std::vector<LOGDB_RECORD> const& records() const { return log.get_records(); }
  // The second field holds the names of all compensated pins in one string, joined by "; ", as in
  // "a; b; c".
  static LOGDB_RECORD compensation(std::string const& text) { return {19, {"pll", text}}; }
  // The source-synchronous PLL compensating clock output 0, with candidates a, b and c.
  ATOMS source_synchronous() {
    CUT_PLL_UTIL::set_pll_mode(pll, CUT_PLL_MODE_SOURCE_SYNCHRONOUS);
    // Clock output 0 is also the output that clocked_input() connects to, which is what makes a, b
    // and c candidates.
    PLL_FAKE_QUERIES::install(impl).compensate_clock = CDB_PLL_CLOCK_TYPE_CLK0;
    return {clocked_input("a"), clocked_input("b"), clocked_input("c")};
  }

  HDB_NAMESPACE m_ns{"top"};
  std::unique_ptr<CUT_ATOM_IO> io{CUT_ATOM_IO::create_util(MEM_SEGMENT::get_default_segment(), DEV_FAMILY_WYVREL, false)};
  LOGDB_RECORD_LIST log;
};

TEST_F(CutPllCompensation, TheFirstOfSeveralAssignedPinsKeepsTheCompensation) {
  CUT_PLL_UTIL::set_pll_mode(pll, CUT_PLL_MODE_EXTERNAL_FEEDBACK);
  // p1 comes first but has no assignment, so a result of p2 shows that assigned pins are preferred
  // before their order counts.
  ATOMS const pins{output_pin("p1", DB_OPORT_PLL_FEEDBACK_OUT), output_pin("p2", DB_OPORT_PLL_FEEDBACK_OUT),
                   output_pin("p3", DB_OPORT_PLL_FEEDBACK_OUT)};
  ask_compensation("p2");
  ask_compensation("p3");
  std::string const posted = process();
  EXPECT_EQ(compensated(pins), (ATOMS{pins[1]}));
  EXPECT_EQ(occurrences(posted, "PLL Compensation logic option is specified for several output pins that are fed by "
                                "fbout port of PLL \"pll\""),
            1)
      << posted;
  EXPECT_EQ(occurrences(posted, "Can't compensate output pin \"p3\""), 1) << posted;
  // Counting the message without a pin name shows that p3 is the only pin refused. The unassigned
  // p1 is passed over without a message.
  EXPECT_EQ(occurrences(posted, "Can't compensate output pin"), 1) << posted;
  EXPECT_EQ(records(), (std::vector<LOGDB_RECORD>{compensation("p2")}));
}

TEST_F(CutPllCompensation, WithoutAnAssignedPinTheFirstIsCompensated) {
  CUT_PLL_UTIL::set_pll_mode(pll, CUT_PLL_MODE_EXTERNAL_FEEDBACK);
  ATOMS const pins{output_pin("p1", DB_OPORT_PLL_FEEDBACK_OUT), output_pin("p2", DB_OPORT_PLL_FEEDBACK_OUT)};
  std::string const posted = process();
  EXPECT_EQ(compensated(pins), (ATOMS{pins[0]}));
  EXPECT_EQ(occurrences(posted, "Compensating output pin \"p1\", which is fed by fbout port of PLL \"pll\""), 1)
      << posted;
  EXPECT_EQ(records(), (std::vector<LOGDB_RECORD>{compensation("p1")}));
}

TEST_F(CutPllCompensation, AFeedbackPllWithoutPinsIsAnErrorPostedAtOnce) {
  CUT_PLL_UTIL::set_pll_mode(pll, CUT_PLL_MODE_EXTERNAL_FEEDBACK);
  std::string const posted = process();
  EXPECT_EQ(occurrences(posted, "PLL \"pll\" is using external feedback, but none of the PLL output clocks are "
                                "connected to a pin"),
            1)
      << posted;
  // The failure is visible only in the posted text, as no record is added for it.
  EXPECT_TRUE(records().empty());
}

TEST_F(CutPllCompensation, UnassignedSourceSynchronousInputsAreAllCompensatedUnlessStrict) {
  ATOMS const candidates = source_synchronous();
  std::string const posted = process();
  EXPECT_EQ(compensated(candidates), candidates);
  EXPECT_EQ(occurrences(posted, "None of the inputs fed by the compensated output clock of PLL \"pll\""), 1) << posted;
  // The searched text leaves out the input's name, so it matches one message for each of the three
  // inputs.
  EXPECT_EQ(occurrences(posted, "in Source Synchronous mode has b"), 3) << posted;
  EXPECT_EQ(records(), (std::vector<LOGDB_RECORD>{compensation("a; b; c")}));

  // Clears the marks of the first run, so that the strict result cannot be mixed up with what that
  // run left behind.
  for (CDB_ATOM_NODE* candidate : candidates) io->set_pll_compensated(candidate, false);
  CFG_TEST_VALUE const strict("pll_dont_allow_multiple_inputs_compensation_for_source_sync_mode", "on");
  process();
  EXPECT_EQ(compensated(candidates), (ATOMS{candidates[0]}));
  // The log still holds "a; b; c" from the first run, so only the newest record is compared.
  EXPECT_EQ(records().back(), compensation("a"));
}

TEST_F(CutPllCompensation, StrictlyOnlyTheFirstAssignedInputStaysCompensated) {
  ATOMS const candidates = source_synchronous();
  // Input a is left unassigned on purpose: strict mode then keeps b, the first assigned input, and
  // not a, the first candidate.
  ask_compensation("b");
  ask_compensation("c");
  CFG_TEST_VALUE const strict("pll_dont_allow_multiple_inputs_compensation_for_source_sync_mode", "on");
  std::string const posted = process();
  EXPECT_EQ(compensated(candidates), (ATOMS{candidates[1]}));
  EXPECT_EQ(occurrences(posted, "PLL Compensation logic option on input \"c\" will be ignored."), 1) << posted;
  EXPECT_EQ(records(), (std::vector<LOGDB_RECORD>{compensation("b")}));
}

TEST_F(CutPllCompensation, TheLogIsAskedOnlyWhenARuleReported) {
  EXPECT_EQ(process(), "");
  // A null log is accepted as long as there is nothing to report. The last line of this test shows
  // the same call failing once there is.
  impl.process_pll_compensate_user_asg(pll, nullptr);
  EXPECT_TRUE(records().empty()) << "a PLL in normal mode reports nothing";
  source_synchronous();
  // With recording turned off the processing still runs, but the log stays empty.
  log.set_taking_records(false);
  process();
  EXPECT_TRUE(records().empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.process_pll_compensate_user_asg(pll, nullptr)), "logdb_interface != 0");
}

TEST_F(CutPllCompensation, AZeroDelayBufferWithoutACompensateClockReportsNothing) {
  CUT_PLL_UTIL::set_pll_mode(pll, CUT_PLL_MODE_ZERO_DELAY_BUFFER);
  output_pin("p1", CLK);
  CUT_PLL_COMPUTATION_UTIL facade(DEV_FAMILY_WYVREL);
  EXPECT_EQ(stdout_of([&] { facade.process_user_asg(pll, nullptr); }), "");
  // The only pin hangs on the CLK output, so naming clock output 5 as the compensated one ends in
  // an internal error, where having no compensate clock was silent.
  PLL_FAKE_QUERIES::install(impl).compensate_clock = CDB_PLL_CLOCK_TYPE_CLK5;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(impl.process_pll_compensate_user_asg(pll, &log)),
            "Zero delay buffer compensate clk is not valid");
}

TEST_F(CutPllCompensation, TheOptionIsReadOnThePinsOutputBeforeThePinItself) {
  // The expected lines are debug messages, which need debug output to be switched on.
  CUT_DEBUG_OUTPUT const debug;
  struct CASE {
    char const* assigned;  // null: none
    bool compensated_before, compensated;
    char const* line;
  };
  // The printed line names the object that carried the assignment, the pin's output or the pin
  // itself. Without an assignment nothing is printed and an existing mark is kept, not cleared.
  CASE const cases[] = {
      {"t_out", false, true, "Debug (CUT): Output pin t_out compensated by pll logic option is set to on\n"},
      {"t", false, true, "Debug (CUT): Output pin t compensated by pll logic option is set to on\n"},
      {nullptr, true, true, ""},
      {nullptr, false, false, ""},
  };
  for (CASE const& c : cases) {
    // Each row gets its own namespace, so an assignment made for one row cannot affect the next
    // pin, which has the same name.
    HDB_NAMESPACE ns("top");
    hdb_set_current_namespace(&ns);
    if (c.assigned) {
      ASSERT_NE(ns.get_assignments().add_assignment(ACF_VARIABLE_PLL_COMPENSATE, "ON", c.assigned), nullptr);
    }
    CDB_ATOM_NODE* pin = atom(CDB_ATOM_WYVREL_IO_PAD_ENUM, "t");
    named(out(pin, DB_OPORT_PAD_DATAOUT), "t_out");
    io->set_pll_compensated(pin, c.compensated_before);
    EXPECT_EQ(stdout_of([&] { cut_set_user_asg(io.get(), pin); }), c.line) << c.assigned;
    EXPECT_EQ(io->is_pll_compensated(pin), c.compensated) << c.assigned;
  }
  // The namespace of the last row has been destroyed by now, so the fixture's own is made current
  // again.
  hdb_set_current_namespace(&m_ns);
}

}  // namespace
