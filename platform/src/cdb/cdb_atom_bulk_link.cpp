// Linking input terms in bulk: link nodes a run at a time, no lock while linking.
#include "cdb/cdb_atom_bulk_link.h"

#include <atomic>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_term.h"
#include "cdb_atom_store.h"

CDB_ATOM_BULK_LINKER::~CDB_ATOM_BULK_LINKER() {
  if (m_used < m_size) CDB_ATOM_STORE::instance().give_back_links(m_run + m_used, m_size - m_used);
}

std::uint32_t CDB_ATOM_BULK_LINKER::next_link() {
  if (m_used == m_size) {
    CDB_ATOM_STORE::instance().take_links(m_run, RUN);
    m_used = 0;
    m_size = RUN;
  }
  return m_run[m_used++];
}

void CDB_ATOM_BULK_LINKER::append_within(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM& load) {
  KASSERT(load.m_source == 0);
  source.append_link(load, next_link());
}

void CDB_ATOM_BULK_LINKER::append(CDB_ATOM_OTERM& source, CDB_ATOM_ITERM& load) {
  append_within(source, load);
  CDB_ATOM_NETLIST* const driver = source.get_atom()->get_parent_netlist();
  CDB_ATOM_NETLIST* const loaded = load.get_atom()->get_parent_netlist();
  if (driver == loaded) return;
  // Netlists are shared between threads here, so their counts are counted atomically.
  if (driver) std::atomic_ref(driver->m_external_links).fetch_add(1, std::memory_order_relaxed);
  if (loaded) std::atomic_ref(loaded->m_external_links).fetch_add(1, std::memory_order_relaxed);
}
