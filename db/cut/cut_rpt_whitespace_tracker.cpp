#include "cut_rpt_whitespace_tracker_sys.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/parallel_reduce.h>
#include <tbb/parallel_sort.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cfg/cfg.h"
#include "cut_rpt_ale_count_sys.h"
#include "cut_rpt_ale_util.h"
#include "cut_rpt_atom_locations_sys.h"
#include "cut_rpt_atom_stats_sys.h"
#include "cut_rpt_entity_utilization_collectors.h"
#include "cut_rpt_logic_utilization_sys.h"
#include "cut_rpt_utility_sys.h"
#include "ktl/ktl_zlib.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

CUT_RPT_WHITESPACE cut_rpt_whitespace_tracker;

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);

using RECORD = S_CUT_RPT_WHITESPACE_ACCOUNTING_BY_KORVANE_ATOM;

// zlib counts the bytes of one call in 32 bits: larger buffers go in pieces.
constexpr std::size_t k_zlib_piece = std::size_t{1} << 30;

uInt piece_size(std::size_t remaining) { return static_cast<uInt>(std::min(remaining, k_zlib_piece)); }

// A deflate or inflate stream, ended however the work on it ends.
class ZLIB_STREAM_SCOPE {
 public:
  explicit ZLIB_STREAM_SCOPE(int (*end)(ZLIB_STREAM*)) : m_end(end) {}
  ~ZLIB_STREAM_SCOPE() {
    if (m_started) m_end(&m_stream);
  }
  ZLIB_STREAM_SCOPE(ZLIB_STREAM_SCOPE const&) = delete;
  ZLIB_STREAM_SCOPE& operator=(ZLIB_STREAM_SCOPE const&) = delete;

  void started() { m_started = true; }
  ZLIB_STREAM& operator*() { return m_stream; }

 private:
  ZLIB_STREAM m_stream{};
  int (*m_end)(ZLIB_STREAM*);
  bool m_started = false;
};

// Hands the stream the next pieces of both buffers; `run` makes one zlib call and
// answers its code. Moves both offsets past what the call took and wrote.
template <class RUN>
int run_on_pieces(ZLIB_STREAM& strm, unsigned char const* in, std::size_t in_size, std::size_t& in_done,
                  unsigned char* out, std::size_t out_size, std::size_t& out_done, RUN run) {
  strm.next_in = const_cast<unsigned char*>(in + in_done);
  strm.avail_in = piece_size(in_size - in_done);
  strm.next_out = out + out_done;
  strm.avail_out = piece_size(out_size - out_done);
  uInt const in_given = strm.avail_in;
  uInt const out_given = strm.avail_out;
  bool const last_input = in_done + in_given == in_size;
  int const ret = run(last_input);
  in_done += in_given - strm.avail_in;
  out_done += out_given - strm.avail_out;
  return ret;
}

void add_amounts(RECORD& sum, RECORD const& r) {
  sum.other_whitespace_1 += r.other_whitespace_1;
  sum.six_lut_whitespace += r.six_lut_whitespace;
  sum.seven_lut_whitespace += r.seven_lut_whitespace;
  sum.eight_lut_whitespace += r.eight_lut_whitespace;
  sum.other_whitespace_2 += r.other_whitespace_2;
  sum.other_whitespace_3 += r.other_whitespace_3;
  sum.other_whitespace_4 += r.other_whitespace_4;
  sum.other_whitespace_5 += r.other_whitespace_5;
  sum.other_whitespace_6 += r.other_whitespace_6;
  sum.lutreg_recoverable += r.lutreg_recoverable;
  sum.regpack_recoverable += r.regpack_recoverable;
}

void zero_amounts(RECORD& account) {
  account.other_whitespace_1 = account.six_lut_whitespace = account.seven_lut_whitespace = 0;
  account.eight_lut_whitespace = account.other_whitespace_2 = account.other_whitespace_3 = 0;
  account.other_whitespace_4 = account.other_whitespace_5 = account.other_whitespace_6 = 0;
  account.lutreg_recoverable = account.regpack_recoverable = 0;
}

// The clustering difficulties of accounted atoms.
struct DIFFICULTY_SUM {
  long long accounted = 0;
  long long difficulty = 0;

  void add(RECORD const& account) {
    ++accounted;
    difficulty += account.clustering_difficulty;
  }
  // The mean difficulty rounded half up; 0 without accounts.
  int mean_difficulty() const {
    return accounted == 0 ? 0 : static_cast<int>((accounted + 2 * difficulty) / (2 * accounted));
  }
};

