// SavedStates: a table of settings records an effect saved in different states,
// made through its dialog's input path when it has the dialog this host knows,
// and through host values otherwise.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hostapp/validate/ValidationHost.h"

struct SavedState {
    std::string name;
    std::vector<uint8_t> record;
    int32_t sampleRate = 48000;  // the host's, when it was saved
};

// Works `host`'s effect (created, UI thread) into each state and saves it. A
// file the effect writes goes into scratchDir.
std::vector<SavedState> MakeSavedStates(ValidationHost& host, const std::string& scratchDir);

// Whether the effect shows the dialog whose controls this host drives.
bool HasKnownDialog(QVEffect* effect);

// A fresh private folder for files an effect writes; removed by the caller.
std::string MakeScratchFolder();
void RemoveScratchFolder(const std::string& path);
