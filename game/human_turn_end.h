// The human end of turn's pieces beside the game object: the status-line hint of each command mode.
#pragma once

// The string-base key of the status-line hint for a command mode (1-18); "statusbar_hint_no_action" for 0
// and any other value.
const char* StatusBarHintKey(int commandMode);
