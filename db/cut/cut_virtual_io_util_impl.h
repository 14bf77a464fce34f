#pragma once
// The state and steps of virtual-pin processing behind CUT_VIRTUAL_IO_UTIL.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "ktl_hash_sys.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_ATOM_IO;
class CUT_ATOM_LEGALITY;
class HDB_ASSIGNMENT;
class HDB_INSTANCE_NAME;
class HDB_NAMESPACE;
class HDB_NAME_TABLE;
class MSG_I;
class MSG_W;

// Names hashed by id, so that walks over a map of names run in the same order in
// every process.
struct CUT_VIO_NAME_OPS {
  static unsigned hash(HDB_INSTANCE_NAME const* name);
  static constexpr bool equal(HDB_INSTANCE_NAME const* a, HDB_INSTANCE_NAME const* b) { return a == b; }
};

class CUT_INTERNAL_API CUT_VIRTUAL_IO_UTIL_IMPL {
 public:
  // Per assigned name: whether an atom matched it, and the assigned name it was
  // reached from (null for a name that carries the assignment itself).
  using ASSIGNMENT_RECORD = std::pair<bool, HDB_INSTANCE_NAME*>;
  using ASSIGNMENT_MAP = KTL_HASH<HDB_INSTANCE_NAME*, ASSIGNMENT_RECORD, CUT_VIO_NAME_OPS>;
  using NAME_TO_ASSIGNMENT_MAP = KTL_HASH<HDB_INSTANCE_NAME*, HDB_ASSIGNMENT*, CUT_VIO_NAME_OPS>;

  explicit CUT_VIRTUAL_IO_UTIL_IMPL(DEV_FAMILY_ENUM family);
  ~CUT_VIRTUAL_IO_UTIL_IMPL();
  CUT_VIRTUAL_IO_UTIL_IMPL(CUT_VIRTUAL_IO_UTIL_IMPL const&) = delete;
  CUT_VIRTUAL_IO_UTIL_IMPL& operator=(CUT_VIRTUAL_IO_UTIL_IMPL const&) = delete;

  int create_virtual_ios(DEV_FAMILY_ENUM family, CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns);
  int virtual_io_processing(CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns);
  // Keeps the warning of an ignored assignment until create_virtual_ios posts it.
  void add_ignore_warning(HDB_INSTANCE_NAME* name, MSG_W* warning);
  // Posts the kept warnings (two or more under one summary) and forgets them.
  void post_ignore_warning();

  // Finds the pins the settings mark virtual, validates them and keeps those
  // accepted in m_virtual_pins; answers how many.
  int find_virtual_ios_by_assignments(CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns);
  void get_virtual_pin_assignment_maps(HDB_NAMESPACE* ns, ASSIGNMENT_MAP& direct, ASSIGNMENT_MAP& member,
                                       NAME_TO_ASSIGNMENT_MAP& name_to_assignment);
  bool check_iname_in_assignment_maps(CDB_ATOM_NODE* atom, HDB_NAMESPACE* ns, ASSIGNMENT_MAP& direct,
                                      ASSIGNMENT_MAP& member, bool all_pins);
  bool validate_virtual_pin(CDB_ATOM_NODE* atom, HDB_INSTANCE_NAME* name);
  bool validate_virtual_pin_multi_atom_io(CDB_ATOM_NODE* atom, HDB_INSTANCE_NAME* name, HDB_NAMESPACE* ns);
  bool validate_pad_for_vio(CDB_ATOM_NODE* pad, HDB_INSTANCE_NAME* name);
  bool validate_buf_for_vio(CDB_ATOM_NODE* buffer, HDB_INSTANCE_NAME* buffer_name, HDB_INSTANCE_NAME* name);

  // False, with registered set, when an output term of the atom is registered.
  static bool check_oterm_validity(CDB_ATOM_NODE const* atom, bool& registered);
  // The user's path of a name the reader of VKM netlists made: the full path without
  // trailing "_I"s and one "~I" (removed tells whether any went) and without its
  // top-level part.
  static std::string remove_I_from_end_of_vkm_atom(HDB_INSTANCE_NAME const* name, bool* removed);
  // The user's name of an atom: the name its reader-free path finds below the
  // namespace's action-point tree, else its own instance name.
  static HDB_INSTANCE_NAME* get_atom_name(CDB_ATOM_NODE const* atom, HDB_NAMESPACE* ns);

