#pragma once

#include <QProxyStyle>

// The application's style: the platform's own, with a few symbols of ours where a fresh
// machine has nothing better. Without an icon theme Qt's common style gives message boxes
// its old bitmaps, which suit neither a light nor a dark palette; here they come from the
// icon theme when it has them, and are drawn in the palette's colours when it does not.
class WindowStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Over `base` (the platform's style when null), which it then owns.
    explicit WindowStyle(QStyle *base = nullptr);

    // Makes a new WindowStyle over `base` the application's style. Before the first widget:
    // a style set later polishes every widget again.
    static void install(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};
