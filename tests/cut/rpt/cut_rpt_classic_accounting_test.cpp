// The classic table's accounting of shared device places: the levels a charge reaches,
// the ALUT, ALM and logic-cell pairs and groups, the partial-logic and pair-kind rules,
// and the RAM-slice charges, on atoms placed in the LAB at x 4, y 5 of a current device.
#include <gtest/gtest.h>

#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "cga/cga_interface.h"
#include "current_device.h"
#include "cut_rpt_entity_utilization_tables.h"
#include "cut_rpt_utility_sys.h"
#include "dev/dev_device.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "rpt_logic_fixture.h"

namespace {

using rpt_logic_fixture::site_in_lab_at_4_5;
using TYPES = CUT_RESOURCE_USAGE::RESOURCE_TYPES;
// Key to (self, total) of one type.
using CHARGES = std::map<std::string, std::pair<float, float>>;

// Records with zero amounts are kept, so a test can tell a key that was made without a charge from
// a key that is absent. The floats are compared exactly, which works because the amounts used,
// such as 0.5, 1.5 and 256, have exact binary forms.
CHARGES charges_of(CUT_RESOURCE_USAGE_MAP const& usage, TYPES type) {
  CHARGES out;
  for (auto const& [key, record] : usage) out[key] = {record.m_self_usage[type], record.m_total_usage[type]};
  return out;
}

// Keys come from the same utility that the rules use, so the tests depend on which place is meant
// and not on how a key is spelled.
std::string key_of(int sub_location) {
  std::string key;
  CUT_RPT_UTILITY::cut_create_key_string_from_location(4, 5, sub_location, key);
  return key;
}

// Atoms named by their paths, placed at sub-locations of the LAB at x 4, y 5, and the
// two maps the rules fill.
class CutRptClassicRules : public ::testing::Test {
 protected:
  DYGR_DIE_INFO const* die() const { return m_device.device().get_die_info(); }
  DEV_BASIC_INFO const* basic() const { return m_device.device().get_basic_info(); }

  // The atom gets both things a charge needs: a path, whose leading names are the entities, and a
  // logic-cell location in the LAB. A test that wants one of them missing has to undo it or make
  // the atom by hand.
  CDB_ATOM_NODE* placed(CDB_ATOM_TYPE type, std::string const& path, int sub_location) {
    CDB_ATOM_NODE* atom = m_atoms.at_path(m_atoms.top()->create_node(type), path);
    atom->set_location(DEV_ELEMENT_LCELL, static_cast<int>(site_in_lab_at_4_5(*die(), sub_location)));
    return atom;
  }
  // A register of the logic cells, which the pair rules take.
  CDB_ATOM_NODE* lab_ff(std::string const& path, int sub_location, int kind = CDB_REGISTER_KIND_LOGIC_CELL) {
    CDB_ATOM_NODE* ff = placed(CDB_ATOM_WYVREL_FF_ENUM, path, sub_location);
    ff->set_register_kind(kind);
    return ff;
  }
  CDB_ATOM_NODE* lutram(std::string const& path, int sub_location, unsigned address_width) {
    CDB_ATOM_NODE* ram = placed(CDB_ATOM_WYVREL_LUTRAM_ENUM, path, sub_location);
    // The width goes into the current CGA interface and not onto the atom; the ALUT rule uses it
    // to decide whether the LUT-RAM also takes the next pair.
    cga_current_interface()->set_uint_data(ram, CGA_UINT_ADDRESS_WIDTH, address_width);
    return ram;
  }
  void alut(CDB_ATOM_NODE* atom) {
    cut_fill_in_the_half_alut_usage_for_veltronaii(atom, die(), basic(), locations, usage);
  }
  void alut_and_alm(CDB_ATOM_NODE* atom) {
    // The ALUT rule comes first because it enters the atom's place in the location map, which is
    // then handed to the ALM rule along with the same usage map.
    alut(atom);
    cut_fill_in_the_alm_usage_for_veltronav(atom, die(), basic(), locations, usage);
  }
  void partial(std::list<CDB_ATOM_NODE*> const& six, std::list<CDB_ATOM_NODE*> const& seven,
               std::list<CDB_ATOM_NODE*> const& lut_ffs) {
    cut_fill_in_the_partial_logic_used_for_veltronaii(six, seven, lut_ffs, die(), basic(), locations, usage);
  }

