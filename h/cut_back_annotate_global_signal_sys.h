#pragma once
// The back-annotation of global signals: for each output of a source atom, its real
// destinations (through router-created wires, input buffers and clock buffers) are
// grouped by the global type of the network that brings them the signal, and each type
// becomes one assignment on the source's name or assignments from the source to each
// destination. The caller's callback object receives the assignments and warnings and
// writes or posts them; the library writes and posts nothing here.
#include <string>

#include "cdb/cdb_pll_enums.h"
#include "cut_export_sys.h"

class CDB_ATOM_NODE;
class CDB_ATOM_OTERM;
class CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_IMPL;

// Implemented by the caller. Names are the hierarchical paths of output terms.
class CUT_EXPORT CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_ASSIGNMENT_INTERFACE {
 public:
  CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_ASSIGNMENT_INTERFACE() = default;
  virtual ~CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_ASSIGNMENT_INTERFACE() = default;
  // The global type for the node of that name.
  virtual void add_single_point_assignment(std::string const& name, CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM global_type) = 0;
  // The global type for the connection from source to destination.
  virtual void add_point_to_point_assignment(std::string const& source_name, std::string const& destination_name,
                                             CDB_ATOM_ITERM_GLOBAL_TYPE_ENUM global_type) = 0;
  // The source's name is about to be used although it is synthesized.
  virtual void warn_source_name_unreliable(CDB_ATOM_OTERM* source) = 0;
  // A point-to-point assignment from the source would also cover an input of the
  // destination's atom whose global type differs.
  virtual void warn_point_to_point_assignment_ambiguous(CDB_ATOM_OTERM* source, CDB_ATOM_OTERM* destination) = 0;
};

class CUT_EXPORT CUT_BACK_ANNOTATE_GLOBAL_SIGNAL {
 public:
  // The callback is not owned and must outlive the object.
  explicit CUT_BACK_ANNOTATE_GLOBAL_SIGNAL(CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_ASSIGNMENT_INTERFACE* callback);
  virtual ~CUT_BACK_ANNOTATE_GLOBAL_SIGNAL();
  CUT_BACK_ANNOTATE_GLOBAL_SIGNAL(CUT_BACK_ANNOTATE_GLOBAL_SIGNAL const&) = delete;
  CUT_BACK_ANNOTATE_GLOBAL_SIGNAL& operator=(CUT_BACK_ANNOTATE_GLOBAL_SIGNAL const&) = delete;

  // Analyses one atom, calling the callback zero or more times in a fixed order. Clock
  // buffers, input and output buffers and router-created wires are no sources; a clock
  // buffer all of whose clock inputs are constant (and that is no test clock) gets its
  // own type on its output. The INI switch
  // "cut_back_annotate_global_signal_always_use_point_to_point" (read once per
  // process) makes every type point-to-point.
  void work(CDB_ATOM_NODE* atom);

 private:
  CUT_BACK_ANNOTATE_GLOBAL_SIGNAL_IMPL* m_impl;
};
