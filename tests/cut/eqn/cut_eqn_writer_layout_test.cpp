// The equation files' layout on hand-made netlists: which terms are written, name lines
// and locations, equation lines with their sub-equations, names, settings notes and the
// RAM header, and names that carry markup.
#include <gtest/gtest.h>

#include <sstream>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_chip_db_entry.h"
#include "cdb/cdb_eqn_info.h"
#include "cdb/cdb_ram_enums.h"
#include "cut_debug_output.h"
#include "cut_eqn_writer.h"
#include "cut_parameter_util_sys.h"
#include "cut_ram_util_sys.h"
#include "cut_util_sys.h"
#include "dloc/dloc_translator.h"
#include "gen/gen_legal_banner.h"
#include "netlist_builder.h"
#include "stdout_capture.h"
#include "test_compilation.h"
#include "ver/ver_version.h"
#include "wys/wys_words.h"

namespace {

// Both files of a netlist written through the stream pair, the text without its head.
struct WRITTEN {
  std::string text, html;
  std::string body() const {
    std::size_t lines = 1 + static_cast<std::size_t>(GEN_LEGAL_BANNER_ARRAY_SIZE), at = 0;
    while (lines-- > 0) at = text.find('\n', at) + 1;
    return text.substr(at);
  }
};

// Runs the writer on the compilation's netlist as it stands, so a test can change the part or
// stage and write again. A true stage is the fitting stage, the one that can give locations.
WRITTEN write_both(TEST_COMPILATION& compilation, bool stage) {
  std::ostringstream text, html;
  CUT_EQN_STREAM stream(&text, &html);
  CUT_EQN_WRITER(&compilation.facade()).write_equations(stream, compilation.netlist(), stage);
  return {text.str(), html.str()};
}

class DESIGN : public NETLIST_BUILDER {
 public:
  // Builds into the compilation's own netlist and name table, which is why write_both later finds
  // the atoms without being given the DESIGN.
  explicit DESIGN(TEST_COMPILATION& c) : NETLIST_BUILDER(c.netlist(), c.names()) {}
  // A logic cell at the path ("a|b") whose output term carries its name and drives the
  // input of `sink` when given.
  CDB_ATOM_NODE* cell(std::string const& name, CDB_ATOM_NODE* sink = nullptr, DB_INPUT_PORT_TYPE input = DB_DATA_A) {
    CDB_ATOM_NODE* atom = at_path(top()->create_node(CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM), name);
    CDB_ATOM_OTERM* term = out(atom, DB_COMB_OUT);
    // Equations are named after the output term, not the atom, so the term takes the atom's name.
    term->set_instance_name(atom->get_instance_name());
    // Without a sink the term has no fan-out, and the writer leaves it out. Cells that drive the
    // same sink must each be given a different input.
    if (sink) connect(term, in(sink, input));
    return atom;
  }
};

// Both files of a design of a logic cell named `name` that drives another one.
WRITTEN write_cell_driving_another(std::string const& name) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  compilation.facade().set_family(DEV_FAMILY_DUSKAVEL);
  DESIGN d(compilation);
  // The inner call runs first and makes a sink that drives nothing, so the cell called name is the
  // only one whose equation is written.
  d.cell(name, d.cell("sink"));
  return write_both(compilation, false);
}

TEST(EqnLayout, TermsWithoutFanOutOfLogicCellsAreLeftOutButTheirAtomsKeepTheirLineFeed) {
  WRITTEN const w = write_cell_driving_another("src");
  // A cell made without inputs or settings is written as GND. The sink has no name line or
  // equation, only its line feed.
  EXPECT_EQ(w.body(), "\n--src is src\nsrc = GND;\n\n\n");
  EXPECT_TRUE(w.html.ends_with("<P> --src is src\n<P><A NAME=\"src\">src</A> = GND;\n\n\n</body></html>"))
      << w.html;
}