  // Members are built in this order and destroyed in reverse, so the device exists before an atom
  // is placed and is still there when the netlist goes. The two maps start empty for each test and
  // grow with each call until a test clears them.
  CURRENT_DEVICE m_device;
  NETLIST_BUILDER m_atoms;
  CUT_LOCATION_MAP locations;
  CUT_RESOURCE_USAGE_MAP usage;
};

TEST(CutRptClassicLevels, AChargeReachesTheLevelsTheOtherNamesDoNotShare) {
  // The last name of a path is the atom and not a level, so "|x" charges nothing. The deepest
  // entity gets the amount as its own and in its total, the levels above it in the total only.
  // Levels that the other name also has are skipped, as they were charged for that neighbour.
  // Names are compared whole: "ab" is not part of "a", although its first letter matches.
  struct CASE {
    std::string name;
    std::string other;
    CHARGES expected;
  } const cases[] = {
      {"|top|a|x", "", {{"|top|", {0, 1}}, {"|top|a|", {1, 1}}}},
      {"|top|b|y", "|top|a|", {{"|top|b|", {1, 1}}}},
      {"|top|a|y", "|top|a|", {}},
      {"|top|ab|y", "|top|a|", {{"|top|ab|", {1, 1}}}},
      {"||top|a|x", "||", {{"||top|", {0, 1}}, {"||top|a|", {1, 1}}}},
      {"|x", "", {}},
  };
  for (CASE const& c : cases) {
    CUT_RESOURCE_USAGE_MAP usage;
    cut_update_resource_counting_map(c.name, c.other, usage, {{CUT_RESOURCE_USAGE::CUT_ALUTS, 1.0f}});
    EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_ALUTS), c.expected) << c.name << " beside " << c.other;
  }
  CUT_RESOURCE_USAGE_MAP usage;
  // The ALM form takes several neighbours, and one that shares a level is enough to skip it. Here
  // two of them contain "|top|", so only "|top|a|" is charged; the empty names share nothing.
  cut_update_alm_resource_counting_map_vv("|top|a|x", "", "|top|", "", "|top|b|", "", usage,
                                          {{CUT_RESOURCE_USAGE::CUT_ALMS, 1.0f}});
  EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_ALMS), (CHARGES{{"|top|a|", {1, 1}}}));
}

TEST(CutRptClassicLevels, AmountsAddInOrderAndAnEmptyListOnlyMakesTheKeys) {
  CUT_RESOURCE_USAGE_MAP usage;
  CUT_LOCATION_MAP locations;
  // Two amounts of one type in a single list add up, 1 + 0.5 = 1.5, at each level reached. The
  // location map keeps the entity, "|top|a|", without the atom's own name.
  cut_insert_entity_into_resource_counting_map("|top|a|x", key_of(0), locations, usage,
                                               {{CUT_RESOURCE_USAGE::CUT_ALUTS, 1.0f}, {CUT_RESOURCE_USAGE::CUT_ALUTS, 0.5f}},
                                               true);
  EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_ALUTS),
            (CHARGES{{"|top|", {0, 1.5f}}, {"|top|a|", {1.5f, 1.5f}}}));
  EXPECT_EQ(locations, (CUT_LOCATION_MAP{{key_of(0), "|top|a|"}}));

  // The place is taken already and no amounts are given. The call still makes the record of
  // "|top|b|", with zero in all types, and leaves the total of "|top|" at 1.5.
  cut_insert_entity_into_resource_counting_map("|top|b|y", key_of(0), locations, usage, {}, true);
  EXPECT_EQ(locations, (CUT_LOCATION_MAP{{key_of(0), "|top|a|"}})) << "an entry is never replaced";
  ASSERT_EQ(usage.count("|top|b|"), 1u);
  for (int type = 0; type < CUT_RESOURCE_USAGE::CUT_MAX_RESOURCE_TYPES_ENUM; ++type) {
    EXPECT_EQ(usage.at("|top|b|").m_total_usage[type], 0.0f);
    EXPECT_EQ(usage.at("|top|").m_total_usage[type], type == CUT_RESOURCE_USAGE::CUT_ALUTS ? 1.5f : 0.0f);
  }
}

