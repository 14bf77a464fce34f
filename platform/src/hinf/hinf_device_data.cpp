#include "hinf/hinf_device_data.h"

#include "dmgr/dmgr_utility.h"

namespace {
constexpr DEV_ELEMENT_ENUM CALIBRATED_ELEMENTS[] = {DEV_ELEMENT_HSSI_CHANNEL, DEV_ELEMENT_HSSI_BANK};
}  // namespace

HINF_DEVICE_DATA::HINF_DEVICE_DATA(DEV_DEVICE const& device) {
  for (DEV_ELEMENT_ENUM element : CALIBRATED_ELEMENTS)
    if (device.get_basic_info()->get_element_by_enum(element)) m_calibrated.insert(element);
  for (DEV_ELEMENT_ENUM element : device.get_basic_info()->get_element_enums())
    if (hinf_is_hssi_tile(element)) m_transceiver.push_back(element);
}

void HINF_DEVICE_DATA::get_elements_requiring_calibration(std::set<DEV_ELEMENT_ENUM>& elements) const {
  elements.insert(m_calibrated.begin(), m_calibrated.end());
}

HINF_DEVICE_DATA* hinf_device_data_create_from_current_device(bool) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device ? new HINF_DEVICE_DATA(*device) : nullptr;
}

void hinf_device_data_destroy(HINF_DEVICE_DATA* data) { delete data; }

bool hinf_is_hssi_tile(DEV_ELEMENT_ENUM element) {
  return element == DEV_ELEMENT_HSSI_TILE || element == DEV_ELEMENT_HSSI_BANK || element == DEV_ELEMENT_HSSI_CHANNEL ||
         element == DEV_ELEMENT_HSSI_PAD;
}
