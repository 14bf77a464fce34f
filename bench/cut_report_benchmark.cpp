// Measures the report counters of libatomkit on synthetic designs, each figure as its
// ratio to `atom_walk` (a FLATTEN walk reading each atom's WYSIWYG type) on the same
// netlist: the median time of the repetitions over the median walk. Sizes come from
// --atoms=N[,N...] (default 100000,1000000), repetitions from --repetitions=R (default 7).
// --figures=NAME[,NAME...] times only the figures named (and `atom_walk`); the others
// still make their set-up, which later figures may read.
//
//   cut_report_benchmark --atoms=100000,1000000 --repetitions=7
//
// The designs are made from one seed. Before measuring, their registers are given the
// logic-cell register kind, their block RAMs' port-A outputs slices of 256 addresses and
// their pins an I/O reservation of none, so that every count does its full work, and
// the chip's clock routing network is filled from the design's routing; one atom in a
// hundred is a fixed-point DSP block of the design's family added for the DSP tables;
// the Duskavel device of the design is current and a report utility reads the design
// through a compiler facade. The ALE count and its baseline, the sort of the same
// atoms' (cluster id, sub-location) pairs, run last, on the logic placed into a
// locations store with every register LAB-marked.
#include <tbb/global_control.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <random>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb_atom_netlist_sys.h"
#include "cga/cga_interface.h"
#include "cmp/cmp_facade.h"
#include "cut_atom_counter_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_rpt_ale_count_sys.h"
#include "cut_rpt_entity_utilization_collectors_sys.h"
#include "cut_rpt_entity_utilization_tables_pr.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_pr_xtalk_utility_sys.h"
#include "cut_rpt_summary_panel_sys.h"
#include "cut_rpt_seu_panel_sys.h"
#include "cut_rpt_utility_sys.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/cdb_dsp_enums.h"
#include "hdb/hdb_create_asgn_info.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "hdb/hdb_section.h"
#include "khd/khd_root.h"
#include "khd/khd_synthetic_design.h"
#include "ksym/ksym.h"
#include "rdb/rdb_table.h"
#include "u2b2/u2b2_port_map_interface.h"
#include "cut_rpt_whitespace_tracker_sys.h"
#include "ktl/ktl_zlib.h"

namespace {

char const* const k_part = "DUS-D4-F484-C6";

struct OPTIONS {
  std::vector<std::size_t> sizes;
  int repetitions = 7;
  std::vector<std::string> figures;  // empty: all

  bool times(std::string const& figure) const {
    return figures.empty() || figure == "atom_walk" || std::find(figures.begin(), figures.end(), figure) != figures.end();
  }
};

std::vector<std::string> split_names(std::string_view text) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t const comma = std::min(text.find(',', start), text.size());
    if (comma > start) names.emplace_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

bool parse_number(std::string_view text, std::size_t& value) {
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

OPTIONS parse(int argc, char** argv) {
  OPTIONS options;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg(argv[i]);
    std::size_t n = 0;
    if (arg.rfind("--repetitions=", 0) == 0 && parse_number(arg.substr(14), n) && n >= 1) {
      options.repetitions = static_cast<int>(n);
      continue;
    }
    if (arg.rfind("--figures=", 0) == 0) {
      options.figures = split_names(arg.substr(10));
      continue;
    }
    if (arg.rfind("--atoms=", 0) != 0) std::fprintf(stderr, "unknown argument %s\n", argv[i]), std::exit(2);
    for (arg.remove_prefix(8); !arg.empty();) {
      std::size_t const comma = std::min(arg.find(','), arg.size());
      if (!parse_number(arg.substr(0, comma), n) || n < 8) std::fprintf(stderr, "bad --atoms value\n"), std::exit(2);
      options.sizes.push_back(n);
      arg.remove_prefix(std::min(comma + 1, arg.size()));
    }
  }
  if (options.sizes.empty()) options.sizes = {100000, 1000000};
  return options;
}

// Readies every atom for its count.
void prepare(CDB_ATOM_NETLIST& netlist) {
  CGA_INTERFACE& store = *cga_current_interface();
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    if (atom->is_ff()) atom->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
    if (atom->is_pin()) store.set_enum_data(atom, CGA_ENUM_IO_RESERVED_TYPE, 0);
    if (atom->is_lutram()) {
      store.set_uint_data(atom, CGA_UINT_ADDRESS_WIDTH, 5);
      store.set_uint_data(atom, CGA_UINT_DATA_WIDTH, 4);
    }
    if (!atom->is_ram() || atom->is_lutram()) continue;
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
      if (CDB_ATOM_OTERM* out = atom->get_oterm_slot(s); out && out->is_used_as(DB_PORT_A_DATA_OUT))
        CUT_RAM_UTIL::set_slice_info(atom, out, CDB_RAM_SLICE_INFO(nullptr, s, 0, 255));
  }
}