TEST(CutRptClassicLevels, RamSlicesAreChargedUnderTheRootPrefix) {
  CUT_RESOURCE_USAGE_MAP usage;
  // A path without a leading bar is charged under "||", so "top|ram" reaches "||" and "||top|".
  // One that begins with a bar keeps its own root, and "|x|ram" reaches "|x|" alone.
  cut_update_entity_ram_slices_usage("top|ram", usage, {{CUT_RESOURCE_USAGE::CUT_MEMORY_BITS, 256.0f}});
  cut_update_entity_ram_slices_usage("|x|ram", usage, {{CUT_RESOURCE_USAGE::CUT_MEMORY_BITS, 8.0f}});
  EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_MEMORY_BITS),
            (CHARGES{{"||", {0, 256}}, {"||top|", {256, 256}}, {"|x|", {8, 8}}}));
  // An empty list makes the missing key with zeros and changes no amount already there.
  cut_update_entity_ram_slices_usage("top|other|ram", usage, {});
  EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_MEMORY_BITS),
            (CHARGES{{"||", {0, 256}}, {"||top|", {256, 256}}, {"||top|other|", {0, 0}}, {"|x|", {8, 8}}}));
}

TEST_F(CutRptClassicRules, TheSecondAtomOfAnAlutPairChargesOnlyWhatTheFirstDoesNotShare) {
  // Places 4 and 5 form one ALUT pair, and the first atom has charged "||", "||top|" and
  // "||top|a|" by the time the second one comes.
  struct CASE {
    char const* second;
    CHARGES added;
  } const cases[] = {
      {"top|b|y", {{"||top|b|", {1, 1}}}},
      {"top|a|y", {}},
  };
  for (CASE const& c : cases) {
    locations.clear();
    usage.clear();
    // Atoms of the earlier case stay in the netlist although the maps are cleared, so the case
    // number is added to keep the paths distinct.
    alut(lab_ff("top|a|x" + std::to_string(&c - cases), 4));
    CHARGES expected{{"||", {0, 1}}, {"||top|", {0, 1}}, {"||top|a|", {1, 1}}};
    EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_ALUTS), expected);
    alut(lab_ff(c.second, 5));
    // Inserting into a map leaves existing keys as they are, so the expected totals of "||" and
    // "||top|" stay at 1: the pair is one ALUT to the levels both atoms share.
    expected.insert(c.added.begin(), c.added.end());
    EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_ALUTS), expected) << c.second;
    // The second place is recorded in both cases, also when its atom charged nothing.
    EXPECT_EQ(locations, (CUT_LOCATION_MAP{{key_of(4), "||top|a|"}, {key_of(5), c.added.empty() ? "||top|a|" : "||top|b|"}}));
  }
}

TEST_F(CutRptClassicRules, AWideLutRamReservesThePairAfterItsOwn) {
  // The clearing comes at the start of a pass, so what the width 6 pass recorded is still in the
  // maps after the loop, and the lines below build on it.
  for (unsigned width : {5u, 6u}) {
    locations.clear();
    usage.clear();
    alut(lutram("top|mem|m" + std::to_string(width), 8, width));
    EXPECT_EQ(locations.count(key_of(10)), width == 6 ? 1u : 0u) << width;
  }
  // The reserved place holds an empty name: it is taken, but it belongs to no entity.
  ASSERT_EQ(locations.at(key_of(10)), "");
  alut(lab_ff("top|a|x", 11));  // its partner is the reserved place
  // An empty neighbour shares no level, so the register is charged all the way up. The root total
  // is 2, one for the LUT-RAM and one for the register, where a partner in the same design would
  // have left it at 1.
  EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_ALUTS),
            (CHARGES{{"||", {0, 2}}, {"||top|", {0, 2}}, {"||top|a|", {1, 1}}, {"||top|mem|", {1, 1}}}));
}

