// Latch sanity checks: the structural checks of complete latches, heads and tails, the
// LUT-mask checks, and the netlist summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cfg_test_value.h"
#include "cut_latches_sys.h"
#include "dsym/dsym.h"
#include "lcell_fixture.h"
#include "msg/msg_system.h"

namespace {

using lcell_fixture::CELLS;
using LINES = std::vector<std::string>;
using EDIT = std::function<void(CDB_ATOM_LATCH_INFO&)>;

// Masks of the single inputs a to e over 64 entries, combined below like Boolean terms. In the low
// byte a is 0xAA, b 0xCC and c 0xF0, so LATCH is 0x88 | 0x30 = 0xB8, the pattern the expected
// messages show. LATCH is built from these at start-up and has to follow them.
CDB_LUTMASK const A = CDB_LUTMASK::imask(6, 0), B = CDB_LUTMASK::imask(6, 1), C = CDB_LUTMASK::imask(6, 2),
                  D = CDB_LUTMASK::imask(6, 3), E = CDB_LUTMASK::imask(6, 4);
// Data a while the enable b is 1, else the feedback c.
CDB_LUTMASK const LATCH = (B & A) | (~B & C);

DB_INPUT_PORT_TYPE const NO_PORT = dsym_get_max_enum<DB_INPUT_PORT_TYPE>();

// The expected text of one finding: tag, atom id, message. The tag is a parameter because the
// finding for a head with feedback carries a different one.
std::string line(CDB_ATOM_NODE const* atom, std::string const& text, char const* tag = "INSANE_LATCH_ATOM") {
  return std::string(tag) + " " + std::to_string(atom->get_id()) + ": " + text;
}

// Fits the wiring that latch_cell and head_cell make: a head has its tail on a and neither
// feedback nor enable, anything else has feedback on c and enable on b. With no flag set it still
// gets those ports, so the missing flags are the single finding in that case.
CDB_ATOM_LATCH_INFO descriptor(bool latch, bool head, bool tail) {
  CDB_ATOM_LATCH_INFO info;
  info.set_is_latch(latch);
  info.set_is_latch_head(head);
  info.set_is_latch_tail(tail);
  info.set_latch_output_port(DB_COMB_OUT);
  if (head) {
    info.set_latch_tail_port(DB_DATA_A);
  } else {
    info.set_latch_feedback_port(DB_DATA_C);
    info.set_latch_enable_port(DB_DATA_B);
  }
  return info;
}

// A descriptor of a complete latch, head or tail, then changed.
EDIT changed(CDB_ATOM_LATCH_INFO const& kind, std::function<void(CDB_ATOM_LATCH_INFO&)> const& change = {}) {
  // Kind and change are captured by copy, since the edit runs after this call has returned. It
  // replaces the whole descriptor first, so nothing of an earlier case remains; an empty change is
  // skipped because calling an empty std::function throws.
  return [kind, change](CDB_ATOM_LATCH_INFO& i) {
    i = kind;
    if (change) change(i);
  };
}
EDIT complete_with(std::function<void(CDB_ATOM_LATCH_INFO&)> const& change = {}) {
  return changed(descriptor(true, false, false), change);
}
EDIT head_with(std::function<void(CDB_ATOM_LATCH_INFO&)> const& change = {}) {
  return changed(descriptor(false, true, false), change);
}
EDIT tail_with(std::function<void(CDB_ATOM_LATCH_INFO&)> const& change = {}) {
  return changed(descriptor(false, false, true), change);
}

// Captures what the checks print, so debug output of the CUT module has to be on for the whole
// test. The fixture builds small latch circuits from logic cells, stores descriptors on them and
// compares the printed findings line by line.
class CutLatchSanity : public testing::Test {
 protected:
  // Members are constructed before this body runs, so the reload already sees the debug value held
  // by m_debug.
  CutLatchSanity() {
    msg_initialize();
    msg_reload_debug_settings();
  }
  ~CutLatchSanity() override {
    // Members outlive this body, so the test value is ended by hand before the reload; otherwise
    // the settings would be read again while it is still in place.
    m_debug.reset();
    msg_reload_debug_settings();
  }

