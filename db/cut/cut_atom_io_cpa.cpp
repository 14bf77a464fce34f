// The periphery and core atoms around a periphery-to-core transfer, gathered for the
// CPA compensation of the calling tools.
#include <cstddef>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_io_sys.h"
#include "cut_atom_io_terms.h"
#include "cut_msgs.h"
#include "dsym/dsym.h"
#include "ktl_hash_lite_sys.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"

namespace {

using namespace cut_atom_io_terms;
using ATOM_SET = KTL_HASH_SET_LITE<CDB_ATOM_NODE*>;

// Gathers atoms by following netlist connections outward from a few periphery atoms. From a lane
// the path runs to its I/O PLL, on to the reference-clock input, along the cascades to further
// tile controllers and down to the lanes they feed; from a SERDES channel it runs through the
// PLL's load-enable outputs to the channels they drive. CORE_WALK takes such a list and collects
// the core atoms connected to it, looking through logic cells. The periphery functions append to
// the caller's vector without clearing it or removing duplicates, while core atoms go into a set.
CFG_READ_ONCE_SWITCH const l_allow_ram_dsp("a2t_allow_ram_dsp_in_cpa_compensation", false);
CFG_READ_ONCE_SWITCH const l_allow_cascaded_pll("a2t_allow_cascaded_pll_in_cpa_compensation", true);
// Both switches are read when the library is loaded.
bool const l_switches_read = (l_allow_ram_dsp.is_on(), l_allow_cascaded_pll.is_on(), true);

constexpr DB_INPUT_PORT_TYPE VCO_IN = DB_IPORT_VCO_IN;
constexpr DB_INPUT_PORT_TYPE IOPLL_REFCLK_IN = DB_IPORT_IOPLL_REFCLK_IN;
constexpr DB_OUTPUT_PORT_TYPE REFCLK_CASCADES[] = {DB_OPORT_REFCLK_CASCADE_UP, DB_OPORT_REFCLK_CASCADE_DOWN};
constexpr DB_OUTPUT_PORT_TYPE REFCLK_TO_IOPLL = DB_OPORT_REFCLK_CLKOUT;
constexpr DB_OUTPUT_PORT_TYPE IOPLL_TO_TILE_CTRL = DB_OPORT_IOPLL_TILE_CTRL_OUT;
constexpr DB_OUTPUT_PORT_TYPE TILE_CTRL_TO_LANES[] = {DB_OPORT_TILE_CTRL_LANE_0, DB_OPORT_TILE_CTRL_LANE_1,
                                                      DB_OPORT_TILE_CTRL_LANE_2, DB_OPORT_TILE_CTRL_LANE_3};
constexpr DB_OUTPUT_PORT_TYPE IOPLL_TO_LOADEN = DB_OPORT_IOPLL_LOADEN_OUT;
// The load-enable output is looked up at indexes 0 and 1.
constexpr unsigned short IOPLL_LOADEN_INDEXES = 2;
constexpr DB_OUTPUT_PORT_TYPE LOADEN_OUT = DB_OPORT_LOADEN_OUT;
// Output usages the core walk never follows.
constexpr DB_OUTPUT_PORT_TYPE UNFOLLOWED_USAGES[] = {DB_OPORT_15210, DB_OPORT_21176, DB_OPORT_17211};

// Each helper below passes the matching type of both device families, so code that calls them
// needs no test of the family.
bool is_either(CDB_ATOM_NODE const* atom, CDB_ATOM_TYPE wyvrel, CDB_ATOM_TYPE kestramo) {
  CDB_ATOM_TYPE const type = atom->get_atom_type();
  return type == wyvrel || type == kestramo;
}
bool is_iopll(CDB_ATOM_NODE const* atom) {
  return is_either(atom, CDB_ATOM_WYVREL_IOPLL_ENUM, CDB_ATOM_KESTRAMO_IOPLL_ENUM);
}
bool is_refclk_input(CDB_ATOM_NODE const* atom) {
  return is_either(atom, CDB_ATOM_WYVREL_REFCLK_INPUT_ENUM, CDB_ATOM_KESTRAMO_REFCLK_INPUT_ENUM);
}
bool is_tile_ctrl(CDB_ATOM_NODE const* atom) {
  return is_either(atom, CDB_ATOM_WYVREL_TILE_CTRL_ENUM, CDB_ATOM_KESTRAMO_TILE_CTRL_ENUM);
}
bool is_lane(CDB_ATOM_NODE const* atom) {
  return is_either(atom, CDB_ATOM_WYVREL_IO_12_LANE_ENUM, CDB_ATOM_KESTRAMO_IO_12_LANE_ENUM);
}

// Accepts null, so the result of source_atom can be passed straight in; the is_either helpers
// dereference their atom and need a null test before them.
bool is_of_type(CDB_ATOM_NODE const* atom, CDB_ATOM_TYPE type) { return atom && atom->get_atom_type() == type; }

// The atom driving the input through hierarchy boundaries; null without one.
CDB_ATOM_NODE* source_atom(CDB_ATOM_ITERM const* iterm) {
  CDB_ATOM_OTERM const* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
  return source ? source->get_atom() : nullptr;
}

// The I/O PLL clocking a lane.
CDB_ATOM_NODE const* lane_iopll(CDB_ATOM_NODE const* lane) {
  // A lane has to be clocked by a real PLL: an open or constant VCO input is an error, not a lane
  // to skip.
  CDB_ATOM_ITERM const* vco_in_iterm = lane->get_input_term_by_type(VCO_IN);
  if (!(cut_is_connected(vco_in_iterm) && !vco_in_iterm->is_vcc_or_gnd()))
    KINTERNAL_ERROR("cut_is_connected(vco_in_iterm) && !vco_in_iterm->is_vcc_or_gnd()");
  CDB_ATOM_NODE const* iopll_atom = source_atom(vco_in_iterm);
  if (!(iopll_atom && is_iopll(iopll_atom))) {
    KINTERNAL_ERROR(
        "iopll_atom->get_atom_type() == CDB_ATOM_WYVREL_IOPLL_ENUM || "
        "iopll_atom->get_atom_type() == CDB_ATOM_KESTRAMO_IOPLL_ENUM");
  }
  return iopll_atom;
}

// The tile controller behind the I/O PLL that the reference-clock input clocks;
// null when its clock output is missing or unconnected.
CDB_ATOM_NODE* tile_ctrl_clocked_by(CDB_ATOM_NODE const* ref_clk) {
  CDB_ATOM_OTERM const* clock_out = ref_clk->get_output_term_by_type(REFCLK_TO_IOPLL);
  // This is the one optional link. Once the clock output is connected, a PLL and a tile controller
  // must follow, and a gap or a wrong atom type further on is an internal error.
  if (!cut_is_connected(clock_out)) return nullptr;
  // Only the first flattened fanout is followed, here and at the PLL's output; further fanouts are
  // not looked at.
  CDB_ATOM_ITERM const* iopll_iterm = first_flat_fanout(clock_out);
  if (!cut_is_connected(iopll_iterm)) KINTERNAL_ERROR("cut_is_connected(iopll_iterm)");
  CDB_ATOM_NODE const* iopll_atom2 = iopll_iterm->get_atom();
  if (!is_iopll(iopll_atom2)) {
    KINTERNAL_ERROR(
        "iopll_atom2->get_atom_type() == CDB_ATOM_WYVREL_IOPLL_ENUM || "
        "iopll_atom2->get_atom_type() == CDB_ATOM_KESTRAMO_IOPLL_ENUM");
  }
  CDB_ATOM_OTERM const* iopll_oterm = iopll_atom2->get_output_term_by_type(IOPLL_TO_TILE_CTRL);
  if (!cut_is_connected(iopll_oterm)) KINTERNAL_ERROR("cut_is_connected(iopll_oterm)");
  CDB_ATOM_ITERM const* tc_iterm = first_flat_fanout(iopll_oterm);
  if (!cut_is_connected(tc_iterm)) KINTERNAL_ERROR("cut_is_connected(tc_iterm)");
  CDB_ATOM_NODE* tc_atom2 = tc_iterm->get_atom();
  if (!is_tile_ctrl(tc_atom2)) {
    KINTERNAL_ERROR(
        "tc_atom2->get_atom_type() == CDB_ATOM_WYVREL_TILE_CTRL_ENUM || "
        "tc_atom2->get_atom_type() == CDB_ATOM_KESTRAMO_TILE_CTRL_ENUM");
  }
  return tc_atom2;
}

// Appends the tile controllers along one cascade output, beyond the first
// reference clock. A cascade that comes back to a reference clock met before
// ends there.
void append_cascade_tile_ctrls(CDB_ATOM_NODE* first, DB_OUTPUT_PORT_TYPE cascade, std::vector<CDB_ATOM_NODE*>* out) {
  ATOM_SET met;
  // The starting clock counts as met, so a ring ends when it returns there. With A to B to C to A
  // and A as first, the loop handles B and C, then fails to insert A and stops.
  met.insert(first);
  for (CDB_ATOM_NODE* ref_clk = CUT_ATOM_IO::get_ref_clock_atom_up_or_down(first, cascade);
       ref_clk && met.insert(ref_clk).second; ref_clk = CUT_ATOM_IO::get_ref_clock_atom_up_or_down(ref_clk, cascade)) {
    // A reference clock without a tile controller adds nothing, but the cascade is still followed
    // past it.
    if (CDB_ATOM_NODE* tile_ctrl = tile_ctrl_clocked_by(ref_clk)) out->push_back(tile_ctrl);
  }
}

void append_cascaded_tile_ctrls(CDB_ATOM_NODE const* iopll, std::vector<CDB_ATOM_NODE*>* out) {
  CDB_ATOM_ITERM const* ref_clk_iterm = iopll->get_input_term_by_type(IOPLL_REFCLK_IN);
  if (!cut_is_connected(ref_clk_iterm) || ref_clk_iterm->is_vcc_or_gnd()) {
    // An open or constant reference clock leaves no cascade to follow. By default the switch is on
    // and the function just returns without appending; with the switch off the same case is an
    // internal error.
    if (!l_allow_cascaded_pll.is_on()) {
      KINTERNAL_ERROR(
          "cut_is_connected(ref_clk_iterm) && !ref_clk_iterm->is_vcc_or_gnd() || "
          "s_a2t_allow_cascaded_pll_in_cpa_compensation");
    }
    return;
  }
  CDB_ATOM_NODE* first = source_atom(ref_clk_iterm);
  // A PLL whose clock comes from some other kind of atom is accepted, and no tile controllers are
  // added for it.
  if (!first || !is_refclk_input(first)) return;
  // Each direction starts again at the first clock with its own set of met clocks, so the upward
  // walk does not cut the downward one short.
  for (DB_OUTPUT_PORT_TYPE cascade : REFCLK_CASCADES) append_cascade_tile_ctrls(first, cascade, out);
}

// Appends the lanes that the tile-controller outputs of the first `count` atoms
// of out feed. Indexed by position: appending may move the vector.
void append_tile_ctrl_lanes(std::size_t count, std::vector<CDB_ATOM_NODE*>* out) {
  // The bound is the count passed in, not the current size, so the lanes appended here are not
  // searched for outputs themselves.
  for (std::size_t position = 0; position < count; ++position) {
    CDB_ATOM_NODE const* atom = (*out)[position];
    for (DB_OUTPUT_PORT_TYPE port : TILE_CTRL_TO_LANES) {
      CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(port);
      // Outputs without a connected fanout are skipped, so a tile controller may feed fewer than
      // four lanes. One that is connected must lead to a lane.
      if (!cut_is_connected(oterm)) continue;
      CDB_ATOM_ITERM const* fanout = first_flat_fanout(oterm);
      if (!cut_is_connected(fanout)) continue;
      CDB_ATOM_NODE* lane = fanout->get_atom();
      if (!is_lane(lane)) {
        KINTERNAL_ERROR(
            "atom_type == CDB_ATOM_WYVREL_IO_12_LANE_ENUM || atom_type == CDB_ATOM_KESTRAMO_IO_12_LANE_ENUM");
      }
      // No test for duplicates is made: a lane already in the vector is added again when a tile
      // controller leads to it.
      out->push_back(lane);
    }
  }
}

// Appends the SERDES channels that the load-enable source drives.
void append_loaden_channels(CDB_ATOM_NODE const* loaden, std::vector<CDB_ATOM_NODE*>* out) {
  CDB_ATOM_OTERM const* loaden_oterm = loaden->get_output_term_by_type(LOADEN_OUT);
  if (!cut_is_connected(loaden_oterm)) KINTERNAL_ERROR("cut_is_connected(loaden_oterm)");
  // Each fanout of the load-enable source must be a channel; another atom type raises an error,
  // where the caller merely skips PLL fanouts of the wrong type.
  for (CDB_ATOM_ITERM const* fanout : loaden_oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
    CDB_ATOM_NODE* channel = fanout->get_atom();
    if (!is_of_type(channel, CDB_ATOM_WYVREL_IO_SERDES_DPA_ENUM))
      KINTERNAL_ERROR("atom_type == CDB_ATOM_WYVREL_IO_SERDES_DPA_ENUM");
    out->push_back(channel);
  }
}

// The output port type the suite names "DB_OPORT_CORE_CLK_OUT".
DB_OUTPUT_PORT_TYPE core_clock_output() {
  // The name is resolved on the first call and kept for later ones. The maximum enum value is the
  // answer for a name that is not known, hence the check before it is stored.
  static DB_OUTPUT_PORT_TYPE const port = [] {
    KSYM const symbol = KSYM::use(ksym_namespace(DB_OUTPUT_PORT_TYPE_NAMESPACE), "DB_OPORT_CORE_CLK_OUT");
    DB_OUTPUT_PORT_TYPE const type = dsym_symbol_to_enum<DB_OUTPUT_PORT_TYPE>(symbol);
    if (type == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>())
      KINTERNAL_ERROR(
          "dsym_symbol_to_enum<DB_OUTPUT_PORT_TYPE>(core_clk_out) != dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()");
    return type;
  }();
  return port;
}

bool is_unfollowed_output(CDB_ATOM_OTERM const* oterm, DB_OUTPUT_PORT_TYPE core_clock) {
  for (DB_OUTPUT_PORT_TYPE usage : UNFOLLOWED_USAGES) {
    // The listed outputs are recognized by what they are used as, the core clock by its port type,
    // so both tests are needed.
    if (oterm->get_any_usage_as() == usage) return true;
  }
  return oterm->get_port_type() == core_clock;
}

// Says how a path goes on: COLLECTED and BLOCK atoms enter the result and end the path,
// LOOKED_THROUGH atoms are crossed without being collected, and NONE ends the path with nothing.
// BLOCK differs from COLLECTED in that it may also be reported as an error.
enum class CORE_ROLE { COLLECTED, BLOCK, LOOKED_THROUGH, NONE };

// What the core walk does with an atom met from the periphery. Driving the
// periphery, of the Kestramo registers only the plain one counts.
CORE_ROLE core_role(CDB_ATOM_TYPE type, bool forward) {
  switch (type) {
    case CDB_ATOM_WYVREL_FF_ENUM:
    case CDB_ATOM_WYVREL_FF_VLRG_ENUM:
    case CDB_ATOM_WYVREL_FF_IO_IN_ENUM:
    case CDB_ATOM_WYVREL_FF_IO_OUT_ENUM:
    case CDB_ATOM_WYVREL_FF_IO_OE_ENUM:
    case CDB_ATOM_WYVREL_FF_IO_OCT_ENUM:
    case CDB_ATOM_WYVREL_LUTRAM_ENUM:
    case CDB_ATOM_KESTRAMO_FF_ENUM: return CORE_ROLE::COLLECTED;
    // For example, a Kestramo FF_IO_OUT register is collected when the periphery drives it and
    // ignored when it drives the periphery, while the Wyvrel register of that kind is collected
    // both ways.
    case CDB_ATOM_KESTRAMO_FF_VLRG_ENUM:
    case CDB_ATOM_KESTRAMO_FF_IO_IN_ENUM:
    case CDB_ATOM_KESTRAMO_FF_IO_OUT_ENUM:
    case CDB_ATOM_KESTRAMO_FF_IO_OE_ENUM:
    case CDB_ATOM_KESTRAMO_FF_IO_OCT_ENUM: return forward ? CORE_ROLE::COLLECTED : CORE_ROLE::NONE;
    case CDB_ATOM_WYVREL_MAC_ENUM:
    case CDB_ATOM_WYVREL_RAM_ENUM:
    case CDB_ATOM_WYVREL_FP_MAC_ENUM: return CORE_ROLE::BLOCK;
    case CDB_ATOM_WYVREL_LCELL_COMB_ENUM: return CORE_ROLE::LOOKED_THROUGH;
    default: return CORE_ROLE::NONE;
  }
}

// One collection: a forward pass over what the start atoms drive, then a
// backward pass over what drives them, each with its own work list and visited
// logic cells.
class CORE_WALK {
 public:
  // Keeps a reference to the start vector, not a copy, so the caller's vector must outlive the
  // walk and stay unchanged during it. The core set is added to, not emptied.
  CORE_WALK(std::vector<CDB_ATOM_NODE*> const& start, ATOM_SET* core)
      : m_start(start), m_core(core), m_core_clock(core_clock_output()) {}

