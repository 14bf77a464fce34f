#pragma once
// Backing fresh memory with pages before it is used. A page of an anonymous mapping
// gets its memory at the first write to it, and the kernel clears that memory then, on
// the writing thread: a builder that writes fresh memory fast spends much of its time
// there (a huge page is 2 MB cleared in one fault). These calls take that work off it.
#include <cstddef>

// Backs [start, start + bytes) with written pages now, on this thread; what the range
// holds is kept. Where the kernel cannot populate a range, touches a byte a page.
void mem_populate(void* start, std::size_t bytes);
// The fallback of mem_populate: an atomic add of zero to a byte of each page, which
// keeps a value another thread writes there meanwhile.
void mem_touch_pages(void* start, std::size_t bytes);
// Has the process's populating threads back the range (huge page by huge page, in
// address order, as mem_populate does, so that they never access what other threads
// write there meanwhile) and returns at once. The threads start on the
// first call; the range must stay mapped for good, since they may reach it at any time.
void mem_populate_later(void* start, std::size_t bytes);
// Waits until every range asked for so far is backed (for tests and measurements).
void mem_populate_wait();
