#pragma once
// Synthetic compiled designs of the back end, for measurements and tests of the
// whole-netlist passes: the synthetic Duskavel design of khd_make_synthetic_design,
// with what a fitter's passes walk added in the proportions of a compiled design:
//
// - DSP blocks (one atom in `dsp_every`, 200 by default; those past the device's DSP
//   sites unplaced): fixed- and floating-point blocks of the Wyvrel,
//   Kestramo and Duskavel families in turn, their multiplier inputs driven by logic
//   and their results driving registers; one block in `broken_every` (every one when
//   1) breaks one rule: a floating-point block has its accumulate input driven, a
//   fixed-point one lacks its input widths;
// - differential input pins (one in 400, as many as the device's user pads left by the
//   base design allow, so a large design has fewer atoms than asked): two pads and an
//   input buffer fed by both, which drives a register;
// - PLLs (one in 5000, at least one) fed by the clock pin, each with a clock buffer
//   (both unplaced: the catalogue's dies have no sites of theirs);
// - groups of equal registers (about one atom in 25): 2 to 64 registers of one clock,
//   one data source and equal parameters, named "m<k>|merge_<group>_<member>",
//   except that the last member of every eighth group differs in one parameter.
//
// The same options always give the same design.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "khd/khd_synthetic_design.h"

class CDB_ATOM_NODE;

struct KHD_BACK_END_DESIGN_OPTIONS {
  KHD_SYNTHETIC_DESIGN_OPTIONS base;  // atoms: the whole design's, added ones included
  unsigned broken_every = 16;         // one DSP block in this many breaks a rule; 0: none
  unsigned dsp_every = 200;           // one atom in this many is a DSP block (2 or more)
};

struct KHD_BACK_END_DESIGN {
  std::unique_ptr<KHD_PARTITION_STATE> state;
  std::vector<std::vector<CDB_ATOM_NODE*>> merge_groups;  // in the order made
};

KHD_BACK_END_DESIGN khd_make_back_end_design(KHD_BACK_END_DESIGN_OPTIONS const& options);
// The merge groups of a design made by khd_make_back_end_design (loaded from its file,
// say), found by their names: the members of each group in member order.
std::vector<std::vector<CDB_ATOM_NODE*>> khd_find_merge_groups(CDB_ATOM_NETLIST& netlist);
