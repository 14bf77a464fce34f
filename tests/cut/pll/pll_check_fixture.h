#pragma once
// Test fixture: the PLL checks on the fixture PLL, with a copy of the calculator's
// enhanced-PLL configuration whose limits a test may change, a queueing collector,
// and reference clock 0 (the primary one) of 10000 ps.
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "cut_msgr_sys.h"
#include "cut_pll_computation_util_impl.h"
#include "pll_fixture.h"

class PLL_CHECK_FIXTURE : public PLL_FIXTURE {
 public:
  PLL_CHECK_FIXTURE() {
    CUT_PLL_CONFIG const* calculator = impl.get_pll_config(pll, CDB_PLL_TYPE_ENHANCED);
    limits = calculator->description();
    config.m_info = calculator->m_info;
    config.m_info.set_basic_info(&limits);
    input(0, 10000);
  }

  struct FINDING {
    MSG_POST_TYPE type;
    int level;
    std::string text;
  };
  // The collected messages, which leave the collector; sub-messages follow their
  // parent, indented by two blanks.
  std::vector<FINDING> findings() {
    std::list<MSG_POST*> queued;
    msgr.transfer_to(queued);
    std::vector<FINDING> found;
    for (MSG_POST* msg : queued) {
      std::unique_ptr<MSG_POST> const owned(msg);
      found.push_back({msg->get_type(), msg->get_severity_level(), msg->get_msg_text()});
      for (auto const& sub : msg->get_sub_msgs()) found.push_back({sub->get_type(), 0, "  " + sub->get_msg_text()});
    }
    return found;
  }
  std::vector<std::string> texts() {
    std::vector<std::string> found;
    for (FINDING const& finding : findings()) found.push_back(finding.text);
    return found;
  }

  // A live reference clock input of the period.
  void input(int index, int period) {
    connect(out(atom(CDB_ATOM_WYVREL_FF_ENUM, "source"), DB_REG_OUT),
            in(pll, DB_CLOCK, static_cast<unsigned short>(index)));
    EXPECT_TRUE(CUT_PLL_UTIL::set_inclk_input_period(pll, index, period));
  }
  // A legal loop for the calculator's limits: M 8, N 1, no post-scale division.
  void legal_loop() {
    CDB_ATOM_PLL_INTERNAL_PARAMETERS::SCALARS& s = record.scalars();
    s.m = 8;
    s.n = 1;
    s.m_initial = 1;
    s.vco_post_scale = 1;
    s.charge_pump_current = 20;
    s.loop_filter_r = 2000;
    s.loop_filter_c = 10;
  }

  CUT_PLL_COMPUTATION_UTIL_IMPL impl{DEV_FAMILY_WYVREL};
  PLLC_PLL_BASIC_INFO limits;
  CUT_PLL_CONFIG config;
  CUT_MSGR msgr{CUT_MSGR::QUEUE_MESSAGES};
};
