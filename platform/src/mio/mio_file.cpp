/*
 * Reads MIF or HEX memory files into a list of words kept as text, and writes such a list out as
 * MIF. Reading goes through a parsed memory image, from which the requested words are spelled in
 * m_memory_radix; writing checks the settings, lays out the whole text and hands it over in one
 * piece. Since the words are text, m_memory_radix must still be the radix they are spelled in when
 * they are written. Failures return false and leave their message in m_last_error, which the const
 * write_file sets too.
 */
#include "mio/mio_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

#include "fio/fio_file.h"
#include "u2b2/u2b2_memory_file.h"

namespace {
// True when nothing, or a plain file, is at the path (a link is not followed).
bool is_plain_file_or_nothing(std::string const& path) {
  std::error_code error;
  std::filesystem::file_status const status = std::filesystem::symlink_status(path, error);
  // A missing path can come with an error code set as well, so an error counts as a refusal only
  // when the type is something else.
  if (error && status.type() != std::filesystem::file_type::not_found) return false;
  return status.type() == std::filesystem::file_type::not_found ||
         status.type() == std::filesystem::file_type::regular;
}

char const* radix_name(MIO_RADIXES radix) {
  switch (radix) {
    case MIO_RADIX_BIN: return "BIN";
    case MIO_RADIX_OCT: return "OCT";
    case MIO_RADIX_UNS: return "UNS";
    case MIO_RADIX_HEX: return "HEX";
  }
  return "HEX";
}

// The enumerator's value is itself the base. Digits come out lowest first and are reversed at the
// end: 26 in hex yields A, then 1, and becomes 1A. The loop runs at least once, so zero gives one
// digit.
std::string number_in_radix(std::uint64_t value, MIO_RADIXES radix) {
  std::string digits;
  auto const base = static_cast<std::uint64_t>(radix);
  do {
    digits += "0123456789ABCDEF"[value % base];
    value /= base;
  } while (value != 0);
  std::reverse(digits.begin(), digits.end());
  return digits;
}

bool is_number_of_radix(std::string const& word, MIO_RADIXES radix) {
  // all_of is true for an empty range, so an empty word has to be refused here.
  if (word.empty()) return false;
  return std::all_of(word.begin(), word.end(), [radix](char c) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    return digit >= 0 && digit < static_cast<int>(radix);
  });
}

// A decimal digit stands for no whole number of bits, so word_text deals with that radix before it
// calls this.
int bits_per_digit(MIO_RADIXES radix) { return radix == MIO_RADIX_BIN ? 1 : radix == MIO_RADIX_OCT ? 3 : 4; }

// The word at the address as digits of the radix, most significant first; false for
// an unsigned decimal word wider than 64 bits.
bool word_text(U2B2_MEMORY_IMAGE const& image, std::uint32_t address, MIO_RADIXES radix, std::string& text) {
  unsigned const width = image.get_width();
  if (radix == MIO_RADIX_UNS) {
    // The value is gathered in a 64-bit integer, and a wider word would shift past its end.
    if (width > 64) return false;
    std::uint64_t value = 0;
    for (unsigned bit = 0; bit < width; ++bit)
      if (image.get_bit(address, bit)) value |= std::uint64_t{1} << bit;
    text = number_in_radix(value, radix);
    return true;
  }
  int const step = bits_per_digit(radix);
  // Rounds up so that a partial top digit is counted: a 10-bit word takes three hex digits. The
  // top digit then also asks for bits 10 and 11, which must read as 0.
  unsigned const digits = (width + step - 1) / step;
  text.assign(digits, '0');
  for (unsigned d = 0; d < digits; ++d) {
    int value = 0;
    for (int b = 0; b < step; ++b)
      if (image.get_bit(address, d * step + b)) value |= 1 << b;
    text[digits - 1 - d] = "0123456789ABCDEF"[value];
  }
  return true;
}

// A comment as one line of the file: a line break in it would end the comment and
// let the rest read as content.
std::string comment_line(std::string line) {
  std::replace_if(line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
  // An empty line stays blank, and a line that already starts as a comment is not marked twice.
  if (line.empty() || line.rfind("--", 0) == 0) return line;
  return "-- " + line;
}
}  // namespace

MIO_FILE::MIO_FILE(bool check_words) : m_check_words(check_words) {}

// Inserts the lines among the existing comments and replaces none. The position is clamped: with
// three comments present, -1 inserts in front and 9 appends.
void MIO_FILE::set_comments(std::vector<std::string> const& lines, int position) {
  auto const at = static_cast<std::size_t>(std::clamp(position, 0, static_cast<int>(m_comments.size())));
  m_comments.insert(m_comments.begin() + static_cast<std::ptrdiff_t>(at), lines.begin(), lines.end());
}

// A path with nothing at it passes this test; it is left to fio_read_file to report the missing
// file.
bool MIO_FILE::can_proceed_with_read() const {
  return !m_name.empty() && (m_type == MIO_FILE_TYPE_MIF || m_type == MIO_FILE_TYPE_HEX) &&
         is_plain_file_or_nothing(m_name);
}

