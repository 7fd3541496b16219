#include "runtime/startup/UnwinderAhead.h"

#include <dlfcn.h>

// Never closed: the unwinder stays for the life of the process.
void OpenUnwinderAhead() {
    (void)dlopen(kUnwinderLibrary, RTLD_NOW | RTLD_GLOBAL);
}
