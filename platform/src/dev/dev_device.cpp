#include "dev/dev_device.h"

#include "dev/dev_family_manager.h"
#include "dev/dev_part_manager.h"
#include "msg/msg_internal_error.h"

DEV_BASIC_INFO::DEV_BASIC_INFO(DEV_PART_ENUM part)
    : m_part(part),
      m_device(DEV_PART_MANAGER::get_device_of(part)),
      m_package(DEV_PART_MANAGER::get_package_of(part)),
      m_family(DEV_PART_MANAGER::get_family_of(part)),
      m_base_family(DEV_FAMILY_MANAGER::get_base_family_enum(m_family)),
      m_speed_grade(DEV_PART_MANAGER::get_speed_of(part)) {
  KASSERT(DEV_PART_MANAGER::is_valid_part(part));
}
