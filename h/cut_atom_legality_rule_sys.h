#pragma once
// Declarative legality rules for the legality plug-ins. A plug-in builds rules for the
// atom it is asked about, configures them and processes each once with the front end
// (or its implementation) and the atom. A violated rule builds one message with its
// explaining sub-messages, posts it itself unless its type is switched off, and clears
// the checker's legality flag for an error. Rules post without the checker's duplicate
// suppression. A rule of a plug-in's own builds its message from what
// h/cut_atom_legality_impl_sys.h gives of the front end's implementation.
#include <bitset>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "cga/cga_kind.h"
#include "cut_export_sys.h"
#include "dev/dev_enums.h"
#include "dsym/dsym.h"
#include "hdb/big_time.h"
#include "ksym/ksym.h"
#include "msg/msg_post.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_ATOM_LEGALITY;
class CUT_ATOM_LEGALITY_IMPL;

class CUT_EXPORT CUT_ATOM_LEGALITY_RULE {
 public:
  // Passed to disable_msg_posting: every message type.
  static constexpr MSG_POST_TYPE ALL_MSG_POST_TYPES = static_cast<MSG_POST_TYPE>(6);

  CUT_ATOM_LEGALITY_RULE() = default;
  // A rule that never processed an atom is an internal error unless it is a child of a
  // composite rule.
  virtual ~CUT_ATOM_LEGALITY_RULE();
  CUT_ATOM_LEGALITY_RULE(CUT_ATOM_LEGALITY_RULE const&) = delete;
  CUT_ATOM_LEGALITY_RULE& operator=(CUT_ATOM_LEGALITY_RULE const&) = delete;

  // True when the atom satisfies the rule; reports nothing.
  virtual bool evaluate(CDB_ATOM_NODE* atom) const = 0;
  // A new message describing the violation on the atom.
  virtual MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const = 0;

  // Evaluates the rule on the atom once and reports a violation; the same atom again
  // does nothing.
  void process(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom);
  void process(CUT_ATOM_LEGALITY* legality, CDB_ATOM_NODE* atom);
  // The rule does not post messages of the type (ALL_MSG_POST_TYPES: of any type).
  void disable_msg_posting(MSG_POST_TYPE type);
  // The rule posts this message, unchanged, in place of building its own; it takes the
  // message over.
  void set_override_msg(MSG_POST* msg);
  // Queues a sub-message of the plug-in's own, added to the message when it is posted;
  // the rule takes it over.
  void add_sub_msg_at_posting(MSG_POST* sub_msg) { m_sub_msgs.push_back(sub_msg); }
  bool is_processed() const { return m_atom != nullptr; }
  // The result of the evaluation (false before processing).
  bool get_evaluate_result() const { return m_evaluate_result; }

 protected:
  // Makes the rule a composite rule's child: only evaluated, never processed.
  static void make_child(CUT_ATOM_LEGALITY_RULE* rule);
  // A setter's guard: a processed rule is an internal error.
  void check_not_processed() const;
  // For a constructor about to refuse its arguments: the refused rule owes no processing.
  void release_from_processing() { m_must_be_processed = false; }

 private:
  bool m_must_be_processed = true;
  std::bitset<6> m_disabled_msg_types;
  bool m_evaluate_result = false;
  bool m_is_child = false;
  CDB_ATOM_NODE* m_atom = nullptr;
  MSG_POST* m_msg = nullptr;
  std::vector<MSG_POST*> m_sub_msgs;
};

// Bits of a rule's port to check: first and last index, the last clipped to the port.
using CUT_ATOM_PORT_INDEX_RANGE = std::pair<unsigned short, unsigned short>;
inline constexpr CUT_ATOM_PORT_INDEX_RANGE CUT_ATOM_ALL_PORT_INDEXES{0, 0xFFFF};
// Traversal option: look through pass-through atoms to the real source or destination.
inline constexpr unsigned CUT_ATOM_THROUGH_PASS_THROUGH_ATOMS = 1;