// An amount in whole half ALMs: half up, truncated toward zero, in double precision.
std::int32_t rounded(float amount) { return static_cast<std::int32_t>(static_cast<double>(amount) + 0.5); }

int checked_atom_id(CDB_ATOM_NODE const* atom) {
  int const atom_id = static_cast<int>(atom->get_id());
  KASSERT(atom_id >= 0);
  return atom_id;
}

bool logic_util_debug() { return cfg_is_on("logic_util_debug_msgs", false); }

// The post-greedy count: a real partition's own half-ALM count, else (or when that is
// missing) the clusterer's.
int post_greedy_count(CUT_ALE_UTILIZATION_STATISTICS& st, CUT_RPT_ALE_COUNT const& ale_count,
                      bool subsection_is_real_partition, bool debug) {
  st.netlist_is_real_partition = false;
  int post_greedy = -1;
  if (subsection_is_real_partition) {
    st.netlist_is_real_partition = true;
    post_greedy = ale_count.m_half_ale_count;
    if (debug)
      msg_vdebug_impl(2,
                      "netlist_is_subsection_of_design && is_netlist_real_partition so "
                      "total_post_greedy_alut_ff_count = ale_count->get_half_ale_count() = %d\n",
                      post_greedy);
  }
  if (post_greedy == -1) {
    post_greedy = cut_rpt_greedy_stats.get_alut_ff_count();
    if (debug)
      msg_vdebug_impl(2,
                      "total_post_greedy_alut_ff_count = cut_rpt_greedy_stats.get_post_greedy_alut_ff_count() = %d\n",
                      post_greedy);
  }
  return post_greedy;
}

// The rounded whitespace amounts of the netlist's account and their total with the
// virtual I/O pins.
void take_rounded_whitespace(CUT_ALE_UTILIZATION_STATISTICS& st, RECORD const& account) {
  st.eight_lut_whitespace = rounded(account.eight_lut_whitespace);
  st.seven_lut_whitespace = rounded(account.seven_lut_whitespace);
  st.six_lut_whitespace = rounded(account.six_lut_whitespace);
  st.other_whitespace_1 = rounded(account.other_whitespace_1);
  st.other_whitespace_2 = rounded(account.other_whitespace_2);
  st.other_whitespace_4 = rounded(account.other_whitespace_4);
  st.other_whitespace_3 = rounded(account.other_whitespace_3);
  st.other_whitespace_6 = rounded(account.other_whitespace_6);
  st.whitespace_total = st.eight_lut_whitespace + st.seven_lut_whitespace + st.six_lut_whitespace +
                        st.other_whitespace_1 + st.other_whitespace_2 + st.other_whitespace_4 +
                        st.other_whitespace_3 + st.other_whitespace_6 + st.virtual_io_count;
}

// The fragments of one ALM as bits, bit f for fragment f.
using FRAGMENT_BITS = std::uint8_t;
constexpr int k_fragment_kinds = ALM_FRAGMENT_B_FF2 + 1;
constexpr int k_lut_kinds = LUT_TYPE_NOT_A_LUT + 1;

// The ALM manager's rules, asked once for each kind of entry: the fragments an entry
// of a fragment and LUT kind takes (its own and, for a LUT using both halves' LUTs,
// the other), and an ALM's share of an ALE by the fragments it holds. What an ALM
// holds does not depend on the order of its entries, so an ALM's fragments are the
// union of its entries'.
class ALM_FRAGMENT_RULES {
 public:
  ALM_FRAGMENT_RULES() {
    for (int fragment = 0; fragment < k_fragment_kinds; ++fragment)
      for (int lut = 0; lut < k_lut_kinds; ++lut) {
        CUT_ALM_INFO alm(0);
        alm.insert_alm_fragment(static_cast<ENUM_ALM_FRAGMENT_TYPES>(fragment), nullptr,
                                static_cast<ENUM_LUT_TYPES>(lut));
        m_taken[fragment][lut] = bits_of(alm);
      }
    for (int bits = 1; bits < k_all_bits; ++bits) m_ale_share[bits] = ale_share_of(static_cast<FRAGMENT_BITS>(bits));
  }

  FRAGMENT_BITS taken_by(ENUM_ALM_FRAGMENT_TYPES fragment, ENUM_LUT_TYPES lut) const { return m_taken[fragment][lut]; }
  float ale_share(FRAGMENT_BITS bits) const { return m_ale_share[bits]; }

