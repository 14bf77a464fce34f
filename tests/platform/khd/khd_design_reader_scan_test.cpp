// The design reader's two ways of decoding an atom record ahead: a line the scanner
// takes must be one the parser takes, decoded to the same records.
#include <gtest/gtest.h>

#include "cdb/cdb_atom_node.h"
#include "hdb/hdb_instance_name.h"
#include "khd/khd_design_file.h"
#include "khd/khd_file_io.h"
#include "khd/khd_synthetic_design.h"
#include "khd_design_reader.h"
#include "khd_test_support.h"

namespace {

using khd_reader::LINE_BATCH;
using khd_reader::LINE_DECODER;

// The lines of a text decoded one way, the text held as the reader holds it (zero padding
// after it).
struct DECODED_TEXT {
  // The decoder is a temporary, so whatever it remembers from one line to the next starts afresh
  // for each text and no test case can lean on the lines of another. The batch is bounded to the
  // text's size before decoding, without the padding, and a single call takes all its lines.
  DECODED_TEXT(std::string_view text, LINE_DECODER::WAYS ways) {
    buffer.assign(text);
    batch.end = text.size();
    LINE_DECODER(ways).decode(buffer.view(), batch);
  }
  std::size_t decoded_lines() const {
    // A refused line still has an entry in the records, with its flag unset, so the size of the
    // list would count refused lines too. The flags have to be counted instead.
    return static_cast<std::size_t>(std::count_if(batch.records.begin(), batch.records.end(),
                                                  [](auto const& line) { return line.decoded; }));
  }
  KHD_FILE_BUFFER buffer;
  LINE_BATCH batch;
};

// Decoded both ways and scanned first: the same records as parsing alone, and the scanner
// takes every line the parser takes.
void expect_scanned_as_parsed(std::string const& text) {
  // The text is decoded from scratch three times, each into a batch of its own. The parser alone
  // is the reference here: the scanner alone shows what it takes without help, and the two
  // together show that handing a line over from one to the other changes nothing.
  DECODED_TEXT const parsed(text, LINE_DECODER::PARSE_ONLY);
  DECODED_TEXT const scanned(text, LINE_DECODER::SCAN_ONLY);
  DECODED_TEXT const both(text, LINE_DECODER::SCAN_THEN_PARSE);
  // Two batches with nothing decoded would also compare equal, so the reference must have taken at
  // least one line for the checks below to mean anything. Callers therefore need to pass a text
  // with at least one valid atom record.
  EXPECT_GT(parsed.decoded_lines(), 0u);
  // The counts are compared with each other and not with the number of lines, since a text may
  // hold lines that both ways refuse, such as a design's end record or a record with an unknown
  // port.
  EXPECT_EQ(scanned.decoded_lines(), parsed.decoded_lines());
  EXPECT_TRUE(scanned.batch == parsed.batch);
  EXPECT_TRUE(both.batch == parsed.batch);
}

// This is the test of whole designs as the writer spells them. A change to the writer's spacing or
// member order that the scanner does not follow shows up here as a lower scanned count, although
// the parser would still read the design correctly.
TEST(DesignLineScan, TheWritersLinesAreScannedToTheParsersRecords) {
  KHD_SYNTHETIC_DESIGN_OPTIONS options;
  // Both the size and the seed are fixed, so a failure comes back on the next run with the same
  // atoms.
  options.atoms = 2000;
  options.seed = 5;
  {
    SCOPED_TRACE("synthetic");
    expect_scanned_as_parsed(khd_test_format(*khd_make_synthetic_design(options)));
  }
  // The fixtures are design files read from disk, at their final snapshot, so they cover records
  // that the synthetic generator may not produce.
  for (std::string const project : {"small", "hierarchy"}) {
    SCOPED_TRACE(project);
    expect_scanned_as_parsed(khd_test_read(khd_design_file_path(khd_fixture_project(project), project, KHD_SNAPSHOT_FINAL)));
  }
}

// A record of the writer's shape holding every member and attribute the scanner reads.
std::string const FULL =
    R"({"atom": 7, "type": "duskavel_lutram", "name": "top|mem|lut_6", "hidden": true, "locked": false, )"
    R"("location": [-3, 624], "implementation": {"register_kind": 394}, "params": {"init_file": "ram_init.mif", "logical_ram_depth": 4}, )"
    R"("in": [["DB_IPORT_PORT_A_ADDRESS", 0], ["DB_IPORT_PORT_A_ADDRESS", 1, {"inverted": true, "constant": true}], )"
    R"(["DB_CLOCK0", 0, {"usage": "DB_CLOCK1", "delay_chain": [2, -1], "global": -3, "hidden": false, "special": true}]], )"
    R"("out": [["DB_PORT_B_DATA_OUT", 0, {"usage": "DB_PORT_B_DATA_OUT", "name_id": 4294967295, "hidden": true, )"
    R"("inverted": false, "primary": true, "observable": true, "routing": [0, 976536, 4294967295], )"
    R"("fanout": [[8, "DB_DATA_F", 0], [4294967295, "DB_IPORT_PORT_A_DATA_IN", 65535]]}], ["DB_PORT_B_DATA_OUT", 1]]})";

// FULL with its first `from` replaced by `to`.
std::string changed(std::string const& from, std::string const& to) {
  // The edit is made on a copy, and it touches the first match alone. This matters for text that
  // FULL holds more than once: "hidden": true stands both on the atom and on its first output, and
  // the cases that replace it change the atom's member.
  std::string text = FULL;
  std::size_t const at = text.find(from);
  // A pattern that is no longer in FULL would leave the record as it was and make a case test the
  // wrong thing, so it is reported. The check is an EXPECT because the ASSERT macros return
  // without a value and cannot be used in a function that returns a string.
  EXPECT_NE(at, std::string::npos) << from;
  // Calling replace with npos as its position would throw and end the whole test, so the unchanged
  // record is returned after the failure has been reported.
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// A record of the type by number whose parameters are of other kinds.
std::string pll(std::string const& params) { return R"({"atom": 1, "type": "3", "params": {)" + params + "}}"; }

// The two flags allow three outcomes: both take the line, the parser alone takes it, or neither
// does. A case with scanned true and parsed false would contradict the rule under test, as the
// scanner may be stricter than the parser but never looser.
struct LINE_CASE {
  char const* what;
  // This is a std::string and not a character pointer because some cases put zero bytes inside a
  // member's name. A C string would end at the first of them and the rest of the record would be
  // lost.
  std::string line;
  bool scanned;  // the scanner takes it
  bool parsed;   // the parser takes it
};

// Lines the parser alone takes are valid records spelled otherwise than the writer does, for
// instance with other spacing, another member order, escapes or minus zero. Refusing them in the
// scanner costs a second look and no data. A new case belongs here whenever the scanner learns a
// new member, attribute or kind of number.
TEST(DesignLineScan, ALineIsScannedOnlyWhenTheParserMakesTheSameRecordsOfIt) {
  // Many cases come in pairs around a limit. A mask of 2 inputs has 4 bits, so 0xf fits and 0x1f,
  // which sets a fifth, is refused. A number of 18 digits is scanned, while one of 19 is left to
  // the parser. A parameter given twice is accepted, unlike a member or attribute given twice.
  // Literals such as "lut\x01" "6" are split in two because a hex escape takes in all the hex
  // digits after it, and would otherwise swallow the 6.
  LINE_CASE const cases[] = {
      {"every member and attribute", FULL, true, true},
      {"a lut mask", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0xcd202865ab23425d"]}})", true, true},
      {"a lut mask of a few inputs", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [2, "0xf"]}})", true, true},
      {"a lut mask in capitals", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0xCD202865AB23425D"]}})", true, true},
      {"a lut mask of seventeen digits", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0x0cd202865ab23425d"]}})", true, true},
      {"a lut mask with a digit not hex", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0xcd20g865ab23425d"]}})", false, false},
      {"a lut mask with no digits", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0x"]}})", false, false},
      {"a lut mask above 64 bits", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0x1cd202865ab23425d"]}})", false, false},
      {"mask bits above the inputs' reach", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [2, "0x1f"]}})", false, false},
      {"an enumerated value by name", R"({"atom": 1, "type": "wyvrel_lcell_comb", "params": {"extended_lut": "extended_lut"}})", true, true},
      {"an enumerated value by number", R"({"atom": 1, "type": "wyvrel_lcell_comb", "params": {"extended_lut": 0}})", true, true},
      {"an enumerated value no name gives", R"({"atom": 1, "type": "wyvrel_lcell_comb", "params": {"extended_lut": "nothing"}})", false, false},
      {"a parameter given twice", changed(R"("logical_ram_depth": 4)", R"("logical_ram_depth": 4, "logical_ram_depth": 5)"), true, true},
      {"empty lists and attributes", R"({"atom": 1, "type": "duskavel_ff", "params": {}, "in": [], "out": [["DB_REG_OUT", 0, {}]]})", true, true},
      {"an empty name", changed(R"("top|mem|lut_6")", R"("")"), true, true},
      {"a name with an empty part", changed("top|mem|lut_6", "top||lut_6"), false, false},
      {"spaces the writer does not give", changed(R"("atom": 7, )", R"( "atom" :7 ,	)"), false, true},
      {"space before the record", " " + FULL, false, true},
      {"space after the record", FULL + "  ", false, true},
      {"members in another order", changed(R"("type": "duskavel_lutram", "name": "top|mem|lut_6")", R"("name": "top|mem|lut_6", "type": "duskavel_lutram")"), false, true},
      {"inputs after outputs", R"({"atom": 1, "type": "duskavel_ff", "out": [["DB_REG_OUT", 0]], "in": [["DB_DATA_IN", 0]]})", false, true},
      {"a member given twice", changed(R"("hidden": true, )", R"("hidden": true, "hidden": true, )"), false, false},
      {"an attribute given twice", changed(R"("inverted": true, "constant")", R"("inverted": true, "inverted": true, "constant")"), false, false},
      {"an unknown member", changed(R"("hidden": true, )", R"("colour": 1, )"), false, false},
      {"a member's name run on", changed(R"("hidden": true)", R"("hiddenly": true)"), false, false},
      {"a member's name of nine bytes", changed(R"("location")", R"("locations")"), false, false},
      {"a member's name and a zero byte", changed(R"("hidden": true)", std::string("\"hidden", 7) + '\0' + R"(": true)"), false, false},
      {"a member's name padded to eight bytes", changed(R"("name": )", "\"name" + std::string(4, '\0') + R"(": )"), false, false},
      {"a member's name with an escape", changed(R"("hidden": true)", R"("hidd\u0065n": true)"), false, true},
      {"an empty member name", changed(R"("hidden": true)", R"("": true)"), false, false},
      {"an unknown attribute", changed(R"("inverted": true, "constant")", R"("shade": true, "constant")"), false, false},
      {"an unknown parameter", changed(R"("logical_ram_depth")", R"("logical_ram_height")"), false, false},
      {"an output's name", changed(R"({"usage": "DB_PORT_B_DATA_OUT", )", R"({"name": "top|q", )"), false, false},
      {"a register kind of 0", changed(R"("register_kind": 394)", R"("register_kind": 0)"), false, false},
      {"a register kind beyond 32 bits", changed(R"("register_kind": 394)", R"("register_kind": 2147483648)"), false, false},
      {"a register kind as text", changed(R"("register_kind": 394)", R"("register_kind": "394")"), false, false},
      {"an implementation of more than a register kind", changed(R"("register_kind": 394)", R"("register_kind": 394, "physical": 2)"), false, false},
      {"an implementation of another member", changed(R"("register_kind": 394)", R"("physical": 2)"), false, false},
      {"an empty implementation", changed(R"({"register_kind": 394})", "{}"), false, false},
      {"an implementation before the location", changed(R"("location": [-3, 624], "implementation": {"register_kind": 394})", R"("implementation": {"register_kind": 394}, "location": [-3, 624])"), false, true},
      {"an implementation given twice", changed(R"("implementation": {"register_kind": 394}, )", R"("implementation": {"register_kind": 394}, "implementation": {"register_kind": 394}, )"), false, false},
      {"an input listed twice", changed(R"(["DB_IPORT_PORT_A_ADDRESS", 1, )", R"(["DB_IPORT_PORT_A_ADDRESS", 0, )"), false, false},
      {"an unknown port", changed(R"("DB_DATA_F")", R"("DB_DATA_Z")"), false, false},
      {"no type", R"({"atom": 1, "name": "a"})", false, false},
      {"an unknown type", changed(R"("duskavel_lutram")", R"("duskavel_teapot")"), false, false},
      {"atom not first", R"({"type": "duskavel_ff", "atom": 1})", false, false},
      {"atom zero", changed(R"("atom": 7)", R"("atom": 0)"), false, false},
      {"minus zero", changed("[-3, 624]", "[-0, 624]"), false, true},
      {"a real with a point", changed("[-3, 624]", "[-3, 624.0]"), false, false},
      {"a real with an exponent", changed("[-3, 624]", "[-3, 6e2]"), false, false},
      {"a leading zero", changed("[-3, 624]", "[-3, 0624]"), false, false},
      {"a lone minus", changed("[-3, 624]", "[-, 624]"), false, false},
      {"a number above 64 bits", changed("[-3, 624]", "[-3, 100000000000000000000]"), false, false},
      {"a 64-bit number of 18 digits", pll(R"("vco_frequency_hz": 999999999999999999)"), true, true},
      {"a 64-bit number of 19 digits", pll(R"("vco_frequency_hz": 1000000000000000000)"), false, true},
      {"a 64-bit number above the signed range", pll(R"("vco_frequency_hz": 18446744073709551615)"), false, true},
      {"a negative 64-bit number", pll(R"("vco_frequency_hz": -5)"), false, false},
      {"a whole number at its least", pll(R"("duty_cycle": -2147483648)"), true, true},
      {"a whole number beyond its kind", pll(R"("duty_cycle": 2147483648)"), false, false},
      {"a text parameter", pll(R"("clock_name": "clk", "duty_cycle": 50)"), true, true},
      {"a parameter of a kind not decoded ahead", pll(R"("phase_shift": 5)"), false, false},
      {"a location beyond 32 bits", changed("[-3, 624]", "[-3, 2147483648]"), false, false},
      {"a routing element beyond 32 bits", changed("976536", "4294967296"), false, false},
      {"an index beyond 16 bits", changed(R"("DB_IPORT_PORT_A_DATA_IN", 65535)", R"("DB_IPORT_PORT_A_DATA_IN", 65536)"), false, false},
      {"a negative index", changed(R"(["DB_CLOCK0", 0, )", R"(["DB_CLOCK0", -1, )"), false, false},
      {"a negative routing element", changed("976536", "-976536"), false, false},
      {"a negative fan-out target", changed(R"([8, "DB_DATA_F", 0])", R"([-8, "DB_DATA_F", 0])"), false, false},
      {"a fan-out index of minus zero", changed(R"([8, "DB_DATA_F", 0])", R"([8, "DB_DATA_F", -0])"), false, true},
      {"a fan-out index of another digit", changed(R"([8, "DB_DATA_F", 0])", R"([8, "DB_DATA_F", 7])"), true, true},
      {"a fan-out index of two digits", changed(R"([8, "DB_DATA_F", 0])", R"([8, "DB_DATA_F", 17])"), true, true},
      {"a fan-out index with a leading zero", changed(R"([8, "DB_DATA_F", 0])", R"([8, "DB_DATA_F", 07])"), false, false},
      {"a fan-out index and a fourth item", changed(R"([8, "DB_DATA_F", 0])", R"([8, "DB_DATA_F", 0, 1])"), false, false},
      {"a fan-out index as text", changed(R"([8, "DB_DATA_F", 0])", R"([8, "DB_DATA_F", "0"])"), false, false},
      {"a number as text", changed(R"("logical_ram_depth": 4)", R"("logical_ram_depth": "4")"), false, false},
      {"an escape", changed("top|mem|lut_6", R"(top|mem|lut\u005f6)"), false, true},
      {"an escaped quote", changed("top|mem|lut_6", R"(top|mem|lut\"6)"), false, true},
      {"text beyond ASCII", changed("top|mem|lut_6", "top|mem|l\xc3\xbct_6"), false, true},
      {"text that is not UTF-8", changed("top|mem|lut_6", "top|mem|l\xfft_6"), false, false},
      {"a control byte in a text", changed("top|mem|lut_6", "top|mem|lut\x01" "6"), false, false},
      {"the last byte of ASCII", changed("top|mem|lut_6", "top|mem|lut\x7f" "6"), true, true},
      {"a name past sixteen bytes", changed("top|mem|lut_6", "top|memory_block|lut_6"), true, true},
      {"an escaped quote past sixteen bytes", changed("top|mem|lut_6", R"(top|memory_block|lut\"6)"), false, true},
      {"a control byte past sixteen bytes", changed("top|mem|lut_6", "top|memory_block|lut\x01" "6"), false, false},
      {"a member's name in capitals", changed(R"("hidden": true)", R"("Hidden": true)"), false, false},
      {"a member's name sharing a first letter, run on", changed(R"("locked": false)", R"("locker": false)"), false, false},
      {"a member without a space after its colon", changed(R"("location": [)", R"("location":[)"), false, true},
      {"a routing key run on", changed(R"("routing": [)", R"("routings": [)"), false, false},
      {"a fan-out key spaced otherwise", changed(R"("fanout": [)", R"("fanout" : [)"), false, true},
      {"routing given twice", changed(R"("routing": [0, 976536, 4294967295], )", R"("routing": [0], "routing": [1], )"), false, false},
      {"fan-outs before routing", changed(R"("routing": [0, 976536, 4294967295], "fanout": [[8, "DB_DATA_F", 0], [4294967295, "DB_IPORT_PORT_A_DATA_IN", 65535]])",
                                          R"("fanout": [[8, "DB_DATA_F", 0]], "routing": [0])"), true, true},
      {"an unknown output port", changed(R"(["DB_PORT_B_DATA_OUT", 1]])", R"(["DB_PORT_B_DATA_OUX", 1]])"), false, false},
      {"an unknown input port", changed(R"(["DB_CLOCK0", 0, )", R"(["DB_CLOCKZ", 0, )"), false, false},
      {"an unknown fan-out port of fifteen bytes", changed(R"("DB_DATA_F")", R"("DB_DATA_FFFFFFF")"), false, false},
      {"an unknown fan-out port of sixteen bytes", changed(R"("DB_DATA_F")", R"("DB_DATA_FFFFFFFF")"), false, false},
      {"a lut mask with a byte above ASCII", R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0xcd2)" "\xc3\xa9" R"("]}})", false, false},
      {"null", changed(R"("hidden": true)", R"("hidden": null)"), false, false},
      {"a literal run on", changed(R"("hidden": true)", R"("hidden": truer)"), false, false},
      {"a literal cut short", changed(R"("hidden": true)", R"("hidden": tru)"), false, false},
      {"a trailing comma", changed(R"(["DB_PORT_B_DATA_OUT", 1]])", R"(["DB_PORT_B_DATA_OUT", 1], ])"), false, false},
      {"text after the record", FULL + " {}", false, false},
      {"a record cut short", FULL.substr(0, FULL.size() - 1), false, false},
      {"a record cut in a text", FULL.substr(0, FULL.find("lut_6")), false, false},
      {"not a record", R"(["atom", 1])", false, false},
      {"another record", R"({"end": 1})", false, false},
  };
  for (LINE_CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    DECODED_TEXT const scanned(c.line, LINE_DECODER::SCAN_ONLY);
    DECODED_TEXT const parsed(c.line, LINE_DECODER::PARSE_ONLY);
    DECODED_TEXT const both(c.line, LINE_DECODER::SCAN_THEN_PARSE);
    // Even a line that is refused, or is not a record at all, has one entry. The checks below
    // index that entry, so the test has to stop here if it is absent.
    ASSERT_EQ(scanned.batch.records.size(), 1u);
    EXPECT_EQ(scanned.batch.records[0].decoded, c.scanned);
    EXPECT_EQ(parsed.batch.records[0].decoded, c.parsed);
    // This holds for all three outcomes. When the scanner gives up, the parser must start from the
    // batch as it stood before the line, or terms of the abandoned attempt would be left in front
    // of its own.
    EXPECT_TRUE(both.batch == parsed.batch);
    if (c.scanned) {
      EXPECT_TRUE(scanned.batch == parsed.batch);
    } else {  // the line leaves nothing behind
      // Some cases fail very late. FULL without its last brace has had its inputs, outputs,
      // parameters and fan-outs read by the time the end is missed, so the scanner has to take
      // back all it appended and not just leave the flag unset.
      EXPECT_TRUE(scanned.batch.atoms.empty() && scanned.batch.terms.empty() && scanned.batch.params.empty() &&
                  scanned.batch.fanouts.empty() && scanned.batch.routing.empty() && scanned.batch.texts.empty());
    }
  }
}

