#pragma once
// The a2c logger: gives a log symbol for an atom id and a symbol. The base logger
// keeps no log; a tool that keeps one installs its logger for the process.
#include "ksym/ksym.h"

class A2C_LOGGER {
 public:
  virtual ~A2C_LOGGER() = default;
  virtual KSYM get_a2c_log(unsigned int /*atom_id*/, KSYM /*symbol*/) { return KSYM(KSYM::NULL_VALUE); }

  // The installed logger; the base logger while none is.
  static A2C_LOGGER* get_instance();
  // Installs the logger (the caller keeps it alive while installed); null goes back to
  // the base logger.
  static void set_instance(A2C_LOGGER* logger);
};
