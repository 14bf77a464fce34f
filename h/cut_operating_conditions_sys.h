#pragma once
// The operating conditions of a compilation: the nominal core voltage and the
// junction-temperature range, read from the settings (else the part's defaults) and
// checked against the part, or kept in and read back from the chip entry.
#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CMP_FACADE;

class CUT_EXPORT CUT_OPERATING_CONDITIONS {
 public:
  explicit CUT_OPERATING_CONDITIONS(CMP_FACADE* facade);

  // Reads and checks the three values; on success the object holds them. `quiet`
  // posts no message of its own (the supply check posts its own either way).
  bool read_and_verify_operating_conditions_from_acf(bool quiet);
  bool store_operating_conditions_in_chip_entry();
  // False, the object unchanged, when the compilation has no chip entry.
  bool read_operating_conditions_from_chip_entry();
  // The family of the migration part the settings name, 0 for none; `part` receives
  // that part only when the family is known.
  DEV_FAMILY_ENUM get_technology_migration_device_family(DEV_PART_ENUM* part);

  // -1 until set.
  int get_nominal_core_voltage() const { return m_nominal_core_voltage; }
  int get_min_junction_temperature() const { return m_min_junction_temperature; }
  int get_max_junction_temperature() const { return m_max_junction_temperature; }

 private:
  void store(int core_mv, int min_celsius, int max_celsius);

  int m_nominal_core_voltage = -1;      // millivolts
  int m_min_junction_temperature = -1;  // degrees Celsius
  int m_max_junction_temperature = -1;
  CMP_FACADE* m_facade;
};
