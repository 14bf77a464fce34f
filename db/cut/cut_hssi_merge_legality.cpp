/*
 * Compares two atoms of one type by running the inherited equivalence check on the pair and then a
 * bit-by-bit check of their tied-off inputs. The second check walks the input ports of the first
 * atom and reads the same port and bit on the second, which is why both must have the same type.
 * Two answers steer it: a port reported as valid for compare is left out of the walk, and the
 * ignore answer picks the rule a bit has to meet. The answer given here is true for every input
 * port, so with it the walk passes over all of them.
 */
#include <algorithm>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cut_compare_atoms_port_bits.h"
#include "cut_hssi_merge_legality_sys.h"
#include "kerr/kerr_internal_error.h"
#include "mem/mem_initializer.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression runs the initialization while this file's statics are set up; the stored 0
// only gives the call a variable to hang on.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// A term is driven when it has a source, else (connected) tied: GND when inverted.
bool is_driven(CDB_ATOM_ITERM const* iterm) { return iterm->get_source_flatten_w_virtual() != nullptr; }
// The source is tested first because inversion tells the constant only on an undriven term.
// Callers must pass a non-null, connected term.
bool is_gnd(CDB_ATOM_ITERM const* iterm) { return !is_driven(iterm) && iterm->is_inverted(); }

bool is_connected(CDB_ATOM_ITERM const* iterm) { return iterm && iterm->is_connected(false); }

// Whether one bit of a tie-off input passes, both terms connected.
bool tie_off_bit_passes(CDB_ATOM_ITERM const* iterm1, CDB_ATOM_ITERM const* iterm2, bool ignore) {
  // On an ignored port a driven first term passes whatever the second is. A tied first term needs
  // a second one tied to the same level: GND with GND passes, GND with a driven term does not. The
  // rule is not symmetric, so swapping the atoms can change the answer.
  if (ignore) {
    if (is_driven(iterm1)) return true;
    return !is_driven(iterm2) && iterm1->is_inverted() == iterm2->is_inverted();
  }
  // Otherwise one GND side is enough: GND with a driven term passes, but two driven terms fail
  // even when they share a source, and so do two terms tied without inversion.
  if (is_gnd(iterm1)) return true;
  return is_gnd(iterm2);
}

template <class PORTS>
bool lists(PORTS const& ports, DB_INPUT_PORT_TYPE port) {
  return std::find(std::begin(ports), std::end(ports), static_cast<int>(port)) != std::end(ports);
}

// Raw port numbers, hence the cast in the search. 16957 is also the lenient entry, so it answers
// true to both tie-off questions; the user inputs share no number with either table.
constexpr int l_tie_off_inputs[] = {3358, 3361, 16957};
constexpr int l_user_inputs[] = {3359, 3362, 3368, 3369, 3370};
constexpr int l_lenient_tie_off_inputs[] = {16957};

}  // namespace

bool CUT_HSSI_MERGE_LEGALITY::is_tie_off_input(DB_INPUT_PORT_TYPE port) { return lists(l_tie_off_inputs, port); }
bool CUT_HSSI_MERGE_LEGALITY::is_transceiver_user_input(DB_INPUT_PORT_TYPE port) { return lists(l_user_inputs, port); }
bool CUT_HSSI_MERGE_LEGALITY::is_lenient_tie_off_input(DB_INPUT_PORT_TYPE port) {
  return lists(l_lenient_tie_off_inputs, port);
}

CUT_HSSI_MERGE_LEGALITY::CUT_HSSI_MERGE_LEGALITY()
    : CUT_COMPARE_ATOMS("farm_hssi_merge_legality_debug_msg", "farm_hssi_merge_legality_enable_output_csv",
                        "farm_hssi_merge_legality_enable_ktl_profiler", "FARM", "farm_hssi_merge_legality", nullptr) {}

CUT_HSSI_MERGE_LEGALITY::~CUT_HSSI_MERGE_LEGALITY() = default;

