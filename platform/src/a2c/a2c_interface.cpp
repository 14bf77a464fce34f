#include "a2c/a2c_interface.h"

#include <atomic>

#include "cdb/cdb_atom_node.h"
#include "msg/msg_internal_error.h"

namespace {
std::atomic<A2C_INTERFACE*> l_instance{nullptr};
}

A2C_INTERFACE* A2C_INTERFACE::get_or_create_instance() {
  static A2C_INTERFACE instance;
  l_instance = &instance;
  return &instance;
}

A2C_INTERFACE* A2C_INTERFACE::get_instance() { return l_instance; }

bool A2C_INTERFACE::exists() { return l_instance != nullptr; }

A2C_INTERFACE::KEY A2C_INTERFACE::key_of(CDB_ATOM_NODE const* atom, KSYM key) {
  if (!atom) KINTERNAL_ERROR("atom != nullptr");
  CDB_ATOM_HANDLE const handle = atom->get_handle();
  return KEY{handle.id, handle.generation, key.get_value()};
}

KSYM A2C_INTERFACE::get_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key) const {
  KEY const k = key_of(atom, key);
  std::lock_guard<std::mutex> guard(m_lock);
  auto const found = m_metadata.find(k);
  return found == m_metadata.end() ? KSYM() : found->second;
}

void A2C_INTERFACE::set_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key, KSYM value) {
  KEY const k = key_of(atom, key);
  std::lock_guard<std::mutex> guard(m_lock);
  if (value.is_null())
    m_metadata.erase(k);
  else
    m_metadata[k] = value;
}
