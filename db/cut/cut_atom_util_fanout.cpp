// CUT_ATOM_UTIL's fan-out collection and series walks.
#include <algorithm>
#include <limits>
#include <unordered_set>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_node_sys.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_util_sys.h"
#include "dsym/dsym.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"
#include "wys/wys_info.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression makes the call for its side effect and stores 0, so the setup runs during
// static initialization.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

constexpr int k_phys_impl = 1;
// Runs of delay chains longer than this are not looked through by the vector form.
constexpr int k_delay_chain_passes = 5;

using ATOMS = std::vector<CDB_ATOM_NODE*>;

bool raw(CDB_TRAVERSE mode) { return mode == CDB_TRAVERSE::RAW; }
// The largest enum value serves as a wildcard in these helpers: a caller passes it to mean that
// the port or type is not restricted.
bool any_output(DB_OUTPUT_PORT_TYPE type) { return type == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>(); }
bool any_input(DB_INPUT_PORT_TYPE type) { return type == dsym_get_max_enum<DB_INPUT_PORT_TYPE>(); }
bool any_basic(CDB_ATOM_BASIC_TYPE type) { return type == dsym_get_max_cdb_atom_basic_type(); }
// A null filter accepts the atom, so callers can pass nullptr instead of a filter that returns
// true.
bool passes(CUT_ATOM_UTIL::ATOM_FILTER filter, CDB_ATOM_NODE* atom) { return !filter || filter(atom); }

// Holds the arguments that stay fixed for one collection. The vector is borrowed from the caller
// and is appended to, not cleared.
struct LOAD_QUERY {
  DB_INPUT_PORT_TYPE itype;
  CDB_ATOM_BASIC_TYPE btype;
  bool skip_delay_chains;
  ATOMS* atoms;
};

// Appends one entry per matching input term, not per atom, so a load reached through two matching
// terms appears twice. walk_mode picks the fan-out that is read here, while chain_mode is handed
// to the walk that continues behind a delay chain.
void collect_loads(CDB_ATOM_OTERM const* oterm, LOAD_QUERY const& query, bool skip_constants, CDB_TRAVERSE walk_mode,
                   CDB_TRAVERSE chain_mode) {
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(walk_mode)) {
    if (!fanout->is_connected(raw(walk_mode))) continue;
    // This test comes before the null check on the atom, so a constant term without an atom is
    // passed over instead of raising the internal error when constants are skipped.
    if (skip_constants && fanout->is_vcc_or_gnd()) continue;
    CDB_ATOM_NODE* load = fanout->get_atom();
    if (!load) KINTERNAL_ERROR("atom != NULL");
    // With the wildcard input type this whole branch is bypassed, so a delay chain is then treated
    // like an ordinary load and is not looked through, even if skip_delay_chains is set.
    if (!any_input(query.itype) && !fanout->is_used_as(query.itype)) {
      // A chain is entered when it is reached at its data input and the query asks for another
      // input type. If the query asks for DB_DATA_IN itself, the chain counts as a match and goes
      // on to the basic type test.
      if (query.skip_delay_chains && fanout->is_used_as(DB_DATA_IN) && load->is_delay_chain()) {
        // Recurses from bit 0 of the chain's data output with the same query. For start -> chain1
        // -> chain2 -> load, with the load entered at the wanted input, two nested calls append
        // the load and neither chain. This recursion has no depth limit of its own, unlike
        // k_delay_chain_passes in the vector form.
        CUT_ATOM_UTIL::get_atoms_via_atom_oterm_iterm_type(load, DB_DATA_OUT, query.itype, query.btype, query.atoms,
                                                           0, true, chain_mode);
      }
      continue;
    }
    if (!any_basic(query.btype) && load->get_basic_type() != query.btype) continue;
    query.atoms->push_back(load);
  }
}

// The output term at (type, index) when the atom implements the type and it drives
// something in the mode.
CDB_ATOM_OTERM const* connected_oterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype, unsigned short index,
                                      CDB_TRAVERSE mode) {
  // The type is checked before the term is fetched, so an atom that lacks this output yields null,
  // as a null atom does.
  if (!atom || !atom->implements(otype)) return nullptr;
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(otype, index);
  return cdb_is_connected(oterm, mode) ? oterm : nullptr;
}

