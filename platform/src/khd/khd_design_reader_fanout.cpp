// Fan-out of the design file: connections read, then made once every atom exists.
#include "khd_design_reader.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <atomic>

namespace khd_reader {

bool DESIGN_READER::fanout(element e, CDB_ATOM_OTERM& term) {
  array targets;
  if (!list(e, "fanout", targets)) return false;
  for (element t : targets) {
    array list;
    DB_INPUT_PORT_TYPE port{};
    std::int64_t target = 0, index = 0;
    if (t.get_array().get(list) || list.size() != 3) return fail_atom("a fan-out is [atom, input port type, index]");
    ITEMS const parts(list);
    if (!integer(parts.at[0], "a fan-out's atom", 1, std::numeric_limits<std::uint32_t>::max(), target) ||
        !port_name(parts.at[1], "a fan-out's port type", port) ||
        !integer(parts.at[2], "a fan-out's index", 0, 65535, index))
      return false;
    m_fanouts.push_back(PENDING_FANOUT{&term, {static_cast<std::uint32_t>(target), static_cast<std::uint16_t>(port),
                                       static_cast<std::uint16_t>(index)}});
  }
  return true;
}

// The input term a fan-out names, or null when the design has no such term.
CDB_ATOM_ITERM* DESIGN_READER::target_of(PENDING_FANOUT const& f) const {
  if (f.ref.target >= m_atoms.size()) return nullptr;
  return m_atoms[f.ref.target]->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(f.ref.port), f.ref.index);
}

FANOUT_REF DESIGN_READER::ref_of(CDB_ATOM_ITERM const& iterm) const {
  auto const atom = std::find(m_atoms.begin(), m_atoms.end(), iterm.get_atom());
  return FANOUT_REF{static_cast<std::uint32_t>(atom - m_atoms.begin()), static_cast<std::uint16_t>(iterm.get_port_type()),
                    iterm.get_port_index()};
}

bool DESIGN_READER::fail_fanout(std::size_t fanout, std::string const& what) {
  FANOUT_REF const& f = m_fanouts[fanout].ref;
  auto const after = std::upper_bound(m_atom_first_fanouts.begin() + 1, m_atom_first_fanouts.end(), fanout);
  m_atom_id = static_cast<std::uint32_t>(after - m_atom_first_fanouts.begin() - 1);
  m_line = m_atom_lines[m_atom_id];
  std::string const input = std::string(dsym_enum_to_string(static_cast<DB_INPUT_PORT_TYPE>(f.port))) + "[" +
                            std::to_string(f.index) + "] of atom " + std::to_string(f.target);
  if (what == "missing atom")
    return fail_atom(std::string("an output drives atom ") + std::to_string(f.target) + ", which the design does not have");
  if (what == "missing input") return fail_atom("an output drives input " + input + ", which that atom does not have");
  return fail_atom("input " + input + " " + what);
}

// Finds the input term of each fan-out, in atom order, on several threads where the
// thread limit allows; answers the first fan-out in file order whose term is missing
// (the count when none is). A fan-out whose term is found holds it from then on.
std::size_t DESIGN_READER::resolve_targets(std::vector<std::uint32_t> const& by_target) {
  std::size_t const count = by_target.size();
  std::atomic<std::size_t> first_bad = count;
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count, 1 << 14), [&](tbb::blocked_range<std::size_t> const& part) {
    // The records are visited out of their order, so the ones a few steps ahead are fetched early.
    constexpr std::size_t AHEAD = 8;
    std::size_t bad = count;
    for (std::size_t k = part.begin(); k < part.end(); ++k) {
      if (k + AHEAD < part.end()) __builtin_prefetch(&m_fanouts[by_target[k + AHEAD]], 1);
      std::uint32_t const i = by_target[k];
      if (CDB_ATOM_ITERM* iterm = target_of(m_fanouts[i])) {
        m_fanouts[i].iterm = iterm;
      } else {
        bad = std::min<std::size_t>(bad, i);
      }
    }
    for (std::size_t seen = first_bad.load(); bad < seen && !first_bad.compare_exchange_weak(seen, bad);) {
    }
  });
  return first_bad.load();
}

// Connects the output terms to the input terms they drive, in the stored order.
// Input terms are looked up in atom order, which follows memory, and then linked in
// file order, so the lists keep their order.
bool DESIGN_READER::connect() {
  std::size_t const count = m_fanouts.size();
  std::vector<std::uint32_t> by_target(count);
  {
    std::vector<std::uint32_t> start(m_atoms.size() + 1, 0);
    for (PENDING_FANOUT const& f : m_fanouts) ++start[std::min<std::size_t>(f.ref.target, m_atoms.size())];
    std::uint32_t sum = 0;
    for (std::uint32_t& s : start) sum += std::exchange(s, sum);
    for (std::uint32_t i = 0; i < count; ++i)
      by_target[start[std::min<std::size_t>(m_fanouts[i].ref.target, m_atoms.size())]++] = i;
  }
  std::size_t const first_bad = resolve_targets(by_target);
  if (first_bad < count)
    return fail_fanout(first_bad, m_fanouts[first_bad].ref.target >= m_atoms.size() ? "missing atom" : "missing input");
  std::vector<std::uint32_t>().swap(by_target);
  auto const fail_at = [&](std::size_t i, char const* what) {
    m_fanouts[i].ref = ref_of(*m_fanouts[i].iterm);
    return fail_fanout(i, what);
  };
  constexpr std::size_t AHEAD = 8;
  for (std::size_t i = 0; i < count; ++i) {
    // The terms ahead, and the atoms of those a little less far ahead, whose netlists
    // count the connection.
    if (i + AHEAD < count) __builtin_prefetch(m_fanouts[i + AHEAD].iterm, 1);
    if (i + AHEAD / 2 < count) m_fanouts[i + AHEAD / 2].iterm->get_atom()->prefetch_netlist();
    CDB_ATOM_ITERM* iterm = m_fanouts[i].iterm;
    if (iterm->get_source(CDB_TRAVERSE::RAW)) return fail_at(i, "is driven twice");
    if (iterm->is_tied_to_constant()) return fail_at(i, "is tied to a constant and driven");
    m_fanouts[i].oterm->insert_fanout(iterm);
  }
  return true;
}

}  // namespace khd_reader
