#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QPalette;
class QWidget;

// The window's few text styles and colours, derived from the platform font and palette
// so that light and dark themes both read well.
namespace TextStyles {

enum class Style { title, title3, headline, body, callout, caption };

QFont font(Style style);
// The style's font, bold where the window wants emphasis (titles).
void apply(QWidget *widget, Style style, bool bold = false);
// A label that shows `text` as it is (never as rich text), in the style.
QLabel *plainLabel(const QString &text, Style style, QWidget *parent, bool bold = false);
// Dimmed text that follows palette changes (the palette's placeholder role).
void makeSecondary(QWidget *widget);
// A fixed-pitch font at the point size of a style or at an explicit size.
QFont monospace(Style style);
QFont monospace(qreal pointSize);

// `text` as rich text with "%1" a link to `url` that reads `shown`; everything else escaped.
QString withLink(const QString &text, const QString &url, const QString &shown);

// "**bold**" spans as rich text; everything else escaped.
QString emphasisToHtml(const QString &text);

} // namespace TextStyles

namespace Colors {

bool isDark(const QPalette &palette);
QColor secondary(const QPalette &palette);
QColor green(const QPalette &palette);
QColor red(const QPalette &palette);
QColor orange(const QPalette &palette);
// The grey of something stopped on purpose (a cancelled run, its step, its history line).
QColor cancelled(const QPalette &palette);
// WCAG contrast ratio of two opaque colours, 1 to 21.
qreal contrast(const QColor &a, const QColor &b);
// A selected row's background: the highlight tinted into the list's background, opaque.
QColor selectionFill(const QPalette &palette);
// The selection's mark and the focus ring: the highlight, brightened or darkened where
// needed to stand 3:1 against both the list's background and the selection's fill.
QColor accent(const QPalette &palette);
// A colour at the opacity of a background tint.
QColor tint(QColor color, qreal opacity = 0.15);
// Sets the foreground of a label (text and icon widgets use WindowText).
void setForeground(QWidget *widget, const QColor &color);

} // namespace Colors
