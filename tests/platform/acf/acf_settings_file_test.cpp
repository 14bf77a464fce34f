/*
 * Checks how settings text becomes assignments and goes back to text. A single line is split first
 * into name, value, source, target and comment; a whole file then fills an assignment container
 * and keeps its original lines, so that rendering rewrites only what changed. Further tests cover
 * the reading and the atomic writing of files on disk, including links and named pipes in the way.
 * The last two file the assignments into a chip, where some settings belong to a section and
 * others to the chip itself.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "acf/acf_settings_file.h"
#include "hdb/hdb_option.h"
#include "temp_dir.h"

namespace {

// Splitting works on the text alone: the name keeps its case, a final carriage return is dropped,
// and -from and -to may come in either order. A '#' within quotes is part of the value; outside
// them it starts a comment, even right after the closing quote. A backslash escapes a quote or
// another backslash and otherwise stands for itself, so c\d keeps its backslash.
TEST(AcfSettingsLine, SplitsLines) {
  using KIND = ACF_SETTINGS_LINE::KIND;
  struct CASE {
    char const* text;
    // NOT_ASSIGNMENT means that no '=' follows the first word, which is still reported as the name
    // if it can be one. A line that has the '=' but goes wrong after it is MALFORMED, as the next
    // test shows.
    KIND kind;
    char const* name;
    // The value comes without its quotes and escapes. The -5 case shows that a leading hyphen
    // right after '=' belongs to the value and does not start an option.
    char const* value;
    char const* source;
    char const* target;
    char const* comment;
  } const cases[] = {
      {"", KIND::COMMENT, "", "", "", "", ""},
      {"   # note", KIND::COMMENT, "", "", "", "", ""},
      {"FAMILY = \"Wyvrel\"", KIND::ASSIGNMENT, "FAMILY", "Wyvrel", "", "", ""},
      {"  device=AUTO\r", KIND::ASSIGNMENT, "device", "AUTO", "", "", ""},
      {"LOCATION = PIN_A3 -to d[0] # moved", KIND::ASSIGNMENT, "LOCATION", "PIN_A3", "", "d[0]",
       "# moved"},
      {"X = ON -to \"|t|b\" -from \"|t|a\"", KIND::ASSIGNMENT, "X", "ON", "|t|a", "|t|b", ""},
      {"X = \"a \\\"b\\\" \\\\ c\\d\"", KIND::ASSIGNMENT, "X", "a \"b\" \\ c\\d", "", "", ""},
      {"X = -5", KIND::ASSIGNMENT, "X", "-5", "", "", ""},
      {"X = \"\"", KIND::ASSIGNMENT, "X", "", "", "", ""},
      {"X = \"#\"#c", KIND::ASSIGNMENT, "X", "#", "", "", "#c"},
      {"set_option -name X", KIND::NOT_ASSIGNMENT, "set_option", "", "", "", ""},
      {"FAMILY \"Wyvrel\"", KIND::NOT_ASSIGNMENT, "FAMILY", "", "", "", ""},
      {"-to x", KIND::NOT_ASSIGNMENT, "", "", "", "", ""},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    ACF_SETTINGS_LINE const line = acf_parse_settings_line(c.text);
    EXPECT_EQ(line.kind, c.kind) << line.why;
    EXPECT_EQ(line.name, c.name);
    EXPECT_EQ(line.value, c.value);
    EXPECT_EQ(line.source, c.source);
    EXPECT_EQ(line.target, c.target);
    EXPECT_EQ(line.comment, c.comment);
  }
}

// A bare value ends at the first blank. In "X = 1.8 V" the value is 1.8, and the V left over is
// neither an option nor a comment, so the message advises quotes. An empty quoted value is
// accepted, but an empty name after -from is not.
TEST(AcfSettingsLine, MalformedAssignmentsSayWhy) {
  struct CASE {
    char const* text;
    char const* why;
  } const cases[] = {
      {"X =", "missing value"},
      {"X = # none", "missing value"},
      {"X = \"open", "unterminated quoted text"},
      {"X = 1.8 V", "unexpected text 'V' (put a value that holds blanks in quotes)"},
      {"X = \"a\"b", "unexpected text 'b' (put a value that holds blanks in quotes)"},
      {"X = ON -section s", "unknown option -section"},
      {"X = ON -to a -to b", "-to given twice"},
      {"X = ON -to", "-to needs a name"},
      {"X = ON -from \"\"", "-from needs a name"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    ACF_SETTINGS_LINE const line = acf_parse_settings_line(c.text);
    EXPECT_EQ(line.kind, ACF_SETTINGS_LINE::MALFORMED);
    EXPECT_EQ(line.why, c.why);
  }
}

TEST(AcfSettingsFile, ReadsAssignmentsAndKeepsOtherLines) {
  ACF_SETTINGS_FILE file;
  std::string const text =
      "# settings\n"
      "FAMILY = \"Wyvrel\"\n"
      "FUTURE_SETTING = whatever it is\n"
      "DEVICE = AUTO  # chosen by the fitter\n"
      "\n"
      "location = PIN_A3 -to \"|top|d[0]\"\n";
  std::string error;
  ASSERT_TRUE(file.parse(text, "top.ksf", &error)) << error;
  HDB_ASGN_CONTAINER const& settings = file.get_assignments();
  // FAMILY, DEVICE and the lower-case location become assignments. FUTURE_SETTING is not a known
  // name, so it is kept as text only and raises no warning, as it does have the form NAME = value.
  EXPECT_EQ(settings.size(), 3u);
  EXPECT_EQ(settings.find_assignment(ACF_VARIABLE_FAMILY)->get_value_text(), "Wyvrel");
  EXPECT_EQ(settings.find_assignment(ACF_VARIABLE_DEVICE)->get_value_text(), "AUTO");
  EXPECT_EQ(settings.find_option(ACF_VARIABLE_LOCATION, "|top|d[0]")->get_value_text(), "PIN_A3");
  // Loading does not count as a change, and rendering gives back the very text that was read.
  EXPECT_FALSE(file.is_modified());
  EXPECT_EQ(file.render(), text);
  EXPECT_TRUE(file.get_warnings().empty());
}

// Lines that are no setting at all are kept too, each with a warning naming the line.
TEST(AcfSettingsFile, WarnsOfLinesThatAreNoSettingAndKeepsThem) {
  ACF_SETTINGS_FILE file;
  // The first and third lines are warned of, while the comment is not. The third holds bytes
  // outside plain text, which must come back unchanged too.
  std::string const text =
      "this is not a setting\n"
      "FAMILY = Wyvrel\n"
      "\x01\xfe\x80 ?\n"
      "  # a comment\n";
  std::string error;
  ASSERT_TRUE(file.parse(text, "top.ksf", &error)) << error;
  EXPECT_EQ(file.get_warnings(),
            (std::vector<std::string>{"top.ksf:1: the line is no setting (NAME = value) and is kept as it is",
                                      "top.ksf:3: the line is no setting (NAME = value) and is kept as it is"}));
  EXPECT_EQ(file.render(), text);
  // FAMILY alone has the same shape as an unknown word, but the known name makes it an error:
  // keeping it silently would hide a setting that has no effect.
  EXPECT_FALSE(file.parse("FAMILY\n", "top.ksf", &error)) << "a known setting that does not read is refused";
  ASSERT_TRUE(file.parse("FAMILY = Wyvrel\n", "top.ksf", &error)) << error;
  // Warnings belong to the last parse, so those of the earlier text are gone.
  EXPECT_TRUE(file.get_warnings().empty());
}

TEST(AcfSettingsFile, UnchangedTextRoundTripsByteForByte) {
  // The texts cover an empty file, a last line without a line end, carriage returns and uneven
  // spacing, each of which a writer that rebuilt the lines would alter.
  for (std::string const& text : {
           std::string(""),
           std::string("FAMILY = Wyvrel"),  // no final line end
           std::string("FAMILY = Wyvrel\r\nDEVICE=\"AUTO\"\r\n# c\r\n"),
           std::string("\n\n  # spaced\n\tFAMILY   =   \"Wyvrel\"   # kept\n"),
       }) {
    SCOPED_TRACE(text);
    ACF_SETTINGS_FILE file;
    // A caller that does not want the error text may pass null.
    ASSERT_TRUE(file.parse(text, "f.ksf", nullptr));
    EXPECT_EQ(file.render(), text);
  }
}

TEST(AcfSettingsFile, MalformedFilesNameTheLineAndKeepTheOldContents) {
  struct CASE {
    char const* text;
    char const* error;
  } const cases[] = {
      {"FAMILY = Wyvrel\nDEVICE\n", "f.ksf:2: expected '=' after DEVICE"},
      {"# a\n# b\nVIRTUAL_PIN = maybe -to p\n",
       "f.ksf:3: value \"maybe\" of VIRTUAL_PIN: expected ON or OFF"},
      {"MAX_FANOUT_LIMIT = 1.5 -to n", "f.ksf:1: value \"1.5\" of MAX_FANOUT_LIMIT: expected a whole number"},
      {"PLL_COMPENSATION_MODE = AUTO -to pll",
       "f.ksf:1: value \"AUTO\" of PLL_COMPENSATION_MODE: expected one of NORMAL, DIRECT, EXTERNAL_FEEDBACK, "
       "ZERO_DELAY_BUFFER, SOURCE_SYNCHRONOUS, LVDS"},
      {"FAMILY = \"Wyv", "f.ksf:1: unterminated quoted text"},
      {"IO_STANDARD = 1.8 V -to p\n",
       "f.ksf:1: unexpected text 'V' (put a value that holds blanks in quotes)"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.text);
    ACF_SETTINGS_FILE file;
    // The file is given good contents first, so that the failed parse has something to lose. A
    // parse takes effect as a whole or not at all.
    ASSERT_TRUE(file.parse("DEVICE = AUTO\n", "old.ksf", nullptr));
    std::string error;
    EXPECT_FALSE(file.parse(c.text, "f.ksf", &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(file.render(), "DEVICE = AUTO\n");
    EXPECT_EQ(file.get_assignments().size(), 1u);
  }
}

TEST(AcfSettingsFile, ChangesRewriteOnlyTheirLines) {
  ACF_SETTINGS_FILE file;
  ASSERT_TRUE(file.parse("# head\n"
                         "FAMILY = Wyvrel  # the family\n"
                         "FUTURE_SETTING = 1 2 3\n"
                         "LOCATION = PIN_1 -to p1\n"
                         "LOCATION = PIN_2 -to p2\n",
                         "f.ksf", nullptr));
  HDB_ASGN_CONTAINER& settings = file.get_assignments();
  // The line is rebuilt with the value in quotes, yet its comment stays, together with the two
  // blanks before it.
  ASSERT_TRUE(settings.set_value(settings.find_assignment(ACF_VARIABLE_FAMILY), "Kestramo"));
  // Removing the assignment removes its line; the line of p2 keeps its bare value.
  settings.remove_assignment(settings.find_option(ACF_VARIABLE_LOCATION, "p1"));
  // Having no line yet, it is written at the end, with the quotes inside the target escaped so
  // that the line can be read back.
  settings.add_assignment(ACF_VARIABLE_LOCATION, "PIN_7", "|top|\"odd\" name");
  // A transient assignment is found by lookups but not written, so no DEVICE line appears below.
  settings.add_transient_assignment(ACF_VARIABLE_DEVICE, "AUTO");
  EXPECT_TRUE(file.is_modified());
  EXPECT_EQ(file.render(),
            "# head\n"
            "FAMILY = \"Kestramo\"  # the family\n"
            "FUTURE_SETTING = 1 2 3\n"
            "LOCATION = PIN_2 -to p2\n"
            "LOCATION = \"PIN_7\" -to \"|top|\\\"odd\\\" name\"\n");
}

TEST(AcfSettingsFile, WrittenFileReadsBackTheSame) {
  TEMP_DIR dir;
  ACF_SETTINGS_FILE file;
  // The text has no final line end. The writer has to add one before the new assignment, or both
  // would run together on one line.
  ASSERT_TRUE(file.parse("FAMILY = Wyvrel", "f.ksf", nullptr));
  // Mind the order: add_assignment takes the target before the source, while find_assignment below
  // takes the source before the target.
  file.get_assignments().add_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "ON", "|t|b", "|t|a");
  std::string error;
  ASSERT_TRUE(file.write(dir.file("top.ksf"), &error)) << error;
  // The written text is the new starting point, so nothing counts as changed any more.
  EXPECT_FALSE(file.is_modified());
  std::string const written = dir.read("top.ksf");
  EXPECT_EQ(written, "FAMILY = Wyvrel\nBLOCK_MERGE_FROM = \"ON\" -from \"|t|a\" -to \"|t|b\"\n");

  ACF_SETTINGS_FILE again;
  ASSERT_TRUE(again.read(dir.file("top.ksf"), &error)) << error;
  EXPECT_NE(again.get_assignments().find_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "|t|a", "|t|b"),
            nullptr);
  EXPECT_EQ(again.render(), written);
  // A second change after the write is rewritten against the written text.
  HDB_ASGN_CONTAINER& settings = file.get_assignments();
  // The assignment got its line in the write, so the change replaces that line and does not add a
  // second one.
  settings.set_value(settings.find_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "|t|a", "|t|b"), "OFF");
  EXPECT_EQ(file.render(), "FAMILY = Wyvrel\nBLOCK_MERGE_FROM = \"OFF\" -from \"|t|a\" -to \"|t|b\"\n");
}

TEST(AcfSettingsFile, HandWrittenPointToPointPatternsAreKeptOnASave) {
  // The first setting is written as a person might type it: lower case, uneven blanks, -to before
  // -from and a comment. None of that may be tidied when other assignments are added.
  std::string const hand = "# merges\n"
                           "block_merge_from=on   -to b -from \"a|*\"   # every a\n"
                           "SOME_NEWER_SETTING = 3 -from x\n";
  ACF_SETTINGS_FILE file;
  ASSERT_TRUE(file.parse(hand, "f.ksf", nullptr));
  // The pattern is looked up by its own text, as a source spelled a|*.
  HDB_OPTION const* pattern = file.get_assignments().find_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "a|*", "b");
  ASSERT_NE(pattern, nullptr);
  // The pattern covers a|y as well, but the new assignment is a separate one: it gets its own
  // line, and the pattern's line is not touched.
  file.get_assignments().add_assignment(ACF_VARIABLE_BLOCK_MERGE_FROM, "OFF", "b", "a|y");
  EXPECT_EQ(file.render(), hand + "BLOCK_MERGE_FROM = \"OFF\" -from \"a|y\" -to \"b\"\n");
}

TEST(AcfSettingsFile, TextsWithLineEndsStayOnTheirLineAndReadBackAsThemselves) {
  ACF_SETTINGS_FILE file;
  ASSERT_TRUE(file.parse("FAMILY = Wyvrel\n", "f.ksf", nullptr));
  // Written raw, the line end in this target would start a new line that reads as a setting of its
  // own, DEVICE = AUTO.
  std::string const target = "|top|pin\nDEVICE = AUTO\r\n";
  file.get_assignments().add_assignment(ACF_VARIABLE_LOCATION, "PIN_1\n", target);
  std::string const written = file.render();
  // Line ends become the two characters \n or \r within the quotes, so each assignment stays on
  // one line.
  EXPECT_EQ(written, "FAMILY = Wyvrel\nLOCATION = \"PIN_1\\n\" -to \"|top|pin\\nDEVICE = AUTO\r\\n\"\n");
  ACF_SETTINGS_FILE again;
  ASSERT_TRUE(again.parse(written, "f.ksf", nullptr));
  // This is the check that matters: nothing of the target was read as a setting. The lookup after
  // it shows that the escapes turn back into the original characters.
  EXPECT_EQ(again.get_assignments().find_assignment(ACF_VARIABLE_DEVICE), nullptr);
  HDB_OPTION const* location = again.get_assignments().find_option(ACF_VARIABLE_LOCATION, target);
  ASSERT_NE(location, nullptr);
  EXPECT_EQ(location->get_value(false), "PIN_1\n");
}

TEST(AcfSettingsFile, AfterAClearEverythingLeftIsNew) {
  ACF_SETTINGS_FILE file;
  ASSERT_TRUE(file.parse("# keep\nFAMILY = Wyvrel\n", "f.ksf", nullptr));
  // Clearing drops the assignments and with them their lines, but comments stay. The later DEVICE
  // is written as a new line after them.
  file.get_assignments().clear();
  file.get_assignments().add_assignment(ACF_VARIABLE_DEVICE, "AUTO");
  EXPECT_EQ(file.render(), "# keep\nDEVICE = \"AUTO\"\n");
}

TEST(AcfWriteFileAtomically, ReplacesKeepingTheModeAndReportsFailures) {
  TEMP_DIR dir;
  dir.write("s.ksf", "old\n");
  ::chmod(dir.file("s.ksf").c_str(), 0640);
  std::string error;
  ASSERT_TRUE(acf_write_file_atomically(dir.file("s.ksf"), "new\n", &error)) << error;
  EXPECT_EQ(dir.read("s.ksf"), "new\n");
  struct stat written {};
  ASSERT_EQ(::stat(dir.file("s.ksf").c_str(), &written), 0);
  // The mask takes off the bits for the kind of file and leaves the permissions. The new text goes
  // into a file of its own, so the old mode 0640 has to be carried over on purpose.
  EXPECT_EQ(written.st_mode & 07777, 0640u);
  // The temporary file stands beside the target, with .tmp. and the process id added to the name,
  // and is gone after a successful write.
  EXPECT_FALSE(std::filesystem::exists(dir.file("s.ksf.tmp." + std::to_string(::getpid()))));

  EXPECT_FALSE(acf_write_file_atomically(dir.file("no_dir/s.ksf"), "x", &error));
  EXPECT_NE(error.find("cannot write " + dir.file("no_dir/s.ksf")), std::string::npos) << error;
  EXPECT_EQ(error.find(".tmp"), std::string::npos) << "the reason names the user's file: " << error;

  // The id is that of a process that has ended, so the file under its name is a leftover that
  // nobody will finish. The next write to the same target clears it away.
  std::string const stale = "s.ksf.tmp." + std::to_string(ended_process_id());
  dir.write(stale, "partial");
  ASSERT_TRUE(acf_write_file_atomically(dir.file("s.ksf"), "newer\n", &error)) << error;
  EXPECT_FALSE(std::filesystem::exists(dir.file(stale))) << "a killed writer's temporary is removed";

}

// A link (to a file outside the project) or a named pipe planted at the temporary name
// a writer of this process once used is neither written through nor waited on, and
// the settings file stays a regular file. A hang ends the test program by its alarm.
TEST(AcfWriteFileAtomically, NeverWritesThroughWhatIsPlantedAtATemporaryName) {
  struct CASE {
    char const* what;
    // Puts the obstacle at name. Only the link uses outside, as the file it leads to.
    void (*plant)(std::string const& name, std::string const& outside);
  } const cases[] = {
      {"link", [](std::string const& name, std::string const& outside) { std::filesystem::create_symlink(outside, name); }},
      {"named pipe", [](std::string const& name, std::string const&) { ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0); }},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(c.what);
    // A directory of its own, so the link really leads out of the one being written to.
    TEMP_DIR outside_dir;
    TEMP_DIR dir;
    std::string const outside = outside_dir.file("elsewhere.ksf");
    outside_dir.write("elsewhere.ksf", "kept\n");
    dir.write("s.ksf", "old\n");
    // The name carries the id of this process, which is still running, unlike that of the leftover
    // in the test before.
    std::string const planted = dir.file("s.ksf.tmp." + std::to_string(::getpid()));
    c.plant(planted, outside);
    std::string error;
    ::alarm(60);
    // Opening a named pipe for writing can block until a reader appears, hence the alarm set
    // around this call. The write has to succeed in spite of the obstacle, not just fail without
    // harm.
    ASSERT_TRUE(acf_write_file_atomically(dir.file("s.ksf"), "new\n", &error)) << error;
    ::alarm(0);
    EXPECT_EQ(dir.read("s.ksf"), "new\n");
    // symlink_status looks at the path itself. A plain status would follow a link and report a
    // regular file even if s.ksf had become one.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir.file("s.ksf"))));
    EXPECT_EQ(outside_dir.read("elsewhere.ksf"), "kept\n");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(planted))) << "what is planted is left alone";
  }
}

TEST(AcfReadFile, ReadsWholeFilesAndRefusesWhatIsNotOne) {
  TEMP_DIR dir;
  // Long enough to show that a file is read to its end and not just in its first part.
  std::string const big(100000, 'x');
  dir.write("big.ksf", big);
  std::filesystem::create_directory(dir.file("dir.ksf"));
  std::string text;
  std::string error;
  ASSERT_TRUE(acf_read_file(dir.file("big.ksf"), text, &error)) << error;
  EXPECT_EQ(text, big);
  EXPECT_FALSE(acf_read_file(dir.file("absent.ksf"), text, &error));
  // The reason after the path is the system's own text for the error.
  EXPECT_EQ(error, "cannot read " + dir.file("absent.ksf") + ": No such file or directory");
  EXPECT_FALSE(acf_read_file(dir.file("dir.ksf"), text, &error));
  EXPECT_EQ(error, "cannot read " + dir.file("dir.ksf") + ": it is a directory");
  ASSERT_EQ(::mkfifo(dir.file("pipe.ksf").c_str(), 0600), 0);
  // Opening a pipe for reading normally waits for a writer, so the refusal must come without such
  // a wait.
  EXPECT_FALSE(acf_read_file(dir.file("pipe.ksf"), text, &error)) << "a named pipe is refused, not waited on";
  EXPECT_EQ(error, "cannot read " + dir.file("pipe.ksf") + ": not a regular file");
  // The three failed reads left the text of the first one in place.
  EXPECT_EQ(text, big);
}

TEST(AcfIsReadOnlyFile, LooksAtTheOwnersWriteBit) {
  TEMP_DIR dir;
  dir.write("rw.ksf", "");
  dir.write("ro.ksf", "");
  dir.make_read_only("ro.ksf");
  EXPECT_FALSE(acf_is_read_only_file(dir.file("rw.ksf")));
  EXPECT_TRUE(acf_is_read_only_file(dir.file("ro.ksf")));
  // A missing file does not count as read-only, so a revision that has no settings file yet can
  // still be saved.
  EXPECT_FALSE(acf_is_read_only_file(dir.file("absent.ksf")));
}

}  // namespace

namespace {

TEST(AcfSettingsFile, OperatingConditionsAreFiledInTheChipsOperatingConditionsSection) {
  ACF_SETTINGS_FILE file;
  std::string error;
  // Three of the settings are operating conditions and FAMILY is not, so that filing has to send
  // them to different places.
  ASSERT_TRUE(file.parse("FAMILY = Duskavel\n"
                         "CORE_SUPPLY_VOLTAGE = 0.95V\n"
                         "MIN_JUNCTION_TEMPERATURE = -40\n"
                         "MAX_JUNCTION_TEMPERATURE = 100\n",
                         "top.ksf", &error))
      << error;
  // The transient 85 competes with the 100 from the file. Only the latter may reach the chip.
  file.get_assignments().add_transient_assignment(ACF_VARIABLE_MAX_JUNCTION_TEMPERATURE, "85");
  HDB_CHIP chip;
  file.file_into(chip);

  HDB_SECTION const* section = chip.get_top_section()->find_section(HDB_SECTION_TYPE_OPERATING_CONDITIONS, "");
  ASSERT_NE(section, nullptr);
  // Holds the section type to its number, so that renumbering the types is noticed here.
  EXPECT_EQ(section->get_type(), 13);
  // Each variable must be in exactly one of the two places; a null says that it must not be found
  // there.
  struct CASE {
    ACF_VARIABLE_TYPE_ENUM variable;
    char const* in_section;  // null: not there
    char const* on_chip;
  } const cases[] = {
      {ACF_VARIABLE_CORE_SUPPLY_VOLTAGE, "0.95V", nullptr},
      {ACF_VARIABLE_MIN_JUNCTION_TEMPERATURE, "-40", nullptr},
      {ACF_VARIABLE_MAX_JUNCTION_TEMPERATURE, "100", nullptr},  // the transient one is not filed
      {ACF_VARIABLE_FAMILY, nullptr, "Duskavel"},
  };
  for (CASE const& c : cases) {
    SCOPED_TRACE(acf_variable_type_to_string(c.variable));
    // The section is an option source of its own assignments.
    HDB_OPTION const* in_section = HDB_OPTION::get_option(section, c.variable, true);
    // The empty path stands for the chip as a whole, so this looks at the assignments held by the
    // chip itself.
    HDB_PATH_OPTION_SOURCE const chip_source(&chip.get_assignments(), "");
    HDB_OPTION const* on_chip = HDB_OPTION::get_option(&chip_source, c.variable, true);
    // Comparing presence first stops the test on a mismatch, so the values below are compared only
    // where both sides exist.
    ASSERT_EQ(in_section != nullptr, c.in_section != nullptr);
    ASSERT_EQ(on_chip != nullptr, c.on_chip != nullptr);
    if (in_section) {
      EXPECT_EQ(in_section->get_value_text(), c.in_section);
    }
    if (on_chip) {
      EXPECT_EQ(on_chip->get_value_text(), c.on_chip);
    }
  }
}

// The SEU panels read both settings through the chip's SEU section with the empty name.
TEST(AcfSettingsFile, SeuSettingsAreFiledInTheChipsSeuSection) {
  ACF_SETTINGS_FILE file;
  std::string error;
  ASSERT_TRUE(file.parse("SEU_REPORT = ON\nSEU_NEUTRON_FLUX_MULTIPLIER = 2.5\n", "top.ksf", &error)) << error;
  HDB_CHIP chip;
  file.file_into(chip);

  // The section is looked up by type and empty name, and the null check has to pass before the
  // options are read through it.
  HDB_SECTION const* section = HDB_SECTION::find_section(chip.get_top_section(), HDB_SECTION_TYPE_SEU, "");
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(section->get_type(), 6);
  // The typed lookup gives the value already converted: ON reads as true here, and the text 2.5
  // below as a double.
  auto const* report = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>::get_single_option(section, ACF_VARIABLE_SEU_REPORT, true);
  auto const* flux =
      HDB_DERIVED_OPTION<ACF_VALUE_DOUBLE>::get_single_option(section, ACF_VARIABLE_SEU_NEUTRON_FLUX_MULTIPLIER, true);
  ASSERT_NE(report, nullptr);
  ASSERT_NE(flux, nullptr);
  EXPECT_TRUE(report->get_value());
  EXPECT_DOUBLE_EQ(flux->get_value(), 2.5);
  // Both settings went to the section, so nothing is left among the chip's own assignments.
  EXPECT_TRUE(chip.get_assignments().empty());
  // A filed option also knows the section that holds it.
  EXPECT_EQ(report->get_section(), section);
}

}  // namespace
