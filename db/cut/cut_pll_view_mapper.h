#pragma once
// Translates one PLL atom's parameter records to and from the PLL calculator's two
// views: the internal one (counters, loop settings, one tap per used counter) and the
// external one (input periods, bandwidth, spread spectrum, one record per output
// clock). Its central decision is which device counter drives each tap: the atom's own
// counters (user order) or fresh ones in tap order (sequential order).
#include <string>
#include <vector>

#include "cdb/cdb_atom_pll_parameters.h"
#include "cdb/cdb_pll_enums.h"
#include "cut_pll_util_sys.h"

class CDB_ATOM_NODE;
class CUT_MSGR;
class CUT_PLL_CONFIG;
class PLLC_PLL;
class PLLC_PLL_PROP;

class CUT_PLL_VIEW_MAPPER {
 public:
  // A used output clock of the atom and the counter that drives it.
  struct TAP_INFO {
    CUT_PLL_OUTPUT_CLOCK m_output_clock;
    CDB_PLL_COUNTER_TYPE_ENUM m_counter;
  };

  CUT_PLL_VIEW_MAPPER(CDB_ATOM_NODE* atom, CUT_PLL_CONFIG const* config, bool force_user_counter_order);
  CUT_PLL_VIEW_MAPPER(CUT_PLL_VIEW_MAPPER const&) = delete;
  CUT_PLL_VIEW_MAPPER& operator=(CUT_PLL_VIEW_MAPPER const&) = delete;

  void init();
  // One tap per used output clock, with the counter of the atom's real internal record;
  // the feedback tap and the I/Q compensation path.
  void set_tap_infos_from_clock_outs();

  // --- The internal view. Created views belong to the caller.
  PLLC_PLL* create_internal_view() const;
  void initialize_internal_view(PLLC_PLL* pll) const;
  void get_internal_view_from_internal_parameters(PLLC_PLL* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip) const;
  // Fills tap record `tap` from the counter; a counter fed through its cascade input
  // takes the tap of the feeding counter, appending one at `next` when no user tap has it.
  void set_internal_view_tap_info_from_counter(PLLC_PLL* pll, int tap, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip,
                                               CDB_PLL_COUNTER_TYPE_ENUM counter, int* next) const;
  // A clock provided by another atom has no internal-view form here: an internal error.
  void set_internal_view_tap_info_from_other_atom(PLLC_PLL* pll, int tap, CDB_ATOM_NODE const* other_atom) const;
  void set_dpa_tap_info_from_dpa_counter(PLLC_PLL* pll, CDB_ATOM_PLL_INTERNAL_PARAMETERS const* ip) const;
  // The last user tap driven by the counter; -1 for none.
  int get_tap_for_counter_driving_clk(CDB_PLL_COUNTER_TYPE_ENUM counter) const;
  // The user tap a cascade-only tap finally feeds (the tap itself for a user tap).
  int get_user_tap(PLLC_PLL const* pll, int tap) const;

  // Writes the view into the record, choosing the counters in user or sequential order;
  // false when the user's counters cannot be kept (the reasons are added to msgr).
  bool get_internal_parameters_from_internal_view(CDB_ATOM_PLL_INTERNAL_PARAMETERS* ip, PLLC_PLL const* pll,
                                                  CUT_MSGR* msgr);
  // The counter of each tap of the view, -1 for taps not in use.
  void get_sequential_counter_types(PLLC_PLL const* pll, std::vector<CDB_PLL_COUNTER_TYPE_ENUM>* counters) const;
  void set_sequential_tap_counter_type(PLLC_PLL const* pll, int tap, std::vector<CDB_PLL_COUNTER_TYPE_ENUM>* counters,
                                       CDB_PLL_COUNTER_TYPE_ENUM* next_counter) const;
  bool get_user_order_counter_types(PLLC_PLL const* pll, std::vector<CDB_PLL_COUNTER_TYPE_ENUM>* tap_counters,
                                    CUT_MSGR* msgr) const;
  bool set_user_order_casc_tap_counter_type(PLLC_PLL const* pll, int tap, CDB_PLL_COUNTER_TYPE_ENUM tap_counter,
                                            std::vector<CDB_PLL_COUNTER_TYPE_ENUM>* tap_counters,
                                            CUT_MSGR* msgr) const;
  void set_counter_from_tap_info(CDB_ATOM_PLL_INTERNAL_PARAMETERS* ip, CDB_PLL_COUNTER_TYPE_ENUM counter,
                                 PLLC_PLL const* pll, int tap);

  // --- The external view.
  PLLC_PLL_PROP* create_external_view() const;
  void initialize_external_view(PLLC_PLL_PROP* pll_prop) const;
  void get_external_view_from_external_parameters(PLLC_PLL_PROP* pll_prop,
                                                  CDB_ATOM_PLL_EXTERNAL_PARAMETERS const* ep) const;
  // Also writes the view's lock periods to the atom.
  void get_external_parameters_from_external_view(CDB_ATOM_PLL_EXTERNAL_PARAMETERS* ep,
                                                  PLLC_PLL_PROP const* pll_prop) const;
  void set_tap_related_external_parameters_from_external_view(CDB_ATOM_PLL_EXTERNAL_PARAMETERS* ep,
                                                              PLLC_PLL_PROP const* pll_prop) const;

  std::vector<TAP_INFO> const& get_taps() const { return m_taps; }
  int get_feedback_tap() const { return m_feedback_tap; }
  int get_iq_compensation_path() const { return m_iq_compensation_path; }

 private:
  int number_of_output_counters() const;
  void check_tap(int tap) const;
  // The text of the output clock type of a user tap.
  char const* clock_type_text(int user_tap) const;
  // That of the user tap the tap's cascade chain leads to (get_user_tap); none is the
  // internal error `missing`.
  char const* user_clock_text(PLLC_PLL const* pll, int tap,
                              char const* missing = "user_tap != PLLC_ILLEGAL_TAP") const;
  // A tap's name in messages: its clock type for a user tap, "cascaded_tap_<n>" otherwise.
  std::string tap_name(int tap) const;
  // Degrees of the primary input period, and back to ps (rounded half away from zero).
  double degrees_of(int phase_shift) const;
  int phase_shift_of(double degrees) const;
  bool has_serial_clock_output(CUT_PLL_OUTPUT_CLOCK const& clock) const;
  void write_dpa_and_vco_settings(CDB_ATOM_PLL_EXTERNAL_PARAMETERS* ep, PLLC_PLL_PROP const* pll_prop) const;

  std::vector<TAP_INFO> m_taps;
  int m_feedback_tap;
  int m_iq_compensation_path;
  CUT_PLL_CONFIG const* m_pll_config;
  CDB_ATOM_NODE* m_atom;
  bool m_is_force_user_counter_order;
};
