/*
 * Finds the assignments of one variable that apply between a set of source terms and a target
 * term, and appends them to the caller's result as pairs of term and typed value. The overloads of
 * get_acf_assignments all go through collect, which drives a LOOKUP; KIND supplies what differs
 * between value types. With no sources the target's own value is looked up, otherwise wildcard
 * matches come first and the target's options second. The remaining functions fetch one option for
 * an atom, trying its primary output term's name before its own. Wildcard matching reads the
 * current HDB namespace, which must be set beforehand.
 */
#include "cut_acf_assignment_util_sys.h"

#include <cctype>
#include <cstdlib>
#include <type_traits>

#include "brevant_fmt_sys.h"
#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_term.h"
#include "cfg/cfg.h"
#include "hdb/hdb_namespace.h"
#include "ktl/ktl_ascii.h"
#include "mem/mem_initializer.h"
#include "msg/msg_internal_error.h"
#include "msg_helpers_sys.h"
#include "snaw/cdb_snaw.h"

namespace {
MEM_INITIALIZER const l_mem_initializer("CUT");
// The comma expression yields 0 whatever the call returns, so the call can run as the initializer
// of a constant while the library loads.
int const l_snaw_initialized = (cdb_snaw_init_using_ddm(), 0);
CFG_READ_ONCE_SWITCH const l_debug_msg("CUT_ACF_ASSIGNMENT_UTIL_DEBUG_MSG", false);
bool const l_debug_msg_read = l_debug_msg.is_on();  // read as the library loads

using OTERMS = CUT_ACF_ASSIGNMENT_UTIL::OTERMS;
using NAMES = std::vector<HDB_INSTANCE_NAME*>;

// Formats only when the switch is on, but callers still evaluate their arguments, so costly ones
// such as hierarchical paths need a check of their own. The finished text is passed through "%s"
// so that a percent sign in a name is not read as a format.
template <class... ARGS>
void debug_line(char const* format, ARGS const&... args) {
  if (l_debug_msg.is_on()) msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf(format, args...).c_str());
}

// Each source's instance name, then its atom's when that differs.
NAMES instance_names_of(OTERMS const& sources) {
  NAMES names;
  // Two names per source is the upper bound. Three sources, one of which shares its atom's name,
  // give five entries.
  names.reserve(2 * sources.size());
  for (CDB_ATOM_OTERM* source : sources) {
    HDB_INSTANCE_NAME* const own = source->get_instance_name();
    HDB_INSTANCE_NAME* const atom = source->get_atom()->get_instance_name();
    names.push_back(own);
    // Names are compared by pointer here and in source_of_name, not by their text.
    if (atom != own) names.push_back(atom);
  }
  return names;
}

// The first source that the name stands for; null for a null name.
CDB_ATOM_OTERM* source_of_name(HDB_INSTANCE_NAME const* name, OTERMS const& sources) {
  // Without this check a null name would match the first source that has no instance name.
  if (!name) return nullptr;
  // Order matters when several sources belong to one atom: the atom's name stands for whichever of
  // them comes first in the list, and the others get no pair from it.
  for (CDB_ATOM_OTERM* source : sources)
    if (source->get_instance_name() == name || source->get_atom()->get_instance_name() == name) return source;
  return nullptr;
}

HDB_INSTANCE_NAME* atom_name(CDB_ATOM_OTERM const* term) { return term->get_atom()->get_instance_name(); }

// The point-to-point assignments that the current namespace matches to the target,
// from the candidate names; at the target's atom's name when the target's has none.
HDB_PT_TO_PT_PAIRS wildcard_point_to_point_assignments(ACF_VARIABLE_TYPE_ENUM variable, NAMES const& names,
                                                       CDB_ATOM_OTERM const* target) {
  // Having no current name manager and having a manager without a cap_inst end in the same
  // internal error.
  HDB_NAME_MGR const* manager = hdb_get_current_name_mgr();
  HDB_NAMESPACE const* cap_inst = manager ? manager->get_cap_inst() : nullptr;
  if (cap_inst == nullptr) KINTERNAL_ERROR("cap_inst != 0");
  HDB_PT_TO_PT_PAIRS pairs;
  // The atom's name is asked only when the first query reports nothing, so matches at the term's
  // own name hide those at the atom's.
  if (!cap_inst->get_pt_to_pt_assignments(variable, names, target->get_instance_name(), pairs))
    cap_inst->get_pt_to_pt_assignments(variable, names, atom_name(target), pairs);
  return pairs;
}

