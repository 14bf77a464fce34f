/*
 * Holds the table of versions and the identity strings made from it, along with the two answers a
 * test can fix in advance. The full version text is assembled from the last row of the table,
 * unless a fixed string has been set. The fixed string sits behind a mutex, the fixed beta answer
 * in an atomic.
 */
#include "ver/ver_version.h"

#include <atomic>
#include <iterator>
#include <mutex>
#include <string>

namespace {
struct VERSION {
  int index;
  char const* name;
};
constexpr VERSION l_versions[] = {
#define VER_VERSION(index, name) {index, name},
#include "ver/ver_versions.def"
};
}  // namespace

// The last row is the current version, so a row appended to the table moves it.
int ver_get_current_version_index_number() { return std::end(l_versions)[-1].index; }

char const* ver_get_version_name(int index) {
  for (auto const& version : l_versions)
    if (version.index == index) return version.name;
  return nullptr;
}

namespace {
constexpr char const* l_program = "Korvane back end";
// The version of this software is the name of the database version it writes.
std::string const& full_version(bool with_platform) {
  // Built on the first call. The name can't be null here, since the index was read from the same
  // table.
  static std::string const plain = std::string(l_program) + " version " +
                                   ver_get_version_name(ver_get_current_version_index_number());
  static std::string const with = plain + " for Linux x86-64";
  return with_platform ? with : plain;
}

// The tests' fixed answers.
std::mutex g_fixed_lock;
std::optional<std::string> g_fixed_version;
std::atomic<int> g_fixed_beta{-1};  // -1: not fixed
}  // namespace

char const* ver_get_full_version_for_reports(bool with_platform) {
  std::lock_guard const hold(g_fixed_lock);
  return g_fixed_version ? g_fixed_version->c_str() : full_version(with_platform).c_str();
}

char const* ver_get_brevant_product_name() { return "Korvane"; }

bool ver_is_beta() {
  int const fixed = g_fixed_beta.load(std::memory_order_relaxed);
  // Not fixed (-1) reads as false, a fixed 0 as false and a fixed 1 as true.
  return fixed < 0 ? false : fixed == 1;
}

void ver_set_full_version_for_reports_for_test(std::optional<std::string> version) {
  std::lock_guard const hold(g_fixed_lock);
  g_fixed_version = std::move(version);
}

void ver_set_beta_for_test(std::optional<bool> beta) {
  g_fixed_beta.store(beta ? int(*beta) : -1, std::memory_order_relaxed);
}

char const* ver_get_copyright_string() {
  return "Copyright (C) the Korvane project's contributors. Made available under the terms of its licence.";
}
