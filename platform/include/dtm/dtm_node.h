#pragma once
// The timing model is part of the device library; the name timing code uses.
#include "dev/dtm_node.h"
