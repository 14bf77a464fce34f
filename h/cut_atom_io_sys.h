#pragma once
// The I/O utility: an abstract interface, one object per device family from the
// factory, answers per-atom I/O questions; the class also holds static operations over
// the atoms of a pin. A pin of the newer layout is a pad atom with input-buffer and
// output-buffer atoms, optional DDIO, delay-chain and pseudo-differential atoms, and
// boundary ports where it crosses hierarchy. Broken preconditions are internal errors;
// missing links answer null.
#include <string>
#include <vector>

#include "acf/acf_variable_type.h"
#include "cdb/cdb_atom_node.h"
#include "cga/cga_kind.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"
#include "ksym_sys.h"
#include "ktl_hash_lite_sys.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class DEV_IO_STANDARD_DESC;
class DEV_PAD;
class DEV_PAD_INFO;
class DEV_PKG_INFO;
class DYGR_DIE_INFO;
class DYGR_PLACE_BLOCK_HIERARCHY_INFO;
class HDB_INSTANCE_NAME;
class HDB_NAMESPACE;
class MEM_SEGMENT;

// Register modes of a pin of the older layout, as its register-mode enum parameters hold them.
enum CDB_IO_REGISTER_MODE_ENUM : int { CDB_IO_REGISTER_MODE_NONE = 0, CDB_IO_REGISTER_MODE_REGISTER = 1 };
// Reset modes of I/O registers, as their reset-mode enum parameters hold them.
enum CDB_IO_RESET_MODE_ENUM : int { CDB_IO_RESET_MODE_NONE = 0, CDB_IO_RESET_MODE_CLEAR = 1, CDB_IO_RESET_MODE_PRESET = 2 };

// Reserved-pin kinds, as a pin's enum parameter IO_RESERVED_TYPE holds them.
enum CDB_IO_RESERVED_TYPE_ENUM : int {
  CDB_IO_RESERVED_TYPE_NONE = 0,
  CDB_IO_RESERVED_TYPE_PROGRAMMING = 2,
  CDB_IO_RESERVED_TYPE_JTAG = 4,
  CDB_IO_RESERVED_TYPE_GXB = 5,
  CDB_IO_RESERVED_TYPE_ADC = 6,
};

// Transmit equalization (de-emphasis) of an output buffer, as its enum parameter
// tx_eq_ctrl holds it.
enum CDB_TX_EQ_CTRL_ENUM : int {
  CDB_TX_EQ_CTRL_OFF = 0,
  CDB_TX_EQ_CTRL_2TAPS_LOW_LP = 1,
  CDB_TX_EQ_CTRL_2TAPS_MEDIUM_LP = 2,
  CDB_TX_EQ_CTRL_2TAPS_HIGH_LP = 3,
  CDB_TX_EQ_CTRL_2TAPS_LOW_CZ = 4,
  CDB_TX_EQ_CTRL_2TAPS_MEDIUM_CZ = 5,
  CDB_TX_EQ_CTRL_2TAPS_HIGH_CZ = 6,
};

// The half of a bank of 96 pads a sub-bank lies in: the upper (decoder numbers 48 and
// above) or the lower one.
enum IO96_SUB_BANK_POSITION : int { IO96_SUB_BANK_POSITION_TOP = 0, IO96_SUB_BANK_POSITION_BOTTOM = 1 };

class CUT_EXPORT CUT_ATOM_IO {
 public:
  // Direction of a pad atom to be made; the value also names the I/O-type bit it sets
  // (3 is made like an output).
  enum IO_MODE_ENUM : int { IO_MODE_INPUT = 0, IO_MODE_OUTPUT = 1, IO_MODE_BIDIR = 2, IO_MODE_OUTPUT_LIKE = 3 };

  CUT_ATOM_IO(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family) : m_segment(segment), m_family(family) {}
  virtual ~CUT_ATOM_IO();
  CUT_ATOM_IO(CUT_ATOM_IO const&) = delete;
  CUT_ATOM_IO& operator=(CUT_ATOM_IO const&) = delete;

  MEM_SEGMENT* get_segment() const { return m_segment; }
  DEV_FAMILY_ENUM get_family() const { return m_family; }