// How the bits of one input port are driven: connected, tied to a constant, driven by
// an atom, and by which kind of atom through which output port. Boundary ports and
// black boxes are accepted as sources.
class CUT_EXPORT CUT_ATOM_IPORT_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  enum FLAGS : unsigned {
    NO_FLAGS = 0,
    MUST_BE_CONNECTED = 1,
    MUST_NOT_BE_DRIVEN = 2,  // by an atom other than a boundary port or a black box
    MUST_NOT_BE_CONSTANT = 4,
    ANY_SOURCE_INDEX = 8,  // the source bit need not have the input bit's index
    ANY_SOURCE_ATOM = 16,  // the bits need not share one source atom
  };

  explicit CUT_ATOM_IPORT_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type) : m_port_type(port_type) {
    check_port_type(port_type);
  }

  void set_msg_type(MSG_POST_TYPE type) { check_not_processed(), m_msg_type = type; }
  void set_index_range(CUT_ATOM_PORT_INDEX_RANGE range) { check_not_processed(), m_range = range; }
  void set_traversal_options(unsigned options) { check_not_processed(), m_traversal_options = options; }
  void add_flags(unsigned flags) { check_not_processed(), m_flags |= flags; }
  // The driving atom's basic type and output port type; the enumerations' maximum
  // values mean any.
  void set_required_source(CDB_ATOM_BASIC_TYPE atom_type, DB_OUTPUT_PORT_TYPE port_type) {
    check_not_processed(), m_req_src_atom_type = atom_type, m_req_src_port_type = port_type;
  }

  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;
  // The bits to check: the start in the low 16 bits, the end in the high 16.
  std::uint32_t get_range_to_process(CDB_ATOM_NODE* atom) const;
  // The output term driving the input term, through pass-through atoms when the
  // traversal options say so; null when none drives it.
  CDB_ATOM_OTERM* get_source(CDB_ATOM_ITERM* iterm) const;
  // Adds one sub-message per offending bit of the range.
  void add_sub_msgs(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom, MSG_POST* msg) const;

 protected:
  // The preset rules: flags, message type and range.
  CUT_ATOM_IPORT_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, unsigned flags, MSG_POST_TYPE msg_type,
                               CUT_ATOM_PORT_INDEX_RANGE range);
  // The first offence of a bit, in the order the checks run.
  enum class BIT_STATE {
    LEGAL,
    UNCONNECTED,
    CONSTANT,
    DRIVEN,
    WRONG_SOURCE_TYPE,
    WRONG_SOURCE_PORT,
    WRONG_SOURCE_INDEX,
    OTHER_SOURCE_ATOM,
  };
  // The first source atom met over the bits, and the bit it drives.
  struct FIRST_SOURCE {
    CDB_ATOM_NODE* atom = nullptr;
    unsigned index = 0;
  };
  // The state of one bit and its source term (null when it has none); records the
  // first source atom when this bit meets it.
  BIT_STATE get_bit_state(CDB_ATOM_NODE* atom, unsigned index, FIRST_SOURCE& first, CDB_ATOM_OTERM*& source) const;
  DB_INPUT_PORT_TYPE get_port_type() const { return m_port_type; }

 private:
  static void check_port_type(DB_INPUT_PORT_TYPE port_type);
  MSG_POST* build_bit_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom, unsigned index,
                          BIT_STATE state, CDB_ATOM_OTERM* source, FIRST_SOURCE const& first) const;

  DB_INPUT_PORT_TYPE m_port_type;
  CDB_ATOM_BASIC_TYPE m_req_src_atom_type = dsym_get_max_cdb_atom_basic_type();
  DB_OUTPUT_PORT_TYPE m_req_src_port_type = dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>();
  unsigned m_flags = NO_FLAGS;
  unsigned m_traversal_options = 0;
  MSG_POST_TYPE m_msg_type = MSG_POST_ERROR;
  CUT_ATOM_PORT_INDEX_RANGE m_range = CUT_ATOM_ALL_PORT_INDEXES;
};

// No bit driven by an atom, none tied to a constant.
class CUT_EXPORT CUT_ATOM_IPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE : public CUT_ATOM_IPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_IPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type,
                                                      CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// Every bit connected, none tied to a constant.
