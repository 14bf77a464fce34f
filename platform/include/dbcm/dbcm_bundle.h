#pragma once
// The device-configuration bundle of the current device: its configuration tree of
// block instances (one per RAM block), found by coordinate key, with each
// instance's name and unfolded attributes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DEV_DEVICE;

namespace DBCM_TREE {
inline constexpr unsigned INVALID = ~0u;
// The key of a location: 16-bit fields X, Y, Z from the lowest, then all ones.
std::uint64_t coordinate_key(unsigned x, unsigned y, unsigned z);
}  // namespace DBCM_TREE

class DBCM_INTENT_INSTANCE {
 public:
  explicit DBCM_INTENT_INSTANCE(std::string name) : m_name(std::move(name)) {}
  std::string const& get_name() const { return m_name; }

 private:
  std::string m_name;
};

// -1 is the invalid micro-NoC channel: the die has no micro-NoC.
class UDM_UNFOLDED_INSTANCE_ATTRIBUTES {
 public:
  explicit UDM_UNFOLDED_INSTANCE_ATTRIBUTES(int unoc_channel) : m_unoc_channel(unoc_channel) {}
  int get_unoc_channel() const { return m_unoc_channel; }

 private:
  int m_unoc_channel;
};

class DBCM_DEVICE {
 public:
  explicit DBCM_DEVICE(DEV_DEVICE const& device);
  // The instance id at a coordinate key; DBCM_TREE::INVALID when none.
  unsigned find_tree_instance(std::uint64_t key) const;
  // Null for an unknown id.
  DBCM_INTENT_INSTANCE const* get_intent_instance(unsigned id) const;
  UDM_UNFOLDED_INSTANCE_ATTRIBUTES const* get_unfolded_instance_attributes(unsigned id) const;

 private:
  struct INSTANCE {
    std::uint64_t key;
    DBCM_INTENT_INSTANCE intent;
    UDM_UNFOLDED_INSTANCE_ATTRIBUTES attributes;
  };
  std::vector<INSTANCE> m_instances;
};

class DBCM_CHIP {
 public:
  explicit DBCM_CHIP(DEV_DEVICE const& device) : m_device(device) {}
  DBCM_DEVICE const* get_device() const { return &m_device; }

 private:
  DBCM_DEVICE m_device;
};

class DBCM_BUNDLE {
 public:
  explicit DBCM_BUNDLE(DEV_DEVICE const& device) : m_chip(device) {}
  DBCM_CHIP const* get_chip() const { return &m_chip; }

 private:
  DBCM_CHIP m_chip;
};

class DBCM_BUNDLE_SINGLETON {
 public:
  // The bundle of the current device, made on first ask for it; null without a
  // current device. Valid until the current device changes.
  static DBCM_BUNDLE const* get_bundle();
};
