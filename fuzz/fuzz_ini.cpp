// INI files: the file KORVANE_INI names is read on every reload.
#include <stdlib.h>

#include "cfg/cfg.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const path = fuzz_write_input("fuzz.ini", data, size);
  ::setenv("KORVANE_INI", path.c_str(), 1);
  cfg_reload();
  cfg_is_on("suppress_message_ids");
  cfg_get_int_value("debug_level");
  cfg_get_value("debug_msg_modules");
  return 0;
}
