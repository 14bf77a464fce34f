#pragma once
// Whether two clock inputs see the same clock, looking through one level of clock
// buffer or sector-level clock gate.
class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;

// Device element 1850 with clock-gate enable type 0.
bool cut_is_sector_level_clock_gate_atom(CDB_ATOM_NODE const* atom);
// The same clock with the same polarity; a false answer writes its reason as a debug line.
bool cut_clock_sources_are_the_same(CDB_ATOM_ITERM const* a, CDB_ATOM_ITERM const* b);