class CUT_EXPORT CUT_ATOM_IPORT_MUST_BE_DRIVEN_LEGALITY_RULE : public CUT_ATOM_IPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_IPORT_MUST_BE_DRIVEN_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type,
                                               CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// No bit driven by an atom other than a boundary port or a black box.
class CUT_EXPORT CUT_ATOM_IPORT_MUST_NOT_BE_DRIVEN_LEGALITY_RULE : public CUT_ATOM_IPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_IPORT_MUST_NOT_BE_DRIVEN_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type,
                                                   CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// Every driven bit driven by the source type through the source port (any port for the
// output enumeration's maximum value).
class CUT_EXPORT CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE : public CUT_ATOM_IPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE src_atom_type,
                                                DB_OUTPUT_PORT_TYPE src_port_type, unsigned traversal_options = 0,
                                                unsigned extra_flags = NO_FLAGS,
                                                CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// As its base, and every bit connected, none tied to a constant.
class CUT_EXPORT CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE : public CUT_ATOM_IPORT_CAN_BE_DRIVEN_BY_LEGALITY_RULE {
 public:
  CUT_ATOM_IPORT_MUST_BE_DRIVEN_BY_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE src_atom_type,
                                                 DB_OUTPUT_PORT_TYPE src_port_type, unsigned traversal_options = 0,
                                                 unsigned extra_flags = NO_FLAGS,
                                                 CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// The inversion of each driven bit's connection: of its source, its input, or both.
class CUT_EXPORT CUT_ATOM_INVERSION_LEGALITY_RULE : public CUT_ATOM_IPORT_LEGALITY_RULE {
 public:
  enum CONDITIONS : unsigned {
    NO_CONDITIONS = 0,
    SOURCE_NOT_INVERTED = 1,
    DESTINATION_NOT_INVERTED = 2,
    SOURCE_INVERTED = 3,
    DESTINATION_INVERTED = 4,
    NEITHER_INVERTED = 5,
    SAME_INVERSION = 6,
    OPPOSITE_INVERSION = 7,
  };
  CUT_ATOM_INVERSION_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, CONDITIONS conditions, unsigned traversal_options = 0,
                                   CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  CONDITIONS m_conditions;
};

// A connected input port the device family does not support.
class CUT_EXPORT CUT_ATOM_IPORT_NOT_SUPPORTED_LEGALITY_RULE
    : public CUT_ATOM_IPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE {
 public:
  CUT_ATOM_IPORT_NOT_SUPPORTED_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type,
                                             CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES)
      : CUT_ATOM_IPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE(port_type, msg_type, range) {}
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;
};

