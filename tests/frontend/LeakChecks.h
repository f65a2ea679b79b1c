#pragma once
// SDL and the software GL driver keep allocations of their own for the life of the process
// (D-Bus connections, a driver loaded and unloaded at run time) that leak checking reports but
// cannot even name. While one of these guards lives, allocations on this thread are not
// checked; the game's own code is checked everywhere else.

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace sl::frontend {

class PauseLeakChecks {
public:
    PauseLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~PauseLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    PauseLeakChecks(const PauseLeakChecks&) = delete;
    PauseLeakChecks& operator=(const PauseLeakChecks&) = delete;
};

// For a child process that opens a window: the same, as an environment prefix.
inline constexpr const char* kChildWithoutLeakChecks = "env ASAN_OPTIONS=detect_leaks=0 ";

}  // namespace sl::frontend
