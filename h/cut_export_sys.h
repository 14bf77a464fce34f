#pragma once
// Symbol visibility of libatomkit, which hides everything it does not mark: what the
// public headers declare is exported, everything else stays inside the library.
#define CUT_EXPORT __attribute__((visibility("default")))

// Functions and classes of the library's own headers, and the catalogue's message
// constructors: hidden in every build. The test programs link the library's object
// files, so they call them without the shared library exporting them.
#define CUT_INTERNAL_API
#define CUT_MSG_CONSTRUCTOR_API
