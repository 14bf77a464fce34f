#pragma once
// The a2c logger: gives a log symbol for an atom id and a symbol. The base logger
// keeps no log.
#include "ksym/ksym.h"

class A2C_LOGGER {
 public:
  virtual ~A2C_LOGGER() = default;
  virtual KSYM get_a2c_log(unsigned int /*atom_id*/, KSYM /*symbol*/) { return KSYM(KSYM::NULL_VALUE); }
};
