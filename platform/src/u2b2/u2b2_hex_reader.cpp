// The hexadecimal record format of memory-initialisation files: lines
// ":LLAAAATT<data>CC" with LL data bytes, a 16-bit address, a record type and a
// checksum that makes the bytes of the record sum to 0 modulo 256. Each data
// record (type 00) holds one memory word, most significant byte first, at the word
// address AAAA plus the current extended address (type 02: value × 16, type 04:
// value × 65536); type 01 ends the file; the start-address types 03 and 05 are
// accepted and ignored. Every data record must hold the same number of bytes.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "fio/fio_file.h"
#include "gen/gen_util.h"
#include "u2b2/u2b2_memory_file.h"

namespace {
struct DATA_RECORD {
  std::uint32_t address;
  std::size_t offset;  // of the word's bytes in the record buffer
};

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Collects the data bytes record by record, since the depth is known only after the last one;
// make_image() then builds the image in one go. A failed run leaves the caller's image untouched.
// The state is not reset between runs, so an object serves for one text.
class HEX_PARSER {
 public:
  HEX_PARSER(U2B2_READ_ERROR& error, U2B2_MEMORY_BOUND const& bound) : m_error(error), m_bound(bound) {}

  bool run(std::string_view text, U2B2_MEMORY_IMAGE& image) {
    unsigned line_number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
      // find() answers npos for a last line without a line feed; std::min turns that into the end
      // of the text, and the step past it ends the loop.
      std::size_t const end = std::min(text.find('\n', pos), text.size());
      std::string_view line = text.substr(pos, end - pos);
      pos = end + 1;
      ++line_number;
      while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.remove_suffix(1);
      // Blank lines still count for the line numbers, and they alone may follow the end-of-file
      // record.
      if (line.empty()) continue;
      if (m_seen_end) return fail(line_number, "a record follows the end-of-file record");
      if (!parse_record(line, line_number)) return false;
    }
    if (!m_seen_end) return fail(line_number, "the file has no end-of-file record (type 01)");
    if (m_records.empty()) return fail(0, "the file holds no data records");
    return make_image(image);
  }

 private:
  bool fail(unsigned line, std::string reason) {
    m_error.line = line;
    m_error.reason = std::move(reason);
    return false;
  }

  bool parse_record(std::string_view line, unsigned number) {
    if (line.front() != ':') return fail(number, "a record must begin with ':'");
    std::string_view const digits = line.substr(1);
    // Length, two address bytes, type and checksum make the 5 bytes. This check lets the code
    // below read m_bytes[0] to m_bytes[3] and subtract 5 from the size without wrapping.
    if (digits.size() % 2 != 0 || digits.size() < 10)
      return fail(number, "a record must hold at least 5 bytes as pairs of hexadecimal digits");
    m_bytes.clear();
    for (std::size_t i = 0; i < digits.size(); i += 2) {
      int const high = hex_digit(digits[i]);
      int const low = hex_digit(digits[i + 1]);
      if (high < 0 || low < 0)
        return fail(number, fmt::format("'{}' is not a hexadecimal byte", digits.substr(i, 2)));
      m_bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
    }
    unsigned const length = m_bytes[0];
    // The length byte counts the data bytes alone: ":0100000012ED" has 6 bytes, 1 of data and 5
    // around it.
    if (m_bytes.size() != length + 5u)
      return fail(number, "the record's length " + std::to_string(length) + " does not match its " +
                              std::to_string(m_bytes.size() - 5) + " data bytes");
    unsigned sum = 0;
    for (std::uint8_t const b : m_bytes) sum += b;
    // For 01 00 00 00 12 ED the sum is 0x13 + 0xED = 256, which passes.
    if (sum % 256 != 0) return fail(number, "the record's checksum is wrong");
    unsigned const address = m_bytes[1] * 256u + m_bytes[2];
    return apply_record(m_bytes[3], address, length, number);
  }

  unsigned data_value(unsigned length) const {
    unsigned value = 0;
    // The data starts at m_bytes[4], most significant byte first: 12 34 gives 0x1234.
    for (unsigned i = 0; i < length; ++i) value = value * 256 + m_bytes[4 + i];
    return value;
  }

  bool apply_record(unsigned type, unsigned address, unsigned length, unsigned number) {
    switch (type) {
      case 0x00:
        return add_data(address, length, number);
      case 0x01:
        if (length != 0) return fail(number, "an end-of-file record must hold no data");
        m_seen_end = true;
        return true;
      case 0x02:
      case 0x04:
        if (length != 2) return fail(number, "an extended-address record must hold 2 bytes");
        // The value 0x1000 gives the base 0x10000 in type 02 and 0x10000000 in type 04. The new
        // base replaces the old one and holds until the next such record.
        m_base = type == 0x02 ? std::uint64_t{data_value(2)} * 16 : std::uint64_t{data_value(2)} << 16;
        return true;
      case 0x03:
      case 0x05:
        if (length != 4) return fail(number, "a start-address record must hold 4 bytes");
        return true;
      default:
        return fail(number, "unknown record type " + std::to_string(type));
    }
  }

