/*
 * Checks how a RAM atom leads to the name of its logical RAM, and how a shared map leads back from
 * that name to the atoms' names. An atom stores a name id, which is resolved through its netlist's
 * namespace, or through the current namespace when it belongs to no netlist. The map is global and
 * counted: the first load builds it, later loads add a user, and the destroy that brings the count
 * to 0 frees it. Tests that load it must therefore leave the count at 0, which the Design
 * destructor sees to.
 */
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"
#include "cga/cga_interface.h"
#include "cut_ram_logical_names.h"
#include "cut_ram_util_sys.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "netlist_builder.h"

namespace {

using NAMES = std::list<HDB_INSTANCE_NAME*>;

// A design whose logical RAM "mem|l1" is built of two top-level slices and "mem|l2" of
// one slice inside a black box, beside a logic cell and a RAM of no logical RAM.
struct Design {
  // The namespace is declared first and so destroyed last, after the netlist whose atoms carry its
  // names.
  HDB_NAMESPACE ns{"rev"};
  CDB_ATOM_NETLIST top;
  NETLIST_BUILDER build{&top, ns.get_name_table()};
  HDB_INSTANCE_NAME* l1 = ns.get_name_table()->create_path("mem|l1");
  HDB_INSTANCE_NAME* l2 = ns.get_name_table()->create_path("mem|l2");
  CDB_ATOM_NODE* slice_a = nullptr;
  CDB_ATOM_NODE* slice_b = nullptr;
  CDB_ATOM_NODE* child_slice = nullptr;

  Design() {
    top.set_namespace(&ns);
    slice_a = ram("slice_a", l1);
    build.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, "plain_ram");
    build.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell");
    CDB_ATOM_NETLIST* child = build.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "box")->as_blackbox()->create_child_netlist();
    // The child netlist needs the namespace too, since an atom's id is looked up through the
    // netlist that holds it.
    child->set_namespace(&ns);
    child_slice = ram("child_slice", l2, child);
    // Created after the black box on purpose: the two slices of l1 are apart, with a slice of l2
    // between them.
    slice_b = ram("slice_b", l1);
  }
  // Drops the users a test has left, even after a failed check, so the global map does not keep
  // names of a namespace that is about to go.
  ~Design() {
    while (CUT_RAM_LOGICAL_NAME_UTIL_IMPL::get_user_count() != 0) CUT_RAM_UTIL::destroy_logical_name_map();
  }

  CDB_ATOM_NODE* ram(std::string const& name, HDB_INSTANCE_NAME* logical, CDB_ATOM_NETLIST* netlist = nullptr) {
    CDB_ATOM_NODE* atom = build.atom(CDB_ATOM_FREYAMO_RAM_ENUM, name, netlist);
    EXPECT_TRUE(cga_current_interface()->set_hdbid_data(atom, CGA_HDBID_LOGICAL_NAME_ID, logical->get_id()));
    return atom;
  }
  // Starts from null, so a name that is not in the map gives null to the caller.
  static NAMES* lookup(HDB_INSTANCE_NAME* name) {
    NAMES* names = nullptr;
    CUT_RAM_UTIL::get_atom_names_by_logical_name(name, &names);
    return names;
  }
};

std::vector<HDB_INSTANCE_NAME*> as_vector(NAMES const* names) { return {names->begin(), names->end()}; }

TEST(CutRamLogicalNamesTest, AtomsNameTheirLogicalRamThroughTheirNamespace) {
  Design d;
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_name(d.slice_a), d.l1);
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_name(d.child_slice), d.l2);
  // The old text shows that the string is replaced, not appended to.
  std::string text = "old";
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_name_str(d.child_slice, &text), &text);
  EXPECT_EQ(text, "mem|l2");

  // An id beyond the namespace's names names nothing.
  cga_current_interface()->set_hdbid_data(d.slice_b, CGA_HDBID_LOGICAL_NAME_ID, 100000);
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_name(d.slice_b), nullptr);
  // The string's address comes back even when there is no name, and the earlier "mem|l2" is
  // cleared to an empty string.
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_name_str(d.slice_b, &text), &text);
  EXPECT_EQ(text, "");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_logical_name_str(d.slice_a, nullptr)), "Name string cannot be null");

  // A type without the parameter has no logical name; an atom of a netlist without a
  // namespace is an internal error.
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_name(d.top.create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM)), nullptr);
  d.top.set_namespace(nullptr);
  EXPECT_EQ(INTERNAL_ERROR_TEXT(CUT_RAM_UTIL::get_logical_name(d.slice_a)), "m_namespace != nullptr");
}

