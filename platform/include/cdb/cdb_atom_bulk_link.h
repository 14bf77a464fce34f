#pragma once
// Connecting many input terms on several threads at once (a design being loaded). Each
// thread links through a linker of its own, which takes link nodes from the store a run
// at a time, so linking takes no lock; the caller gives each output term's fan-outs to
// one linker, in the order its list keeps.
#include <cstdint>

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;

class CDB_ATOM_BULK_LINKER {
 public:
  CDB_ATOM_BULK_LINKER() = default;
  CDB_ATOM_BULK_LINKER(CDB_ATOM_BULK_LINKER const&) = delete;
  CDB_ATOM_BULK_LINKER& operator=(CDB_ATOM_BULK_LINKER const&) = delete;
  // Gives the nodes of its run not used back to the store.
  ~CDB_ATOM_BULK_LINKER();

  // Links the input term, which has no source, at the end of the output term's list:
  // what source.insert_fanout(&load) does, without the lock. No other thread may link to
  // the same output term or input term meanwhile.
  void append(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM& load);
  // The same for terms the caller knows to be of atoms of one netlist: no connection
  // leaves a netlist, so neither atom is read.
  void append_within(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM& load);

 private:
  std::uint32_t next_link();

  static constexpr std::uint32_t RUN = 1024;
  std::uint32_t m_run[RUN];
  std::uint32_t m_used = 0;
  std::uint32_t m_size = 0;
};
