#pragma once
// The equation visitor: one stack object per output term, filling its equation. Black
// boxes, boundary ports and atoms without a member of their own get the visitor's own
// forms; dynamic atoms go by their atom type to the members cut_eqn_util_visits.def names.
#include "cdb/cdb_atom_visitor.h"
#include "cdb/cdb_eqn_info.h"
#include "cut_export_sys.h"
#include "lutmask/cdb_lutmask.h"

class CDB_ATOM_OTERM;
struct CUT_EQN_COMB_CELL_STRUCT;
struct CUT_EQN_FF_CELL_STRUCT;

class CUT_INTERNAL_API CUT_EQN_UTIL_IMPL : public CDB_ATOM_VISITOR {
 public:
  CUT_EQN_UTIL_IMPL(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eq, unsigned int port_type, int index)
      : m_oterm(oterm), m_eq(eq), m_port_type(port_type), m_index(index) {}
  ~CUT_EQN_UTIL_IMPL() override = default;

  // The instance name followed by the ports as .port(operand), for port index 0 only.
  void visit_atom_blackbox(CDB_ATOM_BLACKBOX* box) override;
  // INPUT(), OUTPUT(data) or BIDIR(data), for a term used as a data output only.
  void visit_atom_boundary_port(CDB_ATOM_BOUNDARY_PORT* port) override;
  void visit_atom_dynamic(CDB_ATOM_DYNAMIC* atom) override;
  // "EQUATION NOT SUPPORTED".
  void default_visit(CDB_ATOM_NODE* atom) override;

  // The equation of a Pellor-style logic cell's output term: its LUT function at the
  // combinational output, "SUM(", "CARRY(" or "SHARE(" a named sub-equation ")" at the
  // others. The logic-cell members of the families forward to it. Another output (a
  // design file may give one) is written as not supported, with a warning.
  void visit_atom_pellor_pgx_lcell_comb_common(CDB_ATOM_NODE* atom);
  // A register's output: "DFFEAS(" din, clk, aclr, a blank, ena, adata (sdata without
  // an adata term), aload, sclr, sload ")", " " for each unconnected input; another
  // output as the logic cell's.
  void visit_atom_pellor_pgx_ff_common(CDB_ATOM_NODE* atom);
  void write_foreign_output(CDB_ATOM_NODE* atom);
  // An I/O pad: "INPUT()", "BIDIR()" or "OUTPUT()" by its direction bits, else nothing.
  void visit_atom_io_pad_common(CDB_ATOM_NODE* atom);
  // "INPUT_BUFFER(" ("LVDS_INPUT_BUFFER(" with a connected ndata) the port groups of i
  // and ibar ")".
  void visit_atom_io_ibuf_common(CDB_ATOM_NODE* atom);
  // "OUTPUT_BUFFER." ("LVDS_OUTPUT_BUFFER." when obar drives something), the name of the
  // output the term is used as, "(" the port groups of its data, enable and termination
  // control inputs ")".
  void visit_atom_pellor_pgx_io_obuf_common(CDB_ATOM_NODE* atom);
  // A LUT-RAM's port B data out: its "MLAB_CELL(" sub-equation, registered when the
  // output is; other outputs get nothing.
  void visit_atom_generate_hram_eqn_common(CDB_ATOM_NODE* atom);

  // The family members (cut_eqn_util_duskavel.cpp, cut_eqn_util_wyvrel.cpp): most forward
  // to the members above; the RAM blocks get their family's "MEMORY(" equation.
  void visit_atom_duskavel_io_pad(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_io_ibuf(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_io_obuf(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_lcell_comb(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_duskavel_ff(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_io_pad(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_io_ibuf(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_io_obuf(CDB_ATOM_DYNAMIC* atom);
  // No equation: Wyvrel logic cells are left out, said once per process on the debug
  // channel.
  void visit_atom_wyvrel_lcell_comb(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_ff(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_ram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_wyvrel_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_lutram(CDB_ATOM_DYNAMIC* atom);
  void visit_atom_kestramo_ff(CDB_ATOM_DYNAMIC* atom);

 private:
  // The members the dispatch reaches (cut_eqn_util_visits.def) are declared here.

  // Logic cells (cut_eqn_util_pellor.cpp).
  void cut_set_comb_input_cells(CDB_ATOM_NODE* atom, CUT_EQN_COMB_CELL_STRUCT& cells,
                                CDB_EQN_INFO::SOURCE_RESOLVER source);
  void cut_create_bel_cout_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK a, CDB_LUTMASK b, CUT_EQN_COMB_CELL_STRUCT& cells,
                               CDB_ATOM_NODE* atom, CDB_ATOM_OTERM* oterm);
  void cut_create_bel_sumout_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK a, CDB_LUTMASK b, CUT_EQN_COMB_CELL_STRUCT& cells,
                                 CDB_ATOM_NODE* atom, CDB_ATOM_OTERM* oterm);
  void cut_create_bel_shareout_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK share, CUT_EQN_COMB_CELL_STRUCT& cells,
                                   CDB_ATOM_NODE* atom, CDB_ATOM_OTERM* oterm);
  void cut_create_bel_combout_eqn(CDB_EQN_INFO* eq, CDB_LUTMASK mask, CUT_EQN_COMB_CELL_STRUCT& cells,
                                  CDB_ATOM_NODE* atom, CDB_ATOM_OTERM* oterm);

  // Registers (cut_eqn_util_pellor.cpp).
  void cut_set_ff_input_cells(CDB_ATOM_NODE* atom, CUT_EQN_FF_CELL_STRUCT& cells,
                              CDB_EQN_INFO::SOURCE_RESOLVER source);

  CDB_ATOM_OTERM* m_oterm;
  CDB_EQN_INFO* m_eq;
  // Kept for the members.
  unsigned int m_port_type;
  int m_index;
};

// The censored form of an output term of an instance from an encrypted design file:
// "ZORP_FUNCTION(" the sources it depends on ")".
CUT_INTERNAL_API void cut_write_censored_eqn(CDB_ATOM_OTERM* oterm, CDB_EQN_INFO* eq);
