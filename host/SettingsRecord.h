// The settings record that the host keeps for each instance: 17 items, described once as a table both directions walk.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace vardex::settings {

// Numbers lie in the record as in memory on a little-endian machine.
static_assert(std::endian::native == std::endian::little);

inline constexpr int32_t kPathBlockBytes = 1024;

// The record's items as values, in record order.
struct SettingsValues {
    int32_t bypassChecked = 0;   // 1  check state of "bypass" 6008
    double f2 = 0.0;             // 2
    double f1 = 0.0;             // 3
    double f4 = 0.0;             // 4
    double f3 = 0.0;             // 5
    double aPass = 0.0;          // 6
    double aStop = 0.0;          // 7
    int32_t filterType = 0;      // 8
    int32_t capacity = 0;        // 9  the output pin's capacity when saved
    uint8_t gang12 = 0;          // 10
    uint8_t gang34 = 0;          // 11
    uint8_t graphShown = 0;      // 12
    int32_t hostFsChecked = 0;   // 13 check state of the host-Fs box 6020
    double fs = 0.0;             // 14 only when item 13 is 0
    int32_t writeIrChecked = 0;  // 15 check state of "write IR to file" 6027
    int32_t pathLength = 0;      // 16 bytes of the path, without its terminating zero
    char path[kPathBlockBytes] = {};  // 17 the path, then zero bytes
};

struct SettingsItem {
    int32_t bytes;
    size_t offset;     // of the value in SettingsValues
    bool ownFsOnly;    // present only when item 13 is 0
};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
#define VARDEX_ITEM(field, onlyOwnFs) \
    SettingsItem { static_cast<int32_t>(sizeof(SettingsValues::field)), offsetof(SettingsValues, field), onlyOwnFs }

inline constexpr SettingsItem kSettingsItems[] = {
    VARDEX_ITEM(bypassChecked, false), VARDEX_ITEM(f2, false),         VARDEX_ITEM(f1, false),
    VARDEX_ITEM(f4, false),            VARDEX_ITEM(f3, false),         VARDEX_ITEM(aPass, false),
    VARDEX_ITEM(aStop, false),         VARDEX_ITEM(filterType, false), VARDEX_ITEM(capacity, false),
    VARDEX_ITEM(gang12, false),        VARDEX_ITEM(gang34, false),     VARDEX_ITEM(graphShown, false),
    VARDEX_ITEM(hostFsChecked, false), VARDEX_ITEM(fs, true),          VARDEX_ITEM(writeIrChecked, false),
    VARDEX_ITEM(pathLength, false),    VARDEX_ITEM(path, false),
};
#undef VARDEX_ITEM
#pragma GCC diagnostic pop

inline constexpr size_t kSettingsItemCount = sizeof(kSettingsItems) / sizeof(kSettingsItems[0]);

// Whether the item is in a record whose item 13 holds hostFsChecked.
constexpr bool ItemPresent(const SettingsItem& item, int32_t hostFsChecked) {
    return !item.ownFsOnly || hostFsChecked == 0;
}

constexpr int32_t RecordBytes(int32_t hostFsChecked) {
    int32_t total = 0;
    for (const SettingsItem& item : kSettingsItems) {
        if (ItemPresent(item, hostFsChecked)) total += item.bytes;
    }
    return total;
}

static_assert(kSettingsItemCount == 17);
static_assert(RecordBytes(1) == 1099, "the record with the host's sampling frequency");
static_assert(RecordBytes(0) == 1107, "the record with the effect's own sampling frequency");

}  // namespace vardex::settings
