#pragma once
// Settings values are typed in hdb, below the settings manager; the name acf code uses.
#include "hdb/acf_variable_type.h"