// The fan-out of the bits of one output port: whether a bit must or must not drive
// anything, how many destinations it may have, and which kind of atom and input port it
// may or must drive. Boundary ports and black boxes are accepted as destinations.
class CUT_EXPORT CUT_ATOM_OPORT_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  enum FLAGS : unsigned {
    NO_FLAGS = 0,
    MUST_NOT_BE_CONNECTED = 1,
    MUST_HAVE_FANOUT = 2,
    MUST_DRIVE = 4,  // one legal destination makes a bit legal
    ANY_DEST_INDEX = 8,  // carried for the composite rules; no check reads it
    ANY_DEST_ATOM = 16,  // with a fan-out limit of 1, the bits need not drive one atom
  };
  static constexpr int NO_FANOUT_LIMIT = 0x7FFFFFFF;

  explicit CUT_ATOM_OPORT_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type) : m_port_type(port_type) {
    check_port_type(port_type);
  }

  void set_msg_type(MSG_POST_TYPE type) { check_not_processed(), m_msg_type = type; }
  void set_index_range(CUT_ATOM_PORT_INDEX_RANGE range) { check_not_processed(), m_range = range; }
  void set_traversal_options(unsigned options) { check_not_processed(), m_traversal_options = options; }
  void add_flags(unsigned flags) { check_not_processed(), m_flags |= flags; }
  void set_max_total_fanout(int limit) { check_not_processed(), m_max_total_fanout = limit; }
  // The destination atoms' basic type and input port type; the enumerations' maximum
  // values mean any.
  void set_required_destination(CDB_ATOM_BASIC_TYPE atom_type, DB_INPUT_PORT_TYPE port_type) {
    check_not_processed(), m_req_dest_atom_type = atom_type, m_req_dest_port_type = port_type;
  }

  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;
  // The bits to check: the start in the low 16 bits, the end in the high 16.
  std::uint32_t get_range_to_process(CDB_ATOM_NODE* atom) const;
  // The input term a fan-out stands for, through pass-through atoms with a single
  // destination when the traversal options say so.
  CDB_ATOM_ITERM* get_fanout_to_consider(CDB_ATOM_ITERM* fanout) const;
  // The checks of a bit that do not look at its destinations; a null term is allowed.
  bool evaluate_oterms(CDB_ATOM_OTERM* oterm) const;
  // Whether one fan-out of the term is a legal destination; `first_dest` carries the
  // first destination atom between calls.
  bool evaluate_fanouts(CDB_ATOM_OTERM* oterm, CDB_ATOM_ITERM* fanout, CDB_ATOM_NODE*& first_dest) const;
  // Adds the sub-messages that explain each offending bit of the range.
  void add_sub_msgs(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom, MSG_POST* msg) const;
  DB_OUTPUT_PORT_TYPE get_port_type() const { return m_port_type; }

 protected:

 private:
  // What a destination is: a legal one, a boundary port or black box (accepted, but not
  // the destination a must-drive bit needs), or why it is not legal.
  enum class DEST_STATE { LEGAL, EXEMPT, WRONG_ATOM_TYPE, WRONG_PORT_TYPE, OTHER_DEST_ATOM };
  static void check_port_type(DB_OUTPUT_PORT_TYPE port_type);
  bool has_limit() const { return m_max_total_fanout != NO_FANOUT_LIMIT; }
  DEST_STATE get_dest_state(CDB_ATOM_ITERM* fanout, CDB_ATOM_NODE*& first_dest) const;
  // Whether the fan-outs of a bit with fan-out pass, walking them as evaluate does.
  bool walk_fanouts_legal(CDB_ATOM_OTERM* oterm, CDB_ATOM_NODE*& first_dest) const;
  // What add_sub_msgs carries from bit to bit.
  struct MSG_CONTEXT;
  void add_fanout_sub_msgs(MSG_CONTEXT& context, CDB_ATOM_OTERM* oterm, std::string const& bit, MSG_POST* msg) const;

  DB_OUTPUT_PORT_TYPE m_port_type;
  CDB_ATOM_BASIC_TYPE m_req_dest_atom_type = dsym_get_max_cdb_atom_basic_type();
  DB_INPUT_PORT_TYPE m_req_dest_port_type = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();
  unsigned m_flags = NO_FLAGS;
  unsigned m_traversal_options = 0;
  int m_max_total_fanout = NO_FANOUT_LIMIT;
  MSG_POST_TYPE m_msg_type = MSG_POST_ERROR;
  CUT_ATOM_PORT_INDEX_RANGE m_range = CUT_ATOM_ALL_PORT_INDEXES;
};

// No bit with a fan-out.
class CUT_EXPORT CUT_ATOM_OPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE : public CUT_ATOM_OPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type,
                                                      CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// Every bit with a fan-out.
class CUT_EXPORT CUT_ATOM_OPORT_MUST_HAVE_FANOUT_LEGALITY_RULE : public CUT_ATOM_OPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_MUST_HAVE_FANOUT_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type,
                                                CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// Every fan-out to the destination type through the destination port (any port for the
// input enumeration's maximum value).
class CUT_EXPORT CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE : public CUT_ATOM_OPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type,
                                              DB_INPUT_PORT_TYPE dest_port_type, unsigned traversal_options = 0,
                                              CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// As its base, and every bit with a fan-out.
class CUT_EXPORT CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE : public CUT_ATOM_OPORT_CAN_ONLY_DRIVE_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type,
                                               DB_INPUT_PORT_TYPE dest_port_type, unsigned traversal_options = 0,
                                               CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// As its base, with at most `max_total_fanout` destinations per bit.
