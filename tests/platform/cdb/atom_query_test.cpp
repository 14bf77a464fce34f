// Atom queries: what an atom is implemented as, what its ports absorb, its chip
// entry, the factory by family and the text dump.
#include <gtest/gtest.h>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "dsym/dsym.h"
#include "lutmask/cdb_lutmask.h"
#include "ksym_sys.h"
#include "netlist_fixture.h"
#include "numbered_name.h"

namespace {

// Atoms are made in netlists local to a test, or straight by the factory, and are then asked for
// what was set on them, beside what an atom answers with nothing set. Ports and parameters are
// named by KSYM symbols, so a lookup matches only when the text is taken in the right namespace; a
// null KSYM names nothing. Parameters are read and written through the view as_dynamic() gives,
// and a write tells by its result whether the atom took it. Atoms and views are plain pointers
// into their netlist, so the netlist or fixture must outlive their use.
KSYM input_symbol(DB_INPUT_PORT_TYPE port) { return dsym_enum_to_symbol(port); }

TEST(AtomQueries, ImplementationStartsUnsetAndKeepsWhatIsSet) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* ff = netlist.create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_TRUE(ff->get_device_element().is_none());
  EXPECT_EQ(ff->get_register_kind(), 0);
  EXPECT_EQ(ff->get_physical_implementation(), 0);
  EXPECT_TRUE(ff->get_type_sym().is_null());
  EXPECT_TRUE(ff->as_dynamic()->get_mode_sym().is_null());

  KSYM const type = KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE>("FF");
  KSYM const mode = KSYM_SCOPED_SYMBOL<ATOM_REGISTER_MODE_NAMESPACE>("MLAB");
  // The three numbers 398, 395 and 396 differ so that a setter or getter reaching a neighbouring
  // field would show in the checks below.
  ff->set_device_element({398});
  ff->set_register_kind(395);
  ff->set_physical_implementation(396);
  ff->set_type_sym(type);
  // Written through the node but read back through the dynamic view, so both must reach one value.
  ff->set_mode_sym(mode);
  EXPECT_EQ(ff->get_device_element(), CDB_DEVICE_ELEMENT{398});
  EXPECT_EQ(ff->get_register_kind(), 395);
  EXPECT_EQ(ff->get_physical_implementation(), 396);
  EXPECT_EQ(ff->get_type_sym(), type);
  EXPECT_EQ(ff->as_dynamic()->get_mode_sym(), mode);

  // An atom made in the freed slot starts unset again.
  netlist.destroy_node(ff);
  // ff dangles once destroyed, so only fresh is read from here on. Leftovers of the old atom would
  // show as kind 395 or mode "MLAB".
  CDB_ATOM_NODE* fresh = netlist.create_node(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_EQ(fresh->get_register_kind(), 0);
  EXPECT_TRUE(fresh->get_mode_sym().is_null());
}

TEST(AtomQueries, PortsAbsorbOnlyWhatTheirRowsSay) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* obuf = netlist.create_node(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM);
  // The output enable reads VCC when unconnected (its port map's default); the data
  // input has no default.
  EXPECT_TRUE(obuf->has_unconnected_vcc(input_symbol(DB_OUTPUT_ENABLE)));
  EXPECT_FALSE(obuf->has_unconnected_vcc(input_symbol(DB_IPORT_OBUF_DATAIN)));
  EXPECT_FALSE(obuf->has_programmable_invert(input_symbol(DB_IPORT_OBUF_DATAIN)));
  // The same port answers true for the VCC default above and false here: a default for an
  // unconnected input does not imply a programmable constant.
  EXPECT_FALSE(obuf->has_programmable_constant(input_symbol(DB_OUTPUT_ENABLE)));
  // A null symbol names no port, and the answer is false rather than a failure.
  EXPECT_FALSE(obuf->has_unconnected_vcc(KSYM{}));
}

