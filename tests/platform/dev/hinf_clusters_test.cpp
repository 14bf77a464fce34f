/*
 * Checks the cluster records of device data over the whole catalogue, for one die in detail, and
 * after a test hook has replaced them. The catalogue test builds its data straight from a
 * DEV_DEVICE. The other two hold a CURRENT_DEVICE and ask current_data() for the data, so the
 * device must exist before that call.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "current_device.h"
#include "dev/dev_family_manager.h"
#include "hinf/hinf_device_data.h"

namespace {

using DATA = std::unique_ptr<HINF_DEVICE_DATA, void (*)(HINF_DEVICE_DATA*)>;

// The deleter is part of the pointer type, so the data goes back through hinf_device_data_destroy
// and not through delete.
DATA current_data() { return DATA(hinf_device_data_create_from_current_device(true), hinf_device_data_destroy); }

// One part of every device of the catalogue.
std::map<DEV_DEVICE_ENUM, DEV_PART_ENUM> a_part_of_each_device() {
  // try_emplace keeps the first part met for a device and ignores later ones, so a device is
  // checked once however many parts it has.
  std::map<DEV_DEVICE_ENUM, DEV_PART_ENUM> parts;
  for (DEV_FAMILY_ENUM family : DEV_FAMILY_MANAGER::get_all_families())
    for (DEV_PART_ENUM part : DEV_FAMILY_MANAGER::get_parts_of(family))
      parts.try_emplace(DEV_PART_MANAGER::get_device_of(part), part);
  return parts;
}

TEST(HinfClusters, EveryDeviceWithTransceiversHasClusterRecords) {
  int with = 0;
  for (auto const& [device, part] : a_part_of_each_device()) {
    DEV_DEVICE const made(part);
    HINF_DEVICE_DATA const data(made);
    SCOPED_TRACE(DEV_PART_MANAGER::get_user_string_name(part));
    EXPECT_EQ(data.get_cluster_records().empty(), !data.has_transceivers());
    for (HINF_CLUSTER_RECORD const& record : data.get_cluster_records()) {
      EXPECT_STRNE(hinf_get_debug_string(record.type), "");
      EXPECT_GT(record.connection_count, 0u);
    }
    with += data.has_transceivers();
  }
  // Had has_transceivers() been false and the records empty everywhere, the loop would still pass.
  // This count rules that out.
  EXPECT_GE(with, 3);
}

TEST(HinfClusters, RecordsOfADieInOrderWithTheirConnections) {
  CURRENT_DEVICE const device("KGX-G2-F780-C6");
  DATA const data = current_data();
  ASSERT_NE(data, nullptr);
  std::span<HINF_CLUSTER_RECORD const> const records = data->get_cluster_records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_STREQ(hinf_get_debug_string(records[0].type), "REFCLK");
  EXPECT_EQ(records[1].type, HINF_CLUSTER_TYPE_RX_CHANNEL);
  EXPECT_EQ(records[2].type, HINF_CLUSTER_TYPE_TX_CHANNEL);
  // The size is asserted first because the next line indexes connections[1].
  ASSERT_EQ(records[2].connection_count, 2u);
  EXPECT_EQ(records[2].connections[1].destination_port, DB_IPORT_OBUF_DATAIN);
  EXPECT_EQ(records[1].connections[0].source_port, DB_OPORT_BUF_DATAOUT);
  EXPECT_STREQ(hinf_get_debug_string(static_cast<HINF_CLUSTER_TYPE_ENUM>(5)), "") << "no row";
}

TEST(HinfClusters, TestsGiveTheCurrentDeviceOtherClusters) {
  EXPECT_FALSE(hinf_set_current_device_clusters({})) << "no current device";
  CURRENT_DEVICE const device("WYV-A5-F484-C6");
  EXPECT_TRUE(current_data()->get_cluster_records().empty());
  ASSERT_TRUE(hinf_set_current_device_clusters(
      {{HINF_CLUSTER_TYPE_RX_CHANNEL, {{DB_OPORT_BUF_DATAOUT, DB_IPORT_OBUF_DATAIN}}},
       {HINF_CLUSTER_TYPE_REFCLK, {}},
       {HINF_CLUSTER_TYPE_TX_CHANNEL, {{DB_COMB_OUT, DB_IPORT_OBUF_DATAIN}, {DB_OPORT_BUF_DATAOUT, DB_IN_CLK}}}}));
  // The data is created after the clusters are set. The order given is kept, and the REFCLK entry
  // without connections is still a record, with a count of 0.
  DATA const data = current_data();
  std::span<HINF_CLUSTER_RECORD const> const records = data->get_cluster_records();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[1].connection_count, 0u);
  ASSERT_EQ(records[2].connection_count, 2u);
  EXPECT_EQ(records[2].connections[0].source_port, DB_COMB_OUT);
  EXPECT_EQ(records[2].connections[1].destination_port, DB_IN_CLK);
  EXPECT_FALSE(data->has_transceivers()) << "clusters do not make a device one with transceiver data";
  hinf_clear_test_clusters();
  EXPECT_TRUE(current_data()->get_cluster_records().empty());
}

}  // namespace
