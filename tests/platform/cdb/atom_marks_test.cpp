// What the equation and netlist writers read of atoms and terms beside their
// connections: names, registered and global outputs, pin settings, the store's file.
#include <gtest/gtest.h>

#include "cdb/cdb_ram_enums.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cdb/cga_atm_file.h"
#include "cdb_atom_netlist_sys.h"
#include "cga/cga_interface.h"
#include "hdb/hdb_namespace.h"
#include "internal_error_catcher.h"
#include "netlist_fixture.h"
#include "temp_dir.h"
#include "numbered_name.h"

namespace {

TEST(AtomMarks, AnOutputTermsVeryShortNameIsItsLeaf) {
  NETLIST_FIXTURE netlist;
  CDB_ATOM_NODE* cell = netlist.at_path(netlist.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), "u|core|c");
  CDB_ATOM_OTERM* comb = NETLIST_FIXTURE::out(cell);
  CDB_ATOM_OTERM* sum = NETLIST_FIXTURE::out(cell, DB_SUM_OUT);
  // The primary output goes by the bare leaf name. The sum output is not primary and gets "~" and
  // its port name added.
  cell->set_primary_oterm(comb);
  CDB_ATOM_NODE* unnamed = netlist.top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);
  CDB_ATOM_OTERM* other = NETLIST_FIXTURE::out(unnamed, DB_SUM_OUT);
  // Read from the term and not written out, so the expected names follow the port's own spelling.
  std::string const sum_port(sum->get_port_symbol().view());
  EXPECT_EQ(comb->get_very_short_string_name(), "c");
  EXPECT_EQ(sum->get_very_short_string_name(), "c~" + sum_port);
  // An atom without a name is called by its id, and the port is added as before.
  EXPECT_EQ(other->get_very_short_string_name(), numbered("atom", unnamed->get_id()) + "~" + sum_port);
  // A name given to the term itself wins over the one built from the atom, and again only its leaf
  // is used.
  sum->set_instance_name(netlist.names().create_path("u|core|c~sum"));
  EXPECT_EQ(sum->get_very_short_string_name(), "c~sum");
}

TEST(AtomMarks, GlobalAndRegisteredOutputs) {
  NETLIST_FIXTURE netlist;
  CDB_ATOM_NODE* source = netlist.lcell(netlist.top(), "s");
  CDB_ATOM_NODE* sink = netlist.lcell(netlist.top(), "t");
  CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(source);
  NETLIST_FIXTURE::connect(out, NETLIST_FIXTURE::in(sink));
  EXPECT_FALSE(out->is_global());
  // The mark is set on the sink's input, yet the output answers for it: an output is global
  // through what it feeds.
  NETLIST_FIXTURE::in(sink)->set_global_type(1);
  EXPECT_TRUE(out->is_global());
  EXPECT_FALSE(source->has_registered_oterm());
  // The port stays the same and only the usage changes, so being registered is read from the usage
  // of the atom's outputs.
  out->set_usage_as(DB_REG_OUT);
  EXPECT_TRUE(source->has_registered_oterm());
}

TEST(AtomMarks, MarksAreOwnedByTheirTermsAndGoWithThem) {
  NETLIST_FIXTURE netlist;
  CDB_ATOM_NODE* cell = netlist.lcell(netlist.top(), "c");
  CDB_ATOM_OTERM* out = NETLIST_FIXTURE::out(cell);
  out->set_virtual(true);
  out->set_registered_inversion(true);
  // Clearing one mark must leave the other alone, which is why two are set first.
  out->set_virtual(false);
  EXPECT_TRUE(out->has_registered_inversion());
  EXPECT_FALSE(out->is_virtual());
  // The term is gone after this call and out must not be used again. The next line gets a term at
  // the same port, which must not inherit the old marks.
  cell->delete_output_term(out);
  EXPECT_FALSE(NETLIST_FIXTURE::out(cell)->has_registered_inversion()) << "a term made again starts without marks";
}

