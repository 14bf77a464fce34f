#pragma once
// The rule solver: rule blocks loaded for a device from rules files, each with typed
// variables (texts and unsigned integers) and rules that give a variable a value
// when their conditions hold. A solver instance of a block holds the values set so
// far; solving a variable answers the values of the rules that hold, in file order.
//
// Rules files are text, one statement a line, "#" starting a comment:
//   ruleset <name>                      starts a rule set
//   devices <device name>...            the devices the rule set serves
//   block <name> ... end                a rule block of the rule set
//   text <variable>...                  text variables of the block
//   int <variable>...                   unsigned 64-bit integer variables
//   rule <variable> = <value> [if <condition> [and <condition>]...]
// A condition is "<variable> <op> <value>": texts compare with = and !=, integers
// also with <, <=, > and >=. A condition on a variable not set does not hold.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dev/dev_enums.h"

namespace CONSTRA {

class DEVICE_MODEL;
struct BLOCK;
class INSTANCE;

class VAR_SPACE {
 public:
  // Told the reason of every refused operation of an instance; may be empty.
  using CALLBACK = std::function<void(std::string const& reason)>;

  explicit VAR_SPACE(std::map<std::string, std::shared_ptr<BLOCK const>> blocks);
  ~VAR_SPACE();
  VAR_SPACE(VAR_SPACE const&) = delete;
  VAR_SPACE& operator=(VAR_SPACE const&) = delete;

  // A solver instance of the block, owned by the caller, which releases it before
  // the space; null for a block the space does not have.
  std::unique_ptr<INSTANCE> create_instance(std::string const& block, CALLBACK callback) const;
  bool has_block(std::string const& block) const { return m_blocks.count(block) != 0; }

 private:
  std::map<std::string, std::shared_ptr<BLOCK const>> m_blocks;
};

class INSTANCE {
 public:
  INSTANCE(BLOCK const& block, VAR_SPACE::CALLBACK callback);
  ~INSTANCE();
  INSTANCE(INSTANCE const&) = delete;
  INSTANCE& operator=(INSTANCE const&) = delete;

  // False (and the callback told why) for a variable the block does not have or
  // of the other type.
  bool set_string_var(std::string const& name, std::string const& value);
  // The value's low `bits` bits (1 to 64).
  bool set_int_var(std::string const& name, int bits, std::uint64_t value);
  // Appends the values the variable's rules give, in the rules' order, duplicates
  // included. False for a variable that is not a text variable of the block.
  bool solve_var(std::string const& name, std::vector<std::string>& values) const;

 private:
  struct VALUE {
    std::string text;
    std::uint64_t number = 0;
  };
  bool refuse(std::string const& reason) const;

  BLOCK const& m_block;
  VAR_SPACE::CALLBACK m_callback;
  std::map<std::string, VALUE, std::less<>> m_values;
};

// The rule set's blocks for the device from the rules files; an empty file name
// stands for the file INI "constra_rules_file" names. The device model is not
// consulted (rules hold no model-dependent values). Null, with the reason, when a
// file cannot be read or is malformed, or when no rule set of that name serves the
// device.
std::unique_ptr<VAR_SPACE> load_rbc_rules_definitions_for_device(DEV_DEVICE_ENUM device, DEVICE_MODEL const* model,
                                                                  std::vector<std::string> const& rule_files,
                                                                  std::string const& rule_set,
                                                                  std::string* error = nullptr);

}  // namespace CONSTRA