// One 27x27 multiplier of the design's family per hundred atoms, its operands from its
// inputs, so that the DSP tables have one row per hundred atoms.
void add_dsp_blocks(CDB_ATOM_NETLIST& netlist, HDB_NAME_TABLE& names) {
  CGA_INTERFACE& store = *cga_current_interface();
  std::size_t const blocks = netlist.size() / 100;
  for (std::size_t i = 0; i < blocks; ++i) {
    CDB_ATOM_NODE* dsp = netlist.create_node(CDB_ATOM_DUSKAVEL_MAC_ENUM);
    std::string name = "dsp_";
    name.append(std::to_string(i));
    dsp->set_instance_name(names.get_root()->create_child(name));
    store.set_enum_data(dsp, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M27X27);
    store.set_enum_data(dsp, CGA_ENUM_OPERAND_SOURCE_MAX, CDB_MAC_OP_SRC_INPUT);
    store.set_enum_data(dsp, CGA_ENUM_OPERAND_SOURCE_MAY, CDB_MAC_OP_SRC_INPUT);
    store.set_bool_data(dsp, CGA_BOOL_SIGNED_MAX, i % 2 == 0);
  }
}

// Seconds of one run of the body, repeated until a run takes some 20 ms.
double seconds_of(std::function<std::int64_t()> const& body, std::int64_t& sink) {
  using CLOCK = std::chrono::steady_clock;
  for (int runs = 1;; runs *= 2) {
    auto const start = CLOCK::now();
    for (int r = 0; r < runs; ++r) sink += body();
    double const seconds = std::chrono::duration<double>(CLOCK::now() - start).count();
    if (seconds > 0.02 || runs >= 1 << 16) return seconds / runs;
  }
}

double median_seconds(std::function<std::int64_t()> const& body, int repetitions, std::int64_t& sink) {
  std::vector<double> times;
  for (int r = 0; r < repetitions; ++r) times.push_back(seconds_of(body, sink));
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

struct FIGURE {
  std::string name;
  std::function<std::int64_t()> body;
  std::size_t threads = 0;  // 0: no limit set
  bool without_device = false;  // measured with no current device
  std::function<void()> before = nullptr;  // run once before the figure is measured
};

// A placement of the design's logic for the ALM counts: every register LAB-marked, LUTs
// and LUT-RAMs at the LUT positions of successive half ALMs, registers at the register
// positions of successive halves, ALMs of the device's fragments (4 when it says
// nothing) in LABs of its ALMs (10 when it says nothing).
struct LOGIC_PLACEMENT {
  explicit LOGIC_PLACEMENT(CDB_ATOM_NETLIST* netlist) : locations(netlist) {}
  CUT_RPT_ATOM_LOCATIONS locations;
  std::vector<std::pair<unsigned long long, int>> keys;  // of the placed atoms, in netlist order
};

int basic_item_or(int item, int fallback) {
  DEV_BASIC_INFO const* info = DMGR_UTILITY::get_current_device()->get_basic_info();
  return info->is_valid_int_enum(item) ? info->get_int_data(item) : fallback;
}

void place_logic(CDB_ATOM_NETLIST* netlist, LOGIC_PLACEMENT& placement) {
  KSYM const ff_type = KSYM::use(ksym_namespace(ATOM_REGISTER_TYPE_NAMESPACE), "FF");
  KSYM const lab_mode = KSYM::use(ksym_namespace(ATOM_REGISTER_MODE_NAMESPACE), "LAB");
  int const fragments = basic_item_or(DEV_BASIC_INT_FRAGMENTS_PER_ALM, 4);
  int const half = fragments == 6 ? 3 : 2;
  int const halves_per_lab = 2 * basic_item_or(DEV_BASIC_INT_ALMS_PER_LAB, 10);
  int next_lut_half = 0, next_register_half = 0;
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
  auto place = [&](CDB_ATOM_NODE* atom, int& next_half, int position) {
    int const h = next_half++;
    int const cluster = h / halves_per_lab;
    int const sub_location = (h % halves_per_lab) / 2 * fragments + h % 2 * half + position;
    blocks.push_back({static_cast<std::int32_t>(atom->get_id()), cluster, sub_location});
    placement.keys.emplace_back(cluster, sub_location);
  };
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    if (atom->is_ff()) {
      atom->set_type_sym(ff_type);
      atom->set_mode_sym(lab_mode);
      place(atom, next_register_half, 1);
    } else if (atom->is_lcell_comb() || atom->is_lutram()) {
      place(atom, next_lut_half, 0);
    }
  }
  placement.locations.store_locations_from_vpr(static_cast<int>(blocks.size()), blocks.data());
}