class CUT_EXPORT CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE
    : public CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE(
      DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type, DB_INPUT_PORT_TYPE dest_port_type,
      int max_total_fanout, unsigned traversal_options = 0,
      CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// One destination per bit, every bit to the same destination atom.
class CUT_EXPORT CUT_ATOM_OPORT_MUST_EXCLUSIVELY_DRIVE_LEGALITY_RULE
    : public CUT_ATOM_OPORT_MUST_ONLY_DRIVE_WITH_FANOUT_LIMIT_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_MUST_EXCLUSIVELY_DRIVE_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type,
                                                      DB_INPUT_PORT_TYPE dest_port_type, unsigned traversal_options = 0,
                                                      CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// Every bit reaches at least one required destination.
class CUT_EXPORT CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE : public CUT_ATOM_OPORT_MUST_ONLY_DRIVE_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_MUST_DRIVE_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, CDB_ATOM_BASIC_TYPE dest_atom_type,
                                          DB_INPUT_PORT_TYPE dest_port_type, unsigned traversal_options = 0,
                                          CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
};

// A connected output port the device family does not support.
class CUT_EXPORT CUT_ATOM_OPORT_NOT_SUPPORTED_LEGALITY_RULE
    : public CUT_ATOM_OPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_NOT_SUPPORTED_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, MSG_POST_TYPE msg_type,
                                             CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES)
      : CUT_ATOM_OPORT_MUST_NOT_BE_CONNECTED_LEGALITY_RULE(port_type, msg_type, range) {}
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;
};

// Child rules combined into one verdict. The composite owns its children; they are only
// evaluated. Output-port children are combined fan-out by fan-out, the others rule by
// rule.
class CUT_EXPORT CUT_ATOM_COMPOSITE_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  // How the children's verdicts combine.
  enum KIND : unsigned {
    ANY_CHILD_PASSES = 0,
    NO_CHILD_FAILS = 1,
    ODD_NUMBER_PASS = 2,
  };

  CUT_ATOM_COMPOSITE_LEGALITY_RULE() = default;
  ~CUT_ATOM_COMPOSITE_LEGALITY_RULE() override;

  void set_kind(unsigned kind) { check_not_processed(), m_kind = kind; }
  // Takes the child over.
  void add_child_rule(CUT_ATOM_LEGALITY_RULE* rule);

  bool evaluate(CDB_ATOM_NODE* atom) const override;
  bool evaluate_composite_fn(unsigned long passed, unsigned long failed) const;
  bool evaluate_other_rules(std::vector<CUT_ATOM_LEGALITY_RULE*> const& rules, CDB_ATOM_NODE* atom) const;
  // Bit by bit over the first rule's range: each fan-out must satisfy the kind over the
  // rules' verdicts on it.
  bool evaluate_oport_rules(std::vector<CUT_ATOM_OPORT_LEGALITY_RULE*> const& rules, CDB_ATOM_NODE* atom) const;
  // Output-port children apart from the others, in order; with the INI switch
  // "use_broken_composite_legality" on, every child is among the others.
  void categorize_rules(std::vector<CUT_ATOM_OPORT_LEGALITY_RULE*>& oport_rules,
                        std::vector<CUT_ATOM_LEGALITY_RULE*>& other_rules) const;
  // Every rule must check the first rule's bits.
  void sanity_check_atom_port_range(std::vector<CUT_ATOM_OPORT_LEGALITY_RULE*> const& rules,
                                    CDB_ATOM_NODE* atom) const;

 private:
  unsigned m_kind = ANY_CHILD_PASSES;
  std::vector<CUT_ATOM_LEGALITY_RULE*> m_child_rules;
};

// An input port driven as one of the listed sources requires: one must-be-driven-by
// child per source (can-be-driven-by with OPTIONAL_CONNECTION).
class CUT_EXPORT CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE : public CUT_ATOM_COMPOSITE_LEGALITY_RULE {
 public:
  // With the input-port rule's flags: the bits need not be connected.
  static constexpr unsigned OPTIONAL_CONNECTION = 32;