// An input list of the same text as the last one of its atom type is taken whole: lines
// around it whose lists differ a little, or whose type differs, decode as parsed.
TEST(DesignLineScan, AnInputListRepeatedDecodesAsParsed) {
  // The output list is the same on all these lines, which leaves the atom type and the input list
  // as the only differences that matter between them.
  auto const line = [](int id, std::string const& type, std::string const& inputs) {
    return R"({"atom": )" + std::to_string(id) + R"(, "type": ")" + type + R"(", "in": )" + inputs +
           R"(, "out": [["DB_COMB_OUT", 0]]})" + "\n";
  };
  std::string const two = R"([["DB_DATA_A", 0], ["DB_CLOCK0", 0]])";
  std::string const text = line(1, "duskavel_lcell_comb", two) + line(2, "duskavel_lcell_comb", two) +
                           line(3, "duskavel_lutram", two) + line(4, "duskavel_lcell_comb", two) +
                           line(5, "duskavel_lcell_comb", R"([["DB_DATA_A", 0], ["DB_CLOCK0", 0], ["DB_DATA_B", 0]])") +
                           line(6, "duskavel_lcell_comb", R"([["DB_DATA_A", 0], ["DB_CLOCK0", 1]])") +
                           line(7, "duskavel_lcell_comb", R"([["DB_DATA_A", 0, {"inverted": true}], ["DB_CLOCK0", 0]])") +
                           line(8, "duskavel_lcell_comb", R"([["DB_DATA_A", 0]])") + line(9, "duskavel_lcell_comb", two) +
                           line(10, "duskavel_lcell_comb", R"([["DB_DATA_A", 0], ["DB_DATA_A", 0]])") +
                           line(11, "duskavel_lcell_comb", two);
  expect_scanned_as_parsed(text);
  DECODED_TEXT const scanned(text, LINE_DECODER::SCAN_ONLY);
  EXPECT_EQ(scanned.decoded_lines(), 10u);  // all but the list giving an input twice
  khd_reader::DECODED_ATOM const& lutram = scanned.batch.atoms[2];
  EXPECT_NE(scanned.batch.terms[lutram.first_iterm + 1].slot, scanned.batch.terms[scanned.batch.atoms[1].first_iterm + 1].slot);
}

