#pragma once

// Marks what the data-carrier library exports.
#define TQDATACARRIER_API __attribute__((visibility("default")))