// Reads the width from the port map of the atom's WYSIWYG type, not from the terms that are
// connected. Callers loop over bits 0 to width - 1, and a width of 0 gives them nothing to visit.
unsigned short port_width(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype) {
  CDB_WYSIWYG_PORT_MAP const port = WYS_INFO::get_output_port_map_value(atom->get_wysiwyg_type(), otype, k_phys_impl);
  if (port.port_type_index != otype) KINTERNAL_ERROR("port_map.port_type_index == oterm_type");
  // The bounds keep the cast below lossless. With a 16-bit unsigned short, 65534 is the largest
  // size accepted.
  if (port.size < 0 || port.size >= std::numeric_limits<unsigned short>::max()) {
    KINTERNAL_ERROR("port_map.size >= 0 && port_map.size < STL_NUMERIC_LIMITS(unsigned short)::max()");
  }
  return static_cast<unsigned short>(port.size);
}

// The one matching load of output (type, 0); two are an internal error.
template <class MATCH>
CDB_ATOM_NODE* only_load(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype, DB_INPUT_PORT_TYPE itype,
                         CDB_TRAVERSE mode, MATCH match) {
  CDB_ATOM_OTERM const* oterm = connected_oterm(atom, otype, 0, mode);
  if (!oterm) return nullptr;
  CDB_ATOM_NODE* matched_atom = nullptr;
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(mode)) {
    if (!fanout->is_connected(raw(mode)) || !fanout->is_used_as(itype) || !match(fanout->get_atom())) continue;
    // The check counts terms, not distinct atoms, so one atom that matches through two of its
    // inputs also ends here.
    if (matched_atom) KINTERNAL_ERROR("matched_atom == 0");
    matched_atom = fanout->get_atom();
  }
  return matched_atom;
}

// Moves the delay chains of the vector to the returned list and drops what the filter
// rejects; the rest keep their order.
ATOMS take_out_delay_chains(ATOMS& atoms, CUT_ATOM_UTIL::ATOM_FILTER filter) {
  ATOMS chains;
  // The predicate also has a side effect: it saves each chain before remove_if overwrites its
  // slot. Chains are moved without being shown to the filter, because they are waypoints and not
  // results.
  auto const dropped = [&](CDB_ATOM_NODE* atom) {
    if (atom->is_delay_chain()) {
      chains.push_back(atom);
      return true;
    }
    return !passes(filter, atom);
  };
  atoms.erase(std::remove_if(atoms.begin(), atoms.end(), dropped), atoms.end());
  return chains;
}
}  // namespace

// The other collecting overloads that take an input type end up here. Results are appended, so a
// caller can gather several outputs into one vector.
void CUT_ATOM_UTIL::get_atoms_via_atom_oterm_iterm_type(CDB_ATOM_NODE const* start, DB_OUTPUT_PORT_TYPE otype,
                                                        DB_INPUT_PORT_TYPE itype, CDB_ATOM_BASIC_TYPE btype,
                                                        std::vector<CDB_ATOM_NODE*>* atoms, unsigned short index,
                                                        bool skip_delay_chains, CDB_TRAVERSE mode) {
  if (!start) KINTERNAL_ERROR("start_atom != NULL");
  if (!atoms) KINTERNAL_ERROR("atom_vec != NULL");
  LOAD_QUERY const query{itype, btype, skip_delay_chains, atoms};
  // With the wildcard output type, index is ignored and the connected output terms are all
  // searched. Constant terms are skipped, and the walk behind a delay chain uses FLATTEN whatever
  // the mode.
  if (any_output(otype)) {
    for (CDB_ATOM_OTERM const* oterm : start->oterms()) {
      if (cdb_is_connected(oterm, mode)) collect_loads(oterm, query, true, mode, CDB_TRAVERSE::FLATTEN);
    }
    return;
  }
  // For a named output, constants are not skipped, and the caller's mode is kept behind delay
  // chains too. An output that is missing or unconnected adds nothing.
  if (CDB_ATOM_OTERM const* oterm = connected_oterm(start, otype, index, mode)) {
    collect_loads(oterm, query, false, mode, mode);
  }
}