  virtual bool is_reserve_pin(CDB_ATOM_NODE const* atom) const = 0;
  virtual void set_reserve_pin(CDB_ATOM_NODE* atom) = 0;
  virtual void set_reserved_as(CDB_ATOM_NODE* atom, int kind) = 0;
  virtual bool is_reserved_as(CDB_ATOM_NODE const* atom, int kind) const = 0;
  virtual DEV_CURRENT_STRENGTH_ENUM get_current_strength_type(CDB_ATOM_NODE const* atom) const = 0;
  virtual void set_current_strength_type(CDB_ATOM_NODE* atom, DEV_CURRENT_STRENGTH_ENUM strength) = 0;
  virtual DEV_CURRENT_STRENGTH_ENUM translate_current_strength_type(DEV_IO_STANDARD_ENUM standard,
                                                                    DEV_CURRENT_STRENGTH_ENUM strength,
                                                                    DEV_PAD const* pad) const = 0;
  virtual DEV_OCT_IMPEDANCE_MATCHING_ENUM get_oct_type(CDB_ATOM_NODE const* atom) const = 0;
  virtual void set_oct_type(CDB_ATOM_NODE* atom, DEV_OCT_IMPEDANCE_MATCHING_ENUM oct) = 0;
  // Terminations of a pad's input and output buffers, through get/set_oct_type; a pad
  // without the buffer reads as off.
  virtual DEV_OCT_IMPEDANCE_MATCHING_ENUM get_input_oct_type(CDB_ATOM_NODE const* pad) const;
  virtual void set_input_oct_type(CDB_ATOM_NODE* pad, DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  virtual DEV_OCT_IMPEDANCE_MATCHING_ENUM get_output_oct_type(CDB_ATOM_NODE const* pad) const;
  virtual void set_output_oct_type(CDB_ATOM_NODE* pad, DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  virtual bool get_bus_hold(CDB_ATOM_NODE const* atom) const = 0;
  virtual void set_bus_hold(CDB_ATOM_NODE* atom, bool on) = 0;
  virtual bool get_weak_pull_up(CDB_ATOM_NODE const* atom) const = 0;
  virtual void set_weak_pull_up(CDB_ATOM_NODE* atom, bool on) = 0;
  // Duty cycle of a pad's output buffer, or of the atom itself when it is no pad; the
  // delay only of a pad's. Without a buffer or a stored value the getters answer the
  // default (DEV_OUTPUT_DUTY_CYCLE_DEFAULT, 0, false) and the setters do nothing.
  virtual DEV_OUTPUT_DUTY_CYCLE_ENUM get_output_duty_cycle(CDB_ATOM_NODE const* atom) const;
  virtual void set_output_duty_cycle(CDB_ATOM_NODE* atom, DEV_OUTPUT_DUTY_CYCLE_ENUM duty_cycle);
  virtual int get_output_duty_cycle_delay(CDB_ATOM_NODE const* pad) const;
  virtual void set_output_duty_cycle_delay(CDB_ATOM_NODE* pad, int delay);
  virtual bool get_user_output_duty_cycle(CDB_ATOM_NODE const* atom) const;
  virtual void set_user_output_duty_cycle(CDB_ATOM_NODE* atom, bool on);
  virtual int get_max_num_delay_chain(CDB_ATOM_NODE const* atom, DB_DELAY_CHAIN_TYPE chain) const = 0;
  virtual DEV_VOLTAGE_ENUM get_voltage_at_vref_pin(unsigned int bank, CDB_ATOM_NETLIST const* netlist) const = 0;
  virtual bool has_output_register(CDB_ATOM_NODE const* atom) const = 0;
  virtual bool has_oe_register(CDB_ATOM_NODE const* atom) const = 0;
  virtual bool has_input_register(CDB_ATOM_NODE const* atom) const = 0;
  virtual bool output_powers_up(CDB_ATOM_NODE const* atom) const = 0;
  virtual bool oe_powers_up(CDB_ATOM_NODE const* atom) const = 0;
  virtual bool input_powers_up(CDB_ATOM_NODE const* atom) const = 0;
  virtual void set_output_powers_up(CDB_ATOM_NODE* atom, bool high) = 0;
  virtual void set_oe_powers_up(CDB_ATOM_NODE* atom, bool high) = 0;
  virtual void set_input_powers_up(CDB_ATOM_NODE* atom, bool high) = 0;
  virtual bool is_levelshifter_config(CDB_ATOM_NODE const* atom) const = 0;
  virtual bool is_hssi(CDB_ATOM_NODE* atom) const = 0;
  virtual bool is_hssi_pos(CDB_ATOM_NODE* atom) const = 0;
  virtual bool is_hssi_neg(CDB_ATOM_NODE* atom) const = 0;
  virtual void set_hssi_pos(CDB_ATOM_NODE* atom, bool on) = 0;
  virtual void set_hssi_neg(CDB_ATOM_NODE* atom, bool on) = 0;
  virtual CDB_ATOM_NODE* get_complement_io(CDB_ATOM_NODE* atom) const = 0;
  virtual void set_complement_io(CDB_ATOM_NODE* atom, CDB_ATOM_NODE* complement) = 0;
  virtual int get_input_port_width(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port) = 0;
  virtual bool is_pll_compensated(CDB_ATOM_NODE const* atom) const = 0;
  virtual void set_pll_compensated(CDB_ATOM_NODE* atom, bool on) = 0;
  virtual bool can_use_pad_to_core_delay_chain(CDB_ATOM_NODE const* atom) const = 0;
  virtual bool is_db_delay_chain_used(CDB_ATOM_NODE* atom, DB_DELAY_CHAIN_TYPE chain) const = 0;
  virtual bool is_cga_delay_chain_used(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM chain) const = 0;
  virtual unsigned int get_delay_chain_setting(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM chain) const = 0;
  virtual std::string get_delay_chain_setting_string(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM chain) const = 0;
  virtual bool is_dq(CDB_ATOM_NODE const*) const { return false; }
  virtual bool is_dqs(CDB_ATOM_NODE const*) const { return false; }
  virtual void set_dq(CDB_ATOM_NODE*, bool) {}
  virtual void set_dqs(CDB_ATOM_NODE*, bool) {}
  // A new pad atom of the family in no netlist, with the mode's direction bit set.
  virtual CDB_ATOM_NODE* create_io_atom(MEM_SEGMENT* segment, IO_MODE_ENUM mode, DEV_FAMILY_ENUM family) = 0;
  // Families without separate pad and buffer atoms refuse these.
  virtual CDB_ATOM_NODE* create_pad_atom(MEM_SEGMENT* segment, IO_MODE_ENUM mode, DEV_FAMILY_ENUM family);
  virtual CDB_ATOM_NODE* create_ibuf_atom(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family);
  virtual CDB_ATOM_NODE* create_obuf_atom(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family);
  // Whether the pin uses its pad's RUP or RDN function: the pad has one, the pin is
  // terminated (neither off nor differential) and carries the RUP/RDN mark.
  virtual bool is_rup_or_rdown_pin(CDB_ATOM_NODE const* io) const;
  // Whether the pin's device pad is a VIO pad.
  virtual bool is_vio(CDB_ATOM_NODE const* io) const;
  // The pin's standard from the parameter store.
  virtual DEV_IO_STANDARD_ENUM get_io_standard(CDB_ATOM_NODE const* pin) const;
  // The device database's standard of the name; 0 for a name it does not know.
  virtual DEV_IO_STANDARD_ENUM get_io_standard(char const* name);
  // The pin's output-enable group assignment; -1 without one.
  virtual int get_output_enable_group_id(CDB_ATOM_NODE* pin) const;

  // Reserved-pin kinds through is_reserved_as.
  bool is_programming_io_atom(CDB_ATOM_NODE const* atom) const;
  bool is_jtag_io_atom(CDB_ATOM_NODE const* atom) const;
  bool is_gxb_reserved_io_atom(CDB_ATOM_NODE const* atom) const;
  bool is_adc_reserved_io_atom(CDB_ATOM_NODE const* atom) const;

  // Bank voltages. The voltage the design placed on the package pins of the bank that
  // carry the supply (or serve every bank); DEV_VOLTAGE_NONE when none does. Two
  // different voltages in one bank are an internal error.
  DEV_VOLTAGE_ENUM get_voltage_at_io_bank(int bank, DEV_POWER_SUPPLY_ENUM supply, DEV_PKG_INFO const* pkg,
                                          HDB_NAMESPACE* ns) const;
  // The VCCIO voltage of the bank, else its secondary VCCIO voltage.
  DEV_VOLTAGE_ENUM get_vccio_voltage_at_io_bank(int bank, DEV_PKG_INFO const* pkg, HDB_NAMESPACE* ns) const;
  // The VREF voltage the input pins of a power-bonded VREF pin's group need: the one
  // their standards agree on, else DEV_VOLTAGE_NONE.
  DEV_VOLTAGE_ENUM get_voltage_at_power_bonded_vref_pin_for_new_families(unsigned vref_pin_id,
                                                                         CDB_ATOM_NETLIST const* netlist) const;
  // Whether the pin's voltage follows from its role: programming, JTAG, transceiver or ADC.
  bool is_auto_voltage_pin(CDB_ATOM_NODE const* atom) const;

  // A new utility for the family (the one concrete class serves every family); the
  // flag plays no part. The caller owns it.
  static CUT_ATOM_IO* create_util(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family, bool);
  static bool is_available(DEV_FAMILY_ENUM family);

  // Electrical settings of buffers. Pure dynamic buffers keep them as named enum
  // parameters, other atoms in the parameter store; getters answer -1 (0 for transmit
  // equalization and de-emphasis, false for switches) where the atom takes no part.
  static int get_slew_rate(CDB_ATOM_NODE const* atom);
  static void set_slew_rate(CDB_ATOM_NODE* atom, int slew_rate);
  static int get_vod(CDB_ATOM_NODE const* atom);
  static void set_vod(CDB_ATOM_NODE* atom, int vod);
  static int get_tx_equalization(CDB_ATOM_NODE const* atom);
  static void set_tx_equalization(CDB_ATOM_NODE* atom, int equalization);
  static CDB_TX_EQ_CTRL_ENUM get_deemphasis(CDB_ATOM_NODE const* obuf);
  static void set_deemphasis(CDB_ATOM_NODE* obuf, CDB_TX_EQ_CTRL_ENUM deemphasis);
  static KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE> get_rx_equalization(CDB_ATOM_NODE const* ibuf);
  static void set_rx_equalization(CDB_ATOM_NODE* ibuf, KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE> value);
  static bool get_schmitt_trigger(CDB_ATOM_NODE const* ibuf);
  static void set_schmitt_trigger(CDB_ATOM_NODE* ibuf, bool on);
  static bool get_weak_pull_down(CDB_ATOM_NODE const* ibuf);
  static void set_weak_pull_down(CDB_ATOM_NODE* ibuf, bool on);
  // A pad's is its output buffer's (false without one); atoms that are neither pads
  // nor output buffers keep it as their open-drain bit.
  static bool get_open_drain(CDB_ATOM_NODE const* atom);
  static void set_open_drain(CDB_ATOM_NODE* atom, bool on);

  // The pin's output load in pF from the user's settings: its own or its output
  // term's, else (not for the secondary load) its standard's default of the output-load
  // sections; -1 without one.
  static int get_io_output_load(CDB_ATOM_NODE const* atom, bool secondary);
  static int get_io_std_reporting_default_output_load(DEV_IO_STANDARD_ENUM standard);
  // The pin's input transition time in delay units: a plain assignment's, else the
  // rising or the falling one's; -2147483647 without one.
  static int get_io_input_transition_time(CDB_ATOM_NODE const* atom, bool rise);

  // Banks of the current device. bonded[b] tells whether bank b has package pins or
  // is a bonded transceiver bank, and no unbonded-bank pad.
  static void find_io_banks_bonded(bool* bonded, int bank_count);
  static bool is_transceiver_bank(int bank);
  static bool is_transceiver_bank_bonded(int bank);
  // The voltage of the supply in the package's supply table (DEV_VOLTAGE_MULTIPLE for
  // several, 0 for none); marks, when given, flags the voltages listed.
  static DEV_VOLTAGE_ENUM get_power_supply_voltage(DEV_PKG_INFO const* pkg, DEV_POWER_SUPPLY_ENUM supply,
                                                   bool* marks);
  // Which supply powers a pad of families 15 and 54 (false for other families).
  static bool is_vccio_powered(DEV_PAD const* pad, DEV_FAMILY_ENUM family);
  static bool is_vccpgm_powered(DEV_PAD const* pad, DEV_FAMILY_ENUM family);
  // Whether the pad serves the configuration scheme.
  static bool is_current_configuration_pad(DEV_PAD const* pad, DEV_PAD_INFO const* pad_info, DEV_FAMILY_ENUM family,
                                           CDB_MGR_PROGRAMMING_MODE_ENUM mode);
  static bool is_block_gid_under_top_level_block_type(unsigned gid, DEV_ELEMENT_ENUM element,
                                                      DYGR_PLACE_BLOCK_HIERARCHY_INFO const* hierarchy,
                                                      DYGR_DIE_INFO* die);
  // Banks of a pad UID, matched ignoring case; -1 (false) when no pad has it.
  static int get_bank_id_from_uid(std::string uid);
  static int get_sub_bank_id_from_uid(std::string uid, IO96_SUB_BANK_POSITION position);
  static bool get_bank_name_from_uid(std::string const& uid, std::string& name);

  // Buffers of a pad. neg, when given and a buffer is found, tells whether the pad is
  // on the buffer's negative side.
  static CDB_ATOM_NODE* get_output_buffer(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_input_buffer(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  // The pad on the positive or negative side of an input buffer, an output buffer or
  // a pseudo-differential output atom.
  static CDB_ATOM_NODE* get_pad_from_buffer(CDB_ATOM_NODE const* buffer, bool positive);
  // The pseudo-differential output atom driving an output buffer; neg tells whether
  // the buffer hangs on its negative output.
  static CDB_ATOM_NODE* get_pseudo_diff_output_from_obuf(CDB_ATOM_NODE const* obuf, bool* neg = nullptr);

  // Pseudo-differential outputs: one atom takes the core signal and drives two
  // single-ended output buffers, one per pad, with both polarities, and hands both the
  // output enable and the termination control. Full form: the atom drives both
  // buffers' data; linked form: it drives the negative buffer only and the positive
  // buffer's link output drives the negative one's link input. Every atom made is
  // appended to `created` in creation order.
  // The pad's partner when the pad belongs to such an output, building it from a
  // true-differential buffer (split) or the older splitter form (convert) on the way;
  // oe_ok is only ever cleared, stop set when the pad is in no form at all.
  CDB_ATOM_NODE* get_complement_pad_atom_for_pseudo_diff_output_if_exists(MEM_SEGMENT* segment, CDB_ATOM_NODE const* pad,
                                                                           bool* pad_is_negative, bool* oe_ok, bool* stop,
                                                                           std::vector<CDB_ATOM_NODE*>* created);
  void split_diff_output_buff_into_pseudo_diff_output_config(MEM_SEGMENT* segment, CDB_ATOM_NODE* obuf,
                                                             CDB_ATOM_NODE* comp_pad,
                                                             std::vector<CDB_ATOM_NODE*>* created);
  // The new complement pad named `comp_name`, with its buffer and the atom; null when
  // the data source lies in another netlist.
  CDB_ATOM_NODE* create_and_connect_pseudo_diff_atom_and_buffer(MEM_SEGMENT* segment, HDB_INSTANCE_NAME* comp_name,
                                                                CDB_ATOM_NODE* pad,
                                                                std::vector<CDB_ATOM_NODE*>* created);
  CDB_ATOM_NODE* convert_old_style_signal_splitter_into_pseudo_diff_atom(MEM_SEGMENT* segment, CDB_ATOM_NODE const* pad,
                                                                         bool* pad_is_negative,
                                                                         std::vector<CDB_ATOM_NODE*>* created);
  // A new pseudo-differential atom beside the buffer, in its netlist; without output
  // 114 for a dynamic buffer.
  CDB_ATOM_NODE* create_new_pseudo_diff_atom(CDB_ATOM_NODE* obuf, MEM_SEGMENT* segment) const;
  static void move_oe_connection_from_obuf_to_pseudo_diff_out(CDB_ATOM_NODE* pseudo_diff_out, CDB_ATOM_NODE* pos_obuf,
                                                              CDB_ATOM_NODE* neg_obuf);
  static void move_dtc_connection_from_obuf_to_pseudo_diff_out(CDB_ATOM_NODE* pseudo_diff_out, CDB_ATOM_NODE* pos_obuf,
                                                               CDB_ATOM_NODE* neg_obuf);
  // Both buffers' inverted output enables become one inversion on the atom's input.
  void move_oe_inverter_to_pseudo_diff_atom(CDB_ATOM_NODE* pseudo_diff_out);
  static CDB_ATOM_NODE* get_obuf_from_pseudo_diff_atom(CDB_ATOM_NODE const* pseudo_diff_out, bool negative);
  // The partner pad across an existing pseudo-differential atom; stop set when the
  // pad's buffer hangs on such an atom without a complete partner.
  CDB_ATOM_NODE* get_complement_pad_connected_to_pseudo_diff_atom(CDB_ATOM_NODE const* pad, bool* pad_is_negative,
                                                                   bool* stop);
  // The pad's positive or negative pseudo-differential mark, for a pad or its output buffer.
  static bool is_pseudo_differential_output_buffer_of_polarity(CDB_ATOM_NODE const* atom, bool positive);

  // Legality of differential outputs and inputs; with post a failing rule posts its
  // one error message. Each answers whether the configuration is legal.
  bool check_legality_for_true_diff(CDB_ATOM_NODE const* buf, bool post) const;
  bool check_legality_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out, bool post) const;
  bool check_legality_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out, CDB_ATOM_NODE const* pos_obuf,
                                          CDB_ATOM_NODE const* neg_obuf, bool post) const;
  bool check_connectivity_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out, CDB_ATOM_NODE const* pos_obuf,
                                              CDB_ATOM_NODE const* neg_obuf, bool post) const;
  bool check_iostd_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out, CDB_ATOM_NODE const* pos_pad,
                                       CDB_ATOM_NODE const* neg_pad, bool post) const;
  static bool check_obuf_for_pseudo_diff_out(CDB_ATOM_NODE const* obuf, bool post);
  static bool check_pin_direction_for_pseudo_diff_out(CDB_ATOM_NODE const* pos_pad, CDB_ATOM_NODE const* neg_pad,
                                                      bool post);
  static bool check_ibuf_for_pseudo_diff_out(CDB_ATOM_NODE const* pos_pad, CDB_ATOM_NODE const* neg_pad, bool post);
  bool check_oe_connection_for_pseudo_diff_out(CDB_ATOM_NODE const* pseudo_diff_out, CDB_ATOM_NODE const* pos_obuf,
                                               CDB_ATOM_NODE const* neg_obuf, bool post) const;
  static bool check_oe_connection_from_pseudo_diff_out_to_obuf(CDB_ATOM_NODE const* pseudo_diff_out,
                                                               CDB_ATOM_NODE const* obuf, DB_OUTPUT_PORT_TYPE port,
                                                               bool post);
  static bool check_oe_polarity_for_pseudo_diff_out(CDB_ATOM_NODE const* pos_obuf, CDB_ATOM_NODE const* neg_obuf,
                                                    bool post);
  bool check_missing_oe_for_pseudo_diff_bidir(CDB_ATOM_NODE const* pad, CDB_ATOM_NODE const* node,
                                              DB_INPUT_PORT_TYPE port, bool post) const;

