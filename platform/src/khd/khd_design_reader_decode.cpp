// Decoding atom records ahead of building. Only well-formed records of the common shape
// are decoded, with the reader's own checks; a record that is not (box terms, child
// netlists, flags, atom bits, implementation, named parameters, other parameter kinds,
// output names, a member, attribute or term given twice, any fault) is built from its
// text, so its messages are the reader's own. A line is scanned directly first
// (khd_design_reader_scan.cpp); one the scanner leaves is parsed here.

#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "khd_design_reader_checks.h"
#include "khd_enum_domain.h"

namespace khd_reader {

namespace {

bool set_flag(DECODED_TERM& term, std::uint16_t attribute, READ_VALUE const& v) {
  if (!first_time(term, attribute) || v.kind != READ_VALUE::FLAG) return false;
  if (v.flag) term.flags |= attribute;
  return true;
}

// The eight bytes of the path from `at` (fewer at its end, the rest zero) as a word.
std::uint64_t path_word(std::string_view path, std::size_t at) {
  static_assert(std::endian::native == std::endian::little);
  std::uint64_t word = 0;
  std::size_t const rest = path.size() - at;
  if (rest >= 8) {
    std::memcpy(&word, path.data() + at, sizeof word);
  } else if (path.size() >= 8) {  // the path's last eight bytes, those before `at` shifted out
    std::memcpy(&word, path.data() + path.size() - 8, sizeof word);
    word >>= 8 * (8 - rest);
  } else {
    for (std::size_t i = 0; i < rest; ++i) word |= std::uint64_t{static_cast<unsigned char>(path[at + i])} << (8 * i);
  }
  return word;
}

// The high bit of each byte of the word that is the path separator.
std::uint64_t separator_marks(std::uint64_t word) {
  constexpr std::uint64_t LOWS = 0x7F7F7F7F7F7F7F7Fu;
  std::uint64_t const x = word ^ (0x0101010101010101u * static_cast<unsigned char>(HDB_INSTANCE_NAME::SEPARATOR));
  return ~(((x & LOWS) + LOWS) | x | LOWS);
}

// The place of the path's last separator (npos when none), or false when the path is
// not one name_of takes: an empty name in it. One pass a word at a time finds two
// separators in a row and the last one.
bool last_separator(std::string_view path, std::size_t& last) {
  last = std::string_view::npos;
  std::uint64_t before = 0;  // the mark of the byte before the word, in its first byte's place
  for (std::size_t at = 0; at < path.size(); at += 8) {
    std::uint64_t const marks = separator_marks(path_word(path, at));
    if ((marks & (marks << 8 | before)) != 0) return false;
    before = marks >> 56;
    if (marks) last = at + static_cast<std::size_t>(63 - std::countl_zero(marks)) / 8;
  }
  return path.empty() || (path.front() != HDB_INSTANCE_NAME::SEPARATOR && last != path.size() - 1);
}

#if defined(__SSE2__)
constexpr std::size_t PADDED_PATH = 32;
// As last_separator, for a path of up to PADDED_PATH bytes with as many readable from its
// start: its separators a bit a byte, from two steps of 16 bytes.
bool last_separator_padded(std::string_view path, std::size_t& last) {
  auto const marks = [](char const* p) {
    __m128i const bytes = _mm_loadu_si128(reinterpret_cast<__m128i const*>(p));
    __m128i const separators = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(HDB_INSTANCE_NAME::SEPARATOR));
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(separators)));
  };
  std::uint64_t const in_path = (std::uint64_t{1} << path.size()) - 1;
  std::uint64_t const bits = (marks(path.data()) | marks(path.data() + 16) << 16) & in_path;
  // No separator first, last or after another.
  if ((bits & ((bits << 1) | 1 | (in_path ^ (in_path >> 1)))) != 0) return false;
  last = bits ? static_cast<std::size_t>(63 - std::countl_zero(bits)) : std::string_view::npos;
  return true;
}
#endif

