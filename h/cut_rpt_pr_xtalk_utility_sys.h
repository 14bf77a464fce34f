#pragma once
// Partial-reconfiguration crosstalk: the inputs an outside analysis needs to find
// routing of one PR partition that runs beside routing of another (the stitched routing
// network, the node keys of the clock routing network, the atoms by id, the partitions
// each one must keep away from), and the text report of what it found, written from the
// records it fills.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cdb/cdb_re_stitched_network.h"
#include "cut_export_sys.h"
#include "ktl_bbox_sys.h"
#include "ktl_hash_lite_sys.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class KHD_DESIGN;
class KHD_PARTITION;
class U2B2_PORT_MAP_INTERFACE;

struct CUT_RPT_PR_XTALK_STATS {
  std::int32_t num_aggressed_nodes = 0;
  std::int32_t num_aggressed_nets = 0;
  // Nets aggressed from more than one PR partition.
  std::int32_t num_multi_partition_nets = 0;
};

struct CUT_RPT_PR_XTALK_NODE {
  std::uint32_t is_aggressed = 0;  // zero: left out of the report
  std::uint32_t node_id = 0;
  // Per aggressor: its routing node's id and its partition's id.
  std::vector<std::pair<std::uint32_t, std::int32_t>> aggressors;
};

struct CUT_RPT_PR_XTALK_NET {
  std::uint32_t is_aggressed = 0;  // zero: left out of the report
  CDB_RE_STITCHED_NETWORK_NODE oterm_node;  // the net's driving output term
  std::vector<CUT_RPT_PR_XTALK_NODE> nodes;
  std::vector<std::int32_t> aggressor_partitions;  // partition ids
  std::int32_t num_aggressed_nodes = 0;
};

struct CUT_RPT_PR_XTALK_PARTITION {
  std::vector<CUT_RPT_PR_XTALK_NET> nets;  // in report order
  std::int32_t partition_id = 0;
};

using CUT_RPT_PR_ROUTE_BBOXES = std::vector<KTL::BBOX<2, int>>;
// Per partition to keep away from: its id and its routing bounding boxes.
using CUT_RPT_PR_AVOIDANCE_LIST = std::vector<std::pair<std::int32_t, CUT_RPT_PR_ROUTE_BBOXES>>;

// Sets `stitched_network` to a new stitched network of the design's chip (the caller
// owns it; an earlier value is overwritten, not freed), adds each node of the chip's
// clock routing network to `crf_node_keys` (its element id with bit 31 set) and each
// atom of the flattened netlist to `atom_by_id`, keys already present kept as they
// are. Without the device's configuration bundle, its port-map database, the port map,
// the netlist or the die's routing information (checked in that order), an internal error.
CUT_EXPORT void collect_pr_xtalk_data(KHD_DESIGN& design, CDB_ATOM_NETLIST* atom_netlist,
                                      U2B2_PORT_MAP_INTERFACE* port_map_interface,
                                      CDB_RE_STITCHED_NETWORK*& stitched_network,
                                      KTL_HASH_LITE<unsigned, bool>& crf_node_keys,
                                      KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id);

// The partitions of `pr_partitions`, in their order, but the partition itself and its
// ancestors, each with its boxes; a listed partition without boxes is an internal error.
CUT_EXPORT CUT_RPT_PR_AVOIDANCE_LIST get_avoidance_pr_partitions(
    KHD_PARTITION const* partition, std::vector<KHD_PARTITION*> pr_partitions,
    KTL_HASH_LITE<int, CUT_RPT_PR_ROUTE_BBOXES> pr_route_bboxes);

// The path of the instance name of the output term behind the node; "" when the node's
// atom is not in the map, it has no such term, or the term has no instance name.
CUT_EXPORT std::string get_oterm_name(CDB_RE_STITCHED_NETWORK_NODE node,
                                      KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id);

// Writes the crosstalk report to the file, replacing it whole: true when written. A
// path at which something other than a regular file stands is left alone, and a file
// that cannot be written stays as it was; both answer false with a debug line naming
// the path and the reason.
CUT_EXPORT bool dump_pr_xtalk_info(std::string file_name, KHD_DESIGN& design, CUT_RPT_PR_XTALK_STATS stats,
                                   std::vector<CUT_RPT_PR_XTALK_PARTITION>& partitions,
                                   KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id);
