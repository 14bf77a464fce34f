#pragma once
// The kinds of stage and flow summary, the states of a stage and the report modes.
enum CUT_SUMMARY_TYPE : int {
#define CUT_SUMMARY_TYPE_ROW(value, NAME, label, named_by_label) CUT_SUMMARY_##NAME = value,
#include "cut_rpt_summary_kinds.def"
};

enum CUT_PROCESSING_STATUS : int {
#define CUT_PROCESSING_STATUS_ROW(value, NAME, text) CUT_PROCESSING_##NAME = value,
#include "cut_rpt_summary_kinds.def"
};

// Mode 1 reports the ALMs used in place of the ALMs needed.
enum CUT_RPT_REPORT_MODE : int { CUT_RPT_REPORT_MODE_ALMS_NEEDED = 0, CUT_RPT_REPORT_MODE_ALMS_USED = 1 };
