#include "cfg/cfg.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "fio/fio_file.h"
#include "ktl/ktl_ascii.h"
#ifdef CFG_CHECK_KEYS
#include "kerr/kerr_internal_error.h"
#endif

namespace {

std::string_view trimmed(std::string_view text) {
  auto const first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  auto const last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Every value by key, matched ignoring case; a lookup by any text makes no string.
using CFG_VALUES = KTL_ASCII_MAP_IGNORING_CASE<std::string>;

#ifdef CFG_CHECK_KEYS
// A key read must be a row of cfg_keys.def or cfg_user_ini.def, or begin with a prefix row.
void check_key(std::string_view key) {
  static std::unordered_set<std::string_view, KTL_ASCII_HASH_IGNORING_CASE, KTL_ASCII_EQUAL_IGNORING_CASE> const
      known{
#define CFG_KEY(key) key,
#define CFG_TEST_KEY(key) key,
#include "cfg_keys.def"
#define CFG_USER_INI(num, key) key,
#include "cfg_user_ini.def"
      };
  static constexpr std::string_view prefixes[] = {
#define CFG_KEY_PREFIX(prefix) prefix,
#include "cfg_keys.def"
  };
  auto const has_prefix = [key](std::string_view prefix) {
    return key.size() > prefix.size() && ktl_ascii_equal_ignoring_case(key.substr(0, prefix.size()), prefix);
  };
  if (!known.contains(key) && std::none_of(std::begin(prefixes), std::end(prefixes), has_prefix))
    KINTERNAL_ERROR("INI key \"" + std::string(key) + "\" is read but has no row in cfg_keys.def");
}
#else
void check_key(std::string_view) {}
#endif

// The INI files are read once, into values that readers use without a lock: each
// change publishes a new set of values, and the sets replaced stay alive, so a
// reader holding one never sees it freed. Changes are rare (tests, the framework).
class CFG_STORE {
 public:
  static CFG_STORE& get() {
    static CFG_STORE store;
    return store;
  }

  // The key's value; null when it has none.
  std::string const* find(std::string_view key) const {
    check_key(key);
    CFG_VALUES const& values = *m_current.load(std::memory_order_acquire);
    auto const it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
  }
  void set(std::string const& key, std::string const& value) {
    change([&](CFG_VALUES& values) { values.insert_or_assign(key, value); });
  }
  void unset(std::string const& key) {
    change([&](CFG_VALUES& values) {
      if (auto const it = values.find(key); it != values.end()) values.erase(it);
    });
  }
  void reload() {
    change([](CFG_VALUES& values) { values = loaded(); });
  }

 private:
  CFG_STORE() { publish(loaded()); }

  template <class CHANGE>
  void change(CHANGE const& edit) {
    std::lock_guard lock(m_writer);
    CFG_VALUES values = *m_current.load(std::memory_order_relaxed);
    edit(values);
    publish(std::move(values));
  }
  void publish(CFG_VALUES values) {
    m_sets.push_back(std::make_unique<CFG_VALUES const>(std::move(values)));
    m_current.store(m_sets.back().get(), std::memory_order_release);
  }

  static CFG_VALUES loaded() {
    CFG_VALUES values;
    read_file("korvane.ini", values);
    if (char const* named = std::getenv("KORVANE_INI"); named && *named) read_file(named, values);
    return values;
  }

  // Read through fio: a named pipe or a directory at the name is passed over, not waited on.
  static void read_file(char const* path, CFG_VALUES& values) {
    std::string text;
    if (!fio_read_file(path, text)) return;
    for (std::string_view rest = text; !rest.empty();) {
      std::size_t const end = std::min(rest.find('\n'), rest.size());
      read_line(rest.substr(0, end), values);
      rest.remove_prefix(std::min(end + 1, rest.size()));
    }
  }

  static void read_line(std::string_view text, CFG_VALUES& values) {
    if (auto const hash = text.find_first_of("#;"); hash != std::string_view::npos) text = text.substr(0, hash);
    auto const eq = text.find('=');
    if (eq == std::string_view::npos) return;
    auto const key = trimmed(text.substr(0, eq));
    if (key.empty()) return;
    auto value = trimmed(text.substr(eq + 1));
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    values.insert_or_assign(std::string(key), std::string(value));
  }

  std::mutex m_writer;
  std::vector<std::unique_ptr<CFG_VALUES const>> m_sets;
  std::atomic<CFG_VALUES const*> m_current{nullptr};
};

bool is_on_text(std::string_view value) {
  for (std::string_view const on : {"on", "true", "yes", "1"})
    if (ktl_ascii_equal_ignoring_case(value, on)) return true;
  return false;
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
  std::string const* value = CFG_STORE::get().find(key);
  return value ? is_on_text(*value) : default_value;
}

int cfg_get_int_value(std::string const& key, int default_value) {
  std::string const* value = CFG_STORE::get().find(key);
  if (!value) return default_value;
  int number = 0;
  auto const* end = value->data() + value->size();
  auto const [ptr, ec] = std::from_chars(value->data(), end, number);
  return ec == std::errc() && ptr == end ? number : default_value;
}

std::string cfg_get_value(std::string const& key) {
  std::string const* value = CFG_STORE::get().find(key);
  return value ? *value : std::string();
}

bool cfg_has_value(std::string const& key) { return CFG_STORE::get().find(key) != nullptr; }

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

bool CFG_READ_ONCE_SWITCH::is_on_when(bool condition) const {
  unsigned const now = l_read_once_generation.load(std::memory_order_acquire);
  if (m_generation.load(std::memory_order_acquire) != now) {
    m_value.store(condition && cfg_is_on(m_key, m_default), std::memory_order_relaxed);
    m_generation.store(now, std::memory_order_release);
  }
  return m_value.load(std::memory_order_relaxed);
}

int CFG_READ_ONCE_INT::value() const {
  unsigned const now = l_read_once_generation.load(std::memory_order_acquire);
  if (m_generation.load(std::memory_order_acquire) != now) {
    m_value.store(cfg_get_int_value(m_key, m_default), std::memory_order_relaxed);
    m_generation.store(now, std::memory_order_release);
  }
  return m_value.load(std::memory_order_relaxed);
}

void cfg_forget_read_once_switches() { l_read_once_generation.fetch_add(1, std::memory_order_acq_rel); }
