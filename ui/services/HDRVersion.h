// The program's version and single-instance key.
#pragma once

constexpr int kVersionFamily = 12;
constexpr int kVersionNumber = 3;
constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 15;
constexpr int kVersionBuild = 2593;
// As the error texts show it.
constexpr const char* kVersionText = "V1.15.02593";
// Product, version 1 and 3, and the program's fixed tag.
constexpr const char* kApplicationKey = "LUMIVEX_HALVERO_1_3_CD679EE8";
// Packages made for this program carry this number under "hash"; the import compares it unchanged.
constexpr int kAddonMarker = 0x48564131;
// The package file's extension.
constexpr const char* kAddonExtension = ".hvaddon";