  // The logic cell standing in for an accepted pin: appends the pin and its buffer to
  // replaced and the cell to created, and a line naming the pin to info when given.
  void create_virtual_pin(CDB_ATOM_NODE* pin, bool single, std::vector<CDB_ATOM_NODE*>& created,
                          std::vector<CDB_ATOM_NODE*>& replaced, MSG_I* info);
  // Checks the atoms of m_virtual_pins, and the atoms driving them and driven by them,
  // each once; answers whether all are legal. m_virtual_pins is empty afterwards.
  bool legality_check_atom_netlist(CDB_ATOM_NETLIST* netlist, HDB_NAMESPACE* ns);
  bool virtual_check_node(CDB_ATOM_NODE* atom, CUT_ATOM_LEGALITY* legality, bool* non_wysiwyg);

  // Strategies by family: make the logic cell, and finish it for an input or an output.
  CDB_ATOM_NODE* make_new_DU_lcell(bool registered);
  CDB_ATOM_NODE* make_new_WY_lcell(bool registered);
  void set_DEFAULT_input(CDB_ATOM_NODE* lcell);
  void set_PELLOR_input(CDB_ATOM_NODE* lcell);
  // A wire or inverter of data input 2 taking over the buffer input's driver (or the
  // driver given, without an input), or the constant the input reads.
  void set_DEFAULT_output(CDB_ATOM_NODE* lcell, CDB_ATOM_ITERM* iterm, CDB_ATOM_OTERM* driving_oterm);
  void set_PELLOR_output(CDB_ATOM_NODE* lcell, CDB_ATOM_ITERM* iterm, CDB_ATOM_OTERM* driving_oterm);

  // Real pads and buffers in place of the virtual logic cells, and back.
  bool remove_virtual_ios(CDB_ATOM_NETLIST* netlist);
  void add_back_virtual_ios(CDB_ATOM_NETLIST* netlist);
  // The buffer made for the logic cell: the one that carries the cell's own name object.
  CDB_ATOM_NODE* get_real_io(CDB_ATOM_NODE* lcell) const;

  // Single virtual logic cells; the caller adds them to a netlist.
  CDB_ATOM_OTERM* create_vio_input(HDB_INSTANCE_NAME* name);
  CDB_ATOM_NODE* create_vio_output(HDB_INSTANCE_NAME* name, CDB_ATOM_OTERM* driver);
  bool connect_clock_to_vio(CDB_ATOM_NODE* vio, CDB_ATOM_OTERM* clock);
  CDB_ATOM_OTERM* find_clock_for_vio(CDB_ATOM_NODE* vio);
  static DB_INPUT_PORT_TYPE get_pad_iport_for_vio(CDB_ATOM_NODE const* atom);
  static DB_OUTPUT_PORT_TYPE get_pad_oport_for_vio(CDB_ATOM_NODE const* atom);
  static bool is_inverted(CDB_ATOM_NODE const* vio);
  // The output of a virtual cell: the combinational one of an lcell_comb, else the register's.
  static DB_OUTPUT_PORT_TYPE get_lcell_output_port(CDB_ATOM_NODE const* lcell);

  DEV_FAMILY_ENUM get_family() const { return m_family; }
  DEV_FAMILY_ENUM get_base_family() const { return m_base_family; }
  bool family_supports_virtual_pins() const { return m_family_supports_virtual_pins; }
  bool is_force_register() const { return m_force_register; }
  bool is_new_family_lcell() const { return m_new_family_lcell; }
  bool is_multi_atom_io() const { return m_multi_atom_io; }
  std::vector<CDB_ATOM_NODE*> const& get_virtual_pins() const { return m_virtual_pins; }
  std::size_t get_ignore_warning_count() const { return m_ignore_warnings.size(); }
  bool are_vios_in_netlist() const { return m_vios_in_netlist; }
  std::vector<CDB_ATOM_NODE*> const& get_real_ios() const { return m_real_ios; }
  std::vector<CDB_ATOM_NODE*> const& get_vio_feeders() const { return m_vio_feeders; }

