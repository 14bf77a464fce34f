// The primitive catalogue: atom types, port maps, names and parameter lists from the tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <barrier>
#include <cctype>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "dsym/dsym.h"
#include "internal_error_catcher.h"
#include "wys/dbs_translator.h"
#include "wys/wys_catalogue.h"
#include "wys/wys_info.h"

namespace {

TEST(Catalogue, AtomTypeRows) {
  struct CASE {
    CDB_ATOM_TYPE type;
    int number;
    CDB_ATOM_BASIC_TYPE basic;
    CDB_ATOM_KIND kind;
    int family;
    char const* word;
  };
  CASE const cases[] = {
      {CDB_ATOM_HIER_BLACKBOX_ENUM, 1, CDB_ATOM_BLACKBOX_ENUM, CDB_ATOM_KIND_BLACKBOX, 0, "hier_blackbox"},
      {CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, 9, CDB_ATOM_LCELL_COMB_ENUM, CDB_ATOM_KIND_DYNAMIC, 54, "duskavel_lcell_comb"},
      {CDB_ATOM_WYVREL_LCELL_COMB_ENUM, 45, CDB_ATOM_LCELL_COMB_ENUM, CDB_ATOM_KIND_DYNAMIC, 52, "wyvrel_lcell_comb"},
      {CDB_ATOM_WYVREL_RAM_ENUM, 53, CDB_ATOM_RAM_ENUM, CDB_ATOM_KIND_DYNAMIC, 52, "wyvrel_ram"},
      {CDB_ATOM_FREYAMO_RAM_ENUM, 88, CDB_ATOM_RAM_ENUM, CDB_ATOM_KIND_DYNAMIC, 44, "freyamo_ram"},
      {CDB_ATOM_VELTRONAV_PLL_ENUM, 3, CDB_ATOM_PLL_ENUM, CDB_ATOM_KIND_NODE, 0, "veltronav_pll"},
      {CDB_ATOM_DUSKAVEL_IOPLL_ENUM, 380, CDB_ATOM_IOPLL_ENUM, CDB_ATOM_KIND_DYNAMIC, 54, "duskavel_iopll"},
  };
  for (CASE const& c : cases) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(c.type);
    SCOPED_TRACE(c.word);
    EXPECT_EQ(static_cast<int>(c.type), c.number);
    EXPECT_TRUE(info.has_row);
    EXPECT_EQ(info.basic_type, c.basic);
    EXPECT_EQ(info.kind, c.kind);
    EXPECT_EQ(info.family, c.family);
    EXPECT_STREQ(info.word, c.word);
    // A type's own primitive carries the same number in both enumerations, so atom type 53 is
    // WYSIWYG type 53; the further primitives tested below do not follow this rule.
    EXPECT_EQ(static_cast<int>(info.wysiwyg), c.number);
    EXPECT_STREQ(DBS_TRANSLATOR::get_user_string_name(c.type), c.word);
  }
}

