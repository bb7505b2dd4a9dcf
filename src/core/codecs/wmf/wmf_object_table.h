#pragma once

#include "wmf_objects.h"

#include <functional>
#include <optional>
#include <queue>
#include <vector>

namespace tavro::wmf {

// The table of drawing objects a file creates and refers to by index. A new object
// takes the lowest free slot, as the writer numbered them; finding it costs a heap
// step, not a walk over the table, however many objects a file makes.
class ObjectTable
{
public:
    // `declaredCount` slots to begin with (the header's count); the table grows up to
    // the largest 16-bit index when a file creates more than it declared.
    explicit ObjectTable(int declaredCount);

    // Dropped when every slot is taken.
    void create(GdiObject object);
    // Nothing when the slot is empty or off the table.
    const GdiObject* find(int index) const;
    void remove(int index);

private:
    std::vector<std::optional<GdiObject>> slots_;
    std::priority_queue<int, std::vector<int>, std::greater<>> free_;
};

} // namespace tavro::wmf
