// Carry chains of logic cells: collecting a chain, membership, and the legality of its
// links and of the input signals its cells use.
#include <algorithm>
#include <string>
#include <unordered_set>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_util_sys.h"
#include "cut_lcell_util_sys.h"
#include "cut_msgs.h"
#include "cut_signal_sys.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"
#include "wys/wys_info.h"

namespace {

// Gathers the cells linked by carry and share ports around one cell, and judges whether a chain's
// carry links and data inputs are legal. Collection walks the links back and then ahead, giving a
// list ordered from driver to driven along a link. The signal check takes such a list two cells at
// a time, so the order decides which cells are paired, and it finishes by running the link check
// over the same list. The checks change nothing in the netlist; their post flag adds messages
// without altering the answer.
constexpr CDB_TRAVERSE k_flat = CDB_TRAVERSE::FLATTEN;
constexpr DB_INPUT_PORT_TYPE k_data_inputs[] = {DB_DATA_A, DB_DATA_B, DB_DATA_C, DB_DATA_D,
                                                DB_DATA_E, DB_DATA_F, DB_DATA_G, DB_DATA_H};
// Both limits are inclusive: a cell with 4 signals or a pair with 6 passes, and one more fails.
constexpr unsigned k_max_cell_signals = 4;
constexpr unsigned k_max_pair_signals = 6;

// Null answers false, so this test also ends a walk where a link leads nowhere.
bool is_chain_atom(CDB_ATOM_NODE const* atom) {
  return atom && (CUT_LCELL_UTIL::atom_is_lcell_or_lcell_comb(atom) || atom->is_logic_module());
}

bool is_register(CDB_ATOM_NODE const* atom) { return atom->get_basic_type() == CDB_ATOM_FF_ENUM; }

// Null when the atom lacks the port, so callers test the result instead of the kind of atom. Index
// 0 is the only bit looked at.
CDB_ATOM_ITERM* input_of(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  return atom->implements(port) ? atom->get_input_term_by_type(port, 0) : nullptr;
}

CDB_ATOM_OTERM* output_of(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  return atom->implements(port) ? atom->get_output_term_by_type(port, 0) : nullptr;
}

// Steps to the atom that drives the port, or null when the port is absent or has no source.
CDB_ATOM_NODE* predecessor(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) {
  CDB_ATOM_ITERM const* iterm = input_of(atom, port);
  CDB_ATOM_OTERM const* source = iterm ? iterm->get_source(k_flat) : nullptr;
  return source ? source->get_atom() : nullptr;
}

// An output that branches has no single next cell, so two or more fanouts end the chain here just
// as none does.
CDB_ATOM_NODE* successor(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port) {
  CDB_ATOM_OTERM const* oterm = output_of(atom, port);
  if (!oterm || !oterm->has_fanout_exactly(1, k_flat)) return nullptr;
  CDB_ATOM_ITERM const* first = oterm->get_first_fanout(k_flat);
  return first ? first->get_atom() : nullptr;
}

// Follows one kind of link from the atom, appending each chain atom met; false when
// the walk meets an atom a second time.
template <class STEP>
bool walk(CDB_ATOM_NODE* start, STEP step, std::vector<CDB_ATOM_NODE*>& chain) {
  // The start counts as met, so a ring that closes on it is caught too: from A, the links A, B, C,
  // A append B and C, then answer false. The start itself is never appended; the caller places it.
  std::unordered_set<CDB_ATOM_NODE const*> met{start};
  for (CDB_ATOM_NODE* next = step(start); is_chain_atom(next); next = step(next)) {
    if (!met.insert(next).second) return false;
    chain.push_back(next);
  }
  return true;
}

std::string short_name(CDB_ATOM_NODE const* atom) {
  HDB_INSTANCE_NAME const* name = atom->get_instance_name();
  return name ? name->get_short_hpath() : std::string();
}

template <class PORT>
std::string port_name(CDB_ATOM_NODE const* owner, PORT port) {
  return CUT_ATOM_UTIL::get_port_name(owner->get_wysiwyg_type(), port, 0);
}

std::string primitive_name(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family) {
  char const* name = WYS_INFO::get_wysiwyg_string_name(atom->get_wysiwyg_type(), family);
  return name ? name : "";
}

// Posts and then frees the message, so a caller must attach any sub-message first and not touch
// the pointer afterwards.
void post_message(MSG_POST* msg) {
  msg->post();
  delete msg;
}

// Whether the carry input is driven legally, posting the violation when asked.
bool carry_input_is_legal(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family, bool post_violation) {
  CDB_ATOM_ITERM const* carry_in = input_of(atom, DB_CARRY_IN);
  CDB_ATOM_OTERM const* source = carry_in ? carry_in->get_source(k_flat) : nullptr;
  // An absent or undriven carry input is legal, as the first cell of a chain has no cell before
  // it.
  if (!source || source->get_port_type() == DB_CARRY_OUT) return true;
  CDB_ATOM_NODE const* source_atom = source->get_atom();
  // A register output may also start a chain, but the port type alone is not enough: the driving
  // atom must be a flip-flop as well.
  if (source->get_port_type() == DB_REG_OUT) {
    if (!source_atom) KINTERNAL_ERROR("src_atom");
    if (is_register(source_atom)) return true;
  }
  if (!post_violation) return false;
  // An inverter in the carry path gets its own message in place of the general port rule
  // violation.
  if (source_atom && CUT_LCELL_UTIL::atom_is_inverter_lut(source_atom)) {
    post_message(MSG_CUT::E::CARRY_CHAIN_ILLEGAL_INVERT(short_name(atom), atom->get_id()));
    return false;
  }
  MSG_E* error = MSG_CUT_LEGALITY_RULE::E::CUT_IPORT_LEGALITY_RULE_VIOLATED_E(
      port_name(atom, DB_CARRY_IN), atom->get_string_hpath(), primitive_name(atom, family));
  error->add_sub_msg(MSG_CUT_LEGALITY_RULE::I::CUT_IPORT_CONNECTED_TO_INCORRECT_OPORT_TYPE(
      port_name(atom, DB_CARRY_IN), port_name(source_atom, source->get_port_type()),
      source_atom ? source_atom->get_string_hpath() : std::string(), port_name(atom, DB_CARRY_OUT)));
  post_message(error);
  return false;
}

// Whether the carry output drives exactly one legal destination, posting the
// violation when asked.
bool carry_output_is_legal(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family, bool post_violation) {
  CDB_ATOM_OTERM const* carry_out = output_of(atom, DB_CARRY_OUT);
  // A carry output that drives nothing is legal, which lets the last cell of a chain pass.
  if (!carry_out || !carry_out->has_fanout(k_flat)) return true;
  MSG_POST* detail = nullptr;
  if (carry_out->has_fanout_exactly(1, k_flat)) {
    CDB_ATOM_ITERM const* destination = carry_out->get_first_fanout(k_flat);
    if (!destination) KINTERNAL_ERROR("atom_dest");
    CDB_ATOM_NODE const* dest_atom = destination->get_atom();
    if (destination->get_port_type() == DB_CARRY_IN) return true;
    // Mirrors the input side: the carry may leave the chain into the data input of a flip-flop.
    if (destination->get_port_type() == DB_DATA_IN) {
      if (!dest_atom) KINTERNAL_ERROR("dest_atom");
      if (is_register(dest_atom)) return true;
    }
    if (!post_violation) return false;
    detail = MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_CONNECTED_TO_INCORRECT_IPORT_TYPE(
        port_name(atom, DB_CARRY_OUT), port_name(dest_atom, destination->get_port_type()),
        dest_atom ? dest_atom->get_string_hpath() : std::string(), port_name(atom, DB_CARRY_IN));
  } else {
    // Two or more fanouts are illegal whatever they are, even if one of them is a carry input.
    if (!post_violation) return false;
    detail = MSG_CUT_LEGALITY_RULE::I::CUT_OPORT_MUST_DRIVE_EXACTLY_ONE_FANOUT(port_name(atom, DB_CARRY_OUT));
  }
  MSG_E* error = MSG_CUT_LEGALITY_RULE::E::CUT_OPORT_LEGALITY_RULE_VIOLATED_E(
      port_name(atom, DB_CARRY_OUT), atom->get_string_hpath(), primitive_name(atom, family));
  error->add_sub_msg(detail);
  post_message(error);
  return false;
}

// Lists the connected inputs in port order from A to H, leaving out ports the cell lacks.
std::vector<CDB_ATOM_ITERM const*> connected_data_inputs(CDB_ATOM_NODE const* atom) {
  std::vector<CDB_ATOM_ITERM const*> inputs;
  for (DB_INPUT_PORT_TYPE port : k_data_inputs) {
    CDB_ATOM_ITERM const* iterm = input_of(atom, port);
    if (iterm && iterm->is_connected(false)) inputs.push_back(iterm);
  }
  return inputs;
}

// The distinct signals of the inputs: an input counts unless a later one on another
// atom has an equal source. The lists are at most sixteen long.
unsigned count_unique_signals(std::vector<CDB_ATOM_ITERM const*> const& inputs) {
  if (inputs.empty()) return 0;
  // Starts at one for the last input, which the loop never visits because nothing follows it. With
  // x, y, z, w on one cell and x, y, u, v on the other, the first x and y are skipped as repeated,
  // z, w, x, y and u add five, and the result is 6.
  unsigned count = 1;
  for (std::size_t i = 0; i + 1 < inputs.size(); ++i) {
    bool repeated = false;
    for (std::size_t j = i + 1; j < inputs.size() && !repeated; ++j)
      repeated = inputs[j]->get_atom() != inputs[i]->get_atom() && cut_are_signal_sources_equal(inputs[i], inputs[j]);
    if (!repeated) ++count;
  }
  return count;
}

// A cell's own signals within the limit, posting the excess when asked.
bool cell_signals_are_legal(CDB_ATOM_NODE const* cell, std::vector<CDB_ATOM_ITERM const*> const& inputs,
                            bool post_violation) {
  // All these inputs sit on one atom, so none is taken as a repeat and the count equals the number
  // of connected data inputs.
  unsigned const count = count_unique_signals(inputs);
  if (count <= k_max_cell_signals) return true;
  if (post_violation) post_message(MSG_CUT::E::ARITHMETIC_ATOM_EXCEEDS_UNIQUE_INPUT_SINGLE(short_name(cell), int(count)));
  return false;
}

// Needs a current device with basic info; the lack of either is an internal error.
DEV_FAMILY_ENUM current_family() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) KINTERNAL_ERROR("device");
  DEV_BASIC_INFO const* basic_info = device->get_basic_info();
  if (!basic_info) KINTERNAL_ERROR("basic_info");
  return basic_info->get_family_enum();
}

}  // namespace

