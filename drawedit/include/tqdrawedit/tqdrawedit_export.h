#pragma once

// Marks the classes and functions that libtqdrawedit exports; everything else is hidden.
#define TQDRAWEDIT_API __attribute__((visibility("default")))