 private:
  void add_assignments_for_hname(HDB_INSTANCE_NAME* name, HDB_INSTANCE_NAME* root, ASSIGNMENT_MAP& direct,
                                 ASSIGNMENT_MAP& member, HDB_ASSIGNMENT* assignment,
                                 NAME_TO_ASSIGNMENT_MAP& name_to_assignment);
  void add_member_assignments_for_hname(HDB_INSTANCE_NAME* owner, HDB_INSTANCE_NAME* name, HDB_INSTANCE_NAME* root,
                                        ASSIGNMENT_MAP& member);
  HDB_INSTANCE_NAME* target_name(HDB_ASSIGNMENT const& assignment, HDB_NAMESPACE* ns);
  void report_unused_assignments(ASSIGNMENT_MAP const& direct, NAME_TO_ASSIGNMENT_MAP const& name_to_assignment);
  // Keeps the refusal's warning, after its debug line.
  void refuse(char const* debug_format, HDB_INSTANCE_NAME const* name, MSG_W* warning);
  bool has_output_enable(CDB_ATOM_NODE const* obuf) const;
  bool has_termination_control(CDB_ATOM_NODE const* obuf) const;
  void accept(CDB_ATOM_NODE* pin);
  void set_lcell_info(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* pin, HDB_INSTANCE_NAME* name, CDB_ATOM_OTERM** out,
                      bool registered);
  void set_lutmask(CDB_ATOM_NODE* pin, CDB_ATOM_NODE* lcell, CDB_ATOM_OTERM* lcell_out, CDB_ATOM_OTERM* clock);
  void add_info_message(HDB_INSTANCE_NAME* name, bool is_input, MSG_I* parent);
  void remove_replaced_atoms(std::vector<CDB_ATOM_NODE*> const& replaced) const;
  void add_created_atoms(CDB_ATOM_NETLIST* netlist, std::vector<CDB_ATOM_NODE*> const& created,
                         CUT_ATOM_LEGALITY& legality) const;

  // The stand-in cell's name, marks and flags, shared by the pin conversion and single cells.
  void mark_virtual_lcell(CDB_ATOM_NODE* lcell, HDB_INSTANCE_NAME* name);

  // Removal and restoration (cut_virtual_io_restore.cpp).
  void pre_processing_setup(DEV_FAMILY_ENUM base_family);
  bool find_virtual_ios_and_clocks(CDB_ATOM_NETLIST* netlist);
  bool is_virtual_lcell(CDB_ATOM_NODE const* atom) const;
  void detach_clock(CDB_ATOM_NODE* lcell);
  CDB_ATOM_NODE* create_and_connect_io(CDB_ATOM_NODE* lcell);
  CDB_ATOM_NODE* make_new_DUSKAVEL_io(bool is_input);
  CDB_ATOM_NODE* make_new_KESTRAMO_io(bool is_input);
  CDB_ATOM_NODE* make_new_WYVREL_io(bool is_input);
  CDB_ATOM_NODE* make_no_io(bool is_input);
  CDB_ATOM_NODE* make_new_CUT_UTIL_io(DEV_FAMILY_ENUM family, bool is_input);
  void set_generic_io_info(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer);
  void set_input_io_info(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer);
  void set_output_io_info(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer);
  void record_feeder(CDB_ATOM_NODE* lcell);
  static DB_OUTPUT_PORT_TYPE get_proper_io_output_port_type(CDB_ATOM_NODE const* atom);
  static DB_INPUT_PORT_TYPE get_iport_for_vio(CDB_ATOM_NODE const* atom);
  void BELLCREST_style_invert_iterm(CDB_ATOM_ITERM* io_term, CDB_ATOM_ITERM* le_term, CDB_ATOM_NODE* lcell,
                                    CDB_ATOM_OTERM* le_out);
  void none_BELLCREST_style_invert_iterm(CDB_ATOM_ITERM* io_term, CDB_ATOM_ITERM* le_term, CDB_ATOM_NODE* lcell,
                                         CDB_ATOM_OTERM* le_out);
  void no_invert_iterm(CDB_ATOM_ITERM* io_term, CDB_ATOM_ITERM* le_term, CDB_ATOM_NODE* lcell,
                       CDB_ATOM_OTERM* le_out);
  void add_real_ios(CDB_ATOM_NETLIST* netlist);
  void reconnect_clock(CDB_ATOM_NODE* lcell);
  void reconnect_virtual_input(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer);
  void reconnect_virtual_output(CDB_ATOM_NODE* lcell, CDB_ATOM_NODE* buffer);
  void dump_netlist(CDB_ATOM_NETLIST* netlist, char const* file_name) const;
  // Destroys the logic cells and feeders that a removal left outside any netlist.
  void destroy_detached_cells();

