#pragma once
// The report database: folders of named objects; tables of rows of cells.
//
// A table's first row is its heading. Its columns are typed (text, integer or
// decimal); a column is text unless set otherwise, and a cell below the heading
// must be of its column's type. Every row but a blank (empty) one has the
// heading's cell count. Tables and folders are written as text with their columns
// lined up (rdb_text.h) and read back from it.
#include <memory>
#include <string>
#include <vector>

class HDB_INSTANCE_NAME;
class RDB_FOLDER_OBJECT;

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

// A row hands its cells over to the table it is added to.
using RDB_TABLE_ROW = std::vector<RDB_TABLE_ELEMENT*>;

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
  // Objects not written to the text report are still kept and found.
  bool get_write_to_ascii() const { return m_write_to_ascii; }
  void set_write_to_ascii(bool on) { m_write_to_ascii = on; }

 private:
  friend class RDB_FOLDER_OBJECT;
  std::string m_name;
  std::string m_footer;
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

  // Takes the row and its cells over; at_top puts it in front of the others.
  void add_row(RDB_TABLE_ROW* row, bool at_top = false);
  // A row whose cells may be of any kind: only the count is checked.
  void add_mixed_row(RDB_TABLE_ROW* row);

  unsigned get_row_count() const { return static_cast<unsigned>(m_rows.size()); }
  std::vector<std::unique_ptr<RDB_TABLE_ELEMENT>> const& get_row(unsigned index) const { return m_rows.at(index); }
  RDB_TABLE_ELEMENT* get_cell(unsigned row, unsigned column) const { return m_rows.at(row).at(column).get(); }
  // The first row below the heading whose first cell reads key; -1 when none.
  int find_row(std::string const& key) const;
  // The cells' texts, row by row.
  std::vector<std::vector<std::string>> get_texts() const;

 private:
  void insert_row(RDB_TABLE_ROW* row, bool at_top, bool check_types);
  void check_row(RDB_TABLE_ROW const& row, bool heading, bool check_types) const;

  std::vector<std::vector<std::unique_ptr<RDB_TABLE_ELEMENT>>> m_rows;
  std::vector<RDB_COLUMN_TYPE> m_column_types;
  bool m_writable = true;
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
// New rows of text cells.
RDB_TABLE_ROW* rdb_create_row(std::vector<std::string> const& texts);
RDB_TABLE_ROW* rdb_create_row(std::string const& first, std::string const& second);
// A text cell that names the instance, reading text, or the instance's hierarchy
// path when text is empty; null for a null instance.
RDB_TABLE_ELEMENT* rdb_create_table_element_from_iname(HDB_INSTANCE_NAME const* iname,
                                                       std::string const& text = {});
bool rdb_object_exists_in_folder(RDB_FOLDER_OBJECT const* folder, std::string const& name);
