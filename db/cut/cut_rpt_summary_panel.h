#pragma once
// The stage and flow summary writer and its helpers: names of the summary kinds and
// stage states, usage texts, the virtual-pin warning rows and the summary's gauge set.
#include <string>

#include "cut_export_sys.h"
#include "cut_rpt_ale_count_sys.h"
#include "cut_rpt_summary_panel_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NETLIST;
class CMP_FACADE;
class CUT_RPT_LOGIC_UTILIZATION;
class DEV_DEVICE;
class HDB_NAMESPACE;
class RDB_FOLDER_OBJECT;
class RDB_GAUGES_DATA_ELEMENT;
class RDB_SUMMARY_TABLE_OBJECT;

class CUT_INTERNAL_API CUT_RPT_SUMMARY_PANEL_DETAILS {
 public:
  // OFF leaves out the logic-utilisation lines, the register line and the block-memory
  // estimate.
  enum class DISPLAY_UNTESTED_LINES : int { OFF = 1, ON = 0 };

  // Which groups of rows a summary gets.
  struct CUT_RPT_SUMMARY_RPT_STATS {
#define CUT_SUMMARY_STAT_ROW(NAME, label) bool NAME = false;
#include "cut_rpt_summary_kinds.def"
    // The labels of the set flags, separated by blanks.
    std::string to_string() const;
  };

  struct SUMMARY_PANEL_INFO {
    RDB_SUMMARY_TABLE_OBJECT* summary = nullptr;  // owned by its folder
    bool is_stage = true;                         // false for the flow summary
    std::string panel_name;
    char const* stage_label = nullptr;
  };

  // Writes every row of one summary of the folder, found by name or filed anew. The
  // namespace, netlist and ALE count may be null; a facade is needed unless
  // `display_untested` is OFF. Without a current device a typical device of the user
  // family is current while the summary is written.
  static void update_summary(RDB_FOLDER_OBJECT& folder, CUT_SUMMARY_TYPE summary_type, DEV_FAMILY_ENUM base_family,
                             DEV_FAMILY_ENUM user_family, DEV_PART_ENUM part, std::string const& revision_name,
                             HDB_NAMESPACE const* design_namespace, DISPLAY_UNTESTED_LINES display_untested,
                             CMP_FACADE* facade_for_alm_reporting, CDB_ATOM_NETLIST* netlist,
                             CUT_PROCESSING_STATUS status, CUT_RPT_REPORT_MODE mode, CUT_RPT_ALE_COUNT* ale_count);
  static SUMMARY_PANEL_INFO make_or_find_summary_report_panel(RDB_FOLDER_OBJECT& folder, CUT_SUMMARY_TYPE type);
  // The device may be null; a device of a base family without summary rules is an
  // internal error.
  static CUT_RPT_SUMMARY_RPT_STATS get_stats_to_report(DEV_DEVICE const* device, CUT_SUMMARY_TYPE type,
                                                       DEV_FAMILY_ENUM base_family);
  // From the placer's locations, else the clustering's; all zero without either.
  static CUT_RPT_ALE_COUNT get_ale_count(CDB_ATOM_NETLIST* netlist, CMP_FACADE* facade);
  // The ALMs row: needed (or, in mode 1, used) ALMs of the capacity, capped at it unless
  // the stage failed. An existing row keeps its value when `keep_existing_row`.
  static void create_logic_utilization_text(RDB_SUMMARY_TABLE_OBJECT* summary,
                                            CUT_RPT_LOGIC_UTILIZATION const& figures, int alm_capacity,
                                            bool stage_failed, bool keep_existing_row, CUT_RPT_REPORT_MODE mode);
};

// The stage label ("Flow", "Fitter" ...), the summary's name and the debug line of
// the kind; a kind without a row is the internal error "unsupported type".
CUT_INTERNAL_API std::string cut_summary_stage_label(CUT_SUMMARY_TYPE type);
CUT_INTERNAL_API std::string cut_summary_panel_name(CUT_SUMMARY_TYPE type);
CUT_INTERNAL_API std::string cut_summary_type_debug_line(CUT_SUMMARY_TYPE type);
// The state's text; a state without a row is the internal error "Invalid Status".
CUT_INTERNAL_API std::string cut_processing_status_text(CUT_PROCESSING_STATUS status);

// The number with "," between groups of three digits, the sign in front: "-1,234".
CUT_INTERNAL_API std::string cut_add_commas_to_number(int number);
// "used / available ( p % )", or the percentage alone; "N/A" or the used number when
// nothing is available; "< 1 %" for a share below one percent of something used.
CUT_INTERNAL_API std::string cut_create_usage_text(int used, int available, bool percent_only);
// The warning rows of a design with 1000 virtual pins or more (which count half an
// ALM each) when they are reported; otherwise the rows present are emptied.
CUT_INTERNAL_API void append_warnings_when_virtual_pin_count_is_large(RDB_SUMMARY_TABLE_OBJECT* summary,
                                                                      int vpin_count, int alm_capacity);
// Puts the element (taken over) into the summary's gauge set, updating the gauge of
// either name in place; a full set drops it.
CUT_INTERNAL_API void cut_replace_gauge_summary_element(RDB_SUMMARY_TABLE_OBJECT* summary,
                                                        std::string const& old_name, std::string const& new_name,
                                                        RDB_GAUGES_DATA_ELEMENT* element);
// A gauge from 0 to the maximum showing the value.
CUT_INTERNAL_API RDB_GAUGES_DATA_ELEMENT* cut_create_gauge_element(std::string const& name, int maximum, int value);
