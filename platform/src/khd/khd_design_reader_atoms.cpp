// Atom records of the design file: the atom, its properties and its terms.
#include "khd_design_reader.h"

#include "cdb/cdb_atom_term_room.h"

namespace khd_reader {

// Files each member of the record into its ATOM_FIELDS slot without reading its value. Because
// members are only sorted here, their order in the record has no effect: create_atom and
// atom_properties pick them up in an order of their own. A member missing from the record leaves
// its FIELD invalid, which is how the later code tells "not given" from any value.
bool DESIGN_READER::atom_fields(object record, ATOM_FIELDS& f) {
  struct MEMBER {
    std::string_view name;
    FIELD ATOM_FIELDS::*field;
  };
  static constexpr MEMBER members[] = {
      {khd_member::ATOM, &ATOM_FIELDS::atom},         {khd_member::TYPE, &ATOM_FIELDS::type},
      {khd_member::IN_BOX, &ATOM_FIELDS::in_box},     {khd_member::BOX_INPUT, &ATOM_FIELDS::box_input},
      {khd_member::BOX_OUTPUT, &ATOM_FIELDS::box_output}, {khd_member::NAME, &ATOM_FIELDS::name},
      {khd_member::CHILD, &ATOM_FIELDS::child},       {khd_member::FLAGS, &ATOM_FIELDS::flags},
      {khd_member::HIDDEN, &ATOM_FIELDS::hidden},     {khd_member::LOCKED, &ATOM_FIELDS::locked},
      {khd_member::BITS, &ATOM_FIELDS::bits},         {khd_member::LOCATION, &ATOM_FIELDS::location},
      {khd_member::IMPLEMENTATION, &ATOM_FIELDS::implementation}, {khd_member::MARKS, &ATOM_FIELDS::marks},
      {khd_member::PARAMS, &ATOM_FIELDS::params},     {khd_member::NAMED_PARAMS, &ATOM_FIELDS::named_params},
      {khd_member::IN, &ATOM_FIELDS::in},             {khd_member::OUT, &ATOM_FIELDS::out},
  };
  for (auto [key, value] : record) {
    std::string_view const name = key;  // clang 14 lambdas cannot capture structured bindings
    MEMBER const* member = std::find_if(std::begin(members), std::end(members),
                                        [&](MEMBER const& m) { return m.name == name; });
    if (member == std::end(members)) return fail_atom("unknown member \"" + std::string(key) + "\"");
    // A FIELD turns valid when it is first filled, so finding it valid here means the name has
    // come up before in this record. Without this test the later value would silently win.
    if ((f.*(member->field)).is_valid()) return fail_atom("member \"" + std::string(key) + "\" is given twice");
    f.*(member->field) = FIELD{value, true};
  }
  return true;
}

// Reads one record in stages: sort the members, check the number, make the atom, then apply its
// properties. The atom is listed before its properties are read, so one with a faulty property
// stays in m_atoms, in its place.
bool DESIGN_READER::atom(object record) {
  ATOM_FIELDS fields;
  // Counted and given its line before anything can fail, so that a message about this atom, or a
  // later one about its name, can find the line by atom id.
  ++m_atom_id;
  m_atom_lines.add(m_line);
  if (!atom_fields(record, fields)) return false;
  std::int64_t id = 0;
  if (!integer(fields.atom.e, "atom", 1, std::numeric_limits<std::uint32_t>::max(), id) ||
      !start_atom(static_cast<std::uint64_t>(id)))
    return false;
  CDB_ATOM_NODE* node = nullptr;
  if (!create_atom(fields, node)) return false;
  // create_atom looks up in_box by indexing m_atoms with an atom id, so every atom must be
  // appended exactly once and in id order.
  m_atoms.push_back(node);
  return atom_properties(fields, *node);
}

// Why the number an atom record gives does not fit its place in the file.
bool DESIGN_READER::atom_out_of_place(std::uint64_t id) {
  // The order number is checked first: a third record that calls itself atom 5 gives "expected
  // atom 3, found 5". Only a record with the right number goes on to be compared with the
  // announced count, so with 2 atoms announced, a well-numbered atom 3 fails below.
  if (id != m_atom_id)
    return fail(std::string("atoms are numbered 1, 2 ... in file order: expected atom ") + std::to_string(m_atom_id) +
                ", found " + std::to_string(id));
  if (m_atom_id > m_atom_count)
    return fail_atom(std::string("the netlist record announces only ") + std::to_string(m_atom_count) + " atoms");
  return true;
}

// A further primitive is one that its type alone does not lead back to, so it is made by its
// wysiwyg name; the others are made straight from their type record. Whether the node then carries
// the very record passed in is tested by build_terms and made_as_primitive.
CDB_ATOM_NODE* DESIGN_READER::new_atom(WYS_ATOM_TYPE_INFO const& primitive, CDB_ATOM_NETLIST& netlist) {
  return m_primitives.is_further(primitive) ? netlist.create_node(primitive.wysiwyg) : netlist.create_node(primitive);
}

// Remembers the answer for recent primitives in a small table with one place per hash value. It
// writes to m_places, so it cannot be shared between threads without a lock; make_atoms, which may
// run on any thread, does not go through it.
bool PRIMITIVE_KINDS::is_further(WYS_ATOM_TYPE_INFO const& primitive) {
  // The top PLACE_BITS bits of the product give the index, so it stays below 2^PLACE_BITS: with 6
  // bits the shift is 58 and the index runs from 0 to 63.
  PLACE& place = m_places[(reinterpret_cast<std::uintptr_t>(&primitive) * 0x9E3779B97F4A7C15u) >> (64 - PLACE_BITS)];
  // Two primitives that hash to the same place just replace each other, and the answer is worked
  // out again. Comparing the stored address first is what keeps one from getting the other's
  // answer.
  if (place.primitive != &primitive) place = PLACE{&primitive, &primitive != &wys_atom_type_info(primitive.type)};
  return place.further;
}

// Builds a decoded atom record as atom() builds its JSON, but for what finish_atom does.
bool DESIGN_READER::build_atom(LINE_BATCH& batch, DECODED_ATOM const& a) {
  // The same opening steps as atom(), so that atoms numbered by either path form one sequence.
  // check_atom repeats them for the bulk path; a change to one belongs in all three.
  ++m_atom_id;
  m_atom_lines.add(m_line);
  if (!start_atom(a.id)) return false;
  // Decoded atoms go into the design's own netlist; atoms inside a box, and port atoms, are made
  // by create_atom from the record's text.
  CDB_ATOM_NODE& node = *new_atom(*a.primitive, *m_state->get_atom_netlist());
  // Listed before it is named: an atom whose name is refused still has its place in m_atoms. The
  // bulk path keeps to this by counting such an atom as taken but not complete.
  m_atoms.push_back(&node);
  if (a.named && !name_atom(node, name_of(batch, a))) return false;
  // A negative value means the record said nothing about it, and the atom keeps its default; 0
  // clears the mark and a positive value sets it.
  if (a.hidden >= 0) node.set_hidden(a.hidden != 0);
  if (a.locked) m_locked.push_back(&node);
  if (a.located) node.set_location(a.location_element, a.location_index);
  if (a.register_kind != 0) node.set_register_kind(a.register_kind);
  if (a.params > 1) reserve_params(node, batch, a);
  for (std::uint32_t p = a.first_param; p < a.first_param + a.params; ++p)
    if (!set_param(node, batch, batch.params[p])) return false;
  if (a.params > 1) node.share_params();  // a run of one entry was offered as written
  build_terms(batch, a, node);
  // finish_atoms reads this count, so it may rise only once the atom's terms are in the
  // made_iterms and made_oterms tables.
  ++batch.built;
  if (!m_finish_later) finish_atoms(batch);
  return true;
}

namespace {

// Adds up the words the atom's values need, by the kind of each parameter. take_atoms and
// give_back_unmade both size a run with it, so the amount handed back matches the amount taken.
std::uint32_t value_words(LINE_BATCH const& batch, DECODED_ATOM const& a) {
  std::uint32_t words = 0;
  for (std::uint32_t p = a.first_param; p < a.first_param + a.params; ++p) words += cga_kind_words(batch.params[p].def->kind);
  return words;
}

// A decoded term's place; its slot, found in decoding, holds when the atom was made as
// the decoded primitive.
CDB_ATOM_TERM_PLACE place_of(DECODED_TERM const& t, bool placed) {
  // With FIND the decoded slot is dropped and the port and index alone identify the place. A slot
  // number from another type's port map would put the term in the wrong place.
  return CDB_ATOM_TERM_PLACE{t.port, t.index, placed ? t.slot : CDB_ATOM_TERM_PLACE::FIND};
}

}  // namespace

// One run for the decoded parameters, rather than one grown as they are written (the
// first write makes a run of the size one parameter needs).
void DESIGN_READER::reserve_params(CDB_ATOM_NODE& node, LINE_BATCH const& batch, DECODED_ATOM const& a) {
  node.reserve_params(a.params, value_words(batch, a));
}

// Picks up where the last call stopped, so it can run after each atom or once for many. With
// finished at 3 and built at 5 it handles atoms 3 and 4, and a second call then does nothing.
void DESIGN_READER::finish_atoms(LINE_BATCH& batch) {
  for (std::uint32_t const built = batch.built; batch.finished < built; ++batch.finished)
    finish_atom(batch, batch.atoms[batch.finished]);
}

// The term attributes, routing and fan-outs of a decoded atom built. Setting a term
// leaves the batch's tables where they are.
void DESIGN_READER::finish_atom(LINE_BATCH const& batch, DECODED_ATOM const& a) {
  // The made tables are indexed as batch.terms is, so entry first_iterm + t of one belongs to the
  // same entry of the other. Inputs and outputs have a table each, both addressed by the position
  // in batch.terms.
  DECODED_TERM const* const inputs = batch.terms.data() + a.first_iterm;
  CDB_ATOM_ITERM* const* const made_inputs = batch.made_iterms.data() + a.first_iterm;
  for (std::uint32_t t = 0; t < a.iterms; ++t) set_iterm(inputs[t], *made_inputs[t]);
  DECODED_TERM const* const outputs = batch.terms.data() + a.first_oterm;
  CDB_ATOM_OTERM* const* const made_outputs = batch.made_oterms.data() + a.first_oterm;
  for (std::uint32_t t = 0; t < a.oterms; ++t) set_oterm(batch, outputs[t], *made_outputs[t]);
}

// A new atom has no terms and decoding found no term listed twice. The slots found in
// decoding are those of the atom's port map when it was made as the decoded primitive.
void DESIGN_READER::build_terms(LINE_BATCH& batch, DECODED_ATOM const& a, CDB_ATOM_NODE& node) {
  // Compares addresses, not contents: the slots are good only for the very type record used in
  // decoding.
  bool const placed = &node.get_type_info() == a.primitive;
  // m_places is scratch space kept between atoms and only ever grown, so most atoms need no
  // allocation here. Its contents mean nothing once this method returns.
  if (m_places.size() < a.iterms + a.oterms) m_places.resize(a.iterms + a.oterms);
  CDB_ATOM_TERM_PLACE* const place = m_places.data();
  DECODED_TERM const* const inputs = batch.terms.data() + a.first_iterm;
  DECODED_TERM const* const outputs = batch.terms.data() + a.first_oterm;
  for (std::uint32_t t = 0; t < a.iterms; ++t) place[t] = place_of(inputs[t], placed);
  // Outputs follow the inputs in the same array: with 4 inputs and 1 output, places 0 to 3 are
  // inputs and place 4 is the output. The two spans passed on are cut at a.iterms.
  for (std::uint32_t t = 0; t < a.oterms; ++t) place[a.iterms + t] = place_of(outputs[t], placed);
  std::span<CDB_ATOM_TERM_PLACE const> const places(place, a.iterms + a.oterms);
  // The made terms are written through bare pointers, so made_iterms and made_oterms must already
  // reach as far as this atom's ranges in batch.terms.
  node.create_terms(places.first(a.iterms), places.subspan(a.iterms), batch.made_iterms.data() + a.first_iterm,
                    batch.made_oterms.data() + a.first_oterm);
}

bool DESIGN_READER::set_param(CDB_ATOM_NODE& node, LINE_BATCH const& batch, DECODED_PARAM const& p) {
  // A refusal is reported under the parameter's key, which is the first key_size characters of its
  // stored text.
  return write_param(node, batch, p) || refused(batch.text_at(p.text, p.key_size));
}

namespace {

// Calls `write` with the parameter's id and its value as its kind's setter takes them.
template <class WRITE>
bool with_decoded_value(LINE_BATCH const& batch, DECODED_PARAM const& p, WRITE&& write) {
  // The value travels as 64 bits whatever its kind, and def->kind decides how to read it back. The
  // callback sees the id as the enum of that kind, so the id's type alone can select the right
  // setter.
  int const id = p.def->id;
  // Narrowing by way of the signed type brings negative numbers back: a value with all 64 bits set
  // becomes -1.
  auto const number = static_cast<int>(static_cast<std::int64_t>(p.value));
  switch (p.def->kind) {
    case CGA_KIND_OF<CGA_BOOL_DATA_ENUM>: return write(CGA_BOOL_DATA_ENUM(id), p.value != 0);
    case CGA_KIND_OF<CGA_INT_DATA_ENUM>: return write(CGA_INT_DATA_ENUM(id), number);
    case CGA_KIND_OF<CGA_UINT_DATA_ENUM>: return write(CGA_UINT_DATA_ENUM(id), static_cast<unsigned>(p.value));
    case CGA_KIND_OF<CGA_HDBID_DATA_ENUM>: return write(CGA_HDBID_DATA_ENUM(id), static_cast<unsigned>(p.value));
    case CGA_KIND_OF<CGA_QWORD_DATA_ENUM>: return write(CGA_QWORD_DATA_ENUM(id), p.value);
    case CGA_KIND_OF<CGA_STRING_DATA_ENUM>:
      // The value's text directly follows the key's: with the key at offset 10 and 4 characters
      // long, the value starts at 14. It is copied because the setter takes a std::string.
      return write(CGA_STRING_DATA_ENUM(id), std::string(batch.text_at(p.text + p.key_size, p.text_size)));
    case CGA_KIND_OF<CGA_LUTMASK_DATA_ENUM>: return write(CGA_LUTMASK_DATA_ENUM(id), CDB_LUTMASK(p.lut_inputs, p.value));
    case CGA_KIND_ENUM: return write(CGA_ENUM_DATA_ENUM(id), number);
    // Reached only if decoding and this switch disagree on which kinds are decoded, so a kind
    // newly decoded needs a case here too.
    default: KINTERNAL_ERROR("a decoded parameter of a kind decoding leaves to the record's text");
  }
  return false;
}

// One overload per parameter kind, chosen at compile time by the enum type of the id. This lets
// write_param's generic lambda reach the matching setter of the store without a second switch over
// the kinds.
bool set_in(CGA_INTERFACE& store, CDB_ATOM_NODE& node, CGA_BOOL_DATA_ENUM id, bool value) {
  return store.set_bool_data(&node, id, value);
}
bool set_in(CGA_INTERFACE& store, CDB_ATOM_NODE& node, CGA_INT_DATA_ENUM id, int value) {
  return store.set_int_data(&node, id, value);
}
bool set_in(CGA_INTERFACE& store, CDB_ATOM_NODE& node, CGA_UINT_DATA_ENUM id, unsigned value) {
  return store.set_uint_data(&node, id, value);
}
// Takes an unsigned value just as the UINT overload does; only the id's enum type keeps the two
// apart, so an id must not be turned into a plain integer on its way here.
bool set_in(CGA_INTERFACE& store, CDB_ATOM_NODE& node, CGA_HDBID_DATA_ENUM id, unsigned value) {
  return store.set_hdbid_data(&node, id, value);
}
bool set_in(CGA_INTERFACE& store, CDB_ATOM_NODE& node, CGA_QWORD_DATA_ENUM id, std::uint64_t value) {
  return store.set_qword_data(&node, id, value);
}
bool set_in(CGA_INTERFACE& store, CDB_ATOM_NODE& node, CGA_STRING_DATA_ENUM id, std::string const& value) {
  return store.set_string_data(&node, id, value);
}
bool set_in(CGA_INTERFACE& store, CDB_ATOM_NODE& node, CGA_LUTMASK_DATA_ENUM id, CDB_LUTMASK const& value) {
  return store.set_lutmask_data(&node, id, value);
}
bool set_in(CGA_INTERFACE& store, CDB_ATOM_NODE& node, CGA_ENUM_DATA_ENUM id, int value) {
  return store.set_enum_data(&node, id, value);
}

}  // namespace

// The platform store takes the parameter's entry found in decoding; an atom made as
// another type than the one decoded, or another store, finds it by kind and id.
bool DESIGN_READER::write_param(CDB_ATOM_NODE& node, LINE_BATCH const& batch, DECODED_PARAM const& p) const {
  // The direct write is tried only with the platform store, and a false from it is not yet a
  // refusal: the store's own setter has the last word. The method is const and changes only the
  // node, which is what lets make_atoms call it away from the reading thread.
  return with_decoded_value(batch, p, [&](auto id, auto const& value) {
    return (m_platform_store && node.write_param(*p.def, value)) || set_in(*m_store, node, id, value);
  });
}

// A new term has the defaults of a term read without attributes.
void DESIGN_READER::set_iterm(DECODED_TERM const& d, CDB_ATOM_ITERM& term) {
  // Leaves early only when no attribute was given and no flag is on; that is the case in which
  // every default stands.
  if (!(d.set | d.flags)) return;
  if (d.set & DECODED_TERM::SET_USAGE) term.set_usage_as(static_cast<DB_INPUT_PORT_TYPE>(d.usage));
  if (d.set & DECODED_TERM::SET_DELAY_CHAIN) term.set_delay_chain(d.delay_chain_type, d.delay_chain_index);
  if (d.set & DECODED_TERM::SET_GLOBAL) term.set_global_type(d.global);
  // `set` says whether the record gave the attribute and `flags` holds its value, under the same
  // bit. A record with "hidden": false has the bit in `set` but not in `flags`, and so calls
  // set_hidden(false).
  if (d.set & DECODED_TERM::SET_HIDDEN) term.set_hidden(d.flags & DECODED_TERM::SET_HIDDEN);
  if (d.set & DECODED_TERM::SET_SPECIAL) term.set_special_asm_iterm(d.flags & DECODED_TERM::SET_SPECIAL);
  // Tested in `flags` alone: a constant given as false asks for nothing. The constant comes before
  // the inversion, in the order iterm_attributes uses.
  if (d.flags & DECODED_TERM::SET_CONSTANT) term.set_vcc();
  term.set_invert(d.flags & DECODED_TERM::SET_INVERTED);
}

// Applies what decoding found, the counterpart of oterm_attributes. Unlike set_iterm it has no
// early exit, because an output without attributes can still have fan-outs to add.
void DESIGN_READER::set_oterm(LINE_BATCH const& batch, DECODED_TERM const& d, CDB_ATOM_OTERM& term) {
  if (d.set & DECODED_TERM::SET_USAGE) term.set_usage_as(static_cast<DB_OUTPUT_PORT_TYPE>(d.usage));
  if (d.set & DECODED_TERM::SET_NAME_ID) term.set_instance_name_id(d.name_id);
  if (d.set & DECODED_TERM::SET_HIDDEN) term.set_hidden(d.flags & DECODED_TERM::SET_HIDDEN);
  if (d.set & DECODED_TERM::SET_INVERTED) term.set_invert(d.flags & DECODED_TERM::SET_INVERTED);
  // Being primary is recorded on the atom, not on the term, so a false value takes nothing away
  // from whichever output is primary now.
  if (d.flags & DECODED_TERM::SET_PRIMARY) term.get_atom()->set_primary_oterm(&term);
  if (d.set & DECODED_TERM::SET_OBSERVABLE) term.set_observable(d.flags & DECODED_TERM::SET_OBSERVABLE);
  // The setting drops the routing here, after decoding; the rest of the term is the same either
  // way.
  if ((d.set & DECODED_TERM::SET_ROUTING) && !m_settings.skip_routing)
    term.set_routing(std::span(batch.routing.data() + d.first_routing, d.routing));
  add_fanouts(term, std::span(batch.fanouts).subspan(d.first_fanout, d.fanouts));
}

namespace {

// Terms at distinct slots of a port map of `slots` slots.
bool at_distinct_places(unsigned slots, std::span<DECODED_TERM const> terms) {
  // One bit for each slot already used. With 4 slots and terms at 0, 2 and 2, the mask goes 1,
  // then 5, and the third term finds bit 2 set and fails.
  std::uint32_t taken = 0;
  for (DECODED_TERM const& t : terms) {
    // The range test must come first: it keeps the shift within the mask, given a port map of at
    // most 32 slots.
    if (t.slot >= slots || (taken >> t.slot & 1)) return false;
    taken |= std::uint32_t{1} << t.slot;
  }
  return true;
}

// As new_atom makes it.
bool made_as_primitive(WYS_ATOM_TYPE_INFO const& primitive) {
  // True when making the atom, by type or by wysiwyg name, leads back to this same record.
  // make_atoms relies on it to use the decoded slots without the comparison build_terms makes.
  return &primitive == &wys_atom_type_info(primitive.type) || wys_atom_type_info_by_wysiwyg(primitive.wysiwyg) == &primitive;
}

}  // namespace

// Decides whether a whole batch can go through check_atom, take_atoms and make_atoms instead of
// build_atom. One atom that does not qualify rules out the batch. What is tested here, such as
// distinct slots and plain types, is not tested again when the atoms are made.
bool builds_in_bulk(LINE_BATCH const& batch) {
  // Every line must be an atom for position i to mean the same record in both tables, and a line
  // left undecoded has to be read from its text.
  if (batch.records.size() != batch.atoms.size()) return false;
  for (DECODED_LINE const& line : batch.records)
    if (!line.decoded) return false;
  std::span<DECODED_TERM const> const terms(batch.terms);
  return std::all_of(batch.atoms.begin(), batch.atoms.end(), [&](DECODED_ATOM const& a) {
    WYS_ATOM_TYPE_INFO const& type = *a.primitive;
    return CDB_ATOM_BULK_BUILD::is_plain_type(type) && made_as_primitive(type) &&
           at_distinct_places(type.input_slots, terms.subspan(a.first_iterm, a.iterms)) &&
           at_distinct_places(type.output_slots, terms.subspan(a.first_oterm, a.oterms));
  });
}

// build_atom's checks and tables but for those that need the atom. A fault of its name
// leaves the atom to be made bare, as build_atom leaves it.
bool DESIGN_READER::check_atom(LINE_BATCH& batch, DECODED_ATOM const& a) {
  // Leaves two counts in the batch: `taken` for atoms whose number is right and `complete` for
  // those whose name is good as well. If the caller stops at the first false, they differ by at
  // most one, and the odd atom is the last one taken.
  ++m_atom_id;
  m_atom_lines.add(m_line);
  if (!start_atom(a.id)) return false;
  ++batch.taken;
  // One entry per atom taken, null for an unnamed one, so that make_atoms can index names by atom.
  // It is added before the name is claimed, which keeps the positions aligned even when the claim
  // fails.
  batch.names.push_back(a.named ? name_of(batch, a) : nullptr);
  if (a.named && !claim_name(batch.names.back())) return false;
  ++batch.complete;
  return true;
}

// The store's ids, term numbers and runs of the atoms checked, each in the order
// build_atom takes them, and the reader's tables of the atoms.
void DESIGN_READER::take_atoms(LINE_BATCH& batch) {
  // Ids are taken for every atom in `taken`, including a last one with a faulty name, but terms,
  // parameters and slots only for those in `complete`, since a bare atom has none.
  batch.ids.resize(batch.taken);
  CDB_ATOM_BULK_BUILD::take_ids(batch.ids);
  for (std::uint32_t i = 0; i < batch.taken; ++i) {
    // The address is known from the id before make_atoms has made the atom there, so the pointers
    // listed here may be stored but not read through until then.
    CDB_ATOM_NODE* const node = CDB_ATOM_BULK_BUILD::atom_at(batch.ids[i]);
    m_atoms.push_back(node);
    // build_atom gives up on a faulty name before it looks at the lock, so an incomplete atom is
    // left out here too.
    if (i < batch.complete && batch.atoms[i].locked) m_locked.push_back(node);
  }
  std::span<DECODED_ATOM const> const complete(batch.atoms.data(), batch.complete);
  batch.term_numbers.resize(batch.terms.size());
  // Inputs and outputs are numbered separately, so each side is taken in a call of its own. Both
  // fill the one term_numbers table, where their ranges do not overlap.
  take_term_numbers(batch, complete, &DECODED_ATOM::first_iterm, &DECODED_ATOM::iterms, CDB_ATOM_BULK_BUILD::take_iterms);
  take_term_numbers(batch, complete, &DECODED_ATOM::first_oterm, &DECODED_ATOM::oterms, CDB_ATOM_BULK_BUILD::take_oterms);
  for (DECODED_ATOM const& a : complete) {
    // As in build_atom, an atom of one parameter takes its run when written: a shared one
    // when the making thread holds that value.
    batch.param_runs.push_back(a.params > 1 ? CDB_ATOM_BULK_BUILD::take_params(a.params, value_words(batch, a)) : nullptr);
    // One entry per complete atom, pushed even when there is nothing to reserve, because
    // param_runs and slot_runs are read by atom index.
    batch.slot_runs.push_back(CDB_ATOM_BULK_BUILD::take_slots(*a.primitive, a.iterms + a.oterms));
  }
}

// The numbers of one side's terms, taken at once, in atom order.
void DESIGN_READER::take_term_numbers(LINE_BATCH& batch, std::span<DECODED_ATOM const> atoms,
                                      std::uint32_t DECODED_ATOM::*first, std::uint32_t DECODED_ATOM::*count,
                                      void (*take)(std::span<std::uint32_t>)) {
  // Numbers are fetched in one block and then dealt out to each term's position in batch.terms.
  // For two atoms with 2 and 3 inputs, five numbers are taken: the first atom gets the first two
  // and the second the other three, even though the first atom's outputs may lie between them in
  // the table.
  std::size_t total = 0;
  for (DECODED_ATOM const& a : atoms) total += a.*count;
  m_numbers.resize(total);
  take(m_numbers);
  std::uint32_t const* number = m_numbers.data();
  for (DECODED_ATOM const& a : atoms)
    for (std::uint32_t t = a.*first; t < a.*first + a.*count; ++t) batch.term_numbers[t] = *number++;
}

// Makes the atoms taken for, on any thread, in file order, for the caller to chain. A
// parameter the store refuses stops the making there, for join_bulk to report.
void DESIGN_READER::make_atoms(LINE_BATCH& batch) const {
  // Runs after take_atoms, and works only from what the batch then holds: results go into the
  // batch and the reader itself is not changed. Both tables are sized to all terms because they
  // are indexed by term position, not by side.
  batch.made_iterms.resize(batch.terms.size());
  batch.made_oterms.resize(batch.terms.size());
  batch.made.reserve(batch.taken);  // an atom made is listed
  // Room for a full port map on each side. builds_in_bulk admits only terms at distinct slots, so
  // an atom cannot list more terms than its type has slots.
  CDB_ATOM_TERM_PLACE places[2 * CDB_ATOM_SLOTS::MAP_BITS];
  for (std::uint32_t i = 0; i < batch.taken; ++i) {
    DECODED_ATOM const& a = batch.atoms[i];
    bool const complete = i < batch.complete;
    CDB_ATOM_NODE& node =
        *CDB_ATOM_BULK_BUILD::make_atom(*a.primitive, batch.ids[i], complete ? batch.param_runs[i] : nullptr);
    batch.made.push_back(&node);
    // An incomplete atom can only be the last one taken. It is listed in `made` but not counted in
    // `built`, and has no further entries in param_runs or slot_runs to read.
    if (!complete) break;
    // Set without claiming, since check_atom has already claimed the name; claiming writes to the
    // reader's table and could not be done from here.
    if (batch.names[i]) node.set_instance_name(batch.names[i]);
    if (a.hidden >= 0) node.set_hidden(a.hidden != 0);
    if (a.located) node.set_location(a.location_element, a.location_index);
    if (a.register_kind != 0) node.set_register_kind(a.register_kind);
    for (std::uint32_t p = a.first_param; p < a.first_param + a.params; ++p) {
      if (write_param(node, batch, batch.params[p])) continue;
      // The index is kept rather than a message, because reporting would change the reader. The
      // refused atom is then the last in `made`, which is how give_back_unmade finds it.
      batch.refused_param = p;
      return;
    }
    if (a.params > 1) node.share_params();
    // The slots are used as decoded, on the strength of made_as_primitive having held for each
    // atom of the batch.
    for (std::uint32_t t = 0; t < a.iterms; ++t) places[t] = place_of(batch.terms[a.first_iterm + t], true);
    for (std::uint32_t t = 0; t < a.oterms; ++t) places[a.iterms + t] = place_of(batch.terms[a.first_oterm + t], true);
    std::span<CDB_ATOM_TERM_PLACE const> const made_places(places, a.iterms + a.oterms);
    CDB_ATOM_BULK_BUILD::make_terms(&node, made_places.first(a.iterms), made_places.subspan(a.iterms),
                                    batch.term_numbers.data() + a.first_iterm, batch.term_numbers.data() + a.first_oterm,
                                    batch.slot_runs[i], batch.made_iterms.data() + a.first_iterm,
                                    batch.made_oterms.data() + a.first_oterm);
    ++batch.built;
  }
}

// What was taken for the atoms after the one whose parameter the store refused, and
// that atom's terms, goes back to the store.
void DESIGN_READER::give_back_unmade(LINE_BATCH const& batch) const {
  // Needs at least one atom in `made`, or the subtraction wraps. Say 5 complete atoms were taken
  // and the one at index 2 was refused: `last` is 2, terms and slots go back for atoms 2, 3 and 4,
  // but parameter runs and ids only for 3 and 4.
  auto const last = static_cast<std::uint32_t>(batch.made.size() - 1);  // the atom refused
  std::vector<std::uint32_t> iterms, oterms;
  for (std::uint32_t i = last; i < batch.complete; ++i) {
    DECODED_ATOM const& a = batch.atoms[i];
    auto const numbers = batch.term_numbers.begin();
    iterms.insert(iterms.end(), numbers + a.first_iterm, numbers + a.first_iterm + a.iterms);
    oterms.insert(oterms.end(), numbers + a.first_oterm, numbers + a.first_oterm + a.oterms);
    // The refused atom's own run was handed to make_atom and belongs to that atom now, so
    // returning it here would free it twice. Its slots were never passed on and do go back.
    if (i > last) CDB_ATOM_BULK_BUILD::give_back_params(batch.param_runs[i], a.params, value_words(batch, a));
    CDB_ATOM_BULK_BUILD::give_back_slots(batch.slot_runs[i], *a.primitive, a.iterms + a.oterms);
  }
  // The ids run to the end of the batch, beyond `complete`, so that the id of a last atom with a
  // faulty name is returned as well.
  CDB_ATOM_BULK_BUILD::give_back(std::span(batch.ids).subspan(last + 1), iterms, oterms);
}

// Makes the atom in its netlist: a port atom with the box term it stands for.
bool DESIGN_READER::create_atom(ATOM_FIELDS const& f, CDB_ATOM_NODE*& node) {
  std::string_view type_name;
  if (!f.type.is_valid()) return fail_atom("the atom has no type");
  if (!text(f.type.e, "type", type_name)) return false;
  WYS_ATOM_TYPE_INFO const* primitive = khd_format::primitive_by_name(type_name);
  if (!primitive) return fail_atom(khd_quoted(type_name) + " is not an atom type");
  CDB_ATOM_TYPE const type = primitive->type;
  CDB_ATOM_NETLIST* netlist = m_state->get_atom_netlist();
  CDB_ATOM_BLACKBOX* box = nullptr;
  if (f.in_box.is_valid()) {
    std::int64_t box_id = 0;
    // Only an atom read earlier can be the box, which keeps the index into m_atoms in range. For
    // atom 1 the range is 1 to 0, so the first atom can never be inside a box.
    if (!integer(f.in_box.e, "in_box", 1, m_atom_id - 1, box_id)) return false;
    if (!m_atoms[box_id]->is_blackbox()) return fail_atom(std::string("in_box ") + std::to_string(box_id) + " is not a black box");
    box = m_atoms[box_id]->as_blackbox();
    // The child netlist exists already if the box's own record has a "child" member or an earlier
    // atom went into the box; otherwise the first atom inside creates it.
    netlist = box->get_child_netlist() ? box->get_child_netlist() : box->create_child_netlist();
    m_child_netlists = true;
  }
  bool const is_port = f.box_input.is_valid() || f.box_output.is_valid();
  if (!is_port) {
    node = new_atom(*primitive, *netlist);
    return true;
  }
  // Everything below uses the box without another check, so a port atom lacking in_box must be
  // turned away here. A record with both box_input and box_output is refused too, since one atom
  // stands for one term.
  if (!box || type != CDB_ATOM_HIER_BOUNDARY_PORT_ENUM || (f.box_input.is_valid() && f.box_output.is_valid()))
    return fail_atom("a box term belongs to one port atom (type hier_boundary_port) in its box");
  ITEMS parts;
  FIELD attributes;
  if (f.box_input.is_valid()) {
    DB_INPUT_PORT_TYPE port{};
    std::int64_t index = 0;
    if (!term_header(f.box_input.e, "box_input", parts, attributes) || !port_name(parts.at[0], "box_input", port) ||
        !integer(parts.at[1], "box_input index", 0, 65535, index))
      return false;
    // The index was limited to 0 to 65535, so the cast loses nothing. Looking first turns a
    // repeated term into a message about the record instead of a second creation.
    if (box->get_input_term_by_type(port, static_cast<unsigned short>(index)))
      return fail_atom("the box has input " + std::string(dsym_enum_to_string(port)) + "[" + std::to_string(index) + "] already");
    CDB_ATOM_BOUNDARY_PORT* atom = box->create_input_port(port, static_cast<unsigned short>(index));
    node = atom;
    // The attributes describe the term on the box, not the port atom's inside term; that one is
    // listed under "in" or "out" and reaches add_iterm or add_oterm.
    return !attributes.is_valid() || iterm_attributes(attributes.e, *atom->get_box_iterm());
  }
  DB_OUTPUT_PORT_TYPE port{};
  std::int64_t index = 0;
  if (!term_header(f.box_output.e, "box_output", parts, attributes) || !port_name(parts.at[0], "box_output", port) ||
      !integer(parts.at[1], "box_output index", 0, 65535, index))
    return false;
  if (box->get_output_term_by_type(port, static_cast<unsigned short>(index)))
    return fail_atom("the box has output " + std::string(dsym_enum_to_string(port)) + "[" + std::to_string(index) + "] already");
  CDB_ATOM_BOUNDARY_PORT* atom = box->create_output_port(port, static_cast<unsigned short>(index));
  node = atom;
  return !attributes.is_valid() || oterm_attributes(attributes.e, *atom->get_box_oterm());
}

// Gives the atom its instance name, which no other atom of the design may have.
bool DESIGN_READER::name_atom(CDB_ATOM_NODE& node, HDB_INSTANCE_NAME* name) {
  // Claimed before it is set, so an atom never carries a name that belongs to another.
  if (!claim_name(name)) return false;
  node.set_instance_name(name);
  return true;
}

// A name with an owner already, or an id past the owners' table.
bool DESIGN_READER::claim_owned_name(HDB_INSTANCE_NAME* name, std::uint32_t id) {
  // The root name is exempt: any number of atoms may have it, and it gets no owner.
  if (name == m_state->get_name_table()->get_root()) return true;
  // Grows to at least double, so names arriving with rising ids do not cause a resize each. From
  // 1000 entries, id 1200 gives 2000 entries and id 5000 gives 5001.
  if (id >= m_name_owners.size()) m_name_owners.resize(std::max<std::size_t>(id + 1, 2 * m_name_owners.size()), 0);
  std::uint32_t& owner = m_name_owners[id];
  // 0 can stand for "no owner" because atoms are numbered from 1. The reference is taken after the
  // resize, which may have moved the table.
  if (owner != 0) return name_taken(name, owner);
  owner = m_atom_id;
  return true;
}

bool DESIGN_READER::name_taken(HDB_INSTANCE_NAME const* name, std::uint32_t owner) {
  return fail_atom("instance name " + khd_quoted(name->get_hierarchy_path()) + " is also the name of atom " +
                   std::to_string(owner) + " (line " + std::to_string(m_atom_lines.line_of(owner)) + ")");
}

// Applies the members in the order written here, whatever order the record has, and stops at the
// first fault. What was set before the fault stays on the atom.
bool DESIGN_READER::atom_properties(ATOM_FIELDS const& f, CDB_ATOM_NODE& node) {
  std::string_view t;
  bool flag = false;
  HDB_INSTANCE_NAME* name = nullptr;
  if (f.name.is_valid()) {
    if (!text(f.name.e, "name", t) || !name_of(t, name) || !name_atom(node, name)) return false;
  }
  if (f.child.is_valid()) {
    if (!node.is_blackbox()) return fail_atom("only a black box has a child netlist");
    if (!text(f.child.e, "child", t)) return false;
    // Since in_box can only name an earlier atom, this runs before any atom is placed in the box,
    // and those atoms then find this netlist. An empty text still creates it, but without a name.
    CDB_ATOM_NETLIST* child = node.as_blackbox()->create_child_netlist();
    m_child_netlists = true;
    if (!t.empty()) {
      if (!name_of(t, name)) return false;
      child->set_instance_name(name);
    }
  }
  if (f.flags.is_valid()) {
    array names;
    if (!list(f.flags.e, "flags", names)) return false;
    // Gathered first and set as a whole, so the list replaces the atom's flags: an empty list
    // clears them, and a faulty name leaves them as they were.
    std::uint8_t flags = 0;
    for (element e : names) {
      if (!text(e, "a flag", t)) return false;
      auto const* known = std::find_if(std::begin(khd_format::NODE_FLAGS), std::end(khd_format::NODE_FLAGS),
                                       [&](auto const& n) { return t == n.name; });
      if (known == std::end(khd_format::NODE_FLAGS)) return fail_atom(khd_quoted(t) + " is not a node flag");
      flags |= known->flag;
    }
    node.set_node_flags(flags);
  }
  if (f.hidden.is_valid()) {
    if (!is_true(f.hidden.e, "hidden", flag)) return false;
    node.set_hidden(flag);
  }
  if (f.locked.is_valid()) {
    if (!is_true(f.locked.e, "locked", flag)) return false;
    // Locked atoms are only collected here, as in build_atom; "locked": false is the same as
    // leaving the member out.
    if (flag) m_locked.push_back(&node);
  }
  if (f.bits.is_valid()) {
    array names;
    if (!list(f.bits.e, "bits", names)) return false;
    for (element e : names) {
      if (!text(e, "an atom bit", t)) return false;
      auto const named = dsym_string_to_enum<CDB_ATOM_BITS_ENUM>(t);
      // The name may be a known enum value and still lie beyond the 64 bits allowed for here.
      // Whether a bit that passes suits this atom is a separate question, answered by its type
      // below.
      if (!named || static_cast<int>(*named) >= 64) return fail_atom(khd_quoted(t) + " is not an atom bit");
      CDB_ATOM_BITS_ENUM const bit = *named;
      if (!node.bit_is_legal(bit)) return fail_atom("atom bit " + std::string(t) + " is not legal for this type");
      node.set_bit(bit);
    }
  }
  if (f.location.is_valid()) {
    array place;
    std::int64_t element_kind = 0, index = 0;
    if (!list(f.location.e, "location", place)) return false;
    if (khd_format::list_size(place) != 2) return fail_atom("location must be [element, index]");
    if (!integer(ITEMS(place).at[0], "location element", std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max(), element_kind) ||
        !integer(ITEMS(place).at[1], "location index", std::numeric_limits<std::int32_t>::min(),
                 std::numeric_limits<std::int32_t>::max(), index))
      return false;
    node.set_location(static_cast<int>(element_kind), static_cast<int>(index));
  }
  if (f.implementation.is_valid() && !implementation(f.implementation.e, node)) return false;
  if (f.marks.is_valid() && !marks(f.marks.e, node)) return false;
  // Parameters come before terms, the order build_atom keeps too, and each step runs only if the
  // one before it succeeded.
  return (!f.params.is_valid() || params(f.params.e, node)) &&
         (!f.named_params.is_valid() || named_params(f.named_params.e, node)) && (!f.in.is_valid() || iterms(f.in.e, node)) &&
         (!f.out.is_valid() || oterms(f.out.e, node));
}

// Type and mode are given as words and become scoped symbols; the remaining members are 32-bit
// integers. Each is applied as it is read, so members ahead of a faulty one have taken effect.
bool DESIGN_READER::implementation(element e, CDB_ATOM_NODE& node) {
  object members;
  // get returns an error code, so a true condition means the element is not an object.
  if (e.get_object().get(members)) return fail_atom("implementation must be an object");
  for (auto [key, value] : members) {
    std::string_view const name = key;
    std::int64_t number = 0;
    std::string_view word;
    if (name == khd_member::TYPE || name == khd_member::MODE) {
      if (!symbol_text(value, "implementation " + std::string(name), word)) return false;
      // The symbol's constructor is given a C string, and a string_view does not promise a
      // terminating zero, hence the copy.
      std::string const text_of_symbol(word);
      if (name == khd_member::TYPE) {
        node.set_type_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_TYPE_NAMESPACE>(text_of_symbol.c_str()));
      } else {
        node.set_mode_sym(KSYM_SCOPED_SYMBOL<ATOM_REGISTER_MODE_NAMESPACE>(text_of_symbol.c_str()));
      }
      continue;
    }
    if (!integer(value, name, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), number))
      return false;
    int const n = static_cast<int>(number);
    if (name == khd_member::ELEMENT) node.set_device_element({n});
    else if (name == khd_member::REGISTER_KIND) node.set_register_kind(n);
    else if (name == khd_member::PHYSICAL) node.set_physical_implementation(n);
    else return fail_atom(khd_quoted(name) + " is not a member of implementation");
  }
  return true;
}

