#pragma once

#include <QDialog>

namespace shell {

// What a dialog closed with: the value QDialog::exec() returns. The window's close box and
// Escape reject the dialog, which reads as Cancel.
enum TModalResult : int {
    mrCancel = QDialog::Rejected,
    mrOk = QDialog::Accepted,
    mrYes = 2,
};

} // namespace shell
