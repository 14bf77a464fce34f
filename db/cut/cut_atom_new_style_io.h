/*
 * Declares the I/O layer that family-specific classes derive from: it overrides the per-atom
 * queries and setters of CUT_ATOM_IO and leaves the making of complete I/O atoms to the derived
 * class. Properties live on the atoms and not in this object, so one instance serves many atoms.
 * Its own state is a table of default I/O standard descriptors, which the look-up by name fills on
 * first use and then reuses.
 */
#pragma once
// The per-atom I/O operations of pins of the newer layout, over the atom parameter
// store and the named parameters of dynamic atoms.
#include <memory>

#include "cut_atom_io_sys.h"

// Not copyable, because the descriptor table is held by a unique_ptr. A class that derives from it
// must override create_io_atom, as the version here only reports an internal error.
class CUT_INTERNAL_API CUT_ATOM_NEW_STYLE_IO : public CUT_ATOM_IO {
 public:
  // The family given here decides the pad-to-core chain count; the functions that make atoms use
  // their own family argument instead.
  CUT_ATOM_NEW_STYLE_IO(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family) : CUT_ATOM_IO(segment, family) {}
  ~CUT_ATOM_NEW_STYLE_IO() override;

  bool is_reserve_pin(CDB_ATOM_NODE const*) const override;
  void set_reserve_pin(CDB_ATOM_NODE*) override;
  // Takes the kind as a plain int and stores it unchecked against any list of kinds.
  void set_reserved_as(CDB_ATOM_NODE*, int) override;
  bool is_reserved_as(CDB_ATOM_NODE const*, int) const override;
  // Can return DEV_CURRENT_STRENGTH_INVALID, when the store has no strength for the atom.
  DEV_CURRENT_STRENGTH_ENUM get_current_strength_type(CDB_ATOM_NODE const*) const override;
  void set_current_strength_type(CDB_ATOM_NODE*, DEV_CURRENT_STRENGTH_ENUM) override;
  DEV_CURRENT_STRENGTH_ENUM translate_current_strength_type(DEV_IO_STANDARD_ENUM, DEV_CURRENT_STRENGTH_ENUM, DEV_PAD const*) const override;
  DEV_OCT_IMPEDANCE_MATCHING_ENUM get_oct_type(CDB_ATOM_NODE const*) const override;
  void set_oct_type(CDB_ATOM_NODE*, DEV_OCT_IMPEDANCE_MATCHING_ENUM) override;
  bool get_bus_hold(CDB_ATOM_NODE const*) const override;
  void set_bus_hold(CDB_ATOM_NODE*, bool) override;
  bool get_weak_pull_up(CDB_ATOM_NODE const*) const override;
  void set_weak_pull_up(CDB_ATOM_NODE*, bool) override;
  int get_max_num_delay_chain(CDB_ATOM_NODE const*, DB_DELAY_CHAIN_TYPE) const override;
  DEV_VOLTAGE_ENUM get_voltage_at_vref_pin(unsigned int, CDB_ATOM_NETLIST const*) const override;
  bool has_output_register(CDB_ATOM_NODE const*) const override;
  bool has_oe_register(CDB_ATOM_NODE const*) const override;
  bool has_input_register(CDB_ATOM_NODE const*) const override;
  bool output_powers_up(CDB_ATOM_NODE const*) const override;
  bool oe_powers_up(CDB_ATOM_NODE const*) const override;
  bool input_powers_up(CDB_ATOM_NODE const*) const override;
  // The three power-up setters are errors on this layout; set the level on the flip-flop atom.
  void set_output_powers_up(CDB_ATOM_NODE*, bool) override;
  void set_oe_powers_up(CDB_ATOM_NODE*, bool) override;
  void set_input_powers_up(CDB_ATOM_NODE*, bool) override;
  bool is_levelshifter_config(CDB_ATOM_NODE const*) const override;
  // These three queries accept pads only and treat any other atom as an internal error.
  bool is_hssi(CDB_ATOM_NODE*) const override;
  bool is_hssi_pos(CDB_ATOM_NODE*) const override;
  bool is_hssi_neg(CDB_ATOM_NODE*) const override;
  void set_hssi_pos(CDB_ATOM_NODE*, bool) override;
  void set_hssi_neg(CDB_ATOM_NODE*, bool) override;
  // Null when no complement is recorded or the atom is in no netlist, so check the result before
  // use.
  CDB_ATOM_NODE* get_complement_io(CDB_ATOM_NODE*) const override;
  void set_complement_io(CDB_ATOM_NODE*, CDB_ATOM_NODE*) override;
  int get_input_port_width(CDB_ATOM_NODE const*, DB_INPUT_PORT_TYPE) override;
  bool is_pll_compensated(CDB_ATOM_NODE const*) const override;
  void set_pll_compensated(CDB_ATOM_NODE*, bool) override;
  bool can_use_pad_to_core_delay_chain(CDB_ATOM_NODE const*) const override;
  // Always an internal error at this level, so call it only where a derived class overrides it.
  bool is_db_delay_chain_used(CDB_ATOM_NODE*, DB_DELAY_CHAIN_TYPE) const override;
  bool is_cga_delay_chain_used(CDB_ATOM_NODE*, CGA_UINT_DATA_ENUM) const override;
  unsigned int get_delay_chain_setting(CDB_ATOM_NODE*, CGA_UINT_DATA_ENUM) const override;
  std::string get_delay_chain_setting_string(CDB_ATOM_NODE*, CGA_UINT_DATA_ENUM) const override;
  bool is_dq(CDB_ATOM_NODE const*) const override;
  bool is_dqs(CDB_ATOM_NODE const*) const override;
  void set_dq(CDB_ATOM_NODE*, bool) override;
  void set_dqs(CDB_ATOM_NODE*, bool) override;
  // Atoms of the family's pad and buffer primitives, in no netlist.
  CDB_ATOM_NODE* create_pad_atom(MEM_SEGMENT*, IO_MODE_ENUM mode, DEV_FAMILY_ENUM family) override;
  // The segment argument is ignored by the three creation functions.
  CDB_ATOM_NODE* create_ibuf_atom(MEM_SEGMENT*, DEV_FAMILY_ENUM family) override;
  CDB_ATOM_NODE* create_obuf_atom(MEM_SEGMENT*, DEV_FAMILY_ENUM family) override;
  // The standard of the name, or its neighbour where the device offers only that.
  DEV_IO_STANDARD_ENUM get_io_standard(char const* name) override;
  // This layout's pads are made by the derived class.
  CDB_ATOM_NODE* create_io_atom(MEM_SEGMENT*, IO_MODE_ENUM, DEV_FAMILY_ENUM) override;
 private:
  // The current device's default descriptor per standard, made by the first look-up by name.
  std::unique_ptr<DEV_IO_STANDARD_DESC const*[]> m_default_io_std_descs;
};
