#include "dsym/cdb_hssi_enums.h"

#include "dsym_enum_rows.h"

namespace {

constexpr DSYM_ENUM_ROW ALL_ROWS[] = {
#define CDB_PM_SPEED_GRADE_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_SPEED_GRADE_ENUM", value, debug_name, user_name},
#define CDB_HD_PCS_CHANNEL_SPEED_GRADE_ROW(value, enumerator, debug_name, user_name) {"CDB_HD_PCS_CHANNEL_SPEED_GRADE_ENUM", value, debug_name, user_name},
#define CDB_PM_RX_IOSTANDARD_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_RX_IOSTANDARD_ENUM", value, debug_name, user_name},
#define CDB_PM_REFCLK_IOSTANDARD_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_REFCLK_IOSTANDARD_ENUM", value, debug_name, user_name},
#define CDB_PM_RX_LINK_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_RX_LINK_ENUM", value, debug_name, user_name},
#define CDB_PM_TX_LINK_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_TX_LINK_ENUM", value, debug_name, user_name},
#define CDB_PM_AUX_POWERDOWN_MODE_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_AUX_POWERDOWN_MODE_ENUM", value, debug_name, user_name},
#define CDB_PM_SUP_MODE_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_SUP_MODE_ENUM", value, debug_name, user_name},
#define CDB_PM_AUX_INITIAL_SETTINGS_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_AUX_INITIAL_SETTINGS_ENUM", value, debug_name, user_name},
#define CDB_PM_UC_SOFT_TALDO_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_UC_SOFT_TALDO_ENUM", value, debug_name, user_name},
#define CDB_PM_UC_CAL_MODE_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_UC_CAL_MODE_ENUM", value, debug_name, user_name},
#include "cdb_hssi_enum_values.def"
};

}  // namespace

#define CDB_HSSI_DEFINE_TRANSLATOR(E) \
  template <>                         \
  KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator<E>() { return dsym_translator_of<E>(ALL_ROWS, #E); }
CDB_HSSI_ENUMS(CDB_HSSI_DEFINE_TRANSLATOR)
#undef CDB_HSSI_DEFINE_TRANSLATOR
