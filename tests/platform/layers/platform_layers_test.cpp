// The build gives each platform library only the headers of the libraries below it;
// a relative include ("../lib/x.h") would go around that, so none may leave its
// library's directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

namespace fs = std::filesystem;

namespace {

// "file:line: include" for each relative include of the file that leaves its directory.
std::string reaches_out(fs::path const& file, fs::path const& root) {
  static std::regex const outward(R"(^\s*#\s*include\s*"\.\./)");
  std::ifstream in(file);
  std::string line, found;
  for (int number = 1; std::getline(in, line); ++number)
    if (std::regex_search(line, outward))
      found += file.lexically_relative(root).string() + ":" + std::to_string(number) + ": " + line + "\n";
  return found;
}

TEST(PlatformLayers, NoSourceIncludesAnotherLibraryByARelativePath) {
  fs::path const root(KORVANE_SOURCE_DIR);
  std::string found;
  for (char const* dir : {"platform/src", "platform/include"})
    for (fs::directory_entry const& entry : fs::recursive_directory_iterator(root / dir))
      if (entry.is_regular_file()) found += reaches_out(entry.path(), root);
  EXPECT_EQ(found, "");
}

}  // namespace
