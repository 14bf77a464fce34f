// Back-annotation of the sample: every LOCATION it writes names the atom's site as the
// device names it, and reads back to that site; an atom placed where the device has no
// site is warned of by name and left out.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "dev/dev_device.h"
#include "dev/dev_part_manager.h"
#include "run_program.h"

namespace {

namespace fs = std::filesystem;
using SITE = std::pair<int, int>;

class SampleBackAnnotation : public testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(KORVANE_SOURCE_DIR) / "examples/sample", m_dir.path(), fs::copy_options::recursive);
    std::ofstream(m_dir.path() / "on.ini") << "vantor_allow_all_back_annotation = on\n";
  }
  fs::path design_file() const { return m_dir.path() / "db/sample.final.kdb"; }

  PROGRAM_RESULT back_annotate_lc() const {
    return run_program(korvane_cdb_path(), {"sample", "--back_annotate=lc"}, m_dir.path(),
                       {"KORVANE_INI=" + (m_dir.path() / "on.ini").string()});
  }
  // The site of each placed atom of the design file, by name, but for the pads' buffers,
  // which share their pins' places.
  std::map<std::string, SITE> sites() const {
    std::map<std::string, SITE> found;
    std::istringstream lines(read_file_text(design_file()));
    for (std::string line; std::getline(lines, line);) {
      nlohmann::json const record = nlohmann::json::parse(line);
      if (!record.contains("location") || !record.contains("name")) continue;
      std::string const type = record["type"].get<std::string>();
      if (type.find("_io_ibuf") != std::string::npos || type.find("_io_obuf") != std::string::npos) continue;
      found[record["name"].get<std::string>()] = {record["location"][0].get<int>(), record["location"][1].get<int>()};
    }
    return found;
  }
  // Moves the atom of that name to another place in the design file.
  void move(std::string const& name, SITE site) const {
    std::istringstream lines(read_file_text(design_file()));
    std::string text;
    for (std::string line; std::getline(lines, line);) {
      nlohmann::json record = nlohmann::json::parse(line);
      if (record.contains("name") && record["name"] == name) {
        record["location"] = {site.first, site.second};
        line = record.dump();
      }
      text += line + "\n";
    }
    std::ofstream(design_file(), std::ios::binary) << text;
  }
  // Each LOCATION of the settings file: its target and text.
  std::map<std::string, std::string> locations() const {
    std::map<std::string, std::string> found;
    std::regex const assignment(R"re(^LOCATION = "?([^" ]+)"? -to "?([^"]+)"?$)re");
    std::istringstream lines(read_file_text(m_dir.path() / "sample.ksf"));
    for (std::string line; std::getline(lines, line);)
      if (std::smatch match; std::regex_match(line, match, assignment)) found[match[2]] = match[1];
    return found;
  }

  TEMP_DIR m_dir;
};

// The site a LOCATION names as the device reads it: a pin's ball or a die site's name.
SITE site_named(DEV_DEVICE const& device, DEV_PART_ENUM part, std::string const& text) {
  if (text.starts_with("PIN_")) {
    int const pad = DEV_PART_MANAGER::get_pad_of_pin_name(part, text);
    DEV_ELEMENT_ENUM element = DEV_ELEMENT_INVALID;
    unsigned index = 0;
    if (pad < 0 || !DEV_PART_MANAGER::get_pad_site(part, pad, &element, &index)) return {-1, -1};
    return {element, static_cast<int>(index)};
  }
  DEV_LOCATION location;
  DEV_ELEMENT_DESC const* desc = device.get_die_info()->parse_location_name(text, &location, 0);
  if (!desc) return {-1, -1};
  return {desc->get_element_enum(), device.get_die_info()->get_location_index(location, desc)};
}

TEST_F(SampleBackAnnotation, EveryLocationNamesTheAtomsSiteAndReadsBackToIt) {
  PROGRAM_RESULT const result = back_annotate_lc();
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Info (39020): Successfully back-annotated assignments using demotion type lc"),
            std::string::npos)
      << result.output;
  DEV_PART_ENUM const part = DEV_PART_MANAGER::get_part_enum_by_string("DUS-D4-F484-C6");
  DEV_DEVICE const device(part);
  std::map<std::string, std::string> const written = locations();
  std::map<std::string, SITE> const placed = sites();
  for (auto const& [name, site] : placed) {
    auto const location = written.find(name);
    ASSERT_NE(location, written.end()) << name << "\n" << read_file_text(m_dir.path() / "sample.ksf");
    EXPECT_EQ(site_named(device, part, location->second), site) << name << " " << location->second;
  }
  EXPECT_EQ(written.size(), placed.size());
  EXPECT_EQ(written.at("cnt[0]~comb"), "LCELL_X1_Y0_N0");
}

TEST_F(SampleBackAnnotation, AnAtomPlacedWhereTheDeviceHasNoSiteIsNamedAndLeftOut) {
  move("cnt[1]~comb", {4, 0});
  PROGRAM_RESULT const result = back_annotate_lc();
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_NE(result.output.find("Warning (39120): Can't back-annotate the location of \"cnt[1]~comb\""), std::string::npos)
      << result.output;
  EXPECT_NE(result.output.find("Warning (39121): Back-annotated assignments using demotion type lc, but for the "
                               "locations of 1 atoms"),
            std::string::npos)
      << result.output;
  std::map<std::string, std::string> const written = locations();
  EXPECT_EQ(written.count("cnt[1]~comb"), 0u);
  EXPECT_EQ(written.size() + 1, sites().size());
}

// The incomplete fixture places its pads at an element that is no pad: each pin
// back-annotation names every pad it cannot write and says so in its result.
TEST(PinBackAnnotation, EachPadWhoseLocationCannotBeWrittenIsNamed) {
  struct CASE {
    char const* option;
    char const* pad_warning;  // with the pad's name and a closing quote after it
    char const* result;
  } const cases[] = {
      {"--back_annotate=pin_device", "Warning (39120): Can't back-annotate the location of \"",
       "Warning (39121): Back-annotated assignments using demotion type pin_device, but for the locations of 6 atoms"},
      {"--back_annotate", "Warning: Can't back-annotate the location of pin \"",
       "Back-annotated the pin locations of project sample, but for 6 pins"},
  };
  for (CASE const& c : cases) {
    TEMP_DIR dir;
    fs::copy(fs::path(KORVANE_TEST_DATA) / "projects/incomplete", dir.path(), fs::copy_options::recursive);
    PROGRAM_RESULT const result = run_program(korvane_cdb_path(), {"sample", c.option}, dir.path());
    EXPECT_EQ(result.status, 0) << result.output;
    for (char const* pad : {"clk", "en", "dout[0]", "dout[1]", "dout[2]", "dout[3]"})
      EXPECT_NE(result.output.find(c.pad_warning + std::string(pad) + "\""), std::string::npos)
          << c.option << " " << pad << "\n" << result.output;
    EXPECT_NE(result.output.find(c.result), std::string::npos) << c.option << "\n" << result.output;
    EXPECT_EQ(read_file_text(dir.path() / "sample.ksf").find("LOCATION"), std::string::npos) << c.option;
  }
}

}  // namespace
