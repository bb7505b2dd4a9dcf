// The start-up benchmark's peer: a bare Qt Widgets window with one label.

#include <QApplication>
#include <QLabel>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Tavro"));
    label.show();
    return application.exec();
}
