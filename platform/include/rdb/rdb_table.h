#pragma once
// The report database: folders of named objects; tables of rows of cells.
//
// A table's first row is its heading. Its columns are typed (text, integer or
// decimal); a column is text unless set otherwise, and a cell below the heading
// must be of its column's type. Every row but a blank (empty) one has the
// heading's cell count, unless the table is marked for uneven rows. A summary is a
// table of (key, value) rows without a heading, with a set of gauges. Tables,
// summaries and folders are written as text with their columns lined up
// (rdb_text.h) and read back from it.
#include <memory>
#include <string>
#include <vector>

#include "msg/msg_post.h"

class HDB_INSTANCE_NAME;
class RDB_FOLDER_OBJECT;
class RDB_SUMMARY_TABLE_OBJECT;

enum RDB_COLUMN_TYPE : int { RDB_COLUMN_STRING = 0, RDB_COLUMN_INT = 1, RDB_COLUMN_DOUBLE = 2 };

// One cell: its display text, and for the typed kinds its value.
class RDB_TABLE_ELEMENT {
 public:
  RDB_TABLE_ELEMENT() = default;
  virtual ~RDB_TABLE_ELEMENT() = default;
  RDB_TABLE_ELEMENT(RDB_TABLE_ELEMENT const&) = default;
  RDB_TABLE_ELEMENT& operator=(RDB_TABLE_ELEMENT const&) = default;

  virtual RDB_COLUMN_TYPE get_type() const { return RDB_COLUMN_STRING; }
  std::string const& get_string() const { return m_text; }
  virtual void set_string(std::string const& text) { m_text = text; }
  virtual std::unique_ptr<RDB_TABLE_ELEMENT> clone() const { return std::make_unique<RDB_TABLE_ELEMENT>(*this); }

 protected:
  std::string m_text;
};

class RDB_TABLE_STRING_ELEMENT : public RDB_TABLE_ELEMENT {
 public:
  explicit RDB_TABLE_STRING_ELEMENT(std::string const& text) { set_string(text); }
  std::unique_ptr<RDB_TABLE_ELEMENT> clone() const override {
    return std::make_unique<RDB_TABLE_STRING_ELEMENT>(*this);
  }
};

class RDB_TABLE_INT_ELEMENT : public RDB_TABLE_ELEMENT {
 public:
  explicit RDB_TABLE_INT_ELEMENT(long long value) { set_int(value); }
  RDB_COLUMN_TYPE get_type() const override { return RDB_COLUMN_INT; }
  long long get_int() const { return m_value; }
  void set_int(long long value);
  // The text must be a whole number (internal error otherwise).
  void set_string(std::string const& text) override;
  std::unique_ptr<RDB_TABLE_ELEMENT> clone() const override { return std::make_unique<RDB_TABLE_INT_ELEMENT>(*this); }

 private:
  long long m_value = 0;
};

// A decimal shown with a fixed number of digits after the point.
class RDB_TABLE_DOUBLE_ELEMENT : public RDB_TABLE_ELEMENT {
 public:
  RDB_TABLE_DOUBLE_ELEMENT(double value, int decimals) { set_double(value, decimals); }
  RDB_COLUMN_TYPE get_type() const override { return RDB_COLUMN_DOUBLE; }
  double get_double() const { return m_value; }
  int get_decimals() const { return m_decimals; }
  void set_double(double value, int decimals);
  // The text must be a decimal number (internal error otherwise); its digits after
  // the point give the decimals.
  void set_string(std::string const& text) override;
  std::unique_ptr<RDB_TABLE_ELEMENT> clone() const override {
    return std::make_unique<RDB_TABLE_DOUBLE_ELEMENT>(*this);
  }

 private:
  double m_value = 0;
  int m_decimals = 0;
};

// A text cell that names a design instance (the name is not owned).
class RDB_TABLE_INAME_ELEMENT : public RDB_TABLE_STRING_ELEMENT {
 public:
  RDB_TABLE_INAME_ELEMENT(HDB_INSTANCE_NAME const* iname, std::string const& text)
      : RDB_TABLE_STRING_ELEMENT(text), m_iname(iname) {}
  HDB_INSTANCE_NAME const* get_iname() const { return m_iname; }
  std::unique_ptr<RDB_TABLE_ELEMENT> clone() const override {
    return std::make_unique<RDB_TABLE_INAME_ELEMENT>(*this);
  }

