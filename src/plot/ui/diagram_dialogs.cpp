#include "plot/ui/diagram_dialogs.h"

#include "app/ui/message_boxes.h"

namespace grainex::ui {

// The property dialogs are not part of this build yet.
void showDiagramProperties(QWidget* owner, TGraph2D*)
{
    msgDlgInfo(owner, "Diagram properties", "The diagram properties dialog is not available yet.");
}

bool askAxisParameters(QWidget* owner, TAxis&)
{
    msgDlgInfo(owner, "Axis parameters", "The axis parameters dialog is not available yet.");
    return false;
}

}  // namespace grainex::ui
