// How controls look on screen, checked on the pixels the widgets paint.

#include "program_fixture.h"

#include <QAbstractButton>
#include <QStyle>
#include <QStyleFactory>

#include <memory>

using namespace tavro;
using namespace tavro::desktop;

class ControlLooksTest : public QObject
{
    Q_OBJECT

private slots:
    void graphicalButtonsAreFlatInTheirBackColour_data();
    void graphicalButtonsAreFlatInTheirBackColour();
};

void ControlLooksTest::graphicalButtonsAreFlatInTheirBackColour_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QColor>("colour");
    for (const QString& style : QStyleFactory::keys()) {
        const QByteArray name = style.toUtf8();
        QTest::newRow(name + " 選択決定") << style << "Command7" << QColor(192, 255, 255);
        QTest::newRow(name + " 上移動") << style << "Command3" << QColor(192, 192, 255);
        QTest::newRow(name + " 原点") << style << "Command5" << QColor(192, 192, 255);
    }
}

void ControlLooksTest::graphicalButtonsAreFlatInTheirBackColour()
{
    QFETCH(QString, style);
    QFETCH(QString, button);
    QFETCH(QColor, colour);
    RunningProgram program;
    QWidget* widget = program.widget("Form1", button.toLatin1().constData());
    QVERIFY(widget);
    const std::unique_ptr<QStyle> look(QStyleFactory::create(style));
    widget->setStyle(look.get());

    // The face is one colour from its top row to its bottom row, inside the bevel,
    // pressed or not.
    for (const bool pressed : {false, true}) {
        static_cast<QAbstractButton*>(widget)->setDown(pressed);
        const QImage face = widget->grab().toImage();
        const int inset = 2;
        for (const int y : {inset, face.height() / 2, face.height() - 1 - inset})
            for (const int x : {inset + 1, face.width() - 1 - inset})
                QCOMPARE(face.pixelColor(x, y), colour);
        for (int x = inset + 1; x < face.width() - 1 - inset; ++x) {
            QCOMPARE(face.pixelColor(x, inset + 1), colour);
            QCOMPARE(face.pixelColor(x, face.height() - 1 - inset), colour);
        }
    }
    widget->setStyle(nullptr);
}

QTEST_MAIN(ControlLooksTest)
#include "control_looks_test.moc"