TEST(AtomQueries, TheFactoryMakesTheFamilysAtomOfABasicType) {
  // The caller passes the basic type CDB_ATOM_FF_ENUM and gets an atom that reports the family's
  // own type, CDB_ATOM_DUSKAVEL_FF_ENUM.
  CDB_ATOM_NODE* ff = CDB_ATOM_FACTORY::create_node(54, CDB_ATOM_FF_ENUM, false, true);
  ASSERT_NE(ff, nullptr);
  EXPECT_EQ(ff->get_atom_type(), CDB_ATOM_DUSKAVEL_FF_ENUM);
  // With no parent netlist nothing else will free this atom, so the test has to hand it back
  // through destroy_node.
  EXPECT_EQ(ff->get_parent_netlist(), nullptr);
  CDB_ATOM_FACTORY::destroy_node(ff);
  EXPECT_EQ(CDB_ATOM_FACTORY::create_node(54, CDB_ATOM_BLACKBOX_ENUM), nullptr);  // not the family's
}

TEST(AtomQueries, TheDumpListsTermsWithTheirConnections) {
  NETLIST_FIXTURE f;
  CDB_ATOM_NODE* driver = f.lcell(f.top(), "driver");
  CDB_ATOM_NODE* sink = f.lcell(f.top(), "sink");
  CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(driver);
  NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(sink, 0));
  NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(sink, 2));
  // Inputs 0, 1 and 2 print as DB_DATA_A, DB_DATA_B and DB_DATA_C. Asking for input 2 again on the
  // next line yields the term already connected, which is why the dump has a single DB_DATA_C
  // line, both connected and inverted.
  NETLIST_FIXTURE::in(sink, 1)->set_gnd();
  NETLIST_FIXTURE::in(sink, 2)->set_invert(true);
  // Ids come from the atoms and are not fixed by the test, so the expected text is built around
  // them.
  std::string const d = std::to_string(driver->get_id());
  std::string const s = std::to_string(sink->get_id());
  EXPECT_EQ(sink->dump(), "atom " + s + " \"sink\" CDB_ATOM_WYVREL_LCELL_COMB_ENUM\n"
                          "  in DB_DATA_A[0] <- " + d + " \"driver\" DB_COMB_OUT[0]\n"
                          "  in DB_DATA_B[0] gnd\n"
                          "  in DB_DATA_C[0] <- " + d + " \"driver\" DB_COMB_OUT[0] inverted\n");
  // The driver lists its fan-outs in the order they were connected. The inversion belongs to the
  // sink's input and is printed only on the sink's side.
  EXPECT_EQ(driver->dump(), "atom " + d + " \"driver\" CDB_ATOM_WYVREL_LCELL_COMB_ENUM\n"
                            "  out DB_COMB_OUT[0] id " + std::to_string(out->get_id()) + " primary -> " + s +
                            " DB_DATA_A[0], " + s + " DB_DATA_C[0]\n");
}

TEST(AtomQueries, AnAtomFindsTheChipEntryOfItsTopNetlist) {
  NETLIST_FIXTURE f;  // first: its names outlive the entry's atoms
  CDB_CHIP_DB_ENTRY entry;
  CDB_ATOM_BLACKBOX* box = f.box(entry.get_atom_netlist(), "box");
  // This atom sits one level down, in the box's child netlist, so finding the entry means climbing
  // through the box to the top netlist.
  CDB_ATOM_NODE* inside = box->create_child_netlist()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  EXPECT_EQ(box->get_chip_db_entry(), &entry);
  EXPECT_EQ(inside->get_chip_db_entry(), &entry);
  // The fixture's own top netlist was given to no entry, so the answer is null.
  EXPECT_EQ(f.lcell(f.top(), "loose")->get_chip_db_entry(), nullptr);
  auto replacement = std::make_unique<CDB_ATOM_NETLIST>();
  // Made before the entry takes the netlist over: the atom must find the entry through its netlist
  // at the time of asking, not from anything fixed at creation.
  CDB_ATOM_NODE* moved = replacement->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  entry.set_atom_netlist(std::move(replacement));
  EXPECT_EQ(moved->get_chip_db_entry(), &entry);
}

