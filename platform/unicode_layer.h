// The Unicode layer library that the program requires at start-up. Text is Unicode throughout here, so
// the layer is always present; tests make it report missing.
#pragma once

bool LoadUnicodeLayer();
// Tests: makes LoadUnicodeLayer report the library missing (true) or present again (false).
void SetUnicodeLayerMissing(bool missing);