 private:
  static constexpr int k_all_bits = 1 << k_fragment_kinds;

  static FRAGMENT_BITS bits_of(CUT_ALM_INFO const& alm) {
    FRAGMENT_BITS bits = 0;
    for (auto const& entry : alm.get_fragments()) bits |= static_cast<FRAGMENT_BITS>(1u << entry.first);
    return bits;
  }
  // An ALM holding exactly these fragments: entries that are no LUT take only their own.
  static float ale_share_of(FRAGMENT_BITS bits) {
    CUT_ALM_INFO alm(0);
    for (int fragment = 0; fragment < k_fragment_kinds; ++fragment)
      if (bits & (1u << fragment))
        alm.insert_alm_fragment(static_cast<ENUM_ALM_FRAGMENT_TYPES>(fragment), nullptr, LUT_TYPE_NOT_A_LUT);
    return alm.get_total_ale_count();
  }

  FRAGMENT_BITS m_taken[k_fragment_kinds][k_lut_kinds] = {};
  float m_ale_share[k_all_bits] = {};
};

// Calls f on each of the netlist's atoms: those of the list when given, else of its
// FLATTEN walk.
template <class F>
void for_each_atom(CDB_ATOM_NETLIST const* netlist, std::vector<CDB_ATOM_NODE*> const* atoms, F f) {
  if (atoms) {
    for (CDB_ATOM_NODE const* atom : *atoms) f(atom);
    return;
  }
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) f(atom);
}

// A counted atom's ALM in the saved clustering and the fragments it takes there; no
// fragments for an atom that is not counted or not clustered.
struct CLUSTERED_ENTRY {
  long long alm_id = 0;
  FRAGMENT_BITS fragments = 0;
};

// The entry of an atom that counts.
CLUSTERED_ENTRY clustered_entry_of(CDB_ATOM_NODE const* atom, CUT_RPT_ATOM_LOCATIONS const& locations,
                                   CUT_RPT_ALE_UTIL const& ale_util, ALM_FRAGMENT_RULES const& rules) {
  CLUSTERED_ENTRY entry;
  int sub_location = 0;
  if (!ale_util.get_atom_alm_id_and_alm_sublocation_from_atom_locations(atom, locations, entry.alm_id, sub_location))
    return entry;
  ENUM_ALM_FRAGMENT_TYPES fragment = ALM_FRAGMENT_A_LUT;
  ENUM_LUT_TYPES lut = LUT_TYPE_NOT_A_LUT;
  // A counted LUT is the user's or fails the wire test, with inverters as wires or not.
  bool const is_routing_wire = false;
  ale_util.prepare_inputs_for_alm_fragment_counting(atom, sub_location, is_routing_wire, fragment, lut);
  entry.fragments = rules.taken_by(fragment, lut);
  return entry;
}

// An ALM id as its cluster part (the id shifted right by k_alm_low_bits, sign kept) and
// its low bits: the ids in ascending order are the pairs in ascending order.
constexpr int k_alm_low_bits = 20;
constexpr long long k_alm_low_mask = (1LL << k_alm_low_bits) - 1;

// The range of the ALM ids' two parts among the entries that take fragments.
struct ALM_ID_BOUNDS {
  long long high_min = std::numeric_limits<long long>::max();
  long long high_max = std::numeric_limits<long long>::min();
  long long low_max = -1;

  void add(long long alm_id) {
    high_min = std::min(high_min, alm_id >> k_alm_low_bits);
    high_max = std::max(high_max, alm_id >> k_alm_low_bits);
    low_max = std::max(low_max, alm_id & k_alm_low_mask);
  }
  void join(ALM_ID_BOUNDS const& other) {
    high_min = std::min(high_min, other.high_min);
    high_max = std::max(high_max, other.high_max);
    low_max = std::max(low_max, other.low_max);
  }
  bool empty() const { return low_max < 0; }
  // The slots of a table with one per pair in range, when there are at most `limit`.
  std::optional<std::size_t> slots_within(std::size_t limit) const {
    auto const highs = static_cast<unsigned long long>(high_max - high_min) + 1;
    auto const lows = static_cast<unsigned long long>(low_max) + 1;
    if (lows > limit || highs > limit / lows) return std::nullopt;
    return static_cast<std::size_t>(highs * lows);
  }
  std::size_t slot_of(long long alm_id) const {
    auto const high = static_cast<std::size_t>((alm_id >> k_alm_low_bits) - high_min);
    return high * static_cast<std::size_t>(low_max + 1) + static_cast<std::size_t>(alm_id & k_alm_low_mask);
  }
};

