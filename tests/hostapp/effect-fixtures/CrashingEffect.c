/* An effect library whose constructor aborts the process that loads it. */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

__attribute__((constructor)) static void CrashOnLoad(void) { abort(); }

__attribute__((visibility("default"))) void GetInfoEffect(char* name, int32_t* number, uint32_t* info) {
    (void)info;
    memcpy(name, "Crash", 6);
    *number = 2;
}

__attribute__((visibility("default"))) void* LoadEffect(void* callback, uint32_t second, uint32_t third) {
    (void)callback;
    (void)second;
    (void)third;
    return 0;
}