  // DDIO atoms of a pad's data paths; neg as for the buffers (false without one). A
  // pad on the negative side has none.
  static CDB_ATOM_NODE* get_ddio_in_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_ddio_out_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_ddio_oe_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  // Registers and DDIO atoms of a pin, found from its buffers or its pad across at
  // most two delay chains (the output side also across a pseudo-differential atom),
  // and the pad found back from them. Null, or a count of 0, where a link is missing.
  static CDB_ATOM_NODE* get_out_reg_from_obuf(CDB_ATOM_NODE const* obuf);
  static CDB_ATOM_NODE* get_oe_reg_from_obuf(CDB_ATOM_NODE const* obuf);
  static CDB_ATOM_NODE* get_in_reg_from_ibuf(CDB_ATOM_NODE const* ibuf);
  // Flip-flops only; of several input registers the clock polarity chooses the side's.
  static CDB_ATOM_NODE* get_out_ff_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_oe_ff_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_in_ff_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  // 2 when a DDIO output drives the output buffer's input (counted at the driver's
  // first fan-out only), else 0.
  static unsigned get_ddio_out_count(CDB_ATOM_NODE const* buffer, CDB_ATOM_ITERM const* input,
                                     CDB_ATOM_OTERM const* output = nullptr);
  static unsigned get_ddio_out_count_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  // Registers of a pad, or of a pin of the older layout from its bits and parameters.
  static unsigned get_number_of_io_registers(CDB_ATOM_NODE const* atom);
  // The same in two parts: a pad's input registers, which a search over the fan-outs of
  // its input buffer finds (0 for any other atom), and all the others. A pass that has
  // seen every atom of a netlist and no input register among them
  // (is_input_side_register) may leave the search out.
  static unsigned get_number_of_input_side_registers(CDB_ATOM_NODE const* atom);
  static unsigned get_number_of_io_registers_but_input_side(CDB_ATOM_NODE const* atom);
  // What that search counts: an input register or a DDIO input.
  static bool is_input_side_register(CDB_ATOM_NODE const* atom) {
    return atom->is_ddio_in() || (atom->is_ff() && atom->get_register_kind() == CDB_REGISTER_KIND_IO_INPUT);
  }
  static CDB_ATOM_NODE* get_pad_from_io_ff(CDB_ATOM_NODE const* ff, bool positive);
  static CDB_ATOM_NODE* get_pad_from_ddio(CDB_ATOM_NODE const* ddio, bool positive);