bool DESIGN_READER::marks(element e, CDB_ATOM_NODE& node) {
  object members;
  if (e.get_object().get(members)) return fail_atom("marks must be an object");
  for (auto [key, value] : members) {
    bool on = false;
    if (key == khd_member::PLACEMENT) {
      if (!placement(value, node)) return false;
    } else if (key == khd_member::PCI_DIODE) {
      if (!is_true(value, "pci_diode", on)) return false;
      node.set_pci_diode(on);
    } else if (key == khd_member::DELAY_VALUES) {
      if (!delay_values(value, node)) return false;
    } else {
      return fail_atom(khd_quoted(key) + " is not a member of marks");
    }
  }
  return true;
}

bool DESIGN_READER::placement(element e, CDB_ATOM_NODE& node) {
  array xy;
  double x = 0, y = 0;
  // Both numbers are read before the atom is touched, so a bad y does not leave a new x behind.
  if (!tuple(e, 2, "placement must be [x, y]", xy) || !real(ITEMS(xy).at[0], "placement x", x) ||
      !real(ITEMS(xy).at[1], "placement y", y))
    return false;
  node.set_placement_coordinates(x, y);
  return true;
}

bool DESIGN_READER::delay_values(element e, CDB_ATOM_NODE& node) {
  // Both ends count: types 5 to 8 make 8 - 5 + 1 = 4 values. The position in the list picks the
  // type, so the first value goes to type 5 and the fourth to type 8.
  constexpr int COUNT = CDB_PIN_DELAY_CHAIN_LAST - CDB_PIN_DELAY_CHAIN_FIRST + 1;
  array values;
  if (!tuple(e, COUNT, "delay_values must hold a value per delay-chain type 5 to 8", values)) return false;
  int type = CDB_PIN_DELAY_CHAIN_FIRST;
  for (element v : values) {
    std::int64_t value = 0;
    // The limits are enum values themselves, which keeps the cast below within the enum's range.
    if (!integer(v, "a delay value", DB_DELAY_VALUE_OFF, DB_DELAY_VALUE_MEDIUM, value)) return false;
    node.set_delay_value(type++, DB_DELAY_VALUE_TYPE(value));
  }
  return true;
}

