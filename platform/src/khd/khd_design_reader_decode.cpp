// Decoding atom records ahead of building. Only well-formed records of the common shape
// are decoded, with the reader's own checks; a record that is not (box terms, child
// netlists, flags, atom bits, implementation, named parameters, other parameter kinds,
// output names, a member, attribute or term given twice, any fault) is built from its
// text, so its messages are the reader's own.
#include <cstring>

#include "khd_design_reader.h"

namespace khd_reader {

namespace {

bool whole_number(element e, std::int64_t low, std::int64_t high, std::int64_t& value) {
  return e.type() == element_type::INT64 && !e.get_int64().get(value) && value >= low && value <= high;
}

template <class T>
bool whole_number(element e, std::int64_t low, std::int64_t high, T& value) {
  std::int64_t number = 0;
  if (!whole_number(e, low, high, number)) return false;
  value = static_cast<T>(number);
  return true;
}

bool flag(element e, bool& value) { return !e.get_bool().get(value); }

template <class E>
bool port(element e, std::uint16_t& value) {
  std::string_view name;
  if (e.get_string().get(name)) return false;
  static PORT_NAMES<E> const& names = PORT_NAMES<E>::table();
  static E const none = dsym_get_max_enum<E>();
  E const found = names.find(name);
  value = static_cast<std::uint16_t>(found);
  return found != none;
}

// [port type, index] or [port type, index, {attributes}].
template <class E>
bool term_header(element e, DECODED_TERM& term, object& attributes, bool& has_attributes) {
  array list;
  if (e.get_array().get(list) || list.size() < 2 || list.size() > 3) return false;
  ITEMS const parts(list);
  has_attributes = list.size() == 3;
  return port<E>(parts.at[0], term.port) && whole_number(parts.at[1], 0, 65535, term.index) &&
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

// Marks an attribute given; false when it was given before.
bool first_time(DECODED_TERM& term, std::uint16_t attribute) {
  if (term.set & attribute) return false;
  term.set |= attribute;
  return true;
}

bool set_flag(DECODED_TERM& term, std::uint16_t attribute, element e) {
  bool on = false;
  if (!first_time(term, attribute) || !flag(e, on)) return false;
  if (on) term.flags |= attribute;
  return true;
}

// A path name_of takes: no empty name in it.
bool is_instance_path(std::string_view path) {
  return path.empty() || (path.front() != HDB_INSTANCE_NAME::SEPARATOR && path.back() != HDB_INSTANCE_NAME::SEPARATOR &&
                          path.find("||") == std::string_view::npos);
}

// What a batch holds before a record, to drop what a record left to its text added.
struct BATCH_SIZES {
  explicit BATCH_SIZES(LINE_BATCH const& b)
      : params(b.params.size()), terms(b.terms.size()), fanouts(b.fanouts.size()), routing(b.routing.size()),
        texts(b.texts.size()) {}
  void restore(LINE_BATCH& b) const {
    b.params.resize(params), b.terms.resize(terms), b.fanouts.resize(fanouts), b.routing.resize(routing);
    b.texts.resize(texts);
  }
  std::size_t params, terms, fanouts, routing, texts;
};

// Whether no two terms of a list share a port and index (a list giving one twice is left
// to the record's text, which names the term). Each term marks a bit of a word; only
// when two mark the same bit are the terms compared, sorted.
bool distinct_terms(std::vector<DECODED_TERM> const& terms, std::uint32_t first, std::uint32_t count,
                    std::vector<std::uint32_t>& keys) {
  std::uint64_t marked = 0;
  bool shared = false;
  for (std::uint32_t t = first; t < first + count; ++t) {
    std::uint64_t const bit = std::uint64_t{1} << ((terms[t].port + terms[t].index) & 63);
    shared |= (marked & bit) != 0;
    marked |= bit;
  }
  if (!shared) return true;
  keys.clear();
  for (std::uint32_t t = first; t < first + count; ++t) keys.push_back(std::uint32_t{terms[t].port} << 16 | terms[t].index);
  std::sort(keys.begin(), keys.end());
  return std::adjacent_find(keys.begin(), keys.end()) == keys.end();
}

enum MEMBER { M_ATOM, M_TYPE, M_NAME, M_HIDDEN, M_LOCKED, M_LOCATION, M_PARAMS, M_IN, M_OUT, M_COUNT, M_OTHER };

MEMBER member_of(std::string_view key) {
  static constexpr std::pair<std::string_view, MEMBER> members[] = {
      {khd_member::ATOM, M_ATOM},         {khd_member::TYPE, M_TYPE},     {khd_member::NAME, M_NAME},
      {khd_member::HIDDEN, M_HIDDEN},     {khd_member::LOCKED, M_LOCKED}, {khd_member::LOCATION, M_LOCATION},
      {khd_member::PARAMS, M_PARAMS},     {khd_member::IN, M_IN},         {khd_member::OUT, M_OUT},
  };
  for (auto const& [name, member] : members)
    if (key == name) return member;
  return M_OTHER;
}

}  // namespace

std::uint32_t LINE_DECODER::keep(std::string_view text, LINE_BATCH& batch) {
  auto const at = static_cast<std::uint32_t>(batch.texts.size());
  batch.texts.append(text);
  return at;
}

bool LINE_DECODER::atom(object record, LINE_BATCH& batch) {
  BATCH_SIZES const before(batch);
  if (members(record, batch)) return true;
  before.restore(batch);
  return false;
}

bool LINE_DECODER::members(object record, LINE_BATCH& batch) {
  element fields[M_COUNT];
  unsigned given = 0;
  for (auto [key, value] : record) {
    MEMBER const member = member_of(key);
    if (member == M_OTHER || (given >> member & 1)) return false;
    given |= 1u << member;
    fields[member] = value;
  }
  constexpr unsigned NEEDED = 1u << M_ATOM | 1u << M_TYPE;
  std::string_view type_name;
  DECODED_ATOM a;
  if ((given & NEEDED) != NEEDED || !whole_number(fields[M_ATOM], 1, std::numeric_limits<std::uint32_t>::max(), a.id) ||
      fields[M_TYPE].get_string().get(type_name) || !(a.primitive = khd_format::primitive_by_name(type_name)))
    return false;
  if (given >> M_NAME & 1) {
    std::string_view path;
    if (fields[M_NAME].get_string().get(path) || !is_instance_path(path)) return false;
    a.named = true;
    a.name = keep(path, batch);
    a.name_size = static_cast<std::uint32_t>(path.size());
  }
  bool on = false;
  if (given >> M_HIDDEN & 1) {
    if (!flag(fields[M_HIDDEN], on)) return false;
    a.hidden = on ? 1 : 0;
  }
  if ((given >> M_LOCKED & 1) && !flag(fields[M_LOCKED], a.locked)) return false;
  if (given >> M_LOCATION & 1) {
    array place;
    constexpr std::int64_t LOW = std::numeric_limits<std::int32_t>::min(), HIGH = std::numeric_limits<std::int32_t>::max();
    if (fields[M_LOCATION].get_array().get(place) || place.size() != 2) return false;
    ITEMS const at(place);
    if (!whole_number(at.at[0], LOW, HIGH, a.location_element) || !whole_number(at.at[1], LOW, HIGH, a.location_index))
      return false;
    a.located = true;
  }
  if ((given >> M_PARAMS & 1) && !params(fields[M_PARAMS], *a.primitive, batch, a)) return false;
  if (given >> M_IN & 1) {
    array terms;
    a.first_iterm = static_cast<std::uint32_t>(batch.terms.size());
    if (fields[M_IN].get_array().get(terms)) return false;
    for (element t : terms)
      if (!iterm(t, batch)) return false;
    a.iterms = static_cast<std::uint32_t>(batch.terms.size()) - a.first_iterm;
    if (!distinct_terms(batch.terms, a.first_iterm, a.iterms, m_keys)) return false;
  }
  if (given >> M_OUT & 1) {
    array terms;
    a.first_oterm = static_cast<std::uint32_t>(batch.terms.size());
    if (fields[M_OUT].get_array().get(terms)) return false;
    for (element t : terms)
      if (!oterm(t, batch)) return false;
    a.oterms = static_cast<std::uint32_t>(batch.terms.size()) - a.first_oterm;
    if (!distinct_terms(batch.terms, a.first_oterm, a.oterms, m_keys)) return false;
  }
  batch.atoms.push_back(a);
  return true;
}

bool LINE_DECODER::params(element e, WYS_ATOM_TYPE_INFO const& info, LINE_BATCH& batch, DECODED_ATOM& a) {
  object values;
  if (e.get_object().get(values)) return false;
  auto [cached, inserted] = m_param_keys.try_emplace(&info, nullptr);
  if (inserted) cached->second = &khd_format::param_keys(info);
  khd_format::PARAM_KEYS const& keys = *cached->second;
  a.first_param = static_cast<std::uint32_t>(batch.params.size());
  for (auto [key, value] : values) {
    auto const found = keys.index.find(key);
    if (found == keys.index.end() || !param(value, key, info.params[found->second], batch)) return false;
  }
  a.params = static_cast<std::uint32_t>(batch.params.size()) - a.first_param;
  return true;
}

// A parameter of a kind decoded here, checked as the reader decodes it.
bool LINE_DECODER::param(element e, std::string_view key, CGA_PARAM_DEF const& def, LINE_BATCH& batch) {
  if (key.size() > std::numeric_limits<std::uint16_t>::max()) return false;
  DECODED_PARAM p;
  p.def = &def;
  p.key_size = static_cast<std::uint16_t>(key.size());
  std::int64_t number = 0;
  bool ok = false;
  switch (def.kind) {
    case CGA_KIND_OF<CGA_BOOL_DATA_ENUM>: {
      bool on = false;
      ok = flag(e, on);
      p.value = on;
      break;
    }
    case CGA_KIND_OF<CGA_INT_DATA_ENUM>:
      ok = whole_number(e, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number);
      p.value = static_cast<std::uint64_t>(number);
      break;
    case CGA_KIND_OF<CGA_UINT_DATA_ENUM>:
    case CGA_KIND_OF<CGA_HDBID_DATA_ENUM>:
      ok = whole_number(e, 0, std::numeric_limits<unsigned>::max(), number);
      p.value = static_cast<std::uint64_t>(number);
      break;
    case CGA_KIND_OF<CGA_QWORD_DATA_ENUM>:
      ok = (e.type() == element_type::INT64 || e.type() == element_type::UINT64) && !e.get_uint64().get(p.value);
      break;
    case CGA_KIND_OF<CGA_STRING_DATA_ENUM>: {
      std::string_view text;
      ok = !e.get_string().get(text);
      p.text = keep(key, batch);
      keep(text, batch);
      p.text_size = static_cast<std::uint32_t>(text.size());
      batch.params.push_back(p);
      return ok;
    }
    case CGA_KIND_OF<CGA_LUTMASK_DATA_ENUM>: ok = lut_mask(e, p); break;
    case CGA_KIND_ENUM: {
      std::string_view text;
      int value = 0;
      ok = e.type() == element_type::STRING
               ? !e.get_string().get(text) && cga_string_to_enum_value(CGA_ENUM_DATA_ENUM(def.id), text, &value)
               : whole_number(e, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), value);
      p.value = static_cast<std::uint64_t>(static_cast<std::int64_t>(value));
      break;
    }
    default: return false;
  }
  p.text = keep(key, batch);
  batch.params.push_back(p);
  return ok;
}

// [inputs, "0x<hex>"] with no bit above the inputs' reach.
bool LINE_DECODER::lut_mask(element e, DECODED_PARAM& p) {
  array parts;
  std::string_view hex;
  if (e.get_array().get(parts) || parts.size() != 2) return false;
  ITEMS const at(parts);
  if (!whole_number(at.at[0], 0, 6, p.lut_inputs) || at.at[1].get_string().get(hex)) return false;
  if (hex.size() < 3 || hex.substr(0, 2) != "0x") return false;
  auto const [end, error] = std::from_chars(hex.data() + 2, hex.data() + hex.size(), p.value, 16);
  unsigned const bits = 1u << p.lut_inputs;
  return error == std::errc() && end == hex.data() + hex.size() && (bits >= 64 || (p.value >> bits) == 0);
}

bool LINE_DECODER::iterm(element e, LINE_BATCH& batch) {
  return decode_term<DB_INPUT_PORT_TYPE>(e, batch, [&](std::string_view key, element value, DECODED_TERM& term) {
    if (key == khd_member::USAGE)
      return first_time(term, DECODED_TERM::SET_USAGE) && port<DB_INPUT_PORT_TYPE>(value, term.usage);
    if (key == khd_member::INVERTED) return set_flag(term, DECODED_TERM::SET_INVERTED, value);
    if (key == khd_member::CONSTANT) return set_flag(term, DECODED_TERM::SET_CONSTANT, value);
    if (key == khd_member::DELAY_CHAIN) {
      array chain;
      return first_time(term, DECODED_TERM::SET_DELAY_CHAIN) && !value.get_array().get(chain) && chain.size() == 2 &&
             whole_number(ITEMS(chain).at[0], 1, 255, term.delay_chain_type) &&
             whole_number(ITEMS(chain).at[1], -1, 32767, term.delay_chain_index);
    }
    if (key == khd_member::GLOBAL) return first_time(term, DECODED_TERM::SET_GLOBAL) && whole_number(value, -16, 15, term.global);
    if (key == khd_member::HIDDEN) return set_flag(term, DECODED_TERM::SET_HIDDEN, value);
    if (key == khd_member::SPECIAL) return set_flag(term, DECODED_TERM::SET_SPECIAL, value);
    return false;
  });
}

bool LINE_DECODER::oterm(element e, LINE_BATCH& batch) {
  return decode_term<DB_OUTPUT_PORT_TYPE>(e, batch, [&](std::string_view key, element value, DECODED_TERM& term) {
    if (key == khd_member::USAGE)
      return first_time(term, DECODED_TERM::SET_USAGE) && port<DB_OUTPUT_PORT_TYPE>(value, term.usage);
    if (key == khd_member::NAME_ID)
      return first_time(term, DECODED_TERM::SET_NAME_ID) &&
             whole_number(value, 0, std::numeric_limits<std::uint32_t>::max(), term.name_id);
    if (key == khd_member::HIDDEN) return set_flag(term, DECODED_TERM::SET_HIDDEN, value);
    if (key == khd_member::INVERTED) return set_flag(term, DECODED_TERM::SET_INVERTED, value);
    if (key == khd_member::PRIMARY) return set_flag(term, DECODED_TERM::SET_PRIMARY, value);
    if (key == khd_member::OBSERVABLE) return set_flag(term, DECODED_TERM::SET_OBSERVABLE, value);
    if (key == khd_member::ROUTING) return first_time(term, DECODED_TERM::SET_ROUTING) && routing(value, batch, term);
    if (key == khd_member::FANOUT) return first_time(term, DECODED_TERM::SET_FANOUT) && fanout(value, batch, term);
    return false;
  });
}

bool LINE_DECODER::routing(element e, LINE_BATCH& batch, DECODED_TERM& term) {
  array elements;
  if (e.get_array().get(elements)) return false;
  term.first_routing = static_cast<std::uint32_t>(batch.routing.size());
  for (element r : elements) {
    std::uint32_t number = 0;
    if (!whole_number(r, 0, std::numeric_limits<std::uint32_t>::max(), number)) return false;
    batch.routing.push_back(number);
  }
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
    if (t.get_array().get(list) || list.size() != 3) return false;
    ITEMS const parts(list);
    FANOUT_REF ref{};
    if (!whole_number(parts.at[0], 1, std::numeric_limits<std::uint32_t>::max(), ref.target) ||
        !port<DB_INPUT_PORT_TYPE>(parts.at[1], ref.port) || !whole_number(parts.at[2], 0, 65535, ref.index))
      return false;
    batch.fanouts.push_back(ref);
  }
  term.fanouts = static_cast<std::uint32_t>(batch.fanouts.size()) - term.first_fanout;
  return true;
}

}  // namespace khd_reader
