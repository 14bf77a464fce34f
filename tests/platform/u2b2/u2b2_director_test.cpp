// The memory-content update engine over fixture netlists, and the atoms'
// reconfiguration query.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "cdb/cdb_chip_db_entry.h"
#include "cga/cga_interface.h"
#include "hdb/hdb_instance_name.h"
#include "msg/msg_system.h"
#include "run_program.h"
#include "u2b2/cdb_reconfig_info.h"
#include "u2b2/u2b2_director.h"
#include "netlist_builder.h"

namespace {
constexpr auto INIT_FILE = CGA_STRING_INIT_FILE_2;
constexpr auto LUTRAM_INIT_FILE = CGA_STRING_INIT_FILE;
constexpr auto CONTENTS = CGA_BITVEC_CONTENT;
constexpr auto DEPTH = CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH;
constexpr auto WIDTH = CGA_UINT_PORT_A_LOGICAL_RAM_WIDTH;
constexpr auto FIRST_ADDRESS = CGA_UINT_PORT_A_FIRST_ADDRESS;
constexpr auto LAST_ADDRESS = CGA_UINT_PORT_A_LAST_ADDRESS;
constexpr auto FIRST_BIT = CGA_UINT_PORT_A_FIRST_BIT_NUMBER;
constexpr auto DATA_WIDTH = CGA_UINT_PORT_A_DATA_WIDTH;

CGA_INTERFACE* store() { return cga_current_interface(); }

// A chip with memories in a project directory holding their files.
class MEMORY_FIXTURE : public testing::Test {
 protected:
  // Relative file names in the atoms are resolved against this directory, which is where write()
  // puts its files.
  MEMORY_FIXTURE() { m_args.set_project_directory(m_dir.path().string()); }

  void write(std::string const& name, std::string const& text) { std::ofstream(m_dir.path() / name) << text; }
  std::string path(std::string const& name) const { return (m_dir.path() / name).string(); }

  // Makes a RAM atom of depth words by width bits. An empty file name leaves the attribute unset,
  // and a null netlist is passed on to the builder. Without a call to slice() the atom stands for
  // the whole logical memory.
  CDB_ATOM_NODE* ram(std::string const& name, std::string const& file, unsigned width, unsigned depth,
                     CDB_ATOM_NETLIST* netlist = nullptr) {
    CDB_ATOM_NODE* atom = m_builder.atom(CDB_ATOM_KESTRAMO_RAM_ENUM, name, netlist);
    if (!file.empty()) {
      EXPECT_TRUE(store()->set_string_data(atom, INIT_FILE, file));
    }
    EXPECT_TRUE(store()->set_uint_data(atom, WIDTH, width));
    EXPECT_TRUE(store()->set_uint_data(atom, DEPTH, depth));
    return atom;
  }
  // Turns the atom into one part of its logical memory. The last address is inclusive: 2 and 3
  // select two words, and with first bit 4 and width 4 the part holds 8 bits.
  static void slice(CDB_ATOM_NODE* atom, unsigned first, unsigned last, unsigned bit, unsigned width) {
    store()->set_uint_data(atom, FIRST_ADDRESS, first);
    store()->set_uint_data(atom, LAST_ADDRESS, last);
    store()->set_uint_data(atom, FIRST_BIT, bit);
    store()->set_uint_data(atom, DATA_WIDTH, width);
  }
  // The contents as '0'/'1', word by word from the first address, bit 0 first.
  static std::string contents(CDB_ATOM_NODE const* atom) {
    // An atom that was never given contents still answers true with no bits, so its text is empty;
    // tests rely on this to show that a memory was left alone.
    KTL_BOOL_VECTOR bits;
    EXPECT_TRUE(store()->get_bitvec_data(atom, CONTENTS, &bits));
    std::string text;
    for (unsigned i = 0; i < bits.size(); ++i) text += bits.get(i) ? '1' : '0';
    return text;
  }

