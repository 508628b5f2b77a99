#pragma once

class QDialog;
class QDialogButtonBox;

// The OK and キャンセル buttons of a dialog under their ids 1 and 2, OK the default, wired
// to the dialog's accept and reject. The caller places the box in its layout.
QDialogButtonBox *MakeOkCancelButtons(QDialog *dialog);
