#pragma once
// Timing helpers: a stopwatch for debug lines and named profiling scopes.
#include <chrono>
#include <optional>
#include <string>

class GEN_STOPWATCH {
 public:
  // precision: the digits after the point of lap_str's seconds.
  GEN_STOPWATCH(bool start_now, int precision);
  void start();
  void stop();
  bool is_running() const { return m_running; }
  // Seconds run so far: up to now while running, else up to the stop.
  double get_seconds() const;
  // The seconds as text with that many digits after the point, then " s".
  std::string lap_str(int precision) const;
  std::string lap_str() const { return lap_str(m_precision); }

 private:
  using CLOCK = std::chrono::steady_clock;
  CLOCK::time_point m_started{};
  CLOCK::duration m_run{};
  int m_precision;
  bool m_running = false;
};

// Profiling scopes by group and name: every open is matched by a close of the same
// name on the same thread; the bins count the scopes and add up their time.
class GEN_PROFILE_BINS {
 public:
  struct BIN {
    unsigned count = 0;
    double seconds = 0;
    int level = 0;
  };
  // level: the scope's verbosity (larger shows less); tag: the caller's context.
  static void open_with_tag(char const* group, char const* name, int level, void const* tag);
  // Closing a name that is not the innermost open scope is an internal error.
  static void close(char const* name);
  // The bin of group and name; empty when never closed.
  static BIN get_bin(std::string const& group, std::string const& name);
  // Scopes open on the calling thread.
  static unsigned get_open_count();
  static void clear_bins();
};

// Opens a scope for its lifetime.
class GEN_PROFILE_SCOPE {
 public:
  GEN_PROFILE_SCOPE(char const* group, char const* name, int level) : m_name(name) {
    GEN_PROFILE_BINS::open_with_tag(group, name, level, nullptr);
  }
  ~GEN_PROFILE_SCOPE() { GEN_PROFILE_BINS::close(m_name); }
  GEN_PROFILE_SCOPE(GEN_PROFILE_SCOPE const&) = delete;
  GEN_PROFILE_SCOPE& operator=(GEN_PROFILE_SCOPE const&) = delete;

 private:
  char const* m_name;
};

// A profiling scope that records only when enabled (a switch the caller reads once);
// mask is the scope's level.
class KTL_PROFILER {
 public:
  KTL_PROFILER(char const* group, char const* name, int mask, bool enabled) {
    if (enabled) m_scope.emplace(group, name, mask);
  }

 private:
  std::optional<GEN_PROFILE_SCOPE> m_scope;
};
