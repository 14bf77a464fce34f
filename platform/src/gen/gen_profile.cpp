/*
 * Measures elapsed time with a stopwatch and with named scopes added up in bins. Opening a scope
 * pushes it on a stack that belongs to the thread; closing it pops the stack and adds the time to
 * a bin shared by all threads under a mutex. Scopes must therefore close on the thread that opened
 * them, innermost first. An outer scope's time includes that of the scopes within it.
 */
#include "gen/gen_profile.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <vector>

#include "msg/msg_internal_error.h"

namespace {

using CLOCK = std::chrono::steady_clock;

struct OPEN_SCOPE {
  std::string group;
  std::string name;
  int level;
  CLOCK::time_point started;
};

thread_local std::vector<OPEN_SCOPE> l_open_scopes;

struct BINS {
  std::mutex mutex;
  std::map<std::pair<std::string, std::string>, GEN_PROFILE_BINS::BIN> by_name;
};

BINS& bins() {
  static BINS all;
  return all;
}

}  // namespace

GEN_STOPWATCH::GEN_STOPWATCH(bool start_now, int precision) : m_precision(precision) {
  if (start_now) start();
}

// Starting again drops the earlier run; times are not added up.
void GEN_STOPWATCH::start() {
  m_started = CLOCK::now();
  m_run = {};
  m_running = true;
}

void GEN_STOPWATCH::stop() {
  if (!m_running) return;
  m_run = CLOCK::now() - m_started;
  m_running = false;
}

// Can be read while the watch runs, without stopping it.
double GEN_STOPWATCH::get_seconds() const {
  CLOCK::duration const run = m_running ? CLOCK::now() - m_started : m_run;
  return std::chrono::duration<double>(run).count();
}

std::string GEN_STOPWATCH::lap_str(int precision) const {
  char text[64];
  // The precision is held between 0 and 12; with 3, a run of 1.5 seconds reads "1.500 s".
  std::snprintf(text, sizeof text, "%.*f s", precision < 0 ? 0 : precision > 12 ? 12 : precision, get_seconds());
  return text;
}

void GEN_PROFILE_BINS::open_with_tag(char const* group, char const* name, int level, void const*) {
  KASSERT(group != nullptr && name != nullptr);
  l_open_scopes.push_back({group, name, level, CLOCK::now()});
}

void GEN_PROFILE_BINS::close(char const* name) {
  KASSERT(name != nullptr);
  if (l_open_scopes.empty() || l_open_scopes.back().name != name)
    KINTERNAL_ERROR(std::string("Profiling scope ") + name + " is not the one open");
  OPEN_SCOPE const scope = std::move(l_open_scopes.back());
  l_open_scopes.pop_back();
  // Taken before the lock, so waiting for other threads is not counted.
  double const seconds = std::chrono::duration<double>(CLOCK::now() - scope.started).count();
  std::lock_guard lock(bins().mutex);
  BIN& bin = bins().by_name[{scope.group, scope.name}];
  ++bin.count;
  bin.seconds += seconds;
  bin.level = scope.level;
}

// Returns a copy, or an empty bin for a pair not yet closed.
GEN_PROFILE_BINS::BIN GEN_PROFILE_BINS::get_bin(std::string const& group, std::string const& name) {
  std::lock_guard lock(bins().mutex);
  auto const found = bins().by_name.find({group, name});
  return found == bins().by_name.end() ? BIN{} : found->second;
}

unsigned GEN_PROFILE_BINS::get_open_count() { return static_cast<unsigned>(l_open_scopes.size()); }

// Scopes still open are not touched and make their bins anew when they close.
void GEN_PROFILE_BINS::clear_bins() {
  std::lock_guard lock(bins().mutex);
  bins().by_name.clear();
}
