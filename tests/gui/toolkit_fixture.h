// The toolkit fixture run from the game folder, so that dialogs draw from our GUI.png, with draw-list readers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "gui_fixture.h"

class ToolkitTest : public GameFolderGuiTest {
protected:
    // One picture drawn: its skin source (left, top) and its screen rectangle.
    struct sPiece {
        int u, v;
        sRect screen;
        bool operator==(const sPiece&) const = default;
    };
    // The pictures and texts of one frame of the dialog (one second long, so every colour has faded in).
    std::vector<sPiece> Frame(CDXUTDialog& dialog, float elapsed = 1.0f) {
        recorder->ops.clear();
        dialog.Draw(elapsed);
        std::vector<sPiece> out;
        auto r = [](float v) { return static_cast<int>(v + (v < 0 ? -0.5f : 0.5f)); };
        for (const auto& q : recorder->Quads())
            out.push_back({r(q.corners[0].u), r(q.corners[0].v),
                           {r(q.corners[0].x), r(q.corners[0].y), r(q.corners[2].x), r(q.corners[2].y)}});
        return out;
    }
    std::vector<std::wstring> Texts() const {
        std::vector<std::wstring> out;
        for (const sDrawOp* op : recorder->TextOps()) out.push_back(op->text);
        return out;
    }
    // Pieces drawn from the skin square at (u, v).
    static int CountFrom(const std::vector<sPiece>& pieces, int u, int v) {
        int n = 0;
        for (const auto& p : pieces) n += p.u == u && p.v == v;
        return n;
    }

private:
};
