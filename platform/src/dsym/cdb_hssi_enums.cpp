#include "dsym/cdb_hssi_enums.h"

namespace {

constexpr KTL_ANY_ENUM_ROW ALL_ROWS[] = {
#define CDB_PM_SPEED_GRADE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_SPEED_GRADE_ENUM, __VA_ARGS__)
#define CDB_HD_PCS_CHANNEL_SPEED_GRADE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_HD_PCS_CHANNEL_SPEED_GRADE_ENUM, __VA_ARGS__)
#define CDB_PM_RX_IOSTANDARD_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_RX_IOSTANDARD_ENUM, __VA_ARGS__)
#define CDB_PM_REFCLK_IOSTANDARD_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_REFCLK_IOSTANDARD_ENUM, __VA_ARGS__)
#define CDB_PM_RX_LINK_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_RX_LINK_ENUM, __VA_ARGS__)
#define CDB_PM_TX_LINK_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_TX_LINK_ENUM, __VA_ARGS__)
#define CDB_PM_AUX_POWERDOWN_MODE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_AUX_POWERDOWN_MODE_ENUM, __VA_ARGS__)
#define CDB_PM_SUP_MODE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_SUP_MODE_ENUM, __VA_ARGS__)
#define CDB_PM_AUX_INITIAL_SETTINGS_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_AUX_INITIAL_SETTINGS_ENUM, __VA_ARGS__)
#define CDB_PM_UC_SOFT_TALDO_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_UC_SOFT_TALDO_ENUM, __VA_ARGS__)
#define CDB_PM_UC_CAL_MODE_ROW(...) KTL_ANY_ENUM_ROW_OF(CDB_PM_UC_CAL_MODE_ENUM, __VA_ARGS__)
#define CDB_PM_RX_PATH_PROT_MODE_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_RX_PATH_PROT_MODE_ENUM", value, debug_name, user_name},
#define CDB_PM_TX_PATH_PROT_MODE_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_TX_PATH_PROT_MODE_ENUM", value, debug_name, user_name},
#define CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_ROW(value, enumerator, debug_name, user_name) {"CDB_PM_CDR_REQUIRES_GT_CAPABLE_CHANNEL_ENUM", value, debug_name, user_name},
#include "cdb_hssi_enum_values.def"
};

}  // namespace

#define CDB_HSSI_DEFINE_TRANSLATOR(E) \
  template <>                         \
  KTL_ENUM_TRANSLATOR<E> const& ktl_get_translator<E>() { return ktl_translator_from_table<E>(ALL_ROWS, #E); }
CDB_HSSI_ENUMS(CDB_HSSI_DEFINE_TRANSLATOR)
#undef CDB_HSSI_DEFINE_TRANSLATOR
