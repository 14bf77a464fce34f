/*
 * Scope guard for tests that creates a part's device on construction, lends it through device()
 * and destroys it at scope end.
 */
#pragma once
// The part's device is current for the life of the object.
#include <gtest/gtest.h>

#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"

class CURRENT_DEVICE {
 public:
  explicit CURRENT_DEVICE(char const* part = "WYV-A5-F484-C6") {
    // A failed creation fails the test without ending it; gtest's fatal ASSERT macros cannot be
    // used in a constructor.
    EXPECT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string(part)));
  }
  ~CURRENT_DEVICE() { DMGR_UTILITY::destroy_device(); }
  CURRENT_DEVICE(CURRENT_DEVICE const&) = delete;
  CURRENT_DEVICE& operator=(CURRENT_DEVICE const&) = delete;

  DEV_DEVICE const& device() const { return *DMGR_UTILITY::get_current_device(); }
};