// What each form reads: its option class, the value of a wildcard pair's text and of
// an option, and the value as its debug lines show it.
template <class VALUE>
struct KIND;

template <>
struct KIND<std::string> {
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_STRING>;
  // The text that the LOOKUP constructor reports when accepts() refuses the variable's type; it
  // has to be kept in step with that test.
  static constexpr char const* CHECK = "ACF_VALUE_STRING == ::acf_get_value_type(assignment)";
  static bool accepts(ACF_VALUE_TYPE_ENUM type) { return type == ACF_VALUE_STRING; }
  static std::string from_text(std::string const& text) { return text; }
  static std::string of_option(OPTION const& option) { return option.get_value(); }
  static std::string shown(std::string const& value, std::string const&) { return value; }
};

template <>
struct KIND<int> {
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_INT>;
  static constexpr char const* CHECK = "ACF_VALUE_INT == ::acf_get_value_type(assignment)";
  static bool accepts(ACF_VALUE_TYPE_ENUM type) { return type == ACF_VALUE_INT; }
  // Reads the leading decimal number and ignores the rest: "12ns" gives 12, and a text that does
  // not start with a number gives 0 without an error.
  static int from_text(std::string const& text) { return static_cast<int>(std::strtol(text.c_str(), nullptr, 10)); }
  static int of_option(OPTION const& option) { return option.get_value(); }
  static std::string shown(int value, std::string const&) { return BREVANT::fmt_sprintf("%d", value); }
};

template <>
struct KIND<double> {
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_DOUBLE>;
  static constexpr char const* CHECK = "ACF_VALUE_DOUBLE == ::acf_get_value_type(assignment)";
  static bool accepts(ACF_VALUE_TYPE_ENUM type) { return type == ACF_VALUE_DOUBLE; }
  // As with the integer form, trailing characters are ignored and a text with no number gives 0.
  static double from_text(std::string const& text) { return std::strtod(text.c_str(), nullptr); }
  static double of_option(OPTION const& option) { return option.get_value(); }
  // Used for debug lines only, where six decimals are enough to print 0.0000001 as 0.000000; the
  // value in the result is not rounded.
  static std::string shown(double value, std::string const&) { return BREVANT::fmt_sprintf("%f", value); }
};

template <>
struct KIND<ACF_ENUM_VALUE_ENUM> {
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>;
  static constexpr char const* CHECK = "ACF_VALUE_ENUM == ::acf_get_value_type(assignment)";
  static bool accepts(ACF_VALUE_TYPE_ENUM type) { return type == ACF_VALUE_ENUM; }
  static ACF_ENUM_VALUE_ENUM from_text(std::string const& text) { return acf_string_to_enum_type_enum(text); }
  // Goes through the option's text, so that options and wildcard pairs are turned into the
  // enumeration by the same conversion.
  static ACF_ENUM_VALUE_ENUM of_option(OPTION const& option) { return from_text(option.get_value_text()); }
  static std::string shown(ACF_ENUM_VALUE_ENUM, std::string const& text) { return text; }
};

template <>
struct KIND<BIG_TIME> {
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_TIME, ACF_VALUE_FREQUENCY>;
  static constexpr char const* CHECK =
      "(ACF_VALUE_TIME == ::acf_get_value_type(assignment)) || "
      "(ACF_VALUE_FREQUENCY == ::acf_get_value_type(assignment))";
  // The one kind that accepts two variable types; a time and a frequency are both delivered as a
  // BIG_TIME, and the pair does not tell which of them the variable was.
  static bool accepts(ACF_VALUE_TYPE_ENUM type) { return type == ACF_VALUE_TIME || type == ACF_VALUE_FREQUENCY; }
  static BIG_TIME from_text(std::string const& text) { return BIG_TIME(text); }
  static BIG_TIME of_option(OPTION const& option) { return option.get_value(); }
  static std::string shown(BIG_TIME const&, std::string const& text) { return text; }
};