// Fills the chip's clock routing network from the design's routing: per routed output
// term a chain of its elements.
void fill_crf_network(CDB_CHIP_DB_ENTRY& chip) {
  KGL::FOREST<int, int>& crf = *chip.get_crf_re_network();
  for (CDB_ATOM_NODE* atom : chip.get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN))
    for (CDB_ATOM_OTERM* term : atom->oterms()) {
      int last = crf.NONE;
      for (std::uint32_t element : term->get_routing()) {
        int const data = static_cast<int>(element & 0x7FFFFFFFu);
        last = last == crf.NONE ? crf.append_root(data) : crf.append_child(last, data);
      }
    }
}

std::int64_t collect_pr_xtalk(KHD_DESIGN& design) {
  static U2B2_PORT_MAP_INTERFACE port_map;
  CDB_ATOM_NETLIST* netlist = design.get_top_partition()->get_current_state()->get_atom_netlist();
  CDB_RE_STITCHED_NETWORK* network = nullptr;
  KTL_HASH_LITE<unsigned, bool> crf_node_keys;
  KTL_HASH_LITE<unsigned, CDB_ATOM_NODE*> atom_by_id;
  collect_pr_xtalk_data(design, netlist, &port_map, network, crf_node_keys, atom_by_id);
  std::int64_t const size = network->size() + crf_node_keys.size() + atom_by_id.size();
  delete network;
  return size;
}

// Each RAM's data outputs become slices of the RAM itself (a logical RAM of one atom),
// for the charge of RAM bits to logical RAMs.
void name_ram_slices_after_their_rams(CDB_ATOM_NETLIST& netlist) {
  for (CDB_ATOM_NODE* atom : netlist.nodes(CDB_TRAVERSE::FLATTEN)) {
    if (!atom->is_ram()) continue;
    for (CDB_ATOM_OTERM* out : atom->oterms())
      if (out->is_used_as(DB_PORT_A_DATA_OUT) || out->is_used_as(DB_PORT_B_DATA_OUT)) {
        CDB_RAM_SLICE_INFO const slice(atom->get_instance_name(), out->get_port_index(), 0, 255);
        if (atom->is_lutram())
          CUT_LUTRAM_UTIL::set_slice_info(*atom, *out, slice);
        else
          CUT_RAM_UTIL::set_slice_info(atom, out, slice);
      }
  }
}

// The clustering store filled with the placed logic's clusters, as a clusterer leaves it.
void store_placement_as_clustering(CDB_ATOM_NETLIST* netlist, CUT_RPT_ATOM_LOCATIONS const& placed) {
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    unsigned long long cluster = 0;
    int sub_location = 0;
    if (placed.get_location_of_atom_for_reporting(atom, cluster, sub_location))
      blocks.push_back({static_cast<std::int32_t>(atom->get_id()), static_cast<std::int32_t>(cluster), sub_location});
  }
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), false,
                                                          false);
}

// The rows of a table the report database made, and the table freed.
std::int64_t rows_of(RDB_TABLE_OBJECT* table) {
  std::unique_ptr<RDB_TABLE_OBJECT> const owned(table);
  return table ? table->get_row_count() : 0;
}

