#include "khd/khd_root.h"

KHD_ROOT* KHD_ROOT::get() {
  static KHD_ROOT root;
  return &root;
}

bool KHD_ROOT::set_facade(CMP_FACADE* facade) {
  m_facade = facade;
  return facade != nullptr;
}
