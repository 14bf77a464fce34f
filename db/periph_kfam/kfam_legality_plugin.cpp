// The plug-in library's legality plug-in and its entry.
#include "kfam_legality_plugin.h"

#include "cut_atom_legality_sys.h"

// No atom type has a check of this library yet: the plug-in is registered and serves
// none.
KFAM_LEGALITY_PLUGIN::KFAM_LEGALITY_PLUGIN() {
  supported_atom_types = nullptr;
  num_supported_atom_types = 0;
}

bool KFAM_LEGALITY_PLUGIN::evaluate_atom(CUT_ATOM_LEGALITY*, CDB_ATOM_NODE*) { return true; }

void kfam_load_cut_atom_legality_plugins() { CUT_ATOM_LEGALITY::add_plugin(new KFAM_LEGALITY_PLUGIN()); }