// Runs the single-bit form over the full port width without looking through delay chains. A load
// that matches on bits 0 and 2 of a 3-bit port is appended twice.
void CUT_ATOM_UTIL::get_atoms_via_atom_oterm_iterm_type(CDB_ATOM_NODE const* start, DB_OUTPUT_PORT_TYPE otype,
                                                        DB_INPUT_PORT_TYPE itype, CDB_ATOM_BASIC_TYPE btype,
                                                        std::vector<CDB_ATOM_NODE*>* atoms, CDB_TRAVERSE mode) {
  unsigned short const width = port_width(start, otype);
  for (unsigned short bit = 0; bit < width; ++bit) {
    get_atoms_via_atom_oterm_iterm_type(start, otype, itype, btype, atoms, bit, false, mode);
  }
}

void CUT_ATOM_UTIL::get_atoms_via_atom_oterm_iterm_type_skip_delay_chains(
    CDB_ATOM_NODE const* start, DB_OUTPUT_PORT_TYPE otype, DB_INPUT_PORT_TYPE itype, CDB_ATOM_BASIC_TYPE btype,
    std::vector<CDB_ATOM_NODE*>* atoms, unsigned short index, CDB_TRAVERSE mode) {
  get_atoms_via_atom_oterm_iterm_type(start, otype, itype, btype, atoms, index, true, mode);
}

void CUT_ATOM_UTIL::get_atoms_via_atom_oterm_iterm_type_skip_delay_chains(
    CDB_ATOM_NODE const* start, DB_OUTPUT_PORT_TYPE otype, DB_INPUT_PORT_TYPE itype, CDB_ATOM_BASIC_TYPE btype,
    std::vector<CDB_ATOM_NODE*>* atoms, CDB_TRAVERSE mode) {
  unsigned short const width = port_width(start, otype);
  for (unsigned short bit = 0; bit < width; ++bit) {
    get_atoms_via_atom_oterm_iterm_type_skip_delay_chains(start, otype, itype, btype, atoms, bit, mode);
  }
}

// Judges nothing but the first fan-out term. If that one is unconnected, constant, without an atom
// or rejected by the filter, the result is null even when a later term would qualify.
CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_atom_oterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                      unsigned short index, ATOM_FILTER filter, CDB_TRAVERSE mode) {
  CDB_ATOM_OTERM const* oterm = connected_oterm(atom, otype, index, mode);
  if (!oterm) return nullptr;
  for (CDB_ATOM_ITERM const* first : oterm->fanout(mode)) {
    bool const qualifies = first->is_connected(raw(mode)) && !first->is_vcc_or_gnd() && first->get_atom() &&
                           passes(filter, first->get_atom());
    return qualifies ? first->get_atom() : nullptr;
  }
  return nullptr;
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_atom_oterm_iterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                            DB_INPUT_PORT_TYPE itype, ATOM_FILTER filter,
                                                            CDB_TRAVERSE mode) {
  return only_load(atom, otype, itype, mode, [&](CDB_ATOM_NODE* load) { return passes(filter, load); });
}

CDB_ATOM_NODE* CUT_ATOM_UTIL::get_atom_via_atom_oterm_iterm_type(CDB_ATOM_NODE const* atom,
                                                                 DB_OUTPUT_PORT_TYPE otype, DB_INPUT_PORT_TYPE itype,
                                                                 CDB_ATOM_BASIC_TYPE btype, CDB_TRAVERSE mode) {
  return only_load(atom, otype, itype, mode,
                   [&](CDB_ATOM_NODE* load) { return any_basic(btype) || load->get_basic_type() == btype; });
}

