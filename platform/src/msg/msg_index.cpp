/*
 * Keeps two tables under one mutex: the suppressed message ids, and the post type each registered
 * id has. The suppressed set is read from the configuration at construction and on a reload, and
 * single ids can be switched in between. MSG_ID_REGISTRAR enters a group of ids in the default
 * index for as long as it lives.
 */
#include "msg/msg_index.h"

#include <cctype>
#include <string>

#include "cfg/cfg.h"
#include "msg/msg_internal_error.h"

MSG_INDEX::MSG_INDEX() { reload_suppression(); }

MSG_INDEX* MSG_INDEX::get_default_index() {
  static MSG_INDEX index;
  return &index;
}

bool MSG_INDEX::is_suppressed(unsigned id) const {
  std::lock_guard lock(m_mutex);
  return m_suppressed.count(id) != 0;
}

void MSG_INDEX::set_suppressed(unsigned id, bool suppressed) {
  std::lock_guard lock(m_mutex);
  if (suppressed)
    m_suppressed.insert(id);
  else
    m_suppressed.erase(id);
}

void MSG_INDEX::reload_suppression() {
  // The configuration is read before the lock is taken, so the mutex is not held during that call.
  std::string const list = cfg_get_value("suppress_message_ids");
  std::lock_guard lock(m_mutex);
  // Ids switched through set_suppressed are forgotten here too.
  m_suppressed.clear();
  unsigned long value = 0;
  bool in_number = false;
  // Whatever is not a digit ends a number, and the added space ends the last one: 12,34 gives the
  // ids 12 and 34.
  for (char const c : list + " ") {
    if (std::isdigit(static_cast<unsigned char>(c))) {
      value = value * 10 + static_cast<unsigned>(c - '0');
      in_number = true;
    } else if (in_number) {
      m_suppressed.insert(static_cast<unsigned>(value));
      value = 0;
      in_number = false;
    }
  }
}

void MSG_INDEX::register_id(unsigned id, MSG_POST_TYPE type) {
  std::lock_guard lock(m_mutex);
  // The first registration stays in the table when an id comes a second time.
  if (!m_types.emplace(id, type).second)
    KINTERNAL_ERROR("message id " + std::to_string(id) + " is registered twice");
}

void MSG_INDEX::unregister_id(unsigned id) {
  std::lock_guard lock(m_mutex);
  m_types.erase(id);
}

std::optional<MSG_POST_TYPE> MSG_INDEX::get_registered_type(unsigned id) const {
  std::lock_guard lock(m_mutex);
  auto const it = m_types.find(id);
  if (it == m_types.end()) return std::nullopt;
  return it->second;
}

std::size_t MSG_INDEX::registered_count() const {
  std::lock_guard lock(m_mutex);
  return m_types.size();
}

// The ids array must outlive the registrar, whose destructor reads it again; the types are read
// only here.
MSG_ID_REGISTRAR::MSG_ID_REGISTRAR(unsigned const* ids, MSG_POST_TYPE const* types,
                                   std::size_t count)
    : m_ids(ids), m_count(count) {
  auto* index = MSG_INDEX::get_default_index();
  for (std::size_t i = 0; i < count; ++i) index->register_id(ids[i], types[i]);
}

MSG_ID_REGISTRAR::~MSG_ID_REGISTRAR() {
  auto* index = MSG_INDEX::get_default_index();
  for (std::size_t i = 0; i < m_count; ++i) index->unregister_id(m_ids[i]);
}
