#include "dloc/dloc_translator.h"

#include <charconv>
#include <map>
#include <mutex>
#include <tuple>

#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dev/dev_part_manager.h"

namespace {

using SITE = std::tuple<DEV_PART_ENUM, DEV_ELEMENT_ENUM, int>;

std::mutex& hook_lock() {
  static std::mutex lock;
  return lock;
}

std::map<SITE, std::string>& hook_texts() {
  static std::map<SITE, std::string> texts;
  return texts;
}

bool hooked_text(SITE const& site, std::string* text) {
  std::lock_guard const hold(hook_lock());
  auto const found = hook_texts().find(site);
  if (found == hook_texts().end()) return false;
  if (text) *text = found->second;
  return true;
}

// The device of the part, kept for the next call of the same part.
std::shared_ptr<DEV_DEVICE const> device_of(DEV_PART_ENUM part) {
  static std::mutex lock;
  static std::shared_ptr<DEV_DEVICE const> last;
  std::lock_guard const hold(lock);
  if (!last || last->get_basic_info()->get_part_enum() != part) last = std::make_shared<DEV_DEVICE const>(part);
  return last;
}

// Reads "<letter><number>" at the front of `text` and the '_' after it, or, for the
// last coordinate, the end of the text.
bool read_coordinate(std::string_view& text, char letter, unsigned& value, bool last) {
  if (text.empty() || text.front() != letter) return false;
  auto const [end, error] = std::from_chars(text.data() + 1, text.data() + text.size(), value);
  if (error != std::errc() || end == text.data() + 1) return false;
  text.remove_prefix(static_cast<std::size_t>(end - text.data()));
  if (last) return text.empty();
  if (!text.starts_with('_')) return false;
  text.remove_prefix(1);
  return true;
}

// The location a site text "<element>_X<x>_Y<y>_N<z>" names; invalid for another text.
DEV_LOCATION parse_site_text(std::string_view text) {
  std::size_t const at = text.rfind("_X");
  if (at == std::string_view::npos || at == 0) return {};
  std::string const word(text.substr(0, at));
  DEV_ELEMENT_ENUM const element = dstr_get_dev_element_enum_by_string(word.c_str());
  std::string_view rest = text.substr(at + 1);
  unsigned x = 0, y = 0, z = 0;
  bool const read =
      read_coordinate(rest, 'X', x, false) && read_coordinate(rest, 'Y', y, false) && read_coordinate(rest, 'N', z, true);
  if (!read || element == dsym_get_generic_dev_element_enum()) return {};
  return DEV_LOCATION(element, x, y, z);
}

}  // namespace

int DLOC_TRANSLATOR::translate(std::string_view text, DLOC_LOCATION* location) const {
  DEV_ELEMENT_ENUM element = DEV_ELEMENT_INVALID;
  unsigned index = 0;
  int const pad = DEV_PART_MANAGER::get_pad_of_pin_name(m_part, text);
  if (pad < 0 || !DEV_PART_MANAGER::get_pad_site(m_part, pad, &element, &index))
    return DLOC_TRANSLATE_UNKNOWN_LOCATION;
  if (location) {
    *location = DLOC_LOCATION{};
    location->m_elements.push_back(element);
    location->m_indexes.push_back(static_cast<int>(index));
  }
  return DLOC_TRANSLATE_OK;
}

bool DLOC_TRANSLATOR::get_location_string(DEV_ELEMENT_ENUM element, int index, std::string* text, int, int) const {
  if (hooked_text({m_part, element, index}, text)) return true;
  if (index < 0 || !DEV_PART_MANAGER::is_valid_part(m_part)) return false;
  if (!m_device) m_device = std::make_shared<DEV_DEVICE const>(m_part);
  DYGR_DIE_INFO const* die = m_device->get_die_info();
  return die && die->get_location_name(element, index, text);
}

void DLOC_TRANSLATOR::set_location_string(DEV_PART_ENUM part, DEV_ELEMENT_ENUM element, int index, std::string text) {
  std::lock_guard const hold(hook_lock());
  hook_texts()[{part, element, index}] = std::move(text);
}

void DLOC_TRANSLATOR::clear_location_strings() {
  std::lock_guard const hold(hook_lock());
  hook_texts().clear();
}

std::string dloc_extract_ioc_name_from_location_string(std::string_view text) {
  std::size_t const at = text.rfind("_N");
  if (at == std::string_view::npos || at + 2 == text.size()) return std::string(text);
  for (char const c : text.substr(at + 2))
    if (c < '0' || c > '9') return std::string(text);
  return std::string(text.substr(0, at));
}

std::string dloc_extract_pin_name_from_location_string(std::string_view text, DEV_PART_ENUM part) {
  DEV_LOCATION const location = parse_site_text(text);
  auto const element = DEV_ELEMENT_ENUM(location[DEV_LOCATION_ELEMENT]);
  if (!location.is_valid() || (element != DEV_ELEMENT_IO_PAD && element != DEV_ELEMENT_HSSI_PAD) ||
      !DEV_PART_MANAGER::is_valid_part(part))
    return std::string(text);
  // Pads take the die's first global ids, so a pad block's GID is its pad id.
  unsigned const gid = device_of(part)->get_die_info()->get_place_info()->find_gid(location);
  std::string pin = gid == DEV_ILLEGAL_GLOBAL_ID ? "" : DEV_PART_MANAGER::get_pad_pin_name(part, static_cast<int>(gid));
  return pin.empty() ? std::string(text) : pin;
}
