#pragma once
// The device-configuration bundle of the current device: its configuration tree of
// block instances (one per RAM block), found by coordinate key, with each
// instance's name and unfolded attributes, and its entries by name (one per LAB
// block); and the configuration database, whose chips hold configured element
// instances with their settings.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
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

// The device's entries by name: one per LAB block of the die in GID order, named
// "la_lab", but every tenth one (the 10th, 20th ...) "la_mlab".
class DBCM_DEVICE {
 public:
  static constexpr char const* LAB_ENTRY = "la_lab";
  static constexpr char const* MLAB_ENTRY = "la_mlab";
  static constexpr unsigned MLAB_EVERY = 10;

  explicit DBCM_DEVICE(DEV_DEVICE const& device);
  std::vector<DBCM_INTENT_INSTANCE> const& get_entries() const { return m_entries; }
  // The instance id at a coordinate key; DBCM_TREE::INVALID when none.
  unsigned find_tree_instance(std::uint64_t key) const;
  // Null for an unknown id.
  DBCM_INTENT_INSTANCE const* get_intent_instance(unsigned id) const;
  UDM_UNFOLDED_INSTANCE_ATTRIBUTES const* get_unfolded_instance_attributes(unsigned id) const;

 private:
  void add_ram_instances(DEV_DEVICE const& device);

  struct INSTANCE {
    std::uint64_t key;
    DBCM_INTENT_INSTANCE intent;
    UDM_UNFOLDED_INSTANCE_ATTRIBUTES attributes;
  };
  std::vector<INSTANCE> m_instances;
  std::vector<DBCM_INTENT_INSTANCE> m_entries;
};

// A configured instance of a device element ("cw_la_le_reg_ble") and its settings.
class DBCM_CONFIG_INSTANCE {
 public:
  explicit DBCM_CONFIG_INSTANCE(std::string element) : m_element(std::move(element)) {}
  std::string const& get_element_name() const { return m_element; }
  // Sets the setting, replacing its value.
  void set_setting(std::string_view setting, std::string value);
  // "" when the setting has no value.
  std::string const& get_setting(std::string_view setting) const;

 private:
  std::string m_element;
  std::map<std::string, std::string, std::less<>> m_settings;
};

// A chip: a bundle's chip has the device's configuration tree; a configuration's chip
// has none (null device) and holds configured instances.
class DBCM_CHIP {
 public:
  DBCM_CHIP() = default;
  explicit DBCM_CHIP(DEV_DEVICE const& device) : m_device(std::make_unique<DBCM_DEVICE>(device)) {}
  DBCM_DEVICE const* get_device() const { return m_device.get(); }

  DBCM_CONFIG_INSTANCE* add_instance(std::string element);
  // The instances of the element whose setting has the value.
  int count_instances(std::string_view element, std::string_view setting, std::string_view value) const;

 private:
  std::unique_ptr<DBCM_DEVICE> m_device;
  std::vector<std::unique_ptr<DBCM_CONFIG_INSTANCE>> m_instances;
};

// The bundle's port-map database: its presence is what callers check.
class DBCM_PORT_MAP_DB {};

class DBCM_BUNDLE {
 public:
  explicit DBCM_BUNDLE(DEV_DEVICE const& device) : m_chip(device) {}
  DBCM_CHIP const* get_chip() const { return &m_chip; }
  DBCM_DEVICE const* get_device() const { return m_chip.get_device(); }
  // Null while a test withholds it (DBCM_BUNDLE_SINGLETON::set_port_map_db_withheld).
  DBCM_PORT_MAP_DB const* get_port_map_db() const;

 private:
  DBCM_CHIP m_chip;
  DBCM_PORT_MAP_DB m_port_map_db;
};

// The process's device configuration: none until one is made (by the tool that
// configures the device; tests here).
class DBCM_DB_MANAGER {
 public:
  // Null until create_instance.
  static DBCM_DB_MANAGER* get_instance();
  // A new configuration of that many empty chips in place of any other.
  static DBCM_DB_MANAGER* create_instance(int chip_count = 1);
  static void destroy_instance();

  // Null for an index that names no chip.
  DBCM_CHIP* get_chip(int index);

 private:
  std::vector<std::unique_ptr<DBCM_CHIP>> m_chips;
};

class DBCM_BUNDLE_SINGLETON {
 public:
  // The bundle of the current device, made on first ask for it; null without a
  // current device. Valid until the current device changes.
  static DBCM_BUNDLE const* get_bundle();
  // Test hook: every bundle answers no port-map database while withheld.
  static void set_port_map_db_withheld(bool withheld);
};
