#pragma once

#include "platform/controls.h"
#include "platform/form.h"
#include "platform/picture_controls.h"

#include <QJsonValue>

namespace tavro {

class Application;

// Form3, "１画像拡大表示": one picture enlarged in a borderless window, with small
// information labels.
class ViewerWindow : public Form
{
public:
    explicit ViewerWindow(Application& app);

    Application& app() const { return app_; }

    // Drag mode and mouse positions; dynamic values, empty until first set.
    QJsonValue dragflag{QString()};
    QJsonValue x0{QString()};
    QJsonValue y0{QString()};
    QJsonValue x1{QString()};
    QJsonValue y1{QString()};
    QJsonValue xf1{QString()};
    QJsonValue yf1{QString()};

    Label& Label1;
    Label& Label2;
    Label& Label5;
    Label& Label6;
    Label& Label9;
    Label& Label3;
    ImageElement& Image1;

protected:
    void dumpVariables(QJsonObject& out) const override;

private:
    Application& app_;
};

} // namespace tavro
