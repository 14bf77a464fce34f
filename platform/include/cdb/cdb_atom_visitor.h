#pragma once
// The atom visitor: CDB_ATOM_NODE::accept calls the operation that fits the atom's kind.
class CDB_ATOM_NODE;
class CDB_ATOM_BLACKBOX;
class CDB_ATOM_BOUNDARY_PORT;
class CDB_ATOM_DYNAMIC;

class CDB_ATOM_VISITOR {
 public:
  virtual ~CDB_ATOM_VISITOR() = default;
  // Black boxes and port atoms: nothing by default.
  virtual void visit_atom_blackbox(CDB_ATOM_BLACKBOX*) {}
  virtual void visit_atom_boundary_port(CDB_ATOM_BOUNDARY_PORT*) {}
  // Dynamic atoms: default_visit unless overridden.
  virtual void visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom);
  // Ordinary atoms: nothing by default.
  virtual void default_visit(CDB_ATOM_NODE*) {}
};
