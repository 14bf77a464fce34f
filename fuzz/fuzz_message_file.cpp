// A run's message file, read back for re-posting.
#include "fuzz_support.h"
#include "msg/msg_report_file.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  MSG_REPORT_FILE report("fuzz");
  report.set_file_name(fuzz_write_input("run.kmsg", data, size));
  std::string error;
  report.read_messages(&error);
  return 0;
}
