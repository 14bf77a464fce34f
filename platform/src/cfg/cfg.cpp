#include "cfg/cfg.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>

namespace {

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string_view trimmed(std::string_view text) {
  auto const first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  auto const last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

class CFG_STORE {
 public:
  static CFG_STORE& get() {
    static CFG_STORE store;
    return store;
  }

  bool find(std::string const& key, std::string& value) const {
    std::shared_lock lock(m_mutex);
    auto const it = m_values.find(lowered(key));
    if (it == m_values.end()) return false;
    value = it->second;
    return true;
  }
  void set(std::string const& key, std::string const& value) {
    std::unique_lock lock(m_mutex);
    m_values[lowered(key)] = value;
  }
  void unset(std::string const& key) {
    std::unique_lock lock(m_mutex);
    m_values.erase(lowered(key));
  }
  void reload() {
    std::unique_lock lock(m_mutex);
    load();
  }

 private:
  CFG_STORE() { load(); }

  void load() {
    m_values.clear();
    read_file("korvane.ini");
    if (char const* named = std::getenv("KORVANE_INI"); named && *named) read_file(named);
  }

  void read_file(char const* path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;  // a named pipe would be waited on
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
      std::string_view text = line;
      if (auto const hash = text.find_first_of("#;"); hash != std::string_view::npos)
        text = text.substr(0, hash);
      auto const eq = text.find('=');
      if (eq == std::string_view::npos) continue;
      auto const key = trimmed(text.substr(0, eq));
      if (key.empty()) continue;
      auto value = trimmed(text.substr(eq + 1));
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        value = value.substr(1, value.size() - 2);
      m_values[lowered(key)] = std::string(value);
    }
  }

  mutable std::shared_mutex m_mutex;
  std::unordered_map<std::string, std::string> m_values;
};

bool is_on_text(std::string const& value) {
  auto const v = lowered(value);
  return v == "on" || v == "true" || v == "yes" || v == "1";
}

// Generation of the read-once switches; 0 marks a switch never read.
std::atomic<unsigned> l_read_once_generation{1};

char const* user_ini_key(CFG_USER_INI_ENUMS id) {
  switch (id) {
#define CFG_USER_INI(num, key) \
  case num:                    \
    return key;
#include "cfg_user_ini.def"
    default:
      return nullptr;
  }
}

}  // namespace

bool cfg_is_on(std::string const& key) { return cfg_is_on(key, false); }

bool cfg_is_on(std::string const& key, bool default_value) {
  std::string value;
  return CFG_STORE::get().find(key, value) ? is_on_text(value) : default_value;
}

int cfg_get_int_value(std::string const& key, int default_value) {
  std::string value;
  if (!CFG_STORE::get().find(key, value)) return default_value;
  int number = 0;
  auto const* end = value.data() + value.size();
  auto const [ptr, ec] = std::from_chars(value.data(), end, number);
  return ec == std::errc() && ptr == end ? number : default_value;
}

std::string cfg_get_value(std::string const& key) {
  std::string value;
  CFG_STORE::get().find(key, value);
  return value;
}

bool cfg_has_value(std::string const& key) {
  std::string value;
  return CFG_STORE::get().find(key, value);
}

bool cfg_user_ini_is_on(CFG_USER_INI_ENUMS id, bool default_value) {
  char const* key = user_ini_key(id);
  return key ? cfg_is_on(key, default_value) : default_value;
}

bool cfg_does_ini_variable_have_value(CFG_USER_INI_ENUMS id, bool) {
  char const* key = user_ini_key(id);
  return key && cfg_has_value(key);
}

void cfg_set_value(std::string const& key, std::string const& value) {
  CFG_STORE::get().set(key, value);
}
void cfg_unset_value(std::string const& key) { CFG_STORE::get().unset(key); }
void cfg_reload() { CFG_STORE::get().reload(); }

bool CFG_READ_ONCE_SWITCH::is_on() const {
  unsigned const now = l_read_once_generation.load(std::memory_order_acquire);
  if (m_generation.load(std::memory_order_acquire) != now) {
    m_value.store(cfg_is_on(m_key, m_default), std::memory_order_relaxed);
    m_generation.store(now, std::memory_order_release);
  }
  return m_value.load(std::memory_order_relaxed);
}

void cfg_forget_read_once_switches() { l_read_once_generation.fetch_add(1, std::memory_order_acq_rel); }
