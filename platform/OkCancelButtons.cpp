/*
 * Builds the dialog's OK and キャンセル buttons. They are given their control ids and their roles, and
 * their signals are tied to the dialog's accept and reject.
 */
#include "platform/OkCancelButtons.h"

#include "platform/ControlIds.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace {

constexpr int kOkId = 1;
constexpr int kCancelId = 2;

} // namespace

QDialogButtonBox *MakeOkCancelButtons(QDialog *dialog)
{
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ControlIds::Assign(ok, kOkId);
    ControlIds::Assign(cancel, kCancelId);
    // Being the default, OK is pressed by Enter.
    ok->setDefault(true);
    // The box emits accepted or rejected according to the role of the button clicked.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}
