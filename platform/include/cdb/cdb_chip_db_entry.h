#pragma once
// The chip entry of a compiled design: the device it was compiled for and its atom
// netlist, which the entry owns.
#include <memory>
#include <string>

#include "cdb/cdb_atom_netlist.h"

class CDB_CHIP_DB_ENTRY {
 public:
  CDB_CHIP_DB_ENTRY() : m_netlist(std::make_unique<CDB_ATOM_NETLIST>()) {}

  CDB_ATOM_NETLIST* get_atom_netlist() const { return m_netlist.get(); }
  // Replaces the netlist (the old one is destroyed).
  void set_atom_netlist(std::unique_ptr<CDB_ATOM_NETLIST> netlist) { m_netlist = std::move(netlist); }

  std::string const& get_device_name() const { return m_device_name; }
  void set_device_name(std::string name) { m_device_name = std::move(name); }
  int get_part_enum() const { return m_part; }
  void set_part_enum(int part) { m_part = part; }
  int get_user_family_enum() const { return m_user_family; }
  void set_user_family_enum(int family) { m_user_family = family; }
  int get_base_family_enum() const { return m_base_family; }
  void set_base_family_enum(int family) { m_base_family = family; }

 private:
  std::unique_ptr<CDB_ATOM_NETLIST> m_netlist;
  std::string m_device_name;
  int m_part = 0;
  int m_user_family = 0;
  int m_base_family = 0;
};
