#pragma once
// The design database's root: the process's one entry to compiled designs. It
// works on the project of the facade handed to it and keeps one design handle per
// design name ("" is the facade's revision).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "khd/khd_design.h"

class CMP_FACADE;

class KHD_ROOT {
 public:
  static KHD_ROOT* get();

  // Makes the facade's project the one the database works on; false for none.
  // A different facade drops the designs of the previous one.
  bool set_facade(CMP_FACADE* facade);
  CMP_FACADE* get_facade() const { return m_facade; }

  // Whether a handle of that design was made (by get_design).
  bool has_design(std::string_view name = {}) const;
  // The handle of the design, made on first request; null without a facade.
  KHD_DESIGN* get_design(std::string_view name = {});
  // The loaded state whose namespace this is, or null.
  KHD_PARTITION_STATE* find_state(HDB_NAMESPACE const* name_space) const;
  // Drops every design handle and the facade (tests).
  void reset();

 private:
  KHD_ROOT() = default;
  void drop_designs();
  CMP_FACADE* m_facade = nullptr;
  std::map<std::string, std::unique_ptr<KHD_DESIGN>, std::less<>> m_designs;
};