// The stage summary end to end: the fitter's summary and the flow's, of the placed
// design, whose placement is also the clustering store and whose every atom has a
// whitespace account, registered to be kept compressed.
void prepare_summaries(CDB_ATOM_NETLIST* netlist, LOGIC_PLACEMENT const& placement) {
  std::vector<CUT_RPT_BLOCK_LOCATION_FROM_VPR> blocks;
  std::vector<S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM> accounts;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) {
    auto const id = static_cast<std::int32_t>(atom->get_id());
    unsigned long long cluster = 0;
    int sub_location = 0;
    if (placement.locations.get_location_of_atom_for_reporting(atom, cluster, sub_location))
      blocks.push_back({id, static_cast<std::int32_t>(cluster), sub_location});
    S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM account{};
    account.atom_id = id;
    account.clustering_difficulty = 1 + id % 3;
    account.six_lut_whitespace = 0.25f;
    account.regpack_recoverable = 0.125f;
    accounts.push_back(account);
  }
  CUT_RPT_ATOM_LOCATIONS::store_clustered_block_locations(static_cast<int>(blocks.size()), blocks.data(), false,
                                                          false);
  cut_rpt_whitespace_tracker.register_whitespace_for_atoms(static_cast<int>(accounts.size()), accounts.data(), 0,
                                                           nullptr, CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_COMPRESSED);
  CMP_FACADE& facade = *KHD_ROOT::get()->get_facade();
  facade.set_family(DEV_FAMILY_DUSKAVEL);
  facade.set_part(DEV_PART_MANAGER::get_part_enum_by_string(k_part));
}

void add_summaries_figure(std::vector<FIGURE>& list, CDB_ATOM_NETLIST* netlist, CUT_RPT_UTILITY& report,
                          LOGIC_PLACEMENT& placement) {
  list.push_back({"update_summaries",
                  [&report] {
                    static RDB_FOLDER_OBJECT flow("Flow");
                    static RDB_FOLDER_OBJECT fitter("Fitter");
                    report.update_summaries(flow, fitter, CUT_SUMMARY_FIT, CUT_PROCESSING_SUCCESSFUL,
                                            CUT_RPT_REPORT_MODE_ALMS_NEEDED, true);
                    return std::int64_t{rdb_find_summary_by_name("Fitter Summary", fitter)->get_row_count()};
                  },
                  0, false, [netlist, &placement] { prepare_summaries(netlist, placement); }});
}

// The whitespace tracker's figures: a million accounts of atoms 0, 1, ... with random
// amounts, registered to be kept compressed and made live again, beside a plain deflate
// and inflate of the same bytes into buffers of the right size.
constexpr std::size_t k_whitespace_records = 1000000;
using WHITESPACE_RECORD = S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM;

std::shared_ptr<std::vector<WHITESPACE_RECORD> const> whitespace_records() {
  auto records = std::make_shared<std::vector<WHITESPACE_RECORD>>(k_whitespace_records);
  std::mt19937 random(1);
  std::uniform_real_distribution<float> amount(0.0f, 2.0f);
  for (std::size_t i = 0; i < records->size(); ++i) {
    WHITESPACE_RECORD& r = (*records)[i];
    r.atom_id = static_cast<std::int32_t>(i);
    r.clustering_difficulty = static_cast<std::int32_t>(random() % 4);
    for (float* f : {&r.other_whitespace_1, &r.six_lut_whitespace, &r.seven_lut_whitespace, &r.eight_lut_whitespace,
                     &r.other_whitespace_2, &r.other_whitespace_3, &r.other_whitespace_4, &r.other_whitespace_5,
                     &r.other_whitespace_6, &r.lutreg_recoverable, &r.regpack_recoverable})
      *f = amount(random);
  }
  return records;
}

