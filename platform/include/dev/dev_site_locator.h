#pragma once
// The locations of many sites of one die in a row, for walks that locate every placed
// atom: what DYGR_DIE_INFO::get_site_location answers, with the die's fragments per LAB
// and its LAB list read once and the sites of the elements met kept at hand. Valid while the
// die's blocks and basic items stay as they were when it was made.
#include <array>
#include <vector>

#include "dev/dev_die_info.h"

class DYGR_SITE_LOCATOR {
 public:
  explicit DYGR_SITE_LOCATOR(DYGR_DIE_INFO const& die)
      : m_place(*die.get_place_info()),
        m_labs(m_place.get_gids_of(DEV_ELEMENT_LAB)),
        m_fragments_per_lab(die.get_fragments_per_lab()) {}

  DEV_LOCATION get_site_location(DEV_ELEMENT_ENUM element, unsigned index) {
    if (element == DEV_ELEMENT_LCELL || element == DEV_ELEMENT_FF) return logic_site_location(element, index);
    DYGR_PLACE_BLOCK_PDB const* block = m_place.get_block(gid_of_site(element, index));
    return block ? block->get_location() : DEV_LOCATION();
  }

 private:
  // Its LAB's x and y, its fragment position as Z and FRAGMENT.
  DEV_LOCATION logic_site_location(DEV_ELEMENT_ENUM element, unsigned index) const {
    if (!m_fragments_per_lab) return {};
    unsigned const ordinal = index / m_fragments_per_lab;
    DYGR_PLACE_BLOCK_PDB const* lab = ordinal < m_labs.size() ? m_place.get_block(m_labs[ordinal]) : nullptr;
    if (!lab) return {};
    unsigned const fragment = index % m_fragments_per_lab;
    DEV_LOCATION location(element, lab->get_location()[DEV_LOCATION_X], lab->get_location()[DEV_LOCATION_Y], fragment);
    location.set(DEV_LOCATION_FRAGMENT, fragment);
    return location;
  }
  unsigned gid_of_site(DEV_ELEMENT_ENUM element, unsigned index) {
    SITES& sites = m_sites[element % m_sites.size()];
    if (!sites.gids || sites.element != element) sites = {element, &m_place.get_gids_of(element)};
    return index < sites.gids->size() ? (*sites.gids)[index] : DEV_ILLEGAL_GLOBAL_ID;
  }

  // An element's sites, kept by the element's low bits.
  struct SITES {
    DEV_ELEMENT_ENUM element;
    std::vector<unsigned> const* gids;
  };
  DYGR_PLACE_INFO const& m_place;
  std::vector<unsigned> const& m_labs;
  unsigned m_fragments_per_lab;
  std::array<SITES, 16> m_sites{};
};
