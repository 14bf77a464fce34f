#pragma once
// The implementation object of the PLL computation: the PLL configurations of the
// current device, cached by configuration type and migration choice and filled from
// the PLL calculator on demand, with the manager and collectors they are made with.
#include <array>
#include <list>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cdb/cdb_atom_pll_parameters.h"
#include "cdb/cdb_pll_enums.h"
#include "cut_msgr_sys.h"
#include "dev/dev_enums.h"
#include "pllc/pllc_pll_info.h"
#include "pllc/pllc_pll_manager.h"
#include "pllc/pllc_pll_query.h"

class CDB_ATOM_NETLIST;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_ATOM_IO;
class LOGDB_DATABASE_INTERFACE;
class MSG_POST;
class PLLC_PLL;
class PLLC_PLL_PROP;

// The device's PLL limits for one query, as the calculator filled them in.
class CUT_PLL_CONFIG {
 public:
  // Writes the record as the lines of the debug file.
  void dump(std::ostream& out) const;

  // Bits of the loop settings' lists of bit values; their index of a value (the
  // list's length when the value is not in it).
  int get_num_charge_pump_current_bits() const;
  int get_num_loop_filter_r_bits() const;
  int get_num_loop_filter_c_bits() const;
  int get_charge_pump_current_bit_value(int value) const;
  int get_loop_filter_r_bit_value(int value) const;
  int get_loop_filter_c_bit_value(int value) const;

  // By the M, the N or (every other counter) the output counter's limits.
  bool is_counter_high_low(CDB_PLL_COUNTER_TYPE_ENUM counter) const;
  int get_counter_high_low_number_of_bits(CDB_PLL_COUNTER_TYPE_ENUM counter) const;
  int get_counter_number_of_bits(CDB_PLL_COUNTER_TYPE_ENUM counter) const;

  // The description the calculator answered with; an internal error when there is none.
  PLLC_PLL_BASIC_INFO const& description() const;

  PLLC_PLL_QUERY m_query;
  PLLC_PLL_INFO m_info;
  PLLC_PLL_MANAGER* m_manager = nullptr;  // not owned; set before each use

 private:
  struct COUNTER_LIMITS {
    int max, high_low_max;
  };
  COUNTER_LIMITS counter_limits(CDB_PLL_COUNTER_TYPE_ENUM counter) const;
  void dump_counters(std::ostream& out) const;
  void dump_loop_settings(std::ostream& out) const;
  void dump_timing(std::ostream& out) const;
  void dump_bandwidth_and_reconfiguration(std::ostream& out) const;
};

// Same type, family, part and speed grade (ignoring case) and operating conditions;
// the migration parts take no part.
bool cut_pll_is_pll_query_equal(PLLC_PLL_QUERY const* a, PLLC_PLL_QUERY const* b);
// "ENHANCED", "FAST", "FAST_HIGH_SPEED", "WHIRLAN", "GPLL", "MPLL", "MAX"; "UNKNOWN"
// for every other type.
char const* cut_get_ccl_pll_type_name(CDB_PLL_TYPE_ENUM type);
// The smallest VCO minimum and largest VCO maximum period over the post-scale values;
// 2147483647 and 0 when the description has none.
void cut_pll_get_legal_vco_range(CUT_PLL_CONFIG const* config, int* min_vco_period, int* max_vco_period);
// The transceiver clock dividers in atom id order, which does not change from run to run.
std::vector<CDB_ATOM_NODE*> cut_pll_clock_dividers_in_id_order(std::set<CDB_ATOM_NODE*> const& dividers);

// Appends a field of the scan chain, least significant bit first, one "1"/"0" text per
// bit; its comment "-- [Counter <counter>: ]<name> = <value> (<width> bits)<suffix>" goes
// with the first bit, an empty text with the others. Answers the width.
unsigned cut_add_mif_param_bits(std::vector<std::string>* bits, std::vector<std::string>* comments, char const* name,
                                unsigned value, unsigned width, char const* counter_name, char const* suffix);
// The counter's two-bit phase step control field, 0.
unsigned cut_add_mif_param_bits_phase(std::vector<std::string>* bits, std::vector<std::string>* comments,
                                      char const* counter_name);
