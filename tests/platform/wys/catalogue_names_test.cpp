// Code names catalogue rows by their generated names: a source outside the catalogue
// tables that casts a literal number to a catalogue enumeration, where that number has
// a row, fails here with the file, line and the name to use.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "hdb/acf_variables.h"
#include "cga/cga_kind.h"
#include "cga/cga_object_members.h"
#include "dsym/dsym.h"
#include "ksym/ksym.h"
#include "wys/wys_info.h"

namespace {

namespace fs = std::filesystem;

// The name the catalogue gives a number of an enumeration, or "" when it has no row
// (or the enumeration is not a catalogue one).
std::string row_name(std::string const& enumeration, int n) {
  // dsym_enum_to_string prints a number without a row as its decimal text, so a result equal to
  // that text means no row: 12 as an input port gives DB_DATA_A and is kept, 9999 gives its own
  // digits and becomes empty.
  auto named = [n](auto value) {
    std::string const text = dsym_enum_to_string(value);
    return text == std::to_string(n) ? std::string() : text;
  };
  if (enumeration == "DB_INPUT_PORT_TYPE") return named(static_cast<DB_INPUT_PORT_TYPE>(n));
  if (enumeration == "DB_OUTPUT_PORT_TYPE") return named(static_cast<DB_OUTPUT_PORT_TYPE>(n));
  if (enumeration == "DB_BURIED_PORT_TYPE") return named(static_cast<DB_BURIED_PORT_TYPE>(n));
  if (enumeration == "CDB_ATOM_TYPE") return named(static_cast<CDB_ATOM_TYPE>(n));
  if (enumeration == "CDB_ATOM_BASIC_TYPE") return named(static_cast<CDB_ATOM_BASIC_TYPE>(n));
  if (enumeration == "CDB_WYSIWYG_TYPE") return named(static_cast<CDB_WYSIWYG_TYPE>(n));
  if (enumeration == "CDB_ATOM_BITS_ENUM") return named(static_cast<CDB_ATOM_BITS_ENUM>(n));
  // These parameter types are only tested for a store key, so the answer says which sort of name
  // to use and not the name itself; kind and id are there because the call needs somewhere to
  // write them.
  if (enumeration == "WYS_PARAM_TYPE") {
    CGA_KIND kind;
    int id;
    return WYS_INFO::get_param_store_key(static_cast<WYS_PARAM_TYPE>(n), &kind, &id) ? "a WYS_PARAM_ name" : "";
  }
  if (enumeration == "ACF_VARIABLE_TYPE_ENUM")
    return acf_is_valid_variable(static_cast<ACF_VARIABLE_TYPE_ENUM>(n)) ? "an ACF_VARIABLE_ name" : "";
  if (enumeration == "CGA_OBJTYPE_ENUM") {
    char const* name = ktl_get_translator<CGA_OBJTYPE_ENUM>().get_debug_string(static_cast<CGA_OBJTYPE_ENUM>(n));
    return name ? name : "";
  }
  if (enumeration == "KSYM_NAMESPACE_ENUM") {
// Each row of the .def file expands to one comparison that returns its name as text, so 7 gives
// CGA_PARAM_NAMESPACE.
#define KSYM_NAMESPACE_ROW(number, name) \
  if (n == number) return #name;
#include "ksym_namespace.def"
    return "";
  }
  // The remaining enumerations are one per parameter kind, with the name built from the kind: BOOL
  // makes CGA_BOOL_DATA_ENUM. The id is range-checked before its name is asked for, and an id with
  // an empty name counts as having no row.
  for (int k = 0; k < CGA_KIND_COUNT; ++k) {
    auto const kind = static_cast<CGA_KIND>(k);
    std::string upper = cga_kind_name(kind);
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (enumeration != "CGA_" + upper + "_DATA_ENUM") continue;
    std::string const name = n >= 0 && n < cga_kind_id_count(kind) ? cga_get_param_name(kind, n) : "";
    return name.empty() ? "" : "CGA_" + upper + "_<" + name + ">";
  }
  return "";
}

bool checked(fs::path const& path) {
  auto const ext = path.extension();
  if (ext != ".cpp" && ext != ".h") return false;
  // The one table of numbers outside the catalogue, and the cases of this check.
  auto const name = path.filename();
  // Files are left out by name alone, wherever they lie in the tree.
  return name != "found_pairs_test.cpp" && name != "catalogue_names_test.cpp";
}

std::vector<std::string> bare_numbers_in(fs::path const& path) {
  // Groups 1 and 2 hold the type and number of a static_cast, groups 3 and 4 those of the forms
  // NAME(12) and NAME{12}. The second alternative also matches plain function calls, which
  // row_name drops because it does not know their names.
  static std::regex const cast(R"((?:static_cast<\s*(\w+)\s*>\s*\(\s*(\d+)\s*\))|(?:\b(\w+)\s*[({]\s*(\d+)\s*[)}]))");
  std::vector<std::string> found;
  std::ifstream in(path);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    for (std::sregex_iterator it(line.begin(), line.end(), cast), end; it != end; ++it) {
      std::smatch const& m = *it;
      std::string const enumeration = m[1].matched ? m[1].str() : m[3].str();
      int const value = std::stoi(m[1].matched ? m[2].str() : m[4].str());
      std::string const name = row_name(enumeration, value);
      if (!name.empty())
        found.push_back(path.string() + ":" + std::to_string(number) + ": " + m.str() + " is " + name);
    }
  }
  return found;
}

