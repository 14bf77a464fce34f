/*
 * Checks the translation between a PLL's parameter records and the views the PLL calculator works
 * on, in both directions. A mapper collects its taps, one for each used clock output, when it's
 * constructed, so clocks and counters must be set up first. A view is then created by the mapper,
 * filled from a record, perhaps altered by the test, and written back to a second record. Writing
 * back may also change the counters held in the mapper's own taps, so the order of calls on one
 * mapper matters.
 */
#include "cut_pll_view_mapper.h"

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "cut_msgr_sys.h"
#include "cut_pll_computation_util_impl.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "pll_fixture.h"
#include "pllc/pllc_pll.h"

namespace {

using COUNTERS = std::vector<CDB_PLL_COUNTER_TYPE_ENUM>;
using TEXTS = std::vector<std::string>;
constexpr CDB_PLL_COUNTER_TYPE_ENUM NONE = CDB_PLL_COUNTER_TYPE_INVALID;
// Marks a serial clock phase as absent. It's an int value no real shift here uses, so 0 remains a
// valid phase.
constexpr int NO_PHASE_SHIFT = -2147483647;

// Relies on the C counters being consecutive enumerators: counter(3) is C3. It isn't meant for
// other names such as K2.
CDB_PLL_COUNTER_TYPE_ENUM counter(int c) { return static_cast<CDB_PLL_COUNTER_TYPE_ENUM>(CDB_PLL_COUNTER_TYPE_C0 + c); }

// Logical PLLs with a configuration from the calculator (ten output counters); their
// used clocks are the clock outputs 0, 1, ... on the counters the record names.
class CutPllViewMapper : public ::testing::Test, public PLL_FIXTURE {
 protected:
  CutPllViewMapper() {
    // Made current before the configuration is requested. `m_ns` is a member and so already
    // constructed when this body runs.
    hdb_set_current_namespace(&m_ns);
    config = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
  }
  // Runs before the members are destroyed, so the current namespace never points at a dead `m_ns`.
  ~CutPllViewMapper() override { hdb_set_current_namespace(nullptr); }

  // Clock output i on counters[i], in even mode with high 3 and low 2 unless already set.
  void use_clocks(COUNTERS const& counters) {
    for (std::size_t i = 0; i < counters.size(); ++i) {
      auto const index = static_cast<unsigned short>(i);
      connect(out(pll, CLK, index), in(atom(CDB_ATOM_WYVREL_FF_ENUM, "load"), DB_CLOCK));
      record.set_clk_counter(CLK, index, counters[i]);
      // A high count of 0 is taken as "not set yet". A test that wants its own settings must call
      // set_counter before use_clocks. This check also keeps a counter that is listed twice from
      // being set twice.
      if (record.get_counter(counters[i]).high == 0) set_counter(counters[i], 1, 3, 2);
    }
    // Stored once, after all outputs are assigned and before a mapper is built from `pll`.
    store();
  }
  std::unique_ptr<CUT_PLL_VIEW_MAPPER> mapper(bool force_user_order = false) {
    return std::make_unique<CUT_PLL_VIEW_MAPPER>(pll, config, force_user_order);
  }
  // The internal view of the record, as the mapper reads it.
  std::unique_ptr<PLLC_PLL> view_of(CUT_PLL_VIEW_MAPPER const& m) {
    // The mapper returns a raw pointer that the caller has to free, so it's wrapped at once.
    std::unique_ptr<PLLC_PLL> view(m.create_internal_view());
    m.get_internal_view_from_internal_parameters(view.get(), &record);
    return view;
  }
  static TEXTS texts(CUT_MSGR& msgr) {
    std::list<MSG_POST*> msgs;
    // The messages move to the local list and must be deleted here. Each text is copied into a
    // string before its message goes.
    msgr.transfer_to(msgs);
    TEXTS found;
    for (MSG_POST* msg : msgs) {
      found.push_back(msg->get_msg_text());
      delete msg;
    }
    return found;
  }
  static COUNTERS tap_counters(CUT_PLL_VIEW_MAPPER const& m) {
    COUNTERS found;
    // The result is in tap order, which is the order of the clock outputs, so position i belongs
    // to output i.
    for (CUT_PLL_VIEW_MAPPER::TAP_INFO const& tap : m.get_taps()) found.push_back(tap.m_counter);
    return found;
  }

