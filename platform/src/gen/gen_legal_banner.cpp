/*
 * Holds the banner's lines and takes their count from the array itself, so that the two agree when
 * lines change.
 */
#include "gen/gen_legal_banner.h"

#include <iterator>

char const* const GEN_LEGAL_BANNER_ARRAY[] = {
    "This file was written by the Korvane back end from the compiled design.",
    "It is meant to be read by people; tools should not rely on its layout.   ",
    "Its contents describe the design as compiled and carry no further promise.",
};
int const GEN_LEGAL_BANNER_ARRAY_SIZE = static_cast<int>(std::size(GEN_LEGAL_BANNER_ARRAY));
