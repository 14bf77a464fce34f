#pragma once
// Transceiver data of a device: which element kinds need calibration, which lie in
// transceiver tiles, and the device's transceiver clusters with the connections
// inside them.
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"

class DEV_DEVICE;

enum HINF_CLUSTER_TYPE_ENUM : std::int32_t {
#define HINF_CLUSTER_TYPE_ROW(number, NAME) HINF_CLUSTER_TYPE_##NAME = number,
#include "hinf_cluster_types.def"
};

// One connection inside a cluster: a source port type driving a destination one.
struct HINF_CLUSTER_CONNECTION {
  DB_OUTPUT_PORT_TYPE source_port;
  DB_INPUT_PORT_TYPE destination_port;
};

// A cluster record as the device data hands it out: its type and its connections.
struct HINF_CLUSTER_RECORD {
  HINF_CLUSTER_TYPE_ENUM type;
  std::uint64_t connection_count;
  HINF_CLUSTER_CONNECTION const* connections;
};

// A cluster as tests give it (hinf_set_current_device_clusters).
struct HINF_CLUSTER {
  HINF_CLUSTER_TYPE_ENUM type;
  std::vector<HINF_CLUSTER_CONNECTION> connections;
};

class HINF_DEVICE_DATA {
 public:
  explicit HINF_DEVICE_DATA(DEV_DEVICE const& device);
  // The records point into the object.
  HINF_DEVICE_DATA(HINF_DEVICE_DATA const&) = delete;
  HINF_DEVICE_DATA& operator=(HINF_DEVICE_DATA const&) = delete;

  // Fills the element kinds of the device whose blocks need calibration: its
  // transceiver channels and banks.
  void get_elements_requiring_calibration(std::set<DEV_ELEMENT_ENUM>& elements) const;
  bool has_transceivers() const { return !m_calibrated.empty(); }
  // The element kinds of the device that lie in transceiver tiles, ascending.
  std::vector<DEV_ELEMENT_ENUM> const& get_transceiver_elements() const { return m_transceiver; }
  // The device's cluster records in order (none for a device without transceivers).
  std::span<HINF_CLUSTER_RECORD const> get_cluster_records() const { return m_records; }

 private:
  void add_clusters(std::vector<HINF_CLUSTER> const& clusters);

  std::set<DEV_ELEMENT_ENUM> m_calibrated;
  std::vector<DEV_ELEMENT_ENUM> m_transceiver;
  std::vector<HINF_CLUSTER_CONNECTION> m_connections;
  std::vector<HINF_CLUSTER_RECORD> m_records;
};

// Null without a current device. `with_tiles` asks for the tile data too, which
// every device has; the caller destroys the result with hinf_device_data_destroy.
HINF_DEVICE_DATA* hinf_device_data_create_from_current_device(bool with_tiles);
void hinf_device_data_destroy(HINF_DEVICE_DATA* data);
// Whether blocks of the element lie in a transceiver tile.
bool hinf_is_hssi_tile(DEV_ELEMENT_ENUM element);
// The cluster type's name ("RX_CHANNEL"); "" for a value without a row.
char const* hinf_get_debug_string(HINF_CLUSTER_TYPE_ENUM type);

// Test hook: the current device's data made from now on has these clusters instead
// of its rows. False without a current device.
bool hinf_set_current_device_clusters(std::vector<HINF_CLUSTER> clusters);
// Ends every device's test clusters.
void hinf_clear_test_clusters();