  HDB_NAMESPACE m_ns{"top"};
  CUT_PLL_COMPUTATION_UTIL_IMPL impl{DEV_FAMILY_WYVREL};
  CUT_PLL_CONFIG* config = nullptr;
  // Queued so that texts() can collect the messages after a call.
  CUT_MSGR msgr{CUT_MSGR::QUEUE_MESSAGES};
  // Kept apart from `record`, so that values found here were put there by the mapper and aren't
  // left over from the input.
  CDB_ATOM_PLL_INTERNAL_PARAMETERS written;
};

TEST_F(CutPllViewMapper, TheTapsAreTheUsedClocksOnTheRecordsCounters) {
  // The counters are deliberately out of order, so that sorting them would be noticed.
  use_clocks({counter(5), counter(3), counter(7)});
  auto const m = mapper();
  EXPECT_EQ(tap_counters(*m), (COUNTERS{counter(5), counter(3), counter(7)}));
  EXPECT_EQ(m->get_feedback_tap(), -1);
  // init() drops the taps found by the constructor. A mapper must not be used for its taps after
  // this call without filling them again.
  m->init();
  EXPECT_TRUE(m->get_taps().empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PLL_VIEW_MAPPER(nullptr, config, false)), "this->m_atom != 0");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_PLL_VIEW_MAPPER(pll, nullptr, false)), "this->m_pll_config != 0");
}

TEST_F(CutPllViewMapper, TheInternalViewTakesTheRecordsCountersAndLoop) {
  record.scalars().m = 12;
  record.scalars().n = 2;
  record.scalars().charge_pump_current = 20;
  record.scalars().dpa_divider = 4;
  record.counter(CDB_PLL_COUNTER_TYPE_M).ph = 3;
  // The second argument is the mode: 2 arrives in the view as odd, 0 as bypass, and 1 is the even
  // mode of use_clocks. The counts 3 and 2 add up to the 5 expected for the first tap.
  set_counter(counter(4), 2, 3, 2);
  set_counter(counter(6), 0, 7, 7);
  use_clocks({counter(4), counter(6)});
  auto const m = mapper();
  auto const view = view_of(*m);
  EXPECT_EQ(view->m_m, 12);
  EXPECT_EQ(view->m_n, 2);
  EXPECT_EQ(view->m_m_phase_tap, 3);
  EXPECT_DOUBLE_EQ(view->m_charge_pump_current, 20.0);
  EXPECT_EQ(view->m_dpa_divider, 4);
  EXPECT_EQ(view->m_taps_count, 2);
  EXPECT_TRUE(view->m_taps[0].odd);
  EXPECT_FALSE(view->m_taps[0].bypass);
  EXPECT_EQ(view->m_taps[0].count, 5);
  EXPECT_TRUE(view->m_taps[1].bypass);
  EXPECT_EQ(view->m_taps[1].cascade_source, PLLC_ILLEGAL_TAP);

  // The current is a double in the view but an integer in the record, so 29.5 tests the rounding.
  view->m_charge_pump_current = 29.5;
  view->m_lock_high = 7;
  ASSERT_TRUE(m->get_internal_parameters_from_internal_view(&written, view.get(), &msgr));
  EXPECT_EQ(written.get_m(), 12);
  EXPECT_EQ(written.get_charge_pump_current(), 30) << "rounded";
  EXPECT_EQ(written.get_lock_high(), 7);
  // The settings travel with the tap and not with the counter number. Tap 0 was on C4 and tap 1 on
  // C6; after sequential numbering their modes 2 and 0 are found on C0 and C1.
  EXPECT_EQ(written.get_counter_mode(counter(0)), 2);
  EXPECT_EQ(written.get_counter_mode(counter(1)), 0);
  EXPECT_EQ(written.get_dpa_divider(), 4);
}

