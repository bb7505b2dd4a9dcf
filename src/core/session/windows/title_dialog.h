#pragma once

#include "forms/controls.h"
#include "forms/form.h"

namespace tavro {

class Application;

// Form6, "組写真アルバム題名入力": the album title, its font name and size. "ＯＫ" only
// hides it, so its lists and choices last from one use to the next.
class TitleDialog : public Form
{
public:
    explicit TitleDialog(Application& app);

    void load() override;

    // The chosen size (single precision) and font name given to `title`. Throws
    // PlatformError for a size that is not a number or a font that does not exist; a
    // size applied before the font failed stays.
    void applyFontTo(Label& title) const;

    TextBox& Text1;
    Label& Label3;
    ComboBox& Combo2;
    Label& Label2;
    ComboBox& Combo1;
    Button& Command1;

private:
    Application& app_;
};

} // namespace tavro
