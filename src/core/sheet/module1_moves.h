#pragma once

namespace tavro {

class Application;
class Control;

// Procedures of the shared module that move one element (the album title) by its own
// step: 300 twips with "高速移動" ticked, else 80.
void MoveRight(Application& app, Control& element);
void MoveLeft(Application& app, Control& element);
void MoveUp(Application& app, Control& element);
void MoveDown(Application& app, Control& element);

} // namespace tavro
