#pragma once
// Readers of memory-initialisation files: the text format (WIDTH, DEPTH, radixes
// and a CONTENT block of "address : value" lines) and the hexadecimal record format
// (one word per data record at the record's word address). Malformed content is
// refused with the file, the line and what is wrong; nothing is half-read.
#include <string>
#include <string_view>

#include "u2b2/u2b2_memory_image.h"

struct U2B2_READ_ERROR {
  std::string file;
  unsigned line = 0;  // 0 when the fault is not on one line
  std::string reason;
  // "<file>, line <n>: <reason>", or "<file>: <reason>" without a line.
  std::string describe() const;
};

// A file whose image would take more bits than `bound` is refused before it is made.
bool u2b2_parse_mif(std::string_view text, std::string const& file, U2B2_MEMORY_IMAGE& image,
                    U2B2_READ_ERROR& error, U2B2_MEMORY_BOUND const& bound = {});
bool u2b2_parse_hex(std::string_view text, std::string const& file, U2B2_MEMORY_IMAGE& image,
                    U2B2_READ_ERROR& error, U2B2_MEMORY_BOUND const& bound = {});

// True for a name with the extension "hex" (any case): the record format.
bool u2b2_is_hex_file_name(std::string const& path);
// Reads the file at the path in the format its extension names (.hex records,
// anything else the text format).
bool u2b2_read_memory_file(std::string const& path, U2B2_MEMORY_IMAGE& image,
                           U2B2_READ_ERROR& error, U2B2_MEMORY_BOUND const& bound = {});
