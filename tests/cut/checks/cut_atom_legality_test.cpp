// The legality front end: the current one, the installed checker, the message limit.
#include "cut_atom_legality_sys.h"

#include <gtest/gtest.h>

#include <optional>

#include <boost/optional/optional_io.hpp>

#include "cdb/cdb_atom_netlist.h"
#include "hdb/hdb_namespace.h"
#include "legality_checker_scope.h"

namespace {

TEST(AtomLegality, TheLatestFrontEndIsCurrentWhileItLives) {
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
  {
    CUT_ATOM_LEGALITY first(DEV_FAMILY_WYVREL, boost::none);
    EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), &first);
    {
      CUT_ATOM_LEGALITY second(DEV_FAMILY_DUSKAVEL, 3);
      EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), &second);
      EXPECT_EQ(second.get_family(), DEV_FAMILY_DUSKAVEL);
      EXPECT_EQ(second.get_message_limit(), boost::optional<int>(3));
    }
    // Destroying a front end leaves none current.
    EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
  }
  EXPECT_EQ(CUT_ATOM_LEGALITY::get_current(), nullptr);
}

TEST(AtomLegality, EveryAtomIsLegalWithoutAChecker) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* atom = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_TRUE(legality.is_legal());
  EXPECT_TRUE(legality.check_atom(atom, RBCGEN_FLOW_TYPE_MAPPER));
}

TEST(AtomLegality, TheInstalledCheckerAnswersForEveryFrontEnd) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* good = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_NODE* bad = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CUT_ATOM_LEGALITY* seen_front_end = nullptr;
  std::optional<RBCGEN_FLOW_TYPE_ENUM> seen_flow;
  CHECKER_SCOPE scope([&](CUT_ATOM_LEGALITY& legality, CDB_ATOM_NODE* atom, RBCGEN_FLOW_TYPE_ENUM flow) {
    seen_front_end = &legality;
    seen_flow = flow;
    return atom != bad;
  });
  CUT_ATOM_LEGALITY legality(DEV_FAMILY_WYVREL, boost::none);
  EXPECT_FALSE(legality.check_atom(bad, RBCGEN_FLOW_TYPE_MAPPER));
  EXPECT_FALSE(legality.is_legal());
  EXPECT_EQ(seen_front_end, &legality);
  EXPECT_EQ(seen_flow, RBCGEN_FLOW_TYPE_MAPPER);
  EXPECT_TRUE(legality.check_atom(good, RBCGEN_FLOW_TYPE_MAPPER));
  EXPECT_TRUE(legality.is_legal());
}

TEST(AtomLegality, TheDetailMessageLimitIsSetting1667OfTheNamespace) {
  HDB_NAMESPACE ns("design");
  EXPECT_EQ(cut_get_drc_detail_message_limit_from_global_namespace(&ns), boost::none);
  EXPECT_EQ(cut_get_drc_detail_message_limit_from_global_namespace(nullptr), boost::none);
  ns.get_assignments().add_assignment(ACF_VARIABLE_MAX_FANOUT_LIMIT, "25");
  EXPECT_EQ(cut_get_drc_detail_message_limit_from_global_namespace(&ns), boost::optional<int>(25));
}

}  // namespace