// Each ALM's share of an ALE added in ascending ALM id order, the ALMs' fragments
// gathered in a table with a slot for each id in range (slots in id order) when the
// ids are dense enough, else by sorting the entries.
float ale_total_in_alm_order(std::vector<CLUSTERED_ENTRY>& entries, ALM_ID_BOUNDS const& bounds,
                             ALM_FRAGMENT_RULES const& rules) {
  float total = 0.0f;
  if (bounds.empty()) return total;
  if (std::optional<std::size_t> const slots = bounds.slots_within(4 * entries.size() + 4096)) {
    std::vector<FRAGMENT_BITS> held(*slots);
    for (CLUSTERED_ENTRY const& e : entries)
      if (e.fragments) held[bounds.slot_of(e.alm_id)] |= e.fragments;
    for (FRAGMENT_BITS const bits : held)
      if (bits) total += rules.ale_share(bits);
    return total;
  }
  std::erase_if(entries, [](CLUSTERED_ENTRY const& e) { return e.fragments == 0; });
  tbb::parallel_sort(entries.begin(), entries.end(),
                     [](CLUSTERED_ENTRY const& a, CLUSTERED_ENTRY const& b) { return a.alm_id < b.alm_id; });
  for (std::size_t first = 0; first < entries.size();) {
    FRAGMENT_BITS held = 0;
    std::size_t last = first;
    for (; last < entries.size() && entries[last].alm_id == entries[first].alm_id; ++last)
      held |= entries[last].fragments;
    total += rules.ale_share(held);
    first = last;
  }
  return total;
}

// Twice the ALEs the atoms that count take in the saved clustering, as the ALM manager
// counts them: the atoms are looked at in parallel, and each ALM's share added in ALM
// order.
template <class ATOMS, class COUNTS>
int clustered_half_alms(ATOMS const& atoms, CUT_RPT_ATOM_LOCATIONS const& locations, COUNTS counts) {
  static ALM_FRAGMENT_RULES const rules;
  CUT_RPT_ALE_UTIL const ale_util(true);
  std::vector<CLUSTERED_ENTRY> entries(atoms.size());
  ALM_ID_BOUNDS const bounds = tbb::parallel_reduce(
      tbb::blocked_range<std::size_t>(0, atoms.size()), ALM_ID_BOUNDS{},
      [&](tbb::blocked_range<std::size_t> const& r, ALM_ID_BOUNDS bounds) {
        for (std::size_t i = r.begin(); i != r.end(); ++i) {
          if (!counts(atoms[i])) continue;
          entries[i] = clustered_entry_of(atoms[i], locations, ale_util, rules);
          if (entries[i].fragments) bounds.add(entries[i].alm_id);
        }
        return bounds;
      },
      [](ALM_ID_BOUNDS a, ALM_ID_BOUNDS const& b) {
        a.join(b);
        return a;
      });
  return static_cast<int>(2 * ale_total_in_alm_order(entries, bounds, rules));
}

// The post-greedy count's logic: of the netlist's atoms those counted in utilisation,
// LUT-RAMs left out; of the ALE count's listed atoms, which are the counted ones, the
// LUT-RAMs left out.
int clustered_half_alms(CDB_ATOM_NETLIST const* netlist, CUT_RPT_WHITESPACE::NETLIST_READING const& reading,
                        CUT_RPT_ATOM_LOCATIONS const& locations) {
  if (reading.clustered_lcells)
    return clustered_half_alms(*reading.clustered_lcells, locations,
                               [](CDB_ATOM_NODE const* atom) { return !atom->is_lutram(); });
  bool const invertors_are_routing_wires = cfg_is_on("cut_invertors_are_routing_wires", false);
  auto const counts = [invertors_are_routing_wires](CDB_ATOM_NODE const* atom) {
    KASSERT(atom != NULL);
    return CUT_RPT_ATOM_STATS::should_atom_be_counted_in_utilization_stats(atom, invertors_are_routing_wires) &&
           !atom->is_lutram();
  };
  if (reading.atoms) return clustered_half_alms(*reading.atoms, locations, counts);
  std::vector<CDB_ATOM_NODE const*> atoms;
  atoms.reserve(netlist->size());
  for (CDB_ATOM_NODE const* atom : netlist->nodes(CDB_TRAVERSE::FLATTEN)) atoms.push_back(atom);
  return clustered_half_alms(atoms, locations, counts);
}