TEST_F(CutPllViewMapper, SequentialOrderNumbersTheTapsFromC0) {
  use_clocks({counter(5), counter(3), counter(7)});
  auto const m = mapper();
  auto const view = view_of(*m);
  ASSERT_TRUE(m->get_internal_parameters_from_internal_view(&written, view.get(), &msgr));
  // The mapper's own taps were renumbered as well. C5, C3 and C7 became C0, C1 and C2 in tap
  // order, without regard to the old numbers.
  EXPECT_EQ(tap_counters(*m), (COUNTERS{CDB_PLL_COUNTER_TYPE_C0, CDB_PLL_COUNTER_TYPE_C1, CDB_PLL_COUNTER_TYPE_C2}));
  for (unsigned short i = 0; i < 3; ++i) EXPECT_EQ(written.get_clk_counter(CLK, i), counter(i));
  EXPECT_TRUE(texts(msgr).empty());
}

TEST_F(CutPllViewMapper, ACascadeOnlyTapTakesTheCounterBeforeTheTapItFeeds) {
  // C7 takes its input from C6, which drives no clock output itself. The view therefore needs a
  // fourth tap, number 3, after the three user taps on C4, C7 and C9.
  set_counter(counter(6), 1, 4, 4);
  set_counter(counter(7), 1, 3, 2, true);
  use_clocks({counter(4), counter(7), counter(9)});
  auto const m = mapper();
  auto const view = view_of(*m);
  ASSERT_EQ(view->m_taps_count, 4);
  // A cascade source is a tap index, not a counter number.
  EXPECT_EQ(view->m_taps[1].cascade_source, 3);
  EXPECT_EQ(view->m_taps[3].high, 4) << "the settings of the feeding counter";
  COUNTERS counters;
  m->get_sequential_counter_types(view.get(), &counters);
  // One entry for each of the ten output counters, indexed by tap, with NONE where there is no
  // tap. Tap 0 gets C0. Tap 1 is fed by tap 3, so tap 3 must come just before it: tap 3 gets C1
  // and tap 1 gets C2. Tap 2 follows on C3.
  COUNTERS expected(10, NONE);
  expected[0] = counter(0);
  expected[3] = counter(1);
  expected[1] = counter(2);
  expected[2] = counter(3);
  EXPECT_EQ(counters, expected);
  ASSERT_TRUE(m->get_internal_parameters_from_internal_view(&written, view.get(), &msgr));
  // Clock output 1 moved from C7 to C2, so the cascade flag has to be on C2 and the high count 4
  // of the old C6 on C1.
  EXPECT_EQ(written.get_clk_counter(CLK, 1), counter(2));
  EXPECT_TRUE(written.get_counter_use_casc_in(counter(2)));
  EXPECT_FALSE(written.get_counter_use_casc_in(counter(1)));
  EXPECT_EQ(written.get_counter_high(counter(1)), 4);
}

TEST_F(CutPllViewMapper, ACascadeFromAUserTapUsesThatTap) {
  // C5 is fed by C4, and C4 already belongs to clock output 0. The existing tap 0 becomes the
  // source and no extra tap is added, hence the count of 2.
  set_counter(counter(5), 1, 3, 2, true);
  use_clocks({counter(4), counter(5)});
  auto const m = mapper(true);
  auto const view = view_of(*m);
  EXPECT_EQ(view->m_taps_count, 2);
  EXPECT_EQ(view->m_taps[1].cascade_source, 0);
  ASSERT_TRUE(m->get_internal_parameters_from_internal_view(&written, view.get(), &msgr));
  EXPECT_EQ(tap_counters(*m), (COUNTERS{counter(4), counter(5)})) << "user order keeps the counters";
}