// Splits a term into its parts without reading them, for inputs, outputs and box terms alike. Both
// outputs are written only on success, and `attributes` is reset to invalid when there are just
// two parts.
bool DESIGN_READER::term_header(element e, std::string_view what, ITEMS& parts, FIELD& attributes) {
  array list;
  std::size_t count = 0;
  // The count is taken only once the element has proved to be an array; then 2 or 3 parts pass and
  // anything else fails with the same message.
  if (e.get_array().get(list) || (count = khd_format::list_size(list)) < 2 || count > 3)
    return fail_atom(std::string(what) + ": a term is [port type, index] or [port type, index, {attributes}]");
  parts = ITEMS(list);
  attributes = count == 3 ? FIELD{parts.at[2], true} : FIELD{};
  return true;
}

// Each term is made before its attributes are read, because they are set on the term itself.
// add_iterm returning true means `term` points to it.
bool DESIGN_READER::iterms(element e, CDB_ATOM_NODE& node) {
  array terms;
  if (!list(e, "in", terms)) return false;
  for (element t : terms) {
    ITEMS parts;
    FIELD attributes;
    DB_INPUT_PORT_TYPE port{};
    std::int64_t index = 0;
    if (!term_header(t, "in", parts, attributes) || !port_name(parts.at[0], "an input's port type", port) ||
        !integer(parts.at[1], "an input's index", 0, 65535, index))
      return false;
    CDB_ATOM_ITERM* term = nullptr;
    if (!add_iterm(node, port, static_cast<unsigned short>(index), term) ||
        (attributes.is_valid() && !iterm_attributes(attributes.e, *term)))
      return false;
  }
  return true;
}

