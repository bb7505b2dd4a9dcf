#pragma once

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/list_controls.h"

namespace tavro {

class Application;

// Form8, "保存ファイル名入力": the name to save a picture file under, beside a list of
// the pictures already in the save folder. Its "OK" and its timer only hide it: the
// command that showed it modal reads it then.
class SaveNameDialog : public Form
{
public:
    explicit SaveNameDialog(Application& app);

    void load() override;
    // Before every showing: the save folder in the label, its pictures read afresh.
    void showFolder(const QString& folder);
    // A name picked in the list becomes the name to save under.
    void takeListedName();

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

private:
    Application& app_;
};

} // namespace tavro
