#pragma once
// Per-family knowledge of the programmable delay chains of I/O pins for the fitter and
// the timing tools: which chains a family supports and sets automatically, their
// maximum and default settings, and the timing corners to model; and a counter over
// every combination of settings of a cascade of chains.
#include <memory>
#include <vector>

#include "cga/cga_kind.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"

class CDB_ATOM_NODE;
class CGA_INTERFACE;
class CUT_ATOM_IO;
class DEV_BASIC_INFO;
class DEV_PAD;
class MEM_SEGMENT;

enum CUT_TIMING_MODEL : int {
  CUT_TIMING_MODEL_SLOW_HOT = 0,
  CUT_TIMING_MODEL_SLOW_COLD = 1,
  CUT_TIMING_MODEL_FAST = 2,
};
inline constexpr int CUT_NUMBER_OF_TIMING_MODELS = 3;

class CUT_EXPORT CUT_DELAY_CHAIN_UTIL {
 public:
  // A new utility for the family (one implementation serves every family); the caller
  // owns it. The segment and the family play no part.
  static CUT_DELAY_CHAIN_UTIL* create_util(MEM_SEGMENT* segment, DEV_FAMILY_ENUM family);

  virtual ~CUT_DELAY_CHAIN_UTIL();
  CUT_DELAY_CHAIN_UTIL(CUT_DELAY_CHAIN_UTIL const&) = delete;
  CUT_DELAY_CHAIN_UTIL& operator=(CUT_DELAY_CHAIN_UTIL const&) = delete;

  virtual CGA_UINT_DATA_ENUM const* get_supported_delay_chain_types() const = 0;
  virtual CGA_UINT_DATA_ENUM const* get_supported_auto_delay_chain_types() const = 0;
  virtual int get_num_supported_delay_chain_types() const = 0;
  virtual int get_num_supported_auto_delay_chain_types() const = 0;
  virtual int get_num_timing_corners_to_model() const = 0;
  virtual CUT_TIMING_MODEL const* get_timing_corners_to_model() const = 0;
  virtual void initialize_delay_chain_timing_corner_information() = 0;
  virtual CGA_UINT_DATA_ENUM get_pin_to_core_dqs_delay_chain_type() const = 0;
  virtual bool has_fine_delay_chain(CGA_UINT_DATA_ENUM chain) const = 0;
  virtual CGA_UINT_DATA_ENUM get_fine_delay_chain_type(CGA_UINT_DATA_ENUM chain) const = 0;
  virtual bool is_fine_delay_chain(CGA_UINT_DATA_ENUM chain) const = 0;
  // The largest setting of the chain: the device's number of settings minus 1.
  virtual int get_max_delay_chain_setting(CGA_UINT_DATA_ENUM chain) const = 0;
  // The setting the chain of the pin gets when the user gives none.
  virtual int get_default_setting(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM chain, CDB_ATOM_NODE* other, int index,
                                  DEV_PAD const* pad, DEV_PAD const* other_pad, bool a, bool b) const = 0;

  // The memory-interface class of a pin (with its complement pin when given) for the
  // timing tools: 1 or 0 for a pair, else 2, 3, 4 or 0.
  int get_mem_type_index(CDB_ATOM_NODE const* pad, CDB_ATOM_NODE const* other) const;
  bool is_dq(CDB_ATOM_NODE const* atom) const;
  bool is_dqs(CDB_ATOM_NODE const* atom) const;
  bool is_dqsn(CDB_ATOM_NODE const* atom) const;
  static char const* get_timing_mondel_type_string(CUT_TIMING_MODEL model);
  // The timing tool's model number of a corner: slow-hot 0, fast 1.
  static int get_dat_timing_model(CUT_TIMING_MODEL model);

 protected:
  // Reads the current device (which must exist) and the project's multi-corner setting.
  CUT_DELAY_CHAIN_UTIL();

  DEV_BASIC_INFO const* m_dev_basic_info = nullptr;
  DEV_FAMILY_ENUM m_family{};
  DEV_FAMILY_ENUM m_base_family{};
  int m_speed_grade = 0;
  CGA_INTERFACE* m_cga = nullptr;
  std::unique_ptr<CUT_ATOM_IO> m_cut_atom_io_util;
  bool m_optimize_for_all_corners = false;
  bool m_multi_corner_auto = false;
};

using CUT_DELAY_CHAIN_UTIL_FACTORY_FN = CUT_DELAY_CHAIN_UTIL* (*)(MEM_SEGMENT*);
CUT_EXPORT CUT_DELAY_CHAIN_UTIL_FACTORY_FN cut_get_delay_chain_util_factory_fn(DEV_FAMILY_ENUM family);
CUT_EXPORT CUT_DELAY_CHAIN_UTIL* cut_create_duskavel_delay_chain_util(MEM_SEGMENT* segment);

// A mixed-radix counter, digit 0 the least significant, one digit per chain of a
// cascade with the chain's number of settings as its base. After the last combination
// every digit is 0 again and the counter reports overflow.
class CUT_EXPORT CUT_CASCADE_CHAIN_VALUE_COUNTER {
 public:
  explicit CUT_CASCADE_CHAIN_VALUE_COUNTER(std::vector<unsigned int> max_value);
  virtual ~CUT_CASCADE_CHAIN_VALUE_COUNTER() = default;

  void reset();
  void incr();
  bool overflow() const { return m_overflow; }
  std::vector<unsigned int> const& current() const { return m_current; }

 private:
  std::vector<unsigned int> m_current;
  std::vector<unsigned int> m_max;
  bool m_overflow = false;
};
