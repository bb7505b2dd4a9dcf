/*
 * Keeps the collage's undo and redo stacks of whole-collage snapshots and names each step by
 * comparing the collages on either side of it. record compares the incoming collage with current_.
 * A change in stacking alone replaces current_ in place. Any other change pushes the old current_,
 * with its version and name, onto undo_, trims the oldest steps and clears redo_. undo and redo
 * move steps between the two stacks and restore each snapshot's own version, so returning to the
 * saved collage makes isModified false again; nextVersion_ only grows, so a version is never
 * handed out twice.
 */
#include "collage_history.h"

namespace tavro {
namespace {

// std::equal with both ranges returns false when the tile counts differ; only the boxes are
// compared, tile by tile in order.
bool sameBoxes(const Collage& before, const Collage& after)
{
    return std::equal(before.tiles.begin(), before.tiles.end(), after.tiles.begin(),
                      after.tiles.end(),
                      [](const CollageTile& a, const CollageTile& b) { return a.box == b.box; });
}

// Captions match when their numbers and texts agree in order; fonts, colours and boxes are left to
// later checks.
bool sameCaptionTexts(const Collage& before, const Collage& after)
{
    return std::equal(before.captions.begin(), before.captions.end(), after.captions.begin(),
                      after.captions.end(), [](const CollageCaption& a, const CollageCaption& b) {
                          return a.number == b.number && a.look.text == b.look.text;
                      });
}

bool sameFrames(const Collage& before, const Collage& after)
{
    return before.tileFramed == after.tileFramed &&
           std::equal(
               before.tiles.begin(), before.tiles.end(), after.tiles.begin(), after.tiles.end(),
               [](const CollageTile& a, const CollageTile& b) { return a.framed == b.framed; });
}

// The ticked index stored under that menu array's name, or -1 when the collage keeps no entry for
// it.
int tick(const Collage& collage, const char* array)
{
    const auto found = collage.menuTicks.find(QString::fromLatin1(array));
    return found == collage.menuTicks.end() ? -1 : found->second;
}

// The same collage but for which element lies in front: a click that brings a tile or a
// caption forward is no step of its own.
bool differsOnlyInStacking(const Collage& before, const Collage& after)
{
    // A scroll moves the sheet at every turn of the wheel: told apart before copying a
    // sheet of thousands of tiles.
    if (before.sheet != after.sheet || after.tiles.size() != before.tiles.size() ||
        after.captions.size() != before.captions.size())
        return false;
    // Copying `after` and putting back `before`'s z values leaves == to report whether anything
    // but the stacking differs.
    Collage flat = after;
    flat.titleZ = before.titleZ;
    for (size_t i = 0; i < flat.tiles.size(); ++i)
        flat.tiles[i].z = before.tiles[i].z;
    for (size_t i = 0; i < flat.captions.size(); ++i)
        flat.captions[i].z = before.captions[i].z;
    return flat == before;
}

} // namespace

// The first check that matches names the step, so a step that changes several things takes the
// earliest name: adding a tile while recolouring the sheet gets the tile-placement name. `changed`
// compares one member through a pointer to member.
QString describeChange(const Collage& before, const Collage& after)
{
    const auto changed = [&](auto member) { return before.*member != after.*member; };
    // Checked before the size comparisons, which would otherwise catch clearing every tile as a
    // plain removal.
    if (after.tiles.empty() && !before.tiles.empty())
        return QStringLiteral("全消去");
    if (after.tiles.size() > before.tiles.size())
        return QStringLiteral("写真配置");
    if (after.tiles.size() < before.tiles.size())
        return QStringLiteral("表示消去");
    // Only a move of the sheet's corner counts here; a resize that keeps the corner falls to the
    // sheet-width check below.
    if (before.sheet.topLeft() != after.sheet.topLeft())
        return QStringLiteral("台紙の移動");
    // A title move counts only when text and font stay the same; otherwise the title check further
    // down names it.
    if (before.title.box.topLeft() != after.title.box.topLeft() &&
        before.title.text == after.title.text && before.title.font == after.title.font)
        return QStringLiteral("アルバム見出の移動");
    if (!sameBoxes(before, after))
        return QStringLiteral("写真の移動");
    if (!sameCaptionTexts(before, after))
        return QStringLiteral("見出しの編集");
    if (changed(&Collage::title) || changed(&Collage::titleShown))
        return QStringLiteral("アルバム見出");
    if (changed(&Collage::sheetColour) || changed(&Collage::windowColour) ||
        changed(&Collage::stripColour) || changed(&Collage::viewerColour))
        return QStringLiteral("背景色");
    if (!sameFrames(before, after))
        return QStringLiteral("画像枠");
    if (changed(&Collage::captionKind) || changed(&Collage::captions) ||
        changed(&Collage::captionTemplate))
        return QStringLiteral("見出し");
    if (tick(before, "scwid11") != tick(after, "scwid11") || changed(&Collage::rowLimit) ||
        before.sheet != after.sheet)
        return QStringLiteral("台紙幅");
    if (changed(&Collage::spacingMode))
        return QStringLiteral("横幅間隔");
    if (changed(&Collage::cellWidth) || changed(&Collage::cellHeight) ||
        tick(before, "m21") != tick(after, "m21"))
        return QStringLiteral("サイズ");
    // Any other difference, such as a tile's visibility or stretch, gets this name.
    return QStringLiteral("変更");
}

void CollageHistory::reset(Collage collage, bool saved)
{
    current_ = std::move(collage);
    undo_.clear();
    redo_.clear();
    // A fresh version even for an unchanged collage, so a save mark from before the reset cannot
    // match; with `saved` false the collage stays modified until markSaved.
    version_ = nextVersion_++;
    savedVersion_ = saved ? version_ : NeverSaved;
}

bool CollageHistory::record(Collage now)
{
    if (now == current_)
        return false;
    // No undo step and redo_ is kept, but the new version marks the collage modified; the next
    // undo returns past the stacking change to the snapshot before it.
    if (differsOnlyInStacking(current_, now)) {
        current_ = std::move(now);
        version_ = nextVersion_++;
        return false;
    }
    QString name = describeChange(current_, now);
    undo_.push_back({std::move(current_), version_, std::move(name)});
    // Counts tiles and captions over every kept snapshot, the one just pushed included.
    size_t elements = 0;
    for (const Step& step : undo_)
        elements += step.collage.tiles.size() + step.collage.captions.size();
    size_t dropped = 0;
    // The newest step is always kept, even if it alone exceeds the budget. With maxElements_ 100
    // and three steps of 40 elements each (120), the oldest goes and two steps (80) remain.
    while (undo_.size() - dropped > 1 &&
           (undo_.size() - dropped > MaxSteps || elements > maxElements_)) {
        const Collage& oldest = undo_[dropped++].collage;
        elements -= oldest.tiles.size() + oldest.captions.size();
    }
    // One erase after counting, rather than removing from the front once per dropped step.
    undo_.erase(undo_.begin(), undo_.begin() + static_cast<std::ptrdiff_t>(dropped));
    redo_.clear();
    current_ = std::move(now);
    version_ = nextVersion_++;
    return true;
}

// Needs canUndo(); back() on an empty vector is undefined. The current collage becomes a redo step
// carrying this step's name, so redoName shows the same words.
const Collage& CollageHistory::undo()
{
    Step step = std::move(undo_.back());
    undo_.pop_back();
    redo_.push_back({std::move(current_), version_, step.name});
    current_ = std::move(step.collage);
    version_ = step.version;
    return current_;
}

// Needs canRedo(); mirrors undo, moving the current collage onto undo_ under the step's name.
const Collage& CollageHistory::redo()
{
    Step step = std::move(redo_.back());
    redo_.pop_back();
    undo_.push_back({std::move(current_), version_, step.name});
    current_ = std::move(step.collage);
    version_ = step.version;
    return current_;
}

} // namespace tavro
