#pragma once

// Marks what the solver library exports.
#define TQSOLVER_API __attribute__((visibility("default")))