  // The current device's pad at the pin's location.
  static DEV_PAD const* get_pad_from_io_node(CDB_ATOM_NODE const* io);
  // The outermost boundary port the pad meets, upward from its input 3657, else
  // downward from its output 4830; null without one.
  static CDB_ATOM_NODE* get_bp_from_io_pad(CDB_ATOM_NODE const* pad);
  // The pad an input port feeds, or the pad driving an output port; null otherwise.
  static CDB_ATOM_NODE* get_input_pad_from_bp(CDB_ATOM_NODE const* bp);
  static CDB_ATOM_NODE* get_output_pad_from_bp(CDB_ATOM_NODE const* bp);
  // The name the design sees the pin by: its boundary port's, else the pad's own.
  static HDB_INSTANCE_NAME* get_user_pin_iname(CDB_ATOM_NODE const* pad);
  static std::string get_user_pin_name(CDB_ATOM_NODE const* pad);
  // The reserved-pin kind of a pin or pad (CDB_IO_RESERVED_TYPE_ENUM), 0 when unset.
  static int get_io_reserved_pin_type(CDB_ATOM_NODE const* atom);
  // The atom of the first flat fan-out of the atom's output of that type, when that
  // fan-out is driven; later fan-outs are never taken.
  static CDB_ATOM_NODE* get_atom_via_atom_oterm(CDB_ATOM_NODE const* atom, DB_OUTPUT_PORT_TYPE port);
  // The data input of an output or bidirectional atom: for a pad its output buffer's.
  static CDB_ATOM_ITERM* get_datain_iterm_of_output_or_bidir_atom(CDB_ATOM_NODE const* atom);
  // The first atom fed by a reference-clock input atom's outputs of the type, indexes 0 to 3.
  static CDB_ATOM_NODE* get_ref_clock_atom_up_or_down(CDB_ATOM_NODE const* ref_clk_atom, DB_OUTPUT_PORT_TYPE port);
  static bool is_ddio_clock_port_from_dqsbus(CDB_ATOM_NODE const* atom, DB_INPUT_PORT_TYPE port);
  // Whether the boolean assignment holds on the atom's name or, failing that, on its
  // primary output term's.
  static bool is_io_or_reg_fast_register_ksf(CDB_ATOM_NODE const* atom, ACF_VARIABLE_TYPE_ENUM variable);

