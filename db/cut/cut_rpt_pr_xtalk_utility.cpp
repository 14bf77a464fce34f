/*
 * Collects the data for a partial-reconfiguration crosstalk report and writes the finished report
 * as text. collect_pr_xtalk_data checks its inputs, then fills the stitched routing network, the
 * set of crf node keys and the table of atoms by id side by side. get_avoidance_pr_partitions
 * tells which other partitions' route boxes a partition has to keep clear of. dump_pr_xtalk_info
 * renders the statistics, naming nets through the atom table. Missing inputs are internal errors
 * during collection, whereas a report that cannot be written only yields false and a debug line.
 */
#include "cut_rpt_pr_xtalk_utility_sys.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>

#include <algorithm>
#include <functional>
#include <numeric>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_chip_db_entry.h"
#include "dbcm/dbcm_bundle.h"
#include "dev/dev_device.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "fio/fio_file.h"
#include "hdb/hdb_instance_name.h"
#include "khd/khd_design.h"
#include "mem/mem_initializer.h"
#include "mem/mem_large_allocator.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

// ORed into each key taken from the crf network, so data 5 is entered as 0x80000005. Whoever looks
// a node up in that table has to set the same bit.
constexpr std::uint32_t k_full_element_id_bit = 0x80000000u;
constexpr std::uint32_t k_term_index_mask = 0xFFFFu;

// The chip entry of the design's loaded top partition.
CDB_CHIP_DB_ENTRY* chip_entry_of(KHD_DESIGN& design) {
  // A partition without a current state and a state without a chip entry take the same error path,
  // so callers need no null test of their own.
  KHD_PARTITION_STATE const* state = design.get_top_partition()->get_current_state();
  CDB_CHIP_DB_ENTRY* chip = state ? state->get_chip_entry() : nullptr;
  if (!chip) KINTERNAL_ERROR("chip_db_entry != NULL");
  return chip;
}

void check_configuration(U2B2_PORT_MAP_INTERFACE const* port_map_interface, CDB_ATOM_NETLIST const* atom_netlist) {
  DBCM_BUNDLE const* bundle = DBCM_BUNDLE_SINGLETON::get_bundle();
  if (!bundle) KINTERNAL_ERROR("bundle != NULL");
  if (!bundle->get_port_map_db()) KINTERNAL_ERROR("port_map_db != NULL");
  if (!port_map_interface) KINTERNAL_ERROR("port_map_interface != NULL");
  if (!atom_netlist) KINTERNAL_ERROR("atom_netlist != NULL");
}

void check_route_info() {
  DEV_DEVICE const* device = DMGR_UTILITY::get_current_device();
  DYGR_DIE_INFO const* die = device ? device->get_die_info() : nullptr;
  if (!die || !die->get_route_info()) KINTERNAL_ERROR("dygr_route_info != NULL");
}

// Runs body over ranges of [0, count) on the process's threads: a 64th of the range, of
// at most 4096, so that the threads share a small network and are not woken for a tiny one.
void in_parallel(std::size_t count, std::function<void(std::size_t, std::size_t)> const& body) {
  // The lower bound matters below 64 items, where the division gives 0 and blocked_range demands a
  // positive grain. 640 items are handed out by tens; 640000 would give 10000 and are held at
  // 4096.
  std::size_t const grain = std::clamp<std::size_t>(count / 64, 1, 4096);
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, grain),
                    [&](tbb::blocked_range<std::size_t> const& range) { body(range.begin(), range.end()); });
}

// The keys of the network's nodes in use, in node order, read a range of nodes per thread.
MEM_LARGE_ARRAY<unsigned> crf_node_key_list(KGL::FOREST<int, int> const& crf) {
  auto const count = static_cast<std::size_t>(crf.size());
  // 200000 nodes make 3 ranges, starting at 0, 66666 and 133333. first_of(ranges) is the node
  // count itself, so the ranges cover the nodes without gap or overlap.
  std::size_t const ranges = std::clamp<std::size_t>(count / 65536, 1, 64);
  auto const first_of = [&](std::size_t range) { return static_cast<int>(count * range / ranges); };
  std::vector<std::size_t> offsets(ranges + 1, 0);
  // First pass: each range counts its nodes in use into a slot of its own, one place further on,
  // so threads share no element and slot 0 stays 0 for the sum below.
  in_parallel(ranges, [&](std::size_t first, std::size_t last) {
    for (std::size_t r = first; r < last; ++r)
      for (int node = first_of(r); node < first_of(r + 1); ++node) offsets[r + 1] += crf.is_in_use(node);
  });
  // The running sum turns counts into start positions: counts of 3, 0 and 2 leave 0, 3, 3, 5, so
  // the third range writes from key 3 on and the list holds 5 keys.
  std::partial_sum(offsets.begin(), offsets.end(), offsets.begin());
  MEM_LARGE_ARRAY<unsigned> keys(offsets.back());
  in_parallel(ranges, [&](std::size_t first, std::size_t last) {
    for (std::size_t r = first; r < last; ++r) {
      // Second pass: each range fills just the slots up to the next range's start. It has to use
      // the same bounds and the same in-use test as the count, or ranges would overwrite each
      // other.
      unsigned* key = keys.data() + offsets[r];
      for (int node = first_of(r); node < first_of(r + 1); ++node)
        if (crf.is_in_use(node)) *key++ = static_cast<std::uint32_t>(crf.get_data(node)) | k_full_element_id_bit;
    }
  });
  return keys;
}