  // Both passes run even if the first one reported a block, so one call posts the errors of both
  // directions. The result is false after any report.
  bool run() {
    walk(true);
    walk(false);
    return m_clean;
  }

 private:
  void walk(bool forward) {
    // The work list is consumed by each pass, so it is refilled from the start atoms.
    m_work = m_start;
    // Without this, a logic cell crossed in the forward pass would count as visited in the
    // backward pass, and the atoms driving it would be missed.
    m_visited.clear();
    while (!m_work.empty()) {
      CDB_ATOM_NODE* atom = m_work.back();
      // The atom is removed before it is expanded, because expanding may push new atoms onto the
      // end of the same list.
      m_work.pop_back();
      if (forward)
        expand_forward(atom);
      else
        expand_backward(atom);
    }
  }

  void expand_forward(CDB_ATOM_NODE* atom) {
    for (CDB_ATOM_OTERM* oterm : atom->oterms()) {
      // The filter applies to logic cells from the work list as well as to the start atoms. The
      // backward pass has no such filter.
      if (!cut_is_connected(oterm) || is_unfollowed_output(oterm, m_core_clock)) continue;
      for (CDB_ATOM_ITERM* fanout : oterm->fanout(CDB_TRAVERSE::FLATTEN)) {
        if (cut_is_connected(fanout)) meet(atom, fanout->get_atom(), true);
      }
    }
  }

