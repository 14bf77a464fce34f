#pragma once
// The summary writer's helpers: names of the summary kinds and stage states, usage
// texts, the virtual-pin warning rows and the summary's gauge set.
#include <string>

#include "cut_export_sys.h"
#include "cut_rpt_summary_panel_sys.h"

class RDB_GAUGES_DATA_ELEMENT;
class RDB_SUMMARY_TABLE_OBJECT;

class CUT_INTERNAL_API CUT_RPT_SUMMARY_PANEL_DETAILS {
 public:
  // OFF leaves out the logic-utilisation lines, the register line and the block-memory
  // estimate.
  enum class DISPLAY_UNTESTED_LINES : int { OFF = 1, ON = 0 };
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
