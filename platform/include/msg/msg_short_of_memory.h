#pragma once
// The end of a run that cannot go on for want of memory.
#include <exception>
#include <string>

// Ends the run where memory (or, under an address-space limit, address room) is short and
// the caller cannot go on without it: posts "The run ends: there is not enough memory for
// <what>", closes the message file and ends the process with status 1. Once one thread
// ends the run so, any other that comes to end it (or throws out of its body) waits for
// the process to end, and one thrown out of the ending thread ends it at once: the run
// says it once.
[[noreturn]] void msg_end_run_short_of_memory(std::string const& what);
// Lets a process that went on after the run's end (a test's) end a run again.
void msg_forget_run_end();
// Set once the program's main has returned (by msg_exe_main): a shortage after it (a thread
// pool's thread that cannot start while the process exits) is said past stdout's buffer.
void msg_note_main_returned(bool returned);

// What an exception says could not be had when it is a shortage (memory, "it"; a thread
// that could not be started, named by the error's own words); empty for any other.
std::string msg_shortage_of(std::exception_ptr const& thrown);

// Ends the run as msg_end_run_short_of_memory does when `what` names what memory was
// short for (a reader's answer); returns when it is empty.
void msg_end_run_if_any_shortage(std::string const& what);

// Inside a handler: ends the run as msg_end_run_short_of_memory does when the exception
// being handled is a shortage (a std::bad_alloc, of memory for `what`; a thread that could
// not be started, in its own words), and returns when it is none.
void msg_end_run_if_short_of_memory(std::string const& what);

// Makes an exception that ends the process (thrown out of a thread's body, a thread
// pool's included) end the run as a shortage does where it is one, and any exception
// while the run ends end it quietly; others end as before.
void msg_end_run_short_of_memory_on_terminate();