// A path name_of takes, split at its last separator and both parts hashed as the name
// table hashes them, which building then need not read. `padded`: 32 bytes from the
// path's start are readable.
bool split_path(std::string_view path, bool padded, DECODED_ATOM& a) {
  std::size_t last = std::string_view::npos;
#if defined(__SSE2__)
  bool const split = padded && path.size() <= PADDED_PATH ? last_separator_padded(path, last) : last_separator(path, last);
#else
  bool const split = last_separator(path, last);
#endif
  if (!split) return false;
  std::string_view short_name = path;
  if (last != std::string_view::npos) {
    a.parent_size = static_cast<std::uint32_t>(last);
    a.parent_hash = HDB_NAME_TABLE::hash_text(path.substr(0, last));
    short_name = path.substr(last + 1);
  }
  a.short_name_hash = HDB_NAME_TABLE::hash_text(short_name);
  return true;
}

constexpr std::uint64_t BYTES = 0x0101010101010101u, HIGHS = BYTES * 0x80;

// The high bit of each byte of the word from `low` to `high` (bytes below 0x80 only).
constexpr std::uint64_t bytes_within(std::uint64_t word, unsigned low, unsigned high) {
  return (word + BYTES * (0x80 - low)) & (BYTES * (0x80 + high) - word) & HIGHS;
}

// Eight hex digits (zero bytes after the last count as zero digits) as a number, the
// first the highest; false for a byte that is neither.
bool hex_word(std::uint64_t word, std::uint64_t given, std::uint32_t& value) {
  std::uint64_t const letters = bytes_within(word | BYTES * 0x20, 'a', 'f');
  std::uint64_t const valid = bytes_within(word, '0', '9') | letters;
  if ((word & HIGHS) != 0 || (valid & given) != (HIGHS & given)) return false;
  std::uint64_t v = (word & BYTES * 0x0F) + (letters >> 7) * 9;  // each byte its digit's value
  v = ((v << 4) | (v >> 8)) & 0x00FF00FF00FF00FFu;
  v = ((v << 8) | (v >> 16)) & 0x0000FFFF0000FFFFu;
  value = static_cast<std::uint32_t>((v << 16) | (v >> 32));
  return true;
}

// Hex digits, the whole text, as a number of 64 bits (as std::from_chars reads them).
bool hex_number(std::string_view digits, std::uint64_t& value) {
  if (digits.empty() || digits.size() > 16) {
    auto const [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    return error == std::errc() && end == digits.data() + digits.size();
  }
  static_assert(std::endian::native == std::endian::little);
  std::uint64_t words[2] = {};
  if (digits.size() == sizeof words)  // a whole mask of 64 bits, copied without a call
    std::memcpy(words, digits.data(), sizeof words);
  else
    std::memcpy(words, digits.data(), digits.size());
  std::size_t const size = digits.size();
  auto const bytes_given = [](std::size_t bytes) {
    return bytes >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * bytes)) - 1;
  };
  std::uint64_t const given[2] = {bytes_given(size), size <= 8 ? 0 : bytes_given(size - 8)};
  std::uint32_t high = 0, low = 0;
  if (!hex_word(words[0], given[0], high) || !hex_word(words[1], given[1], low)) return false;
  value = (std::uint64_t{high} << 32 | low) >> (4 * (16 - size));
  return true;
}

// [inputs, "0x<hex>"] with no bit above the inputs' reach.
bool lut_mask(READ_VALUE const& v, DECODED_PARAM& p) {
  std::string_view const hex = v.text;
  if (v.kind != READ_VALUE::NUMBER_TEXT || !whole_number(v.number, 0, 6, p.lut_inputs)) return false;
  if (hex.size() < 3 || hex.substr(0, 2) != "0x") return false;
  unsigned const bits = 1u << p.lut_inputs;
  return hex_number(hex.substr(2), p.value) && (bits >= 64 || (p.value >> bits) == 0);
}

