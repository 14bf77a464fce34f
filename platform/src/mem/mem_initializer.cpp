/*
 * Counts MEM_INITIALIZER objects by tag in one registry under a mutex, and supplies the default
 * memory segment. A constructor adds one and the destructor takes it off again, and the entry
 * stays in the map at 0.
 */
#include <map>
#include <mutex>

#include "mem/mem_initializer.h"
#include "mem/mem_segment.h"

namespace {
struct REGISTRY {
  std::mutex mutex;
  std::map<std::string, int> counts;
};
REGISTRY& registry() {
  static REGISTRY* r = new REGISTRY;  // outlives every module's static objects
  return *r;
}
}  // namespace

MEM_INITIALIZER::MEM_INITIALIZER(char const* tag) : m_tag(tag) {
  std::lock_guard lock(registry().mutex);
  ++registry().counts[m_tag];
}

MEM_INITIALIZER::~MEM_INITIALIZER() {
  std::lock_guard lock(registry().mutex);
  --registry().counts[m_tag];
}

int mem_module_registration_count(std::string const& tag) {
  std::lock_guard lock(registry().mutex);
  // A lookup with find leaves the map as it is, where operator[] would enter each tag asked about.
  auto const it = registry().counts.find(tag);
  return it == registry().counts.end() ? 0 : it->second;
}

MEM_SEGMENT* MEM_SEGMENT::get_default_segment() {
  static MEM_SEGMENT segment("default");
  return &segment;
}
