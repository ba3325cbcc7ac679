/* An effect library that is not Vardex: another name and number, and no instances. */
#include <stddef.h>
#include <stdint.h>
#include <string.h>

__attribute__((visibility("default"))) void GetInfoEffect(char* name, int32_t* number, uint32_t* info) {
    memset(name, 0, 12);
    memcpy(name, "Other", 5);
    *number = 7;
    if (info != NULL) info[0] = 0;
}

__attribute__((visibility("default"))) void* LoadEffect(void* callback, uint32_t second, uint32_t third) {
    (void)callback;
    (void)second;
    (void)third;
    return NULL;
}
