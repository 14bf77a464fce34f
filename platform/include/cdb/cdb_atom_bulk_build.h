#pragma once
// Making a run of atoms on several threads with the ids, term numbers and storage that
// making them one by one (CDB_ATOM_NETLIST::create_node, CDB_ATOM_NODE::create_terms)
// would give them. One thread takes these in that order (in a CDB_ATOM_BUILD_SCOPE, or
// taking the store's mutex for each): ids, input term numbers and output term numbers
// each in atom order, and runs an atom's parameter run then its slot run, for one atom
// after another. Any thread then makes the atoms with them, taking no lock; and the
// first thread appends the atoms made to their netlist in order. Only a plain atom is
// made so: one of a plain type, its terms at distinct places of its port map.
#include <cstdint>
#include <span>

#include "cdb/cdb_atom_netlist.h"
#include "cdb/cdb_atom_node.h"

class CDB_ATOM_BULK_BUILD {
 public:
  // A type of up to CDB_ATOM_SLOTS::MAP_BITS term slots a side whose atoms have no
  // extension (neither a black box nor a port atom).
  static bool is_plain_type(WYS_ATOM_TYPE_INFO const& info);

  // Taking, in order: ids, and input and output term numbers, as many as asked.
  static void take_ids(std::span<std::uint32_t> ids);
  static void take_iterms(std::span<std::uint32_t> numbers);
  static void take_oterms(std::span<std::uint32_t> numbers);
  // The parameter run of an atom given `count` parameters of `value_words` value words
  // in all (CDB_ATOM_NODE::reserve_params); null for none.
  static std::uint64_t* take_params(std::uint32_t count, std::uint32_t value_words);
  // The slot run of an atom of the type with that many terms; null for none.
  static std::uint32_t* take_slots(WYS_ATOM_TYPE_INFO const& info, std::uint32_t terms);
  // Gives back what was taken for atoms and terms never made: ids and numbers last
  // first, so that they are taken again in the order they were taken, and runs.
  static void give_back(std::span<std::uint32_t const> ids, std::span<std::uint32_t const> iterms,
                        std::span<std::uint32_t const> oterms);
  static void give_back_params(std::uint64_t* run, std::uint32_t count, std::uint32_t value_words);
  static void give_back_slots(std::uint32_t* run, WYS_ATOM_TYPE_INFO const& info, std::uint32_t terms);

  // The atom a taken id is made at, before it is made.
  static CDB_ATOM_NODE* atom_at(std::uint32_t id);

  // Making, on any thread. The atom of a taken id, with its parameter run (or null).
  static CDB_ATOM_NODE* make_atom(WYS_ATOM_TYPE_INFO const& info, std::uint32_t id, std::uint64_t* params);
  // The atom's terms at places of its port map (slots given or found), with the numbers
  // taken for them in order and its slot run.
  static void make_terms(CDB_ATOM_NODE* atom, std::span<CDB_ATOM_TERM_PLACE const> inputs,
                         std::span<CDB_ATOM_TERM_PLACE const> outputs, std::uint32_t const* input_numbers,
                         std::uint32_t const* output_numbers, std::uint32_t* slots, CDB_ATOM_ITERM** made_inputs,
                         CDB_ATOM_OTERM** made_outputs);
  // Links atoms made, in order, as a run of the netlist's list not yet in it.
  static void chain(CDB_ATOM_NETLIST& netlist, std::span<CDB_ATOM_NODE* const> atoms);

  // Appending, on the first thread: a chained run after the netlist's last atom.
  static void append(CDB_ATOM_NETLIST& netlist, std::span<CDB_ATOM_NODE* const> atoms);
};
