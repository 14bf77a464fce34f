#pragma once
// Numbers of the device catalogue: families, devices (dies), parts, packages and
// their traits. The enumerators come from the catalogue tables in platform/data.

// Device family. INVALID and GENERIC bracket the real families, MAX ends the range.
enum DEV_FAMILY_ENUM : int {
  DEV_FAMILY_INVALID = 0,
#define DEV_FAMILY(number, ENUM, name, user_name, base) DEV_FAMILY_##ENUM = number,
#include "dev_families.def"
#undef DEV_FAMILY
  DEV_FAMILY_GENERIC = 250,
  DEV_FAMILY_MAX = 251
};

// Device (die) that parts are made of.
enum DEV_DEVICE_ENUM : int {
  DEV_DEVICE_INVALID = 0,
#define DEV_DEVICE_ROW(number, ENUM, name, family, base_device) DEV_DEVICE_##ENUM = number,
#include "dev_devices.def"
#undef DEV_DEVICE_ROW
  DEV_DEVICE_MAX = 1345
};

// Orderable part: a device in a package at a speed and temperature grade.
// Real parts lie strictly between INVALID and GENERIC.
enum DEV_PART_ENUM : int {
  DEV_PART_INVALID = 0,
#define DEV_PART(number, ENUM, name, device, package, speed, temperature, installed) \
  DEV_PART_##ENUM = number,
#include "dev_parts.def"
#undef DEV_PART
  DEV_PART_GENERIC = 100000,
  DEV_PART_MAX = 100001
};

enum DEV_PACKAGE_ENUM : int {
  DEV_PACKAGE_INVALID = 0,
#define DEV_PACKAGE(number, ENUM, name, pins) DEV_PACKAGE_##ENUM = number,
#include "dev_packages.def"
#undef DEV_PACKAGE
};

enum DEV_TEMPERATURE_ENUM : int {
  DEV_TEMPERATURE_INVALID = 0,
  DEV_TEMPERATURE_COMMERCIAL = 1,
  DEV_TEMPERATURE_INDUSTRIAL = 2
};

// Traits are plain numbers; the named ones have constants.
using DEV_FAMILY_TRAIT_ENUM = int;
using DEV_DEVICE_TRAIT_ENUM = int;
using DEV_PART_TRAIT_ENUM = int;

#define DEV_FAMILY_TRAIT(number, NAME) \
  inline constexpr DEV_FAMILY_TRAIT_ENUM DEV_FAMILY_TRAIT_##NAME = number;
#include "dev_family_trait_names.def"
#undef DEV_FAMILY_TRAIT

#define DEV_DEVICE_TRAIT(number, NAME) \
  inline constexpr DEV_DEVICE_TRAIT_ENUM DEV_DEVICE_TRAIT_##NAME = number;
#include "dev_device_trait_names.def"
#undef DEV_DEVICE_TRAIT

#define DEV_PART_TRAIT(number, NAME) \
  inline constexpr DEV_PART_TRAIT_ENUM DEV_PART_TRAIT_##NAME = number;
#include "dev_part_trait_names.def"
#undef DEV_PART_TRAIT
