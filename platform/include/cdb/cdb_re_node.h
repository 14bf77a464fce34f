#pragma once
// A node of a routing network: one routing element (a resource of the device's
// routing fabric, as an element kind and its index) with the nodes it drives.
// Kinds of node answer for themselves whether they are interconnect; the base
// node is not.
#include <cstdint>
#include <vector>

class CDB_RE_NODE {
 public:
  CDB_RE_NODE(std::uint32_t id, int element, int index) : m_id(id), m_element(element), m_index(index) {}
  virtual ~CDB_RE_NODE();
  CDB_RE_NODE(CDB_RE_NODE const&) = delete;
  CDB_RE_NODE& operator=(CDB_RE_NODE const&) = delete;

  virtual bool is_an_interconnect() const { return false; }

  std::uint32_t get_id() const { return m_id; }
  int get_element() const { return m_element; }
  int get_index() const { return m_index; }
  // The nodes this one drives (not owned), in the order they were added.
  std::vector<CDB_RE_NODE*> const& get_fanouts() const { return m_fanouts; }
  void add_fanout(CDB_RE_NODE* node) { m_fanouts.push_back(node); }

 private:
  std::uint32_t m_id;
  int m_element;
  int m_index;
  std::vector<CDB_RE_NODE*> m_fanouts;
};

// A routing wire between blocks.
class CDB_RE_INTERCONNECT_NODE : public CDB_RE_NODE {
 public:
  using CDB_RE_NODE::CDB_RE_NODE;
  bool is_an_interconnect() const override { return true; }
};
