#pragma once
// Boolean equations as the equation files write them: an ordered list of cells, each a
// text, a named sub-equation the cell owns, or a reference to an output term.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDB_ATOM_ITERM;
class CDB_ATOM_OTERM;
class CDB_EQN_INFO;

class CDB_EQN_CELL {
 public:
  enum MODE { TEXT = 0, SUB_EQUATION = 1, OTERM = 2, FIN = 3 };

  // A cell of no content (mode FIN).
  CDB_EQN_CELL();
  explicit CDB_EQN_CELL(std::string text);
  CDB_EQN_CELL(CDB_ATOM_OTERM const* oterm, std::string name);
  // A copy of a sub-equation cell owns a copy of the sub-equation.
  CDB_EQN_CELL(CDB_EQN_CELL const& other);
  CDB_EQN_CELL(CDB_EQN_CELL&& other) noexcept;
  CDB_EQN_CELL& operator=(CDB_EQN_CELL const& other);
  CDB_EQN_CELL& operator=(CDB_EQN_CELL&& other) noexcept;
  ~CDB_EQN_CELL();

  MODE get_mode() const { return m_mode; }
  // The text of a text cell; empty for the other modes.
  std::string const& get_string() const { return m_mode == TEXT ? m_text : s_no_name; }
  // The sub-equation or the output term; false, giving null, for a cell of another mode.
  bool get_ptr(CDB_EQN_INFO** sub) const;
  bool get_ptr(CDB_ATOM_OTERM const** oterm) const;
  // The name a sub-equation or output-term cell was given; empty for the other modes.
  std::string const& get_collapsed_name() const { return m_mode == TEXT ? s_no_name : m_text; }
  // Whether the cell was appended as a global signal (push_back_global).
  bool is_global() const { return m_global; }
  void set_global(bool global) { m_global = global; }

  void set_string(std::string text);
  void set_ptr(CDB_ATOM_OTERM const* oterm, std::string name);
  // The cell refers to `sub` under `name` and owns it from now on.
  void replace_with_sub_equation(CDB_EQN_INFO* sub, std::string name);

 private:
  static std::string const s_no_name;
  void clear();
  MODE m_mode = FIN;
  bool m_global = false;
  std::string m_text;  // a text cell's text, else the name it was given
  CDB_ATOM_OTERM const* m_oterm = nullptr;
  std::unique_ptr<CDB_EQN_INFO> m_sub;
};

// A literal of a product term: an input term (null for the constant VCC) and whether
// it is read inverted.
struct CDB_PTERM_LITERAL_USAGE {
  CDB_ATOM_ITERM* iterm = nullptr;
  bool inverted = false;
};

class CDB_EQN_INFO {
 public:
  // The output term that drives an input term, as the equation's builder reads it.
  using SOURCE_RESOLVER = std::function<CDB_ATOM_OTERM const*(CDB_ATOM_ITERM const*)>;
  using CELLS = std::vector<CDB_EQN_CELL>;

  CDB_EQN_INFO() = default;
  CDB_EQN_INFO(CDB_EQN_INFO const&) = default;
  CDB_EQN_INFO(CDB_EQN_INFO&&) noexcept = default;
  CDB_EQN_INFO& operator=(CDB_EQN_INFO const&) = default;
  CDB_EQN_INFO& operator=(CDB_EQN_INFO&&) noexcept = default;

  void push_back(CDB_EQN_CELL cell) { m_cells.push_back(std::move(cell)); }
  // Appends the cell marked as a global signal or not; an inverted one follows a "!".
  void push_back_global(CDB_EQN_CELL cell, bool global, bool inverted);
  // Appends "VCC" or "GND" by `is_vcc`. The port's default constant and the flag are
  // what the callers know of the term; the text does not depend on them.
  void push_back_vcc_or_gnd(bool is_vcc, bool port_default, bool flag);
  // Moves every cell of `source` to the end of this equation, leaving `source` empty.
  void splice_back(CDB_EQN_INFO& source);

  bool empty() const { return m_cells.empty(); }
  std::size_t size() const { return m_cells.size(); }
  // The cells in list order.
  CELLS::const_iterator begin() const { return m_cells.begin(); }
  CELLS::const_iterator end() const { return m_cells.end(); }
  CELLS const& cells() const { return m_cells; }

  // Empty until set.
  SOURCE_RESOLVER const& get_source_resolver() const { return m_resolver; }
  void set_source_resolver(SOURCE_RESOLVER resolver) { m_resolver = std::move(resolver); }

 private:
  CELLS m_cells;
  SOURCE_RESOLVER m_resolver;
};
