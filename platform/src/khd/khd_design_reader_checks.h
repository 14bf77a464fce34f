#pragma once
// What the two ways of decoding an atom record ahead share: parsing it into a JSON
// document (khd_design_reader_decode.cpp) and scanning its text directly
// (khd_design_reader_scan.cpp). Each reads a value its own way, then both put it
// through the same checks, so both accept the same records and make the same decoded
// records of them.
#include "khd_design_reader.h"

namespace khd_reader {

// A value as read, before the checks of what it is the value of: a scalar, or one of
// the two short lists atom records hold ([number, number] and [number, text]).
struct READ_VALUE {
  enum KIND : std::uint8_t { OTHER, FLAG, NUMBER, BIG_NUMBER, TEXT, NUMBER_PAIR, NUMBER_TEXT };
  KIND kind = OTHER;
  bool flag = false;
  std::int64_t number = 0;  // NUMBER, and the first of a list
  std::int64_t second = 0;  // the second of a NUMBER_PAIR
  std::uint64_t big = 0;    // BIG_NUMBER: above the signed range
  std::string_view text;    // TEXT, and the second of a NUMBER_TEXT
};

template <class T>
bool whole_number(std::int64_t number, std::int64_t low, std::int64_t high, T& value) {
  if (number < low || number > high) return false;
  value = static_cast<T>(number);
  return true;
}

template <class T>
bool whole_number(READ_VALUE const& v, std::int64_t low, std::int64_t high, T& value) {
  return v.kind == READ_VALUE::NUMBER && whole_number(v.number, low, high, value);
}

// Where the text is kept in the batch's texts.
inline std::uint32_t keep(std::string_view text, LINE_BATCH& batch) {
  auto const at = static_cast<std::uint32_t>(batch.texts.size());
  batch.texts.append(text);
  return at;
}

template <class E>
bool port(PORT_NAMES<E> const& names, std::string_view name, std::uint16_t& value) {
  E const found = names.find(name);
  value = static_cast<std::uint16_t>(found);
  return found != names.none();
}

template <class E>
bool port(std::string_view name, std::uint16_t& value) {
  return port(PORT_NAMES<E>::table(), name, value);
}

inline bool term_index(std::int64_t index, DECODED_TERM& term) { return whole_number(index, 0, 65535, term.index); }

// A term's port type and index.
template <class E>
bool term_key(PORT_NAMES<E> const& names, std::string_view port_name, std::int64_t index, DECODED_TERM& term) {
  return port(names, port_name, term.port) && term_index(index, term);
}

// The members of an atom record decoded ahead, in the order the writer gives them.
enum MEMBER { M_ATOM, M_TYPE, M_NAME, M_HIDDEN, M_LOCKED, M_LOCATION, M_PARAMS, M_IN, M_OUT, M_COUNT, M_OTHER };
inline constexpr std::string_view MEMBER_NAMES[M_COUNT] = {
    khd_member::ATOM,     khd_member::TYPE,   khd_member::NAME, khd_member::HIDDEN, khd_member::LOCKED,
    khd_member::LOCATION, khd_member::PARAMS, khd_member::IN,   khd_member::OUT,
};
MEMBER member_of(std::string_view key);

// A member before the parameters (M_ATOM ... M_LOCATION).
bool atom_member(MEMBER member, READ_VALUE const& v, DECODED_ATOM& atom, LINE_BATCH& batch);
// The members' checks, one a member, for a value read as the member's kind.
inline bool atom_id(std::int64_t number, DECODED_ATOM& a) {
  return whole_number(number, 1, std::numeric_limits<std::uint32_t>::max(), a.id);
}
// A register kind decoded ahead: none of 0, which the text's reading keeps as written.
inline bool atom_register_kind(std::int64_t number, DECODED_ATOM& a) {
  return number != 0 &&
         whole_number(number, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
                      a.register_kind);
}
inline bool atom_type(std::string_view word, DECODED_ATOM& a) {
  a.primitive = khd_format::primitive_by_name(word);
  return a.primitive != nullptr;
}
// `padded`: 32 bytes from the path's start are readable, as those of a scanned text are.
bool atom_name(std::string_view path, DECODED_ATOM& a, LINE_BATCH& batch, bool padded = false);
inline bool atom_location(std::int64_t element, std::int64_t index, DECODED_ATOM& a) {
  constexpr std::int64_t LOW = std::numeric_limits<std::int32_t>::min(), HIGH = std::numeric_limits<std::int32_t>::max();
  a.located = true;
  return whole_number(element, LOW, HIGH, a.location_element) && whole_number(index, LOW, HIGH, a.location_index);
}
khd_format::PARAM_KEYS const& param_keys_missed(LINE_DECODER::PARAM_KEY_CACHE& cache, WYS_ATOM_TYPE_INFO const& info);
inline khd_format::PARAM_KEYS const& param_keys(LINE_DECODER::PARAM_KEY_CACHE& cache, WYS_ATOM_TYPE_INFO const& info) {
  LINE_DECODER::PARAM_KEY_CACHE::PLACE const& place = cache.place_of(&info);
  return place.info == &info ? *place.keys : param_keys_missed(cache, info);
}
// Adds the parameter the key names; false for a key or value not decoded ahead.
bool add_param(khd_format::PARAM_KEYS const& keys, WYS_ATOM_TYPE_INFO const& info, std::string_view key,
               READ_VALUE const& v, LINE_BATCH& batch);
bool iterm_attribute(std::string_view key, READ_VALUE const& v, DECODED_TERM& term);
// An output term's attribute but its routing and fan-outs (lists: see routing_element, fanout_ref).
bool oterm_attribute(std::string_view key, READ_VALUE const& v, DECODED_TERM& term);
// Marks an attribute given; false when it was given before.
inline bool first_time(DECODED_TERM& term, std::uint16_t attribute) {
  if (term.set & attribute) return false;
  term.set |= attribute;
  return true;
}

inline bool routing_element(std::int64_t number, LINE_BATCH& batch) {
  std::uint32_t element = 0;
  if (!whole_number(number, 0, std::numeric_limits<std::uint32_t>::max(), element)) return false;
  batch.routing.push_back(element);
  return true;
}

// A fan-out's [atom, input port type, index], its port type found.
inline bool fanout_ref(std::int64_t target, std::uint16_t port, std::int64_t index, LINE_BATCH& batch) {
  FANOUT_REF ref{};
  ref.port = port;
  if (!whole_number(target, 1, std::numeric_limits<std::uint32_t>::max(), ref.target) ||
      !whole_number(index, 0, 65535, ref.index))
    return false;
  batch.fanouts.push_back(ref);
  return true;
}
inline bool fanout_ref(PORT_NAMES<DB_INPUT_PORT_TYPE> const& inputs, std::int64_t target, std::string_view port_name,
                       std::int64_t index, LINE_BATCH& batch) {
  std::uint16_t found = 0;
  return port(inputs, port_name, found) && fanout_ref(target, found, index, batch);
}

// Each term of a list marks a bit of a word; only when two mark the same bit are the
// terms compared, sorted.
inline void mark_term(DECODED_TERM const& term, std::uint64_t& marked, bool& shared) {
  std::uint64_t const bit = std::uint64_t{1} << ((term.port + term.index) & 63);
  shared |= (marked & bit) != 0;
  marked |= bit;
}

// Whether no two terms of a list share a port and index (a list giving one twice is left
// to the record's text, which names the term); `shared` when the terms were marked as read.
bool distinct_terms(std::vector<DECODED_TERM> const& terms, std::uint32_t first, std::uint32_t count,
                    std::vector<std::uint32_t>& keys);
bool distinct_terms(std::vector<DECODED_TERM> const& terms, std::uint32_t first, std::uint32_t count,
                    std::vector<std::uint32_t>& keys, bool shared);

// The slot of each term of a side in its atom type's port map, found on the decoding
// thread, which building then need not look up.
inline void place_side(WYS_ATOM_TYPE_INFO const& primitive, bool input, std::span<DECODED_TERM> terms) {
  for (DECODED_TERM& t : terms) t.slot = CDB_ATOM_NODE::port_map_slot(primitive, input, t.port, t.index);
}

// What a batch holds before a record, to drop what a record left to its text added.
struct BATCH_SIZES {
  explicit BATCH_SIZES(LINE_BATCH const& b)
      : atoms(b.atoms.size()), params(b.params.size()), terms(b.terms.size()), fanouts(b.fanouts.size()),
        routing(b.routing.size()), texts(b.texts.size()) {}
  void restore(LINE_BATCH& b) const {
    b.atoms.resize(atoms), b.params.resize(params), b.terms.resize(terms), b.fanouts.resize(fanouts);
    b.routing.resize(routing), b.texts.resize(texts);
  }
  std::size_t atoms, params, terms, fanouts, routing, texts;
};

}  // namespace khd_reader
