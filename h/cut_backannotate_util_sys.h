#pragma once
// Output terms flagged for back-annotation: the atom visitor tools run for it.
#include "cdb/cdb_atom_visitor.h"
#include "cut_export_sys.h"

class CDB_ATOM_NODE;

// The visitor cut_flag_oterm_for_back_annotation runs; it changes no atom.
class CUT_EXPORT CUT_BACKANNOTATE_UTIL : public CDB_ATOM_VISITOR {
 public:
  ~CUT_BACKANNOTATE_UTIL() override = default;
  void default_visit(CDB_ATOM_NODE*) override {}
};

// Runs the atom (not null) through a CUT_BACKANNOTATE_UTIL.
extern "C" CUT_EXPORT void cut_flag_oterm_for_back_annotation(CDB_ATOM_NODE* atom);