// Replaces the contents of chain and answers false when a loop is met; the list then holds what
// was collected so far, the given atom included.
bool CUT_LCELL_UTIL::get_atoms_in_chain(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>& chain) {
  if (!atom) KINTERNAL_ERROR("atom");
  chain.clear();
  auto const back = [](DB_INPUT_PORT_TYPE port) { return [port](CDB_ATOM_NODE* a) { return predecessor(a, port); }; };
  auto const ahead = [](DB_OUTPUT_PORT_TYPE port) { return [port](CDB_ATOM_NODE* a) { return successor(a, port); }; };
  // Both backward walks append nearest first, so the single reverse below puts the farthest driver
  // at the front. For p2 driving p1 driving the atom, p1, p2 becomes p2, p1 before the atom is
  // added.
  bool no_loop = walk(atom, back(DB_SHARE_IN), chain) && walk(atom, back(DB_CARRY_IN), chain);
  std::reverse(chain.begin(), chain.end());
  chain.push_back(atom);
  if (no_loop) no_loop = walk(atom, ahead(DB_CARRY_OUT), chain) && walk(atom, ahead(DB_SHARE_OUT), chain);
  return no_loop;
}

// Any fanout on a carry or share output counts here, even a branching one that the collecting walk
// would not follow.
bool CUT_LCELL_UTIL::is_atom_part_of_chain(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom");
  if (!atom->is_lcell_comb()) return false;
  for (DB_INPUT_PORT_TYPE port : {DB_CARRY_IN, DB_SHARE_IN}) {
    CDB_ATOM_ITERM const* iterm = input_of(atom, port);
    if (iterm && iterm->is_connected(false)) return true;
  }
  for (DB_OUTPUT_PORT_TYPE port : {DB_CARRY_OUT, DB_SHARE_OUT}) {
    CDB_ATOM_OTERM const* oterm = output_of(atom, port);
    if (oterm && oterm->has_fanout(k_flat)) return true;
  }
  return false;
}

