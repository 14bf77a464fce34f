#pragma once
// The visitor that sets the write-mode flags of the newer families' RAM atoms.
#include "cdb/cdb_atom_visitor.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CUT_INTERNAL_API CUT_RAM_SET_WRITE_MODE_UTIL : public CDB_ATOM_VISITOR {
 public:
  ~CUT_RAM_SET_WRITE_MODE_UTIL() override = default;
  void visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) override;
  void default_visit(CDB_ATOM_NODE*) override {}

  // The family is not consulted: every family's RAM follows one rule.
  void visit_atom_ec_common(CDB_ATOM_NODE* atom, DEV_FAMILY_ENUM family);
  void visit_atom_duskavel_ram(CDB_ATOM_NODE* atom) { visit_atom_ec_common(atom, DEV_FAMILY_DUSKAVEL); }
  void visit_atom_wyvrel_ram(CDB_ATOM_NODE* atom) { visit_atom_ec_common(atom, DEV_FAMILY_WYVREL); }
  void visit_atom_kestramo_ram(CDB_ATOM_NODE* atom) { visit_atom_ec_common(atom, DEV_FAMILY_KESTRAMO); }
  void visit_atom_freyamo_ram(CDB_ATOM_NODE* atom) { visit_atom_ec_common(atom, DEV_FAMILY_FREYAMO); }
};
