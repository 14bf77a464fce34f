// Values of the design file: texts, numbers, flags, lists, bit strings and parameters.
#include <cstring>
#include <new>

#include <fmt/format.h>

#include "hdb/big_time.h"
#include "khd_design_reader.h"
#include "khd_enum_domain.h"

namespace khd_reader {

// The parser's `get` returns an error code, so a nonzero result means the element is not a string.
// On success the view points into the parsed document rather than at a copy, so it must not
// outlive that document.
bool DESIGN_READER::text(element e, std::string_view what, std::string_view& value) {
  if (e.get_string().get(value)) return fail(std::string(what) + " must be a text");
  return true;
}

bool DESIGN_READER::symbol_text(element e, std::string_view what, std::string_view& value) {
  if (!text(e, what, value)) return false;
  if (value.find('\0') != std::string_view::npos) return fail(std::string(what) + " holds a NUL character");
  return true;
}

// Both bounds are inclusive. `value` is written before the range test, so callers may use it only
// when the result is true.
bool DESIGN_READER::integer(element e, std::string_view what, std::int64_t low, std::int64_t high,
                            std::int64_t& value) {
  // The type is tested first so that 3.0, which the parser types as a double, does not pass as 3.
  // Numbers above the signed 64-bit maximum are typed UINT64 and are refused here too, not by the
  // range test.
  if (e.type() != element_type::INT64 || e.get_int64().get(value))
    return fail(std::string(what) + " must be a whole number");
  if (value < low || value > high)
    return fail(std::string(what) + " " + std::to_string(value) + " is out of range " + std::to_string(low) + " to " +
                std::to_string(high));
  return true;
}

bool DESIGN_READER::unsigned64(element e, std::string_view what, std::uint64_t& value) {
  // The parser types a whole number as INT64 when it fits and as UINT64 only above that, so 5 and
  // 2^63 arrive with different types and both must be let in. A negative number passes the type
  // test but fails `get_uint64`.
  if ((e.type() != element_type::INT64 && e.type() != element_type::UINT64) || e.get_uint64().get(value))
    return fail(std::string(what) + " must be a whole number of 0 or more");
  return true;
}

bool DESIGN_READER::real(element e, std::string_view what, double& value) {
  std::string_view special;
  // JSON has no literals for NaN and the infinities, so they come as the strings "nan", "inf" and
  // "-inf"; any other string is refused. A failed `get_string` just means that the element is not
  // a string, and it goes on to the number test.
  if (!e.get_string().get(special)) {
    if (special == "nan") value = std::numeric_limits<double>::quiet_NaN();
    else if (special == "inf") value = std::numeric_limits<double>::infinity();
    else if (special == "-inf") value = -std::numeric_limits<double>::infinity();
    else return fail(std::string(what) + " must be a number");
    return true;
  }
  // Whole numbers are accepted here as well and converted, so 5 gives 5.0; above 2^53 such a
  // conversion can round.
  if (e.get_double().get(value)) return fail(std::string(what) + " must be a number");
  return true;
}

bool DESIGN_READER::is_true(element e, std::string_view what, bool& value) {
  if (e.get_bool().get(value)) return fail(std::string(what) + " must be true or false");
  return true;
}

bool DESIGN_READER::list(element e, std::string_view what, array& value) {
  if (e.get_array().get(value)) return fail(std::string(what) + " must be a list");
  return true;
}

// A list of exactly `count` items; `shape` is the reason when it is not.
bool DESIGN_READER::tuple(element e, std::size_t count, std::string const& shape, array& value) {
  // The size is looked at only once `get` has succeeded. Callers index fixed positions right after
  // this check, so the exact count is what keeps those accesses in range.
  if (e.get_array().get(value) || khd_format::list_size(value) != count) return fail_atom(shape);
  return true;
}

// Built from the rows themselves: the enumeration's own names need not be made first.
template <class E>
PORT_NAMES<E>::PORT_NAMES(std::vector<std::pair<E, std::string_view>> const& rows) {
  // The slot count is a power of two so that masking can stand in for a modulo, and at least twice
  // the row count so that free slots remain and every probe ends. For 100 rows it doubles from 16
  // to 256, which makes the mask 255.
  std::size_t size = 16;
  while (size < 2 * rows.size()) size *= 2;
  m_slots.resize(size);
  m_mask = size - 1;
  for (auto const& [value, name] : rows) {
    KEY const key(name);
    // Linear probing: step on from the hashed slot, wrapping at the end, until a free slot or one
    // with the same name turns up. An empty name marks a slot as free, so rows need names that are
    // not empty.
    std::size_t slot = key.hash() & m_mask;
    while (!m_slots[slot].name.empty() && !key.names(m_slots[slot].key, m_slots[slot].name, name)) slot = (slot + 1) & m_mask;
    // A name listed twice lands in its earlier slot, so the later row's value wins. Different
    // names may share one value, as aliases do.
    m_slots[slot] = SLOT{key, name, value};
  }
}

template <>
PORT_NAMES<DB_INPUT_PORT_TYPE> const& PORT_NAMES<DB_INPUT_PORT_TYPE>::table() {
  // Built once, on the first call; the language makes that initialization safe between threads.
  // Plain rows and aliases expand to the same pair of value and name, so a file may use either
  // spelling.
  static PORT_NAMES const names({
#define DB_INPUT_PORT_TYPE_ROW(number, name) {static_cast<DB_INPUT_PORT_TYPE>(number), #name},
#define DB_INPUT_PORT_TYPE_ALIAS(number, name) {static_cast<DB_INPUT_PORT_TYPE>(number), #name},
#include "db_input_port_type.def"
  });
  return names;
}

template <>
PORT_NAMES<DB_OUTPUT_PORT_TYPE> const& PORT_NAMES<DB_OUTPUT_PORT_TYPE>::table() {
  // The same scheme as for input ports, but a separate table, so a name that exists only among the
  // input ports is not found here.
  static PORT_NAMES const names({
#define DB_OUTPUT_PORT_TYPE_ROW(number, name) {static_cast<DB_OUTPUT_PORT_TYPE>(number), #name},
#define DB_OUTPUT_PORT_TYPE_ALIAS(number, name) {static_cast<DB_OUTPUT_PORT_TYPE>(number), #name},
#include "db_output_port_type.def"
  });
  return names;
}

bool DESIGN_READER::port_name(element e, std::string_view what, DB_INPUT_PORT_TYPE& port) {
  std::string_view name;
  if (!text(e, what, name)) return false;
  port = PORT_NAMES<DB_INPUT_PORT_TYPE>::table().find(name);
  // The highest enumerator serves as the "not found" result of the lookup. `port` already holds it
  // when this fails, so callers must not use `port` after a false return.
  if (port == dsym_get_max_enum<DB_INPUT_PORT_TYPE>())
    return fail(std::string(what) + ": \"" + std::string(name) + "\" is not an input port type");
  return true;
}

bool DESIGN_READER::port_name(element e, std::string_view what, DB_OUTPUT_PORT_TYPE& port) {
  std::string_view name;
  if (!text(e, what, name)) return false;
  port = PORT_NAMES<DB_OUTPUT_PORT_TYPE>::table().find(name);
  if (port == dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>())
    return fail(std::string(what) + ": \"" + std::string(name) + "\" is not an output port type");
  return true;
}

// "<width>'h<hex digits>", most significant digit first, exactly enough digits.
bool DESIGN_READER::bits(element e, std::string_view what, KTL_BOOL_VECTOR& value) {
  std::string_view t;
  if (!text(e, what, t)) return false;
  // With no mark, the range given to `from_chars` is empty and `digits` stays empty. The test for
  // a missing mark comes first in the condition below, so `mark` is not added to the pointer when
  // it is npos.
  auto const mark = t.find("'h");
  unsigned width = 0;
  auto const [end, error] = std::from_chars(t.data(), t.data() + (mark == std::string_view::npos ? 0 : mark), width);
  std::string_view const digits = mark == std::string_view::npos ? std::string_view() : t.substr(mark + 2);
  // The number must end exactly at the mark, which refuses stray characters before it. The digit
  // count is the width divided by 4, rounded up: width 10 needs (10 + 3) / 4 = 3 digits, width 0
  // none. The sum is done in 64 bits because a width near the unsigned maximum would wrap.
  if (mark == std::string_view::npos || error != std::errc() || end != t.data() + mark ||
      digits.size() != (std::uint64_t{width} + 3) / 4)
    return fail(std::string(what) + ": \"" + std::string(t.substr(0, 40)) + "\" is not <width>'h<hex digits>");
  // Made only after the digit count has matched, so a short text cannot ask for a huge vector.
  // From here on a failure leaves `value` partly filled.
  value = KTL_BOOL_VECTOR(width);
  // Digits are taken from the last to the first, so `d` counts up from the least significant one
  // and digit `d` covers bits 4d to 4d + 3.
  for (std::size_t d = 0; d < digits.size(); ++d) {
    int const nibble = hex_value(digits[digits.size() - 1 - d]);
    if (nibble < 0) return fail(std::string(what) + ": '" + digits[digits.size() - 1 - d] + "' is not a hex digit");
    for (unsigned b = 0; b < 4; ++b) {
      if (!(nibble >> b & 1)) continue;
      unsigned const bit = static_cast<unsigned>(d * 4 + b);
      // The top digit may reach past the width, and only its zero bits may do so. With width 10,
      // 3ff sets bits 0 to 9 and passes, while 400 would set bit 10 and is refused.
      if (bit >= width) return fail(std::string(what) + ": a bit is set above its width " + std::to_string(width));
      value.set(bit);
    }
  }
  return true;
}

bool DESIGN_READER::params(element e, CDB_ATOM_NODE& node) {
  object values;
  if (e.get_object().get(values)) return fail_atom("params must be an object");
  WYS_ATOM_TYPE_INFO const& info = node.get_type_info();
  // The key index is fetched once per atom type and found again by the address of its type info.
  // The map keeps only a pointer, so both the type info and the index must stay in place as long
  // as the cache is used.
  auto [cached, inserted] = m_param_keys.try_emplace(&info, nullptr);
  if (inserted) cached->second = &khd_format::param_keys(info);
  khd_format::PARAM_KEYS const& keys = *cached->second;
  for (auto [key, value] : values) {
    std::uint32_t const found = keys.index.find(key);
    if (found == khd_format::NAME_INDEX::NONE)
      return fail_atom(khd_quoted(key) + " is not a parameter of " + khd_format::primitive_name(node.get_type_info()));
    // The index yields a position in `info.params`, so the two must keep the same order.
    // Parameters are set one by one, and those set before a failing one are not undone here.
    if (!param(value, key, info.params[found], node)) return false;
  }
  return true;
}

// The enumerated parameters a pure dynamic atom keeps by name: parameter name to value text.
bool DESIGN_READER::named_params(element e, CDB_ATOM_NODE& node) {
  // This must come before `as_dynamic()` is used on the node below.
  if (!node.is_pure_dynamic()) return fail_atom("only a pure dynamic atom has named parameters");
  object values;
  if (e.get_object().get(values)) return fail_atom("named_params must be an object");
  KSYM const names = ksym_namespace(CGA_PARAM_NAMESPACE);
  KSYM const texts = ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE);
  for (auto [key, value] : values) {
    std::string_view t;
    // Names are checked here because `symbol_text` looks only at the value; both are turned into
    // symbols below.
    if (key.find('\0') != std::string_view::npos) return fail_atom("a named parameter's name holds a NUL character");
    if (!symbol_text(value, "named parameter " + std::string(key), t)) return false;
    // `symbol_text` lets an empty text through, so emptiness needs its own test.
    if (key.empty() || t.empty()) return fail_atom("a named parameter needs a name and a value");
    node.as_dynamic()->set_enum_parameter_value(KSYM::use(names, key), KSYM::use(texts, t));
  }
  return true;
}

