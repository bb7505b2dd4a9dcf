#pragma once

#include <QtGlobal>

#include <condition_variable>
#include <memory>
#include <mutex>

namespace tavro {

// What one picture's decode may hold in memory at its peak.
namespace decode_limits {
// A tile or a screen-size rendition. Formats that can only decode the whole picture
// (run-length bitmaps, progressive JPEGs) count the whole picture here.
inline constexpr qint64 DisplayBytes = qint64(192) << 20;
// A full-resolution picture, for export or the clipboard: about 100 megapixels.
inline constexpr qint64 FullPixels = 100'000'000;
inline constexpr qint64 FullBytes = qint64(1) << 30;
} // namespace decode_limits

// The memory that decodes running at the same time may hold together, shared by every
// thread that decodes. A decode asks for its estimated peak before it starts and waits
// while others hold too much; one that needs more than the whole budget runs alone.
class DecodeBudget
{
public:
    explicit DecodeBudget(qint64 capacityBytes) : capacity_(capacityBytes) {}

    // Held while a decode runs; gives its bytes back when destroyed.
    class Grant
    {
    public:
        Grant() = default;
        Grant(Grant&& other) noexcept;
        Grant& operator=(Grant&& other) noexcept;
        Grant(const Grant&) = delete;
        Grant& operator=(const Grant&) = delete;
        ~Grant() { release(); }

        void release();

    private:
        friend class DecodeBudget;
        Grant(DecodeBudget* budget, qint64 bytes) : budget_(budget), bytes_(bytes) {}
        DecodeBudget* budget_ = nullptr;
        qint64 bytes_ = 0;
    };

    // Waits until `bytes` fit beside what is in flight (or nothing is), then takes them.
    Grant acquire(qint64 bytes);

    qint64 capacity() const { return capacity_; }
    qint64 inFlight() const;
    // The most ever held at once.
    qint64 peak() const;

private:
    void giveBack(qint64 bytes);

    const qint64 capacity_;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    qint64 inFlight_ = 0;
    int holders_ = 0;
    qint64 peak_ = 0;
};

// The budget of a program: room for one large decode and the small ones beside it.
inline constexpr qint64 kDecodesInFlightBytes = qint64(256) << 20;

} // namespace tavro
