// Placement-hierarchy legality rules: the sources or destinations of a port
// placed in the same block, of one element kind, of the device's placement
// hierarchy as the atom.
#include <string>

#include "cdb/cdb_atom_node.h"
#include "cdb_atom_oterm_sys.h"
#include "cut_atom_legality_impl_sys.h"
#include "cut_atom_legality_rule_msgs.h"
#include "cut_atom_legality_rule_names.h"
#include "cut_atom_legality_rule_sys.h"
#include "cut_atom_util_sys.h"
#include "dev/dev_device.h"
#include "dev/dev_dstr.h"
#include "dmgr/dmgr_utility.h"
#include "hut/cdb_msg_location.h"
#include "msg/msg_internal_error.h"

namespace {

// Shared by the fanout test and the fanout walk of the output-port rule, so that both look at the
// same flattened connections.
constexpr CDB_TRAVERSE k_flatten = CDB_TRAVERSE::FLATTEN;

// Gives null as soon as one link of the chain from device to die to placement data is missing.
// checked_place_info() turns that null into an assertion for callers that cannot go on without it.
DYGR_PLACE_INFO const* current_place_info() {
  DEV_DEVICE const* const device = DMGR_UTILITY::get_current_device();
  DYGR_DIE_INFO const* const die = device ? device->get_die_info() : nullptr;
  return die ? die->get_place_info() : nullptr;
}

DYGR_PLACE_INFO const& checked_place_info() {
  DYGR_PLACE_INFO const* const place_hierarchy_info = current_place_info();
  KASSERT(place_hierarchy_info != 0);
  return *place_hierarchy_info;
}

// The GID of the site a placed atom occupies.
unsigned location_gid(DYGR_PLACE_INFO const& place, CDB_ATOM_NODE const* atom) {
  // The site is looked up by the pair of element kind and index, so the atom must already be
  // placed for the pair to mean anything.
  return place.get_gid_of_site(DEV_ELEMENT_ENUM(atom->get_location_element()),
                               static_cast<unsigned>(atom->get_location_index()));
}

// The block of the element kind containing the placed atom's location;
// DEV_ILLEGAL_GLOBAL_ID for none.
unsigned block_of(DYGR_PLACE_INFO const& place, CDB_ATOM_NODE const* atom, DEV_ELEMENT_ENUM element) {
  unsigned const gid = location_gid(place, atom);
  // A location with no GID has no enclosing block either. Stopping here keeps the illegal id out
  // of the hierarchy lookup and gives callers one value for both kinds of "not found".
  if (gid == DEV_ILLEGAL_GLOBAL_ID) return DEV_ILLEGAL_GLOBAL_ID;
  return place.get_hierarchy_info().get_block_gid_of_element(gid, element);
}

std::string location_name(DYGR_PLACE_INFO const& place, CDB_ATOM_NODE const* atom) {
  DYGR_PLACE_BLOCK_PDB const* const block = place.get_block(location_gid(place, atom));
  return block ? block->get_location().to_string() : std::string();
}

// Reads the current device without a null test. In this file it is reached after
// checked_place_info() has succeeded, which already requires a device. A kind the device does not
// have gives an empty name.
std::string element_name(DEV_ELEMENT_ENUM element) {
  DEV_ELEMENT_DESC const* const desc =
      DMGR_UTILITY::get_current_device()->get_basic_info()->get_element_by_enum(element);
  return desc ? desc->get_string_data(DEV_ELEMENT_STRING_NAME) : std::string();
}

// The generic element kind stands for "none specified": the rule then takes the kind of the block
// directly above the atom's own site, so the required kind can differ from atom to atom. An
// explicit kind is returned unchanged. Unplaced atoms are refused in both cases.
DEV_ELEMENT_ENUM required_element(DEV_ELEMENT_ENUM user_specified, CDB_ATOM_NODE* atom) {
  if (!atom->is_placed()) KINTERNAL_ERROR("Cannot call 'get_required_hierarchy_element()' for unplaced atoms");
  if (user_specified != dsym_get_generic_dev_element_enum()) return user_specified;
  return cut_get_parent_element_enum(atom);
}

// Whether the two placed atoms lie in one found block of the element kind;
// gives both blocks.
bool share_block(DYGR_PLACE_INFO const& place, CDB_ATOM_NODE const* first, CDB_ATOM_NODE const* second,
                 DEV_ELEMENT_ENUM element, unsigned& first_block, unsigned& second_block) {
  first_block = block_of(place, first, element);
  second_block = block_of(place, second, element);
  // Two atoms that both lack a block of this kind have equal ids, DEV_ILLEGAL_GLOBAL_ID, yet share
  // nothing, hence the first test. Testing one id is enough, because equality covers the other.
  // Both ids are written even when the answer is false, since the violation message needs them.
  return first_block != DEV_ILLEGAL_GLOBAL_ID && first_block == second_block;
}

// The main message of a violation with its two sub-messages, the first atom's
// then the second's.
MSG_POST* hierarchy_msg(MSG_POST* msg, CUT_ATOM_LEGALITY_IMPL* legality_impl, CDB_ATOM_NODE* atom,
                        DEV_ELEMENT_ENUM element, CDB_ATOM_NODE* first, unsigned first_block, CDB_ATOM_NODE* second,
                        unsigned second_block) {
  // The main message is located at the checked atom, while each sub-message carries the location
  // of its own atom. The legality_impl argument serves only to supply the family used in naming
  // the primitives.
  cdb_add_msg_location(msg, atom, false);
  DEV_FAMILY_ENUM const family = legality_impl->get_family();
  msg->add_sub_msg(cut_construct_common_hierachy_sub_msg(first, family, element, first_block));
  msg->add_sub_msg(cut_construct_common_hierachy_sub_msg(second, family, element, second_block));
  return msg;
}

// The port type, once the element is known valid: checked before the base rule
// exists, so that a refused rule leaves no unprocessed rule behind.
template <typename PORT_TYPE>
PORT_TYPE port_of_valid_element(PORT_TYPE port_type, DEV_ELEMENT_ENUM m_user_specified_hierarchy_element) {
  // Runs while the argument of the base constructor is evaluated, which is before any member of
  // the derived rule is initialised. A check in the constructor body would come after the base
  // rule already exists.
  KASSERT(m_user_specified_hierarchy_element != DEV_ELEMENT_INVALID);
  return port_type;
}

}  // namespace

