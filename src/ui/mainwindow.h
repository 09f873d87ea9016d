#pragma once

#include <QMainWindow>

class ContentView;
class SetupModel;

// The one window: "Tessary Setup", never smaller than 880 x 620. Showing it brings the
// application to the front, then starts discovery (once per model).
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(SetupModel *model, QWidget *parent = nullptr);

    ContentView *contentView() const { return m_content; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    SetupModel *m_model;
    ContentView *m_content;
};
