#pragma once
// How a walk over atoms, fan-outs or drivers treats the hierarchy of black boxes.
enum class CDB_TRAVERSE : int {
  LOCAL = 0,    // one netlist; hidden entries skipped; boundaries are not crossed
  FLATTEN = 1,  // crosses hierarchy; leaf atoms and leaf fan-outs only
  NESTED = 2,   // crosses hierarchy and also yields the boundary objects
  RAW = 3,      // one stored list in its stored order, hidden entries included
};
