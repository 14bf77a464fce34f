#include "constra/constra_rules.h"

#include <algorithm>
#include <charconv>
#include <sstream>
#include <utility>

#include "cfg/cfg.h"
#include "dev/dev_part_manager.h"
#include "fio/fio_file.h"

namespace CONSTRA {

enum VAR_TYPE { VAR_TEXT, VAR_INT };
enum OPERATOR { OP_EQ, OP_NE, OP_LT, OP_LE, OP_GT, OP_GE };

struct CONDITION {
  std::string variable;
  OPERATOR op;
  std::string text;
  std::uint64_t number = 0;
};

struct RULE {
  std::string variable;
  std::string value;
  std::vector<CONDITION> conditions;
};

struct BLOCK {
  std::map<std::string, VAR_TYPE, std::less<>> variables;
  std::vector<RULE> rules;
};

namespace {

struct RULE_SET {
  std::string name;
  std::vector<DEV_DEVICE_ENUM> devices;
  std::map<std::string, std::shared_ptr<BLOCK const>> blocks;
};

bool compare(std::uint64_t value, OPERATOR op, std::uint64_t limit) {
  switch (op) {
    case OP_EQ: return value == limit;
    case OP_NE: return value != limit;
    case OP_LT: return value < limit;
    case OP_LE: return value <= limit;
    case OP_GT: return value > limit;
    case OP_GE: return value >= limit;
  }
  return false;
}

bool parse_operator(std::string const& text, OPERATOR& op) {
  static std::pair<char const*, OPERATOR> const ops[] = {{"=", OP_EQ}, {"!=", OP_NE}, {"<", OP_LT},
                                                         {"<=", OP_LE}, {">", OP_GT},  {">=", OP_GE}};
  for (auto const& [name, value] : ops)
    if (text == name) return op = value, true;
  return false;
}

bool parse_number(std::string const& text, std::uint64_t& number) {
  auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return error == std::errc() && end == text.data() + text.size();
}

std::vector<std::string> words_of(std::string const& line) {
  std::istringstream in(line.substr(0, line.find('#')));
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// Reads one rules file into rule sets; false with the reason ("file:line: what").
class RULES_READER {
 public:
  RULES_READER(std::string file, std::vector<RULE_SET>& sets) : m_file(std::move(file)), m_sets(sets) {}

  bool read(std::string* error) {
    std::string text, reason;
    if (!fio_read_file(m_file, text, &reason))
      return fail(error, "cannot read the rules file \"" + m_file + "\": " + reason);
    std::istringstream in(std::move(text));
    std::string line;
    for (m_line = 1; std::getline(in, line); ++m_line) {
      std::vector<std::string> const words = words_of(line);
      if (!words.empty() && !statement(words)) return fail(error, m_file + ":" + std::to_string(m_line) + ": " + m_why);
    }
    if (m_block) return fail(error, m_file + ": block \"" + m_block_name + "\" has no end");
    return true;
  }

 private:
  bool fail(std::string* error, std::string reason) const {
    if (error) *error = std::move(reason);
    return false;
  }
  bool why(std::string reason) {
    m_why = std::move(reason);
    return false;
  }

  bool statement(std::vector<std::string> const& words) {
    std::string const& keyword = words[0];
    if (keyword == "ruleset") return words.size() == 2 && !m_block ? start_set(words[1]) : why("ruleset <name>");
    if (m_sets.empty() || m_set_index != m_sets.size() - 1) return why("\"" + keyword + "\" outside a rule set");
    if (keyword == "devices") return devices(words);
    if (keyword == "block") return words.size() == 2 && !m_block ? start_block(words[1]) : why("block <name>");
    if (keyword == "end") return words.size() == 1 && m_block ? end_block() : why("\"end\" outside a block");
    if (!m_block) return why("\"" + keyword + "\" outside a block");
    if (keyword == "text" || keyword == "int") return declare(words, keyword == "text" ? VAR_TEXT : VAR_INT);
    if (keyword == "rule") return rule(words);
    return why("unknown statement \"" + keyword + "\"");
  }

  bool start_set(std::string const& name) {
    m_sets.push_back({name, {}, {}});
    m_set_index = m_sets.size() - 1;
    return true;
  }

  bool devices(std::vector<std::string> const& words) {
    for (std::size_t i = 1; i < words.size(); ++i) {
      DEV_DEVICE_ENUM const device = DEV_PART_MANAGER::get_device_enum_by_string(words[i]);
      if (device == DEV_DEVICE_INVALID) return why("unknown device \"" + words[i] + "\"");
      m_sets.back().devices.push_back(device);
    }
    return true;
  }

  bool start_block(std::string const& name) {
    if (m_sets.back().blocks.count(name)) return why("block \"" + name + "\" defined twice");
    m_block = std::make_shared<BLOCK>();
    m_block_name = name;
    return true;
  }

  bool end_block() {
    m_sets.back().blocks.emplace(m_block_name, std::move(m_block));
    m_block.reset();
    return true;
  }

  bool declare(std::vector<std::string> const& words, VAR_TYPE type) {
    for (std::size_t i = 1; i < words.size(); ++i)
      if (!m_block->variables.emplace(words[i], type).second) return why("variable \"" + words[i] + "\" declared twice");
    return true;
  }

  VAR_TYPE const* type_of(std::string const& variable) const {
    auto const it = m_block->variables.find(variable);
    return it == m_block->variables.end() ? nullptr : &it->second;
  }

  // rule <variable> = <value> [if <condition> [and <condition>]...]
  bool rule(std::vector<std::string> const& words) {
    if (words.size() < 4 || words[2] != "=") return why("rule <variable> = <value> [if <conditions>]");
    VAR_TYPE const* type = type_of(words[1]);
    if (!type || *type != VAR_TEXT) return why("\"" + words[1] + "\" is no text variable of the block");
    RULE made{words[1], words[3], {}};
    for (std::size_t at = 4; at < words.size(); at += 4) {
      if (words[at] != (at == 4 ? "if" : "and") || at + 3 >= words.size()) return why("malformed condition");
      if (!condition(words[at + 1], words[at + 2], words[at + 3], made.conditions)) return false;
    }
    m_block->rules.push_back(std::move(made));
    return true;
  }

  bool condition(std::string const& variable, std::string const& op_text, std::string const& value,
                 std::vector<CONDITION>& conditions) {
    VAR_TYPE const* type = type_of(variable);
    if (!type) return why("unknown variable \"" + variable + "\"");
    CONDITION made{variable, OP_EQ, value};
    if (!parse_operator(op_text, made.op)) return why("unknown operator \"" + op_text + "\"");
    if (*type == VAR_TEXT && made.op != OP_EQ && made.op != OP_NE) return why("texts compare with = and != only");
    if (*type == VAR_INT && !parse_number(value, made.number)) return why("\"" + value + "\" is no unsigned number");
    conditions.push_back(std::move(made));
    return true;
  }

  std::string m_file;
  std::vector<RULE_SET>& m_sets;
  std::size_t m_set_index = ~std::size_t(0);
  std::shared_ptr<BLOCK> m_block;
  std::string m_block_name;
  int m_line = 0;
  std::string m_why;
};

std::string resolved_file(std::string const& name) {
  static std::string const key = "constra_rules_file";
  return name.empty() && cfg_has_value(key) ? cfg_get_value(key) : name;
}

}  // namespace

VAR_SPACE::VAR_SPACE(std::map<std::string, std::shared_ptr<BLOCK const>> blocks) : m_blocks(std::move(blocks)) {}
VAR_SPACE::~VAR_SPACE() = default;

std::unique_ptr<INSTANCE> VAR_SPACE::create_instance(std::string const& block, CALLBACK callback) const {
  auto const it = m_blocks.find(block);
  if (it == m_blocks.end()) return nullptr;
  return std::make_unique<INSTANCE>(*it->second, std::move(callback));
}

INSTANCE::INSTANCE(BLOCK const& block, VAR_SPACE::CALLBACK callback) : m_block(block), m_callback(std::move(callback)) {}
INSTANCE::~INSTANCE() = default;

bool INSTANCE::refuse(std::string const& reason) const {
  if (m_callback) m_callback(reason);
  return false;
}

bool INSTANCE::set_string_var(std::string const& name, std::string const& value) {
  auto const it = m_block.variables.find(name);
  if (it == m_block.variables.end() || it->second != VAR_TEXT) return refuse("no text variable \"" + name + "\"");
  m_values[name] = VALUE{value, 0};
  return true;
}

bool INSTANCE::set_int_var(std::string const& name, int bits, std::uint64_t value) {
  auto const it = m_block.variables.find(name);
  if (it == m_block.variables.end() || it->second != VAR_INT) return refuse("no integer variable \"" + name + "\"");
  if (bits < 1 || bits > 64) return refuse("an integer of " + std::to_string(bits) + " bits");
  std::uint64_t const mask = bits == 64 ? ~std::uint64_t(0) : (std::uint64_t(1) << bits) - 1;
  m_values[name] = VALUE{{}, value & mask};
  return true;
}

bool INSTANCE::solve_var(std::string const& name, std::vector<std::string>& values) const {
  auto const declared = m_block.variables.find(name);
  if (declared == m_block.variables.end() || declared->second != VAR_TEXT)
    return refuse("no text variable \"" + name + "\" to solve");
  auto const holds = [this](CONDITION const& condition) {
    auto const value = m_values.find(condition.variable);
    if (value == m_values.end()) return false;
    if (m_block.variables.find(condition.variable)->second == VAR_INT)
      return compare(value->second.number, condition.op, condition.number);
    return (value->second.text == condition.text) == (condition.op == OP_EQ);
  };
  for (RULE const& rule : m_block.rules) {
    if (rule.variable != name) continue;
    bool all = true;
    for (CONDITION const& condition : rule.conditions) all = all && holds(condition);
    if (all) values.push_back(rule.value);
  }
  return true;
}

std::unique_ptr<VAR_SPACE> load_rbc_rules_definitions_for_device(DEV_DEVICE_ENUM device, DEVICE_MODEL const*,
                                                                  std::vector<std::string> const& rule_files,
                                                                  std::string const& rule_set, std::string* error) {
  std::vector<RULE_SET> sets;
  for (std::string const& name : rule_files) {
    std::string const file = resolved_file(name);
    if (file.empty()) {
      if (error) *error = "no rules file: INI constra_rules_file is not set";
      return nullptr;
    }
    if (!RULES_READER(file, sets).read(error)) return nullptr;
  }
  std::map<std::string, std::shared_ptr<BLOCK const>> blocks;
  for (RULE_SET const& set : sets) {
    if (set.name != rule_set || std::find(set.devices.begin(), set.devices.end(), device) == set.devices.end())
      continue;
    blocks.insert(set.blocks.begin(), set.blocks.end());
  }
  if (blocks.empty()) {
    if (error) *error = "no rule set \"" + rule_set + "\" for device " + DEV_PART_MANAGER::get_user_string_name(device);
    return nullptr;
  }
  return std::make_unique<VAR_SPACE>(std::move(blocks));
}

}  // namespace CONSTRA
