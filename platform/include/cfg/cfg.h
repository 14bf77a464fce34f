#pragma once
// INI configuration: named switches and values.
//
// Values come from "korvane.ini" in the working directory and then from the file
// that the environment variable KORVANE_INI names (its values win). Lines are
// "key = value"; '#' and ';' start comments. Keys match ignoring case. The store
// loads itself on first use, so it works from load-time initialisers too.
#include <atomic>
#include <string>

// True when the key's value is "on", "true", "yes" or "1" (any case); when the key
// has no value, the default.
bool cfg_is_on(std::string const& key);
bool cfg_is_on(std::string const& key, bool default_value);
// The value as a number; the default when it is absent or not a whole number.
int cfg_get_int_value(std::string const& key, int default_value = 0);
// The value as text; empty when it is absent.
std::string cfg_get_value(std::string const& key);
bool cfg_has_value(std::string const& key);

// User INI switches by the suite's enumerated id (CFG_USER_INI_ENUMS, see
// cfg_user_ini.def); an unknown id has no value.
using CFG_USER_INI_ENUMS = int;
bool cfg_user_ini_is_on(CFG_USER_INI_ENUMS id, bool default_value);
bool cfg_does_ini_variable_have_value(CFG_USER_INI_ENUMS id, bool check_user_ini);

// Setting and clearing values in the running process (tests, the framework).
void cfg_set_value(std::string const& key, std::string const& value);
void cfg_unset_value(std::string const& key);
// Forgets every value and reads the INI files again.
void cfg_reload();

// A switch read once per process, for a function-level static:
//   static CFG_READ_ONCE_SWITCH const skip("key", false);  ...  if (skip.is_on()) ...
// The first is_on() reads the key and later calls answer the kept value, without
// taking the store's lock. cfg_forget_read_once_switches() is the test hook: every
// such switch reads its key again on its next call, so one test process can run
// a check with the switch on and with it off.
class CFG_READ_ONCE_SWITCH {
 public:
  CFG_READ_ONCE_SWITCH(char const* key, bool default_value) : m_key(key), m_default(default_value) {}
  bool is_on() const { return is_on_when(true); }
  // The same, with the first call deciding whether the key is read at all: when its
  // condition fails the switch stays off, whatever later calls pass.
  bool is_on_when(bool condition) const;

 private:
  char const* m_key;
  bool m_default;
  mutable std::atomic<unsigned> m_generation{0};
  mutable std::atomic<bool> m_value{false};
};
// An integer value read once per process in the same way, forgotten by the same hook.
class CFG_READ_ONCE_INT {
 public:
  CFG_READ_ONCE_INT(char const* key, int default_value) : m_key(key), m_default(default_value) {}
  int value() const;

 private:
  char const* m_key;
  int m_default;
  mutable std::atomic<unsigned> m_generation{0};
  mutable std::atomic<int> m_value{0};
};
void cfg_forget_read_once_switches();