TEST(EqnLayout, LocationsOnlyAtTheFittingStageAndForAPartThatHasThem) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  compilation.facade().set_family(DEV_FAMILY_DUSKAVEL);
  DESIGN d(compilation);
  CDB_ATOM_NODE* sink = d.cell("sink");
  CDB_ATOM_NODE* placed = d.cell("placed", sink);
  CDB_ATOM_NODE* loose = d.cell("loose", sink, DB_DATA_B);
  placed->set_location(DEV_ELEMENT_LCELL, 3);
  loose->unplace();
  // The string is stored under part, element type and index, so these must match the placement
  // above (index 3) and the part set further down.
  DLOC_TRANSLATOR::set_location_string(DEV_PART_DUS_D4_F484_C6, DEV_ELEMENT_LCELL, 3, "LAB_X1_Y2_N3");

  CUT_DEBUG_OUTPUT const debug;
  std::string body;
  // One call gives two results: the debug output is returned, and the file's body is left in the
  // outer variable. The checks after each call therefore speak of the same run.
  auto const written = [&](bool stage) { return stdout_of([&] { body = write_both(compilation, stage).body(); }); };
  std::string out = written(true);  // no part
  EXPECT_EQ(body.find(" at "), std::string::npos) << body;
  EXPECT_EQ(occurrences(out, "Not writing device location information."), 1) << out;

  // From here the part has locations, but the next run is not at the fitting stage, so it must
  // still leave them out and say so once.
  compilation.facade().set_part(DEV_PART_DUS_D4_F484_C6);
  compilation.chip()->set_part_enum(DEV_PART_DUS_D4_F484_C6);
  out = written(false);
  EXPECT_EQ(body.find(" at "), std::string::npos) << body;
  EXPECT_EQ(occurrences(out, "Not writing device location information."), 1) << out;

  out = written(true);
  EXPECT_NE(body.find("--placed is placed at LAB_X1_Y2_N3\n"), std::string::npos) << body;
  // When locations are written, a cell without one keeps its name line and is marked unplaced
  // instead.
  EXPECT_NE(body.find("--loose is loose and unplaced\n"), std::string::npos) << body;
  EXPECT_EQ(occurrences(out, "Not writing device location information."), 0) << out;
  // The strings are held statically, not in this compilation, and would otherwise remain for later
  // tests.
  DLOC_TRANSLATOR::clear_location_strings();
}

// Outputs that share a leaf are named by as many levels of their paths as tell them
// apart, in name lines and anchors; a leaf no other output has stays as it is.
TEST(EqnLayout, OutputsSharingALeafAreNamedByAsMuchOfTheirPathsAsTellsThemApart) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  compilation.facade().set_family(DEV_FAMILY_DUSKAVEL);
  DESIGN d(compilation);
  // The sink drives a further cell so that it has fan-out and gets a name line of its own, which
  // the last check needs.
  CDB_ATOM_NODE* sink = d.cell("sink", d.cell("end"));
  for (auto [path, input] : {std::pair{"m1|q", DB_DATA_A}, std::pair{"m2|q", DB_DATA_B}, std::pair{"a|x|r", DB_DATA_C},
                              std::pair{"b|x|r", DB_DATA_D}, std::pair{"m3|solo", DB_DATA_E}})
    d.cell(path, sink, input);
  WRITTEN const w = write_both(compilation, false);
  // For q two levels are enough, but a|x|r and b|x|r also share x, so they need all three. In each
  // case that is the full path, so both sides of the name line are equal.
  for (char const* name : {"m1|q", "m2|q", "a|x|r", "b|x|r"}) {
    EXPECT_NE(w.body().find(std::string("--") + name + " is " + name + "\n"), std::string::npos) << w.body();
    EXPECT_NE(w.html.find(std::string("<A NAME=\"") + name + "\">"), std::string::npos) << w.html;
  }
  // No other output has the leaf solo, so the short name is used, while the right side still gives
  // the full path.
  EXPECT_NE(w.body().find("--solo is m3|solo\n"), std::string::npos) << w.body();
  EXPECT_NE(w.body().find("--sink is sink\n"), std::string::npos) << w.body();
}

