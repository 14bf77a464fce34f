#pragma once
// The settings of a pin's delay chains.

enum DB_DELAY_VALUE_TYPE : int {
  DB_DELAY_VALUE_OFF = 0,
  DB_DELAY_VALUE_ON = 1,
  DB_DELAY_VALUE_SMALL = 2,
  DB_DELAY_VALUE_MEDIUM = 3,
};

// The delay-chain types a pin holds a delay value for.
inline constexpr int CDB_PIN_DELAY_CHAIN_FIRST = 5;
inline constexpr int CDB_PIN_DELAY_CHAIN_LAST = 8;