// Values of the store's value kinds, in the shapes the writer gives them.
bool DESIGN_READER::decode(element e, std::string const& what, bool& value) { return is_true(e, what, value); }

bool DESIGN_READER::decode(element e, std::string const& what, int& value) {
  std::int64_t number = 0;
  // The range passed in is that of `int`, which makes the cast below lossless.
  if (!integer(e, what, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), number)) return false;
  value = static_cast<int>(number);
  return true;
}

bool DESIGN_READER::decode(element e, std::string const& what, unsigned& value) {
  std::int64_t number = 0;
  // The unsigned maximum fits in a signed 64-bit number, so `integer` can check the whole range.
  if (!integer(e, what, 0, std::numeric_limits<unsigned>::max(), number)) return false;
  value = static_cast<unsigned>(number);
  return true;
}

bool DESIGN_READER::decode(element e, std::string const& what, std::uint64_t& value) {
  return unsigned64(e, what, value);
}

bool DESIGN_READER::decode(element e, std::string const& what, std::string& value) {
  std::string_view t;
  if (!text(e, what, t)) return false;
  // Copies the characters, so unlike the view from `text` the result does not depend on the parsed
  // document.
  value.assign(t);
  return true;
}

bool DESIGN_READER::decode(element e, std::string const& what, KTL_BOOL_VECTOR& value) { return bits(e, what, value); }