  // "IO_STANDARD" symbols of dynamic buffers: the newer table, and the older one of
  // family 44. A standard a table does not list is "IO_STANDARD_IOSTD_OFF"; that symbol
  // is standard 1, any other unlisted symbol 0.
  using ENUM_VALUE_SYMBOL = KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>;
  static ENUM_VALUE_SYMBOL io_std_enum_to_symbol(DEV_IO_STANDARD_ENUM standard);
  static DEV_IO_STANDARD_ENUM io_std_symbol_to_enum(ENUM_VALUE_SYMBOL symbol);
  static ENUM_VALUE_SYMBOL io_std_enum_to_symbol_fym(DEV_IO_STANDARD_ENUM standard);
  static DEV_IO_STANDARD_ENUM io_std_symbol_to_enum_fym(ENUM_VALUE_SYMBOL symbol);
  // A dynamic buffer's "IO_STANDARD" through the table of the current device's family;
  // a standard the table does not list is written as "IO_STANDARD_IOSTD_OFF".
  static DEV_IO_STANDARD_ENUM get_io_standard_from_buffer(CDB_ATOM_NODE const* buffer);
  static void set_io_standard_on_buffer(CDB_ATOM_NODE* buffer, DEV_IO_STANDARD_ENUM standard);
  // The pin's standard from the parameter store, 0 when it holds none.
  static DEV_IO_STANDARD_ENUM get_atom_io_std_using_cga(CDB_ATOM_NODE const* pin);
  // Sets table[standard] (DEV_IO_STANDARD_MAX entries) to each standard's default
  // descriptor among the pads' (the current device's when null); others stay as they are.
  static void find_default_io_std_descriptor(DEV_IO_STANDARD_DESC const** table, DEV_PAD_INFO const* pads);
  static bool is_hssi_only_io_standard(DEV_IO_STANDARD_ENUM standard);
  // Classifications by the pin's pad's descriptor of the pin's standard.
  static bool is_differental_pin(CDB_ATOM_NODE const* pin);
  static bool is_vrefed_pin(CDB_ATOM_NODE const* pin);
  static bool is_single_ended_pin(CDB_ATOM_NODE const* pin);
  // Whether the pin's input buffer, else its output buffer, carries level-shifter data.
  static bool is_levelshifter_data(CDB_ATOM_NODE const* atom);
  // The data width of an LVDS serdes atom of the family.
  static unsigned int get_lvds_data_width(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family);
  static std::string get_lvds_data_width_as_str(CDB_ATOM_NODE const* atom, DEV_FAMILY_ENUM family);
  // Register and reset modes of I/O registers: the register mode is always none, the
  // reset mode the parameter's value (none when the store refuses).
  static CDB_IO_REGISTER_MODE_ENUM get_register_mode(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM parameter);
  static CDB_IO_RESET_MODE_ENUM get_reset_mode(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM parameter);

