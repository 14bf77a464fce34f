#pragma once
// The parameter store's own netlist file: the atoms of a netlist with the parameters
// written on them, for the families whose atoms keep their parameters in the store.
#include <string>
#include <vector>

#include "dev/dev_enums.h"

class CDB_ATOM_HIERARCHY;
class CDB_ATOM_NETLIST;
class CDB_CHIP_DB_ENTRY;
class HDB_NAMESPACE;

// What the file is written for, and what it holds.
enum CGA_ATM_FILE_INTENDED_USE_ENUM : int {
  CGA_ATM_FILE_INTENDED_USE_COMPILATION = 0,
  CGA_ATM_FILE_INTENDED_USE_SIMULATION = 1,
  CGA_ATM_FILE_INTENDED_USE_DEBUG_DUMP = 5,
};
enum CGA_ATM_FILE_CONTENT_TYPE_ENUM : int {
  CGA_ATM_FILE_CONTENT_TYPE_FULL = 0,
};

// Writes the netlist's atoms in their netlist order, each as a block: a line
// "atom <id> <type word> <instance path>", a line "\t<kind> <name> <value>" per
// parameter written on it, and "end". The head names the version, family, use and
// content. The hierarchies (only null is taken), chip entry, namespace and flags are
// accepted for callers. The file is replaced at once; false, with the reason in
// `error`, when it cannot be written.
bool cga_write_atm_file(char const* path, std::vector<CDB_ATOM_HIERARCHY*> const* hierarchies,
                        CDB_CHIP_DB_ENTRY const* chip, DEV_FAMILY_ENUM family, HDB_NAMESPACE const* name_space,
                        CDB_ATOM_NETLIST const* netlist, CGA_ATM_FILE_INTENDED_USE_ENUM intended_use,
                        CGA_ATM_FILE_CONTENT_TYPE_ENUM content_type, bool, bool, std::string* error = nullptr);
