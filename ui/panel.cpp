// The panel base.
#include "ui/panel.h"

#include "kit/poison.h"

cPanel* gInfoPanel = nullptr;
cPanel* gUnitPanel = nullptr;
cPanel* gHexPanel = nullptr;
cPanel* gAttackPanel = nullptr;
cPanel* gDiplomacyPanel = nullptr;
cPanel* gMinimapPanel = nullptr;

void cPanel::OnRender(float elapsed) {
    if (!GetMinimized()) Draw(elapsed);
}