TEST(AtomQueries, DynamicAtomsReadAndWriteParametersByName) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_DYNAMIC* cell = netlist.create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM)->as_dynamic();
  ASSERT_NE(cell, nullptr);
  auto const param = [](char const* name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name).get_symbol(); };
  ASSERT_NE(cell->find_param(param("lut_mask")), nullptr);
  EXPECT_TRUE(cell->set_lutmask_parameter_value(param("lut_mask"), CDB_LUTMASK(6, 0x6666)));
  EXPECT_EQ(cell->get_lutmask_parameter_value(param("lut_mask")).get_value(), 0x6666u);
  EXPECT_EQ(cell->get_lutmask(), 0x6666u);  // the same parameter as the atom's own reader

  KSYM const on = KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>("on");
  EXPECT_TRUE(cell->set_enum_parameter_value(param("extended_lut"), on));
  EXPECT_EQ(cell->get_enum_parameter_value(param("extended_lut")), on);
  // A well-formed symbol is still refused when it is not among the values this parameter knows.
  EXPECT_FALSE(cell->set_enum_parameter_value(param("extended_lut"), KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>("no such value")));

  // A name the type lacks, or a parameter of another kind, reads empty and refuses a write.
  EXPECT_EQ(cell->find_param(param("no_such_parameter")), nullptr);
  EXPECT_FALSE(cell->set_int_parameter_value(param("no_such_parameter"), 3));
  // A read of the wrong kind gives 0, not the mask 0x6666 stored above.
  EXPECT_EQ(cell->get_int_parameter_value(param("lut_mask")), 0);
  EXPECT_FALSE(cell->set_bool_parameter_value(param("lut_mask"), true));
  EXPECT_TRUE(cell->get_enum_parameter_value(param("lut_mask")).is_null());
  EXPECT_EQ(cell->find_param(KSYM{}), nullptr);
}

TEST(AtomQueries, PureDynamicAtomsKeepAnyEnumeratedParameterByName) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_NODE* buffer = netlist.create_node(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM);
  ASSERT_TRUE(buffer->is_pure_dynamic());
  CDB_ATOM_DYNAMIC* dynamic = buffer->as_dynamic();
  auto const param = [](char const* name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name).get_symbol(); };
  auto const value = [](char const* text) { return KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>(text).get_symbol(); };

  EXPECT_TRUE(dynamic->get_enum_parameter_value(param("TERMINATION")).is_null());
  EXPECT_TRUE(dynamic->set_enum_parameter_value(param("TERMINATION"), value("TERMINATION_SERIES_OFF")));
  EXPECT_TRUE(dynamic->set_enum_parameter_value(param("PIN-2_A_RZQ_CYCLE"), value("PIN-2_A_RZQ_CYCLE_CYCLE1")));
  // A second write to a name replaces its value in place: the list stays at two entries and
  // TERMINATION stays first.
  EXPECT_TRUE(dynamic->set_enum_parameter_value(param("TERMINATION"), value("TERMINATION_RT_DIFF")));
  // A null value is refused and leaves no entry behind, so SLEW_RATE does not count in the size
  // checked below.
  EXPECT_FALSE(dynamic->set_enum_parameter_value(param("SLEW_RATE"), KSYM{}));
  EXPECT_EQ(dynamic->get_enum_parameter_value(param("TERMINATION")), value("TERMINATION_RT_DIFF"));
  EXPECT_EQ(dynamic->get_enum_parameter_value(param("PIN-2_A_RZQ_CYCLE")), value("PIN-2_A_RZQ_CYCLE_CYCLE1"));
  ASSERT_EQ(dynamic->get_named_enum_parameters().size(), 2u);
  EXPECT_EQ(dynamic->get_named_enum_parameters()[0].name, param("TERMINATION"));

  // An atom that is not pure dynamic takes only the enumerated parameters its type defines.
  CDB_ATOM_DYNAMIC* other = netlist.create_node(CDB_ATOM_WYVREL_IO_OBUF_ENUM)->as_dynamic();
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(other->is_pure_dynamic());
  EXPECT_FALSE(other->set_enum_parameter_value(param("TERMINATION"), value("TERMINATION_SERIES_OFF")));
  EXPECT_TRUE(other->get_named_enum_parameters().empty());
}

