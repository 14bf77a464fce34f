// Scans of whole netlists: atoms by type and calibration needs.
#include <gtest/gtest.h>

#include <vector>

#include "atom_fixture.h"
#include "cga/cga_interface.h"
#include "cut_atom_util_sys.h"
#include "cut_cga_util_sys.h"
#include "dev/dev_part_manager.h"
#include "dmgr/dmgr_utility.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"

namespace {

using atom_fixture::NETLIST;
using ATOMS = std::vector<CDB_ATOM_NODE*>;

// Checks two scans over a whole netlist: collecting atoms by type, also inside black boxes, and
// telling whether a design needs calibration. The first test compares the collected atoms in
// order, using this function as a filter that keeps placed ones. The second changes one condition
// at a time on the same netlist, first the device, then the buffer's parameter, then a transceiver
// atom, and asks again after each step.
bool is_placed(CDB_ATOM_NODE* atom) { return atom->is_placed(); }

TEST(CutAtomNetlistScans, AtomsByTypeThroughBlackBoxes) {
  NETLIST n;
  ATOMS found;
  CUT_ATOM_UTIL::get_atoms_by_type(found, &n.netlist(), dsym_get_max_cdb_atom_type(), nullptr);
  EXPECT_TRUE(found.empty());

  CDB_ATOM_NODE* top_ff = n.atom(CDB_ATOM_DUSKAVEL_FF_ENUM);
  CDB_ATOM_NODE* cell = n.cell(0);
  CDB_ATOM_BLACKBOX* box = n.atom(CDB_ATOM_HIER_BLACKBOX_ENUM)->as_blackbox();
  CDB_ATOM_NODE* inner_ff = box->create_child_netlist()->create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // Only the inner register gets a location, so the placed filter below can pick it alone.
  inner_ff->set_location(DEV_ELEMENT_FF, 3);

  CUT_ATOM_UTIL::get_atoms_by_type(found, &n.netlist(), CDB_ATOM_DUSKAVEL_FF_ENUM, nullptr);
  EXPECT_EQ(found, (ATOMS{top_ff, inner_ff}));
  found.clear();
  CUT_ATOM_UTIL::get_atoms_by_type(found, &n.netlist(), dsym_get_max_cdb_atom_type(), nullptr);
  // Even when any type is asked for, the black box itself is left out. Its contents follow the
  // atoms of the top netlist.
  EXPECT_EQ(found, (ATOMS{top_ff, cell, inner_ff}));
  found.clear();
  CUT_ATOM_UTIL::get_atoms_by_type(found, &n.netlist(), CDB_ATOM_DUSKAVEL_FF_ENUM, is_placed);
  EXPECT_EQ(found, ATOMS{inner_ff});

  // The vector still holds inner_ff from the call above. The scan refuses a vector that is not
  // empty, which is why it is cleared between the earlier calls.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::get_atoms_by_type(found, &n.netlist(), CDB_ATOM_DUSKAVEL_FF_ENUM,
                                                                 nullptr)),
            "atom_vec.empty()");
  ATOMS empty;
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_ATOM_UTIL::get_atoms_by_type(empty, nullptr, CDB_ATOM_DUSKAVEL_FF_ENUM, nullptr)),
            "atom_netlist != NULL");
}

TEST(CutAtomNetlistScans, CalibrationNeeds) {
  NETLIST n;
  CDB_ATOM_NODE* ibuf = n.atom(CDB_ATOM_WYVREL_IO_IBUF_ENUM);
  ASSERT_TRUE(cut_get_cga()->set_enum_data(ibuf, CGA_ENUM_VREF_TYPE, 4));
  EXPECT_FALSE(CUT_ATOM_UTIL::design_has_hssi_or_IOs_that_require_calibration(&n.netlist()));  // no device

  ASSERT_TRUE(DMGR_UTILITY::create_device(DEV_PART_MANAGER::get_part_enum_by_string("KGX-G2-F780-C6")));
  EXPECT_TRUE(CUT_ATOM_UTIL::design_has_hssi_or_IOs_that_require_calibration(&n.netlist()));
  // This takes away the buffer's need, so the next true answer can come only from the atom placed
  // on an HSSI channel.
  ASSERT_TRUE(cut_get_cga()->set_enum_data(ibuf, CGA_ENUM_VREF_TYPE, 0));
  EXPECT_FALSE(CUT_ATOM_UTIL::design_has_hssi_or_IOs_that_require_calibration(&n.netlist()));
  n.atom(CDB_ATOM_DUSKAVEL_MAC_ENUM)->set_device_element({DEV_ELEMENT_HSSI_CHANNEL});
  EXPECT_TRUE(CUT_ATOM_UTIL::design_has_hssi_or_IOs_that_require_calibration(&n.netlist()));
  // The device was made through a static call and belongs to no local object, so it has to be
  // destroyed by hand.
  DMGR_UTILITY::destroy_device();
}

}  // namespace