// Types named again, in turn, by number, or by a name that runs a known one on: each line
// decodes as parsed, to the type its name gives.
TEST(DesignLineScan, TypesNamedAgainDecodeAsParsed) {
  // Names come back after others have been seen in between, and "3" gives a type by its number.
  // The name run on shares all of a known name's bytes and has one more, so comparing just the
  // known name's length would wrongly accept it.
  char const* const types[] = {"duskavel_lcell_comb", "duskavel_ff",          "duskavel_lutram",
                               "duskavel_io_ibuf",    "duskavel_io_obuf",     "3",
                               "duskavel_lcell_comb", "duskavel_lcell_combs", "duskavel_io_ibuf",
                               "duskavel_ff"};
  std::string text;
  for (std::size_t i = 0; i < std::size(types); ++i)
    text += R"({"atom": )" + std::to_string(i + 1) + R"(, "type": ")" + types[i] + "\"}\n";
  expect_scanned_as_parsed(text);
  DECODED_TEXT const scanned(text, LINE_DECODER::SCAN_ONLY);
  EXPECT_EQ(scanned.decoded_lines(), std::size(types) - 1);  // all but the name run on
  // The type is looked up by the atom's id and not by its position, because the refused eighth
  // line leaves no atom. The atom with id 9 is at position 7, and its type is types[8].
  for (khd_reader::DECODED_ATOM const& atom : scanned.batch.atoms)
    EXPECT_EQ(atom.primitive, khd_format::primitive_by_name(types[atom.id - 1])) << types[atom.id - 1];
}