// The keys go in as one by one in node order (the first occurrence of a key stays), the
// table built whole on the process's threads.
void add_crf_node_keys(KGL::FOREST<int, int> const& crf, KTL_HASH_LITE<unsigned, bool>& crf_node_keys) {
  MEM_LARGE_ARRAY<unsigned> const keys = crf_node_key_list(crf);
  // The value is true for each key, so the table serves as a set; only the presence of a key
  // carries information.
  crf_node_keys.insert_in_turn({keys.data(), keys.size()}, [](std::size_t) { return true; }, in_parallel);
}

// The atoms by id in flattened order, the first atom of an id kept, as one by one.
void add_atoms_by_id(CDB_ATOM_NETLIST& netlist, KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id) {
  // The two arrays are filled in step: position i holds an atom in one and its id in the other,
  // which the value callback at the end relies on.
  std::vector<CDB_ATOM_NODE*, MEM_LARGE_ALLOCATOR<CDB_ATOM_NODE*>> atoms;
  std::vector<unsigned, MEM_LARGE_ALLOCATOR<unsigned>> ids;
  atoms.reserve(netlist.size());
  ids.reserve(netlist.size());
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    atoms.push_back(atom);
    ids.push_back(atom->get_id());
  }
  atom_by_id.insert_in_turn(ids, [&](std::size_t i) { return atoms[i]; }, in_parallel);
}

// The partition's name; "" for an id the design has no partition of.
std::string partition_name(KHD_DESIGN& design, std::int32_t id) {
  KHD_PARTITION const* partition = design.get_partition(static_cast<int>(id));
  return partition ? partition->get_name() : std::string();
}

void append_node(std::string& text, KHD_DESIGN& design, CUT_RPT_PR_XTALK_NODE const& node) {
  text += BREVANT::fmt_sprintf("Node: %u\n", node.node_id);
  for (auto const& [aggressor, partition] : node.aggressors)
    text += BREVANT::fmt_sprintf("\tAggressor: %u from Partition: %s\n", aggressor,
                                 partition_name(design, partition).c_str());
  text += "\n";
}

void append_net(std::string& text, KHD_DESIGN& design, CUT_RPT_PR_XTALK_NET const& net,
                KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id) {
  // A term that cannot be named leaves the name empty here, but the net's block is still written,
  // so the number of blocks agrees with the nets marked as aggressed.
  text += BREVANT::fmt_sprintf("Net: Oterm: %s\n===\n", get_oterm_name(net.oterm_node, atom_by_id).c_str());
  text += BREVANT::fmt_sprintf("# Potential Aggressed Nodes: %d\n", net.num_aggressed_nodes);
  text += "Aggressor Partitions: [ ";
  for (std::int32_t partition : net.aggressor_partitions)
    text += BREVANT::fmt_sprintf("%s ", partition_name(design, partition).c_str());
  text += "]\n===\n";
  for (CUT_RPT_PR_XTALK_NODE const& node : net.nodes)
    if (node.is_aggressed) append_node(text, design, node);
  text += "\n";
}

std::string report_text(KHD_DESIGN& design, CUT_RPT_PR_XTALK_STATS const& stats,
                        std::vector<CUT_RPT_PR_XTALK_PARTITION> const& partitions,
                        KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id) {
  std::string text = BREVANT::fmt_sprintf("Number of Potential Aggressed Nodes: %d\n", stats.num_aggressed_nodes);
  text += BREVANT::fmt_sprintf("Number of Potential Aggressed Nets: %d\n", stats.num_aggressed_nets);
  text += BREVANT::fmt_sprintf("Number of Potential Aggressed Nets From Multiple PR Partitions: %d\n",
                               stats.num_multi_partition_nets);
  for (CUT_RPT_PR_XTALK_PARTITION const& partition : partitions) {
    text += BREVANT::fmt_sprintf("\n*** %s ***\n\n", partition_name(design, partition.partition_id).c_str());
    for (CUT_RPT_PR_XTALK_NET const& net : partition.nets)
      if (net.is_aggressed) append_net(text, design, net, atom_by_id);
    text += "\n";
  }
  return text;
}

// The text is put together only when level 2 is on. It goes through "%s", so a percent sign in a
// file name or reason is not read as a format.
void debug_not_written(std::string const& file_name, std::string const& reason) {
  if (msg_vdebug_is_enabled(2))
    msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf("PR crosstalk report \"%s\" not written: %s", file_name.c_str(),
                                                  reason.c_str()).c_str());
}

}  // namespace

