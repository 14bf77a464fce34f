// Atom records read straight from their text, without a JSON document: the common
// shape the writer gives, members in its order (atom, type, name, hidden, locked,
// location, params, in, out) and spaced as it spaces them (", " between items, ": "
// after a member's name, no other white space), texts of printable ASCII without
// escapes, whole numbers of up to 18 digits. Anything else makes the scanner leave the
// line to the parser, so a line scanned is one the parser takes too, decoded to the same
// records (the values read go through the checks both share).
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "khd_design_reader_checks.h"

namespace khd_reader {

namespace {

// What may follow a literal: ',', ']' or '}' (']' and '}' differ in one bit).
bool is_delimiter(char c) { return c == ',' || (c | 0x20) == '}'; }

constexpr std::uint64_t ONES = 0x0101010101010101;

// The high bit of each zero byte of a word; only the lowest one marked is sure.
constexpr std::uint64_t zero_bytes(std::uint64_t word) { return (word - ONES) & ~word & ONES * 0x80; }

// Texts are read a step of bytes at a time; text_stop gives the place of the first
// byte in the step at `p` that ends a plain text (the quote, the backslash, control bytes
// and bytes above ASCII), or the step when there is none.
#if defined(__SSE2__)
constexpr std::size_t TEXT_STEP = 16;
unsigned text_stop(char const* p) {
  __m128i const bytes = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
  __m128i const quotes = _mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
  __m128i const others = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));  // signed: the bytes above ASCII too
  auto const stops = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(quotes, others)));
  return stops ? static_cast<unsigned>(std::countr_zero(stops)) : TEXT_STEP;
}
// The place of the first quote in the step at `p`, or the step when there is none.
unsigned quote_stop(char const* p) {
  __m128i const bytes = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
  auto const quotes = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))));
  return quotes ? static_cast<unsigned>(std::countr_zero(quotes)) : TEXT_STEP;
}
#else
constexpr std::size_t TEXT_STEP = 8;
unsigned text_stop(char const* p) {
  static_assert(std::endian::native == std::endian::little);
  constexpr std::uint64_t HIGH = ONES * 0x80;
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  // Only the lowest byte marked is sure to be a stop.
  std::uint64_t const stops =
      zero_bytes(word ^ (ONES * '"')) | zero_bytes(word ^ (ONES * '\\')) | (((word - ONES * 0x20) | word) & HIGH);
  return stops ? static_cast<unsigned>(std::countr_zero(stops)) / 8 : TEXT_STEP;
}
unsigned quote_stop(char const* p) {
  std::uint64_t word = 0;
  std::memcpy(&word, p, sizeof word);
  std::uint64_t const quotes = zero_bytes(word ^ (ONES * '"'));
  return quotes ? static_cast<unsigned>(std::countr_zero(quotes)) / 8 : TEXT_STEP;
}
#endif

// How many bytes at the start of a word are decimal digits.
unsigned leading_digits(std::uint64_t word) {
  std::uint64_t const x = word - ONES * '0';
  std::uint64_t const others = (x | (x + ONES * 0x76)) & ONES * 0x80;  // bytes not 0..9 (the lowest is sure)
  return static_cast<unsigned>(std::countr_zero(others)) / 8;
}

// The number the first `count` bytes of a word spell (digits, 1 to 8 of them).
std::uint64_t value_of_digits(std::uint64_t word, unsigned count) {
  std::uint64_t v = (word - ONES * '0') << (8 * (8 - count));  // leading zero digits in the low bytes
  v = v * 10 + (v >> 8);
  constexpr std::uint64_t MASK = 0x000000FF000000FF, MUL1 = 100 + (1000000ULL << 32), MUL2 = 1 + (10000ULL << 32);
  return (((v & MASK) * MUL1) + (((v >> 16) & MASK) * MUL2)) >> 32;
}