std::int64_t deflate_and_inflate(std::vector<WHITESPACE_RECORD> const& records) {
  std::size_t const size = records.size() * sizeof(WHITESPACE_RECORD);
  ZLIB_STREAM deflating{};
  zlib_deflateInit(&deflating, ZLIB_DEFAULT_COMPRESSION);
  std::vector<unsigned char> packed(zlib_deflateBound(&deflating, size));
  deflating.next_in = const_cast<unsigned char*>(reinterpret_cast<unsigned char const*>(records.data()));
  deflating.avail_in = static_cast<uInt>(size);
  deflating.next_out = packed.data();
  deflating.avail_out = static_cast<uInt>(packed.size());
  zlib_deflate(&deflating, ZLIB_FINISH);
  std::size_t const packed_size = packed.size() - deflating.avail_out;
  zlib_deflateEnd(&deflating);

  std::vector<WHITESPACE_RECORD> unpacked(records.size());
  ZLIB_STREAM inflating{};
  zlib_inflateInit(&inflating);
  inflating.next_in = packed.data();
  inflating.avail_in = static_cast<uInt>(packed_size);
  inflating.next_out = reinterpret_cast<unsigned char*>(unpacked.data());
  inflating.avail_out = static_cast<uInt>(size);
  zlib_inflate(&inflating, ZLIB_NO_FLUSH);
  zlib_inflateEnd(&inflating);
  return static_cast<std::int64_t>(packed_size) + unpacked.back().atom_id;
}

void add_whitespace_figures(std::vector<FIGURE>& list) {
  std::shared_ptr<std::vector<WHITESPACE_RECORD> const> records = whitespace_records();
  list.push_back({"deflate_inflate", [records] { return deflate_and_inflate(*records); }});
  list.push_back({"whitespace_register_compress_live", [records] {
                    CUT_RPT_WHITESPACE tracker;
                    tracker.register_whitespace_for_atoms(static_cast<int>(records->size()), records->data(), 0,
                                                          nullptr, CUT_RPT_WHITESPACE::WHITESPACE_SOURCE_COMPRESSED);
                    tracker.make_sure_all_data_is_live();
                    return std::int64_t{tracker.get_num_whitespace_records()} +
                           tracker.get_live_whitespace_records()[records->size() - 1].atom_id;
                  }});
}