template <>
struct KIND<bool> {
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_BOOL>;
  static constexpr char const* CHECK = "ACF_VALUE_BOOL == ::acf_get_value_type(assignment)";
  static bool accepts(ACF_VALUE_TYPE_ENUM type) { return type == ACF_VALUE_BOOL; }
  // Only "ON" and "TRUE" count as set, in any letter case. Any other text, including "1" and an
  // empty one, reads as false.
  static bool from_text(std::string const& text) {
    return ktl_ascii_equal_ignoring_case(text, "ON") || ktl_ascii_equal_ignoring_case(text, "TRUE");
  }
  static bool of_option(OPTION const& option) { return option.get_value(); }
  static std::string shown(bool value, std::string const&) { return value ? "ON" : "OFF"; }
};

// One lookup of get_acf_assignments: its arguments and the pairs it appends.
template <class VALUE>
class LOOKUP {
 public:
  using TRAITS = KIND<VALUE>;
  using OPTION = typename TRAITS::OPTION;

  // Keeps a reference to the sources and bare pointers to target and result, so a LOOKUP must not
  // outlive the arguments of the call that made it. The type check comes first because the later
  // conversions assume a variable of this kind.
  LOOKUP(ACF_VARIABLE_TYPE_ENUM variable, OTERMS const& sources, CDB_ATOM_OTERM* target,
         CUT_ACF_ASSIGNMENT_UTIL::FOUND<VALUE>* result)
      : m_variable(variable), m_sources(sources), m_target(target), m_result(result) {
    if (!TRAITS::accepts(acf_get_value_type(variable))) KINTERNAL_ERROR(TRAITS::CHECK);
    m_names = instance_names_of(sources);
    debug_line("ACF_ASSIGNMENT_UTIL: Looking for %s assignment(s)", acf_variable_type_to_string(variable));
    // The path is built once and only for debug lines; with the switch off m_target_text stays
    // empty and must not be used for anything else.
    if (l_debug_msg.is_on()) m_target_text = target->get_string_hpath();
  }

  // Handles a call without sources: the target is paired with its own value, so the term in the
  // pair is the target and not a source. At most one pair is appended.
  void single_assignment(bool wildcard_sources) {
    OPTION const* option = OPTION::get_single_option(m_target->get_instance_name(), m_variable, true);
    // Only the enumeration form falls back to the atom's name here.
    constexpr bool enum_form = std::is_same_v<VALUE, ACF_ENUM_VALUE_ENUM>;
    // The retry also needs wildcard_sources. For the other value types, a value set only at the
    // atom's name gives no pair here.
    if (!option && enum_form && wildcard_sources)
      option = OPTION::get_single_option(atom_name(m_target), m_variable, true);
    if (!option) return;
    VALUE const value = TRAITS::of_option(*option);
    m_result->emplace_back(m_target, value);
    std::string const shown = TRAITS::shown(value, option->get_value_text());
    // The enumeration form is logged as an assignment from the target to itself, the other forms
    // as one without a source.
    if (enum_form)
      debug_line("          -from %s -to %s value = %s", m_target_text.c_str(), m_target_text.c_str(), shown.c_str());
    else
      debug_line("          -to %s value = %s", m_target_text.c_str(), shown.c_str());
  }

  // Relies on m_names holding both the term names and the atom names, since a pattern may match
  // either; source_of_name then maps the matched name back to a source term.
  void wildcard_matches() {
    for (auto const& [name, assignment] : wildcard_point_to_point_assignments(m_variable, m_names, m_target)) {
      // A pair can come without an assignment, which leaves no value to read.
      if (!assignment) continue;
      std::string text;
      assignment->get_value_str(text, nullptr);
      add(source_of_name(name, m_sources), assignment, TRAITS::from_text(text), text);
    }
  }

  // Collects the options stored at the target that name their source explicitly.
  void target_options() {
    std::vector<OPTION*> options = OPTION::get_all_options(m_target->get_instance_name(), m_variable, false);
    // A fallback, not a merge: a single option at the term's own name is enough to keep those at
    // the atom's name from being read.
    if (options.empty()) options = OPTION::get_all_options(atom_name(m_target), m_variable, false);
    // The namespace in which the options' sources are resolved to instance names; it is null when
    // the target has no name of its own, even if the options came from the atom's name.
    HDB_NAMESPACE const* ns = m_target->get_instance_name() ? m_target->get_instance_name()->get_table()->get_namespace()
                                                           : nullptr;
    for (OPTION const* option : options) {
      // Wildcard sources are left to wildcard_matches, which would otherwise report them a second
      // time. When the caller did not ask for wildcards they are not reported at all.
      if (option->has_wildcard_source()) continue;
      add(source_of_name(option->cast_source_to_iname(ns), m_sources), option, TRAITS::of_option(*option),
          option->get_value_text());
    }
  }

