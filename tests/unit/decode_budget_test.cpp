/*
 * Tests DecodeBudget, which admits decodes by cost against a total. acquire blocks until the cost
 * fits beside what is in flight and returns a Grant that gives the cost back on release or when it
 * is destroyed. inFlight reports the cost in use now and peak the highest seen. Each acquire that
 * may wait runs on another thread through std::async, and the test probes its future.
 */
#include "codecs/cost/decode_budget.h"

#include <QTest>

#include <chrono>
#include <future>

using namespace tavro;

namespace {

// Whether a call started on another thread returns (given ample time), or is still
// waiting after a short while.
template <typename Result> bool returns(std::future<Result>& result)
{
    // Ten seconds is ample, so a slow machine does not fail; 200 ms can only show the call has not
    // returned yet.
    return result.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
}
template <typename Result> bool stillWaiting(std::future<Result>& result)
{
    return result.wait_for(std::chrono::milliseconds(200)) == std::future_status::timeout;
}

} // namespace

class DecodeBudgetTest : public QObject
{
    Q_OBJECT

private slots:
    void decodesThatFitRunTogether()
    {
        DecodeBudget budget(100);
        // 60 + 40 fills the budget of 100 exactly, so the second acquire returns at once and the
        // peak reaches 100.
        auto first = budget.acquire(60);
        auto second = std::async(std::launch::async, [&] { return budget.acquire(40); });
        QVERIFY(returns(second));
        QCOMPARE(budget.inFlight(), 100);
        QCOMPARE(budget.peak(), 100);
    }

    void aDecodeWaitsForRoom_data()
    {
        QTest::addColumn<qint64>("held");
        QTest::addColumn<qint64>("asked");
        // 60 + 41 = 101 does not fit; 500 exceeds the whole budget and is granted only once the
        // first grant is released. The peak is then max(1, 500) = 500.
        QTest::newRow("too much beside another") << qint64(60) << qint64(41);
        QTest::newRow("more than the whole budget") << qint64(1) << qint64(500);
    }
    void aDecodeWaitsForRoom()
    {
        QFETCH(qint64, held);
        QFETCH(qint64, asked);
        DecodeBudget budget(100);
        auto first = budget.acquire(held);
        auto second = std::async(std::launch::async, [&] { return budget.acquire(asked); });
        QVERIFY(stillWaiting(second));
        QCOMPARE(budget.inFlight(), held);
        first.release();
        // The grant is kept in a variable so its cost stays held while inFlight is checked.
        const DecodeBudget::Grant granted = second.get();
        QCOMPARE(budget.inFlight(), asked);
        // What never fits beside another runs alone.
        QCOMPARE(budget.peak(), std::max(held, asked));
    }

    void grantsGiveBackOnce()
    {
        DecodeBudget budget(100);
        {
            DecodeBudget::Grant grant = budget.acquire(30);
            // The moved-from grant holds nothing, so its release gives nothing back. The 30
            // returns only when the moved grant is destroyed at the end of the block.
            DecodeBudget::Grant moved = std::move(grant);
            grant.release(); // already handed on: nothing to give back
            QCOMPARE(budget.inFlight(), 30);
        }
        QCOMPARE(budget.inFlight(), 0);
    }
};

QTEST_GUILESS_MAIN(DecodeBudgetTest)
#include "decode_budget_test.moc"
