/*
 * Builds one int-based enumeration for each transceiver parameter by including the same table file
 * repeatedly, with a different row macro defined before each inclusion. The row macros all forward
 * to one shared macro that turns a row into an enumerator. A list macro then names the finished
 * enumerations again, so that one pass over it declares a translator specialization for each.
 */
#pragma once
// The enumerations of the transceiver PMA atoms' parameters (cdb_hssi_enum_values.def),
// each with its translator: ktl_get_translator<E>() names a value for debug output and
// for users and turns either name back into the value.
#include "ktl/ktl_enum_translator.h"

// Keeps only the number and the identifier: a row (3, A, "x", "y") becomes `A = 3,`. Row macros
// expand to this name only when a row is read, so it must stay defined until the last inclusion.
#define CDB_HSSI_ENUMERATOR(value, enumerator, debug_name, user_name) enumerator = value,

enum CDB_PM_SPEED_GRADE_ENUM : int {
// No row macro is undefined in this header, so the table file has to drop it after use; otherwise
// the next enumeration would repeat these rows.
#define CDB_PM_SPEED_GRADE_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_HD_PCS_CHANNEL_SPEED_GRADE_ENUM : int {
#define CDB_HD_PCS_CHANNEL_SPEED_GRADE_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_RX_IOSTANDARD_ENUM : int {
#define CDB_PM_RX_IOSTANDARD_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_REFCLK_IOSTANDARD_ENUM : int {
#define CDB_PM_REFCLK_IOSTANDARD_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_RX_LINK_ENUM : int {
#define CDB_PM_RX_LINK_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_TX_LINK_ENUM : int {
#define CDB_PM_TX_LINK_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_AUX_POWERDOWN_MODE_ENUM : int {
#define CDB_PM_AUX_POWERDOWN_MODE_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_SUP_MODE_ENUM : int {
#define CDB_PM_SUP_MODE_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_AUX_INITIAL_SETTINGS_ENUM : int {
#define CDB_PM_AUX_INITIAL_SETTINGS_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_UC_SOFT_TALDO_ENUM : int {
#define CDB_PM_UC_SOFT_TALDO_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_UC_CAL_MODE_ENUM : int {
#define CDB_PM_UC_CAL_MODE_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_RX_PATH_PROT_MODE_ENUM : int {
#define CDB_PM_RX_PATH_PROT_MODE_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
// These enumerations are unscoped, so receive and transmit enumerators share one scope and need
// distinct names.
enum CDB_PM_TX_PATH_PROT_MODE_ENUM : int {
#define CDB_PM_TX_PATH_PROT_MODE_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};
enum CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_ENUM : int {
#define CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_ROW CDB_HSSI_ENUMERATOR
#include "cdb_hssi_enum_values.def"
};

#undef CDB_HSSI_ENUMERATOR

// Every enumeration of the transceiver PMA atoms' parameters: X(enumeration).
#define CDB_HSSI_ENUMS(X) \
  X(CDB_PM_SPEED_GRADE_ENUM) \
  X(CDB_HD_PCS_CHANNEL_SPEED_GRADE_ENUM) \
  X(CDB_PM_RX_IOSTANDARD_ENUM) \
  X(CDB_PM_REFCLK_IOSTANDARD_ENUM) \
  X(CDB_PM_RX_LINK_ENUM) \
  X(CDB_PM_TX_LINK_ENUM) \
  X(CDB_PM_AUX_POWERDOWN_MODE_ENUM) \
  X(CDB_PM_SUP_MODE_ENUM) \
  X(CDB_PM_AUX_INITIAL_SETTINGS_ENUM) \
  X(CDB_PM_UC_SOFT_TALDO_ENUM) \
  X(CDB_PM_UC_CAL_MODE_ENUM) \
  X(CDB_PM_RX_PATH_PROT_MODE_ENUM) \
  X(CDB_PM_TX_PATH_PROT_MODE_ENUM) \
  X(CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_ENUM)

#define CDB_HSSI_DECLARE_TRANSLATOR(E) \
  template <>                          \
  KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator<E>();
// An enumeration absent from the list gets no specialization declared here, so a new one must be
// added there too.
CDB_HSSI_ENUMS(CDB_HSSI_DECLARE_TRANSLATOR)
#undef CDB_HSSI_DECLARE_TRANSLATOR