  void expand_backward(CDB_ATOM_NODE* atom) {
    for (CDB_ATOM_ITERM* iterm : atom->iterms()) {
      if (!cut_is_connected(iterm)) continue;
      CDB_ATOM_OTERM* source = iterm->get_source(CDB_TRAVERSE::FLATTEN);
      if (cut_is_connected(source)) meet(atom, source->get_atom(), false);
    }
  }

  void meet(CDB_ATOM_NODE const* from, CDB_ATOM_NODE* atom, bool forward) {
    switch (core_role(atom->get_atom_type(), forward)) {
      case CORE_ROLE::BLOCK:
        // With the switch off a block is reported and then still collected through the
        // fallthrough, so the set holds it although run() returns false. Each connection that
        // meets the block reports it again.
        if (!l_allow_ram_dsp.is_on()) report_block(from, atom);
        [[fallthrough]];
      case CORE_ROLE::COLLECTED: m_core->insert(atom); break;
      case CORE_ROLE::LOOKED_THROUGH:
        // Queues a logic cell only the first time it is met. This lets the walk end on
        // combinational loops and expands a shared cell once per pass.
        if (m_visited.insert(atom).second) m_work.push_back(atom);
        break;
      case CORE_ROLE::NONE: break;
    }
  }

  void report_block(CDB_ATOM_NODE const* from, CDB_ATOM_NODE const* block) {
    // The atom named in the message is the direct neighbour of the block. If that is a logic cell,
    // the periphery atom where the path began is not named, and the other message is used.
    bool const through_lcell = from->get_atom_type() == CDB_ATOM_WYVREL_LCELL_COMB_ENUM;
    std::string const from_path = from->get_string_hpath();
    std::string const block_path = block->get_string_hpath();
    msg_post(through_lcell ? MSG_CUT::E::M20KDSP_IN_CPA_CONNECTION_THROUGH_LCELL(from_path, block_path)
                           : MSG_CUT::E::M20KDSP_IN_CPA_CONNECTION(from_path, block_path),
             nullptr);
    m_clean = false;
  }

