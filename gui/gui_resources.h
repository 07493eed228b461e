// The program-wide registry of the fonts and textures that dialogs draw with.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render_backend.h"

struct sGuiFontNode {
    std::wstring face;  // at most 259 characters
    int height = 0;
    int weight = 0;
    FontId font = 0;  // 0 until made (or when it cannot be)
};

struct sGuiTextureNode {
    std::wstring fileName;  // at most 259 characters
    TextureId texture = 0;  // 0 until made (or when the file cannot be read)
    int width = 0;
    int height = 0;
};

class GuiResourceManager {
public:
    // Same face (case-blind), height and weight reuse the node; a new node gets its font at once while a
    // device exists. -1 when the node cannot be made.
    int AddFont(std::wstring_view face, int height, int weight);
    // Same name (case-blind) reuses the node.
    int AddTexture(std::wstring_view fileName);

    const sGuiFontNode* GetFontNode(int index) const;
    const sGuiTextureNode* GetTextureNode(int index) const;
    int FontCount() const { return static_cast<int>(fonts_.size()); }
    int TextureCount() const { return static_cast<int>(textures_.size()); }

    // Device notifications from the window framework.
    void OnDeviceCreated();
    void OnDeviceReset();
    void OnDeviceLost();
    void OnDeviceDestroyed();
    bool HasDevice() const { return device_; }

    // Forgets every node (tests; the program keeps them to the end).
    void Clear();

private:
    void CreateFontObject(sGuiFontNode& node);
    void CreateTextureObject(sGuiTextureNode& node);

    // The platform makes a texture's backing whenever a renderer exists, so the registry counts as having a
    // device from the start: the first dialog's skin is asked for at once, with or without the window.
    bool device_ = true;
    std::vector<sGuiFontNode> fonts_;
    std::vector<sGuiTextureNode> textures_;
};

GuiResourceManager& GetGuiResources();
