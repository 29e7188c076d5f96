#pragma once

// Marks what the extended-mesh library exports.
#define TQXMESH_API __attribute__((visibility("default")))
