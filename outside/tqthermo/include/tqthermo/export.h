#pragma once

// Marks what the thermodynamics library exports.
#define TQTHERMO_API __attribute__((visibility("default")))
