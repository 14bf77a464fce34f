// The OTP resolution pass of the post-synthesis flow: debug output, dumps for
// inspection and the consistency checks of the compilation's databases.
#include <string>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_atom_node_sys.h"
#include "cfg/cfg.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_dumper_sys.h"
#include "cut_post_syn_otp_sys.h"
#include "fio/fio_path.h"
#include "hdb/hdb_instance_name.h"
#include "kcu/kcu_chip_entry.h"
#include "khd/khd_db_entries.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {

// Walks the flattened chip netlist to check it and, when the debug switch is on, dumps atoms
// before and after that walk; it makes no edit of its own. The databases are reached from the
// compilation's facade: its design namespace leads to the database entries, and those to the chip
// entry, which serves both the dumper and the search. The netlist handed in by the caller is a
// separate input, read for the output-buffer report alone.
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

bool otp_debug_is_on() { return cfg_is_on("scl_resolve_otp_conversion_with_counter_debug"); }

CMP_FACADE const* compilation_facade() {
  KCU_FACADE_UTIL const* facade_util = KCU_FACADE_UTIL::get_instance();
  if (!facade_util) KINTERNAL_ERROR("facade_util != NULL");
  CMP_FACADE const* facade = facade_util->get_facade();
  if (!facade) KINTERNAL_ERROR("facade != NULL");
  return facade;
}

// Missing database entries stop here with an internal error, while a null chip entry is handed
// back; the search makes its own test for that.
CDB_CHIP_DB_ENTRY* compilation_chip_entry(CMP_FACADE const* facade) {
  CDB_DB_ENTRIES const* db_entries = CDB_CMP_ENTRY::get_db_entries(facade->get_design_namespace());
  if (!db_entries) KINTERNAL_ERROR("db_entries");
  return db_entries->get_chip_db_entry();
}

// The search selects no atom: its walk over the chip netlist only checks that the
// netlist holds no null atom.
CDB_ATOM_NODE* cut_resolve_otp_search_atom(CDB_ATOM_NETLIST*, bool& found) {
  found = false;
  msg_vdebug_impl(2, "%s", " Dump this way ");
  CDB_CHIP_DB_ENTRY* chip_entry = compilation_chip_entry(compilation_facade());
  if (!chip_entry) KINTERNAL_ERROR("chip_entry");
  CDB_ATOM_NETLIST* netlist = chip_entry->get_atom_netlist();
  if (otp_debug_is_on()) {
    CUT_ATOM_DUMPER(chip_entry).dump_atom_netlist(FIO_PATH("cut_dump_netlist_before_searching_otp_atom"), netlist,
                                                  true, true);
  }
  // A chip entry without a netlist is accepted: the check is skipped and the result is still null.
  if (netlist) {
    for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
      if (!atom) KINTERNAL_ERROR("*atom_iter != 0");
    }
  }
  return nullptr;
}

// Logs the path of each output buffer and insists that its data output 0 exists and has a load. A
// buffer without an instance name is logged with an empty path. Since the caller runs this only in
// debug mode, an unloaded buffer goes unnoticed otherwise.
void report_output_buffers(CDB_ATOM_NETLIST* netlist) {
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!atom->is_io_obuf()) continue;
    std::string path;
    if (HDB_INSTANCE_NAME const* name = atom->get_instance_name()) name->get_hpath_to_root(&path);
    msg_vdebug_impl(2, " io obuf found! : %s ", path.c_str());
    CDB_ATOM_OTERM const* oterm = atom->get_output_term_by_type(DB_OPORT_BUF_DATAOUT, 0);
    if (!oterm || !oterm->get_first_fanout(CDB_TRAVERSE::FLATTEN)) KINTERNAL_ERROR("atom_obuf_iterm !=0");
  }
}

}  // namespace

void cut_resolve_otp(CDB_ATOM_NETLIST* netlist, DEV_FAMILY_ENUM) {
  CMP_FACADE const* facade = compilation_facade();
  CDB_CHIP_DB_ENTRY* chip_entry = compilation_chip_entry(facade);
  std::string const name = facade->get_revision_name();
  msg_vdebug_impl(2, "%s", " Dumping atoms ");
  CUT_ATOM_DUMPER dumper(chip_entry);
  if (otp_debug_is_on()) {
    // The dump takes its name from the revision: "top" gives
    // "top.post_syn_otp_resolve_netlist_before_emulate", and the later dump drops the
    // "_before_emulate" ending.
    dumper.dump_current_atom_netlist(FIO_PATH(name + ".post_syn_otp_resolve_netlist_before_emulate"), true, true);
    msg_vdebug_impl(2, "%s", "Finished dumping atom");
  }
  bool found = false;
  cut_resolve_otp_search_atom(netlist, found);
  if (otp_debug_is_on() && netlist) report_output_buffers(netlist);
  msg_vdebug_impl(2, "%s", " Creating FV lcell ");
  if (otp_debug_is_on()) dumper.dump_current_atom_netlist(FIO_PATH(name + ".post_syn_otp_resolve_netlist"), true, true);
}

CDB_ATOM_NODE* cut_resolve_otp_ff_atom_factory(DEV_FAMILY_ENUM) { return nullptr; }