// The value of a parameter of a kind decoded here, checked as the reader decodes it.
bool param_value(CGA_PARAM_DEF const& def, READ_VALUE const& v, DECODED_PARAM& p) {
  constexpr std::int64_t INT_LOW = std::numeric_limits<int>::min(), INT_HIGH = std::numeric_limits<int>::max();
  switch (def.kind) {
    case CGA_KIND_OF<CGA_BOOL_DATA_ENUM>:
      p.value = v.flag;
      return v.kind == READ_VALUE::FLAG;
    case CGA_KIND_OF<CGA_INT_DATA_ENUM>: {
      std::int64_t number = 0;
      if (!whole_number(v, INT_LOW, INT_HIGH, number)) return false;
      p.value = static_cast<std::uint64_t>(number);
      return true;
    }
    case CGA_KIND_OF<CGA_UINT_DATA_ENUM>:
    case CGA_KIND_OF<CGA_HDBID_DATA_ENUM>: return whole_number(v, 0, std::numeric_limits<unsigned>::max(), p.value);
    case CGA_KIND_OF<CGA_QWORD_DATA_ENUM>:
      p.value = v.big;
      return v.kind == READ_VALUE::BIG_NUMBER || whole_number(v, 0, std::numeric_limits<std::int64_t>::max(), p.value);
    case CGA_KIND_OF<CGA_STRING_DATA_ENUM>:
      p.text_size = static_cast<std::uint32_t>(v.text.size());
      return v.kind == READ_VALUE::TEXT;
    case CGA_KIND_OF<CGA_LUTMASK_DATA_ENUM>: return lut_mask(v, p);
    case CGA_KIND_ENUM: {
      int value = 0;
      bool const read = v.kind == READ_VALUE::TEXT ? cga_string_to_enum_value(CGA_ENUM_DATA_ENUM(def.id), v.text, &value)
                                                   : whole_number(v, INT_LOW, INT_HIGH, value);
      bool const ok = read && khd_enum_value_is_in_domain(CGA_ENUM_DATA_ENUM(def.id), value);
      p.value = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
      return ok;
    }
    default: return false;
  }
}

// A parsed value as the checks take it.
READ_VALUE read_value(element e) {
  READ_VALUE v;
  switch (e.type()) {
    case element_type::BOOL: v.kind = READ_VALUE::FLAG, v.flag = e.get_bool().value_unsafe(); break;
    case element_type::INT64: v.kind = READ_VALUE::NUMBER, v.number = e.get_int64().value_unsafe(); break;
    case element_type::UINT64: v.kind = READ_VALUE::BIG_NUMBER, v.big = e.get_uint64().value_unsafe(); break;
    case element_type::STRING: v.kind = READ_VALUE::TEXT, v.text = e.get_string().value_unsafe(); break;
    case element_type::ARRAY: {
      array const list = e.get_array().value_unsafe();
      if (khd_format::list_size(list) != 2) break;
      ITEMS const at(list);
      if (at.at[0].type() != element_type::INT64) break;
      v.number = at.at[0].get_int64().value_unsafe();
      if (at.at[1].type() == element_type::INT64)
        v.kind = READ_VALUE::NUMBER_PAIR, v.second = at.at[1].get_int64().value_unsafe();
      else if (at.at[1].type() == element_type::STRING)
        v.kind = READ_VALUE::NUMBER_TEXT, v.text = at.at[1].get_string().value_unsafe();
      break;
    }
    default: break;
  }
  return v;
}

// [port type, index] or [port type, index, {attributes}].
template <class E>
bool term_header(element e, DECODED_TERM& term, object& attributes, bool& has_attributes) {
  array list;
  std::size_t count = 0;
  if (e.get_array().get(list) || (count = khd_format::list_size(list)) < 2 || count > 3) return false;
  ITEMS const parts(list);
  has_attributes = count == 3;
  std::string_view port_name;
  return !parts.at[0].get_string().get(port_name) && parts.at[1].type() == element_type::INT64 &&
         term_key(PORT_NAMES<E>::table(), port_name, parts.at[1].get_int64().value_unsafe(), term) &&
         (!has_attributes || !parts.at[2].get_object().get(attributes));
}

// A term and its attributes, each decoded by `attribute` (false for one left to the text).
template <class E, class ATTRIBUTE>
bool decode_term(element e, LINE_BATCH& batch, ATTRIBUTE const& attribute) {
  DECODED_TERM term;
  object attributes;
  bool has_attributes = false;
  if (!term_header<E>(e, term, attributes, has_attributes)) return false;
  if (has_attributes) {
    for (auto [key, value] : attributes)
      if (!attribute(key, value, term)) return false;
  }
  batch.terms.push_back(term);
  return true;
}