// Many parameters are found by name as a few are, and keep the order they were set in.
TEST(AtomQueries, PureDynamicAtomsKeepThousandsOfNamedParametersInTheirOrder) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_DYNAMIC* dynamic = netlist.create_node(CDB_ATOM_DUSKAVEL_IO_OBUF_ENUM)->as_dynamic();
  auto const symbol = [](KSYM_NAMESPACE_ENUM space, std::string const& text) { return KSYM::use(ksym_namespace(space), text); };
  constexpr int COUNT = 3000;
  for (int i = 0; i < COUNT; ++i)
    ASSERT_TRUE(dynamic->set_enum_parameter_value(symbol(CGA_PARAM_NAMESPACE, numbered("P", i)),
                                                  symbol(CGA_ENUM_DATA_VALUE_NAMESPACE, numbered("V", i))));
  // These rewrites cover the first name, the last and some between. Were they appended instead of
  // replacing, the list would hold 3005 entries, not 3000.
  for (int i : {0, 7, 15, 16, 2999})
    dynamic->set_enum_parameter_value(symbol(CGA_PARAM_NAMESPACE, numbered("P", i)),
                                      symbol(CGA_ENUM_DATA_VALUE_NAMESPACE, "again"));
  auto const named = dynamic->get_named_enum_parameters();
  ASSERT_EQ(named.size(), std::size_t{COUNT});
  for (int i = 0; i < COUNT; ++i) {
    std::string const name = numbered("P", i);
    // Must name the same indices as the rewriting loop above, or the expected values go wrong.
    bool const again = i == 0 || i == 7 || i == 15 || i == 16 || i == 2999;
    KSYM const expected = symbol(CGA_ENUM_DATA_VALUE_NAMESPACE, again ? "again" : numbered("V", i));
    EXPECT_EQ(named[static_cast<std::size_t>(i)].name, symbol(CGA_PARAM_NAMESPACE, name));
    EXPECT_EQ(dynamic->get_enum_parameter_value(symbol(CGA_PARAM_NAMESPACE, name)), expected) << name;
  }
  // The names set run from P0 to P2999, so this is the first one past them and must miss.
  EXPECT_TRUE(dynamic->get_enum_parameter_value(symbol(CGA_PARAM_NAMESPACE, "P3000")).is_null());
}

TEST(AtomQueries, DynamicSliceInformationGrowsToTheIndexWritten) {
  CDB_ATOM_NETLIST netlist;
  CDB_ATOM_DYNAMIC* lutram = netlist.create_node(CDB_ATOM_WYVREL_LUTRAM_ENUM)->as_dynamic();
  ASSERT_NE(lutram, nullptr);
  KSYM const slices = KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>("slice_info").get_symbol();
  EXPECT_EQ(lutram->size_of_slice_info_parameter_values(slices), 0u);
  // Reading past the end gives a default slice and does not grow the list.
  EXPECT_EQ(lutram->get_slice_info_parameter_value(slices, 0), CDB_RAM_SLICE_INFO());

  CDB_RAM_SLICE_INFO const third(nullptr, 2, 32, 63);
  // Writing index 2 of an empty list makes its size 3; entries 0 and 1 are filled with defaults,
  // as the read of index 0 below shows.
  ASSERT_TRUE(lutram->set_slice_info_parameter_value(slices, 2, third));
  EXPECT_EQ(lutram->size_of_slice_info_parameter_values(slices), 3u);
  EXPECT_EQ(lutram->get_slice_info_parameter_value(slices, 2), third);
  EXPECT_EQ(lutram->get_slice_info_parameter_value(slices, 0), CDB_RAM_SLICE_INFO());
  // Index 0 already exists, so this write replaces it and the size stays 3.
  ASSERT_TRUE(lutram->set_slice_info_parameter_value(slices, 0, third));
  EXPECT_EQ(lutram->size_of_slice_info_parameter_values(slices), 3u);

  // A type without the parameter neither reads nor writes it.
  CDB_ATOM_DYNAMIC* cell = netlist.create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM)->as_dynamic();
  EXPECT_FALSE(cell->set_slice_info_parameter_value(slices, 0, third));
  EXPECT_EQ(cell->size_of_slice_info_parameter_values(slices), 0u);
}

}  // namespace
