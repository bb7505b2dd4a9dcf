#pragma once

#include "collage/collage.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace tavro {

// What one step changed, in the words the edit menu shows ("全消去").
QString describeChange(const Collage& before, const Collage& after);

// The collage's undo and redo: snapshots of the collage value (which share their
// pictures), the one the windows show now, and the point the collage was last saved or
// opened at.
class CollageHistory
{
public:
    // Old steps go beyond this many: a bound on what the snapshots' texts hold.
    static constexpr size_t MaxSteps = 200;
    // And beyond this many tiles and captions in all the steps kept (about 150 MB): a
    // long sheet keeps fewer steps (one of 32,767 tiles about fifteen), so that its undo
    // never costs more than its pictures.
    static constexpr size_t MaxElements = 1'000'000;

    explicit CollageHistory(size_t maxElements = MaxElements) : maxElements_(maxElements) {}

    // A fresh history at `collage` (opening, start-up); it counts as saved when `saved`.
    void reset(Collage collage, bool saved = true);
    const Collage& current() const { return current_; }

    // The windows now show `now`: a step when it differs from the current collage other
    // than in which element lies in front (that is kept, as an unsaved change, with the
    // step before).
    bool record(Collage now);

    bool canUndo() const { return !undo_.empty(); }
    bool canRedo() const { return !redo_.empty(); }
    QString undoName() const { return canUndo() ? undo_.back().name : QString(); }
    QString redoName() const { return canRedo() ? redo_.back().name : QString(); }
    // The collage to show after taking back (or repeating) the last step.
    const Collage& undo();
    const Collage& redo();

    // Whether the collage differs from what was last saved or opened.
    bool isModified() const { return version_ != savedVersion_; }
    void markSaved() { savedVersion_ = version_; }
    void markModified() { savedVersion_ = NeverSaved; }

private:
    static constexpr uint64_t NeverSaved = ~uint64_t(0);
    struct Step
    {
        Collage collage; // the collage on the other side of the step
        uint64_t version = 0;
        QString name;
    };

    size_t maxElements_;
    Collage current_;
    uint64_t version_ = 0;
    uint64_t nextVersion_ = 1;
    uint64_t savedVersion_ = 0;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

} // namespace tavro
