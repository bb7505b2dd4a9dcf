// The driver's command table: a name entered twice stops the driver before it runs
// anything, rather than one entry silently hiding the other.

#include "scenario_command.h"
#include "scripted_services.h"

#include <QTest>

using namespace tavro::script;

class DriverCommandsTest : public QObject
{
    Q_OBJECT

private slots:
    void aNameEnteredTwiceIsRefused()
    {
        const ScenarioCommand click{"click", "REF", 1, 1, Stage::AfterLaunch, {}};
        const ScenarioCommand tick{"tick", "REF", 1, 1, Stage::AfterLaunch, {}};
        QCOMPARE(indexCommands({{click, tick}}).size(), 2);
        try {
            indexCommands({{click, tick}, {click}});
            QFAIL("a command defined twice was taken");
        } catch (const ScenarioError& error) {
            QCOMPARE(error.reason, QStringLiteral("driver command \"click\" is defined twice"));
        }
    }
};

QTEST_MAIN(DriverCommandsTest)
#include "driver_commands_test.moc"
