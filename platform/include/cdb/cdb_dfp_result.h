#pragma once
// The design floorplan's result: the location record the floorplan gave each atom it
// placed, by the atom's handle, so an atom made later with a freed atom's id has none.
#include <cstdint>
#include <unordered_map>

class CDB_ATOM_NODE;

class CDB_DFP_RESULT {
 public:
  // What get_atom_llr_id answers for an atom without a record.
  static constexpr int NO_LLR_ID = -1;

  int get_atom_llr_id(CDB_ATOM_NODE const* atom) const;
  // Gives the atom a record id; NO_LLR_ID takes its record away.
  void set_atom_llr_id(CDB_ATOM_NODE const* atom, int llr_id);
  // Takes the atom's record away (an atom the design loses).
  void clear_atom_llr_id(CDB_ATOM_NODE const* atom);
  bool empty() const { return m_llr_ids.empty(); }

 private:
  static std::uint64_t key_of(CDB_ATOM_NODE const* atom);
  std::unordered_map<std::uint64_t, int> m_llr_ids;
};