// The bytes of a name of 0 to 16 bytes in the two words read from its start.
constexpr auto NAME_MASKS = [] {
  std::array<std::array<std::uint64_t, 2>, 17> masks{};
  for (unsigned size = 0; size <= 16; ++size)
    for (unsigned i = 0; i < size; ++i) masks[size][i / 8] |= std::uint64_t{0xFF} << (8 * (i % 8));
  return masks;
}();

// The bytes of a type name of 0 to 32 bytes in the four words read from its start.
constexpr auto TYPE_MASKS = [] {
  using MEMO = LINE_DECODER::TYPE_MEMO;
  std::array<MEMO::NAME, MEMO::MOST + 1> masks{};
  for (unsigned size = 0; size <= MEMO::MOST; ++size)
    for (unsigned i = 0; i < size; ++i) masks[size][i / 8] |= std::uint64_t{0xFF} << (8 * (i % 8));
  return masks;
}();

constexpr std::uint64_t POWERS_OF_TEN[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// A key as the writer gives it, quoted and followed by ": ", as the record's next bytes
// are compared with it: its first eight bytes and the rest, each with a mask.
struct KEY_TEXT {
  std::uint64_t head = 0, tail = 0, head_mask = 0, tail_mask = 0;
  unsigned size = 0;
  bool starts(std::uint64_t next_head, std::uint64_t next_tail) const {
    return (next_head & head_mask) == head && (next_tail & tail_mask) == tail;
  }
};
constexpr KEY_TEXT key_text(std::string_view name) {
  KEY_TEXT t;
  t.size = static_cast<unsigned>(name.size()) + 4;
  for (unsigned i = 0; i < t.size; ++i) {
    char const c = i == 0 ? '"' : i <= name.size() ? name[i - 1] : "\": "[i - 1 - name.size()];
    unsigned const shift = 8 * (i % 8);
    (i < 8 ? t.head : t.tail) |= std::uint64_t{static_cast<unsigned char>(c)} << shift;
    (i < 8 ? t.head_mask : t.tail_mask) |= std::uint64_t{0xFF} << shift;
  }
  return t;
}
constexpr auto MEMBER_TEXTS = [] {
  std::array<KEY_TEXT, M_COUNT> texts{};
  for (std::size_t m = 0; m < M_COUNT; ++m) texts[m] = key_text(MEMBER_NAMES[m]);
  return texts;
}();
static_assert(std::all_of(MEMBER_TEXTS.begin(), MEMBER_TEXTS.end(), [](KEY_TEXT const& t) { return t.size <= 16; }));
constexpr KEY_TEXT ROUTING_TEXT = key_text(khd_member::ROUTING), FANOUT_TEXT = key_text(khd_member::FANOUT);
static_assert(ROUTING_TEXT.size <= 16 && FANOUT_TEXT.size <= 16);
// An implementation of a register kind alone, as the writer gives it, up to the number.
constexpr std::string_view REGISTER_KIND_TEXT = "\"implementation\": {\"register_kind\": ";

// A place in a record's text and the text's end, and the reading of the writer's tokens
// from there. A list read in a tight loop copies its cursor to a local, which stays in a
// register where the scanner's own is written back at each step.
class CURSOR {
 public:
  CURSOR(char const* at, char const* end) : m_at(at), m_end(end) {}
  char const* at() const { return m_at; }

  // The byte after the text is the next batch's or the text's zero padding, and a line
  // end is a byte no record's structure holds, so a byte may be compared with no test of
  // the end.
  bool next_is(char c) const { return *m_at == c; }
  bool take(char c) {
    if (!next_is(c)) return false;
    ++m_at;
    return true;
  }
  // ", " or ": ", as the writer separates items and members from their names.
  bool separator(char c) {
    std::uint16_t pair = 0;
    std::memcpy(&pair, m_at, sizeof pair);
    if (pair != (c | ' ' << 8)) return false;
    m_at += 2;
    return true;
  }
  // The sixteen bytes from here as two words; readable, as a member's value and the
  // line's end or the padding follow any key.
  std::pair<std::uint64_t, std::uint64_t> next_words() const {
    std::uint64_t head = 0, tail = 0;
    std::memcpy(&head, m_at, sizeof head);
    std::memcpy(&tail, m_at + sizeof head, sizeof tail);
    return {head, tail};
  }
  // The bytes given, when they come next and the text goes on after them.
  bool take_bytes(std::string_view bytes) {
    if (static_cast<std::size_t>(m_end - m_at) <= bytes.size() || std::memcmp(m_at, bytes.data(), bytes.size()) != 0)
      return false;
    m_at += bytes.size();
    return true;
  }
  // The key, its name and the ": " after it, when it comes next.
  [[gnu::always_inline]] bool take_key(KEY_TEXT const& key) {
    auto const [head, tail] = next_words();
    if (!key.starts(head, tail)) return false;
    m_at += key.size;
    return true;
  }

  // Printable ASCII up to the closing quote, read a step at a time. A step may reach 15
  // bytes past the text, which the next lines or the text's padding hold; the line's end
  // or the padding's zero bytes stop the steps, so only the stop is compared with the end.
  bool text(std::string_view& value) {
    if (!next_is('"')) return false;
    char const* const start = m_at + 1;
    char const* p = start;
    for (unsigned stop = TEXT_STEP; stop == TEXT_STEP; p += stop) stop = text_stop(p);
    if (p >= m_end || *p != '"') return false;
    value = std::string_view(start, static_cast<std::size_t>(p - start));
    m_at = p + 1;
    return true;
  }
  // A quoted port name's port type. A name that ends within the first step is looked up
  // in the memo by its bytes (the step's 16 bytes are readable, as quote_stop reads them).
  // The memo is tried at the first quote: its names were read as plain text, so bytes
  // equal to one of them up to a quote are the whole text.
  template <class E>
  [[gnu::always_inline]] bool port_name(LINE_DECODER::PORT_MEMO& memo, PORT_NAMES<E> const& names,
                                        std::uint16_t& port) {
    if (!next_is('"')) return false;
    char const* const start = m_at + 1;
    unsigned const size = quote_stop(start);
    PORT_READ read{nullptr, 0};
    if (size < TEXT_STEP && start + size < m_end) {
      auto [head, tail] = CURSOR(start, m_end).next_words();
      head &= NAME_MASKS[size][0];
      tail &= NAME_MASKS[size][1];
      LINE_DECODER::PORT_MEMO::PLACE const& place = memo.place_of(head, tail);
      if (place.size == size && place.head == head && place.tail == tail) read = {start + size + 1, place.port};
    }
    if (!read.after) read = port_name_missed(*this, memo, names);  // the cursor copied: this one's stays local
    if (!read.after) return false;
    port = read.port;
    m_at = read.after;
    return true;
  }

 private:
  // Where a port name read ends (null when none is read) and its port type.
  struct PORT_READ {
    char const* after;
    std::uint16_t port;
  };
  // A port name not in the memo read in full, found by name and kept in the memo.
  template <class E>
  [[gnu::noinline]] static PORT_READ port_name_missed(CURSOR in, LINE_DECODER::PORT_MEMO& memo,
                                                      PORT_NAMES<E> const& names) {
    char const* const start = in.m_at + 1;
    unsigned const size = text_stop(start);
    std::uint16_t port = 0;
    if (size == TEXT_STEP || start[size] != '"' || start + size >= in.m_end) {
      std::string_view name;
      bool const found = in.text(name) && khd_reader::port(names, name, port);
      return {found ? in.m_at : nullptr, port};
    }
    auto [head, tail] = CURSOR(start, in.m_end).next_words();
    head &= NAME_MASKS[size][0];
    tail &= NAME_MASKS[size][1];
    E const found = names.find(std::string_view(start, size));
    if (found == names.none()) return {nullptr, 0};
    port = static_cast<std::uint16_t>(found);
    memo.place_of(head, tail) = {head, tail, size, port};
    return {start + size + 1, port};
  }

 public:
  // -?(0|[1-9][0-9]*) of at most 18 digits; -0 is left to the parser, which classes
  // numbers its own way. A number of up to seven digits is read from one word. Inlined
  // everywhere: a call costs as much as a number of one digit. A NATURAL number has no
  // sign: where none may be negative, a sign leaves the record to the parser, as a
  // number out of range would. What follows a number is the caller's to test: a
  // separator or a closing bracket, which no part of a number (".", "e") is. Nor is the
  // end tested: digits stop at the line end or the padding before it.
  enum SIGN { SIGNED, NATURAL };
  template <SIGN SIGNS = SIGNED>
  [[gnu::always_inline]] bool number(std::int64_t& value) {
    bool const negative = SIGNS == SIGNED && next_is('-');
    char const* const digits = m_at + negative;
    std::uint64_t word = 0;
    std::memcpy(&word, digits, sizeof word);
    unsigned const count = leading_digits(word);
    if (count - 1 >= 7) return count == 8 && long_number(negative, digits, value);
    std::uint64_t const n = count == 1 ? (word & 0xFF) - '0' : value_of_digits(word, count);
    char const* const p = digits + count;
    if ((count > 1 && *digits == '0') || (negative && n == 0)) return false;
    value = negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);
    m_at = p;
    return true;
  }
  // ", ", a digit and `close`, as a list whose last item is a small number ends: the
  // digit's number.
  bool last_digit(char close, std::int64_t& value) {
    std::uint32_t bytes = 0;
    std::memcpy(&bytes, m_at, sizeof bytes);
    std::uint32_t const digit = ((bytes >> 16) & 0xFF) - '0';
    if ((bytes & 0xFF00FFFF) != (',' | ' ' << 8 | std::uint32_t(static_cast<unsigned char>(close)) << 24) || digit > 9)
      return false;
    value = digit;
    m_at += sizeof bytes;
    return true;
  }
  // A number of eight digits or more, read eight digits a step.
  bool long_number(bool negative, char const* digits, std::int64_t& value) {
    constexpr std::size_t MOST = 18;
    char const* p = digits;
    std::uint64_t n = 0;
    for (std::size_t words = 0; words < 3 && p < m_end; ++words) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, sizeof word);
      unsigned const count = leading_digits(word);
      if (count != 0) n = n * POWERS_OF_TEN[count] + value_of_digits(word, count);
      p += count;
      if (count < 8) break;
    }
    auto const count = static_cast<std::size_t>(p - digits);
    if (count > MOST || *digits == '0' || p >= m_end) return false;
    value = negative ? -static_cast<std::int64_t>(n) : static_cast<std::int64_t>(n);
    m_at = p;
    return true;
  }
  bool literal(std::string_view word, bool& value, bool meaning) {
    if (static_cast<std::size_t>(m_end - m_at) <= word.size() || std::string_view(m_at, word.size()) != word ||
        !is_delimiter(m_at[word.size()]))
      return false;
    m_at += word.size();
    value = meaning;
    return true;
  }
  bool flag(bool& value) { return next_is('t') ? literal("true", value, true) : literal("false", value, false); }
  // A scalar, [number, number] or [number, text].
  bool value(READ_VALUE& v) {
    switch (*m_at) {
      case '"': v.kind = READ_VALUE::TEXT; return text(v.text);
      case 't': v.kind = READ_VALUE::FLAG; return literal("true", v.flag, true);
      case 'f': v.kind = READ_VALUE::FLAG; return literal("false", v.flag, false);
      case '[':
        if (!take('[') || !number(v.number) || !separator(',')) return false;
        v.kind = next_is('"') ? READ_VALUE::NUMBER_TEXT : READ_VALUE::NUMBER_PAIR;
        return (v.kind == READ_VALUE::NUMBER_TEXT ? text(v.text) : number(v.second)) && take(']');
      default: v.kind = READ_VALUE::NUMBER; return number(v.number);
    }
  }

  // {"key": value, ...}, each member read by `member(key)`.
  template <class MEMBER_OF>
  bool object(MEMBER_OF const& member) {
    if (!take('{')) return false;
    if (take('}')) return true;
    std::string_view key;
    do {
      if (!text(key) || !separator(':') || !member(key)) return false;
    } while (separator(','));
    return take('}');
  }
  // [item, ...], each read by `item()`.
  template <class ITEM>
  [[gnu::always_inline]] bool list(ITEM const& item) {
    if (!take('[')) return false;
    if (take(']')) return true;
    do {
      if (!item()) return false;
    } while (separator(','));
    return take(']');
  }

 private:
  char const* m_at;
  char const* m_end;
};

