#pragma once
// Conversion of a generic PLL atom, with the generic PLLs on its feedback clock, into one
// family PLL atom through a PLL group, and a debug dump of the netlist or of one atom
// around a conversion. A class of static operations without state.
#include <vector>

#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;
class CDB_CHIP_DB_ENTRY;

class CUT_EXPORT CUT_GENERIC_PLL_CONVERSION {
 public:
  CUT_GENERIC_PLL_CONVERSION() = delete;

  // Empties `types`, then lists the family atom types the generic PLL can become (only
  // the IOPLL); false for a null atom or one that is no generic PLL. A current device of
  // another family than the two Duskavel ones is an internal error.
  static bool get_supported_types(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_TYPE>* types);
  // Replaces the atom's group of generic PLLs by one atom of the target type; the new
  // atom, or null (the netlist unchanged) when the target is not offered or the group
  // could not make it.
  static CDB_ATOM_NODE* convert_atom(CDB_ATOM_NODE* atom, CDB_ATOM_TYPE target);
  // With "cut_generic_pll_conversion_debug_dump" on, writes the atom's block, or without
  // an atom the chip entry's whole netlist with its constraints side file, to the file of
  // that name in the project directory. Leading separators of the name are dropped; a
  // name that then leaves the directory writes nothing.
  static void debug_dump(CDB_CHIP_DB_ENTRY* chip, char const* file_name, CDB_ATOM_NODE* atom);
};
