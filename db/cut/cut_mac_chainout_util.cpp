/*
 * Decides whether a DSP block uses its chain adder or accumulator, and checks that its CHAININ and
 * CHAINOUT ports are wired as a chain. The usage queries accept an atom or a synthesis gate, while
 * the legality checks take atoms only. is_legal runs the mode check, then the input side, then the
 * output side, and stops at the first failure. Port widths and error reporting come from the owned
 * basic utility, which therefore must exist for the whole life of the object. CHAIN_RULES selects
 * between requiring a complete port and accepting a partly connected one.
 */
#include "cut_mac_chainout_util_sys.h"

#include <utility>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cdb/cdb_sgate.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_cga_util_sys.h"
#include "cut_mac_msg_util.h"
#include "msg/msg_internal_error.h"

namespace {

void atoms_only(CDB_SGATE_NODE const* sgate) {
  if (sgate) KINTERNAL_ERROR("Unhandled");
}

// The flattened fan-outs of the output term that belong to the atom.
unsigned fanouts_into(CDB_ATOM_OTERM const* source, CDB_ATOM_NODE const* atom) {
  // Counts terms, not atoms: a source bit that drives two inputs of this atom gives 2, and loads
  // in other atoms add nothing.
  unsigned count = 0;
  for (CDB_ATOM_ITERM const* fanout : source->fanout(CDB_TRAVERSE::FLATTEN))
    if (fanout->get_atom() == atom) ++count;
  return count;
}

// Every flattened fan-out is a CHAININ bit of the output term's own index.
bool feeds_only_chainin_bit(CDB_ATOM_OTERM const* term, unsigned bit) {
  // CHAINOUT bit 3 may reach CHAININ bit 3 of several atoms, but one load on CHAININ bit 4 or on
  // another port fails it. With no fan-out the result is true, so check_chainout skips unconnected
  // bits first.
  for (CDB_ATOM_ITERM const* fanout : term->fanout(CDB_TRAVERSE::FLATTEN))
    if (!fanout->is_used_as(DB_IPORT_CHAININ) || fanout->get_port_index() != bit) return false;
  return true;
}

// The gate's ACCUMULATE is driven: tied to VCC or by a source, or fed through a
// connected input of an enclosing level.
bool gate_accumulate_in_use(CDB_SGATE_WYSIWYG_GENERIC const& gate) {
  CDB_SGATE_ITERM const* term = gate.get_iterm_by_type(DB_IPORT_ACCUMULATE, 0);
  if (!term) return false;
  // A constant without a source is VCC unless inverted, so only the inverted, sourceless constant
  // counts as unused here.
  if (term->is_constant()) return term->get_source() || !term->is_inverted();
  return term->get_parent_input() && cdb_is_parent_connected(term->get_parent_input());
}

}  // namespace

// The unique_ptr takes over the new object from get_basic_util_obj. That call returns null for a
// family without a basic utility, which the constructor delegated to turns into an internal error.
CUT_MAC_CHAINOUT_UTIL::CUT_MAC_CHAINOUT_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen)
    : CUT_MAC_CHAINOUT_UTIL(std::unique_ptr<CUT_MAC_BASIC_UTIL>(gen.get_basic_util_obj()), gen.is_debug_dump()) {}

CUT_MAC_CHAINOUT_UTIL::CUT_MAC_CHAINOUT_UTIL(std::unique_ptr<CUT_MAC_BASIC_UTIL> basic_util, bool debug_dump)
    : m_basic_util(std::move(basic_util)), m_debug_dump(debug_dump) {
  if (!m_basic_util) KINTERNAL_ERROR("m_basic_util != 0");
}

CUT_MAC_CHAINOUT_UTIL::~CUT_MAC_CHAINOUT_UTIL() = default;

bool CUT_MAC_CHAINOUT_UTIL::is_chainout_adder_used(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  if (CDB_SGATE_WYSIWYG_GENERIC const* gate = cut_mac_checked_node(atom, sgate))
    return gate->get_param_bool(WYS_PARAM_USE_CHAINADDER);
  bool used = false;
  // The parameter must be readable for an atom; a refused read is an internal error, not "unused".
  if (!cut_get_cga()->get_bool_data(atom, CGA_BOOL_USE_CHAINADDER, &used)) KINTERNAL_ERROR("result");
  return used;
}