bool CUT_HSSI_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_HDBID_DATA_ENUM) const { return false; }
bool CUT_HSSI_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_POINTER_DATA_ENUM) const { return false; }
bool CUT_HSSI_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, CGA_UINT_DATA_ENUM) const { return false; }

bool CUT_HSSI_MERGE_LEGALITY::is_valid_for_compare(CDB_ATOM_TYPE, DB_INPUT_PORT_TYPE, unsigned short,
                                                   CUT_COMPARE_CHECK_TYPE) const {
  return true;
}

bool CUT_HSSI_MERGE_LEGALITY::is_user_input_for_compare(CDB_ATOM_TYPE, DB_INPUT_PORT_TYPE) const { return false; }
bool CUT_HSSI_MERGE_LEGALITY::is_ignore_input_for_compare(CDB_ATOM_TYPE, DB_INPUT_PORT_TYPE) const { return false; }

// Applies no tie-off rule; are_two_atoms_equivalent adds that on top.
bool CUT_HSSI_MERGE_LEGALITY::are_pair_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                                                  CUT_COMPARE_CHECK_TYPE check, CUT_MSGR* msgr) const {
  if (!atom1) KINTERNAL_ERROR("atom1");
  if (!atom2) KINTERNAL_ERROR("atom2");
  std::vector<CDB_ATOM_NODE*> atoms{atom1, atom2};
  return are_atoms_equivalent(atoms, check, msgr);
}

// The tie-off check raises an internal error when the atom types differ, so it runs only on a pair
// the first check has accepted.
bool CUT_HSSI_MERGE_LEGALITY::are_two_atoms_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                                                       CUT_COMPARE_CHECK_TYPE check, CUT_MSGR* msgr) const {
  return are_pair_equivalent(atom1, atom2, check, msgr) && are_two_atoms_ports_equivalent(atom1, atom2, check, msgr);
}

bool CUT_HSSI_MERGE_LEGALITY::are_two_atoms_ports_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                                                             CUT_COMPARE_CHECK_TYPE, CUT_MSGR*) const {
  return are_tie_offs_equivalent(atom1, atom2, {CDB_ATOM_DUSKAVEL_HSSI_XCVR_ENUM});
}

bool CUT_HSSI_MERGE_LEGALITY::are_tie_offs_equivalent(CDB_ATOM_NODE* atom1, CDB_ATOM_NODE* atom2,
                                                      std::initializer_list<CDB_ATOM_TYPE> tie_off_types) const {
  if (!atom1) KINTERNAL_ERROR("atom1");
  if (!atom2) KINTERNAL_ERROR("atom2");
  CDB_ATOM_TYPE const type = atom1->get_atom_type();
  if (type != atom2->get_atom_type()) KINTERNAL_ERROR("atom_type == atom2_type");
  // For a type outside the list the terms are not read, and the only demand left is that both
  // atoms implement the port.
  bool const tie_off_type = std::find(tie_off_types.begin(), tie_off_types.end(), type) != tie_off_types.end();
  bool result = true;
  cut_compare_atoms_port_bits::for_each_input_entry(atom1, [&](DB_INPUT_PORT_TYPE port, int width) {
    // The callback cannot end the walk, so after a failed bit each later port returns at once and
    // the false result stands.
    if (!result || is_valid_for_compare(type, port, 0, CUT_COMPARE_CHECK_SAME_SOURCE)) return;
    bool const ignore = is_ignore_input_for_compare(type, port);
    for (int bit = 0; bit < width && result; ++bit) {
      if (!atom1->implements(port) || !atom2->implements(port)) {
        result = false;
        break;
      }
      if (!tie_off_type) continue;
      auto const index = static_cast<unsigned short>(bit);
      CDB_ATOM_ITERM const* const iterm1 = atom1->get_input_term_by_type(port, index);
      CDB_ATOM_ITERM const* const iterm2 = atom2->get_input_term_by_type(port, index);
      // A missing or unconnected term of a user's netlist does not pass.
      result = is_connected(iterm1) && is_connected(iterm2) && tie_off_bit_passes(iterm1, iterm2, ignore);
    }
  });
  return result;
}
