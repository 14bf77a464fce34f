/*
 * Builds equations as a row of cells, each holding text, an output term or a nested equation that
 * the cell owns. The mode says which of these counts, and the setters drop the old content before
 * they set the new. An equation grows at its end, by pushing cells or by taking over those of
 * another.
 */
#include "cdb/cdb_eqn_info.h"

std::string const CDB_EQN_CELL::s_no_name;

CDB_EQN_CELL::CDB_EQN_CELL() = default;
CDB_EQN_CELL::CDB_EQN_CELL(std::string text) : m_mode(TEXT), m_text(std::move(text)) {}
CDB_EQN_CELL::CDB_EQN_CELL(CDB_ATOM_OTERM const* oterm, std::string name)
    : m_mode(OTERM), m_text(std::move(name)), m_oterm(oterm) {}

// Copies a nested equation in full, since each cell owns its own; the output term is only pointed
// to, so both cells share it.
CDB_EQN_CELL::CDB_EQN_CELL(CDB_EQN_CELL const& other)
    : m_mode(other.m_mode),
      m_global(other.m_global),
      m_text(other.m_text),
      m_oterm(other.m_oterm),
      m_sub(other.m_sub ? std::make_unique<CDB_EQN_INFO>(*other.m_sub) : nullptr) {}
CDB_EQN_CELL::CDB_EQN_CELL(CDB_EQN_CELL&& other) noexcept = default;
CDB_EQN_CELL& CDB_EQN_CELL::operator=(CDB_EQN_CELL&& other) noexcept = default;
CDB_EQN_CELL::~CDB_EQN_CELL() = default;

CDB_EQN_CELL& CDB_EQN_CELL::operator=(CDB_EQN_CELL const& other) {
  // The copy is complete before anything is overwritten, so a source nested inside this cell's own
  // sub-equation is still read whole.
  if (this != &other) *this = CDB_EQN_CELL(other);
  return *this;
}

bool CDB_EQN_CELL::get_ptr(CDB_EQN_INFO** sub) const {
  *sub = m_mode == SUB_EQUATION ? m_sub.get() : nullptr;
  return m_mode == SUB_EQUATION;
}

bool CDB_EQN_CELL::get_ptr(CDB_ATOM_OTERM const** oterm) const {
  *oterm = m_mode == OTERM ? m_oterm : nullptr;
  return m_mode == OTERM;
}

// Leaves mode and text alone: each caller sets both afterwards.
void CDB_EQN_CELL::clear() {
  m_oterm = nullptr;
  m_sub.reset();
}

void CDB_EQN_CELL::set_string(std::string text) {
  clear();
  m_mode = TEXT;
  m_text = std::move(text);
}

void CDB_EQN_CELL::set_ptr(CDB_ATOM_OTERM const* oterm, std::string name) {
  clear();
  m_mode = OTERM;
  m_oterm = oterm;
  m_text = std::move(name);
}

void CDB_EQN_CELL::replace_with_sub_equation(CDB_EQN_INFO* sub, std::string name) {
  // Taken first: `sub` may be this cell's own sub-equation.
  std::unique_ptr<CDB_EQN_INFO> owned(sub != m_sub.get() ? sub : m_sub.release());
  clear();
  m_mode = SUB_EQUATION;
  m_sub = std::move(owned);
  m_text = std::move(name);
}

void CDB_EQN_INFO::push_back_global(CDB_EQN_CELL cell, bool global, bool inverted) {
  if (inverted) push_back(CDB_EQN_CELL("!"));
  cell.set_global(global);
  push_back(std::move(cell));
}

void CDB_EQN_INFO::push_back_vcc_or_gnd(bool is_vcc, bool, bool) { push_back(CDB_EQN_CELL(is_vcc ? "VCC" : "GND")); }

void CDB_EQN_INFO::splice_back(CDB_EQN_INFO& source) {
  // The source ends empty, so splicing an equation onto itself would lose its cells.
  if (&source == this) return;
  m_cells.reserve(m_cells.size() + source.m_cells.size());
  for (CDB_EQN_CELL& cell : source.m_cells) m_cells.push_back(std::move(cell));
  source.m_cells.clear();
}
