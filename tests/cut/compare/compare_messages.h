#pragma once
// Test helper of the comparison tests: the messages a collector queued, each as its
// text followed by the texts of its sub-messages (the messages are deleted).
#include <list>
#include <string>
#include <vector>

#include "cut_msgr_sys.h"
#include "msg/msg_post.h"

using MESSAGE = std::vector<std::string>;

inline std::vector<MESSAGE> taken(CUT_MSGR& msgr) {
  std::list<MSG_POST*> queued;
  msgr.transfer_to(queued);
  std::vector<MESSAGE> out;
  for (MSG_POST* msg : queued) {
    MESSAGE& texts = out.emplace_back(MESSAGE{msg->get_msg_text()});
    for (auto const& sub : msg->get_sub_msgs()) texts.push_back(sub->get_msg_text());
    delete msg;
  }
  return out;
}
