#pragma once
// The RAM packer's records: one slice record per RAM atom it considers, and a group
// record for the slices it places in one physical block. Plain values owned by the
// caller; every per-port member takes port A or port B (any other port is an internal
// error).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_byte_enable_info.h"
#include "cut_export_sys.h"
#include "cut_ram_util_sys.h"

class CUT_EXPORT CUT_RAM_PACKING_CHECKER_SLICE_INFO {
 public:
  // Written and read directly by the packager and its caller.
  std::uint32_t node_id = 0;

  CUT_RAM_MODE const& get_ram_mode(CDB_RAM_PORT_ENUM port) const { return side(port).ram_mode; }
  void set_ram_mode(CUT_RAM_MODE const& mode, CDB_RAM_PORT_ENUM port) { side(port).ram_mode = mode; }
  std::uint32_t get_first_address(CDB_RAM_PORT_ENUM port) const { return side(port).first_address; }
  void set_first_address(std::uint32_t const& address, CDB_RAM_PORT_ENUM port) { side(port).first_address = address; }
  std::uint32_t get_last_address(CDB_RAM_PORT_ENUM port) const { return side(port).last_address; }
  void set_last_address(std::uint32_t const& address, CDB_RAM_PORT_ENUM port) { side(port).last_address = address; }
  std::uint32_t get_address_width(CDB_RAM_PORT_ENUM port) const { return side(port).address_width; }
  void set_address_width(std::uint32_t width, CDB_RAM_PORT_ENUM port) { side(port).address_width = width; }
  std::uint32_t get_byte_ena_mask_width(CDB_RAM_PORT_ENUM port) const { return side(port).byte_ena_mask_width; }
  void set_byte_ena_mask_width(std::uint32_t width, CDB_RAM_PORT_ENUM port) { side(port).byte_ena_mask_width = width; }
  std::uint32_t get_data_width(CDB_RAM_PORT_ENUM port) const { return side(port).data_width; }
  void set_data_width(std::uint32_t width, CDB_RAM_PORT_ENUM port) { side(port).data_width = width; }
  std::uint32_t get_logical_width(CDB_RAM_PORT_ENUM port) const { return side(port).logical_width; }
  void set_logical_width(std::uint32_t width, CDB_RAM_PORT_ENUM port) { side(port).logical_width = width; }
  std::uint32_t get_logical_depth(CDB_RAM_PORT_ENUM port) const { return side(port).logical_depth; }
  void set_logical_depth(std::uint32_t depth, CDB_RAM_PORT_ENUM port) { side(port).logical_depth = depth; }
  bool address_stall_is_connected(CDB_RAM_PORT_ENUM port) const { return side(port).address_stall; }
  void set_address_stall(bool connected, CDB_RAM_PORT_ENUM port) { side(port).address_stall = connected; }

  CDB_RAM_BLOCK_TYPE_ENUM get_block_type() const { return m_block_type; }
  void set_block_type(CDB_RAM_BLOCK_TYPE_ENUM type) { m_block_type = type; }
  CDB_RAM_FEED_THROUGH_MODE_ENUM get_mixed_port_feed_through_mode() const { return m_mixed_port_feed_through_mode; }
  void set_mixed_port_feed_through_mode(CDB_RAM_FEED_THROUGH_MODE_ENUM mode) { m_mixed_port_feed_through_mode = mode; }
  bool is_intrinsic_rom() const { return m_intrinsic_rom; }
  void set_intrinsic_rom(bool rom) { m_intrinsic_rom = rom; }
  std::vector<CDB_ATOM_ITERM*> const& get_iterms() const { return m_iterms; }
  // Appends the terms after those already kept.
  void set_iterms(std::vector<CDB_ATOM_ITERM*> const& iterms);

