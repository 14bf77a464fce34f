/*
 * Reads a message file back into memory, one JSON object per line, as a list of MSG_POST trees.
 * read_messages splits the text into lines, refuses a line that nests too deep or is not JSON, and
 * hands the rest to to_message, which checks the fields and calls itself for the sub-messages. The
 * read is all or nothing: the first bad line empties the list and its reason goes back through the
 * error string.
 */
#include "msg/msg_report_file.h"

#include "fio/fio_file.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace {

using JSON = nlohmann::json;

// Matches the number against the enumerators instead of casting it, so a type outside these five
// gives no value and to_message can refuse it.
std::optional<MSG_POST_TYPE> recorded_type(JSON const& value) {
  if (!value.is_number_integer()) return std::nullopt;
  switch (value.get<long long>()) {
    case MSG_POST_ERROR:
      return MSG_POST_ERROR;
    case MSG_POST_INFO:
      return MSG_POST_INFO;
    case MSG_POST_WARNING:
      return MSG_POST_WARNING;
    case MSG_POST_EXTRA_INFO:
      return MSG_POST_EXTRA_INFO;
    case MSG_POST_CRITICAL_WARNING:
      return MSG_POST_CRITICAL_WARNING;
    default:
      return std::nullopt;
  }
}

// Ids must fit 32 bits, as to_message reads them as unsigned: -1, 1.5 and 4294967296 are all
// refused.
bool is_id(JSON const& value) {
  if (value.is_number_unsigned()) return value.get<unsigned long long>() <= UINT32_MAX;
  return value.is_number_integer() && value.get<long long>() >= 0 &&
         value.get<long long>() <= UINT32_MAX;
}

// The message of one recorded object; null (with the reason) when it is malformed.
std::unique_ptr<MSG_POST> to_message(JSON const& entry, std::string& why) {
  if (!entry.is_object()) return why = "not a message object", nullptr;
  auto const field = [&](char const* name) -> JSON const* {
    auto const it = entry.find(name);
    return it != entry.end() ? &*it : nullptr;
  };
  // A null pointer here means the field is absent. Even a message without sub-messages must have
  // its "sub" list; extra fields are ignored.
  JSON const *type = field("type"), *id = field("id"), *key = field("key"), *text = field("text"),
             *level = field("level"), *sub = field("sub");
  if (!type || !id || !key || !text || !level || !sub) return why = "a field is missing", nullptr;
  auto const message_type = recorded_type(*type);
  if (!message_type) return why = "unknown message type " + type->dump(), nullptr;
  if (!is_id(*id) || !key->is_string() || !text->is_string() || !level->is_number_integer() ||
      !sub->is_array())
    return why = "a field has the wrong kind of value", nullptr;

  auto msg = std::make_unique<MSG_POST>(*message_type, nullptr);
  msg->set_id(id->get<unsigned>());
  msg->set_text(text->get<std::string>(), key->get<std::string>());
  msg->set_severity_level(level->get<int>());
  for (JSON const& child : *sub) {
    auto sub_msg = to_message(child, why);
    // The child has already put its reason in why, so it goes up unchanged, and the half-built
    // parent is freed by its unique_ptr.
    if (!sub_msg) return nullptr;
    msg->add_sub_msg(sub_msg.release());
  }
  return msg;
}

// Whether the JSON text nests arrays and objects deeper than `limit` (strings skipped),
// found before parsing so that no reader recurses that deep.
bool nests_deeper_than(std::string_view text, int limit) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char const c = text[i];
    if (in_string) {
      // Skipping the escaped character keeps an escaped quote from ending the string early, which
      // would make brackets in the text count as nesting.
      if (c == '\\') ++i;
      else if (c == '"') in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return false;
}

// Messages nest a few levels; each level is an object and its "sub" list.
constexpr int MAX_NESTING = 64;

}  // namespace

bool MSG_REPORT_FILE::read_messages(std::string* error) {
  m_messages.clear();
  auto const fail = [&](std::string why) {
    m_messages.clear();
    if (error != nullptr) *error = std::move(why);
    return false;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(m_file_name, ec)) return fail(m_file_name + ": not a file");
  std::string text;
  std::string why_not_read;
  if (!fio_read_file(m_file_name, text, &why_not_read)) return fail(m_file_name + ": cannot be read: " + why_not_read);
  std::string_view rest = text;
  for (unsigned number = 1; !rest.empty(); ++number) {
    // The last line may lack its newline: find then gives npos, and the minimum ends the line with
    // the text.
    std::size_t const end = std::min(rest.find('\n'), rest.size());
    std::string_view const line = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
    // Blank lines are passed over but still counted, so a reported line number matches the file.
    if (line.find_first_not_of(" \t\r") == std::string_view::npos) continue;
    std::string why;
    if (nests_deeper_than(line, MAX_NESTING))
      return fail(m_file_name + ":" + std::to_string(number) + ": nested deeper than " + std::to_string(MAX_NESTING) +
                  " levels");
    JSON const entry = JSON::parse(line, nullptr, false);
    if (entry.is_discarded())
      return fail(m_file_name + ":" + std::to_string(number) + ": not JSON");
    auto msg = to_message(entry, why);
    if (!msg) return fail(m_file_name + ":" + std::to_string(number) + ": " + why);
    m_messages.push_back(std::move(msg));
  }
  return true;
}
