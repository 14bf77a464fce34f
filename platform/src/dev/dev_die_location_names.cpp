// Location names of the die's sites read back into sites.
#include <algorithm>
#include <charconv>
#include <string>

#include "dev/dev_device.h"
#include "dev/dev_die_info.h"
#include "dev/dev_dstr.h"

namespace {

// Takes "_<axis><decimal>" off the end of the text; false when the text does not end so.
bool take_coordinate(std::string_view& text, char axis, unsigned& value) {
  std::size_t const cut = text.rfind('_');
  if (cut == std::string_view::npos) return false;
  std::string_view const digits = text.substr(cut + 1);
  if (digits.size() < 2 || digits[0] != axis || (digits[1] == '0' && digits.size() > 2)) return false;
  char const* const end = digits.data() + digits.size();
  auto const [stop, error] = std::from_chars(digits.data() + 1, end, value);
  if (error != std::errc() || stop != end) return false;
  text = text.substr(0, cut);
  return true;
}

// The location the name gives; a bad location when it gives none.
DEV_LOCATION location_of_name(std::string_view text) {
  unsigned x = 0, y = 0, n = 0;
  if (!take_coordinate(text, 'N', n) || !take_coordinate(text, 'Y', y) || !take_coordinate(text, 'X', x) ||
      text.empty())
    return {};
  DEV_ELEMENT_ENUM const element = dstr_get_dev_element_enum_by_string(std::string(text).c_str());
  if (element == dsym_get_generic_dev_element_enum()) return {};
  return DEV_LOCATION(element, x, y, n);
}

bool is_logic_site(unsigned element) { return element == DEV_ELEMENT_LCELL || element == DEV_ELEMENT_FF; }

// The logic array block a logic site's location lies in (its x and y).
DEV_LOCATION lab_of(DEV_LOCATION const& site) {
  return DEV_LOCATION(DEV_ELEMENT_LAB, site[DEV_LOCATION_X], site[DEV_LOCATION_Y], 0);
}

}  // namespace

DEV_ELEMENT_DESC const* DYGR_DIE_INFO::parse_location_name(std::string_view text, DEV_LOCATION* location,
                                                           int) const {
  DEV_LOCATION named = location_of_name(text);
  if (!named.is_valid()) return nullptr;
  DEV_ELEMENT_DESC const* desc = nullptr;
  if (is_logic_site(named[DEV_LOCATION_ELEMENT])) {
    // A logic site is a fragment of a logic array block: no block of its own.
    if (m_basic_info && named[DEV_LOCATION_Z] < get_fragments_per_lab() &&
        m_place.find_gid(lab_of(named)) != DEV_ILLEGAL_GLOBAL_ID)
      desc = m_basic_info->get_element_by_enum(DEV_ELEMENT_ENUM(named[DEV_LOCATION_ELEMENT]));
    named.set(DEV_LOCATION_FRAGMENT, named[DEV_LOCATION_Z]);
  } else {
    desc = get_element_desc(m_place.find_gid(named));
  }
  if (desc && location) *location = named;
  return desc;
}

int DYGR_DIE_INFO::get_location_index(DEV_LOCATION const& location, DEV_ELEMENT_DESC const* element) const {
  if (!element || location[DEV_LOCATION_ELEMENT] != static_cast<unsigned>(element->get_element_enum())) return -1;
  bool const logic = is_logic_site(location[DEV_LOCATION_ELEMENT]);
  if (logic && location[DEV_LOCATION_Z] >= get_fragments_per_lab()) return -1;
  unsigned const gid = m_place.find_gid(logic ? lab_of(location) : location);
  if (gid == DEV_ILLEGAL_GLOBAL_ID) return -1;
  std::vector<unsigned> const& sites = m_place.get_gids_of(logic ? DEV_ELEMENT_LAB : element->get_element_enum());
  auto const block = static_cast<int>(std::lower_bound(sites.begin(), sites.end(), gid) - sites.begin());
  return logic ? block * static_cast<int>(get_fragments_per_lab()) + static_cast<int>(location[DEV_LOCATION_Z])
               : block;
}

DYGR_PLACE_BLOCK_PDB const* DYGR_DIE_INFO::get_site_block(DEV_ELEMENT_ENUM element, int index) const {
  if (index < 0) return nullptr;
  // A logic site is a fragment of a logic array block, which is its block.
  unsigned const lab = get_lab_gid_of_site(element, static_cast<unsigned>(index));
  if (lab != DEV_ILLEGAL_GLOBAL_ID) return m_place.get_block(lab);
  if (static_cast<std::size_t>(index) >= m_place.get_gids_of(element).size()) return nullptr;
  return m_place.get_block(m_place.get_gid_of_site(element, static_cast<unsigned>(index)));
}

bool DYGR_DIE_INFO::get_location_name(DEV_ELEMENT_ENUM element, int index, std::string* text) const {
  if (index < 0) return false;
  DEV_LOCATION const site = get_site_location(element, static_cast<unsigned>(index));
  if (!site.is_valid()) return false;
  if (text) *text = std::string(dstr_get_debug_string(element)) + "_" + site.to_string();
  return true;
}