  // Single cells and the clock search (cut_virtual_io_single.cpp).
  CDB_ATOM_NODE* create_vio(HDB_INSTANCE_NAME* name, bool registered);
  CDB_ATOM_OTERM* begin_clock_search_for_atom(CDB_ATOM_NODE* atom);
  CDB_ATOM_OTERM* find_clock_for_atom(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>& visited);
  CDB_ATOM_OTERM* check_for_pll(CDB_ATOM_OTERM* clock);
  void clock_adjust_none(CDB_ATOM_ITERM* clock);

  using MAKE_IO = CDB_ATOM_NODE* (CUT_VIRTUAL_IO_UTIL_IMPL::*)(bool is_input);
  using INVERT_ITERM = void (CUT_VIRTUAL_IO_UTIL_IMPL::*)(CDB_ATOM_ITERM* io_term, CDB_ATOM_ITERM* le_term,
                                                          CDB_ATOM_NODE* lcell, CDB_ATOM_OTERM* le_out);
  using CLOCK_ADJUST = void (CUT_VIRTUAL_IO_UTIL_IMPL::*)(CDB_ATOM_ITERM* clock);
  using MAKE_LCELL = CDB_ATOM_NODE* (CUT_VIRTUAL_IO_UTIL_IMPL::*)(bool registered);
  using SET_INPUT = void (CUT_VIRTUAL_IO_UTIL_IMPL::*)(CDB_ATOM_NODE* lcell);
  using SET_OUTPUT = void (CUT_VIRTUAL_IO_UTIL_IMPL::*)(CDB_ATOM_NODE* lcell, CDB_ATOM_ITERM* iterm,
                                                        CDB_ATOM_OTERM* driving_oterm);

  using CLOCK_MAP = KTL_HASH<CDB_ATOM_NODE*, CDB_ATOM_OTERM*>;

  MAKE_IO m_make_io = nullptr;
  INVERT_ITERM m_invert_iterm = nullptr;
  MAKE_LCELL m_make_lcell = nullptr;
  CLOCK_ADJUST m_clock_adjust = &CUT_VIRTUAL_IO_UTIL_IMPL::clock_adjust_none;
  SET_INPUT m_set_input = &CUT_VIRTUAL_IO_UTIL_IMPL::set_DEFAULT_input;
  SET_OUTPUT m_set_output = &CUT_VIRTUAL_IO_UTIL_IMPL::set_DEFAULT_output;
  // Clock found for an atom by the clock search; null is "no clock". Never emptied.
  CLOCK_MAP m_clock_cache;
  // The clock that fed each virtual logic cell before its removal. Never emptied.
  CLOCK_MAP m_vio_clocks;
  bool m_family_supports_virtual_pins = true;
  bool m_force_register = false;
  bool m_new_family_lcell = false;
  bool m_multi_atom_io = false;
  std::vector<CDB_ATOM_NODE*> m_virtual_pins;
  DEV_FAMILY_ENUM m_family;
  DEV_FAMILY_ENUM m_base_family;
  std::vector<std::unique_ptr<MSG_W>> m_ignore_warnings;
  std::unique_ptr<CUT_ATOM_IO> m_io_util;
  // Names of assignment targets that name no instance of the design (patterns, or
  // names the design lacks), for one search.
  std::unique_ptr<HDB_NAME_TABLE> m_target_names;

  // lcell_comb atoms feeding a virtual input cell: they leave and return with it.
  std::vector<CDB_ATOM_NODE*> m_vio_feeders;
  // The buffer made for each cell of m_virtual_pins, in the same order.
  std::vector<CDB_ATOM_NODE*> m_real_ios;
  bool m_vios_in_netlist = true;
  // A virtual input cell with this many fan-ins keeps its fan-outs at removal.
  std::uint32_t m_restore_fanin_count = 0;
  bool m_can_restore = true;
  bool m_fix_pin_names = false;
};