void write_recoverable_lines(CUT_ALE_UTILIZATION_STATISTICS const& st, int by_lutreg, int by_regpack, int post_fit,
                             int post_greedy) {
  msg_vdebug_impl(2, "old reporting stats:");
  msg_vdebug_impl(2, "alut recoverable due to lutreg: %d", by_lutreg);
  msg_vdebug_impl(2, "alut recoverable due to regpack: %d", by_regpack);
  msg_vdebug_impl(2, "alut recoverable due to clust total: %d", st.recoverable_by_clustering);
  msg_vdebug_impl(2, "post fit logic count: %d ", post_fit);
  msg_vdebug_impl(2, "post greedy logic count: %d ", post_greedy);
  msg_vdebug_impl(2, "alut recoverable due to place total: %d", st.recoverable_by_placement);
  msg_vdebug_impl(2, "alut recoverable : %d", st.recoverable_half_ales);
}
}  // namespace

CUT_RPT_WHITESPACE::CUT_RPT_WHITESPACE()
    : m_num_whitespace_records(-1),
      m_num_bytes_in_compressed_whitespace_records(0),
      m_num_indexed_atom_ids(-1) {}

CUT_RPT_WHITESPACE::~CUT_RPT_WHITESPACE() {
  if (!m_compressed_whitespace_records) KASSERT(m_num_bytes_in_compressed_whitespace_records == 0);
}

void CUT_RPT_WHITESPACE::register_whitespace_for_atoms(int count1, RECORD const* records1, int count2,
                                                       RECORD const* records2, WHITESPACE_SOURCE source) {
  KASSERT(count1 >= 0 && count2 >= 0);
  KASSERT((count1 == 0 || records1 != nullptr) && (count2 == 0 || records2 != nullptr));
  drop_live_records();
  m_num_whitespace_records = -1;
  // A compressed form of earlier records would unpack into these.
  m_compressed_whitespace_records.reset();
  m_num_bytes_in_compressed_whitespace_records = 0;

  m_whitespace_records = std::make_unique<RECORD[]>(static_cast<std::size_t>(count1) + count2);
  std::copy_n(records1, count1, m_whitespace_records.get());
  std::copy_n(records2, count2, m_whitespace_records.get() + count1);
  m_num_whitespace_records = count1 + count2;
  if (source == WHITESPACE_SOURCE_COMPRESSED) compress_whitespace_for_atoms();
}

void CUT_RPT_WHITESPACE::drop_live_records() {
  m_whitespace_record_by_atom_id.reset();
  m_num_indexed_atom_ids = -1;
  m_whitespace_records.reset();
}

std::size_t CUT_RPT_WHITESPACE::live_record_bytes() const {
  return static_cast<std::size_t>(m_num_whitespace_records) * sizeof(RECORD);
}

void CUT_RPT_WHITESPACE::compress_whitespace_for_atoms() {
  if (!m_whitespace_records) KINTERNAL_ERROR("m_whitespace_records != NULL");
  ZLIB_STREAM_SCOPE stream(&zlib_deflateEnd);
  ZLIB_STREAM& strm = *stream;
  int ret = zlib_deflateInit(&strm, ZLIB_DEFAULT_COMPRESSION);
  KASSERT(ret == ZLIB_OK);
  stream.started();

  auto const* in = reinterpret_cast<unsigned char const*>(m_whitespace_records.get());
  std::size_t const in_size = live_record_bytes();
  // The bound covers a whole stream; the closing flush writes fewer bytes than the
  // stream's end would, so the buffer grows only if zlib ever says otherwise.
  std::vector<unsigned char> out(zlib_deflateBound(&strm, in_size));
  std::size_t in_done = 0;
  std::size_t out_done = 0;
  do {
    if (out_done == out.size()) out.resize(out.size() + out.size() / 8 + 64);
    ret = run_on_pieces(strm, in, in_size, in_done, out.data(), out.size(), out_done, [&](bool last_input) {
      return zlib_deflate(&strm, last_input ? ZLIB_PARTIAL_FLUSH : ZLIB_NO_FLUSH);
    });
    KASSERT(ret == ZLIB_STREAM_END || ret == ZLIB_OK);
  } while (in_done < in_size || strm.avail_out == 0);
  KASSERT(strm.avail_in == 0);

  m_compressed_whitespace_records = std::make_unique_for_overwrite<unsigned char[]>(out_done);
  std::memcpy(m_compressed_whitespace_records.get(), out.data(), out_done);
  m_num_bytes_in_compressed_whitespace_records = out_done;
  msg_vdebug_impl(2, "cut_rpt_whitespace_tracker data in  %zu", in_size);
  msg_vdebug_impl(2, "cut_rpt_whitespace_tracker data out %zu", out_done);
  // No records compress to no records: the stream's own header bytes are no size of theirs.
  msg_vdebug_impl(2, "cut_rpt_whitespace_tracker compressed to %g%%",
                  in_size == 0 ? 100.0 : static_cast<double>(out_done) / static_cast<double>(in_size) * 100);
  drop_live_records();
}