// An implementation that gives a register kind alone.
bool register_kind_alone(element e, DECODED_ATOM& a) {
  object members;
  if (e.get_object().get(members)) return false;
  bool given = false;
  for (auto [key, value] : members) {
    READ_VALUE const v = read_value(value);
    if (given || key != khd_member::REGISTER_KIND || v.kind != READ_VALUE::NUMBER || !atom_register_kind(v.number, a))
      return false;
    given = true;
  }
  return given;
}

}  // namespace

MEMBER member_of(std::string_view key) {
  auto const found = std::find(std::begin(MEMBER_NAMES), std::end(MEMBER_NAMES), key);
  return found == std::end(MEMBER_NAMES) ? M_OTHER : MEMBER(found - std::begin(MEMBER_NAMES));
}

bool atom_name(std::string_view path, DECODED_ATOM& a, LINE_BATCH& batch, bool padded) {
  if (!split_path(path, padded, a)) return false;
  a.named = true;
  a.name = keep(path, batch);
  a.name_size = static_cast<std::uint32_t>(path.size());
  return true;
}

bool atom_member(MEMBER member, READ_VALUE const& v, DECODED_ATOM& a, LINE_BATCH& batch) {
  bool const is_text = v.kind == READ_VALUE::TEXT, is_flag = v.kind == READ_VALUE::FLAG;
  switch (member) {
    case M_ATOM: return v.kind == READ_VALUE::NUMBER && atom_id(v.number, a);
    case M_TYPE: return is_text && atom_type(v.text, a);
    case M_NAME: return is_text && atom_name(v.text, a, batch);
    case M_HIDDEN:
      a.hidden = v.flag ? 1 : 0;
      return is_flag;
    case M_LOCKED:
      a.locked = v.flag;
      return is_flag;
    case M_LOCATION: return v.kind == READ_VALUE::NUMBER_PAIR && atom_location(v.number, v.second, a);
    default: return false;
  }
}

// The type's place in the table is another's, or still empty: the type's keys are found
// behind it and take the place.
khd_format::PARAM_KEYS const& param_keys_missed(LINE_DECODER::PARAM_KEY_CACHE& cache, WYS_ATOM_TYPE_INFO const& info) {
  auto [cached, inserted] = cache.others.try_emplace(&info, nullptr);
  if (inserted) cached->second = &khd_format::param_keys(info);
  cache.place_of(&info) = {&info, cached->second};
  return *cached->second;
}

bool add_param(khd_format::PARAM_KEYS const& keys, WYS_ATOM_TYPE_INFO const& info, std::string_view key,
               READ_VALUE const& v, LINE_BATCH& batch) {
  std::uint32_t const found = keys.index.find(key);
  if (found == khd_format::NAME_INDEX::NONE || key.size() > std::numeric_limits<std::uint16_t>::max()) return false;
  DECODED_PARAM p;
  p.def = &info.params[found];
  p.key_size = static_cast<std::uint16_t>(key.size());
  if (!param_value(*p.def, v, p)) return false;
  p.text = keep(key, batch);
  if (p.def->kind == CGA_KIND_OF<CGA_STRING_DATA_ENUM>) keep(v.text, batch);
  batch.params.push_back(p);
  return true;
}

bool iterm_attribute(std::string_view key, READ_VALUE const& v, DECODED_TERM& term) {
  if (key == khd_member::USAGE)
    return first_time(term, DECODED_TERM::SET_USAGE) && v.kind == READ_VALUE::TEXT &&
           port<DB_INPUT_PORT_TYPE>(v.text, term.usage);
  if (key == khd_member::INVERTED) return set_flag(term, DECODED_TERM::SET_INVERTED, v);
  if (key == khd_member::CONSTANT) return set_flag(term, DECODED_TERM::SET_CONSTANT, v);
  if (key == khd_member::DELAY_CHAIN)
    return first_time(term, DECODED_TERM::SET_DELAY_CHAIN) && v.kind == READ_VALUE::NUMBER_PAIR &&
           whole_number(v.number, 1, 255, term.delay_chain_type) && whole_number(v.second, -1, 32767, term.delay_chain_index);
  if (key == khd_member::GLOBAL) return first_time(term, DECODED_TERM::SET_GLOBAL) && whole_number(v, -16, 15, term.global);
  if (key == khd_member::HIDDEN) return set_flag(term, DECODED_TERM::SET_HIDDEN, v);
  if (key == khd_member::SPECIAL) return set_flag(term, DECODED_TERM::SET_SPECIAL, v);
  return false;
}