  explicit CUT_ATOM_MUST_BE_DRIVEN_BY_COMPOSITE_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type,
                                                              unsigned traversal_options = 0, unsigned flags = 0);
  void add_legal_source(CDB_ATOM_BASIC_TYPE src_atom_type, DB_OUTPUT_PORT_TYPE src_port_type,
                        CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  std::string get_port_text(CDB_ATOM_NODE* atom) const;

  DB_INPUT_PORT_TYPE m_port_type;
  unsigned m_traversal_options;
  unsigned m_flags;
  std::vector<std::pair<CDB_ATOM_BASIC_TYPE, DB_OUTPUT_PORT_TYPE>> m_legal_sources;
  // The bits the message describes: the narrowest of the sources' bounded ranges.
  CUT_ATOM_PORT_INDEX_RANGE m_msg_range = CUT_ATOM_ALL_PORT_INDEXES;
};

// Every bit of an output port with fan-out, each fan-out to one of the listed
// destinations: one must-only-drive child per destination.
class CUT_EXPORT CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE : public CUT_ATOM_COMPOSITE_LEGALITY_RULE {
 public:
  explicit CUT_ATOM_OPORT_MUST_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE(
      DB_OUTPUT_PORT_TYPE port_type, unsigned traversal_options = 0,
      CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
  // Applies to the children added after it.
  void set_max_total_fanout(int limit) { check_not_processed(), m_max_total_fanout = limit; }
  void add_legal_destination(CDB_ATOM_BASIC_TYPE dest_atom_type, DB_INPUT_PORT_TYPE dest_port_type);
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  DB_OUTPUT_PORT_TYPE m_port_type;
  int m_max_total_fanout = CUT_ATOM_OPORT_LEGALITY_RULE::NO_FANOUT_LIMIT;
  unsigned m_traversal_options;
  CUT_ATOM_PORT_INDEX_RANGE m_range;
  std::vector<std::pair<CDB_ATOM_BASIC_TYPE, DB_INPUT_PORT_TYPE>> m_legal_destinations;
};

// Every fan-out of an output port to one of the listed destinations, boundary ports and
// black boxes included; pass-through atoms are not looked through.
class CUT_EXPORT CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  explicit CUT_ATOM_OPORT_CAN_ONLY_DRIVE_COMPOSITE_LEGALITY_RULE(
      DB_OUTPUT_PORT_TYPE port_type, unsigned traversal_options = 0,
      CUT_ATOM_PORT_INDEX_RANGE range = CUT_ATOM_ALL_PORT_INDEXES);
  void add_legal_destination(CDB_ATOM_BASIC_TYPE dest_atom_type, DB_INPUT_PORT_TYPE dest_port_type);
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;
  // The bits to check: the start in the low 16 bits, the end in the high 16.
  std::uint32_t get_range_to_process(CDB_ATOM_NODE* atom) const;
  // Appends the atom of every illegal fan-out, once per fan-out, to the empty vector.
  void my_evaluate(CDB_ATOM_NODE* atom, std::vector<CDB_ATOM_NODE*>& illegal_atoms) const;

 private:
  bool is_legal_destination(CDB_ATOM_ITERM const* fanout) const;

  DB_OUTPUT_PORT_TYPE m_port_type;
  unsigned m_traversal_options;  // kept for the owner; no check reads it
  CUT_ATOM_PORT_INDEX_RANGE m_range;
  std::vector<std::pair<CDB_ATOM_BASIC_TYPE, DB_INPUT_PORT_TYPE>> m_legal_destinations;
};