// A phase in whole degrees of the period, rounded half away from zero.
int cut_pll_phase_in_degrees(int phase, int period);
// The scan-chain file name of an output name: "pll_<name>.mif", every character outside
// [A-Za-z0-9_.-] (and a name of dots only) replaced by "_", so it stays in its directory.
std::string cut_get_scan_chain_mif_file_name(std::string const& output_name);

// What the flows and fix-ups ask of a PLL atom that this system answers constantly
// (its type, compensate clock, uses, clock count and user external record), and the
// calculator's synthesis. The default forwards to CUT_PLL_UTIL and PLLC_PLL; tests
// replace it to reach the branches behind those answers.
class CUT_PLL_COMPUTATION_QUERIES {
 public:
  virtual ~CUT_PLL_COMPUTATION_QUERIES() = default;
  virtual CDB_PLL_TYPE_ENUM get_pll_type(CDB_ATOM_NODE const* atom) const;
  virtual void set_pll_type(CDB_ATOM_NODE* atom, CDB_PLL_TYPE_ENUM type);
  virtual CDB_PLL_CLOCK_TYPE_ENUM get_compensate_clock(CDB_ATOM_NODE const* atom) const;
  virtual void set_compensate_clock(CDB_ATOM_NODE* atom, CDB_PLL_CLOCK_TYPE_ENUM clock);
  virtual bool is_used_as_hssi_pll(CDB_ATOM_NODE const* atom) const;
  virtual bool is_used_as_transceiver_pll(CDB_ATOM_NODE const* atom) const;
  virtual bool is_used_as_enhanced_pll(CDB_ATOM_NODE const* atom) const;
  virtual int get_num_of_clk(CDB_ATOM_NODE const* atom) const;
  virtual CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* get_user_external_parameters(CDB_ATOM_NODE const* atom) const;
  virtual void set_user_external_parameters(CDB_ATOM_NODE* atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& record);
  virtual bool synthesize(PLLC_PLL* internal_view, PLLC_PLL_PROP const* external_view,
                          CDB_PLL_BANDWIDTH_TYPE_ENUM bandwidth_type);
};

// Marks `node` PLL-compensated when the PLL Compensation option is on for its
// preferred output terminal's instance, else for its own instance; otherwise keeps
// its flag.
void cut_set_user_asg(CUT_ATOM_IO* io, CDB_ATOM_NODE* node);

class CUT_PLL_COMPUTATION_UTIL_IMPL {
 public:
  // The configuration types that have records, in the order of the cache.
  static constexpr std::array<CDB_PLL_TYPE_ENUM, 11> CONFIG_TYPES = {
      CDB_PLL_TYPE_ENHANCED,
      CDB_PLL_TYPE_FAST,
      CDB_PLL_TYPE_FAST_HIGH_SPEED,
      CDB_PLL_TYPE_CONFIG_9,
      CDB_PLL_TYPE_CONFIG_10,
      CDB_PLL_TYPE_CONFIG_11,
      CDB_PLL_TYPE_CONFIG_12,
      CDB_PLL_TYPE_CONFIG_13,
      CDB_PLL_TYPE_CONFIG_14,
      CDB_PLL_TYPE_GPLL,
      CDB_PLL_TYPE_MPLL};

  explicit CUT_PLL_COMPUTATION_UTIL_IMPL(DEV_FAMILY_ENUM family);
  ~CUT_PLL_COMPUTATION_UTIL_IMPL();
  CUT_PLL_COMPUTATION_UTIL_IMPL(CUT_PLL_COMPUTATION_UTIL_IMPL const&) = delete;
  CUT_PLL_COMPUTATION_UTIL_IMPL& operator=(CUT_PLL_COMPUTATION_UTIL_IMPL const&) = delete;

  void set_is_force_user_counter_order_for_all_plls(bool value) { m_is_force_user_counter_order_for_all_plls = value; }
  bool get_is_force_user_counter_order_for_all_plls() const { return m_is_force_user_counter_order_for_all_plls; }
  void set_is_migration_ignored(bool value) { m_is_migration_ignored = value; }
  bool get_is_migration_ignored() const { return m_is_migration_ignored; }