TEST(AtomMarks, PinSettingsDefaultsAndBounds) {
  NETLIST_FIXTURE netlist;
  CDB_ATOM_NODE* cell = netlist.lcell(netlist.top(), "c");
  // An atom that has not been placed reads as negative coordinates, so 0 stays usable as a real
  // position.
  EXPECT_LT(cell->get_placement_x(), 0);
  EXPECT_LT(cell->get_placement_y(), 0);
  // These four types can be read, and start as off.
  for (int type : {4, 5, 8, 9}) EXPECT_EQ(cell->get_delay_value(type), DB_DELAY_VALUE_OFF) << type;
  // Reading and setting have different bounds: type 9 gave a value just above but cannot be set.
  // For type 5, which can, the value 4 is refused.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cell->set_delay_value(9, DB_DELAY_VALUE_ON)), "Delay-chain type 9 has no delay value");
  EXPECT_EQ(INTERNAL_ERROR_TEXT(cell->set_delay_value(5, DB_DELAY_VALUE_TYPE(4))), "Illegal delay value");
}

TEST(AtomMarks, TheCheckedNamespaceOfANetlistWithoutOneIsAnInternalError) {
  NETLIST_FIXTURE netlist;
  // The checked getter raises an internal error where there is no namespace, so it can return a
  // reference.
  EXPECT_EQ(INTERNAL_ERROR_TEXT(netlist.top()->get_namespace_checked()), "m_namespace != nullptr");
  HDB_NAMESPACE name_space("top");
  netlist.top()->set_namespace(&name_space);
  EXPECT_EQ(&netlist.top()->get_namespace_checked(), &name_space);
  // The namespace is declared after the netlist and so destroyed before it. Without this line the
  // netlist would be left pointing at a dead object.
  netlist.top()->set_namespace(nullptr);
}

// A catalogued atom type with integer parameters.
CDB_ATOM_TYPE type_with_int_params() {
  // The first type with at least two integer parameters is taken, because the file test writes a
  // different one on each of its two atoms.
  for (CDB_ATOM_TYPE type : wys_catalogued_atom_types())
    if (wys_atom_type_info(type).ids_of(CGA_KIND_INT).size() >= 2) return type;
  // ASSERT cannot be used in a function that returns a value, so the failure is recorded and a
  // default type returned.
  ADD_FAILURE() << "no catalogued type has integer parameters";
  return CDB_ATOM_TYPE{};
}

TEST(AtmFile, ListsEachAtomWithItsWrittenParameters) {
  NETLIST_FIXTURE netlist;
  CDB_ATOM_NODE* a = netlist.atom(type_with_int_params(), "a");
  CDB_ATOM_NODE* b = netlist.atom(type_with_int_params(), "b");
  CGA_INTERFACE& store = *cga_current_interface();
  // The ids of a serve for b too, since both calls above return the same first match.
  std::vector<int> const& ids = a->get_type_info().ids_of(CGA_KIND_INT);
  ASSERT_GE(ids.size(), 2u);
  // Each atom gets just one of the two parameters, so a file that also listed unset ones would not
  // match the expected blocks.
  ASSERT_TRUE(store.set_int_data(a, CGA_INT_DATA_ENUM(ids[0]), 7));
  ASSERT_TRUE(store.set_int_data(b, CGA_INT_DATA_ENUM(ids[1]), 9));
  TEMP_DIR dir;
  std::string const path = dir.file("top.atm");
  std::string error;
  ASSERT_TRUE(cga_write_atm_file(path.c_str(), nullptr, nullptr, DEV_FAMILY_DUSKAVEL, nullptr, netlist.top(),
                                 CGA_ATM_FILE_INTENDED_USE_DEBUG_DUMP, CGA_ATM_FILE_CONTENT_TYPE_FULL, false, false, &error))
      << error;
  std::string const word = a->get_type_info().word;
  std::string const name0 = cga_get_param_name(CGA_KIND_INT, ids[0]);
  std::string const name1 = cga_get_param_name(CGA_KIND_INT, ids[1]);
  std::string const kind = cga_kind_name(CGA_KIND_INT);
  std::string const text = read_file_text(path);
  // Both atoms are searched for as one piece of text, which also fixes their order and allows
  // nothing between them.
  std::string const blocks = "atom " + std::to_string(a->get_id()) + " " + word + " a\n\t" + kind + " " + name0 +
                             " 7\nend\natom " + std::to_string(b->get_id()) + " " + word + " b\n\t" + kind + " " + name1 +
                             " 9\nend\n";
  EXPECT_NE(text.find(blocks), std::string::npos) << text;
  EXPECT_EQ(text.find("# "), 0u);
  EXPECT_NE(text.find("DUSKAVEL"), std::string::npos);
  // The directory no/dir was never made, so the file cannot be opened. The call has to return
  // false and fill in the message, not raise an error.
  EXPECT_FALSE(cga_write_atm_file(dir.file("no/dir/top.atm").c_str(), nullptr, nullptr, DEV_FAMILY_DUSKAVEL, nullptr,
                                  netlist.top(), CGA_ATM_FILE_INTENDED_USE_DEBUG_DUMP, CGA_ATM_FILE_CONTENT_TYPE_FULL, false,
                                  false, &error));
  EXPECT_NE(error, "");
}

