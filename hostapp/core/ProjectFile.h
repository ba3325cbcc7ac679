// ProjectFile: vardex-host's own project format: per instance, the settings
// bytes the effect saved and its output pin's format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "hostapp/core/OutputPin.h"

struct ProjectInstance {
    PinFormat outputFormat;
    std::vector<uint8_t> settings;
};

struct Project {
    std::vector<ProjectInstance> instances;
};

// The largest project file: a longer one is refused without reading past this.
inline constexpr size_t kMaxProjectBytes = 64u << 20;

// Encoding: "VDXPROJ\n", version, instance count, per instance the pin format
// and the settings bytes, then a CRC-32 of everything before it; all integers
// little-endian 32-bit.
std::vector<uint8_t> EncodeProject(const Project& project);
// Decodes a project; on failure returns nothing and sets error to one line.
std::optional<Project> DecodeProject(const std::vector<uint8_t>& bytes, std::string& error);

// Writes the project beside path and renames it into place, so a failed write
// never leaves a damaged file where the old one was. Throws CommandError.
void SaveProjectFile(const std::string& path, const Project& project);
// Reads (at most kMaxProjectBytes + 1 bytes) and decodes a project; throws
// CommandError (the file is not touched).
Project LoadProjectFile(const std::string& path);

// The impulse-response file that restoring these settings bytes will write:
// the effect's settings record, read as the effect lays it out, with its
// "write IR to file" box ticked and a path set. Nothing when it would write none.
std::optional<std::string> ImpulseResponseFileOf(const std::vector<uint8_t>& settings);