std::vector<FIGURE> figures(KHD_DESIGN& design, CDB_ATOM_NETLIST* netlist, std::vector<CDB_ATOM_NODE*> const& atoms,
                            CUT_RPT_UTILITY& report, LOGIC_PLACEMENT& placement) {
  std::vector<FIGURE> list;
  list.push_back({"atom_walk", [netlist] {
                    std::int64_t sum = 0;
                    for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) sum += atom->get_wysiwyg_type();
                    return sum;
                  }});
  list.push_back({"atom_counter", [netlist] {
                    CUT_ATOM_COUNTER counter;
                    counter.count_used_resources(netlist);
                    return std::int64_t{counter.get_count_of(DEV_ELEMENT_FF)};
                  }});
  for (std::size_t threads : {1, 2, 4, 8}) {
    list.push_back({"registers_used", [&atoms] { return std::int64_t{CUT_RPT_UTILITY::get_registers_used(atoms)}; },
                    threads});
    list.push_back({"ram_bits_used", [&atoms] {
                      std::string heading;
                      return std::int64_t{CUT_RPT_UTILITY::get_ram_bits_used(atoms, heading)};
                    },
                    threads});
  }
  list.push_back({"memory_block_counts", [netlist] {
                    int blocks[3];
                    CUT_RPT_UTILITY::get_memory_block_counts(netlist, nullptr, &blocks[0], &blocks[1], &blocks[2]);
                    return std::int64_t{blocks[0] + blocks[1] + blocks[2]};
                  }});
  list.push_back({"user_pins_used", [netlist] { return std::int64_t{CUT_RPT_UTILITY::get_user_pins_used(netlist)}; }});
  list.push_back({"pr_xtalk_collect", [&design] { return collect_pr_xtalk(design); }});
  for (std::size_t threads : {1, 2, 4, 8})
    list.push_back({"atom_stats", [netlist] {
                      return std::int64_t{CUT_RPT_ATOM_STATS(netlist, DEV_FAMILY_DUSKAVEL).get_total_used_alut_count()};
                    },
                    threads});
  list.push_back({"locations_from_placed_netlist", [netlist] {
                    CUT_RPT_ATOM_LOCATIONS locations(netlist);
                    locations.get_locations_from_placed_netlist();
                    return std::int64_t{locations.is_placement_based_on_real_locations()};
                  }});
  list.push_back({"locations_estimate", [netlist] {
                    CUT_RPT_ATOM_LOCATIONS locations(netlist);
                    locations.generate_fake_locations_for_estimation(false);
                    return std::int64_t{cut_rpt_greedy_stats.get_alut_ff_count()};
                  },
                  0, true});
  list.push_back({"dsp_block_detail", [&report] { return rows_of(report.collect_dsp_block_detail()); }});
  list.push_back(
      {"dsp_block_summary", [&report] { return rows_of(report.collect_dsp_block_summary("Fitter", false)); }});
  // Last: placing the logic marks every register.
  list.push_back({"sort_locations",
                  [&placement] {
                    std::vector<std::pair<unsigned long long, int>> keys = placement.keys;
                    std::sort(keys.begin(), keys.end());
                    return static_cast<std::int64_t>(keys.front().first + keys.back().first);
                  },
                  0, false, [netlist, &placement] { place_logic(netlist, placement); }});
  list.push_back({"ale_count_from_placement", [netlist, &placement] {
                    CUT_RPT_ALE_COUNT count;
                    count.update_ale_counts_from_placement(netlist, &placement.locations, DEV_FAMILY_DUSKAVEL, nullptr);
                    return std::int64_t{count.m_half_ale_count};
                  }});
  add_summaries_figure(list, netlist, report, placement);
  // The soft-error panel of the placed design, compiled for its family with the SEU
  // report switched on.
  list.push_back(
      {"seu_create_panel", [] { return rows_of(CUT_RPT_SEU_PANEL::create_panel(KHD_ROOT::get()->get_facade(), true)); },
       0, false,
       [] {
         CMP_FACADE& facade = *KHD_ROOT::get()->get_facade();
         facade.set_family(DEV_FAMILY_DUSKAVEL);
         HDB_SECTION* section = facade.get_design_namespace()->get_top_section()->add_section(HDB_SECTION_TYPE_SEU, "");
         HDB_SECTION::create_assignment(section, {HDB_SECTION_TYPE_SEU, ACF_VARIABLE_SEU_REPORT, "ON", ""});
       }});
  add_whitespace_figures(list);
  // The entity utilisation: the charge of every atom to the design's hierarchy, and the
  // fractional table end to end.
  HDB_NAMESPACE* ns = design.get_top_partition()->get_current_state()->get_namespace();
  // As after a fitter's clustering and placement: the clusterer stored the logic's
  // block locations, and every RAM's data outputs are slices of the RAM itself, as the
  // charge of its bits asks each slice for its logical RAM.
  list.push_back({"charge_atoms",
                  [netlist, ns] {
                    CUT_HIERARCHY_RESOURCE_MANAGER mgr(false);
                    mgr.initialize(*ns);
                    CUT_RPT_UTILITY::populate_hierarchy_resource_manager(mgr, DEV_FAMILY_DUSKAVEL, true, netlist);
                    return static_cast<std::int64_t>(mgr.locate_node(mgr.get_root_iname())->m_children.size());
                  },
                  0, false,
                  [netlist, &placement] {
                    name_ram_slices_after_their_rams(*netlist);
                    store_placement_as_clustering(netlist, placement.locations);
                  }});
  list.push_back({"entity_table_fractional", [netlist, ns] {
                    return rows_of(CUT_RPT_UTILITY::collect_entity_utilization_table_fractional(
                        netlist, ns, DEV_FAMILY_DUSKAVEL, true, CUT_RPT_REPORT_MODE_ALMS_NEEDED));
                  }});
  // The partition statistics: the partial-reconfiguration table of the netlist as one
  // partition region without root instances, so that its walk is the table's work.
  auto const manager = std::make_shared<CUT_HIERARCHY_RESOURCE_MANAGER>(false);
  manager->initialize(*ns);
  CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS partition;
  partition.m_region_name = "partition";
  partition.m_netlist = netlist;
  list.push_back({"partition_statistics", [manager, partition] {
                    return rows_of(CUT_RPT_UTILITY::print_partial_reconfiguration_utilization_to_table(
                        manager.get(), "Partition Statistics", {partition}, CUT_RPT_REPORT_MODE_ALMS_NEEDED));
                  }});
  // The classic entity table end to end: every atom charged to each level of its name
  // in ordered maps, and its shared places once per entity.
  list.push_back({"classic_entity_table",
                  [&report] { return rows_of(report.collect_entity_utilization_table(false, true, true)); }});
  // The region table's closing rows over one region record holding the design's
  // netlist: every connection is internal, and every input term is still visited.
  // connections_rows is read against iterm_walk, the FLATTEN walk reading each input
  // term's flattened source.
  CUT_RPT_UTILITY::REGION_UTILIZATION_ARGS region;
  region.m_region_name = "region";
  region.m_netlist = netlist;
  list.push_back({"iterm_walk", [netlist] {
                    std::int64_t sources = 0;
                    for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN))
                      for (unsigned slot = 0; slot < atom->get_num_iterm_slots(); ++slot)
                        if (CDB_ATOM_ITERM const* iterm = atom->get_iterm_slot(slot))
                          sources += iterm->get_source(CDB_TRAVERSE::FLATTEN) != nullptr;
                    return sources;
                  }});
  list.push_back({"ports_rows", [region] {
                    RDB_TABLE_OBJECT table("ports");
                    table.set_uneven_rows(true);
                    generate_ports_rows(table, {region});
                    return static_cast<std::int64_t>(table.get_texts().size());
                  }});
  list.push_back({"connections_rows", [netlist, region] {
                    RDB_TABLE_OBJECT table("connections");
                    table.set_uneven_rows(true);
                    generate_connections_rows(&table, netlist, {region});
                    return static_cast<std::int64_t>(table.get_texts().size());
                  }});
  return list;
}

