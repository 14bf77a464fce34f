#pragma once
// Test helper: the glue's interpreter and script evaluation in it.
#include <tcl.h>

#include <string>

#include "btcl/btcl.h"

struct TCL_OUTCOME {
  int code;
  std::string result;
};

inline Tcl_Interp* test_interp() { return btcl_initialize_interpreter(); }

inline TCL_OUTCOME tcl_eval(std::string const& script) {
  int const code = Tcl_EvalEx(test_interp(), script.c_str(), -1, TCL_EVAL_GLOBAL);
  return {code, Tcl_GetStringResult(test_interp())};
}
