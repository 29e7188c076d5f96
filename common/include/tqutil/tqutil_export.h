#pragma once

// Marks the classes and functions that libtqutil exports; everything else is hidden.
#define TQUTIL_API __attribute__((visibility("default")))