namespace {

std::string too_many_terms(char const* side) {
  return std::string("more ") + side + " than an atom holds (" + std::to_string(CDB_ATOM_MAX_TERM_SLOTS) + " slots)";
}

}  // namespace

// The atom's input of the port and index, made unless it is a port atom's inside term.
bool DESIGN_READER::add_iterm(CDB_ATOM_NODE& node, DB_INPUT_PORT_TYPE port, unsigned short i, CDB_ATOM_ITERM*& term) {
  term = node.get_input_term_by_type(port, i);
  // A port atom's inside term is there before its record lists it, so finding it is no repetition:
  // the listing serves to give it attributes. Any other term found must have come from this same
  // list.
  bool const inside_port = term && node.is_boundary_port() && term == node.as_boundary_port()->get_inside_iterm();
  if (term && !inside_port)
    return fail_atom("input " + std::string(dsym_enum_to_string(port)) + "[" + std::to_string(i) + "] is listed twice");
  // Asked before creating, so that an atom with no slot left ends in a message about the record.
  // The second argument selects the input side.
  if (!term && !cdb_atom_has_slot_for_term(node, true, port, i)) return fail_atom(too_many_terms("inputs"));
  if (!term) term = node.create_input_term(port, i);
  return true;
}

// The output side of add_iterm, with the same exception for a port atom's inside term and the same
// slot test before creation.
bool DESIGN_READER::add_oterm(CDB_ATOM_NODE& node, DB_OUTPUT_PORT_TYPE port, unsigned short i, CDB_ATOM_OTERM*& term) {
  term = node.get_output_term_by_type(port, i);
  bool const inside_port = term && node.is_boundary_port() && term == node.as_boundary_port()->get_inside_oterm();
  if (term && !inside_port)
    return fail_atom("output " + std::string(dsym_enum_to_string(port)) + "[" + std::to_string(i) + "] is listed twice");
  if (!term && !cdb_atom_has_slot_for_term(node, false, port, i)) return fail_atom(too_many_terms("outputs"));
  if (!term) term = node.create_output_term(port, i);
  return true;
}

