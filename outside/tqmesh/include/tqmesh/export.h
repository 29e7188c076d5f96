#pragma once

// Marks what the mesh library exports.
#define TQMESH_API __attribute__((visibility("default")))