void CUT_RPT_WHITESPACE::uncompress_whitespace_for_atoms() {
  msg_vdebug_impl(2, "cut_rpt_whitespace_tracker is unpacking data");
  KASSERT(m_num_whitespace_records != -1);
  if (!m_compressed_whitespace_records) KINTERNAL_ERROR("m_compressed_whitespace_records != NULL");
  ZLIB_STREAM_SCOPE stream(&zlib_inflateEnd);
  ZLIB_STREAM& strm = *stream;
  int ret = zlib_inflateInit(&strm);
  KASSERT(ret == ZLIB_OK);
  stream.started();
  drop_live_records();

  m_whitespace_records = std::make_unique<RECORD[]>(static_cast<std::size_t>(m_num_whitespace_records));
  auto* out = reinterpret_cast<unsigned char*>(m_whitespace_records.get());
  std::size_t const out_size = live_record_bytes();
  unsigned char const* in = m_compressed_whitespace_records.get();
  std::size_t const in_size = m_num_bytes_in_compressed_whitespace_records;
  std::size_t in_done = 0;
  std::size_t out_done = 0;
  do {
    std::size_t const before = in_done + out_done;
    ret = run_on_pieces(strm, in, in_size, in_done, out, out_size, out_done,
                        [&](bool) { return zlib_inflate(&strm, ZLIB_NO_FLUSH); });
    if (ret == ZLIB_STREAM_ERROR) KINTERNAL_ERROR("ret != ZLIB_STREAM_ERROR");
    KASSERT(ret == ZLIB_STREAM_END || ret == ZLIB_OK);
    if (in_done + out_done == before) break;
  } while (in_done < in_size && ret != ZLIB_STREAM_END);
  KASSERT(strm.avail_in == 0);
}

void CUT_RPT_WHITESPACE::index_whitespace_for_atoms() {
  if (!m_whitespace_records) KINTERNAL_ERROR("m_whitespace_records != NULL");
  RECORD* const first = m_whitespace_records.get();
  RECORD* const last = first + m_num_whitespace_records;
  std::int32_t largest_id = 0;
  for (RECORD const* r = first; r != last; ++r) largest_id = std::max(largest_id, r->atom_id);
  m_num_indexed_atom_ids = largest_id + 1;
  m_whitespace_record_by_atom_id = std::make_unique<RECORD*[]>(static_cast<std::size_t>(m_num_indexed_atom_ids));
  for (RECORD* r = first; r != last; ++r)
    if (r->atom_id >= 0) m_whitespace_record_by_atom_id[r->atom_id] = r;
}

void CUT_RPT_WHITESPACE::make_sure_all_data_is_live() {
  if (m_num_whitespace_records == -1) return;
  if (!m_whitespace_records) {
    uncompress_whitespace_for_atoms();
    if (!m_whitespace_records) KINTERNAL_ERROR("m_whitespace_records != NULL");
  }
  if (!m_whitespace_record_by_atom_id) index_whitespace_for_atoms();
}

bool CUT_RPT_WHITESPACE::get_whitespace_account_for_atom(CDB_ATOM_NODE const* atom, RECORD*& account) {
  if (!atom) return false;
  int const atom_id = checked_atom_id(atom);
  if (atom_id >= m_num_indexed_atom_ids) return false;
  account = m_whitespace_record_by_atom_id[atom_id];
  return account != nullptr;
}

void CUT_RPT_WHITESPACE::get_whitespace_account_for_netlist(RECORD& account, CDB_ATOM_NETLIST const* netlist) {
  sum_whitespace_accounts(account, netlist, nullptr);
}

template <class F>
void CUT_RPT_WHITESPACE::for_each_account(CDB_ATOM_NETLIST const* netlist, ATOM_LIST atoms, F f) {
  for_each_atom(netlist, atoms, [&](CDB_ATOM_NODE const* atom) {
    RECORD* account = nullptr;
    if (get_whitespace_account_for_atom(atom, account)) f(*account);
  });
}

