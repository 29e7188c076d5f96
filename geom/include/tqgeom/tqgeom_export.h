#pragma once

// Marks the classes and functions that libtqgeom exports; everything else is hidden.
#define TQGEOM_API __attribute__((visibility("default")))
