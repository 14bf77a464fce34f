/*
 * Builds messages from literals with numbered placeholders such as %1!s! and posts them to a
 * report or the console. fill_args reads the variadic values as the literal's conversions say and
 * passes them on as text; fill_texts splits off the key, stores the arguments and composes the
 * message text. The msg_build functions add an id and severity on top, and give back a null object
 * for a suppressed info or warning. Source locations are kept in a post as cloned schemas, so they
 * do not depend on the caller's objects.
 */
#include "msg/msg_post.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "msg/msg_system.h"

namespace {

struct PLACEHOLDER {
  std::size_t begin;    // position of '%'
  std::size_t end;      // one past the closing '!'
  unsigned position;    // 1-based argument position
  // A view into the parsed text, valid only as long as that text is.
  std::string_view conversion;
};

// Parses "%N!c!" at text[at]; false when no placeholder begins there.
bool parse_placeholder(std::string_view text, std::size_t at, PLACEHOLDER& out) {
  std::size_t i = at + 1;
  unsigned number = 0;
  auto const [ptr, ec] = std::from_chars(text.data() + i, text.data() + text.size(), number);
  // Positions count from 1, and the users of the result subtract one, so 0 must not get through.
  if (ec != std::errc() || number == 0) return false;
  i = static_cast<std::size_t>(ptr - text.data());
  if (i >= text.size() || text[i] != '!') return false;
  auto const close = text.find('!', i + 1);
  // The conversion has one to four characters: in %2!llu! the marks are four apart and the
  // conversion is llu. The limit keeps a distant exclamation mark from closing a placeholder.
  if (close == std::string_view::npos || close == i + 1 || close - i > 5) return false;
  out = {at, close + 1, number, text.substr(i + 1, close - i - 1)};
  return true;
}

template <typename FN>
void for_each_placeholder(std::string_view text, FN&& fn) {
  // A percent sign that begins no placeholder is passed over and stays ordinary text.
  for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at + 1)) {
    PLACEHOLDER ph;
    if (parse_placeholder(text, at, ph)) fn(ph);
  }
}

// Takes one argument off args, which comes by reference so that the next call reads the one after
// it. va_arg cannot check types, so the conversion has to match what the caller passed. A null
// string becomes empty text.
std::string value_text(std::string_view conversion, va_list& args) {
  if (conversion == "s") {
    char const* s = va_arg(args, char const*);
    return s ? s : "";
  }
  if (conversion == "u" || conversion == "x") return std::to_string(va_arg(args, unsigned));
  if (conversion == "llu" || conversion == "lu") return std::to_string(va_arg(args, unsigned long long));
  if (conversion == "lld" || conversion == "ld") return std::to_string(va_arg(args, long long));
  return std::to_string(va_arg(args, int));
}

// The literal's text: what comes before its last '/'.
std::string_view literal_text(char const* literal) {
  std::string_view const whole = literal ? literal : "";
  // Without a slash rfind gives npos, which min turns into the full length, so the whole literal
  // is text.
  return whole.substr(0, std::min(whole.rfind('/'), whole.size()));
}

}  // namespace

// Values are put in by position, in whatever order the text names them: "%2!s! of %1!u!" with 7
// and ab gives "ab of 7". Inserted values are not searched for placeholders, since the scan runs
// over the original text.
std::string msg_fill_placeholders(std::string const& text, std::vector<std::string> const& args) {
  std::string out;
  out.reserve(text.size() + 32);
  std::size_t copied = 0;
  for_each_placeholder(text, [&](PLACEHOLDER const& ph) {
    // Leaving copied where it is keeps a placeholder without an argument in the output, as part of
    // the next stretch of plain text.
    if (ph.position > args.size()) return;
    out.append(text, copied, ph.begin - copied);
    out += args[ph.position - 1];
    copied = ph.end;
  });
  out.append(text, copied, std::string::npos);
  return out;
}

void MSG_BASE::fill_args(char const* literal, ...) {
  va_list args;
  va_start(args, literal);
  fill_args(literal, args);
  va_end(args);
}

