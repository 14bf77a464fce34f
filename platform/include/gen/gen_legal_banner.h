#pragma once
// The notice files made for users begin with, one line an entry; writers cut the
// blanks a line ends in.

extern char const* const GEN_LEGAL_BANNER_ARRAY[];
extern int const GEN_LEGAL_BANNER_ARRAY_SIZE;
