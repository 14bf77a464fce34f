#pragma once
// The process's interface to the assembler's configuration data, made on first need.
class A2C_INTERFACE {
 public:
  static A2C_INTERFACE* get_or_create_instance();
  static bool exists();

 private:
  A2C_INTERFACE() = default;
};