DEV_ELEMENT_ENUM cut_get_parent_element_enum(CDB_ATOM_NODE* atom) {
  KASSERT(atom != 0);
  // An unplaced atom gets DEV_ELEMENT_INVALID here instead of an error. required_element() rejects
  // such atoms beforehand, so the rules never compare blocks of the invalid kind.
  if (!atom->is_placed()) return DEV_ELEMENT_INVALID;
  DYGR_PLACE_INFO const& place = checked_place_info();
  DYGR_PLACE_BLOCK_PDB const* const parent_blk = place.get_hierarchy_info().get_parent_block(location_gid(place, atom));
  KASSERT(parent_blk != 0);
  // How the parent block's kind is read depends on the active placement implementation: directly
  // from the block under PDB, through a DYGR_PLACE_BLOCK_UDM built on it under UDM. A further
  // implementation needs its own case, or it ends in the internal error.
  switch (DYGR_PLACE_INFO_SINGLETON_MANAGER::get().get_active_implementation()) {
    case DYGR_PLACE_INFO_SINGLETON_MANAGER::PDB:
      return parent_blk->get_element_enum();
    case DYGR_PLACE_INFO_SINGLETON_MANAGER::UDM:
      return DYGR_PLACE_BLOCK_UDM(*parent_blk).get_element_enum();
  }
  KINTERNAL_ERROR("Unhandled");
}