  // A cell with data a and enable b driven and its output fed back into c; with
  // another feeder, that feeder drives c instead.
  CDB_ATOM_NODE* latch_cell(CDB_LUTMASK const& mask, CDB_ATOM_NODE* feeder = nullptr) {
    CDB_ATOM_NODE* atom = m_cells.cell(mask.get_value());
    m_cells.drive(atom, {DB_DATA_A, DB_DATA_B});
    // A complete latch loops back to itself. Passing a feeder is how a tail gets its feedback from
    // a head, or a wrong source on purpose.
    connect(feeder ? feeder : atom, atom, DB_DATA_C);
    return atom;
  }
  // A head that passes its tail input a through the mask; the tail drives a unless
  // none is given.
  CDB_ATOM_NODE* head_cell(CDB_LUTMASK const& mask, CDB_ATOM_NODE* tail = nullptr) {
    CDB_ATOM_NODE* atom = m_cells.cell(mask.get_value());
    // The input can stay open because a head and its tail feed each other and one has to exist
    // first; divided closes the loop afterwards.
    if (tail) connect(tail, atom, DB_DATA_A);
    return atom;
  }
  static void connect(CDB_ATOM_NODE* from, CDB_ATOM_NODE* to, DB_INPUT_PORT_TYPE port) {
    CELLS::drive_from(CELLS::output(from, DB_COMB_OUT), to, port);
  }
  // A head and its tail: the head's output feeds the tail's c, the tail's output the
  // head's a.
  void divided(CDB_LUTMASK const& head_mask, CDB_LUTMASK const& tail_mask, CDB_ATOM_NODE** head, CDB_ATOM_NODE** tail) {
    *head = head_cell(head_mask);
    *tail = latch_cell(tail_mask, *head);
    connect(*tail, *head, DB_DATA_A);
    cut_set_atom_latch_info(*head, descriptor(false, true, false));
    cut_set_atom_latch_info(*tail, descriptor(false, false, true));
  }

  static void store(CDB_ATOM_NODE* atom, EDIT const& edit) {
    CDB_ATOM_LATCH_INFO info = descriptor(false, false, false);
    edit(info);
    cut_set_atom_latch_info(atom, info);
  }

  // The lines a check writes, without the debug prefix; the dump lines of the
  // descriptor are counted apart.
  LINES findings(std::function<bool()> const& check, bool* answer, int* dumps = nullptr) {
    testing::internal::CaptureStdout();
    *answer = check();
    std::istringstream out(testing::internal::GetCapturedStdout());
    LINES lines;
    int dumped = 0;
    std::string const prefix = "Debug (CUT): ";
    for (std::string text; std::getline(out, text);) {
      if (text.rfind(prefix, 0) == 0) text.erase(0, prefix.size());
      if (text.rfind("latch info:", 0) == 0) {
        ++dumped;
      } else {
        lines.push_back(text);
      }
    }
    if (dumps) *dumps = dumped;
    return lines;
  }
  LINES atom_findings(CDB_ATOM_NODE* atom, bool expected, bool check_function = true) {
    bool answer = !expected;
    int dumps = 0;
    LINES lines = findings([&] { return cut_sanity_check_atom_latch_info(atom, check_function); }, &answer, &dumps);
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(dumps, expected ? 0 : 1) << "the descriptor is dumped once on failure";
    return lines;
  }

