#pragma once
// CUT_DSP_PORT_WIDTHS: the term counts of every port of one DSP block, taken in one walk
// of its terms; a port's connected terms are counted over that port's slots when first
// asked for. While one lives on a thread, the DSP utilities' width counts of that block
// read it instead of walking all of the block's terms once a port; the block's terms
// must not change meanwhile. A block of more port types than it holds is not counted,
// and the counts walk the block's terms as without it.
#include <array>
#include <cstddef>

#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;

class CUT_DSP_PORT_WIDTHS {
 public:
  // Counts the block's terms and makes them the thread's current counts, unless they
  // are the block's already.
  explicit CUT_DSP_PORT_WIDTHS(CDB_ATOM_NODE const* atom);
  ~CUT_DSP_PORT_WIDTHS();
  CUT_DSP_PORT_WIDTHS(CUT_DSP_PORT_WIDTHS const&) = delete;
  CUT_DSP_PORT_WIDTHS& operator=(CUT_DSP_PORT_WIDTHS const&) = delete;

  // The input terms of the port, and those connected.
  static unsigned input_terms(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  static unsigned connected_inputs(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  // The output terms of the port, and those with a fan-out (FLATTEN).
  static unsigned output_terms(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  static unsigned connected_outputs(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);

 private:
  // A port's terms, the slots of its first and last, and its connected terms, counted
  // over those slots when first asked for (UNCOUNTED until then).
  static constexpr unsigned UNCOUNTED = ~0u;
  struct COUNT {
    int port;
    unsigned terms;
    unsigned first_slot;
    unsigned last_slot;
    mutable unsigned connected;
  };
  static constexpr std::size_t CAPACITY = 128;
  struct SIDE {
    std::array<COUNT, CAPACITY> counts;
    std::size_t used = 0;
    // Counts the port's term at the slot; false when the side is full.
    bool add(int port, unsigned slot);
    COUNT const* find(int port) const;
  };
  static CUT_DSP_PORT_WIDTHS const* current_of(CDB_ATOM_NODE const* atom);
  template <class PORT>
  static unsigned width(CDB_ATOM_NODE const* atom, PORT port, bool connected_only);
  template <class PORT>
  static bool count_side(CDB_ATOM_NODE const* atom, PORT side, SIDE& counts);
  bool count(CDB_ATOM_NODE const* atom);

  CDB_ATOM_NODE const* m_atom;
  CUT_DSP_PORT_WIDTHS const* m_previous;
  bool m_current = false;
  SIDE m_inputs;
  SIDE m_outputs;
};
