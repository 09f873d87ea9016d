#include "ui/adbfiledialog.h"

#include <QFileDialog>

namespace AdbFileDialog {

QFileDialog *make(QWidget *parent, const QString &title)
{
    auto *dialog = new QFileDialog(parent, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setWindowModality(Qt::WindowModal);
    return dialog;
}

} // namespace AdbFileDialog
