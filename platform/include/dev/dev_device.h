#pragma once
// A device made for a part: what the rest of the system asks of "the device".
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dev/dev_data.h"
#include "dev/dev_die_info.h"
#include "dev/dev_enums.h"
#include "dev/dev_pad.h"
#include "dev/dev_power_supply_info.h"
#include "dev/dtm_node.h"

// The basic facts of a device: its part, die, package and families, the element
// kinds it has with their descriptions, and DEV_BASIC_* items.
class DEV_BASIC_INFO : public DEV_DATA {
 public:
  // The part must be a catalogue part (an internal error otherwise).
  explicit DEV_BASIC_INFO(DEV_PART_ENUM part);

  DEV_PART_ENUM get_part_enum() const { return m_part; }
  DEV_DEVICE_ENUM get_device_enum() const { return m_device; }
  DEV_PACKAGE_ENUM get_package_enum() const { return m_package; }
  DEV_FAMILY_ENUM get_family_enum() const { return m_family; }
  DEV_FAMILY_ENUM get_base_family_enum() const { return m_base_family; }
  int get_speed_grade() const { return m_speed_grade; }
  // The element kinds of the device, ascending.
  std::vector<DEV_ELEMENT_ENUM> const& get_element_enums() const { return m_elements; }
  // Null when the device has none of the element.
  DEV_ELEMENT_DESC const* get_element_by_enum(DEV_ELEMENT_ENUM element) const;
  DEV_ELEMENT_DESC* get_element_by_enum(DEV_ELEMENT_ENUM element) {
    return const_cast<DEV_ELEMENT_DESC*>(std::as_const(*this).get_element_by_enum(element));
  }

  void add_element(DEV_ELEMENT_DESC desc);

 private:
  DEV_PART_ENUM m_part;
  DEV_DEVICE_ENUM m_device;
  DEV_PACKAGE_ENUM m_package;
  DEV_FAMILY_ENUM m_family;
  DEV_FAMILY_ENUM m_base_family;
  int m_speed_grade;
  std::vector<DEV_ELEMENT_ENUM> m_elements;
  std::vector<DEV_ELEMENT_DESC> m_element_descs;
};

// Structured-ASIC records: the memory records of dev_fk_records.def, each a record
// kind and its name (string field 17), and the cell records, each a cell type and the
// number of building blocks the cell takes. None of the catalogue's families has any,
// so a device has no DEV_FK_INFO unless a test gives cell records (set_test_cell_records).
class DEV_FK_INFO {
 public:
  static constexpr int FIELD_NAME = 17;
  struct CELL_RECORD {
    int type;
    int building_blocks;
  };

  // Appends the ids of the records of `kind` whose string field is `value` (ignoring
  // case unless `exact`); true when any matched. Only the name field is kept.
  bool get_matching_records(int kind, int field, std::string const& value, std::vector<int>& ids,
                            bool exact) const;
  // The cell record's type and building-block count; -1 and 0 for an index that
  // names no record.
  int get_cell_record_type(int index) const;
  int get_building_block_count(int index) const;

  // Test hook: every device answers these cell records from now on; an empty list
  // takes them away again (get_fk_info answers null).
  static void set_test_cell_records(std::vector<CELL_RECORD> records);
  // The records' holder while a test has given some, else null.
  static DEV_FK_INFO const* get_test_info();

 private:
  CELL_RECORD const* cell_record(int index) const;
  std::vector<CELL_RECORD> m_cell_records;
};

class DEV_DEVICE {
 public:
  // The part must be a catalogue part (an internal error otherwise).
  explicit DEV_DEVICE(DEV_PART_ENUM part);
  ~DEV_DEVICE();
  DEV_DEVICE(DEV_DEVICE const&) = delete;
  DEV_DEVICE& operator=(DEV_DEVICE const&) = delete;

  DEV_BASIC_INFO* get_basic_info() { return &m_basic_info; }
  DEV_BASIC_INFO const* get_basic_info() const { return &m_basic_info; }
  DEV_PAD_INFO const* get_pad_info() const { return &m_pad_info; }
  DEV_PKG_INFO const* get_pkg_info() const { return &m_pkg_info; }
  // Changeable pads and pins, for tests that give a device other items.
  DEV_PAD_INFO* get_pad_info() { return &m_pad_info; }
  DEV_PKG_INFO* get_pkg_info() { return &m_pkg_info; }
  DYGR_DIE_INFO* get_die_info() { return m_die_info.get(); }
  DYGR_DIE_INFO const* get_die_info() const { return m_die_info.get(); }
  // Null when the part has no migration target.
  DEV_MIGRATION_INFO const* get_migration_info() const { return m_migration_info.get(); }
  // Null unless a test gave cell records (DEV_FK_INFO::set_test_cell_records).
  DEV_FK_INFO const* get_fk_info() const { return DEV_FK_INFO::get_test_info(); }
  DTM_NODE const* get_timing_model() const { return &m_timing_model; }
  DEV_POWER_SUPPLY_INFO const* get_power_supply_info() const { return &m_power_supply_info; }
  DEV_POWER_SUPPLY_INFO* get_power_supply_info() { return &m_power_supply_info; }

 private:
  DEV_BASIC_INFO m_basic_info;
  DEV_PAD_INFO m_pad_info;
  DEV_PKG_INFO m_pkg_info;
  std::unique_ptr<DYGR_DIE_INFO> m_die_info;
  std::unique_ptr<DEV_MIGRATION_INFO> m_migration_info;
  DTM_NODE m_timing_model;
  DEV_POWER_SUPPLY_INFO m_power_supply_info;
};