 private:
  // Every match passes through here. A null source means that the assignment comes from something
  // outside the caller's list: it is neither appended nor flagged, but still appears in the debug
  // output with an empty source.
  void add(CDB_ATOM_OTERM* source, HDB_ASSIGNMENT const* assignment, VALUE const& value, std::string const& text) {
    if (source) {
      m_result->emplace_back(source, value);
      // Marks the assignment itself, so the effect outlasts this lookup even though the assignment
      // is reached through a const pointer.
      assignment->set_flag(HDB_ASSIGNMENT::FLAG_MATCHED, nullptr);
    }
    if (!l_debug_msg.is_on()) return;
    std::string const source_text = source ? source->get_string_hpath() : std::string();
    debug_line("          -from %s -to %s value = %s", source_text.c_str(), m_target_text.c_str(),
               TRAITS::shown(value, text).c_str());
  }

  ACF_VARIABLE_TYPE_ENUM m_variable;
  OTERMS const& m_sources;
  CDB_ATOM_OTERM* m_target;
  CUT_ACF_ASSIGNMENT_UTIL::FOUND<VALUE>* m_result;
  NAMES m_names;
  std::string m_target_text;
};

// Returns true on both paths, even when nothing was found, so callers have to look at the result
// to learn whether there were matches. Existing entries of the result are kept.
template <class VALUE>
bool collect(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources, OTERMS const& sources, CDB_ATOM_OTERM* target,
             CUT_ACF_ASSIGNMENT_UTIL::FOUND<VALUE>* result) {
  LOOKUP<VALUE> lookup(variable, sources, target, result);
  if (sources.empty()) {
    lookup.single_assignment(wildcard_sources);
    return true;
  }
  // Wildcard pairs go in before explicit ones and duplicates are not removed. A source reached by
  // a wildcard giving 3 and by an explicit option giving 5 appears twice, first with 3 and then
  // with 5.
  if (wildcard_sources) lookup.wildcard_matches();
  lookup.target_options();
  return true;
}

// The option of the variable at the atom's primary output term's name, else at the atom's.
template <class LOOK_UP>
auto option_of_atom(CDB_ATOM_NODE const* atom, LOOK_UP look_up) -> decltype(look_up(nullptr)) {
  // An atom may have no primary output term, or one without a name; both cases go straight to the
  // atom's name, as does a term at which nothing is found. The result is null when the atom has no
  // name either.
  CDB_ATOM_OTERM const* primary = atom->get_primary_oterm();
  if (primary && primary->get_instance_name())
    if (auto* option = look_up(primary->get_instance_name())) return option;
  return atom->get_instance_name() ? look_up(atom->get_instance_name()) : nullptr;
}

template <class OPTION>
OPTION* typed_option_of_atom(CDB_ATOM_NODE const* atom, ACF_VARIABLE_TYPE_ENUM variable) {
  // The lambda fixes the option class and the variable, so option_of_atom only has to decide which
  // names are tried and in what order.
  return option_of_atom(atom, [variable](HDB_INSTANCE_NAME const* name) {
    return OPTION::get_single_option(name, variable, true);
  });
}

// Controlled by debug message level 2 alone, not by the switch that debug_line also checks. A null
// name or ACF_VARIABLE_NONE just leaves out its line.
void debug_name_and_assignment(char const* title, HDB_INSTANCE_NAME const* name, ACF_VARIABLE_TYPE_ENUM variable) {
  if (!msg_vdebug_is_enabled(2)) return;
  msg_vdebug_impl(2, "%s", BREVANT::fmt_sprintf("%s", title).c_str());
  if (name)
    msg_vdebug_impl(2, "%s",
                    BREVANT::fmt_sprintf("\tiname       = '%s'", name->get_short_hpath(HDB_HPATH_FORMAT_FULL)).c_str());
  if (variable != ACF_VARIABLE_NONE)
    msg_vdebug_impl(2, "%s",
                    BREVANT::fmt_sprintf("\tassignment  = '%s'", acf_variable_type_to_string(variable)).c_str());
}

}  // namespace