  // The lines a failed enable check of a complete latch adds.
  static LINES enable_failure(CDB_ATOM_NODE const* atom, std::string const& mask_hex, char const* enable, int mode) {
    // These texts are compared literally, the number in the first line included. The mask is shown
    // as its input count and 16 hex digits, and the mode as a number: in the cases below 0 is any,
    // 1 inverted and 2 non-inverted. Feedback is fixed at c because the cases that use this keep
    // it there.
    return {line(atom, "Lutmask doesn't correctly depend on the enable and feedback signal (@line == 1142)"),
            line(atom, "    atom_type == CDB_ATOM_WYVREL_LCELL_COMB_ENUM"),
            line(atom, "    lutmask == 6, " + mask_hex),
            line(atom, std::string("    enable == ") + enable),
            line(atom, "    feedback == DB_DATA_C"),
            line(atom, "    enable_mode == " + std::to_string(mode))};
  }
  static LINES joined(LINES first, LINES const& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
  }

  std::optional<CFG_TEST_VALUE> m_debug{std::in_place, "debug_msg_modules", "CUT:2"};
  CELLS m_cells;
};

// One cell is described in many ways. Inputs a and b are driven, c carries the cell's own output,
// and d, e and f are open, which is what the unconnected cases use. The mask checks are on, yet
// the failing cases list structural findings only: a descriptor such as feedback on a would not
// fit the mask either, so the check ends before looking at it.
TEST_F(CutLatchSanity, CompleteLatchStructure) {
  CDB_ATOM_NODE* latch = latch_cell(LATCH);
  struct CASE {
    char const* what;
    EDIT edit;
    LINES expected;
  };
  auto is = [latch](char const* text) { return LINES{line(latch, text)}; };
  std::vector<CASE> const cases = {
      {"sane", complete_with(), {}},
      {"no flag", changed(descriptor(false, false, false)),
       is("Atom with latch info is not flagged as a complete latch, a head latch or a tail latch")},
      {"every flag",
       complete_with([](auto& i) {
         // The descriptor is already a complete latch, so three flags give three conflicting
         // pairs, reported separately.
         i.set_is_latch_head(true);
         i.set_is_latch_tail(true);
       }),
       {line(latch, "Atom is both complete latch and latch head"),
        line(latch, "Atom is both complete latch and latch tail"),
        line(latch, "Atom is both latch head and latch tail")}},
      {"one port three roles",
       complete_with([](auto& i) {
         i.set_latch_clear_port(DB_DATA_B);
         i.set_latch_preset_port(DB_DATA_B);
       }),
       {line(latch, "Clear and preset point to the same port"), line(latch, "Clear and enable point to the same port"),
        line(latch, "Preset and enable point to the same port")}},
      {"feedback as tail", complete_with([](auto& i) { i.set_latch_tail_port(DB_DATA_C); }),
       is("Feedback and tail point to the same port")},
      {"no output port",
       complete_with([](auto& i) { i.set_latch_output_port(dsym_get_max_enum<DB_OUTPUT_PORT_TYPE>()); }),
       is("Atom doesn't have an output port defined")},
      {"no output term", complete_with([](auto& i) { i.set_latch_output_port(DB_SUM_OUT); }),
       is("Atom doesn't have output oterm")},
      {"enable unconnected", complete_with([](auto& i) { i.set_latch_enable_port(DB_DATA_F); }),
       is("Atom enable iterm is not connected")},
      {"no feedback", complete_with([](auto& i) { i.set_latch_feedback_port(NO_PORT); }),
       is("Atom doesn't have a feedback port defined")},
      {"feedback unconnected", complete_with([](auto& i) { i.set_latch_feedback_port(DB_DATA_F); }),
       is("Atom's feedback port is not connected")},
      {"tail port", complete_with([](auto& i) { i.set_latch_tail_port(DB_DATA_D); }),
       is("Atom has tail latch port but shouldn't")},
      {"clear and preset unconnected",
       complete_with([](auto& i) {
         i.set_latch_clear_port(DB_DATA_F);
         i.set_latch_preset_port(DB_DATA_E);
       }),
       {line(latch, "Atom has clear port defined but iterm is not connected"),
        line(latch, "Atom has preset port defined but iterm is not connected")}},
      {"feedback from elsewhere", complete_with([](auto& i) { i.set_latch_feedback_port(DB_DATA_A); }),
       is("Complete latch's feedback doesn't feed back to itself")},
  };
  for (CASE const& c : cases) {
    store(latch, c.edit);
    EXPECT_EQ(atom_findings(latch, c.expected.empty()), c.expected) << c.what;
  }
}

TEST_F(CutLatchSanity, HeadAndTailStructure) {
  CDB_ATOM_NODE *head = nullptr, *tail = nullptr;
  // The pair supplies the sane cases. The separate complete latch serves the last case, where it
  // is redescribed as a head although its input a comes from an ordinary cell.
  divided(A, LATCH, &head, &tail);
  CDB_ATOM_NODE* latch = latch_cell(LATCH);
  cut_set_atom_latch_info(latch, descriptor(true, false, false));
  // The cell that drives the plain inputs. It has no descriptor, so a tail or head pointing at it
  // has no partner.
  CDB_ATOM_NODE* plain = m_cells.source_out()->get_atom();
  struct CASE {
    char const* what;
    CDB_ATOM_NODE* atom;
    EDIT edit;
    LINES expected;
  };
  // Descriptors persist from case to case, so the two sane cases come first, while the partner is
  // still described properly. When the tail cases run, the head still has the open preset port of
  // its last case; their findings are about the tail and do not reach it.
  std::vector<CASE> const cases = {
      {"sane head", head, head_with(), {}},
      {"sane tail", tail, tail_with(), {}},
      {"head with feedback",
       head,
       head_with([](auto& i) { i.set_latch_feedback_port(DB_DATA_B); }),
       {line(head, "Head latch atom has feedback but shouldn't", "INSANE_LACH_ATOM")}},
      {"head with enable",
       head,
       head_with([](auto& i) { i.set_latch_enable_port(DB_DATA_B); }),
       {line(head, "Head latch atom has enable connected but shouldn't")}},
      {"head without tail",
       head,
       head_with([](auto& i) { i.set_latch_tail_port(NO_PORT); }),
       {line(head, "Head latch atom does not have tail port defined")}},
      {"head tail unconnected",
       head,
       head_with([](auto& i) { i.set_latch_tail_port(DB_DATA_F); }),
       {line(head, "Head latch atom has tail port defined but iterm is not connected")}},
      {"head preset unconnected",
       head,
       head_with([](auto& i) { i.set_latch_preset_port(DB_DATA_E); }),
       {line(head, "Atom has preset port defined but iterm is not connected")}},
      {"tail with clear",
       tail,
       tail_with([](auto& i) { i.set_latch_clear_port(DB_DATA_D); }),
       {line(tail, "Tail latch atom has clear connected by shouldn't")}},
      {"tail with preset",
       tail,
       tail_with([](auto& i) { i.set_latch_preset_port(DB_DATA_E); }),
       {line(tail, "Tail latch atom has preset connected by shouldn't")}},
      {"tail fed by a plain cell",
       tail,
       tail_with([](auto& i) { i.set_latch_feedback_port(DB_DATA_A); }),
       {line(tail, "Tail latch is connected to atom " + std::to_string(plain->get_id()) + " that is not a latch")}},
      {"head's tail input from a plain cell",
       latch,
       head_with([](auto& i) { i.set_latch_tail_port(DB_DATA_A); }),
       {line(latch, "Head latch points to tail " + std::to_string(plain->get_id()) + " that has no latch info")}},
  };
  for (CASE const& c : cases) {
    store(c.atom, c.edit);
    EXPECT_EQ(atom_findings(c.atom, c.expected.empty()), c.expected) << c.what;
  }
}

TEST_F(CutLatchSanity, HeadAndTailMustPointAtEachOther) {
  CDB_ATOM_NODE *head = nullptr, *tail = nullptr;
  divided(A, LATCH, &head, &tail);
  CDB_ATOM_NODE* complete = latch_cell(LATCH);
  cut_set_atom_latch_info(complete, descriptor(true, false, false));
  std::string const complete_id = std::to_string(complete->get_id());

  // A tail fed by a complete latch, a head fed by one.
  CDB_ATOM_NODE* stray_tail = latch_cell(LATCH, complete);
  // Fed on c by a complete latch, which has a descriptor but not the head flag.
  cut_set_atom_latch_info(stray_tail, descriptor(false, false, true));
  EXPECT_EQ(atom_findings(stray_tail, false),
            LINES{line(stray_tail, "Tail latch is connected to atom " + complete_id + " that is not a head latch")});
  CDB_ATOM_NODE* stray_head = head_cell(A, complete);
  // The same complete latch in the other role: as the driver of a, it would have to be a tail.
  cut_set_atom_latch_info(stray_head, descriptor(false, true, false));
  EXPECT_EQ(atom_findings(stray_head, false),
            LINES{line(stray_head, "Head latch points to tail " + complete_id + " that is not a tail latch")});

  // A second tail fed by the head, whose tail input the first tail drives.
  CDB_ATOM_NODE* second_tail = latch_cell(LATCH, head);
  // The head drives this cell's c, but the head's a comes from the first tail. A head belongs to
  // the tail that drives it.
  cut_set_atom_latch_info(second_tail, descriptor(false, false, true));
  EXPECT_EQ(atom_findings(second_tail, false),
            LINES{line(second_tail, "Tail latch is connected to head atom " + std::to_string(head->get_id()) +
                                        " which is not connected to tail")});

  // A head whose tail's feedback comes from elsewhere.
  CDB_ATOM_NODE* lone_head = head_cell(A, second_tail);
  // The reverse case: the second tail drives this head's a, but that tail's c comes from the other
  // head.
  cut_set_atom_latch_info(lone_head, descriptor(false, true, false));
  EXPECT_EQ(atom_findings(lone_head, false),
            LINES{line(lone_head, "Head latch points to tail " + std::to_string(second_tail->get_id()) +
                                      " that doesn't point to head")});

  CDB_ATOM_NODE* tied_head = head_cell(A);
  CELLS::tie(tied_head, DB_DATA_A, true);
  cut_set_atom_latch_info(tied_head, descriptor(false, true, false));
  EXPECT_EQ(atom_findings(tied_head, false), LINES{line(tied_head, "Head latch atom has constant tail iterm")});
}

TEST_F(CutLatchSanity, CompleteLatchFunction) {
  struct CASE {
    char const* what;
    CDB_LUTMASK mask;
    EDIT edit;
    bool feedback_inverted;
    std::function<LINES(CDB_ATOM_NODE*)> expected;
  };
  auto mode = [](CDB_LATCH_ENABLE_MODE_ENUM m) { return complete_with([m](auto& i) { i.set_latch_enable_mode(m); }); };
  auto with = [](DB_INPUT_PORT_TYPE clear, DB_INPUT_PORT_TYPE preset) {
    return complete_with([=](auto& i) {
      i.set_latch_clear_port(clear);
      i.set_latch_preset_port(preset);
    });
  };
  auto sane = [](CDB_ATOM_NODE*) { return LINES{}; };
  // In the low byte, inverted_enable is 0x22 | 0xC0 = 0xE2: it takes a while b is 0 and holds
  // while b is 1. inverted_loop is 0x88 | 0x03 = 0x8B: while b is 0 it outputs the complement of
  // c.
  CDB_LUTMASK const inverted_enable = (~B & A) | (B & C), inverted_loop = (B & A) | (~B & ~C);
  std::vector<CASE> const cases = {
      {"any mode", LATCH, mode(CDB_LATCH_ENABLE_MODE_ANY), false, sane},
      {"non-inverted", LATCH, mode(CDB_LATCH_ENABLE_MODE_NON_INVERTED), false, sane},
      {"inverted expected", LATCH, mode(CDB_LATCH_ENABLE_MODE_INVERTED), false,
       [&](CDB_ATOM_NODE* a) {
         return joined({line(a, "Latch enable mode should be INVERTED but is NON_INVERTED")},
                       enable_failure(a, "b8b8b8b8b8b8b8b8", "DB_DATA_B", 1));
       }},
      {"holds at enable 1", inverted_enable, mode(CDB_LATCH_ENABLE_MODE_INVERTED), false, sane},
      {"holds at enable 1, non-inverted expected", inverted_enable, mode(CDB_LATCH_ENABLE_MODE_NON_INVERTED), false,
       [&](CDB_ATOM_NODE* a) {
         return joined({line(a, "Latch enable mode should be NON_INVERTED but is INVERTED")},
                       enable_failure(a, "e2e2e2e2e2e2e2e2", "DB_DATA_B", 2));
       }},
      {"inverted loop", inverted_loop, mode(CDB_LATCH_ENABLE_MODE_ANY), false,
       [&](CDB_ATOM_NODE* a) {
         // While b is 0 the cell would output the complement of its own output and could not hold
         // a value. Inverting the feedback term as well cancels this, so the next case is sane,
         // and inverting the term alone fails again.
         return joined({line(a, "Latch feedback is inverted, but it shouldn't be.")},
                       enable_failure(a, "8b8b8b8b8b8b8b8b", "DB_DATA_B", 0));
       }},
      {"inverted loop through an inverted feedback term", inverted_loop, mode(CDB_LATCH_ENABLE_MODE_ANY), true, sane},
      {"inverted feedback term", LATCH, mode(CDB_LATCH_ENABLE_MODE_ANY), true,
       [&](CDB_ATOM_NODE* a) {
         return joined({line(a, "Latch feedback is inverted, but it shouldn't be.")},
                       enable_failure(a, "b8b8b8b8b8b8b8b8", "DB_DATA_B", 0));
       }},
      {"no multiplexer", A & B, mode(CDB_LATCH_ENABLE_MODE_ANY), false,
       [&](CDB_ATOM_NODE* a) {
         // With b at 0 this mask gives 0 and c has no influence, so neither form of a multiplexer
         // fits.
         return joined({line(a,
                             "Latch is not defined as ena & something + !ena & feedback or !ena & something + ena "
                             "& feedback ")},
                       enable_failure(a, "8888888888888888", "DB_DATA_B", 0));
       }},
      {"clear", ~D & LATCH, with(DB_DATA_D, NO_PORT), false, sane},
      {"preset", E | LATCH, with(NO_PORT, DB_DATA_E), false, sane},
      {"clear behind the preset", E | (~D & LATCH), with(DB_DATA_D, DB_DATA_E), false, sane},
      {"preset that does not preset", LATCH, with(NO_PORT, DB_DATA_E), false,
       [](CDB_ATOM_NODE* a) {
         // LATCH ignores e, so e = 1 does not force the output to 1. The sane preset cases above
         // do: with d and e both 1, E | (~D & LATCH) gives 1, so the preset wins over the clear.
         return LINES{line(a, "Latch is not defined as preset | something or !preset | something"),
                      line(a, "Lutmask doesn't correctly depend on the preset signal")};
       }},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE* atom = latch_cell(c.mask);
    // Driven in every case, so that a clear or preset port passes the connection check and the
    // mask decides.
    m_cells.drive(atom, {DB_DATA_D, DB_DATA_E});
    atom->get_input_term_by_type(DB_DATA_C, 0)->set_invert(c.feedback_inverted);
    store(atom, c.edit);
    LINES const expected = c.expected(atom);
    EXPECT_EQ(atom_findings(atom, expected.empty()), expected) << c.what;
    // The same descriptor passes without the mask checks, which shows that the findings above come
    // from the mask and not from the wiring.
    EXPECT_TRUE(cut_sanity_check_atom_latch_info(atom, false)) << c.what << ": the structure is sane";
  }
}

TEST_F(CutLatchSanity, EnableModeCheckCanBeSkipped) {
  CDB_ATOM_NODE* atom = latch_cell(LATCH);
  CDB_ATOM_LATCH_INFO info = descriptor(true, false, false);
  info.set_latch_enable_mode(CDB_LATCH_ENABLE_MODE_INVERTED);
  cut_set_atom_latch_info(atom, info);
  // Has to be a named object: it covers the check below until the end of the test. Without it this
  // mismatch is reported, as in the case of the function test that expects an inverted enable.
  CFG_TEST_VALUE skip("cut_sanity_check_skip_latch_enable_mode", "on");
  EXPECT_EQ(atom_findings(atom, true), LINES{});
}

TEST_F(CutLatchSanity, WritebackLatchesAreTakenAsSane) {
  CDB_ATOM_NODE* atom = latch_cell(A & B);  // no latch at all
  CDB_ATOM_LATCH_INFO info = descriptor(true, false, false);
  // With this mode stored the mask is not analysed; A & B would otherwise fail as no multiplexer.
  // The answer is true, with a note in place of a finding.
  info.set_latch_rdb_wrb_mode(2);
  cut_set_atom_latch_info(atom, info);
  EXPECT_EQ(atom_findings(atom, true), LINES{"ATOM " + std::to_string(atom->get_id()) +
                                             ": Assuming the functional sanity of a latch with writeback enabled."});
}

TEST_F(CutLatchSanity, PositionsAtOrBeyondTheMaskInputsAreRefused) {
  CDB_ATOM_NODE* atom = latch_cell(LATCH);
  // Input g is driven so that the structural check accepts it and the position check is reached.
  // Its position is 6, while six mask inputs have positions 0 to 5.
  m_cells.drive(atom, DB_DATA_G);
  CDB_ATOM_LATCH_INFO info = descriptor(true, false, false);
  info.set_latch_enable_port(DB_DATA_G);
  cut_set_atom_latch_info(atom, info);
  EXPECT_EQ(atom_findings(atom, false),
            joined({line(atom, "Position 6 of enable iterm is beyond the number of lutmask inputs 6")},
                   enable_failure(atom, "b8b8b8b8b8b8b8b8", "DB_DATA_G", 0)));

  CDB_ATOM_NODE *head = nullptr, *tail = nullptr;
  divided(A, LATCH, &head, &tail);
  m_cells.drive(head, DB_DATA_G);
  CDB_ATOM_LATCH_INFO head_info = descriptor(false, true, false);
  head_info.set_latch_clear_port(DB_DATA_G);
  cut_set_atom_latch_info(head, head_info);
  std::string const beyond = "Position 6 of clear iterm is beyond the number of lutmask inputs 6";
  // The clear position is refused twice before the dependency on the clear fails, so the line is
  // expected twice. The outer parentheses keep the commas inside the braces from splitting the
  // macro's arguments.
  EXPECT_EQ(atom_findings(head, false), (LINES{line(head, beyond), line(head, beyond),
                                               line(head, "Lutmask doesn't correctly depend on the clear signal")}));
}

TEST_F(CutLatchSanity, DividedLatchFunction) {
  struct CASE {
    char const* what;
    // The masks are judged as a pair, since the loop runs through both cells; findings name the
    // cell at fault, whichever of the two is checked.
    CDB_LUTMASK head_mask, tail_mask;
    std::function<LINES(CDB_ATOM_NODE*, CDB_ATOM_NODE*)> expected;
  };
  auto sane = [](CDB_ATOM_NODE*, CDB_ATOM_NODE*) { return LINES{}; };
  CDB_LUTMASK const inverted_loop = (B & A) | (~B & ~C);
  std::vector<CASE> const cases = {
      {"wire and multiplexer", A, LATCH, sane},
      {"both inverted", ~A, inverted_loop, sane},
      {"tail inverted only", ~A, LATCH,
       [](CDB_ATOM_NODE*, CDB_ATOM_NODE* t) {
         // The head inverts and the tail does not undo it, so at b = 0 the value would flip on its
         // way round. With both inverted, as in the case above, it returns unchanged.
         return LINES{line(t, "Latch tail is inverted but feedback isn't. They should both be the same."),
                      line(t, "Lutmask doesn't correctly depend on the enable and feedback signal  (@line == 1274)")};
       }},
      {"head with logic", A & D, LATCH,
       [](CDB_ATOM_NODE* h, CDB_ATOM_NODE*) { return LINES{line(h, "Head latch has too many ports")}; }},
      {"head passing another input", D, LATCH,
       [](CDB_ATOM_NODE* h, CDB_ATOM_NODE*) { return LINES{line(h, "Head latch has no tail port")}; }},
  };
  for (CASE const& c : cases) {
    CDB_ATOM_NODE *head = nullptr, *tail = nullptr;
    divided(c.head_mask, c.tail_mask, &head, &tail);
    m_cells.drive(head, DB_DATA_D);
    LINES const expected = c.expected(head, tail);
    EXPECT_EQ(atom_findings(head, expected.empty()), expected) << c.what;
    // The tail is checked through its head.
    EXPECT_EQ(atom_findings(tail, expected.empty()), expected) << c.what;
  }
}

TEST_F(CutLatchSanity, NetlistSummary) {
  bool answer = false;
  EXPECT_EQ(findings([&] { return cut_sanity_check_latch_info(&m_cells.netlist(), true); }, &answer),
            LINES{"All latches are sane"});
  EXPECT_TRUE(answer);

  CDB_ATOM_LATCH_INFO wrong_mode = descriptor(true, false, false);
  wrong_mode.set_latch_enable_mode(CDB_LATCH_ENABLE_MODE_INVERTED);
  CDB_ATOM_NODE* first = latch_cell(LATCH);
  // A sane latch between two faulty ones: the walk has to go on after the first failure and the
  // count has to leave this one out.
  CDB_ATOM_NODE* sane = latch_cell(LATCH);
  CDB_ATOM_NODE* second = latch_cell(LATCH);
  cut_set_atom_latch_info(first, wrong_mode);
  cut_set_atom_latch_info(sane, descriptor(true, false, false));
  cut_set_atom_latch_info(second, wrong_mode);
  LINES lines = findings([&] { return cut_sanity_check_latch_info(&m_cells.netlist(), true); }, &answer);
  EXPECT_FALSE(answer);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "Found 2 insane latches");
  EXPECT_EQ(lines.front(), line(first, "Latch enable mode should be INVERTED but is NON_INVERTED"));
  // Searched for and not indexed, as its place depends on how many lines the first latch wrote.
  EXPECT_NE(
      std::find(lines.begin(), lines.end(), line(second, "Latch enable mode should be INVERTED but is NON_INVERTED")),
      lines.end());

  // Without the LUT-mask checks all three pass.
  EXPECT_EQ(findings([&] { return cut_sanity_check_latch_info(&m_cells.netlist(), false); }, &answer),
            LINES{"All latches are sane"});
  EXPECT_TRUE(answer);

  // Turns the whole check off: no summary line is printed and the answer is true although two
  // descriptors still have the wrong mode.
  CFG_TEST_VALUE skip("skip_cut_latch_checks", "on");
  EXPECT_EQ(findings([&] { return cut_sanity_check_latch_info(&m_cells.netlist(), true); }, &answer), LINES{});
  EXPECT_TRUE(answer);
}

}  // namespace
