// The text format of memory-initialisation files:
//   -- a comment to the end of the line, % a comment up to the next % %
//   WIDTH = 8;  DEPTH = 256;  ADDRESS_RADIX = HEX;  DATA_RADIX = HEX;
//   CONTENT BEGIN
//     0 : 12;            one word
//     1 : 34 56;         consecutive words from address 1
//     [8..1F] : 00 FF;   a range, filled with the values repeated
//   END;
// Keywords and radix names match ignoring case; radixes are BIN, OCT, HEX, DEC
// (signed) and UNS; WIDTH and DEPTH are decimal. Words the file does not set are 0.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "gen/gen_util.h"
#include "u2b2/u2b2_memory_file.h"

namespace {
using CHUNK = U2B2_MEMORY_IMAGE::CHUNK;
constexpr unsigned MAX_WIDTH = 1u << 16;

struct RADIX {
  unsigned base;
  bool is_signed;
  char const* name;
};
// The order matters: HEADER takes RADIXES[2], HEX, as its default. DEC and UNS share base 10 and
// differ in whether a minus sign is allowed.
constexpr RADIX RADIXES[] = {
    {2, false, "BIN"}, {8, false, "OCT"}, {16, false, "HEX"}, {10, true, "DEC"}, {10, false, "UNS"}};

bool same_word(std::string_view a, char const* b) {
  // Comparing lengths first avoids the copy, which is there because gen_stricmp takes C strings,
  // for words that cannot match.
  return a.size() == std::char_traits<char>::length(b) &&
         gen_stricmp(std::string(a).c_str(), b) == 0;
}

// The text is a view into the parsed input, so a token can be copied cheaply but must not outlive
// that input.
struct TOKEN {
  enum KIND { WORD, PUNCT, END_OF_TEXT };
  KIND kind = END_OF_TEXT;
  std::string_view text;
  unsigned line = 0;
  bool is(char const* punct) const { return kind == PUNCT && text == punct; }
  bool is_word(char const* word) const { return kind == WORD && same_word(text, word); }
};

bool is_word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Cuts the text into words, punctuation and an end token. Keywords and numbers are both WORD,
// since "DEC" or "BE" may be either; the parser decides by position. Once the end is reached,
// further calls to next() answer END_OF_TEXT again.
class LEXER {
 public:
  LEXER(std::string_view text, U2B2_READ_ERROR& error) : m_text(text), m_error(error) {}

  bool next(TOKEN& token) {
    if (!skip_blanks_and_comments()) return false;
    // Taken after the blanks are skipped, so that it is the line of the token itself.
    token.line = m_line;
    if (m_pos == m_text.size()) {
      token.kind = TOKEN::END_OF_TEXT;
      token.text = {};
      return true;
    }
    std::size_t const start = m_pos;
    char const c = m_text[m_pos];
    // A minus sign can only begin a word: "-5" is one token, while "1-2" gives "1" and "-2". A
    // double minus does not get here, as it was skipped as a comment.
    if (is_word_char(c) || c == '-') {
      ++m_pos;
      while (m_pos < m_text.size() && is_word_char(m_text[m_pos])) ++m_pos;
      token.kind = TOKEN::WORD;
    } else if (c == '.' && m_text.substr(m_pos, 2) == "..") {
      // A single '.' reaches the error below. Since '.' is no word character, "8..1F" splits into
      // three tokens without blanks.
      m_pos += 2;
      token.kind = TOKEN::PUNCT;
    } else if (std::string_view("=;:[]").find(c) != std::string_view::npos) {
      ++m_pos;
      token.kind = TOKEN::PUNCT;
    } else {
      return fail(std::string("unexpected character '") + c + "'");
    }
    token.text = m_text.substr(start, m_pos - start);
    return true;
  }
  unsigned line() const { return m_line; }

