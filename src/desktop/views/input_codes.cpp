/*
 * Translates Qt key values, key text and mouse buttons into the program's own integer codes, and
 * turns some of those codes back into key names. keyPressed in the window view uses keyCodeOf and
 * charCodeOf for each key press.
 */
#include "views/input_codes.h"

#include "forms/control.h"

#include <QKeyEvent>

namespace tavro::desktop {

std::optional<int> keyCodeOf(int qtKey)
{
    // F1 to F24 take the 24 codes from 112 up, so F5 becomes 116; keyNameOf reverses this.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 112 + (qtKey - Qt::Key_F1);
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // the same codes as ASCII upper case and digits
    // Tab and Backtab share 9, and Return and Enter share 13. Any key not listed has no code, so
    // no key-down is sent for it.
    switch (qtKey) {
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Pause:
        return 19;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Print:
        return 44;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    default:
        return std::nullopt;
    }
}

// Only 13, the function-key codes, letters and digits have names; for example, 116 gives "F5" and
// 65 gives "A". Any other code gives an empty string.
QString keyNameOf(int keyCode)
{
    if (keyCode == 13)
        return QStringLiteral("Enter");
    if (keyCode >= 112 && keyCode < 112 + 24)
        return QStringLiteral("F%1").arg(keyCode - 111);
    if ((keyCode >= 'A' && keyCode <= 'Z') || (keyCode >= '0' && keyCode <= '9'))
        return QString(QChar(keyCode));
    return QString();
}

std::optional<int> charCodeOf(const QKeyEvent& event)
{
    // Enter, Backspace and Escape give fixed codes whatever text the event carries.
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Escape:
        return 27;
    default:
        break;
    }
    const QString text = event.text();
    // Only a single printable character counts, so empty, multi-character or control text gives no
    // code.
    if (text.size() != 1 || !text[0].isPrint())
        return std::nullopt;
    return static_cast<int>(text[0].unicode());
}

int buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return LeftButton;
    case Qt::RightButton:
        return RightButton;
    case Qt::MiddleButton:
        return MiddleButton;
    default:
        return 0;
    }
}

// Adds up the codes of the pressed buttons among left, right and middle. Other buttons add
// nothing, so the result is 0 when only they are down.
int buttonsCode(Qt::MouseButtons buttons)
{
    int code = 0;
    for (Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (buttons & button)
            code += buttonCode(button);
    }
    return code;
}

} // namespace tavro::desktop
