#pragma once
// The clock-buffer utilities' internal parts: the look-up-table mask transformations
// and the term operations of the clock-input remapping.
#include <cstdint>

#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CUT_SIGNAL;

// Masks of `rows` bits (at most 64), bit r the output for input combination r. The
// mask with input `input` inverted, and the mask over one input fewer with that input
// fixed to `value`. Rows 0 give 0.
CUT_INTERNAL_API std::uint64_t cut_clkbuf_find_lut_mask_for_inverted_input(unsigned rows, unsigned input,
                                                                           std::uint64_t mask);
CUT_INTERNAL_API std::uint64_t cut_clkbuf_find_lut_mask_for_constant_input(unsigned rows, unsigned input,
                                                                           std::uint64_t mask, bool value);

// The atom's input term at (type, index), made when absent.
CUT_INTERNAL_API CDB_ATOM_ITERM* cut_clkbuf_create_unordered_iterm(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type,
                                                                  int index);
// Connects the term to what the signal describes, inverted once more with `invert`:
// an unconnected signal reads as GND, a constant keeps its level, a source keeps its
// global type.
CUT_INTERNAL_API void cut_clkbuf_insert_iterm_fanin(CDB_ATOM_ITERM* iterm, CUT_SIGNAL const* signal, bool invert);