 private:
  HDB_INSTANCE_NAME const* m_iname;
};

// A text cell that also keeps the source location it points at.
class RDB_TABLE_LOCATION_SCHEMA_ELEMENT : public RDB_TABLE_STRING_ELEMENT {
 public:
  RDB_TABLE_LOCATION_SCHEMA_ELEMENT(std::string const& text, MSG_TEXT_LOCATION_SCHEMA location)
      : RDB_TABLE_STRING_ELEMENT(text), m_location(std::move(location)) {}
  MSG_TEXT_LOCATION_SCHEMA const& get_location() const { return m_location; }
  std::unique_ptr<RDB_TABLE_ELEMENT> clone() const override {
    return std::make_unique<RDB_TABLE_LOCATION_SCHEMA_ELEMENT>(*this);
  }

 private:
  MSG_TEXT_LOCATION_SCHEMA m_location;
};

// A text cell that names a group of design instances (the names are not owned).
class RDB_TABLE_INAME_GROUP_ELEMENT : public RDB_TABLE_STRING_ELEMENT {
 public:
  RDB_TABLE_INAME_GROUP_ELEMENT(std::vector<HDB_INSTANCE_NAME const*> inames, std::string const& text)
      : RDB_TABLE_STRING_ELEMENT(text), m_inames(std::move(inames)) {}
  std::vector<HDB_INSTANCE_NAME const*> const& get_inames() const { return m_inames; }
  std::unique_ptr<RDB_TABLE_ELEMENT> clone() const override {
    return std::make_unique<RDB_TABLE_INAME_GROUP_ELEMENT>(*this);
  }

 private:
  std::vector<HDB_INSTANCE_NAME const*> m_inames;
};

// A row hands its cells over to the table it is added to.
using RDB_TABLE_ROW = std::vector<RDB_TABLE_ELEMENT*>;
// A row as a table keeps it.
using RDB_TABLE_CELLS = std::vector<std::unique_ptr<RDB_TABLE_ELEMENT>>;

class RDB_OBJECT {
 public:
  explicit RDB_OBJECT(std::string name) : m_name(std::move(name)) {}
  virtual ~RDB_OBJECT() = default;
  RDB_OBJECT(RDB_OBJECT const&) = delete;
  RDB_OBJECT& operator=(RDB_OBJECT const&) = delete;

  std::string const& get_name() const { return m_name; }
  void set_name(std::string name) { m_name = std::move(name); }
  std::string const& get_footer() const { return m_footer; }
  void set_footer(std::string footer) { m_footer = std::move(footer); }
  RDB_FOLDER_OBJECT* get_parent() const { return m_parent; }
  // The names from the top folder down, joined by "||"; unique leaves out the
  // top folder's own name.
  std::string get_path(bool unique) const;
  // Objects not written to the text report are still kept and found. Turning
  // writing on drops the note.
  bool get_write_to_ascii() const { return m_write_to_ascii; }
  void set_write_to_ascii(bool on);
  // Keeps the object out of the text report, whose folder text shows the note
  // (why it is left out, where to see it) in place of its contents.
  void set_not_ascii_writable(std::string note);
  std::string const& get_not_ascii_note() const { return m_not_ascii_note; }

 private:
  friend class RDB_FOLDER_OBJECT;
  std::string m_name;
  std::string m_footer;
  std::string m_not_ascii_note;
  RDB_FOLDER_OBJECT* m_parent = nullptr;
  bool m_write_to_ascii = true;
};

class RDB_TABLE_OBJECT : public RDB_OBJECT {
 public:
  explicit RDB_TABLE_OBJECT(std::string name) : RDB_OBJECT(std::move(name)) {}
  ~RDB_TABLE_OBJECT() override;

  // A table that is not writable takes no rows (internal error "is_writable()").
  bool is_writable() const { return m_writable; }
  void set_writable(bool on) { m_writable = on; }

