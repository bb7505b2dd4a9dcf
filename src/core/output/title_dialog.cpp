/*
 * Builds the Form6 dialog: it adds its text box, labels, two combo boxes and button by their form
 * names, fixes its border and sets its geometry. Loading the form does nothing more.
 */
#include "title_dialog.h"

#include "app/application.h"

namespace tavro {

TitleDialog::TitleDialog(Application& app)
    : Form(app, QStringLiteral("Form6"), QStringLiteral("組写真アルバム題名入力")),
      Text1(add<TextBox>(QStringLiteral("Text1"))), Label3(add<Label>(QStringLiteral("Label3"))),
      Combo2(add<ComboBox>(QStringLiteral("Combo2"))),
      Label2(add<Label>(QStringLiteral("Label2"))),
      Combo1(add<ComboBox>(QStringLiteral("Combo1"))),
      Command1(add<Button>(QStringLiteral("Command1"))), app_(app)
{
    setBorder(FormBorder::Fixed);
    setGeometry(45, 330, 4350, 1755);
}

void TitleDialog::load() {}

} // namespace tavro