void CUT_RPT_WHITESPACE::sum_whitespace_accounts(RECORD& account, CDB_ATOM_NETLIST const* netlist, ATOM_LIST atoms) {
  zero_amounts(account);
  if (!netlist || m_num_whitespace_records == -1) return;
  make_sure_all_data_is_live();
  for_each_account(netlist, atoms, [&account](RECORD const& r) { add_amounts(account, r); });
}

void CUT_RPT_WHITESPACE::fake_whitespace_account_for_netlist(RECORD& account, CUT_RPT_ATOM_STATS*) {
  zero_amounts(account);
}

bool CUT_RPT_WHITESPACE::is_netlist_real_partition(CDB_ATOM_NETLIST const* netlist) { return netlist != nullptr; }

int CUT_RPT_WHITESPACE::get_clustering_difficulty_of_atoms(CDB_ATOM_NETLIST* netlist) {
  return clustering_difficulty(netlist, nullptr);
}

int CUT_RPT_WHITESPACE::get_clustering_difficulty_of_atoms(CDB_ATOM_NETLIST* netlist,
                                                           std::vector<CDB_ATOM_NODE*> const& atoms) {
  return clustering_difficulty(netlist, &atoms);
}

int CUT_RPT_WHITESPACE::clustering_difficulty(CDB_ATOM_NETLIST const* netlist, ATOM_LIST atoms) {
  if (!netlist) return 0;
  if (CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_come_from_pre_checker()) return 3;
  make_sure_all_data_is_live();
  if (m_num_whitespace_records == -1) return 0;
  DIFFICULTY_SUM sum;
  for_each_account(netlist, atoms, [&sum](RECORD const& r) { sum.add(r); });
  return sum.mean_difficulty();
}

int CUT_RPT_WHITESPACE::get_post_greedy_count_from_netlist_using_saved_clustering_locations(
    CDB_ATOM_NETLIST const* netlist) {
  return post_greedy_count_from_clustering(netlist, NETLIST_READING{});
}

int CUT_RPT_WHITESPACE::post_greedy_count_from_clustering(CDB_ATOM_NETLIST const* netlist,
                                                          NETLIST_READING const& reading) {
  CUT_RPT_ATOM_LOCATIONS const* clustered_locations = reading.clustered_locations;
  std::optional<CUT_RPT_ATOM_LOCATIONS> own_locations;
  if (!clustered_locations) own_locations.emplace(netlist);
  if (!CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations() ||
      !CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_of_all_elements()) {
    if (logic_util_debug())
      msg_vdebug_impl(2,
                      "get_post_greedy_count_from_netlist_using_saved_clustering_locations(netlist) returning -1 "
                      "because clustering did not store block locations\n");
    return -1;
  }
  // A null netlist has no atoms to load or count.
  if (own_locations && netlist) own_locations->get_locations_from_clustered_netlist();
  if (CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_come_from_pre_checker()) {
    if (logic_util_debug())
      msg_vdebug_impl(2,
                      "get_post_greedy_count_from_netlist_using_saved_clustering_locations(netlist) returning -1 "
                      "because blocks came from pre-checker\n");
    return -1;
  }
  if (!netlist) return 0;
  if (own_locations) return clustered_half_alms(netlist, NETLIST_READING{reading.atoms}, *own_locations);
  return clustered_half_alms(netlist, reading, *clustered_locations);
}

bool CUT_RPT_WHITESPACE::count_post_greedy_ahead(CDB_ATOM_NETLIST const* netlist, NETLIST_READING const& reading,
                                                 int& count) {
  if (logic_util_debug()) return false;
  count = post_greedy_count_from_clustering(netlist, reading);
  return true;
}

void CUT_RPT_WHITESPACE::get_logic_utilization_stats(CUT_ALE_UTILIZATION_STATISTICS& st,
                                                     CDB_ATOM_NETLIST const* netlist, CUT_RPT_ATOM_STATS* atom_stats,
                                                     CUT_RPT_ALE_COUNT* ale_count, bool charge_whole_labs,
                                                     bool netlist_is_subsection_of_design,
                                                     CUT_RPT_ATOM_LOCATIONS const* clustered_locations,
                                                     ATOM_LIST atoms) {
  NETLIST_READING reading;
  reading.atoms = atoms;
  reading.virtual_io_count = atom_stats ? atom_stats->get_virtual_io_count() : 0;
  reading.clustered_locations = clustered_locations;
  get_logic_utilization_stats(st, netlist, reading, ale_count,
                              charge_whole_labs ? LAB_CHARGE::WHOLE : LAB_CHARGE::BY_HALVES_NEEDED,
                              netlist_is_subsection_of_design);
}

