/*
 * Defines the destructor out of line, with nothing beyond the default.
 */
#include "cdb/cdb_re_node.h"

CDB_RE_NODE::~CDB_RE_NODE() = default;
