#pragma once
// A PLL group: one conversion of the generic PLL atoms that share a feedback clock into
// the atoms of one family PLL. The constructor checks the generic PLL and collects the
// group (its master on the feedback net and the others); `main` runs the subclass's five
// family steps in order; the destructor destroys the generic PLLs that were replaced.
// The members below the lookups are the tools the subclasses rebuild a generic PLL with.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "cal/cal_pll_settings.h"
#include "cga/cga_interface.h"
#include "dsym/dsym_enums.h"
#include "hdb/acf_variables.h"
#include "hdb/big_time.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CDB_CHIP_DB_ENTRY;
class CUT_ATOM_LEGALITY;

// Brings the atom's time parameter to the unit; false when the value left its unit class.
bool cut_generic_pll_group_fix_frequency_units(CDB_ATOM_NODE* atom, CGA_TIME_DATA_ENUM id, BIG_TIME::TIME_UNIT unit);

class CUT_GENERIC_PLL_GROUP {
 public:
  explicit CUT_GENERIC_PLL_GROUP(CDB_ATOM_NODE* generic_pll_atom_node);
  virtual ~CUT_GENERIC_PLL_GROUP();
  CUT_GENERIC_PLL_GROUP(CUT_GENERIC_PLL_GROUP const&) = delete;
  CUT_GENERIC_PLL_GROUP& operator=(CUT_GENERIC_PLL_GROUP const&) = delete;

  // The family atom create_nodes made, or null when it made none (nothing else runs).
  CDB_ATOM_NODE* main();

 protected:
  virtual CDB_ATOM_NODE* create_nodes() = 0;
  virtual void move_parameters() = 0;
  virtual void move_ports() = 0;
  virtual void connect_ports() = 0;
  virtual void set_parameters() = 0;

  void update_atom_maps(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_atom_node);
  // Queues the atom for the destructor to destroy; an atom already queued stays queued once.
  void delete_node(CDB_ATOM_NODE* atom_node);

  // Entry `index` of the key's entries in insertion order; null past the last.
  CDB_ATOM_NODE* get_generic_pll_atom_node(CDB_ATOM_BASIC_TYPE atom_basic_type, unsigned index) const;
  CDB_ATOM_NODE* get_generic_pll_atom_node(CDB_ATOM_TYPE atom_type, unsigned index) const;
  CDB_ATOM_NODE* get_generic_pll_atom_node(unsigned family_atom_id, unsigned index) const;
  CDB_ATOM_NODE* get_generic_pll_atom_node(CDB_ATOM_NODE const* family_atom_node, unsigned index) const;
  CDB_ATOM_NODE* get_family_atom_node(CDB_ATOM_BASIC_TYPE atom_basic_type, unsigned index) const;
  CDB_ATOM_NODE* get_family_atom_node(CDB_ATOM_TYPE atom_type, unsigned index) const;
  CDB_ATOM_NODE* get_family_atom_node(unsigned generic_atom_id, unsigned index) const;
  CDB_ATOM_NODE* get_family_atom_node(CDB_ATOM_NODE const* generic_pll_atom_node, unsigned index) const;

  // Brings the group's frequencies to legal values after a unit fix failed.
  void adjust_refclk_and_output_frequencies();

  // Widths of a port of the atom's primitive.
  static unsigned get_port_size(CDB_ATOM_NODE const* atom_node, DB_INPUT_PORT_TYPE port_type);
  static unsigned get_port_size(CDB_ATOM_NODE const* atom_node, DB_OUTPUT_PORT_TYPE port_type);
  // An input counts as connected when tied to a constant (atom form) or driven by an
  // atom; the term form counts a constant tie as unconnected. An output counts when it
  // has fan-out.
  static bool is_port_connected(CDB_ATOM_NODE const* atom_node, DB_INPUT_PORT_TYPE port_type, std::uint16_t index);
  static bool is_port_connected(CDB_ATOM_ITERM const* iterm);
  static bool is_port_connected(CDB_ATOM_OTERM const* oterm);
  static bool is_port_connected(CDB_ATOM_NODE const* atom_node, DB_OUTPUT_PORT_TYPE port_type, std::uint16_t index);
  // Whether the output drives, across hierarchy boundaries, an atom of the basic type.
  static bool is_port_connected_to_type(CDB_ATOM_OTERM const* oterm, CDB_ATOM_BASIC_TYPE basic_type);