TEST(CutRamLogicalNamesTest, AnAtomOutsideANetlistNamesItThroughTheCurrentNamespace) {
  HDB_NAMESPACE ns("current");
  HDB_INSTANCE_NAME* logical = ns.get_name_table()->create_path("u|ram");
  // This atom belongs to no netlist, so the test has to destroy it itself.
  CDB_ATOM_NODE* loose = CDB_ATOM_FACTORY::create_node(CDB_ATOM_KESTRAMO_RAM_ENUM);
  cga_current_interface()->set_hdbid_data(loose, CGA_HDBID_LOGICAL_NAME_ID, logical->get_id());
  // Without a current namespace the stored id gives null, not an internal error as for an atom in
  // a netlist that lacks a namespace.
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_name(loose), nullptr);
  hdb_set_current_namespace(&ns);
  EXPECT_EQ(CUT_RAM_UTIL::get_logical_name(loose), logical);
  // The current namespace is global and ns is local, so it must be unset before the test returns.
  hdb_set_current_namespace(nullptr);
  CDB_ATOM_FACTORY::destroy_node(loose);
}

TEST(CutRamLogicalNamesTest, TheMapListsEachLogicalRamsSlicesInWalkOrder) {
  Design d;
  CUT_RAM_UTIL::load_logical_name_map(&d.top);
  ASSERT_NE(Design::lookup(d.l1), nullptr);
  // plain_ram was created between the two slices but carries no logical name, so it does not
  // appear.
  EXPECT_EQ(as_vector(Design::lookup(d.l1)),
            (std::vector<HDB_INSTANCE_NAME*>{d.slice_a->get_instance_name(), d.slice_b->get_instance_name()}));
  EXPECT_EQ(as_vector(Design::lookup(d.l2)), (std::vector<HDB_INSTANCE_NAME*>{d.child_slice->get_instance_name()}));
  // Names that are no logical RAM's find nothing.
  EXPECT_EQ(Design::lookup(d.ns.find_name("mem")), nullptr);
  EXPECT_EQ(Design::lookup(d.slice_a->get_instance_name()), nullptr);
}

TEST(CutRamLogicalNamesTest, LaterLoadsCountUsersAndTheLastDestroyFreesTheMap) {
  Design first;
  // Both designs use the same paths, but in separate namespaces, so first.l1 and second.l1 are
  // different name objects and the map tells them apart.
  Design second;
  CUT_RAM_UTIL::load_logical_name_map(&first.top);
  CUT_RAM_UTIL::load_logical_name_map(&second.top);
  EXPECT_EQ(CUT_RAM_LOGICAL_NAME_UTIL_IMPL::get_user_count(), 2u);
  EXPECT_EQ(Design::lookup(second.l1), nullptr) << "the second netlist is not read";
  NAMES* kept = Design::lookup(first.l1);
  ASSERT_NE(kept, nullptr);

  CUT_RAM_UTIL::destroy_logical_name_map();
  // One user is left after the first destroy, and the same list pointer shows that the map was not
  // rebuilt.
  EXPECT_EQ(Design::lookup(first.l1), kept);
  CUT_RAM_UTIL::destroy_logical_name_map();
  EXPECT_FALSE(CUT_RAM_LOGICAL_NAME_UTIL_IMPL::is_initialized());
  // The list is gone by now, so kept serves as a plain marker value that is compared and not
  // followed. Without a map the lookup leaves the caller's pointer as it was.
  NAMES* untouched = kept;
  CUT_RAM_UTIL::get_atom_names_by_logical_name(first.l1, &untouched);
  EXPECT_EQ(untouched, kept);

  // The next load builds the map again, from the netlist then given.
  CUT_RAM_UTIL::load_logical_name_map(&second.top);
  EXPECT_EQ(Design::lookup(second.l1)->size(), 2u);
  EXPECT_EQ(Design::lookup(first.l1), nullptr);
}

// A destroy without a load leaves the count at 0, so the next load still builds.
TEST(CutRamLogicalNamesTest, ADestroyWithoutAUserIsIgnored) {
  Design d;
  CUT_RAM_UTIL::destroy_logical_name_map();
  EXPECT_EQ(CUT_RAM_LOGICAL_NAME_UTIL_IMPL::get_user_count(), 0u);
  CUT_RAM_UTIL::load_logical_name_map(&d.top);
  EXPECT_EQ(CUT_RAM_LOGICAL_NAME_UTIL_IMPL::get_user_count(), 1u);
  EXPECT_NE(Design::lookup(d.l1), nullptr);
  // One load needs one destroy, since the ignored destroy above left nothing to make up for.
  CUT_RAM_UTIL::destroy_logical_name_map();
  EXPECT_FALSE(CUT_RAM_LOGICAL_NAME_UTIL_IMPL::is_initialized());
}

}  // namespace