// The overloads differ only in the value type of the result, from which collect deduces its KIND.
// A variable whose type does not fit that kind is an internal error, so callers must choose the
// result type to suit the variable.
bool CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources,
                                                  OTERMS const& sources, CDB_ATOM_OTERM* target,
                                                  FOUND<std::string>* result) {
  return collect(variable, wildcard_sources, sources, target, result);
}

bool CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources,
                                                  OTERMS const& sources, CDB_ATOM_OTERM* target, FOUND<int>* result) {
  return collect(variable, wildcard_sources, sources, target, result);
}

bool CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources,
                                                  OTERMS const& sources, CDB_ATOM_OTERM* target,
                                                  FOUND<double>* result) {
  return collect(variable, wildcard_sources, sources, target, result);
}

bool CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources,
                                                  OTERMS const& sources, CDB_ATOM_OTERM* target,
                                                  FOUND<ACF_ENUM_VALUE_ENUM>* result) {
  return collect(variable, wildcard_sources, sources, target, result);
}

bool CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources,
                                                  OTERMS const& sources, CDB_ATOM_OTERM* target,
                                                  FOUND<BIG_TIME>* result) {
  return collect(variable, wildcard_sources, sources, target, result);
}

bool CUT_ACF_ASSIGNMENT_UTIL::get_acf_assignments(ACF_VARIABLE_TYPE_ENUM variable, bool wildcard_sources,
                                                  OTERMS const& sources, CDB_ATOM_OTERM* target, FOUND<bool>* result) {
  return collect(variable, wildcard_sources, sources, target, result);
}

// Returns null when neither the primary output term's name nor the atom's carries the option.
HDB_DERIVED_OPTION<ACF_VALUE_INT>* CUT_ACF_ASSIGNMENT_UTIL::get_int_option_from_acf(CDB_ATOM_NODE* atom,
                                                                                  ACF_VARIABLE_TYPE_ENUM variable) {
  return typed_option_of_atom<HDB_DERIVED_OPTION<ACF_VALUE_INT>>(atom, variable);
}

HDB_DERIVED_OPTION<ACF_VALUE_BOOL>* CUT_ACF_ASSIGNMENT_UTIL::get_bool_option_from_acf(CDB_ATOM_NODE* atom,
                                                                                    ACF_VARIABLE_TYPE_ENUM variable) {
  return typed_option_of_atom<HDB_DERIVED_OPTION<ACF_VALUE_BOOL>>(atom, variable);
}

// Searches the names in the same order as the typed versions but returns the general option class,
// so the variable need not be of one particular value type.
HDB_OPTION* CUT_ACF_ASSIGNMENT_UTIL::get_option_from_acf(CDB_ATOM_NODE* atom, ACF_VARIABLE_TYPE_ENUM variable) {
  return option_of_atom(atom, [variable](HDB_INSTANCE_NAME const* name) {
    return HDB_OPTION::get_option(name, variable, true, 4);
  });
}

// Does not share option_of_atom: here a primary output term without a name, or an atom without one
// when its turn comes, fails an assertion instead of being passed over. Each name is also traced
// before it is searched.
HDB_DERIVED_OPTION<ACF_VALUE_ENUM>* CUT_ACF_ASSIGNMENT_UTIL::get_enum_option_from_acf(CDB_ATOM_NODE* atom,
                                                                                    ACF_VARIABLE_TYPE_ENUM variable) {
  using OPTION = HDB_DERIVED_OPTION<ACF_VALUE_ENUM>;
  if (CDB_ATOM_OTERM const* primary = atom->get_primary_oterm()) {
    HDB_INSTANCE_NAME const* iname = primary->get_instance_name();
    KASSERT(iname != 0);
    debug_name_and_assignment("get_enum_option_from_acf (pref oterm)", iname, variable);
    if (OPTION* option = OPTION::get_single_option(iname, variable, true)) return option;
  }
  // Reached when there is no primary output term or its name has no such option; an option found
  // at the term takes precedence over one at the atom.
  HDB_INSTANCE_NAME const* iname = atom->get_instance_name();
  KASSERT(iname != 0);
  debug_name_and_assignment("get_enum_option_from_acf", iname, variable);
  return OPTION::get_single_option(iname, variable, true);
}
