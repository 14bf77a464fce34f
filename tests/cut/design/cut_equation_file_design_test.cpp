// Equation files of design files the reader accepts that hold what a compiled design
// may: a box port nothing drives, a LUT-RAM without its output bit 0, a LUT-RAM whose
// address width is larger than its terms. Each is written with a warning naming the
// atom, with no internal error and in bounded time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "back_end_run.h"
#include "cfg_test_value.h"
#include "cut_eqn_writer_sys.h"
#include "internal_error_catcher.h"
#include "stdout_capture.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A change of the design file: the text `from`, found at least once, becomes `to` everywhere.
struct EDIT {
  char const* from;
  char const* to;
};

// The hierarchy fixture's boxes around logic cells of a family whose cells have equations.
std::vector<EDIT> const DUSKAVEL_HIERARCHY = {
    {"wyvrel_lcell_comb", "duskavel_lcell_comb"},
    {"\"Wyvrel\"", "\"Duskavel\""},
    {"WYV-A5-F484-C6", "DUS-D4-F484-C6"},
};

struct CASE {
  char const* what;
  char const* project;  // under tests/data/projects, whose design file is db/<name>.final.kdb
  char const* name;
  std::vector<EDIT> edits;
  char const* warning;  // posted by each stage's writer
  char const* written;  // in the fit equation file
};

std::vector<EDIT> with(std::vector<EDIT> edits, EDIT edit) {
  edits.push_back(edit);
  return edits;
}

class EquationFileOfAcceptedDesign : public testing::TestWithParam<CASE> {};

TEST_P(EquationFileOfAcceptedDesign, IsWrittenWithAWarningNamingTheAtom) {
  CASE const& c = GetParam();
  TEMP_DIR edited;
  fs::copy(fs::path(KORVANE_TEST_DATA) / "projects" / c.project, edited.path(), fs::copy_options::recursive);
  std::string const design_file = std::string("db/") + c.name + ".final.kdb";
  std::string text = read_file_text(edited.path() / design_file);
  for (EDIT const& edit : c.edits) {
    std::string const from = edit.from, to = edit.to;
    ASSERT_NE(text.find(from), std::string::npos) << from;
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  }
  edited.write(design_file, text);
  LOADED_PROJECT project(edited.path(), c.name);
  ASSERT_TRUE(project.loaded()) << project.load_error();
  CFG_TEST_VALUE const generate("cut_generate_equation_files", "on");
  for (bool const stage : {false, true}) {
    std::string error;
    std::string const posted = stdout_of([&] {
      error = INTERNAL_ERROR_TEXT(cut_write_equation_files(project.facade(), stage));
    });
    EXPECT_EQ(error, "") << c.what;
    EXPECT_NE(posted.find(c.warning), std::string::npos) << c.what << "\n" << posted;
  }
  std::string const fit = read_file_text(project.file(std::string(c.name) + ".fit.eqn"));
  EXPECT_NE(fit.find(c.written), std::string::npos) << c.what << "\n" << fit;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EquationFileOfAcceptedDesign,
    testing::Values(
        CASE{"a box input nothing drives", "hierarchy", "hierarchy",
             with(with(DUSKAVEL_HIERARCHY, {"[2, \"DB_DATA_IN\", 0], ", ""}),
                  {"\"name\": \"u1|b\", \"location\": [11, 0],",
                   "\"name\": \"u1|b\", \"location\": [11, 0], \"params\": {\"lut_mask\": [4, \"0xaaaa\"]},"}),
             "Input DB_DATA_A of atom \"u1|b\" reaches a hierarchy port that nothing drives",
             "( UNCONNECTED_DATAA )"},
        // The box's output drives e, which is given a load so that its equation is written.
        CASE{"a box output nothing inside drives", "hierarchy", "hierarchy",
             with(with(with(DUSKAVEL_HIERARCHY, {"{\"fanout\": [[8, \"DB_DATA_IN\", 0]]}", "{}"}),
                       {"\"name\": \"e~out\",", "\"fanout\": [[12, \"DB_DATA_B\", 0]], \"name\": \"e~out\","}),
                  {"\"locked\": true, \"location\": [11, 0], \"in\": [[\"DB_DATA_A\", 0]]",
                   "\"locked\": true, \"location\": [11, 0], \"in\": [[\"DB_DATA_A\", 0], [\"DB_DATA_B\", 0]]"}),
             "Input DB_DATA_A of atom \"e\" reaches a hierarchy port that nothing drives", "--e~out is e~out"},
        CASE{"a LUT-RAM without its output bit 0", "incomplete", "sample",
             {{"[\"DB_PORT_B_DATA_OUT\", 0, {\"fanout\": [[14, \"DB_IPORT_PORT_A_DATA_IN\", 0], [15, "
               "\"DB_IPORT_OBUF_DATAIN\", 0]]}], ",
               ""}},
             "RAM \"rom|mlab\" has no bit 0 of its output DB_PORT_B_DATA_OUT", "_portbdataout"},
        CASE{"a LUT-RAM address wider than its terms", "incomplete", "sample",
             {{"\"address_width\": 5", "\"address_width\": 2147483647"}},
             "RAM \"rom|mlab\" gives its input DB_IPORT_PORT_B_ADDRESS a width of 2147483647", "_portbaddr"}),
    [](testing::TestParamInfo<CASE> const& info) { return "Case" + std::to_string(info.index); });

}  // namespace