TEST_F(CutRptClassicRules, SixAtomsOfOneAlmInOneEntityChargeItOneAlm) {
  // Places 0 to 5 are charged one by one, and from the second atom on the neighbours already cover
  // all levels, so the total stays at one ALM.
  for (int sub = 0; sub < 6; ++sub) alut_and_alm(lab_ff("top|a|x" + std::to_string(sub), sub));
  EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_ALMS),
            (CHARGES{{"||", {0, 1}}, {"||top|", {0, 1}}, {"||top|a|", {1, 1}}}));
  alut_and_alm(lab_ff("top|b|y", 7));  // another group
  EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_ALMS),
            (CHARGES{{"||", {0, 2}}, {"||top|", {0, 2}}, {"||top|a|", {1, 1}}, {"||top|b|", {1, 1}}}));
}

TEST_F(CutRptClassicRules, AtomsTheRulesDoNotTakeChargeNothing) {
  CDB_ATOM_NODE* unplaced = lab_ff("top|a|u", 0);
  // Takes back the location that lab_ff gave, so this atom has a path and a valid kind and lacks
  // only a place.
  unplaced->set_location(0, -1);
  CDB_ATOM_NODE* block_ram = placed(CDB_ATOM_KESTRAMO_RAM_ENUM, "top|ram", 1);
  // Made without the helper, because the helper would give it a path. Kind and place are right, so
  // the missing name alone keeps it from being charged.
  CDB_ATOM_NODE* nameless = m_atoms.top()->create_node(CDB_ATOM_WYVREL_FF_ENUM);
  nameless->set_register_kind(CDB_REGISTER_KIND_LOGIC_CELL);
  nameless->set_location(DEV_ELEMENT_LCELL, static_cast<int>(site_in_lab_at_4_5(*die(), 2)));
  for (CDB_ATOM_NODE* atom : {unplaced, block_ram, nameless}) alut_and_alm(atom);
  // Without die information the rule returns quietly, even for an atom it would otherwise take.
  // Missing basic information is treated differently and raises an internal error.
  cut_fill_in_the_half_alut_usage_for_veltronaii(lab_ff("top|a|x", 3), nullptr, basic(), locations, usage);
  partial({nameless}, {}, {});
  EXPECT_TRUE(usage.empty());
  // Such atoms must leave no place behind either: an entry here would count as a neighbour for
  // later atoms.
  EXPECT_TRUE(locations.empty());
}

TEST_F(CutRptClassicRules, MissingAtomsAndBasicInformationAreInternalErrors) {
  CDB_ATOM_NODE* ff = lab_ff("top|a|x", 0);
  // The macro gives the text of the internal error that was raised, or an empty text when there
  // was none, which the case with an empty location map below relies on.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(alut(nullptr)), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_the_alm_usage_for_veltronav(nullptr, die(), basic(), locations, usage)),
            "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(partial({}, {nullptr}, {})), "atom != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_the_half_alut_usage_for_veltronaii(ff, die(), nullptr, locations, usage)),
            "basic_info != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_the_lcell_usage_for_ombriskii(ff, die(), nullptr, locations, usage)),
            "basic_info != NULL");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_the_partial_logic_used_for_veltronaii({ff}, {}, {}, die(), nullptr,
                                                                                  locations, usage)),
            "basic_info != NULL");
  cut_fill_in_the_alm_usage_for_veltronav(ff, die(), nullptr, locations, usage);  // no error here
  EXPECT_TRUE(usage.empty());
  // With no recorded places there is nothing to look up, so the missing basic information goes
  // unnoticed. One entry in the map is enough to bring the error.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_the_partial_alut_used_for_veltronaii(locations, usage,
                                                                                 CUT_RESOURCE_USAGE::CUT_COMB_NO_REG_PAIRS,
                                                                                 nullptr)),
            "");
  locations.emplace(key_of(0), "||top|");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_fill_in_the_partial_alut_used_for_veltronaii(locations, usage,
                                                                                 CUT_RESOURCE_USAGE::CUT_COMB_NO_REG_PAIRS,
                                                                                 nullptr)),
            "basic_info != NULL");
}