  // Whether any flag of the set is set for the port.
  bool ram_mode_is(CUT_RAM_MODE const& flags, CDB_RAM_PORT_ENUM port) const;
  bool ram_mode_is(CDB_RAM_FLAG_ENUM flag, CDB_RAM_PORT_ENUM port) const { return side(port).ram_mode.test(flag); }
  // 0 when a read during a write of the same port returns the old data, else 1.
  unsigned get_feed_through_mode(CDB_RAM_PORT_ENUM port) const;
  // The index-th kept term of the port type (counting kept terms, not port indexes);
  // null when fewer are kept, and for the end marker of the port types.
  CDB_ATOM_ITERM* get_input_term_by_type(DB_INPUT_PORT_TYPE type, std::uint16_t index) const;

  // Written and read directly by the packager and its caller.
  CDB_ATOM_NODE* atom = nullptr;

 protected:
  // The index of port A or B; any other port is an internal error.
  static unsigned port_index(CDB_RAM_PORT_ENUM port);

 private:
  struct PORT {
    CUT_RAM_MODE ram_mode;
    std::uint32_t first_address = 0;
    std::uint32_t last_address = 0;
    std::uint32_t address_width = 0;
    std::uint32_t byte_ena_mask_width = 0;
    std::uint32_t data_width = 0;
    std::uint32_t logical_depth = 0;
    std::uint32_t logical_width = 0;
    bool address_stall = false;
  };
  PORT& side(CDB_RAM_PORT_ENUM port) { return m_ports[port_index(port)]; }
  PORT const& side(CDB_RAM_PORT_ENUM port) const { return m_ports[port_index(port)]; }

  PORT m_ports[2];
  bool m_intrinsic_rom = false;
  CDB_RAM_BLOCK_TYPE_ENUM m_block_type = CDB_RAM_BLOCK_TYPE_AUTO;
  std::vector<CDB_ATOM_ITERM*> m_iterms;
  CDB_RAM_FEED_THROUGH_MODE_ENUM m_mixed_port_feed_through_mode = CDB_RAM_FEED_THROUGH_MODE_DONT_CARE;
};

class CUT_EXPORT CUT_RAM_PACKING_GROUP_INFO : public CUT_RAM_PACKING_CHECKER_SLICE_INFO {
 public:
  CUT_RAM_PACKING_GROUP_INFO() = default;
  // A group that starts from its first slice; the total widths start at the slice's.
  CUT_RAM_PACKING_GROUP_INFO(CUT_RAM_PACKING_CHECKER_SLICE_INFO const& slice, std::uint32_t group_number,
                             std::int32_t group_marker, std::vector<std::int32_t> const& node_ids);

  void add_node_id(std::int32_t id) { node_ids.push_back(id); }
  void add_data_width(std::uint32_t width, CDB_RAM_PORT_ENUM port);
  void add_data_width(CUT_RAM_PACKING_CHECKER_SLICE_INFO const& slice);
  std::uint32_t get_total_data_width(CDB_RAM_PORT_ENUM port) const;

  // Counts the slices on the byte-enable signals: true when an entry with equivalent
  // signals took the count, false when a new entry was appended.
  bool add_byte_enable_and_slice_count_info(std::vector<CDB_ATOM_ITERM*> const& port_a_terms,
                                            std::vector<CDB_ATOM_ITERM*> const& port_b_terms,
                                            std::uint32_t slice_count);
  // The byte enables the group needs on each port; returns the ratio of the wider port's
  // data width to the narrower one's (1 when either is 0).
  std::uint32_t get_num_ram_group_byte_enables(std::uint32_t& port_a_count, std::uint32_t& port_b_count) const;

  // The power-optimisation settings, compared ignoring case; empty answers false.
  bool dont_power_optimize() const;
  bool possibly_power_optimize() const;
  bool use_default_power_optimization() const;
  bool use_extra_power_optimization() const;
  bool use_balancer_power_optimization() const;

  // Kept for the caller, which fills them.
  std::uint32_t group_number = 0;
  std::int32_t group_marker = INT32_MAX;
  std::vector<std::int32_t> node_ids;
  std::vector<std::pair<CDB_BYTE_ENABLE_INFO, std::uint32_t>> byte_enable_groups;
  std::string power_optimize_setting;
  std::string power_optimization_mode;

 private:
  std::uint32_t m_total_data_width[2] = {0, 0};
};
