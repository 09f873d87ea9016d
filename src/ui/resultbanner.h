#pragma once

#include <QLabel>

// The result message on a green or red tint with rounded corners.
class ResultBanner : public QLabel
{
public:
    explicit ResultBanner(QWidget *parent);

    void setSuccess(bool success);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_success = false;
};