TEST(CatalogueNames, NoSourceCastsANumberThatHasARow) {
  fs::path const root(KORVANE_SOURCE_DIR);
  std::vector<std::string> found;
  for (char const* dir : {"atm", "bench", "db", "h", "kcore", "platform", "tests"}) {
    // recursive_directory_iterator throws on a directory that is not there, so an absent one is
    // passed over.
    if (!fs::exists(root / dir)) continue;
    for (fs::directory_entry const& entry : fs::recursive_directory_iterator(root / dir)) {
      if (entry.path().lexically_relative(root).string().starts_with("platform/data")) continue;
      if (!entry.is_regular_file() || !checked(entry.path())) continue;
      for (std::string& hit : bare_numbers_in(entry.path())) found.push_back(std::move(hit));
    }
  }
  // The hits are joined before the one expectation, so a single run lists each place to change.
  std::string report;
  for (std::string const& hit : found) report += hit + "\n";
  EXPECT_TRUE(found.empty()) << report;
}

// The check itself: what it reports and what it leaves alone.
TEST(CatalogueNames, TheCheckKnowsRowsFromPlainNumbers) {
  EXPECT_EQ(row_name("DB_INPUT_PORT_TYPE", 12), "DB_DATA_A");
  EXPECT_EQ(row_name("DB_INPUT_PORT_TYPE", 9999), "") << "a value without a row is no catalogue entry";
  EXPECT_EQ(row_name("CGA_BOOL_DATA_ENUM", 625), "CGA_BOOL_<is_latch>");
  EXPECT_EQ(row_name("CGA_BOOL_DATA_ENUM", 1), "");
  EXPECT_EQ(row_name("KSYM_NAMESPACE_ENUM", 7), "CGA_PARAM_NAMESPACE");
  EXPECT_EQ(row_name("WYS_PARAM_TYPE", 9394), "a WYS_PARAM_ name");
  EXPECT_EQ(row_name("WYS_PARAM_TYPE", 84000), "");
  // This name matches no branch of row_name, which is how ordinary casts and calls stay out of the
  // report.
  EXPECT_EQ(row_name("std::size_t", 12), "");
  EXPECT_EQ(row_name("CGA_OBJTYPE_ENUM", 2), "member_record");
}

}  // namespace