void collect_pr_xtalk_data(KHD_DESIGN& design, CDB_ATOM_NETLIST* atom_netlist,
                           U2B2_PORT_MAP_INTERFACE* port_map_interface, CDB_RE_STITCHED_NETWORK*& stitched_network,
                           KTL_HASH_LITE<unsigned, bool>& crf_node_keys,
                           KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id) {
  CDB_CHIP_DB_ENTRY* chip = chip_entry_of(design);
  // The crf network has to stay first: networks.front() is what the key table is built from below,
  // while the stitched network takes all three.
  std::vector<KGL::FOREST<int, int>*> const networks = {chip->get_crf_re_network(), chip->get_blc_re_network(),
                                                        chip->get_fcd_re_network()};
  // The checks come before the parallel work, where the netlist is dereferenced without a further
  // test.
  check_configuration(port_map_interface, atom_netlist);
  check_route_info();
  // Three structures of their own, each built as one thread would build it, read the
  // netlist side by side.
  tbb::parallel_invoke(
      [&] { stitched_network = cdb_re_create_stitched_network(networks, atom_netlist, port_map_interface, in_parallel); },
      [&] { add_crf_node_keys(*networks.front(), crf_node_keys); },
      [&] { add_atoms_by_id(*atom_netlist, atom_by_id); });
}

// Leaves out the partition itself and its chain of parents, but not its descendants or siblings.
// With A the parent of B and B the parent of C, the list for B drops A and B and keeps C if all
// three are passed in. The result follows the order of pr_partitions.
CUT_RPT_PR_AVOIDANCE_LIST get_avoidance_pr_partitions(KHD_PARTITION const* partition,
                                                      std::vector<KHD_PARTITION*> pr_partitions,
                                                      KTL_HASH_LITE<int, CUT_RPT_PR_ROUTE_BBOXES> pr_route_bboxes) {
  std::vector<int> ancestor_ids;
  for (KHD_PARTITION const* ancestor = partition->get_parent(); ancestor; ancestor = ancestor->get_parent())
    ancestor_ids.push_back(ancestor->get_id());
  CUT_RPT_PR_AVOIDANCE_LIST avoided;
  for (KHD_PARTITION const* other : pr_partitions) {
    int const id = other->get_id();
    if (id == partition->get_id()) continue;
    if (std::find(ancestor_ids.begin(), ancestor_ids.end(), id) != ancestor_ids.end()) continue;
    auto const pr_route_bbox = pr_route_bboxes.find(id);
    // Each partition that gets past the two skips must have an entry among the boxes; the skipped
    // ones may lack one, since they are never looked up.
    if (!(pr_route_bbox != pr_route_bboxes.end())) KINTERNAL_ERROR("pr_route_bbox != pr_route_bboxes.end()");
    avoided.emplace_back(id, pr_route_bbox->second);
  }
  return avoided;
}

std::string get_oterm_name(CDB_RE_STITCHED_NETWORK_NODE node, KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id) {
  auto const entry = atom_by_id.find(node.key);
  // An unknown id and a null atom both give an empty name instead of an error, so one unresolved
  // net does not stop the report.
  if (!(entry != atom_by_id.end()) || !entry->second) return {};
  // Port codes count the input types first and the output types after them. If there were 100
  // input types, code 103 would be output type 3; both ends of the range are tested before the
  // cast.
  auto const input_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_INPUT_PORT_TYPE>());
  auto const output_types = static_cast<std::uint32_t>(dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>());
  // A code below the output types (an input term's, a routing element's) names no output term.
  if (node.port_code < input_types || node.port_code - input_types >= output_types) return {};
  auto const output_type = static_cast<DB_OUTPUT_PORT_TYPE>(node.port_code - input_types);
  // Only the low 16 bits choose the term: an index of 0x10002 asks for term 2.
  auto const index = static_cast<unsigned short>(node.index & k_term_index_mask);
  CDB_ATOM_OTERM const* term = entry->second->get_output_term_by_type(output_type, index);
  HDB_INSTANCE_NAME const* name = term ? term->get_instance_name() : nullptr;
  return name ? name->get_short_hpath(HDB_HPATH_FORMAT_FULL) : std::string();
}

bool dump_pr_xtalk_info(std::string file_name, KHD_DESIGN& design, CUT_RPT_PR_XTALK_STATS stats,
                        std::vector<CUT_RPT_PR_XTALK_PARTITION>& partitions,
                        KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*>& atom_by_id) {
  // Tested before the report is rendered, so a name that belongs to something other than a regular
  // file costs no formatting and is not replaced.
  if (std::string const what = fio_describe_non_regular_file(file_name); !what.empty()) {
    debug_not_written(file_name, std::string("it is ").append(what));
    return false;
  }
  std::string error;
  // The whole text is built in memory and handed over in one piece. True is returned only when
  // that write succeeded; otherwise error holds the reason for the debug line.
  if (fio_write_file_atomically(file_name, report_text(design, stats, partitions, atom_by_id), &error)) return true;
  debug_not_written(file_name, error);
  return false;
}
