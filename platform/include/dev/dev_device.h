#pragma once
// A device made for a part: what the rest of the system asks of "the device".
#include "dev/dev_enums.h"

// The basic facts of a device: its part, die, package and families.
class DEV_BASIC_INFO {
 public:
  // The part must be a catalogue part (an internal error otherwise).
  explicit DEV_BASIC_INFO(DEV_PART_ENUM part);

  DEV_PART_ENUM get_part_enum() const { return m_part; }
  DEV_DEVICE_ENUM get_device_enum() const { return m_device; }
  DEV_PACKAGE_ENUM get_package_enum() const { return m_package; }
  DEV_FAMILY_ENUM get_family_enum() const { return m_family; }
  DEV_FAMILY_ENUM get_base_family_enum() const { return m_base_family; }
  int get_speed_grade() const { return m_speed_grade; }

 private:
  DEV_PART_ENUM m_part;
  DEV_DEVICE_ENUM m_device;
  DEV_PACKAGE_ENUM m_package;
  DEV_FAMILY_ENUM m_family;
  DEV_FAMILY_ENUM m_base_family;
  int m_speed_grade;
};

class DEV_DEVICE {
 public:
  // The part must be a catalogue part (an internal error otherwise).
  explicit DEV_DEVICE(DEV_PART_ENUM part) : m_basic_info(part) {}
  DEV_DEVICE(DEV_DEVICE const&) = delete;
  DEV_DEVICE& operator=(DEV_DEVICE const&) = delete;

  DEV_BASIC_INFO* get_basic_info() { return &m_basic_info; }
  DEV_BASIC_INFO const* get_basic_info() const { return &m_basic_info; }

 private:
  DEV_BASIC_INFO m_basic_info;
};