  std::vector<CDB_ATOM_NODE*> const& m_start;
  ATOM_SET* m_core;
  DB_OUTPUT_PORT_TYPE m_core_clock;
  // Holds start atoms and logic cells only; collected atoms are not queued, so the walk stops at
  // the first register or block on each path.
  std::vector<CDB_ATOM_NODE*> m_work;
  ATOM_SET m_visited;
  // Goes from true to false at the first reported block and is not set back between passes.
  bool m_clean = true;
};

}  // namespace

bool CUT_ATOM_IO::add_periphery_lane_tc_atoms_for_cpa_analysis(CDB_ATOM_NODE* lane, std::vector<CDB_ATOM_NODE*>* out) {
  // The lane itself comes first, followed by the cascaded tile controllers and then their lanes;
  // the last step reads what the earlier ones appended.
  out->push_back(lane);
  append_cascaded_tile_ctrls(lane_iopll(lane), out);
  // The size is taken before the call starts appending. It also counts whatever the caller had in
  // the vector, so those atoms are searched for tile-controller outputs too.
  append_tile_ctrl_lanes(out->size(), out);
  return true;
}

// The given channel is not added on its own account; it ends up in the vector only if one of the
// load-enable sources found here drives it.
void CUT_ATOM_IO::add_periphery_serdes_atoms_for_cpa_analysis(CDB_ATOM_NODE const* serdes,
                                                              std::vector<CDB_ATOM_NODE*>* out) {
  CDB_ATOM_ITERM const* vco_in_iterm = serdes->get_input_term_by_type(VCO_IN);
  if (!cut_is_connected(vco_in_iterm)) KINTERNAL_ERROR("cut_is_connected(vco_in_iterm)");
  CDB_ATOM_NODE const* iopll_atom = source_atom(vco_in_iterm);
  // Only the Wyvrel PLL type is accepted, whereas lane_iopll takes either family. A missing source
  // fails the same test, since is_of_type is false for null.
  if (!is_of_type(iopll_atom, CDB_ATOM_WYVREL_IOPLL_ENUM))
    KINTERNAL_ERROR("iopll_atom->get_atom_type() == CDB_ATOM_WYVREL_IOPLL_ENUM");
  for (unsigned short index = 0; index < IOPLL_LOADEN_INDEXES; ++index) {
    CDB_ATOM_OTERM const* loaden_out = iopll_atom->get_output_term_by_type(IOPLL_TO_LOADEN, index);
    // A PLL without a load-enable output at this index is normal and contributes nothing.
    if (!loaden_out) continue;
    for (CDB_ATOM_ITERM const* fanout : loaden_out->fanout(CDB_TRAVERSE::FLATTEN)) {
      CDB_ATOM_NODE const* loaden = fanout->get_atom();
      if (is_of_type(loaden, CDB_ATOM_WYVREL_LVDS_CLOCK_TREE_ENUM)) append_loaden_channels(loaden, out);
    }
  }
}

// False means that at least one RAM or DSP block was reported; the set is filled in either case.
bool CUT_ATOM_IO::add_core_atoms_for_cpa_analysis(std::vector<CDB_ATOM_NODE*> const& periphery, ATOM_SET* core) {
  return CORE_WALK(periphery, core).run();
}
