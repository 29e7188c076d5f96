#pragma once

// Start-up hook of the geometry-kernel library; the bridge calls it once per process.
__attribute__((visibility("default"))) void initializeTolvexGeom();
