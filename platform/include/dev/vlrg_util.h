#pragma once
// Sites of registers marked "VLRG" (registers the fitter does not place itself).
class DYGR_PLACE_INFO;

namespace VLRG {

class UTIL {
 public:
  // Whether the location index (a site index of the die's logic array blocks) names
  // a LAB site of the die; false without place information.
  static bool is_lab_vlrg(unsigned location_index, DYGR_PLACE_INFO const* place);
};

}  // namespace VLRG