TEST_F(CutRptClassicRules, PartialLogicCountsWideLutsAloneInTheirHalfAndLutRegistersBesideALut) {
  // The places in taken are those occupied by another entity. A wide LUT at place 2 needs both 0
  // and 1 free, and one at place 4 is stopped by 7. A LUT at an odd place is not charged even with
  // nothing beside it.
  struct CASE {
    char const* what;
    int sub_location;
    std::vector<int> taken;
    bool charged;
  } const cases[] = {
      {"both other places free", 2, {}, true},
      {"one other place taken", 2, {0}, false},
      {"the other one taken", 2, {1}, false},
      {"after a multiple of 4", 4, {}, true},
      {"after it taken", 4, {7}, false},
      {"an odd place", 3, {}, false},
  };
  // Counts over both types, so the twelve LUTs get the paths w0 to w11 although they share one
  // netlist.
  int atoms = 0;
  for (TYPES type : {CUT_RESOURCE_USAGE::CUT_6_INPUTS, CUT_RESOURCE_USAGE::CUT_7_INPUTS})
    for (CASE const& c : cases) {
      locations.clear();
      usage.clear();
      for (int sub : c.taken) locations.emplace(key_of(sub), "||top|b|");
      std::list<CDB_ATOM_NODE*> const lcells{placed(CDB_ATOM_WYVREL_LCELL_COMB_ENUM, "top|a|w" + std::to_string(atoms++), c.sub_location)};
      bool const six = type == CUT_RESOURCE_USAGE::CUT_6_INPUTS;
      // The same LUT goes into the first list as a 6-input one and into the second as a 7-input
      // one; the other lists stay empty, so a charge can come from one rule only.
      partial(six ? lcells : std::list<CDB_ATOM_NODE*>{}, six ? std::list<CDB_ATOM_NODE*>{} : lcells, {});
      CHARGES const expected =
          c.charged ? CHARGES{{"||", {0, 1}}, {"||top|", {0, 1}}, {"||top|a|", {1, 1}}} : CHARGES{};
      EXPECT_EQ(charges_of(usage, type), expected) << c.what << ", type " << type;
      // This step reads the location map without adding to it, unlike the ALUT step, so the order
      // of the lists cannot make one LUT block another.
      EXPECT_EQ(locations.size(), c.taken.size()) << "nothing recorded";
    }
  // For LUT registers the condition is the opposite: the register at place 6 is charged when place
  // 4 is taken. The three records are then "||", "||top|" and "||top|a|".
  for (bool lut_taken : {false, true}) {
    locations.clear();
    usage.clear();
    if (lut_taken) locations.emplace(key_of(4), "||top|a|");
    partial({}, {}, {lab_ff("top|a|r" + std::to_string(lut_taken), 6, CDB_REGISTER_KIND_LUT)});
    EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_UNAVAILABLE_LUT_REG_ALUTS).size(), lut_taken ? 3u : 0u);
  }
}