std::string lower_case(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Every type of the reference table has its number and name in the catalogue: the
// member that lists it is named after its type word, and a member shared by a run of
// types lists types whose words are their kinds.
TEST(Catalogue, AtomTypesAreNumberedAndNamedAsTheReferenceTable) {
  struct ROW {
    int number;
    std::string_view kind, member;
  };
  constexpr ROW rows[] = {
#define CDB_ATOM_TYPE_REFERENCE(number, kind, member) {number, #kind, #member},
#include "cdb_atom_type_reference.def"
  };
  // The counts must be complete before the second loop, since whether a member is shared decides
  // which rule its rows follow.
  std::map<std::string_view, int> types_of_member;
  for (ROW const& row : rows) ++types_of_member[row.member];
  for (ROW const& row : rows) {
    SCOPED_TRACE(row.number);
    auto const type = static_cast<CDB_ATOM_TYPE>(row.number);
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
    ASSERT_TRUE(info.has_row);
    std::string const word = info.word;
    // For a shared member the word is the row's kind in lower case. Otherwise the member is the
    // word behind visit_atom_, so the word wyvrel_ram needs the member visit_atom_wyvrel_ram.
    if (types_of_member[row.member] > 1) {
      EXPECT_EQ(word, lower_case(std::string(row.kind)));
    } else {
      EXPECT_EQ("visit_atom_" + word, row.member);
    }
    // Either way the enumerator is tied to the word: CDB_ATOM_WYVREL_RAM_ENUM in lower case is
    // cdb_atom_, then wyvrel_ram, then _enum.
    EXPECT_EQ(lower_case(dsym_enum_to_string(type)), "cdb_atom_" + word + "_enum");
  }
}

TEST(Catalogue, TypesWithoutRowsAndOutsideTheEnumeration) {
  // 300 lies inside the enumeration but has no row, so the lookup hands back an entry that says
  // so: has_row is false, the basic type is at its bound, and there are no ports and no
  // parameters. The bound itself, 390, is outside and raises an internal error instead, so a
  // caller must keep numbers below the bound before the lookup and test has_row after it.
  WYS_ATOM_TYPE_INFO const& unknown = wys_atom_type_info(static_cast<CDB_ATOM_TYPE>(300));
  EXPECT_FALSE(unknown.has_row);
  EXPECT_EQ(unknown.basic_type, dsym_get_max_cdb_atom_basic_type());
  EXPECT_FALSE(unknown.has_port_map());
  EXPECT_TRUE(unknown.params.empty());
  EXPECT_EQ(INTERNAL_ERROR_TEXT(wys_atom_type_info(dsym_get_max_cdb_atom_type())),
            "Atom type 390 is outside the atom type enumeration");
}

TEST(Catalogue, PortMapsGiveSlotsInMapOrder) {
  WYS_ATOM_TYPE_INFO const& ram = wys_atom_type_info(CDB_ATOM_WYVREL_RAM_ENUM);
  CDB_WYSIWYG_PORT_MAP const* data_b = ram.find_input_port(DB_IPORT_PORT_B_DATA_IN);
  ASSERT_NE(data_b, nullptr);
  EXPECT_STREQ(data_b->port_name, "portbdatain");
  EXPECT_EQ(data_b->size, 40);
  EXPECT_EQ(data_b->first_slot, 40u);  // after port A's 40 data bits
  EXPECT_EQ(ram.find_output_port(DB_PORT_A_DATA_OUT)->first_slot, 0u);
  EXPECT_EQ(ram.input_ports().size() + ram.output_ports().size(), ram.port_map.size());
  EXPECT_EQ(ram.find_input_port(DB_DATA_A), nullptr);

  // first_slot is the total of the sizes before a port, so the sizes of the inputs must add up to
  // input_slots; a size changed in the table also moves the slots of the ports after it.
  unsigned slots = 0;
  for (CDB_WYSIWYG_PORT_MAP const& port : ram.input_ports()) slots += static_cast<unsigned>(port.size);
  EXPECT_EQ(slots, ram.input_slots);
}

TEST(Catalogue, PrimitiveTables) {
  auto const lcell = CDB_WYVREL_LCELL_COMB_ENUM;
  EXPECT_STREQ(WYS_INFO::get_string_name(lcell, 1), "wyvrel_lcell_comb");
  EXPECT_EQ(WYS_INFO::get_maximum_input(lcell, 1), 10u);
  EXPECT_EQ(WYS_INFO::get_max_add_output(lcell, 1), 4u);
  // The 10 inputs take indexes 0 to 9 of the map, so index 10 is the first place after them and
  // holds the output combout.
  EXPECT_STREQ(WYS_INFO::get_port_map(lcell, 1)[WYS_INFO::get_maximum_input(lcell, 1)].port_name, "combout");
  CDB_WYSIWYG_PORT_MAP const present = WYS_INFO::get_input_port_map_value(lcell, DB_DATA_H, 1);
  EXPECT_EQ(present.port_type_index, DB_DATA_H);
  EXPECT_STREQ(present.port_name, "datah");
  // This lookup returns a row by value and so cannot answer with null; a port the primitive lacks
  // is told by a port type equal to the bound of its enumeration, which a caller must compare
  // with.
  CDB_WYSIWYG_PORT_MAP const missing = WYS_INFO::get_output_port_map_value(lcell, DB_REG_OUT, 1);
  EXPECT_EQ(missing.port_type_index, dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>());
  EXPECT_EQ(WYS_INFO::get_port_map(static_cast<CDB_WYSIWYG_TYPE>(300), 1), nullptr);
  EXPECT_STREQ(WYS_INFO::get_string_name(static_cast<CDB_WYSIWYG_TYPE>(10497), 1), "10497");

  auto const obuf = CDB_WYVREL_IO_OBUF_ENUM;
  auto const sst = WYS_PARAM_SHIFT_SERIES_TERMINATION_CONTROL;
  EXPECT_TRUE(WYS_INFO::is_param_defined(obuf, sst, 1));
  EXPECT_FALSE(WYS_INFO::is_param_defined(lcell, sst, 1));
  EXPECT_STREQ(WYS_INFO::get_string_for_param_type(obuf, sst, 1), "shift_series_termination_control");
  CGA_KIND kind{};
  int id = -1;
  // The parameter is translated to the kind and id under which it is stored, BOOL and 257, and the
  // last check finds the same pair in the buffer's parameter list. The assertion stops the test on
  // failure because kind and id would then hold no meaningful key.
  ASSERT_TRUE(WYS_INFO::get_param_store_key(sst, &kind, &id));
  EXPECT_EQ(kind, CGA_KIND_BOOL);
  EXPECT_EQ(id, 257);
  EXPECT_NE(wys_atom_type_info(CDB_ATOM_WYVREL_IO_OBUF_ENUM).find_param(kind, id), nullptr);
}

TEST(Catalogue, PortPolarityAndDefaults) {
  // Polarity and the level of an unconnected input are kept per port: clear is active low while
  // data is active high, and an open enable (port 8) counts as VCC where an open synchronous clear
  // counts as GND.
  WYS_ATOM_TYPE_INFO const& ff = wys_atom_type_info(CDB_ATOM_DUSKAVEL_FF_ENUM);
  EXPECT_EQ(ff.find_input_port(DB_IPORT_CLEAR)->polarity, WYS_ACTIVE_LOW);
  EXPECT_EQ(ff.find_input_port(DB_DATA_IN)->polarity, WYS_ACTIVE_HIGH);
  EXPECT_EQ(ff.find_input_port(DB_IPORT_8)->unconnected, WYS_DEFAULT_VCC);
  EXPECT_EQ(ff.find_input_port(DB_IPORT_SCLR)->unconnected, WYS_DEFAULT_GND);
}

// The registers' ports: data 20, clock 7, clear 6, load 1, synchronous clear 30 and
// load 33, load data 0 and 32, enable 8; Q 10. Ports of other numbers are outside the map.
TEST(Catalogue, RegisterPortMaps) {
  struct PORT {
    int port;
    char const* name;
  };
  PORT const inputs[] = {{20, "d"},     {7, "clk"},    {6, "clrn"},  {1, "aload"}, {30, "sclr"},
                         {33, "sload"}, {0, "adata"},  {32, "sdata"}, {8, "ena"}};
  for (CDB_ATOM_TYPE type : {CDB_ATOM_DUSKAVEL_FF_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_IN_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_OUT_ENUM,
                             CDB_ATOM_DUSKAVEL_FF_IO_OE_ENUM, CDB_ATOM_DUSKAVEL_FF_IO_OCT_ENUM}) {
    SCOPED_TRACE(type);
    WYS_ATOM_TYPE_INFO const& ff = wys_atom_type_info(type);
    // The size must match before the loop indexes the map by k, or a shorter map would be read
    // past its end.
    ASSERT_EQ(ff.input_ports().size(), std::size(inputs));
    for (std::size_t k = 0; k < std::size(inputs); ++k) {
      EXPECT_EQ(ff.input_ports()[k].port_type_index, inputs[k].port);
      EXPECT_STREQ(ff.input_ports()[k].port_name, inputs[k].name);
    }
    ASSERT_EQ(ff.output_ports().size(), 1u);
    EXPECT_STREQ(ff.find_output_port(DB_REG_OUT)->port_name, "q");
    for (DB_INPUT_PORT_TYPE moved : {DB_CLOCK0, DB_IPORT_CLOCK_ENABLE1, DB_IPORT_SLOAD, DB_IPORT_ASDATA})
      EXPECT_EQ(ff.find_input_port(moved), nullptr) << moved;
  }
}

TEST(Catalogue, RamPortMapsOfEachFamily) {
  struct CASE {
    CDB_ATOM_TYPE type;
    std::vector<int> has;
    std::vector<int> lacks;
  };
  // The lists name chosen input ports, not complete maps. Clear (6) and synchronous clear (30)
  // show how the families differ: the first RAM has neither, the second and third have both, and
  // the fourth has 30 without 6.
  CASE const cases[] = {
      {CDB_ATOM_DUSKAVEL_RAM_ENUM, {83, 95, 173, 174, 39, 40, 42}, {6, 30, 3658, 3664, 37, 92, 43, 44}},
      {CDB_ATOM_WYVREL_RAM_ENUM, {6, 30, 3658, 3659, 3660, 3661}, {39, 31, 3664}},
      {CDB_ATOM_KESTRAMO_RAM_ENUM, {6, 30, 3658, 3664}, {39, 31}},
      {CDB_ATOM_FREYAMO_RAM_ENUM, {39, 40, 30, 31, 43, 44}, {6, 3658, 3664}},
      {CDB_ATOM_DUSKAVEL_LUTRAM_ENUM, {83, 109, 110, 173, 35, 36, 41, 42, 43, 6}, {95, 37}},
      {CDB_ATOM_WYVREL_LUTRAM_ENUM, {83, 173, 36, 42, 6}, {43}},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.type);
    WYS_ATOM_TYPE_INFO const& ram = wys_atom_type_info(c.type);
    for (int port : c.has) EXPECT_NE(ram.find_input_port(port), nullptr) << port;
    for (int port : c.lacks) EXPECT_EQ(ram.find_input_port(port), nullptr) << port;
  }
  WYS_ATOM_TYPE_INFO const& block = wys_atom_type_info(CDB_ATOM_WYVREL_RAM_ENUM);
  EXPECT_EQ(block.find_input_port(DB_IPORT_PORT_A_BYTE_ENABLE)->size, 4);
  EXPECT_EQ(block.find_input_port(3659)->size, 8);
  EXPECT_STREQ(block.find_input_port(3660)->port_name, "portbaddr2");
  EXPECT_STREQ(block.find_output_port(DB_OPORT_117)->port_name, "porta_we_reg");
  EXPECT_STREQ(block.find_output_port(DB_OPORT_126)->port_name, "portb_bytena_reg");
  EXPECT_EQ(block.find_output_port(517)->size, 2);
  WYS_ATOM_TYPE_INFO const& lutram = wys_atom_type_info(CDB_ATOM_KESTRAMO_LUTRAM_ENUM);
  EXPECT_EQ(lutram.find_input_port(DB_IPORT_PORT_A_DATA_IN)->size, 1);
  EXPECT_EQ(lutram.find_input_port(DB_IPORT_PORT_A_ADDRESS)->size, 5);
  EXPECT_EQ(lutram.find_output_port(DB_PORT_B_DATA_OUT)->size, 1);
}

