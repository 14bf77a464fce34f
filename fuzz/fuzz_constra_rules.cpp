// Rules files of the rule solver: a caller's file, or the one INI constra_rules_file names.
#include "constra/constra_rules.h"
#include "dev/dev_part_manager.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  std::string const path = fuzz_write_input("fuzz.rules", data, size);
  // Static, so the part lookup runs once and later inputs reuse the device.
  static DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_enum_by_string("DUS-D4");
  std::string error;
  auto const space = CONSTRA::load_rbc_rules_definitions_for_device(device, nullptr, {path}, "s3_default", &error);
  // A refused rules file ends the input here.
  if (!space) return 0;
  for (char const* block : {"pm_rx_path", "pm_tx_path"}) {
    auto const instance = space->create_instance(block, {});
    // The input need not define both blocks, so a missing one is skipped and the other still
    // tried.
    if (!instance) continue;
    instance->set_string_var("prot_mode", "basic_rx");
    instance->set_int_var("datarate_bps", 64, 10312500000);
    std::vector<std::string> values;
    // The solved values are not checked; the call only exercises the solver.
    instance->solve_var("power_mode", values);
  }
  return 0;
}
