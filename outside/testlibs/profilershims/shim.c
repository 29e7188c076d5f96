/* A profiler shim that counts the pause and resume requests it receives. */
#define EXPORT __attribute__((visibility("default")))

static int resumes;
static int pauses;

EXPORT void tqitt_resume(void) { ++resumes; }
#ifndef TQ_SHIM_WITHOUT_PAUSE
EXPORT void tqitt_pause(void) { ++pauses; }
#endif

EXPORT int tqshim_resumes(void) { return resumes; }
EXPORT int tqshim_pauses(void) { return pauses; }