// A LUT mask's digits read as the number they spell, whatever their case and leading zeros.
TEST(DesignLineScan, ALutMaskIsTheNumberItsDigitsSpell) {
  struct MASK_CASE {
    char const* digits;
    std::uint64_t value;
  };
  // The values cover both cases of letter, leading zeros beyond sixteen digits, and lengths on
  // either side of eight. The nine digits 1cd202865 must give 0x1cd202865: the first digit has to
  // end up above the 32 bits that the other eight fill.
  MASK_CASE const cases[] = {
      {"cd202865ab23425d", 0xcd202865ab23425d}, {"CD202865AB23425D", 0xcd202865ab23425d}, {"0", 0},
      {"ffffffffffffffff", ~std::uint64_t{0}},  {"000000000000000001", 1}, {"aBcDeF09", 0xabcdef09},
      {"1cd202865", 0x1cd202865},               {"7", 7},
  };
  for (MASK_CASE const& c : cases) {
    SCOPED_TRACE(c.digits);
    // Six inputs give a mask of 2^6 = 64 bits, so no value in the table is refused for setting
    // bits beyond the inputs' reach.
    std::string const line = std::string(R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0x)") +
                             c.digits + R"("]}})";
    DECODED_TEXT const both(line, LINE_DECODER::SCAN_THEN_PARSE);
    ASSERT_EQ(both.batch.params.size(), 1u);
    EXPECT_EQ(both.batch.params[0].value, c.value);
    EXPECT_EQ(both.batch.params[0].lut_inputs, 6u);
  }
}

