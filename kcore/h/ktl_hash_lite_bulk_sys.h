#pragma once
// Building a lite hash table whole from keys given all at once: which keys it keeps and
// the order in which a walk meets them, as inserting the keys one by one would leave it.
//
// One by one, a key goes to the head of its chain, and each growth relinks the table's
// keys, old buckets in index order and each chain from its head, to the heads of the new
// chains. So within a bucket of the table between two growths (a level), the keys
// inserted at that level come first, the later before the earlier; the keys from before
// follow in the reverse of the order the walk of the previous level met them.
//
// Every step runs over parts of its input through a KTL_PARALLEL_RANGES, so that a
// caller with threads builds a large table on all of them; the answer does not depend on
// how the parts are run.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "ktl_parallel_ranges_sys.h"
#include "ktl_remainder_sys.h"
#include "mem/mem_large_allocator.h"

namespace KTL_HASH_LITE_DETAIL {

// An array whose items are written before they are read, from the large-table
// allocator: a large one on huge pages, and on pages already cleared where a block of its
// size was freed before, so that its first writes cost the kernel little.
template <class T>
using KTL_BUFFER = MEM_LARGE_ARRAY<T>;
template <class T>
KTL_BUFFER<T> unwritten_buffer(std::size_t size) {
  return KTL_BUFFER<T>(size);
}

// [0, count) in up to 64 chunks of at least 16384 items: few enough for a count per part
// and chunk, many enough to keep the threads busy.
class KTL_CHUNKS {
 public:
  explicit KTL_CHUNKS(unsigned count) : m_count(count), m_chunks(std::clamp(count / 16384, 1u, 64u)) {}
  unsigned size() const { return m_chunks; }
  unsigned first(std::size_t chunk) const { return static_cast<unsigned>(std::uint64_t{m_count} * chunk / m_chunks); }

 private:
  unsigned m_count;
  unsigned m_chunks;
};

// Records sorted stably into parts: part p's records, in index order, lie at [offsets[p], offsets[p + 1]).
template <class RECORD>
struct KTL_PARTED {
  KTL_BUFFER<RECORD> records;
  std::vector<unsigned> offsets;

