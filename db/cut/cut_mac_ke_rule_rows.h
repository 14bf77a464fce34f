// The row macros of the Kestramo rule tables, over the snapshot f and the book of
// CUT_MAC_KE_COMMON_UTIL::run_rules. Included before each table, which undefines them at
// its end; hence no include guard.
#define CUT_MAC_KE_ERROR(suffix, message, condition, ...) \
  if (condition) book.error(#suffix, [&] { return MSG_CUT::E::message(f.name() __VA_OPT__(, ) __VA_ARGS__); });
// The message sits in a lambda, so the name and text are made only if the book calls it.
#define CUT_MAC_KE_WARNING(suffix, message, condition, ...) \
  if (condition) book.warning(#suffix, [&] { return MSG_CUT::W::message(f.name() __VA_OPT__(, ) __VA_ARGS__); });
// Passes the instance name ahead of the atom's path, for messages that take both.
#define CUT_MAC_KE_INSTANCE_WARNING(suffix, message, condition, ...)                                    \
  if (condition)                                                                                       \
    book.warning(#suffix, [&] {                                                                        \
      return MSG_CUT::W::message(f.atom->get_instance_name(), f.name() __VA_OPT__(, ) __VA_ARGS__);       \
    });
// Here first_suffix must be a number, because each index gets its own key: 40 with first 1 gives
// key 41 at index 2. The gate and fails expressions may use the loop's index and value.
#define CUT_MAC_KE_COEFFICIENTS(first_suffix, bank, first, gate, fails, ...)                           \
  for (unsigned index = first; index < 8; ++index) {                                                   \
    int const value = f.coef_##bank(index);                                                            \
    if ((gate) && (fails))                                                                             \
      book.error(std::to_string(first_suffix + index - first), [&] {                                   \
        return MSG_CUT::E::MAC_BAD_PARAM_W_COND(f.name(), "coef_" #bank "_" + std::to_string(index), __VA_ARGS__); \
      });                                                                                              \
  }
// No key is passed, so the current key prefix plays no part.
#define CUT_MAC_KE_UNKEYED(message, condition, ...) \
  if (condition) book.unkeyed_error([&] { return MSG_CUT::E::message(f.name() __VA_OPT__(, ) __VA_ARGS__); });
// Both limits are inclusive: with 2 and 18, a width of 18 passes while 0 and 19 fail. An operand
// whose sign parameter is false is not checked by this row.
#define CUT_MAC_KE_SIGNED_WIDTH(suffix, MODE, mode_name, width, sign, low, high)                          \
  CUT_MAC_KE_ERROR(suffix, MAC_BAD_PARAM_W_COND,                                                          \
                   f.on_rk_family() && f.mode_is(MODE) && f.sign && f.outside(f.width, low, high), #width, \
                   "between " #low " and " #high,                                                         \
                   "parameter operation_mode is set to \"" mode_name "\" and " #sign " is set to \"true\"")
// The keys come from operand_widths, 51 to 66, and not from the table row.
#define CUT_MAC_KE_OPERAND_WIDTHS() check_operand_widths(f, book);
