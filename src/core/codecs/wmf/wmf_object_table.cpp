/*
 * Keeps created objects in numbered slots, and each new object fills the lowest free slot. The
 * table starts with the declared count, clamped to 0..MaxObjects, with every slot free. Once all
 * slots are in use it grows up to MaxObjects, and beyond that any new object is dropped.
 */
#include "wmf_object_table.h"

#include "wmf_limits.h"

#include <algorithm>
#include <numeric>

namespace tavro::wmf {

ObjectTable::ObjectTable(int declaredCount)
{
    const int count = std::clamp(declaredCount, 0, limits::MaxObjects);
    slots_.resize(size_t(count));
    std::vector<int> all(static_cast<size_t>(count));
    std::iota(all.begin(), all.end(), 0);
    // The greater comparator makes top() the smallest free index.
    free_ = decltype(free_)(std::greater<>(), std::move(all));
}

void ObjectTable::create(GdiObject object)
{
    if (!free_.empty()) {
        slots_[size_t(free_.top())] = std::move(object);
        free_.pop();
    } else if (slots_.size() < size_t(limits::MaxObjects)) {
        slots_.emplace_back(std::move(object));
    }
}

const GdiObject* ObjectTable::find(int index) const
{
    if (index < 0 || size_t(index) >= slots_.size() || !slots_[size_t(index)])
        return nullptr;
    return &*slots_[size_t(index)];
}

void ObjectTable::remove(int index)
{
    // Empty or out-of-range indices are ignored, so an index is never queued as free twice.
    if (!find(index))
        return;
    slots_[size_t(index)].reset();
    free_.push(index);
}

} // namespace tavro::wmf