 private:
  bool fail(std::string reason) {
    m_error.line = m_line;
    m_error.reason = std::move(reason);
    return false;
  }
  bool skip_blanks_and_comments() {
    while (m_pos < m_text.size()) {
      char const c = m_text[m_pos];
      if (c == '\n') {
        ++m_line;
        ++m_pos;
      } else if (std::isspace(static_cast<unsigned char>(c))) {
        ++m_pos;
      } else if (m_text.substr(m_pos, 2) == "--") {
        // Stops at the line feed, not past it, so that the loop counts the line.
        m_pos = std::min(m_text.find('\n', m_pos), m_text.size());
      } else if (c == '%') {
        if (!skip_block_comment()) return false;
      } else {
        break;
      }
    }
    return true;
  }
  bool skip_block_comment() {
    unsigned const opened = m_line;
    std::size_t const close = m_text.find('%', m_pos + 1);
    // The comment ends at the very next '%', so comments do not nest. An unclosed one is reported
    // at the line where it opened.
    if (close == std::string_view::npos) {
      m_line = opened;
      return fail("the comment opened with '%' is not closed");
    }
    // The jump to the closing '%' passes over line feeds, which must be counted here to keep later
    // line numbers right.
    m_line += static_cast<unsigned>(std::count(m_text.begin() + m_pos, m_text.begin() + close, '\n'));
    m_pos = close + 1;
    return true;
  }

  std::string_view m_text;
  U2B2_READ_ERROR& m_error;
  std::size_t m_pos = 0;
  unsigned m_line = 1;
};

// Accepts hexadecimal digits whatever the radix; parse_number() compares the result with the base.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// value = value * factor + addend over the chunks; answers the carry out.
CHUNK mul_add(CHUNK* chunks, unsigned count, CHUNK factor, CHUNK addend) {
  CHUNK carry = addend;
  for (unsigned i = 0; i < count; ++i) {
    // The least significant chunk comes first. Even with the largest chunk, factor and carry the
    // result stays below 2^128, so the 128-bit type loses nothing.
    unsigned __int128 const v = static_cast<unsigned __int128>(chunks[i]) * factor + carry;
    chunks[i] = static_cast<CHUNK>(v);
    carry = static_cast<CHUNK>(v >> 64);
  }
  return carry;
}

void negate(CHUNK* chunks, unsigned count) {
  // Two's complement: invert and add 1. The carry moves on only while a chunk turns to 0: {0, 5}
  // becomes 0 with a carry, then ~5 + 1.
  CHUNK carry = 1;
  for (unsigned i = 0; i < count; ++i) {
    chunks[i] = ~chunks[i] + carry;
    carry = carry && chunks[i] == 0;
  }
}

bool fits(CHUNK const* chunks, unsigned count, unsigned width) {
  // Looks at the unused top bits of the last chunk, so count must be the number of chunks that
  // width needs. A width that is a multiple of 64 has no such bits; there an overflow shows as the
  // carry out of mul_add().
  unsigned const used = width % 64;
  if (used != 0 && (chunks[count - 1] >> used) != 0) return false;
  return true;
}

void clear_above(CHUNK* chunks, unsigned count, unsigned width) {
  if (unsigned const used = width % 64; used != 0) chunks[count - 1] &= (CHUNK{1} << used) - 1;
}

// Valid digits without leading zeros, in a radix of 2, 8 or 16: each digit's bits go
// straight to their place. False when a bit lands at or above `width`.
bool place_digits(std::string_view digits, unsigned base, unsigned width, CHUNK* chunks) {
  unsigned const digit_bits = base == 2 ? 1 : base == 8 ? 3 : 4;
  if (digits.empty()) return true;
  // The leading digit is not 0, so a number whose top digit starts at or above the width cannot
  // fit: three hex digits need at least 9 bits, and (3 - 1) × 4 = 8 fails for width 8.
  if ((digits.size() - 1) * std::uint64_t{digit_bits} >= width) return false;
  std::uint64_t bit = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    unsigned const digit = static_cast<unsigned>(digit_value(digits[i]));
    for (unsigned b = 0; b < digit_bits; ++b, ++bit) {
      // Zero bits are skipped before the width test, so only set bits can fail. In 10 bits, 3FF
      // passes although its digits span 12 bits, and 400 fails at bit 10. The test also keeps the
      // chunk index in range.
      if (((digit >> b) & 1u) == 0) continue;
      if (bit >= width) return false;
      chunks[bit / 64] |= CHUNK{1} << (bit % 64);
    }
  }
  return true;
}