  std::span<RECORD> part(std::size_t p) { return {records.data() + offsets[p], records.data() + offsets[p + 1]}; }
};

// The records record_of(i) of i in [0, count), sorted stably by part_of(record), below `parts`.
template <class RECORD, class RECORD_OF, class PART_OF>
KTL_PARTED<RECORD> part_stably(unsigned count, unsigned parts, RECORD_OF const& record_of, PART_OF const& part_of,
                               KTL_PARALLEL_RANGES const& parallel) {
  KTL_CHUNKS const chunks(count);
  std::vector<unsigned> cursors(std::size_t{chunks.size()} * parts, 0);
  parallel(chunks.size(), [&](std::size_t first, std::size_t last) {
    for (std::size_t c = first; c < last; ++c) {
      unsigned* const counts = &cursors[c * parts];
      for (unsigned i = chunks.first(c); i < chunks.first(c + 1); ++i) ++counts[part_of(record_of(i))];
    }
  });
  KTL_PARTED<RECORD> parted{unwritten_buffer<RECORD>(count), std::vector<unsigned>(std::size_t{parts} + 1)};
  unsigned next = 0;
  for (unsigned p = 0; p < parts; ++p) {
    parted.offsets[p] = next;
    for (unsigned c = 0; c < chunks.size(); ++c) {
      unsigned& cursor = cursors[std::size_t{c} * parts + p];
      unsigned const in_chunk = cursor;
      cursor = next;
      next += in_chunk;
    }
  }
  parted.offsets[parts] = count;
  parallel(chunks.size(), [&](std::size_t first, std::size_t last) {
    for (std::size_t c = first; c < last; ++c) {
      unsigned* const part_cursors = &cursors[c * parts];
      for (unsigned i = chunks.first(c); i < chunks.first(c + 1); ++i) {
        RECORD const record = record_of(i);
        parted.records[part_cursors[part_of(record)]++] = record;
      }
    }
  });
  return parted;
}

// The hash's bits mixed by a multiplication, so that keys alike in their low bits (those
// of one bucket) spread over the high bits.
constexpr unsigned mixed_hash(unsigned hash, unsigned multiplier) { return hash * multiplier; }

template <class K>
struct KTL_KEY_AT {
  K key;
  unsigned index;
};

// Marks first[index] for the first of each key's occurrences in the part, whose keys
// are in index order, and clears it for the others; slots is the work space.
template <class K, class OPS>
void mark_first_occurrences(std::span<KTL_KEY_AT<K> const> part, std::vector<unsigned>& slots, unsigned char* first) {
  auto const bits = std::clamp<unsigned>(std::bit_width(std::uint64_t{part.size()} * 2), 4, 32);
  std::uint64_t const mask = (std::uint64_t{1} << bits) - 1;
  slots.assign(mask + 1, 0);
  for (unsigned i = 0; i < part.size(); ++i) {
    KTL_KEY_AT<K> const& at = part[i];
    std::uint64_t slot = mixed_hash(OPS::hash(at.key), 0x85EBCA77u) >> (32 - bits);
    while (slots[slot] != 0 && !OPS::equal(part[slots[slot] - 1].key, at.key)) slot = (slot + 1) & mask;
    first[at.index] = slots[slot] == 0;
    if (slots[slot] == 0) slots[slot] = i + 1;
  }
}

// Indices in increasing order.
struct KTL_INDICES {
  KTL_BUFFER<unsigned> index;
  unsigned size() const { return static_cast<unsigned>(index.size()); }
};

// The indices i of [0, count) whose flags[i] is set.
inline KTL_INDICES indices_set(unsigned char const* flags, unsigned count, KTL_PARALLEL_RANGES const& parallel) {
  KTL_CHUNKS const chunks(count);
  std::vector<unsigned> offsets(std::size_t{chunks.size()} + 1, 0);
  parallel(chunks.size(), [&](std::size_t first, std::size_t last) {
    for (std::size_t c = first; c < last; ++c) {
      offsets[c + 1] = static_cast<unsigned>(std::count(flags + chunks.first(c), flags + chunks.first(c + 1), 1));
    }
  });
  for (std::size_t c = 0; c < chunks.size(); ++c) offsets[c + 1] += offsets[c];
  KTL_INDICES set{unwritten_buffer<unsigned>(offsets.back())};
  parallel(chunks.size(), [&](std::size_t first, std::size_t last) {
    for (std::size_t c = first; c < last; ++c) {
      unsigned* out = set.index.data() + offsets[c];
      for (unsigned i = chunks.first(c); i < chunks.first(c + 1); ++i)
        if (flags[i] != 0) *out++ = i;
    }
  });
  return set;
}

// Whether the keys' hashes increase strictly, and so no key repeats.
template <class K, class OPS>
bool hashes_increase(std::span<K const> keys, KTL_PARALLEL_RANGES const& parallel) {
  auto const count = static_cast<unsigned>(keys.size());
  KTL_CHUNKS const chunks(count);
  std::vector<unsigned char> increasing(chunks.size(), 1);
  parallel(chunks.size(), [&](std::size_t first, std::size_t last) {
    for (std::size_t c = first; c < last; ++c) {
      for (unsigned i = std::max(chunks.first(c), 1u); i < chunks.first(c + 1) && increasing[c] != 0; ++i)
        increasing[c] = OPS::hash(keys[i - 1]) < OPS::hash(keys[i]);
    }
  });
  return std::ranges::all_of(increasing, [](unsigned char chunk) { return chunk != 0; });
}

// The indices of the first occurrences of the keys. Unless their hashes increase, the
// keys are sorted stably into parts by their hash, so that each part holds every
// occurrence of its keys and is small enough for a table of its own in the cache.
template <class K, class OPS>
KTL_INDICES first_occurrences(std::span<K const> keys, KTL_PARALLEL_RANGES const& parallel) {
  auto const count = static_cast<unsigned>(keys.size());
  if (hashes_increase<K, OPS>(keys, parallel)) {
    KTL_INDICES all{unwritten_buffer<unsigned>(count)};
    parallel(count, [&](std::size_t first, std::size_t last) {
      for (std::size_t i = first; i < last; ++i) all.index[i] = static_cast<unsigned>(i);
    });
    return all;
  }
  unsigned const bits = std::min<unsigned>(std::bit_width(count / 4096), 12);
  auto const key_at = [&](unsigned i) { return KTL_KEY_AT<K>{keys[i], i}; };
  auto const part_of = [bits](KTL_KEY_AT<K> const& at) {
    return bits == 0 ? 0u : mixed_hash(OPS::hash(at.key), 0x9E3779B1u) >> (32 - bits);
  };
  KTL_PARTED<KTL_KEY_AT<K>> parted = part_stably<KTL_KEY_AT<K>>(count, 1u << bits, key_at, part_of, parallel);
  KTL_BUFFER<unsigned char> const first = unwritten_buffer<unsigned char>(count);
  parallel(std::size_t{1} << bits, [&](std::size_t first_part, std::size_t last_part) {
    std::vector<unsigned> slots;
    for (std::size_t p = first_part; p < last_part; ++p)
      mark_first_occurrences<K, OPS>(parted.part(p), slots, first.data());
  });
  return indices_set(first.data(), count, parallel);
}

// A table between two growths: its bucket count and the index, among the keys given,
// of the first key inserted under it.
struct KTL_GROWTH_LEVEL {
  unsigned bucket_count;
  unsigned first_index;
};

// A key on its way into the table, with its hash and its index among the keys given.
template <class K>
struct KTL_KEY_STEP {
  K key;
  unsigned hash;
  unsigned index;
};

// The order of the keys of one chain of the last level.
class KTL_CHAIN_ORDER {
 public:
  explicit KTL_CHAIN_ORDER(std::span<KTL_GROWTH_LEVEL const> levels) : m_levels(levels) {
    m_bucket_of.reserve(levels.size());
    for (KTL_GROWTH_LEVEL const& level : levels) m_bucket_of.emplace_back(level.bucket_count);
  }

