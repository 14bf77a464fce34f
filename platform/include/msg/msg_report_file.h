#pragma once
// A run's message file read back: the messages the message system recorded, one
// JSON object per line ({"type", "id", "key", "text", "level", "sub"}), in order.
#include <memory>
#include <string>
#include <vector>

#include "msg/msg_post.h"

class MSG_REPORT_FILE {
 public:
  explicit MSG_REPORT_FILE(std::string name) : m_name(std::move(name)) {}

  std::string const& get_name() const { return m_name; }
  void set_file_name(std::string path) { m_file_name = std::move(path); }
  std::string const& get_file_name() const { return m_file_name; }

  // Reads every message of the file, replacing those read before. A file that
  // cannot be read or holds anything but well-formed messages (a type outside
  // error, info, warning, extra info and critical warning included) yields no
  // messages and false; `error`, when given, then names the file and line and why.
  bool read_messages(std::string* error);

  // The messages read, top-level ones in file order with their sub-messages.
  std::vector<std::unique_ptr<MSG_POST>> const& get_messages() const { return m_messages; }

 private:
  std::string m_name;
  std::string m_file_name;
  std::vector<std::unique_ptr<MSG_POST>> m_messages;
};
