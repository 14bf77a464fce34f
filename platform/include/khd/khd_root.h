#pragma once
// The design database's root: the process's one entry to compiled designs.
class CMP_FACADE;

class KHD_ROOT {
 public:
  static KHD_ROOT* get();
  // Makes the facade's project the one the database works on; false for none.
  bool set_facade(CMP_FACADE* facade);
  CMP_FACADE* get_facade() const { return m_facade; }

 private:
  KHD_ROOT() = default;
  CMP_FACADE* m_facade = nullptr;
};