// Valid decimal digits without leading zeros, taken 19 at a time; a value of `width`
// bits has at most width × log10(2) + 1 digits, so longer texts cannot fit.
bool accumulate_digits(std::string_view digits, unsigned base, unsigned width, CHUNK* chunks, unsigned count) {
  // Turns away overlong texts before any arithmetic. For width 8 the limit is 3.4, so four digits
  // fail here, while 999 goes on and is caught by fits().
  if (digits.size() > width * 0.30103 + 1) return false;
  for (std::size_t pos = 0; pos < digits.size();) {
    // 10^19 is below 2^64, so the factor and the group of 19 digits each fit in one chunk; 20
    // digits would overflow.
    std::size_t const step = std::min<std::size_t>(19, digits.size() - pos);
    CHUNK factor = 1, group = 0;
    for (std::size_t i = 0; i < step; ++i, ++pos) {
      factor *= base;
      group = group * base + static_cast<unsigned>(digit_value(digits[pos]));
    }
    // Overflow shows as a carry out of the last chunk or as bits above the width within it. Both
    // are tested after each group, because the next multiplication could push the evidence out.
    if (mul_add(chunks, count, factor, group) != 0 || !fits(chunks, count, width)) return false;
  }
  return true;
}

struct HEADER {
  std::optional<std::uint64_t> width;
  std::optional<std::uint64_t> depth;
  RADIX address_radix = RADIXES[2];
  RADIX data_radix = RADIXES[2];
  // The radices start with a default value, so these flags are what tells whether the file has
  // already given one.
  bool address_radix_given = false;
  bool data_radix_given = false;
};

// A parser with one current token, m_token. The header comes first because it gives the size of
// the image, and the image must exist before the content, whose addresses are checked against its
// depth. The result is built in m_image and moved out at the end, so a failed run leaves the
// caller's image untouched. parse_setting() and parse_entry() expect their first token to be in
// m_token already.
class MIF_PARSER {
 public:
  MIF_PARSER(std::string_view text, U2B2_READ_ERROR& error, U2B2_MEMORY_BOUND const& bound)
      : m_lexer(text, error), m_error(error), m_bound(bound) {}

  bool run(U2B2_MEMORY_IMAGE& image) {
    if (!parse_header() || !make_image()) return false;
    if (!parse_content()) return false;
    image = std::move(m_image);
    return true;
  }

 private:
  bool fail(unsigned line, std::string reason) {
    m_error.line = line;
    m_error.reason = std::move(reason);
    return false;
  }
  bool next() { return m_lexer.next(m_token); }
  // Advances to the next token and tests it; `after` serves the message alone.
  bool expect(char const* punct, char const* after) {
    if (!next()) return false;
    if (m_token.is(punct)) return true;
    return fail(m_token.line, std::string("expected '") + punct + "' after " + after + ", found " +
                                  describe(m_token));
  }
  static std::string describe(TOKEN const& token) {
    if (token.kind == TOKEN::END_OF_TEXT) return "the end of the file";
    return fmt::format("'{}'", token.text);
  }

