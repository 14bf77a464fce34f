/*
 * Gives a test a ready PLL atom and a parameter record to fill in memory. Changes to the record,
 * made directly or through set_counter(), reach an atom only through store(), so a test fills the
 * record first and stores it before running code that reads the atom's parameters.
 */
#pragma once
// Test fixture: logical PLL atoms (atom type 4), of the ten-output primitive and of the
// one-output one, and the internal record written as their object parameter 0.
#include <gtest/gtest.h>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_pll_parameters.h"
#include "cga/cga_interface.h"
#include "cut_cga_util_sys.h"
#include "cut_pll_util_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"

class PLL_FIXTURE : public NETLIST_BUILDER {
 public:
  CDB_ATOM_NODE* one_output_pll(char const* name = "single") {
    return named(top()->create_node(CDB_WYVREL_LOGICAL_PLL_SINGLE_CLOCK_ENUM), name);
  }
  void store(CDB_ATOM_NODE* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const& written) {
    EXPECT_TRUE(cut_get_cga()->set_object_data(atom, CGA_OBJECT_INTERNAL_PARAMETERS, &written));
  }
  void store() { store(pll, record); }
  // Overwrites all four fields of the counter, so a second call that omits cascaded clears a
  // use_casc_in set earlier.
  void set_counter(CDB_PLL_COUNTER_TYPE_ENUM c, int mode, int high, int low, bool cascaded = false) {
    CDB_ATOM_PLL_INTERNAL_PARAMETERS::COUNTER& counter = record.counter(c);
    counter.mode = mode;
    counter.high = high;
    counter.low = low;
    counter.use_casc_in = cascaded;
  }

  static constexpr CDB_PLL_COUNTER_TYPE_ENUM C0 = CDB_PLL_COUNTER_TYPE_C0, C1 = CDB_PLL_COUNTER_TYPE_C1,
                                            C2 = CDB_PLL_COUNTER_TYPE_C2, M = CDB_PLL_COUNTER_TYPE_M,
                                            N = CDB_PLL_COUNTER_TYPE_N;
  static constexpr DB_OUTPUT_PORT_TYPE CLK = DB_OPORT_PLL_IO_CLOCK0, EXTCLK = DB_OPORT_PLL_IO_CLOCK1;
  // The builder base is complete before this initializer runs, so atom() can already be called
  // here.
  CDB_ATOM_NODE* pll = atom(CDB_ATOM_WYVREL_LOGICAL_PLL_ENUM, "pll");
  CDB_ATOM_PLL_INTERNAL_PARAMETERS record;
};
