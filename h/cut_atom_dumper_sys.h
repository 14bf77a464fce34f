#pragma once
// The netlist dumper: a readable text dump of an atom netlist for debugging and
// regression comparison, with the netlist's constraints in a side file
// "<dump path>.constraints". For families whose atoms keep their parameters in the
// store, the store writes its own netlist file instead, unless the user INI switch
// "dump_text_netlist_of_store_families" asks for the text dump.
#include <functional>
#include <iosfwd>
#include <string>

#include "cut_export_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_CHIP_DB_ENTRY;
class CUT_ATOM_DUMPER_IMPL;
class FIO_PATH;

class CUT_EXPORT CUT_ATOM_DUMPER {
 public:
  // The chip entry may be null (then dump_current_atom_netlist is an internal error,
  // and dumps carry no device options). The text dumper reads its INI options here.
  explicit CUT_ATOM_DUMPER(CDB_CHIP_DB_ENTRY* chip);
  ~CUT_ATOM_DUMPER();
  CUT_ATOM_DUMPER(CUT_ATOM_DUMPER const&) = delete;
  CUT_ATOM_DUMPER& operator=(CUT_ATOM_DUMPER const&) = delete;

  // Dumps the chip entry's whole atom netlist; see dump_atom_netlist.
  void dump_current_atom_netlist(FIO_PATH const& path, bool dump_device_options, bool dump_constraints);
  // The text dump: the version header, the chip's device options when asked for,
  // then (when the netlist is given) one block per atom of the netlist and of its
  // child netlists. With dump_constraints and a non-empty constraint set, the set
  // goes to the side file, also when the dump file cannot be written.
  void dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_device_options,
                         bool dump_constraints);
  // Writes the atom's text block as the netlist dump writes it.
  void dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom);

 private:
  CUT_ATOM_DUMPER_IMPL* m_impl;
};

// Dumps the netlist with a dumper for the running compilation's chip entry (none
// outside a compilation).
CUT_EXPORT void cut_dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_device_options,
                                      bool dump_constraints);
// Installs the function that gives the debug name of an instance-name id (null removes
// it). It is not copied: the caller keeps it alive while it is installed.
CUT_EXPORT void cut_dump_atom_set_debug_name_fn(std::function<std::string(unsigned int)> const* name_fn);
