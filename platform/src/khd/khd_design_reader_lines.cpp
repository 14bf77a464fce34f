// The netlist's lines: cut into batches in file order, parsed ahead on helper threads,
// and built in file order on the reading thread, so the atoms, the fan-out order and
// the messages are those of reading line by line. A fault is reported when building
// reaches its line; batches parsed beyond it are dropped.
#include <tbb/global_control.h>
#include <tbb/task_arena.h>
#include <tbb/task_group.h>

#include "khd_design_reader.h"

namespace khd_reader {

namespace {

// A batch handed to helpers ends at this much text or this many lines. Parsing a batch
// takes a fraction of the time building it does, so a few batches in flight keep the
// builder fed (more only wake helpers that then wait) and their documents stay small.
// Alone, the builder parses a line at a time, into a document its cache still holds.
constexpr std::size_t BATCH_BYTES = std::size_t{16} << 10;
constexpr std::size_t BATCH_LINES = 256;
constexpr std::size_t BATCHES_AHEAD = 4;

}  // namespace

// The text of a line stays readable behind it (the next lines or the buffer's zero
// padding), as the parser needs.
void LINE_BATCH::parse() {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    PARSED_LINE& line = lines[i];
    line.error = parser.parse_into_document(documents[i], line.text.data(), line.text.size(), false).get(line.value);
  }
}

void LINE_BATCH::parse_if_unclaimed() {
  if (!claim()) return;
  parse();
  state.store(PARSED, std::memory_order_release);
  state.notify_one();
}

void LINE_BATCH::await() {
  if (claim()) {
    parse();
    state.store(PARSED, std::memory_order_relaxed);
    return;
  }
  for (int now = state.load(std::memory_order_acquire); now != PARSED; now = state.load(std::memory_order_acquire))
    state.wait(now, std::memory_order_acquire);
}

// The next lines from where cutting stands, skipping blank ones; false at the text's end.
bool DESIGN_READER::cut(LINE_BATCH& batch, std::size_t most_lines) {
  batch.lines.clear();
  std::size_t const start = m_cut;
  while (m_cut < m_text.size() && m_cut - start < BATCH_BYTES && batch.lines.size() < most_lines) {
    std::size_t const end = m_text.find('\n', m_cut);
    std::size_t const stop = end == std::string_view::npos ? m_text.size() : end;
    PARSED_LINE line;
    line.text = m_text.substr(m_cut, stop - m_cut);
    line.complete = end != std::string_view::npos;
    line.next = m_cut = line.complete ? end + 1 : m_text.size();
    line.number = ++m_cut_line;
    if (!line.text.empty() && line.text.back() == '\r') line.text.remove_suffix(1);
    if (line.text.find_first_not_of(" \t") != std::string_view::npos) batch.lines.push_back(line);
  }
  if (batch.documents.size() < batch.lines.size()) batch.documents.resize(batch.lines.size());
  return m_cut > start;
}

namespace {

// A parsed line's document, read from the cache of the thread that parsed it, is
// fetched while the line before it is built.
void prefetch(simdjson::dom::document const& document, std::size_t text_size) {
  constexpr std::size_t LINE = 64;
  char const* const tape = reinterpret_cast<char const*>(document.tape.get());
  char const* const strings = reinterpret_cast<char const*>(document.string_buf.get());
  for (std::size_t at = 0; at < std::min<std::size_t>(2 * text_size, 4096); at += LINE) __builtin_prefetch(tape + at);
  for (std::size_t at = 0; at < std::min<std::size_t>(text_size, 2048); at += LINE) __builtin_prefetch(strings + at);
}

}  // namespace

void DESIGN_READER::build(LINE_BATCH const& batch) {
  for (std::size_t i = 0; i < batch.lines.size(); ++i) {
    PARSED_LINE const& line = batch.lines[i];
    if (i + 1 < batch.lines.size()) prefetch(batch.documents[i + 1], batch.lines[i + 1].text.size());
    m_line = line.number;
    m_position = line.next;
    m_line_complete = line.complete;
    release_read_text();
    object record;
    std::string_view kind;
    m_netlist_ok = (line.error ? malformed(line.text, line.error) : as_record(line.value, record, kind)) &&
                   netlist_record(record, kind);
    if ((m_netlist_done = !m_netlist_ok || m_ended)) return;
  }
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

// Batches go round a ring: built in turn, then cut again from the text ahead and handed
// to a helper. On one thread the builder parses each batch itself.
bool DESIGN_READER::netlist_lines() {
  m_cut = m_position;
  m_cut_line = m_line;
  std::size_t const threads = std::min(static_cast<std::size_t>(tbb::this_task_arena::max_concurrency()),
                                       tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism));
  std::vector<LINE_BATCH> ring(threads > 1 ? BATCHES_AHEAD : 1);
  tbb::task_group helpers;
  auto const refill = [&](LINE_BATCH& batch) {
    if (!cut(batch, threads > 1 ? BATCH_LINES : 1)) return false;
    batch.state.store(LINE_BATCH::CUT, std::memory_order_release);
    if (threads > 1) helpers.run([&batch] { batch.parse_if_unclaimed(); });
    return true;
  };
  std::size_t queued = 0;
  while (queued < ring.size() && refill(ring[queued])) ++queued;
  for (std::size_t next = 0; queued > 0 && !m_netlist_done; next = (next + 1) % ring.size()) {
    LINE_BATCH& batch = ring[next];
    batch.await();
    build(batch);
    --queued;
    if (!m_netlist_done && refill(batch)) ++queued;
  }
  for (LINE_BATCH& batch : ring) batch.claim();  // what is still queued is not parsed
  helpers.wait();
  if (!m_netlist_ok) return false;
  if (m_ended) return true;
  m_position = m_cut;
  m_line = m_cut_line;
  return truncated();
}

}  // namespace khd_reader