// Names from the design are escaped in the HTML file, in anchors and links alike, and
// written as they are in the text file.
TEST(EqnLayout, NamesWithMarkupAreEscapedInTheHtmlFileOnly) {
  WRITTEN const w = write_cell_driving_another("a<b>&\"c\"");
  EXPECT_NE(w.text.find("--a<b>&\"c\" is a<b>&\"c\"\na<b>&\"c\" = GND;\n"), std::string::npos) << w.text;
  // Each character is escaped once: the & of the name becomes &amp;, and the & that starts &lt; is
  // not escaped again.
  std::string const escaped = "a&lt;b&gt;&amp;&quot;c&quot;";
  EXPECT_NE(w.html.find("<P> --" + escaped + " is " + escaped + "\n<P><A NAME=\"" + escaped + "\">" + escaped +
                        "</A> = GND;\n"),
            std::string::npos)
      << w.html;

  // The second half hands the writer an equation directly, to show that the text of a cell in the
  // expression is escaped as well, not just names.
  std::ostringstream text, html;
  CUT_EQN_STREAM stream(&text, &html);
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  CDB_EQN_INFO eq;
  eq.push_back(CDB_EQN_CELL("x<y"));
  CUT_EQN_WRITER(&compilation.facade()).output_equations_in_html(stream, eq, "n");
  EXPECT_EQ(text.str(), "n = x<y;\n");
  EXPECT_EQ(html.str(), "<P><A NAME=\"n\">n</A> = x&lt;y;\n");
}

TEST(EqnLayout, ASubEquationUsedTwiceIsWrittenOnceBeforeTheEquation) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  CDB_EQN_INFO eq;
  for (char const* part : {"(", "s", " & ", "s", ")"}) {
    CDB_EQN_CELL cell(part);
    if (std::string(part) == "s") {
      // The two s cells get separate sub-equation objects with the same name and content, so the
      // single s line below shows that the writer treats them as one.
      auto* sub = new CDB_EQN_INFO;
      sub->push_back(CDB_EQN_CELL("x"));
      cell.replace_with_sub_equation(sub, "s");
    }
    eq.push_back(std::move(cell));
  }
  std::ostringstream text, html;
  CUT_EQN_STREAM stream(&text, &html);
  CUT_EQN_WRITER(&compilation.facade()).output_equations_in_html(stream, eq, "n");
  EXPECT_EQ(text.str(), "s = x;\nn = (s & s);\n");
  // Both uses link to the one anchor, and the plain text between them is escaped, so & becomes
  // &amp;.
  EXPECT_EQ(html.str(),
            "<P><A NAME=\"s\">s</A> = x;\n<P><A NAME=\"n\">n</A> = (<A HREF=\"#s\">s</A> &amp; <A HREF=\"#s\">s</A>);\n");
}

TEST(EqnLayout, ABlackBoxIsNamedByItsOutputPortsAndTheirTerms) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  DESIGN d(compilation);
  CDB_ATOM_BLACKBOX* box = d.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "bb")->as_blackbox();
  // The input port is there to be ignored: it must not turn up in the name expected below.
  d.at_path(box->create_input_port(DB_DATA_IN), "bb|i");
  for (auto [index, port, term] : {std::tuple{0, "a", "x"}, std::tuple{1, "b", "y"}}) {
    CDB_ATOM_BOUNDARY_PORT* atom = d.at_path(box->create_output_port(DB_DATA_OUT, index), std::string("bb|") + port);
    // The term gets a name unlike its port's, so that .a(x) shows which is which: the port stands
    // outside the parentheses and the term inside.
    atom->get_box_oterm()->set_instance_name(d.names().get_root()->create_child(term));
  }
  CDB_ATOM_OTERM const* first = box->get_output_term_by_type(DB_DATA_OUT, 0);
  // Only the first term is passed, yet the name lists both output ports, in the order of their
  // indexes.
  EXPECT_EQ(cut_eqn_equation_name(box, first), "(.a(x), .b(y))");
  CDB_ATOM_BLACKBOX* empty = d.atom(CDB_ATOM_HIER_BLACKBOX_ENUM, "none")->as_blackbox();
  // A box without output ports gives bare parentheses, even when it is handed a term of another
  // box.
  EXPECT_EQ(cut_eqn_equation_name(empty, first), "()");
}

