#include "views/widgets/surface_editor.h"

#include "forms/controls.h"

namespace tavro::desktop {

SurfaceEditor::SurfaceEditor(std::function<void(const std::function<void(TextBox&)>&)> deliver,
                             QWidget* parent)
    : QLineEdit(parent), deliver_(std::move(deliver))
{
    setFocusPolicy(Qt::ClickFocus);
    setFrame(true);
    // Files dropped over an editor go to the sheet beneath, not into the text as URIs.
    setAcceptDrops(false);
    hide();
    // Only what the user types goes back: text set from the state raises no event. Keys
    // reach the text box's own events through the window, as every key does.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& typed) {
        deliver_([typed](TextBox& box) { box.setText(typed); });
    });
}

void SurfaceEditor::syncFrom(const TextBox& box, const QRect& pixelRect, double dotsPerInch)
{
    if (geometry() != pixelRect)
        setGeometry(pixelRect);
    const QFont wanted = FontCatalog::qfont(box.font(), dotsPerInch);
    if (font() != wanted)
        setFont(wanted);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, toQColor(box.backColor()));
    colours.setColor(QPalette::Text, toQColor(box.foreColor()));
    if (colours != palette())
        setPalette(colours);
    if (isEnabled() != box.isEnabled())
        setEnabled(box.isEnabled());
    if (text() != box.text())
        setText(box.text());
    if (isHidden() == box.isVisible())
        setVisible(box.isVisible());
}

} // namespace tavro::desktop