  CDB_ATOM_NETLIST* top() { return m_chip.get_atom_netlist(); }
  bool work(bool report = true) { return m_director.work(&m_chip, m_args, report); }

  TEMP_DIR m_dir;
  HDB_NAME_TABLE m_names{""};
  CDB_CHIP_DB_ENTRY m_chip;
  // Members are constructed in the order they are declared, and this one takes the chip's netlist
  // and the name table, so both must stay above it.
  NETLIST_BUILDER m_builder{top(), &m_names};
  U2B2_DIRECTOR_ARGS m_args;
  U2B2_DIRECTOR m_director;
};

// No radix is given, so the values are hexadecimal. Read with bit 0 first, 01 becomes 10000000 and
// 80 becomes 00000001.
char const* const A_MIF = "WIDTH=8; DEPTH=4; CONTENT BEGIN 0 : 01; 1 : 80; 2 : F0; 3 : 0F; END;";

TEST_F(MEMORY_FIXTURE, WritesEachMemoryItsFilesContents) {
  write("a.mif", A_MIF);
  write("b.hex", ":0100000012ED\n:01000100FFFF\n:00000001FF\n");
  CDB_ATOM_NODE* whole = ram("whole", "a.mif", 8, 4);
  // No directory sub exists here, so the name has to be simplified to a.mif before the file is
  // opened.
  CDB_ATOM_NODE* part = ram("part", "sub/../a.mif", 8, 4);
  slice(part, 2, 3, 4, 4);  // words 2 and 3, bits 4 to 7
  CDB_ATOM_NODE* hex = ram("hex", path("b.hex"), 8, 2);
  CDB_ATOM_NODE* missing = ram("missing", "gone.mif", 8, 4);
  CDB_ATOM_NODE* none = ram("none", "", 8, 4);
  top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM);

  ASSERT_TRUE(work()) << testing::PrintToString(m_director.get_errors());
  EXPECT_EQ(contents(whole), "10000000" "00000001" "00001111" "11110000");
  // Word 2 is F0, whose bits 4 to 7 are all ones; word 3 is 0F, whose upper half is zero.
  EXPECT_EQ(contents(part), "1111" "0000");
  EXPECT_EQ(contents(hex), "01001000" "11111111");
  EXPECT_EQ(contents(missing), "") << "a file that does not exist leaves its memory alone";
  EXPECT_EQ(contents(none), "");
  EXPECT_EQ(m_director.get_updated_atoms(), (std::vector<CDB_ATOM_NODE*>{whole, part, hex}));
}

TEST_F(MEMORY_FIXTURE, FileShorterThanTheMemoryLeavesTheRestZero) {
  write("a.mif", "WIDTH=4; DEPTH=1; CONTENT BEGIN 0 : 5; END;");
  CDB_ATOM_NODE* atom = ram("r", "a.mif", 4, 3);
  // Filling all 12 bits with ones first shows that the update clears the words the file does not
  // supply; 5 is 0101 and reads 1010.
  store()->set_bitvec_data(atom, CONTENTS, KTL_BOOL_VECTOR(12, true));
  ASSERT_TRUE(work());
  EXPECT_EQ(contents(atom), "1010" "0000" "0000");
}

TEST_F(MEMORY_FIXTURE, MemoriesInsideBlackBoxesAreUpdated) {
  write("a.mif", A_MIF);
  CDB_ATOM_NODE* box = top()->create_node(CDB_ATOM_HIER_BLACKBOX_ENUM);
  CDB_ATOM_NODE* inner = ram("inner", "a.mif", 8, 4, box->as_blackbox()->create_child_netlist());
  ASSERT_TRUE(work());
  EXPECT_EQ(contents(inner), "10000000" "00000001" "00001111" "11110000");
}

