/*
 * Lets a test dictate what the PLL computation learns from its queries and read back what it
 * stored. The test keeps the reference that install() answers, sets the plain fields before the
 * computation runs and examines the results after it. A written type or user record lands in an
 * optional of its own, so it leaves later answers alone and an empty optional shows that no write
 * took place.
 */
#pragma once
// Test fixture: answers of the PLL computation's queries that a test sets, with what
// the computation wrote through them.
#include <memory>
#include <optional>

#include "cut_pll_computation_util_impl.h"

class PLL_FAKE_QUERIES : public CUT_PLL_COMPUTATION_QUERIES {
 public:
  // Installs a fake in `impl` and answers it; `impl` owns it.
  static PLL_FAKE_QUERIES& install(CUT_PLL_COMPUTATION_UTIL_IMPL& impl) {
    auto fake = std::make_unique<PLL_FAKE_QUERIES>();
    // Taken before the move below, which leaves the pointer empty; the reference is good only
    // while impl keeps this object.
    PLL_FAKE_QUERIES& answers = *fake;
    impl.set_queries(std::move(fake));
    return answers;
  }

  CDB_PLL_TYPE_ENUM get_pll_type(CDB_ATOM_NODE const*) const override { return type; }
  void set_pll_type(CDB_ATOM_NODE*, CDB_PLL_TYPE_ENUM value) override { written_type = value; }
  CDB_PLL_CLOCK_TYPE_ENUM get_compensate_clock(CDB_ATOM_NODE const*) const override { return compensate_clock; }
  // Unlike a written type, this one replaces the answer that get_compensate_clock() gives from
  // then on.
  void set_compensate_clock(CDB_ATOM_NODE*, CDB_PLL_CLOCK_TYPE_ENUM clock) override { compensate_clock = clock; }
  bool is_used_as_hssi_pll(CDB_ATOM_NODE const*) const override { return hssi; }
  bool is_used_as_transceiver_pll(CDB_ATOM_NODE const*) const override { return false; }
  bool is_used_as_enhanced_pll(CDB_ATOM_NODE const*) const override { return enhanced; }
  int get_num_of_clk(CDB_ATOM_NODE const*) const override { return clocks; }
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* get_user_external_parameters(CDB_ATOM_NODE const*) const override {
    return &user_external;
  }
  void set_user_external_parameters(CDB_ATOM_NODE*, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& record) override {
    written_user_external = record;
  }
  // Neither the PLL nor its properties are touched: success is reported and only the requested
  // bandwidth type is kept.
  bool synthesize(PLLC_PLL*, PLLC_PLL_PROP const*, CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type) override {
    synthesized_type = bandwidth_type;
    return true;
  }

  CDB_PLL_TYPE_ENUM type = CDB_PLL_TYPE_ENHANCED;
  std::optional<CDB_PLL_TYPE_ENUM> written_type;
  CDB_PLL_CLOCK_TYPE_ENUM compensate_clock = CDB_PLL_CLOCK_TYPE_INVALID;
  bool hssi = false, enhanced = false;
  int clocks = 4;
  CDB_ATOM_PLL_EXTERNAL_PARAMETERS user_external;
  std::optional<CDB_ATOM_PLL_EXTERNAL_PARAMETERS> written_user_external;
  std::optional<CDB_PLL_BANDWIDTH_TYPE_ENUM> synthesized_type;
};