class LINE_SCANNER : CURSOR {
 public:
  LINE_SCANNER(char const* at, char const* end, LINE_BATCH& batch, LINE_DECODER::PARAM_KEY_CACHE& param_keys,
               LINE_DECODER::SCAN_MEMOS& memos, std::vector<std::uint32_t>& sorted)
      : CURSOR(at, end), m_batch(batch), m_param_keys(param_keys), m_memos(memos), m_sorted(sorted) {}

  // An atom record, made in place in the batch: where it ends, or null. Its members are
  // tried in the writer's order, each by its key: the atom's number and its type first,
  // then any of the others, each once.
  char const* record() {
    DECODED_ATOM& a = m_batch.atoms.emplace_back();
    bool more = true;
    if (!take('{') || !given<M_ATOM>(a, more) || !more || !given<M_TYPE>(a, more)) return nullptr;
    bool const read = more_given<M_NAME>(a, more) && more_given<M_HIDDEN>(a, more) &&
                      more_given<M_LOCKED>(a, more) && more_given<M_LOCATION>(a, more) &&
                      register_kind(a, more) && more_given<M_PARAMS>(a, more) && more_given<M_IN>(a, more) &&
                      more_given<M_OUT>(a, more);
    return read && !more && take('}') ? at() : nullptr;
  }

