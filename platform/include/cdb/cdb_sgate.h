#pragma once
// Gates of the synthesis netlist, as far as the DSP utilities ask them: a gate, its
// input and output terms in the order they were made, and a WYSIWYG gate's primitive
// parameters by WYS_PARAM_TYPE, and the instance names of gates and output terms. No
// design file holds gates; CDB_SGATE_TEST_BUILDER makes them. A gate owns its terms;
// the builder owns its gates.
#include <memory>
#include <utility>
#include <vector>

#include "dsym/dsym_enums.h"
#include "wys/wys_info.h"

class CDB_SGATE_NODE;
class CDB_SGATE_OTERM;
class HDB_INSTANCE_NAME;
class CDB_SGATE_WYSIWYG_GENERIC;

class CDB_SGATE_ITERM {
 public:
  CDB_SGATE_ITERM(CDB_SGATE_NODE* gate, DB_INPUT_PORT_TYPE port, int index) : m_gate(gate), m_port(port), m_index(index) {}

  CDB_SGATE_NODE* get_gate() const { return m_gate; }
  DB_INPUT_PORT_TYPE get_port_type() const { return m_port; }
  int get_literal_index() const { return m_index; }
  // Driven by an output term, or tied to a constant.
  bool is_connected() const { return m_source != nullptr || m_constant; }
  // The constant mark: tied to GND when also inverted, else to VCC.
  bool is_constant() const { return m_constant; }
  bool is_inverted() const { return m_inverted; }
  CDB_SGATE_OTERM* get_source() const { return m_source; }
  // The input of the enclosing level this term is fed through; null for none.
  CDB_SGATE_ITERM* get_parent_input() const { return m_parent; }

 private:
  friend class CDB_SGATE_TEST_BUILDER;

  CDB_SGATE_NODE* m_gate;
  DB_INPUT_PORT_TYPE m_port;
  int m_index;
  CDB_SGATE_OTERM* m_source = nullptr;
  CDB_SGATE_ITERM* m_parent = nullptr;
  bool m_constant = false;
  bool m_inverted = false;
};

class CDB_SGATE_OTERM {
 public:
  CDB_SGATE_OTERM(CDB_SGATE_NODE* gate, DB_OUTPUT_PORT_TYPE port, int index) : m_gate(gate), m_port(port), m_index(index) {}

  CDB_SGATE_NODE* get_gate() const { return m_gate; }
  DB_OUTPUT_PORT_TYPE get_port_type() const { return m_port; }
  int get_literal_index() const { return m_index; }
  // Drives at least one input term.
  bool is_connected() const { return !m_fanouts.empty(); }
  std::vector<CDB_SGATE_ITERM*> const& get_fanouts() const { return m_fanouts; }
  // The instance the term is named after; null for none.
  HDB_INSTANCE_NAME* get_instance_name() const { return m_name; }

 private:
  friend class CDB_SGATE_TEST_BUILDER;

  CDB_SGATE_NODE* m_gate;
  DB_OUTPUT_PORT_TYPE m_port;
  int m_index;
  std::vector<CDB_SGATE_ITERM*> m_fanouts;
  HDB_INSTANCE_NAME* m_name = nullptr;
};

class CDB_SGATE_NODE {
 public:
  virtual ~CDB_SGATE_NODE() = default;
  CDB_SGATE_NODE(CDB_SGATE_NODE const&) = delete;
  CDB_SGATE_NODE& operator=(CDB_SGATE_NODE const&) = delete;

  // Whether the gate is a WYSIWYG primitive; only those have a WYSIWYG type and parameters.
  bool is_wysiwyg() const { return m_wysiwyg; }
  CDB_WYSIWYG_TYPE get_wysiwyg_type() const { return m_type; }
  // The gate as a WYSIWYG primitive; null for any other gate.
  CDB_SGATE_WYSIWYG_GENERIC* as_wysiwyg();
  CDB_SGATE_WYSIWYG_GENERIC const* as_wysiwyg() const;

  // The terms in the order they were made, connected or not.
  std::vector<std::unique_ptr<CDB_SGATE_ITERM>> const& get_iterms() const { return m_iterms; }
  std::vector<std::unique_ptr<CDB_SGATE_OTERM>> const& get_oterms() const { return m_oterms; }
  // The gate's output: its first output term, null for none.
  CDB_SGATE_OTERM* get_oterm() const { return m_oterms.empty() ? nullptr : m_oterms.front().get(); }
  // The design instance the gate is; null for none.
  HDB_INSTANCE_NAME* get_instance_name() const { return m_name; }