// One call of cut_eqn_settings_notes: what names both the trace and the atom, parameters are
// passed straight to the call, and notes is the complete text, empty when nothing is to be said.
struct NOTE_CASE {
  char const* what;
  CDB_ATOM_TYPE type;
  bool registered;  // the atom's output term is registered
  std::vector<CUT_ATOM_PARAMETER> parameters;
  char const* notes;
};

TEST(EqnNotes, EachParameterGivesItsNoteInItsGroup) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  using P = CUT_ATOM_PARAMETER;
  // Values come as booleans and as strings in mixed case, and both forms must be understood. The
  // row for the groups gives its parameters in exactly the reverse of the order expected, so the
  // order of the notes cannot come from the input.
  NOTE_CASE const cases[] = {
      {"operation mode lower-cased", CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, false, {P(WYS_DV_OPERATION_MODE, "Normal")},
       "--operation mode is normal\n"},
      {"ddio mode none in any case", CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, false,
       {P(WYS_MIREL_IO_DDIO_MODE, "NONE"), P(WYS_MIREL_IO_DDIO_MODE, "Output")}, "--DDIO mode is output\n"},
      {"false booleans say nothing", CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, false,
       {P(WYS_MIREL_LCELL_MULTIPLIER_OUTPUT, 0, P::BOOLEAN), P(WYS_DV_PTERM_INVERSION_MODE, "false")}, ""},
      {"groups in their order", CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, false,
       {P(WYS_DV_PTERM_INVERSION_MODE, "True"), P(WYS_MIREL_LCELL_MULTIPLIER_OUTPUT, 1, P::BOOLEAN),
        P(WYS_MIREL_IO_DDIO_MODE, "in"), P(WYS_DV_OPERATION_MODE, "arith")},
       "--operation mode is arith\n--DDIO mode is in\n--output of multiplier\n--pterm1 is inverted\n"},
      {"a registered atom's power-up", CDB_ATOM_DUSKAVEL_FF_ENUM, true, {P(WYS_DV_IO_POWER_UP, "High")},
       "--register power-up is high\n"},
      {"no register, no power-up", CDB_ATOM_DUSKAVEL_LCELL_COMB_ENUM, false, {P(WYS_DV_IO_POWER_UP, "High")}, ""},
  };
  for (NOTE_CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    DESIGN d(compilation);
    CDB_ATOM_NODE* atom = d.atom(c.type, c.what);
    CDB_ATOM_OTERM* term = d.out(atom, c.type == CDB_ATOM_DUSKAVEL_FF_ENUM ? DB_REG_OUT : DB_COMB_OUT);
    ASSERT_NE(term, nullptr);
    // The power-up rows rest on this: the note appears only for an atom with a registered output,
    // so the check makes sure the atom is what the row says.
    EXPECT_EQ(atom->has_registered_oterm(), c.registered);
    EXPECT_EQ(cut_eqn_settings_notes(atom, c.parameters), c.notes);
  }
}

TEST(EqnNotes, OnlyLogicCellsRegistersAndPinsGetNotes) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  CUT_UTIL util(DEV_FAMILY_DUSKAVEL, nullptr);
  CUT_PARAMETER_UTIL parameters(&util);
  DESIGN d(compilation);
  CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  std::string notes;
  cut_hack_fill_in_info(ram, parameters, notes);
  // The RAM is none of the three kinds, so the string passed in must come back as empty as it was.
  EXPECT_EQ(notes, "");
}