MSG_POST* cut_construct_common_hierachy_sub_msg(CDB_ATOM_NODE* atom, DEV_FAMILY_ENUM family, DEV_ELEMENT_ENUM element,
                                                unsigned int block_id) {
  DYGR_PLACE_INFO const& place = checked_place_info();
  std::string const primitive = cut_rule_primitive_name(atom, family);
  std::string const location = location_name(place, atom);
  MSG_POST* msg = nullptr;
  // An illegal id means the atom lies in no block of the wanted kind, so the message says that
  // instead of naming a shared level. One violation can combine both forms, one for each atom.
  if (block_id == DEV_ILLEGAL_GLOBAL_ID) {
    msg = MSG_CUT_LEGALITY_RULE::I::CUT_ATOM_IN_UNEXPECTED_HIERARCHY(atom->get_string_hpath(), primitive, location,
                                                                     element_name(element));
  } else {
    DEV_ELEMENT_ENUM const parent_gid_elem_enum = place.get_element_enum(block_id);
    DEV_ELEMENT_ENUM const expected_hier_enum = element;
    // The id and the element must come from the same lookup, as they do when share_block() filled
    // in the id. A block of another kind would make the message name the wrong hierarchy level.
    KASSERT(parent_gid_elem_enum == expected_hier_enum);
    msg = MSG_CUT_LEGALITY_RULE::I::CUT_ATOM_IN_EXPECTED_HIERARCHY(atom->get_string_hpath(), primitive, location,
                                                                   element_name(element), location);
  }
  cdb_add_msg_location(msg, atom, false);
  return msg;
}

CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE::CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE(
    DB_INPUT_PORT_TYPE port_type, unsigned traversal_options)
    : CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE(port_type, dsym_get_generic_dev_element_enum(), traversal_options) {
}

CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE::CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE(
    DB_INPUT_PORT_TYPE port_type, DEV_ELEMENT_ENUM element, unsigned traversal_options)
    : CUT_ATOM_IPORT_LEGALITY_RULE(port_of_valid_element(port_type, element)),
      m_user_specified_hierarchy_element(element) {
  set_traversal_options(traversal_options);
}

DEV_ELEMENT_ENUM
CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE::get_required_hierarchy_element(CDB_ATOM_NODE* atom) const {
  return required_element(m_user_specified_hierarchy_element, atom);
}

// Stops at the first input bit whose source lies outside the atom's block and leaves that bit, the
// source and both block ids in the reference arguments. After a false result those arguments hold
// leftovers and must not be used. The atom must be placed.
bool CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE::find_violation(CDB_ATOM_NODE* atom, unsigned& index,
                                                                   CDB_ATOM_NODE*& source, unsigned& source_block,
                                                                   unsigned& atom_block) const {
  DYGR_PLACE_INFO const& place = checked_place_info();
  DEV_ELEMENT_ENUM const element = get_required_hierarchy_element(atom);
  std::uint32_t const range = get_range_to_process(atom);
  // The range packs the first index in the low 16 bits and the last, inclusive, in the high 16.
  // For example, 0x00030001 visits bits 1, 2 and 3, while 0x00000001 visits none, as 1 is above 0.
  // The index is wider than 16 bits, so a last index of 0xFFFF still ends the loop instead of
  // wrapping to 0.
  for (index = range & 0xFFFF; index <= range >> 16; ++index) {
    CDB_ATOM_ITERM* const iterm = atom->get_input_term_by_type(get_port_type(), static_cast<unsigned short>(index));
    CDB_ATOM_OTERM* const oterm = iterm ? get_source(iterm) : nullptr;
    source = oterm ? oterm->get_atom() : nullptr;
    // Missing terms, bits without a source and unplaced sources are passed over, so a partly
    // placed design is judged only on pairs whose two locations are known.
    if (!source || !source->is_placed()) continue;
    if (!share_block(place, source, atom, element, source_block, atom_block)) return true;
  }
  return false;
}

bool CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  // An unplaced atom passes. Searching it would end in the internal error of required_element().
  if (!atom->is_placed()) return true;
  unsigned index = 0, source_block = 0, atom_block = 0;
  CDB_ATOM_NODE* source = nullptr;
  return !find_violation(atom, index, source, source_block, atom_block);
}

MSG_POST* CUT_ATOM_IPORT_COMMON_HIERARCHY_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                       CDB_ATOM_NODE* atom) const {
  unsigned index = 0, source_block = 0, atom_block = 0;
  CDB_ATOM_NODE* source = nullptr;
  MSG_POST* msg = nullptr;
  // Repeats the search of evaluate(), which keeps no result. It must therefore be called only for
  // an atom that evaluate() rejected, with placement and connections unchanged since; otherwise
  // nothing is found and the assertion below fires. Only the first violation is reported.
  if (find_violation(atom, index, source, source_block, atom_block)) {
    DEV_ELEMENT_ENUM const element = get_required_hierarchy_element(atom);
    msg = hierarchy_msg(MSG_CUT_LEGALITY_RULE::E::CUT_IPORT_COMMON_HIERARCHY_RULE_VIOLATED(
                            CUT_ATOM_UTIL::get_port_name(atom->get_wysiwyg_type(), get_port_type(), index),
                            atom->get_string_hpath(), element_name(element)),
                        legality_impl, atom, element, source, source_block, atom, atom_block);
  }
  KASSERT(msg != 0);
  return msg;
}

CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE::CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, unsigned traversal_options)
    : CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE(port_type, dsym_get_generic_dev_element_enum(), traversal_options) {
}

CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE::CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE(
    DB_OUTPUT_PORT_TYPE port_type, DEV_ELEMENT_ENUM element, unsigned traversal_options)
    : CUT_ATOM_OPORT_LEGALITY_RULE(port_of_valid_element(port_type, element)),
      m_user_specified_hierarchy_element(element) {
  set_traversal_options(traversal_options);
}

DEV_ELEMENT_ENUM
CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE::get_required_hierarchy_element(CDB_ATOM_NODE* atom) const {
  return required_element(m_user_specified_hierarchy_element, atom);
}

// Mirrors the input-port search with one more level, as an output bit can have several
// destinations. With the atom in block 7 and destinations in block 7, unplaced and in block 9, the
// first two are passed over and the third is returned with dest_block 9.
bool CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE::find_violation(CDB_ATOM_NODE* atom, unsigned& index,
                                                                   CDB_ATOM_NODE*& dest, unsigned& atom_block,
                                                                   unsigned& dest_block) const {
  DYGR_PLACE_INFO const& place = checked_place_info();
  DEV_ELEMENT_ENUM const element = get_required_hierarchy_element(atom);
  std::uint32_t const range = get_range_to_process(atom);
  for (index = range & 0xFFFF; index <= range >> 16; ++index) {
    CDB_ATOM_OTERM* const oterm = atom->get_output_term_by_type(get_port_type(), static_cast<unsigned short>(index));
    if (!oterm || !oterm->has_fanout(k_flatten)) continue;
    for (CDB_ATOM_ITERM* fanout : oterm->fanout(k_flatten)) {
      // The atom compared is that of the term get_fanout_to_consider() selects, which need not be
      // the fanout term itself.
      dest = get_fanout_to_consider(fanout)->get_atom();
      if (!dest || !dest->is_placed()) continue;
      if (!share_block(place, atom, dest, element, atom_block, dest_block)) return true;
    }
  }
  return false;
}

bool CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE::evaluate(CDB_ATOM_NODE* atom) const {
  if (!atom->is_placed()) return true;
  unsigned index = 0, atom_block = 0, dest_block = 0;
  CDB_ATOM_NODE* dest = nullptr;
  return !find_violation(atom, index, dest, atom_block, dest_block);
}

MSG_POST* CUT_ATOM_OPORT_COMMON_HIERARCHY_LEGALITY_RULE::construct_msg(CUT_ATOM_LEGALITY_IMPL* legality_impl,
                                                                       CDB_ATOM_NODE* atom) const {
  if (!atom->is_placed()) KINTERNAL_ERROR("atom->get_location_index() != DEV_ILLEGAL_GLOBAL_ID");
  unsigned index = 0, atom_block = 0, dest_block = 0;
  CDB_ATOM_NODE* dest = nullptr;
  MSG_POST* msg = nullptr;
  if (find_violation(atom, index, dest, atom_block, dest_block)) {
    DEV_ELEMENT_ENUM const element = get_required_hierarchy_element(atom);
    // The sub-messages follow the signal's direction: here the atom comes first and the
    // destination second, whereas the input-port rule puts the source before the atom. Each block
    // id must stay next to its own atom.
    msg = hierarchy_msg(MSG_CUT_LEGALITY_RULE::E::CUT_OPORT_COMMON_HIERARCHY_RULE_VIOLATED(
                            CUT_ATOM_UTIL::get_port_name(atom->get_wysiwyg_type(), get_port_type(), index),
                            atom->get_string_hpath(), element_name(element)),
                        legality_impl, atom, element, atom, atom_block, dest, dest_block);
  }
  KASSERT(msg != 0);
  return msg;
}
