/*
 * Looks up pads, pins and I/O standard descriptors by id, name or enum value, and answers a miss
 * with null, -1, an illegal pin id or an empty result.
 */
#include "dev/dev_pad.h"

#include "ktl/ktl_ascii.h"

DEV_IO_STANDARD_DESC const* DEV_PAD::get_io_standard_desc_by_enum(DEV_IO_STANDARD_ENUM standard) const {
  for (DEV_IO_STANDARD_DESC const* desc : m_descs)
    if (desc->get_io_standard_enum() == standard) return desc;
  return nullptr;
}

DEV_PAD const* DEV_PAD_INFO::get_pad(int pad_id) const {
  return pad_id >= 0 && pad_id < get_pad_count() ? &m_pads[pad_id] : nullptr;
}

DEV_PAD const* DEV_PAD_INFO::get_pad_by_global_id(unsigned gid) const { return get_pad(get_pad_id_by_global_id(gid)); }

// A global id doubles as the pad's index, but it counts only if the pad's own data carries the
// same id. If entry 5 holds global id 7, asking for 5 gives -1.
int DEV_PAD_INFO::get_pad_id_by_global_id(unsigned gid) const {
  if (gid >= m_pads.size()) return -1;
  return m_pads[gid].get_int_data(DEV_PAD_INT_GLOBAL_ID) == static_cast<int>(gid) ? static_cast<int>(gid) : -1;
}

DEV_IO_STANDARD_DESC const* DEV_PAD_INFO::get_default_desc_for_io_standard(DEV_IO_STANDARD_ENUM standard) const {
  for (DEV_IO_STANDARD_DESC const* desc : m_all_descs)
    if (desc->get_io_standard_enum() == standard && desc->get_bool_data(DEV_IO_STANDARD_DESC_BOOL_IS_DEFAULT))
      return desc;
  return nullptr;
}

// The list holds pointers into m_desc_store, so it must be rebuilt after any change that moves or
// removes the store's elements.
void DEV_PAD_INFO::index_descs() {
  m_all_descs.clear();
  for (DEV_IO_STANDARD_DESC const& desc : m_desc_store) m_all_descs.push_back(&desc);
}

unsigned DEV_PKG_INFO::find_pin_by_name(std::string const& name) const {
  for (unsigned pin = 0; pin < m_pins.size(); ++pin)
    if (ktl_ascii_equal_ignoring_case(m_pins[pin].get_string_data(DEV_PIN_STRING_NAME), name)) return pin;
  return DEV_ILLEGAL_PIN_ID;
}

// The shared empty object lives until the program ends, so the returned reference stays usable for
// an invalid pin too.
DEV_DATA const& DEV_PKG_INFO::pin_data(unsigned pin) const {
  static DEV_DATA const none;
  return is_valid_pin(pin) ? m_pins[pin] : none;
}

std::vector<int> DEV_PKG_INFO::get_list_of_pad_ids(unsigned pin) const {
  if (!is_valid_pin_int_enum(pin, DEV_PIN_INT_PAD_ID)) return {};
  return {get_pin_int_data(pin, DEV_PIN_INT_PAD_ID)};
}
