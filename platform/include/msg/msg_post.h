#pragma once
// Message objects of the message system: a numeric id, a type, a key and a text
// filled from a literal ("text/KEY") and placeholder values, a severity level,
// locations, tags and sub-messages.
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

enum MSG_POST_TYPE : int {
  MSG_POST_ERROR = 0,
  MSG_POST_INFO = 1,
  MSG_POST_WARNING = 2,
  MSG_POST_DEBUG = 3,
  MSG_POST_EXTRA_INFO = 4,
  MSG_POST_CRITICAL_WARNING = 5,
};

using MSG_D_LEVEL = int;

class MSG_POST;

// Where posted messages go when a message names one; null means the console and
// the run's message file.
class MSG_REPORT {
 public:
  virtual ~MSG_REPORT() = default;
  virtual void record(MSG_POST const& msg) = 0;
};

class MSG_IDENTIFIER {
 public:
  explicit MSG_IDENTIFIER(std::string text = {}) : m_text(std::move(text)) {}
  std::string const& get_string() const { return m_text; }

 private:
  std::string m_text;
};

class MSG_GEN_LOC_OBJ {
 public:
  virtual ~MSG_GEN_LOC_OBJ() = default;
  virtual std::unique_ptr<MSG_GEN_LOC_OBJ> clone() const = 0;
};

// A node location: two 32-bit fields, a kind (0 for netlist nodes, 1 for
// instance names) and an id.
class MSG_GEN_LOC_NODE : public MSG_GEN_LOC_OBJ {
 public:
  static constexpr unsigned NETLIST_NODE_KIND = 0;
  static constexpr unsigned INSTANCE_NAME_KIND = 1;
  MSG_GEN_LOC_NODE() = default;
  std::unique_ptr<MSG_GEN_LOC_OBJ> clone() const override {
    return std::make_unique<MSG_GEN_LOC_NODE>(*this);
  }
  unsigned m_kind = 0;
  unsigned m_id = 0;
};

class MSG_GEN_LOCATION_SCHEMA;

class MSG_LOCATION_SCHEMA {
 public:
  static constexpr int TEXT_KIND = 1;
  static constexpr int ASE_KIND = 2;
  static constexpr int GENERIC_KIND = 10;
  explicit MSG_LOCATION_SCHEMA(int kind, std::string source = {})
      : m_kind(kind), m_source(std::move(source)) {}
  virtual ~MSG_LOCATION_SCHEMA() = default;
  virtual std::unique_ptr<MSG_LOCATION_SCHEMA> clone() const {
    return std::make_unique<MSG_LOCATION_SCHEMA>(*this);
  }
  int get_kind() const { return m_kind; }
  MSG_IDENTIFIER const& get_unmodified_source() const { return m_source; }

 private:
  int m_kind;
  MSG_IDENTIFIER m_source;
};

// A schema of the generic kind, holding location objects (nodes) in order.
class MSG_GEN_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
 public:
  MSG_GEN_LOCATION_SCHEMA() : MSG_LOCATION_SCHEMA(GENERIC_KIND) {}
  MSG_GEN_LOCATION_SCHEMA(MSG_GEN_LOCATION_SCHEMA const& other);
  std::unique_ptr<MSG_LOCATION_SCHEMA> clone() const override {
    return std::make_unique<MSG_GEN_LOCATION_SCHEMA>(*this);
  }
  static MSG_GEN_LOCATION_SCHEMA* cast_to_gen(MSG_LOCATION_SCHEMA* schema) {
    return static_cast<MSG_GEN_LOCATION_SCHEMA*>(schema);
  }
  MSG_GEN_LOCATION_SCHEMA* cast_to_gen() { return this; }
  // Takes the object over.
  void add_object(MSG_GEN_LOC_OBJ* object) { m_objects.emplace_back(object); }
  std::vector<std::unique_ptr<MSG_GEN_LOC_OBJ>> const& get_objects() const { return m_objects; }

 private:
  std::vector<std::unique_ptr<MSG_GEN_LOC_OBJ>> m_objects;
};

// A place in a text file: the file's name, a line and a column (0 for none).
class MSG_TEXT_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
 public:
  MSG_TEXT_LOCATION_SCHEMA(std::string file, int line, int column)
      : MSG_LOCATION_SCHEMA(TEXT_KIND, std::move(file)), m_line(line), m_column(column) {}
  std::unique_ptr<MSG_LOCATION_SCHEMA> clone() const override {
    return std::make_unique<MSG_TEXT_LOCATION_SCHEMA>(*this);
  }
  int get_line() const { return m_line; }
  int get_column() const { return m_column; }

 private:
  int m_line;
  int m_column;
};

