/* An image library with only its first two functions. */
__attribute__((visibility("default"))) void InitializeMagick(const char* path) { (void)path; }
__attribute__((visibility("default"))) void DestroyMagick(void) {}
