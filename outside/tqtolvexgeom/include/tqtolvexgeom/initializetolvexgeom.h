#pragma once

// Start-up hook of the geometry-kernel library; the bridge calls it once per process. Installs
// the kernel utilities and registers the serial factory on the first call only.
__attribute__((visibility("default"))) void initializeTolvexGeom();
