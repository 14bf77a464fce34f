#pragma once
// The clock-buffer utilities' internal parts: the look-up-table mask transformations
// and the term operations of the clock-input remapping, and the analysis behind the
// back-annotation of global signals.
#include <array>
#include <cstdint>
#include <list>
#include <set>
#include <string>

#include "cdb/cdb_pll_enums.h"
#include "cut_back_annotate_global_signal_sys.h"
#include "cut_export_sys.h"
#include "dsym/dsym_enums.h"

class CDB_ATOM_ITERM;
class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_SIGNAL;

// Masks of `rows` bits (at most 64), bit r the output for input combination r. The
// mask with input `input` inverted, and the mask over one input fewer with that input
// fixed to `value`. Rows 0 give 0.
CUT_INTERNAL_API std::uint64_t cut_clkbuf_find_lut_mask_for_inverted_input(unsigned rows, unsigned input,
                                                                           std::uint64_t mask);
CUT_INTERNAL_API std::uint64_t cut_clkbuf_find_lut_mask_for_constant_input(unsigned rows, unsigned input,
                                                                           std::uint64_t mask, bool value);

// The atom's input term at (type, index), made when absent.
CUT_INTERNAL_API CDB_ATOM_ITERM* cut_clkbuf_create_unordered_iterm(CDB_ATOM_NODE* atom, DB_INPUT_PORT_TYPE type,
                                                                  int index);
// Connects the term to what the signal describes, inverted once more with `invert`:
// an unconnected signal reads as GND, a constant keeps its level, a source keeps its
// global type.
CUT_INTERNAL_API void cut_clkbuf_insert_iterm_fanin(CDB_ATOM_ITERM* iterm, CUT_SIGNAL const* signal, bool invert);

// Output terms by (atom id, port type, index), so walks over them do not depend on
// where terms lie in memory.
struct CUT_INTERNAL_API CUT_OTERM_BY_PLACE {
  bool operator()(CDB_ATOM_OTERM const* a, CDB_ATOM_OTERM const* b) const;
};

class CUT_INTERNAL_API CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_IMPL {
 public:
  using ITERMS = std::list<CDB_ATOM_ITERM*>;
  using OTERMS = std::list<CDB_ATOM_OTERM*>;
  using OTERM_SET = std::set<CDB_ATOM_OTERM*, CUT_OTERM_BY_PLACE>;
  using TYPE = CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM;
  static constexpr int TYPES = CDB_ATOM_ITERM_GLOBAL_TYPE_END;

  explicit CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_IMPL(CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_ASSIGNMENT_INTERFACE* callback)
      : m_callback(callback) {}
  virtual ~CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_IMPL() = default;

  void work(CDB_ATOM_NODE* atom);

  void add_single_point_assignment(std::string const& name, TYPE global_type);
  void add_point_to_point_assignment(std::string const& source_name, std::string const& destination_name,
                                     TYPE global_type);
  // Input registers of I/O get no assignment of their own.
  void add_global_off_assignment_for_io_input_register(CDB_ATOM_OTERM*) {}

  // The inputs the output really drives, in the leaf fan-out order: router-created
  // wires and input buffers' data inputs are passed through (each once, so a ring of
  // them ends).
  static void find_oterm_fanouts(ITERMS* iterm_list, CDB_ATOM_OTERM* oterm);
  // The source of the buffer's first clock input that has one; null when none has.
  static CDB_ATOM_OTERM* get_clkbuf_inclk_source_for_back_annotation(CDB_ATOM_NODE* clkbuf);
  // The atom's answer, but for a PLL (unless "allow_pre_91sp2_pll_global_asgn"): its
  // outputs 254, 261 and 487 follow input 182 and not the clock, the others the clock
  // and not input 182.
  static bool does_oterm_depend_on_iterm(CDB_ATOM_OTERM* oterm, CDB_ATOM_ITERM* iterm);

  // The outputs of the input's atom that depend on it: the first with a reliable name,
  // else the first; all of a RAM's or a pin's.
  static CDB_ATOM_OTERM* find_any_oterm_depends_on_iterm(CDB_ATOM_ITERM* iterm);
  static void find_ram_oterms_from_iterm_for_back_annotation(OTERM_SET* oterms, CDB_ATOM_ITERM* iterm);
  static void find_io_oterms_from_iterm_for_back_annotation(OTERM_SET* oterms, CDB_ATOM_ITERM* iterm);
  // The destination outputs of the inputs, each once, appended by place.
  static void find_oterms_from_iterms_for_back_annotation(OTERMS* oterms, ITERMS const& iterms);

  static unsigned long find_number_of_synthesized_names(OTERMS const& oterms);
  static unsigned long find_number_of_lcell_comb_outputs(OTERMS const& oterms);
  // Whether some input is not a clock buffer's clock input.
  static bool has_non_clkbuf_inclk_fanout(ITERMS const& iterms);
  // A combinational output with a synthesized name.
  static bool is_source_name_unreliable(CDB_ATOM_OTERM const* oterm);
  // A clock buffer none of whose clock inputs has a source.
  static bool is_gnd_or_vcc_clkbuf_inclk(CDB_ATOM_NODE const* atom);
  static bool is_test_clkbuf(CDB_ATOM_NODE const* atom);

  // Exchange sort of the first n types into ascending order of their counts (indexed by
  // type); ties keep the order the exchanges leave.
  static void sort_array(int number_of_global_types, TYPE* types, unsigned long const* counts);

  // Warns of each destination (once) with an input on the source whose global type
  // differs from the type the destination is listed under (0 passing for 3).
  void warn_if_back_annotate_point_to_point_assignment_ambiguous(CDB_ATOM_OTERM* source, int n, TYPE const* types,
                                                                 OTERMS const* destinations);
  // A single-point assignment on the output of each input's atom.
  void add_single_point_assignment_for_clkbufs(ITERMS const& iterms, TYPE global_type);
  void add_point_to_point_assignment_for_destinations(std::string const& source_name, OTERMS const& oterms,
                                                      TYPE global_type);

 private:
  using TYPE_LISTS = std::array<ITERMS, TYPES>;
  void work_on_non_source(CDB_ATOM_NODE* atom);
  void work_on_oterm(CDB_ATOM_OTERM* oterm, bool always_point_to_point);
  static void classify(ITERMS const& fanouts, TYPE_LISTS* lists);
  void assign_one_type(CDB_ATOM_OTERM* oterm, TYPE type, ITERMS const& list);
  void assign_types(CDB_ATOM_OTERM* oterm, int n, TYPE* types, TYPE_LISTS const& lists, bool always_point_to_point);

  CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_ASSIGNMENT_INTERFACE* m_callback;
};