  bool parse_header() {
    for (;;) {
      if (!next()) return false;
      if (m_token.is_word("CONTENT")) {
        // Kept because faults found later, such as a missing WIDTH or a missing END, are reported
        // with this line.
        m_content_line = m_token.line;
        if (!next()) return false;
        if (m_token.is_word("BEGIN")) return true;
        return fail(m_token.line, "expected BEGIN after CONTENT, found " + describe(m_token));
      }
      if (!parse_setting()) return false;
    }
  }

  bool parse_setting() {
    // A copy, because expect() and next() overwrite m_token while the keyword is still needed.
    TOKEN const keyword = m_token;
    bool const is_width = keyword.is_word("WIDTH");
    bool const is_depth = keyword.is_word("DEPTH");
    bool const is_address_radix = keyword.is_word("ADDRESS_RADIX");
    bool const is_data_radix = keyword.is_word("DATA_RADIX");
    if (!is_width && !is_depth && !is_address_radix && !is_data_radix)
      return fail(keyword.line, "expected WIDTH, DEPTH, ADDRESS_RADIX, DATA_RADIX or CONTENT, found " +
                                    describe(keyword));
    std::string const name(keyword.text);
    if ((is_width && m_header.width) || (is_depth && m_header.depth) ||
        (is_address_radix && m_header.address_radix_given) ||
        (is_data_radix && m_header.data_radix_given))
      return fail(keyword.line, name + " is given twice");
    if (!expect("=", name.c_str()) || !next()) return false;
    TOKEN const value = m_token;
    if (value.kind != TOKEN::WORD) return fail(value.line, "expected a value for " + name);
    if (is_width || is_depth) {
      auto const number = parse_size(value, name);
      if (!number) return false;
      (is_width ? m_header.width : m_header.depth) = number;
    } else {
      auto const radix = find_radix(value);
      if (!radix) return false;
      if (is_address_radix) {
        m_header.address_radix = *radix;
        m_header.address_radix_given = true;
      } else {
        m_header.data_radix = *radix;
        m_header.data_radix_given = true;
      }
    }
    return expect(";", name.c_str());
  }

  std::optional<std::uint64_t> parse_size(TOKEN const& value, std::string const& name) {
    std::uint64_t number = 0;
    for (char const c : value.text) {
      // The size is tested before each digit is added, so number is at most 2^40 when multiplied
      // and the result stays near 1.1 × 10^13. A long row of digits therefore cannot overflow. A
      // minus sign fails as a non-digit.
      if (c < '0' || c > '9' || number > (std::uint64_t{1} << 40)) {
        fail(value.line, name + " must be a positive decimal number, not '" + std::string(value.text) + "'");
        return std::nullopt;
      }
      number = number * 10 + static_cast<unsigned>(c - '0');
    }
    if (number == 0) {
      fail(value.line, name + " must be a positive decimal number, not '" + std::string(value.text) + "'");
      return std::nullopt;
    }
    return number;
  }

  std::optional<RADIX> find_radix(TOKEN const& value) {
    for (RADIX const& radix : RADIXES)
      if (value.is_word(radix.name)) return radix;
    fail(value.line, "unknown radix '" + std::string(value.text) + "' (expected BIN, OCT, HEX, DEC or UNS)");
    return std::nullopt;
  }

  bool make_image() {
    if (!m_header.width) return fail(m_content_line, "WIDTH is not given before CONTENT");
    if (!m_header.depth) return fail(m_content_line, "DEPTH is not given before CONTENT");
    std::uint64_t const width = *m_header.width;
    std::uint64_t const depth = *m_header.depth;
    if (width > MAX_WIDTH) return fail(m_content_line, "WIDTH " + std::to_string(width) + " is too large");
    // The order keeps the product from overflowing: width is at most 65536 by now, and depth is
    // multiplied only when it fits in 32 bits, so the product stays below 2^48.
    if (depth > UINT32_MAX || width * depth > U2B2_MEMORY_IMAGE::MAX_BITS)
      return fail(m_content_line, "WIDTH " + std::to_string(width) + " by DEPTH " + std::to_string(depth) +
                                      " is too large a memory");
    // Refused before the image is allocated. The bound comes from the caller and describes the
    // memories that use the file.
    if (width * depth > m_bound.bits)
      return fail(m_content_line, "WIDTH " + std::to_string(width) + " by DEPTH " + std::to_string(depth) +
                                      " is larger than the memory it initialises");
    m_image = U2B2_MEMORY_IMAGE(static_cast<unsigned>(width), static_cast<std::uint32_t>(depth));
    // Scratch space for one word, sized once here because the width is fixed from now on.
    m_value.assign(m_image.chunks_per_word(), 0);
    return true;
  }

