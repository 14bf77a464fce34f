#pragma once
// Fixtures of the atom comparison tests: atoms of one type with parameters written to
// the platform's store, and the messages a collector queued, as texts.
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "cga/cga_interface.h"
#include "cut_compare_atoms_sys.h"
#include "cut_msgr_sys.h"
#include "netlist_builder.h"

namespace compare_fixture {

using ATOMS = std::vector<CDB_ATOM_NODE*>;

inline CUT_COMPARE_ATOMS plain_compare() { return {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr}; }

// Atoms "aa", "ab" ... (generic PLLs unless another type is given), their parameters at
// the empty values.
class PLLS {
 public:
  explicit PLLS(int count, CDB_ATOM_TYPE type = CDB_ATOM_VELTRONAV_PLL_ENUM) {
    for (int i = 0; i < count; ++i) atoms.push_back(m_netlist.atom(type, std::string{'a', static_cast<char>('a' + i)}));
  }
  CDB_ATOM_NODE* operator[](std::size_t i) const { return atoms[i]; }
#define X(name, enumeration, type)                                       \
  void set(std::size_t i, enumeration id, type const& value) const {     \
    ASSERT_TRUE(cga_atom_store()->set_##name##_data(atoms[i], id, value)); \
  }
  CGA_VALUE_KINDS(X)
  CGA_POINTER_KINDS(X)
#undef X
  void set(std::size_t i, CGA_OBJECT_DATA_ENUM id, CGA_OBJECT const& value) const {
    ASSERT_TRUE(cga_atom_store()->set_object_data(atoms[i], id, &value));
  }
  std::string path(std::size_t i) const { return atoms[i]->get_string_hpath(); }

  mutable ATOMS atoms;  // the comparison takes the vector by reference

 private:
  NETLIST_BUILDER m_netlist;
};

// A queued message as its text followed by the texts of its sub-messages.
using MESSAGE = std::vector<std::string>;

inline std::vector<MESSAGE> taken(CUT_MSGR& msgr) {
  std::list<MSG_POST*> queued;
  msgr.transfer_to(queued);
  std::vector<MESSAGE> out;
  for (MSG_POST* msg : queued) {
    MESSAGE& texts = out.emplace_back(MESSAGE{msg->get_msg_text()});
    for (auto const& sub : msg->get_sub_msgs()) texts.push_back(sub->get_msg_text());
    delete msg;
  }
  return out;
}

inline std::string param_error(std::string const& name) {
  return "Parameter \"" + name + "\" must have the same value";
}
inline std::string value_info(std::string const& path, std::string const& value) {
  return "Atom \"" + path + "\" has a value of \"" + value + "\"";
}

// The messages of a comparator that finds the atoms different.
template <class COMPARATOR>
std::vector<MESSAGE> difference(ATOMS atoms, COMPARATOR comparator,
                                CUT_COMPARE_ATOMS const& compare = plain_compare()) {
  CUT_MSGR msgr(CUT_MSGR::QUEUE_MESSAGES);
  EXPECT_FALSE((compare.*comparator)(atoms, &msgr));
  return taken(msgr);
}

inline KTL_BOOL_VECTOR bits(std::vector<bool> const& values) {
  KTL_BOOL_VECTOR vector(static_cast<unsigned>(values.size()));
  for (unsigned i = 0; i < values.size(); ++i) vector.set(i, values[i]);
  return vector;
}

}  // namespace compare_fixture
