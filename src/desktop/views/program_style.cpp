/*
 * Supplies the program's Qt style and its default font. ProgramStyle is a proxy over Fusion whose
 * standardIcon, when called without an option, returns an icon backed by StandardIconOnDemand
 * instead of a resolved one. That engine asks the base style for the real icon the first time any
 * of its painting, sizing or naming methods runs, and forwards to that icon from then on.
 * useMenuFaceByDefault sets the application font from the font catalogue.
 */
#include "views/program_style.h"

#include "text/fonts.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QWidget>

namespace tavro::desktop {
namespace {

// A standard icon that asks the style for itself the first time it is needed.
class StandardIconOnDemand final : public QIconEngine
{
public:
    StandardIconOnDemand(QStyle* style, QStyle::StandardPixmap which, const QWidget* widget)
        : style_(style), which_(which), widget_(widget)
    {
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override
    {
        // `size` is in device pixels already.
        return icon().pixmap(size / scale, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QString iconName() override { return icon().name(); }
    // A standard icon is there; whether it really is waits for its first use.
    bool isNull() override { return resolved_ && icon_.isNull(); }
    QString key() const override { return QStringLiteral("tavro.standard"); }
    // A copy carries resolved_ and icon_, so cloning a resolved engine looks nothing up again,
    // while an unresolved clone looks up on its own.
    QIconEngine* clone() const override { return new StandardIconOnDemand(*this); }

private:
    const QIcon& icon()
    {
        // The lookup happens at most once: if the style is gone by then, icon_ stays null and
        // isNull reports true from then on.
        if (!resolved_) {
            resolved_ = true;
            if (style_)
                icon_ = style_->standardIcon(which_, nullptr, widget_);
        }
        return icon_;
    }

    // Guarded pointers, so a style or widget destroyed before the first use reads as null instead
    // of dangling.
    QPointer<QStyle> style_;
    QStyle::StandardPixmap which_;
    QPointer<const QWidget> widget_;
    bool resolved_ = false;
    QIcon icon_;
};

class ProgramStyle final : public QProxyStyle
{
public:
    // QProxyStyle takes ownership of the Fusion style it is given.
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override
    {
        // An option holds what the icon depends on only while the caller runs.
        if (option)
            return QProxyStyle::standardIcon(which, option, widget);
        // The engine asks the base style directly, not this proxy, so its lookup does not come
        // back here to be wrapped again.
        return QIcon(new StandardIconOnDemand(baseStyle(), which, widget));
    }
};

} // namespace

QStyle* createProgramStyle()
{
    // The caller owns the new style.
    return new ProgramStyle;
}

void useMenuFaceByDefault(double dotsPerInch)
{
    QApplication::setFont(FontCatalog::qfont(MenuFont, dotsPerInch));
}

} // namespace tavro::desktop