// A byte just outside the ranges of hex digits leaves a mask to the reader, in the first
// eight digits and in the eight after.
TEST(DesignLineScan, ALutMaskWithAByteBesideTheDigitsIsLeftToTheReader) {
  // These are the direct neighbours of the three digit ranges: / and : around 0 to 9, @ and G
  // around A to F, and the backquote and g around a to f. A range test that is off by one at
  // either end accepts one of them.
  for (char const beside : std::string_view("/:@G`g")) {
    for (std::string digits : {"cd202865", "cd202865ab23425d"}) {
      // The last digit but one is replaced, at index 6 of eight digits and at index 14 of sixteen,
      // which puts the byte once in each group of eight. The string is built anew on each pass, so
      // a byte from an earlier pass does not linger.
      digits[digits.size() - 2] = beside;
      SCOPED_TRACE(digits);
      std::string const line =
          R"({"atom": 1, "type": "duskavel_lcell_comb", "params": {"lut_mask": [6, "0x)" + digits + R"("]}})";
      // Scanning and then parsing must still decode nothing, which shows that the parser refuses
      // the mask as well and the line is not merely passed on to it.
      EXPECT_EQ(DECODED_TEXT(line, LINE_DECODER::SCAN_THEN_PARSE).decoded_lines(), 0u);
    }
  }
}

