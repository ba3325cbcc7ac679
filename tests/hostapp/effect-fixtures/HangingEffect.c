/* An effect library whose constructor never returns. */
#include <stdint.h>
#include <string.h>
#include <unistd.h>

__attribute__((constructor)) static void HangOnLoad(void) {
    /* pause returns once a signal handler has run, so the loop goes back to waiting and the
       constructor still does not end. */
    for (;;) pause();
}

__attribute__((visibility("default"))) void GetInfoEffect(char* name, int32_t* number, uint32_t* info) {
    (void)info;
    memcpy(name, "Hang", 5);
    *number = 3;
}

__attribute__((visibility("default"))) void* LoadEffect(void* callback, uint32_t second, uint32_t third) {
    (void)callback;
    (void)second;
    (void)third;
    return 0;
}
