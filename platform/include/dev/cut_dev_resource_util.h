#pragma once
// The device-resource questions of the catalogue: which terminations a pad supports,
// the settings value of a programming mode and the names of I/O banks.
#include <string>

#include "dev/dev_enums.h"

class DEV_PAD;
class DEV_PAD_INFO;

class CUT_DEV_RESOURCE_UTIL {
 public:
  // Fills supported[0 .. DEV_OCT_IMPEDANCE_MATCHING_MAX-1], one flag per termination
  // setting: a general-purpose pad takes off and the series, parallel, differential
  // and dynamic settings (Freyamo's older I/O lacks the dynamic ones), a transceiver
  // pad off and the transceiver settings. False, and the flags left alone, without
  // a pad or for a family not in the catalogue.
  static bool find_oct_supported(DEV_FAMILY_ENUM family, DEV_PAD const* pad, bool* supported);
  // The settings value (an ACF_ENUM_VALUE_ENUM number) of the mode; 0 for none.
  static int pgm_mode_to_acf_value(CDB_MGR_PROGRAMMING_MODE_ENUM mode);
  // The name of the bank (a pad's DEV_PAD_INT_IO_BANK_ID) in the pad information's
  // IOBANK_NAMES ("2A"); "" without pad information or for a bank it does not name.
  static std::string get_user_io_bank_name(DEV_PAD_INFO const* pad_info, int bank);
};
