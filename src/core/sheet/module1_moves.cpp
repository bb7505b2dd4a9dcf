/*
 * Moves an element one step in a given direction while keeping its other coordinate. The step size
 * comes from titleStep.
 */
#include "module1_moves.h"

#include "session/application.h"
#include "session/windows/main_window.h"

namespace tavro {
namespace {

double titleStep(Application& app)
{
    // With Check1 ticked the step is 300, else 80; MoveUp from a top of 1000 gives 700 or 920.
    return app.mainWindow().Check1.isTicked() ? 300 : 80;
}

} // namespace

void MoveRight(Application& app, Control& element)
{
    element.move(element.left() + titleStep(app), element.top());
}

void MoveLeft(Application& app, Control& element)
{
    element.move(element.left() - titleStep(app), element.top());
}

void MoveUp(Application& app, Control& element)
{
    element.move(element.left(), element.top() - titleStep(app));
}

void MoveDown(Application& app, Control& element)
{
    element.move(element.left(), element.top() + titleStep(app));
}

} // namespace tavro