// Every atom driving a bit of the input port placed in the same block, of the element
// kind, as the processed atom. The generic element means the kind of the processed
// atom's own parent block. Unplaced atoms are not checked.
class CUT_EXPORT CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE : public CUT_ATOM_IPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, unsigned traversal_options);
  CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE(DB_INPUT_PORT_TYPE port_type, DEV_ELEMENT_ENUM element,
                                                unsigned traversal_options);
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;
  // The element kind the check uses for the placed atom.
  DEV_ELEMENT_ENUM get_required_hierarchy_element(CDB_ATOM_NODE* atom) const;

 private:
  // The first bit whose source is not in the atom's block; false when there is none.
  bool find_violation(CDB_ATOM_NODE* atom, unsigned& index, CDB_ATOM_NODE*& source, unsigned& source_block,
                      unsigned& atom_block) const;

  DEV_ELEMENT_ENUM m_user_specified_hierarchy_element;
};

// Every destination of a bit of the output port placed in the same block, of the
// element kind, as the processed atom; otherwise as the input-port rule.
class CUT_EXPORT CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE : public CUT_ATOM_OPORT_LEGALITY_RULE {
 public:
  CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, unsigned traversal_options);
  CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE(DB_OUTPUT_PORT_TYPE port_type, DEV_ELEMENT_ENUM element,
                                                unsigned traversal_options);
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;
  DEV_ELEMENT_ENUM get_required_hierarchy_element(CDB_ATOM_NODE* atom) const;

 private:
  bool find_violation(CDB_ATOM_NODE* atom, unsigned& index, CDB_ATOM_NODE*& dest, unsigned& atom_block,
                      unsigned& dest_block) const;

  DEV_ELEMENT_ENUM m_user_specified_hierarchy_element;
};

// The element kind of the placement block directly containing the atom's location;
// DEV_ELEMENT_INVALID for an unplaced atom.
CUT_EXPORT DEV_ELEMENT_ENUM cut_get_parent_element_enum(CDB_ATOM_NODE* atom);
// The info message telling where the atom sits in the hierarchy of the element kind:
// in the block `block_id`, or in none when it is DEV_ILLEGAL_GLOBAL_ID.
CUT_EXPORT MSG_POST* cut_construct_common_hierachy_sub_msg(CDB_ATOM_NODE* atom, DEV_FAMILY_ENUM family,
                                                          DEV_ELEMENT_ENUM element, unsigned int block_id);

// The listed input ports of the atom all driven by one atom. A port's flag leaves out its
// bits driven by a logic cell's ground output.
class CUT_EXPORT CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  CUT_ATOM_IPORTS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE() = default;
  void add_port_type_to_check(DB_INPUT_PORT_TYPE port_type, bool ignore_gnd = false);
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  // A driven bit of a listed port.
  struct DRIVEN_BIT {
    DB_INPUT_PORT_TYPE port;
    unsigned index;
    CDB_ATOM_OTERM* source;
  };
  // The first driven bit, counting ground flags or not, whose source atom is not the
  // first counted bit's; answers whether there is one.
  bool find_difference(CDB_ATOM_NODE* atom, bool use_gnd_flags, DRIVEN_BIT& first, DRIVEN_BIT& differing) const;

  std::vector<DB_INPUT_PORT_TYPE> m_port_types;
  std::vector<bool> m_ignore_gnd;
};

// The listed input ports of several atoms all driven by one atom, of the required basic
// type unless it is the enumeration's maximum value. The processed atom is not looked at.
class CUT_EXPORT CUT_ATOMS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  explicit CUT_ATOMS_MUST_BE_DRIVEN_BY_COMMON_SOURCE_LEGALITY_RULE(
      CDB_ATOM_BASIC_TYPE req_src_atom_type = dsym_get_max_cdb_atom_basic_type())
      : m_req_src_atom_type(req_src_atom_type) {}
  void add_atom_and_port_type_to_check(CDB_ATOM_NODE* dst_atom, DB_INPUT_PORT_TYPE port_type, bool ignore_gnd = false);
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  CDB_ATOM_BASIC_TYPE m_req_src_atom_type;
  std::vector<CDB_ATOM_NODE*> m_atoms;
  std::vector<DB_INPUT_PORT_TYPE> m_port_types;
  std::vector<bool> m_ignore_gnd;
};

