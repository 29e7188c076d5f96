#pragma once

// Marks what the material database library exports.
#define TQJDB_API __attribute__((visibility("default")))
