#pragma once
// Synthetic compiled designs for measurements and tests: a placed and routed
// Duskavel design of a given number of atoms, made from a seed (the same seed and
// count always give the same design).
//
// About 2 percent of the atoms are pins (a pad with its input or output buffer; one
// input pin is the clock), 1 percent RAM and LUT-RAM blocks, and the rest logic cells
// and registers in equal parts. Logic cells take their six data inputs from random
// outputs, registers their data from a random logic cell and their clock from the
// clock pin, so fan-outs range from one to thousands. Atoms are placed and named in a
// hierarchy of modules; most outputs carry routing.
//
// The design holds much of what a compiler leaves: atoms placed one a site at the
// device catalogue's element of their site (logic cell, register, I/O pad, RAM block,
// logic array block for a LUT-RAM) of the smallest catalogue part that holds them, else
// of the largest, whose sites the atoms past them lack (they are left unplaced); no more
// pins and memories than that device has (their share goes to logic); the pads'
// direction bits, the RAM blocks' block type, logical name and write enable, the
// memories' operation mode, geometry (one for both ports, as block RAMs and LUT-RAMs
// keep it), slice information (each output one bit of the block's own logical memory)
// and output names ("<block>|q[<bit>]"), the registers' kind (a logic cell's register),
// and a root named after the revision, the design's top-level entity. The logic cells', registers' and buffers' outputs carry no names, so
// that their records keep the shape the design reader decodes fastest.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "khd/khd_design.h"

struct KHD_SYNTHETIC_DESIGN_OPTIONS {
  std::size_t atoms = 1000;  // at least 8
  std::uint64_t seed = 1;
  std::string revision = "synthetic";
  KHD_SNAPSHOT snapshot = KHD_SNAPSHOT_FINAL;
  std::size_t reserved_pads = 0;  // pads left free for pins a caller adds
};

std::unique_ptr<KHD_PARTITION_STATE> khd_make_synthetic_design(KHD_SYNTHETIC_DESIGN_OPTIONS const& options);