TEST_F(CutPllViewMapper, UserOrderRefusesACounterOfSeveralOutputs) {
  // C3 and C5 each serve two outputs, C6 only one. Both conflicts are reported before the call
  // fails, so the user sees them together.
  use_clocks({counter(3), counter(3), counter(5), counter(5), counter(6)});
  auto const m = mapper(true);
  auto const view = view_of(*m);
  EXPECT_FALSE(m->get_internal_parameters_from_internal_view(&written, view.get(), &msgr));
  EXPECT_EQ(texts(msgr), (TEXTS{"PLL \"pll\" has counter C3 being used by multiple clock outputs clk0, clk1",
                                "PLL \"pll\" has counter C5 being used by multiple clock outputs clk2, clk3"}));
}

TEST_F(CutPllViewMapper, UserOrderRefusesACascadeOntoAUserCounter) {
  use_clocks({counter(5), counter(6)});
  auto const m = mapper(true);
  auto const view = view_of(*m);
  // The view is changed by hand to give tap 1 a source beyond the two user taps. Tap 1 is fixed to
  // C6, so its source would have to be C5, but the user has already given C5 to clk0.
  view->m_taps_count = 3;
  view->m_taps[1].cascade_source = 2;
  COUNTERS counters;
  EXPECT_FALSE(m->get_user_order_counter_types(view.get(), &counters, &msgr));
  EXPECT_EQ(texts(msgr), (TEXTS{"PLL \"pll\" has output clock \"clk1\" restricted to use counter C6, but the counter "
                                "requires cascaded inputs from counter C5, which is already used by clock output clk0"}));
}

TEST_F(CutPllViewMapper, UserOrderRefusesACascadeIntoTheFirstOutputCounter) {
  // Unlike the case above, the counter needed for the cascade isn't taken: there is none at all
  // that feeds K2. The user gets a different message for this.
  use_clocks({CDB_PLL_COUNTER_TYPE_K2});
  auto const m = mapper(true);
  auto const view = view_of(*m);
  view->m_taps_count = 2;
  view->m_taps[0].cascade_source = 1;
  COUNTERS counters;
  EXPECT_FALSE(m->get_user_order_counter_types(view.get(), &counters, &msgr));
  EXPECT_EQ(texts(msgr), (TEXTS{"PLL \"pll\" has output clock \"clk0\" restricted to use counter K2, but counter "
                                "requires cascaded inputs and no other counter cascades into counter K2"}));
}

TEST_F(CutPllViewMapper, TheLastTapOfACounterDrivesTheClock) {
  // Outputs 0 and 2 share C3, and the later tap, 2, is returned. A counter without a tap gives -1,
  // while the invalid counter is an error.
  use_clocks({counter(3), counter(4), counter(3)});
  auto const m = mapper();
  EXPECT_EQ(m->get_tap_for_counter_driving_clk(counter(3)), 2);
  EXPECT_EQ(m->get_tap_for_counter_driving_clk(counter(8)), -1);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->get_tap_for_counter_driving_clk(NONE)), "counter != CDB_PLL_COUNTER_TYPE_INVALID");
}