  // Delay chains: the table relating each delay-chain setting parameter to its user
  // setting, device flag, parameter flag, device maximum and timing id. A parameter
  // without a row answers 0 for the user setting and the timing id, else -1.
  static ACF_VARIABLE_TYPE_ENUM get_delay_chain_acf_variable(CGA_UINT_DATA_ENUM setting);
  // The user setting of a delay-chain type 2 to 9; 0 for any other.
  static ACF_VARIABLE_TYPE_ENUM get_delay_chain_acf_variable(DB_DELAY_CHAIN_TYPE chain);
  static int get_delay_chain_dev_bool_enum(CGA_UINT_DATA_ENUM setting);
  static CGA_BOOL_DATA_ENUM get_delay_chain_cga_bool_enum(CGA_UINT_DATA_ENUM setting);
  static int get_delay_chain_dev_max_delay_value_enum(CGA_UINT_DATA_ENUM setting);
  static int get_delay_chain_dtm_enum(CGA_UINT_DATA_ENUM setting);
  // Delay-chain atoms of a pin, by basic type, and the buffers they sit at.
  static bool is_io_delay_chain(CDB_ATOM_NODE const* atom);
  static bool is_io_input_delay_chain(CDB_ATOM_NODE const* atom);
  static bool is_io_oe_delay_chain(CDB_ATOM_NODE const* atom);
  static bool is_io_output_delay_chain(CDB_ATOM_NODE const* atom);
  static CDB_ATOM_NODE* get_ibuf_from_input_delay_chain(CDB_ATOM_NODE const* chain);
  static CDB_ATOM_NODE* get_obuf_from_output_delay_chain(CDB_ATOM_NODE const* chain);
  static CDB_ATOM_NODE* get_obuf_from_oe_delay_chain(CDB_ATOM_NODE const* chain);
  // Pad-to-core chains a pin of the family has: 1 (2 with the dual-chain INI switch)
  // for the newer layout's families, else 0.
  static int get_max_pad_to_core_delay_chains(DEV_FAMILY_ENUM family);
  // Sets a dynamic delay-chain atom's "DELAY" to DELAY_DLY<value>.
  static void set_io_delay_chain_value(CDB_ATOM_NODE* atom, int value);

  // Appends the pad's input and output buffers and DDIO input, output and
  // output-enable atoms that exist, where the pad is on their positive side.
  static void get_io_pad_atoms_all_existing_sub_blocks_non_const(CDB_ATOM_NODE* pad,
                                                                 std::vector<CDB_ATOM_NODE*>* atoms, bool clear);
  // Every instance name under which I/O assignments of the pin may be made: its own,
  // its sub-blocks', the hierarchy boundaries around a pad and, through the buffer or
  // pseudo-differential atom the flags choose, the complement pad's. Entries may be
  // null or repeat.
  static void collect_all_inames_for_io_assignments_reading(CDB_ATOM_NODE* pin, std::vector<HDB_INSTANCE_NAME*>* names,
                                                            bool via_ibuf, bool via_obuf, bool via_pd);

