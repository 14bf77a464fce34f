#pragma once
// The process-wide location state of the reports as a fresh process has it, for test
// programs that run many cases in one process.

struct CUT_RPT_ATOM_LOCATIONS_TEST_ENTRY {
  // No clustering store, no placer's flag and no overuse-adjusted copy.
  static void forget_process_locations();
};
