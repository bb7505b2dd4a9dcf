/*
 * Builds the view for one control from the control's kind, as a new widget under the given parent.
 */
#include "views/control_view_factory.h"

#include "views/widgets/element_widgets.h"
#include "views/widgets/input_widgets.h"
#include "views/widgets/list_widgets.h"

#include "forms/control.h"

namespace tavro::desktop {

ControlView* createControlView(ViewContext& context, Control& control, QWidget* parent)
{
    // Each ControlKind value has its own case and there is no default, so compilers can warn about
    // a kind without one; the return after the switch covers values outside the enum.
    switch (control.kind()) {
    case ControlKind::Button:
        return new ButtonWidget(context, control, parent);
    case ControlKind::CheckBox:
        return new CheckBoxWidget(context, control, parent);
    case ControlKind::Label:
        return new LabelWidget(context, control, parent);
    case ControlKind::TextBox:
        return new TextBoxWidget(context, control, parent);
    case ControlKind::ComboBox:
        return new ComboBoxWidget(context, control, parent);
    case ControlKind::Image:
        return new ImageElementWidget(context, control, parent);
    case ControlKind::PictureBox:
        return new PictureBoxWidget(context, control, parent);
    case ControlKind::FileList:
        return new FileListWidget(context, control, parent);
    case ControlKind::FolderList:
        return new FolderListWidget(context, control, parent);
    case ControlKind::DriveList:
        return new DriveListWidget(context, control, parent);
    case ControlKind::Frame:
        return new FrameWidget(context, control, parent);
    // Timers have no appearance and lines are painted by the client area from the form state, so
    // neither gets a widget.
    case ControlKind::Timer:
    case ControlKind::Line:
        return nullptr;
    }
    return nullptr;
}

} // namespace tavro::desktop