 private:
  CURSOR& cursor() { return *this; }

  // The member, whose key must come next.
  template <MEMBER M>
  [[gnu::always_inline]] bool given(DECODED_ATOM& a, bool& more) {
    return take_key(MEMBER_TEXTS[M]) && value_of<M>(a, more);
  }
  // The member when more are given and its key comes next; true when it is absent.
  template <MEMBER M>
  [[gnu::always_inline]] bool more_given(DECODED_ATOM& a, bool& more) {
    return !more || !take_key(MEMBER_TEXTS[M]) || value_of<M>(a, more);
  }
  // The implementation when it comes next and holds a register kind alone (the parser
  // leaves any other); true when it is absent.
  bool register_kind(DECODED_ATOM& a, bool& more) {
    if (!more || !take_bytes(REGISTER_KIND_TEXT)) return true;
    std::int64_t kind = 0;
    if (!number(kind) || !take('}') || !atom_register_kind(kind, a)) return false;
    more = separator(',');
    return true;
  }
  // The member's value, and `more` whether ", " follows it.
  template <MEMBER M>
  [[gnu::always_inline]] bool value_of(DECODED_ATOM& a, bool& more) {
    if (!member(M, a)) return false;
    more = separator(',');
    return true;
  }

  [[gnu::always_inline]] bool member(MEMBER member, DECODED_ATOM& a) {
    switch (member) {
      case M_PARAMS: return params(a);
      case M_IN: return inputs(a);
      case M_OUT:
        return terms(m_memos.output_ports, *m_memos.outputs, *a.primitive, a.first_oterm, a.oterms,
                     [&](DECODED_TERM& t) { return oterm_attributes(t); });
      default: return scalar_member(member, a);
    }
  }
  // A member before the parameters, read as its kind alone: a value of another kind is
  // left to the parser, whose checks refuse it too.
  [[gnu::always_inline]] bool scalar_member(MEMBER member, DECODED_ATOM& a) {
    std::int64_t number = 0, second = 0;
    std::string_view word;
    bool is = false;
    switch (member) {
      case M_ATOM: return this->number<NATURAL>(number) && atom_id(number, a);
      case M_TYPE: return text(word) && type_named(word, a);
      case M_NAME: return text(word) && atom_name(word, a, m_batch, true);
      case M_HIDDEN:
        if (!flag(is)) return false;
        a.hidden = is ? 1 : 0;
        return true;
      case M_LOCKED: return flag(a.locked);
      case M_LOCATION:
        return take('[') && this->number(number) && separator(',') && this->number(second) && take(']') &&
               atom_location(number, second, a);
      default: return false;
    }
  }