bool DESIGN_READER::oterms(element e, CDB_ATOM_NODE& node) {
  array terms;
  if (!list(e, "out", terms)) return false;
  for (element t : terms) {
    ITEMS parts;
    FIELD attributes;
    DB_OUTPUT_PORT_TYPE port{};
    std::int64_t index = 0;
    if (!term_header(t, "out", parts, attributes) || !port_name(parts.at[0], "an output's port type", port) ||
        !integer(parts.at[1], "an output's index", 0, 65535, index))
      return false;
    CDB_ATOM_OTERM* term = nullptr;
    if (!add_oterm(node, port, static_cast<unsigned short>(index), term) ||
        (attributes.is_valid() && !oterm_attributes(attributes.e, *term)))
      return false;
  }
  return true;
}

// A delay chain as [type, index].
bool DESIGN_READER::delay_chain(element e, std::string const& what, int& type, int& index) {
  array chain;
  std::int64_t number = 0, place = 0;
  // Type and index are both checked before either is handed back, so the caller's variables change
  // only on success. An index of -1 is accepted.
  if (!tuple(e, 2, what + " must be [type, index]", chain) ||
      !integer(ITEMS(chain).at[0], what + " type", 1, 255, number) ||
      !integer(ITEMS(chain).at[1], what + " index", -1, 32767, place))
    return false;
  type = static_cast<int>(number), index = static_cast<int>(place);
  return true;
}

