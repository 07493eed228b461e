// The event choice dialog.
#include "ui/event_dialog.h"

#include <algorithm>
#include <string>

#include "countries/country.h"
#include "framework/gui_layout.h"
#include "framework/string_base.h"
#include "framework/texture.h"
#include "game/game.h"
#include "game/save_game.h"
#include "gui/dxut_controls.h"
#include "gui/dxut_frame.h"
#include "gui/dxut_memo.h"
#include "kit/console.h"
#include "kit/format.h"
#include "kit/helpers.h"
#include "kit/paths.h"
#include "platform/win_defs.h"
#include "ui/dialog_stack.h"
#include "ui/message_box.h"

#include "kit/poison.h"

namespace {

constexpr sRect kFlagSource{0, 0, 128, 85};
constexpr sRect kPictureSource{0, 0, 512, 512};

sLayoutRect Entry(int id) { return GuiLayout::Get(id); }

// Loads the event's picture into its slot; false (a WARNING) for a name that is not one plain file name or
// a file that does not load.
bool LoadPicture(const std::wstring& image) {
    if (image.empty()) return false;
    if (!IsSafeComponent(image)) {
        Log(L"WARNING: the event picture \"%s\" is not a plain file name; no picture", image);
        return false;
    }
    const std::wstring path = L"data\\events\\" + image;
    if (FAILED(gTextureSlots[cDialogEventu::kPictureSlot].Load(path.c_str(), 1, 1))) {
        Log(L"WARNING: the event picture %s could not be loaded; no picture", path);
        return false;
    }
    return true;
}

}  // namespace

cDialogEventu::cDialogEventu(const sEventChoiceRequest& request, std::function<void(int)> chosen)
    : cDialog(kLayoutId, Entry(kLayoutId).x, Entry(kLayoutId).y, Entry(kLayoutId).width, Entry(kLayoutId).height),
      request_(request),
      chosen_(std::move(chosen)) {
    if (frame_) frame_->SetMovable(false);
    const sLayoutRect frame = Entry(kLayoutId), title = Entry(kTitleId), flag = Entry(kFlagId),
                      description = Entry(kDescriptionId), pictureArea = Entry(kPictureId), button = Entry(kFirstButtonId),
                      step = Entry(kRowStepId);

    sIntRect picture;
    picture_ = LoadPicture(request_.image);
    if (picture_) {
        picture = {pictureArea.x, pictureArea.y, pictureArea.width, pictureArea.height};
        FitSquareInRect(picture, 1, 1);
    }
    // The content's height: the lowest of the description, the picture and the buttons.
    const int descriptionBottom = description.y + description.height;
    const int pictureBottom = picture_ ? picture.y + picture.height : 0;
    const int rows = static_cast<int>(request_.options.size()) + (request_.pbem ? 1 : 0);
    const int buttonsBottom = rows * step.height + button.y;
    const int content = std::max({descriptionBottom, pictureBottom, buttonsBottom});
    total_ = title.y + content;
    // Centred on the frame's middle line; a dialog taller than the screen starts at its top edge.
    top_ = std::max((frame.y + frame.height) / 2 - total_ / 2, 0);

    if (CDXUTStatic* text = CreateLayoutStatic(kTitleId, request_.title.c_str())) {
        text->SetLocation(title.x, top_ + title.y);
        text->SetTextElement(1);
        text->textFormat = DT_CENTER | DT_VCENTER;
    }
    if (CDXUTMemo* memo = CreateLayoutMemo(kDescriptionId, request_.description.c_str())) {
        memo->SetLocation(description.x, top_ + description.y);
        // Without a picture the description takes the picture's side too, as far as the buttons reach: no half
        // of the dialog stays empty.
        if (!picture_) memo->SetSize(button.x + button.width - description.x, description.height);
    }
    if (picture_)
        if (CDXUTImage* image = CreateLayoutImage(kPictureId, gTextureSlots[kPictureSlot].texture, kPictureSource, nullptr)) {
            image->SetLocation(picture.x, top_ + picture.y);
            image->SetSize(picture.width, picture.height);
            image->Enable(false);
        }
    cGame* game = CurrentGame();
    const cCountry* country = game ? game->countries.ById(request_.countryId) : nullptr;
    if (CDXUTImage* image = CreateLayoutImage(kFlagId, country ? country->GetFlagTexture() : 0, kFlagSource, nullptr)) {
        image->SetLocation(flag.x, top_ + flag.y);
        image->Enable(false);
    }
    auto addButton = [&](int row, const std::wstring& text, const std::wstring& hint) {
        const int id = kOptionBase + row + 1;
        // The buttons have no layout rows of their own: each takes the first button's rectangle, a row lower.
        CDXUTButton* made = nullptr;
        if (FAILED(CreateButton(id, text.c_str(), button.x, top_ + button.y + row * step.height, button.width,
                                button.height, 0, false, &made)) ||
            !made)
            return;
        made->SetHint(hint.c_str());
    };
    for (size_t n = 0; n < request_.options.size(); ++n)
        addButton(static_cast<int>(n), request_.options[n].title, request_.options[n].tooltip);
    if (request_.pbem)
        addButton(static_cast<int>(request_.options.size()), gStringBase.LookupText("event_save_and_exit"),
                  gStringBase.LookupText("event_save_and_exit_hint"));
    if (frame_) {
        frame_->SetLocation(frame.x, top_);
        frame_->SetSize(frame.width, total_);
    }
    SetVisible(true);
}

void cDialogEventu::OnGuiEvent(unsigned, int controlId, CDXUTControl*) {
    if (controlId <= kOptionBase || answered_) return;
    const int n = controlId - kOptionBase;
    const int options = static_cast<int>(request_.options.size());
    if (n > options) {
        if (!request_.pbem || n != options + 1) return;
        cGame* game = CurrentGame();
        if (!game) return;
        const std::wstring& name = game->info.pbemGameName;
        if (const sSaveResult saved = game->Saves().SavePbem(name); !saved.Saved()) {
            // The player may try again or choose an option instead.
            OpenDialog(new cDialogTekstowy(PbemSaveFailureText(saved, name, game->info.scenarioName),
                                           gStringBase.LookupText("information")),
                       0);
            return;
        }
        answered_ = true;
        CloseTopDialogs(1);
        if (chosen_) chosen_(kEventChoiceSavedAndExit);
        return;
    }
    answered_ = true;
    CloseTopDialogs(1);
    if (chosen_) chosen_(n);
}
