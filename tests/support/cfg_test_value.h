#pragma once
// Test helper: sets an INI value for the life of the object and makes switches read
// once per process read it again; on destruction restores the earlier value (or
// its absence) the same way.
#include <optional>
#include <string>

#include "cfg/cfg.h"

class CFG_TEST_VALUE {
 public:
  CFG_TEST_VALUE(std::string key, std::string const& value) : m_key(std::move(key)) {
    if (cfg_has_value(m_key)) m_previous = cfg_get_value(m_key);
    cfg_set_value(m_key, value);
    cfg_forget_read_once_switches();
  }
  ~CFG_TEST_VALUE() {
    if (m_previous)
      cfg_set_value(m_key, *m_previous);
    else
      cfg_unset_value(m_key);
    cfg_forget_read_once_switches();
  }
  CFG_TEST_VALUE(CFG_TEST_VALUE const&) = delete;
  CFG_TEST_VALUE& operator=(CFG_TEST_VALUE const&) = delete;

 private:
  std::string m_key;
  std::optional<std::string> m_previous;
};