// Assignment-editor locations: the instance names a settings problem is about,
// each with its flags; the ASE type says what kind of assignment they concern.
class MSG_ASE_LOCATION_SCHEMA : public MSG_LOCATION_SCHEMA {
 public:
  explicit MSG_ASE_LOCATION_SCHEMA(int ase_type) : MSG_LOCATION_SCHEMA(ASE_KIND), m_ase_type(ase_type) {}
  std::unique_ptr<MSG_LOCATION_SCHEMA> clone() const override {
    return std::make_unique<MSG_ASE_LOCATION_SCHEMA>(*this);
  }
  int get_ase_type() const { return m_ase_type; }
  void add_iname(char const* name, int flags) { m_inames.emplace_back(name ? name : "", flags); }
  std::vector<std::pair<std::string, int>> const& get_inames() const { return m_inames; }

 private:
  int m_ase_type;
  std::vector<std::pair<std::string, int>> m_inames;
};

struct MSG_LOCATION {
  std::string source;
  std::unique_ptr<MSG_LOCATION_SCHEMA> schema;
  std::string text1;
  std::string text2;
};

enum MSG_TAG_TYPE : int {
  MSG_TAG_HIERARCHY_PATH = 0,
  MSG_TAG_LIBRARY = 1,
  MSG_TAG_SOURCE_COMPONENT = 2,
  MSG_TAG_SOURCE_LINE = 3,
  MSG_TAG_SOURCE_FILE = 4,
};

class MSG_BASE {
 public:
  explicit MSG_BASE(MSG_REPORT* report = nullptr) : m_report(report) {}
  virtual ~MSG_BASE() = default;
  MSG_BASE(MSG_BASE const&) = delete;
  MSG_BASE& operator=(MSG_BASE const&) = delete;

  // Splits the literal at its last '/' into text and key and fills the text's
  // %N!c! placeholders (c: s, d, u, llu) from the values, in position order. The
  // literal is a catalogue text, which lives as long as the process: the message
  // keeps a pointer to it.
  void fill_args(char const* literal, ...);
  void fill_args(char const* literal, va_list args);
  // The same from values already written as texts (the copies get_args answers).
  void fill_texts(char const* literal, std::vector<std::string> args);
  // The literal the message was filled from; null when it was not, or when its
  // text was set since.
  char const* get_literal() const { return m_literal; }

  virtual void set_id(unsigned id) { m_id = id; }
  virtual unsigned get_id() const { return m_id; }
  virtual void set_severity_level(int level) { m_level = level; }
  virtual int get_severity_level() const { return m_level; }
  virtual void set_report(MSG_REPORT* report) { m_report = report; }
  MSG_REPORT* get_report() const { return m_report; }
  virtual std::string const& get_msg_text() const { return m_text; }
  std::string const& get_key() const { return m_key; }
  // Copies of the placeholder values, by position.
  std::vector<std::string> const& get_args() const { return m_args; }
  void set_text(std::string text, std::string key) {
    m_text = std::move(text);
    m_key = std::move(key);
    m_literal = nullptr;
  }

 private:
  char const* m_literal = nullptr;
  std::string m_text;
  std::string m_key;
  std::vector<std::string> m_args;
  unsigned m_id = 0;
  int m_level = 0;
  MSG_REPORT* m_report = nullptr;
};

class MSG_POST : public MSG_BASE {
 public:
  MSG_POST(MSG_POST_TYPE type, MSG_REPORT* report) : MSG_BASE(report), m_type(type) {}
  ~MSG_POST() override;

  // The number of the process among the suite's parallel processes of one run;
  // -1 or 0 when the run has only one.
  static int s_source_id;

  MSG_POST_TYPE get_type() const { return m_type; }
  void set_type(MSG_POST_TYPE type) { m_type = type; }
  // The type as users see it: a warning of severity level 1 is critical.
  MSG_POST_TYPE get_effective_type() const;
  // True for the null messages of suppressed ids, which show nothing.
  virtual bool is_null() const { return false; }
  // Prints the message and records it in the message file (or in its report).
  virtual void post();
  // A short label: the key, or the type name when there is no key.
  std::string get_label() const;

  // Takes the sub-message over.
  void add_sub_msg(MSG_POST* sub) { m_subs.emplace_back(sub); }
  std::vector<std::unique_ptr<MSG_POST>> const& get_sub_msgs() const { return m_subs; }

  // Keeps a copy of the schema.
  void add_location(std::string source, MSG_LOCATION_SCHEMA const& schema, std::string text1,
                    std::string text2);
  // Keeps a copy of the schema, named by its source text, with two empty texts.
  void add_schema_location(MSG_LOCATION_SCHEMA const& schema);
  // Adds the node to the message's last generic schema, or to a new one.
  void add_gen_location_node(unsigned kind, unsigned id);
  // True when a generic schema of the message holds that node.
  bool has_gen_location_node(unsigned kind, unsigned id) const;
  std::vector<MSG_LOCATION>& get_locations() { return m_locations; }
  std::vector<MSG_LOCATION> const& get_locations() const { return m_locations; }

