#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "session/page_choices.h"

namespace tavro {

class Application;

// Form9, "印刷の設定": paper, orientation, margin, picture resolution and page numbers for
// a PDF or a print. Shown modal before either; its caller reads `accepted` once it is
// hidden.
class PageDialog : public Form
{
public:
    explicit PageDialog(Application& app);

    void load() override;
    // Before every showing: the choices in force in the boxes, nothing accepted yet.
    void showChoices();
    // 「ＯＫ」: the boxes become the choices in force and are remembered in the settings
    // file; a box that does not read says so and the dialog stays.
    void confirm();
    // 「キャンセル」: hidden, nothing changed.
    void cancel();

    bool accepted() const { return accepted_; }

    Label& Label1;
    ComboBox& Combo1;
    Label& Label2;
    ComboBox& Combo2;
    Label& Label3;
    TextBox& Text1;
    Label& Label4;
    ComboBox& Combo3;
    CheckBox& Check1;
    Button& Command1;
    Button& Command2;

private:
    // The boxes as choices; nothing (and a message) when one does not read.
    std::optional<PageChoices> readBoxes();

    Application& app_;
    bool accepted_ = false;
};

} // namespace tavro
