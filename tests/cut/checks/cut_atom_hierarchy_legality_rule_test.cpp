// Placement-hierarchy legality rules on fixture netlists placed on a device's
// pads: an input buffer drives an output buffer, and both must sit in one block
// of a kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "current_device.h"
#include "cut_atom_legality_impl.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_legality_sys.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"
#include "stdout_capture.h"

namespace {

// Joins an input buffer to an output buffer, places them on pads of one device and runs the
// common-hierarchy rules from either end of the connection. The fixture makes the connection and
// looks up a pad that shares pad 0's bank but not its site. Each test then sets or clears
// locations, processes rules and compares the captured text and the legality flag. A violation
// leaves the shared legality object illegal, so passing rules are processed before failing ones,
// or a fresh object is used.
bool has(std::string const& text, std::string const& part) { return text.find(part) != std::string::npos; }

class HierarchyRule : public testing::Test {
 protected:
  // Runs after the member initialisers, so the device and both atoms already exist when the
  // connection is made and the pads are searched.
  HierarchyRule() {
    NETLIST_BUILDER::connect(NETLIST_BUILDER::out(m_ibuf, DB_OPORT_BUF_DATAOUT),
                             NETLIST_BUILDER::in(m_obuf, DB_IPORT_OBUF_DATAIN));
    DYGR_PLACE_INFO const& place = *m_device.device().get_die_info()->get_place_info();
    DYGR_PLACE_BLOCK_HIERARCHY_INFO const& hierarchy = place.get_hierarchy_info();
    std::vector<unsigned> const& pads = place.get_gids_of(DEV_ELEMENT_IO_PAD);
    auto const site_of = [&](unsigned i) { return hierarchy.get_block_gid_of_element(pads[i], DEV_ELEMENT_IO_SITE); };
    auto const bank_of = [&](unsigned i) { return hierarchy.get_block_gid_of_element(pads[i], DEV_ELEMENT_IO_BANK); };
    // Index 0 doubles as "none found yet", so the search starts at 1 and ends at the first match.
    // If pads 0 and 1 shared a site and pad 2 lay in another site of the same bank, the result
    // would be 2.
    for (unsigned i = 1; i < pads.size() && m_other_site == 0; ++i) {
      if (site_of(i) != site_of(0) && bank_of(i) == bank_of(0)) m_other_site = static_cast<int>(i);
    }
    // A fatal assertion returns from its function and cannot be used in a constructor, so a failed
    // search is recorded here and the test body still runs.
    EXPECT_NE(m_other_site, 0);
  }

  std::string process(CUT_ATOM_LEGALITY_RULE& rule, CDB_ATOM_NODE* atom) {
    return stdout_of([&] { rule.process(&m_legality, atom); });
  }

  // Members are initialised in declaration order: the builder has to stay above the atoms it
  // creates.
  CURRENT_DEVICE m_device{"DUS-D4-F484-C6"};
  NETLIST_BUILDER m_n;
  CDB_ATOM_NODE* m_ibuf = m_n.atom(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM, "ibuf");
  CDB_ATOM_NODE* m_obuf = m_n.atom(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM, "obuf");
  int m_other_site = 0;  // the pad index of another I/O site of the first pad's bank
  CUT_ATOM_LEGALITY m_legality{DEV_FAMILY_DUSKAVEL, boost::none};
};

TEST_F(HierarchyRule, UnplacedAtomsAreNotChecked) {
  CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE unplaced_atom(DB_IPORT_OBUF_DATAIN, 0);
  // The source is placed and the processed atom is not; the second half of the test swaps these
  // roles.
  m_ibuf->set_location(DEV_ELEMENT_IO_PAD, m_other_site);
  EXPECT_EQ(process(unplaced_atom, m_obuf), "");
  // Without an element given to the constructor, the kind comes from the atom's own placement, so
  // asking for it needs a placed atom, whereas process() merely stays silent.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(unplaced_atom.get_required_hierarchy_element(m_obuf)),
            "Cannot call 'get_required_hierarchy_element()' for unplaced atoms");
  EXPECT_EQ(cut_get_parent_element_enum(m_obuf), DEV_ELEMENT_INVALID);

  CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE unplaced_source(DB_IPORT_OBUF_DATAIN, 0);
  m_ibuf->unplace();
  m_obuf->set_location(DEV_ELEMENT_IO_PAD, 0);
  EXPECT_EQ(process(unplaced_source, m_obuf), "");
  EXPECT_TRUE(m_legality.is_legal());
}