  void set_hierarchy_path(std::string path) { m_hierarchy_path = std::move(path); }
  std::string const& get_hierarchy_path() const { return m_hierarchy_path; }
  void add_tag(MSG_TAG_TYPE tag, std::string value) { m_tags.emplace_back(tag, std::move(value)); }
  std::vector<std::pair<MSG_TAG_TYPE, std::string>> const& get_tags() const { return m_tags; }
  void set_suppressed(bool suppressed) { m_suppressed = suppressed; }
  bool is_suppressed() const { return m_suppressed; }

 private:
  MSG_POST_TYPE m_type;
  bool m_suppressed = false;
  std::vector<std::unique_ptr<MSG_POST>> m_subs;
  std::vector<MSG_LOCATION> m_locations;
  std::string m_hierarchy_path;
  std::vector<std::pair<MSG_TAG_TYPE, std::string>> m_tags;
};

class MSG_E : public MSG_POST {
 public:
  explicit MSG_E(MSG_REPORT* report = nullptr) : MSG_POST(MSG_POST_ERROR, report) {}
};
class MSG_I : public MSG_POST {
 public:
  explicit MSG_I(MSG_REPORT* report = nullptr) : MSG_POST(MSG_POST_INFO, report) {}
};
class MSG_W : public MSG_POST {
 public:
  explicit MSG_W(MSG_REPORT* report = nullptr) : MSG_POST(MSG_POST_WARNING, report) {}
};

// Stand-ins for messages whose id is suppressed: handled like any other, show nothing.
class MSG_I_NULL : public MSG_I {
 public:
  MSG_I_NULL() = default;
  bool is_null() const override { return true; }
  void post() override {}
};
class MSG_W_NULL : public MSG_W {
 public:
  MSG_W_NULL() = default;
  bool is_null() const override { return true; }
  void post() override {}
};

// A debug line of a module at a level; posting writes it when the debug channel
// has that module on at that level.
class MSG_D : public MSG_POST {
 public:
  explicit MSG_D(MSG_REPORT* report = nullptr) : MSG_POST(MSG_POST_DEBUG, report) {}
  // True when any module has debug output on (the argument is unused).
  static bool debug_messages_enabled(void const* unused);
  // Sets the module and level; answers whether output is on for them.
  bool set_enabled(char const* module, MSG_D_LEVEL level);
  std::string const& get_module() const { return m_module; }
  MSG_D_LEVEL get_level() const { return m_level; }
  void post() override;

 private:
  std::string m_module;
  MSG_D_LEVEL m_level = 2;
};

// Catalogue constructors' common steps. A level below 0 sets none. Infos and
// warnings whose id is suppressed come back as null messages; errors never do.
MSG_E* msg_build_error(unsigned id, int level, char const* literal, ...);
MSG_I* msg_build_info(unsigned id, int level, char const* literal, ...);
MSG_W* msg_build_warning(unsigned id, int level, char const* literal, ...);
// Posts an error the catalogue has no message for (no id), such as a reason a
// platform library gives.
void msg_post_plain_error(std::string const& text);
// Posts an info the catalogue has no message for (no id), such as a script's report.
void msg_post_plain_info(std::string const& text);
// What users see of a type: "Error", "Info", "Warning", "Critical Warning" ...
char const* msg_type_name(MSG_POST_TYPE type);
// The printf-style formatting of the arguments.
std::string msg_vformat(char const* format, va_list args);
// A debug message whose text is the printf-style formatting of the arguments.
MSG_D* msg_build_debug(char const* module, MSG_D_LEVEL level, char const* format, va_list args);

// Defines a catalogue's two DEBUG_MSG forms (with a level, and at level 2) for a module.
#define MSG_DEFINE_DEBUG_MSG(module)                                          \
  MSG_D* DEBUG_MSG(MSG_D_LEVEL level, char const* format, ...) {             \
    va_list args;                                                             \
    va_start(args, format);                                                   \
    MSG_D* msg = msg_build_debug(module, level, format, args);                \
    va_end(args);                                                             \
    return msg;                                                               \
  }                                                                           \
  MSG_D* DEBUG_MSG(char const* format, ...) {                                 \
    va_list args;                                                             \
    va_start(args, format);                                                   \
    MSG_D* msg = msg_build_debug(module, 2, format, args);                    \
    va_end(args);                                                             \
    return msg;                                                               \
  }