  // The atom's type, found in the memo by the bytes of its name when they are 32 or fewer
  // (readable: the record's rest, the next lines or the padding follow a type).
  bool type_named(std::string_view word, DECODED_ATOM& a) {
    using MEMO = LINE_DECODER::TYPE_MEMO;
    if (word.size() > MEMO::MOST) return atom_type(word, a);
    MEMO::NAME name;
    std::memcpy(name.data(), word.data(), sizeof name);
    for (std::size_t i = 0; i < MEMO::WORDS; ++i) name[i] &= TYPE_MASKS[word.size()][i];
    MEMO::PLACE& place = m_memos.types.place_of(name);
    if (place.size == word.size() && place.name == name) {
      a.primitive = place.primitive;
      return true;
    }
    if (!atom_type(word, a)) return false;
    place = {name, static_cast<std::uint32_t>(word.size()), a.primitive};
    return true;
  }

  bool params(DECODED_ATOM& a) {
    khd_format::PARAM_KEYS const& keys = param_keys(m_param_keys, *a.primitive);
    a.first_param = static_cast<std::uint32_t>(m_batch.params.size());
    if (!object([&](std::string_view key) {
          READ_VALUE v;
          return value(v) && add_param(keys, *a.primitive, key, v, m_batch);
        }))
      return false;
    a.params = static_cast<std::uint32_t>(m_batch.params.size()) - a.first_param;
    return true;
  }

