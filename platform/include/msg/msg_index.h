#pragma once
// The message index: every registered id with its type, and the ids whose
// infos and warnings are suppressed (INI value "suppress_message_ids", a list of
// ids separated by commas or blanks, read on first use).
#include <cstddef>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "msg/msg_post.h"

class MSG_INDEX {
 public:
  static MSG_INDEX* get_default_index();

  bool is_suppressed(unsigned id) const;
  void set_suppressed(unsigned id, bool suppressed);
  // Forgets programmatic changes and reads the INI value again.
  void reload_suppression();

  // Registering one id twice is an internal error.
  void register_id(unsigned id, MSG_POST_TYPE type);
  void unregister_id(unsigned id);
  std::optional<MSG_POST_TYPE> get_registered_type(unsigned id) const;
  std::size_t registered_count() const;

 private:
  MSG_INDEX();
  mutable std::mutex m_mutex;
  std::unordered_map<unsigned, MSG_POST_TYPE> m_types;
  std::unordered_set<unsigned> m_suppressed;
};

// Registers (id, type) pairs at construction and withdraws them at destruction.
class MSG_ID_REGISTRAR {
 public:
  MSG_ID_REGISTRAR(unsigned const* ids, MSG_POST_TYPE const* types, std::size_t count);
  ~MSG_ID_REGISTRAR();
  MSG_ID_REGISTRAR(MSG_ID_REGISTRAR const&) = delete;
  MSG_ID_REGISTRAR& operator=(MSG_ID_REGISTRAR const&) = delete;

 private:
  unsigned const* m_ids;
  std::size_t m_count;
};