TEST_F(MEMORY_FIXTURE, RestrictedArgumentsUpdateOnlyTheirAtoms) {
  write("a.mif", A_MIF);
  CDB_ATOM_NODE* chosen = ram("chosen", "a.mif", 8, 4);
  CDB_ATOM_NODE* other = ram("other", "a.mif", 8, 4);
  m_args.restrict_to_atom(chosen->get_id());
  ASSERT_TRUE(work());
  EXPECT_EQ(contents(chosen).size(), 32u);
  EXPECT_EQ(contents(other), "");
}

TEST_F(MEMORY_FIXTURE, AFaultChangesNothingAndIsPostedOnce) {
  write("a.mif", A_MIF);
  write("bad.mif", "WIDTH=8;\nDEPTH=4;\nCONTENT BEGIN\n0 : XY;\nEND;\n");
  CDB_ATOM_NODE* good = ram("good", "a.mif", 8, 4);
  // Two memories name the same faulty file, yet the fault is listed and posted a single time. The
  // good memory comes first, so its contents must not be kept before the later files have been
  // checked.
  ram("bad1", "bad.mif", 8, 4);
  ram("bad2", "bad.mif", 8, 4);

  int const errors_before = msg_error_count();
  EXPECT_FALSE(work());
  std::vector<std::string> const expected{path("bad.mif") + ", line 4: value 'XY' is not a valid HEX number"};
  EXPECT_EQ(m_director.get_errors(), expected);
  EXPECT_EQ(msg_error_count(), errors_before + 1);
  EXPECT_EQ(contents(good), "") << "no memory changes when any file is at fault";
  EXPECT_TRUE(m_director.get_updated_atoms().empty());

  // A second run on the same director starts a new error list: it again holds one entry, not two.
  EXPECT_FALSE(work(false));
  EXPECT_EQ(m_director.get_errors(), expected);
  EXPECT_EQ(msg_error_count(), errors_before + 1) << "silent when not reporting";
}

struct FIT_CASE {
  char const* name;
  char const* file;
  char const* text;
  unsigned width;
  unsigned depth;
  bool sliced;
  char const* reason;
};

class MEMORY_FIT : public MEMORY_FIXTURE, public testing::WithParamInterface<FIT_CASE> {};

TEST_P(MEMORY_FIT, ContentsThatDoNotFitAreRefused) {
  FIT_CASE const& c = GetParam();
  write(c.file, c.text);
  CDB_ATOM_NODE* atom = ram("m", c.file, c.width, c.depth);
  // Addresses run from 0 to 3 in a memory of 4 words, so a part ending at 4 lies outside.
  if (c.sliced) slice(atom, 1, 4, 0, c.width);
  EXPECT_FALSE(work(false));
  EXPECT_EQ(m_director.get_errors(), std::vector<std::string>{path(c.file) + ": " + c.reason});
}

