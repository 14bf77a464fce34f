#pragma once
// The chip entry of a compiled design: the device it was compiled for and its atom
// netlist, its routing, its routing-element networks and its floorplan result, which
// the entry owns, the voltages
// placed on package pins, and the operating conditions and supply voltages the
// compilation chose.
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_dfp_result.h"
#include "cdb/cdb_re_routing.h"
#include "dev/dev_enums.h"
#include "kgl_forest_detail_sys.h"

class HDB_CHIP;

// Supply voltages in millivolts by supply, region and index; a negative value is not set.
class CDB_SUPPLY_VOLTAGE_TABLE {
 public:
  using CELLS = std::map<std::pair<int, int>, std::vector<int>>;
  // The cell's voltages by index; empty when none was set.
  std::vector<int> const& get(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region) const {
    static std::vector<int> const none;
    auto const it = m_cells.find({supply, region});
    return it == m_cells.end() ? none : it->second;
  }
  // Negative when not set.
  int get(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region, unsigned index) const {
    std::vector<int> const& cell = get(supply, region);
    return index < cell.size() ? cell[index] : -1;
  }
  // The cell grows to the index, with unset voltages before it.
  void set(DEV_POWER_SUPPLY_ENUM supply, DEV_POWER_REGION_ENUM region, unsigned index, int millivolts) {
    std::vector<int>& cell = m_cells[{supply, region}];
    if (index >= cell.size()) cell.resize(index + 1, -1);
    cell[index] = millivolts;
  }
  CELLS const& cells() const { return m_cells; }
  void clear() { m_cells.clear(); }

 private:
  CELLS m_cells;
};

class CDB_CHIP_DB_ENTRY {
 public:
  CDB_CHIP_DB_ENTRY() : m_netlist(std::make_unique<CDB_ATOM_NETLIST>()) { m_netlist->set_chip_entry(this); }
  CDB_CHIP_DB_ENTRY(CDB_CHIP_DB_ENTRY const&) = delete;
  CDB_CHIP_DB_ENTRY& operator=(CDB_CHIP_DB_ENTRY const&) = delete;

  CDB_ATOM_NETLIST* get_atom_netlist() const { return m_netlist.get(); }
  // The device options for the head of a netlist dump: a line each for the family,
  // the part and the device, as "\t<what>: <name>\n".
  void dump_chip_device_options(std::ostream& out) const;
  // Replaces the netlist (the old one is destroyed).
  void set_atom_netlist(std::unique_ptr<CDB_ATOM_NETLIST> netlist) {
    m_netlist = std::move(netlist);
    if (m_netlist) m_netlist->set_chip_entry(this);
  }

  CDB_RE_ROUTING* get_routing() const { return m_routing.get(); }
  // The routing-element networks of the chip's clock (CRF), block (BLC) and
  // fabric (FCD) routing: empty until a tool fills them. A node's data is a routing
  // element id (its full id is the id with bit 31 set).
  using RE_NETWORK = KGL::FOREST<int, int>;
  RE_NETWORK* get_crf_re_network() { return &m_crf_network; }
  RE_NETWORK* get_blc_re_network() { return &m_blc_network; }
  RE_NETWORK* get_fcd_re_network() { return &m_fcd_network; }
  RE_NETWORK const* get_crf_re_network() const { return &m_crf_network; }
  RE_NETWORK const* get_blc_re_network() const { return &m_blc_network; }
  RE_NETWORK const* get_fcd_re_network() const { return &m_fcd_network; }
  // The design floorplan's result; null until a tool sets one.
  CDB_DFP_RESULT* get_dfp_result() const { return m_dfp_result.get(); }
  void set_dfp_result(std::unique_ptr<CDB_DFP_RESULT> result) { m_dfp_result = std::move(result); }

  std::string const& get_device_name() const { return m_device_name; }
  void set_device_name(std::string name) { m_device_name = std::move(name); }
  int get_part_enum() const { return m_part; }
  void set_part_enum(int part) { m_part = part; }
  int get_user_family_enum() const { return m_user_family; }
  void set_user_family_enum(int family) { m_user_family = family; }
  int get_base_family_enum() const { return m_base_family; }
  void set_base_family_enum(int family) { m_base_family = family; }
  // The voltage placed on a package pin (by pin id); DEV_VOLTAGE_NONE when none.
  DEV_VOLTAGE_ENUM get_voltage_at_pin(unsigned pin) const {
    auto const it = m_pin_voltages.find(pin);
    return it == m_pin_voltages.end() ? DEV_VOLTAGE_NONE : it->second;
  }
  void set_voltage_at_pin(unsigned pin, DEV_VOLTAGE_ENUM voltage) { m_pin_voltages[pin] = voltage; }
  // Operating conditions: the nominal core voltage in mV and the junction temperatures
  // in degrees Celsius; -1 until set.
  int get_nominal_core_voltage() const { return m_nominal_core_voltage; }
  void set_nominal_core_voltage(int millivolts) { m_nominal_core_voltage = millivolts; }
  int get_min_junction_temperature() const { return m_min_junction_temperature; }
  void set_min_junction_temperature(int celsius) { m_min_junction_temperature = celsius; }
  int get_max_junction_temperature() const { return m_max_junction_temperature; }
  void set_max_junction_temperature(int celsius) { m_max_junction_temperature = celsius; }
  // The voltage level of the configuration I/O; DEV_VOLTAGE_MULTIPLE when none is set.
  DEV_VOLTAGE_ENUM get_configuration_vccio_level() const { return m_configuration_vccio_level; }
  void set_configuration_vccio_level(DEV_VOLTAGE_ENUM level) { m_configuration_vccio_level = level; }
  CDB_SUPPLY_VOLTAGE_TABLE const& get_power_supply_voltages() const { return m_supply_voltages; }
  CDB_SUPPLY_VOLTAGE_TABLE& get_power_supply_voltages() { return m_supply_voltages; }
  // The settings chip of the design: the one set, else the current namespace's
  // chip (null without a current namespace).
  HDB_CHIP* get_chip() const;
  void set_chip(HDB_CHIP* chip) { m_chip = chip; }

 private:
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist;
  std::unique_ptr<CDB_RE_ROUTING> m_routing = std::make_unique<CDB_RE_ROUTING>();
  std::unique_ptr<CDB_DFP_RESULT> m_dfp_result;
  RE_NETWORK m_crf_network;
  RE_NETWORK m_blc_network;
  RE_NETWORK m_fcd_network;
  std::string m_device_name;
  int m_part = 0;
  int m_user_family = 0;
  int m_base_family = 0;
  std::map<unsigned, DEV_VOLTAGE_ENUM> m_pin_voltages;
  int m_nominal_core_voltage = -1;
  int m_min_junction_temperature = -1;
  int m_max_junction_temperature = -1;
  DEV_VOLTAGE_ENUM m_configuration_vccio_level = DEV_VOLTAGE_MULTIPLE;
  CDB_SUPPLY_VOLTAGE_TABLE m_supply_voltages;
  HDB_CHIP* m_chip = nullptr;
};

// The family the chip entry's design is compiled for inside the suite: its part's
// family, else (an entry without a known part) the user family the entry was given.
class CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW {
 public:
  explicit CDB_CHIP_DB_ENTRY_INTERNAL_FAMILY_VIEW(CDB_CHIP_DB_ENTRY const* entry) : m_entry(entry) {}
  // DEV_FAMILY_INVALID for a null entry.
  DEV_FAMILY_ENUM get_internal_family_enum() const;

 private:
  CDB_CHIP_DB_ENTRY const* m_entry;
};