TEST(Catalogue, MixedPortFeedThroughTexts) {
  EXPECT_STREQ(WYS_ZEM_EC_MIXED_PORT_FEED_THROUGH_MODE, "mixed_port_feed_through_mode");
  EXPECT_STREQ(WYS_ZEM_EC_MIXED_PORT_FEED_OLD, "old_data");
}

TEST(Catalogue, EveryWordIsADistinctNonEmptyText) {
  struct WORD {
    char const* name;
    char const* text;
  };
  // The macro uses the name twice, once as text and once as the constant itself, so the check sees
  // the value that code gets and not the text column of the .def file.
  WORD const words[] = {
#define WYS_WORD(name, text) {#name, name},
#include "wys_words.def"
  };
  std::map<std::string, char const*> by_text;
  for (WORD const& word : words) {
    ASSERT_NE(word.text, nullptr) << word.name;
    EXPECT_NE(*word.text, '\0') << word.name;
    // emplace leaves an existing entry alone and returns it, so when two words share a text,
    // earlier still points to the first one and the message names both. The keys are std::string,
    // so texts are compared by content and not by address.
    auto const [earlier, added] = by_text.emplace(word.text, word.name);
    EXPECT_TRUE(added) << word.name << " has the text of " << earlier->second;
  }
}

TEST(Catalogue, WordsThatMessagesPrintKeepTheirTexts) {
  struct CASE {
    char const* word;
    char const* text;
  };
  CASE const cases[] = {{WYS_TRUE, "true"}, {WYS_FALSE, "false"}, {WYS_DV_ON, "On"}, {WYS_DV_OFF, "Off"}};
  for (CASE const& c : cases) EXPECT_STREQ(c.word, c.text);
}

