#pragma once
// The catalogue's PLL element tables (dev_pll_data.def), as the device reads them.
#include <utility>
#include <vector>

#include "dev/dev_data.h"
#include "dev/dev_enums.h"

// The device's PLL tables as (item, rows) in the order of their first row; empty when
// the device has no PLL element.
std::vector<std::pair<int, DEV_2D_INT>> dev_pll_tables(DEV_DEVICE_ENUM device);