// A nonzero load constant counts as use even when ACCUMULATE is idle. For an atom, ACCUMULATE tied
// to VCC counts as well, and a refused read of the constant is taken as zero.
bool CUT_MAC_CHAINOUT_UTIL::is_chainout_accum_used(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
  if (CDB_SGATE_WYSIWYG_GENERIC const* gate = cut_mac_checked_node(atom, sgate))
    return gate_accumulate_in_use(*gate) || gate->get_param_int(WYS_PARAM_LOAD_CONST_VALUE) != 0;
  if (CUT_MAC_BASIC_UTIL::is_used_not_gnd(atom, DB_IPORT_ACCUMULATE)) return true;
  unsigned load_const = 0;
  if (!cut_get_cga()->get_uint_data(atom, CGA_UINT_LOAD_CONST_VALUE, &load_const)) return false;
  return load_const != 0;
}

bool CUT_MAC_CHAINOUT_UTIL::is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  atoms_only(sgate);
  return chainadder_mac_mode_check(atom, nullptr) && is_chainin_legaly_connected(atom, nullptr) &&
         is_chainout_legaly_connected(atom, nullptr);
}

bool CUT_MAC_CHAINOUT_UTIL::chainadder_mac_mode_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  atoms_only(sgate);
  // The mode matters only once the adder is in use, so a block without it passes in any mode.
  if (!is_chainout_adder_used(atom, nullptr) || can_have_chainout_adder(atom, nullptr)) return true;
  return report(atom, MSG_CUT::E::CUT_MAC_ILLEGAL_CHAINOUT(cut_mac_atom_name(atom)));
}

bool CUT_MAC_CHAINOUT_UTIL::is_chainin_legaly_connected(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  atoms_only(sgate);
  return check_chainin(atom, CHAIN_RULES::WHOLE_PORT);
}

bool CUT_MAC_CHAINOUT_UTIL::is_chainout_legaly_connected(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) {
  atoms_only(sgate);
  return check_chainout(atom, CHAIN_RULES::WHOLE_PORT);
}

// Walks the port bit by bit and requires each driven, non-constant bit to come from a CHAINOUT of
// one single feeder atom. Matching bit indexes are not compared here; feeds_only_chainin_bit does
// that when the feeder's own output is checked.
bool CUT_MAC_CHAINOUT_UTIL::check_chainin(CDB_ATOM_NODE* atom, CHAIN_RULES rules) {
  bool const whole_port = rules == CHAIN_RULES::WHOLE_PORT;
  bool const adder = is_chainout_adder_used(atom, nullptr);
  unsigned const width = m_basic_util->get_input_port_width(atom, nullptr, DB_IPORT_CHAININ);
  auto const not_chained = [&] {
    return report(atom, MSG_CUT::E::CUT_MAC_CHAININ_MUST_BE_CONNECTED_BY_CHAINOUT(
                            cut_mac_atom_name(atom), cut_mac_input_port_name(atom, DB_IPORT_CHAININ)));
  };
  CDB_ATOM_NODE const* first = nullptr;
  unsigned chained = 0;
  for (unsigned bit = 0; bit < width; ++bit) {
    CDB_ATOM_ITERM const* term = atom->get_input_term_by_type(DB_IPORT_CHAININ, static_cast<unsigned short>(bit));
    bool const connected = cdb_is_connected(term, false);
    // The connection test comes first, so the term is dereferenced only when connected. A constant
    // bit always fails when the adder is used; otherwise it is skipped and stays out of the
    // chained count.
    if (!connected || term->is_vcc_or_gnd()) {
      // An unconnected bit fails the chain adder only where the whole port must chain.
      if (adder && (connected || whole_port)) return not_chained();
      continue;
    }
    CDB_ATOM_OTERM const* source = term->get_source(CDB_TRAVERSE::FLATTEN);
    if (!source || !source->is_used_as(DB_OPORT_CHAINOUT)) return not_chained();
    CDB_ATOM_NODE const* feeder = source->get_atom();
    if (!first) {
      first = feeder;
      // Testing the first feeder is enough, since any later bit with a different feeder is
      // rejected below.
      if (!whole_port && first == atom)
        return report(atom, MSG_CUT::E::MAC_CHAINOUT_NOT_CONNECT_CHAININ(cut_mac_atom_name(atom)));
    } else if (feeder != first) {
      return report(atom, MSG_CUT::E::CUT_MAC_CHAIN_FEED_BY_TWO_ATOM(cut_mac_input_port_name(atom, DB_IPORT_CHAININ),
                                                                      cut_mac_atom_name(atom), cut_mac_atom_name(first),
                                                                      cut_mac_atom_name(feeder)));
    }
    // Under the whole-port rules one CHAINOUT bit may enter this atom only once, so feeding two of
    // its inputs from the same bit is an error.
    if (whole_port && fanouts_into(source, atom) != 1) {
      return report(atom, MSG_CUT::E::CUT_MAC_ILLEGAL_CHAIN_FANOUT(cut_mac_output_port_name(first, DB_OPORT_CHAINOUT),
                                                                    cut_mac_atom_name(first), cut_mac_atom_name(atom)));
    }
    ++chained;
  }
  // With the adder off and a width of 64, 0 or 64 chained bits pass, but 32 fail under the
  // whole-port rules.
  if (!whole_port || chained == 0 || chained == width) return true;
  return not_chained();
}

