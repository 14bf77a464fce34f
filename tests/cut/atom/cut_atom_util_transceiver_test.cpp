// Transceiver banks: which banks have data pins bonded out, and the BTI mitigation
// setting each bank takes from the assignments on its pins.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "cfg_test_value.h"
#include "current_device.h"
#include "cut_atom_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "hdb/hdb_instance_name.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"

namespace {

using QUADS = std::unordered_map<std::string, _QUAD_DOWN_BOND_INFO_>;

// Makes its own namespace the current one for as long as the object lives. The constructor body
// runs once `ns` is built, and the destructor clears the pointer before `ns` is destroyed, so the
// pointer does not outlast its target. The destructor sets null and does not restore an earlier
// namespace, so two of these must not overlap.
struct CURRENT_NAMESPACE {
  HDB_NAMESPACE ns{"top"};
  CURRENT_NAMESPACE() { hdb_set_current_namespace(&ns); }
  ~CURRENT_NAMESPACE() { hdb_set_current_namespace(nullptr); }
  // A design instance named as the pad, with the BTI mitigation assignment when given.
  void add_pin(std::string const& pad_name, char const* bti = nullptr) {
    ns.get_name_table()->create_path(pad_name);
    // A null `bti` leaves the pin in the design with no assignment, which is different from a pin
    // that is not in the design.
    if (bti) {
      // A fatal assertion in a void helper returns from the helper only. The calling test goes on,
      // though it is marked as failed.
      ASSERT_NE(ns.get_assignments().add_assignment(ACF_VARIABLE_TXRX_BTI_MITIGATION, bti, pad_name), nullptr);
    }
  }
};

// The names of the transceiver pads of each block instance, in pad order. The first
// instance, "hssi_mono_H1A", holds the pads of bank H1A.
std::map<std::string, std::vector<std::string>> pads_by_instance(DEV_DEVICE const& device) {
  // The map is ordered by instance name, so `begin()` gives the same instance on each run. The
  // tests below rely on that to pick bank H1A.
  std::map<std::string, std::vector<std::string>> pads;
  DEV_PAD_INFO const& info = *device.get_pad_info();
  for (int id = 0; id < info.get_pad_count(); ++id) {
    DEV_PAD const& pad = *info.get_pad(id);
    // An instance gets an entry only through a pad that passes this check, so no vector in the
    // result is empty.
    if (pad.is_valid_string_enum(DEV_PAD_STRING_HSSI_TOP_TYPE))
      pads[pad.get_string_data(DEV_PAD_STRING_HSSI_INSTANCE_NAME)].push_back(pad.get_string_data(DEV_PAD_STRING_NAME));
  }
  return pads;
}

TEST(TransceiverBanks, BondedOutBanksAreThoseWithADataPinOnABall) {
  // Kept outside the blocks because the small package's banks are compared with it after the large
  // device is gone.
  std::set<std::string> all;
  {
    CURRENT_DEVICE const large("KTX-T4-F1152-C5");
    // An entry that is no bank shows that the call replaces the set's contents: if it stayed, the
    // size would be one too high.
    all.insert("stale");
    EXPECT_TRUE(CUT_ATOM_UTIL::rk_get_bonded_out_quads(all));
    EXPECT_EQ(all.size(), pads_by_instance(large.device()).size()) << "every bank is bonded in the large package";
    EXPECT_EQ(all.count("stale"), 0u);
    EXPECT_EQ(all.count("H1A"), 1u) << "the bank name is the text after the datum's last underscore";
  }
  {
    CURRENT_DEVICE const small("KTX-T4-F484-C5");
    std::set<std::string> bonded;
    EXPECT_TRUE(CUT_ATOM_UTIL::rk_get_bonded_out_quads(bonded));
    EXPECT_FALSE(bonded.empty());
    // Fewer banks, each of them also found in `all`, makes the small package's set a proper subset
    // of the large one's.
    EXPECT_LT(bonded.size(), all.size());
    for (std::string const& bank : bonded) EXPECT_EQ(all.count(bank), 1u) << bank;
  }
  // Transceivers of another kind, and a device without any.
  for (char const* part : {"KGX-G2-F780-C6", "WYV-A5-F484-C6"}) {
    CURRENT_DEVICE const other(part);
    std::set<std::string> none{"stale"};
    // Having no bank to report still counts as success; the result is true and the old entry is
    // cleared.
    EXPECT_TRUE(CUT_ATOM_UTIL::rk_get_bonded_out_quads(none));
    EXPECT_TRUE(none.empty()) << part;
  }
  // The devices above ended with their blocks, so this call runs with no current device and stops
  // on its own check.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::rk_get_bonded_out_quads(all)), "device != NULL");
}

TEST(TransceiverBanks, WithoutADesignNamespaceNoBankIsRecorded) {
  CURRENT_DEVICE const device("KTX-T4-F1152-C5");
  // The map starts with an entry because the failing call is expected to empty it as well as
  // return false.
  QUADS quads{{"stale", {}}};
  EXPECT_FALSE(CUT_ATOM_UTIL::rk_get_info_for_hssi_powered_down_quads(quads));
  EXPECT_TRUE(quads.empty());
}

// One row of the table: the assignments put on the first instance's pads, and the record expected
// for that bank.
struct BANK_CASE {
  char const* name;
  std::vector<char const*> pins;  // assignments of the bank's first pins; null: no assignment
  bool setting_valid;
  bool setting_on;
  // Expected numbers of pads in the ON and OFF lists. A pin without an assignment counts as OFF,
  // so {"OFF", nullptr} gives 0 and 2.
  std::size_t on, off;
};

TEST(TransceiverBanks, EachBankTakesItsSettingFromItsPins) {
  // `setting_valid` tells whether the pins agree. One ON and one OFF give an invalid setting that
  // still reads as on, and a bank with no pin in the design is valid and on with both lists empty.
  BANK_CASE const cases[] = {
      {"pins disagree", {"ON", "OFF"}, false, true, 1, 1},
      {"off or unset everywhere", {"OFF", nullptr}, true, false, 0, 2},
      {"on everywhere", {"ON", "ON"}, true, true, 2, 0},
      {"no pin in the design", {}, true, true, 0, 0},
  };
  CURRENT_DEVICE const current("KTX-T4-F1152-C5");
  auto const instances = pads_by_instance(current.device());
  DYGR_PLACE_INFO const& place = *current.device().get_die_info()->get_place_info();
  for (BANK_CASE const& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so that pins and assignments of one case do not leak into the next.
    CURRENT_NAMESPACE design;
    auto const& [instance, pads] = *instances.begin();
    // Pin i goes on pad i without a bounds check, so the first instance needs at least as many
    // pads as the longest row has pins, here two.
    for (std::size_t i = 0; i < c.pins.size(); ++i) design.add_pin(pads[i], c.pins[i]);
    QUADS quads;
    ASSERT_TRUE(CUT_ATOM_UTIL::rk_get_info_for_hssi_powered_down_quads(quads));
    // Only the first instance was given pins, yet each instance must have a record.
    EXPECT_EQ(quads.size(), instances.size());
    _QUAD_DOWN_BOND_INFO_ const& record = quads.at(instance);
    EXPECT_EQ(record.inst_name, instance);
    EXPECT_EQ(record.bank, "H1A");
    EXPECT_EQ(place.get_element_enum(record.top_blc_gid), DEV_ELEMENT_HSSI_TILE);
    EXPECT_EQ(record.setting_valid, c.setting_valid);
    EXPECT_EQ(record.setting_on, c.setting_on);
    EXPECT_EQ(record.bti_on_pads.size(), c.on);
    EXPECT_EQ(record.bti_off_pads.size(), c.off);
  }
}

TEST(TransceiverBanks, DebugLinesNameEachPadAndBank) {
  CURRENT_DEVICE const current("KTX-T4-F1152-C5");
  CURRENT_NAMESPACE design;
  auto const instances = pads_by_instance(current.device());
  auto const& [instance, pads] = *instances.begin();
  design.add_pin(pads[0], "ON");
  // Stays in force for both passes, so the "off" pass shows that this value alone does not print
  // the BTI lines.
  CFG_TEST_VALUE const debug("debug_msg_modules", "CUT:2");
  QUADS quads;
  for (char const* setting : {"off", "on"}) {
    CFG_TEST_VALUE const hssi_debug("hssi_debug_msg", setting);
    // Google Test allows one stdout capture at a time, so each pass must end its capture before
    // the loop goes round.
    testing::internal::CaptureStdout();
    CUT_ATOM_UTIL::rk_get_info_for_hssi_powered_down_quads(quads);
    std::string const printed = testing::internal::GetCapturedStdout();
    if (std::string(setting) == "off") {
      EXPECT_EQ(printed.find("BTI"), std::string::npos) << printed;
      continue;
    }
    // The expected text takes the gid from the record that the same call has just filled in, so no
    // device number is written into the test.
    EXPECT_NE(printed.find("BTI mitigation is set to ON on bank H1A (pexo_inst_name: " + instance +
                           ", top blc gid: " + std::to_string(quads.at(instance).top_blc_gid) + ") via pad: " + pads[0]),
              std::string::npos)
        << printed;
    EXPECT_NE(printed.find("The BTI mitigation setting on bank H1A is valid, setting is turned ON."), std::string::npos)
        << printed;
  }
}

}  // namespace