// In hex_word_too_wide the word 0003 fits and 1000 needs 13 bits, one more than the memory has, so
// address 1 is named. In memory_too_large the file agrees with the memory's width and is short
// enough; the refusal comes from the memory itself, whose 65536 by 65536 bits make 2^32, one more
// than a 32-bit unsigned number can hold.
INSTANTIATE_TEST_SUITE_P(
    Engine, MEMORY_FIT,
    testing::Values(
        FIT_CASE{"width_differs", "w.mif", "WIDTH=16; DEPTH=4; CONTENT BEGIN END;", 8, 4, false,
                 "WIDTH 16 does not match the 8 bits of memory \"m\""},
        FIT_CASE{"too_deep", "d.mif", "WIDTH=8; DEPTH=8; CONTENT BEGIN END;", 8, 4, false,
                 "its 8 words are more than the 4 words of memory \"m\""},
        FIT_CASE{"hex_word_too_wide", "h.hex", ":020000000003FB\n:020001001000ED\n:00000001FF\n", 12, 4, false,
                 "the word at address 1 does not fit in the 12 bits of memory \"m\""},
        FIT_CASE{"slice_outside", "s.mif", "WIDTH=8; DEPTH=4; CONTENT BEGIN END;", 8, 4, true,
                 "memory \"m\" holds a part that lies outside its logical memory"},
        FIT_CASE{"memory_too_large", "l.mif", "WIDTH=65536; DEPTH=1; CONTENT BEGIN END;", 65536, 65536, false,
                 "memory \"m\" is too large to initialise"}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(MEMORY_FIXTURE, HexWordsWiderThanTheMemoryFitWhenTheirHighBitsAreZero) {
  // The record's word is 0FFF: 16 bits wide, but its top four bits are zero, so the lower 12 are
  // kept.
  write("h.hex", ":020000000FFFF0\n:00000001FF\n");
  CDB_ATOM_NODE* atom = ram("m", "h.hex", 12, 1);
  ASSERT_TRUE(work()) << testing::PrintToString(m_director.get_errors());
  EXPECT_EQ(contents(atom), "111111111111");
}

struct QUERY_CASE {
  char const* name;
  char const* atom_file;  // relative to the project directory unless absolute
  char const* asked;      // relative to the project directory
  bool answer;
  CDB_RECONFIG_INFO::MIF_USAGE usage;
};

class RECONFIG_QUERY : public MEMORY_FIXTURE, public testing::WithParamInterface<QUERY_CASE> {};

TEST_P(RECONFIG_QUERY, TellsWhetherTheAtomUsesTheFile) {
  QUERY_CASE const& c = GetParam();
  CDB_ATOM_NODE* atom = ram("m", c.atom_file, 8, 4);
  CDB_RECONFIG_INFO info(path(c.asked), FIO_PATH(m_dir.path().string() + "/"), nullptr);
  // The usage starts out as illegal, so the value checked after the query must have been written
  // by it.
  EXPECT_EQ(info.get_mif_file_usage(), CDB_RECONFIG_INFO::ILLEGAL_MIF_USAGE);
  // The return value and the usage are separate answers: a RAM atom gives true even when it names
  // another file or none, and the usage tells whether the file is the one asked about.
  EXPECT_EQ(cdb_reconfig_query(atom, info), c.answer);
  EXPECT_EQ(info.get_mif_file_usage(), c.usage);
}

INSTANTIATE_TEST_SUITE_P(
    Query, RECONFIG_QUERY,
    testing::Values(QUERY_CASE{"same_file", "a.mif", "a.mif", true, CDB_RECONFIG_INFO::MIF_USED_FOR_CONTENTS},
                    QUERY_CASE{"same_file_other_spelling", "./x/../a.mif", "a.mif", true,
                               CDB_RECONFIG_INFO::MIF_USED_FOR_CONTENTS},
                    QUERY_CASE{"other_file", "b.mif", "a.mif", true, CDB_RECONFIG_INFO::MIF_NOT_USED},
                    QUERY_CASE{"no_file", "", "a.mif", true, CDB_RECONFIG_INFO::MIF_NOT_USED}),
    [](auto const& info) { return std::string(info.param.name); });

TEST_F(MEMORY_FIXTURE, QueryOfAtomsWithoutFileContents) {
  CDB_RECONFIG_INFO info(path("a.mif"), FIO_PATH(m_dir.path().string() + "/"), nullptr);
  // A logic cell makes the query return false, but the usage is still set. The same info object
  // then serves a second query, whose answer replaces the first.
  EXPECT_FALSE(cdb_reconfig_query(top()->create_node(CDB_ATOM_WYVREL_LCELL_COMB_ENUM), info));
  EXPECT_EQ(info.get_mif_file_usage(), CDB_RECONFIG_INFO::MIF_NOT_USED);
  CDB_ATOM_NODE* absolute = ram("abs", path("a.mif"), 8, 4);
  EXPECT_TRUE(cdb_reconfig_query(absolute, info));
  EXPECT_EQ(info.get_mif_file_usage(), CDB_RECONFIG_INFO::MIF_USED_FOR_CONTENTS);
}
}  // namespace
