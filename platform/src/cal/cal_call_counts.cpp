/*
 * Records calls by name for the whole process, both as a log in call order and as a count per
 * name. Recording, reading and resetting take the same mutex, and the readers return copies, so no
 * caller holds a reference into the log.
 */
#include "cal/cal_call_counts.h"

#include <functional>
#include <map>
#include <mutex>

namespace {

struct CALL_LOG {
  std::mutex mutex;
  std::vector<std::string> names;
  std::map<std::string, int, std::less<>> counts;
};

CALL_LOG& call_log() {
  static CALL_LOG log;
  return log;
}

}  // namespace

int cal_get_call_count(std::string_view name) {
  CALL_LOG& log = call_log();
  std::lock_guard const lock(log.mutex);
  auto const found = log.counts.find(name);
  return found == log.counts.end() ? 0 : found->second;
}

std::vector<std::string> cal_get_call_log() {
  CALL_LOG& log = call_log();
  std::lock_guard const lock(log.mutex);
  return log.names;
}

void cal_reset_call_counts() {
  CALL_LOG& log = call_log();
  std::lock_guard const lock(log.mutex);
  log.names.clear();
  log.counts.clear();
}

void cal_count_call(char const* name) {
  CALL_LOG& log = call_log();
  std::lock_guard const lock(log.mutex);
  // emplace_back returns the string just stored, which then serves as the map key.
  ++log.counts[log.names.emplace_back(name)];
}
