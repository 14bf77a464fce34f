#include "hinf/hinf_device_data.h"

#include <map>
#include <mutex>

#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"

namespace {

constexpr DEV_ELEMENT_ENUM CALIBRATED_ELEMENTS[] = {DEV_ELEMENT_HSSI_CHANNEL, DEV_ELEMENT_HSSI_BANK};

struct CONNECTION_ROW {
  int device;
  int cluster;
  HINF_CLUSTER_TYPE_ENUM type;
  HINF_CLUSTER_CONNECTION connection;
};

constexpr CONNECTION_ROW l_connections[] = {
#define HINF_CLUSTER_CONNECTION(device, cluster, TYPE, source_port, destination_port) \
  {device, cluster, HINF_CLUSTER_TYPE_##TYPE,                                         \
   {static_cast<DB_OUTPUT_PORT_TYPE>(source_port), static_cast<DB_INPUT_PORT_TYPE>(destination_port)}},
#include "hinf_clusters.def"
};

struct TYPE_ROW {
  HINF_CLUSTER_TYPE_ENUM type;
  char const* name;
};

constexpr TYPE_ROW l_types[] = {
#define HINF_CLUSTER_TYPE_ROW(number, NAME) {HINF_CLUSTER_TYPE_##NAME, #NAME},
#include "hinf_cluster_types.def"
};

std::vector<HINF_CLUSTER> clusters_of_rows(DEV_DEVICE_ENUM device) {
  std::vector<HINF_CLUSTER> clusters;
  int cluster = -1;
  for (CONNECTION_ROW const& row : l_connections) {
    if (row.device != device) continue;
    if (row.cluster != cluster) clusters.push_back({row.type, {}});
    cluster = row.cluster;
    clusters.back().connections.push_back(row.connection);
  }
  return clusters;
}

// The device's clusters: its own rows, else its base device's.
std::vector<HINF_CLUSTER> catalogue_clusters(DEV_DEVICE_ENUM device) {
  std::vector<HINF_CLUSTER> clusters = clusters_of_rows(device);
  DEV_DEVICE_ENUM const base = DEV_PART_MANAGER::get_base_device_of(device);
  if (clusters.empty() && base != DEV_DEVICE_INVALID && base != device) clusters = clusters_of_rows(base);
  return clusters;
}

struct TEST_CLUSTERS {
  std::mutex mutex;
  std::map<DEV_DEVICE_ENUM, std::vector<HINF_CLUSTER>> of_device;
};

TEST_CLUSTERS& test_clusters() {
  static TEST_CLUSTERS clusters;
  return clusters;
}

std::vector<HINF_CLUSTER> clusters_of(DEV_DEVICE_ENUM device) {
  TEST_CLUSTERS& tests = test_clusters();
  {
    std::lock_guard<std::mutex> const lock(tests.mutex);
    if (auto const it = tests.of_device.find(device); it != tests.of_device.end()) return it->second;
  }
  return catalogue_clusters(device);
}

}  // namespace

HINF_DEVICE_DATA::HINF_DEVICE_DATA(DEV_DEVICE const& device) {
  for (DEV_ELEMENT_ENUM element : CALIBRATED_ELEMENTS)
    if (device.get_basic_info()->get_element_by_enum(element)) m_calibrated.insert(element);
  for (DEV_ELEMENT_ENUM element : device.get_basic_info()->get_element_enums())
    if (hinf_is_hssi_tile(element)) m_transceiver.push_back(element);
  add_clusters(clusters_of(device.get_basic_info()->get_device_enum()));
}

void HINF_DEVICE_DATA::add_clusters(std::vector<HINF_CLUSTER> const& clusters) {
  std::size_t total = 0;
  for (HINF_CLUSTER const& cluster : clusters) total += cluster.connections.size();
  m_connections.reserve(total);  // the records point into it
  for (HINF_CLUSTER const& cluster : clusters) {
    HINF_CLUSTER_CONNECTION const* first = m_connections.data() + m_connections.size();
    m_connections.insert(m_connections.end(), cluster.connections.begin(), cluster.connections.end());
    m_records.push_back({cluster.type, cluster.connections.size(), first});
  }
}

void HINF_DEVICE_DATA::get_elements_requiring_calibration(std::set<DEV_ELEMENT_ENUM>& elements) const {
  elements.insert(m_calibrated.begin(), m_calibrated.end());
}

HINF_DEVICE_DATA* hinf_device_data_create_from_current_device(bool) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  return device ? new HINF_DEVICE_DATA(*device) : nullptr;
}

void hinf_device_data_destroy(HINF_DEVICE_DATA* data) { delete data; }

bool hinf_is_hssi_tile(DEV_ELEMENT_ENUM element) {
  return element == DEV_ELEMENT_HSSI_TILE || element == DEV_ELEMENT_HSSI_BANK || element == DEV_ELEMENT_HSSI_CHANNEL ||
         element == DEV_ELEMENT_HSSI_PAD;
}

char const* hinf_get_debug_string(HINF_CLUSTER_TYPE_ENUM type) {
  for (TYPE_ROW const& row : l_types)
    if (row.type == type) return row.name;
  return "";
}

bool hinf_set_current_device_clusters(std::vector<HINF_CLUSTER> clusters) {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  if (!device) return false;
  TEST_CLUSTERS& tests = test_clusters();
  std::lock_guard<std::mutex> const lock(tests.mutex);
  tests.of_device[device->get_basic_info()->get_device_enum()] = std::move(clusters);
  return true;
}

void hinf_clear_test_clusters() {
  TEST_CLUSTERS& tests = test_clusters();
  std::lock_guard<std::mutex> const lock(tests.mutex);
  tests.of_device.clear();
}
