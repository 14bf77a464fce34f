#pragma once
// The netlist dumper: a readable text dump of an atom netlist for debugging, with
// the netlist's constraints in a side file "<dump path>.constraints".
#include <iosfwd>

#include "cut_export_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_CHIP_DB_ENTRY;
class CUT_ATOM_DUMPER_IMPL;
class FIO_PATH;

class CUT_EXPORT CUT_ATOM_DUMPER {
 public:
  // The chip entry may be null (then only dump_atom_netlist works).
  explicit CUT_ATOM_DUMPER(CDB_CHIP_DB_ENTRY* chip);
  ~CUT_ATOM_DUMPER();
  CUT_ATOM_DUMPER(CUT_ATOM_DUMPER const&) = delete;
  CUT_ATOM_DUMPER& operator=(CUT_ATOM_DUMPER const&) = delete;

  // Dumps the chip entry's whole atom netlist; see dump_atom_netlist.
  void dump_current_atom_netlist(FIO_PATH const& path, bool dump_device_options, bool dump_constraints);
  // Writes the version header, then (when the netlist is given) one block per atom of
  // the netlist and of its child netlists. With dump_constraints and a non-empty
  // constraint set, the set goes to the side file.
  void dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_device_options,
                         bool dump_constraints);
  // Writes the atom's block as the netlist dump writes it.
  void dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom);

 private:
  CUT_ATOM_DUMPER_IMPL* m_impl;
};