bool DESIGN_READER::decode(element e, std::string const& what, CDB_LUTMASK& value) {
  array parts;
  std::int64_t inputs = 0;
  std::string_view hex;
  if (!tuple(e, 2, what + " must be [inputs, \"0x<hex>\"]", parts)) return false;
  // Six inputs is the limit because their 2^6 = 64 mask bits just fill the 64-bit `mask`.
  if (!integer(ITEMS(parts).at[0], what + " inputs", 0, 6, inputs) || !text(ITEMS(parts).at[1], what, hex))
    return false;
  std::uint64_t mask = 0;
  // `from_chars` does not take a 0x prefix in base 16, so parsing starts after it; the `min` keeps
  // the start inside a text shorter than two characters. The prefix itself is verified in the next
  // test, which also refuses a bare "0x", trailing characters and more than 64 bits.
  auto const [end, error] = std::from_chars(hex.data() + std::min<std::size_t>(2, hex.size()), hex.data() + hex.size(), mask, 16);
  if (hex.substr(0, 2) != "0x" || hex.size() < 3 || error != std::errc() || end != hex.data() + hex.size())
    return fail_atom(what + ": \"" + std::string(hex) + "\" is not 0x<hex digits>");
  unsigned const bits = 1u << inputs;
  // A shift by 64 would be undefined, hence the test of `bits` first; with six inputs every mask
  // fits anyway. For two inputs there are 4 bits: 0xf passes, 0x1f leaves 1 after the shift and is
  // refused.
  if (bits < 64 && (mask >> bits) != 0) return fail_atom(what + ": the mask has bits above its " + std::to_string(inputs) + " inputs");
  value = CDB_LUTMASK(static_cast<unsigned>(inputs), mask);
  return true;
}