 protected:
  CDB_SGATE_NODE(bool wysiwyg, CDB_WYSIWYG_TYPE type) : m_wysiwyg(wysiwyg), m_type(type) {}

 private:
  friend class CDB_SGATE_TEST_BUILDER;

  bool m_wysiwyg;
  CDB_WYSIWYG_TYPE m_type;
  std::vector<std::unique_ptr<CDB_SGATE_ITERM>> m_iterms;
  std::vector<std::unique_ptr<CDB_SGATE_OTERM>> m_oterms;
  HDB_INSTANCE_NAME* m_name = nullptr;
};

class CDB_SGATE_WYSIWYG : public CDB_SGATE_NODE {
 public:
  // The first term of the port with the literal index; null when the gate has none.
  CDB_SGATE_ITERM* get_iterm_by_type(DB_INPUT_PORT_TYPE port, int index = 0) const;
  CDB_SGATE_OTERM* get_oterm_by_type(DB_OUTPUT_PORT_TYPE port, int index = 0) const;

 protected:
  explicit CDB_SGATE_WYSIWYG(CDB_WYSIWYG_TYPE type) : CDB_SGATE_NODE(true, type) {}
};

// A WYSIWYG gate with its primitive parameters. A parameter never set reads 0 (false).
class CDB_SGATE_WYSIWYG_GENERIC : public CDB_SGATE_WYSIWYG {
 public:
  explicit CDB_SGATE_WYSIWYG_GENERIC(CDB_WYSIWYG_TYPE type) : CDB_SGATE_WYSIWYG(type) {}

  int get_param_int(WYS_PARAM_TYPE type) const;
  bool get_param_bool(WYS_PARAM_TYPE type) const { return get_param_int(type) != 0; }
  // False, with nothing set, for the bound WYS_MAX_PARAM_TYPE or a type outside the enumeration.
  bool set_param_int(WYS_PARAM_TYPE type, int value);
  bool set_param_bool(WYS_PARAM_TYPE type, bool value) { return set_param_int(type, value ? 1 : 0); }

 private:
  std::vector<std::pair<WYS_PARAM_TYPE, int>> m_params;  // sorted by type
};

// Whether the input, or an input of an enclosing level it is fed through, is connected.
bool cdb_is_parent_connected(CDB_SGATE_ITERM const* input);

// Makes gates and their connections for tests; owns the gates it makes.
class CDB_SGATE_TEST_BUILDER {
 public:
  CDB_SGATE_WYSIWYG_GENERIC* add_wysiwyg(CDB_WYSIWYG_TYPE type);
  // A gate that is no WYSIWYG primitive.
  CDB_SGATE_NODE* add_gate();

  CDB_SGATE_ITERM* add_iterm(CDB_SGATE_NODE* gate, DB_INPUT_PORT_TYPE port, int index);
  CDB_SGATE_OTERM* add_oterm(CDB_SGATE_NODE* gate, DB_OUTPUT_PORT_TYPE port, int index);
  // Terms 0 to width - 1 of the port, unconnected.
  void add_iterms(CDB_SGATE_NODE* gate, DB_INPUT_PORT_TYPE port, int width);
  void add_oterms(CDB_SGATE_NODE* gate, DB_OUTPUT_PORT_TYPE port, int width);

  void connect(CDB_SGATE_OTERM* source, CDB_SGATE_ITERM* input);
  // The constant mark; GND also sets the inversion mark.
  void tie_to_vcc(CDB_SGATE_ITERM* input);
  void tie_to_gnd(CDB_SGATE_ITERM* input);
  void set_inverted(CDB_SGATE_ITERM* input, bool inverted);
  void set_parent_input(CDB_SGATE_ITERM* input, CDB_SGATE_ITERM* parent);
  void set_instance_name(CDB_SGATE_NODE* gate, HDB_INSTANCE_NAME* name);
  void set_instance_name(CDB_SGATE_OTERM* output, HDB_INSTANCE_NAME* name);

 private:
  std::vector<std::unique_ptr<CDB_SGATE_NODE>> m_gates;
};
