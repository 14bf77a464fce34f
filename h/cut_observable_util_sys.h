#pragma once
// Observable output terms: an output term given to an atom so that tools can watch one
// of its internal signals, named by a synthesized name under the atom's name and
// carrying the observable mark.
#include "cdb/cdb_atom_visitor.h"
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;

// The visitor cut_add_observable_oterms runs; it changes no atom.
class CUT_EXPORT CUT_OBSERVABLE_UTIL : public CDB_ATOM_VISITOR {
 public:
  ~CUT_OBSERVABLE_UTIL() override = default;
  void default_visit(CDB_ATOM_NODE*) override {}
};

// Unless the atom (not null) has an output term of the type and index: makes one,
// named "<prefix><index>" under the atom's name with the name type
// HDB_INSTANCE_NAME_FLAG::TYPE_OBSERVABLE, and marks it observable.
extern "C" CUT_EXPORT void cut_create_bus_style_observable_oterm(CDB_ATOM_NODE* atom, DB_OUTPUT_PORT_TYPE type,
                                                                 unsigned short index, char const* prefix);
// Runs the atom (not null) through a CUT_OBSERVABLE_UTIL.
extern "C" CUT_EXPORT void cut_add_observable_oterms(CDB_ATOM_NODE* atom);