bool oterm_attribute(std::string_view key, READ_VALUE const& v, DECODED_TERM& term) {
  if (key == khd_member::USAGE)
    return first_time(term, DECODED_TERM::SET_USAGE) && v.kind == READ_VALUE::TEXT &&
           port<DB_OUTPUT_PORT_TYPE>(v.text, term.usage);
  if (key == khd_member::NAME_ID)
    return first_time(term, DECODED_TERM::SET_NAME_ID) &&
           whole_number(v, 0, std::numeric_limits<std::uint32_t>::max(), term.name_id);
  if (key == khd_member::HIDDEN) return set_flag(term, DECODED_TERM::SET_HIDDEN, v);
  if (key == khd_member::INVERTED) return set_flag(term, DECODED_TERM::SET_INVERTED, v);
  if (key == khd_member::PRIMARY) return set_flag(term, DECODED_TERM::SET_PRIMARY, v);
  if (key == khd_member::OBSERVABLE) return set_flag(term, DECODED_TERM::SET_OBSERVABLE, v);
  return false;
}

bool distinct_terms(std::vector<DECODED_TERM> const& terms, std::uint32_t first, std::uint32_t count,
                    std::vector<std::uint32_t>& keys) {
  std::uint64_t marked = 0;
  bool shared = false;
  for (std::uint32_t t = first; t < first + count; ++t) mark_term(terms[t], marked, shared);
  return distinct_terms(terms, first, count, keys, shared);
}

