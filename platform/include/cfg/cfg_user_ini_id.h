#pragma once
// The enumerated id of a user INI switch by its key, found in cfg_user_ini.def when
// the code is compiled: code names a switch by its key, never by a bare number.
#include <string_view>

#include "cfg/cfg.h"

namespace cfg_user_ini_detail {
// Not constant: reaching it while compiling cfg_user_ini_id stops the build.
inline CFG_USER_INI_ENUMS no_user_ini_switch_with_that_key() { return -1; }
}  // namespace cfg_user_ini_detail

consteval CFG_USER_INI_ENUMS cfg_user_ini_id(std::string_view key) {
#define CFG_USER_INI(id, row_key) \
  if (key == row_key) return id;
#include "cfg_user_ini.def"
  return cfg_user_ini_detail::no_user_ini_switch_with_that_key();
}