void CUT_RPT_WHITESPACE::get_logic_utilization_stats(CUT_ALE_UTILIZATION_STATISTICS& st,
                                                     CDB_ATOM_NETLIST const* netlist, NETLIST_READING const& reading,
                                                     CUT_RPT_ALE_COUNT* ale_count, LAB_CHARGE charge,
                                                     bool netlist_is_subsection_of_design) {
  KASSERT(ale_count != NULL);
  bool const difficulty_decides = charge == LAB_CHARGE::WHOLE_WHEN_HARD_TO_CLUSTER && netlist;
  bool const pre_checker = CUT_RPT_ATOM_LOCATIONS::did_clustering_store_block_locations_come_from_pre_checker();
  // The difficulty is read first, as get_clustering_difficulty_of_atoms would be.
  if (difficulty_decides && !pre_checker) make_sure_all_data_is_live();
  bool const debug = logic_util_debug();
  int const post_greedy =
      post_greedy_count(st, *ale_count, netlist_is_subsection_of_design && is_netlist_real_partition(netlist), debug);

  auto count_from_clustering = [&] {
    st.total_post_greedy_count_from_netlist_using_saved_clustering_locations =
        reading.post_greedy_count ? *reading.post_greedy_count : post_greedy_count_from_clustering(netlist, reading);
    if (debug)
      msg_vdebug_impl(2,
                      "utilization_stats.total_post_greedy_count_from_netlist_using_saved_clustering_locations = "
                      "get_post_greedy_count_from_netlist_using_saved_clustering_locations(atom_netlist) = %d\n",
                      st.total_post_greedy_count_from_netlist_using_saved_clustering_locations);
  };
  RECORD account{};
  DIFFICULTY_SUM sum;
  auto sum_accounts = [&] {
    if (m_num_whitespace_records == -1)
      fake_whitespace_account_for_netlist(account, nullptr);
    else if (netlist)
      for_each_account(netlist, reading.atoms, [&](RECORD const& r) {
        add_amounts(account, r);
        sum.add(r);
      });
  };
  // With the data live already and no debug lines to keep in order, the accounts are
  // summed beside the count (reading neither what the other writes); else after it,
  // the data made live between them as before.
  if (difficulty_decides && !pre_checker && !debug) {
    tbb::parallel_invoke(count_from_clustering, sum_accounts);
  } else {
    count_from_clustering();
    make_sure_all_data_is_live();
    sum_accounts();
  }
  bool const charge_whole_labs =
      charge == LAB_CHARGE::WHOLE || (difficulty_decides && (pre_checker || sum.mean_difficulty() == 3));

  int const half_ales_per_lab = CUT_RPT_ALE_UTIL(true).get_ale_size(false).half_ales_per_lab;
  st.mlab_unused_half_ales = half_ales_per_lab * ale_count->m_mlab_lab_count - ale_count->m_lutram_half_ales;

  st.virtual_io_count = reading.virtual_io_count;
  take_rounded_whitespace(st, account);
  st.half_ales_unavailable = st.whitespace_total + st.mlab_unused_half_ales;

  st.recoverable_by_placement = std::max(0, ale_count->m_logic_half_ales - post_greedy);
  int const by_lutreg = rounded(account.lutreg_recoverable);
  int const by_regpack = rounded(account.regpack_recoverable);
  st.recoverable_by_clustering = by_lutreg + by_regpack;
  st.recoverable_half_ales = st.recoverable_by_placement + st.recoverable_by_clustering;
  if (debug) write_recoverable_lines(st, by_lutreg, by_regpack, ale_count->m_logic_half_ales, post_greedy);

  st.spare_count = 0;
  st.half_ales_needed = st.half_ales_unavailable + ale_count->m_half_ale_count - st.recoverable_half_ales;
  if (charge_whole_labs) {
    // The used LABs are charged whole: their unused halves are unavailable to logic.
    int const lab_halves = (ale_count->m_logic_lab_count + ale_count->m_mlab_lab_count) * half_ales_per_lab;
    int const extra = std::max(0, lab_halves - st.half_ales_needed);
    st.half_ales_needed += extra;
    st.half_ales_unavailable += extra;
  }
}
