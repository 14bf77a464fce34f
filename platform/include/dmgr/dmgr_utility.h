#pragma once
// The process's current device. Creating and destroying it is meant for set-up
// on one thread; reading it is safe from any thread.
#include "dev/dev_device.h"
#include "dev/dtm_node.h"

class DMGR_UTILITY {
 public:
  // Null when no device was made current; the device is built on the first call.
  static DEV_DEVICE* get_current_device();
  // Makes a device of the part current, replacing any current one. False, and
  // the current device left as it was, for a part that is not in the catalogue
  // or not installed.
  static bool create_device(DEV_PART_ENUM part);
  // Makes a device of the family's typical part current; false, and nothing
  // changed, when the family has no installed part.
  static bool create_typical_device(DEV_FAMILY_ENUM family);
  // The root of the current device's timing model; null without a current device.
  // The model has one corner, so `fast_corner` chooses nothing yet.
  static DTM_NODE const* retrieve_dtm_root_node(bool fast_corner);
  // Destroys the current device, if any.
  static void destroy_device();
};
