// The plug-in library's legality plug-in and its entry.
#include "kfam_legality_plugin.h"

#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"

KFAM_LEGALITY_PLUGIN::KFAM_LEGALITY_PLUGIN() {
  supported_atom_types = m_types;
  num_supported_atom_types = sizeof(m_types) / sizeof(m_types[0]);
}

// The JTAG block's TMS, TCK and TDI come from input buffers' data outputs; its TDO only
// drives output buffers' or pseudo-differential outputs' data inputs; a block driving
// nothing is warned about.
void KFAM_LEGALITY_PLUGIN::check_jtag(CUT_ATOM_LEGALITY_IMPL* impl, CDB_ATOM_NODE* atom) {
  for (DB_INPUT_PORT_TYPE const port : {DB_IPORT_TMS, DB_IPORT_TCK, DB_IPORT_TDI}) {
    CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE(port, CDB_ATOM_IO_IBUF_ENUM, DB_OPORT_BUF_DATAOUT)
        .process(impl, atom);
  }
  CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE tdo(DB_OPORT_TDO);
  tdo.add_legal_destination(CDB_ATOM_IO_OBUF_ENUM, DB_IPORT_OBUF_DATAIN);
  tdo.add_legal_destination(CDB_ATOM_PSEUDO_DIFF_OUT_ENUM, DB_IPORT_IBUF_DATAIN);
  tdo.process(impl, atom);
  CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE(MSG_POST_WARNING).process(impl, atom);
}

// The front end hands over a legal verdict, which the rules clear for their errors.
bool KFAM_LEGALITY_PLUGIN::evaluate_atom(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom) {
  CUT_ATOM_LEGALITY_IMPL* const impl = legality->get_impl();
  check_jtag(impl, atom);
  return impl->is_legal();
}

void kfam_load_cut_atom_legality_plugins() { CUT_ATOM_LEGALITY::add_plugin(new KFAM_LEGALITY_PLUGIN()); }