// Every kind of value is written as the design file writes it, so that two dumps compare.
TEST(AtmFile, WritesEveryValueAsTheDesignFileDoes) {
  NETLIST_FIXTURE netlist;
  CDB_ATOM_NODE* cell = netlist.atom(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, "cell");
  CDB_ATOM_NODE* ram = netlist.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  CGA_INTERFACE& store = *cga_current_interface();
  KTL_BOOL_VECTOR flags(CDB_RAM_FLAG_COUNT);
  // One flag in an otherwise clear vector: the expected hex 10 is bit 4, with leading zeros
  // written out to the full width of 93 bits.
  flags.set(CDB_RAM_SINGLE_PORT);
  KTL_BOOL_VECTOR content(10);
  // The two ends of a 10-bit vector: 1 + 512 = 513, written as 10'h201. A reversed bit order would
  // not show here, but a lost end bit would.
  content.set(0);
  content.set(9);
  HDB_NAME_TABLE names;
  // Four inputs need 2^4 = 16 mask bits. The file gives the input count and then the mask with
  // upper-case digits: [4, 0x6A6A].
  ASSERT_TRUE(store.set_lutmask_data(cell, CGA_LUTMASK_LUT_MASK, CDB_LUTMASK(4, 0x6a6a)));
  ASSERT_TRUE(store.set_flag_data(ram, CGA_FLAG_RAM_FLAGS, flags));
  ASSERT_TRUE(store.set_bitvec_data(ram, CGA_BITVEC_CONTENT, content));
  ASSERT_TRUE(store.set_slice_info_data(ram, CGA_SLICE_INFO_PORT_A_SLICE_INFO,
                                        {CDB_RAM_SLICE_INFO(names.create_path("mem"), 1, 0, 15)}));
  TEMP_DIR dir;
  std::string const path = dir.file("top.atm");
  ASSERT_TRUE(cga_write_atm_file(path.c_str(), nullptr, nullptr, DEV_FAMILY_DUSKAVEL, nullptr, netlist.top(),
                                 CGA_ATM_FILE_INTENDED_USE_DEBUG_DUMP, CGA_ATM_FILE_CONTENT_TYPE_FULL, false, false));
  std::string const text = read_file_text(path);
  // Each text runs from the leading tab to the line end, so a value with something added after it
  // does not match.
  for (char const* line : {"\tlutmask lut_mask [4, 0x6A6A]\n", "\tflag ram_flags 93'h000000000000000000000010\n",
                           "\tbitvec content 10'h201\n", "\tslice_info port_a_slice_info [[\"mem\", 1, 0, 15]]\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_EQ(text.find(")\n"), std::string::npos) << "a value written by its kind's name only:\n" << text;
}

}  // namespace