// The atom must not be null and should have the output, as neither is tested here. Terms without
// an atom are passed over quietly, where collect_loads raises an internal error.
void CUT_ATOM_UTIL::get_atoms_via_atom_oterm(std::vector<CDB_ATOM_NODE*>& atoms, CDB_ATOM_NODE const* atom,
                                             DB_OUTPUT_PORT_TYPE otype, unsigned short index, ATOM_FILTER filter,
                                             CDB_TRAVERSE mode) {
  CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(otype, index);
  if (!cdb_is_connected(oterm, mode)) return;
  for (CDB_ATOM_ITERM const* fanout : oterm->fanout(mode)) {
    CDB_ATOM_NODE* load = fanout->get_atom();
    if (load && passes(filter, load)) atoms.push_back(load);
  }
}

// Atoms already in the vector on entry take part too: they are filtered, and chains among them are
// expanded. If an atom drives chain c and load x, and c drives y, the first pass removes c,
// filters x and appends y. The second pass filters y, finds no chain and returns.
void CUT_ATOM_UTIL::get_atoms_via_atom_oterm_skip_delay_chains(std::vector<CDB_ATOM_NODE*>& atoms,
                                                               CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE otype,
                                                               unsigned short index, ATOM_FILTER filter,
                                                               CDB_TRAVERSE mode) {
  // Fetched without the filter, since the filter could reject a delay chain and lose the loads
  // behind it.
  get_atoms_via_atom_oterm(atoms, atom, otype, index, nullptr, mode);
  for (int pass = 0; pass < k_delay_chain_passes; ++pass) {
    ATOMS const chains = take_out_delay_chains(atoms, filter);
    // Returning here is right only after the call above, which has by then applied the filter to
    // the remaining atoms.
    if (chains.empty()) return;
    for (CDB_ATOM_NODE* chain : chains) get_atoms_via_atom_oterm(atoms, chain, DB_DATA_OUT, 0, nullptr, mode);
  }
}

// Fills the vector in signal order, drivers first, and returns the seed's position. For x -> y ->
// seed -> z, the upstream walk collects seed, y, x, the reversal gives x, y, seed, and the
// downstream walk appends z, so the result is 2. The filter is not applied to the seed.
int CUT_ATOM_UTIL::get_atoms_of_same_type_connected_in_series(CDB_ATOM_NODE* seed, DB_INPUT_PORT_TYPE itype,
                                                              DB_OUTPUT_PORT_TYPE otype,
                                                              std::vector<CDB_ATOM_NODE*>* atoms,
                                                              unsigned short index, unsigned short,
                                                              ATOM_FILTER filter, CDB_TRAVERSE mode) {
  if (!seed) KINTERNAL_ERROR("seed_atom");
  if (!atoms) KINTERNAL_ERROR("atom_vec");
  CDB_ATOM_BASIC_TYPE const btype = seed->get_basic_type();
  atoms->clear();
  atoms->push_back(seed);
  // Shared by both walks, so a ring ends the search, and an atom found upstream is not added again
  // downstream.
  std::unordered_set<CDB_ATOM_NODE const*> seen{seed};
  for (CDB_ATOM_NODE* at = seed;;) {
    at = get_atom_via_atom_iterm_oterm(at, itype, otype, index, false, nullptr, mode);
    if (!at || !seen.insert(at).second) break;
    // Upstream, atoms of another basic type are stepped over and left out of the result, while a
    // rejected atom of the same type ends the walk.
    if (at->get_basic_type() != btype) continue;
    if (!passes(filter, at)) break;
    atoms->push_back(at);
  }
  std::reverse(atoms->begin(), atoms->end());
  auto const seed_idx = static_cast<int>(atoms->size()) - 1;
  if ((*atoms)[seed_idx] != seed) KINTERNAL_ERROR("(*atom_vec)[seed_idx] == seed_atom");
  ATOMS loads;
  for (CDB_ATOM_NODE* at = seed;;) {
    loads.clear();
    // Searches the full output port, not just index, and keeps loads of the seed's basic type.
    // Loads of other types therefore do not count as a branch.
    get_atoms_via_atom_oterm_iterm_type(at, otype, itype, btype, &loads, mode);
    // The size test must come first, because front() needs a non-empty vector. Two entries end the
    // series, even if they are the same atom on two bits.
    if (loads.size() != 1 || !seen.insert(loads.front()).second || !passes(filter, loads.front())) break;
    at = loads.front();
    atoms->push_back(at);
  }
  return seed_idx;
}
