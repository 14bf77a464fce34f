/*
 * Maps atoms to llr ids by handle, not address; an atom without an entry reads as NO_LLR_ID, and
 * storing that value erases the entry.
 */
#include "cdb/cdb_dfp_result.h"

#include "cdb/cdb_atom_node.h"
#include "msg/msg_internal_error.h"

std::uint64_t CDB_DFP_RESULT::key_of(CDB_ATOM_NODE const* atom) {
  KASSERT(atom);
  CDB_ATOM_HANDLE const handle = atom->get_handle();
  // Id in the high 32 bits, generation in the low: id 3, generation 2 gives 0x300000002.
  return std::uint64_t{handle.id} << 32 | handle.generation;
}

int CDB_DFP_RESULT::get_atom_llr_id(CDB_ATOM_NODE const* atom) const {
  auto const it = m_llr_ids.find(key_of(atom));
  return it == m_llr_ids.end() ? NO_LLR_ID : it->second;
}

void CDB_DFP_RESULT::set_atom_llr_id(CDB_ATOM_NODE const* atom, int llr_id) {
  if (llr_id == NO_LLR_ID)
    clear_atom_llr_id(atom);
  else
    m_llr_ids[key_of(atom)] = llr_id;
}

void CDB_DFP_RESULT::clear_atom_llr_id(CDB_ATOM_NODE const* atom) { m_llr_ids.erase(key_of(atom)); }
