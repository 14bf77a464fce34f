#include "hdb/hdb_ip.h"

#include "hdb/hdb_namespace.h"

namespace {

HDB_NAMESPACE* namespace_of(HDB_INSTANCE_NAME const* name) {
  return name && name->get_table() ? name->get_table()->get_namespace() : nullptr;
}

}  // namespace

HDB_IP_BASIC_INFO const& HDB_IP::get_basic_ip_info(HDB_INSTANCE_NAME const* name, bool) {
  static HDB_IP_BASIC_INFO const none;
  HDB_NAMESPACE const* ns = namespace_of(name);
  HDB_IP_BASIC_INFO const* info = ns ? ns->find_ip_info(name) : nullptr;
  return info ? *info : none;
}

void HDB_IP::set_basic_ip_info(HDB_INSTANCE_NAME const* name, HDB_IP_BASIC_INFO info) {
  if (HDB_NAMESPACE* ns = namespace_of(name)) ns->set_ip_info(name, std::move(info));
}
