#pragma once
// The state of one legality front end.
#include <boost/optional.hpp>

#include "cut_atom_legality_sys.h"

class CUT_ATOM_LEGALITY_IMPL {
 public:
  CUT_ATOM_LEGALITY_IMPL(DEV_FAMILY_ENUM family, boost::optional<int> message_limit)
      : m_family(family), m_message_limit(message_limit) {}

  DEV_FAMILY_ENUM get_family() const { return m_family; }
  boost::optional<int> get_message_limit() const { return m_message_limit; }
  bool is_legal() const { return m_legal; }
  void set_legal(bool legal) { m_legal = legal; }
  bool always_post_warnings = true;
  bool dont_post_error_messages = false;
  bool post_fit_mode = false;

 private:
  DEV_FAMILY_ENUM m_family;
  boost::optional<int> m_message_limit;
  bool m_legal = true;
};
