/* A library with GetInfoEffect but no LoadEffect: not an effect. */
#include <stdint.h>
#include <string.h>

__attribute__((visibility("default"))) void GetInfoEffect(char* name, int32_t* number, uint32_t* info) {
    (void)info;
    memcpy(name, "Half", 5);
    *number = 1;
}
