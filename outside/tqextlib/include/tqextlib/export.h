#pragma once

// Marks what the user-library functions library exports.
#define TQEXTLIB_API __attribute__((visibility("default")))