  // --- The configuration cache.
  // Creates the manager, when there is none, and reads the calculator's database.
  void init_pll_manager();
  // The cached record for the atom and type (-1: the atom's own), filled or refilled
  // for the current device; null when the calculator refuses the query.
  CUT_PLL_CONFIG* get_pll_config(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM type);
  CDB_PLL_TYPE_ENUM get_pll_type_for_config(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM type) const;
  void get_pll_query_for_type(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM config_type, bool ignore_migration,
                              PLLC_PLL_QUERY* query);
  // The query keeps the calculator's default operating conditions.
  void set_pll_query_opcond(CDB_ATOM_NODE const* atom, PLLC_PLL_QUERY* query) const;
  bool init_pll_config_from_query(CUT_PLL_CONFIG* config, PLLC_PLL_QUERY const* query);
  // Writes "pll_config.<n>.txt" in the working directory, n counting the process's dumps.
  void dump_pll_config(CUT_PLL_CONFIG const* config) const;
  std::string get_pll_type_name(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM type) const;
  bool is_migration_ignored_for_pll(CDB_ATOM_NODE const* atom) const;
  bool is_military_temperature_device() const;

  // --- Tap counts: per used output clock, the VCO phase taps its counter spans (high
  // plus low; 1 in bypass), in the order of the used clocks; never empty.
  void get_tap_counts(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                      CUT_PLL_CONFIG const* config, std::vector<int>& taps) const;
  void get_tap_counts_from_internal_parameter(CDB_ATOM_NODE const* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                              CUT_PLL_CONFIG const* config, std::vector<int>& taps) const;
  void get_tap_counts_from_hssi_clock_dividers(CDB_ATOM_NODE const* pll_atom, std::vector<int>& taps) const;
  unsigned int get_tap_count_from_hssi_clock_divider(CDB_ATOM_NODE const* divider) const;

  // --- Destinations of an output clock: whether it reaches the core, the dedicated
  // clock output pins and the output pins (pads for output buffers) it feeds, through
  // clock buffers. The lists grow at their ends in fan-out order.
  void get_output_destination_types(CDB_ATOM_NODE const* pll_atom, DB_OUTPUT_PORT_TYPE port, unsigned short index,
                                    bool* core, std::list<CDB_ATOM_NODE*>* dedicated,
                                    std::list<CDB_ATOM_NODE*>* pins) const;
  void get_clkbuf_destination_types(CDB_ATOM_NODE const* clkbuf_atom, bool* core,
                                    std::list<CDB_ATOM_NODE*>* dedicated, std::list<CDB_ATOM_NODE*>* pins) const;
  // True when every destination of the clock buffer ends at a pin.
  bool get_clkbuf_fanout_pins(CDB_ATOM_NODE const* clkbuf_atom, std::list<CDB_ATOM_NODE*>* pins) const;
  // No period limits; the text "output pin <path>".
  void get_output_pad_info(CDB_ATOM_NODE const* pad_node, int* min_period, int* max_period,
                           std::string* destination) const;
  void get_pll_clock_out_compensated_input_candidates(CDB_ATOM_OTERM const* clock_out,
                                                      std::list<CDB_ATOM_NODE*>* inputs) const;
  void get_pll_clock_out_compensated_inputs(CDB_ATOM_OTERM const* clock_out, std::list<CDB_ATOM_NODE*>* inputs) const;
  bool is_hssi_atom(CDB_ATOM_NODE const* atom) const;

  // --- Checks of a PLL's values. Each answers true when what it tested is legal and adds
  // one message per finding to the collector; errors make the answer false, warnings do
  // not, and every check of a list runs. Bandwidth checks write to the debug collector
  // instead while bandwidth checks are off.

