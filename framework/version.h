// The program's name, version and build, and the one title text made from them.
#pragma once

#include <string>

inline constexpr const wchar_t* kProgramTitle = L"Brinevale";
inline constexpr float kProgramVersion = 1.14f;
inline constexpr int kBuildNumber = 500;
inline constexpr const wchar_t* kVersionSuffix = L"";

// "Brinevale v1.14 [build 501]"; a build that is a multiple of 100 is a release and shows the suffix
// instead ("Brinevale v1.14"). The window title and the screens' version labels use it.
std::wstring VersionTitle(int build = kBuildNumber);