bool CUT_LCELL_UTIL::carry_chain_atom_legally_connected(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family,
                                                        bool post) {
  // Both sides are evaluated before they are combined, so a cell with two bad ends has both
  // violations posted.
  bool const input_legal = carry_input_is_legal(atom, family, post);
  bool const output_legal = carry_output_is_legal(atom, family, post);
  return input_legal && output_legal;
}

bool CUT_LCELL_UTIL::carry_chain_connections_are_legal(std::vector<CDB_ATOM_NODE*> const& chain, bool post) {
  DEV_FAMILY_ENUM const family = current_family();
  bool legal = true;
  for (CDB_ATOM_NODE const* atom : chain) {
    if (!atom) KINTERNAL_ERROR("atom");
    // The call stands before the running result; swapped, the first bad cell would silence the
    // messages of those after it.
    legal = carry_chain_atom_legally_connected(atom, family, post) && legal;
  }
  return legal;
}

bool CUT_LCELL_UTIL::arithmetic_legal_carry_chain(std::vector<CDB_ATOM_NODE*> const& chain, bool post) {
  bool legal = true;
  // Pairs are cells 0 and 1, 2 and 3, and so on. In a chain of five, cell 4 is left without a
  // partner and is held to the single-cell limit alone.
  for (std::size_t i = 0; i < chain.size(); i += 2) {
    CDB_ATOM_NODE const* a = chain[i];
    CDB_ATOM_NODE const* b = i + 1 < chain.size() ? chain[i + 1] : nullptr;
    if (!a || (i + 1 < chain.size() && !b)) KINTERNAL_ERROR("atom");
    std::vector<CDB_ATOM_ITERM const*> signals = connected_data_inputs(a);
    bool cells_legal = cell_signals_are_legal(a, signals, post);
    if (!b) {
      legal = legal && cells_legal;
      continue;
    }
    std::vector<CDB_ATOM_ITERM const*> const of_b = connected_data_inputs(b);
    cells_legal = cell_signals_are_legal(b, of_b, post) && cells_legal;
    // A pair is counted together only if each cell passes by itself, so one excess is not reported
    // twice.
    if (!cells_legal) {
      legal = false;
      continue;
    }
    signals.insert(signals.end(), of_b.begin(), of_b.end());
    unsigned const shared = count_unique_signals(signals);
    if (shared <= k_max_pair_signals) continue;
    legal = false;
    if (post) post_message(MSG_CUT::E::ARITHMETIC_ATOM_EXCEEDS_UNIQUE_INPUT_PAIR(short_name(b), short_name(a), int(shared)));
  }
  // The links are checked even when the signals already failed, so their violations are posted as
  // well.
  return carry_chain_connections_are_legal(chain, post) && legal;
}