TEST_F(CutRptClassicRules, LutAndRegisterPlacesCountAsPairsInEveryEntityOfEitherHalf) {
  // Even places stand for the LUT and odd ones for the register of a pair. So 8 is a LUT alone, 10
  // and 11 are a LUT with a register from two entities, 13 is a register alone, and 14 is a
  // reserved place with an empty name, which gives no pair of any kind.
  locations = {{key_of(8), "||top|a|"},  {key_of(10), "||top|a|"}, {key_of(11), "||top|b|"},
               {key_of(13), "||top|c|"}, {key_of(14), ""}};
  struct CASE {
    TYPES velt;
    TYPES ombr;
    CHARGES expected;
  } const cases[] = {
      {CUT_RESOURCE_USAGE::CUT_COMB_NO_REG_PAIRS,
       CUT_RESOURCE_USAGE::CUT_LUT_ONLY_LCS,
       {{"||", {0, 1}}, {"||top|", {0, 1}}, {"||top|a|", {1, 1}}}},
      {CUT_RESOURCE_USAGE::CUT_REG_ONLY_PAIRS,
       CUT_RESOURCE_USAGE::CUT_REG_ONLY_LCS,
       {{"||", {0, 1}}, {"||top|", {0, 1}}, {"||top|c|", {1, 1}}}},
      {CUT_RESOURCE_USAGE::CUT_COMB_WITH_REG_PAIRS,
       CUT_RESOURCE_USAGE::CUT_LUT_REG_LCS,
       {{"||", {0, 1}}, {"||top|", {0, 1}}, {"||top|a|", {1, 1}}, {"||top|b|", {1, 1}}}},
  };
  for (CASE const& c : cases) {
    CUT_RESOURCE_USAGE_MAP velt, ombr;
    cut_fill_in_the_partial_alut_used_for_veltronaii(locations, velt, c.velt, basic());
    cut_fill_in_the_partial_logic_used_for_ombriskii(locations, ombr, c.ombr, basic());
    CHARGES velt_charges = charges_of(velt, c.velt), ombr_charges = charges_of(ombr, c.ombr);
    // Records may exist with zero in both numbers, and they say nothing about the pairs, so they
    // are dropped before the comparison.
    std::erase_if(velt_charges, [](auto const& entry) { return entry.second == std::pair<float, float>{}; });
    std::erase_if(ombr_charges, [](auto const& entry) { return entry.second == std::pair<float, float>{}; });
    EXPECT_EQ(velt_charges, c.expected) << "type " << c.velt;
    EXPECT_EQ(ombr_charges, c.expected) << "type " << c.ombr;
  }
  CUT_RESOURCE_USAGE_MAP other;
  // Given a type that belongs to the other family's columns, each function leaves the map empty
  // and does not even make keys.
  cut_fill_in_the_partial_alut_used_for_veltronaii(locations, other, CUT_RESOURCE_USAGE::CUT_LUT_ONLY_LCS, basic());
  cut_fill_in_the_partial_logic_used_for_ombriskii(locations, other, CUT_RESOURCE_USAGE::CUT_ALUTS, basic());
  EXPECT_TRUE(other.empty());
}

TEST_F(CutRptClassicRules, OmbriskiiLogicCellsPairEvenAndOddPlaces) {
  CDB_ATOM_NODE* lut_ff = lab_ff("top|l|r", 0, CDB_REGISTER_KIND_LUT);  // no logic-cell register
  cut_fill_in_the_lcell_usage_for_ombriskii(lut_ff, die(), basic(), locations, usage);
  EXPECT_TRUE(usage.empty());
  // The order matters for following the numbers: place 2 charges "top|a" and the levels above,
  // place 3 is its partner and adds only "||top|b|", and place 4 opens a new pair. That gives 2 at
  // the root and 2 for "||top|a|".
  for (auto const& [path, sub] : {std::pair{"top|a|x", 2}, std::pair{"top|b|y", 3}, std::pair{"top|a|z", 4}})
    cut_fill_in_the_lcell_usage_for_ombriskii(lab_ff(path, sub), die(), basic(), locations, usage);
  EXPECT_EQ(charges_of(usage, CUT_RESOURCE_USAGE::CUT_LCELLS),
            (CHARGES{{"||", {0, 2}}, {"||top|", {0, 2}}, {"||top|a|", {2, 2}}, {"||top|b|", {1, 1}}}));
  // The lookup takes the LAB and the sub-location apart and returns an iterator, which is end()
  // for a place no atom was recorded at, so callers must compare before they read it.
  EXPECT_EQ(cut_find_location_string(DEV_LOCATION(DEV_ELEMENT_LAB, 4, 5, 0), 3, locations)->second, "||top|b|");
  EXPECT_EQ(cut_find_location_string(DEV_LOCATION(DEV_ELEMENT_LAB, 4, 5, 0), 5, locations), locations.end());
  CUT_RESOURCE_USAGE_MAP untouched;
  cut_fill_in_the_packed_lcell_usage_for_veltrona(lut_ff, untouched);
  EXPECT_TRUE(untouched.empty());
}

}  // namespace