  void set_column_type(unsigned column, RDB_COLUMN_TYPE type);
  RDB_COLUMN_TYPE get_column_type(unsigned column) const;
  // The heading's cell count; 0 before the first row.
  unsigned get_column_count() const;

  // A table marked for uneven rows takes rows of any length, of text cells only
  // (and has text columns only). Mark it before adding rows.
  void set_uneven_rows(bool on);
  bool get_uneven_rows() const { return m_uneven_rows; }

  // Takes the row and its cells over; at_top puts it in front of the others.
  void add_row(RDB_TABLE_ROW* row, bool at_top = false);
  // A row whose cells may be of any kind: only the count is checked.
  void add_mixed_row(RDB_TABLE_ROW* row);

  unsigned get_row_count() const { return static_cast<unsigned>(m_rows.size()); }
  RDB_TABLE_CELLS const& get_row(unsigned index) const { return m_rows.at(index); }
  RDB_TABLE_ELEMENT* get_cell(unsigned row, unsigned column) const { return m_rows.at(row).at(column).get(); }
  // The first row below the heading (of a summary: the first row) whose first cell
  // reads key; -1 when none.
  int find_row(std::string const& key) const;
  // The summary's row of that key; null when none.
  static RDB_TABLE_CELLS const* find_row(RDB_SUMMARY_TABLE_OBJECT const* summary, std::string const& key);
  // The cells' texts, row by row.
  std::vector<std::vector<std::string>> get_texts() const;
  // The cell count of the longest row.
  unsigned get_widest_row() const;

 protected:
  struct WITHOUT_HEADING {};
  RDB_TABLE_OBJECT(std::string name, WITHOUT_HEADING) : RDB_OBJECT(std::move(name)), m_has_heading(false) {}

 private:
  void insert_row(RDB_TABLE_ROW* row, bool at_top, bool check_types);
  void check_row(RDB_TABLE_ROW const& row, bool heading, bool check_types) const;

  std::vector<RDB_TABLE_CELLS> m_rows;
  std::vector<RDB_COLUMN_TYPE> m_column_types;
  bool m_writable = true;
  bool m_has_heading = true;
  bool m_uneven_rows = false;
};

// One gauge of a summary: a value between a minimum and a maximum, with two flags
// that the report database keeps for the report's viewer.
class RDB_GAUGES_DATA_ELEMENT {
 public:
  RDB_GAUGES_DATA_ELEMENT(std::string name, bool first_flag, int minimum, int maximum, int value, bool second_flag)
      : m_name(std::move(name)),
        m_first_flag(first_flag),
        m_minimum(minimum),
        m_maximum(maximum),
        m_value(value),
        m_second_flag(second_flag) {}

  std::string const& get_name() const { return m_name; }
  void set_name(std::string name) { m_name = std::move(name); }
  bool get_first_flag() const { return m_first_flag; }
  void set_first_flag(bool on) { m_first_flag = on; }
  int get_minimum() const { return m_minimum; }
  void set_minimum(int minimum) { m_minimum = minimum; }
  int get_maximum() const { return m_maximum; }
  void set_maximum(int maximum) { m_maximum = maximum; }
  int get_value() const { return m_value; }
  void set_value(int value) { m_value = value; }
  bool get_second_flag() const { return m_second_flag; }
  void set_second_flag(bool on) { m_second_flag = on; }

 private:
  std::string m_name;
  bool m_first_flag;
  int m_minimum;
  int m_maximum;
  int m_value;
  bool m_second_flag;
};

// The slot count of a summary's gauge set.
inline constexpr int RDB_MAX_GAUGES = 64;

// A named row of gauge slots, each empty or holding one gauge.
class RDB_GAUGES_OBJECT {
 public:
  RDB_GAUGES_OBJECT(std::string name, int slot_count);
  std::string const& get_name() const { return m_name; }
  int get_slot_count() const { return static_cast<int>(m_slots.size()); }
  // Null for an empty slot. A slot out of range is an internal error.
  RDB_GAUGES_DATA_ELEMENT* get_data_at(int slot) const;
  // Takes the element (null empties the slot) and frees the one it replaces.
  void set_data_at(int slot, RDB_GAUGES_DATA_ELEMENT* element);