// Atoms of one type listing two sets of inputs in turn, and a third now and then, and
// fan-outs to ports named again, known or not: each line decodes as parsed.
TEST(DesignLineScan, ListsAndPortsNamedAgainDecodeAsParsed) {
  // The varying port comes first and DB_CLOCK follows it, so a port lookup on each line comes
  // after one that may have failed or named another port.
  auto const line = [](int id, std::string const& inputs, std::string const& port) {
    return R"({"atom": )" + std::to_string(id) + R"(, "type": "duskavel_ff", "in": )" + inputs +
           R"(, "out": [["DB_REG_OUT", 0, {"fanout": [[3, ")" + port + R"(", 0], [4, "DB_CLOCK", 0]]}]]})" + "\n";
  };
  std::string const three = R"([["DB_DATA_IN", 0], ["DB_CLOCK", 0], ["DB_IPORT_CLEAR", 0, {"constant": true}]])";
  // This list has the text of the shorter one up to its closing bracket, so the two can be told
  // apart only at their ends.
  std::string const four = R"([["DB_DATA_IN", 0], ["DB_CLOCK", 0], ["DB_IPORT_CLEAR", 0, {"constant": true}], ["DB_IPORT_8", 0]])";
  std::string const other = R"([["DB_DATA_IN", 0], ["DB_CLOCK", 0]])";
  // The first line to give the longer list, at i = 1, also names the unknown port and is refused
  // after its inputs have been read. The same list returns at i = 3 on a valid line, which must
  // decode as if the refused one had not been there.
  std::string const lists[] = {three, four, three, four, other, four, three, other, three};
  std::string const ports[] = {"DB_DATA_A", "DB_DATA_Z", "DB_DATA_A", "DB_IPORT_PORT_A_DATA_IN", "DB_DATA_B"};
  std::string text;
  // Nine lists and five ports have no common factor, so the second pass over the lists pairs each
  // with a different port. DB_DATA_Z falls on i = 1, 6, 11 and 16, which leaves 18 - 4 = 14 lines
  // decoded.
  for (int i = 0; i < 18; ++i) text += line(i + 1, lists[i % std::size(lists)], ports[i % std::size(ports)]);
  expect_scanned_as_parsed(text);
  EXPECT_EQ(DECODED_TEXT(text, LINE_DECODER::SCAN_ONLY).decoded_lines(), 14u);  // all but those to DB_DATA_Z
}

