#pragma once
// Virtual pins: a pin the user marks virtual is not placed on a device pin; its I/O
// atoms give way to a logic cell in the core. A tool makes one facade for a family
// and asks it to convert the pins of a netlist that the design's settings mark.
#include <list>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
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

  // Takes the virtual logic cells (and the logic cells feeding virtual inputs) out of
  // the netlist and puts a pad and buffer in place of each; false when nothing was
  // replaced. Removal and add_back_virtual_ios alternate, on the same netlist.
  bool remove_virtual_ios(CDB_ATOM_NETLIST* netlist);
  // Destroys those pads and buffers and puts the logic cells back, connected as before.
  void add_back_virtual_ios(CDB_ATOM_NETLIST* netlist);
  // The real buffer that carries the logic cell's own name object, or null.
  CDB_ATOM_NODE* get_real_io(CDB_ATOM_NODE* lcell);

  // A new virtual input cell for the name (in no netlist); answers its output.
  CDB_ATOM_OTERM* create_vio_input(HDB_INSTANCE_NAME* name);
  // A new virtual output cell for the name (in no netlist), driven by the driver.
  CDB_ATOM_NODE* create_vio_output(HDB_INSTANCE_NAME* name, CDB_ATOM_OTERM* driver);
  // With registers forced, gives the cell a clock input driven by the clock (tied low
  // without one). Always true.
  bool connect_clock_to_vio(CDB_ATOM_NODE* vio, CDB_ATOM_OTERM* clock);
  // With registers forced, the clock of the nearest clocked atom the netlist reaches
  // from the cell; else null.
  CDB_ATOM_OTERM* find_clock_for_vio(CDB_ATOM_NODE* vio);
  // The data input and data output ports of a pad-side atom, and whether a virtual
  // cell inverts.
  static DB_INPUT_PORT_TYPE get_pad_iport_for_vio(CDB_ATOM_NODE* atom);
  static DB_OUTPUT_PORT_TYPE get_pad_oport_for_vio(CDB_ATOM_NODE* atom);
  static bool is_inverted(CDB_ATOM_NODE* vio);

  // Whether the name, or else its linked name, carries the virtual-pin option set
  // on; a found option is marked matched.
  static bool has_user_vio_assignment(HDB_INSTANCE_NAME* name);

 private:
  CUT_VIRTUAL_IO_UTIL_IMPL* m_impl;
};
