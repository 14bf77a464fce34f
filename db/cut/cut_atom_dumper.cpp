#include "cut_atom_dumper_sys.h"

#include <fstream>
#include <vector>

#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_constraints_mgr.h"
#include "cdb_atom_netlist_sys.h"
#include "cdb_netlist_sys.h"
#include "fio/fio_path.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "ver/ver_version.h"

class CUT_ATOM_DUMPER_IMPL {
 public:
  explicit CUT_ATOM_DUMPER_IMPL(CDB_CHIP_DB_ENTRY* chip) : m_chip(chip) {}
  CDB_CHIP_DB_ENTRY* chip() const { return m_chip; }

  static void write_atom(std::ostream& out, CDB_ATOM_NODE const* atom) {
    out << "- ATOM ------------------------\n";
    atom->dump(out);
    out << "\n";
  }

  void dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool dump_constraints) const {
    std::string const file = path.fullpath();
    msg_vdebug_impl(2, "Dumping atom netlist to %s", file.c_str());
    if (std::ofstream out(file, std::ios::trunc); !out) {
      msg_vdebug_impl(2, "Atom dumper could not write to \"%s\".  Read-only?", file.c_str());
    } else {
      write_dump(out, netlist);
    }
    if (dump_constraints && netlist) write_constraints(file + ".constraints", *netlist);
  }

 private:
  static void write_dump(std::ostream& out, CDB_ATOM_NETLIST* netlist) {
    char const* version = ver_get_version_name(ver_get_current_version_index_number());
    out << "Version:\n\t" << (version ? version : "") << "\n\n";
    if (!netlist) {
      msg_vdebug_impl(2, "Atom Netlist does not exist...skipping dump.");
      return;
    }
    out << "\n****************************\n******Individual Atoms******\n****************************\n\n";
    for (CDB_ATOM_NODE const* atom : dump_order(*netlist)) write_atom(out, atom);
  }

  // The netlist's atoms, then the child netlists' atoms: the child netlist pushed
  // last is written next.
  static std::vector<CDB_ATOM_NODE const*> dump_order(CDB_ATOM_NETLIST const& netlist) {
    std::vector<CDB_ATOM_NODE const*> atoms;
    std::vector<CDB_ATOM_NETLIST const*> pending{&netlist};
    while (!pending.empty()) {
      CDB_ATOM_NETLIST const* current = pending.back();
      pending.pop_back();
      for (CDB_ATOM_NODE const* atom : current->nodes(CDB_TRAVERSE::LOCAL)) {
        atoms.push_back(atom);
        if (atom->is_blackbox())
          if (CDB_ATOM_NETLIST const* child = atom->as_blackbox()->get_child_netlist()) pending.push_back(child);
      }
    }
    return atoms;
  }

  static void write_constraints(std::string const& file, CDB_ATOM_NETLIST const& netlist) {
    CDB_NETLIST_CONSTRAINTS const constraints = CDB_CONSTRAINTS_MGR::get(&netlist);
    if (constraints.empty()) return;
    std::ofstream out(file, std::ios::trunc);
    constraints.dump(out);
  }

  CDB_CHIP_DB_ENTRY* m_chip;
};

CUT_ATOM_DUMPER::CUT_ATOM_DUMPER(CDB_CHIP_DB_ENTRY* chip) : m_impl(new CUT_ATOM_DUMPER_IMPL(chip)) {}

CUT_ATOM_DUMPER::~CUT_ATOM_DUMPER() { delete m_impl; }

void CUT_ATOM_DUMPER::dump_current_atom_netlist(FIO_PATH const& path, bool dump_device_options,
                                                bool dump_constraints) {
  if (!m_impl->chip()) KINTERNAL_ERROR("m_chip");
  dump_atom_netlist(path, m_impl->chip()->get_atom_netlist(), dump_device_options, dump_constraints);
}

void CUT_ATOM_DUMPER::dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist, bool,
                                        bool dump_constraints) {
  m_impl->dump_atom_netlist(path, netlist, dump_constraints);
}

void CUT_ATOM_DUMPER::dump_atom(std::ostream& out, CDB_ATOM_NODE const* atom) { m_impl->write_atom(out, atom); }
