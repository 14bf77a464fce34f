#pragma once
// CUT_MAC_CHAINOUT_UTIL: the base of the family chain-out utilities of the fixed-point
// DSP blocks. A block's CHAINOUT drives the next block's CHAININ, and its chain adder
// (use_chainadder) adds the value arriving on CHAININ. The base answers whether a block
// uses the chain adder or the chain-out accumulator, and checks the chain: the mode must
// allow a chain adder, and the CHAININ and CHAINOUT bits must form a clean one-to-one
// chain between two blocks. The families decide which modes can feed or hold a chain
// adder; families 52 and 28/29/42/44/67 check the chain by rules of their own.
//
// The queries take an atom or a synthesis gate, exactly one, and a gate must be a
// WYSIWYG gate; the rules and the checks take atoms only. Every error goes through the
// owned basic utility's process_error_msg: posted, or only logged in don't-post mode.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "cut_mac_basic_util_sys.h"

class CUT_EXPORT CUT_MAC_CHAINOUT_UTIL {
 public:
  // Takes a new basic utility of the generator's family.
  explicit CUT_MAC_CHAINOUT_UTIL(CUT_MAC_UTIL_CLASS_GEN const& gen);
  // Takes the basic utility the caller made, for a family the factory does not serve.
  CUT_MAC_CHAINOUT_UTIL(std::unique_ptr<CUT_MAC_BASIC_UTIL> basic_util, bool debug_dump);
  virtual ~CUT_MAC_CHAINOUT_UTIL();
  CUT_MAC_CHAINOUT_UTIL(CUT_MAC_CHAINOUT_UTIL const&) = delete;
  CUT_MAC_CHAINOUT_UTIL& operator=(CUT_MAC_CHAINOUT_UTIL const&) = delete;