TEST_F(CutPllViewMapper, BrokenPreconditionsAreInternalErrors) {
  use_clocks({counter(0), counter(1)});
  auto const m = mapper();
  // A view with one user tap, while the mapper has two. Both directions refuse it, since their
  // taps are matched by index.
  PLLC_PLL other(1, 10);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->get_internal_view_from_internal_parameters(&other, &record)),
            "static_cast<int>(this->m_taps.size()) == pll->m_user_taps_count");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->get_internal_parameters_from_internal_view(&written, &other, &msgr)),
            "static_cast<int>(this->m_taps.size()) == pll->m_user_taps_count");
  auto const view = view_of(*m);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->set_internal_view_tap_info_from_other_atom(view.get(), 0, pll)),
            "other_atom->is_hssi_clock_divider()");
  // Two user taps exist, so 2 is the next free index for a tap added by a cascade. The call fails
  // on tap 10 because ten counters allow only taps 0 to 9.
  int next = 2;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->set_internal_view_tap_info_from_counter(view.get(), 10, &record, counter(0), &next)),
            "tap < this->m_pll_config->m_info.get_number_of_output_counters()");
  // A tap that feeds itself has no place in the order, since a source must take the counter before
  // its target.
  view->m_taps[1].cascade_source = 1;
  COUNTERS counters;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->get_sequential_counter_types(view.get(), &counters)),
            "prev_tap != static_cast<int>(tap)");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->initialize_internal_view(nullptr)), "pll != 0");
  // The external view has the same rule: one tap against the mapper's two is refused.
  PLLC_PLL_PROP prop(1);
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const ep;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->get_external_view_from_external_parameters(&prop, &ep)),
            "static_cast<int>(this->m_taps.size()) == pll_prop->m_taps_count");
}

TEST_F(CutPllViewMapper, TheInstanceSettingOfThePllOrAnOutputMarksTheView) {
  use_clocks({counter(0)});
  auto const m = mapper();
  // The flag is set when the view is created, so a new view is needed after the assignment. The
  // temporary pointer frees this one at the end of the statement.
  EXPECT_FALSE(std::unique_ptr<PLLC_PLL>(m->create_internal_view())->m_instance_setting_flag);
  // The assignment below names the clock output and not the PLL, which shows that output names are
  // searched too.
  out(pll, CLK, 0)->set_instance_name(names().create_path("pll_clk0"));
  ASSERT_NE(m_ns.get_assignments().add_assignment(ACF_VARIABLE_PLL_CALCULATOR_OPTION, "ON", "pll_clk0"), nullptr);
  EXPECT_TRUE(std::unique_ptr<PLLC_PLL>(m->create_internal_view())->m_instance_setting_flag);
}

// --- The external view.

class CutPllExternalView : public CutPllViewMapper {
 protected:
  CutPllExternalView() {
    // Periods of 1000 and 2000 differ so that a phase computed from the wrong input would show.
    EXPECT_TRUE(CUT_PLL_UTIL::set_inclk_input_period(pll, 0, 1000));
    EXPECT_TRUE(CUT_PLL_UTIL::set_inclk_input_period(pll, 1, 2000));
    EXPECT_TRUE(CUT_PLL_UTIL::set_int_data(pll, CGA_INT_NUM_OF_SCLKOUT_CLKS, 2));
    use_clocks({counter(0), counter(1)});
    // Built last, because the mapper reads the used clocks when it's constructed.
    m = mapper();
  }
  // Hides the base class's view_of, which builds internal views.
  std::unique_ptr<PLLC_PLL_PROP> view_of(CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& record) {
    std::unique_ptr<PLLC_PLL_PROP> view(m->create_external_view());
    m->get_external_view_from_external_parameters(view.get(), &record);
    return view;
  }

  std::unique_ptr<CUT_PLL_VIEW_MAPPER> m;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS ep, back;
};