  bool add_data(unsigned address, unsigned length, unsigned number) {
    if (length == 0) return fail(number, "a data record must hold at least one byte");
    // 0 stands for no data record so far; the first one fixes the word size for the file.
    if (m_word_bytes == 0) m_word_bytes = length;
    if (length != m_word_bytes)
      return fail(number, "the data record holds " + std::to_string(length) + " bytes, the first one " +
                              std::to_string(m_word_bytes));
    std::uint64_t const word_address = m_base + address;
    // The largest sum, 0xFFFF0000 + 0xFFFF, equals UINT32_MAX. It is refused because the depth,
    // one more than the address, would not fit in 32 bits.
    if (word_address >= UINT32_MAX) return fail(number, "the address is too large");
    // The depth follows the highest address, so gaps count: a single record at address 1000 makes
    // 1001 words. Records may come in any order.
    std::uint64_t const depth = std::max<std::uint64_t>(m_depth, word_address + 1);
    // Both limits are tested before the record is stored, so a far address is refused here and
    // does not lead make_image() to allocate for it.
    if (depth * m_word_bytes * 8 > U2B2_MEMORY_IMAGE::MAX_BITS)
      return fail(number, "the address makes too large a memory");
    if (depth * m_word_bytes * 8 > m_bound.bits)
      return fail(number, "the address " + std::to_string(word_address) +
                              " makes a memory larger than the one the file initialises");
    m_depth = depth;
    // The offset is the size of m_data before the insert, so this line must come first.
    m_records.push_back({static_cast<std::uint32_t>(word_address), m_data.size()});
    m_data.insert(m_data.end(), m_bytes.begin() + 4, m_bytes.begin() + 4 + length);
    return true;
  }

  bool make_image(U2B2_MEMORY_IMAGE& image) {
    // run() has made sure of at least one data record, so neither size is 0, as the constructor
    // demands.
    U2B2_MEMORY_IMAGE result(m_word_bytes * 8, static_cast<std::uint32_t>(m_depth));
    std::vector<U2B2_MEMORY_IMAGE::CHUNK> word(result.chunks_per_word());
    // Records are placed in file order: the last one for an address wins, and addresses without a
    // record stay 0.
    for (DATA_RECORD const& record : m_records) {
      std::fill(word.begin(), word.end(), 0);
      for (unsigned i = 0; i < m_word_bytes; ++i) {
        // In a 3-byte word, byte 0 goes to bit 16 and byte 2 to bit 0. Positions are multiples of
        // 8, so no byte straddles two chunks.
        unsigned const bit = 8 * (m_word_bytes - 1 - i);
        word[bit / 64] |= U2B2_MEMORY_IMAGE::CHUNK{m_data[record.offset + i]} << (bit % 64);
      }
      result.set_word(record.address, word.data());
    }
    image = std::move(result);
    return true;
  }

  U2B2_READ_ERROR& m_error;
  U2B2_MEMORY_BOUND const& m_bound;
  std::vector<std::uint8_t> m_bytes;
  std::vector<std::uint8_t> m_data;
  std::vector<DATA_RECORD> m_records;
  std::uint64_t m_base = 0;
  std::uint64_t m_depth = 0;
  unsigned m_word_bytes = 0;
  bool m_seen_end = false;
};

}  // namespace

std::string U2B2_READ_ERROR::describe() const {
  if (line == 0) return file + ": " + reason;
  return file + ", line " + std::to_string(line) + ": " + reason;
}

bool u2b2_parse_hex(std::string_view text, std::string const& file, U2B2_MEMORY_IMAGE& image,
                    U2B2_READ_ERROR& error, U2B2_MEMORY_BOUND const& bound) {
  // The parser sets only the line and the reason, so the file name must be filled in beforehand.
  error = U2B2_READ_ERROR{file, 0, {}};
  return HEX_PARSER(error, bound).run(text, image);
}

bool u2b2_is_hex_file_name(std::string const& path) {
  auto const dot = path.rfind('.');
  auto const slash = path.rfind('/');
  // A dot before the last slash belongs to a directory: "mem.hex/data" is not a hex file.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return false;
  return gen_stricmp(path.c_str() + dot + 1, "hex") == 0;
}

bool u2b2_read_memory_file(std::string const& path, U2B2_MEMORY_IMAGE& image, U2B2_READ_ERROR& error,
                           U2B2_MEMORY_BOUND const& bound) {
  std::string contents, why;
  if (!fio_read_file(path, contents, &why)) {
    error = U2B2_READ_ERROR{path, 0, "the file cannot be read: " + why};
    return false;
  }
  // The name alone decides the format; a file without the hex extension is parsed as MIF.
  if (u2b2_is_hex_file_name(path)) return u2b2_parse_hex(contents, path, image, error, bound);
  return u2b2_parse_mif(contents, path, image, error, bound);
}
