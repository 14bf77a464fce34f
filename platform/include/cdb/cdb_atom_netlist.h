#pragma once
// The atom netlist: an ordered list of atoms (the order they were added in), which it
// owns. A black box's child netlist is owned by the box; the top netlist by its
// creator (for a compiled design, its chip entry). Netlists are built and changed by
// one thread at a time; any number of threads may read one that is not changing.
//
// For a saver and a loader: nodes(RAW) gives every atom in stored order, an atom's
// terms are its slots in order (CDB_ATOM_VALID_ITERM_ITER), an output term's fan-outs
// its raw list, and an atom's parameters its type's list (WYS_ATOM_TYPE_INFO::params),
// each read through the parameter store by (kind, id). reserve() readies bulk creation.
// Atom ids are process-wide and are not kept across a save and a load.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "cdb/cdb_atom_node.h"
#include "cdb/cdb_atom_routing.h"
#include "cdb/cdb_traverse.h"

class CDB_CHIP_DB_ENTRY;
class CDB_NETLIST_CONSTRAINTS;
class HDB_NAMESPACE;
class HDB_INSTANCE_NAME;
template <bool READ_ONLY>
struct CDB_ATOM_ITERATOR_RANGE;

// Holds the atom store for the thread that makes it, for building many atoms at once:
// while a scope lives, making and destroying atoms, terms, term slots and parameter
// values on that thread takes no lock, and other threads that do any of these wait
// until the scope ends (lookups by id, reading atoms and connecting terms never wait).
// Scopes nest on a thread: only the outermost one takes and gives back the store. A
// scope ends on the thread that made it. While holding one, a thread must not wait for
// other threads that make or destroy atoms or terms: they wait for the scope.
class CDB_ATOM_BUILD_SCOPE {
 public:
  CDB_ATOM_BUILD_SCOPE();
  ~CDB_ATOM_BUILD_SCOPE();
  CDB_ATOM_BUILD_SCOPE(CDB_ATOM_BUILD_SCOPE const&) = delete;
  CDB_ATOM_BUILD_SCOPE& operator=(CDB_ATOM_BUILD_SCOPE const&) = delete;
};

class CDB_ATOM_NETLIST {
 public:
  CDB_ATOM_NETLIST();
  // Destroys the netlist's atoms.
  ~CDB_ATOM_NETLIST();
  CDB_ATOM_NETLIST(CDB_ATOM_NETLIST const&) = delete;
  CDB_ATOM_NETLIST& operator=(CDB_ATOM_NETLIST const&) = delete;

  // The atom list: first entry, and each entry's next through the atom
  // (CDB_ATOM_NODE::get_next_in_netlist); the end position is null.
  CDB_ATOM_NODE* get_first_atom() const { return m_first; }
  CDB_ATOM_NODE* get_last_atom() const { return m_last; }
  // The number of atoms in the list.
  unsigned size() const { return m_count; }
  // Whether an atom of the netlist is connected to one outside it (in another netlist,
  // or taken out of every netlist while still connected).
  bool has_external_links() const { return m_external_links != 0; }
  bool empty() const { return m_count == 0; }
  // The number of atoms a walk in that mode yields.
  unsigned size(CDB_TRAVERSE mode) const;

  // The walk in that mode as a range (h/cdb_atom_netlist_sys.h).
  CDB_ATOM_ITERATOR_RANGE<false> nodes(CDB_TRAVERSE mode);
  CDB_ATOM_ITERATOR_RANGE<true> nodes(CDB_TRAVERSE mode) const;

  // Makes an atom of the type at the end of the list.
  CDB_ATOM_NODE* create_node(CDB_ATOM_TYPE type);
  // Makes an atom made as that primitive at the end of the list.
  CDB_ATOM_NODE* create_node(CDB_WYSIWYG_TYPE type);
  // Makes an atom of that catalogue entry at the end of the list.
  CDB_ATOM_NODE* create_node(WYS_ATOM_TYPE_INFO const& info);
  // Puts an atom that is in no netlist at the end of the list; the netlist owns it.
  void add_node(CDB_ATOM_NODE* atom, bool = false);
  // Takes the atom out of the list; the caller owns it again. Its connections stay;
  // the routing the netlist kept for its output terms, and the netlist's constraint
  // targets on it and its terms, are dropped.
  void remove_node(CDB_ATOM_NODE* atom);
  void destroy_node(CDB_ATOM_NODE* atom);
  // Takes every atom flagged for removal (CDB_ATOM_NODE::set_flagged_for_removal) out of
  // the list, as remove_node does, keeping the order of the others; the flags are
  // cleared and the caller owns those atoms. Answers how many left.
  unsigned remove_flagged_nodes();
  // The atom of that id if it is in this netlist or in the child netlist of one of its
  // black boxes; else null.
  CDB_ATOM_NODE* get_atom_by_id(std::uint32_t id) const;
  // Makes room for that many more atoms and terms.
  void reserve(std::size_t atoms, std::size_t iterms, std::size_t oterms);