// There may be fewer data words than m_number_of_words, as file_text fills the rest with
// m_initialize_value. The count is tested to be at least 1 before the cast, which would turn a
// negative one into a huge size.
bool MIO_FILE::can_proceed_with_write() const {
  return !m_name.empty() && m_type == MIO_FILE_TYPE_MIF && m_word_size >= 1 && m_number_of_words >= 1 &&
         m_data_words.size() <= static_cast<std::size_t>(m_number_of_words) && is_plain_file_or_nothing(m_name);
}

// Reads word_count words from first_word on, or all the rest when word_count is 0. The range is
// cut at the depth: 20 words from word 10 of a 16-word memory give six.
bool MIO_FILE::read_file(int first_word, int word_count) {
  if (!can_proceed_with_read() || first_word < 0 || word_count < 0) {
    m_last_error = "'" + m_name + "' cannot be read";
    return false;
  }
  std::string text;
  if (!fio_read_file(m_name, text, &m_last_error)) return false;
  U2B2_MEMORY_IMAGE image;
  U2B2_READ_ERROR error;
  bool const parsed = m_type == MIO_FILE_TYPE_HEX ? u2b2_parse_hex(text, m_name, image, error)
                                                  : u2b2_parse_mif(text, m_name, image, error);
  if (!parsed) {
    m_last_error = error.describe();
    return false;
  }
  std::uint32_t const depth = image.get_depth();
  std::uint32_t const first = std::min<std::uint32_t>(static_cast<std::uint32_t>(first_word), depth);
  // The sum is formed in 64 bits so that it cannot wrap before it is cut to the depth.
  std::uint32_t const last = word_count == 0 ? depth : std::min<std::uint64_t>(depth, std::uint64_t{first} + word_count);
  std::vector<std::string> words(last - first);
  for (std::uint32_t a = first; a < last; ++a) {
    if (!word_text(image, a, m_memory_radix, words[a - first])) {
      m_last_error = "'" + m_name + "': a word wider than 64 bits has no unsigned decimal text";
      return false;
    }
  }
  // The object changes only from here on, after the last word was converted, so a failed read
  // keeps the earlier contents. m_number_of_words is the depth of the whole memory even when only
  // part of it was asked for.
  m_word_size = static_cast<int>(image.get_width());
  m_number_of_words = static_cast<int>(depth);
  m_data_words = std::move(words);
  // These comments belong to words by index and would otherwise end up beside the new ones.
  m_data_comments.clear();
  return true;
}

std::string MIO_FILE::file_text() const {
  std::string text;
  for (std::string const& line : m_comments) text += comment_line(line) + "\n";
  text += "WIDTH=" + std::to_string(m_word_size) + ";\nDEPTH=" + std::to_string(m_number_of_words) + ";\n\n";
  text += std::string("ADDRESS_RADIX=") + radix_name(m_address_radix) + ";\n";
  text += std::string("DATA_RADIX=") + radix_name(m_memory_radix) + ";\n\nCONTENT BEGIN\n";
  std::size_t const words = m_data_words.size();
  for (std::size_t a = 0; a < words; ++a) {
    // Addresses are the indexes in m_data_words, counted from 0, and the words go out as they are
    // spelled.
    text.append("\t").append(number_in_radix(a, m_address_radix)).append(" : ").append(m_data_words[a]).append(";");
    if (a < m_data_comments.size() && !m_data_comments[a].empty()) text.append(" ").append(comment_line(m_data_comments[a]));
    text.append("\n");
  }
  auto const count = static_cast<std::size_t>(m_number_of_words);
  // The addresses after the last word share one entry: 5 words of 8 leave [5..7], while 7 words of
  // 8 leave the plain address 7.
  if (words < count) {
    std::string const first = number_in_radix(words, m_address_radix);
    std::string const addresses =
        words + 1 == count ? first : "[" + first + ".." + number_in_radix(count - 1, m_address_radix) + "]";
    text.append("\t").append(addresses).append(" : ").append(m_initialize_value).append(";\n");
  }
  return text + "END;\n";
}

bool MIO_FILE::write_file() const {
  if (!can_proceed_with_write()) {
    m_last_error = "'" + m_name + "' cannot be written";
    return false;
  }
  if (m_check_words) {
    for (std::string const& word : m_data_words) {
      if (is_number_of_radix(word, m_memory_radix)) continue;
      m_last_error = "'" + m_name + "': the word '" + word + "' is no number of radix " + radix_name(m_memory_radix);
      return false;
    }
    // The initial value matters only when some address is left for it, so a bad one is ignored
    // when the words fill the memory.
    if (static_cast<std::size_t>(m_number_of_words) > m_data_words.size() &&
        !is_number_of_radix(m_initialize_value, m_memory_radix)) {
      m_last_error = "'" + m_name + "': the initial value '" + m_initialize_value + "' is no number of radix " +
                     radix_name(m_memory_radix);
      return false;
    }
  }
  return fio_write_file_atomically(m_name, file_text(), &m_last_error);
}