bool DESIGN_READER::iterm_attributes(element e, CDB_ATOM_ITERM& term) {
  object attributes;
  if (e.get_object().get(attributes)) return fail_atom("a term's attributes must be an object");
  // These two are collected during the loop and applied after it, so that their order in the
  // record cannot matter; the other attributes take effect as they are met.
  bool inverted = false, constant = false, flag = false;
  std::int64_t number = 0;
  for (auto [key, value] : attributes) {
    if (key == khd_member::USAGE) {
      DB_INPUT_PORT_TYPE usage{};
      if (!port_name(value, "usage", usage)) return false;
      term.set_usage_as(usage);
    } else if (key == khd_member::INVERTED) {
      if (!is_true(value, "inverted", inverted)) return false;
    } else if (key == khd_member::CONSTANT) {
      if (!is_true(value, "constant", constant)) return false;
    } else if (key == khd_member::DELAY_CHAIN) {
      int type = 0, index = 0;
      if (!delay_chain(value, "delay_chain", type, index)) return false;
      term.set_delay_chain(type, index);
    } else if (key == khd_member::GLOBAL) {
      if (!integer(value, "global", -16, 15, number)) return false;
      term.set_global_type(static_cast<int>(number));
    } else if (key == khd_member::HIDDEN) {
      if (!is_true(value, "hidden", flag)) return false;
      term.set_hidden(flag);
    } else if (key == khd_member::SPECIAL) {
      if (!is_true(value, "special", flag)) return false;
      term.set_special_asm_iterm(flag);
    } else if (key == khd_member::USER_DELAY_CHAIN) {
      int type = 0, index = 0;
      if (!delay_chain(value, "user_delay_chain", type, index)) return false;
      term.set_user_delay_chain(type, index);
    } else if (key == khd_member::VIRTUAL) {
      if (!is_true(value, "virtual", flag)) return false;
      term.set_virtual(flag);
    } else {
      return fail_atom("unknown input attribute \"" + std::string(key) + "\"");
    }
  }
  if (constant) term.set_vcc();
  // Called even when the record does not mention inversion, in which case it sets false. It
  // follows set_vcc, as it does in set_iterm.
  term.set_invert(inverted);
  return true;
}

