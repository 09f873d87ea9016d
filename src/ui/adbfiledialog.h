#pragma once

class QFileDialog;
class QString;
class QWidget;

// The file dialog in which the operator picks an adb, as the no-adb panel and the preferences
// both offer it: one existing file, window-modal, gone once closed. The caller connects
// fileSelected() and opens it; AdbChoice checks the file.
namespace AdbFileDialog {

QFileDialog *make(QWidget *parent, const QString &title);

} // namespace AdbFileDialog
