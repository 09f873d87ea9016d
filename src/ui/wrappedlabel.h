#pragma once

#include <QLabel>
#include <QVarLengthArray>

#include <utility>

// A label that remembers the heights it gave for the widths it was asked about. A layout
// asks a word-wrapped label again and again for the same few widths while the window is put
// together, and QLabel lays its text out anew for every question: for rich text that was the
// biggest part of the time before the window first appeared.
class WrappedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit WrappedLabel(QWidget *parent = nullptr);
    WrappedLabel(const QString &text, QWidget *parent = nullptr);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    // What QLabel's answer depends on besides the font and the style (changes to those come
    // as events); setText() and the other setters send none.
    struct Shape
    {
        QString text;
        Qt::TextFormat format = Qt::AutoText;
        Qt::Alignment alignment;
        int margin = 0;
        int indent = 0;
        bool wraps = false;
        friend bool operator==(const Shape &, const Shape &) = default;
    };
    Shape shape() const;

    mutable Shape m_shape;
    mutable QVarLengthArray<std::pair<int, int>, 6> m_heights;
};
