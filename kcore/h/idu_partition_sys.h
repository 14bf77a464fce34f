#pragma once
// The compiler's design partition: callers hand one to the report tables, which read
// nothing of it.
class IDU_PARTITION;