bool distinct_terms(std::vector<DECODED_TERM> const& terms, std::uint32_t first, std::uint32_t count,
                    std::vector<std::uint32_t>& keys, bool shared) {
  // A side of more terms than half an atom's slots is left to the reader, which checks
  // each term's slot: a port map is far smaller, so a decoded side always fits.
  if (count > std::numeric_limits<std::uint16_t>::max() / 2) return false;
  if (!shared) return true;
  keys.clear();
  for (std::uint32_t t = first; t < first + count; ++t) keys.push_back(std::uint32_t{terms[t].port} << 16 | terms[t].index);
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

bool LINE_DECODER::parse(std::string_view text, LINE_BATCH& batch) {
  element value;
  object record;
  return !m_parser.parse(text.data(), text.size(), false).get(value) && !value.get_object().get(record) &&
         record.size() != 0 && (*record.begin()).key == khd_member::ATOM && atom(record, batch);
}

bool LINE_DECODER::atom(object record, LINE_BATCH& batch) {
  BATCH_SIZES const before(batch);
  if (members(record, batch)) return true;
  before.restore(batch);
  return false;
}

bool LINE_DECODER::members(object record, LINE_BATCH& batch) {
  element fields[M_COUNT];
  element implementation;
  bool implemented = false;
  unsigned given = 0;
  for (auto [key, value] : record) {
    if (key == khd_member::IMPLEMENTATION) {
      if (implemented) return false;
      implemented = true;
      implementation = value;
      continue;
    }
    MEMBER const member = member_of(key);
    if (member == M_OTHER || (given >> member & 1)) return false;
    given |= 1u << member;
    fields[member] = value;
  }
  constexpr unsigned NEEDED = 1u << M_ATOM | 1u << M_TYPE;
  if ((given & NEEDED) != NEEDED) return false;
  DECODED_ATOM a;
  for (int m = M_ATOM; m < M_PARAMS; ++m)
    if ((given >> m & 1) && !atom_member(MEMBER(m), read_value(fields[m]), a, batch)) return false;
  if (implemented && !register_kind_alone(implementation, a)) return false;
  if ((given >> M_PARAMS & 1) && !params(fields[M_PARAMS], *a.primitive, batch, a)) return false;
  if (given >> M_IN & 1) {
    array terms;
    a.first_iterm = static_cast<std::uint32_t>(batch.terms.size());
    if (fields[M_IN].get_array().get(terms)) return false;
    for (element t : terms)
      if (!iterm(t, batch)) return false;
    a.iterms = static_cast<std::uint32_t>(batch.terms.size()) - a.first_iterm;
    if (!distinct_terms(batch.terms, a.first_iterm, a.iterms, m_keys)) return false;
    place_side(*a.primitive, true, std::span(batch.terms).subspan(a.first_iterm, a.iterms));
  }
  if (given >> M_OUT & 1) {
    array terms;
    a.first_oterm = static_cast<std::uint32_t>(batch.terms.size());
    if (fields[M_OUT].get_array().get(terms)) return false;
    for (element t : terms)
      if (!oterm(t, batch)) return false;
    a.oterms = static_cast<std::uint32_t>(batch.terms.size()) - a.first_oterm;
    if (!distinct_terms(batch.terms, a.first_oterm, a.oterms, m_keys)) return false;
    place_side(*a.primitive, false, std::span(batch.terms).subspan(a.first_oterm, a.oterms));
  }
  batch.atoms.push_back(a);
  return true;
}

bool LINE_DECODER::params(element e, WYS_ATOM_TYPE_INFO const& info, LINE_BATCH& batch, DECODED_ATOM& a) {
  object values;
  if (e.get_object().get(values)) return false;
  khd_format::PARAM_KEYS const& keys = param_keys(m_param_keys, info);
  a.first_param = static_cast<std::uint32_t>(batch.params.size());
  for (auto [key, value] : values)
    if (!add_param(keys, info, key, read_value(value), batch)) return false;
  a.params = static_cast<std::uint32_t>(batch.params.size()) - a.first_param;
  return true;
}

bool LINE_DECODER::iterm(element e, LINE_BATCH& batch) {
  return decode_term<DB_INPUT_PORT_TYPE>(e, batch, [&](std::string_view key, element value, DECODED_TERM& term) {
    return iterm_attribute(key, read_value(value), term);
  });
}

bool LINE_DECODER::oterm(element e, LINE_BATCH& batch) {
  return decode_term<DB_OUTPUT_PORT_TYPE>(e, batch, [&](std::string_view key, element value, DECODED_TERM& term) {
    if (key == khd_member::ROUTING) return first_time(term, DECODED_TERM::SET_ROUTING) && routing(value, batch, term);
    if (key == khd_member::FANOUT) return first_time(term, DECODED_TERM::SET_FANOUT) && fanout(value, batch, term);
    return oterm_attribute(key, read_value(value), term);
  });
}

bool LINE_DECODER::routing(element e, LINE_BATCH& batch, DECODED_TERM& term) {
  array elements;
  if (e.get_array().get(elements)) return false;
  term.first_routing = static_cast<std::uint32_t>(batch.routing.size());
  for (element r : elements)
    if (r.type() != element_type::INT64 || !routing_element(r.get_int64().value_unsafe(), batch)) return false;
  term.routing = static_cast<std::uint32_t>(batch.routing.size()) - term.first_routing;
  return true;
}

// [atom, input port type, index] each.
bool LINE_DECODER::fanout(element e, LINE_BATCH& batch, DECODED_TERM& term) {
  array targets;
  if (e.get_array().get(targets)) return false;
  term.first_fanout = static_cast<std::uint32_t>(batch.fanouts.size());
  for (element t : targets) {
    array list;
    if (t.get_array().get(list) || khd_format::list_size(list) != 3) return false;
    ITEMS const parts(list);
    std::string_view port_name;
    if (parts.at[0].type() != element_type::INT64 || parts.at[2].type() != element_type::INT64 ||
        parts.at[1].get_string().get(port_name) ||
        !fanout_ref(PORT_NAMES<DB_INPUT_PORT_TYPE>::table(), parts.at[0].get_int64().value_unsafe(), port_name,
                    parts.at[2].get_int64().value_unsafe(), batch))
      return false;
  }
  term.fanouts = static_cast<std::uint32_t>(batch.fanouts.size()) - term.first_fanout;
  return true;
}

}  // namespace khd_reader
