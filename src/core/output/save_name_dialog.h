#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/list_controls.h"

namespace tavro {

class Application;

// Form8, "保存ファイル名入力": the name to save a BMP file under.
class SaveNameDialog : public Form
{
public:
    explicit SaveNameDialog(Application& app);

    Label& Label1;
    Label& Label2;
    Label& Label6;
    FileList& File1;
    Label& Label3;
    TextBox& Text1;
    Label& Label4;
    Button& Command1;
    Label& Label5;
    TimerControl& Timer1;
};

} // namespace tavro