// Both rule sets reject a connected bit with a wrong load; they differ only in whether some bits
// may stay open. With a width of 64 and 10 good bits, OPEN_PORT passes and WHOLE_PORT fails.
bool CUT_MAC_CHAINOUT_UTIL::check_chainout(CDB_ATOM_NODE* atom, CHAIN_RULES rules) {
  unsigned const width = m_basic_util->get_output_port_width(atom, nullptr, DB_OPORT_CHAINOUT);
  auto const misconnected = [&] {
    return report(atom, MSG_CUT::E::CUT_MAC_CHAINOUT_MUST_BE_CONNECTED_TO_CHAININ(
                            cut_mac_atom_name(atom), cut_mac_output_port_name(atom, DB_OPORT_CHAINOUT)));
  };
  unsigned connected = 0;
  for (unsigned bit = 0; bit < width; ++bit) {
    CDB_ATOM_OTERM const* term = atom->get_output_term_by_type(DB_OPORT_CHAINOUT, static_cast<unsigned short>(bit));
    if (!cdb_is_connected(term, CDB_TRAVERSE::FLATTEN)) continue;
    if (!feeds_only_chainin_bit(term, bit)) return misconnected();
    ++connected;
  }
  if (rules == CHAIN_RULES::OPEN_PORT || connected == 0 || connected == width) return true;
  return misconnected();
}

// Reports through the basic utility, and the checks return the result directly as their verdict.
bool CUT_MAC_CHAINOUT_UTIL::report(CDB_ATOM_NODE const* atom, MSG_E* error) const {
  return cut_mac_report_error(*m_basic_util, atom, error);
}

// These are the modes of is_fixed_point_18x18_mode without CDB_MAC_MODE_M18X18_FULL, so a mode can
// be supported and still have no chain adder.
bool CUT_MAC_CHAINOUT_UTIL::is_chain_adder_mode(CDB_MAC_MODE_ENUM mode) {
  return is_one_of(mode, {CDB_MAC_MODE_M18X18_PLUS36, CDB_MAC_MODE_M18X18_SYSTOLIC, CDB_MAC_MODE_M18X18_SUMOF2,
                          CDB_MAC_MODE_M27X27});
}

bool CUT_MAC_CHAINOUT_UTIL::is_one_of(CDB_MAC_MODE_ENUM mode, std::initializer_list<CDB_MAC_MODE_ENUM> modes) {
  for (CDB_MAC_MODE_ENUM candidate : modes)
    if (mode == candidate) return true;
  return false;
}
