#pragma once
// Transceiver data of a device: which element kinds need calibration and which lie
// in transceiver tiles.
#include <set>
#include <vector>

#include "dev/dev_enums.h"

class DEV_DEVICE;

class HINF_DEVICE_DATA {
 public:
  explicit HINF_DEVICE_DATA(DEV_DEVICE const& device);
  // Fills the element kinds of the device whose blocks need calibration: its
  // transceiver channels and banks.
  void get_elements_requiring_calibration(std::set<DEV_ELEMENT_ENUM>& elements) const;
  bool has_transceivers() const { return !m_calibrated.empty(); }
  // The element kinds of the device that lie in transceiver tiles, ascending.
  std::vector<DEV_ELEMENT_ENUM> const& get_transceiver_elements() const { return m_transceiver; }

 private:
  std::set<DEV_ELEMENT_ENUM> m_calibrated;
  std::vector<DEV_ELEMENT_ENUM> m_transceiver;
};

// Null without a current device. `with_tiles` asks for the tile data too, which
// every device has; the caller destroys the result with hinf_device_data_destroy.
HINF_DEVICE_DATA* hinf_device_data_create_from_current_device(bool with_tiles);
void hinf_device_data_destroy(HINF_DEVICE_DATA* data);
// Whether blocks of the element lie in a transceiver tile.
bool hinf_is_hssi_tile(DEV_ELEMENT_ENUM element);
