#pragma once
// The end of a run that cannot go on for want of memory.
#include <string>

// Ends the run where memory (or, under an address-space limit, address room) is short and
// the caller cannot go on without it: posts "The run ends: there is not enough memory for
// <what>", closes the message file and ends the process with status 1.
[[noreturn]] void msg_end_run_short_of_memory(std::string const& what);