  // Parses a number of the radix into chunks holding `width` bits.
  bool parse_number(TOKEN const& token, RADIX const& radix, unsigned width, CHUNK* chunks,
                    unsigned count, char const* what) {
    std::string_view digits = token.text;
    bool const negative = !digits.empty() && digits.front() == '-';
    if (negative) digits.remove_prefix(1);
    // The chunks must start at 0: place_digits() only sets bits, and accumulate_digits()
    // multiplies what is already there.
    std::fill_n(chunks, count, 0);
    std::string const text(token.text);
    if (negative && !radix.is_signed)
      return fail(token.line, std::string(what) + " '" + text + "' is negative, which radix " + radix.name +
                                  " does not allow");
    // Catches a minus sign that stands alone.
    if (digits.empty()) return fail(token.line, std::string("'") + text + "' is not a number");
    for (char const c : digits) {
      int const digit = digit_value(c);
      if (digit < 0 || static_cast<unsigned>(digit) >= radix.base)
        return fail(token.line, std::string(what) + " '" + text + "' is not a valid " + radix.name + " number");
    }
    // Leading zeros must not count against the width: "0001" fits in 1 bit. For a text of zeros
    // find_first_not_of() answers npos, std::min cuts that to the size, and the empty rest leaves
    // the value 0.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    // The test finds powers of two: 8 & 7 is 0, while 10 & 9 is 8. Their digits map straight to
    // bits; base 10 needs the long multiplication.
    bool const converted = (radix.base & (radix.base - 1)) == 0 ? place_digits(digits, radix.base, width, chunks)
                                                                : accumulate_digits(digits, radix.base, width, chunks, count);
    if (!converted)
      return fail(token.line, std::string(what) + " '" + text + "' does not fit in " + std::to_string(width) + " bits");
    // In 8 bits, -2 starts as 02, negate() turns the whole chunk into its two's complement, and
    // clear_above() keeps FE. Without the clearing, bits above the width would remain set in the
    // chunk.
    if (negative) {
      negate(chunks, count);
      clear_above(chunks, count, width);
    }
    return true;
  }

  bool parse_address(TOKEN const& token, std::uint32_t& address) {
    if (token.kind != TOKEN::WORD) return fail(token.line, "expected an address, found " + describe(token));
    CHUNK value = 0;
    // An address is parsed as 64 bits in one chunk, whatever the memory's width. In radix DEC, -1
    // becomes the largest 64-bit value and then fails the DEPTH check.
    if (!parse_number(token, m_header.address_radix, 64, &value, 1, "address")) return false;
    if (value >= m_image.get_depth())
      return fail(token.line, "address '" + std::string(token.text) + "' is beyond DEPTH " +
                                  std::to_string(m_image.get_depth()));
    address = static_cast<std::uint32_t>(value);
    return true;
  }

  bool parse_content() {
    for (;;) {
      if (!next()) return false;
      if (m_token.kind == TOKEN::END_OF_TEXT)
        return fail(m_token.line, "the CONTENT that begins on line " + std::to_string(m_content_line) +
                                      " has no END");
      if (m_token.is_word("END")) return parse_end();
      if (!parse_entry()) return false;
    }
  }

