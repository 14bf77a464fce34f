#pragma once
// The routing constraints writer: the routed signals of a compiled netlist, written
// as a text file a person can read, one block per signal:
//
//   # Routing constraints for device DUS-D4-F484-C6
//
//   signal "clk~input" {
//     driver "clk~input" o
//     route 101 102 103
//     sink "q[0]" clk
//     sink "q[1]" clk
//   }
//
// A signal is an output term that has routing; its name is the term's own
// instance name, else its atom's path followed by "|" and the port when the atom
// has several outputs, else the atom's path. Drivers and sinks name their atom's
// path and the primitive's port, with the index in brackets when the port has
// several bits. Signals come in netlist order, sinks in fan-out order, routing
// elements in routing order; the same netlist always gives the same text.
//
// A run: set the chip entry, collect the routing constraints of its netlist,
// write them to a file, close the file. Writing goes to a temporary file beside
// the target that replaces it only when complete.
#include <cstdint>
#include <string>
#include <vector>

#include "cdb/cdb_atom_routing.h"
#include "fio/fio_path.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_OTERM;
class CDB_CHIP_DB_ENTRY;

// What collecting keeps of each signal.
enum RCF_DETAIL : int {
  RCF_DETAIL_SIGNALS = 0,   // the signal's name and driver
  RCF_DETAIL_ROUTING = 1,   // and its routing elements
  RCF_DETAIL_SINKS = 2,     // and every input it reaches
};

// Options of write_all_routing_constraints_to_file.
enum RCF_WRITE_OPTIONS : int {
  RCF_WRITE_NO_HEADER = 1,  // leave out the header comment
};

class RCF_DRL_RCF_WRAPPER {
 public:
  RCF_DRL_RCF_WRAPPER() = default;
  RCF_DRL_RCF_WRAPPER(RCF_DRL_RCF_WRAPPER const&) = delete;
  RCF_DRL_RCF_WRAPPER& operator=(RCF_DRL_RCF_WRAPPER const&) = delete;

  // Each signal block written afterwards begins with comment lines that give the
  // signal as register-transfer assignments ("# assign <sink>.<port> = <driver>.<port>").
  void dump_rtl() { m_rtl = true; }
  // The compiled design whose signals are written; its device names the file's header.
  // With `require_installed_part`, a chip entry whose part is not an installed
  // catalogue part is refused (false).
  bool set_chip_entry(CDB_CHIP_DB_ENTRY const* entry, bool require_installed_part);
  // <project directory>/<revision>.rcf of the settings manager's open project;
  // an empty path when no project is open.
  FIO_PATH get_default_file_path() const;

  // Gathers the routed signals of the netlist, which must be the chip entry's (or
  // a netlist inside it). `for_vkm` also takes hidden signals, which a file for the
  // timing model needs and a user's file leaves out. False when there is no chip
  // entry, the netlist is not its own, or no signal has routing.
  bool collect_routing_constraints(CDB_ATOM_NETLIST const* netlist, bool for_vkm, int detail);
  // Writes the collected signals to the path; `max_signals` 0 writes them all.
  // `for_vkm` and the netlist must be those collected. False, with the reason in
  // get_last_error(), when nothing was collected for them or the file cannot be
  // written; an existing file is then left as it was.
  bool write_all_routing_constraints_to_file(std::string const& path, bool for_vkm, unsigned max_signals,
                                             CDB_ATOM_NETLIST const* netlist, int options);
  // Ends the run's file: with `keep` the file written to the path stays, otherwise
  // it is removed. True when the path is this writer's file and it is kept.
  bool close_file(bool keep, std::string const& path);

  std::size_t get_signal_count() const { return m_signals.size(); }
  std::string const& get_last_error() const { return m_last_error; }

 private:
  struct SIGNAL {
    CDB_ATOM_OTERM const* driver;
    CDB_ATOM_ROUTING routing;
  };
  void collect(CDB_ATOM_NETLIST const& netlist, bool for_vkm);
  void append_signal(std::string& out, SIGNAL const& signal) const;
  bool fail(std::string reason);

  bool m_rtl = false;
  CDB_CHIP_DB_ENTRY const* m_entry = nullptr;
  CDB_ATOM_NETLIST const* m_netlist = nullptr;
  bool m_for_vkm = false;
  int m_detail = RCF_DETAIL_SINKS;
  std::vector<SIGNAL> m_signals;
  std::string m_written;
  std::string m_last_error;
};

// Makes a writer; null when none can be made. The caller deletes it with
// rcf_drl_rcf_wrapper_delete.
RCF_DRL_RCF_WRAPPER* rcf_drl_rcf_wrapper_factory();
void rcf_drl_rcf_wrapper_delete(RCF_DRL_RCF_WRAPPER* writer);