  bool is_modifiable() const { return m_modifiable; }
  void set_modifiable(bool modifiable) { m_modifiable = modifiable; }

  // The black box whose child this is, and its netlist; null for a top netlist.
  CDB_ATOM_BLACKBOX* get_owner() const { return m_owner; }
  CDB_ATOM_NETLIST* get_parent_netlist() const;

  HDB_INSTANCE_NAME* get_instance_name() const { return m_name; }
  void set_instance_name(HDB_INSTANCE_NAME* name) { m_name = name; }
  // The id of the netlist's instance name in its design's name numbering; 0 is none.
  std::uint32_t get_instance_name_id() const { return m_name_id; }
  void set_instance_name_id(std::uint32_t id) { m_name_id = id; }
  // The design namespace; null when it has none.
  HDB_NAMESPACE* get_namespace() const { return m_namespace; }
  // The same for callers that need one: none is an internal error.
  HDB_NAMESPACE& get_namespace_checked() const;
  void set_namespace(HDB_NAMESPACE* name_space) { m_namespace = name_space; }

  // The chip entry that owns the top netlist above this one (set by the entry), or null.
  CDB_CHIP_DB_ENTRY* get_chip_entry() const;
  void set_chip_entry(CDB_CHIP_DB_ENTRY* entry) { m_chip_entry = entry; }

  // Routing of output terms of the netlist's atoms, each in a slot the term names (a
  // freed slot goes to the next term routed); a view stays valid until the netlist's
  // routing changes.
  CDB_ATOM_ROUTING get_routing(CDB_ATOM_OTERM const* oterm) const;
  void set_routing(CDB_ATOM_OTERM* oterm, std::span<std::uint32_t const> elements);
  void clear_routing(CDB_ATOM_OTERM* oterm);

 private:
  friend class CDB_ATOM_BLACKBOX;
  friend class CDB_ATOM_STORE;
  friend class CDB_ATOM_BULK_LINKER;
  friend class CDB_CONSTRAINTS_MGR;
  friend class CDB_ATOM_OTERM;
  friend std::uint32_t cdb_get_atom_netlist_cookie(CDB_ATOM_NETLIST const* netlist);
  void unlink(CDB_ATOM_NODE* atom);
  // Counts a connection made (+1) or cut (-1) between atoms of these netlists.
  static void count_link(CDB_ATOM_NETLIST* driver, CDB_ATOM_NETLIST* load, int delta);
  // Counts the connections of an atom joining (+1) or leaving (-1) this netlist.
  void count_links_of(CDB_ATOM_NODE* atom, int joining);
  // A free number of CDB_ATOM_NODE::s_netlists, naming the netlist there; and its release.
  static std::uint32_t take_number(CDB_ATOM_NETLIST* netlist);
  static void free_number(std::uint32_t number);

  std::uint32_t const m_number;  // the number its atoms name it by
  CDB_ATOM_NODE* m_first = nullptr;
  CDB_ATOM_NODE* m_last = nullptr;
  unsigned m_count = 0;
  bool m_modifiable = true;
  CDB_ATOM_BLACKBOX* m_owner = nullptr;
  HDB_INSTANCE_NAME* m_name = nullptr;
  std::uint32_t m_name_id = 0;
  HDB_NAMESPACE* m_namespace = nullptr;
  CDB_CHIP_DB_ENTRY* m_chip_entry = nullptr;
  // Connections with one end in this netlist and the other outside it (or in no
  // netlist); with none, the netlist's atoms are freed without cutting connections.
  std::uint64_t m_external_links = 0;
  CDB_ATOM_ROUTING_STORE m_routing;
  std::unique_ptr<CDB_NETLIST_CONSTRAINTS> m_constraints;  // made on first change (CDB_CONSTRAINTS_MGR)
};

// The netlist's identity among the live netlists: no two alive at once share one, a
// number freed with its netlist may name a later one; 0 for no netlist.
inline std::uint32_t cdb_get_atom_netlist_cookie(CDB_ATOM_NETLIST const* netlist) {
  return netlist ? netlist->m_number : 0;
}

// The ranges nodes() returns, so that a program including this header alone can walk
// the netlist.
#include "cdb_atom_netlist_sys.h"
