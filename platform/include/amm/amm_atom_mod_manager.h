#pragma once
// The atom-modification manager: an outside tool's record of which atoms may be
// changed and why. A tool installs one process-wide (CUT_UTIL::set_atom_mod_manager);
// the library only asks it questions and never owns or deletes it.
#include <ostream>
#include <vector>

class CDB_ATOM_NODE;

// One per-atom attribute the manager keeps, written into netlist dumps.
class AMM_ATTRIBUTE {
 public:
  virtual ~AMM_ATTRIBUTE() = default;
  // Writes the attribute's text for the atom (no line end).
  virtual void write(std::ostream& out, CDB_ATOM_NODE const* atom) const = 0;
};

class AMM_ATOM_MOD_MANAGER {
 public:
  virtual ~AMM_ATOM_MOD_MANAGER() = default;

  // Whether the partition assignments of the atoms allow them to be merged into one;
  // strict asks for the stricter rule of the tool.
  virtual bool are_partition_assignments_consistent(std::vector<CDB_ATOM_NODE*> const& atoms,
                                                    bool strict) const = 0;

  // The attributes the manager keeps per atom, in the order dumps list them; empty
  // unless the manager keeps any.
  virtual std::vector<AMM_ATTRIBUTE const*> const& get_attributes() const {
    static std::vector<AMM_ATTRIBUTE const*> const none;
    return none;
  }
};
