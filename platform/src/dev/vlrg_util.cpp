#include "dev/vlrg_util.h"

#include "dev/dev_die_info.h"

namespace VLRG {

bool UTIL::is_lab_vlrg(unsigned location_index, DYGR_PLACE_INFO const* place) {
  return place && place->get_gid_of_site(DEV_ELEMENT_LAB, location_index) != DEV_ILLEGAL_GLOBAL_ID;
}

}  // namespace VLRG
