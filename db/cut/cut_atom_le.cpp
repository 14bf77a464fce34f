/*
 * Merges an atom's primary and secondary LUT masks into one value, sized by a process-wide input
 * count that is set during static initialisation. In this implementation the availability query
 * answers false and the factory returns null for every family.
 */
#include "cut_atom_le_sys.h"

#include "lutmask/cdb_lutmask.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "snaw/cdb_snaw.h"

std::uint32_t CUT_ATOM_LE::s_assembler_lut_inputs = 0;

namespace {

MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
int const l_lut_inputs_initialized = (CUT_ATOM_LE::s_assembler_lut_inputs = CDB_LUTMASK::max_num_inputs, 0);

// Complements the function, then inverts its input 2, as asked.
void apply_flags(CDB_LUTMASK& mask, bool invert_input_2, bool complement) {
  if (complement) mask = ~mask;
  if (invert_input_2) mask.invert_input(2);
}

}  // namespace

CUT_ATOM_LE::~CUT_ATOM_LE() = default;

bool CUT_ATOM_LE::is_available(DEV_FAMILY_ENUM) { return false; }

CUT_ATOM_LE* CUT_ATOM_LE::create_util(MEM_SEGMENT*, DEV_FAMILY_ENUM) { return nullptr; }

// The complement flags come in the opposite order to the invert flags: second, then first.
std::uint64_t CUT_ATOM_LE::get_consolidated_lutmask(CDB_ATOM_NODE* atom, bool invert_first, bool invert_second,
                                                    bool complement_second, bool complement_first) const {
  unsigned const n = s_assembler_lut_inputs;
  KASSERT(n >= 1 && n <= CDB_LUTMASK::MAX_INPUTS);
  CDB_LUTMASK first(n, get_primary_lutmask_value(atom));
  apply_flags(first, invert_first, complement_first);
  bool merge = false;
  CDB_LUTMASK second(n, get_secondary_lutmask_value(atom, &merge));
  apply_flags(second, invert_second, complement_second);
  if (merge) {
    // Bits set in last_input keep the first function, the others take the second; without a merge
    // the second mask is dropped.
    CDB_LUTMASK const last_input = CDB_LUTMASK::imask(n, n - 1);
    first = (first & last_input) | (second & ~last_input);
  }
  return first.get_value();
}
