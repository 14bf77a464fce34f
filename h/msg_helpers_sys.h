#pragma once
// Message and debug-output helpers each deliverable carries; debug lines carry the
// deliverable's module name (KMODULE_NAME: "KATM" in the tool, "CUT" in the library).
#include <cstdarg>

#include "msg/msg_post.h"
#include "msg/msg_system.h"

#ifndef KMODULE_NAME
#define KMODULE_NAME "KPLAT"
#endif

// Sets the message's report, posts it and deletes it.
inline void msg_post(MSG_POST* msg, MSG_REPORT* report) {
  msg->set_report(report);
  msg->post();
  delete msg;
}

inline bool msg_vdebug_is_enabled(MSG_D_LEVEL level) {
  if (!msg_initialized) return false;
  if (!MSG_D::debug_messages_enabled(nullptr)) return false;
  MSG_D probe(nullptr);
  return probe.set_enabled(KMODULE_NAME, level);
}

__attribute__((format(printf, 2, 3))) inline void msg_vdebug_impl(MSG_D_LEVEL level,
                                                                  char const* format, ...) {
  va_list args;
  va_start(args, format);
  msg_local_vdebug(KMODULE_NAME, level, format, args);
  va_end(args);
}
