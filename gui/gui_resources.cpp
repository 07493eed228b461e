// The font and texture registry shared by every dialog.
#include "gui/gui_resources.h"

#include <algorithm>
#include <cwctype>

#include "platform/render.h"
#include "platform/text.h"
#include "kit/poison.h"

namespace {
// Registers fonts and textures once each and hands out their indexes, which stay valid until
// Clear. Adding only records a node while there is no device; OnDeviceCreated then makes the
// missing objects. Destroying the device releases textures but keeps the nodes, so the same
// indexes work after the next creation.
constexpr size_t kMaxName = 259;

bool SameNameNoCase(std::wstring_view a, std::wstring_view b) {
    // Both sides are cut as the stored names are, so a 300-character name still finds its own
    // node; names that differ only after 259 characters share one.
    a = a.substr(0, std::min(a.size(), kMaxName));
    b = b.substr(0, std::min(b.size(), kMaxName));
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    return true;
}
}  // namespace

GuiResourceManager& GetGuiResources() {
    static GuiResourceManager manager;
    return manager;
}

int GuiResourceManager::AddFont(std::wstring_view face, int height, int weight) {
    for (size_t i = 0; i < fonts_.size(); ++i) {
        const auto& node = fonts_[i];
        // Face, height and weight must all match: the same face at heights 16 and 18 takes two
        // nodes.
        if (SameNameNoCase(node.face, face) && node.height == height && node.weight == weight)
            return static_cast<int>(i);
    }
    sGuiFontNode node;
    node.face = std::wstring(face.substr(0, std::min(face.size(), kMaxName)));
    node.height = height;
    node.weight = weight;
    if (device_) CreateFontObject(node);
    fonts_.push_back(std::move(node));
    return static_cast<int>(fonts_.size() - 1);
}

int GuiResourceManager::AddTexture(std::wstring_view fileName) {
    for (size_t i = 0; i < textures_.size(); ++i)
        if (SameNameNoCase(textures_[i].fileName, fileName)) return static_cast<int>(i);
    sGuiTextureNode node;
    node.fileName = std::wstring(fileName.substr(0, std::min(fileName.size(), kMaxName)));
    if (device_) CreateTextureObject(node);
    textures_.push_back(std::move(node));
    return static_cast<int>(textures_.size() - 1);
}

const sGuiFontNode* GuiResourceManager::GetFontNode(int index) const {
    // A bad index gives null. A returned pointer must not outlive Clear, which destroys the nodes.
    if (index < 0 || index >= FontCount()) return nullptr;
    return &fonts_[index];
}

const sGuiTextureNode* GuiResourceManager::GetTextureNode(int index) const {
    if (index < 0 || index >= TextureCount()) return nullptr;
    return &textures_[index];
}

void GuiResourceManager::CreateFontObject(sGuiFontNode& node) {
    // The check lets OnDeviceCreated pass over fonts that were kept from an earlier device.
    if (!node.font) node.font = CreateFont(node.face, node.height, node.weight);
}

void GuiResourceManager::CreateTextureObject(sGuiTextureNode& node) {
    if (node.texture) return;
    node.texture = LoadTexture(node.fileName);
    // A failed load leaves size 0 by 0 and no handle, so the next OnDeviceCreated tries again.
    if (!node.texture || !GetTextureSize(node.texture, &node.width, &node.height)) node.width = node.height = 0;
}

void GuiResourceManager::OnDeviceCreated() {
    device_ = true;
    for (auto& node : fonts_) CreateFontObject(node);
    for (auto& node : textures_) CreateTextureObject(node);
}

// Our fonts and textures survive a reset; the reset time the dialogs watch is the backend's.
void GuiResourceManager::OnDeviceReset() {}
void GuiResourceManager::OnDeviceLost() {}

void GuiResourceManager::OnDeviceDestroyed() {
    // Fonts belong to the platform's font cache and stay; textures are let go.
    for (auto& node : textures_) {
        if (node.texture) ReleaseTexture(node.texture);
        node.texture = 0;
        node.width = node.height = 0;
    }
    device_ = false;
}

void GuiResourceManager::Clear() {
    // OnDeviceDestroyed clears the flag although the device still exists; without restoring it,
    // later additions would only be recorded. It must run before the lists are emptied, since the
    // nodes hold the texture handles.
    bool device = device_;
    OnDeviceDestroyed();
    device_ = device;
    fonts_.clear();
    textures_.clear();
}