// The sources of the listed input ports and the first destinations of the listed output
// ports of the atom all one atom.
class CUT_EXPORT CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  CUT_ATOM_PORTS_MUST_BE_CONNECTED_TO_COMMON_ATOM_LEGALITY_RULE() = default;
  // Adds the port, or replaces its flag.
  void add_iport_type_to_check(DB_INPUT_PORT_TYPE port_type, bool ignore_gnd = false);
  void add_oport_type_to_check(DB_OUTPUT_PORT_TYPE port_type);
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  // The listed input term's source; null when it has none or, with `use_gnd_flags`, when
  // its port's flag leaves out its ground source.
  CDB_ATOM_OTERM* listed_source(CDB_ATOM_ITERM* iterm, bool use_gnd_flags) const;
  // The listed output term's first destination; null when it is not listed or has none.
  CDB_ATOM_ITERM* listed_first_fanout(CDB_ATOM_OTERM* oterm) const;

  std::unordered_map<DB_INPUT_PORT_TYPE, bool> m_iport_types;
  std::unordered_set<DB_OUTPUT_PORT_TYPE> m_oport_types;
};

// At least one output term of the atom connected.
class CUT_EXPORT CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  explicit CUT_ATOM_MUST_HAVE_FANOUT_LEGALITY_RULE(MSG_POST_TYPE msg_type = MSG_POST_ERROR) : m_msg_type(msg_type) {}
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  MSG_POST_TYPE m_msg_type;
};

// An atom the device family does not support: always a violation.
class CUT_EXPORT CUT_ATOM_NOT_SUPPORTED_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  CUT_ATOM_NOT_SUPPORTED_LEGALITY_RULE() = default;
  bool evaluate(CDB_ATOM_NODE*) const override { return false; }
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;
};

// A register's reset mode agreeing with its power-up level: no clear for a register that
// powers up high, no preset for one that powers up low. The parameter is the
// synchronous or asynchronous reset mode.
class CUT_EXPORT CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  explicit CUT_ATOM_POWER_UP_PARAMETER_LEGALITY_RULE(CGA_ENUM_DATA_ENUM data_enum);
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  CGA_ENUM_DATA_ENUM m_data_enum;
};

// A Boolean parameter value the device family does not support; an atom without the
// parameter is legal.
class CUT_EXPORT CUT_ATOM_BOOL_PARAM_VALUE_NOT_SUPPORTED_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  CUT_ATOM_BOOL_PARAM_VALUE_NOT_SUPPORTED_LEGALITY_RULE(CGA_BOOL_DATA_ENUM parameter, bool unsupported_value)
      : m_parameter(parameter), m_unsupported_value(unsupported_value) {}
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  CGA_BOOL_DATA_ENUM m_parameter;
  bool m_unsupported_value;
};

// A dynamic atom's enumerated parameter set to the one value allowed. The parameter is a
// symbol of the parameter-name namespace, the value one of the enumerated-value namespace.
class CUT_EXPORT CUT_ATOM_ENUM_DATA_PARAM_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  CUT_ATOM_ENUM_DATA_PARAM_RULE(KSYM parameter, KSYM required_value)
      : m_parameter(parameter), m_required_value(required_value) {}
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  KSYM m_parameter;
  KSYM m_required_value;
};

// A time parameter from the minimum to the maximum, both included, compared in the
// rule's unit. The atom must have the parameter.
class CUT_EXPORT CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE : public CUT_ATOM_LEGALITY_RULE {
 public:
  CUT_ATOM_TIME_PARAM_VALUE_LEGALITY_RULE(CGA_TIME_DATA_ENUM parameter, BIG_TIME::TIME_UNIT unit, BIG_TIME minimum,
                                          BIG_TIME maximum)
      : m_parameter(parameter), m_unit(unit), m_minimum(minimum), m_maximum(maximum) {}
  bool evaluate(CDB_ATOM_NODE* atom) const override;
  MSG_POST* construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom) const override;

 private:
  // The atom's value, read in the rule's unit.
  BIG_TIME value_in_unit(CDB_ATOM_NODE* atom) const;

  CGA_TIME_DATA_ENUM m_parameter;
  BIG_TIME::TIME_UNIT m_unit;
  BIG_TIME m_minimum;
  BIG_TIME m_maximum;
};