  bool parse_end() {
    if (!next()) return false;
    // The ';' after END is optional; beyond it only blanks and comments may follow.
    if (m_token.is(";") && !next()) return false;
    if (m_token.kind == TOKEN::END_OF_TEXT) return true;
    return fail(m_token.line, "unexpected " + describe(m_token) + " after END");
  }

  bool parse_entry() {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
    bool const is_range = m_token.is("[");
    if (is_range) {
      if (!next() || !parse_address(m_token, first)) return false;
      if (!expect("..", "the first address of a range") || !next() || !parse_address(m_token, last)) return false;
      // Both ends belong to the range, so equal ends are accepted and mean one address.
      if (last < first) return fail(m_token.line, "the range ends before it begins");
      if (!expect("]", "the last address of a range")) return false;
    } else if (!parse_address(m_token, first)) {
      return false;
    }
    if (!expect(":", "the address")) return false;
    return parse_values(first, is_range ? std::optional<std::uint32_t>(last) : std::nullopt);
  }

  bool parse_values(std::uint32_t first, std::optional<std::uint32_t> range_last) {
    std::vector<CHUNK>& values = m_values;
    // The vector is a member so that its storage is reused from entry to entry; it must be emptied
    // here.
    values.clear();
    unsigned const count = m_image.chunks_per_word();
    unsigned values_count = 0;
    for (;;) {
      if (!next()) return false;
      if (m_token.is(";")) break;
      // END in this place means that the entry lacks its ';'. Testing for it gives that message
      // instead of one about an invalid number.
      if (m_token.kind != TOKEN::WORD || m_token.is_word("END"))
        return fail(m_token.line, "expected a value or ';', found " + describe(m_token));
      if (!parse_number(m_token, m_header.data_radix, m_image.get_width(), m_value.data(), count, "value"))
        return false;
      // Values lie end to end with `count` chunks each, so value v starts at v × count.
      values.insert(values.end(), m_value.begin(), m_value.end());
      ++values_count;
    }
    if (values_count == 0) return fail(m_token.line, "expected a value after ':'");
    // Without a range the values fill consecutive addresses: "1 : 34 56" ends at 1 + 2 - 1 = 2.
    // The sum is taken in 64 bits so that it cannot wrap before the DEPTH check.
    std::uint64_t const last = range_last ? *range_last : std::uint64_t{first} + values_count - 1;
    if (last >= m_image.get_depth())
      return fail(m_token.line, "the values run beyond DEPTH " + std::to_string(m_image.get_depth()));
    // A range may have fewer values than addresses, and they need not divide evenly: "[0..4] : 1
    // 2" stores 1 2 1 2 1.
    if (range_last && values_count > last - first + 1)
      return fail(m_token.line, "more values than the range has addresses");
    // Words are written only once the whole entry has been checked. A later entry for the same
    // address overwrites the earlier one.
    for (std::uint64_t address = first, v = 0; address <= last; ++address, v = (v + 1) % values_count)
      m_image.set_word(static_cast<std::uint32_t>(address), values.data() + v * count);
    return true;
  }

  LEXER m_lexer;
  U2B2_READ_ERROR& m_error;
  // Held by reference, like m_error, so both must outlive the parser.
  U2B2_MEMORY_BOUND const& m_bound;
  TOKEN m_token;
  HEADER m_header;
  unsigned m_content_line = 0;
  U2B2_MEMORY_IMAGE m_image;
  std::vector<CHUNK> m_value;
  std::vector<CHUNK> m_values;
};
}  // namespace

bool u2b2_parse_mif(std::string_view text, std::string const& file, U2B2_MEMORY_IMAGE& image,
                    U2B2_READ_ERROR& error, U2B2_MEMORY_BOUND const& bound) {
  // Clears what an earlier call left and sets the file name, which the parser itself does not
  // touch.
  error = U2B2_READ_ERROR{file, 0, {}};
  return MIF_PARSER(text, error, bound).run(image);
}