bool DESIGN_READER::decode(element e, std::string const& what, CGA_TIME_VALUE& value) {
  array parts;
  std::int64_t unit = 0;
  if (!tuple(e, 2, what + " must be [amount, unit]", parts)) return false;
  if (!real(ITEMS(parts).at[0], what + " amount", value.amount) ||
      !integer(ITEMS(parts).at[1], what + " unit", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), unit))
    return false;
  value.unit = static_cast<int>(unit);
  // The unit is tried with an amount of 1 first, so that a bad unit gets its own message instead
  // of being blamed on the amount. ACF_TIME_UNIT_NONE skips this test but not the one on the
  // amount.
  if (unit != ACF_TIME_UNIT_NONE && !BIG_TIME::holds_exactly(1, value.unit))
    return fail_atom(what + ": " + std::to_string(unit) + " is not a unit of time, frequency or data rate");
  if (!BIG_TIME::holds_exactly(value.amount, value.unit))
    return fail_atom(what + ": the amount " + fmt::format("{}", value.amount) + " cannot be held exactly");
  return true;
}

// [rows, columns, [values]], or [rows, [row lengths], [values]] for rows of unequal
// lengths or of no cells (so that each row, which costs memory, stands in the file);
// the values are as many as the rows' cells. Every count is checked against the lists
// the text holds before anything of its size is made.
bool DESIGN_READER::decode(element e, std::string const& what, CGA_INT_ROWS& value) {
  array parts, lengths, items;
  std::int64_t rows = 0, cols = 0;
  if (!tuple(e, 3, what + " must be [rows, columns, [values]]", parts)) return false;
  element const shape = ITEMS(parts).at[1];
  // The type of the second item picks the form: a list means one length per row, a number means
  // one column count for all rows.
  bool const uneven = shape.type() == element_type::ARRAY;
  if (!integer(ITEMS(parts).at[0], what + " rows", 0, 1 << 24, rows) ||
      !(uneven ? list(shape, what + " row lengths", lengths) : integer(shape, what + " columns", 0, 1 << 24, cols)) ||
      !list(ITEMS(parts).at[2], what + " values", items))
    return false;
  // For example [3, 0, []] is refused and has to be written [3, [0, 0, 0], []], while [0, 0, []]
  // passes.
  if (!uneven && rows > 0 && cols == 0) return fail_atom(what + ": rows of no cells are listed by their lengths");
  std::size_t const listed = uneven ? khd_format::list_size(lengths) : 0;
  if (uneven && listed != static_cast<std::size_t>(rows))
    return fail_atom(what + ": " + std::to_string(listed) + " row lengths for " + std::to_string(rows) + " rows");
  // Both factors are at most 2^24, so the product stays within 2^48. In the uneven form `cols` is
  // still 0, so the count starts at 0 and the loop below adds up the row lengths.
  std::uint64_t cells = static_cast<std::uint64_t>(rows) * static_cast<std::uint64_t>(cols);
  if (uneven)
    for (element length : lengths) {
      std::int64_t cells_in_row = 0;
      if (!integer(length, what + " row length", 0, 1 << 24, cells_in_row)) return false;
      cells += static_cast<std::uint64_t>(cells_in_row);
    }
  std::size_t const values = khd_format::list_size(items);
  // With [2, [1, 3], [...]] the cells come to 4, so four values are needed. The filling loop
  // relies on this equality: it steps through `items` without testing for its end.
  if (cells != values)
    return fail_atom(what + ": " + std::to_string(values) + " values for " + std::to_string(cells) + " cells");
  value.resize(static_cast<std::size_t>(rows));
  auto item = items.begin();
  auto length = uneven ? lengths.begin() : array::iterator();
  for (std::vector<int>& row : value) {
    // The unchecked read is allowed because the summing loop has already proved each length to be
    // a whole number in range. `length` moves on once per row, and only in the uneven form;
    // otherwise it is an unused placeholder.
    auto const count = static_cast<std::size_t>(uneven ? (*length++).get_int64().value_unsafe() : cols);
    row.reserve(count);
    for (std::size_t cell = 0; cell < count; ++cell, ++item)
      if (!decode(*item, what, row.emplace_back())) return false;
  }
  return true;
}

