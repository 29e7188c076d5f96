#pragma once

// Marks what the post-processing library exports.
#define TQPOST_API __attribute__((visibility("default")))