TEST_F(CutPllExternalView, PhasesAreDegreesOfThePrimaryInputPeriod) {
  // A full turn is the primary period of 1000: -125 / 1000 * 360 gives -45 degrees, and 250 gives
  // 90.
  ep.set_clk_phase_shift(CLK, 0, -125);
  ep.set_clk_phase_shift(CLK, 1, 250);
  ep.set_clk_multiply_by(CLK, 1, 3);
  ep.set_clk_phase_shift(DB_OPORT_PLL_SCLKOUT, 0, NO_PHASE_SHIFT);
  ep.set_clk_phase_shift(DB_OPORT_PLL_SCLKOUT, 1, 500);
  auto const view = view_of(ep);
  EXPECT_EQ(view->m_primary_input_period, 1000);
  EXPECT_EQ(view->m_secondary_input_period, 2000);
  EXPECT_DOUBLE_EQ(view->m_taps[0].phase_degrees, -45.0);
  EXPECT_DOUBLE_EQ(view->m_taps[1].phase_degrees, 90.0);
  EXPECT_EQ(view->m_taps[1].multiply_by, 3);
  EXPECT_FALSE(view->m_taps[0].has_serial_clock);
  EXPECT_TRUE(view->m_taps[1].has_serial_clock);
  EXPECT_DOUBLE_EQ(view->m_taps[1].serial_clock_degrees, 180.0);

  m->get_external_parameters_from_external_view(&back, view.get());
  EXPECT_EQ(back.get_clk_phase_shift(CLK, 0), -125);
  EXPECT_EQ(back.get_clk_phase_shift(CLK, 1), 250);
  EXPECT_EQ(back.get_clk_multiply_by(CLK, 1), 3);
  EXPECT_EQ(back.get_clk_phase_shift(DB_OPORT_PLL_SCLKOUT, 0), NO_PHASE_SHIFT);
  EXPECT_EQ(back.get_clk_phase_shift(DB_OPORT_PLL_SCLKOUT, 1), NO_PHASE_SHIFT) << "not a transceiver PLL";
}

TEST_F(CutPllExternalView, BandwidthTypesLowAndHighSwapBothWays) {
  struct CASE {
    CDB_PLL_BANDWIDTH_TYPE_ENUM atom;
    int view;
  };
  // The view counts from high, 0, to low, 2, while medium, auto and numeric keep their own
  // numbers.
  CASE const cases[] = {{CDB_PLL_BANDWIDTH_LOW, 2},
                        {CDB_PLL_BANDWIDTH_MEDIUM, 1},
                        {CDB_PLL_BANDWIDTH_HIGH, 0},
                        {CDB_PLL_BANDWIDTH_AUTO, 3},
                        {CDB_PLL_BANDWIDTH_NUMERIC, 4}};
  for (CASE const& c : cases) {
    ep.scalars().bandwidth_type = c.atom;
    auto const view = view_of(ep);
    EXPECT_EQ(view->m_bandwidth_type, c.view) << c.atom;
    m->get_external_parameters_from_external_view(&back, view.get());
    EXPECT_EQ(back.get_bandwidth_type(), c.atom);
  }
  ep.scalars().bandwidth_type = static_cast<CDB_PLL_BANDWIDTH_TYPE_ENUM>(5);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(view_of(ep)), "Unknown PLL_PROP bandwidth type");
  // Two taps, as the mapper has, so that the bandwidth type is what fails.
  PLLC_PLL_PROP view(2);
  view.m_bandwidth_type = 5;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(m->get_external_parameters_from_external_view(&back, &view)),
            "Unknown PLL_PROP bandwidth type");
}

TEST_F(CutPllExternalView, SpreadsAndLockPeriods) {
  // The record holds a percentage as text and the view a fraction: "0.5 %" becomes 0.005 and
  // returns with two decimals as "0.50 %".
  ep.scalars().down_spread = "0.5 %";
  ep.scalars().spread_period = 30000;
  ep.scalars().f_bandwidth = 1.5e6;
  auto const view = view_of(ep);
  EXPECT_DOUBLE_EQ(view->m_down_spread, 0.005);
  EXPECT_DOUBLE_EQ(view->m_up_spread, 0.0);
  EXPECT_DOUBLE_EQ(view->m_bandwidth, 1.5e6);
  view->m_min_lock_period = 800;
  view->m_max_lock_period = 4000;
  m->get_external_parameters_from_external_view(&back, view.get());
  EXPECT_EQ(back.get_down_spread(), "0.50 %");
  EXPECT_EQ(back.get_up_spread(), "0.00 %");
  EXPECT_EQ(back.get_spread_period(), 30000);
  // The lock periods are written to the PLL atom itself, so they're read from `pll` and not from
  // `back`.
  EXPECT_EQ(CUT_PLL_UTIL::get_min_lock_period(pll), 800);
  EXPECT_EQ(CUT_PLL_UTIL::get_max_lock_period(pll), 4000);
}