 private:
  void check_slot(int slot) const;

  std::string m_name;
  std::vector<std::unique_ptr<RDB_GAUGES_DATA_ELEMENT>> m_slots;
};

// A panel of (key, value) text rows in the order the keys were first set, with no
// heading row, and its gauges.
class RDB_SUMMARY_TABLE_OBJECT : public RDB_TABLE_OBJECT {
 public:
  explicit RDB_SUMMARY_TABLE_OBJECT(std::string name) : RDB_TABLE_OBJECT(std::move(name), WITHOUT_HEADING{}) {}
  ~RDB_SUMMARY_TABLE_OBJECT() override;
  // Null until set.
  RDB_GAUGES_OBJECT* get_gauges() const { return m_gauges.get(); }
  // Takes the gauge set over, freeing the one it had.
  void set_gauges(RDB_GAUGES_OBJECT* gauges) { m_gauges.reset(gauges); }

 private:
  std::unique_ptr<RDB_GAUGES_OBJECT> m_gauges;
};

class RDB_FOLDER_OBJECT : public RDB_OBJECT {
 public:
  explicit RDB_FOLDER_OBJECT(std::string name) : RDB_OBJECT(std::move(name)) {}
  // Takes the object over; it is kept after the folder's other children.
  virtual void add_object(RDB_OBJECT* object);
  std::vector<std::unique_ptr<RDB_OBJECT>> const& get_objects() const { return m_objects; }
  // The child of that name, null when none.
  RDB_OBJECT* find_object(std::string const& name) const;

 private:
  std::vector<std::unique_ptr<RDB_OBJECT>> m_objects;
};

// The running compilation's report: one top folder per process, and the folder
// new panels are filed in (the top folder until another is made current).
RDB_FOLDER_OBJECT& rdb_get_report();
RDB_FOLDER_OBJECT* rdb_get_current_folder();
// A null folder makes the top folder current again.
void rdb_set_current_folder(RDB_FOLDER_OBJECT* folder);
// Empties the report and makes its top folder current.
void rdb_clear_report();

// A new table, in no folder yet: the caller files it.
RDB_TABLE_OBJECT* rdb_create_table(std::string const& name);
// A new summary, in no folder yet: the caller files it.
RDB_SUMMARY_TABLE_OBJECT* rdb_create_summary_object(std::string const& name);
// The folder's summary of that name; null when none (a table of that name is none).
RDB_SUMMARY_TABLE_OBJECT* rdb_find_summary_by_name(std::string const& name, RDB_FOLDER_OBJECT const& folder);
// The row of the key takes the value in place; without one, (key, value) is appended.
void rdb_set_summary_data(RDB_SUMMARY_TABLE_OBJECT* summary, std::string const& key, std::string const& value);
// The row of old_key takes new_key and the value in place; without one,
// (new_key, value) is appended.
void rdb_replace_summary_data(RDB_SUMMARY_TABLE_OBJECT* summary, std::string const& old_key,
                              std::string const& new_key, std::string const& value);
// New rows of text cells.
RDB_TABLE_ROW* rdb_create_row(std::vector<std::string> const& texts);
RDB_TABLE_ROW* rdb_create_row(std::string const& first, std::string const& second);
// A text cell that names the instance, reading text, or the instance's hierarchy
// path when text is empty; null for a null instance.
RDB_TABLE_ELEMENT* rdb_create_table_element_from_iname(HDB_INSTANCE_NAME const* iname,
                                                       std::string const& text = {});
// A text cell that names the group of instances, reading text, or the instances'
// hierarchy paths joined by ", " when text is empty. An empty group gives a cell too.
RDB_TABLE_ELEMENT* rdb_create_table_element_from_iname_vector(std::vector<HDB_INSTANCE_NAME const*> const& inames,
                                                              std::string const& text);
bool rdb_object_exists_in_folder(RDB_FOLDER_OBJECT const* folder, std::string const& name);
