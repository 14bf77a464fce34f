#include "msg/msg_short_of_memory.h"

#include <cstdio>
#include <cstdlib>

#include "msg/msg_post.h"
#include "msg/msg_system.h"

void msg_end_run_short_of_memory(std::string const& what) {
  msg_post_plain_error("The run ends: there is not enough memory for " + what);
  std::fflush(stdout);
  msg_set_message_file("");
  std::_Exit(1);
}
