#pragma once

// Marks what the numeric-utilities library exports.
#define TQNUTIL_API __attribute__((visibility("default")))