// A slice: [logical name or null, bit number, first address, last address].
bool DESIGN_READER::decode(element e, std::string const& what, CDB_RAM_SLICE_INFO& slice) {
  array parts;
  unsigned numbers[3] = {};
  if (!tuple(e, 4, what + " slices must be [name, bit, first address, last address]", parts)) return false;
  ITEMS const items(parts);
  // The three numbers follow the name, hence the offset of 1.
  for (int i = 0; i < 3; ++i) {
    if (!decode(items.at[i + 1], what, numbers[i])) return false;
  }
  HDB_INSTANCE_NAME* name = nullptr;
  // A null name is valid and leaves the pointer null; a text must resolve through `name_of`, or
  // the slice is refused.
  if (!items.at[0].is_null()) {
    std::string_view path;
    if (!text(items.at[0], what + " logical name", path) || !name_of(path, name)) return false;
  }
  slice = CDB_RAM_SLICE_INFO(name, numbers[0], numbers[1], numbers[2]);
  return true;
}

// The element type selects the `decode` overload for each item. Items are appended without
// clearing first, so the caller should pass an empty vector; on failure it keeps the items read so
// far.
template <class T>
bool DESIGN_READER::decode(element e, std::string const& what, std::vector<T>& values) {
  array items;
  if (!list(e, what, items)) return false;
  for (element item : items) {
    if (!decode(item, what, values.emplace_back())) return false;
  }
  return true;
}

// A value whose making runs out of memory refuses its line (the value, made inside
// `make`, is given back before the refusal is worded).
template <class MAKE>
bool DESIGN_READER::within_memory(std::string const& what, MAKE&& make) {
  // Only `std::bad_alloc` is turned into a refusal; other exceptions pass through. Otherwise the
  // result is that of `make`, whose false means that a refusal has already been worded.
  try {
    return make();
  } catch (std::bad_alloc const&) {
    return fail_short_of_memory("the " + what + " of atom " + std::to_string(m_atom_id));
  }
}

