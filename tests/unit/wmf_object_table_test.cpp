// The object table numbers objects as their writer did: each new one takes the lowest
// free slot, however many a file creates.
#include "codecs/wmf/wmf_object_table.h"

#include <QTest>

using tavro::wmf::LogicalPen;
using tavro::wmf::ObjectTable;

namespace {

// Runs the steps ("+" creates the next pen, "-N" deletes slot N) and tells which pen
// each slot from 0 holds ('.' for none).
QString afterSteps(int declared, const QStringList& steps)
{
    // The declared count is only where the table starts; the rows below create more objects than
    // that.
    ObjectTable table(declared);
    int made = 0;
    for (const QString& step : steps) {
        // Each pen's width is its creation number, so a slot's content tells which step put it
        // there.
        if (step == "+")
            table.create(LogicalPen{0, made++, Qt::black});
        else
            table.remove(step.mid(1).toInt());
    }
    QString held;
    for (int index = 0; index < 8; ++index) {
        const auto* object = table.find(index);
        held += object ? QString::number(std::get<LogicalPen>(*object).width) : ".";
    }
    return held;
}

} // namespace

class WmfObjectTableTest : public QObject
{
    Q_OBJECT

private slots:
    void takesTheLowestFreeSlot_data()
    {
        QTest::addColumn<int>("declared");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("held");
        QTest::newRow("in order") << 4 << QStringList{"+", "+", "+"} << "012.....";
        QTest::newRow("a deleted slot is taken again")
            << 4 << QStringList{"+", "+", "+", "-1", "+"} << "032.....";
        // Pens 0 to 3 fill slots 0 to 3. Deleting 3 and then 0 frees both, so pen 4 takes slot 0
        // and pen 5 takes slot 3.
        QTest::newRow("the lowest of several")
            << 4 << QStringList{"+", "+", "+", "+", "-3", "-0", "+", "+"} << "4125....";
        // Declared 2, yet the third pen gets slot 2; when slot 0 is freed, pen 3 takes it.
        QTest::newRow("more than declared")
            << 2 << QStringList{"+", "+", "+", "-0", "+"} << "312.....";
        QTest::newRow("none declared") << 0 << QStringList{"+", "+"} << "01......";
        // Deleting an empty slot, or one far outside the table, changes nothing.
        QTest::newRow("deleting what is not there")
            << 2 << QStringList{"-1", "-70000", "-1", "+", "+", "+"} << "012.....";
    }
    void takesTheLowestFreeSlot()
    {
        QFETCH(int, declared);
        QFETCH(QStringList, steps);
        QFETCH(QString, held);
        QCOMPARE(afterSteps(declared, steps), held);
    }

    void aFullTableDropsNewObjects()
    {
        ObjectTable table(65535);
        // 65538 creations fill slots 0 to 65535, one more than declared, and the last two pens are
        // dropped.
        for (int i = 0; i < 65538; ++i)
            table.create(LogicalPen{0, i, Qt::black});
        QCOMPARE(std::get<LogicalPen>(*table.find(65535)).width, 65535);
        QVERIFY(!table.find(65536));
        // Freeing a slot in a full table lets the next pen take it.
        table.remove(7);
        table.create(LogicalPen{0, -1, Qt::black});
        QCOMPARE(std::get<LogicalPen>(*table.find(7)).width, -1);
    }
};

QTEST_GUILESS_MAIN(WmfObjectTableTest)
#include "wmf_object_table_test.moc"
