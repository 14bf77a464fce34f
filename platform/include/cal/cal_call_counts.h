#pragma once
// Calls of the PLL calculator's entry points, counted by name and logged in call order,
// so that tests can see which calculators a PLL group asked and in what order.
#include <string>
#include <string_view>
#include <vector>

// The calls of the entry point of that name since the last reset.
int cal_get_call_count(std::string_view name);
// The names of the entry points called since the last reset, in call order.
std::vector<std::string> cal_get_call_log();
void cal_reset_call_counts();
// Counts and logs one call of the entry point.
void cal_count_call(char const* name);
