#include "hut/hut_util.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "hdb/hdb_instance_name.h"
#include "msg/msg_internal_error.h"

namespace {

class INAME_RECORDS {
 public:
  static INAME_RECORDS& get() {
    static INAME_RECORDS records;
    return records;
  }

  // Runs fn on the instance's record, or answers the default when there is none.
  template <typename RESULT, typename FN>
  RESULT read(HDB_INSTANCE_NAME const* iname, RESULT fallback, FN&& fn) const {
    std::shared_lock lock(m_mutex);
    auto const it = m_records.find(iname);
    return it == m_records.end() ? fallback : fn(it->second);
  }
  template <typename FN>
  void write(HDB_INSTANCE_NAME const* iname, FN&& fn) {
    std::unique_lock lock(m_mutex);
    fn(m_records[iname]);
  }
  void erase(HDB_INSTANCE_NAME const* iname) {
    std::unique_lock lock(m_mutex);
    m_records.erase(iname);
  }
  void clear() {
    std::unique_lock lock(m_mutex);
    m_records.clear();
  }

 private:
  mutable std::shared_mutex m_mutex;
  std::unordered_map<HDB_INSTANCE_NAME const*, HUT_INAME_INFO> m_records;
};

std::string text_of(HDB_INSTANCE_NAME const* iname, std::string HUT_INAME_INFO::*field) {
  return INAME_RECORDS::get().read(iname, std::string(),
                                   [&](HUT_INAME_INFO const& info) { return info.*field; });
}

}  // namespace

bool HUT_UTIL::is_message_disabled_for_iname(HDB_INSTANCE_NAME const* iname, unsigned id,
                                             MSG_POST const*) {
  return INAME_RECORDS::get().read(iname, false, [&](HUT_INAME_INFO const& info) {
    auto const& ids = info.disabled_msg_ids;
    return std::find(ids.begin(), ids.end(), id) != ids.end();
  });
}

std::string HUT_UTIL::iname_get_src_filename(HDB_INSTANCE_NAME const* iname) {
  return text_of(iname, &HUT_INAME_INFO::src_filename);
}

std::string HUT_UTIL::iname_get_src_line(HDB_INSTANCE_NAME const* iname) {
  return text_of(iname, &HUT_INAME_INFO::src_line);
}

std::string HUT_UTIL::iname_get_library(HDB_INSTANCE_NAME const* iname) {
  return text_of(iname, &HUT_INAME_INFO::library);
}

std::string HUT_UTIL::iname_get_source_component(HDB_INSTANCE_NAME const* iname) {
  return text_of(iname, &HUT_INAME_INFO::source_component);
}

bool HUT_UTIL::iname_is_macrofunction(HDB_INSTANCE_NAME const* iname) {
  return INAME_RECORDS::get().read(
      iname, false, [](HUT_INAME_INFO const& info) { return info.is_macrofunction; });
}

std::shared_ptr<MSG_LOCATION_SCHEMA const> HUT_UTIL::iname_get_location_schema(
    HDB_INSTANCE_NAME const* iname) {
  return INAME_RECORDS::get().read(iname, std::shared_ptr<MSG_LOCATION_SCHEMA const>(),
                                   [](HUT_INAME_INFO const& info) { return info.location_schema; });
}

void HUT_UTIL::set_iname_info(HDB_INSTANCE_NAME const* iname, HUT_INAME_INFO info) {
  INAME_RECORDS::get().write(iname, [&](HUT_INAME_INFO& record) { record = std::move(info); });
}

void HUT_UTIL::set_message_disabled_for_iname(HDB_INSTANCE_NAME const* iname, unsigned id,
                                              bool disabled) {
  INAME_RECORDS::get().write(iname, [&](HUT_INAME_INFO& record) {
    auto& ids = record.disabled_msg_ids;
    auto const it = std::find(ids.begin(), ids.end(), id);
    if (disabled && it == ids.end()) ids.push_back(id);
    if (!disabled && it != ids.end()) ids.erase(it);
  });
}

void HUT_UTIL::forget_iname(HDB_INSTANCE_NAME const* iname) { INAME_RECORDS::get().erase(iname); }

void HUT_UTIL::forget_all_inames() { INAME_RECORDS::get().clear(); }

void HUT_UTIL::add_iname_location_to_msg(MSG_POST* msg, HDB_INSTANCE_NAME const* iname, bool set_hierarchy_path) {
  KASSERT(msg != nullptr);
  KASSERT(iname != nullptr);
  if (auto const own = iname_get_location_schema(iname)) msg->add_schema_location(*own);
  msg->add_gen_location_node(MSG_GEN_LOC_NODE::INSTANCE_NAME_KIND, iname->get_id());
  if (set_hierarchy_path) msg->set_hierarchy_path(iname->get_hierarchy_path());
}

void HUT_UTIL::add_node_location_to_msg(MSG_POST* msg, HDB_INSTANCE_NAME const* iname, unsigned node_id) {
  KASSERT(msg != nullptr);
  if (auto const own = iname_get_location_schema(iname)) msg->add_schema_location(*own);
  msg->add_gen_location_node(MSG_GEN_LOC_NODE::NETLIST_NODE_KIND, node_id);
}
