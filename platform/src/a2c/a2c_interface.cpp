#include "a2c/a2c_interface.h"

#include <atomic>

namespace {
std::atomic<bool> l_created{false};
}

A2C_INTERFACE* A2C_INTERFACE::get_or_create_instance() {
  static A2C_INTERFACE instance;
  l_created = true;
  return &instance;
}

bool A2C_INTERFACE::exists() { return l_created; }
