/*
 * Keeps side tables that attach symbols to netlist atoms and their ports: key and value pairs per
 * atom, and a symbol list per port. Each call first turns its atom or port into a key, then takes
 * the one lock that guards both tables. Atom keys hold the handle's id and generation, so an id
 * under another generation has separate entries.
 */
#include "a2c/a2c_interface.h"

#include <algorithm>
#include <atomic>

#include "cdb/cdb_atom_node.h"
#include "msg/msg_internal_error.h"

namespace {
std::atomic<A2C_INTERFACE*> l_instance{nullptr};
}

// The direction flag picks the cast, so it must match the real kind of the term.
CDB_ATOM_NODE const* A2C_PORT::get_atom() const {
  if (!m_term) KINTERNAL_ERROR("term != nullptr");
  return m_is_input ? static_cast<CDB_ATOM_ITERM const*>(m_term)->get_atom()
                    : static_cast<CDB_ATOM_OTERM const*>(m_term)->get_atom();
}

A2C_INTERFACE* A2C_INTERFACE::get_or_create_instance() {
  static A2C_INTERFACE instance;
  l_instance = &instance;
  return &instance;
}

// Null until get_or_create_instance has run; this call does not create the instance.
A2C_INTERFACE* A2C_INTERFACE::get_instance() { return l_instance; }

bool A2C_INTERFACE::exists() { return l_instance != nullptr; }

A2C_INTERFACE::ATOM_KEY A2C_INTERFACE::key_of(CDB_ATOM_NODE const* atom) {
  if (!atom) KINTERNAL_ERROR("atom != nullptr");
  CDB_ATOM_HANDLE const handle = atom->get_handle();
  return ATOM_KEY{handle.id, handle.generation};
}

A2C_INTERFACE::PORT_KEY A2C_INTERFACE::key_of(A2C_PORT port) {
  return PORT_KEY{key_of(port.get_atom()), port.get_term(), port.is_input()};
}

A2C_METADATA_LIST A2C_INTERFACE::get_atom_metadata(CDB_ATOM_NODE const* atom) const {
  ATOM_KEY const k = key_of(atom);
  std::lock_guard<std::mutex> guard(m_lock);
  auto const found = m_metadata.find(k);
  return found == m_metadata.end() ? A2C_METADATA_LIST() : found->second;
}

// The first match wins; an absent atom or key gives a default KSYM.
KSYM A2C_INTERFACE::get_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key) const {
  ATOM_KEY const k = key_of(atom);
  std::lock_guard<std::mutex> guard(m_lock);
  auto const found = m_metadata.find(k);
  if (found == m_metadata.end()) return KSYM();
  for (auto const& [entry_key, value] : found->second)
    if (entry_key == key) return value;
  return KSYM();
}

void A2C_INTERFACE::set_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key, KSYM value) {
  ATOM_KEY const k = key_of(atom);
  std::lock_guard<std::mutex> guard(m_lock);
  // Appends without looking for the key: after (k, a) and (k, b), a keyed lookup gives a, while
  // the full list holds both. To change a value, delete the key first.
  m_metadata[k].emplace_back(key, value);
}

void A2C_INTERFACE::delete_atom_metadata(CDB_ATOM_NODE const* atom, KSYM key) {
  ATOM_KEY const k = key_of(atom);
  std::lock_guard<std::mutex> guard(m_lock);
  auto const found = m_metadata.find(k);
  if (found == m_metadata.end()) return;
  std::erase_if(found->second, [key](auto const& entry) { return entry.first == key; });
  // Drops the atom's entry with its last pair, so no empty list stays behind.
  if (found->second.empty()) m_metadata.erase(found);
}

std::vector<KSYM> A2C_INTERFACE::get_atom_mapping(A2C_PORT port) const {
  PORT_KEY const k = key_of(port);
  std::lock_guard<std::mutex> guard(m_lock);
  auto const found = m_mappings.find(k);
  return found == m_mappings.end() ? std::vector<KSYM>() : found->second;
}

void A2C_INTERFACE::set_atom_mapping(A2C_PORT port, KSYM symbol, bool replace) {
  PORT_KEY const k = key_of(port);
  std::lock_guard<std::mutex> guard(m_lock);
  std::vector<KSYM>& symbols = m_mappings[k];
  // With x and y stored, adding z leaves z alone if replacing, else x, y, z.
  if (replace) symbols.clear();
  symbols.push_back(symbol);
}

void A2C_INTERFACE::delete_atom_mapping(A2C_PORT port) {
  PORT_KEY const k = key_of(port);
  std::lock_guard<std::mutex> guard(m_lock);
  m_mappings.erase(k);
}
