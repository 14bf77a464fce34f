// The text dumper's block of one atom: the banner line and the atom's own text dump.
#include <ostream>

#include "cdb/cdb_atom_node.h"
#include "cut_atom_dumper_impl.h"

void CUT_ATOM_DUMPER_OLD_IMPL::dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom) {
  if (!atom) return;
  out << "- ATOM ------------------------\n";
  atom->dump(out);
  out << "\n";
}
