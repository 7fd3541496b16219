#pragma once
// Limits the address space of this process to what it uses now and a margin, for the scope,
// so a test can make a large allocation fail. The sanitizers reserve far more address space
// than any such limit leaves: a test checks Works() and skips without it.
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

class AddressSpaceLimit {
  public:
    explicit AddressSpaceLimit(rlim_t margin) {
        getrlimit(RLIMIT_AS, &saved_);
        const rlim_t used = UsedBytes();
        if (used == 0) return;
        rlimit limit = saved_;
        limit.rlim_cur = used + margin;
        set_ = setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~AddressSpaceLimit() {
        if (set_) setrlimit(RLIMIT_AS, &saved_);
    }
    AddressSpaceLimit(const AddressSpaceLimit&) = delete;
    AddressSpaceLimit& operator=(const AddressSpaceLimit&) = delete;

    static bool Works() {
        // gcc tells a sanitizer by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
        return false;
#elif defined(__has_feature)
        return !(__has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||
                 __has_feature(memory_sanitizer));
#else
        return true;
#endif
    }
    bool Set() const {
        return set_;
    }

  private:
    // The process's address space now (VmSize), 0 when it cannot be read.
    static rlim_t UsedBytes() {
        FILE* status = std::fopen("/proc/self/status", "r");
        if (!status) return 0;
        char line[256];
        unsigned long kib = 0;
        while (std::fgets(line, sizeof line, status))
            if (std::strncmp(line, "VmSize:", 7) == 0 && std::sscanf(line + 7, "%lu", &kib) == 1) break;
        std::fclose(status);
        return static_cast<rlim_t>(kib) * 1024;
    }

    rlimit saved_{};
    bool set_ = false;
};
