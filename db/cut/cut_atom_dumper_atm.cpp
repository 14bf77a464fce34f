// The dumper of the families whose atoms keep their parameters in the store: the
// store writes its own netlist file.
#include "cdb/cga_atm_file.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cut_atom_dumper_impl.h"
#include "fio/fio_path.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_namespace.h"
#include "msg/msg_internal_error.h"

// Hands a whole netlist to the store's file writer and turns to the text dumper just for single
// atoms. The netlist dump needs the current name manager and its CAP instance, and raises an
// internal error before writing if either is absent. The text dumper is made at the first request
// for an atom and kept, so its options are those in force at that moment.
CUT_ATOM_DUMPER_ATM_IMPL::CUT_ATOM_DUMPER_ATM_IMPL(CDB_CHIP_DB_ENTRY* chip) : CUT_ATOM_DUMPER_IMPL(chip) {}

CUT_ATOM_DUMPER_ATM_IMPL::~CUT_ATOM_DUMPER_ATM_IMPL() = default;

void CUT_ATOM_DUMPER_ATM_IMPL::dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool,
                                                 bool dump_constraints) {
  GEN_PROFILE_SCOPE const scope("CUT", "CUT_ATOM_DUMPER_IMPL::dump_atom_netlist", 2147483647);
  HDB_NAME_MGR* name_mgr = hdb_get_current_name_mgr();
  if (!name_mgr) KINTERNAL_ERROR("name_mgr != 0");
  HDB_NAMESPACE const* cap_inst = name_mgr->get_cap_inst();
  if (!cap_inst) KINTERNAL_ERROR("cap_inst != 0");
  std::string const file = path.fullpath();
  DEV_FAMILY_ENUM const family = CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW(chip()).get_internal_family_enum();
  cga_write_atm_file(file.c_str(), nullptr, chip(), family, cap_inst, netlist, CGA_ATM_FILE_INTENDED_USE_DEBUG_DUMP,
                     CGA_ATM_FILE_CONTENT_TYPE_FULL, false, false);
  // Constraints are written after the netlist file and need a netlist to describe, whereas the
  // store's writer above is called even with a null one.
  if (dump_constraints && netlist) dump_constraints_file(file, *netlist);
}

void CUT_ATOM_DUMPER_ATM_IMPL::dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom) {
  if (!m_block_writer) m_block_writer = std::make_unique<CUT_ATOM_DUMPER_OLD_IMPL>(chip());
  m_block_writer->dump_atom(out, atom);
}