void MSG_BASE::fill_args(char const* literal, va_list args) {
  std::string_view const text = literal_text(literal);
  // The conversion of each position decides how its value is read.
  std::vector<std::string_view> conversions;
  // Conversions are stored by position because va_arg hands out values in passing order, not text
  // order: "%2!s! of %1!u!" must read the unsigned first and the string second. If a position
  // occurs twice, its first conversion counts.
  for_each_placeholder(text, [&](PLACEHOLDER const& ph) {
    if (conversions.size() < ph.position) conversions.resize(ph.position);
    if (conversions[ph.position - 1].empty()) conversions[ph.position - 1] = ph.conversion;
  });
  // The copy is a real va_list object that value_text can take by reference; where va_list is an
  // array type, the parameter args is only a pointer.
  va_list copy;
  va_copy(copy, args);
  std::vector<std::string> values;
  values.reserve(conversions.size());
  // A position missing from the text still has to be stepped over to reach the later ones, and it
  // is read as an int.
  for (auto const conversion : conversions)
    values.push_back(value_text(conversion.empty() ? "d" : conversion, copy));
  va_end(copy);
  fill_texts(literal, std::move(values));
}

// The key is what follows the last slash: "Saved %1!s!/KEY_A" with the argument x gives the key
// KEY_A and the text "Saved x". Without a slash the key is empty, and get_label then shows the
// type name.
void MSG_BASE::fill_texts(char const* literal, std::vector<std::string> args) {
  std::string_view const whole = literal ? literal : "";
  std::string_view const text = literal_text(literal);
  m_key = text.size() == whole.size() ? std::string() : std::string(whole.substr(text.size() + 1));
  m_args = std::move(args);
  m_text = msg_fill_placeholders(std::string(text), m_args);
  m_literal = literal;
}

// Clones the objects one by one, so an object added to one schema does not show up in the other.
MSG_GEN_LOCATION_SCHEMA::MSG_GEN_LOCATION_SCHEMA(MSG_GEN_LOCATION_SCHEMA const& other)
    : MSG_LOCATION_SCHEMA(other) {
  m_objects.reserve(other.m_objects.size());
  for (auto const& object : other.m_objects) m_objects.push_back(object->clone());
}

MSG_POST::~MSG_POST() = default;

// A warning of severity level 1 counts as critical; all other messages keep their own type.
MSG_POST_TYPE MSG_POST::get_effective_type() const {
  return m_type == MSG_POST_WARNING && get_severity_level() == 1 ? MSG_POST_CRITICAL_WARNING
                                                                  : m_type;
}

char const* msg_type_name(MSG_POST_TYPE type) {
  switch (type) {
    case MSG_POST_ERROR: return "Error";
    case MSG_POST_INFO: return "Info";
    case MSG_POST_WARNING: return "Warning";
    case MSG_POST_CRITICAL_WARNING: return "Critical Warning";
    case MSG_POST_EXTRA_INFO: return "Extra Info";
    default: return "Debug";
  }
}

std::string msg_vformat(char const* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  // The first pass only measures, on a copy, because vsnprintf uses up the list it is given. An
  // empty result and a formatting error both end as an empty string.
  int const size = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (size <= 0) return {};
  std::string text(static_cast<std::size_t>(size), '\0');
  // The extra byte is the terminating zero, which lands on the string's own terminator.
  std::vsnprintf(text.data(), text.size() + 1, format, args);
  return text;
}

void msg_post_plain_error(std::string const& text) {
  MSG_E msg(nullptr);
  msg.set_text(text, {});
  msg.post();
}

void msg_post_plain_info(std::string const& text) {
  MSG_I msg(nullptr);
  msg.set_text(text, {});
  msg.post();
}

std::string MSG_POST::get_label() const {
  return get_key().empty() ? msg_type_name(get_effective_type()) : get_key();
}

void MSG_POST::post() {
  if (m_suppressed) return;
  if (get_report())
    get_report()->record(*this);
  else
    msg_post_to_console(*this);
}

int MSG_POST::s_source_id = -1;

void MSG_POST::add_location(std::string source, MSG_LOCATION_SCHEMA const& schema,
                            std::string text1, std::string text2) {
  m_locations.push_back({std::move(source), schema.clone(), std::move(text1), std::move(text2)});
}

