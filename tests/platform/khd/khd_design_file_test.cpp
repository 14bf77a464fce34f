/*
 * Builds design states, writes them as text, reads the text back and compares both the netlist and
 * a second writing byte by byte; changed texts must be refused with the file, the line and the
 * fault. The fixture tests tie this to stored files, while a long synthetic text is cut, changed
 * and read or written through parse_on and format_on, whose results may not depend on the number
 * of threads. Line helpers such as line_start and with_line place a fault at a known line. Bodies
 * that limit memory run in a child process.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <regex>
#include <set>
#include <unordered_map>
#include <utility>

#include <tbb/task_arena.h>

#include "address_room.h"
#include "asl/asl_back_annotation.h"
#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_ram_slice_info.h"
#include "cdb_atom_netlist_sys.h"
#include "cga/cga_interface.h"
#include "cga/cga_member_record.h"
#include "child_process.h"
#include "delegating_store.h"
#include "dev/dev_part_manager.h"
#include "dsym/cdb_dsp_enums.h"
#include "khd/khd_synthetic_design.h"
#include "khd_design_reader.h"
#include "khd_test_support.h"
#include "ksym_sys.h"

namespace {

// One stored design and the builder that must reproduce it. `build` gets the project directory;
// the hierarchy builder takes none, so a lambda in fixtures() drops the argument to fit the common
// signature.
struct FIXTURE {
  char const* name;
  std::string project;  // project directory
  std::string revision;
  std::function<std::unique_ptr<KHD_PARTITION_STATE>(std::string const&)> build;
};

std::vector<FIXTURE> fixtures() {
  return {
      {"small", khd_fixture_project("small"), "small", khd_make_small_design},
      {"hierarchy", khd_fixture_project("hierarchy"), "hierarchy",
       [](std::string const&) { return khd_make_hierarchy_design(); }},
      {"sample", khd_sample_project(), "sample", khd_make_sample_design},
  };
}

std::string fixture_file(FIXTURE const& f) { return khd_design_file_path(f.project, f.revision, KHD_SNAPSHOT_FINAL); }

// With KORVANE_UPDATE_FIXTURES set, the fixture files are rewritten from the builders.
bool updating_fixtures() { return std::getenv("KORVANE_UPDATE_FIXTURES") != nullptr; }

TEST(DesignFixtures, WriterGivesTheStoredTextOfEachFixture) {
  for (FIXTURE const& f : fixtures()) {
    SCOPED_TRACE(f.name);
    auto const state = f.build(f.project);
    std::string const text = khd_test_format(*state, f.project);
    // Saving comes before the comparison, so a run that rewrites the fixtures still checks that
    // the saved file holds the very text khd_test_format gave for the same state.
    if (updating_fixtures()) {
      std::string error;
      ASSERT_TRUE(khd_save_compiled_design(f.project, f.revision, *state, true, &error)) << error;
    }
    EXPECT_EQ(text, khd_test_read(fixture_file(f)));
  }
}

// Starts from the stored bytes and not from the builders, so a member that the reader drops or the
// writer reorders shows up here even while the builders and the stored files agree.
TEST(DesignFixtures, ReadingAndWritingEachFixtureGivesTheSameBytes) {
  for (FIXTURE const& f : fixtures()) {
    SCOPED_TRACE(f.name);
    std::string error;
    auto const state = khd_read_design_file(fixture_file(f), f.project, {}, &error);
    ASSERT_NE(state, nullptr) << error;
    EXPECT_EQ(khd_test_format(*state, f.project), khd_test_read(fixture_file(f)));
  }
}

// The fixtures' pins sit on pads their part bonds out, and their settings' pin
// locations name bonded pins of that part.
TEST(DesignFixtures, PinLocationsNameBondedPadsOfTheirParts) {
  // Anchored at the line's start, so an indented line or one with something in front of LOCATION
  // does not match. The one capture is the text between the quotes, which is looked up as a pin
  // name.
  std::regex const location(R"re(^LOCATION = "([^"]+)")re");
  for (FIXTURE const& f : fixtures()) {
    SCOPED_TRACE(f.name);
    std::string error;
    auto const state = khd_read_design_file(fixture_file(f), f.project, {}, &error);
    ASSERT_NE(state, nullptr) << error;
    auto const part = DEV_PART_ENUM(state->get_chip_entry()->get_part_enum());
    // Both lookups below take the part, so an unknown part ends the test here instead of giving a
    // failure for each pin.
    ASSERT_TRUE(DEV_PART_MANAGER::is_valid_part(part));
    for (CDB_ATOM_NODE* atom : state->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN)) {
      // The location index is a pad number for atoms placed on an I/O element alone. Atoms not
      // placed, or placed on another element, are passed over, since their index would be looked
      // up as a pad it does not name.
      if (!atom->is_placed() || atom->get_location_element() != ASL_ELEMENT_IO) continue;
      EXPECT_NE(DEV_PART_MANAGER::get_pad_pin_name(part, atom->get_location_index()), "") << atom->get_string_hpath();
    }
    std::ifstream settings(std::filesystem::path(f.project) / (f.revision + ".ksf"));
    std::smatch match;
    for (std::string line; std::getline(settings, line);) {
      if (!std::regex_search(line, match, location)) continue;
      // Pad numbers start at 0, so 0 is a good answer and a negative one means that the part has
      // no pad of that name.
      EXPECT_GE(DEV_PART_MANAGER::get_pad_of_pin_name(part, match[1].str()), 0) << line;
    }
  }
}

}  // namespace

namespace {

// What a netlist holds, counted through the netlist's own interface.
struct NETLIST_FACTS {
  std::size_t atoms = 0, iterms = 0, oterms = 0, connections = 0, routed = 0, constants = 0, placed = 0;
  // Unsigned, so a sum past 64 bits wraps round instead of being undefined, and it wraps alike on
  // both sides of a comparison.
  std::uint64_t lut_masks = 0;  // sum of the main LUT masks
  // Defaulted, so a count added to this struct joins the comparison without further work, provided
  // facts_of fills it.
  bool operator==(NETLIST_FACTS const&) const = default;
};

// The text with its first `from` replaced by `to`.
std::string changed_text(std::string text, std::string const& from, std::string const& to) {
  std::size_t const at = text.find(from);
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// Tries the nested traversal first and the raw one after it, so an atom that the nested walk does
// not give can still be found by its path. Where both would match, the nested one wins. Null means
// neither walk has the path.
CDB_ATOM_NODE* atom_named(CDB_ATOM_NETLIST* netlist, std::string const& path) {
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::NESTED))
    if (atom->get_string_hpath() == path) return atom;
  for (CDB_ATOM_NODE* atom : netlist->nodes(CDB_TRAVERSE::RAW))
    if (atom->get_string_hpath() == path) return atom;
  return nullptr;
}

NETLIST_FACTS facts_of(CDB_ATOM_NETLIST const& netlist) {
  NETLIST_FACTS facts;
  // Parameters live in the current store and not in the counted netlist, so the store in place now
  // must be the one that was in place when the netlist was built.
  CGA_INTERFACE const& store = *cga_current_interface();
  // Follows the netlist's own chain from its first atom, the order in which atoms are numbered in
  // the file, and does not go down into the netlists of boxes.
  for (CDB_ATOM_NODE const* atom = netlist.get_first_atom(); atom; atom = atom->get_next_in_netlist()) {
    ++facts.atoms;
    facts.placed += atom->is_placed();
    // A slot may be empty and give null, so the slot count is an upper bound and not the number of
    // terms.
    for (unsigned s = 0; s < atom->get_num_iterm_slots(); ++s)
      if (CDB_ATOM_ITERM const* t = atom->get_iterm_slot(s)) ++facts.iterms, facts.constants += t->is_tied_to_constant();
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
      if (CDB_ATOM_OTERM const* t = atom->get_oterm_slot(s))
        ++facts.oterms, facts.connections += t->get_number_of_raw_fanouts(), facts.routed += static_cast<bool>(t->get_routing());
    CDB_LUTMASK mask;
    // The getter gives false for an atom without a main LUT mask, and such an atom adds nothing to
    // the sum.
    if (store.get_lutmask_data(atom, CGA_LUTMASK_LUT_MASK, &mask)) facts.lut_masks += mask.get_value();
  }
  return facts;
}

TEST(DesignText, SyntheticDesignReadsBackWithEverythingItHeld) {
  KHD_SYNTHETIC_DESIGN_OPTIONS options;
  options.atoms = 3000;
  options.seed = 7;
  auto const original = khd_make_synthetic_design(options);
  std::string const text = khd_test_format(*original);
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error;
  NETLIST_FACTS const before = facts_of(*original->get_atom_netlist());
  // These bounds give the comparison after them its worth: a synthetic design with few links or
  // routes would have equal facts on both sides and prove little.
  EXPECT_EQ(before.atoms, 3000u);
  EXPECT_GT(before.connections, 10000u);
  EXPECT_GT(before.routed, 1000u);
  EXPECT_EQ(facts_of(*copy->get_atom_netlist()), before);
  EXPECT_EQ(khd_test_format(*copy), text);
}

// The synthetic design's text: a few thousand atoms, enough fan-outs to resolve their
// targets in several parts.
std::string const& long_text() {
  static std::string const text = [] {
    KHD_SYNTHETIC_DESIGN_OPTIONS options;
    options.atoms = 6000;
    options.seed = 11;
    return khd_test_format(*khd_make_synthetic_design(options));
  }();
  return text;
}

// Reads the text with `threads` threads allowed.
std::unique_ptr<KHD_PARTITION_STATE> parse_on(int threads, std::string const& text, std::string& error) {
  std::unique_ptr<KHD_PARTITION_STATE> state;
  tbb::task_arena(threads).execute([&] { state = khd_test_parse(text, &error); });
  return state;
}

TEST(DesignText, ALongTextReadsBackToItsBytesOnOneThreadAndOnSeveral) {
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    std::string error;
    auto const copy = parse_on(threads, long_text(), error);
    ASSERT_NE(copy, nullptr) << error;
    // Compared inside EXPECT_TRUE and not with EXPECT_EQ, which on a difference would print both
    // long texts.
    EXPECT_TRUE(khd_test_format(*copy) == long_text());
  }
}

// Batches are cut at line starts found by the threads decoding them: a blank line of 0
// to 63 spaces ahead of the atoms moves every cut to each place near a line end in turn
// (onto a line end, just before it, just after it), and the text reads the same.
TEST(DesignText, ALongTextReadsTheSameWhereverItsBatchesAreCut) {
  std::string const& text = long_text();
  // The place just after the netlist record's line, which is where the first atom record starts.
  // Text put in here moves the atom records and leaves the header lines where they were.
  std::size_t const atoms = text.find('\n', text.find("{\"netlist\"")) + 1;
  for (std::size_t spaces = 0; spaces < 64; ++spaces) {
    SCOPED_TRACE(spaces);
    std::string moved = text;
    // The new line is `spaces` + 1 bytes long, so over the loop the atoms move on by 1 to 64
    // bytes. With 0 spaces it is a bare line end.
    moved.insert(atoms, std::string(spaces, ' ') + "\n");
    std::string error;
    auto const copy = parse_on(8, moved, error);
    ASSERT_NE(copy, nullptr) << error;
    // The result is compared with the text before the move, because a blank line is skipped by the
    // reader and is not written again.
    EXPECT_TRUE(khd_test_format(*copy) == text);
  }
}

// Formats the state with `threads` threads allowed.
std::string format_on(int threads, KHD_PARTITION_STATE const& state) {
  std::string text;
  tbb::task_arena(threads).execute([&] { text = khd_test_format(state); });
  return text;
}

// The long text spans several batches of atom lines, which several threads format at once.
TEST(DesignText, ALongTextWritesTheSameBytesOnOneThreadAndOnSeveral) {
  std::string error;
  auto const copy = khd_test_parse(long_text(), &error);
  ASSERT_NE(copy, nullptr) << error;
  // One state is written three times over, so the check also covers that writing leaves nothing
  // behind in the state that would change the next writing.
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    EXPECT_TRUE(format_on(threads, *copy) == long_text());
  }
}

// Two atoms far apart, in different batches, hold a text that is not UTF-8: the fault
// named is the first one in the file's order, however many threads write.
TEST(DesignText, TheFirstFaultInFileOrderIsReportedOnEveryThreadCount) {
  KHD_PARTITION_STATE state("far");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  // File numbers count atoms from 1 in the order of their making, so the loop below can tell which
  // atoms to spoil by its own counter.
  std::uint32_t const spoiled[] = {1500, 2900};
  for (std::uint32_t file_id = 1; file_id <= 3000; ++file_id) {
    CDB_ATOM_NODE* atom = state.get_atom_netlist()->create_node(CDB_ATOM_DUSKAVEL_LUTRAM_ENUM);
    if (file_id == spoiled[0] || file_id == spoiled[1]) {
      // The byte e9 opens a sequence of three bytes in UTF-8. Here the text ends right after it,
      // so the sequence is never completed.
      ASSERT_TRUE(cga_atom_store()->set_string_data(atom, CGA_STRING_INIT_FILE, std::string("caf\xe9")));
    }
  }
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    // With one thread atom 1500 is met first in any case. With several, the batch holding atom
    // 2900 may fail earlier in time, and its fault still has to give way to the one earlier in the
    // file.
    EXPECT_EQ(format_on(threads, state), "<cannot format: atom 1500: a parameter's text is not UTF-8>");
  }
}

// Every third atom record of the long text gains an empty "flags" list, which leaves it
// to the reader of record texts: names of the two readers share their parents either
// way round, and the name table is the one of the text read unchanged, id by id.
TEST(DesignText, AtomNamesAreTheSameWhetherTheirRecordsAreDecodedOrReadFromText) {
  std::string mixed;
  std::istringstream lines(long_text());
  int atoms = 0;
  for (std::string line; std::getline(lines, line); mixed += line + "\n") {
    // A line without a type member gives npos here and is copied as it is. The test on the start
    // of the line keeps other records out as well.
    std::size_t const type = line.find(", \"type\"");
    // The counter goes up when both tests before it hold, so it counts atom records and not lines.
    // Records 0, 3, 6 and so on gain the list: 2000 of the 6000.
    if (line.rfind("{\"atom\": ", 0) == 0 && type != std::string::npos && atoms++ % 3 == 0)
      line.insert(type, ", \"flags\": []");
  }
  // Shows that each atom record passed the two tests above. If the writer moved or renamed a
  // member, the count would fall short and the text would no longer be a mixture.
  ASSERT_EQ(atoms, 6000);
  std::string error;
  // The names of the unchanged text, read on one thread, are the measure for all the mixed loads.
  // The state has to stay alive as long as `expected` refers to its table.
  auto const plain = parse_on(1, long_text(), error);
  ASSERT_NE(plain, nullptr) << error;
  HDB_NAME_TABLE const& expected = *plain->get_name_table();
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    auto const copy = parse_on(threads, mixed, error);
    ASSERT_NE(copy, nullptr) << error;
    HDB_NAME_TABLE const& names = *copy->get_name_table();
    // Checked before the loop, which reads both tables with the same id and would otherwise run
    // past the shorter one.
    ASSERT_EQ(names.size(), expected.size());
    for (std::uint32_t id = 2; id < names.size(); ++id)
      ASSERT_EQ(names.get(id)->get_hierarchy_path(), expected.get(id)->get_hierarchy_path()) << "name " << id;
    // An empty flag list is not written, so the mixed text comes back as the unchanged one.
    EXPECT_TRUE(khd_test_format(*copy) == long_text());
  }
}

// Where line `number` (from 1) starts.
std::size_t line_start(std::string const& text, std::size_t number) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < number; ++i) start = text.find('\n', start) + 1;
  return start;
}

// Gives the line without its line end, so the result can be searched, changed and handed back to
// with_line, which keeps the line end that is there.
std::string line_text(std::string const& text, std::size_t number) {
  std::size_t const start = line_start(text, number);
  return text.substr(start, text.find('\n', start) - start);
}

// The new line may hold line ends of its own, and then the lines after it move down. Calls are
// nested from the inside out, so the number given to an outer call counts lines in the text
// already changed.
std::string with_line(std::string text, std::size_t number, std::string const& line) {
  std::size_t const start = line_start(text, number);
  return text.replace(start, text.find('\n', start) - start, line);
}

// A well-formed atom record in place of line `number`, keeping its atom's number, that
// lists one input twice.
std::string input_listed_twice(std::string const& text, std::size_t number) {
  // The nine characters of {"atom": and the space after it are skipped, which leaves `start` on
  // the first digit of the atom's number.
  std::size_t const start = line_start(text, number) + 9;
  std::string const id = text.substr(start, text.find(',', start) - start);
  // The atom keeps its own number, so the numbering check passes and the repeated input is the one
  // fault in the record.
  return "{\"atom\": " + id + ", \"type\": \"duskavel_lcell_comb\", \"in\": [[\"DB_DATA_A\", 0], [\"DB_DATA_A\", 0]]}";
}

// Line `number`'s atom record with the instance name of line `from`'s atom.
std::string named_as(std::string const& text, std::size_t number, std::size_t from) {
  // Gives where the name's text starts and how long it is; the 9 is the length of "name": with its
  // space and the opening quote. The line must have a name, which the tests check beforehand for
  // the lines they use.
  auto name_in = [](std::string const& line) {
    std::size_t const start = line.find("\"name\": \"") + 9;
    return std::pair(start, line.find('"', start) - start);
  };
  std::string line = line_text(text, number);
  std::string const source = line_text(text, from);
  auto const [at, size] = name_in(line);
  auto const [source_at, source_size] = name_in(source);
  // The name alone is exchanged. Number, type and terms stay, so the record is well formed and its
  // fault shows up when its name is compared with that of another atom.
  return line.replace(at, size, source.substr(source_at, source_size));
}

// Faults far into a long text are reported at their line, the first in file order.
TEST(DesignText, AFaultFarIntoALongTextIsReportedAtItsLine) {
  std::string const& text = long_text();
  // The cases put faults on these lines and expect messages about atoms, so the lines must be atom
  // records. A longer header or a shorter design would be noticed here.
  ASSERT_EQ(text.compare(line_start(text, 4000), 9, "{\"atom\": "), 0);
  ASSERT_EQ(text.compare(line_start(text, 4500), 9, "{\"atom\": "), 0);
  for (std::size_t named : {3000, 4000, 4500}) ASSERT_NE(line_text(text, named).find("\"name\": \""), std::string::npos);
  // Good JSON with a number that is out of order on any line but that of the first atom. It shows
  // a fault that the parser cannot find and that needs the place in the file.
  std::string const wrong_atom = "{\"atom\": 1, \"type\": 2}";
  // `where` has to open the message and `error` may stand anywhere after it. Malformed JSON gives
  // a column as well: in {"atom"} the closing brace, where a colon was due, is character 8, hence
  // 5000:8. Where two lines are spoiled, `where` names the earlier one, whichever kind of fault
  // either has.
  struct CASE {
    char const* what;
    std::string text;
    std::string where, error;
  } const cases[] = {
      {"malformed line", with_line(text, 5000, "{\"atom\": 1, type\": 2}"), "test.kdb:5000:14: ", "malformed JSON"},
      {"a fault in the first batch, the batches after it decoded", with_line(text, 20, wrong_atom), "test.kdb:20: ",
       "atoms are numbered 1, 2 ... in file order"},
      {"two malformed lines", with_line(with_line(text, 5000, "{\"atom\"}"), 5900, "{"), "test.kdb:5000:8: ", "malformed JSON"},
      {"a fault before a malformed line", with_line(with_line(text, 4000, wrong_atom), 5900, "{"), "test.kdb:4000: ",
       "atoms are numbered 1, 2 ... in file order"},
      {"a well-formed record's fault before a malformed line",
       with_line(with_line(text, 4500, input_listed_twice(text, 4500)), 5900, "{"), "test.kdb:4500: atom ",
       ": input DB_DATA_A[0] is listed twice"},
      {"blank lines and line ends with a carriage return",
       with_line(with_line(text, 3000, "  \n" + line_text(text, 3000) + "\r"), 5000, "{\"atom\"}"), "test.kdb:5000:8: ",
       "malformed JSON"},
      {"a name given twice before another fault", with_line(with_line(text, 4000, named_as(text, 4000, 3000)), 4500, wrong_atom),
       "test.kdb:4000: atom ", " is also the name of atom "},
      {"a fault before a name given twice", with_line(with_line(text, 4000, wrong_atom), 4500, named_as(text, 4500, 3000)),
       "test.kdb:4000: ", "atoms are numbered 1, 2 ... in file order"},
      {"two names given twice",
       with_line(with_line(text, 4000, named_as(text, 4000, 3000)), 4500, named_as(text, 4500, 3500)),
       "test.kdb:4000: atom ", " is also the name of atom "},
      {"cut inside a line", text.substr(0, line_start(text, 5000) + 20), "test.kdb:5000:",
       "(the file ends inside this line: it is truncated)"},
      {"cut before the end record", text.substr(0, line_start(text, 5000)), "test.kdb:5000: ",
       "the file ends before its \"end\" record: it is truncated"},
  };
  for (int threads : {1, 2, 8}) {
    for (CASE const& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads");
      std::string error;
      EXPECT_EQ(parse_on(threads, c.text, error), nullptr);
      // rfind with position 0 can match at the very start alone, so this asks whether the message
      // begins with `where`. A fault named at a later line fails here even if its wording is
      // right.
      EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// The first line from `number` on with a fan-out list, and that list's first entry.
std::pair<std::size_t, std::string> first_fanout_from(std::string const& text, std::size_t number) {
  // The loop has no end of its own: a line with a fan-out list must follow at or after `number`.
  // Lines without one, such as atoms whose outputs drive nothing, are passed over.
  for (;; ++number) {
    std::string const line = line_text(text, number);
    std::size_t const list = line.find("\"fanout\": [[");
    if (list == std::string::npos) continue;
    // The pattern is 12 characters long and ends in two brackets. Adding 11 lands on the inner
    // one, so the entry runs from there to its closing bracket, for example [2,
    // "DB_IPORT_IBUF_DATAIN", 0].
    std::size_t const entry = list + 11;
    return {number, line.substr(entry, line.find(']', entry) + 1 - entry)};
  }
}

// The text with `entry` put first in the first fan-out list of line `number`.
std::string with_fanout_first(std::string const& text, std::size_t number, std::string const& entry) {
  std::string line = line_text(text, number);
  line.insert(line.find("\"fanout\": [[") + 11, entry + ", ");
  return with_line(text, number, line);
}

// Fan-outs are grouped by the atom they drive on several threads: a fault of a fan-out
// is reported at the first in file order, whichever group it falls in, and whether its
// atom is missing or its input.
TEST(DesignText, AFanOutFaultFarIntoALongTextIsReportedAtItsFirstLine) {
  std::string const& text = long_text();
  // Taken from near the start of the file, where its own line keeps it. Put in again further down,
  // the input has a second driver there, and the error belongs to that later line.
  std::string const driven = first_fanout_from(text, 100).second;
  std::size_t const early = first_fanout_from(text, 4000).first, late = first_fanout_from(text, 5000).first;
  // Atom 5999 is in the design, so the fault is the input with index 60000 and not the atom.
  std::string const missing = "[" + std::to_string(5999) + ", \"DB_IPORT_PORT_A_DATA_IN\", 60000]";
  // Just past the last atom, in the last bucket of target atoms.
  std::string const beyond = "[6001, \"DB_DATA_A\", 0]";
  // Faults of one kind, and missing atoms against missing inputs, are reported at the earlier
  // line. An input driven twice ranks after both: in the third case it stands at `early`, and yet
  // the missing input at `late` is the one expected. The number 4000000000 in the last case still
  // fits in 32 bits without a sign, so it is refused for lying past the last atom.
  struct CASE {
    char const* what;
    std::string text;
    std::size_t line;
    std::string error;
  } const cases[] = {
      {"an input driven twice, twice", with_fanout_first(with_fanout_first(text, late, driven), early, driven), early,
       " is driven twice"},
      {"a missing input before an input driven twice", with_fanout_first(with_fanout_first(text, late, driven), early, missing),
       early, ", which that atom does not have"},
      {"an input driven twice before a missing input", with_fanout_first(with_fanout_first(text, late, missing), early, driven),
       late, ", which that atom does not have"},
      {"a missing input before a missing atom", with_fanout_first(with_fanout_first(text, late, beyond), early, missing),
       early, ", which that atom does not have"},
      {"a missing atom before a missing input", with_fanout_first(with_fanout_first(text, late, missing), early, beyond),
       early, "an output drives atom 6001, which the design does not have"},
      {"an atom far past the last", with_fanout_first(text, late, "[4000000000, \"DB_DATA_A\", 0]"), late,
       "an output drives atom 4000000000, which the design does not have"},
  };
  for (int threads : {1, 8}) {
    for (CASE const& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads");
      std::string error;
      EXPECT_EQ(parse_on(threads, c.text, error), nullptr);
      // The text after the line number follows at once with a space and "atom", so the match also
      // excludes a message that gives a column.
      EXPECT_EQ(error.rfind("test.kdb:" + std::to_string(c.line) + ": atom ", 0), 0u) << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

// Atom records built from their text (here, ones with flags) among decoded ones, in
// several batches and groups of batches: the fan-outs of both kinds keep file order.
TEST(DesignText, AtomsBuiltFromTheirTextAmongDecodedOnesReadBackOnEveryThreadCount) {
  std::string text = long_text();
  for (std::size_t number = 20, lines = 0; lines < 6; ++lines) {
    std::size_t const line = first_fanout_from(text, number).first;
    number = line + (lines % 2 ? 1500 : 1);  // one next to another, then far on
    std::string record = line_text(text, line);
    std::size_t const name = record.find("\"name\": \"");
    ASSERT_NE(name, std::string::npos);
    // Goes in right after the name, past its closing quote, comma and space. The result is
    // compared byte by byte with this text, so the flags must stand at the place where the writer
    // puts them.
    record.insert(record.find("\", ", name + 9) + 3, "\"flags\": [\"user_inserted\"], ");
    text = with_line(text, line, record);
  }
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(threads);
    std::string error;
    auto const copy = parse_on(threads, text, error);
    ASSERT_NE(copy, nullptr) << error;
    // This flag is a real one and is written again, so the measure is the changed text and not
    // long_text().
    EXPECT_TRUE(khd_test_format(*copy) == text);
  }
}

// What a load made of each atom, in netlist order: its id, its name, and its terms (an
// input term by its place in the term store, which its number names); then every name
// of the table in id order.
std::vector<std::string> made_of(KHD_PARTITION_STATE const& state) {
  std::vector<std::string> made;
  for (CDB_ATOM_NODE const* atom = state.get_atom_netlist()->get_first_atom(); atom; atom = atom->get_next_in_netlist()) {
    // The id comes first and empty slots are passed over, so the line shows which terms exist and
    // in what order, not in which slot each one sits.
    std::string line = std::to_string(atom->get_id());
    if (HDB_INSTANCE_NAME const* name = atom->get_instance_name()) line += " " + name->get_hierarchy_path();
    for (unsigned s = 0; s < atom->get_num_iterm_slots(); ++s)
      if (CDB_ATOM_ITERM const* t = atom->get_iterm_slot(s)) line += " i" + std::to_string(reinterpret_cast<std::uintptr_t>(t));
    for (unsigned s = 0; s < atom->get_num_oterm_slots(); ++s)
      if (CDB_ATOM_OTERM const* t = atom->get_oterm_slot(s)) line += " o" + std::to_string(t->get_id());
    made.push_back(line);
  }
  HDB_NAME_TABLE const& names = *state.get_name_table();
  for (std::uint32_t id = 2; id < names.size(); ++id) made.push_back(names.get(id)->get_hierarchy_path());
  return made;
}

// The long text with records built from their text here and there: every `every`-th
// atom record with an empty flag list (which the writer leaves out), and, if asked, a
// run of them filling a batch.
std::string with_odd_records(int every, bool run) {
  std::string mixed;
  std::istringstream lines(long_text());
  int atoms = 0;
  for (std::string line; std::getline(lines, line); mixed += line + "\n") {
    std::size_t const type = line.find(", \"type\"");
    bool const odd = ++atoms % every == 0 || (run && atoms > 2000 && atoms < 2400);
    if (line.rfind("{\"atom\": ", 0) == 0 && type != std::string::npos && odd) line.insert(type, ", \"flags\": []");
  }
  return mixed;
}

// Batches of plain decoded atoms are made on several threads from ids, term numbers and
// names taken in file order, a group of batches joined once the next is checked: a load
// on several threads makes what a load on one makes, each load following the destroyed
// one in the same free room. The texts: every batch plain; a batch built in turn now
// and then between groups of plain ones; most batches built in turn.
TEST(DesignText, ALoadOnSeveralThreadsMakesTheIdsTermNumbersAndNamesOfALoadOnOne) {
  for (std::string const& text : {long_text(), with_odd_records(1500, false), with_odd_records(97, true)}) {
    std::string error;
    std::vector<std::string> expected;
    // The state lives inside this `if` and is gone before the loop starts, so the next load finds
    // the same free room. Kept alive, it would push the input terms of later loads to other
    // addresses.
    if (auto const state = parse_on(1, text, error)) expected = made_of(*state);
    ASSERT_FALSE(expected.empty()) << error;
    // One thread is tried again as well. That round shows that two loads of the same kind agree,
    // without which a difference on more threads would tell nothing.
    for (int threads : {1, 2, 3, 8}) {
      SCOPED_TRACE(threads);
      auto const state = parse_on(threads, text, error);
      ASSERT_NE(state, nullptr) << error;
      EXPECT_TRUE(made_of(*state) == expected);
      // The empty flag lists are not written, so each of the three texts comes back as the plain
      // one.
      EXPECT_TRUE(khd_test_format(*state) == long_text());
    }
  }
}

// The atoms holding parameters, and the runs they hold between them.
struct PARAM_RUNS {
  std::size_t holders = 0;
  std::size_t runs = 0;
};

PARAM_RUNS param_runs_of(KHD_PARTITION_STATE const& state) {
  PARAM_RUNS counts;
  // Holds addresses and not contents: two atoms with one address share a run, while equal values
  // stored twice count as two runs.
  std::set<std::uint64_t const*> runs;
  for (CDB_ATOM_NODE const* atom = state.get_atom_netlist()->get_first_atom(); atom; atom = atom->get_next_in_netlist()) {
    // Null marks an atom that holds no parameters; it counts as neither a holder nor a run.
    if (!atom->param_words()) continue;
    ++counts.holders;
    runs.insert(atom->param_words());
  }
  counts.runs = runs.size();
  return counts;
}

// Atoms made on several threads share runs of the same plain values about as a load on
// one thread does (each thread keeps its own shared runs): about half the atoms of the
// long text hold a run of their own.
TEST(DesignText, ALoadOnSeveralThreadsSharesParameterRunsAsALoadOnOne) {
  std::string error;
  auto const one = parse_on(1, long_text(), error);
  ASSERT_NE(one, nullptr) << error;
  PARAM_RUNS const expected = param_runs_of(*one);
  // Makes sure that sharing happens on one thread at all. With 5000 holders there must be fewer
  // than 3000 runs.
  EXPECT_LT(expected.runs, expected.holders * 3 / 5);
  for (int threads : {2, 8}) {
    SCOPED_TRACE(threads);
    auto const state = parse_on(threads, long_text(), error);
    ASSERT_NE(state, nullptr) << error;
    PARAM_RUNS const counts = param_runs_of(*state);
    EXPECT_EQ(counts.holders, expected.holders);
    // Leaves room for one more run to every twenty holders, as equal values met by different
    // threads may be stored once by each. With 5000 holders that is 250 runs more than on one
    // thread.
    EXPECT_LE(counts.runs, expected.runs + expected.holders / 20);
  }
}

// A store that refuses every value of the atoms at the sites given (element, index), or
// runs out of memory writing one.
class REFUSING_STORE final : public DELEGATING_STORE {
 public:
  // REFUSES gives false from the setter, the answer of a store that does not take a value.
  // RUNS_SHORT throws std::bad_alloc out of it, as a failed allocation would.
  enum WAY { REFUSES, RUNS_SHORT };
  explicit REFUSING_STORE(std::vector<std::pair<int, int>> sites, WAY way = REFUSES)
      : m_sites(std::move(sites)), m_way(way) {}
// Makes one override for each kind that CGA_VALUE_KINDS lists. The refusal is asked first and &&
// stops there, so the store behind it does not see a refused value. A kind added to that list is
// covered without a change here.
#define X(name, enumeration, type)                                                           \
  bool set_##name##_data(CDB_ATOM_NODE* atom, enumeration id, type const& value) override { \
    return !refuses(atom) && DELEGATING_STORE::set_##name##_data(atom, id, value);          \
  }
  CGA_VALUE_KINDS(X)
#undef X
  bool set_enum_data(CDB_ATOM_NODE* atom, CGA_ENUM_DATA_ENUM id, int value) override {
    return !refuses(atom) && DELEGATING_STORE::set_enum_data(atom, id, value);
  }

 private:
  // Knows an atom by its site, because the atoms do not exist yet when the test picks them from
  // the text. The reader must therefore place an atom before it sets the atom's parameters, or no
  // site would match. Loader threads may call this at the same time; it reads members that stay as
  // the constructor set them.
  bool refuses(CDB_ATOM_NODE const* atom) const {
    std::pair<int, int> const site{atom->get_location_element(), atom->get_location_index()};
    bool const refused = std::find(m_sites.begin(), m_sites.end(), site) != m_sites.end();
    if (refused && m_way == RUNS_SHORT) throw std::bad_alloc();
    return refused;
  }
  std::vector<std::pair<int, int>> m_sites;
  WAY m_way;
};

// The first line from `number` on of an atom with parameters and a location, and its site.
struct PLACED_LINE {
  std::size_t line;
  std::pair<int, int> site;
};
PLACED_LINE placed_from(std::string const& text, std::size_t number) {
  // Asks for "params" straight after the location, so a line matches if the atom has both. The two
  // captures are the element and the index, in the order in which REFUSING_STORE compares them.
  std::regex const place(R"re("location": \[(\d+), (\d+)\], "params")re");
  // Goes on until a line matches, so one must follow at or after `number`.
  for (;; ++number) {
    std::smatch found;
    std::string const line = line_text(text, number);
    if (std::regex_search(line, found, place)) return {number, {std::stoi(found[1]), std::stoi(found[2])}};
  }
}

// A parameter the store refuses while atoms are made on several threads is reported in
// file order among the reader's own faults, and what was taken for atoms never made
// goes back to the store.
TEST(DesignText, AParameterRefusedFarIntoALongTextIsReportedInFileOrder) {
  std::string const& text = long_text();
  // The second search starts well past the first, so the two atoms can fall into different batches
  // and be made by different threads.
  PLACED_LINE const first = placed_from(text, 3000), second = placed_from(text, 4500);
  std::size_t const refused = first.line, later = second.line;
  std::string const wrong_atom = "{\"atom\": 1, \"type\": 2}";
  // In the first two cases the store refuses at the line that comes first; in the third the
  // spoiled record stands there and the refusal is further down. The last two set a refusal
  // against a repeated name one line away on either side, close enough to fall into one batch.
  struct CASE {
    char const* what;
    std::string text;
    std::vector<std::pair<int, int>> sites;
    std::size_t line;
    std::string error;
  } const cases[] = {
      {"refused twice", text, {first.site, second.site}, refused, ": the parameter store refused the value"},
      {"refused before a fault", with_line(text, later, wrong_atom), {first.site}, refused,
       ": the parameter store refused the value"},
      {"a fault before a refusal", with_line(text, refused, wrong_atom), {second.site}, refused,
       "atoms are numbered 1, 2 ... in file order"},
      {"refused before a name given twice", with_line(text, refused + 1, named_as(text, refused + 1, 100)),
       {first.site}, refused, ": the parameter store refused the value"},
      {"a name given twice before a refusal", with_line(text, refused - 1, named_as(text, refused - 1, 100)),
       {first.site}, refused - 1, " is also the name of atom "},
  };
  // Taken before any load, as atoms of other tests may still be alive. The loads below have to
  // come back to this number, whatever it is.
  std::uint64_t const live = CDB_ATOM_FACTORY::get_store_usage().live_atoms;
  for (int threads : {1, 2, 8}) {
    for (CASE const& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " on " + std::to_string(threads) + " threads");
      REFUSING_STORE store(c.sites);
      // The call gives back the store that was in place, which is kept to be put back.
      CGA_INTERFACE* const platform = cga_set_current_interface(&store);
      std::string error;
      EXPECT_EQ(parse_on(threads, c.text, error), nullptr);
      // Put back before the checks and before the round ends, because `store` is a local and would
      // otherwise stay current after its end.
      cga_set_current_interface(platform);
      EXPECT_EQ(error.rfind("test.kdb:" + std::to_string(c.line) + ": ", 0), 0u) << error;
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      // A refused load gives no state, so nothing it made may stay behind. This covers atoms that
      // were built as well as those whose place was taken in advance.
      EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().live_atoms, live);
    }
  }
  std::string error;
  // After all the refusals the same text loads with the usual store, so the failed loads left
  // nothing that stands in the way of the next.
  EXPECT_NE(parse_on(8, text, error), nullptr) << error;
}

// A value whose writing runs out of memory, on the thread building in file order or on
// one making atoms in bulk, refuses its line for want of memory; the atoms go back.
void run_short_writing_parameters() {
  ::alarm(60);  // a load that waits for ever ends the child
  std::string const& text = long_text();
  PLACED_LINE const first = placed_from(text, 3000), second = placed_from(text, 4500);
  std::uint64_t const live = CDB_ATOM_FACTORY::get_store_usage().live_atoms;
  for (int threads : {1, 2, 8}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    // Both atoms run short, and on several threads the later one may do so first. The message must
    // still name the line of the earlier one.
    REFUSING_STORE store({first.site, second.site}, REFUSING_STORE::RUNS_SHORT);
    CGA_INTERFACE* const platform = cga_set_current_interface(&store);
    KHD_FILE_BUFFER buffer;
    buffer.assign(text);
    std::string error, short_of;
    std::unique_ptr<KHD_PARTITION_STATE> state;
    // Calls khd_parse_design itself, because it has the extra result `short_of`, which says what
    // the memory was wanted for apart from the message.
    tbb::task_arena(threads).execute([&] { state = khd_parse_design(buffer, "test.kdb", ".", {}, &error, &short_of); });
    cga_set_current_interface(platform);
    EXPECT_EQ(state, nullptr);
    std::string const where = "test.kdb:" + std::to_string(first.line);
    // Compared as a whole and not searched, so neither a column nor an atom number may be added
    // for a shortage.
    EXPECT_EQ(error, where + ": there is not enough memory for the netlist's records");
    EXPECT_EQ(short_of, "the netlist's records (" + where + ")");
    EXPECT_EQ(CDB_ATOM_FACTORY::get_store_usage().live_atoms, live);
  }
}
// Runs while the program's static objects are set up, before any test. The name must be the one
// that the test below passes to run_child_process.
testing::Environment* const l_short_writing = register_child_process_body("khd_short_writing", &run_short_writing_parameters);

TEST(DesignText, AParameterWrittenShortOfMemoryRefusesItsLineOnEveryThreadCount) {
  PROGRAM_RESULT const run = run_child_process("khd_short_writing");
  // The child's output is shown on a failure, since the checks that failed are reported there and
  // not in this process.
  EXPECT_EQ(run.status, 0) << run.output;
}

// Fan-outs are linked on several threads, each taking whole output terms: a list far
// longer than one thread's share keeps its order.
// The small design with `registers` more registers on its clock buffer's output.
std::unique_ptr<KHD_PARTITION_STATE> with_clock_fanout(int registers) {
  auto state = khd_make_small_design(".");
  CDB_ATOM_NETLIST* netlist = state->get_atom_netlist();
  // Counts on the small design's order, in which the clock buffer is the second atom. With another
  // order the term asked for here would belong to another atom or be missing.
  CDB_ATOM_OTERM* clock = netlist->get_first_atom()->get_next_in_netlist()->get_output_term_by_type(DB_OPORT_BUF_DATAOUT);
  // Each register is made with a clock input and nothing else, and that input is hung on the
  // buffer's output. They get no names, so they cannot run into the check for repeated names.
  for (int i = 0; i < registers; ++i)
    clock->insert_fanout(netlist->create_node(CDB_ATOM_DUSKAVEL_FF_ENUM)->create_input_term(DB_CLOCK));
  return state;
}

TEST(DesignText, AFanOutOfTensOfThousandsKeepsItsOrderOnEveryThreadCount) {
  // Comparing the bytes of the whole text also compares the order of the list, because the writer
  // gives the loads in their stored order.
  std::string const text = khd_test_format(*with_clock_fanout(40000));
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    std::string error;
    auto const copy = parse_on(threads, text, error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_TRUE(khd_test_format(*copy) == text);
  }
}

// A list longer than a batch gathers is written in windows: it still names its loads
// in their stored order, by their file ids.
TEST(DesignText, ALongFanOutIsWrittenInItsStoredOrderOnEveryThreadCount) {
  auto const state = with_clock_fanout(40000);
  CDB_ATOM_NETLIST const& netlist = *state->get_atom_netlist();
  // Works out the numbers without the writer: atoms are numbered from 1 along the netlist's chain.
  // The size is read before the entry is added, so the first atom gets 1 and the second 2.
  std::unordered_map<CDB_ATOM_NODE const*, std::size_t> file_ids;
  for (CDB_ATOM_NODE const* a = netlist.get_first_atom(); a; a = a->get_next_in_netlist())
    file_ids.emplace(a, file_ids.size() + 1);
  std::vector<std::size_t> stored;
  CDB_ATOM_OTERM const* clock = netlist.get_first_atom()->get_next_in_netlist()->get_output_term_by_type(DB_OPORT_BUF_DATAOUT);
  // Follows the links from the output term, which gives the loads in stored order. Turned into
  // file numbers they can be compared with what the text says.
  for (CDB_ATOM_ITERM const* f = clock->get_first_raw_fanout(); f; f = f->get_next_raw_fanout())
    stored.push_back(file_ids.at(f->get_atom()));
  for (int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    std::string const text = format_on(threads, *state);
    std::string const key = "\"fanout\": [";
    // Finds the clock buffer's record first and then the key after it. The search gives the first
    // place that starts with the number, so 2 finds atom 2 ahead of 20 or 200.
    std::size_t at = text.find(key, text.find("{\"atom\": " + std::to_string(file_ids.at(clock->get_atom()))));
    // Two closing brackets in a row end the last entry and the list together; a single one ends an
    // entry.
    std::size_t const end = text.find("]]", at);
    std::vector<std::size_t> written;
    // Each opening bracket begins an entry. The key already takes in the list's own bracket, so
    // the search starts at the first entry. stoul stops at the comma, so [17, "DB_CLOCK", 0] gives
    // 17, and 12 characters are enough for the number.
    for (at = text.find('[', at + key.size()); at < end; at = text.find('[', at + 1))
      written.push_back(std::stoul(text.substr(at + 1, 12)));
    EXPECT_EQ(written, stored);
  }
}

// A clock's fan-out of megabytes makes its batch's writer grow; the writer gives that
// room back and goes on with the later batches.
TEST(DesignText, AFanOutLineOfMegabytesWritesAndReadsBackOnEveryThreadCount) {
  auto const state = with_clock_fanout(200000);
  std::string const text = format_on(1, *state);
  std::size_t longest = 0;
  for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
    // Each line has to end in a line end, the last one too. Without it find would give npos, and
    // `at` would go back to 0.
    end = text.find('\n', at);
    longest = std::max(longest, end - at);
  }
  // Checks that the design really makes a line of more than 4 MiB. With shorter entries the test
  // would pass without ever reaching the growth it is about.
  ASSERT_GT(longest, std::size_t{4} << 20);
  EXPECT_TRUE(format_on(8, *state) == text);
  std::string error;
  auto const copy = parse_on(8, text, error);
  ASSERT_NE(copy, nullptr) << error;
  EXPECT_TRUE(format_on(8, *copy) == text);
}

// A batch that decoded a fan-out of megabytes gives that room back when it is reused
// for ordinary lines, so that it does not hold it for the rest of the load.
TEST(DesignText, ABatchReusedAfterAFanOutOfMegabytesGivesItsRoomBack) {
  std::string const text = khd_test_format(*with_clock_fanout(200000));
  KHD_FILE_BUFFER buffer;
  buffer.assign(text);
  khd_reader::LINE_DECODER decoder;
  khd_reader::LINE_BATCH batch;
  // Sets the bounds of the one shared batch to a single line, with its line end, and decodes it.
  // The same batch is used each time, as what it keeps from one use to the next is what the test
  // looks at.
  auto decode_line = [&](std::size_t number) {
    batch.begin = line_start(text, number);
    batch.end = line_start(text, number + 1);
    decoder.decode(buffer.view(), batch);
  };
  std::size_t clock_line = 1, longest = 0;  // the clock buffer's
  // Looks for the longest line instead of counting on a line number. The clock buffer's fan-out of
  // 200000 loads makes its record far longer than the others.
  for (std::size_t number = 1, at = 0; at < text.size(); ++number, at = text.find('\n', at) + 1)
    if (std::size_t const size = text.find('\n', at) - at; size > longest) clock_line = number, longest = size;
  decode_line(clock_line);
  ASSERT_GT(batch.fanouts.size(), std::size_t{200000});
  decode_line(clock_line + 1);
  ASSERT_EQ(batch.atoms.size(), 1u);
  // The capacity is asked for and not the size, because a vector that is emptied keeps its room.
  // At eight bytes a load, the size that the 32 MiB for 4 Mi loads in a later test imply, 200000
  // loads take 1.6 million bytes, which is above this bound of 1 MiB.
  EXPECT_LT(batch.fanouts.capacity() * sizeof(khd_reader::FANOUT_REF), std::size_t{1} << 20);
}

// The netlist record's counts only size the tables: counts far beyond what the file
// holds neither fail the load nor reserve beyond the file's size.
TEST(DesignText, NetlistCountsBeyondTheFileOnlySizeTheTables) {
  std::string const text = khd_test_format(*khd_make_small_design("."));
  std::size_t const netlist = text.find("{\"netlist\": ");
  ASSERT_NE(netlist, std::string::npos);
  // The change is made in a copy of this one record, so that a key of the same name in another
  // record cannot be hit.
  std::string const record = text.substr(netlist, text.find('\n', netlist) - netlist);
  for (char const* count : {"iterms", "oterms", "names"}) {
    SCOPED_TRACE(count);
    std::string const key = std::string("\"") + count + "\": ";
    std::size_t const at = record.find(key) + key.size();
    std::string huge = record;
    // Exchanges the run of digits that starts at `at`, however long it is. At even one byte each,
    // 4000000000000 entries would take about 4 TB, so a reader that reserved by the count would
    // fail.
    huge.replace(at, huge.find_first_not_of("0123456789", at) - at, "4000000000000");
    for (int threads : {1, 8}) {
      std::string error;
      auto const copy = parse_on(threads, std::string(text).replace(netlist, record.size(), huge), error);
      ASSERT_NE(copy, nullptr) << error;
      // Compared with the size of a freshly built design, so a load that stopped early would be
      // noticed.
      EXPECT_EQ(copy->get_atom_netlist()->size(), khd_make_small_design(".")->get_atom_netlist()->size());
    }
  }
}

TEST(DesignText, FanOutKeepsItsStoredOrder) {
  auto const state = khd_make_small_design(".");
  std::string error;
  auto const copy = khd_test_parse(khd_test_format(*state), &error);
  ASSERT_NE(copy, nullptr) << error;
  // The clock buffer drives q[0], q[1], the RAM and the LUT-RAM, in that order.
  CDB_ATOM_NODE const* clock = copy->get_atom_netlist()->get_first_atom()->get_next_in_netlist();
  std::vector<std::string> loads;
  for (CDB_ATOM_ITERM const* f = clock->get_output_term_by_type(DB_OPORT_BUF_DATAOUT)->get_first_raw_fanout(); f;
       f = f->get_next_raw_fanout())
    loads.push_back(f->get_atom()->get_string_hpath());
  EXPECT_EQ(loads, (std::vector<std::string>{"q[0]", "q[1]", "mem|ram_block", "mem|mlab"}));
}

TEST(DesignText, HierarchyAndTermAttributesReadBack) {
  std::string error;
  auto const copy = khd_test_parse(khd_test_format(*khd_make_hierarchy_design()), &error);
  ASSERT_NE(copy, nullptr) << error;
  CDB_ATOM_NETLIST* top = copy->get_atom_netlist();
  std::vector<std::string> flat;
  for (CDB_ATOM_NODE* atom : top->nodes(CDB_TRAVERSE::FLATTEN)) flat.push_back(atom->get_string_hpath());
  // The flattened walk goes into the boxes where they stand, so b and c come between a and e.
  // Neither the boxes nor the hidden atom h, looked up further down, are in the list.
  EXPECT_EQ(flat, (std::vector<std::string>{"a", "u1|b", "u1|u2|c", "e", "l"}));

  CDB_ATOM_NODE* e = atom_named(top, "e");
  ASSERT_NE(e, nullptr);
  // e's data a is driven, through two box outputs, by c inside u2.
  EXPECT_EQ(e->get_input_term_by_type(DB_DATA_A)->get_source(CDB_TRAVERSE::FLATTEN)->get_atom()->get_string_hpath(),
            "u1|u2|c");
  EXPECT_EQ(e->get_input_term_by_type(DB_DATA_B)->get_delay_chain_index(8), 3);
  EXPECT_EQ(e->get_input_term_by_type(DB_DATA_C)->get_global_type(), -3);
  EXPECT_TRUE(e->get_input_term_by_type(DB_DATA_D)->is_hidden());
  EXPECT_TRUE(e->get_input_term_by_type(DB_DATA_E)->is_special_asm_iterm());
  EXPECT_NE(e->get_input_term_by_type(static_cast<DB_INPUT_PORT_TYPE>(9999), 7), nullptr);
  CDB_ATOM_OTERM* out = e->get_output_term_by_type(DB_COMB_OUT);
  EXPECT_TRUE(out->is_used_as(DB_SUM_OUT));
  EXPECT_EQ(out->get_string_hpath(), "e~out");
  EXPECT_TRUE(e->get_output_term_by_type(DB_CARRY_OUT)->is_hidden());
  EXPECT_EQ(e->get_primary_oterm(), e->get_output_term_by_type(DB_CARRY_OUT));
  EXPECT_EQ(out->get_instance_name_id(), 7u);
  EXPECT_EQ(top->get_instance_name_id(), 3u);
  // An atom without a primary output must read back as having none, and not as having its first
  // output.
  EXPECT_EQ(atom_named(top, "a")->get_primary_oterm_slot(), CDB_ATOM_NODE::NO_SLOT);

  CDB_ATOM_NODE* b = atom_named(top, "u1|b");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->get_input_term_by_type(DB_DATA_B)->is_logical_vcc());
  EXPECT_TRUE(b->get_input_term_by_type(DB_DATA_C)->is_logical_gnd());
  EXPECT_TRUE(b->get_input_term_by_type(DB_DATA_D)->is_inverted());
  EXPECT_TRUE(b->get_input_term_by_type(DB_DATA_E)->is_used_as(DB_DATA_F));

  // The child netlists do not get namespaces of their own; they refer to the one of the loaded
  // design, however deep they lie.
  EXPECT_EQ(b->get_parent_netlist()->get_namespace(), copy->get_namespace());
  EXPECT_EQ(atom_named(top, "u1|u2|c")->get_parent_netlist()->get_namespace(), copy->get_namespace());
  EXPECT_FALSE(atom_named(top, "l")->is_modifiable());
  EXPECT_TRUE(atom_named(top, "h")->is_hidden());
  CDB_ATOM_NODE const* a = atom_named(top, "a");
  EXPECT_TRUE(a->is_user_lcell() && a->powers_up() && a->is_wysiwyg());
  EXPECT_NE(a->get_bits(), 0u);
}

}  // namespace

namespace {

TEST(DesignText, WhatAnAtomIsImplementedAsReadsBackAndWritesTheSameBytes) {
  auto const state = khd_make_hierarchy_design();
  CDB_ATOM_NODE* e = atom_named(state->get_atom_netlist(), "e");
  ASSERT_NE(e, nullptr);
  // e gets a value in each of the five members, so none of them can be left out by the writer or
  // mixed up with another unnoticed. The three numbers follow one another but differ.
  e->set_device_element({398});
  e->set_register_kind(395);
  e->set_physical_implementation(396);
  e->set_type_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE>("FF"));
  e->set_mode_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_MODE_NAMESPACE>("LAB"));
  std::string const text = khd_test_format(*state);
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error;
  CDB_ATOM_NODE const* read = atom_named(copy->get_atom_netlist(), "e");
  EXPECT_EQ(read->get_device_element(), CDB_DEVICE_ELEMENT{398});
  EXPECT_EQ(read->get_register_kind(), 395);
  EXPECT_EQ(read->get_physical_implementation(), 396);
  EXPECT_STREQ(read->get_type_sym().cname(), "FF");
  EXPECT_STREQ(read->get_mode_sym().cname(), "LAB");
  // Atom a was left alone and must read as 0, so the values do not spill over to atoms whose
  // record has no such member.
  EXPECT_EQ(atom_named(copy->get_atom_netlist(), "a")->get_register_kind(), 0);
  EXPECT_EQ(khd_test_format(*copy), text);
}

TEST(DesignText, NamedParametersOfPureDynamicAtomsReadBackAndWriteTheSameBytes) {
  auto const state = khd_make_hierarchy_design();
  CDB_ATOM_DYNAMIC* buffer = state->get_atom_netlist()->create_node(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM)->as_dynamic();
  auto const param = [](char const* name) { return KSYM_SCOPED_SYMBOL<CGA_PARAM_NAMESPACE>(name).get_symbol(); };
  auto const value = [](char const* text) { return KSYM_SCOPED_SYMBOL<CGA_ENUM_DATA_VALUE_NAMESPACE>(text).get_symbol(); };
  buffer->set_enum_parameter_value(param("BUS_HOLD"), value("BUS_HOLD_ON"));
  // The hyphen shows that the value is kept as a text, since it could not stand in an enumerator's
  // name.
  buffer->set_enum_parameter_value(param("DELAY"), value("DELAY_DLY-3"));
  std::string const text = khd_test_format(*state);
  EXPECT_NE(text.find("\"named_params\": {\"BUS_HOLD\": \"BUS_HOLD_ON\", \"DELAY\": \"DELAY_DLY-3\"}"), std::string::npos)
      << text;
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error;
  CDB_ATOM_NODE const* read = nullptr;
  // The new atom has no name to look it up by, so it is found by its type.
  for (CDB_ATOM_NODE const* atom : copy->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->get_atom_type() == CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM) read = atom;
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->as_dynamic()->get_enum_parameter_value(param("DELAY")), value("DELAY_DLY-3"));
  EXPECT_EQ(khd_test_format(*copy), text);

  // Only a pure dynamic atom keeps parameters by name.
  std::string wrong = text;
  // The 10 is the length of "atom": 2, with its quotes and comma. The member goes in after the
  // number of an atom of another kind, so the refusal is about the kind of atom and not about the
  // JSON.
  wrong.replace(wrong.find("\"atom\": 2,"), 10, "\"atom\": 2, \"named_params\": {\"X\": \"Y\"},");
  EXPECT_EQ(khd_test_parse(wrong, &error), nullptr);
  EXPECT_NE(error.find("only a pure dynamic atom has named parameters"), std::string::npos) << error;
}

// Names and values are texts of their own: quotes, backslashes and line ends in them
// are escaped, and a NUL, which a symbol cannot hold, is refused.
TEST(DesignText, NamedParameterTextsOfAnyCharacterReadBackAndNulIsRefused) {
  auto const state = khd_make_hierarchy_design();
  CDB_ATOM_DYNAMIC* buffer = state->get_atom_netlist()->create_node(CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM)->as_dynamic();
  // Makes symbols from a std::string, so the length is known apart from any end mark. The values
  // on both sides are compared as symbols, which needs the same namespace here as in the reader.
  auto const param = [](std::string const& name) { return KSYM::use(ksym_namespace(CGA_PARAM_NAMESPACE), name); };
  auto const value = [](std::string const& text) { return KSYM::use(ksym_namespace(CGA_ENUM_DATA_VALUE_NAMESPACE), text); };
  // The quote and the backslash would end or change a JSON string, and the control characters may
  // not stand bare in one, so each of these has to be escaped and undone again.
  std::pair<char const*, char const*> const texts[] = {
      {"BUS\"HOLD", "BUS_HOLD_ON"}, {"back\\slash", "a\"b"}, {"line\nend", "carriage\rreturn"}, {"tab\tbell\a", "\x1f"}};
  for (auto const& [name, text] : texts) buffer->set_enum_parameter_value(param(name), value(text));
  std::string const written = khd_test_format(*state);
  std::string error;
  auto const copy = khd_test_parse(written, &error);
  ASSERT_NE(copy, nullptr) << error;
  CDB_ATOM_NODE const* read = nullptr;
  for (CDB_ATOM_NODE const* atom : copy->get_atom_netlist()->nodes(CDB_TRAVERSE::FLATTEN))
    if (atom->get_atom_type() == CDB_ATOM_DUSKAVEL_IO_IBUF_ENUM) read = atom;
  ASSERT_NE(read, nullptr);
  for (auto const& [name, text] : texts) EXPECT_EQ(read->as_dynamic()->get_enum_parameter_value(param(name)), value(text)) << name;
  EXPECT_EQ(khd_test_format(*copy), written);

  struct CASE {
    char const* from;
    char const* to;
    char const* error;
  };
  // The patterns are written as they stand in the file: the quote inside BUS"HOLD has a backslash
  // before it there. The new texts hold the JSON escape for NUL and no such byte, so the line
  // parses and the check on the decoded text must refuse it.
  CASE const nul_cases[] = {
      {"\"BUS\\\"HOLD\"", "\"BUS\\u0000HOLD\"", "a named parameter's name holds a NUL character"},
      {"\"BUS_HOLD_ON\"", "\"BUS\\u0000ON\"", "holds a NUL character"},
  };
  for (CASE const& c : nul_cases) {
    std::string bad = written;
    ASSERT_NE(bad.find(c.from), std::string::npos) << c.from;
    // strlen measures the pattern as it stands in the file, backslash included. The first case
    // spoils a name and the second a value.
    bad.replace(bad.find(c.from), std::strlen(c.from), c.to);
    EXPECT_EQ(khd_test_parse(bad, &error), nullptr) << c.to;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

TEST(DesignText, TheObservableMarkOfAnOutputTermReadsBackAndWritesTheSameBytes) {
  auto const state = khd_make_hierarchy_design();
  CDB_ATOM_NODE* e = atom_named(state->get_atom_netlist(), "e");
  ASSERT_NE(e, nullptr);
  e->get_output_term_by_type(DB_COMB_OUT)->set_observable(true);
  std::string const text = khd_test_format(*state);
  EXPECT_NE(text.find("\"observable\": true"), std::string::npos);
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error;
  CDB_ATOM_NODE const* read = atom_named(copy->get_atom_netlist(), "e");
  EXPECT_TRUE(read->get_output_term_by_type(DB_COMB_OUT)->is_observable());
  // The other output of the same atom has to stay unmarked; a mark kept for the whole atom would
  // fail here.
  EXPECT_FALSE(read->get_output_term_by_type(DB_CARRY_OUT)->is_observable());
  EXPECT_EQ(khd_test_format(*copy), text);
}

TEST(DesignText, AnInvertedOutputReadsBackAndWritesTheSameBytes) {
  auto const state = khd_make_hierarchy_design();
  atom_named(state->get_atom_netlist(), "e")->get_output_term_by_type(DB_COMB_OUT)->set_invert(true);
  std::string const text = khd_test_format(*state);
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error;
  CDB_ATOM_NODE const* read = atom_named(copy->get_atom_netlist(), "e");
  EXPECT_TRUE(read->get_output_term_by_type(DB_COMB_OUT)->is_inverted());
  // The inversion belongs to one output and must not reach its neighbour on the same atom.
  EXPECT_FALSE(read->get_output_term_by_type(DB_CARRY_OUT)->is_inverted());
  EXPECT_EQ(khd_test_format(*copy), text);
}

// One value of each parameter kind, written to an atom and compared after a round trip.
struct PARAM_CASE {
  char const* kind;
  CDB_ATOM_TYPE type;
  std::function<bool(CGA_INTERFACE&, CDB_ATOM_NODE*)> set;
  std::function<bool(CGA_INTERFACE&, CDB_ATOM_NODE const*)> holds;
};

// The last character is bit 0, as in a written number. "0000000011" gives ten bits with bits 0 and
// 1 set; the zeros in front count towards the width, so they have to survive a load.
KTL_BOOL_VECTOR bits_of(std::string const& text) {
  KTL_BOOL_VECTOR bits(static_cast<unsigned>(text.size()));
  for (unsigned i = 0; i < text.size(); ++i) bits.set(i, text[text.size() - 1 - i] == '1');
  return bits;
}

// The value is first set to its empty state and then handed to the getter. When the getter gives
// false the result is false too, so a lost parameter cannot pass for one whose value is the empty
// one.
template <class T, class GET>
bool equals(GET get, T const& expected) {
  T value{};
  return get(&value) && value == expected;
}

std::vector<PARAM_CASE> param_cases() {
  using S = CGA_INTERFACE;
  auto const pll = CDB_ATOM_VELTRONAV_PLL_ENUM;
  CGA_INT_ROWS const grid{{-7, -6, -3}, {2, 9, 18}};
  // The middle row is empty and the others differ in length, so rows and columns alone cannot
  // describe it. `grid` above is the even shape.
  CGA_INT_ROWS const ragged{{1, 2}, {}, {3}};
  CGA_BYTES_OBJECT object;
  object.bytes = {0x00, 0x7f, 0xff, 0x10};
  // An amount with twelve significant digits, more than a float holds, so one written with too few
  // digits would not compare equal.
  CGA_TIME_VALUE const time{125.000000001, 3};
  std::vector<KTL_BOOL_VECTOR> const flags{bits_of("101"), bits_of("0000000011")};
  KTL_BOOL_VECTOR const content = bits_of("1000000000000000000000000000000000000000000000000000000000000000000001");
  // The lambdas run after this function has returned, so those that need the values above copy
  // them. Numbers are taken at the ends of their ranges: the smallest int is written as a
  // difference because its digits alone do not fit an int, and the 64-bit value has more bits than
  // a double keeps. "enum without text" covers a value that goes into the file as a number.
  return {
      {"bool", pll, [](S& s, CDB_ATOM_NODE* a) { return s.set_bool_data(a, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, true); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](bool* v) { return s.get_bool_data(a, CGA_BOOL_FRACTIONAL_VCO_MULTIPLIER, v); }, true); }},
      {"int", pll, [](S& s, CDB_ATOM_NODE* a) { return s.set_int_data(a, CGA_INT_DUTY_CYCLE, -2147483647 - 1); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](int* v) { return s.get_int_data(a, CGA_INT_DUTY_CYCLE, v); }, -2147483647 - 1); }},
      {"string", pll, [](S& s, CDB_ATOM_NODE* a) { return s.set_string_data(a, CGA_STRING_CLOCK_NAME, "clk \"main\"\t\\ \xc3\xa9"); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](std::string* v) { return s.get_string_data(a, CGA_STRING_CLOCK_NAME, v); }, std::string("clk \"main\"\t\\ \xc3\xa9")); }},
      {"time", pll, [=](S& s, CDB_ATOM_NODE* a) { return s.set_time_data(a, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, time); },
       [=](S& s, CDB_ATOM_NODE const* a) { return equals([&](CGA_TIME_VALUE* v) { return s.get_time_data(a, CGA_TIME_REFERENCE_CLOCK_FREQUENCY, v); }, time); }},
      {"flag_vec", pll, [=](S& s, CDB_ATOM_NODE* a) { return s.set_flag_vec_data(a, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, flags); },
       [=](S& s, CDB_ATOM_NODE const* a) { return equals([&](std::vector<KTL_BOOL_VECTOR>* v) { return s.get_flag_vec_data(a, CGA_FLAG_VEC_OUTPUT_COUNTER_FLAGS, v); }, flags); }},
      {"int_2d", pll, [=](S& s, CDB_ATOM_NODE* a) { return s.set_int_2d_data(a, CGA_INT_2D_COUNTER_SETTINGS, grid); },
       [=](S& s, CDB_ATOM_NODE const* a) { return equals([&](CGA_INT_ROWS* v) { return s.get_int_2d_data(a, CGA_INT_2D_COUNTER_SETTINGS, v); }, grid); }},
      {"int_2d_ragged", pll, [=](S& s, CDB_ATOM_NODE* a) { return s.set_int_2d_data(a, CGA_INT_2D_COUNTER_SETTINGS, ragged); },
       [=](S& s, CDB_ATOM_NODE const* a) { return equals([&](CGA_INT_ROWS* v) { return s.get_int_2d_data(a, CGA_INT_2D_COUNTER_SETTINGS, v); }, ragged); }},
      {"int_vec", pll, [](S& s, CDB_ATOM_NODE* a) { return s.set_int_vec_data(a, CGA_INT_VEC_COUNTER_HIGH, {3, -1, 0}); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](std::vector<int>* v) { return s.get_int_vec_data(a, CGA_INT_VEC_COUNTER_HIGH, v); }, std::vector<int>{3, -1, 0}); }},
      {"enum_vec", pll, [](S& s, CDB_ATOM_NODE* a) { return s.set_enum_vec_data(a, CGA_ENUM_VEC_COUNTER_MODES, {1, 2}); },
       [](S& s, CDB_ATOM_NODE const* a) {
         int size = 0;
         KTL_ENUM_BASE second;
         // Checks the length as well as one element, so a list that grew or lost its end is
         // noticed. The second element is the one compared, as it shows that the order was kept.
         return s.size_of_enum_vec(a, CGA_ENUM_VEC_COUNTER_MODES, &size) && size == 2 &&
                s.get_enum_vec_data(a, CGA_ENUM_VEC_COUNTER_MODES, 1, &second) && second.get_int_value() == 2;
       }},
      {"uint_vec", pll, [](S& s, CDB_ATOM_NODE* a) { return s.set_uint_vec_data(a, CGA_UINT_VEC_PHASE_SHIFTS, {4294967295u, 0}); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](std::vector<unsigned>* v) { return s.get_uint_vec_data(a, CGA_UINT_VEC_PHASE_SHIFTS, v); }, std::vector<unsigned>{4294967295u, 0}); }},
      {"string_vec", pll, [](S& s, CDB_ATOM_NODE* a) { return s.set_string_vec_data(a, CGA_STRING_VEC_CLOCK_NAMES, {"a", "", "c\nd"}); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](std::vector<std::string>* v) { return s.get_string_vec_data(a, CGA_STRING_VEC_CLOCK_NAMES, v); }, std::vector<std::string>{"a", "", "c\nd"}); }},
      {"qword", pll, [](S& s, CDB_ATOM_NODE* a) { return s.set_qword_data(a, CGA_QWORD_VCO_FREQUENCY_HZ, 18446744073709551615ull); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](std::uint64_t* v) { return s.get_qword_data(a, CGA_QWORD_VCO_FREQUENCY_HZ, v); }, std::uint64_t{18446744073709551615ull}); }},
      {"object", pll, [=](S& s, CDB_ATOM_NODE* a) { return s.set_object_data(a, CGA_OBJECT_INTERNAL_PARAMETERS, &object); },
       [=](S& s, CDB_ATOM_NODE const* a) {
         CGA_BYTES_OBJECT v;
         return s.get_object_data(a, CGA_OBJECT_INTERNAL_PARAMETERS, &v) && v.bytes == object.bytes;
       }},
      {"enum", CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, [](S& s, CDB_ATOM_NODE* a) { return s.set_enum_data(a, CGA_ENUM_SHARED_ARITH, 8); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](int* v) { return s.get_enum_data(a, CGA_ENUM_SHARED_ARITH, v); }, 8); }},
      {"enum without text", CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, [](S& s, CDB_ATOM_NODE* a) { return s.set_enum_data(a, CGA_ENUM_SHARED_ARITH, 77777); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](int* v) { return s.get_enum_data(a, CGA_ENUM_SHARED_ARITH, v); }, 77777); }},
      {"lutmask", CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, [](S& s, CDB_ATOM_NODE* a) { return s.set_lutmask_data(a, CGA_LUTMASK_ADDER_LUT_MASK, CDB_LUTMASK(2, 0x9)); },
       [](S& s, CDB_ATOM_NODE const* a) {
         CDB_LUTMASK v;
         return s.get_lutmask_data(a, CGA_LUTMASK_ADDER_LUT_MASK, &v) && v.get_num_inputs() == 2 && v.get_value() == 0x9;
       }},
      {"uint", CDB_ATOM_DUSKAVEL_RAM_ENUM, [](S& s, CDB_ATOM_NODE* a) { return s.set_uint_data(a, CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH, 4294967295u); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](unsigned* v) { return s.get_uint_data(a, CGA_UINT_PORT_A_LOGICAL_RAM_DEPTH, v); }, 4294967295u); }},
      {"flag", CDB_ATOM_DUSKAVEL_RAM_ENUM, [](S& s, CDB_ATOM_NODE* a) { return s.set_flag_data(a, CGA_FLAG_RAM_FLAGS, bits_of("0")); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](KTL_BOOL_VECTOR* v) { return s.get_flag_data(a, CGA_FLAG_RAM_FLAGS, v); }, bits_of("0")); }},
      {"bitvec", CDB_ATOM_KESTRAMO_RAM_ENUM, [=](S& s, CDB_ATOM_NODE* a) { return s.set_bitvec_data(a, CGA_BITVEC_CONTENT, content); },
       [=](S& s, CDB_ATOM_NODE const* a) { return equals([&](KTL_BOOL_VECTOR* v) { return s.get_bitvec_data(a, CGA_BITVEC_CONTENT, v); }, content); }},
      {"hdbid", CDB_ATOM_KESTRAMO_RAM_ENUM, [](S& s, CDB_ATOM_NODE* a) { return s.set_hdbid_data(a, CGA_HDBID_LOGICAL_NAME_ID, 42); },
       [](S& s, CDB_ATOM_NODE const* a) { return equals([&](unsigned* v) { return s.get_hdbid_data(a, CGA_HDBID_LOGICAL_NAME_ID, v); }, 42u); }},
  };
}

// A name id is kept by the name's path, so it names the same name after a load that
// numbers the names anew; an id that names no name stays a number, as older files give.
TEST(DesignText, ANameIdNamesTheSameNameAfterALoad) {
  KHD_PARTITION_STATE state("names");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CDB_ATOM_NODE* ram = state.get_atom_netlist()->create_node(CDB_ATOM_WYVREL_RAM_ENUM);
  // These three take up ids ahead of the name that matters. Nothing in the design refers to them,
  // so they are not written, and after the load top|mem gets another id than here.
  for (char const* unused : {"top|a", "top|b", "top|c"}) state.get_name_table()->create_path(unused);  // not kept
  HDB_INSTANCE_NAME* logical = state.get_name_table()->create_path("top|mem");
  ram->set_instance_name(state.get_name_table()->create_path("ram"));
  CGA_INTERFACE& store = *cga_current_interface();
  ASSERT_TRUE(store.set_hdbid_data(ram, CGA_HDBID_LOGICAL_NAME_ID, logical->get_id()));
  std::string const text = khd_test_format(state);
  EXPECT_NE(text.find("\"logical_name_id\": \"top|mem\""), std::string::npos) << text;
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error << "\n" << text;
  unsigned id = 0;
  ASSERT_TRUE(store.get_hdbid_data(copy->get_atom_netlist()->get_first_atom(), CGA_HDBID_LOGICAL_NAME_ID, &id));
  ASSERT_NE(copy->get_name_table()->get(id), nullptr);
  // Without this the test could pass with the bare number kept. The ids must differ for the path
  // to prove that the name was looked up anew.
  EXPECT_NE(id, logical->get_id());
  EXPECT_EQ(copy->get_name_table()->get(id)->get_hierarchy_path(), "top|mem");

  std::string numbered = text;
  // The 9 is the length of "top|mem" with its quotes, searched for after the parameter's name so
  // that another mention is left alone. A bare number takes its place, the form in older files.
  numbered.replace(numbered.find("\"top|mem\"", numbered.find("logical_name_id")), 9, "3");
  auto const older = khd_test_parse(numbered, &error);
  ASSERT_NE(older, nullptr) << error << "\n" << numbered;
  ASSERT_TRUE(store.get_hdbid_data(older->get_atom_netlist()->get_first_atom(), CGA_HDBID_LOGICAL_NAME_ID, &id));
  EXPECT_EQ(id, 3u);
}

TEST(DesignText, EveryParameterKindReadsBack) {
  CGA_INTERFACE& store = *cga_current_interface();
  for (PARAM_CASE const& c : param_cases()) {
    SCOPED_TRACE(c.kind);
    // A new state for each kind holds one atom with one parameter, so a failure points at that
    // kind, and the first atom of the copy is the one to ask.
    KHD_PARTITION_STATE state("params");
    state.set_snapshot(KHD_SNAPSHOT_FINAL);
    ASSERT_TRUE(c.set(store, state.get_atom_netlist()->create_node(c.type)));
    std::string const text = khd_test_format(state);
    std::string error;
    auto const copy = khd_test_parse(text, &error);
    ASSERT_NE(copy, nullptr) << error << "\n" << text;
    // The value is asked for before the bytes are compared: a kind that the writer left out would
    // give equal texts both times.
    EXPECT_TRUE(c.holds(store, copy->get_atom_netlist()->get_first_atom())) << text;
    EXPECT_EQ(khd_test_format(*copy), text);
  }
}

// Rows of their own lengths are listed by their lengths; a shape the values do not fill,
// or rows of no cells that do not stand in the file, are refused.
TEST(DesignText, TwoDimensionalRowsAreRefusedUnlessTheirValuesFillThem) {
  KHD_PARTITION_STATE state("rows");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CDB_ATOM_NODE* pll = state.get_atom_netlist()->create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  ASSERT_TRUE(cga_current_interface()->set_int_2d_data(pll, CGA_INT_2D_COUNTER_SETTINGS, CGA_INT_ROWS{{1, 2}, {}, {3}}));
  std::string const text = khd_test_format(state);
  // The form is number of rows, row lengths, values in one run. The rows {1, 2}, {} and {3} give
  // 3, then 2, 0 and 1, then 1, 2 and 3.
  std::string const written = "[3, [2, 0, 1], [1, 2, 3]]";
  ASSERT_NE(text.find(written), std::string::npos) << text;
  struct CASE {
    char const* value;
    char const* error;
  };
  // A single number as the second member stands for the length of every row. So [2, 2, ...] asks
  // for 4 cells, as do the lengths 2, 0 and 2, and three values do not fill them. Three rows of
  // length 0 would need no text for the rows themselves, and are to be listed as lengths.
  for (CASE const& c : {CASE{"[3, 0, []]", "rows of no cells are listed by their lengths"},
                        CASE{"[3, [2, 0], [1, 2, 3]]", "2 row lengths for 3 rows"},
                        CASE{"[3, [2, 0, 2], [1, 2, 3]]", "3 values for 4 cells"},
                        CASE{"[2, 2, [1, 2, 3]]", "3 values for 4 cells"},
                        CASE{"[16777216, 1, [1]]", "1 values for 16777216 cells"}}) {
    std::string bad = text;
    bad.replace(bad.find(written), written.size(), c.value);
    std::string error;
    EXPECT_EQ(khd_test_parse(bad, &error), nullptr) << c.value;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// A list of 2^24 items or more is counted as it stands in the file, not at the parser's
// count, which stops at 2^24 - 1; the lists are made at run time.
TEST(DesignText, TwoDimensionalRowsAreCountedExactlyPastTheParsersCount) {
  KHD_PARTITION_STATE state("rows");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CDB_ATOM_NODE* pll = state.get_atom_netlist()->create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  ASSERT_TRUE(cga_current_interface()->set_int_2d_data(pll, CGA_INT_2D_COUNTER_SETTINGS, CGA_INT_ROWS{{1}}));
  std::string const text = khd_test_format(state);
  std::string const written = "[1, 1, [1]]";
  ASSERT_NE(text.find(written), std::string::npos) << text;
  auto repeated = [](std::size_t count) {
    std::string list = "[";
    // A list of `count` items takes one opening bracket, 2 * count - 1 characters and one closing
    // bracket, which is 2 * count + 1.
    list.reserve(2 * count + 1);
    for (std::size_t i = 0; i < count; ++i) list += i == 0 ? "0" : ",0";
    return list + "]";
  };
  std::size_t const past = std::size_t{1} << 24;
  std::string const many = repeated(past);
  struct CASE {
    std::string value;
    char const* error;
  };
  // Each list has 16777216 items, while the number next to it claims 16777215. A count that stops
  // at 16777215 would find the two equal and let the value pass, so the exact count is what makes
  // the refusal.
  CASE const cases[] = {
      {"[1, 16777215, " + many + "]", "16777216 values for 16777215 cells"},
      {"[16777215, " + many + ", []]", "16777216 row lengths for 16777215 rows"},
  };
  for (CASE const& c : cases) {
    std::string bad = text;
    bad.replace(bad.find(written), written.size(), c.value);
    std::string error;
    EXPECT_EQ(khd_test_parse(bad, &error), nullptr) << c.error;
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// Rows of no cells cost memory a row against two bytes of text: under an address-space
// limit a value of more rows than memory holds is refused with its line.
void read_rows_past_the_memory_limit() {
  KHD_PARTITION_STATE state("rows");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CDB_ATOM_NODE* pll = state.get_atom_netlist()->create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  ASSERT_TRUE(cga_current_interface()->set_int_2d_data(pll, CGA_INT_2D_COUNTER_SETTINGS, CGA_INT_ROWS{{1}}));
  std::string text = khd_test_format(state);
  std::string const written = "[1, 1, [1]]";
  // 16777215 rows, the largest number that the parser's own count can still give.
  std::size_t const rows = (std::size_t{1} << 24) - 1;
  std::string value = "[" + std::to_string(rows) + ", [0";
  // Two characters a row, and a little more for the number, the brackets and the rest, so the
  // string does not have to grow while it is filled.
  value.reserve(2 * rows + 16);
  for (std::size_t row = 1; row < rows; ++row) value += ",0";
  text.replace(text.find(written), written.size(), value + "], []]");
  // In the smaller room the line cannot be parsed, in the larger its value cannot be made.
  std::size_t const base = address_room_in_use();
  for (std::size_t mebibytes : {1024, 1792}) {
    // The second limit is higher than the first and is counted from the same base. The limit is
    // not lifted at the end, which is one reason to run this body in a child process.
    limit_address_room_to(base + (mebibytes << 20));
    std::string error, short_of;
    KHD_FILE_BUFFER buffer;
    buffer.assign(text);
    EXPECT_EQ(khd_parse_design(buffer, "test.kdb", ".", {}, &error, &short_of), nullptr) << mebibytes;
    // The message is left open after "for", because the two rounds run short at different steps
    // and name different things. The line is 5 in both.
    EXPECT_TRUE(error.starts_with("test.kdb:5: there is not enough memory for ")) << error;
    EXPECT_TRUE(short_of.ends_with(" (test.kdb:5)")) << short_of;
  }
}
// Ties the body to the name that the test below starts it by; the two texts must stay the same.
testing::Environment* const l_rows_past_memory = register_child_process_body("khd_rows_past_memory", &read_rows_past_the_memory_limit);

TEST(DesignText, TwoDimensionalRowsPastTheMemoryLimitAreRefusedWithTheirLine) {
  expect_limited_child_passes("khd_rows_past_memory");
}

// A fan-out list of millions of loads decodes to more than the room left: the task
// decoding it runs short, and the load refuses the line for want of memory, on threads
// started before the room was limited.
void decode_a_fanout_past_the_memory_limit() {
  ::alarm(60);  // a load that waits for ever ends the child
  std::string const small = khd_test_format(*khd_make_small_design("."));
  std::string text = small;
  std::string const key = "\"fanout\": [";
  std::size_t const list = text.find(key + "[") + key.size();
  // Lines count from 1, so the line ends ahead of the list give the number less one. It is worked
  // out before the list grows, which adds no line ends and so leaves it right.
  std::size_t const line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + list, '\n')) + 1;
  // One entry from its opening to its closing bracket. Repeating it drives the same input over and
  // over, which would be a fault too, so the load has to run short while decoding, before the
  // inputs are linked.
  std::string const load = text.substr(list, text.find(']', list) + 1 - list);
  std::string loads = load;
  constexpr std::size_t LOADS = std::size_t{4} << 20;  // 32 MiB decoded
  // Each repeat takes the entry and the two characters of the separator.
  loads.reserve(LOADS * (load.size() + 2));
  for (std::size_t i = 1; i < LOADS; ++i) loads.append(", ").append(load);
  text.replace(list, load.size(), loads);
  KHD_FILE_BUFFER buffer;
  buffer.assign(text);
  loads = std::string();
  tbb::task_arena arena(2);
  std::string error, short_of;
  // Reading the small text first makes the arena bring in its threads, whose stacks need address
  // room of their own. The same arena is used again below the limit.
  arena.execute([&] { ASSERT_NE(khd_test_parse(small, &error), nullptr) << error; });
  // Leaves 24 MiB above what is in use now, less than the 32 MiB that the decoded loads need, and
  // more than the ordinary records of a small design ask for.
  limit_address_room_to(address_room_in_use() + (24 << 20));
  arena.execute([&] { EXPECT_EQ(khd_parse_design(buffer, "test.kdb", ".", {}, &error, &short_of), nullptr); });
  std::string const where = "test.kdb:" + std::to_string(line);
  // Compared whole: a shortage on a worker thread has to come out as the same message, with the
  // line, as one on the thread that reads in file order.
  EXPECT_EQ(error, where + ": there is not enough memory for the netlist's records");
  EXPECT_EQ(short_of, "the netlist's records (" + where + ")");
}
testing::Environment* const l_fanout_past_memory = register_child_process_body("khd_fanout_past_memory", &decode_a_fanout_past_the_memory_limit);

TEST(DesignText, AFanOutDecodedPastTheMemoryLimitIsRefusedWithItsLine) {
  expect_limited_child_passes("khd_fanout_past_memory");
}

// Addresses and in-memory records are passed over: the reloaded atom has them unset.
TEST(DesignText, PointersAndMemberRecordsStayOutOfTheFile) {
  CGA_INTERFACE& store = *cga_current_interface();
  KHD_PARTITION_STATE state("pointers");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CDB_ATOM_NODE* pll = state.get_atom_netlist()->create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  CGA_MEMBER_RECORD record;
  record.set_int_data(CGA_OBJECT_INT_N2, 7);
  ASSERT_TRUE(store.set_pointer_data(pll, CGA_POINTER_USER_DATA, 0x7f0000001000ull));
  ASSERT_TRUE(store.set_objptr_data(pll, CGA_OBJPTR_LINKED_OBJECT, &record));
  ASSERT_TRUE(store.set_object_data(pll, CGA_OBJECT_MEMBER_RECORD, &record));
  // An ordinary value beside the ones that are left out. It shows at the end that the atom's other
  // parameters were written and read.
  ASSERT_TRUE(store.set_int_data(pll, CGA_INT_DUTY_CYCLE, 40));
  std::string const text = khd_test_format(state);
  for (char const* name : {"user_data", "linked_object", "member_record"})
    EXPECT_EQ(text.find(name), std::string::npos) << name << "\n" << text;
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error << "\n" << text;
  CDB_ATOM_NODE const* read = copy->get_atom_netlist()->get_first_atom();
  ASSERT_NE(read, nullptr);
  // The three lists of ids are different enumerations, so each id is turned into an int to go
  // through one loop. Not being written is asked for, as a value that reads as empty could also
  // have been stored as empty.
  for (auto [kind, id] : {std::pair{CGA_KIND_POINTER, int{CGA_POINTER_USER_DATA}},
                          std::pair{CGA_KIND_OBJPTR, int{CGA_OBJPTR_LINKED_OBJECT}},
                          std::pair{CGA_KIND_OBJECT, int{CGA_OBJECT_MEMBER_RECORD}}})
    EXPECT_FALSE(store.is_written(read, kind, id)) << cga_kind_name(kind);
  int type = -1;
  EXPECT_FALSE(store.get_object_type(read, CGA_OBJECT_MEMBER_RECORD, &type));
  int duty_cycle = 0;
  EXPECT_TRUE(store.get_int_data(read, CGA_INT_DUTY_CYCLE, &duty_cycle));
  EXPECT_EQ(duty_cycle, 40);
}

TEST(DesignText, SliceInformationKeepsItsLogicalNames) {
  KHD_PARTITION_STATE state("slices");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CDB_ATOM_NODE* ram = state.get_atom_netlist()->create_node(CDB_ATOM_WYVREL_RAM_ENUM);
  HDB_INSTANCE_NAME* logical = state.get_name_table()->create_path("top|mem");
  CGA_INTERFACE& store = *cga_current_interface();
  // The first slice names a path and the second is an empty one, so the list has to keep an entry
  // that has no logical name.
  ASSERT_TRUE(store.set_slice_info_data(ram, CGA_SLICE_INFO_PORT_A_SLICE_INFO,
                                        {CDB_RAM_SLICE_INFO(logical, 3, 0, 511), CDB_RAM_SLICE_INFO()}));
  std::string const text = khd_test_format(state);
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error << "\n" << text;
  std::vector<CDB_RAM_SLICE_INFO> slices;
  ASSERT_TRUE(store.get_slice_info_data(copy->get_atom_netlist()->get_first_atom(), CGA_SLICE_INFO_PORT_A_SLICE_INFO, &slices));
  ASSERT_EQ(slices.size(), 2u);
  ASSERT_NE(slices[0].get_logical_name(), nullptr);
  // The name must be the one in the copy's own table. A pointer into the first state's table would
  // have the same path and be another object.
  EXPECT_EQ(slices[0].get_logical_name(), copy->get_name_table()->find_path("top|mem"));
  EXPECT_EQ(slices[0].get_bit_number(), 3u);
  EXPECT_EQ(slices[0].get_last_address(), 511u);
  EXPECT_EQ(slices[1], CDB_RAM_SLICE_INFO());
  EXPECT_EQ(khd_test_format(*copy), text);

  std::string const stored = "[\"top|mem\", 3, 0, 511]";
  std::size_t const at = text.find(stored);
  ASSERT_NE(at, std::string::npos) << text;
  std::string short_slice = text;
  // The last address is left out, which keeps the JSON well formed and makes the slice one member
  // short.
  short_slice.replace(at, stored.size(), "[\"top|mem\", 3, 0]");
  EXPECT_EQ(khd_test_parse(short_slice, &error), nullptr);
  EXPECT_NE(error.find("slices must be [name, bit, first address, last address]"), std::string::npos) << error;
}

TEST(DesignText, ParametersNeverWrittenAreLeftOutAndEmptyOnesKeepTheirWrittenMark) {
  KHD_PARTITION_STATE state("params");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CGA_INTERFACE& store = *cga_current_interface();
  // Three atoms in a known order: one that stays untouched, one with a parameter set to 0, and one
  // with an empty text and an empty list. They are found again further down by following the
  // chain.
  state.get_atom_netlist()->create_node(CDB_ATOM_WYVREL_MAC_ENUM);  // writes nothing
  CDB_ATOM_NODE* cleared = state.get_atom_netlist()->create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  CDB_ATOM_NODE* pll = state.get_atom_netlist()->create_node(CDB_ATOM_VELTRONAV_PLL_ENUM);
  ASSERT_TRUE(store.set_enum_data(cleared, CGA_ENUM_OUTPUT_CLOCK, 0));
  ASSERT_TRUE(store.set_string_data(pll, CGA_STRING_CLOCK_NAME, ""));
  ASSERT_TRUE(store.set_int_vec_data(pll, CGA_INT_VEC_COUNTER_HIGH, {}));
  std::string const text = khd_test_format(state);
  std::size_t const first = text.find("\"output_clock\"");
  ASSERT_NE(first, std::string::npos) << text;
  // A second match would mean that the untouched atom was given the parameter as well, or that it
  // was written twice.
  EXPECT_EQ(text.find("\"output_clock\"", first + 1), std::string::npos) << "only the atom that wrote it has it";
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error << "\n" << text;
  CDB_ATOM_NODE const* read_untouched = copy->get_atom_netlist()->get_first_atom();
  ASSERT_NE(read_untouched, nullptr);
  CDB_ATOM_NODE const* read_cleared = read_untouched->get_next_in_netlist();
  ASSERT_NE(read_cleared, nullptr);
  CDB_ATOM_NODE const* read_pll = read_cleared->get_next_in_netlist();
  // Tells "never written" from "written with an empty value", which the getters do not show, as
  // the check of the untouched atom's clock after the loop makes clear.
  struct CASE {
    char const* what;
    CDB_ATOM_NODE const* atom;
    CGA_KIND kind;
    int id;
    bool written;
  };
  for (CASE const& c : {CASE{"never written", read_untouched, CGA_KIND_ENUM, CGA_ENUM_OUTPUT_CLOCK, false},
                        CASE{"written 0", read_cleared, CGA_KIND_ENUM, CGA_ENUM_OUTPUT_CLOCK, true},
                        CASE{"empty text", read_pll, CGA_KIND_STRING, CGA_STRING_CLOCK_NAME, true},
                        CASE{"empty list", read_pll, CGA_KIND_INT_VEC, CGA_INT_VEC_COUNTER_HIGH, true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.atom, nullptr);
    EXPECT_EQ(store.is_written(c.atom, c.kind, c.id), c.written) << text;
  }
  int clock = -1;
  // The getter gives true and 0 for a parameter that was never written, so its result cannot be
  // used to ask whether there is one; is_written is for that.
  EXPECT_TRUE(store.get_enum_data(read_untouched, CGA_ENUM_OUTPUT_CLOCK, &clock));
  EXPECT_EQ(clock, 0) << "a parameter never written reads as its empty value";
  EXPECT_EQ(khd_test_format(*copy), text);
}

TEST(DesignText, DspEnumerationsWriteTheirOwnNamesAndSharedTextsStillRead) {
  KHD_PARTITION_STATE state("modes");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CGA_INTERFACE& store = *cga_current_interface();
  CDB_ATOM_NODE* mac = state.get_atom_netlist()->create_node(CDB_ATOM_WYVREL_MAC_ENUM);
  // The value has a text of its own and also answers to one that other enumerations share. Writing
  // must choose its own.
  ASSERT_TRUE(store.set_enum_data(mac, CGA_ENUM_OPERATION_MODE, CDB_MAC_MODE_M18X18_FULL));
  std::string const text = khd_test_format(state);
  ASSERT_NE(text.find("\"operation_mode\": \"m18x18_full\""), std::string::npos) << text;
  std::string error;
  auto const copy = khd_test_parse(text, &error);
  ASSERT_NE(copy, nullptr) << error << "\n" << text;
  int mode = 0;
  ASSERT_TRUE(store.get_enum_data(copy->get_atom_netlist()->get_first_atom(), CGA_ENUM_OPERATION_MODE, &mode));
  EXPECT_EQ(mode, CDB_MAC_MODE_M18X18_FULL);

  std::string older = text;
  // The text is exchanged by the shared word, and the reader has to settle its meaning from the
  // parameter it is given for, not from the word alone.
  older.replace(older.find("\"m18x18_full\""), std::string("\"m18x18_full\"").size(), "\"on\"");
  auto const from_older = khd_test_parse(older, &error);
  ASSERT_NE(from_older, nullptr) << error << "\n" << older;
  ASSERT_TRUE(store.get_enum_data(from_older->get_atom_netlist()->get_first_atom(), CGA_ENUM_OPERATION_MODE, &mode));
  EXPECT_EQ(mode, CDB_MAC_MODE_M18X18_FULL) << "a shared text of the value still reads";
}

TEST(DesignText, TextThatIsNotUtf8CannotBeWritten) {
  KHD_PARTITION_STATE state("bad");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  CDB_ATOM_NODE* atom = state.get_atom_netlist()->create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM);
  atom->set_instance_name(state.get_name_table()->create_path("caf\xe9"));
  EXPECT_NE(khd_test_format(state).find("not UTF-8"), std::string::npos);

  TEMP_DIR dir;
  std::string error;
  // The message has to name the file that was asked for, as a caller of this function sees nothing
  // else of the failure.
  EXPECT_FALSE(khd_write_design_file(dir.file("bad.kdb"), state, dir.path(), &error));
  EXPECT_NE(error.find(dir.file("bad.kdb")), std::string::npos) << error;
  // Neither the file itself nor a partly written one under another name may stay in the directory
  // after a refusal.
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST(DesignText, LoadSettingsLeaveOutTheNetlistOrTheRouting) {
  std::string const text = khd_test_format(*khd_make_small_design("."));
  KHD_LOAD_SETTINGS no_netlist;
  no_netlist.skip_netlist = true;
  std::string error;
  auto const header_only = khd_test_parse(text, &error, no_netlist);
  ASSERT_NE(header_only, nullptr) << error;
  // Skipping the netlist leaves an empty one in place and not a null pointer, while the chip
  // record and the assignments from the header are still read.
  EXPECT_EQ(header_only->get_atom_netlist()->size(), 0u);
  EXPECT_EQ(header_only->get_chip_entry()->get_device_name(), "DUS-D4-F484-C6");
  EXPECT_EQ(header_only->get_namespace()->get_assignments().size(), 3u);
  // The end record is cut off by its last mention. Even a load that does not want the atoms has to
  // see that the file is whole.
  EXPECT_EQ(khd_test_parse(text.substr(0, text.rfind("{\"end\"")), &error, no_netlist), nullptr);
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;

  KHD_LOAD_SETTINGS no_routing;
  no_routing.skip_routing = true;
  auto const unrouted = khd_test_parse(text, &error, no_routing);
  ASSERT_NE(unrouted, nullptr) << error;
  EXPECT_EQ(facts_of(*unrouted->get_atom_netlist()).routed, 0u);
  // Without routing the links between atoms must all be there, so the connections are counted
  // against a design that was just built.
  EXPECT_EQ(facts_of(*unrouted->get_atom_netlist()).connections, facts_of(*khd_make_small_design(".")->get_atom_netlist()).connections);
}

TEST(DesignText, OperatingConditionsAndSupplyVoltagesReadBack) {
  auto state = khd_make_small_design(".");
  CDB_CHIP_DB_ENTRY& chip = *state->get_chip_entry();
  chip.set_nominal_core_voltage(950);
  chip.set_min_junction_temperature(-40);
  chip.set_max_junction_temperature(100);
  chip.set_configuration_vccio_level(DEV_VOLTAGE_1_8V);
  // The left region of one supply and the third place of the right region of another are set, so
  // supply, region and index each differ between the two.
  chip.get_power_supply_voltages().set(DEV_POWER_SUPPLY_VCCET, DEV_POWER_REGION_LEFT, 0, 1100);
  chip.get_power_supply_voltages().set(DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_RIGHT, 2, 0);  // 0 mV is a voltage
  std::string const text = khd_test_format(*state);
  std::string error;
  auto const read = khd_test_parse(text, &error);
  ASSERT_NE(read, nullptr) << error;
  CDB_CHIP_DB_ENTRY const& back = *read->get_chip_entry();
  EXPECT_EQ(back.get_nominal_core_voltage(), 950);
  EXPECT_EQ(back.get_min_junction_temperature(), -40);
  EXPECT_EQ(back.get_max_junction_temperature(), 100);
  EXPECT_EQ(back.get_configuration_vccio_level(), DEV_VOLTAGE_1_8V);
  CDB_SUPPLY_VOLTAGE_TABLE const& voltages = back.get_power_supply_voltages();
  EXPECT_EQ(voltages.get(DEV_POWER_SUPPLY_VCCET, DEV_POWER_REGION_LEFT, 0), 1100);
  // Setting index 2 makes the list three long. The places 0 and 1 before it were not set and read
  // as -1, which keeps them apart from the 0 mV that was.
  EXPECT_EQ(voltages.get(DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_RIGHT), (std::vector<int>{-1, -1, 0}));
  EXPECT_EQ(voltages.get(DEV_POWER_SUPPLY_VCCER, DEV_POWER_REGION_LEFT, 0), -1);
  EXPECT_EQ(khd_test_format(*read), text);
}

// Design files name ports by enumerator: a register's clock "DB_CLOCK" is its port 7,
// "clk"; a RAM's "DB_IPORT_PORT_A_DATA_IN" is port 83, which also reads as "DB_IPORT_83".
TEST(DesignText, PortsReadAtTheNumbersOfTheirEnumerators) {
  std::string const file = khd_design_file_path(khd_fixture_project("small"), "small", KHD_SNAPSHOT_FINAL);
  std::string const text = khd_test_read(file);
  ASSERT_NE(text.find(R"([9, "DB_CLOCK", 0])"), std::string::npos) << "the clock's fan-out to register q[0]";
  ASSERT_NE(text.find(R"("in": [["DB_IPORT_PORT_A_DATA_IN", 0])"), std::string::npos);
  // The same checks run on the stored text and on one where the port goes by its number. The
  // pattern was asserted to be there, so the second text really differs.
  for (std::string const& variant : {text, changed_text(text, R"([["DB_IPORT_PORT_A_DATA_IN", 0])",
                                                          R"([["DB_IPORT_83", 0])")}) {
    std::string error;
    auto const state = khd_test_parse(variant, &error);
    ASSERT_NE(state, nullptr) << error;
    CDB_ATOM_NODE* reg = atom_named(state->get_atom_netlist(), "q[0]");
    ASSERT_NE(reg, nullptr);
    CDB_ATOM_ITERM const* clock = reg->get_input_term_by_type(DB_CLOCK);
    ASSERT_NE(clock, nullptr);
    EXPECT_EQ(clock->get_port_type(), 7);
    EXPECT_STREQ(CDB_ATOM_NODE::static_get_input_port_string(reg->get_atom_type(), clock->get_port_type()), "clk");
    // DB_CLOCK0 is a port with a name close to DB_CLOCK. Null shows that the reader took the exact
    // enumerator and did not settle for a similar one.
    EXPECT_EQ(reg->get_input_term_by_type(DB_CLOCK0), nullptr);

    CDB_ATOM_NODE* ram = atom_named(state->get_atom_netlist(), "mem|ram_block");
    ASSERT_NE(ram, nullptr);
    CDB_ATOM_ITERM const* data = ram->get_input_term_by_type(DB_IPORT_PORT_A_DATA_IN);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->get_port_type(), 83);
    EXPECT_EQ(ram->get_input_term_by_type(DB_IPORT_37), nullptr);
    // Both variants are measured against the stored text, so the one read from "DB_IPORT_83" has
    // to be written with the longer name.
    EXPECT_EQ(khd_test_format(*state), text) << "written with the row's name";
  }
}

TEST(DesignText, AnOlderChipRecordLeavesTheOperatingConditionsUnset) {
  std::string const old = khd_test_read(khd_design_file_path(khd_fixture_project("small"), "small", KHD_SNAPSHOT_FINAL));
  // The test needs a file without these members. Should the fixture ever be rewritten with them,
  // this fails first and says why.
  ASSERT_EQ(old.find("core_voltage"), std::string::npos);
  std::string error;
  auto const read = khd_test_parse(old, &error);
  ASSERT_NE(read, nullptr) << error;
  CDB_CHIP_DB_ENTRY const& chip = *read->get_chip_entry();
  // -1 stands for a value that was not given. The text written at the end has to equal the old
  // one, so values that are unset may not be written as -1.
  EXPECT_EQ(chip.get_nominal_core_voltage(), -1);
  EXPECT_EQ(chip.get_min_junction_temperature(), -1);
  EXPECT_EQ(chip.get_max_junction_temperature(), -1);
  EXPECT_EQ(chip.get_configuration_vccio_level(), DEV_VOLTAGE_MULTIPLE);
  EXPECT_TRUE(chip.get_power_supply_voltages().cells().empty());
  EXPECT_EQ(khd_test_format(*read), old);
}

TEST(DesignText, SourceFileDirectoriesAreKeptRelativeToTheProject) {
  TEMP_DIR dir;
  std::string const project = dir.file("proj");
  KHD_PARTITION_STATE state("proj");
  state.set_snapshot(KHD_SNAPSHOT_FINAL);
  HDB_NAMESPACE& ns = *state.get_namespace();
  // Three places are covered: the project directory itself, which becomes an empty text, one below
  // it, which becomes relative and loses its last slash, and one outside it, which stays as it is.
  ns.add_source_file(HDB_SOURCE_FILE_TYPE_MIF, "a.mif", project);
  ns.add_source_file(HDB_SOURCE_FILE_TYPE_MIF, "b.mif", project + "/mem/");
  ns.add_source_file(HDB_SOURCE_FILE_TYPE_HEX, "c.hex", "/opt/ip");
  std::string const text = khd_test_format(state, project);
  EXPECT_NE(text.find("\"name\": \"a.mif\", \"directory\": \"\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"name\": \"b.mif\", \"directory\": \"mem\""), std::string::npos) << text;
  EXPECT_NE(text.find("\"name\": \"c.hex\", \"directory\": \"/opt/ip\""), std::string::npos) << text;

  // Read in another place, the files are found beside that project.
  std::string error;
  // The project directory is the last argument and is joined to the relative directories while
  // reading. The one outside the project must not be touched by the move.
  auto const moved = khd_test_parse(text, &error, {}, "moved.kdb", dir.file("elsewhere"));
  ASSERT_NE(moved, nullptr) << error;
  std::vector<std::string> paths;
  for (auto it = moved->get_namespace()->begin_source_file(); it != moved->get_namespace()->end_source_file(); ++it) {
    std::string path;
    (*it)->get_fullpath(path);
    paths.push_back(path);
  }
  EXPECT_EQ(paths, (std::vector<std::string>{dir.file("elsewhere/a.mif"), dir.file("elsewhere/mem/b.mif"), "/opt/ip/c.hex"}));
}

}  // namespace

namespace {

// Bad design texts: each is the small fixture changed in one place, and the error
// names the file, the line (and for malformed JSON the column) and the fault.
struct BAD_TEXT {
  char const* what;
  std::function<std::string(std::string)> change;
  std::string error;
};

// Gives a function that keeps copies of both texts and changes the first match. When the text to
// change is missing it fails the test and hands the input back, so a case that no longer fits the
// fixture is noticed instead of being tried on a good text.
std::function<std::string(std::string)> replace(std::string from, std::string to) {
  return [=](std::string text) {
    auto const at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
}

std::string lines(std::string const& text, std::size_t count) {
  std::size_t end = 0;
  for (std::size_t i = 0; i < count; ++i) end = text.find('\n', end) + 1;
  return text.substr(0, end);
}

// A term list of `count` terms of one port, indexes 0 up.
std::string many_terms(char const* port, unsigned count) {
  std::string list = "[";
  // The first term opens without a comma and the rest with one: two terms of port P give [["P",
  // 0], ["P", 1]]. The indexes all differ, so the list is refused for its length and not for a
  // repeated term.
  for (unsigned i = 0; i < count; ++i) list += (i ? ", [\"" : "[\"") + std::string(port) + "\", " + std::to_string(i) + "]";
  return list + "]";
}

// The small design with one more atom (line 26) of the type, holding the parameters.
std::function<std::string(std::string)> with_atom_17(std::string type, std::string params) {
  return [=](std::string text) {
    // The announced count, the new record and the end record change together. If one of them were
    // left behind, the load would be refused for the counts and the parameter would not be what is
    // tested.
    text = replace("\"atoms\": 16,", "\"atoms\": 17,")(text);
    return replace("{\"end\": 16}", "{\"atom\": 17, \"type\": \"" + type + "\", \"name\": \"x\", \"params\": {" +
                                        params + "}}\n{\"end\": 17}")(text);
  };
}

std::vector<BAD_TEXT> bad_texts() {
  return {
      {"two atoms with one name", replace("\"name\": \"dout[1]\"", "\"name\": \"dout[0]\""),
       "f.kdb:25: atom 16: instance name \"dout[0]\" is also the name of atom 14 (line 23)"},
      {"two atoms with one name, far apart",
       [](std::string t) {
         t = replace("\"name\": \"dout[1]\"", "\"name\": \"dout[0]\"")(t);
         return replace("{\"atom\": 14,", std::string(300, '\n') + "{\"atom\": 14,")(t);
       },
       "f.kdb:325: atom 16: instance name \"dout[0]\" is also the name of atom 14 (line 323)"},
      {"NUL in what an atom is implemented as",
       replace("\"type\": \"duskavel_ff\"", "\"type\": \"duskavel_ff\", \"implementation\": {\"type\": \"FF\\u0000X\"}"),
       "f.kdb:18: implementation type holds a NUL character"},
      {"NUL in an implementation mode",
       replace("\"type\": \"duskavel_ff\"", "\"type\": \"duskavel_ff\", \"implementation\": {\"mode\": \"\\u0000\"}"),
       "f.kdb:18: implementation mode holds a NUL character"},
      {"more inputs than an atom holds",
       replace("\"in\": [[\"DB_DATA_A\", 0], [\"DB_DATA_B\", 0]]", "\"in\": " + many_terms("DB_DATA_A", 65535)),
       "f.kdb:16: atom 7: more inputs than an atom holds (65535 slots)"},
      {"more outputs than an atom holds",
       replace("\"in\": [[\"DB_IPORT_PAD_DATAIN\", 0]]}\n{\"atom\": 15",
               "\"out\": " + many_terms("DB_OPORT_PAD_DATAOUT", 65536) + "}\n{\"atom\": 15"),
       "f.kdb:23: atom 14: more outputs than an atom holds (65535 slots)"},
      {"cut inside a line", [](std::string t) { return t.substr(0, t.find("\"atom\": 7") + 20); },
       "f.kdb:16:21: malformed JSON: A string is opened, but never closed."},
      {"cut inside a line, said truncated", [](std::string t) { return t.substr(0, t.find("\"atom\": 7") + 20); },
       "it is truncated"},
      {"cut before the end record", [](std::string t) { return lines(t, 25); },
       "f.kdb:26: the file ends before its \"end\" record: it is truncated"},
      {"cut after the header", [](std::string t) { return lines(t, 9); },
       "f.kdb:10: the file ends before its \"end\" record: it is truncated"},
      {"empty file", [](std::string) { return std::string(); }, "f.kdb:1: the file is empty"},
      {"fan-out to an atom the design lacks", replace("[[2, \"DB_IPORT_IBUF_DATAIN\", 0]]", "[[99, \"DB_IPORT_IBUF_DATAIN\", 0]]"),
       "f.kdb:10: atom 1: an output drives atom 99, which the design does not have"},
      {"fan-out to an atom the design lacks, after blank lines",
       [](std::string t) {
         t = replace("[[4, \"DB_IPORT_IBUF_DATAIN\", 0]]", "[[99, \"DB_IPORT_IBUF_DATAIN\", 0]]")(t);
         return replace("{\"atom\": 3,", std::string(1000, '\n') + "{\"atom\": 3,")(t);
       },
       "f.kdb:1012: atom 3: an output drives atom 99, which the design does not have"},
      {"fan-out to an input the atom lacks", replace("[[2, \"DB_IPORT_IBUF_DATAIN\", 0]]", "[[2, \"DB_DATA_A\", 0]]"),
       "f.kdb:10: atom 1: an output drives input DB_DATA_A[0] of atom 2, which that atom does not have"},
      {"input driven twice", replace("[[4, \"DB_IPORT_IBUF_DATAIN\", 0]]", "[[4, \"DB_IPORT_IBUF_DATAIN\", 0], [2, \"DB_IPORT_IBUF_DATAIN\", 0]]"),
       "f.kdb:12: atom 3: input DB_IPORT_IBUF_DATAIN[0] of atom 2 is driven twice"},
      {"constant input driven", replace("[[9, \"DB_DATA_IN\", 0]]", "[[9, \"DB_DATA_IN\", 0], [9, \"DB_IPORT_CLEAR\", 0]]"),
       "f.kdb:16: atom 7: input DB_IPORT_CLEAR[0] of atom 9 is tied to a constant and driven"},
      {"input listed twice", replace("[\"DB_DATA_A\", 0], [\"DB_DATA_B\", 0]", "[\"DB_DATA_A\", 0], [\"DB_DATA_A\", 0]"),
       "f.kdb:16: atom 7: input DB_DATA_A[0] is listed twice"},
      {"input listed twice among several indexes",
       replace("[\"DB_DATA_A\", 0], [\"DB_DATA_B\", 0]",
               "[\"DB_DATA_A\", 0], [\"DB_DATA_A\", 1], [\"DB_DATA_B\", 0], [\"DB_DATA_A\", 1]"),
       "f.kdb:16: atom 7: input DB_DATA_A[1] is listed twice"},
      {"output listed twice",
       replace("\"out\": [[\"DB_COMB_OUT\", 0, {\"routing\": [7, 8]",
               "\"out\": [[\"DB_COMB_OUT\", 0], [\"DB_COMB_OUT\", 0, {\"routing\": [7, 8]"),
       "f.kdb:16: atom 7: output DB_COMB_OUT[0] is listed twice"},
      {"unknown atom type", replace("\"duskavel_ff\"", "\"duskavel_fx\""),
       "f.kdb:18: atom 9: \"duskavel_fx\" is not an atom type"},
      {"atom type number out of range", replace("\"duskavel_ff\"", "\"99999\""),
       "f.kdb:18: atom 9: \"99999\" is not an atom type"},
      {"unknown port type", replace("[\"DB_DATA_A\", 0], [\"DB_DATA_B\", 0]", "[\"DB_DATA_Q\", 0], [\"DB_DATA_B\", 0]"),
       "f.kdb:16: an input's port type: \"DB_DATA_Q\" is not an input port type"},
      {"port type that differs from a long one in its middle only",
       replace("[[2, \"DB_IPORT_IBUF_DATAIN\", 0]]", "[[2, \"DB_IPORT_IXUF_DATAIN\", 0]]"),
       "f.kdb:10: a fan-out's port type: \"DB_IPORT_IXUF_DATAIN\" is not an input port type"},
      {"unknown implementation member", replace("\"type\": \"duskavel_ff\"", "\"type\": \"duskavel_ff\", \"implementation\": {\"kind\": 1}"),
       "f.kdb:18: atom 9: \"kind\" is not a member of implementation"},
      {"implementation that is not an object", replace("\"type\": \"duskavel_ff\"", "\"type\": \"duskavel_ff\", \"implementation\": 1"),
       "f.kdb:18: atom 9: implementation must be an object"},
      {"unknown parameter", replace("\"lut_mask\"", "\"lut_masque\""),
       "f.kdb:16: atom 7: \"lut_masque\" is not a parameter of duskavel_lcell_comb"},
      {"parameter of the wrong kind", replace("\"power_up_dont_care\": true", "\"power_up_dont_care\": 3"),
       "f.kdb:19: parameter power_up_dont_care must be true or false"},
      {"LUT mask that is not a list", replace("[6, \"0x6666666666666666\"]", "\"x\""),
       "f.kdb:16: atom 7: parameter lut_mask must be [inputs, \"0x<hex>\"]"},
      {"delay chain that is not a list",
       replace("[\"DB_DATA_A\", 0], [\"DB_DATA_B\", 0]", "[\"DB_DATA_A\", 0, {\"delay_chain\": 3}], [\"DB_DATA_B\", 0]"),
       "f.kdb:16: atom 7: delay_chain must be [type, index]"},
      {"LUT mask wider than its inputs", replace("[6, \"0x6666666666666666\"]", "[2, \"0x66\"]"),
       "f.kdb:16: atom 7: parameter lut_mask: the mask has bits above its 2 inputs"},
      {"JSON syntax error", replace("{\"atom\": 5, \"type\"", "{\"atom\": 5, type\""), "f.kdb:14:14: malformed JSON"},
      {"atoms out of order", replace("{\"atom\": 3,", "{\"atom\": 4,"),
       "f.kdb:12: atoms are numbered 1, 2 ... in file order: expected atom 3, found 4"},
      {"end count differs", replace("{\"end\": 16}", "{\"end\": 15}"),
       "f.kdb:26: the file holds 16 atoms, its netlist record says 16 and its end record 15"},
      {"more atoms than announced", replace("\"atoms\": 16", "\"atoms\": 15"),
       "f.kdb:25: atom 16: the netlist record announces only 15 atoms"},
      {"instance name that is no path", replace("{\"chip\"", "{\"instance_name\": \"a||b\", \"flags\": 4}\n{\"chip\""),
       "is not an instance path"},
      {"instance name flags out of range", replace("{\"chip\"", "{\"instance_name\": \"a\", \"flags\": -1}\n{\"chip\""),
       "flags"},
      {"partner that is no path", replace("{\"chip\"", "{\"instance_name\": \"a\", \"partner\": \"|b\"}\n{\"chip\""),
       "is not an instance path"},
      {"record after the end", [](std::string t) { return t + "{\"atom\": 17}\n"; },
       "f.kdb:27: a \"atom\" record follows the \"end\" record"},
      {"unknown atom member", replace("{\"atom\": 2, ", "{\"atom\": 2, \"colour\": 1, "),
       "f.kdb:11: atom 2: unknown member \"colour\""},
      {"unknown atom bit", replace("{\"atom\": 2, ", "{\"atom\": 2, \"bits\": [\"NOT_A_BIT\"], "),
       "f.kdb:11: atom 2: \"NOT_A_BIT\" is not an atom bit"},
      {"record not an object", replace("{\"end\": 16}", "[16]"), "f.kdb:26: a record must be a JSON object with members"},
      {"not a design file", replace("korvane design", "korvane netlist"),
       "f.kdb:1: not a design file: the format is \"korvane netlist\""},
      {"newer format", replace("\"version\": 1", "\"version\": 2"),
       "f.kdb:1: written in format version 2, newer than this software's 1"},
      {"unknown snapshot", replace("\"snapshot\": \"final\"", "\"snapshot\": \"later\""), "f.kdb:1: \"later\" is not a snapshot"},
      {"records out of order", replace("{\"namespace\"", "{\"chip\": \"x\"}\n{\"namespace\""),
       "f.kdb:2: expected a \"namespace\" record, found \"chip\""},
      {"unknown settings variable", replace("\"assignment\": \"DEVICE\"", "\"assignment\": \"DEVISE\""),
       "f.kdb:4: \"DEVISE\" is not a settings variable"},
      {"unknown source-file type", replace("\"source_file\": \"VERILOG\"", "\"source_file\": \"COBOL\""),
       "f.kdb:6: \"COBOL\" is not a source-file type"},
      {"unknown family", replace("\"user_family\": \"Duskavel\"", "\"user_family\": \"Duskwood\""),
       "f.kdb:8: \"Duskwood\" is not a device family"},
      {"unknown part", replace("\"part\": \"DUS-D4-F484-C6\"", "\"part\": \"DUS-D9\""),
       "f.kdb:8: \"DUS-D9\" is not a part of the device catalogue"},
      {"a part of another family", replace("\"part\": \"DUS-D4-F484-C6\"", "\"part\": \"WYV-A5-F484-C6\""),
       "f.kdb:8: the part \"WYV-A5-F484-C6\" is of family \"Wyvrel\", not of the user family \"Duskavel\""},
      {"a user family other than the part's", replace("\"user_family\": \"Duskavel\"", "\"user_family\": \"GENERIC\""),
       "f.kdb:8: the part \"DUS-D4-F484-C6\" is of family \"Duskavel\", not of the user family \"GENERIC\""},
      {"a base family other than the part's", replace("\"base_family\": \"Duskavel\"", "\"base_family\": \"Wyvrel\""),
       "f.kdb:8: the base family \"Wyvrel\" is not \"Duskavel\", the base family of \"Duskavel\""},
      {"configuration I/O level that names no voltage",
       replace("\"base_family\": \"Duskavel\"", "\"base_family\": \"Duskavel\", \"configuration_vccio\": \"1.9V\""),
       "f.kdb:8: \"1.9V\" is not a voltage of the device catalogue"},
      {"core voltage that is a text",
       replace("\"base_family\": \"Duskavel\"", "\"base_family\": \"Duskavel\", \"core_voltage\": \"900\""),
       "f.kdb:8: core_voltage must be a whole number"},
      {"supply voltage of a supply out of range",
       replace("\"base_family\": \"Duskavel\"", "\"base_family\": \"Duskavel\", \"supply_voltages\": [[773, 0, [900]]]"),
       "f.kdb:8: a supply 773 is out of range 0 to 772"},
      {"supply voltage that is not a triple",
       replace("\"base_family\": \"Duskavel\"", "\"base_family\": \"Duskavel\", \"supply_voltages\": [[30, 1]]"),
       "f.kdb:8: a supply voltage must be [supply, region, [millivolts ...]]"},
      {"box term outside a box", replace("{\"atom\": 2, ", "{\"atom\": 2, \"box_input\": [\"DB_DATA_IN\", 0], "),
       "f.kdb:11: atom 2: a box term belongs to one port atom (type hier_boundary_port) in its box"},
      {"instance path with an empty name", replace("\"name\": \"din[0]\"", "\"name\": \"din||0\""),
       "f.kdb:12: \"din||0\" is not an instance path: it has an empty name in it"},
      {"netlist name that climbs out of a directory",
       replace("{\"netlist\": \"\"", "{\"netlist\": \"x/../../../outside/victim\""),
       "f.kdb:9: \"x/../../../outside/victim\" cannot name the netlist: the name of a hierarchy instance holds no '/' "
       "or control character and is not \".\" or \"..\""},
      {"netlist name of a parent directory", replace("{\"netlist\": \"\"", "{\"netlist\": \"top|..\""),
       "f.kdb:9: \"top|..\" cannot name the netlist"},
      {"netlist name with a control character", replace("{\"netlist\": \"\"", "{\"netlist\": \"top|a\\nb\""),
       "f.kdb:9: \"top|a\\nb\" cannot name the netlist"},
      {"in_box that is no box", replace("{\"atom\": 2, ", "{\"atom\": 2, \"in_box\": 1, "),
       "f.kdb:11: atom 2: in_box 1 is not a black box"},
      // Values the writer never writes: refused at load, so that no check meets them.
      {"a clock outside its enumeration", with_atom_17("duskavel_mac", "\"ax_clock\": 9"),
       "f.kdb:26: atom 17: parameter ax_clock: 9 is not one of its enumerated values"},
      {"an operation mode outside its enumeration", with_atom_17("duskavel_mac", "\"operation_mode\": 9999"),
       "f.kdb:26: atom 17: parameter operation_mode: 9999 is not one of its enumerated values"},
      {"a RAM block type that is a catalogue word of no block type",
       with_atom_17("duskavel_ram", "\"ram_block_type\": \"single_port\""),
       "f.kdb:26: atom 17: parameter ram_block_type: \"single_port\" is not one of its enumerated values"},
      {"a target RAM block type that is no block type",
       with_atom_17("duskavel_ram", "\"target_ram_block_type\": \"arithmetic\""),
       "f.kdb:26: atom 17: parameter target_ram_block_type: \"arithmetic\" is not one of its enumerated values"},
      {"a RAM block type number of no block type", with_atom_17("duskavel_ram", "\"ram_block_type\": 4"),
       "f.kdb:26: atom 17: parameter ram_block_type: 4 is not one of its enumerated values"},
      {"a clock type outside its enumeration", with_atom_17("duskavel_clkbuf", "\"clock_type\": 1000"),
       "f.kdb:26: atom 17: parameter clock_type: 1000 is not one of its enumerated values"},
      {"a silicon revision no device has", with_atom_17("duskavel_hssi_pma_cdr_pll", "\"silicon_rev\": 255"),
       "f.kdb:26: atom 17: parameter silicon_rev: 255 is not one of its enumerated values"},
      {"a time finer than the exact type holds",
       with_atom_17("veltronav_pll", "\"reference_clock_frequency\": [1e-18, 1]"),
       "f.kdb:26: atom 17: parameter reference_clock_frequency: the amount 1e-18 cannot be held exactly"},
      {"a unit that is no unit", with_atom_17("veltronav_pll", "\"phase_shift\": [1, 99]"),
       "f.kdb:26: atom 17: parameter phase_shift: 99 is not a unit of time, frequency or data rate"},
      {"the smallest unit number", with_atom_17("veltronav_pll", "\"phase_shift\": [1, -2147483648]"),
       "f.kdb:26: atom 17: parameter phase_shift: -2147483648 is not a unit of time, frequency or data rate"},
  };
}

// A hierarchy design with atoms after its boxes, refused at its last fan-out: the reader
// tears down what it built (box terms freed before the ports in the boxes) and reports.
TEST(DesignText, ARefusedHierarchyWithAtomsAfterItsBoxesIsTornDownWithTheError) {
  std::string text = khd_test_read(khd_design_file_path(khd_fixture_project("hierarchy"), "hierarchy", KHD_SNAPSHOT_FINAL));
  // The header first announces 32 atoms to match the 20 added below. With the old count the load
  // would stop at atom 13 and not get as far as the fan-out.
  text = replace("\"atoms\": 12,", "\"atoms\": 32,")(text);
  std::string after;
  // Atoms 13 to 32 are good but for the last one, which drives atom 40 in a design of 32. By then
  // the boxes and all the atoms are built and have to be taken down again.
  for (int id = 13; id <= 32; ++id)
    after += "{\"atom\": " + std::to_string(id) + ", \"type\": \"wyvrel_lcell_comb\", \"name\": \"after" +
             std::to_string(id) + "\", \"in\": [[\"DB_DATA_A\", 0]]" +
             (id == 32 ? ", \"out\": [[\"DB_COMB_OUT\", 0, {\"fanout\": [[40, \"DB_DATA_A\", 0]]}]]" : "") + "}\n";
  text = replace("{\"end\": 12}", after + "{\"end\": 32}")(text);
  std::string error;
  EXPECT_EQ(khd_test_parse(text, &error, {}, "f.kdb"), nullptr);
  EXPECT_EQ(error.rfind("f.kdb:38: ", 0), 0u) << error;
}

// Values of their enumerations and times the exact type holds read, in both shapes.
TEST(DesignText, ValuesWithinTheirEnumerationAndExactTimesRead) {
  // Uses the same helper as the refused cases, with values that are allowed. So it is the value
  // that gets those texts refused and not the added atom.
  std::string const good = khd_test_read(khd_design_file_path(khd_fixture_project("small"), "small", KHD_SNAPSHOT_FINAL));
  std::string error;
  EXPECT_NE(khd_test_parse(with_atom_17("duskavel_mac", "\"ax_clock\": 4, \"operation_mode\": 2")(good), &error), nullptr)
      << error;
  // The first amount has as many digits as a double can tell apart, and the second is a small
  // fraction. Both have an exact form, unlike the 1e-18 that is refused.
  EXPECT_NE(khd_test_parse(with_atom_17("veltronav_pll", "\"reference_clock_frequency\": [33.333333333333336, 9], "
                                                         "\"phase_shift\": [0.001, 1]")(good),
                           &error),
            nullptr)
      << error;
}

TEST(DesignText, BadTextIsRefusedNamingFileLineAndFault) {
  std::string const good = khd_test_read(khd_design_file_path(khd_fixture_project("small"), "small", KHD_SNAPSHOT_FINAL));
  // The unchanged text must load, or each refusal below could have another cause than the change
  // made.
  ASSERT_NE(khd_test_parse(good), nullptr);
  for (BAD_TEXT const& bad : bad_texts()) {
    SCOPED_TRACE(bad.what);
    std::string error;
    // `change` takes its text by value, so each case works on a copy and `good` stays whole for
    // the next. The file is called f.kdb here, and the expected messages begin with that name.
    EXPECT_EQ(khd_test_parse(bad.change(good), &error, {}, "f.kdb"), nullptr);
    // Searched for and not compared whole, so a case may give just the part that matters, such as
    // "it is truncated" at the end of a longer message.
    EXPECT_NE(error.find(bad.error), std::string::npos) << error;
  }
}

}  // namespace