// The phase margin and the jitter peak go to the view as far as the record specifies
// them, and back as far as the view gives them above 0.
TEST_F(CutPllExternalView, PhaseMarginAndJitterPeakMapAsFarAsTheyAreGiven) {
  using FIGURE = CDB_ATOM_PLL_EXTERNAL_PARAMETERS::LOOP_FIGURE;
  // Member pointers let one set of cases run on both figures.
  struct VIEW_FIELDS {
    char const* name;
    FIGURE CDB_ATOM_PLL_EXTERNAL_PARAMETERS::SCALARS::*record;
    double PLLC_PLL_PROP::*value;
    double PLLC_PLL_PROP::*high;
    double PLLC_PLL_PROP::*low;
  };
  VIEW_FIELDS const figures[] = {
      {"phase margin", &CDB_ATOM_PLL_EXTERNAL_PARAMETERS::SCALARS::phase_margin, &PLLC_PLL_PROP::m_phase_margin,
       &PLLC_PLL_PROP::m_phase_margin_range_high, &PLLC_PLL_PROP::m_phase_margin_range_low},
      {"jitter peak", &CDB_ATOM_PLL_EXTERNAL_PARAMETERS::SCALARS::jitter_peak, &PLLC_PLL_PROP::m_jitter_peak,
       &PLLC_PLL_PROP::m_jitter_peak_range_high, &PLLC_PLL_PROP::m_jitter_peak_range_low},
  };
  struct TO_VIEW {
    FIGURE record;
    double value, high, low;
  };
  // The record lists value, low, high and then two flags, for the value and for the range. The
  // view columns put high before low. A figure whose flag is off arrives as 0.
  TO_VIEW const to_view[] = {
      {{45, 40, 50, false, false}, 0, 0, 0},
      {{45, 40, 50, true, false}, 45, 0, 0},
      {{45, 40, 50, false, true}, 0, 50, 40},
      {{45, 40, 50, true, true}, 45, 50, 40},
  };
  struct TO_RECORD {
    double value, high, low;
    FIGURE record;
  };
  // A range needs both ends above 0: with high 50 and low 0, neither end is written and the flag
  // stays off.
  TO_RECORD const to_record[] = {
      {0, 50, 40, {0, 40, 50, false, true}},
      {45, 50, 0, {45, 0, 0, true, false}},
      {-1, 0, 40, {0, 0, 0, false, false}},
      {45, 50, 40, {45, 40, 50, true, true}},
  };
  for (VIEW_FIELDS const& f : figures) {
    SCOPED_TRACE(f.name);
    for (TO_VIEW const& c : to_view) {
      CDB_ATOM_PLL_EXTERNAL_PARAMETERS record;
      record.scalars().*f.record = c.record;
      auto const view = view_of(record);
      EXPECT_DOUBLE_EQ((*view).*f.value, c.value);
      EXPECT_DOUBLE_EQ((*view).*f.high, c.high);
      EXPECT_DOUBLE_EQ((*view).*f.low, c.low);
    }
    for (TO_RECORD const& c : to_record) {
      auto const view = view_of(ep);
      (*view).*f.value = c.value;
      (*view).*f.high = c.high;
      (*view).*f.low = c.low;
      // New for each case, so that flags from an earlier case can't remain set.
      CDB_ATOM_PLL_EXTERNAL_PARAMETERS written_back;
      m->get_external_parameters_from_external_view(&written_back, view.get());
      EXPECT_EQ(written_back.scalars().*f.record, c.record) << c.value << " " << c.high << " " << c.low;
    }
  }
}

}  // namespace