// The generic element is the kind of the atom's own parent block, an I/O site:
// two sites of one bank differ, though the bank is common.
TEST_F(HierarchyRule, GenericElementIsTheParentBlocksKind) {
  m_obuf->set_location(DEV_ELEMENT_IO_PAD, 0);
  m_ibuf->set_location(DEV_ELEMENT_IO_PAD, m_other_site);
  EXPECT_EQ(cut_get_parent_element_enum(m_obuf), DEV_ELEMENT_IO_SITE);
  DYGR_PLACE_INFO_SINGLETON_MANAGER& manager = DYGR_PLACE_INFO_SINGLETON_MANAGER::get();
  manager.set_active_implementation(DYGR_PLACE_INFO_SINGLETON_MANAGER::UDM);
  EXPECT_EQ(cut_get_parent_element_enum(m_obuf), DEV_ELEMENT_IO_SITE);
  // The cast yields a value that the parent lookup has no branch for.
  manager.set_active_implementation(static_cast<DYGR_PLACE_INFO_SINGLETON_MANAGER::IMPLEMENTATION>(2));
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cut_get_parent_element_enum(m_obuf)), "Unhandled");
  // The manager is a singleton, so its setting outlasts this test. Left at the unhandled value, it
  // would carry over to the rules below.
  manager.set_active_implementation(DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB);

  CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE by_bank(DB_IPORT_OBUF_DATAIN, DEV_ELEMENT_IO_BANK, 0);
  EXPECT_EQ(process(by_bank, m_obuf), "");
  CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE by_site(DB_IPORT_OBUF_DATAIN, 0);
  EXPECT_EQ(by_site.get_required_hierarchy_element(m_obuf), DEV_ELEMENT_IO_SITE);
  std::string const text = process(by_site, m_obuf);
  EXPECT_TRUE(has(text,
                  "must be sourced by an atom which is placed in a "
                  "common IO_SITE location"))
      << text;
  EXPECT_TRUE(has(text,
                  "Atom ibuf, which is a duskavel_io_ibuf primitive, is "
                  "placed at location "))
      << text;
  EXPECT_TRUE(has(text, "is part of a IO_SITE placement hierarchy at location")) << text;
  EXPECT_FALSE(m_legality.is_legal());

  // m_legality is already illegal from by_site, so the output-port rule gets its own object;
  // otherwise the last expectation would prove nothing.
  CUT_ATOM_LEGALITY legality{DEV_FAMILY_DUSKAVEL, boost::none};
  CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE oport(DB_OPORT_BUF_DATAOUT, 0);
  std::string const out = stdout_of([&] { oport.process(&legality, m_ibuf); });
  EXPECT_TRUE(has(out, "must drive destinations that are placed in a common IO_SITE location")) << out;
  EXPECT_LT(out.find("Atom ibuf,"), out.find("Atom obuf,")) << "the processed atom first";
  EXPECT_FALSE(legality.is_legal());
}

TEST_F(HierarchyRule, SourceInNoBlockOfTheKind) {
  m_obuf->set_location(DEV_ELEMENT_IO_PAD, 0);
  m_ibuf->set_location(DEV_ELEMENT_LAB, 0);
  CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE rule(DB_IPORT_OBUF_DATAIN, DEV_ELEMENT_IO_BANK, 0);
  std::string const text = process(rule, m_obuf);
  DYGR_PLACE_INFO const& place = *m_device.device().get_die_info()->get_place_info();
  // The expected text is built from the block of LAB site 0, the same site the source was placed
  // on, so no coordinates are written into the test.
  std::string const lab = place.get_block(place.get_gid_of_site(DEV_ELEMENT_LAB, 0))->get_location().to_string();
  EXPECT_TRUE(has(text,
                  "Atom ibuf, which is a duskavel_io_ibuf primitive, is "
                  "placed at location " +
                      lab + ".  Location " + lab + " is not part of a IO_BANK placement hierarchy."))
      << text;
  EXPECT_FALSE(m_legality.is_legal());
}

TEST_F(HierarchyRule, InvalidElementIsRefused) {
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE(DB_IPORT_OBUF_DATAIN, DEV_ELEMENT_INVALID, 0)),
      "m_user_specified_hierarchy_element != DEV_ELEMENT_INVALID");
  EXPECT_EQ(
      INTERNAL_ERROR_TEXT(CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE(DB_OPORT_BUF_DATAOUT, DEV_ELEMENT_INVALID, 0)),
      "m_user_specified_hierarchy_element != DEV_ELEMENT_INVALID");
}

}  // namespace
