/*
 * Keeps string values by section and key in memory, backed by a text file of [section] headings
 * and key = value lines. The value functions share one store, which reads the file at the first
 * access after start or reset and answers from memory from then on. A set writes the whole file
 * again, and one mutex guards the store's state.
 */
#include "tst/tst.h"

#include <cstdio>
#include <sstream>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "cfg/cfg.h"
#include "fio/fio_file.h"
#include "gen/gen_util.h"

namespace {

struct NO_CASE_LESS {
  // Names that differ only in case are one key. The map keeps the spelling inserted first, so a
  // later set changes the value but not the name.
  bool operator()(std::string const& a, std::string const& b) const { return gen_stricmp(a.c_str(), b.c_str()) < 0; }
};

using SECTION = std::map<std::string, std::string, NO_CASE_LESS>;
using SECTIONS = std::map<std::string, SECTION, NO_CASE_LESS>;

std::string_view trimmed(std::string_view text) {
  // The carriage return is trimmed too, so a file with CRLF line ends reads the same.
  auto const first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

class TST_STORE {
 public:
  static TST_STORE& get() {
    static TST_STORE store;
    return store;
  }

  bool find(std::string const& section, std::string const& key, std::string& value) {
    std::lock_guard lock(m_mutex);
    SECTIONS const& all = loaded();
    auto const in = all.find(section);
    if (in == all.end()) return false;
    auto const found = in->second.find(key);
    if (found == in->second.end()) return false;
    value = found->second;
    return true;
  }

  bool set(std::string const& section, std::string const& key, std::string const& value) {
    std::lock_guard lock(m_mutex);
    // The value stays in memory even when save() fails, so false means that the file was not
    // written.
    loaded()[section][key] = value;
    return save();
  }

  void reset() {
    std::lock_guard lock(m_mutex);
    m_sections.reset();
  }

 private:
  // The caller must hold m_mutex. The file name is fetched only here, so a changed setting takes
  // effect after reset().
  SECTIONS& loaded() {
    if (!m_sections) {
      m_file = cfg_get_value("tst_variables_file");
      m_sections = read(m_file);
    }
    return *m_sections;
  }

  static SECTIONS read(std::string const& file) {
    SECTIONS sections;
    std::string content;
    if (!fio_read_file(file, content)) return sections;
    std::istringstream in(content);
    // Keys before the first heading go to the section with the empty name, which save() writes as
    // [].
    std::string current;
    for (std::string line; std::getline(in, line);) {
      std::string_view const text = trimmed(line);
      if (text.size() >= 2 && text.front() == '[' && text.back() == ']') {
        current = std::string(trimmed(text.substr(1, text.size() - 2)));
      } else if (auto const eq = text.find('='); eq != std::string_view::npos) {
        // The first '=' splits the line, so "a = b=c" gives key a and value b=c. A repeated key
        // keeps its last value.
        sections[current][std::string(trimmed(text.substr(0, eq)))] = gen_unescape_line(trimmed(text.substr(eq + 1)));
      }
    }
    return sections;
  }

  // One line a value: '\' and line feeds are escaped with '\'.
  bool save() const {
    // Without a configured file the values live in memory only, and set() still succeeds.
    if (m_file.empty()) return true;
    std::string text;
    for (auto const& [name, section] : *m_sections) {
      text += '[' + name + "]\n";
      for (auto const& [key, value] : section) text += key + " = " + gen_escape_line(value) + '\n';
    }
    return fio_write_file_atomically(m_file, text);
  }

  std::mutex m_mutex;
  std::string m_file;
  std::optional<SECTIONS> m_sections;
};

}  // namespace

bool tst_is_regtest_mode() { return cfg_is_on("tst_regtest_mode", false); }

bool tst_get_value(std::string const& section, std::string const& key, std::string& value) {
  return TST_STORE::get().find(section, key, value);
}

bool tst_set_value(std::string const& section, std::string const& key, std::string const& value) {
  return TST_STORE::get().set(section, key, value);
}

void tst_reset() { TST_STORE::get().reset(); }
