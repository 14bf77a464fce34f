#pragma once
// Construction of the warnings that concern one design instance.
#include "msg/msg_post.h"

class HDB_INSTANCE_NAME;

// Without an instance: as any warning (a null warning when its id is suppressed).
// With one: always a full warning, marked suppressed when the id is disabled for
// the instance, carrying the instance's hierarchy path and its five origin tags.
MSG_W* cut_build_instance_warning(HDB_INSTANCE_NAME const* instance, unsigned id, int level,
                                  char const* literal, ...);
