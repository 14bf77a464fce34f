#pragma once
// A legality plug-in: checks the atoms of the types it lists in place of the visitor
// core. Plug-ins live in the legality plug-in library, which registers each through
// CUT_ATOM_LEGALITY::add_plugin; the registry owns them from then on and deletes them
// at process exit, when the plug-in library's own statics may already be gone: a
// plug-in's destructor must not touch them. A plug-in reaches the front end's verdict
// and posting calls through get_impl() (h/cut_atom_legality_impl_sys.h).
#include <cstdint>

#include "cut_export_sys.h"

class CDB_ATOM_NODE;
class CUT_ATOM_LEGALITY;

class CUT_EXPORT CUT_ATOM_LEGALITY_PLUGIN {
 public:
  virtual ~CUT_ATOM_LEGALITY_PLUGIN() = default;
  // True when the atom is legal; the plug-in posts its own messages.
  virtual bool evaluate_atom(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom) = 0;

  // The atom types (CDB_ATOM_TYPE values) this plug-in checks, filled before it
  // registers itself.
  std::uint16_t const* supported_atom_types = nullptr;
  std::uint32_t num_supported_atom_types = 0;
};
