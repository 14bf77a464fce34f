#pragma once
// Pads of a device's die, the package pins of its part, and what a pad can do with
// each I/O standard. Made with the device (DEV_DEVICE); read-only afterwards.
#include <string>
#include <utility>
#include <vector>

#include "dev/dev_data.h"
#include "dev/dev_enums.h"

// What a pad can do with one I/O standard: DEV_IO_STANDARD_DESC_* items.
class DEV_IO_STANDARD_DESC : public DEV_DATA {
 public:
  explicit DEV_IO_STANDARD_DESC(DEV_IO_STANDARD_ENUM standard) : m_standard(standard) {}
  DEV_IO_STANDARD_ENUM get_io_standard_enum() const { return m_standard; }
  // The drive strengths the standard allows at the pad; empty when it takes none.
  std::vector<DEV_CURRENT_STRENGTH_ENUM> const& get_current_set() const { return m_current_set; }
  void set_current_set(std::vector<DEV_CURRENT_STRENGTH_ENUM> strengths) { m_current_set = std::move(strengths); }

 private:
  DEV_IO_STANDARD_ENUM m_standard;
  std::vector<DEV_CURRENT_STRENGTH_ENUM> m_current_set;
};

// A pad: DEV_PAD_* items (name, bank, global id, package pin of the part ...).
class DEV_PAD : public DEV_DATA {
 public:
  // The pad's descriptors, one per standard it supports, in standard order.
  std::vector<DEV_IO_STANDARD_DESC const*> const& get_io_standard_descs() const { return m_descs; }
  // Null when the pad does not support the standard.
  DEV_IO_STANDARD_DESC const* get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM standard) const;
  void add_io_standard_desc(DEV_IO_STANDARD_DESC const* desc) { m_descs.push_back(desc); }

 private:
  std::vector<DEV_IO_STANDARD_DESC const*> m_descs;
};

// The die's pads in pad order (a pad's id is its index) and DEV_PAD_INFO_* items.
class DEV_PAD_INFO : public DEV_DATA {
 public:
  int get_pad_count() const { return static_cast<int>(m_pads.size()); }
  // Null for an id out of range.
  DEV_PAD const* get_pad(int pad_id) const;
  // The pad at a global id; null when no pad is there. Pads' global ids are their ids.
  DEV_PAD const* get_pad_by_global_id(unsigned gid) const;
  // -1 when no pad has the global id.
  int get_pad_id_by_global_id(unsigned gid) const;
  // Every descriptor of the device, the default one of each standard marked by
  // DEV_IO_STANDARD_DESC_BOOL_IS_DEFAULT.
  std::vector<DEV_IO_STANDARD_DESC const*> const& get_io_standard_descs() const { return m_all_descs; }
  // Null when no pad supports the standard.
  DEV_IO_STANDARD_DESC const* get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM standard) const;

  std::vector<DEV_PAD>& pads() { return m_pads; }
  std::vector<DEV_PAD> const& pads() const { return m_pads; }
  std::vector<DEV_IO_STANDARD_DESC>& descs() { return m_desc_store; }
  void index_descs();

 private:
  std::vector<DEV_PAD> m_pads;
  std::vector<DEV_IO_STANDARD_DESC> m_desc_store;
  std::vector<DEV_IO_STANDARD_DESC const*> m_all_descs;
};

// The part's package: its pins in ball order (a pin's id is its index) with
// DEV_PIN_* items, and DEV_PKG_* items.
class DEV_PKG_INFO : public DEV_DATA {
 public:
  int get_pin_count() const { return static_cast<int>(m_pins.size()); }
  bool is_valid_pin(unsigned pin) const { return pin < m_pins.size(); }
  bool is_valid_pin_int_enum(unsigned pin, int item) const { return is_valid_pin(pin) && m_pins[pin].is_valid_int_enum(item); }
  bool is_valid_pin_bool_enum(unsigned pin, int item) const { return is_valid_pin(pin) && m_pins[pin].is_valid_bool_enum(item); }
  bool is_valid_pin_string_enum(unsigned pin, int item) const {
    return is_valid_pin(pin) && m_pins[pin].is_valid_string_enum(item);
  }
  bool is_valid_pin_vec_int_enum(unsigned pin, int item) const {
    return is_valid_pin(pin) && m_pins[pin].is_valid_vec_int_enum(item);
  }
  int get_pin_int_data(unsigned pin, int item) const { return pin_data(pin).get_int_data(item); }
  bool get_pin_bool_data(unsigned pin, int item) const { return pin_data(pin).get_bool_data(item); }
  std::string const& get_pin_string_data(unsigned pin, int item) const { return pin_data(pin).get_string_data(item); }
  std::vector<int> const& get_pin_vec_int_data(unsigned pin, int item) const {
    return pin_data(pin).get_vec_int_data(item);
  }
  // The pads bonded to the pin (none for a power or unconnected ball).
  std::vector<int> get_list_of_pad_ids(unsigned pin) const;
  // The pin whose name (DEV_PIN_STRING_NAME, "PIN_A3") is the text, ignoring case;
  // DEV_ILLEGAL_PIN_ID for none.
  unsigned find_pin_by_name(std::string const& name) const;

  std::vector<DEV_DATA>& pins() { return m_pins; }

 private:
  DEV_DATA const& pin_data(unsigned pin) const;
  std::vector<DEV_DATA> m_pins;
};

// Parts the device's part can migrate to: the family's other installed parts in
// the same package, on other dies.
class DEV_MIGRATION_INFO {
 public:
  explicit DEV_MIGRATION_INFO(std::vector<DEV_PART_ENUM> parts) : m_parts(std::move(parts)) {}
  std::vector<DEV_PART_ENUM> const& get_migratable_parts() const { return m_parts; }
  int get_migratable_part_count() const { return static_cast<int>(m_parts.size()); }

 private:
  std::vector<DEV_PART_ENUM> m_parts;
};