  // Copies a parameter of the generic atom to the family atom (one id for both, or the
  // generic atom's id and the family atom's).
  static void move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                             CGA_INT_DATA_ENUM data_enum);
  static void move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CGA_INT_DATA_ENUM generic_pll_data_enum,
                             CDB_ATOM_NODE* family_pll_atom_node, CGA_INT_DATA_ENUM family_pll_data_enum);
  static void move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                             CGA_TIME_DATA_ENUM data_enum);
  static void move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CGA_TIME_DATA_ENUM generic_pll_data_enum,
                             CDB_ATOM_NODE* family_pll_atom_node, CGA_TIME_DATA_ENUM family_pll_data_enum);
  static void move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                             CGA_BOOL_DATA_ENUM data_enum);
  static void move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CGA_BOOL_DATA_ENUM generic_pll_data_enum,
                             CDB_ATOM_NODE* family_pll_atom_node, CGA_BOOL_DATA_ENUM family_pll_data_enum);
  static void move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                             CGA_STRING_DATA_ENUM data_enum);
  static void move_parameter(CDB_ATOM_NODE* generic_pll_atom_node, CGA_STRING_DATA_ENUM generic_pll_data_enum,
                             CDB_ATOM_NODE* family_pll_atom_node, CGA_STRING_DATA_ENUM family_pll_data_enum);

  // Copies the generic atom's option of the variable onto the family atom's name.
  static void duplicate_option_on_atom_name(CDB_ATOM_NODE const* generic_pll_atom_node,
                                            CDB_ATOM_NODE const* family_pll_atom_node, ACF_VARIABLE_TYPE_ENUM variable);
  // The output's assignment of a boolean or enumeration variable as text; false when it has none.
  static bool get_acf_value_as_string(ACF_VARIABLE_TYPE_ENUM variable, CDB_ATOM_OTERM* oterm, std::string* value);
  // Recreates the assignments of the variable on the generic atom's outputs as
  // generated assignments to the family atom.
  static void move_assignment(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_NODE* family_pll_atom_node,
                              ACF_VARIABLE_TYPE_ENUM variable);

  // A family atom of the type named after the generic atom, recorded in the maps.
  CDB_ATOM_NODE* create_node(CDB_ATOM_NODE* generic_pll_atom_node, CDB_ATOM_TYPE atom_type);
  // Connects the target's input to the source's output, making the terms missing.
  static void connect_port(CDB_ATOM_NODE* source_atom_node, DB_OUTPUT_PORT_TYPE output_port_type,
                           std::uint16_t output_unordered_index, CDB_ATOM_NODE* target_atom_node,
                           DB_INPUT_PORT_TYPE input_port_type, std::uint16_t input_unordered_index);
  // Moves the generic input's connection onto the family input; false when it has none.
  static bool move_port(CDB_ATOM_NODE* generic_pll_atom_node, DB_INPUT_PORT_TYPE generic_pll_port_type,
                        std::uint16_t generic_pll_unordered_index, CDB_ATOM_NODE* family_pll_atom_node,
                        DB_INPUT_PORT_TYPE family_pll_port_type, std::uint16_t family_pll_unordered_index);
  // Moves the generic output's fan-out onto the family output; false when it has none
  // (an output counter gets an unconnected output all the same).
  static bool move_port(CDB_ATOM_NODE* generic_pll_atom_node, DB_OUTPUT_PORT_TYPE generic_pll_port_type,
                        std::uint16_t generic_pll_unordered_index, CDB_ATOM_NODE* family_pll_atom_node,
                        DB_OUTPUT_PORT_TYPE family_pll_port_type, std::uint16_t family_pll_unordered_index);

  // Steps the family groups share.
  // Writes a step's line to the debug channel at the groups' trace level.
  static void trace_step(char const* line);
  // Traces an atom the walk of the feedback source's fan-out meets.
  static void trace_feedback_fanout(CDB_ATOM_NODE const* atom);
  // Walks the output clock's destinations, tracing each; answers how many there were.
  static std::size_t trace_output_clock_fanout(CDB_ATOM_OTERM* outclk);
  // Moves the master's locked output, then each listed one, onto the family atom's port;
  // whether any of them moved.
  static bool move_locked_ports(CDB_ATOM_NODE* master, std::list<CDB_ATOM_OTERM*> const& locked_oterms,
                                CDB_ATOM_NODE* family_pll_atom_node, DB_OUTPUT_PORT_TYPE family_pll_port_type);
  // The warning that no locked output of the group is connected, naming the master.
  static void post_locked_missing_warning(CDB_ATOM_NODE const* master);
  // Writes the calculator's preferred VCO frequency for the master and the counters (at
  // most nine) onto the family atom; without one it stays; a refused write is the
  // internal error of the text.
  static void set_vco_clock_frequency(CDB_ATOM_NODE const* master, std::span<CDB_ATOM_NODE const* const> counters,
                                      CDB_ATOM_NODE* family_pll_atom_node, char const* refused_write_text);

  // Writes the block's register settings in table order, each its calculator's first
  // legal value; a row without one leaves its parameter; a refused write is the internal
  // error naming the row.
  static void write_register_settings(CAL_PLL_BLOCK block, CDB_ATOM_NODE* atom);

  template <class KEY>
  using ATOM_MAP = std::multimap<KEY, CDB_ATOM_NODE*, std::greater<KEY>>;

  ATOM_MAP<std::uint32_t> m_generic_pll_atom_node_by_id;
  ATOM_MAP<std::uint32_t> m_family_atom_node_by_id;
  ATOM_MAP<CDB_ATOM_BASIC_TYPE> m_family_atom_node_by_basic_type;
  ATOM_MAP<CDB_ATOM_BASIC_TYPE> m_generic_pll_atom_node_by_basic_type;
  ATOM_MAP<CDB_ATOM_TYPE> m_family_atom_node_by_type;
  ATOM_MAP<CDB_ATOM_TYPE> m_generic_pll_atom_node_by_type;
  CDB_ATOM_NODE* m_master_generic_pll_atom_node = nullptr;
  std::vector<CDB_ATOM_NODE*> m_other_generic_pll_atom_nodes;
  std::vector<CDB_ATOM_NODE*> m_nodes_to_remove;
  CDB_CHIP_DB_ENTRY* m_chip_db_entry = nullptr;
  // Owned, so an internal error in the constructor does not leave it current.
  std::unique_ptr<CUT_ATOM_LEGALITY> m_atom_legality;

 private:
  CDB_ATOM_NODE* find_master(CDB_ATOM_OTERM* feedback_source, CDB_ATOM_NODE* generic_pll_atom_node) const;
  bool collect_group(CDB_ATOM_OTERM* feedback_source, CDB_ATOM_NODE* generic_pll_atom_node);
  static void post_port_not_connected(char const* port, CDB_ATOM_NODE const* generic_pll_atom_node);
  void debug_master_inputs() const;
};
