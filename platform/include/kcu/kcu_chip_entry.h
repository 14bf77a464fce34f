#pragma once
// The compiler utilities' view of the running compilation: its chip entry, whether
// a family setting names a family it can compile for, and the facade in use.
#include <string_view>

#include "cdb/cdb_chip_db_entry.h"
#include "dev/dev_enums.h"

class CMP_FACADE;

// The chip entry of the facade's design as loaded in the design database; null when
// the facade is not the database's or its design is not loaded.
CDB_CHIP_DB_ENTRY* kcu_get_chip_entry(CMP_FACADE const* facade);

// Whether the text names (by name or user name, ignoring case) a family of the
// device catalogue that has an installed part.
bool kcu_check_family_support(std::string_view family);

// The compiler facade in use: the one handed to the design database's root.
class KCU_FACADE_UTIL {
 public:
  // Never null.
  static KCU_FACADE_UTIL* get_instance();
  // Null when no facade was handed over.
  CMP_FACADE* get_facade() const;
};

// Prepares the parameter store for a family: the platform's own store becomes the
// current one when none is, and the family is recorded. False for a family that is
// not in the catalogue (the store is prepared all the same).
bool cga_init_for(DEV_FAMILY_ENUM family);
// The family of the last cga_init_for; DEV_FAMILY_INVALID before the first.
DEV_FAMILY_ENUM cga_get_init_family();
