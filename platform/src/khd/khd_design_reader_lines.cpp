// The netlist's lines: cut in batches in file order, decoded on several threads, and
// built in file order (a batch of plain atoms made on another thread from what was
// taken for it in file order), so the atoms, the fan-out order and the messages follow
// the file.
// Decoding turns an atom record into a compact record the building thread only copies
// from (handing it parsed JSON documents instead was measured slower: it then read every
// document from another core's cache).
#include <tbb/enumerable_thread_specific.h>
#include <tbb/global_control.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "khd_design_reader_checks.h"

namespace khd_reader {

namespace {

constexpr std::size_t BATCH_BYTES = std::size_t{128} << 10;
// A batch keeps up to this much room in each of its lists for the batches it is reused
// for; the room a long line took (a fan-out of the whole design) goes back.
constexpr std::size_t KEPT_BYTES = 4 * BATCH_BYTES;

// Empties the list, giving back its room beyond KEPT_BYTES.
template <class LIST>
void clear_list(LIST& list) {
  if (list.capacity() * sizeof(typename LIST::value_type) > KEPT_BYTES) LIST().swap(list);
  else list.clear();
}

}  // namespace

// The arena's threads, within the process's limit (an arena does not shrink to a
// tbb::global_control limit set after it was made).
std::size_t usable_threads() {
  auto const arena = static_cast<std::size_t>(tbb::this_task_arena::max_concurrency());
  return std::min(arena, tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
}

void LINE_BATCH::clear() {
  clear_list(records);
  clear_list(atoms);
  clear_list(params);
  clear_list(terms);
  clear_list(fanouts);
  clear_list(routing);
  clear_list(texts);
  lines = 0;
  built = finished = 0;
  bulk = false;
  first_line = taken = complete = 0;
  clear_list(ids);
  clear_list(names);
  clear_list(param_runs);
  clear_list(slot_runs);
  clear_list(term_numbers);
  clear_list(made);
  refused_param = NONE;
  made_all = false;
  fault = nullptr;
}

namespace {

// Where the first line starting at or after `at` starts (the text's size when none does):
// lines start after a line end, and the netlist's first line where cutting began.
std::size_t line_start_from(std::string_view text, std::size_t at) {
  if (at == 0) return 0;
  std::size_t const end = text.find('\n', at - 1);
  return end == std::string_view::npos ? text.size() : end + 1;
}

}  // namespace

// The next batch's part of the text from where cutting stands, to the end of its last
// line when `to_line_end`; else the thread decoding the batch finds its lines
// (find_lines), so that cutting does not read the text ahead of the decoding threads.
// False at the text's end.
bool DESIGN_READER::cut(LINE_BATCH& batch, bool to_line_end) {
  if (m_cut >= m_text.size() || m_netlist_done) return false;
  batch.begin = m_cut;
  batch.end = m_cut = std::min(m_text.size(), m_cut + BATCH_BYTES);
  if (to_line_end) batch.end = m_cut = line_start_from(m_text, m_cut);
  return true;
}

// A part cut without finding its line ends becomes the lines that start in it. A line
// longer than a part leaves the batches of the parts after its start empty.
void LINE_BATCH::find_lines(std::string_view text) {
  begin = line_start_from(text, begin);
  end = std::max(begin, line_start_from(text, end));
}

// Cuts the batch's lines (a batch ends at a line end or at the text's end) and decodes
// them. A record of the writer's shape is scanned from where its line starts, which finds
// the line's end too; any other line is cut first. The text of a line stays readable
// behind it (the next lines or the buffer's zero padding), as the parser needs.
void LINE_DECODER::decode(std::string_view text, LINE_BATCH& batch) {
  batch.clear();
  char const* const end = text.data() + batch.end;
  for (std::size_t at = batch.begin; at < batch.end;) {
    DECODED_LINE line;
    line.number = ++batch.lines;
    line.atom = static_cast<std::uint32_t>(batch.atoms.size());
    BATCH_SIZES const before(batch);
    char const* const scanned = m_ways == PARSE_ONLY ? nullptr : scan(text.data() + at, end, batch);
    if (scanned && scanned < end && *scanned == '\n') {
      line.text = text.substr(at, static_cast<std::size_t>(scanned - text.data()) - at);
      line.next = at += line.text.size() + 1;
      line.decoded = true;
      batch.records.push_back(line);
      continue;
    }
    std::size_t const line_end = text.find('\n', at);
    std::size_t const stop = line_end == std::string_view::npos ? batch.end : line_end;
    line.text = text.substr(at, stop - at);
    line.complete = line_end != std::string_view::npos;
    line.next = at = line.complete ? line_end + 1 : stop;
    if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
    // A record scanned and then a carriage return, or the text's end.
    line.decoded = scanned == line.text.data() + line.text.size();
    if (!line.decoded) before.restore(batch);
    if (line.text.find_first_not_of(" \t") == std::string_view::npos) continue;
    if (!line.decoded) line.decoded = m_ways != SCAN_ONLY && parse(line.text, batch);
    batch.records.push_back(line);
  }
  batch.bulk = m_bulk && builds_in_bulk(batch);
}

// Names are placed by a hash of the whole table, so the place of a name a few records
// ahead is fetched early. Only a parent made already is looked up: parents are made in
// file order, as building makes them. Answers the parent found, for building to reuse.
HDB_INSTANCE_NAME* DESIGN_READER::prefetch_name(LINE_BATCH const& batch, DECODED_LINE const& line) const {
  if (!line.decoded || !batch.atoms[line.atom].named) return nullptr;
  DECODED_ATOM const& a = batch.atoms[line.atom];
  HDB_NAME_TABLE& names = *m_state->get_name_table();
  HDB_INSTANCE_NAME* const parent =
      a.parent_size == 0 ? names.get_root() : m_parents.find(batch.text_at(a.name, a.parent_size), a.parent_hash);
  if (parent && a.name_size != 0) names.prefetch_child(parent, a.short_name_hash);
  return parent;
}

// The batch is built holding the atom store, which then takes no lock for each atom,
// term and link. A record built from its text first waits for the finishing, which
// takes neither of the store's locks.
void DESIGN_READER::build(LINE_BATCH& batch) {
  CDB_ATOM_BUILD_SCOPE const scope;
  batch.made_iterms.resize(batch.terms.size());
  batch.made_oterms.resize(batch.terms.size());
  if (m_finish_later) m_unfinished.push_back(&batch);
  each_record(batch, [&](DECODED_LINE const& line) { return build_line(batch, line); });
}

template <class RECORD>
void DESIGN_READER::each_record(LINE_BATCH& batch, RECORD const& record) {
  constexpr std::size_t AHEAD = 8;
  HDB_INSTANCE_NAME* parents[2 * AHEAD] = {};  // found when prefetching, by record
  for (std::size_t i = 0; i < batch.records.size(); ++i) {
    DECODED_LINE const& line = batch.records[i];
    if (i + AHEAD < batch.records.size())
      parents[(i + AHEAD) % (2 * AHEAD)] = prefetch_name(batch, batch.records[i + AHEAD]);
    if (m_netlist_done) return;
    m_line = m_built_lines + line.number;
    m_position = line.next;
    m_line_complete = line.complete;
    m_known_parent = i >= AHEAD ? parents[i % (2 * AHEAD)] : nullptr;
    release_read_text();
    m_netlist_ok = record(line);
    if (!m_netlist_ok || m_ended) m_netlist_done = true;
  }
  m_built_lines += batch.lines;
}

// With several threads, a batch of decoded atoms of the plain sort is taken for in file
// order here and its atoms made on another thread; any other batch is built here once
// the atoms before it are made.
void DESIGN_READER::build_batch(LINE_BATCH& batch) {
  if (!batch.bulk || m_constraints_begun || m_netlist_done) {
    join_bulk();
    build(batch);
    return;
  }
  check_batch(batch);
  m_bulk.push_back(&batch);
  {
    std::lock_guard const lock(m_taking_mutex);
    m_to_take.push_back(&batch);
    if (std::exchange(m_taking, true)) return;
  }
  m_building.run([this] { m_faults.keep(thrown_by([this] { take_in_turn(); })); });
}

void DESIGN_READER::check_batch(LINE_BATCH& batch) {
  batch.first_line = m_built_lines;
  if (m_finish_later) m_unfinished.push_back(&batch);
  each_record(batch, [&](DECODED_LINE const& line) {
    ++m_records;
    return check_atom(batch, batch.atoms[line.atom]);
  });
}

// The batches checked are taken for one after another, on one thread at a time,
// holding the atom store, which then hands out ids, numbers and runs with no lock; each
// batch's atoms are made as soon as it is taken for.
void DESIGN_READER::take_in_turn() {
  CDB_ATOM_BUILD_SCOPE const scope;
  for (;;) {
    LINE_BATCH* batch = nullptr;
    {
      std::lock_guard const lock(m_taking_mutex);
      if (m_took == m_to_take.size()) {
        m_to_take.clear();
        m_took = 0;
        m_taking = false;
        return;
      }
      batch = m_to_take[m_took++];
    }
    take_atoms(*batch);
    m_building.run([this, batch] {
      batch->fault = thrown_by([this, batch] { make_atoms(*batch); });
      CDB_ATOM_BULK_BUILD::chain(*m_state->get_atom_netlist(), batch->made);
      std::atomic_ref(batch->made_all).store(true, std::memory_order_release);
    });
  }
}

void DESIGN_READER::join_bulk() {
  if (m_bulk.empty()) return;
  m_building.wait();
  append_bulk(m_bulk.size());
}

// The making of these batches was handed out while the group after them was checked,
// so waiting for it seldom spins. A fault taking for them may leave one never made:
// building stops, and join_bulk appends what was made.
void DESIGN_READER::join_earlier_bulk() {
  for (std::size_t i = 0; i < m_bulk_earlier; ++i)
    while (!std::atomic_ref(m_bulk[i]->made_all).load(std::memory_order_acquire)) {
      if (faulted()) return;
      std::this_thread::yield();
    }
  append_bulk(m_bulk_earlier);
}

// The first `count` batches of m_bulk, all made but those a fault taking for them left.
void DESIGN_READER::append_bulk(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    LINE_BATCH& batch = *m_bulk[i];
    if (!std::atomic_ref(batch.made_all).load(std::memory_order_acquire)) continue;
    CDB_ATOM_BULK_BUILD::append(*m_state->get_atom_netlist(), batch.made);
    if (batch.refused_param == LINE_BATCH::NONE && !batch.fault) continue;
    if (!batch.made.empty()) give_back_unmade(batch);
    if (!m_bulk_refused) refused_in_bulk(batch);
    m_bulk_refused = true;
  }
  m_bulk.erase(m_bulk.begin(), m_bulk.begin() + static_cast<std::ptrdiff_t>(count));
  m_bulk_earlier = m_bulk.size();
}

// The first fault in file order is the one reported: a fault taking for a later atom
// may have been reported already. A fault making the atoms stopped at the last made.
void DESIGN_READER::refused_in_bulk(LINE_BATCH& batch) {
  std::size_t const atom = batch.made.empty() ? 0 : batch.made.size() - 1;  // refused, or being made
  if (atom < batch.records.size()) {
    m_atom_id = batch.atoms[atom].id;
    m_line = batch.first_line + batch.records[atom].number;
  }
  m_error.clear();
  m_short_of_memory.clear();
  if (batch.fault) {
    fail_short_of(batch.fault);
  } else {
    DECODED_PARAM const& p = batch.params[batch.refused_param];
    refused(batch.text_at(p.text, p.key_size));
  }
  m_netlist_ok = false;
  m_netlist_done = true;
}

bool DESIGN_READER::build_line(LINE_BATCH& batch, DECODED_LINE const& line) {
  if (line.decoded && !m_constraints_begun) {
    ++m_records;
    return build_atom(batch, batch.atoms[line.atom]);
  }
  settle_finishing();
  element value;
  object record;
  std::string_view kind;
  simdjson::error_code const error = m_parser.parse(line.text.data(), line.text.size(), false).get(value);
  return (error ? malformed(line.text, error) : as_record(value, record, kind)) && netlist_record(record, kind);
}

// Atom records, then constraint records, then the end record and nothing after it.
bool DESIGN_READER::netlist_record(object record, std::string_view kind) {
  if (kind == khd_member::ATOM && !m_constraints_begun) return atom(record);
  if (kind == khd_member::CONSTRAINTS) {
    m_constraints_begun = true;
    std::string reason;
    return khd_format::read_constraint_record(record, m_state->get_atom_netlist(), m_atoms, reason) || fail(reason);
  }
  if (kind != khd_member::END) return fail("expected an \"atom\" or \"end\" record, found \"" + std::string(kind) + "\"");
  m_ended = true;
  return end(record);
}

// Finishes every atom built so far. The batch being built stays listed: more of its
// atoms may be built after this.
void DESIGN_READER::settle_finishing() {
  m_finishing.wait();
  for (LINE_BATCH* batch : m_unfinished) finish_atoms(*batch);
  if (!m_unfinished.empty()) m_unfinished.erase(m_unfinished.begin(), m_unfinished.end() - 1);
  m_unfinished_earlier = 0;
}

// Their atoms are all made and joined; they are finished in file order, after those
// handed before.
void DESIGN_READER::finish_earlier() {
  m_finishing.wait();
  if (m_netlist_ok && m_unfinished_earlier > 0) {
    auto const earlier = m_unfinished.begin() + static_cast<std::ptrdiff_t>(m_unfinished_earlier);
    m_finishing.run([this, built = std::vector<LINE_BATCH*>(m_unfinished.begin(), earlier)] {
      m_faults.keep(thrown_by([&] {
        for (LINE_BATCH* batch : built) finish_atoms(*batch);
      }));
    });
    m_unfinished.erase(m_unfinished.begin(), earlier);
  }
  m_unfinished_earlier = m_unfinished.size();
}

// Batches are decoded a group at a time on oneTBB threads while the calling thread
// builds the group before, so the ordered part of building stays on one thread and
// finds its tables (names, free lists) in its own cache (building on whichever thread a
// pipeline gives it was measured slower); the atoms of its plain batches are made on
// oneTBB threads. A group's made atoms are joined, and the group handed to finishing
// on another thread, once the next group is checked and the one after it decoded, so
// the calling thread seldom waits for the making. A group is decoded into the batches
// of the group four before, whose finishing is done. The first four groups are decoded
// at once, so that the threads have work while the first group waits for a long line;
// meanwhile another thread sizes the tables and the calling thread decodes the batches
// of the first group no thread has taken (waiting in the task group would run the
// newest tasks of its queue, the last group's).
bool DESIGN_READER::netlist_lines() {
  m_cut = m_position;
  m_built_lines = m_line;
  std::size_t const threads = usable_threads();
  if (threads == 1) return netlist_lines_in_turn();
  constexpr std::size_t GROUPS = 4;
  // Two batches a thread, up to eight threads: more batches in flight raised the load's
  // peak and were measured slower, as the calling thread checks and joins them in turn.
  constexpr std::size_t MOST_IN_GROUP = 16;
  std::size_t const group_size = std::min(2 * threads, MOST_IN_GROUP);
  std::vector<std::unique_ptr<LINE_BATCH>> groups[GROUPS];
  for (auto& group : groups)
    for (std::size_t i = 0; i < group_size; ++i) group.push_back(std::make_unique<LINE_BATCH>());
  // The decoders come from the heap, not from oneTBB's scalable allocator: that one kept
  // what each load's decoders freed, and the process grew by it from load to load.
  using DECODERS = tbb::enumerable_thread_specific<LINE_DECODER, std::allocator<LINE_DECODER>>;
  DECODERS decoders(LINE_DECODER::SCAN_THEN_PARSE, true);
  tbb::task_group decoding[GROUPS];  // by group
  std::size_t counts[GROUPS] = {};   // the batches cut into each group
  // A batch whose decoding throws is decoded still, carrying the fault to its building.
  auto decode = [this, &decoders](LINE_BATCH& batch) {
    if (std::atomic_ref(batch.claimed).exchange(true, std::memory_order_acq_rel)) return;
    batch.lines = 0;
    batch.fault = thrown_by([&] {
      batch.find_lines(m_text);
      decoders.local().decode(m_text, batch);
    });
    std::atomic_ref(batch.decoded).store(true, std::memory_order_release);
  };
  // Once the group's earlier decoding is done (the first group's tasks may not have run).
  auto decode_next = [&](std::size_t g) {
    decoding[g].wait();
    std::vector<std::unique_ptr<LINE_BATCH>> const& group = groups[g];
    std::size_t& cut_count = counts[g] = 0;
    for (; cut_count < group_size && cut(*group[cut_count], false); ++cut_count) {
      LINE_BATCH& batch = *group[cut_count];
      batch.claimed = batch.decoded = false;
      decoding[g].run([&decode, &batch] { decode(batch); });
    }
  };
  tbb::task_group sizing;
  // A fault on this thread stops building where it stands; every task ends before the
  // batches, the decoders and the task groups go.
  m_faults.keep(thrown_by([&] {
    sizing.run([this] { m_faults.keep(thrown_by([this] { reserve_tables(); })); });
    for (std::size_t g = 0; g < GROUPS; ++g) decode_next(g);
    for (std::size_t i = 0; i < counts[0]; ++i) decode(*groups[0][i]);
    for (std::size_t i = 0; i < counts[0]; ++i)
      while (!std::atomic_ref(groups[0][i]->decoded).load(std::memory_order_acquire)) std::this_thread::yield();
    sizing.wait();
    finish_later(true);
    for (std::size_t round = 0, g = 0; counts[g] > 0; ++round, g = (g + 1) % GROUPS) {
      std::size_t const next = (g + 1) % GROUPS;
      if (round + 1 >= GROUPS) decode_next(next);
      for (std::size_t i = 0; i < counts[g] && build_decoded(*groups[g][i]); ++i) build_batch(*groups[g][i]);
      // Waiting, the calling thread runs the newest tasks of its own queue: finishing
      // handed on before the wait would be run here.
      decoding[next].wait();
      join_earlier_bulk();
      finish_earlier();
    }
  }));
  faulted();
  for (tbb::task_group& group : decoding) group.wait();
  sizing.wait();
  m_faults.keep(thrown_by([this] {
    join_bulk();
    m_unfinished_earlier = m_unfinished.size();
    finish_earlier();
  }));
  m_building.wait();
  m_finishing.wait();
  m_releasing.wait();
  m_unfinished.clear();
  finish_later(false);
  return netlist_end();
}

// Whether the batch, decoded, is to be built: not once a fault happened, nor when its
// decoding threw, which refuses the line it stopped at.
bool DESIGN_READER::build_decoded(LINE_BATCH const& batch) {
  if (faulted()) return false;
  if (!batch.fault) return true;
  m_line = m_built_lines + std::max<std::uint32_t>(batch.lines, 1);
  m_netlist_ok = false;
  m_netlist_done = true;
  return fail_short_of(batch.fault);
}

bool DESIGN_READER::faulted() {
  if (!m_faults.happened()) return false;
  m_netlist_ok = false;
  m_netlist_done = true;
  return true;
}

// On one thread each batch is built as soon as it is decoded, while its records are in
// the cache.
bool DESIGN_READER::netlist_lines_in_turn() {
  LINE_BATCH batch;
  m_faults.keep(thrown_by([&] {
    reserve_tables();
    LINE_DECODER decoder;
    while (cut(batch, true)) {
      decoder.decode(m_text, batch);
      build(batch);
    }
  }));
  return netlist_end();
}

// Where the netlist's lines leave the reading: its end record, a fault, or the text's end.
bool DESIGN_READER::netlist_end() {
  if (m_faults.happened()) return fail_short_of(m_faults.first());
  if (!m_netlist_ok) return false;
  if (m_ended) return true;
  m_position = m_text.size();
  m_line = m_built_lines;
  return truncated();
}

}  // namespace khd_reader