  // The input list, taken whole when its text is that of a list kept for the atom's type
  // (a list's text ends where the list does), else scanned and kept in place of the list
  // taken least lately.
  bool inputs(DECODED_ATOM& a) {
    using LISTS = LINE_DECODER::INPUT_LISTS;
    LISTS::PLACE& place = m_memos.input_lists.place_of(a.primitive);
    a.first_iterm = static_cast<std::uint32_t>(m_batch.terms.size());
    for (unsigned tried = 0; tried < LISTS::WAYS; ++tried) {
      unsigned const way = (place.last + tried) % LISTS::WAYS;
      if (take_list(place.lists[way], a)) {
        place.last = way;
        return true;
      }
    }
    char const* const start = at();
    if (!terms(m_memos.input_ports, *m_memos.inputs, *a.primitive, a.first_iterm, a.iterms, [&](DECODED_TERM& t) {
          return object([&](std::string_view key) {
            READ_VALUE v;
            return value(v) && iterm_attribute(key, v, t);
          });
        }))
      return false;
    place.last = (place.last + 1) % LISTS::WAYS;
    LISTS::LIST& kept = place.lists[place.last];
    kept.type = a.primitive;
    kept.text.assign(start, at());
    auto const first = m_batch.terms.begin() + a.first_iterm;
    kept.terms.assign(first, first + a.iterms);
    return true;
  }
  bool take_list(LINE_DECODER::INPUT_LISTS::LIST const& list, DECODED_ATOM& a) {
    if (list.type != a.primitive || !take_bytes(list.text)) return false;
    m_batch.terms.insert(m_batch.terms.end(), list.terms.begin(), list.terms.end());
    a.iterms = static_cast<std::uint32_t>(list.terms.size());
    return true;
  }

