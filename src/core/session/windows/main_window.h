#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"
#include "forms/picture_controls.h"

#include <cstdint>

namespace tavro {

class Application;

// How long the collage waits after its last change before it is saved aside.
inline constexpr int AutoSaveDelayMs = 5000;

// Form1, the main window: folder and file lists, the sheet and move groups, the
// slideshow controls and the menu. Its load event is the program's start-up. What each
// control and menu item is for: docs/ARCHITECTURE.md, "The windows".
class MainWindow : public Form
{
public:
    explicit MainWindow(Application& app);

    Application& app() const { return app_; }

    // Public variables.
    int16_t maxid = 0;      // highest tile index given out since the last clear
    QString indexn2;        // selected tile as text; empty when none (a copy of Label2)
    int16_t labelno = 0;    // caption kind for tiles placed from now on
    int scount = 0;         // slide index; wide enough to pass the last tile
    int16_t stp = 0;        // slideshow direction
    double sw = 0;          // sheet width: the right limit of a row
    int16_t showsindex = 0; // viewer display-size mode
    int16_t pwidth3 = 0;    // viewer display box
    int16_t pheight3 = 0;
    float oritu = 0;       // the display box's aspect, height / width
    double maxtop = 0;     // lowest bottom edge reached by placement
    int16_t midasicol = 0; // 1: the colour window colours captions
    int16_t kankaku = 0;   // spacing mode

    // A slideshow tick is running (its message is open, or pending events run inside
    // it): ticks that come meanwhile are dropped rather than stacked.
    bool slideTickRunning = false;

    // Controls.
    DriveList& Drive1;
    Button& Command10;
    FolderList& Dir1;
    Button& Command7;
    CheckBox& Check2;
    FileList& File1;
    Label& Label3;
    Label& Label4;
    Label& Label5;
    Label& Label12;
    Label& Label9;
    TextBox& Text2;
    Label& Label8;
    TextBox& Text1;
    Button& Command6;
    Button& Command9;
    Label& Label1;
    Label& Label2;
    Label& Label11;
    ImageElement& Imagex0;
    ControlArray<ImageElement>& Imagex;
    Label& Label13;
    CheckBox& Check3;
    CheckBox& Check1;
    Button& Command5;
    Button& Command3;
    Button& Command2;
    Button& Command1;
    Button& Command4;
    Label& Label10;
    ComboBox& Combo1;
    Button& Command11;
    TimerControl& Timer1;
    Button& Command8;
    Label& Label6;
    Label& Label7;
    // Saves the collage a short while after its last change.
    TimerControl& AutoSave;

    // The name label Label5 keeps to the right of the folder label Label4, whose path
    // grows and shrinks, so that neither covers the other.
    void keepNameBesideFolder();

    // Menu arrays by name, e.g. menuItem("m21", 3).
    MenuItem& menuItem(const QString& name, int index = -1) const;
    // Unticks every item of a menu array and ticks `index`.
    void tickOnly(const QString& name, int index) const;

protected:
    void dumpVariables(QJsonObject& out) const override;

private:
    void buildMenu();
    void buildFrames();
    // A short hint in Japanese on every control the user sees, saying what it does.
    void giveToolTips();

    Application& app_;
};

} // namespace tavro
