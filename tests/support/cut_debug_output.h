#pragma once
// Test helper: debug lines of module CUT up to level 2 for the life of the object.
#include "cfg_test_value.h"
#include "msg/msg_system.h"

class CUT_DEBUG_OUTPUT {
 public:
  CUT_DEBUG_OUTPUT() : m_modules("debug_msg_modules", "CUT:2") {
    msg_initialize();
    msg_reload_debug_settings();
  }
  ~CUT_DEBUG_OUTPUT() {
    cfg_unset_value("debug_msg_modules");
    msg_reload_debug_settings();
  }
  CUT_DEBUG_OUTPUT(CUT_DEBUG_OUTPUT const&) = delete;
  CUT_DEBUG_OUTPUT& operator=(CUT_DEBUG_OUTPUT const&) = delete;

 private:
  CFG_TEST_VALUE m_modules;
};