TEST(Catalogue, ParameterListsKeepTheirOrder) {
  WYS_ATOM_TYPE_INFO const& ff = wys_atom_type_info(CDB_ATOM_DUSKAVEL_FF_ENUM);
  // Without this a type with no parameters would pass, as the loop would check nothing.
  ASSERT_FALSE(ff.params.empty());
  // find_param must return the address of the list's own element. Two parameters with the same
  // kind and id would fail here, since one lookup result cannot be both.
  for (CGA_PARAM_DEF const& def : ff.params) EXPECT_EQ(ff.find_param(def.kind, def.id), &def) << def.name;
  EXPECT_EQ(ff.find_param(CGA_KIND_ENUM, 57487), nullptr);
}

// Every type's ids of a kind are those of its parameter list, ascending; a kind it has
// no parameter of gives none.
TEST(Catalogue, IdsOfEachKindAreTheParameterListsAscending) {
  for (CDB_ATOM_TYPE type : wys_catalogued_atom_types()) {
    WYS_ATOM_TYPE_INFO const& info = wys_atom_type_info(type);
    std::map<int, std::vector<int>> expected;
    // Ids are gathered in list order, which need not be ascending, so they are sorted below; a
    // kind with no parameter gets an empty vector from operator[] and must match an empty answer.
    for (CGA_PARAM_DEF const& def : info.params) expected[def.kind].push_back(def.id);
    for (int kind = 0; kind < CGA_KIND_COUNT; ++kind) {
      std::vector<int> ids = expected[kind];
      std::sort(ids.begin(), ids.end());
      EXPECT_EQ(info.ids_of(static_cast<CGA_KIND>(kind)), ids) << info.enum_name << ", kind " << kind;
    }
  }
}