  virtual bool is_feature_available() const = 0;
  // The block's use_chainadder; a block whose store refuses it is an internal error.
  virtual bool is_chainout_adder_used(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  // Whether the block's mode can drive another block's chain adder, and hold one itself.
  virtual bool can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const = 0;
  virtual bool can_have_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const = 0;
  // ACCUMULATE in use (driven, or tied to VCC), or else a load constant other than 0.
  virtual bool is_chainout_accum_used(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const;
  // The modes that can hold a chain adder.
  virtual bool can_have_chainout_accum(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
    return can_have_chainout_adder(atom, sgate);
  }
  // The mode rule, the chain-in rule, the chain-out rule; the first that fails ends it.
  virtual bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  // Whether systolic blocks must have every input register packed; false but for 28/29/42/44/67.
  virtual bool systolic_mode_dsps_require_packed_input_registers() { return false; }

  // A chain adder in use needs a mode that can hold one.
  bool chainadder_mac_mode_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  // The configured CHAININ bits come from CHAINOUT bits of one block, each of which drives
  // only that bit of this block, and either all or none of them do; with the chain adder
  // in use no bit may be left unconnected or tied.
  bool is_chainin_legaly_connected(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
  // Every connected CHAINOUT bit drives only CHAININ bits of its own index, and either all
  // or none of the configured bits are connected.
  bool is_chainout_legaly_connected(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);

  CUT_MAC_BASIC_UTIL* get_basic_util() const { return m_basic_util.get(); }
  // The modes that feed and hold a chain adder in every family: m18x18_plus36,
  // m18x18_systolic, m18x18_sumof2 and m27x27.
  static bool is_chain_adder_mode(CDB_MAC_MODE_ENUM mode);
  static bool is_one_of(CDB_MAC_MODE_ENUM mode, std::initializer_list<CDB_MAC_MODE_ENUM> modes);

 protected:
  // How strictly the chain is checked: the base rules, or those of families 52 and
  // 28/29/42/44/67 (unconnected bits allowed whatever the chain adder, no fan-out count,
  // no all-or-none demand, no block feeding its own CHAININ).
  enum class CHAIN_RULES { WHOLE_PORT, OPEN_PORT };
  bool check_chainin(CDB_ATOM_NODE* atom, CHAIN_RULES rules);
  bool check_chainout(CDB_ATOM_NODE* atom, CHAIN_RULES rules);
  // Hands the error, located at the atom, to the basic utility and deletes it: false.
  bool report(CDB_ATOM_NODE const* atom, MSG_E* error) const;
  CDB_MAC_MODE_ENUM mode_of(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const {
    return m_basic_util->get_basic_mode(atom, sgate);
  }

  // The packing setting of 28/29/42/44/67 once read: 0 not yet, 1 off, 2 on.
  std::uint32_t m_systolic_packing_setting = 0;
  std::unique_ptr<CUT_MAC_BASIC_UTIL> m_basic_util;
  bool m_debug_dump;
};

// Families 8, 12, 15, 19 and 54 (made by the factory for 15 and 54, which have a basic
// utility): modes m18x18_plus36, m18x18_systolic, m18x18_sumof2 and m27x27 feed and hold
// a chain adder.
class CUT_EXPORT CUT_MAC_DK_CHAINOUT_UTIL : public CUT_MAC_CHAINOUT_UTIL {
 public:
  using CUT_MAC_CHAINOUT_UTIL::CUT_MAC_CHAINOUT_UTIL;

  bool is_feature_available() const override { return true; }
  bool can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  bool can_have_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override {
    return can_feed_chainout_adder(atom, sgate);
  }
};

// The Veltrona V family, which no factory of this library serves: its caller supplies the
// basic utility (mode size and sub-location). A mode spanning several blocks takes, at a
// sub-location other than 0, its CHAININ from a block of the same mode.
class CUT_EXPORT CUT_MAC_VV_CHAINOUT_UTIL : public CUT_MAC_CHAINOUT_UTIL {
 public:
  using CUT_MAC_CHAINOUT_UTIL::CUT_MAC_CHAINOUT_UTIL;

  bool is_feature_available() const override { return true; }
  // Modes m18x18_full, m18x18_plus36, m18x18_systolic, m18x18_sumof2, m27x27 and 13, and
  // at sub-location 1 also modes 6, 10 and 11.
  bool can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  // Modes m18x18_plus36, m18x18_systolic, m18x18_sumof2, m27x27 and 13.
  bool can_have_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  // The base checks, then the chain-in connectivity check.
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;
  // A block of a mode of size 2 or more at a sub-location other than 0 (mode 1 aside)
  // has CHAININ bit 0 driven by a block of its own mode.
  virtual bool chainin_connectivity_check(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate);
};

// The chain rules of families 52 and 28/29/42/44/67, over the family's mode set.
class CUT_EXPORT CUT_MAC_OPEN_CHAINOUT_UTIL : public CUT_MAC_CHAINOUT_UTIL {
 public:
  using CUT_MAC_CHAINOUT_UTIL::CUT_MAC_CHAINOUT_UTIL;

  bool is_feature_available() const override { return true; }
  bool can_have_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override {
    return can_feed_chainout_adder(atom, sgate);
  }
  // The mode rule, the chain-in rule, the chain-out rule; the first that fails ends it.
  bool is_legal(CDB_ATOM_NODE* atom, CDB_SGATE_NODE* sgate) override;

  // A chain adder in use needs a mode that can hold one.
  bool is_chainadder_legal_for_mac_mode(CDB_ATOM_NODE* atom);
  // The connected CHAININ bits come from CHAINOUT bits of one other block; with the chain
  // adder in use no bit may be tied to a constant.
  bool is_port_chainin_terms_legally_connected(CDB_ATOM_NODE* atom);
  // Every connected CHAINOUT bit drives only CHAININ bits of its own index.
  bool is_port_chainout_terms_legally_connected(CDB_ATOM_NODE* atom);
};

// Family 52: modes m18x18_plus36, m18x18_systolic, m18x18_sumof2 and m27x27 feed and
// hold a chain adder.
class CUT_EXPORT CUT_MAC_WY_CHAINOUT_UTIL : public CUT_MAC_OPEN_CHAINOUT_UTIL {
 public:
  using CUT_MAC_OPEN_CHAINOUT_UTIL::CUT_MAC_OPEN_CHAINOUT_UTIL;

  bool can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
};

// Families 28, 29, 42, 44 and 67: family 52's modes and m9x9_sumof4 and m9x9_sumof6.
class CUT_EXPORT CUT_MAC_KE_CHAINOUT_UTIL : public CUT_MAC_OPEN_CHAINOUT_UTIL {
 public:
  using CUT_MAC_OPEN_CHAINOUT_UTIL::CUT_MAC_OPEN_CHAINOUT_UTIL;

  bool can_feed_chainout_adder(CDB_ATOM_NODE const* atom, CDB_SGATE_NODE const* sgate) const override;
  // The INI switch "cut_ke_systolic_dsps_must_have_all_inputs_packed", read at the
  // object's first call and kept for its life.
  bool systolic_mode_dsps_require_packed_input_registers() override;
};