  // Whether a walk meets key a before key b, both in one bucket of the last level.
  template <class K>
  bool before(KTL_KEY_STEP<K> const& a, KTL_KEY_STEP<K> const& b) const {
    if (a.index == b.index) return false;
    bool reversed = false;
    for (std::size_t level = m_levels.size() - 1;; --level) {
      if (std::max(a.index, b.index) >= m_levels[level].first_index) return (a.index > b.index) != reversed;
      // Both were in the table before this level's growth, which reversed their order.
      reversed = !reversed;
      unsigned const bucket_a = m_bucket_of[level - 1](a.hash);
      unsigned const bucket_b = m_bucket_of[level - 1](b.hash);
      if (bucket_a != bucket_b) return (bucket_a < bucket_b) != reversed;
    }
  }

 private:
  std::span<KTL_GROWTH_LEVEL const> m_levels;
  std::vector<KTL_REMAINDER> m_bucket_of;
};

// A run of buckets of the last level and their keys in walk order: bucket first_bucket + b
// holds steps [bucket_ends[b - 1], bucket_ends[b]) (from 0 for b = 0), which a walk meets
// at positions first_position onwards.
template <class K>
struct KTL_WALK_PART {
  std::size_t first_position;
  unsigned first_bucket;
  std::span<KTL_KEY_STEP<K> const> steps;
  std::span<unsigned const> bucket_ends;
};

// Hands the kept keys to write_part in the order of a walk of the table they were
// inserted into in turn, growing through the levels, a run of buckets at a time. The keys
// go stably into runs of buckets, and each run is sorted stably by bucket and then each
// bucket by chain order.
template <class K, class OPS, class WRITE_PART>
void walk_in_turn(std::span<K const> keys, KTL_INDICES const& kept, std::span<KTL_GROWTH_LEVEL const> levels,
                  WRITE_PART const& write_part, KTL_PARALLEL_RANGES const& parallel) {
  using STEP = KTL_KEY_STEP<K>;
  unsigned const bucket_count = levels.back().bucket_count;
  KTL_REMAINDER const bucket_of(bucket_count);
  unsigned const parts = std::clamp(kept.size() / 2048, 1u, 4096u);
  auto const first_bucket = [&](std::size_t part) {
    return static_cast<unsigned>((part * bucket_count + parts - 1) / parts);
  };
  auto const step = [&](unsigned i) {
    unsigned const index = kept.index[i];
    return STEP{keys[index], OPS::hash(keys[index]), index};
  };
  auto const part_of = [&](STEP const& s) {
    return static_cast<unsigned>(std::uint64_t{bucket_of(s.hash)} * parts / bucket_count);
  };
  KTL_PARTED<STEP> parted = part_stably<STEP>(kept.size(), parts, step, part_of, parallel);
  KTL_CHAIN_ORDER const order(levels);
  auto const before = [&](STEP const& a, STEP const& b) { return order.before(a, b); };
  parallel(parts, [&](std::size_t first_part, std::size_t last_part) {
    std::vector<unsigned> bounds;
    std::vector<STEP> sorted;
    for (std::size_t p = first_part; p < last_part; ++p) {
      std::span<STEP const> const part = parted.part(p);
      unsigned const lo = first_bucket(p);
      std::size_t const buckets = first_bucket(p + 1) - lo;
      // A counting sort: bounds[b] is where bucket b starts, then, once its keys are
      // placed, where it ends.
      bounds.assign(buckets + 1, 0);
      for (STEP const& s : part) ++bounds[bucket_of(s.hash) - lo + 1];
      for (std::size_t b = 1; b <= buckets; ++b) bounds[b] += bounds[b - 1];
      sorted.resize(part.size());
      for (STEP const& s : part) sorted[bounds[bucket_of(s.hash) - lo]++] = s;
      for (std::size_t b = 0, start = 0; b < buckets; start = bounds[b++]) {
        if (bounds[b] - start > 1) std::sort(sorted.begin() + start, sorted.begin() + bounds[b], before);
      }
      std::span<unsigned const> const ends(bounds.data(), buckets);
      write_part(KTL_WALK_PART<K>{parted.offsets[p], lo, sorted, ends});
    }
  });
}

}  // namespace KTL_HASH_LITE_DETAIL
