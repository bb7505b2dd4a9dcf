/*
 * Builds the main window. The constructor creates every control with add<> under its design name,
 * then sets the borderless frame and its client area, builds the menu, and places each control in
 * twips with its caption, font and colour. It then draws the frame lines and gives the controls
 * their tool tips. The menu is made of named items and of item arrays that share one name and
 * differ by index. Afterwards, menuItem and tickOnly find items by that name and index pair.
 * keepNameBesideFolder ties the two path labels together, and dumpVariables writes the public
 * variables into a JSON object.
 */
#include "main_window.h"

#include "pictures/builtin_pictures.h"
#include "session/application.h"
#include "session/window_keys.h"
#include "session/windows/picture_file_pattern.h"

namespace tavro {
namespace {

// Fonts shared by several controls; changing one of these changes every control that is given it.
const FontSpec Gothic9{QStringLiteral("ＭＳ ゴシック"), 9, false};
const FontSpec Gothic1125{QStringLiteral("ＭＳ ゴシック"), 11.25, false};
const FontSpec SansSerif825{QStringLiteral("MS Sans Serif"), 8.25, false};
const FontSpec SansSerif135{QStringLiteral("MS Sans Serif"), 13.5, false};
const FontSpec UiGothic1125{QStringLiteral("MS UI Gothic"), 11.25, false};

// Each trailing comment writes the same colour as a hex long with red in the lowest byte and blue
// in the highest, which is why LightBlue's reads FFC0C0.
constexpr Colour LightCyan = rgb(0xC0, 0xFF, 0xFF);  // &H00FFFFC0&
constexpr Colour LightGreen = rgb(0xC0, 0xFF, 0xC0); // &H00C0FFC0&
constexpr Colour LightBlue = rgb(0xC0, 0xC0, 0xFF);  // &H00FFC0C0&
constexpr Colour LightGrey = rgb(0xE0, 0xE0, 0xE0);  // &H00E0E0E0&

// Every position in this file is given as left, top, width and height in twips, in that order.
void place(Control& control, Twips left, Twips top, Twips width, Twips height)
{
    control.setGeometry(left, top, width, height);
}

// A label as designed: its size is the design size until its text or font changes.
void design(Label& label, const QString& text, Twips left, Twips top, Twips width, Twips height,
            const FontSpec* font = nullptr, bool sizeToText = false)
{
    // The geometry is set last, so the design width and height given here stand over any size the
    // caption, font or auto-size step may have produced.
    label.setCaption(text);
    if (font)
        label.setFont(*font);
    label.setAutoSize(sizeToText);
    place(label, left, top, width, height);
}

// With no font the button keeps whatever font it already has; only the caption changes.
void titled(Button& button, const QString& text, const FontSpec* font = nullptr)
{
    button.setCaption(text);
    if (font)
        button.setFont(*font);
}

} // namespace

// The initializer list runs in the header's declaration order, so each reference member is bound
// before the body uses it. Imagex0 is element 0 of the Imagex control array, which addArray builds
// from it.
MainWindow::MainWindow(Application& app)
    : Form(app, QStringLiteral("Form1"), QStringLiteral("操作メニュ【%1】").arg(ProductName)),
      Drive1(add<DriveList>(QStringLiteral("Drive1"))),
      Command10(add<Button>(QStringLiteral("Command10"))),
      Dir1(add<FolderList>(QStringLiteral("Dir1"))),
      Command7(add<Button>(QStringLiteral("Command7"))),
      Check2(add<CheckBox>(QStringLiteral("Check2"))),
      File1(add<FileList>(QStringLiteral("File1"))), Label3(add<Label>(QStringLiteral("Label3"))),
      Label4(add<Label>(QStringLiteral("Label4"))), Label5(add<Label>(QStringLiteral("Label5"))),
      Label12(add<Label>(QStringLiteral("Label12"))), Label9(add<Label>(QStringLiteral("Label9"))),
      Text2(add<TextBox>(QStringLiteral("Text2"))), Label8(add<Label>(QStringLiteral("Label8"))),
      Text1(add<TextBox>(QStringLiteral("Text1"))),
      Command6(add<Button>(QStringLiteral("Command6"))),
      Command9(add<Button>(QStringLiteral("Command9"))),
      Label1(add<Label>(QStringLiteral("Label1"))), Label2(add<Label>(QStringLiteral("Label2"))),
      Label11(add<Label>(QStringLiteral("Label11"))),
      Imagex0(add<ImageElement>(QStringLiteral("Imagex"), 0)), Imagex(addArray(Imagex0)),
      Label13(add<Label>(QStringLiteral("Label13"))),
      Check3(add<CheckBox>(QStringLiteral("Check3"))),
      Check1(add<CheckBox>(QStringLiteral("Check1"))),
      Command5(add<Button>(QStringLiteral("Command5"))),
      Command3(add<Button>(QStringLiteral("Command3"))),
      Command2(add<Button>(QStringLiteral("Command2"))),
      Command1(add<Button>(QStringLiteral("Command1"))),
      Command4(add<Button>(QStringLiteral("Command4"))),
      Label10(add<Label>(QStringLiteral("Label10"))),
      Combo1(add<ComboBox>(QStringLiteral("Combo1"))),
      Command11(add<Button>(QStringLiteral("Command11"))),
      Timer1(add<TimerControl>(QStringLiteral("Timer1"))),
      Command8(add<Button>(QStringLiteral("Command8"))),
      Label6(add<Label>(QStringLiteral("Label6"))), Label7(add<Label>(QStringLiteral("Label7"))),
      AutoSave(add<TimerControl>(QStringLiteral("AutoSave"))), app_(app)
{
    // A borderless window whose caption shows only on the task bar; client area
    // 6150 x 7080 below the menu bar.
    setBorder(FormBorder::None);
    setTitleBar(false);
    setCloseBox(false);
    buildMenu();
    // The client area is 7080 twips tall, so any control placed with a top below that lies outside
    // the visible window.
    setKeyPreview(true);
    setClientGeometry(150, 615, 6150, 7080);

    place(Drive1, 120, 120, 975, 315);
    Drive1.setFont(SansSerif825);
    place(Command10, 1140, 137, 1875, 315);
    titled(Command10, QStringLiteral("フォルダー呼出"), &Gothic9);
    place(Dir1, 120, 540, 2895, 2340);
    place(Command7, 1980, 2940, 975, 375);
    titled(Command7, QStringLiteral("選択決定"));
    Command7.setGraphical(true);
    Command7.setBackColor(LightCyan);
    place(Check2, 240, 3060, 1095, 195);
    Check2.setCaption(QStringLiteral("表示確認"));
    Check2.setFont(Gothic9);
    place(File1, 120, 3300, 2895, 3015);
    File1.setBackColor(LightCyan);
    File1.setPattern(pictureFilePattern());

    design(Label3, QStringLiteral("最終表示ファイル名"), 120, 6420, 1755, 195, nullptr, true);
    // Label5 starts at 1200, just right of Label4's end at 120 + 945 = 1065. Both labels size to
    // their text, so keepNameBesideFolder must move Label5 whenever Label4's path changes width.
    for (Label* path : {&Label4, &Label5})
        path->setBackColor(LightGrey);
    design(Label4, QString(), 120, 6720, 945, 255, nullptr, true);
    design(Label5, QString(), 1200, 6720, 945, 255, nullptr, true);

    design(Label12, QStringLiteral("組写真一覧表示"), 3660, 180, 1575, 225, &Gothic1125, true);
    design(Label9, QStringLiteral("縦"), 3360, 600, 225, 225, &Gothic1125);
    place(Text2, 3720, 480, 855, 435);
    Text2.setBackColor(LightGreen);
    Text2.setFont(SansSerif135);
    // The default frame is 3600 tall and 4800 wide. This is the 4:3 pair of menu item m21 index 3
    // ("4800x3600"), the size that buildMenu ticks at start.
    Text2.setText(QStringLiteral("3600"));
    design(Label8, QStringLiteral("横"), 3360, 1080, 225, 225, &UiGothic1125);
    place(Text1, 3720, 960, 855, 435);
    Text1.setBackColor(LightGreen);
    Text1.setFont(SansSerif135);
    Text1.setText(QStringLiteral("4800"));
    place(Command6, 4800, 540, 1050, 375);
    titled(Command6, QStringLiteral("表示消去"));
    place(Command9, 4800, 1020, 1065, 375);
    titled(Command9, QStringLiteral("全消去"));
    design(Label1, QStringLiteral("表示番号"), 3420, 1560, 855, 255);
    Label2.setBackColor(LightGrey);
    design(Label2, QString(), 4380, 1560, 465, 255, &SansSerif825, true);
    // Label11 is only 86 twips tall, a thin strip; its tool tip calls it the chosen background
    // colour.
    design(Label11, QString(), 1800, 2448, 1095, 86);

    place(Imagex0, 3240, 1920, 2670, 1995);
    Imagex0.setStretch(true);
    // The preview box starts with the built-in picture, so it is not blank before a file is
    // chosen.
    Imagex0.setPicture(builtInPreview());

    design(Label13, QStringLiteral("写真配置移動"), 3840, 4140, 1350, 225, &Gothic1125, true);
    place(Check3, 3360, 4440, 1335, 288);
    Check3.setCaption(QStringLiteral("全画像移動"));
    Check3.setFont(Gothic9);
    place(Check1, 4800, 4440, 1095, 255);
    Check1.setCaption(QStringLiteral("高速移動"));
    Check1.setFont(Gothic9);
    // The five move buttons share a height of 375, the graphical style and light blue, so the
    // table holds only what differs. The up and down buttons sit at left 4320, above and below the
    // left and right buttons at top 5160, forming a cross. Command5 is the return-to-origin
    // button.
    const struct
    {
        Button& button;
        const char* text;
        Twips left, top, width;
    } moveButtons[] = {{Command5, "原点", 3300, 4740, 615},
                       {Command3, "上移動", 4320, 4800, 975},
                       {Command2, "左移動", 3840, 5160, 975},
                       {Command1, "右移動", 4860, 5160, 975},
                       {Command4, "下移動", 4320, 5520, 975}};
    for (const auto& move : moveButtons) {
        place(move.button, move.left, move.top, move.width, 375);
        // The table holds narrow literals, so their Japanese captions are read as UTF-8.
        move.button.setCaption(QString::fromUtf8(move.text));
        move.button.setGraphical(true);
        move.button.setBackColor(LightBlue);
    }

    design(Label10, QStringLiteral("スライド時間(秒)"), 3180, 6120, 1440, 180, &Gothic9, true);
    place(Combo1, 4800, 6060, 615, 315);
    Combo1.setFont(SansSerif825);
    place(Command11, 3180, 6360, 1395, 315);
    titled(Command11, QStringLiteral("スライド終了"), &Gothic9);
    // The interval is in milliseconds: 10000 is ten seconds per tick.
    Timer1.setInterval(10000);
    Timer1.setEnabled(true); // start-up switches it off
    // AutoSave is off at construction; once enabled, it fires AutoSaveDelayMs (5000 ms) later.
    AutoSave.setInterval(AutoSaveDelayMs);
    AutoSave.setEnabled(false);

    // Command8, Label6 and Label7 have tops of 8640 and 8760, below the 7080-twip client height,
    // so they are not seen. The viewer is reached through menu item m32 instead.
    place(Command8, 240, 8640, 1105, 375);
    titled(Command8, QStringLiteral("１画像拡大"), &Gothic9);
    design(Label6, QStringLiteral("Label6"), 2280, 8640, 975, 375, &SansSerif825);
    design(Label7, QStringLiteral("Label7"), 4260, 8760, 855, 255, &SansSerif825);

    // The tool tips come last; every control they name already exists from the initializer list.
    buildFrames();
    giveToolTips();
}

void MainWindow::giveToolTips()
{
    // Paired controls share one hint, such as Label9/Text2, Label8/Text1, Label1/Label2 and
    // Label10/Combo1, so the caption and its box say the same. The timers and frame lines get
    // none.
    const std::pair<Control*, const char*> hints[] = {
        {&Drive1, "写真のあるドライブを選びます"},
        {&Command10, "写真のフォルダーを選んで一覧に開きます"},
        {&Dir1, "フォルダーを開くと、その写真が下の一覧に出ます"},
        {&File1, "台紙に並べる写真を選びます（ここへファイルをドロップしても開けます）"},
        {&Command7, "選んだ写真を組写真の台紙に並べます"},
        {&Check2, "並べる前に一枚ずつ見せて確かめます"},
        {&Label3, "最後に並べた写真のフォルダーと名前です"},
        {&Label4, "最後に並べた写真のフォルダーです"},
        {&Label5, "最後に並べた写真の名前です"},
        {&Label12, "組写真の台紙に並べる写真の大きさです"},
        {&Label9, "次に並べる写真の枠の高さ（twip）です"},
        {&Text2, "次に並べる写真の枠の高さ（twip）です"},
        {&Label8, "次に並べる写真の枠の幅（twip）です"},
        {&Text1, "次に並べる写真の枠の幅（twip）です"},
        {&Command6, "選んだ写真を台紙から消します"},
        {&Command9, "台紙の写真をすべて消します"},
        {&Label1, "選んだ写真の番号です（台紙の写真をダブルクリックで選びます）"},
        {&Label2, "選んだ写真の番号です（台紙の写真をダブルクリックで選びます）"},
        {&Label11, "選んだ背景色です"},
        {&Imagex0, "並べる写真、または選んだ写真です"},
        {&Label13, "選んだ写真や台紙を動かすボタンです"},
        {&Check3, "動かすボタンで台紙全体を動かします"},
        {&Check1, "大きな歩幅で動かします"},
        {&Command5, "台紙を元の位置に戻します"},
        {&Command3, "選んだ写真（全画像移動では台紙）を上へ動かします"},
        {&Command2, "選んだ写真（全画像移動では台紙）を左へ動かします"},
        {&Command1, "選んだ写真（全画像移動では台紙）を右へ動かします"},
        {&Command4, "選んだ写真（全画像移動では台紙）を下へ動かします"},
        {&Label10, "スライドショーで一枚を見せる秒数です"},
        {&Combo1, "スライドショーで一枚を見せる秒数です"},
        {&Command11, "スライドショーを終えます"},
        {&Command8, "選んだ写真を大きく表示します"},
        {&Label6, "最後に並べた写真の場所です"},
        {&Label7, "最後に並べた写真の番号です"},
    };
    for (const auto& [control, hint] : hints)
        control->setToolTipText(QString::fromUtf8(hint));
}

void MainWindow::buildFrames()
{
    // The frame lines are not kept in members: add<Line> creates each one under its name, and only
    // its ends are set. Each group has three full sides and a top edge split in two, leaving a gap
    // for its heading. For the sheet group at y=299, the edge runs 3179–3600 and 5460–6000, around
    // Label12 at 3660–5235. Line1 runs to 8519, past the 6150-twip client width.
    const struct
    {
        const char* name;
        Twips x1, y1, x2, y2;
    } lines[] = {
        {"Line1", 0, 0, 8519, 0},         // along the top edge
        {"Line2", 3179, 299, 3179, 4020}, // sheet group
        {"Line3", 6000, 299, 6000, 4020},   {"Line4", 3179, 4020, 6000, 4020},
        {"Line8", 3179, 299, 3600, 299},    {"Line9", 5460, 299, 6000, 299},
        {"Line5", 3179, 4259, 3179, 6000}, // move group
        {"Line6", 6000, 4259, 6000, 6000},  {"Line7", 3179, 6000, 6000, 6000},
        {"Line10", 3179, 4259, 3660, 4259}, {"Line11", 5400, 4259, 6000, 4259},
    };
    for (const auto& line : lines)
        add<Line>(QString::fromLatin1(line.name)).setEnds(line.x1, line.y1, line.x2, line.y2);
}

void MainWindow::buildMenu()
{
    // One counter runs across the whole menu and is never reset per parent. The file menu's four
    // separators take f1_sep1 to f1_sep4, so the first one under m1 is m1_sep5.
    int separators = 0;
    auto separator = [&](MenuItem* parent) {
        addMenu(parent, parent->name() + QStringLiteral("_sep%1").arg(++separators), -1,
                QStringLiteral("-"));
    };
    // Array items share one name and take indexes 0, 1, 2… in caption order. Standalone items use
    // index -1, the default in menuItem.
    auto array = [&](MenuItem* parent, const QString& name, const QStringList& captions) {
        for (int i = 0; i < captions.size(); ++i)
            addMenu(parent, name, i, captions[i]);
    };

    // Top-level menus are the ones with a null parent.
    MenuItem* file = &addMenu(nullptr, QStringLiteral("f1"), -1, QStringLiteral("ファイル"));
    const struct
    {
        const char* name;
        const char* caption;
        QStringList shortcuts;
    } collageItems[] = {
        {"open1", "組写真を開く...", {QStringLiteral("Ctrl+O")}},
        {"save1", "組写真を上書き保存", {QStringLiteral("Ctrl+S")}},
        {"saveas1", "組写真に名前を付けて保存...", {QStringLiteral("Ctrl+Shift+S")}},
    };
    for (const auto& item : collageItems)
        addMenu(file, QString::fromLatin1(item.name), -1, QString::fromUtf8(item.caption))
            .setShortcuts(item.shortcuts);
    // This separator has a fixed name of its own and does not advance the counter.
    addMenu(file, QStringLiteral("f1_collage_sep"), -1, QStringLiteral("-"));
    // f11 is element 0 of a one-item array, so lookups need menuItem("f11", 0), not the default
    // -1.
    addMenu(file, QStringLiteral("f11"), 0, QStringLiteral("閉じる"));
    separator(file);
    addMenu(file, QStringLiteral("savebmp11"), -1, QStringLiteral("保存（一枚画像BMP形式）"));
    separator(file);
    addMenu(file, QStringLiteral("albumsave1"), -1, QStringLiteral("保存（組写真Bmp形式）"));
    addMenu(file, QStringLiteral("pdf1"), -1, QStringLiteral("PDFに書き出し..."));
    addMenu(file, QStringLiteral("print1"), -1, QStringLiteral("印刷..."))
        .setShortcuts({QStringLiteral("Ctrl+P")});
    separator(file);
    addMenu(file, QStringLiteral("albam1"), -1, QStringLiteral("組写真のアルバム化"));
    separator(file);
    MenuItem* clip =
        &addMenu(file, QStringLiteral("clip1"), -1, QStringLiteral("クリップボードへ転送"));
    array(clip, QStringLiteral("clip11"),
          {QStringLiteral("組写真一覧から"), QStringLiteral("一枚画像"),
           QStringLiteral("組み写真一覧画面")});
    addMenu(file, QStringLiteral("clip2"), -1,
            QStringLiteral("クリップボードから一枚画像フォームへ取込み"));

    MenuItem* edit = &addMenu(nullptr, QStringLiteral("edit1"), -1, QStringLiteral("編集"));
    addMenu(edit, QStringLiteral("undo1"), -1, QStringLiteral("元に戻す"))
        .setShortcuts({QStringLiteral("Ctrl+Z")});
    addMenu(edit, QStringLiteral("redo1"), -1, QStringLiteral("やり直し"))
        .setShortcuts({QStringLiteral("Ctrl+Y"), QStringLiteral("Ctrl+Shift+Z")});
    // Undo and redo start disabled and stay so until other code enables them.
    for (const char* step : {"undo1", "redo1"})
        menuItem(QString::fromLatin1(step)).setEnabled(false);

    MenuItem* captions = &addMenu(nullptr, QStringLiteral("m1"), -1, QStringLiteral("  見出し"));
    array(captions, QStringLiteral("m11"),
          {QStringLiteral("見出しなし"), QStringLiteral("ファイル名"),
           QStringLiteral("フォルダー+ファイル名"), QStringLiteral("作成日時"),
           QStringLiteral("ファイルサイズ"), QStringLiteral("表示NO"),
           QStringLiteral("全見出し非表示")});
    separator(captions);
    addMenu(captions, QStringLiteral("m11x"), -1, QStringLiteral("全見出し呼出"));
    separator(captions);
    MenuItem* title = &addMenu(captions, QStringLiteral("al1"), -1, QStringLiteral("アルバム見出"));
    array(title, QStringLiteral("al11"),
          {QStringLiteral("無し"), QStringLiteral("有り"), QStringLiteral("表示内容設定")});
    separator(captions);
    MenuItem* background = &addMenu(captions, QStringLiteral("m12"), -1, QStringLiteral("背景色"));
    array(background, QStringLiteral("m121"),
          {QStringLiteral("背景色設定"), QStringLiteral("背景色無し")});
    separator(captions);
    MenuItem* frame = &addMenu(captions, QStringLiteral("m13"), -1, QStringLiteral("見出し枠"));
    array(frame, QStringLiteral("m131"), {QStringLiteral("枠有り"), QStringLiteral("枠無し")});
    separator(captions);
    MenuItem* fontSize =
        &addMenu(captions, QStringLiteral("m14"), -1, QStringLiteral("フォント(文字）サイズ"));
    array(fontSize, QStringLiteral("m141"),
          {QStringLiteral("標準"), QStringLiteral("中"), QStringLiteral("大")});

    MenuItem* size = &addMenu(nullptr, QStringLiteral("m2"), -1, QStringLiteral("  サイズ"));
    // Each caption is a width x height pair in 4:3. Index 3, "4800x3600", is ticked at start and
    // matches the frame boxes' defaults.
    array(size, QStringLiteral("m21"),
          {QStringLiteral("2000x1500"), QStringLiteral("2800x2100"), QStringLiteral("3600x2700"),
           QStringLiteral("4800x3600"), QStringLiteral("7200x5400"), QStringLiteral("9600x7200"),
           QStringLiteral("10800x8100"), QStringLiteral("12000x9000")});
    separator(size);
    MenuItem* width =
        &addMenu(size, QStringLiteral("scwid1"), -1, QStringLiteral("組み写真一覧台紙幅"));
    array(width, QStringLiteral("scwid11"),
          {QStringLiteral("画面幅と同一"), QStringLiteral("画面幅の１．２倍"),
           QStringLiteral("画面幅の１．５倍"), QStringLiteral("画面幅の２倍")});
    separator(size);
    MenuItem* spacing = &addMenu(size, QStringLiteral("m22"), -1, QStringLiteral("横幅間隔"));
    array(spacing, QStringLiteral("m221"),
          {QStringLiteral("各写真幅に合わせる"), QStringLiteral("等間隔")});

    MenuItem* slides =
        &addMenu(nullptr, QStringLiteral("m3"), -1, QStringLiteral("  スライドショー（1枚表示）"));
    array(slides, QStringLiteral("m31"),
          {QStringLiteral("開始（昇順）"), QStringLiteral("開始（降順）"), QStringLiteral("終了")});
    // The viewer's button lies below the window's fixed bottom edge: the mouse reaches the
    // viewer here, Enter from anywhere in the window.
    separator(slides);
    addMenu(slides, QStringLiteral("m32"), -1, QStringLiteral("１画像拡大表示"))
        .setShortcutKey(KeyEnter);

    addMenu(nullptr, QStringLiteral("m6"), -1, QString()).setEnabled(false);

    MenuItem* options = &addMenu(nullptr, QStringLiteral("m7"), -1, QStringLiteral("オプション "));
    MenuItem* pictureFrame = &addMenu(options, QStringLiteral("m71"), -1, QStringLiteral("画像枠"));
    array(pictureFrame, QStringLiteral("m711"), {QStringLiteral("縁無"), QStringLiteral("縁有")});
    addMenu(options, QStringLiteral("m72"), -1, QStringLiteral("背景色"));
    MenuItem* remarks =
        &addMenu(options, QStringLiteral("m73"), -1, QStringLiteral("一枚画像表示備考"));
    array(remarks, QStringLiteral("m731"),
          {QStringLiteral("備考無"), QStringLiteral("備考有"), QStringLiteral("画像NOのみ")});
    MenuItem* viewSize =
        &addMenu(options, QStringLiteral("shows1"), -1, QStringLiteral("一枚表示画像サイズ"));
    array(viewSize, QStringLiteral("shows11"),
          {QStringLiteral("最大表示（タスクバー表示有り）"), QStringLiteral("最大表示"),
           QStringLiteral("実画像サイズ"), QStringLiteral("中間サイズ"), QStringLiteral("小サイズ"),
           QStringLiteral("自由サイズ（右ドラッグ）")});
    addMenu(options, QStringLiteral("deteil1"), -1, QStringLiteral("詳細設定"));

    addMenu(nullptr, QStringLiteral("m8"), -1, QString());

    // At start, one item of each array is ticked. menuItem throws when an index is past an array's
    // end, so every index here must stay inside its array. For example, m731 has three items, so
    // index 2 is its last.
    const std::pair<const char*, int> startTicks[] = {
        {"m11", 0},     {"al11", 0}, {"m121", 0}, {"m131", 0}, {"m141", 0},   {"m21", 3},
        {"scwid11", 0}, {"m221", 0}, {"m711", 1}, {"m731", 2}, {"shows11", 0}};
    for (const auto& [name, index] : startTicks)
        menuItem(QString::fromLatin1(name), index).setChecked(true);
}

void MainWindow::keepNameBesideFolder()
{
    // For example, Label4 at left 120 and width 945 puts Label5 at 1065; Label5's width and top
    // are left unchanged.
    Label5.setLeft(Label4.left() + Label4.width());
}

MenuItem& MainWindow::menuItem(const QString& name, int index) const
{
    // Without an index this finds only a standalone item; array elements need their index.
    MenuItem* item = findMenu(name, index);
    if (!item)
        throw PlatformError(QStringLiteral("no menu item %1(%2)").arg(name).arg(index));
    return *item;
}

void MainWindow::tickOnly(const QString& name, int index) const
{
    // The walk stops at the first index findMenu does not find, so a gap in an array leaves later
    // items untouched. An index past the end unticks every item, and a standalone item (index -1)
    // is never reached.
    for (int i = 0; MenuItem* item = findMenu(name, i); ++i)
        item->setChecked(i == index);
}

void MainWindow::dumpVariables(QJsonObject& out) const
{
    // Each key is the member's own name; slideTickRunning is not written.
    out[QStringLiteral("maxid")] = maxid;
    out[QStringLiteral("indexn2")] = indexn2;
    out[QStringLiteral("labelno")] = labelno;
    out[QStringLiteral("scount")] = scount;
    out[QStringLiteral("stp")] = stp;
    out[QStringLiteral("sw")] = sw;
    out[QStringLiteral("showsindex")] = showsindex;
    out[QStringLiteral("pwidth3")] = pwidth3;
    out[QStringLiteral("pheight3")] = pheight3;
    // oritu is the only float and goes through numberJson; the others are assigned directly.
    out[QStringLiteral("oritu")] = numberJson(oritu);
    out[QStringLiteral("maxtop")] = maxtop;
    out[QStringLiteral("midasicol")] = midasicol;
    out[QStringLiteral("kankaku")] = kankaku;
}

} // namespace tavro