// A further primitive of an atom type: its own WYSIWYG type and word, its atom type's
// basic type, parameters and (having no port rows of its own) port map.
TEST(Catalogue, FurtherPrimitivesOfAnAtomType) {
  WYS_ATOM_TYPE_INFO const& lutram = wys_atom_type_info(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  WYS_ATOM_TYPE_INFO const* pellor = wys_atom_type_info_by_wysiwyg(CDB_PELLOR_LUTRAM_ENUM);
  ASSERT_NE(pellor, nullptr);
  EXPECT_NE(pellor, &lutram);
  EXPECT_EQ(pellor->type, CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  EXPECT_EQ(pellor->wysiwyg, CDB_PELLOR_LUTRAM_ENUM);
  EXPECT_STREQ(pellor->word, "pellor_lutram");
  EXPECT_EQ(pellor->basic_type, lutram.basic_type);
  EXPECT_EQ(pellor->params.size(), lutram.params.size());
  EXPECT_EQ(pellor->port_map.size(), lutram.port_map.size());
  EXPECT_EQ(lutram.wysiwyg, CDB_DUSKAVEL_LUTRAM_ENUM);
  EXPECT_EQ(DBS_TRANSLATOR::get_atom_type_by_wysiwyg_type(CDB_PGX_LUTRAM_ENUM), CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  EXPECT_STREQ(dsym_enum_to_string(CDB_VELTRONA_II_LCELL_COMB_ENUM), "veltrona_ii_lcell_comb");

  // The node remembers the WYSIWYG type it was made from, even though several of them lead to one
  // atom type.
  CDB_ATOM_NODE* atom = CDB_ATOM_FACTORY::create_node(CDB_PGX_LUTRAM_ENUM);
  EXPECT_EQ(atom->get_atom_type(), CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
  EXPECT_EQ(atom->get_wysiwyg_type(), CDB_PGX_LUTRAM_ENUM);
  EXPECT_TRUE(atom->is_lutram());
}

// Every primitive word leads to the entry that carries it; the first of a word is a
// type's, so that a further primitive sharing a type's word does not hide it.
TEST(Catalogue, PrimitiveWordsLeadToTheirEntries) {
  std::span<WYS_PRIMITIVE_WORD const> const words = wys_primitive_words();
  ASSERT_FALSE(words.empty());
  std::size_t further = 0;
  for (WYS_PRIMITIVE_WORD const& primitive : words) {
    WYS_ATOM_TYPE_INFO const& info = wys_primitive_info(primitive);
    EXPECT_STREQ(info.word, primitive.word);
    // number is read in one of two enumerations: as a WYSIWYG type for a further primitive, as an
    // atom type otherwise.
    EXPECT_EQ(primitive.further ? static_cast<int>(info.wysiwyg) : static_cast<int>(info.type), primitive.number);
    further += primitive.further;
  }
  EXPECT_FALSE(words.front().further);
  EXPECT_EQ(further, wys_further_wysiwyg_types().size());
}

// Entries are made on first use: threads asking for the same entries at once, in
// different orders, get one entry each, complete.
bool entries_made_at_once_are_one() {
  // The result is returned as a bool and not checked with EXPECT, because this runs in the child
  // process of a death test and the parent judges it by its exit code.
  std::span<CDB_ATOM_TYPE const> const types = wys_catalogued_atom_types();
  std::span<CDB_WYSIWYG_TYPE const> const further = wys_further_wysiwyg_types();
  constexpr int THREADS = 8;
  // Each thread appends to its own inner vector, and the outer one has its full size before a
  // thread starts, so recording needs no lock.
  std::vector<std::vector<WYS_ATOM_TYPE_INFO const*>> seen(THREADS);
  std::barrier start(THREADS);
  std::vector<std::thread> threads;
  for (int t = 0; t < THREADS; ++t)
    threads.emplace_back([&, t] {
      // The barrier lets all eight threads go together, so that first requests for an entry are
      // likely to overlap.
      start.arrive_and_wait();
      for (std::size_t i = 0; i < further.size(); ++i)
        seen[t].push_back(wys_atom_type_info_by_wysiwyg(further[(i + t) % further.size()]));
      // Thread t steps by t + 1 from position t: thread 0 asks for types 0, 1, 2 and thread 1 for
      // 1, 3, 5, wrapped at the size of the list. Thread 0 steps by one and therefore asks for
      // every type.
      for (std::size_t i = 0; i < types.size(); ++i) seen[t].push_back(&wys_atom_type_info(types[(i * (t + 1) + t) % types.size()]));
    });
  for (std::thread& thread : threads) thread.join();
  // Entry i of thread t is the primitive at (i + t) modulo the size, and thread 0 keeps the plain
  // order, so that index finds its counterpart in seen[0]. With 5 primitives, entry 4 of thread 3
  // is compared with entry 2 of thread 0.
  for (int t = 1; t < THREADS; ++t)
    for (std::size_t i = 0; i < further.size(); ++i)
      if (seen[t][i] != seen[0][(i + t) % further.size()]) return false;
  // Complete means that a row is present and that has_port_map agrees with the map itself; a
  // half-made entry could have one without the other.
  for (WYS_ATOM_TYPE_INFO const* info : seen[0])
    if (!info || !info->has_row || info->has_port_map() != !info->port_map.empty()) return false;
  return std::all_of(types.begin(), types.end(), [](CDB_ATOM_TYPE type) { return wys_atom_type_info(type).type == type; });
}

TEST(CatalogueDeathTest, EntriesMadeOnManyThreadsAtOnceAreOneEach) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, no entry made yet
  EXPECT_EXIT(std::exit(entries_made_at_once_are_one() ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(Translator, NamesBothWays) {
  EXPECT_STREQ(DBS_TRANSLATOR::get_debug_string_name(DB_DATA_A), "DB_DATA_A");
  EXPECT_STREQ(DBS_TRANSLATOR::get_debug_string_name(DB_COMB_OUT), "DB_COMB_OUT");
  EXPECT_STREQ(DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_LCELL_COMB_ENUM), "CDB_ATOM_LCELL_COMB_ENUM");
  EXPECT_STREQ(DBS_TRANSLATOR::get_debug_string_name(CDB_ATOM_WYVREL_RAM_ENUM), "CDB_ATOM_WYVREL_RAM_ENUM");
  EXPECT_EQ(DBS_TRANSLATOR::get_atom_basic_type_by_string("CDB_ATOM_FF_ENUM"), CDB_ATOM_FF_ENUM);
  // An unknown name gives the bound of the enumeration here, while dsym_string_to_enum gives
  // std::nullopt, so callers of the two lookups must test for failure differently.
  EXPECT_EQ(DBS_TRANSLATOR::get_atom_basic_type_by_string("NOT_A_TYPE"), dsym_get_max_cdb_atom_basic_type());
  EXPECT_EQ(DBS_TRANSLATOR::get_atom_type_by_wysiwyg_type(CDB_WYVREL_RAM_ENUM), CDB_ATOM_WYVREL_RAM_ENUM);
  EXPECT_EQ(DBS_TRANSLATOR::get_atom_type_by_wysiwyg_type(static_cast<CDB_WYSIWYG_TYPE>(10497)),
            dsym_get_max_cdb_atom_type());
}

TEST(EnumSymbols, RowsAndNumbersRoundTrip) {
  struct CASE {
    int value;
    char const* name;
  };
  // 3357 and 0 have no row as input ports and print as their decimal text, which must read back to
  // the same number.
  CASE const cases[] = {{12, "DB_DATA_A"}, {273, "DB_SHARE_IN"}, {3357, "3357"}, {0, "0"}};
  for (CASE const& c : cases) {
    auto const port = static_cast<DB_INPUT_PORT_TYPE>(c.value);
    EXPECT_STREQ(dsym_enum_to_string(port), c.name);
    EXPECT_EQ(dsym_string_to_enum<DB_INPUT_PORT_TYPE>(c.name), port);
    KSYM const symbol = dsym_enum_to_symbol(port);
    EXPECT_EQ(symbol.get_namespace(), dsym_get_namespace<DB_INPUT_PORT_TYPE>());
    EXPECT_EQ(dsym_symbol_to_enum<DB_INPUT_PORT_TYPE>(symbol), port);
  }
  // Reading a symbol fails by returning this bound, as for an output port's symbol or a default
  // KSYM below; reading a text fails with std::nullopt.
  auto const bound = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
  EXPECT_EQ(dsym_string_to_enum<DB_INPUT_PORT_TYPE>("DB_COMB_OUT"), std::nullopt) << "an output port is no input";
  // Being digits is not enough for a text to read: 3357 is accepted above, but 22000 is refused.
  EXPECT_EQ(dsym_string_to_enum<DB_INPUT_PORT_TYPE>("22000"), std::nullopt);
  EXPECT_EQ(DB_CLEAR, DB_IPORT_CLEAR);
  EXPECT_STREQ(dsym_enum_to_string(DB_CLEAR, DSYM_NAME_REPRESENTATION), "DB_IPORT_CLEAR");
  // An alias's name reads as its row, which prints by the row's name: a port's former
  // enumerator still reads (RAM data in, 83, was named DB_IPORT_83).
  EXPECT_EQ(dsym_string_to_enum<DB_INPUT_PORT_TYPE>("DB_CLEAR"), DB_IPORT_CLEAR);
  EXPECT_EQ(dsym_string_to_enum<DB_INPUT_PORT_TYPE>("DB_IPORT_83"), DB_IPORT_PORT_A_DATA_IN);
  EXPECT_EQ(dsym_string_to_enum<DB_INPUT_PORT_TYPE>("DB_IPORT_174"), DB_IPORT_PORT_B_BYTE_ENABLE);
  EXPECT_EQ(dsym_string_to_enum<DB_OUTPUT_PORT_TYPE>("DB_CLOCK_OUT"), DB_OPORT_PLL_IO_CLOCK0) << "output aliases too";
  EXPECT_STREQ(dsym_enum_to_string(DB_CLOCK_OUT), "DB_OPORT_PLL_IO_CLOCK0");
  EXPECT_STREQ(dsym_enum_to_string(DB_IPORT_83), "DB_IPORT_PORT_A_DATA_IN");
  EXPECT_EQ(dsym_string_to_enum<DB_INPUT_PORT_TYPE>("DB_IPORT_PORT_A_DATA_IN"), 83);
  EXPECT_EQ(dsym_string_to_enum<DB_INPUT_PORT_TYPE>("DB_IPORT_37"), 37);
  EXPECT_STREQ(dsym_enum_to_string(DB_IPORT_92), "DB_IPORT_92");
  EXPECT_EQ(dsym_symbol_to_enum<DB_INPUT_PORT_TYPE>(dsym_enum_to_symbol(DB_COMB_OUT)), bound);
  EXPECT_EQ(dsym_symbol_to_enum<DB_INPUT_PORT_TYPE>(KSYM()), bound);
  EXPECT_STREQ(dsym_enum_to_string(CDB_ATOM_BITS_VIRTUAL_IO), "CDB_ATOM_BITS_VIRTUAL_IO");
  EXPECT_EQ(static_cast<int>(CDB_ATOM_BITS_VIRTUAL_IO), 41);
}

TEST(EnumSymbols, TheAtomBitsTranslatorNamesBitsAsTheirSymbols) {
  auto const& bits = ktl_get_translator<CDB_ATOM_BITS_ENUM>();
  static_assert(CDB_ATOM_BITS_SHARED_ARITH == 43);
  EXPECT_STREQ(bits.get_debug_string(CDB_ATOM_BITS_SHARED_ARITH), dsym_enum_to_string(CDB_ATOM_BITS_SHARED_ARITH));
  EXPECT_STREQ(bits.get_user_string(CDB_ATOM_BITS_SHARED_ARITH), "CDB_ATOM_BITS_SHARED_ARITH");
  auto const bound = dsym_get_max_enum<CDB_ATOM_BITS_ENUM>();
  for (int bit = 0; bit < bound; ++bit) {
    auto const value = static_cast<CDB_ATOM_BITS_ENUM>(bit);
    // read starts at the bound, which no bit in the loop equals, so a get_value that reports
    // success without writing is caught.
    CDB_ATOM_BITS_ENUM read = bound;
    ASSERT_TRUE(bits.get_value(dsym_enum_to_string(value), &read)) << bit;
    EXPECT_EQ(read, value);
  }
  EXPECT_FALSE(bits.is_valid(bound));
}

TEST(WysCatalogue, AtomTypeAliasesReadAsTheirRows) {
  // Two texts can read as one atom type, but the type prints as its row's own name, so text read
  // through an alias does not come back unchanged.
  EXPECT_EQ(dsym_string_to_enum<CDB_ATOM_TYPE>("TENNM_PH2_IOPLL"), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
  EXPECT_EQ(dsym_string_to_enum<CDB_ATOM_TYPE>("TARNEXSIXTEEN_IOPLL"), CDB_ATOM_KESTRAMO_IOPLL_ENUM);
  EXPECT_STREQ(dsym_enum_to_string(CDB_ATOM_DUSKAVEL_IOPLL_ENUM), "CDB_ATOM_DUSKAVEL_IOPLL_ENUM");
  EXPECT_EQ(dsym_string_to_enum<CDB_ATOM_TYPE>("CDB_ATOM_DUSKAVEL_IOPLL_ENUM"), CDB_ATOM_DUSKAVEL_IOPLL_ENUM);
}

}  // namespace
