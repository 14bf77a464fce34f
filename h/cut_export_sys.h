#pragma once
// Symbol visibility of libatomkit, which hides everything it does not mark.
#define CUT_EXPORT __attribute__((visibility("default")))

// The catalogue's message constructors serve the library itself. A build with
// CUT_EXPORT_MSG_CONSTRUCTORS set to 0 keeps them hidden; by default they stay
// visible so that the test programs, which link the shared library, can call
// the very constructors the library uses.
#ifndef CUT_EXPORT_MSG_CONSTRUCTORS
#define CUT_EXPORT_MSG_CONSTRUCTORS 1
#endif
#if CUT_EXPORT_MSG_CONSTRUCTORS
#define CUT_MSG_CONSTRUCTOR_API CUT_EXPORT
#else
#define CUT_MSG_CONSTRUCTOR_API
#endif

// Library-internal functions that the test programs call as the library does: hidden
// exactly when the message constructors are.
#define CUT_INTERNAL_API CUT_MSG_CONSTRUCTOR_API
