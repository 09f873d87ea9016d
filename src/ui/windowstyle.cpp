#include "ui/windowstyle.h"

#include "ui/icons.h"
#include "ui/textstyles.h"

#include <QApplication>
#include <QStyleOption>
#include <QWidget>

#include <optional>

namespace {

struct Drawn
{
    const char *themeName;
    Icon icon;
    QColor (*color)(const QPalette &);
};

std::optional<Drawn> messageBoxSymbol(QStyle::StandardPixmap icon)
{
    switch (icon) {
    case QStyle::SP_MessageBoxQuestion:
        return Drawn{"dialog-question", Icon::questionCircle, &Colors::accent};
    case QStyle::SP_MessageBoxInformation:
        return Drawn{"dialog-information", Icon::infoCircle, &Colors::accent};
    case QStyle::SP_MessageBoxWarning:
        return Drawn{"dialog-warning", Icon::warningTriangle, &Colors::orange};
    case QStyle::SP_MessageBoxCritical:
        return Drawn{"dialog-error", Icon::xCircle, &Colors::red};
    default:
        return std::nullopt;
    }
}

QPalette paletteFor(const QStyleOption *option, const QWidget *widget)
{
    if (option)
        return option->palette;
    return widget ? widget->palette() : QApplication::palette();
}

} // namespace

WindowStyle::WindowStyle(QStyle *base)
    : QProxyStyle(base)
{
}

void WindowStyle::install(QStyle *base)
{
    QApplication::setStyle(new WindowStyle(base));
}

QIcon WindowStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (const std::optional<Drawn> symbol = messageBoxSymbol(icon)) {
#if defined(Q_OS_MACOS) || defined(Q_OS_WIN)
        // The platform's own symbols, as its other programs show them.
        return QProxyStyle::standardIcon(icon, option, widget);
#else
        const QString name = QString::fromLatin1(symbol->themeName);
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
        return Icons::icon(symbol->icon, symbol->color(paletteFor(option, widget)));
#endif
    }
    // The menu bar asks for its overflow arrow as it is made; the common style reads it from
    // PNG files through an image reader that first loads every image format plugin there is,
    // which delayed the window's first appearance by several milliseconds.
    if (icon == SP_ToolBarHorizontalExtensionButton)
        return Icons::icon(Icon::moreRight, paletteFor(option, widget).color(QPalette::ButtonText));
    return QProxyStyle::standardIcon(icon, option, widget);
}
