#pragma once
// Test helper: the generated lists' members, which nothing in the library reaches, and
// the tests' way to run one inside a listing. The table comes from a unit generated
// beside the members that only the test programs compile, so no pointer to a member is
// part of the library.
#include <cstddef>
#include <span>
#include <vector>

#include "cut_parameter_util.h"

// One member in its data's order: its name, its dispatched atom type (0 for none), its
// group, its number of rows and the member.
struct CUT_PARAMETER_GENERATED_LIST {
  char const* member;
  int atom_type;
  char const* group;
  std::size_t rows;
  void (CUT_PARAMETER_UTIL_IMPL::*visit)(CDB_ATOM_NODE*);
};
std::span<CUT_PARAMETER_GENERATED_LIST const> cut_parameter_util_generated_lists();

// The lister's friend: each call fills the test's list, which need not be empty, as the
// lister's list while it runs, and leaves the lister without a list again, also when an
// internal error ends it.
struct CUT_PARAMETER_LISTING_PROBE {
  static void run(CUT_PARAMETER_UTIL_IMPL& lister, std::vector<CUT_ATOM_PARAMETER>& list,
                  CUT_PARAMETER_GENERATED_LIST const& member, CDB_ATOM_NODE* atom) {
    LIST_SET const set(lister, list);
    (lister.*member.visit)(atom);
  }
  // The direct hdbid read of a generated list.
  static void read_hdbid(CUT_PARAMETER_UTIL_IMPL& lister, std::vector<CUT_ATOM_PARAMETER>& list,
                         CDB_ATOM_NODE const* atom, CGA_HDBID_DATA_ENUM id, char const* name) {
    LIST_SET const set(lister, list);
    lister.visit_generated_hdbid(atom, id, name);
  }
  static std::vector<CUT_ATOM_PARAMETER> const* list_of(CUT_PARAMETER_UTIL_IMPL const& lister) {
    return lister.m_param_list;
  }

 private:
  static void set_list(CUT_PARAMETER_UTIL_IMPL& lister, std::vector<CUT_ATOM_PARAMETER>* list) {
    lister.m_param_list = list;
  }
  class LIST_SET {
   public:
    LIST_SET(CUT_PARAMETER_UTIL_IMPL& lister, std::vector<CUT_ATOM_PARAMETER>& list) : m_lister(lister) {
      set_list(m_lister, &list);
    }
    ~LIST_SET() { set_list(m_lister, nullptr); }
    LIST_SET(LIST_SET const&) = delete;
    LIST_SET& operator=(LIST_SET const&) = delete;

   private:
    CUT_PARAMETER_UTIL_IMPL& m_lister;
  };
};