void measure(std::size_t atoms_wanted, OPTIONS const& run) {
  KHD_SYNTHETIC_DESIGN_OPTIONS options;
  options.atoms = atoms_wanted;
  std::unique_ptr<KHD_PARTITION_STATE> design = khd_make_synthetic_design(options);
  KHD_PARTITION_STATE* state = design.get();
  CDB_ATOM_NETLIST* netlist = state->get_atom_netlist();
  prepare(*netlist);
  add_dsp_blocks(*netlist, *state->get_name_table());
  // The design loaded as a compilation's, which the report utility reads.
  CMP_FACADE facade{"/nonexistent/chip", ""};
  KHD_ROOT::get()->set_facade(&facade);
  KHD_ROOT::get()->get_design()->get_top_partition()->set_state(std::move(design));
  facade.set_revision_namespace(state->get_namespace(), false);
  CUT_RPT_UTILITY report(&facade);
  fill_crf_network(*state->get_chip_entry());
  // The list the stage summary shares between its parallel counts.
  std::vector<CDB_ATOM_NODE*> atoms;
  atoms.reserve(netlist->size());
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);

  std::int64_t sink = 0;
  double walk = 0;
  LOGIC_PLACEMENT placement(netlist);
  for (FIGURE const& figure : figures(*KHD_ROOT::get()->get_design(), netlist, atoms, report, placement)) {
    if (figure.before) figure.before();
    if (!run.times(figure.name)) continue;
    std::unique_ptr<tbb::global_control> limit;
    if (figure.threads)
      limit = std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, figure.threads);
    if (figure.without_device) DMGR_UTILITY::destroy_device();
    double const seconds = median_seconds(figure.body, run.repetitions, sink);
    if (figure.without_device) DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string(k_part));
    if (figure.name == "atom_walk") walk = seconds;
    std::string label = figure.name;
    if (figure.threads) label.append("/").append(std::to_string(figure.threads)).append("_threads");
    std::printf("%-28s %9zu atoms  median %10.3f ms  ratio to atom_walk %6.2f\n", label.c_str(), atoms.size(),
                seconds * 1e3, seconds / walk);
  }
  std::printf("(checksum %lld)\n", static_cast<long long>(sink));
  KHD_ROOT::get()->reset();
}

}  // namespace

int main(int argc, char** argv) {
  OPTIONS const options = parse(argc, argv);
  double load[3] = {-1, -1, -1};
  getloadavg(load, 3);
  std::printf("cores %ld, load average %.2f %.2f %.2f, %d repetitions\n", sysconf(_SC_NPROCESSORS_ONLN), load[0],
              load[1], load[2], options.repetitions);
  DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string(k_part));
  for (std::size_t n : options.sizes) measure(n, options);
  DMGR_UTILITY::destroy_device();
  return 0;
}