  // Atoms around a transfer between the periphery and the core, for CPA compensation.
  // The periphery collectors append in the order found, with no duplicate check: the
  // lane, the tile controllers of the PLLs its PLL's reference clock cascades to, and
  // the lanes that the tile controllers among all of out's atoms feed (always true);
  // the SERDES channels fed through load-enable sources by the channel's PLL. A
  // periphery structure they do not expect is an internal error.
  static bool add_periphery_lane_tc_atoms_for_cpa_analysis(CDB_ATOM_NODE* lane, std::vector<CDB_ATOM_NODE*>* out);
  static void add_periphery_serdes_atoms_for_cpa_analysis(CDB_ATOM_NODE const* serdes,
                                                          std::vector<CDB_ATOM_NODE*>* out);
  // Inserts the registers and LUT-RAMs that the periphery atoms drive and that drive
  // them, looking through logic cells. A DSP or RAM block met is inserted too, with an
  // error posted unless "a2t_allow_ram_dsp_in_cpa_compensation" is on; false when one
  // was posted.
  static bool add_core_atoms_for_cpa_analysis(std::vector<CDB_ATOM_NODE*> const& periphery,
                                              KTL_HASH_SET_LITE<CDB_ATOM_NODE*>* core);
  // Differential pairs. Each atom of a pair carries its side's flag and names the
  // other as its complement. Atoms made here are appended to `created` (when given)
  // in creation order.
  void define_differential_pair(CDB_ATOM_NODE* pos_io_atom, CDB_ATOM_NODE* neg_io_atom);
  // Every assignment made to the existing pin name is made to the new name as well.
  static void copy_assignments_to_complement_pin(HDB_INSTANCE_NAME* original_name, HDB_INSTANCE_NAME* new_name);
  // The name of the pad's missing complement: "<pin>(n)" beside the pad for a
  // positive pad, a name synthesized from the pad's for a negative one. Null, after
  // an error message, when the user's assignments already use that name.
  static HDB_INSTANCE_NAME* create_complement_pad_instance_name(CDB_ATOM_NODE const* pad, bool pad_is_negative);
  // The complement pad (or older-layout pin) of the pad's direction, paired with the
  // pad and given the pin's assignments; its terms are not connected yet.
  CDB_ATOM_NODE* create_complement_pad(CDB_ATOM_NODE* pad, MEM_SEGMENT* segment, HDB_INSTANCE_NAME* name,
                                       bool new_is_positive);
  // A single-ended output buffer beside the given one, sharing its output enable; its
  // data input is left unconnected. Without a name it is "<pin>(n)" or a synthesized one.
  CDB_ATOM_NODE* create_complement_obuf(CDB_ATOM_NODE* obuf, MEM_SEGMENT* segment, HDB_INSTANCE_NAME* name);
  // Wire the complement pad to the pad's output buffer (its output of the
  // complement's side) or to its input buffer (its input of that side); nothing
  // happens when the pad has no such buffer.
  void connect_lvds_complement_pin_to_output_buffer(MEM_SEGMENT* segment, CDB_ATOM_NODE* pad, CDB_ATOM_NODE* complement,
                                                    bool complement_is_negative);
  void connect_lvds_complement_pin_to_input_buffer(MEM_SEGMENT* segment, CDB_ATOM_NODE* pad, CDB_ATOM_NODE* complement,
                                                   bool complement_is_negative);
  void connect_lvds_complement_pin_to_io_buffer(MEM_SEGMENT* segment, CDB_ATOM_NODE* pad, CDB_ATOM_NODE* complement,
                                                bool input_side, bool complement_is_negative);
  // Links a positive output buffer to its negative partner where both have the link ports.
  static void connect_pos_and_neg_buf(CDB_ATOM_NODE* pos_obuf, CDB_ATOM_NODE* neg_obuf);
  // Builds the missing complement of a flagged pin: a plain complement pad wired to
  // the pin's buffers, or for an output the pseudo-differential configuration unless
  // `plain_only`. Null when no name could be made.
  CDB_ATOM_NODE* create_lvds_complement_atom(MEM_SEGMENT* segment, CDB_ATOM_NODE* lvds_io_atom, bool plain_only,
                                             std::vector<CDB_ATOM_NODE*>* created);
  // Adds the missing partner of an output pad that a pseudo-differential atom drives
  // through an output buffer: a complement pad and buffer on its free output.
  CDB_ATOM_NODE* legalize_splitter_missing_complement_pad(MEM_SEGMENT* segment, CDB_ATOM_NODE* pad,
                                                          bool pad_is_negative, std::vector<CDB_ATOM_NODE*>* created);
  // The pad on the other side of the pad's buffer; neg tells whether the given pad is
  // on the buffer's negative side.
  static CDB_ATOM_NODE* get_complement_pad_atom_if_exists(CDB_ATOM_NODE const* pad, bool* neg);
  // The output buffer driving the complement of a pad (or of the pad an output buffer drives).
  static CDB_ATOM_NODE* get_output_buffer_from_complement_io(CDB_ATOM_NODE const* atom);
  // Whether a differential pin or pad is the positive one: by its flag, else by the
  // side of its buffer (or, for an output, of its pseudo-differential atom) it is on.
  bool is_differential_pos_pad(CDB_ATOM_NODE* atom);
  // False only when both output enables come from one atom with different inversions.
  bool check_oe_to_have_same_inversion(CDB_ATOM_NODE const* obuf, CDB_ATOM_NODE const* comp_obuf) const;
  // Transceiver, UIB, HPS and in-package pads; the device's I/O tiles
  // (cut_atom_io_special_pads.cpp).
  enum TILE : int { TILE_IO96B_REVB0 = 0, TILE_IO96B = 1, TILE_IO96A = 2, TILE_NONE = 3, TILE_HVIO = 4 };
  // The PMA buffer of a transceiver pad's output or input buffer; null without one.
  static CDB_ATOM_NODE* get_hssi_tx_pma_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_hssi_rx_pma_from_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  // The same, neg set only when a PMA is found; the pad form tries RX first.
  static CDB_ATOM_NODE* get_pma_from_transceiver_tx_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_pma_from_transceiver_rx_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_pma_from_transceiver_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  // The clock divider and PLL behind a transceiver pad; a missing link is an internal
  // error, and a receive pad has no clock divider. The pad forms choose by direction.
  static CDB_ATOM_NODE* get_clock_divider_from_transceiver_tx_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_clock_divider_from_transceiver_rx_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_clock_divider_from_transceiver_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_pll_from_transceiver_tx_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_pll_from_transceiver_rx_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  static CDB_ATOM_NODE* get_pll_from_transceiver_pad(CDB_ATOM_NODE const* pad, bool* neg = nullptr);
  // The PLL an input pad feeds, directly or through one clock atom; null otherwise.
  static CDB_ATOM_NODE* get_pll_from_input_pad(CDB_ATOM_NODE const* pad);
  static bool is_uib_pad(CDB_ATOM_NODE const* pad);
  static bool is_hps_pin(CDB_ATOM_NODE const* pin);
  // Whether the buffer of a pad, a buffer, a pseudo-differential output atom or a
  // boundary port stays inside the package.
  static bool is_inpackage_pad(CDB_ATOM_NODE const* atom);
  // 0: not a transceiver pin (or the check is off); 1: its complement is present or
  // its port name does not tell; 2: its complement is missing.
  static int is_hssi_pin_no_comp(CDB_ATOM_NODE const* pad);
  static bool device_has_tile(TILE tile);
  static bool device_has_dqs_in_buffer_reduction();
  static bool is_device_ke_phase2();