// Lines of a batch after one the scanner leaves go on from where the batch stood.
TEST(DesignLineScan, ALineLeftToTheParserLeavesTheNextLinesAsTheyWould) {
  // The five lines are a full record, one without its closing bracket and brace, a blank one, one
  // with an exponent in its location, and a full one with no line end. Valid records stand on both
  // sides of the refused ones, so taking back too much would damage the first, and taking back too
  // little would shift the last.
  std::string const text = FULL + "\n" + changed(R"("atom": 7)", R"("atom": 8)").substr(0, FULL.size() - 2) + "\r\n\n" +
                           changed("[-3, 624]", "[-3, 6e2]") + "\r\n" + changed(R"("atom": 7)", R"("atom": 9)");
  DECODED_TEXT const both(text, LINE_DECODER::SCAN_THEN_PARSE);
  DECODED_TEXT const parsed(text, LINE_DECODER::PARSE_ONLY);
  ASSERT_EQ(both.batch.records.size(), 4u);
  // The blank line counts as a line but makes no record, hence 5 against 4. Messages that give a
  // line number need the blank lines counted.
  EXPECT_EQ(both.batch.lines, 5u);
  EXPECT_TRUE(both.batch.records[0].decoded && !both.batch.records[1].decoded && !both.batch.records[2].decoded &&
              both.batch.records[3].decoded);
  EXPECT_EQ(both.batch.atoms.size(), 2u);
  // The second atom comes from the fifth line, as the two refused ones between left none.
  EXPECT_EQ(both.batch.atoms[1].id, 9u);
  EXPECT_TRUE(both.batch == parsed.batch);
}

