#pragma once
// Virtual pins: a pin the user marks virtual is not placed on a device pin; its I/O
// atoms give way to a logic cell in the core. A tool makes one facade for a family
// and asks it to convert the pins of a netlist that the design's settings mark.
#include <list>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CUT_VIRTUAL_IO_UTIL_IMPL;
class HDB_INSTANCE_NAME;
class HDB_NAMESPACE;

class CUT_EXPORT CUT_VIRTUAL_IO_UTIL {
 public:
  explicit CUT_VIRTUAL_IO_UTIL(DEV_FAMILY_ENUM family);
  ~CUT_VIRTUAL_IO_UTIL();
  CUT_VIRTUAL_IO_UTIL(CUT_VIRTUAL_IO_UTIL const&) = delete;
  CUT_VIRTUAL_IO_UTIL& operator=(CUT_VIRTUAL_IO_UTIL const&) = delete;

  // Converts the netlist's pins that the namespace's settings mark virtual and
  // answers how many were accepted. The facade's own family counts: the family
  // argument and the two lists are neither read nor written.
  int create_virtual_ios(DEV_FAMILY_ENUM family, CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns,
                         std::list<CDB_ATOM_NODE*>* unused_first, std::list<CDB_ATOM_NODE*>* unused_second);

  // Whether the name, or else its linked name, carries the virtual-pin option set
  // on; a found option is marked matched.
  static bool has_user_vio_assignment(HDB_INSTANCE_NAME* name);

 private:
  CUT_VIRTUAL_IO_UTIL_IMPL* m_impl;
};
