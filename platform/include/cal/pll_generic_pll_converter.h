#pragma once
// The PLL calculator's generic-PLL converter: writes a family IOPLL atom's configuration,
// its VCO frequency and then every IOPLL register setting of cal_pll_settings.def in table
// order, each by its rule (cal/cal_pll_calculator.h).
#include <cstdint>
#include <memory>

#include "dev/dev_enums.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_NODE;

class PLL_GENERIC_PLL_CONVERTER {
 public:
  // A converter for the family, target atom type and speed grade; null unless the family
  // is OMBRISK10GX or DUSKAVEL and the type the I/O PLL of the second.
  static std::shared_ptr<PLL_GENERIC_PLL_CONVERTER> create(DEV_FAMILY_ENUM family, CDB_ATOM_TYPE type,
                                                            DEV_SPEED_ENUM speed);

  // Takes the IOPLL atom's lowest VCO candidate from its own reference and output
  // frequencies within the family's VCO range (cal_pll_vco_candidates), writes it to `vco_frequency`, then writes each
  // register setting's first legal value. False, writing nothing, when there is no VCO;
  // false, stopping there, when the store refuses a write. Each call is counted.
  bool convert(CDB_ATOM_NODE const* master, CDB_ATOM_NODE* iopll);

  // The ids of the atoms the process's last conversion was given (0 for a null atom), so
  // that tests can see what a PLL group handed over.
  struct CONVERSION {
    std::uint32_t master_id = 0;
    std::uint32_t iopll_id = 0;
  };
  static CONVERSION last_conversion();

 private:
  explicit PLL_GENERIC_PLL_CONVERTER(DEV_FAMILY_ENUM family) : m_family(family) {}

  DEV_FAMILY_ENUM m_family;
};
