#pragma once

namespace vnpost {

// Start-up hook of the post-processing library; the bridge calls it once per process.
__attribute__((visibility("default"))) void initializePost();

}  // namespace vnpost
