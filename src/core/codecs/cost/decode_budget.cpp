/*
 * Caps the bytes that decodes hold at once. acquire blocks until a request fits, counts it and
 * returns a move-only Grant. Releasing the grant hands the bytes back through giveBack, which
 * wakes the waiters.
 */
#include "decode_budget.h"

#include <algorithm>
#include <utility>

namespace tavro {

DecodeBudget::Grant::Grant(Grant&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0))
{
}

DecodeBudget::Grant& DecodeBudget::Grant::operator=(Grant&& other) noexcept
{
    if (this != &other) {
        // The grant's own bytes go back before it takes over the other's.
        release();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void DecodeBudget::Grant::release()
{
    if (budget_)
        std::exchange(budget_, nullptr)->giveBack(std::exchange(bytes_, 0));
}

DecodeBudget::Grant DecodeBudget::acquire(qint64 bytes)
{
    bytes = std::max<qint64>(bytes, 0);
    std::unique_lock lock(mutex_);
    // A request larger than the capacity waits until no grant is held and then runs alone, rather
    // than waiting forever. Negative requests count as 0.
    released_.wait(lock, [&] { return holders_ == 0 || inFlight_ + bytes <= capacity_; });
    inFlight_ += bytes;
    ++holders_;
    peak_ = std::max(peak_, inFlight_);
    return Grant(this, bytes);
}

void DecodeBudget::giveBack(qint64 bytes)
{
    {
        std::lock_guard lock(mutex_);
        inFlight_ -= bytes;
        --holders_;
    }
    released_.notify_all();
}

qint64 DecodeBudget::inFlight() const
{
    std::lock_guard lock(mutex_);
    return inFlight_;
}

qint64 DecodeBudget::peak() const
{
    std::lock_guard lock(mutex_);
    return peak_;
}

} // namespace tavro
