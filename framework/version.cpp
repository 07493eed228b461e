// The program's title text.
#include "framework/version.h"

#include "kit/format.h"

#include "kit/poison.h"

// Chooses the form by build % 100: the default 500 leaves 0 and gets the suffix.
std::wstring VersionTitle(int build) {
    if (build % 100 != 0) return Format(L"%s v%.2f [build %3i]", kProgramTitle, kProgramVersion, build);
    return Format(L"%s v%.2f%s", kProgramTitle, kProgramVersion, kVersionSuffix);
}
