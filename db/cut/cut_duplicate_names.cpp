// Consistency checks: instance names unique across a netlist and its child netlists.
#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cfg/cfg.h"
#include "cut_atom_dumper_sys.h"
#include "cut_misc_sys.h"
#include "cut_util_sys.h"
#include "fio/fio_path.h"
#include "gen/gen_profile.h"
#include "hdb/hdb_instance_name.h"
#include "ktl_hash_lite_sys.h"
#include "msg/msg_internal_error.h"

namespace {

using SEEN_ATOMS = KTL_HASH_LITE<HDB_INSTANCE_NAME const*, CDB_ATOM_NODE const*>;
using SEEN_OTERMS = KTL_HASH_LITE<HDB_INSTANCE_NAME const*, CDB_ATOM_OTERM const*>;

// Nothing to compare: no netlist, or at most one atom in it.
bool too_small_to_check(CDB_ATOM_NETLIST const* netlist) {
  // The null test must come first because size() is called through the pointer. Both checks return
  // when this is true, so past that point they can dereference the netlist.
  return !netlist || netlist->size(CDB_TRAVERSE::RAW) <= 1;
}

// Ports and black boxes are passed over; unnamed atoms and terms share no name.
bool is_checked(CDB_ATOM_NODE const& atom) { return !atom.is_port() && !atom.is_blackbox(); }

// A null name becomes an empty string, so callers can take c_str() of the result unconditionally.
// The oterm report needs this, because a named oterm may sit on an unnamed atom.
std::string short_hpath(HDB_INSTANCE_NAME const* name) {
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
}

// Before the report stops the run, the chip's whole netlist goes to "fitter_end.dump"
// when INI cut_atom_dump_on_duplicate_names asks for it.
void dump_when_asked(CDB_ATOM_NODE const& atom) {
  if (!cfg_is_on("cut_atom_dump_on_duplicate_names")) return;
  CUT_ATOM_DUMPER dumper(atom.get_chip_db_entry());
  dumper.dump_current_atom_netlist(FIO_PATH("fitter_end.dump"), true, true);
}

// The dump has to precede the error, which ends the run; a dump placed after it would not be
// written.
void report_duplicate(CDB_ATOM_NODE const& atom, std::string const& text) {
  dump_when_asked(atom);
  KINTERNAL_ERROR(text);
}

}  // namespace

void CUT_UTIL::check_duplicate_atom_names(CDB_ATOM_NETLIST const* netlist) {
  GEN_PROFILE_SCOPE const scope("CUT", "CUT_UTIL::check_duplicate_atom_names", 0x7fffffff);
  if (too_small_to_check(netlist)) return;
  SEEN_ATOMS seen;
  // A return inside the lambda skips only the current atom, and the walk goes on with the next
  // one.
  CUT_MISC::for_each_atom(*netlist, [&](CDB_ATOM_NODE const& atom) {
    if (!is_checked(atom)) return;
    HDB_INSTANCE_NAME const* name = atom.get_instance_name();
    if (!name) return;
    // try_emplace leaves an existing entry untouched, so on a clash entry->second is still the
    // first atom that had the name. If atoms 7 and 12 share one, 7 is stored, 12 fails to insert,
    // and the message gives 12 and then 7.
    auto const [entry, inserted] = seen.try_emplace(name, &atom);
    if (inserted) return;
    report_duplicate(atom, BREVANT::fmt_sprintf("Found duplicate atoms with name %s!  Atom IDs = %d and %d.",
                                                short_hpath(name).c_str(), atom.get_id(), entry->second->get_id()));
  });
}

// The map is local to this check, so an oterm is compared with other oterms and not with atom
// names. It spans the whole walk, so a clash may involve two different atoms.
void CUT_UTIL::check_duplicate_oterm_names(CDB_ATOM_NETLIST const* netlist) {
  GEN_PROFILE_SCOPE const scope("CUT", "CUT_UTIL::check_duplicate_oterm_names", 0x7fffffff);
  if (too_small_to_check(netlist)) return;
  SEEN_OTERMS seen;
  CUT_MISC::for_each_atom(*netlist, [&](CDB_ATOM_NODE const& atom) {
    if (!is_checked(atom)) return;
    for (CDB_ATOM_OTERM const* oterm : atom.coterms()) {
      // Unconnected oterms are dropped before their name is read, so they can repeat a name
      // without a report.
      if (!cdb_is_connected(oterm, CDB_TRAVERSE::RAW)) continue;
      HDB_INSTANCE_NAME const* name = oterm->get_instance_name();
      if (!name) continue;
      if (seen.try_emplace(name, oterm).second) continue;
      report_duplicate(atom, BREVANT::fmt_sprintf("Found more than one oterm with the name %s on atom %s, ID = %d",
                                                  short_hpath(name).c_str(),
                                                  short_hpath(atom.get_instance_name()).c_str(), atom.get_id()));
    }
  });
}
