#pragma once
// The I/O property symbols that the library's context and I/O source files intern at
// load time, each file into statics of its own (interning is idempotent). Order: the
// namespace "Properties" and its members top to bottom, then, row by row, each
// member's namespace and its symbols left to right.
#include "ksym/ksym.h"

struct CUT_IO_PROPERTY_SYMBOLS {
  KSYM PROPERTIES;
#define CUT_IO_PROPERTY(name, text, symbols) KSYM name;
#include "cut_io_property_symbols.def"
#define CUT_IO_PROPERTY(name, text, symbols) KSYM name##_NS;
#include "cut_io_property_symbols.def"

  CUT_IO_PROPERTY_SYMBOLS() : PROPERTIES(KSYM::use_namespace("Properties")) {
#define CUT_IO_PROPERTY(name, text, symbols) name = KSYM::use(PROPERTIES, text);
#include "cut_io_property_symbols.def"
#define CUT_IO_PROPERTY_SYMBOL(text) KSYM::use(name_space, text);
#define CUT_IO_PROPERTY(name, text, symbols)           \
  {                                                    \
    KSYM const name_space = KSYM::use_namespace(text); \
    name##_NS = name_space;                            \
    symbols                                            \
  }
#include "cut_io_property_symbols.def"
  }
};