  // A term list: [port type, index] or [port type, index, {attributes}] each.
  template <class E, class ATTRIBUTES>
  bool terms(LINE_DECODER::PORT_MEMO& memo, PORT_NAMES<E> const& names, WYS_ATOM_TYPE_INFO const& primitive,
             std::uint32_t& first, std::uint32_t& count, ATTRIBUTES const& attributes) {
    first = static_cast<std::uint32_t>(m_batch.terms.size());
    std::uint64_t marked = 0;
    bool shared = false;
    if (!list([&] { return term(memo, names, attributes) && (mark_term(m_batch.terms.back(), marked, shared), true); }))
      return false;
    count = static_cast<std::uint32_t>(m_batch.terms.size()) - first;
    if (!distinct_terms(m_batch.terms, first, count, m_sorted, shared)) return false;
    place_side(primitive, std::is_same_v<E, DB_INPUT_PORT_TYPE>, std::span(m_batch.terms).subspan(first, count));
    return true;
  }
  template <class E, class ATTRIBUTES>
  bool term(LINE_DECODER::PORT_MEMO& memo, PORT_NAMES<E> const& names, ATTRIBUTES const& attributes) {
    DECODED_TERM& t = m_batch.terms.emplace_back();
    std::int64_t index = 0;
    if (!take('[') || !port_name(memo, names, t.port) || !separator(',') || !number<NATURAL>(index) ||
        !term_index(index, t))
      return false;
    if (separator(',') && !attributes(t)) return false;
    return take(']');
  }
  // {"key": value, ...}: the routing and the fan-outs found by their quoted keys, another
  // attribute read as a key and a value.
  bool oterm_attributes(DECODED_TERM& t) {
    if (!take('{')) return false;
    if (take('}')) return true;
    do {
      if (!oterm_attribute(t)) return false;
    } while (separator(','));
    return take('}');
  }
  bool oterm_attribute(DECODED_TERM& t) {
    if (take_key(ROUTING_TEXT)) return first_time(t, DECODED_TERM::SET_ROUTING) && routing(t);
    if (take_key(FANOUT_TEXT)) return first_time(t, DECODED_TERM::SET_FANOUT) && fanout(t);
    std::string_view key;
    READ_VALUE v;
    return text(key) && separator(':') && value(v) && khd_reader::oterm_attribute(key, v, t);
  }
  bool routing(DECODED_TERM& t) {
    t.first_routing = static_cast<std::uint32_t>(m_batch.routing.size());
    CURSOR in = cursor();
    if (!in.list([&] {
          std::int64_t n = 0;
          return in.number<NATURAL>(n) && routing_element(n, m_batch);
        }))
      return false;
    cursor() = in;
    t.routing = static_cast<std::uint32_t>(m_batch.routing.size()) - t.first_routing;
    return true;
  }
  // [atom, input port type, index] each.
  [[gnu::noinline]] bool fanout(DECODED_TERM& t) {
    t.first_fanout = static_cast<std::uint32_t>(m_batch.fanouts.size());
    CURSOR in = cursor();
    if (!in.list([&] {
          std::int64_t target = 0, index = 0;
          std::uint16_t port = 0;
          return in.take('[') && in.number<NATURAL>(target) && in.separator(',') &&
                 in.port_name(m_memos.input_ports, *m_memos.inputs, port) &&
                 (in.last_digit(']', index) || (in.separator(',') && in.number<NATURAL>(index) && in.take(']'))) &&
                 fanout_ref(target, port, index, m_batch);
        }))
      return false;
    cursor() = in;
    t.fanouts = static_cast<std::uint32_t>(m_batch.fanouts.size()) - t.first_fanout;
    return true;
  }

  LINE_BATCH& m_batch;
  LINE_DECODER::PARAM_KEY_CACHE& m_param_keys;
  LINE_DECODER::SCAN_MEMOS& m_memos;
  std::vector<std::uint32_t>& m_sorted;
};

}  // namespace

char const* LINE_DECODER::scan(char const* at, char const* end, LINE_BATCH& batch) {
  LINE_SCANNER scanner(at, end, batch, m_param_keys, m_memos, m_keys);
  char const* const stop = scanner.record();
  bool const parsable = stop && static_cast<std::size_t>(stop - at) < simdjson::SIMDJSON_MAXSIZE_BYTES;
  return parsable ? stop : nullptr;
}

}  // namespace khd_reader
