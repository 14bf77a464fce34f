/*
 * Declares the delay-chain utility that the creation functions return. Its constructor settles the
 * timing corners, which the corner queries then read back from the object.
 */
#pragma once
// The one delay-chain utility: the chains of the newer I/O layout.
#include <array>

#include "cut_delay_chain_util_sys.h"

class CUT_DELAY_CHAIN_UTIL_DUSKAVEL : public CUT_DELAY_CHAIN_UTIL {
 public:
  CUT_DELAY_CHAIN_UTIL_DUSKAVEL();

  CGA_UINT_DATA_ENUM const* get_supported_delay_chain_types() const override;
  CGA_UINT_DATA_ENUM const* get_supported_auto_delay_chain_types() const override;
  int get_num_supported_delay_chain_types() const override;
  int get_num_supported_auto_delay_chain_types() const override;
  int get_num_timing_corners_to_model() const override;
  // The pointer leads into this object and is valid only while it lives; read no more entries than
  // get_num_timing_corners_to_model reports.
  CUT_TIMING_MODEL const* get_timing_corners_to_model() const override;
  void initialize_delay_chain_timing_corner_information() override;
  CGA_UINT_DATA_ENUM get_pin_to_core_dqs_delay_chain_type() const override;
  bool has_fine_delay_chain(CGA_UINT_DATA_ENUM chain) const override;
  CGA_UINT_DATA_ENUM get_fine_delay_chain_type(CGA_UINT_DATA_ENUM chain) const override;
  bool is_fine_delay_chain(CGA_UINT_DATA_ENUM chain) const override;
  int get_max_delay_chain_setting(CGA_UINT_DATA_ENUM chain) const override;
  // Only atom and chain affect the result.
  int get_default_setting(CDB_ATOM_NODE* atom, CGA_UINT_DATA_ENUM chain, CDB_ATOM_NODE* other, int index,
                          DEV_PAD const* pad, DEV_PAD const* other_pad, bool a, bool b) const override;

 private:
  bool input_feeds_io_12_lane_data(CDB_ATOM_NODE const* atom) const;

  // Kept per object, so that utilities made with other settings do not change each
  // other's corners.
  int m_num_corners = 0;
  // Sized for the largest number of corners; entries from m_num_corners on are filler and carry no
  // meaning.
  std::array<CUT_TIMING_MODEL, CUT_NUMBER_OF_TIMING_MODELS> m_corners{};
};
