#include "dloc/dloc_translator.h"

#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"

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
  if (index < 0 || !DEV_PART_MANAGER::is_valid_part(m_part)) return false;
  if (!m_device) m_device = std::make_shared<DEV_DEVICE const>(m_part);
  DYGR_DIE_INFO const* die = m_device->get_die_info();
  return die && die->get_location_name(element, index, text);
}
