// The netlist's lines: cut in batches in file order, decoded on several threads, and
// built in file order, so the atoms, the fan-out order and the messages follow the file.
// Decoding turns an atom record into a compact record the building thread only copies
// from (handing it parsed JSON documents instead was measured slower: it then read every
// document from another core's cache).
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_pipeline.h>
#include <tbb/task_arena.h>

#include <mutex>

#include "khd_design_reader.h"

namespace khd_reader {

namespace {

constexpr std::size_t BATCH_BYTES = std::size_t{128} << 10;

// Batches in flight, reused so their arrays keep their room.
class BATCH_POOL {
 public:
  LINE_BATCH* take() {
    std::lock_guard lock(m_mutex);
    if (m_free.empty()) return m_all.emplace_back(std::make_unique<LINE_BATCH>()).get();
    LINE_BATCH* batch = m_free.back();
    m_free.pop_back();
    return batch;
  }
  void give_back(LINE_BATCH* batch) {
    std::lock_guard lock(m_mutex);
    m_free.push_back(batch);
  }

 private:
  std::mutex m_mutex;
  std::vector<std::unique_ptr<LINE_BATCH>> m_all;
  std::vector<LINE_BATCH*> m_free;
};

}  // namespace

void LINE_BATCH::clear() {
  records.clear();
  atoms.clear();
  params.clear();
  terms.clear();
  fanouts.clear();
  routing.clear();
  texts.clear();
  lines = 0;
}

// The next batch of whole lines from where cutting stands; false at the text's end.
bool DESIGN_READER::cut(LINE_BATCH& batch) {
  if (m_cut >= m_text.size() || m_netlist_done.load(std::memory_order_relaxed)) return false;
  std::size_t stop = std::min(m_text.size(), m_cut + BATCH_BYTES);
  if (stop < m_text.size()) {
    std::size_t const end = m_text.find('\n', stop);
    stop = end == std::string_view::npos ? m_text.size() : end + 1;
  }
  batch.begin = m_cut;
  batch.end = m_cut = stop;
  return true;
}

// Cuts the batch's lines (a batch ends at a line end or at the text's end); the text of a line stays readable behind it (the next lines
// or the buffer's zero padding), as the parser needs.
void LINE_DECODER::decode(std::string_view text, LINE_BATCH& batch) {
  batch.clear();
  for (std::size_t at = batch.begin; at < batch.end;) {
    std::size_t const end = text.find('\n', at);
    std::size_t const stop = end == std::string_view::npos ? batch.end : end;
    DECODED_LINE line;
    line.text = text.substr(at, stop - at);
    line.complete = end != std::string_view::npos;
    line.next = at = line.complete ? end + 1 : stop;
    line.number = ++batch.lines;
    if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
    if (line.text.find_first_not_of(" \t") == std::string_view::npos) continue;
    element value;
    object record;
    if (!m_parser.parse(line.text.data(), line.text.size(), false).get(value) && !value.get_object().get(record) &&
        record.size() != 0 && (*record.begin()).key == khd_member::ATOM) {
      line.atom = static_cast<std::uint32_t>(batch.atoms.size());
      line.decoded = atom(record, batch);
    }
    batch.records.push_back(line);
  }
}

// Names are placed by a hash of the whole table, so the place of a name a few records
// ahead is fetched early. Only a parent made already is looked up: parents are made in
// file order, as building makes them.
void DESIGN_READER::prefetch_name(LINE_BATCH const& batch, DECODED_LINE const& line) const {
  if (!line.decoded || !batch.atoms[line.atom].named) return;
  DECODED_ATOM const& a = batch.atoms[line.atom];
  std::string_view const path = batch.text_at(a.name, a.name_size);
  std::size_t const cut = path.rfind(HDB_INSTANCE_NAME::SEPARATOR);
  HDB_NAME_TABLE const& names = *m_state->get_name_table();
  HDB_INSTANCE_NAME const* parent = names.get_root();
  if (cut != std::string_view::npos) {
    auto const found = m_parents.find(path.substr(0, cut));
    if (found == m_parents.end()) return;
    parent = found->second;
  }
  if (!path.empty()) names.prefetch_child(parent, path.substr(cut + 1));
}

// The batch is built holding the atom store, which then takes no lock for each atom,
// term and link (nothing here waits for another thread).
void DESIGN_READER::build(LINE_BATCH const& batch) {
  CDB_ATOM_BUILD_SCOPE const scope;
  constexpr std::size_t AHEAD = 8;
  for (std::size_t i = 0; i < batch.records.size(); ++i) {
    DECODED_LINE const& line = batch.records[i];
    if (i + AHEAD < batch.records.size()) prefetch_name(batch, batch.records[i + AHEAD]);
    if (m_netlist_done.load(std::memory_order_relaxed)) return;
    m_line = m_built_lines + line.number;
    m_position = line.next;
    m_line_complete = line.complete;
    release_read_text();
    m_netlist_ok = build_line(batch, line);
    if (!m_netlist_ok || m_ended) m_netlist_done = true;
  }
  m_built_lines += batch.lines;
}

bool DESIGN_READER::build_line(LINE_BATCH const& batch, DECODED_LINE const& line) {
  if (line.decoded && !m_constraints_begun) {
    ++m_records;
    return build_atom(batch, batch.atoms[line.atom]);
  }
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

bool DESIGN_READER::netlist_lines() {
  m_cut = m_position;
  m_built_lines = m_line;
  BATCH_POOL pool;
  tbb::enumerable_thread_specific<LINE_DECODER> decoders;
  auto const tokens = static_cast<std::size_t>(2 * tbb::this_task_arena::max_concurrency());
  tbb::parallel_pipeline(
      tokens,
      tbb::make_filter<void, LINE_BATCH*>(tbb::filter_mode::serial_in_order,
                                          [&](tbb::flow_control& control) -> LINE_BATCH* {
                                            LINE_BATCH* batch = pool.take();
                                            if (cut(*batch)) return batch;
                                            pool.give_back(batch);
                                            control.stop();
                                            return nullptr;
                                          }) &
          tbb::make_filter<LINE_BATCH*, LINE_BATCH*>(tbb::filter_mode::parallel,
                                                     [&](LINE_BATCH* batch) {
                                                       decoders.local().decode(m_text, *batch);
                                                       return batch;
                                                     }) &
          tbb::make_filter<LINE_BATCH*, void>(tbb::filter_mode::serial_in_order, [&](LINE_BATCH* batch) {
            build(*batch);
            pool.give_back(batch);
          }));
  if (!m_netlist_ok) return false;
  if (m_ended) return true;
  m_position = m_text.size();
  m_line = m_built_lines;
  return truncated();
}

}  // namespace khd_reader