std::string ram_header(TEST_COMPILATION& compilation, CDB_ATOM_NODE* ram) {
  std::ostringstream text;
  // A null HTML stream is allowed; only the text is written then.
  CUT_EQN_STREAM stream(&text, nullptr);
  CUT_EQN_WRITER(&compilation.facade()).write_ram_header(stream, ram);
  return text.str();
}

TEST(EqnRamHeader, DualPortModeDescribesBothPortsWithoutPortAOutput) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  DESIGN d(compilation);
  CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  ram->set_device_element({DEV_ELEMENT_PER_PORT_EAB});  // one value a port
  for (CDB_RAM_PORT_ENUM const port : {CDB_RAM_PORT_A, CDB_RAM_PORT_B}) {
    // The factor makes nearly all values differ between the ports, so a mix-up would show: widths
    // 10 and 20, logical depths 100 and 200. Addresses run from 4 to 11 and from 8 to 15, and
    // since both ends count, both depths are 8.
    unsigned const n = port == CDB_RAM_PORT_A ? 1 : 2;
    CUT_RAM_UTIL::set_first_address(ram, port, 4 * n);
    CUT_RAM_UTIL::set_last_address(ram, port, 4 * n + 7);
    CUT_RAM_UTIL::set_data_width(ram, port, 10 * n);
    CUT_RAM_UTIL::set_logical_depth(ram, port, 100 * n);
    CUT_RAM_UTIL::set_logical_width(ram, port, 1000 * n);
  }
  // This type's ports share one set of flags.
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_DUAL_PORT);
  // The flag is set through port A alone and the next one through port B alone, yet the header
  // reports both inputs as registered, since the ports share their flags.
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_REG_ADDRESS);
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_B, CDB_RAM_REG_DATA_OUT);
  EXPECT_EQ(ram_header(compilation, ram),
            "--RAM Block Operation Mode: simple_dual_port\n"
            "--Port A Depth: 8, Port A Width: 10, Port B Depth: 8, Port B Width: 20\n"
            "--Port A Logical Depth: 100, Port A Logical Width: 1000, Port B Logical Depth: 200, Port B Logical Width: 2000\n"
            "--Port A Input: Registered, Port B Input: Registered, Port B Output: Registered\n");
}

TEST(EqnRamHeader, APortWithoutAModeGivesAnEmptyModeAndPortAOnly) {
  TEST_COMPILATION compilation(DEV_FAMILY_DUSKAVEL);
  DESIGN d(compilation);
  CDB_ATOM_NODE* ram = d.atom(CDB_ATOM_DUSKAVEL_RAM_ENUM, "ram");
  CUT_RAM_UTIL::set_ram_mode(ram, CDB_RAM_PORT_A, CDB_RAM_REG_DATA_OUT);
  // The first address is not set and counts as 0, so the depth is 15 - 0 + 1 = 16.
  CUT_RAM_UTIL::set_last_address(ram, CDB_RAM_PORT_A, 15);
  std::string const header = ram_header(compilation, ram);
  // Taking the line with its line feed shows that nothing follows the colon and its blank.
  EXPECT_EQ(header.substr(0, header.find('\n') + 1), "--RAM Block Operation Mode: \n");
  EXPECT_EQ(header.find("Port B"), std::string::npos) << header;
  EXPECT_NE(header.find("--Port A Depth: 16, "), std::string::npos) << header;
  // With port A alone described, its output is listed, unlike in dual-port mode. The address flag
  // was not set, so the input is un-registered.
  EXPECT_NE(header.find("--Port A Input: Un-registered, Port A Output: Registered\n"), std::string::npos) << header;
}

}  // namespace