bool DESIGN_READER::param(element e, std::string_view key, CGA_PARAM_DEF const& def, CDB_ATOM_NODE& node) {
  CGA_INTERFACE& store = *m_store;
  std::string const what = "parameter " + std::string(key);
  int const id = def.id;
  // Kept apart from the decoding result: a decoding failure returns at once with its own message,
  // while a false from the store's setter ends in `refused(key)`.
  bool written = false;
  // Only the string form is handled here; any other element of this kind falls through to the
  // switch and is decoded as a plain value.
  if (def.kind == CGA_KIND_OF<CGA_HDBID_DATA_ENUM> && e.type() == element_type::STRING) {
    // A name id written as the path of its name.
    std::string_view path;
    HDB_INSTANCE_NAME* name = nullptr;
    if (!text(e, what, path) || !name_of(path, name)) return false;
    return store.set_hdbid_data(&node, CGA_HDBID_DATA_ENUM(id), name->get_id()) || refused(key);
  }
  switch (def.kind) {
// Each value kind becomes one case: a fresh value-initialized `v`, the `decode` overload for its
// type, then the setter whose name is pasted from the kind's name. A kind added to CGA_VALUE_KINDS
// therefore needs a matching `decode` and setter.
#define X(name, enumeration, type)                                                     \
  case CGA_KIND_OF<enumeration>:                                                       \
    if (!within_memory(what, [&] {                                                     \
          type v{};                                                                    \
          if (!decode(e, what, v)) return false;                                       \
          written = store.set_##name##_data(&node, enumeration(id), v);                \
          return true;                                                                 \
        }))                                                                            \
      return false;                                                                    \
    break;
    CGA_VALUE_KINDS(X)
#undef X
    case CGA_KIND_ENUM: {
      int v = 0;
      std::string_view t;
      // An enumerated value may come as a name or as a number. Both go through the domain test,
      // since a name that converts may still lie outside this parameter's own set.
      if (e.type() == element_type::STRING) {
        if (!text(e, what, t)) return false;
        if (!cga_string_to_enum_value(CGA_ENUM_DATA_ENUM(id), t, &v))
          return fail_atom(what + ": \"" + std::string(t) + "\" is not an enumerated value");
        if (!khd_enum_value_is_in_domain(CGA_ENUM_DATA_ENUM(id), v))
          return fail_atom(what + ": \"" + std::string(t) + "\" is not one of its enumerated values");
      } else if (!decode(e, what, v)) {
        return false;
      } else if (!khd_enum_value_is_in_domain(CGA_ENUM_DATA_ENUM(id), v)) {
        return fail_atom(what + ": " + std::to_string(v) + " is not one of its enumerated values");
      }
      written = store.set_enum_data(&node, CGA_ENUM_DATA_ENUM(id), v);
      break;
    }
    case CGA_KIND_OBJECT: {
      object value;
      // Stays -1 when the "object" member is absent; when present, `integer` lets only 0 through.
      std::int64_t type = -1;
      std::string_view hex;
      if (e.get_object().get(value)) return fail_atom(what + " must be {\"object\": type, \"bytes\": hex}");
      for (auto [k, v] : value) {
        bool const ok = k == khd_member::OBJECT ? integer(v, what + " object", 0, 0, type)
                        : k == khd_member::BYTES ? text(v, what + " bytes", hex)
                                       : fail_atom(what + ": unknown member \"" + std::string(k) + "\"");
        if (!ok) return false;
      }
      // A missing "bytes" member leaves `hex` empty, which counts as even and gives an object of
      // no bytes. The even count also keeps `hex[i + 1]` in range below.
      if (type != CGA_BYTES_OBJECT::TYPE || hex.size() % 2 != 0) return fail_atom(what + " must hold object 0 and an even count of hex digits");
      CGA_BYTES_OBJECT bytes;
      for (std::size_t i = 0; i < hex.size(); i += 2) {
        int const high = hex_value(hex[i]), low = hex_value(hex[i + 1]);
        if (high < 0 || low < 0) return fail_atom(what + ": bytes are hex digits");
        // The first digit of a pair is the high half: "1f" gives 1 << 4 | 15 = 31.
        bytes.bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
      }
      written = store.set_object_data(&node, CGA_OBJECT_DATA_ENUM(id), &bytes);
      break;
    }
    default:
      return fail_atom(what + ": parameters of kind " + cga_kind_name(def.kind) + " cannot be read");
  }
  return written || refused(key);
}

}  // namespace khd_reader
