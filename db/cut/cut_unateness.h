#pragma once
// The visitor that answers the unateness of one path through an atom, and the rows of
// its per-type tables.
#include <cstdint>

#include "cdb/cdb_atom_visitor.h"
#include "dsym/dsym_enums.h"
#include "lutmask/cdb_lutmask.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

// One row: the path (from, to) and its unateness. A table ends with a sentinel row
// whose from-port is its enumeration's bound.
template <class FROM, class TO>
struct CUT_UNATENESS_ROW {
  constexpr CUT_UNATENESS_ROW(int from_port, int to_port, CDB_UNATENESS_ENUM value)
      : from(static_cast<FROM>(from_port)), to(static_cast<TO>(to_port)), unateness(value) {}

  FROM from;
  TO to;
  CDB_UNATENESS_ENUM unateness;
};
using CUT_UNATENESS_TABLE = CUT_UNATENESS_ROW<DB_INPUT_PORT_TYPE, DB_OUTPUT_PORT_TYPE>;
using CUT_UNATENESS_TABLE_TO_BURIED = CUT_UNATENESS_ROW<DB_INPUT_PORT_TYPE, DB_BURIED_PORT_TYPE>;
using CUT_UNATENESS_TABLE_FROM_BURIED = CUT_UNATENESS_ROW<DB_BURIED_PORT_TYPE, DB_OUTPUT_PORT_TYPE>;
using CUT_UNATENESS_TABLE_TO_AND_FROM_BURIED = CUT_UNATENESS_ROW<DB_BURIED_PORT_TYPE, DB_BURIED_PORT_TYPE>;

class CUT_UNATENESS_VISITOR : public CDB_ATOM_VISITOR {
 public:
  CUT_UNATENESS_VISITOR();

  CDB_UNATENESS_ENUM get_unateness(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input, DB_OUTPUT_PORT_TYPE output);
  CDB_UNATENESS_ENUM get_unateness(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input, DB_BURIED_PORT_TYPE output);
  CDB_UNATENESS_ENUM get_unateness(CDB_ATOM_NODE* atom, DB_BURIED_PORT_TYPE input, DB_OUTPUT_PORT_TYPE output);
  CDB_UNATENESS_ENUM get_unateness(CDB_ATOM_NODE* atom, DB_BURIED_PORT_TYPE input, DB_BURIED_PORT_TYPE output);

  void visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) override;
  void default_visit(CDB_ATOM_NODE* atom) override;
  // The Duskavel family's atoms (cut_duskavel_unateness.cpp).
  virtual void visit_atom_duskavel_io_ibuf(CDB_ATOM_DYNAMIC* atom);
  virtual void visit_atom_duskavel_io_obuf(CDB_ATOM_DYNAMIC* atom);
  virtual void visit_atom_duskavel_lcell_comb(CDB_ATOM_DYNAMIC* atom);
  virtual void visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC* atom);
  virtual void visit_atom_duskavel_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_lutram(CDB_ATOM_DYNAMIC* atom);

 private:
  static CDB_UNATENESS_ENUM invert_unateness(CDB_UNATENESS_ENUM unateness);
  template <class FROM, class TO>
  static CDB_UNATENESS_ENUM get_unateness_entry_from_table(CUT_UNATENESS_ROW<FROM, TO> const* table, FROM from, TO to,
                                                           bool invert, bool* found);
  // An active-high port fed through an inversion, or an active-low port fed directly.
  static bool need_to_invert_unateness(CDB_ATOM_ITERM* iterm, DB_INPUT_PORT_TYPE port);
  // The first term of the port type that a signal drives, else the last one looked at.
  static CDB_ATOM_ITERM* get_connected_iterm_by_type(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE port);
  void generic_visit(CUT_UNATENESS_TABLE const* table, CUT_UNATENESS_TABLE_TO_BURIED const* to_buried,
                     CUT_UNATENESS_TABLE_FROM_BURIED const* from_buried,
                     CUT_UNATENESS_TABLE_TO_AND_FROM_BURIED const* to_and_from_buried);
  // The query's ends; the end a query does not use holds its enumeration's bound.
  void start(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE input, DB_BURIED_PORT_TYPE buried_input,
             DB_OUTPUT_PORT_TYPE output, DB_BURIED_PORT_TYPE buried_output);
  CDB_UNATENESS_ENUM finish(CDB_ATOM_NODE* atom);
  // Both terms are known and the atom says the output does not depend on the input.
  bool output_does_not_depend_on_input() const;
  CDB_UNATENESS_ENUM lcell_comb_unateness(CDB_ATOM_DYNAMIC const* atom, CDB_UNATENESS_ENUM start) const;

  std::uint8_t m_unateness;
  CDB_ATOM_OTERM* m_oterm = nullptr;
  CDB_ATOM_ITERM* m_iterm = nullptr;
  DB_INPUT_PORT_TYPE m_input_type;
  DB_OUTPUT_PORT_TYPE m_output_type;
  DB_BURIED_PORT_TYPE m_buried_input_type;
  DB_BURIED_PORT_TYPE m_buried_output_type;
};