void MSG_POST::add_schema_location(MSG_LOCATION_SCHEMA const& schema) {
  add_location(schema.get_unmodified_source().get_string(), schema, std::string(), std::string());
}

void MSG_POST::add_gen_location_node(unsigned kind, unsigned id) {
  auto* node = new MSG_GEN_LOC_NODE();
  node->m_kind = kind;
  node->m_id = id;
  // Searches from the newest location back, so nodes gather in the latest generic schema, and a
  // new location is added only when there is none.
  for (auto it = m_locations.rbegin(); it != m_locations.rend(); ++it) {
    if (it->schema && it->schema->get_kind() == MSG_LOCATION_SCHEMA::GENERIC_KIND) {
      MSG_GEN_LOCATION_SCHEMA::cast_to_gen(it->schema.get())->add_object(node);
      return;
    }
  }
  MSG_GEN_LOCATION_SCHEMA fresh;
  // The node must go in before the schema is added, because add_location stores a clone and later
  // changes to fresh would not reach it.
  fresh.add_object(node);
  add_schema_location(fresh);
}

bool MSG_POST::has_gen_location_node(unsigned kind, unsigned id) const {
  for (MSG_LOCATION const& location : m_locations) {
    if (!location.schema || location.schema->get_kind() != MSG_LOCATION_SCHEMA::GENERIC_KIND) continue;
    for (auto const& object : static_cast<MSG_GEN_LOCATION_SCHEMA const&>(*location.schema).get_objects()) {
      // A generic schema can hold objects of other types, which the cast turns into null and the
      // test skips.
      auto const* node = dynamic_cast<MSG_GEN_LOC_NODE const*>(object.get());
      if (node && node->m_kind == kind && node->m_id == id) return true;
    }
  }
  return false;
}

bool MSG_D::debug_messages_enabled(void const*) { return msg_debug_any_module_on(); }

// Returns whether the module is on at this level now; post asks again, so a switch made in between
// takes effect.
bool MSG_D::set_enabled(char const* module, MSG_D_LEVEL level) {
  m_module = module ? module : "";
  m_level = level;
  return msg_debug_is_on(m_module.c_str(), level);
}

void MSG_D::post() {
  if (msg_debug_is_on(m_module.c_str(), m_level))
    msg_local_vdebug_no_checking_impl(m_module.c_str(), "%s", get_msg_text().c_str());
}

#include "msg/msg_index.h"

namespace {
// Returns a new message that the caller owns. A negative level keeps the severity the message
// starts with.
template <typename MSG>
MSG* build(unsigned id, int level, char const* literal, va_list args) {
  auto* msg = new MSG(nullptr);
  msg->fill_args(literal, args);
  if (level >= 0) msg->set_severity_level(level);
  msg->set_id(id);
  return msg;
}
bool suppressed(unsigned id) { return MSG_INDEX::get_default_index()->is_suppressed(id); }
}  // namespace

// Unlike info and warnings, errors are built without asking the index about suppression.
MSG_E* msg_build_error(unsigned id, int level, char const* literal, ...) {
  va_list args;
  va_start(args, literal);
  auto* msg = build<MSG_E>(id, level, literal, args);
  va_end(args);
  return msg;
}

MSG_I* msg_build_info(unsigned id, int level, char const* literal, ...) {
  // The null object lets callers use the result without a null test, and the arguments are never
  // read.
  if (suppressed(id)) return new MSG_I_NULL();
  va_list args;
  va_start(args, literal);
  auto* msg = build<MSG_I>(id, level, literal, args);
  va_end(args);
  return msg;
}

MSG_W* msg_build_warning(unsigned id, int level, char const* literal, ...) {
  if (suppressed(id)) return new MSG_W_NULL();
  va_list args;
  va_start(args, literal);
  auto* msg = build<MSG_W>(id, level, literal, args);
  va_end(args);
  return msg;
}

// The format here is printf style, not numbered placeholders, and is turned into finished text at
// once.
MSG_D* msg_build_debug(char const* module, MSG_D_LEVEL level, char const* format, va_list args) {
  auto* msg = new MSG_D(nullptr);
  msg->set_text(msg_vformat(format, args), {});
  msg->set_enabled(module, level);
  return msg;
}
