// The text dumper's netlist file: the version header, the device options, the atom
// blocks in dump order, the test-mode term lists and the constraints side file.
#include <algorithm>
#include <cstdio>
#include <ostream>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_constraints_mgr.h"
#include "cdb_netlist_sys.h"
#include "cut_atom_dumper_impl.h"
#include "fio/fio_file.h"
#include "fio/fio_ostream.h"
#include "fio/fio_path.h"
#include "gen/gen_debug_file.h"
#include "msg_helpers_sys.h"
#include "ver/ver_version.h"

namespace {

// The child netlists of the netlist's hierarchy atoms, in the netlist's order.
template <class VISIT>
void for_each_child_netlist(CDB_ATOM_NETLIST const& netlist, VISIT visit) {
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::LOCAL))
    if (atom->is_blackbox())
      if (CDB_ATOM_NETLIST const* child = atom->as_blackbox()->get_child_netlist()) visit(child);
}

void append_atoms(CDB_ATOM_NETLIST const& netlist, std::vector<CDB_ATOM_NODE const*>& atoms) {
  for (CDB_ATOM_NODE const* atom : netlist.nodes(CDB_TRAVERSE::LOCAL)) atoms.push_back(atom);
}

// Sorted by path to the root as cut_order_atom_nodes_by_hpath orders them, each path
// made once.
void sort_by_hpath(std::vector<CDB_ATOM_NODE const*>& atoms) {
  std::vector<std::pair<std::string, CDB_ATOM_NODE const*>> keyed;
  keyed.reserve(atoms.size());
  for (CDB_ATOM_NODE const* atom : atoms) keyed.emplace_back(cut_atom_hpath_sort_key(*atom), atom);
  std::sort(keyed.begin(), keyed.end(), [](auto const& a, auto const& b) { return a.first < b.first; });
  std::transform(keyed.begin(), keyed.end(), atoms.begin(), [](auto const& entry) { return entry.second; });
}

}  // namespace

std::FILE* CUT_ATOM_DUMPER_OLD_IMPL::test_file_i = nullptr;
std::FILE* CUT_ATOM_DUMPER_OLD_IMPL::test_file_o = nullptr;
std::FILE* CUT_ATOM_DUMPER_OLD_IMPL::test_file_pins = nullptr;

void CUT_ATOM_DUMPER_OLD_IMPL::dump_atom_netlist(FIO_PATH const& path, CDB_ATOM_NETLIST* netlist,
                                                 bool dump_device_options, bool dump_constraints) {
  if (m_options.test_mode_dump) open_test_files();
  std::string const file = path.fullpath();
  msg_vdebug_impl(2, "Dumping atom netlist to %s", file.c_str());
  FIO_OFSTREAM out(file, 0, FIO_OFSTREAM::MODE::REPLACE);
  if (out.is_open()) write_dump(out, netlist, dump_device_options);
  if (!out.close()) msg_vdebug_impl(2, "Atom dumper could not write to \"%s\".  Read-only?", file.c_str());
  if (m_options.test_mode_dump) close_test_files();
  if (dump_constraints && netlist) dump_constraints_file(file, *netlist);
}

void CUT_ATOM_DUMPER_OLD_IMPL::write_dump(std::ostream& out, CDB_ATOM_NETLIST* netlist, bool dump_device_options) {
  out << "Version:\n\t" << ver_get_full_version_for_reports(true) << "\n\n";
  if (dump_device_options && chip()) chip()->dump_chip_device_options(out);
  if (!netlist) {
    msg_vdebug_impl(2, "Atom Netlist does not exist...skipping dump.");
    return;
  }
  std::vector<CDB_ATOM_NODE const*> const atoms = dump_order(*netlist);
  out << "\n****************************\n******Individual Atoms******\n****************************\n\n";
  for (CDB_ATOM_NODE const* atom : atoms) dump_atom(out, atom);
}

// The netlist's atoms, then those of the child netlists from a stack: the child
// netlist pushed last is written next, and its own children before its siblings.
std::vector<CDB_ATOM_NODE const*> CUT_ATOM_DUMPER_OLD_IMPL::dump_order(CDB_ATOM_NETLIST const& netlist) const {
  std::vector<CDB_ATOM_NODE const*> atoms;
  append_atoms(netlist, atoms);
  if (m_options.traverse_through_blackboxes) {
    std::vector<CDB_ATOM_NETLIST const*> pending;
    auto const push = [&](CDB_ATOM_NETLIST const* child) { pending.push_back(child); };
    for_each_child_netlist(netlist, push);
    while (!pending.empty()) {
      CDB_ATOM_NETLIST const* child = pending.back();
      pending.pop_back();
      append_atoms(*child, atoms);
      for_each_child_netlist(*child, push);
    }
  }
  if (m_options.sort_netlist_by_atom_hpath) sort_by_hpath(atoms);
  return atoms;
}

// The term lists keep their fixed names in the working directory, where regression
// scripts read them. One that is refused (a link, a named pipe, a directory, a directory
// not writable) gives one warning naming it, and the dump goes on without term lists:
// those already opened are removed again.
void CUT_ATOM_DUMPER_OLD_IMPL::open_test_files() {
  std::pair<std::FILE**, char const*> const lists[] = {
      {&test_file_i, "test_file_i.txt"}, {&test_file_o, "test_file_o.txt"}, {&test_file_pins, "test_file_pins.txt"}};
  for (auto const& [file, name] : lists) {
    *file = gen_open_debug_file(name);
    if (*file) continue;
    close_test_files();
    for (auto const& [opened, opened_name] : lists) {
      if (opened == file) break;
      std::remove(opened_name);
    }
    return;
  }
}

void CUT_ATOM_DUMPER_OLD_IMPL::close_test_files() {
  for (std::FILE** file : {&test_file_i, &test_file_o, &test_file_pins}) {
    FIO_FILE_SYSTEM::fclose(*file);
    *file = nullptr;
  }
}

void CUT_ATOM_DUMPER_IMPL::dump_constraints_file(std::string const& dump_path, CDB_ATOM_NETLIST const& netlist) {
  CDB_NETLIST_CONSTRAINTS const constraints = CDB_CONSTRAINTS_MGR::get(&netlist);
  if (constraints.empty()) return;
  FIO_OFSTREAM out(dump_path + ".constraints", 0, FIO_OFSTREAM::MODE::REPLACE);
  constraints.dump(out);
  out.close();
}
