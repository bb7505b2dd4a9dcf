#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "session/module1.h"

#include <array>

namespace tavro {

class Application;

// Form7, "詳細設定": the five layout values, their defaults, saving them.
class SettingsDialog : public Form
{
public:
    explicit SettingsDialog(Application& app);

    void load() override;

    Frame& Frame1;
    Label& Label1;
    ComboBox& Combo1;
    Label& Label6;
    Label& Label2;
    ComboBox& Combo2;
    Label& Label7;
    Label& Label3;
    ComboBox& Combo3;
    Label& Label8;
    Frame& Frame2;
    Label& Label4;
    ComboBox& Combo4;
    Label& Label9;
    Label& Label5;
    ComboBox& Combo5;
    Label& Label10;
    Button& Command2;
    Button& Command3;
    Button& Command1;

    // The boxes in record order.
    std::array<ComboBox*, 5> boxes() const;
    // The boxes show these values.
    void showValues(const Module1::LayoutValues& values);
    // "初期値呼出": the boxes show the default values.
    void restoreDefaults();
    // "ＯＫ": the values in the boxes come into force and the dialog hides; a box that
    // holds no 16-bit integer is named in a message and nothing changes.
    void apply();

private:
    Application& app_;
};

// "詳細設定": shows the dialog (not modal). A dialog created anew after its close box
// shows the values in force.
void showSettingsDialog(Application& app);

} // namespace tavro
