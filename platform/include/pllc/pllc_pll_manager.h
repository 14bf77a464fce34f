#pragma once
// The PLL calculator's manager: answers queries from the descriptions of its device
// database. The descriptions are compiled in (pllc_pll_descriptions.def) for every
// family that supports the PLL computation: one for configuration type 0 and one
// shared by types 1 and 5; other types have none.
#include <memory>
#include <string>
#include <vector>

#include "pllc/pllc_pll.h"
#include "pllc/pllc_pll_info.h"
#include "pllc/pllc_pll_query.h"

class PLLC_PLL_MANAGER {
 public:
  PLLC_PLL_MANAGER();
  virtual ~PLLC_PLL_MANAGER();
  PLLC_PLL_MANAGER(PLLC_PLL_MANAGER const&) = delete;
  PLLC_PLL_MANAGER& operator=(PLLC_PLL_MANAGER const&) = delete;

  // Reads the device database from the directory; true (the compiled-in database
  // is always there) unless the test hook says otherwise.
  bool read(std::string const& path);

  // Fills the information for the query: false, and the information left alone, for
  // a family text without a description or a configuration type without one (also
  // for a migration part, when `include_migration_parts`).
  bool init_pll_info(PLLC_PLL_INFO* info, PLLC_PLL_QUERY const& query, bool include_migration_parts);
  // Gives the view the query's information and the description's defaults: M, N and
  // post-scale 1, the default loop and lock settings, the first DPA divider, every
  // tap bypassed. False as init_pll_info.
  bool init_pll(PLLC_PLL* pll, PLLC_PLL_QUERY const& query, bool include_migration_parts);

  // How often init_pll_info was called (init_pll not counted).
  int get_init_pll_info_calls() const { return m_init_pll_info_calls; }

  // Test hooks: read answers false while set; the description this manager answers
  // for a family text and configuration type (null for none), to change in place.
  static void set_read_failing_for_test(bool failing);
  PLLC_PLL_BASIC_INFO* description_for_test(char const* family, CDB_PLL_TYPE_ENUM config_type);

 private:
  struct DESCRIPTIONS;
  bool fill_info(PLLC_PLL_INFO* info, PLLC_PLL_QUERY const& query, bool include_migration_parts);
  std::unique_ptr<DESCRIPTIONS> m_descriptions;
  int m_init_pll_info_calls = 0;
};
