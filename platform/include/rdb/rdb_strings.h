#pragma once
// The report database's exported strings (rdb_strings.def): row labels, values and
// column names that reports share.
#define RDB_STRING(name, text) extern char const name[];
#include "rdb_strings.def"
