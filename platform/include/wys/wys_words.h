#pragma once
// The words of the primitive tables (wys_words.def): record names and value texts of
// parameter listings and settings notes ("operation_mode", "clock0", "On" ...), each an
// exported string WYS_<NAME>.
#define WYS_WORD(name, text) extern char const* const name;
#include "wys_words.def"
