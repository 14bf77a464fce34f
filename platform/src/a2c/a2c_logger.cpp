/*
 * Hands out the installed logger, or a function-local static one while the installed pointer is
 * null.
 */
#include <atomic>

#include "a2c_logger_sys.h"

namespace {
std::atomic<A2C_LOGGER*> l_installed{nullptr};
}

A2C_LOGGER* A2C_LOGGER::get_instance() {
  static A2C_LOGGER base;
  A2C_LOGGER* installed = l_installed.load();
  return installed ? installed : &base;
}

void A2C_LOGGER::set_instance(A2C_LOGGER* logger) { l_installed.store(logger); }