  // Termination settings by their names (cut_atom_io_oct.cpp); an invalid setting
  // answers false, 0 or -1.
  static bool is_differential_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  static bool is_25_ohm_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  static bool is_50_ohm_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  static bool is_gxb_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  static bool is_hssi_only_oct_impedance(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  static bool is_calibrated_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  static bool is_parallel_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  static bool is_series_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  // The calibrated or non-calibrated series twin of a series setting.
  static DEV_OCT_IMPEDANCE_MATCHING_ENUM translate_to_calibrated_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  static DEV_OCT_IMPEDANCE_MATCHING_ENUM translate_to_non_calibrated_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  // The I/O-standard descriptor flag that allows the setting; -1 for none.
  static int translate_dev_oct_to_dev_io_std_desc_oct(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  // The resistance of a series or parallel setting, as text and as a number.
  static void get_oct_value_string(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct, std::string* value);
  static int get_oct_value(DEV_OCT_IMPEDANCE_MATCHING_ENUM oct);
  // The drive current a pure dynamic output buffer keeps in its termination.
  static DEV_CURRENT_STRENGTH_ENUM get_current_strength_oct(CDB_ATOM_NODE const* atom);
  static void set_current_strength_oct(CDB_ATOM_NODE* atom, DEV_CURRENT_STRENGTH_ENUM current);
  // The RZQ pin a buffer calibrates from (0, 1, or -1 for none), and a pin's RZQ cycle.
  static int get_rzq_id(CDB_ATOM_NODE const* atom);
  static void set_rzq_id(CDB_ATOM_NODE* atom, ENUM_VALUE_SYMBOL value);
  static int get_rzq_cycle(CDB_ATOM_NODE const* atom, int index, std::string const& group);
  static void set_rzq_cycle(CDB_ATOM_NODE* atom, int index, std::string const& group, std::string const& cycle);
  // Whether the pin's pad supports the termination setting; unless quiet, an error is
  // posted when it does not.
  static bool is_oct_supported(CDB_ATOM_NODE const* io_atom, DEV_OCT_IMPEDANCE_MATCHING_ENUM oct, DEV_PAD const* pad,
                               bool quiet);
  // The termination of a transceiver PMA buffer, and of the PMA behind a transceiver
  // pad (false, the output left alone, without one or on the negative leg).
  DEV_OCT_IMPEDANCE_MATCHING_ENUM get_hssi_pma_oct_setting(CDB_ATOM_NODE const* pma) const;
  bool get_hssi_tx_pma_oct_setting_from_pad(CDB_ATOM_NODE const* pad, DEV_OCT_IMPEDANCE_MATCHING_ENUM* oct) const;
  bool get_hssi_rx_pma_oct_setting_from_pad(CDB_ATOM_NODE const* pad, DEV_OCT_IMPEDANCE_MATCHING_ENUM* oct) const;

  // Drive strengths (cut_atom_io_drive_strength.cpp). The symbolic strengths (default,
  // minimum, maximum) as the standard's own values; others unchanged.
  static DEV_CURRENT_STRENGTH_ENUM translate_current_strength_type_common(DEV_IO_STANDARD_DESC const* desc,
                                                                          DEV_CURRENT_STRENGTH_ENUM strength);
  static DEV_CURRENT_STRENGTH_ENUM translate_current_strength_type_common_for_new_families(
      DEV_IO_STANDARD_ENUM standard, DEV_CURRENT_STRENGTH_ENUM strength, DEV_PAD const* pad);
  // Settles an unset strength or output termination from the standard's defaults;
  // false when both are set, or neither can be.
  static bool resolve_drive_strength(DEV_IO_STANDARD_DESC const* desc, DEV_CURRENT_STRENGTH_ENUM* strength,
                                     DEV_OCT_IMPEDANCE_MATCHING_ENUM* oct);
  // Whether the pin's location takes the strength and, for an output, drives at all;
  // posts an error when not.
  static bool is_drive_strength_supported(CDB_ATOM_NODE const* io_atom, DEV_CURRENT_STRENGTH_ENUM strength,
                                          DEV_PAD const* pad);
  // The pull-up and pull-down words of an output driver (-1: no bits).
  static void setup_bitlevel_drive_strengths(DEV_PAD const* pad, DEV_IO_STANDARD_ENUM standard,
                                             DEV_CURRENT_STRENGTH_ENUM strength, int* up_bits, int* dn_bits);
  // True when the pad's programming-I/O tables gave the words.
  bool setup_bitlevel_drive_strengths(CDB_ATOM_NODE const* atom, DEV_PAD const* pad, DEV_CURRENT_STRENGTH_ENUM strength,
                                      CDB_MGR_PROGRAMMING_MODE_ENUM mode, int* up_bits, int* dn_bits) const;
  void setup_bitlevel_drive_strengths(DEV_IO_STANDARD_DESC const* iostd_desc, CDB_ATOM_NODE const* atom, int* up_bits,
                                      int* dn_bits) const;

 protected:
  MEM_SEGMENT* m_segment;
  DEV_FAMILY_ENUM m_family;
};

// The direction bit a pad made in the mode carries; mode 3 is made like an output.
CUT_EXPORT CDB_ATOM_BITS_ENUM cut_io_direction_bit(CUT_ATOM_IO::IO_MODE_ENUM mode);
// Input terms connected in the netlist; output terms with a flat fan-out.
CUT_EXPORT bool cut_is_connected(CDB_ATOM_ITERM const* iterm);
CUT_EXPORT bool cut_is_connected(CDB_ATOM_OTERM const* oterm);

using CUT_ATOM_IO_FACTORY_FN = CUT_ATOM_IO* (*)(MEM_SEGMENT*, DEV_FAMILY_ENUM, bool);
// The factory of a family's I/O utility, and the factory itself.
CUT_EXPORT CUT_ATOM_IO_FACTORY_FN cut_get_atom_io_factory_fn(DEV_FAMILY_ENUM family);
CUT_EXPORT CUT_ATOM_IO* cut_create_atom_pellor_io(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family, bool);
// The termination setting of a transceiver termination selection (0 to 4).
CUT_EXPORT DEV_OCT_IMPEDANCE_MATCHING_ENUM to_DEV_OCT_IMPEDANCE_MATCHING_ENUM(int term_sel);