  // One value against a range and step, a list (written scaled by the divider) or the
  // bit settings whose entries are above 0.
  bool check_value_in_range(CUT_MSGR* msgr, CDB_ATOM_NODE const* atom, char const* param_name, int value,
                            int min_value, int max_value, int increment) const;
  bool check_value_in_list(CUT_MSGR* msgr, CDB_ATOM_NODE const* atom, char const* param_name, int value,
                           int const* int_array, int count, int divider) const;
  bool check_value_has_legal_bit_setting(CUT_MSGR* msgr, CDB_ATOM_NODE const* atom, char const* param_name,
                                         int value, int const* int_array, int count, int) const;
  // The record's counters and loop settings against the device's limits.
  bool check_internal_parameter_ranges(CDB_ATOM_NODE const* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                       CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  // The ranges, the spread-spectrum divider and cascade-input rules and the loop's feasibility.
  bool check_internal_parameters(CDB_ATOM_NODE const* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                 CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;

  // Input frequencies, PFD, gated lock, lock multipliers and switch-over counter.
  bool check_generic_parameters(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                                CUT_MSGR* msgr) const;
  bool check_input_frequency(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  bool check_pfd_freq_for_bandwidth(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                                    CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                    CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep, CUT_MSGR* msgr) const;
  // Skipped while the record's bandwidth is not above 0.
  bool check_gate_lock_counter(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                               CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                               CUT_MSGR* msgr) const;
  // Bandwidth, spread spectrum and feedback duty cycle.
  bool check_external_parameters(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                 CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  bool check_bandwidth(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                       CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  bool check_spread_spectrum(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                             CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  bool check_feedback_source(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                             CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  // The VCO period the user's VCO multiplication and division ask for.
  bool check_lvds_datarate(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  // An output clock's period against each kind of destination it feeds; with `flag`, a
  // violation is a warning of level 1.
  bool check_output_frequency_range(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                                    CUT_PLL_CONFIG const* pll_config, DB_OUTPUT_PORT_TYPE port,
                                    unsigned short index, CUT_MSGR* msgr, bool flag) const;
  // A limit of PLLC_UNSET_PERIOD is none.
  bool check_oterm_frequency_range(CDB_ATOM_OTERM const* oterm, char const* destination, int period,
                                   int min_period, int max_period, CUT_MSGR* msgr, bool flag) const;
  bool check_output_frequency(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep,
                              CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr, bool flag) const;

  // The bandwidth settings table and the static phase error ratio; always true.
  bool check_loop_parameters_feasibility(CDB_ATOM_NODE const* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                         CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  // Whether an entry of the table matches; the loop settings to use (the record's, else
  // the entry's, else the description's defaults) go to the pointers that are not null.
  bool get_optimal_bandwidth_table_setting(CDB_ATOM_NODE const* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                           CUT_PLL_CONFIG const* pll_config, int* charge_pump_current,
                                           int* loop_filter_r, int* loop_filter_c) const;
  // What the user asked for against what was achieved: the forms without records take
  // the atom's user and real external records. All findings are warnings.
  bool check_user_params_versus_real_params(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                                            CUT_MSGR* msgr) const;
  bool check_user_params_versus_real_params(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user,
                                            CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real,
                                            CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  bool check_bandwidth_satisfied(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                                 CUT_MSGR* msgr) const;
  bool check_bandwidth_satisfied(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user,
                                 CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real, CUT_PLL_CONFIG const* pll_config,
                                 CUT_MSGR* msgr) const;
  bool check_vco_phase_shift_step_satisfied(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                                            CUT_MSGR* msgr) const;
  bool check_vco_phase_shift_step_satisfied(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user,
                                            CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real,
                                            CUT_PLL_CONFIG const* pll_config, CUT_MSGR* msgr) const;
  bool check_tap_params_satisfied(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                                  DB_OUTPUT_PORT_TYPE port, unsigned short index, CUT_MSGR* msgr) const;
  bool check_tap_params_satisfied(CDB_ATOM_NODE const* pll_atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* user,
                                  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* real, CUT_PLL_CONFIG const* pll_config,
                                  DB_OUTPUT_PORT_TYPE port, unsigned short index, CUT_MSGR* msgr) const;
  bool check_spread_spectrum_satisfied(CDB_ATOM_NODE const* pll_atom, CUT_PLL_CONFIG const* pll_config,
                                       CUT_MSGR* msgr) const;

  // --- The scan-chain memory-initialisation file.
  // A counter's name in the scan-chain warnings: "M Counter", "N Counter", "clk<k> Counter".
  std::string get_scan_chain_mif_file_counter_name(CDB_PLL_COUNTER_TYPE_ENUM counter) const;
  // The initial state of the chain for the record and the configuration's first
  // reconfiguration layout: one "1"/"0" text per bit, with its comment.
  void build_scan_chain_image(CDB_ATOM_PLL_INTERNAL_PARAMETERS const* record, CUT_PLL_CONFIG const* config,
                              std::vector<std::string>* bits, std::vector<std::string>* comments) const;
  // Writes "pll_<output name>.mif" in the working directory from the atom's real internal
  // parameters unless an identical file is there; true when a file was written.
  bool generate_scan_chain_mif_file(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config);

  // Has the calculator write the scan-chain file under the user's name.
  void generate_scan_chain_mif_file_compile_flow(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config,
                                                 std::string& file_name);
  // Compares the user's scan-chain file (the name on the atom) field by field with the
  // calculator's initial state and warns about every difference, with a record of kind
  // 15 for the log.
  void compare_scan_chain_mif_file(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config, LOGDB_DATABASE_INTERFACE* db);
  using BITS_CURSOR = std::vector<std::string>::const_iterator;
  // Reads one field from both bit lists, advancing both cursors by its width.
  void get_parameter_values_for_comparison(BITS_CURSOR* file, BITS_CURSOR* node, int bits, int* file_value,
                                           int* node_value, bool msb_first) const;
  void compose_scan_chain_param_mismatch_warning_msg(std::string& name, std::string& file_value,
                                                     std::string& node_value, MSG_POST* msg) const;
  void compose_scan_chain_size_mismatch_warning_msg(int file_bits, int node_bits, MSG_POST* msg) const;

  // --- The flows on a PLL atom as it stands. Every flow needing the atom's own
  // configuration ends in "Unknown PLL type" while the atom's type is -1.
  // Answers true with "bypass_calculate_real_parameters" on; otherwise "dead code".
  bool calculate_real_parameters(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db, bool use_cascade_bandwidth);
  bool calculate_real_parameters_for_all_plls(CDB_ATOM_NETLIST* netlist, LOGDB_DATABASE_INTERFACE* db);
  // Derives the real external record from the real internal one, checks it and writes
  // both back whatever the checks answer.
  bool calculate_real_external_parameters(CDB_ATOM_NODE* atom);
  bool check_real_internal_parameters(CDB_ATOM_NODE const* atom);
  bool do_post_pll_placement_checks(CDB_ATOM_NODE const* atom, bool flag);
  // Conversions between the records and the calculator's views.
  bool calculate_external_from_internal_params(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config,
                                               CDB_ATOM_PLL_INTERNAL_PARAMETERS const* internal,
                                               CDB_ATOM_PLL_EXTERNAL_PARAMETERS* external, CUT_MSGR* msgr);
  bool calculate_external_from_internal_view(CDB_ATOM_NODE const* atom, PLLC_PLL const* internal_view,
                                             PLLC_PLL_PROP* external_view, CUT_MSGR* msgr);
  bool calculate_internal_from_external_view(CDB_ATOM_NODE* atom, PLLC_PLL_PROP const* external_view,
                                             PLLC_PLL* internal_view, CUT_MSGR* msgr);
  bool calculate_internal_from_external_params(CDB_ATOM_NODE const* atom, CUT_PLL_CONFIG const* config,
                                               CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* external,
                                               CDB_ATOM_PLL_INTERNAL_PARAMETERS* internal) const;

  // --- Fix-ups bringing a PLL's settings in line with its use; messages go to m_msgr.
  void fix_lvds_pll(CDB_ATOM_NODE* atom);
  void change_pll_type(CDB_ATOM_NODE* atom, CDB_PLL_TYPE_ENUM type);
  void fix_pll_type(CDB_ATOM_NODE* atom);
  void fix_compensate_clock(CDB_ATOM_NODE* atom);
  void process_even_counter_ini(CDB_ATOM_NODE* atom);
  void fix_vco_frequency_control_enum(CDB_ATOM_NODE* atom);
  void fix_valid_invalid_lock_multiplier(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config);
  void set_default_internal_params(CDB_ATOM_PLL_INTERNAL_PARAMETERS* ip, CDB_ATOM_NODE const* atom,
                                   CUT_PLL_CONFIG const* config) const;
  void fix_sim_delay_params(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config);
  // The users' PLL Compensation assignments, with the log record of what is compensated.
  void process_pll_compensate_user_asg(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db);
  void process_pll_counter_user_asg(CDB_ATOM_NODE* atom);
  void process_user_asg(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db);

  // --- Configuration for a target type.
  // The trial computation for the target type (neither -1 nor AUTO); its messages, the
  // summary included, go to the debug channel under "PLL_COMP".
  bool can_be_configured_as(CDB_ATOM_NODE* atom, CDB_PLL_TYPE_ENUM target_type);
  void do_pll_fix_up(CDB_ATOM_NODE* atom);
  void do_pll_fix_up_requiring_pll_config(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config);
  // The computation against the target type's configuration, summarised in one message
  // to msgr whose sub-messages are what the computation found; `found_config`, when
  // given, becomes false when the configuration cannot be had.
  bool calculate_real_parameters_for_target_type(CDB_ATOM_NODE* atom, CDB_PLL_TYPE_ENUM target_type, CUT_MSGR* msgr,
                                                 bool* found_config);
  bool can_be_used_as_type(CDB_ATOM_NODE const* atom, CDB_PLL_TYPE_ENUM target_type, CUT_MSGR* msgr);
  bool calculate_real_parameters_for_pll_config(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config, CUT_MSGR* msgr);
  // Per used output clock, the multiplication, division and phase it was given.
  void report_implemented_factors(CDB_ATOM_NODE* atom, CDB_ATOM_PLL_EXTERNAL_PARAMETERS const& external,
                                  CUT_MSGR* msgr) const;
  // Writes the configured timing into the atom and writes or checks its scan-chain file.
  void do_final_configuration_processing(CDB_ATOM_NODE* atom, LOGDB_DATABASE_INTERFACE* db);

  // Replaces the queries the flows and fix-ups ask; null restores the default.
  void set_queries(std::unique_ptr<CUT_PLL_COMPUTATION_QUERIES> queries);
  bool get_use_cascade_bandwidth() const { return m_use_cascade_bandwidth; }

  PLLC_PLL_MANAGER* get_pll_manager() const { return m_pll_manager.get(); }
  CUT_MSGR* get_debug_msgr() const { return m_debug_msgr.get(); }
  CUT_MSGR* get_msgr() { return &m_msgr; }
  bool do_bandwidth_checks() const { return m_do_bandwidth_checks; }

 private:
  CUT_PLL_CONFIG& cached_config(CDB_PLL_TYPE_ENUM config_type, bool ignore_migration);
  void add_migration_parts(PLLC_PLL_QUERY* query) const;
  void apply_military_limits(CUT_PLL_CONFIG* config) const;
  void write_config_debug_lines(PLLC_PLL_QUERY const& query) const;
  // Where the bandwidth checks send their messages.
  CUT_MSGR* bandwidth_msgr(CUT_MSGR* msgr) const { return m_do_bandwidth_checks ? msgr : m_debug_msgr.get(); }
  bool check_internal_counter_ranges(CDB_ATOM_NODE const* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                     PLLC_PLL_BASIC_INFO const& limits, CUT_MSGR* msgr) const;
  bool check_cascade_inputs(CDB_ATOM_NODE const* atom, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                            CUT_MSGR* msgr) const;
  CUT_PLL_CONFIG* own_config(CDB_ATOM_NODE const* atom);
  void switch_to_no_compensation(CDB_ATOM_NODE* atom);
  // Whether the pin or input rule reported something; `text` names what is compensated.
  bool apply_pin_compensation_rule(CUT_ATOM_IO* io, CDB_ATOM_NODE* atom, std::string const& pll, std::string* text);
  bool apply_input_compensation_rule(CUT_ATOM_IO* io, CDB_ATOM_NODE* atom, std::string const& pll,
                                     std::string* text);

  DEV_FAMILY_ENUM m_user_family;
  // Two records per configuration type: with the migration parts, then without.
  std::array<CUT_PLL_CONFIG, 2 * CONFIG_TYPES.size()> m_pll_configs;
  std::unique_ptr<PLLC_PLL_MANAGER> m_pll_manager;
  std::unique_ptr<CUT_MSGR> m_debug_msgr;
  CUT_MSGR m_msgr;
  std::unique_ptr<CUT_PLL_COMPUTATION_QUERIES> m_queries;
  bool m_do_bandwidth_checks = true;
  bool m_use_cascade_bandwidth = false;
  bool m_is_force_user_counter_order_for_all_plls = false;
  bool m_is_migration_ignored = false;
};