// A text ending within a record, in a number, a text or between tokens, leaves the
// record to the parser, which refuses it too.
TEST(DesignLineScan, ARecordCutShortByTheTextsEndIsRefused) {
  std::string const text = FULL + "\n" + changed(R"("atom": 7)", R"("atom": 8)");
  // Several of these cuts leave something that looks complete: [-3, 6 stops inside 624, yet 6 is a
  // number by itself. The end of the text must not pass for the end of the token's list or record.
  for (std::string_view const cut_after : {"[4294967295", "976536", "[-3, 6", R"("top|me)", R"("DB_DATA_F")", "[8, "}) {
    SCOPED_TRACE(cut_after);
    // The search starts at the end of the first record, so the cut falls in the second and the
    // first stays whole. The piece searched for is kept, and the text ends right after it.
    std::string const cut = text.substr(0, text.find(cut_after, FULL.size()) + cut_after.size());
    DECODED_TEXT const both(cut, LINE_DECODER::SCAN_THEN_PARSE);
    ASSERT_EQ(both.batch.records.size(), 2u);
    EXPECT_TRUE(both.batch.records[0].decoded);
    EXPECT_FALSE(both.batch.records[1].decoded);
    EXPECT_TRUE(both.batch == DECODED_TEXT(cut, LINE_DECODER::PARSE_ONLY).batch);
  }
}

// A decoded name is split at its last separator, wherever it falls in the name's words,
// and both parts hashed as the name table hashes them.
TEST(DesignLineScan, ANameIsSplitAtItsLastSeparator) {
  // The separators sit on both sides of word borders, counting bytes from 0: at 7 in abcdefg|h, at
  // 8 in abcdefgh|i, at 16 in abcdefghijklmnop|q, and at 30 and 31 in the last two, whose lengths
  // are 32 and 33. Names with no separator and with several are among them.
  char const* const names[] = {"top",        "top|a",
                               "a|b|c",      "abcdefg|h",
                               "abcdefgh|i", "top|m39|in_ibuf_999",
                               "abcdefghijklmnopq", "aaaaaaaaaaaaaaa|b|cccccccccccccccc",
                               "a|bcdefghijklmnopqrstuvw", "abcdefghijklmnop|q",
                               "abcdefghijklmnopqrstuvwxyz0123|4", "abcdefghijklmnopqrstuvwxyz01234|5"};
  for (std::string_view const name : names) {
    SCOPED_TRACE(name);
    std::string const line = R"({"atom": 1, "type": "duskavel_lutram", "name": ")" + std::string(name) + R"("})";
    DECODED_TEXT const both(line, LINE_DECODER::SCAN_THEN_PARSE);
    ASSERT_EQ(both.batch.atoms.size(), 1u);
    khd_reader::DECODED_ATOM const& atom = both.batch.atoms[0];
    std::size_t const cut = name.rfind('|');
    // For a|b|c the cut is at 3, so the parent is a|b with size 3 and the short name is c. A name
    // without a separator has a parent size and a parent hash of 0, and the whole of it is the
    // short name.
    std::size_t const parent_size = cut == std::string_view::npos ? 0 : cut;
    EXPECT_EQ(atom.parent_size, parent_size);
    EXPECT_EQ(atom.parent_hash, cut == std::string_view::npos ? 0 : HDB_NAME_TABLE::hash_text(name.substr(0, cut)));
    EXPECT_EQ(atom.short_name_hash,
              HDB_NAME_TABLE::hash_text(cut == std::string_view::npos ? name : name.substr(cut + 1)));
  }
}

// A name with an empty part is left to the reader however long it is and wherever the
// empty part falls: first, last, or between separators in a row across the first 16 and
// 32 bytes.
TEST(DesignLineScan, ANameWithAnEmptyPartIsLeftToTheReader) {
  // The pairs of separators are placed to straddle the borders: at bytes 15 and 16 in the fourth
  // name, and at 31 and 32 in the seventh. Others end or begin a name of exactly 32 bytes, where
  // the empty part has no neighbouring byte within the name to give it away.
  char const* const names[] = {"|top",
                               "top|",
                               "a||b",
                               "abcdefghijklmno||p",
                               "abcdefghijklmnopqrstuvwxyz01234|",
                               "abcdefghijklmnopqrstuvwxyz0123||",
                               "abcdefghijklmnopqrstuvwxyz01234||b",
                               "|bcdefghijklmnopqrstuvwxyz012345"};
  for (std::string_view const name : names) {
    SCOPED_TRACE(name);
    std::string const line = R"({"atom": 1, "type": "duskavel_lutram", "name": ")" + std::string(name) + R"("})";
    EXPECT_EQ(DECODED_TEXT(line, LINE_DECODER::SCAN_ONLY).decoded_lines(), 0u);
    // The parser is checked by itself as well, since these names are errors and not just spellings
    // that the scanner leaves alone.
    EXPECT_EQ(DECODED_TEXT(line, LINE_DECODER::PARSE_ONLY).decoded_lines(), 0u);
  }
}

// The slot of a port-map row's row.first_slot + index, found by walking the rows.
std::uint16_t slot_by_rows(std::span<CDB_WYSIWYG_PORT_MAP const> rows, int port, unsigned index) {
  // This plain walk is a second way to reach the slot, to hold the decoder's answer against. A row
  // with first_slot 4 and size 3 gives slot 6 for index 2, while index 3 is past its width and
  // gives FIND, the mark for a term without a known slot.
  for (CDB_WYSIWYG_PORT_MAP const& row : rows)
    if (row.port_type_index == port)
      return index < static_cast<unsigned>(row.size) ? static_cast<std::uint16_t>(row.first_slot + index)
                                                     : CDB_ATOM_TERM_PLACE::FIND;
  return CDB_ATOM_TERM_PLACE::FIND;
}

// Each decoded term gets the slot of its bit in the primitive's port map; a bit past the
// port's width or a port the map lacks gets none.
TEST(DesignLineScan, TermsArePlacedInTheirPrimitivesPortMap) {
  // Two inputs are added ahead of the clock: an address bit far past the port's width and a port
  // that this type lacks. Neither makes the line invalid, as they decode like other terms and just
  // have no slot.
  std::string const line = changed(R"(["DB_CLOCK0", 0, )", R"(["DB_IPORT_PORT_A_ADDRESS", 4000], ["DB_DATA_F", 0], )"
                                                        R"(["DB_CLOCK0", 0, )");
  DECODED_TEXT const both(line, LINE_DECODER::SCAN_THEN_PARSE);
  ASSERT_EQ(both.batch.atoms.size(), 1u);
  khd_reader::DECODED_ATOM const& atom = both.batch.atoms[0];
  ASSERT_EQ(atom.iterms, 5u);
  ASSERT_EQ(atom.oterms, 2u);
  WYS_ATOM_TYPE_INFO const& primitive = *atom.primitive;
  int found = 0;
  // One loop covers both kinds, inputs first. With 5 inputs and 2 outputs, t = 5 is the first
  // output, at first_oterm + 5 - 5. The two kinds are looked up in separate port maps, so the
  // choice of rows has to follow the same test as the choice of term.
  for (std::uint32_t t = 0; t < atom.iterms + atom.oterms; ++t) {
    bool const input = t < atom.iterms;
    khd_reader::DECODED_TERM const& term = both.batch.terms[input ? atom.first_iterm + t : atom.first_oterm + t - atom.iterms];
    SCOPED_TRACE(t);
    auto const rows = input ? primitive.input_ports() : primitive.output_ports();
    EXPECT_EQ(term.slot, slot_by_rows(rows, term.port, term.index));
    found += term.slot != CDB_ATOM_TERM_PLACE::FIND;
  }
  // Of the seven terms, address bits 0 and 1, the clock and output bit 0 have slots. Without this
  // count the test would also pass if the decoder and the walk both gave FIND throughout.
  EXPECT_EQ(found, 4);  // not the address bit 4000, the port the map lacks nor bit 1 of the one-bit output
}

}  // namespace
