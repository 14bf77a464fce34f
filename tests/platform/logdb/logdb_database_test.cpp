// The in-memory compilation log: records kept in order, and written a line each.
#include <gtest/gtest.h>

#include "logdb/logdb_database.h"
#include "temp_dir.h"

TEST(LogdbRecordList, KeepsRecordsInOrderThroughTheInterface) {
  LOGDB_RECORD_LIST log;
  // Records go in through the interface and are read back from the list; both name one object.
  LOGDB_DATABASE_INTERFACE& db = log;
  ASSERT_TRUE(db.is_taking_records());
  LOGDB_RECORD const compensation(19, {"top|pll", "clk0"});
  LOGDB_RECORD const mismatch(15, {"top|pll"});
  db.take_record(&compensation);
  db.take_record(&mismatch);
  ASSERT_EQ(log.get_records().size(), 2u);
  EXPECT_EQ(log.get_records()[0], compensation);
  EXPECT_EQ(log.get_records()[0].texts, (std::vector<std::string>{"top|pll", "clk0"}));
  EXPECT_EQ(log.get_records()[1].kind, 15);
  log.set_taking_records(false);
  EXPECT_FALSE(db.is_taking_records());
}

TEST(LogdbRecordList, WritesOneEscapedLinePerRecord) {
  TEMP_DIR dir;
  LOGDB_RECORD_LIST log;
  LOGDB_RECORD const record(19, {"a\tb", "line\nbreak"});
  log.take_record(&record);
  ASSERT_TRUE(log.write_to_file(dir.file("log.txt")));
  // A tab inside a text becomes a backslash and a real tab, a line break becomes a backslash and
  // the letter n. Bare tabs part the fields.
  EXPECT_EQ(read_file_text(dir.file("log.txt")), "19\ta\\\tb\tline\\nbreak\n");
  std::string error;
  // The directory "missing" was not made, so the file cannot be opened and the reason lands in
  // error.
  EXPECT_FALSE(log.write_to_file(dir.file("missing/log.txt"), &error));
  EXPECT_FALSE(error.empty());
}