// Attributes take effect in the order of the record, with nothing held back to the end as
// iterm_attributes does. An attribute added here that decoding also handles needs its twin in
// set_oterm.
bool DESIGN_READER::oterm_attributes(element e, CDB_ATOM_OTERM& term) {
  object attributes;
  if (e.get_object().get(attributes)) return fail_atom("a term's attributes must be an object");
  bool flag = false;
  for (auto [key, value] : attributes) {
    std::string_view t;
    if (key == khd_member::USAGE) {
      DB_OUTPUT_PORT_TYPE usage{};
      if (!port_name(value, "usage", usage)) return false;
      term.set_usage_as(usage);
    } else if (key == khd_member::NAME) {
      HDB_INSTANCE_NAME* name = nullptr;
      if (!text(value, "name", t) || !name_of(t, name)) return false;
      // Unlike an atom's name, a term's name is not claimed, so it does not clash with the atoms'
      // names in the owners' table.
      term.set_instance_name(name);
    } else if (key == khd_member::NAME_ID) {
      std::int64_t id = 0;
      if (!integer(value, "name_id", 0, std::numeric_limits<std::uint32_t>::max(), id)) return false;
      term.set_instance_name_id(static_cast<std::uint32_t>(id));
    } else if (key == khd_member::HIDDEN) {
      if (!is_true(value, "hidden", flag)) return false;
      term.set_hidden(flag);
    } else if (key == khd_member::INVERTED) {
      if (!is_true(value, "inverted", flag)) return false;
      term.set_invert(flag);
    } else if (key == khd_member::PRIMARY) {
      if (!is_true(value, "primary", flag)) return false;
      if (flag) term.get_atom()->set_primary_oterm(&term);
    } else if (key == khd_member::OBSERVABLE) {
      if (!is_true(value, "observable", flag)) return false;
      term.set_observable(flag);
    } else if (key == khd_member::VIRTUAL) {
      if (!is_true(value, "virtual", flag)) return false;
      term.set_virtual(flag);
    } else if (key == khd_member::REGISTERED_INVERSION) {
      if (!is_true(value, "registered_inversion", flag)) return false;
      term.set_registered_inversion(flag);
    } else if (key == khd_member::ROUTING) {
      array elements;
      std::vector<std::uint32_t> routing;
      std::int64_t number = 0;
      if (!list(value, "routing", elements)) return false;
      // The size serves only to reserve space; the loop decides how many elements there are.
      routing.reserve(elements.size());
      for (element r : elements) {
        if (!integer(r, "a routing element", 0, std::numeric_limits<std::uint32_t>::max(), number)) return false;
        routing.push_back(static_cast<std::uint32_t>(number));
      }
      // The elements are checked even when routing is skipped, so a malformed list fails the file
      // under either setting.
      if (!m_settings.skip_routing) term.set_routing(std::move(routing));
    } else if (key == khd_member::FANOUT) {
      if (!fanout(value, term)) return false;
    } else {
      return fail_atom("unknown output attribute \"" + std::string(key) + "\"");
    }
  }
  return true;
}

}  // namespace khd_reader
