#include "ui/textstyles.h"

#include "ui/wrappedlabel.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QPalette>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Sizes relative to the platform's body font, after the usual desktop type ramp
// (body 13 pt: title 22, title 3 15, callout 12, caption 10).
qreal scale(TextStyles::Style style)
{
    switch (style) {
    case TextStyles::Style::title: return 22.0 / 13.0;
    case TextStyles::Style::title3: return 15.0 / 13.0;
    case TextStyles::Style::headline:
    case TextStyles::Style::body: return 1.0;
    case TextStyles::Style::callout: return 12.0 / 13.0;
    case TextStyles::Style::caption: return 10.0 / 13.0;
    }
    return 1.0;
}

qreal pointSizeOf(TextStyles::Style style)
{
    const QFont base = QApplication::font();
    const qreal body = base.pointSizeF() > 0 ? base.pointSizeF() : 10.0;
    // Small platform fonts would make captions unreadable: keep them legible.
    return std::max(body * scale(style), 7.5);
}

} // namespace

namespace TextStyles {

QFont font(Style style)
{
    QFont f = QApplication::font();
    f.setPointSizeF(pointSizeOf(style));
    if (style == Style::headline)
        f.setWeight(QFont::DemiBold);
    return f;
}

void apply(QWidget *widget, Style style, bool bold)
{
    QFont f = font(style);
    if (bold)
        f.setBold(true);
    widget->setFont(f);
}

QLabel *plainLabel(const QString &text, Style style, QWidget *parent, bool bold)
{
    // The font first: a label measures its text anew whenever its font changes.
    auto *label = new WrappedLabel(parent);
    label->setTextFormat(Qt::PlainText);
    apply(label, style, bold);
    label->setText(text);
    return label;
}

void makeSecondary(QWidget *widget)
{
    widget->setForegroundRole(QPalette::PlaceholderText);
}

QFont monospace(Style style)
{
    return monospace(pointSizeOf(style));
}

QFont monospace(qreal pointSize)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setStyleHint(QFont::Monospace);
    f.setPointSizeF(pointSize);
    return f;
}

QString withLink(const QString &text, const QString &url, const QString &shown)
{
    return text.toHtmlEscaped().arg(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), shown.toHtmlEscaped()));
}

QString emphasisToHtml(const QString &text)
{
    const QStringList pieces = text.split(QStringLiteral("**"));
    QString html;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QString escaped = pieces[i].toHtmlEscaped();
        // Odd pieces sit between a pair of markers; an unpaired last marker stays plain.
        const bool bold = i % 2 == 1 && i + 1 < pieces.size();
        if (bold)
            html += QStringLiteral("<b>") + escaped + QStringLiteral("</b>");
        else if (i % 2 == 1)
            html += QStringLiteral("**") + escaped;
        else
            html += escaped;
    }
    return html;
}

} // namespace TextStyles

namespace Colors {

bool isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < 128;
}

QColor secondary(const QPalette &palette)
{
    return palette.color(QPalette::PlaceholderText);
}

// The system colours of the usual desktop palettes, a little brighter on dark backgrounds.
QColor green(const QPalette &palette)
{
    return isDark(palette) ? QColor(48, 209, 88) : QColor(40, 167, 69);
}

QColor red(const QPalette &palette)
{
    return isDark(palette) ? QColor(255, 69, 58) : QColor(215, 38, 30);
}

QColor orange(const QPalette &palette)
{
    return isDark(palette) ? QColor(255, 159, 10) : QColor(230, 126, 0);
}

QColor cancelled(const QPalette &palette)
{
    return palette.color(QPalette::Disabled, QPalette::WindowText);
}

namespace {

qreal luminance(const QColor &color)
{
    const auto channel = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

QColor mixed(const QColor &from, const QColor &to, qreal amount)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * amount),
                            float(a.greenF() + (b.greenF() - a.greenF()) * amount),
                            float(a.blueF() + (b.blueF() - a.blueF()) * amount));
}

} // namespace

qreal contrast(const QColor &a, const QColor &b)
{
    const qreal la = luminance(a);
    const qreal lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor selectionFill(const QPalette &palette)
{
    return mixed(palette.color(QPalette::Base), palette.color(QPalette::Highlight), 0.18);
}

QColor accent(const QPalette &palette)
{
    const QColor base = palette.color(QPalette::Base);
    const QColor fill = selectionFill(palette);
    // Away from the background: towards white on a dark list, towards black on a light one.
    const QColor away = luminance(base) < 0.18 ? QColor(Qt::white) : QColor(Qt::black);
    const QColor highlight = palette.color(QPalette::Highlight);
    // A little above 3:1, so that rounding to 8-bit channels cannot bring it under.
    constexpr qreal wanted = 3.1;
    QColor color = highlight;
    for (int step = 1; step <= 20 && std::min(contrast(color, base), contrast(color, fill)) < wanted; ++step)
        color = mixed(highlight, away, step / 20.0);
    return color;
}

QColor tint(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

void setForeground(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
    widget->setForegroundRole(QPalette::WindowText);
}

} // namespace Colors
